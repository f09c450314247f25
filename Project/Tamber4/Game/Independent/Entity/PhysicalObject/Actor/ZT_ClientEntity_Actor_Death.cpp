// The client actor's death: what a death reports and stops, the death
// animation, the timed hand-over of the body to physics as a ragdoll, the
// ragdoll's operations and culling, kill streaks and the end of a
// co-operative level when every player is down.
//
//   alive -> OnDeath (death animation or flinch) -> ragdoll after 0.5 s
//   (1.25 s melee or explosive; a fatal fall at once; 5 s at the latest)
//   -> asleep -> culled after 10 s (aggressive) or 30 s
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_AnimationHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_DefuseSystem.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessage_Payloads.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Kovo/Gamescene/ZT_GS2_AnimTemplateData_Handler.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Ragdoll/Tolva_Ragdoll_Wrapper.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <atomic>
#include <cmath>
#include <cstring>

namespace ZT_ClientEntity_Actor_Death_Local
{
namespace
{
typedef ZT_ClientEntity_Actor Actor;
constexpr unsigned int kuMarkerDeathPosition = 0xE5A85D03u;
constexpr unsigned int kuDialogueHeadImpact = 0x1D971480u;
constexpr unsigned int kuDialogueDeath = 0x05B09274u;
constexpr unsigned int kuStreakLocal = 0xF98EEBA0u;
constexpr unsigned int kuStreakOther = 0xB92BAD0Bu;
constexpr unsigned int kuStreakEnded = 0x784C520Fu;
constexpr unsigned int kuMoveKindExcluded = 16;
// Standing up from a ragdoll: the full-body graph the new layers play.
constexpr unsigned int kuStandUpGraph = 0xD17B938Cu;
// IsDeathMove compares a running move with these four kinds, and IsDeathAnimPlaying relies on the
// answer. A death move of a kind missing from this list would not count as a death animation, and
// UpdateDeathState could then start a second one over it.
constexpr unsigned int kauDeathMoves[] = {0xDEE2EF1Fu, 0x2066D360u, 0xE725185Au, 0x23FE9B2Eu};
constexpr float kfPostDeathTime = 2.0f;
constexpr float kfDeathAnimationStart = 0.2f;
constexpr int kiImpactBoneDefault = 19;
// Highest bone index that MakeRagdollWithImpactBoneID accepts. A stored bone below 0 or above 134
// is replaced by kiImpactBoneDefault.
constexpr int kiLastBone = 134;
constexpr unsigned int kuEndLevelReasonDeath = 5;
constexpr unsigned int kuStreakStep = 5;
// The hashes here are written out as numbers. This check ties the dialogue one to its name at
// compile time.
static_assert(Tolva_GetHashID("Death") == kuDialogueDeath);

// Running totals that are raised and never lowered. Culling a ragdoll or standing a body up leaves
// s_uRagdolls as it is, so GetNumRagdolls tells how many were made, not how many lie in the world
// now.
std::atomic<unsigned int> s_uDeaths{0};
std::atomic<unsigned int> s_uRagdolls{0};

bool IsExplosiveType(unsigned int uType)
{
    return ZT_EntityDamage_RequestVictim::GetDamageTypeSwitch(uType, ZT_EntityDamage_RequestVictim::kuParamIsExplosive);
}
// Co-operative games do not count as multiplayer here, so kill streaks stay out of them as they
// stay out of single player.
bool IsMultiplayerGame() { return !ZT_Settings::s_bIsSinglePlayer && !ZT_Settings::IsCoop(); }
bool IsDeathMove(unsigned int uKind)
{
    for (unsigned int uMove : kauDeathMoves)
        if (uMove == uKind)
            return true;
    return false;
}
} // namespace
} // namespace ZT_ClientEntity_Actor_Death_Local

unsigned int ZT_ClientEntity_Actor::GetNumDeaths() { return ZT_ClientEntity_Actor_Death_Local::s_uDeaths.load(); }
unsigned int ZT_ClientEntity_Actor::GetNumRagdolls() { return ZT_ClientEntity_Actor_Death_Local::s_uRagdolls.load(); }

// -------------------------------------------------------------------------
// Death.

