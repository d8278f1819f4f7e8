// SPDX-License-Identifier: GPL-3.0-or-later
// Import into a data file: the file read through the source of its kind, each row checked, and
// the entries written, appended to a list or as a new one.
#include "tools/import_list.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "datafile/header_stamp.h"
#include "datafile/list_lock.h"
#include "datafile/list_replacement.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/disk.h"
#include "platform/file_ops.h"
#include "platform/replace_file.h"
#include "record/layout.h"
#include "record/names.h"
#include "record/text.h"
#include "shell/text.h"
#include "shell/texts.h"
#include "tools/field_refusals.h"
#include "tools/import_source.h"
#include "tools/list_names.h"
#include "tools/list_path.h"
#include "tools/text_decoding.h"
#include "tools/tool_args.h"

namespace pelidor::tools {
namespace {

using record::Record;
namespace fields = record::fields;

using record::trim;

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "; ") + p;
  return out;
}

// A file brought to import, read block by block: its text decoded, held until it tells which
// kind of source it is, then given to that source, whose rows the row checker makes records.
// Only the records are kept, with the warnings and refusals, never the file or its rows. Which
// fault of the whole file is reported does not depend on where it was found: damaged UTF-16
// before the source's own faults.
class ImportReader final : public RowSink {
 public:
  explicit ImportReader(const ImportOptions& options)
      : options_(options), decoder_(options.encoding) {}

  void feed(std::string_view bytes) {
    std::string text;
    decoder_.feed(bytes, text);
    if (decoder_.error.empty()) take(text, false);
  }

  ImportRows finish() {
    if (stopped_.empty()) {
      std::string text;
      decoder_.finish(text);
      if (decoder_.error.empty()) take(text, true);
    }
    return result();
  }

  // Nothing later in the file can change the result.
  bool decided() const {
    if (!decoder_.error.empty()) return true;
    if (!stopped_.empty()) return true;
    if (decoder_.canFail()) return false;
    return source_ && source_->failed();
  }

  void row(const SourceRow& row) override {
    if (!counted(row.line)) return;
    RowVerdict verdict = checkImportRow(row.values, options_, row.checkAgreement);
    for (std::string& w : verdict.warnings) rows_.warnings.push_back({row.line, std::move(w)});
    if (!row.fault.empty()) {
      verdict.problems.insert(verdict.problems.begin(), row.fault);
      verdict.record.reset();
    }
    if (!verdict.record) {
      refuse(row.line, joined(verdict.problems), row.original, false);
      return;
    }
    rows_.records.push_back(*verdict.record);
    rows_.recordLines.push_back(row.line);
    rows_.recordUids.push_back(row.values.uid);
  }

  void refuse(int line, std::string reason, std::string original) override {
    refuse(line, std::move(reason), original, true);
  }

  void warn(int line, std::string reason) override {
    rows_.warnings.push_back({line, std::move(reason)});
  }

  void skip(int line) override {
    if (stopped_.empty() && ++skipped_ > record::kMostRecords) {
      stop("line " + std::to_string(line) + ": more than " + std::to_string(record::kMostRecords) +
           " empty rows, more than any table needs");
    }
  }

  void stop(std::string reason) override {
    if (stopped_.empty()) stopped_ = std::move(reason);
  }

 private:
  void refuse(int line, std::string reason, const std::string& original, bool count) {
    if (count && !counted(line)) return;
    if (options_.keepRefused) {
      setAside_ += source_->setAside(original, reason);
      if (setAside_.size() > kMostSetAsideBytes) {
        stop("line " + std::to_string(line) + ": the refused rows hold more than " +
             std::to_string(kMostSetAsideBytes) + " characters, more than are set aside");
      }
    }
    rows_.refused.push_back({line, std::move(reason)});
  }

  // One more row read; more than a list can hold end the reading.
  bool counted(int line) {
    if (!stopped_.empty()) return false;
    if (++rows_.rows < record::kMostRecords) return true;
    stop("line " + std::to_string(line) + ": more than " +
         std::to_string(record::kMostRecords - 1) + " rows, more than a list can hold");
    return false;
  }

