// ZT_ItemPercept: shots, fire sounds, muzzle flashes, camera shakes and the
// whizz of passing bullets; and the percept's default neighbours.
#include "Project/Tamber4/Game/Independent/Equipment/ItemPercepts/ZT_ItemPercept.h"

#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_Model.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_BulletTrail_Manager.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/Ephemera/ZT_ClientEntity_Ephemeron.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Firearm.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"

namespace ZT_ItemPercept_ShotsLocal
{
using F = ZT_ActiveType_Firearm;

// Particle effect flags of a muzzle flash.
constexpr uint16_t kusMuzzleFlashFlags = 1039;

// Stands in whenever no replacement is set, so Get has an object to return even before the first
// call to Set.
ZT_ItemPercept_Neighbours s_xDefaultNeighbours;
// Null means the default object is in use. The pointer is borrowed: a replacement must outlive its
// use here, since Get dereferences it on each call.
ZT_ItemPercept_Neighbours* s_pxNeighbours = nullptr;
// Presentation draws its own numbers: casings never move the world's.
Tolva_RandomGenerator s_xGenerator(0x1A7D2u, 0x8C8FC51Au);

// The point of segment [rxA, rxB] nearest rxPoint.
static Tolva_Vector_3 NearestOnSegment(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB, Tolva_Vector_3 const& rxPoint)
{
    // Projects the point onto the line and clamps the result to the segment. With A (0,0,0), B
    // (10,0,0) and point (4,3,0) the dot product is 40, the squared length 100 and fT 0.4, giving
    // (4,0,0). A point at x = -5 gives -0.5, clamped to 0, so A is returned.
    Tolva_Vector_3 const xAB = rxB - rxA;
    float const fLengthSqd = xAB.MagnitudeSqd();
    // Two equal points have a squared length of zero; fT then stays 0 and rxA is returned instead
    // of a division by zero.
    float fT = fLengthSqd > 0.0f ? (rxPoint - rxA).Dot(xAB) / fLengthSqd : 0.0f;
    fT = fT < 0.0f ? 0.0f : (fT > 1.0f ? 1.0f : fT);
    return rxA + xAB * fT;
}
} // namespace ZT_ItemPercept_ShotsLocal

// ---- neighbours ------------------------------------------------------------------

unsigned int ZT_ItemPercept_Neighbours::CreateEffect(unsigned int uEffect, Tolva_Vector_3 const& rxPosition,
                                                     Tolva_Matrix_3x3 const& rxOrientation, unsigned int uGuid)
{
    return Tolva_PFX_EffectHost::Get().Create(rxPosition, rxOrientation, uEffect, nullptr,
                                              ZT_ItemPercept_ShotsLocal::kusMuzzleFlashFlags, uGuid, nullptr);
}

// Returns the handle that MoveSound and StopSound take later. The callers in this class read a
// negative value as "no sound".
int ZT_ItemPercept_Neighbours::PlaySound(unsigned int uEvent, Tolva_Vector_3 const& rxPosition, unsigned int uGuid,
                                         float fVolume)
{
    // Stays -1 if the event system writes no handle, which the percept's slots take as free.
    int iHandle = -1;
    Tolva_Sound_Event_System::PlayEvent(Tolva_Sound_Event_Storage::FindEvent(uEvent), &iHandle, &rxPosition, fVolume, uGuid,
                                        1.0f);
    return iHandle;
}

void ZT_ItemPercept_Neighbours::MoveSound(int iHandle, Tolva_Vector_3 const& rxPosition)
{
    Tolva_Sound_Event_System::SetPosition(iHandle, rxPosition);
}

void ZT_ItemPercept_Neighbours::StopSound(int iHandle)
{
    // Releasing the handle stops what still plays.
    Tolva_Sound_Event_System::FinishedWithHandle(iHandle);
}

