/*
 * Holds the score's track and trigger records, the queue of fired triggers, the current trigger
 * and the two track slots, and carries what is in play into and out of a save. A trigger fired by
 * hash is looked up among the records and put in the queue, where it waits as a bare hash with its
 * clock not yet started. Tracks in play keep raw pointers to records owned by s_xTracks, so the
 * music is stopped before those records are destroyed. A saved state names its tracks by hash, so
 * the track records must be loaded before the state is read. The functions ending in Now work
 * directly on the shared static state and take no lock themselves.
 */
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_System.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Voice.h"
#include "Tolva/Independent/Sound/Tolva_DMS_Automation.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// The deque holds owning pointers, so adding a record in front moves no record: the raw pointers
// handed out and kept by tracks in play stay good until that record is erased.
std::deque<std::unique_ptr<Tolva_Dynamic_Music_TrackData>> Tolva_Dynamic_Music_System::s_xTracks;
std::deque<std::unique_ptr<Tolva_Dynamic_Music_Trigger_Data>> Tolva_Dynamic_Music_System::s_xTriggerDataList;
std::deque<Tolva_Dynamic_Music_ActiveTrigger> Tolva_Dynamic_Music_System::s_xActiveTriggerList;
std::unique_ptr<Tolva_Dynamic_Music_ActiveTrigger> Tolva_Dynamic_Music_System::s_pxCurrentTrigger;
std::unique_ptr<Tolva_Dynamic_Music_ActiveTrack> Tolva_Dynamic_Music_System::s_pxActiveTracks[2];
Tolva_String Tolva_Dynamic_Music_System::s_axLayerNames[3];
int Tolva_Dynamic_Music_System::s_eResumeState = 0;
bool Tolva_Dynamic_Music_System::s_bInitialised = false;
std::atomic<int> Tolva_Dynamic_Music_System::s_iPaused{0};

namespace Tolva_Dynamic_Music_System_Local
{
namespace
{
// A modification-information record, passed over.
bool SkipModificationInfo(Tolva_RecordReader& rxIn)
{
    // A zero flag is the whole record, which is the form WriteToChunkStream writes. Otherwise two
    // strings and 16 bytes follow, and they must be passed over exactly or all later fields are
    // read from the wrong place.
    unsigned int uPresent = 0;
    if (!rxIn.Read(uPresent))
        return false;
    if (uPresent != 0)
    {
        rxIn.SkipString();
        rxIn.SkipString();
        rxIn.Skip(16);
    }
    return rxIn.IsOk();
}

// The four bytes are consumed whatever they hold, and a value outside 0 to 2, such as 3 or -1,
// becomes mode 0.
int ReadMode(Tolva_RecordReader& rxIn)
{
    int iMode = 0;
    rxIn.Read(iMode);
    return iMode >= 0 && iMode <= 2 ? iMode : 0;
}
} // namespace
} // namespace Tolva_Dynamic_Music_System_Local

// ---------------------------------------------------------------------------
// Track data

void Tolva_Dynamic_Music_TrackData::SetDefaults()
{
    m_xName = Tolva_String();
    for (unsigned int u = 0; u < kuLayers; ++u)
    {
        m_axLayerNames[u] = Tolva_String();
        m_afLayerVolumes[u] = 1.0f;
        m_afLayerRearFill[u] = 0.0f;
        m_abLayerHDR[u] = false;
        // The same 0.08 stands in ReadFromChunkStream for records too old to carry fades; keep the
        // two in step.
        m_afLoopFadeIn[u] = m_afLoopFadeOut[u] = m_afOutroFadeIn[u] = m_afOutroFadeOut[u] = 0.08f;
    }
    m_fMasterVolume = 1.0f;
    m_fTempo = 60.0f;
    m_iBeatsPerBar = 4;
    m_fStartTime = m_fEndTime = m_fBodyStart = m_fOutroStart = 0.0f;
    m_aiModes[0] = m_aiModes[1] = m_aiModes[2] = m_aiModes[3] = 0;
    m_bCrossfadeOnSeek = true;
    m_uMixerChannelHash = kuDefaultMixerChannel;
}

unsigned int Tolva_Dynamic_Music_TrackData::GetNameHash() const
{
    // The hash is worked out from the name at each call, not stored, so a renamed track is found
    // under its new name at once. A null c_str() is replaced so that the hash function is not
    // handed null.
    return Tolva_GetHashID(m_xName.c_str() ? m_xName.c_str() : "");
}