  // Decoded text: held until it tells what the file is, then given to its source. A first row
  // longer than any entry could use is not waited for to its end.
  void take(std::string_view text, bool last) {
    if (!stopped_.empty()) return;
    if (!source_) {
      head_ += text;
      sourceOptions_ = options_;
      sourceOptions_.marked = decoder_.marked();
      source_ = chooseSource(head_, last || head_.size() > kMostRowBytes, sourceOptions_);
      if (!source_) return;
      std::string held = std::move(head_);
      head_ = std::string();
      text = held;
      source_->take(text, last, *this);
      return;
    }
    source_->take(text, last, *this);
  }

  ImportRows result() {
    ImportRows failed;
    if (!decoder_.error.empty()) {
      failed.error = decoder_.error;
      return failed;
    }
    failed.source = rows_.source = source_->name();
    failed.error = stopped_.empty() ? source_->error() : stopped_;
    if (!failed.error.empty()) return failed;
    if (!rows_.refused.empty() && options_.keepRefused) {
      rows_.setAside = source_->setAsideHead() + setAside_;
    }
    return std::move(rows_);
  }

  const ImportOptions& options_;
  ImportOptions sourceOptions_;  // given to the source, which keeps them: with what it was told
  TextDecoder decoder_;
  std::string head_;  // the text while its kind is not known
  std::unique_ptr<ImportSource> source_;
  std::string stopped_;   // why the reading ended before the end of the file
  int skipped_ = 0;       // rows that hold nothing
  std::string setAside_;  // the refused rows as they came, with their reasons
  ImportRows rows_;
};

}  // namespace

ImportRows readImportRows(const ReadBlock& read, const ImportOptions& options,
                          std::size_t blockSize) {
  ImportReader reader(options);
  std::vector<char> block(std::max<std::size_t>(blockSize, 1));
  while (!reader.decided()) {
    std::size_t got = read(block.data(), block.size());
    if (got == 0) break;
    reader.feed({block.data(), got});
  }
  return reader.finish();
}

ImportRows readImportRows(std::string_view bytes, const ImportOptions& options,
                          std::size_t blockSize) {
  return readImportRows(
      [&bytes](char* to, std::size_t most) {
        std::size_t n = std::min(most, bytes.size());
        std::copy_n(bytes.data(), n, to);
        bytes.remove_prefix(n);
        return n;
      },
      options, blockSize);
}

record::Record importedHeader(const record::Record& old, bool newFile, std::size_t added,
                              const std::string& today) {
  Record header = old;
  // The header read alone: a list that takes entries has a sound count (see importCommand).
  int stored = record::getLastRecord(header);
  int last = record::readStoredCount(stored, stored).lastRecord;
  // The header as ADD RECORDS writes it when it ends. A new file (or one that never got its
  // header) starts from NULs: no description, and unsorted.
  using Date = datafile::HeaderChange::Date;
  record::putLeft(header, record::header::reserved, "");
  datafile::stampHeader(
      header,
      {.lastRecord = last + static_cast<int>(added),
       .sortState = added > 0 || newFile ? std::optional(record::unsortedState()) : std::nullopt,
       .date = added > 0 ? Date::today : Date::ifNone},
      today);
  return header;
}

