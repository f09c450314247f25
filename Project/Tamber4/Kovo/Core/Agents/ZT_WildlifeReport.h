#pragma once
// ZT_WildlifeReport: the run's per-second wildlife line, from the AI
// system's bird and animal jobs:
//
//   Wildlife: 1 flocks (0 resting, 1 in the air), 1 take-offs, 0 alarms, 2 animal threats
//
// Take-offs, alarms and threats count from the level's start (the jobs' Reset).
//
// Threads: main thread, while no job runs.
namespace ZT_WildlifeReport
{
void Print();
} // namespace ZT_WildlifeReport
