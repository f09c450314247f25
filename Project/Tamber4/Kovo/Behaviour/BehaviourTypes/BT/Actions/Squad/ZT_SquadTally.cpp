/*
 * Answers questions about an actor's camera, rendering and reactions for the squad actions, and
 * carries their guid lists and time stamps through a save. The first part is virtual and reached
 * through Get(), so an installed object can replace the defaults. The second is free functions
 * that work on the caller's own vector and keep no state. A list is read in two steps: ReadForm
 * checks the header, then the caller takes or skips exactly the entries it announced.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_SquadTally.h"

#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SquadMember.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReaction.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>

bool ZT_SquadTally_Neighbours::GetCamera(unsigned int uActorGuid, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uActorGuid);
    if (!pxActor)
        return false;
    // Each missing link (not the local player, no player, no handler, nothing published) leaves
    // pxHandler null or unpublished and falls through to the actor's own transform, so only a
    // missing client actor returns false.
    ZT_Player const* const pxPlayer = pxActor->IsLocalPlayer() ? ZT_Game_Core::GetLocalPlayer() : nullptr;
    ZT_Camera_Handler const* const pxHandler = pxPlayer ? pxPlayer->GetCameraHandler() : nullptr;
    if (pxHandler && pxHandler->HasPublished())
    {
        rxPosition = pxHandler->GetCameraPosition();
        rxOrientation = pxHandler->GetCameraOrientation();
        return true;
    }
    rxPosition = pxActor->GetCurrentPosition();
    rxOrientation = pxActor->GetCurrentOrientation();
    return true;
}

bool ZT_SquadTally_Neighbours::GetLastRenderTime(unsigned int uActorGuid, float& rfTime) const
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uActorGuid);
    // A render time of exactly 0 stands for never rendered; rfTime is left untouched on false.
    if (!pxActor || pxActor->GetRenderTime() == 0.0f)
        return false;
    rfTime = pxActor->GetRenderTime();
    return true;
}

bool ZT_SquadTally_Neighbours::IsFlinching(unsigned int uActorGuid) const
{
    return Kovo_Project_BrainNeighbours::Get().IsFlinching(uActorGuid);
}

bool ZT_SquadTally_Neighbours::PrefersToInvestigate(ZT_ServerEntity_Actor const& rxActor) const
{
    return rxActor.GetProjectBrain() && ZT_Squad_Neighbours::Get().IsVIP(rxActor);
}

ZT_SquadTally_Neighbours& ZT_SquadTally_Neighbours::Get()
{
    static ZT_SquadTally_Neighbours s_xDefault;
    // The installed object is held by plain pointer and not owned: it has to outlive its use, and
    // Install(nullptr) brings the default back.
    return s_pxCurrent ? *s_pxCurrent : s_xDefault;
}

namespace ZT_SquadTally
{
namespace
{
// On success the reader stands at the first entry. On failure the header words may already be
// consumed, so the caller must give up on the record.
bool ReadForm(Tolva_RecordReader& rxIn, unsigned int& ruCount, unsigned int uBytesEach, char const* szWhat)
{
    unsigned int uForm = 0;
    if (!rxIn.Read(uForm) || !rxIn.Read(ruCount))
        return false;
    if (uForm != 1)
    {
        Tolva_CommandConsole::Printf("%s record: a list of form %u is refused", szWhat, uForm);
        return false;
    }
    // This has to come before any use of the count: with 0x40000001 entries, the uCount * 4u in
    // SkipGuids would wrap to 4 and skip far too little.
    if (!rxIn.HasRoomFor(ruCount, uBytesEach))
    {
        Tolva_CommandConsole::Printf("%s record: a count of %u runs past the bytes left", szWhat, ruCount);
        return false;
    }
    return true;
}
} // namespace

bool AppendUnique(std::vector<unsigned int>& rauGuids, unsigned int uGuid)
{
    if (Contains(rauGuids, uGuid))
        return false;
    rauGuids.push_back(uGuid);
    return true;
}

void Remove(std::vector<unsigned int>& rauGuids, unsigned int uGuid)
{
    // The guids that stay keep their order; one that is not in the list changes nothing.
    rauGuids.erase(std::remove(rauGuids.begin(), rauGuids.end(), uGuid), rauGuids.end());
}

bool Contains(std::vector<unsigned int> const& rauGuids, unsigned int uGuid)
{
    return std::find(rauGuids.begin(), rauGuids.end(), uGuid) != rauGuids.end();
}

void WriteGuids(Tolva_Chunk_Stream& rxStream, std::vector<unsigned int> const& rauGuids)
{
    rxStream << 1u << static_cast<unsigned int>(rauGuids.size());
    for (unsigned int const uGuid : rauGuids)
        rxStream << uGuid;
}

bool ReadGuids(Tolva_RecordReader& rxIn, std::vector<unsigned int>& rauGuids, char const* szWhat)
{
    unsigned int uCount = 0;
    if (!ReadForm(rxIn, uCount, 4, szWhat))
        return false;
    // The vector is not cleared first, and a read that fails midway leaves the guids added so far.
    // Saved entries 5, 7, 5 give 5, 7.
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uGuid = 0;
        if (!rxIn.Read(uGuid))
            return false;
        AppendUnique(rauGuids, uGuid);
    }
    return true;
}

bool SkipGuids(Tolva_RecordReader& rxIn, char const* szWhat)
{
    unsigned int uCount = 0;
    return ReadForm(rxIn, uCount, 4, szWhat) && rxIn.Skip(uCount * 4u);
}

bool SkipPairs(Tolva_RecordReader& rxIn, char const* szWhat)
{
    unsigned int uCount = 0;
    return ReadForm(rxIn, uCount, 8, szWhat) && rxIn.Skip(uCount * 8u);
}

// Ages survive a clock that differs after loading: a stamp of 90 saved at time 100 becomes 10, and
// read back at time 250 it becomes 240, still ten seconds old.
float ToAge(float fTime) { return fTime == 0.0f ? 0.0f : Tolva_Timers::GetLocalScaledTime() - fTime; }

float FromAge(float fAge) { return fAge == 0.0f ? 0.0f : Tolva_Timers::GetLocalScaledTime() - fAge; }

ZT_ServerEntity_Actor* ActorOf(ZT_SquadMember const* pxMember) { return pxMember ? pxMember->GetActor() : nullptr; }

Kovo_Project_Brain* BrainOf(ZT_ServerEntity_Actor const* pxActor) { return pxActor ? pxActor->GetProjectBrain() : nullptr; }

bool IsReacting(Kovo_Project_Brain const& rxBrain) { return rxBrain.GetReactionMap().GetNumRunningReactions() > 0; }

// Members without an actor or a brain are passed over, so an empty squad gives false.
bool AnyMemberReacting(ZT_ServerEntity_Squad const& rxSquad)
{
    for (unsigned int u = 0; u < rxSquad.GetNumMembers(); ++u)
        if (Kovo_Project_Brain const* const pxBrain = BrainOf(ActorOf(rxSquad.GetMember(u))); pxBrain && IsReacting(*pxBrain))
            return true;
    return false;
}
} // namespace ZT_SquadTally
