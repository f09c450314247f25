/*
 * Spawns small physical props, keeps them moving, ageing and sounding, and takes them away again.
 * One Create turns an item type's record into Params; the other tests those against the camera and
 * the live cap, and the constructor then joins the live list, builds the body and tries to tie it
 * to a bone. From then on the physics body holds the pose: Update adjusts it and copies it to the
 * animation, which Render queues for drawing. The live list is shared by every ephemeron, and both
 * SetAsDestroyed and the destructor leave it. Bullet camera, time scale, sound and floor queries
 * go through a replaceable function table.
 */
#include "Project/Tamber4/Game/Independent/Entity/Ephemera/ZT_ClientEntity_Ephemeron.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace ZT_Ephemeron_Local
{
namespace
{
bool RealBulletCam() { return ZT_Game_Core::IsBulletCamActive(); }
// A pause reads as scale 0, which fails the "greater than 0" test in UpdateMotion, so the
// slow-motion boost stops while paused.
float RealTimeScale() { return ZT_Game_Core::IsPaused() ? 0.0f : ZT_Game_Core::GetGameTimeScale(); }
void RealPlaySound(unsigned int uSoundHash, Tolva_Vector_3 const& rxPosition)
{
    // An unknown hash finds no event and stays silent.
    if (Tolva_Sound_Event const* const pxEvent = Tolva_Sound_Event_Storage::FindEvent(uSoundHash))
        Tolva_Sound_Event_System::PlayEvent(pxEvent, nullptr, &rxPosition, 1.0f, TOLVA_GUID_NONE, 1.0f);
}
bool RealOnFloor(Tolva_Physics_Object const* pxBody) { return pxBody && pxBody->IsInContactWithFloor(); }

constexpr ZT_Ephemeron_Neighbours kxDefaults{&RealBulletCam, &RealTimeScale, &RealPlaySound, &RealOnFloor};
ZT_Ephemeron_Neighbours g_xEphemeronNeighbours = kxDefaults;

// The live ephemera, oldest first.
std::deque<ZT_ClientEntity_Ephemeron*> g_xLiveEphemera;

// Does nothing for an entry that is not in the list. That matters because the destructor calls it
// again after SetAsDestroyed, and the cap loop in Create takes the entry out before SetAsDestroyed
// looks for it.
void Forget(ZT_ClientEntity_Ephemeron* pxEphemeron)
{
    auto const it = std::find(g_xLiveEphemera.begin(), g_xLiveEphemera.end(), pxEphemeron);
    if (it != g_xLiveEphemera.end())
        g_xLiveEphemera.erase(it);
}

float Clamp01(float f) { return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f); }
} // namespace
} // namespace ZT_Ephemeron_Local

// Copies the whole table, so the caller's struct may go afterwards. The pointers are called
// without a null check, so all four must be set.
void ZT_Ephemeron_Neighbours::Install(ZT_Ephemeron_Neighbours const& rxNeighbours) { ZT_Ephemeron_Local::g_xEphemeronNeighbours = rxNeighbours; }
ZT_Ephemeron_Neighbours const& ZT_Ephemeron_Neighbours::Get() { return ZT_Ephemeron_Local::g_xEphemeronNeighbours; }
void ZT_Ephemeron_Neighbours::Test_Reset() { ZT_Ephemeron_Local::g_xEphemeronNeighbours = ZT_Ephemeron_Local::kxDefaults; }

