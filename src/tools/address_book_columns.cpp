// SPDX-License-Identifier: GPL-3.0-or-later
// Header names of the list's own CSV and of the common address-book exports.
#include "tools/address_book_columns.h"

#include <optional>
#include <utility>

#include "record/text.h"
#include "shell/text.h"

namespace pelidor::tools {
namespace {

// Where one header name leads. readHeader stores the index of a matching column under
// byRank[rank][column], and resolveRow walks the ranks upward from 0, so the lower number wins.
// Several names may share one Role: "Zip" and "Postal Code" both give the postal code of rank 0.
struct Role {
  Column column;
  int rank;
};

// Ranks of the places an address or a telephone comes from, best first. The list's own
// columns are rank 0.
constexpr int kBusiness = 1, kHome = 2, kOther = 3;
// The numbered columns get ranks 11 to 19. The tables below use 0 to 9, so a numbered column
// neither shares a slot with a named one nor comes before it.
constexpr int kGoogleFirst = 10;  // Address 1, Phone 1 and so on: 10 + the number

// The keys must be written as normalName leaves a header, in lower-case letters and digits alone,
// or the lookup in readHeader cannot match them: "Business Street" is found as "businessstreet".
// Telephones and places use the same rank numbers without meaning the same place. Rank 2 holds
// both Home Street and Business Phone, which do not clash because each column has its own slot
// within a rank.
std::map<std::string, Role> buildNames() {
  std::map<std::string, Role> names = {
      // The list's own columns and their common spellings.
      {"record", {kRecordColumn, 0}},
      {"recordnumber", {kRecordColumn, 0}},
      {"number", {kRecordColumn, 0}},
      {"kind", {kKind, 0}},
      {"namemode", {kKind, 0}},
      {"type", {kKind, 0}},
      {"name", {kName, 0}},
      {"fullname", {kName, 0}},
      {"displayname", {kName, 0}},
      {"title", {kTitle, 0}},
      {"prefix", {kTitle, 0}},
      {"nameprefix", {kTitle, 0}},
      {"first", {kFirst, 0}},
      {"firstname", {kFirst, 0}},
      {"givenname", {kFirst, 0}},
      {"middle", {kMiddle, 0}},
      {"middlename", {kMiddle, 0}},
      {"additionalname", {kMiddle, 0}},
      {"last", {kLast, 0}},
      {"lastname", {kLast, 0}},
      {"surname", {kLast, 0}},
      {"familyname", {kLast, 0}},
      {"suffix", {kSuffix, 0}},
      {"namesuffix", {kSuffix, 0}},
      {"organization", {kOrganization, 0}},
      {"organisation", {kOrganization, 0}},
      {"organizationname", {kOrganization, 0}},
      {"company", {kOrganization, 0}},
      {"street", {kStreet, 0}},
      {"streetboxaddress", {kStreet, 0}},
      {"streetaddress", {kStreet, 0}},
      {"address", {kStreet, 0}},
      {"pobox", {kPoBox, 0}},
      {"street2", {kStreet2, 0}},
      {"streetline2", {kStreet2, 0}},
      {"addressline2", {kStreet2, 0}},
      {"extendedaddress", {kStreet2, 0}},
      {"street3", {kStreet3, 0}},
      {"streetline3", {kStreet3, 0}},
      {"addressline3", {kStreet3, 0}},
      {"country", {kCountry, 0}},
      {"countryregion", {kCountry, 0}},
      {"categories", {kCategories, 0}},
      {"city", {kCity, 0}},
      {"state", {kState, 0}},
      {"province", {kState, 0}},
      {"stateprovince", {kState, 0}},
      {"region", {kState, 0}},
      {"postalcode", {kPostalCode, 0}},
      {"postcode", {kPostalCode, 0}},
      {"zip", {kPostalCode, 0}},
      {"zipcode", {kPostalCode, 0}},
      {"telephone", {kTelephone, 0}},
      {"telephonenumber", {kTelephone, 0}},
      {"phone", {kTelephone, 0}},
      {"phonenumber", {kTelephone, 0}},
      {"idcode", {kIdCode, 0}},
      {"id", {kIdCode, 0}},
      // Telephones of Outlook and Thunderbird, best first.
      {"primaryphone", {kTelephone, 1}},
      {"businessphone", {kTelephone, 2}},
      {"workphone", {kTelephone, 2}},
      {"companymainphone", {kTelephone, 3}},
      {"businessphone2", {kTelephone, 4}},
      {"homephone", {kTelephone, 5}},
      {"homephone2", {kTelephone, 6}},
      {"mobilephone", {kTelephone, 7}},
      {"mobilenumber", {kTelephone, 7}},
      {"cellphone", {kTelephone, 7}},
      {"otherphone", {kTelephone, 8}},
      {"carphone", {kTelephone, 9}},
  };
  // Addresses of Outlook (Business Street ...) and Thunderbird (Work Address, Work ZipCode ...).
  const std::pair<std::string_view, int> places[] = {
      {"business", kBusiness}, {"work", kBusiness}, {"home", kHome}, {"other", kOther}};
  // "business" and "work" are one place with one rank. A header with both Business City and Work
  // City therefore fills the same slot twice, and readHeader refuses it.
  for (auto [place, rank] : places) {
    std::string p(place);
    names[p + "street"] = {kStreet, rank};
    // Thunderbird's Home Address is the street; beside a Home Street (Outlook.com) it is the
    // whole address formatted. readHeader tells them apart.
    names[p + "address"] = {kFormatted, rank};
    names[p + "pobox"] = {kPoBox, rank};
    names[p + "street2"] = {kStreet2, rank};
    names[p + "address2"] = {kStreet2, rank};
    names[p + "street3"] = {kStreet3, rank};
    names[p + "country"] = {kCountry, rank};
    names[p + "countryregion"] = {kCountry, rank};
    names[p + "city"] = {kCity, rank};
    names[p + "state"] = {kState, rank};
    names[p + "postalcode"] = {kPostalCode, rank};
    names[p + "zipcode"] = {kPostalCode, rank};
    names[p + "zip"] = {kPostalCode, rank};
  }
  // Google Contacts: Address 1 - Street, Phone 1 - Value, Organization 1 - Name ...
  for (int n = 1; n <= 9; ++n) {
    // "Address 1 - Street" is normalized to "address1street" and gets rank 11; "Phone 2 - Value"
    // becomes "phone2value" with rank 12. Numbers from 10 up have no key, so readHeader lists such
    // columns as unknown.
    std::string a = "address" + std::to_string(n);
    int rank = kGoogleFirst + n;
    names[a + "street"] = {kStreet, rank};
    names[a + "pobox"] = {kPoBox, rank};
    names[a + "extendedaddress"] = {kStreet2, rank};
    names[a + "country"] = {kCountry, rank};
    names[a + "city"] = {kCity, rank};
    names[a + "region"] = {kState, rank};
    names[a + "postalcode"] = {kPostalCode, rank};
    names["phone" + std::to_string(n) + "value"] = {kTelephone, rank};
    names["organization" + std::to_string(n) + "name"] = {kOrganization, rank};
  }
  return names;
}

// The map is built on the first call and then kept for the life of the program. readHeader relies
// on getting the same map each time, as it compares an iterator from one call with end() from
// another.
const std::map<std::string, Role>& columnNames() {
  static const std::map<std::string, Role> names = buildNames();
  return names;
}

// The columns that resolveRow takes as one group from a single rank, so that the street of one
// place is not joined to the city of another. The remaining columns are chosen each on its own.
bool isAddressColumn(int c) {
  return c == kStreet || c == kPoBox || c == kCity || c == kState || c == kPostalCode ||
         c == kStreet2 || c == kStreet3 || c == kCountry || c == kFormatted;
}

// A formatted address ("1 Main St\nBoston, MA 02108\nUnited States") read into the columns
// of the row, where its own columns are empty: the lines before the one of the city are the
// street, that line "CITY, ST POSTAL" (or without the comma), a last line without digits the
// country. False when its city line cannot be read so.
bool readFormatted(const std::string& text, RowValues& row) {
  // Either line-end character ends a line. "\r\n" thus gives an empty line in between, which is
  // dropped along with blank lines in the text.
  std::vector<std::string> lines;
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) end = text.size();
    std::string line = record::trim(text.substr(at, end - at));
    if (!line.empty()) lines.push_back(line);
    at = end + 1;
  }
  std::string country;
  // With a single line there is no country to split off. A city line such as "Boston, MA 02108"
  // has digits in its postal code and so is not mistaken for a country.
  if (lines.size() >= 2 && lines.back().find_first_of("0123456789") == std::string::npos) {
    country = lines.back();
    lines.pop_back();
  }
  // At least one street line and the city line must be left once the country is gone.
  if (lines.size() < 2) return false;
  std::vector<std::string> words;
  // Runs of spaces give no empty words, so the word counts below hold for unevenly spaced lines
  // too.
  for (std::size_t at = 0; at < lines.back().size();) {
    std::size_t end = lines.back().find(' ', at);
    if (end == std::string::npos) end = lines.back().size();
    if (end > at) words.push_back(lines.back().substr(at, end - at));
    at = end + 1;
  }
  // A Canadian postal code is two words (K1A 0B1), a ZIP code one.
  std::size_t postalWords =
      words.size() >= 4 && words.back().size() == 3 && words[words.size() - 2].size() == 3 ? 2 : 1;
  // The line needs a city of one word or more, a state and the postal code. "Boston, MA 02108" has
  // three words and needs 1 + 2 = 3; "Ottawa ON K1A 0B1" has four and needs 2 + 2 = 4.
  if (words.size() < postalWords + 2) return false;
  auto join = [&](std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) out += (out.empty() ? "" : " ") + words[i];
    return out;
  };
  // The state is the word just before the postal code, and all words before it are the city. "New
  // York, NY 10001" has four words, so stateAt is 4 - 1 - 1 = 2 and the city is "New York," until
  // its comma is cut.
  std::size_t stateAt = words.size() - postalWords - 1;
  std::string city = join(0, stateAt);
  if (!city.empty() && city.back() == ',') city.pop_back();
  std::string street;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    street += (street.empty() ? "" : "\n") + lines[i];
  // The row is first written here, after the last refusal, so a false return leaves it as it was.
  // resolveRow counts on that when it falls back to the whole text.
  row.value[kStreet] = street;
  row.value[kCity] = city;
  row.value[kState] = words[stateAt];
  row.value[kPostalCode] = join(stateAt + 1, words.size());
  // A country from the row's own column stays when the text names none.
  if (!country.empty()) row.value[kCountry] = country;
  for (Column c : {kStreet, kCity, kState, kPostalCode, kCountry}) row.present[c] = true;
  return true;
}

