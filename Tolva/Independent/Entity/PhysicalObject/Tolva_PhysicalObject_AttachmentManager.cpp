/*
 * Gives a client physical object its attachments: containers, skinned models, or parts of the
 * owner's own skin that are switched visible. A message or direct call reaches AddAttachment,
 * which builds the kind that the blueprint's parameters ask for, links it to a marker and files it
 * in m_xAll. Named groups and the update list hold further pointers to the same attachments, and
 * the attachment destructor removes it from all of them, so deleting one keeps the lists valid.
 * Detaching spawns a free server container in the place of a worn one and remembers its guid under
 * the attachment's identifier.
 */
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment_ContainerInstance.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment_Ragdoll.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_CreateStream.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerEntity_Container.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using Manager = Tolva_PhysicalObject_AttachmentManager;
using Attachment = Manager::Tolva_PhysicalObject_Attachment;
using Group = Manager::Tolva_PhysicalObject_AttachmentGroup;

namespace Tolva_PhysicalObject_AttachmentManager_Local
{
namespace
{
unsigned int HashOf(char const* szName) { return Tolva_GetHashID(szName); }

// A member of the family picked with the shared generator.
unsigned int PickIndex(size_t uCount)
{
    // The lowest bit of the random step is dropped before the remainder is taken: a step of 11
    // becomes 5, which for three members picks index 2. uCount must not be 0, so the constructors
    // test for an empty family first.
    return (Tolva_Random::s_xSharedGenerator.Step() >> 1) % static_cast<uint32_t>(uCount);
}

// The name hash of a family member: the base's hash continued by two digits.
unsigned int MemberHash(unsigned int uBaseHash, unsigned int uIndex)
{
    // Three digits' room plus the terminator is enough because the remainder keeps the number
    // below 100. Index 7 becomes "07", so the base "Container" leads to the parameter Container07.
    char acDigits[4];
    std::snprintf(acDigits, sizeof acDigits, "%02u", uIndex % 100u);
    return Tolva_ConcatenateHashID(uBaseHash, acDigits);
}

// A kind counts as present through its plain parameter with a non-zero hash or through a numbered
// family with at least one hash or integer value. The constructors look in the same two places, in
// the same order.
bool HasKindParameter(Tolva_Blueprint const& rxBlueprint, char const* szName)
{
    return rxBlueprint.GetParameterAsHash(HashOf(szName), 0) != 0 || !Manager::GetFamily(rxBlueprint, HashOf(szName)).empty();
}

// Payload words of an attachment message; false (a console line) when the
// payload is shorter.
bool ReadWords(Tolva_Message const* pxMessage, unsigned int* puWords, unsigned int uCount)
{
    // A longer payload is accepted and its tail ignored. Three words need 12 bytes, so 11 are
    // refused and puWords stays as the caller set it.
    if (!pxMessage->pData || pxMessage->uDataSize < 4 * uCount)
    {
        Tolva_CommandConsole::Printf("Attachments: message %u of %u bytes is shorter than its %u, refused\n",
                                     pxMessage->usMsgID, pxMessage->uDataSize, 4 * uCount);
        return false;
    }
    // Copying bytes makes no demand on the alignment of the message data, which a cast to a word
    // pointer would.
    std::memcpy(puWords, pxMessage->pData, 4 * uCount);
    return true;
}
} // namespace
} // namespace Tolva_PhysicalObject_AttachmentManager_Local

using namespace Tolva_PhysicalObject_AttachmentManager_Local;

// -------------------------------------------------------------------------
// Groups.

Attachment* Group::FindAttachment(unsigned int uID) const
{
    // The binary search relies on the entries being in ascending order of identifier, which
    // AddToGroup keeps. lower_bound gives the first entry not below uID, so equality still has to
    // be tested.
    auto const it = std::lower_bound(m_xEntries.begin(), m_xEntries.end(), uID,
                                     [](Attachment const* px, unsigned int u) { return px->GetHashID() < u; });
    return it != m_xEntries.end() && (*it)->GetHashID() == uID ? *it : nullptr;
}

bool Group::AddToGroup(Attachment* pxAttachment)
{
    if (!pxAttachment)
        return false;
    auto const it = std::lower_bound(m_xEntries.begin(), m_xEntries.end(), pxAttachment->GetHashID(),
                                     [](Attachment const* px, unsigned int u) { return px->GetHashID() < u; });
    // An identifier is held once per group. Adding it again changes nothing and succeeds if the
    // entry belongs to the same manager, but fails if the entry comes from another one.
    if (it != m_xEntries.end() && (*it)->GetHashID() == pxAttachment->GetHashID())
        return &(*it)->GetManager() == &pxAttachment->GetManager();
    m_xEntries.insert(it, pxAttachment);
    return true;
}

// Goes by address rather than identifier and accepts a pointer that is not in the list. That
// matters because the group loops remove an attachment just before deleting it, and its destructor
// then asks for the removal again.
void Group::RemoveFromGroup(Attachment const* pxAttachment)
{
    auto const it = std::find(m_xEntries.begin(), m_xEntries.end(), pxAttachment);
    if (it != m_xEntries.end())
        m_xEntries.erase(it);
}

void Group::DestroyAttachments()
{
    for (Attachment* pxAttachment : GetAttachments())
    {
        // Unlinking has to come before the delete, since the base destructor releases just an
        // animation attachment. A skin element has none and would stay visible on the owner.
        if (pxAttachment->IsLinked())
            pxAttachment->Unlink();
        RemoveFromGroup(pxAttachment);
        delete pxAttachment;
    }
}

void Group::DetachAttachments(Tolva_Vector_3 const& rxVelocity)
{
    for (Attachment* pxAttachment : GetAttachments())
    {
        // The entity takes its position from the link, so it is spawned while the attachment still
        // hangs on its marker. Hidden attachments are deleted without leaving an entity behind.
        if (pxAttachment->IsLinked())
            pxAttachment->SpawnEntity(rxVelocity);
        RemoveFromGroup(pxAttachment);
        delete pxAttachment;
    }
}

