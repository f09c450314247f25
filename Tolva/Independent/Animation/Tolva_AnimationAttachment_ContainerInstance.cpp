/*
 * Hangs container trees on the markers and bones of an animation and keeps them placed, shown and
 * testable as the parent moves. A bone update runs on an animation worker and only records where a
 * tree should go; ApplyAll later applies the recorded places on the main thread. A draw passes its
 * own place, so it drops the recorded one and moves the tree directly. The marker and bone
 * attachments share one component that owns the tree and builds or destroys it as state,
 * visibility and linking change. The internal attachment owns no tree and forwards to the child of
 * a container part.
 */
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment_ContainerInstance.h"

#include "Tolva/Independent/Core/Threads/Tolva_Mutex.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Attachment.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Mesh.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerInterface_ClientInstance.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <algorithm>
#include <vector>

namespace Tolva_AnimationAttachment_ContainerInstance_Local
{
namespace
{
// Compared with a squared length, so the limit is a move of 0.001 units: 0.0006 gives 3.6e-7 and
// is dropped, 0.002 gives 4e-6 and passes.
constexpr float kfMinMoveSqd = 1e-6f;

// Places recorded on the animation workers, waiting for the main thread.
struct PendingList
{
    // Guards both the entries and the sequence counter, since objects may be constructed, recorded
    // and forgotten on different threads.
    Tolva_Mutex xMutex;
    // Pairs of sequence number and object. The pointers are not owned, so an object has to take
    // its entry out before it dies.
    std::vector<std::pair<uint64_t, Tolva_AnimationAttachment_PendingPlace*>> axEntries;
    uint64_t uNextSequence = 1;
};

// A function-local static is built on first use, and that first use may safely come from several
// threads at once.
PendingList& Pending()
{
    static PendingList ls_xList;
    return ls_xList;
}

// The render pass selection of a container tree.
Tolva_ContainerTraversalFlags RenderTraversal()
{
    // Both Render methods in this file take their selection from here, so a change affects the
    // shared component and the internal attachment alike.
    Tolva_ContainerTraversalFlags xFlags;
    xFlags.m_uFeatureMask = 2;
    xFlags.m_uKindMask = 0;
    xFlags.m_uTests = 1;
    return xFlags;
}

// Stops at the first part with an animated instance.
class AnimSearch_Functor : public Tolva_Container_ClientFunctor_NonConst
{
public:
    void Process(Tolva_ClientContainerInstance& rxInstance) override
    {
        // Overwritten at each visit, but the walk stops at the first non-null value, so null is
        // left only when no visited part has an animation.
        m_pxResult = rxInstance.GetAnimation();
        if (m_pxResult)
            Stop();
    }
    Tolva_Animation* m_pxResult = nullptr;
};
// Mesh parts whose bodies move with the tree (dynamic or externally
// controlled) follow the system's external-movement pass.
class RegisterForExternalMovement_Functor : public Tolva_Container_ClientFunctor_NonConst
{
public:
    // The count belongs to the caller and is changed through the reference during the walk. With
    // two dynamic mesh bodies and one of another type, registering takes it from 0 to 2 and
    // unregistering takes it back to 0.
    RegisterForExternalMovement_Functor(int& riCount, bool bRegister) : m_riCount(riCount), m_bRegister(bRegister) {}
    void Process(Tolva_ClientContainerInstance& rxInstance) override
    {
        if (rxInstance.GetClassification() != Tolva_ContainerClass::kuMesh)
            return;
        // The cast is valid only because the classification was checked just above; other kinds of
        // part have already returned.
        Tolva_Physics_Object const* const pxBody = static_cast<Tolva_ClientContainerInstance_Mesh&>(rxInstance).GetBody();
        // A mesh part without a body is skipped as well, so it is neither registered nor counted.
        if (!pxBody || (pxBody->GetType() != Tolva_Physics_Object::TYPE_DYNAMIC &&
                        pxBody->GetType() != Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED))
            return;
        if (m_bRegister)
        {
            Tolva_Container_System::RegisterExternalMovement(&rxInstance);
            ++m_riCount;
        }
        else
        {
            Tolva_Container_System::UnregisterExternalMovement(&rxInstance);
            --m_riCount;
        }
    }

private:
    int& m_riCount;
    bool m_bRegister;
};

// Compares with the last place that was applied, not the last one offered. Slow drift therefore
// adds up until it passes: two steps of 0.0006 are dropped at first (3.6e-7) and then accepted
// together (0.0012 squared is 1.44e-6). A turn on the spot also counts as a change, through the
// orientation test.
bool IsSamePlace(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxLastPosition,
                 Tolva_Matrix_3x3 const& rxLastOrientation)
{
    Tolva_Vector_3 const xMove = rxPosition - rxLastPosition;
    return xMove.Dot(xMove) < kfMinMoveSqd && rxOrientation.ApproximatelyEquals(rxLastOrientation, 1e-6f);
}
} // namespace
} // namespace Tolva_AnimationAttachment_ContainerInstance_Local

