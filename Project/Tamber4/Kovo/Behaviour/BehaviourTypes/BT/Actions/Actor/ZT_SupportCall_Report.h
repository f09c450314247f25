#pragma once
// ZT_SupportCall_Report: the run's per-second support-call line, printed
// only once a radio operator has started a call:
//
//   Support calls: 1 radio calls started, 1 through
//
// Threads: main thread only.
class ZT_SupportCall_Report
{
public:
    static void Print();
};