// A country alone does not make an address (an export may fill it in for every row).
bool makesAddress(int c) {
  // Used both to pick the place of the address and to decide which values are worth a warning, so
  // a lone Other Country neither wins the address nor is reported as left out.
  return isAddressColumn(c) && c != kCountry;
}

// "Home Street "2 B St", Home City "Elko" and Home State "NV"".
std::string namedValues(const std::vector<std::pair<std::string, std::string>>& values) {
  std::string out;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The last value is joined with "and", those before it with commas: three values read as A, B
    // and C.
    if (i > 0) out += i + 1 == values.size() ? " and " : ", ";
    out +=
        shell::shownSafely(values[i].first) + " \"" + shell::shownSafely(values[i].second) + "\"";
  }
  return out;
}

}  // namespace

// Indexed by Column, so the order here must follow the enum exactly. A name missing at the end
// would still compile and leave an empty text in the messages.
const std::array<std::string_view, kColumnCount> kFieldNames = {"record number",
                                                                "kind",
                                                                "name",
                                                                "title",
                                                                "first name",
                                                                "middle name",
                                                                "last name",
                                                                "suffix",
                                                                "organization",
                                                                "street/box address",
                                                                "city",
                                                                "state/province",
                                                                "postal code",
                                                                "telephone number",
                                                                "ID code",
                                                                "PO box",
                                                                "street line 2",
                                                                "street line 3",
                                                                "country",
                                                                "categories",
                                                                "formatted address"};

