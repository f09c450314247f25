// The statistics' default answers that reach the actors and their player
// infos: the level's server actors for the enemy counts, an attacker's
// actor and player info for a score node (and whether his client half is
// in foliage and any observer sees him), the server actor's
// weapon-fired and artillery-fired notices, the healing-item-used flag of
// its server player info, and that flag as the local player's client player
// info last received it; the local player's actor for the per-frame
// amounts and the attack's heart rate; a kill's facts of its victim,
// killer, attacker and his teammates.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_KillFacts.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_RewardNeighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ScoreNode.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Investigation_Manager.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_HeartRateHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Tagging_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/CommandPost/ZT_ServerEntity_CommandPostVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ServerEntity_Pickup.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ServerEntity_SnuffBox.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ServerEntity_ControlledZone.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_FocusInfoHandler.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_ScoreBoard.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Data.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include <algorithm>

namespace ZT_StatTracker_ActorAnswers_Local
{
namespace
{
// An actor blueprint's bool that keeps the actor out of the enemy counts.
constexpr unsigned int kuNotCountedParameter = 0xBBA77B3Cu;
constexpr unsigned int kuBinocularsCategory = 1;
constexpr int kiAimingThroughOptics = 3;
} // namespace
} // namespace ZT_StatTracker_ActorAnswers_Local

namespace ZT_StatTracker_ActorAnswers_Local
{
namespace
{
// Shared by GetServerActor and ReadVictim, so a change to how a fact is read here alters both the
// enemy counts and the kill facts.
ZT_StatTracker_Neighbours::ActorFacts ReadActorFacts(ZT_ServerEntity_Actor const& rxActor)
{
    ZT_StatTracker_Neighbours::ActorFacts xFacts;
    Tolva_Blueprint const* const pxBlueprint = rxActor.GetBlueprint();
    xFacts.m_bActive = rxActor.IsEntityActive();
    xFacts.m_bPlayer = rxActor.IsPlayer();
    xFacts.m_bScoringTarget = (rxActor.GetFlags() & ZT_ServerEntity_Actor::kuFlagCountsAsEnemy) != 0;
    xFacts.m_bHasBlueprint = pxBlueprint != nullptr;
    // The parameter is read only when there is a blueprint. An actor without one gets false here,
    // the same as one whose blueprint leaves the parameter unset, and m_bHasBlueprint tells the
    // two apart.
    xFacts.m_bNotCounted = pxBlueprint && pxBlueprint->GetParameterAsBool(kuNotCountedParameter, false);
    xFacts.m_fHealth = rxActor.GetHealth();
    return xFacts;
}
} // namespace
} // namespace ZT_StatTracker_ActorAnswers_Local

// This is the exclusive upper bound for GetServerActor's index: with 5 actors in the list, 0 to 4
// are valid. The bound holds only as long as the list does not change between the two calls.
unsigned int ZT_StatTracker_Neighbours::GetNumServerActors() const { return ZT_ServerEntity_Actor::GetList().GetCount(); }

// In the table's order, as GetNumServerActors counts them.
ZT_StatTracker_Neighbours::ActorFacts ZT_StatTracker_Neighbours::GetServerActor(unsigned int uIndex) const
{
    // These facts stay at their defaults when uIndex is at or past the end of the list, so a bad
    // index gives an empty answer rather than a failure.
    ActorFacts xFacts;
    unsigned int uAt = 0;
    ZT_ServerEntity_Actor::GetList().ForEach([&](ZT_ServerEntity_Actor const* pxActor) {
        // The counter is compared before it is raised, so uIndex 2 matches on the third actor (0,
        // 1, 2) and on no later one. The lambda cannot stop the walk, so reading all actors by
        // index costs the square of their number: 30 actors take 900 visits.
        if (uAt++ == uIndex)
            xFacts = ZT_StatTracker_ActorAnswers_Local::ReadActorFacts(*pxActor);
    });
    return xFacts;
}

