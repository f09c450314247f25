/*
 * Keeps the server's tree of container parts, in which collections hold child slots and the other
 * kinds are leaves. A state given to a collection is merged with its overrides, run through its
 * state machine and passed down slot by slot; changed collections wait in the interface's map
 * until HandleEvents runs their events. A unique id spells the path of slots to a part, so a part
 * needs its id before Initialise. Masks gathered on the way let traversals skip branches. Saves
 * are a flat run of records, matched back to parts by id, hash and kind.
 */
#include "Tolva/Independent/Entity/Container/Tolva_ServerContainerInstance.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Events/Tolva_EventContextCollection.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Constraints.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerEventContexts.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_PhysicalParts.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_VisualParts.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_Constraint.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace Tolva_ServerContainerInstance_Local
{
namespace
{
namespace K = Tolva_ContainerClass;
using Tolva_ContainerStateHash::kuOff;

constexpr unsigned int kuPoseBytes = 28;
constexpr unsigned int kuPhysicsBytes = 52;
constexpr unsigned int kuSharedMeshBytes = 40;
// Children whose states a collection works out together (their scratch
// lives on the stack of every state change).
constexpr unsigned int kuMaxSlotsAtOnce = 64;

unsigned int ClampInputs(unsigned int uCount)
{
    // The result lies between 1 and kuMaxEntries. ChangeState gives each slot room for
    // kuMaxEntries hashes, so a larger count would run into the next slot's share, and it uses 0
    // to mark an empty slot, which this can never return.
    return uCount < 1 ? 1u : (uCount > Tolva_Container_InputState::kuMaxEntries ? Tolva_Container_InputState::kuMaxEntries : uCount);
}

float Clamp(float fValue, float fMin, float fMax)
{
    // A NaN fails both comparisons and comes back unchanged, which is why SetHealth and
    // ApplyDamage test for a finite value before they clamp.
    return fValue < fMin ? fMin : (fValue > fMax ? fMax : fValue);
}

void WritePhysics(Tolva_Chunk_Stream& rxStream, Tolva_Container_PosOrientVel const& rxData)
{
    // The order is part of the save format: ReadStoredPhysics reads position, orientation, linear
    // velocity and angular velocity in the same order. The frame number is not saved.
    rxStream << rxData.xPosition << rxData.xOrientation << rxData.xLinearVelocity << rxData.xAngularVelocity;
}

// A part's stored pose from a save record: the pose, and with bVelocities
// both velocities, over what it held (or a new one) when all of it arrived;
// the owner counts it.
bool ReadStoredPhysics(Tolva_RecordReader& rxIn, std::unique_ptr<Tolva_Container_PosOrientVel>& rxData, bool bVelocities,
                       Tolva_ServerContainerInstance_Owner* pxOwner)
{
    // Reading into a copy means a record without velocities keeps those already held, and one cut
    // short returns before rxData is touched.
    Tolva_Container_PosOrientVel xRead = rxData ? *rxData : Tolva_Container_PosOrientVel();
    if (!rxIn.Read(xRead.xPosition) || !rxIn.Read(xRead.xOrientation))
        return false;
    if (bVelocities && (!rxIn.Read(xRead.xLinearVelocity) || !rxIn.Read(xRead.xAngularVelocity)))
        return false;
    rxData = std::make_unique<Tolva_Container_PosOrientVel>(xRead);
    if (pxOwner)
        pxOwner->AddStoredPhysics();
    return true;
}

// A part's stored pose taken from a body: true when the part had none.
bool StoreFromBody(std::unique_ptr<Tolva_Container_PosOrientVel>& rxStored, Tolva_Physics_Object const* pxBody)
{
    if (!pxBody)
        return false;
    bool const bCreated = !rxStored;
    if (bCreated)
        rxStored = std::make_unique<Tolva_Container_PosOrientVel>();
    Tolva_Container_PosOrientVel& rxData = *rxStored;
    rxData.xPosition = pxBody->GetPosition();
    rxData.xOrientation = Tolva_Quat(pxBody->GetOrientation());
    // A sleeping or non-dynamic body is stored at rest, so velocities from an earlier store do not
    // linger in a pose that is used again.
    if (pxBody->IsAsleep() || pxBody->GetType() != Tolva_Physics_Object::TYPE_DYNAMIC)
    {
        rxData.xLinearVelocity = Tolva_Vector_3();
        rxData.xAngularVelocity = Tolva_Vector_3();
    }
    else
        pxBody->GetVelocities(rxData.xLinearVelocity, rxData.xAngularVelocity);
    // The physics writer compares this stamp with its own frame number to tell freshly stored
    // poses from older ones.
    rxData.uFrameNumber = Tolva_Timers::GetFrameNumber();
    return bCreated;
}

// Both velocities of a stored pose; false without one.
bool GetVelocities(Tolva_Container_PosOrientVel const* pxData, Tolva_Vector_3& rxLinear, Tolva_Vector_3& rxAngular)
{
    if (!pxData)
        return false;
    rxLinear = pxData->xLinearVelocity;
    rxAngular = pxData->xAngularVelocity;
    return true;
}

// A mesh's stored pose, else its collection's.
Tolva_Container_PosOrientVel const* OwnOrParent(std::unique_ptr<Tolva_Container_PosOrientVel> const& rxStored,
                                                Tolva_ServerContainerInstance const* pxParent)
{
    // The fallback goes one level up and no further: if the direct parent has no stored pose
    // either, the result is null.
    return rxStored ? rxStored.get() : (pxParent ? pxParent->GetStoredPhysicsData() : nullptr);
}

// A stored pose for the create message, when there is one and the part is on.
void FillPose(Tolva_Container_Create_Stream& rxStream, Tolva_ServerContainerInstance const& rxPart,
              std::unique_ptr<Tolva_Container_PosOrientVel> const& rxStored)
{
    if (rxStored && !rxPart.IsOff())
        rxStream << Tolva_Container_PhysicsParam{rxStored->xPosition, rxStored->xOrientation, rxPart.GetUniqueID()};
}

void ClampInto(Tolva_Vector_3& rxPosition, Tolva_Bounding_Box const& rxBox)
{
    // Each axis is limited on its own, so a point outside the box moves to the nearest point in
    // it: x = 12 with maxX = 10 becomes 10 while y and z stay if they are in range.
    rxPosition.x = Clamp(rxPosition.x, rxBox.minX, rxBox.maxX);
    rxPosition.y = Clamp(rxPosition.y, rxBox.minY, rxBox.maxY);
    rxPosition.z = Clamp(rxPosition.z, rxBox.minZ, rxBox.maxZ);
}

// One save record: the header, then the payload gathered in rxPayload.
void WriteRecord(Tolva_Chunk_Stream& rxStream, Tolva_ServerContainerInstance const& rxInstance, unsigned short usVersion,
                 Tolva_Chunk_Memory_Stream const& rxPayload)
{
    // The header has 16 bits for the size, so a payload must stay below 65536 bytes. The size goes
    // in front of the payload, which is why the payload is gathered in memory first.
    unsigned int const uSize = rxPayload.GetPosition();
    rxInstance.WriteHeader(rxStream, static_cast<unsigned short>(uSize), usVersion);
    if (uSize > 0)
        rxStream.Write(uSize, rxPayload.GetBuffer());
}

// The save records of a single float (a health), version 0. A newer version
// is passed over; the value read is handed to fnSet.
void WriteFloatRecord(Tolva_Chunk_Stream& rxStream, Tolva_ServerContainerInstance const& rxInstance, float fValue)
{
    Tolva_Chunk_Memory_Stream xPayload(8u);
    xPayload << fValue;
    WriteRecord(rxStream, rxInstance, 0, xPayload);
}

template <class TSet>
bool ReadFloatRecord(Tolva_Chunk_Stream& rxStream, unsigned short usVersion, TSet&& fnSet)
{
    // True here means that nothing went wrong, not that fnSet was called: the part keeps the value
    // it had.
    if (usVersion != 0)
        return true;
    Tolva_RecordReader xIn(rxStream);
    float fValue = 0.0f;
    if (!xIn.Read(fValue))
        return false;
    fnSet(fValue);
    return true;
}

// The fixed front of a save record, read as raw bytes. Its fields must keep the order and widths
// that WriteHeader streams, without padding between them; the assert below holds the total size to
// kuHeaderSize.
struct Header
{
    unsigned short usSize = 0;
    unsigned short usVersion = 0;
    unsigned int uUniqueID = 0;
    unsigned int uContainerHash = 0;
    unsigned int uClassification = 0;
};
static_assert(sizeof(Header) == Tolva_ServerContainerInstance::kuHeaderSize);

// The kinds a collection switches through SwitchOnOff and finds without a
// call keep the base state change and look-up: an override there would
// never be called from a parent.
template <class T>
constexpr bool KeepsBaseSwitching()
{
    using Change = bool (Tolva_ServerContainerInstance::*)(Tolva_Container_InputState const&, Tolva_Container_ServerFunctor_NonConst*);
    using Find = Tolva_ServerContainerInstance* (Tolva_ServerContainerInstance::*)(unsigned int);
    // The type of &T::ChangeState names the class that declares the function. A kind that merely
    // inherits it gives a pointer to a base member, while an override gives a pointer to a member
    // of T, and the comparison fails.
    return std::is_same_v<decltype(&T::ChangeState), Change> && std::is_same_v<decltype(&T::FindFromUniqueID_Internal), Find>;
}
static_assert(KeepsBaseSwitching<Tolva_ServerContainerInstance_Mesh>() && KeepsBaseSwitching<Tolva_ServerContainerInstance_Health>() &&
                  KeepsBaseSwitching<Tolva_ServerContainerInstance_TwoBodyConstraint>() &&
                  KeepsBaseSwitching<Tolva_ServerContainerInstance_OneBodyConstraint>() &&
                  KeepsBaseSwitching<Tolva_ServerContainerInstance_WaypointBlocker>(),
              "server part kinds other than collections keep the base state change and look-up");

bool ReadHeader(Tolva_Chunk_Stream& rxStream, Header& rxHeader)
{
    return rxStream.Read(sizeof rxHeader, &rxHeader) == sizeof rxHeader;
}
} // namespace
} // namespace Tolva_ServerContainerInstance_Local

