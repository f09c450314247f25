#pragma once
// Metal stand-in: where a resource's memory lives.
//
// Threads: any thread.

namespace MTL
{
enum class StorageMode : unsigned
{
    Shared = 0,
    Managed = 1,
    Private = 2,
    Memoryless = 3,
};
}  // namespace MTL
