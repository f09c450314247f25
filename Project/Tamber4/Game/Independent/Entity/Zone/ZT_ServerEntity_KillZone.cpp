/*
 * Tracks which living players stand in a cylinder and runs a countdown that ends with the zone
 * deactivating itself. An outside caller drives it: GetPlayersInZone fills a list,
 * ProcessPlayersInZone compares and stores it, StartTimer arms the countdown and UpdateTimer
 * advances it by the frame time. Start and timeout are left as pending flags, which the Take
 * methods hand out once for the caller to announce. FillInUpdate builds the client record for both
 * the direct and the threaded message. A container, where there is one, shows the zone's state.
 */
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ServerEntity_KillZone.h"

#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_Zone_Neighbours.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerState.h"
#include "Tolva/Independent/Entity/Tolva_Entity_ListMembership.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_TriggerMessagePayload.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

Tolva_EntityHashTable<ZT_ServerEntity_KillZone> ZT_ServerEntity_KillZone::s_xList(8);

namespace ZT_ServerEntity_KillZone_Local
{
namespace
{
typedef ZT_Message_KillZone_ClientUpdate Update;
typedef ZT_Message_KillZone_GeneralMessage General;
constexpr unsigned int kuOff = Tolva_ContainerStateHash::kuOff;
constexpr unsigned int kauKillZoneAllOff[4] = {kuOff, kuOff, kuOff, kuOff};
} // namespace
} // namespace ZT_ServerEntity_KillZone_Local

// ---------------------------------------------------------------------------
// Messages

