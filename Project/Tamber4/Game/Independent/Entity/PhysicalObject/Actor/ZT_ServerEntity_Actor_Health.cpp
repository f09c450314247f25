// The server actor's health regeneration and restoration, a player's
// incapacitation and revival, and the whole-population clean-ups.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_DeathNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Params.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ZT_ServerEntity_Actor_Health_Local
{
namespace
{
// Both defaults serve twice in OnPlayerIncapacitated: as the fallback handed to the blueprint
// lookup, and as the value itself when the actor has no blueprint.
constexpr float kfDefaultIncapacitatedHealth = 50.0f;
constexpr float kfDefaultIncapacitatedInvulnerability = 5.0f;
constexpr int kiDefaultRevivePercentage = 100;
// Vehicle type 4 is driven by no one who counts as its driver.
constexpr unsigned int kuVehicleTypeWithoutDriver = 4;
ZT_ServerActor_DeathNeighbours g_xDefaultDeathNeighbours;
// Starts at the default object, so Get() has something to return before Install is called.
ZT_ServerActor_DeathNeighbours* g_pxDeathNeighbours = &g_xDefaultDeathNeighbours;
} // namespace
} // namespace ZT_ServerEntity_Actor_Health_Local

void ZT_ServerActor_DeathNeighbours::Install(ZT_ServerActor_DeathNeighbours* pxNeighbours)
{
    using namespace ZT_ServerEntity_Actor_Health_Local;
    // Null puts the default object back, so the pointer never becomes null. The object is not
    // copied or owned here: whoever installs one must keep it alive until another is installed.
    g_pxDeathNeighbours = pxNeighbours ? pxNeighbours : &g_xDefaultDeathNeighbours;
}

ZT_ServerActor_DeathNeighbours& ZT_ServerActor_DeathNeighbours::Get() { return *ZT_ServerEntity_Actor_Health_Local::g_pxDeathNeighbours; }

void ZT_ServerActor_FrameNeighbours::UpdateResuscitation(ZT_ServerEntity_Actor& rxActor) { rxActor.UpdateResuscitation(); }
bool ZT_ServerActor_FrameNeighbours::IsHealthRegenerationOn() { return ZT_ServerEntity_Actor::IsHealthRegenerationOn(); }
void ZT_ServerActor_FrameNeighbours::RestoreHealth(ZT_ServerEntity_Actor& rxActor) { rxActor.RestoreHealth(); }
void ZT_ServerActor_FrameNeighbours::RegenerateHealth(ZT_ServerEntity_Actor& rxActor) { rxActor.RegenerateHealth(); }

float ZT_ServerEntity_Actor::GetHealthStep()
{
    // The constant is only the starting value; the settings may change it. RegenerateHealth and
    // RestoreHealth both treat a step that is not above zero as healing switched off.
    float fStep = kfHealthStep;
    ZT_Settings::ApplyAMPPlayerHealthServerSettings(fStep);
    return fStep;
}

// RegenerateHealth does not ask this itself, so its caller has to.
bool ZT_ServerEntity_Actor::IsHealthRegenerationOn()
{
    return ZT_Settings::s_xGame.GetDifficulty().GetOptionDifficultyAsBool(ZT_DIFFICULTY_OPTION_HEALTH_SEGMENT_AUTO_HEAL);
}

