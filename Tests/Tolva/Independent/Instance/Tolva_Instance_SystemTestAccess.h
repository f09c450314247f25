#pragma once
// Test-only reach into the instance system's frame: a fixed time slice, the
// stream the last Update mapped, a registering caller caught between
// taking its affector slot and filling it, and the cascade pair count.
//
// Threads: main thread only.
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"

struct Tolva_Instance_SystemTestAccess
{
    // Below 0: the frame's game-time step again.
    static void SetTimeSlice(float fSeconds) { Tolva_Instance_System::s_fTestTimeSlice = fSeconds; }
    static Tolva_Instance_StreamEntry const* GetMappedStream() { return Tolva_Instance_System::s_pxMappedStream; }
    static void TakeAffectorSlotUnfilled() { Tolva_Instance_System::TakeAffectorSlotUnfilled(); }
    // The (instance, cascade) pairs the stream update believes were culled.
    static void SetNumberOfInstancesToCSMRender(uint32_t uPairs)
    {
        Tolva_Instance_System::s_uNumberOfInstancesToCSMRender.store(uPairs);
    }
};
