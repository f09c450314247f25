// The client actor's damage intake: the gates that decide whether a hit is
// taken and reacted to, the presentation of an applied hit, the bone damage
// maps and wounds, and the fall and traversal damage the actor asks for.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Settings.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_ComputeDamageResults.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy_Notices.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_TutorialTriggerSystem.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDGauges.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandlerParts.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Identifiers.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"

#include <cmath>

namespace ZT_ClientEntity_Actor_Damage_Local
{
namespace
{
using Request = ZT_EntityDamage_RequestVictim;
// The hit tests, the sound set-up and the fall code below all write the class under this short
// name; it is an alias, so both spellings are one type.
typedef ZT_ClientEntity_Actor Actor;

// ShouldTakeDamage compares a source's class id with this, so that a turret's hit is charged to
// whoever mans the turret.
constexpr unsigned short kusTurretClassID = 0x8018;
// The highest bone index taken here, itself included: 134 is a bone, 135 is refused. Each use
// pairs it with a test for negative indices.
constexpr int kiLastBone = 134;
// The bone marked in place of the struck one when a head shot lands on a bone whose fine body part
// is BODY_PART_HEAD_OTHER.
constexpr int kiHeadOtherBone = 19;
// This type and the next are the only ones an AI actor takes from a vehicle of its own allegiance;
// see the end of ShouldTakeDamage.
constexpr unsigned int kuVehicleDamageA = 0x9E500986u;
constexpr unsigned int kuVehicleDamageB = 0x41B0F569u;
// The one explosive type that reaches a tank commander through an open hatch whatever its
// direction.
constexpr unsigned int kuTankUpwardDamage = 0xEE9A8F4Cu;
constexpr unsigned int kuParamDecals = 0xA4D20325u;
constexpr unsigned int kuParamScopedShake = 0xF5AFE532u;
// Passed as both the blueprint type and the blueprint id when the decal blueprint is looked up.
constexpr unsigned int kuDecalBlueprint = 0xBCA00068u;
constexpr unsigned int kuParamDecalSet = 0x05B097ADu;
constexpr unsigned int kuParamDecalRayLength = 0x37EB1E87u;
constexpr unsigned int kuParamDecalRayAngle = 0x44A340B9u;
constexpr unsigned int kuEntryWoundHand = 0x53C86ABAu;
constexpr unsigned int kuEntryWoundOther = 0x5C760B34u;
constexpr unsigned int kuExitWoundOther = 0x2A80FCC2u;
constexpr unsigned int kuSoundHitByLocalPlayer = 0xEDEB2296u;
constexpr unsigned int kuSoundRemoteHitByLocalPlayer = 0xDB0A569Au;
constexpr unsigned int kuDialogueHealed = 0x4D847E27u;
constexpr unsigned int kuStatisticHealed = 102;
constexpr unsigned int kuAISoundFall = 0x10000u;
// Values of m_uTraversalState: an explosion moves an actor from the first to the second in
// ApplyDamageFlinch.
constexpr unsigned int kuTraversalHanging = 2;
constexpr unsigned int kuTraversalLetGo = 8;
// Checked while compiling: if the hash function or the class's constant changes alone, the build
// stops here instead of the rock test in ShouldHandleDamage quietly failing to match.
static_assert(Tolva_GetHashID("Rock") == Actor::kuDamageRock);

bool IsExplosive(unsigned int uType) { return Request::GetDamageTypeSwitch(uType, Request::kuParamIsExplosive); }
bool IsBullet(unsigned int uType) { return Request::GetDamageTypeSwitch(uType, Request::kuParamIsBulletDamage); }
bool FriendlyFire() { return ZT_Settings::s_xGame.m_bFriendlyFire; }
bool TeamGame() { return ZT_Settings::GetGameModeRules().IsTeamBased() || ZT_Settings::IsCoop(); }
bool Adversarial() { return ZT_Settings::GetGameModeRules().IsAdversarialMP(); }
// An eye hit counts as a head shot everywhere this is asked: the heads-only rule, the bone damage
// and the death impact.
bool IsHeadShot(int iLocation) { return iLocation == ZT_SHOT_LOCATION_HEAD || iLocation == ZT_SHOT_LOCATION_EYE; }

// Two players of one team; any two co-operative players are.
bool SameTeam(ZT_ClientEntity_PhysicalObject const& rxA, ZT_ClientEntity_PhysicalObject const& rxB)
{
    // Answered before any team look-up, so co-operative players count as one team even where no
    // team is known for them.
    if (ZT_Settings::IsCoop())
        return true;
    ZT_ClientPhysicalObject_Neighbours& rxNeighbours = ZT_ClientPhysicalObject_Neighbours::Get();
    // The start values differ on purpose, and both look-ups must succeed as well, so two players
    // without a known team are not taken for team mates.
    int iA = -1, iB = -2;
    return rxNeighbours.GetPlayerTeam(rxA.GetPlayerInfoGuid(), iA) && rxNeighbours.GetPlayerTeam(rxB.GetPlayerInfoGuid(), iB) && iA == iB;
}

// The hand and finger bones take the hand's entry wound.
bool IsHandBone(int iBone)
{
    // The ranges have gaps that matter: 31 and 33 are in, 32 is not, and neither is 44.
    return iBone == 15 || iBone == 25 || (iBone >= 29 && iBone <= 31) || (iBone >= 33 && iBone <= 43) || (iBone >= 50 && iBone <= 60) ||
           (iBone >= 79 && iBone <= 83) || (iBone >= 102 && iBone <= 105);
}

Tolva_Blueprint const* DamageTypeBlueprint(unsigned int uType)
{
    // A zero hash means no damage type and gives null without a look-up. Callers must test the
    // result; OnApplyDamage reads null as neither bullet nor explosive.
    return uType ? Tolva_Blueprint_System::GetBlueprintByHashID(Request::kuDamageTypeBlueprintType, uType) : nullptr;
}

// The frame's direction turned about the frame's side axis by the angle.
Tolva_Vector_3 TiltDirection(Tolva_Vector_3 const& rxDirection, float fDegrees)
{
    // Without a tilt the direction goes back untouched, which skips the work and any rounding.
    if (fDegrees == 0.0f)
        return rxDirection;
    // The side axis is square to both the direction and the y axis. For direction (0,0,1) it is
    // (1,0,0), the up vector below becomes (0,-1,0), and a positive angle therefore turns the
    // direction towards negative y.
    Tolva_Vector_3 xSide = rxDirection.Cross(Tolva_Vector_3(0.0f, -1.0f, 0.0f));
    // A direction along the y axis has no side axis: the cross product vanishes and normalising it
    // would divide by about zero. The x axis stands in, being square to such a direction.
    if (xSide.MagnitudeSqd() < 1e-8f)
        xSide = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    xSide.Normalise();
    // The side is of unit length and square to the direction, so this vector is as long as the
    // direction and the turn below keeps that length.
    Tolva_Vector_3 const xUp = xSide.Cross(rxDirection);
    // The factor is pi over 180; 90 degrees become about 1.5708 radians.
    float const fRadians = fDegrees * 0.017453292f;
    return rxDirection * std::cos(fRadians) + xUp * std::sin(fRadians);
}

// Null means that Get answers with its built-in default object.
ZT_ClientActor_DamageNeighbours* s_pxNeighbours = nullptr;
} // namespace
} // namespace ZT_ClientEntity_Actor_Damage_Local

