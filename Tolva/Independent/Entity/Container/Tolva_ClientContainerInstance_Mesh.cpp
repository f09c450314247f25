/*
 * Runs a container part that is a skinned model with an optional physics body. Initialisation
 * builds the model and its clip controller, then the body, then reports both to the interface and
 * the owner. After that, placement flows one of two ways: from the tree into the body and model,
 * or, while FollowsBody holds, from the body back into the tree. Ticks advance the clip and
 * refresh the cached render box, and timers start delayed clips, report finished ones and switch
 * waiting bodies to dynamic. Animation goes through one shared Tolva_ContainerMeshAnimation
 * object, so a null there turns the model work off. The functors at the end apply such operations
 * to the meshes of a tree.
 */
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Mesh.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment_ContainerInstance.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Attachment.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Kinds.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerInterface_ClientInstance.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_WorldObjects.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyDefinition.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Streaming_System.h"

#include <cmath>

namespace Tolva_ClientContainerInstance_Mesh_Local
{
namespace
{
// Shared by the meshes and not owned here. It is null until Set is called, so users of Get check
// it before each piece of model work.
Tolva_ContainerMeshAnimation* g_pxAnimation = nullptr;

using M = Tolva_Container_Mesh;

// True when every bit of the mask is set, not just one: flags 0x20000000 against mask 0x60000000
// give false. Tests that need any single bit use a plain & instead.
bool Has(unsigned int uFlags, unsigned int uMask) { return (uFlags & uMask) == uMask; }

// The render flags that make a mesh cast no shadow of either kind.
constexpr unsigned int kuNoShadows = 0x40000000u;
constexpr unsigned int kuNoCascadedShadows = 0x20000000u;
// Makes CreateAnimation set the model's colour to black, with or without a clip.
constexpr unsigned int kuTintBlack = 0x4000000u;
// Added by Render for a mesh that is hidden or forced off but is still handed to the render list.
constexpr unsigned int kuRenderHidden = 0x2000000u;
// The query flags: meshes that take part only on request; static bodies only.
constexpr unsigned int kuLOSOnRequest = 0x20u;
constexpr unsigned int kuLOSStaticOnly = 0x10u;
} // namespace
} // namespace Tolva_ClientContainerInstance_Mesh_Local

namespace ML = Tolva_ClientContainerInstance_Mesh_Local;
using ML::M;

void Tolva_ContainerMeshAnimation::Set(Tolva_ContainerMeshAnimation* pxAnimation) { ML::g_pxAnimation = pxAnimation; }
Tolva_ContainerMeshAnimation* Tolva_ContainerMeshAnimation::Get() { return ML::g_pxAnimation; }

bool Tolva_ContainerMeshAnimation::GetMovementOffset(Tolva_Animation const& rxAnimation, Tolva_Vector_3& rxTranslation,
                                                     Tolva_Quat& rxRotation) const
{
    return rxAnimation.GetMovementOffset(&rxTranslation, &rxRotation);
}

// The creation time is the zero point for the visibility delay in GetDontRenderFlag, so it belongs
// to the instance and does not restart on a later Initialise.
Tolva_ClientContainerInstance_Mesh::Tolva_ClientContainerInstance_Mesh(Tolva_Container const& rxDefinition,
                                                                       Tolva_ContainerInterface_ClientInstance* pxInterface)
    : Tolva_ClientContainerInstance(rxDefinition, pxInterface), m_fCreationTime(Tolva_Timers::GetLocalScaledTime())
{
}

Tolva_ClientContainerInstance_Mesh::~Tolva_ClientContainerInstance_Mesh()
{
    Tolva_Container_Mesh const& rxDefinition = GetMeshDefinition();
    Tolva_ContainerMeshAnimation* const pxSeam = Tolva_ContainerMeshAnimation::Get();
    // During a state change the clip time is left with the collection, under clip hash and timer
    // key, where CreateAnimation of a following mesh can pick it up. Without a key or a clip there
    // is nothing to file it under.
    if (Tolva_Container_System::IsDoingStateChange() && GetParentCollection() && m_pxAnimation && rxDefinition.m_uAnimTimerKey != 0 &&
        rxDefinition.m_uAnimationHash != 0)
    {
        // The time has to be read before the model is destroyed below, since the controller lives
        // on it. A missing controller stores 0.
        float const fTime = pxSeam && pxSeam->HasController(*m_pxAnimation, m_uControllerID)
                                ? pxSeam->GetControllerTime(*m_pxAnimation, m_uControllerID)
                                : 0.0f;
        GetParentCollection()->StoreAnimTimer(rxDefinition.m_uAnimationHash, rxDefinition.m_uAnimTimerKey, fTime,
                                              static_cast<unsigned int>(rxDefinition.m_iAnimationFlags));
    }
    if (m_pxAnimation && pxSeam)
        pxSeam->Destroy(m_pxAnimation);
    m_pxAnimation = nullptr;
    DestroyPhysicsObject();
    if (GetInterface())
        GetInterface()->UnregisterMesh(this);
}

// ---------------------------------------------------------------- initialise

