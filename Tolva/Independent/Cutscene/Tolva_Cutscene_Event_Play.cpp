// A cutscene event while its cutscene plays: the firing rule every kind
// follows, and the steps of the engine's kinds that act on the scene as a
// whole (messages, loop-backs, time scale, fades, subtitles, full-screen
// effects). The installed Tolva_Cutscene_Playback's steps run inside each.
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Event.h"

#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Ease.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Event_TimeScale.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Playback.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Template.h"
#include "Tolva/Independent/FSFX/Tolva_FullScreenSFX_System.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"

#include <algorithm>
#include <cmath>

namespace Tolva_Cutscene_Event_Play_Local
{
namespace
{
// Without a cutscene the time reads as 0.
float EventTime(Tolva_Cutscene const* pxCutscene) { return pxCutscene ? pxCutscene->GetCurrentTime() : 0.0f; }

// The weight is held to 0-1, and equal ends return without arithmetic. From 1.0 to 0.5 at weight
// 0.5 gives 0.75.
float LerpUnlessEqual(float fFrom, float fTo, float fW)
{
    if (fW <= 0.0f || fFrom == fTo)
        return fFrom;
    if (fW >= 1.0f)
        return fTo;
    return fFrom * (1.0f - fW) + fTo * fW;
}

// 0-1 colour channel as its byte (truncated).
unsigned int ColourByte(float f) { return static_cast<unsigned int>(static_cast<int>(std::clamp(f, 0.0f, 1.0f) * 255.0f)) & 0xFFu; }
} // namespace
} // namespace Tolva_Cutscene_Event_Play_Local

using namespace Tolva_Cutscene_Event_Play_Local;

// A scale of 0, as while the system is paused, is reported as 1. The result is saved by
// InitialiseKind and put back by FinishKind, so a cutscene initialised during a pause does not
// leave the game stopped at its end.
float Tolva_Cutscene_Event_TimeScale::GetCurrentScale()
{
    float fScale = 0.0f;
    if (!s_xProjectGetTimeScaleCallback.IsNull())
        fScale = s_xProjectGetTimeScaleCallback.Execute();
    else
        fScale = Tolva_Timers::IsSystemPaused() ? 0.0f : Tolva_Timers::GetGameTimeScale();
    return fScale == 0.0f ? 1.0f : fScale;
}

// bClear reaches only the project's callback; the engine's own timer takes the scale alone.
// FinishKind passes true when it puts the saved scale back, the fade steps pass false.
void Tolva_Cutscene_Event_TimeScale::ApplyScale(float fScale, bool bClear)
{
    if (!s_xProjectSetTimeScaleCallback.IsNull())
        s_xProjectSetTimeScaleCallback.Execute(fScale, bClear);
    else
        Tolva_Timers::SetGameTimeScale(fScale);
}

// The disabled flag wins over the group. Groups 1 to 32 map to bits 0 to 31 of the cutscene's
// flags, so group 3 tests 1u << 2, which is 4. Any other group value, 0 and negatives included,
// counts as enabled, and the range test also keeps the shift within the word.
bool Tolva_Cutscene_Event::IsEnabled(Tolva_Cutscene const& rxCutscene) const
{
    if ((m_uCommonWord & kuFlagDisabled) != 0)
        return false;
    int const iGroup = m_iCommonValue;
    if (iGroup >= 1 && iGroup <= 32)
        return (rxCutscene.m_uEnabledEventFlags & (1u << (iGroup - 1))) != 0;
    return true;
}

// Runs the event's state machine once per call. m_bTriggered means the event has had its turn, and
// m_bRunning tells whether it fired then or was passed over. An event without a second actor waits
// for its trigger time; one with a second actor waits for that actor's animation flags instead.
void Tolva_Cutscene_Event::Update(Tolva_Cutscene* pxCutscene)
{
    Tolva_Cutscene_Playback::Get().UpdateEvent(*this, pxCutscene);
    float const fNow = EventTime(pxCutscene);
    if (m_bTriggered)
    {
        // An event that was passed over gets no kind update. If it is bound to a second actor it
        // is armed again here, once its wait is over, since BaseRearm runs only from the kind
        // updates.
        if (m_bRunning)
            UpdateAfterTrigger(pxCutscene);
        else if (m_pxSecondActor && fNow > m_fTriggerTime)
            m_bTriggered = false;
        return;
    }
    if (m_pxSecondActor)
    {
        // Any one shared bit between the actor's flags of the last frame and the event's word is
        // enough to fire.
        if ((m_pxSecondActor->GetAnimationFlagsForLastFrame() & m_uEventWord) == 0)
            return;
    }
    else
    {
        if (m_fTriggerTime > fNow)
            return;
        // Set before firing, not after: a loop-back event clears its own m_bTriggered while it
        // fires, and setting it afterwards would stop the loop after one pass. It also marks the
        // kinds that take no base firing step.
        m_bTriggered = true;
    }
    FireOrPassOver(pxCutscene);
}