void ZT_ClientActor_DamageNeighbours::Set(ZT_ClientActor_DamageNeighbours* pxNeighbours)
{
    // Only the pointer is kept: the object must outlive its use here, and passing null brings the
    // default back. References fetched from Get earlier still point at the previous object.
    ZT_ClientEntity_Actor_Damage_Local::s_pxNeighbours = pxNeighbours;
}

void ZT_ClientActor_DamageNeighbours::RequestEnemyTutorial(int iEnemyType)
{
    unsigned int const uTutorial = ZT_HUD_TutorialTriggerSystem::GetEnemyTutorial(iEnemyType);
    // Not every enemy type has a tutorial; HUD_PROMPT_NONE stands for none and must not be
    // requested.
    if (uTutorial != HUD_PROMPT_NONE)
        ZT_HUD_TutorialTriggerSystem::RequestTutorial(uTutorial, false, false);
}

void ZT_ClientActor_DamageNeighbours::CloseMapScreen() { ZT_FrontEnd_InGame::ReleaseMapAndObjectivesScreen(true); }

void ZT_ClientActor_DamageNeighbours::RequestTutorial(unsigned int uTutorial) { ZT_HUD_TutorialTriggerSystem::RequestTutorial(uTutorial, false, false); }

void ZT_ClientActor_DamageNeighbours::QueueHUDNotification(unsigned int uHash, unsigned int uPlayerGuid, unsigned int uCount)
{
    ZT_HUD_NotificationPolicy_AMP::CreateAndQueueNotification(uHash, uPlayerGuid, static_cast<float>(uCount));
}

void ZT_ClientActor_DamageNeighbours::StampInflictedDamage() { ZT_Actor_HUDGauges::SetInflictedDamageFrameStamp(Tolva_Timers::GetFrameNumber()); }

bool ZT_ClientActor_DamageNeighbours::HasHUDHandler(ZT_ClientEntity_Actor const& rxActor)
{
    ZT_Actor_HUDHandler* const pxHandler = ZT_Actor_HUDHandler::GetLive();
    // A live handler is not enough: it has to be the one showing this very actor, or another
    // actor's hit would be drawn on its HUD.
    return pxHandler && pxHandler->GetParts().GetActorGuid() == rxActor.GetGuid();
}

void ZT_ClientActor_DamageNeighbours::RegisterHUDHit(ZT_ClientEntity_Actor&, unsigned int uAttackerGuid, float fDealt)
{
    // The call is static and takes no actor, which is why OnApplyDamage first asks HasHUDHandler
    // whether the live HUD belongs to the victim.
    ZT_Actor_HUDHandlerParts::RegisterHit(uAttackerGuid, fDealt);
}

bool ZT_ClientActor_DamageNeighbours::IsSharedBulletCamRunning()
{
    // There may be no local player, in which case no shared bullet camera runs.
    return ZT_Game_Core::GetLocalPlayer() && ZT_Game_Core::GetLocalPlayer()->IsSharedBulletCamActive();
}

bool ZT_ClientActor_DamageNeighbours::DoesBulletCamFollow(ZT_ClientEntity_Actor const& rxActor)
{
    // Both are needed: a camera may be running while it follows somebody else, and that must not
    // hold back this actor's reactions.
    return ZT_Game_Core::IsBulletCamActive() && rxActor.IsBulletCamControlled();
}

bool ZT_ClientActor_DamageNeighbours::IsBulletCamRunning() { return ZT_Game_Core::IsBulletCamActive(); }
bool ZT_ClientActor_DamageNeighbours::IsCutawayCameraRunning() { return ZT_Game_Core::IsCutawayCamActive(); }

ZT_ClientActor_DamageNeighbours& ZT_ClientActor_DamageNeighbours::Get()
{
    // Built on the first call and kept for the rest of the run. The replacement is looked at on
    // each call, so one given to Set takes effect from the next Get.
    static ZT_ClientActor_DamageNeighbours s_xDefault;
    return ZT_ClientEntity_Actor_Damage_Local::s_pxNeighbours ? *ZT_ClientEntity_Actor_Damage_Local::s_pxNeighbours : s_xDefault;
}

void ZT_ClientActor_DamageNeighbours::SendSelfDamageRequest(ZT_ClientEntity_Actor& rxActor, ZT_EntityDamage_RequestVictim const& rxRequest)
{
    // The actor's guid fills both guid places, since it hurts itself; the attack id is taken from
    // the request and also passed separately.
    ZT_Message_EntityDamage_RequestVictim::Send(rxRequest, rxActor.GetGuid(), rxActor.GetGuid(), 0.0f, true, rxRequest.m_uAttackID, true);
}

int ZT_ClientActor_DamageNeighbours::GetCurrentVocal(ZT_ClientEntity_Actor const& rxActor) { return static_cast<int>(rxActor.GetVocalEvent()); }

void ZT_ClientActor_DamageNeighbours::PlayVocal(ZT_ClientEntity_Actor& rxActor, int iEvent)
{
    // Negative events mean nothing to play. The test has to come before the cast, which would turn
    // -1 into 4294967295.
    if (iEvent >= 0)
        rxActor.TriggerVocalEvent(static_cast<unsigned int>(iEvent));
}

void ZT_ClientActor_DamageNeighbours::StopVocal(ZT_ClientEntity_Actor& rxActor)
{
    rxActor.RequestVocalEffectChange(ZT_ClientEntity_Actor::ZT_VOCALEVENT_NONE);
}

void ZT_ClientActor_DamageNeighbours::PlayDialogue(ZT_ClientEntity_Actor& rxActor, unsigned int uHash) { rxActor.PlayCharacterDialogue(uHash, false); }

void ZT_ClientActor_DamageNeighbours::PlaySoundOnActor(ZT_ClientEntity_Actor& rxActor, unsigned int uHash)
{
    rxActor.PlaySoundEvent(uHash, 1.0f, nullptr, nullptr);
}

void ZT_ClientActor_DamageNeighbours::RaiseStatisticsEvent(unsigned int uEvent, float fValue) { Shared_StatTracker::HandleEvent(uEvent, fValue); }

void ZT_ClientActor_DamageNeighbours::CountStatisticsEvent(unsigned int uEvent) { Shared_StatTracker::HandleEvent(uEvent, 1); }

void ZT_ClientActor_DamageNeighbours::RegisterAISound(ZT_ClientEntity_Actor& rxActor, unsigned int uKind)
{
    Kovo_Project_System::RegisterSound(rxActor.GetGuid(), rxActor.GetCurrentPosition(), uKind, 0.0f);
}

