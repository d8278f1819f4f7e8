// SPDX-License-Identifier: GPL-3.0-or-later
// The check of a data file.
#include "tools/check_list.h"

#include <algorithm>
#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "datafile/list_lock.h"
#include "datafile/list_replacement.h"
#include "platform/cp437.h"
#include "platform/file_ops.h"
#include "platform/replace_file.h"
#include "record/char_class.h"
#include "record/places.h"
#include "record/telephone.h"
#include "record/text.h"
#include "shell/texts.h"
#include "tools/field_refusals.h"
#include "tools/list_names.h"
#include "tools/list_path.h"
#include "tools/tool_args.h"

namespace pelidor::tools {
namespace {

using record::getField;
using record::Record;
namespace fields = record::fields;

using record::trimRight;

// Why a field holds a character that the entry form's keyboard does not take; empty when it
// holds none.
std::string untypable(std::string_view value) {
  // Stops at the first such character, so a field gives one problem however many it holds. The
  // cast gives bytes above 127 their value from 128 to 255 where char is signed.
  for (char c : value) {
    if (!record::inCharClass(std::string(1, c), record::CharClass::text)) {
      return untakenStoredCharacter(static_cast<unsigned char>(c));
    }
  }
  return {};
}

// Tests the form MM-DD-YYYY, with month 1 to 12 and day 1 to 31. The day is not matched to the
// month, and any four digits pass as the year.
bool isDate(std::string_view d) {
  auto digits = [&](std::size_t at, std::size_t n) {
    for (std::size_t i = at; i < at + n; ++i) {
      if (d[i] < '0' || d[i] > '9') return false;
    }
    return true;
  };
  // The length must be tested first: the lines after it and the digits helper index into the text
  // without checking its end.
  if (d.size() != 10 || d[2] != '-' || d[5] != '-') return false;
  if (!digits(0, 2) || !digits(3, 2) || !digits(6, 4)) return false;
  int month = (d[0] - '0') * 10 + (d[1] - '0');
  int day = (d[3] - '0') * 10 + (d[4] - '0');
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// The fields of an entry that the entry form could not have stored.
std::vector<std::string> entryProblems(const Record& record) {
  // A record of NULs, or one with NULs in its fields, is answered with that one problem, since
  // testing its fields would just repeat the same damage. Otherwise each field adds its own
  // problems, and an empty list means that none was found.
  std::vector<std::string> out;
  // This test must come before the next one, which would also match such a record and give the
  // message about a file cut short.
  if (record::isAllNul(record)) return {"its record holds only NUL bytes"};
  // NULs are what reading past the end of a file gives; no entry the program writes has any.
  if (std::find(record.begin(), record.begin() + record::fields::filler.offset, 0) !=
      record.begin() + record::fields::filler.offset) {
    // The search ends where the filler begins, so NULs in the filler itself do not count.
    return {"its record holds NUL bytes (the end of the file cut it short?)"};
  }
  char mode = static_cast<char>(record[0]);
  if (mode != 'B' && mode != 'P') {
    out.push_back("the name mode is " + inQuotes(std::string(1, mode)) +
                  ", neither B (business) nor P (personal)");
  }
  struct Text {
    std::string_view label;
    record::Field field;
  };
  // The telephone number is not in this table because checkStoredTelephone below judges its
  // characters. The name, state and postal code are tested here for their characters and again
  // below for their form.
  const Text texts[] = {{"name", record::fields::name},
                        {"organization", record::fields::organization},
                        {"street/box address", record::fields::street},
                        {"city", record::fields::city},
                        {"state/province", record::fields::state},
                        {"postal code", record::fields::postalCode},
                        {"ID code", record::fields::idCode}};
  for (const Text& t : texts) {
    std::string value = getField(record, t.field);
    if (std::string why = untypable(value); !why.empty()) {
      out.push_back("the " + std::string(t.label) + " " + why);
    }
  }
  std::string name = getField(record, record::fields::name);
  if (record::isBlank(name)) {
    out.push_back("the name is empty");
  } else if (mode == 'P' && std::count(name.begin(), name.end(), '!') < 4) {
    // Five parts need four marks, and an empty part keeps its mark: "DOE!JANE!!!" has four and
    // passes, "DOE!JANE" has one and is reported.
    out.push_back("the personal name " + inQuotes(trimRight(name)) +
                  " is not in the stored form LAST!FIRST!MIDDLE!SUFFIX!TITLE");
  }

  std::string state = getField(record, record::fields::state);
  // A blank state is no problem. For one that is filled, the checker's value is compared with the
  // stored text: an accepted code that comes back changed was not stored in the form the entry
  // form gives it.
  if (!record::isBlank(state)) {
    record::Verdict checked = record::checkStateCode(state);
    if (!checked.accepted()) {
      out.push_back("the state/province " + notStateCode(state));
    } else if (checked.value != state) {
      out.push_back("the state/province " + inQuotes(state) +
                    " is in small letters; the entry form stores capitals");
    }
  }

  std::string postal = getField(record, record::fields::postalCode);
  if (!record::isBlank(postal)) {
    // The form of the code alone.
    std::string code = trimRight(postal);
    record::Verdict checked = record::checkPostalCodeForm(code);
    // trimRight leaves spaces at the front, so a code that starts with a blank is refused here
    // whatever the form check says of it.
    if (!checked.accepted() || record::isBlank(postal.substr(0, 1))) {
      out.push_back("the postal code " + notPostalCode(postal));
    } else if (checked.value != code) {
      out.push_back("the postal code " + inQuotes(code) +
                    " is in small letters; the entry form stores capitals");
    }
  }

  std::string phone = getField(record, record::fields::telephone);
  // Two results are reported, each with its own wording; any other result adds no problem.
  record::Refusal phoneFault = record::checkStoredTelephone(phone);
  if (phoneFault == record::Refusal::notDigits) {
    out.push_back("the telephone number " + notTelephoneDigits(phone));
  } else if (phoneFault == record::Refusal::spacesInside) {
    out.push_back("the telephone number " + inQuotes(phone) +
                  " holds spaces between its digits; the entry form stores digits only");
  }
  return out;
}

// Why a header is not one of a data file's.
std::string notADataFileReason(const PathList& list) {
  // Called once isDataFileList has said no, to find the reason. The sizes are tested first,
  // because a list shorter than one record has no full header to read a tag from. What passes all
  // the tests is left with the date as the reason.
  if (list.size == 0) return "it is empty (0 bytes): a list that was selected but never written";
  if (list.size < record::kRecordSize) {
    return "it is shorter than one record (" + std::to_string(list.size) +
           " bytes), so it holds no header";
  }
  std::string tag = getField(list.header, record::header::programTag);
  // Three tags pass: one that begins with PELIDOR, whatever follows those seven letters, one of
  // twelve NULs, and one of four spaces and eight NULs.
  bool tagOk = tag.compare(0, 7, "PELIDOR") == 0 || tag == std::string(12, '\0') ||
               tag == std::string(4, ' ') + std::string(8, '\0');
  if (!tagOk) {
    return "its first record does not end in the program's name " + inQuotes(shell::programTitle);
  }
  return "its first record holds no date of last update";
}

}  // namespace

// Gathers the problems in report.problems and the readable account in report.text. The header is
// judged first, then the size and the count, then the entries; the totals and the list of problems
// are added last, when they are known. A file that is not a data file returns early with that one
// problem, as its other bytes would mean nothing.
CheckReport checkList(const PathList& list, std::string_view name) {
  CheckReport report;
  std::string& text = report.text;
  const std::string file = shownName(name);
  report.dataFile = isDataFileList(list);
  if (!report.dataFile) {
    report.problems.push_back(notADataFileReason(list));
    text = notADataFile(file, "") + ": " + report.problems.back() + ".\n";
    return report;
  }

  const Record& header = list.header;
  std::string state = getField(header, record::header::sortState);
  std::string sortText;
  // A NUL in the first byte marks an unsorted list; the rest of the field is then not looked at.
  if (state[0] == '\0') {
    sortText = "unsorted";
  } else {
    // Two spaces in a row begin the padding, as the names of the orders hold single spaces at
    // most. "POSTAL CODE" followed by padding is thus read whole, and without such a pair the
    // whole field is the name.
    std::string order = state.substr(0, state.find("  "));
    const std::string_view orders[] = {
        "NAME",           "NAME: BUS.,PERS.", "ORGANIZATION",     "CITY",
        "STATE/PROVINCE", "POSTAL CODE",      "TELEPHONE NUMBER", "ID CODE"};
    sortText = "sorted by " + platform::cp437ToUtf8(order);
    if (std::find(std::begin(orders), std::end(orders), order) == std::end(orders)) {
      report.problems.push_back("the header's sort order " + inQuotes(order) +
                                " is none of the program's sort orders");
    }
  }
  std::string date = getField(header, record::header::lastUpdate);
  if (!isDate(date)) {
    report.problems.push_back("the header's date of last update " + inQuotes(date) +
                              " is not a date MM-DD-YYYY");
  }
  text = file + " is a data file of this program, " + sortText + ", last updated " +
         platform::cp437ToUtf8(date) + ".\n";
  std::string description = getField(header, record::header::description);
  // A description of NULs throughout gets no line in the report.
  if (description != std::string(55, '\0')) {
    text += "Description: " + platform::cp437ToUtf8(trimRight(description)) + "\n";
  }

  const std::uint64_t recordSize = record::kRecordSize;
  // The division drops a part record at the end: a file of three and a half records has 3 whole
  // ones. The half is reported below.
  const long wholeRecords = static_cast<long>(list.size / recordSize);
  if (list.size % recordSize != 0) {
    report.problems.push_back("the file ends in part of a record (" +
                              plural(static_cast<long>(list.size % recordSize), "byte", "bytes") +
                              " after the last whole record)");
  }
  // The count is the number of the last record, with the header as record 1. A stored 1 is
  // therefore a list without entries, and anything lower cannot be right.
  if (list.storedLastRecord < 1) {
    // With entries present it is damage the record commands read past, as a count past the end.
    const long present = record::recordsPresent(list.size);
    report.problems.push_back(
        "the header's count of records is " + std::to_string(list.storedLastRecord) +
        ", less than 1" +
        (list.damagedCount ? " but the file holds " + plural(present - 1, "record", "records") +
                                 " after its header (check --repair sets the count to them)"
                           : std::string()));
  } else if (list.lastRecord > record::recordsPresent(list.size)) {
    // A last record cut short is present, and reported above.
    const long present = record::recordsPresent(list.size);
    // Both numbers leave out the header. A last record of 11 in a file with 8 records present
    // reads as 10 entries counted but 7 records held.
    report.problems.push_back(
        "the header counts " + plural(list.lastRecord - 1, "entry", "entries") +
        " but the file holds only " + plural(std::max(0L, present - 1), "record", "records") +
        " after its header (check --repair sets the count to them)");
  }
  // With 10 whole records and a last record of 8 there are 2 beyond it. When the count runs past
  // the end of the file the difference is negative, and max makes it 0.
  report.trailing = static_cast<int>(std::max(0L, wholeRecords - list.lastRecord));

  // Records the header counts beyond the end of the file read as NULs: entries for the
  // program, and covered by the problem above.
  for (int n = 2; n <= list.lastRecord; ++n) {
    // Record 1 is the header, so entries begin at record 2 and are reported under a number one
    // lower: record 2 is entry 1.
    Record record;
    if (std::string error = readRecord(list, n, record); !error.empty()) {
      // A read error ends the loop, and the totals printed below then cover the records read
      // before it.
      report.problems.push_back("the file could not be read: " + error);
      break;
    }
    // Deleted records are counted but their fields are not checked.
    if (record::isDeletedRecord(record)) {
      ++report.deleted;
      continue;
    }
    ++report.entries;
    if (n > list.presentRecords) continue;
    for (const std::string& p : entryProblems(record)) {
      report.problems.push_back("entry " + std::to_string(n - 1) + ": " + p);
    }
  }

  text += "It holds " + plural(report.entries, "entry", "entries") + " and " +
          plural(report.deleted, "deleted entry", "deleted entries") + "; " +
          plural(report.trailing, "record", "records") +
          " beyond the last record in use (ignored).\n";
  // The problems are stored without capital and period. Each is made into a sentence on a copy, so
  // report.problems keeps the plain wording.
  for (const std::string& p : report.problems) {
    std::string line = p;
    line[0] = record::upcase(line[0]);
    text += line + ".\n";
  }
  text +=
      report.problems.empty()
          ? "No problems found.\n"
          : plural(static_cast<long>(report.problems.size()), "problem", "problems") + " found.\n";
  return report;
}

namespace {

// Printed by checkCommand under the usage line. The exit statuses and the rules of --repair told
// here are carried out in checkCommand and repairList, so a change there needs one here.
constexpr std::string_view kCheckHelp =
    "Reads the list FILE.PLD and reports whether it is a data file of this program, how\n"
    "many entries, deleted entries and unused records beyond the last record it holds,\n"
    "and every field that the entry form could not have stored (a state/province that is\n"
    "not a code, a malformed postal code, a telephone number with other characters than\n"
    "digits ...). Nothing is written.\n"
    "\n"
    "  --repair  when the header counts more records than the file holds, or less than 1\n"
    "            while it holds entries, keep a copy of the file as FILE.BAK, then set the\n"
    "            count to the records present. Nothing else is repaired: every other\n"
    "            problem would need a guess.\n"
    "\n"
    "Exit status: 0 no problems, 1 problems found or the file could not be read,\n"
    "2 bad usage.\n";

namespace fs = std::filesystem;

// Writes a new version of `target` through the list's replacement door: the `size` bytes of
// `from`, with `header` in place of the first record when given. With CommitTo::newNameOnly it
// takes only a free name, and `nameTaken` tells when it was not; a new file is made with
// `newMode`. Returns an empty text or why
// it failed.
std::string copyReplacing(int from, std::uint64_t size, const fs::path& target, mode_t newMode,
                          const record::Record* header,
                          platform::CommitTo to = platform::CommitTo::anyName,
                          bool* nameTaken = nullptr) {
  // The steps are begin, copy in chunks, commit. The commit comes last, after all `size` bytes
  // have been written, and each failure before it returns without committing.
  datafile::ListReplacement next;
  if (int err = next.begin(target, newMode)) return std::strerror(err);
  std::vector<unsigned char> chunk(1 << 16);
  for (std::uint64_t at = 0; at < size;) {
    // Never asks for more than is left up to `size`, so bytes added to the file after it was
    // measured are not copied.
    auto want = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), size - at));
    // pread takes its own offset and leaves the descriptor's position alone, which lets repairList
    // copy from the same descriptor twice, each time from the start.
    ssize_t n = ::pread(from, chunk.data(), want, static_cast<off_t>(at));
    // An interrupted read has moved nothing, and `at` is unchanged, so the same read is tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::strerror(errno);
    // End of file before `size` bytes were read. Without this return `at` would stop growing and
    // the loop would not end.
    if (n == 0) return "the file was cut short while it was read";
    if (header && at < record::kRecordSize) {
      // A read may return less than a whole record, so the header is laid over piece by piece. If
      // the first read gives 10 bytes, they become header bytes 0 to 9, and the next round goes on
      // from byte 10.
      std::size_t upTo = std::min<std::size_t>(static_cast<std::size_t>(n),
                                               record::kRecordSize - static_cast<std::size_t>(at));
      std::memcpy(chunk.data(), header->data() + at, upTo);
    }
    if (int err =
            platform::writeFully(next.work().fd(), chunk.data(), static_cast<std::size_t>(n), at)) {
      return std::strerror(err);
    }
    at += static_cast<std::uint64_t>(n);
  }
  datafile::ListLock newLock;
  if (platform::ReplaceFailure failed = next.commit(newLock, to)) {
    // Set just when the commit fails, so the caller must start it as false. Both conditions are
    // needed: an "exists" error means a taken name when a free one was asked for.
    if (nameTaken) *nameTaken = failed.error == EEXIST && to == platform::CommitTo::newNameOnly;
    return std::strerror(failed.error);
  }
  return {};
}

