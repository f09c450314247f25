/*
 * Joins ragdolls to markers of a parent animation through a constraint whose anchor is moved as
 * the marker moves. One attachment creates and destroys a ragdoll for the animation it carries;
 * the other borrows a ragdoll by handle and manages just the constraint. Both look the ragdoll up
 * from its handle at every use, because it can disappear between updates, and drop their
 * constraint pointer when it has. The constraint must be removed while the ragdoll can still be
 * found, so teardown runs constraint first, ragdoll second. The last world position links updates:
 * movement is measured against it.
 */
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment_Ragdoll.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_Constraint.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_Description.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_System.h"

#include <cmath>

// Compared in IsCulled with the height of the view at the animation's distance, not with the plain
// distance, so a narrow field of view keeps ragdolls active from further away.
float Tolva_AnimationAttachment_AnimationRagdoll::s_fDistanceThreshold = 24.0f;

namespace Tolva_AnimationAttachment_Ragdoll_Local
{
namespace
{
// Squared length: moves shorter than 0.001 units don't disturb the constraint.
constexpr float kfMinMoveSqd = 1e-6f;
constexpr float kfDegreesToRadians = 3.14159265358979f / 180.0f;
// Ragdoll state bits the attachments touch.
constexpr uint16_t kusHasAttachmentConstraint = 0x0010;
// Includes the 0x0010 bit above, so creating the ragdoll sets the bit that DestroyConstraint later
// clears.
constexpr uint16_t kusAttachmentCreated = 0x20F0;
// A flag of the physics ragdoll. The animation ragdoll class has a member of the same name with
// another value (0x0004) for its own flags; inside its methods the unqualified name means the
// member, so this one is written with its namespace.
constexpr uint16_t kusLocalSpace = 0x4000;

Tolva_Quat AxisRotation(float fDegrees, int iAxis)
{
    // A unit quaternion holds the sine and cosine of half the angle: 90 degrees about axis 1 gives
    // (0, 0.707, 0, 0.707).
    float const fHalf = 0.5f * fDegrees * kfDegreesToRadians;
    float const s = std::sin(fHalf);
    return Tolva_Quat(iAxis == 0 ? s : 0.0f, iAxis == 1 ? s : 0.0f, iAxis == 2 ? s : 0.0f, std::cos(fHalf));
}

// The ragdoll wakes: both asleep bits and its sleep timers cleared.
void Wake(Tolva_Physics_Ragdoll& rxRagdoll)
{
    rxRagdoll.WakeUp();
}

// Edits the constraint in place, so the attachment's node pointer stays good. The constraint has a
// sleep state apart from the ragdoll's, and both are cleared.
void RepositionAndWake(Tolva_Physics_Ragdoll::ConstraintNode& rxNode, Tolva_Physics_Ragdoll& rxRagdoll,
                       Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    rxNode.m_xValue.Reposition(Tolva_AVector3(rxPosition), Tolva_AMatrix3x3::FromMatrix3x3(rxOrientation));
    rxNode.m_xValue.SetAsleep(false);
    Wake(rxRagdoll);
}

// The plane normals point out of the view. With a plane distance of 10 and a centre at 12 along
// the normal, radius 1 is outside (11 > 10) and radius 3 is not (9). A sphere near a corner may be
// out of view yet beyond no single plane; it then counts as visible.
bool SphereOutsideCamera(Tolva_CameraData const& rxCamera, Tolva_Vector_3 const& rxCentre, float fRadius)
{
    Tolva_Frustum_Planes const& rxPlanes = rxCamera.m_xFrustumPlanes;
    for (unsigned int i = 0; i < Tolva_Frustum_Planes::kuPlanes; ++i)
        if (rxPlanes.m_axNormals[i].Dot(rxCentre) - fRadius > rxPlanes.m_afDistances[i])
            return true;
    return false;
}
} // namespace
} // namespace Tolva_AnimationAttachment_Ragdoll_Local

// ---- animation ragdoll ----

Tolva_AnimationAttachment_AnimationRagdoll::Tolva_AnimationAttachment_AnimationRagdoll(Tolva_Animation* pxAnimation,
                                                                                       bool bDeleteWithParent)
    : Tolva_AnimationAttachment_Animation(pxAnimation, bDeleteWithParent)
{
}