bool ZT_ItemPercept_Neighbours::IsBulletCamActive() const { return ZT_Game_Core::IsBulletCamActive(); }
// bEmpty picks the kind of the thrown object: a magazine when true, a cartridge case when false.
// The type hash is looked up in the item type store here, so callers need only the hash.
void ZT_ItemPercept_Neighbours::CreateEphemeron(unsigned int uType, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxVelocity,
                                                Tolva_Vector_3 const& rxSpin, bool bEmpty)
{
    ZT_ClientEntity_Ephemeron::Create(ZT_ItemTypeStore::GetItemType(uType), rxPosition, Tolva_Matrix_3x3(), rxVelocity, rxSpin,
                                      bEmpty ? ZT_EPHEMERON_MAGAZINE : ZT_EPHEMERON_CASE, ZT_ClientEntity_Ephemeron::kuNoAttachment);
}
bool ZT_ItemPercept_Neighbours::IsLocalPlayer(unsigned int uGuid) const { return ZT_Game_Core::IsLocalPlayer(uGuid); }
// Fills both outputs only when it returns true. Without a local player, or without an actor for
// that player, they are left as they were, so the caller must test the result before using them.
bool ZT_ItemPercept_Neighbours::LocalPlayerEyes(unsigned int& ruGuid, Tolva_Vector_3& rxEyes) const
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_ClientEntity_Actor const* const pxActor = pxPlayer ? ZT_ClientEntity_Actor::FindActor(pxPlayer->GetActorGuid()) : nullptr;
    if (!pxActor)
        return false;
    ruGuid = pxActor->GetGuid();
    pxActor->GetEyesPosition(rxEyes);
    return true;
}
bool ZT_ItemPercept_Neighbours::IsSinglePlayer() const { return ZT_Settings::s_bIsSinglePlayer; }
bool ZT_ItemPercept_Neighbours::UseTracerEffects() const { return ZT_BulletTrail_Manager::ShouldUseAMPTrails(); }
void ZT_ItemPercept_Neighbours::AddTrail(ZT_BulletTrail_Data const& rxTrail) { ZT_BulletTrail_Manager::AddNewTrail(rxTrail, true); }

void ZT_ItemPercept_Neighbours::SendTrail(ZT_BulletTrail_Data const& rxTrail, unsigned int uGuid)
{
    ZT_EntityDamage_Message_Trail::Send(rxTrail, uGuid, 0.0f);
}

float ZT_ItemPercept_Neighbours::Random(float fLow, float fHigh)
{
    // Maps a unit float linearly onto the range: a draw of 0.25 between 2 and 6 gives 3. Each call
    // advances the generator kept for presentation, so adding a call shifts the numbers that later
    // callers get.
    return fLow + (fHigh - fLow) * ZT_ItemPercept_ShotsLocal::s_xGenerator.GetUnitFloat();
}

ZT_ItemPercept_Neighbours& ZT_ItemPercept_Neighbours::Get()
{
    using namespace ZT_ItemPercept_ShotsLocal;
    return s_pxNeighbours ? *s_pxNeighbours : s_xDefaultNeighbours;
}

// Passing null brings the default object back. References got earlier from Get still point to the
// old object, so a swap should not happen in the middle of a shot.
void ZT_ItemPercept_Neighbours::Set(ZT_ItemPercept_Neighbours* pxNeighbours)
{
    ZT_ItemPercept_ShotsLocal::s_pxNeighbours = pxNeighbours;
}

// ---- shots -----------------------------------------------------------------------

bool ZT_ItemPercept::OwnerIsMasterShooter() const { return HasFlag(FLAG_MASTER_CLIENT); }

