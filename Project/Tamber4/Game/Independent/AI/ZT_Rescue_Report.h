#pragma once
// ZT_Rescue_Report: the run's per-second rescue line, printed while the
// rescue manager holds events, and once more in the second after an event
// has ended:
//
//   Rescues: 1 events, 8751 state 3 rescuer 8752 side 1 bleed-out 17.5, 12 reactions accepted
//   Rescues: 0 events, 1 reactions accepted, 1 ended (the last through states 0 1 2 3 4 7 10 11)
//
// The "ended" part appears once any event has ended since the level began.
//
// Threads: main thread only.
#include <string>

class ZT_Rescue_Report
{
public:
    static void Print();
    // The states of a ZT_Rescue_Event::uStatesReached mask, lowest first,
    // space separated ("" for none).
    static std::string StatesText(unsigned int uStates);
    static unsigned int GetEndedPrinted() { return s_uEndedPrinted; }
    static void Test_Reset() { s_uEndedPrinted = 0; }

private:
    // The manager's ended count as of the last line printed.
    static unsigned int s_uEndedPrinted;
};
