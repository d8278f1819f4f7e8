// SPDX-License-Identifier: GPL-3.0-or-later
// Import with --refused: the rows that pass are imported, the refused ones written in the form
// they came in with their reasons, to be mended and imported again; the exit status tells all
// imported, some set aside and nothing imported apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "datafile/list_file.h"
#include "support/test_program.h"
#include "tools/import_list.h"
#include "tools/list_tool_fixture.h"

namespace pelidor::tools {
namespace {

// Runs importCommand on small files in a temporary folder and judges it by its exit status, the
// exact bytes of the list and the refused file, and the files left in the folder. filesIn returns
// that folder as a set of names, so one comparison shows a missing output as well as a stray one.
// entryName picks a stored name out of the list's 128-byte records. The first two tests cover the
// CSV and vCard forms of the refused file, the last the runs that leave the list unwritten.
std::set<std::string> filesIn(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.insert(e.path().filename().string());
  return names;
}

// Record 0 is the header, so entry n starts at n * 128; its first byte is the kind and the next 28
// are the name. A blank name gives an empty string, because npos + 1 is 0. The list must reach the
// entry's start or substr throws, which is why callers assert the size first.
std::string entryName(const std::string& list, int n) {
  std::string name = list.substr(static_cast<std::size_t>(n) * 128 + 1, 28);
  return name.substr(0, name.find_last_not_of(' ') + 1);
}

TEST(ImportRefused, TheGoodRowsAreImportedAndTheRefusedOnesComeBackMended) {
  testing::TempDir dir;
  const std::string in = (dir / "in.csv").string(), list = (dir / "LIST.PLD").string(),
                    refused = (dir / "refused.csv").string();
  testing::writeFileBytes(in,
                          "Name;City;State\r\n"
                          "Ann Lee;Boston;MA\r\n"
                          "Bob;Reno;NV\r\n"            // a single word
                          "Cy Ng;\"Troy; NY\";ZZ\r\n"  // no such state
                          "Di Ho;Reno\r\n"             // a field short
                          "Ed Wu;Elko;NV\r\n");
  // Rows 1 and 5 pass and the three between them are refused, so the list gets a header and two
  // entries: 3 * 128 bytes.
  EXPECT_EQ(importCommand({"--refused", refused, in, list}), kSomeSetAside);
  std::string bytes = testing::readFileBytes(list);
  ASSERT_EQ(bytes.size(), 3u * 128);
  EXPECT_EQ(entryName(bytes, 1), "Lee!Ann!!!");
  EXPECT_EQ(entryName(bytes, 2), "Wu!Ed!!!");
  // The refused file keeps the semicolon of the input. Fields holding a semicolon or a quotation
  // mark are quoted, with inner quotation marks doubled. The short row is not padded, so its
  // reason stands in the third column.
  EXPECT_EQ(testing::readFileBytes(refused),
            "Name;City;State;Reason refused\r\n"
            "Bob;Reno;NV;\"the name \"\"Bob\"\" is a single word; a personal name needs a first "
            "and a last name (NAMES RUN TOGETHER); a business name needs the kind business\"\r\n"
            "Cy Ng;\"Troy; NY\";ZZ;\"the state/province \"\"ZZ\"\" is not a state or province "
            "code\"\r\n"
            "Di Ho;Reno;2 fields where the header names 3\r\n");
  EXPECT_EQ(filesIn(dir.path()), (std::set<std::string>{"in.csv", "LIST.PLD", "refused.csv"}));

  // Mended, the refused file adds the rest; its reason column is skipped.
  testing::writeFileBytes(refused,
                          "Name;City;State;Reason refused\r\n"
                          "Bob Ray;Reno;NV;the name\r\n"
                          "Cy Ng;\"Troy\";NY;the state\r\n"
                          "Di Ho;Reno;NV;\r\n");
  const std::string again = (dir / "again.csv").string();
  // The mended file is now the input and the same list is extended: 1 header + 2 old + 3 new
  // records make 6. The last row of the file lands in entry 5.
  EXPECT_EQ(importCommand({"--refused", again, refused, list}), 0);
  bytes = testing::readFileBytes(list);
  ASSERT_EQ(bytes.size(), 6u * 128);
  EXPECT_EQ(entryName(bytes, 5), "Ho!Di!!!");
  EXPECT_FALSE(std::filesystem::exists(again)) << "nothing was refused";
}

TEST(ImportRefused, VcardsComeBackAsTheyCameWithANote) {
  testing::TempDir dir;
  const std::string in = (dir / "in.vcf").string(), list = (dir / "NEW.PLD").string(),
                    refused = (dir / "refused.vcf").string();
  testing::writeFileBytes(in,
                          "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Ann;;;\r\nEND:VCARD\r\n"
                          "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ng;Cy;;;\r\n"
                          "ADR:;;1 High St;London;;N1 1AA;United Kingdom\r\nEND:VCARD\r\n");
  // The option may also follow the file names. The second card fails on its country and its postal
  // code, and both reasons go into one NOTE placed before END:VCARD; the semicolon joining them is
  // escaped as vCard text requires.
  EXPECT_EQ(importCommand({in, list, "--refused", refused}), kSomeSetAside);
  EXPECT_EQ(testing::readFileBytes(list).size(), 2u * 128);
  EXPECT_EQ(testing::readFileBytes(refused),
            "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ng;Cy;;;\r\n"
            "ADR:;;1 High St;London;;N1 1AA;United Kingdom\r\n"
            "NOTE:Refused by pelidor import: the country \"United Kingdom\" is neither the United "
            "States nor Canada: a list holds addresses of those two only\\; the postal code \"N1 "
            "1AA\" is neither a ZIP code of 5 or 9 digits nor a Canadian postal code such as K1A "
            "0B1\r\n"
            "END:VCARD\r\n");
}

TEST(ImportRefused, NothingImportedStillSetsTheRowsAsideAndOutputsThatAreNoFileAreRefused) {
  testing::TempDir dir;
  const std::string in = (dir / "in.csv").string(), list = (dir / "LIST.PLD").string(),
                    refused = (dir / "refused.csv").string();
  testing::writeFileBytes(in, "Name\r\nBob\r\n");
  // With no row left to import the status is 1, not kSomeSetAside, and no list is created, yet the
  // refused file is still written.
  EXPECT_EQ(importCommand({"--refused", refused, in, list}), 1);
  EXPECT_FALSE(std::filesystem::exists(list));
  EXPECT_NE(testing::readFileBytes(refused).find("Bob,"), std::string::npos);

  // Without the option, nothing is written as before; a dry run writes nothing either.
  std::filesystem::remove(refused);
  testing::writeFileBytes(in, "Name\r\nAnn Lee\r\nBob\r\n");
  EXPECT_EQ(importCommand({in, list}), 1);
  // The dry run returns the status the real run would have, although neither the list nor the
  // refused file appears.
  EXPECT_EQ(importCommand({"--dry-run", "--refused", refused, in, list}), kSomeSetAside);
  EXPECT_EQ(filesIn(dir.path()), (std::set<std::string>{"in.csv"}));

  // The refused rows never go over the file read, the list, or another list.
  testing::writeFileBytes(dir / "OTHER.PLD", testing::pldFile({}, {}));
  const std::string other = testing::readFileBytes(dir / "OTHER.PLD");
  std::filesystem::create_directory(dir / "folder");
  // The list does not exist yet at this point, so its path is refused as the import's own output.
  // Ann Lee's row would pass, but a bad target stops the run before anything is imported.
  for (const std::string& target :
       {in, list, (dir / "OTHER.PLD").string(), (dir / "folder").string()}) {
    EXPECT_EQ(importCommand({"--refused", target, in, list}), 1) << target;
  }
  EXPECT_EQ(testing::readFileBytes(in), "Name\r\nAnn Lee\r\nBob\r\n");
  EXPECT_EQ(testing::readFileBytes(dir / "OTHER.PLD"), other);
  EXPECT_FALSE(std::filesystem::exists(list));
}

}  // namespace
}  // namespace pelidor::tools