// Nothing is handed over as it is: the new owner gets a fresh attachment built from the blueprint,
// and the old one is destroyed. State changes made since creation are therefore not carried along.
// With a null owner, or one whose manager refuses the new attachment, the old one is destroyed all
// the same.
void Group::MoveAttachments(Tolva_ClientEntity_PhysicalObject* pxNewOwner, bool bLinkAll)
{
    Manager* const pxNewManager = pxNewOwner ? pxNewOwner->GetAttachmentManager() : nullptr;
    for (Attachment* pxAttachment : GetAttachments())
    {
        if (pxNewManager)
        {
            const unsigned int uID = pxAttachment->GetHashID();
            Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(kuBlueprintTypeHash, uID);
            // The result differs from uID when the new owner already has that identifier or the
            // blueprint is not found. The group and hide steps are then skipped, so an attachment
            // the new owner had before is left alone.
            if (pxNewManager->AddAttachment(pxBlueprint, uID, pxAttachment->GetMarkerID(), 0) == uID)
            {
                pxNewManager->AddAttachmentToGroup(uID, m_uKey);
                // AddAttachment tries to link what it makes, so an attachment that was hidden on
                // the old owner is hidden again unless the caller wants them all linked.
                if (!pxAttachment->IsLinked() && !bLinkAll)
                    pxNewManager->HideAttachment(uID);
            }
        }
        if (pxAttachment->IsLinked())
            pxAttachment->Unlink();
        RemoveFromGroup(pxAttachment);
        delete pxAttachment;
    }
}

// Keeps the marker of each member and changes its parent. The loop test is made per member, so if
// the new parent is itself in the group it is refused and stays where it was, while the others
// move.
void Group::MoveAttachments(unsigned int uParentAttachment)
{
    for (Attachment* pxAttachment : GetAttachments())
        pxAttachment->SetMarkerPoint(pxAttachment->GetMarkerID(), uParentAttachment);
}

void Group::HideAttachments()
{
    for (Attachment* pxAttachment : GetAttachments())
        if (pxAttachment->IsLinked())
            pxAttachment->Unlink();
}

void Group::UnhideAttachments()
{
    // Link(0) uses the parent stored by SetMarkerPoint, or the owner's animation if none is
    // stored, so hiding and unhiding needs no extra bookkeeping.
    for (Attachment* pxAttachment : GetAttachments())
        if (!pxAttachment->IsLinked())
            pxAttachment->Link(0);
}

// The second number depends on the kind: a container takes it as the input to change, while a skin
// passes it on to SetSkin. The result per member is dropped, so one that refuses does not stop the
// rest.
void Group::ChangeAttachmentsState(unsigned int uState, unsigned int uIndex)
{
    for (Attachment* pxAttachment : GetAttachments())
        pxAttachment->ChangeState(uState, uIndex);
}

void Group::SetAnimationLayerHandlerActiveForAttachments(bool bActive, float fBlendTime)
{
    for (Attachment* const px : GetAttachments())
        if (Tolva_Animation_Layer_Handler* const pxHandler = px->GetAnimationLayerHandler())
            pxHandler->SetActiveForAttachment(bActive, fBlendTime);
}

// -------------------------------------------------------------------------
// The attachment base.

Attachment::Tolva_PhysicalObject_Attachment(Manager& rxManager, Tolva_Blueprint const* pxBlueprint, unsigned int uID)
    : m_rxManager(rxManager), m_pxBlueprint(pxBlueprint), m_uID(uID)
{
    // This is a first choice of marker; AddAttachment replaces it when its caller names another.
    if (pxBlueprint)
        m_uMarker = pxBlueprint->GetParameterAsHash(HashOf("MarkerPoint"), 0);
}

// The link is undone first, then the manager forgets the attachment, then the carrier is deleted.
// Leaving the groups here is what keeps pointers to a dead attachment out of the manager's lists,
// whoever does the deleting.
Attachment::~Tolva_PhysicalObject_Attachment()
{
    if (m_pxAnimationAttachment && m_pxAnimationAttachment->GetParent())
        m_pxAnimationAttachment->UnlinkAttachment(false);
    m_rxManager.RemoveAttachmentFromAllGroups(this);
    delete m_pxAnimationAttachment;
    m_pxAnimationAttachment = nullptr;
}

unsigned int Attachment::GetBlueprintID() const { return m_pxBlueprint ? m_pxBlueprint->GetHashID() : 0; }

// Takes ownership of the new carrier and deletes the old one, so it must not be given the carrier
// already held. Null just clears it. The carrier gets the attachment's identifier so that the two
// can be matched.
void Attachment::SetAnimationAttachment(Tolva_AnimationAttachment* pxAttachment)
{
    delete m_pxAnimationAttachment;
    m_pxAnimationAttachment = pxAttachment;
    if (pxAttachment)
        pxAttachment->SetID(static_cast<int>(m_uID));
}

// Tells whether hanging this attachment on uParentAttachment would close a ring. If B hangs on A
// and A is asked about B, the walk goes from B to its parent A, meets m_uID and answers true. A
// parent that no longer exists ends the walk with false, because GetTargetAnimation then falls
// back to the owner.
bool Attachment::WouldLoop(unsigned int uParentAttachment) const
{
    // Follow the parents up; the chain is at most as long as the manager
    // holds attachments, so a longer one is a loop already made.
    unsigned int uSteps = m_rxManager.GetNumAttachments() + 1;
    for (unsigned int uAt = uParentAttachment; uAt != 0 && uSteps-- > 0;)
    {
        if (uAt == m_uID)
            return true;
        Attachment const* const pxParent = m_rxManager.GetAttachment(uAt);
        if (!pxParent)
            return false;
        uAt = pxParent->GetParentAttachmentID();
    }
    // The counter wraps below zero just when it was the counter that stopped the loop; reaching
    // parent 0 skips the decrement. With two attachments three steps are allowed, and the fourth
    // test leaves 0u - 1u, the sign of a ring that does not contain this attachment.
    return uSteps == 0u - 1u;
}

