/*
 * Plays sound events. An instance owns controllers taken from one fixed pool, and a controller
 * turns its sound into a voice, or into further controllers when that sound is itself an event. A
 * start runs from the instance's Play through PlayInternal and PlayMainEvent to the controller's
 * Play, PlayDrawn and CreateSound. After that the instance's Update steps the controllers, which
 * count down delays, fades and time limits and move on to the next sound. Controllers with a voice
 * sit on the instance's voice list, through which changes of position, volume and pitch reach
 * them.
 */
#include "Tolva/Independent/Sound/Tolva_Sound_Event_Instance.h"

#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"
#include "Tolva/Independent/Core/Memory/Tolva_Mempool.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Voice.h"
#include "Tolva/Independent/Sound/Tolva_Phonon.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Random.h"

#include <new>

namespace Tolva_Sound_Event_Instance_Local
{
namespace
{
constexpr unsigned int kuNumControllers = 192;

// The pool is built on the first call. Top-level and nested controllers share its kuNumControllers
// places, so one event that holds other events can use up several of them.
Tolva_Mempool& ControllerPool()
{
    static Tolva_Mempool ls_xPool(sizeof(Tolva_Sound_Event_Controller), kuNumControllers, Tolva_Allocator::DefaultAllocator(), false);
    return ls_xPool;
}

float Draw(float fMin, float fMax)
{
    return fMin + (fMax - fMin) * Tolva_Sound_Random::GetGenerator().GetUnitFloat();
}

float LocalTime()
{
    return Tolva_Timers::GetLocalUnscaledTime();
}

float SecondsSinceStart()
{
    return static_cast<float>(Tolva_Timers::GetMilliSecondsSinceStart()) * 0.001f;
}

Tolva_Sound_Event const* FindLinkedEvent(unsigned int uHash)
{
    return uHash ? Tolva_Sound_Event_Storage::FindEvent(uHash) : nullptr;
}
} // namespace
} // namespace Tolva_Sound_Event_Instance_Local

// Fills the caller's slot with a controller, or with null when the pool has none to give. The slot
// is overwritten without a look at what it held, so it must be empty, or the old controller would
// stay in the pool with nothing pointing at it.
bool Tolva_Sound_Event_AllocateController(Tolva_Sound_Event_Controller*& rpxSlot, unsigned int uDepth)
{
    void* const pMemory = Tolva_Sound_Event_Instance_Local::ControllerPool().Allocate();
    if (!pMemory)
    {
        rpxSlot = nullptr;
        return false;
    }
    // Constructed in the state Initialise gives.
    rpxSlot = new (pMemory) Tolva_Sound_Event_Controller();
    rpxSlot->m_uDepth = uDepth;
    return true;
}

// Shutdown has to come before the memory goes back: it frees the sub-controllers, gives up the
// voice and takes the controller off its instance's voice list, which would otherwise point at
// freed memory. The slot is null afterwards, so a second call does nothing.
void Tolva_Sound_Event_DeallocateController(Tolva_Sound_Event_Controller*& rpxSlot)
{
    if (!rpxSlot)
        return;
    rpxSlot->Shutdown();
    rpxSlot->~Tolva_Sound_Event_Controller();
    Tolva_Sound_Event_Instance_Local::ControllerPool().Deallocate(rpxSlot);
    rpxSlot = nullptr;
}

unsigned int Tolva_Sound_Event_GetNumControllersInUse()
{
    return Tolva_Sound_Event_Instance_Local::ControllerPool().GetNumAllocated();
}

// ---------------------------------------------------------------- controller

void Tolva_Sound_Event_Controller::Initialise()
{
    m_pxEvent = nullptr;
    m_pxInstance = nullptr;
    // StartPlaying depends on this not being STATE_STOPPED: a stopped controller with no fade
    // length counts as going on from an earlier sound and would skip the event's fade-in.
    m_uState = STATE_DELAYED;
    m_ucFlags = 0;
    m_fDelay = m_fAutoStop = m_fDuration = 0.0f;
    m_fBaseVolume = m_fBasePitch = 0.0f;
    m_fFadeLength = m_fFadeTime = 0.0f;
    m_uSoundIndex = 0;
    m_uDepth = 0;
    m_xParams = Tolva_Sound_PlayParams();
    m_xParams.m_iVolumeModel = 0;
    m_xSavedParams = m_xParams;
    m_bHasVariable = false;
    m_xVoice = Tolva_Audio_VoiceID();
    for (Tolva_Sound_Event_Controller*& rpxSub : m_apxSub)
        rpxSub = nullptr;
}

void Tolva_Sound_Event_Controller::Shutdown()
{
    StopPlaying();
    m_bHasVariable = false;
}

// Freeing a sub-controller comes back here for its own subs, by way of Shutdown and StopPlaying,
// so the whole tree below goes, deepest first.
void Tolva_Sound_Event_Controller::DeallocateSubControllers()
{
    if (!(m_ucFlags & FLAG_NESTED))
        return;
    for (Tolva_Sound_Event_Controller*& rpxSub : m_apxSub)
        Tolva_Sound_Event_DeallocateController(rpxSub);
    m_ucFlags = static_cast<unsigned char>(m_ucFlags & ~FLAG_NESTED);
}

// Counts the whole tree below: two sub-controllers, one of which has one of its own, give 3. The
// controller itself is not included.
unsigned int Tolva_Sound_Event_Controller::GetNumSubControllers() const
{
    unsigned int uCount = 0;
    for (Tolva_Sound_Event_Controller const* pxSub : m_apxSub)
        if (pxSub)
            uCount += 1 + pxSub->GetNumSubControllers();
    return uCount;
}

void Tolva_Sound_Event_Controller::Play(Tolva_Sound_Playable const* pxPlayable, bool bFirst, Tolva_Sound_Event const* pxEvent,
                                        Tolva_Sound_Event_Instance* pxInstance)
{
    if (!pxPlayable || !pxEvent || !pxInstance)
        return;
    // The automatic stop's draw (when it has none yet), then, on a first
    // play, the event's three values and a sample's start offset: the four
    // under one lock, in that order.
    bool const bDrawStop = !(m_ucFlags & FLAG_AUTO_STOP) && pxEvent->m_fAutoStopMax != 0.0f;
    // Slot 0 is for the automatic stop, 1 to 3 for the event and 4 for the start offset. The test
    // for the stop must match the one in PlayDrawn, or the stop would be worked out from an
    // undrawn 0 and land on its minimum.
    float afUnit[kuMaxDraws] = {};
    if (bDrawStop)
        afUnit[0] = Tolva_Sound_Random::GetGenerator().GetUnitFloat();
    if (bFirst)
        Tolva_Sound_Random::GetGenerator().GetUnitFloats(afUnit + 1, pxPlayable->IsSample() ? 4u : 3u);
    PlayDrawn(pxPlayable, bFirst, pxEvent, pxInstance, afUnit);
}

// Must agree with what Play draws for a first sample on a fresh controller: three for the event,
// one for the start offset and one more for an automatic stop.
unsigned int Tolva_Sound_Event_Controller::GetNumFirstSampleDraws(Tolva_Sound_Event const& rxEvent)
{
    return rxEvent.m_fAutoStopMax != 0.0f ? 5u : 4u;
}

void Tolva_Sound_Event_Controller::PlayFirstSample(Tolva_Sound_Sample const& rxSample, Tolva_Sound_Event const& rxEvent,
                                                   Tolva_Sound_Event_Instance& rxInstance, float const* pafDrawn)
{
    // A fresh controller: the automatic stop's draw comes first when the event has one.
    float afUnit[kuMaxDraws] = {};
    unsigned int const uDraws = GetNumFirstSampleDraws(rxEvent);
    // The draws go to the end of the array. With an automatic stop five values fill slots 0 to 4;
    // without one, four values fill slots 1 to 4, and PlayDrawn does not read slot 0.
    for (unsigned int u = 0; u < uDraws; ++u)
        afUnit[u + kuMaxDraws - uDraws] = pafDrawn[u];
    PlayDrawn(&rxSample, true, &rxEvent, &rxInstance, afUnit);
}