void Tolva_ClientContainerInstance_Mesh::Initialise(Tolva_ClientContainerInstance_Collection* pxParent,
                                                    Tolva_ContainerInstance_Properties& rxProperties)
{
    unsigned int const uMeshFlags = GetMeshDefinition().m_uMeshFlags;
    BeginInitialisation(pxParent, rxProperties);
    // These flags are worked out afresh below, so that a second initialisation does not inherit
    // results of the first. It must precede CreateAnimation and the body code, which set flags
    // again.
    SetFlag(kuFlagDriver | kuFlagAttachmentBase | kuFlagKind16 | kuFlagKind18, false);
    CreateAnimation();
    bool const bForcedOff = HasFlag(kuFlagForcedOff);
    // A body is made or kept in step only for a mesh with a model. On a repeated initialisation an
    // existing body stays and just takes the physics values again; a forced-off mesh loses its
    // body.
    if (m_pxAnimation)
    {
        if (bForcedOff)
            DestroyPhysicsObject();
        else if (m_pxBody)
            CopyPhysicsProperties();
        else
            CreatePhysicsObject();
    }
    // The mask keeps three bits and asks for the dynamic one alone, so a mesh that is dynamic but
    // has no physics or its own block fails the test. Taken with the else branch, a mesh becomes
    // an attachment base exactly when it has no block of its own.
    if ((uMeshFlags & (M::kuFlagDynamic | M::kuFlagNoPhysics | M::kuFlagOwnPhysicsBlock)) == M::kuFlagDynamic)
    {
        SetFlag(kuFlagAttachmentBase, true);
        if (bForcedOff || m_pxBody)
            SetFlag(kuFlagDriver, true);
    }
    else if ((uMeshFlags & M::kuFlagOwnPhysicsBlock) == 0)
        SetFlag(kuFlagAttachmentBase, true);

    if (m_pxBody)
    {
        m_pxBody->SetAssociatedEntityGuid(GetOwnerGuid());
        ++rxProperties.m_uPhysicsObjects;
        // A dynamic mesh whose body is to be switched on when its clip ends. CreateAnimation has
        // set kuFlagKind19 for it, and it is announced to the owner now although it does not move
        // freely yet.
        bool const bWaiting = (uMeshFlags & M::kuFlagDynamic) && HasFlag(kuFlagKind19) && !HasFlag(kuFlagAttachedToMarker);
        if (HasFlag(kuFlagDynamicBody) || bWaiting)
        {
            // A mesh with its own block uses its full ID. Others drop the low eight bits, so IDs
            // 0x1234 and 0x1256 share block 0x12. kuNone is passed on unshifted so that it is
            // still recognised as no ID.
            unsigned int const uBlockID = (uMeshFlags & M::kuFlagOwnPhysicsBlock) ? GetUniqueID()
                                          : GetUniqueID() == Tolva_ContainerUID::kuNone ? Tolva_ContainerUID::kuNone
                                                                                        : GetUniqueID() >> 8;
            bool const bCopyParent = ML::Has(uMeshFlags, M::kuFlagDynamic | M::kuFlagOwnPhysicsBlock | M::kuFlagCopyParentBlock);
            bool const bStayFollowing = ML::Has(uMeshFlags, M::kuFlagStayDynamicOnMarker | M::kuFlagDynamic);
            if (rxProperties.m_pxOwner)
            {
                bool const bRestored = rxProperties.m_pxOwner->AddDynamicPhysics(m_pxBody, uBlockID, this, bCopyParent,
                                                                                 (uMeshFlags & M::kuFlagBlockOption) != 0);
                // When the owner returns true, kuFlagKind16 tells TeleportAndInitialise to take
                // the placement from the body instead of writing the tree's placement over it.
                // Otherwise kuFlagKind18 keeps a stay-dynamic mesh from following its body until
                // Render or the activation timer clears it.
                if (bRestored)
                    SetFlag(kuFlagKind16, true);
                else if (bStayFollowing)
                    SetFlag(kuFlagKind18, true);
            }
            else if (bStayFollowing)
                SetFlag(kuFlagKind18, true);
            ++rxProperties.m_uDynamicPhysics;
        }
    }
    if (m_pxAnimation)
    {
        m_uPruningFlags |= kuPruneFeatures;
        // The render feature bit and the registration with the interface change together, so a
        // mesh switched on or off by a later initialisation is consistent in both.
        if (bForcedOff)
        {
            m_uFeatureMask &= ~kuFeatureRender;
            if (GetInterface())
                GetInterface()->UnregisterMesh(this);
        }
        else
        {
            m_uFeatureMask |= kuFeatureRender;
            if (GetInterface())
                GetInterface()->RegisterMesh(this);
        }
        unsigned int const uRenderFlags = GetMeshDefinition().m_uRenderFlags;
        // Both shadow bits must be set for the mesh to count as casting nothing; with one of them
        // it still adds to the shadow casters.
        bool const bCastsNoShadow = ML::Has(uRenderFlags, ML::kuNoShadows | ML::kuNoCascadedShadows);
        if (!bCastsNoShadow && !IsDisabled() && !bForcedOff)
            ++rxProperties.m_uShadowCasters;
        if ((uMeshFlags & M::kuFlagLOSOnRequest) == 0 && !bForcedOff)
            ++rxProperties.m_uLOSMeshes;
    }
    // A body waiting for its clip to end is held as externally controlled until
    // kuTimerActivatePhysics. Clearing kuFlagDynamicBody matters as well: OnTimerExpired leaves a
    // body alone when the flag is already set, so the switch would not happen.
    if (m_pxBody && HasFlag(kuFlagDynamicBody) && HasFlag(kuFlagKind19))
    {
        SetFlag(kuFlagDynamicBody, false);
        m_pxBody->ChangeType(Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED);
    }
    EndInitialisation();
}

void Tolva_ClientContainerInstance_Mesh::StartAnimation(unsigned int uClipHash, float fBlendTime)
{
    // Starts a clip on the existing model and makes its controller the current one. The blend time
    // counts only when the definition has one of its two blend settings; otherwise 0 is passed.
    Tolva_ContainerMeshAnimation* const pxSeam = Tolva_ContainerMeshAnimation::Get();
    if (!pxSeam || !m_pxAnimation)
        return;
    Tolva_Container_Mesh const& rxDefinition = GetMeshDefinition();
    bool const bTween = rxDefinition.m_bBlendFromPrevious || rxDefinition.m_bBlendKind;
    int const iTweenKind = bTween && rxDefinition.m_bBlendKind ? 3 : 0;
    m_uControllerID = pxSeam->CreateController(*m_pxAnimation, rxDefinition.m_iAnimationFlags, uClipHash, iTweenKind, bTween ? fBlendTime : 0.0f);
    // State 2 is the running state; CreateAnimation uses state 1 for a clip that waits for its
    // start delay.
    if (m_uControllerID != 0)
        pxSeam->SetControllerState(*m_pxAnimation, m_uControllerID, 2);
}

