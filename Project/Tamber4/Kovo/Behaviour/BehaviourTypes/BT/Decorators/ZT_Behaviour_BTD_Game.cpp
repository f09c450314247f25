/*
 * Decorators here change something on the brain or its owner while their child runs: a parent
 * link, a registered decorator slot, a fidget override or a locked node. Those built on the game
 * base activate the base first, apply their effect, and then start the child through StartChild,
 * which also deals with a child that is missing, refuses to start or finishes at once. Finish
 * takes a failure flag, so Finish(false) ends a decorator in success. Effects on the project brain
 * are skipped when the brain is of another type. Saved states begin with a version word, and
 * active slot decorators register again after loading.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Decorators/ZT_Behaviour_BTD_Game.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/ZT_BehaviourParams_BTD_Game.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_Behaviour_BTD_Game_Local
{
namespace
{
// The version word of a saved state; rbOn false (named on the console) for
// one outside [uOldest, uNewest].
bool ReadSavedVersion(Tolva_Chunk_Stream& rxStream, unsigned int uTypeID, unsigned int uOldest, unsigned int uNewest, bool& rbOn)
{
    // The return value says only whether the word could be read; whether its version is accepted
    // goes to rbOn. On a failed read rbOn is not assigned, which is why callers start it at false.
    unsigned int uVersion = 0;
    Tolva_RecordReader xIn(rxStream);
    if (!xIn.Read(uVersion))
        return false;
    // Both ends are inclusive. With a range of 0 to 1, versions 0 and 1 are accepted and 2 is
    // reported and skipped.
    rbOn = uVersion >= uOldest && uVersion <= uNewest;
    if (!rbOn)
        Tolva_CommandConsole::Printf("Decorator %u saved state: version %u is not read\n", uTypeID, uVersion);
    return true;
}

// Looks the owner up by guid on each call and keeps no pointer, so callers have to handle an owner
// that is no longer found.
ZT_ServerEntity_PhysicalObject* FindOwner(Kovo_Behaviour const& rxNode)
{
    return ZT_ServerEntity_PhysicalObject::Find(rxNode.GetBrain().GetOwnerGuid());
}
} // namespace
} // namespace ZT_Behaviour_BTD_Game_Local

// The cast leaves the project brain pointer null for any other brain type, so each use of it is
// guarded. The saved version comes from the derived class and is the only one its reads accept.
ZT_Behaviour_BTD_GameBase::ZT_Behaviour_BTD_GameBase(unsigned int uTypeID, unsigned int uSavedVersion, Kovo_Brain& rxBrain)
    : Kovo_Behaviour_BTD_Base(uTypeID, rxBrain),
      m_pxProjectBrain(dynamic_cast<Kovo_Project_Brain*>(&rxBrain)),
      m_uSavedVersion(uSavedVersion)
{
}

void ZT_Behaviour_BTD_GameBase::DoUpdate(float fTimeStep)
{
    // An active decorator without a child has nothing to wait for, so it ends in success here and
    // the base update is not run.
    if (IsActive() && !IsFinished() && !GetFirstChild())
    {
        Finish(false);
        return;
    }
    Kovo_Behaviour_BTD_Base::DoUpdate(fTimeStep);
}

// Last step of the activations built on this base. The return value becomes the result of
// Activate: false only when the child refuses to start, in which case the decorator is also
// finished as failed.
bool ZT_Behaviour_BTD_GameBase::StartChild()
{
    Kovo_Behaviour* const pxChild = GetFirstChild();
    // A missing child counts as success: the decorator is finished at once, yet its activation
    // still reports true.
    if (!pxChild)
    {
        Finish(false);
        return true;
    }
    if (!pxChild->DoActivate())
    {
        Finish(true);
        return false;
    }
    // A child can complete inside its own activation. Its result is passed on right away so the
    // decorator reacts as it would to a child that finishes later.
    if (pxChild->IsFinished())
        OnChildFinished(*pxChild, pxChild->HasFailed());
    return true;
}

// Three outcomes: false for a broken stream, true with rbOn set when the base state was read, and
// true with rbOn clear when the version was skipped. Derived classes must test rbOn before reading
// fields of their own, since nothing after the version word has been consumed in the last case.
bool ZT_Behaviour_BTD_GameBase::ReadVersioned(Tolva_Chunk_Stream& rxStream, bool& rbOn)
{
    if (!ZT_Behaviour_BTD_Game_Local::ReadSavedVersion(rxStream, GetTypeID(), m_uSavedVersion, m_uSavedVersion, rbOn))
        return false;
    return !rbOn || Kovo_Behaviour_BTD_Base::ReadFromChunkStream(rxStream);
}

bool ZT_Behaviour_BTD_GameBase::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    bool bOn = false;
    return ReadVersioned(rxStream, bOn);
}

void ZT_Behaviour_BTD_GameBase::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The version precedes the base state, and derived classes append their fields after both.
    // Reading depends on this order.
    rxStream << m_uSavedVersion;
    Kovo_Behaviour_BTD_Base::WriteToChunkStream(rxStream);
}

// ---------------------------------------------------------------------------
// Attach.

bool ZT_Behaviour_BTD_Attach::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    bool bOn = false;
    if (!ReadVersioned(rxStream, bOn))
        return false;
    if (!bOn)
        return true;
    Tolva_RecordReader xIn(rxStream);
    // Both words are read into locals first, so a stream that ends after the parent guid leaves
    // the two members unchanged.
    unsigned int uParent = 0;
    unsigned int uMarker = 0;
    if (!xIn.Read(uParent) || !xIn.Read(uMarker))
        return false;
    m_uParentGuid = uParent;
    m_uMarkerHash = uMarker;
    return true;
}

void ZT_Behaviour_BTD_Attach::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    ZT_Behaviour_BTD_GameBase::WriteToChunkStream(rxStream);
    // Parent before marker, matching the read above. A changed order or an added field needs a new
    // saved version.
    rxStream << m_uParentGuid << m_uMarkerHash;
}

// Resolves parent and marker from the record. The members are replaced only when both resolve to
// the right type, so a failure cannot leave a new parent paired with an old marker.
bool ZT_Behaviour_BTD_Attach::GetAttachData()
{
    auto const* const pxRecord = GetParamsAs<ZT_BehaviourParams_BTD_Attach>();
    Tolva_Any_Type xParent;
    Tolva_Any_Type xMarker;
    if (!pxRecord || !pxRecord->m_xParentEntity.ResolveToValue(*this, xParent, Tolva_Any_Type()) ||
        !pxRecord->m_xAttachMarker.ResolveToValue(*this, xMarker, Tolva_Any_Type()))
        return false;
    Tolva_GuidAndUserData const* const pxParent = xParent.GetValuePointer<Tolva_GuidAndUserData>();
    Tolva_Hash_ID_Wrapper const* const pxMarker = xMarker.GetValuePointer<Tolva_Hash_ID_Wrapper>();
    if (!pxParent || !pxMarker)
        return false;
    m_uParentGuid = pxParent->m_uGuid;
    m_uMarkerHash = pxMarker->m_uHash;
    return true;
}

bool ZT_Behaviour_BTD_Attach::Attach()
{
    ZT_ServerEntity_PhysicalObject* const pxOwner = ZT_Behaviour_BTD_Game_Local::FindOwner(*this);
    // 999 means the owner has no parent. An owner that is already linked is refused, so an
    // existing link is not replaced.
    if (!pxOwner || pxOwner->GetParentGuid() != 999u)
        return false;
    // The object refuses a link to itself or into its own chain.
    return pxOwner->LinkToParent(m_uParentGuid, m_uMarkerHash, true);
}

// Returns false without unlinking when the owner is gone or has no parent. Deactivate ignores the
// result.
bool ZT_Behaviour_BTD_Attach::Detach()
{
    ZT_ServerEntity_PhysicalObject* const pxOwner = ZT_Behaviour_BTD_Game_Local::FindOwner(*this);
    return pxOwner && pxOwner->GetParentGuid() != 999u && pxOwner->UnlinkFromParent();
}

bool ZT_Behaviour_BTD_Attach::Activate()
{
    if (!ZT_Behaviour_BTD_GameBase::Activate())
        return false;
    // The link is made before the child starts, so the child runs with its owner already attached.
    // If the data or the link fails, the decorator finishes as failed and the child is never
    // activated.
    if (!GetAttachData() || !Attach())
    {
        Finish(true);
        return false;
    }
    return StartChild();
}

void ZT_Behaviour_BTD_Attach::Deactivate()
{
    Detach();
    ZT_Behaviour_BTD_GameBase::Deactivate();
}

// Activate does not run for a decorator restored as active, so the link is made here instead.
// Parent and marker are resolved again from the record, and on success they replace the values
// read from the stream.
void ZT_Behaviour_BTD_Attach::PostLoadInitialise()
{
    if (IsActive() && (!GetAttachData() || !Attach()))
        Finish(true);
}

// ---------------------------------------------------------------------------
// Modify traversal.

ZT_Behaviour_BTD_ModifyTraversal::~ZT_Behaviour_BTD_ModifyTraversal()
{
    // The brain's slot refers to this object by pointer, so the brain has to drop it before the
    // object goes away.
    if (GetProjectBrain())
        GetProjectBrain()->ForgetDecorator(this);
}

bool ZT_Behaviour_BTD_ModifyTraversal::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    if (!ZT_Behaviour_BTD_GameBase::ReadFromChunkStream(rxStream))
        return false;
    // Only a decorator that is active after the read takes the slot, so an inactive one does not
    // displace whichever is registered there.
    if (IsActive() && GetProjectBrain())
        GetProjectBrain()->SetDecoratorSlot(Kovo_Project_Brain::kuSlotTraversal, this);
    return true;
}

bool ZT_Behaviour_BTD_ModifyTraversal::Activate()
{
    if (GetProjectBrain())
        GetProjectBrain()->SetDecoratorSlot(Kovo_Project_Brain::kuSlotTraversal, this);
    if (!ZT_Behaviour_BTD_GameBase::Activate())
        return false;
    auto const* const pxRecord = GetParamsAs<ZT_BehaviourParams_BTD_ModifyTraversal>();
    if (!pxRecord)
        return false;
    // Checks that the three switches each resolve to a bool before the child starts. The values
    // are not kept here; one that is missing or of another type makes the activation fail.
    for (Kovo_MetaValue const* pxSwitch : {&pxRecord->m_xFirstSwitch, &pxRecord->m_xSecondSwitch, &pxRecord->m_xPlayStopSwitch})
    {
        Tolva_Any_Type xValue;
        if (!pxSwitch->ResolveToValue(*this, xValue, Tolva_Any_Type()) || !xValue.GetValuePointer<bool>())
            return false;
    }
    return StartChild();
}

void ZT_Behaviour_BTD_ModifyTraversal::Deactivate()
{
    // Passing null empties the slot, so the brain no longer reaches this decorator once it is
    // inactive.
    if (GetProjectBrain())
        GetProjectBrain()->SetDecoratorSlot(Kovo_Project_Brain::kuSlotTraversal, nullptr);
    ZT_Behaviour_BTD_GameBase::Deactivate();
}

// ---------------------------------------------------------------------------
// Set fidget override.

void ZT_Behaviour_BTD_SetFidgetOverride::TriggerEvent(unsigned int uEvent)
{
    auto const* const pxRecord = GetParamsAs<ZT_BehaviourParams_BTD_SetFidgetOverride>();
    if (pxRecord && uEvent < ZT_BehaviourParams_BTD_SetFidgetOverride::EVENT_COUNT && pxRecord->m_abSetOnEvent[uEvent] &&
        GetProjectBrain())
        GetProjectBrain()->SetFidgetOverride(pxRecord->m_auFidgetHashes[uEvent]);
}

bool ZT_Behaviour_BTD_SetFidgetOverride::Activate()
{
    if (!ZT_Behaviour_BTD_GameBase::Activate() || !GetParamsAs<ZT_BehaviourParams_BTD_SetFidgetOverride>())
        return false;
    // Fires before the child starts. If the child finishes during its activation, its success or
    // failure event then comes later and has the last word.
    TriggerEvent(ZT_BehaviourParams_BTD_SetFidgetOverride::EVENT_ACTIVATE);
    return StartChild();
}

void ZT_Behaviour_BTD_SetFidgetOverride::Deactivate()
{
    TriggerEvent(ZT_BehaviourParams_BTD_SetFidgetOverride::EVENT_DEACTIVATE);
    ZT_Behaviour_BTD_GameBase::Deactivate();
}

// Sets the override for the child's outcome, then finishes with that same outcome, so the
// decorator never changes the result.
void ZT_Behaviour_BTD_SetFidgetOverride::OnChildFinished(Kovo_Behaviour&, bool bChildFailed)
{
    TriggerEvent(bChildFailed ? ZT_BehaviourParams_BTD_SetFidgetOverride::EVENT_CHILD_FAILED
                              : ZT_BehaviourParams_BTD_SetFidgetOverride::EVENT_CHILD_SUCCEEDED);
    Finish(bChildFailed);
}

// ---------------------------------------------------------------------------
// The framework's forms.

ZT_Behaviour_BTD_LockNode::ZT_Behaviour_BTD_LockNode(Kovo_Brain& rxBrain)
    : Kovo_Behaviour_BTD_LockNode(rxBrain), m_pxProjectBrain(dynamic_cast<Kovo_Project_Brain*>(&rxBrain))
{
}

// The brain is told of the lock only after the framework's activation has succeeded, so a failed
// lock leaves the brain's record untouched.
bool ZT_Behaviour_BTD_LockNode::Activate()
{
    if (!Kovo_Behaviour_BTD_LockNode::Activate())
        return false;
    if (m_pxProjectBrain)
        m_pxProjectBrain->SetLockedNode(GetNodeGuid());
    return true;
}

void ZT_Behaviour_BTD_LockNode::Deactivate()
{
    // Cleared by guid, which is read before the framework's own deactivation runs.
    if (m_pxProjectBrain)
        m_pxProjectBrain->ClearLockedNode(GetNodeGuid());
    Kovo_Behaviour_BTD_LockNode::Deactivate();
}

template <class TBase, Kovo_Project_Brain::DecoratorSlot SLOT>
ZT_Behaviour_BTD_Registered<TBase, SLOT>::ZT_Behaviour_BTD_Registered(Kovo_Brain& rxBrain)
    : TBase(rxBrain), m_pxProjectBrain(dynamic_cast<Kovo_Project_Brain*>(&rxBrain))
{
}

template <class TBase, Kovo_Project_Brain::DecoratorSlot SLOT>
ZT_Behaviour_BTD_Registered<TBase, SLOT>::~ZT_Behaviour_BTD_Registered()
{
    // Same duty as in the traversal decorator: the slot must not outlive the object it points to.
    if (m_pxProjectBrain)
        m_pxProjectBrain->ForgetDecorator(this);
}

template <class TBase, Kovo_Project_Brain::DecoratorSlot SLOT>
bool ZT_Behaviour_BTD_Registered<TBase, SLOT>::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    bool bOn = false;
    // Accepts every version from 0 up to the current one, unlike the game base, which takes a
    // single version.
    if (!ZT_Behaviour_BTD_Game_Local::ReadSavedVersion(rxStream, this->GetTypeID(), 0, kuSavedVersion, bOn))
        return false;
    if (!bOn)
        return true;
    if (!TBase::ReadFromChunkStream(rxStream))
        return false;
    // Registration has to follow the base read, because the active state tested here may come from
    // the stream.
    if (this->IsActive() && m_pxProjectBrain)
        m_pxProjectBrain->SetDecoratorSlot(SLOT, this);
    return true;
}

template <class TBase, Kovo_Project_Brain::DecoratorSlot SLOT>
void ZT_Behaviour_BTD_Registered<TBase, SLOT>::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuSavedVersion;
    TBase::WriteToChunkStream(rxStream);
}

template <class TBase, Kovo_Project_Brain::DecoratorSlot SLOT>
bool ZT_Behaviour_BTD_Registered<TBase, SLOT>::Activate()
{
    // The slot is filled before the base activates, so the decorator is already registered while
    // that code runs.
    if (m_pxProjectBrain)
        m_pxProjectBrain->SetDecoratorSlot(SLOT, this);
    return TBase::Activate();
}

template <class TBase, Kovo_Project_Brain::DecoratorSlot SLOT>
void ZT_Behaviour_BTD_Registered<TBase, SLOT>::Deactivate()
{
    if (m_pxProjectBrain)
        m_pxProjectBrain->SetDecoratorSlot(SLOT, nullptr);
    Kovo_Behaviour::Deactivate();
}

// The template bodies are in this source file, so each pairing of base and slot in use must be
// instantiated here to link.
template class ZT_Behaviour_BTD_Registered<Kovo_Behaviour_BTD_ModifyPathFind, Kovo_Project_Brain::kuSlotPathFind>;
template class ZT_Behaviour_BTD_Registered<Kovo_Behaviour_BTD_Speed, Kovo_Project_Brain::kuSlotSpeed>;
