/*
 * Reads and writes the game's fields behind the engine's cutscene record, which goes first because
 * both share one stream.
 */
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene.h"

#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Event.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

bool ZT_Cutscene::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, int iVersion)
{
    if (!Tolva_Cutscene::ReadFromChunkStream(rxStream, iVersion))
        return false;
    if (iVersion < kiGameRecordVersion)
        return true;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uGameVersion = 0;
    if (!xIn.Read(uGameVersion))
        return false;
    // A game version word other than kuFinalFlagVersion still counts as success: nothing more is
    // read and the flag keeps its value.
    return uGameVersion != kuFinalFlagVersion || xIn.ReadBool(m_bFinalCampaignCutscene);
}

void ZT_Cutscene::WriteToChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_Cutscene::WriteToChunkStream(rxStream);
    rxStream << kuFinalFlagVersion << m_bFinalCampaignCutscene;
}