// Whether the header's count is damage that --repair mends: past the records present, or
// below 1 while entries are present.
bool countNeedsRepair(const PathList& list) {
  return list.damagedCount;
}

// check --repair: a header that counts past the end of the file is set to the records present,
// after a copy of the old file is kept. Returns the exit status.
int repairList(const std::string& name) {
  constexpr std::string_view tool = "check";
  const std::string shown = shownName(name);
  // Status 0 lets checkCommand go on and check the list as it does without --repair.
  auto needsNoRepair = [&] {
    std::printf("%s: the header's count needs no repair.\n", shown.c_str());
    return 0;
  };
  {
    // A sound list needs no writing, so it needs no permission to write either (a read-only
    // disk, a write-protected list).
    PathList sound;
    datafile::ListLock readLock;
    // A failure in this first look is not reported: whatever the cause, the code goes on to open
    // the list for writing, and the messages come from there. The inner block ends the life of
    // `sound` and `readLock` before that second opening.
    if (openHeldList(name, sound, ListAccess::read, readLock).empty() && !readLock.inUse() &&
        isDataFileList(sound) && !countNeedsRepair(sound)) {
      return needsNoRepair();
    }
  }
  PathList list;
  datafile::ListLock lock;
  if (std::string error = openHeldList(name, list, ListAccess::write, lock); !error.empty()) {
    toolMessage(tool, list.notRegular
                          ? shown + " is not a file; nothing repaired"
                          : "cannot open " + shown + ": " + error + "; nothing repaired");
    return 1;
  }
  // A name replaced meanwhile is someone else's work under way: as good as in use.
  if (lock.inUse()) {
    toolMessage(tool, listInUse(shown, "nothing repaired"));
    return 1;
  }
  // Tested before the count, because in a file of another kind those bytes are no count and must
  // not be overwritten.
  if (!isDataFileList(list)) {
    toolMessage(tool, notADataFile(shown, "nothing repaired"));
    return 1;
  }
  const int stored = list.storedLastRecord;
  const int present = list.presentRecords;
  // Asked again under the write lock, as the list may have changed since the first look.
  if (!countNeedsRepair(list)) return needsNoRepair();
  fs::path backup = backupPath(name);
  std::error_code ec;
  auto backupTaken = [&] {
    toolMessage(
        tool, shownName(backup.string()) + " exists already; move it away first; nothing repaired");
    return 1;
  };
  // symlink_status does not follow a link, so a link that points to nothing also counts as a name
  // in use.
  if (fs::exists(fs::symlink_status(backup, ec))) return backupTaken();
  // A copy another program makes meanwhile is not written over.
  bool taken = false;
  // The copy is made before the list is touched, so a failure here leaves the list as it was. No
  // header is passed, which makes the copy the same byte for byte.
  if (std::string error = copyReplacing(list.file.fd(), list.size, backup, list.permissions,
                                        nullptr, platform::CommitTo::newNameOnly, &taken);
      !error.empty()) {
    if (taken) return backupTaken();
    toolMessage(tool,
                "cannot write " + shownName(backup.string()) + ": " + error + "; nothing repaired");
    return 1;
  }
  // A copy of the old header in which just the count is changed; the sort order, date and
  // description are carried over.
  record::Record header = list.header;
  record::putLastRecord(header, present);
  // The bytes still come from the list opened above while the new version is written under the
  // same name. The default CommitTo::anyName is needed because that name is taken.
  if (std::string error = copyReplacing(list.file.fd(), list.size, name, list.permissions, &header);
      !error.empty()) {
    toolMessage(tool, "cannot write " + shown + ": " + error + "; nothing repaired");
    return 1;
  }
  // A stored count below 1 is shown as it stands, since taking off the header would give a
  // negative number of entries: 0 reads as "a count of 0", 11 as "a count of 10 entries".
  const std::string counted = stored < 1 ? "a count of " + std::to_string(stored)
                                         : "a count of " + std::to_string(stored - 1) + " entries";
  std::printf(
      "%s: the header held %s; it now counts the %d entries the file holds. The old file is "
      "kept as %s.\n",
      shown.c_str(), counted.c_str(), present - 1, shownName(backup.string()).c_str());
  return 0;
}

}  // namespace

