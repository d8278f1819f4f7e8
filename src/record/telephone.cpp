// The telephone number and area code checks.
#include "record/telephone.h"

#include <string>

namespace pelidor::record {
namespace {

Verdict checkDigits(std::string_view answer, std::size_t shortLength, std::size_t longLength) {
  Verdict verdict{std::string(answer)};
  if (answer.find_first_not_of("0123456789 ") != std::string_view::npos) {
    verdict.refusal = Refusal::notDigits;
  } else if (answer.size() != shortLength && answer.size() != longLength) {
    verdict.refusal = Refusal::wrongLength;
  }
  return verdict;
}

}  // namespace

Verdict checkTelephone(std::string_view answer) {
  return checkDigits(answer, 7, 10);
}

Verdict checkAreaCode(std::string_view answer) {
  return checkDigits(answer, 3, 3);
}

}  // namespace pelidor::record
