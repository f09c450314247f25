/*
 * Hangs one child instance under a container part and passes placement, drawing, queries and
 * traversals through to it. The constructor builds the child, and Initialise then settles what it
 * hangs on, dropping it when the parent cannot find the wanted marker. Placement calls go through
 * ApplyOffset first, which swaps the incoming placement for that of the marker or physics body
 * where one is used. The part's feature, kind and pruning masks are derived from the child's, so
 * they are refreshed whenever the child appears, goes or may have changed. A set marker mesh also
 * switches off drawing through the tree.
 */
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Attachment.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment_ContainerInstance.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Mesh.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"

namespace K = Tolva_ContainerClass;

Tolva_ClientContainerInstance_Attachment::Tolva_ClientContainerInstance_Attachment(Tolva_Container const& rxDefinition,
                                                                                   Tolva_ContainerInterface_ClientInstance* pxInterface)
    : Tolva_ClientContainerInstance(rxDefinition, pxInterface)
{
    // Gives the masks their childless values before the child is built; CreateChild refreshes them
    // once it is there.
    RefreshTraversalFlags();
    CreateChild();
}

Tolva_ClientContainerInstance_Attachment::~Tolva_ClientContainerInstance_Attachment()
{
    // The link goes first, so the animation has let go of this part before the child is destroyed.
    ForgetMarker();
    DeleteChild();
}

// Takes ownership of pxLink. A different link, or null, deletes the one held before; the same link
// again only updates the mesh and index.
void Tolva_ClientContainerInstance_Attachment::SetMarker(Tolva_ClientContainerInstance_Mesh* pxMesh, unsigned int uMarkerIndex,
                                                         Tolva_AnimationAttachment_ContainerInstance_Internal* pxLink)
{
    // Without this test, passing the held link again would delete it and then store the dead
    // pointer below.
    if (pxLink != m_pxMarkerLink)
        ForgetMarker();
    m_pxMarkerMesh = pxMesh;
    m_uMarkerIndex = uMarkerIndex;
    m_pxMarkerLink = pxLink;
}

// Works with no marker set too, when it only resets the fields. Clearing the mesh also makes
// ApplyOffset use the incoming placement again, unless the part hangs on the physics body.
void Tolva_ClientContainerInstance_Attachment::ForgetMarker()
{
    if (m_pxMarkerLink)
    {
        Tolva_AnimationAttachment_ContainerInstance_Internal* const pxLink = m_pxMarkerLink;
        // Cleared before the link is torn down, so a call back into this part meanwhile finds no
        // link and cannot delete it twice.
        m_pxMarkerLink = nullptr;
        pxLink->ForgetPart();
        pxLink->UnlinkAttachment();
        delete pxLink;
    }
    m_pxMarkerMesh = nullptr;
    m_uMarkerIndex = 0;
}

// Does nothing if a child exists. Creation can yield null, so callers must test m_pxChild
// afterwards.
void Tolva_ClientContainerInstance_Attachment::CreateChild()
{
    if (m_pxChild)
        return;
    m_pxChild = Tolva_Container_System::CreateClientInstance(GetAttachmentDefinition().GetChildHash(), GetInterface(), GetParentCollection());
    RefreshTraversalFlags();
}

void Tolva_ClientContainerInstance_Attachment::DeleteChild()
{
    if (!m_pxChild)
        return;
    Tolva_ClientContainerInstance* const pxChild = m_pxChild;
    // The member is emptied first, so anything that reaches this part during the destruction sees
    // it as childless.
    m_pxChild = nullptr;
    // The child gets its id in Initialise only after the marker search. One dropped by a failed
    // search may still have none, so it takes this part's id before it is destroyed.
    if (pxChild->GetUniqueID() == Tolva_ContainerUID::kuNone)
        pxChild->SetUniqueID(GetUniqueID());
    Tolva_Container_System::DestroyClientInstance(pxChild);
    RefreshTraversalFlags();
}

