// The client actor's small queries and presentation hooks: its side, its
// surface, whether it makes damage effects, the detailed line-of-sight
// skin, flinching, dialogue (whether it may speak, from where, with which
// voice, its character's lines), the behaviour dressing, the current move's
// rules, item use, the equipment's update, the
// controlling physics handler, kill-streak notices, the spawned flag and
// the respawn console command.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_PresentationNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Movement_System.h"

namespace ZT_ClientEntity_Actor_Queries_Local
{
namespace
{
typedef ZT_ClientActor_PresentationNeighbours Neighbours;
constexpr unsigned int kuSurfaceRagdoll = 0x86C2BC8Bu;
constexpr unsigned int kuSurfaceAlive = 0xAC705D67u;
// A dead actor's line passes when its category is in this list or its type is in the next one; one
// match is enough.
constexpr unsigned int kauDeadDialogueCategories[] = {0xE89E59BBu, 0x6C310DF0u};
constexpr unsigned int kauDeadDialogueTypes[] = {0xA21C8954u, 0xD5758E1Au, 0x4570521Au, 0x70002420u};

// The same hash serves twice, as the parameter read from the speaker's blueprint and as the type
// of the blueprint it leads to. The build stops if the class's constant ever drifts from it.
static_assert(Tolva_GetHashID("Dialogue") == ZT_ClientEntity_Actor::kuDialogueParameter);
// The lines blueprints' type has the parameter's name.
constexpr unsigned int kuDialogueBlueprintType = Tolva_GetHashID("Dialogue");

// The current move's rule (its flag), else the sequence manager's.
bool MoveAllows(ZT_ClientEntity_Actor const& rxActor, uint16_t uFlag)
{
    Tolva_Movement_System const* const pxSystem = rxActor.GetMovementSystem();
    // The cast gives null both when there is no current move and when that move is not a ZT_Move,
    // and either case falls through to the sequence manager. A ZT_Move's answer is final: with its
    // flag clear the result is false and the sequence manager is not asked.
    if (ZT_Move const* const pxMove = pxSystem ? dynamic_cast<ZT_Move const*>(pxSystem->GetCurrentMove()) : nullptr)
        return pxMove->HasMoveFlag(uFlag);
    return Neighbours::Get().DoesSequenceAllow(rxActor, uFlag);
}

// The length is deduced from the array, so the two lists above can differ in size and grow without
// a count to keep in step.
template <unsigned int N>
bool Contains(unsigned int const (&rauList)[N], unsigned int uHash)
{
    for (unsigned int const u : rauList)
        if (u == uHash)
            return true;
    return false;
}
} // namespace
} // namespace ZT_ClientEntity_Actor_Queries_Local

// In adversarial play without teams each player's own info guid serves as the side, so two players
// never share one. With teams it is the team held by the player info. When that info cannot be
// found, or outside adversarial play, the base class answers.
unsigned int ZT_ClientEntity_Actor::GetAllegianceID() const
{
    ZT_GameMode const& rxRules = ZT_Settings::GetGameModeRules();
    if (rxRules.IsAdversarialMP())
    {
        if (!rxRules.IsTeamBased())
            return m_uPlayerInfoGuid;
        if (ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(m_uPlayerInfoGuid, true))
            return pxInfo->GetMultiplayerTeam();
    }
    return ZT_ClientEntity_PhysicalObject::GetAllegianceID();
}

// The mode is tried in order: free for all accepts every actor, team play compares teams, and what
// is left undecided comes down to whether the actor is an AI.
bool ZT_ClientEntity_Actor::SupportsTagging() const
{
    ZT_GameMode const& rxRules = ZT_Settings::GetGameModeRules();
    if (rxRules.IsFreeForAll())
        return true;
    if (rxRules.IsTeamBased())
    {
        ZT_ClientEntity_Actor const* const pxLocal = ZT_Game_Core::GetPlayerActor();
        ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(m_uPlayerInfoGuid, true);
        ZT_ClientEntity_PlayerInfo const* const pxLocalInfo =
            pxLocal ? ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(pxLocal->GetPlayerInfoGuid(), true) : nullptr;
        // Both infos are needed for the comparison to decide: teams 1 and 2 give true, 2 and 2
        // give false, even for an AI. If either info is missing, the tests below decide instead.
        if (pxInfo && pxLocalInfo)
            return pxInfo->GetMultiplayerTeam() != pxLocalInfo->GetMultiplayerTeam();
    }
    // This has to come before the AI test, which would otherwise accept an AI sitting in one of
    // these two places.
    if (rxRules.IsSurvival() && (IsPassengerTypeInVehicle(3, 0) || IsPassengerTypeInVehicle(3, 1)))
        return false;
    return IsAIActor();
}

