// SPDX-License-Identifier: GPL-3.0-or-later
// Normalising entries, comparing them and grouping the matches.
#include "tools/duplicate_matcher.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <span>
#include <string_view>

#include "record/names.h"
#include "record/nicknames.h"
#include "record/street_words.h"
#include "record/text.h"

namespace pelidor::tools {
namespace {

using record::getField;
namespace fields = record::fields;

// Plain capitals and digits, single spaces: periods and apostrophes go (L.L.C. is LLC, O'BRIEN
// is OBRIEN), every other character breaks words.
std::string plainWords(std::string_view text) {
  std::string out;
  for (char c : record::plainCapitals(text)) {
    if (c == '.' || c == '\'') continue;
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (keep) {
      out += c;
    } else if (!out.empty() && out.back() != ' ') {
      out += ' ';
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t space = text.find(' ', i);
    if (space == std::string::npos) space = text.size();
    if (space > i) words.push_back(text.substr(i, space - i));
    i = space + 1;
  }
  return words;
}

std::string withoutSpaces(std::string text) {
  std::erase(text, ' ');
  return text;
}

// The American sound key of a name: its first letter and three digits for the sounds after it.
std::string soundKey(std::string_view name) {
  static constexpr std::string_view kCodes = "01230120022455012623010202";  // A to Z
  std::string key;
  char last = 0;
  for (char c : name) {
    if (c < 'A' || c > 'Z') continue;
    char code = kCodes[static_cast<std::size_t>(c - 'A')];
    if (key.empty()) {
      key += c;
      last = code;
      continue;
    }
    if (c == 'H' || c == 'W') continue;  // they do not part two like sounds
    if (code != '0' && code != last) key += code;
    last = code;
    if (key.size() == 4) break;
  }
  if (!key.empty()) key.resize(4, '0');
  return key;
}

constexpr std::string_view kGenerations[] = {"JR", "SR", "II", "III", "IV", "V", "2ND", "3RD"};
constexpr std::string_view kBusinessWords[] = {
    "INC",         "INCORPORATED", "LLC",     "LLP", "LP", "LTD",  "LIMITED", "CORP",
    "CORPORATION", "CO",           "COMPANY", "PLC", "PC", "PLLC", "LTEE",    "CIE"};
// Units and their designators are left out of the street key: a number after one is kept.
constexpr std::string_view kUnitWords[] = {"APT",    "STE",  "UNIT", "#",    "SUITE", "APP",
                                           "BUREAU", "RM",   "FL",   "BLDG", "LOT",   "SPC",
                                           "TRLR",   "DEPT", "PIER", "SLIP", "HNGR",  "UNITE"};

bool among(std::span<const std::string_view> words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

std::string streetKey(std::string_view street, std::string_view state) {
  std::string standard = record::standardStreet(street, record::postOfficeFor(state, street));
  std::vector<std::string> words = wordsOf(standard);
  std::string key;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i >= 2 && among(kUnitWords, words[i])) continue;
    std::string w = plainWords(words[i]);
    if (w.empty()) continue;
    if (!key.empty()) key += ' ';
    key += w;
  }
  return key;
}

std::string postalKey(std::string_view stored) {
  std::string code;
  for (char c : record::plainCapitals(stored)) {
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) code += c;
  }
  const bool digits = std::all_of(code.begin(), code.end(), [](char c) { return c <= '9'; });
  if (digits && code.size() >= 5) return code.substr(0, 5);
  return code;
}

// Given names agree when equal, one the initial of the other, or through the nicknames.
bool namesAgree(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return a == b;
  if (a.size() == 1 || b.size() == 1) return a[0] == b[0];
  return record::givenNamesAgree(a, b);
}

bool middlesAgree(const std::string& a, const std::string& b) {
  return a.empty() || b.empty() || namesAgree(a, b);
}

bool sameNames(const MatchEntry& a, const MatchEntry& b) {
  if (a.business != b.business) return false;
  if (a.business) return !a.businessName.empty() && a.businessName == b.businessName;
  return !a.last.empty() && a.last == b.last && a.generation == b.generation &&
         namesAgree(a.first, b.first) && middlesAgree(a.middle, b.middle);
}

bool sameAddress(const MatchEntry& a, const MatchEntry& b) {
  if (a.street.empty() || a.street != b.street) return false;
  if (!a.postal.empty() && !b.postal.empty()) return a.postal == b.postal;
  return !a.city.empty() && a.city == b.city && a.state == b.state;
}

bool sameTelephone(const MatchEntry& a, const MatchEntry& b) {
  if (a.telephone.size() < 7 || b.telephone.size() < 7) return false;
  if (a.telephone.size() == b.telephone.size()) return a.telephone == b.telephone;
  // One without its area code: the 7 digits of the number itself.
  return a.telephone.substr(a.telephone.size() - 7) == b.telephone.substr(b.telephone.size() - 7);
}

}  // namespace