float Tolva_Dynamic_Music_TrackData::GetBarDuration() const
{
    // Seconds per beat times beats per bar: tempo 120 with 4 beats gives 0.5 x 4 = 2 s. Tempo 0
    // gives 0 instead of a division by zero, and SetTrackData refuses data with that answer.
    return m_fTempo == 0.0f ? 0.0f : 60.0f / m_fTempo * static_cast<float>(m_iBeatsPerBar);
}

float Tolva_Dynamic_Music_TrackData::RoundTimeToBars(float fTime) const
{
    // The test below is written as "not greater than 0" so that a NaN bar length is caught along
    // with zero and negative ones.
    double const b = GetBarDuration();
    // No grid to round to: the time stands as it is.
    if (!(b > 0.0) || !std::isfinite(fTime))
        return fTime;
    // Offset by 1000 bars so times up to that far before the body stay positive.
    double const c = 1000.0 * b - m_fBodyStart;
    // Adding half a bar before truncating rounds to the nearest bar line counted from the body
    // start. With 2 s bars and a body start of 5, c is 1995; time 8.2 gives 2004.2 / 2, truncated
    // to 1002, and 1002 x 2 - 1995 = 9. A time halfway between two lines goes to the later one.
    // Truncation goes towards zero, so a negative sum would round the wrong way, which the offset
    // prevents.
    double const n = std::trunc((fTime + c + b / 2.0) / b);
    return static_cast<float>(n * b - c);
}

bool Tolva_Dynamic_Music_TrackData::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    using namespace Tolva_Dynamic_Music_System_Local;
    // The record's version, which decides below which fields are present. The layer count is
    // checked for a negative value before the cast, which would turn it into a huge number, and
    // against the room left before it drives a loop. Later reads are not checked one by one:
    // IsOk() at the end gives the result, so after false the object may be partly filled.
    unsigned int a = 0;
    int iLayers = 0;
    if (!rxIn.Read(a) || a > kuVersion || !rxIn.ReadString(m_xName) || !rxIn.Read(iLayers) || iLayers < 0 ||
        !rxIn.HasRoomFor(static_cast<unsigned int>(iLayers), 4))
        return false;
    for (int i = 0; i < iLayers; ++i)
    {
        // Names past the last layer kept are still consumed, so that the body start is read from
        // the right place.
        if (i < static_cast<int>(kuLayers))
            rxIn.ReadString(m_axLayerNames[i]);
        else
            rxIn.SkipString();
    }
    rxIn.Read(m_fBodyStart);
    rxIn.Read(m_fOutroStart);
    rxIn.Read(m_fMasterVolume);
    if (a >= 9)
    {
        rxIn.Read(m_fTempo);
        rxIn.Read(m_iBeatsPerBar);
        SkipModificationInfo(rxIn);
    }
    else
    {
        // Before version 9 no tempo is read: these four bytes are passed over and m_fTempo keeps
        // the value it had before the call.
        rxIn.Skip(4);
        rxIn.Read(m_iBeatsPerBar);
        // Single bytes found only in some old versions. Version 7 passes over one here, versions 3
        // to 5 pass over two, and version 8 passes over none.
        if (a >= 2 && a <= 7)
            rxIn.Skip(1);
        if (a >= 3 && a <= 5)
            rxIn.Skip(1);
        if (a >= 4)
            SkipModificationInfo(rxIn);
    }
    if (a >= 5)
    {
        rxIn.Read(m_fStartTime);
        rxIn.Read(m_fEndTime);
    }
    if (a == 5)
        rxIn.Skip(1);
    if (a >= 6)
    {
        // The stream order is modes 2, 3, 0, 1, not the array order; WriteToChunkStream writes
        // them the same way.
        m_aiModes[2] = ReadMode(rxIn);
        m_aiModes[3] = ReadMode(rxIn);
        m_aiModes[0] = ReadMode(rxIn);
        m_aiModes[1] = ReadMode(rxIn);
    }
    if (a >= 7)
        rxIn.ReadBool(m_bCrossfadeOnSeek);
    if (a >= 10)
        rxIn.Read(m_uMixerChannelHash);
    for (int i = 0; i < iLayers; ++i)
    {
        // Read into locals first, so that layers beyond those kept are consumed too. A field the
        // version lacks is set to the default given here, whatever the object held: a version 11
        // record gets its own volumes but rear fill 0, HDR off and fades of 0.08.
        float fVolume = 1.0f, fRearFill = 0.0f, afFades[4] = {0.08f, 0.08f, 0.08f, 0.08f};
        bool bHDR = false;
        if (a >= 11)
            rxIn.Read(fVolume);
        if (a >= 13)
            rxIn.Read(fRearFill);
        if (a >= 14)
            rxIn.ReadBool(bHDR);
        if (a >= 15)
        {
            rxIn.Read(afFades[0]);
            rxIn.Read(afFades[1]);
        }
        if (a >= 16)
        {
            rxIn.Read(afFades[2]);
            rxIn.Read(afFades[3]);
        }
        if (i < static_cast<int>(kuLayers))
        {
            m_afLayerVolumes[i] = fVolume;
            m_afLayerRearFill[i] = fRearFill;
            m_abLayerHDR[i] = bHDR;
            m_afLoopFadeIn[i] = afFades[0];
            m_afLoopFadeOut[i] = afFades[1];
            m_afOutroFadeIn[i] = afFades[2];
            m_afOutroFadeOut[i] = afFades[3];
        }
    }
    if (a >= 12)
        rxIn.Skip(4);
    return rxIn.IsOk();
}

