// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the input, whatever its bytes and length, is a data file on drive A. It is
// chosen with SELECT FILES, listed by DISPLAY RECORDS, scanned by SEARCH RECORDS, printed on
// the in-memory printer as a record list and as mailing labels, and read by the check of
// `pelidor check`, all on the headless platform with scripted keys.
//
// The last three bytes of the input also choose the answers, so that mutating them reaches
// every search mode and print layout: the last byte the search mode and options, the one
// before it the length of the search key (taken from the first entry's searched field, so
// that a well-formed file finds something), the third from the end the print options.
//
// Beyond the sanitizers, two things are checked for every input: none of these screens
// changes the file (only a file holding nothing but an unwritten header may be removed, as
// after every record command), and the check counts every record up to the last one in use
// as an entry or a deleted entry.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "datafile/list_file.h"
#include "datafile/select_files.h"
#include "platform/keys.h"
#include "present/display.h"
#include "print/mailing_labels.h"
#include "print/record_lists.h"
#include "record/layout.h"
#include "search/search_menu.h"
#include "support/test_program.h"
#include "tools/check_list.h"
#include "tools/list_path.h"

namespace {

using pelidor::shell::Program;
using pelidor::testing::TestProgram;
namespace record = pelidor::record;
namespace datafile = pelidor::datafile;
namespace keys = pelidor::platform::keys;

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "fuzz_list_file: %s\n", what);
  std::abort();
}

unsigned char byteFromEnd(std::string_view bytes, std::size_t n) {
  return bytes.size() >= n ? static_cast<unsigned char>(bytes[bytes.size() - n]) : 0;
}

// The header's count of records as the program reads it (1 when below 1).
long lastRecordOf(std::string_view bytes) {
  if (bytes.size() < 2) return 1;
  auto stored = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[0]) |
                                          (static_cast<unsigned char>(bytes[1]) << 8));
  return stored < 1 ? 1 : stored;
}

struct SearchMode {
  record::Field field;
  bool caseQuestion;
};
// Modes 1 to 8: name, organization, street, city, state, postal code, telephone, ID code.
constexpr SearchMode kModes[8] = {
    {record::fields::name, true},       {record::fields::organization, true},
    {record::fields::street, true},     {record::fields::city, true},
    {record::fields::state, false},     {record::fields::postalCode, false},
    {record::fields::telephone, false}, {record::fields::idCode, true}};
constexpr int kLongestKey[8] = {25, 25, 20, 18, 2, 9, 10, 7};

// Runs one screen with its own keys: keys left over from the screen before are dropped and
// the default recovery rule is back in force, as at the main menu.
void stage(TestProgram& t, const std::function<void(TestProgram&)>& script,
           const std::function<void(Program&)>& body) {
  while (!t.terminal().scriptEmpty()) t.terminal().readKey(1);
  t.program().rule = pelidor::shell::Rule::errorTrap;
  script(t);
  int status = t.run(body);
  // For reading what an input does: PELIDOR_FUZZ_SCREENS=1 FUZZ_TARGET FILE.
  if (std::getenv("PELIDOR_FUZZ_SCREENS")) {
    std::fprintf(stderr, "-- ended with %d, %zu print runs\n%s", status, t.printer().runs.size(),
                 t.screenDump().c_str());
  }
}

// A key for a waiting read: the pause keeps the loops that look for Esc between records
// from taking it.
void later(TestProgram& t, const std::string& key) {
  t.pause(1).key(key);
}

