/*
 * Draws bullet trails as particle effects running along splines, using a fixed pool of slots held
 * in parallel arrays that share one index. AddNewTrail checks a trail, may hold it back for a
 * remote coop player, and otherwise takes a slot, fills its spline and creates the effect; a trail
 * with a ricochet can take a second slot for the part after the bounce. Update must run each
 * frame: it frees slots whose effects have ended, releases held trails, then ages the slots and
 * moves the tracers. Trails also arrive through ReceiveTrailMessage, which feeds the same
 * AddNewTrail path. Initialise has to come first, since without the splines trails are accepted
 * but not drawn.
 */
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_BulletTrail_Manager.h"

#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Tracking_Camera_Path.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"

#include <cmath>
#include <memory>

namespace ZT_BulletTrail_Manager_Local
{
using M = ZT_BulletTrail_Manager;
using Data = ZT_BulletTrail_Data;

// Gives its spline to the effect being made.
class SetSplineFunctor : public Tolva_PFX_Effect_PostCreateFunctor
{
public:
    explicit SetSplineFunctor(ZT_Vector3_Spline const* pxSpline) : m_pxSpline(pxSpline) {}
    void PostCreate(Tolva_PFX_Effect* pxEffect) override
    {
        // The host may hand over no effect, so the pointer is tested before the spline is set.
        if (pxEffect)
            pxEffect->SetSpline(m_pxSpline, false);
    }

private:
    // Not owned; it points at a slot's spline in the pool.
    ZT_Vector3_Spline const* m_pxSpline;
};

// Null until Initialise and again after Shutdown, which is how the rest of the code tells whether
// the manager is running.
std::unique_ptr<ZT_Vector3_Spline[]> s_pxSplines;
// 0 marks a free slot. While the slot's age is negative this holds the hash of an effect still to
// be created; from age 0 on it holds the handle of a created effect. Test the age before giving
// the value to the effect host.
unsigned int s_auBulletPFXID[M::kuMaxTrails] = {};
// Seconds since the effect started. Negative means a ricochet tracer is still waiting, and the
// size is the time left: -0.05 starts after 0.05 s of game time.
float s_afPFXAge[M::kuMaxTrails] = {};
// Distance covered per second along the spline; multiplied by the age it gives the tracer's place.
float s_afMuzzleVelocity[M::kuMaxTrails] = {};
// A running tracer that reached its spline's end has been told to stop.
bool s_abTracerStopped[M::kuMaxTrails] = {};
// One held trail per player, indexed by player index. A slot is empty when its m_uShooterGuid is
// kuNoGuid; the other fields then mean nothing.
Data s_axDelayedCoopBulletTrails[M::kuMaxDelayedTrails];
// Trails given a slot since the manager was initialised (ricochet halves not
// counted).
unsigned int s_uTrailsLaid = 0;

// Used whenever no replacement has been set, so Get can return a reference without a null case.
ZT_BulletTrail_Neighbours s_xDefaultNeighbours;
ZT_BulletTrail_Neighbours* s_pxNeighbours = nullptr;

// Frees the slot's bookkeeping only. The spline keeps its old points until SetPoints fills it
// again, and the effect is not stopped here, so a caller that wants it stopped must do so before
// the handle is lost.
static void ClearSlot(unsigned int uSlot)
{
    s_auBulletPFXID[uSlot] = 0;
    s_afPFXAge[uSlot] = 0.0f;
    s_afMuzzleVelocity[uSlot] = 0.0f;
    s_abTracerStopped[uSlot] = false;
}

static void EmptyDelayedSlots()
{
    for (Data& rxSlot : s_axDelayedCoopBulletTrails)
        rxSlot.m_uShooterGuid = M::kuNoGuid;
}

// Guards the fixed point array and the arithmetic that follows. A ricochet index equal to the
// point count is allowed, because that is how a trail without a ricochet is written.
static bool IsWellFormed(Data const& rxData)
{
    if (rxData.m_uPointCount > Data::kuMaxPoints || rxData.m_uRicochetIndex > rxData.m_uPointCount)
    {
        Tolva_CommandConsole::Printf("Bullet trail refused: %u points, ricochet index %u (at most 32 points)",
                                     rxData.m_uPointCount, rxData.m_uRicochetIndex);
        return false;
    }
    // The velocity is later a divisor and a factor for ages and distances, so one bad value would
    // spread into slot choice and effect positions. The loop ends at the first bad point.
    bool bFinite = Tolva_IsFinite(rxData.m_xDirection) && std::isfinite(rxData.m_fMuzzleVelocity);
    for (unsigned int i = 0; bFinite && i < rxData.m_uPointCount; ++i)
        bFinite = Tolva_IsFinite(rxData.m_axPoints[i]);
    if (!bFinite)
        Tolva_CommandConsole::Printf("Bullet trail refused: a value is not finite");
    return bFinite;
}

static Tolva_Matrix_3x3 OrientationAlong(Tolva_Vector_3 const& rxDirection)
{
    Tolva_Matrix_3x3 xOrientation;
    Tolva_Maths::OrientationFromDirection(xOrientation, rxDirection);
    return xOrientation;
}

// Emptied first so that no straight mark of the slot's last trail stays; the
// spline keeps its storage.
static void SetPoints(ZT_Vector3_Spline& rxSpline, unsigned int uCount, Tolva_Vector_3 const* pxPoints)
{
    // With a count of 0 no point is meant to be taken from the pointer, yet callers still pass a
    // valid one.
    rxSpline.SetPointPositions(0, pxPoints);
    if (uCount)
        rxSpline.SetPointPositions(uCount, pxPoints);
}

static void MarkStraight(ZT_Vector3_Spline& rxSpline, unsigned int uPoint)
{
    // Flags are combined with those already there. The spline has to be told of the edit through
    // OnChanged, as after each direct change to a point in this code.
    rxSpline.GetPointForEdit(uPoint).m_uFlags |= ZT_Vector3_Spline::Point::FLAG_STRAIGHT;
    rxSpline.OnChanged();
}

// Places a tracer at a distance along its spline, pointing along it.
static void PlaceOnSpline(unsigned int& ruHandle, ZT_Vector3_Spline const& rxSpline, float fDistance)
{
    Tolva_Vector_3 xPosition;
    Tolva_Vector_3 xTangent;
    rxSpline.GetPositionFromDistance(fDistance, xPosition);
    rxSpline.GetTangentFromDistance(fDistance, xTangent);
    Tolva_PFX_EffectHost::Get().SetEffectPosition(ruHandle, xPosition, OrientationAlong(xTangent), false);
}
} // namespace ZT_BulletTrail_Manager_Local