void Tolva_Dynamic_Music_TrackData::WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const
{
    // Writes the fields the reader takes from version 16 on, in the same order. A field added,
    // dropped or moved here needs the same change in ReadFromChunkStream and a new version number,
    // or records already saved are misread.
    rxOut << kuVersion;
    rxOut.WriteString(m_xName);
    rxOut << static_cast<int>(kuLayers);
    for (Tolva_String const& rxName : m_axLayerNames)
        rxOut.WriteString(rxName);
    // The closing 0u says that no modification information follows.
    rxOut << m_fBodyStart << m_fOutroStart << m_fMasterVolume << m_fTempo << m_iBeatsPerBar << 0u;
    rxOut << m_fStartTime << m_fEndTime << m_aiModes[2] << m_aiModes[3] << m_aiModes[0] << m_aiModes[1];
    rxOut << m_bCrossfadeOnSeek << m_uMixerChannelHash;
    for (unsigned int u = 0; u < kuLayers; ++u)
        rxOut << m_afLayerVolumes[u] << m_afLayerRearFill[u] << m_abLayerHDR[u] << m_afLoopFadeIn[u] << m_afLoopFadeOut[u]
              << m_afOutroFadeIn[u] << m_afOutroFadeOut[u];
    // Fills the four bytes the reader passes over at the end from version 12 on.
    rxOut << 0u;
}

// ---------------------------------------------------------------------------
// Tracks and triggers in play

void Tolva_Dynamic_Music_ActiveTrack::DestroyVoices()
{
    // The destructor comes through here as well, so the voice source in force must still exist
    // when a track is destroyed. It must also be the one that made the voices, since the ids are
    // handed back to it.
    Tolva_Dynamic_Music_Voices& rxVoices = GetVoices();
    for (Tolva_Audio_VoiceID& rxVoice : m_axLayerVoices)
        rxVoices.DestroyVoice(rxVoice);
    for (Tolva_Audio_VoiceID& rxVoice : m_axSeekVoices)
        rxVoices.DestroyVoice(rxVoice);
    for (unsigned int u = 0; u < m_uFadingVoices; ++u)
        rxVoices.DestroyVoice(m_axFadingVoices[u]);
    m_uFadingVoices = 0;
}

void Tolva_Dynamic_Music_ActiveTrack::SetTrackData(Tolva_Dynamic_Music_TrackData* pxData)
{
    // The old voices go first, because CreateLayerVoices fills the same ids. Clearing the pointer
    // before the test means that refused data leaves the track with neither data nor voices, not
    // with its previous data.
    DestroyVoices();
    m_pxTrackData = nullptr;
    // Without a bar there is no grid to play to.
    if (!pxData || pxData->GetBarDuration() == 0.0f)
        return;
    m_pxTrackData = pxData;
    // The start offset is read here and nowhere later for the voices' position, so SetStartOffset
    // has to come before this call. With offset 1 and an outro at 90 s, the voices are made at 90
    // s.
    float const fStart = m_iStartOffset == 0 ? pxData->m_fBodyStart : m_iStartOffset == 1 ? pxData->m_fOutroStart : pxData->m_fStartTime;
    m_fPlayTime = fStart;
    CreateLayerVoices(m_axLayerVoices, fStart);
}