void Tolva_ClientContainerInstance_Mesh::CreateAnimation()
{
    Tolva_Container_Mesh const& rxDefinition = GetMeshDefinition();
    unsigned int const uMeshFlags = rxDefinition.m_uMeshFlags;
    Tolva_ContainerMeshAnimation* const pxSeam = Tolva_ContainerMeshAnimation::Get();
    // An existing model is kept. With kuFlagRecreateAnimation the function carries on, but reuses
    // the model and gives it another controller rather than creating a second model.
    if ((m_pxAnimation && (uMeshFlags & M::kuFlagRecreateAnimation) == 0) || !pxSeam)
        return;
    unsigned int const uSkin = GetSkinHash();
    // Without a skin there is no model, and therefore Initialise makes no body and registers
    // nothing for rendering.
    if (uSkin == 0)
        return;
    if (!m_pxAnimation)
    {
        m_pxAnimation = pxSeam->Create(uSkin, GetOwnerGuid());
        if (!m_pxAnimation)
            return;
    }
    // The clip's end is to switch the body on: dynamic and dynamic-at-end must both be set and
    // no-physics must be clear.
    bool const bActivateAtEnd = (uMeshFlags & (M::kuFlagDynamic | M::kuFlagDynamicAtAnimEnd | M::kuFlagNoPhysics)) ==
                                (M::kuFlagDynamic | M::kuFlagDynamicAtAnimEnd);
    float fStart = 0.0f;
    // The part's float parameter is used as the start time in these two cases; otherwise the clip
    // starts from 0 unless the collection has a stored time.
    if ((uMeshFlags & M::kuFlagStartFromParam) || bActivateAtEnd)
        fStart = m_fFloatParam;
    Tolva_ClientContainerInstance_Collection* const pxParent = GetParentCollection();
    unsigned int const uClip = rxDefinition.m_uAnimationHash;
    bool const bRandom = (uMeshFlags & M::kuFlagRandomStart) != 0;
    float fRestored = 0.0f;
    int iTweenKind = 0;
    float fBlendTime = 0.0f;
    if (pxParent && uClip != 0)
    {
        // Blending needs a timer key, because the previous clip and its time are looked up in the
        // collection under that key.
        bool const bBlend = (rxDefinition.m_bBlendFromPrevious || rxDefinition.m_bBlendKind) && rxDefinition.m_uAnimTimerKey != 0;
        if (bBlend)
        {
            // On the blend path the restore argument is fixed to true, whereas the plain path
            // below takes it from kuFlagRestoreTime.
            fRestored = pxParent->RestoreAnimTimer(uClip, rxDefinition.m_uAnimTimerKey, true, bRandom, fStart);
            unsigned int uPrevious = 0, uPreviousFlags = 0;
            float fPreviousTime = 0.0f;
            if (pxParent->GetTweenData(uClip, rxDefinition.m_uAnimTimerKey, uPrevious, fPreviousTime, uPreviousFlags))
            {
                // The previous clip gets its controller first, at the time it had reached, so the
                // new clip created further down has something to blend from. The blend lasts 0.1
                // seconds.
                unsigned int const uID = pxSeam->CreateController(*m_pxAnimation, static_cast<int>(uPreviousFlags), uPrevious, 0, 0.0f);
                if (uID != 0)
                {
                    if (fPreviousTime != 0.0f)
                        pxSeam->SetControllerTime(*m_pxAnimation, uID, fPreviousTime);
                    pxSeam->SetControllerState(*m_pxAnimation, uID, 2);
                }
                iTweenKind = rxDefinition.m_bBlendKind ? 3 : 0;
                fBlendTime = 0.1f;
            }
        }
        else
            fRestored = pxParent->RestoreAnimTimer(uClip, rxDefinition.m_uAnimTimerKey, (uMeshFlags & M::kuFlagRestoreTime) != 0, bRandom,
                                                   fStart);
    }
    else
        fRestored = 0.0f;
    if (uClip == 0)
    {
        // Without a clip the function leaves early, so the tint is applied here as well as at the
        // end. Such a model gets no controller, no timers and no tick from this function.
        if (rxDefinition.m_uRenderFlags & ML::kuTintBlack)
            m_pxAnimation->SetRGB(0.0f, 0.0f, 0.0f, true);
        return;
    }
    m_uControllerID = pxSeam->CreateController(*m_pxAnimation, rxDefinition.m_iAnimationFlags, uClip, iTweenKind, fBlendTime);
    if (m_uControllerID != 0)
    {
        if (fRestored != 0.0f)
            pxSeam->SetControllerTime(*m_pxAnimation, m_uControllerID, fRestored);
        // The start delay applies to a clip that begins afresh. A clip restored at 1.5 seconds
        // without random start gets a delay of 0 and carries on at once; with random start and
        // fStart 0 the delay is kept.
        float const fDelay = (fStart == 0.0f && (fRestored == 0.0f || bRandom)) ? rxDefinition.m_fAnimationStartDelay : 0.0f;
        // A delay shorter than one frame counts as none: 0.01 with a frame time of 0.03 starts the
        // clip now instead of registering a timer.
        bool const bPending = fDelay >= Tolva_Timers::GetFrameTime() && fDelay > 0.0f;
        if (bPending)
        {
            // State 1 holds the clip back until kuTimerStartAnimation moves it to state 2.
            pxSeam->SetControllerState(*m_pxAnimation, m_uControllerID, 1);
            RegisterEvent_OnTimerExpired(fDelay, kuTimerStartAnimation);
        }
        else
            pxSeam->SetControllerState(*m_pxAnimation, m_uControllerID, 2);
        RegisterEvent_OnTick();
        float fFinish = pxSeam->GetTimeUntilFinished(*m_pxAnimation, m_uControllerID);
        // A remaining time of 1e30 or more is treated as no end, so neither of the end timers is
        // registered.
        if (fFinish < 1e30f)
        {
            // The plain blend lengthens the clip by the blend time, for example 2.0 to 2.1
            // seconds. The other blend kind does not.
            if (fBlendTime > 0.0f && !rxDefinition.m_bBlendKind)
                fFinish += fBlendTime;
            if (fFinish > 0.0f)
            {
                float const fSpeed = rxDefinition.m_fAnimationSpeed;
                if (fSpeed > 0.0f && (uMeshFlags & M::kuFlagSpeedRealTime))
                {
                    // Converts clip time to timer time. With 4 seconds left, speed 2 and game time
                    // scale 0.5, the result is 4 * 0.5 / 2 = 1 second. A scale of 0 is replaced by
                    // 1, which keeps the end timer from firing immediately.
                    float const fScale = Tolva_Timers::GetGameTimeScale();
                    fFinish *= (fScale > 0.0f ? fScale : 1.0f) / fSpeed;
                }
                else if (fSpeed > 0.0f && (uMeshFlags & M::kuFlagSpeedGameTime))
                    fFinish /= fSpeed;
                // Added after the speed conversion, because the start delay is a timer value
                // already and does not run at the clip's speed.
                if (bPending)
                    fFinish += fDelay;
                if (bActivateAtEnd)
                {
                    RegisterEvent_OnTimerExpired(fFinish, kuTimerActivatePhysics);
                    // Marks the body as waiting. Initialise reads this flag right after
                    // CreateAnimation returns, and OnPositionChange leaves the body where it is
                    // while it is set.
                    SetFlag(kuFlagKind19, true);
                }
                if (pxParent && pxParent->ShouldNotifyOnAnimFinished(GetContainerHash()))
                    RegisterEvent_OnTimerExpired(fFinish, kuTimerAnimationFinished);
            }
        }
        pxSeam->Update(*m_pxAnimation, 1e-4f);
    }
    if (rxDefinition.m_uRenderFlags & ML::kuTintBlack)
        m_pxAnimation->SetRGB(0.0f, 0.0f, 0.0f, true);
}

// ---------------------------------------------------------------- body

void Tolva_ClientContainerInstance_Mesh::DestroyPhysicsObject()
{
    if (m_pxBody)
        Tolva_Physics_Object::Destroy(m_pxBody);
    m_pxBody = nullptr;
    // Cleared along with the body, so that the flag does not claim a dynamic body that is gone.
    SetFlag(kuFlagDynamicBody, false);
}

