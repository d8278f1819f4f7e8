// SPDX-License-Identifier: GPL-3.0-or-later
// Export as vCard 3.0: one card per entry, its lines folded and ended by CRLF.
#include "record/places.h"
#include "tools/export_list.h"

namespace pelidor::tools {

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

std::string vcardEntry(const ExportEntry& e) {
  std::string out = foldLine("BEGIN:VCARD");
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
    std::string country = record::isUsStateCode(e.state)    ? "US"
                          : record::isCanadianCode(e.state) ? "CA"
                                                            : "";
    out += foldLine("ADR:;;" + vcardText(e.street) + ";" + vcardText(e.city) + ";" +
                    vcardText(e.state) + ";" + vcardText(e.postalCode) + ";" + country);
  }
  if (!e.telephone.empty()) out += foldLine("TEL;TYPE=VOICE:" + vcardText(e.telephone));
  if (!e.idCode.empty()) out += foldLine("CATEGORIES:" + vcardText(e.idCode));
  out += foldLine("UID:urn:uuid:" + e.uid);
  out += foldLine("END:VCARD");
  return out;
}

}  // namespace pelidor::tools