// The ragdoll members take their defaults here; Clone copies over those that should carry across.
Tolva_AnimationAttachment_AnimationRagdoll::Tolva_AnimationAttachment_AnimationRagdoll(
    Tolva_AnimationAttachment_AnimationRagdoll const* pxSource)
    : Tolva_AnimationAttachment_Animation(pxSource)
{
}

// Runs before the base destructor, so the ragdoll goes while the attachment that carries its
// animation is still whole.
Tolva_AnimationAttachment_AnimationRagdoll::~Tolva_AnimationAttachment_AnimationRagdoll()
{
    DestroyRagdoll();
}

Tolva_Physics_Ragdoll* Tolva_AnimationAttachment_AnimationRagdoll::GetRagdoll() const
{
    return m_iRagdollHandle == -1 ? nullptr : Tolva_Physics_Ragdoll_System::GetRagdoll(m_iRagdollHandle);
}

// Stores settings and doesn't touch a live constraint: the limits reach it through
// SetConstraintProperties, the rotation when the constraint is next created or repositioned. Call
// it before SetEnable(true).
void Tolva_AnimationAttachment_AnimationRagdoll::InitialiseFromBlueprint(unsigned int uConstraintBlueprintHash)
{
    // Cleared before the early returns, so a zero hash or an unknown blueprint leaves all three
    // axes free, whatever an earlier blueprint had set.
    SetRagdollFlag(kusLimit0 | kusLimit1 | kusLimit2, false);
    if (!uConstraintBlueprintHash)
        return;
    Tolva_Blueprint const* const pxBlueprint =
        Tolva_Blueprint_System::GetBlueprintByHashID(Tolva_GetHashID("constraint"), uConstraintBlueprintHash);
    if (!pxBlueprint)
        return;
    using namespace Tolva_AnimationAttachment_Ragdoll_Local;
    float const fX = pxBlueprint->GetParameterAsFloat(kuParamRotationX, 0.0f);
    float const fY = pxBlueprint->GetParameterAsFloat(kuParamRotationY, 0.0f);
    float const fZ = pxBlueprint->GetParameterAsFloat(kuParamRotationZ, 0.0f);
    // Rotations don't commute, so the Y, X, Z order of this product is part of what the
    // blueprint's angles mean.
    SetRelativeConstraintOrientation(AxisRotation(fY, 1) * AxisRotation(fX, 0) * AxisRotation(fZ, 2));
    unsigned int const auLimits[3] = {kuParamLimit0, kuParamLimit1, kuParamLimit2};
    uint16_t const ausBits[3] = {kusLimit0, kusLimit1, kusLimit2};
    for (int i = 0; i < 3; ++i)
    {
        float const fDegrees = pxBlueprint->GetParameterAsFloat(auLimits[i], 180.0f);
        // 180 and above leave the joint free about that axis.
        if (fDegrees >= 0.0f && fDegrees < 180.0f)
        {
            // The blueprint is in degrees, the constraint in radians: 45 is stored as about 0.785.
            // A negative angle, like one of 180 or more, is not stored and its flag stays off.
            m_afAngleLimits[i] = fDegrees * kfDegreesToRadians;
            SetRagdollFlag(ausBits[i], true);
        }
    }
    SetRagdollFlag(kusExtraSwitch, pxBlueprint->GetParameterAsBool(kuParamExtraSwitch, false));
}

void Tolva_AnimationAttachment_AnimationRagdoll::SetRelativeConstraintOrientation(Tolva_Quat const& rxRotation)
{
    m_xRelativeRotation = rxRotation;
    m_xRelativeRotation.Normalise();
}

