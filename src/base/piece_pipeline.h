// Pieces of work done by several threads at once and finished one after
// another in their order.
#pragma once

#include <cstdint>

namespace vorn {

// The processors this process may run on, at least 1.
unsigned UsableProcessors();

// Runs work(slot, piece) for the pieces 0 to count - 1 on up to threads
// threads, the calling one included, each thread taking the next piece as
// soon as it is free, and finish(slot, piece) for each in the order of the
// pieces, as soon as the work of that piece and of every piece before it is
// done. A piece's slot (piece % slots) is where its work leaves its
// results: no piece is worked on before the piece slots before it is
// finished. finish runs on one thread at a time, whichever finished the
// work that let it run; it returns false to stop, and no further work
// begins. RunPieces returns when every piece is finished or the work has
// stopped, and no thread calls work or finish any more.
//
// The threads started take no signals, which all go to the calling thread;
// a thread that waits sleeps. When no thread can be started, the calling
// thread does every piece.
template <class Work, class Finish>
void RunPieces(unsigned threads, unsigned slots, std::uint32_t count, Work& work, Finish& finish);

namespace pieces_detail {
using WorkCall = void (*)(void* context, unsigned slot, std::uint32_t piece);
using FinishCall = bool (*)(void* context, unsigned slot, std::uint32_t piece);
void Run(unsigned threads, unsigned slots, std::uint32_t count, WorkCall work, void* work_context, FinishCall finish,
         void* finish_context);
}  // namespace pieces_detail

template <class Work, class Finish>
void RunPieces(unsigned threads, unsigned slots, std::uint32_t count, Work& work, Finish& finish) {
  pieces_detail::Run(
      threads, slots, count,
      [](void* context, unsigned slot, std::uint32_t piece) { (*static_cast<Work*>(context))(slot, piece); }, &work,
      [](void* context, unsigned slot, std::uint32_t piece) { return (*static_cast<Finish*>(context))(slot, piece); },
      &finish);
}

}  // namespace vorn