// afUnit: the automatic stop's draw, the event's three and the start offset
// (those the play draws).
void Tolva_Sound_Event_Controller::PlayDrawn(Tolva_Sound_Playable const* pxPlayable, bool bFirst, Tolva_Sound_Event const* pxEvent,
                                             Tolva_Sound_Event_Instance* pxInstance, float const (&afUnit)[kuMaxDraws])
{
    m_pxEvent = pxEvent;
    m_pxInstance = pxInstance;
    // Set up once, and the flag stays on, so the time runs on through a sequence and its repeats
    // instead of starting afresh with each sound. Limits of 2 and 6 with a draw of 0.5 give 4
    // seconds.
    if (!(m_ucFlags & FLAG_AUTO_STOP) && pxEvent->m_fAutoStopMax != 0.0f)
    {
        m_ucFlags |= FLAG_AUTO_STOP;
        m_fAutoStop = pxEvent->m_fAutoStopMin + (pxEvent->m_fAutoStopMax - pxEvent->m_fAutoStopMin) * afUnit[0];
    }
    // The previous sound's duration must not cut this one short. The flag is set again below if
    // this sample has a duration of its own.
    m_ucFlags = static_cast<unsigned char>(m_ucFlags & ~FLAG_DURATION);
    bool const bSample = pxPlayable->IsSample();
    if (bFirst)
    {
        // Saved before the event's values and the distance delay go in, so that a repeat can start
        // from here again. Later sounds of a sequence come with bFirst false and keep what was
        // worked out for the first, the delay included.
        m_xSavedParams = m_xParams;
        float const afEvent[3] = {afUnit[1], afUnit[2], afUnit[3]};
        pxEvent->FillInDrawnPlayParams(m_xParams, afEvent);
        // A listener 680 units away and a speed of 340 add 2 seconds to the delay. The distance is
        // taken now; later movement does not change a delay that is already running.
        Tolva_Audio_Listener const* const pxListener = Tolva_Audio_System::GetListener(0);
        // A speed of sound at or below 0 would divide by zero: no delay then.
        if ((pxEvent->m_uFlags & Tolva_Sound_Event::FLAG_DISTANCE_DELAY) && pxInstance->HasPosition() && pxListener &&
            pxListener->IsActive() && Tolva_Sound_Event_System::s_fPosDelaySpeedOfSound > 0.0f)
            m_xParams.m_fDelay += (pxListener->GetPosition() - pxInstance->GetPosition()).Magnitude() /
                                  Tolva_Sound_Event_System::s_fPosDelaySpeedOfSound;
    }
    if (bSample)
    {
        Tolva_Sound_Sample const& rxSample = static_cast<Tolva_Sound_Sample const&>(*pxPlayable);
        // The sample's share of the parameters is its volume and pitch; the
        // rest are the controller's own (no copy of the record just written).
        float fVolume = m_xParams.m_fVolume;
        float fPitch = m_xParams.m_fPitch;
        rxSample.ScaleVolumeAndPitch(fVolume, fPitch);
        if (rxSample.m_fPlayDuration != 0.0f)
        {
            m_ucFlags |= FLAG_DURATION;
            m_fDuration = rxSample.m_fPlayDuration;
        }
        if (pxEvent->GetPlaybackType() == TOLVA_SOUND_PLAYBACK_VARIABLE)
            InitialiseVariablePlayback(fVolume, fPitch, rxSample);
        // Play draws the start offset for a first play only, so a later sound of a sequence draws
        // its own here.
        CreateSound(rxSample, rxSample.m_bLooping, fVolume, fPitch, bFirst ? afUnit[4] : Tolva_Sound_Random::GetGenerator().GetUnitFloat());
        // Without a voice the controller goes inactive, and its Update then reports it as
        // finished, so a refused voice cannot keep the instance going.
        if (IsUsingVoice())
        {
            m_ucFlags |= FLAG_ACTIVE;
            pxInstance->AddPlayController(this);
        }
        else
            m_ucFlags = static_cast<unsigned char>(m_ucFlags & ~FLAG_ACTIVE);
        return;
    }
    PlayNested(static_cast<Tolva_Sound_Event const&>(*pxPlayable));
}

// Plays an event that is itself a sound of another event, through controllers one level deeper.
// Depths run from 0 to kuMaxNesting - 1; at the last one this returns without becoming active, and
// that branch stays silent. Earlier sub-controllers must be gone by now, which StopPlaying sees to
// before the next sound is played.
void Tolva_Sound_Event_Controller::PlayNested(Tolva_Sound_Event const& rxNested)
{
    // An event reached again through its own sounds would recurse without end.
    if (m_uDepth + 1 >= kuMaxNesting)
        return;
    m_ucFlags |= FLAG_NESTED;
    int const iType = rxNested.GetPlaybackType();
    // For one sound at a time, a single sub-controller steps through the nested event. It takes
    // over the parent's parameters, so what was drawn for the outer event carries into the inner
    // sound.
    if (iType != TOLVA_SOUND_PLAYBACK_SIMULTANEOUS && iType != TOLVA_SOUND_PLAYBACK_VARIABLE)
    {
        if (Tolva_Sound_Event_AllocateController(m_apxSub[0], m_uDepth + 1))
        {
            m_apxSub[0]->m_xParams = m_xParams;
            m_apxSub[0]->Play(rxNested.GetPlayableSound(), true, &rxNested, m_pxInstance);
        }
    }
    else
    {
        // Fresh parameters: the parent's randomisation does not carry over.
        unsigned int const uCount = rxNested.GetNumSounds() < kuMaxSubControllers ? rxNested.GetNumSounds() : kuMaxSubControllers;
        for (unsigned int u = 0; u < uCount; ++u)
            if (Tolva_Sound_Event_AllocateController(m_apxSub[u], m_uDepth + 1))
            {
                // PlayNextIfRequired reads this index when the event repeats, so the
                // sub-controller goes back to its own sound.
                m_apxSub[u]->m_uSoundIndex = u;
                m_apxSub[u]->Play(rxNested.GetPlayableSound(u), true, &rxNested, m_pxInstance);
            }
    }
    // The parent counts as playing without a voice of its own. Update moves it on once IsPlaying
    // finds no active sub-controller, which also covers a pool that gave none.
    m_uState = STATE_PLAYING;
    m_ucFlags |= FLAG_ACTIVE;
}

// Multiplies the channel's volume, the sound's own, the instance's scale and fade level and,
// during a fade, the controller's fraction. Channel 0.8, base 0.5, scale 1 and fade level 0.5 give
// 0.2, or 0.1 halfway through a fade-in.
void Tolva_Sound_Event_Controller::ApplyVolume(Tolva_Audio_Voice& rxVoice) const
{
    float fVolume = Tolva_Sound_Mixer_System::GetMixerVolume(m_xParams.m_pxChannel) * m_fBaseVolume;
    if (m_pxInstance)
        fVolume *= m_pxInstance->GetVolumeScale() * m_pxInstance->GetFadeLevel();
    if (m_uState == STATE_FADING_IN || m_uState == STATE_FADING_OUT)
        fVolume *= GetFadeFraction();
    rxVoice.SetVolume(fVolume);
}

// One formula serves both directions, as m_fFadeTime counts up in a fade-in and down in a
// fade-out: 0.5 of 2 seconds is 0.25 either way. A length of 0 means full volume and avoids the
// division.
float Tolva_Sound_Event_Controller::GetFadeFraction() const
{
    return m_fFadeLength > 0.0f ? m_fFadeTime / m_fFadeLength : 1.0f;
}

