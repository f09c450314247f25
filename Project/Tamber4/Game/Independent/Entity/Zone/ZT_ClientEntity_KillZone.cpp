/*
 * Mirrors a server kill zone on the client and keeps its countdown moving between server updates.
 * The create stream brings only the params; the timer, the flags, the container and the players
 * all come with update messages, so a new zone shows none of them until the first update arrives.
 * Each accepted update overwrites the time that Update has counted down locally, which brings the
 * two sides together again. The shared table, kept by constructor and destructor, serves the
 * search by container and the kill-zone system's walks.
 */
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ClientEntity_KillZone.h"

#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ServerEntity_KillZone.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_Zone_Neighbours.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Tolva_Entity_ListMembership.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_TriggerMessagePayload.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cmath>
#include <cstring>
#include <new>

Tolva_EntityHashTable<ZT_ClientEntity_KillZone> ZT_ClientEntity_KillZone::s_xList(8);

ZT_ClientEntity_KillZone::ZT_ClientEntity_KillZone(unsigned int uGuid) : Tolva_Entity(kusClassID, uGuid), Tolva_Entity_Client(kusClassID, uGuid)
{
    // This class has work to do each frame, the countdown in Update, and so asks to be on the
    // updateable list.
    AddToUpdateableList();
    Tolva_Entity_ListMembership<ZT_ClientEntity_KillZone>::JoinTable(s_xList, this, "client kill zone");
}

ZT_ClientEntity_KillZone::~ZT_ClientEntity_KillZone() { Tolva_Entity_ListMembership<ZT_ClientEntity_KillZone>::LeaveTable(s_xList, this); }

Tolva_Entity* ZT_ClientEntity_KillZone::CreateFromCreateMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload)
        return nullptr;
    // Without memory the caller gets null. A zone whose create stream is damaged is still
    // returned, as HandleMessage's answer is not looked at.
    ZT_ClientEntity_KillZone* const pxZone = new (std::nothrow) ZT_ClientEntity_KillZone(TOLVA_GUID_NONE);
    if (pxZone)
        pxZone->HandleMessage(pxMessage);
    return pxZone;
}

// The container guid arrives with an update, not at creation, so a zone without an update yet is
// found only under ZT_Zone::kuNone.
ZT_ClientEntity_KillZone* ZT_ClientEntity_KillZone::FindZoneWithContainer(unsigned int uGuid)
{
    Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_KillZone> xIt(s_xList, true);
    for (; xIt.GetCurrent(); xIt.Next())
        if (xIt.GetCurrent()->m_uContainerGuid == uGuid)
            return xIt.GetCurrent();
    return nullptr;
}

// Reads straight into the member, so the promise that a failed read changes nothing rests on
// ZT_KillZone_Params::ReadFromChunkStream.
bool ZT_ClientEntity_KillZone::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream) { return m_xParams.ReadFromChunkStream(rxStream); }

bool ZT_ClientEntity_KillZone::ApplyUpdate(ZT_Message_KillZone_ClientUpdate const& rxUpdate)
{
    // Tested before the first write, so a refused update leaves no mixture of old and new values.
    // A NaN would stay NaN in the countdown and never compare below 0, and an infinite time would
    // never get smaller.
    if (!std::isfinite(rxUpdate.fTimeRemaining))
        return false;
    m_bReservedFlag = rxUpdate.ucReservedFlag != 0;
    m_bTimerRunning = rxUpdate.ucTimerRunning != 0;
    // Only the value 1 counts here, while the two flags above take any value but 0: a byte of 2
    // would give true for them and false for this one.
    m_bInfiniteLifeTime = rxUpdate.ucInfiniteLifeTime == 1;
    m_fTimeRemaining = rxUpdate.fTimeRemaining;
    m_uContainerGuid = rxUpdate.uContainerGuid;
    SetPlayerGuids(rxUpdate.auPlayersInZone);
    m_uActivatingPlayerGuid = rxUpdate.uActivatingPlayerGuid;
    return true;
}

// The parameter is a reference to an array of exactly kuPlayers entries, so a list of another
// length does not compile and the copy size always fits.
void ZT_ClientEntity_KillZone::SetPlayerGuids(uint32_t const (&auGuids)[kuPlayers]) { std::memcpy(m_auPlayersInZone, auGuids, sizeof m_auPlayersInZone); }

bool ZT_ClientEntity_KillZone::IsPlayerInZone(unsigned int uGuid) const { return ZT_Zone::ListHolds(m_auPlayersInZone, uGuid); }

bool ZT_ClientEntity_KillZone::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return Tolva_Entity_Client::HandleMessage(pxMessage);
    switch (pxMessage->usMsgID)
    {
    case Tolva_Entity_Server::kusMsgClientUpdate:
    {
        ZT_Message_KillZone_ClientUpdate xUpdate;
        // ApplyUpdate runs only after a complete read, so this line is printed for a bad time
        // alone and not for a short message.
        if (Tolva_TriggerMessagePayload::Read(*pxMessage, xUpdate, "Kill zone (client)") && !ApplyUpdate(xUpdate))
            Tolva_CommandConsole::Printf("Kill zone %u (client): update with a time that is not a number; ignored\n", GetGuid());
        return true;
    }
    case Tolva_Entity_Server::kusMsgCreateWithPayload:
    {
        // Null data is given a size of 0, so the read fails as a cut-short stream does.
        Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(pxMessage->pData), pxMessage->pData ? pxMessage->uDataSize : 0u);
        if (!ReadFromClientCreateStream(xStream))
            Tolva_CommandConsole::Printf("Kill zone %u (client): create stream cut short or damaged; ignored\n", GetGuid());
        return true;
    }
    default:
        break;
    }
    return Tolva_Entity_Client::HandleMessage(pxMessage);
}

void ZT_ClientEntity_KillZone::Update()
{
    if (m_bTimerRunning && !m_bInfiniteLifeTime)
    {
        // With 0.01 s left and a frame of 0.016 s the result is -0.006, which becomes 0. The
        // running flag stays set at 0: only an update from the server clears it, so the zone may
        // show 0 for some frames.
        m_fTimeRemaining -= ZT_Zone_Neighbours::Get().GetFrameTime();
        if (m_fTimeRemaining < 0.0f)
            m_fTimeRemaining = 0.0f;
    }
    Tolva_Entity_Client::Update();
}