namespace SCIL = Tolva_ServerContainerInstance_Local;

// ---------------------------------------------------------------- writer

void Tolva_Container_PhysicsParamWriter::WriteData(Tolva_Container_PosOrientVel const* pxData, unsigned int uUniqueID)
{
    // The capacity test comes before any write, so the cursor never goes past the room the writer
    // was given.
    if (!pxData || m_uCapacity == 0)
        return;
    // The two flags choose by age: m_bIfEqual lets through poses stored in frame m_uFrame and
    // m_bIfDifferent the rest. With both set every stored pose is written, with neither none is.
    bool const bSameFrame = pxData->uFrameNumber == m_uFrame;
    if (!(m_bIfEqual && bSameFrame) && !(m_bIfDifferent && !bSameFrame))
        return;
    m_pxCursor->xPosition = pxData->xPosition;
    m_pxCursor->xOrientation = pxData->xOrientation;
    m_pxCursor->uUniqueID = uUniqueID;
    ++m_pxCursor;
    --m_uCapacity;
}

// ---------------------------------------------------------------- interface

bool Tolva_ServerContainerInstance_Interface::RegisterForHandleEvents(Tolva_ServerContainerInstance_Collection& rxCollection, bool bWithParents,
                                                                      bool bWithChildren)
{
    // Climbs to the root one parent at a time. The children flag is off on the way up, so the
    // siblings of this collection are not registered.
    if (bWithParents && rxCollection.GetParent())
        RegisterForHandleEvents(*rxCollection.GetParent(), true, false);
    // The definition's flag saves the walk over the children when none has such an event. The walk
    // covers direct child collections and goes no deeper, since both flags are off in the inner
    // call.
    auto const& rxDefinition = static_cast<Tolva_Container_Collection const&>(rxCollection.GetDefinition());
    if (bWithChildren && rxDefinition.HasChildCollectionEvents())
        for (Tolva_ServerContainerInstance* const pxChild : rxCollection.GetChildren())
            if (pxChild && pxChild->GetClassification() == SCIL::K::kuCollection && pxChild->HasOnParentStateChangeEvent())
                RegisterForHandleEvents(static_cast<Tolva_ServerContainerInstance_Collection&>(*pxChild), false, false);
    // False speaks for this collection alone; its parents and children may have been registered by
    // the lines above.
    if (rxCollection.GetNumEventCaches() == 0)
        return false;
    Tolva_Container_System::RegisterServerEntityForHandleEvents(rxCollection.GetOwnerGuid());
    // The map does not replace an entry. Registering the same collection again is harmless and
    // gives true, while false means that another collection already holds this id.
    auto const xResult = m_xHandleEvents.emplace(rxCollection.GetUniqueID(), &rxCollection);
    return xResult.second || xResult.first->second == &rxCollection;
}

void Tolva_ServerContainerInstance_Interface::UnregisterForHandleEvents(Tolva_ServerContainerInstance_Collection const& rxCollection)
{
    // Collections call this before they drop their event caches, because the map holds plain
    // pointers and does not own them.
    m_xHandleEvents.erase(rxCollection.GetUniqueID());
}

void Tolva_ServerContainerInstance_Interface::HandleEvents(Tolva_EventContextCollection& rxContexts)
{
    // Taken out first: what the events register waits for the next pass.
    std::map<unsigned int, Tolva_ServerContainerInstance_Collection*> xPending;
    // The swap leaves m_xHandleEvents empty for new entries, so the loop below never walks a map
    // that is growing. Collections run in order of unique id, not in order of registration.
    xPending.swap(m_xHandleEvents);
    for (auto const& rxEntry : xPending)
        rxEntry.second->HandleEvents(rxContexts);
}

void Tolva_ServerContainerInstance_Interface::InitialiseEventContext()
{
    // An empty set of contexts is the sign that they have not been made yet; a filled one is left
    // alone, so repeated calls cost little.
    if (m_pxEventContexts && m_pxEventContexts->GetCount() == 0 && m_pxOwner)
        m_pxOwner->InitialiseEventContext();
}

bool Tolva_ServerContainerInstance_Interface::RegisterConstraint(Tolva_ServerContainerInstance_BaseConstraint& rxConstraint)
{
    // As with the event map, a second constraint under a taken id is refused with false and the
    // first one stays.
    auto const xResult = m_xConstraints.emplace(rxConstraint.GetUniqueID(), &rxConstraint);
    return xResult.second || xResult.first->second == &rxConstraint;
}

void Tolva_ServerContainerInstance_Interface::UnregisterConstraint(Tolva_ServerContainerInstance_BaseConstraint const& rxConstraint)
{
    m_xConstraints.erase(rxConstraint.GetUniqueID());
}

void Tolva_ServerContainerInstance_Interface::TraverseConstraints(Tolva_Container_ServerFunctor_Const& rxFunctor) const
{
    for (auto const& rxEntry : m_xConstraints)
        rxFunctor.Process(*rxEntry.second);
}

void Tolva_ServerContainerInstance_Interface::TraverseConstraints(Tolva_Container_ServerFunctor_NonConst& rxFunctor)
{
    for (auto const& rxEntry : m_xConstraints)
        rxFunctor.Process(*rxEntry.second);
}

// ---------------------------------------------------------------- base

Tolva_ServerContainerInstance::Tolva_ServerContainerInstance(Tolva_Container const& rxDefinition,
                                                             Tolva_ServerContainerInstance_Interface* pxInterface)
    : m_rxDefinition(rxDefinition),
      m_uNumInputs(rxDefinition.GetNumInputs()),
      m_fSwitchedOnTime(Tolva_Timers::GetLocalScaledTime()),
      m_bBlocksLinks(rxDefinition.ShouldBlockWaypointLinks() || rxDefinition.ShouldBlockWaypointLinksAtRuntime()),
      m_pxInterface(pxInterface)
{
    // A plain part's kind mask is just its own bit. The collection constructor replaces these
    // masks through RefreshTraversalFlags.
    m_xTraversal.m_uKindMask = SCIL::K::Bit(rxDefinition.GetClassification());
    m_xTraversal.m_uTests = Tolva_ContainerTraversalFlags::kuTestFeatures | Tolva_ContainerTraversalFlags::kuTestKinds;
    // Counts this instance as a user of the definition; the destructor gives the count back, so
    // the two calls must stay paired.
    Tolva_Container_System::AddDefinitionUser(rxDefinition);
}

Tolva_ServerContainerInstance::~Tolva_ServerContainerInstance()
{
    // The links are unblocked while the definition is still held, because BlockLink reads it and
    // passes it to the owner. Releasing the definition has to stay last.
    if (m_uFlags & kuFlagLinksBlocked)
        BlockLink(false, false);
    Tolva_Container_System::ReleaseDefinitionUser(m_rxDefinition);
}

unsigned int Tolva_ServerContainerInstance::GetContainerHash() const { return m_rxDefinition.GetContainerHash(); }
unsigned int Tolva_ServerContainerInstance::GetClassification() const { return m_rxDefinition.GetClassification(); }

void Tolva_ServerContainerInstance::Initialise(Tolva_ServerContainerInstance_Collection* pxParent,
                                               Tolva_ServerContainerInstance_Properties& rxProperties)
{
    // The unique id is not set here: the parent collection calls SetUniqueID first, and overrides
    // such as the constraints' Initialise rely on it.
    m_pxParent = pxParent;
    m_uOwnerGuid = rxProperties.uOwnerGuid;
}

void Tolva_ServerContainerInstance::FillForcedOffInstanceParam(Tolva_Container_Create_Stream& rxStream) const
{
    if (IsForcedOff())
        rxStream << Tolva_Container_ForcedOffInstanceParam{m_uUniqueID};
}

bool Tolva_ServerContainerInstance::ForceOff()
{
    if (IsForcedOff())
        return false;
    // The flag is set before the state change, so code reached from ChangeState already finds the
    // part forced off, and a repeated ForceOff returns false.
    m_uFlags |= kuFlagForcedOff;
    ChangeState(Tolva_Container_InputState::s_xOffState, nullptr);
    return true;
}

void Tolva_ServerContainerInstance::PreStateChange(Tolva_Container_ServerFunctor_NonConst* pxFunctor)
{
    if (pxFunctor)
        pxFunctor->Process(*this);
}

void Tolva_ServerContainerInstance::PostStateChange(Tolva_Container_ServerFunctor_NonConst* pxFunctor)
{
    if (pxFunctor)
        pxFunctor->Process(*this);
}

bool Tolva_ServerContainerInstance::ChangeState(Tolva_Container_InputState const& rxState, Tolva_Container_ServerFunctor_NonConst* pxFunctor)
{
    // A plain part has no state machine, so its inputs boil down to one question: whether the
    // whole state is off.
    return SwitchOnOff(rxState.IsOff(), pxFunctor);
}

void Tolva_ServerContainerInstance::UpdateLinkBlock(bool bAllOff)
{
    // Acts on a change of state alone: going off lifts a block that is held, coming on asks for
    // one that is missing, and the other two cases do nothing.
    bool const bBlocked = (m_uFlags & kuFlagLinksBlocked) != 0;
    if (bBlocked && bAllOff)
        BlockLink(false, false);
    else if (!bBlocked && !bAllOff)
        BlockLink(true, false);
}

void Tolva_ServerContainerInstance::MarkSwitchedOn() { m_fSwitchedOnTime = Tolva_Timers::GetLocalScaledTime(); }

Tolva_Container_InputState const& Tolva_ServerContainerInstance::GetInputState() const
{
    // Both are shared static states, so a plain part does not store a state of its own.
    return IsOff() ? Tolva_Container_InputState::s_xOffState : Tolva_Container_InputState::s_xOnState;
}

Tolva_ServerContainerInstance* Tolva_ServerContainerInstance::FindFromUniqueID(unsigned int uUniqueID)
{
    // The walk takes the first level from the top byte of the id, so the id goes through
    // ToRelative once here. kuNone names no part and is turned away before that.
    return uUniqueID == Tolva_ContainerUID::kuNone ? nullptr : FindFromUniqueID_Internal(Tolva_ContainerUID::ToRelative(uUniqueID));
}