void runScreens(TestProgram& t, std::string_view bytes) {
  const unsigned char searchByte = byteFromEnd(bytes, 1);
  const unsigned char keyByte = byteFromEnd(bytes, 2);
  const unsigned char printByte = byteFromEnd(bytes, 3);

  // SELECT FILES: the name, drive A, Esc at the description (question or entry), the footer.
  stage(
      t, [](TestProgram& s) { s.type("FUZZ\r\r").key(keys::kEsc).type("\r"); },
      [](Program& p) { datafile::selectFiles(p); });
  if (t.program().selectedFile.empty()) return;  // not a data file: refused

  auto withFile = [](pelidor::shell::Command command) {
    return [command](Program& p) { datafile::withSelectedFile(p, command); };
  };

  // DISPLAY RECORDS: up to 99 records; any key at the pauses, or Esc at the first.
  const bool escAtPause = (searchByte >> 6) & 1;
  stage(
      t,
      [&](TestProgram& s) {
        s.type("1\r99\r");
        for (int i = 0; i < 10; ++i) later(s, escAtPause ? keys::kEsc : " ");
        later(s, "\r");
      },
      withFile(pelidor::present::displayRecords));

  // SEARCH RECORDS: the mode, the key, the options, then C at every pause and prompt.
  const int mode = searchByte % 8 + 1;
  const SearchMode& m = kModes[mode - 1];
  std::string key;
  if (bytes.size() >= 2 * record::kRecordSize) {
    std::string field(bytes.substr(record::kRecordSize + static_cast<std::size_t>(m.field.offset),
                                   static_cast<std::size_t>(m.field.width)));
    if (mode == 1) field = field.substr(0, field.find('!'));  // the last name
    if (mode == 7) {  // the digits of a number stored right-justified
      std::size_t digits = field.find_first_not_of(' ');
      field = digits == std::string::npos ? std::string() : field.substr(digits);
    }
    key = field.substr(0, keyByte % (kLongestKey[mode - 1] + 1));
  }
  // A header that counts thousands of records past the end of the file gives as many NUL
  // records, all alike; scanning them all would slow every such input tenfold, so the scan
  // of such a file is stopped with Esc.
  const long recordsPresent = static_cast<long>(bytes.size() / record::kRecordSize);
  const bool countsFarPastTheEnd = lastRecordOf(bytes) > recordsPresent + 200;
  stage(
      t,
      [&](TestProgram& s) {
        s.type(std::string(1, static_cast<char>('0' + mode)) + "\r");
        s.type(key + "\r");
        if (m.caseQuestion) s.type((searchByte >> 3) & 1 ? "Y" : "N");
        s.type((searchByte >> 4) & 1 ? "N" : "Y");
        s.type((searchByte >> 5) & 1 ? "N" : "Y");
        if (countsFarPastTheEnd) {
          s.key(keys::kEsc);  // taken by the scan at its first entry
        } else {
          for (int i = 0; i < 12; ++i) later(s, "C");
        }
        later(s, "\r");
      },
      withFile(pelidor::search::searchRecords));

  // PRINT RECORD LISTS and PRINT MAILING LABELS: up to 99 records on the in-memory printer.
  const std::string ids = printByte & 1 ? "Y" : "N";
  const bool laser = (printByte >> 1) & 1;
  stage(
      t,
      [&](TestProgram& s) {
        s.type("1\r99\r" + ids + (laser ? "L" : "D") + "\r");
        later(s, "\r");
      },
      withFile(pelidor::print::printRecordLists));
  const std::string across(1, static_cast<char>('1' + (printByte >> 2) % 5));
  const std::string length(1, laser ? "SL"[(printByte >> 5) & 1] : "SMLVX"[(printByte >> 5) % 5]);
  stage(
      t,
      [&](TestProgram& s) {
        s.type("1\r99\r" + ids + across + (laser ? "L" : "D") + length + "\r");
        later(s, "\r");
      },
      withFile(pelidor::print::printMailingLabels));
}

void checkFile(const std::filesystem::path& path) {
  pelidor::tools::PathList list;
  if (!pelidor::tools::readPathList(path, list).empty()) return;
  pelidor::tools::CheckReport report = pelidor::tools::checkList(list, "FUZZ.PLD");
  if (report.text.empty()) fault("the check wrote no report");
  if (report.dataFile && report.entries + report.deleted != list.lastRecord - 1) {
    fault("the check did not count every record up to the last one in use");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TestProgram t;
  const std::filesystem::path path = t.driveA() / "FUZZ.PLD";
  pelidor::testing::writeFileBytes(path, bytes);

  checkFile(path);
  runScreens(t, bytes);

  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    if (pelidor::testing::readFileBytes(path) != bytes) fault("a screen changed the file");
  } else {
    const bool unwrittenHeader = size <= static_cast<std::size_t>(record::kRecordSize) &&
                                 bytes.find_first_not_of('\0') == std::string_view::npos;
    if (!unwrittenHeader) fault("a screen removed a file that holds records");
  }
  return 0;
}
