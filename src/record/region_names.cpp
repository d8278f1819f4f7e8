// SPDX-License-Identifier: GPL-3.0-or-later
// The region names and their codes.
#include "record/region_names.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

namespace pelidor::record {
namespace {

// Names as fold() gives them: capital letters without accents, digits and "&" alone.
constexpr std::pair<std::string_view, std::string_view> kRegions[] = {
    // The states
    {"ALABAMA", "AL"},
    {"ALASKA", "AK"},
    {"ARIZONA", "AZ"},
    {"ARKANSAS", "AR"},
    {"CALIFORNIA", "CA"},
    {"COLORADO", "CO"},
    {"CONNECTICUT", "CT"},
    {"DELAWARE", "DE"},
    {"FLORIDA", "FL"},
    {"GEORGIA", "GA"},
    {"HAWAII", "HI"},
    {"IDAHO", "ID"},
    {"ILLINOIS", "IL"},
    {"INDIANA", "IN"},
    {"IOWA", "IA"},
    {"KANSAS", "KS"},
    {"KENTUCKY", "KY"},
    {"LOUISIANA", "LA"},
    {"MAINE", "ME"},
    {"MARYLAND", "MD"},
    {"MASSACHUSETTS", "MA"},
    {"MICHIGAN", "MI"},
    {"MINNESOTA", "MN"},
    {"MISSISSIPPI", "MS"},
    {"MISSOURI", "MO"},
    {"MONTANA", "MT"},
    {"NEBRASKA", "NE"},
    {"NEVADA", "NV"},
    {"NEWHAMPSHIRE", "NH"},
    {"NEWJERSEY", "NJ"},
    {"NEWMEXICO", "NM"},
    {"NEWYORK", "NY"},
    {"NORTHCAROLINA", "NC"},
    {"NORTHDAKOTA", "ND"},
    {"OHIO", "OH"},
    {"OKLAHOMA", "OK"},
    {"OREGON", "OR"},
    {"PENNSYLVANIA", "PA"},
    {"RHODEISLAND", "RI"},
    {"SOUTHCAROLINA", "SC"},
    {"SOUTHDAKOTA", "SD"},
    {"TENNESSEE", "TN"},
    {"TEXAS", "TX"},
    {"UTAH", "UT"},
    {"VERMONT", "VT"},
    {"VIRGINIA", "VA"},
    {"WASHINGTON", "WA"},
    {"WESTVIRGINIA", "WV"},
    {"WISCONSIN", "WI"},
    {"WYOMING", "WY"},
    // The federal district
    {"DISTRICTOFCOLUMBIA", "DC"},
    {"WASHINGTONDC", "DC"},
    // Territories and freely associated states
    {"AMERICANSAMOA", "AS"},
    {"GUAM", "GU"},
    {"NORTHERNMARIANAISLANDS", "MP"},
    {"COMMONWEALTHOFTHENORTHERNMARIANAISLANDS", "MP"},
    {"PUERTORICO", "PR"},
    {"VIRGINISLANDS", "VI"},
    {"USVIRGINISLANDS", "VI"},
    {"UNITEDSTATESVIRGINISLANDS", "VI"},
    {"FEDERATEDSTATESOFMICRONESIA", "FM"},
    {"MICRONESIA", "FM"},
    {"MARSHALLISLANDS", "MH"},
    {"PALAU", "PW"},
    // The armed forces' mail regions
    {"ARMEDFORCESAMERICAS", "AA"},
    {"ARMEDFORCESEUROPE", "AE"},
    {"ARMEDFORCESAFRICA", "AE"},
    {"ARMEDFORCESCANADA", "AE"},
    {"ARMEDFORCESMIDDLEEAST", "AE"},
    {"ARMEDFORCESPACIFIC", "AP"},
    // Canada, in English
    {"ALBERTA", "AB"},
    {"BRITISHCOLUMBIA", "BC"},
    {"MANITOBA", "MB"},
    {"NEWBRUNSWICK", "NB"},
    {"NEWFOUNDLANDANDLABRADOR", "NL"},
    {"NEWFOUNDLAND", "NL"},
    {"LABRADOR", "NL"},
    {"NOVASCOTIA", "NS"},
    {"NORTHWESTTERRITORIES", "NT"},
    {"NUNAVUT", "NU"},
    {"ONTARIO", "ON"},
    {"PRINCEEDWARDISLAND", "PE"},
    {"QUEBEC", "QC"},
    {"SASKATCHEWAN", "SK"},
    {"YUKON", "YT"},
    {"YUKONTERRITORY", "YT"},
    // Canada, in French
    {"COLOMBIEBRITANNIQUE", "BC"},
    {"NOUVEAUBRUNSWICK", "NB"},
    {"TERRENEUVEETLABRADOR", "NL"},
    {"TERRENEUVE", "NL"},
    {"NOUVELLEECOSSE", "NS"},
    {"TERRITOIRESDUNORDOUEST", "NT"},
    {"ILEDUPRINCEEDOUARD", "PE"},
    // Written with "&" for "and"
    {"NEWFOUNDLAND&LABRADOR", "NL"},
    {"TERRENEUVE&LABRADOR", "NL"},
    // Common short forms
    {"NHAMPSHIRE", "NH"},
    {"NCAROLINA", "NC"},
    {"NDAKOTA", "ND"},
    {"SCAROLINA", "SC"},
    {"SDAKOTA", "SD"},
    {"WVIRGINIA", "WV"},
    {"DISTRICTCOLUMBIA", "DC"},
    {"PEI", "PE"},
    {"NWT", "NT"},
    {"USVI", "VI"},
    {"CNMI", "MP"},
    {"BRITISHCOLOMBIA", "BC"},
    {"QUEBECPROVINCE", "QC"},
    {"PROVINCEDEQUEBEC", "QC"},
    {"PROVINCEOFQUEBEC", "QC"},
    {"STATEOFNEWYORK", "NY"},
    {"NEWYORKSTATE", "NY"},
    {"WASHINGTONSTATE", "WA"},
};

// The letter of code page 437 without its accent, in capitals; 0 for a character that is
// neither a letter nor a digit.
char foldedLetter(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '&') return static_cast<char>(c);
  switch (c) {
    case 0x80:
    case 0x87:
      return 'C';  // Ç ç
    case 0x81:
    case 0x96:
    case 0x97:
    case 0x9A:
    case 0xA3:
      return 'U';  // ü û ù Ü ú
    case 0x82:
    case 0x88:
    case 0x89:
    case 0x8A:
    case 0x90:
      return 'E';  // é ê ë è É
    case 0x83:
    case 0x84:
    case 0x85:
    case 0x86:
    case 0x8E:
    case 0x8F:
    case 0xA0:
      return 'A';
    case 0x8B:
    case 0x8C:
    case 0x8D:
    case 0xA1:
      return 'I';  // ï î ì í
    case 0x93:
    case 0x94:
    case 0x95:
    case 0x99:
    case 0xA2:
      return 'O';  // ô ö ò Ö ó
    case 0xA4:
    case 0xA5:
      return 'N';  // ñ Ñ
    case 0x98:
      return 'Y';  // ÿ
    default:
      return 0;
  }
}

// Spaces, hyphens, periods and apostrophes left out, letters in capitals without accents.
std::string fold(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (char f = foldedLetter(static_cast<unsigned char>(c))) out += f;
  }
  return out;
}

}  // namespace

std::optional<std::string_view> regionCode(std::string_view name) {
  const std::string folded = fold(name);
  if (folded.empty()) return std::nullopt;
  auto found = std::find_if(std::begin(kRegions), std::end(kRegions),
                            [&](const auto& region) { return region.first == folded; });
  if (found == std::end(kRegions)) return std::nullopt;
  return found->second;
}

}  // namespace pelidor::record