Tolva_Animation* Attachment::GetTargetAnimation(unsigned int uParentAttachment) const
{
    // A parent that is missing, has no carrier or carries no animation is not an error: the
    // attachment then goes on the owner's animation, where the marker is looked for instead.
    if (uParentAttachment != 0)
        if (Attachment const* const pxParent = m_rxManager.GetAttachment(uParentAttachment))
            if (Tolva_AnimationAttachment const* const pxCarrier = pxParent->GetAnimationAttachment())
                if (Tolva_Animation* const pxAnimation = pxCarrier->GetAttachedAnimation())
                    return pxAnimation;
    return m_rxManager.GetOwnerAnimation();
}

bool Attachment::Link(unsigned int uParentAttachment)
{
    // A linked attachment reports success and stays put, even if another parent is given. To move
    // it, use SetMarkerPoint or unlink it first.
    if (IsLinked())
        return true;
    // Marker 0 means no place to hang, and an attachment whose constructor found nothing to show
    // has no carrier. Both stay in the manager, unlinked.
    if (!m_pxAnimationAttachment || m_uMarker == 0)
        return false;
    const unsigned int uParent = uParentAttachment != 0 ? uParentAttachment : m_uParentAttachment;
    if (WouldLoop(uParent))
    {
        Tolva_CommandConsole::Printf("Attachments: %08x would hang on itself through %08x, refused\n", m_uID, uParent);
        return false;
    }
    Tolva_Animation* const pxTarget = GetTargetAnimation(uParent);
    return pxTarget && m_pxAnimationAttachment->LinkAttachment(pxTarget, m_uMarker, false);
}

// Marker and parent are kept, which is what allows a later Link(0) to put the attachment back.
// False tells the caller that there was nothing to undo.
bool Attachment::Unlink()
{
    if (!IsLinked())
        return false;
    m_pxAnimationAttachment->UnlinkAttachment(false);
    return true;
}

// There is no flag of its own for this; the carrier's parent decides, so the answer stays right if
// the link is broken from the animation's side.
bool Attachment::IsLinked() const { return m_pxAnimationAttachment && m_pxAnimationAttachment->GetParent(); }

bool Attachment::CanBeTestedForLOS() const { return m_pxAnimationAttachment && m_pxAnimationAttachment->IsLOSTestable(); }

void Attachment::SetCanBeTestedForLOS(bool bTestable)
{
    if (m_pxAnimationAttachment)
        m_pxAnimationAttachment->SetLOSTestable(bTestable);
}

bool Attachment::SetMarkerPoint(unsigned int uMarker)
{
    // The marker is stored before the tests, so an unlinked attachment uses it at its next Link.
    // With 0 the call fails, and a linked attachment stays at its old place although the stored
    // marker is now 0.
    m_uMarker = uMarker;
    if (uMarker == 0 || !m_pxAnimationAttachment)
        return false;
    if (!IsLinked())
        return true;
    Tolva_Animation* const pxTarget = GetTargetAnimation(m_uParentAttachment);
    return pxTarget && m_pxAnimationAttachment->MoveAttachment(pxTarget, uMarker, false);
}

bool Attachment::SetMarkerPoint(unsigned int uMarker, unsigned int uParentAttachment)
{
    // Testing before storing means that a refused call leaves both the old parent and the old
    // marker in force.
    if (WouldLoop(uParentAttachment))
    {
        Tolva_CommandConsole::Printf("Attachments: %08x would hang on itself through %08x, refused\n", m_uID,
                                     uParentAttachment);
        return false;
    }
    // The parent has to be stored first, because SetMarkerPoint reads it to find the animation a
    // linked attachment moves to.
    m_uParentAttachment = uParentAttachment;
    return SetMarkerPoint(uMarker);
}

// -------------------------------------------------------------------------
// Container attachments.

Manager::Tolva_PhysicalObject_Attachment_Container::Tolva_PhysicalObject_Attachment_Container(
    Manager& rxManager, Tolva_Blueprint const* pxBlueprint, unsigned int uID)
    : Tolva_PhysicalObject_Attachment(rxManager, pxBlueprint, uID)
{
    // On this and the other early return no carrier is made, so the attachment exists but Link
    // refuses it.
    if (!pxBlueprint)
        return;
    m_uContainerHash = pxBlueprint->GetParameterAsHash(HashOf("Container"), 0);
    unsigned int uState = pxBlueprint->GetParameterAsHash(kuParamInitialState, kuAttachedStateHash);
    if (m_uContainerHash == 0)
    {
        const std::vector<unsigned int> xFamily = GetFamily(*pxBlueprint, HashOf("Container"));
        if (xFamily.empty())
            return;
        // The pick is a position in the list, not the number in the parameter's name. If both
        // families start at 01, a pick of 1 takes Container02 and pairs it with the state numbered
        // 02.
        const unsigned int uPick = PickIndex(xFamily.size());
        m_uContainerHash = xFamily[uPick];
        // The state of the same index, else the unnumbered one.
        const std::vector<unsigned int> xStates = GetFamily(*pxBlueprint, kuParamInitialState);
        if (uPick < xStates.size() && xStates[uPick] != 0)
            uState = xStates[uPick];
    }
    // The count is set first because the loop reads it back. A container with three inputs ends up
    // with the initial state, off, off, and 0 in the entries beyond.
    m_xState.SetCount(GetContainerInputCount(m_uContainerHash));
    for (unsigned int u = 0; u < Tolva_Container_InputState::kuMaxEntries; ++u)
        m_xState.SetHash(u, u < m_xState.GetCount() ? kuOffStateHash : 0u);
    // Has to follow the loop, which has just written the off state to input 0 as well.
    m_xState.SetHash(0, uState);
    SetAnimationAttachment(
        new Tolva_AnimationAttachment_ClientContainerInstance(m_uContainerHash, m_xState, rxManager.GetOwnerGuid()));
}

