/*
 * Hangs one container on a physical object's animation and passes later requests on to it. Both
 * creation methods run through Prepare, which checks and clears, and then Keep, which stores a
 * linked attachment or deletes a failed one. Which creation method ran is held in
 * m_ucMarkerLinked, and GetCommonData casts by it, so the forwarding methods need not know the
 * class and do nothing without an attachment. For a container created with hidden meshes, Update
 * sets the draw flags again on each call, from whether the owner has a parent.
 */
#include "Tolva/Independent/Entity/Container/Tolva_ContainerWrapper_ClientInstance.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment_ContainerInstance.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Mesh.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"

namespace Tolva_ContainerWrapper_ClientInstance_Local
{
namespace
{
// Attachments made for an owner-less wrapper never exist; the guid stands
// for "no owner" elsewhere in the engine.
constexpr unsigned int kuNoOwnerGuid = 999;
} // namespace
} // namespace Tolva_ContainerWrapper_ClientInstance_Local

Tolva_Animation* Tolva_ContainerWrapper_ClientInstance::Prepare()
{
    if (!m_pxOwner || m_pxAttachment)
        return nullptr;
    // Cleared only past the check above: resetting the marker flag while an attachment lives would
    // make GetCommonData cast it to the wrong class. m_ucDisableWhileParented is not reset, so
    // that setting outlives a Destroy and a new creation.
    m_ucMarkerLinked = 0;
    m_ucHideWhileFree = 0;
    m_ucDisabled = 0;
    return m_pxOwner->GetAnimation();
}

Tolva_AnimationAttachment* Tolva_ContainerWrapper_ClientInstance::Keep(Tolva_AnimationAttachment* pxAttachment, bool bLinked)
{
    // On a failed link m_pxAttachment stays null, so a later creation passes Prepare again.
    if (!bLinked)
    {
        delete pxAttachment;
        return nullptr;
    }
    m_pxAttachment = pxAttachment;
    if (m_pxOwner->IsInvisible())
        m_pxAttachment->OnParentVisibilityChanged(true);
    return m_pxAttachment;
}

Tolva_AnimationAttachment* Tolva_ContainerWrapper_ClientInstance::CreateAndLinkToMarker(unsigned int uContainerHash,
                                                                                        Tolva_Container_InputState const& rxState,
                                                                                        unsigned int uMarkerHash)
{
    Tolva_Animation* const pxAnimation = Prepare();
    if (!pxAnimation || uMarkerHash == 0 || !pxAnimation->HasMarker(uMarkerHash))
        return nullptr;
    auto* const pxAttachment = new Tolva_AnimationAttachment_ClientContainerInstance(
        uContainerHash, rxState, m_pxOwner ? m_pxOwner->GetGuid() : Tolva_ContainerWrapper_ClientInstance_Local::kuNoOwnerGuid);
    // The link is made while the arguments are evaluated, so Keep gets only its result and decides
    // who owns the attachment.
    if (!Keep(pxAttachment, pxAttachment->LinkAttachment(pxAnimation, uMarkerHash, false)))
        return nullptr;
    // Set only after Keep has stored the attachment, because this flag tells GetCommonData which
    // class to cast to.
    m_ucMarkerLinked = 1;
    return m_pxAttachment;
}

Tolva_AnimationAttachment* Tolva_ContainerWrapper_ClientInstance::CreateAndLinkToBone(unsigned int uContainerHash,
                                                                                      Tolva_Container_InputState const& rxState, int iBone,
                                                                                      bool bHideMeshes)
{
    Tolva_Animation* const pxAnimation = Prepare();
    if (!pxAnimation)
        return nullptr;
    // m_ucMarkerLinked stays 0 from Prepare, and that 0 is what marks this attachment as the
    // bone-relative class.
    auto* const pxAttachment = new Tolva_AnimationAttachment_BoneRelativeClientContainerInstance(uContainerHash, rxState, m_pxOwner->GetGuid());
    // A zero offset and the identity rotation (0, 0, 0, 1) add nothing to the bone's own pose.
    bool const bLinked =
        pxAttachment->LinkAttachment_BoneRelative(pxAnimation, Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f), iBone, false);
    if (!Keep(pxAttachment, bLinked))
        return nullptr;
    // Done after the link has succeeded, so a failed creation leaves the owner's flag alone and
    // Update idle.
    if (bHideMeshes)
    {
        m_pxOwner->SetObjectFlag(kuOwnerFlagHideMeshes, true);
        m_ucHideWhileFree = 1;
    }
    return m_pxAttachment;
}

