// SPDX-License-Identifier: GPL-3.0-or-later
// Import of CSV rows into a list: the entry form's clean-up and checks, refusals with their
// line numbers, the header of the new or extended file, and the round trip through export.
#include "tools/import_list.h"

#include <gtest/gtest.h>

#include "datafile/other_program.h"
#include "platform/clock.h"
#include "support/fault_plan.h"
#include "support/test_program.h"
#include "tools/check_list.h"
#include "tools/csv.h"
#include "tools/csv_reader.h"
#include "tools/export_list.h"
#include "tools/list_tool_fixture.h"
#include "tools/list_tools.h"

namespace pelidor::tools {
namespace {

using record::fields::city;
using record::fields::name;
using record::fields::organization;
using record::fields::postalCode;
using record::fields::state;
using record::fields::street;
using record::fields::telephone;
using testing::bytesOf;
using testing::entry;
using testing::pldFile;

const std::string kHeader =
    "Kind,Name,Organization,Street,City,State,Postal code,Telephone,ID code\r\n";

// The entries go from a list file through readPathList, exportEntries and toCsv back into
// readImportRows, and must return unchanged. A change to either the export or the import of a
// field shows up here as a byte difference.
TEST(ImportCsv, ExportThenImportGivesTheSameEntriesByteForByte) {
  // Entries as the entry form stores them: every name form, accents (code page 437 codes 130
  // and 154, "é" and "Ü"), commas and quotation marks, both countries, blank fields.
  const std::vector<std::string> entries = {
      entry('P', "SMITH!JOHN!A.!JR.!DR.", "ACME, \"THE\" CO.", "PO BOX 12", "SACRAMENTO", "CA",
            "958141234", "8055551212", "A1"),
      entry('P', "DOE!JANE!!!MRS.", "", "", "", "", "", "", ""),
      entry('P', "SMITH!JOHN!!, PHD!", "", "1 MAIN ST.", "BOSTON", "MA", "02134", "   5551234", ""),
      entry('P', "VAN BEETHOVEN!LUDWIG!!!", "", "", "BONN", "", "", "", "MUSIC"),
      entry('P', "ADAMS!JOHN!QUINCY!III!", "", "", "", "", "", "", ""),
      entry('P', "HAWA!WILLIAM!!II!", "", "", "", "", "", "", ""),
      entry('P', "M\x9ALLER!REN\x82!!!Miss", "=CALC", "", "", "", "", "", "-1"),
      entry('B', "CAF\x82 ROYAL, INC.", "", "1 RUE", "OTTAWA", "ON", "K1A0B1", "", ""),
      entry('B', "P", "SAY \"HI\"", "", "", "PQ", "H2X1Y4", "5145551234", "@HOME"),
  };
  PathList list;
  testing::TempDir dir;
  testing::writeFileBytes(dir / "OLD.PLD", pldFile({}, entries));
  ASSERT_EQ(readPathList(dir / "OLD.PLD", list), "");

  ImportRows rows = readImportRows(toCsv(exportEntries(list)));
  ASSERT_EQ(rows.error, "");
  // Reasons are reported before the size is asserted, since a refused row would otherwise show
  // only as a wrong count.
  for (const RefusedRow& r : rows.refused) ADD_FAILURE() << r.line << ": " << r.reason;
  ASSERT_EQ(rows.records.size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(bytesOf(rows.records[i]), entries[i]) << "entry " << i + 1;
  }

  // The new file: a header as ADD RECORDS leaves a new file, which check finds clean.
  testing::writeFileBytes(dir / "in.csv", toCsv(exportEntries(list)));
  ASSERT_EQ(importCommand({(dir / "in.csv").string(), (dir / "NEW.PLD").string()}), 0);
  std::string bytes = testing::readFileBytes(dir / "NEW.PLD");
  ASSERT_EQ(bytes.size(), (entries.size() + 1) * 128);
  // The header's count includes the header record itself, so nine entries give 10. The sort state
  // is empty and the title is absent, as nothing supplied them.
  std::string expectedHeader =
      testing::headerBytes({static_cast<int>(entries.size()) + 1, "",
                            platform::SystemClock().dateText(), std::nullopt, "PELIDOR 3.21"});
  EXPECT_EQ(bytes.substr(0, 128), expectedHeader);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(bytes.substr((i + 1) * 128, 128), entries[i]) << "entry " << i + 1;
  }
  PathList written;
  ASSERT_EQ(readPathList(dir / "NEW.PLD", written), "");
  CheckReport report = checkList(written, "NEW.PLD");
  EXPECT_TRUE(report.problems.empty()) << report.text;
  EXPECT_EQ(report.entries, static_cast<int>(entries.size()));
}

// The expected values are padded to the full field width, so padding is checked with the content.
// Kind 1, name 28, organization 25, street 20, city 18, state 2, postal code 9, telephone 10, ID
// code 7 and filler 8 add up to 128 bytes.
TEST(ImportCsv, FieldsAreCleanedAndConvertedAsTheEntryFormDoes) {
  ImportRows rows = readImportRows(
      kHeader +
      "business,\" SMITH ,JOHN.\",ACME...INC,P.O. BOX 5,  SAN  JOSE ,ca,95814-1234,(805) 555-1212,"
      "ID   \r\n"
      "personal,\"JOHN SMITH, JR.\",,,,on,k1a 0b1,555-1234,\r\n"
      "P,Dr. Ann Lee,,,,   ,,805-555-1212,\r\n");
  ASSERT_EQ(rows.error, "");
  // The streamed reason is evaluated only when the check fails, so refused[0] exists whenever it
  // is read.
  ASSERT_TRUE(rows.refused.empty()) << rows.refused[0].reason;
  ASSERT_EQ(rows.records.size(), 3u);
  const record::Record& a = rows.records[0];
  EXPECT_EQ(a[0], 'B');
  // A business name stays one text: the space before the comma goes and one is put after it. It is
  // not split at the comma as a personal name would be.
  EXPECT_EQ(record::getField(a, name), "SMITH, JOHN." + std::string(16, ' '));
  EXPECT_EQ(record::getField(a, organization), "ACME.INC" + std::string(17, ' '));
  EXPECT_EQ(record::getField(a, street), "PO BOX 5" + std::string(12, ' '));
  EXPECT_EQ(record::getField(a, city), "SAN JOSE" + std::string(10, ' '));
  EXPECT_EQ(record::getField(a, state), "CA");
  EXPECT_EQ(record::getField(a, postalCode), "958141234");
  EXPECT_EQ(record::getField(a, telephone), "8055551212");
  EXPECT_EQ(record::getField(a, record::fields::idCode), "ID     ");
  EXPECT_EQ(record::getField(a, record::fields::filler), std::string(8, ' '));

  const record::Record& b = rows.records[1];
  EXPECT_EQ(b[0], 'P');
  // A personal name is stored as last, first, middle, suffix and title, divided by "!". "JOHN
  // SMITH, JR." has no middle name or title, so those parts are empty but their dividers remain.
  EXPECT_EQ(record::getField(b, name), "SMITH!JOHN!!JR.!" + std::string(12, ' '));
  EXPECT_EQ(record::getField(b, state), "ON");
  EXPECT_EQ(record::getField(b, postalCode), "K1A0B1   ");
  // Seven digits are moved to the right end of the ten-byte field, leaving the area code's three
  // places blank.
  EXPECT_EQ(record::getField(b, telephone), "   5551234");

  const record::Record& c = rows.records[2];
  EXPECT_EQ(record::getField(c, name), "Lee!Ann!!!Dr." + std::string(15, ' '));
  EXPECT_EQ(record::getField(c, state), "  ");  // blank: stored without a check
  EXPECT_EQ(record::getField(c, telephone), "8055551212");
}

TEST(ImportCsv, TelephonesAndPostalCodesAsWrittenTodayFollowTheEntryFormsRule) {
  // Spaces and hyphens are dropped before the digits are counted. "+1 212 555 7890" has 11 digits,
  // and the leading 1 is removed to leave 10.
  ImportRows rows = readImportRows(kHeader +
                                   "business,A,,,,qc,K1A-0B1,+1 212 555 7890,\r\n"
                                   "business,B,,,,AE,12345 6789,555 1234,\r\n"
                                   "business,C,,,,NU,x0a 0h0,1-212-555-7890,\r\n"
                                   "business,D,,,,NY,,212 555789,\r\n");
  ASSERT_EQ(rows.error, "");
  ASSERT_EQ(rows.records.size(), 3u);
  const std::tuple<std::string, std::string, std::string> stored[] = {
      {"QC", "K1A0B1   ", "2125557890"},
      {"AE", "123456789", "   5551234"},
      {"NU", "X0A0H0   ", "2125557890"},
  };
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& [st, postal, phone] = stored[i];
    EXPECT_EQ(record::getField(rows.records[i], state), st);
    EXPECT_EQ(record::getField(rows.records[i], postalCode), postal);
    EXPECT_EQ(record::getField(rows.records[i], telephone), phone);
  }
  ASSERT_EQ(rows.refused.size(), 1u);
  EXPECT_EQ(rows.refused[0].line, 5);
  EXPECT_NE(rows.refused[0].reason.find(
                "the telephone number \"212 555789\" has 9 digits; a telephone number has 7 or 10"),
            std::string::npos)
      << rows.refused[0].reason;  // the digits, not the characters
}

