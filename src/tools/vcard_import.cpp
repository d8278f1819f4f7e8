// SPDX-License-Identifier: GPL-3.0-or-later
// vCard content lines into import rows.
#include "tools/vcard_import.h"

#include <iconv.h>

#include <algorithm>
#include <optional>

#include "record/text.h"
#include "shell/text.h"
#include "tools/text_decoding.h"

namespace pelidor::tools {

// Turns the lines of a vCard file into import rows, one for each finished card. addLine joins
// folded lines into one pending content line; take splits it, decodes its value to UTF-8 and
// collects the property until END:VCARD, when cardValues picks the row's columns. finish has to
// follow the last line, because the last content line is taken only there. An error in the
// structure goes to read.error and stops the reading, while a value that cannot be decoded is
// noted with its row and the card goes on.
struct VcardProperty {
  int line = 0;
  std::string name;                 // lower case, without its group ("item1.")
  std::vector<std::string> params;  // lower case: "type=work", "pref", "encoding=b"
  std::string value;                // raw
};

namespace {

using Property = VcardProperty;

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// `param` has to be lower case, as splitLine makes the parameters. It is found standing alone
// (TEL;WORK) or as one item of a type list.
bool hasParam(const Property& p, std::string_view param) {
  for (const std::string& q : p.params) {
    if (q == param) return true;
    // TYPE=WORK,VOICE or TYPE="work,voice"
    if (q.starts_with("type=")) {
      std::string types = q.substr(5);
      types.erase(std::remove(types.begin(), types.end(), '"'), types.end());
      std::size_t at = 0;
      // The last item ends at the end of the text, which puts `at` one past it and ends the loop.
      while (at <= types.size()) {
        std::size_t comma = types.find(',', at);
        if (comma == std::string::npos) comma = types.size();
        if (types.substr(at, comma - at) == param) return true;
        at = comma + 1;
      }
    }
  }
  return false;
}

// The first parameter with this key counts. A missing one and one with nothing after the "=" both
// give an empty string.
std::string paramValue(const Property& p, std::string_view key) {
  std::string prefix = std::string(key) + "=";
  for (const std::string& q : p.params) {
    if (q.starts_with(prefix)) return q.substr(prefix.size());
  }
  return {};
}

// PREF alone, TYPE=PREF and PREF=1 count; a lower rank such as PREF=2 does not.
bool preferred(const Property& p) {
  return hasParam(p, "pref") || paramValue(p, "pref") == "1";
}

bool quotedPrintable(const Property& p) {
  return paramValue(p, "encoding") == "quoted-printable" || hasParam(p, "quoted-printable");
}

// Splits a content line "group.NAME;PARAM=X;PARAM:value" (the colon outside quotes).
std::optional<Property> splitLine(const std::string& line, int number) {
  // A colon inside quotes belongs to a parameter: X;P="a:b":c is split before c. With a quote left
  // open no colon is found, and take reports the line.
  bool quoted = false;
  std::size_t colon = std::string::npos;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (!quoted && line[i] == ':') {
      colon = i;
      break;
    }
  }
  if (colon == std::string::npos) return std::nullopt;
  Property p;
  p.line = number;
  p.value = line.substr(colon + 1);
  // Only the part before the colon is made lower case; the value keeps its case.
  std::string head = line.substr(0, colon);
  std::size_t at = 0;
  bool first = true;
  while (at <= head.size()) {
    std::size_t semi = head.find(';', at);
    if (semi == std::string::npos) semi = head.size();
    std::string part = lower(head.substr(at, semi - at));
    if (first) {
      // The group goes: "item1.tel" becomes "tel".
      if (auto dot = part.rfind('.'); dot != std::string::npos) part.erase(0, dot + 1);
      p.name = part;
      first = false;
    } else if (!part.empty()) {
      p.params.push_back(part);
    }
    at = semi + 1;
  }
  return p;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string decodeQuotedPrintable(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // "=41" becomes "A". An "=" without two hex digits behind it is kept as text, unless it is the
    // very last character.
    if (value[i] == '=' && i + 2 < value.size() && hexDigit(value[i + 1]) >= 0 &&
        hexDigit(value[i + 2]) >= 0) {
      out += static_cast<char>(hexDigit(value[i + 1]) * 16 + hexDigit(value[i + 2]));
      i += 2;
    } else if (value[i] == '=' && i + 1 == value.size()) {
      break;  // a soft line break left at the end
    } else {
      out += value[i];
    }
  }
  return out;
}

// The value in UTF-8 from the character set the property names, through iconv.
std::optional<std::string> toUtf8(const std::string& value, const std::string& charset) {
  // Returned unchecked: take runs utf8Error over the result.
  if (charset.empty() || charset == "utf-8" || charset == "us-ascii") return value;
  iconv_t converter = iconv_open("UTF-8", charset.c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  std::string_view in = value;
  int err = convertAppending(converter, in, out);
  // Closed before the result is looked at, so that a failed conversion does not leak the
  // converter.
  iconv_close(converter);
  if (err != 0) return std::nullopt;
  return out;
}

// Splits a structured value at the semicolons that are not escaped, and unescapes each part.
std::vector<std::string> components(std::string_view value) {
  // One part is there from the start, so an empty value gives one empty part and "a;b" gives two.
  std::vector<std::string> parts(1);
  for (std::size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    // "a\;b;c" gives "a;b" and "c". A backslash at the very end has nothing to escape and is kept.
    if (c == '\\' && i + 1 < value.size()) {
      char next = value[++i];
      parts.back() += next == 'n' || next == 'N' ? '\n' : next;
    } else if (c == ';') {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

// Trailing components may be absent, as in "Smith;John"; they read as empty.
std::string part(const std::vector<std::string>& parts, std::size_t i) {
  return i < parts.size() ? parts[i] : std::string();
}

// One card's properties into the column values of an import row.
RowValues cardValues(const std::vector<Property>& card) {
  RowValues row;
  auto set = [&](Column c, std::string v) {
    // Several values in one component (a, b) are joined by the vCard with commas.
    row.value[static_cast<std::size_t>(c)] = std::move(v);
    // Marked present even when the value is empty.
    row.present[static_cast<std::size_t>(c)] = true;
  };
  // These point into `card`, which must not change while they are used. The loop over further
  // addresses and numbers compares them by address to tell the chosen property from the rest.
  const Property* n = nullptr;
  const Property* fn = nullptr;
  const Property* org = nullptr;
  const Property* adr = nullptr;
  const Property* tel = nullptr;
  const Property* categories = nullptr;
  bool organization = false;
  for (const Property& p : card) {
    // Of several N, FN, ORG or CATEGORIES lines the first counts.
    if (p.name == "n" && !n) n = &p;
    if (p.name == "fn" && !fn) fn = &p;
    if (p.name == "org" && !org) org = &p;
    if (p.name == "categories" && !categories) categories = &p;
    if (p.name == "uid" && row.uid.empty()) {
      row.uid = record::trim(p.value);
      // The prefix is nine characters long. Only a UID that has it is made lower case; others keep
      // their spelling.
      if (lower(row.uid).rfind("urn:uuid:", 0) == 0) row.uid = lower(row.uid.substr(9));
    }
    if (p.name == "kind" && lower(p.value) == "org") organization = true;
    if (p.name == "x-abshowas" && lower(p.value) == "company") organization = true;
    // The first address is taken until a preferred one comes; a second preferred one does not
    // replace the first.
    if (p.name == "adr" && (!adr || (preferred(p) && !preferred(*adr)))) adr = &p;
    if (p.name == "tel" && !hasParam(p, "fax") && !hasParam(p, "pager") &&
        (!tel || (preferred(p) && !preferred(*tel)))) {
      tel = &p;
    }
  }
  std::vector<std::string> names = n ? components(n->value) : std::vector<std::string>{};
  // Stays true both without an N and with an N of blanks only. The second, as in "N:;;;;", makes
  // the entry a business; without an N it is personal unless the card says otherwise, and FN
  // becomes the name.
  bool nameless = true;
  for (const std::string& s : names) nameless = nameless && s.find_first_not_of(' ') == s.npos;
  std::string fullName = fn ? part(components(fn->value), 0) : std::string();
  std::string orgName = org ? part(components(org->value), 0) : std::string();
  if (organization || (n && nameless)) {
    set(kKind, "business");
    set(kName, fullName.empty() ? orgName : fullName);
    // With no FN the organization has already become the name, so its own column is left unset.
    if (!fullName.empty()) set(kOrganization, orgName);
  } else {
    set(kKind, "personal");
    if (nameless) {
      set(kName, fullName);  // no N: the reading form of FN
    } else {
      set(kLast, part(names, 0));
      set(kFirst, part(names, 1));
      set(kMiddle, part(names, 2));
      set(kTitle, part(names, 3));
      set(kSuffix, part(names, 4));
    }
    set(kOrganization, orgName);
  }
  if (adr) {
    std::vector<std::string> a = components(adr->value);
    // PO box; extended address; street; locality; region; postal code; country. A street of
    // several lines is joined by the row checker.
    std::string street = streetOrPoBox(part(a, 2), part(a, 0));
    if (!record::isBlank(part(a, 2)) && !record::isBlank(part(a, 0))) {
      row.leftOut.push_back("the PO box \"" + shell::shownSafely(part(a, 0)) +
                            "\" is left out: an entry holds one street/box address, the street "
                            "is taken");
    }
    set(kStreet, street);
    set(kStreet2, part(a, 1));
    set(kCity, part(a, 3));
    set(kState, part(a, 4));
    set(kPostalCode, part(a, 5));
    set(kCountry, part(a, 6));
  }
  if (tel) {
    std::string number = part(components(tel->value), 0);
    if (number.starts_with("tel:")) number.erase(0, 4);  // vCard 4.0's URI form
    set(kTelephone, number);
  }
  // Further addresses and telephones, which an entry has no room for.
  for (const Property& p : card) {
    // An address equal in text to the chosen one is reported too, but one with only blank
    // components is passed over.
    if (p.name == "adr" && &p != adr) {
      std::string shown;
      for (const std::string& c : components(p.value)) {
        if (!record::isBlank(c)) shown += (shown.empty() ? "" : ", ") + c;
      }
      if (!shown.empty()) {
        row.leftOut.push_back("the address \"" + shell::shownSafely(shown) + "\" (ADR, line " +
                              std::to_string(p.line) + ") is left out: an entry holds one address");
      }
    }
    if (p.name == "tel" && &p != tel && !hasParam(p, "fax") && !hasParam(p, "pager")) {
      std::string number = part(components(p.value), 0);
      if (number.starts_with("tel:")) number.erase(0, 4);
      row.leftOut.push_back("the telephone number \"" + shell::shownSafely(number) +
                            "\" (TEL, line " + std::to_string(p.line) +
                            ") is left out: an entry holds one telephone number");
    }
  }
  if (categories) {
    // A list of categories: the first, up to its first comma that is not escaped.
    std::string_view list = categories->value;
    // An escaped character is stepped over with its backslash: in "a\,b,c" `end` stops at 4 and
    // the code is "a,b". After a backslash at the very end it is one past the list, hence the
    // std::min.
    std::size_t end = 0;
    while (end < list.size() && list[end] != ',') end += list[end] == '\\' ? 2 : 1;
    set(kIdCode, part(components(list.substr(0, std::min(end, list.size()))), 0));
  }
  return row;
}

}  // namespace

bool looksLikeVcard(std::string_view text) {
  // A byte-order mark is not skipped here, so it has to be gone from `text` already.
  std::size_t start = text.find_first_not_of(" \t\n");
  if (start == std::string_view::npos) return false;
  return lower(text.substr(start, 11)) == "begin:vcard";
}

VcardReader::VcardReader(bool guessWindows1252)
    : encoding_(guessWindows1252 ? Encoding::unknown : Encoding::utf8) {}
// Defined here, where VcardProperty is a complete type.
VcardReader::~VcardReader() = default;

// Lines are unfolded as they come: an unfolded line is taken when the next one does not
// continue it.
void VcardReader::addLine(std::string_view text) {
  if (!read.error.empty()) return;
  // Blank lines are counted too, so that messages give the line of the file.
  ++number_;
  // This comes before the test for folding: after a soft line break a leading space is part of the
  // text and must stay.
  if (continueQp_ && pending_) {
    pending_->second.pop_back();  // the soft line break
    pending_->second += text;
  } else if (!text.empty() && (text[0] == ' ' || text[0] == '\t') && pending_) {
    // Only one blank marks the fold; further ones belong to the value.
    pending_->second += text.substr(1);
  } else if (!text.empty()) {
    if (pending_) take(pending_->first, pending_->second);
    // Keeps the number of the first line, which messages about the whole unfolded line then name.
    pending_.emplace(number_, std::string(text));
  } else {
    return;
  }
  const std::string& now = pending_->second;
  std::string head = lower(now.substr(0, now.find(':')));
  // The encoding is looked for as well as the "=", since a base64 value may also end in one.
  continueQp_ = head.find("quoted-printable") != std::string::npos && now.ends_with("=");
}

void VcardReader::finish() {
  if (pending_) take(pending_->first, pending_->second);
  pending_.reset();
  if (read.error.empty() && inCard_) {
    read.error = "line " + std::to_string(cardLine_) + ": a vCard without its END:VCARD";
  }
}

void VcardReader::take(int line, const std::string& content) {
  if (!read.error.empty()) return;
  std::optional<Property> p = splitLine(content, line);
  if (!p) {
    read.error = "line " + std::to_string(line) + ": a vCard line without a colon";
    return;
  }
  if (p->name == "begin" && lower(p->value) == "vcard") {
    if (inCard_) {
      // Names the line where the open card began, not that of the second BEGIN.
      read.error = "line " + std::to_string(cardLine_) + ": a vCard without its END:VCARD";
      return;
    }
    inCard_ = true;
    card_.clear();
    badValues_.clear();
    badLine_ = 0;
    cardLine_ = line;
    return;
  }
  if (!inCard_) {
    read.error = "line " + std::to_string(line) + ": text outside BEGIN:VCARD and END:VCARD";
    return;
  }
  if (p->name == "end" && lower(p->value) == "vcard") {
    // The row is built before card_ is cleared, as cardValues reads from it.
    read.rows.push_back({cardLine_, cardValues(card_), std::move(badValues_), badLine_});
    card_.clear();
    badValues_.clear();
    inCard_ = false;
    return;
  }
  std::string encoding = paramValue(*p, "encoding");
  // Left before any decoding, so binary data is never checked as text.
  if (encoding == "b" || encoding == "base64" || hasParam(*p, "base64")) return;  // photos
  // Comes before the character set is dealt with: the escapes stand for bytes in that set, and
  // until they are decoded the value may look like plain ASCII.
  if (quotedPrintable(*p)) p->value = decodeQuotedPrintable(p->value);
  std::string charset = paramValue(*p, "charset");
  if (charset.empty() && encoding_ == Encoding::unknown &&
      std::any_of(p->value.begin(), p->value.end(),
                  [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
    // Decided once, by the first value that has a byte past ASCII and names no character set, and
    // kept for the rest of the file. C3 A9 has the shape of UTF-8; E9 at the end of a value does
    // not, and means Windows-1252.
    encoding_ = utf8Shaped(p->value) ? Encoding::utf8 : Encoding::windows1252;
    if (encoding_ == Encoding::windows1252) read.windows1252Line = line;
  }
  if (charset.empty() && encoding_ == Encoding::windows1252) charset = "windows-1252";
  std::optional<std::string> utf8 = toUtf8(p->value, charset);
  std::string bad = utf8 ? utf8Error(*utf8, line) : std::string();
  if (!utf8 || !bad.empty()) {
    // badLine_ keeps the line of the card's first bad value, while the messages of all of them are
    // joined. The "line N: " that utf8Error puts in front is cut off. The property itself is
    // dropped.
    if (badValues_.empty()) badLine_ = line;
    badValues_ += (badValues_.empty() ? "" : "; ") +
                  (utf8 ? bad.substr(bad.find(": ") + 2)
                        : "the character set " + shell::shownSafely(paramValue(*p, "charset")) +
                              " is not known");
    return;
  }
  p->value = *utf8;
  card_.push_back(std::move(*p));
}

}  // namespace pelidor::tools
