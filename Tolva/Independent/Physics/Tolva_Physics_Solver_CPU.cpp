#include "Tolva/Independent/Physics/Tolva_Physics_Solver_CPU.h"

#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Solver.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Solver_Data.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <new>

namespace Tolva_Physics_Solver_CPU_Local
{
namespace
{
constexpr std::align_val_t uALIGNMENT{16};

// The next index to hand out, and the life of the buffers it indexes: a
// thread's index is only good for the buffers it was taken from.
std::atomic<uint32_t> ls_uCounter{0};
std::atomic<uint32_t> g_uGeneration{0};
std::mutex g_xSpareMutex;

thread_local uint32_t tl_ls_uSolverToUse = 0;
thread_local uint32_t tl_uSolverGeneration = 0;   // 0: not set
} // namespace
} // namespace Tolva_Physics_Solver_CPU_Local

void Tolva_Physics_Solver_CPU::Initialise()
{
    using namespace Tolva_Physics_Solver_CPU_Local;
    Shutdown();
    // Each worker is two threads (normal and low priority), and the thread
    // that waits for the step's islands takes islands too.
    const uint32_t uBuffers = 2u * Tolva_Task_System::GetNumberOfWorkerThreads() + 1u;
    // One more block past the last: the spare.
    s_pucSolverMem = static_cast<unsigned char*>(::operator new(
        size_t(uBuffers + 1u) * Tolva_Physics_Solver_Data::uBUFFER_SIZE, uALIGNMENT, std::nothrow));
    s_uNumberOfBuffers = s_pucSolverMem != nullptr ? uBuffers : 0u;
    if (s_pucSolverMem != nullptr)
    {
        s_ppucLargeMem = new (std::nothrow) unsigned char*[uBuffers + 1u]();
        s_puLargeSizes = new (std::nothrow) uint32_t[uBuffers + 1u]();
    }
    // Empty blocks until their first solve: a reader of a block whose
    // thread has not solved yet finds no records.
    if (s_pucSolverMem != nullptr)
        for (uint32_t i = 0; i <= uBuffers; ++i)
            std::memset(s_pucSolverMem + size_t(i) * Tolva_Physics_Solver_Data::uBUFFER_SIZE, 0,
                        Tolva_Physics_Solver_Data::uHEADER_SIZE);
    ls_uCounter.store(0, std::memory_order_relaxed);
    uint32_t uGeneration = g_uGeneration.load(std::memory_order_relaxed) + 1u;
    if (uGeneration == 0)
        uGeneration = 1;
    g_uGeneration.store(uGeneration, std::memory_order_release);
}

void Tolva_Physics_Solver_CPU::Shutdown()
{
    if (s_ppucLargeMem != nullptr)
        for (uint32_t i = 0; i <= s_uNumberOfBuffers; ++i)
            if (s_ppucLargeMem[i] != nullptr)
                ::operator delete(s_ppucLargeMem[i], Tolva_Physics_Solver_CPU_Local::uALIGNMENT);
    delete[] s_ppucLargeMem;
    delete[] s_puLargeSizes;
    s_ppucLargeMem = nullptr;
    s_puLargeSizes = nullptr;
    if (s_pucSolverMem != nullptr)
        ::operator delete(s_pucSolverMem, Tolva_Physics_Solver_CPU_Local::uALIGNMENT);
    s_pucSolverMem = nullptr;
    s_uNumberOfBuffers = 0;
}

Tolva_Physics_Solver_Data* Tolva_Physics_Solver_CPU::GetSolverBuffer()
{
    using namespace Tolva_Physics_Solver_CPU_Local;
    if (s_pucSolverMem == nullptr)
        return nullptr;
    const uint32_t uGeneration = g_uGeneration.load(std::memory_order_acquire);
    if (tl_uSolverGeneration != uGeneration)
    {
        tl_ls_uSolverToUse = ls_uCounter.fetch_add(1, std::memory_order_relaxed);
        tl_uSolverGeneration = uGeneration;
    }
    // More threads than blocks: the late ones share the spare.
    if (tl_ls_uSolverToUse >= s_uNumberOfBuffers)
        return nullptr;
    return reinterpret_cast<Tolva_Physics_Solver_Data*>(s_pucSolverMem + size_t(tl_ls_uSolverToUse) *
                                                                              Tolva_Physics_Solver_Data::uBUFFER_SIZE);
}

