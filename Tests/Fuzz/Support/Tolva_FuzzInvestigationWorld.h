// The investigations' world for the fuzz harness and its seed writer: no
// actors, agents, squads or network; every send succeeds.
#pragma once

#include "Project/Tamber4/Game/Independent/AI/ZT_Investigation_Manager.h"

#include <vector>

// Answers with fixed values and keeps no state, so the same call gives the same result however
// often and in whatever order it comes. Failed lookups leave their out parameters unwritten, and
// the list queries leave the vector as it was passed without clearing it, so a caller has to go by
// the return value and bring its own empty list.
class Tolva_FuzzEmptyInvestigationWorld : public ZT_Investigation_World
{
public:
    // The clock stands still: the time between two calls is zero, so a wait measured on it does
    // not run out.
    float Now() const override { return 50.0f; }
    bool GetActor(unsigned int, ZT_InvestigationActorFacts&) const override { return false; }
    unsigned int GetKnownLKPState(unsigned int, unsigned int) const override { return 0; }
    bool TriggerBrainReaction(unsigned int, unsigned int, bool) override { return false; }
    void SendTriggerAIReaction(unsigned int, unsigned int, bool) override {}
    unsigned int FindMappedReaction(unsigned int, unsigned int) const override { return 0; }
    void NotifyActor(unsigned int, ActorEvent) override {}
    bool HasLOFData() const override { return false; }
    bool CanSeeWP(unsigned int, unsigned int) const override { return false; }
    void FindActorsInBox(Tolva_Vector_3 const&, Tolva_Vector_3 const&, std::vector<unsigned int>&) const override {}
    unsigned int GetCauseOfSoundType(unsigned int) const override { return 13; }
    void GetHeardSounds(std::vector<ZT_InvestigationHeardSound>&) const override {}
    void GetObservers(std::vector<ZT_InvestigationObserver>&) const override {}
    unsigned int GetSightings(unsigned int, unsigned int*, Tolva_Vector_3*, unsigned int) const override { return 0; }
    bool IsDestroyingAllEntities() const override { return false; }
    void RemoveLocksOfType(unsigned short) override {}
    void ResolveToUnoccupiedPosition(Tolva_Vector_3&, unsigned int, unsigned char) override {}
    bool ResolveStandNearbyPosition(unsigned int, Tolva_Vector_3 const&, Tolva_Vector_3&) const override { return false; }
    void GetSquads(std::vector<ZT_InvestigationSquadFacts>&) const override {}
    // The caller's own default comes back, so the tuning in force is whatever the calling code
    // passes in.
    float GetTuning(unsigned int, float fDefault) const override { return fDefault; }
    int GetRepeatThreshold(bool) const override { return 2; }
    bool IsSurvival() const override { return false; }
    void ReportDetectionToHUD(unsigned int) override {}
    // Reports success without looking at the data or its size.
    bool SendToAllClients(unsigned short, void const*, unsigned int) override { return true; }
    bool SendToPlayerInfo(unsigned int, unsigned short, void const*, unsigned int) override { return true; }
};
