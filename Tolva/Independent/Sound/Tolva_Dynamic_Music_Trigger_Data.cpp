/*
 * Loads, saves, copies and evaluates music triggers, which hold common fields and one record for
 * their kind. Reading takes the common fields first, has SetTriggerType build the record, then
 * passes the reader to that kind's function, which goes by a version number of its own. Writing
 * follows the same path at one fixed version per kind, so each reader and its writer must agree
 * field by field. The methods at the end turn a loaded record into volumes and finish times
 * without changing it. Level moves need the track's tempo for that; the other kinds use their own
 * curves and times.
 */
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_Trigger_Data.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_TrackData.h"

#include <algorithm>
#include <iterator>

namespace Tolva_Dynamic_Music_Trigger_Data_Local
{
namespace
{
// Must match the size of the per-layer arrays in the trigger records. The writers put the count
// out as a literal 3 and the volume methods test against 3, so changing this alone is not enough.
constexpr unsigned int kuLayers = 3;

// A layer count: negative or past the chunk fails; layers past the three
// slots are read and dropped by the callers.
bool ReadLayerCount(Tolva_RecordReader& rxIn, int& riCount, unsigned int uMinBytesEach)
{
    // The sign is tested before the cast, as a negative count would turn into a huge unsigned one.
    // The room test bounds the callers' loops by the data actually left.
    return rxIn.Read(riCount) && riCount >= 0 && rxIn.HasRoomFor(static_cast<unsigned int>(riCount), uMinBytesEach);
}

bool ReadPoint(Tolva_RecordReader& rxIn, Tolva_Audio_Graph& rxGraph, float fTimeOffset)
{
    float fTime = 0.0f, fValue = 0.0f;
    rxIn.Read(fTime);
    if (!rxIn.Read(fValue))
        return false;
    // Added only after the value has been read, so a failed read leaves no half-filled point in
    // the curve.
    rxGraph.AddControlPoint(fTime + fTimeOffset, fValue);
    return true;
}

// Old curves get their ends: (0, y0) when the first point is later than
// 0.01, (60, y60) when the last is earlier than 59.99.
void CloseCurve(Tolva_Audio_Graph& rxGraph, float fStart, float fEnd)
{
    // Both ends are decided before either point is added, and a curve without points stays empty.
    // Points from 0.5 to 8 gain one at 0 and one at 60; points from 0 to 60 gain none.
    bool const bAddStart = rxGraph.GetNumControlPoints() && rxGraph.GetDomainMinX() > 0.01f;
    bool const bAddEnd = rxGraph.GetNumControlPoints() && rxGraph.GetDomainMaxX() < 59.99f;
    if (bAddStart)
        rxGraph.AddControlPoint(0.0f, fStart);
    if (bAddEnd)
        rxGraph.AddControlPoint(60.0f, fEnd);
}

// Fields newer than the record's version are not touched and keep what SetTriggerType put there.
// Version 1, for instance, has no loop or queued rate.
bool ReadLayerTransition(Tolva_RecordReader& rxIn, Tolva_Dynamic_Music_Layer_Transition_Trigger_Data& rx)
{
    int iVersion = 0;
    rxIn.Read(iVersion);
    rxIn.Read(rx.m_uTargetTrackHash);
    rxIn.Read(rx.m_fOutroTime);
    rxIn.Read(rx.m_fKept);
    rxIn.Read(rx.m_fIntroPreparationTime);
    rxIn.Read(rx.m_fEntryTime);
    if (!rxIn.IsOk())
        return false;
    if (iVersion >= 4)
    {
        if (!rx.m_xFadeOut.ReadFromChunkStream(rxIn) || !rx.m_xFadeIn.ReadFromChunkStream(rxIn))
            return false;
        // Only the value at time 0 is tested, and one curve outside -1 to 10 replaces both, so the
        // two fades still fit each other.
        float const fOut = rx.m_xFadeOut.Evaluate(0.0f), fIn = rx.m_xFadeIn.Evaluate(0.0f);
        if (fOut < -1.0f || fOut > 10.0f || fIn < -1.0f || fIn > 10.0f)
        {
            // Assigning an empty graph first drops the points just read. The replacement takes the
            // outgoing track from 1 to 0 by 5, while the incoming one stays at 0 until 1 and
            // reaches 1 at 5.
            rx.m_xFadeOut = Tolva_Audio_Graph();
            rx.m_xFadeOut.AddControlPoint(0.0f, 1.0f);
            rx.m_xFadeOut.AddControlPoint(5.0f, 0.0f);
            rx.m_xFadeOut.AddControlPoint(60.0f, 0.0f);
            rx.m_xFadeIn = Tolva_Audio_Graph();
            rx.m_xFadeIn.AddControlPoint(0.0f, 0.0f);
            rx.m_xFadeIn.AddControlPoint(1.0f, 0.0f);
            rx.m_xFadeIn.AddControlPoint(5.0f, 1.0f);
            rx.m_xFadeIn.AddControlPoint(60.0f, 1.0f);
        }
    }
    else
    {
        // Points alternate between the two curves: out, in, out, in. The small offset keeps points
        // with equal stored times apart and in order: three points at 5 become 5, 5.0001 and
        // 5.0002.
        for (unsigned int i = 0; i < 3; ++i)
            if (!ReadPoint(rxIn, rx.m_xFadeOut, static_cast<float>(i) * 0.0001f) ||
                !ReadPoint(rxIn, rx.m_xFadeIn, static_cast<float>(i) * 0.0001f))
                return false;
        CloseCurve(rx.m_xFadeOut, 1.0f, 0.0f);
        CloseCurve(rx.m_xFadeIn, 0.0f, 1.0f);
    }
    if (iVersion >= 2)
    {
        rxIn.ReadBool(rx.m_bPlayIntro);
        for (bool& rb : rx.m_abKeepLayer)
            rxIn.ReadBool(rb);
    }
    if (iVersion >= 3)
        rxIn.ReadBool(rx.m_bLoop);
    if (iVersion >= 5)
        rxIn.ReadBool(rx.m_bNoOutro);
    if (iVersion >= 6)
        rxIn.Read(rx.m_fQueuedRate);
    return rxIn.IsOk();
}

void WriteLayerTransition(Tolva_Chunk_Stream& rxOut, Tolva_Dynamic_Music_Layer_Transition_Trigger_Data const& rx)
{
    // The leading 6 is the record version. A new field goes at the end with a higher version and a
    // matching version test in ReadLayerTransition, or older records would be read out of step.
    rxOut << 6 << rx.m_uTargetTrackHash << rx.m_fOutroTime << rx.m_fKept << rx.m_fIntroPreparationTime << rx.m_fEntryTime;
    rx.m_xFadeOut.WriteToChunkStream(rxOut);
    rx.m_xFadeIn.WriteToChunkStream(rxOut);
    rxOut << rx.m_bPlayIntro;
    for (bool const b : rx.m_abKeepLayer)
        rxOut << b;
    rxOut << rx.m_bLoop << rx.m_bNoOutro << rx.m_fQueuedRate;
}

bool ReadPlay(Tolva_RecordReader& rxIn, Tolva_Dynamic_Music_Play_Trigger_Data& rx)
{
    int iVersion = 0, iLayers = 0;
    rxIn.Read(iVersion);
    rxIn.Read(rx.m_uTrackHash);
    if (!ReadLayerCount(rxIn, iLayers, 1))
        return false;
    for (int i = 0; i < iLayers; ++i)
    {
        // Each flag is read even past the third slot, since the fields after the list would
        // otherwise start at the wrong byte. With fewer than three flags, the remaining slots keep
        // their values.
        bool bMute = false;
        rxIn.ReadBool(bMute);
        if (i < static_cast<int>(kuLayers))
            rx.m_abMuteLayer[i] = bMute;
    }
    if (iVersion >= 2)
        rxIn.ReadBool(rx.m_bPlayIntro);
    if (iVersion >= 3)
        rxIn.ReadBool(rx.m_bLoop);
    return rxIn.IsOk();
}

void WritePlay(Tolva_Chunk_Stream& rxOut, Tolva_Dynamic_Music_Play_Trigger_Data const& rx)
{
    // The first 3 is the record version, the second the layer count that ReadPlay expects before
    // the flags.
    rxOut << 3 << rx.m_uTrackHash << 3;
    for (bool const b : rx.m_abMuteLayer)
        rxOut << b;
    rxOut << rx.m_bPlayIntro << rx.m_bLoop;
}

bool ReadStop(Tolva_RecordReader& rxIn, Tolva_Dynamic_Music_Stop_Trigger_Data& rx)
{
    int iVersion = 0;
    if (!rxIn.Read(iVersion))
        return false;
    // Versions below 2 succeed with the default record, and whatever follows the version stays
    // unread.
    if (iVersion < 2)
        return true;
    if (iVersion == 2)
        rxIn.Skip(1);
    rxIn.ReadBool(rx.m_bOutroNow);
    rxIn.ReadBool(rx.m_bWaitForBar);
    rxIn.Read(rx.m_fOutroTime);
    // Version 3 alone stores the fade as four bare points without a count; the other versions from
    // 2 up store a whole graph.
    if (iVersion == 3)
    {
        for (unsigned int u = 0; u < 4; ++u)
            if (!ReadPoint(rxIn, rx.m_xFade, 0.0f))
                return false;
        return true;
    }
    return rxIn.IsOk() && rx.m_xFade.ReadFromChunkStream(rxIn);
}

void WriteStop(Tolva_Chunk_Stream& rxOut, Tolva_Dynamic_Music_Stop_Trigger_Data const& rx)
{
    // The outro flag goes before the bar flag, as ReadStop takes them, although the struct
    // declares them the other way round.
    rxOut << 4 << rx.m_bOutroNow << rx.m_bWaitForBar << rx.m_fOutroTime;
    rx.m_xFade.WriteToChunkStream(rxOut);
}

bool ReadJoinRelease(Tolva_RecordReader& rxIn, Tolva_Dynamic_Music_JoinRelease_Trigger_Data& rx)
{
    int iVersion = 0, iLayers = 0;
    rxIn.Read(iVersion);
    rxIn.ReadBool(rx.m_bWaitForBar);
    if (!ReadLayerCount(rxIn, iLayers, 4))
        return false;
    for (int i = 0; i < iLayers; ++i)
    {
        // Mode and curve go into locals first, so that layers past the third are consumed without
        // being stored. A layer with mode 0 has no curve in the stream and ends up with an empty
        // one.
        int iMode = 0;
        Tolva_Audio_Graph xCurve;
        if (!rxIn.Read(iMode))
            return false;
        if (iMode != 0)
        {
            if (iVersion >= 2)
            {
                if (!xCurve.ReadFromChunkStream(rxIn))
                    return false;
            }
            else
            {
                int iPoints = 0;
                // The layer count check serves for points too: 8 bytes each, a time and a value.
                if (!ReadLayerCount(rxIn, iPoints, 8))
                    return false;
                for (int p = 0; p < iPoints; ++p)
                    if (!ReadPoint(rxIn, xCurve, 0.0f))
                        return false;
            }
        }
        if (i < static_cast<int>(kuLayers))
        {
            rx.m_aiMode[i] = iMode;
            rx.m_axCurve[i] = xCurve;
        }
    }
    if (iVersion >= 3)
        rxIn.Read(rx.m_fQueuedRate);
    return rxIn.IsOk();
}

void WriteJoinRelease(Tolva_Chunk_Stream& rxOut, Tolva_Dynamic_Music_JoinRelease_Trigger_Data const& rx)
{
    rxOut << 3 << rx.m_bWaitForBar << 3;
    for (unsigned int u = 0; u < kuLayers; ++u)
    {
        rxOut << rx.m_aiMode[u];
        // The curve must be left out for mode 0. ReadJoinRelease expects none there and would take
        // its bytes for the next layer's mode.
        if (rx.m_aiMode[u] != 0)
            rx.m_axCurve[u].WriteToChunkStream(rxOut);
    }
    rxOut << rx.m_fQueuedRate;
}

bool ReadLevels(Tolva_RecordReader& rxIn, Tolva_Dynamic_Music_Levels_Trigger_Data& rx)
{
    int iVersion = 0;
    if (!rxIn.Read(iVersion))
        return false;
    // A version above 2 counts as success but leaves the defaults in place. Raise this limit
    // together with the version in WriteLevels, or newly written records will come back as
    // defaults.
    if (iVersion > 2)
        return true;
    rxIn.Read(rx.m_iDurationInBeats);
    rxIn.ReadBool(rx.m_bWaitForBar);
    // No count is stored here, unlike in the play and join/release records: there are always three
    // pairs of switch and level.
    for (unsigned int u = 0; u < kuLayers; ++u)
    {
        rxIn.ReadBool(rx.m_abEnabled[u]);
        rxIn.Read(rx.m_afTargetLevel[u]);
    }
    if (iVersion >= 2)
        rxIn.Read(rx.m_fQueuedRate);
    return rxIn.IsOk();
}

void WriteLevels(Tolva_Chunk_Stream& rxOut, Tolva_Dynamic_Music_Levels_Trigger_Data const& rx)
{
    rxOut << 2 << rx.m_iDurationInBeats << rx.m_bWaitForBar;
    for (unsigned int u = 0; u < kuLayers; ++u)
        rxOut << rx.m_abEnabled[u] << rx.m_afTargetLevel[u];
    rxOut << rx.m_fQueuedRate;
}
} // namespace
} // namespace Tolva_Dynamic_Music_Trigger_Data_Local