// The voice is fully set up before it is started, so it begins with the right volume, filters and
// place. For the start offset, a range of 1 to 3 with a unit value of 0.5 gives 2.
void Tolva_Sound_Event_Controller::CreateSound(Tolva_Sound_Sample const& rxSample, bool bLooping, float fVolume, float fPitch, float fOffsetUnit)
{
    Tolva_Sound_PlayParams const& rxParams = m_xParams;
    Tolva_Sound_Event_System::Neighbours& rxVoices = Tolva_Sound_Event_System::GetNeighbours();
    float const fOffset = rxSample.m_fStartOffsetMin + (rxSample.m_fStartOffsetMax - rxSample.m_fStartOffsetMin) * fOffsetUnit;
    m_xVoice = rxVoices.CreateVoice(rxSample.m_uWaveHash, rxSample.m_bMusic ? 2u : 0u, fOffset, m_pxEvent->m_uVoiceCreationParameter,
                                    rxSample.m_bStreamed);
    Tolva_Audio_Voice* const pxVoice = m_xVoice.IsNone() ? nullptr : rxVoices.GetVoice(m_xVoice);
    // An identifier with no voice behind it is handed back and cleared, so that PlayDrawn finds no
    // voice in use and marks the controller inactive.
    if (!pxVoice)
    {
        if (!m_xVoice.IsNone())
            rxVoices.DestroyVoice(m_xVoice);
        m_xVoice = Tolva_Audio_VoiceID();
        return;
    }
    m_ucFlags = static_cast<unsigned char>(bLooping ? (m_ucFlags | FLAG_LOOPING) : (m_ucFlags & ~FLAG_LOOPING));
    m_fDelay = rxParams.m_fDelay;
    m_fBaseVolume = fVolume;
    m_fBasePitch = fPitch;
    Tolva_Sound_Mixer_Channel const* const pxChannel = rxParams.m_pxChannel;
    Tolva_Sound_Event const& rxEvent = *m_pxEvent;
    ApplyVolume(*pxVoice);
    pxVoice->SetPitch(m_fBasePitch * m_pxInstance->GetPitchScale());
    pxVoice->SetPitchUsesTimescale(!Tolva_Sound_Mixer_System::IsIgnoreGameSpeedPitch(pxChannel));
    // The sound's option bits and the channel's settings are combined. Bit 0x02 allows distance
    // filtering, 0x04 Doppler, 0x08 the reverb send and 0x10 the master DSP mix; a cleared bit
    // turns the effect off whatever the channel says. Bit 0x80 decides the HDR contribution
    // without asking the channel.
    unsigned char const ucOptions = rxParams.m_ucOptions;
    pxVoice->SetReverbSendLevel(Tolva_Sound_Mixer_System::GetMixerReverbSendLevel(pxChannel) * ((ucOptions & 0x08) ? 1.0f : 0.0f));
    pxVoice->SetUsingDistanceFiltering((ucOptions & 0x02) && Tolva_Sound_Mixer_System::GetMixerUseDistanceFilter(pxChannel));
    if (rxEvent.m_uFlags & Tolva_Sound_Event::FLAG_FILTER_OVERRIDES)
        pxVoice->SetDistanceFilterOverrides(rxEvent.m_afDistanceFilterOverrides[0], rxEvent.m_afDistanceFilterOverrides[1]);
    pxVoice->SetUsingDoppler((ucOptions & 0x04) && Tolva_Sound_Mixer_System::GetMixerUseDoppler(pxChannel));
    pxVoice->SetOcclusionScaleFactor(Tolva_Sound_Mixer_System::GetMixerUseOcclusion(pxChannel) ? rxParams.m_fOcclusionScale : 0.0f);
    pxVoice->SetMasterDSPWetDry(Tolva_Sound_Mixer_System::GetMixerMasterDSPWetDryMix(pxChannel) * ((ucOptions & 0x10) ? 1.0f : 0.0f));
    pxVoice->SetContributesToHDR((ucOptions & 0x80) != 0);
    pxVoice->SetBinauralWetDry(rxEvent.m_fBinauralWetDry);

    // A phonon goes before a plain position, as it also brings a shape and a clip volume. With
    // neither of them the sound is not positional and gets no attenuation graph.
    Tolva_Phonon const* const pxPhonon = m_pxInstance->GetPhonon();
    if (pxPhonon)
    {
        m_ucFlags |= FLAG_POSITIONAL;
        pxVoice->SetPos(pxPhonon->m_xPosition);
        unsigned int const uShape = pxPhonon->m_uFlags;
        if (uShape & Tolva_Phonon::FLAG_BOX)
            pxVoice->SetCuboid(pxPhonon->m_xInnerHalfExtents, pxPhonon->m_xOuterHalfExtents,
                               (uShape & Tolva_Phonon::FLAG_ORIENTED) ? pxPhonon->m_xOrientation : Tolva_Quat());
        else
            pxVoice->SetRadii(pxPhonon->m_fInnerRadius, pxPhonon->m_fOuterRadius);
        // Flag and volume must both be present. Otherwise the three clip settings go to null,
        // false and 0 together.
        bool const bClip = (uShape & Tolva_Phonon::FLAG_CLIP) && pxPhonon->m_pxClipVolume;
        pxVoice->SetClipVolume(bClip ? pxPhonon->m_pxClipVolume.get() : nullptr);
        pxVoice->SetInvertClipVolume(bClip && (uShape & Tolva_Phonon::FLAG_INVERT_CLIP));
        pxVoice->SetClipFadeRange(bClip ? pxPhonon->m_fClipFadeRange : 0.0f);
    }
    else if (m_pxInstance->HasPosition())
    {
        m_ucFlags |= FLAG_POSITIONAL;
        pxVoice->SetPos(m_pxInstance->GetPosition());
        pxVoice->SetRadii(rxEvent.m_fInnerRadius, rxEvent.m_fOuterRadius);
    }
    else
        m_ucFlags = static_cast<unsigned char>(m_ucFlags & ~FLAG_POSITIONAL);
    bool const bPositional = (m_ucFlags & FLAG_POSITIONAL) != 0;
    pxVoice->SetPositional(bPositional);
    if (bPositional)
        pxVoice->SetAttenuationGraph(rxParams.m_pxGraph);
    pxVoice->SetPanningMode(static_cast<unsigned int>(rxEvent.m_iSpatialMode));
    pxVoice->SetLowFrequencyLevel(rxEvent.m_fLowFrequencyLevel);
    // Rear fill is for the non-zero spatial modes; mode 0 picks a spatialisation source instead.
    // Pan values are centred on 0.5: a pan of 0.75 becomes 1 for the listener offset, where 0 to 1
    // spans -2 to 2, and 0.5 for the sound field, where it spans -1 to 1.
    if (rxEvent.m_iSpatialMode != 0)
        pxVoice->SetRearFill(rxEvent.m_iRearFillMode == 1 ? 1.0f : 0.0f);
    else
    {
        pxVoice->SetSpatialisationSource(static_cast<TOLVA_AUDIO_SPATIAL_SOURCE>(rxEvent.m_iSpatialSource));
        if (rxEvent.m_iSpatialSource == TOLVA_AUDIO_SPATIAL_SOURCE_LISTENER_OFFSET)
            pxVoice->SetFixedPos(Tolva_Vector_3((rxEvent.m_afPan[0] * 2.0f - 1.0f) * 2.0f, 0.0f, (rxEvent.m_afPan[1] * 2.0f - 1.0f) * 2.0f));
        else if (rxEvent.m_iSpatialSource == TOLVA_AUDIO_SPATIAL_SOURCE_FIXED_SOUNDFIELD)
            pxVoice->SetFixedSoundFieldPos(Tolva_Vector_2(rxEvent.m_afPan[0] * 2.0f - 1.0f, rxEvent.m_afPan[1] * 2.0f - 1.0f));
    }
    // With a delay the voice already exists but is not started until Update has counted m_fDelay
    // down.
    if (m_fDelay == 0.0f)
        StartPlaying(pxVoice);
    else
        m_uState = STATE_DELAYED;
}

