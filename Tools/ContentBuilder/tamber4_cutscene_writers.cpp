/*
 * Writes the game's cutscene record and two event records. The cutscene adds its fields after the
 * engine's record; each event puts its version first, then the common part, then its own fields.
 * Values carry no names, so order and types must match the reader.
 */
#include "Tools/ContentBuilder/tamber4_cutscene_writers.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

void Tamber4_Cutscene::WriteToChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_Cutscene::WriteToChunkStream(rxStream);
    rxStream << kuGameVersion << m_bFinalCampaignCutscene;
}

void Tamber4_CutsceneEvent_StopReplacing::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Cutscene const&)
{
    rxStream << kiRecordVersion;
    WriteCommonToChunkStream(rxStream);
    rxStream << m_bShow;
}

void Tamber4_CutsceneEvent_XRay::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Cutscene const&)
{
    rxStream << kiRecordVersion;
    WriteCommonToChunkStream(rxStream);
    rxStream << 0u << m_fDuration << m_fScale;
    m_xRadiusCurve.WriteToChunkStream(rxStream, true, false);
    m_xInterpolationCurve.WriteToChunkStream(rxStream, true, false);
    rxStream << m_iLayer << m_uMarkerA << m_uMarkerB;
}
