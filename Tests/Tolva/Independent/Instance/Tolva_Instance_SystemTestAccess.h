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
    // uCount placed instances of one shown opaque template, for tests that
    // hand instances to light caster lists without loading a level; none
    // puts the system back to no instances.
    static void PlaceInstances(uint32_t uCount)
    {
        Tolva_Instance_System::s_xInstances.assign(uCount, Tolva_Instance{});
        Tolva_Instance_System::s_auTemplateRanges[0] = uCount ? 1u : 0u;
    }
    static void SetInstanceFlags(uint32_t uInstance, uint32_t uFlags)
    {
        Tolva_Instance_System::s_xInstances[uInstance].m_uFlags = uFlags;
    }
    // The (instance, cascade) pairs the stream update believes were culled.
    static void SetNumberOfInstancesToCSMRender(uint32_t uPairs)
    {
        Tolva_Instance_System::s_uNumberOfInstancesToCSMRender.store(uPairs);
    }
};