// ---- neighbours --------------------------------------------------------------

ZT_BulletTrail_Shooter ZT_BulletTrail_Neighbours::GetShooter(unsigned int uGuid)
{
    // Returned untouched when there is no such actor, so callers test m_bExists before relying on
    // the other facts.
    ZT_BulletTrail_Shooter xShooter;
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid);
    if (!pxActor)
        return xShooter;
    xShooter.m_bExists = true;
    xShooter.m_bPlayer = pxActor->IsPlayer();
    xShooter.m_bLocalPlayer = ZT_Game_Core::IsLocalPlayer(uGuid);
    xShooter.m_iPlayerIndex = ZT_ClientEntity_PlayerInfo::GetPlayerIndexByGuid(pxActor->GetPlayerInfoGuid());
    ZT_Equipment_Interface const& rxHands = pxActor->GetEquipment(0);
    // Item state, time in state and aiming state are read only when the hands hold something;
    // m_bHasEquipment tells callers whether these were filled.
    if (rxHands.Exists())
    {
        xShooter.m_bHasEquipment = true;
        xShooter.m_uAimingStateVisible = rxHands.CurrentAimingStateVisible(false);
        xShooter.m_iItemState = rxHands.CurrentState();
        xShooter.m_fTimeInState = rxHands.CurrentTimeInState();
    }
    return xShooter;
}