// Bytes outside ASCII are dropped as well, so a UTF-8 byte order mark before the first header name
// does not spoil the match. A capital is added once, as its small letter, because the second test
// does not accept it.
std::string normalName(std::string_view header) {
  std::string out;
  for (char c : header) {
    if (c >= 'A' && c <= 'Z') out += static_cast<char>(c - 'A' + 'a');
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += c;
  }
  return out;
}

// Places each known header by rank and column, then settles Street against formatted address, then
// looks for a name. A repeated column returns at once with the result half filled, so the caller
// must look at `error` before using the rest.
HeaderColumns readHeader(const std::vector<std::string>& header) {
  HeaderColumns result;
  result.names = header;
  for (std::size_t i = 0; i < header.size(); ++i) {
    auto found = columnNames().find(normalName(header[i]));
    if (found == columnNames().end()) {
      result.unknown.push_back(header[i]);
      continue;
    }
    auto [column, rank] = found->second;
    // A slot array newly made by the map holds zeros, and 0 is a valid column index. It must be
    // filled with -1 before any slot is tested.
    auto [slots, added] = result.byRank.try_emplace(rank);
    if (added) slots->second.fill(-1);
    int& slot = slots->second[static_cast<std::size_t>(column)];
    // Same column and same rank is a repeat, even in two spellings such as "Zip" and "Postcode".
    // Phone beside Mobile Phone is accepted, since their ranks differ (0 and 7).
    if (slot >= 0) {
      result.error = "the header names the column \"" + header[i] + "\" twice";
      return result;
    }
    slot = static_cast<int>(i);
    result.ownExport = result.ownExport || column == kKind;
  }
  // Looks up rank 0 with find, because operator[] would add an array of zeros in which each column
  // seems to be present.
  auto has = [&](Column c) {
    auto own = result.byRank.find(0);
    return own != result.byRank.end() && own->second[static_cast<std::size_t>(c)] >= 0;
  };
  // This waits until the whole header is read, as Home Street may stand after Home Address. With
  // Home Address alone at index 3, street becomes 3 and formatted -1; with both columns there,
  // nothing moves.
  for (auto& [rank, slots] : result.byRank) {
    int& formatted = slots[static_cast<std::size_t>(kFormatted)];
    int& street = slots[static_cast<std::size_t>(kStreet)];
    if (formatted >= 0 && street < 0) std::swap(formatted, street);
  }
  if (!has(kName) && (!has(kFirst) || !has(kLast))) {
    result.error = "the header names no name column (Name, or First name and Last name)";
  }
  return result;
}