// May be called repeatedly or with nothing created, since the pointer is nulled at the end. The
// hide and disabled flags keep their values until the next Prepare clears them.
void Tolva_ContainerWrapper_ClientInstance::Destroy()
{
    if (m_pxAttachment)
    {
        // An attachment without a parent has no link left to undo, as when the animation went
        // first.
        if (m_pxAttachment->GetParent())
            m_pxAttachment->UnlinkAttachment();
        delete m_pxAttachment;
    }
    m_pxAttachment = nullptr;
    m_ucMarkerLinked = 0;
}

// The two attachment classes each have their own GetContainerData, so the pointer must be cast
// back to the class it was created as. The casts are unchecked and rely on m_ucMarkerLinked alone.
Tolva_AnimationAttachment_ContainerData* Tolva_ContainerWrapper_ClientInstance::GetCommonData() const
{
    if (!m_pxAttachment)
        return nullptr;
    if (m_ucMarkerLinked)
        return &static_cast<Tolva_AnimationAttachment_ClientContainerInstance*>(m_pxAttachment)->GetContainerData();
    return &static_cast<Tolva_AnimationAttachment_BoneRelativeClientContainerInstance*>(m_pxAttachment)->GetContainerData();
}

void Tolva_ContainerWrapper_ClientInstance::ChangeState(Tolva_Container_InputState const& rxState)
{
    if (Tolva_AnimationAttachment_ContainerData* const pxData = GetCommonData())
        pxData->ChangeState(rxState, m_pxAttachment);
}

unsigned int Tolva_ContainerWrapper_ClientInstance::GetInputStateHash(unsigned int uIndex) const
{
    Tolva_AnimationAttachment_ContainerData const* const pxData = GetCommonData();
    // The range test comes before GetHash, so an index past the last entry never reaches it.
    return pxData && uIndex < Tolva_Container_InputState::kuMaxEntries ? pxData->GetInputState().GetHash(uIndex) : 0u;
}

void Tolva_ContainerWrapper_ClientInstance::Update()
{
    Tolva_AnimationAttachment_ContainerData* const pxData = GetCommonData();
    // Only CreateAndLinkToBone with bHideMeshes sets m_ucHideWhileFree, so for other containers
    // SetDisableWhileParented has no effect either.
    if (!m_ucHideWhileFree || !pxData || !m_pxOwner)
        return;
    // A parent guid of 999 means the owner lies free; another value, say 12, means something
    // carries it.
    bool const bParented = m_pxOwner->GetParentGuid() != Tolva_ContainerWrapper_ClientInstance_Local::kuNoOwnerGuid;
    if (!bParented)
    {
        m_pxOwner->SetObjectFlag(kuOwnerFlagHideMeshes, true);
        SetModifyDontRenderFlag(false, true);
    }
    else
    {
        // An invisible owner keeps the flag as it is; the first Update after it turns visible, if
        // still parented, clears it.
        if (!m_pxOwner->IsInvisible())
            m_pxOwner->SetObjectFlag(kuOwnerFlagHideMeshes, false);
        SetModifyDontRenderFlag(true, false);
    }
    // SetDisabled drops repeated values, so this can run each frame. With the setting on, it also
    // overrides a value given to SetDisabled from elsewhere.
    if (m_ucDisableWhileParented)
        SetDisabled(bParented);
}

void Tolva_ContainerWrapper_ClientInstance::SetModifyDontRenderFlag(bool bDoNotDraw, bool bDrawInNoDrawPasses)
{
    if (Tolva_AnimationAttachment_ContainerData* const pxData = GetCommonData())
    {
        pxData->SetDoNotDraw(bDoNotDraw);
        pxData->SetDrawInNoDrawPasses(bDrawInNoDrawPasses);
    }
}

