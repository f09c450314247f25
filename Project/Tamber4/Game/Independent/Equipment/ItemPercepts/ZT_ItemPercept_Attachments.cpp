// The item percept's models on the owner: the default neighbours over the
// owner's attachment manager and animation.
#include "Project/Tamber4/Game/Independent/Equipment/ItemPercepts/ZT_ItemPercept.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"

#include <new>

namespace ZT_ItemPercept_AttachmentsLocal
{
namespace
{
constexpr unsigned int kuOnState = 0x00000DDFu;  // "On"
// How far an identifier taken by another attachment is moved on.
constexpr unsigned int kuMaxUniqueSteps = 64;

// Goes from the percept's item to its inventory and on to the client owner. The first two steps
// yield references, so the owner is the one link that can be null, and the callers in this code
// test it before use.
ZT_ClientEntity_PhysicalObject* OwnerOf(ZT_ItemPercept const& rxPercept)
{
    return rxPercept.GetItem().GetInventory().GetClientOwner();
}

// Null stands both for an item without an owner and for an owner without a manager, so one test of
// the result covers the two cases.
Tolva_PhysicalObject_AttachmentManager* ManagerOf(ZT_ItemPercept const& rxPercept)
{
    ZT_ClientEntity_PhysicalObject* const pxOwner = OwnerOf(rxPercept);
    return pxOwner ? pxOwner->GetAttachmentManager() : nullptr;
}

// The animation of an attachment's model, or the owner's (attachment 0).
Tolva_Animation* AnimationOf(ZT_ItemPercept const& rxPercept, unsigned int uAttachment)
{
    // Attachment 0 never reaches the manager, because it means the owner's own animation. Any
    // other identifier that finds no model gives null and does not fall back to the owner, so a
    // stale identifier cannot change the owner's animation by mistake.
    if (uAttachment)
    {
        Tolva_PhysicalObject_AttachmentManager const* const pxManager = ManagerOf(rxPercept);
        Tolva_AnimationAttachment const* const pxModel = pxManager ? pxManager->GetAnimationAttachment(uAttachment) : nullptr;
        return pxModel ? pxModel->GetAttachedAnimation() : nullptr;
    }
    ZT_ClientEntity_PhysicalObject* const pxOwner = OwnerOf(rxPercept);
    return pxOwner ? pxOwner->GetAnimation() : nullptr;
}

// The model of a type is its item blueprint; a visible model names one that
// may not be a published type of its own.
Tolva_Blueprint const* ModelBlueprint(unsigned int uTypeID)
{
    // A published type wins even if its own blueprint is null. The hash lookup is for identifiers
    // the type store does not know, and its result can be null too, which AddAttachment tests.
    if (ZT_ItemType const* pxType = ZT_ItemTypeStore::GetItemType(uTypeID))
        return pxType->GetBlueprint();
    return Tolva_Blueprint_System::GetBlueprintByHashID(ZT_ItemTypeStore::kuItemBlueprintType, uTypeID);
}
} // namespace
} // namespace ZT_ItemPercept_AttachmentsLocal

// True needs both a manager and the owner animation behind it. An owner that has a manager but no
// animation yet is reported as having none.
bool ZT_ItemPercept_Neighbours::HasAttachmentManager(ZT_ItemPercept const& rxPercept) const
{
    Tolva_PhysicalObject_AttachmentManager const* const pxManager = ZT_ItemPercept_AttachmentsLocal::ManagerOf(rxPercept);
    return pxManager && pxManager->GetOwnerAnimation();
}