namespace {

constexpr std::string_view kImportHelp =
    "Appends the entries of FILE to the list FILE.PLD, creating the list when it does not\n"
    "exist. FILE holds vCards (2.1, 3.0 or 4.0) or a table with a header row naming its\n"
    "columns, separated by commas, semicolons or tabs: pelidor export's CSV, or an export\n"
    "of Google Contacts, Outlook or Thunderbird. UTF-8 (with or without a byte-order\n"
    "mark), UTF-16 with one, or text that is not UTF-8 read as Windows-1252 (as Outlook\n"
    "writes it), unless --encoding names the encoding. Every field is cleaned and\n"
    "checked as the entry form of ADD RECORDS does; without --refused nothing is\n"
    "written unless every row passes, and each refused row is reported with its line\n"
    "number and the reason. FILE may be - for the standard input, or a folder of vCard\n"
    "files (one .vcf a contact, as vdirsyncer and khard keep an address book), read in\n"
    "the order of their names.\n"
    "\n"
    "  --strict   refuse columns a list does not have, characters that code page 437\n"
    "             lacks and titles the entry form does not take, instead of skipping or\n"
    "             transliterating them with a warning\n"
    "  --dry-run  check every row and report what would be added, with every warning;\n"
    "             write nothing\n"
    "  --update   a row that is an entry of the list already updates it instead of being\n"
    "             added again: a vCard by the UID export gave the entry, any row by the\n"
    "             same name and address, or the same telephone and names that agree (as\n"
    "             pelidor duplicates finds them). Each field the row fills replaces the\n"
    "             stored one; empty ones keep it. A row matching several entries is set\n"
    "             aside (exit status 1); the others are added. With --dry-run each change\n"
    "             is shown as before -> after\n"
    "\n"
    "  --encoding NAME\n"
    "             read FILE (or each vCard of the folder) in the encoding NAME, any that\n"
    "             iconv knows (iconv -l lists them: ISO-8859-1, WINDOWS-1252, UTF-16LE,\n"
    "             MACINTOSH, CP850, ...), instead of telling it from the file\n"
    "\n"
    "  --refused FILE\n"
    "             import every row that passes and write each refused row to FILE in the\n"
    "             form it came in, with the reason (a table with its header and a last\n"
    "             column, or vCards with a NOTE), to be mended and imported again\n"
    "\n"
    "Exit status: 0 all imported (warnings or not; or would be), 1 nothing imported (rows\n"
    "refused, nothing to import, the list not written), 2 bad usage, 3 some rows set\n"
    "aside with --refused and the rest imported.\n";

// A file, or the standard input for "-", opened to be read in blocks.
std::string openInput(const std::string& path, std::ifstream& file, std::istream*& in) {
  in = &std::cin;
  if (path == "-") return {};
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return "it is a folder";
  file.open(path, std::ios::binary);
  if (!file) return std::strerror(errno);
  in = &file;
  return {};
}

// The bytes of the records, one after the other.
std::string_view bytesOf(const std::vector<Record>& records) {
  return {reinterpret_cast<const char*>(records.data()), records.size() * sizeof(Record)};
}

// Appends `records` to the open list after its last record in use, flushes them to the disk,
// then writes and flushes `header`. Until the header is written the list reads as before,
// since every reader ignores the records past the last one in use; on a failure at any step
// the bytes written over and the old length are put back. Returns an empty text or why the
// list was not changed.
std::string appendInPlace(const PathList& list, const std::vector<Record>& records,
                          const Record& header) {
  namespace fileops = platform::fileops;
  const int fd = list.file.fd();
  const std::uint64_t offset = static_cast<std::uint64_t>(list.lastRecord) * record::kRecordSize;
  std::string_view bytes = bytesOf(records);
  const std::uint64_t end = offset + bytes.size();

  // Records past the last in use that the new ones go over, kept to be put back.
  std::string overwritten;
  if (offset < list.size) {
    std::size_t length = static_cast<std::size_t>(std::min(list.size, end) - offset);
    if (std::string error = readBytes(list, offset, length, overwritten); !error.empty()) {
      return error;
    }
  }
  int err = platform::writeFully(fd, bytes.data(), bytes.size(), offset);
  if (err == 0 && fileops::fsync(fd) != 0) err = errno;
  bool headerTried = false;
  if (err == 0) {
    headerTried = true;
    err = platform::writeFully(fd, header.data(), header.size(), 0);
    if (err == 0 && fileops::fsync(fd) != 0) err = errno;
  }
  if (err == 0) return {};

  // Back to the old list: its header, the records written over, its length.
  if (headerTried && list.size >= record::kRecordSize) {
    platform::writeFully(fd, list.header.data(), list.header.size(), 0);
  }
  if (!overwritten.empty())
    platform::writeFully(fd, overwritten.data(), overwritten.size(), offset);
  if (end > list.size) fileops::ftruncate(fd, static_cast<off_t>(list.size));
  fileops::fsync(fd);
  return std::strerror(err);
}

// Writes a new list holding `records` under `header` at `path`, in one step: until the work
// file is renamed into place there is no list of that name. The new file is locked by `lock`
// before it takes the name.
std::string createList(const std::string& path, const std::vector<Record>& records,
                       const Record& header, datafile::ListLock& lock) {
  datafile::ListReplacement next;
  if (int err = next.begin(path)) return std::strerror(err);
  std::string_view bytes = bytesOf(records);
  int err = platform::writeFully(next.work().fd(), header.data(), header.size(), 0);
  if (err == 0) {
    err = platform::writeFully(next.work().fd(), bytes.data(), bytes.size(), record::kRecordSize);
  }
  if (err != 0) return std::strerror(err);  // the work file goes with `next`
  // A list another program made meanwhile is not written over.
  if (platform::ReplaceFailure failed = next.commit(lock, platform::CommitTo::newNameOnly)) {
    return failed.error == EEXIST ? "another program created it meanwhile"
                                  : std::strerror(failed.error);
  }
  return {};
}

}  // namespace

