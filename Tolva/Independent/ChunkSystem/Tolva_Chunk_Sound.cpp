/*
 * Reads and writes the chunks for reverb presets, the default sound instance limit and the table
 * of streamed sounds, and registers the handlers for these and the sound-event and mixer chunks.
 * Each Process refuses versions it does not know, reads through a record reader and puts the
 * result into the audio system's shared state; the matching Create writes a layout that Process
 * accepts. Presets go in one at a time as they are read, while streamed sounds are first gathered
 * in a local table. RegisterHandlers has to have run before archives holding these chunks are
 * loaded.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Sound.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_RecordTransfer.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SoundEvent.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SoundMixer.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Sound/Tolva_Audio_ReverbManagement.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

#include <cstring>
#include <vector>

namespace Tolva_Chunk_Sound_Local
{
namespace
{
// The eleven stored fields of a preset, both directions.
template <class A>
void TransferPreset(A& a, Tolva_Audio_ReverbPreset& rx)
{
    // The order of these calls is the stored layout for both reading and writing. Eleven values of
    // 4 bytes make the 44 of kuStoredPresetBytes, so a change here must change that constant too,
    // or known presets would be skipped by the wrong amount.
    a.V(rx.m_iRoom);
    a.V(rx.m_iRoomHF);
    a.V(rx.m_fRoomRolloffFactor);
    a.V(rx.m_fDecayTime);
    a.V(rx.m_fDecayHFRatio);
    a.V(rx.m_iReflections);
    a.V(rx.m_fReflectionsDelay);
    a.V(rx.m_iReverb);
    a.V(rx.m_fDiffusion);
    a.V(rx.m_fDensity);
    a.V(rx.m_fHFReference);
}
} // namespace
} // namespace Tolva_Chunk_Sound_Local

void Tolva_Chunk_ReverbPresets::RegisterHandlers()
{
    // The catalogue below is given this one function for all the sound chunks, so a new kind needs
    // its own line here.
    Tolva_ChunkLoading_System::RegisterStreamHandler(kuID, &Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_SoundEvent_GlobalSettings::kuID,
                                                     &Tolva_Chunk_SoundEvent_GlobalSettings::Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_SoundEvent_Sample::kuID, &Tolva_Chunk_SoundEvent_Sample::Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_SoundEvent_Event::kuID, &Tolva_Chunk_SoundEvent_Event::Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_SoundEvent_Mapping::kuID, &Tolva_Chunk_SoundEvent_Mapping::Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_SoundEvent_Phonon::kuID, &Tolva_Chunk_SoundEvent_Phonon::Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_SoundEvent_Mixer::kuID, &Tolva_Chunk_SoundEvent_Mixer::Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_StreamingSounds::kuID, &Tolva_Chunk_StreamingSounds::Process);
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
    // Presets made before a cut-short record stay registered, although the chunk as a whole then
    // reports failure.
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
            // A known preset keeps its current values. Its stored ones still have to be passed
            // over, so that the next read starts at the following name.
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
        // TransferPreset takes a reference it could write to, so the constant source is copied
        // first.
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
    // Assigned only after a full read, so a cut chunk cannot leave a partial value behind. The
    // setting is shared by all sound events, and a later chunk replaces it.
    Tolva_Sound_Event_System::s_uDefaultMaxInstances = uMax;
    return true;
}

void Tolva_Chunk_SoundEvent_GlobalSettings::Create(Tolva_Chunk_Stream& rxStream, unsigned int uDefaultMaxInstances)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), 0, 0);
    rxStream << uDefaultMaxInstances;
    rxStream.WriteChunk_End();
}

namespace Tolva_Chunk_Sound_Local
{
namespace
{
// One row of the stream table, held until the whole table has been checked. m_uOffset comes from a
// different place in each version: the read position (0), the file (1 and external 2), or a
// running sum (2 with the data inside).
struct StreamEntry
{
    Tolva_String m_xName;
    bool m_bLooping = false;
    unsigned int m_uSize = 0;
    unsigned int m_uOffset = 0;
};

// The archive's file name with the three characters after its first "."
// replaced by "tlx".
Tolva_String ExternalDataFile(char const* szFile)
{
    Tolva_String xName;
    char const* pcDot = std::strchr(szFile, '.');
    if (!pcDot)
    {
        xName = szFile;
        return xName;
    }
    // The count includes the dot itself. "level.pak" becomes "level.tlx", "level.pak2" becomes
    // "level.tlx2", and a shorter ending is replaced whole, so "level.a" also gives "level.tlx".
    xName.Append(szFile, static_cast<unsigned int>(pcDot - szFile) + 1);
    xName += "tlx";
    unsigned int const uAfter = static_cast<unsigned int>(std::strlen(pcDot + 1));
    if (uAfter > 3)
        xName += pcDot + 4;
    return xName;
}
} // namespace
} // namespace Tolva_Chunk_Sound_Local

bool Tolva_Chunk_StreamingSounds::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    using Tolva_Chunk_Sound_Local::StreamEntry;
    int const iVersion = rxHeader.m_iVersion;
    if (iVersion < 0 || iVersion > kiMaxVersion)
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uCount = 0;
    bool bExternal = false;
    // An entry is at least a string, a bool and a size.
    if (!xIn.Read(uCount) || (iVersion == 2 && !xIn.ReadBool(bExternal)) || !xIn.HasRoomFor(uCount, 9))
    {
        Tolva_CommandConsole::Printf("Chunk \"ASTS\": the entry count cannot be right; no streams registered");
        return false;
    }
    int const iHandle = rxStream.GetFileHandle();
    // A stream without a file handle gives an empty file name rather than a null pointer.
    char const* szArchive = iHandle != -1 ? Tolva_FileAccess::GetFilename(iHandle) : nullptr;
    Tolva_String const xFile = bExternal ? Tolva_Chunk_Sound_Local::ExternalDataFile(szArchive ? szArchive : "")
                                         : Tolva_String(szArchive ? szArchive : "");
    std::vector<StreamEntry> xEntries(uCount);
    // Kept in 64 bits because the sum of many 32-bit sizes could wrap and then pass the check
    // against the remaining bytes.
    unsigned long long ullTotal = 0;
    for (StreamEntry& rxEntry : xEntries)
    {
        xIn.ReadString(rxEntry.m_xName);
        xIn.ReadBool(rxEntry.m_bLooping);
        xIn.Read(rxEntry.m_uSize);
        if (iVersion >= 1)
            xIn.Read(rxEntry.m_uOffset);
        if (iVersion == 0 && xIn.IsOk())
        {
            // In version 0 the sound's bytes start right after its size, so the current position
            // is its offset. They must be skipped to reach the next entry.
            rxEntry.m_uOffset = xIn.GetPosition();
            xIn.Skip(rxEntry.m_uSize);
        }
        ullTotal += rxEntry.m_uSize;
        if (!xIn.IsOk())
            break;
    }
    // Version 0 data was already passed over inside the loop, and external data is in another
    // file, so neither is checked or skipped after the table.
    bool const bDataAfterTable = !bExternal && iVersion >= 1;
    if (!xIn.IsOk() || (bDataAfterTable && ullTotal > xIn.GetRemaining()))
    {
        Tolva_CommandConsole::Printf("Chunk \"ASTS\": the stream table is damaged; no streams registered");
        return false;
    }
    if (iVersion == 2 && !bExternal)
    {
        // The word stored per entry is replaced here, since the data lies back to back in entry
        // order. With the table ending at position 1000 and sizes 100 and 50, the offsets become
        // 1000 and 1100. External entries keep their stored word as the offset.
        unsigned int uOffset = xIn.GetPosition();
        for (StreamEntry& rxEntry : xEntries)
        {
            rxEntry.m_uOffset = uOffset;
            uOffset += rxEntry.m_uSize;
        }
    }
    // Entries of size zero are not registered, though they still count as part of the table.
    for (StreamEntry const& rxEntry : xEntries)
        if (rxEntry.m_uSize)
            Tolva_Audio_System::AddStreamInfo(rxEntry.m_xName.c_str(), xFile.c_str(), rxEntry.m_uOffset, rxEntry.m_bLooping);
    // Moves past the sound bytes, which are not loaded here; only their file and offset were
    // registered.
    if (bDataAfterTable)
        xIn.Skip(static_cast<unsigned int>(ullTotal));
    return true;
}

void Tolva_Chunk_StreamingSounds::Create(Tolva_Chunk_Stream& rxStream, Entry const* pxEntries, unsigned int uCount,
                                         char const* pcData)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), kiMaxVersion, 0);
    rxStream << uCount << false;
    unsigned int uTotal = 0;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        rxStream.WriteString(Tolva_String(pxEntries[u].m_szName));
        // The final zero fills the offset word, which Process works out for itself when the data
        // is inside the chunk.
        rxStream << pxEntries[u].m_bLooping << pxEntries[u].m_uSize << 0u;
        uTotal += pxEntries[u].m_uSize;
    }
    // With nothing but empty entries pcData is not touched, so it may then be null.
    if (uTotal)
        rxStream.Write(uTotal, pcData);
    rxStream.WriteChunk_End();
}

TOLVA_CATALOGUE_CHUNK_HANDLERS(Tolva_Chunk_ReverbPresets::RegisterHandlers);
