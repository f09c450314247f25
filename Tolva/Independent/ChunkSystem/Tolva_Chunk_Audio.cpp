/*
 * Reads and writes five kinds of audio chunk: the acoustic volumes, their mission settings, HRTF
 * presets, automation presets and DSP chains. Each chunk class pairs a Process, which fills the
 * static stores of the sound system, with a Create that writes the same fields in the same order,
 * so a change to one needs the matching change in the other. Four of the loaders hold what they
 * read in locals and touch the shared state only once the whole chunk has been checked; the DSP
 * loader adds chain by chain. Mission settings are written into volumes found by hash, so the
 * architecture chunk has to be loaded before them.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Audio.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HandlerFile_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Architecture.h"
#include "Tolva/Independent/Sound/Tolva_Audio_HRTF.h"
#include "Tolva/Independent/Sound/Tolva_Audio_PSA_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_DSPChain.h"

#include <memory>
#include <new>
#include <vector>

namespace Tolva_Chunk_Audio_Local
{
namespace
{
// The smallest volume record: the fixed settings, a version 0 geometry with
// an empty group, an empty string and the 4 bytes passed over.
constexpr unsigned int kuMinVolumeBytes = 28 + 4 + 32 + 8 + 4 + 4;
// Two volume hashes and an occlusion value, 4 bytes each.
constexpr unsigned int kuRelationshipBytes = 12;
// The impulse responses and the azimuths of one preset, 32896 bytes together. This has to stay
// equal to the sizes of the two arrays that Tolva_Chunk_HRTF reads and writes whole.
constexpr unsigned int kuHRTFTableBytes = 32768 + 128;

// Fills one volume from its record and returns false if the record is cut short or its geometry is
// refused. Single reads are not tested: IsOk answers for them together, before the geometry and
// again at the end. After a false return rx is partly filled, so callers drop it.
bool ReadVolume(Tolva_RecordReader& rxIn, Tolva_Audio_ArchitectureVolume& rx, int iVersion)
{
    rxIn.ReadBool(rx.m_bEnabled);
    rxIn.Read(rx.m_fPriority);
    rxIn.ReadBool(rx.m_bHasReverb);
    rxIn.Read(rx.m_uReverbIdentifier);
    rxIn.Read(rx.m_fReverbSendLevel);
    rxIn.ReadBool(rx.m_bHasBackgroundSound);
    rxIn.Read(rx.m_uBackgroundWaveHash);
    rxIn.Read(rx.m_fBackgroundAmplitude);
    rxIn.ReadBool(rx.m_bBackgroundRearFill);
    rxIn.Read(rx.m_uBackgroundMixerChannelHash);
    // Fields added by later versions sit in the middle of the record, and not in version order:
    // the HDR flag of version 7 comes before the occlusion pair of version 6. The 28 fixed bytes
    // grow to 32 at version 5, 37 at version 6 and 38 at version 7. Moving one of these blocks
    // would shift the fields behind it, the geometry included.
    if (iVersion >= 5)
        rxIn.Read(rx.m_fBackgroundFadeTime);
    if (iVersion >= 7)
        rxIn.ReadBool(rx.m_bBackgroundHDRContribution);
    if (iVersion >= 6)
    {
        rxIn.ReadBool(rx.m_bOverridesOcclusion);
        rxIn.Read(rx.m_fOcclusionValue);
    }
    if (!rxIn.IsOk() || !rx.m_xGeometry.ReadFromChunkStream(rxIn))
        return false;
    // The coarse box is not part of the record, so it is made from the geometry just read.
    rx.m_xGeometry.GenerateCoarseBB();
    // A string and 4 bytes that are not kept still have to be stepped over, or the volume hash and
    // the next record would be read from the wrong place.
    rxIn.SkipString();
    rxIn.Skip(4);
    if (iVersion >= 3)
        rxIn.Read(rx.m_uVolumeHash);
    return rxIn.IsOk();
}

// The counterpart of ReadVolume. iVersion has to be the version given in the chunk header, since
// the reader decides from that which fields are present.
void WriteVolume(Tolva_Chunk_Stream& rxOut, Tolva_Audio_ArchitectureVolume const& rx, int iVersion)
{
    rxOut << rx.m_bEnabled << rx.m_fPriority << rx.m_bHasReverb << rx.m_uReverbIdentifier << rx.m_fReverbSendLevel
          << rx.m_bHasBackgroundSound << rx.m_uBackgroundWaveHash << rx.m_fBackgroundAmplitude << rx.m_bBackgroundRearFill
          << rx.m_uBackgroundMixerChannelHash;
    if (iVersion >= 5)
        rxOut << rx.m_fBackgroundFadeTime;
    if (iVersion >= 7)
        rxOut << rx.m_bBackgroundHDRContribution;
    if (iVersion >= 6)
        rxOut << rx.m_bOverridesOcclusion << rx.m_fOcclusionValue;
    rx.m_xGeometry.WriteToChunkStream(rxOut);
    // Fills the place of the string and the 4 bytes that ReadVolume passes over.
    rxOut.WriteString(Tolva_String(""));
    rxOut << 0u;
    if (iVersion >= 3)
        rxOut << rx.m_uVolumeHash;
}

// One mission record, held here until the whole chunk has been read, so that a chunk cut short
// changes no volume.
struct MissionEntry
{
    unsigned int uVolumeHash = 0;
    unsigned int uWave = 0;
    unsigned int uChannel = 0;
    float fLevel = 0.0f;
    float fFadeTime = 0.0f;
    bool bActive = false;
    bool bRearFill = false;
    // Stays false for chunks below version 2, which have no byte for it.
    bool bHDR = false;
};
} // namespace
} // namespace Tolva_Chunk_Audio_Local

// Registers the handlers of the other four chunk classes too, so this is the one function the
// catalogue needs.
void Tolva_Chunk_AudioArchitecture::RegisterHandlers()
{
    Tolva_ChunkLoading_System::RegisterStreamHandler(kuID, &Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_AudioArchitectureMission::kuID, &Tolva_Chunk_AudioArchitectureMission::Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_HRTF::kuID, &Tolva_Chunk_HRTF::Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_AudioAutomation::kuID, &Tolva_Chunk_AudioAutomation::Process);
    // The DSP chunk is the only one registered by file handle; its handler wraps the handle in a
    // stream and passes that on to the stream overload.
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(Tolva_Chunk_DSP::kuID, &Tolva_Chunk_DSP::Process);
}

// Reads in file order: volumes, default volume (from version 2), hierarchy (from version 4),
// relationships (from version 3). The hierarchy lies ahead of the relationships although it came
// in a later version. Everything goes into locals first; the architecture is replaced only when no
// check is left that could fail.
bool Tolva_Chunk_AudioArchitecture::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Chunk_Audio_Local;
    int const iVersion = rxHeader.m_iVersion;
    if (iVersion < 0 || iVersion > kiVersion)
    {
        Tolva_CommandConsole::Printf("Chunk \"AUDA\": version %d not known; the acoustic architecture is unchanged", iVersion);
        return false;
    }
    std::vector<std::unique_ptr<Tolva_Audio_ArchitectureVolume>> xVolumes;
    Tolva_Audio_ArchitectureVolume xDefault;
    {
        // This reader's scope ends before the hierarchy is read straight from the stream; the
        // relationships get a reader of their own.
        Tolva_RecordReader xIn(rxStream);
        unsigned int uCount = 0;
        // The count is held against the bytes left before anything is reserved, so a damaged count
        // cannot ask for a huge allocation. At 80 bytes for the smallest volume, a count of 3
        // needs at least 240 bytes.
        if (!xIn.Read(uCount) || !xIn.HasRoomFor(uCount, kuMinVolumeBytes))
        {
            Tolva_CommandConsole::Printf("Chunk \"AUDA\": the volume count cannot be right; the acoustic architecture is unchanged");
            return false;
        }
        xVolumes.reserve(uCount);
        for (unsigned int u = 0; u < uCount; ++u)
        {
            auto pxVolume = std::make_unique<Tolva_Audio_ArchitectureVolume>();
            if (!ReadVolume(xIn, *pxVolume, iVersion))
            {
                Tolva_CommandConsole::Printf("Chunk \"AUDA\": volume %u is damaged or cut short; the acoustic architecture is unchanged", u);
                return false;
            }
            xVolumes.push_back(std::move(pxVolume));
        }
        // Versions 0 and 1 carry no default volume. xDefault then keeps its constructed values,
        // and these still replace the present default below.
        if (iVersion >= 2 && !ReadVolume(xIn, xDefault, iVersion))
        {
            Tolva_CommandConsole::Printf("Chunk \"AUDA\": the default volume is damaged or cut short; the acoustic architecture is unchanged");
            return false;
        }
    }
    // Below version 4 nothing is read into the tree, and it is stored as constructed.
    Tolva_StaticBVH xBVH;
    if (iVersion >= 4 && !xBVH.ReadFromChunkStream(rxStream))
    {
        Tolva_CommandConsole::Printf("Chunk \"AUDA\": the volume hierarchy is damaged; the acoustic architecture is unchanged");
        return false;
    }
    std::vector<std::unique_ptr<Tolva_Audio_ArchitectureVolume_Relationship>> xRelationships;
    if (iVersion >= 3)
    {
        Tolva_RecordReader xIn(rxStream);
        unsigned int uCount = 0;
        if (!xIn.Read(uCount) || !xIn.HasRoomFor(uCount, kuRelationshipBytes))
        {
            Tolva_CommandConsole::Printf("Chunk \"AUDA\": the relationship count cannot be right; the acoustic architecture is unchanged");
            return false;
        }
        for (unsigned int u = 0; u < uCount; ++u)
        {
            auto pxRelationship = std::make_unique<Tolva_Audio_ArchitectureVolume_Relationship>();
            xIn.Read(pxRelationship->m_uVolumeAHash);
            xIn.Read(pxRelationship->m_uVolumeBHash);
            xIn.Read(pxRelationship->m_fOcclusionValue);
            xRelationships.push_back(std::move(pxRelationship));
        }
        if (!xIn.IsOk())
            return false;
    }
    // Leaf values of the hierarchy index the volumes.
    if (xBVH.GetItemEnd() > xVolumes.size())
    {
        // With 3 volumes the indices run from 0 to 2, so an item end of 3 is accepted and 4 is
        // refused.
        Tolva_CommandConsole::Printf("Chunk \"AUDA\": the volume hierarchy names volumes past the %u loaded; the acoustic architecture is unchanged",
                                     static_cast<unsigned int>(xVolumes.size()));
        return false;
    }
    // No return of false lies beyond this point. A new check belongs above it, or a refused chunk
    // would already have cost the loaded architecture.
    Tolva_Audio_Architecture::Reset();
    // The volumes keep their chunk order, because the leaves of the hierarchy refer to them by
    // index. After release the locals no longer delete them; s_xVolumes holds the plain pointers.
    for (auto& rxVolume : xVolumes)
        Tolva_Audio_Architecture::s_xVolumes.push_back(rxVolume.release());
    Tolva_Audio_Architecture::s_xDefaultVolume = std::move(xDefault);
    Tolva_Audio_Architecture::s_xVolumeBVH = xBVH;
    for (auto& rxRelationship : xRelationships)
    {
        // The chunk names the two volumes by hash only, so the pointers are refreshed once the new
        // volumes and the default are in place.
        rxRelationship->RefreshVolumePointers();
        Tolva_Audio_Architecture::s_xVolumeRelationships.push_back(rxRelationship.release());
    }
    return true;
}

// Writes the loaded architecture in the layout of iVersion, using the same version limits as
// Process.
void Tolva_Chunk_AudioArchitecture::Create(Tolva_Chunk_Stream& rxStream, int iVersion)
{
    using namespace Tolva_Chunk_Audio_Local;
    rxStream.WriteChunk_Start(static_cast<int>(kuID), iVersion, 0);
    // The default volume is not counted; its record follows the counted ones.
    rxStream << static_cast<unsigned int>(Tolva_Audio_Architecture::s_xVolumes.size());
    for (Tolva_Audio_ArchitectureVolume const* pxVolume : Tolva_Audio_Architecture::s_xVolumes)
        WriteVolume(rxStream, *pxVolume, iVersion);
    if (iVersion >= 2)
        WriteVolume(rxStream, Tolva_Audio_Architecture::s_xDefaultVolume, iVersion);
    if (iVersion >= 4)
    {
        // The tree is built anew from the present volumes instead of writing the stored one, so
        // its leaf indices fit the list written above.
        Tolva_StaticBVH xTree;
        Tolva_Audio_Architecture::BuildVolumeBVH(xTree);
        rxStream << 2u << xTree.GetNodeCount() << xTree.GetFirstLeafNode();
        // Nodes go out as raw memory, which makes the layout of Tolva_QuadAABB part of the file
        // format.
        for (unsigned int u = 0; u < xTree.GetNodeCount(); ++u)
            rxStream.Write(sizeof(Tolva_QuadAABB), &xTree.GetNode(u));
    }
    if (iVersion >= 3)
    {
        rxStream << static_cast<unsigned int>(Tolva_Audio_Architecture::s_xVolumeRelationships.size());
        for (Tolva_Audio_ArchitectureVolume_Relationship const* px : Tolva_Audio_Architecture::s_xVolumeRelationships)
            rxStream << px->m_uVolumeAHash << px->m_uVolumeBHash << px->m_fOcclusionValue;
    }
    rxStream.WriteChunk_End();
}

// Reads one entry more than the count says, because the default volume has an entry that is not
// counted. A count of 2 means 3 entries: 69 bytes from version 2, 66 before it.
bool Tolva_Chunk_AudioArchitectureMission::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    using Tolva_Chunk_Audio_Local::MissionEntry;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uCount = 0;
    if (!xIn.Read(uCount))
        return false;
    // Tested ahead of the room check because this value is a marker and not a count: no entry
    // follows it, not even the default volume's. A count of 0, in contrast, is still followed by
    // one entry.
    if (uCount == kuNoEntries)
        return true;
    bool const bHDR = rxHeader.m_iVersion >= 2;
    // Five 4-byte values and two flags of one byte make 22; the HDR flag of version 2 makes 23.
    if (!xIn.HasRoomFor(uCount + 1, bHDR ? 23u : 22u))
    {
        Tolva_CommandConsole::Printf("Chunk \"ADAM\": the entry count cannot be right; the mission settings are unchanged");
        return false;
    }
    std::vector<MissionEntry> xEntries(uCount + 1);
    for (MissionEntry& rx : xEntries)
    {
        xIn.Read(rx.uVolumeHash);
        xIn.Read(rx.uWave);
        xIn.Read(rx.uChannel);
        xIn.Read(rx.fLevel);
        xIn.Read(rx.fFadeTime);
        xIn.ReadBool(rx.bActive);
        xIn.ReadBool(rx.bRearFill);
        if (bHDR)
            xIn.ReadBool(rx.bHDR);
    }
    if (!xIn.IsOk())
    {
        Tolva_CommandConsole::Printf("Chunk \"ADAM\": cut short; the mission settings are unchanged");
        return false;
    }
    // Entries are matched by volume hash and not by position. One whose hash finds no volume is
    // passed over, volumes not named keep their settings, and of two entries for the same volume
    // the later one stands.
    for (MissionEntry const& rx : xEntries)
        if (Tolva_Audio_ArchitectureVolume* pxVolume = Tolva_Audio_Architecture::FindVolume(rx.uVolumeHash))
        {
            pxVolume->m_uMissionBackgroundWaveHash = rx.uWave;
            pxVolume->m_uMissionBackgroundMixerChannelHash = rx.uChannel;
            pxVolume->m_fMissionBackgroundAmplitude = rx.fLevel;
            pxVolume->m_fMissionBackgroundFadeTime = rx.fFadeTime;
            pxVolume->m_bHasMissionBackgroundSound = rx.bActive;
            pxVolume->m_bMissionBackgroundRearFill = rx.bRearFill;
            pxVolume->m_bMissionBackgroundHDRContribution = rx.bHDR;
        }
    return true;
}

void Tolva_Chunk_AudioArchitectureMission::Create(Tolva_Chunk_Stream& rxStream)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), kiVersion, 0);
    rxStream << static_cast<unsigned int>(Tolva_Audio_Architecture::s_xVolumes.size());
    // One lambda writes both the default and the listed volumes, so the field order that Process
    // expects is kept in a single place.
    auto Write = [&rxStream](Tolva_Audio_ArchitectureVolume const& rx) {
        rxStream << rx.m_uVolumeHash << rx.m_uMissionBackgroundWaveHash << rx.m_uMissionBackgroundMixerChannelHash
                 << rx.m_fMissionBackgroundAmplitude << rx.m_fMissionBackgroundFadeTime << rx.m_bHasMissionBackgroundSound
                 << rx.m_bMissionBackgroundRearFill << rx.m_bMissionBackgroundHDRContribution;
    };
    // The uncounted entry, which goes first here, whereas the architecture chunk puts its default
    // volume last.
    Write(Tolva_Audio_Architecture::s_xDefaultVolume);
    for (Tolva_Audio_ArchitectureVolume const* pxVolume : Tolva_Audio_Architecture::s_xVolumes)
        Write(*pxVolume);
    rxStream.WriteChunk_End();
}

bool Tolva_Chunk_HRTF::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uCount = 0;
    // Two name hashes, the tables, three counts and an empty string come to 32920 bytes. The level
    // that version 2 adds is left out, so the limit also fits older chunks.
    unsigned int const uMinBytes = 8 + Tolva_Chunk_Audio_Local::kuHRTFTableBytes + 12 + 4;
    if (!xIn.Read(uCount) || !xIn.HasRoomFor(uCount, uMinBytes))
    {
        Tolva_CommandConsole::Printf("Chunk \"HRTF\": the preset count cannot be right; the presets are unchanged");
        return false;
    }
    std::vector<Tolva_Audio_HRTF_Preset> xPresets(uCount);
    for (Tolva_Audio_HRTF_Preset& rx : xPresets)
    {
        xIn.Read(rx.m_xName.m_uPageHash);
        xIn.Read(rx.m_xName.m_uStringHash);
        xIn.ReadBytes(rx.m_afImpulseResponses, sizeof rx.m_afImpulseResponses);
        xIn.ReadBytes(rx.m_afAzimuths, sizeof rx.m_afAzimuths);
        xIn.Read(rx.m_uNumAzimuths);
        xIn.Read(rx.m_uFurther);
        xIn.Read(rx.m_uNumCoefficients);
        // Presets older than version 2 store no level and play with 1.0.
        rx.m_fGlobalWetDryLevel = 1.0f;
        if (rxHeader.m_iVersion >= 2)
            xIn.Read(rx.m_fGlobalWetDryLevel);
        xIn.SkipString();
        // Comes before the limits below, as counts from a failed read would say nothing about the
        // preset.
        if (!xIn.IsOk())
        {
            Tolva_CommandConsole::Printf("Chunk \"HRTF\": cut short; the presets are unchanged");
            return false;
        }
        // Counts equal to the maximum are accepted; one above it refuses the whole chunk,
        // including the presets already read.
        if (rx.m_uNumAzimuths > Tolva_Audio_HRTF_Preset::kuMaxAzimuths || rx.m_uNumCoefficients > Tolva_Audio_HRTF_Preset::kuMaxCoefficients)
        {
            Tolva_CommandConsole::Printf("Chunk \"HRTF\": a preset has %u azimuths and %u coefficients (at most %u and %u); the presets are unchanged",
                                         rx.m_uNumAzimuths, rx.m_uNumCoefficients, Tolva_Audio_HRTF_Preset::kuMaxAzimuths,
                                         Tolva_Audio_HRTF_Preset::kuMaxCoefficients);
            return false;
        }
    }
    // The collection is replaced as a whole, so a chunk with a count of 0 empties it.
    // PostLoadPresets has to follow, since it works on the presets now in place.
    Tolva_Audio_HRTF::GetPresetCollection() = std::move(xPresets);
    Tolva_Audio_HRTF::PostLoadPresets();
    return true;
}

// Writes the caller's presets, not the loaded collection. With a uCount of 0 pxPresets is not
// touched.
void Tolva_Chunk_HRTF::Create(Tolva_Chunk_Stream& rxStream, Tolva_Audio_HRTF_Preset const* pxPresets, unsigned int uCount)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), kiVersion, 0);
    rxStream << uCount;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_Audio_HRTF_Preset const& rx = pxPresets[u];
        rxStream << rx.m_xName.m_uPageHash << rx.m_xName.m_uStringHash;
        rxStream.Write(sizeof rx.m_afImpulseResponses, rx.m_afImpulseResponses);
        rxStream.Write(sizeof rx.m_afAzimuths, rx.m_afAzimuths);
        rxStream << rx.m_uNumAzimuths << rx.m_uFurther << rx.m_uNumCoefficients << rx.m_fGlobalWetDryLevel;
        rxStream.WriteString(Tolva_String(""));
    }
    rxStream.WriteChunk_End();
}

bool Tolva_Chunk_AudioAutomation::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    if (rxHeader.m_iVersion < 0 || rxHeader.m_iVersion > kiVersion)
    {
        Tolva_CommandConsole::Printf("Chunk \"AAUT\": version %d not known; the automation presets are unchanged", rxHeader.m_iVersion);
        return false;
    }
    Tolva_RecordReader xIn(rxStream);
    unsigned int uCount = 0;
    if (!xIn.Read(uCount) || !xIn.HasRoomFor(uCount, 8))
    {
        Tolva_CommandConsole::Printf("Chunk \"AAUT\": the preset count cannot be right; the automation presets are unchanged");
        return false;
    }
    // Presets wait here until the last one has been read, so a damaged one further on leaves the
    // system's map as it was.
    std::vector<std::pair<unsigned int, std::unique_ptr<Tolva_Audio_PSA_Preset>>> xRead;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uHash = 0;
        auto pxPreset = std::make_unique<Tolva_Audio_PSA_Preset>();
        if (!xIn.Read(uHash) || !pxPreset->ReadFromChunkStream(xIn))
        {
            Tolva_CommandConsole::Printf("Chunk \"AAUT\": preset %u is damaged or cut short; the automation presets are unchanged", u);
            return false;
        }
        xRead.emplace_back(uHash, std::move(pxPreset));
    }
    // Adds to the map without clearing it, so presets from earlier chunks stay.
    for (auto& rxEntry : xRead)
        Tolva_Audio_PSA_System::s_xPSAPresets.emplace(rxEntry.first, std::move(rxEntry.second));
    return true;
}

void Tolva_Chunk_AudioAutomation::Create(Tolva_Chunk_Stream& rxStream)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), kiVersion, 0);
    rxStream << static_cast<unsigned int>(Tolva_Audio_PSA_System::s_xPSAPresets.size());
    for (auto const& rxEntry : Tolva_Audio_PSA_System::s_xPSAPresets)
    {
        rxStream << rxEntry.first;
        rxEntry.second->WriteToChunkStream(rxStream);
    }
    rxStream.WriteChunk_End();
}

// The stream is a local that lives just for this call, so nothing read through it may keep a
// reference to it.
bool Tolva_Chunk_DSP::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    Tolva_Chunk_HandlerFile_Stream xStream(rxHeader, iFileHandle);
    return Process(rxHeader, xStream);
}

bool Tolva_Chunk_DSP::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    if (rxHeader.m_iVersion != kiVersion)
    {
        Tolva_CommandConsole::Printf("Chunk \"ADSP\": version %d not known; no chains added", rxHeader.m_iVersion);
        return false;
    }
    Tolva_RecordReader xIn(rxStream);
    unsigned int uChains = 0;
    if (!xIn.Read(uChains) || !xIn.HasRoomFor(uChains, 8))
    {
        Tolva_CommandConsole::Printf("Chunk \"ADSP\": the chain count cannot be right; no chains added");
        return false;
    }
    // Each chain is added as soon as it is complete. If chain 2 is damaged, chains 0 and 1 stay in
    // the audio system although the function returns false.
    for (unsigned int u = 0; u < uChains; ++u)
    {
        Tolva_String xName;
        unsigned int uEffects = 0;
        if (!xIn.ReadString(xName) || !xIn.Read(uEffects) || !xIn.HasRoomFor(uEffects, 8))
        {
            Tolva_CommandConsole::Printf("Chunk \"ADSP\": chain %u is cut short or its effect count cannot be right", u);
            return false;
        }
        Tolva_Audio_DSPChain xChain;
        // Only the hash of the name is kept. c_str can give null here, and the hash is then taken
        // of an empty text.
        xChain.m_uNameHash = Tolva_GetHashID(xName.c_str() ? xName.c_str() : "");
        for (unsigned int e = 0; e < uEffects; ++e)
        {
            unsigned int uType = 0;
            xIn.Read(uType);
            std::unique_ptr<Tolva_DSP_Params> pxEffect = Tolva_DSP_Params::CreateEffect(uType);
            // An effect record has no length in front of it, so an unknown type cannot be stepped
            // over and reading has to stop. A type word that is cut short ends here as well, with
            // the same message.
            if (!xIn.IsOk() || !pxEffect)
            {
                Tolva_CommandConsole::Printf("Chunk \"ADSP\": effect type %u of chain %u is not known; the rest of the chunk is dropped", uType, u);
                return false;
            }
            if (!pxEffect->ReadFromChunkStream(xIn))
            {
                Tolva_CommandConsole::Printf("Chunk \"ADSP\": an effect of chain %u is cut short", u);
                return false;
            }
            xChain.m_xEffects.push_back(std::move(pxEffect));
        }
        // xChain is gone at the end of this pass, so AddDSPChain must take what it needs from it
        // before it returns.
        Tolva_Audio_System::AddDSPChain(xChain.m_uNameHash, &xChain);
    }
    return true;
}

// A chain holds only the hash of its name, so the caller supplies the texts: pszNames[u] belongs
// to pxChains[u], and both arrays need uCount items.
void Tolva_Chunk_DSP::Create(Tolva_Chunk_Stream& rxStream, char const* const* pszNames, Tolva_Audio_DSPChain const* pxChains, unsigned int uCount)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), kiVersion, 0);
    rxStream << uCount;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        rxStream.WriteString(Tolva_String(pszNames[u]));
        rxStream << static_cast<unsigned int>(pxChains[u].m_xEffects.size());
        for (auto const& rxEffect : pxChains[u].m_xEffects)
        {
            // The type goes first because Process needs it to create the effect that then reads
            // its own data.
            rxStream << static_cast<unsigned int>(rxEffect->GetType());
            rxEffect->WriteToChunkStream(rxStream);
        }
    }
    rxStream.WriteChunk_End();
}

// A single catalogue entry serves the five chunk kinds.
TOLVA_CATALOGUE_CHUNK_HANDLERS(Tolva_Chunk_AudioArchitecture::RegisterHandlers);
