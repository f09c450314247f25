// What an AI actor's brain knows, gathered for the client update: its alert
// and threat answers, its grenade-reaction and was-alerted flags, whether it
// investigates, its knowledge of the best threat and, for each player,
// whether it could see that player and its acquiring timer of it.
//
// Threads: the main thread or the actor's threaded update; the brain is only
// read, and vision's records behind their collection gate.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Investigation_Manager.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"

#include <cmath>

namespace ZT_Actor_BrainView_Local
{
namespace
{
constexpr unsigned int kuNoGuid = 999;
constexpr unsigned int kuMaxPlayers = 4;

// The look direction's pitch: up is -y, so looking up is positive.
float LookPitch(Tolva_Vector_3 const& rxLook)
{
    float const fFlat = std::sqrt(rxLook.x * rxLook.x + rxLook.z * rxLook.z);
    return (fFlat == 0.0f && rxLook.y == 0.0f) ? 0.0f : std::atan2(-rxLook.y, fFlat);
}

// This brain's sighting and timer of one player's actor.
void FillPlayer(ZT_Actor_Neighbours::BrainViewPlayer const& rxPlayer, unsigned int uObserver,
                ZT_Actor_Neighbours::BrainView::PlayerView& rxView)
{
    rxView = ZT_Actor_Neighbours::BrainView::PlayerView{};
    rxView.uPlayerGuid = rxPlayer.uPlayerGuid;
    rxView.iSlot = rxPlayer.iSlot;
    Tolva_ReaderGate::ReadScope xRead(ZT_Knowledge_Vision::GetCollectionGate(), false);
    ZT_Knowledge_Vision* const pxRecord = rxPlayer.uActorGuid == kuNoGuid ? nullptr : ZT_Knowledge_Vision::Find(rxPlayer.uActorGuid);
    if (!pxRecord)
        return;
    rxView.bVisionRecord = true;
    // Could see: an unaided sighting in the record's latest pass.
    ZT_Knowledge_Vision::SightingKnowledge const* const pxSighting = pxRecord->GetSighting(uObserver);
    rxView.bCouldSee = pxSighting && pxSighting->CouldSeeTarget(0.0f);
    if (ZT_Knowledge_Vision::VisionTimer const* const pxTimer = pxRecord->GetVisionTimer(uObserver))
    {
        rxView.bTimerRecord = true;
        rxView.uTimerKind = static_cast<unsigned int>(pxTimer->eType);
        rxView.fTimerValue = pxTimer->fProgress;
    }
}
} // namespace
} // namespace ZT_Actor_BrainView_Local

void ZT_Actor_Neighbours::FillBrainView(Kovo_Project_Brain const& rxBrain, BrainViewPlayer const* pxPlayers, unsigned int uNumPlayers,
                                        BrainView& rxView)
{
    using namespace ZT_Actor_BrainView_Local;
    rxView = BrainView{};
    // The alert icon is the grenade reaction's flag and the combat reaction
    // the brain's was-alerted flag (the client half answers both under the
    // brain's own property keys). The investigation icon needs marks the
    // investigations do not keep, and vision's records name no sight
    // target: those stay clear.
    unsigned int const uObserver = rxBrain.GetOwnerGuid();
    rxView.bAlertIcon = rxBrain.IsReactingToGrenade();
    rxView.bCombatReaction = rxBrain.WasAlerted();
    rxView.bInvestigating = Kovo_Project_System::GetInvestigationManager().IsInvestigating(uObserver);
    rxView.bBrainFlag1 = (rxBrain.GetBrainFlags() & Kovo_Project_Brain::kucFlagAlert) != 0;
    rxView.uAlertState = rxBrain.GetAnimAlertState();
    rxView.uBestThreatGuid = rxBrain.GetBestThreatGuid(false);
    rxView.bAwareOfAnyone = rxBrain.IsAwareOf(kuNoGuid, 0.0f);
    rxView.bCombatOrPropagating = rxBrain.IsInCombat(kuNoGuid) || rxBrain.IsPropagating(kuNoGuid);
    rxView.uLastKnownPositionState = rxBrain.GetKnownLKPState(rxView.uBestThreatGuid);
    rxView.fLookPitch = LookPitch(rxBrain.GetBrainLookDirection());
    ZT_Behaviour_Helper_CoverPeek const& rxCoverPeek = rxBrain.GetCoverPeekHelper();
    rxView.bHoldsCoverPoint = rxCoverPeek.GetCoverpoint() != nullptr;
    rxView.bAtCoverPoint = rxView.bHoldsCoverPoint && rxCoverPeek.IsAtCoverpoint();
    rxView.uPlayers = !pxPlayers ? 0u : uNumPlayers < kuMaxPlayers ? uNumPlayers : kuMaxPlayers;
    for (unsigned int u = 0; u < rxView.uPlayers; ++u)
        FillPlayer(pxPlayers[u], uObserver, rxView.axPlayers[u]);
}

bool ZT_Actor_Neighbours::GetBrainView(ZT_ServerEntity_Actor const& rxActor, BrainView& rxView) const
{
    using namespace ZT_Actor_BrainView_Local;
    Kovo_Project_Brain const* const pxBrain = rxActor.GetProjectBrain();
    if (!pxBrain || !pxBrain->GetKnowledgeSystem())
        return false;
    BrainViewPlayer axPlayers[kuMaxPlayers];
    unsigned int uNumPlayers = 0;
    for (Tolva_EntityHashTable_ConstIt<ZT_ServerEntity_PlayerInfo> xIt(ZT_ServerEntity_PlayerInfo::s_xList, true);
         xIt.GetCurrent() && uNumPlayers < kuMaxPlayers; xIt.Next())
    {
        ZT_ServerEntity_PlayerInfo const* const pxInfo = xIt.GetCurrent();
        BrainViewPlayer& rxPlayer = axPlayers[uNumPlayers++];
        rxPlayer.uPlayerGuid = pxInfo->GetGuid();
        unsigned int const uPuppet = pxInfo->GetPuppetGuid();
        rxPlayer.uActorGuid = uPuppet == TOLVA_GUID_NONE ? kuNoGuid : uPuppet;
        rxPlayer.iSlot = ZT_ServerEntity_Actor::GetPlayerIndexForAwareness(pxInfo->GetGuid());
    }
    FillBrainView(*pxBrain, axPlayers, uNumPlayers, rxView);
    return true;
}