// Works in steps that build on each other: choose the place of the address, take the values rank
// by rank, then fill gaps from the formatted address, the categories and the PO box. The PO box
// comes after the formatted address because that may already have supplied a street.
RowValues resolveRow(const HeaderColumns& columns, const std::vector<std::string>& fields) {
  RowValues row;
  // A column the header lacks (-1) and a row shorter than the header both read as empty. The empty
  // text is static because a reference to it is returned.
  auto at = [&](int index) -> const std::string& {
    static const std::string none;
    return index >= 0 && static_cast<std::size_t>(index) < fields.size()
               ? fields[static_cast<std::size_t>(index)]
               : none;
  };
  auto name = [&](int index) {
    return static_cast<std::size_t>(index) < columns.names.size()
               ? columns.names[static_cast<std::size_t>(index)]
               : std::string();
  };
  std::optional<int> addressRank;  // the place the address comes from
  // The map runs from the lowest rank up, so the first place with an address value wins. If
  // Business has just a country and Home has a city, the address comes from Home, rank 2.
  for (const auto& [rank, slots] : columns.byRank) {
    bool any = false;
    for (int c = 0; c < kColumnCount; ++c) {
      if (makesAddress(c) && !record::isBlank(at(slots[static_cast<std::size_t>(c)]))) any = true;
    }
    if (any) {
      addressRank = rank;
      break;
    }
  }
  std::array<int, kColumnCount> taken;  // the column each value came from
  taken.fill(-1);
  for (const auto& [rank, slots] : columns.byRank) {
    std::vector<std::pair<std::string, std::string>> otherAddress;
    for (int c = 0; c < kColumnCount; ++c) {
      int index = slots[static_cast<std::size_t>(c)];
      if (index < 0) continue;
      auto column = static_cast<std::size_t>(c);
      // Tells that the header has the column, whatever becomes of its value, so it is set for
      // blank and left-out values too.
      row.present[column] = true;
      const std::string& value = at(index);
      if (isAddressColumn(c)) {
        // When no place has an address, addressRank is empty and equals no rank. The address
        // columns then stay empty, and a country filled in by itself is not taken.
        if (addressRank == rank) {
          row.value[column] = value;
        } else if (makesAddress(c) && !record::isBlank(value)) {
          otherAddress.emplace_back(name(index), value);
        }
      } else if (record::isBlank(row.value[column])) {
        row.value[column] = value;  // the best rank that is not empty
        taken[column] = index;
      } else if (!record::isBlank(value) && c != kRecordColumn) {
        // With Business Phone (rank 2) and Home Phone (rank 5) both filled, the business number is
        // kept and this warning names the home one. `taken` holds a real index here, as it was set
        // together with the value that is kept.
        row.leftOut.push_back(namedValues({{name(index), value}}) + " is left out: an entry " +
                              "holds one " + std::string(kFieldNames[column]) + ", " +
                              shell::shownSafely(name(taken[column])) + " is taken");
      }
    }
    if (!otherAddress.empty()) {
      row.leftOut.push_back(namedValues(otherAddress) +
                            (otherAddress.size() == 1 ? " is" : " are") +
                            " left out: an entry holds one address");
    }
  }
  // A formatted address stands in for empty street, city, state and postal code columns.
  const std::string formatted = row.value[kFormatted];
  if (!record::isBlank(formatted)) {
    bool empty = true;
    // The country is not among these columns: one filled in for every row must not keep the
    // formatted text from being read.
    for (Column c : {kStreet, kStreet2, kStreet3, kPoBox, kCity, kState, kPostalCode}) {
      empty = empty && record::isBlank(row.value[c]);
    }
    if (empty && !readFormatted(formatted, row)) {
      row.value[kStreet] = formatted;  // refused by the checker as it stands, with its lines
      row.present[kStreet] = true;
    }
  }
  // Categories "VIP;Friends" (or with commas): the first is the ID code.
  if (record::isBlank(row.value[kIdCode]) && !record::isBlank(row.value[kCategories])) {
    const std::string& all = row.value[kCategories];
    // Without a separator find_first_of gives npos, and substr then takes the whole text.
    row.value[kIdCode] = record::trim(all.substr(0, all.find_first_of(";,")));
    row.present[kIdCode] = true;
  }
  // Tested after the formatted address is read, so the box stands in just when no source gave a
  // street.
  if (record::isBlank(row.value[kStreet]) && !record::isBlank(row.value[kPoBox])) {
    row.value[kStreet] = streetOrPoBox(row.value[kStreet], row.value[kPoBox]);
    row.present[kStreet] = true;
  } else if (!record::isBlank(row.value[kPoBox])) {
    row.leftOut.push_back("the PO box \"" + shell::shownSafely(row.value[kPoBox]) +
                          "\" is left out: an entry holds one street/box address, the street " +
                          "is taken");
  }
  return row;
}

std::string streetOrPoBox(const std::string& street, const std::string& box) {
  if (!record::isBlank(street) || record::isBlank(box)) return street;
  // Digits and spaces alone make a bare box number: "12" becomes "PO BOX 12". A text with any
  // other character, such as "Box 12", is kept as written.
  bool digits = box.find_first_not_of("0123456789 ") == std::string::npos;
  return digits ? "PO BOX " + box : box;
}

}  // namespace pelidor::tools
