/*
 * Keeps a 32-bit mask with one bit per render group and sends the whole mask to the clients. The
 * mask is replaced when a record is read and changed one bit at a time by group messages. Reading
 * a record sends nothing itself, so PostLoadInitialise has to run afterwards for the clients to
 * see the loaded mask.
 */
#include "Tolva/Independent/Entity/Instance/Tolva_ServerEntity_InstanceController.h"

#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_ObjectPayloads.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>

Tolva_ServerEntity_InstanceController::Tolva_ServerEntity_InstanceController(unsigned int uGuid)
    : Tolva_Entity_Server(kusClassID, uGuid)
{
    SetAlwaysUpdateClient(false);
    SetNeverUpdates(true);
}

Tolva_Entity_Server* Tolva_ServerEntity_InstanceController::Create(unsigned int uGuid)
{
    return new Tolva_ServerEntity_InstanceController(uGuid);
}

void Tolva_ServerEntity_InstanceController::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr);
}

void Tolva_ServerEntity_InstanceController::PostLoadInitialise()
{
    Tolva_Entity_Server::PostLoadInitialise();
    MakeClientUpdateMessage();
}

bool Tolva_ServerEntity_InstanceController::HandleMessage(Tolva_Message const* pxMessage)
{
    // A null message also goes to the base class here, so the code below can use the pointer
    // without another test.
    if (pxMessage == nullptr || (pxMessage->usMsgID != kusMsgShowGroup && pxMessage->usMsgID != kusMsgHideGroup))
        return Tolva_Entity_Server::HandleMessage(pxMessage);
    Tolva_Message_InstanceGroup xGroup;
    if (pxMessage->pData == nullptr || pxMessage->uDataSize < sizeof(xGroup))
    {
        Tolva_CommandConsole::Printf("Instance controller %u: group message of %u bytes refused", GetGuid(), pxMessage->uDataSize);
        return true;
    }
    std::memcpy(&xGroup, pxMessage->pData, sizeof(xGroup));
    // The & 31 keeps the shift below the width of the mask, since a shift by 32 or more is
    // undefined. Group 35 gives 35 & 31 = 3, so it shares bit 0x8 with group 3.
    uint32_t const uBit = 1u << (xGroup.m_uGroup & 31u);
    if (pxMessage->usMsgID == kusMsgShowGroup)
        m_uVisibleRenderGroups |= uBit;
    else
        m_uVisibleRenderGroups &= ~uBit;
    // Sent even if the bit already had the wanted value, so a repeated show or hide still produces
    // a message.
    MakeClientUpdateMessage();
    return true;
}

bool Tolva_ServerEntity_InstanceController::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // The inner scope ends this reader before the base class reads from the same stream. A second
    // reader then takes the rest of the record.
    int32_t iVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(iVersion))
        {
            Tolva_CommandConsole::Printf("Instance controller %u: record cut short", GetGuid());
            return false;
        }
    }
    if (!Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    // Read into locals first, so a record cut short here leaves the old mask in place, although
    // the base class has already read its part.
    uint32_t uMask = 0;
    bool bUnused = false;
    if (!xIn.Read(uMask) || !xIn.ReadBool(bUnused))
    {
        Tolva_CommandConsole::Printf("Instance controller %u: record cut short", GetGuid());
        return false;
    }
    m_uVisibleRenderGroups = uMask;
    SetNeverUpdates(true);
    return true;
}

// The order must match ReadFromChunkStream: version, server record, mask, bool.
void Tolva_ServerEntity_InstanceController::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    rxStream << m_uVisibleRenderGroups << false;
}

void Tolva_ServerEntity_InstanceController::MakeClientUpdateMessage()
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgVisibleGroups, 4, GetClassID(), nullptr);
    if (pxMessage == nullptr)
        return;
    if (pxMessage->pData == nullptr || pxMessage->uDataSize < 4)
    {
        // This message never reaches Send, so it has to be destroyed here.
        Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    // The payload is the full mask, not the change. With all groups visible, hiding group 3 sends
    // 0xFFFFFFF7.
    std::memcpy(pxMessage->pData, &m_uVisibleRenderGroups, 4);
    pxMessage->uTargetGuid = TOLVA_MSGTARGET_ALL_CLIENTS;
    pxMessage->uEntityGuid = GetGuid();
    Tolva_Network::Send(pxMessage, true, true);
}
