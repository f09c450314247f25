/*
 * Keeps a tower that is on or off, the volumes it covers and a prop that shows its state. The prop
 * is held by guid only, and the on flag follows it: a switch takes effect only once the prop has
 * been found and changed. HandleMessage drives the switches, the caller and the count, while
 * position queries search the towers in construction order. Actors, vehicles, props and messages
 * are reached through the installable neighbours. PostLoadInitialise has to come after the
 * blueprint and record, because it uses their hashes, on flag and prop guid.
 */
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_RelayTower.h"

#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_SpawnManager.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_DeathNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerState.h"
#include "Tolva/Independent/Entity/Tolva_Entity_ListMembership.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

Tolva_EntityHashTable<ZT_ServerEntity_RelayTower> ZT_ServerEntity_RelayTower::s_xList(8);

namespace ZT_ServerEntity_RelayTower_Local
{
namespace
{
constexpr unsigned int kuNone = 999;
// The prop's flag bits a tower's prop goes without (bits 3 and 4).
constexpr unsigned short kusPropFlagsCleared = 0x18;

ZT_RelayTower_Neighbours* s_pxInstalled = nullptr;
// The towers in construction order: the containment query's search order.
std::vector<ZT_ServerEntity_RelayTower*> s_xOrder;

// Copies the shared on state and replaces hash 0 in the copy only, so the static stays unchanged
// for its other users.
Tolva_Container_InputState StateWithHash(unsigned int uHash)
{
    Tolva_Container_InputState xState = Tolva_Container_InputState::s_xOnState;
    xState.SetHash(0, uHash);
    return xState;
}
} // namespace
} // namespace ZT_ServerEntity_RelayTower_Local

// ---------------------------------------------------------------------------
// Neighbours

bool ZT_RelayTower_Neighbours::FindServerActor(unsigned int uGuid, Tolva_Vector_3& rxPosition) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::GetList().FindEntity(uGuid, true);
    if (!pxActor)
        return false;
    rxPosition = pxActor->GetPosition();
    return true;
}

bool ZT_RelayTower_Neighbours::FindVehicle(unsigned int uGuid, Tolva_Vector_3& rxPosition) const
{
    ZT_ServerEntity_Vehicle const* const pxVehicle = ZT_ServerEntity_Vehicle::Find(uGuid);
    if (!pxVehicle)
        return false;
    rxPosition = pxVehicle->GetPosition();
    return true;
}

bool ZT_RelayTower_Neighbours::ChangePropState(unsigned int uGuid, unsigned int uStateHash)
{
    ZT_ServerEntity_Container* const pxProp = ZT_ServerEntity_Container::Find(uGuid);
    // False tells the tower that its prop is missing, and its switch methods then leave their own
    // flags alone.
    if (!pxProp)
        return false;
    pxProp->ChangeState(ZT_ServerEntity_RelayTower_Local::StateWithHash(uStateHash), false);
    return true;
}

unsigned int ZT_RelayTower_Neighbours::CreateProp(unsigned int uBlueprintHash, unsigned int uStateHash, Tolva_Vector_3 const& rxPosition,
                                                  Tolva_Quat const& rxOrientation)
{
    Tolva_ServerEntity_Container* const pxProp = Tolva_ServerEntity_Container::Create(
        uBlueprintHash, ZT_ServerEntity_RelayTower_Local::StateWithHash(uStateHash), rxPosition, rxOrientation);
    // The 999 ends up as the tower's container guid, which reads as having no prop, so after a
    // failed creation later switches change nothing.
    if (!pxProp)
        return ZT_ServerEntity_RelayTower_Local::kuNone;
    // The mask 0x18 is 8 + 16. The bits are cleared before the guid is handed out, so the tower
    // never holds a prop it made with them still set.
    pxProp->ClearFlags(ZT_ServerEntity_RelayTower_Local::kusPropFlagsCleared);
    return pxProp->GetGuid();
}

void ZT_RelayTower_Neighbours::DestroyProp(unsigned int uGuid)
{
    // A guid that names no container is passed over, so a prop may go before its tower does.
    if (ZT_ServerEntity_Container* const pxProp = ZT_ServerEntity_Container::Find(uGuid))
        pxProp->SetThisAndClientsAsDestroyed();
}