// Copies the model's path into a local node array and passes it on to the overload that takes
// nodes, which does the actual display. The array lives on the stack, so the nodes are valid just
// for the length of that call.
void ZT_ItemPercept::DisplayShot(ZT_Ballistics_Model const& rxModel, ZT_AmmoType const* pxAmmo, bool bLastRound)
{
    unsigned int const uCount = rxModel.GetNodeCount();
    ZT_Ballistics_PathNode axNodes[ZT_Ballistics_PathNode::kuMaxNodes];
    for (unsigned int u = 0; u < uCount && u < ZT_Ballistics_PathNode::kuMaxNodes; ++u)
        axNodes[u] = rxModel.GetNode(u);
    DisplayShot(rxModel.GetMuzzleSpeed(), rxModel.GetDirection(), uCount, axNodes, pxAmmo, false, bLastRound);
}

// Rebuilds a shot from recorded hit points instead of a ballistics model, then shows it through
// the same overload as a live one. With no hits, firearm type or firearm part it does nothing, as
// the path, its direction or its ammunition would be undefined.
void ZT_ItemPercept::DisplayReplayedShot(Tolva_Vector_3 const* pxHits, unsigned int uHits, bool bLastRound, float fSpeed)
{
    using F = ZT_ActiveType_Firearm;
    ZT_ActiveType_Firearm const* pxFirearm = Firearm();
    ZT_ActiveItem_Firearm const* pxPart = m_rxItem.GetFirearm();
    if (!pxHits || !uHits || !pxFirearm || !pxPart)
        return;
    // The replayed path starts at the muzzle (the item's position without one).
    ZT_Ballistics_PathNode axNodes[ZT_Ballistics_PathNode::kuMaxNodes];
    Tolva_Matrix_3x3 xMarker;
    // The marker lookup writes straight into the first node. When it fails, the item's position
    // overwrites that node, so the path has a defined start either way.
    if (!GetMarkerLocationFromAttachment(pxFirearm->GetHash(F::H_MARKER_MUZZLE), kuDefaultMuzzleMarker,
                                         axNodes[0].m_xPosition, xMarker))
        m_rxItem.GetPosition(axNodes[0].m_xPosition);
    axNodes[0].m_usType = ZT_PATHNODE_MUZZLE;
    unsigned int uCount = 1;
    // The muzzle already holds slot 0, so uCount starts at 1 and at most kuMaxNodes - 1 hits fit;
    // later hits are dropped.
    for (unsigned int u = 0; u < uHits && uCount < ZT_Ballistics_PathNode::kuMaxNodes; ++u, ++uCount)
    {
        axNodes[uCount].m_xPosition = pxHits[u];
        axNodes[uCount].m_usType = ZT_PATHNODE_IMPACT | ZT_PATHNODE_ENVIRONMENT;
    }
    // The direction runs from the muzzle to the last kept hit, not along the first leg. From
    // (0,0,0) with hits (3,0,0) and (3,4,0) it is (0.6,0.8,0).
    Tolva_Vector_3 const xDirection = (axNodes[uCount - 1].m_xPosition - axNodes[0].m_xPosition).GetNormalised();
    DisplayShot(fSpeed, xDirection, uCount, axNodes, pxFirearm->AmmoType(pxPart->CurrentAmmoTypeIndex()), false,
                bLastRound);
}

