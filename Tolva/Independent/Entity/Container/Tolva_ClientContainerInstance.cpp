/*
 * Gives container parts their shared client behaviour: pose and frame stamps, visibility, event
 * registration and look-up by id path. Initialise links a part to its parent and owner, after
 * which a teleport or position change stores the pose and may tell the parent. Parts with a render
 * object add creation and placement around the same steps, so Initialise has to come before the
 * first teleport. Frame numbers from Tolva_Timers record when a part last moved or was last
 * visible.
 */
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance.h"

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"

// The kind mask starts with the part's own bit. It is computed from the parameter because
// m_rxDefinition is declared after m_uKindMask and is not yet bound. The definition is held by
// reference and must outlive the instance.
Tolva_ClientContainerInstance::Tolva_ClientContainerInstance(Tolva_Container const& rxDefinition,
                                                             Tolva_ContainerInterface_ClientInstance* pxInterface)
    : m_uKindMask(Tolva_ContainerClass::Bit(rxDefinition.GetClassification())), m_rxDefinition(rxDefinition),
      m_pxInterface(pxInterface), m_uLastVisibleFrame(Tolva_Timers::GetFrameNumber())
{
}

unsigned int Tolva_ClientContainerInstance::GetClassificationSkipAttachment() const
{
    if (GetClassification() != Tolva_ContainerClass::kuAttachment)
        return GetClassification();
    return static_cast<Tolva_Container_Attachment const&>(m_rxDefinition).GetChildClassification();
}

void Tolva_ClientContainerInstance::StoreTransform(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    // The stamp is set even when the pose is the same as before, so HasPositionChangedThisFrame
    // reports a store, not a difference.
    m_uLastMovedFrame = Tolva_Timers::GetFrameNumber();
    m_xPosition = rxPosition;
    m_xOrientation = rxOrientation;
}

void Tolva_ClientContainerInstance::TeleportAndInitialise(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    StoreTransform(rxPosition, rxOrientation);
    m_uFlags |= kuFlagPlaced;
}

void Tolva_ClientContainerInstance::Initialise(Tolva_ClientContainerInstance_Collection* pxParent,
                                               Tolva_ContainerInstance_Properties& rxProperties)
{
    BeginInitialisation(pxParent, rxProperties);
    EndInitialisation();
}

void Tolva_ClientContainerInstance::Traverse(Tolva_Container_ClientFunctor_Extended_Const& rxFunctor,
                                             Tolva_ContainerTraversalFlags const&) const
{
    rxFunctor.Process(this, m_pxParent, m_rxDefinition, m_uUniqueID);
}

void Tolva_ClientContainerInstance::Traverse(Tolva_Container_ClientFunctor_Extended_NonConst& rxFunctor,
                                             Tolva_ContainerTraversalFlags const&)
{
    rxFunctor.Process(this, m_pxParent, m_rxDefinition, m_uUniqueID);
}

void Tolva_ClientContainerInstance::OnEnableInstance()
{
    m_uLastVisibleFrame = Tolva_Timers::GetFrameNumber();
}

void Tolva_ClientContainerInstance::OnPositionChange(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                                     bool bNotifyParent)
{
    StoreTransform(rxPosition, rxOrientation);
    // The pose is stored before the parent is told. Parts without a cached bounding box, the base
    // default, do not notify it.
    if (bNotifyParent && m_pxParent && HasCachedBoundingBox())
        m_pxParent->OnChildSpatialPropertiesChange();
}

Tolva_ClientContainerInstance* Tolva_ClientContainerInstance::GetParent() const
{
    if (!m_pxParent)
        return nullptr;
    // The low byte of an id is the child index plus one: 0x0203 gives 3, so slot 2 of the parent
    // is examined. An attachment found there that is not this part is the carrier; otherwise the
    // collection itself is the parent.
    unsigned int const uLast = m_uUniqueID & 0xFFu;
    if (m_uUniqueID != Tolva_ContainerUID::kuNone && uLast != 0)
    {
        Tolva_ClientContainerInstance* const pxSlot = m_pxParent->GetChild(uLast - 1);
        if (pxSlot && pxSlot != this && pxSlot->GetClassification() == Tolva_ContainerClass::kuAttachment)
            return pxSlot;
    }
    return m_pxParent;
}

bool Tolva_ClientContainerInstance::RegisterRender()
{
    m_uFeatureMask |= kuFeatureRender;
    m_uPruningFlags |= kuPruneFeatures;
    return true;
}

bool Tolva_ClientContainerInstance::UnregisterRender()
{
    m_uFeatureMask &= ~kuFeatureRender;
    m_uPruningFlags |= kuPruneFeatures;
    return true;
}

bool Tolva_ClientContainerInstance::RegisterEvent_OnTimerExpired(float fDelay, unsigned int uTimerID)
{
    return Tolva_Container_System::RegisterTimer(fDelay, this, uTimerID);
}

void Tolva_ClientContainerInstance::RegisterEvent_OnTick() { Tolva_Container_System::RegisterTick(this); }
void Tolva_ClientContainerInstance::UnregisterEvent_OnTick() { Tolva_Container_System::UnregisterTick(this); }
void Tolva_ClientContainerInstance::RegisterEvent_OnExternalMovement() { Tolva_Container_System::RegisterExternalMovement(this); }
void Tolva_ClientContainerInstance::UnregisterEvent_OnExternalMovement() { Tolva_Container_System::UnregisterExternalMovement(this); }

