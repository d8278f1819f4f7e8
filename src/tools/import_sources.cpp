// SPDX-License-Identifier: GPL-3.0-or-later
// The kinds of file import reads, chosen by the start of their text. A new kind is a file of
// its own behind ImportSource and one line here.
#include <array>

#include "tools/import_source.h"

namespace pelidor::tools {
namespace {

constexpr std::array kKinds = {
    SourceKind{claimsVcards, makeVcardSource},
    SourceKind{claimsTable, makeTableSource},  // last: any other text is a table
};

}  // namespace

std::unique_ptr<ImportSource> chooseSource(std::string_view head, bool decide,
                                           const ImportOptions& options) {
  for (const SourceKind& kind : kKinds) {
    Claim claim = kind.claims(head, decide);
    if (claim == Claim::needMore) return nullptr;
    if (claim == Claim::yes) return kind.make(head, options);
  }
  return nullptr;
}

}  // namespace pelidor::tools
