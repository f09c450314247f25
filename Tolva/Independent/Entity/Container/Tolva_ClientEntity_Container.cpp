/*
 * Keeps a container entity on the client in step with the server by turning messages into stored
 * state and rebuilding a tree of part instances from it. The entity holds the input state, the
 * per-part floats, the part poses, the shared-mesh data and the linked animations, and a rebuild
 * copies them back into the tree. Messages enter at HandleMessage, which checks size and finite
 * values, and most state changes then run CreateInstance followed by ProcessStateChange. That
 * order matters, because the second step copies the stored poses to the bodies the first has set
 * up. Where the server runs on this machine, the smoothing of server poses is left out and
 * impulses are allowed; on other clients it is the reverse.
 */
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_Messages.h"

#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Kinds.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Mesh.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerEventContexts.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_Entity_ListMembership.h"
#include "Tolva/Independent/Entity/Tolva_PosAndOriInterpolator.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

#include <algorithm>
#include <cmath>
#include <cstring>

Tolva_EntityHashTable<Tolva_ClientEntity_Container> Tolva_ClientEntity_Container::s_xList;

namespace Tolva_ClientEntity_Container_Local
{
namespace
{
// The render front end's switch for entities.
constexpr unsigned int kuRenderEntitySwitch = 3;
// Four bytes of id, four of flags and eight hashes of four bytes: 4 + 4 + 32 = 40. Message 212 and
// the create stream share this layout.
constexpr unsigned int kuOverrideRecordSize = 40;
// Create stream: id, position, quaternion. Update messages: position,
// quaternion, id.
constexpr unsigned int kuPhysicsRecordSize = 32;
// Matches the size demanded of message 210: a 12-byte head and 12 records of 32 bytes make 396.
constexpr unsigned int kuMaxUpdatePoses = 12;

// Copies the bytes out instead of casting the pointer, since an offset into a payload need not be
// aligned for T. There is no bounds check here: the caller must already have compared the payload
// size with the end of the value, and T must be a type that may be filled by memcpy.
template <class T>
T ReadAt(unsigned char const* pucData, unsigned int uOffset)
{
    T xValue;
    std::memcpy(&xValue, pucData + uOffset, sizeof(T));
    return xValue;
}

// Returns true so that HandleMessage can return the result directly: a message that is too short
// counts as handled and is not passed on to the base class.
bool Refuse(unsigned short usMsgID, unsigned int uSize, unsigned int uNeeded)
{
    Tolva_CommandConsole::Printf("Container message %u: %u bytes, needs %u; ignored", usMsgID, uSize, uNeeded);
    return true;
}

// A functor over collections and health parts putting every health part
// back to its initial value.
class RestoreHealthFunctor : public Tolva_Container_ClientFunctor_NonConst
{
public:
    RestoreHealthFunctor(Tolva_ClientEntity_Container& rxEntity, float fTime) : m_rxEntity(rxEntity), m_fTime(fTime) {}
    void GetTraversalFlags(Tolva_ContainerTraversalFlags& rxFlags) const override
    {
        // Both kinds must be in the mask, because Process has a branch for each: health parts get
        // their value back, collections lose their overrides.
        rxFlags = {0, Tolva_ContainerClass::Bit(Tolva_ContainerClass::kuCollection) | Tolva_ContainerClass::Bit(Tolva_ContainerClass::kuHealth),
                   Tolva_ContainerTraversalFlags::kuTestKinds};
    }
    void Process(Tolva_ClientContainerInstance& rxInstance) override
    {
        if (rxInstance.GetClassification() == Tolva_ContainerClass::kuHealth)
        {
            auto& rxHealth = static_cast<Tolva_ClientContainerInstance_Health&>(rxInstance);
            float const fInitial = rxHealth.GetInitialHealth();
            // The entity's stored value is changed first, and the part follows only when the store
            // took it. If a newer value is already stored, or the store is full, the part keeps
            // its health, so part and store do not drift apart and the next
            // CopyFloatParamToInstance does not undo the change.
            if (rxHealth.GetHealth() != fInitial && m_rxEntity.AddFloatParam(rxHealth.GetUniqueID(), fInitial, m_fTime))
                rxHealth.SetHealth(fInitial);
        }
        else if (rxInstance.GetClassification() == Tolva_ContainerClass::kuCollection)
        {
            auto& rxCollection = static_cast<Tolva_ClientContainerInstance_Collection&>(rxInstance);
            if (rxCollection.GetInputState().m_uOverrideFlags & Tolva_Container_OverrideFlags::kuAnyOverride)
                rxCollection.ClearOverrideFlags();
        }
    }

private:
    Tolva_ClientEntity_Container& m_rxEntity;
    float m_fTime;
};

// Stops at the first enabled health part with health above 0.
class IsDamageableFunctor : public Tolva_Container_ClientFunctor_Const
{
public:
    void GetTraversalFlags(Tolva_ContainerTraversalFlags& rxFlags) const override
    {
        rxFlags = {0, Tolva_ContainerClass::Bit(Tolva_ContainerClass::kuHealth), Tolva_ContainerTraversalFlags::kuTestKinds};
    }
    void Process(Tolva_ClientContainerInstance const& rxInstance) override
    {
        if (rxInstance.GetClassification() != Tolva_ContainerClass::kuHealth || rxInstance.IsDisabled())
            return;
        if (static_cast<Tolva_ClientContainerInstance_Health const&>(rxInstance).GetHealth() > 0.0f)
        {
            m_bResult = true;
            Stop();
        }
    }
};

// The entity class registry's factory type answers the base class.
Tolva_Entity* CreateEntityFromCreateMessage(Tolva_Message const* pxMessage)
{
    return Tolva_ClientEntity_Container::CreateFromCreateMessage(pxMessage);
}

} // namespace
} // namespace Tolva_ClientEntity_Container_Local

namespace EL = Tolva_ClientEntity_Container_Local;

Tolva_ClientEntity_Container::Tolva_ClientEntity_Container(unsigned int uGuid)
    : Tolva_Entity(kusClassID, uGuid), Tolva_Entity_Renderable(kusClassID, uGuid), m_xInterface(this)
{
    // The interface gets the address of the collection while it is still empty;
    // InitialiseEventContext fills it at the first HandleEvents.
    m_xInterface.SetEventContexts(&m_xEventContexts);
    // Smoothing starts with external control (SetExternallyControlled).
    SetInterpolator(nullptr);
    Tolva_Entity_ListMembership<Tolva_ClientEntity_Container>::JoinTable(s_xList, this, "client container");
    m_xPhysicsBlocks.SetOwner(GetGuid());
}

// Leaves the lookup table first, so that a search by guid cannot find an entity half torn down.
// The physics blocks come before the tree because AddDynamicPhysics registered the tree's bodies
// and meshes with them.
Tolva_ClientEntity_Container::~Tolva_ClientEntity_Container()
{
    Tolva_Entity_ListMembership<Tolva_ClientEntity_Container>::LeaveTable(s_xList, this);
    ResetPhysicsBlocks();
    if (m_pxRoot)
    {
        Tolva_Container_System::DestroyClientInstance(m_pxRoot);
        m_pxRoot = nullptr;
        m_xInterface.SetRoot(nullptr);
    }
    OnInstanceRebuilt();
}

// The being-created mark covers just the handling of the message, where ProcessCreateMessage hands
// it to the create scope. The result of HandleMessage is not looked at, so an entity whose payload
// was refused is still returned. Null comes back for other message ids and when the registry makes
// no entity.
Tolva_ClientEntity_Container* Tolva_ClientEntity_Container::CreateFromCreateMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || (pxMessage->usMsgID != 169 && pxMessage->usMsgID != 170))
        return nullptr;
    Tolva_ClientEntity_Container* const pxEntity = Tolva_ContainerRegistry::CreateClientEntity();
    if (!pxEntity)
        return nullptr;
    pxEntity->m_xInterface.SetBeingCreated(true);
    pxEntity->HandleMessage(pxMessage);
    pxEntity->m_xInterface.SetBeingCreated(false);
    // Forgets the time of the create message, so that an update stamped slightly earlier still
    // counts. With a create at 50.0 and an update at 49.9, SetInputState compares 49.9 with 0 and
    // accepts it; without the reset it would drop it.
    pxEntity->m_fLastInputStateTime = 0.0f;
    return pxEntity;
}

void Tolva_ClientEntity_Container::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Client(kusClassID, kszClassName, nullptr, &EL::CreateEntityFromCreateMessage, nullptr, false);
}

// ---------------------------------------------------------------- tree