// ---- places recorded for the main thread ----

Tolva_AnimationAttachment_PendingPlace::Tolva_AnimationAttachment_PendingPlace()
{
    auto& rxPending = Tolva_AnimationAttachment_ContainerInstance_Local::Pending();
    Tolva_ScopedMutex xLock(rxPending.xMutex);
    // The number is fixed at construction and follows creation order; ApplyAll sorts by it. The
    // counter is shared, so it is read and raised under the lock.
    m_uSequence = rxPending.uNextSequence++;
}

// The list holds a raw pointer to this object, so the entry must go before the memory does.
Tolva_AnimationAttachment_PendingPlace::~Tolva_AnimationAttachment_PendingPlace() { ForgetPendingPlace(); }

void Tolva_AnimationAttachment_PendingPlace::ForgetPendingPlace() const
{
    // Most useful on the draw path, where it avoids taking the lock when nothing is recorded.
    if (!m_bPending)
        return;
    auto& rxPending = Tolva_AnimationAttachment_ContainerInstance_Local::Pending();
    Tolva_ScopedMutex xLock(rxPending.xMutex);
    auto& raxEntries = rxPending.axEntries;
    // Matches by address rather than by sequence number; remove_if keeps the order of the
    // remaining entries.
    raxEntries.erase(std::remove_if(raxEntries.begin(), raxEntries.end(),
                                    [this](auto const& rxEntry) { return rxEntry.second == this; }),
                     raxEntries.end());
    m_bPending = false;
}

// Const because the const bone update calls it. The newest place overwrites an older one, so an
// object that is updated twice before the main thread gets to it has one entry and ends at the
// second place.
void Tolva_AnimationAttachment_PendingPlace::RecordPlace(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) const
{
    m_xPendingPosition = rxPosition;
    m_xPendingOrientation = rxOrientation;
    // Already queued: the entry points at this object and the fields above now hold the new place,
    // so a second entry would only apply it twice.
    if (m_bPending)
        return;
    auto& rxPending = Tolva_AnimationAttachment_ContainerInstance_Local::Pending();
    Tolva_ScopedMutex xLock(rxPending.xMutex);
    // The list needs a non-const pointer because ApplyPlace, called later through it, changes the
    // object.
    rxPending.axEntries.emplace_back(m_uSequence, const_cast<Tolva_AnimationAttachment_PendingPlace*>(this));
    m_bPending = true;
}

// Applies one object's place ahead of ApplyAll. The entry is removed first, so the same record is
// not applied again when the whole list is worked through.
void Tolva_AnimationAttachment_PendingPlace::ApplyPendingPlace()
{
    if (!m_bPending)
        return;
    Tolva_Vector_3 const xPosition = m_xPendingPosition;
    Tolva_Matrix_3x3 const xOrientation = m_xPendingOrientation;
    ForgetPendingPlace();
    ApplyPlace(xPosition, xOrientation);
}

// Takes the list over in one swap and works on the local copy. The lock is held only for the swap,
// so ApplyPlace runs without it and code reached from there can record or construct places without
// deadlocking.
void Tolva_AnimationAttachment_PendingPlace::ApplyAll()
{
    auto& rxPending = Tolva_AnimationAttachment_ContainerInstance_Local::Pending();
    std::vector<std::pair<uint64_t, Tolva_AnimationAttachment_PendingPlace*>> axEntries;
    {
        Tolva_ScopedMutex xLock(rxPending.xMutex);
        axEntries.swap(rxPending.axEntries);
    }
    // Workers record in whatever order they finish, so the list order varies from run to run.
    // Sorting by sequence makes the result repeatable: entries recorded as 7, 3, 5 are applied as
    // 3, 5, 7.
    std::sort(axEntries.begin(), axEntries.end(),
              [](auto const& rxA, auto const& rxB) { return rxA.first < rxB.first; });
    for (auto const& rxEntry : axEntries)
    {
        Tolva_AnimationAttachment_PendingPlace* const pxPlace = rxEntry.second;
        // Cleared before the call, so a place recorded during ApplyPlace is queued again in the
        // shared list and waits for the next ApplyAll.
        pxPlace->m_bPending = false;
        pxPlace->ApplyPlace(pxPlace->m_xPendingPosition, pxPlace->m_xPendingOrientation);
    }
}

// ---- shared component ----

Tolva_AnimationAttachment_ContainerData::Tolva_AnimationAttachment_ContainerData(unsigned int uContainerHash,
                                                                                 Tolva_Container_InputState const& rxState,
                                                                                 unsigned int uOwnerGuid)
    : m_uContainerHash(uContainerHash), m_xInputState(rxState), m_uOwnerGuid(uOwnerGuid)
{
}

