#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Sound.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_RecordTransfer.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Sound/Tolva_Audio_ReverbManagement.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

namespace Tolva_Chunk_Sound_Local
{
namespace
{
// The eleven stored fields of a preset, both directions.
template <class A>
void TransferPreset(A& a, Tolva_Audio_ReverbPreset& rx)
{
    a.V(rx.m_aiFirst[0]);
    a.V(rx.m_aiFirst[1]);
    for (float& rf : rx.m_afSecond)
        a.V(rf);
    a.V(rx.m_iSixth);
    a.V(rx.m_fSeventh);
    a.V(rx.m_iEighth);
    for (float& rf : rx.m_afLast)
        a.V(rf);
}
} // namespace
} // namespace Tolva_Chunk_Sound_Local

void Tolva_Chunk_ReverbPresets::RegisterHandlers()
{
    Tolva_ChunkLoading_System::RegisterStreamHandler(kuID, &Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_SoundEvent_GlobalSettings::kuID,
                                                     &Tolva_Chunk_SoundEvent_GlobalSettings::Process);
}

bool Tolva_Chunk_ReverbPresets::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    if (rxHeader.m_iVersion != 0)
        return false;
    Tolva_RecordReader xIn(rxStream);
    Tolva_RecordTransfer_Reader xReader{xIn};
    unsigned int uCount = 0;
    if (!xReader.Count(uCount, 4))
    {
        Tolva_CommandConsole::Printf("Chunk \"RVBP\": the preset count cannot be right; no presets read");
        return false;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_String xName;
        // The whole record must be there before a preset is made.
        if (!xIn.ReadString(xName) || !xIn.HasRoomFor(1, kuStoredPresetBytes))
        {
            Tolva_CommandConsole::Printf("Chunk \"RVBP\": cut short at preset %u of %u", u, uCount);
            return false;
        }
        bool bExists = false;
        Tolva_Audio_ReverbPreset* pxPreset = Tolva_Audio_ReverbManagement::AddReverb(xName, bExists);
        if (!pxPreset || bExists)
        {
            xIn.Skip(kuStoredPresetBytes);
            continue;
        }
        Tolva_Chunk_Sound_Local::TransferPreset(xReader, *pxPreset);
    }
    return xIn.IsOk();
}

void Tolva_Chunk_ReverbPresets::Create(Tolva_Chunk_Stream& rxStream, char const* const* pszNames,
                                       Tolva_Audio_ReverbPreset const* pxPresets, unsigned int uCount)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), 0, 0);
    rxStream << uCount;
    Tolva_RecordTransfer_Writer xWriter{rxStream};
    for (unsigned int u = 0; u < uCount; ++u)
    {
        rxStream.WriteString(Tolva_String(pszNames[u]));
        Tolva_Audio_ReverbPreset xPreset = pxPresets[u];
        Tolva_Chunk_Sound_Local::TransferPreset(xWriter, xPreset);
    }
    rxStream.WriteChunk_End();
}

bool Tolva_Chunk_SoundEvent_GlobalSettings::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    if (rxHeader.m_iVersion != 0)
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uMax = 0;
    if (!xIn.Read(uMax))
    {
        Tolva_CommandConsole::Printf("Chunk \"SDGS\": cut short; the sound settings are unchanged");
        return false;
    }
    Tolva_Sound_Event_System::s_uDefaultMaxInstances = uMax;
    return true;
}

void Tolva_Chunk_SoundEvent_GlobalSettings::Create(Tolva_Chunk_Stream& rxStream, unsigned int uDefaultMaxInstances)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), 0, 0);
    rxStream << uDefaultMaxInstances;
    rxStream.WriteChunk_End();
}