bool ZT_BulletTrail_Neighbours::GetMarkerPositionFromPercept(unsigned int uGuid, unsigned int uMarker, Tolva_Vector_3& rxPosition)
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid);
    Tolva_Matrix_3x3 xOrientation;
    // The marker's orientation is required by the call but dropped; only the position and the
    // success flag go back.
    return pxActor && pxActor->GetEquipment(0).GetMarkerPositionFromPercept(uMarker, rxPosition, xOrientation);
}

bool ZT_BulletTrail_Neighbours::IsLocalPlayer(unsigned int uGuid) { return ZT_Game_Core::IsLocalPlayer(uGuid); }

ZT_BulletTrail_Neighbours& ZT_BulletTrail_Neighbours::Get()
{
    using namespace ZT_BulletTrail_Manager_Local;
    return s_pxNeighbours ? *s_pxNeighbours : s_xDefaultNeighbours;
}

// Keeps just the pointer, so the object must outlive its use here. Passing null brings the default
// neighbours back.
void ZT_BulletTrail_Neighbours::Set(ZT_BulletTrail_Neighbours* pxNeighbours)
{
    ZT_BulletTrail_Manager_Local::s_pxNeighbours = pxNeighbours;
}

// ---- life cycle --------------------------------------------------------------

void ZT_BulletTrail_Manager::Initialise()
{
    using namespace ZT_BulletTrail_Manager_Local;
    // The splines are allocated once; a repeated call keeps them and only empties the slots.
    if (!s_pxSplines)
    {
        s_pxSplines = std::make_unique<ZT_Vector3_Spline[]>(kuMaxTrails);
        // Room for a whole trail up front: adding one never allocates.
        Tolva_Vector_3 axFull[ZT_BulletTrail_Data::kuMaxPoints];
        for (unsigned int i = 0; i < kuMaxTrails; ++i)
            SetPoints(s_pxSplines[i], ZT_BulletTrail_Data::kuMaxPoints, axFull);
    }
    Tolva_Vector_3 const xNone;
    for (unsigned int i = 0; i < kuMaxTrails; ++i)
    {
        // Takes out the placeholder points used to reserve room, or the last session's trails on a
        // repeated call.
        SetPoints(s_pxSplines[i], 0, &xNone);
        ClearSlot(i);
    }
    EmptyDelayedSlots();
    s_uTrailsLaid = 0;
}

// Held trails are dropped without being drawn. The count of trails laid is left as it was, so it
// can still be read until the next Initialise.
void ZT_BulletTrail_Manager::Shutdown()
{
    using namespace ZT_BulletTrail_Manager_Local;
    s_pxSplines.reset();
    for (unsigned int i = 0; i < kuMaxTrails; ++i)
        ClearSlot(i);
    EmptyDelayedSlots();
}

bool ZT_BulletTrail_Manager::IsInitialised() { return ZT_BulletTrail_Manager_Local::s_pxSplines != nullptr; }

void ZT_BulletTrail_Manager::Test_Reset()
{
    Shutdown();
    ZT_BulletTrail_Manager_Local::s_uTrailsLaid = 0;
    ZT_BulletTrail_Neighbours::Set(nullptr);
}

// ---- adding ------------------------------------------------------------------

bool ZT_BulletTrail_Manager::HasRicochetPoint(ZT_BulletTrail_Data const& rxData)
{
    // An index equal to the count means no ricochet. With 5 points, index 2 is a ricochet and
    // index 5 is none.
    return rxData.m_uRicochetIndex < rxData.m_uPointCount;
}

bool ZT_BulletTrail_Manager::ShouldUseAMPTrails()
{
    // Chooses between two ways of moving an effect. When true, Update places the tracer along the
    // spline by age and velocity; when false, the effect is given the spline at creation and
    // Update only ages it.
    return ZT_Settings::s_bUseAMPTracersInSP || ZT_Settings::GetGameModeRules().IsAdversarialMP();
}