// Both other overloads end here. The shot is counted, its trail built and shared, and then come
// whizz, sound, flash and shake. The order matters: the whizz and penetration steps use the
// clamped point count of the trail, and the bullet camera check cuts off just what follows the
// sound.
void ZT_ItemPercept::DisplayShot(float fMuzzleVelocity, Tolva_Vector_3 const& rxDirection, unsigned int uCount,
                                 ZT_Ballistics_PathNode const* pxNodes, ZT_AmmoType const* pxAmmo,
                                 bool bAllPointsFlagged, bool)
{
    using namespace ZT_ItemPercept_ShotsLocal;
    ZT_ItemPercept_Neighbours& rxN = ZT_ItemPercept_Neighbours::Get();
    ZT_ActiveType_Firearm const* pxFirearm = Firearm();
    // Checked before the counter moves, so a shot without ammunition data or nodes leaves no trace
    // in the casing count.
    if (!pxAmmo || !pxNodes)
        return;
    bool const bRevolver = pxFirearm && pxFirearm->m_uActionKind == F::ACTION_REVOLVER;
    // Compared before this shot is counted, so it looks at earlier shots alone. With 3 shots
    // displayed and 2 casings ejected, one casing is still owed and leaves now. Revolvers are
    // exempt because they don't throw a case per shot here.
    if (!bRevolver && m_uCasingsEjected < m_uShotsDisplayed)
        EjectCasing();
    ++m_uShotsDisplayed;

    ZT_BulletTrail_Data xTrail;
    // Clamped to what the trail's point array holds, because the conversion below writes that many
    // points into it. Later steps use this count, not uCount.
    xTrail.m_uPointCount = uCount < ZT_BulletTrail_Data::kuMaxPoints ? uCount : ZT_BulletTrail_Data::kuMaxPoints;
    xTrail.m_uRicochetIndex =
        ZT_BulletTrail_Manager::ConvertNodesToPositions(pxNodes, xTrail.m_uPointCount, xTrail.m_axPoints);
    xTrail.m_xDirection = rxDirection;
    // The effect table keeps two pairs of tracer and ricochet hashes: entries 0 and 1 normally, 3
    // and 4 when tracer effects are in use.
    unsigned int const uEffects = rxN.UseTracerEffects() ? 3 : 0;
    xTrail.m_uTracerEffectHash = pxAmmo->m_auEffects[uEffects];
    xTrail.m_uRicochetEffectHash = pxAmmo->m_auEffects[uEffects + 1];
    xTrail.m_fMuzzleVelocity = fMuzzleVelocity;
    xTrail.m_bAllPointsFlagged = bAllPointsFlagged;
    xTrail.m_uShooterGuid = GetOwnerGUID();

    bool const bMaster = OwnerIsMasterShooter();
    bool const bBulletCam = rxN.IsBulletCamActive();
    // Items not owned by a player add their trail on whichever client shows the shot. For a
    // player's item it takes the master client, and no bullet camera may be active.
    if (!m_rxItem.IsPlayerOwned() || (bMaster && !bBulletCam))
        rxN.AddTrail(xTrail);
    if (pxAmmo->m_uWhizzBySound && pxAmmo->GetWhizzByTriggerRadius() > 0.0f)
        HandleWhizzByPlayerSFX(xTrail.m_uPointCount, xTrail.m_axPoints, *pxAmmo);
    DisplayNonBallisticEnvironmentPenetration(0, pxNodes, xTrail.m_uPointCount, *pxAmmo);
    // The master sends the trail to the others unless the shot is the local player's own, the
    // bullet camera is active and the player's bullet camera flag is set; all three must hold to
    // suppress it.
    bool const bLocalBulletCamShot = rxN.IsLocalPlayer(GetOwnerGUID()) && bBulletCam && rxN.LocalPlayerBulletCamFlag();
    if (bMaster && !bLocalBulletCamShot)
        rxN.SendTrail(xTrail, GetOwnerGUID());
    // Fully automatic fire lets the running sound and shake carry on from shot to shot; other
    // actions start both anew each time.
    bool const bRestart = !pxFirearm || pxFirearm->m_uActionKind != F::ACTION_FULLY_AUTOMATIC;
    PlayFireSound(false, pxAmmo->IsSilenced(), bMaster, bRestart, nullptr, 1.0f);
    // Flash and shake belong to the shooter's view and are skipped during the bullet camera. The
    // sound above has already been played.
    if (bBulletCam)
        return;
    PlayMuzzleFlashEffect(0);
    if (bMaster && pxFirearm)
        PlayCameraShake(pxFirearm->GetHash(F::H_CAMERA_SHAKE), bRestart);
}

