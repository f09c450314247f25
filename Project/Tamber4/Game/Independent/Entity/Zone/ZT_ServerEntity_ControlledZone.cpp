/*
 * Holds the server's side of a team-held cylinder: its level data, its container's inputs and the
 * messages that replicate its team. Loading fills the params and level data, post-load may create
 * the container, and activation or deactivation then switches that container's inputs. A new
 * position goes through SetParams, so that the cylinder used by the containment test stays in step
 * with it. A change of team only requests an update; the message is built later from the current
 * params, either directly or by a create-then-fill pair.
 */
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ServerEntity_ControlledZone.h"

#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_Zone_Neighbours.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerState.h"
#include "Tolva/Independent/Entity/Tolva_Entity_ListMembership.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

#include <cstddef>
#include <new>
#include <vector>

// The constructor adds a zone and the destructor takes it out, so code that uses Find or GetList
// has no list upkeep to do.
Tolva_EntityHashTable<ZT_ServerEntity_ControlledZone> ZT_ServerEntity_ControlledZone::s_xList(8);

namespace ZT_ServerEntity_ControlledZone_Local
{
namespace
{
typedef ZT_Message_ControlledZone_ClientUpdate Update;
typedef ZT_Message_ControlledZone_GeneralMessage General;
constexpr unsigned int kuOff = Tolva_ContainerStateHash::kuOff;
constexpr unsigned int kauControlledZoneAllOff[4] = {kuOff, kuOff, kuOff, kuOff};
constexpr unsigned int kuLobbyBits = 32;

} // namespace
} // namespace ZT_ServerEntity_ControlledZone_Local

bool ZT_Message_ControlledZone_ClientUpdate::RegisterFields(unsigned short usMsgID, unsigned short usClassID)
{
    using namespace ZT_ServerEntity_ControlledZone_Local;
    // The general message comes before the lookup below, so a repeated call still asks for it and
    // fails if it cannot be registered.
    if (usMsgID != Tolva_Entity_Server::kusMsgClientUpdate || !ZT_Zone::RegisterGeneralMessage(General::kusMsgID, usClassID))
        return false;
    if (Tolva_NetMsg::FindNetMsgObject(usMsgID, usClassID))
        return true;
    Tolva_NetMsg* const pxType = new (std::nothrow) Tolva_NetMsg(usMsgID, usClassID, 1, sizeof(Update));
    if (!pxType)
        return false;
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT32, offsetof(Update, iControllingTeam), 32, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    pxType->EndRegistration();
    return true;
}

ZT_ServerEntity_ControlledZone::ZT_ServerEntity_ControlledZone(unsigned int uGuid) : Tolva_Entity_Server(kusClassID, uGuid)
{
    SetNeverUpdates(true);
    SetUpdateClientEveryFrame(false);
    SetAlwaysUpdateClient(false);
    Tolva_Entity_ListMembership<ZT_ServerEntity_ControlledZone>::JoinTable(s_xList, this, "controlled zone");
    // Assigns the default params to themselves for the sake of the cylinder, which is built here
    // so that Contains has a volume before any record is read.
    SetParams(m_xParams);
}

ZT_ServerEntity_ControlledZone::~ZT_ServerEntity_ControlledZone()
{
    Tolva_Entity_ListMembership<ZT_ServerEntity_ControlledZone>::LeaveTable(s_xList, this);
}

Tolva_Entity_Server* ZT_ServerEntity_ControlledZone::Create(unsigned int uGuid) { return new (std::nothrow) ZT_ServerEntity_ControlledZone(uGuid); }

void ZT_ServerEntity_ControlledZone::SetParams(ZT_ControlledZone_Params const& rxParams)
{
    m_xParams = rxParams;
    // Contains tests only this cached cylinder, so it must be rebuilt whenever the position
    // changes.
    ZT_Zone::BuildCylinder(m_xCylinder, m_xParams.xPosition, false, 0.0f);
}

void ZT_ServerEntity_ControlledZone::SetLevelData(bool bStartActive, unsigned int uFlagBaseGuid, unsigned int uContainerGuid)
{
    m_bStartActive = bStartActive;
    m_uFlagBaseGuid = uFlagBaseGuid;
    m_uContainerGuid = uContainerGuid;
}

void ZT_ServerEntity_ControlledZone::PostLoadInitialise()
{
    Tolva_Entity_Server::PostLoadInitialise();
    if (m_uContainerGuid != ZT_Zone::kuNone || m_bStartActive)
        return;
    // A hash of 0 means there is nothing to create; the guid then stays kuNone and
    // SetContainerInputs does nothing.
    unsigned int const uHash = ZT_Zone::GetContainerHash();
    if (uHash)
        m_uContainerGuid = ZT_Zone_Neighbours::Get().CreateContainer(uHash, m_xParams.xPosition);
}

void ZT_ServerEntity_ControlledZone::SetContainerInputs(unsigned int const (&auInputs)[4], bool bActivate) const
{
    if (m_uContainerGuid != ZT_Zone::kuNone)
        ZT_Zone_Neighbours::Get().SetContainerInputs(m_uContainerGuid, auInputs, bActivate);
}

void ZT_ServerEntity_ControlledZone::OnEntityActivate()
{
    using namespace ZT_ServerEntity_ControlledZone_Local;
    Tolva_Entity_Server::OnEntityActivate();
    unsigned int const auOn[4] = {ZT_Zone::kuStateBase, ZT_Zone::kuStateActive, kuOff, kuOff};
    SetContainerInputs(auOn, true);
}

void ZT_ServerEntity_ControlledZone::OnEntityDeactivate()
{
    Tolva_Entity_Server::OnEntityDeactivate();
    DeactivateZoneContainer();
}

