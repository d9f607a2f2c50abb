// Images: loading one picture or the start-up batch, their handles and sizes, and pictures
// shown straight from file.
#include <SDL.h>
#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/data_file.h"
#include "platform/kit.h"
#include "platform/kit_state.h"
#include "platform/picture.h"

namespace kitsdl {

ImageEntry* FindImage(ImageHandle handle) {
  if (handle < 0 || handle >= static_cast<int>(kit.images.size())) return nullptr;
  ImageEntry& entry = kit.images[handle];
  return entry.texture ? &entry : nullptr;
}

// Makes a decoded picture into a texture of the renderer, and frees the picture.
SDL_Texture* TextureFromPicture(SDL_Surface* picture, int* w, int* h) {
  if (!picture) return nullptr;
  SDL_Texture* texture =
      kit.renderer ? SDL_CreateTextureFromSurface(kit.renderer, picture) : nullptr;
  *w = picture->w;
  *h = picture->h;
  SDL_FreeSurface(picture);
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

// Decodes an image and turns its colour-key pixels transparent, as loading promises.
SDL_Texture* MakeTexture(const char* path, int* w, int* h) {
  if (!kit.renderer) return nullptr;
  return TextureFromPicture(DecodePicture(path, KeyColour()), w, h);
}

// A new image handle for the texture; -1 when there is none.
ImageHandle AddImage(SDL_Texture* texture, int w, int h, const char* path) {
  if (!texture) return -1;
  // Handle 0 is never given out: the game's tables read 0 as "nothing loaded".
  if (kit.images.empty()) kit.images.push_back({});
  kit.images.push_back({texture, w, h, path});
  return static_cast<int>(kit.images.size()) - 1;
}

}  // namespace kitsdl

using namespace kitsdl;

#ifdef __GLIBC__
// The textures of the pack take tens of megabytes of fresh memory, and every 4 KB page of it
// first touched costs a fault, more than decoding the picture. Room made in the heap ahead of
// them, marked for 2 MB pages, takes them in a few dozen faults; it is handed back to the heap
// at once and the textures are carved from it.
static void AskForLargePages() {
  constexpr std::size_t Bytes = 30u << 20;
  constexpr std::uintptr_t Large = 2u << 20;
  char* room = static_cast<char*>(std::malloc(Bytes));
  if (!room) return;
  const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(room) + Large - 1) & ~(Large - 1);
  const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(room) + Bytes) & ~(Large - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  std::free(room);
}
#endif

ImageHandle LoadImageFile(const char* path, int) {
  int w = 0, h = 0;
  SDL_Texture* texture = path ? MakeTexture(path, &w, &h) : nullptr;
  return AddImage(texture, w, h, path);
}

void QueueImageFile(const char* path, ImageHandle* image, int* w, int* h) {
  if (!image) return;
  kit.queuedImages.push_back({path ? path : "", image, w, h});
}

void LoadQueuedImages() {
  std::vector<QueuedImage> queue;
  queue.swap(kit.queuedImages);
  if (!kit.renderer) {
    for (const QueuedImage& q : queue) *q.image = -1;
    return;
  }
  std::vector<std::string> paths;
  paths.reserve(queue.size());
  for (const QueuedImage& q : queue) paths.push_back(q.path);
#ifdef __GLIBC__
  // Hundreds of pictures pass through large buffers on several threads. Freed buffers stay in
  // the heap for the next picture instead of each taking fresh pages from the system, which
  // cost more than the decoding; what is left over goes back once the batch is done. The
  // thresholds stay for play: setting any switches glibc's own tuning off for good, and its
  // starting values would map every buffer over 128 KiB afresh and fault it in on each use.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  AskForLargePages();
#endif
  DecodePicturesInOrder(paths, KeyColour(), [&](std::size_t i, SDL_Surface* picture) {
    const QueuedImage& q = queue[i];
    int w = 0, h = 0;
    SDL_Texture* texture = TextureFromPicture(picture, &w, &h);
    *q.image = AddImage(texture, w, h, q.path.c_str());
    if (*q.image == -1) return;
    if (q.w) *q.w = w;
    if (q.h) *q.h = h;
  });
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

int QueryImageSize(ImageHandle image, int* w, int* h) {
  ImageEntry* entry = FindImage(image);
  if (!entry) return -1;
  if (w) *w = entry->w;
  if (h) *h = entry->h;
  return 0;
}

void FreeAllImages() {
  for (ImageEntry& entry : kit.images) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  }
  kit.images.clear();
  for (auto& [path, shown] : kit.shownPictures) {
    if (shown.texture) SDL_DestroyTexture(shown.texture);
  }
  kit.shownPictures.clear();
}

void ShowImageFile(int x, int y, const char* path) {
  if (!path || !kit.renderer) return;
  // The file is looked at on every showing, so a changed file shows at once; while its stamp
  // says it holds the bytes decoded last time, under the same colour key, those pixels are
  // drawn again: decoding costs many times the look.
  DataFileStamp stamp;
  if (!StampDataFile(path, stamp)) return;
  ShownPicture& shown = kit.shownPictures[path];
  if (!shown.stamp.settled || shown.stamp != stamp || shown.key != KeyColour()) {
    if (shown.texture) SDL_DestroyTexture(shown.texture);
    shown.texture = MakeTexture(path, &shown.w, &shown.h);
    shown.stamp = stamp;
    shown.key = KeyColour();
  }
  if (!shown.texture) return;
  PrepareTexture(shown.texture, 1);
  SDL_Rect to{x, y, shown.w, shown.h};
  SDL_RenderCopy(kit.renderer, shown.texture, nullptr, &to);
}
