// Export of a data file as CSV, vCard 3.0 or JSON.
#include "tools/export_list.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>

#include "entry/validation.h"
#include "platform/cp437.h"
#include "present/record_format.h"
#include "tools/csv.h"
#include "tools/list_tools.h"

namespace pelidor::tools {
namespace {

using datafile::getField;
namespace fields = datafile::fields;

std::string trimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string trim(std::string s) {
  s = trimRight(std::move(s));
  s.erase(0, s.find_first_not_of(' ') == std::string::npos ? s.size() : s.find_first_not_of(' '));
  return s;
}

std::string utf8(std::string_view cp437) {
  return platform::cp437ToUtf8(cp437);
}

// SHA-1 (FIPS 180-4), for the name-based UUIDs of the vCards.
std::array<std::uint8_t, 20> sha1(std::string_view data) {
  std::uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  std::string message(data);
  std::uint64_t bits = static_cast<std::uint64_t>(data.size()) * 8;
  message += '\x80';
  while (message.size() % 64 != 56) message += '\0';
  for (int i = 7; i >= 0; --i) message += static_cast<char>((bits >> (i * 8)) & 0xFF);
  auto rotl = [](std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); };
  for (std::size_t block = 0; block < message.size(); block += 64) {
    std::uint32_t w[80];
    for (int t = 0; t < 16; ++t) {
      auto byte = [&](int k) {
        return static_cast<std::uint32_t>(
            static_cast<unsigned char>(message[block + static_cast<std::size_t>(t * 4 + k)]));
      };
      w[t] = (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
    }
    for (int t = 16; t < 80; ++t) w[t] = rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int t = 0; t < 80; ++t) {
      std::uint32_t f, k;
      if (t < 20) {
        f = (b & c) | (~b & d);
        k = 0x5A827999;
      } else if (t < 40) {
        f = b ^ c ^ d;
        k = 0x6ED9EBA1;
      } else if (t < 60) {
        f = (b & c) | (b & d) | (c & d);
        k = 0x8F1BBCDC;
      } else {
        f = b ^ c ^ d;
        k = 0xCA62C1D6;
      }
      std::uint32_t temp = rotl(a, 5) + f + e + k + w[t];
      e = d;
      d = c;
      c = rotl(b, 30);
      b = a;
      a = temp;
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
  }
  std::array<std::uint8_t, 20> digest{};
  for (int i = 0; i < 20; ++i) {
    digest[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(h[i / 4] >> (24 - 8 * (i % 4)));
  }
  return digest;
}

// The namespace of the program's entry UUIDs (a random UUID, fixed once and for all).
constexpr std::array<std::uint8_t, 16> kEntryNamespace = {
    0x08, 0xa1, 0x5a, 0xe5, 0x27, 0xeb, 0x4b, 0x92, 0x8a, 0x1d, 0x67, 0x32, 0x60, 0x01, 0x81, 0x5f};

// A name-based UUID (version 5) in its usual written form.
std::string uuidV5(std::string_view name) {
  std::string input(reinterpret_cast<const char*>(kEntryNamespace.data()), kEntryNamespace.size());
  input += name;
  std::array<std::uint8_t, 20> digest = sha1(input);
  digest[6] = static_cast<std::uint8_t>((digest[6] & 0x0F) | 0x50);
  digest[8] = static_cast<std::uint8_t>((digest[8] & 0x3F) | 0x80);
  constexpr std::string_view hex = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 0x0F];
  }
  return out;
}

std::string jsonString(std::string_view value) {
  std::string out = "\"";
  for (char c : value) {
    auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

// The fields of an entry in column order, the record number first.
std::vector<std::string> columnValues(const ExportEntry& e) {
  return {std::to_string(e.number),
          e.business ? "business" : "personal",
          e.name,
          e.parts.title,
          e.parts.first,
          e.parts.middle,
          e.parts.last,
          e.parts.suffix,
          e.organization,
          e.street,
          e.city,
          e.state,
          e.postalCode,
          e.telephone,
          e.idCode};
}

}  // namespace

const std::vector<std::string_view> kColumnNames = {
    "Record",      "Kind",           "Name",        "Title",        "First name",
    "Middle name", "Last name",      "Suffix",      "Organization", "Street",
    "City",        "State/province", "Postal code", "Telephone",    "ID code"};
const std::vector<std::string_view> kJsonKeys = {
    "record",       "kind",   "name", "title", "firstName",  "middleName", "lastName", "suffix",
    "organization", "street", "city", "state", "postalCode", "telephone",  "idCode"};

std::string entryUid(const datafile::Record& record, int occurrence) {
  std::string key = getField(record, fields::nameMode) + getField(record, fields::name) +
                    getField(record, fields::organization);
  if (occurrence > 1) key += "#" + std::to_string(occurrence);
  return uuidV5(key);
}

std::vector<ExportEntry> exportEntries(const PathList& list) {
  std::vector<ExportEntry> entries;
  std::map<std::string, int> seen;  // entries alike in name mode, name and organization
  for (int n = 2; n <= list.lastRecord; ++n) {
    datafile::Record record = recordAt(list, n);
    if (datafile::isDeletedRecord(record)) continue;
    ExportEntry e;
    e.number = n - 1;
    e.business = record[0] == 'B';
    std::string nameField = getField(record, fields::name);
    if (e.business) {
      e.name = utf8(trimRight(nameField));
    } else {
      entry::PersonalName parts = entry::splitPersonalName(nameField);
      e.name = utf8(trimRight(entry::naturalOrderName(parts)));
      e.parts = {utf8(parts.title), utf8(parts.first), utf8(parts.middle), utf8(parts.last),
                 utf8(parts.suffix)};
    }
    e.organization = utf8(trimRight(getField(record, fields::organization)));
    e.street = utf8(trimRight(getField(record, fields::street)));
    e.city = utf8(trimRight(getField(record, fields::city)));
    e.state = utf8(trimRight(getField(record, fields::state)));
    e.postalCode = utf8(trimRight(present::formatPostalCode(getField(record, fields::postalCode))));
    e.telephone = utf8(trim(present::formatPhone(getField(record, fields::telephone))));
    e.idCode = utf8(trimRight(getField(record, fields::idCode)));
    std::string key = getField(record, fields::nameMode) + getField(record, fields::name) +
                      getField(record, fields::organization);
    e.uid = entryUid(record, ++seen[key]);
    entries.push_back(std::move(e));
  }
  return entries;
}

std::string spreadsheetSafe(std::string_view value) {
  std::size_t first = value.find_first_not_of('\'');
  if (first != std::string_view::npos &&
      std::string_view("=+-@").find(value[first]) != std::string_view::npos) {
    return "'" + std::string(value);
  }
  return std::string(value);
}

std::string toCsv(const std::vector<ExportEntry>& entries) {
  std::vector<std::string> header(kColumnNames.begin(), kColumnNames.end());
  std::string out = csvRow(header);
  for (const ExportEntry& e : entries) {
    std::vector<std::string> values = columnValues(e);
    for (std::string& v : values) v = spreadsheetSafe(v);
    out += csvRow(values);
  }
  return out;
}

std::string foldLine(std::string_view line) {
  constexpr std::size_t kWidth = 75;
  std::string out;
  std::size_t room = kWidth;  // octets the current physical line still takes
  while (line.size() > room) {
    std::size_t cut = room;
    // Back up to the first octet of a UTF-8 character.
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    out += line.substr(0, cut);
    out += "\r\n ";
    line.remove_prefix(cut);
    room = kWidth - 1;
  }
  out += line;
  out += "\r\n";
  return out;
}

std::string vcardText(std::string_view value) {
  std::string out;
  for (char c : value) {
    if (c == '\\' || c == ',' || c == ';') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c != '\r') {
      out += c;
    }
  }
  return out;
}

std::string toVcard(const std::vector<ExportEntry>& entries) {
  std::string out;
  for (const ExportEntry& e : entries) {
    out += foldLine("BEGIN:VCARD");
    out += foldLine("VERSION:3.0");
    out += foldLine("FN:" + vcardText(e.name));
    if (e.business) {
      out += foldLine("N:;;;;");
    } else {
      // A suffix kept behind a comma (", PHD") goes into N without the comma.
      std::string suffix = e.parts.suffix;
      if (suffix.rfind(", ", 0) == 0) suffix.erase(0, 2);
      out += foldLine("N:" + vcardText(e.parts.last) + ";" + vcardText(e.parts.first) + ";" +
                      vcardText(e.parts.middle) + ";" + vcardText(e.parts.title) + ";" +
                      vcardText(suffix));
    }
    if (!e.organization.empty()) out += foldLine("ORG:" + vcardText(e.organization));
    if (!e.street.empty() || !e.city.empty() || !e.state.empty() || !e.postalCode.empty()) {
      std::string country = entry::isUsStateCode(e.state)    ? "US"
                            : entry::isCanadianCode(e.state) ? "CA"
                                                             : "";
      out += foldLine("ADR:;;" + vcardText(e.street) + ";" + vcardText(e.city) + ";" +
                      vcardText(e.state) + ";" + vcardText(e.postalCode) + ";" + country);
    }
    if (!e.telephone.empty()) out += foldLine("TEL;TYPE=VOICE:" + vcardText(e.telephone));
    if (!e.idCode.empty()) out += foldLine("CATEGORIES:" + vcardText(e.idCode));
    out += foldLine("UID:urn:uuid:" + e.uid);
    out += foldLine("END:VCARD");
  }
  return out;
}

std::string toJson(const std::vector<ExportEntry>& entries) {
  std::string out = "[";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::vector<std::string> values = columnValues(entries[i]);
    out += i == 0 ? "\n  {" : ",\n  {";
    for (std::size_t k = 0; k < values.size(); ++k) {
      if (k > 0) out += ", ";
      out += jsonString(kJsonKeys[k]) + ": ";
      out += k == 0 ? values[k] : jsonString(values[k]);
    }
    out += "}";
  }
  out += entries.empty() ? "]\n" : "\n]\n";
  return out;
}