namespace {

// The read step: the rows of the file brought to import, or false after saying why none can be
// taken from it.
bool readStep(std::string_view tool, const std::string& path, const std::string& shown,
              const ImportOptions& options, ImportRows& rows) {
  std::ifstream file;
  std::istream* in = nullptr;
  std::error_code ec;
  std::string readError;
  if (path != "-" && std::filesystem::is_directory(path, ec)) {
    rows = readFolderRows(path, options);
  } else if (readError = openInput(path, file, in); readError.empty()) {
    rows = readImportRows(
        [in](char* to, std::size_t most) {
          in->read(to, static_cast<std::streamsize>(most));
          return static_cast<std::size_t>(in->gcount());
        },
        options);
    if (in->bad()) readError = "it could not be read";
  }
  if (!readError.empty()) {
    toolMessage(tool, "cannot read " + shown + ": " + readError);
    return false;
  }
  if (!rows.error.empty()) {
    toolMessage(tool, shown + ": " + rows.error + "; nothing imported");
    return false;
  }
  return true;
}

// The check step: every row passed, and the list can take them. A new list, or an existing
// data file that takes the new entries at its end, locked against the program and the other
// tools while it changes; only its header is read. What is not a file is refused before
// anything else is done.
struct ImportTarget {
  PathList list;
  datafile::ListLock lock;
  bool exists = false;
  int before = 1;  // the list's lastRecord: 1 for a new list
};

bool checkStep(std::string_view tool, const std::string& shown, const ImportRows& rows,
               const std::string& listPath, bool dryRun, bool setAside, ImportTarget& target) {
  for (const RefusedRow& w : rows.warnings) {
    std::fprintf(stderr, "%s: warning: %s\n", lineWhere(rows, shown, w.line).c_str(),
                 w.reason.c_str());
  }
  for (const RefusedRow& r : rows.refused) {
    std::fprintf(stderr, "%s: %s\n", lineWhere(rows, shown, r.line).c_str(), r.reason.c_str());
  }
  if (!rows.refused.empty() && (!setAside || rows.records.empty())) {
    toolMessage(tool, std::to_string(rows.refused.size()) + " of " + std::to_string(rows.rows) +
                          " rows refused; nothing imported");
    return false;
  }
  const std::string listName = shownName(listPath);
  if (rows.records.empty()) {
    std::error_code ec;
    bool exists = std::filesystem::exists(listPath, ec);
    toolMessage(tool, shown + " holds no entries to import (" + rows.source +
                          " without data rows); " + listName +
                          (exists ? " is unchanged" : " is not created"));
    return false;
  }

  PathList& list = target.list;
  if (std::string error =
          openHeldList(listPath, list, dryRun ? ListAccess::read : ListAccess::write, target.lock);
      !error.empty() && !list.missing) {
    toolMessage(tool, "cannot use " + listName + " as a list: " + error + "; nothing imported");
    return false;
  }
  if (target.lock.inUse()) {
    toolMessage(tool, listInUse(listName, "nothing imported"));
    return false;
  }
  const bool exists = target.exists = !list.missing;
  if (exists && list.size > 0 && !isDataFileList(list)) {
    toolMessage(tool, notADataFile(listName, "nothing imported"));
    return false;
  }
  target.before = list.lastRecord;
  if (target.before + static_cast<long>(rows.records.size()) > kMostRecords) {
    toolMessage(tool, exists ? listName + " holds " + std::to_string(target.before - 1) +
                                   " entries and can take at most " +
                                   std::to_string(kMostRecords - 1) + "; nothing imported"
                             : "a list can take at most " + std::to_string(kMostRecords - 1) +
                                   " entries; nothing imported");
    return false;
  }
  if (exists && list.damagedCount && list.storedLastRecord < 1) {
    // Appending after record 1 would write over the entries the count leaves out.
    toolMessage(tool, listName + " is damaged: its header's count of records is " +
                          std::to_string(list.storedLastRecord) +
                          ", less than 1, but the file holds " +
                          plural(list.presentRecords - 1, "record", "records") +
                          " after it (see pelidor check); nothing imported");
    return false;
  }
  if (exists && list.lastRecord > list.presentRecords && list.size > 0) {
    // Appending after records that are not there would make entries of the NULs between.
    toolMessage(tool, listName + " is damaged: its header counts " +
                          plural(list.lastRecord - 1, "entry", "entries") +
                          " but the file holds only " +
                          plural(std::max(0, list.presentRecords - 1), "record", "records") +
                          " after it (see pelidor check); nothing imported");
    return false;
  }
  return true;
}

std::string entries(std::size_t n) {
  return plural(static_cast<long>(n), "entry", "entries");
}

// The dry run's step in place of writing: what would be added, row by row.
void reportDryRun(const std::string& shown, const ImportRows& rows, const std::string& listName,
                  const ImportTarget& target) {
  for (std::size_t i = 0; i < rows.records.size(); ++i) {
    const Record& r = rows.records[i];
    std::string name = record::getField(r, record::fields::name);
    if (r[0] != 'B') name = record::naturalOrderName(record::splitPersonalName(name));
    std::printf("%s: would add %s\n", lineWhere(rows, shown, rows.recordLines[i]).c_str(),
                platform::cp437ToUtf8(trim(name)).c_str());
  }
  std::printf("Would add %s (%s) to %s%s; it would hold %s. Nothing written (--dry-run).\n",
              entries(rows.records.size()).c_str(), rows.source.c_str(), listName.c_str(),
              target.exists ? "" : ", a new list",
              entries(static_cast<std::size_t>(target.before - 1) + rows.records.size()).c_str());
}

// The file of refused rows (--refused): never the file read, nor a list.
bool checkRefusedPath(std::string_view tool, const std::string& refusedPath,
                      const std::string& inputPath, const std::string& listPath) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string shown = shownName(refusedPath);
  auto same = [&](const std::string& other) {
    std::error_code e;
    return other != "-" && (refusedPath == other || fs::equivalent(refusedPath, other, e));
  };
  std::string why;
  if (fs::is_directory(refusedPath, ec)) {
    why = "it is a folder";
  } else if (same(inputPath)) {
    why = "it is the file imported";
  } else if (same(listPath)) {
    why = "it is the list imported into";
  } else if (fs::exists(fs::symlink_status(refusedPath, ec)) &&
             !fs::is_regular_file(refusedPath, ec)) {
    why = "it is not a file";
  } else if (fs::exists(refusedPath, ec)) {
    PathList list;
    if (readPathList(refusedPath, list).empty() && list.size > 0 && isDataFileList(list)) {
      why = "it is a data file of this program";
    }
  }
  if (why.empty()) return true;
  toolMessage(tool,
              "cannot write the refused rows to " + shown + ": " + why + "; nothing imported");
  return false;
}

