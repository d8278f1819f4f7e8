// SPDX-License-Identifier: GPL-3.0-or-later
// Short forms of the hand-built records of support/pld_fixture.h for the list-tool tests, and
// the list such records make.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/pld_fixture.h"
#include "support/test_program.h"
#include "tools/import_list.h"
#include "tools/list_path.h"

namespace pelidor::testing {

inline std::string entry(char mode, std::string name, std::string organization = {},
                         std::string street = {}, std::string city = {}, std::string state = {},
                         std::string postalCode = {}, std::string telephone = {},
                         std::string idCode = {}) {
  FixtureEntry e;
  e.nameMode = mode;
  e.name = std::move(name);
  e.organization = std::move(organization);
  e.street = std::move(street);
  e.city = std::move(city);
  e.state = std::move(state);
  e.postalCode = std::move(postalCode);
  e.telephone = std::move(telephone);
  e.idCode = std::move(idCode);
  return entryBytes(e);
}

inline FixtureHeader header(int lastRecord, std::string sortState = {},
                            std::string lastUpdate = "03-05-1990",
                            std::optional<std::string> description = std::nullopt) {
  FixtureHeader h;
  h.lastRecord = lastRecord;
  h.sortState = std::move(sortState);
  h.lastUpdate = std::move(lastUpdate);
  h.description = std::move(description);
  return h;
}

// The list of `bytes`, read from a file of its own: the file is gone again, the list kept open.
inline tools::PathList listOf(const std::string& bytes) {
  TempDir dir;
  writeFileBytes(dir / "LIST.PLD", bytes);
  tools::PathList list;
  EXPECT_EQ(tools::readPathList(dir / "LIST.PLD", list), "");
  return list;
}

// Reading `bytes` for import fails as a whole with a message that begins with `error`, and
// gives no rows.
inline void expectWholeFileError(std::string_view bytes, const std::string& error) {
  tools::ImportRows rows = tools::readImportRows(bytes);
  EXPECT_EQ(rows.error.rfind(error, 0), 0u) << rows.error;
  EXPECT_TRUE(rows.records.empty()) << error;
}

}  // namespace pelidor::testing
