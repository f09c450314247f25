#pragma once
// ZT_Ladder_Report: the run's per-second ladder, environment-hook and
// flinch lines, each printed only once a soldier has taken a ladder (a
// hook) on or flinched on his path:
//
//   Ladders: 1 started, 1 climbed
//   Hooks: 1 started, 1 passed
//   Flinches: 1 started
//
// Threads: main thread only.
class ZT_Ladder_Report
{
public:
    static void Print();
};
