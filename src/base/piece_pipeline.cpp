#include "base/piece_pipeline.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <memory>

namespace vorn::pieces_detail {
namespace {

// What waits on a slot, on a cache line of its own so that the threads of
// other slots do not disturb it.
struct alignas(64) Slot {
  std::atomic<std::uint32_t> free_for{0};  // the piece that may be worked on in it
  std::atomic<std::uint32_t> done{0};      // the piece whose results it holds, plus 1
};

constexpr std::uint32_t kStopped = 0xFFFFFFFF;
constexpr std::uint32_t kClosed = 0x80000000;  // in presence: no thread may begin

struct Shared;

// What a started thread is given: pthread_create passes one pointer.
struct Start {
  Shared* shared;
  unsigned worker;
};

// Released by every thread that uses it, the calling thread included, and
// deleted by the last: a thread that starts after RunPieces returned still
// finds it, sees the closed mark and ends without calling work or finish.
struct Shared {
  Shared(unsigned thread_count, unsigned slots_wanted, std::uint32_t piece_count)
      : threads(thread_count),
        slot_count(slots_wanted),
        count(piece_count),
        slots(std::make_unique<Slot[]>(slots_wanted)),
        starts(std::make_unique<Start[]>(thread_count)) {
    for (unsigned slot = 0; slot < slot_count; ++slot) slots[slot].free_for.store(slot);
    for (unsigned worker = 0; worker < threads; ++worker) starts[worker] = {this, worker};
  }
  unsigned threads, slot_count;
  std::uint32_t count;
  WorkCall work = nullptr;
  void* work_context = nullptr;
  FinishCall finish = nullptr;
  void* finish_context = nullptr;
  std::unique_ptr<Slot[]> slots;
  std::unique_ptr<Start[]> starts;
  // Each on a cache line of its own: every thread writes them.
  alignas(64) std::atomic<std::uint32_t> next{0};        // the next piece to take
  alignas(64) std::atomic<std::uint32_t> finished{0};    // pieces finished
  alignas(64) std::atomic<bool> finishing{false};        // a thread is finishing pieces
  alignas(64) std::atomic<std::uint32_t> over{0};        // 1 once all are finished or the work stopped
  alignas(64) std::atomic<std::uint32_t> presence{0};    // threads at work, and kClosed
  std::atomic<bool> stopped{false};
  std::atomic<unsigned> holders{1};
};

void Release(Shared* shared) {
  if (shared->holders.fetch_sub(1) == 1) delete shared;
}

void Set(std::atomic<std::uint32_t>& value, std::uint32_t to) {
  value.store(to);
  value.notify_all();
}

// Sleeps until value is wanted; false when the work stops first.
bool WaitFor(const std::atomic<std::uint32_t>& value, std::uint32_t wanted, const Shared& shared) {
  for (std::uint32_t seen = value.load(); seen != wanted; seen = value.load()) {
    if (shared.stopped.load()) return false;
    value.wait(seen);
  }
  return true;
}

void Stop(Shared& shared) {
  shared.stopped.store(true);
  for (unsigned slot = 0; slot < shared.slot_count; ++slot) Set(shared.slots[slot].free_for, kStopped);
  Set(shared.over, 1);
}

// Whether the next piece to finish is done.
bool NextDone(const Shared& shared) {
  const std::uint32_t piece = shared.finished.load();
  return piece < shared.count && !shared.stopped.load() &&
         shared.slots[piece % shared.slot_count].done.load() == piece + 1;
}

// Finishes the pieces that are done, in order, unless another thread is at
// it. That thread looks again after it gives the task up, and a piece done
// while it gave it up is seen by one of the two (every access here is
// sequentially consistent).
void FinishDone(Shared& shared) {
  while (NextDone(shared) && !shared.finishing.exchange(true)) {
    while (NextDone(shared)) {
      const std::uint32_t piece = shared.finished.load();
      const unsigned slot = piece % shared.slot_count;
      if (!shared.finish(shared.finish_context, slot, piece)) {
        Stop(shared);
        break;
      }
      Set(shared.slots[slot].free_for, piece + shared.slot_count);
      shared.finished.store(piece + 1);
      if (piece + 1 == shared.count) Set(shared.over, 1);
    }
    shared.finishing.store(false);
  }
}

void Serve(Shared& shared) {
  for (;;) {
    const std::uint32_t piece = shared.next.fetch_add(1);
    if (piece >= shared.count) return;
    Slot& slot = shared.slots[piece % shared.slot_count];
    if (!WaitFor(slot.free_for, piece, shared)) return;
    shared.work(shared.work_context, piece % shared.slot_count, piece);
    slot.done.store(piece + 1);
    FinishDone(shared);
  }
}

void StartChildren(Shared& shared, unsigned worker);

// Checks a thread out; the last one out after RunPieces closed the work
// wakes it. A thread that checked in only after the close is counted while
// RunPieces waits, so it may be that last one too.
void CheckOut(Shared& shared) {
  if (shared.presence.fetch_sub(1) == kClosed + 1) shared.presence.notify_all();
}

// A started thread checks in first: once RunPieces has closed the work it
// leaves at once. Then it starts its children, unless every piece is taken
// (RunPieces would wait for them to start), and works.
void* Worker(void* argument) {
  const Start& start = *static_cast<Start*>(argument);
  Shared& shared = *start.shared;
  if ((shared.presence.fetch_add(1) & kClosed) == 0) {
    if (shared.next.load() < shared.count) StartChildren(shared, start.worker);
    Serve(shared);
  }
  CheckOut(shared);
  Release(&shared);
  return nullptr;
}

// Worker n starts workers 2n + 1 and 2n + 2, so that the threads are all
// there after a few starts' time rather than one start after another. Their
// signals are blocked: a thread takes the mask of the thread that starts it.
// No thread is joined: RunPieces waits for the work to end, not for threads.
void StartChildren(Shared& shared, unsigned worker) {
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  for (unsigned child = 2 * worker + 1; child <= 2 * worker + 2 && child < shared.threads; ++child) {
    shared.holders.fetch_add(1);
    pthread_t thread;
    if (pthread_create(&thread, &attributes, Worker, &shared.starts[child]) != 0) {
      // No more threads to be had: the work goes on with those there are.
      shared.holders.fetch_sub(1);
      break;
    }
  }
  pthread_attr_destroy(&attributes);
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace

void Run(unsigned threads, unsigned slots, std::uint32_t count, WorkCall work, void* work_context,
         FinishCall finish, void* finish_context) {
  if (count == 0) return;
  auto* shared = new Shared(threads, slots, count);
  shared->work = work;
  shared->work_context = work_context;
  shared->finish = finish;
  shared->finish_context = finish_context;
  StartChildren(*shared, 0);
  Serve(*shared);
  WaitFor(shared->over, 1, *shared);  // returns at once on a stop, which sets over
  // Threads still at work end once they see nothing left to take or the
  // stop; one that has not checked in yet never will.
  std::uint32_t present = shared->presence.fetch_or(kClosed) | kClosed;
  while (present != kClosed) {
    shared->presence.wait(present);
    present = shared->presence.load();
  }
  Release(shared);
}

}  // namespace vorn::pieces_detail

namespace vorn {

unsigned UsableProcessors() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return static_cast<unsigned>(std::max(CPU_COUNT(&set), 1));
}

}  // namespace vorn
