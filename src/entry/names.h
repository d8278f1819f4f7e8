// Personal names: typed in reading order (DR. JOHN A. SMITH, JR.), stored last name first as
// five parts joined by "!" (SMITH!JOHN!A.!JR.!DR.), so that lists sort by surname.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/program.h"

namespace pelidor::entry {

struct PersonalName {
  std::string title;
  std::string first;
  std::string middle;
  std::string last;
  std::string suffix;
};

// The stored form: last!first!middle!suffix!title.
std::string storedForm(const PersonalName& name);

// Splits a cleaned typed name into its parts; a single word (after title and suffix) is
// refused with nothing else shown (see parsePersonalName for the message).
std::optional<PersonalName> splitTypedName(std::string_view typed);

// As splitTypedName, but a refused name shows "NAMES RUN TOGETHER" on row 21 with a beep and
// a short pause.
std::optional<PersonalName> parsePersonalName(shell::Program& p, std::string_view typed);

// The parts of a stored 28-character name field.
PersonalName splitPersonalName(std::string_view storedField);

// The name in reading order: DR. JOHN A. SMITH JR.
std::string naturalOrderName(const PersonalName& name);

}  // namespace pelidor::entry
