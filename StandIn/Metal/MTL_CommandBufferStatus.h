#pragma once
// Metal stand-in: a command buffer's progress.
//
// Threads: any thread.

namespace MTL
{
enum class CommandBufferStatus : unsigned
{
    NotEnqueued = 0,
    Enqueued = 1,
    Committed = 2,
    Scheduled = 3,
    Completed = 4,
};
}  // namespace MTL