void ZT_ClientActor_DamageNeighbours::ClearKillStatistics(bool bOrgan)
{
    Shared_StatTracker::ClearStatistic(uZT_STAT_TIME_SINCE_LAST_KILL);
    // The first statistic is cleared on each call; the organ one only when asked for, so that its
    // clock runs on through other kills.
    if (bOrgan)
        Shared_StatTracker::ClearStatistic(uZT_STAT_TIME_SINCE_LAST_ORGAN_KILL);
}

// The statistics score a kill from the result as the server told it.
void ZT_ClientActor_DamageNeighbours::ApplyKillScore(ZT_ClientEntity_Actor& rxActor, DamageResult const& rxResult)
{
    // The scoring takes the server's record type, so the result is copied back into one field by
    // field. A field added to the scoring's needs must be added here too, or it is scored with its
    // default.
    ZT_EntityDamage_ApplyToEntity xResult;
    xResult.m_uDamageTypeHash = rxResult.uDamageType;
    xResult.m_uItemHash = rxResult.uItemHash;
    xResult.m_uSourceGuid = rxResult.uSourceGuid;
    xResult.m_bPlayerOwned = rxResult.bSourceIsPlayer;
    xResult.m_uInstigatorGuid = rxResult.uInstigatorGuid;
    xResult.m_uAttackID = rxResult.uAttackID;
    xResult.m_fDamage = rxResult.fDamage;
    xResult.m_xPosition = rxResult.xPosition;
    xResult.m_xDirection = rxResult.xDirection;
    xResult.m_xNormal = rxResult.xNormal;
    // The victim is the actor that the call is made on; it is not read from the result.
    xResult.m_uVictimGuid = rxActor.GetGuid();
    xResult.m_fHealthAfter = rxResult.fHealthAfterHit;
    xResult.m_fDamageDealt = rxResult.fDamageDealt;
    xResult.m_fImpulse = rxResult.fImpulse;
    xResult.m_iHitElement = rxResult.iHitBone;
    xResult.m_iAttachment = rxResult.iAttachment;
    // The attack flags travel packed in one value, and the record unpacks them itself.
    xResult.TakeCarriedFlags(rxResult.usAttackFlags);
    ZT_StatTracker::ApplyKillScore(xResult);
}

// -------------------------------------------------------------------------
// Gates.

bool ZT_ClientEntity_Actor::ShouldTakeDamage(ZT_EntityDamage_RequestVictim const& rxRequest) const
{
    using namespace ZT_ClientEntity_Actor_Damage_Local;
    ZT_ClientActor_DamageNeighbours& rxNeighbours = ZT_ClientActor_DamageNeighbours::Get();
    // The instigator is the one to answer for the hit; the direct source counts only when no
    // instigator is named.
    unsigned int uSource = rxRequest.m_uInstigatorGuid != kuNoGuid ? rxRequest.m_uInstigatorGuid : rxRequest.m_uSourceGuid;
    // A manned turret is replaced by its user, so the self, team and allegiance tests below judge
    // the person. If no user is reported, the turret's own guid stays.
    if (ZT_ClientEntity_PhysicalObject const* const pxSource = Find(uSource); pxSource && pxSource->GetClassID() == kusTurretClassID)
    {
        unsigned int uUser = kuNoGuid;
        if (rxNeighbours.GetTurretUser(uSource, uUser))
            uSource = uUser;
    }
    // The damage type's explosive switch is a blueprint look-up: asked only
    // where an answer depends on it.
    auto const Explosive = [&rxRequest] { return IsExplosive(rxRequest.m_uDamageTypeHash); };
    // Null when the source is no actor, such as a vehicle or an unmanned turret, so each test
    // below checks it first.
    ZT_ClientEntity_Actor const* const pxOther = FindActor(uSource);
    if (IsPlayer())
    {
        // Must stand before the self test: a bleed-out whose source is the player could otherwise
        // be refused there.
        if (rxRequest.m_ucAttackType == ZT_ATTACK_TYPE_BLEEDOUT)
            return true;
        // Players hurt themselves with explosives or with damage that names no item. With friendly
        // fire off, a non-explosive hit from an item of their own is refused; with it on, all of
        // their own hits are taken.
        if (uSource == GetGuid())
            return Explosive() || rxRequest.m_uItemHash == 0 || FriendlyFire();
        // Between team mates friendly fire decides, with two exceptions: environment damage, and
        // explosions that name no item. An explosive hit with an item hash, such as one from a
        // team mate's own weapon, is thus refused while friendly fire is off.
        if (TeamGame() && pxOther && pxOther != this && pxOther->IsPlayer() && SameTeam(*this, *pxOther))
            return FriendlyFire() || rxRequest.m_ucAttackType == ZT_ATTACK_TYPE_ENVIRONMENT || (Explosive() && rxRequest.m_uItemHash == 0);
        return true;
    }
    // Friendly fire is another actor's: a designer's damage comes from the
    // victim itself and is taken.
    if (pxOther && pxOther != this && pxOther->GetAllegianceID() == GetAllegianceID())
    {
        // AI actors of one allegiance do not shoot each other, whatever the friendly fire setting,
        // but their explosions still count.
        if (pxOther->IsAIActor() && !Explosive())
            return false;
        // In single player and co-op a player can't hurt an AI actor of the same allegiance even
        // with friendly fire on; in other modes the setting decides. Explosives get no exception
        // here, unlike the AI case above.
        if (pxOther->IsPlayer() && (ZT_Settings::s_bIsSinglePlayer || ZT_Settings::IsCoop() || !FriendlyFire()))
            return false;
    }
    // An actor being carried is out of reach of every player's damage, of either allegiance.
    if (pxOther && pxOther->IsPlayer() && m_uCarryState == ZT_CARRYSTATE_CARRIED)
        return false;
    unsigned int uVehicleAllegiance = 0;
    // The look-up fails for a source that is no vehicle, and the hit then falls through to being
    // taken. From a vehicle on the victim's side just the two listed types pass.
    if (rxNeighbours.GetVehicleAllegiance(uSource, uVehicleAllegiance) && uVehicleAllegiance == GetAllegianceID())
        return rxRequest.m_uDamageTypeHash == kuVehicleDamageA || rxRequest.m_uDamageTypeHash == kuVehicleDamageB;
    return true;
}

