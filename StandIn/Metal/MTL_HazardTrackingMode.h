#pragma once
// Metal stand-in: hazard tracking of a heap and its resources.
//
// Threads: any thread.

namespace MTL
{
enum class HazardTrackingMode : unsigned
{
    Default = 0,
    Untracked = 1,
    Tracked = 2,
};
}  // namespace MTL
