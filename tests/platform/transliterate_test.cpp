// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8 to code page 437 with transliteration, and the UTF-8 validity check.
#include "platform/transliterate.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>

namespace pelidor::platform {
namespace {

TEST(Transliterate, KeepsCodePageLettersAndTransliteratesTheRest) {
  struct Case {
    const char* utf8;
    const char* cp437;
    bool changed;
  };
  const Case cases[] = {
      {"SMITH", "SMITH", false},
      {"", "", false},
      {"Müller Ñoño é", "M\x81ller \xA5o\xA4o \x82", false},  // all in the code page
      {"\xC3\x9F", "\xE1", false},                            // ß is code 225
      {"Łukasz Żółć", "Lukasz Z\xA2lc", true},                // ó kept, the rest nearest
      {"Dvořák", "Dvor\xA0k", true},
      {"Œuvre €5", "OEuvre EUR5", true},
      {"漢", "?", true},  // no letters for it
      {"A\tB", "A?B", true},
  };
  for (const Case& c : cases) {
    Cp437Text out = transliterateToCp437(c.utf8);
    EXPECT_TRUE(out.valid) << c.utf8;
    EXPECT_EQ(out.text, c.cp437) << c.utf8;
    EXPECT_EQ(out.changed, c.changed) << c.utf8;
  }
}

TEST(Transliterate, WorksWhateverTheProgramLocaleAndLeavesItAsItWas) {
  const char* before = std::setlocale(LC_CTYPE, "C");
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(transliterateToCp437("Łódź").text,
            "L\xA2"
            "dz");
  EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
}

TEST(Transliterate, RefusesInvalidUtf8) {
  struct Case {
    const char* bytes;
    std::size_t badAt;
  };
  const Case cases[] = {
      {"ok \xC3\xA9", std::string_view::npos},
      {"\xF0\x9F\x98\x80", std::string_view::npos},  // U+1F600 is valid
      {"A\xC1\x81", 1},                              // overlong "A"
      {"\xC0\xAF", 0},                               // overlong "/"
      {"ab\xE0\x80\xAF", 2},                         // overlong in three bytes
      {"\xED\xA0\x80", 0},                           // surrogate U+D800
      {"\xF4\x90\x80\x80", 0},                       // above U+10FFFF
      {"x\x80", 1},                                  // stray continuation byte
      {"\xE2\x82", 0},                               // cut off
      {"\xFF", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(invalidUtf8At(c.bytes), c.badAt) << c.bytes;
    EXPECT_EQ(transliterateToCp437(c.bytes).valid, c.badAt == std::string_view::npos) << c.bytes;
  }
}

}  // namespace
}  // namespace pelidor::platform
