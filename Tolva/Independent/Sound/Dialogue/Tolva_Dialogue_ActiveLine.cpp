// The playback of one dialogue line: intro, voice, outro, and the subtitle,
// animations and mixer preset that go with it.
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_ActiveLine.h"

#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Player.h"
#include "Tolva/Independent/FacialAnimation/Tolva_FacialAnimation_AnimationHandler.h"
#include "Tolva/Independent/FacialAnimation/Tolva_FacialAnimation_System.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Event.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Event_Template.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Line.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Line_Template.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Storage.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Subtitles.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Voice.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"

namespace Tolva_Dialogue_ActiveLine_Local
{
namespace
{
// The same number is the default speaker in the event's saved fields, so an event started without
// a speaker or mappings hands its lines this value, meaning no speaker.
constexpr unsigned int kuNoGuid = 999;

Tolva_FacialAnimation_AnimationHandler* FaceOf(unsigned int uGuid)
{
    return uGuid == kuNoGuid ? nullptr : Tolva_FacialAnimation_System::FindAnimationHandler(uGuid);
}

float ChannelVolume(Tolva_Sound_Mixer_Channel const* pxChannel)
{
    // Without a mixer channel the factor is 1, which leaves the volume product in
    // UpdateVoiceLevels unchanged.
    return pxChannel ? pxChannel->GetFinalVolume() : 1.0f;
}
} // namespace
} // namespace Tolva_Dialogue_ActiveLine_Local

Tolva_Dialogue_ActiveLine::~Tolva_Dialogue_ActiveLine()
{
    // The saved flag says that this line has a preset in the queue. Since it is part of the
    // checkpoint record, a line read back with the flag set also takes the preset out here.
    if (m_xSaved.m_bMixerPresetQueued)
        if (Tolva_Dialogue_Event_Template const* pxTemplate = FindTemplate())
            if (pxTemplate->m_uMixerPresetHash)
                Tolva_Sound_Mixer_System::UnqueuePreset(pxTemplate->m_uMixerPresetHash, -1.0f);
    StopPlayback();
}

void Tolva_Dialogue_ActiveLine::SetPosition(Tolva_Vector_3 const& rxPosition)
{
    m_xSaved.m_afPosition[0] = rxPosition.x;
    m_xSaved.m_afPosition[1] = rxPosition.y;
    m_xSaved.m_afPosition[2] = rxPosition.z;
    m_xSaved.m_bHasPosition = true;
}

bool Tolva_Dialogue_ActiveLine::GetGuidForNotification(unsigned int& ruGuid, int& riValue) const
{
    // Both outputs are written in either case, so a caller that ignores the result reads the
    // no-speaker guid and 0 instead of stale values.
    if (m_xSaved.m_uNotificationGuid == Tolva_Dialogue_ActiveLine_Local::kuNoGuid)
    {
        ruGuid = Tolva_Dialogue_ActiveLine_Local::kuNoGuid;
        riValue = 0;
        return false;
    }
    ruGuid = m_xSaved.m_uNotificationGuid;
    riValue = m_xSaved.m_iNotificationValue;
    return true;
}

Tolva_Dialogue_Line const* Tolva_Dialogue_ActiveLine::FindLine() const
{
    return Tolva_Dialogue_Storage::FindLine(m_xSaved.m_uLineHash);
}

Tolva_Dialogue_Event_Template* Tolva_Dialogue_ActiveLine::FindTemplate() const
{
    return Tolva_Dialogue_Storage::FindEventTemplate(m_xSaved.m_uTemplateHash);
}

bool Tolva_Dialogue_ActiveLine::IsVoiceOver() const
{
    Tolva_Dialogue_Event_Template const* pxTemplate = FindTemplate();
    // An unknown template counts as not being a voice-over, so such a line needs a position to go
    // on playing.
    return pxTemplate && pxTemplate->IsVoiceOver();
}

float Tolva_Dialogue_ActiveLine::GetPrePlayDelay() const
{
    Tolva_Dialogue_Event_Template const* pxTemplate = FindTemplate();
    return pxTemplate && pxTemplate->HasFlag(Tolva_Dialogue_Event_Template::FLAG_PRE_PLAY_DELAY) ? kfPrePlayDelay : 0.0f;
}