// Gives a launch the flash, sound and shake of a shot without touching the shot counter, the trail
// or the whizz. The sound restarts even for fully automatic types, while the shake follows the
// same restart rule as in DisplayShot.
void ZT_ItemPercept::PlayLaunchEffects()
{
    ZT_ActiveType_Firearm const* pxFirearm = Firearm();
    PlayMuzzleFlashEffect(0);
    PlayFireSound(false, false, HasFlag(FLAG_MASTER_CLIENT), true, nullptr, 1.0f);
    if (pxFirearm && HasFlag(FLAG_MASTER_CLIENT))
        PlayCameraShake(pxFirearm->GetHash(ZT_ActiveType_Firearm::H_CAMERA_SHAKE),
                        pxFirearm->m_uActionKind != ZT_ActiveType_Firearm::ACTION_FULLY_AUTOMATIC);
}

// Asks for the master's alternative sound without a restart, so a fire sound that is still running
// is neither stopped nor replaced.
void ZT_ItemPercept::PlayDryFireSound() { PlayFireSound(true, false, true, false, nullptr, 1.0f); }

// ---- sounds and effects ----------------------------------------------------------

void ZT_ItemPercept::PlayFireSound(bool bAlternative, bool bSilenced, bool bMaster, bool bRestart, int* piHandle,
                                   float fVolume)
{
    using namespace ZT_ItemPercept_ShotsLocal;
    ZT_ItemPercept_Neighbours& rxN = ZT_ItemPercept_Neighbours::Get();
    ZT_ActiveType_Firearm const* pxFirearm = Firearm();
    // Comes before the restart, so for a dead owner this call neither starts a sound nor stops the
    // one already playing.
    if (rxN.IsOwnerDead(*this) || !pxFirearm)
        return;
    // m_iFireSound holds the one handle the percept keeps, so a restart has to release it before a
    // new handle overwrites it. Without a restart a running sound is left to play on, while an
    // alternative sound may play over it.
    if (bRestart)
        StopFireSound();
    else if (m_iFireSound >= 0 && !bAlternative)
        return;
    // The eight fire sounds lie in a row from H_SOUND_FIRE, picked by three bits: master 4,
    // silenced 2, alternative 1. A silenced shot by the master gives 6, a dry fire 5. Changing the
    // order of those hashes would select the wrong sounds.
    unsigned int const uIndex = (bMaster ? 4u : 0u) + (bSilenced ? 2u : 0u) + (bAlternative ? 1u : 0u);
    unsigned int const uEvent = pxFirearm->GetHash(static_cast<F::Hash>(F::H_SOUND_FIRE + uIndex));
    // A firearm may leave a variant out with a zero hash. Nothing is played then, though a restart
    // has already stopped the previous sound.
    if (!uEvent)
        return;
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xMarker;
    if (!GetMarkerLocationFromAttachment(pxFirearm->GetHash(F::H_SOUND_MARKER_FIRE), kuDefaultMuzzleMarker, xPosition,
                                         xMarker))
        m_rxItem.GetPosition(xPosition);
    int const iHandle = rxN.PlaySound(uEvent, xPosition, GetOwnerGUID(), fVolume);
    // An alternative sound is started and let go: its handle goes neither to the member nor to
    // piHandle, so StopFireSound can't reach it.
    if (bAlternative)
        return;
    m_iFireSound = iHandle;
    m_fFireSoundTimer = 0.0f;
    if (piHandle)
        *piHandle = iHandle;
}

// May be called with nothing playing. Setting the handle back to -1 keeps it from being released
// twice and lets the next automatic shot start a sound.
void ZT_ItemPercept::StopFireSound()
{
    if (m_iFireSound < 0)
        return;
    ZT_ItemPercept_Neighbours::Get().StopSound(m_iFireSound);
    m_iFireSound = -1;
    m_fFireSoundTimer = 0.0f;
}