bool ZT_ClientEntity_Actor::ShouldHandleDamage(ZT_EntityDamage_RequestVictim const& rxRequest, bool) const
{
    using namespace ZT_ClientEntity_Actor_Damage_Local;
    ZT_ClientActor_DamageNeighbours& rxNeighbours = ZT_ClientActor_DamageNeighbours::Get();
    if (IsPlayer())
    {
        // While a cutscene holds the camera, only forced requests and environment damage get
        // through to a player.
        if (rxNeighbours.IsCutsceneControllingCamera() && !rxRequest.m_bForced && rxRequest.m_ucAttackType != ZT_ATTACK_TYPE_ENVIRONMENT)
            return false;
        if (Adversarial())
        {
            // A negative spawn time means that no spawn has been recorded, and the player is
            // protected as well. Otherwise protection ends when the set time has passed: spawned
            // at 100 with a setting of 5, a hit at 104 is refused and one at 105 is taken.
            float const fSpawn = m_xDamageState.fSpawnTime;
            if (fSpawn < 0.0f || Tolva_Timers::GetServerAbsoluteTime() - fSpawn < static_cast<float>(ZT_Settings::s_xGame.m_uSpawnProtectionTime))
                return false;
            // The heads-only rule filters bullets alone; explosions and other types still hurt
            // wherever they land.
            if (ZT_Settings::s_xGame.m_bHeadShotsOnly && IsBullet(rxRequest.m_uDamageTypeHash) && !IsHeadShot(rxRequest.m_cShotLocation))
                return false;
        }
        // Respawn protection in co-op is judged on the server only, and not in survival modes. It
        // stops standard and explosive attacks, so a bleed-out or environment damage goes on
        // through it.
        if (ZT_Settings::IsCoop() && !ZT_Settings::GetGameModeRules().IsSurvival() && ZT_Settings::s_bIsServer &&
            (rxRequest.m_ucAttackType == ZT_ATTACK_TYPE_STANDARD || rxRequest.m_ucAttackType == ZT_ATTACK_TYPE_EXPLOSIVE) &&
            rxNeighbours.IsRespawnProtected(*this))
            return false;
        return true;
    }
    unsigned int const uParent = GetParentGuid();
    // Damage from the parent itself is taken before the vehicle rules are asked, or the explosive
    // rule below could shield a rider from its own vehicle's damage.
    if (uParent != kuNoGuid && rxRequest.m_uSourceGuid == uParent)
        return true;
    bool bHatch = false;
    // Only whether the parent is a tank matters at this point; the hatch is asked for again in
    // ShouldTankCommanderTakeDamage. Tanks have to be handled before the general vehicle rule,
    // which would refuse each explosion.
    if (uParent != kuNoGuid && rxNeighbours.GetTank(uParent, bHatch))
        return ShouldTankCommanderTakeDamage(rxRequest, IsExplosive(rxRequest.m_uDamageTypeHash));
    if (m_uVehicleType != kuNoVehicle)
    {
        // A rider attached to its vehicle is shielded from explosions. The rock rule after it
        // needs no parent, just a vehicle type.
        if (uParent != kuNoGuid && IsExplosive(rxRequest.m_uDamageTypeHash))
            return false;
        if (rxRequest.m_uDamageTypeHash == kuDamageRock)
            return false;
    }
    return true;
}

bool ZT_ClientEntity_Actor::ShouldTankCommanderTakeDamage(ZT_EntityDamage_RequestVictim const& rxRequest, bool bExplosive) const
{
    using namespace ZT_ClientEntity_Actor_Damage_Local;
    bool bHatchOpen = false;
    // Anything but an explosion hits the commander normally, and without a tank as parent there is
    // no hatch to hide under.
    if (!bExplosive || !ZT_ClientActor_DamageNeighbours::Get().GetTank(GetParentGuid(), bHatchOpen))
        return true;
    if (!bHatchOpen)
        return false;
    // With the hatch open, a blast whose direction has a negative y is still refused unless it is
    // of the one exempt type. A direction y of -0.5 is refused, 0 or 0.5 is taken.
    return !(rxRequest.m_xDirection.y < 0.0f && rxRequest.m_uDamageTypeHash != kuTankUpwardDamage);
}

bool ZT_ClientEntity_Actor::IsImmuneToRegularDamage(bool bFlag) const
{
    using namespace ZT_ClientEntity_Actor_Damage_Local;
    // AI actors have no such immunity, so the neighbours are asked for players only.
    if (!IsPlayer())
        return false;
    ZT_ClientActor_DamageNeighbours& rxNeighbours = ZT_ClientActor_DamageNeighbours::Get();
    // These two protections hold whatever the flag says; the flag lifts only the camera-based ones
    // that follow.
    if (rxNeighbours.IsInvulnerable(*this) || rxNeighbours.IsIncapacitationProtected(*this))
        return true;
    if (bFlag)
        return false;
    if (rxNeighbours.IsCutawayCameraRunning())
        return true;
    // In adversarial modes a bullet camera gives no shelter, since the match goes on around it;
    // elsewhere the shared camera or one following this actor does.
    return !Adversarial() && (rxNeighbours.IsSharedBulletCamRunning() || rxNeighbours.DoesBulletCamFollow(*this));
}

bool ZT_ClientEntity_Actor::AlliegenceAllowsDamage(ZT_ClientEntity_PhysicalObject const* pxOther) const
{
    using namespace ZT_ClientEntity_Actor_Damage_Local;
    // Damage without a known other object has no allegiance to object to.
    if (!pxOther)
        return true;
    if (!FriendlyFire() && TeamGame() && IsPlayer() && pxOther->IsPlayer() && SameTeam(*this, *pxOther))
        return false;
    // For an AI victim, only a player may hurt its own side, and only with friendly fire on. There
    // is no request at hand here, so unlike ShouldTakeDamage this can't let explosions through.
    if (IsAIActor() && pxOther->GetAllegianceID() == GetAllegianceID())
        return FriendlyFire() && pxOther->IsPlayer();
    return true;
}

bool ZT_ClientEntity_Actor::IsDamageFatal(ZT_EntityDamage_RequestVictim const& rxRequest, bool bFlag1, bool bFlag2)
{
    // A hit that would be refused can't kill, so the gate is asked before any damage is worked
    // out.
    if (!ShouldHandleDamage(rxRequest, true))
        return false;
    ZT_ComputeDamageResults xResults;
    ComputeDamage(rxRequest, bFlag1, bFlag2, xResults);
    // An AI actor seated in a vehicle dies of any hit that passes the gate, however small the
    // computed damage; the vehicle and the seat must both be set.
    if (IsAIActor() && m_uVehicleType != kuNoVehicle && m_uPassengerType != kuNoVehicle)
        return true;
    return xResults.m_bFatal;
}

float ZT_ClientEntity_Actor::GetDamageResistanceModifierExplosive(unsigned int uStance) const
{
    // ZT_ACTORSTANCE_NOCHANGE asks for the resistance of the stance the actor is in now; any other
    // value asks about that stance.
    return GetExplosiveResistance(uStance == ZT_ACTORSTANCE_NOCHANGE ? m_uStance : uStance);
}

// The item types' resistance ids come with the equipment; until then the
// physical object's.
unsigned int ZT_ClientEntity_Actor::GetDamageResistanceID(unsigned int uSlot) const { return ZT_ClientEntity_PhysicalObject::GetDamageResistanceID(uSlot); }