void Tolva_ClientEntity_Container::RemoveTree()
{
    // The blocks are reset while the bodies and meshes registered with them still exist. Nothing
    // in this method clears the stored floats or the linked animation records, so a later
    // CreateInstance can put them into a new tree.
    ResetPhysicsBlocks();
    if (m_pxRoot)
    {
        {
            Tolva_Container_System::DoingStateChangeScope const xDoing;
            Tolva_Container_System::DestroyClientInstance(m_pxRoot);
        }
        m_pxRoot = nullptr;
    }
    m_xInterface.SetRoot(nullptr);
    OnInstanceRebuilt();
}

void Tolva_ClientEntity_Container::DestroyInstance()
{
    RemoveTree();
}

// Brings the tree in line with the stored state. A tree of the right container is kept and changed
// in place; it is removed when the container hash differs or the state is off. Flags that live on
// the parts, such as forced-off, and overrides on collections depend on this reuse. Callers must
// run ProcessStateChange afterwards.
void Tolva_ClientEntity_Container::CreateInstance()
{
    ResetPhysicsBlocks();
    ++m_uRebuilds;
    bool const bOff = m_xInputState.IsOff();
    if (m_pxRoot && (m_pxRoot->GetContainerHash() != m_uContainerHash || bOff))
        RemoveTree();
    bool bDynamic = false;
    if (!bOff && !m_pxRoot)
    {
        m_pxRoot = Tolva_Container_System::CreateClientInstance(m_uContainerHash, &m_xInterface, nullptr);
        // A fresh tree gets the stored floats before its first ChangeState, so the change already
        // works with them. The copy is repeated after ChangeState to reach the parts that can be
        // found by then.
        if (m_pxRoot)
            CopyFloatParamToInstance();
    }
    m_xInterface.SetRoot(m_pxRoot);
    if (m_pxRoot)
    {
        {
            Tolva_Container_System::DoingStateChangeScope const xDoing;
            m_pxRoot->ChangeState(m_xInputState);
            CopyFloatParamToInstance();
            m_xSharedMeshes.CopyToInstance(m_pxRoot);
        }

        // Initialise takes the properties by reference, and the counts in them are read after it
        // returns to set the entity's flags. The owner fields must therefore be filled before the
        // call and the counts read after it.
        Tolva_ContainerInstance_Properties xProperties;
        xProperties.m_pxOwner = this;
        xProperties.m_uOwnerGuid = GetGuid();
        m_pxRoot->Initialise(nullptr, xProperties);
        m_pxRoot->TeleportAndInitialise(GetCurrentPosition(), GetCurrentOrientation());
        // Drops all earlier flags, the cached damageable answer and the every-frame flag included;
        // the lines below set again what the new counts call for.
        m_ucFlags = 0;
        if (xProperties.m_uShadowCasters > 0)
            m_ucFlags |= kuFlagShadows;
        if (xProperties.m_uLOSMeshes > 0)
        {
            m_ucFlags |= kuFlagLOS;
            AddToLineOfSightList();
        }
        else
            RemoveFromLineOfSightList();
        // With health parts the damageable answer is left open, so the next IsDamageable walks the
        // tree. Without them it is marked valid while the damageable bit is clear, which makes the
        // answer false without a walk.
        if (xProperties.m_uHealthParts > 0)
            m_ucFlags |= kuFlagHasHealth;
        else
            m_ucFlags |= kuFlagDamageableValid;
        bDynamic = xProperties.m_uDynamicPhysics > 0;
    }
    else
    {
        RemoveFromLineOfSightList();
        m_ucFlags = 0;
    }
    bool const bLocalServer = Tolva_Container_System::IsLocalServer();
    // The models may have been replaced during the rebuild, so every recorded animation is hung on
    // its part again. RestoreLinkedAnim leaves a link alone when it still holds.
    if (m_pxRoot && !m_xInputState.IsOff() && !IsDestroyed())
        for (LinkedAnim& rxRecord : m_xLinkedAnims)
            RestoreLinkedAnim(rxRecord);
    // On a remote client the poses of dynamic parts come from messages, and Update copies them to
    // the bodies, so the entity has to stay in the update list. Where the server is local, Update
    // stops before that step, and the flags cleared above leave the entity out of the list.
    if (bDynamic && !bLocalServer)
        m_ucFlags |= kuFlagUpdateEveryFrame;
    if ((m_ucFlags & kuFlagUpdateEveryFrame) || (!bLocalServer && m_xInterface.IsExternallyControlled()))
        AddToUpdateableList();
    else
        RemoveFromUpdateableList();
    OnInstanceRebuilt();
}

// The step after CreateInstance. SetInputState rebuilds but does not call this, so its callers do
// so when it returns true.
void Tolva_ClientEntity_Container::ProcessStateChange()
{
    m_xPhysicsBlocks.CopyDataToDynamicPhysics();
    InvalidateDamageable();
    PostChangeInitialisation();
}

void Tolva_ClientEntity_Container::RebuildAndProcess()
{
    // An inactive entity has nothing to rebuild; OnEntityActivate builds the tree from the stored
    // state later.
    if (!IsEntityActive())
        return;
    CreateInstance();
    ProcessStateChange();
}

// Takes a new state if it is not older than the last one, and returns true when the state changed.
// The caller must then run ProcessStateChange. An inactive entity remembers the state but keeps no
// tree.
bool Tolva_ClientEntity_Container::SetInputState(Tolva_Container_InputState const& rxState, float fTime)
{
    // Times may run ahead of the server clock by at most the lead. With a limit of 102, a message
    // stamped 110 is stored as 102, so one stamped 102 still passes and one stamped 101 does not.
    // A remembered time beyond the limit, say 150 after the clock was set back, is reset to 0;
    // otherwise it would block updates until the clock caught up.
    float const fLimit = Tolva_Timers::GetServerAbsoluteTime() + kfStateTimeLead;
    if (m_fLastInputStateTime > fLimit)
        m_fLastInputStateTime = 0.0f;
    float const fClamped = fTime > fLimit ? fLimit : fTime;
    // Written as a negated comparison so that a time that is not a number is refused as well:
    // every comparison with it is false. Equal times are accepted.
    if (!(fClamped >= m_fLastInputStateTime))
        return false;
    // The time moves on even if the state turns out to be the same, so an older message that
    // arrives later is still refused.
    m_fLastInputStateTime = fClamped;
    if (rxState == m_xInputState)
        return false;
    m_xInputState = rxState;
    if (IsEntityActive())
        CreateInstance();
    else
        RemoveTree();
    return true;
}

// Merges the requested hashes into a copy of the collection's state and stores the copy if the
// merge accepts it. puHashes must hold at least as many entries as the collection has inputs; the
// callers here pass arrays of eight. It does not rebuild, which lets ProcessOverrideStates apply
// many records and rebuild once. The time is not used.
bool Tolva_ClientEntity_Container::OverrideInputState(unsigned int uUniqueID, unsigned int const* puHashes, unsigned int uOverrideFlags,
                                                      float)
{
    if (uUniqueID == Tolva_ContainerUID::kuNone || !m_pxRoot || !puHashes)
        return false;
    Tolva_ClientContainerInstance_Collection* const pxCollection = m_pxRoot->FindFromUniqueID_Collection(uUniqueID);
    if (!pxCollection)
        return false;
    Tolva_Container_InputStateWithOverride xState = pxCollection->GetInputState();
    Tolva_Container_InputState xRequest;
    xRequest.SetCount(xState.m_xState.GetCount());
    for (unsigned int u = 0; u < xRequest.GetCount(); ++u)
        xRequest.SetHash(u, puHashes[u]);
    if (!xState.MergeOverride(xRequest, uOverrideFlags))
        return false;
    pxCollection->SetInputStateOverride(xState);
    return true;
}

// Reads one record: id at 0, flags at 4, hashes from 8 to 39. The caller must have checked for 40
// bytes. The flags are used as sent, while the records of a create message get the armed flag
// added.
bool Tolva_ClientEntity_Container::ProcessOverrideState(unsigned char const* pucPayload, float fTime)
{
    unsigned int auHashes[8];
    std::memcpy(auHashes, pucPayload + 8, sizeof auHashes);
    bool const bChanged =
        OverrideInputState(EL::ReadAt<unsigned int>(pucPayload, 0), auHashes, EL::ReadAt<unsigned int>(pucPayload, 4), fTime);
    if (bChanged)
        RebuildAndProcess();
    return bChanged;
}

