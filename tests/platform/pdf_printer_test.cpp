// SPDX-License-Identifier: GPL-3.0-or-later
// The PDF printer: record lists and labels built byte by byte as the print commands send them
// (pdf_streams.h), drawn into PDFs and read back with poppler's pdftotext: the text line by
// line, the page count, and where words stand on the page.
#include "platform/pdf_printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/pdf_streams.h"
#include "support/test_program.h"

namespace pelidor::platform {
namespace {

using pelidor::testing::fileNamesIn;
using pelidor::testing::readFileBytes;
using pelidor::testing::runTool;
using pelidor::testing::TempDir;
using pelidor::testing::writeFileBytes;
using namespace pelidor::pdfstreams;

// --- Reading the PDFs back -------------------------------------------------------------------

struct Word {
  int page;                       // 1-based
  double xMin, yMin, xMax, yMax;  // points from the page's top left corner
  std::string text;
  double midY() const { return (yMin + yMax) / 2; }
};

struct Pdf {
  std::filesystem::path path;
  std::vector<Word> words;
  std::vector<std::pair<double, double>> pageSizes;  // width, height in points

  int pages() const { return static_cast<int>(pageSizes.size()); }

  // The words of the first match of `text`, in reading order.
  const Word* find(const std::string& text, int page = 0) const {
    for (const Word& w : words) {
      if (w.text == text && (page == 0 || w.page == page)) return &w;
    }
    return nullptr;
  }
  std::vector<const Word*> onPage(int page) const {
    std::vector<const Word*> list;
    for (const Word& w : words) {
      if (w.page == page) list.push_back(&w);
    }
    return list;
  }

  // pdftotext -layout of one page, each line with its runs of spaces made one and the empty
  // lines left out.
  std::vector<std::string> lines(int page) const {
    std::string text = runTool("pdftotext -layout -f " + std::to_string(page) + " -l " +
                               std::to_string(page) + " '" + path.string() + "' -");
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      std::string squeezed;
      for (char c : line) {
        if (c == '\f') continue;
        if (c == ' ' && (squeezed.empty() || squeezed.back() == ' ')) continue;
        squeezed += c;
      }
      while (!squeezed.empty() && squeezed.back() == ' ') squeezed.pop_back();
      if (!squeezed.empty()) out.push_back(squeezed);
    }
    return out;
  }
};

std::string unescape(std::string text) {
  for (auto [from, to] :
       {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}}) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + 1)) {
      text.replace(at, std::strlen(from), to);
    }
  }
  return text;
}