void Tolva_Sound_Event_Controller::StartPlaying()
{
    StartPlaying(IsUsingVoice() ? Tolva_Sound_Event_System::GetNeighbours().GetVoice(m_xVoice) : nullptr);
}

// The voice is this controller's, already looked up (or null).
void Tolva_Sound_Event_Controller::StartPlaying(Tolva_Audio_Voice* pxVoice)
{
    // After plain playback m_fFadeLength is 0, so the next sound without a delay follows on with
    // no fade-in. A fresh or delayed controller, or one stopped by a fade-out that had a length,
    // takes the other branch and fades in if the event has a fade-in time.
    if (m_uState == STATE_STOPPED && m_fFadeLength == 0.0f)
        m_uState = STATE_PLAYING;
    else
    {
        m_fFadeLength = m_pxEvent ? m_pxEvent->m_fFadeInTime : 0.0f;
        m_fFadeTime = 0.0f;
        m_uState = m_fFadeLength > 0.0f ? STATE_FADING_IN : STATE_PLAYING;
        if (m_uState == STATE_PLAYING)
            m_fFadeLength = 0.0f;
    }
    if (pxVoice)
    {
        // The volume set so far was worked out before the state became a fade-in, so it may be the
        // full one. Setting 0 keeps the start from being heard at that level; later updates raise
        // it.
        if (m_uState != STATE_PLAYING)
            pxVoice->SetVolume(0.0f);
        pxVoice->Start();
    }
}

// Fades from the level reached so far, so there is no jump. After 0.5 of a 2 second fade-in the
// fraction is 0.25; with a fade-out time of 4 seconds, m_fFadeTime starts at 1 and the sound is
// gone after 1 second. A sound still waiting for its delay has a fraction of 0 and stops at once.
void Tolva_Sound_Event_Controller::StartFadeOut()
{
    float fFraction = 1.0f;
    switch (m_uState)
    {
    case STATE_DELAYED:
        fFraction = 0.0f;
        break;
    case STATE_FADING_IN:
        fFraction = GetFadeFraction();
        break;
    // Once the automatic stop has run out, Update calls this again on later frames, and a fade
    // under way must not start over.
    case STATE_FADING_OUT:
        return;
    default:
        break;
    }
    m_uState = STATE_FADING_OUT;
    m_fFadeLength = m_pxEvent ? m_pxEvent->m_fFadeOutTime : 0.0f;
    m_fFadeTime = fFraction * m_fFadeLength;
    // With nothing to fade, the stop and the move to the next sound happen here, so on return the
    // controller may already be playing that next sound.
    if (!(m_fFadeTime > 0.0f))
    {
        StopPlaying();
        PlayNextIfRequired();
    }
}

// Event, instance and sound index are kept, because PlayNextIfRequired needs them to go on.
// m_fFadeLength is kept too and tells StartPlaying how the last sound ended.
void Tolva_Sound_Event_Controller::StopPlaying()
{
    DeallocateSubControllers();
    if (IsUsingVoice())
    {
        Tolva_Sound_Event_System::GetNeighbours().DestroyVoice(m_xVoice);
        m_xVoice = Tolva_Audio_VoiceID();
        if (m_pxInstance)
            m_pxInstance->RemovePlayController(this);
    }
    m_ucFlags = static_cast<unsigned char>(m_ucFlags & ~FLAG_ACTIVE);
    m_uState = STATE_STOPPED;
}

// Delays, fades and variable glides follow game time unless the channel ignores game speed. The
// automatic stop and the play duration do not use this and run on frame time.
float Tolva_Sound_Event_Controller::GetDeltaTime(bool bIgnoreGameSpeed)
{
    return bIgnoreGameSpeed ? Tolva_Timers::GetFrameTime() : Tolva_Timers::GetGameTime();
}

bool Tolva_Sound_Event_Controller::Update()
{
    // Sub-controllers are stepped first, so that IsPlaying further down judges their state in this
    // frame.
    if (m_ucFlags & FLAG_NESTED)
        for (Tolva_Sound_Event_Controller* pxSub : m_apxSub)
        {
            if (!pxSub)
                break;
            pxSub->Update();
        }
    if (!IsActive())
        return false;
    if (m_ucFlags & FLAG_AUTO_STOP)
    {
        m_fAutoStop -= Tolva_Timers::GetFrameTime();
        if (m_fAutoStop <= 0.0f)
            StartFadeOut();
    }
    // The channel stays the same for the rest of the update: asked once.
    bool const bIgnoreGameSpeed = Tolva_Sound_Mixer_System::IsIgnoreGameSpeedPitch(m_xParams.m_pxChannel);
    float const fDelta = GetDeltaTime(bIgnoreGameSpeed);
    switch (m_uState)
    {
    case STATE_DELAYED:
        m_fDelay -= fDelta;
        if (m_fDelay <= 0.0f)
        {
            m_fDelay = 0.0f;
            // Brings the voice up to date before it starts. StartPlaying must come second, as it
            // may set the volume to 0 for a fade-in and this call would overwrite that.
            UpdateWhilePlaying(bIgnoreGameSpeed);
            StartPlaying();
        }
        break;
    case STATE_FADING_IN:
        m_fFadeTime += fDelta;
        if (m_fFadeTime < m_fFadeLength)
        {
            UpdateWhilePlaying(bIgnoreGameSpeed);
            break;
        }
        m_uState = STATE_PLAYING;
        // A length of 0 marks the fade as done; otherwise StartPlaying would fade in the next
        // sound of a sequence as well. The case then runs on, so a sound that has already ended is
        // noticed in the same frame.
        m_fFadeLength = m_fFadeTime = 0.0f;
        [[fallthrough]];
    case STATE_PLAYING:
        if (m_ucFlags & FLAG_DURATION)
        {
            m_fDuration -= Tolva_Timers::GetFrameTime();
            if (m_fDuration <= 0.0f)
            {
                // A duration that runs out ends this sound, not the event: after the fade-out
                // PlayNextIfRequired carries on with the sequence or the repeat.
                StartFadeOut();
                break;
            }
        }
        if (IsPlaying())
            UpdateWhilePlaying(bIgnoreGameSpeed);
        else
        {
            StopPlaying();
            PlayNextIfRequired();
        }
        break;
    case STATE_FADING_OUT:
        m_fFadeTime -= fDelta;
        if (m_fFadeTime <= 0.0f)
        {
            StopPlaying();
            PlayNextIfRequired();
        }
        else
            UpdateWhilePlaying(bIgnoreGameSpeed);
        break;
    default:
        m_ucFlags = static_cast<unsigned char>(m_ucFlags & ~FLAG_ACTIVE);
        break;
    }
    return IsActive();
}

// A nested controller plays as long as one of its sub-controllers is active. A looping voice
// counts as playing without being asked, so it takes a duration, an automatic stop or an outside
// stop to end it. For other sounds the voice decides, and a voice that is gone counts as finished.
bool Tolva_Sound_Event_Controller::IsPlaying() const
{
    if ((m_ucFlags & FLAG_NESTED) && m_apxSub[0])
    {
        for (Tolva_Sound_Event_Controller const* pxSub : m_apxSub)
        {
            if (!pxSub)
                break;
            if (pxSub->IsActive())
                return true;
        }
        return false;
    }
    if (!IsUsingVoice())
        return false;
    if (m_ucFlags & FLAG_LOOPING)
        return true;
    Tolva_Audio_Voice const* const pxVoice = Tolva_Sound_Event_System::GetNeighbours().GetVoice(m_xVoice);
    return pxVoice && pxVoice->IsPlaying();
}