MatchEntry matchEntry(const record::Record& record, int list, int number) {
  MatchEntry e;
  e.list = list;
  e.number = number;
  const std::string name = getField(record, record::fields::name);
  e.business = record[0] == 'B';
  if (e.business) {
    std::vector<std::string> words = wordsOf(plainWords(name));
    if (!words.empty() && words.front() == "THE") words.erase(words.begin());
    while (words.size() > 1 && among(kBusinessWords, words.back())) words.pop_back();
    for (const std::string& w : words) {
      if (!e.businessName.empty()) e.businessName += ' ';
      e.businessName += w == "AND" ? "&" : w;
    }
    e.soundKey = soundKey(withoutSpaces(e.businessName));
  } else {
    record::StoredNameParts parts = record::storedNameParts(name);
    e.last = withoutSpaces(plainWords(parts.last));
    e.first = withoutSpaces(plainWords(parts.first));
    e.middle = withoutSpaces(plainWords(parts.middle));
    for (const std::string& w : wordsOf(plainWords(parts.suffix))) {
      if (among(kGenerations, w)) {
        e.generation = w == "2ND" ? "II" : w == "3RD" ? "III" : w;
        break;
      }
    }
    e.soundKey = soundKey(e.last);
  }
  e.state = plainWords(getField(record, record::fields::state));
  e.street = streetKey(record::trimRight(getField(record, record::fields::street)), e.state);
  e.city = plainWords(getField(record, record::fields::city));
  e.postal = postalKey(getField(record, record::fields::postalCode));
  for (char c : getField(record, record::fields::telephone)) {
    if (c >= '0' && c <= '9') e.telephone += c;
  }
  for (record::Field f :
       {record::fields::name, record::fields::organization, record::fields::street,
        record::fields::city, record::fields::state, record::fields::postalCode,
        record::fields::telephone, record::fields::idCode}) {
    if (!record::isBlank(getField(record, f))) ++e.filledFields;
  }
  return e;
}

unsigned matchReasons(const MatchEntry& a, const MatchEntry& b, bool household) {
  unsigned reasons = 0;
  const bool names = sameNames(a, b);
  const bool address = sameAddress(a, b);
  if (names && address) reasons |= kSameNameAndAddress;
  if (names && sameTelephone(a, b)) reasons |= kSameTelephoneAndNames;
  if (household && reasons == 0 && address && !a.business && !b.business && !a.last.empty() &&
      a.last == b.last) {
    reasons |= kSameHousehold;
  }
  return reasons;
}

std::string reasonsText(unsigned reasons) {
  std::string out;
  auto add = [&](unsigned bit, std::string_view text) {
    if ((reasons & bit) == 0) return;
    if (!out.empty()) out += "; ";
    out += text;
  };
  add(kSameNameAndAddress, "same name and address");
  add(kSameTelephoneAndNames, "same telephone and names that agree");
  add(kSameHousehold, "same last name at the same address");
  return out;
}

namespace {

// The keys an entry is filed under and those it is looked up by: the sound key of its name
// with its street and postal code, with its street and city (those without a postal code are
// compared by the city), and with its telephone's own 7 digits. Two entries that can match
// share one: the same address needs the same street, and the same postal code or, where one
// lacks it, the same city.
std::vector<std::string> keysOf(const MatchEntry& e, bool lookUp) {
  std::vector<std::string> keys;
  if (e.soundKey.empty()) return keys;
  const std::string name = std::string(e.business ? "B" : "P") + e.soundKey + "|";
  if (!e.street.empty()) {
    const std::string place = e.street + "|" + e.city + "|" + e.state;
    if (!e.postal.empty()) {
      keys.push_back(name + "A" + e.street + "|" + e.postal);
      keys.push_back(name + (lookUp ? "N" : "C") + place);
    } else {
      keys.push_back(name + "N" + place);
      if (lookUp) keys.push_back(name + "C" + place);
    }
  }
  if (e.telephone.size() >= 7) {
    keys.push_back(name + "T" + e.telephone.substr(e.telephone.size() - 7));
  }
  return keys;
}

}  // namespace

