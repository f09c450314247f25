#pragma once
// Metal stand-in: resource options.
//
// Threads: any thread.

namespace MTL
{
// Resource options: storage mode << 4 | hazard tracking mode << 8.
using ResourceOptions = unsigned;
constexpr ResourceOptions ResourceStorageModePrivate = 32;
constexpr ResourceOptions ResourceHazardTrackingModeUntracked = 256;
constexpr ResourceOptions ResourceHazardTrackingModeTracked = 512;
}  // namespace MTL
