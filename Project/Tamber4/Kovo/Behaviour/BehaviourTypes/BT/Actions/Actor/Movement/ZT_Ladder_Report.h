#pragma once
// ZT_Ladder_Report: the run's per-second ladder line, printed only once a
// soldier has taken a ladder on:
//
//   Ladders: 1 started, 1 climbed
//
// Threads: main thread only.
class ZT_Ladder_Report
{
public:
    static void Print();
};