// Returns true only when the trail was stored, in which case the caller must not draw it now. It
// applies to remote players in coop whose visible aiming state is 0; UpdateDelayed lays the trail
// later.
bool ZT_BulletTrail_Manager::TryDelay(ZT_BulletTrail_Data const& rxData)
{
    using namespace ZT_BulletTrail_Manager_Local;
    if (!ZT_Settings::IsCoop())
        return false;
    ZT_BulletTrail_Shooter const xShooter = ZT_BulletTrail_Neighbours::Get().GetShooter(rxData.m_uShooterGuid);
    // Without the shooter's equipment facts there is no firing to wait for.
    if (!xShooter.m_bExists || !xShooter.m_bPlayer || xShooter.m_bLocalPlayer || !xShooter.m_bHasEquipment ||
        xShooter.m_iPlayerIndex < 0 || xShooter.m_iPlayerIndex >= static_cast<int>(kuMaxDelayedTrails) ||
        xShooter.m_uAimingStateVisible != 0)
        return false;
    // The player index was range-checked above, as it comes from a lookup that can give a value
    // outside the array.
    Data& rxSlot = s_axDelayedCoopBulletTrails[xShooter.m_iPlayerIndex];
    // One trail is held per player. If a second arrives while the first waits, it is not queued
    // and the caller lays it at once.
    if (rxSlot.m_uShooterGuid != kuNoGuid)
        return false;
    rxSlot = rxData;
    return true;
}

// False means only that the data was malformed. True covers a trail that was drawn, one that was
// held, and one dropped because trails are off, the manager is not initialised or no slot could be
// had.
bool ZT_BulletTrail_Manager::AddNewTrail(ZT_BulletTrail_Data const& rxData, bool bAllowDelay)
{
    using namespace ZT_BulletTrail_Manager_Local;
    if (!IsWellFormed(rxData))
        return false;
    if (!s_pxSplines || !ZT_Settings::s_xGame.m_bBulletTrails)
        return true;
    // Done before a slot is sought, so that slots of finished effects are reused before a running
    // trail is cut short.
    CleanUnusedPFX();
    if (bAllowDelay && TryDelay(rxData))
        return true;
    unsigned int const uSlot = GetNewSplineIndex();
    if (uSlot == kuNoSlot)
        return true;
    // Counted once a slot is taken, whether or not the host then makes an effect.
    ++s_uTrailsLaid;
    ZT_Vector3_Spline& rxSpline = s_pxSplines[uSlot];
    bool const bRicochet = HasRicochetPoint(rxData);
    // The ricochet point belongs to both halves, so they meet. With 5 points and index 2, this
    // spline gets points 0 to 2 and the ricochet spline points 2 to 4.
    SetPoints(rxSpline, bRicochet ? rxData.m_uRicochetIndex + 1 : rxData.m_uPointCount, rxData.m_axPoints);
    Tolva_Vector_3 xStart = rxData.m_axPoints[0];
    // Must follow SetPoints, which would overwrite the moved point, and precede Create, which uses
    // xStart. The ricochet delay below also depends on it, as the spline's length is measured from
    // the muzzle.
    SetFirstPointToWeaponMuzzle(rxData, rxSpline, xStart);

    bool const bTracers = ShouldUseAMPTrails();
    SetSplineFunctor xFunctor(&rxSpline);
    // If the host returns 0 the slot simply reads as free again.
    s_auBulletPFXID[uSlot] =
        Tolva_PFX_EffectHost::Get().Create(xStart, OrientationAlong(rxData.m_xDirection), rxData.m_uTracerEffectHash,
                                           nullptr, kusEffectFlags, kuNoGuid, bTracers ? nullptr : &xFunctor);
    s_afPFXAge[uSlot] = 0.0f;
    s_afMuzzleVelocity[uSlot] = rxData.m_fMuzzleVelocity;
    s_abTracerStopped[uSlot] = false;

    if (rxData.m_bAllPointsFlagged)
    {
        for (unsigned int i = 0; i < rxSpline.GetNumPoints(); ++i)
            rxSpline.GetPointForEdit(i).m_uFlags |= ZT_Vector3_Spline::Point::FLAG_STRAIGHT;
        rxSpline.OnChanged();
    }
    else if (bRicochet)
        CreateRicochetTrail(rxData, rxSpline.GetLength(), uSlot);
    return true;
}

