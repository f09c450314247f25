// Tolva_Cutscene while it plays: start, clock, loops, skips, finish, the
// sound track, the mixer preset and the subtitle line.
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"

#include "Tolva/Independent/Camera/Tolva_Camera.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Event.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Playback.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Presentation.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Track.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Streaming_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"

#include <algorithm>
#include <cmath>

namespace Tolva_Cutscene_Clock_Local
{
namespace
{
// Alpha gained per second of cutscene time, so a full fade takes a quarter of a second.
constexpr float kfSubtitleFadeRate = 4.0f;
// Seconds a skip aims past the end, so that rounding can't leave the clock just short of it;
// StepToEnd then pulls the time back to the end exactly.
constexpr float kfSkipOvershoot = 1.0f;
// Channel whose volume is used when the cutscene channel can't be found.
constexpr unsigned int kuDefaultChannel = 0xBF8D2A62u;
// Real seconds a starting cutscene waits for its sound track to prepare;
// one still preparing then holds the clock from the first update.
constexpr float kfSoundTrackPrepareWait = 1.0f;
} // namespace
} // namespace Tolva_Cutscene_Clock_Local

// The clock starts at 0 even when there is a start time; the first Update outside AdvanceToTime
// adds m_fStartTime to its step.
void Tolva_Cutscene::ResetPlayState()
{
    m_fCurrentTime = 0.0f;
    m_bPlaying = m_bStarted = true;
    m_bUpdatedOnce = m_bUpdatedByInitialise = false;
    m_uSubtitleTextId = 0;
    m_fSubtitleEndTime = 0.0f;
    m_pxActiveCamera = nullptr;
    m_bSuppressMessages = false;
    m_bSkipped = false;
    m_fSoundTrackStartOffset = HasFlag(kuFlagSoundTrackFromStart) ? m_fStartTime : 0.0f;
    m_bStopMusicAtEnd = false;
    // Negative means that no clip distance has been saved yet, which UpdateClipPlanes tests for.
    m_fSavedNearClip = m_fSavedFarClip = -1.0f;
    m_uTexturePriorityCursor = 0;
}

// The result grows with the time left: for a priority of 100, a material needed now gets 50 and
// one needed in 5 seconds gets 100. The fraction is cut off.
unsigned int Tolva_Cutscene::TexturePriorityFor(float fAhead, unsigned int uPriority)
{
    return static_cast<unsigned int>(static_cast<int>((fAhead / 10.0f + 0.5f) * static_cast<float>(uPriority)));
}

void Tolva_Cutscene::SetTexturePriority()
{
    if (!m_bPlaying)
        return;
    for (std::unique_ptr<Tolva_Cutscene_Actor> const& rxActor : m_xActors)
        if (rxActor)
            rxActor->SetTexturePriority();
    // The cursor resumes where the last call stopped, which relies on the triples being sorted by
    // time and on the clock not running backwards within one play. Loops and rewinds go through
    // Initialise, which sets it back to 0.
    size_t uCursor = m_uTexturePriorityCursor;
    while (uCursor < m_xTimedTriples.size() && m_xTimedTriples[uCursor].m_fTime < m_fCurrentTime)
        ++uCursor;
    m_uTexturePriorityCursor = static_cast<unsigned int>(uCursor);
    for (size_t u = uCursor; u < m_xTimedTriples.size(); ++u)
    {
        float const fAhead = m_xTimedTriples[u].m_fTime - m_fCurrentTime;
        // Later entries lie further ahead still, so the first one out of range ends the search.
        if (!(fAhead < kfTexturePriorityLookAhead))
            break;
        Tolva_Texture_Streaming_System::SetMaterialTexturePriority(m_xTimedTriples[u].m_uFirst,
                                                                   TexturePriorityFor(fAhead, m_xTimedTriples[u].m_uSecond), true);
    }
}

void Tolva_Cutscene::Render()
{
    if (!m_bPlaying)
        return;
    for (std::unique_ptr<Tolva_Cutscene_Actor> const& rxActor : m_xActors)
        if (rxActor)
            rxActor->Render();
}

