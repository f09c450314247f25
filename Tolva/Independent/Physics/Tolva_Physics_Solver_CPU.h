#pragma once
// Tolva_Physics_Solver_CPU: the solver's back end on this platform. One
// allocation holds a 0x20000-byte scratch block per thread that may solve
// (each worker of the pool is two threads, plus the thread that waits for the
// step), back to back and aligned to 16; a thread takes the next index the
// first time it asks and keeps it. A thread that arrives once every index is
// taken gets no block of its own (GetSolverBuffer answers null) and solves in
// the spare block past the last one, one such thread at a time
// (LockSpareBuffer).
//
// An island whose records need more than a block is packed into a larger
// block that belongs to the same index (the spare's to the spare's holder):
// allocated the first time it is asked for, grown to a power of two when a
// later island needs more, and kept until Shutdown, so a level whose largest
// island stays the same allocates nothing once its first step has run.
//
// Threads: Initialise and Shutdown while nothing solves; GetSolverBuffer and
// SolveAllContacts from any thread, each on its own block.
#include <cstdint>

class Tolva_Physics_Solver_Data;

class Tolva_Physics_Solver_CPU
{
public:
    static void Initialise();
    static void Shutdown();
    // This thread's block; null before Initialise and for a thread past the
    // last index.
    static Tolva_Physics_Solver_Data* GetSolverBuffer();
    // The spare block, held for the caller until UnlockSpareBuffer; null
    // before Initialise (nothing is then held).
    static Tolva_Physics_Solver_Data* LockSpareBuffer();
    static void UnlockSpareBuffer();
    // The larger block of the index pxStandard (this thread's block or the
    // spare it holds) belongs to, with room for at least uBytes; ruSize its
    // bytes. Null (nothing allocated) for a block that is not one of the
    // standard ones, past uMAX_LARGE_BUFFER_SIZE, or when memory runs out.
    static Tolva_Physics_Solver_Data* GetLargeSolverBuffer(const Tolva_Physics_Solver_Data* pxStandard, uint32_t uBytes,
                                                           uint32_t& ruSize);
    static constexpr uint32_t uMAX_LARGE_BUFFER_SIZE = 0x4000000;
    // Runs the reference solve; true.
    static bool SolveAllContacts(Tolva_Physics_Solver_Data* pxData);

    static uint32_t GetNumberOfBuffers() { return s_uNumberOfBuffers; }

private:
    static inline unsigned char* s_pucSolverMem = nullptr;
    static inline uint32_t s_uNumberOfBuffers = 0;
    // uNumberOfBuffers + 1 larger blocks (the last the spare's), null until
    // first asked for, and their sizes.
    static inline unsigned char** s_ppucLargeMem = nullptr;
    static inline uint32_t* s_puLargeSizes = nullptr;
};