// Pushes the stored limits into the live constraint. Does nothing before the constraint exists, so
// CreateConstraint calls it last.
void Tolva_AnimationAttachment_AnimationRagdoll::SetConstraintProperties()
{
    if (!m_pxConstraint)
        return;
    Tolva_Physics_Ragdoll_Constraint& rxConstraint = m_pxConstraint->m_xValue;
    rxConstraint.SetLimits(m_afAngleLimits[0], m_afAngleLimits[1], m_afAngleLimits[2]);
    // Just the four bits decided here are cleared and rebuilt; other limit flags of the constraint
    // keep their values.
    uint32_t uFlags = rxConstraint.GetLimitFlags() &
                      ~(Tolva_Physics_Constraint::uLIMIT_SWING_1 | Tolva_Physics_Constraint::uLIMIT_SWING_2 |
                        Tolva_Physics_Constraint::uLIMIT_TWIST | Tolva_Physics_Constraint::uLIMIT_ELLIPTICAL_CONE);
    if (m_usRagdollFlags & kusLimit0)
        uFlags |= Tolva_Physics_Constraint::uLIMIT_SWING_1;
    if (m_usRagdollFlags & kusLimit1)
        uFlags |= Tolva_Physics_Constraint::uLIMIT_SWING_2;
    if (m_usRagdollFlags & kusLimit2)
        uFlags |= Tolva_Physics_Constraint::uLIMIT_TWIST;
    if (m_usRagdollFlags & kusExtraSwitch)
        uFlags |= Tolva_Physics_Constraint::uLIMIT_ELLIPTICAL_CONE;
    rxConstraint.SetLimitFlags(uFlags);
}

// Replaces any ragdoll already held. On every early return the handle is left at -1, which
// GetRagdoll reads as none, so a later call can simply try again.
void Tolva_AnimationAttachment_AnimationRagdoll::CreateRagdoll()
{
    DestroyRagdoll();
    if (!m_xCarried.m_pxAnimation)
        return;
    Tolva_Physics_Ragdoll_Description const* const pxDescription =
        Tolva_Physics_Ragdoll_System::GetRagdollDescription(m_uDescriptionHash);
    if (!pxDescription)
        return;
    // A carried animation never placed yet is put at the marker first.
    Tolva_Vector_3 const& rxAt = m_xCarried.m_pxAnimation->GetPosition();
    // A position within 0.001 units of the world origin is taken as never placed. The parent needs
    // computed bone transforms and a skin in the slot, or there is no marker position to use.
    if (m_pxParent && rxAt.Dot(rxAt) < 1e-6f && !m_pxParent->GetModelSpaceTransforms().m_axBones.empty() &&
        m_iSkinSlot >= 0 && m_iSkinSlot < static_cast<int>(Tolva_Animation::kuMaxSkinSlots))
        if (Tolva_Hierarchy_Skin const* const pxSkin = m_pxParent->GetSkinSlot(static_cast<unsigned int>(m_iSkinSlot)))
            UpdateCachedPosition(m_pxParent->GetModelSpaceTransforms(), pxSkin);
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    if (!GetWorldRelativePosition(&xPosition, &xOrientation))
        return;
    // The member flag is tested here, as the ragdoll doesn't exist yet. Later code asks the
    // ragdoll's own flag instead.
    bool const bLocal = (m_usRagdollFlags & kusLocalSpace) != 0;
    if (bLocal)
        xOrientation = xOrientation * Tolva_AnimationAttachment_QuatMatrix(m_xRelativeRotation);
    m_iRagdollHandle =
        Tolva_Physics_Ragdoll_System::CreateRagdoll(*pxDescription, m_xCarried.m_pxAnimation, xPosition, xOrientation, 0.0f, bLocal);
    if (m_iRagdollHandle == -1)
        return;
    if (Tolva_Physics_Ragdoll* const pxRagdoll = GetRagdoll())
    {
        // Set before CreateConstraint, which finds no old constraint to remove at this point and
        // so doesn't clear the attachment bit again.
        pxRagdoll->SetFlags(static_cast<uint16_t>(pxRagdoll->GetFlags() | Tolva_AnimationAttachment_Ragdoll_Local::kusAttachmentCreated));
        CreateConstraint();
    }
}

void Tolva_AnimationAttachment_AnimationRagdoll::DestroyRagdoll()
{
    // Has to come first: removing the constraint looks the ragdoll up through the handle that is
    // reset below.
    DestroyConstraint();
    if (m_iRagdollHandle != -1)
    {
        Tolva_Physics_Ragdoll_System::DestroyRagdoll(m_iRagdollHandle);
        m_iRagdollHandle = -1;
    }
}

