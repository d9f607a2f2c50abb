// The start-up batch: the pictures queued at start-up get their handles and sizes from their
// files' headers at once, and worker threads decode them once the first frame has been shown;
// the frames after it make them ready in their spare time, or a draw does.
#include <SDL.h>
#include <malloc.h>
#include <pthread.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/data_file.h"
#include "platform/kit.h"
#include "platform/kit_state.h"
#include "platform/picture.h"
#include "platform/picture_header.h"

namespace kitsdl {

void MakeWaiting(ImageEntry& entry) {
  const std::shared_ptr<PictureBatch> batch = std::move(entry.batch);
  entry.batch = nullptr;
  entry.broken = !MakeReady(entry, batch->Take(entry.batchPlace), false);
}

namespace {

// The batches' workers stop before the process forks (the planners play on in forked copies,
// which have no threads but the one that forked) and go on in the process that forked.
void StopBatchesForFork() {
  for (const auto& batch : kit.batches) batch->Stop();
}
void StartBatchesAfterFork() {
  for (const auto& batch : kit.batches) batch->Start(PictureWorkers());
}

}  // namespace

void TakeWaitingPictures() {
  if (kit.waitingTaken >= kit.waitingImages.size()) return;
  const unsigned workers = PictureWorkers();
  if (!kit.batchesStarted) {
    kit.batchesStarted = true;
    static const bool forkGuarded =
        pthread_atfork(StopBatchesForFork, StartBatchesAfterFork, nullptr) == 0;
    (void)forkGuarded;
    for (const auto& batch : kit.batches) batch->Start(workers);
  }
  // A sliver of a frame, so that no frame of the logo that runs meanwhile goes over its budget.
  const auto spare = std::chrono::microseconds(workers > 0 ? 1000 : 4000);
  const auto start = std::chrono::steady_clock::now();
  while (kit.waitingTaken < kit.waitingImages.size() &&
         std::chrono::steady_clock::now() - start < spare) {
    ImageEntry& entry = kit.images[kit.waitingImages[kit.waitingTaken]];
    if (entry.batch) {
      // With workers, only what they have finished: the frame never waits for them.
      if (workers > 0 && !entry.batch->Ready(entry.batchPlace)) return;
      MakeWaiting(entry);
    }
    ++kit.waitingTaken;
  }
  if (kit.waitingTaken < kit.waitingImages.size()) return;
  kit.waitingImages.clear();
  kit.waitingTaken = 0;
  kit.batches.clear();
#ifdef __GLIBC__
  // What the decoding left over goes back to the system once the batches are done.
  malloc_trim(0);
#endif
}

}  // namespace kitsdl

using namespace kitsdl;

void QueueImageFile(const char* path, ImageHandle* image, int* w, int* h) {
  if (!image) return;
  kit.queuedImages.push_back({path ? path : "", image, w, h, false});
}

void QueueImageFileLater(const char* path, ImageHandle* image) {
  if (!image) return;
  kit.queuedImages.push_back({path ? path : "", image, nullptr, nullptr, true});
}

void LoadQueuedImages() {
  std::vector<QueuedImage> queue;
  queue.swap(kit.queuedImages);
  if (!kit.renderer) {
    for (const QueuedImage& q : queue) *q.image = -1;
    return;
  }
#ifdef __GLIBC__
  // Hundreds of pictures pass through large buffers on several threads. Freed buffers stay in
  // the heap for the next picture instead of each taking fresh pages from the system, which
  // cost more than the decoding; what is left over goes back once the batch is done. The
  // thresholds stay for play: setting any switches glibc's own tuning off for good, and its
  // starting values would map every buffer over 128 KiB afresh and fault it in on each use.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
  // The start waits for no picture it does not show: each gets its handle and size from its
  // file's header now, in queue order (-1 for a file that is missing or whose header is not a
  // picture's), and is decoded after the first frame, by the batch's workers.
  std::vector<std::string> paths;
  std::vector<PictureHeader> headers(queue.size());
  std::vector<char> readable(queue.size(), 0);
  std::vector<unsigned char> start;
  const DataFileLookupBatch oneReading;
  for (std::size_t i = 0; i < queue.size(); ++i) {
    if (queue[i].later) continue;
    const char* path = queue[i].path.c_str();
    readable[i] = ReadDataFileStart(path, PictureHeaderMostBytes, start) &&
                  ReadPictureHeader(start.data(), start.size(), TgaByName(path), headers[i]);
    if (readable[i]) paths.push_back(queue[i].path);
  }
  auto batch = std::make_shared<PictureBatch>(std::move(paths), KeyColour());
  std::size_t place = 0;
  for (std::size_t i = 0; i < queue.size(); ++i) {
    const QueuedImage& q = queue[i];
    if (q.later) {
      *q.image = AddLater(q.path);
      continue;
    }
    if (!readable[i]) {
      *q.image = -1;
      continue;
    }
    ImageEntry entry;
    entry.path = q.path;
    entry.w = headers[i].w;
    entry.h = headers[i].h;
    entry.batch = batch;
    entry.batchPlace = place++;
    if (q.w) *q.w = entry.w;
    if (q.h) *q.h = entry.h;
    if (kit.images.empty()) kit.images.push_back({});
    kit.images.push_back(std::move(entry));
    *q.image = static_cast<int>(kit.images.size()) - 1;
    kit.waitingImages.push_back(*q.image);
  }
  if (batch->Size() == 0) return;
  kit.batches.push_back(batch);
  // Once shown frames have started the workers, a later batch starts at once.
  if (kit.batchesStarted) batch->Start(PictureWorkers());
}
