// SPDX-License-Identifier: GPL-3.0-or-later
// vCards as a source of import rows: the text's lines, each given whole to the reader of cards,
// and each card read made a row.
#include <memory>
#include <string>
#include <vector>

#include "tools/import_source.h"
#include "tools/vcard_import.h"

namespace pelidor::tools {
namespace {

class VcardSource final : public ImportSource {
 public:
  explicit VcardSource(const ImportOptions& options)
      : cards_(!options.marked), keep_(options.keepRefused) {}

  void take(std::string_view text, bool last, RowSink& sink) override {
    if (stopped_) return;
    std::size_t at = 0;
    while (at < text.size() && cards_.read.error.empty()) {
      std::size_t end = text.find('\n', at);
      if (end == std::string_view::npos) {
        line_ += text.substr(at);
        break;
      }
      if (line_.empty()) {
        addLine(text.substr(at, end - at));
      } else {
        line_ += text.substr(at, end - at);
        addLine(line_);
        line_.clear();
      }
      at = end + 1;
      if (tooLong(sink)) return;
    }
    if (tooLong(sink)) return;
    if (last) {
      if (!line_.empty()) addLine(line_);
      line_.clear();
      cards_.finish();
    }
    if (cards_.read.windows1252Line != 0) {
      sink.warn(cards_.read.windows1252Line,
                "the file is not UTF-8 and has no byte-order mark: it is read as Windows-1252 "
                "(Western European), as Outlook writes it");
      cards_.read.windows1252Line = 0;
    }
    if (cards_.read.error.empty()) {
      for (VcardRow& card : cards_.read.rows) {
        std::string original;
        if (!texts_.empty()) {
          original = std::move(texts_.front());
          texts_.erase(texts_.begin());
        }
        // A card with values that are no text is refused at the first of them.
        sink.row({card.badValues.empty() ? card.line : card.badLine, std::move(card.values), false,
                  std::move(card.badValues), std::move(original)});
      }
    }
    cards_.read.rows.clear();
  }

  bool failed() const override { return !cards_.read.error.empty() || stopped_; }
  std::string error() const override { return cards_.read.error; }
  std::string name() const override { return "vCards"; }

  // The card's lines as they came, with a NOTE giving the reason before its END:VCARD.
  std::string setAside(const std::string& original, const std::string& reason) const override {
    std::string note = "NOTE:";
    for (char c : "Refused by pelidor import: " + reason) {
      if (c == '\\' || c == ',' || c == ';') note += '\\';
      note += c;
    }
    std::string out;
    std::size_t at = 0;
    while (at < original.size()) {
      std::size_t end = original.find('\n', at);
      if (end == std::string::npos) end = original.size();
      std::string_view line(original.data() + at, end - at);
      if (endsCard(line)) out += note + "\r\n";
      out += std::string(line) + "\r\n";
      at = end + 1;
    }
    return out;
  }

  std::string setAsideHead() const override { return {}; }

 private:
  // One line to the reader of cards, counted in the text of the card it belongs to.
  void addLine(std::string_view line) {
    ++lines_;
    if (!cardText_) {
      cardLine_ = lines_;
      cardText_ = true;
    }
    cardSize_ += line.size() + 1;
    cards_.addLine(line);
    if (keep_) {
      text_ += line;
      text_ += '\n';
    }
    if (endsCard(line)) {
      cardSize_ = 0;
      cardText_ = false;
      if (keep_) {
        // The text since the last card, from its BEGIN on.
        std::size_t begin = text_.find_first_not_of(" \t\n");
        texts_.push_back(begin == std::string::npos ? std::string() : text_.substr(begin));
        text_.clear();
      }
    }
  }

  static bool endsCard(std::string_view line) {
    if (line.size() < 9) return false;
    std::string head(line.substr(0, 9));
    for (char& c : head) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return head == "END:VCARD";
  }

  // A card longer than any entry could use ends the reading, whether it is whole or not yet.
  bool tooLong(RowSink& sink) {
    if (cardSize_ + line_.size() <= kMostCardBytes) return false;
    stopped_ = true;
    sink.stop("line " + std::to_string(cardText_ ? cardLine_ : lines_ + 1) + ": more than " +
              std::to_string(kMostCardBytes) +
              " characters without the end of a vCard, more than any entry could use");
    return true;
  }

  VcardReader cards_;
  std::string line_;  // a line cut by the end of a piece
  int lines_ = 0;     // the lines given to the reader
  // The text since the last card ended, and the line it begins on.
  std::size_t cardSize_ = 0;
  bool cardText_ = false;
  int cardLine_ = 0;
  bool stopped_ = false;
  // With refused rows kept: the text of the open card, and of the cards ended not yet given.
  bool keep_;
  std::string text_;
  std::vector<std::string> texts_;
};

}  // namespace

// A vCard file is told by its first 11 characters after any blank space.
Claim claimsVcards(std::string_view head, bool decide) {
  std::size_t start = head.find_first_not_of(" \t\n");
  if (!decide && (start == std::string_view::npos || head.size() < start + 11)) {
    return Claim::needMore;
  }
  return looksLikeVcard(head) ? Claim::yes : Claim::no;
}

std::unique_ptr<ImportSource> makeVcardSource(std::string_view, const ImportOptions& options) {
  return std::make_unique<VcardSource>(options);
}

}  // namespace pelidor::tools