unsigned int ZT_ClientEntity_Actor::GetSurfaceTypeHash() const
{
    using namespace ZT_ClientEntity_Actor_Queries_Local;
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    // The parameter is chosen anew on each call, so the surface changes as soon as the actor
    // becomes a ragdoll. Zero stands for "none given", whether the blueprint or the parameter is
    // missing, and hands the question to the base class.
    unsigned int const uSurface = pxBlueprint ? pxBlueprint->GetParameterAsHash(IsRagdoll() ? kuSurfaceRagdoll : kuSurfaceAlive, 0) : 0u;
    return uSurface ? uSurface : ZT_ClientEntity_PhysicalObject::GetSurfaceTypeHash();
}

// The damage result has no say here; one bit of the interaction flags decides. CanSeePlayer reads
// the low four bits of the same word.
bool ZT_ClientEntity_Actor::ShouldCreateDamageEffect(DamageResult const&) const { return !(m_uInteractionFlags & kuInteractNoDamageEffect); }

// The base class runs whether or not a skin was set, and its result is the one returned.
int ZT_ClientEntity_Actor::SetDetailedLOSSkin()
{
    if (m_uDetailedLOSSkin && GetAnimationHandler())
        ZT_ClientActor_PresentationNeighbours::Get().SetLineOfSightSkin(*this, m_uDetailedLOSSkin);
    return ZT_ClientEntity_PhysicalObject::SetDetailedLOSSkin();
}

// The condition is the same as when setting, so an actor without a detailed skin never has its
// slot written. Zero goes into the slot that held the skin.
void ZT_ClientEntity_Actor::UnsetDetailedLOSSkin()
{
    if (m_uDetailedLOSSkin && GetAnimationHandler())
        ZT_ClientActor_PresentationNeighbours::Get().SetLineOfSightSkin(*this, 0);
}

// The question goes straight back to the actor, so the actor's own IsSequenceActive must not ask
// through this hook, or the two would call each other without end.
bool ZT_ClientActor_PresentationNeighbours::IsSequenceActive(ZT_ClientEntity_Actor const& rxActor, unsigned int uSequence)
{
    return rxActor.IsSequenceActive(uSequence);
}

void ZT_ClientActor_PresentationNeighbours::SetLineOfSightSkin(ZT_ClientEntity_Actor& rxActor, unsigned int uSkin)
{
    constexpr unsigned int kuLineOfSightSkinSlot = 5;
    if (Tolva_Animation* const pxAnimation = rxActor.GetAnimation())
        pxAnimation->SetSkin(uSkin, kuLineOfSightSkinSlot);
}

bool ZT_ClientEntity_Actor::CanSeePlayer(unsigned int uPlayerInfoGuid) const
{
    int const iIndex = ZT_ClientEntity_PlayerInfo::GetPlayerIndexByGuid(uPlayerInfoGuid);
    // Bits 0 to 3 stand for player indices 0 to 3: index 2 tests 1 << 2, which is 4. The range is
    // checked before the shift because shifting by a negative count is undefined, and a higher
    // index would read bits that are not a player's.
    return iIndex >= 0 && iIndex < 4 && (m_uInteractionFlags & (1u << iIndex)) != 0;
}

// The local player's.
bool ZT_ClientActor_PresentationNeighbours::CanSeePlayer(ZT_ClientEntity_Actor const& rxActor)
{
    ZT_ClientEntity_Actor const* const pxPlayer = ZT_Game_Core::GetPlayerActor();
    return pxPlayer && rxActor.CanSeePlayer(pxPlayer->GetPlayerInfoGuid());
}

bool ZT_ClientEntity_Actor::IsFlinching() const { return GetHealth() > 0.0f && ZT_ClientActor_DamageNeighbours::Get().IsFlinching(*this); }

bool ZT_ClientEntity_Actor::GetCanPlayDialogue() const
{
    using namespace ZT_ClientEntity_Actor_Queries_Local;
    // The living may speak whatever the event is; the lists matter only once health has run out.
    if (GetHealth() > 0.0f)
        return true;
    unsigned int uCategory = 0;
    unsigned int uType = 0;
    // Without an event there is nothing to match against the lists, so a dead actor stays silent.
    if (!Neighbours::Get().GetDialogueEvent(*this, uCategory, uType))
        return false;
    return Contains(kauDeadDialogueCategories, uCategory) || Contains(kauDeadDialogueTypes, uType);
}