void Tolva_Cutscene::RenderShadows()
{
    if (!m_bPlaying)
        return;
    for (std::unique_ptr<Tolva_Cutscene_Actor> const& rxActor : m_xActors)
        if (rxActor)
            rxActor->RenderShadow();
}

// A negative distance means no override for that plane. The camera's own distance is saved before
// the first override and put back by a later negative call, which is how Finish restores both
// planes. A plane that was not overridden in this play is left alone.
void Tolva_Cutscene::UpdateClipPlanes(float fNear, float fFar)
{
    Tolva_Camera::SelectCamera(0);
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    if (fNear >= 0.0f || m_fSavedNearClip >= 0.0f)
    {
        if (m_fSavedNearClip < 0.0f)
            m_fSavedNearClip = rxCamera.m_fNearClipDistance;
        float const fUse = fNear >= 0.0f ? fNear : m_fSavedNearClip;
        if (fUse != rxCamera.m_fNearClipDistance)
            Tolva_Camera::SetNearClip(fUse);
    }
    if (fFar >= 0.0f || m_fSavedFarClip >= 0.0f)
    {
        if (m_fSavedFarClip < 0.0f)
            m_fSavedFarClip = rxCamera.m_fFarClipDistance;
        float const fUse = fFar >= 0.0f ? fFar : m_fSavedFarClip;
        if (fUse != rxCamera.m_fFarClipDistance)
            Tolva_Camera::SetFarClip(fUse);
    }
}

void Tolva_Cutscene::StartCameraControl()
{
    if (HasFlag(kuFlagNeverControlsCamera) || GetNumberOfCameras() == 0)
        return;
    // Render keeps a count, so cutscenes that overlap can each add one; StopCameraControl must
    // take this one off again.
    Tolva_Render::AddCutsceneControllingCamera(1);
    m_bControllingCamera = true;
}

void Tolva_Cutscene::StopCameraControl()
{
    if (IsControllingCamera())
        Tolva_Render::AddCutsceneControllingCamera(-1);
    m_bControllingCamera = false;
    // The system's active camera is cleared only if it is still the one this cutscene chose, so
    // another cutscene's camera stays in place.
    if (Tolva_Cutscene_System::GetActiveCamera() == m_pxActiveCamera)
        Tolva_Cutscene_System::SetActiveCamera(nullptr);
    m_pxActiveCamera = nullptr;
}

// Starts the cutscene from the beginning, finishing it first if it is already playing. The play
// state is reset before the actors, events and sound track start, since they build on it. With
// bUpdateNow the first update runs here as well.
void Tolva_Cutscene::Initialise(bool bUpdateNow)
{
    if (m_bPlaying)
        Finish();
    ResetPlayState();
    for (std::unique_ptr<Tolva_Cutscene_Actor> const& rxActor : m_xActors)
        if (rxActor)
            rxActor->Initialise();
    StartCameraControl();
    // The end is worked out afresh on each start as the latest last point of the actors; with no
    // points after 0 it stays 0, which means no end.
    if (HasFlag(kuFlagEndFromTracks))
    {
        m_fEndTime = 0.0f;
        for (std::unique_ptr<Tolva_Cutscene_Actor> const& rxActor : m_xActors)
            if (rxActor)
                m_fEndTime = std::max(m_fEndTime, rxActor->GetLastPointTime());
    }
    for (std::unique_ptr<Tolva_Cutscene_Event> const& rxEvent : m_xEvents)
        if (rxEvent)
            rxEvent->Initialise();
    SetMixerPreset(m_uMixerPreset, -1.0f);
    StartSoundTrack();
    Tolva_Cutscene_Playback::Get().InitialiseCutscene(*this, bUpdateNow);
    if (bUpdateNow)
    {
        Update(-1.0f);
        // Set after the call, since Update would otherwise return at once. It makes the regular
        // Update of this same frame do nothing, so that the clock doesn't step twice.
        m_bUpdatedByInitialise = true;
        m_uInitialiseFrame = Tolva_Timers::GetFrameNumber();
    }
    // The update above can already have finished the cutscene, in which case no start is reported.
    if (m_bPlaying)
        Tolva_Cutscene_System::s_xHandler.CutsceneStarted(this);
}