// Picks what follows a finished sound: the next in a sequence, else a repeat, else the end. A
// sequence of three runs through indexes 0, 1 and 2 before a repeat is considered. StopPlaying
// must come first, as Play takes a new voice or new sub-controllers without releasing the old
// ones.
void Tolva_Sound_Event_Controller::PlayNextIfRequired()
{
    // Once the automatic stop has run out nothing follows, not even a repeat. StopPlaying has
    // already made the controller inactive.
    if ((m_ucFlags & FLAG_AUTO_STOP) && m_fAutoStop <= 0.0f)
        return;
    if (!m_pxEvent || !m_pxInstance)
        return;
    Tolva_Sound_Event const& rxEvent = *m_pxEvent;
    int const iType = rxEvent.GetPlaybackType();
    if (iType == TOLVA_SOUND_PLAYBACK_SEQUENTIAL && m_uSoundIndex + 1 < rxEvent.GetNumSounds())
    {
        ++m_uSoundIndex;
        Play(rxEvent.GetPlayableSound(m_uSoundIndex), false, m_pxEvent, m_pxInstance);
        return;
    }
    if (rxEvent.m_uFlags & Tolva_Sound_Event::FLAG_REPEAT)
    {
        // Back to the values from before the first play's draws. The distance delay is added to
        // m_fDelay on a first play, so without this it could grow from round to round.
        m_xParams = m_xSavedParams;
        Tolva_Sound_Playable const* pxSound = nullptr;
        if (iType == TOLVA_SOUND_PLAYBACK_SIMULTANEOUS || iType == TOLVA_SOUND_PLAYBACK_VARIABLE)
            pxSound = rxEvent.GetPlayableSound(m_uSoundIndex);
        else
        {
            m_uSoundIndex = 0;
            pxSound = rxEvent.GetPlayableSound();
        }
        Play(pxSound, true, m_pxEvent, m_pxInstance);
        return;
    }
    m_ucFlags = static_cast<unsigned char>(m_ucFlags & ~FLAG_ACTIVE);
}

// Current and target both start at the values the voice begins with. The sample's factors are kept
// separately because each new target is built from them.
void Tolva_Sound_Event_Controller::InitialiseVariablePlayback(float fVolume, float fPitch, Tolva_Sound_Sample const& rxSample)
{
    m_bHasVariable = true;
    m_xVariable = VariableState{};
    m_xVariable.m_fCurrentVolume = m_xVariable.m_fTargetVolume = fVolume;
    m_xVariable.m_fCurrentPitch = m_xVariable.m_fTargetPitch = fPitch;
    m_xVariable.m_fSampleVolume = rxSample.m_fVolumeFactor;
    m_xVariable.m_fSamplePitch = rxSample.m_fPitchFactor;
}

// Passes on changes in the mixer channel and in the instance's scale and fade without a new play.
// Events of the variable type take a branch of their own, in which volume and pitch also drift
// between random targets.
void Tolva_Sound_Event_Controller::UpdateWhilePlaying(bool bIgnoreGameSpeed)
{
    using namespace Tolva_Sound_Event_Instance_Local;
    if (!IsUsingVoice() || !m_pxEvent || !m_pxInstance)
        return;
    Tolva_Audio_Voice* const pxVoice = Tolva_Sound_Event_System::GetNeighbours().GetVoice(m_xVoice);
    if (!pxVoice)
        return;
    Tolva_Sound_Mixer_Channel const* const pxChannel = m_xParams.m_pxChannel;
    if (m_pxEvent->GetPlaybackType() == TOLVA_SOUND_PLAYBACK_VARIABLE)
    {
        Tolva_Sound_Event::VariableParams const* const pxRanges = m_pxEvent->GetVariableParams();
        if (!m_bHasVariable || !pxRanges)
        {
            StopPlaying();
            return;
        }
        float const* const afRange = pxRanges->m_afValues;
        float const fDelta = GetDeltaTime(bIgnoreGameSpeed);
        bool bPitchChanged = false;
        // Lets one loop step volume and pitch alike; the references write straight into
        // m_xVariable. Range values 0 and 1 are shared and give the time between targets, while 2
        // and 3 are the glide shares for volume and 4 and 5 those for pitch.
        struct Glide
        {
            float& m_rfCurrent;
            float& m_rfTarget;
            float& m_rfTimer;
            float& m_rfRate;
            float m_fFactor, m_fSaved, m_fMin, m_fMax, m_fGlideMin, m_fGlideMax;
        };
        Glide axGlides[2] = {
            {m_xVariable.m_fCurrentVolume, m_xVariable.m_fTargetVolume, m_xVariable.m_fVolumeTimer, m_xVariable.m_fVolumeRate,
             m_xVariable.m_fSampleVolume, m_xSavedParams.m_fVolume, m_pxEvent->m_fVolumeMin, m_pxEvent->m_fVolumeMax, afRange[2], afRange[3]},
            {m_xVariable.m_fCurrentPitch, m_xVariable.m_fTargetPitch, m_xVariable.m_fPitchTimer, m_xVariable.m_fPitchRate,
             m_xVariable.m_fSamplePitch, m_xSavedParams.m_fPitch, m_pxEvent->m_fPitchMin, m_pxEvent->m_fPitchMax, afRange[4], afRange[5]},
        };
        for (int i = 0; i < 2; ++i)
        {
            Glide& rx = axGlides[i];
            float const fBefore = rx.m_rfCurrent;
            rx.m_rfTimer -= fDelta;
            if (rx.m_rfTimer < 0.0f)
            {
                rx.m_rfCurrent = rx.m_rfTarget;
                // Built from the saved parameters, since m_xParams has already been through the
                // event's own draws.
                rx.m_rfTarget = rx.m_fFactor * rx.m_fSaved * Draw(rx.m_fMin, rx.m_fMax);
                rx.m_rfTimer = Draw(afRange[0], afRange[1]);
                // The glide takes a share of the time until the next target, and the value rests
                // for the remainder. A timer of 4 seconds and a share of 0.5 give a 2 second
                // glide, so going from 0.6 to 1.0 has a rate of 0.2 per second. A share of 0 jumps
                // to the target and avoids the division.
                float const fGlide = rx.m_rfTimer * Draw(rx.m_fGlideMin, rx.m_fGlideMax);
                if (fGlide > 0.0f)
                    rx.m_rfRate = (rx.m_rfTarget - rx.m_rfCurrent) / fGlide;
                else
                    rx.m_rfCurrent = rx.m_rfTarget;
            }
            else if (rx.m_rfCurrent != rx.m_rfTarget)
            {
                float const fNext = rx.m_rfCurrent + rx.m_rfRate * fDelta;
                // A step past the target is cut back to it, whichever way the value moves: from
                // 0.95 with a step of 0.1 and a target of 1.0 the result is 1.0, not 1.05.
                bool const bPassed = rx.m_rfRate > 0.0f ? fNext > rx.m_rfTarget : fNext < rx.m_rfTarget;
                rx.m_rfCurrent = bPassed ? rx.m_rfTarget : fNext;
            }
            if (i == 1)
                bPitchChanged = rx.m_rfCurrent != fBefore;
        }
        m_fBaseVolume = m_xVariable.m_fCurrentVolume;
        m_fBasePitch = m_xVariable.m_fCurrentPitch;
        ApplyVolume(*pxVoice);
        if (bPitchChanged)
            pxVoice->SetPitch(m_fBasePitch * m_pxInstance->GetPitchScale());
        return;
    }
    ApplyVolume(*pxVoice);
    pxVoice->SetPitchUsesTimescale(!bIgnoreGameSpeed);
    pxVoice->SetMasterDSPWetDry(Tolva_Sound_Mixer_System::GetMixerMasterDSPWetDryMix(pxChannel) *
                                ((m_xParams.m_ucOptions & 0x10) ? 1.0f : 0.0f));
    pxVoice->SetReverbSendLevel(Tolva_Sound_Mixer_System::GetMixerReverbSendLevel(pxChannel) *
                                ((m_xParams.m_ucOptions & 0x08) ? 1.0f : 0.0f));
}