namespace ZT_StatTracker_ActorAnswers_Local
{
namespace
{
// The player info's facts an attack reads, now.
void ReadPlayerInfo(ZT_ServerEntity_PlayerInfo const& rxInfo, ZT_StatTracker_AttackerFacts& rxOut)
{
    // Fills the part of the facts that needs no actor. GetAttacker adds the rest from the actor,
    // while GetPlayerInfo stops here.
    rxOut.m_uPlayerInfo = rxInfo.GetGuid();
    rxOut.m_fAimingTime = rxInfo.GetTimeAimingInState2();
    rxOut.m_fSecondAimingTimer = rxInfo.GetTimeAimingInState3();
    // Clamped before the cast because the target is one byte: a level of 300 is stored as 100,
    // where the bare cast would wrap it to 44, and a negative level becomes 0.
    rxOut.m_ucDetectionLevel = static_cast<unsigned char>(std::clamp(rxInfo.GetDetectionLevel(), 0, 100));
}
} // namespace
} // namespace ZT_StatTracker_ActorAnswers_Local

// Both the server actor and the player info he points at must be found. If either is missing the
// result is the default facts, with nothing half filled.
ZT_StatTracker_Neighbours::AttackerFacts ZT_StatTracker_Neighbours::GetAttacker(unsigned int uActorGuid) const
{
    AttackerFacts xFacts;
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uActorGuid);
    // A found info implies a found actor, which is why the lines after the early return use
    // pxActor without testing it again.
    ZT_ServerEntity_PlayerInfo const* const pxInfo = pxActor ? ZT_ServerEntity_PlayerInfo::Find(pxActor->GetPlayerInfoGuid()) : nullptr;
    if (!pxInfo)
        return xFacts;
    ZT_StatTracker_ActorAnswers_Local::ReadPlayerInfo(*pxInfo, xFacts);
    Tolva_Vector_3 const xPosition = pxActor->GetPosition();
    xFacts.m_afPosition[0] = xPosition.x;
    xFacts.m_afPosition[1] = xPosition.y;
    xFacts.m_afPosition[2] = xPosition.z;
    // Uses the player info guid that ReadPlayerInfo has just stored, so this line must stay after
    // that call.
    xFacts.m_bInActiveKillZone = IsInActiveKillZone(xFacts.m_uPlayerInfo);
    // A stance outside the range from crouching to incapacitated is reported as standing, so the
    // byte holds one of the known stances. ReadVictim folds the victim's stance the same way, and
    // the two should stay in step.
    int const iStance = pxActor->GetCurrentStance();
    xFacts.m_ucStance = iStance >= ZT_ACTORSTANCE_CROUCHING && iStance <= ZT_ACTORSTANCE_INCAPACITATED ? static_cast<unsigned char>(iStance)
                                                                                                      : static_cast<unsigned char>(ZT_ACTORSTANCE_STANDING);
    xFacts.m_fHealth = pxActor->GetHealth();
    xFacts.m_fMaxHealth = pxActor->GetMaxHealth();
    // In foliage: his client half stands in a low-visibility volume.
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uActorGuid);
    // Without a client half for this guid the answer is false, which therefore also covers "not
    // known".
    xFacts.m_bInFoliage = pxClient && (pxClient->GetStateFlags() & ZT_ClientEntity_Actor::kuStateInLowVisibilityVolume) != 0;
    xFacts.m_bSeen = ZT_Knowledge_Vision::IsTargetSeenByAnyObserver(uActorGuid);
    return xFacts;
}

// Takes a player info guid, not an actor guid as GetAttacker does. Position, stance, health,
// foliage and seen keep their defaults, so callers must not read those from this answer.
ZT_StatTracker_Neighbours::AttackerFacts ZT_StatTracker_Neighbours::GetPlayerInfo(unsigned int uPlayerInfo) const
{
    AttackerFacts xFacts;
    if (ZT_ServerEntity_PlayerInfo const* const pxInfo = ZT_ServerEntity_PlayerInfo::Find(uPlayerInfo))
        ZT_StatTracker_ActorAnswers_Local::ReadPlayerInfo(*pxInfo, xFacts);
    return xFacts;
}