// Returns true on each path, so the caller holds the clock even in the update that starts the
// voice, and time moves from the next one. The voice isn't started until one update has completed,
// which puts the first frame ahead of the sound.
bool Tolva_Cutscene::WaitForSoundTrack()
{
    if (!m_bUpdatedOnce)
        return true;
    Tolva_Cutscene_Presentation& rxSound = Tolva_Cutscene_Presentation::Get();
    // A voice that is gone ends the wait; otherwise the clock would be held for good.
    if (m_iSoundTrackVoice == -1 || !rxSound.IsVoiceValid(m_iSoundTrackVoice))
    {
        m_iSoundTrackVoice = -1;
        m_bWaitingForSoundTrack = false;
    }
    else if (!rxSound.IsVoicePreparing(m_iSoundTrackVoice))
    {
        if (!m_bHoldSoundTrackStart)
            rxSound.StartVoice(m_iSoundTrackVoice);
        m_bWaitingForSoundTrack = false;
    }
    return true;
}

float Tolva_Cutscene::DefaultTimeStep() const
{
    // The menu check below matters just for unscaled time; game time is returned as it is.
    if (!HasFlag(kuFlagUnscaledTime))
        return Tolva_Timers::GetGameTime();
    if (HasFlag(kuFlagMenuPauses) && Tolva_GUIMenu_System::ShouldPause())
        return 0.0f;
    return Tolva_Timers::GetFrameTime();
}

// Wraps the clock by playing the cutscene again from the start, so events, actors and the system's
// handler see a finish and a start for each loop. The time past the end is carried over: looping
// from 2 to 10, a clock at 10.5 becomes 2.5. A span of zero or less goes to the loop start.
void Tolva_Cutscene::RestartLoop(float& rfTimeStep)
{
    float const fLoopStart = HasFlag(kuFlagLoopToStart) ? m_fStartTime : 0.0f;
    float const fSpan = m_fEndTime - fLoopStart;
    float fNewTime = fLoopStart;
    if (fSpan > 0.0f)
        fNewTime = std::clamp(fLoopStart + std::fmod(m_fCurrentTime - fLoopStart, fSpan), fLoopStart, m_fEndTime);
    float const fStartTime = m_fStartTime;
    // Zero during the restart, so the sound track offset that ResetPlayState takes from the start
    // time is 0 for a repeated loop.
    m_fStartTime = 0.0f;
    Finish();
    Initialise(false);
    m_fStartTime = fStartTime;
    // Must follow Initialise, which sets the clock to 0. The step becomes the whole new time,
    // because the restarted actors are being moved on from 0.
    m_fCurrentTime = fNewTime;
    rfTimeStep = fNewTime;
}

// Returns false when the cutscene is no longer playing after a loop restart, and Update must then
// stop. An end time of 0 means the cutscene has no end.
bool Tolva_Cutscene::StepToEnd(float& rfTimeStep)
{
    if (m_fEndTime == 0.0f || !(m_fCurrentTime >= m_fEndTime))
        return true;
    if (!IsLooping())
    {
        // The step is cut by the overshoot: with the end at 10, a step of 0.5 that reaches 10.3
        // becomes 0.2. The clock is then set to exactly the end, which the equality test in Update
        // depends on.
        rfTimeStep = std::max(0.0f, rfTimeStep - (m_fCurrentTime - m_fEndTime));
        m_fCurrentTime = m_fEndTime;
        return true;
    }
    RestartLoop(rfTimeStep);
    return m_bPlaying;
}

void Tolva_Cutscene::UpdateEventsAndActors(float fTimeStep)
{
    // An event can finish the cutscene from its own update, so the playing flag is tested before
    // each one.
    for (size_t u = 0; u < m_xEvents.size() && m_bPlaying; ++u)
        if (m_xEvents[u])
            m_xEvents[u]->Update(this);
    bool bFirstBox = true;
    // Cameras and other actors that aren't hierarchies update in the first pass, hierarchies in
    // the second.
    for (int iPass = 0; iPass < 2; ++iPass)
        for (std::unique_ptr<Tolva_Cutscene_Actor> const& rxActor : m_xActors)
        {
            if (!rxActor)
                continue;
            bool const bCameraPass = rxActor->GetKind() != Tolva_Cutscene_Actor::KIND_HIERARCHY;
            if (bCameraPass != (iPass == 0))
                continue;
            rxActor->Update(fTimeStep);
            Tolva_Bounding_Box xBox;
            if (!rxActor->GetCoarseBoundingBox(xBox))
                continue;
            // The first box found replaces the one from the last update; if no actor supplies a
            // box, the old one stays.
            if (bFirstBox)
                m_xCoarseBoundingBox = xBox;
            else
                m_xCoarseBoundingBox.Expand(xBox);
            bFirstBox = false;
        }
}