Tolva_ServerContainerInstance_Collection* Tolva_ServerContainerInstance::FindFromUniqueID_Collection(unsigned int uUniqueID)
{
    Tolva_ServerContainerInstance* const pxFound = FindFromUniqueID(uUniqueID);
    // The classification test is what makes the cast valid; an id that leads to another kind of
    // part gives null.
    return pxFound && pxFound->GetClassification() == SCIL::K::kuCollection ? static_cast<Tolva_ServerContainerInstance_Collection*>(pxFound)
                                                                         : nullptr;
}

Tolva_ServerContainerInstance_Mesh* Tolva_ServerContainerInstance::FindFromUniqueID_Mesh(unsigned int uUniqueID)
{
    Tolva_ServerContainerInstance* const pxFound = FindFromUniqueID(uUniqueID);
    return pxFound && pxFound->GetClassification() == SCIL::K::kuMesh ? static_cast<Tolva_ServerContainerInstance_Mesh*>(pxFound) : nullptr;
}

Tolva_ServerContainerInstance* Tolva_ServerContainerInstance::FindFromUniqueID_Safe(unsigned int uUniqueID, unsigned int uContainerHash,
                                                                                    unsigned int uClassification)
{
    Tolva_ServerContainerInstance* const pxFound = FindFromUniqueID(uUniqueID);
    // Hash and kind must match as well as the id. A save record whose slot now holds a different
    // definition then finds no part, instead of handing its payload to a reader with another
    // layout.
    return pxFound && pxFound->GetContainerHash() == uContainerHash && pxFound->GetClassification() == uClassification ? pxFound : nullptr;
}

Tolva_ServerContainerInstance_Collection* Tolva_ServerContainerInstance::FindFromUniqueID_CollectionOrParent(unsigned int uUniqueID)
{
    // An id whose last byte is 0 names no slot below a parent, so it is looked up as it stands.
    if (uUniqueID == Tolva_ContainerUID::kuNone || (uUniqueID & 0xFFu) == 0)
        return FindFromUniqueID_Collection(uUniqueID);
    // The last byte of an id is the slot plus one and the bytes above it are the parent's id. For
    // 0x0203 the parent is 0x02 and the slot is 0x03 - 1 = 2.
    Tolva_ServerContainerInstance_Collection* const pxParent = FindFromUniqueID_Collection(uUniqueID >> 8);
    if (!pxParent)
        return nullptr;
    unsigned int const uSlot = (uUniqueID & 0xFFu) - 1;
    std::vector<Tolva_ServerContainerInstance*> const& rxChildren = pxParent->GetChildren();
    // When the slot is empty, out of range or holds a plain part, the answer is the collection
    // around it.
    if (uSlot < rxChildren.size() && rxChildren[uSlot] && rxChildren[uSlot]->GetClassification() == SCIL::K::kuCollection)
        return static_cast<Tolva_ServerContainerInstance_Collection*>(rxChildren[uSlot]);
    return pxParent;
}

void Tolva_ServerContainerInstance::BlockLink(bool bBlock, bool bRecalculate)
{
    // Definitions that block links neither normally nor at run time leave here, so callers need
    // not ask first.
    bool const bRuntime = m_rxDefinition.ShouldBlockWaypointLinksAtRuntime();
    if (!m_rxDefinition.ShouldBlockWaypointLinks() && !bRuntime)
        return;
    Tolva_ServerContainerInstance_Owner* const pxOwner = m_pxInterface ? m_pxInterface->GetOwner() : nullptr;
    if (!pxOwner)
        return;
    // Lifting a block does not depend on the owner being active, so a block can still be taken
    // back once the owner has gone inactive. The flag keeps a second lift from reaching the owner.
    if (!bBlock)
    {
        if (m_uFlags & kuFlagLinksBlocked)
        {
            pxOwner->BlockLinkForInstance(m_uUniqueID, m_rxDefinition, false);
            m_uFlags &= ~kuFlagLinksBlocked;
        }
        return;
    }
    // New blocks need an active owner. The flag stays clear when this turns the call away, so a
    // later call can still place the block.
    if (!pxOwner->IsOwnerActive())
        return;
    // Run-time links are worked out when the caller asks for it, and kuFlagLinksCalculated then
    // makes later calls skip the step and reuse the result.
    if (bRecalculate && bRuntime && !(m_uFlags & kuFlagLinksCalculated))
    {
        // A block already in place is lifted before the links are worked out again. Clearing the
        // flag also lets the last step place the block anew.
        if (m_uFlags & kuFlagLinksBlocked)
        {
            pxOwner->BlockLinkForInstance(m_uUniqueID, m_rxDefinition, false);
            m_uFlags &= ~kuFlagLinksBlocked;
        }
        pxOwner->CalculateLinkToBlock(m_uUniqueID, m_rxDefinition);
        m_uFlags |= kuFlagLinksCalculated;
    }
    // Calls to the owner come in pairs: the flag lets one block through until it has been lifted
    // again.
    if (!(m_uFlags & kuFlagLinksBlocked))
    {
        pxOwner->BlockLinkForInstance(m_uUniqueID, m_rxDefinition, true);
        m_uFlags |= kuFlagLinksBlocked;
    }
}

void Tolva_ServerContainerInstance::BlockLinkAtRuntime(bool bBlock)
{
    // Definitions that block links without the run-time flag are left to UpdateLinkBlock and are
    // not touched here.
    if (m_rxDefinition.ShouldBlockWaypointLinksAtRuntime())
        BlockLink(bBlock, true);
}

void Tolva_ServerContainerInstance::WriteHeader(Tolva_Chunk_Stream& rxStream, unsigned short usSize, unsigned short usVersion) const
{
    // ReadHeader reads these values back as one Header struct, so order and widths must match it:
    // size, version, id, hash, kind.
    rxStream << usSize << usVersion << m_uUniqueID << GetContainerHash() << GetClassification();
}

int Tolva_ServerContainerInstance::SkipHeader(Tolva_Chunk_Stream& rxStream)
{
    SCIL::Header xHeader;
    // The result is the size of the payload passed over. 0 is a valid answer for a header without
    // payload, and -1 means the stream ended too soon.
    if (!SCIL::ReadHeader(rxStream, xHeader) || rxStream.Skip(xHeader.usSize) != xHeader.usSize)
        return -1;
    return xHeader.usSize;
}

bool Tolva_ServerContainerInstance::ReadAllData(Tolva_Chunk_Stream& rxStream, Tolva_ServerContainerInstance* pxRoot,
                                                Tolva_ServerContainerInstance_Owner* pxOwner)
{
    int iMarker = 0;
    if (rxStream.Read(sizeof iMarker, &iMarker) != sizeof iMarker)
        return false;
    // WriteAllData puts 0 here when there was no root. That is a valid save without records or
    // terminator, so nothing more is read.
    if (iMarker != 1)
        return true;
    // Each payload is read whole and handed to its part as a stream of its
    // own, so a part can never read into the next record, and a record the
    // part does not know (a newer version) is passed over by its size.
    std::vector<unsigned char> xPayloadBytes;
    // The records end with the integer -1 in place of a header. A header starts with size and
    // version, two 16-bit values, so it could be taken for the end only if both were 0xFFFF.
    while (rxStream.PeekInt() != -1)
    {
        SCIL::Header xHeader;
        if (!SCIL::ReadHeader(rxStream, xHeader))
        {
            Tolva_CommandConsole::Printf("Container save record: cut short in a part header; the rest is not read");
            return false;
        }
        // One buffer serves all records and is resized for each, so the payload stream made from
        // it below is not used beyond its own round of the loop.
        xPayloadBytes.resize(xHeader.usSize);
        if (xHeader.usSize > 0 && rxStream.Read(xHeader.usSize, xPayloadBytes.data()) != xHeader.usSize)
        {
            Tolva_CommandConsole::Printf("Container save record: part 0x%08X claims %u bytes past the end; the rest is not read",
                                         xHeader.uUniqueID, static_cast<unsigned int>(xHeader.usSize));
            return false;
        }
        Tolva_ServerContainerInstance* const pxInstance =
            pxRoot ? pxRoot->FindFromUniqueID_Safe(xHeader.uUniqueID, xHeader.uContainerHash, xHeader.uClassification) : nullptr;
        // The payload has already been read, so the stream stands at the next header and the
        // record is dropped without losing its place.
        if (!pxInstance)
            continue;
        Tolva_Chunk_Memory_Stream xPayload(static_cast<void const*>(xPayloadBytes.data()), xHeader.usSize);
        // The part's result does not stop the load: the outer stream is already past this record,
        // so a payload that cannot be read costs one part its data and the rest go on.
        pxInstance->ReadFromChunkStream(xPayload, xHeader.usVersion, pxOwner);
    }
    int iTerminator = 0;
    // The loop only peeked at the terminator. Reading it here leaves the stream just behind this
    // block for whatever follows.
    return rxStream.Read(sizeof iTerminator, &iTerminator) == sizeof iTerminator;
}

void Tolva_ServerContainerInstance::WriteAllData(Tolva_Chunk_Stream& rxStream, Tolva_ServerContainerInstance const* pxRoot)
{
    if (!pxRoot)
    {
        rxStream << 0;
        return;
    }
    // The matching reader is ReadAllData: 1 announces records and -1 closes them. Both are written
    // as int, the type it reads them back with.
    rxStream << 1;
    pxRoot->WriteToChunkStream(rxStream);
    rxStream << -1;
}

// ---------------------------------------------------------------- collection

Tolva_ServerContainerInstance_Collection::Tolva_ServerContainerInstance_Collection(Tolva_Container const& rxDefinition,
                                                                                   Tolva_ServerContainerInstance_Interface* pxInterface,
                                                                                   void* pInstance)
    : Tolva_ServerContainerInstance(rxDefinition, pxInterface)
{
    // Lets ChangeState and the id walk tell collections from plain parts by reading a member,
    // without a virtual call.
    m_bCollection = true;
    m_xInputState.m_xState.SetHash(0, 0);
    std::vector<unsigned int> const& rxChildren = static_cast<Tolva_Container_Collection const&>(rxDefinition).GetChildren();
    m_xChildren.reserve(rxChildren.size());
    // Results are stored as they come, null included, so slot u is child u of the definition.
    // Unique ids, the health index and the state look-up by slot all rely on that.
    for (unsigned int const uChild : rxChildren)
        m_xChildren.push_back(Tolva_Container_System::CreateServerInstance(uChild, pxInterface, pInstance));
    RefreshTraversalFlags();
}