bool ZT_Message_KillZone_ClientUpdate::RegisterFields(unsigned short usMsgID, unsigned short usClassID)
{
    using namespace ZT_ServerEntity_KillZone_Local;
    if (usMsgID != Tolva_Entity_Server::kusMsgClientUpdate)
        return false;
    if (!ZT_Zone::RegisterGeneralMessage(General::kusMsgID, usClassID))
        return false;
    if (Tolva_NetMsg::FindNetMsgObject(usMsgID, usClassID))
        return true;
    // Seven registrations follow, which is the count given here; the player array is one of them,
    // with kuPlayers elements. The padding byte is not registered.
    Tolva_NetMsg* const pxType = new (std::nothrow) Tolva_NetMsg(usMsgID, usClassID, 7, sizeof(Update));
    if (!pxType)
        return false;
    pxType->RegisterIntFieldBits(nullptr, TOLVA_NETMSG_FIELD_UINT8, offsetof(Update, ucReservedFlag), 8, 1, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE);
    pxType->RegisterIntFieldBits(nullptr, TOLVA_NETMSG_FIELD_UINT8, offsetof(Update, ucTimerRunning), 8, 1, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE);
    pxType->RegisterIntFieldBits(nullptr, TOLVA_NETMSG_FIELD_UINT8, offsetof(Update, ucInfiniteLifeTime), 8, 1, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_FLOAT, offsetof(Update, fTimeRemaining), 32, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT32, offsetof(Update, uContainerGuid), 32, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT32, offsetof(Update, auPlayersInZone), 32, kuPlayers, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE,
                          0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT32, offsetof(Update, uActivatingPlayerGuid), 32, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    pxType->EndRegistration();
    return true;
}

bool ZT_Message_KillZone_GeneralMessage::Read(Tolva_Message const& rxMessage, ZT_Message_KillZone_GeneralMessage& rxOut)
{
    // The caller's copy is written only after both checks pass, so a refused message leaves it as
    // it was.
    ZT_Message_KillZone_GeneralMessage xRead;
    if (!Tolva_TriggerMessagePayload::Read(rxMessage, xRead, "Kill zone message"))
        return false;
    if ((xRead.uKind != kuActivated && xRead.uKind != kuTimedOut) || !std::isfinite(xRead.fTime))
    {
        Tolva_CommandConsole::Printf("Kill zone message: kind %u or a time that is not a number; refused\n", static_cast<unsigned int>(xRead.uKind));
        return false;
    }
    rxOut = xRead;
    return true;
}

// ---------------------------------------------------------------------------
// Zone

ZT_ServerEntity_KillZone::ZT_ServerEntity_KillZone(unsigned int uGuid) : Tolva_Entity_Server(kusClassID, uGuid)
{
    SetNeverUpdates(true);
    SetUpdateClientEveryFrame(false);
    SetAlwaysUpdateClient(false);
    Tolva_Entity_ListMembership<ZT_ServerEntity_KillZone>::JoinTable(s_xList, this, "kill zone");
    UpdateVolume();
}

ZT_ServerEntity_KillZone::~ZT_ServerEntity_KillZone() { Tolva_Entity_ListMembership<ZT_ServerEntity_KillZone>::LeaveTable(s_xList, this); }

Tolva_Entity_Server* ZT_ServerEntity_KillZone::Create(unsigned int uGuid) { return new (std::nothrow) ZT_ServerEntity_KillZone(uGuid); }

void ZT_ServerEntity_KillZone::SetParams(ZT_KillZone_Params const& rxParams)
{
    m_xParams = rxParams;
    UpdateVolume();
}

// The cylinder is derived from the params, so this has to follow each change of position or
// radius; the constructor, SetParams and the record read all call it.
void ZT_ServerEntity_KillZone::UpdateVolume()
{
    ZT_Zone::BuildCylinder(m_xCylinder, m_xParams.xPosition, m_xParams.bOverrideRadius, m_xParams.fRadius);
}

void ZT_ServerEntity_KillZone::PostLoadInitialise()
{
    Tolva_Entity_Server::PostLoadInitialise();
    ZT_Zone_Neighbours& rxWorld = ZT_Zone_Neighbours::Get();
    // The container guid is not in the record, so a container is made here, and only in
    // kuSurvivalMode. In other modes, or with a hash of 0, a guid of kuNone stays and the
    // container calls are skipped.
    if (m_uContainerGuid != ZT_Zone::kuNone || rxWorld.GetGameMode() != kuSurvivalMode)
        return;
    unsigned int const uHash = ZT_Zone::GetContainerHash();
    if (uHash)
        m_uContainerGuid = rxWorld.CreateContainer(uHash, m_xParams.xPosition);
}

void ZT_ServerEntity_KillZone::OnEntityActivate()
{
    Tolva_Entity_Server::OnEntityActivate();
    unsigned int const auOn[4] = {ZT_Zone::kuStateBase, ZT_Zone::kuStateActive, ZT_ServerEntity_KillZone_Local::kuOff,
                                  ZT_ServerEntity_KillZone_Local::kuOff};
    // Called directly because UpdateContainerState passes false as the last argument, while
    // activation passes true.
    if (m_uContainerGuid != ZT_Zone::kuNone)
        ZT_Zone_Neighbours::Get().SetContainerInputs(m_uContainerGuid, auOn, true);
}

void ZT_ServerEntity_KillZone::OnEntityDeactivate()
{
    Tolva_Entity_Server::OnEntityDeactivate();
    DeactivateZoneContainer();
}

void ZT_ServerEntity_KillZone::UpdateContainerState(unsigned int const (&auInputs)[4])
{
    if (m_uContainerGuid != ZT_Zone::kuNone)
        ZT_Zone_Neighbours::Get().SetContainerInputs(m_uContainerGuid, auInputs, false);
}

void ZT_ServerEntity_KillZone::DeactivateZoneContainer() { UpdateContainerState(ZT_ServerEntity_KillZone_Local::kauKillZoneAllOff); }

void ZT_ServerEntity_KillZone::ClearPlayers()
{
    for (uint32_t& ruGuid : m_auPlayersInZone)
        ruGuid = ZT_Zone::kuNone;
    m_uNumPlayersInZone = 0;
}

void ZT_ServerEntity_KillZone::Reset()
{
    m_bTimerRunning = false;
    m_uActivatingPlayerGuid = ZT_Zone::kuNone;
    m_fTimeRemaining = 0.0f;
    ClearPlayers();
    // A start or timeout not yet taken is dropped too, or it would still be announced after the
    // reset.
    m_bActivatedPending = false;
    m_bTimeoutPending = false;
    RequestClientUpdate();
    DeactivateZoneContainer();
}

// Slots past the last player found are left untouched, so the caller must fill the array with
// kuNone beforehand; ProcessPlayersInZone would count stale guids as players.
void ZT_ServerEntity_KillZone::GetPlayersInZone(uint32_t (&auOut)[kuPlayers]) const
{
    std::vector<ZT_Zone_Neighbours::Player> xPlayers;
    ZT_Zone_Neighbours::Get().CollectPlayers(xPlayers);
    unsigned int uCount = 0;
    for (ZT_Zone_Neighbours::Player const& rxPlayer : xPlayers)
    {
        if (!rxPlayer.bAlive)
            continue;
        Tolva_Vector_3 xTest = rxPlayer.xPosition;
        xTest.y -= ZT_Zone::kfPlayerTestRaise;
        // The count is checked first: once kuPlayers slots are full, further players are ignored
        // rather than written past the array.
        if (uCount < kuPlayers && Contains(xTest))
            auOut[uCount++] = rxPlayer.uActorGuid;
    }
}

bool ZT_ServerEntity_KillZone::IsPlayerInZone(unsigned int uGuid) const { return ZT_Zone::ListHolds(m_auPlayersInZone, uGuid); }

// Compares the new list with the stored one in both directions, by membership and not by position.
// With 5, 7 stored and 7, 9 new, 9 has come and 5 has left, so an update is requested. A new list
// of 7, 5 is no change and requests none.
void ZT_ServerEntity_KillZone::ProcessPlayersInZone(uint32_t const (&auList)[kuPlayers])
{
    m_bReservedFlag = false;
    m_bPlayersChanged = false;
    unsigned int uCount = 0;
    for (uint32_t const uGuid : auList)
    {
        if (uGuid == ZT_Zone::kuNone)
            continue;
        ++uCount;
        if (!IsPlayerInZone(uGuid))
            m_bPlayersChanged = true;
    }
    for (uint32_t const uOld : m_auPlayersInZone)
    {
        // An empty old slot counts as kept. A full new list has no kuNone to match it, so a
        // departure would otherwise be reported.
        bool bKept = uOld == ZT_Zone::kuNone;
        for (unsigned int u = 0; !bKept && u < kuPlayers; ++u)
            bKept = auList[u] == uOld;
        m_bPlayersChanged = m_bPlayersChanged || !bKept;
    }
    // Only now may the stored list be overwritten, as both passes above compare against it. It is
    // copied even without a change, since the order may differ.
    std::memcpy(m_auPlayersInZone, auList, sizeof m_auPlayersInZone);
    m_uNumPlayersInZone = uCount;
    if (m_bPlayersChanged)
        RequestClientUpdate();
}

// Only the first call counts while the timer runs: a second player neither restarts the countdown
// nor replaces the activating guid.
void ZT_ServerEntity_KillZone::StartTimer(unsigned int uGuid)
{
    if (m_bTimerRunning)
        return;
    m_bTimerRunning = true;
    m_bActivatedPending = true;
    m_uActivatingPlayerGuid = uGuid;
    // The limit is loaded for an infinite zone too, but UpdateTimer returns before lowering it.
    m_fTimeRemaining = m_xParams.fTimeLimit;
    if (m_uContainerGuid != ZT_Zone::kuNone)
    {
        unsigned int const auCounting[4] = {ZT_Zone::kuStateBase, ZT_Zone::kuStateActive, ZT_Zone::kuStateTriggered,
                                            ZT_ServerEntity_KillZone_Local::kuOff};
        UpdateContainerState(auCounting);
    }
    RequestClientUpdate();
}

void ZT_ServerEntity_KillZone::UpdateTimer()
{
    if (!m_bTimerRunning || m_xParams.bInfiniteLifeTime)
        return;
    m_fTimeRemaining -= ZT_Zone_Neighbours::Get().GetFrameTime();
    // With 0.02 left and a frame of 0.03 the result is -0.01, which ends the countdown; landing
    // exactly on 0 ends it too.
    if (m_fTimeRemaining > 0.0f)
        return;
    m_bTimerRunning = false;
    SetEntityActive(false);
    RequestClientUpdate();
    // The zone has already been set inactive here, so the caller has to ask TakeTimeoutPending
    // without skipping inactive zones.
    m_bTimeoutPending = true;
}

bool ZT_ServerEntity_KillZone::TakeActivatedPending()
{
    bool const bPending = m_bActivatedPending;
    m_bActivatedPending = false;
    return bPending;
}

bool ZT_ServerEntity_KillZone::TakeTimeoutPending()
{
    bool const bPending = m_bTimeoutPending;
    m_bTimeoutPending = false;
    return bPending;
}

// ---------------------------------------------------------------------------
// Records

bool ZT_ServerEntity_KillZone::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        // Only the current version is accepted; an older one is refused as well. If the read
        // itself fails, the comparison is skipped and the console line says the record was cut
        // short.
        if (!xIn.Read(uVersion) || uVersion != s_uChunkVersion)
        {
            Tolva_CommandConsole::Printf("Kill zone %u: record %s; refused\n", GetGuid(), xIn.IsOk() ? "of an unknown version" : "cut short");
            return false;
        }
    }
    if (!Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    // Parsed into a copy, so refused params leave the stored ones, and the cylinder built from
    // them, unchanged.
    ZT_KillZone_Params xParams = m_xParams;
    if (!xParams.ReadFromChunkStream(rxStream))
    {
        Tolva_CommandConsole::Printf("Kill zone %u: params refused\n", GetGuid());
        return false;
    }
    m_xParams = xParams;
    m_fTimeRemaining = 0.0f;
    UpdateVolume();
    SetEntityActive(false);
    return true;
}