void ZT_ClientEntity_Actor::OnDeath(DamageResult const& rxResult)
{
    using namespace ZT_ClientEntity_Actor_Death_Local;
    ZT_ClientActor_DamageNeighbours& rxNeighbours = ZT_ClientActor_DamageNeighbours::Get();
    DamageState& rxState = m_xDamageState;
    // Either lookup can give null, so each use below tests the pointer first. The source and the
    // instigator are looked up separately because the local player may be either one, and the
    // source is preferred for the analytics.
    ZT_ClientEntity_Actor* const pxAttacker = FindActor(rxResult.uSourceGuid);
    ZT_ClientEntity_Actor* const pxInstigator = FindActor(rxResult.uInstigatorGuid);

    // 1. Analytics.
    ZT_ClientEntity_Actor const* const pxLocalKiller =
        pxAttacker && pxAttacker->IsLocalPlayer() ? pxAttacker : (pxInstigator && pxInstigator->IsLocalPlayer() ? pxInstigator : nullptr);
    // Victims with the local player's own allegiance are not reported as enemy kills, which also
    // leaves out the local player killing itself.
    if (pxLocalKiller && pxLocalKiller->GetAllegianceID() != GetAllegianceID())
        rxNeighbours.ReportEnemyKilled(*this, rxResult, rxState.bSpecialTarget);
    if (IsLocalPlayer())
        rxNeighbours.ReportPlayerKilled(*this, rxResult);
    // 2.
    rxNeighbours.StopDefusing(*this);
    // 3. The killer, the killing type and where the body fell.
    rxState.uKiller = rxResult.uInstigatorGuid != kuNoGuid ? rxResult.uInstigatorGuid : rxResult.uSourceGuid;
    rxState.uKillingDamageType = rxResult.uDamageType;
    // The actor's position is the default and is replaced only when the marker is found, so
    // xDeathPosition is set either way.
    rxState.xDeathPosition = GetCurrentPosition();
    Tolva_Vector_3 xMarker;
    if (GetWorldSpaceMarkerPoint(kuMarkerDeathPosition, &xMarker, nullptr))
        rxState.xDeathPosition = xMarker;
    rxState.xDeathResult = rxResult;
    // 4-5.
    if (ZT_Settings::GetGameModeRules().IsSurvival() && IsHostileToPlayer(false))
        rxNeighbours.LowerSurvivalEnemies();
    // Looked up again from uKiller, because the killer may be the attacker or the instigator. It
    // stays null when that guid belongs to no actor.
    ZT_ClientEntity_Actor* const pxKiller = FindActor(rxState.uKiller);
    if (ZT_Settings::s_bIsServer && IsAIActor() && pxKiller && pxKiller->IsPlayer())
        rxNeighbours.CheckPlayerKilledInZone(pxKiller->GetGuid(), *this);
    // 6. The gamescene prop stays on the body, unless the bullet camera
    // films the death; the template handler lets go of it either way.
    if (auto* const pxTemplates = dynamic_cast<ZT_GS2_AnimTemplateData_Handler*>(GetAnimTemplateHandler()))
    {
        // The prop must be destroyed or its handle copied to m_uGS2Attachment before
        // ForgetAttachment, since the template handler gives up its reference there.
        if (rxNeighbours.IsBulletCamRunning())
            pxTemplates->DestroyAttachment();
        else if (pxTemplates->GetPropAttachment())
            m_uGS2Attachment = pxTemplates->GetPropAttachment();
        pxTemplates->ForgetAttachment();
    }
    // 7. Carrying ends.
    rxNeighbours.ForceDropCarried(*this);
    // Cleared only after ForceDropCarried, which reads the carrier and the carry state to decide
    // who lets go. The cleared state also matters further down: PlayDeathAnimation and MakeRagdoll
    // abort a running move only when the carry state is ZT_CARRYSTATE_NONE.
    m_uCarrierGuid = kuNoGuid;
    m_uCarryState = ZT_CARRYSTATE_NONE;
    // 8-9.
    rxNeighbours.StopEquipmentOnDeath(*this);
    if (IsLocalPlayer())
        rxNeighbours.ReleaseFullScreenScoreboard();
    if (ZT_Settings::GetGameModeRules().IsAdversarialMP())
        rxNeighbours.RemoveTagsOwnedBy(GetPlayerInfoGuid());
    // 10. A death without animation, or a head impact.
    bool const bNoAnimation = rxState.bDeathAnimUnderBulletCam || IsFatalFall() || m_uMeleeAttacker != kuNoGuid ||
                              rxResult.uDamageType == kuDamageMelee;
    // The short circuit matters: for a fatal fall, a melee kill or a death already under the
    // bullet camera, HandleOnDeathImpact is not called at all and bHeadImpact stays false.
    bool const bHeadImpact = !bNoAnimation && HandleOnDeathImpact(rxResult);
    // 11. Multiplayer streaks.
    if (IsMultiplayerGame())
    {
        // The victim's streak is closed in the same call that raises the killer's. When the actor
        // killed itself, only the closing takes place.
        UpdateKillStreak(pxKiller, this);
        rxNeighbours.OnMultiplayerActorKilled(*this, rxState.uKiller, rxResult.uAttackID);
    }
    // 12. The death vocal.
    bool const bSilent = (rxResult.usAttackFlags & ZT_EntityDamage_ApplyToEntity::kusFlagSilent) != 0;
    // Explosive types are tested first, so an explosive death gets its whole-body vocal even when
    // the attack carries the silent flag or hit the head.
    if (IsExplosiveType(rxResult.uDamageType))
    {
        ApplyWholeBodyPartDamageMaps(rxResult.iHitBone, true);
        rxNeighbours.PlayVocal(*this, ZT_VOCALEVENT_DEATH_WHOLEBODY);
    }
    else if (bHeadImpact || bSilent)
    {
        // A melee kill never sets bHeadImpact, so it comes here only through the silent flag. It
        // then cuts the running vocal instead of playing the sudden-death one.
        if (rxResult.uDamageType == kuDamageMelee)
            rxNeighbours.StopVocal(*this);
        else
            rxNeighbours.PlayVocal(*this, ZT_VOCALEVENT_DEATH_SUDDEN);
    }
    else if (IsPlayer())
        rxNeighbours.PlayVocal(*this, IsIncapacitated() ? ZT_VOCALEVENT_INCAPACITATED : ZT_VOCALEVENT_DEATH);
    else if (IsIncapacitated())
        rxNeighbours.PlayVocal(*this, ZT_VOCALEVENT_INCAPACITATED);
    else
        rxNeighbours.StopVocal(*this);
    // 13-14. The body starts its way to a ragdoll.
    rxState.bDead = true;
    // The pending flag and both clocks are set before PlayDeathAnimation, which may turn the body
    // into a ragdoll at once. MakeRagdoll clears the pending flag, and setting it afterwards would
    // arm the timed hand-over again for a body that has already fallen.
    rxState.bRagdollPending = true;
    rxState.fDeadTime = 0.0f;
    m_fRagdollTime = 0.0f;
    ++s_uDeaths;
    PlayDeathAnimation(rxResult, bNoAnimation, false, false);
    ZT_ClientEntity_PhysicalObject::OnDeath(rxResult);
    StopLoopingSound();
    // Counts down in UpdateDeathState from 2 s and stops at zero.
    rxState.fPostDeathTimer = kfPostDeathTime;
    if (ZT_GameMode::IsFlagBased(ZT_Settings::GetGameMode()))
        ZT_ClientActor_Neighbours::Get().DestroyFlagAttachment(*this);
    rxNeighbours.ApplyKillScore(*this, rxResult);
    // 15-16.
    if (IsAIActor() && pxKiller && pxKiller->IsPlayer())
    {
        // The second test is a range over the enum, so it takes in every location numbered from
        // heart to groin. Reordering or inserting shot locations changes which hits are passed as
        // true.
        int const iLocation = rxResult.GetShotLocation();
        rxNeighbours.ClearKillStatistics(iLocation == ZT_SHOT_LOCATION_GUT || (iLocation >= ZT_SHOT_LOCATION_HEART && iLocation <= ZT_SHOT_LOCATION_GROIN));
    }
    rxNeighbours.StopHandlersOnDeath(*this);
    // 17.
    UpdateRespawnQueue();
    rxNeighbours.PlayDialogue(*this, bHeadImpact ? kuDialogueHeadImpact : kuDialogueDeath);
}