Tolva_ServerContainerInstance_Collection::~Tolva_ServerContainerInstance_Collection()
{
    // The children and caches go while this is still a whole collection; the base destructor
    // releases the definition after them.
    DeleteAllChildren();
    DeleteAllEvents();
}

void Tolva_ServerContainerInstance_Collection::DeleteAllChildren()
{
    // The loop variable is a reference, so each slot is set to null as soon as its part is gone
    // and code reached from a later destruction skips it rather than following a dead pointer.
    for (Tolva_ServerContainerInstance*& rpxChild : m_xChildren)
    {
        Tolva_Container_System::DestroyServerInstance(rpxChild);
        rpxChild = nullptr;
    }
    m_xChildren.clear();
}

void Tolva_ServerContainerInstance_Collection::DeleteAllEvents()
{
    // Unregistering comes first, since the pending map would otherwise keep a pointer to a
    // collection without caches. Without caches RegisterForHandleEvents takes no entry, so there
    // is nothing to remove.
    if (m_pxInterface && !m_xEventCaches.empty())
        m_pxInterface->UnregisterForHandleEvents(*this);
    m_xEventCaches.clear();
}

void Tolva_ServerContainerInstance_Collection::Initialise(Tolva_ServerContainerInstance_Collection* pxParent,
                                                          Tolva_ServerContainerInstance_Properties& rxProperties)
{
    Tolva_ServerContainerInstance::Initialise(pxParent, rxProperties);
    auto const& rxDefinition = static_cast<Tolva_Container_Collection const&>(m_rxDefinition);
    // The flag is inherited from the parent, so it must be set before the children are initialised
    // below. A collection without it therefore has no ancestor waiting for an animation end, and
    // OnAnimFinished stops its climb there.
    if (!rxDefinition.GetAnimFinishedNotifyList().empty() || (pxParent && (pxParent->GetFlags() & kuFlagAnimFinishedEvents)))
        m_uFlags |= kuFlagAnimFinishedEvents;
    for (unsigned int u = 0; u < m_xChildren.size(); ++u)
    {
        if (!m_xChildren[u])
            continue;
        // The id is built from this collection's own id, which has to be set by now. It comes
        // before the child's Initialise because that call derives the next level's ids from it and
        // registers constraints under theirs.
        m_xChildren[u]->SetUniqueID(Tolva_ContainerUID::MakeChild(m_uUniqueID, u));
        m_xChildren[u]->Initialise(this, rxProperties);
    }
    // Drops the caches of an earlier Initialise, which would otherwise be doubled and run each
    // event twice.
    DeleteAllEvents();
    // Caches of the events that run on the server half.
    Tolva_EventContextCollection xServerHalf;
    xServerHalf.SetFlags(Tolva_EventContextCollection::kucFlagServerHalf);
    for (Tolva_Event const& rxEvent : rxDefinition.GetEvents())
        if (rxEvent.CanCreateCache(xServerHalf))
            m_xEventCaches.push_back(std::make_unique<Tolva_Event::Cache>(rxEvent, xServerHalf));
    // The constructor's masks were made before any event cache existed, so the feature bit has to
    // be worked out again.
    RefreshTraversalFlags();
}

void Tolva_ServerContainerInstance_Collection::RefreshTraversalFlags()
{
    // Feature bit 1 stands for event caches on this collection or on a switched-on part below it.
    m_xTraversal.m_uFeatureMask = m_xEventCaches.empty() ? 0u : 1u;
    m_xTraversal.m_uKindMask = SCIL::K::Bit(SCIL::K::kuCollection);
    m_xTraversal.m_uTests = Tolva_ContainerTraversalFlags::kuTestFeatures | Tolva_ContainerTraversalFlags::kuTestKinds;
    for (Tolva_ServerContainerInstance const* const pxChild : m_xChildren)
    {
        // Parts that are off add nothing, so a collection whose meshes are all off has no mesh bit
        // and FindMesh passes it by. ChangeState repeats this rule and the two must agree.
        if (!pxChild || pxChild->IsOff())
            continue;
        Tolva_ContainerTraversalFlags const& rxChild = pxChild->GetTraversalFlags();
        m_xTraversal.m_uFeatureMask |= rxChild.m_uFeatureMask;
        m_xTraversal.m_uKindMask |= rxChild.m_uKindMask;
        m_xTraversal.m_uTests |= rxChild.m_uTests;
    }
}

namespace Tolva_ServerContainerInstance_Local
{
namespace
{
// Whether the traversal skips a child whose masks show nothing wanted.
bool IsPruned(Tolva_ContainerTraversalFlags const& rxChild, Tolva_ContainerTraversalFlags const& rxWanted)
{
    // A test counts only when both the part and the search ask for it. FindMesh asks for kinds
    // alone, so a part with no feature bit is not skipped on that account.
    unsigned int const uBoth = rxChild.m_uTests & rxWanted.m_uTests;
    if ((uBoth & Tolva_ContainerTraversalFlags::kuTestFeatures) && !(rxChild.m_uFeatureMask & rxWanted.m_uFeatureMask))
        return true;
    return (uBoth & Tolva_ContainerTraversalFlags::kuTestKinds) && !(rxChild.m_uKindMask & rxWanted.m_uKindMask);
}

template <class C, class F>
void TraverseCollection(C& rxCollection, F& rxFunctor, Tolva_ContainerTraversalFlags const& rxFlags)
{
    // A collection is handed to the functor before its children, and only if the search does not
    // test kinds or wants collections. A search for meshes still walks through it.
    if (!(rxFlags.m_uTests & Tolva_ContainerTraversalFlags::kuTestKinds) || (rxFlags.m_uKindMask & K::Bit(K::kuCollection)))
        rxFunctor.Process(rxCollection);
    for (auto* const pxChild : rxCollection.GetChildren())
    {
        // Tested before each child, so a functor that stops on the collection itself, or deep
        // inside one child, ends the walk without visiting the next sibling.
        if (rxFunctor.m_bStop)
            return;
        if (pxChild && !IsPruned(pxChild->GetTraversalFlags(), rxFlags))
            pxChild->Traverse(rxFunctor, rxFlags);
    }
}
} // namespace
} // namespace Tolva_ServerContainerInstance_Local

void Tolva_ServerContainerInstance_Collection::Traverse(Tolva_Container_ServerFunctor_Const& rxFunctor,
                                                        Tolva_ContainerTraversalFlags const& rxFlags) const
{
    SCIL::TraverseCollection(*this, rxFunctor, rxFlags);
}

void Tolva_ServerContainerInstance_Collection::Traverse(Tolva_Container_ServerFunctor_NonConst& rxFunctor,
                                                        Tolva_ContainerTraversalFlags const& rxFlags)
{
    SCIL::TraverseCollection(*this, rxFunctor, rxFlags);
}

bool Tolva_ServerContainerInstance_Collection::HasOnParentStateChangeEvent() const
{
    return static_cast<Tolva_Container_Collection const&>(m_rxDefinition).HasOnParentStateChangeEvent();
}

Tolva_ServerContainerInstance* Tolva_ServerContainerInstance_Collection::FindFromUniqueID_Internal(unsigned int uRelativeID)
{
    // Down the levels in a loop (every damage call finds its part by id):
    // only collections have children, so any other part ends the walk.
    for (Tolva_ServerContainerInstance_Collection* pxAt = this;;)
    {
        // Each level shifts one byte out at the top, so 0 means the path is used up and pxAt is
        // the part asked for.
        if (uRelativeID == 0)
            return pxAt;
        if (uRelativeID == Tolva_ContainerUID::kuNone)
            return nullptr;
        // The top byte is the slot plus one: 0x02030000 goes to slot 1 and then, shifted to
        // 0x03000000, to slot 2. A top byte of 0 with more bytes behind it wraps to the largest
        // unsigned value and fails the range test.
        unsigned int const uSlot = (uRelativeID >> 24) - 1;
        if (uSlot >= pxAt->m_xChildren.size() || !pxAt->m_xChildren[uSlot])
            return nullptr;
        Tolva_ServerContainerInstance* const pxChild = pxAt->m_xChildren[uSlot];
        uRelativeID <<= 8;
        // The base version is named outright to save the virtual call. This is valid because the
        // static assert on KeepsBaseSwitching forbids an override in the plain kinds it lists.
        if (!pxChild->m_bCollection)
            return pxChild->Tolva_ServerContainerInstance::FindFromUniqueID_Internal(uRelativeID);
        pxAt = static_cast<Tolva_ServerContainerInstance_Collection*>(pxChild);
    }
}

Tolva_ServerContainerInstance_Health* Tolva_ServerContainerInstance_Collection::FindHealth(bool bExcludeOff) const
{
    // The definition knows the slot of the health part, so no search is needed. A negative index
    // means there is none.
    short const iIndex = static_cast<Tolva_Container_Collection const&>(m_rxDefinition).FindHealthIndex();
    if (iIndex < 0 || static_cast<size_t>(iIndex) >= m_xChildren.size())
        return nullptr;
    Tolva_ServerContainerInstance* const pxChild = m_xChildren[static_cast<size_t>(iIndex)];
    // The slot may be empty or hold another kind of part, so the kind is checked before the cast.
    if (!pxChild || pxChild->GetClassification() != SCIL::K::kuHealth || (bExcludeOff && pxChild->IsOff()))
        return nullptr;
    return static_cast<Tolva_ServerContainerInstance_Health*>(pxChild);
}

Tolva_ServerContainerInstance* Tolva_ServerContainerInstance_Collection::FindFromHash(unsigned int uContainerHash)
{
    // Depth first in slot order, this collection before its children. With the same hash in
    // several places the first one met wins, so a match deep in slot 0 comes before one directly
    // in slot 1.
    if (GetContainerHash() == uContainerHash)
        return this;
    for (Tolva_ServerContainerInstance* const pxChild : m_xChildren)
    {
        if (!pxChild)
            continue;
        if (pxChild->GetContainerHash() == uContainerHash)
            return pxChild;
        if (pxChild->GetClassification() == SCIL::K::kuCollection)
            if (Tolva_ServerContainerInstance* const pxFound =
                    static_cast<Tolva_ServerContainerInstance_Collection*>(pxChild)->FindFromHash(uContainerHash))
                return pxFound;
    }
    return nullptr;
}