void MatchIndex::add(const MatchEntry& entry, int id) {
  for (std::string& key : keysOf(entry, false)) buckets_[std::move(key)].push_back(id);
}

std::vector<int> MatchIndex::candidates(const MatchEntry& entry) const {
  std::vector<int> out;
  for (const std::string& key : keysOf(entry, true)) {
    if (auto found = buckets_.find(key); found != buckets_.end()) {
      out.insert(out.end(), found->second.begin(), found->second.end());
    }
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::vector<MatchPair> matchingPairs(const std::vector<MatchEntry>& entries, bool household) {
  // Every key of every entry, as a hash beside the entry, sorted: the entries of one key stand
  // together, and only they are compared (a hash shared by chance costs a comparison more).
  // A city key pairs two entries only when one of them lacks a postal code.
  struct Filed {
    std::uint64_t key;
    int id;
    bool postal;  // filed under its city while it has a postal code
  };
  std::vector<Filed> filed;
  filed.reserve(entries.size() * 3);
  const std::hash<std::string> hash;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const int id = static_cast<int>(i);
    for (std::string& key : keysOf(entries[i], false)) {
      // Postal entries file their city key as "C", the others as "N": both are one key here.
      const std::size_t at = key.find('|') + 1;
      const bool city = key[at] == 'C' || key[at] == 'N';
      const bool postal = key[at] == 'C';
      if (city) key[at] = 'C';
      filed.push_back({hash(key), id, postal});
    }
  }
  std::sort(filed.begin(), filed.end(), [](const Filed& x, const Filed& y) {
    return x.key != y.key ? x.key < y.key : x.id < y.id;
  });
  std::vector<std::pair<int, int>> candidates;
  for (std::size_t from = 0; from < filed.size();) {
    std::size_t to = from + 1;
    while (to < filed.size() && filed[to].key == filed[from].key) ++to;
    for (std::size_t x = from; x < to; ++x) {
      for (std::size_t y = x + 1; y < to; ++y) {
        if (filed[x].postal && filed[y].postal) continue;
        if (filed[x].id != filed[y].id) candidates.emplace_back(filed[x].id, filed[y].id);
      }
    }
    from = to;
  }
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  std::vector<MatchPair> pairs;
  for (const auto& [a, b] : candidates) {
    if (unsigned reasons = matchReasons(entries[static_cast<std::size_t>(a)],
                                        entries[static_cast<std::size_t>(b)], household)) {
      pairs.push_back({a, b, reasons});
    }
  }
  return pairs;
}

std::vector<DuplicateGroup> groupPairs(std::size_t entries, const std::vector<MatchPair>& pairs) {
  std::vector<int> parent(entries);
  std::iota(parent.begin(), parent.end(), 0);
  auto root = [&](int x) {
    while (parent[static_cast<std::size_t>(x)] != x) {
      int up = parent[static_cast<std::size_t>(x)];
      parent[static_cast<std::size_t>(x)] = parent[static_cast<std::size_t>(up)];
      x = up;
    }
    return x;
  };
  for (const MatchPair& p : pairs) {
    int ra = root(p.a), rb = root(p.b);
    if (ra != rb) parent[static_cast<std::size_t>(std::max(ra, rb))] = std::min(ra, rb);
  }
  std::unordered_map<int, std::size_t> groupOf;  // root -> group
  std::vector<DuplicateGroup> groups;
  std::vector<int> touched;
  for (const MatchPair& p : pairs) {
    touched.push_back(p.a);
    touched.push_back(p.b);
  }
  std::sort(touched.begin(), touched.end());
  touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
  for (int member : touched) {
    int r = root(member);
    auto [it, added] = groupOf.emplace(r, groups.size());
    if (added) groups.emplace_back();
    groups[it->second].members.push_back(member);
  }
  for (const MatchPair& p : pairs) groups[groupOf[root(p.a)]].reasons |= p.reasons;
  return groups;
}

}  // namespace pelidor::tools