// Copies only what is needed to build a tree: hash, input state and owner. The instance and its
// interface are not shared, because each component destroys its own; the copy has no tree until
// CreateInstance is called on it.
Tolva_AnimationAttachment_ContainerData::Tolva_AnimationAttachment_ContainerData(
    Tolva_AnimationAttachment_ContainerData const& rxSource)
    : Tolva_AnimationAttachment_ContainerData(rxSource.m_uContainerHash, rxSource.m_xInputState, rxSource.m_uOwnerGuid)
{
}

Tolva_AnimationAttachment_ContainerData::~Tolva_AnimationAttachment_ContainerData()
{
    // The recorded place and the movement registration go first, since unregistering walks the
    // tree and needs it alive. The attachment destructors in this file call DestroyInstance
    // beforehand, in which case only the interface is left to free here.
    ForgetPending();
    UnregisterForExternalMovement();
    if (m_pxInstance)
        Tolva_Container_System::DestroyClientInstance(m_pxInstance);
    m_pxInstance = nullptr;
    delete m_pxInterface;
}

// Off means that no entry asks for anything else: hashes of 0 and kuOffHash are both ignored. The
// set {0, kuOffHash} is off, one further hash makes it on, and a state without entries counts as
// off.
bool Tolva_AnimationAttachment_ContainerData::IsStateOff() const
{
    for (unsigned int u = 0; u < m_xInputState.GetCount(); ++u)
    {
        unsigned int const uHash = m_xInputState.GetHash(u);
        if (uHash != 0 && uHash != kuOffHash)
            return false;
    }
    return true;
}

// Must be paired with PostStateChange. It passes a plain bool rather than a count, so a nested
// pair would end the outer state change early; CreateInstance keeps its own pair clear of the one
// inside DestroyInstance.
void Tolva_AnimationAttachment_ContainerData::PreStateChange()
{
    Tolva_Container_System::SetDoingStateChange(true);
}

void Tolva_AnimationAttachment_ContainerData::PostStateChange()
{
    Tolva_Container_System::SetDoingStateChange(false);
}

// Brings the tree in line with the hash and input state, and is also used on a tree that already
// exists. A matching tree is kept and only gets the new state, a wrong one is replaced, and an off
// state leaves none. It does not place the tree; callers follow with PlaceNewInstance once the
// attachment has a world place.
void Tolva_AnimationAttachment_ContainerData::CreateInstance(Tolva_AnimationAttachment* pxAttachment)
{
    // Parts are registered again further down. Without this step a kept tree would be registered
    // and counted twice.
    UnregisterForExternalMovement();
    bool const bOff = IsStateOff();
    if (m_pxInstance && (m_pxInstance->GetContainerHash() != m_uContainerHash || bOff))
        DestroyInstance(true, pxAttachment);
    if (!bOff && !m_pxInstance)
    {
        // The interface outlives the tree and is reused for the next one; it is freed only in the
        // destructor.
        if (!m_pxInterface)
            m_pxInterface = new Tolva_ContainerInterface_ClientInstance();
        m_pxInstance = Tolva_Container_System::CreateClientInstance(m_uContainerHash, m_pxInterface, nullptr);
    }
    // Also runs when there is no tree, so the interface is left with a null root rather than an
    // old one.
    if (m_pxInterface)
        m_pxInterface->SetRoot(m_pxInstance);
    if (m_pxInstance)
    {
        // The state goes in before Initialise, whose shadow and line-of-sight counts then decide
        // the two flags set below.
        PreStateChange();
        m_pxInstance->ChangeState(m_xInputState);
        m_pxInstance->SetAttachedToMarkerPoint();
        PostStateChange();
        Tolva_ContainerInstance_Properties xProperties;
        xProperties.m_uOwnerGuid = m_uOwnerGuid;
        m_pxInstance->Initialise(nullptr, xProperties);
        SetFlag(kucCastsShadows, xProperties.m_uShadowCasters > 0);
        SetFlag(kucLOSTestable, xProperties.m_uLOSMeshes > 0);
        RegisterForExternalMovement();
    }
    else
        SetFlag(kucCastsShadows | kucLOSTestable, false);
    // Copies the result to the attachment, which keeps its own testable state. With no tree the
    // flag was cleared above, so this passes false.
    if (pxAttachment)
        pxAttachment->SetLOSTestable((m_ucFlags & kucLOSTestable) != 0);
    if (m_ucFlags & kucIgnorePhysics)
    {
        // A new tree knows nothing of the earlier request. SetIgnorePhysics returns early when the
        // flag already has the wanted value, so the flag is cleared first to make it walk the tree
        // again and then set it back.
        SetFlag(kucIgnorePhysics, false);
        SetIgnorePhysics(true, pxAttachment);
    }
}