void Tolva_ClientContainerInstance_Mesh::CreatePhysicsObject()
{
    Tolva_Container_Mesh const& rxDefinition = GetMeshDefinition();
    unsigned int const uMeshFlags = rxDefinition.m_uMeshFlags;
    if (uMeshFlags & M::kuFlagNoPhysics)
        return;
    DestroyPhysicsObject();
    // A mesh that stays dynamic on a marker drops the attached flag first; otherwise the type
    // choice below would take the marker branch and make it externally controlled.
    if (HasFlag(kuFlagAttachedToMarker) && ML::Has(uMeshFlags, M::kuFlagStayDynamicOnMarker | M::kuFlagDynamic))
        SetFlag(kuFlagAttachedToMarker, false);
    // The first matching case decides: attached to a marker, then dynamic, then externally
    // controlled or root motion, and static for the rest.
    Tolva_Physics_Object::TOLVA_PHYSICS_OBJECT_TYPE eType = Tolva_Physics_Object::TYPE_STATIC;
    if (HasFlag(kuFlagAttachedToMarker))
        eType = Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED;
    else if (uMeshFlags & M::kuFlagDynamic)
    {
        SetFlag(kuFlagDynamicBody, true);
        // On a machine that does not control the entity the body is externally controlled, yet
        // kuFlagDynamicBody stays set. The flag therefore says that the mesh is to follow its
        // body, not that the body has TYPE_DYNAMIC here.
        eType = IsControlledByLocalMachine() ? Tolva_Physics_Object::TYPE_DYNAMIC : Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED;
    }
    else if (m_iSavedBodyType != kiNotControlled || IsRootMotion())
        eType = Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED;
    m_pxBody = Tolva_Physics_Object::Create(eType);
    if (!m_pxBody)
    {
        // The flag was set before the body existed, so a failed creation takes it back.
        SetFlag(kuFlagDynamicBody, false);
        return;
    }
    m_pxBody->SetCollisionProxy(static_cast<Tolva_Physics_Object::COLLISION_PROXY>(rxDefinition.GetCollisionProxy()));
    m_pxBody->SetCollisionGroups(rxDefinition.m_uCollisionGroups);
    m_pxBody->SetCollisionGroupsToCollideWith(rxDefinition.m_uCollidesWithGroups);
    m_pxBody->SetIgnoreExternalControlObjects((uMeshFlags & M::kuFlagIgnoreExternal) != 0);
    m_pxBody->SetIgnoreDynamicObjects((uMeshFlags & M::kuFlagIgnoreDynamic) != 0);
    bool const bNoEnvironment = (uMeshFlags & M::kuFlagNoEnvironment) != 0;
    // A body that ignores the environment also reports no environment collisions or effects,
    // whatever the system-wide settings are.
    if (bNoEnvironment)
        m_pxBody->SetShouldReactToEnvironmentCollisions(false);
    m_pxBody->SetReportObjectCollisions(Tolva_Container_System::GetReportObjectCollision());
    m_pxBody->SetReportObjectCollisionFX(Tolva_Container_System::GetReportObjectCollisionFX());
    m_pxBody->SetReportEnvironmentCollisions(!bNoEnvironment && Tolva_Container_System::GetReportEnvironmentCollision());
    m_pxBody->SetReportEnvironmentCollisionFX(!bNoEnvironment && Tolva_Container_System::GetReportEnvironmentCollisionFX());
    // The order matters. CopyPhysicsProperties needs kuFlagDynamicBody, set during the type
    // choice, and UpdatePhysicsFlags may narrow the collision groups written above, so setting
    // those groups later would undo it.
    CopyPhysicsProperties();
    UpdatePhysicsFlags();
}

void Tolva_ClientContainerInstance_Mesh::CopyPhysicsProperties()
{
    // Just dynamic bodies take these values, and they come from the collection's physics part.
    // When there is none, the body keeps what it has.
    if (!m_pxBody || !HasFlag(kuFlagDynamicBody) || !GetParentCollection())
        return;
    auto const* const pxPhysics = static_cast<Tolva_ClientContainerInstance_Physics const*>(GetParentCollection()->FindPhysics());
    if (!pxPhysics)
        return;
    Tolva_Container_Physics const& rxPhysics = pxPhysics->GetPhysicsDefinition();
    m_pxBody->SetGravityScale(rxPhysics.GetGravityScale());
    m_pxBody->SetElasticity(rxPhysics.GetElasticity());
    m_pxBody->SetFriction(rxPhysics.GetFriction());
    m_pxBody->SetDrag(rxPhysics.GetDrag());
    m_pxBody->SetAngularDrag(rxPhysics.GetAngularDrag());
    float const fMass = rxPhysics.GetMass();
    // A mass of 50 gives 0.02. A mass of zero or less cannot be inverted and gives 10, the same as
    // a mass of 0.1.
    float const fInvMass = fMass > 0.0f ? 1.0f / fMass : 10.0f;
    if (m_pxBody->GetInvMass(false) != fInvMass)
        m_pxBody->SetInvMass(fInvMass);
}

void Tolva_ClientContainerInstance_Mesh::UpdatePhysicsFlags()
{
    // The size rules below are for machines that do not control the entity; on the controlling
    // machine the body is left as it is.
    if (!m_pxBody || IsControlledByLocalMachine())
        return;
    // The body's size: its largest half extent (0 without a rigid body).
    Tolva_Physics_RigidBodyInstance const* const pxRigid = m_pxBody->GetInstance();
    Tolva_Physics_RigidBodyDefinition const* const pxShape = pxRigid ? pxRigid->GetDefinition() : nullptr;
    // Half extents of 0.3, 0.8 and 0.5 give 0.8, which is under the limit of 1 and counts as
    // small. A body without a shape has size 0 and so counts as small too.
    float const fSize = pxShape ? std::fmax(pxShape->GetHalfExtent(0), std::fmax(pxShape->GetHalfExtent(1), pxShape->GetHalfExtent(2))) : 0.0f;
    bool const bSmallDynamic = m_pxBody->GetType() == Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED && fSize < 1.0f &&
                               HasFlag(kuFlagDynamicBody);
    // With a group mask configured, a small body stops colliding with those groups alone: groups
    // 1110 without mask 0100 leave 1010. With an empty mask the whole body is ignored instead, in
    // the step below.
    if (bSmallDynamic && s_uSmallDynamicObjectIgnoredCollisionGroupFlags != 0)
        m_pxBody->SetCollisionGroupsToCollideWith(m_pxBody->GetCollisionGroupsToCollideWith() &
                                                  ~s_uSmallDynamicObjectIgnoredCollisionGroupFlags);
    // kuFlagKind17 holds the request made through SetIgnorePhysicsFlag, so that request survives
    // when this function runs again.
    bool const bIgnore = HasFlag(kuFlagKind17) || (bSmallDynamic && s_uSmallDynamicObjectIgnoredCollisionGroupFlags == 0);
    if (m_pxBody->IsIgnore() != bIgnore)
        m_pxBody->SetIgnore(bIgnore);
}

void Tolva_ClientContainerInstance_Mesh::SetExternallyControlled(bool bOn)
{
    // The saved type doubles as the on/off state. Leaving on a repeated call protects it: a second
    // "on" would otherwise save TYPE_EXTERNALLY_CONTROLLED as the type to go back to.
    if (bOn == (m_iSavedBodyType != kiNotControlled))
        return;
    if (bOn)
    {
        // Without a body no type can be saved, so the mesh stays in the off state and a later call
        // can still turn it on.
        if (!m_pxBody)
            return;
        m_iSavedBodyType = m_pxBody->GetType();
        m_pxBody->ChangeType(Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED);
    }
    else
    {
        // The body may have been destroyed in the meantime; the saved type is cleared either way.
        if (m_pxBody)
            m_pxBody->ChangeType(static_cast<Tolva_Physics_Object::TOLVA_PHYSICS_OBJECT_TYPE>(m_iSavedBodyType));
        m_iSavedBodyType = kiNotControlled;
    }
    CopyPhysicsProperties();
    UpdatePhysicsFlags();
}

void Tolva_ClientContainerInstance_Mesh::SetIgnorePhysicsFlag(bool bOn)
{
    // The flag is stored even without a body, so that UpdatePhysicsFlags can apply it to one
    // created later.
    SetFlag(kuFlagKind17, bOn);
    if (m_pxBody && m_pxBody->IsIgnore() != bOn)
        m_pxBody->SetIgnore(bOn);
}