TEST(ImportCsv, EveryRefusedRowIsReportedWithItsLineAndReason) {
  // One character over the limit of 25, although the stored name field is 28 bytes wide.
  const std::string longName(26, 'A');
  std::string csv = kHeader +
                    "personal,JOHN SMITH,\"TWO\r\nLINES IN A NAME FIELD\",,,,,,\r\n"  // lines 2-3
                    "business,ACME,,,,XX,,,\r\n"                                      // 4
                    "business,ACME,,,,CA,1234,,\r\n"                                  // 5
                    "business,ACME,,,,ON,12345,,\r\n"                                 // 6
                    "business,ACME,,,,,K1A0B1,,\r\n"                                  // 7
                    "business,ACME,,,,,,555-12AB,\r\n"                                // 8
                    "business,ACME,,,,,,12345678,\r\n"                                // 9
                    "personal,MADONNA,,,,,,,\r\n"                                     // 10
                    "business,,,,,,,,\r\n"                                            // 11
                    "business," +
                    longName +
                    ",,,,,,,\r\n"                     // 12
                    "business,ACME,,,<CITY>,,,,\r\n"  // 13
                    "business,ACME\x01,,,,,,,\r\n"    // 14
                    "robot,ACME,,,,,,,\r\n"           // 15
                    "business,ACME,,\r\n"             // 16
                    "business,ACME,,,,XX,,ABC,\r\n"   // 17
                    "business," +
                    std::string(25, '~') +
                    ",,,,,,,\r\n"                // 18
                    "business,ACME,,,,,,,\r\n";  // 19: fine
  ImportRows rows = readImportRows(csv);
  ASSERT_EQ(rows.error, "");
  const std::pair<int, std::string> expected[] = {
      {2, "the organization holds a line break, which the entry form does not take"},
      {4, "the state/province \"XX\" is not a state or province code"},
      {5, "the postal code \"1234\" is neither a ZIP code of 5 or 9 digits nor a Canadian"},
      {6, "the postal code \"12345\" is of the wrong type for state/province \"ON\""},
      {7, "the postal code \"K1A0B1\" needs a state/province of its country"},
      {8, "the telephone number \"555-12AB\" holds characters other than digits"},
      {9, "the telephone number \"12345678\" has 8 digits; a telephone number has 7 or 10"},
      {10, "the name \"MADONNA\" is a single word"},
      {11, "the name is empty"},
      {12, "the name \"" + longName + "\" is longer than 25 characters"},
      {13, "the city holds \"<\", which the entry form does not take"},
      {14, "the name holds the control character 1, which the entry form does not take"},
      {15, "the kind \"robot\" is neither business nor personal"},
      {16, "4 fields where the header names 9"},
      {17, "state/province \"XX\" is not a state or province code; the telephone number \"ABC\""},
      {18, "the name would read as a deleted entry (25 \"~\")"},
  };
  // Asserted before the loop because the loop indexes both arrays by the same number.
  ASSERT_EQ(rows.refused.size(), std::size(expected));
  for (std::size_t i = 0; i < rows.refused.size(); ++i) {
    EXPECT_EQ(rows.refused[i].line, expected[i].first);
    EXPECT_NE(rows.refused[i].reason.find(expected[i].second), std::string::npos)
        << "line " << expected[i].first << ": " << rows.refused[i].reason;
  }
  EXPECT_EQ(rows.rows, 17);
  EXPECT_EQ(rows.records.size(), 1u);
}