// Starts the trail at the weapon's visible muzzle instead of the first point given. When the
// shooter or the marker cannot be found, the spline and rxStart both stay as they were.
void ZT_BulletTrail_Manager::SetFirstPointToWeaponMuzzle(ZT_BulletTrail_Data const& rxData, ZT_Vector3_Spline& rxSpline,
                                                         Tolva_Vector_3& rxStart)
{
    // A trail may have no points, and then there is no point 0 to edit.
    if (rxSpline.GetNumPoints() == 0)
        return;
    ZT_BulletTrail_Neighbours& rxNeighbours = ZT_BulletTrail_Neighbours::Get();
    if (!rxNeighbours.GetShooter(rxData.m_uShooterGuid).m_bExists)
        return;
    Tolva_Vector_3 xMuzzle;
    // The muzzle position did not pass through IsWellFormed, so it gets its own check for finite
    // values.
    if (!rxNeighbours.GetMarkerPositionFromPercept(rxData.m_uShooterGuid, kuMuzzleMarker, xMuzzle) ||
        !Tolva_IsFinite(xMuzzle))
        return;
    rxSpline.GetPointForEdit(0).m_xPosition = xMuzzle;
    rxSpline.OnChanged();
    // Kept equal to the spline's first point, so the effect is created where its path begins.
    rxStart = xMuzzle;
}

void ZT_BulletTrail_Manager::CreateRicochetTrail(ZT_BulletTrail_Data const& rxData, float fLength, unsigned int uTrailSlot)
{
    using namespace ZT_BulletTrail_Manager_Local;
    // Never the trail's own slot: it may be the oldest of equals.
    unsigned int const uSlot = GetNewSplineIndex(uTrailSlot);
    // From here until a handle or hash is stored the slot's id is 0, so each early return leaves
    // it free.
    if (uSlot == kuNoSlot)
        return;
    ZT_Vector3_Spline& rxSpline = s_pxSplines[uSlot];
    unsigned int const uFirst = rxData.m_uRicochetIndex;
    SetPoints(rxSpline, rxData.m_uPointCount - uFirst, rxData.m_axPoints + uFirst);
    // Happens when the ricochet is the last point: with 5 points and index 4 only one is left,
    // which makes no path. The two marks below also need points 0 and 1 to exist.
    if (rxSpline.GetNumPoints() < 2)
        return;
    MarkStraight(rxSpline, 0);
    MarkStraight(rxSpline, 1);
    // A trail without a ricochet effect of its own reuses its tracer effect.
    unsigned int const uHash = rxData.m_uRicochetEffectHash ? rxData.m_uRicochetEffectHash : rxData.m_uTracerEffectHash;
    if (uHash == 0)
        return;
    s_afMuzzleVelocity[uSlot] = rxData.m_fMuzzleVelocity;
    s_abTracerStopped[uSlot] = false;
    // The velocity is tested because the delay is a division by it; without a positive velocity
    // the ricochet effect starts at once.
    if (ShouldUseAMPTrails() && rxData.m_fMuzzleVelocity > 0.0f)
    {
        // Started by Update once the bullet would have reached the ricochet.
        s_auBulletPFXID[uSlot] = uHash;
        // Negative travel time of the first half. A length of 50 at velocity 800 gives -0.0625, so
        // the ricochet tracer appears after 0.0625 s.
        s_afPFXAge[uSlot] = -fLength / rxData.m_fMuzzleVelocity;
        return;
    }
    SetSplineFunctor xFunctor(&rxSpline);
    s_auBulletPFXID[uSlot] = Tolva_PFX_EffectHost::Get().Create(rxData.m_axPoints[uFirst], OrientationAlong(rxData.m_xDirection),
                                                                uHash, nullptr, kusEffectFlags, kuNoGuid, &xFunctor);
    s_afPFXAge[uSlot] = 0.0f;
}