void Tolva_ClientContainerInstance_Mesh::MovePhysics(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    if (!m_pxBody)
        return;
    Tolva_Vector_3 const xBody = m_pxBody->GetPosition();
    Tolva_Vector_3 const xDelta = rxPosition - xBody;
    float const fDistanceSqd = xDelta.Dot(xDelta);
    // Compares squared lengths, so 1e-6 stands for a move of 0.001 units. Smaller moves do not
    // touch the body's position.
    if (fDistanceSqd >= 1e-6f)
    {
        bool const bAtOrigin = xBody.x == 0.0f && xBody.y == 0.0f && xBody.z == 0.0f;
        // SetPosition is for a short step of a mesh that has been placed before. The first
        // placement, a jump of kfTeleportDistance or more, and a body still at the exact origin
        // are teleported.
        if (HasFlag(kuFlagPlaced) && fDistanceSqd < kfTeleportDistance * kfTeleportDistance && !bAtOrigin)
            m_pxBody->SetPosition(rxPosition);
        else
            m_pxBody->TeleportTo(rxPosition);
    }
    // Checked apart from the position, so a turn on the spot reaches the body too.
    if (!m_pxBody->GetOrientation().ApproximatelyEquals(rxOrientation, 1e-6f))
        m_pxBody->SetOrientation(rxOrientation, false);
}

bool Tolva_ClientContainerInstance_Mesh::FollowsBody() const
{
    // Decides which way placement flows. When true the body is the source and the tree's placement
    // is overridden; kuFlagKind18 suspends this for a stay-dynamic mesh until it is first
    // rendered.
    return HasFlag(kuFlagDynamicBody) && !HasFlag(kuFlagKind18) && m_pxBody;
}

// ---------------------------------------------------------------- placing and moving

void Tolva_ClientContainerInstance_Mesh::TeleportAndInitialise(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    Tolva_Vector_3 xPosition = rxPosition;
    Tolva_Matrix_3x3 xOrientation = rxOrientation;
    // The body's own placement wins once, for the initialisation in which the owner accepted it.
    // Clearing the flag lets later placements move the body normally.
    if (m_pxBody && HasFlag(kuFlagKind16))
    {
        xPosition = m_pxBody->GetPosition();
        xOrientation = m_pxBody->GetOrientation();
        SetFlag(kuFlagKind16, false);
    }
    else if (m_pxBody)
        MovePhysics(xPosition, xOrientation);
    if (m_pxAnimation)
    {
        m_pxAnimation->SetPositionAndOrientation(xPosition, xOrientation);
        if (Tolva_ContainerMeshAnimation* const pxSeam = Tolva_ContainerMeshAnimation::Get())
            pxSeam->Update(*m_pxAnimation, 0.0f);
    }
    // The collection refreshes the render box next (UpdateCachedBoundingBox).
    Tolva_ClientContainerInstance::TeleportAndInitialise(xPosition, xOrientation);
}

void Tolva_ClientContainerInstance_Mesh::TeleportTo(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    // A body that is really simulated is not moved here. Others have to be moved before
    // OnPositionChange, which reads the placement back from the body when FollowsBody holds and
    // would otherwise return the old place.
    if (m_pxBody && m_pxBody->GetType() != Tolva_Physics_Object::TYPE_DYNAMIC)
    {
        m_pxBody->TeleportTo(rxPosition);
        m_pxBody->SetOrientation(rxOrientation, false);
    }
    OnPositionChange(rxPosition, rxOrientation, true);
}

void Tolva_ClientContainerInstance_Mesh::OnPositionChange(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                                          bool bNotifyParent)
{
    Tolva_Vector_3 xPosition = rxPosition;
    Tolva_Matrix_3x3 xOrientation = rxOrientation;
    // A followed body overrides the placement passed in. Otherwise the body is moved to it, unless
    // it waits for its clip to end (kuFlagKind19).
    if (FollowsBody())
    {
        xPosition = m_pxBody->GetPosition();
        xOrientation = m_pxBody->GetOrientation();
    }
    else if (!HasFlag(kuFlagKind19))
        MovePhysics(xPosition, xOrientation);
    if (m_pxAnimation)
    {
        Tolva_Vector_3 xMovedPosition;
        Tolva_Matrix_3x3 xMovedOrientation;
        // The movement offset applies to root motion without a dynamic body; with one, the model
        // sits exactly at the body.
        if (!IsRootMotion() || HasFlag(kuFlagDynamicBody))
            m_pxAnimation->SetPositionAndOrientation(xPosition, xOrientation);
        else if (ApplyMovementOffset(xPosition, xOrientation, xMovedPosition, xMovedOrientation))
            m_pxAnimation->SetPositionAndOrientation(xMovedPosition, xMovedOrientation);
        // A root-motion model that reports no offset stays where its clips
        // left it.
    }
    // Refreshed before the base call, so that a parent notified of the move finds the new box and
    // not the previous one.
    RefreshRenderBox();
    Tolva_ClientContainerInstance::OnPositionChange(xPosition, xOrientation, bNotifyParent);
}

void Tolva_ClientContainerInstance_Mesh::OnExternalMovement()
{
    if (!FollowsBody())
        return;
    Tolva_Vector_3 const xPosition = m_pxBody->GetPosition();
    Tolva_Matrix_3x3 const xOrientation = m_pxBody->GetOrientation();
    // A body at rest stops here, which saves the parent from updating its bounds for nothing.
    if (!HasPositionChanged(xPosition, xOrientation))
        return;
    // Passes false because the collection is told directly just below; true would ask the base
    // class to notify the parent as well.
    OnPositionChange(xPosition, xOrientation, false);
    if (GetParentCollection())
        GetParentCollection()->OnChildSpatialPropertiesChange();
}

void Tolva_ClientContainerInstance_Mesh::RefreshRenderBox()
{
    Tolva_ContainerMeshAnimation* const pxSeam = Tolva_ContainerMeshAnimation::Get();
    // The validity flag is rewritten on each refresh, so a model that reports no box also
    // invalidates the earlier one and GetRenderAABB returns false.
    m_bRenderBoxValid = m_pxAnimation && pxSeam && pxSeam->GetCoarseBoundingBox(*m_pxAnimation, m_xRenderBox);
}

void Tolva_ClientContainerInstance_Mesh::UpdateCachedBoundingBox() { RefreshRenderBox(); }

bool Tolva_ClientContainerInstance_Mesh::ApplyMovementOffset(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                                             Tolva_Vector_3& rxMovedPosition, Tolva_Matrix_3x3& rxMovedOrientation) const
{
    Tolva_ContainerMeshAnimation const* const pxSeam = Tolva_ContainerMeshAnimation::Get();
    Tolva_Vector_3 xTranslation;
    Tolva_Quat xRotation;
    // On failure the two output arguments are left unwritten, so callers use them only after a
    // true result.
    if (!m_pxAnimation || !pxSeam || !pxSeam->GetMovementOffset(*m_pxAnimation, xTranslation, xRotation))
        return false;
    Tolva_Matrix_3x3 xTurn;
    xRotation.ToMatrix(xTurn);
    // The offset is in the placement's own axes and is turned into the world first. With position
    // (10, 0, 0), no rotation and an offset of (0, 0, 2), the model goes to (10, 0, 2).
    rxMovedPosition = rxPosition + rxOrientation * xTranslation;
    rxMovedOrientation = rxOrientation * xTurn;
    return true;
}