void Tolva_Sound_Event_Controller::PositionUpdated(Tolva_Vector_3 const& rxPosition)
{
    // A sound set up without a position stays that way; a position given to the instance later
    // takes effect when the next sound is created.
    if (!(m_ucFlags & FLAG_POSITIONAL) || !IsUsingVoice())
        return;
    if (Tolva_Audio_Voice* const pxVoice = Tolva_Sound_Event_System::GetNeighbours().GetVoice(m_xVoice))
        pxVoice->SetPos(rxPosition);
}

// fScale arrives as the instance's volume scale times its fade level, so neither is multiplied in
// again here.
void Tolva_Sound_Event_Controller::VolumeScaleUpdated(float fScale)
{
    if (!IsUsingVoice())
        return;
    if (Tolva_Audio_Voice* const pxVoice = Tolva_Sound_Event_System::GetNeighbours().GetVoice(m_xVoice))
        pxVoice->SetVolume(Tolva_Sound_Mixer_System::GetMixerVolume(m_xParams.m_pxChannel) * m_fBaseVolume * fScale);
}

// Works from m_fBasePitch, so a new scale replaces the earlier one instead of stacking on it.
void Tolva_Sound_Event_Controller::PitchScaleUpdated(float fScale)
{
    if (!IsUsingVoice())
        return;
    if (Tolva_Audio_Voice* const pxVoice = Tolva_Sound_Event_System::GetNeighbours().GetVoice(m_xVoice))
        pxVoice->SetPitch(m_fBasePitch * fScale);
}

// ---------------------------------------------------------------- instance

void Tolva_Sound_Event_Instance::Reset()
{
    // Reset neither lowers the active count nor unqueues the mixer preset, and it clears the
    // fields that tell whether either is due. A started instance therefore has to go through Stop.
    m_uGroupHash = 0;
    m_uQueuedPresetHash = 0;
    m_pxEvent = nullptr;
    m_pxPhonon = nullptr;
    m_fStartTime = 0.0f;
    m_fVolumeScale = 1.0f;
    m_fPitchScale = 1.0f;
    m_fFadeOutRate = 0.0f;
    m_fFadeLevel = 1.0f;
    m_fCullRadius = 0.0f;
    m_bPlaying = false;
    m_bStarted = false;
    m_bEndless = false;
    m_bRangeTracking = false;
    m_bHasPosition = false;
    m_bFadingOut = false;
    if (m_iIntroHandle != -1)
        Tolva_Sound_Event_System::Stop(m_iIntroHandle, 0.0f, true);
    DeallocateControllers();
}

void Tolva_Sound_Event_Instance::DeallocateControllers()
{
    // Freeing a controller changes m_apxVoices through RemovePlayController, so the loop runs over
    // m_apxPlay and the voice list is cleared afterwards.
    for (Tolva_Sound_Event_Controller*& rpxController : m_apxPlay)
        Tolva_Sound_Event_DeallocateController(rpxController);
    m_uNumVoiceControllers = 0;
    for (Tolva_Sound_Event_Controller*& rpxController : m_apxVoices)
        rpxController = nullptr;
}

void Tolva_Sound_Event_Instance::SetPosition(Tolva_Vector_3 const& rxPosition)
{
    m_xPosition = rxPosition;
    m_bHasPosition = true;
    // Nested controllers put themselves on the same list, so they get the new position too.
    for (unsigned int u = 0; u < m_uNumVoiceControllers; ++u)
        m_apxVoices[u]->PositionUpdated(rxPosition);
    if (m_iIntroHandle != -1 && Tolva_Sound_Event_System::IsPlaying(m_iIntroHandle))
        Tolva_Sound_Event_System::UpdatePosition(m_iIntroHandle, rxPosition);
}

// Update also calls this with an unchanged scale during a fade-out, to pass the new fade level on
// to the voices.
void Tolva_Sound_Event_Instance::SetVolumeScale(float fScale)
{
    m_fVolumeScale = fScale;
    for (unsigned int u = 0; u < m_uNumVoiceControllers; ++u)
        m_apxVoices[u]->VolumeScaleUpdated(m_fFadeLevel * fScale);
    if (m_iIntroHandle != -1)
        Tolva_Sound_Event_System::SetVolumeScale(m_iIntroHandle, fScale);
}

void Tolva_Sound_Event_Instance::SetPitchScale(float fScale)
{
    m_fPitchScale = fScale;
    for (unsigned int u = 0; u < m_uNumVoiceControllers; ++u)
        m_apxVoices[u]->PitchScaleUpdated(fScale);
    if (m_iIntroHandle != -1)
        Tolva_Sound_Event_System::SetPitchScale(m_iIntroHandle, fScale);
}

// An event limit of 0 selects the system's default. If the result is still 0, UpdateRangeCulling
// treats it as no limit.
unsigned int Tolva_Sound_Event_Instance::GetLimit() const
{
    if (!m_pxEvent)
        return 0;
    return m_pxEvent->m_uMaxInstances ? m_pxEvent->m_uMaxInstances : Tolva_Sound_Event_System::s_uDefaultMaxInstances;
}

void Tolva_Sound_Event_Instance::Play()
{
    if (!m_pxEvent)
        return;
    Tolva_Sound_Event_System::InstancePlayed(this);
    m_bEndless = m_pxEvent->IsEndlessPlayback();
    m_fCullRadius = m_pxEvent->GetMaxOuterRadius();
    // Without a group the event's own hash serves as one, so its instances are counted against
    // each other.
    m_uGroupHash = m_pxEvent->m_uInstanceGroupHash ? m_pxEvent->m_uInstanceGroupHash : m_pxEvent->GetHash();
    m_bPlaying = true;
    if (m_bEndless && m_bHasPosition)
    {
        // A positioned endless event may start and stop many times as it comes in and out of
        // range, so its start is left to UpdateRangeCulling. One placed by a phonon is not tracked
        // and starts at once.
        m_bRangeTracking = m_pxPhonon == nullptr;
        if (m_bRangeTracking)
            UpdateRangeCulling(true);
        else
            PlayInternal(true);
        return;
    }
    m_bRangeTracking = false;
    PlayInternal(true);
}

// The phonon is kept by address and read again whenever a sound is created, so it must outlive the
// playback. The position is set before Play so that an intro gets it as well.
void Tolva_Sound_Event_Instance::Play(Tolva_Phonon const& rxPhonon)
{
    m_pxEvent = rxPhonon.m_pxEvent;
    m_pxPhonon = &rxPhonon;
    SetPosition(rxPhonon.m_xPosition);
    SetVolumeScale(rxPhonon.m_fVolumeScale);
    Play();
}