bool Manager::Tolva_PhysicalObject_Attachment_Container::ChangeState(unsigned int uState, unsigned int uIndex)
{
    auto* const pxInstance = static_cast<Tolva_AnimationAttachment_ClientContainerInstance*>(GetAnimationAttachment());
    if (!pxInstance || uIndex >= m_xState.GetCount())
        return false;
    // The change is tried on a copy and kept once the container has accepted it, so m_xState does
    // not run ahead of what the instance shows and what SpawnEntity later copies.
    Tolva_Container_InputState xNew = m_xState;
    xNew.SetHash(uIndex, uState);
    if (!pxInstance->GetContainerData().ChangeState(xNew, pxInstance))
        return false;
    m_xState = xNew;
    return true;
}

unsigned int Manager::Tolva_PhysicalObject_Attachment_Container::GetState(unsigned int uIndex) const
{
    return GetAnimationAttachment() && uIndex < m_xState.GetCount() ? m_xState.GetHash(uIndex) : 0u;
}

bool Manager::Tolva_PhysicalObject_Attachment_Container::SetPhysicsEnabled(bool bEnabled)
{
    auto* const pxInstance = static_cast<Tolva_AnimationAttachment_ClientContainerInstance*>(GetAnimationAttachment());
    if (!pxInstance)
        return false;
    // The container data holds the opposite sense, a flag to ignore physics, hence the negation.
    pxInstance->GetContainerData().SetIgnorePhysics(!bEnabled, pxInstance);
    return true;
}

unsigned int Manager::Tolva_PhysicalObject_Attachment_Container::SpawnEntity(Tolva_Vector_3 const& rxVelocity)
{
    // Free containers are server entities: only the server side makes one.
    Tolva_AnimationAttachment* const pxInstance = GetAnimationAttachment();
    if (!Tolva_Network::GetProjectServerMessageHandler() || !pxInstance || !GetManager().GetOwnerAnimation())
        return kuNoGuid;
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    // Fails without a usable world position, and then nothing is spawned; the callers go on to
    // delete the attachment regardless.
    if (!pxInstance->GetWorldRelativePosition(&xPosition, &xOrientation))
        return kuNoGuid;
    // A copy goes to the new entity with input 0 set to detached. The other inputs keep their
    // values, so the free container looks as the worn one did.
    Tolva_Container_InputState xState = m_xState;
    xState.SetHash(0, kuDetachedStateHash);
    const unsigned int uGuid =
        GetSpawnSeam()(m_uContainerHash, xState, xPosition, Tolva_Quat(xOrientation), rxVelocity, GetManager().GetOwnerGuid());
    // Recorded under the attachment's identifier, so that GetGuidOfSpawnedEntity can find the
    // entity after the attachment itself is gone.
    if (uGuid != kuNoGuid)
        GetManager().RegisterSpawnedEntity(GetHashID(), uGuid);
    return uGuid;
}

unsigned int Manager::SpawnServerContainer(unsigned int uContainerHash, Tolva_Container_InputState const& rxState,
                                           Tolva_Vector_3 const& rxPosition, Tolva_Quat const& rxOrientation,
                                           Tolva_Vector_3 const& rxVelocity, unsigned int uOwnerGuid)
{
    // The velocity waits as the container's pending velocity, set before its
    // client half can make the bodies that take it.
    Tolva_Container_PosOrientVel xPlacement;
    xPlacement.xPosition = rxPosition;
    xPlacement.xOrientation = rxOrientation;
    xPlacement.xLinearVelocity = rxVelocity;
    xPlacement.xAngularVelocity = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    Tolva_ServerEntity_Container* const pxContainer = Tolva_ServerEntity_Container::Create(uContainerHash, rxState, xPlacement);
    if (!pxContainer)
        return kuNoGuid;
    pxContainer->WakeUpPhysics();
    // Bodies ignore each other by rigid-body instance handle.
    Tolva_ServerEntity_PhysicalObject const* const pxOwner = Tolva_ServerEntity_PhysicalObject::s_xList.FindEntity(uOwnerGuid, true);
    Tolva_Physics_Object const* const pxOwnerBody = pxOwner ? pxOwner->GetPhysicsObject() : nullptr;
    // The container appears where it was worn, close against the owner's body, so the two are told
    // to ignore each other. An owner that is gone or has no body gives -1.
    pxContainer->SetPhysicsHandleToIgnore(pxOwnerBody ? pxOwnerBody->GetInstanceHandle() : -1);
    return pxContainer->GetGuid();
}

// -------------------------------------------------------------------------
// Skin attachments.

Manager::Tolva_PhysicalObject_Attachment_Skin::Tolva_PhysicalObject_Attachment_Skin(Manager& rxManager,
                                                                                   Tolva_Blueprint const* pxBlueprint,
                                                                                   unsigned int uID)
    : Tolva_PhysicalObject_Attachment(rxManager, pxBlueprint, uID)
{
    if (!pxBlueprint)
        return;
    m_uSkinHash = pxBlueprint->GetParameterAsHash(HashOf("Skin"), 0);
    if (m_uSkinHash == 0)
    {
        const std::vector<unsigned int> xFamily = GetFamily(*pxBlueprint, HashOf("Skin"));
        if (xFamily.empty())
            return;
        // The pick is made once and kept in m_uSkinHash.
        m_uSkinHash = xFamily[PickIndex(xFamily.size())];
    }
    // This object owns the animation; the carrier and any layer handler work with a plain pointer
    // to it, which fixes the order in the destructor.
    m_pxAnimation = std::make_unique<Tolva_Animation>(m_uSkinHash);
    Tolva_Animation* const pxAnimation = m_pxAnimation.get();
    // A non-zero Ragdoll parameter chooses the ragdoll carrier, and SetRagdollEnabled works for
    // that kind alone. The description hash is set before the carrier is initialised from the
    // constraint.
    if (const unsigned int uRagdoll = pxBlueprint->GetParameterAsHash(HashOf("Ragdoll"), 0))
    {
        auto* const pxRagdoll = new Tolva_AnimationAttachment_AnimationRagdoll(pxAnimation, false);
        pxRagdoll->SetRagdollDescriptionHash(uRagdoll);
        pxRagdoll->InitialiseFromBlueprint(pxBlueprint->GetParameterAsHash(HashOf("Constraint"), 0));
        SetAnimationAttachment(pxRagdoll);
    }
    else
        SetAnimationAttachment(new Tolva_AnimationAttachment_Animation(pxAnimation, false));
}