void ZT_ServerEntity_KillZone::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << s_uChunkVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    m_xParams.WriteToChunkStream(rxStream);
}

// The container guid is not part of this stream; it reaches clients through the update record
// instead.
void ZT_ServerEntity_KillZone::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const { m_xParams.WriteToChunkStream(rxStream); }

void ZT_ServerEntity_KillZone::FillInUpdate(ZT_Message_KillZone_ClientUpdate& rxOut) const
{
    rxOut.ucReservedFlag = m_bReservedFlag ? 1 : 0;
    rxOut.ucTimerRunning = m_bTimerRunning ? 1 : 0;
    rxOut.ucInfiniteLifeTime = m_xParams.bInfiniteLifeTime ? 1 : 0;
    // The whole struct is handed over as raw bytes, so the padding gets a fixed value too.
    rxOut.ucPadding = 0;
    rxOut.fTimeRemaining = m_fTimeRemaining;
    rxOut.uContainerGuid = m_uContainerGuid;
    std::memcpy(rxOut.auPlayersInZone, m_auPlayersInZone, sizeof rxOut.auPlayersInZone);
    rxOut.uActivatingPlayerGuid = m_uActivatingPlayerGuid;
}

void ZT_ServerEntity_KillZone::MakeClientUpdateMessage()
{
    ZT_Message_KillZone_ClientUpdate xUpdate;
    FillInUpdate(xUpdate);
    ZT_Zone::SendClientUpdate(*this, &xUpdate, sizeof xUpdate);
}

void ZT_ServerEntity_KillZone::CreateThreadedClientUpdateMessage() { ZT_Zone::CreatePendingClientUpdate(*this, sizeof(ZT_Message_KillZone_ClientUpdate)); }

void ZT_ServerEntity_KillZone::FillThreadedClientUpdateMessage()
{
    // The state is copied at fill time, so it can be newer than the request behind the pending
    // message. Its size has to match the one given to CreatePendingClientUpdate.
    ZT_Message_KillZone_ClientUpdate xUpdate;
    FillInUpdate(xUpdate);
    ZT_Zone::FillPendingClientUpdate(*this, &xUpdate, sizeof xUpdate);
}