bool ZT_ClientEntity_Actor::GetPositionForDialogue(Tolva_Vector_3& rxOut) const
{
    // The eye marker is preferred; the base class's position is used only when the marker cannot
    // be had.
    if (GetWorldSpaceMarkerPoint(kuMarkerEyes, &rxOut, nullptr))
        return true;
    return ZT_ClientEntity_PhysicalObject::GetPositionForDialogue(rxOut);
}

// The first rule that applies wins: skin selection, then asymmetrical co-operative play, then
// other networked co-operative play. Whatever is left, such as adversarial play without skin
// selection, gets the default speaker.
unsigned int ZT_ClientEntity_Actor::GetSpeakerHashID() const
{
    ZT_GameMode const& rxRules = ZT_Settings::GetGameModeRules();
    if (rxRules.SupportsSkinSelection(m_uPlayerInfoGuid))
    {
        unsigned int uSpeaker = kuSpeakerDefault;
        // The looked-up value counts only when the call succeeds, so anything written by a failed
        // lookup is dropped in favour of the default.
        return ZT_ClientActor_PresentationNeighbours::Get().GetPlayerInfoSpeakerHash(m_uPlayerInfoGuid, uSpeaker) ? uSpeaker : kuSpeakerDefault;
    }
    if (rxRules.IsAsymmetricalCoop())
        return ZT_ClientActor_PresentationNeighbours::Get().GetLobbyProjectClientByte() == 1 ? kuSpeakerOther : kuSpeakerDefault;
    // Co-operative play: the machine that runs the server speaks with the first voice.
    if (!rxRules.IsAdversarialMP() && ZT_Settings::s_bExternalNetwork)
        return ZT_Settings::s_bIsServer ? kuSpeakerDefault : kuSpeakerOther;
    return kuSpeakerDefault;
}

// Zero means that no dressing is active. Forcing returns the stored animation without asking about
// the sequence at all.
unsigned int ZT_ClientEntity_Actor::GetActiveAIBehaviourDressingAnimation(bool bForce) const
{
    bool const bActive = bForce || ZT_ClientActor_PresentationNeighbours::Get().IsSequenceActive(*this, kuSequenceBehaviourDressing);
    return bActive ? m_uDressingAnimation : 0u;
}

float ZT_ClientEntity_Actor::GetActiveAIBehaviourDressingAngle(bool bForce) const
{
    bool const bActive = bForce || ZT_ClientActor_PresentationNeighbours::Get().IsSequenceActive(*this, kuSequenceBehaviourDressing);
    // Zero can also be a real stored angle, so it does not show by itself that no dressing is
    // active; the animation query's zero is the one that can.
    return bActive ? m_fDressingAngle : 0.0f;
}

// The line hash is not the line that is played but a parameter's name. The speaker's hash finds a
// blueprint, its dialogue parameter finds the lines' blueprint, and the line hash looks up the
// real line there. A miss at any step becomes zero, is carried down, and ends in false with
// nothing played.
bool ZT_ClientEntity_Actor::PlayCharacterDialogue(unsigned int uLineHash, bool bInterrupt)
{
    if (!IsLocalPlayer())
        return false;
    Tolva_Blueprint const* const pxSpeaker = Tolva_Blueprint_System::GetBlueprintByHashID(kuSpeakerBlueprintType, GetSpeakerHashID());
    unsigned int const uDialogue = pxSpeaker ? pxSpeaker->GetParameterAsHash(kuDialogueParameter, 0) : 0u;
    Tolva_Blueprint const* const pxLines = uDialogue ? Tolva_Blueprint_System::GetBlueprintByHashID(ZT_ClientEntity_Actor_Queries_Local::kuDialogueBlueprintType, uDialogue) : nullptr;
    unsigned int const uLine = pxLines ? pxLines->GetParameterAsHash(uLineHash, 0) : 0u;
    return uLine != 0 && PlayDialogue(uLine, bInterrupt);
}

bool ZT_ClientEntity_Actor::DoesMoveAllowWeaponUsage() const
{
    return ZT_ClientEntity_Actor_Queries_Local::MoveAllows(*this, ZT_Move::kuFlagAllowsWeapon);
}

bool ZT_ClientEntity_Actor::DoesMoveAllowStanceChange() const
{
    return ZT_ClientEntity_Actor_Queries_Local::MoveAllows(*this, ZT_Move::kuFlagAllowsStanceChange);
}