TEST(ImportCsv, NamePartsAreTakenOnlyWhenTheEntryFormWouldStoreThemSo) {
  std::string header = "Kind,Name,Title,First name,Middle name,Last name,Suffix\r\n";
  ImportRows rows = readImportRows(header +
                                   "personal,JOHN VAN BUREN,,JOHN,,VAN BUREN,\r\n"
                                   "personal,,,MARY ANN,,SMITH,\r\n"
                                   "personal,,PROF.,JOHN,,SMITH,\r\n"
                                   "business,ACME,,JOHN,,,\r\n"
                                   "personal,,,,,SMITH,\r\n"
                                   "personal,JOHN VAN BURREN,,JOHN,,VAN BUREN,\r\n");
  ASSERT_EQ(rows.error, "");
  ASSERT_EQ(rows.records.size(), 2u);
  EXPECT_EQ(record::getField(rows.records[0], name), "VAN BUREN!JOHN!!!" + std::string(11, ' '));
  // A title the form has not is left out with a warning (refused with --strict, below).
  EXPECT_EQ(record::getField(rows.records[1], name), "SMITH!JOHN!!!" + std::string(15, ' '));
  ASSERT_EQ(rows.warnings.size(), 1u);
  EXPECT_EQ(rows.warnings[0].line, 4);
  EXPECT_NE(rows.warnings[0].reason.find("the title \"PROF.\" is not one the entry form takes"),
            std::string::npos);
  ASSERT_EQ(rows.refused.size(), 4u);
  // The joined name is split at its spaces, so the first name "MARY ANN" would come back as first
  // "MARY" and middle "ANN". The row is refused because storing it would change what the file
  // says.
  EXPECT_NE(rows.refused[0].reason.find("the entry form reads \"MARY ANN SMITH\" as title \"\", "
                                        "first \"MARY\", middle \"ANN\", last \"SMITH\""),
            std::string::npos)
      << rows.refused[0].reason;
  EXPECT_NE(rows.refused[1].reason.find("a business name has no name parts"), std::string::npos);
  EXPECT_NE(rows.refused[2].reason.find("is a single word"), std::string::npos);
  EXPECT_EQ(rows.refused[3].reason,
            "the name \"JOHN VAN BURREN\" and its parts (\"JOHN VAN BUREN\") do not agree; change "
            "both, or leave one empty");
}