void Tolva_Dynamic_Music_ActiveTrack::SetStartOffset(int iOffset)
{
    if (m_bPlaying || iOffset < 0 || iOffset > 2)
        return;
    m_iStartOffset = iOffset;
    // A track that starts in its outro has no body left to loop. Choosing offset 0 or 2 afterwards
    // does not turn looping on again; SetShouldLoop or Clear does.
    if (iOffset == 1)
        m_bShouldLoop = false;
}

bool Tolva_Dynamic_Music_ActiveTrack::IsPreparing() const
{
    // A layer whose id yields no voice counts as ready, so tracks with fewer than three layers are
    // not held up.
    for (Tolva_Audio_VoiceID const xVoice : m_axLayerVoices)
        if (Tolva_Audio_Voice const* pxVoice = GetVoices().GetVoice(xVoice); pxVoice && pxVoice->IsPreparing())
            return true;
    return false;
}

float Tolva_Dynamic_Music_ActiveTrack::GetPlayTime() const
{
    if (!m_pxTrackData)
        return 0.0f;
    if (IsPreparing())
        return m_iStartOffset == 0 ? m_pxTrackData->m_fBodyStart : m_iStartOffset == 1 ? m_pxTrackData->m_fOutroStart : 0.0f;
    // The first layer that has a voice speaks for the whole track. The voice's position is a
    // fraction of the length, so 0.25 with an end time of 120 s gives 30 s.
    for (Tolva_Audio_VoiceID const xVoice : m_axLayerVoices)
        if (Tolva_Audio_Voice const* pxVoice = GetVoices().GetVoice(xVoice))
            return m_pxTrackData->m_fEndTime * pxVoice->GetPlayPosition();
    return 0.0f;
}

void Tolva_Dynamic_Music_ActiveTrack::Pause()
{
    for (Tolva_Audio_VoiceID const xVoice : m_axLayerVoices)
        if (Tolva_Audio_Voice* pxVoice = GetVoices().GetVoice(xVoice))
            pxVoice->SetPitch(0.0f);
}

void Tolva_Dynamic_Music_ActiveTrack::Unpause()
{
    for (Tolva_Audio_VoiceID const xVoice : m_axLayerVoices)
        if (Tolva_Audio_Voice* pxVoice = GetVoices().GetVoice(xVoice))
            pxVoice->SetPitch(1.0f);
}

Tolva_Audio_VoiceID Tolva_Dynamic_Music_ActiveTrack::GetLayerVoice(int iLayer) const
{
    return iLayer >= 0 && iLayer < 3 ? m_axLayerVoices[iLayer] : Tolva_Audio_VoiceID();
}

float Tolva_Dynamic_Music_ActiveTrack::GetBarDuration() const { return m_pxTrackData ? m_pxTrackData->GetBarDuration() : 0.0f; }
float Tolva_Dynamic_Music_ActiveTrack::GetIntroDuration() const { return m_pxTrackData ? m_pxTrackData->GetIntroDuration() : 0.0f; }
float Tolva_Dynamic_Music_ActiveTrack::GetBodyDuration() const { return m_pxTrackData ? m_pxTrackData->GetBodyDuration() : 0.0f; }
float Tolva_Dynamic_Music_ActiveTrack::GetOutroDuration() const { return m_pxTrackData ? m_pxTrackData->GetOutroDuration() : 0.0f; }

void Tolva_Dynamic_Music_ActiveTrack::Clear()
{
    DestroyVoices();
    // Only the pointer is dropped; the data belongs to the system's track list.
    m_pxTrackData = nullptr;
    m_bShouldLoop = true;
    m_bPlaying = m_bResumePlaying = false;
    m_iSeekState = 0;
    m_bSeekingToLoop = false;
    m_fSeekPosition = 0.0f;
    m_iStartOffset = 2;
    m_fPlayTime = m_fRestorePosition = 0.0f;
    m_fNextBarTime = -1.0f;
    m_bBarCrossed = m_bCompleted = false;
}

