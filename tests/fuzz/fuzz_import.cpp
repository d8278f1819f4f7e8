// Any bytes as a file brought to import.
#include <cstdint>
#include <string_view>

#include "tools/import_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  pelidor::tools::readImportRows(bytes);
  pelidor::tools::ImportOptions strict;
  strict.strict = true;
  pelidor::tools::readImportRows(bytes, strict);
  return 0;
}
