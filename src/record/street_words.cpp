// SPDX-License-Identifier: GPL-3.0-or-later
// The street word tables and the standard and shortened forms of a street.
#include "record/street_words.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pelidor::record {
namespace {

// One row of a table: a word as it may be typed and the abbreviation it becomes. Words are written
// as lookupKey gives them, in plain capitals without periods or commas. The tables keep views, so
// both texts have to be literals.
struct Spelling {
  std::string_view word;
  std::string_view abbreviation;
};

// United States street suffixes: every common spelling of each suffix. Each standard
// abbreviation reads as itself as well.
constexpr Spelling kUsSuffixes[] = {
    {"ALLEE", "ALY"},
    {"ALLEY", "ALY"},
    {"ALLY", "ALY"},
    {"ANEX", "ANX"},
    {"ANNEX", "ANX"},
    {"ANNX", "ANX"},
    {"ARCADE", "ARC"},
    {"AV", "AVE"},
    {"AVEN", "AVE"},
    {"AVENU", "AVE"},
    {"AVENUE", "AVE"},
    {"AVN", "AVE"},
    {"AVNUE", "AVE"},
    {"BAYOO", "BYU"},
    {"BAYOU", "BYU"},
    {"BEACH", "BCH"},
    {"BEND", "BND"},
    {"BLUF", "BLF"},
    {"BLUFF", "BLF"},
    {"BLUFFS", "BLFS"},
    {"BOT", "BTM"},
    {"BOTTM", "BTM"},
    {"BOTTOM", "BTM"},
    {"BOUL", "BLVD"},
    {"BOULEVARD", "BLVD"},
    {"BOULV", "BLVD"},
    {"BRNCH", "BR"},
    {"BRANCH", "BR"},
    {"BRDGE", "BRG"},
    {"BRIDGE", "BRG"},
    {"BROOK", "BRK"},
    {"BROOKS", "BRKS"},
    {"BURG", "BG"},
    {"BURGS", "BGS"},
    {"BYPA", "BYP"},
    {"BYPAS", "BYP"},
    {"BYPASS", "BYP"},
    {"BYPS", "BYP"},
    {"CAMP", "CP"},
    {"CMP", "CP"},
    {"CANYN", "CYN"},
    {"CANYON", "CYN"},
    {"CNYN", "CYN"},
    {"CAPE", "CPE"},
    {"CAUSEWAY", "CSWY"},
    {"CAUSWA", "CSWY"},
    {"CEN", "CTR"},
    {"CENT", "CTR"},
    {"CENTER", "CTR"},
    {"CENTR", "CTR"},
    {"CENTRE", "CTR"},
    {"CNTER", "CTR"},
    {"CNTR", "CTR"},
    {"CENTERS", "CTRS"},
    {"CIRC", "CIR"},
    {"CIRCL", "CIR"},
    {"CIRCLE", "CIR"},
    {"CRCL", "CIR"},
    {"CRCLE", "CIR"},
    {"CIRCLES", "CIRS"},
    {"CLIFF", "CLF"},
    {"CLIFFS", "CLFS"},
    {"CLUB", "CLB"},
    {"COMMON", "CMN"},
    {"COMMONS", "CMNS"},
    {"CORNER", "COR"},
    {"CORNERS", "CORS"},
    {"COURSE", "CRSE"},
    {"COURT", "CT"},
    {"COURTS", "CTS"},
    {"COVE", "CV"},
    {"COVES", "CVS"},
    {"CREEK", "CRK"},
    {"CRESCENT", "CRES"},
    {"CRSENT", "CRES"},
    {"CRSNT", "CRES"},
    {"CREST", "CRST"},
    {"CROSSING", "XING"},
    {"CRSSNG", "XING"},
    {"CROSSROAD", "XRD"},
    {"CROSSROADS", "XRDS"},
    {"CURVE", "CURV"},
    {"DALE", "DL"},
    {"DAM", "DM"},
    {"DIV", "DV"},
    {"DIVIDE", "DV"},
    {"DVD", "DV"},
    {"DRIV", "DR"},
    {"DRIVE", "DR"},
    {"DRV", "DR"},
    {"DRIVES", "DRS"},
    {"ESTATE", "EST"},
    {"ESTATES", "ESTS"},
    {"EXP", "EXPY"},
    {"EXPR", "EXPY"},
    {"EXPRESS", "EXPY"},
    {"EXPRESSWAY", "EXPY"},
    {"EXPW", "EXPY"},
    {"EXTENSION", "EXT"},
    {"EXTN", "EXT"},
    {"EXTNSN", "EXT"},
    {"EXTENSIONS", "EXTS"},
    {"FALLS", "FLS"},
    {"FERRY", "FRY"},
    {"FRRY", "FRY"},
    {"FIELD", "FLD"},
    {"FIELDS", "FLDS"},
    {"FLAT", "FLT"},
    {"FLATS", "FLTS"},
    {"FORD", "FRD"},
    {"FORDS", "FRDS"},
    {"FOREST", "FRST"},
    {"FORESTS", "FRST"},
    {"FORG", "FRG"},
    {"FORGE", "FRG"},
    {"FORGES", "FRGS"},
    {"FORK", "FRK"},
    {"FORKS", "FRKS"},
    {"FORT", "FT"},
    {"FRT", "FT"},
    {"FREEWAY", "FWY"},
    {"FREEWY", "FWY"},
    {"FRWAY", "FWY"},
    {"FRWY", "FWY"},
    {"GARDEN", "GDN"},
    {"GARDN", "GDN"},
    {"GRDEN", "GDN"},
    {"GRDN", "GDN"},
    {"GARDENS", "GDNS"},
    {"GRDNS", "GDNS"},
    {"GATEWAY", "GTWY"},
    {"GATEWY", "GTWY"},
    {"GATWAY", "GTWY"},
    {"GTWAY", "GTWY"},
    {"GLEN", "GLN"},
    {"GLENS", "GLNS"},
    {"GREEN", "GRN"},
    {"GREENS", "GRNS"},
    {"GROV", "GRV"},
    {"GROVE", "GRV"},
    {"GROVES", "GRVS"},
    {"HARB", "HBR"},
    {"HARBOR", "HBR"},
    {"HARBOUR", "HBR"},
    {"HARBR", "HBR"},
    {"HRBOR", "HBR"},
    {"HARBORS", "HBRS"},
    {"HAVEN", "HVN"},
    {"HT", "HTS"},
    {"HEIGHTS", "HTS"},
    {"HIGHWAY", "HWY"},
    {"HIGHWY", "HWY"},
    {"HIWAY", "HWY"},
    {"HIWY", "HWY"},
    {"HWAY", "HWY"},
    {"HILL", "HL"},
    {"HILLS", "HLS"},
    {"HLLW", "HOLW"},
    {"HOLLOW", "HOLW"},
    {"HOLLOWS", "HOLW"},
    {"HOLWS", "HOLW"},
    {"INLET", "INLT"},
    {"ISLAND", "IS"},
    {"ISLND", "IS"},
    {"ISLANDS", "ISS"},
    {"ISLNDS", "ISS"},
    {"ISLES", "ISLE"},
    {"JCTION", "JCT"},
    {"JCTN", "JCT"},
    {"JUNCTION", "JCT"},
    {"JUNCTN", "JCT"},
    {"JUNCTON", "JCT"},
    {"JCTNS", "JCTS"},
    {"JUNCTIONS", "JCTS"},
    {"KEY", "KY"},
    {"KEYS", "KYS"},
    {"KNOL", "KNL"},
    {"KNOLL", "KNL"},
    {"KNOLLS", "KNLS"},
    {"LAKE", "LK"},
    {"LAKES", "LKS"},
    {"LANDING", "LNDG"},
    {"LNDNG", "LNDG"},
    {"LANE", "LN"},
    {"LIGHT", "LGT"},
    {"LIGHTS", "LGTS"},
    {"LOAF", "LF"},
    {"LOCK", "LCK"},
    {"LOCKS", "LCKS"},
    {"LDGE", "LDG"},
    {"LODG", "LDG"},
    {"LODGE", "LDG"},
    {"LOOPS", "LOOP"},
    {"MANOR", "MNR"},
    {"MANORS", "MNRS"},
    {"MEADOW", "MDW"},
    {"MEADOWS", "MDWS"},
    {"MEDOWS", "MDWS"},
    {"MILL", "ML"},
    {"MILLS", "MLS"},
    {"MISSION", "MSN"},
    {"MISSN", "MSN"},
    {"MSSN", "MSN"},
    {"MOTORWAY", "MTWY"},
    {"MNT", "MT"},
    {"MOUNT", "MT"},
    {"MNTAIN", "MTN"},
    {"MNTN", "MTN"},
    {"MOUNTAIN", "MTN"},
    {"MOUNTIN", "MTN"},
    {"MTIN", "MTN"},
    {"MNTNS", "MTNS"},
    {"MOUNTAINS", "MTNS"},
    {"NECK", "NCK"},
    {"ORCHARD", "ORCH"},
    {"ORCHRD", "ORCH"},
    {"OVL", "OVAL"},
    {"OVERPASS", "OPAS"},
    {"PRK", "PARK"},
    {"PARKS", "PARK"},
    {"PARKWAY", "PKWY"},
    {"PARKWY", "PKWY"},
    {"PKWAY", "PKWY"},
    {"PKY", "PKWY"},
    {"PARKWAYS", "PKWY"},
    {"PKWYS", "PKWY"},
    {"PASSAGE", "PSGE"},
    {"PATHS", "PATH"},
    {"PIKES", "PIKE"},
    {"PINE", "PNE"},
    {"PINES", "PNES"},
    {"PLACE", "PL"},
    {"PLAIN", "PLN"},
    {"PLAINS", "PLNS"},
    {"PLAZA", "PLZ"},
    {"PLZA", "PLZ"},
    {"POINT", "PT"},
    {"POINTS", "PTS"},
    {"PORT", "PRT"},
    {"PORTS", "PRTS"},
    {"PRAIRIE", "PR"},
    {"PRR", "PR"},
    {"RAD", "RADL"},
    {"RADIAL", "RADL"},
    {"RADIEL", "RADL"},
    {"RANCH", "RNCH"},
    {"RANCHES", "RNCH"},
    {"RNCHS", "RNCH"},
    {"RAPID", "RPD"},
    {"RAPIDS", "RPDS"},
    {"REST", "RST"},
    {"RDGE", "RDG"},
    {"RIDGE", "RDG"},
    {"RIDGES", "RDGS"},
    {"RIVER", "RIV"},
    {"RIVR", "RIV"},
    {"RVR", "RIV"},
    {"ROAD", "RD"},
    {"ROADS", "RDS"},
    {"ROUTE", "RTE"},
    {"SHOAL", "SHL"},
    {"SHOALS", "SHLS"},
    {"SHOAR", "SHR"},
    {"SHORE", "SHR"},
    {"SHOARS", "SHRS"},
    {"SHORES", "SHRS"},
    {"SKYWAY", "SKWY"},
    {"SPNG", "SPG"},
    {"SPRING", "SPG"},
    {"SPRNG", "SPG"},
    {"SPNGS", "SPGS"},
    {"SPRINGS", "SPGS"},
    {"SPRNGS", "SPGS"},
    {"SPURS", "SPUR"},
    {"SQR", "SQ"},
    {"SQRE", "SQ"},
    {"SQU", "SQ"},
    {"SQUARE", "SQ"},
    {"SQRS", "SQS"},
    {"SQUARES", "SQS"},
    {"STATION", "STA"},
    {"STATN", "STA"},
    {"STN", "STA"},
    {"STRAV", "STRA"},
    {"STRAVEN", "STRA"},
    {"STRAVENUE", "STRA"},
    {"STRAVN", "STRA"},
    {"STRVN", "STRA"},
    {"STRVNUE", "STRA"},
    {"STREAM", "STRM"},
    {"STREME", "STRM"},
    {"STR", "ST"},
    {"STREET", "ST"},
    {"STRT", "ST"},
    {"STREETS", "STS"},
    {"SUMIT", "SMT"},
    {"SUMITT", "SMT"},
    {"SUMMIT", "SMT"},
    {"TERR", "TER"},
    {"TERRACE", "TER"},
    {"THROUGHWAY", "TRWY"},
    {"TRACE", "TRCE"},
    {"TRACES", "TRCE"},
    {"TRACK", "TRAK"},
    {"TRACKS", "TRAK"},
    {"TRK", "TRAK"},
    {"TRKS", "TRAK"},
    {"TRAFFICWAY", "TRFY"},
    {"TRAIL", "TRL"},
    {"TRAILS", "TRL"},
    {"TRLS", "TRL"},
    {"TRAILER", "TRLR"},
    {"TRLRS", "TRLR"},
    {"TUNEL", "TUNL"},
    {"TUNLS", "TUNL"},
    {"TUNNEL", "TUNL"},
    {"TUNNELS", "TUNL"},
    {"TUNNL", "TUNL"},
    {"TRNPK", "TPKE"},
    {"TURNPIKE", "TPKE"},
    {"TURNPK", "TPKE"},
    {"UNDERPASS", "UPAS"},
    {"UNION", "UN"},
    {"UNIONS", "UNS"},
    {"VALLEY", "VLY"},
    {"VALLY", "VLY"},
    {"VLLY", "VLY"},
    {"VALLEYS", "VLYS"},
    {"VDCT", "VIA"},
    {"VIADCT", "VIA"},
    {"VIADUCT", "VIA"},
    {"VIEW", "VW"},
    {"VIEWS", "VWS"},
    {"VILL", "VLG"},
    {"VILLAG", "VLG"},
    {"VILLAGE", "VLG"},
    {"VILLG", "VLG"},
    {"VILLIAGE", "VLG"},
    {"VILLAGES", "VLGS"},
    {"VILLE", "VL"},
    {"VIST", "VIS"},
    {"VISTA", "VIS"},
    {"VST", "VIS"},
    {"VSTA", "VIS"},
    {"WALKS", "WALK"},
    {"WY", "WAY"},
    {"WELL", "WL"},
    {"WELLS", "WLS"},
    // Standard abbreviations that are words of their own and abbreviate nothing longer.
    {"FALL", "FALL"},
    {"LAND", "LAND"},
    {"MALL", "MALL"},
    {"MEWS", "MEWS"},
    {"OVAL", "OVAL"},
    {"PASS", "PASS"},
    {"RAMP", "RAMP"},
    {"ROW", "ROW"},
    {"RUE", "RUE"},
    {"RUN", "RUN"},
    {"SPUR", "SPUR"},
    {"WALL", "WALL"},
    {"WAYS", "WAYS"},
};

// United States secondary unit designators.
constexpr Spelling kUsUnits[] = {
    {"APARTMENT", "APT"}, {"APPT", "APT"},        {"BASEMENT", "BSMT"}, {"BUILDING", "BLDG"},
    {"BLDNG", "BLDG"},    {"DEPARTMENT", "DEPT"}, {"FLOOR", "FL"},      {"FLR", "FL"},
    {"FRONT", "FRNT"},    {"HANGAR", "HNGR"},     {"KEY", "KEY"},       {"LOBBY", "LBBY"},
    {"LOT", "LOT"},       {"LOWER", "LOWR"},      {"OFFICE", "OFC"},    {"PENTHOUSE", "PH"},
    {"PIER", "PIER"},     {"REAR", "REAR"},       {"ROOM", "RM"},       {"SIDE", "SIDE"},
    {"SLIP", "SLIP"},     {"SPACE", "SPC"},       {"STOP", "STOP"},     {"SUITE", "STE"},
    {"TRAILER", "TRLR"},  {"UNIT", "UNIT"},       {"UPPER", "UPPR"},
};
// The designators that stand without a number after them.
constexpr std::string_view kUnitsAlone[] = {"BSMT", "FRNT", "LBBY", "LOWR", "OFC",
                                            "PH",   "REAR", "SIDE", "UPPR"};

// The hyphenated forms have rows of their own because lookupKey keeps hyphens. The short forms N
// to SW need none, since makeTable enters each abbreviation as a word too.
constexpr Spelling kEnglishDirections[] = {
    {"NORTH", "N"},       {"SOUTH", "S"},       {"EAST", "E"},        {"WEST", "W"},
    {"NORTHEAST", "NE"},  {"NORTHWEST", "NW"},  {"SOUTHEAST", "SE"},  {"SOUTHWEST", "SW"},
    {"NORTH-EAST", "NE"}, {"NORTH-WEST", "NW"}, {"SOUTH-EAST", "SE"}, {"SOUTH-WEST", "SW"},
};

// Canada Post's street types in English.
constexpr Spelling kCanadaEnglishTypes[] = {
    {"ABBEY", "ABBEY"},
    {"ACRES", "ACRES"},
    {"ALLEY", "ALLEY"},
    {"AVENUE", "AVE"},
    {"AV", "AVE"},
    {"BAY", "BAY"},
    {"BEACH", "BEACH"},
    {"BEND", "BEND"},
    {"BOULEVARD", "BLVD"},
    {"BOUL", "BLVD"},
    {"BY-PASS", "BYPASS"},
    {"BYWAY", "BYWAY"},
    {"CAMPUS", "CAMPUS"},
    {"CAPE", "CAPE"},
    {"CENTRE", "CTR"},
    {"CENTER", "CTR"},
    {"CHASE", "CHASE"},
    {"CIRCLE", "CIR"},
    {"CIRCUIT", "CIRCT"},
    {"CLOSE", "CLOSE"},
    {"COMMON", "COMMON"},
    {"CONCESSION", "CONC"},
    {"CORNERS", "CRNRS"},
    {"COURT", "CRT"},
    {"CT", "CRT"},
    {"COVE", "COVE"},
    {"CRESCENT", "CRES"},
    {"CROSSING", "CROSS"},
    {"CUL-DE-SAC", "CDS"},
    {"DALE", "DALE"},
    {"DELL", "DELL"},
    {"DIVERSION", "DIVERS"},
    {"DOWNS", "DOWNS"},
    {"DRIVE", "DR"},
    {"END", "END"},
    {"ESPLANADE", "ESPL"},
    {"ESTATES", "ESTATE"},
    {"EXPRESSWAY", "EXPY"},
    {"EXTENSION", "EXTEN"},
    {"FARM", "FARM"},
    {"FIELD", "FIELD"},
    {"FOREST", "FOREST"},
    {"FREEWAY", "FWY"},
    {"FRONT", "FRONT"},
    {"GARDENS", "GDNS"},
    {"GATE", "GATE"},
    {"GLADE", "GLADE"},
    {"GLEN", "GLEN"},
    {"GREEN", "GREEN"},
    {"GROUNDS", "GRNDS"},
    {"GROVE", "GROVE"},
    {"HARBOUR", "HARBR"},
    {"HARBOR", "HARBR"},
    {"HEATH", "HEATH"},
    {"HEIGHTS", "HTS"},
    {"HIGHLANDS", "HGHLDS"},
    {"HIGHWAY", "HWY"},
    {"HILL", "HILL"},
    {"HOLLOW", "HOLLOW"},
    {"INLET", "INLET"},
    {"ISLAND", "ISLAND"},
    {"KEY", "KEY"},
    {"KNOLL", "KNOLL"},
    {"LANDING", "LANDNG"},
    {"LANE", "LANE"},
    {"LN", "LANE"},
    {"LIMITS", "LMTS"},
    {"LINE", "LINE"},
    {"LINK", "LINK"},
    {"LOOKOUT", "LKOUT"},
    {"LOOP", "LOOP"},
    {"MALL", "MALL"},
    {"MANOR", "MANOR"},
    {"MAZE", "MAZE"},
    {"MEADOW", "MEADOW"},
    {"MEWS", "MEWS"},
    {"MOOR", "MOOR"},
    {"MOUNT", "MOUNT"},
    {"MOUNTAIN", "MTN"},
    {"ORCHARD", "ORCH"},
    {"PARADE", "PARADE"},
    {"PARK", "PK"},
    {"PARKWAY", "PKY"},
    {"PKWY", "PKY"},
    {"PASSAGE", "PASS"},
    {"PATH", "PATH"},
    {"PATHWAY", "PTWAY"},
    {"PINES", "PINES"},
    {"PLACE", "PL"},
    {"PLATEAU", "PLAT"},
    {"PLAZA", "PLAZA"},
    {"POINT", "PT"},
    {"PORT", "PORT"},
    {"PRIVATE", "PVT"},
    {"PROMENADE", "PROM"},
    {"QUAY", "QUAY"},
    {"RAMP", "RAMP"},
    {"RIDGE", "RIDGE"},
    {"RISE", "RISE"},
    {"ROAD", "RD"},
    {"ROUTE", "RTE"},
    {"ROW", "ROW"},
    {"RUN", "RUN"},
    {"SQUARE", "SQ"},
    {"STREET", "ST"},
    {"STR", "ST"},
    {"SUBDIVISION", "SUBDIV"},
    {"TERRACE", "TERR"},
    {"TER", "TERR"},
    {"THICKET", "THICK"},
    {"TOWERS", "TOWERS"},
    {"TOWNLINE", "TLINE"},
    {"TRAIL", "TRAIL"},
    {"TURNABOUT", "TRNABT"},
    {"VALE", "VALE"},
    {"VIA", "VIA"},
    {"VIEW", "VIEW"},
    {"VILLAGE", "VILLGE"},
    {"VILLAS", "VILLAS"},
    {"VISTA", "VISTA"},
    {"WALK", "WALK"},
    {"WAY", "WAY"},
    {"WHARF", "WHARF"},
    {"WOOD", "WOOD"},
    {"WYND", "WYND"},
};

// Canada Post's street types in French (written without accents: words are looked up with
// their accents folded).
constexpr Spelling kCanadaFrenchTypes[] = {
    {"ALLEE", "ALLEE"},    {"AUTOROUTE", "AUT"},  {"AVENUE", "AV"},       {"AVE", "AV"},
    {"BOULEVARD", "BOUL"}, {"BLVD", "BOUL"},      {"CARRE", "CAR"},       {"CARREFOUR", "CARREF"},
    {"CENTRE", "C"},       {"CERCLE", "CERCLE"},  {"CHEMIN", "CH"},       {"COTE", "COTE"},
    {"COUR", "COUR"},      {"COURS", "COURS"},    {"CROISSANT", "CROIS"}, {"CUL-DE-SAC", "CDS"},
    {"ECHANGEUR", "ECH"},  {"ESPLANADE", "ESPL"}, {"ILE", "ILE"},         {"IMPASSE", "IMP"},
    {"MONTEE", "MONTEE"},  {"PARC", "PARC"},      {"PASSAGE", "PASS"},    {"PLACE", "PL"},
    {"PLATEAU", "PLAT"},   {"POINTE", "POINTE"},  {"PROMENADE", "PROM"},  {"QUAI", "QUAI"},
    {"RANG", "RANG"},      {"RONDPOINT", "RDPT"}, {"ROND-POINT", "RDPT"}, {"ROUTE", "RTE"},
    {"RUE", "RUE"},        {"RUELLE", "RUELLE"},  {"SENTIER", "SENT"},    {"TERRASSE", "TSSE"},
    {"VOIE", "VOIE"},
};
// French types that begin no English street: they make a Canadian street French wherever it
// is; the other French types do so in Quebec.
constexpr std::string_view kOnlyFrench[] = {
    "ALLEE",  "AUT",   "AUTOROUTE", "BOUL", "CARRE",   "CARREFOUR", "CH",        "CHEMIN",
    "COTE",   "CROIS", "CROISSANT", "IMP",  "IMPASSE", "MONTEE",    "RANG",      "RUE",
    "RUELLE", "TSSE",  "TERRASSE",  "QUAI", "RDPT",    "RONDPOINT", "ROND-POINT"};

// Units missing here are looked up in the United States table by lookUp. STE has a row so that it
// becomes SUITE in Canada before that table can answer STE.
constexpr Spelling kCanadaUnits[] = {
    {"APARTMENT", "APT"}, {"SUITE", "SUITE"},  {"STE", "SUITE"},
    {"UNIT", "UNIT"},     {"PENTHOUSE", "PH"},
};
// A unit not listed here falls back to the United States table, so SUITE on a French street gives
// STE.
constexpr Spelling kFrenchUnits[] = {
    {"APPARTEMENT", "APP"},
    {"BUREAU", "BUREAU"},
    {"UNITE", "UNITE"},
    {"PIECE", "PIECE"},
};
// West is O here, and W is not read as a direction on a French street, because directions have no
// second table to fall back on.
constexpr Spelling kFrenchDirections[] = {
    {"NORD", "N"},      {"SUD", "S"},         {"EST", "E"},      {"OUEST", "O"},
    {"NORD-EST", "NE"}, {"NORD-OUEST", "NO"}, {"SUD-EST", "SE"}, {"SUD-OUEST", "SO"},
    {"N", "N"},         {"S", "S"},           {"E", "E"},        {"O", "O"},
    {"NO", "NO"},       {"SO", "SO"},         {"NE", "NE"},      {"SE", "SE"},
};

using Table = std::unordered_map<std::string_view, std::string_view>;

// A table of spellings in which every abbreviation also reads as itself; a spelling listed
// twice keeps its first abbreviation, and an abbreviation always keeps itself.
template <std::size_t N>
Table makeTable(const Spelling (&spellings)[N]) {
  Table table;
  // emplace leaves a key that is already present alone, so entering the abbreviations first is
  // what lets each of them keep itself. With the loops exchanged, a row that spells some
  // abbreviation as a word for another one would win.
  for (const Spelling& s : spellings) table.emplace(s.abbreviation, s.abbreviation);
  for (const Spelling& s : spellings) table.emplace(s.word, s.abbreviation);
  return table;
}

// Picks the table for a kind of word and an office. All eight tables are built together at the
// first call, whichever is asked for, and last until the program ends, so the reference may be
// kept.
const Table& tableFor(StreetWordKind kind, PostOffice office) {
  static const Table usSuffixes = makeTable(kUsSuffixes);
  static const Table usUnits = makeTable(kUsUnits);
  static const Table englishDirections = makeTable(kEnglishDirections);
  static const Table canadaTypes = makeTable(kCanadaEnglishTypes);
  static const Table canadaUnits = makeTable(kCanadaUnits);
  static const Table frenchTypes = makeTable(kCanadaFrenchTypes);
  static const Table frenchUnits = makeTable(kFrenchUnits);
  static const Table frenchDirections = makeTable(kFrenchDirections);
  switch (kind) {
    case StreetWordKind::suffix:
      return office == PostOffice::unitedStates    ? usSuffixes
             : office == PostOffice::canadaEnglish ? canadaTypes
                                                   : frenchTypes;
    case StreetWordKind::unit:
      return office == PostOffice::unitedStates    ? usUnits
             : office == PostOffice::canadaEnglish ? canadaUnits
                                                   : frenchUnits;
    case StreetWordKind::direction:
      // Directions are chosen after the switch, since the United States and English Canada share
      // one table.
      break;
  }
  return office == PostOffice::canadaFrench ? frenchDirections : englishDirections;
}

// The plain capital of a byte: ASCII letters in capitals, the accented letters of code page
// 437 as their plain letters; every other byte as it is.
char plainCapital(unsigned char c) {
  // The entry at index c - 0x80 belongs to byte c, so the text must hold 38 characters, one for
  // each byte from 80h to A5h. A byte without a plain letter stands as itself. The literal is
  // split before AIOUNN because the A would otherwise be read as a further hex digit of \x9f.
  static constexpr std::string_view kAccented =  // code page 437, 80h to A5h
      "CUEAAAACEEEIIIAAE\x91\x92OOOUUYOU\x9b\x9c\x9d\x9e\x9f"
      "AIOUNN";
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  // For é, byte 82h, the index is 2 and the result E.
  if (c >= 0x80 && c <= 0xA5) return kAccented[c - 0x80];
  return static_cast<char>(c);
}

// The capital a word keeps in the standard form: ASCII capitals, and the accented small
// letters of code page 437 that have a capital as that capital.
char storedCapital(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  switch (c) {
    case 0x87:
      return '\x80';  // ç Ç
    case 0x81:
      return '\x9a';  // ü Ü
    case 0x82:
      return '\x90';  // é É
    case 0x84:
      return '\x8e';  // ä Ä
    case 0x86:
      return '\x8f';  // å Å
    case 0x91:
      return '\x92';  // æ Æ
    case 0x94:
      return '\x99';  // ö Ö
    case 0xA4:
      return '\xa5';  // ñ Ñ
    default:
      // A letter such as ê or à has no capital in code page 437 and stays small rather than losing
      // its accent.
      return static_cast<char>(c);
  }
}

// The key a word is looked up by: plain capitals, without periods and commas.
std::string lookupKey(std::string_view word) {
  // Hyphens stay in the key, which is why the tables list CUL-DE-SAC with them. A word made of
  // periods and commas alone gives an empty key.
  std::string key;
  for (char c : word) {
    // With these dropped, "St.", "st," and "ST" share the key ST.
    if (c == '.' || c == ',') continue;
    key += plainCapital(static_cast<unsigned char>(c));
  }
  return key;
}

bool contains(std::span<const std::string_view> words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// Looks a key up in the table of its kind and office. The key must come from lookupKey, as the
// tables hold nothing but that form. The view returned refers to a literal in the table and not to
// the key, so it outlives the key.
std::optional<std::string_view> lookUp(std::string_view key, StreetWordKind kind,
                                       PostOffice office) {
  const Table& table = tableFor(kind, office);
  if (auto found = table.find(key); found != table.end()) return found->second;
  // Canada Post names few unit designators; floors, rooms and buildings are written as in the
  // United States.
  if (kind == StreetWordKind::unit && office != PostOffice::unitedStates)
    return lookUp(key, kind, PostOffice::unitedStates);
  // The second lookup for units runs with the United States as office, so it ends here and cannot
  // repeat.
  return std::nullopt;
}

bool startsWithDigit(std::string_view key) {
  // The first character alone decides, so 123A counts as a number as well as 123.
  return !key.empty() && key[0] >= '0' && key[0] <= '9';
}

// Where each word of a street stands and what it abbreviates to there: the civic number, the
// street's words (type, name, directions), then from the first unit designator on the unit,
// each of its designators abbreviated.
std::vector<std::optional<std::string_view>> abbreviations(const std::vector<std::string>& keys,
                                                           PostOffice office) {
  const std::size_t n = keys.size();
  // One entry for each key, at the same index. An entry left empty means that the word is kept as
  // written, which both callers rely on when they pair words with results.
  std::vector<std::optional<std::string_view>> result(n);
  // A civic number is set aside so that it never counts as a word of the street's name.
  const std::size_t start = n > 0 && startsWithDigit(keys[0]) ? 1 : 0;
  // The unit begins at a designator after at least one word of the street, with its number
  // after it unless it is one that stands alone, or at a word written with #. Every designator
  // from there on is abbreviated too (FLOOR 2 ROOM 5 is FL 2 RM 5).
  std::size_t unit = n;
  // Starting one past the first street word keeps that word out of the unit: in 12 KEY STREET, KEY
  // is part of the name although it is also a designator.
  for (std::size_t i = start + 1; i < n; ++i) {
    // A word that was only punctuation has an empty key and can name nothing.
    if (keys[i].empty()) continue;
    if (keys[i][0] == '#') {
      // Only the first designator sets where the unit begins; later ones are abbreviated but must
      // not move the end of the street.
      if (unit == n) unit = i;
      // A lone # is recorded as its own abbreviation. With a number attached, as in #5, the word
      // is left as written.
      if (keys[i] == "#") result[i] = "#";
      continue;
    }
    auto designator = lookUp(keys[i], StreetWordKind::unit, office);
    // A designator that needs a number is ignored as the last word, which leaves it for the street
    // type. In 12 OCEAN KEY nothing follows KEY, so it is no unit, and the suffix step below turns
    // it into KY.
    if (designator && (i + 1 < n || contains(kUnitsAlone, *designator))) {
      if (unit == n) unit = i;
      result[i] = designator;
    }
  }
  // From here on the range shrinks from both ends as words are recognised. Each step asks for at
  // least two words, so one word is always left as the street's name.
  std::size_t first = start;
  std::size_t end = unit;  // the street's words are [first, end)
  // A French street puts its type first: 123 RUE PRINCIPALE EST keeps RUE, turns EST into E, and
  // leaves PRINCIPALE as the name.
  if (office == PostOffice::canadaFrench) {
    if (end - first >= 2) {
      if (auto type = lookUp(keys[first], StreetWordKind::suffix, office)) result[first++] = type;
    }
    // The length is tested again because the type may have been taken. In RUE EST only EST is left
    // by then, so it is the name and not a direction.
    if (end - first >= 2) {
      if (auto direction = lookUp(keys[end - 1], StreetWordKind::direction, office))
        result[--end] = direction;
    }
    return result;
  }
  // The closing direction has to go before the suffix is sought, since the suffix is looked for in
  // the last word left. In 12 N MAIN STREET WEST, WEST becomes W first, then STREET is last and
  // becomes ST.
  if (end - first >= 2) {
    if (auto direction = lookUp(keys[end - 1], StreetWordKind::direction, office))
      result[--end] = direction;
  }
  // One suffix is taken at most: 100 AVENUE ROAD gives AVENUE as the name and RD as the type.
  if (end - first >= 2) {
    if (auto suffix = lookUp(keys[end - 1], StreetWordKind::suffix, office)) result[--end] = suffix;
  }
  // The leading direction comes last so that a street named after one keeps its name. In 12 NORTH
  // STREET the type is already taken, NORTH is the single word left, and it stays in full.
  if (end - first >= 2) {
    if (auto direction = lookUp(keys[first], StreetWordKind::direction, office))
      result[first] = direction;
  }
  return result;
}

// The words are views into text, so text must outlive them and stay unchanged. fitStreet also
// works out each word's position from them.
std::vector<std::string_view> splitOnSpaces(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ') ++j;
    // Spaces at the end of the text leave an empty run, which is dropped here. No word returned is
    // ever empty, so callers may use its first and last character.
    if (j > i) words.push_back(text.substr(i, j - i));
    i = j;
  }
  return words;
}

}  // namespace

