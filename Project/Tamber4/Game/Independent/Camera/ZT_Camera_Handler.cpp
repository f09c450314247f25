/*
 * Runs the player's camera each frame: picks the camera that the focused actor or view point calls
 * for, blends to it from the one before, keeps the result out of walls and writes it to
 * m_xCameraData. A change of camera goes through BlendToCameraType, which leaves the old camera,
 * begins the new one and sets up the blend timer that Update then advances. m_xCameraData is also
 * an input: new cameras take their direction from it and look-at rays start at it, so it has to
 * hold the last finished pose when a switch begins. Reset gives the cameras, the blend and the
 * camera data a common starting point.
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"

#include <cmath>

#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Physics/Tolva_Physics_MovementQuery.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

namespace ZT_Camera_Handler_Local
{
namespace
{

// Weight 0 gives a and 1 gives b; the weight is not clamped here, so callers keep it in range.
Tolva_Vector_3 Lerp(Tolva_Vector_3 const& a, Tolva_Vector_3 const& b, float w) { return a * (1.0f - w) + b * w; }

float FrameTime()
{
    float const f = Tolva_Timers::GetFrameTime();
    // A frame time that is not finite counts as no time. Otherwise one bad frame would stay in the
    // blend timer and the smoothed collision distance, which both build on their last value.
    return std::isfinite(f) ? f : 0.0f;
}
} // namespace
} // namespace ZT_Camera_Handler_Local

// Sweeps a sphere and returns how far it got as a movement from the start, not as a world
// position. UpdatePhysics relies on that form.
Tolva_Vector_3 ZT_Camera_Handler::DefaultSweep(SweepQuery const& rxQuery)
{
    Tolva_OBB xBox;
    xBox.halfExtents = Tolva_AVector3(rxQuery.fRadius, rxQuery.fRadius, rxQuery.fRadius);
    Tolva_Physics_MovementQuery xQuery(Tolva_AVector3(rxQuery.xStart), Tolva_AVector3(rxQuery.xMove), xBox,
                                       Tolva_Physics_MovementQuery::PMQ_PROXY_SPHERE, rxQuery.usFlagsToIgnore, true,
                                       true, true, true, true, true, 0xFFFFFD3Fu, 0xFFFFFD3Fu);
    xQuery.SetAllowCollisionsWithRenderMesh(rxQuery.bRenderMesh);
    // Both setters have to run before the results object below, which takes the finished query.
    xQuery.SetHandleToIgnore(rxQuery.iHandleToIgnore);
    Tolva_Physics_MovementQuery_Results const xResults(xQuery);
    return Tolva_Vector_3(xResults.m_xMovement);
}

ZT_Camera_Handler::ZT_Camera_Handler()
    : m_apxOrder{&m_axThirdPerson[0], &m_axThirdPerson[1], &m_axThirdPerson[2], &m_xADS0, &m_xADS1, &m_xADS2,
                 &m_xFirstPerson, &m_xTraversal, &m_xMeleeKill, &m_xTurret, &m_xDeath, &m_xStaticActor,
                 &m_xStaticViewPoint}
{
    // Without the blueprint the three values stay as they are.
    if (Tolva_Blueprint const* pxBP =
            Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Camera::kuBlueprintType, kuBlueprintName))
    {
        m_fCollisionPullInRate = pxBP->GetParameterAsFloat(0x3A05EB1Bu, 9.0f);
        m_fCollisionPushOutRate = pxBP->GetParameterAsFloat(0x06B79018u, 1.0f);
        m_fSpectateDelay = pxBP->GetParameterAsFloat(0x5162A714u, 2.0f);
    }
    for (ZT_Camera* pxCamera : m_apxOrder)
        pxCamera->SetHandler(this);
    // GetCamera and the blueprint lookup both find a camera by its type. Objects of one class need
    // different types here, or the later ones could not be reached.
    m_axThirdPerson[1].SetType(CAMERA_THIRDPERSON_ALT);
    m_axThirdPerson[2].SetType(CAMERA_FOLIAGE);
    m_xADS1.SetType(CAMERA_ADS_1);
    m_xADS2.SetType(CAMERA_ADS_2);
    m_xCameraData = Tolva_Camera::GetCurrentCamera();
}

ZT_Camera_Handler::~ZT_Camera_Handler() { StopCameraShakes(); }

ZT_Camera& ZT_Camera_Handler::GetCamera(Camera_Type eType)
{
    for (ZT_Camera* pxCamera : m_apxOrder)
        if (pxCamera->GetType() == eType)
            return *pxCamera;
    // A type that no slot carries, such as CAMERA_NONE, gives the first third-person camera, so
    // the reference is valid for any input.
    return m_axThirdPerson[0];
}

// Returns the handler to the first third-person camera with no blend running. The order counts:
// cameras are reset, then tuned from their blueprints, and only then is the camera data filled
// from the first one.
void ZT_Camera_Handler::Reset()
{
    m_bBlending = false;
    m_bLookAtInUse = false;
    // Makes the next full Update take the collision distance at once instead of easing towards it.
    m_bFirstUpdate = true;
    // A finished blend has weight 1. BlendToCameraType starts from one minus this, so the next
    // switch begins at 0.
    m_fBlendWeight = 1.0f;
    m_fBlendElapsed = 0.0f;
    m_fBlendDuration = 0.0f;
    // Any negative value means no distance yet; InterpolatePosition then starts from the full one.
    m_fSmoothedCollisionDistance = -1.0f;
    m_xLookAtPoint = Tolva_Vector_3();
    for (ZT_Camera* pxCamera : m_apxOrder)
        pxCamera->Reset();
    ZT_Camera& rxFirst = m_axThirdPerson[0];
    rxFirst.SetJustBegun(true);
    m_pxCurrent = m_pxPrevious = &rxFirst;
    // Has to come before GetFOV is read below, since the blueprint may change the field of view.
    InitialiseCamerasFromBlueprints();
    m_eCurrentType = CAMERA_THIRDPERSON;
    m_xLookDirection = rxFirst.GetDirection();
    m_xCameraData = Tolva_Camera::GetCurrentCamera();
    m_xCameraData.SetPosition(rxFirst.GetPosition());
    m_xCameraData.SetOrientationFromForwardVector(rxFirst.GetDirection(), kxUp);
    m_xCameraData.SetVerticalFieldOfView(rxFirst.GetFOV(), 1.0f);
    m_xCameraData.SetNearClip(rxFirst.GetNearClip());
    if (ZT_ClientEntity_Actor const* pxActor = ZT_ClientEntity_Actor::FindActor(m_uFocusedGuid))
    {
        float const fYaw = ZT_Game_Camera::YawOf(pxActor->GetCurrentOrientation());
        // Built from yaw alone, so the camera starts level however the actor is tilted. Yaw 0
        // gives (0, 0, 1), a quarter turn gives (1, 0, 0).
        Tolva_Vector_3 const xFacing(std::sin(fYaw), 0.0f, std::cos(fYaw));
        rxFirst.SetDirection(xFacing);
        m_xCameraData.SetOrientationFromForwardVector(xFacing, kxUp);
        rxFirst.BeginUsingWithActor(*pxActor);
    }
    StopCameraShakes();
}

// Missing cameras are recorded by type: no current camera is stored as the first third-person one,
// no previous as CAMERA_NONE. The matching pose in rxOut is then left as the caller had it.
void ZT_Camera_Handler::GetState(ZT_Camera_HandlerState& rxOut) const
{
    rxOut.uCurrent = m_pxCurrent ? m_pxCurrent->GetType() : CAMERA_THIRDPERSON;
    rxOut.uPrevious = m_pxPrevious ? m_pxPrevious->GetType() : CAMERA_NONE;
    rxOut.uReported = m_eCurrentType;
    rxOut.bBlending = m_bBlending;
    rxOut.bFirstUpdate = m_bFirstUpdate;
    rxOut.bLookAtInUse = m_bLookAtInUse;
    rxOut.bShoulderSwap = m_bShoulderSwap;
    rxOut.fBlendElapsed = m_fBlendElapsed;
    rxOut.fBlendDuration = m_fBlendDuration;
    rxOut.fBlendWeight = m_fBlendWeight;
    rxOut.fSmoothedCollisionDistance = m_fSmoothedCollisionDistance;
    rxOut.xLookDirection = m_xLookDirection;
    rxOut.xLookAtPoint = m_xLookAtPoint;
    rxOut.xDataPosition = m_xCameraData.m_xPosition;
    rxOut.xDataOrientation = m_xCameraData.m_xOrientation;
    rxOut.fDataHalfVerticalFOV = m_xCameraData.m_fHalfVerticalFOV;
    rxOut.fDataNearClip = m_xCameraData.m_fNearClipDistance;
    if (m_pxCurrent)
        m_pxCurrent->GetState(rxOut.xCurrent);
    if (m_pxPrevious)
        m_pxPrevious->GetState(rxOut.xPrevious);
}

// Takes up a recorded state without beginning any camera: it selects the objects by type, then
// puts their values back.
void ZT_Camera_Handler::RestoreState(ZT_Camera_HandlerState const& rxState)
{
    // Checked before anything is written, so a state with a bad type changes nothing. The current
    // camera must be a real slot, while the previous and reported types may be CAMERA_NONE.
    if (rxState.uCurrent >= CAMERA_NONE || rxState.uPrevious > CAMERA_NONE || rxState.uReported > CAMERA_NONE)
        return;
    m_pxCurrent = &GetCamera(static_cast<Camera_Type>(rxState.uCurrent));
    m_pxPrevious = rxState.uPrevious < CAMERA_NONE ? &GetCamera(static_cast<Camera_Type>(rxState.uPrevious)) : nullptr;
    // The camera blended from first: when it is the one in use, the state
    // in use is the one it keeps.
    if (m_pxPrevious)
        m_pxPrevious->RestoreState(rxState.xPrevious);
    m_pxCurrent->RestoreState(rxState.xCurrent);
    m_eCurrentType = static_cast<Camera_Type>(rxState.uReported);
    m_bBlending = rxState.bBlending;
    m_bFirstUpdate = rxState.bFirstUpdate;
    m_bLookAtInUse = rxState.bLookAtInUse;
    m_bShoulderSwap = rxState.bShoulderSwap;
    m_fBlendElapsed = rxState.fBlendElapsed;
    m_fBlendDuration = rxState.fBlendDuration;
    m_fBlendWeight = rxState.fBlendWeight;
    m_fSmoothedCollisionDistance = rxState.fSmoothedCollisionDistance;
    m_xLookDirection = rxState.xLookDirection;
    m_xLookAtPoint = rxState.xLookAtPoint;
    m_xCameraData.SetPosition(rxState.xDataPosition);
    m_xCameraData.SetOrientation(rxState.xDataOrientation);
    // The state holds half the angle and the setter takes the whole one, hence the doubling.
    m_xCameraData.SetVerticalFieldOfView(2.0f * rxState.fDataHalfVerticalFOV, 1.0f);
    m_xCameraData.SetNearClip(rxState.fDataNearClip);
    m_bPublished = true;
}

// Cameras whose blueprint is not found are skipped and keep their present tuning.
void ZT_Camera_Handler::InitialiseCamerasFromBlueprints()
{
    for (ZT_Camera* pxCamera : m_apxOrder)
        if (Tolva_Blueprint const* pxBP = Tolva_Blueprint_System::GetBlueprintByHashID(
                ZT_Camera::kuBlueprintType, ZT_Camera::GetBlueprintHash(pxCamera->GetType())))
            pxCamera->InitialiseFromBlueprint(*pxBP);
}

void ZT_Camera_Handler::InitialiseCameraDirection(Tolva_Vector_3 const& rxDirection)
{
    if (m_pxCurrent)
        m_pxCurrent->SetDirection(rxDirection);
    // The camera data must turn too: the next switch copies its direction from there and would
    // otherwise bring back the old one.
    m_xCameraData.SetOrientationFromForwardVector(rxDirection, kxUp);
}

// Not a plain getter: it also refreshes m_xLookDirection from the camera data.
Tolva_Vector_3 ZT_Camera_Handler::GetCameraDirection()
{
    m_xCameraData.GetForwardVector(m_xLookDirection, false);
    return m_xLookDirection;
}

bool ZT_Camera_Handler::ReturningFromADS() const
{
    if (!m_bBlending)
        return false;
    Camera_Type const ePrevious = GetPreviousCameraType();
    Camera_Type const eNext = GetNextCameraType();
    // CAMERA_ADS_2 does not count as aiming here. Blending from CAMERA_ADS_0 to it gives true, and
    // blending from it gives false.
    return (ePrevious == CAMERA_ADS_0 || ePrevious == CAMERA_ADS_1) && eNext != CAMERA_ADS_0 && eNext != CAMERA_ADS_1;
}

Tolva_Vector_3 ZT_Camera_Handler::GetAudioListenerPosition() const
{
    // The listener belongs to the current camera from the moment of the switch; it is not blended
    // with the previous one.
    return m_pxCurrent ? m_pxCurrent->GetListenerPosition() : m_xCameraData.m_xPosition;
}

Tolva_Matrix_3x3 ZT_Camera_Handler::GetAudioListenerOrientation() const
{
    return m_pxCurrent ? m_pxCurrent->GetListenerOrientation() : m_xCameraData.m_xOrientation;
}

bool ZT_Camera_Handler::AllowsDirectionalInput(bool bIncludePrevious) const
{
    if (bIncludePrevious && m_pxPrevious && !m_pxPrevious->AllowsDirectionalInput())
        return false;
    return m_pxCurrent && m_pxCurrent->AllowsDirectionalInput();
}

// Outside a blend the answer is true without asking the camera. During one, a look-at point in use
// blocks it, and both cameras must accept directional input.
bool ZT_Camera_Handler::CanSetCameraDirectionDirectly() const
{
    if (!m_bBlending)
        return true;
    if (m_bLookAtInUse)
        return false;
    if (m_pxPrevious && !m_pxPrevious->AllowsDirectionalInput())
        return false;
    return m_pxCurrent && m_pxCurrent->AllowsDirectionalInput();
}

void ZT_Camera_Handler::SetCameraDirection(Tolva_Vector_3 const& rxDirection)
{
    if (!CanSetCameraDirectionDirectly() || !m_pxCurrent)
        return;
    // During a blend both cameras get the direction. If only the current one did, the blended view
    // would lag behind, pulled back by the old direction of the other.
    if (m_bBlending && m_pxPrevious && m_pxPrevious->AllowsDirectionalInput() && m_pxCurrent->AllowsDirectionalInput())
        m_pxPrevious->SetDirection(rxDirection);
    m_pxCurrent->SetDirection(rxDirection);
}

// Gives up the look-at point so that the player can steer during the blend. It does so only when
// both cameras accept input, the same condition CanSetCameraDirectionDirectly applies next.
void ZT_Camera_Handler::CancelLookAtPointUsage()
{
    if (!m_bBlending || (m_pxPrevious && !m_pxPrevious->AllowsDirectionalInput()))
        return;
    if (m_pxCurrent && m_pxCurrent->AllowsDirectionalInput())
        m_bLookAtInUse = false;
}

// Makes one frame's pose: choose the camera, update it and the one blended from, mix the two,
// resolve collision, then write the camera data. The early returns leave the last pose in place.
void ZT_Camera_Handler::Update()
{
    using namespace ZT_Camera_Handler_Local;
    ZT_Camera_Neighbours& rxNeighbours = ZT_Camera_Neighbours::Get();
    if (!UpdateFollowing())
        return;
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(m_uFocusedGuid);
    ZT_ClientEntity_ViewPoint const* const pxViewPoint = rxNeighbours.FindViewPoint(m_uFocusedGuid);
    if (!pxActor && !pxViewPoint)
        return;
    // Safe to ask on every frame, because BlendToCameraType returns early when the type is already
    // in use. A view point has no actor to ask, so its camera type is fixed.
    if (pxActor)
        BlendToCameraType(static_cast<Camera_Type>(rxNeighbours.GetRequestedCameraType(*pxActor)), false);
    else
        BlendToCameraType(CAMERA_STATIC_VIEWPOINT, false);
    if (!m_pxCurrent)
        return;

    Camera_Type eType = m_pxCurrent->GetType();
    Tolva_Vector_3 xPosition;
    Tolva_Vector_3 xDirection;
    float fFOV = 0.0f;
    bool bAimAtLookAt = false;
    if (m_bBlending)
    {
        m_fBlendElapsed += FrameTime();
        // A zero (or unusable) duration ends the blend once time has passed.
        float const fW = m_fBlendDuration > 0.0f ? Tolva_Maths::Clamp(m_fBlendElapsed / m_fBlendDuration, 0.0f, 1.0f)
                                                 : (m_fBlendElapsed > 0.0f ? 1.0f : 0.0f);
        // Share of the current camera: 0.125 s into a 0.5 s blend gives 0.25.
        m_fBlendWeight = fW;
        // The rest of this branch still runs with weight 1, so the last blend frame lands exactly
        // on the current camera.
        if (fW >= 1.0f)
            m_bBlending = false;
        ZT_Camera& rxPrevious = m_pxPrevious ? *m_pxPrevious : *m_pxCurrent;
        m_pxCurrent->Update();
        // After a forced switch both pointers name the same camera; a second update would advance
        // its smoothing twice in one frame.
        if (&rxPrevious != m_pxCurrent)
            rxPrevious.Update();
        // The reported type changes over half-way through the blend, not at the switch.
        eType = fW < 0.5f ? rxPrevious.GetType() : m_pxCurrent->GetType();
        xPosition = Lerp(rxPrevious.GetPosition(), m_pxCurrent->GetPosition(), fW);
        if (m_bLookAtInUse)
        {
            Tolva_Vector_3 xToPoint = m_xLookAtPoint - xPosition;
            if (xToPoint.Normalise() > 0.0f)
            {
                // With -y up, a negative angle looks up and a positive one down, which is why the
                // upper limit is negated below.
                float const fPitch = std::asin(Tolva_Maths::Clamp(xToPoint.y, -1.0f, 1.0f));
                // Beyond the aim limits the look-at point is dropped for the rest of this blend,
                // and the direction comes from the two cameras instead.
                if (fPitch >= -rxNeighbours.GetAimLimitUp() && fPitch <= rxNeighbours.GetAimLimitDown())
                    bAimAtLookAt = true;
                else
                    m_bLookAtInUse = false;
            }
        }
        if (!bAimAtLookAt)
        {
            xDirection = Lerp(rxPrevious.GetDirection(), m_pxCurrent->GetDirection(), fW);
            // Opposite directions half-way: keep the current camera's.
            if (xDirection.Normalise() == 0.0f)
                xDirection = m_pxCurrent->GetDirection();
        }
        float const fPreviousFOV = rxPrevious.GetFOV();
        float const fCurrentFOV = m_pxCurrent->GetFOV();
        // Example: from 0.8 to 0.4 at weight 0.25 the result is 0.8 * 0.75 + 0.4 * 0.25 = 0.7.
        if (fW > 0.0f && fPreviousFOV != fCurrentFOV)
            fFOV = fW >= 1.0f ? fCurrentFOV : fPreviousFOV * (1.0f - fW) + fCurrentFOV * fW;
        else
            fFOV = fPreviousFOV;
    }
    else
    {
        m_pxCurrent->Update();
        xPosition = m_pxCurrent->GetPosition();
        xDirection = m_pxCurrent->GetDirection();
        fFOV = m_pxCurrent->GetFOV();
    }
    // A melee filmed by no one still runs its phases.
    if (ZT_Melee_Kill_Camera::IsRunScriptOnly())
        m_xMeleeKill.UpdateAsScript();

    // A radius of zero turns collision off, and so does following a view point. During a blend the
    // probe of the current camera is used for the mixed position.
    if (pxActor && m_pxCurrent->GetCollisionRadius() > 0.0f)
    {
        Tolva_Vector_3 xDesired = xPosition;
        Tolva_Vector_3 const xPoint = m_pxCurrent->GetCollisionPoint();
        Tolva_Vector_3 xDir = (xDesired - xPoint).GetNormalised();
        float fAllowed = 0.0f;
        // Changes xDesired and xDir as well as fAllowed, so InterpolatePosition must follow with
        // the changed values.
        UpdatePhysics(*pxActor, xPoint, m_pxCurrent->GetCollisionRadius(), xDesired, xDir, fAllowed);
        InterpolatePosition(xPoint, xDir, xDesired, fAllowed, xPosition);
    }

    if (bAimAtLookAt)
    {
        // Worked out again because collision may have moved the camera since the first test. With
        // the earlier direction the view would miss the point.
        Tolva_Vector_3 xToPoint = m_xLookAtPoint - xPosition;
        // A look-at point at the camera itself: keep the current direction.
        if (xToPoint.Normalise() > 0.0f)
        {
            xDirection = xToPoint;
            // Stored in the camera too, so that its view carries on from here when the blend ends.
            m_pxCurrent->SetDirection(xDirection);
        }
        else
            xDirection = m_pxCurrent->GetDirection();
    }

    m_eCurrentType = eType;
    m_xCameraData.SetPosition(xPosition);
    // Such a camera supplies its whole orientation, roll included. The blended direction is then
    // not used for the camera data.
    if (m_pxCurrent->UseOrientationMatrixForCameraData())
        m_xCameraData.SetOrientation(m_pxCurrent->GetOrientation());
    else
        m_xCameraData.SetOrientationFromForwardVector(xDirection, kxUp);
    m_xCameraData.SetVerticalFieldOfView(fFOV, 1.0f);
    m_xCameraData.SetNearClip(m_pxCurrent->GetNearClip());

    if (pxActor)
        UpdateCameraShakes(*pxActor);
    else
        StopCameraShakes();
    // Reached only when a pose was made, so frames that returned early do not use up the
    // first-update snap.
    m_bFirstUpdate = false;
    m_bPublished = true;
}

// Ends whatever the old camera must finish before another may begin. False means the old camera
// has to stay, and the caller drops the switch.
bool ZT_Camera_Handler::LeaveCamera(Camera_Type eOld, Camera_Type eType, bool bForce, bool& rbLeftMelee)
{
    rbLeftMelee = false;
    if (eOld == eType)
        return true;
    // The melee kill camera is left once it can end (at once when forced,
    // a script-only run ended first), and ends; leaving the death camera
    // ends its full-screen effect.
    if (bForce && ZT_Melee_Kill_Camera::IsRunScriptOnly())
        m_xMeleeKill.End();
    if (eOld == CAMERA_MELEE_KILL)
    {
        // An unforced request is refused while the kill plays; Update asks again on the next
        // frame.
        if (!bForce && !m_xMeleeKill.CanEnd())
            return false;
        // BeginCamera and BlendToCameraType still read the instant-return setting and the exit
        // direction after this call, so End must leave both readable.
        m_xMeleeKill.End();
        rbLeftMelee = true;
    }
    if (eOld == CAMERA_DEATH)
        m_xDeath.End();
    return true;
}

// The new camera begun (eOld already left): whether its direction is
// copied from the camera data, whether it starts without a blend and
// whether it aims at the look-at point. False: nothing else changes.
bool ZT_Camera_Handler::BeginCamera(Camera_Type eType, Camera_Type eOld, bool bLeftMelee, bool& rbCopyDirection,
                                    bool& rbInstant, bool& rbLookAt)
{
    // May be null for CAMERA_STATIC_VIEWPOINT alone. BlendToCameraType has already checked this,
    // and the other branches use the pointer untested.
    ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(m_uFocusedGuid);
    bool bRefused = false;
    ZT_ThirdPerson_Camera& rxFirst = m_axThirdPerson[0];
    if (eType > CAMERA_STATIC_VIEWPOINT)
    {
        m_pxCurrent = &rxFirst;
        rbCopyDirection = true;
    }
    else if (eType <= CAMERA_FOLIAGE)
    {
        ZT_Camera* pxCamera = &GetCamera(eType);
        // A refusal by the alternate or foliage camera falls back to the first one. The first
        // one's own answer is not acted on, so this branch always ends with a camera.
        if (!pxCamera->BeginUsingWithActor(*pxActor) && eType != CAMERA_THIRDPERSON)
        {
            rxFirst.BeginUsingWithActor(*pxActor);
            pxCamera = &rxFirst;
        }
        m_pxCurrent = pxCamera;
        // Between third-person cameras, or back from traversal, keeping the direction is enough.
        // From other cameras a look-at point holds the aim steady while the position moves.
        if (eOld <= CAMERA_FOLIAGE || eOld == CAMERA_TRAVERSAL)
            rbCopyDirection = true;
        else if (bLeftMelee)
            rbInstant = m_xMeleeKill.IsInstantReturn();
        else
        {
            rbLookAt = true;
            rbCopyDirection = true;
        }
    }
    else if (eType == CAMERA_STATIC_VIEWPOINT)
    {
        m_xStaticViewPoint.BeginUsingWithViewPoint(*ZT_Camera_Neighbours::Get().FindViewPoint(m_uFocusedGuid));
        m_pxCurrent = &m_xStaticViewPoint;
    }
    else if (eType == CAMERA_MELEE_KILL)
    {
        rbCopyDirection = true;
        if (m_xMeleeKill.BeginUsingWithActor(*pxActor))
        {
            m_pxCurrent = &m_xMeleeKill;
            rbInstant = m_xMeleeKill.IsInstantStart();
        }
        else if (ZT_Melee_Kill_Camera::IsRunScriptOnly())
            pxActor->RequestCameraType(eOld); // the melee plays on; this camera stays
        else
            bRefused = true;
    }
    else
    {
        ZT_Camera& rxCamera = GetCamera(eType);
        if (rxCamera.BeginUsingWithActor(*pxActor))
        {
            m_pxCurrent = &rxCamera;
            // CAMERA_STATIC_ACTOR keeps the direction it set when it began; the others carry on
            // from the present view.
            rbCopyDirection = eType != CAMERA_STATIC_ACTOR;
            if (eType == CAMERA_FIRSTPERSON || (eType >= CAMERA_ADS_0 && eType <= CAMERA_ADS_2))
            {
                rbLookAt = true;
                // BlendToCameraType inverts the weight, so 1 here becomes 0 and these cameras run
                // their full transition even when they interrupt another blend.
                m_fBlendWeight = 1.0f;
            }
            rbInstant = eType == CAMERA_DEATH;
        }
        else
            bRefused = true;
    }
    if (bRefused)
    {
        // Already in the first third-person camera, so there is nothing to fall back to and the
        // request is dropped.
        if (eOld == CAMERA_THIRDPERSON)
            return false;
        m_pxCurrent = &rxFirst;
        rbCopyDirection = true;
        rbInstant = false;
        rbLookAt = false;
    }
    return true;
}

// Starts a change of camera. Forced, it restarts even the same type and skips the blend time. The
// flags read from the old blend must be saved before the new camera begins, because the steps
// below overwrite them.
void ZT_Camera_Handler::BlendToCameraType(Camera_Type eType, bool bForce)
{
    ZT_Camera_Neighbours& rxNeighbours = ZT_Camera_Neighbours::Get();
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(m_uFocusedGuid);
    ZT_ClientEntity_ViewPoint const* const pxViewPoint = rxNeighbours.FindViewPoint(m_uFocusedGuid);
    // BeginCamera uses the actor or view point without testing it, so a switch with nothing to
    // follow has to stop here.
    if (eType == CAMERA_STATIC_VIEWPOINT ? !pxViewPoint : !pxActor)
        return;
    if (eType == CAMERA_TRAVERSAL && !s_bCameraUseTraversalCam)
        eType = CAMERA_THIRDPERSON;
    if (eType == CAMERA_FOLIAGE && !s_bCameraUseFoliageCam)
        eType = CAMERA_THIRDPERSON;
    Camera_Type const eOld = m_pxCurrent ? m_pxCurrent->GetType() : CAMERA_NONE;
    // Compared after the replacements above. Otherwise a request for a disabled camera would
    // restart the third-person one on every frame.
    if (!bForce && eType == eOld)
        return;
    bool bLeftMelee = false;
    if (!LeaveCamera(eOld, eType, bForce, bLeftMelee))
        return;
    bool const bWasLookAt = m_bLookAtInUse;
    bool const bWasBlending = m_bBlending;
    m_bLookAtInUse = false;

    bool bCopyDirection = false;
    bool bInstant = false;
    bool bLookAt = false;
    if (!BeginCamera(eType, eOld, bLeftMelee, bCopyDirection, bInstant, bLookAt))
        return;

    bool bReturning = false;
    // A forced switch has no camera to come from: with both pointers equal, the mix gives the new
    // camera's pose at any weight.
    if (bForce)
        m_pxPrevious = m_pxCurrent;
    else
    {
        // True when the switch turns back to the camera being blended from. It has to be read
        // before SetPreviousCamera replaces the pointer.
        bReturning = m_bBlending && m_pxPrevious == m_pxCurrent;
        SetPreviousCamera(eOld);
    }

    // A look-at point is taken up from rest, or carried over from a blend that already used one. A
    // blend running without one goes on without one.
    m_bLookAtInUse = s_bCameraUseLookAtPoint && bLookAt && (!bWasBlending || bWasLookAt);
    // A point carried over is kept; computing it again in mid-blend would move the target.
    if (m_bLookAtInUse && !(bWasBlending && bWasLookAt))
    {
        CalculateLookAtPoint();
        if (pxActor && m_pxPrevious)
        {
            Tolva_Vector_3 const xPrev = m_pxPrevious->GetDirection();
            Tolva_Vector_3 const xFlat(xPrev.x, 0.0f, xPrev.z);
            // Drops a point level with the actor or behind it, judged on the flat along the old
            // view. Aiming at it would swing the camera round as it moves in.
            if ((m_xLookAtPoint - pxActor->GetCurrentPosition()).Dot(xFlat) <= 0.0f)
                m_bLookAtInUse = false;
        }
    }

    // A camera being returned to was still updating in the blend, so it keeps its smoothing
    // instead of starting over.
    if (!bReturning)
        m_pxCurrent->SetJustBegun(true);
    if (bCopyDirection)
    {
        m_xCameraData.GetForwardVector(m_xLookDirection, false);
        m_pxCurrent->SetDirection(m_xLookDirection);
    }
    // A cut-away hands the direction it kept to the camera that follows.
    if (bLeftMelee && m_xMeleeKill.HasExitDirection())
    {
        // Comes after the copy above so that the kept direction wins.
        m_pxCurrent->SetDirection(m_xMeleeKill.GetExitDirection());
        m_xMeleeKill.ClearExitDirection();
    }

    // Swapping the cameras swaps their shares. Turning back at weight 0.3 gives 0.7, the share
    // that camera already had, so the position does not jump. With a 0.5 s transition the timer
    // starts at 0.35 s and 0.15 s remain. After a finished blend the weight is 0.
    m_fBlendWeight = 1.0f - m_fBlendWeight;
    m_fBlendDuration = (bForce || bInstant) ? 0.0f : m_pxCurrent->GetTransitionTime();
    // Written as a negated test so that a time that is not a number also becomes 0.
    if (!(m_fBlendDuration > 0.0f))
        m_fBlendDuration = 0.0f;
    m_fBlendElapsed = m_fBlendWeight * m_fBlendDuration;
    m_bBlending = true;
}

void ZT_Camera_Handler::SetPreviousCamera(Camera_Type eType)
{
    m_pxPrevious = eType > CAMERA_STATIC_VIEWPOINT ? &m_axThirdPerson[0] : &GetCamera(eType);
}

// Finds the point the player is looking at, along the ray of the last camera pose, for the new
// camera to keep in view. The tuning comes from the camera being left.
void ZT_Camera_Handler::CalculateLookAtPoint()
{
    ZT_Camera const* const pxFrom = m_pxPrevious ? m_pxPrevious : m_pxCurrent;
    if (!pxFrom)
        return;
    Tolva_Vector_3 const xPosition = m_xCameraData.m_xPosition;
    Tolva_Vector_3 xForward;
    m_xCameraData.GetForwardVector(xForward, false);
    float const fRayLength = pxFrom->GetLookAtRayLength();
    float const fMinDistance = pxFrom->GetLookAtMinDistance();
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(xPosition, xForward, m_uFocusedGuid, fRayLength, false, 0x8008u);
    Tolva_LOS_OutputData xHit;
    xHit.Reset(fRayLength);
    Tolva_LOS::TestAgainstEverything(&xQuery, &xHit);
    // The output was reset to the full length, so a shorter distance means a hit.
    bool const bHit = xHit.fHitDistance < fRayLength;
    float const fT = bHit ? xHit.fHitDistance : fRayLength;
    // With a length of 250 and a minimum of 5, a hit at 40 puts the point at 40 and a miss puts it
    // at 250.
    if (fT >= fMinDistance)
        m_xLookAtPoint = xPosition + xForward * fT;
    else if (bHit && !xHit.ucEnvironmentHit &&
             (ZT_ClientEntity_Actor::FindActor(xHit.uHitGuid) || ZT_ClientEntity_Vehicle::Find(xHit.uHitGuid)))
        m_xLookAtPoint = xPosition + xForward * fMinDistance;
    else if (!PerformSecondaryLookAtPointCalculation(xPosition, xForward, fT, fRayLength, fMinDistance))
        m_xLookAtPoint = xPosition + xForward * fRayLength;
}

bool ZT_Camera_Handler::PerformSecondaryLookAtPointCalculation(Tolva_Vector_3 const& rxPosition,
                                                               Tolva_Vector_3 const& rxForward, float fHit,
                                                               float fRayLength, float fMinDistance)
{
    // Starts one unit beyond the first hit, to get past the surface that was struck.
    Tolva_Vector_3 const xStart = rxPosition + rxForward * (fHit + 1.0f);
    float const fLength = fRayLength - fHit;
    // Also covers a first ray that hit nothing, where fHit equals the ray length.
    if (!(fLength > 0.0f))
        return false;
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(xStart, rxForward, m_uFocusedGuid, fLength, false, 0x8008u);
    Tolva_LOS_OutputData xHit;
    xHit.Reset(fLength);
    Tolva_LOS::TestAgainstEverything(&xQuery, &xHit);
    if (!(xHit.fHitDistance < fLength))
        return false;
    // Refuses a hit that is neither environment nor an entity with a real guid.
    if (!xHit.ucEnvironmentHit && (xHit.uHitGuid == 0 || xHit.uHitGuid == kuNoGuid))
        return false;
    // With a minimum of 5 and a first hit at 2, a second hit at 3 is refused (5 < 6). One at 4 is
    // accepted and lies 2 + 1 + 4 = 7 from the camera.
    if (xHit.fHitDistance + fHit < fMinDistance + 1.0f)
        return false;
    m_xLookAtPoint = xStart + rxForward * xHit.fHitDistance;
    return true;
}

// Keeps the wanted position above a floor height near the actor, then sweeps from the collision
// point towards it. It hands back the distance reached and the direction of that movement.
void ZT_Camera_Handler::UpdatePhysics(ZT_ClientEntity_Actor const& rxActor, Tolva_Vector_3 const& rxCollisionPoint,
                                      float fRadius, Tolva_Vector_3& rxDesired, Tolva_Vector_3& rxDir,
                                      float& rfDistance)
{
    Tolva_Vector_3 xFocus = rxActor.GetCurrentPosition();
    if (m_pxCurrent)
        m_pxCurrent->GetFocusedPosition(rxActor, xFocus);
    // Up is -y, so subtracting places the limit above the focus, and a larger y than this is too
    // low.
    float const fFloor = xFocus.y - s_fCameraCollisionFloor;
    if (rxDesired.y > fFloor)
    {
        if (fFloor > rxCollisionPoint.y)
        {
            // Share of the way at which the line crosses the limit. From y -1.5 towards 1.1 with
            // the limit at -0.2 it is 1.3 / 2.6 = 0.5. The divisor is above zero because the limit
            // lies between the two heights.
            float const fS = (fFloor - rxCollisionPoint.y) / (rxDesired.y - rxCollisionPoint.y);
            rxDesired = rxCollisionPoint + (rxDesired - rxCollisionPoint) * fS;
            rxDesired.y = fFloor;
            Tolva_Vector_3 const xFlat(rxDesired.x - rxCollisionPoint.x, 0.0f, rxDesired.z - rxCollisionPoint.z);
            float const fFlat = xFlat.Magnitude();
            // Shortening the line also brings the camera closer on the flat, so it is pushed back
            // out to the minimum radius, except in stance 1. The test above zero guards the
            // division below.
            if (rxActor.GetStance() != 1 && fFlat > 0.0f && fFlat < s_fCameraCollisionFloorMinRadius)
            {
                Tolva_Vector_3 const xScaled = xFlat * (s_fCameraCollisionFloorMinRadius / fFlat);
                rxDesired.x = rxCollisionPoint.x + xScaled.x;
                rxDesired.z = rxCollisionPoint.z + xScaled.z;
            }
        }
        else
            rxDesired.y = fFloor;
    }

    SweepQuery xSweep;
    xSweep.xStart = rxCollisionPoint;
    xSweep.xMove = rxDesired - rxCollisionPoint;
    xSweep.fRadius = fRadius;
    // The probe starts near the actor, whose own body must not block the sweep.
    if (Tolva_Physics_Object const* pxBody = rxActor.GetPhysicsObject())
        xSweep.iHandleToIgnore = pxBody->GetInstanceHandle();
    xSweep.bRenderMesh = s_bCameraUseRenderMesh;
    xSweep.usFlagsToIgnore = s_bCameraUseRenderMesh ? 0x40 : 0x44;
    // With no sweep set, the whole move counts as free.
    Tolva_Vector_3 const xReached = s_pfnSweep ? s_pfnSweep(xSweep) : xSweep.xMove;
    // Too short to give a direction: the distance becomes 0 and rxDir stays as the caller set it.
    // The negated test also catches a result that is not a number.
    if (!(xReached.MagnitudeSqd() >= 1e-6f))
    {
        rfDistance = 0.0f;
        return;
    }
    rfDistance = xReached.Magnitude();
    // Taken from the movement reached, not from the one asked for, as the sweep may end off the
    // straight line.
    rxDir = xReached / rfDistance;
}

// Eases the camera's distance from the collision point so that walls do not make it jump. The
// distance is kept between frames in m_fSmoothedCollisionDistance.
void ZT_Camera_Handler::InterpolatePosition(Tolva_Vector_3 const& rxCollisionPoint, Tolva_Vector_3 const& rxDir,
                                            Tolva_Vector_3 const& rxDesired, float fAllowed, Tolva_Vector_3& rxOut)
{
    using namespace ZT_Camera_Handler_Local;
    float const fFull = (rxCollisionPoint - rxDesired).Magnitude();
    float fD = m_fSmoothedCollisionDistance < 0.0f ? fFull : m_fSmoothedCollisionDistance;
    float fRate = 0.0f;
    float fTarget = fFull;
    // Shortfalls of up to 0.05 count as unobstructed, so tiny differences do not set the camera
    // moving.
    if (fAllowed < fFull - 0.05f)
    {
        // The stored distance picks the rate: already inside the allowed distance it eases
        // outwards, beyond it it is pulled in.
        fRate = fD <= fAllowed ? m_fCollisionPushOutRate : m_fCollisionPullInRate;
        fTarget = fAllowed;
    }
    else if (fD >= fFull)
    {
        m_fSmoothedCollisionDistance = fD;
        // Nothing in the way and no distance left to regain, so the wanted position is used as it
        // is.
        rxOut = rxDesired;
        return;
    }
    else
        fRate = m_fCollisionPushOutRate;
    // Share of the gap closed this frame. At rate 9 and 1/60 s it is 0.15, so a distance of 4 with
    // a target of 2 becomes 4 * 0.85 + 2 * 0.15 = 3.7. A negative frame time closes nothing.
    float fK = std::fmax(fRate * FrameTime(), 0.0f);
    if (fK >= 1.0f || m_bFirstUpdate)
        fK = 1.0f;
    if (fK > 0.0f && fD != fTarget)
        fD = fK >= 1.0f ? fTarget : fD * (1.0f - fK) + fTarget * fK;
    m_fSmoothedCollisionDistance = fD;
    rxOut = rxCollisionPoint + rxDir * fD;
}
