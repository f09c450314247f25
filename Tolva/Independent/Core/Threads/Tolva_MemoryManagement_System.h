#pragma once
// Tolva_MemoryManagement_System: the global memory-management lock and the
// machine's memory queries. The lock is recursive for its owner, but its lock
// count is one global count (not per thread).
//
// Threads: any thread; set s_bMultithreadingEnabled before a second thread
// takes the lock.

#include <atomic>
#include <cstdint>

class Tolva_MemoryManagement_System
{
public:
    // Locks (recursively) when multithreading is enabled and counts the lock.
    static void Platform_Lock();
    // Counts one lock off and unlocks, when any lock is counted.
    static void Platform_Unlock();

    // Physical memory in MiB (bytes / 1,048,576, rounded down), asked from the
    // system once and kept; 0 when the query fails (asked again next time).
    static int64_t Platform_GetSystemPhysicalMemory();
    static int64_t Platform_GetSystemAvailableMemory() { return 0; }
    static bool Platform_IsLowMemorySystem() { return false; }

    static bool s_bMultithreadingEnabled;
};

// Locks currently counted (atomic: read by threads that may not hold the lock).
extern std::atomic<uint32_t> g_uNumLocks;