// Each byte gives exactly one byte, so the result has the length of text and positions in the two
// correspond. Periods and commas stay, unlike in lookupKey.
std::string plainCapitals(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) out += plainCapital(static_cast<unsigned char>(c));
  return out;
}

std::optional<std::string_view> streetWordAbbreviation(std::string_view word, StreetWordKind kind,
                                                       PostOffice office) {
  // The key is a temporary, but the view returned refers to the table and remains valid after it.
  return lookUp(lookupKey(word), kind, office);
}

// Finds an abbreviation without knowing where the word stands, with United States tables alone.
// The first kind that knows the word wins, so the order of the kinds matters: KEY is both a suffix
// and a unit, and gives KY as a suffix.
std::optional<std::string_view> streetAbbreviation(std::string_view word) {
  const std::string key = lookupKey(word);
  for (StreetWordKind kind :
       {StreetWordKind::suffix, StreetWordKind::direction, StreetWordKind::unit}) {
    if (auto found = lookUp(key, kind, PostOffice::unitedStates)) return found;
  }
  return std::nullopt;
}

// Decides the office in two steps: the state's code separates Canada from the United States, then
// the street's first word after the civic number separates French from English.
PostOffice postOfficeFor(std::string_view state, std::string_view street) {
  static constexpr std::string_view kProvinces[] = {"AB", "BC", "LB", "MB", "NB", "NF", "NL", "NS",
                                                    "NT", "NU", "ON", "PE", "PQ", "QC", "SK", "YT"};
  // Going through lookupKey lets "qc" and "Qc." match as QC does.
  const std::string code = lookupKey(state);
  // Whatever is not a listed province counts as the United States, an empty or unknown state
  // included.
  if (!contains(kProvinces, code)) return PostOffice::unitedStates;
  std::vector<std::string_view> words = splitOnSpaces(street);
  std::size_t first = !words.empty() && startsWithDigit(words[0]) ? 1 : 0;
  // The type must have a word after it, so 12 RUE alone is not taken as French.
  if (first + 1 < words.size()) {
    const std::string key = lookupKey(words[first]);
    const bool quebec = code == "QC" || code == "PQ";
    // CHEMIN makes a street French in Ontario too, while PLACE, which is also an English type,
    // does so only under QC or PQ.
    if (contains(kOnlyFrench, key) ||
        (quebec && lookUp(key, StreetWordKind::suffix, PostOffice::canadaFrench)))
      return PostOffice::canadaFrench;
  }
  return PostOffice::canadaEnglish;
}