TEST(ImportCsv, FaultsOfTheWholeFileStopTheImport) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "the file is empty"},
      {"Name,City,city\r\n", "line 1: the header names the column \"city\" twice"},
      {"City,State\r\nBOSTON,MA\r\n", "line 1: the header names no name column"},
      {"Name\r\nACME\r\n\"OPEN\r\nSTILL OPEN\r\n", "line 3: a quoted field is not closed"},
      {"Name\r\n\"ACME\" INC\r\n", "line 2: text follows the closing quotation mark"},
  };
  for (const auto& [csv, error] : cases) testing::expectWholeFileError(csv, error);
  // Any spelling of the column names, a byte-order mark, LF line ends and empty rows.
  ImportRows rows = readImportRows(
      "\xEF\xBB\xBF name ,POSTAL_CODE,state/province,Telephone Number\n\nJOHN "
      "DOE,12345,NY,\n,,,\n");
  ASSERT_EQ(rows.error, "");
  // Of the three lines after the header only "JOHN DOE" counts. The blank line and ",,," are
  // passed over, whereas a row that has a kind but no name is refused.
  ASSERT_EQ(rows.records.size(), 1u);
  EXPECT_EQ(rows.records[0][0], 'P') << "the kind defaults to personal, as the form starts";
  EXPECT_EQ(rows.refused.size(), 0u);
}

