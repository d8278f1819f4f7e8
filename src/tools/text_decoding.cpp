// Byte-order marks, UTF-16 and line ends of imported files.
#include "tools/text_decoding.h"

#include <iconv.h>

#include <algorithm>

#include "platform/transliterate.h"
#include "shell/text.h"

namespace pelidor::tools {
namespace {

std::string lineOf(std::string_view text, std::size_t at) {
  return "line " +
         std::to_string(1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

// UTF-16 to UTF-8 through iconv (which needs no locale for this). On a bad sequence (a lone
// surrogate, an odd last byte) `error` says where: the line reached so far.
std::string fromUtf16(std::string_view bytes, const char* encoding, std::string& error) {
  iconv_t converter = iconv_open("UTF-8", encoding);
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    error = "this system cannot read UTF-16";
    return {};
  }
  std::string in(bytes);
  std::string out(in.size() * 2 + 16, '\0');  // UTF-8 takes at most 3 bytes per 2 of UTF-16
  char* inPtr = in.data();
  std::size_t inLeft = in.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  std::size_t done = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(converter);
  out.resize(out.size() - outLeft);
  if (done == static_cast<std::size_t>(-1) || inLeft != 0) {
    std::string sofar = out;
    std::replace(sofar.begin(), sofar.end(), '\r', '\n');
    error = lineOf(sofar, sofar.size()) +
            ": the UTF-16 text is damaged (a lone surrogate or a "
            "cut-off character)";
    return {};
  }
  return out;
}

}  // namespace

DecodedText decodeText(std::string_view bytes) {
  DecodedText result;
  std::string utf8;
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    const char* encoding = bytes[0] == '\xFF' ? "UTF-16LE" : "UTF-16BE";
    utf8 = fromUtf16(bytes.substr(2), encoding, result.error);
    if (!result.error.empty()) return result;
  } else {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    utf8 = std::string(bytes);
  }
  // CRLF and CR alone become LF.
  result.text.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '\r') {
      result.text += '\n';
      if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
    } else {
      result.text += utf8[i];
    }
  }
  return result;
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
