// vCards as a source of import rows: the text's lines, each given whole to the reader of cards,
// and each card read made a row.
#include <memory>
#include <string>

#include "tools/import_source.h"
#include "tools/vcard_import.h"

namespace pelidor::tools {
namespace {

class VcardSource final : public ImportSource {
 public:
  void take(std::string_view text, bool last, RowSink& sink) override {
    std::size_t at = 0;
    while (at < text.size() && cards_.read.error.empty()) {
      std::size_t end = text.find('\n', at);
      if (end == std::string_view::npos) {
        line_ += text.substr(at);
        break;
      }
      if (line_.empty()) {
        cards_.addLine(text.substr(at, end - at));
      } else {
        line_ += text.substr(at, end - at);
        cards_.addLine(line_);
        line_.clear();
      }
      at = end + 1;
    }
    if (last) {
      if (!line_.empty()) cards_.addLine(line_);
      line_.clear();
      cards_.finish();
    }
    if (cards_.read.error.empty()) {
      for (VcardRow& card : cards_.read.rows) {
        // A card with values that are no text is refused at the first of them.
        sink.row({card.badValues.empty() ? card.line : card.badLine, std::move(card.values), false,
                  std::move(card.badValues)});
      }
    }
    cards_.read.rows.clear();
  }

  bool failed() const override { return !cards_.read.error.empty(); }
  std::string error() const override { return cards_.read.error; }
  std::string name() const override { return "vCards"; }

 private:
  VcardReader cards_;
  std::string line_;  // a line cut by the end of a piece
};

}  // namespace

// A vCard file is told by its first 11 characters after any blank space.
Claim claimsVcards(std::string_view head, bool last) {
  std::size_t start = head.find_first_not_of(" \t\n");
  if (!last && (start == std::string_view::npos || head.size() < start + 11)) {
    return Claim::needMore;
  }
  return looksLikeVcard(head) ? Claim::yes : Claim::no;
}

std::unique_ptr<ImportSource> makeVcardSource(std::string_view, const ImportOptions&) {
  return std::make_unique<VcardSource>();
}

}  // namespace pelidor::tools