// One hit earns one rise. m_fHealthLastSeen, the health at the last call, reveals damage;
// m_bRegenerating then stays set while m_fRegenerationDelay runs down, and is cleared once the
// health has risen to the next multiple of the step.
void ZT_ServerEntity_Actor::RegenerateHealth()
{
    float const fStep = GetHealthStep();
    float const fHealth = GetHealth();
    // Incapacitated players have health above zero, so the stance must be tested as well. The
    // negated comparison also turns away a NaN step and keeps the division below from dividing by
    // zero.
    if (!IsPlayer() || fHealth <= 0.0f || m_iStance == ZT_ACTORSTANCE_INCAPACITATED || !(fStep > 0.0f))
        return;
    if (fHealth < m_fHealthLastSeen)
    {
        // Damage (again): the delay starts over.
        m_fRegenerationDelay = kfRegenerationDelay;
        m_bRegenerating = true;
    }
    else if (!m_bRegenerating)
    {
        // With no rise owed, the baseline simply follows the health, so healing from elsewhere is
        // taken over and a later hit is measured from there.
        m_fHealthLastSeen = fHealth;
        return;
    }
    if (m_fRegenerationDelay > 0.0f)
    {
        // The call that notices the damage already takes its time off the delay. When the delay
        // runs out here, the rise itself waits for the next call.
        m_fRegenerationDelay -= Tolva_Timers::GetGameTime();
        m_fHealthLastSeen = fHealth;
        return;
    }
    // A health on a boundary rises to the next one.
    float const fRegenerated = std::min(fStep * (std::floor(fHealth / fStep) + 1.0f), GetMaxHealth());
    // With a step of 25 and a maximum of 100, health 40 gives floor(1.6) + 1 = 2 steps, so 50;
    // health 50 gives 75, and 90 gives 100. The outer max keeps a health already above the maximum
    // from being lowered by the cap.
    SetHealth(std::max(fHealth, fRegenerated));
    m_bRegenerating = false;
    m_fHealthLastSeen = GetHealth();
}

// Spends m_uPendingHealthRestores one at a time, kfRestoreInterval apart. Each adds a whole step
// instead of rising to a boundary: with a step of 25, health 40 becomes 65 here but 50 in
// RegenerateHealth.
void ZT_ServerEntity_Actor::RestoreHealth()
{
    float const fStep = GetHealthStep();
    if (!IsPlayer() || GetHealth() <= 0.0f || m_uPendingHealthRestores == 0 || !(fStep > 0.0f))
        return;
    m_fRestoreIntervalLeft -= Tolva_Timers::GetGameTime();
    if (m_fRestoreIntervalLeft > 0.0f)
        return;
    SetHealth(std::min(GetHealth() + fStep, GetMaxHealth()));
    --m_uPendingHealthRestores;
    // Zero after the last restore lets a new batch start on its first call; otherwise the next one
    // waits a full interval.
    m_fRestoreIntervalLeft = m_uPendingHealthRestores ? kfRestoreInterval : 0.0f;
    // The restored health is no damage for the regeneration to see.
    m_fHealthLastSeen = GetHealth();
}

void ZT_ServerEntity_Actor::OnPlayerIncapacitated()
{
    using namespace ZT_ServerEntity_Actor_Health_Local;
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    // The health is set above zero, so tests for health at or below zero do not take the
    // incapacitated player for dead.
    SetHealth(pxBlueprint ? pxBlueprint->GetParameterAsFloat(kuParamIncapacitatedHealth, kfDefaultIncapacitatedHealth)
                          : kfDefaultIncapacitatedHealth);
    m_fInvulnerabilityTime = pxBlueprint ? pxBlueprint->GetParameterAsFloat(kuParamIncapacitatedInvulnerability, kfDefaultIncapacitatedInvulnerability)
                                         : kfDefaultIncapacitatedInvulnerability;
    // The actor sends the message to itself; HandleConversion then gives control back, or marks
    // the return as pending while there is no client actor.
    if (m_uFlags & kuFlagPlayerUnderAI)
        SendToEntity(kusMsgConvertAIToPlayer, GetGuid(), false);
}