void ZT_RelayTower_Neighbours::Forward(Tolva_Message const* pxMessage, unsigned int uTargetGuid)
{
    Tolva_Network::Forward(pxMessage, uTargetGuid, pxMessage->uEntityGuid, false, true);
}

void ZT_RelayTower_Neighbours::TellClients(unsigned short usMsgID, unsigned int uPropGuid, unsigned int uTowerGuid)
{
    Tolva_Message* const pxMessage =
        Tolva_Network::CreateMessage(usMsgID, sizeof uPropGuid, ZT_ServerEntity_RelayTower::kusClassID, nullptr);
    // A message can come back without a payload. It will not reach Send, so it is destroyed here.
    if (!pxMessage || !pxMessage->pData)
    {
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    // The payload is the prop's guid and the message's entity guid is the tower's. Copying bytes
    // avoids assuming that pData is aligned for an unsigned int.
    std::memcpy(pxMessage->pData, &uPropGuid, sizeof uPropGuid);
    pxMessage->uTargetGuid = TOLVA_MSGTARGET_ALL_PLAYERS;
    pxMessage->uEntityGuid = uTowerGuid;
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
}

void ZT_RelayTower_Neighbours::Install(ZT_RelayTower_Neighbours* pxNeighbours)
{
    // Only the pointer is kept, so the installed object must live as long as it is in use.
    // Installing null brings the default back.
    ZT_ServerEntity_RelayTower_Local::s_pxInstalled = pxNeighbours;
}

ZT_RelayTower_Neighbours& ZT_RelayTower_Neighbours::Get()
{
    static ZT_RelayTower_Neighbours s_xDefault;
    return ZT_ServerEntity_RelayTower_Local::s_pxInstalled ? *ZT_ServerEntity_RelayTower_Local::s_pxInstalled : s_xDefault;
}

// ---------------------------------------------------------------------------
// Life cycle

ZT_ServerEntity_RelayTower::ZT_ServerEntity_RelayTower(unsigned int uGuid)
    : Tolva_Entity_Server(kusClassID, uGuid), m_pxVolumeGroup(new Tolva_VolumeGroup)
{
    SetNeverUpdateClient();
    Tolva_Entity_ListMembership<ZT_ServerEntity_RelayTower>::JoinTable(s_xList, this, "relay tower");
    // The list holds bare pointers that the position query follows, so the destructor has to take
    // the tower out of it as well as out of the table.
    ZT_ServerEntity_RelayTower_Local::s_xOrder.push_back(this);
}

ZT_ServerEntity_RelayTower::~ZT_ServerEntity_RelayTower()
{
    Tolva_Entity_ListMembership<ZT_ServerEntity_RelayTower>::LeaveTable(s_xList, this);
    std::vector<ZT_ServerEntity_RelayTower*>& rxOrder = ZT_ServerEntity_RelayTower_Local::s_xOrder;
    rxOrder.erase(std::remove(rxOrder.begin(), rxOrder.end(), this), rxOrder.end());
}

Tolva_Entity_Server* ZT_ServerEntity_RelayTower::Create(unsigned int uGuid) { return new (std::nothrow) ZT_ServerEntity_RelayTower(uGuid); }

ZT_ServerEntity_RelayTower* ZT_ServerEntity_RelayTower::GetRelayTowerThatContainsPosition(Tolva_Vector_3 const& rxPosition, unsigned int uGuid)
{
    auto const fnServes = [&](ZT_ServerEntity_RelayTower const* pxTower) {
        return pxTower && !pxTower->IsDestroyed() && pxTower->IsEntityActive() && pxTower->Contains(rxPosition);
    };
    // The named tower wins even over one built earlier that also holds the position. The test
    // accepts null, so a guid that finds no tower falls through to the search.
    if (ZT_ServerEntity_RelayTower* const pxNamed = Find(uGuid); fnServes(pxNamed))
        return pxNamed;
    // Where volumes overlap, the first built answers: if A and then B were built and both hold the
    // point, A is returned, or B while A is inactive or destroyed.
    for (ZT_ServerEntity_RelayTower* pxTower : ZT_ServerEntity_RelayTower_Local::s_xOrder)
        if (fnServes(pxTower))
            return pxTower;
    return nullptr;
}

void ZT_ServerEntity_RelayTower::SetStateHashes(unsigned int uOn, unsigned int uOff, unsigned int uBlink)
{
    m_uOnStateHash = uOn;
    m_uOffStateHash = uOff;
    m_uBlinkStateHash = uBlink;
}

void ZT_ServerEntity_RelayTower::InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint)
{
    Tolva_Entity_Server::InitialiseFromBlueprint(rxBlueprint);
    m_uContainerBlueprintHash = rxBlueprint.GetParameterAsHash(kuParamPropBlueprint, 0);
    SetStateHashes(rxBlueprint.GetParameterAsHash(kuParamOnState, 0), rxBlueprint.GetParameterAsHash(kuParamOffState, 0),
                   rxBlueprint.GetParameterAsHash(kuParamBlinkState, 0));
}