// The listening aural mode is the player's aural-mode step's (the actor
// presentation).
void ZT_ClientEntity_Actor::MakeDead()
{
    // OnDeath stops the same sound. Whichever runs second finds -1 in the slot and does nothing,
    // so the order of the two does not matter.
    StopLoopingSound();
    ZT_ClientEntity_PhysicalObject::MakeDead();
}

// The enemy type's looping sound (slot 4, started at creation).
void ZT_ClientEntity_Actor::StopLoopingSound()
{
    // -1 marks an empty slot. It is written back even after a stop, so the sound is not stopped
    // twice through an old handle.
    if (m_aiLoopingSounds[4] != -1)
        StopSoundEvent(&m_aiLoopingSounds[4]);
    m_aiLoopingSounds[4] = -1;
}

// Asks the flinch handler for a death flinch and falls back to an immediate ragdoll when none
// starts. bForce lets a new death flinch replace a death animation that is still playing, but
// nothing plays once the body is a ragdoll.
void ZT_ClientEntity_Actor::PlayDeathAnimation(DamageResult const& rxResult, bool bNoAnimation, bool bForceFullResponse, bool bForce)
{
    ZT_ClientActor_DamageNeighbours& rxNeighbours = ZT_ClientActor_DamageNeighbours::Get();
    // Without a flinch handler nothing can play: the body falls at once.
    if (!rxNeighbours.HasFlinchHandler(*this))
    {
        MakeRagdollWithImpactBoneID(1.0f);
        return;
    }
    if (m_bRagdollCache || (IsDeathAnimPlaying() && !bForce))
        return;
    // A death flinch that does not start leaves nothing to watch; an actor
    // held by a melee attacker waits for its attacker's animation.
    if (!rxNeighbours.HandleFlinch(*this, rxResult, true, bNoAnimation, bForceFullResponse) &&
        !(m_xDamageState.bDeathHoldA && m_xDamageState.bDeathHoldB) && m_uMeleeAttacker == kuNoGuid)
        MakeRagdollWithImpactBoneID(1.0f);
    // Evaluated after the flinch attempt, because that attempt may have ended in a ragdoll. The
    // flag is true only while the camera follows a body that is still animated, and MakeRagdoll
    // clears it later.
    if (rxNeighbours.DoesBulletCamFollow(*this))
        m_xDamageState.bDeathAnimUnderBulletCam = !m_bRagdollCache;
    // A leftover move would go on driving the body. It is kept while the actor is being carried or
    // is held by a melee attacker, because the body is then tied to another actor.
    unsigned int uKind = 0;
    if (rxNeighbours.GetMove(*this, uKind) && m_uCarryState == ZT_CARRYSTATE_NONE && m_uMeleeAttacker == kuNoGuid)
        rxNeighbours.AbortMove(*this);
}

bool ZT_ClientEntity_Actor::IsDeathAnimPlaying() const
{
    using namespace ZT_ClientEntity_Actor_Death_Local;
    // A ragdoll has no death animation, whatever move or flinch is still recorded. Otherwise a
    // listed death move counts, and so does a flinch of a type other than 0, 7 and 8.
    if (m_bRagdollCache)
        return false;
    ZT_ClientActor_DamageNeighbours& rxNeighbours = ZT_ClientActor_DamageNeighbours::Get();
    unsigned int uKind = 0;
    if (rxNeighbours.GetMove(*this, uKind) && IsDeathMove(uKind))
        return true;
    int const iType = rxNeighbours.GetFlinchType(*this);
    return iType != 0 && iType != 7 && iType != 8;
}