Pdf readPdf(const std::filesystem::path& path) {
  Pdf pdf;
  pdf.path = path;
  std::string xml = runTool("pdftotext -bbox '" + path.string() + "' -");
  static const std::regex tag(
      R"re(<page width="([-0-9.]+)" height="([-0-9.]+)">|<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
  for (std::sregex_iterator it(xml.begin(), xml.end(), tag), end; it != end; ++it) {
    const std::smatch& m = *it;
    if (m[1].matched) {
      pdf.pageSizes.emplace_back(std::stod(m[1]), std::stod(m[2]));
    } else {
      pdf.words.push_back(Word{pdf.pages(), std::stod(m[3]), std::stod(m[4]), std::stod(m[5]),
                               std::stod(m[6]), unescape(m[7])});
    }
  }
  return pdf;
}

class PdfPrinterTest : public ::testing::Test {
 protected:
  // Draws `stream` and reads the PDF back.
  Pdf render(const std::string& stream, const std::string& name, PdfSettings settings = {}) {
    std::filesystem::path out = dir / (name + ".pdf");
    auto bytes = std::span(reinterpret_cast<const unsigned char*>(stream.data()), stream.size());
    Condition drawn = renderPdf(bytes, settings, out);
    EXPECT_FALSE(drawn) << "condition " << drawn.number;
    // The file's own structure (index, stream lengths, fonts) holds, not only what a lenient
    // reader makes of it: qpdf exits 0 only with no error and no warning.
    EXPECT_EQ(std::system(("qpdf --check '" + out.string() + "' >/dev/null 2>&1").c_str()), 0)
        << "qpdf --check " << out;
    // To look at the pages: PELIDOR_KEEP_PDF=FOLDER keeps each stream and its PDF there.
    if (const char* keep = std::getenv("PELIDOR_KEEP_PDF")) {
      writeFileBytes(std::filesystem::path(keep) / (name + ".prn"), stream);
      std::filesystem::copy_file(out, std::filesystem::path(keep) / (name + ".pdf"),
                                 std::filesystem::copy_options::overwrite_existing);
    }
    return readPdf(out);
  }

  TempDir dir;
};

constexpr double kPt = 72;
constexpr double kCondensed = 120.0 / 7;

// The printer column a word starts in, at `pitch`, with column 1 a quarter inch from the edge.
int columnOf(const Word& w, double pitch) {
  return static_cast<int>(std::lround((w.xMin / kPt - 0.25) * pitch)) + 1;
}
// The line a word stands on, counting 6 lines to the inch from `top` inches down the page.
int lineOf(const Word& w, double top = 0) {
  return static_cast<int>(std::floor((w.midY() / kPt - top) * 6)) + 1;
}

// --- Record lists ----------------------------------------------------------------------------

TEST_F(PdfPrinterTest, DotMatrixListPageReadsAsPrintedInCondensedColumns) {
  std::vector<Entry> list = entries(3);
  list[1].phone = "   5551234";  // no area code: from column 118
  Pdf pdf = render(recordList(false, false, list), "dot_list");
  ASSERT_EQ(pdf.pages(), 1);
  EXPECT_DOUBLE_EQ(pdf.pageSizes[0].first, 612);
  EXPECT_DOUBLE_EQ(pdf.pageSizes[0].second, 792);

  std::vector<std::string> lines = pdf.lines(1);
  std::vector<std::string> expected = {
      "MARCH 5, 1990 PAGE 1",
      "9:05 AM",
      "CLIENTS",
      "SORTED BY NAME",
      "# NAME ORGANIZATION STREET / PO BOX CITY ST POST CODE TELEPHONE",
      "----- -------------------------- ------------------------- -------------------- "
      "------------------ -- ---------- ------------",
      "1 N001 SMITH, JOHN O001 ACME S001 MAIN ST C001 SPRINGFIELD IL 62701-1234 217-555-1234",
      "2 N002 SMITH, JOHN O002 ACME S002 MAIN ST C002 SPRINGFIELD IL 62701-1234 555-1234",
      "3 N003 SMITH, JOHN O003 ACME S003 MAIN ST C003 SPRINGFIELD IL 62701-1234 217-555-1234",
      "FILE: CLIENTS.PLD, LAST UPDATED 03-05-1990, COMPLETE LISTING RECORDS: TOTAL 3, VALID "
      "PRINTED 3, DELETED FOUND 0",
  };
  EXPECT_EQ(lines, expected);

  // Without ID codes the table starts in column 6 (margin 5), at 17.14 characters per inch;
  // the header starts on line 2, below the line of the set-up codes.
  struct At {
    std::string word;
    int column, line;
  };
  for (const At& at : {At{"MARCH", 6, 2}, At{"PAGE", 125, 2}, At{"9:05", 6, 3}, At{"2", 6, 10},
                       At{"N001", 12, 9}, At{"O001", 39, 9}, At{"S001", 65, 9}, At{"C001", 86, 9},
                       At{"IL", 105, 9}, At{"62701-1234", 108, 9}, At{"217-555-1234", 119, 9},
                       At{"555-1234", 123, 10}, At{"N003", 12, 11}, At{"FILE:", 6, 14}}) {
    const Word* w = pdf.find(at.word);
    ASSERT_NE(w, nullptr) << at.word;
    EXPECT_EQ(columnOf(*w, kCondensed), at.column) << at.word;
    EXPECT_EQ(lineOf(*w), at.line) << at.word;
  }
  // The title is double width: 7 letters take 14 condensed columns, from column 33 - 3 + 1.
  const Word* title = pdf.find("CLIENTS");
  ASSERT_NE(title, nullptr);
  EXPECT_NEAR(title->xMax - title->xMin, 14 * kPt / kCondensed, 0.5);
  EXPECT_NEAR(title->xMin, kPt * (0.25 + (32 + 2 - 3) * 2 / kCondensed), 0.01);
  EXPECT_EQ(lineOf(*title), 4);
  // The title is double struck: drawn in the bold face, the rest in the regular one.
  std::string fonts = runTool("pdffonts '" + pdf.path.string() + "'");
  EXPECT_NE(fonts.find("DejaVuSansMono-Bold"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("DejaVuSansMono "), std::string::npos) << fonts;
}

TEST_F(PdfPrinterTest, LaserListStartsBelowTheTopMarginAtItsPitches) {
  Pdf pdf = render(recordList(true, true, entries(2)), "laser_list");
  ASSERT_EQ(pdf.pages(), 1);
  std::vector<std::string> lines = pdf.lines(1);
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[0], "MARCH 5, 1990 PAGE 1");
  EXPECT_EQ(lines[4], "# NAME ORGANIZATION STREET / PO BOX CITY ST POST CODE TELEPHONE ID CODE");
  EXPECT_EQ(lines[6],
            "1 N001 SMITH, JOHN O001 ACME S001 MAIN ST C001 SPRINGFIELD IL 62701-1234 "
            "217-555-1234 ID001");

  // With ID codes (margin 0) at 16.66 cpi, from the half-inch top margin; the first line of
  // every page holds only the pitch sequence.
  struct At {
    std::string word;
    int column, line;
  };
  for (const At& at : {At{"MARCH", 1, 2}, At{"PAGE", 128, 2}, At{"2", 1, 10}, At{"N001", 7, 9},
                       At{"217-555-1234", 114, 9}, At{"ID001", 127, 9}, At{"ID002", 127, 10}}) {
    const Word* w = pdf.find(at.word);
    ASSERT_NE(w, nullptr) << at.word;
    EXPECT_EQ(columnOf(*w, 16.66), at.column) << at.word;
    EXPECT_EQ(lineOf(*w, 0.5), at.line) << at.word;
  }
  // The title is at 10 cpi: 38 + 2 - 3 spaces before it, 7 letters of a tenth of an inch.
  const Word* title = pdf.find("CLIENTS");
  ASSERT_NE(title, nullptr);
  EXPECT_NEAR(title->xMin, kPt * (0.25 + 37 / 10.0), 0.01);
  EXPECT_NEAR(title->xMax - title->xMin, 7 * kPt / 10, 0.5);
  // Back at 16.66 cpi after the title: the sort line's text ends in column 64 + 4 + 7 + 14.
  const Word* sorted = pdf.find("SORTED");
  ASSERT_NE(sorted, nullptr);
  EXPECT_EQ(columnOf(*sorted, 16.66), 1 + 64 + 4 - 7);
}

TEST_F(PdfPrinterTest, ThreePageListsBreakAtTheirFormFeeds) {
  for (bool laser : {false, true}) {
    SCOPED_TRACE(laser ? "laser" : "dot matrix");
    std::vector<Entry> list = entries(121);
    list[60].deleted = true;  // entry 61 takes no line
    Pdf pdf = render(recordList(laser, false, list), laser ? "laser_list3" : "dot_list3");
    ASSERT_EQ(pdf.pages(), 3);
    int margin = laser ? 2 : 5;
    double pitch = laser ? 16.66 : kCondensed;
    double top = laser ? 0.5 : 0;
    // Page 1: records 1-50; page 2: 51-101 without 61; page 3: 102-121 and the closing lines.
    struct Page {
      int first, last;
    };
    for (int page = 1; page <= 3; ++page) {
      Page range = std::vector<Page>{{1, 50}, {51, 101}, {102, 121}}[page - 1];
      std::vector<std::string> lines = pdf.lines(page);
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines[0], "MARCH 5, 1990 PAGE " + std::to_string(page));
      int records = 0;
      for (const std::string& l : lines) {
        if (l.find(" SMITH, JOHN ") != std::string::npos) ++records;
      }
      EXPECT_EQ(records, range.last - range.first + 1 - (page == 2 ? 1 : 0));
      const Word* firstName = pdf.find("N" + number3(range.first), page);
      ASSERT_NE(firstName, nullptr);
      EXPECT_EQ(columnOf(*firstName, pitch), 7 + margin);
      // The dot-matrix form's first page has the set-up line above its header; the next pages
      // start their header at the top of the form. Every laser page starts with a pitch line.
      int headerLine = laser || page == 1 ? 2 : 1;
      EXPECT_EQ(lineOf(*firstName, top), headerLine + 7);
      const Word* lastName = pdf.find("N" + number3(range.last), page);
      ASSERT_NE(lastName, nullptr);
      EXPECT_EQ(lineOf(*lastName, top), headerLine + 7 + records - 1);
    }
    EXPECT_EQ(pdf.find("N061"), nullptr);
    EXPECT_EQ(pdf.lines(3).back(),
              "FILE: CLIENTS.PLD, LAST UPDATED 03-05-1990, COMPLETE LISTING RECORDS: TOTAL "
              "121, VALID PRINTED 120, DELETED FOUND 1");
  }
}