bool Tolva_Dynamic_Music_ActiveTrack::ReadStateFromChunkStream(Tolva_RecordReader& rxIn)
{
    // Clearing first gives each early return a track with no data and no voices.
    Clear();
    unsigned char ucVersion = 0;
    if (!rxIn.Read(ucVersion))
        return false;
    if (ucVersion != 1)
        return true;
    // The play time stays in a local until the whole record has proved readable. The saved playing
    // flag goes to m_bResumePlaying, not m_bPlaying, because no voices exist yet that could be
    // playing.
    float fPlayTime = 0.0f;
    bool bHasData = false, bSeek = false;
    unsigned int uHash = 0;
    rxIn.Read(fPlayTime);
    if (rxIn.ReadBool(bHasData) && bHasData)
        rxIn.Read(uHash);
    rxIn.ReadBool(m_bShouldLoop);
    rxIn.ReadBool(m_bResumePlaying);
    for (float& rf : m_afLayerVolumes)
        rxIn.Read(rf);
    if (rxIn.ReadBool(bSeek) && bSeek)
    {
        rxIn.Read(m_fSeekPosition);
        rxIn.ReadBool(m_bSeekingToLoop);
        // A seek saved as ready also comes back as preparing, since its voices have to be made
        // again.
        m_iSeekState = 1;
    }
    if (!rxIn.IsOk())
        return false;
    m_fRestorePosition = m_fPlayTime = fPlayTime;
    // An unknown hash leaves the track without data, yet the read still succeeds.
    m_pxTrackData = bHasData ? Tolva_Dynamic_Music_System::GetTrackByHash(uHash) : nullptr;
    if (m_pxTrackData)
    {
        // Moves a resume point the track can't carry on from. With the body at 10 s and the outro
        // at 90 s, a looping track saved at 92 s resumes at 10 s, while one saved at 60 s or
        // exactly 90 s stays there. A track that does not loop may resume within its outro and
        // goes back to its start time only from beyond its end. m_fPlayTime keeps the saved value.
        if (m_bShouldLoop && m_fRestorePosition > m_pxTrackData->m_fOutroStart)
            m_fRestorePosition = m_pxTrackData->m_fBodyStart;
        else if (!m_bShouldLoop && m_fRestorePosition > m_pxTrackData->m_fEndTime)
            m_fRestorePosition = m_pxTrackData->m_fStartTime;
    }
    return true;
}

void Tolva_Dynamic_Music_ActiveTrack::WriteStateToChunkStream(Tolva_Chunk_Stream& rxOut) const
{
    rxOut << static_cast<unsigned char>(1) << m_fPlayTime << (m_pxTrackData != nullptr);
    if (m_pxTrackData)
        rxOut << m_pxTrackData->GetNameHash();
    // Either flag counts as playing, so a save made after a restore but before playback has begun
    // again does not lose the fact that the track was playing.
    rxOut << m_bShouldLoop << (m_bPlaying || m_bResumePlaying);
    for (float const f : m_afLayerVolumes)
        rxOut << f;
    rxOut << (m_iSeekState != 0);
    if (m_iSeekState != 0)
        rxOut << m_fSeekPosition << m_bSeekingToLoop;
}

// ---------------------------------------------------------------------------
// The system

void Tolva_Dynamic_Music_System::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || !pxMessage->pData)
        return;
    unsigned char const* const pucPayload = static_cast<unsigned char const*>(pxMessage->pData);
    unsigned int uHash = 0;
    if (pxMessage->uDataSize < sizeof uHash)
        return;
    // Copied byte by byte because the payload need not be aligned for an unsigned int.
    std::memcpy(&uHash, pucPayload, sizeof uHash);
    if (pxMessage->usMsgID == 107)
    {
        // Four bytes are enough for the hash, but this message also needs the byte at index 4.
        // Automation is stopped before the trigger is fired, so the stop can't undo what the
        // trigger starts.
        if (pxMessage->uDataSize < 5)
            return;
        if (pucPayload[4] != 0)
            Tolva_DMS_Automation::StopAutomation();
        ActivateTrigger(uHash);
    }
    else if (pxMessage->usMsgID == 134)
        Tolva_DMS_Automation::BeginAutomation(uHash);
}

void Tolva_Dynamic_Music_System::RegisterMessageHandlers()
{
    static constexpr unsigned short kausClientMsgIDs[] = {107, 134};
    Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::CLIENT, kausClientMsgIDs,
                                         &Tolva_Network_MessageTable::Serve<&HandleMessage>);
    Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::SERVER, 134, &Tolva_Network_MessageTable::Serve<&HandleMessage>);
}

void Tolva_Dynamic_Music_System::Initialise()
{
    for (int i = 0; i < 3; ++i)
    {
        char acName[24];
        // The names count from 1 while the index counts from 0. The buffer has room for any int,
        // so the name is not cut.
        std::snprintf(acName, sizeof acName, "Layer %d", i + 1);
        s_axLayerNames[i] = Tolva_String(acName);
    }
    Tolva_DMS_Automation::Initialise();
    // Set last: until then ActivateTriggerNow refuses triggers.
    s_bInitialised = true;
}