// The refused rows written beside their file, to take its name once the list is written.
bool prepareSetAside(std::string_view tool, const std::string& refusedPath, const ImportRows& rows,
                     platform::Replacement& file) {
  int err = platform::beginReplacement(refusedPath, 0666, file);
  if (err == 0)
    err = platform::writeFully(file.work.fd(), rows.setAside.data(), rows.setAside.size(), 0);
  if (err == 0) return true;
  toolMessage(tool, "cannot write the refused rows to " + shownName(refusedPath) + ": " +
                        std::strerror(err) + "; nothing imported");
  return false;
}

bool commitSetAside(std::string_view tool, const std::string& refusedPath, const ImportRows& rows,
                    platform::Replacement& file) {
  if (platform::ReplaceFailure failed = platform::commitReplacement(file)) {
    toolMessage(tool, "cannot write the refused rows to " + shownName(refusedPath) + ": " +
                          std::strerror(failed.error));
    return false;
  }
  std::printf("Set aside %s with the reason of each in %s; mend it and import it again.\n",
              plural(static_cast<long>(rows.refused.size()), "refused row", "refused rows").c_str(),
              shownName(refusedPath).c_str());
  return true;
}

// The write step: the entries appended to the list, or a new list made of them.
bool writeStep(std::string_view tool, const ImportRows& rows, const std::string& listPath,
               ImportTarget& target) {
  const std::string listName = shownName(listPath);
  platform::SystemClock clock;
  Record header = importedHeader(target.list.header, target.list.size < record::kRecordSize,
                                 rows.records.size(), clock.dateText());
  std::string error = target.exists ? appendInPlace(target.list, rows.records, header)
                                    : createList(listPath, rows.records, header, target.lock);
  if (!error.empty()) {
    toolMessage(tool, "cannot write " + listName + ": " + error + "; nothing imported");
    return false;
  }
  std::printf("Added %s to %s; it holds %s.\n", entries(rows.records.size()).c_str(),
              listName.c_str(),
              entries(static_cast<std::size_t>(target.before - 1) + rows.records.size()).c_str());
  std::string name = std::filesystem::path(listPath).filename().string();
  if (!target.exists && !platform::isListableDataFileName(name)) {
    std::printf(
        "Note: SELECT FILES lists only names of up to 8 characters, beginning with a letter, "
        "that end in .PLD.\n");
  }
  return true;
}

}  // namespace