// An event is passed over when there is no cutscene, when it is disabled, or when it carries the
// skip-sensitive flag while the cutscene is advancing. It still counts as having had its turn, so
// it does not fire late when the advance ends.
void Tolva_Cutscene_Event::FireOrPassOver(Tolva_Cutscene* pxCutscene)
{
    bool const bSkipHeld = (m_uCommonWord & kuFlagSkipSensitive) != 0 && pxCutscene && pxCutscene->IsAdvancing();
    if (pxCutscene && IsEnabled(*pxCutscene) && !bSkipHeld)
    {
        m_bRunning = true;
        Trigger(pxCutscene);
        return;
    }
    m_bRunning = false;
    // The wait applies to a passed-over event too. With the flag seen at time 12 and m_fTime 0.5,
    // Update arms it again at the first time past 12.5.
    if (m_pxSecondActor)
        m_fTriggerTime = EventTime(pxCutscene) + m_fTime;
    m_bTriggered = true;
}

// For an event bound to a second actor m_fTime is no scene time but a wait counted from the moment
// of firing. Other events keep the trigger time given by Initialise or by a loop-back.
void Tolva_Cutscene_Event::BaseTrigger(Tolva_Cutscene const* pxCutscene)
{
    if (m_pxSecondActor && pxCutscene)
        m_fTriggerTime = pxCutscene->GetCurrentTime() + m_fTime;
    m_bTriggered = true;
}

// Only events with a second actor fire again this way; timed events are armed again by
// HandleCutsceneLoopBack. The comparison is strict, so with a wait of 0 the event stays triggered
// for the rest of the same moment.
void Tolva_Cutscene_Event::BaseRearm(Tolva_Cutscene const* pxCutscene)
{
    if (m_pxSecondActor && pxCutscene && pxCutscene->GetCurrentTime() > m_fTriggerTime)
        m_bTriggered = false;
}

// Events before the loop's start keep their state. The new time is built from m_fTime, not from
// the last trigger time, so passes do not add up errors. With a loop from 4 to 10, an event at 6
// is next due at 6 + (10 - 4) = 12.
void Tolva_Cutscene_Event::HandleCutsceneLoopBack(float fLoopPoint, float fLoopStart)
{
    if (m_fTime < fLoopStart)
        return;
    m_bTriggered = false;
    m_fTriggerTime = m_fTime + (fLoopPoint - fLoopStart);
}

// The common state is reset first, then the kind's own, and the installed playback's step comes
// last and so sees both.
void Tolva_Cutscene_Event::Initialise()
{
    m_bTriggered = false;
    m_bRunning = false;
    m_fTriggerTime = m_fTime;
    InitialiseKind();
    Tolva_Cutscene_Playback::Get().InitialiseEvent(*this);
}

// The base step follows the kind's step only if TriggerKind returns true. Kinds that need the
// trigger time while firing call BaseTrigger themselves and return false.
void Tolva_Cutscene_Event::Trigger(Tolva_Cutscene* pxCutscene)
{
    if (TriggerKind(pxCutscene))
        BaseTrigger(pxCutscene);
    Tolva_Cutscene_Playback::Get().TriggerEvent(*this, pxCutscene);
}

void Tolva_Cutscene_Event::UpdateAfterTrigger(Tolva_Cutscene* pxCutscene)
{
    UpdateKind(pxCutscene);
    Tolva_Cutscene_Playback::Get().UpdateEventAfterTrigger(*this, pxCutscene);
}

// Undoes what the kind left in place, such as a time scale, an effect or a queued preset, before
// the playback's own finishing step.
void Tolva_Cutscene_Event::Finish()
{
    FinishKind();
    Tolva_Cutscene_Playback::Get().FinishEvent(*this);
}