// ---- slots -------------------------------------------------------------------

unsigned int ZT_BulletTrail_Manager::GetNewSplineIndex() { return GetNewSplineIndex(kuNoSlot); }

// Returns the first free slot, or else takes the oldest one, skipping uKeep. The returned slot
// always has id 0. Passing kuNoSlot as uKeep skips nothing, as it is also the answer for no slot
// found.
unsigned int ZT_BulletTrail_Manager::GetNewSplineIndex(unsigned int uKeep)
{
    using namespace ZT_BulletTrail_Manager_Local;
    unsigned int uOldest = kuNoSlot;
    // Waiting tracers have negative ages, so a running effect is taken before them, and one with a
    // second or more to wait is never taken. If only such slots are left the result is kuNoSlot.
    float fOldest = -1.0f;
    for (unsigned int i = 0; i < kuMaxTrails; ++i)
    {
        if (i == uKeep)
            continue;
        if (s_auBulletPFXID[i] == 0)
            return i;
        // Among ages 0.4, 0.9 and -0.2 the slot at 0.9 is chosen. The strict comparison gives
        // equal ages to the lower index.
        if (s_afPFXAge[i] > fOldest)
        {
            fOldest = s_afPFXAge[i];
            uOldest = i;
        }
    }
    if (uOldest == kuNoSlot)
        return kuNoSlot;
    // A waiting slot holds an effect hash, not a handle, so there is nothing to stop.
    if (s_afPFXAge[uOldest] >= 0.0f)
        Tolva_PFX_EffectHost::Get().StopEffect(s_auBulletPFXID[uOldest], true);
    ClearSlot(uOldest);
    return uOldest;
}

void ZT_BulletTrail_Manager::CleanUnusedPFX()
{
    using namespace ZT_BulletTrail_Manager_Local;
    Tolva_PFX_EffectHost& rxHost = Tolva_PFX_EffectHost::Get();
    // Waiting slots are left out because their id is a hash; looking it up as a handle would find
    // no effect and wipe the tracer before it starts.
    for (unsigned int i = 0; i < kuMaxTrails; ++i)
        if (s_auBulletPFXID[i] != 0 && s_afPFXAge[i] >= 0.0f && !rxHost.GetEffect(s_auBulletPFXID[i]))
            ClearSlot(i);
}

// Copies the node positions, for which pxPositions needs room for uCount entries, and returns the
// ricochet index in the form the trail data uses: uCount when there is none.
unsigned int ZT_BulletTrail_Manager::ConvertNodesToPositions(ZT_Ballistics_PathNode const* pxNodes, unsigned int uCount,
                                                             Tolva_Vector_3* pxPositions)
{
    unsigned int uRicochet = uCount;
    for (unsigned int i = 0; i < uCount; ++i)
    {
        pxPositions[i] = pxNodes[i].m_xPosition;
        unsigned short const usType = pxNodes[i].m_usType;
        // The whole type must match, so a ricochet node carrying other flags is not counted. The
        // loop runs on after a match, so the last of several ricochets is the one returned.
        if (usType == (ZT_PATHNODE_RICOCHET | ZT_PATHNODE_ENVIRONMENT) ||
            usType == (ZT_PATHNODE_RICOCHET | ZT_PATHNODE_ATTACHMENT))
            uRicochet = i;
    }
    return uRicochet;
}

// ---- the frame ---------------------------------------------------------------