float Tolva_Dialogue_ActiveLine::DistanceToListener(Tolva_Vector_3 const& rxPosition) const
{
    // Distance is measured to listener 0 alone. A speaker 3 away on one axis and 4 on another is
    // at distance 5.
    return (rxPosition - Tolva_Audio_System::GetListener(0)->GetPosition()).Magnitude();
}

Tolva_Entity* Tolva_Dialogue_ActiveLine::FindEntity() const
{
    if (m_xSaved.m_uSpeakerGuid == Tolva_Dialogue_ActiveLine_Local::kuNoGuid)
        return nullptr;
    return Tolva_Entity_Client::s_xList.FindEntity(m_xSaved.m_uSpeakerGuid, true);
}

bool Tolva_Dialogue_ActiveLine::GetSoundPosition(Tolva_Vector_3& rxPosition) const
{
    Tolva_Vector_3 const xExplicit(m_xSaved.m_afPosition[0], m_xSaved.m_afPosition[1], m_xSaved.m_afPosition[2]);
    // Without a speaker the explicit position is the one source. With a speaker, that speaker must
    // be found even when an explicit position then overrides where it stands, so a line ends when
    // its speaker disappears.
    if (m_xSaved.m_uSpeakerGuid == Tolva_Dialogue_ActiveLine_Local::kuNoGuid)
    {
        if (m_xSaved.m_bHasPosition)
            rxPosition = xExplicit;
        return m_xSaved.m_bHasPosition;
    }
    // The search writes to a local, so a failed lookup leaves the caller's vector untouched.
    Tolva_Vector_3 xFound;
    if (!FindSpeakerPosition(m_xSaved.m_uSpeakerGuid, xFound))
        return false;
    rxPosition = m_xSaved.m_bHasPosition ? xExplicit : xFound;
    return true;
}

// The speaker's client entity first, then a cutscene actor of that guid,
// then a player entity of that guid.
bool Tolva_Dialogue_ActiveLine::FindSpeakerPosition(unsigned int uGuid, Tolva_Vector_3& rxPosition)
{
    // An entity that exists but gives no position does not end the search; the cutscene actor and
    // the player are still tried.
    if (Tolva_Entity const* const pxSpeaker = Tolva_Entity_Client::s_xList.FindEntity(uGuid, true))
        if (pxSpeaker->GetPositionForDialogue(rxPosition))
            return true;
    if (Tolva_Cutscene_Actor const* const pxActor = Tolva_Cutscene_System::s_xHandler.FindCutsceneActor(uGuid))
    {
        rxPosition = pxActor->GetPositionForDialogue();
        return true;
    }
    Tolva_Entity_Player const* const pxPlayer = Tolva_Entity_Player::s_xList.FindEntity(uGuid, true);
    return pxPlayer && pxPlayer->GetPositionForDialogue(rxPosition);
}

void Tolva_Dialogue_ActiveLine::Play(unsigned int uLineHash, unsigned int uSpeakerGuid, unsigned int uTemplateHash)
{
    // The three values must be stored before ChangeState, which finds the template and line, and
    // the speaker's position, through them.
    m_xSaved.m_uLineHash = uLineHash;
    m_xSaved.m_uSpeakerGuid = uSpeakerGuid;
    m_xSaved.m_uTemplateHash = uTemplateHash;
    ChangeState(STATE_INTRO);
}

