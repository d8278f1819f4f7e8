// SPDX-License-Identifier: GPL-3.0-or-later
// The keys a character typed at the terminal gives.
#include "platform/typed_character.h"

#include <gtest/gtest.h>

namespace pelidor::platform {
namespace {

// The PC's graphic forms of control codes give no key: as keys the note (13) would be Enter,
// the inverse dot (8) Backspace and the left arrow (27) Esc.
TEST(TypedCharacter, CodePageByteOrNearestLetters) {
  const std::pair<char32_t, std::string> cases[] = {
      {U'A', "A"},   {U' ', " "},  {U'é', "\x82"}, {U'Ñ', "\xA5"}, {U'Ł', "L"}, {U'ż', "z"},
      {U'ł', "l"},   {U'œ', "oe"}, {U'€', "EUR"},  {U'漢', ""},    {U'\t', ""}, {U'\x7f', ""},
      {U'\x1b', ""}, {U'♪', ""},   {U'◘', ""},     {U'←', ""},     {U'☺', ""},
  };
  for (const auto& [ch, keys] : cases) {
    EXPECT_EQ(typedCharacter(ch), keys) << static_cast<unsigned>(ch);
  }
}

}  // namespace
}  // namespace pelidor::platform