TEST(ImportCsv, RowsAndLinesOfTheCsvText) {
  std::vector<CsvRow> rows;
  // The text as decoded: every line end a LF.
  ASSERT_EQ(readSeparated("a,\"b,c\",\"say \"\"x\"\"\"\n\n\"two\nlines\",,\n\nlast", ',', rows),
            "");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].line, 1);
  EXPECT_EQ(rows[0].fields, (std::vector<std::string>{"a", "b,c", "say \"x\""}));
  EXPECT_EQ(rows[1].line, 3);
  // Two commas after the quoted field mean two more fields, both empty; trailing empty fields must
  // survive for the field count to match the header.
  EXPECT_EQ(rows[1].fields, (std::vector<std::string>{"two\nlines", "", ""}));
  EXPECT_EQ(rows[2].line, 6);
  EXPECT_EQ(rows[2].fields, (std::vector<std::string>{"last"}));
}

// The list file as import leaves it: the old records as they were, the new ones after the
// last record in use, the header as ADD RECORDS writes it.
TEST(ImportList, AnExistingListEndsUnsortedWithTodaysDate) {
  std::string one = entry('P', "DOE!JANE!!!", "", "", "", "", "", "", "");
  std::string stale = entry('B', "LEFT BEHIND BY A SORT");
  // The count of 2 covers the header and Jane Doe's entry. The stale record lies in the file as a
  // third record, but the header does not count it as in use.
  testing::FixtureHeader header{2, "CITY", "01-02-1980", std::string("MY CLIENTS"), "PELIDOR 3.21"};
  std::string old = testing::headerBytes(header) + one + stale;
  const std::string csv = kHeader + "business,ACME,,,,,,,\r\nbusiness,ZENITH,,,,,,,\r\n";
  // The same text is read directly to get the expected records; the command below has to write
  // exactly these bytes.
  ImportRows rows = readImportRows(csv);
  ASSERT_EQ(rows.records.size(), 2u);
  testing::TempDir dir;
  testing::writeFileBytes(dir / "LIST.PLD", old);
  testing::writeFileBytes(dir / "in.csv", csv);
  ASSERT_EQ(importCommand({(dir / "in.csv").string(), (dir / "LIST.PLD").string()}), 0);
  std::string bytes = testing::readFileBytes(dir / "LIST.PLD");
  ASSERT_EQ(bytes.size(), 4u * 128);
  // Three header fields change: the count goes from 2 to 4, the sort state is cleared because the
  // new entries stand at the end in no order, and the date is renewed. The title and the program
  // name must stay as they were.
  header.lastRecord = 4;
  header.sortState = "";
  header.lastUpdate = platform::SystemClock().dateText();
  EXPECT_EQ(bytes.substr(0, 128), testing::headerBytes(header));
  EXPECT_EQ(bytes.substr(128, 128), one);
  EXPECT_EQ(bytes.substr(256, 128), bytesOf(rows.records[0]));  // over the stale record
  EXPECT_EQ(bytes.substr(384, 128), bytesOf(rows.records[1]));
}