// Goes from the users of the animation to the animation itself: layer handler, link, carrier,
// animation. Left to the language, the members would die before the base destructor runs, and the
// carrier would for a while point at a deleted animation.
Manager::Tolva_PhysicalObject_Attachment_Skin::~Tolva_PhysicalObject_Attachment_Skin()
{
    m_pxLayerHandler.reset();
    Unlink();
    SetAnimationAttachment(nullptr);
    m_pxAnimation.reset();
}

void Manager::Tolva_PhysicalObject_Attachment_Skin::Update()
{
    // This just queues the handler; the layer system does the work later. The null test is needed
    // because a failed CreateAnimationLayerHandler can leave an attachment on the update list
    // without a handler.
    if (m_pxLayerHandler && m_pxLayerHandler->IsActive())
        Tolva_Animation_Layer_System::AddToUpdateList(m_pxLayerHandler.get());
}

bool Manager::Tolva_PhysicalObject_Attachment_Skin::CreateAnimationLayerHandler(unsigned int uFullBodyHash)
{
    // The old handler goes first, so a call that fails, or one with hash 0, leaves the attachment
    // without one.
    m_pxLayerHandler.reset();
    unsigned int uIndex = 0;
    if (uFullBodyHash == 0 || !m_pxAnimation || !Tolva_Animation_Layer_System::FindFullBodyIndex(uFullBodyHash, uIndex))
        return false;
    m_pxLayerHandler = std::make_unique<Tolva_Animation_Layer_Handler>();
    // Owner and blueprint are filled in before SetAnimation and Initialise, so they are in place
    // when the handler starts up.
    m_pxLayerHandler->GetFullBodyData().SetOwner(GetManager().GetOwner());
    m_pxLayerHandler->GetFullBodyData().SetOwnBlueprint(GetBlueprint());
    m_pxLayerHandler->SetAnimation(m_pxAnimation.get(), uIndex);
    m_pxLayerHandler->Initialise();
    return true;
}

bool Manager::Tolva_PhysicalObject_Attachment_Skin::ChangeState(unsigned int uState, unsigned int uSecondWord)
{
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    // uState is not a skin but the name hash of a blueprint parameter whose value is the skin to
    // show. A state the blueprint does not list gives 0, and the call fails without changing
    // anything.
    const unsigned int uSkin = pxBlueprint ? pxBlueprint->GetParameterAsHash(uState, 0) : 0u;
    Tolva_AnimationAttachment* const pxCarrier = GetAnimationAttachment();
    Tolva_Animation* const pxAnimation = pxCarrier ? pxCarrier->GetAttachedAnimation() : nullptr;
    if (uSkin == 0 || !pxAnimation)
        return false;
    // The ragdoll is switched off before the skin is exchanged and is not switched on again here.
    // On a plain carrier the call does nothing.
    SetRagdollEnabled(false);
    pxAnimation->SetSkin(uSkin, uSecondWord);
    m_uSkinHash = uSkin;
    return true;
}

bool Manager::Tolva_PhysicalObject_Attachment_Skin::SetRagdollEnabled(bool bEnabled)
{
    Tolva_AnimationAttachment* const pxCarrier = GetAnimationAttachment();
    // The class hash is what makes the cast below valid, since a skin without a Ragdoll parameter
    // has a different carrier.
    if (!pxCarrier || pxCarrier->GetClassHash() != Tolva_AnimationAttachment_AnimationRagdoll::kuClassHash)
        return false;
    static_cast<Tolva_AnimationAttachment_AnimationRagdoll*>(pxCarrier)->SetEnable(bEnabled);
    return true;
}

// -------------------------------------------------------------------------
// Skin-element attachments.

Manager::Tolva_PhysicalObject_Attachment_SkinElement::Tolva_PhysicalObject_Attachment_SkinElement(
    Manager& rxManager, Tolva_Blueprint const* pxBlueprint, unsigned int uID)
    : Tolva_PhysicalObject_Attachment(rxManager, pxBlueprint, uID)
{
    if (!pxBlueprint)
        return;
    // -1 stands for no element. It sends the search on to the family, and if that is empty too it
    // stays and makes Link, Unlink and IsLinked return false.
    m_iElement = pxBlueprint->GetParameterAsInt(HashOf("SkinElement"), -1);
    if (m_iElement == -1)
    {
        const std::vector<unsigned int> xFamily = GetFamily(*pxBlueprint, HashOf("SkinElement"));
        if (!xFamily.empty())
            m_iElement = static_cast<int>(xFamily[PickIndex(xFamily.size())]);
    }
}

Tolva_Animation* Manager::Tolva_PhysicalObject_Attachment_SkinElement::GetOwnerAnimationWithElement() const
{
    Tolva_Animation* const pxAnimation = GetManager().GetOwnerAnimation();
    // An index the owner's skin does not have leaves the attachment inert
    // rather than switching a flag past the skin's table.
    if (!pxAnimation || m_iElement < 0 || m_iElement >= pxAnimation->GetNumSkinElements())
        return nullptr;
    return pxAnimation;
}

// There is no carrier here: linking shows the element on the owner's own animation, and the parent
// argument has no meaning.
bool Manager::Tolva_PhysicalObject_Attachment_SkinElement::Link(unsigned int)
{
    Tolva_Animation* const pxAnimation = GetOwnerAnimationWithElement();
    if (!pxAnimation)
        return false;
    pxAnimation->SetSkinElementVisibility(m_iElement, true);
    return true;
}

bool Manager::Tolva_PhysicalObject_Attachment_SkinElement::Unlink()
{
    Tolva_Animation* const pxAnimation = GetOwnerAnimationWithElement();
    if (!pxAnimation)
        return false;
    pxAnimation->SetSkinElementVisibility(m_iElement, false);
    return true;
}

