// SPDX-License-Identifier: GPL-3.0-or-later
// Import from the files people bring: Google, Outlook and Thunderbird tables, vCards 2.1, 3.0 and
// 4.0, their encodings, separators and line ends, names in their many forms, transliteration,
// --strict, and the round trip of generated lists through the program's own exports. Every
// fixture here is written for this test from the published descriptions of those formats.
#include <gtest/gtest.h>

#include <random>

#include "record/layout.h"
#include "record/names.h"
#include "support/test_program.h"
#include "tools/check_list.h"
#include "tools/csv_reader.h"
#include "tools/export_list.h"
#include "tools/import_list.h"
#include "tools/list_tool_fixture.h"
#include "tools/name_forms.h"
#include "tools/text_decoding.h"

namespace pelidor::tools {
namespace {

namespace fields = record::fields;
using testing::bytesOf;
using testing::entry;
using testing::pldFile;

// The field of a record without its filling spaces.
std::string field(const record::Record& r, record::Field f) {
  std::string v = record::getField(r, f);
  while (!v.empty() && v.back() == ' ') v.pop_back();
  while (!v.empty() && v.front() == ' ') v.erase(0, 1);
  return v;
}

// What one imported entry should hold (code page 437), field by field.
struct Expected {
  char mode;
  // A personal name is last, first, middle, suffix and title joined by four '!', with empty parts
  // kept: "Li!Bo!!!". A business name is stored as it is.
  std::string name, organization, street, city, state, postalCode, telephone, idCode;
};

void expectRecords(const ImportRows& rows, const std::vector<Expected>& expected) {
  ASSERT_EQ(rows.error, "");
  for (const RefusedRow& r : rows.refused) ADD_FAILURE() << "line " << r.line << ": " << r.reason;
  ASSERT_EQ(rows.records.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const record::Record& r = rows.records[i];
    const Expected& e = expected[i];
    SCOPED_TRACE("entry " + std::to_string(i + 1));
    EXPECT_EQ(static_cast<char>(r[0]), e.mode);
    EXPECT_EQ(field(r, record::fields::name), e.name);
    EXPECT_EQ(field(r, record::fields::organization), e.organization);
    EXPECT_EQ(field(r, record::fields::street), e.street);
    EXPECT_EQ(field(r, record::fields::city), e.city);
    EXPECT_EQ(field(r, record::fields::state), e.state);
    EXPECT_EQ(field(r, record::fields::postalCode), e.postalCode);
    EXPECT_EQ(field(r, record::fields::telephone), e.telephone);
    EXPECT_EQ(field(r, record::fields::idCode), e.idCode);
  }
}

std::vector<std::string> warningTexts(const ImportRows& rows) {
  std::vector<std::string> out;
  for (const RefusedRow& w : rows.warnings) out.push_back(std::to_string(w.line) + ": " + w.reason);
  return out;
}

// UTF-16 with its byte-order mark, from UTF-8 text of the Basic Multilingual Plane.
std::string utf16(std::string_view utf8, bool littleEndian) {
  std::string out = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
  for (std::size_t i = 0; i < utf8.size();) {
    auto b = static_cast<unsigned char>(utf8[i]);
    unsigned ch = b;
    // The lead byte gives the length: below 0x80 one byte, below 0xE0 two, otherwise three. The
    // text must be valid UTF-8, as the bytes behind the lead byte are read unchecked.
    std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : 3;
    // For ó, C3 B3, this is 3 << 6 | 0x33 = 0xF3; a little-endian file then holds F3 00.
    if (len == 2) ch = (b & 0x1F) << 6 | (utf8[i + 1] & 0x3F);
    if (len == 3) ch = (b & 0x0F) << 12 | (utf8[i + 1] & 0x3F) << 6 | (utf8[i + 2] & 0x3F);
    i += len;
    char hi = static_cast<char>(ch >> 8), lo = static_cast<char>(ch & 0xFF);
    out += littleEndian ? std::string{lo, hi} : std::string{hi, lo};
  }
  return out;
}

TEST(ImportGoogle, NamePartsTheFirstPhoneAndAddressNotEmptyAndOneWarningForUnknownColumns) {
  const std::string csv =
      "Name,Given Name,Additional Name,Family Name,Name Prefix,Name Suffix,E-mail 1 - Type,"
      "E-mail 1 - Value,Phone 1 - Type,Phone 1 - Value,Phone 2 - Type,Phone 2 - Value,"
      "Address 1 - Type,Address 1 - Street,Address 1 - City,Address 1 - PO Box,"
      "Address 1 - Region,Address 1 - Postal Code,Address 2 - Type,Address 2 - Street,"
      "Address 2 - City,Address 2 - PO Box,Address 2 - Region,Address 2 - Postal Code,"
      "Organization 1 - Name\n"
      // no first phone, no first address: the second ones
      "Ada King,Ada,,King,Mrs.,,* Home,ada@example.org,Mobile,,Work,212-555-7890,"
      "Home,,,,,,Work,12 Oak St.,Albany,,NY,12207,Analytical Engines\n"
      // a last name of three words, a suffix without its comma, a PO box for a street
      "Jan van der Berg,Jan,,van der Berg,,PhD,,,,,,,,,Tampa,7,FL,33601,,,,,,,\n"
      // letters code page 437 lacks (ó it has)
      "Łukasz Żółć,Łukasz,,Żółć,,,,,,,,,,,Kraków,,,,,,,,,,\n"
      // the phone and the address of the first place win over the second
      "Bo Li,Bo,,Li,,,,,Work,805-555-1212,Home,555-1234,Work,1 A St,Reno,,NV,89501,"
      "Home,2 B St,Elko,,NV,89801,\n";
  ImportRows rows = readImportRows(csv);
  EXPECT_EQ(rows.source, "comma-separated values");
  expectRecords(
      rows, {{'P', "King!Ada!!!Mrs.", "Analytical Engines", "12 Oak St.", "Albany", "NY", "12207",
              "2125557890", ""},
             {'P', "van der Berg!Jan!!, PhD!", "", "PO BOX 7", "Tampa", "FL", "33601", "", ""},
             {'P', "Z\xA2lc!Lukasz!!!", "", "", "Krak\xA2w", "", "", "", ""},
             {'P', "Li!Bo!!!", "", "1 A St", "Reno", "NV", "89501", "8055551212", ""}});
  EXPECT_EQ(warningTexts(rows),
            (std::vector<std::string>{
                "1: the columns \"E-mail 1 - Type\", \"E-mail 1 - Value\", \"Phone 1 - Type\", "
                "\"Phone 2 - Type\", \"Address 1 - Type\", \"Address 2 - Type\" are skipped: a "
                "list has no such field",
                "4: the first name \"Łukasz\" is stored as \"Lukasz\"",
                "4: the last name \"Żółć\" is stored as \"Zólc\"",
                // nothing of a second place goes without a word
                "5: Phone 2 - Value \"555-1234\" is left out: an entry holds one telephone number, "
                "Phone 1 - Value is taken",
                "5: Address 2 - Street \"2 B St\", Address 2 - City \"Elko\", Address 2 - Region "
                "\"NV\" and Address 2 - Postal Code \"89801\" are left out: an entry holds one "
                "address"}));
}

TEST(ImportOutlook, SemicolonsCrlfAndTheBusinessPlaceBeforeTheHome) {
  const std::string csv =
      "Title;First Name;Middle Name;Last Name;Suffix;Company;Department;Business Street;"
      "Business City;Business State;Business Postal Code;Home Street;Home City;Home State;"
      "Home Postal Code;Business Phone;Home Phone;Mobile Phone;E-mail Address\r\n"
      "Mr.;John;Q.;Public;Jr.;Acme;Sales;;;;;5 Elm Rd;Toronto;ON;M5V 2T6;;(416) 555-0101;;"
      "\"jq@example.org; work\"\r\n"
      ";Grace;;Hopper;;Navy;;1 Navy Way;Arlington;VA;22202-1234;9 Home Ln;Arlington;VA;22201;"
      "703-555-0199;;;\r\n";
  ImportRows rows = readImportRows(csv);
  EXPECT_EQ(rows.source, "semicolon-separated values");
  expectRecords(rows, {{'P', "Public!John!Q.!Jr.!Mr.", "Acme", "5 Elm Rd", "Toronto", "ON",
                        "M5V2T6", "4165550101", ""},
                       {'P', "Hopper!Grace!!!", "Navy", "1 Navy Way", "Arlington", "VA",
                        "222021234", "7035550199", ""}});
  ASSERT_EQ(rows.warnings.size(), 2u);
  EXPECT_NE(rows.warnings[0].reason.find("\"Department\", \"E-mail Address\""), std::string::npos);
  EXPECT_EQ(rows.warnings[1].reason,
            "Home Street \"9 Home Ln\", Home City \"Arlington\", Home State \"VA\" and Home "
            "Postal Code \"22201\" are left out: an entry holds one address");
}

TEST(ImportThunderbird, Utf16WithTabsAndCrLineEndsInEitherByteOrder) {
  const std::string table =
      "First Name\tLast Name\tDisplay Name\tPrimary Email\tWork Phone\tMobile Number\t"
      "Home Address\tHome City\tHome State\tHome ZipCode\tWork Address\tWork City\tWork State\t"
      "Work ZipCode\tOrganization\r"
      "René\tMüller\tRené Müller\trm@example.org\t\t555-1234\t1 Rue Haute\tMontréal\tPQ\t"
      "H2X 1Y4\t\t\t\t\tCafé Ltée\r";
  for (bool little : {true, false}) {
    ImportRows rows = readImportRows(utf16(table, little));
    EXPECT_EQ(rows.source, "tab-separated values");
    // The literals are split after \x82 where an "e" or "a" follows, because a hex escape takes in
    // every hex digit behind it.
    expectRecords(rows, {{'P', "M\x81ller!Ren\x82!!!",
                          "Caf\x82 Lt\x82"
                          "e",
                          "1 Rue Haute",
                          "Montr\x82"
                          "al",
                          "PQ", "H2X1Y4", "5551234", ""}});
  }
}

TEST(ImportNames, ANameColumnAsAddressBooksWriteIt) {
  const std::pair<std::string, std::string> cases[] = {
      {"Smith, John", "Smith!John!!!"},
      {"SMITH, JOHN A.", "SMITH!JOHN!A.!!"},
      {"van der Berg, Jan", "van der Berg!Jan!!!"},
      {"Smith, John, Jr.", "Smith!John!!Jr.!"},
      {"JOHN SMITH, PHD", "SMITH!JOHN!!, PHD!"},  // a suffix behind the comma stays one
      {"JOHN SMITH, JR.", "SMITH!JOHN!!JR.!"},
      {"Dr. Ann Lee", "Lee!Ann!!!Dr."},
  };
  for (const auto& [typed, stored] : cases) {
    ImportRows rows = readImportRows("Name\n\"" + typed + "\"\n");
    ASSERT_EQ(rows.records.size(), 1u)
        << typed << (rows.refused.empty() ? "" : rows.refused[0].reason);
    EXPECT_EQ(field(rows.records[0], record::fields::name), stored) << typed;
  }
  EXPECT_TRUE(isNameSuffix("M.D.") && isNameSuffix("esq") && !isNameSuffix("JOHN"));
  EXPECT_EQ(formTitle("dr"), "DR.");
  EXPECT_EQ(formTitle("Prof."), std::nullopt);
}

TEST(ImportVcard, VersionsTwoOneThreeAndFourWithTheirEncodingsAndPreferences) {
  const std::string cards =
      // 2.1: quoted-printable in ISO-8859-1 with a soft line break, bare parameters; the fax
      // is never the telephone, the preferred one wins.
      "BEGIN:VCARD\r\n"
      "VERSION:2.1\r\n"
      "N;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;J=FCrgen;;;\r\n"
      "FN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:J=FCrgen M=FCller\r\n"
      "ORG;ENCODING=QUOTED-PRINTABLE:Kaffee=\r\n"
      "haus\r\n"
      "TEL;WORK;FAX:212-555-0199\r\n"
      "TEL;WORK;VOICE:212-555-0100\r\n"
      "TEL;HOME;PREF:212-555-0111\r\n"
      "ADR;WORK:;;10 Main St.;Springfield;IL;62701;USA\r\n"
      "END:VCARD\r\n"
      // 3.0: folded lines, escapes, the preferred address, a street of two lines
      "BEGIN:VCARD\r\n"
      "VERSION:3.0\r\n"
      "N:O'Brien;Mary;Ellen;Dr.;\r\n"
      "FN:Dr. Mary Ellen O'Bri\r\n"
      " en\r\n"
      "ORG:Smith\\, Jones Co.;Research\r\n"
      "ADR;TYPE=home:;;221B Baker St.;London;;NW1 6XE;UK\r\n"
      "ADR;TYPE=work,pref:;;1 Infinite\\nLoop;Cupertino;CA;95014;USA\r\n"
      "TEL;TYPE=cell:408-555-0123\r\n"
      "CATEGORIES:VIP,FRIENDS\r\n"
      "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQ\r\n"
      "END:VCARD\r\n"
      // 4.0: an organization, a telephone URI, an Apple-style group
      "BEGIN:VCARD\r\n"
      "VERSION:4.0\r\n"
      "KIND:org\r\n"
      "FN:Zenith Radio\r\n"
      "TEL;VALUE=uri;TYPE=\"voice,work\":tel:312-555-0142\r\n"
      "item1.ADR:;;1 Lake Dr;Chicago;IL;60601;\r\n"
      "item1.X-ABLabel:work\r\n"
      "END:VCARD\r\n"
      // 4.0 without N: the full name, written last name first
      "BEGIN:VCARD\nVERSION:4.0\nFN:Lovelace\\, Ada\nEND:VCARD\n";
  ImportRows rows = readImportRows(cards);
  EXPECT_EQ(rows.source, "vCards");
  expectRecords(
      rows, {{'P', "M\x81ller!J\x81rgen!!!", "Kaffeehaus", "10 Main St.", "Springfield", "IL",
              "62701", "2125550111", ""},
             // a street of two lines joined in the post office's form
             {'P', "O'Brien!Mary!Ellen!!Dr.", "Smith, Jones Co.", "1 INFINITE LOOP", "Cupertino",
              "CA", "95014", "4085550123", "VIP"},
             {'B', "Zenith Radio", "", "1 Lake Dr", "Chicago", "IL", "60601", "3125550142", ""},
             {'P', "Lovelace!Ada!!!", "", "", "", "", "", "", ""}});
  EXPECT_EQ(warningTexts(rows),
            (std::vector<std::string>{
                "1: the telephone number \"212-555-0100\" (TEL, line 8) is left out: an entry "
                "holds one telephone number",
                "12: the address \"221B Baker St., London, NW1 6XE, UK\" (ADR, line 18) is left "
                "out: an entry holds one address",
                "12: the street/box address \"1 Infinite\", \"Loop\" is stored on one line in the "
                "post office's form as \"1 INFINITE LOOP\""}));
}

TEST(ImportFiles, OnlyValidUtf8IsTakenAndTheLineIsNamed) {
  const std::pair<std::string, std::string> cases[] = {
      {"Name\nJOHN DOE\nA\xC1\x81 B\n", "line 3: the text is not valid UTF-8"},  // overlong A
      {"Name\n\xC0\xAF\n", "line 2: the text is not valid UTF-8"},               // overlong /
      {"Name\r\rJO\xED\xA0\x80 X\r", "line 3: the text is not valid UTF-8"},     // a surrogate
      {"Name\nA \xF4\x90\x80\x80\n", "line 2: the text is not valid UTF-8"},     // past U+10FFFF
      {std::string("\xFF\xFE"
                   "N\0a\0\n\0\x00\xD8",
                   10),
       "line 2: the UTF-16 text is damaged"},
      // CRLF line ends count once each.
      {std::string("\xFF\xFE"
                   "N\0a\0\r\0\n\0b\0\r\0\n\0\x00\xD8",
                   18),
       "line 3: the UTF-16 text is damaged"},
  };
  for (const auto& [bytes, error] : cases) testing::expectWholeFileError(bytes, error);
  // In a vCard each value is checked in its character set, and refused with its line.
  ImportRows rows = readImportRows(
      "BEGIN:VCARD\nVERSION:3.0\nFN:Ann Lee\nORG:A\xED\xA0\x80\n"
      "END:VCARD\n");
  ASSERT_EQ(rows.refused.size(), 1u);
  EXPECT_EQ(rows.refused[0].line, 4);
  EXPECT_TRUE(rows.records.empty());

  // A card is refused once, at its first such value, with every reason it has.
  rows = readImportRows(
      "BEGIN:VCARD\nVERSION:2.1\nFN:Ann Lee\nORG:A\xED\xA0\x80\nTEL;CHARSET=X-NONE:555\n"
      "ADR:;;1 Main St;Boston;XX;02134\nEND:VCARD\n"
      "BEGIN:VCARD\nVERSION:2.1\nFN:Bo Ek\nEND:VCARD\n");
  EXPECT_EQ(rows.rows, 2);
  ASSERT_EQ(rows.refused.size(), 1u);
  EXPECT_EQ(rows.refused[0].line, 4);
  const std::string& reason = rows.refused[0].reason;
  EXPECT_EQ(reason.find("the text is not valid UTF-8"), 0u) << reason;
  EXPECT_NE(reason.find("; the character set x-none is not known"), std::string::npos) << reason;
  EXPECT_NE(reason.find("; the state/province \"XX\""), std::string::npos) << reason;
  EXPECT_EQ(rows.records.size(), 1u);
}

TEST(ImportStrict, RefusesWhatItWouldOtherwiseSkipOrChange) {
  ImportOptions strict;
  strict.strict = true;
  // An unknown column is an error of the whole file here, not the warning that the tests above
  // expect.
  ImportRows columns = readImportRows("Name,E-mail Address\nJOHN DOE,j@example.org\n", strict);
  EXPECT_EQ(columns.error,
            "line 1: the header names a column \"E-mail Address\" that a list does not have");
  ImportRows letters = readImportRows("Name\nAnn Żak\n", strict);
  ASSERT_EQ(letters.refused.size(), 1u);
  // A letter that would be replaced refuses its row, and the message shows both forms. Without
  // strict the same name goes in as "Zak".
  EXPECT_EQ(letters.refused[0].reason,
            "the name \"Ann Żak\" holds characters that code page 437 lacks (it would be stored "
            "as \"Ann Zak\")");
  ImportRows title = readImportRows("Title,First name,Last name\nPROF.,ANN,LEE\n", strict);
  ASSERT_EQ(title.refused.size(), 1u);
  EXPECT_NE(title.refused[0].reason.find("the title \"PROF.\" is not one"), std::string::npos);
}

TEST(ImportFiles, SeparatorsAndLineEnds) {
  // One comma and one semicolon are a tie, which the comma wins.
  EXPECT_EQ(detectSeparator("a,b;c\n"), ',');
  EXPECT_EQ(detectSeparator("\"a;b\",c\n"), ',');  // inside quotation marks it counts not
  EXPECT_EQ(detectSeparator("a;b;c\n1,2"), ';');
  EXPECT_EQ(detectSeparator("a\tb;c\tx\n"), '\t');
  std::string decoded;
  TextDecoder decoder;
  // The byte-order mark is dropped, and CRLF, CR and LF each become one LF, so the rows can be
  // split and counted by LF alone.
  decoder.feed(
      "\xEF\xBB\xBF"
      "a\r\nb\rc\n",
      decoded);
  decoder.finish(decoded);
  EXPECT_EQ(decoder.error, "");
  EXPECT_EQ(decoded, "a\nb\nc\n");
  std::vector<CsvRow> rows;
  // The separator at the end of the first row gives an empty third field.
  ASSERT_EQ(readSeparated("a;\"b;\nc\";\n\nd", ';', rows), "");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].fields, (std::vector<std::string>{"a", "b;\nc", ""}));
  EXPECT_EQ(rows[1].line, 4);
}

