// SPDX-License-Identifier: GPL-3.0-or-later
// Address books kept in step with a list: a folder of vCard files imported (the vdir export's
// own folder, and one written by hand), and import --update.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/fault_plan.h"
#include "support/test_program.h"
#include "tools/export_list.h"
#include "tools/import_list.h"
#include "tools/list_tool_fixture.h"
#include "tools/list_tools.h"

namespace pelidor::tools {
namespace {

namespace fs = std::filesystem;
using testing::entry;
using testing::pldFile;

// The member order matters, because run fills the struct positionally as status, out, err.
struct ToolRun {
  int status;
  std::string out, err;
};

// Runs one command line inside the test process and collects its exit status and both streams.
// GoogleTest allows one capture per stream at a time, so both captures must be closed here before
// the next call can start its own.
ToolRun run(const std::vector<std::string>& args) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  int status = runListTool(args);
  std::string err = ::testing::internal::GetCapturedStderr();
  return {status, ::testing::internal::GetCapturedStdout(), err};
}

// Shared fixture, read-only. Name parts are split by exclamation marks, so the first entry reads
// as DR. JOHN A. SMITH JR. in messages. The second has a non-ASCII byte and a telephone with three
// blanks where the area code would be; the third has no telephone at all. The space after \x82
// also ends the hex escape.
const std::vector<std::string> kEntries = {
    entry('P', "SMITH!JOHN!A.!JR.!DR.", "ACME", "1 MAIN ST", "SALEM", "OR", "97301", "5035551234",
          "A1"),
    entry('B', "CAF\x82 ROYAL", "", "1 RUE", "OTTAWA", "ON", "K1A0B1", "   5551234", ""),
    entry('P', "DOE!JANE!!!", "", "3 ELM ST", "BEND", "OR", "97701")};

TEST(ImportFolder, TheVdirExportComesBackEntryForEntry) {
  testing::TempDir dir;
  const std::string list = (dir / "LIST.PLD").string(), copy = (dir / "COPY.PLD").string();
  const std::string book = (dir / "book").string();
  testing::writeFileBytes(list, pldFile({}, kEntries));
  ASSERT_EQ(run({"export", list, "--format", "vdir", "--output", book}).status, 0);
  // Files that are no cards are left aside: the export's own list, a hidden work file.
  testing::writeFileBytes(fs::path(book) / ".hidden.vcf", "not a card");
  testing::writeFileBytes(fs::path(book) / "notes.txt", "not a card");
  ToolRun imported = run({"import", book, copy});
  // Later checks read the copy, so a failed import ends the test here and prints the tool's own
  // message.
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out, "Added 3 entries to " + copy + "; it holds 3 entries.\n");
  // The same entries, in the order of the cards' names (their UIDs).
  std::vector<std::string> want, got;
  const std::string bytes = testing::readFileBytes(copy);
  for (const std::string& e : kEntries) want.push_back(e.substr(0, 120));
  // The file is a 128-byte header followed by 128-byte records, hence the start at 128. Only the
  // first 120 bytes of each record are compared; the last 8 are left out on both sides.
  for (std::size_t at = 128; at < bytes.size(); at += 128) got.push_back(bytes.substr(at, 120));
  // Import order follows the card file names rather than the source list, so both sides are sorted
  // and only the set of entries counts, duplicates included.
  std::sort(want.begin(), want.end());
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, want);
}

TEST(ImportFolder, AMessageNamesTheCardsOwnFileAndLine) {
  testing::TempDir dir;
  const fs::path book = dir / "book";
  fs::create_directory(book);
  testing::writeFileBytes(book / "a.vcf",
                          "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\nN:Lee;Ann;;;\r\n"
                          "END:VCARD\r\n");
  // The upper-case extension must be recognised as a card file too. This card adds an ADR line
  // with the state XX to the shape of the valid card in a.vcf.
  testing::writeFileBytes(book / "b.VCF",
                          "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bob Ray\r\nN:Ray;Bob;;;\r\n"
                          "ADR:;;1 Main St;Salem;XX;97301;\r\nEND:VCARD\r\n");
  const std::string list = (dir / "LIST.PLD").string();
  ToolRun refused = run({"import", book.string(), list});
  EXPECT_EQ(refused.status, 1);
  // Line numbers restart in each file: a.vcf has 5 lines, so counting on across the folder would
  // give 6 here instead of 1. The number is that of the card's BEGIN line, not of its ADR line.
  EXPECT_NE(refused.err.find((book / "b.VCF").string() + ":1: "), std::string::npos) << refused.err;
  // The good card in a.vcf is not imported on its own: one refused card keeps the list from being
  // created.
  EXPECT_FALSE(fs::exists(list));
  // A visible file with a card extension but no cards in it fails the whole import, unlike the
  // hidden file in the test above.
  testing::writeFileBytes(book / "b.VCF", "Kind,Name\r\nbusiness,ACME\r\n");
  ToolRun notCards = run({"import", book.string(), list});
  EXPECT_EQ(notCards.status, 1);
  EXPECT_NE(notCards.err.find("b.VCF holds no vCards; nothing imported"), std::string::npos)
      << notCards.err;
  fs::remove(book / "b.VCF");
  ToolRun dryRun = run({"import", "--dry-run", book.string(), list});
  EXPECT_EQ(dryRun.status, 0) << dryRun.err;
  EXPECT_NE(dryRun.out.find((book / "a.vcf").string() + ":1: would add Ann Lee"), std::string::npos)
      << dryRun.out;
}

