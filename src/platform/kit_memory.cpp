// The memory of SDL and of its image, text and sound libraries: large buffers (decoded pictures,
// textures, decoded sounds) come into memory whole, in one call, instead of a page at a time as
// they are first written. On some machines each first touch of a 4 KiB page costs more than
// decoding the picture that fills it; asked for in one call, the same pages cost a tenth.
#include <SDL.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "platform/kit_state.h"

namespace {

void BringIn(void* block, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  // Smaller buffers come and go every frame and mostly reuse memory already in place.
  constexpr std::size_t LargeBytes = 64u << 10;
  if (!block || bytes < LargeBytes) return;
  static const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t from = (start + page - 1) & ~(page - 1);
  const std::uintptr_t to = (start + bytes) & ~(page - 1);
  // Pages already in memory are passed over; a kernel that does not know the advice refuses it
  // and the pages come in as they are written, as ever.
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
  (void)block;
  (void)bytes;
#endif
}

void* Allocate(std::size_t bytes) {
  void* block = std::malloc(bytes);
  BringIn(block, bytes);
  return block;
}

void* AllocateZeroed(std::size_t count, std::size_t size) {
  void* block = std::calloc(count, size);
  // A block was given, so count * size did not overflow.
  BringIn(block, count * size);
  return block;
}

void* Reallocate(void* block, std::size_t bytes) {
  void* moved = std::realloc(block, bytes);
  BringIn(moved, bytes);
  return moved;
}

void Release(void* block) {
  std::free(block);
}

}  // namespace

namespace kitsdl {

void BringLargeBuffersInWhole() {
  // The C library's own allocator underneath, as SDL's is by default: a block allocated before
  // this call is freed alike after it.
  SDL_SetMemoryFunctions(Allocate, AllocateZeroed, Reallocate, Release);
}

}  // namespace kitsdl