bool Tolva_ClientEntity_Container::ProcessOverrideStates(unsigned int uCount, Tolva_Container_Create_Stream& rxStream, float fTime)
{
    if (!rxStream.HasRoomFor(uCount, EL::kuOverrideRecordSize))
    {
        Tolva_CommandConsole::Printf("Container create: %u override records do not fit; ignored", uCount);
        return false;
    }
    bool bChanged = false;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        // Each record is read to its end before it is judged, so one that names an unknown
        // collection does not shift the records behind it.
        unsigned int uID = 0, uFlags = 0, auHashes[8] = {};
        rxStream.Read(uID);
        rxStream.Read(uFlags);
        rxStream.Read(auHashes);
        if (OverrideInputState(uID, auHashes, uFlags | Tolva_Container_OverrideFlags::kuArmed, fTime))
            bChanged = true;
    }
    if (bChanged && m_pxRoot)
        RebuildAndProcess();
    return bChanged;
}

// The mark is kept on the part, not on the entity. It reaches the rebuild because CreateInstance
// reuses the tree while the container hash stays the same. A second request for a part already
// marked returns false and costs no rebuild.
bool Tolva_ClientEntity_Container::ForceOff(unsigned int uUniqueID)
{
    Tolva_ClientContainerInstance* const pxInstance = FindFromUniqueID(uUniqueID);
    if (!pxInstance || pxInstance->HasFlag(Tolva_ClientContainerInstance::kuFlagForcedOff))
        return false;
    pxInstance->SetFlag(Tolva_ClientContainerInstance::kuFlagForcedOff, true);
    RebuildAndProcess();
    return true;
}

bool Tolva_ClientEntity_Container::ProcessForcedOffInstanceParam(unsigned int uCount, Tolva_Container_Create_Stream& rxStream, float)
{
    if (!rxStream.HasRoomFor(uCount, 4))
    {
        Tolva_CommandConsole::Printf("Container create: %u forced-off records do not fit; ignored", uCount);
        return false;
    }
    // All marks are set before the one rebuild, so a list of ten parts does not rebuild the tree
    // ten times.
    bool bChanged = false;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uID = 0;
        rxStream.Read(uID);
        Tolva_ClientContainerInstance* const pxInstance = FindFromUniqueID(uID);
        if (pxInstance && !pxInstance->HasFlag(Tolva_ClientContainerInstance::kuFlagForcedOff))
        {
            pxInstance->SetFlag(Tolva_ClientContainerInstance::kuFlagForcedOff, true);
            bChanged = true;
        }
    }
    if (bChanged)
        RebuildAndProcess();
    return bChanged;
}

// ---------------------------------------------------------------- per-part values

Tolva_ClientEntity_Container* Tolva_ClientEntity_Container::FindByGuid(unsigned int uGuid)
{
    return uGuid == 999u ? nullptr : s_xList.FindEntity(uGuid, true);
}

// Stores a part's value, the latest time winning, and returns whether it was stored. With a value
// from 5.0 in place, one from 4.9 is refused and another from 5.0 replaces it. When the table is
// full new ids are refused, but values of known ids can still change. The part itself is not
// touched: SetHealth or CopyFloatParamToInstance does that.
bool Tolva_ClientEntity_Container::AddFloatParam(unsigned int uUniqueID, float fValue, float fTime)
{
    auto const it = m_xFloatParams.find(uUniqueID);
    if (it != m_xFloatParams.end())
    {
        if (fTime < it->second.fTime)
            return false;
        it->second = {fValue, fTime};
        return true;
    }
    if (m_xFloatParams.size() >= kuMaxStoredValues)
        return false;
    m_xFloatParams.emplace(uUniqueID, StoredFloat{fValue, fTime});
    return true;
}

bool Tolva_ClientEntity_Container::GetFloatParam(unsigned int uUniqueID, float& rfValue) const
{
    auto const it = m_xFloatParams.find(uUniqueID);
    if (it == m_xFloatParams.end())
        return false;
    rfValue = it->second.fValue;
    return true;
}

void Tolva_ClientEntity_Container::CopyFloatParamToInstance()
{
    // Looked up by path: the tree may not have given out its ids yet.
    if (!m_pxRoot)
        return;
    // An id with no part in the present tree is skipped, and its value stays stored for a tree
    // that has the part.
    for (auto const& rxEntry : m_xFloatParams)
        if (Tolva_ClientContainerInstance* const pxInstance = m_pxRoot->FindFromUniqueID(rxEntry.first))
            pxInstance->SetParam_Float(rxEntry.second.fValue);
}

// Ties a mesh's body to the pose block of its part. The pose comes from the part's own block if
// there was one, else from the parent's block on request. The result is that of the pose copy, so
// a new part without either source returns false, even when it has been given a starting velocity.
bool Tolva_ClientEntity_Container::AddDynamicPhysics(Tolva_Physics_Object* pxBody, unsigned int uBlockID, Tolva_ClientContainerInstance* pxMesh,
                                                     bool bCopyFromParentBlock, bool bFlag)
{
    if (uBlockID == Tolva_ContainerUID::kuNone || !pxMesh || pxMesh->GetUniqueID() == Tolva_ContainerUID::kuNone)
        return false;
    bool bExisted = false;
    Tolva_Container_PhysicsBlock* const pxBlock = m_xPhysicsBlocks.FindOrAdd(uBlockID, &bExisted);
    if (!pxBlock)
        return false;
    pxBlock->SetBlockFlag(bFlag);
    m_xPhysicsBlocks.RegisterPhysicsObject(*pxBlock, pxBody, pxMesh);
    // Where the server runs, a body made after the server asked for its
    // bodies to ignore a handle or to wake takes that now (a container
    // spawned at run time asks before its client half has any).
    Tolva_ServerEntity_Container const* const pxServer =
        pxBody ? Tolva_Container_PhysicsBlock_Storage::PassServerRequestsToNewBody(*pxBody, GetGuid()) : nullptr;
    if (bExisted)
        return Tolva_Container_PhysicsBlock_Storage::CopyPosOriToDynamicPhysics(*pxBlock);
    // An id holds its parent's id above its lowest eight bits: part 0x0203 belongs to 0x0203 >> 8
    // = 0x02. Without a block for the parent the body goes on to the velocity step below.
    if (bCopyFromParentBlock)
        if (Tolva_Container_PhysicsBlock const* const pxParent = m_xPhysicsBlocks.Find(uBlockID >> 8))
            return Tolva_Container_PhysicsBlock_Storage::CopyPosOriToDynamicPhysics(*pxBlock, *pxParent, *this);
    // A new part: it starts with the server's velocity for it (a container
    // set loose hands its pending one to its first bodies).
    if (pxServer)
        Tolva_Container_PhysicsBlock_Storage::SetPendingVelocityForPhysics(*pxBody, *pxServer, uBlockID, true);
    return false;
}

// Common way in for part poses from create and update messages. The pose is kept in a block, which
// is made if needed, so it may arrive before the part has a body. The values are checked first, so
// a refused pose does not take up a block.
void Tolva_ClientEntity_Container::ProcessDynamicPhysicsData(unsigned int uBlockID, Tolva_Vector_3 const& rxPosition,
                                                             Tolva_Quat const& rxOrientation, float fTime)
{
    if (uBlockID == Tolva_ContainerUID::kuNone)
        return;
    if (!Tolva_IsFinite(rxPosition) || !Tolva_IsFinite(rxOrientation) || !Tolva_IsFinite(fTime))
    {
        Tolva_CommandConsole::Printf("Container %u: a part pose that is not finite; ignored", GetGuid());
        return;
    }
    Tolva_Container_PhysicsBlock* const pxBlock = m_xPhysicsBlocks.FindOrAdd(uBlockID, nullptr);
    if (!pxBlock)
    {
        Tolva_CommandConsole::Printf("Container %u: no room for the pose of part %u; ignored", GetGuid(), uBlockID);
        return;
    }
    m_xPhysicsBlocks.ProcessPose(*pxBlock, rxPosition, rxOrientation, fTime, Tolva_Container_System::IsLocalServer());
}

bool Tolva_ClientEntity_Container::ProcessPhysicsParam(unsigned int uCount, Tolva_Container_Create_Stream& rxStream, float fTime)
{
    if (!rxStream.HasRoomFor(uCount, EL::kuPhysicsRecordSize))
        return false;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        // The stream puts the id before the pose, while update messages put it behind. A pose that
        // is refused has still been read, so the next record starts in the right place.
        unsigned int uID = Tolva_ContainerUID::kuNone;
        Tolva_Vector_3 xPosition;
        Tolva_Quat xOrientation;
        rxStream.Read(uID);
        rxStream.Read(xPosition);
        rxStream.Read(xOrientation);
        ProcessDynamicPhysicsData(uID, xPosition, xOrientation, fTime);
    }
    return true;
}

// ---------------------------------------------------------------- health