void Tolva_Cutscene_Event::InitialiseKind()
{
    switch (m_iKind)
    {
    case KIND_TIME_SCALE:
        // The end scale is shared by all time scale events, and TriggerTimeScale takes it as its
        // starting point. Setting it here gives the first event of the cutscene the scale in force
        // before it.
        m_fSavedScale = Tolva_Cutscene_Event_TimeScale::GetCurrentScale();
        Tolva_Cutscene_Event_TimeScale::s_fEndTimeScale = m_fSavedScale;
        break;
    case KIND_FSFX: m_bEffectSet = false; break;
    case KIND_MIXER_PRESET: m_bQueued = false; break;
    case KIND_SECONDARY_ANIMATION: m_uController = 0; break;
    default: InitialiseSceneKind(); break;
    }
}

// The kind's own firing; false when the kind takes no base firing step.
bool Tolva_Cutscene_Event::TriggerKind(Tolva_Cutscene* pxCutscene)
{
    switch (m_iKind)
    {
    case KIND_TRIGGER: TriggerMessages(pxCutscene); return true;
    // Returns false because BaseTrigger would set m_bTriggered again and undo the re-arming this
    // event has just done on itself.
    case KIND_LOOP_BACK: TriggerLoopBack(pxCutscene); return false;
    case KIND_TIME_SCALE: TriggerTimeScale(pxCutscene); return false;
    case KIND_FADE: TriggerFade(pxCutscene); return false;
    case KIND_SUBTITLE: TriggerSubtitle(pxCutscene); return true;
    case KIND_CHANGE_CAMERA:
        // An actor of another kind leaves the active camera alone. The cutscene's pointer and the
        // system's are changed together so that they agree.
        if (pxCutscene && m_pxFirstActor && m_pxFirstActor->GetKind() == Tolva_Cutscene_Actor::KIND_CAMERA)
        {
            pxCutscene->m_pxActiveCamera = m_pxFirstActor;
            Tolva_Cutscene_System::SetActiveCamera(m_pxFirstActor);
        }
        return true;
    case KIND_FIELD_OF_VIEW:
    case KIND_CHANGE_CAMERA_TARGET:
    case KIND_PLAYER_CAMERA_CONTROL:
        // The base step comes first here because it settles the trigger time, and
        // TriggerCameraKind takes the first blend step straight away.
        BaseTrigger(pxCutscene);
        TriggerCameraKind(pxCutscene);
        return false;
    case KIND_CHANGE_CAMERA_SHAKE: TriggerCameraKind(pxCutscene); return false;
    case KIND_MIXER_PRESET:
    case KIND_MATERIAL_RESPONSE_OVERRIDE:
    case KIND_MUSIC: TriggerSoundKind(pxCutscene); return true;
    case KIND_FSFX:
        BaseTrigger(pxCutscene);
        // TriggerEffect must run before UpdateEffect, which does nothing but re-arm while
        // m_bEffectSet is false. The second call then sets the intensity for the current time,
        // which matters when the event is reached late.
        TriggerEffect();
        UpdateEffect(pxCutscene);
        return false;
    case KIND_GUI_MENU: TriggerMenuPage(pxCutscene); return false;
    case KIND_CONSOLE_VAR: TriggerConsoleVar(); return false;
    case KIND_DIALOGUE: TriggerDialogue(pxCutscene); return false;
    case KIND_WATER_REFLECTIONS: Tolva_Render::SetEnableWaterScreenSpaceReflections(m_xWords.GetWord(0) != 0); return true;
    case KIND_HIDE:
    case KIND_UNHIDE:
        TriggerActorKind(pxCutscene);
        return false;
    case KIND_ANIMATION_CHANGE:
    case KIND_SECONDARY_ANIMATION:
    case KIND_TEXTURE_ANIMATION:
    case KIND_FACIAL_ANIMATION:
        BaseTrigger(pxCutscene);
        TriggerAnimationKind();
        return false;
    default:
        TriggerActorKind(pxCutscene);
        return true;
    }
}