// The shared values are saved in a local before the resets destroy the record they come from.
// Setting the present kind again carries nothing over and gives a default record, and pointers to
// the old record dangle after any call.
void Tolva_Dynamic_Music_Trigger_Data::SetTriggerType(Tolva_Dynamic_Music_TriggerTypes eKind)
{
    // What a layer transition and a play trigger have in common survives the change.
    Tolva_Dynamic_Music_Play_Trigger_Data xShared;
    bool bCarry = false;
    if (m_pxLayerTransition && eKind == DMS_TRIGGER_PLAY)
    {
        xShared.m_uTrackHash = m_pxLayerTransition->m_uTargetTrackHash;
        // The switches are copied as they stand, true to true, here and in the other direction
        // below.
        std::copy(std::begin(m_pxLayerTransition->m_abKeepLayer), std::end(m_pxLayerTransition->m_abKeepLayer), xShared.m_abMuteLayer);
        xShared.m_bPlayIntro = m_pxLayerTransition->m_bPlayIntro;
        xShared.m_bLoop = m_pxLayerTransition->m_bLoop;
        bCarry = true;
    }
    else if (m_pxPlay && eKind == DMS_TRIGGER_LAYER_TRANSITION)
    {
        xShared = *m_pxPlay;
        bCarry = true;
    }
    m_pxLayerTransition.reset();
    m_pxPlay.reset();
    m_pxStop.reset();
    m_pxJoinRelease.reset();
    m_pxLevels.reset();
    m_eKind = eKind;
    // A value outside the enum would match no case and leave no record at all, so the kind has to
    // be checked before the call, as ReadFromChunkStream does.
    switch (eKind)
    {
    case DMS_TRIGGER_LAYER_TRANSITION:
        m_pxLayerTransition = std::make_unique<Tolva_Dynamic_Music_Layer_Transition_Trigger_Data>();
        if (bCarry)
        {
            m_pxLayerTransition->m_uTargetTrackHash = xShared.m_uTrackHash;
            std::copy(std::begin(xShared.m_abMuteLayer), std::end(xShared.m_abMuteLayer), m_pxLayerTransition->m_abKeepLayer);
            m_pxLayerTransition->m_bPlayIntro = xShared.m_bPlayIntro;
            m_pxLayerTransition->m_bLoop = xShared.m_bLoop;
        }
        break;
    case DMS_TRIGGER_PLAY:
        m_pxPlay = std::make_unique<Tolva_Dynamic_Music_Play_Trigger_Data>();
        if (bCarry)
            *m_pxPlay = xShared;
        break;
    case DMS_TRIGGER_STOP:
        m_pxStop = std::make_unique<Tolva_Dynamic_Music_Stop_Trigger_Data>();
        break;
    case DMS_TRIGGER_JOIN_RELEASE:
        m_pxJoinRelease = std::make_unique<Tolva_Dynamic_Music_JoinRelease_Trigger_Data>();
        break;
    case DMS_TRIGGER_LEVELS:
        m_pxLevels = std::make_unique<Tolva_Dynamic_Music_Levels_Trigger_Data>();
        break;
    }
}

