/*
 * Loads and writes the dynamic-music chunks in two stages: ReadMusic parses a whole record into a
 * local MusicData, and Keep then hands its contents to the music system and the automation
 * presets. The two music Process functions differ in the section flags they give ReadMusic, and
 * the matching Create functions pass such flags to WriteMusic. The sections follow each other
 * without tags, so reader and writer must change together. The saved music state takes a shorter
 * path, straight to the music system's own state reader and writer.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_DynamicMusic.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SaveBlock_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_WholeInMemory.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Sound/Tolva_DMS_Automation.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_System.h"

#include <memory>
#include <utility>
#include <vector>

namespace Tolva_Chunk_DynamicMusic_Local
{
namespace
{
// Smallest stored records, for checking counts against the chunk.
constexpr unsigned int kuMinTrackBytes = 4 + 4 + 4 + 12 + 8;
constexpr unsigned int kuMinTriggerBytes = 4 + 4 + 4 + 4;
constexpr unsigned int kuMinPresetBytes = 4 + 4 + 4;

// What a music chunk holds, read before anything is kept.
struct MusicData
{
    // Keep counts from 0 up to this value, so -1 leaves the system's present layer names alone.
    int iNumLayerNames = -1; // -1: the chunk carries none
    Tolva_String axLayerNames[3];
    // Owned here until Keep moves them out, so an early return from ReadMusic frees whatever was
    // already read.
    std::vector<std::unique_ptr<Tolva_Dynamic_Music_TrackData>> xTracks;
    std::vector<std::unique_ptr<Tolva_Dynamic_Music_Trigger_Data>> xTriggers;
    // Tells an empty preset list from no list at all: with 0 presets Keep still clears the
    // system's list, while without the section it leaves that list untouched.
    bool bHasPresets = false;
    std::vector<std::pair<unsigned int, std::unique_ptr<Tolva_DMS_Automation_Preset>>> xPresets;
};

// The sign is tested before the cast, which would turn -1 into 4294967295. uMinBytes is the
// smallest size of one record, so 100 triggers at 16 bytes each ask for room for 1600 bytes, and a
// wild count fails here before any record is allocated.
bool ReadCount(Tolva_RecordReader& rxIn, int& riCount, unsigned int uMinBytes)
{
    return rxIn.Read(riCount) && riCount >= 0 && rxIn.HasRoomFor(static_cast<unsigned int>(riCount), uMinBytes);
}

// Stops at the first damaged item, leaving rxData partly filled, so the caller must drop it on
// false. The two flags say which optional sections the chunk's version has; a wrong flag would
// make each later read start at the wrong place. szID serves the console messages only.
bool ReadMusic(Tolva_RecordReader& rxIn, MusicData& rxData, bool bLayerNames, bool bPresets, char const* szID)
{
    if (bLayerNames)
    {
        if (!ReadCount(rxIn, rxData.iNumLayerNames, 4))
        {
            Tolva_CommandConsole::Printf("Chunk \"%s\": the layer name count cannot be right; nothing added", szID);
            return false;
        }
        // Surplus names must still be consumed so that the track count is read from the right
        // place. With a count of 5, names 0 to 2 are stored and 3 and 4 are skipped.
        for (int i = 0; i < rxData.iNumLayerNames; ++i)
            if (i < 3)
                rxIn.ReadString(rxData.axLayerNames[i]);
            else
                rxIn.SkipString();
    }
    int iTracks = 0;
    // The string reads above are not checked one by one; a failure among them surfaces in this
    // IsOk test and is reported as a bad track count.
    if (!rxIn.IsOk() || !ReadCount(rxIn, iTracks, kuMinTrackBytes))
    {
        Tolva_CommandConsole::Printf("Chunk \"%s\": the track count cannot be right; nothing added", szID);
        return false;
    }
    for (int i = 0; i < iTracks; ++i)
    {
        auto pxTrack = std::make_unique<Tolva_Dynamic_Music_TrackData>();
        if (!pxTrack->ReadFromChunkStream(rxIn))
        {
            Tolva_CommandConsole::Printf("Chunk \"%s\": track %d is damaged or cut short; nothing added", szID, i);
            return false;
        }
        rxData.xTracks.push_back(std::move(pxTrack));
    }
    int iTriggers = 0;
    if (!ReadCount(rxIn, iTriggers, kuMinTriggerBytes))
    {
        Tolva_CommandConsole::Printf("Chunk \"%s\": the trigger count cannot be right; nothing added", szID);
        return false;
    }
    for (int i = 0; i < iTriggers; ++i)
    {
        auto pxTrigger = std::make_unique<Tolva_Dynamic_Music_Trigger_Data>();
        if (!pxTrigger->ReadFromChunkStream(rxIn))
        {
            Tolva_CommandConsole::Printf("Chunk \"%s\": trigger %d is damaged or cut short; nothing added", szID, i);
            return false;
        }
        rxData.xTriggers.push_back(std::move(pxTrigger));
    }
    if (!bPresets)
        return true;
    rxData.bHasPresets = true;
    int iPresets = 0;
    if (!ReadCount(rxIn, iPresets, kuMinPresetBytes))
    {
        Tolva_CommandConsole::Printf("Chunk \"%s\": the automation preset count cannot be right; nothing added", szID);
        return false;
    }
    for (int i = 0; i < iPresets; ++i)
    {
        unsigned int uHash = 0;
        auto pxPreset = std::make_unique<Tolva_DMS_Automation_Preset>();
        if (!rxIn.Read(uHash) || !pxPreset->ReadPresetRecord(rxIn))
        {
            Tolva_CommandConsole::Printf("Chunk \"%s\": automation preset %d is damaged or cut short; nothing added", szID, i);
            return false;
        }
        rxData.xPresets.emplace_back(uHash, std::move(pxPreset));
    }
    return true;
}

// Call once, and only after ReadMusic returned true: the objects are moved to their systems,
// leaving null pointers in rxData.
void Keep(MusicData& rxData)
{
    // A chunk with 2 names changes layers 0 and 1 and leaves layer 2 as it was; one with 5 sets
    // just the three that were stored.
    for (int i = 0; i < rxData.iNumLayerNames && i < 3; ++i)
        Tolva_Dynamic_Music_System::SetLayerName(i, rxData.axLayerNames[i]);
    for (auto& rxTrack : rxData.xTracks)
        Tolva_Dynamic_Music_System::AddTrack(std::move(rxTrack));
    for (auto& rxTrigger : rxData.xTriggers)
        Tolva_Dynamic_Music_System::AddTriggerData(std::move(rxTrigger));
    if (rxData.bHasPresets)
    {
        // Tracks and triggers are added to what is loaded, but presets replace the old list, so
        // the clear has to come before the first AddPreset.
        Tolva_DMS_Automation::ClearPresetList();
        for (auto& rxPreset : rxData.xPresets)
            Tolva_DMS_Automation::AddPreset(rxPreset.first, std::move(rxPreset.second));
    }
}

// Must emit the sections in the order ReadMusic expects. Each count has to equal the number of
// records its loop writes, or the reader would take record bytes for the next count.
void WriteMusic(Tolva_Chunk_Stream& rxOut, bool bLayerNames, bool bPresets)
{
    if (bLayerNames)
    {
        rxOut << 3;
        for (int i = 0; i < 3; ++i)
            rxOut.WriteString(*Tolva_Dynamic_Music_System::GetLayerName(i));
    }
    // Newest first in memory; written oldest first so a reload keeps the order.
    rxOut << Tolva_Dynamic_Music_System::GetNumberOfTracks();
    for (auto xIt = Tolva_Dynamic_Music_System::GetTracks().rbegin(); xIt != Tolva_Dynamic_Music_System::GetTracks().rend(); ++xIt)
        (*xIt)->WriteToChunkStream(rxOut);
    rxOut << Tolva_Dynamic_Music_System::GetNumberOfTriggerData();
    for (auto xIt = Tolva_Dynamic_Music_System::GetTriggerDataList().rbegin(); xIt != Tolva_Dynamic_Music_System::GetTriggerDataList().rend();
         ++xIt)
        (*xIt)->WriteToChunkStream(rxOut);
    if (!bPresets)
        return;
    // The reader takes this count as an int, so the size_t from size() is narrowed to the same
    // stored type.
    rxOut << static_cast<int>(Tolva_DMS_Automation::s_xPresets.size());
    for (auto const& rxPreset : Tolva_DMS_Automation::s_xPresets)
    {
        rxOut << rxPreset.first;
        rxPreset.second->WritePresetRecord(rxOut);
    }
}
} // namespace
} // namespace Tolva_Chunk_DynamicMusic_Local

void Tolva_Chunk_DynamicMusic::RegisterHandlers()
{
    Tolva_ChunkLoading_System::RegisterStreamHandler(kuID, &Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_DynamicMusic_Common::kuID, &Tolva_Chunk_DynamicMusic_Common::Process);
}

bool Tolva_Chunk_DynamicMusic::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Chunk_DynamicMusic_Local;
    Tolva_RecordReader xIn(rxStream);
    MusicData xData;
    // Versions 0 and 1 start with the layer names; from version 2 the record would start at the
    // track count.
    if (!ReadMusic(xIn, xData, rxHeader.m_iVersion <= 1, false, "DYMU"))
        return false;
    Keep(xData);
    return true;
}

void Tolva_Chunk_DynamicMusic::Create(Tolva_Chunk_Stream& rxStream)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), kiVersion, 0);
    // Layer names are on because kiVersion is 1; a kiVersion above 1 would need this flag off to
    // agree with Process.
    Tolva_Chunk_DynamicMusic_Local::WriteMusic(rxStream, true, false);
    rxStream.WriteChunk_End();
}

bool Tolva_Chunk_DynamicMusic_Common::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Chunk_DynamicMusic_Local;
    Tolva_RecordReader xIn(rxStream);
    MusicData xData;
    // A version 1 chunk has no preset section, so loading it keeps the present preset list.
    if (!ReadMusic(xIn, xData, true, rxHeader.m_iVersion >= 2, "DYMC"))
        return false;
    Keep(xData);
    return true;
}

void Tolva_Chunk_DynamicMusic_Common::Create(Tolva_Chunk_Stream& rxStream)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), kiVersion, 0);
    Tolva_Chunk_DynamicMusic_Local::WriteMusic(rxStream, true, true);
    rxStream.WriteChunk_End();
}

// The header is not looked at, so no version is turned away here. Nothing is staged in a MusicData
// either: the music system reads its state directly from the record.
bool Tolva_Chunk_DynamicMusic_Ingame_State::Process(Tolva_Chunk_Header const&, Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    if (Tolva_Dynamic_Music_System::ReadStateFromChunkStream(xIn))
        return true;
    Tolva_CommandConsole::Printf("Chunk \"DYMG\": the music state is damaged or cut short; the music stays stopped");
    return false;
}

bool Tolva_Chunk_DynamicMusic_Ingame_State::Process(char const* pcChunk, unsigned int uSize)
{
    // Passes on the stream form of Process, so both entry points share one reader and one failure
    // message.
    return Tolva_Chunk_ProcessWholeInMemory(pcChunk, uSize, "DYMG", &Tolva_Chunk_DynamicMusic_Ingame_State::Process);
}

void Tolva_Chunk_DynamicMusic_Ingame_State::Create(Tolva_Chunk_Stream& rxStream)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), 0, 0);
    Tolva_Dynamic_Music_System::WriteStateToChunkStream(rxStream);
    rxStream.WriteChunk_End();
}

void Tolva_Chunk_DynamicMusic_Ingame_State::Create(Tolva_SaveBlock_Base& rxBlock)
{
    Tolva_Chunk_SaveBlock_Stream xStream(&rxBlock);
    Create(xStream);
}

TOLVA_CATALOGUE_CHUNK_HANDLERS(Tolva_Chunk_DynamicMusic::RegisterHandlers);