bool ZT_ClientEntity_Actor::DoesMoveAllowContextMoves() const
{
    return ZT_ClientEntity_Actor_Queries_Local::MoveAllows(*this, ZT_Move::kuFlagAllowsContextMoves);
}

// Every group of tests can refuse by itself: the move, aiming, movement such as falling or
// climbing, carrying a body, and close combat.
bool ZT_ClientEntity_Actor::IsItemUseAllowed(bool) const
{
    using namespace ZT_ClientEntity_Actor_Queries_Local;
    Neighbours& rxNeighbours = Neighbours::Get();
    if (!DoesMoveAllowWeaponUsage() || !DoesMoveAllowStanceChange())
        return false;
    if (IsAimingDownSights(false) || rxNeighbours.IsAimingThroughOptic(*this, false) || rxNeighbours.IsAimingThroughOptic(*this, true))
        return false;
    if (IsFalling() || m_bFalling || IsVaulting() || IsMantling() || IsClimbing() || IsMounting() || IsDismounting())
        return false;
    if (m_uStateFlags & kuStateCarryingBody)
        return false;
    // Both guids must be empty, since the actor may be on either side of a melee: the one struck
    // or the one striking.
    return m_uMeleeAttacker == kuNoGuid && m_uMeleeTarget == kuNoGuid && !rxNeighbours.IsGrappling(*this);
}

bool ZT_ClientEntity_Actor::IsUsingItem() const
{
    using namespace ZT_ClientEntity_Actor_Queries_Local;
    Neighbours::ItemFacts xItem;
    // The facts are read only after the call has succeeded; without a current item there is
    // nothing in them to judge.
    if (!Neighbours::Get().GetCurrentItem(*this, xItem))
        return false;
    return (xItem.abComponents[4] || xItem.abComponents[2]) && xItem.iState != 0;
}

// Equipment goes on updating after death while the body still moves, in its death animation or as
// a ragdoll, and stops when neither holds.
bool ZT_ClientEntity_Actor::ShouldUpdateEquipment() const { return GetHealth() > 0.0f || IsDeathAnimPlaying() || IsRagdoll(); }

ZT_Actor_PhysicsObjectHandler* ZT_ClientEntity_Actor::GetControllingPhysicsObjectHandler() const { return m_pxPhysicsHandler; }

// The notice carries the given actor's player and its kill count at the time of the call, not this
// actor's. False means only that no actor was given.
bool ZT_ClientEntity_Actor::QueueKillStreakAMPNotification(unsigned int uKind, ZT_ClientEntity_Actor const* pxActor) const
{
    if (!pxActor)
        return false;
    ZT_ClientActor_DamageNeighbours::Get().QueueHUDNotification(uKind, pxActor->GetPlayerInfoGuid(), pxActor->GetDamageState().uKillCount);
    return true;
}

// Only the change from not spawned to spawned counts. Spawning at time 120 stores 120; a second
// true at 125 leaves it alone; a false sets it back to -1, so that the next spawn starts afresh.
void ZT_ClientEntity_Actor::SetPlayerHasSpawned(bool bSpawned)
{
    bool const bPlaying = ZT_Game::GetGameState() == ZT_Game::GetPlayingState();
    // The report is narrower than the spawn time below: it is made only for the local player and
    // in the playing state, while the time is kept for any actor.
    if (bSpawned && !m_xPresentation.bPlayerSpawned && IsLocalPlayer() && bPlaying)
        ZT_ClientActor_PresentationNeighbours::Get().ReportSpawnPlayer(*this);
    // The spawn protection counts from when the player's actor spawned here.
    if (bSpawned && !m_xPresentation.bPlayerSpawned)
        m_xDamageState.fSpawnTime = Tolva_Timers::GetServerAbsoluteTime();
    else if (!bSpawned)
        m_xDamageState.fSpawnTime = -1.0f;
    // The flag is written last because both tests above compare the new value with the old one.
    m_xPresentation.bPlayerSpawned = bSpawned;
}

// The result is true on every path, so it does not tell whether a spawn took place: asking for
// help spawns nobody, and neither does finding no location.
bool ZT_ClientEntity_Actor::ConsoleCmd_RespawnPlayerAtSpawnLocation(bool bHelp)
{
    if (bHelp)
        return true;
    Tolva_Vector_3 xLocation;
    if (ZT_ClientActor_PresentationNeighbours::Get().GetNearestSpawnLocation(xLocation))
        ZT_ClientActor_PresentationNeighbours::Get().SpawnLocalPlayer(xLocation);
    return true;
}