// The engine calls this with the new health while GetHealth still answers
// the old one.
void ZT_ClientEntity_Actor::HealthChanged(float fNewHealth)
{
    using namespace ZT_ClientEntity_Actor_Damage_Local;
    ZT_ClientEntity_PhysicalObject::HealthChanged(fNewHealth);
    // Going from 60 to 100 gives a rise of 40, and that amount is what the statistic counts.
    float const fRise = fNewHealth - GetHealth();
    // Written as a negated test so that a rise which is not a number is turned away along with
    // losses and no change.
    if (!IsLocalPlayer() || !(fRise > 0.0f))
        return;
    ZT_ClientActor_DamageNeighbours& rxNeighbours = ZT_ClientActor_DamageNeighbours::Get();
    rxNeighbours.RaiseStatisticsEvent(kuStatisticHealed, fRise);
    rxNeighbours.PlayDialogue(*this, kuDialogueHealed);
}

// -------------------------------------------------------------------------
// An applied hit.

void ZT_ClientEntity_Actor::OnApplyDamage(DamageResult const& rxResult, bool bSecond)
{
    using namespace ZT_ClientEntity_Actor_Damage_Local;
    ZT_ClientActor_DamageNeighbours& rxNeighbours = ZT_ClientActor_DamageNeighbours::Get();
    // Looked up once and handed on to the steps that read the shake and the decal switch. For an
    // unknown type it is null, and both switches below come out false.
    Tolva_Blueprint const* const pxType = DamageTypeBlueprint(rxResult.uDamageType);
    bool const bDealt = rxResult.fDamageDealt > 0.0f;
    bool const bBullet = pxType && pxType->GetParameterAsBool(Request::kuParamIsBulletDamage, false);
    bool const bExplosive = pxType && pxType->GetParameterAsBool(Request::kuParamIsExplosive, false);
    // The direct source is used here, not the instigator, so a hit from something that is no actor
    // has no attacker and does not count as the local player's.
    ZT_ClientEntity_Actor const* const pxAttacker = FindActor(rxResult.uSourceGuid);
    bool const bByLocalPlayer = pxAttacker && pxAttacker->IsLocalPlayer();
    // While the bullet camera follows this actor, the flinch, the HUD hit, the pain vocal and the
    // bone damage are all held back.
    bool const bFollowed = rxNeighbours.DoesBulletCamFollow(*this);

    // 1. The local player's shake, screens and tutorials.
    ApplyDamageLocalReactions(rxNeighbours, rxResult, bSecond, pxType, bDealt, pxAttacker, bByLocalPlayer);

    // 2. A dead body hit by anything but a bullet falls at once.
    Tolva_Vector_3 const xZero(0.0f, 0.0f, 0.0f);
    // This precedes KeepDamageImpact, which pushes a ragdoll only once m_bRagdollCache is set. A
    // carried body is left to its carrier, and the same flag keeps a body from being made a
    // ragdoll twice. An incapacitated player without health falls to bullets too.
    if (!bBullet && IsADeadBody() && !m_bRagdollCache && m_uCarryState != ZT_CARRYSTATE_CARRIED)
        MakeRagdoll(xZero, rxResult.xPosition);
    else if (IsPlayer() && GetHealth() <= 0.0f && IsIncapacitated() && !m_bRagdollCache)
        MakeRagdoll(xZero, rxResult.xPosition);

    // 3. The physical object's effects.
    ZT_ClientEntity_PhysicalObject::OnApplyDamage(rxResult, bSecond);

    // 4-5. The explosion's push, and the impact kept for the ragdoll.
    KeepDamageImpact(rxNeighbours, rxResult, bBullet);

    // 6. The time of the hit, and the HUD's inflicted-damage frame.
    if (bDealt)
    {
        m_xDamageState.fLastDamageTime = Tolva_Timers::GetLocalUnscaledTime();
        // Skipped only when the victim has no health and bSecond is false. A living victim stamps
        // the frame either way, and a dead one does so when bSecond is true.
        if (!(GetHealth() <= 0.0f && !bSecond) && bByLocalPlayer)
            rxNeighbours.StampInflictedDamage();
    }

    // 7. The flinch; an explosion lets a hanging actor go.
    ApplyDamageFlinch(rxResult, bSecond, bDealt, bExplosive, bFollowed);

    // 8. Blood decals.
    PlaceDamageDecal(rxNeighbours, rxResult, pxType);

    // 9. The HUD's hit and the pain vocal.
    bool const bAlive = GetHealth() > 0.0f;
    // Health is read after the physical object has handled the hit, and the wound tutorials and
    // hit sounds below share the answer.
    if (bAlive && !bFollowed && bDealt)
    {
        // A chain index of -1 marks a hit that is no part of a chain; the others are kept off the
        // HUD, as are hits seen through a spectator camera.
        if (IsLocalPlayer() && rxNeighbours.HasHUDHandler(*this) && rxResult.iChainIndex == -1 && !rxNeighbours.IsSpectatorCamera())
            rxNeighbours.RegisterHUDHit(*this, rxResult.uSourceGuid, rxResult.fDamageDealt);
        // Pain replaces the current vocal only when its number is 5 or more: 7 gives way, 3 is
        // left to play on.
        if (IsPlayer() && rxNeighbours.GetCurrentVocal(*this) >= 5)
            rxNeighbours.PlayVocal(*this, ZT_VOCALEVENT_PAIN);
    }

    // 10. Bone damage; a bone past the body rig is no bone of it.
    ApplyHitBoneDamage(rxResult, bDealt, bFollowed);

    // 11. Tutorials of a living actor's bullet wounds.
    if (bBullet && bAlive && pxAttacker)
    {
        if (pxAttacker->GetEnemyType() == ZT_ENEMY_TYPE_SNIPER)
            rxNeighbours.RequestTutorial(109);
        else if (pxAttacker->GetEnemyType() == 4)
            rxNeighbours.RequestTutorial(110);
    }

    // 12. Hit sounds on remote players.
    PlayRemoteHitSound(rxNeighbours, bSecond, bAlive, bByLocalPlayer);
}

// The local player's shake, screens and tutorials.
void ZT_ClientEntity_Actor::ApplyDamageLocalReactions(ZT_ClientActor_DamageNeighbours& rxNeighbours, DamageResult const& rxResult, bool bSecond,
                                                      Tolva_Blueprint const* pxType, bool bDealt, ZT_ClientEntity_Actor const* pxAttacker,
                                                      bool bByLocalPlayer)
{
    using namespace ZT_ClientEntity_Actor_Damage_Local;
    if (IsLocalPlayer())
    {
        if (pxType && bDealt)
        {
            // A scoped hit reads its own shake parameter, so one damage type can shake the view
            // differently through a scope. A type without the parameter yields 0 and no shake.
            bool const bScoped = (rxResult.usAttackFlags & ZT_EntityDamage_ApplyToEntity::kusFlagScoped) != 0;
            unsigned int const uShake = pxType->GetParameterAsHash(bScoped ? kuParamScopedShake : Tolva_GetHashID("Shake"), 0);
            if (uShake)
                rxNeighbours.StartCameraShake(*this, uShake);
        }
        // Co-op closes the map even where the single player switch is set; plain single player
        // leaves it open.
        if (!ZT_Settings::s_bIsSinglePlayer || ZT_Settings::IsCoop())
            rxNeighbours.CloseMapScreen();
        // An AI attacker asks for the tutorial of its enemy type. Failing that, the source is
        // tried as a vehicle, which has tutorials of its own.
        if (pxAttacker && pxAttacker->IsAIActor())
        {
            rxNeighbours.RequestEnemyTutorial(pxAttacker->GetEnemyType());
            if (pxAttacker->GetEnemyType() == ZT_ENEMY_TYPE_SNIPER)
                rxNeighbours.MarkShotBySniper();
        }
        else if (unsigned int uAllegiance = 0; rxNeighbours.GetVehicleAllegiance(rxResult.uSourceGuid, uAllegiance))
            rxNeighbours.RequestVehicleTutorial(rxResult.uSourceGuid);
    }
    else if (IsAIActor() && bSecond && bByLocalPlayer)
        rxNeighbours.RequestEnemyTutorial(GetEnemyType());
}