// The default case only re-arms, so a kind added without a case here can still fire again from an
// animation flag. Kinds with a case of their own must call BaseRearm if they need that.
void Tolva_Cutscene_Event::UpdateKind(Tolva_Cutscene* pxCutscene)
{
    switch (m_iKind)
    {
    case KIND_TIME_SCALE:
        // One time scale event at a time drives the scale. When a later one fires it takes the
        // shared pointer, and the earlier one's fade stops where it is.
        if (Tolva_Cutscene_Event_TimeScale::s_pxCurrentTimeScaleEvent == this)
            UpdateTimeScaleFade(pxCutscene);
        break;
    case KIND_FSFX: UpdateEffect(pxCutscene); break;
    case KIND_FIELD_OF_VIEW:
    case KIND_CHANGE_CAMERA_TARGET:
    case KIND_PLAYER_CAMERA_CONTROL: UpdateCameraKind(pxCutscene); break;
    case KIND_LOOP_BACK: break;
    case KIND_GUI_MENU: UpdateMenuPage(pxCutscene); break;
    case KIND_SECONDARY_ANIMATION: UpdateSecondaryAnimation(pxCutscene); break;
    case KIND_DIALOGUE: UpdateDialogue(); break;
    case KIND_SET_ALPHA:
        BaseRearm(pxCutscene);
        UpdateAlpha(pxCutscene);
        break;
    default: BaseRearm(pxCutscene); break;
    }
}

void Tolva_Cutscene_Event::FinishKind()
{
    switch (m_iKind)
    {
    case KIND_TIME_SCALE:
        // The saved scale is put back whether or not the event ever fired. Clearing the shared
        // pointer afterwards keeps it from naming an event that has finished.
        Tolva_Cutscene_Event_TimeScale::ApplyScale(m_fSavedScale, true);
        if (Tolva_Cutscene_Event_TimeScale::s_pxCurrentTimeScaleEvent == this)
            Tolva_Cutscene_Event_TimeScale::s_pxCurrentTimeScaleEvent = nullptr;
        break;
    case KIND_FADE:
        // Fade flag bit 1: the fade ends with the cutscene.
        if ((m_xWords.GetWord(4) & 2u) != 0)
            Tolva_FullScreenSFX_System::CancelFade();
        break;
    case KIND_FSFX: UnSetFSFX(); break;
    case KIND_SECONDARY_ANIMATION: FinishSecondaryAnimation(); break;
    case KIND_MIXER_PRESET:
        // Only a preset this event queued itself is taken out again, and clearing the flag makes a
        // second finish do nothing.
        if (m_bQueued)
            Tolva_Sound_Mixer_System::UnqueuePreset(m_xWords.GetWord(0), -1.0f);
        m_bQueued = false;
        break;
    default: FinishSceneKind(); break;
    }
}

// Mixer presets (words: hash, flags, fade time; flags bit 0 queue, 1
// unqueue, 2 the cutscene's preset, 3 use the fade time), material
// response maps (0 resets) and music triggers (0 stops the music; words:
// hash, stop at the end).
void Tolva_Cutscene_Event::TriggerSoundKind(Tolva_Cutscene* pxCutscene)
{
    unsigned int const uHash = m_xWords.GetWord(0);
    if (m_iKind == KIND_MATERIAL_RESPONSE_OVERRIDE)
    {
        Tolva_MaterialResponse_System::SetCurrentOverrideMap(uHash);
        return;
    }
    if (m_iKind == KIND_MUSIC)
    {
        if (uHash)
            Tolva_Dynamic_Music_System::ActivateTrigger(uHash, nullptr);
        else
            Tolva_Dynamic_Music_System::Stop();
        // Each music event overwrites this setting, so the last one to fire decides whether the
        // music stops with the cutscene.
        if (pxCutscene)
            pxCutscene->m_bStopMusicAtEnd = m_xWords.GetWord(1) != 0;
        return;
    }
    unsigned int const uFlags = m_xWords.GetWord(1);
    // Without bit 3 the fade time is passed as -1 instead of the word's value.
    float const fFade = (uFlags & 8u) != 0 ? m_xWords.GetFloat(2) : -1.0f;
    // One action is taken, the first that matches. Flags 9 (1 + 8) queue the preset with the
    // record's fade time, while flags 3 (1 + 2) queue it and never reach the unqueue. A zero hash
    // fails the first two tests and can only go to the cutscene's own preset.
    if ((uFlags & 1u) != 0 && uHash)
    {
        Tolva_Sound_Mixer_System::QueuePreset(uHash, fFade, -1.0f);
        m_bQueued = true;
    }
    else if ((uFlags & 2u) != 0 && uHash)
        Tolva_Sound_Mixer_System::UnqueuePreset(uHash, fFade);
    else if ((uFlags & 4u) != 0 && pxCutscene)
        pxCutscene->SetMixerPreset(uHash, fFade);
}