void Tolva_Dynamic_Music_System::Shutdown()
{
    // Must come before the lists are cleared, because tracks in play point into s_xTracks.
    StopNow();
    Tolva_DMS_Automation::Shutdown();
    s_xTracks.clear();
    s_xTriggerDataList.clear();
    s_eResumeState = 0;
    s_bInitialised = false;
}

void Tolva_Dynamic_Music_System::StopNow()
{
    // Resetting a slot destroys its voices through the track's destructor. The resume state is
    // left alone, which ReadStateFromChunkStream relies on, and any caller that needs it back at 0
    // sets it itself.
    Tolva_DMS_Automation::StopAutomation();
    s_pxActiveTracks[0].reset();
    s_pxActiveTracks[1].reset();
    s_xActiveTriggerList.clear();
    s_pxCurrentTrigger.reset();
    // Drops all pauses still held, so an Unpause that was paired with one of them finds 0 and does
    // nothing.
    s_iPaused.store(0);
}

void Tolva_Dynamic_Music_System::PauseNow()
{
    // fetch_add returns the count before the addition, so only the step from 0 to 1 touches the
    // voices; a second Pause just raises the count to 2.
    if (s_iPaused.fetch_add(1) == 0)
        for (auto const& rxTrack : s_pxActiveTracks)
            if (rxTrack)
                rxTrack->Pause();
}

void Tolva_Dynamic_Music_System::UnpauseNow()
{
    // Lowers the count without letting it pass below 0. A plain subtraction could leave -1, and
    // the next Pause would then not see 0 and would hold nothing. A failed exchange, which may
    // also happen for no reason, reloads iCount and the loop tries again.
    int iCount = s_iPaused.load();
    while (iCount > 0 && !s_iPaused.compare_exchange_weak(iCount, iCount - 1))
    {
    }
    // iCount still holds the value before the decrement: 1 means this call released the last
    // pause, 0 that there was nothing to release.
    if (iCount == 1)
        for (auto const& rxTrack : s_pxActiveTracks)
            if (rxTrack)
                rxTrack->Unpause();
}

bool Tolva_Dynamic_Music_System::ActivateTriggerNow(unsigned int uTriggerHash)
{
    if (!s_bInitialised)
        return false;
    Tolva_Dynamic_Music_Trigger_Data const* pxData = GetTriggerDataByHash(uTriggerHash);
    if (!pxData)
        return false;
    // Only waiting triggers are dropped; the current one carries on. As the list is then empty,
    // the limit below can refuse only triggers whose queue flag is set.
    if (!pxData->m_bQueue)
        s_xActiveTriggerList.clear();
    if (s_xActiveTriggerList.size() >= kuMaxQueuedTriggers)
        return false;
    Tolva_Dynamic_Music_ActiveTrigger xTrigger;
    xTrigger.m_uTriggerHash = uTriggerHash;
    s_xActiveTriggerList.push_back(xTrigger);
    // A near-silent stop that waits for nothing acts at once.
    if (s_xActiveTriggerList.size() == 1 && pxData->m_pxStop && !pxData->m_bQueue && pxData->m_pxStop->m_xFade.Evaluate(0.05f) < 0.05f)
    {
        // StopNow also discards the trigger just queued, so no update will carry it out and its
        // mixer presets must be dealt with here. A fade of 0.02 at 0.05 s takes this path; one
        // still at 0.5 stays queued for the update. A preset with a queue time other than 0 is not
        // queued here.
        if (pxData->m_uUnqueuePreset)
            Tolva_Sound_Mixer_System::UnqueuePreset(pxData->m_uUnqueuePreset, -1.0f);
        if (pxData->m_uQueuePreset && pxData->m_fQueueTime == 0.0f)
            Tolva_Sound_Mixer_System::QueuePreset(pxData->m_uQueuePreset, -1.0f, -1.0f);
        StopNow();
    }
    return true;
}

bool Tolva_Dynamic_Music_System::IsTriggerActiveNow(unsigned int uTriggerHash)
{
    // A trigger taken from the queue is found only here, so both places have to be searched.
    if (s_pxCurrentTrigger && s_pxCurrentTrigger->m_uTriggerHash == uTriggerHash)
        return true;
    for (Tolva_Dynamic_Music_ActiveTrigger const& rx : s_xActiveTriggerList)
        if (rx.m_uTriggerHash == uTriggerHash)
            return true;
    return false;
}