// Also usable to rebuild the constraint of a live ragdoll, since the old one is removed first.
void Tolva_AnimationAttachment_AnimationRagdoll::CreateConstraint()
{
    DestroyConstraint();
    Tolva_Physics_Ragdoll* const pxRagdoll = GetRagdoll();
    if (!m_pxParent || !m_xCarried.m_pxAnimation || !pxRagdoll)
        return;
    Tolva_Vector_3 xPosition{0.0f, 0.0f, 0.0f};
    Tolva_Matrix_3x3 xOrientation;
    if (!GetWorldRelativePosition(&xPosition, &xOrientation))
    {
        xPosition = Tolva_Vector_3{0.0f, 0.0f, 0.0f};
        xOrientation = Tolva_Matrix_3x3{};
    }
    // Recorded before the local-space case overwrites the position: CalculateAcceleration measures
    // the carrier's movement in world space, even when the constraint itself sits at the origin.
    m_xLastWorldPosition = xPosition;
    // A ragdoll simulated in the animation's space is held at that space's
    // origin.
    if (pxRagdoll->GetFlags() & Tolva_AnimationAttachment_Ragdoll_Local::kusLocalSpace)
    {
        xPosition = Tolva_Vector_3{0.0f, 0.0f, 0.0f};
        xOrientation = Tolva_Matrix_3x3{};
    }
    xOrientation = xOrientation * Tolva_AnimationAttachment_QuatMatrix(m_xRelativeRotation);
    Tolva_Physics_Ragdoll_Constraint const xConstraint(Tolva_AVector3(xPosition),
                                                       Tolva_AMatrix3x3::FromMatrix3x3(xOrientation), pxRagdoll);
    m_pxConstraint = pxRagdoll->AddConstraint(xConstraint);
    // Works through m_pxConstraint, so it must follow AddConstraint; the limits go into the
    // ragdoll's constraint, not into the local one it was made from.
    SetConstraintProperties();
}

void Tolva_AnimationAttachment_AnimationRagdoll::DestroyConstraint()
{
    // If the ragdoll is already gone, the node pointer is dropped without being followed.
    if (m_pxConstraint)
        if (Tolva_Physics_Ragdoll* const pxRagdoll = GetRagdoll())
        {
            pxRagdoll->RemoveConstraint(m_pxConstraint);
            pxRagdoll->SetFlags(
                static_cast<uint16_t>(pxRagdoll->GetFlags() & ~Tolva_AnimationAttachment_Ragdoll_Local::kusHasAttachmentConstraint));
        }
    m_pxConstraint = nullptr;
}

// Used where the ragdoll is given up and the attachment disabled. DestroyRagdoll doesn't do this
// itself, because CreateRagdoll also calls it while replacing a ragdoll.
void Tolva_AnimationAttachment_AnimationRagdoll::ReactivateRootController()
{
    if (m_xCarried.m_pxAnimation)
        if (Tolva_AnimationController_Group* const pxRoot = m_xCarried.m_pxAnimation->GetControllerData().GetRootGroup())
            pxRoot->Tolva_AnimationController::Activate();
}

void Tolva_AnimationAttachment_AnimationRagdoll::SetEnable(bool bEnable)
{
    if (bEnable)
    {
        // Enabling twice keeps the running ragdoll and its motion.
        if (!GetRagdoll())
            CreateRagdoll();
        // Recorded also when creation failed: a later enable tries again.
        SetRagdollFlag(kusEnabled, true);
        return;
    }
    DestroyRagdoll();
    ReactivateRootController();
    SetRagdollFlag(kusEnabled, false);
}