void Tolva_ClientEntity_Container::SetHealth(unsigned int uUniqueID, float fHealth, bool bRemoveInactive, bool bRestoring, float fTime)
{
    // The value is stored first, so a container without a tree gets it at its next build. A value
    // older than the stored one ends the call here.
    if (!AddFloatParam(uUniqueID, fHealth, fTime) || !m_pxRoot)
        return;
    auto* const pxHealth = static_cast<Tolva_ClientContainerInstance_Health*>(m_pxRoot->FindFromUniqueID_Health(uUniqueID));
    if (!pxHealth)
    {
        InvalidateDamageable();
        return;
    }
    // The percentage before and after lets the part tell whether its damage state has changed. If
    // it has not, for instance after a small loss of health, the costly rebuild is left out and
    // just the cached damageable answer is dropped.
    float const fBefore = pxHealth->GetHealthPercent();
    pxHealth->SetParam_Float(fHealth);
    float const fAfter = pxHealth->GetHealthPercent();
    Tolva_ClientContainerInstance_Collection* const pxCollection = pxHealth->GetParentCollection();
    // A restore of a collection that has overrides clears them and goes on to the rebuild whatever
    // the percentages say, since the tree still shows the overridden state.
    if (bRestoring && pxCollection && (pxCollection->GetInputState().m_uOverrideFlags & Tolva_Container_OverrideFlags::kuAnyOverride))
        pxCollection->ClearOverrideFlags();
    else if (!pxHealth->HasDamageOverrideChanged(fBefore, fAfter))
    {
        InvalidateDamageable();
        return;
    }
    {
        // The scope has to last over the rebuild and the removal of inactive blocks, so both run
        // marked as a damage change. Outside a restore the collection is armed first, because the
        // rebuild reads its override flags.
        Tolva_Container_System::DoingDamageOverrideChangeScope const xDoing;
        if (!bRestoring && pxCollection)
        {
            Tolva_Container_InputStateWithOverride xState = pxCollection->GetInputState();
            xState.m_uOverrideFlags |= Tolva_Container_OverrideFlags::kuArmed;
            pxCollection->SetInputStateOverride(xState);
        }
        RebuildAndProcess();
        if (bRemoveInactive)
            m_xPhysicsBlocks.RemoveAllInactive();
    }
    InvalidateDamageable();
}

void Tolva_ClientEntity_Container::RestoreHealth(float fTime)
{
    // The initial values are read from the health parts, so a tree is needed even if there is none
    // yet. If the state is off, CreateInstance makes none and there is nothing to restore.
    if (!m_pxRoot)
        CreateInstance();
    if (!m_pxRoot)
        return;
    EL::RestoreHealthFunctor xFunctor(*this, fTime);
    m_pxRoot->TraverseWith(xFunctor);
    {
        Tolva_Container_System::DoingDamageOverrideChangeScope const xDoing;
        // The tree is rebuilt whether or not a value changed, because the functor may have cleared
        // overrides alone.
        RebuildAndProcess();
        m_xPhysicsBlocks.RemoveAllInactive();
    }
    InvalidateDamageable();
}

// Answers from two flag bits: one says that the answer is known, the other holds it. The tree is
// walked only while the first is clear, so a change of health or state must call
// InvalidateDamageable. Without a tree the answer is false.
bool Tolva_ClientEntity_Container::IsDamageable()
{
    if (!(m_ucFlags & kuFlagDamageableValid))
    {
        m_ucFlags |= kuFlagDamageableValid;
        EL::IsDamageableFunctor xFunctor;
        if (m_pxRoot)
            m_pxRoot->TraverseWith(xFunctor);
        m_ucFlags = xFunctor.m_bResult ? (m_ucFlags | kuFlagDamageable) : (m_ucFlags & static_cast<unsigned char>(~kuFlagDamageable));
    }
    return (m_ucFlags & kuFlagDamageable) != 0;
}

// Finds the health part that covers a mesh: it belongs to the mesh's collection, so id 0x010203
// leads to collection 0x0102. The part is returned even when the mesh cannot be damaged.
// rbDamageable is true when the mesh exists and does not ignore damage and the health part is
// enabled with health above 0.
Tolva_ClientContainerInstance_Health* Tolva_ClientEntity_Container::GetHealthInstance(unsigned int uUniqueID, bool& rbDamageable) const
{
    rbDamageable = false;
    if (!m_pxRoot || uUniqueID == Tolva_ContainerUID::kuNone)
        return nullptr;
    Tolva_ClientContainerInstance_Collection* const pxCollection = m_pxRoot->FindFromUniqueID_Collection(uUniqueID >> 8);
    auto* const pxHealth = pxCollection ? static_cast<Tolva_ClientContainerInstance_Health*>(pxCollection->FindHealth(false)) : nullptr;
    if (!pxHealth)
        return nullptr;
    Tolva_ClientContainerInstance* const pxPart = m_pxRoot->FindFromUniqueID_Mesh(uUniqueID);
    rbDamageable = pxPart && !static_cast<Tolva_ClientContainerInstance_Mesh*>(pxPart)->IsIgnoreForDamage() && !pxHealth->IsDisabled() &&
                   pxHealth->GetHealth() > 0.0f;
    return pxHealth;
}

float Tolva_ClientEntity_Container::GetHealth(unsigned int uUniqueID) const
{
    bool bDamageable = false;
    Tolva_ClientContainerInstance_Health const* const pxHealth = GetHealthInstance(uUniqueID, bDamageable);
    return pxHealth ? pxHealth->GetHealth() : 0.0f;
}

float Tolva_ClientEntity_Container::GetMaxHealth(unsigned int uUniqueID) const
{
    bool bDamageable = false;
    Tolva_ClientContainerInstance_Health const* const pxHealth = GetHealthInstance(uUniqueID, bDamageable);
    return pxHealth ? pxHealth->GetMaxHealth() : 0.0f;
}

float Tolva_ClientEntity_Container::GetHealthPercent(unsigned int uUniqueID) const
{
    bool bDamageable = false;
    Tolva_ClientContainerInstance_Health const* const pxHealth = GetHealthInstance(uUniqueID, bDamageable);
    // A part without health reads as 100 percent, so it looks undamaged, although GetHealth and
    // GetMaxHealth answer 0 for it.
    return pxHealth ? pxHealth->GetHealthPercent() : 100.0f;
}

Tolva_Physics_Object* Tolva_ClientEntity_Container::GetPhysicsObject_Internal(unsigned int uUniqueID) const
{
    Tolva_ClientContainerInstance* const pxPart = m_pxRoot ? m_pxRoot->FindFromUniqueID_Mesh(uUniqueID) : nullptr;
    return pxPart ? static_cast<Tolva_ClientContainerInstance_Mesh*>(pxPart)->GetBody() : nullptr;
}

Tolva_Animation* Tolva_ClientEntity_Container::GetAnimationFromUniqueID(unsigned int uUniqueID) const
{
    Tolva_ClientContainerInstance* const pxPart = FindFromUniqueID(uUniqueID);
    return pxPart ? pxPart->GetAnimation() : nullptr;
}

bool Tolva_ClientEntity_Container::GetMarkerLocation(unsigned int uUniqueID, unsigned int uMarker, Tolva_Vector_3& rxPosition,
                                                     Tolva_Matrix_3x3& rxOrientation) const
{
    Tolva_ContainerMeshAnimation const* const pxSeam = Tolva_ContainerMeshAnimation::Get();
    Tolva_Animation const* const pxAnimation = GetAnimationFromUniqueID(uUniqueID);
    return pxAnimation && pxSeam && pxSeam->GetMarkerLocation(*pxAnimation, uMarker, rxPosition, rxOrientation);
}

int Tolva_ClientEntity_Container::FindUniqueIDFromRigidBodyHandle(int iHandle) const
{
    Tolva_ClientContainerInstance const* const pxPart = FindFromRigidBodyHandle(iHandle);
    return pxPart ? static_cast<int>(pxPart->GetUniqueID()) : -1;
}

float Tolva_ClientEntity_Container::GetInvMass(unsigned int uUniqueID, bool bZeroForUnmoved) const
{
    Tolva_Physics_Object const* const pxBody = GetPhysicsObject_Internal(uUniqueID);
    // Without a body the answer is 0, the inverse mass of something that cannot be moved, or 1,
    // that of a unit mass, as the caller prefers.
    if (!pxBody)
        return bZeroForUnmoved ? 0.0f : 1.0f;
    return pxBody->GetInvMass(bZeroForUnmoved);
}