void Tolva_Dialogue_ActiveLine::ChangeState(int iState)
{
    // Without a template the state is recorded and nothing else happens: no voice, sound or
    // animation is started.
    Tolva_Dialogue_Event_Template const* pxTemplate = FindTemplate();
    if (!pxTemplate)
    {
        m_iState = iState;
        return;
    }
    switch (iState)
    {
    case STATE_INTRO:
        // This has to come before PrepareVoice, since it may make the line silent or swap in the
        // distant line, and both decide which voice is created, if one is.
        PerformPreIntroActions();
        // The voice is created here without being started, so it can get ready while the intro
        // sound and the pre-play delay run. If it can't be prepared, the line goes idle before its
        // intro sound is heard.
        if (!PrepareVoice(0.0f, false))
        {
            m_iState = STATE_IDLE;
            return;
        }
        PlaySoundEvent(pxTemplate->m_uIntroEventHash);
        break;
    case STATE_PRE_PLAY:
        // Taken from the unscaled clock, the same one UpdateByState compares against, so the
        // pre-play delay does not stretch or shrink with game speed.
        m_fPrePlayStartTime = Tolva_Timers::GetLocalUnscaledTime();
        PerformPrePlayActions();
        break;
    case STATE_PLAYING:
        PlaySoundEvent(pxTemplate->m_uPlayEventHash);
        // A silent line counts as started too, so its post-play actions also become pending. If no
        // voice exists the state still changes, and UpdatePlaying then moves on to the outro.
        if (StartVoice())
            m_bPostPlayPending = true;
        break;
    case STATE_OUTRO:
        PlaySoundEvent(pxTemplate->m_uOutroEventHash);
        break;
    default:
        break;
    }
    m_iState = iState;
}

void Tolva_Dialogue_ActiveLine::PerformPreIntroActions()
{
    Tolva_Dialogue_Event_Template const* pxTemplate = FindTemplate();
    Tolva_Vector_3 xPosition;
    if (!pxTemplate || !GetSoundPosition(xPosition))
        return;
    float const fDistance = DistanceToListener(xPosition);
    // Far outside the outer radius the line runs silently on a timer. Otherwise, with a distant
    // line distance of 20, a speaker at 30 gets the distant line if there is one, while one at
    // exactly 20 keeps the normal line.
    if (fDistance > pxTemplate->m_fOuterRadius + kfSilentBeyondOuter)
        m_bSilent = true;
    else if (fDistance > pxTemplate->m_fDistantLineDistance && m_xSaved.m_uDistantLineHash)
        m_xSaved.m_uLineHash = m_xSaved.m_uDistantLineHash;
}