void ZT_ClientEntity_Actor::UpdateDeathState()
{
    using namespace ZT_ClientEntity_Actor_Death_Local;
    ZT_ClientActor_DamageNeighbours& rxNeighbours = ZT_ClientActor_DamageNeighbours::Get();
    DamageState& rxState = m_xDamageState;
    float const fDt = Tolva_Timers::GetGameTime();
    // Runs before the health test, so the timer goes on counting down for an actor that has health
    // again. Everything below is for actors with no health left.
    rxState.fPostDeathTimer = std::fmax(rxState.fPostDeathTimer - fDt, 0.0f);
    if (GetHealth() > 0.0f)
        return;
    // Two clocks run side by side. MakeRagdoll sets m_fRagdollTime back to zero even when it then
    // fails, while fDeadTime keeps counting from the death, so the 5 s fallback is not pushed back
    // by failed attempts.
    m_fRagdollTime += fDt;
    rxState.fDeadTime += fDt;
    // A melee kill keeps the longer delay after its attacker lets go.
    bool const bMelee = m_uMeleeAttacker != kuNoGuid || rxState.uKillingDamageType == kuDamageMelee;
    // A bullet death waits 0.5 s, and a melee or explosive one 1.25 s, which leaves its longer
    // animation time to play.
    float const fDelay = (bMelee || IsExplosiveType(rxState.uKillingDamageType)) ? kfRagdollDelayMeleeOrExplosive : kfRagdollDelay;
    // A fatal fall skips the delay and the flinch and carry checks below. It is also left out of
    // the fallback, since it is tried here on each update until the body is a ragdoll.
    if (IsFatalFall() && !m_bRagdollCache)
        MakeRagdollWithImpactBoneID(1.0f);
    if (rxState.bRagdollPending)
    {
        unsigned int uKind = 0;
        bool const bExcludedMove = rxNeighbours.GetMove(*this, uKind) && uKind == kuMoveKindExcluded;
        // The body may have become a ragdoll by another path since the last update, in which case
        // the wait is simply over. Otherwise the hand-over holds back while a flinch, a melee
        // attacker, a carrier or the excluded move still controls the body.
        if (m_bRagdollCache)
            rxState.bRagdollPending = false;
        else if (!rxNeighbours.IsFlinching(*this) && m_uMeleeAttacker == kuNoGuid && m_uCarryState != ZT_CARRYSTATE_CARRIED && !bExcludedMove)
        {
            if (m_fRagdollTime >= fDelay)
                MakeRagdollWithImpactBoneID(1.0f);
            else if (m_fRagdollTime >= kfDeathAnimationStart && rxNeighbours.HasFullBodyLayer(*this) && !IsDeathAnimPlaying())
            {
                // Stands in for the original hit. It keeps the killing damage type, takes the
                // actor's own position and bone 1, and carries the silent flag.
                DamageResult xSynthetic;
                xSynthetic.uDamageType = rxState.uKillingDamageType;
                xSynthetic.fDamage = 200.0f;
                xSynthetic.fDamageDealt = 200.0f;
                xSynthetic.xPosition = GetCurrentPosition();
                xSynthetic.iHitBone = 1;
                xSynthetic.usAttackFlags = static_cast<unsigned short>(0x3F00u | ZT_EntityDamage_ApplyToEntity::kusFlagSilent |
                                                                       ZT_EntityDamage_ApplyToEntity::kusFlagSoundMasked);
                PlayDeathAnimation(xSynthetic, false, false, true);
            }
        }
    }
    // A dead occupant no longer attached to a parent is taken out of the vehicle state. The
    // fallback below requires kuNoVehicle, so without this step such a body would not reach it.
    if (m_fRagdollTime >= fDelay && m_uVehicleType != kuNoVehicle && m_uPassengerType != kuNoVehicle && GetParentGuid() == kuNoGuid)
        SetVehicle(kuNoVehicle, kuNoVehicle);
    // The fallback: a body nothing holds falls after 5 s whatever played.
    if (m_uVehicleType == kuNoVehicle && !m_bRagdollCache && !IsFatalFall() && m_uCarryState != ZT_CARRYSTATE_GRABBED &&
        m_uCarryState != ZT_CARRYSTATE_CARRIED && m_uMeleeAttacker == kuNoGuid && !rxState.bCorpseInteraction &&
        rxState.fDeadTime >= kfRagdollFallbackTime)
        MakeRagdollWithImpactBoneID(1.0f);
    rxNeighbours.UpdateRagdollWrapper(*this);
    // Comes after the wrapper update, so a ragdoll that is gone by then is noticed within the same
    // update and m_bRagdollCache does not stay out of step until the next one.
    ForgetRetiredRagdoll();
    // The request stays set until the jump succeeds, so it is tried again on each update.
    if (rxState.bFlinchJumpToEnd && rxNeighbours.JumpFlinchToEnd(*this))
        rxState.bFlinchJumpToEnd = false;
}

// -------------------------------------------------------------------------
// Ragdolls.

void ZT_ClientEntity_Actor::ChooseRagdollStartPose(Tolva_Vector_3 const* pxPosition, Tolva_Matrix_3x3 const* pxOrientation,
                                                   Tolva_Vector_3 const& rxObjectPosition, Tolva_Matrix_3x3 const& rxObjectOrientation,
                                                   bool bAnimation, Tolva_Vector_3 const& rxAnimationPosition,
                                                   Tolva_Matrix_3x3 const& rxAnimationOrientation, Tolva_Vector_3& rxPosition,
                                                   Tolva_Matrix_3x3& rxOrientation)
{
    // Position and orientation are chosen separately: a value given by the caller wins, then the
    // animation's, then the object's. A caller giving only a position still gets the animation's
    // orientation if that pose is close enough.
    rxPosition = pxPosition ? *pxPosition : rxObjectPosition;
    rxOrientation = pxOrientation ? *pxOrientation : rxObjectOrientation;
    // The animation's pose counts only within a distance of 1 from the object. An offset of 0.5
    // gives 0.25 and is used, while 1.2 gives 1.44 and is refused. The negated comparison also
    // refuses a NaN distance, which a plain >= test would let through.
    if (!bAnimation || !((rxAnimationPosition - rxObjectPosition).MagnitudeSqd() < 1.0f))
        return;
    if (!pxPosition)
        rxPosition = rxAnimationPosition;
    if (!pxOrientation)
        rxOrientation = rxAnimationOrientation;
}