bool Tolva_Dynamic_Music_System::TrackIsPlayingNow(unsigned int uNameHash)
{
    // A restored track has m_bPlaying false until its playback begins, so it does not count before
    // then.
    for (auto const& rxTrack : s_pxActiveTracks)
        if (rxTrack && rxTrack->m_bPlaying && rxTrack->m_pxTrackData && rxTrack->m_pxTrackData->GetNameHash() == uNameHash)
            return true;
    return false;
}

Tolva_Dynamic_Music_TrackData* Tolva_Dynamic_Music_System::CreateNewTrack()
{
    AddTrack(std::make_unique<Tolva_Dynamic_Music_TrackData>());
    // AddTrack puts the record in front, so the front is the one just made. The list owns it and
    // the caller must not delete it.
    return s_xTracks.front().get();
}

Tolva_Dynamic_Music_Trigger_Data* Tolva_Dynamic_Music_System::CreateNewTriggerData()
{
    AddTriggerData(std::make_unique<Tolva_Dynamic_Music_Trigger_Data>());
    return s_xTriggerDataList.front().get();
}

void Tolva_Dynamic_Music_System::AddTrack(std::unique_ptr<Tolva_Dynamic_Music_TrackData> pxTrack)
{
    if (pxTrack)
        s_xTracks.push_front(std::move(pxTrack));
}

void Tolva_Dynamic_Music_System::AddTriggerData(std::unique_ptr<Tolva_Dynamic_Music_Trigger_Data> pxTrigger)
{
    if (pxTrigger)
        s_xTriggerDataList.push_front(std::move(pxTrigger));
}

Tolva_Dynamic_Music_TrackData* Tolva_Dynamic_Music_System::GetTrackByHash(unsigned int uNameHash)
{
    if (uNameHash == 0)
        return nullptr;
    for (auto const& rxTrack : s_xTracks)
        if (rxTrack->GetNameHash() == uNameHash)
            return rxTrack.get();
    return nullptr;
}

Tolva_Dynamic_Music_Trigger_Data* Tolva_Dynamic_Music_System::GetTriggerDataByHash(unsigned int uNameHash)
{
    // Compares the stored hash, where the track lookup hashes the name each time.
    for (auto const& rxTrigger : s_xTriggerDataList)
        if (rxTrigger->m_uNameHash == uNameHash)
            return rxTrigger.get();
    return nullptr;
}

Tolva_String const* Tolva_Dynamic_Music_System::GetLayerName(int iLayer)
{
    return iLayer >= 0 && iLayer < 3 ? &s_axLayerNames[iLayer] : nullptr;
}

void Tolva_Dynamic_Music_System::SetLayerName(int iLayer, Tolva_String const& rxName)
{
    if (iLayer >= 0 && iLayer < 3)
        s_axLayerNames[iLayer] = rxName;
}

void Tolva_Dynamic_Music_System::WriteStateToChunkStream(Tolva_Chunk_Stream& rxOut)
{
    // ReadStateFromChunkStream takes these fields in the same order, so the two must change
    // together. An empty slot or a missing current trigger costs just its flag.
    rxOut << kucStateVersion;
    for (auto const& rxTrack : s_pxActiveTracks)
    {
        rxOut << (rxTrack != nullptr);
        if (rxTrack)
            rxTrack->WriteStateToChunkStream(rxOut);
    }
    rxOut << (s_pxCurrentTrigger != nullptr);
    if (s_pxCurrentTrigger)
        rxOut << s_pxCurrentTrigger->m_bActivated << s_pxCurrentTrigger->m_uTriggerHash << s_pxCurrentTrigger->m_fElapsed;
    rxOut << static_cast<unsigned int>(s_xActiveTriggerList.size());
    for (Tolva_Dynamic_Music_ActiveTrigger const& rx : s_xActiveTriggerList)
        rxOut << rx.m_uTriggerHash;
    Tolva_DMS_Automation::WriteStateToChunkStream(rxOut);
}