// Replaces the first `from` in `text` by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  // EXPECT rather than ASSERT, since ASSERT needs a function returning void. The next line then
  // returns the text unchanged, because replace at npos would throw.
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(ImportUpdate, TheListsOwnExportChangesNothingAnEditedOneExactlyItsEdits) {
  testing::TempDir dir;
  const std::string list = (dir / "LIST.PLD").string(), cards = (dir / "book.vcf").string();
  const std::string original = pldFile({}, kEntries);
  testing::writeFileBytes(list, original);
  ASSERT_EQ(run({"export", list, "--format", "vcard", "--output", cards}).status, 0);
  ToolRun same = run({"import", "--update", cards, list});
  EXPECT_EQ(same.status, 0) << same.err;
  EXPECT_EQ(same.out, list + ": 0 entries added, 0 updated, 3 unchanged; it holds 3 entries.\n");
  // Compares the whole file, header included, so an update without changes must not alter a single
  // byte.
  EXPECT_EQ(testing::readFileBytes(list), original);

  // Jane Doe moves (her UID stays with her), John Smith's telephone changes, a new card.
  std::string edited = testing::readFileBytes(cards);
  // Only the address changes; the UID line is untouched and still ties the card to entry 3.
  edited = replaced(edited, "ADR:;;3 ELM ST;BEND;OR;97701;US", "ADR:;;9 PINE RD;BEND;OR;97702;US");
  edited = replaced(edited, "TEL;TYPE=VOICE:(503) 555-1234", "TEL;TYPE=VOICE:(503) 555-9999");
  // This card carries no UID and resembles no stored entry, so it has to be added.
  edited += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\nN:Lee;Ann;;;\r\nEND:VCARD\r\n";
  testing::writeFileBytes(cards, edited);
  ToolRun dry = run({"import", "--update", "--dry-run", cards, list});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_NE(dry.out.find(": entry 1, DR. JOHN A. SMITH JR.: telephone \"5035551234\" -> "
                         "\"5035559999\"\n"),
            std::string::npos)
      << dry.out;
  EXPECT_NE(dry.out.find(": entry 3, JANE DOE: street \"3 ELM ST\" -> \"9 PINE RD\"; postal code "
                         "\"97701\" -> \"97702\"\n"),
            std::string::npos)
      << dry.out;
  EXPECT_NE(dry.out.find(": would add Ann Lee\n"), std::string::npos) << dry.out;
  EXPECT_EQ(testing::readFileBytes(list), original);
  ToolRun update = run({"import", "--update", cards, list});
  EXPECT_EQ(update.status, 0) << update.err;
  EXPECT_EQ(update.out, list + ": 1 entry added, 2 updated, 1 unchanged; it holds 4 entries.\n");
  const std::string after = testing::readFileBytes(list);
  // Header plus four records, 5 * 128 = 640 bytes. Must hold before the slices below, as substr
  // throws when it starts past the end.
  ASSERT_EQ(after.size(), 5u * 128);
  std::string john = kEntries[0], jane = kEntries[2];
  // Offsets within a record: street at 54 (20 bytes), postal code at 94 (9 bytes), telephone at
  // 103 (10 bytes). Replacements are padded with blanks to the full width, or later fields would
  // shift.
  john.replace(103, 10, "5035559999");
  jane.replace(54, 20, "9 PINE RD           ");
  jane.replace(94, 9, "97702    ");
  // Unlike the folder test, all 128 bytes are compared, so an update must also keep the parts of
  // the record that no card line changed.
  EXPECT_EQ(after.substr(128, 128), john);
  EXPECT_EQ(after.substr(256, 128), kEntries[1]);
  EXPECT_EQ(after.substr(384, 128), jane);
  EXPECT_EQ(after.substr(512, 29), "PLee!Ann!!!" + std::string(18, ' '));
  EXPECT_EQ(after[3], '\0');  // unsorted
  // The same file again leaves the list as it is.
  ToolRun again = run({"import", "--update", cards, list});
  EXPECT_EQ(again.out, list + ": 0 entries added, 0 updated, 4 unchanged; it holds 4 entries.\n");
  EXPECT_EQ(testing::readFileBytes(list), after);
}