// --- Labels ----------------------------------------------------------------------------------

// A label sheet's geometry, in inches.
struct Sheet {
  double left, top, across, width;
};
constexpr Sheet k5160{0.15625, 0.5, 2.78125, 2.625};
constexpr Sheet k5161{0.15625, 0.5, 4.1875, 4.0};

// Whether a word lies wholly inside label (row, column) of a sheet, both 0-based.
::testing::AssertionResult insideLabel(const Word& w, const Sheet& sheet, int row, int column) {
  double left = (sheet.left + column * sheet.across) * kPt;
  double top = (sheet.top + row) * kPt;
  if (w.xMin >= left && w.xMax <= left + sheet.width * kPt && w.yMin >= top &&
      w.yMax <= top + kPt) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << w.text << " at x " << w.xMin / kPt << "-" << w.xMax / kPt << ", y " << w.yMin / kPt
         << "-" << w.yMax / kPt << " in, not inside label row " << row + 1 << " column "
         << column + 1 << " (x " << left / kPt << "-" << left / kPt + sheet.width << ", y "
         << top / kPt << "-" << top / kPt + 1 << ")";
}

// Every word of an entry's label names its entry (L007, O007, S007, C007, ID007); the closing
// block's words belong to no entry.
int entryOf(const std::string& word) {
  static const std::regex named("(L|O|S|C|ID)([0-9]{3})");
  std::smatch m;
  return std::regex_match(word, m, named) ? std::stoi(m[2]) : 0;
}

