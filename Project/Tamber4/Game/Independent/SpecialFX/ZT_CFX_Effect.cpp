/*
 * Runs one collision effect made of a base composite plus extra particle and sound handles, and
 * steers its decal onto animated objects. Each lifecycle call goes to the base implementation
 * first and is then passed on to the extra handles. Start and Update take a physics report and
 * work on a private copy whose normal may be flipped, while the client calls take a bare position
 * and normal. Start also looks up the struck entity when the base has left the decal unstarted.
 * The extra lists are filled after construction and before Start, because only handles present at
 * that moment are started.
 */
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_CFX_Effect.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"
#include "Tolva/Independent/Physics/Tolva_Physics_CollisionFX_Report.h"

namespace
{
constexpr unsigned short kusCFXEffectActorClass = 0x8001;
constexpr unsigned int kuCFXEffectHelmetMarker = Tolva_GetHashID("Helmet");

// The animation a decal on the struck entity goes on, and whether it is an
// actor's or hangs on its helmet marker.
struct ZT_CFX_Effect_DecalTarget
{
    // Stays null when nothing suitable is found, which CanTakeObjectDecal turns into no decal.
    Tolva_Animation* pxAnimation = nullptr;
    bool bActor = false;
    bool bHelmet = false;
};

// Attachment -1 means the object's own animation, returned with both flags false. With another id
// the actor flag is set first and the attached animation replaces the object's own if it can be
// reached.
ZT_CFX_Effect_DecalTarget CFXEffect_FindPhysicalObjectTarget(ZT_ClientEntity_PhysicalObject const& rxObject, int32_t iAttachmentID)
{
    ZT_CFX_Effect_DecalTarget xTarget;
    xTarget.pxAnimation = rxObject.GetAnimation();
    if (iAttachmentID == -1)
        return xTarget;
    xTarget.bActor = rxObject.GetClassID() == kusCFXEffectActorClass;
    Tolva_PhysicalObject_AttachmentManager const* const pxManager = rxObject.GetAttachmentManager();
    auto const* const pxAttachment = pxManager ? pxManager->GetAttachment(static_cast<unsigned int>(iAttachmentID)) : nullptr;
    Tolva_AnimationAttachment const* const pxHung = pxAttachment ? pxAttachment->GetAnimationAttachment() : nullptr;
    // A missing manager, attachment, hung part or carried animation leaves the object's own
    // animation in place. For an actor that result has bActor true and bHelmet false, which
    // CanTakeObjectDecal refuses.
    if (Tolva_Animation* const pxCarried = pxHung ? pxHung->GetAttachedAnimation() : nullptr)
    {
        xTarget.pxAnimation = pxCarried;
        xTarget.bHelmet = pxAttachment->GetMarkerID() == kuCFXEffectHelmetMarker;
    }
    return xTarget;
}

// Physical objects are tried first, and a container is looked up only when the guid is not one.
// For a container the attachment id is the animation's unique id, and both flags stay false, so
// the skin radius alone decides.
ZT_CFX_Effect_DecalTarget CFXEffect_FindTarget(uint32_t uGuid, int32_t iAttachmentID)
{
    if (ZT_ClientEntity_PhysicalObject const* const pxObject = ZT_ClientEntity_PhysicalObject::Find(uGuid))
        return CFXEffect_FindPhysicalObjectTarget(*pxObject, iAttachmentID);
    ZT_CFX_Effect_DecalTarget xTarget;
    if (Tolva_ClientEntity_Container const* const pxContainer = Tolva_ClientEntity_Container::FindByGuid(uGuid))
        xTarget.pxAnimation = pxContainer->GetAnimationFromUniqueID(static_cast<unsigned int>(iAttachmentID));
    return xTarget;
}
} // namespace