Tolva_Container const* Tolva_ClientEntity_Container::FindBlueprint(unsigned int uTypeHash, bool bFromDefinition) const
{
    // A live collection has the last word, even when it finds nothing. The definition is asked
    // only if there is no such root and the caller allows it.
    if (m_pxRoot && m_pxRoot->GetClassification() == Tolva_ContainerClass::kuCollection)
        return static_cast<Tolva_ClientContainerInstance_Collection*>(m_pxRoot)->FindBlueprint(uTypeHash, false);
    Tolva_Container const* const pxDefinition = Tolva_Container_System::FindContainer(m_uContainerHash);
    if (bFromDefinition && pxDefinition && pxDefinition->GetClassification() == Tolva_ContainerClass::kuCollection)
        return static_cast<Tolva_Container_Collection const*>(pxDefinition)->FindBlueprintContainer(uTypeHash);
    return nullptr;
}

// ---------------------------------------------------------------- requests, impulses

void Tolva_ClientEntity_Container::SendRequestCreateMessage(unsigned int uGuid)
{
    if (uGuid < 1000)
        return;
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(173, 0, kusClassID, nullptr);
    if (!pxMessage)
        return;
    // The target is the container that is wanted; the entity field carries this client's own id to
    // say who asks.
    pxMessage->uTargetGuid = uGuid;
    pxMessage->uEntityGuid = Tolva_Network::GetClientID();
    Tolva_Network::Send(pxMessage, true, true);
}

// Pushes one part, and only where the server runs, as other clients get their poses from it. True
// means that a mesh was found and given the impulse, not that it moved.
bool Tolva_ClientEntity_Container::ApplyLinearImpulse(Tolva_Vector_3 const& rxImpulse, Tolva_Vector_3 const& rxPoint, unsigned int uUniqueID,
                                                      bool bFlag, bool bFindPhysicsMesh)
{
    if (!Tolva_Container_System::IsLocalServer() || !m_pxRoot || !Tolva_IsFinite(rxImpulse) || !Tolva_IsFinite(rxPoint))
        return false;
    Tolva_ClientContainerInstance* pxPart = FindFromUniqueID(uUniqueID);
    if (bFindPhysicsMesh)
    {
        // A part on a marker, or one without a body, pushes what carries it.
        Tolva_ClientContainerInstance_Collection* pxCollection =
            pxPart ? pxPart->GetParentCollection() : m_pxRoot->FindFromUniqueID_Collection(uUniqueID >> 8);
        bool const bOwnBody = pxPart && pxPart->GetClassification() == Tolva_ContainerClass::kuMesh &&
                              static_cast<Tolva_ClientContainerInstance_Mesh*>(pxPart)->GetBody() &&
                              !pxPart->HasFlag(Tolva_ClientContainerInstance::kuFlagAttachedToMarker);
        if (!bOwnBody && pxCollection)
            pxPart = pxCollection->FindSharedPhysicsMesh();
    }
    // The search by id can return a part of any kind, so the kind is tested before the cast.
    if (!pxPart || pxPart->GetClassification() != Tolva_ContainerClass::kuMesh)
        return false;
    static_cast<Tolva_ClientContainerInstance_Mesh*>(pxPart)->ApplyImpulse(rxImpulse, rxPoint, bFlag);
    return true;
}

void Tolva_ClientEntity_Container::ApplyLinearImpulseFromMsg(Tolva_Vector_3 const& rxOrigin, Tolva_Vector_3 const& rxDirection,
                                                             Tolva_Vector_3 const& rxOffset, ApplyForceMsg_ImpulseData const& rxData,
                                                             int iBodyHandle)
{
    if (!Tolva_Container_System::IsLocalServer() || !m_pxRoot)
        return;
    Tolva_Container_ClientFunctor_ApplyImpulse(rxOrigin, rxDirection, rxOffset, rxData, iBodyHandle).Run(*m_pxRoot);
}

bool Tolva_ClientEntity_Container::ApplyRotationalImpulse(Tolva_Euler_3 const& rxRotation, unsigned int uUniqueID, bool bFlag)
{
    if (!Tolva_Container_System::IsLocalServer() || !m_pxRoot)
        return false;
    Tolva_ClientContainerInstance* const pxPart = m_pxRoot->FindFromUniqueID_Mesh(uUniqueID);
    if (!pxPart)
        return false;
    static_cast<Tolva_ClientContainerInstance_Mesh*>(pxPart)->ApplyRotationalImpulse(rxRotation, bFlag);
    return true;
}

// ---------------------------------------------------------------- linked animations

bool Tolva_ClientEntity_Container::LinkAnimation_BoneRelativeObjectSpace(Tolva_Animation* pxAnimation, Tolva_Vector_3 const& rxOffset,
                                                                         Tolva_Quat const& rxRotation, unsigned int uBone,
                                                                         unsigned int uUniqueID, bool bTemporary)
{
    // Hangs an animation on a bone of a part's model. A model without a skin has no bones, so
    // every bone number is refused for it.
    Tolva_ContainerMeshAnimation* const pxSeam = Tolva_ContainerMeshAnimation::Get();
    Tolva_Animation* const pxPart = GetAnimationFromUniqueID(uUniqueID);
    if (!pxAnimation || !pxPart || !pxSeam || uBone >= pxSeam->GetBoneCount(*pxPart))
        return false;
    if (!pxSeam->LinkBoneRelative(*pxPart, *pxAnimation, rxOffset, rxRotation, uBone))
        return false;
    // A lasting link is recorded so that CreateInstance can make it again. The record keeps the
    // bare pointer and a later rebuild uses it, so UnlinkAnimation must be called before the
    // animation is destroyed. A temporary link ends with the model it hangs on.
    if (!bTemporary)
        m_xLinkedAnims.insert(m_xLinkedAnims.begin(), LinkedAnim{pxAnimation, rxOffset, rxRotation, uBone, uUniqueID});
    return true;
}

bool Tolva_ClientEntity_Container::UnlinkAnimation(Tolva_Animation* pxAnimation)
{
    // The record goes first, even if there is no tree or no animation system, so that no rebuild
    // brings the link back. One record is removed per call, the newest, since new ones are put in
    // front. The return value speaks of the models alone: it is false if none of them let go,
    // although a record was removed.
    for (auto it = m_xLinkedAnims.begin(); it != m_xLinkedAnims.end(); ++it)
        if (it->pxAnimation == pxAnimation)
        {
            m_xLinkedAnims.erase(it);
            break;
        }
    Tolva_ContainerMeshAnimation* const pxSeam = Tolva_ContainerMeshAnimation::Get();
    if (!pxAnimation || !pxSeam || !m_pxRoot)
        return false;
    // The first mesh model that holds it lets it go.
    class Unlinker : public Tolva_Container_ClientFunctor_NonConst
    {
    public:
        Unlinker(Tolva_ContainerMeshAnimation& rxSeam, Tolva_Animation& rxLinked) : m_rxSeam(rxSeam), m_rxLinked(rxLinked) {}
        void Process(Tolva_ClientContainerInstance& rxInstance) override
        {
            Tolva_Animation* const pxModel = rxInstance.GetAnimation();
            if (pxModel && m_rxSeam.IsLinked(*pxModel, m_rxLinked) && m_rxSeam.Unlink(*pxModel, m_rxLinked))
            {
                m_bResult = true;
                Stop();
            }
        }

    private:
        Tolva_ContainerMeshAnimation& m_rxSeam;
        Tolva_Animation& m_rxLinked;
    } xUnlinker(*pxSeam, *pxAnimation);
    m_xInterface.TraverseMeshes(xUnlinker);
    return xUnlinker.m_bResult;
}

// Makes a recorded link again after a rebuild: first on the part it named, then on another mesh of
// the same collection. If nothing takes it, the record stays as it was for the next rebuild.
void Tolva_ClientEntity_Container::RestoreLinkedAnim(LinkedAnim& rxRecord)
{
    Tolva_ContainerMeshAnimation* const pxSeam = Tolva_ContainerMeshAnimation::Get();
    if (rxRecord.uUniqueID == Tolva_ContainerUID::kuNone || !rxRecord.pxAnimation || !pxSeam || !m_pxRoot)
        return;
    Tolva_Animation* const pxPart = GetAnimationFromUniqueID(rxRecord.uUniqueID);
    if (pxPart)
    {
        if (pxSeam->IsLinked(*pxPart, *rxRecord.pxAnimation))
            return;
        if (rxRecord.uBone < pxSeam->GetBoneCount(*pxPart) &&
            pxSeam->LinkBoneRelative(*pxPart, *rxRecord.pxAnimation, rxRecord.xOffset, rxRecord.xRotation, rxRecord.uBone))
            return;
    }
    // Another mesh of the part's collection: first one whose skin has the
    // bone, else the first with a skin at all (on bone 0 when it lacks it).
    Tolva_ClientContainerInstance_Collection* const pxCollection = m_pxRoot->FindFromUniqueID_Collection(rxRecord.uUniqueID >> 8);
    if (!pxCollection)
        return;
    // Two passes over the children. For bone 12 and meshes with 5 and 20 bones, the first pass
    // skips the one with 5 and links to the other. If the mesh with 5 bones were the only one, the
    // second pass would accept it and use bone 0.
    for (int iPass = 0; iPass < 2; ++iPass)
        for (unsigned int u = 0; u < pxCollection->GetNumChildren(); ++u)
        {
            Tolva_ClientContainerInstance* const pxChild = pxCollection->GetChild(u);
            Tolva_Animation* const pxModel = pxChild && pxChild->GetClassification() == Tolva_ContainerClass::kuMesh ? pxChild->GetAnimation() : nullptr;
            unsigned int const uBones = pxModel ? pxSeam->GetBoneCount(*pxModel) : 0u;
            if (uBones == 0 || (iPass == 0 && rxRecord.uBone >= uBones))
                continue;
            unsigned int const uBone = rxRecord.uBone < uBones ? rxRecord.uBone : 0u;
            if (pxSeam->LinkBoneRelative(*pxModel, *rxRecord.pxAnimation, rxRecord.xOffset, rxRecord.xRotation, uBone))
            {
                // The record now names the mesh and bone in use, so the next rebuild finds the
                // link at once. The bone first asked for is not kept.
                rxRecord.uBone = uBone;
                rxRecord.uUniqueID = pxChild->GetUniqueID();
                return;
            }
        }
}

