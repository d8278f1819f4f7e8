// SPDX-License-Identifier: GPL-3.0-or-later
// Print runs for the PDF printer's tests and benchmark: record lists and mailing labels built
// byte by byte the way the print commands send them (column counter, printerTab, a line feed
// after every carriage return), independently of the print commands themselves.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pelidor::pdfstreams {

// Bytes as the printer port sends them: a carriage return always goes out as 13, 10, and the
// column counter counts every byte of 32 or more, those of escape sequences included.
class Stream {
 public:
  // Callers pass a lone '\r'; a "\r\n" would come out with two line feeds. The cast keeps bytes of
  // 128 and up from turning negative and escaping the count. "\x1b(s10h" adds 5 to the counter,
  // since only the escape byte is below 32.
  Stream& send(std::string_view bytes) {
    for (char c : bytes) {
      out += c;
      if (c == '\r') {
        out += '\n';
        counter_ = 0;
      } else if (static_cast<unsigned char>(c) >= 32) {
        ++counter_;
      }
    }
    return *this;
  }
  Stream& line() { return send("\r"); }
  // Columns count from 1. A position already past the column starts a new line first: at counter
  // 10, tab(5) sends a line break and 4 spaces. So tab(0) and tab(1) break the line only if
  // something was counted on it.
  Stream& tab(int column) {
    int target = column < 1 ? 0 : column - 1;
    if (counter_ > target) line();
    while (counter_ < target) send(" ");
    return *this;
  }
  // n must not be negative, as the cast would turn it into a huge length.
  Stream& spaces(int n) { return send(std::string(static_cast<std::size_t>(n), ' ')); }

  std::string out;

 private:
  int counter_ = 0;
};