// Works in camera axes: column 2 of the orientation gives depth, columns 0 and 1 the sideways and
// vertical offsets. The squared reach is written before the first return, so the caller gets it
// even when the answer is false.
bool ZT_ClientEntity_Ephemeron::IsSeenByCamera(Tolva_CameraData const& rxCamera, Tolva_Vector_3 const& rxPosition, float fMaxDistance,
                                               float& rfMaxDistanceSqd)
{
    Tolva_Vector_3 const xOffset = rxPosition - rxCamera.m_xPosition;
    float const fDepth = xOffset.Dot(rxCamera.m_xOrientation.GetColumn(2));
    // Halving the view angle doubles the reach: with a maximum of 10 and a half vertical angle of
    // 0.218 (a 25 degree view), the reach is 20 and its square 400.
    float const fReach = fMaxDistance * kfStandardViewAngle / (2.0f * rxCamera.m_fHalfVerticalFOV);
    rfMaxDistanceSqd = fReach * fReach;
    // Written as a negated comparison so that a NaN depth is refused too.
    if (!(fDepth + 1.0f >= 0.0f))
        return false;
    // Adding one over the cosine moves each side plane outwards by 1 unit, measured square to the
    // plane, so a prop just off screen still passes. With a 90 degree width at depth 5 the limit
    // is 1.414 + 5 = 6.414 sideways. The vertical test below works the same way.
    if (std::fabs(xOffset.Dot(rxCamera.m_xOrientation.GetColumn(0))) >
        rxCamera.m_fOneOverCosHalfHorizontalFOV + fDepth * rxCamera.m_fTanHalfHorizontalFOV)
        return false;
    if (std::fabs(xOffset.Dot(rxCamera.m_xOrientation.GetColumn(1))) >
        rxCamera.m_fOneOverCosHalfVerticalFOV + fDepth * rxCamera.m_fTanHalfVerticalFOV)
        return false;
    return xOffset.MagnitudeSqd() <= rfMaxDistanceSqd;
}

ZT_ClientEntity_Ephemeron* ZT_ClientEntity_Ephemeron::Create(ZT_ItemType const* pxItemType, Tolva_Vector_3 const& rxPosition,
                                                             Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxVelocity,
                                                             Tolva_Vector_3 const& rxAngularVelocity, ZT_EPHEMERON_TYPES eType,
                                                             unsigned int uAttachToGuid)
{
    ZT_ItemType_Ephemeron const* const pxRecord = pxItemType ? pxItemType->GetEphemeron() : nullptr;
    // The type indexes the record's model hashes below, so a value outside the enum must stop
    // here.
    if (!pxRecord || eType < ZT_EPHEMERON_CASE || eType > ZT_EPHEMERON_DEBRIS)
        return nullptr;
    Tolva_Vector_3 xVelocity = rxVelocity;
    float const fBias = pxRecord->m_fFloatB;
    // Tilts the throw downwards (upwards for a negative bias) without changing its speed. A
    // velocity of (3, 0, 0) with bias 1 gives direction (1, -1, 0), normalised to (0.707, -0.707,
    // 0), and so a velocity of about (2.12, -2.12, 0).
    if (fBias != 0.0f)
    {
        float const fSpeed = xVelocity.Magnitude();
        Tolva_Vector_3 xDirection = xVelocity;
        // A throw at rest skips the division by zero; it also ends at rest, since the new
        // direction is multiplied by speed 0.
        if (fSpeed > 0.0f)
            xDirection = xDirection * (1.0f / fSpeed);
        xDirection.y -= fBias;
        xDirection.Normalise();
        xVelocity = xDirection * fSpeed;
    }
    Params xParams;
    xParams.uModelHash = pxRecord->m_auHashes[eType];
    xParams.xPosition = rxPosition;
    xParams.xOrientation = rxOrientation;
    // Scaled after the tilt, so the multiplier changes how hard the throw is but not its angle.
    xParams.xVelocity = xVelocity * pxRecord->m_fImpulseMultiplier;
    xParams.xAngularVelocity = rxAngularVelocity * pxRecord->m_fFloatC;
    xParams.uAttachToGuid = uAttachToGuid;
    xParams.uImpactSoundHash = pxRecord->m_uBounceSound;
    xParams.bSlowMotion = pxRecord->m_bSwitch;
    xParams.fLifetime = pxRecord->m_fLifetime;
    xParams.fMass = pxRecord->m_fMass;
    xParams.fFriction = pxRecord->m_fFriction;
    xParams.fElasticity = pxRecord->m_fElasticity;
    xParams.fMaxDistance = pxRecord->m_fFloatA;
    xParams.iCollisionProxy = pxRecord->m_iIntA;
    xParams.fSpinDownDuration = pxRecord->m_fFloatD;
    return Create(xParams);
}