bool Tolva_ClientContainerInstance::HasPositionChanged(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) const
{
    // Squared length against 1e-6 means a threshold of about 0.001 units: a shift of 0.002 gives
    // 4e-6 and counts, 0.0005 gives 2.5e-7 and does not. The comparison is with the stored pose,
    // so small steps add up until a new pose is stored.
    Tolva_Vector_3 const xDelta = rxPosition - m_xPosition;
    if (xDelta.Dot(xDelta) >= 1e-6f)
        return true;
    return !m_xOrientation.ApproximatelyEquals(rxOrientation, 1e-6f);
}

bool Tolva_ClientContainerInstance::HasPositionChangedThisFrame() const
{
    return m_uLastMovedFrame == Tolva_Timers::GetFrameNumber();
}

bool Tolva_ClientContainerInstance::IsControlledByLocalMachine()
{
    return Tolva_Container_System::IsLocalServer();
}

bool Tolva_ClientContainerInstance::CanRender()
{
    Tolva_Bounding_Box xBox;
    if (!GetRenderAABB(xBox))
        return false;
    // The plane test wants centre and half size: corners (2, 0, 0) and (6, 2, 4) give (4, 1, 2)
    // and (2, 1, 2). The frame is stamped only after the box passes, and only the direct parent is
    // stamped with it.
    Tolva_Vector_3 const xMin = xBox.GetMin(), xMax = xBox.GetMax();
    Tolva_Vector_3 const xCentre = (xMin + xMax) * 0.5f;
    Tolva_Vector_3 const xHalf = (xMax - xMin) * 0.5f;
    if (Tolva_Camera::GetCurrentCamera().m_xFrustumPlanes.IsBoxOutside(xCentre, xHalf))
        return false;
    unsigned int const uFrame = Tolva_Timers::GetFrameNumber();
    m_uLastVisibleFrame = uFrame;
    if (m_pxParent)
        m_pxParent->SetLastVisibleFrame(uFrame);
    return true;
}

bool Tolva_ClientContainerInstance::IsStrobeEnabledForCollection() const
{
    return m_pxParent && m_pxParent->HasFlag(kuFlagKind16);
}

bool Tolva_ClientContainerInstance::GetGraphColourFromCollection(Tolva_Container_GraphColour_Output& rxOutput)
{
    // True tells the caller to apply the output. Over four calls with colour, colour, none, none
    // the results are true, true, true, false. The third call clears the flag, so a second caller
    // would miss that last report.
    if (m_pxParent && m_pxParent->GetGraphColour(rxOutput))
    {
        m_uFlags |= kuFlagGraphColour;
        return true;
    }
    if (HasFlag(kuFlagGraphColour))
    {
        // The colour has just stopped applying: report it once more.
        m_uFlags &= ~kuFlagGraphColour;
        return true;
    }
    return false;
}

Tolva_ClientContainerInstance_Collection* Tolva_ClientContainerInstance::FindFromUniqueID_Collection(unsigned int uID)
{
    return static_cast<Tolva_ClientContainerInstance_Collection*>(Typed(FindFromUniqueID(uID), Tolva_ContainerClass::kuCollection));
}

Tolva_ClientContainerInstance_Collection* Tolva_ClientContainerInstance::FindFromUniqueID_CollectionOrParent(unsigned int uID)
{
    if (uID == Tolva_ContainerUID::kuNone || (uID & 0xFFu) == 0)
        return FindFromUniqueID_Collection(uID);
    // For 0x0203 this finds collection 0x02 and then its slot 2. If that slot is empty or holds
    // another kind, collection 0x02 itself is returned. Ids start at the root, so the search has
    // to start there too.
    Tolva_ClientContainerInstance_Collection* const pxCollection = FindFromUniqueID_Collection(uID >> 8);
    if (!pxCollection)
        return nullptr;
    Tolva_ClientContainerInstance* const pxChild = pxCollection->GetChild((uID & 0xFFu) - 1);
    if (pxChild && pxChild->GetClassification() == Tolva_ContainerClass::kuCollection)
        return static_cast<Tolva_ClientContainerInstance_Collection*>(pxChild);
    return pxCollection;
}

// ---------------------------------------------------------------- parts owning a render object

void Tolva_ClientContainerInstance_RenderPart::Initialise(Tolva_ClientContainerInstance_Collection* pxParent,
                                                          Tolva_ContainerInstance_Properties& rxProperties)
{
    // Read before EndInitialisation sets the flag. A repeated Initialise renews parent and owner
    // guid but does not create a second render object.
    bool const bFirst = !HasFlag(kuFlagInitialised);
    BeginInitialisation(pxParent, rxProperties);
    if (bFirst)
        CreateRenderObject();
    EndInitialisation();
}

void Tolva_ClientContainerInstance_RenderPart::TeleportAndInitialise(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    // The pose is passed in because the stored one is still the old one at this point.
    UpdateRenderObject(rxPosition, rxOrientation);
    Tolva_ClientContainerInstance::TeleportAndInitialise(rxPosition, rxOrientation);
}

void Tolva_ClientContainerInstance_RenderPart::TeleportTo(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    PlaceRenderObject(rxPosition, rxOrientation);
    // This call is virtual, so a part attached to a marker is placed a second time with the same
    // pose.
    OnPositionChange(rxPosition, rxOrientation, true);
}

void Tolva_ClientContainerInstance_RenderPart::OnPositionChange(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                                                bool bNotifyParent)
{
    // For an unattached part the stored pose still changes below, so GetPosition can differ from
    // where the render object stands.
    if (HasFlag(kuFlagAttachedToMarker))
        PlaceRenderObject(rxPosition, rxOrientation);
    Tolva_ClientContainerInstance::OnPositionChange(rxPosition, rxOrientation, bNotifyParent);
}