// ---------------------------------------------------------------- placement, rendering

void Tolva_ClientEntity_Container::SetExternallyControlled(bool bOn)
{
    // The interface must know the new setting before FollowExternalControl runs, which asks it
    // whether to stay in the update list.
    m_xInterface.SetExternallyControlled(bOn);
    if (!Tolva_Container_System::IsLocalServer())
        FollowExternalControl(bOn);
}

void Tolva_ClientEntity_Container::FollowExternalControl(bool bOn)
{
    if ((m_ucFlags & kuFlagUpdateEveryFrame) || m_xInterface.IsExternallyControlled())
        AddToUpdateableList();
    else
        RemoveFromUpdateableList();
    // Poses from the server are smoothed only while it controls the container.
    if (!bOn)
        SetInterpolator(nullptr);
    else if (!GetInterpolator())
    {
        // The new interpolator starts at the present pose and time, so smoothing goes on from
        // where the container stands. One that already exists is kept with its history.
        Tolva_Vector_3 const xPosition = GetCurrentPosition();
        Tolva_Matrix_3x3 const xOrientation = GetCurrentOrientation();
        auto* const pxInterpolator = new Tolva_PosAndOriInterpolator;
        pxInterpolator->TeleportTo(xPosition, xOrientation, Tolva_Timers::GetServerAbsoluteTime(), nullptr);
        SetInterpolator(pxInterpolator);
    }
}

void Tolva_ClientEntity_Container::TeleportTo(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    Tolva_Entity_Renderable::TeleportTo(rxPosition, rxOrientation);
    if (m_pxRoot)
        m_pxRoot->TeleportTo(rxPosition, rxOrientation);
}

void Tolva_ClientEntity_Container::TeleportFromMessage(Tolva_Vector_3 const& rxPosition, Tolva_Quat const& rxOrientation, float fTime)
{
    Tolva_Matrix_3x3 xOrientation;
    rxOrientation.ToMatrix(xOrientation);
    // While the server controls the container, the pose goes to the interpolator with its time;
    // otherwise it is set at once. The base class's TeleportTo is called, not this class's own,
    // because that would move the tree a second time.
    if (m_xInterface.IsExternallyControlled() && !Tolva_Container_System::IsLocalServer() && GetInterpolator())
        ProcessNewPositionAndOrientationData(rxPosition, rxOrientation, fTime);
    else
        Tolva_Entity_Renderable::TeleportTo(rxPosition, xOrientation);
    if (m_pxRoot)
        m_pxRoot->TeleportTo(rxPosition, xOrientation);
}

void Tolva_ClientEntity_Container::Update()
{
    Tolva_Entity_Renderable::Update();
    if (Tolva_Container_System::IsLocalServer())
        return;
    // The tree is moved only if the pose really differs, which spares the parts a teleport in
    // every frame at rest.
    if (m_pxRoot && m_xInterface.IsExternallyControlled() && GetInterpolator() &&
        m_pxRoot->HasPositionChanged(GetCurrentPosition(), GetCurrentOrientation()))
        m_pxRoot->TeleportTo(GetCurrentPosition(), GetCurrentOrientation());
    m_xPhysicsBlocks.CopyDataToDynamicPhysics();
}

void Tolva_ClientEntity_Container::Render()
{
    if (GetInvisibilityReasons() != 0 || !Tolva_Render::IsSystemEnabled(EL::kuRenderEntitySwitch) || !m_pxRoot)
        return;
    unsigned int const uPrune = m_pxRoot->GetPruningFlags();
    // The tree is skipped when it prunes by features and has none that renders. Without that
    // pruning flag the feature mask is not relied on, and the tree is walked.
    if ((uPrune & Tolva_ClientContainerInstance::kuPruneFeatures) && !(m_pxRoot->GetFeatureMask() & Tolva_ClientContainerInstance::kuFeatureRender))
        return;
    Tolva_ContainerTraversalFlags const xFilter{Tolva_ClientContainerInstance::kuFeatureRender, 0, Tolva_ContainerTraversalFlags::kuTestFeatures};
    m_pxRoot->Render(m_uRenderFlags, xFilter);
}

bool Tolva_ClientEntity_Container::HasShadow() const
{
    // Shadows are off only when both switches are set. With just kuRenderNoShadows set the result
    // can still be true, and RenderShadow passes each switch on separately, so the cascaded kind
    // remains.
    bool const bBothOff = (m_uRenderFlags & (kuRenderNoShadows | kuRenderNoCascadedShadows)) == (kuRenderNoShadows | kuRenderNoCascadedShadows);
    return !bBothOff && (m_ucFlags & kuFlagShadows) && m_pxRoot && GetInvisibilityReasons() == 0;
}

void Tolva_ClientEntity_Container::RenderShadow()
{
    if (!HasShadow() || !Tolva_Render::IsSystemEnabled(EL::kuRenderEntitySwitch))
        return;
    m_pxRoot->RegisterShadow((m_uRenderFlags & kuRenderNoShadows) != 0, (m_uRenderFlags & kuRenderNoCascadedShadows) != 0);
}

void Tolva_ClientEntity_Container::SetTexturePriority()
{
    if (GetInvisibilityReasons() == 0 && Tolva_Render::IsSystemEnabled(EL::kuRenderEntitySwitch) && m_pxRoot)
        m_xInterface.SetTexturePriority();
}

void Tolva_ClientEntity_Container::GetLineOfSightAABB(Tolva_Bounding_Box& rxBox) const
{
    if (m_pxRoot && m_pxRoot->GetRenderAABB(rxBox))
        return;
    Tolva_Vector_3 const& rxPosition = GetCurrentPosition();
    // With no tree or no box, a box of zero size at the entity's position stands in, so the caller
    // gets a defined result.
    rxBox = Tolva_Bounding_Box(rxPosition, rxPosition);
}

bool Tolva_ClientEntity_Container::LOSTest(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput)
{
    // kuFlagLOS is set by CreateInstance when the tree has meshes for the test, so other
    // containers are turned away without a walk.
    if (GetInvisibilityReasons() != 0 || !pxOutput || !(m_ucFlags & kuFlagLOS) || !m_pxRoot)
        return false;
    if (pxInput && pxInput->uIgnoreGuid == GetGuid())
        return false;
    if (!m_xInterface.LOSTest(pxInput, pxOutput))
        return false;
    pxOutput->uHitGuid = GetGuid();
    return true;
}

void Tolva_ClientEntity_Container::OnEntityActivate()
{
    Tolva_Entity_Renderable::OnEntityActivate();
    if (!Tolva_Container_System::GetActivationSwitch())
        return;
    Tolva_Container_System::DoingActivateScope const xDoing;
    // Messages may have changed the state while the entity was inactive; the tree is built here
    // from whatever is stored by now.
    CreateInstance();
    ProcessStateChange();
}

void Tolva_ClientEntity_Container::OnEntityDeactivate()
{
    Tolva_Entity_Renderable::OnEntityDeactivate();
    m_ucFlags = 0;
    if (!Tolva_Container_System::GetDeactivationSwitch())
        return;
    Tolva_Container_System::DoingDeactivateScope const xDoing;
    RemoveTree();
    PostChangeInitialisation();
}

// ---------------------------------------------------------------- events