// Lists the entry form could have stored, with the longest names the name field holds, made
// from a fixed seed: personal names from their parts as the form reads them, businesses,
// addresses of both countries.
std::vector<std::string> generatedEntries(unsigned seed, int count) {
  std::mt19937 random(seed);
  auto pick = [&](std::initializer_list<std::string_view> options) {
    std::vector<std::string_view> v(options);
    return std::string(v[random() % v.size()]);
  };
  auto word = [&](std::size_t most) {
    std::string w(1 + random() % most, 'A');
    for (char& c : w) c = static_cast<char>("ABCDEFGHIJKLMNOPQRSTUVWXYZ\x82\x81"[random() % 28]);
    return w;
  };
  std::vector<std::string> out = {
      entry('P', "NELSON!RICHARD!A.!, PHD!MRS."),  // 28 characters, 27 in reading order
      entry('P', "VAN DER BERG!JAN!!JR.!DR."),
      entry('P', "WILLIAMS!ELIZABETH!A.!JR.!MR"),  // titles as stored without their period
      entry('P', "LEE!ANN!!, PHD!Dr"),
  };
  while (static_cast<int>(out.size()) < count) {
    std::string name;
    char mode = random() % 4 == 0 ? 'B' : 'P';
    if (mode == 'B') {
      name = word(12) + " " + word(11);
    } else {
      record::PersonalName n;
      n.title = pick({"", "", "DR.", "Mrs.", "REV.", "Miss", "MR", "Ms"});
      n.first = word(9);
      n.middle = random() % 2 ? word(3) + "." : "";
      n.last = random() % 3 ? word(10) : word(4) + " " + word(6);
      n.suffix = pick({"", "", "JR.", "III", ", PHD", ", M.D."});
      name = record::storedForm(n);
      // Only what the form would read back from the typed name, within the field.
      // (a title stored without its period is typed with it)
      bool bare = !n.title.empty() && n.title != "Miss" && n.title.back() != '.';
      std::string typed = n.title.empty() ? "" : n.title + (bare ? ". " : " ");
      std::string last = n.last;
      for (char& c : last) c = c == ' ' ? '*' : c;
      typed += n.first + (n.middle.empty() ? "" : " " + n.middle) + " " + last +
               (n.suffix.empty()     ? ""
                : n.suffix[0] == ',' ? n.suffix
                                     : " " + n.suffix);
      std::optional<record::PersonalName> back = record::splitTypedName(typed);
      if (back && bare) back->title.pop_back();
      if (name.size() > 28 || !back || record::storedForm(*back) != name) continue;
    }
    const std::string places[][3] = {{"CA", "95814", "8055551212"},
                                     {"NY", "100011234", "   5551234"},
                                     {"ON", "K1A0B1", ""},
                                     {"PQ", "H2X1Y4", "5145551234"},
                                     {"", "", ""}};
    const auto& place = places[random() % 5];
    out.push_back(entry(mode, name, random() % 2 ? word(25) : "", random() % 2 ? "PO BOX 12" : "",
                        random() % 2 ? word(18) : "", place[0], place[1], place[2],
                        random() % 2 ? word(7) : ""));
  }
  return out;
}