bool ZT_ClientEntity_Actor::MakeRagdoll(Tolva_Vector_3 const& rxImpulse, Tolva_Vector_3 const& rxImpulsePosition, Tolva_Vector_3 const* pxPosition,
                                        Tolva_Matrix_3x3 const* pxOrientation)
{
    using namespace ZT_ClientEntity_Actor_Death_Local;
    ZT_ClientActor_DamageNeighbours& rxNeighbours = ZT_ClientActor_DamageNeighbours::Get();
    DamageState& rxState = m_xDamageState;
    // Cleared before any test, so the timed hand-over in UpdateDeathState tries once. After a
    // failure, the next attempts come from its fatal-fall or 5 s branch, or from another caller.
    rxState.bRagdollPending = false;
    // With bNoRagdoll set, the wish is only recorded in bRagdollRequested and the body stays as it
    // is, unless the bullet camera follows this actor.
    if (rxState.bNoRagdoll && !rxNeighbours.DoesBulletCamFollow(*this))
    {
        rxState.bRagdollRequested = true;
        return false;
    }
    unsigned int uKind = 0;
    if (rxNeighbours.GetMove(*this, uKind) && m_uCarryState == ZT_CARRYSTATE_NONE && m_uMeleeAttacker == kuNoGuid)
        rxNeighbours.AbortMove(*this);
    m_fRagdollTime = 0.0f;
    // In single player a failure still counts for the local player, whose
    // death camera waits on it.
    bool const bFailure = ZT_Settings::s_bIsSinglePlayer && IsLocalPlayer();
    if (!Handler(kHandlerAnimation) || !rxNeighbours.CanRagdoll(*this))
        return bFailure;
    // An existing ragdoll counts as success, but it gets no new start pose and no second push.
    if (m_bRagdollCache)
        return true;
    InvalidateAnimTemplateData();
    // The base class is named explicitly, so the pose is that of the physical object and not what
    // this class's own functions may return. ChooseRagdollStartPose measures the animation's
    // distance from it.
    Tolva_Vector_3 const xObjectPosition = ZT_ClientEntity_PhysicalObject::GetCurrentPosition();
    Tolva_Matrix_3x3 const xObjectOrientation = ZT_ClientEntity_PhysicalObject::GetCurrentOrientation();
    Tolva_Vector_3 xAnimationPosition = xObjectPosition;
    Tolva_Matrix_3x3 xAnimationOrientation = xObjectOrientation;
    Tolva_Animation const* const pxAnimation = GetAnimation();
    if (pxAnimation)
    {
        xAnimationPosition = pxAnimation->GetPosition();
        xAnimationOrientation = pxAnimation->GetOrientation();
    }
    Tolva_Vector_3 xStart;
    Tolva_Matrix_3x3 xStartOrientation;
    ChooseRagdollStartPose(pxPosition, pxOrientation, xObjectPosition, xObjectOrientation, pxAnimation != nullptr, xAnimationPosition,
                           xAnimationOrientation, xStart, xStartOrientation);
    // The neighbour's MakeRagdoll is given only the actor, so the start pose and impulse travel
    // through this member. It has to be filled before that call.
    m_xRagdollRequest = RagdollRequest{xStart, xStartOrientation, rxImpulse, rxImpulsePosition};
    ZT_ClientActor_Neighbours& rxActorNeighbours = ZT_ClientActor_Neighbours::Get();
    rxActorNeighbours.MakeRagdoll(*this);
    // Success is read back from the handler. Until it is confirmed, the flag, the list, the
    // counter and the physics body are left alone, so a failure needs no undoing.
    if (!rxActorNeighbours.IsRagdoll(*this))
        return bFailure;
    m_bRagdollCache = true;
    InsertIntoRagdolledList();
    ++s_uRagdolls;
    // Must be lifted again whenever the ragdoll goes: UnmakeRagdoll, ReturnRagdollToAnimation and
    // ForgetRetiredRagdoll each do so together with clearing m_bRagdollCache.
    SetBodyIgnoredByPhysics(true);
    // -1 names no particular bone, unlike GiveRagdollExtraShoveOffLadder, which passes the bone it
    // pushes.
    rxNeighbours.PushRagdoll(*this, rxImpulsePosition, rxImpulse, -1);
    // ShouldCullRagdoll measures the ragdoll's age from this moment, on the same local scaled
    // clock. Mixing in another clock would distort the 10 s and 30 s limits.
    rxState.fRagdollStartTime = Tolva_Timers::GetLocalScaledTime();
    rxNeighbours.AbortMove(*this);
    rxState.bDeathAnimUnderBulletCam = false;
    if (ZT_GameMode::IsFlagBased(ZT_Settings::GetGameMode()))
        rxActorNeighbours.DestroyFlagAttachment(*this);
    return true;
}

bool ZT_ClientEntity_Actor::MakeRagdollWithImpactBoneID(float fScale)
{
    using namespace ZT_ClientEntity_Actor_Death_Local;
    DamageState& rxState = m_xDamageState;
    // Valid bones run from 0 to 134, so -1 or 135 becomes 19. The check comes before the bone is
    // used to look up a position.
    if (rxState.iImpactBone < 0 || rxState.iImpactBone > kiLastBone)
        rxState.iImpactBone = kiImpactBoneDefault;
    // The actor's position is the starting value because the result of GetBonePosition is not
    // tested.
    Tolva_Vector_3 xBone = GetCurrentPosition();
    GetBonePosition(rxState.iImpactBone, xBone, nullptr);
    ZT_ClientActor_DamageNeighbours& rxNeighbours = ZT_ClientActor_DamageNeighbours::Get();
    // Under the shared bullet camera only the direction of the impulse is kept: (0, 3, 4) becomes
    // (0, 0.6, 0.8). The length test keeps a zero impulse from being normalised.
    if (rxNeighbours.DoesBulletCamFollow(*this) && rxNeighbours.IsSharedBulletCamRunning() && rxState.xImpactImpulse.MagnitudeSqd() > 0.0f)
        rxState.xImpactImpulse.Normalise();
    // On failure the impulse and bone are kept for a later attempt. On success they are used up,
    // so a later ragdoll of this actor does not inherit an old hit.
    if (!MakeRagdoll(rxState.xImpactImpulse * fScale, xBone))
        return false;
    rxState.xImpactImpulse = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    rxState.iImpactBone = kiImpactBoneDefault;
    return true;
}

