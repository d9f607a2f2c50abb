// The libFuzzer entry of one fuzz target; ORVANTA_FUZZ_ENTRY names its function.
#include "fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return ORVANTA_FUZZ_ENTRY(data, size);
}