TEST(ImportRoundTrip, EveryCleanGeneratedListComesBackFromItsCsvAndVcardExport) {
  for (unsigned seed : {1u, 2u, 3u}) {
    std::vector<std::string> entries = generatedEntries(seed, 200);
    PathList list = testing::listOf(pldFile({}, entries));
    // The list is checked before it is exported, so that a difference further down points to the
    // export or import and not to a bad generated entry.
    CheckReport report = checkList(list, "GEN.PLD");
    ASSERT_TRUE(report.problems.empty()) << report.text;
    std::vector<ExportEntry> exported = exportEntries(list);
    for (const std::string& text : {toCsv(exported), toVcard(exported)}) {
      ImportRows rows = readImportRows(text);
      ASSERT_EQ(rows.error, "");
      for (const RefusedRow& r : rows.refused) ADD_FAILURE() << r.line << ": " << r.reason;
      EXPECT_TRUE(rows.warnings.empty());
      ASSERT_EQ(rows.records.size(), entries.size());
      for (std::size_t i = 0; i < entries.size(); ++i) {
        // Whole records are compared byte by byte, so padding and letter case must survive the
        // trip too.
        EXPECT_EQ(bytesOf(rows.records[i]), entries[i]) << rows.source << " entry " << i + 1;
      }
    }
  }
}

