// SPDX-License-Identifier: GPL-3.0-or-later
// Code page 437 conversions.
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace pelidor::platform {
namespace {

TEST(Cp437, RoundTripsEveryPrintableCode) {
  // Code 0 is left out because it reads as a blank, which belongs to code 32 and so cannot lead
  // back to 0.
  for (int code = 1; code < 256; ++code) {
    char32_t ch = cp437ToUnicode(static_cast<unsigned char>(code));
    EXPECT_EQ(unicodeToCp437(ch), code == 255 ? 255 : code) << code;
  }
}

TEST(Cp437, KnownCharacters) {
  EXPECT_EQ(cp437ToUnicode(196), U'─');
  EXPECT_EQ(cp437ToUnicode(249), U'∙');
  EXPECT_EQ(cp437ToUnicode(130), U'é');
  EXPECT_EQ(cp437ToUnicode(0), U' ');
  EXPECT_EQ(utf8ToCp437("é ñ ü ╔═╗"), "\x82 \xA4 \x81 \xC9\xCD\xBB");
  // In a string, a character the code page lacks becomes a question mark; the single-character
  // call reports it as -1 instead.
  EXPECT_EQ(utf8ToCp437("€"), "?");
  EXPECT_EQ(cp437ToUtf8("\x82\xC4"), "é─");
  EXPECT_EQ(unicodeToCp437(U'€'), -1);
}

}  // namespace
}  // namespace pelidor::platform