ZT_ClientEntity_Ephemeron* ZT_ClientEntity_Ephemeron::Create(Params const& rxParams)
{
    if (rxParams.uModelHash == 0)
        return nullptr;
    float fMaxDistanceSqd = 0.0f;
    // Tested before the cap loop, so a refused prop never pushes out a live one.
    if (!IsSeenByCamera(Tolva_Camera::GetCurrentCamera(), rxParams.xPosition, rxParams.fMaxDistance, fMaxDistanceSqd))
        return nullptr;
    using ZT_Ephemeron_Local::g_xLiveEphemera;
    while (g_xLiveEphemera.size() >= kuMaxLive)
    {
        ZT_ClientEntity_Ephemeron* const pxOldest = g_xLiveEphemera.front();
        // Removed here rather than left to SetAsDestroyed, so the loop gets shorter on each pass
        // whatever that call does.
        g_xLiveEphemera.pop_front();
        pxOldest->SetAsDestroyed();
    }
    return new ZT_ClientEntity_Ephemeron(Tolva_Entity_System::GetCreatedByGameGuid(), rxParams, fMaxDistanceSqd);
}

// The spin-down runs for three times the duration in Params: 0.5 gives 1.5 s, both as the full
// length and as the time left. The animation is built in the initialiser list because BindToBone
// needs it.
ZT_ClientEntity_Ephemeron::ZT_ClientEntity_Ephemeron(unsigned int uGuid, Params const& rxParams, float fMaxDistanceSqd)
    : Tolva_Entity(kusClassID, uGuid),
      Tolva_Entity_Renderable(kusClassID, uGuid),
      m_pxAnimation(std::make_unique<Tolva_Animation>(rxParams.uModelHash, rxParams.xPosition, rxParams.xOrientation)),
      m_uImpactSoundHash(rxParams.uImpactSoundHash),
      m_fLifetime(rxParams.fLifetime),
      m_fMaxDistanceSqd(fMaxDistanceSqd),
      m_bSlowMotion(rxParams.bSlowMotion),
      m_fSpinDownDuration(3.0f * rxParams.fSpinDownDuration),
      m_fSpinDownTimeLeft(3.0f * rxParams.fSpinDownDuration)
{
    SetInterpolator(nullptr);
    AddToUpdateableList();
    ZT_Ephemeron_Local::g_xLiveEphemera.push_back(this);
    CreateBody(rxParams);
    BindToBone(rxParams);
}

ZT_ClientEntity_Ephemeron::~ZT_ClientEntity_Ephemeron()
{
    // Covers an entity deleted without SetAsDestroyed, which would otherwise leave a dangling
    // pointer in the list.
    ZT_Ephemeron_Local::Forget(this);
    // Out of the bone's list before the animation it carries goes.
    ReleaseAttachment();
    // The body was given a bare pointer to m_pxCollision, so it has to go first; the collision box
    // is freed only when the members are destroyed after this block.
    if (m_pxBody)
        Tolva_Physics_Object::Destroy(m_pxBody);
}

void ZT_ClientEntity_Ephemeron::SetAsDestroyed()
{
    // Frees the slot now, so the cap and GetNumLive stop counting this one before the entity is
    // deleted.
    ZT_Ephemeron_Local::Forget(this);
    // Gone from the bone at once: the parent would draw it until the
    // entity itself goes.
    ReleaseAttachment();
    Tolva_Entity_Renderable::SetAsDestroyed();
}

unsigned int ZT_ClientEntity_Ephemeron::GetNumLive() { return static_cast<unsigned int>(ZT_Ephemeron_Local::g_xLiveEphemera.size()); }

