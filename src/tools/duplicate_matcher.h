// SPDX-License-Identifier: GPL-3.0-or-later
// The matcher of entries that are likely one person (or one organization) at one address: each
// entry read into normalised values (case, accents and punctuation gone; titles and business
// suffixes dropped; streets in the post office's standard form; ZIP codes without their +4,
// Canadian codes without the space, telephones without their area code where one lacks it),
// pairs compared only among entries that share a key (postal code, telephone, city, each with
// a sound key of the last name), and the pairs joined into groups. `duplicates` and
// `import --update` use it alike.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "datafile/list_file.h"

namespace pelidor::tools {

struct MatchEntry {
  int list = 0;    // which of the lists given
  int number = 0;  // the user's record number in it
  bool business = false;
  // Personal names, in plain capitals without punctuation: the last name without spaces, the
  // generation (JR, SR, II, III …) from the suffix; degrees and titles are left out.
  std::string last, first, middle, generation;
  std::string businessName;  // without INC, LLC, LTD, CORP … and a leading THE
  std::string soundKey;      // of the last name, or of the business name
  std::string street;        // standard form, unit designators left out (their numbers kept)
  std::string city, state;
  std::string postal;     // 5 digits of a ZIP code, or the 6 characters of a Canadian code
  std::string telephone;  // its digits: 10, or the 7 of a number without area code
  int filledFields = 0;   // fields that are not blank, for choosing the entry to keep
};

MatchEntry matchEntry(const record::Record& record, int list, int number);

// Why two entries are taken as one, as bits.
enum MatchReason : unsigned {
  kSameNameAndAddress = 1,
  kSameTelephoneAndNames = 2,
  kSameHousehold = 4,  // same last name at the same address (only when asked for)
};
// The reasons two entries match for; 0 when they do not.
unsigned matchReasons(const MatchEntry& a, const MatchEntry& b, bool household);
// "same name and address; same telephone and names that agree".
std::string reasonsText(unsigned reasons);

// Entries filed by their keys, so that an entry is compared only with those sharing one.
class MatchIndex {
 public:
  void add(const MatchEntry& entry, int id);
  // The ids of the entries filed that share a key with `entry`, each once, in filing order.
  std::vector<int> candidates(const MatchEntry& entry) const;

 private:
  std::unordered_map<std::string, std::vector<int>> buckets_;
};

struct MatchPair {
  int a = 0, b = 0;  // indexes into the entries, a < b
  unsigned reasons = 0;
};
// Every pair of `entries` that matches, found through their keys.
std::vector<MatchPair> matchingPairs(const std::vector<MatchEntry>& entries, bool household);

struct DuplicateGroup {
  std::vector<int> members;  // indexes into the entries, in the order of the entries
  unsigned reasons = 0;      // of all its pairs
};
// The groups the pairs join the entries into (two or more entries each), in the order of their
// first members.
std::vector<DuplicateGroup> groupPairs(std::size_t entries, const std::vector<MatchPair>& pairs);

}  // namespace pelidor::tools