// One step of the clock, then events, actors and playback at the new time. A negative step asks
// for the default step, while 0 updates without moving the clock. The order of the tests matters,
// since several of them change the step for the ones below.
void Tolva_Cutscene::Update(float fTimeStep)
{
    if (m_bUpdatedByInitialise)
    {
        m_bUpdatedByInitialise = false;
        if (m_uInitialiseFrame == Tolva_Timers::GetFrameNumber())
            return;
    }
    // WaitForSoundTrack is called before the tools flag is tested, so tools playback still starts
    // a waiting voice but isn't held. A jump by AdvanceToTime doesn't wait.
    if (!m_bAdvancing && m_bWaitingForSoundTrack && WaitForSoundTrack() && !s_bToolsPlayback)
        fTimeStep = 0.0f;
    UpdateVolume();
    // The end was reached by an earlier update, so the last frame has had its update before the
    // cutscene finishes here.
    if (!IsLooping() && m_fEndTime != 0.0f && m_fCurrentTime == m_fEndTime && ShouldFinishAtEndTime())
    {
        Finish();
        PerformEndOfCutsceneTasks();
        return;
    }
    bool const bFrozen = ShouldKeepCutscenePaused();
    if (bFrozen)
        fTimeStep = 0.0f;
    // Comes after the holds above, whose 0 must not be replaced by the default step.
    if (fTimeStep < 0.0f)
        fTimeStep = DefaultTimeStep();
    // Jumps to the start time on the first step, even a held one. AdvanceToTime is left out
    // because its step already leads to an absolute time.
    if (m_fCurrentTime == 0.0f && m_fStartTime > 0.0f && !m_bAdvancing)
        fTimeStep += m_fStartTime;
    m_fCurrentTime += fTimeStep;
    // A frozen cutscene sits at or past its end, so StepToEnd would restart it on each update.
    if (!bFrozen && !StepToEnd(fTimeStep))
        return;
    UpdateEventsAndActors(fTimeStep);
    Tolva_Cutscene_Playback::Get().UpdateCutscene(*this, fTimeStep);
    UpdateProfile();
    // Allows WaitForSoundTrack to start the voice from the next update on.
    m_bUpdatedOnce = true;
}

// Switching on clears the old figures and needs a project client connection. Switching off stops
// the counting without a report.
void Tolva_Cutscene::SetProfiling(bool bOn)
{
    if (!bOn)
    {
        if (m_pxProfile)
            m_pxProfile->m_bActive = false;
        return;
    }
    if (!Tolva_Network::GetProjectClientMessageHandler())
        return;
    if (!m_pxProfile)
        m_pxProfile = std::make_unique<Profile>();
    *m_pxProfile = Profile{};
    m_pxProfile->m_bActive = true;
}

void Tolva_Cutscene::UpdateProfile()
{
    if (!m_pxProfile || !m_pxProfile->m_bActive)
        return;
    Profile& rxProfile = *m_pxProfile;
    unsigned int const uTriangles = Tolva_Cutscene_Presentation::Get().GetTrianglesRendered();
    float const fFrameRate = Tolva_Timers::GetFrameRate();
    rxProfile.m_uTotalTriangles += uTriangles;
    rxProfile.m_uMaxTriangles = std::max(rxProfile.m_uMaxTriangles, uTriangles);
    rxProfile.m_fMinFrameRate = std::min(rxProfile.m_fMinFrameRate, fFrameRate);
    rxProfile.m_fTotalFrameRate += fFrameRate;
    ++rxProfile.m_uFrames;
}