void ZT_ClientEntity_Ephemeron::CreateBody(Params const& rxParams)
{
    Tolva_Hierarchy_Skin const* const pxSkin = Tolva_Animation_System::GetSkin(rxParams.uModelHash);
    if (pxSkin)
        m_pxCollision = std::make_unique<Tolva_Collision_Box>(pxSkin->GetCollisionBB());
    else
        m_pxCollision = std::make_unique<Tolva_Collision_Box>(-kfNoSkinHalfSize, kfNoSkinHalfSize, -kfNoSkinHalfSize, kfNoSkinHalfSize,
                                                              -kfNoSkinHalfSize, kfNoSkinHalfSize);
    m_pxBody = Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC);
    // Without a body the ephemeron still exists: the motion step and the pose getters each check
    // for null.
    if (!m_pxBody)
        return;
    m_pxBody->SetCollisionObject(m_pxCollision.get(), false);
    m_pxBody->TeleportTo(rxParams.xPosition);
    m_pxBody->SetOrientation(rxParams.xOrientation, false);
    m_pxBody->SetCollisionProxy(static_cast<Tolva_Physics_Object::COLLISION_PROXY>(rxParams.iCollisionProxy));
    m_pxBody->SetAxisConstraint(Tolva_Physics_Object::AXIS_CONSTRAINT_NONE);
    m_pxBody->SetFeelsGravity(true);
    // A mass of zero or less leaves the body's own inverse mass in place and avoids a division by
    // zero.
    if (rxParams.fMass > 0.0f)
        m_pxBody->SetInvMass(1.0f / rxParams.fMass);
    m_pxBody->SetElasticity(rxParams.fElasticity);
    m_pxBody->SetFriction(rxParams.fFriction);
    m_pxBody->SetAssociatedEntityGuid(GetGuid());
    m_pxBody->SetIgnoreDynamicObjects(true);
    m_pxBody->SetIgnoreExternalControlObjects(false);
    m_pxBody->SetFlagsOfPolysToIgnore(kusIgnoredPolyFlags);
    m_pxBody->SetCollisionGroups(kuCollisionGroup);
    m_pxBody->SetCollisionGroupsToCollideWith(0);
    m_pxBody->SetReportEnvironmentCollisionFX(false);
    m_pxBody->SetReportObjectCollisionFX(false);
    m_pxBody->WakeUp();
    // Off the centre, away from where it was spawned, so the throw also
    // sets it tumbling.
    Tolva_Vector_3 const xCentre = m_pxBody->GetCentreOfMass();
    Tolva_Vector_3 xAway = xCentre - rxParams.xPosition;
    // When the centre of mass coincides with the spawn point there is no direction to normalise,
    // so the model's first axis stands in.
    if (!(xAway.MagnitudeSqd() > 1e-12f))
        xAway = rxParams.xOrientation.GetColumn(0);
    xAway.Normalise();
    // The push acts 0.02 from the centre, which adds turn: a push of (0, 2, 0) at an arm of (0.02,
    // 0, 0) gives a turning impulse of 0.04 about z. A push along the arm itself adds none.
    m_pxBody->ApplyImpulse(rxParams.xVelocity, xCentre + xAway * kfNoSkinHalfSize, true);
    m_pxBody->ApplyRotationalImpulse(Tolva_Euler_3(rxParams.xAngularVelocity.x, rxParams.xAngularVelocity.y, rxParams.xAngularVelocity.z),
                                     true);
}

void ZT_ClientEntity_Ephemeron::BindToBone(Params const& rxParams)
{
    if (rxParams.uAttachToGuid == kuNoAttachment || !m_pxAnimation)
        return;
    Tolva_ClientEntity_PhysicalObject const* const pxOwner =
        Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(rxParams.uAttachToGuid, true);
    Tolva_Animation* const pxParent = pxOwner ? pxOwner->GetAnimation() : nullptr;
    if (!pxParent)
        return;
    Tolva_Vector_3 xPosition = rxParams.xPosition;
    Tolva_Matrix_3x3 xOrientation = rxParams.xOrientation;
    // Picked while xPosition is still the spawn position as passed in; the next call rewrites both
    // copies in place.
    int const iBone = pxParent->GetClosestBone(xPosition);
    pxParent->ConvertToCompassSpace(&xPosition, &xOrientation);
    Tolva_Vector_3 xOffset;
    Tolva_Quat xRotation;
    if (iBone < 0 || !pxParent->GetBoneRelativePositionAndOrientation(xPosition, Tolva_Quat(xOrientation), iBone, xOffset, xRotation))
        return;
    // The parent never owns the animation and never deletes the binding:
    // the ephemeron does both.
    auto pxAttachment = std::make_unique<Tolva_AnimationAttachment_BoneRelativeAnimation>(m_pxAnimation.get(), false, false);
    // Kept only if the link succeeds. Otherwise the local pointer deletes the attachment and the
    // ephemeron falls free.
    if (pxAttachment->LinkAttachment_BoneRelative(pxParent, xOffset, xRotation, iBone, false))
        m_pxAttachment = std::move(pxAttachment);
}

void ZT_ClientEntity_Ephemeron::ReleaseAttachment()
{
    if (!m_pxAttachment)
        return;
    // Unlinked before it is deleted, so the parent is not left pointing at a freed attachment. The
    // null check above makes repeated calls harmless.
    m_pxAttachment->UnlinkAttachment();
    m_pxAttachment.reset();
}

