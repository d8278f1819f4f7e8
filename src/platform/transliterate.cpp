// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8 -> code page 437 with transliteration by iconv.
//
// glibc's //TRANSLIT takes its rules from the LC_CTYPE of the calling thread and has none in the
// "C" locale, so the conversion runs under a C.UTF-8 locale set for this thread only
// (uselocale), and the program's own locale is put back before returning.
#include "platform/transliterate.h"

#include <iconv.h>
#include <locale.h>

#include <optional>

#include "platform/cp437.h"

namespace pelidor::platform {
namespace {

// A C.UTF-8 LC_CTYPE made once and kept for the run (a locale object is not a global setting:
// it takes effect only where a thread selects it).
locale_t utf8Locale() {
  static const locale_t locale = [] {
    locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (made == static_cast<locale_t>(nullptr)) {
      made = newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(nullptr));
    }
    return made;
  }();
  return locale;
}

// iconv from UTF-8 to code page 437 with transliteration, under the thread's C.UTF-8 locale.
class Transliterator {
 public:
  Transliterator() {
    locale_t locale = utf8Locale();
    if (locale != static_cast<locale_t>(nullptr)) previous_ = uselocale(locale);
    converter_ = iconv_open("IBM437//TRANSLIT", "UTF-8");
  }
  ~Transliterator() {
    if (converter_ != reinterpret_cast<iconv_t>(-1)) iconv_close(converter_);
    if (previous_ != static_cast<locale_t>(nullptr)) uselocale(previous_);
  }
  Transliterator(const Transliterator&) = delete;
  Transliterator& operator=(const Transliterator&) = delete;

  // The letters for one character (its UTF-8 bytes), or "?" when iconv has none.
  std::string convert(std::string_view utf8) {
    if (converter_ == reinterpret_cast<iconv_t>(-1)) return "?";
    std::string in(utf8);
    char out[32];
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char* outPtr = out;
    std::size_t outLeft = sizeof out;
    iconv(converter_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
      return "?";
    }
    std::string letters(out, static_cast<std::size_t>(outPtr - out));
    // What iconv writes are code-page-437 bytes; control bytes are no letters.
    for (char& c : letters) {
      auto b = static_cast<unsigned char>(c);
      if (b < 0x20 || b == 0x7F) c = '?';
    }
    return letters;
  }

 private:
  locale_t previous_ = static_cast<locale_t>(nullptr);
  iconv_t converter_ = reinterpret_cast<iconv_t>(-1);
};

}  // namespace

std::size_t invalidUtf8At(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    char32_t ch = 0;
    std::size_t length = decodeUtf8(text.substr(at), ch);
    if (length == 0) return at;
    at += length;
  }
  return std::string_view::npos;
}

Cp437Text transliterateToCp437(std::string_view utf8) {
  Cp437Text result;
  if (invalidUtf8At(utf8) != std::string_view::npos) {
    result.valid = false;
    return result;
  }
  result.text.reserve(utf8.size());
  std::optional<Transliterator> transliterator;
  std::size_t at = 0;
  while (at < utf8.size()) {
    char32_t ch = 0;
    std::size_t length = decodeUtf8(utf8.substr(at), ch);
    std::string_view bytes = utf8.substr(at, length);
    at += length;
    if (ch < 0x20 || ch == 0x7F) {
      result.text.push_back('?');
      result.changed = true;
      continue;
    }
    int code = unicodeToCp437(ch);
    if (code > 0) {
      result.text.push_back(static_cast<char>(code));
      continue;
    }
    // Only text with characters outside the code page pays for opening the converter.
    if (!transliterator) transliterator.emplace();
    result.text += transliterator->convert(bytes);
    result.changed = true;
  }
  return result;
}

}  // namespace pelidor::platform