void Tolva_ClientEntity_Container::InitialiseEventContext()
{
    // The contexts are made once and used again for each round of events. HandleEvents calls this
    // before it looks for the collection context, which would otherwise not exist yet.
    if (m_xEventContexts.GetCount() != 0)
        return;
    m_xEventContexts.SetFlags(Tolva_EventContextCollection::kucFlagClientHalf);
    m_xEventContexts.Add(new Tolva_EventContext_ClientEntityContainer(this));
    m_xEventContexts.Add(new Tolva_EventContext_ClientContainerInstance_Collection(
        m_pxRoot && m_pxRoot->GetClassification() == Tolva_ContainerClass::kuCollection
            ? static_cast<Tolva_ClientContainerInstance_Collection*>(m_pxRoot)
            : nullptr));
    m_xEventContexts.Add(new Tolva_EventContext_ContainerInstance_UniqueID(0));
    m_xEventContexts.Add(new Tolva_EventContext_Container_MeshAnimFinished(0));
}

void Tolva_ClientEntity_Container::HandleEvents()
{
    InitialiseEventContext();
    // The root may have been rebuilt since the contexts were made.
    if (auto* const pxRoot = static_cast<Tolva_EventContext_ClientContainerInstance_Collection*>(
            m_xEventContexts.Find(Tolva_EventContext_ClientContainerInstance_Collection::kuClassHash)))
        pxRoot->SetValue(m_pxRoot && m_pxRoot->GetClassification() == Tolva_ContainerClass::kuCollection
                             ? static_cast<Tolva_ClientContainerInstance_Collection*>(m_pxRoot)
                             : nullptr);
    m_xInterface.HandleEvents(m_xEventContexts);
}

// ---------------------------------------------------------------- messages

bool Tolva_ClientEntity_Container::ApplyIndexBytes(unsigned char const* pucIndices, float fTime)
{
    // Turns index bytes into input hashes with the help of the container's state machine, so the
    // container hash must already be known from the create message. Without a definition it
    // assumes one input and no machine. The caller must have checked that the eight index bytes
    // are there.
    Tolva_Container const* const pxDefinition = Tolva_Container_System::FindContainer(m_uContainerHash);
    Tolva_ContainerStateMachine const* const pxMachine =
        pxDefinition && pxDefinition->GetClassification() == Tolva_ContainerClass::kuCollection
            ? &static_cast<Tolva_Container_Collection const*>(pxDefinition)->GetStateMachine()
            : nullptr;
    Tolva_Message_Container_ClientUpdate xUpdate;
    std::memcpy(xUpdate.aucIndices, pucIndices, sizeof xUpdate.aucIndices);
    Tolva_Container_InputState xState;
    xUpdate.FillOutInputState(xState, pxDefinition ? pxDefinition->GetNumInputs() : 1, pxMachine);
    bool const bChanged = SetInputState(xState, fTime);
    if (bChanged)
        ProcessStateChange();
    return bChanged;
}

bool Tolva_ClientEntity_Container::PlaceFromCreateHeader(unsigned char const* pucHeader, float fTime)
{
    // Header layout used here: position at 12, quaternion at 24, packed normal at 40, plane
    // distance at 44, flags at 48. All numbers are checked before the first is used, so a refused
    // header does not move the entity.
    Tolva_Vector_3 const xPosition = EL::ReadAt<Tolva_Vector_3>(pucHeader, 12);
    Tolva_Quat const xOrientation = EL::ReadAt<Tolva_Quat>(pucHeader, 24);
    float const fPlaneDistance = EL::ReadAt<float>(pucHeader, 44);
    unsigned char const ucFlags = pucHeader[48];
    if (!Tolva_IsFinite(xPosition) || !Tolva_IsFinite(xOrientation) || !Tolva_IsFinite(fPlaneDistance))
    {
        Tolva_CommandConsole::Printf("Container create: a pose that is not finite; ignored");
        return false;
    }
    ProcessNewPositionAndOrientationData(xPosition, xOrientation, fTime);
    {
        unsigned char aucPacked[4];
        std::memcpy(aucPacked, pucHeader + 40, 4);
        Tolva_BitUnpacker xUnpacker(aucPacked, 4);
        Tolva_Vector_3 xNormal(0.0f, -1.0f, 0.0f);
        xUnpacker.UnpackUnitVector3(xNormal, 17);
        m_xPlaneNormal = xNormal;
        // Moving from the origin along the unit normal by the distance gives a point on the plane:
        // normal (0, 1, 0) and distance 3 give (0, 3, 0).
        m_xPlanePoint = xNormal * fPlaneDistance;
    }
    SetDisableShadows((ucFlags & 0x2u) != 0);
    SetDisableCSMShadows((ucFlags & 0x4u) != 0);
    return true;
}

void Tolva_ClientEntity_Container::ReadCreateLightVolume(unsigned int uVolumeKind, Tolva_Container_Create_Stream& rxStream)
{
    // Starts from an empty volume, so the one from an earlier create message does not linger. Kind
    // 2 reads a box and a quaternion, kind 1 a normal and a distance, other kinds nothing. The
    // values are read before they are checked, so a refused volume still leaves the stream at the
    // input hashes.
    m_xLightVolume = LightVolume();
    if (uVolumeKind == 2)
    {
        float afBox[6] = {};
        Tolva_Quat xVolumeOrientation;
        rxStream.Read(afBox);
        rxStream.Read(xVolumeOrientation);
        bool bFinite = Tolva_IsFinite(xVolumeOrientation);
        for (float const f : afBox)
            bFinite = bFinite && std::isfinite(f);
        if (!bFinite)
            Tolva_CommandConsole::Printf("Container create: a light box that is not finite; the lights keep no volume");
        else
        {
            m_xLightVolume.m_uKind = 2;
            m_xLightVolume.m_xBox = Tolva_Bounding_Box(afBox[0], afBox[1], afBox[2], afBox[3], afBox[4], afBox[5]);
            m_xLightVolume.m_xOrientation = xVolumeOrientation;
        }
    }
    else if (uVolumeKind == 1)
    {
        Tolva_Vector_3 xNormal;
        float fDistance = 0.0f;
        rxStream.Read(xNormal);
        rxStream.Read(fDistance);
        // A normal shorter than 0.001 (squared length below 1e-6) has no dependable direction, so
        // it is refused before GetNormalised divides by its length.
        if (!Tolva_IsFinite(xNormal) || !std::isfinite(fDistance) || xNormal.MagnitudeSqd() < 1e-6f)
            Tolva_CommandConsole::Printf("Container create: a light plane that is not finite; the lights keep no volume");
        else
        {
            m_xLightVolume.m_uKind = 1;
            m_xLightVolume.m_xNormal = xNormal.GetNormalised();
            m_xLightVolume.m_fDistance = fDistance;
        }
    }
}

// Takes all hashes or none: when the stream is too short it returns false before reading, and
// ProcessCreateMessage stops before it touches the tree.
bool Tolva_ClientEntity_Container::ReadCreateInputs(unsigned int uInputs, Tolva_Container_Create_Stream& rxStream,
                                                    Tolva_Container_InputState& rxState)
{
    rxState.SetHash(0, 0);
    rxState.SetCount(uInputs);
    if (!rxStream.HasRoomFor(uInputs, 4))
    {
        Tolva_CommandConsole::Printf("Container create: %u input hashes do not fit; ignored", uInputs);
        return false;
    }
    for (unsigned int u = 0; u < uInputs; ++u)
    {
        unsigned int uHash = 0;
        rxStream.Read(uHash);
        rxState.SetHash(u, uHash);
    }
    return true;
}

// Reads three lists in the order of the stream; changing that order would misread all that
// follows. Each list is checked for room before its first record: 2 poses, 3 floats and 1 shared
// mesh need 64 + 24 + 44 = 132 bytes. If a later list does not fit, the earlier ones have already
// been stored.
bool Tolva_ClientEntity_Container::ReadCreateRecords(unsigned int uPhysics, unsigned int uFloats, unsigned int uShared,
                                                     Tolva_Container_Create_Stream& rxStream, float fTime)
{
    if (!ProcessPhysicsParam(uPhysics, rxStream, fTime))
    {
        Tolva_CommandConsole::Printf("Container create: %u physics records do not fit; ignored", uPhysics);
        return false;
    }
    if (!rxStream.HasRoomFor(uFloats, 8))
    {
        Tolva_CommandConsole::Printf("Container create: %u float records do not fit; ignored", uFloats);
        return false;
    }
    for (unsigned int u = 0; u < uFloats; ++u)
    {
        unsigned int uID = 0;
        float fValue = 0.0f;
        rxStream.Read(uID);
        rxStream.Read(fValue);
        // One bad value costs just its own record, as its bytes have been read already.
        if (Tolva_IsFinite(fValue))
            AddFloatParam(uID, fValue, fTime);
    }
    if (!rxStream.HasRoomFor(uShared, 44))
    {
        Tolva_CommandConsole::Printf("Container create: %u shared-mesh records do not fit; ignored", uShared);
        return false;
    }
    if (uShared != m_xSharedMeshes.GetCount())
        m_xSharedMeshes.Allocate(uShared);
    for (unsigned int u = 0; u < uShared; ++u)
    {
        Tolva_Container_SharedMeshCachedData xData;
        rxStream >> xData;
        if (!Tolva_IsFinite(xData.xOrientation) || !Tolva_IsFinite(xData.xFirst) || !Tolva_IsFinite(xData.xSecond))
            Tolva_CommandConsole::Printf("Container create: a shared-mesh pose that is not finite; ignored");
        else
            m_xSharedMeshes.Add(xData.uUniqueID, xData, fTime);
    }
    return true;
}