void ZT_ClientEntity_Ephemeron::FollowAttachment()
{
    if (!m_pxAttachment)
        return;
    // The parent's animation went (it unlinks its attachments as it dies):
    // nothing holds the ephemeron any more.
    if (!m_pxAttachment->GetParent())
    {
        ReleaseAttachment();
        return;
    }
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    if (!m_pxBody || !m_pxAttachment->GetWorldRelativePosition(&xPosition, &xOrientation))
        return;
    // Done each frame while bound, so whatever the physics did to the body's pose since the last
    // frame is overwritten by the bone's.
    m_pxBody->TeleportTo(xPosition);
    m_pxBody->SetOrientation(xOrientation, false);
}

// While fading, m_fLifetime serves as the fade clock: 2.5 s left gives a scale of 0.25.
float ZT_ClientEntity_Ephemeron::GetScale() const { return m_bFading ? ZT_Ephemeron_Local::Clamp01(m_fLifetime / kfFadeTime) : 1.0f; }

void ZT_ClientEntity_Ephemeron::UpdateMotion(float fGameStep)
{
    if (!m_pxBody)
        return;
    ZT_Ephemeron_Neighbours const& rxN = ZT_Ephemeron_Neighbours::Get();
    Tolva_Vector_3 xLinear, xAngular;
    m_pxBody->GetVelocities(xLinear, xAngular);
    float const fScale = rxN.pfnGetEffectiveTimeScale();
    if (m_bSlowMotion && rxN.pfnIsBulletCamActive() && fScale > 0.0f && fScale < 0.1f)
    {
        // Uses frame time, not the game step, which is tiny at this time scale. With a 0.02 s
        // frame, a speed of 2 adds 0.12 units and a spin of 1 adds a turn of 0.2.
        float const fFrame = Tolva_Timers::GetFrameTime();
        Tolva_Vector_3 const xTurn = xAngular * (10.0f * fFrame);
        m_pxBody->TeleportTo(m_pxBody->GetPosition() + xLinear * (3.0f * fFrame));
        m_pxBody->SetOrientation(Tolva_Quat(Tolva_Euler_3(xTurn.x, xTurn.y, xTurn.z)).GetMatrix() * m_pxBody->GetOrientation(), false);
    }
    if (m_fSpinDownDuration > 0.0f && m_fSpinDownTimeLeft > 0.0f)
    {
        // The first pass only records the starting spin and uses up no time; the boost begins on
        // the next update.
        if (!m_bSpinDownStarted)
        {
            m_bSpinDownStarted = true;
            m_xInitialAngularVelocity = xAngular;
            return;
        }
        float const fT = ZT_Ephemeron_Local::Clamp01(m_fSpinDownTimeLeft / m_fSpinDownDuration);
        // Squaring makes the boost drop quickly at first and then level off. With 1.5 s left of 3,
        // fT is 0.5 and fK 0.25, so the body moves an extra 0.75 times its velocity and spins at
        // 1.75 times the recorded spin.
        float const fK = fT * fT;
        m_pxBody->TeleportTo(m_pxBody->GetPosition() + xLinear * (3.0f * fK * fGameStep));
        // Multiplies the recorded spin, not the current one; otherwise the factor would compound
        // from frame to frame.
        m_pxBody->SetAngVelocity(m_xInitialAngularVelocity * (1.0f + 3.0f * fK));
        m_fSpinDownTimeLeft -= fGameStep;
    }
}

void ZT_ClientEntity_Ephemeron::UpdateLifetime(float fGameStep)
{
    // Any value above -1 counts down, so a lifetime of 0 starts fading on the first update. The
    // countdown cannot slip past -1 into "no end", because reaching 0 either restarts it for the
    // fade or destroys the entity.
    if (!(m_fLifetime > kfUnlimitedLifetime))
        return;
    m_fLifetime -= fGameStep;
    if (m_fLifetime > 0.0f)
        return;
    if (m_bFading)
    {
        SetAsDestroyed();
        return;
    }
    m_bFading = true;
    // A lifetime of 5 thus means about 5 s at full size and 10 s of shrinking, some 15 s in all.
    m_fLifetime = kfFadeTime;
}