void ZT_ServerEntity_Actor::UpdateResuscitation()
{
    if (!IsPlayer() || (ZT_Settings::s_bIsSinglePlayer && !ZT_Settings::IsCoop()))
        return;
    // A reviver GUID is what marks a revival in progress; clearing it at the end stops the revival
    // from completing again on the next call.
    if (m_uReviverGuid == kuNoGuid)
        return;
    if (m_fReviveTimeLeft > 0.0f)
        m_fReviveTimeLeft -= Tolva_Timers::GetGameTime();
    // (A NaN time left never completes: compared false both ways.)
    if (!(m_fReviveTimeLeft <= 0.0f))
        return;
    if (Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgResuscitated, 4, GetClassID(), nullptr))
    {
        // A message that came without a data block cannot be filled or sent, so it is destroyed
        // here. The revival goes ahead either way.
        if (pxMessage->pData)
        {
            std::memcpy(pxMessage->pData, &m_uReviverGuid, 4);
            pxMessage->uEntityGuid = GetGuid();
            pxMessage->bGuaranteed = true;
            Send(pxMessage, m_uReviverGuid);
        }
        else
            Tolva_Network::DestroyMessage(pxMessage);
    }
    // The remainder by 101 gives 0 to 100 inclusive: a generator value of 407 is halved to 203,
    // which leaves 1.
    m_iReviveVariation = static_cast<int>((Tolva_Random::s_xSharedGenerator.Step() >> 1) % 101u);
    // RevivePlayer reads m_uReviverGuid for the clients' message and the statistics, so the GUID
    // may be cleared only afterwards.
    RevivePlayer(true);
    m_uReviverGuid = kuNoGuid;
}

void ZT_ServerEntity_Actor::RevivePlayer(bool bByOtherPlayer)
{
    using namespace ZT_ServerEntity_Actor_Health_Local;
    float fFraction = 1.0f;
    if (bByOtherPlayer)
    {
        // The current difficulty's hash picks the revive blueprint. Without one the fraction stays
        // at 1, full health, as it does for a revival not made by another player.
        unsigned int const uSettings = ZT_Settings::s_xGame.GetDifficulty().GetDifficultyHashID();
        if (Tolva_Blueprint const* const pxRevive = Tolva_Blueprint_System::GetBlueprintByHashID(kuReviveBlueprintType, uSettings))
            fFraction = static_cast<float>(pxRevive->GetParameterAsInt(kuParamRevivePercentage, kiDefaultRevivePercentage)) / 100.0f;
    }
    // Rounded down to a whole number: 50 percent of a maximum of 75 is 37.5 and becomes 37.
    SetHealth(std::floor(fFraction * GetMaxHealth()));
    // The new health may be below the last one seen; without this RegenerateHealth would take the
    // difference for damage.
    m_fHealthLastSeen = GetHealth();
    m_bAIIncapacitated = false;
    SetStance(ZT_ACTORSTANCE_CROUCHING, false, true);
    m_fLastReviveTime = Tolva_Timers::GetServerAbsoluteTime();
    if (IsPlayer())
    {
        unsigned int const uReviver = m_uReviverGuid;
        SendWordsToClients(kusMsgRevived, &uReviver, 1);
        m_fInvulnerabilityTime = m_afReviveTuning[0];
        RestoreFromIncapacitatedCollisionGroup();
        if (bByOtherPlayer)
            if (ZT_ServerEntity_Actor const* const pxReviver = FindActor(m_uReviverGuid))
                ZT_StatTracker::RecordPlayerResuscitation(pxReviver->GetPlayerInfoGuid());
    }
    else
        ReturnWeaponToIdle();
    m_bWeaponsDropped = false;
}

void ZT_ServerEntity_Actor::DefuseComplete()
{
    if (IsPlayer() && ZT_Settings::s_bIsSinglePlayer && !ZT_Settings::IsCoop())
        return;
    SendWordsToClients(kusMsgDefuseComplete, nullptr, 0);
    if (IsAIActor())
        ReturnWeaponToIdle();
}

