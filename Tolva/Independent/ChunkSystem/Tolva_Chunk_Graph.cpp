/*
 * Adds a chunk's curves to the graph store of a blueprint type and writes such a store back out.
 * The type hash comes first and picks the store, which then reads or writes its own record.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Graph.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

bool Tolva_Chunk_Graph::ReadFromChunkStream(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    if (rxHeader.m_iVersion != 0)
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uTypeHash = 0;
    if (!xIn.Read(uTypeHash))
    {
        Tolva_CommandConsole::Printf("Chunk \"DLCR\": cut short; no curves read");
        return false;
    }
    Tolva_BlueprintType* pxType = Tolva_Blueprint_System::GetType(uTypeHash);
    if (!pxType)
    {
        Tolva_CommandConsole::Printf("Chunk \"DLCR\": blueprint type 0x%08X is unknown; its curves are skipped", uTypeHash);
        return false;
    }
    return pxType->GetGraphStore().ReadFromRecord(xIn);
}

void Tolva_Chunk_Graph::Create(Tolva_Chunk_Stream& rxStream, unsigned int uTypeHash)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), 0, 0);
    rxStream << uTypeHash;
    // An unknown type still gives a whole chunk: a single zero word stands where the store's
    // record would be.
    if (Tolva_BlueprintType const* pxType = Tolva_Blueprint_System::GetType(uTypeHash))
        pxType->GetGraphStore().WriteToChunkStream(rxStream);
    else
        rxStream << 0u;
    rxStream.WriteChunk_End();
}