// Frees the whizz slots by handle alone. Their old position and progress stay behind, which does
// no harm because a slot gets all its fields anew when it is taken.
void ZT_ItemPercept::StopAllSounds()
{
    StopFireSound();
    for (WhizzSlot& rxSlot : m_axWhizz)
    {
        if (rxSlot.m_iSound >= 0)
            ZT_ItemPercept_Neighbours::Get().StopSound(rxSlot.m_iSound);
        rxSlot.m_iSound = -1;
    }
}

// Cuts an automatic weapon's sound once it has run longer than kfFireSoundCut, counted from its
// start. The next shot then finds no handle and starts a new one. Other actions let their sound
// run out.
void ZT_ItemPercept::CheckSoundTimeout()
{
    ZT_ActiveType_Firearm const* pxFirearm = Firearm();
    if (m_iFireSound < 0 || !pxFirearm || pxFirearm->m_uActionKind != ZT_ActiveType_Firearm::ACTION_FULLY_AUTOMATIC)
        return;
    m_fFireSoundTimer += Tolva_Timers::GetFrameTime();
    if (m_fFireSoundTimer > kfFireSoundCut)
        StopFireSound();
}

// A nonzero uEffect replaces the firearm's own flash, and works without a firearm too. The
// suppressor flag switches both the marker and the flash, so they have to be set up as a pair.
void ZT_ItemPercept::PlayMuzzleFlashEffect(unsigned int uEffect)
{
    using namespace ZT_ItemPercept_ShotsLocal;
    ZT_ActiveType_Firearm const* pxFirearm = Firearm();
    bool const bSuppressed = HasFlag(FLAG_SUPPRESSOR);
    unsigned int uMarker = kuDefaultMuzzleMarker;
    unsigned int uFlash = 0;
    if (pxFirearm)
    {
        uMarker = pxFirearm->GetHash(bSuppressed ? F::H_MARKER_SUPPRESSOR_MUZZLE : F::H_MARKER_MUZZLE);
        uFlash = pxFirearm->GetHash(bSuppressed ? F::H_MUZZLE_FLASH_SUPPRESSED : F::H_MUZZLE_FLASH);
    }
    if (uEffect)
        uFlash = uEffect;
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    unsigned int uOn = 0;
    unsigned int uFound = 0;
    // With no flash hash the marker search is skipped. When the search succeeds it also fills uOn
    // and uFound, which are needed to attach the effect afterwards.
    if (!uFlash || !FindMarker(uMarker, kuDefaultMuzzleMarker, xPosition, xOrientation, uOn, uFound))
        return;
    ZT_ItemPercept_Neighbours& rxN = ZT_ItemPercept_Neighbours::Get();
    // The flash rides on the muzzle while it lasts.
    if (unsigned int const uHandle = rxN.CreateEffect(uFlash, xPosition, xOrientation, GetOwnerGUID()))
        rxN.HangEffect(*this, uHandle, uOn, uFound);
}

void ZT_ItemPercept::PlayCameraShake(unsigned int uShake, bool bRestart)
{
    // A running shake is kept unless a restart is asked for, so fully automatic fire doesn't begin
    // it again with each round.
    if (!uShake || (m_iCameraShake >= 0 && !bRestart))
        return;
    // The old shake must stop before its handle is overwritten, or nothing could stop it later.
    StopCameraShake();
    m_iCameraShake = ZT_ItemPercept_Neighbours::Get().StartShake(uShake, GetOwnerGUID());
}

void ZT_ItemPercept::StopCameraShake()
{
    if (m_iCameraShake < 0)
        return;
    ZT_ItemPercept_Neighbours::Get().StopShake(m_iCameraShake);
    m_iCameraShake = -1;
}

// ---- whizz-by ----------------------------------------------------------------------