bool Tolva_ServerContainerInstance_Collection::HasDamageOverrideChanged(float fA, float fB) const
{
    return static_cast<Tolva_Container_Collection const&>(m_rxDefinition)
        .GetStateMachine()
        .HasDamageOverrideChanged(m_xInputState.m_xState, fA, fB);
}

bool Tolva_ServerContainerInstance_Collection::ForceOff()
{
    if (IsForcedOff())
        return false;
    m_uFlags |= kuFlagForcedOff;
    // An off state is built with as many entries as the current one, so each input of the
    // collection is given the off hash and not just the first.
    Tolva_Container_InputState xOff;
    xOff.SetCount(m_xInputState.m_xState.GetCount());
    for (unsigned int u = 0; u < xOff.GetCount(); ++u)
        xOff.SetHash(u, SCIL::kuOff);
    // The children are switched through the state machine's output; the forced-off flag is put on
    // this collection and not on them.
    ChangeState(xOff, nullptr);
    return true;
}

void Tolva_ServerContainerInstance_Collection::PreStateChange(Tolva_Container_ServerFunctor_NonConst* pxFunctor)
{
    // Without a functor no part has anything to do: the entity brackets
    // every state change with these, so the walk is not made for nothing.
    if (!pxFunctor)
        return;
    // The parent goes to the functor before its children, here and in PostStateChange.
    Tolva_ServerContainerInstance::PreStateChange(pxFunctor);
    for (Tolva_ServerContainerInstance* const pxChild : m_xChildren)
        if (pxChild)
            pxChild->PreStateChange(pxFunctor);
}

void Tolva_ServerContainerInstance_Collection::PostStateChange(Tolva_Container_ServerFunctor_NonConst* pxFunctor)
{
    // Without a functor no part has anything to do: the entity brackets
    // every state change with these, so the walk is not made for nothing.
    if (!pxFunctor)
        return;
    Tolva_ServerContainerInstance::PostStateChange(pxFunctor);
    for (Tolva_ServerContainerInstance* const pxChild : m_xChildren)
        if (pxChild)
            pxChild->PostStateChange(pxFunctor);
}

bool Tolva_ServerContainerInstance_Collection::ChangeState(Tolva_Container_InputState const& rxState,
                                                           Tolva_Container_ServerFunctor_NonConst* pxFunctor)
{
    // The new state is merged into the stored one together with the override flags. From here on
    // the stored state counts, not rxState, so overrides also reach the children.
    bool bChanged = Tolva_Container_InputStateWithOverride::ChangeState(m_xInputState.m_xState, m_xInputState.m_uOverrideFlags, rxState);
    // The results are joined with |= on purpose here and in the loop below: a || would skip the
    // call once something had changed, and the remaining parts would keep their old state.
    bChanged |= Tolva_ServerContainerInstance::ChangeState(m_xInputState.m_xState, pxFunctor);
    auto const& rxDefinition = static_cast<Tolva_Container_Collection const&>(m_rxDefinition);
    Tolva_Container_OutputState xOutput;
    // The health is handed over as a callback, so the search for the health part is made by the
    // state machine when it wants the value.
    rxDefinition.GetStateMachine().ConvertStateHealthOnDemand(
        m_xInputState.m_xState,
        [this] {
            // A health part that is off still counts, and a collection without one is treated as
            // having full health.
            Tolva_ServerContainerInstance_Health const* const pxHealth = FindHealth(false);
            return pxHealth ? pxHealth->GetHealthPercent() : 100.0f;
        },
        xOutput);
    std::vector<unsigned int> const& rxHashes = rxDefinition.GetChildren();
    // The traversal masks are gathered as the children change (the same
    // result as RefreshTraversalFlags, without a second walk over them).
    Tolva_ContainerTraversalFlags xMasks;
    xMasks.m_uFeatureMask = m_xEventCaches.empty() ? 0u : 1u;
    xMasks.m_uKindMask = SCIL::K::Bit(SCIL::K::kuCollection);
    xMasks.m_uTests = Tolva_ContainerTraversalFlags::kuTestFeatures | Tolva_ContainerTraversalFlags::kuTestKinds;
    // Invariant outputs ("on" anywhere, or nothing but "off") give every
    // child the same state: no child needs looking up in the states.
    unsigned int const uUniform = xOutput.GetUniformChildState();
    // One named state: the children are found in its entries in one pass
    // (up to kuMaxSlotsAtOnce slots; a larger collection asks per child).
    // The slot's own definition (attachments already followed) gave the
    // child's input count when it was built.
    unsigned int const uSlots = static_cast<unsigned int>(m_xChildren.size());
    unsigned int auSlotHashes[SCIL::kuMaxSlotsAtOnce];
    unsigned int auSlotInputs[SCIL::kuMaxSlotsAtOnce];
    // One flat table with kuMaxEntries places per slot: the states of slot u start at u *
    // kuMaxEntries, however few inputs the child uses.
    unsigned int auSlotStates[SCIL::kuMaxSlotsAtOnce * Tolva_Container_InputState::kuMaxEntries];
    bool bSlotsResolved = false;
    if (!uUniform && uSlots <= SCIL::kuMaxSlotsAtOnce)
    {
        // The definition's own list when it covers every slot.
        unsigned int const* puSlotHashes = rxHashes.data();
        if (rxHashes.size() < uSlots)
        {
            // Slots beyond the definition's list get hash 0, so the look-up can read uSlots
            // entries without running past the end of the list.
            for (unsigned int u = 0; u < uSlots; ++u)
                auSlotHashes[u] = u < rxHashes.size() ? rxHashes[u] : 0u;
            puSlotHashes = auSlotHashes;
        }
        // An empty slot is marked with 0 inputs. If a functor fills it during the walk, the new
        // child's clamped count is at least 1, the comparison below fails and the child is asked
        // for alone.
        for (unsigned int u = 0; u < uSlots; ++u)
            auSlotInputs[u] = m_xChildren[u] ? SCIL::ClampInputs(m_xChildren[u]->GetNumInputs()) : 0u;
        // When this gives false the table is not used, and each child takes the last branch of the
        // loop.
        bSlotsResolved = xOutput.GetChildStatesForSlots(puSlotHashes, auSlotInputs, uSlots, auSlotStates);
    }
    // The size is asked each time round: a functor is free to change the
    // tree under the walk (a slot filled or refilled since is asked alone).
    for (unsigned int u = 0; u < m_xChildren.size(); ++u)
    {
        Tolva_ServerContainerInstance* const pxChild = m_xChildren[u];
        if (!pxChild)
            continue;
        // A plain child needs no more than whether all its inputs are off.
        bool const bPlain = !pxChild->m_bCollection;
        if (uUniform)
        {
            bool const bOn = uUniform == Tolva_ContainerStateHash::kuOn;
            // A child collection needs a state with its own number of inputs, while a plain part
            // is served by the bare on or off.
            bChanged |= bPlain ? pxChild->SwitchOnOff(!bOn, pxFunctor)
                               : pxChild->ChangeState(Tolva_Container_InputState::GetUniform(bOn, pxChild->GetNumInputs()), pxFunctor);
        }
        else if (bSlotsResolved && u < uSlots && auSlotInputs[u] == SCIL::ClampInputs(pxChild->GetNumInputs()))
        {
            unsigned int const* const puStates = &auSlotStates[u * Tolva_Container_InputState::kuMaxEntries];
            if (bPlain)
            {
                // A plain part goes off when each of its inputs is off: with two inputs, one off
                // and one named state keep it on.
                bool bAllOff = true;
                for (unsigned int j = 0; j < auSlotInputs[u]; ++j)
                    bAllOff &= Tolva_ContainerStateHash::IsOff(puStates[j]);
                bChanged |= pxChild->SwitchOnOff(bAllOff, pxFunctor);
            }
            else
            {
                Tolva_Container_InputState xChild;
                xChild.SetCount(auSlotInputs[u]);
                for (unsigned int j = 0; j < auSlotInputs[u]; ++j)
                    xChild.SetHash(j, puStates[j]);
                bChanged |= pxChild->ChangeState(xChild, pxFunctor);
            }
        }
        else
        {
            Tolva_Container_InputState xChild;
            // The slow path, for collections with more than kuMaxSlotsAtOnce slots, for look-ups
            // that were refused and for children changed during the walk. A slot without a hash in
            // the definition asks with 0.
            xOutput.GetChildInputStateForInputs(u < rxHashes.size() ? rxHashes[u] : 0u, pxChild->GetNumInputs(), xChild);
            bChanged |= bPlain ? pxChild->SwitchOnOff(xChild.IsOff(), pxFunctor) : pxChild->ChangeState(xChild, pxFunctor);
        }
        // Read after the switch above, so the masks describe the child's new state and leave out
        // one that has just gone off.
        if (pxChild->IsOff())
            continue;
        Tolva_ContainerTraversalFlags const& rxChild = pxChild->GetTraversalFlags();
        xMasks.m_uFeatureMask |= rxChild.m_uFeatureMask;
        xMasks.m_uKindMask |= rxChild.m_uKindMask;
        xMasks.m_uTests |= rxChild.m_uTests;
    }
    m_xTraversal = xMasks;
    // Registered after the whole subtree has its new state, and run later by the interface's
    // HandleEvents. Child collections that changed have registered their parents too; the map
    // keeps one entry for each.
    if (bChanged && m_pxInterface)
        m_pxInterface->RegisterForHandleEvents(*this, true, true);
    return bChanged;
}

void Tolva_ServerContainerInstance_Collection::HandleEvents(Tolva_EventContextCollection& rxContexts)
{
    // The contexts are shared by the collections of a pass, so the id is set anew before the
    // caches run. If this context is not in the set the events run without it.
    if (auto* const pxID = static_cast<Tolva_EventContext_ContainerInstance_UniqueID*>(
            rxContexts.Find(Tolva_EventContext_ContainerInstance_UniqueID::kuClassHash)))
        pxID->SetValue(m_uUniqueID);
    for (std::unique_ptr<Tolva_Event::Cache> const& rxCache : m_xEventCaches)
        rxCache->Handle(rxContexts);
}