namespace Tolva_Dynamic_Music_Trigger_Data_Local
{
namespace
{
// Gives the copy a record of its own, so two triggers never share one; a null pointer stays null.
template <typename T>
std::unique_ptr<T> CopyRecord(std::unique_ptr<T> const& rpx)
{
    return rpx ? std::make_unique<T>(*rpx) : nullptr;
}
} // namespace
} // namespace Tolva_Dynamic_Music_Trigger_Data_Local

// The copy constructor goes through here as well, so a new member has to be added to this list or
// copies will lack it. Assigning all five pointers also removes a record of another kind that the
// target held.
Tolva_Dynamic_Music_Trigger_Data& Tolva_Dynamic_Music_Trigger_Data::operator=(Tolva_Dynamic_Music_Trigger_Data const& rxOther)
{
    using Tolva_Dynamic_Music_Trigger_Data_Local::CopyRecord;
    if (this == &rxOther)
        return *this;
    m_uNameHash = rxOther.m_uNameHash;
    m_xName = rxOther.m_xName;
    m_bQueue = rxOther.m_bQueue;
    m_uUnqueuePreset = rxOther.m_uUnqueuePreset;
    m_uQueuePreset = rxOther.m_uQueuePreset;
    m_fQueueTime = rxOther.m_fQueueTime;
    m_eKind = rxOther.m_eKind;
    m_pxLayerTransition = CopyRecord(rxOther.m_pxLayerTransition);
    m_pxPlay = CopyRecord(rxOther.m_pxPlay);
    m_pxStop = CopyRecord(rxOther.m_pxStop);
    m_pxJoinRelease = CopyRecord(rxOther.m_pxJoinRelease);
    m_pxLevels = CopyRecord(rxOther.m_pxLevels);
    return *this;
}