// The body stands up where the ragdoll lay, 0.15 lower, facing from its
// helmet marker towards the middle of its markers 0xB45EB4DB and 0xB45EB4E1,
// made level (its facing kept without the markers). It gets a new layer
// handler on the full-body graph, and its animation blends from the pose the
// ragdoll left over to what the layers play.
void ZT_ClientEntity_Actor::UnmakeRagdoll(Tolva_AnimationFromPose_RootPosAndOriFunctor const* pxRootFunctor)
{
    constexpr unsigned int kuHelmetMarker = 0xB73A046Du;   // "Helmet"
    constexpr unsigned int kuBodyMarkerA = 0xB45EB4DBu;
    constexpr unsigned int kuBodyMarkerB = 0xB45EB4E1u;
    constexpr float kfStandDrop = 0.15f;   // up is -y
    EraseFromRagdolledList();
    Tolva_Matrix_3x3 xFacing = GetCurrentOrientation();
    Tolva_Vector_3 xHelmet;
    Tolva_Vector_3 xBodyA;
    Tolva_Vector_3 xBodyB;
    // All three markers are needed. If one is missing, xFacing keeps the current orientation.
    if (GetWorldSpaceMarkerPoint(kuHelmetMarker, &xHelmet, nullptr) && GetWorldSpaceMarkerPoint(kuBodyMarkerA, &xBodyA, nullptr) &&
        GetWorldSpaceMarkerPoint(kuBodyMarkerB, &xBodyB, nullptr))
    {
        Tolva_Vector_3 xForward = (xBodyA + xBodyB) * 0.5f - xHelmet;
        xForward.y = 0.0f;
        // With the height removed, a helmet directly above or below the middle point leaves no
        // direction at all. That case and non-finite values keep the current facing too.
        if (xForward.Normalise() > 0.0f && Tolva_IsFinite(xForward))
        {
            // Column 0 is (0, 1, 0) crossed with the forward vector, so the three columns are
            // perpendicular unit vectors. Forward (0, 0, 1) gives (1, 0, 0), the identity, and
            // forward (1, 0, 0) gives (0, 0, -1).
            xFacing.SetColumn(0, Tolva_Vector_3(xForward.z, 0.0f, -xForward.x));
            xFacing.SetColumn(1, Tolva_Vector_3(0.0f, 1.0f, 0.0f));
            xFacing.SetColumn(2, xForward);
        }
    }
    // Position and facing are both worked out before DestroyRagdoll, while the ragdoll still
    // places the body. As up is -y, adding 0.15 to y lowers the point.
    Tolva_Vector_3 const xStand = GetCurrentPosition() + Tolva_Vector_3(0.0f, kfStandDrop, 0.0f);
    ZT_ClientActor_DamageNeighbours::Get().DestroyRagdoll(*this);
    m_bRagdollCache = false;
    SetBodyIgnoredByPhysics(false);
    TeleportTo(xStand, xFacing);
    RenewSequenceLayerHandler(ZT_ClientEntity_Actor_Death_Local::kuStandUpGraph);
    BlendFromCurrentPose(pxRootFunctor);
    AddToUpdateableList();
}

// The move that takes the body up plays from where the ragdoll lies; the
// frozen pose is full at once and fades under the move's animation.
void ZT_ClientEntity_Actor::ReturnRagdollToAnimation(float fTweenIn, float fTweenOut)
{
    // Unlike UnmakeRagdoll, this neither moves the actor nor renews its layer handler. The blend
    // lasts the sum of both times, so 0.2 and 0.3 give 0.5.
    if (!m_bRagdollCache)
        return;
    EraseFromRagdolledList();
    ZT_ClientActor_DamageNeighbours::Get().DestroyRagdoll(*this);
    m_bRagdollCache = false;
    SetBodyIgnoredByPhysics(false);
    BlendFromCurrentPose(nullptr, 0.0f, fTweenIn + fTweenOut);
    AddToUpdateableList();
}


// While the ragdoll stands for the body, the actor's own physics body takes
// no part in the simulation: nothing meets it and it meets nothing.
void ZT_ClientEntity_Actor::SetBodyIgnoredByPhysics(bool bIgnored)
{
    Tolva_Physics_RigidBodyInstance* const pxBody = m_pxPhysicsObject ? m_pxPhysicsObject->GetInstance() : nullptr;
    if (pxBody)
        pxBody->SetIgnore(bIgnored);
}

// The ragdoll flag follows the handler once the ragdoll budget retired the
// wrapper: the body no longer counts as ragdolled.
void ZT_ClientEntity_Actor::ForgetRetiredRagdoll()
{
    // The flag can outlive the wrapper, so it is compared with what the handler reports. While
    // both agree, nothing changes.
    if (!m_bRagdollCache || ZT_ClientActor_Neighbours::Get().IsRagdoll(*this))
        return;
    m_bRagdollCache = false;
    EraseFromRagdolledList();
    SetBodyIgnoredByPhysics(false);
}

