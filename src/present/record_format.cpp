// SPDX-License-Identifier: GPL-3.0-or-later
// Record formatting.
#include "present/record_format.h"

#include <algorithm>
#include <cstring>

#include "record/names.h"
#include "record/text.h"
#include "shell/screen.h"

namespace pelidor::present {
namespace {

// On the screen the name starts in column 8 and the organization in column 37, so 29 characters
// exactly fill the space between them.
constexpr std::size_t kNameLineLength = 29;

// Builds a text in a NameLineBuffer, cutting what would not fit.
class LineBuilder {
 public:
  explicit LineBuilder(NameLineBuffer& buffer) : out_(buffer.text) {}
  void add(std::string_view text) {
    // The room left in the buffer. length_ grows by no more than this, so it never passes 64 and
    // the subtraction cannot wrap: with 60 bytes used, a 10-character part adds 4.
    std::size_t n = std::min(text.size(), sizeof(NameLineBuffer::text) - length_);
    if (n == 0) return;  // an empty part may have no characters to point at
    std::memcpy(out_ + length_, text.data(), n);
    length_ += n;
  }
  std::string_view text(std::size_t longest) const { return {out_, std::min(length_, longest)}; }

 private:
  char* out_;
  std::size_t length_ = 0;
};

}  // namespace

std::string_view formatNameLine(const record::Record& record, NameLineBuffer& buffer) {
  namespace fields = record::fields;
  std::string_view stored(
      reinterpret_cast<const char*>(record.data()) + record::fields::name.offset,
      static_cast<std::size_t>(record::fields::name.width));
  // A business name leaves here as the whole fixed-width field, padding included; the cut to
  // kNameLineLength below is for personal names.
  if (record[0] == 'B') return stored;
  const record::StoredNameParts name = record::storedNameParts(stored);
  const std::string_view suffix = name.suffix, title = name.title;
  LineBuilder line(buffer);
  line.add(name.last);
  line.add(", ");
  line.add(name.first);
  if (!name.middle.empty()) {
    line.add(" ");
    line.add(name.middle);
  }
  // Where the suffix splits around the title. Both characters are searched for, so a comma without
  // a space after it does not count.
  std::size_t comma = suffix.find(", ");
  if (suffix.empty()) {
    // The space is added even when the title is empty too, so such a line ends in a space.
    line.add(" ");
    line.add(title);
  } else if (title.empty()) {
    // A suffix that starts with its own comma follows the name directly: ", PHD" gives SMITH,
    // JOHN, PHD.
    if (comma != 0) line.add(" ");
    line.add(suffix);
  } else if (comma == std::string_view::npos) {
    line.add(" ");
    line.add(suffix);
    line.add(" ");
    line.add(title);
  } else {
    // The title goes before the comma part of the suffix: "JR, PHD" with title "DR." gives SMITH,
    // JOHN JR DR., PHD. With ", PHD" the part before the comma is empty, and the second space is
    // left out to avoid a double one.
    line.add(" ");
    line.add(suffix.substr(0, comma));
    if (comma > 0) line.add(" ");
    line.add(title);
    line.add(suffix.substr(comma));
  }
  return line.text(kNameLineLength);  // only a damaged name field can be longer
}

std::string formatNameLine(const record::Record& record) {
  NameLineBuffer buffer;
  // The view may point into the local buffer, so it is copied before the buffer goes out of scope.
  return std::string(formatNameLine(record, buffer));
}

std::string formatPostalCode(std::string_view field) {
  std::string code(field);
  // Exactly nine characters from here on, so the fixed positions below exist even for a short
  // field.
  code.resize(9, ' ');
  // A sixth character with three blanks after it marks a six-character code: "K1A0B1" becomes K1A
  // 0B1, still followed by its three padding spaces.
  if (record::isBlank(code.substr(6, 3)) && code[5] != ' ')
    return code.substr(0, 3) + " " + code.substr(3);
  std::string out = code.substr(0, 5);
  if (!record::isBlank(code.substr(5, 4))) out += "-" + code.substr(5, 4);
  return out;
}

std::string formatPhone(std::string_view field) {
  std::string phone(field);
  phone.resize(10, ' ');
  if (record::isBlank(phone)) return phone;
  std::string local = phone.substr(3, 3) + "-" + phone.substr(6, 4);
  if (!record::isBlank(phone.substr(0, 3))) return "(" + phone.substr(0, 3) + ") " + local;
  // Six spaces are as wide as "(805) ", so numbers with and without an area code line up.
  return std::string(6, ' ') + local;
}

void showRecordLines(shell::Program& p, int n, const record::Record& record) {
  using namespace shell;
  using record::getField;
  using record::fields::city;
  setColour(p, kYellow);
  printNumber(p, n - 1, join);
  tabTo(p, 8);
  setColour(p, p.colours.accent);
  if (record::isDeletedRecord(record)) {
    printText(p, "~~~~~~~~ DELETED ~~~~~~~~", newline);
    // A deleted record takes two lines as well, which keeps the height of a page of records the
    // same.
    printText(p, "", newline);
    return;
  }
  printText(p, formatNameLine(record), join);
  tabTo(p, 37);
  printText(p, getField(record, record::fields::organization), join);
  tabTo(p, 66);
  printText(p, "CODE: " + getField(record, record::fields::idCode), newline);
  setColour(p, p.colours.text);
  tabTo(p, 8);
  printText(p, getField(record, record::fields::street), join);
  tabTo(p, 30);
  printText(p, getField(record, city), join);
  tabTo(p, 50);
  printText(p, getField(record, record::fields::state), join);
  tabTo(p, 54);
  printText(p, formatPostalCode(getField(record, record::fields::postalCode)), join);
  tabTo(p, 66);
  printText(p, formatPhone(getField(record, record::fields::telephone)), newline);
}

}  // namespace pelidor::present