unsigned int ZT_StatTracker_Neighbours::TellRelocationKill(unsigned int uAttackerGuid, bool bScoped)
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uAttackerGuid);
    // The handler is reached through a const actor but is itself changed below. No actor or no
    // handler gives a multiplier of 1, which leaves a multiplied score as it was.
    ZT_Actor_RelocationBonusHandler* const pxBonus = pxActor ? pxActor->GetRelocationBonusHandler() : nullptr;
    if (!pxBonus)
        return 1;
    // The kill is reported before the multiplier is read, so the returned value already includes
    // whatever this kill did to it. Swapping the two would return the value from before the kill.
    pxBonus->OnKill(bScoped);
    return pxBonus->m_ucMultiplier;
}

void ZT_StatTracker_Neighbours::NotifyWeaponFired(unsigned int uActorGuid)
{
    // A guid that finds no server actor is ignored without any sign to the caller, and the same
    // goes for NotifyArtilleryFired.
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uActorGuid))
        pxActor->OnWeaponFired();
}

void ZT_StatTracker_Neighbours::NotifyArtilleryFired(unsigned int uActorGuid)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uActorGuid))
        pxActor->OnArtilleryFired();
}

void ZT_StatTracker_Neighbours::SetHealingItemUsed(unsigned int uActorGuid)
{
    // The flag lives on the player info, so the actor serves only as the way to its guid. An actor
    // without a live player info is passed over.
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uActorGuid);
    if (ZT_ServerEntity_PlayerInfo* const pxInfo = pxActor ? ZT_ServerEntity_PlayerInfo::Find(pxActor->GetPlayerInfoGuid()) : nullptr)
        pxInfo->SetHealingItemUsed();
}

bool ZT_StatTracker_RewardNeighbours::HasUsedMedicalItem() const
{
    // Looked up by the local player's guid directly, with no actor in between, so the answer does
    // not depend on his having an actor. Without a client player info it is false.
    ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(ZT_Game_Core::GetPlayerGuid(), true);
    return pxInfo && pxInfo->HasUsedHealingItem();
}

// False means that the local player, his actor or the heart rate handler is missing. rxOut is then
// left untouched, so callers must check the result before reading it.
bool ZT_StatTracker_Neighbours::GetLocalActorFacts(LocalActorFacts& rxOut) const
{
    using namespace ZT_StatTracker_ActorAnswers_Local;
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    // The actor is asked for only when there is a local player, so a found heart rate handler
    // proves all three pointers and pxPlayer can be used at the end without a test.
    ZT_ClientEntity_Actor const* const pxActor = pxPlayer ? ZT_Game_Core::GetPlayerActor() : nullptr;
    ZT_Actor_HeartRateHandler const* const pxHeart = pxActor ? pxActor->GetHeartRateHandler() : nullptr;
    if (!pxHeart)
        return false;
    ZT_ClientActor_FrameNeighbours::ItemCameraFacts xItem;
    // The return value must be kept, since it says whether xItem was filled. The binoculars test
    // below checks it before looking at the fields.
    bool const bItem = ZT_ClientActor_FrameNeighbours::Get().GetItemCameraFacts(*pxActor, xItem);
    rxOut.m_bEmptyLung = pxHeart->IsEmptyLung();
    rxOut.m_bCrouched = pxActor->GetStance() == ZT_ACTORSTANCE_CROUCHING;
    rxOut.m_bADS = pxActor->IsAimingDownSights(false);
    rxOut.m_bTraversal = pxActor->IsInTraversal();
    // Aiming state and item category must both match: category 1 with aiming state 2 gives false,
    // and so does aiming state 3 with another category.
    rxOut.m_bBinoculars = bItem && xItem.iAimingState == kiAimingThroughOptics && xItem.uItemCategory == kuBinocularsCategory;
    rxOut.m_bTopState = (pxActor->GetStateFlags() & ZT_ClientEntity_Actor::kuStateBit31) != 0;
    rxOut.m_fHeartRate = pxHeart->GetHeartRate();
    rxOut.m_uThreatState = static_cast<unsigned int>(pxPlayer->GetAIThreat().iGeneralState);
    return true;
}

