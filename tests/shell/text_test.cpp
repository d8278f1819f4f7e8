// SPDX-License-Identifier: GPL-3.0-or-later
// Outside data shown safely in messages: escapes and the cut.
#include "shell/text.h"

#include <gtest/gtest.h>

#include <string>

namespace pelidor::shell {
namespace {

TEST(ShownSafely, EscapesControlsInvalidBytesAndBackslashes) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"CLIENTS.PLD", "CLIENTS.PLD"},
      {"Z\xC3\xBCrich \xE2\x82\xAC", "Z\xC3\xBCrich \xE2\x82\xAC"},  // valid UTF-8 stays
      {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},                    // a title change
      {"\x1b[2J", "\\x1b[2J"},                                       // clearing the screen
      {"a\tb\r\nc\x7f", "a\\x09b\\x0d\\x0ac\\x7f"},
      {"\xC2\x9B"
       "31m",
       "\\xc2\\x9b31m"},                             // a C1 control in UTF-8
      {"\xED\xA0\x80", "\\xed\\xa0\\x80"},           // a surrogate
      {"\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // above U+10FFFF
      {"\xC1\x81\xC0\xAF", "\\xc1\\x81\\xc0\\xaf"},  // overlong A and /
      {"\xE2\x82", "\\xe2\\x82"},                    // cut short
      {"C:\\x1b", "C:\\\\x1b"},                      // a real backslash cannot pass for an escape
  };
  for (const Case& c : cases) EXPECT_EQ(shownSafely(c.in), c.out) << c.out;
}

TEST(ShownSafely, CutsLongTextsWithAnEllipsis) {
  const std::string ellipsis = "\xE2\x80\xA6";
  EXPECT_EQ(shownSafely(std::string(60, 'a')), std::string(60, 'a'));
  EXPECT_EQ(shownSafely(std::string(61, 'a')), std::string(60, 'a') + ellipsis);
  EXPECT_EQ(shownSafely(std::string(10'000'000, 'x')), std::string(60, 'x') + ellipsis);
  // Characters are counted, not bytes; an escape is never cut in two.
  std::string umlauts;
  for (int i = 0; i < 60; ++i) umlauts += "\xC3\xBC";
  EXPECT_EQ(shownSafely(umlauts), umlauts);
  EXPECT_EQ(shownSafely(std::string(58, 'a') + "\x1b"), std::string(58, 'a') + ellipsis);
  EXPECT_EQ(shownSafely("abc\x1b", 7), "abc\\x1b");
}

}  // namespace
}  // namespace pelidor::shell