// Returns the identifier the model really got, which can differ from uID, or 0 on failure. Callers
// must keep the returned value for later moves, hides and destruction, since uID itself may name
// another attachment.
unsigned int ZT_ItemPercept_Neighbours::AddAttachment(ZT_ItemPercept const& rxPercept, unsigned int uTypeID, unsigned int uID,
                                                      unsigned int uMarker, unsigned int uParent)
{
    using namespace ZT_ItemPercept_AttachmentsLocal;
    Tolva_PhysicalObject_AttachmentManager* const pxManager = ManagerOf(rxPercept);
    Tolva_Blueprint const* const pxBlueprint = ModelBlueprint(uTypeID);
    // An identifier of 0 is refused because 0 reports failure here and means the owner in
    // AnimationOf.
    if (!pxManager || !pxBlueprint || !uID)
        return 0;
    // Searches upwards from uID for an identifier not in use. With 100 and 101 taken, a request
    // for 100 ends at 102. The loop makes at most 64 moves, so 65 values from uID on can be tried.
    // Passing the highest unsigned value wraps to 0, which counts as taken and is stepped over.
    unsigned int uFree = uID;
    for (unsigned int u = 0; u < kuMaxUniqueSteps && (uFree == 0 || pxManager->DoesAttachmentExist(uFree)); ++u)
        ++uFree;
    // The loop also ends when its steps run out, so the last candidate has to be tested once more
    // to tell a free identifier from an exhausted search.
    if (uFree == 0 || pxManager->DoesAttachmentExist(uFree))
        return 0;
    unsigned int const uAdded = pxManager->AddAttachment(pxBlueprint, uFree, uMarker, uParent);
    if (!uAdded)
        return 0;
    // From here on uAdded is used and not uID, because the search may have moved on and uID would
    // then address someone else's model. The model joins a group numbered like itself before its
    // state is changed.
    pxManager->AddAttachmentToGroup(uAdded, uAdded);
    pxManager->ChangeAttachmentState(uAdded, kuOnState, 0);
    return uAdded;
}

void ZT_ItemPercept_Neighbours::MoveAttachment(ZT_ItemPercept const& rxPercept, unsigned int uID, unsigned int uMarker)
{
    // Without an owner or manager the move is dropped silently, and the caller gets no sign of it.
    if (Tolva_PhysicalObject_AttachmentManager* const pxManager = ZT_ItemPercept_AttachmentsLocal::ManagerOf(rxPercept))
        pxManager->MoveAttachment(uID, uMarker, 0);
}

void ZT_ItemPercept_Neighbours::ShowAttachment(ZT_ItemPercept const& rxPercept, unsigned int uID, bool bShow)
{
    Tolva_PhysicalObject_AttachmentManager* const pxManager = ZT_ItemPercept_AttachmentsLocal::ManagerOf(rxPercept);
    if (!pxManager)
        return;
    if (bShow)
        pxManager->UnhideAttachment(uID);
    else
        pxManager->HideAttachment(uID);
}

void ZT_ItemPercept_Neighbours::DestroyAttachment(ZT_ItemPercept const& rxPercept, unsigned int uID)
{
    // An owner that has already gone leaves nothing to do here, so callers can clean up without
    // testing for one first.
    if (Tolva_PhysicalObject_AttachmentManager* const pxManager = ZT_ItemPercept_AttachmentsLocal::ManagerOf(rxPercept))
        pxManager->DestroyAttachment(uID);
}

void ZT_ItemPercept_Neighbours::ReskinAttachment(ZT_ItemPercept const& rxPercept, unsigned int uID, unsigned int uSkin)
{
    // A skin not loaded leaves the model as it is rather than bare.
    Tolva_Hierarchy_Skin const* const pxSkin = Tolva_Animation_System::GetSkin(uSkin);
    // The test of uID matters: AnimationOf takes 0 as the owner, so without it a reskin of no
    // attachment would put the item's skin on the owner.
    if (Tolva_Animation* const pxModel = uID && pxSkin ? ZT_ItemPercept_AttachmentsLocal::AnimationOf(rxPercept, uID) : nullptr)
        pxModel->SetSkin(pxSkin);
}

bool ZT_ItemPercept_Neighbours::CreateLayerHandler(ZT_ItemPercept const& rxPercept, unsigned int uID, unsigned int uLayer)
{
    Tolva_PhysicalObject_AttachmentManager* const pxManager = ZT_ItemPercept_AttachmentsLocal::ManagerOf(rxPercept);
    // False covers both an owner without a manager and a manager that did not create the handler.
    return pxManager && pxManager->CreateAnimationLayerHandler(uID, uLayer);
}