bool Tolva_Dialogue_ActiveLine::PrepareVoice(float fStartOffset, bool bStart)
{
    using namespace Tolva_Dialogue_ActiveLine_Local;
    Tolva_Dialogue_Line const* pxLine = FindLine();
    if (!pxLine)
        return false;
    Tolva_Dialogue_Event_Template* pxTemplate = FindTemplate();
    if (!pxTemplate)
        pxTemplate = Tolva_Dialogue_Storage::FindEventTemplate(Tolva_Dialogue_Event::kuDefaultTemplateHash);
    Tolva_Dialogue_Line_Template const* pxLineTemplate = Tolva_Dialogue_Storage::FindLineTemplate(pxLine->m_uTemplateHash);
    // A line whose own template is unknown falls back to the default line template, which then
    // decides whether it is streamed.
    if (!pxLineTemplate)
        pxLineTemplate = Tolva_Dialogue_Storage::FindLineTemplate(Tolva_Dialogue_Line::kuDefaultTemplateHash);
    if (!pxTemplate || !pxLineTemplate)
        return false;
    // A silent line gets no voice. Its duration becomes a countdown that UpdatePlaying runs in the
    // voice's place, and the result is true so that the states carry on as usual.
    if (m_bSilent)
    {
        m_fSilentTimeRemaining = pxLine->m_fDuration;
        return true;
    }
    Tolva_Vector_3 xPosition;
    bool const bHasPosition = GetSoundPosition(xPosition);
    // A voice-over needs no place in the world. Any other line without a position can't be played.
    if (!pxTemplate->IsVoiceOver() && !bHasPosition)
        return false;
    // The old voice goes first, because the assignment below overwrites the handle that is needed
    // to destroy it.
    Tolva_Audio_System::DestroyVoice(m_xVoice);
    // The start offset goes to streamed voices alone; a voice that is not streamed is created
    // without it.
    m_xVoice = pxLineTemplate->m_bStreamed
                   ? Tolva_Audio_System::CreateStreamingVoice(pxLine->m_uStreamHash, 0, fStartOffset, pxTemplate->m_uVoiceCreationWord)
                   : Tolva_Audio_System::CreateVoice(pxLine->m_uStreamHash, 0, 1.0f, pxTemplate->m_uVoiceCreationWord);
    Tolva_Audio_Voice* pxVoice = Tolva_Audio_System::GetVoice(m_xVoice);
    if (!pxVoice)
        return false;
    Tolva_Sound_Mixer_Channel* pxChannel = pxTemplate->GetMixerChannel();
    Tolva_Sound_Mixer_Channel_Settings const xDefaults;
    Tolva_Sound_Mixer_Channel_Settings const& rxChannel = pxChannel ? pxChannel->GetSettings() : xDefaults;
    // A voice-over stays unplaced even when a position is known, which also turns off its
    // occlusion and distance filtering below.
    bool const bPlaced = bHasPosition && !pxTemplate->IsVoiceOver();
    // Levels are set before any start, so the first sound is already at the right volume.
    UpdateVoiceLevels();
    // Occlusion needs three things at once: a placed voice, a channel that uses it and the
    // template's flag. Distance filtering follows the same pattern with its own setting and flag.
    pxVoice->SetOcclusionScaleFactor(
        bPlaced && rxChannel.m_bUseOcclusion && pxTemplate->HasFlag(Tolva_Dialogue_Event_Template::FLAG_OCCLUSION) ? 1.0f : 0.0f);
    pxVoice->SetUsingDistanceFiltering(bPlaced && rxChannel.m_bUseDistanceFilter &&
                                       pxTemplate->HasFlag(Tolva_Dialogue_Event_Template::FLAG_DISTANCE_FILTER));
    if (pxTemplate->HasFlag(Tolva_Dialogue_Event_Template::FLAG_DISTANCE_FILTER_OVERRIDE))
        pxVoice->SetDistanceFilterOverrides(pxTemplate->m_afDistanceFilterOverride[0], pxTemplate->m_afDistanceFilterOverride[1]);
    pxVoice->SetPitchUsesTimescale(!rxChannel.m_bIgnoreGameSpeedPitch);
    pxVoice->SetContributesToHDR(pxTemplate->HasFlag(Tolva_Dialogue_Event_Template::FLAG_HDR));
    if (bPlaced)
    {
        pxVoice->SetSpatialisationSource(TOLVA_AUDIO_SPATIAL_SOURCE_POSITION);
        pxVoice->SetPositional(true);
        pxVoice->SetPos(xPosition);
        pxVoice->SetRadii(pxTemplate->m_fInnerRadius, pxTemplate->m_fOuterRadius);
    }
    // A pause that came before the voice existed is applied now, since Pause could then do no more
    // than set the flag.
    if (m_bPaused)
        pxVoice->Pause();
    if (bStart)
        pxVoice->Start();
    return true;
}

void Tolva_Dialogue_ActiveLine::UpdateVoiceLevels()
{
    Tolva_Audio_Voice* pxVoice = Tolva_Audio_System::GetVoice(m_xVoice);
    Tolva_Dialogue_Event_Template* pxTemplate = FindTemplate();
    if (!pxVoice || !pxTemplate)
        return;
    Tolva_Sound_Mixer_Channel const* pxChannel = pxTemplate->GetMixerChannel();
    float const fChannelVolume = Tolva_Dialogue_ActiveLine_Local::ChannelVolume(pxChannel);
    // A gain of 0.5, a template volume of 0.8 and a channel volume of 0.5 give 0.2. UpdatePlaying
    // repeats this while the voice plays, so later changes to any factor are heard.
    pxVoice->SetVolume(m_xSaved.m_fGain * pxTemplate->m_fVolume * fChannelVolume);
    float const fReverb = pxChannel ? pxChannel->GetSettings().m_fReverbSendLevel : 1.0f;
    // Without the template's flag the send is 0, whatever level the channel asks for.
    pxVoice->SetReverbSendLevel(pxTemplate->HasFlag(Tolva_Dialogue_Event_Template::FLAG_REVERB_SEND) ? fReverb : 0.0f);
    pxVoice->SetMasterDSPWetDry(pxChannel ? pxChannel->GetSettings().m_fMasterDSPWetDryMix : 1.0f);
}