void Tolva_Cutscene::ReportProfile()
{
    if (!m_pxProfile || !m_pxProfile->m_bActive)
        return;
    Profile const& rxProfile = *m_pxProfile;
    // A run with no frames reports averages of 0 instead of dividing by zero.
    float const fAverage = rxProfile.m_uFrames ? rxProfile.m_fTotalFrameRate / static_cast<float>(rxProfile.m_uFrames) : 0.0f;
    unsigned int const uAverageTriangles = rxProfile.m_uTotalTriangles / std::max(rxProfile.m_uFrames, 1u);
    Tolva_CommandConsole::Printf("Cutscene '%s' finished. Average FPS: %.1f. Min FPS: %.1f. Max tris: %u. Avg tris: %u.", m_xName.c_str(),
                                 static_cast<double>(fAverage), static_cast<double>(rxProfile.m_fMinFrameRate), rxProfile.m_uMaxTriangles,
                                 uAverageTriangles);
    // One report for each time profiling is switched on; a later play or loop isn't measured
    // unless SetProfiling is called again.
    m_pxProfile->m_bActive = false;
}

// Gives up the voice in one of three ways: a skipped cutscene or one whose track plays on hands it
// to the system's finishing list, otherwise it is destroyed. Either way the number is forgotten
// here, so this cutscene doesn't touch the voice again.
void Tolva_Cutscene::ReleaseSoundTrack()
{
    if (m_iSoundTrackVoice == -1)
        return;
    if (m_bSkipped)
        Tolva_Cutscene_System::AddFinishingCutsceneSoundtrack(this, m_iSoundTrackVoice, true);
    else if (HasFlag(kuFlagSoundTrackPlaysOn) && !HasFlag(kuFlagSoundTrackStops))
        Tolva_Cutscene_System::AddFinishingCutsceneSoundtrack(this, m_iSoundTrackVoice, false);
    else
        Tolva_Cutscene_Presentation::Get().DestroyVoice(m_iSoundTrackVoice);
    m_iSoundTrackVoice = -1;
    m_bWaitingForSoundTrack = false;
}

void Tolva_Cutscene::Finish()
{
    if (!m_bPlaying)
        return;
    // Cleared first, so that a call back into Finish from an event, an actor or the handler
    // returns at once.
    m_bPlaying = false;
    for (std::unique_ptr<Tolva_Cutscene_Event> const& rxEvent : m_xEvents)
        if (rxEvent)
            rxEvent->Finish();
    for (std::unique_ptr<Tolva_Cutscene_Actor> const& rxActor : m_xActors)
        if (rxActor)
            rxActor->Finish();
    Tolva_Cutscene_System::SetCutscenePlayingSoundTrack(this, false);
    ReleaseSoundTrack();
    if (m_uQueuedPreset != 0)
        Tolva_Sound_Mixer_System::UnqueuePreset(m_uQueuedPreset, -1.0f);
    m_uQueuedPreset = 0;
    UpdateClipPlanes(-1.0f, -1.0f);
    StopCameraControl();
    ReportProfile();
    Tolva_Cutscene_Playback::Get().FinishCutscene(*this);
    // Reported last, when the sound, preset, clip planes and camera have been given up. The end
    // messages aren't sent from here; callers that want them call PerformEndOfCutsceneTasks.
    Tolva_Cutscene_System::s_xHandler.CutsceneFinished(this);
}

void Tolva_Cutscene::PerformEndOfCutsceneTasks()
{
    // Messages go out just where there is a project server handler, so a plain client doesn't send
    // them too.
    if (Tolva_Network::GetProjectServerMessageHandler() && !m_bSuppressMessages)
        m_xMessages.SendMessages(m_uEndMessageSenderGuid, 0.0f);
}