// A hash of 0 leaves that part out, as does a decal property block whose set hash is 0, so later
// code must expect a null decal handle.
ZT_CFX_Effect::ZT_CFX_Effect(uint32_t uPFXHash, uint32_t uSoundHash, uint32_t uAutomationHash, int32_t iAttachmentID,
                             bool bNoActorDecals, Tolva_DecalSet_Properties const* pxDecalProperties, uint32_t uFlags, float fVolume)
    : Tolva_CFX_Effect_DefaultImplementation(uFlags), m_fVolume(fVolume), m_iAttachmentID(iAttachmentID),
      m_bNoActorDecals(bNoActorDecals)
{
    if (pxDecalProperties && pxDecalProperties->m_uSetHash)
        AllocateDecal(pxDecalProperties);
    if (uPFXHash)
        AllocatePFX(uPFXHash);
    if (uSoundHash)
        AllocateSoundEvent(uSoundHash, fVolume);
    if (uAutomationHash)
        AllocateSoundAutomation(uAutomationHash);
}

// Replaces the earlier list instead of adding to it, so a null argument just empties it. Zero
// hashes are skipped, so the count can be lower than the input's.
void ZT_CFX_Effect::AddExtraPFX(Tolva_Collection_Vector<uint32_t> const* pxHashes)
{
    m_xExtraPFX.Clear();
    if (!pxHashes)
        return;
    for (uint32_t const uHash : *pxHashes)
        if (uHash)
            m_xExtraPFX.PushBack(Tolva_CFX_PFX_Handle(uHash, Tolva_CFX_PFX_Handle::kuDefaultCreationFlags));
}

void ZT_CFX_Effect::AddExtraSounds(Tolva_Collection_Vector<uint32_t> const* pxHashes)
{
    m_xExtraSounds.Clear();
    if (!pxHashes)
        return;
    // Extra sounds share the volume given at construction.
    for (uint32_t const uHash : *pxHashes)
        if (uHash)
            m_xExtraSounds.PushBack(Tolva_CFX_SE_Handle(uHash, m_fVolume));
}

Tolva_Physics_CollisionFX_Report ZT_CFX_Effect::Oriented(Tolva_Physics_CollisionFX_Report const& rxReport) const
{
    Tolva_Physics_CollisionFX_Report xCopy = rxReport;
    // The copy stands for this one contact, so it must not lead on to the next report in the
    // caller's chain.
    xCopy.pxNext = nullptr;
    if (m_bFlipNormal)
        xCopy.normal = -xCopy.normal;
    return xCopy;
}

bool ZT_CFX_Effect::CanTakeObjectDecal(Tolva_Animation const* pxAnimation, bool bActor, bool bHelmet, bool bNoActorDecals)
{
    Tolva_Hierarchy_Skin const* const pxSkin = pxAnimation ? pxAnimation->GetSkin() : nullptr;
    // A skin skinned in model space leaves its first bone out of its bounds.
    if (!pxSkin || pxSkin->m_iNumRecords != 0)
        return false;
    // The radius test is strict: a skin of exactly 0.25 is refused, one of 0.3 passes. A helmet
    // skips the radius test, and for an actor it is the only way through, as long as
    // bNoActorDecals is off.
    bool const bBigEnough = bHelmet || (pxSkin->GetBoundingRadius() > kfMinimumDecalSkinRadius && !bActor);
    return bBigEnough && !(bActor && bNoActorDecals);
}

void ZT_CFX_Effect::StartObjectDecal(Tolva_Physics_CollisionFX_Report const& rxReport)
{
    ZT_CFX_Effect_DecalTarget const xTarget = CFXEffect_FindTarget(rxReport.uSecondGuid, m_iAttachmentID);
    // This test also rejects a null animation, which makes the dereference below valid. The decal
    // handle was checked by Start.
    if (!CanTakeObjectDecal(xTarget.pxAnimation, xTarget.bActor, xTarget.bHelmet, m_bNoActorDecals))
        return;
    GetDecalHandle()->Start(*this, rxReport, *xTarget.pxAnimation);
}