void ZT_BulletTrail_Manager::UpdateDelayed()
{
    using namespace ZT_BulletTrail_Manager_Local;
    for (Data& rxSlot : s_axDelayedCoopBulletTrails)
    {
        if (rxSlot.m_uShooterGuid == kuNoGuid)
            continue;
        ZT_BulletTrail_Shooter const xShooter = ZT_BulletTrail_Neighbours::Get().GetShooter(rxSlot.m_uShooterGuid);
        // With the shooter gone there is no muzzle or firing to wait for, and the trail is dropped
        // undrawn.
        if (!xShooter.m_bExists)
            rxSlot.m_uShooterGuid = kuNoGuid;
        else if (xShooter.m_iItemState == kiFireState && xShooter.m_fTimeInState > kfCoopFireHold)
        {
            // Copied before the slot is emptied, because emptying overwrites the shooter guid that
            // AddNewTrail needs to find the muzzle.
            Data const xHeld = rxSlot;
            rxSlot.m_uShooterGuid = kuNoGuid;
            // Delay is switched off here; otherwise TryDelay could put the trail straight back
            // into the slot just emptied.
            AddNewTrail(xHeld, false);
        }
    }
}

void ZT_BulletTrail_Manager::UpdateSlot(unsigned int uSlot, bool bTracers, float fGameTime)
{
    using namespace ZT_BulletTrail_Manager_Local;
    ZT_Vector3_Spline const& rxSpline = s_pxSplines[uSlot];
    Tolva_PFX_EffectHost& rxHost = Tolva_PFX_EffectHost::Get();
    float const fVelocity = s_afMuzzleVelocity[uSlot];
    float const fLength = rxSpline.GetLength();
    if (s_afPFXAge[uSlot] < 0.0f)
    {
        // A waiting ricochet tracer: it ages with the game, and once the
        // bullet reaches the ricochet point it starts there, placed where
        // the bullet has got to along the ricochet spline.
        s_afPFXAge[uSlot] += fGameTime;
        if (s_afPFXAge[uSlot] < 0.0f)
            return;
        Tolva_Vector_3 xStart;
        Tolva_Vector_3 xEnd;
        rxSpline.GetPositionFromDistance(0.0f, xStart);
        rxSpline.GetPositionFromDistance(fLength, xEnd);
        // The stored id is still the effect hash here; the handle returned by Create replaces it.
        unsigned int uHandle = rxHost.Create(xStart, OrientationAlong((xEnd - xStart).GetNormalised()), s_auBulletPFXID[uSlot],
                                             nullptr, kusEffectFlags, kuNoGuid, nullptr);
        s_auBulletPFXID[uSlot] = uHandle;
        // The age is no longer negative, so the slot must not keep an id that would be read as a
        // running effect.
        if (uHandle == 0)
        {
            ClearSlot(uSlot);
            return;
        }
        // Uses the part of the frame left after the bullet reached the ricochet. An age of -0.010
        // plus a frame of 0.016 leaves 0.006 s, which at velocity 800 is 4.8 along the spline.
        float const fDistance = s_afPFXAge[uSlot] * fVelocity;
        PlaceOnSpline(uHandle, rxSpline, fDistance < fLength ? fDistance : fLength);
        // PlaceOnSpline takes the handle by reference, so it is stored again in case it was
        // changed.
        s_auBulletPFXID[uSlot] = uHandle;
        return;
    }
    // The effect has ended; CleanUnusedPFX frees the slot the next time it runs.
    if (!rxHost.GetEffect(s_auBulletPFXID[uSlot]))
        return;
    float const fPrevious = s_afPFXAge[uSlot];
    // Needed even when tracers are off, because GetNewSplineIndex picks the oldest slot by this
    // age.
    s_afPFXAge[uSlot] += fGameTime;
    if (!bTracers)
        return;
    // Tests the age before this frame, so the tracer is shown at the very end once before it is
    // stopped. For length 100, velocity 800 and frames of 0.05 s it is placed at 40, 80 and then
    // 100 (120 held back to the end); the fourth frame finds 120 behind it and stops it.
    if (fPrevious * fVelocity < fLength)
    {
        float const fDistance = s_afPFXAge[uSlot] * fVelocity;
        PlaceOnSpline(s_auBulletPFXID[uSlot], rxSpline, fDistance < fLength ? fDistance : fLength);
    }
    else if (!s_abTracerStopped[uSlot])
    {
        rxHost.StopEffect(s_auBulletPFXID[uSlot], false);
        // Remembers the stop so it is sent once, while the slot stays in use until the host no
        // longer has the effect.
        s_abTracerStopped[uSlot] = true;
    }
}