// Reads the flag on the owner's animation, so two attachments that name the same element share one
// state, and hiding one makes both report unlinked.
bool Manager::Tolva_PhysicalObject_Attachment_SkinElement::IsLinked() const
{
    Tolva_Animation const* const pxAnimation = GetOwnerAnimationWithElement();
    return pxAnimation && pxAnimation->GetSkinElementVisibility(m_iElement);
}

// -------------------------------------------------------------------------
// The manager.

Manager::Tolva_PhysicalObject_AttachmentManager(Tolva_ClientEntity_PhysicalObject* pxOwner) : m_pxOwner(pxOwner) {}

// Done in the body because each dying attachment calls back to leave the groups, and the member
// lists still exist at this point.
Manager::~Tolva_PhysicalObject_AttachmentManager() { m_xAll.DestroyAttachments(); }

// Collects the values of base00, base01 and so on. 00 may be missing, but the first gap after it
// ends the family: with 01, 02 and 04 present, the result holds the values of 01 and 02. A value
// of another type is skipped without ending the search, so positions in the result need not match
// the numbers.
std::vector<unsigned int> Manager::GetFamily(Tolva_Blueprint const& rxBlueprint, unsigned int uBaseHash)
{
    std::vector<unsigned int> xValues;
    for (unsigned int u = 0; u < 100; ++u)
    {
        Tolva_Value const* const pxValue = rxBlueprint.GetParameterValueByHashID(MemberHash(uBaseHash, u));
        if (!pxValue)
        {
            if (u == 0)
                continue;
            break;
        }
        if (pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_HASH)
            xValues.push_back(pxValue->GetHash());
        else if (pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_INT)
            xValues.push_back(static_cast<unsigned int>(pxValue->GetInt()));
    }
    return xValues;
}

unsigned int Manager::GetContainerInputCount(unsigned int uContainerHash)
{
    Tolva_Container const* const pxDefinition = Tolva_Container_System::FindContainer(uContainerHash);
    const unsigned int uInputs = pxDefinition ? pxDefinition->GetNumInputs() : 1u;
    // At least one input is reported, even for an unknown container, because the container
    // attachment writes its state to input 0. The upper bound is the room in the input state.
    return std::clamp(uInputs, 1u, Tolva_Container_InputState::kuMaxEntries);
}

// The order of the tests decides when a blueprint names more than one kind: Container wins over
// Skin, and Skin over SkinElement. Null means that none was named; otherwise the caller owns the
// result.
Attachment* Manager::CreateAttachment(Tolva_Blueprint const* pxBlueprint, unsigned int uID)
{
    if (!pxBlueprint)
        return nullptr;
    if (HasKindParameter(*pxBlueprint, "Container"))
        return new Tolva_PhysicalObject_Attachment_Container(*this, pxBlueprint, uID);
    if (HasKindParameter(*pxBlueprint, "Skin"))
        return new Tolva_PhysicalObject_Attachment_Skin(*this, pxBlueprint, uID);
    if (HasKindParameter(*pxBlueprint, "SkinElement"))
        return new Tolva_PhysicalObject_Attachment_SkinElement(*this, pxBlueprint, uID);
    return nullptr;
}

// Returns the identifier in use, or 0 when nothing was added. A uID of 0 takes the blueprint's
// "id" parameter, or failing that the blueprint's own hash.
unsigned int Manager::AddAttachment(Tolva_Blueprint const* pxBlueprint, unsigned int uID, unsigned int uMarker,
                                    unsigned int uParentAttachment)
{
    if (!pxBlueprint)
        return 0;
    if (uID == 0)
        uID = pxBlueprint->GetParameterAsHash(HashOf("id"), pxBlueprint->GetHashID());
    // An identifier that is already taken gives 0 too, not the existing attachment, so a result of
    // 0 does not mean that the identifier is free.
    if (uID == 0 || DoesAttachmentExist(uID))
        return 0;
    Attachment* const pxAttachment = CreateAttachment(pxBlueprint, uID);
    if (!pxAttachment)
        return 0;
    if (uMarker == 0)
        uMarker = pxBlueprint->GetParameterAsHash(HashOf("MarkerPoint"), 0);
    // The marker has to be set before Link, which refuses marker 0. The result of Link is not
    // tested: an attachment that could not be linked is still added and can be unhidden later.
    if (uMarker != 0)
        pxAttachment->SetMarkerPoint(uMarker);
    pxAttachment->Link(uParentAttachment);
    // Filed before the groups are handled, because AddAttachmentToGroup finds the attachment again
    // by its identifier.
    m_xAll.AddToGroup(pxAttachment);
    pxAttachment->SetPhysicsEnabled(pxBlueprint->GetParameterAsBool(kuParamPhysicsEnabled, false));
    // Without the parameter the attachment keeps the setting it already has, as the default is its
    // own current answer.
    pxAttachment->SetCanBeTestedForLOS(pxBlueprint->GetParameterAsBool(kuParamLOSTestable, pxAttachment->CanBeTestedForLOS()));
    // Groups come from the numbered parameters Group00, Group01 and so on; a plain "Group" is not
    // read.
    for (unsigned int uGroup : GetFamily(*pxBlueprint, HashOf("Group")))
        AddAttachmentToGroup(uID, uGroup);
    // Forgets the entity spawned by an earlier attachment of this identifier.
    // RegisterSpawnedEntity keeps the first entry it gets, so without this a second detach would
    // still answer with the old guid.
    m_xSpawned.erase(std::remove_if(m_xSpawned.begin(), m_xSpawned.end(),
                                    [uID](std::pair<unsigned int, unsigned int> const& r) { return r.first == uID; }),
                     m_xSpawned.end());
    return uID;
}

bool Manager::IsAttachmentLinked(unsigned int uID) const
{
    Attachment const* const px = GetAttachment(uID);
    return px && px->IsLinked();
}