void ZT_ItemPercept::HandleWhizzByPlayerSFX(unsigned int uCount, Tolva_Vector_3 const* pxPoints, ZT_AmmoType const& rxAmmo)
{
    ZT_ItemPercept_Neighbours& rxN = ZT_ItemPercept_Neighbours::Get();
    unsigned int uPlayer = 0;
    Tolva_Vector_3 xEyes;
    // The shooter doesn't hear his own bullets pass. Without a local actor there are no ears to
    // measure from.
    if (!pxPoints || !rxN.LocalPlayerEyes(uPlayer, xEyes) || uPlayer == GetOwnerGUID())
        return;
    float const fRadius = rxAmmo.GetWhizzByTriggerRadius();
    // Written as u + 1 < uCount because uCount - 1 would wrap round to a huge number for an empty
    // path. The first segment within range ends the search, so one shot gives at most one whizz.
    for (unsigned int u = 0; u + 1 < uCount; ++u)
    {
        Tolva_Vector_3 const xNearest = ZT_ItemPercept_ShotsLocal::NearestOnSegment(pxPoints[u], pxPoints[u + 1], xEyes);
        // Compares squares to spare a root. A path exactly at the trigger radius still counts as a
        // pass.
        if ((xNearest - xEyes).MagnitudeSqd() > fRadius * fRadius)
            continue;
        // A free slot, else the one furthest on gives way.
        WhizzSlot* pxSlot = nullptr;
        for (WhizzSlot& rxSlot : m_axWhizz)
            if (rxSlot.m_iSound < 0)
            {
                pxSlot = &rxSlot;
                break;
            }
        if (!pxSlot)
        {
            pxSlot = &m_axWhizz[0];
            // With all slots busy the one with the greatest progress has the least left to play.
            // The strict comparison keeps the earlier slot on a tie: 0.2, 0.7, 0.7 picks the
            // second. Its sound must stop before the handle is replaced.
            for (WhizzSlot& rxSlot : m_axWhizz)
                if (rxSlot.m_fProgress > pxSlot->m_fProgress)
                    pxSlot = &rxSlot;
            rxN.StopSound(pxSlot->m_iSound);
            pxSlot->m_iSound = -1;
        }
        Tolva_Vector_3 const xDirection = (pxPoints[u + 1] - pxPoints[u]).GetNormalised();
        // Starts the sound short of the nearest point, on the bullet's line, so that it comes
        // towards the listener and then passes. With nearest z = 5, direction +z and a back-off of
        // 2 it starts at z = 3.
        pxSlot->m_xPosition = xNearest - xDirection * kfWhizzBackOff;
        pxSlot->m_xDirection = xDirection;
        pxSlot->m_fProgress = 0.0f;
        // If no sound starts, the handle is negative and the slot simply counts as free again.
        pxSlot->m_iSound = rxN.PlaySound(rxAmmo.m_uWhizzBySound, pxSlot->m_xPosition, GetOwnerGUID(), 1.0f);
        return;
    }
}

void ZT_ItemPercept::UpdateWhizzByPlayerSFX()
{
    ZT_ItemPercept_Neighbours& rxN = ZT_ItemPercept_Neighbours::Get();
    float const fStep = Tolva_Timers::GetFrameTime() * kfWhizzStepScale;
    for (WhizzSlot& rxSlot : m_axWhizz)
    {
        if (rxSlot.m_iSound < 0)
            continue;
        // fStep is a distance, and progress is that distance over 10, so a sound travels about 10
        // units before its slot is freed. With fStep 0.5 progress grows by 0.05 and ends after
        // about twenty updates.
        float fProgress = rxSlot.m_fProgress + fStep / 10.0f;
        rxSlot.m_fProgress = fProgress < 0.0f ? 0.0f : (fProgress > 1.0f ? 1.0f : fProgress);
        if (rxSlot.m_fProgress < 1.0f)
        {
            rxSlot.m_xPosition += rxSlot.m_xDirection * fStep;
            rxN.MoveSound(rxSlot.m_iSound, rxSlot.m_xPosition);
            continue;
        }
        // Reached at full progress: the sound is released without a last move, and the slot can
        // take a new whizz.
        rxN.StopSound(rxSlot.m_iSound);
        rxSlot.m_iSound = -1;
    }
}