void ZT_ServerEntity_RelayTower::PostLoadInitialise()
{
    Tolva_Entity_Server::PostLoadInitialise();
    unsigned int const uState = m_bOn ? m_uOnStateHash : m_uOffStateHash;
    ZT_RelayTower_Neighbours& rxNeighbours = ZT_RelayTower_Neighbours::Get();
    // A prop guid that is already set, as from a record, means the prop exists elsewhere in the
    // level data. It is only put into the right state; creating one here too would give the tower
    // two.
    if (m_uContainerGuid != ZT_ServerEntity_RelayTower_Local::kuNone)
    {
        rxNeighbours.ChangePropState(m_uContainerGuid, uState);
        return;
    }
    // A zero blueprint hash means a tower without a prop. Its container guid stays 999, and
    // SwitchOn, SwitchOff and SwitchToBlink then do nothing.
    if (m_uContainerBlueprintHash != 0)
        m_uContainerGuid = rxNeighbours.CreateProp(m_uContainerBlueprintHash, uState, m_xContainerPosition, Tolva_Quat(m_xContainerOrientation));
}

void ZT_ServerEntity_RelayTower::PreDestructionShutdown()
{
    // Covers a prop named by a record as well as one created in PostLoadInitialise; both go with
    // the tower.
    if (m_uContainerGuid != ZT_ServerEntity_RelayTower_Local::kuNone)
        ZT_RelayTower_Neighbours::Get().DestroyProp(m_uContainerGuid);
    Tolva_Entity_Server::PreDestructionShutdown();
}

void ZT_ServerEntity_RelayTower::Update()
{
    // An off tower has no caller. SwitchOff clears it already, but a record can bring in a caller
    // together with a false on flag.
    if (!m_bOn)
        m_uCallerGuid = ZT_ServerEntity_RelayTower_Local::kuNone;
    Tolva_Entity_Server::Update();
}

// ---------------------------------------------------------------------------
// State

bool ZT_ServerEntity_RelayTower::Contains(Tolva_Vector_3 const& rxPosition) const { return m_pxVolumeGroup->Contains(rxPosition); }

// Const because only the prop changes. With guid 999 the neighbours are not asked and the answer
// is false.
bool ZT_ServerEntity_RelayTower::ChangePropState(unsigned int uStateHash) const
{
    return m_uContainerGuid != ZT_ServerEntity_RelayTower_Local::kuNone &&
           ZT_RelayTower_Neighbours::Get().ChangePropState(m_uContainerGuid, uStateHash);
}

void ZT_ServerEntity_RelayTower::SwitchOn()
{
    // The prop comes first: if it cannot change, the on flag and the caller keep their values, and
    // the tower does not claim a state its prop never took.
    if (!ChangePropState(m_uOnStateHash))
        return;
    m_bOn = true;
    m_uCallerGuid = ZT_ServerEntity_RelayTower_Local::kuNone;
}

void ZT_ServerEntity_RelayTower::SwitchOff()
{
    if (!ChangePropState(m_uOffStateHash))
        return;
    m_bOn = false;
    m_uCallerGuid = ZT_ServerEntity_RelayTower_Local::kuNone;
}

// Leaves the caller alone, unlike SwitchOn and SwitchOff, because the radio-in-use message stores
// it just before calling this. A blinking tower counts as on.
void ZT_ServerEntity_RelayTower::SwitchToBlink()
{
    if (ChangePropState(m_uBlinkStateHash))
        m_bOn = true;
}

