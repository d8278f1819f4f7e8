// SPDX-License-Identifier: GPL-3.0-or-later
// Import of addresses and numbers as address books hold them: secondary address parts joined to
// the street, the post office's abbreviations for a value too long, region names, several
// telephones, extensions, ZIP codes that lost their zeros and countries a list cannot hold.
// Every fixture is written for this test from the published descriptions of the formats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafile/list_file.h"
#include "tools/import_list.h"

namespace pelidor::tools {
namespace {

namespace fields = record::fields;

std::string field(const record::Record& r, record::Field f) {
  std::string v = record::getField(r, f);
  while (!v.empty() && v.back() == ' ') v.pop_back();
  return v;
}

struct Case {
  std::string what;
  std::string file;
  // What is stored (code page 437), or the refusal when `refused` is not empty.
  std::string street, city, state, postalCode, telephone;
  std::vector<std::string> warnings;
  std::string refused = {};
  std::string fileError = {};  // a fault of the whole file
};

std::string card(const std::string& lines) {
  return "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Ann;;;\r\nFN:Ann Lee\r\n" + lines + "END:VCARD\r\n";
}

const std::string kGoogle =
    "Name,Address 1 - Street,Address 1 - Extended Address,Address 1 - City,Address 1 - Region,"
    "Address 1 - Postal Code,Address 1 - Country,Phone 1 - Value\r\n";
const std::string kOutlook =
    "First Name,Last Name,Business Street,Business Street 2,Business Street 3,Business City,"
    "Business State,Business Postal Code,Business Country/Region,Business Phone\r\n";

TEST(ImportAddresses, SourceRowsToStoredFieldsAndWarnings) {
  const Case cases[] = {
      {"a vCard's extended address",
       card("ADR:;Apt 4B;55 Elm St;Boston;MA;02108;USA\r\n"),
       "55 ELM ST APT 4B",
       "Boston",
       "MA",
       "02108",
       "",
       {"1: the street/box address \"55 Elm St\", \"Apt 4B\" is stored on one line in the post "
        "office's form as \"55 ELM ST APT 4B\""}},
      {"Google's extended address and a region name",
       kGoogle + "Ann Lee,55 Elm St,Suite 200,Boston,Massachusetts,02108,United States,\r\n",
       "55 ELM ST STE 200",
       "Boston",
       "MA",
       "02108",
       "",
       {"2: the street/box address \"55 Elm St\", \"Suite 200\" is stored on one line in the "
        "post office's form as \"55 ELM ST STE 200\"",
        "2: the state/province \"Massachusetts\" is stored as \"MA\""}},
      {"Outlook's street lines 2 and 3",
       kOutlook + "Ann,Lee,7 Elm Street,Building 2,Rm 5,Albany,NY,12207,,\r\n",
       "7 ELM ST BLDG 2 RM 5",
       "Albany",
       "NY",
       "12207",
       "",
       {"2: the street/box address \"7 Elm Street\", \"Building 2\", \"Rm 5\" is stored on one "
        "line in the post office's form as \"7 ELM ST BLDG 2 RM 5\""}},
      {"joined, every unit designator abbreviated",
       kOutlook + "Ann,Lee,77 Elm St,Floor 2,Room 5,Albany,NY,12207,,\r\n",
       "77 ELM ST FL 2 RM 5",
       "Albany",
       "NY",
       "12207",
       "",
       {"2: the street/box address \"77 Elm St\", \"Floor 2\", \"Room 5\" is stored on one line "
        "in the post office's form as \"77 ELM ST FL 2 RM 5\""}},
      {"joined, and too long even so",
       kOutlook + "Ann,Lee,7700 Magnolia St,Floor 12,Room 501,Albany,NY,12207,,\r\n",
       "",
       "",
       "",
       "",
       "",
       {"2: the street/box address \"7700 Magnolia St\", \"Floor 12\", \"Room 501\" is stored on "
        "one line in the post office's form as \"7700 MAGNOLIA ST FL 12 RM 501\""},
       "the street/box address \"7700 MAGNOLIA ST FL 12 RM 501\" is longer than 20 characters, "
       "even with the post office's abbreviations"},
      {"a unit number alone",
       kOutlook + "Ann,Lee,9 Oak Ave,4B,,Reno,NV,89501,,\r\n",
       "9 OAK AVE # 4B",
       "Reno",
       "NV",
       "89501",
       "",
       {"2: the street/box address \"9 Oak Ave\", \"# 4B\" is stored on one line in the post "
        "office's form as \"9 OAK AVE # 4B\""}},
      {"a street of two lines",
       "Name,Street,City,State\r\nAnn Lee,\"77 Elm St\nApt 3\",Troy,NY\r\n",
       "77 ELM ST APT 3",
       "Troy",
       "NY",
       "",
       "",
       {"2: the street/box address \"77 Elm St\", \"Apt 3\" is stored on one line in the post "
        "office's form as \"77 ELM ST APT 3\""}},
      {"a street too long",
       "Name,Street\r\nAnn Lee,12 North Cedar Boulevard\r\n",
       "12 N CEDAR BLVD",
       "",
       "",
       "",
       "",
       {"2: the street/box address \"12 North Cedar Boulevard\" is longer than 20 characters; it "
        "is stored abbreviated as \"12 N CEDAR BLVD\""}},
      {"a street and its apartment too long",
       "Name,Street\r\nAnn Lee,77 Elm Street Apartment 3\r\n",
       "77 ELM ST APT 3",
       "",
       "",
       "",
       "",
       {"2: the street/box address \"77 Elm Street Apartment 3\" is longer than 20 characters; it "
        "is stored abbreviated as \"77 ELM ST APT 3\""}},
      {"a French street shortened",
       "Name,Street,State\r\nAnn Lee,45 Chemin de la Montagne,QC\r\n",
       "45 CH DE LA MONTAGNE",
       "",
       "QC",
       "",
       "",
       {"2: the street/box address \"45 Chemin de la Montagne\" is longer than 20 characters; it "
        "is stored abbreviated as \"45 CH DE LA MONTAGNE\""}},
      {"a French street too long",
       "Name,Street,State\r\nAnn Lee,1234 Boulevard Saint-Laurent,QC\r\n",
       "",
       "",
       "",
       "",
       "",
       {},
       "the street/box address \"1234 Boulevard Saint-Laurent\" is longer than 20 characters, and "
       "still 23 abbreviated as \"1234 BOUL SAINT-LAURENT\""},
      {"region names in English and French, accents or none",
       "Name,State,Postal code\r\nAnn Lee,Québec,H2X 1Y4\r\nBo Li,new york,10001\r\n"
       "Cy Ng,Newfoundland and Labrador,A1C 5M2\r\nDi Ho,NUNAVUT,X0A 0H0\r\n"
       "Ed Wu,District of Columbia,20001\r\nFa Xu,Ile-du-Prince-Edouard,C1A 4P3\r\n",
       "",
       "",
       "QC",
       "H2X1Y4",
       "",
       {"2: the state/province \"Qu\xC3\xA9"
        "bec\" is stored as \"QC\"",
        "3: the state/province \"new york\" is stored as \"NY\"",
        "4: the state/province \"Newfoundland and Labrador\" is stored as \"NL\"",
        "5: the state/province \"NUNAVUT\" is stored as \"NU\"",
        "6: the state/province \"District of Columbia\" is stored as \"DC\"",
        "7: the state/province \"Ile-du-Prince-Edouard\" is stored as \"PE\""}},
      {"Google's several telephones",
       kGoogle + "Ann Lee,,,,,,,+1 617-555-0101 ::: +1 617-555-0199\r\n",
       "",
       "",
       "",
       "",
       "6175550101",
       {"2: the telephone number \"+1 617-555-0101 ::: +1 617-555-0199\" holds several numbers; "
        "the first is stored, \"+1 617-555-0199\" left out: an entry holds one telephone number"}},
      {"an extension",
       "Name,Telephone\r\nAnn Lee,650-555-0133 x204\r\n",
       "",
       "",
       "",
       "",
       "6505550133",
       {"2: the telephone number \"650-555-0133 x204\" has the extension \"204\", which a list has "
        "no room for; it is left out"}},
      {"an extension written out",
       card("TEL:(650) 555-0133 ext. 7\r\n"),
       "",
       "",
       "",
       "",
       "6505550133",
       {"1: the telephone number \"(650) 555-0133 ext. 7\" has the extension \"7\", which a list "
        "has no room for; it is left out"}},
      {"a ZIP code that lost its zero",
       "Name,State,Zip\r\nAnn Lee,MA,2108\r\n",
       "",
       "",
       "MA",
       "02108",
       "",
       {"2: the postal code \"2108\" is stored as \"02108\": a ZIP code of MA begins with 0, which "
        "a spreadsheet drops"}},
      {"a ZIP code that lost two zeros",
       "Name,State,Zip\r\nAnn Lee,Puerto Rico,601\r\n",
       "",
       "",
       "PR",
       "00601",
       "",
       {"2: the state/province \"Puerto Rico\" is stored as \"PR\"",
        "2: the postal code \"601\" is stored as \"00601\": a ZIP code of PR begins with 0, which "
        "a "
        "spreadsheet drops"}},
      {"a ZIP code of four digits elsewhere",
       "Name,State,Zip\r\nAnn Lee,CA,9581\r\n",
       "",
       "",
       "",
       "",
       "",
       {},
       "the postal code \"9581\" is neither a ZIP code"},
      {"a country of neither",
       card("ADR:;;10 Downing St;London;;SW1A 2AA;United Kingdom\r\n"),
       "",
       "",
       "",
       "",
       "",
       {},
       "the country \"United Kingdom\" is neither the United States nor Canada: a list holds "
       "addresses of those two only"},
      {"Outlook's desktop export in Windows-1252, its categories the ID code",
       "First Name,Last Name,Business Street,Business City,Business State,Business Postal Code,"
       "Categories\r\nRen\xE9,M\xFCller,1 Rue Haute,Montr\xE9"
       "al,QC,H2X 1Y4,VIP;Friends\r\n",
       "1 Rue Haute",
       "Montr\x82"
       "al",
       "QC",
       "H2X1Y4",
       "",
       {"2: the file is not UTF-8 and has no byte-order mark: it is read as Windows-1252 (Western "
        "European), as Outlook writes it"}},
      {"a vCard in Windows-1252 without CHARSET, as a table in it is read",
       card("ADR:;;1 Rue Haute;Montr\xE9"
            "al;QC;H2X 1Y4;\r\nNOTE;CHARSET=UTF-8:Caf\xC3\xA9\r\n"),
       "1 Rue Haute",
       "Montr\x82"
       "al",
       "QC",
       "H2X1Y4",
       "",
       {"5: the file is not UTF-8 and has no byte-order mark: it is read as Windows-1252 (Western "
        "European), as Outlook writes it"}},
      {"Outlook.com's formatted address, its street columns empty",
       "First Name,Last Name,Home Address,Home Street,Home City,Home State,Home Postal Code\r\n"
       "Ann,Lee,\"55 Elm St\nApt 4B\nBoston, MA 02108\nUnited States\",,,,\r\n",
       "55 ELM ST APT 4B",
       "Boston",
       "MA",
       "02108",
       "",
       {"2: the street/box address \"55 Elm St\", \"Apt 4B\" is stored on one line in the post "
        "office's form as \"55 ELM ST APT 4B\""}},
      {"Outlook.com's formatted address beside its street columns",
       "First Name,Last Name,Business Address,Business Street,Business City,Business State,"
       "Business Postal Code\r\nAnn,Lee,\"1 Main St\nReno NV 89501\",1 Main St,Reno,NV,89501\r\n",
       "1 Main St",
       "Reno",
       "NV",
       "89501",
       "",
       {}},
      {"a formatted address in Canada",
       "Name,Other Address,Other Street\r\nAnn Lee,\"12 Rue Haute\nMontreal QC H2X "
       "1Y4\nCanada\",\r\n",
       "12 Rue Haute",
       "Montreal",
       "QC",
       "H2X1Y4",
       "",
       {}},
      {"broken UTF-8 stays an error of the file",
       "Name,City\r\nAnn Lee,A\xC0\xAF\r\n",
       "",
       "",
       "",
       "",
       "",
       {},
       "",
       "line 2: the text is not valid UTF-8"},
      {"a PO box beside a street",
       card("ADR:Box 12;;1 Main St;Reno;NV;89501;\r\n"),
       "1 Main St",
       "Reno",
       "NV",
       "89501",
       "",
       {"1: the PO box \"Box 12\" is left out: an entry holds one street/box address, the street "
        "is taken"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ImportRows rows = readImportRows(c.file);
    if (!c.fileError.empty()) {
      EXPECT_EQ(rows.error.rfind(c.fileError, 0), 0u) << rows.error;
      continue;
    }
    ASSERT_EQ(rows.error, "");
    std::vector<std::string> warnings;
    for (const RefusedRow& w : rows.warnings)
      warnings.push_back(std::to_string(w.line) + ": " + w.reason);
    EXPECT_EQ(warnings, c.warnings);
    if (!c.refused.empty()) {
      ASSERT_EQ(rows.refused.size(), 1u);
      EXPECT_NE(rows.refused[0].reason.find(c.refused), std::string::npos)
          << rows.refused[0].reason;
      continue;
    }
    for (const RefusedRow& r : rows.refused) ADD_FAILURE() << r.line << ": " << r.reason;
    ASSERT_FALSE(rows.records.empty());
    const record::Record& r = rows.records[0];
    EXPECT_EQ(field(r, record::fields::street), c.street);
    EXPECT_EQ(field(r, record::fields::city), c.city);
    EXPECT_EQ(field(r, record::fields::state), c.state);
    EXPECT_EQ(field(r, record::fields::postalCode), c.postalCode);
    EXPECT_EQ(field(r, record::fields::telephone), c.telephone);
  }
  // Outlook's categories give the ID code, the first of them; an ID code column wins.
  ImportRows rows = readImportRows("Name,Categories\r\nAnn Lee,VIP;Friends\r\n");
  ASSERT_EQ(rows.records.size(), 1u);
  EXPECT_EQ(field(rows.records[0], record::fields::idCode), "VIP");
  rows = readImportRows("Name,ID code,Categories\r\nAnn Lee,X7,VIP\r\n");
  ASSERT_EQ(rows.records.size(), 1u);
  EXPECT_EQ(field(rows.records[0], record::fields::idCode), "X7");
}

}  // namespace
}  // namespace pelidor::tools