// ---- the trail message -------------------------------------------------------

bool ZT_BulletTrail_Manager::IsTrailMessage(unsigned short usMessageID)
{
    return usMessageID == ZT_EntityDamage_Message_Trail::kusPlainID || usMessageID == ZT_EntityDamage_Message_Trail::kusPackedID;
}

bool ZT_BulletTrail_Manager::ForwardTrailMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || !IsTrailMessage(pxMessage->usMsgID))
        return false;
    // Entity guid 999 keeps the message's own: the shooter.
    Tolva_Network::Forward(pxMessage, TOLVA_MSGTARGET_OTHER_CLIENTS, 999, false, true);
    return true;
}

bool ZT_BulletTrail_Manager::ReceiveTrailMessage(Tolva_Message const* pxMessage)
{
    // The result says whether the message was a trail message, not whether a trail was laid: it is
    // true even when the data cannot be read.
    if (!pxMessage || !IsTrailMessage(pxMessage->usMsgID))
        return false;
    // The local player's own trails are not laid from messages.
    if (ZT_BulletTrail_Neighbours::Get().IsLocalPlayer(pxMessage->uEntityGuid))
        return true;
    ZT_BulletTrail_Data xTrail;
    if (ZT_EntityDamage_Message_Trail::Receive(xTrail, pxMessage->pData, pxMessage->uDataSize))
        AddNewTrail(xTrail, true);
    return true;
}

void ZT_BulletTrail_Manager::Update()
{
    using namespace ZT_BulletTrail_Manager_Local;
    if (!s_pxSplines)
        return;
    CleanUnusedPFX();
    // Runs before the slot loop, so a held trail released now is aged and moved in this same
    // frame.
    UpdateDelayed();
    bool const bTracers = ShouldUseAMPTrails();
    float const fGameTime = Tolva_Timers::GetGameTime();
    for (unsigned int i = 0; i < kuMaxTrails; ++i)
        if (s_auBulletPFXID[i] != 0)
            UpdateSlot(i, bTracers, fGameTime);
}

// ---- queries -----------------------------------------------------------------

ZT_Vector3_Spline const* ZT_BulletTrail_Manager::GetSpline(unsigned int uSlot)
{
    using namespace ZT_BulletTrail_Manager_Local;
    return s_pxSplines && uSlot < kuMaxTrails ? &s_pxSplines[uSlot] : nullptr;
}

unsigned int ZT_BulletTrail_Manager::GetSlotHandle(unsigned int uSlot)
{
    // For a slot with a negative age this is the hash of the effect to come, not a handle.
    return uSlot < kuMaxTrails ? ZT_BulletTrail_Manager_Local::s_auBulletPFXID[uSlot] : 0u;
}

float ZT_BulletTrail_Manager::GetSlotAge(unsigned int uSlot)
{
    return uSlot < kuMaxTrails ? ZT_BulletTrail_Manager_Local::s_afPFXAge[uSlot] : 0.0f;
}

unsigned int ZT_BulletTrail_Manager::GetNumTrailsInUse()
{
    unsigned int uCount = 0;
    // Waiting ricochet tracers count as in use, since their id is not 0.
    for (unsigned int const uHandle : ZT_BulletTrail_Manager_Local::s_auBulletPFXID)
        uCount += uHandle != 0;
    return uCount;
}

unsigned int ZT_BulletTrail_Manager::GetNumTrailsLaid() { return ZT_BulletTrail_Manager_Local::s_uTrailsLaid; }

unsigned int ZT_BulletTrail_Manager::GetDelayedOwner(unsigned int uPlayerIndex)
{
    // kuNoGuid is the answer both for an empty slot and for an index out of range.
    return uPlayerIndex < kuMaxDelayedTrails
               ? ZT_BulletTrail_Manager_Local::s_axDelayedCoopBulletTrails[uPlayerIndex].m_uShooterGuid
               : kuNoGuid;
}
