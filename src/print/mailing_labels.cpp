// SPDX-License-Identifier: GPL-3.0-or-later
// PRINT MAILING LABELS: the questions, then rows of one to five labels across, gathered a row
// at a time and printed line by line, and a last label-sized block with the counts.
#include "print/mailing_labels.h"

#include <array>

#include "datafile/list_file.h"
#include "platform/keys.h"
#include "present/record_range.h"
#include "print/print_setup.h"
#include "print/printer_output.h"
#include "record/names.h"
#include "record/text.h"
#include "shell/error_trap.h"
#include "shell/key_reader.h"
#include "shell/screen.h"

namespace pelidor::print {
namespace {

using namespace shell;
using record::getField;
namespace fields = record::fields;

// The size of a row's label array. The keys askLabelsAcross accepts stop at 5 as well; the two
// must change together.
constexpr int kMaxAcross = 5;
// ID code, name, organization, street and city line: exactly five when ID codes are printed, so
// another line needs a larger value here.
constexpr int kLabelLines = 5;

using Label = std::array<std::string, kLabelLines>;

// The last address line: city, state and postal code.
std::string cityLine(const record::Record& r) {
  // The padding is trimmed so that the comma follows the city directly, as in SACRAMENTO, CA
  // 95814-1234. Without a city the line begins with the state.
  std::string city = record::trimRight(getField(r, record::fields::city));
  std::string state = getField(r, record::fields::state);
  std::string line = city.empty() ? state + "  " : city + ", " + state + "  ";
  std::string code = getField(r, record::fields::postalCode);
  // The positions count on the full nine-character field. A six-character code is recognised as in
  // formatPostalCode, but its trailing padding is dropped here.
  if (code.substr(6, 3) == "   " && code[5] != ' ') {
    return line + code.substr(0, 3) + " " + code.substr(3, 3);
  }
  line += code.substr(0, 5);
  if (code.substr(5, 4) != "    ") line += "-" + code.substr(5, 4);
  return line;
}

// The label of the entry in the buffer.
Label makeLabel(const record::Record& r, bool idCodes) {
  Label label;
  int at = 0;
  // The ID code takes the first line, moved right by 24 spaces, and pushes the others down.
  // Without it the address starts on the first line and the fifth stays empty.
  if (idCodes) label[at++] = std::string(24, ' ') + getField(r, record::fields::idCode);
  std::string name = getField(r, record::fields::name);
  // The first byte tells the kinds apart: a business name is printed as stored, a personal one is
  // split and put into natural order.
  label[at++] = r[0] == 'B' ? name : record::naturalOrderName(record::splitPersonalName(name));
  label[at++] = getField(r, record::fields::organization);
  label[at++] = getField(r, record::fields::street);
  label[at] = cityLine(r);
  return label;
}

// The name part of the selected file: A:FRIENDS.PLD gives FRIENDS.
std::string fileNamePart(const std::string& selected) {
  // Skips the two characters of the drive. A name without a dot is kept whole, since find then
  // gives npos, and the result is cut to eight characters.
  std::string name = selected.size() > 2 ? selected.substr(2) : "";
  name = name.substr(0, name.find('.'));
  return name.substr(0, 8);
}

// "LABELS ACROSS PAGE? (1-5) ": 1 to 5, or 0 when cancelled (space or 0; Esc is ignored).
int askLabelsAcross(Program& p) {
  setColour(p, p.colours.text);
  locate(p, 8, 33);
  p.helpTopic = shell::HelpTopic::labelsAcross;
  printText(p, "LABELS ACROSS PAGE? (1-5) ", join);
  setColour(p, kYellow);
  printText(p, "1", newline);
  std::optional<char> answer = answerOneKey(p, 8, 59, '1', "12345", " 0");
  // The digit becomes its value, '4' giving 4. 0 is free to mean cancelled because no row has 0
  // labels.
  return answer ? *answer - '0' : 0;
}

// More labels across than the stock holds: the reason on row 22 and the labels-across question
// again, until it takes an answer that fits (or is cancelled: 0).
int askAcrossAgain(Program& p, const platform::PrinterLanguage& language,
                   const platform::LabelStock& stock) {
  std::string paper = language.type == PrinterType::laser ? " LASER LABELS" : " LABELS";
  std::string reason = std::string(stock.inches) + "-INCH" + paper + ": AT MOST " +
                       std::to_string(stock.maxAcross) + " ACROSS";
  int across = 0;
  do {
    beep(p);
    // Centres the reason: on an 80-column screen a 40-character text starts in column 21.
    locate(p, 22, (platform::kColumns - static_cast<int>(reason.size())) / 2 + 1);
    setColour(p, p.colours.alert);
    printText(p, reason, newline);
    // A cancelled question gives 0, which is never above the limit, so it ends the loop too.
    across = askLabelsAcross(p);
  } while (across > stock.maxAcross);
  clearRow(p, 22, newline);
  return across;
}

// "LENGTH OF LABELS? (...) " on row 12, offering the label stock of the printer type.
const platform::LabelStock* askLabelLength(Program& p, const platform::PrinterLanguage& language) {
  // The prompt and the accepted letters are built from the same table in one pass, so each length
  // offered is also one the question takes.
  std::string offered;
  std::string letters;
  for (const platform::LabelStock& stock : language.labels) {
    if (!offered.empty()) offered += ", ";
    offered += std::string(1, stock.letter) + "=" + std::string(stock.inches) + "\"";
    letters += stock.letter;
  }
  setColour(p, p.colours.text);
  locate(p, 12, 1);
  p.helpTopic = shell::HelpTopic::labelLength;
  printText(p, "LENGTH OF LABELS? (" + offered + ") ", join);
  setColour(p, kYellow);
  printText(p, "L", newline);
  // The prompt has 19 characters before the offered lengths and 2 after them, so this is the
  // column just behind it, where the default L stands.
  int column = 22 + static_cast<int>(offered.size());
  std::optional<char> answer = answerOneKey(p, 12, column, 'L', letters, "\x1b ");
  // A null pointer means cancelled; callers must test it before using the stock.
  return answer ? language.stock(*answer) : nullptr;
}

void closingBlock(Program& p, Printer& out, datafile::ListFile& file,
                  const platform::PrinterLanguage& language, bool complete) {
  // Reading the header replaces the last label's record in the shared buffer, so this may run only
  // after all labels are printed. The update date below comes from it.
  datafile::readRecord(p, file, 1);
  printerText(out, "FILE: " + fileNamePart(p.selectedFile), join);
  printerText(out, complete ? ", COMPLETE LISTING" : ", PARTIAL LISTING", newline);
  printerText(out, "LAST UPDATED " + getField(file.buffer, record::header::lastUpdate), join);
  printerTab(out, 1);
  printerText(out, "RECORDS: ", join);
  if (!file.sortState.empty() && file.sortState[0] == '\0') {
    printerText(out, "UNSORTED,", newline);
  } else {
    printerText(out, "SORTED BY " + file.sortState + ",", newline);
  }
  const PrintCounters& counters = p.printCounters;
  printerText(out,
              "TOTAL" + numberWithSign(file.lastRecord - 1) + ", DELETED FOUND" +
                  numberWithSign(counters.deletedFound) + ",",
              join);
  printerTab(out, 1);
  printerText(out, "VALID LABELS PRINTED", join);
  printerNumber(out, counters.validPrinted, join);
  printerText(out, language.endLabels, newline);
  for (int i = 0; i < language.linesAfterLabels; ++i) printerText(out, "", newline);
}

}  // namespace

// Each round asks the questions, prints the rows and ends with the summary. In this do-while a
// "continue" jumps to the condition, so a cancelled question still shows the summary and offers
// another round; "break" leaves without it.
void printMailingLabels(Program& p) {
  datafile::ListFile& file = datafile::openFile(p);
  do {
    drawFrame(p);
    locate(p, 1, 29);
    printText(p, " PRINT MAILING LABELS ", newline);
    setColour(p, p.colours.text, kBlack);
    // Tested before the first question, so the user does not answer them all for a printout that
    // cannot be written.
    if (!destinationWritable(p)) break;
    long entries = file.lastRecord - 1;

    present::RecordRange range = present::askRecordRange(p, present::RangeCommand::print);
    if (!range.accepted) continue;
    std::optional<char> idCodes = askIdCodes(p);
    if (!idCodes) continue;
    bool withIds = *idCodes == 'Y';
    int across = askLabelsAcross(p);
    if (across == 0) continue;
    std::optional<PrinterType> type = askPrinterType(p);
    if (!type) continue;
    const platform::PrinterLanguage& language = platform::printerLanguage(*type);
    const platform::LabelStock* stock = askLabelLength(p, language);
    if (!stock) continue;
    // The number across is asked before the stock is known, so it can only be checked here. The
    // new answer fits the stock or is 0.
    if (across > stock->maxAcross) {
      across = askAcrossAgain(p, language, *stock);
      if (across == 0) continue;
    }
    if (!checkPrinter(p)) continue;

    // A printer failure ends the run with its reason on screen; a failure of the list's own
    // disk ends the program through the error trap.
    Printer out(p);
    printerText(out, stock->setUp, join);
    setPrinterWidth(out, 240);
    int sheetRows = 0;
    bool aborted = false;
    // askRecordRange has set these to zero, so each round counts afresh.
    PrintCounters& counters = p.printCounters;
    // One pass prints one row. For records 1 to 7 with 3 across, the rows start at 1, 4 and 7, and
    // the last one holds a single label.
    for (long first = range.first; first <= range.last && !aborted && !out.stopped;
         first += across) {
      // Made anew for each row, so the unused places of a short last row print as empty text and
      // not as labels of the row before.
      std::array<Label, kMaxAcross> labels;  // empty texts
      int labelsInRow = 0;
      for (int k = 0; k < across; ++k) {
        long entry = first + k;
        // The keyboard is looked at before every label and not once per row, so Esc takes effect
        // at the next record.
        std::string key = keyIfWaiting(p);
        showAbortIfEsc(p, key);
        if (key == platform::keys::kEsc) {
          aborted = true;
          break;
        }
        if (entry > range.last) break;
        Label& label = labels[static_cast<std::size_t>(labelsInRow++)];
        // The user's entry number is one lower than the file's record number because of the header
        // record.
        datafile::readRecord(p, file, static_cast<int>(entry) + 1);
        showProgress(p, entry);
        if (record::isDeletedRecord(file.buffer)) {
          ++counters.deletedFound;
          // A deleted record keeps its place in the row, with this text on the first line and the
          // other lines empty.
          label[0] = "DELETED RECORD";
          continue;
        }
        label = makeLabel(file.buffer, withIds);
        ++counters.validPrinted;
      }
      // Esc part-way through a row: the labels already gathered (and counted) are printed.
      if (labelsInRow == 0) break;

      // The printer works line by line, so the first lines of all labels in the row go out before
      // any second line. No newline is printed in between: the move to the next line rests on the
      // tab back to the first label's column.
      for (int line = 0; line < kLabelLines; ++line) {
        for (int j = 1; j <= across; ++j) {
          printerTab(out, stock->column(j));
          printerText(out, labels[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(line)],
                      join);
        }
      }
      // A rowsPerSheet of 0 turns the sheet count off, and sheetRows then stays 0. With 10 rows to
      // a sheet, the sheet break replaces the usual line end after rows 10, 20 and so on.
      if (language.rowsPerSheet > 0 && ++sheetRows == language.rowsPerSheet) {
        sheetRows = 0;
        printerText(out, language.sheetBreak, newline);
      } else {
        printerText(out, "\r", newline);
      }
    }

    // Complete means every record from 1 to the last was asked for and Esc was not pressed. A last
    // record typed too high has already been lowered to the count, so it still qualifies.
    bool complete = range.first == 1 && range.last == entries && !aborted;
    if (!out.stopped) closingBlock(p, out, file, language, complete);
    installRule(p, Rule::errorTrap);
    finishPrinterRun(out);
    // Tested after the run is finished, so that a stop recorded while finishing is reported as
    // well.
    if (out.stopped) {
      showPrinterFailure(p, out.stopReason);
      break;
    }
    showDestination(p);
  } while (showPrintSummary(p, p.printCounters, file.lastRecord - 1));
  // The ways out by "break" pass through here too.
  installRule(p, Rule::errorTrap);
}

}  // namespace pelidor::print
