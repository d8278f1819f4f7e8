// The text of a file brought to import: its encoding told by its byte-order mark (UTF-8 with or
// without one, UTF-16 LE or BE with one), made into UTF-8 with LF line ends whatever it had
// (CRLF, LF or CR), and checked to be valid UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace pelidor::tools {

struct DecodedText {
  std::string text;   // UTF-8, lines ended by LF
  std::string error;  // why the file is no text, with its line: "line 3: ..."
};

// The text without its byte-order mark, UTF-16 made UTF-8, line ends made LF. The bytes of a
// file without a mark are kept as they are (a vCard may name another character set per value).
DecodedText decodeText(std::string_view bytes);

// Empty when `text` is valid UTF-8; else which line holds the first bad character (counted from
// `firstLine` when the text is one value that starts on that line, else by its own LFs).
std::string utf8Error(std::string_view text, int firstLine = 1);

}  // namespace pelidor::tools
