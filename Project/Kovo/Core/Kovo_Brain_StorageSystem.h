#pragma once
// Kovo_Brain_StorageSystem: the brains' shared storage and queued messages. Frame step only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Kovo_Brain_StorageSystem
{
public:
    // Frame step; empty until the system is built.
    static void SendQueuedMessages() {}
};