struct LaserLabelCase {
  const char* name;
  char length;
  int across;
  bool idCodes;
  int count;
  Sheet sheet;
};

TEST_F(PdfPrinterTest, LaserLabelsLandInsideTheirLabelsOnEveryRowOfEverySheet) {
  for (const LaserLabelCase& c : {LaserLabelCase{"labels_5160", 'S', 3, false, 35, k5160},
                                  LaserLabelCase{"labels_5161", 'L', 2, true, 21, k5161}}) {
    SCOPED_TRACE(c.name);
    Pdf pdf = render(labels('L', c.length, c.across, c.idCodes, entries(c.count)), c.name);
    int rows = (c.count + c.across - 1) / c.across;  // 12 and 11: ten rows a sheet
    ASSERT_EQ(pdf.pages(), 2);
    for (auto [width, height] : pdf.pageSizes) {
      EXPECT_DOUBLE_EQ(width, 612);
      EXPECT_DOUBLE_EQ(height, 792);
    }
    // Every word lies inside a label of its sheet; the words that name an entry lie inside
    // that entry's label, and the closing block takes the label after the last row.
    for (const Word& w : pdf.words) {
      int e = entryOf(w.text);
      if (w.text == "FILE:" || w.text == "VALID") e = rows * c.across + 1;
      bool inside = false;
      for (int row = 0; row < 10 && !inside; ++row) {
        for (int column = 0; column < c.across && !inside; ++column) {
          inside = insideLabel(w, c.sheet, row, column);
          if (inside && e) {
            EXPECT_EQ(w.page, (e - 1) / c.across / 10 + 1) << w.text;
            EXPECT_EQ(row, (e - 1) / c.across % 10) << w.text;
            EXPECT_EQ(column, (e - 1) % c.across) << w.text;
          }
        }
      }
      EXPECT_TRUE(inside) << w.text << " on page " << w.page << " at " << w.xMin / kPt << ", "
                          << w.yMin / kPt;
    }
    // Each label reads as its five lines: the first line on the label's first text line.
    for (int e : {1, c.across, 10 * c.across, c.count}) {
      const Word* first = pdf.find((c.idCodes ? "ID" : "L") + number3(e));
      ASSERT_NE(first, nullptr) << e;
      double labelTop = c.sheet.top + ((e - 1) / c.across) % 10;
      EXPECT_NEAR(first->midY() / kPt - labelTop, 1.0 / 12 + 1.0 / 12, 0.05) << e;
    }
  }
}