void ZT_ServerEntity_Actor::CleanupAllDeadAIBodies()
{
    // The destroyed test keeps bodies already marked from being announced to the clients a second
    // time.
    GetList().ForEach([](ZT_ServerEntity_Actor* pxActor) {
        if (!pxActor->IsPlayer() && pxActor->GetHealth() <= 0.0f && !pxActor->IsDestroyed())
            pxActor->SetThisAndClientsAsDestroyed();
    });
}

void ZT_ServerEntity_Actor::MarkAllActorsForRespawn()
{
    // While the whole entity population is being torn down the actors are left unmarked.
    if (Tolva_Entity_System::IsCurrentlyDestroyingAllEntities())
        return;
    GetList().ForEach([](ZT_ServerEntity_Actor* pxActor) {
        if (pxActor->IsPlayer() && pxActor->GetHealth() > 0.0f && !pxActor->IsDestroyed())
            pxActor->m_uFlags2 |= kuFlag2NoFlagDrop;
    });
}

bool ZT_ServerEntity_Actor::IsControlledByAnyPlayer() const
{
    ZT_ServerEntity_PlayerInfo const* const pxInfo = ZT_ServerEntity_PlayerInfo::s_xList.FindEntity(m_uPlayerInfoGuid, true);
    // Finding the info is not enough: it must also name this actor as its puppet, since
    // m_uPlayerInfoGuid alone does not show that the player still controls it.
    return pxInfo && pxInfo->GetPuppetGuid() == GetGuid();
}

void ZT_ServerEntity_Actor::OnOutOfWorld()
{
    if (GetHealth() <= 0.0f)
        return;
    ZT_EntityDamage_RequestVictim xRequest;
    xRequest.m_uSourceGuid = kuNoGuid;
    xRequest.m_uVictimGuid = GetGuid();
    // Uses the ordinary damage path with the maximum health as the amount and no source, instead
    // of setting the health directly.
    xRequest.m_fDamage = GetMaxHealth();
    TakeDamageExtended(xRequest, false, false);
}

void ZT_ServerEntity_Actor::SendOnDeathMessages()
{
    // A pending non-lethal melee hit returns without setting m_bDeathMessagesSent, so a later call
    // can still send the messages; once sent, they are not sent again.
    if (m_bDeathMessagesSent || m_bPendingNonLethalMeleeHit)
        return;
    ZT_ServerEntity_PhysicalObject::SendOnDeathMessages();
    m_bDeathMessagesSent = true;
}

