/*
 * Checks the chunk version on reading and hands the stream to the blueprint system; on writing, it
 * wraps that system's output in one chunk.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

int Tolva_Chunk_Blueprints::s_iCurrentFileHandle = -1;

bool Tolva_Chunk_Blueprints::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    if (rxHeader.m_iVersion != kiVersion)
    {
        Tolva_CommandConsole::Printf("Chunk \"BLUE\": version %d is not read (only %d)", rxHeader.m_iVersion,
                                     kiVersion);
        return false;
    }
    s_iCurrentFileHandle = rxStream.GetFileHandle();
    // The result is held in a local so that the handle goes back to -1 whether the record was read
    // or refused.
    bool const bRead = Tolva_Blueprint_System::ReadFromChunkStream(rxStream, (rxHeader.m_uFlags & kuFlagNames) != 0);
    s_iCurrentFileHandle = -1;
    return bRead;
}

void Tolva_Chunk_Blueprints::Create(Tolva_Chunk_Stream& rxStream, unsigned int uTypeHash)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuChunkID), kiVersion, 0);
    Tolva_Blueprint_System::WriteToChunkStream(rxStream, uTypeHash);
    rxStream.WriteChunk_End();
}
