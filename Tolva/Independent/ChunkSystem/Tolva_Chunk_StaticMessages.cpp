/*
 * Reads and writes static messages in two chunk kinds: the level's message blocks and a save's
 * queue of delayed messages. Each loader checks the version, holds the stored count against the
 * bytes left before it allocates, reads the records into a temporary vector and hands them to the
 * shared Tolva_StaticMessage_System::s_xHandler only once every one has been read. The
 * single-message reader and writer share one field order, so a change to one needs the same change
 * in the other.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_StaticMessages.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SaveBlock_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Window_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_DelayedStaticMessage.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageNode.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstring>

// Overwritten by each message read, so it stops holding the chunk version once the first message
// of a block is read.
int Tolva_Chunk_StaticMessages::s_iStaticMessageHeaderVersion = 0;

void Tolva_Chunk_StaticMessages::RegisterHandlers()
{
    Tolva_ChunkLoading_System::RegisterStreamHandler(kuID, &Tolva_Chunk_StaticMessages::Process);
}

bool Tolva_Chunk_StaticMessages::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    if (rxHeader.m_iVersion < kiOldestVersion)
    {
        Tolva_CommandConsole::Printf("Chunk \"SMSG\": version %d is older than %d; skipped", rxHeader.m_iVersion, kiOldestVersion);
        return false;
    }
    s_iStaticMessageHeaderVersion = rxHeader.m_iVersion;
    // Create writes the count straight after the 16-byte header, at offset 16, which is where the
    // 20-byte header read for this chunk has its first extra word.
    unsigned int const uCount = rxHeader.m_auExtraWords[0];
    {
        Tolva_RecordReader const xIn(rxStream);
        // Tested before the vector is sized, so a damaged count cannot ask for a huge allocation.
        // With 160 bytes left, at most 10 blocks of 16 bytes pass.
        if (!xIn.HasRoomFor(uCount, kuMinBlockSize))
        {
            Tolva_CommandConsole::Printf("Chunk \"SMSG\": block count %u does not fit the chunk; skipped", uCount);
            return false;
        }
    }
    std::vector<Tolva_StaticMessageBlock> xBlocks(uCount);
    for (unsigned int u = 0; u < uCount; ++u)
        if (!xBlocks[u].ReadFromChunkStream(rxStream))
        {
            Tolva_CommandConsole::Printf("Chunk \"SMSG\": block %u of %u is damaged; no block kept", u, uCount);
            return false;
        }
    // Nothing returns false from here on, so the table is either replaced in full or not touched.
    Tolva_StaticMessage_Handler& rxHandler = Tolva_StaticMessage_System::s_xHandler;
    rxHandler.SetupStorageSpace(uCount);
    for (unsigned int u = 0; u < uCount; ++u)
        *rxHandler.GetMessageBlock(static_cast<unsigned short>(u)) = std::move(xBlocks[u]);
    return true;
}

void Tolva_Chunk_StaticMessages::Create(Tolva_Chunk_Stream& rxStream, Tolva_StaticMessageBlock const* pxBlocks, unsigned int uNumBlocks)
{
    // A null array still produces a chunk, with a count of 0.
    if (!pxBlocks)
        uNumBlocks = 0;
    rxStream.WriteChunk_Start(static_cast<int>(kuID), GetCurrentMaskedVersion(), 0);
    rxStream << uNumBlocks;
    for (unsigned int u = 0; u < uNumBlocks; ++u)
        pxBlocks[u].WriteToChunkStream(rxStream);
    rxStream.WriteChunk_End();
}

// Adds up the fields in the order ReadSingleMessageFromChunkStream reads them: 2 + 2 + 4 + 4 + 4 =
// 16, then the extra word and the skipped bytes. Version 9 with skipped bytes gives 16 + 4 + 4 =
// 24. The payload size word of version 11 is left out because a message without data has none.
unsigned int Tolva_Chunk_StaticMessages::GetMinStoredMessageSize(int iMessageVersion, bool bSkipExtraBytes)
{
    unsigned int uSize = 16;
    if (iMessageVersion >= 6)
        uSize += 4;
    if (bSkipExtraBytes)
        uSize += iMessageVersion < 10 ? 4 : 8;
    return uSize;
}

// Reads the fixed fields into locals and changes the message only once the whole record is known
// to fit, so an earlier failure leaves it as it was. The failures inside the payload return
// without skipping the rest, which leaves the stream in the middle of the record.
bool Tolva_Chunk_StaticMessages::ReadSingleMessageFromChunkStream(int iMessageVersion, Tolva_Chunk_Stream& rxStream, Tolva_StaticMessage* pxMessage,
                                                                  bool bSkipExtraBytes)
{
    s_iStaticMessageHeaderVersion = iMessageVersion;
    if (!pxMessage)
        return false;
    unsigned short usType = 0, usLength = 0;
    unsigned int uTarget = 0, uExtraWord = 0, uStoredSize = 0;
    float fDelay = 0.0f, fProbability = 1.0f;
    {
        Tolva_RecordReader xIn(rxStream);
        xIn.Read(usType);
        xIn.Read(usLength);
        xIn.Read(uTarget);
        xIn.Read(fDelay);
        xIn.Read(fProbability);
        if (iMessageVersion >= 6)
            xIn.Read(uExtraWord);
        if (bSkipExtraBytes)
            xIn.Skip(iMessageVersion < 10 ? 4u : 8u);
        // With a length of 0 there is no size word and the stored size stays 0. Older records
        // round the length up: 5 becomes 8, and 65535 becomes 65536, which is why the mask is 17
        // bits wide.
        if (iMessageVersion >= 11)
        {
            if (usLength != 0)
                xIn.Read(uStoredSize);
        }
        else
            uStoredSize = (usLength + 3u) & 0x1FFFCu;
        if (!xIn.IsOk() || !xIn.HasRoomFor(1, uStoredSize))
            return false;
    }
    // A reused message may still hold its previous payload, which goes before the new type and
    // length are set.
    pxMessage->DeallocateMessageData();
    pxMessage->m_usMessageID = usType;
    pxMessage->m_usDataLength = usLength;   // the stored length, until the type's node sizes the payload
    pxMessage->m_uTargetGuid = uTarget;
    pxMessage->m_fDelay = fDelay;
    pxMessage->m_fProbability = fProbability;
    pxMessage->m_uExtraWord = uExtraWord;

    // The payload is read within its stored size: a node wanting more meets
    // its end (and fails); whatever it leaves is skipped.
    Tolva_Chunk_Window_Stream xPayload(rxStream, uStoredSize);
    Tolva_StaticMessageNode const* const pxNode = Tolva_StaticMessage_System::GetMessageNode(usType);
    // A type without a node is no failure: its payload is skipped at the end, so the next record
    // is still found. If it had data, which is now lost, its type becomes 0; without data it keeps
    // its type.
    if (!pxNode)
    {
        pxMessage->DeallocateMessageData();
        if (usLength != 0)
            pxMessage->m_usMessageID = 0;
    }
    else
    {
        // A payload sized by its stored length never claims more bytes than were stored.
        if (pxNode->IsSizedByStoredLength() && usLength > uStoredSize)
        {
            // Reached only from version 11 on, for example with length 40 and stored size 32;
            // before that the stored size is the rounded-up length and never smaller.
            Tolva_CommandConsole::Printf("Static message of type %u: payload length %u beyond its %u stored bytes; not read", usType, usLength, uStoredSize);
            return false;
        }
        // The node takes the size from the message itself, so the fields above have to be set
        // first.
        pxMessage->AllocateMessageData(pxNode->GetDataSize(*pxMessage), true);
        // Comes before the read, so a message stored without payload bytes keeps these initial
        // values.
        pxNode->InitialiseMessageData(*pxMessage);
        if (uStoredSize != 0 && !pxNode->ReadMessageFromChunkStream(xPayload, *pxMessage))
            return false;
    }
    return xPayload.SkipRest();
}

void Tolva_Chunk_StaticMessages::WriteSingleMessageToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_StaticMessage const& rxMessage)
{
    // A length without data would promise the reader a size word and payload that do not follow.
    unsigned short const usLength = rxMessage.GetData() ? rxMessage.m_usDataLength : static_cast<unsigned short>(0);
    rxStream << rxMessage.m_usMessageID << usLength << rxMessage.m_uTargetGuid << rxMessage.m_fDelay << rxMessage.m_fProbability
             << rxMessage.m_uExtraWord;
    if (usLength != 0)
    {
        // Stored unpadded, so size and length are equal: 5 payload bytes make a record of 20 + 4 +
        // 5 = 29 bytes.
        rxStream << static_cast<unsigned int>(usLength);
        rxStream.Write(usLength, rxMessage.GetData());
    }
}

bool Tolva_Chunk_StaticMessages_InGame::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    if (rxHeader.m_iVersion != kiVersion)
    {
        Tolva_CommandConsole::Printf("Chunk \"SMGM\": version %d not known; skipped", rxHeader.m_iVersion);
        return false;
    }
    Tolva_RecordReader xIn(rxStream);
    int iCount = 0;
    // The sign is tested before the cast, which would turn -1 into 4294967295.
    if (!xIn.Read(iCount) || iCount < 0 || iCount > Tolva_StaticMessage_Handler::kiMaxDelayed ||
        !xIn.HasRoomFor(static_cast<unsigned int>(iCount), kuMinMessageSize))
    {
        Tolva_CommandConsole::Printf("Chunk \"SMGM\": message count %d is negative, above %d or beyond the chunk; skipped", iCount,
                                     Tolva_StaticMessage_Handler::kiMaxDelayed);
        return false;
    }
    std::vector<Tolva_DelayedStaticMessage> xRead(static_cast<unsigned int>(iCount));
    for (Tolva_DelayedStaticMessage& rxMessage : xRead)
        if (!rxMessage.ReadFromChunkStream(rxStream))
        {
            Tolva_CommandConsole::Printf("Chunk \"SMGM\": a delayed message is damaged or cut short; none kept");
            return false;
        }
    if (!Tolva_StaticMessage_System::s_xHandler.RestoreDelayedMessages(xRead))
        return false;   // the count was checked against the queue above
    return true;
}

bool Tolva_Chunk_StaticMessages_InGame::Process(char const* pcChunk, unsigned int uSize)
{
    Tolva_Chunk_Header xHeader;
    if (!pcChunk || uSize < kuHeaderSize)
    {
        Tolva_CommandConsole::Printf("Chunk \"SMGM\": shorter than its header; skipped");
        return false;
    }
    // Only the first 16 bytes of the 64-byte header are filled; the extra words stay 0. The size
    // test above also keeps the subtraction below from wrapping.
    std::memcpy(xHeader.GetBuffer(), pcChunk, kuHeaderSize);
    Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(pcChunk + kuHeaderSize), uSize - kuHeaderSize);
    return Process(xHeader, xStream);
}

void Tolva_Chunk_StaticMessages_InGame::Create(Tolva_Chunk_Stream& rxStream)
{
    // The pending entries in entry order, then those due but not sent yet
    // from the last entry downwards.
    Tolva_StaticMessage_Handler const& rxHandler = Tolva_StaticMessage_System::s_xHandler;
    // Large enough as long as pending and due entries together take no more than the queue's
    // slots.
    Tolva_DelayedStaticMessage const* apxEntries[Tolva_StaticMessage_Handler::kiMaxDelayed];
    int iCount = 0;
    for (int i = 0; i < rxHandler.GetNumPending(); ++i)
        apxEntries[iCount++] = &rxHandler.GetEntry(i);
    for (int i = 0; i < rxHandler.GetNumDispatch(); ++i)
        apxEntries[iCount++] = &rxHandler.GetEntry(Tolva_StaticMessage_Handler::kiMaxDelayed - 1 - i);
    // Closes the gaps left by entries without a message, in place, so the stored count equals the
    // records written. Of three entries with an empty middle one, the first and third remain and
    // the count is 2.
    int iWritten = 0;
    for (int i = 0; i < iCount; ++i)
        if (apxEntries[i]->GetMessage())
            apxEntries[iWritten++] = apxEntries[i];
    if (iWritten == 0)
        return;
    rxStream.WriteChunk_Start(static_cast<int>(kuID), kiVersion, 0);
    rxStream << iWritten;
    for (int i = 0; i < iWritten; ++i)
        apxEntries[i]->WriteToChunkStream(rxStream);
    rxStream.WriteChunk_End();
}

void Tolva_Chunk_StaticMessages_InGame::Create(Tolva_SaveBlock_Base& rxBlock)
{
    Tolva_Chunk_SaveBlock_Stream xStream(&rxBlock);
    Create(xStream);
}

// Only the level chunk gets a stream handler here; the in-game one is called directly by its
// users.
TOLVA_CATALOGUE_CHUNK_HANDLERS(Tolva_Chunk_StaticMessages::RegisterHandlers);