void Tolva_ServerContainerInstance_Collection::OnAnimFinished(unsigned int uAnimHash)
{
    // Climbs from this collection towards the root and runs matching events at once, without going
    // through the pending map.
    for (Tolva_ServerContainerInstance_Collection* pxCollection = this; pxCollection;)
    {
        std::vector<unsigned int> const& rxList =
            static_cast<Tolva_Container_Collection const&>(pxCollection->m_rxDefinition).GetAnimFinishedNotifyList();
        Tolva_EventContextCollection* const pxContexts = m_pxInterface ? m_pxInterface->GetEventContexts() : nullptr;
        if (pxContexts && !pxCollection->m_xEventCaches.empty() && std::find(rxList.begin(), rxList.end(), uAnimHash) != rxList.end())
        {
            // Contexts are made on first need, and this has to come before the look-up below,
            // which would find nothing in an empty set.
            if (pxContexts->GetCount() == 0 && m_pxInterface->GetOwner())
                m_pxInterface->GetOwner()->InitialiseEventContext();
            auto* const pxFinished = static_cast<Tolva_EventContext_Container_MeshAnimFinished*>(
                pxContexts->Find(Tolva_EventContext_Container_MeshAnimFinished::kuClassHash));
            if (pxFinished)
                pxFinished->SetValue(uAnimHash);
            pxCollection->HandleEvents(*pxContexts);
            // Put back to 0 because the contexts are shared: events handled later for other
            // reasons must not see this animation as just finished.
            if (pxFinished)
                pxFinished->SetValue(0);
        }
        Tolva_ServerContainerInstance_Collection* const pxParent = pxCollection->m_pxParent;
        // The flag is passed down by Initialise, so a parent without it means that no collection
        // further up has a notify list and the climb can end.
        pxCollection = pxParent && (pxParent->GetFlags() & kuFlagAnimFinishedEvents) ? pxParent : nullptr;
    }
}

void Tolva_ServerContainerInstance_Collection::FillPhysicsParam(Tolva_Container_PhysicsParamWriter& rxWriter) const
{
    // The collection's own pose goes first, so when room runs out the poses nearest the root have
    // been written and deeper ones are missing.
    rxWriter.WriteData(m_pxPhysics.get(), m_uUniqueID);
    for (Tolva_ServerContainerInstance const* const pxChild : m_xChildren)
    {
        if (rxWriter.IsFull())
            return;
        if (pxChild)
            pxChild->FillPhysicsParam(rxWriter);
    }
}

void Tolva_ServerContainerInstance_Collection::FillPhysicsParam(Tolva_Container_Create_Stream& rxStream) const
{
    // Unlike the version for the writer, this one leaves out the poses of parts that are off and
    // has no limit on their number.
    SCIL::FillPose(rxStream, *this, m_pxPhysics);
    for (Tolva_ServerContainerInstance const* const pxChild : m_xChildren)
        if (pxChild)
            pxChild->FillPhysicsParam(rxStream);
}

void Tolva_ServerContainerInstance_Collection::FillFloatParam(Tolva_Container_Create_Stream& rxStream) const
{
    for (Tolva_ServerContainerInstance const* const pxChild : m_xChildren)
        if (pxChild)
            pxChild->FillFloatParam(rxStream);
}

void Tolva_ServerContainerInstance_Collection::FillForcedOffInstanceParam(Tolva_Container_Create_Stream& rxStream) const
{
    Tolva_ServerContainerInstance::FillForcedOffInstanceParam(rxStream);
    for (Tolva_ServerContainerInstance const* const pxChild : m_xChildren)
        if (pxChild)
            pxChild->FillForcedOffInstanceParam(rxStream);
}

void Tolva_ServerContainerInstance_Collection::FillOverrideStates(Tolva_Container_Create_Stream& rxStream) const
{
    unsigned int const uFlags = m_xInputState.m_uOverrideFlags;
    if (uFlags & Tolva_Container_OverrideFlags::kuAnyOverride)
    {
        Tolva_Message_Container_OverrideState xRecord;
        xRecord.uUniqueID = m_uUniqueID;
        xRecord.uOverrideFlags = uFlags;
        // Input u owns two flag bits, u and u + 16: for input 2 these are 0x4 and 0x40000. Hashes
        // of inputs with neither bit set are left at the record's initial value.
        for (unsigned int u = 0; u < m_xInputState.m_xState.GetCount(); ++u)
            if (uFlags & ((1u << u) | (1u << (u + 16))))
                xRecord.auStateHashes[u] = m_xInputState.m_xState.GetHash(u);
        rxStream << xRecord;
    }
    for (Tolva_ServerContainerInstance const* const pxChild : m_xChildren)
        if (pxChild)
            pxChild->FillOverrideStates(rxStream);
}

void Tolva_ServerContainerInstance_Collection::FillSharedMeshCachedData(Tolva_Container_Create_Stream& rxStream) const
{
    if (m_pxSharedMesh)
        rxStream << *m_pxSharedMesh;
    for (Tolva_ServerContainerInstance const* const pxChild : m_xChildren)
        if (pxChild)
            pxChild->FillSharedMeshCachedData(rxStream);
}

bool Tolva_ServerContainerInstance_Collection::StorePhysicsParam(Tolva_Physics_Object const* pxBody)
{
    return SCIL::StoreFromBody(m_pxPhysics, pxBody);
}

void Tolva_ServerContainerInstance_Collection::ClampPosition(Tolva_Bounding_Box const& rxBox)
{
    if (m_pxPhysics)
        SCIL::ClampInto(m_pxPhysics->xPosition, rxBox);
}

void Tolva_ServerContainerInstance_Collection::ResetPhysicsParam()
{
    // Dropping the pose returns the whole subtree to having none, so nothing is sent or saved as a
    // pose until one is stored again.
    m_pxPhysics.reset();
    for (Tolva_ServerContainerInstance* const pxChild : m_xChildren)
        if (pxChild)
            pxChild->ResetPhysicsParam();
}

bool Tolva_ServerContainerInstance_Collection::GetPhysicsVelocity(Tolva_Vector_3& rxLinear, Tolva_Vector_3& rxAngular) const
{
    return SCIL::GetVelocities(m_pxPhysics.get(), rxLinear, rxAngular);
}

void Tolva_ServerContainerInstance_Collection::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // Children write their records beside this one, not inside it. The reader finds parts by id,
    // so the order of records does not matter.
    for (Tolva_ServerContainerInstance const* const pxChild : m_xChildren)
        if (pxChild)
            pxChild->WriteToChunkStream(rxStream);
    unsigned int uContent = 0;
    if (m_pxPhysics)
        uContent |= kuContentPhysics;
    if (m_xInputState.m_uOverrideFlags & Tolva_Container_OverrideFlags::kuAnyOverride)
        uContent |= kuContentOverrides;
    if (m_pxSharedMesh)
        uContent |= kuContentSharedMesh;
    // A collection with nothing of its own writes no record, and a load then leaves it as it was
    // built.
    if (uContent == 0)
        return;
    Tolva_Chunk_Memory_Stream xPayload(128u);
    // The content mask goes first because it tells the reader which blocks follow. The blocks come
    // in a fixed order: pose, overrides, shared mesh.
    xPayload << uContent;
    if (m_pxPhysics)
        SCIL::WritePhysics(xPayload, *m_pxPhysics);
    if (uContent & kuContentOverrides)
    {
        Tolva_Container_OverrideFlags::WriteToChunkStream(xPayload, m_xInputState.m_uOverrideFlags);
        m_xInputState.m_xState.WriteToChunkStream(xPayload);
    }
    if (m_pxSharedMesh)
        xPayload << m_pxSharedMesh->xOrientation << m_pxSharedMesh->xFirst << m_pxSharedMesh->xSecond;
    SCIL::WriteRecord(rxStream, *this, kusVersion, xPayload);
}

bool Tolva_ServerContainerInstance_Collection::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, unsigned short usVersion,
                                                                   Tolva_ServerContainerInstance_Owner* pxOwner)
{
    if (usVersion > kusVersion)
        return true;
    Tolva_RecordReader xIn(rxStream);
    // Versions 0 and 1 have no mask and hold just a pose, so the mask starts out as if it said so.
    // Version 0 lacks the velocities and version 1 has them.
    unsigned int uContent = kuContentPhysics;
    // The mask is read for version 2 alone, so a change of kusVersion has to be matched here.
    if (usVersion == 2 && !xIn.Read(uContent))
        return false;
    if ((uContent & kuContentPhysics) && !SCIL::ReadStoredPhysics(xIn, m_pxPhysics, usVersion >= 1, pxOwner))
        return false;
    if (uContent & kuContentOverrides)
    {
        unsigned int uFlags = 0;
        // Flags and state are read into locals and stored together, so a record cut short between
        // them cannot leave new flags with an old state.
        Tolva_Container_InputState xState = m_xInputState.m_xState;
        if (!Tolva_Container_OverrideFlags::ReadFromChunkStream(xIn, uFlags) || !xState.ReadFromChunkStream(xIn))
            return false;
        m_xInputState.m_uOverrideFlags = uFlags;
        // The state is only stored; no child is switched by reading it. That takes a later
        // ChangeState.
        m_xInputState.m_xState = xState;
        if ((uFlags & Tolva_Container_OverrideFlags::kuAnyOverride) && pxOwner)
            pxOwner->AddOverriddenCollection();
    }
    if (uContent & kuContentSharedMesh)
    {
        Tolva_Container_SharedMeshCachedData xData;
        // The id is not in the payload. The record was matched to this part by its header, so the
        // part fills in its own.
        xData.uUniqueID = m_uUniqueID;
        if (!xIn.Read(xData.xOrientation) || !xIn.Read(xData.xFirst) || !xIn.Read(xData.xSecond))
            return false;
        m_pxSharedMesh = std::make_unique<Tolva_Container_SharedMeshCachedData>(xData);
        if (pxOwner)
            pxOwner->AddSharedMeshData();
    }
    return true;
}

