// SPDX-License-Identifier: GPL-3.0-or-later
// Import of a file in an encoding the user names (--encoding): tables and vCards in 8-bit code
// pages and UTF-16, characters cut between blocks, unknown names and bytes the encoding lacks.
// The encoded fixtures are written byte by byte from the published code page tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_program.h"
#include "tools/import_list.h"
#include "tools/list_tool_fixture.h"
#include "tools/list_tools.h"

namespace pelidor::tools {
namespace {

using testing::bytesOf;

// The text in ISO-8859-1: every character is one byte of the same code.
const std::string kTable =
    "First Name,Last Name,City\r\nRen\xE9,M\xFCller,Montr\xE9"
    "al\r\n";
const std::string kCard =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:M\xFCller;Ren\xE9;;;\r\n"
    "ADR:;;1 Rue Haute;Montr\xE9"
    "al;QC;H2X 1Y4;\r\nEND:VCARD\r\n";

// The ISO-8859-1 text with é and ü in another code page.
std::string recoded(const std::string& latin1, char eAcute, char uUmlaut) {
  std::string out = latin1;
  for (char& c : out) {
    if (c == '\xE9') c = eAcute;
    if (c == '\xFC') c = uUmlaut;
  }
  return out;
}

// The ISO-8859-1 text as UTF-16 (its code points are the bytes).
std::string utf16(const std::string& latin1, bool little) {
  std::string out;
  for (char c : latin1) {
    out += little ? c : '\0';
    out += little ? '\0' : c;
  }
  return out;
}

// The ISO-8859-1 text as UTF-8.
std::string utf8(const std::string& latin1) {
  std::string out;
  for (char c : latin1) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else {
      out += static_cast<char>(0xC0 | (b >> 6));
      out += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return out;
}

ImportOptions in(const std::string& encoding) {
  ImportOptions options;
  options.encoding = encoding;
  return options;
}

std::string described(const ImportRows& rows) {
  std::string out = "error " + rows.error + "\nsource " + rows.source + "\n";
  for (const record::Record& r : rows.records) out += "record " + bytesOf(r) + "\n";
  for (const RefusedRow& r : rows.refused) out += "refused " + r.reason + "\n";
  for (const RefusedRow& w : rows.warnings) out += "warning " + w.reason + "\n";
  return out;
}

// Each file read in its encoding stores what the same text in UTF-8 does: é and ü arrive (as
// code page 437 stores them), a byte-order mark of the encoding is no part of the first column,
// and nothing is guessed or warned about.
TEST(ImportEncoding, EachEncodingStoresTheFieldsOfTheText) {
  struct Case {
    std::string encoding;
    std::string text;  // in ISO-8859-1, made the file by `encode`
    std::string file;
  };
  const std::vector<Case> cases = {
      {"ISO-8859-1", kTable, kTable},
      {"WINDOWS-1252", kTable, kTable},
      {"windows-1252", kCard, kCard},
      {"UTF-16LE", kTable, "\xFF\xFE" + utf16(kTable, true)},
      {"UTF-16LE", kCard, "\xFF\xFE" + utf16(kCard, true)},
      {"UTF-16BE", kTable, utf16(kTable, false)},
      {"UTF-16", kTable, "\xFE\xFF" + utf16(kTable, false)},
      {"UTF-8", kTable, "\xEF\xBB\xBF" + utf8(kTable)},
      {"MACINTOSH", kTable, recoded(kTable, '\x8E', '\x9F')},
      {"CP850", kCard, recoded(kCard, '\x82', '\x81')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encoding + ", " + c.text.substr(0, 5));
    ImportRows want = readImportRows(utf8(c.text));
    ASSERT_EQ(want.error, "");
    ASSERT_EQ(want.records.size(), 1u);
    EXPECT_EQ(record::getField(want.records[0], record::fields::city).substr(0, 8),
              "Montr\x82"
              "al");
    ImportRows got = readImportRows(c.file, in(c.encoding));
    EXPECT_EQ(described(got), described(want));
  }
  // Without --encoding the same ISO-8859-1 table is guessed to be Windows-1252, with a warning;
  // named, a Windows-1252 file whose bytes look like UTF-8 is read as Windows-1252 all the same.
  EXPECT_EQ(readImportRows(kTable).warnings.size(), 1u);
  const std::string looksUtf8 = "Name,City\r\nAnn Lee,A\xC3\xA9\r\n";
  EXPECT_EQ(described(readImportRows(looksUtf8, in("WINDOWS-1252"))),
            described(readImportRows(utf8(looksUtf8))));
}

// A character of several bytes cut between two blocks, at every place, reads as in one block.
TEST(ImportEncoding, EveryCutBetweenBlocksReadsAsTheWholeFile) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {"UTF-16LE", "\xFF\xFE" + utf16(kTable, true)},
      {"UTF-16BE", utf16(kCard, false)},
      // GB18030 writes é as A8 A6 and ü as A8 B9.
      {"GB18030",
       "First Name,Last Name,City\r\nRen\xA8\xA6,M\xA8\xB9ller,Montr\xA8\xA6"
       "al\r\n"},
  };
  for (const auto& [encoding, file] : files) {
    std::string whole = described(readImportRows(file, in(encoding), file.size() + 1));
    EXPECT_NE(whole.find("record "), std::string::npos) << whole;
    for (std::size_t block = 1; block <= file.size(); ++block) {
      EXPECT_EQ(described(readImportRows(file, in(encoding), block)), whole)
          << encoding << ", blocks of " << block;
    }
  }
}

// Bytes the encoding does not have, or a character the file ends inside, stop the import with
// the line; nothing is imported.
TEST(ImportEncoding, BytesTheEncodingLacksRefuseTheFileWithTheirLine) {
  struct Case {
    std::string encoding, file, error;
  };
  const std::vector<Case> cases = {
      {"UTF-8", "Name,City\r\nAnn Lee,Reno\r\nBo Lee,A\xFF\r\n",
       "line 3: the text is not valid UTF-8 (\"\\xff\", a byte that encoding does not have)"},
      {"ASCII",
       "Name,City\nAnn Lee,Reno\r\nBo Lee,Montr\xE9"
       "al\n",
       "line 3: the text is not valid ASCII (\"\\xe9\", a byte that encoding does not have)"},
      {"UTF-16LE", utf16("Name\r\nAnn Lee\r\n", true) + "A",
       "line 3: the text is not valid UTF-16LE (\"A\", a character cut off by the end of the "
       "file)"},
      {"SHIFT_JIS", "Name\nAnn Lee\n\x82",
       "line 3: the text is not valid SHIFT_JIS (\"\\x82\", a character cut off by the end of the "
       "file)"},
  };
  for (const Case& c : cases) {
    for (std::size_t block : {std::size_t{1}, std::size_t{3}, c.file.size()}) {
      ImportRows rows = readImportRows(c.file, in(c.encoding), block);
      EXPECT_EQ(rows.error, c.error) << c.encoding << ", blocks of " << block;
      EXPECT_TRUE(rows.records.empty());
    }
  }

  testing::TempDir dir;
  testing::writeFileBytes(dir / "in.csv", cases[0].file);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(
      importCommand({"--encoding", "UTF-8", (dir / "in.csv").string(), (dir / "NEW.PLD").string()}),
      1);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(cases[0].error + "; nothing imported"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(dir / "NEW.PLD"));
}

// A name iconv does not know is bad usage, said before the file is even opened.
TEST(ImportEncoding, AnUnknownEncodingIsBadUsageAndNothingIsRead) {
  testing::TempDir dir;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(importCommand({"--encoding", "NO-SUCH-CODE", (dir / "missing.csv").string(),
                           (dir / "NEW.PLD").string()}),
            2);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("pelidor import: unknown encoding NO-SUCH-CODE"), std::string::npos) << err;
  EXPECT_EQ(err.find("missing.csv"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(dir / "NEW.PLD"));
}

// Every card file of a folder is read in the encoding named.
TEST(ImportEncoding, AFolderOfCardsIsReadInTheEncodingNamed) {
  testing::TempDir dir;
  std::filesystem::create_directory(dir / "cards");
  testing::writeFileBytes(dir / "cards" / "a.vcf", recoded(kCard, '\x82', '\x81'));
  testing::writeFileBytes(dir / "cards" / "b.vcf", recoded(kCard, '\x82', '\x81'));
  ImportRows rows = readFolderRows(dir / "cards", in("CP850"));
  ASSERT_EQ(rows.error, "");
  ImportRows one = readImportRows(utf8(kCard));
  ASSERT_EQ(rows.records.size(), 2u);
  EXPECT_EQ(bytesOf(rows.records[0]), bytesOf(one.records[0]));
  EXPECT_EQ(bytesOf(rows.records[1]), bytesOf(one.records[0]));
  EXPECT_TRUE(rows.warnings.empty());
}

}  // namespace
}  // namespace pelidor::tools