// Runs in the order parse, find, repair if asked, check. The first step that fails ends the
// command with its status.
int checkCommand(const std::vector<std::string>& args) {
  constexpr std::string_view tool = "check";
  ToolArgs a = parseToolArgs(args, {}, {}, {"--repair"});
  if (!a.error.empty()) return usageError(tool, a.error);
  if (a.help) {
    std::printf("Usage: %s\n%s", std::string(kCheckUsage).c_str(), std::string(kCheckHelp).c_str());
    return 0;
  }
  if (a.files.size() != 1) {
    return usageError(tool, a.files.empty() ? "no list file given" : "one list file only");
  }
  std::string file;
  // `file` receives the path that was found and is used for the work. Messages about opening show
  // the name as the user typed it.
  if (std::string error = findList(a.files[0], a.drives, file); !error.empty()) {
    toolMessage(tool, "cannot read " + shownName(a.files[0]) + ": " + error);
    return 1;
  }
  if (a.flags.count("--repair") != 0) {
    // A successful repair does not end the command: the list is then checked like any other. A
    // list whose count was mended but which holds a malformed postal code still ends with status
    // 1.
    if (int status = repairList(file); status != 0) return status;
  }
  // Opened anew after the repair, which may have put a new file under this name.
  PathList list;
  datafile::ListLock lock;  // no program changes the list while it is read
  if (std::string error = openHeldList(file, list, ListAccess::read, lock); !error.empty()) {
    toolMessage(tool, "cannot read " + shownName(a.files[0]) + ": " + error +
                          (list.missing ? " " + lookedIn(file) : std::string()));
    return 1;
  }
  if (lock.inUse()) {
    toolMessage(tool, listInUse(shownName(a.files[0]), "try again when it is done"));
    return 1;
  }
  CheckReport report = checkList(list, file);
  // Written with fputs because the text holds names and field values, in which a percent sign must
  // not be read as a format.
  std::fputs(report.text.c_str(), stdout);
  return report.problems.empty() ? 0 : 1;
}

}  // namespace pelidor::tools
