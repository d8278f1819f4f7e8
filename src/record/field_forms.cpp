// SPDX-License-Identifier: GPL-3.0-or-later
// The form each checked field takes.
#include "record/field_forms.h"

namespace pelidor::record {

// Picks a fixed literal for each field, so the returned view stays valid for the whole run and
// needs no freeing.
std::string_view fieldForm(FormField field) {
  switch (field) {
    case FormField::personalName:
      return "PERSONAL NAME: FIRST AND LAST NAME, E.G. JOHN A. SMITH";
    case FormField::state:
      return "STATE/PROVINCE: 2-LETTER CODE, E.G. NY OR QC";
    case FormField::postalCode:
      return "POSTAL CODE: 12345, 12345-6789 OR A1A 1A1";
    case FormField::telephone:
      return "TELEPHONE: 7 OR 10 DIGITS";
    case FormField::areaCode:
      return "AREA CODE: 3 DIGITS";
  }
  // Reached only by a value outside the enumeration.
  return "";
}

}  // namespace pelidor::record
