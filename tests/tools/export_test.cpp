// SPDX-License-Identifier: GPL-3.0-or-later
// Export of a list as CSV, vCard and JSON.
#include "tools/export_list.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "support/test_program.h"
#include "tools/csv.h"
#include "tools/list_tool_fixture.h"

namespace pelidor::tools {
namespace {

using testing::deletedBytes;
using testing::entry;
using testing::listOf;
using testing::pldFile;

// A personal entry with every name part, a deleted entry, a business entry with an accent
// (code page 437 code 130, "é"), a Canadian postal code and a 7-digit number, a last name of
// two words with a suffix behind a comma and a name a spreadsheet would take for a formula;
// and one record beyond lastRecord, which is not exported.
std::string sampleList() {
  std::string bytes = pldFile(
      {}, {entry('P', "SMITH!JOHN!A.!JR.!DR.", "ACME, \"THE\" CO.", "PO BOX 12", "SACRAMENTO", "CA",
                 "958141234", "8055551212", "A1"),
           deletedBytes(),
           entry('B', "CAF\x82 ROYAL", "", "1 RUE", "OTTAWA", "ON", "K1A0B1", "   5551234", ""),
           entry('P', "VAN BUREN!MARTIN!!, PHD!", "=1+1", "", "", "", "12345", "", "-7")});
  return bytes + entry('B', "LEFT BEHIND BY A SORT");
}

TEST(ExportCsv, HeaderRowThenEveryEntryNotDeletedAsPrinted) {
  EXPECT_EQ(toCsv(exportEntries(listOf(sampleList()))),
            "Record,Kind,Name,Title,First name,Middle name,Last name,Suffix,Organization,Street,"
            "City,State/province,Postal code,Telephone,ID code\r\n"
            "1,personal,DR. JOHN A. SMITH JR.,DR.,JOHN,A.,SMITH,JR.,\"ACME, \"\"THE\"\" CO.\","
            "PO BOX 12,SACRAMENTO,CA,95814-1234,(805) 555-1212,A1\r\n"
            "3,business,CAF\u00e9 ROYAL,,,,,,,1 RUE,OTTAWA,ON,K1A 0B1,555-1234,\r\n"
            "4,personal,\"MARTIN VAN BUREN, PHD\",,MARTIN,,VAN BUREN,\", PHD\",'=1+1,,,,12345,,"
            "'-7\r\n");
}

TEST(ExportCsv, FieldsAreQuotedOnlyWhenTheyMustBe) {
  const std::pair<std::string, std::string> cases[] = {
      {"PLAIN TEXT", "PLAIN TEXT"},
      {"A, B", "\"A, B\""},
      {"SAY \"HI\"", "\"SAY \"\"HI\"\"\""},
      {"TWO\r\nLINES", "\"TWO\r\nLINES\""},
      {"LF\nONLY", "\"LF\nONLY\""},
      {"", ""},
      {"O'BRIEN", "O'BRIEN"},
  };
  for (const auto& [value, field] : cases) EXPECT_EQ(csvField(value), field) << value;
  EXPECT_EQ(csvRow({"a", "b,c", ""}), "a,\"b,c\",\r\n");
}

TEST(ExportCsv, TextsThatSpreadsheetsTakeForFormulasGetAnApostrophe) {
  const std::pair<std::string, std::string> cases[] = {
      {"=SUM(A1)", "'=SUM(A1)"},
      {"+1", "'+1"},
      {"-", "'-"},
      {"@A", "'@A"},
      {"'=X", "''=X"},
      {"'X", "'X"},
      {"A=B", "A=B"},
      {"", ""},
      {"(805) 555-1212", "(805) 555-1212"},
  };
  for (const auto& [value, safe] : cases) EXPECT_EQ(spreadsheetSafe(value), safe) << value;
}

TEST(ExportVcard, OneCardPerEntryWithNameOrganizationAddressAndTelephone) {
  std::vector<ExportEntry> entries = exportEntries(listOf(sampleList()));
  ASSERT_EQ(entries.size(), 3u);
  std::string cards = toVcard(entries);
  std::string first = cards.substr(0, cards.find("END:VCARD\r\n") + 11);
  EXPECT_EQ(first,
            "BEGIN:VCARD\r\n"
            "VERSION:3.0\r\n"
            "FN:DR. JOHN A. SMITH JR.\r\n"
            "N:SMITH;JOHN;A.;DR.;JR.\r\n"
            "ORG:ACME\\, \"THE\" CO.\r\n"
            "ADR:;;PO BOX 12;SACRAMENTO;CA;95814-1234;US\r\n"
            "TEL;TYPE=VOICE:(805) 555-1212\r\n"
            "CATEGORIES:A1\r\n"
            "UID:urn:uuid:a7a3260f-37d6-5bbf-b703-21b378a1d188\r\n"
            "END:VCARD\r\n");
  // The business card has an empty N and a Canadian address; the comma suffix loses its comma
  // in N but keeps it in FN.
  EXPECT_NE(cards.find("FN:CAF\u00e9 ROYAL\r\nN:;;;;\r\n"), std::string::npos);
  EXPECT_NE(cards.find("ADR:;;1 RUE;OTTAWA;ON;K1A 0B1;CA\r\nTEL;TYPE=VOICE:555-1234\r\n"),
            std::string::npos);
  EXPECT_NE(cards.find("FN:MARTIN VAN BUREN\\, PHD\r\nN:VAN BUREN;MARTIN;;;PHD\r\n"),
            std::string::npos);
  EXPECT_NE(cards.find("ADR:;;;;;12345;\r\n"), std::string::npos);  // no state, no country
}

TEST(ExportVcard, EscapesTextAndFoldsLongLinesBetweenCharacters) {
  EXPECT_EQ(vcardText("A\\B,C;D\nE"), "A\\\\B\\,C\\;D\\nE");

  EXPECT_EQ(foldLine("SHORT"), "SHORT\r\n");
  std::string exact(75, 'x');
  EXPECT_EQ(foldLine(exact), exact + "\r\n");
  // 40 two-octet characters after "ADR:": the cut falls between characters, never inside one.
  std::string line = "ADR:";
  for (int i = 0; i < 40; ++i) line += "\u00e9";
  std::string folded = foldLine(line);
  std::string unfolded;
  std::size_t at = 0;
  while (at < folded.size()) {
    std::size_t end = folded.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    std::string physical = folded.substr(at, end - at);
    EXPECT_LE(physical.size(), 75u);
    EXPECT_NE(static_cast<unsigned char>(physical.back()), 0xC3) << "cut inside a character";
    unfolded += at == 0 ? physical : physical.substr(1);
    if (at > 0) {
      EXPECT_EQ(physical[0], ' ');
    }
    at = end + 2;
  }
  EXPECT_EQ(unfolded, line);
  // "ADR:" and 35 characters make 74 octets; the 36th would not fit whole.
  EXPECT_EQ(folded.substr(0, 76), line.substr(0, 74) + "\r\n");
}

TEST(ExportVcard, UidsStayWithTheirEntries) {
  std::string smith =
      entry('P', "SMITH!JOHN!!!", "ACME", "1 MAIN", "SACRAMENTO", "CA", "95814", "", "");
  std::string doe = entry('P', "DOE!JANE!!!MRS.", "", "", "", "", "", "", "");
  std::string acme = entry('B', "ACME WIDGETS", "", "", "", "", "", "", "");
  std::vector<ExportEntry> before = exportEntries(listOf(pldFile({}, {smith, doe, acme})));

  // Sorted differently, Smith moved house, one more entry and a second Jane Doe.
  std::string moved =
      entry('P', "SMITH!JOHN!!!", "ACME", "9 ELM", "OTTAWA", "ON", "K1A0B1", "", "");
  std::string other = entry('P', "ROE!RICHARD!!!", "", "", "", "", "", "", "");
  std::vector<ExportEntry> after =
      exportEntries(listOf(pldFile({}, {acme, other, doe, moved, doe})));

  auto uidOf = [](const std::vector<ExportEntry>& entries, int number) {
    for (const ExportEntry& e : entries) {
      if (e.number == number) return e.uid;
    }
    return std::string();
  };
  EXPECT_EQ(uidOf(after, 4), uidOf(before, 1));  // Smith
  EXPECT_EQ(uidOf(after, 3), uidOf(before, 2));  // the first Jane Doe
  EXPECT_EQ(uidOf(after, 1), uidOf(before, 3));  // Acme
  EXPECT_NE(uidOf(after, 5), uidOf(after, 3));   // the second Jane Doe has her own
  EXPECT_NE(uidOf(after, 2), uidOf(before, 1));
  EXPECT_EQ(uidOf(after, 4).size(), 36u);
}

TEST(ExportJson, AnArrayOfObjectsWithTheColumnsOfTheCsv) {
  std::string list = pldFile(
      {}, {entry('B', "THE \"BEST\" SHOP", "", "", "", "", "", "", ""),
           entry('P', "DOE!JANE!!!MRS.", "X\\Y", "", "", "NY", "100011234", "2125551234", "Z")});
  EXPECT_EQ(toJson(exportEntries(listOf(list))),
            "[\n"
            "  {\"record\": 1, \"kind\": \"business\", \"name\": \"THE \\\"BEST\\\" SHOP\", "
            "\"title\": \"\", \"firstName\": \"\", \"middleName\": \"\", \"lastName\": \"\", "
            "\"suffix\": \"\", \"organization\": \"\", \"street\": \"\", \"city\": \"\", "
            "\"state\": \"\", \"postalCode\": \"\", \"telephone\": \"\", \"idCode\": \"\"},\n"
            "  {\"record\": 2, \"kind\": \"personal\", \"name\": \"MRS. JANE DOE\", "
            "\"title\": \"MRS.\", \"firstName\": \"JANE\", \"middleName\": \"\", "
            "\"lastName\": \"DOE\", \"suffix\": \"\", \"organization\": \"X\\\\Y\", "
            "\"street\": \"\", \"city\": \"\", \"state\": \"NY\", \"postalCode\": \"10001-1234\", "
            "\"telephone\": \"(212) 555-1234\", \"idCode\": \"Z\"}\n"
            "]\n");
  EXPECT_EQ(toJson({}), "[]\n");
}

// A header that counts more records than the file holds: the records present are exported, a
// last one cut short included, what reading past the end would give (NULs) is not, and the
// command says so.
TEST(ExportCommand, ByteOrderMarkOnlyWhenAskedAndOnlyForCsv) {
  testing::TempDir dir;
  testing::writeFileBytes(dir / "LIST.PLD",
                          pldFile({}, {entry('B', "CAF\x82", "", "", "", "", "", "", "")}));
  const std::string list = (dir / "LIST.PLD").string(), plain = (dir / "plain.csv").string(),
                    marked = (dir / "marked.csv").string();
  ASSERT_EQ(exportCommand({list, "-o", plain}), 0);
  ASSERT_EQ(exportCommand({list, "--bom", "-o", marked}), 0);
  EXPECT_EQ(testing::readFileBytes(marked), "\xEF\xBB\xBF" + testing::readFileBytes(plain));
  EXPECT_NE(testing::readFileBytes(plain).substr(0, 3), "\xEF\xBB\xBF");
  for (const char* format : {"vcard", "json", "vdir"}) {
    EXPECT_EQ(exportCommand({list, "--bom", "--format", format, "-o", marked}), 2) << format;
  }
}

TEST(ExportCommand, LeavesOutWhatIsPastTheEndOfTheFile) {
  testing::TempDir dir;
  std::string list = pldFile({}, {entry('B', "ACME"), entry('B', "ZENITH")});
  list[0] = 30;                                                    // 29 entries counted, 3 present
  testing::writeFileBytes(dir / "LIST.PLD", list + "BCUT SHORT");  // the last record cut short
  ::testing::internal::CaptureStderr();
  int status = exportCommand({(dir / "LIST.PLD").string(), "-o", (dir / "out.csv").string()});
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_NE(err.find("the header counts 29 entries but the file holds only 3 records after "
                     "it; the 26 past its end are left out"),
            std::string::npos)
      << err;
  std::string csv = testing::readFileBytes(dir / "out.csv");
  EXPECT_EQ(csv.substr(csv.find("\r\n") + 2),
            "1,business,ACME,,,,,,,,,,,,\r\n2,business,ZENITH,,,,,,,,,,,,\r\n"
            "3,business,CUT SHORT,,,,,,,,,,,,\r\n");

  // One record after the header, in the singular.
  testing::writeFileBytes(dir / "ONE.PLD", list.substr(0, 2 * record::kRecordSize));
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(exportCommand({(dir / "ONE.PLD").string(), "-o", (dir / "out.csv").string()}), 1);
  err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("the file holds only 1 record after it; the 28 past"), std::string::npos)
      << err;
}

// The cards of a folder: file name -> text, the list of what was written left out.
std::map<std::string, std::string> cardsIn(const std::filesystem::path& folder) {
  std::map<std::string, std::string> cards;
  for (const auto& f : std::filesystem::directory_iterator(folder)) {
    const std::string name = f.path().filename().string();
    if (name != ".pelidor-vdir") cards[name] = testing::readFileBytes(f.path());
  }
  return cards;
}

TEST(ExportVdir, OneCardPerEntryThenOnlyWhatChanged) {
  testing::TempDir dir;
  const std::string list = (dir / "LIST.PLD").string();
  const std::string folder = (dir / "book").string();
  const std::string first =
      pldFile({}, {entry('P', "SMITH!JOHN!!!", "", "1 MAIN ST", "SALEM", "OR", "97301"),
                   entry('B', "ACME", "", "2 MILL RD", "TROY", "NY", "12180"),
                   entry('P', "DOE!JANE!!!", "", "3 ELM ST", "BEND", "OR", "97701", "5035551234")});
  testing::writeFileBytes(list, first);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(exportCommand({list, "--format", "vdir", "--output", folder}), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            folder + ": 3 cards written, 0 unchanged, 0 removed.\n");
  std::vector<ExportEntry> entries = exportEntries(listOf(first));
  std::map<std::string, std::string> expected;
  for (const ExportEntry& e : entries) expected[e.uid + ".vcf"] = vcardEntry(e);
  EXPECT_EQ(cardsIn(folder), expected);

  // A card of another program stays; ACME moves, JANE DOE is deleted.
  testing::writeFileBytes(std::filesystem::path(folder) / "other.vcf", "BEGIN:VCARD\r\n");
  struct stat smith {};
  const std::string smithCard = folder + "/" + entries[0].uid + ".vcf";
  ASSERT_EQ(::stat(smithCard.c_str(), &smith), 0);
  const std::string second =
      pldFile({}, {entry('P', "SMITH!JOHN!!!", "", "1 MAIN ST", "SALEM", "OR", "97301"),
                   entry('B', "ACME", "", "9 NEW RD", "TROY", "NY", "12180"), deletedBytes()});
  testing::writeFileBytes(list, second);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(exportCommand({list, "--format", "vdir", "--output", folder}), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            folder + ": 1 card written, 1 unchanged, 1 removed.\n");
  expected.erase(entries[2].uid + ".vcf");
  entries = exportEntries(listOf(second));
  expected[entries[1].uid + ".vcf"] = vcardEntry(entries[1]);
  expected["other.vcf"] = "BEGIN:VCARD\r\n";
  EXPECT_EQ(cardsIn(folder), expected);
  struct stat smithAfter {};
  ASSERT_EQ(::stat(smithCard.c_str(), &smithAfter), 0);
  EXPECT_EQ(smithAfter.st_ino, smith.st_ino);  // not rewritten

  // Another list is not exported over this one's cards, and a folder is needed.
  const std::string other = (dir / "OTHER.PLD").string();
  testing::writeFileBytes(other, first);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(exportCommand({other, "--format", "vdir", "--output", folder}), 1);
  EXPECT_EQ(exportCommand({other, "--format", "vdir"}), 2);
  EXPECT_EQ(exportCommand({other, "--format", "vdir", "--output", list}), 1);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("holds the export of another list"), std::string::npos) << err;
  EXPECT_NE(err.find("is not a folder"), std::string::npos) << err;
  EXPECT_EQ(cardsIn(folder), expected);
}

}  // namespace
}  // namespace pelidor::tools