// The command itself: nothing is written unless every row passes.
TEST(ImportCommand, WritesNothingUnlessEveryRowPasses) {
  testing::TempDir dir;
  std::string listPath = (dir / "LIST.PLD").string();
  std::string csvPath = (dir / "in.csv").string();
  std::string old = pldFile({}, {entry('P', "DOE!JANE!!!", "", "", "", "", "", "", "")});
  testing::writeFileBytes(listPath, old);

  // The first row is sound and the second has an unknown state. The sound one must not reach the
  // list either, whether the list exists or would be new.
  testing::writeFileBytes(csvPath, kHeader + "business,ACME,,,,,,,\r\nbusiness,ACME,,,,XX,,,\r\n");
  EXPECT_EQ(importCommand({csvPath, listPath}), 1);
  EXPECT_EQ(testing::readFileBytes(listPath), old);
  EXPECT_EQ(importCommand({csvPath, (dir / "NEW.PLD").string()}), 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "NEW.PLD"));

  testing::writeFileBytes(csvPath, kHeader + "business,ACME,,,,,,,\r\n");
  EXPECT_EQ(importCommand({csvPath, listPath}), 0);
  EXPECT_EQ(testing::readFileBytes(listPath).size(), 3u * 128);
  EXPECT_EQ(testing::readFileBytes(listPath).substr(128, 128), old.substr(128));
  // Only the two known files may remain, so any helper file must be gone after refused and
  // successful runs alike. Within this loop, entry is the directory item and hides the function
  // that builds records.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    std::string file = entry.path().filename().string();
    EXPECT_TRUE(file == "LIST.PLD" || file == "in.csv") << "left behind: " << file;
  }

  // A file that is not a list, and a list that is full, are refused and left as they were.
  testing::writeFileBytes(listPath, std::string(300, 'x'));
  EXPECT_EQ(importCommand({csvPath, listPath}), 1);
  EXPECT_EQ(testing::readFileBytes(listPath), std::string(300, 'x'));
  // Nor is a list whose header counts records past its end, or below 1 while it holds
  // entries: the new ones would go where there is nothing, or over the first entry.
  for (int count : {30, 0, -1}) {
    SCOPED_TRACE(count);
    std::string damaged = old;
    testing::setLastRecord(damaged, count);
    testing::writeFileBytes(listPath, damaged);
    EXPECT_EQ(importCommand({csvPath, listPath}), 1);
    EXPECT_EQ(testing::readFileBytes(listPath), damaged);
  }
  std::string full = testing::headerBytes({32767, "", "03-05-1990", std::nullopt, "PELIDOR 3.21"});
  testing::writeFileBytes(listPath, full);
  EXPECT_EQ(importCommand({csvPath, listPath}), 1);
  EXPECT_EQ(testing::readFileBytes(listPath), full);
}

TEST(ImportCommand, AListInUseByARunningProgramIsLeftAlone) {
  testing::TempDir dir;
  std::string listPath = (dir / "LIST.PLD").string();
  std::string csvPath = (dir / "in.csv").string();
  std::string old = pldFile({}, {entry('P', "DOE!JANE!!!", "", "", "", "", "", "", "")});
  testing::writeFileBytes(listPath, old);
  testing::writeFileBytes(csvPath, kHeader + "business,ACME,,,,,,,\r\n");
  platform::Drives drives;
  // Drive A: is mapped to the test folder, so the other program's "A:LIST.PLD" is the same file
  // the commands reach by path.
  drives.folders[0] = dir.path().string();
  // By any name that reaches the file, and for the tools that only read it too.
  std::filesystem::create_symlink(listPath, dir / "ALIAS.PLD");
  std::filesystem::create_hard_link(listPath, dir / "HARD.PLD");
  {
    testing::OtherProgram other(drives, "A:LIST.PLD");
    // Without this the refusals below could have some other cause and would prove nothing about
    // the hold.
    ASSERT_TRUE(other.holds());
    ::testing::internal::CaptureStderr();
    // A symbolic link and a hard link have names of their own, so comparing paths would miss them;
    // the use has to be recognised by the file itself.
    for (const char* alias : {"LIST.PLD", "ALIAS.PLD", "HARD.PLD"}) {
      std::string path = (dir / alias).string();
      EXPECT_EQ(importCommand({csvPath, path}), 1) << alias;
      EXPECT_EQ(runListTool({"check", path}), 1) << alias;
      EXPECT_EQ(runListTool({"export", path, "-o", (dir / "out.csv").string()}), 1) << alias;
    }
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("ALIAS.PLD is in use by another PELIDOR"), std::string::npos) << err;
    EXPECT_EQ(testing::readFileBytes(listPath), old);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.csv"));
  }
  // The other program's hold ended with the block above. The import goes through the symbolic
  // link, and the growth to three records is read from LIST.PLD: the link's target is extended,
  // not replaced by a new file under the link's name.
  EXPECT_EQ(importCommand({csvPath, (dir / "ALIAS.PLD").string()}), 0);
  EXPECT_EQ(testing::readFileBytes(listPath).size(), 3u * 128);
}