void Tolva_Cutscene::SkipToEndOfCutscene()
{
    if (!m_bPlaying)
        return;
    // Raised for the length of the skip, so code called from it can tell that a cutscene is being
    // skipped; the matching decrement must be reached on each path.
    ++s_uSkippingCutsceneCount;
    // Set before anything can call Finish, because ReleaseSoundTrack chooses by it.
    m_bSkipped = true;
    // With no end, or a loop, there is no end point to advance to, so the cutscene is finished
    // where it stands.
    if (m_fEndTime == 0.0f || IsLooping())
    {
        Finish();
        if (!s_bToolsPlayback)
            PerformEndOfCutsceneTasks();
    }
    else
    {
        m_bUpdatedByInitialise = false;
        AdvanceToTime(m_fEndTime + Tolva_Cutscene_Clock_Local::kfSkipOvershoot);
        // The advance leaves the clock on the end; this further update lets the end test in Update
        // finish the cutscene and send its messages.
        if (m_bPlaying)
            Update(-1.0f);
    }
    --s_uSkippingCutsceneCount;
}

void Tolva_Cutscene::InitialiseAndSkip()
{
    // Kept so that the caller's setting survives the skip.
    bool const bUseSoundTrack = m_bUseSoundTrack;
    m_bUseSoundTrack = false;
    Initialise(false);
    SkipToEndOfCutscene();
    m_bUseSoundTrack = bUseSoundTrack;
}

void Tolva_Cutscene::AdvanceToTime(float fTime)
{
    if (!m_bPlaying)
        return;
    // Going back means starting over and stepping forward from 0. A negative step wouldn't rewind,
    // as Update takes it as a request for the default step.
    if (m_fCurrentTime > fTime)
    {
        Finish();
        Initialise(false);
    }
    // A cutscene started with an update this frame still advances.
    m_bUpdatedByInitialise = false;
    m_bAdvancing = true;
    Update(fTime - m_fCurrentTime);
    // With messages suppressed, a zero step gives a cutscene that landed on its end the chance to
    // finish within this call.
    if (m_bSuppressMessages && m_bPlaying)
        Update(0.0f);
    m_bAdvancing = false;
}

void Tolva_Cutscene::SendAllMessages()
{
    // Fires the trigger events whose common word has its lowest bit clear, then the end messages,
    // without needing the cutscene to be playing.
    for (std::unique_ptr<Tolva_Cutscene_Event> const& rxEvent : m_xEvents)
        if (rxEvent && rxEvent->GetKind() == Tolva_Cutscene_Event::KIND_TRIGGER && (rxEvent->m_uCommonWord & 1u) == 0)
            rxEvent->Trigger(this);
    PerformEndOfCutsceneTasks();
}

// Converts a length in real seconds to cutscene time by walking the time scale events, which must
// be in time order. From 0, with a scale of 0.5 set at time 2, a length of 5 uses 2 real seconds
// up to the event and 3 at half speed, giving an end of 3.5.
void Tolva_Cutscene::SetCutsceneEndTimeFromRealTimeDuration(float fSeconds)
{
    float fAt = m_fStartTime, fReal = 0.0f, fScale = 1.0f;
    for (std::unique_ptr<Tolva_Cutscene_Event> const& rxEvent : m_xEvents)
    {
        if (!rxEvent || rxEvent->GetKind() != Tolva_Cutscene_Event::KIND_TIME_SCALE)
            continue;
        // An event at or before the start adds no time and just sets the scale in force there.
        if (rxEvent->m_fTime > fAt)
        {
            // A stopped clock never uses up real time: the cutscene ends where it stopped.
            if (!(fScale > 0.0f))
                break;
            fReal += (rxEvent->m_fTime - fAt) / fScale;
            fAt = rxEvent->m_fTime;
        }
        // The length ends before this event, so the old scale is kept and the last line steps back
        // from it: a length of 1 with the event at 2 gives (1 - 2) * 1 + 2 = 1.
        if (fSeconds <= fReal)
            break;
        fScale = rxEvent->m_xWords.GetFloat(0);
    }
    m_fEndTime = fScale > 0.0f && std::isfinite(fScale) ? (fSeconds - fReal) * fScale + fAt : fAt;
}