bool Tolva_Dialogue_ActiveLine::StartVoice()
{
    if (m_bSilent)
        return true;
    Tolva_Audio_Voice* pxVoice = Tolva_Audio_System::GetVoice(m_xVoice);
    if (!pxVoice)
        return false;
    // The voice may be running already when a silent line resumed before reaching this state, so
    // it is not started a second time.
    if (!pxVoice->IsPlaying())
        pxVoice->Start();
    return true;
}

void Tolva_Dialogue_ActiveLine::PlaySoundEvent(unsigned int uHash)
{
    // Hash 0 means no sound for this stage. The handle is left alone, so a sound from an earlier
    // stage is still tracked and the outro, for example, waits for it to end.
    if (uHash == 0)
        return;
    // Clearing the handle first means that the early return below leaves none behind.
    m_iSoundEventHandle = -1;
    Tolva_Sound_Event const* pxEvent = Tolva_Sound_Event_Storage::FindEvent(uHash);
    Tolva_Vector_3 xPosition;
    bool const bHasPosition = GetSoundPosition(xPosition);
    // The same rule as for the voice: a sound without a position is played for voice-overs alone.
    if (!IsVoiceOver() && !bHasPosition)
        return;
    Tolva_Sound_Event_System::PlayEvent(pxEvent, &m_iSoundEventHandle, bHasPosition ? &xPosition : nullptr, 1.0f,
                                        Tolva_Dialogue_ActiveLine_Local::kuNoGuid, 1.0f);
}

void Tolva_Dialogue_ActiveLine::PerformPrePlayActions()
{
    Tolva_Dialogue_Line const* pxLine = FindLine();
    // The face animation starts on entering pre-play, before the voice does, and needs both a
    // speaker with a face handler and a known line.
    if (Tolva_FacialAnimation_AnimationHandler* pxFace = Tolva_Dialogue_ActiveLine_Local::FaceOf(m_xSaved.m_uSpeakerGuid))
        if (pxLine)
            pxFace->PlayFaceAnimationForDialogueLine(m_xSaved.m_uLineHash, pxLine->m_uFaceAnimationHash);
}

void Tolva_Dialogue_ActiveLine::PerformPostPlayActions()
{
    // Cleared first, so these actions run once for each start of the voice and not on every
    // update.
    m_bPostPlayPending = false;
    Tolva_Dialogue_Line const* pxLine = FindLine();
    // The body animation comes before the silent check, so a speaker out of earshot still moves
    // while subtitle and mixer preset are left out.
    if (m_xSaved.m_uSpeakerGuid != Tolva_Dialogue_ActiveLine_Local::kuNoGuid && pxLine && pxLine->m_uBodyAnimationHash)
        Tolva_Dialogue_System::TriggerAnimation(m_xSaved.m_uSpeakerGuid, pxLine->m_uBodyAnimationHash);
    Tolva_Dialogue_Event_Template const* pxTemplate = FindTemplate();
    if (m_bSilent || !pxTemplate)
        return;
    // A handle of 0 or more means a subtitle already exists, and a second one would lose the
    // handle needed to destroy the first.
    if (!pxTemplate->HasFlag(Tolva_Dialogue_Event_Template::FLAG_NO_SUBTITLE) && pxLine && m_iSubtitleHandle < 0)
    {
        m_iSubtitleHandle = Tolva_Dialogue_Subtitles::CreateSubtitleInstance(pxLine);
        if (Tolva_Dialogue_Subtitle_Instance* pxSubtitle = Tolva_Dialogue_Subtitles::GetSubtitleInstance(m_iSubtitleHandle))
        {
            if (pxTemplate->HasFlag(Tolva_Dialogue_Event_Template::FLAG_SUBTITLE_DURATION_FROM_TEXT))
                pxSubtitle->SetDurationBasedOnText();
            Tolva_Vector_3 xPosition;
            // A voice-over's subtitle gets no speaker position, in keeping with its unplaced
            // voice.
            if (!pxTemplate->IsVoiceOver() && GetSoundPosition(xPosition))
                pxSubtitle->SetSpeakerPosition(xPosition);
            pxSubtitle->SetSpeakerGUID(m_xSaved.m_uSpeakerGuid);
            pxSubtitle->SetEventTemplate(m_xSaved.m_uTemplateHash);
        }
    }
    // The flag keeps the preset from being queued twice, also when it came from a checkpoint, and
    // tells the destructor to take it out again.
    if (pxTemplate->m_uMixerPresetHash && !m_xSaved.m_bMixerPresetQueued)
    {
        Tolva_Sound_Mixer_System::QueuePreset(pxTemplate->m_uMixerPresetHash, -1.0f, -1.0f);
        m_xSaved.m_bMixerPresetQueued = true;
    }
}

