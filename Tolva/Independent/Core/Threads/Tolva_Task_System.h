#pragma once
// Tolva_Task_System: the engine's worker pool.
//
// There are n workers (hardware threads − 1, lowered by the command-line
// option "maxworkerthreads"; the hardware threads are the processors the
// process may run on); each worker is two threads, one at the high
// scheduling class serving normal tasks and one at the low class serving
// low-priority tasks (Tolva_Task::SetThreadMode). Both take work from the
// priority pipe, high-priority entries before normal ones; each has queues
// of its own there and takes from the others' when its own run dry.
//
// With fewer than two workers, or while a work stack holds the pool
// (exclusive mode), SubmitTask runs each task to completion on the calling
// thread. Submitting never allocates: the pipe's queues have a fixed size,
// and a submission that finds every queue full runs on its submitter too.
//
// A thread that is not a worker queues its single-instance, high-priority,
// helpable tasks of the normal workers in a queue of its own, from which the
// workers take them in batches (every other submission is dealt out over the
// workers' queues). Otherwise such threads only help: a waiting thread runs
// instances of the task it waits for (Tolva_Task::YieldUntilTaskFinished(true)),
// and long work on other threads calls PickupAnyWork or
// PickupHigherPriorityWork between its chunks.
//
// Life cycle: Initialise by the host before the engine's early initialisation
// (which itself runs as a task); Shutdown after every system that submits.
//
// Threads: SubmitTask, DoTask and the Pickup calls from any thread;
// Initialise and Shutdown from one thread while nothing else submits.

#include <atomic>

class Tolva_Task;
class Tolva_Platform_Thread;
class Tolva_Semaphore;
class PriorityPipe;

class Tolva_Task_System
{
public:
    static void Initialise();
    // Initialise as if the machine had uHardwareThreads hardware threads
    // (tests choose their pool size with it).
    static void InitialiseForHardwareThreads(unsigned uHardwareThreads);
    static void Reset() {}
    // Stops the workers: they are woken, leave their loops and are waited
    // for; queued entries are dropped.
    static void Shutdown();

    static unsigned GetNumberOfWorkerThreads() { return s_uNumberOfWorkerThreads; }

    // Queues the task (or runs it here, see above). A null task, a task that
    // is still running, and a counted submission held back are ignored.
    static void SubmitTask(Tolva_Task* pxTask);
    // Claims and runs instances of the task on the calling thread.
    static void DoTask(Tolva_Task* pxTask);
    // DoTask for a thread that waits for the task: when the submission's
    // first queue entry is still next in its queue, the thread takes it
    // along, so that no worker later picks up an entry of a task already done
    // (which would take the task's state away from the thread that submits
    // it again).
    static void RunInstancesHere(Tolva_Task* pxTask);
    // Runs one queued entry of the normal workers' half on the calling thread,
    // high priority first; returns at once when nothing is queued.
    static void PickupAnyWork();
    // The same, for high-priority entries only.
    static void PickupHigherPriorityWork();

    // True while SubmitTask would run a task on its submitter.
    static bool IsRunningSynchronously();
    // Whether a pass of uCount items, of at least uMinimumShared, goes to
    // the workers: only with two of them or more, and not while tasks run on
    // their submitter.
    static bool IsPassShared(unsigned uCount, unsigned uMinimumShared)
    {
        return uCount >= uMinimumShared && GetNumberOfWorkerThreads() >= 2 && !IsRunningSynchronously();
    }
    // True from Shutdown on: workers leave and task callbacks stop early.
    static bool IsTerminating() { return s_bTerminateThreads.load(std::memory_order_relaxed); }
    // Tests only: back to the never-initialised state after a Shutdown, in
    // which submissions run on their submitter.
    static void Test_Reset()
    {
        s_bTerminateThreads.store(false, std::memory_order_relaxed);
        s_bLongLooks.store(false, std::memory_order_relaxed);
    }
    // True while the pool's threads (its workers and one thread that waits)
    // each have a processor of their own: only then do idle workers and
    // waiting threads look on for a while before they sleep. With more
    // threads than processors a thread that looks holds a processor that a
    // thread with work is waiting for, so they sleep after a few µs.
    static bool AreLongLooksWorthwhile() { return s_bLongLooks.load(std::memory_order_relaxed); }

    static unsigned s_uNumberOfWorkerThreads;
    static Tolva_Platform_Thread* s_pxThreads;   // 2 × (hardware threads − 1) entries
    static PriorityPipe* s_pxPipe;
    static Tolva_Semaphore* s_pxThreadsTerminated;
    // Set by a work stack for its lifetime.
    static std::atomic<bool> s_bExclusiveMode;

private:
    static void WorkerThreadFunction(void const* pArgument);
    static void WorkerThreadFunction_LowThreadPriority(void const* pArgument);
    static void WorkerLoop(unsigned uMode, unsigned uSlot);
    static void RunPickedEntry(Tolva_Task* pxTask);
    // Runs one entry of that mode's half that helpers may take; false if none.
    static bool HelpOnce(unsigned uMode);

    static unsigned s_uThreadsStarted;
    // Set at shut-down: workers leave and task callbacks stop early.
    static std::atomic<bool> s_bTerminateThreads;
    // See AreLongLooksWorthwhile; set before the workers start.
    static std::atomic<bool> s_bLongLooks;
};
