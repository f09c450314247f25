#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_StaticMessages.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SaveBlock_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_DelayedStaticMessage.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstring>

bool Tolva_Chunk_StaticMessages_InGame::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    if (rxHeader.m_iVersion != kiVersion)
    {
        Tolva_CommandConsole::Printf("Chunk \"SMGM\": version %d not known; skipped", rxHeader.m_iVersion);
        return false;
    }
    Tolva_RecordReader xIn(rxStream);
    int iCount = 0;
    if (!xIn.Read(iCount) || iCount < 0 || !xIn.HasRoomFor(static_cast<unsigned int>(iCount), kuMinMessageSize))
    {
        Tolva_CommandConsole::Printf("Chunk \"SMGM\": message count %d does not fit the chunk; skipped", iCount);
        return false;
    }
    std::vector<Tolva_DelayedStaticMessage> xRead(static_cast<unsigned int>(iCount));
    for (Tolva_DelayedStaticMessage& rxMessage : xRead)
        if (!rxMessage.ReadFromChunkStream(rxStream))
        {
            Tolva_CommandConsole::Printf("Chunk \"SMGM\": a delayed message is damaged or cut short; none kept");
            return false;
        }
    std::vector<Tolva_DelayedStaticMessage>& rxFirst = Tolva_DelayedStaticMessage::s_axPending[0];
    for (Tolva_DelayedStaticMessage& rxMessage : xRead)
        rxFirst.push_back(std::move(rxMessage));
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
    std::memcpy(xHeader.GetBuffer(), pcChunk, kuHeaderSize);
    Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(pcChunk + kuHeaderSize), uSize - kuHeaderSize);
    return Process(xHeader, xStream);
}

void Tolva_Chunk_StaticMessages_InGame::Create(Tolva_Chunk_Stream& rxStream)
{
    unsigned int const uCount = Tolva_DelayedStaticMessage::GetNumPending();
    if (uCount == 0)
        return;
    rxStream.WriteChunk_Start(static_cast<int>(kuID), kiVersion, 0);
    rxStream << static_cast<int>(uCount);
    for (std::vector<Tolva_DelayedStaticMessage> const& rxList : Tolva_DelayedStaticMessage::s_axPending)
        for (Tolva_DelayedStaticMessage const& rxMessage : rxList)
            rxMessage.WriteToChunkStream(rxStream);
    rxStream.WriteChunk_End();
}

void Tolva_Chunk_StaticMessages_InGame::Create(Tolva_SaveBlock_Base& rxBlock)
{
    Tolva_Chunk_SaveBlock_Stream xStream(&rxBlock);
    Create(xStream);
}