TEST(ImportUpdate, RowsWithoutUidMatchThroughTheDuplicatesMatcher) {
  testing::TempDir dir;
  const std::string list = (dir / "LIST.PLD").string(), csv = (dir / "in.csv").string();
  // Entries 2 and 3 are both plausible matches for Ann Roe at 5 Elm St, which makes her row
  // ambiguous. Bob Smith must reach entry 1 despite ROBERT, N and ST, while Robert Smith at 99 Far
  // Rd shares only the name and becomes a new entry.
  const std::string original =
      pldFile({}, {entry('P', "SMITH!ROBERT!!!", "", "12 N OAK ST", "SALEM", "OR", "97301"),
                   entry('P', "ROE!ANN!!!", "", "5 ELM ST", "BEND", "OR", "97701"),
                   entry('P', "ROE!A.!!!", "", "5 ELM STREET", "BEND", "OR", "97701")});
  testing::writeFileBytes(list, original);
  testing::writeFileBytes(csv,
                          "Kind,Name,Street,City,State,Postal code,Telephone\r\n"
                          "personal,Bob Smith,12 North Oak Street,Salem,OR,97301,503-555-1234\r\n"
                          "personal,Ann Roe,5 Elm St,Bend,OR,97701,541-555-0000\r\n"
                          "personal,Robert Smith,99 Far Rd,Salem,OR,97302,\r\n");
  ToolRun update = run({"import", "--update", csv, list});
  // A row set aside makes the status 1, yet the other rows are still written, as the counts below
  // show.
  EXPECT_EQ(update.status, 1);
  EXPECT_NE(update.err.find(":3: Ann Roe matches entries 2, 3 of " + list + "; set aside"),
            std::string::npos)
      << update.err;
  EXPECT_EQ(update.out,
            list + ": 1 entry added, 1 updated, 0 unchanged, 1 set aside; it holds 4 entries.\n");
  const std::string after = testing::readFileBytes(list);
  // Field by field: the typed name and street replace the stored ones, the telephone is new.
  std::string smith =
      entry('P', "Smith!Bob!!!", "", "12 North Oak Street", "Salem", "OR", "97301", "5035551234");
  EXPECT_EQ(after.substr(128, 120), smith.substr(0, 120));
  // Both candidates, bytes 256 to 511, stay exactly as they were.
  EXPECT_EQ(after.substr(256, 256), original.substr(256, 256));
  EXPECT_EQ(after.substr(512, 20), "PSmith!Robert!!!    ");
}

// import --update killed before each of its file-changing calls in turn: the list is the old
// one or the whole new one.
TEST(ImportUpdate, AKillAtAnyWriteLeavesTheListBeforeOrAfter) {
  testing::TempDir dir;
  const std::string list = (dir / "LIST.PLD").string(), csv = (dir / "in.csv").string();
  const std::string original = pldFile({}, kEntries);
  // One row changes Jane Doe's entry and the other adds an entry, so a half-applied update would
  // match neither expected state.
  testing::writeFileBytes(csv,
                          "Kind,Name,Street,City,State,Postal code,Telephone\r\n"
                          "personal,Jane Doe,3 Elm Street,Bend,OR,97701,541-555-0000\r\n"
                          "personal,Ann Lee,1 Oak St,Bend,OR,97701,\r\n");
  testing::writeFileBytes(list, original);
  platform::fileops::setFaultPlan("");
  ASSERT_EQ(run({"import", "--update", csv, list}).status, 0);
  // Read straight after the uninterrupted run, whose call count bounds the loop below and whose
  // result is the reference for a finished update.
  const std::uint64_t calls = platform::fileops::callCount();
  const std::string updated = testing::readFileBytes(list);
  // If both states were equal, the either-or check in the loop would prove nothing.
  ASSERT_NE(updated, original);
  ASSERT_GE(calls, 2u);
  // The extra round, calls + 1, lies beyond the last call, so that run must finish: with 4 calls,
  // k runs from 1 to 5 and round 5 has to give the updated list.
  for (std::uint64_t k = 1; k <= calls + 1; ++k) {
    // Clears whatever the previous round left behind, so each round starts from the CSV file and a
    // fresh list alone.
    for (const auto& f : fs::directory_iterator(dir.path())) {
      if (f.path().filename() != "in.csv") fs::remove(f.path());
    }
    testing::writeFileBytes(list, original);
    ASSERT_NE(platform::fileops::runKilledAt(k,
                                             [&] {
                                               // Calls the command directly, so the arguments lack
                                               // the leading word import that runListTool takes.
                                               return importCommand({"--update", csv, list});
                                             }),
              -1);
    const std::string now = testing::readFileBytes(list);
    EXPECT_TRUE(now == original || now == updated) << "kill:" << k;
    if (k > calls) {
      EXPECT_EQ(now, updated);
    }
  }
}

}  // namespace
}  // namespace pelidor::tools