// Starts a tracked instance that is in range and stops one that has left it. StopInternal keeps
// the event, position and group, so a later call can start it again. A cull radius at or above
// kfNoRangeLimit skips the range test. Update passes false, so an instance started from there has
// no intro.
void Tolva_Sound_Event_Instance::UpdateRangeCulling(bool bPlayIntro)
{
    if (!m_bRangeTracking)
        return;
    if (m_fCullRadius < Tolva_Sound_Event::kfNoRangeLimit)
    {
        bool const bInRange = Tolva_Sound_Event_System::IsSphereInRange(m_xPosition, m_fCullRadius);
        if (m_bStarted)
        {
            if (!bInRange)
                StopInternal();
            return;
        }
        if (!bInRange)
            return;
    }
    else if (m_bStarted)
        return;
    // At the limit the instance keeps waiting and tries again on the next update: with a limit of
    // 3 and 3 active, it starts once the count has dropped to 2.
    unsigned int const uLimit = GetLimit();
    if (m_uGroupHash && uLimit && Tolva_Sound_Event_System::GetNumActiveInstances(m_uGroupHash) >= uLimit)
        return;
    PlayInternal(bPlayIntro);
}

void Tolva_Sound_Event_Instance::PlayInternal(bool bPlayIntro)
{
    using namespace Tolva_Sound_Event_Instance_Local;
    // The flag goes up together with the active count. Stop and StopInternal lower the count only
    // while the flag is set, which keeps the two in step.
    m_bStarted = true;
    if (m_uGroupHash)
        Tolva_Sound_Event_System::AddToActiveInstanceCount(this);
    unsigned int const uPreset = m_pxEvent->m_uMixerPresetHash;
    if (uPreset && Tolva_Sound_Mixer_System::QueuePreset(uPreset, m_pxEvent->m_fMixerPresetBlendTime, m_pxEvent->m_fMixerPresetDuration))
    {
        // The hash is remembered when neither the event nor the preset sets a time, and stopping
        // then takes the preset off the queue. With a time on either one, this instance leaves the
        // preset alone.
        Tolva_Sound_Mixer_Preset const* const pxPreset = Tolva_Sound_Mixer_System::FindPresetInternal(uPreset);
        if (pxPreset && !(m_pxEvent->m_fMixerPresetDuration > 0.0f) && !(pxPreset->m_fMinimumTime > 0.0f))
            m_uQueuedPresetHash = uPreset;
    }
    m_pxEvent->m_fLastPlayTime = SecondsSinceStart();
    if (bPlayIntro && m_pxEvent->m_uIntroEventHash)
        PlayIntroEvent();
    // With FLAG_INTRO_FIRST the main event waits until Update sees the intro finish. If no intro
    // came about the handle is still -1, and the main event must play now because nothing would
    // start it later.
    if (m_iIntroHandle == -1 || !(m_pxEvent->m_uFlags & Tolva_Sound_Event::FLAG_INTRO_FIRST))
        PlayMainEvent();
}

void Tolva_Sound_Event_Instance::PlayIntroEvent()
{
    using namespace Tolva_Sound_Event_Instance_Local;
    if (m_iIntroHandle != -1)
        return;
    Tolva_Sound_Event const* const pxIntro = FindLinkedEvent(m_pxEvent->m_uIntroEventHash);
    // An endless intro could hold back the main event for good, and links of its own would chain
    // further events.
    if (!pxIntro || pxIntro->IsEndlessPlayback() || pxIntro->m_uIntroEventHash || pxIntro->m_uOutroEventHash)
        return;
    Tolva_Sound_Event_System::PlayEvent(pxIntro, &m_iIntroHandle, m_bHasPosition ? &m_xPosition : nullptr, m_fVolumeScale, m_uGuid, 1.0f);
}

void Tolva_Sound_Event_Instance::PlayMainEvent()
{
    m_fStartTime = Tolva_Sound_Event_Instance_Local::LocalTime();
    if (m_uGroupHash && m_bStarted)
        Tolva_Sound_Event_System::ActiveInstanceRestarted(this);
    m_fFadeLevel = 1.0f;
    int const iType = m_pxEvent->GetPlaybackType();
    if (iType != TOLVA_SOUND_PLAYBACK_SIMULTANEOUS && iType != TOLVA_SOUND_PLAYBACK_VARIABLE)
    {
        // An occupied slot is left as it is, since allocating into it would lose the controller it
        // holds.
        if (!m_apxPlay[0] && Tolva_Sound_Event_AllocateController(m_apxPlay[0]))
            m_apxPlay[0]->Play(m_pxEvent->GetPlayableSound(), true, m_pxEvent, this);
        return;
    }
    if (PlaySamplesTogether())
        return;
    unsigned int u = 0;
    for (unsigned int uSound = 0; uSound < m_pxEvent->GetNumSounds() && uSound < kuMaxControllers; ++uSound)
    {
        // Slots fill without gaps; a sound without a controller is not played.
        if (!Tolva_Sound_Event_AllocateController(m_apxPlay[u]))
            continue;
        m_apxPlay[u]->Play(m_pxEvent->GetPlayableSound(uSound), true, m_pxEvent, this);
        // Advances only after a controller was granted: Update stops at the first empty slot and
        // would miss those behind a gap.
        ++u;
    }
}

// Whether every sound the event plays together is a sample and nothing
// between their plays draws from the sound generator (a random spatial
// source does, in each voice's set-up): then the controllers are taken first
// (the pool stays as the one-by-one plays would find it: a sample's play
// takes no controller, so once one is refused all later ones are) and every
// draw of every play comes in one take of the lock, in the order the plays
// would make them.
bool Tolva_Sound_Event_Instance::PlaySamplesTogether()
{
    Tolva_Sound_Event const& rxEvent = *m_pxEvent;
    unsigned int const uSounds = rxEvent.GetNumSounds() < kuMaxControllers ? rxEvent.GetNumSounds() : kuMaxControllers;
    if (rxEvent.m_iSpatialMode == 0 && (rxEvent.m_iSpatialSource == TOLVA_AUDIO_SPATIAL_SOURCE_RANDOM_AROUND_LISTENER ||
                                        rxEvent.m_iSpatialSource == TOLVA_AUDIO_SPATIAL_SOURCE_RANDOM_FIXED_SOUNDFIELD))
        return false;
    for (unsigned int u = 0; u < uSounds; ++u)
        if (Tolva_Sound_Playable const* const pxSound = rxEvent.GetPlayableSound(u); !pxSound || !pxSound->IsSample())
            return false;
    unsigned int uTaken = 0;
    while (uTaken < uSounds && Tolva_Sound_Event_AllocateController(m_apxPlay[uTaken]))
        ++uTaken;
    // Counts as handled though nothing sounds, as the one-by-one loop would get no controller
    // either.
    if (uTaken == 0)
        return true;
    unsigned int const uPerPlay = Tolva_Sound_Event_Controller::GetNumFirstSampleDraws(rxEvent);
    // The values are packed by uPerPlay, not by kuMaxDraws: with 4 draws a play, the third
    // controller reads from index 8.
    float afDrawn[kuMaxControllers * Tolva_Sound_Event_Controller::kuMaxDraws];
    Tolva_Sound_Random::GetGenerator().GetUnitFloats(afDrawn, uTaken * uPerPlay);
    for (unsigned int u = 0; u < uTaken; ++u)
        m_apxPlay[u]->PlayFirstSample(static_cast<Tolva_Sound_Sample const&>(*rxEvent.GetPlayableSound(u)), rxEvent, *this,
                                      afDrawn + u * uPerPlay);
    return true;
}

void Tolva_Sound_Event_Instance::PlayOutroEvent()
{
    bool bOwnPlayed = false;
    // Nested controllers are on this list too, so nested events get their outros as well. The main
    // event's outro plays once however many of its voices are sounding, and also when none is
    // left.
    for (Tolva_Sound_Event_Controller const* pxController : m_apxVoices)
    {
        if (!pxController || !pxController->GetEvent())
            continue;
        if (pxController->GetEvent() != m_pxEvent)
            PlayOutroEventInternal(*pxController->GetEvent());
        else if (!bOwnPlayed)
        {
            bOwnPlayed = true;
            PlayOutroEventInternal(*m_pxEvent);
        }
    }
    if (!bOwnPlayed && m_pxEvent)
        PlayOutroEventInternal(*m_pxEvent);
}