bool Tolva_AnimationAttachment_AnimationRagdoll::IsCulled() const
{
    if (!m_xCarried.m_pxAnimation || m_fAge < kfCullAge)
        return false;
    using namespace Tolva_AnimationAttachment_Ragdoll_Local;
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    Tolva_Vector_3 const xToSphere = m_xCarried.m_pxAnimation->m_xBoundingSphereCentre - rxCamera.m_xPosition;
    // Distance to the nearest point of the sphere. It is negative with the camera inside, which
    // can't pass the positive threshold.
    float const fDistance = xToSphere.Magnitude() - m_xCarried.m_pxAnimation->m_fBoundingSphereRadius;
    // Twice the distance times the tangent is the view's height there. With a tangent of 0.5, a
    // distance of 30 gives 30 and is culled at the threshold of 24; 20 gives 20 and is not.
    if (fDistance * 2.0f * rxCamera.m_fTanHalfVerticalFOV > s_fDistanceThreshold)
        return true;
    // The view test uses the carrier's sphere, so a part stays active while its carrier may be
    // seen, even if the part is out of view. Without a carrier, distance alone decides.
    Tolva_Animation const* const pxCarrier = m_xCarried.m_pxAnimation->GetAttachedTo();
    return pxCarrier &&
           SphereOutsideCamera(rxCamera, pxCarrier->m_xBoundingSphereCentre, pxCarrier->m_fBoundingSphereRadius);
}

void Tolva_AnimationAttachment_AnimationRagdoll::Update(float fTime, bool bForce)
{
    // The base update reports nothing back, so whether it really ran is read from the change in
    // its stamp. Skipped updates must not age the attachment or use up the teleport flags.
    int const iStampBefore = m_iUpdateStamp;
    Tolva_AnimationAttachment_Animation::Update(fTime, bForce);
    bool const bRan = bForce || m_iUpdateStamp != iStampBefore;
    if (!bRan || !m_pxConstraint)
        return;
    bool const bCulled = IsCulled();
    m_fAge += fTime;
    Tolva_Physics_Ragdoll* const pxRagdoll = GetRagdoll();
    if (!pxRagdoll)
        DestroyConstraint();
    else if (pxRagdoll->GetFlags() & Tolva_AnimationAttachment_Ragdoll_Local::kusLocalSpace)
    {
        // A local-space constraint stays at the origin and is never repositioned here, so its
        // sleep flag is cleared directly.
        m_pxConstraint->m_xValue.SetAsleep(false);
        if (bCulled)
        {
            if (!pxRagdoll->IsAsleep())
                pxRagdoll->Sleep();
        }
        else
        {
            CalculateAcceleration();
            if (pxRagdoll->IsAsleep())
                Tolva_AnimationAttachment_Ragdoll_Local::Wake(*pxRagdoll);
        }
    }
    else
    {
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
        if (GetWorldRelativePosition(&xPosition, &xOrientation))
        {
            Tolva_Vector_3 const xMove = xPosition - m_xLastWorldPosition;
            if (xMove.Dot(xMove) >= Tolva_AnimationAttachment_Ragdoll_Local::kfMinMoveSqd)
            {
                Tolva_AnimationAttachment_Ragdoll_Local::RepositionAndWake(
                    *m_pxConstraint, *pxRagdoll, xPosition,
                    xOrientation * Tolva_AnimationAttachment_QuatMatrix(m_xRelativeRotation));
                // Moved on only together with the constraint, so slow drift adds up: at 0.0004
                // units an update, the third update reaches 0.0012 and repositions it.
                m_xLastWorldPosition = xPosition;
            }
        }
    }
    // The flag ages by one step, so a teleport mutes CalculateAcceleration for two updates: the
    // first sees kusTeleported, the second kusTeleportedLastFrame, and the third measures again.
    SetRagdollFlag(kusTeleportedLastFrame, (m_usRagdollFlags & kusTeleported) != 0);
    SetRagdollFlag(kusTeleported, false);
}