TEST_F(PdfPrinterTest, LaserLabelLinesReadAcrossTheSheet) {
  std::vector<Entry> list = entries(7);
  list[4].deleted = true;
  Pdf pdf = render(labels('L', 'S', 3, false, list), "labels_5160_short");
  ASSERT_EQ(pdf.pages(), 1);
  std::vector<std::string> expected = {
      "L001 JOHN SMITH L002 JOHN SMITH L003 JOHN SMITH",
      "O001 ACME O002 ACME O003 ACME",
      "S001 MAIN ST S002 MAIN ST S003 MAIN ST",
      "C001 SPRINGFIELD, IL 62701-1234 C002 SPRINGFIELD, IL 62701-1234 C003 SPRINGFIELD, IL "
      "62701-1234",
      "L004 JOHN SMITH DELETED RECORD L006 JOHN SMITH",
      "O004 ACME O006 ACME",
      "S004 MAIN ST S006 MAIN ST",
      "C004 SPRINGFIELD, IL 62701-1234 C006 SPRINGFIELD, IL 62701-1234",
      "L007 JOHN SMITH",
      "O007 ACME",
      "S007 MAIN ST",
      "C007 SPRINGFIELD, IL 62701-1234",
      "FILE: CLIENTS, COMPLETE LISTING",
      "LAST UPDATED 03-05-1990",
      "RECORDS: UNSORTED,",
      "TOTAL 7, DELETED FOUND 1,",
      "VALID LABELS PRINTED 6",
  };
  EXPECT_EQ(pdf.lines(1), expected);
  const Word* deleted = pdf.find("DELETED");
  ASSERT_NE(deleted, nullptr);
  EXPECT_TRUE(insideLabel(*deleted, k5160, 1, 1));
}

TEST_F(PdfPrinterTest, DotMatrixLabelsRunOnContinuousFormsOfElevenLabels) {
  // 4-inch labels at 10 cpi, one across: 12 labels, 11 to a form of 66 lines.
  Pdf pdf = render(labels('D', 'X', 1, false, entries(12)), "dot_labels");
  ASSERT_EQ(pdf.pages(), 2);
  for (int e = 1; e <= 12; ++e) {
    const Word* name = pdf.find("L" + number3(e));
    ASSERT_NE(name, nullptr) << e;
    int row = (e - 1) % 11;
    EXPECT_EQ(name->page, (e - 1) / 11 + 1) << e;
    EXPECT_EQ(lineOf(*name), 2 + 6 * row) << e;  // one label to the inch, below the set-up line
    EXPECT_EQ(columnOf(*name, 10), 1) << e;
    const Word* city = pdf.find("C" + number3(e));
    ASSERT_NE(city, nullptr) << e;
    EXPECT_EQ(lineOf(*city), 5 + 6 * row) << e;
  }
  EXPECT_EQ(pdf.lines(2).front(), "L012 JOHN SMITH");
  EXPECT_EQ(pdf.lines(2).back(), "VALID LABELS PRINTED 12");
}

TEST_F(PdfPrinterTest, WideDotMatrixLabelRunsGetPaperAsWideAsTheirLines) {
  // Condensed 2.5-inch labels, three across: columns 1, 46 and 91 at 17.14 cpi fit a Letter
  // width; five 4-inch labels across at 10 cpi need a wider form.
  Pdf narrow = render(labels('D', 'V', 3, true, entries(3)), "dot_labels_v3");
  ASSERT_EQ(narrow.pages(), 1);
  EXPECT_DOUBLE_EQ(narrow.pageSizes[0].first, 612);
  for (int e = 1; e <= 3; ++e) {
    const Word* id = narrow.find("ID" + number3(e));
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(columnOf(*id, kCondensed), 1 + 45 * (e - 1) + 24);
    EXPECT_EQ(lineOf(*id), 2);
    const Word* city = narrow.find("C" + number3(e));
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(lineOf(*city), 6);
  }
  Pdf wide = render(labels('D', 'X', 5, false, entries(5)), "dot_labels_x5");
  ASSERT_EQ(wide.pages(), 1);
  // Label 5 starts in column 165 and its longest line has 32 characters: 19.6 inches of
  // print and a quarter inch either side, in whole inches.
  EXPECT_DOUBLE_EQ(wide.pageSizes[0].first, 21 * kPt);
  const Word* last = wide.find("C005");
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(columnOf(*last, 10), 165);
}

// --- The printer's offset, and bytes outside the layouts ------------------------------------