bool Tolva_Dynamic_Music_System::ReadStateFromChunkStream(Tolva_RecordReader& rxIn)
{
    // Set before the music is stopped, so that IsRestoringState() answers true for the whole read.
    // Every way out sets the final value.
    s_eResumeState = 1;
    StopNow();
    unsigned char ucVersion = 0;
    if (!rxIn.Read(ucVersion))
    {
        s_eResumeState = 0;
        return false;
    }
    // A record newer than this code knows is not treated as damage: nothing more is read, the
    // music stays stopped and the answer is true.
    if (ucVersion > kucStateVersion)
    {
        s_eResumeState = 0;
        return true;
    }
    bool bOk = true;
    for (auto& rxTrack : s_pxActiveTracks)
    {
        bool bPresent = false;
        // Once bOk is false it stays false, and the steps below read nothing more.
        if (!rxIn.ReadBool(bPresent))
            bOk = false;
        if (!bOk || !bPresent)
            continue;
        rxTrack = std::make_unique<Tolva_Dynamic_Music_ActiveTrack>();
        bOk = rxTrack->ReadStateFromChunkStream(rxIn);
    }
    bool bCurrent = false;
    if (bOk && rxIn.ReadBool(bCurrent) && bCurrent)
    {
        auto pxTrigger = std::make_unique<Tolva_Dynamic_Music_ActiveTrigger>();
        rxIn.ReadBool(pxTrigger->m_bActivated);
        rxIn.Read(pxTrigger->m_uTriggerHash);
        rxIn.Read(pxTrigger->m_fElapsed);
        s_pxCurrentTrigger = std::move(pxTrigger);
    }
    unsigned int uQueued = 0;
    // Each queued entry is a four-byte hash, so a count of 3 needs 12 bytes. Checking this first
    // keeps a damaged count from driving a long loop.
    if (bOk && (!rxIn.Read(uQueued) || !rxIn.HasRoomFor(uQueued, 4)))
        bOk = false;
    for (unsigned int u = 0; bOk && u < uQueued; ++u)
    {
        Tolva_Dynamic_Music_ActiveTrigger xTrigger;
        // Read even when the queue is full, because the automation state begins right after the
        // last hash.
        rxIn.Read(xTrigger.m_uTriggerHash);
        // The queue holds at most ten; further saved entries are dropped.
        if (s_xActiveTriggerList.size() < kuMaxQueuedTriggers)
            s_xActiveTriggerList.push_back(xTrigger);
    }
    bOk = bOk && rxIn.IsOk() && Tolva_DMS_Automation::ReadStateFromChunkStream(rxIn);
    if (!bOk)
    {
        // A damaged state leaves the music stopped.
        StopNow();
        s_eResumeState = 0;
        return false;
    }
    // Tracks come back without voices, so an occupied slot leaves state 2 for the update to make
    // them, even if its data was not found. With both slots empty there is nothing to wait for.
    s_eResumeState = s_pxActiveTracks[0] || s_pxActiveTracks[1] ? 2 : 0;
    return true;
}

float Tolva_Dynamic_Music_System::GetTrackPlayTimeNow(unsigned int uNameHash)
{
    // If both slots play the same track, the current slot answers. A result of 0 may also mean a
    // track standing at its very start.
    for (auto const& rxTrack : s_pxActiveTracks)
        if (rxTrack && rxTrack->m_bPlaying && rxTrack->GetNameHash() == uNameHash)
            return rxTrack->GetPlayTime();
    return 0.0f;
}

Tolva_Dynamic_Music_TrackData* Tolva_Dynamic_Music_System::GetTrackByIndex(int iIndex)
{
    // The sign is tested before the cast. Index 0 is the newest track, so adding one shifts the
    // index of all the others.
    return iIndex >= 0 && iIndex < GetNumberOfTracks() ? s_xTracks[static_cast<size_t>(iIndex)].get() : nullptr;
}

Tolva_Dynamic_Music_Trigger_Data* Tolva_Dynamic_Music_System::GetTriggerDatabyIndex(int iIndex)
{
    return iIndex >= 0 && iIndex < GetNumberOfTriggerData() ? s_xTriggerDataList[static_cast<size_t>(iIndex)].get() : nullptr;
}

void Tolva_Dynamic_Music_System::DeleteTrack(unsigned int uNameHash)
{
    // The tracks in play may point at it.
    StopNow();
    for (auto xIt = s_xTracks.begin(); xIt != s_xTracks.end(); ++xIt)
        if ((*xIt)->GetNameHash() == uNameHash)
        {
            s_xTracks.erase(xIt);
            // Erasing invalidates the iterator, so the search ends here. An older record with the
            // same name, if there is one, is then found again.
            return;
        }
}

void Tolva_Dynamic_Music_System::DeleteTriggerData(unsigned int uNameHash)
{
    // The music plays on, because triggers in play hold a hash and no pointer to this data.
    for (auto xIt = s_xTriggerDataList.begin(); xIt != s_xTriggerDataList.end(); ++xIt)
        if ((*xIt)->m_uNameHash == uNameHash)
        {
            s_xTriggerDataList.erase(xIt);
            return;
        }
}