// Safe to repeat: without a tree it only tells the attachment that it can't be tested. Pass true
// for bInStateChange to wrap the destruction in the state-change pair; the attachment destructors
// pass false.
void Tolva_AnimationAttachment_ContainerData::DestroyInstance(bool bInStateChange, Tolva_AnimationAttachment* pxAttachment)
{
    if (pxAttachment)
        pxAttachment->SetLOSTestable(false);
    if (!m_pxInstance)
        return;
    // A place recorded for the old tree must not reach a new one.
    ForgetPending();
    // Has to come before the destruction, because it walks the tree to find the registered parts.
    UnregisterForExternalMovement();
    if (bInStateChange)
        PreStateChange();
    Tolva_Container_System::DestroyClientInstance(m_pxInstance);
    if (bInStateChange)
        PostStateChange();
    m_pxInstance = nullptr;
    // The system forgets destroyed parts, whatever their bodies became.
    m_iExternalMovementCount = 0;
    if (m_pxInterface)
        m_pxInterface->SetRoot(nullptr);
}

// Teleports a new tree instead of moving it there, so it does not travel from where it was
// created. Nothing happens without a tree, an attachment or a world place.
void Tolva_AnimationAttachment_ContainerData::PlaceNewInstance(Tolva_AnimationAttachment* pxAttachment)
{
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    if (m_pxInstance && pxAttachment && pxAttachment->GetWorldRelativePosition(&xPosition, &xOrientation))
    {
        // The bone update that found the place recorded it too; the teleport
        // is the place now.
        ForgetPending();
        m_pxInstance->TeleportAndInitialise(xPosition, xOrientation);
        // Remembered as the applied place, so that a following OnPositionChange with the same
        // values is dropped.
        m_xLastPosition = xPosition;
        m_xLastOrientation = xOrientation;
    }
}

// Returns true when the state differed, even if nothing is built now. While hidden or disabled the
// new state is only stored, and the next CreateInstance uses it.
bool Tolva_AnimationAttachment_ContainerData::ChangeState(Tolva_Container_InputState const& rxState,
                                                          Tolva_AnimationAttachment* pxAttachment)
{
    if (!(rxState != m_xInputState))
        return false;
    m_xInputState = rxState;
    if (m_ucFlags & (kucParentHidden | kucDisabled))
        DestroyInstance(true, pxAttachment);
    else
    {
        CreateInstance(pxAttachment);
        PlaceNewInstance(pxAttachment);
    }
    return true;
}

// The tree exists only while the parent is visible and the component is enabled, so hiding
// destroys it and showing builds it anew. Showing a disabled component records the flag but still
// builds nothing.
void Tolva_AnimationAttachment_ContainerData::OnParentVisibilityChanged(bool bHidden, Tolva_AnimationAttachment* pxAttachment)
{
    SetFlag(kucParentHidden, bHidden);
    if (bHidden || (m_ucFlags & kucDisabled))
    {
        DestroyInstance(true, pxAttachment);
        return;
    }
    if (!m_pxInstance)
    {
        CreateInstance(pxAttachment);
        PlaceNewInstance(pxAttachment);
    }
}

// Enabling while the parent is hidden changes only the flag; OnParentVisibilityChanged builds the
// tree later. Unlike that method, this one also places a tree that already exists, which matters
// on linking: the constructor built the tree before there was a parent to give it a world place.
void Tolva_AnimationAttachment_ContainerData::SetDisabled(bool bDisabled, Tolva_AnimationAttachment* pxAttachment)
{
    SetFlag(kucDisabled, bDisabled);
    if ((m_ucFlags & kucParentHidden) || bDisabled)
    {
        DestroyInstance(true, pxAttachment);
        return;
    }
    if (!m_pxInstance)
        CreateInstance(pxAttachment);
    if (m_pxInstance)
        PlaceNewInstance(pxAttachment);
}

// Without a tree the wish is only stored in the flag, and CreateInstance applies it to the next
// one.
void Tolva_AnimationAttachment_ContainerData::SetIgnorePhysics(bool bIgnore, Tolva_AnimationAttachment*)
{
    if (((m_ucFlags & kucIgnorePhysics) != 0) == bIgnore)
        return;
    if (m_pxInstance)
    {
        Tolva_Container_ClientFunctor_SetIgnorePhysics xSwitch(bIgnore);
        Tolva_ContainerTraversalFlags xFlags;
        xSwitch.GetTraversalFlags(xFlags);
        m_pxInstance->Traverse(xSwitch, xFlags);
    }
    SetFlag(kucIgnorePhysics, bIgnore);
}

// Raises the count once for each registered part. CreateInstance calls it after Initialise, having
// unregistered any earlier parts first.
void Tolva_AnimationAttachment_ContainerData::RegisterForExternalMovement()
{
    if (!m_pxInstance || !m_pxInterface)
        return;
    Tolva_AnimationAttachment_ContainerInstance_Local::RegisterForExternalMovement_Functor xRegister(m_iExternalMovementCount, true);
    m_pxInstance->Traverse(xRegister, Tolva_ContainerTraversalFlags());
}