void ZT_ClientEntity_Ephemeron::UpdateImpactSound(float fGameStep)
{
    ZT_Ephemeron_Neighbours const& rxN = ZT_Ephemeron_Neighbours::Get();
    m_fImpactSoundCooldown -= fGameStep;
    bool const bOnFloor = rxN.pfnIsOnFloor(m_pxBody);
    // Only the change from air to floor counts, so a prop lying still makes no further sound. The
    // cooldown starts at its full 0.2 s, so a touch right after the spawn neither sounds nor frees
    // the prop from its bone.
    if (bOnFloor && !m_bOnFloorLastFrame && m_fImpactSoundCooldown <= 0.0f)
    {
        // A silent one lets go of its bone on landing too: it would ride on
        // the bone for ever otherwise.
        if (m_uImpactSoundHash != 0)
        {
            rxN.pfnPlaySound(m_uImpactSoundHash, GetCurrentPosition());
            m_fImpactSoundCooldown = kfSoundCooldown;
        }
        ReleaseAttachment();
    }
    m_bOnFloorLastFrame = bOnFloor;
}

void ZT_ClientEntity_Ephemeron::Update()
{
    if (IsDestroyed())
        return;
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    // The reach was fixed at creation, so zooming later does not change when this one goes.
    if ((GetCurrentPosition() - rxCamera.m_xPosition).MagnitudeSqd() > m_fMaxDistanceSqd)
    {
        SetAsDestroyed();
        return;
    }
    float const fGameStep = Tolva_Timers::GetGameTime();
    UpdateMotion(fGameStep);
    UpdateLifetime(fGameStep);
    // UpdateLifetime may just have ended the fade; without this check a destroyed ephemeron could
    // still play a sound and be queued for animation.
    if (IsDestroyed())
        return;
    UpdateImpactSound(fGameStep);
    // Runs after the motion and impact steps: the bone's pose overrides any boost, and a landing
    // has already released the binding, so the body stays where it fell.
    FollowAttachment();
    if (m_pxAnimation)
    {
        float const fScale = GetScale();
        Tolva_Matrix_3x3 xOrientation = GetCurrentOrientation();
        // The fade scale goes only into the matrix handed to the animation; the body keeps its
        // plain orientation and full-size collision box.
        xOrientation = xOrientation * Tolva_Matrix_3x3(fScale, 0.0f, 0.0f, 0.0f, fScale, 0.0f, 0.0f, 0.0f, fScale);
        m_pxAnimation->SetPositionAndOrientation(GetCurrentPosition(), xOrientation);
        // Riding on a bone, the parent's bone update places it and the
        // update list leaves it out.
        Tolva_Animation_System::AddToUpdateList(m_pxAnimation.get());
    }
    if (m_pxAttachment && m_pxAttachment->GetAttachedAnimation() && !ZT_Ephemeron_Neighbours::Get().pfnIsBulletCamActive())
        m_pxAttachment->Update(fGameStep, false);
}

void ZT_ClientEntity_Ephemeron::Render()
{
    // Riding on a bone, the parent draws it with its attachments.
    if (m_pxAnimation && !m_pxAnimation->GetAttachedTo())
        Tolva_Animation_System::AddToRenderList(m_pxAnimation.get(), 0);
}

// Refreshes a cached member on each call and returns a reference to it, so a caller that needs an
// earlier pose must copy it. GetCurrentOrientation does the same.
Tolva_Vector_3 const& ZT_ClientEntity_Ephemeron::GetCurrentPosition() const
{
    m_xPose = m_pxBody ? m_pxBody->GetPosition() : Tolva_Vector_3();
    return m_xPose;
}

Tolva_Matrix_3x3 const& ZT_ClientEntity_Ephemeron::GetCurrentOrientation() const
{
    m_xPoseOrientation = m_pxBody ? m_pxBody->GetOrientation() : Tolva_Matrix_3x3();
    return m_xPoseOrientation;
}

void ZT_ClientEntity_Ephemeron::GetLineOfSightAABB(Tolva_Bounding_Box& rxBox) const
{
    if (m_pxAnimation)
        m_pxAnimation->GetCoarseBoundingBox(rxBox);
    else
        rxBox = Tolva_Bounding_Box(1e30f, -1e30f, 1e30f, -1e30f, 1e30f, -1e30f);
}
