#pragma once
// ZT_Rescue_Report: the run's per-second rescue line, printed only while
// the rescue manager holds events:
//
//   Rescues: 1 events, 8751 state 3 rescuer 8752 side 1 bleed-out 17.5, 12 reactions accepted
//
// Threads: main thread only.
class ZT_Rescue_Report
{
public:
    static void Print();
};