// Builds the form with every known word abbreviated and everything in capitals, with one space
// between words. The street is split into words, their keys go to abbreviations, and the answers
// are joined again by index.
std::string standardStreet(std::string_view street, PostOffice office) {
  // Words: commas part them, periods go, and # stands apart from the unit's number.
  std::string spaced;
  for (char c : street) {
    // A period leaves no space behind, so N.W. becomes the one word NW and can be read as a
    // direction.
    if (c == '.') continue;
    if (c == ',') {
      // A space takes the comma's place, or "ST,APT 5" would run together as STAPT.
      spaced += ' ';
    } else if (c == '#') {
      // With spaces on both sides, #5 becomes the two words # and 5, and the bare # is then
      // recognised as the start of a unit.
      spaced += " # ";
    } else {
      spaced += c;
    }
  }
  // The words view spaced, which must not change from here on.
  std::vector<std::string_view> words = splitOnSpaces(spaced);
  std::vector<std::string> keys;
  for (std::string_view w : words) keys.push_back(lookupKey(w));
  const auto abbreviated = abbreviations(keys, office);
  std::string result;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (!result.empty()) result += ' ';
    if (abbreviated[i]) {
      // The abbreviation is already in capitals and replaces the whole word.
      result += *abbreviated[i];
    } else {
      // The words themselves are used here and not their keys, because the keys have lost their
      // accents: é is written as É, where the key has E.
      for (char c : words[i]) result += storedCapital(static_cast<unsigned char>(c));
    }
  }
  return result;
}

