/*
 * Works out, once per frame, the pose of a camera that follows the focused actor. Update runs the
 * steps in a fixed order, and later steps read members that earlier ones wrote: the orientation
 * picks the point on the offset curves, and the offsets and orientation together give the
 * position. Derived cameras supply the offset step and can ease towards a PositionData with the
 * blend helpers. Those sets are filled from a blueprint beforehand. BeginUsingWithActor seeds the
 * pose from the handler, and m_bJustBegun makes the blends snap until Update has completed once.
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_Game_Camera.h"

#include <cmath>

#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_State.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"

namespace ZT_Game_Camera_Local
{
namespace
{
using Curve = Tolva_Graph<Tolva_Vector_3>;

// The curve a hash parameter names in the camera blueprint type's store;
// bPresent tells whether the parameter exists at all.
Curve const* ReadCurve(Tolva_Blueprint const& rxBP, unsigned int uName, bool& rbPresent)
{
    Tolva_Value const* pxValue = rxBP.GetParameterValueByHashID(uName);
    // Set before the type test, so a parameter of another type counts as present while the curve
    // is null. InitialiseFromBlueprint then keeps the null instead of taking the parent's curve.
    rbPresent = pxValue != nullptr;
    if (!pxValue || pxValue->GetValueType() != Tolva_Value::VALUE_TYPE_HASH)
        return nullptr;
    return Tolva_Blueprint_System::GetGraph<Tolva_Vector_3>(ZT_Camera::kuBlueprintType, pxValue->GetHash());
}

Tolva_Vector_3 ReadVector(Tolva_Blueprint const& rxBP, unsigned int uPrefix, char const* szStem,
                          Tolva_Vector_3 const& rxDefault)
{
    // Each component falls back on its own: a blueprint that gives only ".Offset.Y" keeps X and Z
    // from the default.
    unsigned int const uStem = Tolva_ConcatenateHashID(uPrefix, szStem);
    return Tolva_Vector_3(rxBP.GetParameterAsFloat(Tolva_ConcatenateHashID(uStem, ".X"), rxDefault.x),
                          rxBP.GetParameterAsFloat(Tolva_ConcatenateHashID(uStem, ".Y"), rxDefault.y),
                          rxBP.GetParameterAsFloat(Tolva_ConcatenateHashID(uStem, ".Z"), rxDefault.z));
}

// The curve rule shared by offsets and pivots: the side's own curve, a
// right curve mirrored in x for the left, else the fixed vectors.
Tolva_Vector_3 Select(bool bUseCurve, Curve const* pxRight, Curve const* pxLeft, Tolva_Vector_3 const& rxRight,
                      Tolva_Vector_3 const& rxLeft, float fT, bool bLeft)
{
    // With the flag off the curves are ignored even when they are set.
    if (bUseCurve)
    {
        if (!bLeft && pxRight)
            return pxRight->GetValueAtTime(fT);
        if (bLeft && pxLeft)
            return pxLeft->GetValueAtTime(fT);
        // A right curve wins over the fixed left vector, which is reached only when neither curve
        // exists or the flag is off. A right value of (0.5, -1.7, -2.5) becomes (-0.5, -1.7,
        // -2.5).
        if (bLeft && pxRight)
        {
            Tolva_Vector_3 xValue = pxRight->GetValueAtTime(fT);
            xValue.x = -xValue.x;
            return xValue;
        }
    }
    return bLeft ? rxLeft : rxRight;
}

} // namespace
} // namespace ZT_Game_Camera_Local

void ZT_Game_Camera::PositionData::InitialiseFromBlueprint(Tolva_Blueprint const& rxBP, unsigned int uPrefix,
                                                           PositionData const* pxParent)
{
    using namespace ZT_Game_Camera_Local;
    Tolva_Vector_3 const xZero;
    bool bPresent = false;

    // Without a parent, offsets default to using their curve and pivots to their fixed vector.
    m_bOffsetUsesCurve = rxBP.GetParameterAsBool(Tolva_ConcatenateHashID(uPrefix, ".Offset.UseGraph"),
                                                 pxParent ? pxParent->m_bOffsetUsesCurve : true);
    m_pxOffsetCurve = ReadCurve(rxBP, Tolva_ConcatenateHashID(uPrefix, ".Offset"), bPresent);
    // Only an absent parameter inherits the parent's curve.
    if (!bPresent && pxParent)
        m_pxOffsetCurve = pxParent->m_pxOffsetCurve;
    m_xOffset = ReadVector(rxBP, uPrefix, ".Offset", pxParent ? pxParent->m_xOffset : xZero);

    m_bPivotUsesCurve = rxBP.GetParameterAsBool(Tolva_ConcatenateHashID(uPrefix, ".Pivot.UseGraph"),
                                                pxParent ? pxParent->m_bPivotUsesCurve : false);
    m_pxPivotCurve = ReadCurve(rxBP, Tolva_ConcatenateHashID(uPrefix, ".Pivot"), bPresent);
    if (!bPresent && pxParent)
        m_pxPivotCurve = pxParent->m_pxPivotCurve;
    m_xPivot = ReadVector(rxBP, uPrefix, ".Pivot", pxParent ? pxParent->m_xPivot : xZero);
    m_xCollisionPoint = ReadVector(rxBP, uPrefix, ".CollisionPoint", pxParent ? pxParent->m_xCollisionPoint : xZero);

    // The left values come last because their defaults are this set's own right values, just read
    // above, and not the parent's left ones. A missing left curve stays null, and Select then
    // mirrors the right curve if there is one.
    m_pxLeftOffsetCurve = ReadCurve(rxBP, Tolva_ConcatenateHashID(uPrefix, ".Offset.Left"), bPresent);
    m_xLeftOffset = ReadVector(rxBP, uPrefix, ".Offset.Left", m_xOffset);
    m_pxLeftPivotCurve = ReadCurve(rxBP, Tolva_ConcatenateHashID(uPrefix, ".Pivot.Left"), bPresent);
    m_xLeftPivot = ReadVector(rxBP, uPrefix, ".Pivot.Left", m_xPivot);
    m_xLeftCollisionPoint = ReadVector(rxBP, uPrefix, ".CollisionPoint.Left", m_xCollisionPoint);
}

Tolva_Vector_3 ZT_Game_Camera::PositionData::GetOffSet(float fT, bool bLeft) const
{
    return ZT_Game_Camera_Local::Select(m_bOffsetUsesCurve, m_pxOffsetCurve, m_pxLeftOffsetCurve, m_xOffset,
                                        m_xLeftOffset, fT, bLeft);
}

Tolva_Vector_3 ZT_Game_Camera::PositionData::GetPivot(float fT, bool bLeft) const
{
    return ZT_Game_Camera_Local::Select(m_bPivotUsesCurve, m_pxPivotCurve, m_pxLeftPivotCurve, m_xPivot,
                                        m_xLeftPivot, fT, bLeft);
}

void ZT_Game_Camera::ReadSets(Tolva_Blueprint const& rxBP, SetSource const* pxSources, unsigned int uCount,
                              PositionData* pxSets)
{
    // A parent's values are copied while its child is read and no link is kept, so a parent listed
    // after its child would hand over whatever its slot held before.
    for (unsigned int u = 0; u < uCount; ++u)
        pxSets[pxSources[u].uSet].InitialiseFromBlueprint(
            rxBP, pxSources[u].uPrefix, pxSources[u].uParent == kuNoParent ? nullptr : &pxSets[pxSources[u].uParent]);
}

void ZT_Game_Camera::Reset()
{
    ZT_Camera::Reset();
    m_xPivot = Tolva_Vector_3();
    m_xPivotOffset = kxPivotOffset;
    m_xCameraOffset = kxCameraOffset;
    m_xCollisionOffset = kxCollisionOffset;
    m_fOffsetBlendRate = kfOffsetBlendRate;
}

bool ZT_Game_Camera::BeginUsingWithActor(ZT_ClientEntity_Actor const&)
{
    if (m_pxHandler)
    {
        // Blending back to this camera: it resumes where it was.
        if (m_pxHandler->IsBlending() && m_pxHandler->GetPreviousCameraType() == m_eType)
            return true;
        // The direction is taken along with the position because UpdateCameraOrientation rebuilds
        // the orientation from it each frame. Without a handler the camera keeps the pose it has.
        m_xPosition = m_pxHandler->GetCameraPosition();
        m_xDirection = m_pxHandler->GetCameraDirection();
        Tolva_Maths::OrientationFromDirection(m_xOrientation, m_xDirection);
    }
    // Gives the listener a pose that matches the camera before the first Update.
    m_xListenerPosition = m_xPosition;
    m_xListenerOrientation = m_xOrientation;
    m_fNearClip = kfNearClip;
    return true;
}

void ZT_Game_Camera::Update()
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(GetFocusedGuid());
    // The pose stays as it was and m_bJustBegun stays set, so the offsets still snap on the first
    // frame that finds an actor.
    if (!pxActor)
        return;
    UpdateCameraOrientation();
    UpdateOffsetPositions(*pxActor);
    UpdateCameraPositions(*pxActor);
    UpdateCameraNearClip(*pxActor);
    UpdateAudioListenerPosition(*pxActor);
    Tolva_Instance_System::RegisterAffector(m_xPosition, kfAffectorRadius);
    // Cleared last, because BlendOffsetsTo and FollowLaggedPivot test it during the steps above.
    m_bJustBegun = false;
}

float ZT_Game_Camera::YawOf(Tolva_Matrix_3x3 const& rxM)
{
    // These two entries are the ground part of the forward axis. OrientationFromEuler fills them
    // with sy * cx and cy * cx, so while cx is positive the pitch cancels out and the yaw comes
    // back.
    float const fX = rxM(0, 2);
    float const fZ = rxM(2, 2);
    return (fX == 0.0f && fZ == 0.0f) ? 0.0f : std::atan2(fX, fZ);
}

Tolva_Vector_3 ZT_Game_Camera::RotateByYaw(Tolva_Vector_3 const& rxV, float fYaw)
{
    float const fC = std::cos(fYaw);
    float const fS = std::sin(fYaw);
    // At a yaw of a quarter turn, forward (0, 0, 1) becomes (1, 0, 0) and right (1, 0, 0) becomes
    // (0, 0, -1). The height never changes.
    return Tolva_Vector_3(rxV.x * fC + rxV.z * fS, rxV.y, -rxV.x * fS + rxV.z * fC);
}

void ZT_Game_Camera::UpdateCameraPositions(ZT_ClientEntity_Actor const& rxActor)
{
    float const fYaw = YawOf(rxActor.GetCurrentOrientation());
    Tolva_Vector_3 xFocus;
    GetFocusedPosition(rxActor, xFocus);
    m_xPivot = xFocus + RotateByYaw(m_xPivotOffset, fYaw);
    // The pivot turns with the actor's yaw, but the arm from pivot to camera turns with the
    // camera, so looking around swings the camera about the pivot. The default offsets give an arm
    // of (0.5, 0.3, -2.5): to the right, slightly below and behind.
    m_xPosition = m_xPivot + m_xOrientation.Transform(m_xCameraOffset - m_xPivotOffset);
    m_xCollisionPoint = xFocus + RotateByYaw(m_xCollisionOffset, fYaw);
}

void ZT_Game_Camera::UpdateCameraOrientation()
{
    Tolva_Matrix_3x3 xFromDirection;
    Tolva_Maths::OrientationFromDirection(xFromDirection, m_xDirection);
    // Overwrites the whole orientation from m_xDirection, so a turn must be made through the
    // direction to last beyond this step.
    m_xOrientation = OrientationFromEuler(EulerOf(xFromDirection));
}

Tolva_Matrix_3x3 ZT_Game_Camera::OrientationFromEuler(Tolva_Euler_3 const& rxE)
{
    float const cx = std::cos(rxE.x), sx = std::sin(rxE.x);
    float const cy = std::cos(rxE.y), sy = std::sin(rxE.y);
    float const cz = std::cos(rxE.z), sz = std::sin(rxE.z);
    // This is the product yaw * pitch * roll, so roll applies first and yaw last. The forward
    // column is (sy * cx, -sx, cy * cx); as -y is up, a positive pitch looks up.
    return Tolva_Matrix_3x3(cy * cz + sy * sx * sz, -cy * sz + sy * sx * cz, sy * cx, //
                            cx * sz, cx * cz, -sx,                                  //
                            -sy * cz + cy * sx * sz, sy * sz + cy * sx * cz, cy * cx);
}

void ZT_Game_Camera::UpdateAudioListenerPosition(ZT_ClientEntity_Actor const& rxActor)
{
    ZT_Camera_Neighbours& rxNeighbours = ZT_Camera_Neighbours::Get();
    // A grapple kill puts the listener at the camera even when the variable is off. The
    // orientation follows the camera in either case.
    m_xListenerPosition = (dvs_bIsListenerAtCameraPos || rxNeighbours.IsGrappleKilling(rxActor))
                              ? m_xPosition
                              : rxNeighbours.GetPositionForDialogue(rxActor);
    m_xListenerOrientation = m_xOrientation;
}

float ZT_Game_Camera::GetCamHeightFactor() const
{
    // The clamp keeps rounding in the matrix from pushing the curve time outside 0 to 1. A pitch
    // of 30 degrees up gives entry -0.5, factor 0.5 and curve time 0.75.
    return std::fmin(std::fmax(-m_xOrientation(1, 2), -1.0f), 1.0f);
}

void ZT_Game_Camera::BlendOffsetsTowards(PositionData const& rxData, bool bLeft, float fK)
{
    // Reads m_xOrientation, so the orientation step must already have run this frame.
    float const fT = GetGraphTimeValueFromVerticalLookAngle();
    BlendOffsetsTo(rxData.GetPivot(fT, bLeft), rxData.GetOffSet(fT, bLeft), rxData.GetCollision(bLeft), fK);
}

void ZT_Game_Camera::BlendOffsetsTo(Tolva_Vector_3 const& rxPivot, Tolva_Vector_3 const& rxOffset,
                                    Tolva_Vector_3 const& rxCollision, float fK)
{
    // Snapping keeps the view from sliding in from offsets left by Reset or by earlier use.
    if (m_bJustBegun)
    {
        m_xPivotOffset = rxPivot;
        m_xCameraOffset = rxOffset;
        m_xCollisionOffset = rxCollision;
        return;
    }
    // fK is used as given and is expected within 0 to 1: going from -2 to -1 with 0.25 gives
    // -1.75.
    float const fKeep = 1.0f - fK;
    m_xPivotOffset = m_xPivotOffset * fKeep + rxPivot * fK;
    m_xCameraOffset = m_xCameraOffset * fKeep + rxOffset * fK;
    m_xCollisionOffset = m_xCollisionOffset * fKeep + rxCollision * fK;
}

void ZT_Game_Camera::FollowLaggedPivot(ZT_ClientEntity_Actor const& rxActor, float fRate,
                                       Tolva_Vector_3& rxLaggedPivot, Tolva_Vector_3& rxLaggedOffset)
{
    float const fYaw = YawOf(rxActor.GetCurrentOrientation());
    Tolva_Vector_3 const xP = rxActor.GetCurrentPosition();
    Tolva_Vector_3 const xTargetPivot = xP + RotateByYaw(m_xPivotOffset, fYaw);
    // The lag is kept on the offset from the actor and not on the world pivot, so the actor's
    // movement is followed at once and only changes of yaw or pivot offset trail behind.
    Tolva_Vector_3 const xD = xTargetPivot - xP;
    if (m_bJustBegun)
    {
        rxLaggedOffset = xD;
        rxLaggedPivot = xTargetPivot;
    }
    else
    {
        // A rate of 5 over a frame of 0.02 seconds covers a tenth of the gap. The upper clamp
        // makes a long frame land on the target instead of passing it.
        float const fJ = std::fmin(std::fmax(fRate * Tolva_Timers::GetFrameTime(), 0.0f), 1.0f);
        rxLaggedOffset = rxLaggedOffset * (1.0f - fJ) + xD * fJ;
        // The caller must keep rxLaggedOffset between frames, as it carries the lag; the pivot is
        // rebuilt from it.
        rxLaggedPivot = xP + rxLaggedOffset;
    }
    // Writes the same three members as UpdateCameraPositions, from the actor's current position
    // instead of the focused one.
    m_xPivot = rxLaggedPivot;
    m_xPosition = m_xPivot + m_xOrientation.Transform(m_xCameraOffset - m_xPivotOffset);
    m_xCollisionPoint = xP + RotateByYaw(m_xCollisionOffset, fYaw);
}

void ZT_Game_Camera::GetState(ZT_Camera_State& rxOut) const
{
    ZT_Camera::GetState(rxOut);
    // The fields here must match those in RestoreState: a member added to only one of the two
    // would not survive a save and restore.
    rxOut.xPivot = m_xPivot;
    rxOut.xPivotOffset = m_xPivotOffset;
    rxOut.xCameraOffset = m_xCameraOffset;
    rxOut.xCollisionOffset = m_xCollisionOffset;
    rxOut.fOffsetBlendRate = m_fOffsetBlendRate;
}

void ZT_Game_Camera::RestoreState(ZT_Camera_State const& rxState)
{
    ZT_Camera::RestoreState(rxState);
    m_xPivot = rxState.xPivot;
    m_xPivotOffset = rxState.xPivotOffset;
    m_xCameraOffset = rxState.xCameraOffset;
    m_xCollisionOffset = rxState.xCollisionOffset;
    m_fOffsetBlendRate = rxState.fOffsetBlendRate;
}
