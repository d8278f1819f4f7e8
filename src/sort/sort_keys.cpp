// SPDX-License-Identifier: GPL-3.0-or-later
// Sort keys: building them from an entry's fields and normalising them for comparison.
#include "sort/sort_keys.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "record/plain_letters.h"
#include "record/text.h"
#include "shell/texts.h"

namespace pelidor::sort {
namespace {

using record::Field;
namespace fields = record::fields;

// Where the abbreviation step looks (1-based): past the name kind for order 2, past the state
// code for order 5.
int leadingPosition(SortOrder order) {
  switch (order) {
    case SortOrder::nameBusinessFirst:
      return 2;
    case SortOrder::state:
      return 3;
    default:
      return 1;
  }
}

// Which character the "N" case step capitalises. For order 5 it is the city's first letter,
// so that the cities within one state sort as they do in the city order.
int capitalPosition(SortOrder order) {
  return leadingPosition(order);
}

// Letters a to z become A to Z in eight characters at once; every other character, accented
// letters included, stays.
std::uint64_t capitals(std::uint64_t w) {
  constexpr std::uint64_t ones = 0x0101010101010101;
  constexpr std::uint64_t highBits = 0x80 * ones;
  std::uint64_t low = w & ~highBits;
  std::uint64_t fromA = low + (0x80 - 'a') * ones;      // high bit set from 'a' on
  std::uint64_t pastZ = low + (0x80 - 'z' - 1) * ones;  // high bit set past 'z'
  std::uint64_t small = fromA & ~pastZ & ~w & highBits;
  return w - (small >> 2);  // 0x80 >> 2 is the distance from a to A
}

void capitalise(unsigned char* key, int length) {
  if (length < 8) {
    for (int i = 0; i < length; ++i) key[i] = record::upcase(key[i]);
    return;
  }
  // Whole words, the last one overlapping the one before it where the length is not a multiple
  // of eight: capitalising a character twice changes nothing.
  for (int at = 0;; at += 8) {
    if (at > length - 8) at = length - 8;
    std::uint64_t w;
    std::memcpy(&w, key + at, 8);
    w = capitals(w);
    std::memcpy(key + at, &w, 8);
    if (at == length - 8) break;
  }
}

// Abbreviations are short, and most keys differ from them in the first character or two.
bool sameText(const unsigned char* at, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (at[i] != static_cast<unsigned char>(text[i])) return false;
  }
  return true;
}

constexpr std::array<bool, 256> kIsTrigger = [] {
  std::array<bool, 256> table{};
  for (char c : kTriggerCharacters) table[static_cast<unsigned char>(c)] = true;
  return table;
}();

// Replaces `width` characters at `at` by `with`; the rest of the key moves along.
int replaceAt(unsigned char* key, int length, int capacity, int at, int width,
              std::string_view with) {
  int grown = length - width + static_cast<int>(with.size());
  if (grown > capacity) return length;  // cannot happen for keys built from a record
  std::memmove(key + at + with.size(), key + at + width,
               static_cast<std::size_t>(length - at - width));
  std::memcpy(key + at, with.data(), with.size());
  return grown;
}

int copyField(const unsigned char* record, Field field, unsigned char* out) {
  std::memcpy(out, record + field.offset, static_cast<std::size_t>(field.width));
  return field.width;
}

int buildInto(const unsigned char* record, SortOrder order, unsigned char* out) {
  switch (order) {
    case SortOrder::nameMixed:
      return copyField(record, record::fields::name, out);
    case SortOrder::nameBusinessFirst: {
      int n = copyField(record, record::fields::nameMode, out);
      return n + copyField(record, record::fields::name, out + n);
    }
    case SortOrder::organization:
      return copyField(record, record::fields::organization, out);
    case SortOrder::city: {
      int n = copyField(record, record::fields::city, out);
      return n + copyField(record, record::fields::state, out + n);
    }
    case SortOrder::state: {
      int n = copyField(record, record::fields::state, out);
      return n + copyField(record, record::fields::city, out + n);
    }
    case SortOrder::postalCode:
      return copyField(record, record::fields::postalCode, out);
    case SortOrder::telephone:
      return copyField(record, record::fields::telephone, out);
    case SortOrder::idCode:
      return copyField(record, record::fields::idCode, out);
  }
  return 0;
}

int spellOutAbbreviations(unsigned char* key, int length, int capacity, SortOrder order) {
  int at = leadingPosition(order) - 1;
  if (at >= length || !kIsTrigger[key[at]]) return length;
  for (const PlaceAbbreviation& row : PlaceAbbreviations) {
    int width = static_cast<int>(row.capital.size());
    // Both spellings of a row begin with the same character.
    if (key[at] != row.capital[0] || at + width > length) continue;
    if (sameText(key + at, row.capital)) {
      length = replaceAt(key, length, capacity, at, width, row.capitalExpansion);
      break;
    }
    if (sameText(key + at, row.mixed)) {
      length = replaceAt(key, length, capacity, at, width, row.mixedExpansion);
      break;
    }
  }
  if (order == SortOrder::city || order == SortOrder::state) {
    for (const DirectionAbbreviation& row : DirectionAbbreviations) {
      if (key[at] == row.abbreviation[0] && at + 2 <= length &&
          sameText(key + at, row.abbreviation)) {
        length = replaceAt(key, length, capacity, at, 2, row.expansion);
        break;
      }
    }
  }
  return length;
}

int normaliseInPlace(unsigned char* key, int length, int capacity, SortOrder order,
                     char capitalsOption) {
  if (order == SortOrder::postalCode || order == SortOrder::telephone) return length;
  if (order != SortOrder::idCode) length = spellOutAbbreviations(key, length, capacity, order);
  if (capitalsOption == 'Y') {
    capitalise(key, length);
  } else if (order != SortOrder::idCode) {
    int at = capitalPosition(order) - 1;
    if (at < length) key[at] = record::upcase(key[at]);
  }
  return length;
}

}  // namespace