void Tolva_Dialogue_ActiveLine::StopPlayback()
{
    Tolva_Dialogue_Line const* pxLine = FindLine();
    if (Tolva_FacialAnimation_AnimationHandler* pxFace = Tolva_Dialogue_ActiveLine_Local::FaceOf(m_xSaved.m_uSpeakerGuid))
        if (pxLine && pxLine->m_uFaceAnimationHash)
            pxFace->StopFaceAnimation(pxLine->m_uFaceAnimationHash);
    // The conditions match those in PerformPostPlayActions, so a speaker whose line has no body
    // animation is not touched.
    if (m_xSaved.m_uSpeakerGuid != Tolva_Dialogue_ActiveLine_Local::kuNoGuid && pxLine && pxLine->m_uBodyAnimationHash)
        Tolva_Dialogue_System::TriggerAnimation(m_xSaved.m_uSpeakerGuid, 0);
    Tolva_Audio_System::DestroyVoice(m_xVoice);
    if (m_iSoundEventHandle >= 0)
        Tolva_Sound_Event_System::Stop(m_iSoundEventHandle, -1.0f, true);
    // Both handles are reset after use, so another call does not stop or destroy something that
    // has since been given the same number.
    m_iSoundEventHandle = -1;
    Tolva_Dialogue_Subtitles::DestroySubtitleInstance(m_iSubtitleHandle);
    m_iSubtitleHandle = -1;
}

void Tolva_Dialogue_ActiveLine::Pause()
{
    if (m_bPaused)
        return;
    // The flag is set even when no voice exists yet. Update stops advancing the line while it is
    // set, and PrepareVoice passes it on to a new voice.
    m_bPaused = true;
    if (Tolva_Audio_Voice* pxVoice = Tolva_Audio_System::GetVoice(m_xVoice))
        pxVoice->Pause();
}

void Tolva_Dialogue_ActiveLine::Unpause()
{
    if (!m_bPaused)
        return;
    m_bPaused = false;
    if (Tolva_Audio_Voice* pxVoice = Tolva_Audio_System::GetVoice(m_xVoice))
        pxVoice->Unpause();
}

void Tolva_Dialogue_ActiveLine::Update()
{
    // The hold time runs down before the idle and pause checks, so it goes on counting in both
    // cases.
    if (m_fHoldTime > 0.0f)
        m_fHoldTime -= Tolva_Timers::GetGameTime();
    if (m_iState == STATE_IDLE || m_bPaused)
        return;
    // The silent check goes first because UpdatePosition skips silent lines. A line that becomes
    // audible here is then moved to its speaker in the same update.
    UpdateSilentReturn();
    if (!UpdatePosition())
    {
        // A line that has lost its position goes straight to idle without playing its outro.
        m_iState = STATE_IDLE;
        return;
    }
    UpdateByState();
}

void Tolva_Dialogue_ActiveLine::UpdateSilentReturn()
{
    Tolva_Dialogue_Event_Template const* pxTemplate = FindTemplate();
    Tolva_Dialogue_Line const* pxLine = FindLine();
    Tolva_Vector_3 xPosition;
    // With too little time left the line stays silent to its end instead of starting for a last
    // moment.
    if (!m_bSilent || m_fSilentTimeRemaining <= kfMinSilentTimeToResume || !pxTemplate || !pxLine || !GetSoundPosition(xPosition))
        return;
    float const fDistance = DistanceToListener(xPosition);
    if (fDistance >= pxTemplate->m_fOuterRadius + kfResumeInsideOuter)
        return;
    // The flag must be cleared before PrepareVoice, which would otherwise reset the countdown and
    // create no voice.
    m_bSilent = false;
    if (fDistance > pxTemplate->m_fDistantLineDistance && m_xSaved.m_uDistantLineHash)
        m_xSaved.m_uLineHash = m_xSaved.m_uDistantLineHash;
    // The voice joins where the line would have been: a duration of 5 with 2 remaining gives an
    // offset of 3. It is started at once, as the state may already be past the point where
    // StartVoice is called.
    PrepareVoice(pxLine->m_fDuration - m_fSilentTimeRemaining, true);
}