void Tolva_AnimationAttachment_ContainerData::UnregisterForExternalMovement()
{
    // A zero count means that nothing was registered, which saves the walk.
    if (m_iExternalMovementCount == 0 || !m_pxInstance)
        return;
    Tolva_AnimationAttachment_ContainerInstance_Local::RegisterForExternalMovement_Functor xUnregister(m_iExternalMovementCount, false);
    m_pxInstance->Traverse(xUnregister, Tolva_ContainerTraversalFlags());
}

void Tolva_AnimationAttachment_ContainerData::RenderWithCallback(Tolva_AnimationAttachment_RenderCB& rxCallback, bool bShadowPass,
                                                                 unsigned int uRenderFlags) const
{
    // Here the flag is tested but passed on unchanged, whereas Render strips it before drawing.
    if ((uRenderFlags & kuNoDrawFlag) && !(m_ucFlags & kucDrawInNoDrawPasses))
        return;
    if (!m_pxInstance || (m_ucFlags & kucDoNotDraw) || (bShadowPass && !(m_ucFlags & kucCastsShadows)))
        return;
    m_pxInstance->RenderWithCallback(rxCallback, bShadowPass, uRenderFlags);
}

void Tolva_AnimationAttachment_ContainerData::RegisterShadow(bool bA, bool bB)
{
    if (m_pxInstance)
        m_pxInstance->RegisterShadow(bA, bB);
}

// Small changes are dropped without updating the stored place, so they can add up to a real move.
void Tolva_AnimationAttachment_ContainerData::OnPositionChange(Tolva_Vector_3 const& rxPosition,
                                                               Tolva_Matrix_3x3 const& rxOrientation)
{
    if (Tolva_AnimationAttachment_ContainerInstance_Local::IsSamePlace(rxPosition, rxOrientation, m_xLastPosition, m_xLastOrientation))
        return;
    if (m_pxInstance)
        m_pxInstance->OnPositionChange(rxPosition, rxOrientation, true);
    m_xLastPosition = rxPosition;
    m_xLastOrientation = rxOrientation;
}

void Tolva_AnimationAttachment_ContainerData::Render(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                                     unsigned int uRenderFlags)
{
    if (uRenderFlags & kuNoDrawFlag)
    {
        if (!(m_ucFlags & kucDrawInNoDrawPasses))
            return;
        // The component may draw in such a pass, so the flag is removed for the tree. It comes
        // back below only for kucDoNotDraw.
        uRenderFlags &= ~kuNoDrawFlag;
    }
    if (!m_pxInstance)
        return;
    // The draw is on the main thread: the place is the one drawn.
    ForgetPending();
    OnPositionChange(rxPosition, rxOrientation);
    // A tree marked kucDoNotDraw is still moved and still gets its Render call, but with the
    // no-draw flag set.
    m_pxInstance->Render(uRenderFlags | ((m_ucFlags & kucDoNotDraw) ? kuNoDrawFlag : 0u),
                         Tolva_AnimationAttachment_ContainerInstance_Local::RenderTraversal());
}

void Tolva_AnimationAttachment_ContainerData::UpdateCoarseBoundingSphere()
{
    if (m_pxInstance)
        m_pxInstance->UpdateCachedBoundingBox();
}

bool Tolva_AnimationAttachment_ContainerData::GetCoarseBoundingSphere(Tolva_Vector_3& rxCentre, float& rfRadius) const
{
    return m_pxInstance && m_pxInstance->GetCoarseBoundingSphere(rfRadius, rxCentre);
}

// Fills the output only on a hit. The hit is reported under the owner's guid, so the caller sees
// the owning entity and not the part that was struck.
bool Tolva_AnimationAttachment_ContainerData::LOSTest(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) const
{
    // Testable, not hidden, not disabled.
    if ((m_ucFlags & (kucParentHidden | kucLOSTestable | kucDisabled)) != kucLOSTestable || !pxOutput || !pxInput ||
        !m_pxInterface)
        return false;
    // A guid of 0 means that nothing is ignored; without that check, a component whose owner is 0
    // would be skipped by such a test.
    if (pxInput->uIgnoreGuid != 0 && pxInput->uIgnoreGuid == m_uOwnerGuid)
        return false;
    if (!m_pxInterface->LOSTest(pxInput, pxOutput))
        return false;
    pxOutput->uHitGuid = m_uOwnerGuid;
    pxOutput->aiPartIndex[1] = -1;
    return true;
}

// ---- marker kind ----

Tolva_AnimationAttachment_ClientContainerInstance::Tolva_AnimationAttachment_ClientContainerInstance(
    unsigned int uContainerHash, Tolva_Container_InputState const& rxState, unsigned int uOwnerGuid)
    : m_xData(uContainerHash, rxState, uOwnerGuid)
{
    // Builds the tree at once but can't place it yet; LinkAttachment does that through
    // SetDisabled.
    m_xData.CreateInstance(this);
}