// Meant for a new object: common fields that an old version lacks keep their present values, and
// SetTriggerType may carry some over from the previous record. After a false return the object may
// be partly overwritten.
bool Tolva_Dynamic_Music_Trigger_Data::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    using namespace Tolva_Dynamic_Music_Trigger_Data_Local;
    int iVersion = 0, iKind = 0;
    rxIn.Read(iVersion);
    if (iVersion == 1)
        rxIn.SkipString();
    rxIn.Read(iKind);
    rxIn.Read(m_uNameHash);
    // The reader's state is tested along with the range, because iKind starts at 0, itself a valid
    // kind, and a failed read could pass for a layer transition.
    if (!rxIn.IsOk() || iKind < DMS_TRIGGER_LAYER_TRANSITION || iKind > DMS_TRIGGER_LEVELS)
        return false;
    // Each test follows the stream order. Version 7, for example, has a dropped byte, the name,
    // another dropped byte, the queue flag, the queue preset and the queue time, but no unqueue
    // preset.
    if (iVersion >= 4)
    {
        if (iVersion <= 7)
            rxIn.Skip(1);
        rxIn.ReadString(m_xName);
    }
    if (iVersion >= 5 && iVersion <= 8)
        rxIn.Skip(1);
    if (iVersion >= 6)
        rxIn.ReadBool(m_bQueue);
    if (iVersion >= 7)
    {
        rxIn.Read(m_uQueuePreset);
        rxIn.Read(m_fQueueTime);
    }
    if (iVersion >= 9)
        rxIn.Read(m_uUnqueuePreset);
    if (!rxIn.IsOk())
        return false;
    // Has to come before the switch, which dereferences the record created here.
    SetTriggerType(static_cast<Tolva_Dynamic_Music_TriggerTypes>(iKind));
    switch (m_eKind)
    {
    case DMS_TRIGGER_LAYER_TRANSITION:
        return ReadLayerTransition(rxIn, *m_pxLayerTransition);
    case DMS_TRIGGER_PLAY:
        return ReadPlay(rxIn, *m_pxPlay);
    case DMS_TRIGGER_STOP:
        return ReadStop(rxIn, *m_pxStop);
    case DMS_TRIGGER_JOIN_RELEASE:
        return ReadJoinRelease(rxIn, *m_pxJoinRelease);
    case DMS_TRIGGER_LEVELS:
        return ReadLevels(rxIn, *m_pxLevels);
    }
    return false;
}