// ---------------------------------------------------------------- mesh

bool Tolva_ServerContainerInstance_Mesh::KeepsAnimationTime() const
{
    // The one test for whether a mesh has an animation time to count, send and save. It holds for
    // a mesh that starts from a parameter, or for one with an animation and physics that turns
    // dynamic when the animation ends.
    auto const& rxMesh = static_cast<Tolva_Container_Mesh const&>(m_rxDefinition);
    unsigned int const uFlags = rxMesh.m_uMeshFlags;
    if (uFlags & Tolva_Container_Mesh::kuFlagStartFromParam)
        return true;
    return (uFlags & Tolva_Container_Mesh::kuFlagDynamic) && (uFlags & Tolva_Container_Mesh::kuFlagDynamicAtAnimEnd) &&
           !(uFlags & Tolva_Container_Mesh::kuFlagNoPhysics) && rxMesh.m_uAnimationHash != 0;
}

bool Tolva_ServerContainerInstance_Mesh::IsIgnoreForDamage() const
{
    return (static_cast<Tolva_Container_Mesh const&>(m_rxDefinition).m_uMeshFlags & Tolva_Container_Mesh::kuFlagIgnoreForDamage) != 0;
}

void Tolva_ServerContainerInstance_Mesh::Initialise(Tolva_ServerContainerInstance_Collection* pxParent,
                                                    Tolva_ServerContainerInstance_Properties& rxProperties)
{
    Tolva_ServerContainerInstance::Initialise(pxParent, rxProperties);
    // Counts the parts that may send a float; FillFloatParam sends at most one for each part
    // counted, and none while the time is 0.
    if (KeepsAnimationTime())
        ++rxProperties.uPerPartValues;
}

void Tolva_ServerContainerInstance_Mesh::FillPhysicsParam(Tolva_Container_PhysicsParamWriter& rxWriter) const
{
    rxWriter.WriteData(m_pxPhysics.get(), m_uUniqueID);
}

void Tolva_ServerContainerInstance_Mesh::FillPhysicsParam(Tolva_Container_Create_Stream& rxStream) const
{
    SCIL::FillPose(rxStream, *this, m_pxPhysics);
}

void Tolva_ServerContainerInstance_Mesh::FillFloatParam(Tolva_Container_Create_Stream& rxStream) const
{
    if (KeepsAnimationTime() && m_fAnimationTime != 0.0f)
        rxStream << Tolva_Container_FloatParam{m_uUniqueID, m_fAnimationTime};
}

bool Tolva_ServerContainerInstance_Mesh::StorePhysicsParam(Tolva_Physics_Object const* pxBody)
{
    return SCIL::StoreFromBody(m_pxPhysics, pxBody);
}

void Tolva_ServerContainerInstance_Mesh::ClampPosition(Tolva_Bounding_Box const& rxBox)
{
    if (m_pxPhysics)
        SCIL::ClampInto(m_pxPhysics->xPosition, rxBox);
}

bool Tolva_ServerContainerInstance_Mesh::GetPhysicsVelocity(Tolva_Vector_3& rxLinear, Tolva_Vector_3& rxAngular) const
{
    // A mesh without a stored pose moves with its collection, so the parent's velocities stand in
    // for its own.
    return SCIL::GetVelocities(SCIL::OwnOrParent(m_pxPhysics, m_pxParent), rxLinear, rxAngular);
}

bool Tolva_ServerContainerInstance_Mesh::GetPhysicsPosition(Tolva_Vector_3& rxPosition) const
{
    Tolva_Container_PosOrientVel const* const pxData = SCIL::OwnOrParent(m_pxPhysics, m_pxParent);
    if (!pxData)
        return false;
    rxPosition = pxData->xPosition;
    return true;
}

bool Tolva_ServerContainerInstance_Mesh::GetCachedAABB(Tolva_Bounding_Box& rxBox)
{
    // Asks the client entity of the same owner for the current box. When the entity, the part or
    // its box cannot be had, the last box kept here is used.
    if (Tolva_ClientEntity_Container const* const pxClient = Tolva_ClientEntity_Container::s_xList.FindEntity(m_uOwnerGuid, true))
        if (Tolva_ClientContainerInstance const* const pxPart = pxClient->FindFromUniqueID(m_uUniqueID))
        {
            // A local box is filled first, so a failed request cannot disturb the one kept from
            // before.
            Tolva_Bounding_Box xBox;
            if (pxPart->GetRenderAABB(xBox))
                m_xCachedBox = xBox;
        }
    if (m_xCachedBox.IsEmpty())
        return false;
    rxBox = m_xCachedBox;
    return true;
}

void Tolva_ServerContainerInstance_Mesh::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    bool const bTime = KeepsAnimationTime() && m_fAnimationTime != 0.0f;
    if (!m_pxPhysics && !bTime)
        return;
    Tolva_Chunk_Memory_Stream xPayload(64u);
    if (m_pxPhysics)
        SCIL::WritePhysics(xPayload, *m_pxPhysics);
    if (bTime)
        xPayload << m_fAnimationTime;
    // The version doubles as a content mask: 1 is a pose with velocities, 2 an animation time, and
    // both together give 3. With neither the method has already returned, so 0 is never written
    // here.
    SCIL::WriteRecord(rxStream, *this, static_cast<unsigned short>((m_pxPhysics ? 1 : 0) + (bTime ? 2 : 0)), xPayload);
}

bool Tolva_ServerContainerInstance_Mesh::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, unsigned short usVersion,
                                                             Tolva_ServerContainerInstance_Owner* pxOwner)
{
    if (usVersion > 3)
        return true;
    Tolva_RecordReader xIn(rxStream);
    // Version 0 is a pose without velocities, so it is tested apart from bit 1. Version 2 has no
    // pose, and its payload starts with the time.
    if ((usVersion == 0 || (usVersion & 1u)) && !SCIL::ReadStoredPhysics(xIn, m_pxPhysics, usVersion != 0, pxOwner))
        return false;
    if (usVersion & 2u)
    {
        float fTime = 0.0f;
        if (!xIn.Read(fTime))
            return false;
        m_fAnimationTime = fTime;
    }
    return true;
}

// ---------------------------------------------------------------- health

Tolva_ServerContainerInstance_Health::Tolva_ServerContainerInstance_Health(Tolva_Container const& rxDefinition,
                                                                           Tolva_ServerContainerInstance_Interface* pxInterface, void*)
    : Tolva_ServerContainerInstance(rxDefinition, pxInterface)
{
    // The definition's initial health is clamped too, so an initial value of 120 with a maximum of
    // 100 starts at 100.
    m_fHealth = SCIL::Clamp(GetInitialHealth(), 0.0f, GetMaxHealth());
}

float Tolva_ServerContainerInstance_Health::GetInitialHealth() const
{
    return static_cast<Tolva_Container_Health const&>(m_rxDefinition).GetInitialHealth();
}

float Tolva_ServerContainerInstance_Health::GetMaxHealth() const
{
    return static_cast<Tolva_Container_Health const&>(m_rxDefinition).GetMaxHealth();
}

float Tolva_ServerContainerInstance_Health::GetHealthPercent() const
{
    float const fMax = GetMaxHealth();
    // The negated comparison catches a maximum of zero, below zero or NaN before it is divided by,
    // and such a part counts as full. A full part gets exactly 100, without rounding.
    if (!(fMax > 0.0f) || m_fHealth == fMax)
        return 100.0f;
    // With 30 of 120 this gives 30 * 100 / 120 = 25.
    return SCIL::Clamp(m_fHealth * 100.0f / fMax, 0.0f, 100.0f);
}

void Tolva_ServerContainerInstance_Health::SetHealth(float fHealth)
{
    // A NaN or infinite value is ignored and the old health stays; anything else ends up between 0
    // and the maximum.
    if (std::isfinite(fHealth))
        m_fHealth = SCIL::Clamp(fHealth, 0.0f, GetMaxHealth());
}

bool Tolva_ServerContainerInstance_Health::ApplyDamage(float fDamage)
{
    if (!std::isfinite(fDamage))
        return false;
    float const fBefore = m_fHealth;
    // Health 20 with damage 50 is clamped to 0 and reported as a change; a second hit leaves 0 and
    // reports none. Negative damage adds health, up to the maximum.
    m_fHealth = SCIL::Clamp(m_fHealth - fDamage, 0.0f, GetMaxHealth());
    return m_fHealth != fBefore;
}

void Tolva_ServerContainerInstance_Health::Initialise(Tolva_ServerContainerInstance_Collection* pxParent,
                                                      Tolva_ServerContainerInstance_Properties& rxProperties)
{
    Tolva_ServerContainerInstance::Initialise(pxParent, rxProperties);
    // A health part counts once among the parts that may send a float and once among the health
    // parts.
    ++rxProperties.uPerPartValues;
    ++rxProperties.uHealthParts;
}

void Tolva_ServerContainerInstance_Health::FillFloatParam(Tolva_Container_Create_Stream& rxStream) const
{
    // Compared with the definition's raw initial value, not the clamped one, so a part that had to
    // be clamped at the start is sent as well.
    if (m_fHealth != GetInitialHealth())
        rxStream << Tolva_Container_FloatParam{m_uUniqueID, m_fHealth};
}

void Tolva_ServerContainerInstance_Health::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    SCIL::WriteFloatRecord(rxStream, *this, m_fHealth);
}

bool Tolva_ServerContainerInstance_Health::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, unsigned short usVersion,
                                                               Tolva_ServerContainerInstance_Owner*)
{
    // Goes through SetHealth, so a saved value above the present maximum is clamped and one that
    // is not finite is dropped.
    return SCIL::ReadFloatRecord(rxStream, usVersion, [this](float fHealth) { SetHealth(fHealth); });
}

// ---------------------------------------------------------------- constraints

Tolva_ServerContainerInstance_BaseConstraint::Tolva_ServerContainerInstance_BaseConstraint(Tolva_Container const& rxDefinition,
                                                                                           Tolva_ServerContainerInstance_Interface* pxInterface)
    : Tolva_ServerContainerInstance(rxDefinition, pxInterface)
{
    m_fConstraintHealth = GetDefaultConstraintHealth();
}