// Also cuts text longer than width, which keeps a long field from running past the next tab stop
// and forcing a line break.
inline std::string pad(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// 7 gives "007". The size test prevents an unsigned wrap in 3 - size for numbers of four digits or
// more.
inline std::string number3(int n) {
  std::string text = std::to_string(n);
  return std::string(text.size() < 3 ? 3 - text.size() : 0, '0') + text;
}

// Entry k of a test file: every field starts with a word that names its entry.
struct Entry {
  std::string name, organization, street, city, state, postal, phone, idCode;
  bool deleted = false;
};

inline Entry entry(int k) {
  std::string n = number3(k);
  return Entry{"N" + n + " SMITH, JOHN",
               "O" + n + " ACME",
               "S" + n + " MAIN ST",
               "C" + n + " SPRINGFIELD",
               "IL",
               "62701-1234",
               "2175551234",
               "ID" + n + "  "};
}

inline std::vector<Entry> entries(int count) {
  std::vector<Entry> list;
  for (int k = 1; k <= count; ++k) list.push_back(entry(k));
  return list;
}

// A record list of `list` on one printer type, with or without ID codes.
inline std::string recordList(bool laser, bool idCodes, const std::vector<Entry>& list) {
  int idWidth = idCodes ? 2 : 0;
  int centreShift = idCodes ? 0 : (laser ? 2 : 4);
  // With ID codes the margin is 0 on laser and 1 otherwise; without them it is 2 and 5.
  int margin = centreShift + (laser ? 0 : 1);
  std::string idHeading = idCodes ? "ID CODE-------" : "";
  std::string title = "CLIENTS";
  std::string sortText = "SORTED BY NAME";
  Stream s;
  int page = 1;
  int lineCount = 0;
  auto header = [&] {
    // The laser sequence counts as 8 columns, so the next tab breaks the line before the date; the
    // single byte 15 counts as none.
    s.send(laser ? "\x1b(s16.66H" : "\x0f");
    s.tab(1 + margin).send("MARCH 5, 1990");
    std::string pageText = " " + std::to_string(page);
    // Subtracting the length of pageText keeps the right edge fixed as the page number gains
    // digits.
    s.tab(122 + margin + 4 * idWidth - static_cast<int>(pageText.size())).send("PAGE" + pageText);
    s.tab(1 + margin).send("9:05 AM").line();
    int h = static_cast<int>(title.size()) / 2;
    if (laser) {
      // Spaces are sent by number because a tab would take the 9 counted escape bytes for columns
      // already filled. Without ID codes this is 38 + 0 + 1 - 3 = 36.
      s.send("\x1b(s10h\x1b(s3B").spaces(38 + idWidth + centreShift / 2 - h).send(title);
      s.send("\x1b(s0b\x1b(s16.66H").line();
    } else {
      s.send("\x0e\x1bG").spaces(32 + idWidth + centreShift / 2 - h).send(title);
      s.send("\x1bH").line();
    }
    s.tab(1 + margin).spaces(64 + 2 * idWidth - static_cast<int>(sortText.size()) / 2);
    s.send(sortText).line();
    if (laser) {
      s.line();
    } else {
      s.send("\r\x0f");
    }
    s.tab(1 + margin).send("#").tab(7 + margin).send("NAME").tab(34 + margin);
    s.send("ORGANIZATION").tab(60 + margin).send("STREET / PO BOX").tab(81 + margin);
    // The heading splits after 7 characters, its dashes going on the rule below. There substr(7)
    // must stay behind the idCodes test, since it throws on an empty string.
    s.send("CITY").tab(100 + margin).send("ST POST CODE  TELEPHONE    " + idHeading.substr(0, 7));
    s.line();
    s.tab(1 + margin)
        .send("----- " + std::string(26, '-') + " " + std::string(25, '-') + " " +
              std::string(20, '-') + " ------------------ -- ---------- ------------ " +
              (idCodes ? idHeading.substr(7) : ""));
    s.line();
    // Seven lines from the date to the dashes; with the break at 57 this leaves 50 printed records
    // a page.
    lineCount = 7;
    ++page;
  };

  if (laser) {
    // The literal is split because E is a hex digit and would otherwise join the \x1b escape.
    s.send(
        "\x1b"
        "E");
  } else {
    // The letters @, P and y leave the counter at 3, so tab(0) ends the line.
    s.send("\x1b@\x1bP\x1by").tab(0);
  }
  header();
  int valid = 0;
  int deleted = 0;
  for (std::size_t k = 0; k < list.size(); ++k) {
    // Tested before the next entry is looked at, so a list ending exactly on a full page gets no
    // extra header.
    if (lineCount == 57) {
      s.send("\r\x0c");
      header();
    }
    const Entry& e = list[k];
    if (e.deleted) {
      ++deleted;
      continue;
    }
    // Numbers follow the position in the list, so a deleted entry leaves a gap.
    s.tab(1 + margin).send(std::to_string(k + 1));
    s.tab(7 + margin).send(pad(e.name, 26)).tab(34 + margin).send(pad(e.organization, 25));
    s.tab(60 + margin).send(pad(e.street, 20)).tab(81 + margin).send(pad(e.city, 18));
    s.tab(100 + margin).send(e.state).tab(103 + margin).send(e.postal);
    const std::string& p = e.phone;
    // Three leading blanks mean no area code. Column 118 is 114 plus the four characters of
    // "217-", which lines up the local numbers. The phone needs at least 6 characters or substr
    // throws.
    if (p.substr(0, 3) == "   ") {
      s.tab(118 + margin).send(p.substr(3, 3) + "-" + p.substr(6, 4));
    } else {
      s.tab(114 + margin).send(p.substr(0, 3) + "-" + p.substr(3, 3) + "-" + p.substr(6, 4));
    }
    if (idCodes) s.tab(127 + margin).send(e.idCode);
    s.line();
    ++valid;
    ++lineCount;
  }
  s.line().line();
  s.tab(1 + margin).send("FILE: CLIENTS.PLD, LAST UPDATED 03-05-1990, COMPLETE LISTING");
  s.send("     RECORDS: TOTAL " + std::to_string(list.size()) + ", VALID PRINTED " +
         std::to_string(valid) + ", DELETED FOUND " + std::to_string(deleted) + " ");
  s.send(laser ? "\x1b"
                 "E"
               : "\x0c\x1b@")
      .line();
  return s.out;
}

// Mailing labels of `list`: printer 'D' or 'L', a length letter of that printer, 1 to 5 across.
inline std::string labels(char printer, char length, int across, bool idCodes,
                          const std::vector<Entry>& list) {
  int first = 1;
  // Distance between label starts: 41 puts three labels across at columns 1, 42 and 83.
  int step = 41;
  Stream s;
  if (printer == 'D') {
    s.send("\x1b@");
    if (length == 'V') {
      s.send("\x1bP\x1by\x0f");
      step = 45;
    } else if (length == 'X') {
      s.send("\x1bP\x1by");
    } else {
      s.send("\x1bM\x1bz");
      step = length == 'S' ? 38 : length == 'M' ? 41 : 44;
    }
  } else {
    s.send(length == 'L' ? "\x1b"
                           "E\x1b(s10h"
                         : "\x1b"
                           "E\x1b(s16.66h");
    first = 2;
    step = length == 'L' ? 41 : 46;
  }
  int sheetLineCount = 1;
  int deleted = 0;
  // across must be at least 1, or the loop would not advance.
  for (std::size_t e0 = 0; e0 < list.size(); e0 += static_cast<std::size_t>(across)) {
    // Slots start as empty strings, so a last row with fewer entries than across still prints.
    std::vector<std::vector<std::string>> lines(static_cast<std::size_t>(across),
                                                std::vector<std::string>(5));
    for (std::size_t j = 0; j < static_cast<std::size_t>(across) && e0 + j < list.size(); ++j) {
      const Entry& e = list[e0 + j];
      if (e.deleted) {
        lines[j][0] = "DELETED RECORD";
        ++deleted;
        continue;
      }
      std::size_t at = 0;
      if (idCodes) lines[j][at++] = std::string(24, ' ') + e.idCode;
      // Takes the three digits after the first letter: "N001 SMITH, JOHN" becomes "L001 JOHN
      // SMITH".
      lines[j][at++] = "L" + e.name.substr(1, 3) + " JOHN SMITH";
      lines[j][at++] = pad(e.organization, 25);
      lines[j][at++] = pad(e.street, 20);
      lines[j][at++] = e.city + ", " + e.state + "  " + e.postal;
    }
    for (std::size_t i = 0; i < 5; ++i) {
      for (int j = 0; j < across; ++j) {
        // Going back to the first label's column makes tab break the line, so no explicit line end
        // is sent between text rows.
        s.tab(first + j * step).send(lines[static_cast<std::size_t>(j)][i]);
      }
    }
    sheetLineCount += 6;
    // The count goes 1, 7, 13 and so on; the tenth row reaches 61 and ends the laser sheet.
    if (printer == 'L' && sheetLineCount > 55) {
      sheetLineCount = 1;
      s.send("\r\x0c").line();
    } else {
      s.line().line();
    }
  }
  s.send("FILE: CLIENTS, COMPLETE LISTING").line();
  // Here tab(1) serves as a line break, because text has already been counted on the line.
  s.send("LAST UPDATED 03-05-1990").tab(1).send("RECORDS: UNSORTED,").line();
  s.send("TOTAL " + std::to_string(list.size()) + ", DELETED FOUND " + std::to_string(deleted) +
         ",");
  s.tab(1).send("VALID LABELS PRINTED " + std::to_string(list.size() - deleted) + " ");
  if (printer == 'D') {
    s.send("\x1b@").line();
    for (int k = 0; k < 6; ++k) s.line();
  } else {
    s.send(
         "\x1b"
         "E")
        .line();
  }
  return s.out;
}

}  // namespace pelidor::pdfstreams
