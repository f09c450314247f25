// Kill and destruction records: the level's enemy counts (and the actions
// fired when the last enemy falls), the survival scoreboard bytes of
// players, and the client's container and weak-point statistics.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Identifiers.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ScoreNode.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_State.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ActionTrigger.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

namespace ZT_StatTracker_KillRecords_Local
{
namespace
{
// Keeps the level's two enemy counts in the shared state and fires an action when one runs out,
// edits single bytes of a player's scoreboard block, and turns destroyed containers and weak
// points into statistic events. EvaluateNumberOfEnemies sets both counts from a full scan, and the
// Reduce and Increase methods then move them one at a time. Scoreboard changes pass through
// ChangeServerData, which picks the lobby's block or the local record. Event attributes are
// gathered in a bag whose keys are updated before the event is raised.
typedef ZT_StatTracker_Neighbours N;

// Vehicle types whose driver and gunner seats count as enemy actors.
bool HasCrewSeats(unsigned char ucType)
{
    switch (ucType)
    {
    case 2: case 3: case 4: case 9: case 11: case 12:
        return true;
    default:
        return false;
    }
}

// One less; the action fires when the count was 1 or less.
void Reduce(int& riCount, unsigned int uAction)
{
    // The value before the drop decides: 2 becomes 1 in silence, 1 becomes 0 and fires. There is
    // no clamp, so a count of 0 goes to -1 and fires again.
    int const iBefore = riCount--;
    if (iBefore <= 1)
        N::Get().TriggerAction(uAction);
}

// A player's scoreboard block (the lobby's, or the local survival scores
// without a lobby) changed by fnChange and stored back.
template <class TChange>
void ChangeServerData(unsigned int uPlayerGuid, TChange&& fnChange)
{
    N& rxNeighbours = N::Get();
    if (!rxNeighbours.HasLobby())
    {
        // The local record is edited in place, so there is nothing to store back, and uPlayerGuid
        // plays no part on this path.
        if (unsigned char* const pucLocal = rxNeighbours.GetLocalSurvivalScores())
            fnChange(pucLocal);
        return;
    }
    // With a lobby fnChange works on a copy, and the change takes effect only through the store
    // that follows. For a player the lobby does not know, fnChange is not called at all.
    unsigned char aucData[N::kuServerDataBytes];
    if (!rxNeighbours.GetLobbyServerData(uPlayerGuid, aucData))
        return;
    fnChange(aucData);
    rxNeighbours.SetLobbyServerData(uPlayerGuid, aucData);
}

// These are byte offsets into the raw server data block, so they must follow the layout of
// ZT_Lobby_Server_Data whenever its fields move.
constexpr unsigned int kuIncapacitations = 326;
constexpr unsigned int kuResuscitations = 327;
// A byte of bits: an incapacitation sets the lowest two (3), damage taken sets the third (4). They
// are or-ed in, so repeated calls change nothing more.
constexpr unsigned int kuSurvivalFlags = 328;

// Raises event 111 once per kill past the count with the two surplus
// statistics held, so only the first kills of a falling container count
// towards them.
void RaiseSurplusContainerKills(unsigned int uSurplus, Shared_StatTracker_EventAttributeData const& xBag)
{
    // The earlier lock states are remembered so that a statistic that was already locked on entry
    // is still locked on return.
    bool const bHeadLocked = Shared_StatTracker::GetStatisticLocked(uZT_ENVIRONMENT_ON_HEAD_KILL);
    bool const bChandelierLocked = Shared_StatTracker::GetStatisticLocked(uZT_CHANDELIER_DROP_KILL);
    Shared_StatTracker::SetStatisticLocked(true, uZT_ENVIRONMENT_ON_HEAD_KILL);
    Shared_StatTracker::SetStatisticLocked(true, uZT_CHANDELIER_DROP_KILL);
    Tolva_Value xOne;
    xOne.SetValue(1);
    // The events must be handled while the locks are held, hence the immediate call; the locks
    // taken here are lifted right after the loop.
    for (unsigned int i = 0; i < uSurplus; ++i)
        Shared_StatTracker::HandleEventImmediate(111u, xOne, xBag);
    if (!bHeadLocked)
        Shared_StatTracker::SetStatisticLocked(false, uZT_ENVIRONMENT_ON_HEAD_KILL);
    if (!bChandelierLocked)
        Shared_StatTracker::SetStatisticLocked(false, uZT_CHANDELIER_DROP_KILL);
}

void AddBool(Shared_StatTracker_EventAttributeData& rxBag, unsigned int uID, bool bValue)
{
    Tolva_Value xValue;
    xValue.SetValue(bValue);
    rxBag.AddAttribute(uID, xValue, false);
}

void AddInt(Shared_StatTracker_EventAttributeData& rxBag, unsigned int uID, int iValue)
{
    Tolva_Value xValue;
    xValue.SetValue(iValue);
    rxBag.AddAttribute(uID, xValue, false);
}
} // namespace
} // namespace ZT_StatTracker_KillRecords_Local