void ZT_ServerEntity_ControlledZone::DeactivateZoneContainer()
{
    SetContainerInputs(ZT_ServerEntity_ControlledZone_Local::kauControlledZoneAllOff, false);
}

void ZT_ServerEntity_ControlledZone::Reset()
{
    // Only the team and the display are cleared. The start flag, the flag base and the container
    // guid are level data and survive a reset.
    m_xParams.iControllingTeam = ZT_Zone::kiNoTeam;
    RequestClientUpdate();
    DeactivateZoneContainer();
}

// ORs into the caller's words, so they must be zeroed first if only this zone's players are
// wanted. Lobby index 3 in team 1 sets bit 3, so auOut[1] gains 8; index 32 is left out, since
// shifting a 32-bit word by 32 is undefined.
void ZT_ServerEntity_ControlledZone::GetPlayersInZone(uint32_t (&auOut)[kuTeams]) const
{
    std::vector<ZT_Zone_Neighbours::Player> xPlayers;
    ZT_Zone_Neighbours::Get().CollectPlayers(xPlayers);
    for (ZT_Zone_Neighbours::Player const& rxPlayer : xPlayers)
    {
        Tolva_Vector_3 xTest = rxPlayer.xPosition;
        xTest.y -= ZT_Zone::kfPlayerTestRaise;
        if (!rxPlayer.bAlive || rxPlayer.uTeam >= kuTeams || !Contains(xTest))
            continue;
        // A lobby index past the word's bits names no bit of it.
        if (rxPlayer.iLobbyIndex >= 0 && static_cast<unsigned int>(rxPlayer.iLobbyIndex) < ZT_ServerEntity_ControlledZone_Local::kuLobbyBits)
            auOut[rxPlayer.uTeam] |= 1u << rxPlayer.iLobbyIndex;
    }
}

// ---------------------------------------------------------------------------
// Records

bool ZT_ServerEntity_ControlledZone::ReadZoneFields(Tolva_Chunk_Stream& rxStream, unsigned int uVersion)
{
    // Everything is read into locals seeded from the members and committed only after the last
    // read succeeds, so a short record leaves these members as they were.
    ZT_ControlledZone_Params xParams = m_xParams;
    if (!xParams.ReadFromChunkStream(rxStream))
        return false;
    bool bStart = m_bStartActive, bSecond = m_bSecondFlag, bThird = m_bThirdFlag;
    unsigned int uFlagBase = m_uFlagBaseGuid, uContainer = m_uContainerGuid;
    Tolva_RecordReader xIn(rxStream);
    // Each group is read only if the version has it, in the order written. Version 3 reads the
    // start, second and third flags; the last two tests are then true without a read, so both
    // guids keep their current values.
    bool const bOk = (uVersion < 2 || (xIn.ReadBool(bStart) && xIn.ReadBool(bSecond))) && (uVersion < 3 || xIn.ReadBool(bThird)) &&
                     (uVersion < 4 || xIn.Read(uFlagBase)) && (uVersion < 5 || xIn.Read(uContainer));
    if (!bOk)
        return false;
    SetParams(xParams);
    m_bStartActive = bStart;
    m_bSecondFlag = bSecond;
    m_bThirdFlag = bThird;
    m_uFlagBaseGuid = uFlagBase;
    m_uContainerGuid = uContainer;
    return true;
}

bool ZT_ServerEntity_ControlledZone::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion) || uVersion > s_uChunkVersion)
        {
            Tolva_CommandConsole::Printf("Controlled zone %u: record %s; refused\n", GetGuid(), xIn.IsOk() ? "of an unknown version" : "cut short");
            return false;
        }
    }
    if (!Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    if (!ReadZoneFields(rxStream, uVersion))
    {
        Tolva_CommandConsole::Printf("Controlled zone %u (version %u): record cut short or damaged; refused\n", GetGuid(), uVersion);
        return false;
    }
    // Has to follow ReadZoneFields, which supplies the start flag from version 2 on; a version 1
    // record uses the flag's current value.
    SetEntityActive(m_bStartActive);
    return true;
}

void ZT_ServerEntity_ControlledZone::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // Writes the newest layout whatever version was loaded. The order must match ReadZoneFields,
    // and a new field needs a higher version, a read guarded by it and a place at the end.
    rxStream << s_uChunkVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    m_xParams.WriteToChunkStream(rxStream);
    rxStream << m_bStartActive << m_bSecondFlag << m_bThirdFlag << m_uFlagBaseGuid << m_uContainerGuid;
}

void ZT_ServerEntity_ControlledZone::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    m_xParams.WriteToChunkStream(rxStream);
    rxStream << m_uContainerGuid;
}

void ZT_ServerEntity_ControlledZone::MakeClientUpdateMessage()
{
    ZT_Message_ControlledZone_ClientUpdate const xUpdate{m_xParams.iControllingTeam};
    ZT_Zone::SendClientUpdate(*this, &xUpdate, sizeof xUpdate);
}

void ZT_ServerEntity_ControlledZone::CreateThreadedClientUpdateMessage()
{
    ZT_Zone::CreatePendingClientUpdate(*this, sizeof(ZT_Message_ControlledZone_ClientUpdate));
}

void ZT_ServerEntity_ControlledZone::FillThreadedClientUpdateMessage()
{
    // The team is read now, not when the pending message was created, so a change in between goes
    // out with it.
    ZT_Message_ControlledZone_ClientUpdate const xUpdate{m_xParams.iControllingTeam};
    ZT_Zone::FillPendingClientUpdate(*this, &xUpdate, sizeof xUpdate);
}