// The explosion's push, and the impact kept for the ragdoll.
void ZT_ClientEntity_Actor::KeepDamageImpact(ZT_ClientActor_DamageNeighbours& rxNeighbours, DamageResult const& rxResult, bool bBullet)
{
    using namespace ZT_ClientEntity_Actor_Damage_Local;
    // The hit's own direction stands unless a ragdoll's centre gives a better one below.
    Tolva_Vector_3 xImpactDirection = rxResult.xDirection;
    Tolva_Vector_3 xCentre;
    // GetRagdollCentre is asked last because it fills xCentre, which is meaningful only if it
    // succeeds. Bullets and bodies attached to a parent are not pushed here.
    if (!bBullet && GetHealth() <= 0.0f && GetParentGuid() == kuNoGuid && m_bRagdollCache && rxNeighbours.GetRagdollCentre(*this, xCentre))
    {
        // The push aims one unit past the centre towards negative y. With the centre at the origin
        // and the hit at (0,0,-1), the offset is (0,-1,1), so the body is thrown along y as well
        // as away.
        Tolva_Vector_3 const xOffset = (xCentre + Tolva_Vector_3(0.0f, -1.0f, 0.0f)) - rxResult.xPosition;
        float const fDistance = xOffset.Magnitude();
        // A hit exactly at the aimed point has no direction to normalise; no push is given and the
        // hit's own direction is kept.
        if (fDistance > 0.0f)
        {
            xImpactDirection = xOffset * (1.0f / fDistance);
            // The push fades with the square of the distance and is held between 0 and 10. Impulse
            // 12 gives 8 at distance 2 and nothing at distance 4; impulse 50 at distance 2 is cut
            // from 46 to 10.
            float const fStrength = std::fmin(std::fmax(rxResult.fImpulse - fDistance * fDistance, 0.0f), 10.0f);
            rxNeighbours.PushRagdoll(*this, rxResult.xPosition, xImpactDirection * fStrength, -1);
        }
    }
    // Kept for each applied hit, with the full impulse and not the faded and capped strength that
    // pushed the ragdoll.
    m_xDamageState.xLastImpact = xImpactDirection * rxResult.fImpulse;
}

// The flinch; an explosion lets a hanging actor go.
void ZT_ClientEntity_Actor::ApplyDamageFlinch(DamageResult const& rxResult, bool bSecond, bool bDealt, bool bExplosive, bool bFollowed)
{
    using namespace ZT_ClientEntity_Actor_Damage_Local;
    bool const bNoFlinch = (rxResult.usAttackFlags & ZT_EntityDamage_ApplyToEntity::kusFlagIncapacitating) != 0;
    if (!bSecond && !bFollowed && !bNoFlinch)
    {
        // Worked out before the traversal state is changed below, so that this same hit both skips
        // the ordinary flinch and lets go.
        bool const bExplosiveHanging = bExplosive && m_uTraversalState == kuTraversalHanging;
        // A pending flinch is played even if this hit dealt nothing. The flag may only be cleared
        // afterwards, because PlayFlinchAnimation reads it to get past a blocked flinch.
        if (m_xDamageState.bPendingFlinch)
        {
            PlayFlinchAnimation(rxResult);
            m_xDamageState.bPendingFlinch = false;
        }
        else if ((bDealt || rxResult.iChainIndex != -1) && !bExplosiveHanging)
        {
            PlayFlinchAnimation(rxResult);
            m_xDamageState.bPendingFlinch = false;
        }
        // The actor lets go even if the explosion dealt no damage.
        if (bExplosiveHanging)
            m_uTraversalState = kuTraversalLetGo;
    }
}

// Blood decals.
void ZT_ClientEntity_Actor::PlaceDamageDecal(ZT_ClientActor_DamageNeighbours& rxNeighbours, DamageResult const& rxResult, Tolva_Blueprint const* pxType)
{
    using namespace ZT_ClientEntity_Actor_Damage_Local;
    bool const bSelfWithoutType = rxResult.uSourceGuid == GetGuid() && !pxType;
    // This goes by the hit's damage, not by the damage dealt, so a hit that was wholly absorbed
    // can still leave blood. Ragdolls, actors held by a melee attacker and those marked bNoDecals
    // get none.
    if (pxType && pxType->GetParameterAsBool(kuParamDecals, false) && rxResult.fDamage > 0.0f && !m_bRagdollCache && !bSelfWithoutType &&
        m_uMeleeAttacker == kuNoGuid && !m_xDamageState.bNoDecals)
    {
        if (Tolva_Blueprint const* const pxDecals = Tolva_Blueprint_System::GetBlueprintByHashID(kuDecalBlueprint, kuDecalBlueprint))
        {
            Tolva_Collection_Vector<unsigned int> xSet;
            pxDecals->EnumerateParamsIntoCollection(kuParamDecalSet, 2, xSet);
            unsigned int const uCount = xSet.GetCount();
            // An empty set has nothing to place.
            if (uCount > 0)
            {
                float const fLength = pxDecals->GetParameterAsFloat(kuParamDecalRayLength, 3.0f);
                float const fAngle = pxDecals->GetParameterAsFloat(kuParamDecalRayAngle, 0.0f);
                // At least 1, so the remainder below can't divide by zero, and small enough to
                // keep the index inside the set: five entries give indices 0 to 3, one or two
                // entries give index 0.
                unsigned int const uModulus = uCount > 2 ? uCount - 1 : 1u;
                unsigned int const uIndex = (Tolva_Random::s_xSharedGenerator.Step() >> 1) % uModulus;
                // The ray starts at the hit and runs along its direction, tilted by the
                // blueprint's angle in degrees; with the default of 0 it runs straight on.
                rxNeighbours.PlaceDecal(*this, xSet[uIndex], rxResult.xPosition, TiltDirection(rxResult.xDirection, fAngle), fLength);
            }
        }
    }
}

