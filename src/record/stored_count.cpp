// Reading a header's stored count against the records present.
#include "record/stored_count.h"

#include <algorithm>

namespace pelidor::record {

StoredCount readStoredCount(int stored, int present) {
  const int held = std::max(present, 1);
  if (stored < 1) return present >= 2 ? StoredCount{present, true} : StoredCount{1, false};
  if (stored > held) return {held, true};
  return {stored, false};
}

}  // namespace pelidor::record
