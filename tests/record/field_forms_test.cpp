// SPDX-License-Identifier: GPL-3.0-or-later
// The form texts of the checked fields.
#include "record/field_forms.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace pelidor::record {
namespace {

TEST(FieldForms, EachFieldNamesItselfInOneRowOfCapitals) {
  // The order is free here because every entry is checked on its own; a new field joins the test
  // by adding its pair.
  const std::pair<FormField, std::string_view> fields[] = {
      {FormField::personalName, "PERSONAL NAME: "}, {FormField::state, "STATE/PROVINCE: "},
      {FormField::postalCode, "POSTAL CODE: "},     {FormField::telephone, "TELEPHONE: "},
      {FormField::areaCode, "AREA CODE: "},
  };
  // Holds the whole texts, not the labels, so two fields returning the same form are caught.
  std::set<std::string_view> seen;
  for (const auto& [field, label] : fields) {
    std::string_view form = fieldForm(field);
    SCOPED_TRACE(std::string(form));
    EXPECT_TRUE(form.starts_with(label));
    // Strictly longer than the label: a form that stops after "STATE/PROVINCE: " and gives no
    // pattern fails.
    EXPECT_GT(form.size(), label.size());
    EXPECT_LE(form.size(), 78u);
    for (char c : form) EXPECT_FALSE(c >= 'a' && c <= 'z');
    // insert() returns false in second for a text already in the set.
    EXPECT_TRUE(seen.insert(form).second);
  }
  EXPECT_EQ(fieldForm(FormField::telephone), "TELEPHONE: 7 OR 10 DIGITS");
  EXPECT_EQ(fieldForm(FormField::postalCode), "POSTAL CODE: 12345, 12345-6789 OR A1A 1A1");
}

}  // namespace
}  // namespace pelidor::record