TEST_F(PdfPrinterTest, PrinterOffsetMovesEveryPageAlike) {
  std::string stream = labels('L', 'S', 3, false, entries(35));
  Pdf plain = render(stream, "offset0");
  PdfSettings moved;
  ASSERT_TRUE(parsePdfOffset("0.1,-0.05", moved));
  Pdf shifted = render(stream, "offset1", moved);
  ASSERT_EQ(plain.words.size(), shifted.words.size());
  for (std::size_t k = 0; k < plain.words.size(); ++k) {
    EXPECT_NEAR(shifted.words[k].xMin - plain.words[k].xMin, 7.2, 0.01) << plain.words[k].text;
    EXPECT_NEAR(shifted.words[k].yMin - plain.words[k].yMin, -3.6, 0.01) << plain.words[k].text;
    EXPECT_EQ(shifted.words[k].page, plain.words[k].page);
  }
}

TEST_F(PdfPrinterTest, BytesAreReadAsThePrinterReadsThem) {
  struct Case {
    const char* name;
    std::string stream;
    std::vector<std::vector<std::string>> pages;  // pdftotext lines of each page
  };
  std::string overflow = "\x1b@";
  for (int k = 1; k <= 67; ++k) overflow += "LINE" + std::to_string(k) + "\r\n";
  for (const Case& c : {
           // Code page 437 above 127; bytes below 32 that are no command leave no trace; the
           // characters that a PDF string must escape read as themselves.
           Case{"cp437",
                "\x1b@A\x07"
                "B\x08"
                "C\r\n\x90T\x82 \xc4\xc4 \xe1\x9c\xab\r\n(1) A\\B)(\r\n",
                {{"ABC", "\u00c9T\u00e9 \u2500\u2500 \u00df\u00a3\u00bd", "(1) A\\B)("}}},
           // A form feed starts a new page; one at the end leaves no empty page behind.
           Case{"formfeed", "\x1b@ONE\r\n\x0cTWO\r\n\x0c", {{"ONE"}, {"TWO"}}},
           // Two form feeds in a row eject an empty page.
           Case{"blank", "\x1b@ONE\r\n\x0c\x0cTHREE\r\n", {{"ONE"}, {}, {"THREE"}}},
           // The 67th line of a form is the first of the next.
           Case{"overflow", overflow, {{}, {"LINE67"}}},
           // A laser reset ends a page only when something was printed on it.
           Case{"reset",
                "\x1b"
                "E\x1b"
                "EONE\r\n\x1b"
                "ETWO\r\n\x1b"
                "E\r\n",
                {{"ONE"}, {"TWO"}}},
           // Commands the program never sends are passed over, their letters unprinted.
           Case{"unknown", "\x1b@\x1bxA\x1b&l0OB\x1b(10UC\x1b(s0p12H\x1b*c5GD\r\n", {{"ABCD"}}},
       }) {
    SCOPED_TRACE(c.name);
    Pdf pdf = render(c.stream, c.name);
    ASSERT_EQ(pdf.pages(), static_cast<int>(c.pages.size()));
    for (std::size_t p = 0; p < c.pages.size(); ++p) {
      std::vector<std::string> lines = pdf.lines(static_cast<int>(p) + 1);
      if (std::string(c.name) == "overflow" && p == 0) {
        EXPECT_EQ(lines.size(), 66u);
        EXPECT_EQ(lines.back(), "LINE66");
        continue;
      }
      EXPECT_EQ(lines, c.pages[p]);
    }
  }
}

TEST_F(PdfPrinterTest, DoubleWidthLastsToTheEndOfItsLine) {
  Pdf pdf = render(std::string("\x1b@\x0e"
                               "AB CD\r\nEF\r\n"),
                   "double_width");
  const Word* ab = pdf.find("AB");
  const Word* cd = pdf.find("CD");
  const Word* ef = pdf.find("EF");
  ASSERT_TRUE(ab && cd && ef);
  EXPECT_NEAR(ab->xMax - ab->xMin, 0.4 * kPt, 0.5);
  EXPECT_NEAR(cd->xMin - ab->xMin, 0.6 * kPt, 0.01);
  EXPECT_NEAR(ef->xMax - ef->xMin, 0.2 * kPt, 0.5);
}