Tolva_Physics_Solver_Data* Tolva_Physics_Solver_CPU::LockSpareBuffer()
{
    if (s_pucSolverMem == nullptr)
        return nullptr;
    Tolva_Physics_Solver_CPU_Local::g_xSpareMutex.lock();
    return reinterpret_cast<Tolva_Physics_Solver_Data*>(s_pucSolverMem + size_t(s_uNumberOfBuffers) *
                                                                              Tolva_Physics_Solver_Data::uBUFFER_SIZE);
}

Tolva_Physics_Solver_Data* Tolva_Physics_Solver_CPU::GetLargeSolverBuffer(const Tolva_Physics_Solver_Data* pxStandard,
                                                                         uint32_t uBytes, uint32_t& ruSize)
{
    using namespace Tolva_Physics_Solver_CPU_Local;
    ruSize = 0;
    const unsigned char* const puc = reinterpret_cast<const unsigned char*>(pxStandard);
    if (s_pucSolverMem == nullptr || s_ppucLargeMem == nullptr || s_puLargeSizes == nullptr || puc < s_pucSolverMem ||
        uBytes > uMAX_LARGE_BUFFER_SIZE)
        return nullptr;
    const size_t uAt = size_t(puc - s_pucSolverMem);
    const size_t uIndex = uAt / Tolva_Physics_Solver_Data::uBUFFER_SIZE;
    if (uAt % Tolva_Physics_Solver_Data::uBUFFER_SIZE != 0 || uIndex > s_uNumberOfBuffers)
        return nullptr;
    // Only the thread that owns the index (or holds the spare) gets here for
    // it, so the slot needs no lock.
    if (s_puLargeSizes[uIndex] < uBytes)
    {
        uint32_t uSize = Tolva_Physics_Solver_Data::uBUFFER_SIZE;
        while (uSize < uBytes)
            uSize <<= 1;
        unsigned char* const pucNew =
            static_cast<unsigned char*>(::operator new(uSize, uALIGNMENT, std::nothrow));
        if (pucNew == nullptr)
            return nullptr;
        std::memset(pucNew, 0, Tolva_Physics_Solver_Data::uHEADER_SIZE);
        if (s_ppucLargeMem[uIndex] != nullptr)
            ::operator delete(s_ppucLargeMem[uIndex], uALIGNMENT);
        s_ppucLargeMem[uIndex] = pucNew;
        s_puLargeSizes[uIndex] = uSize;
    }
    ruSize = s_puLargeSizes[uIndex];
    return reinterpret_cast<Tolva_Physics_Solver_Data*>(s_ppucLargeMem[uIndex]);
}

void Tolva_Physics_Solver_CPU::UnlockSpareBuffer() { Tolva_Physics_Solver_CPU_Local::g_xSpareMutex.unlock(); }

bool Tolva_Physics_Solver_CPU::SolveAllContacts(Tolva_Physics_Solver_Data* pxData)
{
    Tolva_Physics_Solver::Reference_SolveAllContacts(pxData);
    return true;
}

// This platform's back end of the solver.
void Tolva_Physics_Solver::Platform_Initialise() { Tolva_Physics_Solver_CPU::Initialise(); }
void Tolva_Physics_Solver::Platform_Shutdown() { Tolva_Physics_Solver_CPU::Shutdown(); }
Tolva_Physics_Solver_Data* Tolva_Physics_Solver::Platform_GetSolverBuffer()
{
    return Tolva_Physics_Solver_CPU::GetSolverBuffer();
}
bool Tolva_Physics_Solver::Platform_SolveAllContacts(Tolva_Physics_Solver_Data* pxData)
{
    return Tolva_Physics_Solver_CPU::SolveAllContacts(pxData);
}
