#include "base/piece_pipeline.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace vorn::pieces_detail {
namespace {

// The state of one run, under one lock. A thread takes the next piece, waits
// until its slot is free, works on it without the lock, marks it done and
// finishes the pieces that are done in order, unless another thread is at
// it: that thread looks again under the lock before it gives the task up, so
// no piece done meanwhile is left unfinished.
class Pipeline {
 public:
  Pipeline(unsigned slots, std::uint32_t count, WorkCall work, void* work_context, FinishCall finish,
           void* finish_context)
      : slots_(slots),
        count_(count),
        work_(work),
        work_context_(work_context),
        finish_(finish),
        finish_context_(finish_context),
        done_(slots, 0) {}

  // What every thread runs, until every piece is taken or the work stopped.
  void Serve() {
    std::unique_lock lock(mutex_);
    while (!stopped_ && next_ < count_) {
      const std::uint32_t piece = next_++;
      const unsigned slot = piece % slots_;
      // The slot holds piece - slots until that one is finished.
      slot_freed_.wait(lock, [&] { return stopped_ || piece - finished_ < slots_; });
      if (stopped_) return;
      lock.unlock();
      work_(work_context_, slot, piece);
      lock.lock();
      done_[slot] = piece + 1;
      FinishDone(lock);
    }
  }

 private:
  bool NextDone() const { return !stopped_ && finished_ < count_ && done_[finished_ % slots_] == finished_ + 1; }

  void FinishDone(std::unique_lock<std::mutex>& lock) {
    if (finishing_) return;
    finishing_ = true;
    while (NextDone()) {
      const std::uint32_t piece = finished_;
      lock.unlock();
      const bool go_on = finish_(finish_context_, piece % slots_, piece);
      lock.lock();
      if (go_on) {
        ++finished_;
      } else {
        stopped_ = true;
      }
      slot_freed_.notify_all();
    }
    finishing_ = false;
  }

  const unsigned slots_;
  const std::uint32_t count_;
  const WorkCall work_;
  void* const work_context_;
  const FinishCall finish_;
  void* const finish_context_;
  std::mutex mutex_;
  std::condition_variable slot_freed_;
  std::vector<std::uint32_t> done_;  // for each slot: the piece whose results it holds, plus 1
  std::uint32_t next_ = 0;           // the next piece to take
  std::uint32_t finished_ = 0;       // pieces finished
  bool finishing_ = false;           // a thread is finishing pieces
  bool stopped_ = false;
};

void* HelperMain(void* pipeline) {
  static_cast<Pipeline*>(pipeline)->Serve();
  return nullptr;
}

// Starts up to count threads that serve the pipeline, all from the calling
// thread, with every signal blocked (a thread takes the mask of the thread
// that starts it). They are pthreads rather than std::threads: a std::thread
// frees its start state as it ends, and that first free gives the thread a
// malloc arena of its own, mapped while the other threads still work (about
// 0.3 ms of a 3 ms dump). A thread that starts threads would get one too,
// for their thread-local storage, so only the calling thread starts them.
void StartHelpers(Pipeline& pipeline, unsigned count, std::vector<pthread_t>& helpers) {
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  helpers.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    pthread_t thread;
    // No more threads to be had: the work goes on with those there are.
    if (pthread_create(&thread, nullptr, HelperMain, &pipeline) != 0) break;
    helpers.push_back(thread);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace

void Run(unsigned threads, unsigned slots, std::uint32_t count, WorkCall work, void* work_context, FinishCall finish,
         void* finish_context) {
  if (count == 0) return;
  Pipeline pipeline(slots, count, work, work_context, finish, finish_context);
  std::vector<pthread_t> helpers;
  if (threads > 1) StartHelpers(pipeline, threads - 1, helpers);
  pipeline.Serve();
  for (const pthread_t helper : helpers) pthread_join(helper, nullptr);
}

}  // namespace vorn::pieces_detail

namespace vorn {

unsigned UsableProcessors() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return static_cast<unsigned>(std::max(CPU_COUNT(&set), 1));
}

}  // namespace vorn
