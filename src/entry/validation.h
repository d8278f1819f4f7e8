// Clean-up and checks of typed answers: free text, state and province codes, postal codes of
// the United States and Canada, the change-mode conflict warning and the invalid-data message.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "shell/program.h"

namespace pelidor::entry {

// 59 United States codes (states, district, territories), then 13 Canadian codes.
extern const std::array<std::string_view, 72> StateCodes;
inline constexpr int kUsStateCount = 59;
// Every Canadian code occurs in it as two adjacent characters.
inline constexpr std::string_view PackedCanadianCodes = "ABCLBMBONBNFNSKNTPEPQYT";

bool isUsStateCode(std::string_view code);
bool isCanadianCode(std::string_view code);

// Removes leading and trailing spaces, commas and periods as the rules of the entry form say,
// moves spaces behind commas and periods, and collapses doubled periods, commas and spaces.
std::string cleanInput(std::string_view answer, bool isNameField);

// The street answer's "P.O." written as "PO", every occurrence, leftmost first (capitals only).
std::string replacePostOffice(std::string_view street);

struct CheckResult {
  std::string answer;  // upper-cased where the check upper-cases
  bool accepted = false;
};

CheckResult checkStateCode(std::string_view answer);
// Checks the form of a postal code and its country against `state`; a code of the wrong
// country shows the wrong-type message on row 22.
CheckResult checkPostalCode(shell::Program& p, std::string_view answer, std::string_view state);
// The change-mode warning on row 21 when the state/province and the postal code of the
// record belong to different countries.
void warnStatePostalConflict(shell::Program& p, std::string_view postalCode,
                             std::string_view state);
void showInvalidData(shell::Program& p);

}  // namespace pelidor::entry