TEST(PdfPaperTest, RunsTellTheirPaperByTheirFirstBytes) {
  struct Case {
    std::string start;
    PdfPaper paper;
  };
  for (const Case& c : {Case{"\x1b@\x1bP\x1by\r\n", PdfPaper::formFeed},
                        Case{"\x1b@\x1bM\x1bz\r\n", PdfPaper::formFeed},
                        Case{"\x1b"
                             "E\x1b(s16.66H\r\n",
                             PdfPaper::laserPage},
                        Case{"\x1b"
                             "E\x1b(s16.66h\r\n",
                             PdfPaper::avery5160},
                        Case{"\x1b"
                             "E\x1b(s10h\r\n",
                             PdfPaper::avery5161},
                        Case{"\x1b"
                             "E",
                             PdfPaper::laserPage},
                        Case{"", PdfPaper::formFeed}}) {
    auto bytes = std::span(reinterpret_cast<const unsigned char*>(c.start.data()), c.start.size());
    EXPECT_EQ(detectPdfPaper(bytes), c.paper) << ::testing::PrintToString(c.start);
  }
}

TEST(PdfOffsetTest, OffsetsAreTwoSmallNumbersOfInches) {
  struct Case {
    const char* text;
    bool ok;
    double x, y;
  };
  for (const Case& c :
       {Case{"0.1,-0.05", true, 0.1, -0.05}, Case{"+1,-1", true, 1, -1}, Case{"0,0", true, 0, 0},
        Case{"0.1", false, 0, 0}, Case{"1.5,0", false, 0, 0}, Case{"0,x", false, 0, 0},
        Case{",0", false, 0, 0}, Case{"0,0,0", false, 0, 0}, Case{"nan,0", false, 0, 0}}) {
    PdfSettings settings;
    EXPECT_EQ(parsePdfOffset(c.text, settings), c.ok) << c.text;
    EXPECT_EQ(settings.offsetX, c.x) << c.text;
    EXPECT_EQ(settings.offsetY, c.y) << c.text;
  }
}

// --- The printer port ------------------------------------------------------------------------

std::span<const unsigned char> bytesOf(const std::string& text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

TEST_F(PdfPrinterTest, FolderGetsOnePdfPerRunNamedByDateAndTime) {
  FixedClock clock("03-05-1990", "09:05:33");
  auto port = makePdfPrinterPort(dir.path(), {}, &clock);
  EXPECT_EQ(port->readStatus(), 198);
  for (const char* text : {"FIRST", "SECOND"}) {
    ASSERT_FALSE(port->send(bytesOf("\x1b@")));
    ASSERT_FALSE(port->send(bytesOf(std::string(text) + "\r\n")));
    ASSERT_FALSE(port->finishRun());
  }
  EXPECT_FALSE(port->finishRun());  // no bytes: no file
  clock.advance(61'000);
  ASSERT_FALSE(port->send(bytesOf("\x1b@THIRD\r\n")));
  ASSERT_FALSE(port->finishRun());
  EXPECT_EQ(fileNamesIn(dir.path()), (std::vector<std::string>{"PELIDOR-1990-03-05-090533-2.pdf",
                                                               "PELIDOR-1990-03-05-090533.pdf",
                                                               "PELIDOR-1990-03-05-090634.pdf"}));
  EXPECT_EQ(readPdf(dir / "PELIDOR-1990-03-05-090533.pdf").lines(1),
            std::vector<std::string>{"FIRST"});
  EXPECT_EQ(readPdf(dir / "PELIDOR-1990-03-05-090533-2.pdf").lines(1),
            std::vector<std::string>{"SECOND"});
}

// A run killed in a folder leaves its empty run file and its hidden partial PDF; the next run in
// that folder clears both, and leaves alone what a run still under way has there.
TEST_F(PdfPrinterTest, ARunInAFolderClearsWhatKilledRunsLeft) {
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ::waitpid(gone, nullptr, 0);
  const std::string killed = "PELIDOR-1990-03-05-080000.pdf";
  const std::string running = "PELIDOR-1990-03-05-080100.pdf";
  const std::string mine = "." + running + ".pelidor-" + std::to_string(::getpid()) + "-7";
  testing::writeFileBytes(dir / killed, "");
  testing::writeFileBytes(dir / ("." + killed + ".pelidor-" + std::to_string(gone) + "-0"),
                          "%PDF-1.7 partial");
  testing::writeFileBytes(dir / running, "");
  testing::writeFileBytes(dir / mine, "%PDF-1.7 under way");
  testing::writeFileBytes(dir / "PELIDOR-1990-03-05-080200.pdf", "");  // no work file: kept

  FixedClock clock("03-05-1990", "09:05:33");
  auto port = makePdfPrinterPort(dir.path(), {}, &clock);
  ASSERT_FALSE(port->send(bytesOf("\x1b@NEXT\r\n")));
  ASSERT_FALSE(port->finishRun());
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{mine, "PELIDOR-1990-03-05-080100.pdf",
                                             "PELIDOR-1990-03-05-080200.pdf",
                                             "PELIDOR-1990-03-05-090533.pdf"}));
}