// The part adds its own render and attachment bits to the child's masks, so a filtered walk can
// stop here without visiting the child. With a child whose kind mask holds only the mesh bit, the
// result holds mesh and attachment; with no child, attachment alone.
void Tolva_ClientContainerInstance_Attachment::RefreshTraversalFlags()
{
    if (m_pxChild)
    {
        m_uFeatureMask = m_pxChild->GetFeatureMask() | kuFeatureRender;
        m_uKindMask = m_pxChild->GetKindMask() | K::Bit(K::kuAttachment);
        m_uPruningFlags = m_pxChild->GetPruningFlags() | kuPruneFeatures | kuPruneKinds;
    }
    else
    {
        m_uFeatureMask = kuFeatureRender;
        m_uKindMask = K::Bit(K::kuAttachment);
        m_uPruningFlags = kuPruneFeatures | kuPruneKinds;
    }
}

// Returns true when the child changed or was created here, false when nothing happened or there is
// no child to change.
bool Tolva_ClientContainerInstance_Attachment::ChangeState(Tolva_Container_InputState const& rxState)
{
    // The marker link is made again when the tree is initialised.
    ForgetMarker();
    bool bCreated = false;
    if (!m_pxChild)
    {
        // Only a marker attachment tries again for a missing child, because Initialise deletes the
        // child when the marker is not found and a new state may supply it. An attachment without
        // a marker hash stays childless.
        if (HasFlag(kuFlagForcedOff) || GetAttachmentDefinition().GetMarkerHash() == 0)
            return false;
        CreateChild();
        if (!m_pxChild)
            return false;
        // A new child counts as a change even if its own ChangeState reports none, so the caller
        // still learns of it.
        bCreated = true;
    }
    bool const bChanged = m_pxChild->ChangeState(rxState);
    // Done before the early return, since the child was handed the new state whatever it answered.
    RefreshTraversalFlags();
    if (!bChanged && !bCreated)
        return false;
    OnStateChange();
    return true;
}

// Settles what the child hangs on. Marker hash 0 means the physics body if the definition asks for
// it, otherwise the part's own placement. Any other hash is looked up through the parent, and a
// miss deletes the child. With no parent there is no lookup, and the child stays unattached.
void Tolva_ClientContainerInstance_Attachment::Initialise(Tolva_ClientContainerInstance_Collection* pxParent,
                                                          Tolva_ContainerInstance_Properties& rxProperties)
{
    BeginInitialisation(pxParent, rxProperties);
    // Both flags are cleared because a run may follow an earlier one, and further down they are
    // set only for an unattached child.
    SetFlag(kuFlagDriver, false);
    SetFlag(kuFlagAttachmentBase, false);
    Tolva_Container_Attachment const& rxDefinition = GetAttachmentDefinition();
    if (m_pxChild)
    {
        if (rxDefinition.GetMarkerHash() == 0)
        {
            if (rxDefinition.ShouldAttachToPhysicsObject())
            {
                // The same flag serves for the physics body as for a marker, and keeps the child
                // from becoming driver or attachment base below.
                SetFlag(kuFlagAttachedToMarker, true);
                m_pxChild->SetAttachedToMarkerPoint();
            }
        }
        else if (pxParent)
        {
            // Drops the link of an earlier run, so a failed search cannot leave the old one in
            // place.
            ForgetMarker();
            if (pxParent->FindMarkerPoint(*this))
            {
                SetFlag(kuFlagAttachedToMarker, true);
                m_pxChild->SetAttachedToMarkerPoint();
            }
            else
                DeleteChild();   // the part shows nothing without its marker
        }
    }
    // Tested again because the failed marker search above may have deleted the child.
    if (m_pxChild)
    {
        // Part and child share one id. It is set before the child's Initialise so that it is
        // already in place during that call.
        m_pxChild->SetUniqueID(GetUniqueID());
        m_pxChild->Initialise(pxParent, rxProperties);
        // An unattached mesh stands in the collection as itself: it may
        // drive it or be the base others attach to.
        if (!HasFlag(kuFlagAttachedToMarker) && m_pxChild->GetClassification() != K::kuCollection)
        {
            SetFlag(kuFlagDriver, m_pxChild->HasFlag(kuFlagDriver));
            SetFlag(kuFlagAttachmentBase, m_pxChild->HasFlag(kuFlagAttachmentBase));
        }
    }
    RefreshTraversalFlags();
    EndInitialisation();
}

