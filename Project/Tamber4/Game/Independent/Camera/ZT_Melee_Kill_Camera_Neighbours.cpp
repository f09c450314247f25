/*
 * Serves the melee kill camera by passing its questions on to the client actors, their animations
 * and attachments, the physics query and the x-ray effect. Actors are named by guid and looked up
 * anew when a call needs one, and the marker and bone queries answer false when none is found.
 * Callers come in through Get(), which hands out the installed object or, with none installed, a
 * static default. An x-ray view runs from BeginXRay through FeedXRay calls to EndXRay; meanwhile
 * m_axWeapons mirrors the weapon models put into the victim's effect, so that they can be taken
 * out when their attachments change or vanish.
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_Melee_Kill_Camera_Neighbours.h"

#include <limits>
#include <new>
#include <vector>

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_KillCamera_XRayView.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_AttachmentManager.h"
#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Recon.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_MeshRenderEffect.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment_ContainerInstance.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Report.h"
#include "Tolva/Independent/Physics/Tolva_Physics_MovementQuery.h"

namespace ZT_Melee_Kill_Camera_Neighbours_Local
{
namespace
{
constexpr unsigned int kuReconCategoryGame = 1;
// The placement sweeps: every collision group but 0x40, faces of flags 0x4
// and 0x400 left out, and how far short of its end a box may stop (the
// query's skin and rounding) and still count as there.
constexpr unsigned int kuSweepGroups = 0xFFFFFFBFu;
constexpr uint16_t kusSweepIgnoredFaces = 0x404;
// Kept squared so that it compares with MagnitudeSqd without a square root; the distance allowed
// is 0.01.
constexpr float kfSweepArrivedSqd = 0.01f * 0.01f;
// Not owned: Install only stores the pointer, so an installed object must outlive its use through
// Get() or be replaced by Install(nullptr) first.
ZT_Melee_Kill_Camera_Neighbours* g_pxInstalled = nullptr;

void ApplyFeed(ZT_MeshRenderEffect_XRay& rxEffect, ZT_Melee_Kill_Camera_Neighbours::XRayFeed const& rxFeed)
{
    Tolva_Matrix_3x3 xFacing;
    Tolva_Vector_3 const xLine = rxFeed.xCentre - rxFeed.xCamera;
    // With the camera closer than 0.0001 to the centre (1e-8 squared) there is no usable
    // direction, so xFacing keeps its default-constructed value.
    if (xLine.MagnitudeSqd() > 1e-8f)
        Tolva_Maths::OrientationFromDirection(xFacing, xLine);
    rxEffect.SetBulletPosition(rxFeed.xCentre, xFacing);
    rxEffect.SetCapsule(rxFeed.xCentre, rxFeed.xCentre);
    rxEffect.SetCameraPosition(rxFeed.xCamera);
    ZT_Melee_Kill_Camera_Neighbours::XRayValues const& rxValues = rxFeed.xValues;
    rxEffect.SetSphereScale(rxValues.fWeight);
    rxEffect.SetInnerSphereScale(rxValues.fRadiusInner);
    rxEffect.SetInnerEnabled(rxValues.fRadiusInner > 0.0f);
    // This scale and the tuning below are set through static functions, not on rxEffect. When two
    // victims are fed one after the other, the later feed's values stand for both.
    ZT_MeshRenderEffect_XRay::SetSharedMuscleSphereScale(rxValues.fRadiusMuscle);
    // The current tuning is read, changed and written back whole, so that tuning fields the feed
    // does not carry keep their values.
    ZT_MeshRenderEffect_XRay::Tuning xTuning = ZT_MeshRenderEffect_XRay::GetTuning();
    xTuning.fInnerCapsuleFactor = rxValues.fInnerCapsuleFactor;
    xTuning.fInnerSphereFadeOffset = rxValues.fInnerSphereFadeOffset;
    xTuning.fInnerSphereFadePower = rxValues.fInnerSphereFadePower;
    xTuning.fInnerSphereFadeWidth = rxValues.fInnerSphereFadeWidth;
    xTuning.fSHCameraMultiplier = rxValues.fSHCameraMultiplier;
    xTuning.fSHMultiplier = rxValues.fSHMultiplier;
    xTuning.fSHOffset = rxValues.fSHOffset;
    xTuning.fSphereFadeOffset = rxValues.fSphereFadeOffset;
    xTuning.fSphereFadePower = rxValues.fSphereFadePower;
    xTuning.fSphereFadeWidth = rxValues.fSphereFadeWidth;
    ZT_MeshRenderEffect_XRay::SetTuning(xTuning);
    rxEffect.SetInUse(rxFeed.bEnabled);
}

// The model on the attacker's attachment (null: none).
Tolva_Animation* FindWeaponModel(unsigned int uAttacker, unsigned int uId)
{
    // Each step passes a null on to the next, so an unknown actor, no manager, no such attachment
    // and no model on it all end as null. The model can change or go with its attachment, which is
    // why users look it up again by the two ids and do not rely on a kept pointer.
    ZT_ClientEntity_Actor const* const pxAttacker = ZT_ClientEntity_Actor::FindActor(uAttacker);
    Tolva_PhysicalObject_AttachmentManager const* const pxManager = pxAttacker ? pxAttacker->GetAttachmentManager() : nullptr;
    Tolva_AnimationAttachment const* const pxAttachment = pxManager ? pxManager->GetAnimationAttachment(uId) : nullptr;
    return pxAttachment ? pxAttachment->GetAttachedAnimation() : nullptr;
}
} // namespace
} // namespace ZT_Melee_Kill_Camera_Neighbours_Local

bool ZT_Melee_Kill_Camera_Neighbours::IsAimingThroughScope(unsigned int uGuid)
{
    ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid);
    return pxActor && ZT_Actor_InputHandler_Neighbours::Get().IsAimingThroughScope(pxActor);
}

void ZT_Melee_Kill_Camera_Neighbours::ReturnHeldItemToIdle(unsigned int uGuid)
{
    ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid);
    // Only a firing actor gets the request; in any other state the held item is left as it is.
    if (pxActor && ZT_Actor_InputHandler_Neighbours::Get().IsFiring(pxActor))
        pxActor->GetEquipment(0).RequestWeaponIdle();
}

bool ZT_Melee_Kill_Camera_Neighbours::GetAttachmentMarkerPosition(unsigned int uAttacker, unsigned int uId, unsigned int uMarker,
                                                                  Tolva_Vector_3& rxPosition)
{
    Tolva_Animation const* const pxModel = ZT_Melee_Kill_Camera_Neighbours_Local::FindWeaponModel(uAttacker, uId);
    Tolva_Matrix_3x3 xOrientation;
    // The marker's existence is tested before its location is asked for, and the orientation is
    // fetched only because the call returns both. When the model or the marker is not there,
    // rxPosition is left unwritten.
    return pxModel && pxModel->MarkerExists(uMarker) && pxModel->GetMarkerLocationInWorldSpace(uMarker, rxPosition, xOrientation);
}

ZT_Melee_Kill_Camera_Neighbours& ZT_Melee_Kill_Camera_Neighbours::Get()
{
    // Built on the first call and kept to the end of the program. It has its own containers and
    // weapon list, separate from an installed object's, so a view or container begun before an
    // Install must be ended through the object that began it.
    static ZT_Melee_Kill_Camera_Neighbours ls_xNeutral;
    using namespace ZT_Melee_Kill_Camera_Neighbours_Local;
    return g_pxInstalled ? *g_pxInstalled : ls_xNeutral;
}

void ZT_Melee_Kill_Camera_Neighbours::Install(ZT_Melee_Kill_Camera_Neighbours* pxNeighbours)
{
    // Takes no ownership and deletes nothing, neither the new object nor the one it replaces; null
    // brings back the static default.
    ZT_Melee_Kill_Camera_Neighbours_Local::g_pxInstalled = pxNeighbours;
}

unsigned int ZT_Melee_Kill_Camera_Neighbours::GetMissionBaseHash() { return ZT_Settings::GetBaseMissionHashID(); }

bool ZT_Melee_Kill_Camera_Neighbours::GetMarkerPosition(unsigned int uGuid, unsigned int uMarker, Tolva_Vector_3& rxPosition)
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid);
    // A marker hash of 0 counts as no marker and answers false without asking the actor.
    return pxActor && uMarker && pxActor->GetWorldSpaceMarkerPoint(uMarker, &rxPosition, nullptr);
}

void ZT_Melee_Kill_Camera_Neighbours::ReportKillCam(unsigned int uAttacker, unsigned int uVictim, unsigned int uTypeHash,
                                                    unsigned int uPhases)
{
    ZT_ClientEntity_Actor const* const pxAttacker = ZT_ClientEntity_Actor::FindActor(uAttacker);
    ZT_ClientEntity_Actor const* const pxVictim = ZT_ClientEntity_Actor::FindActor(uVictim);
    // The report goes out even when one or both actors are not found; only their own data is then
    // left out. The callback captures locals by reference, so it has to run before this method
    // returns.
    Tolva_Recon::Report(ZT_Recon_Event::xKILLCAM, ZT_Melee_Kill_Camera_Neighbours_Local::kuReconCategoryGame,
                        [&](Tolva_Recon_Report& rxReport)
                        {
                            if (pxAttacker)
                                pxAttacker->RecordReconData(rxReport, false, 0x10000);
                            if (pxVictim)
                                pxVictim->RecordReconData(rxReport, true, 0x10000);
                            // The type blueprint's name is known here only by its hash.
                            rxReport.AddInt(ZT_Recon_Param::xKILLCAM_TYPE, uTypeHash);
                            rxReport.AddInt(ZT_Recon_Param::xKILLCAM_NUM_PHASES, uPhases);
                            rxReport.AddBool(ZT_Recon_Param::xKILLCAM_SYNCHRONISED, false);
                        });
}

void ZT_Melee_Kill_Camera_Neighbours::ApplyBoneDamage(unsigned int uGuid, int iBone, float fValue)
{
    if (ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid))
        pxActor->ApplyBoneDamage(iBone, fValue);
}

void ZT_Melee_Kill_Camera_Neighbours::RemoveMeleeAttachment(unsigned int uGuid)
{
    if (ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid))
        pxActor->RemoveMeleeAttachment();
}

void ZT_Melee_Kill_Camera_Neighbours::SetSkinElementVisible(unsigned int uGuid, int iElement, bool bVisible)
{
    ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid);
    if (Tolva_Animation* const pxAnimation = pxActor ? pxActor->GetAnimation() : nullptr)
        pxAnimation->SetSkinElementVisibility(iElement, bVisible);
}

bool ZT_Melee_Kill_Camera_Neighbours::FindSkinMarker(unsigned int uGuid, unsigned int uMarker, int& riBone, Tolva_Vector_3& rxOffset,
                                                     Tolva_Matrix_3x3& rxOrientation)
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid);
    Tolva_Animation const* const pxAnimation = pxActor ? pxActor->GetAnimation() : nullptr;
    if (!pxAnimation)
        return false;
    Tolva_Hierarchy_Skin const* pxSkin = pxAnimation->GetSkinSlot(2);
    if (!pxSkin)
        pxSkin = pxAnimation->GetSkin();
    // Having no skin is turned into index -1, so the test below leaves at iIndex < 0 before it
    // reads pxSkin. Swapping the two halves of that test would dereference a null skin.
    int const iIndex = pxSkin ? pxSkin->FindMarker(uMarker) : -1;
    if (iIndex < 0 || iIndex >= pxSkin->m_iNumMarkers)
        return false;
    Tolva_Hierarchy_Marker const& rxMarker = pxSkin->m_pxMarkers[iIndex];
    // The bone is stored unsigned but handed out as int. A value such as 0xFFFFFFFF would become
    // negative in the cast, so anything above the int range is treated as a marker on no bone.
    if (rxMarker.m_uBone > static_cast<unsigned int>(std::numeric_limits<int>::max()))
        return false;
    // The results are written only after all the tests have passed, so a false answer leaves the
    // caller's variables untouched.
    riBone = static_cast<int>(rxMarker.m_uBone);
    rxOffset = Tolva_Vector_3(rxMarker.m_afPosition[0], rxMarker.m_afPosition[1], rxMarker.m_afPosition[2]);
    float const* const pf = rxMarker.m_afOrientation;
    rxOrientation = Tolva_Matrix_3x3(pf[0], pf[1], pf[2], pf[3], pf[4], pf[5], pf[6], pf[7], pf[8]);
    return true;
}

bool ZT_Melee_Kill_Camera_Neighbours::GetBonePose(unsigned int uGuid, int iBone, Tolva_Vector_3& rxPosition,
                                                  Tolva_Matrix_3x3& rxOrientation)
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid);
    return pxActor && pxActor->GetBonePosition(iBone, rxPosition, &rxOrientation);
}

void ZT_Melee_Kill_Camera_Neighbours::PlayBoneEffect(unsigned int uGuid, unsigned int uEffect, int iBone,
                                                     Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection)
{
    // No effect or a negative bone gives a null actor without a lookup, and the one test on
    // pxAnimation then covers every early way out.
    ZT_ClientEntity_Actor* const pxActor = uEffect && iBone >= 0 ? ZT_ClientEntity_Actor::FindActor(uGuid) : nullptr;
    Tolva_Animation* const pxAnimation = pxActor ? pxActor->GetAnimation() : nullptr;
    if (!pxAnimation)
        return;
    // The place and facing in the bone's frame; no direction keeps the
    // bone's own turn.
    bool const bFacing = rxDirection.MagnitudeSqd() > 1e-8f;
    Tolva_Vector_3 xPosition = rxPosition;
    Tolva_Matrix_3x3 xFacing;
    if (bFacing)
        Tolva_Maths::OrientationFromDirection(xFacing, rxDirection);
    // Place and facing are converted together, because the bone query below takes both in the
    // animation's compass space and not in the world.
    pxAnimation->ConvertToCompassSpace(&xPosition, &xFacing);
    Tolva_Vector_3 xOffset;
    Tolva_Quat xTurn;
    if (!pxAnimation->GetBoneRelativePositionAndOrientation(xPosition, Tolva_Quat(xFacing), iBone, xOffset, xTurn))
        return;
    // Without a direction the turn just worked out comes from the default facing and means
    // nothing, so it is replaced by the default quaternion. This has to follow the query, which
    // writes xTurn.
    if (!bFacing)
        xTurn = Tolva_Quat();
    // The nothrow form gives null when memory runs out, and the effect is then simply not played.
    auto* const pxEffect = new (std::nothrow)
        Tolva_AnimationAttachment_BoneRelativePFX(uEffect, ZT_PhysicalObject_AttachmentManager::kusEffectFlags, uGuid);
    // Once linked, the attachment is left to the animation and no pointer is kept here. Only a
    // failed link leaves it with this method, which must then delete it.
    if (pxEffect && !pxEffect->LinkAttachment_BoneRelative(pxAnimation, xOffset, xTurn, iBone, true))
        delete pxEffect;
}

ZT_Melee_Kill_Camera_Neighbours::~ZT_Melee_Kill_Camera_Neighbours() = default;

bool ZT_Melee_Kill_Camera_Neighbours::AttachContainer(unsigned int uGuid, unsigned int uContainer, unsigned int uMarker,
                                                      unsigned int uState, unsigned int uId)
{
    ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid);
    // An unknown guid is not turned away here: Attach receives a null animation and its answer is
    // returned unchanged.
    return m_xContainers.Attach(pxActor ? pxActor->GetAnimation() : nullptr, uGuid, uContainer, uMarker, uState, uId);
}

void ZT_Melee_Kill_Camera_Neighbours::SetContainerState(unsigned int uGuid, unsigned int uId, unsigned int uState)
{
    m_xContainers.SetState(uGuid, uId, uState);
}

bool ZT_Melee_Kill_Camera_Neighbours::GetContainerPosition(unsigned int uGuid, unsigned int uId, Tolva_Vector_3& rxPosition)
{
    Tolva_AnimationAttachment_ClientContainerInstance* const pxAttachment = m_xContainers.Find(uGuid, uId);
    // A held container may have lost its parent; it then has no place in the world, so the parent
    // is tested before the position is asked for.
    return pxAttachment && pxAttachment->GetParent() && pxAttachment->GetWorldRelativePosition(&rxPosition, nullptr);
}

void ZT_Melee_Kill_Camera_Neighbours::DetachContainer(unsigned int uGuid, unsigned int uId) { m_xContainers.Detach(uGuid, uId); }

// ---------------------------------------------------------------------------
// The x-ray view.

bool ZT_Melee_Kill_Camera_Neighbours::BeginXRay(unsigned int uVictim, XRayFeed const& rxFeed)
{
    ZT_MeshRenderEffect_XRay* const pxEffect = ZT_KillCamera_XRayView::Begin(uVictim);
    if (!pxEffect)
        return false;
    // The first feed is applied before returning, so the effect already has its centre, radii and
    // in-use state ahead of the first FeedXRay.
    ZT_Melee_Kill_Camera_Neighbours_Local::ApplyFeed(*pxEffect, rxFeed);
    return true;
}

void ZT_Melee_Kill_Camera_Neighbours::EndXRay(unsigned int uVictim)
{
    ZT_KillCamera_XRayView::End(uVictim);
    // The view has ended and its effect is gone, so the entries are dropped without calling
    // RemoveAttachedAnimation. Entries of other victims stay.
    std::erase_if(m_axWeapons, [uVictim](XRayWeapon const& rxWeapon) { return rxWeapon.uVictim == uVictim; });
}

void ZT_Melee_Kill_Camera_Neighbours::FeedXRay(unsigned int uVictim, XRayFeed const& rxFeed)
{
    // Comes before the feed, so that a model whose attachment has gone is out of the list before
    // the effect is set in use for this frame.
    DropGoneWeapons(uVictim);
    if (ZT_MeshRenderEffect_XRay* const pxEffect = ZT_KillCamera_XRayView::Find(uVictim))
        ZT_Melee_Kill_Camera_Neighbours_Local::ApplyFeed(*pxEffect, rxFeed);
}

// A model whose attachment was destroyed (or now carries another model)
// must not stay in the list the renderer walks.
void ZT_Melee_Kill_Camera_Neighbours::DropGoneWeapons(unsigned int uVictim)
{
    ZT_MeshRenderEffect_XRay* const pxEffect = ZT_KillCamera_XRayView::Find(uVictim);
    // The stored pxModel may point to a destroyed model, so it is only compared and passed as a
    // key, never dereferenced here. If an attachment held model A and now carries B, the lookup
    // gives B, A leaves the effect and the entry goes; B is drawn only after a new
    // AddXRayAttachment.
    std::erase_if(m_axWeapons,
                  [uVictim, pxEffect](XRayWeapon const& rxWeapon)
                  {
                      if (rxWeapon.uVictim != uVictim ||
                          ZT_Melee_Kill_Camera_Neighbours_Local::FindWeaponModel(rxWeapon.uAttacker, rxWeapon.uId) == rxWeapon.pxModel)
                          return false;
                      // The effect can be gone before its entries are; the entry is erased either
                      // way.
                      if (pxEffect)
                          pxEffect->RemoveAttachedAnimation(rxWeapon.pxModel);
                      return true;
                  });
}

bool ZT_Melee_Kill_Camera_Neighbours::AddXRayAttachment(unsigned int uVictim, unsigned int uAttacker, unsigned int uId)
{
    // Stale entries go first because a new model can be given the address of a destroyed one, and
    // the pointer test below would then take it for already added.
    DropGoneWeapons(uVictim);
    ZT_MeshRenderEffect_XRay* const pxEffect = ZT_KillCamera_XRayView::Find(uVictim);
    Tolva_Animation* const pxModel = ZT_Melee_Kill_Camera_Neighbours_Local::FindWeaponModel(uAttacker, uId);
    if (!pxEffect || !pxModel)
        return false;
    if (pxEffect->HasAttachedAnimation(pxModel))
        return true;
    if (!pxEffect->AddAttachedAnimation(pxModel))
        return false;
    // Recorded only once the effect has accepted the model, and not for a model already in its
    // list, so repeated calls add no second entry.
    m_axWeapons.push_back({uVictim, uAttacker, uId, pxModel});
    return true;
}

void ZT_Melee_Kill_Camera_Neighbours::RemoveXRayAttachment(unsigned int uVictim, unsigned int uAttacker, unsigned int uId)
{
    ZT_MeshRenderEffect_XRay* const pxEffect = ZT_KillCamera_XRayView::Find(uVictim);
    // Removes the model stored when it was added and does not look it up again, so this also works
    // after the attachment has gone or changed its model.
    std::erase_if(m_axWeapons,
                  [&](XRayWeapon const& rxWeapon)
                  {
                      if (rxWeapon.uVictim != uVictim || rxWeapon.uAttacker != uAttacker || rxWeapon.uId != uId)
                          return false;
                      if (pxEffect)
                          pxEffect->RemoveAttachedAnimation(rxWeapon.pxModel);
                      return true;
                  });
}

void ZT_Melee_Kill_Camera_Neighbours::SweepBox(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo, float fHalf, bool& rbHit,
                                               bool& rbBlocked, Tolva_Vector_3& rxReached)
{
    using namespace ZT_Melee_Kill_Camera_Neighbours_Local;
    Tolva_OBB xBox;
    xBox.halfExtents = Tolva_AVector3(fHalf, fHalf, fHalf);
    // The query takes the start and the displacement, not the end point.
    Tolva_Physics_MovementQuery const xQuery(Tolva_AVector3(rxFrom), Tolva_AVector3(rxTo - rxFrom), xBox,
                                             Tolva_Physics_MovementQuery::PMQ_PROXY_SPHERE, kusSweepIgnoredFaces, false, true, false,
                                             false, true, false, kuSweepGroups, kuSweepGroups);
    Tolva_Physics_MovementQuery_Results const xResults(xQuery);
    rxReached = Tolva_Vector_3(xResults.m_xFinalPosition);
    // A zero collision normal means that nothing was met on the way.
    rbHit = Tolva_Vector_3(xResults.m_xCollisionNormal).MagnitudeSqd() > 0.0f;
    // Judged by distance alone, apart from rbHit. For a sweep from 0 to 2 along one axis, stopping
    // at 1.5 leaves 0.25 squared and is blocked; stopping at 1.995 leaves 0.000025, under 0.0001,
    // and counts as arrived even if a surface was touched.
    rbBlocked = (rxReached - rxTo).MagnitudeSqd() > kfSweepArrivedSqd;
}