bool ZT_PhysicalObject_Neighbours::GetClientAIActorRagdollBox(unsigned int uGuid, Tolva_Vector_3& rxCentre, Tolva_Vector_3& rxHalfExtents) const
{
    // Each return of false leaves both output vectors untouched, so a caller must test the result
    // before reading them.
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid);
    if (!pxActor || !pxActor->IsAIActor() || !pxActor->IsRagdoll())
        return false;
    auto const* const pxHandler = dynamic_cast<ZT_Actor_AnimationHandler const*>(pxActor->GetHandler(ZT_ClientActor_HandlerKind::Animation));
    // The ragdoll flag alone is not enough, as it may still be set after the wrapper has gone
    // until ForgetRetiredRagdoll runs. The wrapper is therefore looked up by its id on each call.
    Tolva_Ragdoll_Wrapper const* const pxWrapper = pxHandler ? Tolva_Ragdoll_Wrapper::GetRagdollWrapper(pxHandler->GetRagdollID()) : nullptr;
    if (!pxWrapper)
        return false;
    Tolva_Bounding_Box const xBox = pxWrapper->GetBB();
    rxCentre = xBox.GetCentre();
    rxHalfExtents = xBox.GetHalfExtents();
    return true;
}

bool ZT_ClientEntity_Actor::IsRagDollAsleep() const { return m_bRagdollCache && ZT_ClientActor_DamageNeighbours::Get().IsRagdollAsleep(*this); }

void ZT_ClientEntity_Actor::SetRagDollAsleep()
{
    if (m_bRagdollCache)
        ZT_ClientActor_DamageNeighbours::Get().SetRagdollAsleep(*this, true);
}

void ZT_ClientEntity_Actor::WakeUpRagDoll()
{
    if (m_bRagdollCache)
        ZT_ClientActor_DamageNeighbours::Get().SetRagdollAsleep(*this, false);
}

void ZT_ClientEntity_Actor::SetRagdollWakeOnContact(bool bOn)
{
    if (m_bRagdollCache)
        ZT_ClientActor_DamageNeighbours::Get().SetRagdollWakeOnContact(*this, bOn);
}

void ZT_ClientEntity_Actor::GiveRagdollExtraShoveOffLadder()
{
    if (!m_bRagdollCache)
        return;
    Tolva_Vector_3 const xForward = GetCurrentOrientation().GetColumn(2);
    // Backwards from the facing and upwards, since up is -y. With a level forward of (0, 0, 1) the
    // impulse is (0, -1, -1).
    Tolva_Vector_3 const xImpulse(-xForward.x, -1.0f - xForward.y, -xForward.z);
    ZT_ClientActor_DamageNeighbours& rxNeighbours = ZT_ClientActor_DamageNeighbours::Get();
    // Each of the four bones gets the full impulse at its own position, so the total push is four
    // times xImpulse.
    for (int iBone : {15, 25, 3, 6})
    {
        Tolva_Vector_3 xBone = GetCurrentPosition();
        GetBonePosition(iBone, xBone, nullptr);
        rxNeighbours.PushRagdoll(*this, xBone, xImpulse, iBone);
    }
}

bool ZT_ClientEntity_Actor::ShouldCullRagdoll(bool bAggressive, bool bIgnoreRecentContact) const
{
    // The local player's ragdoll and one marked bKeepRagdoll are never offered for culling,
    // however old they are.
    if (IsLocalPlayer() || !m_bRagdollCache || m_xDamageState.bKeepRagdoll)
        return false;
    float const fAge = Tolva_Timers::GetLocalScaledTime() - m_xDamageState.fRagdollStartTime;
    if (!(fAge >= (bAggressive ? 10.0f : 30.0f)))
        return false;
    // Age alone is not enough: the last contact must also be 1 s (aggressive) or 10 s old. An
    // aggressive check on a 12 s old ragdoll touched 0.5 s ago says no, unless
    // bIgnoreRecentContact is set.
    return bIgnoreRecentContact || ZT_ClientActor_DamageNeighbours::Get().GetRagdollContactAge(*this) >= (bAggressive ? 1.0f : 10.0f);
}

void ZT_ClientEntity_Actor::CullRagdoll()
{
    if (!m_bRagdollCache)
        return;
    // m_bRagdollCache and the ignored physics body are not reset here. ForgetRetiredRagdoll does
    // that once the handler no longer reports a ragdoll.
    EraseFromRagdolledList();
    ZT_ClientActor_DamageNeighbours::Get().DestroyRagdoll(*this);
}

void ZT_ClientEntity_Actor::DestroyRagdollForStartDead()
{
    // A body without health keeps its ragdoll unless kuRoleDeathPlayedAtCreation is set. With that
    // role flag, or with health left, the ragdoll is culled.
    if (!(m_uRoleFlags & kuRoleDeathPlayedAtCreation) && GetHealth() <= 0.0f)
        return;
    CullRagdoll();
}

// -------------------------------------------------------------------------
// Multiplayer and co-operative consequences.

void ZT_ClientEntity_Actor::UpdateKillStreak(ZT_ClientEntity_Actor* pxKiller, ZT_ClientEntity_Actor* pxVictim)
{
    using namespace ZT_ClientEntity_Actor_Death_Local;
    ZT_ClientActor_DamageNeighbours& rxNeighbours = ZT_ClientActor_DamageNeighbours::Get();
    if (pxKiller && pxKiller != pxVictim)
    {
        // The count is raised before the test, so the fifth kill is the first to be announced,
        // then the tenth and the fifteenth. A killer who is also the victim gains nothing.
        unsigned int const uCount = ++pxKiller->m_xDamageState.uKillCount;
        if (uCount % kuStreakStep == 0)
            rxNeighbours.QueueHUDNotification(pxKiller->IsLocalPlayer() ? kuStreakLocal : kuStreakOther, pxKiller->GetPlayerInfoGuid(), uCount);
    }
    if (pxVictim)
    {
        unsigned int const uCount = pxVictim->m_xDamageState.uKillCount;
        // More than 4 means that at least one streak step was announced. A victim with 7 kills
        // gets the ended notice with 7, and one with 3 loses its count silently.
        if (uCount > 4)
            rxNeighbours.QueueHUDNotification(kuStreakEnded, pxVictim->GetPlayerInfoGuid(), uCount);
        pxVictim->m_xDamageState.uKillCount = 0;
    }
}

