#pragma once
// Tolva_OptionalMutex: a re-entrant mutex that is only taken once enabled.
// Heaps and pools carry one so that the single-threaded users pay a flag test
// and nothing more. The mutex is re-entrant because a heap calls its own
// entry points while it holds the lock (aligned allocation, system requests).
//
// Threads: any thread once enabled; Enable and Disable while no other thread
// uses the owner.

class Tolva_Mutex;

class Tolva_OptionalMutex
{
public:
    // Accepted for the callers that set it; it changes nothing here.
    enum MULTITHREAD_WARN_BEHAVIOUR
    {
        MULTITHREAD_WARN_NONE = 0,
        MULTITHREAD_WARN_PRINT = 1,
        MULTITHREAD_WARN_SILENT = 2,
    };

    Tolva_OptionalMutex() = default;
    ~Tolva_OptionalMutex();
    Tolva_OptionalMutex(Tolva_OptionalMutex const&) = delete;
    Tolva_OptionalMutex& operator=(Tolva_OptionalMutex const&) = delete;

    // Creates the mutex when there is none, then sets the enabled flag.
    void Enable();
    // Deletes the mutex and clears the flag; nobody may hold it.
    void Disable();
    bool IsEnabled() const { return m_bEnabled; }

    void Acquire()
    {
        if (m_bEnabled)
            Lock();
    }
    void Release()
    {
        if (m_bEnabled)
            Unlock();
    }

    // Holds the mutex (when enabled) for a scope.
    class Scoped
    {
    public:
        explicit Scoped(Tolva_OptionalMutex& mutex) : m_xMutex(mutex) { m_xMutex.Acquire(); }
        ~Scoped() { m_xMutex.Release(); }
        Scoped(Scoped const&) = delete;
        Scoped& operator=(Scoped const&) = delete;

    private:
        Tolva_OptionalMutex& m_xMutex;
    };

private:
    void Lock();
    void Unlock();

    Tolva_Mutex* m_pxMutex = nullptr;
    bool m_bEnabled = false;
};