// Shortens a street only as far as width asks and leaves the remaining words, their case and the
// spacing as they were. Widths and lengths count bytes. Nothing is ever cut off, so when
// abbreviating is not enough the result can still be longer than width, and a caller with a fixed
// field has to allow for that.
std::string fitStreet(std::string_view street, std::size_t width, PostOffice office) {
  // A street that fits is returned untouched, small letters and punctuation included.
  if (street.size() <= width) return std::string(street);
  // The words as written, each with its abbreviation where it stands; the written text
  // between them (spaces) is kept.
  struct Word {
    // The place of the word in street, counted in bytes from its start.
    std::size_t at, length;
    std::string replacement;
  };
  // The split has to be made on street itself and not on a copy, since the positions below come
  // from subtracting street.data().
  std::vector<std::string_view> written = splitOnSpaces(street);
  std::vector<std::string> keys;
  for (std::string_view w : written) keys.push_back(lookupKey(w));
  const auto abbreviated = abbreviations(keys, office);
  std::vector<Word> candidates;
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (!abbreviated[i]) continue;
    std::string replacement(*abbreviated[i]);
    // The key had no comma, so it is put back: "Street, Apt 5" can become "ST, Apt 5" and the unit
    // stays parted from the street.
    if (written[i].back() == ',') replacement += ',';
    // Only a real saving is a candidate. This also keeps the unsigned subtractions below from
    // wrapping around, as each length is greater than that of its replacement.
    if (replacement.size() >= written[i].size()) continue;
    candidates.push_back({static_cast<std::size_t>(written[i].data() - street.data()),
                          written[i].size(), std::move(replacement)});
  }
  // The largest saving first, and of equal savings the rightmost (the street type before the
  // street's name).
  std::vector<std::size_t> order(candidates.size());
  // Indexes are sorted instead of the candidates, because the candidates must stay in the order of
  // the street for the rebuilding at the end.
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const std::size_t savingA = candidates[a].length - candidates[a].replacement.size();
    const std::size_t savingB = candidates[b].length - candidates[b].replacement.size();
    // Candidates were added from left to right, so the higher index is the word further right. In
    // 12 North Main Street both North and Street save four, and Street goes first.
    return savingA != savingB ? savingA > savingB : a > b;
  });
  std::size_t length = street.size();
  std::vector<bool> chosen(candidates.size(), false);
  for (std::size_t i : order) {
    // Stops at the first length that fits. For 12 North Main Street, 20 characters, and a width of
    // 16, ST for Street saves four and is enough, so the result is 12 North Main ST and North
    // stays whole.
    if (length <= width) break;
    chosen[i] = true;
    length -= candidates[i].length - candidates[i].replacement.size();
  }
  // With all candidates used the street is still too long. The standard form may be shorter yet,
  // as it also drops periods, commas and repeated spaces.
  if (length > width) return standardStreet(street, office);
  std::string result;
  // Marks the first byte of street not yet copied. It only moves forward, which is why the
  // candidates are walked in street order and not in order of saving.
  std::size_t from = 0;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (!chosen[i]) continue;
    // Copies the text between the last replaced word and this one exactly as written, words not
    // chosen included.
    result.append(street.substr(from, candidates[i].at - from));
    result += candidates[i].replacement;
    from = candidates[i].at + candidates[i].length;
  }
  // Adds what follows the last replaced word, such as a unit number.
  result.append(street.substr(from));
  return result;
}

}  // namespace pelidor::record