namespace {

constexpr std::string_view kExportHelp =
    "Usage: pelidor export FILE.PLD [--format csv|vcard|json] [--output PATH]\n"
    "Writes every entry of the list FILE.PLD that is not deleted, in file order, in UTF-8.\n"
    "\n"
    "  --format csv    comma-separated values with a header row (the default)\n"
    "  --format vcard  one vCard 3.0 per entry, for address books\n"
    "  --format json   an array of objects with the columns of the CSV\n"
    "  --output PATH   write to PATH instead of the standard output\n"
    "  --help          show this help and exit\n"
    "\n"
    "Exit status: 0 done, 1 the list could not be read or the output written, 2 bad usage.\n";

}  // namespace

int exportCommand(const std::vector<std::string>& args) {
  constexpr std::string_view tool = "export";
  ToolArgs a = parseToolArgs(args, {"--format", "--output"}, {{"-o", "--output"}});
  if (!a.error.empty()) return usageError(tool, a.error);
  if (a.help) {
    std::fputs(std::string(kExportHelp).c_str(), stdout);
    return 0;
  }
  if (a.files.size() != 1) {
    return usageError(tool, a.files.empty() ? "no list file given" : "one list file only");
  }
  ExportFormat format = ExportFormat::csv;
  if (auto f = a.options.find("--format"); f != a.options.end()) {
    if (f->second == "csv") {
      format = ExportFormat::csv;
    } else if (f->second == "vcard") {
      format = ExportFormat::vcard;
    } else if (f->second == "json") {
      format = ExportFormat::json;
    } else {
      return usageError(tool, "--format takes csv, vcard or json, not " + f->second);
    }
  }
  std::string output = a.options.count("--output") ? a.options["--output"] : "-";
  if (output.empty()) return usageError(tool, "--output needs a path");

  PathList list;
  const std::string& file = a.files[0];
  if (std::string error = readPathList(file, list); !error.empty()) {
    toolMessage(tool, "cannot read " + file + ": " + error);
    return 1;
  }
  if (!isDataFileList(list)) {
    toolMessage(tool, file + " is not a data file of this program");
    return 1;
  }
  std::error_code ec;
  if (output != "-" && std::filesystem::equivalent(file, output, ec)) {
    toolMessage(tool, "the output " + output + " is the list itself; nothing written");
    return 1;
  }
  std::vector<ExportEntry> entries = exportEntries(list);
  std::string text = format == ExportFormat::csv     ? toCsv(entries)
                     : format == ExportFormat::vcard ? toVcard(entries)
                                                     : toJson(entries);
  std::string error = output == "-" ? writeAll(1, text) : replaceFile(output, text);
  if (!error.empty()) {
    toolMessage(tool, output == "-" ? "cannot write the standard output: " + error : error);
    return 1;
  }
  return 0;
}

}  // namespace pelidor::tools