TEST(ImportCommand, NothingToImportAndADryRunWriteNothing) {
  testing::TempDir dir;
  std::string listPath = (dir / "NEW.PLD").string();
  std::string csvPath = (dir / "in.csv").string();
  // The only row has two empty fields, so there is nothing to import: the status is 1 and no list
  // is created.
  testing::writeFileBytes(csvPath, "Name,City\r\n,\r\n");
  EXPECT_EQ(importCommand({csvPath, listPath}), 1);
  EXPECT_FALSE(std::filesystem::exists(listPath));

  testing::writeFileBytes(csvPath, "Name,E-mail\r\nAnn Żak,a@example.org\r\n");
  // The dry run succeeds though the e-mail column is skipped and Ż is changed; with --strict the
  // same file gives 1. The real import has to come last, since it creates the list whose absence
  // is checked here.
  EXPECT_EQ(importCommand({"--dry-run", csvPath, listPath}), 0);
  EXPECT_FALSE(std::filesystem::exists(listPath));
  ImportRows rows = readImportRows(testing::readFileBytes(csvPath));
  EXPECT_EQ(rows.recordLines, std::vector<int>{2});  // what the dry run names
  EXPECT_EQ(importCommand({"--strict", "--dry-run", csvPath, listPath}), 1);
  EXPECT_EQ(importCommand({csvPath, listPath}), 0);
  // Byte 128 is the start of the first entry, behind the header record: the mode 'P', then the
  // name.
  EXPECT_EQ(testing::readFileBytes(listPath).substr(128, 10), "PZak!Ann!!");
}