// Finds the world placement of the body or marker the child hangs on. When it returns false the
// outputs are not to be used; ApplyOffset then falls back to its input.
bool Tolva_ClientContainerInstance_Attachment::GetBasePosOriForAttachment(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const
{
    Tolva_Container_Attachment const& rxDefinition = GetAttachmentDefinition();
    if (rxDefinition.ShouldAttachToPhysicsObject())
    {
        Tolva_ClientContainerInstance_Collection const* const pxParent = GetParentCollection();
        if (!pxParent)
            return false;
        // The base slot may itself hold an attachment, so GetRelevantInstance steps down to the
        // instance behind it. The kind check that follows is what makes the cast to a mesh valid.
        Tolva_ClientContainerInstance* const pxSlot = pxParent->GetChild(pxParent->GetAttachmentBaseChild());
        Tolva_ClientContainerInstance* const pxBase = pxSlot ? pxSlot->GetRelevantInstance() : nullptr;
        if (!pxBase || pxBase == this || pxBase->GetClassification() != K::kuMesh)
            return false;
        bool const bCentreOfMass = (rxDefinition.GetAttachmentFlags() & Tolva_Container_Attachment::kuFlagAtCentreOfMass) != 0;
        return static_cast<Tolva_ClientContainerInstance_Mesh const*>(pxBase)->GetBasePosOriForAttachment(bCentreOfMass, rxPosition,
                                                                                                           rxOrientation);
    }
    // The marker in world space, on the animation the link found it on (the
    // mesh's own or one carried below it). The link, not the mesh, is asked:
    // the part owns it, and a model that goes takes the link off itself.
    if (!m_pxMarkerMesh || !m_pxMarkerLink || !m_pxMarkerLink->GetParent())
        return false;
    return m_pxMarkerLink->GetParent()->GetMarkerLocationInWorldSpace(static_cast<int>(m_uMarkerIndex),
                                                                      static_cast<unsigned int>(m_pxMarkerLink->GetSkinSlot()), rxPosition,
                                                                      rxOrientation);
}

// With a body or marker, the input placement counts only as a fallback: for a part at (10,0,0) and
// a marker at (12,1,0) with no offset, the result is (12,1,0). Without either, the offset is
// applied to the input.
bool Tolva_ClientContainerInstance_Attachment::ApplyOffset(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                                           Tolva_Vector_3& rxOutPosition, Tolva_Matrix_3x3& rxOutOrientation) const
{
    Tolva_Container_Attachment const& rxDefinition = GetAttachmentDefinition();
    bool const bOffset = (rxDefinition.GetAttachmentFlags() & Tolva_Container_Attachment::kuFlagHasOffset) != 0;
    // A marker attachment whose marker has been forgotten also lands here, and is placed like a
    // plain offset until it is linked again.
    if (!rxDefinition.ShouldAttachToPhysicsObject() && !m_pxMarkerMesh)
    {
        if (bOffset)
            rxDefinition.ApplyOffset(rxPosition, rxOrientation, rxOutPosition, rxOutOrientation);
        else
        {
            rxOutPosition = rxPosition;
            rxOutOrientation = rxOrientation;
        }
        return true;
    }
    Tolva_Vector_3 xBase;
    Tolva_Matrix_3x3 xBaseOrientation;
    if (!GetBasePosOriForAttachment(xBase, xBaseOrientation))
    {
        // The fallback is the bare input without the offset. The placement methods below ignore
        // the false and still place the child there.
        rxOutPosition = rxPosition;
        rxOutOrientation = rxOrientation;
        return false;
    }
    if (bOffset)
        rxDefinition.ApplyOffset(xBase, xBaseOrientation, rxOutPosition, rxOutOrientation);
    else
    {
        rxOutPosition = xBase;
        rxOutOrientation = xBaseOrientation;
    }
    return true;
}

void Tolva_ClientContainerInstance_Attachment::TeleportAndInitialise(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    if (m_pxChild)
    {
        Tolva_Vector_3 xAt;
        Tolva_Matrix_3x3 xOrientation;
        ApplyOffset(rxPosition, rxOrientation, xAt, xOrientation);
        m_pxChild->TeleportAndInitialise(xAt, xOrientation);
    }
    // The part keeps the placement from before the offset, so a later call with that value does
    // not apply the offset twice.
    Tolva_ClientContainerInstance::TeleportAndInitialise(rxPosition, rxOrientation);
    SetFlag(kuFlagCachedPosition, true);
}

void Tolva_ClientContainerInstance_Attachment::TeleportTo(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    if (m_pxChild)
    {
        Tolva_Vector_3 xAt;
        Tolva_Matrix_3x3 xOrientation;
        ApplyOffset(rxPosition, rxOrientation, xAt, xOrientation);
        m_pxChild->TeleportTo(xAt, xOrientation);
    }
    // Sends the child to the same place once more, as a position change, then stores the part's
    // own placement and notifies the parent.
    OnPositionChange(rxPosition, rxOrientation, true);
}

void Tolva_ClientContainerInstance_Attachment::OnPositionChange(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                                                bool bNotifyParent)
{
    if (m_pxChild)
    {
        Tolva_Vector_3 xAt;
        Tolva_Matrix_3x3 xOrientation;
        ApplyOffset(rxPosition, rxOrientation, xAt, xOrientation);
        // The child is initialised with the same parent as this part, so it must not notify; the
        // part's own call below does that when asked.
        m_pxChild->OnPositionChange(xAt, xOrientation, false);
    }
    Tolva_ClientContainerInstance::OnPositionChange(rxPosition, rxOrientation, bNotifyParent);
    SetFlag(kuFlagCachedPosition, true);
}

bool Tolva_ClientContainerInstance_Attachment::GetCachedData(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const
{
    // Before the first placement the outputs are left untouched.
    if (!HasFlag(kuFlagCachedPosition))
        return false;
    rxPosition = GetPosition();
    rxOrientation = GetOrientation();
    return true;
}

void Tolva_ClientContainerInstance_Attachment::OnDisableInstance()
{
    // A child already disabled is skipped, so its callback does not run twice. The flag is set
    // first, so the callback sees the new state.
    if (m_pxChild && !m_pxChild->IsDisabled())
    {
        m_pxChild->SetFlag(kuFlagDisabled, true);
        m_pxChild->OnDisableInstance();
    }
}

void Tolva_ClientContainerInstance_Attachment::OnEnableInstance()
{
    Tolva_ClientContainerInstance::OnEnableInstance();
    // No record is kept of who disabled the child, so one that was disabled on its own is enabled
    // here too.
    if (m_pxChild && m_pxChild->IsDisabled())
    {
        m_pxChild->SetFlag(kuFlagDisabled, false);
        m_pxChild->OnEnableInstance();
    }
}

// True without a child, which lets Render and the Traverse methods use m_pxChild with no test of
// their own.
bool Tolva_ClientContainerInstance_Attachment::IsPruned(Tolva_ContainerTraversalFlags const& rxFilter) const
{
    return !m_pxChild || Tolva_ClientContainerInstance_Collection::Prunes(*m_pxChild, rxFilter);
}

// Concerns only the part itself, not its child. A filter for meshes alone refuses the part, yet
// the walk still goes on to a mesh child if IsPruned lets it.
bool Tolva_ClientContainerInstance_Attachment::Admits(Tolva_ContainerTraversalFlags const& rxFilter) const
{
    return (rxFilter.m_uTests & Tolva_ContainerTraversalFlags::kuTestKinds) == 0 || (rxFilter.m_uKindMask & K::Bit(K::kuAttachment)) != 0;
}

void Tolva_ClientContainerInstance_Attachment::Render(unsigned int uRenderFlags, Tolva_ContainerTraversalFlags const& rxFilter)
{
    // A marker attachment is drawn by the animation carrying the marker.
    if (m_pxMarkerMesh || !CanRender())
        return;
    if (!IsPruned(rxFilter))
        m_pxChild->Render(uRenderFlags, rxFilter);
}

void Tolva_ClientContainerInstance_Attachment::RegisterShadow(bool bDisableShadows, bool bDisableCascaded)
{
    // No filter is passed in, so the feature test is made by hand: a child that does not prune by
    // features is always registered, one that does needs the render bit.
    if (m_pxChild && !m_pxMarkerMesh &&
        ((m_pxChild->GetPruningFlags() & kuPruneFeatures) == 0 || (m_pxChild->GetFeatureMask() & kuFeatureRender) != 0))
        m_pxChild->RegisterShadow(bDisableShadows, bDisableCascaded);
}

void Tolva_ClientContainerInstance_Attachment::RenderWithCallback(Tolva_AnimationAttachment_RenderCB& rxCallback, bool bShadowPass,
                                                                  unsigned int uRenderFlags)
{
    // A marker attachment is handed on by the animation carrying the marker.
    if (m_pxChild && !m_pxMarkerMesh)
        m_pxChild->RenderWithCallback(rxCallback, bShadowPass, uRenderFlags);
}

// Answered for marker attachments too, although the tree walk does not draw them.
bool Tolva_ClientContainerInstance_Attachment::GetCoarseBoundingSphere(float& rfRadius, Tolva_Vector_3& rxCentre) const
{
    return m_pxChild && m_pxChild->GetCoarseBoundingSphere(rfRadius, rxCentre);
}

bool Tolva_ClientContainerInstance_Attachment::GetRenderAABB(Tolva_Bounding_Box& rxBox) const
{
    return m_pxChild && m_pxChild->GetRenderAABB(rxBox);
}

bool Tolva_ClientContainerInstance_Attachment::FindMarkerPoint(Tolva_ClientContainerInstance_Attachment& rxAttachment)
{
    // A part cannot hang on a marker inside its own child, which would have to follow itself.
    // Parts that hang on markers are passed over as well, so two of them cannot end up hanging on
    // each other.
    if (&rxAttachment == this || GetAttachmentDefinition().GetMarkerHash() != 0)
        return false;
    return m_pxChild && m_pxChild->FindMarkerPoint(rxAttachment);
}

Tolva_ClientContainerInstance* Tolva_ClientContainerInstance_Attachment::FindByMarker(unsigned int uMarker)
{
    return m_pxChild ? m_pxChild->FindByMarker(uMarker) : nullptr;
}

void Tolva_ClientContainerInstance_Attachment::SetAttachedToMarkerPoint()
{
    Tolva_ClientContainerInstance::SetAttachedToMarkerPoint();
    if (m_pxChild)
        m_pxChild->SetAttachedToMarkerPoint();
}

// Steps through nested attachments to the instance that finally stands behind them, or null if the
// chain ends without a child.
Tolva_ClientContainerInstance* Tolva_ClientContainerInstance_Attachment::GetRelevantInstance()
{
    return m_pxChild ? m_pxChild->GetRelevantInstance() : nullptr;
}

// The part does not return itself, though it has the same id as its child: the search goes
// straight to the child.
Tolva_ClientContainerInstance* Tolva_ClientContainerInstance_Attachment::FindFromUniqueID_Internal(unsigned int uRelativeID)
{
    return m_pxChild ? m_pxChild->FindFromUniqueID_Internal(uRelativeID) : nullptr;
}

Tolva_ClientContainerInstance* Tolva_ClientContainerInstance_Attachment::FindFromHash(unsigned int uHash)
{
    // The part is tested before its child, so it wins if both have the same hash.
    if (GetContainerHash() == uHash)
        return this;
    return m_pxChild ? m_pxChild->FindFromHash(uHash) : nullptr;
}

Tolva_ClientContainerInstance* Tolva_ClientContainerInstance_Attachment::FindFromRigidBodyHandle(int iHandle)
{
    return m_pxChild ? m_pxChild->FindFromRigidBodyHandle(iHandle) : nullptr;
}

bool Tolva_ClientContainerInstance_Attachment::HasOnParentStateChangeEvent() const
{
    return m_pxChild && m_pxChild->HasOnParentStateChangeEvent();
}

void Tolva_ClientContainerInstance_Attachment::UpdateCachedBoundingBox()
{
    if (m_pxChild)
        m_pxChild->UpdateCachedBoundingBox();
}

bool Tolva_ClientContainerInstance_Attachment::HasCachedBoundingBox() const { return m_pxChild && m_pxChild->HasCachedBoundingBox(); }

void Tolva_ClientContainerInstance_Attachment::Traverse(Tolva_Container_ClientFunctor_Const& rxFunctor,
                                                        Tolva_ContainerTraversalFlags const& rxFilter) const
{
    if (Admits(rxFilter))
        rxFunctor.Process(*this);
    // HasStopped is asked between part and child, so a functor that has what it wants at the part
    // never enters the child. The cast keeps the walk const, as m_pxChild points to a non-const
    // instance even here.
    if (!rxFunctor.HasStopped() && !IsPruned(rxFilter))
        static_cast<Tolva_ClientContainerInstance const*>(m_pxChild)->Traverse(rxFunctor, rxFilter);
}

void Tolva_ClientContainerInstance_Attachment::Traverse(Tolva_Container_ClientFunctor_NonConst& rxFunctor,
                                                        Tolva_ContainerTraversalFlags const& rxFilter)
{
    if (Admits(rxFilter))
        rxFunctor.Process(*this);
    // IsPruned is asked after Process, so a child the functor has removed is found missing rather
    // than followed.
    if (!rxFunctor.HasStopped() && !IsPruned(rxFilter))
        m_pxChild->Traverse(rxFunctor, rxFilter);
}

void Tolva_ClientContainerInstance_Attachment::Traverse(Tolva_Container_ClientFunctor_Extended_Const& rxFunctor,
                                                        Tolva_ContainerTraversalFlags const& rxFilter) const
{
    // The id handed over is the one the child received in Initialise, so a functor can meet the
    // same id at the part and again at its child.
    if (Admits(rxFilter))
        rxFunctor.Process(this, GetParentCollection(), GetDefinition(), GetUniqueID());
    if (!rxFunctor.HasStopped() && !IsPruned(rxFilter))
        static_cast<Tolva_ClientContainerInstance const*>(m_pxChild)->Traverse(rxFunctor, rxFilter);
}

void Tolva_ClientContainerInstance_Attachment::Traverse(Tolva_Container_ClientFunctor_Extended_NonConst& rxFunctor,
                                                        Tolva_ContainerTraversalFlags const& rxFilter)
{
    if (Admits(rxFilter))
        rxFunctor.Process(this, GetParentCollection(), GetDefinition(), GetUniqueID());
    if (!rxFunctor.HasStopped() && !IsPruned(rxFilter))
        m_pxChild->Traverse(rxFunctor, rxFilter);
}