// Worked from rest at 1/60 s with a move of 0.1: the raw velocity of 6 is filtered to 1.2, an
// acceleration of 72 is clamped to 20 and filtered to 4, and the impulse is 4/60, about 0.067,
// against the move.
void Tolva_AnimationAttachment_AnimationRagdoll::CalculateAcceleration()
{
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    if (!GetWorldRelativePosition(&xPosition, &xOrientation))
        return;
    float const fTime = Tolva_Timers::GetGameTime();
    // Zero time would divide by zero, and a teleport would look like an enormous velocity. Both
    // skip the filter and leave its state as it was.
    if (fTime > 0.0f && !(m_usRagdollFlags & (kusTeleported | kusTeleportedLastFrame)))
    {
        // Raising to the elapsed time in sixtieths keeps the smoothing alike at different frame
        // rates: one step of 1/30 s keeps 0.64, the same as two of 1/60 s.
        float const fKeep = std::pow(0.8f, fTime * 60.0f);
        float const fTake = 1.0f - fKeep;
        float const fInverse = 1.0f / fTime;
        Tolva_Vector_3 const xVelocity =
            m_xSmoothedVelocity * fKeep + (xPosition - m_xLastWorldPosition) * (fTake * fInverse);
        Tolva_Vector_3 xAcceleration = (xVelocity - m_xSmoothedVelocity) * fInverse;
        float const fLength = xAcceleration.Magnitude();
        if (fLength > kfMaxAcceleration)
            xAcceleration = xAcceleration * (kfMaxAcceleration / fLength);
        m_xSmoothedAcceleration = m_xSmoothedAcceleration * fKeep + xAcceleration * fTake;
        m_xSmoothedVelocity = xVelocity;
        // Tests this update's acceleration before clamping, while the impulse itself uses the
        // smoothed one.
        if (fLength > 0.001f)
            if (Tolva_Physics_Ragdoll* const pxRagdoll = GetRagdoll())
            {
                // The carrier's acceleration, felt the other way in the
                // carried animation's space.
                Tolva_Vector_3 const xImpulse = xOrientation.TransformByTranspose(m_xSmoothedAcceleration * -fTime);
                pxRagdoll->ApplyImpulseToAll(Tolva_AVector3(xImpulse), true);
            }
    }
    // Stored on skipped updates too, so that a teleport's jump doesn't enter the next measured
    // velocity.
    m_xLastWorldPosition = xPosition;
}

bool Tolva_AnimationAttachment_AnimationRagdoll::LinkAttachment(Tolva_Animation* pxParent, unsigned int uMarkerHash,
                                                                bool bDeleteOnUnlink)
{
    bool const bLinked = Tolva_AnimationAttachment_Animation::LinkAttachment(pxParent, uMarkerHash, bDeleteOnUnlink);
    // (A failed link with deletion has destroyed this attachment.)
    if (bLinked)
        SetRagdollFlag(kusLinked, true);
    else if (!bDeleteOnUnlink)
        SetRagdollFlag(kusLinked, false);
    return bLinked;
}

void Tolva_AnimationAttachment_AnimationRagdoll::UnlinkAttachment()
{
    // Written before the base call, since unlinking may delete an attachment that was linked with
    // deletion. Touch no member after it.
    SetRagdollFlag(kusLinked, false);
    Tolva_AnimationAttachment_Animation::UnlinkAttachment();
}

void Tolva_AnimationAttachment_AnimationRagdoll::OnParentTeleport()
{
    // Read and aged by the next Update that has a constraint.
    SetRagdollFlag(kusTeleported, true);
    Tolva_AnimationAttachment_Animation::OnParentTeleport();
}

// Ends in the same state as SetEnable(false), after the base class has dealt with the parent's
// loss.
void Tolva_AnimationAttachment_AnimationRagdoll::OnParentDeletion()
{
    Tolva_AnimationAttachment_Animation::OnParentDeletion();
    DestroyRagdoll();
    ReactivateRootController();
    SetRagdollFlag(kusEnabled, false);
}

// The ragdoll is dropped before the skin changes and is not rebuilt: the owner has to call
// SetEnable(true) again.
void Tolva_AnimationAttachment_AnimationRagdoll::SetSkin(unsigned int uSkinHash)
{
    DestroyRagdoll();
    ReactivateRootController();
    SetRagdollFlag(kusEnabled, false);
    Tolva_AnimationAttachment_Animation::SetSkin(uSkinHash);
}