void Tolva_Sound_Event_Instance::PlayOutroEventInternal(Tolva_Sound_Event const& rxEvent)
{
    Tolva_Sound_Event const* const pxOutro = Tolva_Sound_Event_Instance_Local::FindLinkedEvent(rxEvent.m_uOutroEventHash);
    if (!pxOutro || pxOutro->IsEndlessPlayback() || pxOutro->m_uOutroEventHash)
        return;
    // Played without a handle, so the instance keeps no hold on the outro and Reset has nothing to
    // stop it by.
    Tolva_Sound_Event_System::PlayEvent(pxOutro, nullptr, m_bHasPosition ? &m_xPosition : nullptr, m_fVolumeScale, m_uGuid, 1.0f);
}

void Tolva_Sound_Event_Instance::Update()
{
    if (m_bFadingOut)
    {
        // A fade time of 0.5 seconds gives a rate of 2, so a frame of 0.1 seconds takes the level
        // from 1 to 0.8.
        m_fFadeLevel -= m_fFadeOutRate * Tolva_Timers::GetFrameTime();
        if (m_fFadeLevel <= 0.0f)
        {
            Stop();
            return;
        }
        SetVolumeScale(m_fVolumeScale);
    }
    if (m_bRangeTracking)
    {
        UpdateRangeCulling(false);
        // A tracked instance counts as playing even while it is silent and out of range, because a
        // later update may start it again.
        m_bPlaying = true;
    }
    else
        m_bPlaying = false;
    if (!m_bStarted)
        return;
    // Noted before FinishedWithHandle is called, as the checks below need to know whether this
    // update began with an intro.
    bool const bHadIntro = m_iIntroHandle != -1;
    if (bHadIntro)
    {
        m_bPlaying = true;
        if (!Tolva_Sound_Event_System::IsPlaying(m_iIntroHandle))
        {
            Tolva_Sound_Event_System::FinishedWithHandle(m_iIntroHandle);
            if (!m_bFadingOut && m_pxEvent && (m_pxEvent->m_uFlags & Tolva_Sound_Event::FLAG_INTRO_FIRST))
                PlayMainEvent();
        }
        if (!m_pxEvent || (m_pxEvent->m_uFlags & Tolva_Sound_Event::FLAG_INTRO_FIRST))
            return;
    }
    for (Tolva_Sound_Event_Controller* pxController : m_apxPlay)
    {
        if (!pxController)
            break;
        if (pxController->Update())
            m_bPlaying = true;
    }
    // The natural end. The outro goes first because it reads the voice list, which StopInternal
    // empties. A fade-out is excluded, as it ends through Stop once the level reaches 0.
    if (!bHadIntro && !m_bPlaying && !m_bFadingOut)
    {
        if (m_pxEvent && m_pxEvent->m_uOutroEventHash)
            PlayOutroEvent();
        StopInternal();
    }
}

// A negative time asks for the event's own fade-out time, and 0 stops at once. The outro is
// started before that, since Stop clears the event and position it needs. A second call in
// mid-fade keeps the level reached and changes only the rate.
void Tolva_Sound_Event_Instance::FadeOut(float fTime, bool bPlayOutro)
{
    if (!m_bStarted)
    {
        Stop();
        return;
    }
    if (bPlayOutro)
        PlayOutroEvent();
    if (fTime < 0.0f)
    {
        if (!m_pxEvent)
        {
            Stop();
            return;
        }
        fTime = m_pxEvent->m_fFadeOutTime;
    }
    if (fTime > 0.0f)
    {
        m_bFadingOut = true;
        m_fFadeOutRate = 1.0f / fTime;
    }
    else
        Stop();
}

// Gives back what PlayInternal took: the preset, the place in the active count and the
// controllers. m_bStarted is cleared last, as the count is lowered only while it is set.
void Tolva_Sound_Event_Instance::StopInternal()
{
    if (m_uQueuedPresetHash)
        Tolva_Sound_Mixer_System::UnqueuePreset(m_uQueuedPresetHash, -1.0f);
    m_uQueuedPresetHash = 0;
    if (m_uGroupHash && m_bStarted)
        Tolva_Sound_Event_System::RemoveFromActiveInstanceCount(this);
    DeallocateControllers();
    m_bStarted = false;
}

// Count and preset are released ahead of Reset, which clears the hash and the flag tested here.
void Tolva_Sound_Event_Instance::Stop()
{
    if (m_uGroupHash && m_bStarted)
        Tolva_Sound_Event_System::RemoveFromActiveInstanceCount(this);
    if (m_uQueuedPresetHash)
        Tolva_Sound_Mixer_System::UnqueuePreset(m_uQueuedPresetHash, -1.0f);
    m_uQueuedPresetHash = 0;
    Reset();
}

// When the list is full the controller is left off it: its updates go on, but position and scale
// changes are not passed to it directly.
void Tolva_Sound_Event_Instance::AddPlayController(Tolva_Sound_Event_Controller* pxController)
{
    if (m_uNumVoiceControllers < kuMaxControllers)
        m_apxVoices[m_uNumVoiceControllers++] = pxController;
}

void Tolva_Sound_Event_Instance::RemovePlayController(Tolva_Sound_Event_Controller* pxController)
{
    for (unsigned int u = 0; u < m_uNumVoiceControllers; ++u)
        if (m_apxVoices[u] == pxController)
        {
            // The last entry fills the hole, so the order is not kept: removing A from A, B, C
            // leaves C, B. A forward loop over the list must not remove entries as it goes, or it
            // would skip the one moved in.
            m_apxVoices[u] = m_apxVoices[--m_uNumVoiceControllers];
            m_apxVoices[m_uNumVoiceControllers] = nullptr;
            return;
        }
}

// The largest inner radius among the top-level controllers' events, or 0 with no controllers.
// Sub-controllers are not looked at.
float Tolva_Sound_Event_Instance::GetInnerRadius() const
{
    float fRadius = 0.0f;
    for (Tolva_Sound_Event_Controller const* pxController : m_apxPlay)
        if (pxController && pxController->GetEvent() && pxController->GetEvent()->m_fInnerRadius > fRadius)
            fRadius = pxController->GetEvent()->m_fInnerRadius;
    return fRadius;
}

float Tolva_Sound_Event_Instance::GetOuterRadius() const
{
    float fRadius = 0.0f;
    for (Tolva_Sound_Event_Controller const* pxController : m_apxPlay)
        if (pxController && pxController->GetEvent() && pxController->GetEvent()->m_fOuterRadius > fRadius)
            fRadius = pxController->GetEvent()->m_fOuterRadius;
    return fRadius;
}

unsigned int Tolva_Sound_Event_Instance::GetNumControllers() const
{
    unsigned int uCount = 0;
    for (Tolva_Sound_Event_Controller const* pxController : m_apxPlay)
        if (pxController)
            uCount += 1 + pxController->GetNumSubControllers();
    return uCount;
}

unsigned int Tolva_Sound_Event_Instance::GetNumVoices() const
{
    unsigned int uCount = 0;
    // Entries below the count are not null, because a removal closes its gap, so no test is
    // needed.
    for (unsigned int u = 0; u < m_uNumVoiceControllers; ++u)
        if (m_apxVoices[u]->IsUsingVoice())
            ++uCount;
    return uCount;
}

// Holds culling off for the first 0.1 seconds after PlayMainEvent set the start time: a start at
// 5.0 gives false at 5.05 and true at 5.2.
bool Tolva_Sound_Event_Instance::ShouldAllowCulling() const
{
    return Tolva_Sound_Event_Instance_Local::LocalTime() - m_fStartTime > 0.1f;
}