void ZT_CFX_Effect::Start(Tolva_Physics_CollisionFX_Report const& rxReport)
{
    Tolva_Physics_CollisionFX_Report const xReport = Oriented(rxReport);
    // The base must go first, because the decal test below asks whether it already started the
    // decal.
    Tolva_CFX_Effect_DefaultImplementation::Start(xReport);
    Tolva_CFX_Decal_Handle const* const pxDecal = GetDecalHandle();
    // A second guid of 0 means no struck entity to search for, as with effects registered through
    // RegisterEffectFromLOSTest.
    if (pxDecal && !pxDecal->IsStarted() && xReport.uSecondGuid != 0)
        StartObjectDecal(xReport);
    for (Tolva_CFX_PFX_Handle& rxHandle : m_xExtraPFX)
        rxHandle.Start(*this, xReport);
    for (Tolva_CFX_SE_Handle& rxHandle : m_xExtraSounds)
        rxHandle.Start(*this, xReport);
}

void ZT_CFX_Effect::Update(Tolva_Physics_CollisionFX_Report const& rxReport)
{
    // The flip is applied again here, so the normal keeps the side it had in Start.
    Tolva_Physics_CollisionFX_Report const xReport = Oriented(rxReport);
    Tolva_CFX_Effect_DefaultImplementation::Update(xReport);
    for (Tolva_CFX_PFX_Handle& rxHandle : m_xExtraPFX)
        rxHandle.Update(*this, xReport);
    for (Tolva_CFX_SE_Handle& rxHandle : m_xExtraSounds)
        rxHandle.Update(*this, xReport);
}

void ZT_CFX_Effect::Stop(bool bImmediate)
{
    Tolva_CFX_Effect_DefaultImplementation::Stop(bImmediate);
    for (Tolva_CFX_PFX_Handle& rxHandle : m_xExtraPFX)
        rxHandle.Stop(bImmediate);
    for (Tolva_CFX_SE_Handle& rxHandle : m_xExtraSounds)
        rxHandle.Stop(bImmediate);
}

void ZT_CFX_Effect::ReleaseHandles()
{
    Tolva_CFX_Effect_DefaultImplementation::ReleaseHandles();
    for (Tolva_CFX_SE_Handle& rxHandle : m_xExtraSounds)
        rxHandle.ReleaseHandle();
}

void ZT_CFX_Effect::StartClient(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxNormal, float fParameter)
{
    Tolva_CFX_Effect_DefaultImplementation::StartClient(rxPosition, rxNormal, fParameter);
    // No report exists here, so the client owner guid stands in for the contact's guids, and the
    // normal is used as given, without the flip.
    for (Tolva_CFX_PFX_Handle& rxHandle : m_xExtraPFX)
        rxHandle.Start(*this, rxPosition, rxNormal, Tolva_CFX_PFX_Handle::kuClientOwnerGuid);
    for (Tolva_CFX_SE_Handle& rxHandle : m_xExtraSounds)
        rxHandle.Start(*this, rxPosition);
}

void ZT_CFX_Effect::UpdateClient(Tolva_Vector_3 const* pxPosition, Tolva_Vector_3 const* pxNormal, float const* pfVolume)
{
    Tolva_CFX_Effect_DefaultImplementation::UpdateClient(pxPosition, pxNormal, pfVolume);
    for (Tolva_CFX_PFX_Handle& rxHandle : m_xExtraPFX)
        rxHandle.Update(*this);
    // Without a new position the extra sounds are left as they are. The extra particles have been
    // updated already, since their call needs no position.
    if (!pxPosition)
        return;
    for (Tolva_CFX_SE_Handle& rxHandle : m_xExtraSounds)
        rxHandle.Update(*this, *pxPosition);
}

void ZT_CFX_Effect::StopClient()
{
    Tolva_CFX_Effect_DefaultImplementation::StopClient();
    // The extras are stopped with bImmediate false, unlike Stop, where the caller chooses.
    for (Tolva_CFX_PFX_Handle& rxHandle : m_xExtraPFX)
        rxHandle.Stop(false);
    for (Tolva_CFX_SE_Handle& rxHandle : m_xExtraSounds)
        rxHandle.Stop(false);
}