// Bone damage; a bone past the body rig is no bone of it.
void ZT_ClientEntity_Actor::ApplyHitBoneDamage(DamageResult const& rxResult, bool bDealt, bool bFollowed)
{
    using namespace ZT_ClientEntity_Actor_Damage_Local;
    if (bDealt && !bFollowed)
    {
        // For a head shot the bone is found from the hit's position and the reported bone is not
        // used; for other hits the reported bone is taken.
        if (IsHeadShot(rxResult.GetShotLocation()))
        {
            Tolva_Animation const* const pxAnimation = GetAnimation();
            // Without an animation the index is -1, which the range test after it refuses.
            int const iBone = pxAnimation ? pxAnimation->GetClosestBone(rxResult.xPosition) : -1;
            if (iBone >= 0 && iBone <= kiLastBone)
            {
                // The remaining head bones have no damage area of their own to show: bone 19 is
                // marked at full strength, and the second call marks one of the four front top
                // areas picked at random.
                if (GetBodyPartFromBoneID(iBone, true) == BODY_PART_HEAD_OTHER)
                {
                    ApplyBoneDamage(kiHeadOtherBone, 1.0f);
                    ApplyWholeBodyPartDamageMaps(iBone, false);
                }
                else
                    ApplyBoneDamage(iBone, 1.0f);
            }
        }
        else if (rxResult.iHitBone >= 0 && rxResult.iHitBone <= kiLastBone)
            ApplyBoneDamage(rxResult.iHitBone, 1.0f);
    }
}

// Hit sounds on remote players.
void ZT_ClientEntity_Actor::PlayRemoteHitSound(ZT_ClientActor_DamageNeighbours& rxNeighbours, bool bSecond, bool bAlive, bool bByLocalPlayer)
{
    using namespace ZT_ClientEntity_Actor_Damage_Local;
    // The local player's own hits are presented by ApplyDamageLocalReactions; these sounds are for
    // other players in a multiplayer game.
    if (!ZT_Settings::s_bIsSinglePlayer && IsPlayer() && !IsLocalPlayer())
    {
        if (!bSecond)
        {
            if (bAlive && bByLocalPlayer)
                rxNeighbours.PlaySoundOnActor(*this, kuSoundHitByLocalPlayer);
        }
        else
        {
            ZT_ClientEntity_Actor const* pxLocal = nullptr;
            // The list is walked to find the local player's actor; if there is none, the pointer
            // stays null and the team test is skipped.
            GetList().ForEach([&pxLocal](ZT_ClientEntity_Actor* pxActor) {
                if (pxActor->IsLocalPlayer())
                    pxLocal = pxActor;
            });
            // A team mate's sound is played whoever dealt the hit, whereas an opponent's needs the
            // local player as attacker. A team mate without a team sound stays silent and does not
            // fall back to the opponent's.
            if (pxLocal && SameTeam(*this, *pxLocal))
            {
                if (unsigned int const uSound = rxNeighbours.GetTeamHitSound(*this))
                    rxNeighbours.PlaySoundOnActor(*this, uSound);
            }
            else if (bByLocalPlayer)
                rxNeighbours.PlaySoundOnActor(*this, kuSoundRemoteHitByLocalPlayer);
        }
    }
}

void ZT_ClientEntity_Actor::PlayFlinchAnimation(DamageResult const& rxResult)
{
    ZT_ClientActor_DamageNeighbours& rxNeighbours = ZT_ClientActor_DamageNeighbours::Get();
    // A running scene that takes the hit itself replaces the flinch altogether.
    if (rxNeighbours.GamesceneTakesHit(*this, rxResult))
        return;
    unsigned int uKind = 0;
    // A player or an incapacitated actor busy with a move does not flinch, except during the one
    // move named here. Other AI actors may be interrupted in any move.
    if ((IsPlayer() || IsIncapacitated()) && rxNeighbours.GetMove(*this, uKind) && uKind != 0xF12BF754u)
        return;
    if (rxNeighbours.IsFlinching(*this) && m_bRagdollCache)
        return;
    // A pending flinch overrides the block, which is why ApplyDamageFlinch clears the flag only
    // after this method returns.
    if (rxNeighbours.IsFlinchBlocked(*this) && !m_xDamageState.bPendingFlinch)
        return;
    if (m_uCarryState == ZT_CARRYSTATE_NONE)
        rxNeighbours.HandleFlinch(*this, rxResult, false, false, false);
}

// -------------------------------------------------------------------------
// Damage maps and wounds.

void ZT_ClientEntity_Actor::ApplyBoneDamage(int iBone, float fValue)
{
    using namespace ZT_ClientEntity_Actor_Damage_Local;
    // The single gate for all bone marking: players get no damage maps, and a bad index from any
    // caller stops here.
    if (IsPlayer() || iBone < 0 || iBone > kiLastBone)
        return;
    if (Tolva_Animation* const pxAnimation = GetAnimation())
        pxAnimation->SetBoneDamageMapValue(iBone, fValue);
}

void ZT_ClientEntity_Actor::ApplyWholeBodyPartDamageMaps(int iBone, bool bWholeBody)
{
    using namespace ZT_ClientEntity_Actor_Damage_Local;
    if (IsPlayer() || ZT_ClientActor_DamageNeighbours::Get().IsSharedBulletCamRunning() || iBone < 0 || iBone > kiLastBone)
        return;
    // The coarse part comes first; only the head is then split into its finer areas.
    int iPart = GetBodyPartFromBoneID(iBone, false);
    if (iPart == BODY_PART_HEAD)
    {
        iPart = GetBodyPartFromBoneID(iBone, true);
        // Adds 0 to 3 to the first front top area, so the four areas must stay next to each other
        // in the enum, beginning with BODY_PART_HEAD_FRONT_TOP_LEFT.
        if (iPart == BODY_PART_HEAD_OTHER)
            iPart = BODY_PART_HEAD_FRONT_TOP_LEFT + static_cast<int>((Tolva_Random::s_xSharedGenerator.Step() >> 1) & 3u);
    }
    // The struck part sits last, at index 7, so one loop serves both cases: the whole body starts
    // at index 0, a single part at index 7. Adding a part means changing both the 7 and the 8
    // below.
    int const aiWhole[] = {BODY_PART_CHEST, BODY_PART_BUTT, BODY_PART_TORSO, BODY_PART_RIGHT_ARM, BODY_PART_LEFT_ARM,
                           BODY_PART_RIGHT_LEG, BODY_PART_LEFT_LEG, iPart};
    int const* const piFirst = bWholeBody ? aiWhole : aiWhole + 7;
    // With the whole body asked for, a struck part that is also listed, such as the chest, is
    // marked twice, the second time with fresh random values.
    for (int const* piPart = piFirst; piPart != aiWhole + 8; ++piPart)
    {
        int const iCount = GetNumberOfBonesForBodyPart(*piPart);
        // Each bone gets its own strength of 0.6 plus up to 0.4, so the part does not look evenly
        // worn: a random value of 0.5 gives 0.8.
        for (int i = 0; i < iCount; ++i)
            ApplyBoneDamage(GetBoneIDFromBodyPartIndex(*piPart, i), 0.6f + 0.4f * Tolva_Random::s_xSharedGenerator.GetUnitFloat());
    }
}