int importCommand(const std::vector<std::string>& args) {
  constexpr std::string_view tool = "import";
  ToolArgs a =
      parseToolArgs(args, {"--refused", "--encoding"}, {}, {"--strict", "--dry-run", "--update"});
  if (!a.error.empty()) return usageError(tool, a.error);
  if (a.help) {
    std::printf("Usage: %s\n%s", std::string(kImportUsage).c_str(),
                std::string(kImportHelp).c_str());
    return 0;
  }
  if (a.files.size() != 2) return usageError(tool, "give the file to import and the list file");
  ImportOptions options;
  options.strict = a.flags.count("--strict") != 0;
  const bool dryRun = a.flags.count("--dry-run") != 0;
  const auto refused = a.options.find("--refused");
  const std::string refusedPath = refused == a.options.end() ? std::string() : refused->second;
  options.keepRefused = !refusedPath.empty();
  if (const auto encoding = a.options.find("--encoding"); encoding != a.options.end()) {
    if (!knownEncoding(encoding->second)) {
      return usageError(tool, "unknown encoding " + shell::shownSafely(encoding->second));
    }
    options.encoding = encoding->second;
  }
  const std::string& inputPath = a.files[0];
  std::string listPath;
  if (std::string error = findList(a.files[1], a.drives, listPath); !error.empty()) {
    toolMessage(tool, "cannot use " + shownName(a.files[1]) + " as a list: " + error +
                          "; nothing imported");
    return 1;
  }
  const std::string shown = shownName(inputPath == "-" ? "standard input" : inputPath);
  if (options.keepRefused && !checkRefusedPath(tool, refusedPath, inputPath, listPath)) return 1;

  ImportRows rows;
  if (!readStep(tool, inputPath, shown, options, rows)) return 1;
  ImportTarget target;
  const bool setAside = options.keepRefused && !rows.refused.empty();
  if (!checkStep(tool, shown, rows, listPath, dryRun, options.keepRefused, target)) {
    // Every row refused: they are set aside all the same, to be mended.
    if (setAside && !dryRun && rows.records.empty()) {
      platform::Replacement file;
      if (prepareSetAside(tool, refusedPath, rows, file))
        commitSetAside(tool, refusedPath, rows, file);
    }
    return 1;
  }
  if (a.flags.count("--update") != 0 && target.exists && target.list.size > 0) {
    platform::Replacement file;
    if (setAside && !dryRun && !prepareSetAside(tool, refusedPath, rows, file)) return 1;
    int status = updateList(tool, shown, rows, listPath, dryRun, target.list, target.lock);
    if (status != 0 || !setAside) return status;
    if (!dryRun) commitSetAside(tool, refusedPath, rows, file);
    return kSomeSetAside;
  }
  if (dryRun) {
    reportDryRun(shown, rows, shownName(listPath), target);
    if (setAside) {
      std::printf(
          "Would set aside %s in %s.\n",
          plural(static_cast<long>(rows.refused.size()), "refused row", "refused rows").c_str(),
          shownName(refusedPath).c_str());
    }
    return setAside ? kSomeSetAside : 0;
  }
  platform::Replacement file;
  if (setAside && !prepareSetAside(tool, refusedPath, rows, file)) return 1;
  if (!writeStep(tool, rows, listPath, target)) return 1;  // the refused rows' file goes too
  if (!setAside) return 0;
  commitSetAside(tool, refusedPath, rows, file);
  return kSomeSetAside;
}

}  // namespace pelidor::tools