Tolva_AnimationAttachment_ClientContainerInstance::Tolva_AnimationAttachment_ClientContainerInstance(
    Tolva_AnimationAttachment_ClientContainerInstance const* pxSource)
    : Tolva_AnimationAttachment(pxSource), m_xData(pxSource->m_xData)
{
    // The copied component has no tree of its own yet, so the clone builds one here.
    m_xData.CreateInstance(this);
}

Tolva_AnimationAttachment_ClientContainerInstance::~Tolva_AnimationAttachment_ClientContainerInstance()
{
    m_xData.DestroyInstance(false, this);
}

bool Tolva_AnimationAttachment_ClientContainerInstance::LinkAttachment(Tolva_Animation* pxParent, unsigned int uMarkerHash,
                                                                       bool bDeleteOnUnlink)
{
    // The link comes first because placing the tree needs the parent. If it fails, the component
    // is left as it was.
    if (!Tolva_AnimationAttachment::LinkAttachment(pxParent, uMarkerHash, bDeleteOnUnlink))
        return false;
    m_xData.SetDisabled(false, this);
    return true;
}

void Tolva_AnimationAttachment_ClientContainerInstance::UnlinkAttachment()
{
    if (m_pxParent)
    {
        // Done while the parent is still set and before the base call. The disabled flag stays on,
        // so a later visibility or state change can't bring the tree back until the attachment is
        // linked again.
        m_xData.SetDisabled(true, this);
        m_xData.DestroyInstance(true, this);
    }
    Tolva_AnimationAttachment::UnlinkAttachment();
}

// Changes parent without rebuilding the tree. It calls the base unlink directly, because this
// class's own UnlinkAttachment would destroy the tree; LinkAttachment then teleports the surviving
// tree to the new marker.
bool Tolva_AnimationAttachment_ClientContainerInstance::MoveAttachment(Tolva_Animation* pxParent, unsigned int uMarkerHash,
                                                                       bool bDeleteOnUnlink)
{
    if (m_pxParent)
    {
        // The base unlink keeps the instance; with delete-on-unlink set it
        // would free the attachment the link below then runs on.
        SetDeleteOnUnlink(false);
        Tolva_AnimationAttachment::UnlinkAttachment();
    }
    bool const bLinked = LinkAttachment(pxParent, uMarkerHash, bDeleteOnUnlink);
    // The tree was kept for a link that did not come about, so it is removed as an ordinary unlink
    // would do.
    if (!bLinked && !bDeleteOnUnlink)
    {
        m_xData.SetDisabled(true, this);
        m_xData.DestroyInstance(true, this);
    }
    return bLinked;
}

bool Tolva_AnimationAttachment_ClientContainerInstance::MoveAttachment(Tolva_Animation* pxParent, char const* pszMarkerName,
                                                                       bool bDeleteOnUnlink)
{
    // A null name is passed on as hash 0.
    return MoveAttachment(pxParent, pszMarkerName ? Tolva_GetHashID(pszMarkerName) : 0u, bDeleteOnUnlink);
}

Tolva_AnimationAttachment* Tolva_AnimationAttachment_ClientContainerInstance::Clone(Tolva_Animation* pxNewParent)
{
    return FinishClone(new Tolva_AnimationAttachment_ClientContainerInstance(this), pxNewParent);
}

// Returns the first animation the walk meets, or null when there is no tree or no part has one.
// The pointer belongs to the tree and is not to be kept beyond it.
Tolva_Animation* Tolva_AnimationAttachment_ClientContainerInstance::GetAttachedAnimation() const
{
    Tolva_ClientContainerInstance* const pxInstance = m_xData.GetInstance();
    if (!pxInstance)
        return nullptr;
    Tolva_AnimationAttachment_ContainerInstance_Local::AnimSearch_Functor xSearch;
    pxInstance->Traverse(xSearch, Tolva_ContainerTraversalFlags());
    return xSearch.m_pxResult;
}

bool Tolva_AnimationAttachment_ClientContainerInstance::UpdateCachedPosition(
    Tolva_Animation_ModelSpaceTransforms const& rxTransforms, Tolva_Hierarchy_Skin const* pxSkin) const
{
    if (!Tolva_AnimationAttachment::UpdateCachedPosition(rxTransforms, pxSkin))
        return false;
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    // Without a world place nothing is recorded, yet the method still returns true because the
    // cached position itself was updated.
    if (GetWorldRelativePosition(&xPosition, &xOrientation))
        m_xData.RecordPositionChange(xPosition, xOrientation);
    return true;
}