bool Tolva_Dialogue_ActiveLine::UpdatePosition()
{
    // A voice-over has no place to follow and a silent line has no voice to move, so neither ends
    // here for want of a position.
    if (IsVoiceOver() || m_bSilent)
        return true;
    Tolva_Vector_3 xPosition;
    if (!GetSoundPosition(xPosition))
        return false;
    if (Tolva_Audio_Voice* pxVoice = Tolva_Audio_System::GetVoice(m_xVoice))
        pxVoice->SetPos(xPosition);
    if (Tolva_Sound_Event_System::IsPlaying(m_iSoundEventHandle))
        Tolva_Sound_Event_System::UpdatePosition(m_iSoundEventHandle, xPosition);
    if (Tolva_Dialogue_Subtitle_Instance* pxSubtitle = Tolva_Dialogue_Subtitles::GetSubtitleInstance(m_iSubtitleHandle))
        pxSubtitle->SetSpeakerPosition(xPosition);
    return true;
}

void Tolva_Dialogue_ActiveLine::UpdateByState()
{
    switch (m_iState)
    {
    case STATE_INTRO:
        if (!Tolva_Sound_Event_System::IsPlaying(m_iSoundEventHandle))
            ChangeState(STATE_PRE_PLAY);
        break;
    case STATE_PRE_PLAY:
    {
        // A silent line has no voice to wait for, so it skips the pre-play delay as well.
        if (m_bSilent)
        {
            ChangeState(STATE_PLAYING);
            break;
        }
        // Without the template's delay flag the limit is 0, and the wait below for the voice to
        // finish preparing is all that remains.
        if (Tolva_Timers::GetLocalUnscaledTime() - m_fPrePlayStartTime < GetPrePlayDelay())
            break;
        Tolva_Audio_Voice const* pxVoice = Tolva_Audio_System::GetVoice(m_xVoice);
        // If the voice is gone before it was started, the line ends without an outro.
        if (!pxVoice)
            m_iState = STATE_IDLE;
        else if (!pxVoice->IsPreparing())
            ChangeState(STATE_PLAYING);
        break;
    }
    case STATE_PLAYING:
        UpdatePlaying();
        break;
    case STATE_OUTRO:
        if (!Tolva_Sound_Event_System::IsPlaying(m_iSoundEventHandle))
            m_iState = STATE_IDLE;
        break;
    // A restored line begins again from its intro, on the first update that finds it unpaused and
    // with a position if it needs one.
    case STATE_RESTORED:
        ChangeState(STATE_INTRO);
        break;
    default:
        break;
    }
}

void Tolva_Dialogue_ActiveLine::UpdatePlaying()
{
    Tolva_Audio_Voice const* pxVoice = Tolva_Audio_System::GetVoice(m_xVoice);
    if (m_bSilent)
    {
        // The countdown replaces the voice's own end, so a silent line takes about as long as a
        // heard one and an event's later lines keep their timing.
        m_fSilentTimeRemaining -= Tolva_Timers::GetGameTime();
        if (m_fSilentTimeRemaining <= 0.0f)
        {
            ChangeState(STATE_OUTRO);
            return;
        }
    }
    else if (!pxVoice || !pxVoice->IsPlaying())
    {
        // A missing voice is treated like a finished one, so the outro still plays.
        ChangeState(STATE_OUTRO);
        return;
    }
    // The actions wait until the voice has stopped preparing, so that the subtitle and body
    // animation begin with the sound and not during loading. A silent line has nothing to wait
    // for.
    if (m_bPostPlayPending && (m_bSilent || (pxVoice && !pxVoice->IsPreparing())))
        PerformPostPlayActions();
    if (pxVoice && pxVoice->IsPlaying())
        UpdateVoiceLevels();
}