// Splits a create message into a fixed header and a stream whose list lengths come from single
// bytes of the header. Poses and floats are stored before the tree is built, so the build can use
// them. Overrides and forced-off marks come after it, because they are looked up in the tree.
bool Tolva_ClientEntity_Container::ProcessCreateMessage(unsigned char const* pucPayload, unsigned int uSize, float fTime)
{
    if (uSize < kuCreateHeaderSize)
        return false;
    m_uContainerHash = EL::ReadAt<unsigned int>(pucPayload, 0);
    unsigned int const uInputs = pucPayload[4];
    unsigned int const uPhysics = pucPayload[5];
    unsigned int const uFloats = pucPayload[6];
    unsigned int const uForcedOff = pucPayload[8];
    unsigned int const uOverrides = pucPayload[9];
    unsigned int const uShared = pucPayload[10];
    // Bit 0 is external control, bits 1 and 2 switch off the shadows and the cascaded shadows,
    // bits 3 and 4 give the kind of light volume. For 0x15: external control on, cascaded shadows
    // off, and (0x15 >> 3) & 3 = 2, a box.
    unsigned char const ucFlags = pucPayload[48];
    if (!PlaceFromCreateHeader(pucPayload, fTime))
        return false;

    Tolva_Container_Create_Stream xStream(pucPayload + kuCreateHeaderSize, uSize - kuCreateHeaderSize);
    ReadCreateLightVolume((ucFlags >> 3) & 0x3u, xStream);
    Tolva_Container_InputState xState;
    if (!ReadCreateInputs(uInputs, xStream, xState) || !ReadCreateRecords(uPhysics, uFloats, uShared, xStream, fTime))
        return false;
    ProcessCreateMessageProjectData(xStream, fTime);
    {
        Tolva_Container_System::DoingCreateScope const xDoing(m_xInterface.IsBeingCreated());
        if (SetInputState(xState, fTime))
            ProcessStateChange();
        if (uOverrides)
            ProcessOverrideStates(uOverrides, xStream, fTime);
        if (uForcedOff)
            ProcessForcedOffInstanceParam(uForcedOff, xStream, fTime);
    }
    // Comes last, so that the state, overrides and marks are in place before control changes. On a
    // remote client it also starts the interpolator at the pose set from the header.
    SetExternallyControlled((ucFlags & 0x1u) != 0);
    return true;
}

bool Tolva_ClientEntity_Container::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    unsigned short const usID = pxMessage->usMsgID;
    auto const* const pucData = static_cast<unsigned char const*>(pxMessage->pData);
    // A message without data has size 0, whatever its size field says.
    unsigned int const uSize = pucData ? pxMessage->uDataSize : 0u;
    float const fTime = pxMessage->fTime;
    auto const fnNeeds = [&](unsigned int uNeeded) { return uSize >= uNeeded; };
    switch (usID)
    {
    // The payload is not read; its presence alone starts the restore.
    case 104:
        if (pucData)
            RestoreHealth(fTime);
        return true;
    case 168:
    case 215:
        if (!pucData)
            return true;
        if (!fnNeeds(8))
            return EL::Refuse(usID, uSize, 8);
        ApplyIndexBytes(pucData, fTime);
        return true;
    case 169:
        if (!pucData)
            return true;
        if (!fnNeeds(kuCreateHeaderSize))
            return EL::Refuse(usID, uSize, kuCreateHeaderSize);
        ProcessCreateMessage(pucData, uSize, fTime);
        return true;
    case 197:
    {
        if (!pucData)
            return true;
        if (!fnNeeds(28))
            return EL::Refuse(usID, uSize, 28);
        Tolva_Vector_3 const xPosition = EL::ReadAt<Tolva_Vector_3>(pucData, 0);
        Tolva_Quat const xOrientation = EL::ReadAt<Tolva_Quat>(pucData, 12);
        if (!Tolva_IsFinite(xPosition) || !Tolva_IsFinite(xOrientation))
        {
            Tolva_CommandConsole::Printf("Container message 197: a pose that is not finite; ignored");
            return true;
        }
        TeleportFromMessage(xPosition, xOrientation, fTime);
        return true;
    }
    case 208:
    {
        if (!pucData)
            return true;
        if (!fnNeeds(10))
            return EL::Refuse(usID, uSize, 10);
        // Layout of the 10 bytes: id at 0, health at 4, then one byte each for removing inactive
        // blocks and for restoring.
        float const fHealth = EL::ReadAt<float>(pucData, 4);
        if (!Tolva_IsFinite(fHealth))
        {
            Tolva_CommandConsole::Printf("Container message 208: health that is not finite; ignored");
            return true;
        }
        SetHealth(EL::ReadAt<unsigned int>(pucData, 0), fHealth, pucData[8] != 0, pucData[9] != 0, fTime);
        return true;
    }
    case 209:
    case 210:
    {
        if (!pucData)
            return true;
        // The short form is 8 index bytes and one record of 32, so 40. The long form must have its
        // full 396 bytes even if its count is smaller.
        unsigned int const uNeeded = usID == 209 ? 40u : 396u;
        if (!fnNeeds(uNeeded))
            return EL::Refuse(usID, uSize, uNeeded);
        // The state goes before the poses, so that any rebuild it causes is over when they are
        // stored.
        ApplyIndexBytes(pucData, fTime);
        // The long form's count sizes a fixed array of 12: never more.
        unsigned int const uFirst = usID == 209 ? 8u : 12u;
        unsigned int const uCount = usID == 209 ? 1u : std::min(EL::ReadAt<unsigned int>(pucData, 8), EL::kuMaxUpdatePoses);
        for (unsigned int u = 0; u < uCount; ++u)
        {
            // In the long form the records start at 12, 44, 76 and so on, with the id in the last
            // four bytes of each, at 40 for the first. A count of 500 is cut to 12, whose last
            // record runs from 364 to 396, the end of the checked size.
            unsigned int const uAt = uFirst + u * EL::kuPhysicsRecordSize;
            ProcessDynamicPhysicsData(EL::ReadAt<unsigned int>(pucData, uAt + 28), EL::ReadAt<Tolva_Vector_3>(pucData, uAt),
                                      EL::ReadAt<Tolva_Quat>(pucData, uAt + 12), fTime);
        }
        return true;
    }
    case 211:
    {
        if (!pucData)
            return true;
        if (!fnNeeds(36))
            return EL::Refuse(usID, uSize, 36);
        Tolva_Vector_3 const xPosition = EL::ReadAt<Tolva_Vector_3>(pucData, 8);
        Tolva_Quat const xOrientation = EL::ReadAt<Tolva_Quat>(pucData, 20);
        // The state is applied even if the pose turns out not to be finite; in that case just the
        // teleport is dropped.
        ApplyIndexBytes(pucData, fTime);
        if (Tolva_IsFinite(xPosition) && Tolva_IsFinite(xOrientation))
            TeleportFromMessage(xPosition, xOrientation, fTime);
        else
            Tolva_CommandConsole::Printf("Container message 211: a pose that is not finite; ignored");
        return true;
    }
    case 212:
        if (!pucData)
            return true;
        if (!fnNeeds(EL::kuOverrideRecordSize))
            return EL::Refuse(usID, uSize, EL::kuOverrideRecordSize);
        ProcessOverrideState(pucData, fTime);
        return true;
    // This message and the next carry their whole meaning in the id, so no payload is asked for.
    case 213:
        SetExternallyControlled(true);
        return true;
    case 214:
        SetExternallyControlled(false);
        return true;
    case 226:
        if (!pucData)
            return true;
        if (!fnNeeds(4))
            return EL::Refuse(usID, uSize, 4);
        ForceOff(EL::ReadAt<unsigned int>(pucData, 0));
        return true;
    default:
        return Tolva_Entity_Renderable::HandleMessage(pxMessage);
    }
}