void Tolva_AnimationAttachment_ClientContainerInstance::SetRespectMaterialOverrides(bool bRespect, bool bAttachments)
{
    Tolva_ClientContainerInstance* const pxInstance = m_xData.GetInstance();
    if (!m_xData.GetInterface() || !pxInstance)
        return;
    Tolva_Container_ClientFunctor_SetMaterialResponseOverride xSwitch(bRespect, bAttachments);
    Tolva_ContainerTraversalFlags xFlags;
    // The functor chooses the parts it has to reach, so its own flags are used rather than the
    // defaults.
    xSwitch.GetTraversalFlags(xFlags);
    pxInstance->Traverse(xSwitch, xFlags);
}

void Tolva_AnimationAttachment_ClientContainerInstance::ApplyLinearImpulseFromMsg(Tolva_Vector_3 const& rxOrigin,
                                                                                  Tolva_Vector_3 const& rxDirection,
                                                                                  Tolva_Vector_3 const& rxOffset,
                                                                                  ApplyForceMsg_ImpulseData const& rxData, int iBodyHandle)
{
    Tolva_ClientContainerInstance* const pxInstance = m_xData.GetInstance();
    // Without a server message handler or a tree the impulse is dropped, not kept for later.
    if (!Tolva_Network::GetProjectServerMessageHandler() || !pxInstance)
        return;
    Tolva_Container_ClientFunctor_ApplyImpulse(rxOrigin, rxDirection, rxOffset, rxData, iBodyHandle).Run(*pxInstance);
}

// ---- bone kind ----

Tolva_AnimationAttachment_BoneRelativeClientContainerInstance::Tolva_AnimationAttachment_BoneRelativeClientContainerInstance(
    unsigned int uContainerHash, Tolva_Container_InputState const& rxState, unsigned int uOwnerGuid)
    : m_xData(uContainerHash, rxState, uOwnerGuid)
{
    m_xData.CreateInstance(this);
}

Tolva_AnimationAttachment_BoneRelativeClientContainerInstance::Tolva_AnimationAttachment_BoneRelativeClientContainerInstance(
    Tolva_AnimationAttachment_BoneRelativeClientContainerInstance const* pxSource)
    : Tolva_AnimationAttachment_BoneRelative(pxSource), m_xData(pxSource->m_xData)
{
    m_xData.CreateInstance(this);
}

Tolva_AnimationAttachment_BoneRelativeClientContainerInstance::~Tolva_AnimationAttachment_BoneRelativeClientContainerInstance()
{
    m_xData.DestroyInstance(false, this);
}

bool Tolva_AnimationAttachment_BoneRelativeClientContainerInstance::LinkAttachment(Tolva_Animation* pxParent,
                                                                                   unsigned int uMarkerHash,
                                                                                   bool bDeleteOnUnlink)
{
    if (!Tolva_AnimationAttachment::LinkAttachment(pxParent, uMarkerHash, bDeleteOnUnlink))
        return false;
    m_xData.SetDisabled(false, this);
    return true;
}

void Tolva_AnimationAttachment_BoneRelativeClientContainerInstance::UnlinkAttachment()
{
    if (m_pxParent)
    {
        // Same order as for the marker kind: disable and destroy while the parent is set, then let
        // the base unlink.
        m_xData.SetDisabled(true, this);
        m_xData.DestroyInstance(true, this);
    }
    Tolva_AnimationAttachment::UnlinkAttachment();
}

Tolva_AnimationAttachment* Tolva_AnimationAttachment_BoneRelativeClientContainerInstance::Clone(Tolva_Animation* pxNewParent)
{
    return FinishClone(new Tolva_AnimationAttachment_BoneRelativeClientContainerInstance(this), pxNewParent);
}

bool Tolva_AnimationAttachment_BoneRelativeClientContainerInstance::UpdateCachedPosition(
    Tolva_Animation_ModelSpaceTransforms const& rxTransforms, Tolva_Hierarchy_Skin const* pxSkin) const
{
    // With no bone to follow, the stored offset is itself the cached place, and the rotation is
    // turned from a quaternion into a matrix. The base update is needed only when there is a bone.
    if (m_iBoneIndex < 0)
        SetCachedPositionAndOrient(m_xBoneRelativePosition, Tolva_AnimationAttachment_QuatMatrix(m_xBoneRelativeRotation));
    else if (!Tolva_AnimationAttachment_BoneRelative::UpdateCachedPosition(rxTransforms, pxSkin))
        return false;
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    if (GetWorldRelativePosition(&xPosition, &xOrientation))
        m_xData.RecordPositionChange(xPosition, xOrientation);
    return true;
}

// ---- a container's own attachment part on one of its meshes ----

Tolva_AnimationAttachment_ContainerInstance_Internal::Tolva_AnimationAttachment_ContainerInstance_Internal(
    Tolva_ClientContainerInstance_Attachment* pxPart)
    : m_pxPart(pxPart)
{
}