std::string sortStateText(SortOrder order) {
  using shell::fieldLabels;
  switch (order) {
    case SortOrder::nameMixed:
      return std::string(fieldLabels[shell::kName]);
    case SortOrder::nameBusinessFirst:
      return std::string(fieldLabels[shell::kName]) + ": BUS.,PERS.";
    case SortOrder::organization:
      return std::string(fieldLabels[shell::kOrganization]);
    case SortOrder::city:
      return std::string(fieldLabels[shell::kCity]);
    case SortOrder::state:
      return std::string(fieldLabels[shell::kState]);
    case SortOrder::postalCode:
      return std::string(fieldLabels[shell::kPostalCode]);
    case SortOrder::telephone:
      return std::string(fieldLabels[shell::kTelephone]);
    case SortOrder::idCode:
      return std::string(fieldLabels[shell::kIdCode]);
  }
  return {};
}

bool asksCapitals(SortOrder order) {
  return order != SortOrder::postalCode && order != SortOrder::telephone;
}

bool foldsAccents(SortOrder order, char capitalsOption) {
  return capitalsOption == 'Y' && asksCapitals(order);
}

void foldAccents(unsigned char* key, int length) {
  for (int i = 0; i < length; ++i) key[i] = record::plainCapital(key[i]);
}

std::string buildSortKey(const record::Record& record, SortOrder order) {
  unsigned char key[kMaxKeyLength];
  int length = buildInto(record.data(), order, key);
  return std::string(reinterpret_cast<const char*>(key), static_cast<std::size_t>(length));
}

std::string normaliseSortKey(std::string_view key, SortOrder order, char capitalsOption) {
  std::vector<unsigned char> buffer(key.begin(), key.end());
  buffer.resize(key.size() + 3);  // room for the longest expansion
  int length = normaliseInPlace(buffer.data(), static_cast<int>(key.size()),
                                static_cast<int>(buffer.size()), order, capitalsOption);
  return std::string(reinterpret_cast<const char*>(buffer.data()),
                     static_cast<std::size_t>(length));
}

std::string comparedSortKey(std::string_view normalised, SortOrder order, char capitalsOption) {
  if (!foldsAccents(order, capitalsOption)) return std::string(normalised);
  std::string folded(normalised);
  for (char& c : folded) c = record::plainCapital(c);
  folded.resize(std::max<std::size_t>(folded.size(), kMaxKeyLength), '\0');
  return folded + static_cast<char>(normalised.size()) + std::string(normalised);
}

int sortKeyInto(const unsigned char* record, SortOrder order, char capitalsOption,
                unsigned char* out) {
  int length = buildInto(record, order, out);
  return normaliseInPlace(out, length, kMaxKeyLength, order, capitalsOption);
}

}  // namespace pelidor::sort
