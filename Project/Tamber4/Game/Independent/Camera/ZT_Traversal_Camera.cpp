/*
 * Three cameras that take their pose from an actor's state, a mounted turret or a view point. The
 * traversal camera picks an offset set by state, blends towards it and follows a lagging pivot.
 * The turret camera uses a single set and hangs on the turret noted when its use began; its offset
 * update must run before its position update, which reads the offsets left in the members. The
 * static camera fixes its pose when use begins.
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_Traversal_Camera.h"

#include <cmath>

#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_ClientEntity_ViewPoint.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

namespace ZT_Traversal_Camera_Local
{
namespace
{
// Marks a row without a parent, which in the table below is row 0 alone. Sets 13, 16 and 17, for
// example, name 14 as their parent, and 14 names 0.
constexpr unsigned int kuNoParent = ZT_Game_Camera::kuNoParent;
// In reading order: parents first.
constexpr ZT_Game_Camera::SetSource kaxSources[ZT_Traversal_Camera::kuSetCount] = {
    {0, 0x0033AF38u, kuNoParent}, {15, 0x2D9E1C40u, 0},  {12, 0x003291EBu, 0},  {8, 0x5CD91A6Bu, 0},
    {3, 0x1D833671u, 0},          {2, 0x06215829u, 0},   {1, 0x9D825239u, 2},   {4, 0x29552399u, 2},
    {6, 0xF6DFF01Cu, 2},          {18, 0xA6B6FA33u, 2},  {19, 0x307EAD70u, 2},  {20, 0x1D1BE6EBu, 2},
    {14, 0xBDD14422u, 0},         {13, 0x862107F6u, 14}, {16, 0x002FD77Bu, 14}, {17, 0x59EC6986u, 14},
    {7, 0x06ACB232u, 0},          {5, 0xC9A5504Eu, 7},   {21, 0x8C14F528u, 7},  {22, 0x9FF70FAEu, 7},
    {23, 0xE0F8E7A4u, 7},         {9, 0xBF8AE553u, 0},   {10, 0x00329F68u, 0},  {11, 0x002FD77Bu, 0},
    {24, 0x003291EBu, 0},         {25, 0xDE3C5753u, 24}, {26, 0xEAC9B4D8u, 24}, {27, 0xDE021304u, 24},
};

// Keeps a blend factor from passing 1 on a long frame: a rate of 5 gives 0.5 after 0.1 s and stays
// at 1 from 0.2 s on.
float Clamp01(float f) { return std::fmin(std::fmax(f, 0.0f), 1.0f); }
} // namespace
} // namespace ZT_Traversal_Camera_Local

// Traversal camera.

void ZT_Traversal_Camera::InitialiseFromBlueprint(Tolva_Blueprint const& rxBP)
{
    using namespace ZT_Traversal_Camera_Local;
    ZT_Game_Camera::InitialiseFromBlueprint(rxBP);
    m_fPivotLagRate = rxBP.GetParameterAsFloat(0xB3AAC342u, 0.05f);
    ReadSets(rxBP, kaxSources, kuSetCount, m_axSets);
    // Has to follow ReadSets, since it starts the pivot offset from set 0.
    m_xPivotOffset = m_axSets[0].GetPivot(0.0f, false);
}

void ZT_Traversal_Camera::Reset()
{
    ZT_Game_Camera::Reset();
    m_fFallHeightOffset = kfDefaultFallHeightOffset;
    m_xLaggedPivot = Tolva_Vector_3();
    m_xLaggedPivotOffset = Tolva_Vector_3();
}

unsigned int ZT_Traversal_Camera::SetIndexFor(unsigned int uState, unsigned int uLandingKind)
{
    // Landing kinds 0 to 3 have a set each, and a higher kind falls back to the first landing set.
    // Any other state that would reach into the landing sets uses set 0.
    if (uState == kuStateLanding)
        return kuFirstLandingSet + (uLandingKind <= 3 ? uLandingKind : 0u);
    return uState < kuFirstLandingSet ? uState : 0u;
}

void ZT_Traversal_Camera::UpdateOffsetPositions(ZT_ClientEntity_Actor const& rxActor)
{
    using namespace ZT_Traversal_Camera_Local;
    // Leaving before the first write keeps the field of view, last set and offsets as they were
    // while the menu is open.
    if (ZT_Camera_Neighbours::Get().IsPauseMenuOpen())
        return;
    m_fFOV = m_fDefaultFOV;
    m_fCollisionRadius = m_fBlueprintCollisionRadius;
    bool const bLeft = m_pxHandler && m_pxHandler->m_bShoulderSwap;
    unsigned int const uState = rxActor.GetTraversalState();
    m_uLastSet = SetIndexFor(uState, rxActor.GetLandingKind());
    PositionData const& rxSet = m_axSets[m_uLastSet];
    float const fT = GetGraphTimeValueFromVerticalLookAngle();
    Tolva_Vector_3 xPivot = rxSet.GetPivot(fT, bLeft);
    Tolva_Vector_3 xOffset = rxSet.GetOffSet(fT, bLeft);
    Tolva_Vector_3 xCollision = rxSet.GetCollision(bLeft);
    // Falling replaces only the heights; x and z still come from the chosen set.
    if (uState == kuStateFalling)
        xPivot.y = xOffset.y = xCollision.y = m_fFallHeightOffset;
    BlendOffsetsTo(xPivot, xOffset, xCollision, Clamp01(Tolva_Timers::GetFrameTime() * m_fOffsetBlendRate));
}

void ZT_Traversal_Camera::UpdateCameraPositions(ZT_ClientEntity_Actor const& rxActor)
{
    FollowLaggedPivot(rxActor, m_fPivotLagRate, m_xLaggedPivot, m_xLaggedPivotOffset);
}

// Turret camera.

void ZT_Turret_Camera::InitialiseFromBlueprint(Tolva_Blueprint const& rxBP)
{
    ZT_Game_Camera::InitialiseFromBlueprint(rxBP);
    m_xSet.InitialiseFromBlueprint(rxBP, 0xCC9870F0u, nullptr); // "Turret"
}

void ZT_Turret_Camera::Reset()
{
    ZT_Game_Camera::Reset();
    m_uTurretGuid = kuNoGuid;
}

bool ZT_Turret_Camera::BeginUsingWithActor(ZT_ClientEntity_Actor const& rxActor)
{
    ZT_Game_Camera::BeginUsingWithActor(rxActor);
    // The base start has already run when this answers false, and the turret noted earlier is left
    // as it was.
    if (rxActor.GetMountedTurret() == kuNoGuid)
        return false;
    m_uTurretGuid = rxActor.GetMountedTurret();
    return true;
}

void ZT_Turret_Camera::UpdateOffsetPositions(ZT_ClientEntity_Actor const&)
{
    using namespace ZT_Traversal_Camera_Local;
    float const fT = GetGraphTimeValueFromVerticalLookAngle();
    Tolva_Vector_3 const xPivot = m_xSet.GetPivot(fT, false);
    // The first update after a start takes the full step, so the camera does not drift in from
    // earlier offsets.
    float const fK = m_bJustBegun ? 1.0f : Clamp01(Tolva_Timers::GetFrameTime() * m_fOffsetBlendRate);
    BlendOffsetsTo(xPivot, m_xSet.GetOffSet(fT, false), m_xSet.GetCollision(false), fK);
    // Set after the blend, so the pivot sits at the set's value at once and does not ease.
    m_xPivotOffset = xPivot;
}

void ZT_Turret_Camera::UpdateCameraPositions(ZT_ClientEntity_Actor const&)
{
    Tolva_Vector_3 xTurret;
    Tolva_Matrix_3x3 xOrientation;
    // If the turret cannot be found, the last pose stays.
    if (!ZT_Camera_Neighbours::Get().FindTurret(m_uTurretGuid, xTurret, xOrientation))
        return;
    float const fYaw = YawOf(xOrientation);
    m_xPivot = xTurret + RotateByYaw(m_xPivotOffset, fYaw);
    // The arm from pivot to camera turns with the full view orientation, while pivot and collision
    // point follow only the turret's yaw.
    m_xPosition = m_xPivot + m_xOrientation.Transform(m_xCameraOffset - m_xPivotOffset);
    m_xCollisionPoint = xTurret + RotateByYaw(m_xCollisionOffset, fYaw);
}

// Static camera.

void ZT_Static_Camera::InitialiseFromBlueprint(Tolva_Blueprint const& rxBP)
{
    ZT_Camera::InitialiseFromBlueprint(rxBP);
    m_fHeightAboveActor = rxBP.GetParameterAsFloat(0x28CD2D07u, 10.0f);
    m_fCollisionPointHeight = rxBP.GetParameterAsFloat(0x27E10B58u, 0.0f);
}

void ZT_Static_Camera::FinishPose()
{
    // Copies the pose to the listener, so position and orientation must be final before the call.
    m_xListenerPosition = m_xPosition;
    m_xListenerOrientation = m_xOrientation;
    m_fNearClip = kfNearClip;
}

bool ZT_Static_Camera::BeginUsingWithActor(ZT_ClientEntity_Actor const& rxActor)
{
    Tolva_Vector_3 const xP = rxActor.GetCurrentPosition();
    // Height is subtracted from y: an actor at y = 5 with a height of 10 puts the camera at y =
    // -5, and the direction +y then looks at the actor.
    m_xPosition = Tolva_Vector_3(xP.x, xP.y - m_fHeightAboveActor, xP.z);
    m_xDirection = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
    Tolva_Maths::OrientationFromDirection(m_xOrientation, m_xDirection);
    FinishPose();
    m_xCollisionPoint = Tolva_Vector_3(xP.x, xP.y - m_fCollisionPointHeight, xP.z);
    return true;
}

bool ZT_Static_Camera::BeginUsingWithViewPoint(ZT_ClientEntity_ViewPoint const& rxViewPoint)
{
    m_xPosition = rxViewPoint.GetPosition();
    m_xOrientation = rxViewPoint.GetOrientation();
    // The third column is the forward axis, which keeps the direction in step with the orientation
    // just copied.
    m_xDirection = Tolva_Vector_3(m_xOrientation(0, 2), m_xOrientation(1, 2), m_xOrientation(2, 2));
    FinishPose();
    m_xCollisionPoint = m_xPosition;
    return true;
}