void Tolva_ContainerWrapper_ClientInstance::SetHideMeshes()
{
    // In hide-while-free mode Update writes the same two flags itself and would undo this on its
    // next run.
    if (!m_ucHideWhileFree)
        SetModifyDontRenderFlag(true, false);
}

void Tolva_ContainerWrapper_ClientInstance::SetDisabled(bool bDisabled)
{
    unsigned char const ucDisabled = bDisabled ? 1 : 0;
    if (ucDisabled == m_ucDisabled)
        return;
    // Stored even without an attachment, but a value set before creation does not carry over,
    // since Prepare puts it back to 0.
    m_ucDisabled = ucDisabled;
    if (Tolva_AnimationAttachment_ContainerData* const pxData = GetCommonData())
        pxData->SetDisabled(bDisabled, m_pxAttachment);
}

void Tolva_ContainerWrapper_ClientInstance::RegisterShadow(bool bA, bool bB)
{
    if (Tolva_AnimationAttachment_ContainerData* const pxData = GetCommonData())
        pxData->RegisterShadow(bA, bB);
}

void Tolva_ContainerWrapper_ClientInstance::ChangeSkinAndAnim(unsigned int uOldSkinHash, unsigned int uNewSkinHash, unsigned int uAnimHash)
{
    Tolva_AnimationAttachment_ContainerData* const pxData = GetCommonData();
    // An attachment can exist without a container instance, and then there is no tree to walk.
    if (!pxData || !pxData->GetInstance())
        return;
    Tolva_Container_ClientFunctor_ChangeAnim xChange(uOldSkinHash, uNewSkinHash, uAnimHash);
    pxData->GetInstance()->Traverse(xChange, Tolva_Container_ClientFunctor_ChangeAnim::GetMeshFlags());
}

Tolva_ContainerTraversalFlags Tolva_Container_ClientFunctor_ChangeAnim::GetMeshFlags()
{
    Tolva_ContainerTraversalFlags xFlags;
    xFlags.m_uKindMask = Tolva_ContainerClass::Bit(Tolva_ContainerClass::kuMesh);
    xFlags.m_uTests = Tolva_ContainerTraversalFlags::kuTestKinds;
    return xFlags;
}

void Tolva_Container_ClientFunctor_ChangeAnim::Process(Tolva_ClientContainerInstance& rxInstance)
{
    // The traversal flags already ask for meshes; this test guards the static_cast below if the
    // functor is run with other flags.
    if (rxInstance.GetClassification() != Tolva_ContainerClass::kuMesh)
        return;
    auto& rxMesh = static_cast<Tolva_ClientContainerInstance_Mesh&>(rxInstance);
    Tolva_Animation* const pxAnimation = rxMesh.GetAnimation();
    if (!pxAnimation)
        return;
    // A mesh without a skin counts as hash 0, so an old hash of 0 matches the meshes that have
    // none.
    unsigned int const uCurrentSkin = pxAnimation->GetSkin() ? pxAnimation->GetSkinHashID() : 0u;
    if (uCurrentSkin != m_uOldSkinHash)
        return;
    // ChangeAnim passes one hash as both old and new, so it always ends here: with 5 and 5 only
    // the clip changes, while 5 and 9 goes on to SetSkin.
    if (m_uNewSkinHash == uCurrentSkin)
    {
        // Already playing it: a restart would jump the clip back.
        Tolva_ContainerMeshAnimation const* const pxSeam = Tolva_ContainerMeshAnimation::Get();
        unsigned int const uID = rxMesh.GetControllerID();
        // HasController is asked before GetControllerClip, so the clip is read only from a
        // controller that the animation still has.
        if (pxSeam && uID != 0 && pxSeam->HasController(*pxAnimation, uID) && pxSeam->GetControllerClip(*pxAnimation, uID) == m_uAnimHash)
            return;
        rxMesh.StartAnimation(m_uAnimHash, kfSameSkinBlendTime);
        return;
    }
    pxAnimation->SetSkin(m_uNewSkinHash, 0);
    // If the new skin did not take, there is nothing to play the clip on.
    if (!pxAnimation->GetSkin())
        return;
    // The blend time is 0 here, against 0.2 when the skin stays the same.
    rxMesh.StartAnimation(m_uAnimHash, 0.0f);
}