void ZT_ClientEntity_Actor::UpdateRespawnQueue()
{
    if (ZT_Settings::s_bIsServer && IsPlayer() && ZT_Settings::GetGameModeRules().UsesRespawnQueue())
        ZT_ClientActor_DamageNeighbours::Get().QueueRespawn(*this);
}

unsigned int ZT_ClientEntity_Actor::GetOverWatchAmmo(unsigned int uSlot, unsigned int uAmmoHash)
{
    constexpr unsigned int kuSpotterAmmo = 0x7398D996u;
    constexpr unsigned int kuSniperAmmo = 0x83460D9Bu;
    // Slot 1 turns kuSpotterAmmo into kuSniperAmmo and slot 0 does the reverse. Other hashes and
    // slots pass through, and applying the function again to its own result changes nothing.
    if (uSlot == 1 && uAmmoHash == kuSpotterAmmo)
        return kuSniperAmmo;
    if (uSlot == 0 && uAmmoHash == kuSniperAmmo)
        return kuSpotterAmmo;
    return uAmmoHash;
}

unsigned int ZT_ClientEntity_Actor::CheckForOverWatchAmmoChange(unsigned int uAmmoHash) const
{
    if (ZT_Settings::GetGameMode() != GAMEMODE_OVERWATCH)
        return uAmmoHash;
    ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(m_uPlayerInfoGuid, true);
    // Without a player info entity the slot is unknown, so the ammunition stays as it was.
    return pxInfo ? GetOverWatchAmmo(pxInfo->GetPlayerSlot(), uAmmoHash) : uAmmoHash;
}

void ZT_ClientEntity_Actor::CheckAllPlayersForDeadOrIncapacitated()
{
    using namespace ZT_ClientEntity_Actor_Death_Local;
    // Only the local player's own actor, with no health left, can end the level.
    // bLevelEndedByDeath makes later calls return here, so the message is not sent again.
    if (!(ZT_Settings::s_bIsSinglePlayer || ZT_Settings::IsCoop()) || !IsLocalPlayer() || GetHealth() > 0.0f || m_xDamageState.bLevelEndedByDeath)
        return;
    // In these co-operative games one player still up keeps the level going. In the remaining
    // cases the local player's death is enough and the others are not looked at.
    if (ZT_Settings::IsCampaignCOOPWithClient() || (ZT_Settings::IsCoop() && ZT_Settings::GetGameModeRules().IsSurvival()))
    {
        bool bStanding = false;
        GetList().ForEach([&bStanding](ZT_ClientEntity_Actor* pxActor) {
            // An incapacitated player does not count as standing even with health left. A dead
            // local player beside an incapacitated partner therefore ends the level.
            if (pxActor->IsPlayer() && pxActor->GetHealth() > 0.0f && !pxActor->IsIncapacitated())
                bStanding = true;
        });
        if (bStanding)
            return;
    }
    ZT_Message_EndLevel xEnd;
    ZT_Message_EndLevel::Initialise(xEnd);
    xEnd.m_auValues[0] = kuEndLevelReasonDeath;
    // The struct is copied byte for byte into the message, so its size is part of the message
    // format. A changed member that alters the size stops the build here.
    static_assert(sizeof(ZT_Message_EndLevel) == 20);
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgEndLevel, sizeof(xEnd), GetClassID(), nullptr);
    if (pxMessage && pxMessage->pData)
    {
        std::memcpy(pxMessage->pData, &xEnd, sizeof(xEnd));
        pxMessage->uEntityGuid = GetGuid();
        pxMessage->bGuaranteed = true;
        Send(pxMessage, TOLVA_MSGTARGET_CLIENT);
    }
    else if (pxMessage)
        Tolva_Network::DestroyMessage(pxMessage);
    m_xDamageState.bLevelEndedByDeath = true;
}

// -------------------------------------------------------------------------
// The carrying and the defusing a death ends.

void ZT_ClientActor_DamageNeighbours::StopDefusing(ZT_ClientEntity_Actor& rxActor)
{
    if (ZT_Actor_DefuseSystem* const pxDefuse = rxActor.GetDefuseSystem())
    {
        pxDefuse->StopDefusing(false);
        pxDefuse->ClearClientDefuseState();
    }
}

void ZT_ClientActor_DamageNeighbours::StopEquipmentOnDeath(ZT_ClientEntity_Actor& rxActor)
{
    // An actor without equipment in this slot has nothing to lower. Only the local player's weapon
    // is also asked to go idle.
    ZT_Equipment_Interface& rxHands = rxActor.GetEquipment(0);
    if (!rxHands.Exists())
        return;
    rxHands.TakeAim(0);
    rxHands.StopAllItemAimingArcs();
    if (rxActor.IsLocalPlayer())
        rxHands.RequestWeaponIdle();
}

void ZT_ClientActor_DamageNeighbours::ForceDropCarried(ZT_ClientEntity_Actor& rxActor)
{
    // A carried actor is let go of by its carrier; any other actor drops
    // what it carries (nothing when it carries nothing).
    unsigned int const uCarrier = rxActor.GetCarrierGuid();
    ZT_ClientEntity_Actor* const pxCarrier =
        rxActor.GetCarryState() == ZT_CARRYSTATE_CARRIED && uCarrier != 999u ? ZT_ClientEntity_Actor::FindActor(uCarrier) : nullptr;
    // Both sides must agree: the carrier has to name this actor as the body it holds. If it holds
    // another body or none, it is left alone and this actor drops its own load instead.
    if (pxCarrier && pxCarrier->GetCarriedBodyGuid() == rxActor.GetGuid())
        pxCarrier->ForceDropBody(false);
    else
        rxActor.ForceDropBody(false);
}