TEST_F(PdfPrinterTest, FileIsReplacedByEachRunAndARunCutShortIsStillDrawn) {
  std::filesystem::path file = dir / "out.pdf";
  {
    auto port = makePdfPrinterPort(file, {});
    ASSERT_FALSE(port->send(bytesOf("\x1b@FIRST\r\n")));
    ASSERT_FALSE(port->finishRun());
    EXPECT_EQ(readPdf(file).lines(1), std::vector<std::string>{"FIRST"});
    ASSERT_FALSE(port->send(bytesOf("\x1b@SECOND\r\n")));
    ASSERT_FALSE(port->finishRun());
    EXPECT_EQ(readPdf(file).lines(1), std::vector<std::string>{"SECOND"});
    ASSERT_FALSE(port->send(bytesOf("\x1b@CUT SHORT\r\n")));
  }  // the program ends in mid-run
  EXPECT_EQ(readPdf(file).lines(1), std::vector<std::string>{"CUT SHORT"});
  EXPECT_EQ(fileNamesIn(dir.path()), std::vector<std::string>{"out.pdf"});
}

// A named pipe (or a device) at the path takes the PDF and stays what it is: only a file is
// ever replaced.
TEST_F(PdfPrinterTest, ANamedPipeTakesThePdfAndStaysAPipe) {
  std::filesystem::path pipe = dir / "to-viewer";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  auto port = makePdfPrinterPort(pipe, {});
  ASSERT_FALSE(port->send(bytesOf("\x1b@TEXT\r\n")));
  std::string got;
  std::thread drain([&] {
    // A read before the port opens its end would see the end of the data at once; poll waits
    // for the writer's first bytes (or for a writer that came and went).
    pollfd ready{reader, POLLIN, 0};
    ::poll(&ready, 1, 60000);
    ::fcntl(reader, F_SETFL, 0);
    char buffer[4096];
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) got.append(buffer, n);
  });
  Condition drawn = port->finishRun();
  port.reset();
  drain.join();
  ::close(reader);
  EXPECT_FALSE(drawn) << "condition " << drawn.number;
  EXPECT_EQ(got.rfind("%PDF-", 0), 0u);
  struct stat st {};
  ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(fileNamesIn(dir.path()), std::vector<std::string>{"to-viewer"});
}

// A pipe whose reader takes nothing fails the run once the time limit has passed, instead of
// holding the program.
TEST_F(PdfPrinterTest, ANamedPipeThatTakesNothingFailsAfterItsTimeLimit) {
  std::filesystem::path pipe = dir / "stalled";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ::fcntl(reader, F_SETPIPE_SZ, 4096);  // smaller than any PDF
  PdfSettings settings;
  settings.stallMs = 200;
  auto port = makePdfPrinterPort(pipe, settings);
  ASSERT_FALSE(port->send(bytesOf("\x1b@TEXT\r\n")));
  Condition failed = port->finishRun();
  ::close(reader);
  EXPECT_EQ(failed.number, condition::deviceIoError);
  EXPECT_EQ(failed.sysError, ETIMEDOUT);
  EXPECT_EQ(port->failureReason(), pipe.string() + ": took no data in 1 seconds");
}

TEST_F(PdfPrinterTest, UnwritableDestinationsFailAndLeaveNothingBehind) {
  auto port = makePdfPrinterPort(dir / "missing" / "out.pdf", {});
  ASSERT_FALSE(port->send(bytesOf("\x1b@TEXT\r\n")));
  Condition failed = port->finishRun();
  EXPECT_EQ(failed.number, condition::deviceIoError);
  EXPECT_EQ(failed.sysError, ENOENT);
  EXPECT_EQ(port->failureReason(),
            (dir / "missing" / "out.pdf").string() + ": No such file or directory");
  // The failed run is not sent again with the next one.
  std::filesystem::create_directory(dir / "missing");
  ASSERT_FALSE(port->send(bytesOf("\x1b@NEXT\r\n")));
  ASSERT_FALSE(port->finishRun());
  EXPECT_EQ(readPdf(dir / "missing" / "out.pdf").lines(1), std::vector<std::string>{"NEXT"});
}

}  // namespace
}  // namespace pelidor::platform
