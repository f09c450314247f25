#pragma once
// Test-only reach into Tolva_Dynamic_Music_System: music in play set up
// directly (a track in a slot, a current trigger, queued triggers), as a
// saved game would bring it back. Tolva_Dynamic_Music_System::Stop and
// Shutdown clear it.
#include <memory>

#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_System.h"

class Tolva_Dynamic_Music_SystemTestAccess
{
public:
    using DMS = Tolva_Dynamic_Music_System;
    // iSlot 0 (current) or 1 (incoming).
    static void SetActiveTrack(int iSlot, std::unique_ptr<Tolva_Dynamic_Music_ActiveTrack> pxTrack)
    {
        DMS::s_pxActiveTracks[iSlot] = std::move(pxTrack);
    }
    static void SetCurrentTrigger(std::unique_ptr<Tolva_Dynamic_Music_ActiveTrigger> pxTrigger)
    {
        DMS::s_pxCurrentTrigger = std::move(pxTrigger);
    }
    static Tolva_Dynamic_Music_ActiveTrack* GetTrack(int iSlot) { return DMS::s_pxActiveTracks[iSlot].get(); }
    static void QueueTrigger(Tolva_Dynamic_Music_ActiveTrigger const& rxTrigger) { DMS::s_xActiveTriggerList.push_back(rxTrigger); }
    static void ClearQueue() { DMS::s_xActiveTriggerList.clear(); }
};