// Each file-changing call of an append made to fail in turn: the list is then the new one, or
// the old one byte for byte, including the unused record the new ones were written over. The
// last four calls are the append's own (the records, their flush, the header, its flush).
TEST(ImportCommand, AFailureAtAnyStepOfTheAppendLeavesTheOldListByteForByte) {
  testing::TempDir dir;
  std::string listPath = (dir / "LIST.PLD").string();
  std::string csvPath = (dir / "in.csv").string();
  std::string old = pldFile({}, {entry('P', "DOE!JANE!!!", "", "", "", "", "", "", "")}) +
                    entry('B', "LEFT BEHIND BY A SORT");
  testing::writeFileBytes(csvPath, kHeader + "business,ACME,,,,,,,\r\nbusiness,ZENITH,,,,,,,\r\n");
  // The calls of a run like those below: a second one, whatever the first leaves beside the list.
  ::testing::internal::CaptureStdout();
  // Two good runs from the same old list. The count and the appended bytes are taken after the
  // loop and serve as the reference for the failing runs.
  for (int run = 0; run < 2; ++run) {
    testing::writeFileBytes(listPath, old);
    platform::fileops::setFaultPlan("");
    ASSERT_EQ(importCommand({csvPath, listPath}), 0);
  }
  (void)::testing::internal::GetCapturedStdout();
  const std::uint64_t calls = platform::fileops::callCount();
  const std::string appended = testing::readFileBytes(listPath);
  // The check further down singles out the last four calls, so a shorter run would make it
  // meaningless.
  ASSERT_GE(calls, 4u);
  // k is the number of the call that fails. The old list is written back first, so each run starts
  // from the same bytes, stale record included.
  for (std::uint64_t k = 1; k <= calls; ++k) {
    testing::writeFileBytes(listPath, old);
    platform::fileops::setFaultPlan("eio:" + std::to_string(k));
    ::testing::internal::CaptureStderr();
    int status = importCommand({csvPath, listPath});
    std::string err = ::testing::internal::GetCapturedStderr();
    // The plan is cleared before the result is looked at, so the fault belongs to this one import.
    platform::fileops::setFaultPlan("");
    std::string bytes = testing::readFileBytes(listPath);
    // With 10 calls this holds for k from 7 to 10. Written as a sum because calls is unsigned and
    // a subtraction could wrap. Failures in these calls must be reported; an earlier call may fail
    // without stopping the import.
    if (k + 4 > calls) {
      EXPECT_EQ(status, 1) << "eio:" << k;
      EXPECT_NE(err.find("cannot write"), std::string::npos) << err;
    }
    // Status and bytes must agree: 0 means the complete new list, and any other status means the
    // old one. A list that is half written fails in either case.
    EXPECT_TRUE(status == 0 ? bytes == appended : bytes == old) << "eio:" << k;
  }
}

}  // namespace
}  // namespace pelidor::tools