// Sent on the server only, stamped with how late they are while catching up.
void Tolva_Cutscene_Event::TriggerMessages(Tolva_Cutscene const* pxCutscene)
{
    if (!pxCutscene || !Tolva_Network::GetProjectServerMessageHandler() || pxCutscene->m_bSuppressMessages)
        return;
    // The value is negative when the event is late: one meant for 5 and reached at 8 while
    // advancing gives 5 - 8 = -3. In normal play it is 0.
    float const fDelay = pxCutscene->IsAdvancing() ? m_fTime - pxCutscene->GetCurrentTime() : 0.0f;
    m_xMessages.SendMessages(Tolva_Cutscene::kuNoSender, fDelay);
}

// Re-arms the events from the loop's start, each one loop further along
// than the pass before. A target outside the table, or an emptied slot,
// counts as no target.
void Tolva_Cutscene_Event::TriggerLoopBack(Tolva_Cutscene* pxCutscene)
{
    if (!pxCutscene)
        return;
    float const fT = m_fTime;
    // Without a usable target event, word 0 is the loop's length and the start is counted back
    // from this event's own time.
    float fStart = fT - m_xWords.GetFloat(0);
    std::vector<std::unique_ptr<Tolva_Cutscene_Event>>& rxEvents = pxCutscene->m_xEvents;
    if (m_iLoopTarget >= 0 && static_cast<size_t>(m_iLoopTarget) < rxEvents.size() && rxEvents[static_cast<size_t>(m_iLoopTarget)])
    {
        fStart = rxEvents[static_cast<size_t>(m_iLoopTarget)]->m_fTime;
        // The length found from the target is written back to word 0, held at 0 or more, so the
        // word matches the loop actually used.
        m_xWords.SetFloat(0, std::max(fT - fStart, 0.0f));
    }
    float const fLength = fT - fStart;
    float const fNow = pxCutscene->GetCurrentTime();
    float fPoint = fT;
    // A loop of zero length would divide by zero; it keeps fPoint at the event's own time instead.
    if (fLength != 0.0f)
    {
        // Finds the last loop end already reached, so one long step can cover several passes. With
        // an event at 10, a length of 4 and the time at 19, trunc(9 / 4) = 2 gives 10 + 2 * 4 =
        // 18. An event at 7 in that loop, which starts at 6, is then due at 7 + (18 - 6) = 19.
        fPoint = fT + std::trunc((fNow - fT) / fLength) * fLength;
        // If rounding in the division lands one pass short, one more length puts the next loop end
        // past the current time.
        if (!(fPoint + fLength > fNow))
            fPoint += fLength;
    }
    // A loop-back with a first actor loops only that actor's events; without one it loops the
    // whole table. This event is among them and is armed for the next loop end: in the example
    // above, 10 + (18 - 6) = 22.
    for (std::unique_ptr<Tolva_Cutscene_Event> const& rxEvent : rxEvents)
        if (rxEvent && (!m_pxFirstActor || rxEvent->m_pxFirstActor == m_pxFirstActor))
            rxEvent->HandleCutsceneLoopBack(fPoint, fStart);
}

void Tolva_Cutscene_Event::TriggerTimeScale(Tolva_Cutscene const* pxCutscene)
{
    using TS = Tolva_Cutscene_Event_TimeScale;
    // Has to come first, since the shared start time below is read from m_fTriggerTime.
    BaseTrigger(pxCutscene);
    TS::s_pxCurrentTimeScaleEvent = this;
    // The start is the last lasting scale, not the scale a running fade has reached. Only a change
    // without a duration becomes the new lasting scale; a timed one leaves s_fEndTimeScale alone
    // and returns to the start when it ends. After a lasting change to 0.5, a timed change to 0.2
    // therefore ends at 0.5.
    TS::s_fStartTimeScale = TS::s_fEndTimeScale;
    if (m_xWords.GetFloat(3) <= 0.0f)
        TS::s_fEndTimeScale = m_xWords.GetFloat(0);
    TS::s_fStartTime = m_fTriggerTime;
    UpdateTimeScaleFade(pxCutscene);
}

