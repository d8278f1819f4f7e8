// Address books kept in step with a list: a folder of vCard files imported (the vdir export's
// own folder, and one written by hand), and import --update.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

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

struct ToolRun {
  int status;
  std::string out, err;
};

ToolRun run(const std::vector<std::string>& args) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  int status = runListTool(args);
  std::string err = ::testing::internal::GetCapturedStderr();
  return {status, ::testing::internal::GetCapturedStdout(), err};
}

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
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out, "Added 3 entries to " + copy + "; it holds 3 entries.\n");
  // The same entries, in the order of the cards' names (their UIDs).
  std::vector<std::string> want, got;
  const std::string bytes = testing::readFileBytes(copy);
  for (const std::string& e : kEntries) want.push_back(e.substr(0, 120));
  for (std::size_t at = 128; at < bytes.size(); at += 128) got.push_back(bytes.substr(at, 120));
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
  testing::writeFileBytes(book / "b.VCF",
                          "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bob Ray\r\nN:Ray;Bob;;;\r\n"
                          "ADR:;;1 Main St;Salem;XX;97301;\r\nEND:VCARD\r\n");
  const std::string list = (dir / "LIST.PLD").string();
  ToolRun refused = run({"import", book.string(), list});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find((book / "b.VCF").string() + ":1: "), std::string::npos) << refused.err;
  EXPECT_FALSE(fs::exists(list));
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

}  // namespace
}  // namespace pelidor::tools