unsigned int Manager::GetAttachmentMarkerID(unsigned int uID) const
{
    Attachment const* const px = GetAttachment(uID);
    return px ? px->GetMarkerID() : 0u;
}

Tolva_Blueprint const* Manager::GetAttachmentBP(unsigned int uID) const
{
    Attachment const* const px = GetAttachment(uID);
    return px ? px->GetBlueprint() : nullptr;
}

Tolva_AnimationAttachment* Manager::GetAnimationAttachment(unsigned int uID) const
{
    Attachment const* const px = GetAttachment(uID);
    return px ? px->GetAnimationAttachment() : nullptr;
}

Tolva_Animation_Layer_Handler* Manager::GetAnimationLayerHandler(unsigned int uID) const
{
    Attachment const* const px = GetAttachment(uID);
    return px ? px->GetAnimationLayerHandler() : nullptr;
}

unsigned int Manager::GetAttachmentState(unsigned int uID, unsigned int uIndex) const
{
    Attachment const* const px = GetAttachment(uID);
    return px ? px->GetState(uIndex) : 0u;
}

bool Manager::HideAttachment(unsigned int uID)
{
    Attachment* const px = GetAttachment(uID);
    return px && px->Unlink();
}

bool Manager::UnhideAttachment(unsigned int uID)
{
    Attachment* const px = GetAttachment(uID);
    return px && px->Link(0);
}

bool Manager::DestroyAttachment(unsigned int uID)
{
    Attachment* const px = GetAttachment(uID);
    if (!px)
        return false;
    // The delete alone also removes the attachment from m_xAll and the groups, by way of its
    // destructor.
    px->Unlink();
    delete px;
    return true;
}

unsigned int Manager::DetachAttachment(unsigned int uID, Tolva_Vector_3 const& rxVelocity)
{
    Attachment* const px = GetAttachment(uID);
    if (!px)
        return kuNoGuid;
    // Spawning comes before destruction, as it reads the link and the state. A hidden attachment
    // is destroyed as well but gives kuNoGuid, so that result does not show whether the attachment
    // existed.
    const unsigned int uGuid = px->IsLinked() ? px->SpawnEntity(rxVelocity) : kuNoGuid;
    DestroyAttachment(uID);
    return uGuid;
}

bool Manager::ChangeAttachmentState(unsigned int uID, unsigned int uState, unsigned int uIndex)
{
    Attachment* const px = GetAttachment(uID);
    return px && px->ChangeState(uState, uIndex);
}

bool Manager::SetRagdollEnabled(unsigned int uID, bool bEnabled)
{
    Attachment* const px = GetAttachment(uID);
    return px && px->SetRagdollEnabled(bEnabled);
}

bool Manager::CreateAnimationLayerHandler(unsigned int uID, unsigned int uFullBodyHash)
{
    Attachment* const px = GetAttachment(uID);
    if (!px || !px->CreateAnimationLayerHandler(uFullBodyHash))
        return false;
    // Update visits this list alone, so an attachment without a layer handler costs nothing per
    // update. Adding one that is already listed has no effect.
    m_xUpdating.AddToGroup(px);
    return true;
}

bool Manager::MoveAttachment(unsigned int uID, unsigned int uMarker, unsigned int)
{
    Attachment* const px = GetAttachment(uID);
    if (!px)
        return false;
    // Being at the marker already counts as success and leaves the link untouched. The last
    // parameter is not used.
    return px->GetMarkerID() == uMarker || px->SetMarkerPoint(uMarker);
}

Group* Manager::FindNamedGroup(unsigned int uGroup) const
{
    auto const it = m_xNamedGroups.find(uGroup);
    return it == m_xNamedGroups.end() ? nullptr : it->second.get();
}

Group const* Manager::FindGroup(unsigned int uGroup) const { return FindNamedGroup(uGroup); }

// Keeps the rule that a named group exists while it has members. It works by key, so it does no
// harm if the group has already gone.
void Manager::PruneGroup(unsigned int uGroup)
{
    auto const it = m_xNamedGroups.find(uGroup);
    if (it != m_xNamedGroups.end() && it->second->IsEmpty())
        m_xNamedGroups.erase(it);
}

bool Manager::AddAttachmentToGroup(unsigned int uID, unsigned int uGroup)
{
    Attachment* const px = GetAttachment(uID);
    if (!px)
        return false;
    // The subscript creates an empty slot for a new key, so the attachment is looked up first; an
    // unknown identifier then leaves no empty group behind.
    std::unique_ptr<Group>& rxGroup = m_xNamedGroups[uGroup];
    if (!rxGroup)
        rxGroup = std::make_unique<Group>(uGroup);
    return rxGroup->AddToGroup(px);
}

bool Manager::RemoveAttachmentFromGroup(unsigned int uID, unsigned int uGroup)
{
    Attachment* const px = GetAttachment(uID);
    Group* const pxGroup = FindNamedGroup(uGroup);
    if (!px || !pxGroup || !pxGroup->FindAttachment(uID))
        return false;
    pxGroup->RemoveFromGroup(px);
    // May delete the group, so pxGroup must not be used after this.
    PruneGroup(uGroup);
    return true;
}

bool Manager::IsAttachmentInGroup(unsigned int uID, unsigned int uGroup) const
{
    Group const* const pxGroup = FindNamedGroup(uGroup);
    return pxGroup && pxGroup->FindAttachment(uID) != nullptr;
}

void Manager::RemoveAttachmentFromAllGroups(Attachment const* pxAttachment)
{
    for (auto it = m_xNamedGroups.begin(); it != m_xNamedGroups.end();)
    {
        it->second->RemoveFromGroup(pxAttachment);
        // erase hands back the next position, which lets empty groups go during the walk without
        // losing the place.
        it = it->second->IsEmpty() ? m_xNamedGroups.erase(it) : std::next(it);
    }
    m_xUpdating.RemoveFromGroup(pxAttachment);
    m_xAll.RemoveFromGroup(pxAttachment);
}