// Words: target scale, fade-in, fade-out, duration (0: the change stays).
void Tolva_Cutscene_Event::UpdateTimeScaleFade(Tolva_Cutscene const* pxCutscene)
{
    using TS = Tolva_Cutscene_Event_TimeScale;
    float const fTarget = m_xWords.GetNum() > 0 ? m_xWords.GetFloat(0) : 1.0f;
    float const fFadeIn = m_xWords.GetFloat(1);
    float const fFadeOut = m_xWords.GetFloat(2);
    float const fDuration = m_xWords.GetFloat(3);
    float const fNow = EventTime(pxCutscene);
    // Held at 0 while the trigger time still lies ahead, as it can for an event with a wait after
    // its animation flag.
    float const fElapsed = std::max(fNow - TS::s_fStartTime, 0.0f);
    float fScale = fTarget;
    // The fade-in is tested before the end of the duration, so a duration shorter than the fade-in
    // takes effect only once the fade-in is over. Once a lasting change has faded in, the event
    // gives up the shared pointer and UpdateKind stops calling here; the target is still applied
    // below.
    if (fElapsed < fFadeIn)
        fScale = LerpUnlessEqual(TS::s_fStartTimeScale, fTarget, fElapsed / fFadeIn);
    else if (fDuration <= 0.0f)
        TS::s_pxCurrentTimeScaleEvent = nullptr;
    else
    {
        // The duration runs from the start time and includes both fades. In the fade-out the
        // weight falls from 1 to 0: from a start of 1.0 and a target of 0.5, with 0.5 left of a
        // fade-out of 2, the weight is 0.25 and the scale 0.875.
        float const fLeft = TS::s_fStartTime + fDuration - fNow;
        if (fLeft <= 0.0f)
        {
            fScale = TS::s_fStartTimeScale;
            TS::s_pxCurrentTimeScaleEvent = nullptr;
        }
        else if (fLeft < fFadeOut)
            fScale = LerpUnlessEqual(TS::s_fStartTimeScale, fTarget, fLeft / fFadeOut);
    }
    TS::ApplyScale(fScale, false);
}

// Words: red, green, blue, duration, flags (bit 0 towards the colour, bit 1
// cancel at finish, bit 2 real time). A fade reached late is shortened by
// how late it is; one already over while messages are held is not shown.
void Tolva_Cutscene_Event::TriggerFade(Tolva_Cutscene const* pxCutscene)
{
    BaseTrigger(pxCutscene);
    Tolva_Cutscene_Words const& w = m_xWords;
    // A record too short to hold the flags counts as flags 3, which here means a fade towards the
    // colour with bit 2 clear. A missing duration counts as 1.
    unsigned int const uFlags = w.GetNum() > 4 ? w.GetWord(4) : 3u;
    float fDuration = w.GetNum() > 3 ? w.GetFloat(3) : 1.0f;
    if (pxCutscene && pxCutscene->IsAdvancing())
    {
        // A fade of 2 meant for 10 and reached at 11.5 keeps 0.5; reached at 13 it is held at 0. A
        // fade cut to 0 is still begun unless messages are suppressed.
        fDuration = std::max(fDuration - (pxCutscene->GetCurrentTime() - m_fTime), 0.0f);
        if (pxCutscene->m_bSuppressMessages && fDuration == 0.0f)
            return;
    }
    // Packs the colour as alpha, red, green and blue from the top byte down, with alpha always
    // full. Red 1, green 0.5 and blue 0 become 0xFFFF7F00, since 127.5 is cut to 127.
    unsigned int const uColour = 0xFF000000u | (ColourByte(w.GetFloat(0)) << 16) | (ColourByte(w.GetFloat(1)) << 8) | ColourByte(w.GetFloat(2));
    Tolva_FullScreenSFX_System::CancelFade();
    Tolva_FullScreenSFX_System::BeginFade((uFlags & 1u) != 0 ? Tolva_FullScreenSFX_System::FADE_TO : Tolva_FullScreenSFX_System::FADE_FROM,
                                          fDuration, uColour, Tolva_FullScreenSFX_System::EFFECT_2D, (uFlags & 4u) == 0);
}