void Tolva_Dynamic_Music_Trigger_Data::WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const
{
    using namespace Tolva_Dynamic_Music_Trigger_Data_Local;
    rxOut << kiVersion << static_cast<int>(m_eKind) << m_uNameHash;
    rxOut.WriteString(m_xName);
    // The queue preset goes before the unqueue preset, the reverse of their order in the class.
    rxOut << m_bQueue << m_uQueuePreset << m_fQueueTime << m_uUnqueuePreset;
    // Relies on the record that matches m_eKind being present. The pointers are public, so code
    // that resets one directly breaks this.
    switch (m_eKind)
    {
    case DMS_TRIGGER_LAYER_TRANSITION:
        WriteLayerTransition(rxOut, *m_pxLayerTransition);
        break;
    case DMS_TRIGGER_PLAY:
        WritePlay(rxOut, *m_pxPlay);
        break;
    case DMS_TRIGGER_STOP:
        WriteStop(rxOut, *m_pxStop);
        break;
    case DMS_TRIGGER_JOIN_RELEASE:
        WriteJoinRelease(rxOut, *m_pxJoinRelease);
        break;
    case DMS_TRIGGER_LEVELS:
        WriteLevels(rxOut, *m_pxLevels);
        break;
    }
}

// ---------------------------------------------------------------------------
// Levels