Tolva_AnimationAttachment* Tolva_AnimationAttachment_AnimationRagdoll::Clone(Tolva_Animation* pxNewParent)
{
    auto* const pxCopy = new Tolva_AnimationAttachment_AnimationRagdoll(this);
    // The ragdoll part is copied but starts without ragdoll, constraint or
    // age, and disabled.
    pxCopy->m_xRelativeRotation = m_xRelativeRotation;
    pxCopy->m_xLastWorldPosition = m_xLastWorldPosition;
    pxCopy->m_xSmoothedVelocity = m_xSmoothedVelocity;
    pxCopy->m_xSmoothedAcceleration = m_xSmoothedAcceleration;
    pxCopy->m_uDescriptionHash = m_uDescriptionHash;
    for (int i = 0; i < 3; ++i)
        pxCopy->m_afAngleLimits[i] = m_afAngleLimits[i];
    // Without the enabled bit the copy matches its missing ragdoll; SetEnable(true) on the copy
    // builds one from the copied description hash and limits.
    pxCopy->m_usRagdollFlags = static_cast<uint16_t>(m_usRagdollFlags & ~kusEnabled);
    // IsCulled finds the carrier through this link, so the copy has to point at its new parent and
    // not at the source's.
    if (Tolva_Animation* const pxCarried = pxCopy->GetAttachedAnimation())
        pxCarried->SetAttachedTo(pxNewParent);
    return FinishClone(pxCopy, pxNewParent);
}

// ---- ragdoll ----

Tolva_AnimationAttachment_Ragdoll::Tolva_AnimationAttachment_Ragdoll(int iRagdollHandle, unsigned int uRagdollMarkerHash,
                                                                     bool bRenderRagdollAnimation)
    : m_iRagdollHandle(iRagdollHandle), m_uRagdollMarkerHash(uRagdollMarkerHash),
      m_bRenderRagdollAnimation(bRenderRagdollAnimation)
{
}

// Releases the constraint alone. The ragdoll was handed in by handle and is not destroyed by this
// class.
Tolva_AnimationAttachment_Ragdoll::~Tolva_AnimationAttachment_Ragdoll()
{
    DestroyConstraint();
}

Tolva_Physics_Ragdoll* Tolva_AnimationAttachment_Ragdoll::GetRagdoll() const
{
    return m_iRagdollHandle == -1 ? nullptr : Tolva_Physics_Ragdoll_System::GetRagdoll(m_iRagdollHandle);
}

bool Tolva_AnimationAttachment_Ragdoll::LinkAttachment(Tolva_Animation* pxParent, unsigned int uMarkerHash,
                                                       bool bDeleteOnUnlink)
{
    // On failure return at once: with deletion requested this object may no longer exist. Success
    // means linked, even if CreateConstraint below found no ragdoll or marker to hold.
    if (!Tolva_AnimationAttachment::LinkAttachment(pxParent, uMarkerHash, bDeleteOnUnlink))
        return false;
    CreateConstraint();
    return true;
}

void Tolva_AnimationAttachment_Ragdoll::UnlinkAttachment()
{
    // Done first, while this object is certain to exist and the ragdoll can let go of its node.
    DestroyConstraint();
    Tolva_AnimationAttachment::UnlinkAttachment();
}

void Tolva_AnimationAttachment_Ragdoll::CreateConstraint()
{
    DestroyConstraint();
    Tolva_Physics_Ragdoll* const pxRagdoll = GetRagdoll();
    if (!m_pxParent || m_pxConstraint || !pxRagdoll || !pxRagdoll->GetAnimation())
        return;
    Tolva_Vector_3 xMarker;
    Tolva_Matrix_3x3 xMarkerOrientation;
    if (!pxRagdoll->GetAnimation()->GetMarkerLocationInWorldSpace(m_uRagdollMarkerHash, xMarker, xMarkerOrientation))
        return;
    // The constraint holds one body, so the one closest to the ragdoll's own marker is chosen and
    // its index kept for GetBodyIndex.
    m_iBodyIndex = static_cast<int>(pxRagdoll->FindNearestObject(Tolva_AVector3(xMarker)));
    // Built at the ragdoll's marker, then moved to the parent's: this ties the chosen point of the
    // body to the anchor. Without a world position for the parent's marker, the ragdoll is pinned
    // where it is.
    Tolva_Physics_Ragdoll_Constraint xConstraint(Tolva_AVector3(xMarker), Tolva_AMatrix3x3::FromMatrix3x3(xMarkerOrientation),
                                                 pxRagdoll, static_cast<unsigned int>(m_iBodyIndex));
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    if (GetWorldRelativePosition(&xPosition, &xOrientation))
    {
        xConstraint.Reposition(Tolva_AVector3(xPosition), Tolva_AMatrix3x3::FromMatrix3x3(xOrientation));
        m_xLastWorldPosition = xPosition;
    }
    m_pxConstraint = pxRagdoll->AddConstraint(xConstraint);
}