void ZT_ItemPercept_Neighbours::SetLayerHandlerActive(ZT_ItemPercept const& rxPercept, unsigned int uID, bool bActive, float fBlend)
{
    Tolva_PhysicalObject_AttachmentManager const* const pxManager = ZT_ItemPercept_AttachmentsLocal::ManagerOf(rxPercept);
    // Works on an existing handler, such as one made by CreateLayerHandler for the same uID.
    // Without one the call has no effect and no handler is created.
    if (Tolva_Animation_Layer_Handler* const pxLayer = pxManager ? pxManager->GetAnimationLayerHandler(uID) : nullptr)
        pxLayer->SetActiveForAttachment(bActive, fBlend);
}

Tolva_Animation* ZT_ItemPercept_Neighbours::ModelAnimation(ZT_ItemPercept const& rxPercept, unsigned int uAttachment) const
{
    return ZT_ItemPercept_AttachmentsLocal::AnimationOf(rxPercept, uAttachment);
}

uint64_t ZT_ItemPercept_Neighbours::ModelAnimFlags(ZT_ItemPercept const& rxPercept, unsigned int uAttachment) const
{
    Tolva_Animation* const pxAnimation = ZT_ItemPercept_AttachmentsLocal::AnimationOf(rxPercept, uAttachment);
    // A result of 0 can mean that there is no animation or that no flag was set in the last frame.
    // Callers cannot tell these apart.
    return pxAnimation ? pxAnimation->GetControllerData().GetFlagsForLastFrame() : 0u;
}

bool ZT_ItemPercept_Neighbours::MarkerLocation(ZT_ItemPercept const& rxPercept, unsigned int uAttachment, unsigned int uMarker,
                                               Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const
{
    Tolva_Animation const* const pxAnimation = ZT_ItemPercept_AttachmentsLocal::AnimationOf(rxPercept, uAttachment);
    // The order of the tests matters: the location is asked for once the animation and the marker
    // are known to exist. If either test fails, both outputs keep what the caller put in them.
    return pxAnimation && pxAnimation->MarkerExists(uMarker) && pxAnimation->GetMarkerLocationInWorldSpace(uMarker, rxPosition, rxOrientation);
}

void ZT_ItemPercept_Neighbours::HangEffect(ZT_ItemPercept const& rxPercept, unsigned int uHandle, unsigned int uAttachment,
                                           unsigned int uMarker)
{
    Tolva_Animation* const pxAnimation = ZT_ItemPercept_AttachmentsLocal::AnimationOf(rxPercept, uAttachment);
    // Everything is checked before the link is allocated, so an effect handle of 0 or an unknown
    // marker creates nothing.
    if (!uHandle || !pxAnimation || !pxAnimation->MarkerExists(uMarker))
        return;
    // The effect stays the effect host's: the link only moves it, and goes
    // once the effect has run out (a failed link destroys the link alone).
    auto* const pxLink = new (std::nothrow) Tolva_AnimationAttachment_PFX(uHandle, false);
    // The nothrow form gives null when memory runs out. The effect then simply stays unlinked, as
    // the host still has it.
    if (pxLink)
        pxLink->LinkAttachment(pxAnimation, uMarker, true);
}

bool ZT_ItemPercept_Neighbours::OwnerOrientation(ZT_ItemPercept const& rxPercept, Tolva_Matrix_3x3& rxOrientation) const
{
    ZT_ClientEntity_PhysicalObject const* const pxOwner = ZT_ItemPercept_AttachmentsLocal::OwnerOf(rxPercept);
    if (!pxOwner)
        return false;
    // The output is written on success alone, so a caller that ignores false goes on with its own
    // earlier value.
    rxOrientation = pxOwner->GetCurrentOrientation();
    return true;
}

bool ZT_ItemPercept_Neighbours::IsOwnerDead(ZT_ItemPercept const& rxPercept) const
{
    ZT_ClientEntity_PhysicalObject const* const pxOwner = ZT_ItemPercept_AttachmentsLocal::OwnerOf(rxPercept);
    // No owner counts as dead, so callers treat a dropped item like one on a corpse. Health of
    // exactly 0 is dead as well.
    return !pxOwner || pxOwner->GetHealth() <= 0.0f;
}