// Everything a reading of a file gives, as one text.
std::string described(const ImportRows& rows) {
  std::string out = "error " + rows.error + "\nsource " + rows.source + "\nrows " +
                    std::to_string(rows.rows) + "\n";
  for (std::size_t i = 0; i < rows.records.size(); ++i) {
    out += "record " + std::to_string(rows.recordLines[i]) + " " + bytesOf(rows.records[i]) + "\n";
  }
  for (const RefusedRow& r : rows.refused)
    out += "refused " + std::to_string(r.line) + " " + r.reason + "\n";
  out += "warnings\n";
  for (const std::string& w : warningTexts(rows)) out += w + "\n";
  return out;
}

// A file is read in blocks: a row, a quoted line break, a CRLF, a byte-order mark or a character
// cut between two blocks reads as in one block, and so do the faults and their lines.
TEST(ImportFiles, EveryCutBetweenBlocksReadsAsTheWholeFile) {
  const std::string table =
      "Name,Street,City,Telephone\r\n"
      "\"LEE, ANN\",\"12 MAIN ST\r\nAPT 4\",Zürich,805-555-1212\r\n"
      "\r\n"
      "\"O\"\"HARA, SEAN\",\"\",Łódź,\"(805) 555-1234\"\r"
      "ANN ŻAK,,\"SAN\rJOSE\",5551234";
  const std::string cards =
      "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lee;Ann\r\n"
      "ADR;ENCODING=QUOTED-PRINTABLE:;;12 Main St=\r\n Apt 4;Z=C3=BCrich;CA;95814\r\n"
      "END:VCARD\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann\r\n  Żak\r\nN:Żak;Ann\r\n"
      "TEL;CHARSET=X-NONE:555\r\nEND:VCARD\r\n";
  const std::vector<std::pair<std::string, std::string>> files = {
      {"table", table},
      {"table with a byte-order mark", "\xEF\xBB\xBF" + table},
      {"semicolons", "Name;City\n\n\"A;B\";C\n"},
      {"UTF-16 LE", utf16(table, true)},
      {"UTF-16 BE", utf16(table, false)},
      {"UTF-16 with a surrogate pair", utf16("Name\r\n", true) + "\x3D\xD8\x00\xDE" + "\r\0\n\0"},
      {"vCards", cards},
      {"vCards after blank lines", "\n \n" + cards},
      {"an overlong character",
       "Name\nANN LEE\n\"A\xC0\xAF"
       "B\"\n"},
      {"a surrogate near the end", "Name\nANN LEE\nA\xED\xA0\x80"},
      {"a character cut off at the end", "Name\nANN LEE\nA\xE2\x82"},
      {"invalid UTF-8 after a quotation fault", "Name\n\"A\"B\n\xF4\x90\x80\x80\n"},
      {"a quoted field not closed", "Name\nANN LEE\n\"A\n\nB"},
      {"a header naming a column twice", "Name,Name\nA,B\n\"\"x\n"},
      {"UTF-16 cut off", utf16("Name\r\nANN LEE\r\n", true) + "A"},
      {"UTF-16 with a lone surrogate", utf16("Name\r\n\"A\r\n", true) + "\x00\xD8" + "A\0"},
      {"a vCard left open", "BEGIN:VCARD\nFN:A\nBEGIN:VCARD\n"},
      {"blank", "\n\n"},
  };
  ImportOptions strict;
  strict.strict = true;
  for (const auto& [what, bytes] : files) {
    for (const ImportOptions& options : {ImportOptions{}, strict}) {
      std::string whole = described(readImportRows(bytes, options, bytes.size() + 1));
      for (std::size_t block : {1, 2, 3, 4, 5, 7, 11}) {
        EXPECT_EQ(described(readImportRows(bytes, options, block)), whole)
            << what << ", blocks of " << block << (options.strict ? ", strict" : "");
      }
    }
  }
  // The table's rows are read, each on its own line, so its cuts fall inside rows.
  ImportRows rows = readImportRows(table, {}, 1);
  EXPECT_EQ(rows.error, "");
  // The street of two lines is joined; a city has no second line.
  EXPECT_EQ(rows.recordLines, (std::vector<int>{2, 5}));
  ASSERT_EQ(rows.refused.size(), 1u);
  EXPECT_EQ(rows.refused[0].line, 6);
  EXPECT_EQ(rows.warnings.size(), 3u);
  // The second card is refused once, at its value of an unknown character set.
  rows = readImportRows(cards, {}, 1);
  EXPECT_EQ(rows.records.size(), 1u);
  ASSERT_EQ(rows.refused.size(), 1u);
  EXPECT_EQ(rows.refused[0].line, 12);
}

}  // namespace
}  // namespace pelidor::tools
