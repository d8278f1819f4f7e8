// SPDX-License-Identifier: GPL-3.0-or-later
// The text of a file brought to import: its encoding told by its byte-order mark (UTF-8 with or
// without one, UTF-16 LE or BE with one), made into UTF-8 with LF line ends whatever it had
// (CRLF, LF or CR), and checked to be valid UTF-8. The file is read in blocks: a character, a
// byte-order mark or a CRLF may be split between two of them.
#pragma once

#include <iconv.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace pelidor::tools {

// Decodes the blocks of a file one after the other, appending the text to `out`: without its
// byte-order mark, UTF-16 made UTF-8, line ends made LF. The bytes of a file without a mark are
// kept as they are (a vCard may name another character set per value). Given an encoding (any
// name iconv knows), the file is read in it instead: nothing is guessed, and only a byte-order
// mark that encoding itself holds (UTF-8, UTF-16, UTF-32) is dropped.
class TextDecoder {
 public:
  TextDecoder() = default;
  explicit TextDecoder(const std::string& encoding);  // empty: told by the mark, as above
  TextDecoder(const TextDecoder&) = delete;
  TextDecoder& operator=(const TextDecoder&) = delete;
  ~TextDecoder();

  void feed(std::string_view bytes, std::string& out);
  void finish(std::string& out);  // after the last block
  // Whether a later block could still find the text damaged (UTF-16 only).
  bool canFail() const { return state_ != State::utf8; }
  // Whether the text is Unicode whatever it holds: it began with a byte-order mark (of UTF-8
  // or UTF-16), or its encoding was given.
  bool marked() const { return marked_ || state_ != State::utf8; }

  std::string error;  // why the file is no text, with its line: "line 3: ..."

 private:
  enum class State { start, utf8, utf16, given };
  void start(std::string& out);
  void begin(std::string_view head);
  void convert(std::string_view bytes, std::string& out);
  void convertFailed(bool cut);
  void appendLines(std::string_view utf8, std::string& out);

  State state_ = State::start;
  std::string held_;       // bytes not decoded yet: the first ones, or a cut-off character
  std::string encoding_;   // the one given, else empty
  bool dropMark_ = false;  // the given encoding is Unicode: a leading U+FEFF is its mark
  iconv_t converter_ = reinterpret_cast<iconv_t>(-1);
  bool afterCr_ = false;     // the last character given out was a CR made LF
  bool marked_ = false;      // a UTF-8 byte-order mark was taken away
  std::int64_t breaks_ = 0;  // line ends of the text converted so far
};

// Checks decoded text given in pieces (cut anywhere, even inside a character) to be valid UTF-8.
class Utf8Checker {
 public:
  void feed(std::string_view text);
  void finish();
  std::string error;  // as utf8Error says it, for the first bad character

 private:
  void check(std::string_view text, bool last);
  std::string held_;  // the last bytes, up to 3, that may begin a character cut off
  int lines_ = 0;     // the LFs of the text checked
};

// Converts `in` through iconv, appending what it gives to `out`. Returns 0 when all of `in` is
// converted, else iconv's errno (EINVAL: it ends inside a character; EILSEQ: a sequence that
// cannot be converted), with `in` left holding the bytes from there on.
int convertAppending(iconv_t converter, std::string_view& in, std::string& out);

// Whether the first byte past ASCII of `text` (one whole value) begins a character of UTF-8's
// shape, valid or not: a lead byte and its continuation bytes. A text without a byte-order mark
// whose first such byte does not is read as Windows-1252. True when all of it is ASCII.
bool utf8Shaped(std::string_view text);

// Whether iconv knows `encoding` as one to convert from into UTF-8.
bool knownEncoding(const std::string& encoding);

// Empty when `text` is valid UTF-8; else which line holds the first bad character (counted from
// `firstLine` when the text is one value that starts on that line, else by its own LFs).
std::string utf8Error(std::string_view text, int firstLine = 1);

}  // namespace pelidor::tools