void ZT_ClientEntity_Actor::HandleHeadImpact()
{
    Tolva_Animation* const pxAnimation = GetAnimation();
    if (!pxAnimation)
        return;
    // 139 stands for no element. It is set beforehand so that an actor whose elements are not
    // filled in keeps its head as it is.
    int iStandard = 139, iDestroyed = 139;
    ZT_ClientActor_DamageNeighbours::Get().GetHeadSkinElements(*this, iStandard, iDestroyed);
    // Each element is tested by itself, so a head with no destroyed version is still hidden.
    if (iStandard != 139)
        pxAnimation->SetSkinElementVisibility(iStandard, false);
    if (iDestroyed != 139)
        pxAnimation->SetSkinElementVisibility(iDestroyed, true);
}

bool ZT_ClientEntity_Actor::HandleOnDeathImpact(DamageResult const& rxResult)
{
    using namespace ZT_ClientEntity_Actor_Damage_Local;
    // The result tells the caller whether the head was swapped; hits elsewhere change nothing.
    if (!IsHeadShot(rxResult.GetShotLocation()))
        return false;
    HandleHeadImpact();
    return true;
}

bool ZT_ClientEntity_Actor::GetBonePosition(int iBone, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3* pxOrientation) const
{
    using namespace ZT_ClientEntity_Actor_Damage_Local;
    Tolva_Animation const* const pxAnimation = GetAnimation();
    // On this refusal neither output is written, so the caller must test the result before using
    // them.
    if (iBone < 0 || iBone > kiLastBone || !pxAnimation)
        return false;
    return pxAnimation->GetBoneLocation(iBone, &rxPosition, pxOrientation, true);
}

unsigned int ZT_ClientEntity_Actor::GetEntryWoundParameterFromBoneID(int iBone)
{
    using namespace ZT_ClientEntity_Actor_Damage_Local;
    return IsHandBone(iBone) ? kuEntryWoundHand : kuEntryWoundOther;
}

// Bones 3 to 131 each name their exit wound in the wound blueprint
// ("ExitWound003" to "ExitWound131"); others share one.
unsigned int ZT_ClientEntity_Actor::GetExitWoundParameterFromBoneID(int iBone)
{
    using namespace ZT_ClientEntity_Actor_Damage_Local;
    if (iBone < 3 || iBone > 131)
        return kuExitWoundOther;
    // An array and not a pointer, so the name can be written to. The nine letters of "ExitWound"
    // fill indices 0 to 8 and the three digits 9 to 11.
    char acName[] = "ExitWound000";
    // Leading zeros are kept, as the blueprint's names have them: bone 47 gives 0, 4 and 7, hence
    // "ExitWound047". The range test above keeps the hundreds to a single digit.
    acName[9] = static_cast<char>('0' + iBone / 100);
    acName[10] = static_cast<char>('0' + (iBone / 10) % 10);
    acName[11] = static_cast<char>('0' + iBone % 10);
    return Tolva_GetHashID(acName);
}

unsigned int ZT_ClientEntity_Actor::GetEntryWoundFromBoneID(int iBone)
{
    Tolva_Blueprint const* const pxWounds = Tolva_Blueprint_System::GetBlueprintByHashID(kuWoundBlueprintType, kuWoundBlueprint);
    // 0 means no wound, either because the blueprint is not there or because it lacks the
    // parameter.
    return pxWounds ? pxWounds->GetParameterAsHash(GetEntryWoundParameterFromBoneID(iBone), 0) : 0u;
}

unsigned int ZT_ClientEntity_Actor::GetExitWoundFromBoneID(int iBone)
{
    Tolva_Blueprint const* const pxWounds = Tolva_Blueprint_System::GetBlueprintByHashID(kuWoundBlueprintType, kuWoundBlueprint);
    // As with entry wounds, 0 stands for none; a bone whose own name is not in the blueprint does
    // not fall back to the shared exit wound.
    return pxWounds ? pxWounds->GetParameterAsHash(GetExitWoundParameterFromBoneID(iBone), 0) : 0u;
}

// -------------------------------------------------------------------------
// Self-inflicted damage.

void ZT_ClientEntity_Actor::HandleFallDamage()
{
    using namespace ZT_ClientEntity_Actor_Damage_Local;
    ZT_ClientActor_DamageNeighbours& rxNeighbours = ZT_ClientActor_DamageNeighbours::Get();
    unsigned int const uType = GetFallDamageBPIndex();
    float fDamage = 0.0f;
    unsigned int uShake = 0;
    // The loop runs through all classes and the last one exceeded wins, so the thresholds are
    // taken to rise with the class. With 3, 6 and 9, a height of 7 ends on the second class; a
    // height of exactly 6 stays on the first.
    for (unsigned int uClass = 0; uClass < kuNumFallClasses; ++uClass)
        if (m_xDamageState.fFallHeight > GetFallThreshold(uType, uClass))
        {
            // The perk factor is a percentage: a damage of 50 with a factor of 80 becomes 40.
            fDamage = GetFallDamage(uType, uClass) * m_xDamageState.fFallPerkFactor / 100.0f;
            uShake = GetFallShake(uType, uClass);
        }
    // Judged from the health held now, before the request below is answered; damage equal to the
    // health is fatal. The first test keeps a harmless fall from counting as fatal for an actor
    // already at 0.
    bool const bFatal = fDamage > 0.0f && fDamage >= GetHealth();
    SetRoleFlag(kuRoleFatalFall, bFatal);
    // Only the local player's half asks for the damage, so a remote player's fall is not requested
    // here a second time. Other actors still get the flag and the sound below.
    if (fDamage > 0.0f && IsLocalPlayer())
    {
        ZT_EntityDamage_RequestVictim xRequest;
        xRequest.m_uDamageTypeHash = Tolva_GetHashID("Fall");
        // The actor is both source and victim, which makes this self-inflicted damage for the
        // gates.
        xRequest.m_uSourceGuid = GetGuid();
        xRequest.m_bPlayerOwned = IsPlayer();
        xRequest.m_uAttackID = 0;
        xRequest.m_fDamage = fDamage;
        xRequest.m_uVictimGuid = GetGuid();
        xRequest.m_xPosition = GetCurrentPosition();
        xRequest.m_xDirection = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
        xRequest.m_ucAttackType = ZT_ATTACK_TYPE_STANDARD;
        xRequest.m_cShotLocation = ZT_SHOT_LOCATION_NONE;
        rxNeighbours.SendSelfDamageRequest(*this, xRequest);
        rxNeighbours.RegisterAISound(*this, kuAISoundFall);
        if (uShake)
            rxNeighbours.StartCameraShake(*this, uShake);
    }
    // The sound also plays for an actor that was already without health, whatever the fall itself
    // would have done.
    if (GetHealth() <= 0.0f || bFatal)
        rxNeighbours.PlaySoundOnActor(*this, kuSoundFatalFall);
    else
        SetRoleFlag(kuRoleFatalFall, false);
}