// The part belongs to the source's container, so the clone must not point at it. A null part is
// why the other methods check m_pxPart before using it.
Tolva_AnimationAttachment* Tolva_AnimationAttachment_ContainerInstance_Internal::Clone(Tolva_Animation* pxNewParent)
{
    // The copied animation gets a place holder: no part, no marker.
    return FinishClone(new Tolva_AnimationAttachment_ContainerInstance_Internal(nullptr), pxNewParent);
}

// Turns the marker's place into the child's place. The outputs are written only when there is a
// child; they start as the marker's place and are replaced when the attachment definition has an
// offset.
bool Tolva_AnimationAttachment_ContainerInstance_Internal::GetPlacement(Tolva_Vector_3 const& rxPosition,
                                                                        Tolva_Matrix_3x3 const& rxOrientation,
                                                                        Tolva_Vector_3& rxOutPosition,
                                                                        Tolva_Matrix_3x3& rxOutOrientation) const
{
    if (!m_pxPart || !m_pxPart->GetChild())
        return false;
    rxOutPosition = rxPosition;
    rxOutOrientation = rxOrientation;
    if (m_pxPart->GetAttachmentDefinition().GetAttachmentFlags() & Tolva_Container_Attachment::kuFlagHasOffset)
        m_pxPart->GetAttachmentDefinition().ApplyOffset(rxPosition, rxOrientation, rxOutPosition, rxOutOrientation);
    return true;
}

// Requires a part with a child and does not check for it; ApplyPlace and Render both make sure of
// that first.
void Tolva_AnimationAttachment_ContainerInstance_Internal::OnPositionChange(Tolva_Vector_3 const& rxPosition,
                                                                            Tolva_Matrix_3x3 const& rxOrientation)
{
    if (Tolva_AnimationAttachment_ContainerInstance_Local::IsSamePlace(rxPosition, rxOrientation, m_xLastPosition, m_xLastOrientation))
        return;
    m_pxPart->GetChild()->OnPositionChange(rxPosition, rxOrientation, true);
    m_xLastPosition = rxPosition;
    m_xLastOrientation = rxOrientation;
}

void Tolva_AnimationAttachment_ContainerInstance_Internal::ApplyPlace(Tolva_Vector_3 const& rxPosition,
                                                                      Tolva_Matrix_3x3 const& rxOrientation)
{
    // Checked again because time passes between recording and applying, and the child may have
    // gone in the meantime. The place already includes the offset, so it must not be added again
    // here.
    if (m_pxPart && m_pxPart->GetChild())
        OnPositionChange(rxPosition, rxOrientation);
}

bool Tolva_AnimationAttachment_ContainerInstance_Internal::UpdateCachedPosition(
    Tolva_Animation_ModelSpaceTransforms const& rxTransforms, Tolva_Hierarchy_Skin const* pxSkin) const
{
    if (!Tolva_AnimationAttachment::UpdateCachedPosition(rxTransforms, pxSkin))
        return false;
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    Tolva_Vector_3 xPlacement;
    Tolva_Matrix_3x3 xPlacementOrientation;
    // The child tree moves bodies, effects and lights of the main thread:
    // the bone update only records where it goes.
    if (GetWorldRelativePosition(&xPosition, &xOrientation) && GetPlacement(xPosition, xOrientation, xPlacement, xPlacementOrientation))
        RecordPlace(xPlacement, xPlacementOrientation);
    return true;
}

void Tolva_AnimationAttachment_ContainerInstance_Internal::Render(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                                                  unsigned int uFlags)
{
    Tolva_Vector_3 xPlacement;
    Tolva_Matrix_3x3 xPlacementOrientation;
    if (!GetPlacement(rxPosition, rxOrientation, xPlacement, xPlacementOrientation))
        return;
    // The draw is on the main thread: the place drawn is the place.
    ForgetPendingPlace();
    // Moves the child before drawing it, so the draw uses the place just passed in and not that of
    // the last bone update.
    OnPositionChange(xPlacement, xPlacementOrientation);
    m_pxPart->GetChild()->Render(uFlags, Tolva_AnimationAttachment_ContainerInstance_Local::RenderTraversal());
}

void Tolva_AnimationAttachment_ContainerInstance_Internal::RenderWithCallback(Tolva_AnimationAttachment_RenderCB& rxCallback,
                                                                              bool bShadowPass, unsigned int uFlags) const
{
    if (m_pxPart && m_pxPart->GetChild())
        m_pxPart->GetChild()->RenderWithCallback(rxCallback, bShadowPass, uFlags);
}

void Tolva_AnimationAttachment_ContainerInstance_Internal::UpdateCoarseBoundingSphere()
{
    // Needs only the part and not a child, unlike the render methods.
    if (m_pxPart)
        m_pxPart->UpdateCachedBoundingBox();
}

bool Tolva_AnimationAttachment_ContainerInstance_Internal::GetCoarseBoundingSphere(Tolva_Vector_3& rxCentre, float& rfRadius) const
{
    return m_pxPart && m_pxPart->GetCoarseBoundingSphere(rfRadius, rxCentre);
}
