#pragma once
// Tolva_Semaphore: a counting semaphore (the platform's own). The name and
// maximum given at construction only document intent; this platform keeps
// neither, and Platform_Signal always adds one.
//
//   Tolva_Semaphore xDone("LoaderDone", 0, 1);
//   ... another thread: xDone.Platform_Signal();
//   xDone.Platform_Wait();
//
// Threads: any thread.

class Tolva_Platform_Semaphore
{
public:
    Tolva_Platform_Semaphore(char const* szName, unsigned uInitialCount, unsigned uMaximumCount);
    ~Tolva_Platform_Semaphore();
    Tolva_Platform_Semaphore(Tolva_Platform_Semaphore const&) = delete;
    Tolva_Platform_Semaphore& operator=(Tolva_Platform_Semaphore const&) = delete;

protected:
    // Room for the platform's semaphore object, held in place so that
    // creating a semaphore never allocates (checked by the platform layer).
    alignas(8) unsigned char m_acHandle[32];
};

class Tolva_Semaphore : public Tolva_Platform_Semaphore
{
public:
    using Tolva_Platform_Semaphore::Tolva_Platform_Semaphore;

    // Waits without time limit for one count and takes it.
    void Platform_Wait();
    // Takes one count if one is available, without waiting.
    bool Platform_TryWait();
    // Adds one count; always true.
    bool Platform_Signal();
};