void ZT_ServerEntity_RelayTower::RequestReinforcements(Tolva_Message const* pxMessage)
{
    ZT_ServerEntity_SpawnManager const* const pxManager = ZT_ServerEntity_SpawnManager::GetInstance();
    // The request is forwarded only when there is exactly one spawn manager to take it. With none
    // or two, nothing is sent and the count keeps its value.
    if (ZT_ServerEntity_SpawnManager::GetNumSpawnManagers() > 1 || !pxManager)
        return;
    ZT_RelayTower_Neighbours::Get().Forward(pxMessage, pxManager->GetGuid());
    m_uCallCount = 0;
}

bool ZT_ServerEntity_RelayTower::IsSenderInside(unsigned int uSender, bool bVehicles) const
{
    ZT_RelayTower_Neighbours const& rxNeighbours = ZT_RelayTower_Neighbours::Get();
    Tolva_Vector_3 xAt;
    // A guid that names an actor is settled by that actor's position alone. Vehicles are tried
    // only when no actor has the guid and the caller allows them.
    if (rxNeighbours.FindServerActor(uSender, xAt))
        return Contains(xAt);
    return bVehicles && rxNeighbours.FindVehicle(uSender, xAt) && Contains(xAt);
}

bool ZT_ServerEntity_RelayTower::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return Tolva_Entity_Server::HandleMessage(pxMessage);
    unsigned int const uSender = pxMessage->uEntityGuid;
    switch (pxMessage->usMsgID)
    {
    case kusMsgRequestReinforcements:
    {
        ZT_RelayTower_Neighbours const& rxNeighbours = ZT_RelayTower_Neighbours::Get();
        Tolva_Vector_3 xAt;
        // The position is not used here, only whether the sender can be found; IsSenderInside
        // looks it up again.
        bool const bKnown = uSender != ZT_ServerEntity_RelayTower_Local::kuNone &&
                            (rxNeighbours.FindServerActor(uSender, xAt) || rxNeighbours.FindVehicle(uSender, xAt));
        // A sender that is found must stand inside the volumes, whatever the on flag says. One
        // that is not found, or 999, is accepted only while the tower is on.
        if (bKnown ? IsSenderInside(uSender, true) : m_bOn)
        {
            RequestReinforcements(pxMessage);
            // Follows every accepted request, even one that RequestReinforcements did not forward.
            SwitchOff();
        }
        return true;
    }
    case kusMsgSwitchOn:
        SwitchOn();
        return true;
    case kusMsgSwitchOff:
        SwitchOff();
        return true;
    case kusMsgRadioInUse:
        if (m_bOn)
        {
            // Stored before the blink so that a later death message from the same sender can be
            // matched to it.
            m_uCallerGuid = uSender;
            SwitchToBlink();
            ZT_RelayTower_Neighbours::Get().TellClients(kusMsgRadioInUse, m_uContainerGuid, GetGuid());
        }
        return true;
    case kusMsgRadioReleased:
        // SwitchOn brings the prop back from blinking and clears the caller. An off tower stays
        // off, but the clients are told either way.
        if (m_bOn)
            SwitchOn();
        ZT_RelayTower_Neighbours::Get().TellClients(kusMsgRadioReleased, m_uContainerGuid, GetGuid());
        return true;
    case kusMsgDeathInArea:
        // Only actors count here, not vehicles. Three such deaths after a forwarded request make
        // the count 3, and the next forwarded request sets it back to 0.
        if (uSender != ZT_ServerEntity_RelayTower_Local::kuNone && IsSenderInside(uSender, false))
            ++m_uCallCount;
        // The death of the caller frees the radio: the prop stops blinking and the caller becomes
        // 999. This does not depend on where the caller died.
        if (m_uCallerGuid == uSender && m_bOn)
            SwitchOn();
        return true;
    default:
        return Tolva_Entity_Server::HandleMessage(pxMessage);
    }
}

// ---------------------------------------------------------------------------
// Records

bool ZT_ServerEntity_RelayTower::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        // The reader lives in its own scope, so it is gone before the base class reads from the
        // same stream.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Relay tower %u: record cut short before its version", GetGuid());
            return false;
        }
    }
    // Such a record is accepted with nothing read beyond its version word, so the tower keeps the
    // values it had.
    if (uVersion < 1000)
        return true;
    if (!Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    if (!ReadOwnRecord(rxStream, uVersion))
    {
        Tolva_CommandConsole::Printf("Relay tower %u (version %u): record cut short or its volumes damaged", GetGuid(), uVersion);
        return false;
    }
    return true;
}