// Returns 0 when there is no actor or handler, so callers cannot tell a missing heart rate from
// one that is really 0. GetLocalActorFacts reports that difference.
float ZT_StatTracker_Neighbours::GetLocalHeartRate() const
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_Game_Core::GetPlayerActor();
    ZT_Actor_HeartRateHandler const* const pxHeart = pxActor ? pxActor->GetHeartRateHandler() : nullptr;
    return pxHeart ? pxHeart->GetHeartRate() : 0.0f;
}

// -- A kill's facts -------------------------------------------------------------

namespace ZT_StatTracker_ActorAnswers_Local
{
namespace
{
typedef ZT_StatTracker_KillFacts KillFacts;
// Means "no guid" for players, flag holders and squads. It has two more uses below:
// IsTaggedNotByShot takes it as "any player", and ReadObjectives receives it as a team that is not
// known.
constexpr unsigned int kuNoGuid = 999;
// An actor blueprint's enemy-type name (ZT_ServerEntity_Actor::FindEnemyType).
constexpr unsigned int kuEnemyTypeNameParameter = 0xC1281540u;
// The animation sequence of a victim thrown through the air.
constexpr unsigned int kuMidAirSequence = 0x3FABD716u;

// A player of an actor: his live server player info's guid (the player's
// guid), else 999.
unsigned int PlayerInfoOf(ZT_ServerEntity_Actor const* pxActor)
{
    if (!pxActor || !pxActor->IsPlayer())
        return kuNoGuid;
    // The actor's stored guid is not enough by itself: it must still find a live player info.
    // Later steps can then test for 999 alone instead of repeating the lookup.
    unsigned int const uInfo = pxActor->GetPlayerInfoGuid();
    return ZT_ServerEntity_PlayerInfo::Find(uInfo) ? uInfo : kuNoGuid;
}

// The player's lobby record and its team; false without a lobby or record.
bool FindLobbyTeam(unsigned int uPlayerGuid, unsigned int& ruTeam)
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    Tolva_Lobby_Player const* const pxPlayer =
        pxLobby && uPlayerGuid != kuNoGuid ? pxLobby->FindPlayerByGuid(uPlayerGuid) : nullptr;
    // ruTeam is not written on failure, so the caller's starting value stays. A starting value of
    // 0 looks like a real team, so the result has to be checked before the team is used.
    if (!pxPlayer)
        return false;
    ruTeam = pxPlayer->GetData().ucTeam;
    return true;
}

// Tagged by the player (or by anyone for 999) with a tag other than a shot tag.
bool IsTaggedNotByShot(ZT_ServerEntity_PhysicalObject const& rxVictim, unsigned int uPlayerGuid)
{
    ZT_ServerEntity_PhysicalObject::TagEntry const* const pxTags = rxVictim.GetTags();
    // With tags by player A (a shot tag) and player B (an ordinary tag), asking for A gives false,
    // while asking for B or for 999 gives true. An entry whose bTagged is off does not count,
    // whoever set it.
    for (unsigned int u = 0; u < rxVictim.GetNumTags(); ++u)
        if ((uPlayerGuid == kuNoGuid || pxTags[u].uGuid == uPlayerGuid) && pxTags[u].xStatus.bTagged &&
            !pxTags[u].xStatus.bShootTagged)
            return true;
    return false;
}

// Must run before ReadKillerAndAttacker, which reads the victim's player info, lobby flag and team
// from rxOut for its VIP and teammate steps.
void ReadVictim(ZT_ServerEntity_Actor const& rxVictim, KillFacts& rxOut)
{
    rxOut.m_xVictim = ReadActorFacts(rxVictim);
    rxOut.m_uVictimPlayerInfo = PlayerInfoOf(&rxVictim);
    rxOut.m_bVictimHasLobbyPlayer = FindLobbyTeam(rxOut.m_uVictimPlayerInfo, rxOut.m_uVictimTeam);
    // Narrower than m_uVictimPlayerInfo: a player with a live player info but no lobby record
    // keeps his guid there and gets 999 here.
    rxOut.m_uVictimLobbyPlayer = rxOut.m_bVictimHasLobbyPlayer ? rxOut.m_uVictimPlayerInfo : kuNoGuid;
    int const iStance = rxVictim.GetCurrentStance();
    rxOut.m_ucVictimStance = static_cast<unsigned char>(iStance >= ZT_ACTORSTANCE_CROUCHING && iStance <= ZT_ACTORSTANCE_INCAPACITATED
                                                            ? iStance
                                                            : ZT_ACTORSTANCE_STANDING);
    // Tests the raw stance rather than the folded byte, though both agree for this value because
    // incapacitated lies inside the accepted range.
    rxOut.m_bVictimIncapacitated = iStance == ZT_ACTORSTANCE_INCAPACITATED;
    rxOut.m_bNonLethalMelee = rxVictim.IsNonLethalMelee();
    Tolva_Blueprint const* const pxBlueprint = rxVictim.GetBlueprint();
    // A victim without a blueprint and a blueprint without the name both pass 0 to FindEnemyType,
    // so the two cases get the same type.
    rxOut.m_ucEnemyType = static_cast<unsigned char>(
        ZT_ServerEntity_Actor::FindEnemyType(pxBlueprint ? pxBlueprint->GetParameterAsHash(kuEnemyTypeNameParameter, 0) : 0));
    // Only the vertical coordinate is kept. ReadKillerAndAttacker stores the same coordinate for
    // the attacker, so the two heights can be compared directly.
    rxOut.m_fVictimHeight = rxVictim.GetPosition().y;
    rxOut.m_bVictimTagged = IsTaggedNotByShot(rxVictim, kuNoGuid);
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(rxVictim.GetGuid());
    rxOut.m_bVictimInMidAirSequence = pxClient && pxClient->IsSequenceActive(kuMidAirSequence);
    ZT_Actor_Tagging_System const* const pxTagging = ZT_Actor_Tagging_System::GetLive();
    rxOut.m_bTargetFocusComplete = pxTagging && pxTagging->GetFocusInfoHandler().IsTargetFocusComplete(rxVictim.GetGuid());
    // The test for 999 comes first so that a victim who is no player cannot match a leader lookup
    // that also answers 999.
    rxOut.m_bVictimIsLeader =
        rxOut.m_uVictimPlayerInfo != kuNoGuid && ZT_Multiplayer_ScoreBoard::GetGameLeader() == rxOut.m_uVictimPlayerInfo;
    // The investigation he takes part in: its cause, its sound type and
    // its age on the investigations' clock.
    if (ZT_InvestigationData const* const pxInvestigation =
            Kovo_Project_System::GetInvestigationManager().FindActorInvestigatingData(rxVictim.GetGuid()))
    {
        // A cause that does not fit a byte becomes 0 instead of wrapping: 257 is stored as 0, not
        // 1. Without an investigation the three fields keep their defaults.
        unsigned int const uCause = pxInvestigation->GetCause();
        rxOut.m_ucInvestigationKind = static_cast<unsigned char>(uCause <= 0xFFu ? uCause : 0u);
        rxOut.m_uInvestigationSubState = pxInvestigation->GetSoundType();
        rxOut.m_fInvestigationAge = ZT_Investigation_World::Get().Now() - pxInvestigation->GetCreationTime();
    }
}

// The attacker's team score (his own score in free-for-all) from his lobby
// server data; 0 without one.
int AttackerScore(unsigned int uPlayerGuid, unsigned int uTeam)
{
    // The buffer is parsed only after GetLobbyServerData reports success, so its uninitialised
    // bytes are not read when there is no player or no data.
    unsigned char aucData[ZT_StatTracker_Neighbours::kuServerDataBytes];
    if (uPlayerGuid == kuNoGuid || !ZT_StatTracker_Neighbours::Get().GetLobbyServerData(uPlayerGuid, aucData))
        return 0;
    ZT_Lobby_Server_Data const xData = ZT_Lobby_Server_Data::FromBytes(aucData, sizeof aucData);
    // The team index is checked before use, and a team other than 0 or 1 scores 0. Outside team
    // modes uTeam plays no part.
    if (ZT_GameMode::IsTeamBased(ZT_Settings::GetGameMode()))
        return uTeam < 2 ? xData.m_aiTeamScores[uTeam] : 0;
    return xData.m_iScore;
}

// The attacker's teammates (his player info's team, neither he nor the
// victim) and what each did to the victim.
void ReadTeammates(ZT_ServerEntity_Actor const& rxVictim, KillFacts& rxOut)
{
    // Relies on m_uAttackerPlayerInfo being set already. When it finds no player info, the list of
    // teammates gets no entries.
    ZT_ServerEntity_PlayerInfo const* const pxAttacker = ZT_ServerEntity_PlayerInfo::Find(rxOut.m_uAttackerPlayerInfo);
    if (!pxAttacker)
        return;
    unsigned int const uLocal = ZT_Game_Core::GetPlayerGuid();
    ZT_ServerEntity_PlayerInfo::s_xList.ForEach([&](ZT_ServerEntity_PlayerInfo const* pxInfo) {
        unsigned int const uGuid = pxInfo->GetGuid();
        // Team membership comes from the player infos here, not from the lobby records that
        // FindLobbyTeam reads. If attacker 11 shares a team with 13 and 14 and the victim is 12,
        // the list gets 13 and 14.
        if (uGuid == rxOut.m_uAttackerPlayerInfo || uGuid == rxOut.m_uVictimPlayerInfo ||
            pxInfo->GetMultiplayerTeam() != pxAttacker->GetMultiplayerTeam())
            return;
        KillFacts::Teammate xMate;
        xMate.m_uPlayerGuid = uGuid;
        xMate.m_bLocal = uGuid == uLocal;
        xMate.m_bTaggedVictim = IsTaggedNotByShot(rxVictim, uGuid);
        // Damage is stored even when it is 0, so an entry in the list does not mean that the
        // teammate took part in the kill.
        xMate.m_fDamageToVictim = pxInfo->GetDamageDoneToEnemy(rxVictim.GetGuid());
        rxOut.m_axTeammates.push_back(xMate);
    });
}

// The snuff box the victim was using when he fell (interact state 1): whether
// it is the attacker's team's, and how far it is from him.
constexpr unsigned int kuSnuffBoxInteractState = 1;

// Has three outcomes: nothing is written when the victim is not in the state, only the state flag
// when the box cannot be found, and all three fields when it can. A true state flag therefore does
// not prove that the distance was set.
void ReadSnuffBox(ZT_ServerEntity_Actor const& rxVictim, unsigned int uTeam, KillFacts& rxOut)
{
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(rxVictim.GetGuid());
    if (!pxClient || pxClient->GetInteractState() != kuSnuffBoxInteractState)
        return;
    rxOut.m_bVictimInSnuffBoxState1 = true;
    ZT_ServerEntity_SnuffBox const* const pxBox = ZT_ServerEntity_SnuffBox::Find(pxClient->GetSnuffBoxGuid());
    if (!pxBox)
        return;
    rxOut.m_bSnuffBoxOfAttackerTeam = pxBox->GetOwnerTeam() == uTeam;
    // The box's guid comes from the victim's client half, but both positions are the server's, so
    // the distance does not mix the two sides.
    rxOut.m_fSnuffBoxDistance = (pxBox->GetPosition() - rxVictim.GetPosition()).Magnitude();
}

// The objectives of the modes near the victim: a controlled zone his team
// holds, the first dropped flag (his team's: 1, the other's: 2), and the
// survival command posts.
void ReadObjectives(ZT_ServerEntity_Actor const& rxVictim, ZT_ServerEntity_Actor const& rxAttacker, unsigned int uTeam,
                    KillFacts& rxOut)
{
    Tolva_Vector_3 const xVictim = rxVictim.GetPosition();
    float const fNear = KillFacts::kfNearObjectiveDistance;
    ZT_ServerEntity_ControlledZone::GetList().ForEach([&](ZT_ServerEntity_ControlledZone const* pxZone) {
        // uTeam is the attacker's team, so this marks victims who fell in or near a zone that the
        // attacker's side holds. Being inside counts by itself, whatever the distance to the
        // cylinder.
        if (pxZone->GetParams().iControllingTeam == static_cast<int32_t>(uTeam) &&
            (pxZone->Contains(xVictim) || pxZone->GetCylinder().GetDistanceToPoint(xVictim) <= fNear))
            rxOut.m_bVictimNearAttackerZone = true;
    });
    ZT_ServerEntity_Pickup::GetFlagList().ForEach([&](ZT_ServerEntity_Pickup const* pxFlag) {
        // A flag being carried is also away from home, so the holder must be 999 as well before
        // the flag counts as dropped.
        bool const bDropped = !pxFlag->IsFlagAtHome() && pxFlag->GetFlagHolderGuid() == kuNoGuid;
        // The test for 0 keeps the first match in list order, even if a later flag is nearer: with
        // the other team's flag found first and the attacker's own second, the result stays 2. It
        // depends on the field starting at 0.
        if (rxOut.m_iNearFlag == 0 && bDropped && (pxFlag->GetPosition() - xVictim).Magnitude() <= fNear)
            rxOut.m_iNearFlag = pxFlag->GetTeam() == uTeam ? 1 : 2;
    });
    ReadSnuffBox(rxVictim, uTeam, rxOut);
    // Each post in the list is added, inactive ones too, so readers must look at m_bActive
    // themselves.
    ZT_ServerEntity_CommandPostVolume::GetList().ForEach([&](ZT_ServerEntity_CommandPostVolume const* pxPost) {
        KillFacts::CommandPost xPost;
        xPost.m_bActive = pxPost->IsEntityActive();
        xPost.m_ucState = static_cast<unsigned char>(pxPost->GetState() >= 0 && pxPost->GetState() <= 0xFF ? pxPost->GetState() : 0);
        xPost.m_bAttackerInside = pxPost->Contains(rxAttacker.GetPosition());
        // Measured to the centre of the volume, so a victim standing inside a large post can still
        // have a distance well above 0.
        xPost.m_fVictimDistance = (pxPost->GetVolumeCentre() - xVictim).Magnitude();
        // The 999 test keeps a victim without a squad from matching a post whose assigned squad is
        // also 999.
        xPost.m_bVictimInAssignedSquad = rxVictim.GetSquadGuid() != kuNoGuid && rxVictim.GetSquadGuid() == pxPost->GetAssignedSquad();
        rxOut.m_axCommandPosts.push_back(xPost);
    });
}

// The killer is the source's actor, else the instigator's; the attacker the
// source's actor when it is a player, else the instigator's.
void ReadKillerAndAttacker(ZT_EntityDamage_RequestVictim const& rxRequest, ZT_ServerEntity_Actor const& rxVictim,
                           KillFacts& rxOut)
{
    ZT_ServerEntity_Actor const* const pxSource = ZT_ServerEntity_Actor::FindActor(rxRequest.m_uSourceGuid);
    ZT_ServerEntity_Actor const* const pxInstigator = ZT_ServerEntity_Actor::FindActor(rxRequest.m_uInstigatorGuid);
    // If an AI source acts for a player instigator, the killer is the AI and the attacker is the
    // player. A player source is both, and so is the instigator when the source finds no actor.
    ZT_ServerEntity_Actor const* const pxKiller = pxSource ? pxSource : pxInstigator;
    ZT_ServerEntity_Actor const* const pxAttacker = pxSource && pxSource->IsPlayer() ? pxSource : pxInstigator;
    if (pxKiller)
    {
        rxOut.m_uKillerGuid = pxKiller->GetGuid();
        rxOut.m_bKillerHasLobbyPlayer = FindLobbyTeam(PlayerInfoOf(pxKiller), rxOut.m_uKillerTeam);
    }
    // With no attacker the objectives, command posts and teammates are not read either, and those
    // fields keep their defaults. The killer may still be set, for example an AI source without an
    // instigator.
    if (!pxAttacker)
        return;
    rxOut.m_uAttackerGuid = pxAttacker->GetGuid();
    rxOut.m_uAttackerPlayerInfo = PlayerInfoOf(pxAttacker);
    rxOut.m_fAttackerHealth = pxAttacker->GetHealth();
    rxOut.m_fAttackerHeight = pxAttacker->GetPosition().y;
    // The 0 is only a placeholder until the lobby lookup succeeds. bAttackerLobby tells whether it
    // is a real team.
    unsigned int uAttackerTeam = 0;
    bool const bAttackerLobby = FindLobbyTeam(rxOut.m_uAttackerPlayerInfo, uAttackerTeam);
    rxOut.m_iAttackerScore = AttackerScore(rxOut.m_uAttackerPlayerInfo, uAttackerTeam);
    // The victim is the VIP of the other team.
    rxOut.m_bVictimIsEnemyVIP = bAttackerLobby && rxOut.m_bVictimHasLobbyPlayer && rxOut.m_uVictimTeam != uAttackerTeam &&
                                ZT_Multiplayer_Game::IsPlayerVIP(rxOut.m_uVictimPlayerInfo);
    // His team's last man standing, and a teammate waiting to respawn.
    if (bAttackerLobby)
    {
        ZT_Settings::GetGameModeRules().GetTeamLastManStanding(uAttackerTeam, true, rxOut.m_bAttackerTeamLastMan);
        rxOut.m_bTeammateNextToRespawn = ZT_Multiplayer_Game::GetNextToRespawn(uAttackerTeam) != ZT_Multiplayer_Game::kuNoPlayer;
    }
    // An attacker without a lobby record passes 999 rather than the placeholder 0, so zones, flags
    // and snuff boxes of team 0 are not taken for his.
    ReadObjectives(rxVictim, *pxAttacker, bAttackerLobby ? uAttackerTeam : kuNoGuid, rxOut);
    ReadTeammates(rxVictim, rxOut);
}

// The categories of the attack's damaging and firing items (the score
// node's, else the request's item), and the game's score limit.
void ReadItems(ZT_EntityDamage_RequestVictim const& rxRequest, KillFacts& rxOut)
{
    ZT_StatTracker_Neighbours const& rxNeighbours = ZT_StatTracker_Neighbours::Get();
    // The node is found by attack id and can name two different items. Without one, the request's
    // single item stands for both the damaging and the firing item.
    ZT_StatTracker::ScoreNode const* const pxNode = ZT_StatTracker::FindScoreNode(rxRequest.m_uAttackID);
    unsigned int const uDamaging = pxNode ? pxNode->m_uDamagingItem : rxRequest.m_uItemHash;
    unsigned int const uFiring = pxNode ? pxNode->m_uFiringItem : rxRequest.m_uItemHash;
    int const iDamaging = rxNeighbours.GetItemCategory(uDamaging);
    // The second lookup is skipped when both hashes are equal, as they always are without a score
    // node.
    int const iFiring = uFiring == uDamaging ? iDamaging : rxNeighbours.GetItemCategory(uFiring);
    // Categories arrive signed, and anything below 1 is stored as 0. A bare cast would turn -1
    // into 4294967295.
    rxOut.m_uDamagingCategory = iDamaging > 0 ? static_cast<unsigned int>(iDamaging) : 0u;
    rxOut.m_uFiringCategory = iFiring > 0 ? static_cast<unsigned int>(iFiring) : 0u;
    // Compares the item's hash, not its category, so other items of the same category do not
    // count.
    rxOut.m_bFiringItemIsDynamite = uFiring == Tolva_GetHashID("Dynamite");
    rxOut.m_iScoreLimit = rxNeighbours.GetScoreLimit();
}
} // namespace
} // namespace ZT_StatTracker_ActorAnswers_Local

// The victim is the one actor a kill cannot do without. A missing killer or attacker still returns
// true with the related facts at their defaults.
bool ZT_StatTracker_Neighbours::GetKillFacts(ZT_EntityDamage_RequestVictim const& rxRequest, ZT_StatTracker_KillFacts& rxOut) const
{
    using namespace ZT_StatTracker_ActorAnswers_Local;
    ZT_ServerEntity_Actor const* const pxVictim = ZT_ServerEntity_Actor::FindActor(rxRequest.m_uVictimGuid);
    if (!pxVictim)
        return false;
    // The reset clears what an earlier kill left in a reused rxOut: teammates and command posts
    // are appended, and the near flag is set only while it is 0. It comes after the victim check,
    // so a false return leaves rxOut as it was.
    rxOut = KillFacts();
    ReadVictim(*pxVictim, rxOut);
    ReadKillerAndAttacker(rxRequest, *pxVictim, rxOut);
    ReadItems(rxRequest, rxOut);
    return true;
}
