// SPDX-License-Identifier: GPL-3.0-or-later
// Byte-order marks, UTF-16 and line ends of imported files.
#include "tools/text_decoding.h"

#include <algorithm>
#include <array>
#include <cerrno>

#include "platform/transliterate.h"
#include "shell/text.h"

namespace pelidor::tools {

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

bool unicodeEncoding(std::string_view name) {
  std::string upper;
  for (char c : name) upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return upper.starts_with("UTF") || upper.starts_with("UCS");
}

}  // namespace

TextDecoder::TextDecoder(const std::string& encoding) : encoding_(encoding) {
  if (encoding.empty()) return;
  state_ = State::given;
  dropMark_ = unicodeEncoding(encoding);
  converter_ = iconv_open("UTF-8", encoding.c_str());
  if (converter_ == kNoConverter) error = "unknown encoding " + shell::shownSafely(encoding);
}

bool utf8Shaped(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
  if (i == text.size()) return true;
  auto b = static_cast<unsigned char>(text[i]);
  std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  if (n == 1 || b > 0xF7 || i + n > text.size()) return false;
  for (std::size_t k = i + 1; k < i + n; ++k) {
    if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) return false;
  }
  return true;
}

bool knownEncoding(const std::string& encoding) {
  iconv_t converter = iconv_open("UTF-8", encoding.c_str());
  if (converter == kNoConverter) return false;
  iconv_close(converter);
  return true;
}

TextDecoder::~TextDecoder() {
  if (converter_ != kNoConverter) iconv_close(converter_);
}

void TextDecoder::feed(std::string_view bytes, std::string& out) {
  if (!error.empty()) return;
  if (state_ == State::start) {
    // The byte-order mark is told from the first three bytes.
    held_.append(bytes);
    if (held_.size() >= 3) start(out);
    return;
  }
  if (state_ == State::utf16 || state_ == State::given) {
    convert(bytes, out);
  } else {
    appendLines(bytes, out);
  }
}

void TextDecoder::finish(std::string& out) {
  if (!error.empty()) return;
  if (state_ == State::start) start(out);  // fewer than three bytes in all
  // The file ends inside a character: an odd last byte of UTF-16, or a sequence cut short.
  if (state_ != State::utf8 && !held_.empty()) convertFailed(true);
}

void TextDecoder::start(std::string& out) {
  std::string head = std::move(held_);
  held_.clear();
  begin(head);
  std::string_view bytes = head;
  if (state_ == State::utf16) {
    convert(bytes.substr(2), out);
    return;
  }
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    bytes.remove_prefix(3);
    marked_ = true;
  }
  appendLines(bytes, out);
}

void TextDecoder::begin(std::string_view head) {
  if (!head.starts_with("\xFF\xFE") && !head.starts_with("\xFE\xFF")) {
    state_ = State::utf8;
    return;
  }
  state_ = State::utf16;
  // UTF-16 to UTF-8 through iconv (which needs no locale for this).
  converter_ = iconv_open("UTF-8", head[0] == '\xFF' ? "UTF-16LE" : "UTF-16BE");
  if (converter_ == kNoConverter) error = "this system cannot read UTF-16";
}

// On a bad sequence (a lone surrogate, a byte the encoding does not have) `error` says where:
// the line reached so far. A character cut off at the end of the block waits in `held_` for
// the next one.
void TextDecoder::convert(std::string_view bytes, std::string& out) {
  if (!error.empty()) return;
  std::string in = held_ + std::string(bytes);
  held_.clear();
  std::string_view rest = in;
  std::string utf8;
  int err = convertAppending(converter_, rest, utf8);
  std::string_view given = utf8;
  // iconv gives whole characters: the first it gives is the mark or not.
  if (dropMark_ && !given.empty()) {
    if (given.starts_with("\xEF\xBB\xBF")) given.remove_prefix(3);
    dropMark_ = false;
  }
  std::size_t from = out.size();
  appendLines(given, out);
  breaks_ += std::count(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(), '\n');
  if (err == EINVAL) {
    held_.assign(rest);
  } else if (err != 0) {
    held_.assign(rest);
    convertFailed(false);
  }
}

void TextDecoder::convertFailed(bool cut) {
  std::string line = "line " + std::to_string(1 + breaks_) + ": ";
  if (state_ == State::utf16) {
    error = line + "the UTF-16 text is damaged (a lone surrogate or a cut-off character)";
    return;
  }
  // A cut-off character is shown whole (the held bytes, fewer than a character); of a bad
  // sequence only its first byte, so that the message does not depend on where blocks end.
  std::string_view bytes = held_;
  if (!cut) bytes = bytes.substr(0, 1);
  error =
      line + "the text is not valid " + shell::shownSafely(encoding_) + " (\"" +
      shell::shownSafely(bytes) + "\", " +
      (cut ? "a character cut off by the end of the file" : "a byte that encoding does not have") +
      ")";
}

// CRLF and CR alone become LF.
void TextDecoder::appendLines(std::string_view utf8, std::string& out) {
  for (char c : utf8) {
    if (c == '\r') {
      out += '\n';
      afterCr_ = true;
      continue;
    }
    if (!(c == '\n' && afterCr_)) out += c;
    afterCr_ = false;
  }
}

void Utf8Checker::feed(std::string_view text) {
  check(text, false);
}

void Utf8Checker::finish() {
  check({}, true);
}

void Utf8Checker::check(std::string_view text, bool last) {
  if (!error.empty()) return;
  std::string joined;
  if (!held_.empty()) {
    joined = held_ + std::string(text);
    text = joined;
  }
  held_.clear();
  std::size_t bad = platform::invalidUtf8At(text);
  // A character is at most 4 bytes: a fault seen 4 or more bytes before the end is one in the
  // whole text, and the bytes its message shows are all here. One nearer the end may be a
  // character the next piece completes.
  if (bad != std::string_view::npos && (last || bad + 4 <= text.size())) {
    error = utf8Error(text, lines_ + 1);
    return;
  }
  std::size_t good = bad == std::string_view::npos ? text.size() : bad;
  lines_ +=
      static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(good), '\n'));
  held_ = std::string(text.substr(good));
}

int convertAppending(iconv_t converter, std::string_view& in, std::string& out) {
  // iconv takes its input as char* but does not write to it.
  char* inPtr = const_cast<char*>(in.data());
  std::size_t inLeft = in.size();
  std::array<char, 4096> buffer{};
  while (inLeft > 0) {
    char* outPtr = buffer.data();
    std::size_t outLeft = buffer.size();
    bool stopped =
        iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1);
    int err = errno;
    out.append(buffer.data(), buffer.size() - outLeft);
    if (stopped && err != E2BIG) {
      in.remove_prefix(in.size() - inLeft);
      return err;
    }
  }
  in = {};
  return 0;
}

std::string utf8Error(std::string_view text, int firstLine) {
  std::size_t bad = platform::invalidUtf8At(text);
  if (bad == std::string_view::npos) return {};
  auto breaks = std::count(text.begin(), text.begin() + static_cast<long>(bad), '\n');
  // The bytes of the broken character, shown escaped: those from it up to the next ASCII one.
  std::size_t end = bad + 1;
  while (end < text.size() && end < bad + 4 && static_cast<unsigned char>(text[end]) >= 0x80) {
    ++end;
  }
  return "line " + std::to_string(firstLine + breaks) + ": the text is not valid UTF-8 (\"" +
         shell::shownSafely(text.substr(bad, end - bad)) +
         "\", a broken, overlong or out-of-range character); save the file as UTF-8 or UTF-16";
}

}  // namespace pelidor::tools