bool ZT_ServerEntity_RelayTower::ReadOwnRecord(Tolva_Chunk_Stream& rxStream, unsigned int uVersion)
{
    // Everything is read into locals and stored only at the end, so a record that fails part way
    // leaves these members as they were. The base class part has been read by then and is not
    // undone.
    Tolva_RecordReader xIn(rxStream);
    unsigned int uBlueprint = 0, uOn = 0, uOff = 0, uContainer = 0, uCaller = ZT_ServerEntity_RelayTower_Local::kuNone, uCount = 0;
    bool bOn = true;
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    int iVolumes = 0;
    bool const bHasCaller = uVersion >= kuOldestCallerVersion;
    // The || chain fixes the field order and stops at the first failed read. Records older than
    // kuOldestCallerVersion go straight from orientation to volume count, leaving caller 999 and
    // count 0.
    if (!xIn.Read(uBlueprint) || !xIn.Read(uOn) || !xIn.Read(uOff) || !xIn.ReadBool(bOn) || !xIn.Read(uContainer) ||
        !xIn.Read(xPosition) || !xIn.Read(xOrientation) || (bHasCaller && (!xIn.Read(uCaller) || !xIn.Read(uCount))) ||
        !xIn.Read(iVolumes))
        return false;
    std::unique_ptr<Tolva_VolumeGroup> pxVolumes(new (std::nothrow) Tolva_VolumeGroup);
    // Group data follows only a count of 1 or more. With 0 or less the new group stays empty, and
    // it still replaces the old one below.
    if (!pxVolumes || (iVolumes >= 1 && !pxVolumes->ReadFromChunkStream(xIn)))
        return false;
    // The padding comes after the volumes and must be there in full, or the whole record is
    // refused.
    if (uVersion == kuPaddedVersion && !xIn.Skip(kuPaddedBytes))
        return false;
    m_uContainerBlueprintHash = uBlueprint;
    m_uOnStateHash = uOn;
    m_uOffStateHash = uOff;
    m_bOn = bOn;
    m_uContainerGuid = uContainer;
    m_xContainerPosition = xPosition;
    m_xContainerOrientation = xOrientation;
    m_uCallerGuid = uCaller;
    m_uCallCount = uCount;
    m_iVolumeCount = iVolumes;
    // The old group is freed here, so pointers into it must not be kept across a load.
    m_pxVolumeGroup = std::move(pxVolumes);
    return true;
}

void ZT_ServerEntity_RelayTower::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The field order must match ReadOwnRecord. The blink hash is not written, so a load leaves
    // that member as it is.
    rxStream << kuRecordVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    rxStream << m_uContainerBlueprintHash << m_uOnStateHash << m_uOffStateHash << m_bOn << m_uContainerGuid << m_xContainerPosition
             << m_xContainerOrientation << m_uCallerGuid << m_uCallCount << m_iVolumeCount;
    // Mirrors the reader's test: a count of 0 is written with no group data after it.
    if (m_iVolumeCount > 0)
        m_pxVolumeGroup->WriteToChunkStream(rxStream);
}

// -- What the actors and their brains ask of relay towers ------------------------------

bool ZT_ServerActor_DeathNeighbours::FindRelayTower(Tolva_Vector_3 const& rxAt, unsigned int& ruTowerGuid)
{
    ZT_ServerEntity_RelayTower const* const pxTower = ZT_ServerEntity_RelayTower::GetRelayTowerThatContainsPosition(rxAt, 999u);
    // On false the guid is left untouched, so the caller has to check the result before using it.
    if (!pxTower)
        return false;
    ruTowerGuid = pxTower->GetGuid();
    return true;
}

bool Kovo_Project_BrainNeighbours::FindRelayTower(Tolva_Vector_3 const& rxAt, Tolva_Vector_3 const& rxOther, unsigned int& ruOperators,
                                                  bool& rbActive, bool& rbHoldsOther) const
{
    ZT_ServerEntity_RelayTower const* const pxTower = ZT_ServerEntity_RelayTower::GetRelayTowerThatContainsPosition(rxAt, 999u);
    if (!pxTower)
        return false;
    ruOperators = pxTower->GetCallCount();
    rbActive = pxTower->IsOn();
    // Asks the tower found for the first position, not the whole list: if the other position lies
    // only in a different tower, this is false.
    rbHoldsOther = pxTower->Contains(rxOther);
    return true;
}