void Manager::RegisterSpawnedEntity(unsigned int uID, unsigned int uGuid)
{
    if (uGuid == kuNoGuid)
        return;
    if (m_xSpawned.capacity() == 0)
        m_xSpawned.reserve(5);
    // The list is kept sorted by identifier for the binary search here and in
    // GetGuidOfSpawnedEntity. A second guid for the same identifier is ignored.
    auto const it = std::lower_bound(m_xSpawned.begin(), m_xSpawned.end(), uID,
                                     [](std::pair<unsigned int, unsigned int> const& r, unsigned int u) { return r.first < u; });
    if (it != m_xSpawned.end() && it->first == uID)
        return;
    m_xSpawned.insert(it, {uID, uGuid});
}

unsigned int Manager::GetGuidOfSpawnedEntity(unsigned int uID) const
{
    auto const it = std::lower_bound(m_xSpawned.begin(), m_xSpawned.end(), uID,
                                     [](std::pair<unsigned int, unsigned int> const& r, unsigned int u) { return r.first < u; });
    return it != m_xSpawned.end() && it->first == uID ? it->second : kuNoGuid;
}

unsigned int Manager::GetOwnerGuid() const { return m_pxOwner ? m_pxOwner->GetGuid() : kuNoGuid; }

Tolva_Animation* Manager::GetOwnerAnimation() const { return m_pxOwner ? m_pxOwner->GetAnimation() : nullptr; }

void Manager::DestroyAttachmentsInGroup(unsigned int uGroup)
{
    if (Group* const pxGroup = FindNamedGroup(uGroup))
    {
        pxGroup->DestroyAttachments();
        // Deleting the last member may already have erased the group through
        // RemoveAttachmentFromAllGroups, so it is looked up again by key rather than through
        // pxGroup.
        PruneGroup(uGroup);
    }
}

void Manager::DetachAttachmentsInGroup(unsigned int uGroup, Tolva_Vector_3 const& rxVelocity)
{
    if (Group* const pxGroup = FindNamedGroup(uGroup))
    {
        pxGroup->DetachAttachments(rxVelocity);
        PruneGroup(uGroup);
    }
}

void Manager::MoveAttachmentsInGroup(unsigned int uGroup, Tolva_ClientEntity_PhysicalObject* pxNewOwner, bool bLinkAll)
{
    // Moving to the same owner has to stop here: AddAttachment would refuse the identifiers as
    // taken, and the loop would then destroy the originals. A null owner passes and empties the
    // group.
    if (pxNewOwner && pxNewOwner == m_pxOwner)
        return;
    if (Group* const pxGroup = FindNamedGroup(uGroup))
    {
        pxGroup->MoveAttachments(pxNewOwner, bLinkAll);
        PruneGroup(uGroup);
    }
}

void Manager::MoveAttachmentsInGroup(unsigned int uGroup, unsigned int uParentAttachment)
{
    // Membership does not change when the parent does, so no pruning is needed.
    if (Group* const pxGroup = FindNamedGroup(uGroup))
        pxGroup->MoveAttachments(uParentAttachment);
}

void Manager::HideAttachmentsInGroup(unsigned int uGroup)
{
    if (Group* const pxGroup = FindNamedGroup(uGroup))
        pxGroup->HideAttachments();
}

void Manager::UnhideAttachmentsInGroup(unsigned int uGroup)
{
    if (Group* const pxGroup = FindNamedGroup(uGroup))
        pxGroup->UnhideAttachments();
}

void Manager::ChangeAttachmentsStateInGroup(unsigned int uGroup, unsigned int uState, unsigned int uIndex)
{
    if (Group* const pxGroup = FindNamedGroup(uGroup))
        pxGroup->ChangeAttachmentsState(uState, uIndex);
}

void Manager::Update()
{
    for (Attachment* pxAttachment : m_xUpdating.GetAttachments())
        pxAttachment->Update();
}

// True means that the message is of a kind handled here, not that it worked: a short payload or an
// unknown attachment still returns true. False is for null and for other message identifiers.
bool Manager::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    unsigned int au[3] = {};
    switch (pxMessage->usMsgID)
    {
    case kusMsgCreate:
        // The words are identifier, marker and blueprint hash. Blueprint 0 is ignored, while 0 for
        // the identifier or marker lets AddAttachment take it from the blueprint.
        if (ReadWords(pxMessage, au, 3) && au[2] != 0)
            AddAttachment(Tolva_Blueprint_System::GetBlueprintByHashID(kuBlueprintTypeHash, au[2]), au[0], au[1], 0);
        return true;
    case kusMsgDestroy:
        if (ReadWords(pxMessage, au, 1))
            DestroyAttachment(au[0]);
        return true;
    case kusMsgDetach:
        if (ReadWords(pxMessage, au, 1))
            DetachAttachment(au[0], Tolva_Vector_3());
        return true;
    case kusMsgHide:
        if (ReadWords(pxMessage, au, 1))
            HideAttachment(au[0]);
        return true;
    case kusMsgUnhide:
        if (ReadWords(pxMessage, au, 1))
            UnhideAttachment(au[0]);
        return true;
    case kusMsgChangeState:
        if (ReadWords(pxMessage, au, 2))
            ChangeAttachmentState(au[0], au[1], 0);
        return true;
    case kusMsgCreateOrReattach:
    {
        if (!ReadWords(pxMessage, au, 1))
            return true;
        Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(kuBlueprintTypeHash, au[0]);
        if (!pxBlueprint)
            return true;
        // Found the same way as in AddAttachment, so that a repeated message meets the attachment
        // the first one made.
        const unsigned int uID = pxBlueprint->GetParameterAsHash(HashOf("id"), pxBlueprint->GetHashID());
        if (Attachment* const px = GetAttachment(uID))
        {
            // Link leaves a linked attachment where it is, so it is unlinked first to make it hang
            // anew on its stored marker and parent.
            px->Unlink();
            UnhideAttachment(uID);
        }
        else
            AddAttachment(pxBlueprint, uID, 0, 0);
        return true;
    }
    default:
        return false;
    }
}
