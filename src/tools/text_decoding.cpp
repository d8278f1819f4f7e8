// Byte-order marks, UTF-16 and line ends of imported files.
#include "tools/text_decoding.h"

#include <algorithm>
#include <array>
#include <cerrno>

#include "platform/transliterate.h"
#include "shell/text.h"

namespace pelidor::tools {

TextDecoder::~TextDecoder() {
  if (converter_ != reinterpret_cast<iconv_t>(-1)) iconv_close(converter_);
}

void TextDecoder::feed(std::string_view bytes, std::string& out) {
  if (!error.empty()) return;
  if (state_ == State::start) {
    // The byte-order mark is told from the first three bytes.
    held_.append(bytes);
    if (held_.size() >= 3) start(out);
    return;
  }
  if (state_ == State::utf16) {
    convert(bytes, out);
  } else {
    appendLines(bytes, out);
  }
}

void TextDecoder::finish(std::string& out) {
  if (!error.empty()) return;
  if (state_ == State::start) start(out);                       // fewer than three bytes in all
  if (state_ == State::utf16 && !held_.empty()) utf16Failed();  // an odd last byte, half a pair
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
  if (converter_ == reinterpret_cast<iconv_t>(-1)) error = "this system cannot read UTF-16";
}

// On a bad sequence (a lone surrogate) `error` says where: the line reached so far. A
// character cut off at the end of the block waits in `held_` for the next one.
void TextDecoder::convert(std::string_view bytes, std::string& out) {
  if (!error.empty()) return;
  std::string in = held_ + std::string(bytes);
  held_.clear();
  std::string_view rest = in;
  std::string utf8;
  int err = convertAppending(converter_, rest, utf8);
  std::size_t from = out.size();
  appendLines(utf8, out);
  utf16Breaks_ += std::count(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(), '\n');
  if (err == EINVAL) {
    held_.assign(rest);
  } else if (err != 0) {
    utf16Failed();
  }
}

void TextDecoder::utf16Failed() {
  error = "line " + std::to_string(1 + utf16Breaks_) +
          ": the UTF-16 text is damaged (a lone surrogate or a "
          "cut-off character)";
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
