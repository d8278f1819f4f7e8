// Record formatting.
#include "present/record_format.h"

#include "entry/names.h"
#include "shell/screen.h"

namespace pelidor::present {
namespace {

bool allSpaces(std::string_view s) {
  return s.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace

std::string formatNameLine(const datafile::Record& record) {
  std::string nameField = datafile::getField(record, datafile::fields::name);
  if (record[0] == 'B') return nameField;
  entry::PersonalName name = entry::splitPersonalName(nameField);
  std::string line = name.last + ", " + name.first;
  if (!name.middle.empty()) line += " " + name.middle;
  const std::string& suffix = name.suffix;
  const std::string& title = name.title;
  auto comma = suffix.find(", ");
  if (suffix.empty()) {
    line += " " + title;
  } else if (title.empty()) {
    line += comma == 0 ? suffix : " " + suffix;
  } else if (comma == std::string::npos) {
    line += " " + suffix + " " + title;
  } else if (comma == 0) {
    line += " " + title + suffix;
  } else {
    line += " " + suffix.substr(0, comma) + " " + title + suffix.substr(comma);
  }
  if (line.size() > 29) line.resize(29);  // only a damaged name field can be longer
  return line;
}

std::string formatPostalCode(std::string_view field) {
  std::string code(field);
  code.resize(9, ' ');
  if (allSpaces(code.substr(6, 3)) && code[5] != ' ')
    return code.substr(0, 3) + " " + code.substr(3);
  std::string out = code.substr(0, 5);
  if (!allSpaces(code.substr(5, 4))) out += "-" + code.substr(5, 4);
  return out;
}

std::string formatPhone(std::string_view field) {
  std::string phone(field);
  phone.resize(10, ' ');
  if (allSpaces(phone)) return phone;
  std::string local = phone.substr(3, 3) + "-" + phone.substr(6, 4);
  if (!allSpaces(phone.substr(0, 3))) return "(" + phone.substr(0, 3) + ") " + local;
  return std::string(6, ' ') + local;
}

void showRecordLines(shell::Program& p, int n, const datafile::Record& record) {
  using namespace shell;
  using datafile::getField;
  using datafile::fields::city;
  setColour(p, kYellow);
  printNumber(p, n - 1, join);
  tabTo(p, 8);
  setColour(p, p.colours.accent);
  if (datafile::isDeletedRecord(record)) {
    printText(p, "~~~~~~~~ DELETED ~~~~~~~~", newline);
    printText(p, "", newline);
    return;
  }
  printText(p, formatNameLine(record), join);
  tabTo(p, 37);
  printText(p, getField(record, datafile::fields::organization), join);
  tabTo(p, 66);
  printText(p, "CODE: " + getField(record, datafile::fields::idCode), newline);
  setColour(p, p.colours.text);
  tabTo(p, 8);
  printText(p, getField(record, datafile::fields::street), join);
  tabTo(p, 30);
  printText(p, getField(record, city), join);
  tabTo(p, 50);
  printText(p, getField(record, datafile::fields::state), join);
  tabTo(p, 54);
  printText(p, formatPostalCode(getField(record, datafile::fields::postalCode)), join);
  tabTo(p, 66);
  printText(p, formatPhone(getField(record, datafile::fields::telephone)), newline);
}

}  // namespace pelidor::present