void Tolva_Cutscene::UpdateVolume(int iVoice, float fFade, float fVolume) const
{
    if (iVoice == -1)
        return;
    // Falls back from the cutscene channel to the default one, and to full mixer volume if neither
    // exists.
    Tolva_Sound_Mixer_Channel const* pxChannel = Tolva_Sound_Mixer_System::FindChannelInternal(Tolva_Sound_Mixer_System::GetCutsceneChannel());
    if (!pxChannel)
        pxChannel = Tolva_Sound_Mixer_System::FindChannelInternal(Tolva_Cutscene_Clock_Local::kuDefaultChannel);
    float const fMixer = pxChannel ? Tolva_Sound_Mixer_System::GetMixerVolume(pxChannel) : 1.0f;
    // A negative fVolume stands for the cutscene's own volume.
    float const fOwn = fVolume < 0.0f ? m_fVolume : fVolume;
    Tolva_Cutscene_Presentation::Get().SetVoiceVolume(iVoice, fMixer * fOwn * GetVolume() * fFade);
}

void Tolva_Cutscene::StartSoundTrack()
{
    if (!ShouldUseSoundTrack())
        return;
    Tolva_Cutscene_Presentation& rxSound = Tolva_Cutscene_Presentation::Get();
    m_iSoundTrackVoice = rxSound.CreateSoundTrackVoice(Tolva_GetHashID(m_xSoundTrackName.c_str()), m_fSoundTrackStartOffset);
    if (m_iSoundTrackVoice == -1)
        return;
    // Set before the voice can start, so the sound doesn't begin at a wrong level.
    UpdateVolume();
    if (rxSound.IsVoicePreparing(m_iSoundTrackVoice))
        rxSound.WaitWhileVoicePreparing(m_iSoundTrackVoice, Tolva_Cutscene_Clock_Local::kfSoundTrackPrepareWait);
    // The start is left to WaitForSoundTrack, which Update calls while this flag is set.
    if (ShouldPauseSoundTrackUntilFirstFrame() && rxSound.IsVoiceValid(m_iSoundTrackVoice))
        m_bWaitingForSoundTrack = true;
    else if (!m_bHoldSoundTrackStart)
        rxSound.StartVoice(m_iSoundTrackVoice);
}

// Swaps the queued preset so that at most one from this cutscene is queued. Zero and the default
// preset queue nothing, and asking for the preset already queued changes nothing, so its fade
// isn't restarted.
void Tolva_Cutscene::SetMixerPreset(unsigned int uHash, float fFadeTime)
{
    if (uHash == m_uQueuedPreset)
        return;
    if (m_uQueuedPreset != 0)
        Tolva_Sound_Mixer_System::UnqueuePreset(m_uQueuedPreset, fFadeTime);
    m_uQueuedPreset = 0;
    if (uHash == 0 || uHash == kuDefaultPreset)
        return;
    Tolva_Sound_Mixer_System::QueuePreset(uHash, fFadeTime, -1.0f);
    m_uQueuedPreset = uHash;
}

// fEndTime is a point on the cutscene clock, not a length.
void Tolva_Cutscene::SetSubtitle(unsigned int uTextId, float fEndTime)
{
    m_uSubtitleTextId = uTextId;
    m_fSubtitleStartTime = m_fCurrentTime;
    m_fSubtitleEndTime = fEndTime;
}

float Tolva_Cutscene::GetSubtitleAlpha() const
{
    if (m_uSubtitleTextId == 0 || m_fCurrentTime > m_fSubtitleEndTime)
        return 0.0f;
    // The distance to the nearer end of the line drives both fades: a line from 2 to 5 has alpha
    // 0.4 at 2.1 and at 4.9. A line shorter than half a second doesn't reach full alpha.
    float const fEdge = std::min(m_fCurrentTime - m_fSubtitleStartTime, m_fSubtitleEndTime - m_fCurrentTime);
    return std::clamp(fEdge * Tolva_Cutscene_Clock_Local::kfSubtitleFadeRate, 0.0f, 1.0f);
}

void Tolva_Cutscene::RenderSubtitles()
{
    if (m_uSubtitleTextId == 0 || m_fCurrentTime > m_fSubtitleEndTime)
        return;
    wchar_t const* const wszText = Tolva_Cutscene_Presentation::Get().GetSubtitleText(m_uSubtitleTextId);
    if (wszText)
        RenderSubtitle(wszText, GetSubtitleAlpha());
}