float Tolva_Dynamic_Music_Levels_Trigger_Data::GetFinishTime(Tolva_Dynamic_Music_TrackData const* pxTrack) const
{
    // At tempo 120, 4 beats last 60 / 120 x 4 = 2 s. The tempo test also keeps the division from a
    // zero divisor.
    if (!pxTrack || pxTrack->m_fTempo == 0.0f || m_iDurationInBeats <= 0)
        return 0.0f;
    return 60.0f / pxTrack->m_fTempo * static_cast<float>(m_iDurationInBeats);
}

float Tolva_Dynamic_Music_Levels_Trigger_Data::GetVolumeAtTime(int iLayer, float fStartLevel, float fElapsed,
                                                             Tolva_Dynamic_Music_TrackData const* pxTrack) const
{
    if (!pxTrack)
        return 0.0f;
    // The range tests come first because they guard the array accesses after them.
    if (iLayer < 0 || iLayer >= 3 || !m_abEnabled[iLayer] || m_afTargetLevel[iLayer] == fStartLevel)
        return fStartLevel;
    float const fDuration = GetFinishTime(pxTrack);
    // A move of no length reaches its target at once.
    float const f = fDuration > 0.0f ? std::min(fElapsed / fDuration, 1.0f) : 1.0f;
    if (f <= 0.0f)
        return fStartLevel;
    if (f >= 1.0f)
        return m_afTargetLevel[iLayer];
    // From 1.0 to a target of 0.25 over 2 s, 0.5 s in: f is 0.25 and the level 0.75 + 0.0625 =
    // 0.8125.
    return fStartLevel * (1.0f - f) + m_afTargetLevel[iLayer] * f;
}

// ---------------------------------------------------------------------------
// Layer transition, stop, join/release curves

float Tolva_Dynamic_Music_Layer_Transition_Trigger_Data::GetVolumeAtTime(float fTime, Track eTrack) const
{
    return eTrack == TRACK_CURRENT ? m_xFadeOut.Evaluate(fTime) : m_xFadeIn.Evaluate(fTime);
}

bool Tolva_Dynamic_Music_Layer_Transition_Trigger_Data::NeedToPlayOutro() const
{
    // The comparison is strict. With an outro time of 10, a fade-out that last changes at 5 or at
    // 10 needs no outro, one that last changes at 12 does.
    return !m_bNoOutro && m_xFadeOut.GetLastChangeInY() > m_fOutroTime;
}

float Tolva_Dynamic_Music_Layer_Transition_Trigger_Data::GetFinishTime(bool bIncomingHasIntro, bool bCurrentPlaying,
                                                                       bool bIncomingPlaying) const
{
    float const fOut = m_xFadeOut.GetLastChangeInY();
    if (m_uTargetTrackHash == 0)
        return std::max(fOut, m_fOutroTime + 0.1f);
    float fFinish = m_xFadeIn.GetLastChangeInY();
    // With a fade-in ending at 5 and an entry time of 30, the finish is 30.1, or 5 when the
    // incoming track has an intro and plays. The fade-out is compared after that, so one ending at
    // 12 moves the 5 to 12 while the current track plays.
    if (!(bIncomingHasIntro && bIncomingPlaying))
        fFinish = std::max(fFinish, m_fEntryTime + 0.1f);
    return bCurrentPlaying ? std::max(fFinish, fOut) : fFinish;
}

float Tolva_Dynamic_Music_Stop_Trigger_Data::GetFinishTime() const
{
    // NeedToPlayOutro uses this result, so an outro time below 0.25 asks for the outro however
    // short the fade is.
    return std::max(m_xFade.GetLastChangeInY(), 0.25f);
}

float Tolva_Dynamic_Music_JoinRelease_Trigger_Data::GetVolumeAtTime(int iLayer, float fTime) const
{
    // The layer's mode is not looked at, so the curve of a layer left alone is evaluated too.
    return iLayer >= 0 && iLayer < 3 ? m_axCurve[iLayer].Evaluate(fTime) : 0.0f;
}

float Tolva_Dynamic_Music_JoinRelease_Trigger_Data::GetFinishTime() const
{
    float fFinish = 0.0f;
    for (int i = 0; i < 3; ++i)
        if (m_aiMode[i] != MODE_LEAVE)
            fFinish = std::max(fFinish, m_axCurve[i].GetLastChangeInY());
    return fFinish;
}
