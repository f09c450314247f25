#pragma once
// Lines printed by threads other than the main one wait here until the main
// thread prints them (Tolva_CommandConsole::PrintQueuedLines): the store,
// the panel and the override are the main thread's alone.
//
// Lines keep the order in which threads queued them. A text of more than 255
// characters is queued as several lines of 255. Storage comes in blocks of
// 64 lines: the first is made when the console starts and blocks are reused
// once printed, so queueing a line allocates nothing in the steady state. A
// burst grows the queue a block at a time up to kMAX_LINES waiting lines; a
// line past that is dropped and counted, and the count is printed with the
// next lines ("... lines from other threads were lost"). Producers never
// wait for the main thread, which may itself be waiting for them.
//
// While the console is not running (before EarlyInitialise, after Shutdown)
// a queued line goes straight to the platform's log, which is all the main
// thread's own lines reach then.
//
// Threads: any thread queues; the main thread prints.

namespace Tolva_CommandConsole_LineQueue
{
    constexpr unsigned int kLINES_PER_BLOCK = 64;
    constexpr unsigned int kMAX_LINES = 4096;

    // Main thread: the console starts (makes the first block) and ends
    // (lines still waiting go to the platform's log; the blocks are freed).
    void Open();
    void Close();

    // Any thread but the main one.
    void Push(wchar_t const* wszText);

    // Main thread. A cheap look for waiting lines (or a count of lost ones).
    bool HasLines();
    // Copies the oldest waiting line into pwcLine (kOUTPUT_LINE_SIZE
    // characters), after the last one the count of lines lost if any were;
    // false when nothing is left.
    bool Pop(wchar_t* pwcLine);
}