void ZT_ServerEntity_Actor::MakeDead()
{
    using namespace ZT_ServerEntity_Actor_Health_Local;
    ZT_ServerActor_DeathNeighbours& rxDeath = ZT_ServerActor_DeathNeighbours::Get();
    // The seat word packs the vehicle type in bits 0 to 5 and the passenger index in bits 6 to 11.
    // A value of 2 is type 2, passenger 0, the driver; 130 is type 2, passenger 2.
    unsigned int const uVehicleType = m_usVehicleSeat & 63u;
    unsigned int const uPassenger = (m_usVehicleSeat >> 6) & 63u;
    if (m_uVehicleGuid != kuNoGuid && IsInVehicleSeat() && uPassenger == 0 && uVehicleType != kuVehicleTypeWithoutDriver)
        rxDeath.OnDriverDeath(*this, m_uVehicleGuid);
    if (m_uSquadGuid != kuNoGuid)
        rxDeath.OnSquadMemberDeath(m_uSquadGuid, GetGuid());
    if (IsAIActor())
    {
        unsigned int uTower = kuNoGuid;
        if (rxDeath.FindRelayTower(GetPosition(), uTower))
            SendToEntity(kusMsgDeathInRelayTower, uTower, false);
        rxDeath.ResetCoverPeek(*this);
    }
    // RestoreHealth only pauses at zero health, so restores left over would carry on after a
    // revival.
    m_uPendingHealthRestores = 0;
    m_fRestoreIntervalLeft = 0.0f;
    if (IsPlayer() && m_bRegisteredAsAITarget && (!ZT_Settings::s_bIsSinglePlayer || ZT_Settings::IsCoop()))
    {
        Kovo_Project_System::UnregisterTarget(GetGuid());
        m_bRegisteredAsAITarget = false;
    }
    // The resting pose is filled in first because the waypoint weights below are placed with it.
    GetBestRagdolledPosAndOri(m_xRestingPosition, m_xRestingOrientation);
    SetStillSettling(true);
    ZT_ServerEntity_PhysicalObject::MakeDead();
    if (!IsPlayer() && !(m_uFlags & kuFlagExternalControl))
    {
        ZT_ServerActor_FrameNeighbours& rxFrame = ZT_ServerActor_FrameNeighbours::Get();
        // m_bWaypointWeightsModified records that this body has been weighed in, so a repeated
        // call does not do it twice.
        if (rxFrame.IsNavigationRunning() && !m_bWaypointWeightsModified)
        {
            rxFrame.SetBodyWaypointWeights(m_xRestingPosition, m_xRestingOrientation, true);
            m_bWaypointWeightsModified = true;
        }
        if (IsOnLadder())
            m_iObstacleTraversalState = 0;
    }
    m_iMovementSpeed = ZT_MOVEMENTSPEED_IDLE;
    if (m_pxRelocationBonusHandler)
        m_pxRelocationBonusHandler->OnDeath();
    if (IsAIActor() && !rxDeath.IsInCommandPostVolume(GetPosition()))
    {
        m_uLockSpaceLock = ZT_Actor_Neighbours::Get().RegisterLockSpaceLock(*this, GetPosition(), kuNoGuid, kiLockSpaceKindBody);
        m_bBodyLockRefresh = true;
    }
}

// Without bRespectAirlocks the nearest waypoint is returned untested, possibly null. With it the
// waypoint must be free; failing that, the first free direct neighbour in link order is taken,
// which need not be the closest one. The search goes one link deep and returns null when nothing
// is free.
Tolva_AI_NavVertex const* ZT_ServerEntity_Actor::GetNearestSpawnLocation(bool bRespectAirlocks) const
{
    ZT_ServerActor_DeathNeighbours& rxNeighbours = ZT_ServerActor_DeathNeighbours::Get();
    Tolva_Vector_3 xPoint = GetPosition();
    // Moves only the local copy of the position, and before the search, so that the nearest
    // waypoint is found from outside the airlock.
    if (bRespectAirlocks)
        rxNeighbours.PushOutOfAirlocks(xPoint);
    Tolva_Navigation::TestParams const xParams;
    Tolva_AI_NavVertex const* const pxNearest = Tolva_AI_Navigation_System::GetNearestWaypoint(xPoint, xParams);
    if (!bRespectAirlocks || !pxNearest || rxNeighbours.IsSpawnPlaceFree(*this, *pxNearest))
        return pxNearest;
    for (unsigned int u = 0; u < pxNearest->m_ucNumConnections; ++u)
    {
        if (pxNearest->m_pxConnections[u].m_usFlags & Tolva_Navigation::kusLinkBlocked)
            continue;
        Tolva_AI_NavVertex const* const pxLinked = pxNearest->GetLinkedWaypoint(u);
        if (pxLinked && rxNeighbours.IsSpawnPlaceFree(*this, *pxLinked))
            return pxLinked;
    }
    return nullptr;
}

void ZT_Actor_Neighbours::RunPlayerIncapacitatedReaction(ZT_ServerEntity_Actor& rxActor) { rxActor.OnPlayerIncapacitated(); }

void ZT_Actor_Neighbours::TriggerAIReaction(ZT_ServerEntity_Actor& rxActor, unsigned int uReactionHash)
{
    // Actors without a project brain ignore the reaction, so callers need not check for one.
    if (Kovo_Project_Brain* const pxBrain = rxActor.GetProjectBrain())
        pxBrain->TriggerReaction(uReactionHash);
}
