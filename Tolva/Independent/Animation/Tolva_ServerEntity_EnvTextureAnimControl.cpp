/*
 * A level entity holds a texture animation's name hash, sequence and speed, and passes them to all
 * clients. The values arrive from the chunk stream, and a scripted message can later replace
 * sequence, speed or both. After loading and after each such message the entity sends its whole
 * state again, so a client needs no earlier message to make sense of the latest one. The hash
 * comes only from the record: until one has been read it is zero and nothing is sent.
 */
#include "Tolva/Independent/Animation/Tolva_ServerEntity_EnvTextureAnimControl.h"

#include "Tolva/Independent/Animation/Tolva_TextureAnimation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_ObjectPayloads.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>
#include <new>

Tolva_ServerEntity_EnvTextureAnimControl::Tolva_ServerEntity_EnvTextureAnimControl(unsigned int uGuid)
    : Tolva_Entity_Server(kusClassID, uGuid)
{
    SetAlwaysUpdateClient(false);
}

Tolva_Entity_Server* Tolva_ServerEntity_EnvTextureAnimControl::Create(unsigned int uGuid)
{
    // Null when memory runs out, since this form of new does not throw.
    return new (std::nothrow) Tolva_ServerEntity_EnvTextureAnimControl(uGuid);
}

void Tolva_ServerEntity_EnvTextureAnimControl::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr);
}

void Tolva_ServerEntity_EnvTextureAnimControl::PostLoadInitialise()
{
    Tolva_Entity_Server::PostLoadInitialise();
    // Every client starts with the designed sequence and speed.
    MakeClientUpdateMessage();
}

bool Tolva_ServerEntity_EnvTextureAnimControl::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    // Messages with other IDs keep the base class's handling and its answer.
    if (pxMessage->usMsgID != kusMsgTextureAnimation)
        return Tolva_Entity_Server::HandleMessage(pxMessage);
    if (pxMessage->pData && pxMessage->uDataSize >= sizeof(Tolva_Message_TextureAnimation))
    {
        Tolva_Message_TextureAnimation xRecord;
        // Copied into a local record rather than read through a cast pointer, so the payload needs
        // no particular alignment.
        std::memcpy(&xRecord, pxMessage->pData, sizeof xRecord);
        // The mask bits are independent: a mask of 2 with a rate of 0.5 changes the speed to 0.5
        // and keeps the sequence, and a mask of 3 takes both.
        if (xRecord.m_uMask & 1u)
            m_uSequence = xRecord.m_uValue;
        if (xRecord.m_uMask & 2u)
            m_fSpeed = xRecord.m_fRate;
    }
    // Sent even when the payload was missing or too short; clients then receive the unchanged
    // state again.
    MakeClientUpdateMessage();
    return true;
}

// Reads the fields in the order WriteToChunkStream writes them; a change to one needs the same
// change in the other, and a new layout needs a new version number.
bool Tolva_ServerEntity_EnvTextureAnimControl::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    int iVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(iVersion))
        {
            Tolva_CommandConsole::Printf("Texture animation control %u: record cut short; refused", GetGuid());
            return false;
        }
    }
    // A version 0 record goes straight from the version to the hash, so reading a base record
    // there would consume this class's own fields.
    if (iVersion > 0 && !Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uHash = 0, uSequence = 0;
    float fSpeed = 1.0f;
    if (!xIn.Read(uHash) || !xIn.Read(uSequence) || !xIn.Read(fSpeed))
    {
        Tolva_CommandConsole::Printf("Texture animation control %u: record cut short; refused", GetGuid());
        return false;
    }
    // Assigned only after all three reads succeed, so a record cut short leaves these members at
    // their former values.
    m_uTextureAnimationHash = uHash;
    m_uSequence = uSequence;
    m_fSpeed = fSpeed;
    SetNeverUpdates(true);
    return true;
}

void Tolva_ServerEntity_EnvTextureAnimControl::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiRecordVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    rxStream << m_uTextureAnimationHash << m_uSequence << m_fSpeed;
}

void Tolva_ServerEntity_EnvTextureAnimControl::MakeClientUpdateMessage()
{
    if (!m_uTextureAnimationHash)
        return;
    Tolva_Message* pxMessage = Tolva_Network::CreateMessage(Tolva_TextureAnimation_System::kuMessageID,
                                                            Tolva_TextureAnimation_System::kuMessageSize,
                                                            kusEntityClassification, nullptr);
    if (!pxMessage || !pxMessage->pData)
    {
        // A message can exist without its data block; it is given back here because it will not be
        // sent.
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    Tolva_TextureAnimation_System::MakeMessagePayload(m_uTextureAnimationHash, m_uSequence, m_fSpeed,
                                                      static_cast<unsigned char*>(pxMessage->pData));
    pxMessage->uEntityGuid = GetGuid();
    pxMessage->uTargetGuid = TOLVA_MSGTARGET_ALL_CLIENTS;
    Tolva_Network::Send(pxMessage, true, true);
}