void Tolva_Cutscene::RenderSubtitle(wchar_t const* wszText, float fAlpha) const
{
    // The text starts at the top of the lower bar, but no lower than 0.875: a bar height of 0.2
    // gives 0.8.
    float const fTop = std::min(1.0f - Tolva_Cutscene_System::GetWidescreenBarHeight(), 0.875f);
    // Alpha goes in the top byte above white; 0.5 becomes 127, as the fraction is cut off.
    unsigned int const uAlpha = static_cast<unsigned int>(std::clamp(fAlpha, 0.0f, 1.0f) * 255.0f);
    Tolva_Cutscene_Presentation::Get().PrintSubtitle(0.06f, fTop, 0.94f, 1.0f, (uAlpha << 24) | 0xFFFFFFu,
                                                     Tolva_Cutscene_System::s_iSubtitleFontIndex, wszText);
}

bool Tolva_Cutscene::ShouldRenderWidescreenBars() const { return ControlsCamera() && HasFlag(kuFlagWidescreenBars); }

int Tolva_Cutscene::GetNumberOfCameras() const
{
    // A negative count means not counted yet. The result is kept, so code that changes the actors
    // must make it negative again.
    if (m_iCameraCount < 0)
        m_iCameraCount = static_cast<int>(std::count_if(m_xActors.begin(), m_xActors.end(), [](auto const& rxActor) {
            return rxActor && rxActor->GetKind() == Tolva_Cutscene_Actor::KIND_CAMERA;
        }));
    return m_iCameraCount;
}

bool Tolva_Cutscene::ControlsCamera() const { return !HasFlag(kuFlagNeverControlsCamera) && GetNumberOfCameras() > 0; }

bool Tolva_Cutscene::WouldCutsceneBePlayingAtThisTime(float fTime) const
{
    // The end itself counts as not playing, and an end time of 0 means there is no end.
    return m_fEndTime == 0.0f || fTime < m_fEndTime || IsLooping();
}

bool Tolva_Cutscene::ShouldKeepCutscenePaused() const
{
    // A loop whose end isn't after its start has nothing to play, so the clock is held instead of
    // restarting on each update.
    return !m_bAdvancing && IsLooping() && m_fEndTime > 0.0f && m_fEndTime <= m_fStartTime;
}

Tolva_Cutscene_Actor* Tolva_Cutscene::FindCutsceneActor(unsigned int uId) const
{
    // The cutscene keeps ownership of the actor returned, and null means no actor has that
    // identifier.
    for (std::unique_ptr<Tolva_Cutscene_Actor> const& rxActor : m_xActors)
        if (rxActor && rxActor->GetIdentifier() == uId)
            return rxActor.get();
    return nullptr;
}

void Tolva_Cutscene::GetFirstCameraStartPosition(Tolva_Vector_3& rxPosition) const
{
    rxPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    for (std::unique_ptr<Tolva_Cutscene_Actor> const& rxActor : m_xActors)
    {
        if (!rxActor || rxActor->GetKind() != Tolva_Cutscene_Actor::KIND_CAMERA)
            continue;
        if (!rxActor->m_xTracks.empty() && rxActor->m_xTracks[0] && !rxActor->m_xTracks[0]->m_xPoints.empty())
        {
            float const* const pfAt = rxActor->m_xTracks[0]->m_xPoints[0].m_afPosition;
            rxPosition = Tolva_Vector_3(pfAt[0], pfAt[1], pfAt[2]);
        }
        // The search stops at the first camera even if it has no points; the position is then the
        // origin.
        return;
    }
}

// The first camera whose name hashes to uNameHash wins; without a match the current camera stays
// as it is.
bool Tolva_Cutscene::SetActiveCameraByHash(unsigned int uNameHash)
{
    for (std::unique_ptr<Tolva_Cutscene_Actor> const& rxActor : m_xActors)
        if (rxActor && rxActor->GetKind() == Tolva_Cutscene_Actor::KIND_CAMERA && Tolva_GetHashID(rxActor->m_xName.c_str()) == uNameHash)
        {
            m_pxActiveCamera = rxActor.get();
            Tolva_Cutscene_System::SetActiveCamera(m_pxActiveCamera);
            return true;
        }
    return false;
}
