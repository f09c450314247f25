#pragma once
// ZT_Ladder_Report: the run's per-second ladder and environment-hook lines,
// each printed only once a soldier has taken a ladder (a hook) on:
//
//   Ladders: 1 started, 1 climbed
//   Hooks: 1 started, 1 passed
//
// Threads: main thread only.
class ZT_Ladder_Report
{
public:
    static void Print();
};
