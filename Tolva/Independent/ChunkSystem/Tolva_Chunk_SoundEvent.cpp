/*
 * Loads and saves the sound samples, events, event aliases and phonons of an archive. One
 * templated transfer function each for samples and events serves both directions, with the reader
 * or writer passed in deciding which, and version tests choosing the fields. Samples, events and
 * phonons are decoded into temporary objects and copied to their shared storage only once
 * complete, so a damaged record leaves no half-filled object. References are stored as hashes and
 * looked up during loading, so samples must come before the events that play them, and events
 * before the phonons that use them.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SoundEvent.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_RecordTransfer.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Sound/Tolva_Phonon.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"

#include <cstring>
#include <new>
#include <vector>

namespace Tolva_Chunk_SoundEvent_Local
{
namespace
{
// Names are kept to the 127 characters their stored buffers hold.
constexpr unsigned int kuMaxNameLength = 127;
// Create puts these numbers in the chunk header and also passes them to the transfer functions,
// which keeps header and layout in step. A new stored field needs a higher number here and a
// version test at its place in the transfer function.
constexpr int kiWrittenSampleVersion = 9;
constexpr int kiWrittenEventVersion = 31;

// Names are cut before they are hashed, so two sample names that agree in their first 127
// characters count as the same sample.
void CutName(Tolva_String& rxName)
{
    if (std::strlen(rxName.c_str()) > kuMaxNameLength)
    {
        Tolva_String xCut;
        xCut.Append(rxName.c_str(), kuMaxNameLength);
        rxName = xCut;
    }
}

template <class A>
void TransferModificationInfo(A& a)
{
    // When the first word is non-zero, two strings and 16 bytes follow, and all of it is dropped.
    // The writer stores a zero, which tells a reader that nothing follows.
    if constexpr (A::kbReading)
    {
        unsigned int uPresent = 0;
        a.V(uPresent);
        if (uPresent)
        {
            a.SkipString();
            a.SkipString();
            a.Skip(16);
        }
    }
    else
    {
        unsigned int uNone = 0;
        a.V(uNone);
    }
}

// An old event's float curve as an audio graph: 8 samples evenly spaced over
// its domain, x scaled by fXScale (the outer radius).
void SampleCurve(Tolva_Graph<float> const& rxCurve, float fXScale, Tolva_Audio_Graph& rxGraph)
{
    // Eight samples span seven steps, so the last one falls on the end of the domain. For a domain
    // of 0 to 1 and a radius of 70, the points lie at x = 0, 10, 20 and so on up to 70, while the
    // curve itself is evaluated at the unscaled times 0, 1/7, 2/7 up to 1.
    constexpr unsigned int kuSamples = 8;
    float const fStart = rxCurve.GetDomainMin();
    float const fStep = (rxCurve.GetDomainMax() - fStart) / static_cast<float>(kuSamples - 1);
    for (unsigned int u = 0; u < kuSamples; ++u)
    {
        float const fTime = fStart + static_cast<float>(u) * fStep;
        rxGraph.AddControlPoint(fTime * fXScale, rxCurve.GetValueAtTime(fTime));
    }
}

// Holds the place of a stored flag that is not kept: reading drops the value, writing puts false.
template <class A>
void PassOverBool(A& a)
{
    bool b = false;
    a.B(b);
}

// The sample record after its name.
template <class A>
bool TransferSample(A& a, Tolva_Sound_Sample& rx, int iVersion)
{
    // Goes through a local so that a stored zero leaves the hash the sample already had.
    unsigned int uWaveHash = rx.m_uWaveHash;
    a.V(uWaveHash);
    if (uWaveHash)
        rx.m_uWaveHash = uWaveHash;
    a.SkipString();
    // The first volume value is superseded by the third.
    a.V(rx.m_fVolumeFactor);
    a.V(rx.m_fPitchFactor);
    a.V(rx.m_fVolumeFactor);
    a.B(rx.m_bLooping);
    a.SkipString();
    a.SkipString();
    if (iVersion >= 1)
    {
        // The count starts at zero, so the writer stores an empty list; a reader passes over 8
        // bytes for each entry.
        unsigned int uCount = 0;
        if (!a.Count(uCount, 8))
            return false;
        a.Skip(uCount * 8);
    }
    if (iVersion >= 2)
        a.SkipString();
    // This flag exists in versions 3 and 4 only. Version 4 therefore has it ahead of the play
    // duration, while version 5 goes straight to the duration.
    if (iVersion == 3 || iVersion == 4)
        PassOverBool(a);
    if (iVersion >= 4)
        a.V(rx.m_fPlayDuration);
    if (iVersion >= 6)
        a.B(rx.m_bStreamed);
    if (iVersion >= 7)
        a.B(rx.m_bMusic);
    if (iVersion >= 8)
        a.Skip(4);
    if (iVersion >= 9)
    {
        a.V(rx.m_fStartOffsetMin);
        a.V(rx.m_fStartOffsetMax);
    }
    // The single reads above are not checked one by one; this answer covers them together, and the
    // caller must drop the sample when it is false.
    return a.Ok();
}

// The parts of an event that cannot be moved straight between file and object: playables are
// hashes in the file but pointers in the event, the playback type has to be set through a call
// that builds its state, and the channel is stored by name but kept as a hash.
struct EventRecord
{
    struct Playable
    {
        unsigned int m_uHash = 0;
        int m_iKind = 0; // non-zero: an event; zero: a sample
    };
    std::vector<Playable> m_xPlayables;
    int m_iPlaybackType = TOLVA_SOUND_PLAYBACK_SHUFFLE;
    float m_afVariable[6] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    Tolva_String m_xChannelName;
};

// The event record after its name and hash.
template <class A>
bool TransferEvent(A& a, Tolva_Sound_Event& rx, EventRecord& rxRecord, int iVersion)
{
    // The order of calls in this function is the file layout, in both directions. Several later
    // steps depend on values already transferred, such as the flags, the playback type and the
    // outer radius, so fields cannot be moved about freely.
    a.V(rx.m_fVolumeMin);
    a.V(rx.m_fVolumeMax);
    a.V(rx.m_fPitchMin);
    a.V(rx.m_fPitchMax);
    a.V(rx.m_fDelayMin);
    a.V(rx.m_fDelayMax);
    a.V(rx.m_afPan[0]);
    a.V(rx.m_afPan[1]);
    a.V(rxRecord.m_iPlaybackType);
    a.V(rx.m_uFlags);
    a.B(rx.m_bEndless);
    a.V(rx.m_fInnerRadius);
    a.V(rx.m_fOuterRadius);
    if (iVersion >= 27)
    {
        a.V(rx.m_afDistanceFilterOverrides[0]);
        a.V(rx.m_afDistanceFilterOverrides[1]);
    }
    if (iVersion >= 30)
        a.V(rx.m_fOcclusionScale);
    // Below version 30 no scale is stored, so the old flag decides between 1 and 0. The same
    // happens for a stored zero: a version 31 event with scale 0 and the flag set is given a scale
    // of 1.
    if (A::kbReading && (iVersion < 30 || rx.m_fOcclusionScale == 0.0f))
        rx.m_fOcclusionScale = (rx.m_uFlags & Tolva_Sound_Event::FLAG_OLD_OCCLUSION) ? 1.0f : 0.0f;

    // When writing, this is the real number of playables; when reading, the list is still empty
    // and the stored count replaces it. The list is resized only after the count has been
    // accepted.
    unsigned int uCount = static_cast<unsigned int>(rxRecord.m_xPlayables.size());
    if (!a.Count(uCount, 8))
        return false;
    if constexpr (A::kbReading)
        rxRecord.m_xPlayables.resize(uCount);
    for (EventRecord::Playable& rxPlayable : rxRecord.m_xPlayables)
    {
        a.V(rxPlayable.m_uHash);
        a.V(rxPlayable.m_iKind);
    }
    // The six values are stored only for this playback type. For other types the record keeps its
    // defaults of 1, and nothing is read.
    if (rxRecord.m_iPlaybackType == TOLVA_SOUND_PLAYBACK_VARIABLE)
        for (float& rf : rxRecord.m_afVariable)
            a.V(rf);
    a.S(rxRecord.m_xChannelName);
    a.SkipString();
    a.SkipString();
    PassOverBool(a);
    PassOverBool(a);
    a.SkipString();
    a.V(rx.m_fMaxOuterRadius);
    a.V(rx.m_uMaxInstances);
    // A stored zero stands for the default limit, not for an event that can never play.
    if (A::kbReading && rx.m_uMaxInstances == 0)
        rx.m_uMaxInstances = Tolva_Sound_Event::kuDefaultMaxInstances;
    a.V(rx.m_uInstanceGroupHash);
    a.SkipString();
    a.V(rx.m_ucPlayProbability);
    if (iVersion >= 23)
        a.V(rx.m_ucPriority);
    a.V(rx.m_fAutoStopMin);
    a.V(rx.m_fAutoStopMax);
    a.V(rx.m_uRegistryType);
    a.V(rx.m_uVoiceCreationParameter);
    a.V(rx.m_fFadeInTime);
    a.V(rx.m_fFadeOutTime);
    a.V(rx.m_iStealMode);
    TransferModificationInfo(a);
    a.V(rx.m_uIntroEventHash);
    a.V(rx.m_uOutroEventHash);
    a.V(rx.m_uMixerPresetHash);
    // Set ahead of the conditional reads, so -1 remains wherever the file has no value: for both
    // when there is no mixer preset, and for the duration alone below version 24.
    if constexpr (A::kbReading)
        rx.m_fMixerPresetBlendTime = rx.m_fMixerPresetDuration = -1.0f;
    if (rx.m_uMixerPresetHash)
    {
        a.V(rx.m_fMixerPresetBlendTime);
        if (iVersion >= 24)
            a.V(rx.m_fMixerPresetDuration);
    }
    if (iVersion >= 25)
        a.V(rx.m_iVolumeModel);
    if (iVersion >= 28)
        a.V(rx.m_fLowFrequencyLevel);
    // Nothing in the file announces the graph itself; its presence follows from the volume model
    // or, below version 25, from the old flag. If reader and writer disagreed here, all fields
    // after the graph would be misread.
    bool const bGraph = iVersion >= 25 ? rx.m_iVolumeModel == 3 : (rx.m_uFlags & Tolva_Sound_Event::FLAG_OLD_GRAPH) != 0;
    if (bGraph)
    {
        if constexpr (A::kbReading)
        {
            rx.m_pxGraph.reset();
            // From version 21 the stored graph is used as it is. Older events hold a curve that is
            // sampled into a graph instead, scaled by the outer radius read earlier.
            if (iVersion >= 21)
            {
                std::unique_ptr<Tolva_Audio_Graph> pxGraph(new (std::nothrow) Tolva_Audio_Graph);
                if (!pxGraph || !pxGraph->ReadFromChunkStream(a.m_rxIn))
                    return false;
                rx.m_pxGraph = std::move(pxGraph);
            }
            else
            {
                Tolva_Graph<float> xCurve;
                if (!xCurve.ReadFromRecord(a.m_rxIn))
                    return false;
                rx.m_pxGraph.reset(new (std::nothrow) Tolva_Audio_Graph);
                if (rx.m_pxGraph)
                    SampleCurve(xCurve, rx.m_fOuterRadius, *rx.m_pxGraph);
            }
            // Events that asked for a graph through the old flag get the current model number, so
            // the graph is also found by the test above when they are written again at the newest
            // version.
            rx.m_iVolumeModel = 3;
        }
        else
        {
            // A reader expects a graph whenever the volume model is 3, so an event without one
            // still writes an empty graph.
            if (rx.m_pxGraph)
                rx.m_pxGraph->WriteToChunkStream(a.m_rxOut, false);
            else
                Tolva_Audio_Graph().WriteToChunkStream(a.m_rxOut, false);
        }
    }
    a.V(rx.m_iSpatialMode);
    a.V(rx.m_iSpatialSource);
    a.V(rx.m_iRearFillMode);
    if (iVersion >= 22)
        a.V(rx.m_fMinRetriggerInterval);
    if (iVersion >= 26)
        a.V(rx.m_iHDRContributionMode);
    if (iVersion >= 29)
        a.V(rx.m_fBinauralWetDry);
    return a.Ok();
}
} // namespace
} // namespace Tolva_Chunk_SoundEvent_Local

bool Tolva_Chunk_SoundEvent_Sample::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Chunk_SoundEvent_Local;
    int const iVersion = rxHeader.m_iVersion;
    if (iVersion < 0 || iVersion > kiMaxVersion)
        return false;
    Tolva_RecordReader xIn(rxStream);
    Tolva_RecordTransfer_Reader xReader{xIn};
    Tolva_String xName;
    if (!xIn.ReadString(xName))
    {
        Tolva_CommandConsole::Printf("Chunk \"SDSM\": cut short before the sample's name");
        return false;
    }
    CutName(xName);
    // For a known sample the rest of the record is left unread. The result is then false although
    // nothing is damaged: it means that this chunk supplied no new sample.
    if (Tolva_Sound_Event_Storage::FindSample(Tolva_GetHashID(xName.c_str())))
    {
        bool bExists = false;
        Tolva_Sound_Event_Storage::CreateSample(xName.c_str(), bExists); // files it under this bank too
        return false;
    }
    Tolva_Sound_Sample xRead;
    if (!TransferSample(xReader, xRead, iVersion))
    {
        Tolva_CommandConsole::Printf("Chunk \"SDSM\": sample \"%s\" is damaged; not loaded", xName.c_str());
        return false;
    }
    bool bExists = false;
    Tolva_Sound_Sample* pxSample = Tolva_Sound_Event_Storage::CreateSample(xName.c_str(), bExists);
    if (!pxSample || bExists)
        return false;
    // The assignment replaces the whole object, including the name hash, which the temporary
    // sample was never given. Saving and restoring it keeps the sample filed under the right key.
    unsigned int const uHash = pxSample->m_uNameHash;
    *pxSample = xRead;
    pxSample->m_uNameHash = uHash;
    return true;
}

void Tolva_Chunk_SoundEvent_Sample::Create(Tolva_Chunk_Stream& rxStream, char const* szName, Tolva_Sound_Sample const& rxSample)
{
    using namespace Tolva_Chunk_SoundEvent_Local;
    rxStream.WriteChunk_Start(static_cast<int>(kuID), kiWrittenSampleVersion, 0);
    rxStream.WriteString(Tolva_String(szName));
    Tolva_RecordTransfer_Writer xWriter{rxStream};
    // The transfer function takes a reference it can write to, so it works on a copy and the
    // caller's sample stays untouched.
    Tolva_Sound_Sample xCopy = rxSample;
    TransferSample(xWriter, xCopy, kiWrittenSampleVersion);
    rxStream.WriteChunk_End();
}

bool Tolva_Chunk_SoundEvent_Event::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Chunk_SoundEvent_Local;
    int const iVersion = rxHeader.m_iVersion;
    if (iVersion < kiMinVersion || iVersion > kiMaxVersion)
        return false;
    Tolva_RecordReader xIn(rxStream);
    Tolva_RecordTransfer_Reader xReader{xIn};
    Tolva_String xName;
    unsigned int uHash = 0;
    if (!xIn.ReadString(xName) || !xIn.Read(uHash))
    {
        Tolva_CommandConsole::Printf("Chunk \"SDEV\": cut short before the event's hash");
        return false;
    }
    CutName(xName);
    // A stored hash wins over the name; the name is hashed only when the stored value is zero.
    if (uHash == 0)
        uHash = Tolva_GetHashID(xName.c_str());
    if (Tolva_Sound_Event_Storage::FindEvent(uHash))
    {
        bool bExists = false;
        Tolva_Sound_Event_Storage::CreateEvent(xName.c_str(), bExists, uHash); // files it under this bank too
        return false;
    }
    Tolva_Sound_Event xRead(uHash);
    EventRecord xRecord;
    if (!TransferEvent(xReader, xRead, xRecord, iVersion))
    {
        Tolva_CommandConsole::Printf("Chunk \"SDEV\": event \"%s\" is damaged; not loaded", xName.c_str());
        return false;
    }
    // Hashes that are not found are left out and the event still loads: three playables with one
    // unknown give two sounds, in their stored order.
    for (EventRecord::Playable const& rxPlayable : xRecord.m_xPlayables)
    {
        Tolva_Sound_Playable const* pxPlayable =
            rxPlayable.m_iKind ? static_cast<Tolva_Sound_Playable const*>(Tolva_Sound_Event_Storage::FindEvent(rxPlayable.m_uHash))
                               : Tolva_Sound_Event_Storage::FindSample(rxPlayable.m_uHash);
        if (pxPlayable)
            xRead.m_xSounds.push_back(pxPlayable);
    }
    xRead.m_xSounds.shrink_to_fit();
    // Through type 2 first, so the final type's state is made afresh.
    xRead.SetPlaybackType(TOLVA_SOUND_PLAYBACK_CYCLE);
    xRead.SetPlaybackType(xRecord.m_iPlaybackType);
    // Only a playback type with variable parameters has somewhere to put these values. The copy is
    // sized by the record's six floats, so the array on the other side must hold at least that
    // many.
    if (Tolva_Sound_Event::VariableParams* pxVariable = xRead.GetVariableParams())
        std::memcpy(pxVariable->m_afValues, xRecord.m_afVariable, sizeof xRecord.m_afVariable);
    // Only the hash is kept, so the channel name cannot be recovered from the event; Create has to
    // be given it by the caller.
    xRead.m_uMixerChannelHash = Tolva_GetHashID(xRecord.m_xChannelName.c_str());

    bool bExists = false;
    Tolva_Sound_Event* pxEvent = Tolva_Sound_Event_Storage::CreateEvent(xName.c_str(), bExists, uHash);
    if (!pxEvent || bExists)
        return false;
    // The count belongs to the stored event, not to the temporary one, and the move would
    // overwrite it. The hash needs no such care because the temporary event was built with it.
    int const iReferences = pxEvent->m_iReferenceCount;
    *pxEvent = std::move(xRead);
    pxEvent->m_iReferenceCount = iReferences;
    return true;
}

void Tolva_Chunk_SoundEvent_Event::Create(Tolva_Chunk_Stream& rxStream, char const* szName, Tolva_Sound_Event const& rxEvent,
                                          char const* szChannelName)
{
    using namespace Tolva_Chunk_SoundEvent_Local;
    rxStream.WriteChunk_Start(static_cast<int>(kuID), kiWrittenEventVersion, 0);
    rxStream.WriteString(Tolva_String(szName));
    rxStream << rxEvent.m_uEventHash;
    EventRecord xRecord;
    // Uses the same kinds as the reader: 0 for a sample, 1 for an event.
    for (Tolva_Sound_Playable const* pxPlayable : rxEvent.m_xSounds)
        xRecord.m_xPlayables.push_back({pxPlayable->GetHash(), pxPlayable->IsSample() ? 0 : 1});
    xRecord.m_iPlaybackType = rxEvent.GetPlaybackType();
    if (Tolva_Sound_Event::VariableParams const* pxVariable = rxEvent.GetVariableParams())
        std::memcpy(xRecord.m_afVariable, pxVariable->m_afValues, sizeof xRecord.m_afVariable);
    xRecord.m_xChannelName = Tolva_String(szChannelName ? szChannelName : "");
    Tolva_RecordTransfer_Writer xWriter{rxStream};
    // The writer only reads the fields it is handed.
    TransferEvent(xWriter, const_cast<Tolva_Sound_Event&>(rxEvent), xRecord, kiWrittenEventVersion);
    rxStream.WriteChunk_End();
}

bool Tolva_Chunk_SoundEvent_Mapping::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    if (rxHeader.m_iVersion != 0)
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uAlias = 0, uTarget = 0;
    // The leading string is dropped, since the mapping works on the two hashes alone; Create
    // writes an empty string in its place.
    if (!xIn.SkipString() || !xIn.Read(uAlias) || !xIn.Read(uTarget))
    {
        Tolva_CommandConsole::Printf("Chunk \"SDMA\": cut short; no mapping made");
        return false;
    }
    Tolva_Sound_Event_Storage::AddEventMapping(uAlias, uTarget);
    return true;
}

void Tolva_Chunk_SoundEvent_Mapping::Create(Tolva_Chunk_Stream& rxStream, unsigned int uAliasHash, unsigned int uTargetHash)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), 0, 0);
    rxStream.WriteString(Tolva_String(""));
    rxStream << uAliasHash << uTargetHash;
    rxStream.WriteChunk_End();
}

namespace Tolva_Chunk_SoundEvent_Local
{
namespace
{
constexpr int kiWrittenPhononVersion = 10;
// The smallest phonon: guid, event hash, position, orientation, two radii
// and two box extents.
constexpr unsigned int kuMinPhononBytes = 4 + 4 + 12 + 16 + 8 + 24;

// Only ever adds a flag. A stored false leaves the flag as it was and does not clear it.
void SetFlag(Tolva_Phonon& rx, bool bSet, unsigned int uFlag)
{
    if (bSet)
        rx.m_uFlags |= uFlag;
}

// One phonon record after its guid; false when it is cut short or damaged.
bool ReadPhonon(Tolva_Chunk_Stream& rxStream, Tolva_Phonon& rx, int iVersion, bool bToolData)
{
    // This first reader lives in its own block because a spline, when present, is read from the
    // stream directly. A new reader takes over after it.
    bool bSpline = false;
    {
        Tolva_RecordReader xIn(rxStream);
        unsigned int uEventHash = 0;
        xIn.Read(uEventHash);
        // An event that is not found does not make the phonon fail; the phonon loads without it.
        if (uEventHash)
            rx.m_pxEvent = Tolva_Sound_Event_Storage::FindEvent(uEventHash);
        // From version 4 all flags come in one word. Up to version 3 they are separate bools
        // spread over the record, each read below at its own place.
        if (iVersion >= 4)
            xIn.Read(rx.m_uFlags);
        xIn.Read(rx.m_xPosition);
        bool b = false;
        if (iVersion <= 3 && xIn.ReadBool(b))
            SetFlag(rx, b, Tolva_Phonon::FLAG_ORIENTED);
        xIn.Read(rx.m_xOrientation);
        xIn.Read(rx.m_fInnerRadius);
        xIn.Read(rx.m_fOuterRadius);
        xIn.Read(rx.m_xInnerHalfExtents);
        xIn.Read(rx.m_xOuterHalfExtents);
        if (iVersion >= 9)
            xIn.ReadBool(bSpline);
        if (iVersion <= 3)
        {
            static constexpr unsigned int ls_auOldFlags[5] = {Tolva_Phonon::FLAG_BOX, Tolva_Phonon::FLAG_ACTIVE_AT_LOAD,
                                                              Tolva_Phonon::FLAG_RETRIGGER, Tolva_Phonon::FLAG_CLIP,
                                                              Tolva_Phonon::FLAG_INVERT_CLIP};
            // Read after the spline in stored order; no spline before version 9.
            for (unsigned int uFlag : ls_auOldFlags)
                if (xIn.ReadBool(b))
                    SetFlag(rx, b, uFlag);
            if (iVersion <= 1)
            {
                // Versions 0 and 1 hold a single clip box instead of a volume group, and version 0
                // has no orientation for it. The box is read even when it goes unused, to keep the
                // position right, and is added only if the clip flag was set by the bools just
                // read.
                Tolva_Bounding_Box xBox;
                Tolva_Quat xOrientation;
                xIn.Read(xBox);
                if (iVersion == 1)
                    xIn.Read(xOrientation);
                if (xIn.IsOk() && (rx.m_uFlags & Tolva_Phonon::FLAG_CLIP) && rx.m_pxClipVolume)
                    rx.m_pxClipVolume->AddVolume(new (std::nothrow) Tolva_Volume_Cuboid(xBox, xOrientation));
            }
        }
        // Checked before the spline and the clip volumes take over the stream, so they never start
        // from a failed read.
        if (!xIn.IsOk())
            return false;
    }
    if (bSpline)
    {
        rx.m_pxSpline.reset(new (std::nothrow) Tolva_Spline<Tolva_Vector_3>);
        if (!rx.m_pxSpline || !rx.m_pxSpline->ReadFromChunkStream(rxStream))
            return false;
    }
    Tolva_RecordReader xIn(rxStream);
    if (iVersion >= 2 && (!rx.m_pxClipVolume || !rx.m_pxClipVolume->ReadFromChunkStream(xIn)))
        return false;
    Tolva_RecordTransfer_Reader xReader{xIn};
    bool b = false;
    // Each of these old bools comes just before the value it belongs to, so they cannot be
    // gathered into one loop like the five above.
    if (iVersion <= 3 && xIn.ReadBool(b))
        SetFlag(rx, b, Tolva_Phonon::FLAG_TRIGGER_SPHERE);
    xIn.Read(rx.m_fTriggerRadius);
    if (iVersion <= 3 && xIn.ReadBool(b))
        SetFlag(rx, b, Tolva_Phonon::FLAG_TRIGGER_BOX);
    xIn.Read(rx.m_xTriggerBox);
    if (iVersion >= 4)
        xIn.Read(rx.m_fKeepAliveRadius);
    // Data for tools is present only when bit 0 of the chunk's flags is set. None of it is kept,
    // but missing it out would shift the fields that follow.
    if (bToolData)
    {
        xIn.Skip(8);
        xIn.SkipString();
        if (iVersion >= 3)
            xIn.Skip(4);
    }
    // The fields from here on were added one version at a time at the end of the record, so a
    // version 6 phonon stops after the clip fade range and keeps its initial values for the rest.
    if (iVersion >= 5)
        TransferModificationInfo(xReader);
    if (iVersion >= 6)
        xIn.Read(rx.m_fClipFadeRange);
    if (iVersion >= 7)
        xIn.Read(rx.m_fRetriggerInterval);
    if (iVersion >= 8)
        xIn.Read(rx.m_fVolumeScale);
    return xIn.IsOk();
}
} // namespace
} // namespace Tolva_Chunk_SoundEvent_Local

bool Tolva_Chunk_SoundEvent_Phonon::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Chunk_SoundEvent_Local;
    int const iVersion = rxHeader.m_iVersion;
    if (iVersion < 0 || iVersion > kiMaxVersion)
        return false;
    unsigned int uCount = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        // Bounds the reservation below as well as the loop. The smallest phonon takes 68 bytes, so
        // a count of 100 needs at least 6800 bytes left in the chunk.
        if (!xIn.Read(uCount) || !xIn.HasRoomFor(uCount, kuMinPhononBytes))
        {
            Tolva_CommandConsole::Printf("Chunk \"SDPH\": the phonon count cannot be right; no phonons made");
            return false;
        }
    }
    std::vector<std::unique_ptr<Tolva_Phonon>> xRead;
    xRead.reserve(uCount);
    // Any failure leaves the loop early, so a list shorter than uCount is the sign of an error,
    // and its length is the index of the phonon that failed.
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uGuid = 0;
        {
            Tolva_RecordReader xIn(rxStream);
            if (!xIn.Read(uGuid))
                break;
        }
        std::unique_ptr<Tolva_Phonon> pxPhonon(new (std::nothrow) Tolva_Phonon(uGuid));
        if (!pxPhonon)
            break;
        // Comes before ReadPhonon, so that the values read from the file are the ones that last.
        pxPhonon->Initialise();
        if (!ReadPhonon(rxStream, *pxPhonon, iVersion, (rxHeader.m_uFlags & 1u) != 0))
            break;
        // This state is derived from what was read, so it has to wait until flags and radii are
        // final.
        pxPhonon->m_bActive = (pxPhonon->m_uFlags & Tolva_Phonon::FLAG_ACTIVE_AT_LOAD) != 0;
        pxPhonon->m_bParametersChanged = true;
        pxPhonon->CalculateLargestRadius();
        xRead.push_back(std::move(pxPhonon));
    }
    if (xRead.size() != uCount)
    {
        Tolva_CommandConsole::Printf("Chunk \"SDPH\": phonon %u of %u is damaged; no phonons made",
                                     static_cast<unsigned int>(xRead.size()), uCount);
        return false;
    }
    // Reached only when the whole chunk has been decoded. A phonon for which the handler returns
    // null is left out without failing the chunk.
    for (std::unique_ptr<Tolva_Phonon> const& rxRead : xRead)
        if (Tolva_Phonon* pxPhonon = Tolva_Phonon_System::s_xHandler.AllocatePhonon(rxRead->m_uGuid))
        {
            // The assignment would put the stored guid over the one the handler gave this phonon,
            // so the handler's is kept.
            unsigned int const uGuid = pxPhonon->m_uGuid;
            *pxPhonon = *rxRead;
            pxPhonon->m_uGuid = uGuid;
        }
    return true;
}

void Tolva_Chunk_SoundEvent_Phonon::Create(Tolva_Chunk_Stream& rxStream, Tolva_Phonon const* const* ppxPhonons,
                                           unsigned int uCount)
{
    using namespace Tolva_Chunk_SoundEvent_Local;
    rxStream.WriteChunk_Start(static_cast<int>(kuID), kiWrittenPhononVersion, 0);
    rxStream << uCount;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_Phonon const& rx = *ppxPhonons[u];
        // A phonon without an event stores hash 0, for which the reader makes no lookup. The
        // closing bool tells it whether a spline follows.
        rxStream << rx.m_uGuid << (rx.m_pxEvent ? rx.m_pxEvent->GetHash() : 0u) << rx.m_uFlags << rx.m_xPosition << rx.m_xOrientation
                 << rx.m_fInnerRadius << rx.m_fOuterRadius << rx.m_xInnerHalfExtents << rx.m_xOuterHalfExtents
                 << (rx.m_pxSpline != nullptr);
        if (rx.m_pxSpline)
            rx.m_pxSpline->WriteToChunkStream(rxStream);
        // A reader of this version expects a volume group in every phonon, so one without clip
        // volumes writes an empty group.
        if (rx.m_pxClipVolume)
            rx.m_pxClipVolume->WriteToChunkStream(rxStream);
        else
            Tolva_VolumeGroup().WriteToChunkStream(rxStream);
        // The zero in the middle is the word that says no modification info follows. No tool data
        // is written either, which agrees with the zero flags given at the start of the chunk.
        rxStream << rx.m_fTriggerRadius << rx.m_xTriggerBox << rx.m_fKeepAliveRadius << 0u << rx.m_fClipFadeRange
                 << rx.m_fRetriggerInterval << rx.m_fVolumeScale;
    }
    rxStream.WriteChunk_End();
}