void Tolva_AnimationAttachment_Ragdoll::DestroyConstraint()
{
    if (m_pxConstraint)
        if (Tolva_Physics_Ragdoll* const pxRagdoll = GetRagdoll())
        {
            pxRagdoll->RemoveConstraint(m_pxConstraint);
            pxRagdoll->SetFlags(
                static_cast<uint16_t>(pxRagdoll->GetFlags() & ~Tolva_AnimationAttachment_Ragdoll_Local::kusHasAttachmentConstraint));
        }
    m_pxConstraint = nullptr;
}

void Tolva_AnimationAttachment_Ragdoll::Update(float, bool bForce)
{
    // The stamp is consumed before the constraint is looked at, so an attachment without one still
    // counts as updated.
    if (!ConsumeUpdateStamp(bForce) || !m_pxConstraint)
        return;
    Tolva_Physics_Ragdoll* const pxRagdoll = GetRagdoll();
    if (!pxRagdoll)
    {
        DestroyConstraint();
        return;
    }
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    if (!GetWorldRelativePosition(&xPosition, &xOrientation))
        return;
    Tolva_Vector_3 const xMove = xPosition - m_xLastWorldPosition;
    // Returning without storing the position lets small moves add up until they pass the
    // threshold.
    if (xMove.Dot(xMove) < Tolva_AnimationAttachment_Ragdoll_Local::kfMinMoveSqd)
        return;
    Tolva_AnimationAttachment_Ragdoll_Local::RepositionAndWake(*m_pxConstraint, *pxRagdoll, xPosition, xOrientation);
    m_xLastWorldPosition = xPosition;
}

// Const for the attachment, but it moves the ragdoll's animation to the marker, whether or not
// that animation is rendered from here.
bool Tolva_AnimationAttachment_Ragdoll::UpdateCachedPosition(Tolva_Animation_ModelSpaceTransforms const& rxTransforms,
                                                             Tolva_Hierarchy_Skin const* pxSkin) const
{
    if (!Tolva_AnimationAttachment::UpdateCachedPosition(rxTransforms, pxSkin))
        return false;
    Tolva_Physics_Ragdoll* const pxRagdoll = GetRagdoll();
    if (pxRagdoll && pxRagdoll->GetAnimation())
        pxRagdoll->GetAnimation()->SetPositionAndOrientation(m_xCachedPosition, m_xCachedOrientation);
    return true;
}

void Tolva_AnimationAttachment_Ragdoll::Render(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                               unsigned int uFlags)
{
    // Rendering switched off and a ragdoll that is gone both give null, so one test covers them.
    Tolva_Physics_Ragdoll* const pxRagdoll = m_bRenderRagdollAnimation ? GetRagdoll() : nullptr;
    if (!pxRagdoll || !pxRagdoll->GetAnimation())
        return;
    pxRagdoll->GetAnimation()->SetPositionAndOrientation(rxPosition, rxOrientation);
    pxRagdoll->GetAnimation()->Render_Internal(uFlags);
}

void Tolva_AnimationAttachment_Ragdoll::RenderWithCallback(Tolva_AnimationAttachment_RenderCB& rxCallback, bool,
                                                           unsigned int uFlags) const
{
    // Unlike Render, this doesn't place the animation: the callback gets it where
    // UpdateCachedPosition or an earlier Render left it.
    Tolva_Physics_Ragdoll* const pxRagdoll = m_bRenderRagdollAnimation ? GetRagdoll() : nullptr;
    if (pxRagdoll && pxRagdoll->GetAnimation())
        rxCallback.RenderAnimation(pxRagdoll->GetAnimation(), uFlags);
}