// Until the next subtitle event's time (the cutscene's end without one),
// shortened by a duration of its own.
void Tolva_Cutscene_Event::TriggerSubtitle(Tolva_Cutscene* pxCutscene)
{
    if (!pxCutscene)
        return;
    // The search stops at the first later subtitle in table order, which is the next one in time
    // only if the table is sorted by time. Subtitles at the same time do not end each other.
    float fEnd = pxCutscene->m_fEndTime;
    for (std::unique_ptr<Tolva_Cutscene_Event> const& rxEvent : pxCutscene->m_xEvents)
        if (rxEvent && rxEvent->m_iKind == KIND_SUBTITLE && rxEvent->m_fTime > m_fTime)
        {
            fEnd = rxEvent->m_fTime;
            break;
        }
    float const fDuration = m_xWords.GetFloat(1);
    // The duration can only bring the end forward. For a subtitle at 10 with the next at 14, a
    // duration of 3 ends it at 13 and one of 6 still at 14; a duration of 0 sets no limit.
    if (fDuration != 0.0f)
        fEnd = std::min(fEnd, m_fTime + fDuration);
    pxCutscene->SetSubtitle(m_xWords.GetWord(0), fEnd);
}

// Words: has an end effect, duration, start intensity; then end intensity,
// ease-in, ease-out. The blend template is the third, when there is one.
void Tolva_Cutscene_Event::TriggerEffect()
{
    Tolva_FSFX_Template* const pxDriven = m_apxTemplates[2] ? m_apxTemplates[2].get() : m_apxTemplates[0].get();
    Tolva_Cutscene_System::SetFSFX(pxDriven, m_xWords.GetNum() > 2 ? m_xWords.GetFloat(2) : 1.0f);
    // Records that this event set an effect; UnSetFSFX clears nothing without it.
    m_bEffectSet = true;
}

void Tolva_Cutscene_Event::UpdateEffect(Tolva_Cutscene const* pxCutscene)
{
    float const fDuration = m_xWords.GetFloat(1);
    // An effect without a duration is not driven over time and stays until FinishKind removes it.
    // The test also keeps a zero out of the division below.
    if (fDuration == 0.0f || !m_bEffectSet)
        return BaseRearm(pxCutscene);
    float const fNow = EventTime(pxCutscene);
    Tolva_FSFX_Template* const pxBlend = m_apxTemplates[2].get();
    Tolva_FSFX_Template* const pxDriven = pxBlend ? pxBlend : m_apxTemplates[0].get();
    float const fStart = m_xWords.GetNum() > 2 ? m_xWords.GetFloat(2) : 1.0f;
    float const fEnd = m_xWords.GetNum() > 3 ? m_xWords.GetFloat(3) : 1.0f;
    // The intensity is driven only while the system still shows this event's template, so an event
    // whose effect was replaced does not push it back. A constant intensity with no blend template
    // needs no further calls.
    if (fNow > m_fTime + fDuration)
        UnSetFSFX();
    else if ((fStart != fEnd || pxBlend) && Tolva_Cutscene_System::GetFSFXTemplate() == pxDriven)
    {
        float const fW = ModifyLerpForEaseInAndOut((fNow - m_fTime) / fDuration, m_xWords.GetFloat(4), m_xWords.GetFloat(5));
        // The blend template is rewritten from the first two before it is set, so what is shown
        // matches the weight of this update.
        if (pxBlend && m_apxTemplates[0] && m_apxTemplates[1])
            pxBlend->Interpolate(*m_apxTemplates[0], *m_apxTemplates[1], fW, true);
        Tolva_Cutscene_System::SetFSFX(pxDriven, LerpUnlessEqual(fStart, fEnd, fW));
    }
    BaseRearm(pxCutscene);
}

// Clears the system's effect only if it is still one this event could have set, so another event's
// later effect survives. The flag is dropped either way, which makes a repeated call do nothing.
void Tolva_Cutscene_Event::UnSetFSFX()
{
    if (m_bEffectSet)
    {
        Tolva_FSFX_Template const* const pxSet = Tolva_Cutscene_System::GetFSFXTemplate();
        if (pxSet && (pxSet == m_apxTemplates[0].get() || pxSet == m_apxTemplates[2].get()))
            Tolva_Cutscene_System::SetFSFX(nullptr, 0.0f);
    }
    m_bEffectSet = false;
}
