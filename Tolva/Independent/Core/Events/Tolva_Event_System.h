#pragma once
// Tolva_Event_System: the queue of delayed event actions. A timer holds the
// action cache to run, its expiry on the scaled-time clock
// (Tolva_Timers::GetLocalScaledTime()) and a clone of the context collection
// it was delayed with (kept in a handle pool, so a cancelled timer's clone
// is found and freed). Update runs every due timer in expiry order, once a
// frame; of timers with the same expiry, the one registered later runs
// first. Timers registered while Update runs are queued in order and run in
// the same pass when already due.
//
// Threads: main thread only (the engine's life cycle and frame steps).
#include "Tolva/Independent/Core/Events/Tolva_EventAction.h"

class Tolva_EventContextCollection;

class Tolva_Event_System
{
public:
    static constexpr unsigned int kuReservedTimers = 512;
    static constexpr int kiPoolBlockSize = 32;

    static void Initialise() {}
    // Both drop every pending timer and its clone without running it.
    static void Reset();
    static void Shutdown();
    static void Update() { UpdateTimers(); }

    // False (no timer) when no clone could be kept.
    static bool RegisterActionTimer(float fDelay, Tolva_EventAction::Cache const* pxCache,
                                    Tolva_EventContextCollection const& xCollection);
    // Removes every timer of that cache; whether there was one.
    static bool UnregisterActionTimer(Tolva_EventAction::Cache const* pxCache);
    static void UpdateTimers();
    static void DeleteClonedEventContext(int iHandle);
    static void ResetClonedEventContextPool();
    static unsigned int GetNumPendingTimers();
};