void ZT_StatTracker_Neighbours::TriggerAction(unsigned int uKey)
{
    Tolva_ServerEntity_ActionTrigger::TriggerAction(uKey);
}

// uDestination is who receives the message, while uPlayerGuid travels along as the entity it
// concerns. If no message can be created the send is dropped, and the caller is not told.
void ZT_StatTracker_Neighbours::SendToPlayer(unsigned short usMsgID, unsigned int uDestination, unsigned int uPlayerGuid,
                                             void const* pPayload, unsigned int uSize)
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, uSize, 0, pPayload);
    if (!pxMessage)
        return;
    pxMessage->uTargetGuid = uDestination;
    pxMessage->uEntityGuid = uPlayerGuid;
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
}

bool ZT_StatTracker_IsEnemyVehicle(ZT_StatTracker_Neighbours::VehicleFacts const& rxVehicle)
{
    return rxVehicle.m_bActive && !rxVehicle.m_bFriendly && !rxVehicle.m_bDestroyed;
}

// Players are never enemies here. With bHealthTest false an actor at 0 health still passes, so a
// caller can also classify one that has just died.
bool ZT_StatTracker_IsEnemyActor(ZT_StatTracker_Neighbours::ActorFacts const& rxActor, bool bHealthTest)
{
    return rxActor.m_bActive && !rxActor.m_bPlayer && rxActor.m_bScoringTarget && rxActor.m_bHasBlueprint &&
           !rxActor.m_bNotCounted && (!bHealthTest || rxActor.m_fHealth > 0.0f);
}

void ZT_StatTracker::ApplyAssistScore(AssistMessage const& rxAssist)
{
    ZT_StatTracker_State& rxState = ZT_StatTracker_GetState();
    // The state's XP sum serves as the return channel of the events below: it is cleared first so
    // that XP left from earlier work is not paid out here.
    rxState.m_iXPAwarded = 0;
    Tolva_Value xOne;
    xOne.SetValue(1);
    if (rxAssist.m_ucDamageAssist)
        Shared_StatTracker::HandleEventImmediate(31u, xOne, Shared_StatTracker_EventAttributeData());
    if (rxAssist.m_ucTagAssist)
        Shared_StatTracker::HandleEventImmediate(25u, xOne, Shared_StatTracker_EventAttributeData());
    // The sum is taken and cleared before the XP is added, so the same award cannot be picked up
    // twice. A sum of 0 or less awards nothing.
    int iXP = rxState.m_iXPAwarded;
    rxState.m_iXPAwarded = 0;
    if (iXP > 0)
        ModifyAndAddXP(iXP, ZT_XP_REWARD_TYPE_SCALED_SCOREBOARD, 0);
}

// Takes no actor, so the caller must know that the fallen one was part of the count; an uncounted
// one would bring the action forward.
void ZT_StatTracker::ReduceNumberOfEnemyActors()
{
    ZT_StatTracker_KillRecords_Local::Reduce(ZT_StatTracker_GetState().m_iNumOfEnemyActors, kuAllEnemyActorsDead);
}

void ZT_StatTracker::IncreaseNumberOfEnemyActors() { ++ZT_StatTracker_GetState().m_iNumOfEnemyActors; }

void ZT_StatTracker::ReduceNumberOfEnemyVehicles()
{
    ZT_StatTracker_KillRecords_Local::Reduce(ZT_StatTracker_GetState().m_iNumOfEnemyVehicle, kuAllEnemyVehiclesDestroyed);
}

void ZT_StatTracker::IncreaseNumberOfEnemyVehicles() { ++ZT_StatTracker_GetState().m_iNumOfEnemyVehicle; }

void ZT_StatTracker::EvaluateNumberOfEnemies()
{
    using namespace ZT_StatTracker_KillRecords_Local;
    ZT_StatTracker_State& rxState = ZT_StatTracker_GetState();
    N& rxNeighbours = N::Get();
    int iActors = 0;
    int iVehicles = 0;
    for (unsigned int i = 0, n = rxNeighbours.GetNumServerActors(); i < n; ++i)
        iActors += ZT_StatTracker_IsEnemyActor(rxNeighbours.GetServerActor(i), true) ? 1 : 0;
    for (unsigned int i = 0, n = rxNeighbours.GetNumServerVehicles(); i < n; ++i)
    {
        N::VehicleFacts const xVehicle = rxNeighbours.GetServerVehicle(i);
        // Skipping here also leaves out the crew of friendly, inactive and destroyed vehicles.
        if (!ZT_StatTracker_IsEnemyVehicle(xVehicle))
            continue;
        ++iVehicles;
        if (!HasCrewSeats(xVehicle.m_ucType))
            continue;
        // Each living crew member in a weak-spot seat adds an actor on top of the vehicle. A type
        // 2 vehicle with both seats so filled gives one vehicle and two actors.
        iActors += xVehicle.m_bDriverAlive && xVehicle.m_bDriverWeakSpot ? 1 : 0;
        iActors += xVehicle.m_bGunnerAlive && xVehicle.m_bGunnerWeakSpot ? 1 : 0;
    }
    // Both counts are stored before either action fires, so whatever an action sets off reads the
    // new numbers.
    rxState.m_iNumOfEnemyActors = iActors;
    rxState.m_iNumOfEnemyVehicle = iVehicles;
    // This tests the total rather than a change, so a level without enemies fires at once, and so
    // does each repeated evaluation while the count is 0.
    if (iActors < 1)
        rxNeighbours.TriggerAction(kuAllEnemyActorsDead);
    if (iVehicles < 1)
        rxNeighbours.TriggerAction(kuAllEnemyVehiclesDestroyed);
}

