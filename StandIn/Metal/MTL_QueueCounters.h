#pragma once
// Metal stand-in: a queue's counts of buffers, shared with its buffers.
//
// Threads: any thread.
#include <atomic>

namespace MTL
{
struct QueueCounters
{
    std::atomic<unsigned> uUnfinished{0};
    std::atomic<unsigned> uCommits{0};
};
}  // namespace MTL
