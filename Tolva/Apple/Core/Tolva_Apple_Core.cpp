// This platform's half of Tolva_Core.
#include "Tolva/Independent/Core/Tolva_Core.h"

#include "Tolva/Apple/ODR/ODRManager.h"
#include "Tolva/Independent/Core/Tolva_CallTrace.h"
#include "Tolva/Independent/Core/Tolva_CommandLine.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"
#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Network/DLC/Tolva_DLC_System.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/NX/Core/Tolva_NX_OS.h"

#include <atomic>
#include <cstdint>
#include <ctime>

namespace Tolva_Apple_Core_Local
{
namespace
{
// The main thread's identifier; the invalid identifier until recorded.
// Written once by the host before any worker runs, read from every thread.
std::atomic<Tolva_ThreadID> g_xMainThreadID{0};
} // namespace
}  // namespace Tolva_Apple_Core_Local

void Tolva_Core::Platform_EarlyInitialise()
{
    // Seed the shared generator from the calendar time t in seconds: (~t, t),
    // both cut to 32 bits. A "randomseed=N" launch argument stands for t, so
    // two runs started in different seconds still draw the same sequence.
    unsigned uSeed = 0;
    uint32_t const uTime = Tolva_CommandLine::GetUintArgument("randomseed", &uSeed)
                               ? static_cast<uint32_t>(uSeed)
                               : static_cast<uint32_t>(std::time(nullptr));
    Tolva_Random::s_xSharedGenerator.Seed(~uTime, uTime);

    TOLVA_TRACED_CALL(Tolva_NX_OS::EarlyInitialise());
    TOLVA_TRACED_CALL(Tolva_DLC_System::UpdateDownloadedFiles());
    // The on-demand content's download and purge commands.
    ODRManager::Initialise();
}

void Tolva_Core::Platform_LateInitialise()
{
    TOLVA_TRACED_CALL(Tolva_NX_OS::LateInitialise());
}

// Once a frame: apply the GPU memory updates that renderer threads left pending.
void Tolva_Core::Platform_Update()
{
    Tolva_RUVO_MemoryManager* pxMemoryManager = Tolva_RUVO::GetMemoryMgr();
    if (pxMemoryManager && pxMemoryManager->HasPendingUpdates())
        TOLVA_TRACED_CALL(pxMemoryManager->Flush());
}

void Tolva_Core::Platform_Shutdown()
{
    TOLVA_TRACED_CALL(Tolva_NX_OS::Shutdown());
}

void Tolva_Core::Platform_Reset() {}

void Tolva_Core::Platform_SetMainThread()
{
    Tolva_Apple_Core_Local::g_xMainThreadID.store(Tolva_Thread_System::Platform_GetCurrentThreadID(),
                                                  std::memory_order_relaxed);
}

void Tolva_Core::Platform_ForgetMainThread()
{
    Tolva_Apple_Core_Local::g_xMainThreadID.store(Tolva_Thread_System::Platform_GetInvalidThreadID(),
                                                  std::memory_order_relaxed);
}

bool Tolva_Core::Platform_IsMainThread()
{
    Tolva_ThreadID const xMainThreadID = Tolva_Apple_Core_Local::g_xMainThreadID.load(std::memory_order_relaxed);
    return xMainThreadID == Tolva_Thread_System::Platform_GetInvalidThreadID() ||
           xMainThreadID == Tolva_Thread_System::Platform_GetCurrentThreadID();
}

bool Tolva_Core::Platform_IsInputIntercepted()
{
    return false;
}

char const* Tolva_Core::Platform_GetVersionString()
{
    static char ls_acVersion[64];
    if (!ls_acVersion[0])
        Tolva_PrintfToBfr(ls_acVersion, "%s", sizeof ls_acVersion, Tolva_ForceNul::Yes, "Metal GPU Family Version 5");
    return ls_acVersion;
}

void Tolva_Core::Dump_MemoryStats_Log() {}
void Tolva_Core::Write_PGO_File() {}