int ZT_StatTracker::GetNumOfEnemyActors() { return ZT_StatTracker_GetState().m_iNumOfEnemyActors; }
int ZT_StatTracker::GetNumOfEnemyVehicle() { return ZT_StatTracker_GetState().m_iNumOfEnemyVehicle; }

void ZT_StatTracker::RecordEntityTakeDamageForAccuracy(ZT_EntityDamage_RequestVictim const& rxRequest, bool bForce)
{
    // Damage to oneself is not a hit. This test comes before bForce, which lifts only the
    // live-target test.
    if (rxRequest.m_uInstigatorGuid == rxRequest.m_uVictimGuid)
        return;
    if (!bForce && !ZT_StatTracker_Neighbours::Get().IsLiveDamageTarget(rxRequest.m_uVictimGuid))
        return;
    // The flag belongs to the attack, not the victim: one attack that damages three victims sets
    // the same bit three times and still counts as one damaging attack.
    if (ScoreNode* const pxNode = FindScoreNode(rxRequest.m_uAttackID))
        pxNode->m_usFlags |= ZT_AttackFlags::kuDamaged;
}

void ZT_StatTracker::RecordPlayerIncapacitation(unsigned int uPlayerGuid)
{
    using namespace ZT_StatTracker_KillRecords_Local;
    // Only this one of the three player records depends on the mode; resuscitations and damage
    // taken are written in any mode.
    if (!ZT_GameMode::IsSurvival(ZT_Settings::GetGameMode()))
        return;
    ChangeServerData(uPlayerGuid, [](unsigned char* pucData) {
        pucData[kuSurvivalFlags] |= 3u;
        ++pucData[kuIncapacitations];
    });
}

void ZT_StatTracker::RecordPlayerResuscitation(unsigned int uPlayerGuid)
{
    using namespace ZT_StatTracker_KillRecords_Local;
    ChangeServerData(uPlayerGuid, [](unsigned char* pucData) { ++pucData[kuResuscitations]; });
}

void ZT_StatTracker::RecordPlayerTakeDamage(unsigned int uPlayerGuid)
{
    using namespace ZT_StatTracker_KillRecords_Local;
    ChangeServerData(uPlayerGuid, [](unsigned char* pucData) { pucData[kuSurvivalFlags] |= 4u; });
}

void ZT_StatTracker::HandleContainerDestruction(unsigned int uType, unsigned int uCount, unsigned int uKills,
                                                bool bVehicleLikeKill, bool bMultiplierBit7)
{
    using namespace ZT_StatTracker_KillRecords_Local;
    // Without a destroyed container nothing is raised, even if uKills is above 0.
    if (uCount == 0)
        return;
    // Types 4 and 8 are the falling ones, and only they can raise surplus kills. Type 4 also sets
    // attribute 133 below, type 8 does not.
    bool const bFalling = uType == 4u || uType == 8u;
    Shared_StatTracker_EventAttributeData xBag;
    AddBool(xBag, 114u, uKills > 0);
    AddInt(xBag, 108u, static_cast<int>(uType));
    AddBool(xBag, 119u, bVehicleLikeKill);
    AddBool(xBag, 140u, bMultiplierBit7);
    AddBool(xBag, 134u, bFalling);
    AddBool(xBag, 133u, uType == 0u || uType == 3u || uType == 4u || uType == 6u);
    xBag.UpdateKeys();
    // One event carries the whole count as its value. For type 4 with one container and three
    // kills, this raises 111 with value 1, then two surplus events follow with the statistics
    // held. The test uKills > uCount also keeps the unsigned subtraction from wrapping.
    Shared_StatTracker::HandleEvent(111u, static_cast<int>(uCount), xBag);
    if (bFalling && uKills > uCount)
        RaiseSurplusContainerKills(uKills - uCount, xBag);
}

// Several weak points of one type share a single event whose value is uCount, so all of them must
// have been destroyed in the same way.
void ZT_StatTracker::HandleWeakPointDestroyed(unsigned int uType, unsigned int uCount, bool bBoltAction,
                                              bool bVehicleLikeKill)
{
    using namespace ZT_StatTracker_KillRecords_Local;
    if (uCount == 0)
        return;
    Shared_StatTracker_EventAttributeData xBag;
    AddInt(xBag, 122u, static_cast<int>(uType));
    AddBool(xBag, 119u, bVehicleLikeKill);
    AddBool(xBag, 36u, bBoltAction);
    xBag.UpdateKeys();
    Shared_StatTracker::HandleEvent(128u, static_cast<int>(uCount), xBag);
}