void Tolva_ClientContainerInstance_Mesh::OnTick()
{
    Tolva_ContainerMeshAnimation* const pxSeam = Tolva_ContainerMeshAnimation::Get();
    if (!m_pxAnimation || !pxSeam)
    {
        m_bRenderBoxValid = false;
        return;
    }
    Tolva_Container_Mesh const& rxDefinition = GetMeshDefinition();
    // Passed on unchanged when the definition has neither speed flag, or has the real-time flag
    // while the game time scale is 0.
    float fStep = -1.0f;
    if (rxDefinition.m_uMeshFlags & M::kuFlagSpeedRealTime)
    {
        float const fScale = Tolva_Timers::GetGameTimeScale();
        // The scale divides out again, so the step is speed times frame time: speed 2, scale 0.5
        // and a frame of 0.1 give 2 / 0.5 * 0.1 * 0.5 = 0.2. In the game-time branch the same
        // values give 0.1.
        if (fScale > 0.0f)
            fStep = rxDefinition.m_fAnimationSpeed / fScale * Tolva_Timers::GetFrameTime() * fScale;
    }
    else if (rxDefinition.m_uMeshFlags & M::kuFlagSpeedGameTime)
        fStep = rxDefinition.m_fAnimationSpeed * Tolva_Timers::GetFrameTime() * Tolva_Timers::GetGameTimeScale();
    // Has to run before the offset and the box are read, since both depend on how far the clip has
    // got.
    pxSeam->Update(*m_pxAnimation, fStep);
    Tolva_Vector_3 xMovedPosition;
    Tolva_Matrix_3x3 xMovedOrientation;
    // The offset is added to the instance's stored placement, which is not changed here. Each tick
    // thus measures from the same base, and offsets do not pile up.
    if (IsRootMotion() && ApplyMovementOffset(GetPosition(), GetOrientation(), xMovedPosition, xMovedOrientation) && !FollowsBody())
    {
        MovePhysics(xMovedPosition, xMovedOrientation);
        m_pxAnimation->SetPositionAndOrientation(xMovedPosition, xMovedOrientation);
    }
    Tolva_Bounding_Box xBox;
    if (pxSeam->GetCoarseBoundingBox(*m_pxAnimation, xBox))
    {
        // An exact comparison, so the collection is told as soon as any side of the box moves but
        // hears nothing from a model whose box is unchanged.
        bool const bDiffers = !m_bRenderBoxValid || xBox.minX != m_xRenderBox.minX || xBox.maxX != m_xRenderBox.maxX ||
                              xBox.minY != m_xRenderBox.minY || xBox.maxY != m_xRenderBox.maxY || xBox.minZ != m_xRenderBox.minZ ||
                              xBox.maxZ != m_xRenderBox.maxZ;
        if (bDiffers)
        {
            m_xRenderBox = xBox;
            m_bRenderBoxValid = true;
            if (GetParentCollection())
                GetParentCollection()->OnChildSpatialPropertiesChange();
        }
    }
}

