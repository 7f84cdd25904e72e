/*
 * Reads the block's fields as little-endian values at fixed offsets. top_load_offset checks the
 * index and gives slot n's offset within either the load array or the time array.
 */
#include "rules/load_counters.h"

#include "Misc/Check.h"
#include "records/le_bytes.h"

namespace {

enum : std::size_t { top_loads_at = 4, times_at = 20, total_at = 36 };

std::size_t top_load_offset(std::size_t at, int n) {
  ADN_CHECK(n >= 0 && n < top_loads);
  // For n = 3 in the times array, 20 + 12 = 32, which covers bytes 32-35.
  return at + 4 * std::size_t(n);
}

}  // namespace

int32_t total_loads(const LoadCounterBlock &block) { return int32_t(get_u32(&block[total_at])); }

int32_t top_load(const LoadCounterBlock &block, int n) {
  return int32_t(get_u32(&block[top_load_offset(top_loads_at, n)]));
}

uint32_t top_load_time(const LoadCounterBlock &block, int n) { return get_u32(&block[top_load_offset(times_at, n)]); }