Tolva_ServerContainerInstance_BaseConstraint::~Tolva_ServerContainerInstance_BaseConstraint()
{
    // The interface's map does not own the constraint, so the entry must go before the object
    // does.
    if (m_pxInterface)
        m_pxInterface->UnregisterConstraint(*this);
}

float Tolva_ServerContainerInstance_BaseConstraint::GetDefaultConstraintHealth() const
{
    return static_cast<Tolva_Container_BaseConstraint const&>(m_rxDefinition).m_xParam.m_fStrength;
}

void Tolva_ServerContainerInstance_BaseConstraint::Initialise(Tolva_ServerContainerInstance_Collection* pxParent,
                                                              Tolva_ServerContainerInstance_Properties& rxProperties)
{
    Tolva_ServerContainerInstance::Initialise(pxParent, rxProperties);
    ++rxProperties.uPerPartValues;
    // Done here and not in the constructor because the map is keyed by unique id, which the parent
    // sets just before this call.
    if (m_pxInterface)
        m_pxInterface->RegisterConstraint(*this);
}

void Tolva_ServerContainerInstance_BaseConstraint::FillFloatParam(Tolva_Container_Create_Stream& rxStream) const
{
    // A joint that still has the strength from its definition sends nothing.
    if (m_fConstraintHealth != GetDefaultConstraintHealth())
        rxStream << Tolva_Container_FloatParam{m_uUniqueID, m_fConstraintHealth};
}

void Tolva_ServerContainerInstance_BaseConstraint::CopyDataFromClientInstance(Tolva_ClientContainerInstance_BaseConstraint const* pxClient)
{
    if (pxClient)
        m_fConstraintHealth = pxClient->GetHealth();
}

void Tolva_ServerContainerInstance_TwoBodyConstraint::CopyDataFromClientInstance(Tolva_ClientContainerInstance_BaseConstraint const* pxClient)
{
    // The health is copied first and stays copied, even when the checks below find no frames to
    // take.
    Tolva_ServerContainerInstance_BaseConstraint::CopyDataFromClientInstance(pxClient);
    // The kind is checked because the parameter is the base type and the cast below needs a
    // two-body constraint.
    if (!pxClient || pxClient->GetClassification() != Tolva_ContainerClass::kuTwoBodyConstraint)
        return;
    // Only a bound joint has frames of its bodies: an unbound one would hand
    // over the defaults and fix the joint there when read back.
    Tolva_Physics_Constraint_TwoBody const* const pxConstraint =
        static_cast<Tolva_ClientContainerInstance_TwoBodyConstraint const*>(pxClient)->FindConstraint();
    if (!pxConstraint || !pxConstraint->IsBound())
        return;
    Tolva_Physics_Constraint_RigidBodyData const& rxA = pxConstraint->GetBodyA();
    Tolva_Physics_Constraint_RigidBodyData const& rxB = pxConstraint->GetBodyB();
    // Anchor and frame are relative to each body, A first and then B; GetRelativePosOri and the
    // save record keep the same order.
    SetRelativePosOri({Tolva_Vector_3(rxA.GetLocalAnchor()), Tolva_Quat(rxA.GetLocalFrame())},
                      {Tolva_Vector_3(rxB.GetLocalAnchor()), Tolva_Quat(rxB.GetLocalFrame())});
}

bool Tolva_ServerContainerInstance_TwoBodyConstraint::GetRelativePosOri(Tolva_Container_PosOrient& rxBodyA, Tolva_Container_PosOrient& rxBodyB) const
{
    // A null array means no frames were ever stored; the two outputs are then left untouched.
    if (!m_pxFrames)
        return false;
    rxBodyA = m_pxFrames[0];
    rxBodyB = m_pxFrames[1];
    return true;
}

void Tolva_ServerContainerInstance_TwoBodyConstraint::SetRelativePosOri(Tolva_Container_PosOrient const& rxBodyA,
                                                                        Tolva_Container_PosOrient const& rxBodyB)
{
    // The array is made on first use and always has two entries, so joints without stored frames
    // pay for a pointer alone.
    if (!m_pxFrames)
        m_pxFrames = std::make_unique<Tolva_Container_PosOrient[]>(2);
    m_pxFrames[0] = rxBodyA;
    m_pxFrames[1] = rxBodyB;
}

void Tolva_ServerContainerInstance_TwoBodyConstraint::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_Chunk_Memory_Stream xPayload(64u);
    // The flag after the health tells the reader whether two frames follow. The record is written
    // in either case, since the health is always saved.
    xPayload << m_fConstraintHealth << (m_pxFrames ? 1u : 0u);
    if (m_pxFrames)
        for (unsigned int u = 0; u < 2; ++u)
            xPayload << m_pxFrames[u].xPosition << m_pxFrames[u].xOrientation;
    SCIL::WriteRecord(rxStream, *this, 1, xPayload);
}

bool Tolva_ServerContainerInstance_TwoBodyConstraint::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, unsigned short usVersion,
                                                                          Tolva_ServerContainerInstance_Owner*)
{
    if (usVersion > 1)
        return true;
    Tolva_RecordReader xIn(rxStream);
    float fHealth = 0.0f;
    if (!xIn.Read(fHealth))
        return false;
    m_fConstraintHealth = fHealth;
    // Version 0 ends after the health, so frames already held are kept.
    if (usVersion == 0)
        return true;
    unsigned int uFrames = 0;
    if (!xIn.Read(uFrames))
        return false;
    if (uFrames & 1u)
    {
        // Both frames are read before either is stored, so a record cut short keeps the old pair
        // whole, though the health above has been taken over by then.
        Tolva_Container_PosOrient axFrames[2];
        for (Tolva_Container_PosOrient& rxFrame : axFrames)
            if (!xIn.Read(rxFrame.xPosition) || !xIn.Read(rxFrame.xOrientation))
                return false;
        SetRelativePosOri(axFrames[0], axFrames[1]);
    }
    return true;
}

void Tolva_ServerContainerInstance_OneBodyConstraint::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    SCIL::WriteFloatRecord(rxStream, *this, m_fConstraintHealth);
}

bool Tolva_ServerContainerInstance_OneBodyConstraint::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, unsigned short usVersion,
                                                                          Tolva_ServerContainerInstance_Owner*)
{
    // Stored as read, without the limits that SetHealth puts on a health part.
    return SCIL::ReadFloatRecord(rxStream, usVersion, [this](float fHealth) { m_fConstraintHealth = fHealth; });
}

// ---------------------------------------------------------------- look-ups for events and carriers

Tolva_ServerContainerInstance* Tolva_EventContext_ServerContainerInstance_Collection::FindInstanceFromHash(unsigned int uContainerHash) const
{
    return GetValue() ? GetValue()->FindFromHash(uContainerHash) : nullptr;
}

Tolva_ServerContainerInstance* Tolva_EventContext_ServerContainerInstance_Collection::FindInstanceFromUniqueID(unsigned int uUniqueID) const
{
    return GetValue() ? GetValue()->FindFromUniqueID(uUniqueID) : nullptr;
}

Tolva_Container_Collection const* Tolva_EventContext_ContainerCollection::GetTolvaContainerCollection() const
{
    // The context holds a hash, not a pointer, so the definition is looked up on each call; a hash
    // that is unknown or belongs to another kind gives null.
    Tolva_Container const* const pxDefinition = Tolva_Container_System::FindContainer(GetValue());
    return pxDefinition && pxDefinition->GetClassification() == Tolva_ContainerClass::kuCollection
               ? static_cast<Tolva_Container_Collection const*>(pxDefinition)
               : nullptr;
}

Tolva_ContainerTraversalFlags Tolva_Container_ServerFunctor_FindMesh::GetMeshFlags()
{
    // Only the kind test is asked for. Collections are walked but not handed to the functor, and
    // branches without a switched-on mesh are skipped.
    Tolva_ContainerTraversalFlags xFlags;
    xFlags.m_uKindMask = Tolva_ContainerClass::Bit(Tolva_ContainerClass::kuMesh);
    xFlags.m_uTests = Tolva_ContainerTraversalFlags::kuTestKinds;
    return xFlags;
}

void Tolva_Container_ServerFunctor_FindMesh::Process(Tolva_ServerContainerInstance const& rxInstance)
{
    // The off test is still needed here: a mesh that is off keeps its own kind bit, so it is
    // visited whenever its parent collection is.
    if (rxInstance.GetClassification() != Tolva_ContainerClass::kuMesh || rxInstance.IsOff())
        return;
    unsigned int const uID = rxInstance.GetUniqueID();
    unsigned int uDepth = 0;
    // Each level of the tree takes one byte of the id, so the number of bytes is the depth: 0x03
    // gives 1 and 0x0203 gives 2. Id 0 and kuNone both give 0.
    if (uID != Tolva_ContainerUID::kuNone)
        for (unsigned int u = uID; u != 0; u >>= 8)
            ++uDepth;
    auto const uFlags = [](Tolva_Container const* pxMesh) { return static_cast<Tolva_Container_Mesh const*>(pxMesh)->m_uMeshFlags; };
    // The mesh nearest the root wins. m_uBestDepth means something only once m_pxBest is set, so
    // the pointer is tested first.
    if (m_pxBest && uDepth > m_uBestDepth)
        return;
    if (m_pxBest && uDepth == m_uBestDepth)
    {
        unsigned int const uBest = uFlags(m_pxBest);
        unsigned int const uOwn = uFlags(&rxInstance.GetDefinition());
        // On equal depth a mesh that is not dynamic always gives way, even to another such mesh. A
        // dynamic one gives way to a dynamic mesh, unless the newcomer has its own physics block
        // and the present best does not. Among equals the last one visited is kept.
        bool const bReplace = !(uBest & Tolva_Container_Mesh::kuFlagDynamic) ||
                              ((uOwn & Tolva_Container_Mesh::kuFlagDynamic) &&
                               (!(uOwn & Tolva_Container_Mesh::kuFlagOwnPhysicsBlock) || (uBest & Tolva_Container_Mesh::kuFlagOwnPhysicsBlock)));
        if (!bReplace)
            return;
    }
    // The definition is kept, not the instance, so the result does not point into the tree that
    // was walked.
    m_pxBest = &rxInstance.GetDefinition();
    m_uBestDepth = uDepth;
}
