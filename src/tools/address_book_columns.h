// SPDX-License-Identifier: GPL-3.0-or-later
// The columns import reads: the list's own (as export writes them) and those of the common
// address-book exports (Google Contacts, Outlook, Thunderbird), matched by their header names
// without regard to case, spaces or punctuation. A row with several addresses or telephones
// gives the one of the best rank that is not empty.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pelidor::tools {

// What a column of a row holds, in the order of a list's fields.
enum Column {
  kRecordColumn,
  kKind,
  kName,
  kTitle,
  kFirst,
  kMiddle,
  kLast,
  kSuffix,
  kOrganization,
  kStreet,
  kCity,
  kState,
  kPostalCode,
  kTelephone,
  kIdCode,
  kPoBox,  // a street/box address that stands in for an empty street
  // Secondary address parts (apartment, suite, floor ...; street lines 2 and 3), which join
  // the street, and the country, which must be the United States or Canada.
  kStreet2,
  kStreet3,
  kCountry,
  kCategories,  // Outlook's categories: the first gives the ID code when it has none
  // The whole address as one formatted text (Outlook.com's Home Address beside Home Street),
  // read only when the place's street and city columns are empty.
  kFormatted,
  kColumnCount
};

// How the messages name a field.
extern const std::array<std::string_view, kColumnCount> kFieldNames;

// A header name compared in lower case with everything but letters and digits left out.
std::string normalName(std::string_view header);

struct HeaderColumns {
  // rank -> the index in the row of each column of that rank (-1: none). Rank 0 holds the
  // list's own columns; higher ranks are the further addresses, telephones and organizations.
  std::map<int, std::array<int, kColumnCount>> byRank;
  std::vector<std::string> unknown;  // header names no list field matches, as written
  std::vector<std::string> names;    // every header name, as written
  bool ownExport = false;            // the header has the Kind column of the program's export
  std::string error;                 // a column named twice, or no name column
};

HeaderColumns readHeader(const std::vector<std::string>& header);

// The value of each column of one row, the best-ranked one not empty where there are several:
// the telephone and the organization each on their own, the address (street or PO box, city,
// state, postal code) as one group from the same place.
struct RowValues {
  std::array<std::string, kColumnCount> value;
  std::array<bool, kColumnCount> present{};  // the header has such a column
  // Values of the row that map to a field but are not taken (a second address or telephone,
  // a PO box beside a street), each said as a warning.
  std::vector<std::string> leftOut;
  // A vCard's UID, without "urn:uuid:", for import --update; empty for other rows.
  std::string uid;
};

RowValues resolveRow(const HeaderColumns& columns, const std::vector<std::string>& fields);

// The street, or when it is blank the PO box that stands in for it: a box of digits alone
// becomes "PO BOX 12".
std::string streetOrPoBox(const std::string& street, const std::string& box);

}  // namespace pelidor::tools