void Tolva_ClientContainerInstance_Mesh::OnTimerExpired(unsigned int uTimerID)
{
    Tolva_ContainerMeshAnimation* const pxSeam = Tolva_ContainerMeshAnimation::Get();
    switch (uTimerID)
    {
    case kuTimerStartAnimation:
        // Moves on just the clip that is still waiting. If StartAnimation has replaced the
        // controller meanwhile, the new one is already in state 2 and is left alone.
        if (m_pxAnimation && pxSeam && pxSeam->HasController(*m_pxAnimation, m_uControllerID) &&
            pxSeam->GetControllerState(*m_pxAnimation, m_uControllerID) == 1)
            pxSeam->SetControllerState(*m_pxAnimation, m_uControllerID, 2);
        break;
    case kuTimerAnimationFinished:
        if (GetParentCollection() && GetParentCollection()->HasFlag(kuFlagKind19))
            GetParentCollection()->OnAnimFinished(GetContainerHash());
        break;
    case kuTimerActivatePhysics:
        // Cleared before the early way out, so OnPositionChange can move the body again even if it
        // does not become dynamic.
        SetFlag(kuFlagKind19, false);
        // A mesh put on a marker while it waited stays under the marker's control, and one that is
        // dynamic already needs no switch.
        if (HasFlag(kuFlagAttachedToMarker) || HasFlag(kuFlagDynamicBody))
            break;
        // Together these two flags make FollowsBody true from now on, provided there is a body.
        // kuFlagDynamicBody must also be set before CopyPhysicsProperties, which does nothing
        // without it.
        SetFlag(kuFlagKind18, false);
        SetFlag(kuFlagDynamicBody, true);
        if (m_pxBody)
            m_pxBody->ChangeType(IsControlledByLocalMachine() ? Tolva_Physics_Object::TYPE_DYNAMIC
                                                              : Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED);
        CopyPhysicsProperties();
        UpdatePhysicsFlags();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- rendering, queries

bool Tolva_ClientContainerInstance_Mesh::GetDontRenderFlag() const
{
    // The hidden flag describes the state after the delay, and before that the opposite holds.
    // With a delay of 2 seconds, a hidden mesh shows for 2 seconds and then disappears, while one
    // without the flag appears after 2 seconds. A delay of 0 applies the flag from the start.
    bool const bHidden = (GetMeshDefinition().m_uMeshFlags & M::kuFlagHidden) != 0;
    bool const bReached = Tolva_Timers::GetLocalScaledTime() >= m_fCreationTime + GetMeshDefinition().m_fVisibilitySwitchDelay;
    return bReached ? bHidden : !bHidden;
}

void Tolva_ClientContainerInstance_Mesh::Render(unsigned int uRenderFlags, Tolva_ContainerTraversalFlags const&)
{
    Tolva_ContainerMeshAnimation* const pxSeam = Tolva_ContainerMeshAnimation::Get();
    if (!m_pxAnimation || !pxSeam || IsDisabled() || !CanRender())
        return;
    // A hidden mesh is still added to the render list, marked with kuRenderHidden, unlike in
    // RenderWithCallback, which leaves it out.
    bool const bHidden = GetDontRenderFlag() || HasFlag(kuFlagForcedOff);
    pxSeam->AddToRenderList(*m_pxAnimation, GetMeshDefinition().m_uRenderFlags | uRenderFlags | (bHidden ? ML::kuRenderHidden : 0u));
    // The first render ends the wait of a stay-dynamic mesh: from here on it may follow its body.
    SetFlag(kuFlagKind18, false);
}

void Tolva_ClientContainerInstance_Mesh::SetTexturePriority()
{
    if (m_pxAnimation)
        Tolva_Texture_Streaming_System::SetTexturePriority(m_pxAnimation, 1.0f);
}

void Tolva_ClientContainerInstance_Mesh::RenderWithCallback(Tolva_AnimationAttachment_RenderCB& rxCallback, bool bShadowPass,
                                                            unsigned int uRenderFlags)
{
    if (!m_pxAnimation || IsDisabled() || HasFlag(kuFlagForcedOff) || GetDontRenderFlag())
        return;
    // The two shadow bits may come from different sides: 0x40000000 from the definition and
    // 0x20000000 from the caller together skip the shadow pass.
    if (bShadowPass && ML::Has(GetMeshDefinition().m_uRenderFlags | uRenderFlags, ML::kuNoShadows | ML::kuNoCascadedShadows))
        return;
    rxCallback.RenderAnimation(m_pxAnimation, uRenderFlags);
}

bool Tolva_ClientContainerInstance_Mesh::FindMarkerPoint(Tolva_ClientContainerInstance_Attachment& rxAttachment)
{
    unsigned int const uMarker = rxAttachment.GetAttachmentDefinition().GetMarkerHash();
    Tolva_ContainerMeshAnimation* const pxSeam = Tolva_ContainerMeshAnimation::Get();
    // A marker hash of 0 means that no marker was named, so it is refused before the model is
    // asked.
    if (!m_pxAnimation || !pxSeam || uMarker == 0 || !pxSeam->HasMarker(*m_pxAnimation, uMarker))
        return false;
    auto* const pxLink = new Tolva_AnimationAttachment_ContainerInstance_Internal(&rxAttachment);
    // The part owns the link: the model only carries it.
    if (!pxLink->LinkAttachment(m_pxAnimation, uMarker, false))
    {
        delete pxLink;
        return false;
    }
    // The marker index comes from the link, so it can be read only after LinkAttachment has
    // succeeded. The link goes to the attachment here and is no longer deleted by this function.
    rxAttachment.SetMarker(this, static_cast<unsigned int>(pxLink->GetMarkerIndex()), pxLink);
    return true;
}

bool Tolva_ClientContainerInstance_Mesh::GetRenderAABB(Tolva_Bounding_Box& rxBox) const
{
    if (!m_bRenderBoxValid)
        return false;
    rxBox = m_xRenderBox;
    return true;
}

bool Tolva_ClientContainerInstance_Mesh::GetCoarseBoundingSphere(float& rfRadius, Tolva_Vector_3& rxCentre) const
{
    Tolva_ContainerMeshAnimation* const pxSeam = Tolva_ContainerMeshAnimation::Get();
    float fRadius = 0.0f;
    Tolva_Vector_3 xCentre;
    // Written as !(fRadius > 0) so that a radius that is not a number is refused along with zero
    // and negative ones. The results go to locals first, which leaves the caller's values alone on
    // failure.
    if (!m_pxAnimation || !pxSeam || !pxSeam->GetCoarseBoundingSphere(*m_pxAnimation, fRadius, xCentre) || !(fRadius > 0.0f))
        return false;
    rfRadius = fRadius;
    rxCentre = xCentre;
    return true;
}

bool Tolva_ClientContainerInstance_Mesh::LOSTest(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput)
{
    Tolva_ContainerMeshAnimation* const pxSeam = Tolva_ContainerMeshAnimation::Get();
    if (!m_pxAnimation || !pxSeam || IsDisabled() || HasFlag(kuFlagForcedOff))
        return false;
    unsigned int const uQueryFlags = pxInput ? pxInput->uFlags : 0u;
    // Such a mesh is skipped unless the query sets the matching flag. A null input counts as
    // having no flags and so does not hit it.
    if ((GetMeshDefinition().m_uMeshFlags & M::kuFlagLOSOnRequest) && (uQueryFlags & ML::kuLOSOnRequest) == 0)
        return false;
    // A mesh without a body fails this as well, since there is nothing static to hit.
    if ((uQueryFlags & ML::kuLOSStaticOnly) && !(m_pxBody && m_pxBody->GetType() == Tolva_Physics_Object::TYPE_STATIC))
        return false;
    if (!pxSeam->LOSTest(*m_pxAnimation, pxInput, pxOutput))
        return false;
    // Written after a hit, so the caller can tell from slot 0 which container part was struck.
    if (pxOutput)
        pxOutput->aiPartIndex[0] = static_cast<int>(GetUniqueID());
    return true;
}

bool Tolva_ClientContainerInstance_Mesh::GetMarkerLocation(unsigned int uMarker, Tolva_Vector_3& rxPosition,
                                                           Tolva_Matrix_3x3& rxOrientation)
{
    Tolva_ContainerMeshAnimation* const pxSeam = Tolva_ContainerMeshAnimation::Get();
    return m_pxAnimation && pxSeam && pxSeam->GetMarkerLocation(*m_pxAnimation, uMarker, rxPosition, rxOrientation);
}

bool Tolva_ClientContainerInstance_Mesh::GetMarkerPosition(unsigned int uMarker, Tolva_Vector_3& rxPosition)
{
    Tolva_Matrix_3x3 xOrientation;
    return GetMarkerLocation(uMarker, rxPosition, xOrientation);
}

Tolva_ClientContainerInstance* Tolva_ClientContainerInstance_Mesh::FindByMarker(unsigned int uMarker)
{
    Tolva_ContainerMeshAnimation* const pxSeam = Tolva_ContainerMeshAnimation::Get();
    return m_pxAnimation && pxSeam && pxSeam->HasMarker(*m_pxAnimation, uMarker) ? this : nullptr;
}

void Tolva_ClientContainerInstance_Mesh::SetAttachedToMarkerPoint()
{
    // A stay-dynamic mesh ignores the marker and keeps simulating, in line with
    // CreatePhysicsObject, which drops the attached flag for the same pair of flags.
    if (ML::Has(GetMeshDefinition().m_uMeshFlags, M::kuFlagStayDynamicOnMarker | M::kuFlagDynamic))
        return;
    SetFlag(kuFlagAttachedToMarker, true);
    if (m_pxBody)
    {
        m_pxBody->ChangeType(Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED);
        // Must be cleared before UpdatePhysicsFlags. With the flag still set, a small body on a
        // machine without control would be treated as a small dynamic object and ignored or
        // stripped of groups.
        SetFlag(kuFlagDynamicBody, false);
        UpdatePhysicsFlags();
    }
}

// A handle of -1 matches nothing, even if the body itself reports -1.
Tolva_ClientContainerInstance* Tolva_ClientContainerInstance_Mesh::FindFromRigidBodyHandle(int iHandle)
{
    // Handles come from the rigid-body world (collision reports, force
    // parts), which knows bodies by their instance handle.
    return m_pxBody && iHandle != -1 && m_pxBody->GetInstanceHandle() == iHandle ? this : nullptr;
}

bool Tolva_ClientContainerInstance_Mesh::GetBasePosOriForAttachment(bool bUseCentreOfMass, Tolva_Vector_3& rxPosition,
                                                                    Tolva_Matrix_3x3& rxOrientation) const
{
    if (!HasFlag(kuFlagAttachmentBase))
        return false;
    if (m_pxBody)
    {
        // The choice of centre of mass has an effect only with a body. A mesh that has just a
        // model returns its stored placement, and one with neither returns false.
        rxPosition = bUseCentreOfMass ? m_pxBody->GetCentreOfMass() : m_pxBody->GetPosition();
        rxOrientation = m_pxBody->GetOrientation();
        return true;
    }
    if (!m_pxAnimation)
        return false;
    rxPosition = GetPosition();
    rxOrientation = GetOrientation();
    return true;
}

void Tolva_ClientContainerInstance_Mesh::ApplyImpulse(Tolva_Vector_3 const& rxImpulse, Tolva_Vector_3 const& rxPoint, bool bVelocityChange)
{
    // Impulses act on the machine that controls the entity and on a really dynamic body. Elsewhere
    // the call does nothing, as the body is externally controlled there.
    if (IsControlledByLocalMachine() && m_pxBody && m_pxBody->GetType() == Tolva_Physics_Object::TYPE_DYNAMIC)
        m_pxBody->ApplyImpulse(rxImpulse, rxPoint, bVelocityChange);
}

void Tolva_ClientContainerInstance_Mesh::ApplyRotationalImpulse(Tolva_Euler_3 const& rxImpulse, bool bVelocityChange)
{
    if (IsControlledByLocalMachine() && m_pxBody && m_pxBody->GetType() == Tolva_Physics_Object::TYPE_DYNAMIC)
        m_pxBody->ApplyRotationalImpulse(rxImpulse, bVelocityChange);
}

// ---------------------------------------------------------------- functors

void Tolva_Container_ClientFunctor_SetExternallyControlled::GetTraversalFlags(Tolva_ContainerTraversalFlags& rxFlags) const
{
    rxFlags = {0, Tolva_ContainerClass::Bit(Tolva_ContainerClass::kuMesh), Tolva_ContainerTraversalFlags::kuTestKinds};
}

void Tolva_Container_ClientFunctor_SetExternallyControlled::Process(Tolva_ClientContainerInstance& rxInstance)
{
    // The class is checked again although the traversal flags ask for meshes, because the cast
    // below is valid for that class alone.
    if (rxInstance.GetClassification() != Tolva_ContainerClass::kuMesh)
        return;
    // Counts the meshes reached, including those whose state does not change.
    ++m_uVisited;
    static_cast<Tolva_ClientContainerInstance_Mesh&>(rxInstance).SetExternallyControlled(m_bOn);
}

void Tolva_Container_ClientFunctor_SetIgnorePhysics::GetTraversalFlags(Tolva_ContainerTraversalFlags& rxFlags) const
{
    rxFlags = {0, Tolva_ContainerClass::Bit(Tolva_ContainerClass::kuMesh), Tolva_ContainerTraversalFlags::kuTestKinds};
}

void Tolva_Container_ClientFunctor_SetIgnorePhysics::Process(Tolva_ClientContainerInstance& rxInstance)
{
    if (rxInstance.GetClassification() == Tolva_ContainerClass::kuMesh)
        static_cast<Tolva_ClientContainerInstance_Mesh&>(rxInstance).SetIgnorePhysicsFlag(m_bOn);
}

void Tolva_Container_ClientFunctor_ApplyImpulse::GetTraversalFlags(Tolva_ContainerTraversalFlags& rxFlags) const
{
    rxFlags = {0, Tolva_ContainerClass::Bit(Tolva_ContainerClass::kuMesh), Tolva_ContainerTraversalFlags::kuTestKinds};
}

void Tolva_Container_ClientFunctor_SetMaterialResponseOverride::GetTraversalFlags(Tolva_ContainerTraversalFlags& rxFlags) const
{
    rxFlags = {0, Tolva_ContainerClass::Bit(Tolva_ContainerClass::kuMesh), Tolva_ContainerTraversalFlags::kuTestKinds};
}

void Tolva_Container_ClientFunctor_SetMaterialResponseOverride::Process(Tolva_ClientContainerInstance& rxInstance)
{
    if (rxInstance.GetClassification() != Tolva_ContainerClass::kuMesh)
        return;
    if (Tolva_Animation* const pxModel = rxInstance.GetAnimation())
        pxModel->SetRespectMaterialOverrides(m_bRespect, m_bAttachments);
}

void Tolva_Container_ClientFunctor_ApplyImpulse::Run(Tolva_ClientContainerInstance& rxRoot)
{
    Tolva_ContainerTraversalFlags xFlags;
    GetTraversalFlags(xFlags);
    rxRoot.Traverse(*this, xFlags);
}

void Tolva_Container_ClientFunctor_ApplyImpulse::Process(Tolva_ClientContainerInstance& rxInstance)
{
    // Message vectors that are not finite push nothing.
    if (rxInstance.GetClassification() != Tolva_ContainerClass::kuMesh || !Tolva_IsFinite(m_xOrigin) || !Tolva_IsFinite(m_xDirection) ||
        !Tolva_IsFinite(m_xOffset))
        return;
    auto& rxMesh = static_cast<Tolva_ClientContainerInstance_Mesh&>(rxInstance);
    Tolva_Physics_Object* const pxBody = rxMesh.GetBody();
    // A body handle of -1 means any dynamic body; another value limits the push to that one body
    // of the tree.
    if (!pxBody || pxBody->GetType() != Tolva_Physics_Object::TYPE_DYNAMIC ||
        (m_iBodyHandle != -1 && pxBody->GetInstanceHandle() != m_iBodyHandle))
        return;
    Tolva_Vector_3 const xCentre = pxBody->GetCentreOfMass();
    // With no direction given, the push goes from the origin to the body's centre of mass: origin
    // (0, 0, 0) and centre (3, 0, 4) give a distance of 5. A given direction also sets the
    // distance by its length, so (0, 2, 0) means 2 wherever the body is.
    bool const bNoDirection = m_xDirection.x == 0.0f && m_xDirection.y == 0.0f && m_xDirection.z == 0.0f;
    Tolva_Vector_3 xDirection = bNoDirection ? xCentre - m_xOrigin : m_xDirection;
    float const fDistance = std::sqrt(xDirection.Dot(xDirection));
    // The negated form also refuses a distance that is not a number, which a plain greater-than
    // test would let through.
    if (!(fDistance <= m_rxData.m_fOuterDistance))
        return;
    float const fPower = m_rxData.CalculateImpulsePower(fDistance);
    if (fPower == 0.0f || !std::isfinite(fPower))
        return;
    // The vector becomes unit length so that the power alone sets the strength. An origin exactly
    // at the centre has no direction and would divide by zero, so it pushes straight up.
    xDirection = fDistance > 0.0f ? xDirection * (1.0f / fDistance) : Tolva_Vector_3(0.0f, 1.0f, 0.0f);
    ApplyImpulse(rxMesh, xDirection * fPower, xCentre + m_xOffset, m_rxData.m_bFlag);
}

void Tolva_Container_ClientFunctor_FindPhysicsHandle::Process(Tolva_ClientContainerInstance const& rxInstance)
{
    if (rxInstance.GetClassification() != Tolva_ContainerClass::kuMesh)
        return;
    auto const& rxMesh = static_cast<Tolva_ClientContainerInstance_Mesh const&>(rxInstance);
    Tolva_Physics_Object const* const pxBody = rxMesh.GetBody();
    // The group is matched against the definition's timer key, so a mesh qualifies by sharing that
    // key and having a body flagged as dynamic.
    if (rxMesh.GetMeshDefinition().m_uAnimTimerKey != m_uMeshGroup || !pxBody || (m_bSkipIgnored && pxBody->IsIgnore()) ||
        !rxMesh.HasFlag(Tolva_ClientContainerInstance::kuFlagDynamicBody))
        return;
    // A first handle of -1 means nothing has been found yet. The first match is kept while the
    // last is overwritten each time: handles 7, 9 and 12 end as first 7 and last 12, and a single
    // match fills both.
    if (m_iFirstHandle == -1)
    {
        m_iFirstHandle = pxBody->GetInstanceHandle();
        m_uFirstID = rxMesh.GetUniqueID();
        m_pxFirstMesh = &rxMesh;
    }
    m_iLastHandle = pxBody->GetInstanceHandle();
    m_uLastID = rxMesh.GetUniqueID();
    m_pxLastMesh = &rxMesh;
}
