// SPDX-License-Identifier: GPL-3.0-or-later
// Texts shared by many screens.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace pelidor::shell {

inline constexpr std::string_view programTitle = "PELIDOR 3.21";
inline const std::string blankLine(80, ' ');
inline const std::string ruleLine(80, '\xC4');  // 80 times "─"

// The eight field names; they are also the sort-state texts of a data file.
inline constexpr std::array<std::string_view, 8> fieldLabels = {
    "NAME",           "ORGANIZATION", "STREET/BOX ADDRESS", "CITY",
    "STATE/PROVINCE", "POSTAL CODE",  "TELEPHONE NUMBER",   "ID CODE"};
enum FieldLabel { kName, kOrganization, kStreet, kCity, kState, kPostalCode, kTelephone, kIdCode };

// Month names, index 1-12 (index 0 unused).
inline constexpr std::array<std::string_view, 13> monthNames = {
    "",     "JANUARY", "FEBRUARY",  "MARCH",   "APRIL",    "MAY",     "JUNE",
    "JULY", "AUGUST",  "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

inline constexpr char kGrave = '`';  // opening quotation mark of the messages, closed by '

}  // namespace pelidor::shell
