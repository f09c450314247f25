/*
 * Runs a menu slider that keeps one normalised value in step with a bound console variable, a
 * track element, two icons and an editing sound. Input and messages only change the value, the
 * state and the flash timers; Update then settles passing states, positions the track and
 * announces a difference. Because Update starts by reading the variable again, code that changes
 * the value has to write the variable before the next Update or the change is lost. The editing
 * state decides which input path runs, and m_bDragging splits that path into pointer dragging and
 * stepping. The record reader takes several layouts, and the writer produces the newest one.
 */
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Slider.h"

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Audio.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Element_Base.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Input.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Path.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

#include <algorithm>
#include <cmath>

namespace Tolva_GUIMenu_Slider_Local
{
namespace
{
using Notify = Tolva_Message_GUIMenu_Notify;

constexpr unsigned int kuSliderSoundAccept = 1;
constexpr unsigned int kuSliderSoundBack = 2;
// This bit and the next are tested in the object's m_uFlags, not in m_uSliderFlags, which has its
// own set of bits in the class.
constexpr unsigned int kuSliderAnnounceChanges = 0x80;
constexpr unsigned int kuSliderCommitOnDeInit = 0x40;
constexpr unsigned int kuSliderClick = Tolva_GUIMenu_Input::kuActionClick;
constexpr unsigned int kuSliderPress = 0x80000000u;
// Two bits for a direction: either one steps the value, and the input answer then claims both.
constexpr unsigned int kuSliderLeftBits = 0x20004u;
constexpr unsigned int kuSliderRightBits = 0x40008u;
constexpr unsigned int kuSliderAccept = 0x10u;
constexpr unsigned int kuSliderBack = 0x4000u;
// Forced render flags of an icon with modifiers: the disabled and clicked looks.
constexpr unsigned int kuSliderIconEndLook = 0x1;
constexpr unsigned int kuSliderIconFlashLook = 0x4;
constexpr unsigned int kuSliderEventLeaveEditing = 14;
constexpr unsigned int kuSliderNoOwnerGuid = 999;

// The step count of an older record's step size: 1 / size rounded half
// away from zero; 0 for a size of 0 and for sizes whose count is not a
// sensible count (negative, not finite, too large).
unsigned int StepCountFromSize(float fSize)
{
    if (fSize == 0.0f || !std::isfinite(fSize))
        return 0;
    // Worked in double and range-checked before the cast, since converting a value that does not
    // fit an unsigned int is undefined. The float 0.1 is slightly above a tenth, so 1 / size is
    // 9.99999985 and rounds to 10 where truncation would give 9. A size of 0.3 gives 3.33 and so
    // 3; a size above 2 rounds to 0 steps.
    double const dCount = std::round(1.0 / static_cast<double>(fSize));
    return dCount >= 0.0 && dCount <= 4294967295.0 ? static_cast<unsigned int>(dCount) : 0u;
}

// Sets or clears the given bits and leaves the other forced flags alone. A null object or one that
// is not an element fails the cast and is left as it is.
void SetForcedFlag(Tolva_GUIMenu_Root* pxObject, unsigned int uFlag, bool bSet)
{
    if (auto* pxElement = dynamic_cast<Tolva_GUIMenu_Element_Base*>(pxObject))
        pxElement->m_uForcedRenderFlags = bSet ? pxElement->m_uForcedRenderFlags | uFlag : pxElement->m_uForcedRenderFlags & ~uFlag;
}

} // namespace
} // namespace Tolva_GUIMenu_Slider_Local

using namespace Tolva_GUIMenu_Slider_Local;

// Reads up to four floats as one group: pfOut gets all of them or none. False means the record
// ended early; a value that is not finite still answers true, because the bytes were consumed and
// the reader stands at the next field. pfOut needs room for uCount floats, at most 4.
bool Tolva_GUIMenu_ReadFiniteFloats(Tolva_RecordReader& rxIn, float* pfOut, unsigned int uCount)
{
    float afRead[4] = {};
    uCount = std::min(uCount, 4u);
    for (unsigned int u = 0; u < uCount; ++u)
        if (!rxIn.Read(afRead[u]))
            return false;
    // A damaged value keeps what was there.
    if (std::all_of(afRead, afRead + uCount, [](float f) { return std::isfinite(f); }))
        std::copy(afRead, afRead + uCount, pfOut);
    return true;
}

// A continuous sound is held by a handle in this object, so it has to be stopped before the handle
// goes away.
Tolva_GUIMenu_Widget_Slider::~Tolva_GUIMenu_Widget_Slider() { StopEditingAudio(); }

Tolva_GUIMenu_Element_Path* Tolva_GUIMenu_Widget_Slider::GetTrack() const
{
    if (!m_uTrackID)
        return nullptr;
    // Only direct children are searched, and both id and type must match, so another kind of child
    // with the same id is passed over.
    for (unsigned int u = 0; u < GetNumContainerItems(); ++u)
        if (m_apxChildren[u]->GetID() == m_uTrackID && m_apxChildren[u]->GetType() == Tolva_GUIMenu_Element_Path::kuType)
            return dynamic_cast<Tolva_GUIMenu_Element_Path*>(m_apxChildren[u]);
    return nullptr;
}

// Answers 0 also when an id is set but no path child carries it, so the result can differ from
// m_uTrackID.
unsigned int Tolva_GUIMenu_Widget_Slider::GetActivePathHash() const { return GetTrack() ? m_uTrackID : 0; }

void Tolva_GUIMenu_Widget_Slider::SetValue(float fValue)
{
    // Only finiteness is checked; there is no clamp to 0..1. A variable of 12 with bounds 0 and 10
    // gives 1.2, which is why the end tests elsewhere use <= and >= instead of equality.
    if (std::isfinite(fValue))
        m_fValue = fValue;
}

// With 4 steps a move is 0.25. With a count of 0 or 1 it is the last frame's time used as a
// distance, so a frame of 0.016 s moves the value by 0.016.
float Tolva_GUIMenu_Widget_Slider::GetStep() const { return m_uStepCount >= 2 ? 1.0f / static_cast<float>(m_uStepCount) : m_fLastFrameTime; }

unsigned int Tolva_GUIMenu_Widget_Slider::GetValueX100() const
{
    // The cast drops the fraction: 0.456 becomes 45.6 and is sent as 45. The negated comparison
    // below also catches a value that is not a number, and both limits keep the cast within the
    // range where it is defined.
    float const fScaled = m_fValue * 100.0f;
    // Kept within what the notification's word holds.
    if (!(fScaled > 0.0f))
        return 0;
    return fScaled >= 4294967295.0f ? 0xFFFFFFFFu : static_cast<unsigned int>(fScaled);
}

void Tolva_GUIMenu_Widget_Slider::AnnounceValue(unsigned int uTarget) const
{
    Tolva_GUIMenu_System::DispatchMessage(uTarget, GetID(), Notify::kuDataChange, kuType, GetValueX100());
}

void Tolva_GUIMenu_Widget_Slider::InitFromConsoleVar()
{
    // Without a bound variable the slider keeps its own value and its present range.
    if (!m_xVariable.m_uNameHash)
        return;
    m_xVariable.Update();
    float fVariable = 0.0f;
    m_xVariable.GetFloatValue(fVariable);
    if (auto const* pxVar = Tolva_CommandConsole_VarRepository::Find(m_xVariable.m_uNameHash);
        pxVar && pxVar->GetType() == Tolva_CommandConsole_VarRepository::Var::eTYPE_FLOAT)
    {
        // The bounds are taken again at each call, so a changed range moves the slider even if the
        // variable stays put. With bounds 10 and 50 and a variable of 20, the value is (20 - 10) /
        // 40 = 0.25.
        m_fMinimum = pxVar->m_xData.m_xMinimum.f;
        m_fMaximum = pxVar->m_xData.m_xMaximum.f;
    }
    float const fRange = m_fMaximum - m_fMinimum;
    // A range of nothing has no position along it: the start.
    if (fRange == 0.0f)
        m_fValue = 0.0f;
    else
        SetValue((fVariable - m_fMinimum) / fRange);
}

void Tolva_GUIMenu_Widget_Slider::SetConsoleVar() const
{
    // The inverse of InitFromConsoleVar: with bounds 10 and 50, a value of 0.25 writes 10 + 0.25 x
    // 40 = 20.
    if (m_xVariable.m_uNameHash)
        m_xVariable.SetFloatValue(m_fMinimum + m_fValue * (m_fMaximum - m_fMinimum));
}

void Tolva_GUIMenu_Widget_Slider::SetSliderFromCursorPos(Tolva_Vector_2 const& rxPos)
{
    Tolva_GUIMenu_Element_Path const* pxTrack = GetTrack();
    if (!pxTrack)
        return;
    // The old value is kept to tell the direction of the move, so a pointer resting on one spot
    // starts no flash.
    float const fOld = m_fValue;
    SetValue(pxTrack->GetPathValueNearestPosition(rxPos, true));
    SetConsoleVar();
    if (m_fValue > fOld)
        StartIncrementFlash();
    else if (m_fValue < fOld)
        StartDecrementFlash();
}

void Tolva_GUIMenu_Widget_Slider::PlayEditingAudio()
{
    Tolva_Sound_Event const* pxEvent = m_uEditingSound ? Tolva_Sound_Event_Storage::FindEvent(m_uEditingSound) : nullptr;
    if (!pxEvent)
        return;
    // Without the continuous flag each call plays a separate sound and keeps no handle, so
    // StopEditingAudio has no hold on it. Its volume is fixed at the value of that moment.
    if (!IsSliderFlagSet(kuFlagContinuousSound))
    {
        Tolva_GUIMenu_System::PlaySoundEvent(m_uEditingSound, nullptr, IsSliderFlagSet(kuFlagVolumeFollowsValue) ? m_fValue : 1.0f);
        return;
    }
    // A handle other than -1 stands for a continuous sound already started; without this test a
    // second one would overwrite the handle and the first could no longer be stopped.
    if (m_iEditingSoundHandle != -1)
        return;
    // Without a camera yet the sound plays without a position.
    Tolva_Vector_3 const* pxPosition =
        Tolva_Camera::GetCameraIndex() != Tolva_Camera::kuNoCamera ? &Tolva_Camera::GetCurrentCamera().m_xPosition : nullptr;
    Tolva_Sound_Event_System::PlayEvent(pxEvent, &m_iEditingSoundHandle, pxPosition, 1.0f, kuSliderNoOwnerGuid, 1.0f);
    // Comes after PlayEvent because the volume is set through the handle that PlayEvent was given
    // to fill in.
    if (IsSliderFlagSet(kuFlagVolumeFollowsValue))
        Tolva_Sound_Event_System::SetVolumeScale(m_iEditingSoundHandle, m_fValue);
}

void Tolva_GUIMenu_Widget_Slider::StopEditingAudio() { Tolva_Sound_Event_System::Stop(m_iEditingSoundHandle, 0.0f, false); }

void Tolva_GUIMenu_Widget_Slider::UpdateIcons()
{
    // The end look waits for the flash to run out. When the last step reaches 1.0 with a flash
    // time of 0.1 s, the increment icon stays visible and flashes first, then takes its end look.
    bool const bDecrementEnd = m_fValue <= 0.0f && m_fDecrementFlashTimer <= 0.0f;
    bool const bIncrementEnd = m_fValue >= 1.0f && m_fIncrementFlashTimer <= 0.0f;
    Tolva_GUIMenu_Root* const apxIcons[2] = {GetDecrementIcon(), GetIncrementIcon()};
    bool const abEnds[2] = {bDecrementEnd, bIncrementEnd};
    for (unsigned int u = 0; u < 2; ++u)
    {
        if (!apxIcons[u])
            continue;
        // An icon with modifiers shows the end through its forced look; one without is hidden
        // instead. The hiding is combined with the icon's own condition flag, so leaving the end
        // does not reveal an icon that its condition hides.
        if (apxIcons[u]->GetModifierCount() > 0)
            SetForcedFlag(apxIcons[u], kuSliderIconEndLook, abEnds[u]);
        else
            apxIcons[u]->SetRenderingDisabledFlag(abEnds[u] || apxIcons[u]->GetFlag(kuFlagHiddenByCondition), true);
    }
}

void Tolva_GUIMenu_Widget_Slider::UpdateFlashingElements(float fDeltaTime)
{
    // A timer may stop slightly below 0, so the users of the timers compare with > 0 and <= 0.
    if (m_fDecrementFlashTimer > 0.0f)
        m_fDecrementFlashTimer -= fDeltaTime;
    if (m_fIncrementFlashTimer > 0.0f)
        m_fIncrementFlashTimer -= fDeltaTime;
}

void Tolva_GUIMenu_Widget_Slider::Update(float fDeltaTime)
{
    // Has to come first: the rest of the update then works on the variable's current value,
    // including changes made elsewhere.
    InitFromConsoleVar();
    // The object base also updates the children.
    Tolva_GUIMenu_Root::Update(fDeltaTime);
    m_fLastFrameTime = fDeltaTime;
    // Clicked, roll-on and roll-off are passing states that the next Update replaces with a
    // lasting one. Direct editing goes straight from roll-on to editing unless a drag is under
    // way.
    if (m_uState == eSTATE_CLICKED)
        EnterState(eSTATE_HIGHLIGHTED);
    else if (m_uState == eSTATE_ROLL_ON)
        EnterState(IsSliderFlagSet(kuFlagDirectEditing) && !m_bDragging ? eSTATE_EDITING : eSTATE_HIGHLIGHTED);
    else if (m_uState == eSTATE_ROLL_OFF)
        EnterState(eSTATE_DEFAULT);
    // Follows the volume of a running continuous sound and starts it again once it has played out,
    // for events that are not endless.
    if (m_uState == eSTATE_EDITING && m_iEditingSoundHandle != -1 && IsSliderFlagSet(kuFlagVolumeFollowsValue) &&
        IsSliderFlagSet(kuFlagContinuousSound))
    {
        Tolva_Sound_Event const* pxEvent = Tolva_Sound_Event_Storage::FindEvent(m_uEditingSound);
        if (pxEvent && !pxEvent->IsEndlessPlayback())
        {
            if (Tolva_Sound_Event_System::IsPlaying(m_iEditingSoundHandle))
                Tolva_Sound_Event_System::SetVolumeScale(m_iEditingSoundHandle, m_fValue);
            else
            {
                // Stopping comes first because PlayEditingAudio starts a continuous sound only
                // while the handle is -1.
                StopEditingAudio();
                PlayEditingAudio();
            }
        }
    }
    // Icons are judged before the timers count down, so an icon at its end changes its look in the
    // update after the one in which its flash runs out.
    UpdateIcons();
    UpdateFlashingElements(fDeltaTime);
    if (Tolva_GUIMenu_Element_Path* pxTrack = GetTrack())
    {
        pxTrack->SetCurrentPathValue(m_fValue);
        // Compared once per update, so several changes between two updates give one announcement
        // of the final value. Without a track nothing is announced here.
        if (m_fValue != m_fPreviousValue && (m_uFlags & kuSliderAnnounceChanges))
            AnnounceValue(Notify::kuTargetExternal);
    }
    // Must stay after the comparison above, or no change would be seen.
    m_fPreviousValue = m_fValue;
}

void Tolva_GUIMenu_Widget_Slider::EnterEditing()
{
    EnterState(eSTATE_EDITING);
    // A continuous sound starts with the edit; otherwise the sounds come from the single moves.
    if (IsSliderFlagSet(kuFlagContinuousSound))
        PlayEditingAudio();
}

void Tolva_GUIMenu_Widget_Slider::EndEditing()
{
    EnterState(eSTATE_HIGHLIGHTED);
    SetConsoleVar();
}

void Tolva_GUIMenu_Widget_Slider::Move(bool bIncrement)
{
    float const fStep = GetStep();
    bool bShortOfEnd = false;
    if (!bIncrement)
    {
        // Tested before the move, so pushing against an end that is already reached does not flash
        // the icon.
        if (m_fValue > 0.0f)
            StartDecrementFlash();
        m_fValue = std::max(m_fValue - fStep, 0.0f);
        bShortOfEnd = m_fValue > 0.0f;
    }
    else
    {
        if (m_fValue < 1.0f)
            StartIncrementFlash();
        m_fValue = std::min(m_fValue + fStep, 1.0f);
        bShortOfEnd = m_fValue < 1.0f;
    }
    SetConsoleVar();
    // The step sound is left out for the move that reaches an end. With 4 steps, going from 0.5 to
    // 0.75 sounds and going from 0.75 to 1.0 does not.
    if (m_uStepCount >= 2 && bShortOfEnd && !IsSliderFlagSet(kuFlagContinuousSound))
        PlayEditingAudio();
}

unsigned int Tolva_GUIMenu_Widget_Slider::LeaveThroughExit(unsigned int uExit, unsigned int uBit)
{
    unsigned int const uTarget = GetNavExitID(uExit);
    // An exit of 0 means there is nowhere to go, and an exit back to this widget must not roll it
    // in and out at once. The bit is answered in either case, so the input counts as used.
    if (uTarget && uTarget != GetID())
    {
        Tolva_GUIMenu_System::DispatchMessage(uTarget, GetID(), Notify::kuRollIn, kuType, uBit);
        Tolva_GUIMenu_System::DispatchMessage(this, GetID(), Notify::kuRollOut, kuType, uBit);
    }
    Tolva_GUIMenu_Audio::Play(uTarget ? kuSoundNavigate : kuSoundBlocked, this);
    return uBit;
}

// Answers the button bits it has used. The pointer is tested first against the icons and then the
// track, a running drag takes over the rest of the call, and only without a drag do stepping,
// accept, back and the exits get their turn.
unsigned int Tolva_GUIMenu_Widget_Slider::ProcessEditingInput(Tolva_GUIMenu_Input const& rxInput, unsigned int uButtons, bool bPointer)
{
    unsigned int uAnswer = 0;
    bool bIconDecrement = false;
    bool bIconIncrement = false;
    Tolva_GUIMenu_Element_Path const* pxTrack = GetTrack();
    if (bPointer && (uButtons & kuSliderClick))
    {
        Tolva_GUIMenu_Root const* pxIncrement = GetIncrementIcon();
        Tolva_GUIMenu_Root const* pxDecrement = GetDecrementIcon();
        // An icon counts as a direction only with the click bit, not with the press bit of a held
        // touch. The increment icon wins where the two overlap.
        if (pxIncrement && pxIncrement->ContainsPos(rxInput.xPosition))
            bIconIncrement = true;
        else if (pxDecrement && pxDecrement->ContainsPos(rxInput.xPosition))
            bIconDecrement = true;
        else if (IsSliderFlagSet(kuFlagDirectEditing) && pxTrack && pxTrack->ContainsPos(rxInput.xPosition))
        {
            m_bDragging = true;
            uAnswer |= kuSliderClick;
        }
    }
    // Each path in this block returns, so left, right, accept and back have no effect during a
    // drag.
    if (m_bDragging)
    {
        // The value follows the pointer only while it is over the track. If it slides off while
        // still held, neither this test nor the release test below applies: the drag goes on and
        // the value waits.
        if (bPointer && (uButtons & kuSliderPress) && pxTrack && pxTrack->ContainsPos(rxInput.xPosition))
        {
            SetSliderFromCursorPos(rxInput.xPosition);
            if (!IsSliderFlagSet(kuFlagContinuousSound))
                PlayEditingAudio();
            return uAnswer | kuSliderPress;
        }
        // Neither press nor click means the pointer was let go. Direct editing ends just the drag
        // and remains in editing; otherwise the release ends the edit as well.
        if (!bPointer || !(uButtons & (kuSliderPress | kuSliderClick)))
        {
            if (IsSliderFlagSet(kuFlagDirectEditing))
                m_bDragging = false;
            else
                EndEditing();
        }
        return uAnswer;
    }
    bool const bDecrement = (uButtons & kuSliderLeftBits) || bIconDecrement;
    bool const bIncrement = (uButtons & kuSliderRightBits) || bIconIncrement;
    uAnswer |= (uButtons & kuSliderLeftBits) ? kuSliderLeftBits : 0u;
    uAnswer |= (uButtons & kuSliderRightBits) ? kuSliderRightBits : 0u;
    // Called with false too when no direction is held, so the repeat sees the release. If both
    // directions are held, decrement wins.
    if (HandleInputAutoRepeat(bDecrement || bIncrement))
        Move(!bDecrement);
    else if (!bDecrement && !bIncrement && !IsSliderFlagSet(kuFlagDirectEditing) && (uButtons & (kuSliderAccept | kuSliderBack)))
    {
        // Reached only with no direction held. Accept wins over back if both are down, and either
        // one ends the edit with the value as it stands; back does not restore the earlier value.
        bool const bAccept = (uButtons & kuSliderAccept) != 0;
        uAnswer |= bAccept ? kuSliderAccept : kuSliderBack;
        Tolva_GUIMenu_Audio::Play(bAccept ? kuSliderSoundAccept : kuSliderSoundBack, this);
        EndEditing();
        return uAnswer;
    }
    // Up wins if both bits are set. The step above has already been handled, so left or right and
    // an exit can both act in one frame.
    if (IsSliderFlagSet(kuFlagDirectEditing) && (uButtons & 0x3u))
        uAnswer |= (uButtons & 0x1u) ? LeaveThroughExit(eEXIT_UP, 0x1u) : LeaveThroughExit(eEXIT_DOWN, 0x2u);
    return uAnswer;
}

unsigned int Tolva_GUIMenu_Widget_Slider::ProcessInputActivity(Tolva_GUIMenu_Input const& rxInput)
{
    unsigned int uButtons = rxInput.uButtons;
    bool bPointer = rxInput.bPointerMode;
    // A held touch is a click in its first frame and a press after.
    if (rxInput.bHeld)
    {
        uButtons |= rxInput.bHeldLastFrame ? kuSliderPress : kuSliderClick;
        bPointer = true;
    }
    // While editing, navigation input is not processed, so the direction bits step the value
    // instead of moving to another widget.
    if (m_uState == eSTATE_EDITING)
        return ProcessEditingInput(rxInput, uButtons, bPointer);
    unsigned int uAnswer = ProcessNavigationInput(uButtons);
    if (uButtons & kuSliderAccept)
    {
        if (m_uState == eSTATE_DISABLED)
            return uAnswer;
        // A drag flag left set would send the next input into the drag branch, where the missing
        // pointer press would end this edit at once.
        m_bDragging = false;
        EnterEditing();
        return uAnswer | kuSliderAccept;
    }
    Tolva_GUIMenu_Element_Path const* pxTrack = GetTrack();
    if (bPointer && (uButtons & kuSliderClick) && pxTrack && pxTrack->ContainsPos(rxInput.xPosition))
    {
        m_bDragging = true;
        // The value is set before editing starts, so a continuous sound whose volume follows the
        // value begins at the new level.
        SetSliderFromCursorPos(rxInput.xPosition);
        EnterEditing();
        uAnswer |= kuSliderClick;
    }
    return uAnswer;
}

void Tolva_GUIMenu_Widget_Slider::ProcessTriggerEvent(unsigned int uEvent, bool bRecurse)
{
    if (uEvent == kuSliderEventLeaveEditing)
    {
        // EndEditing itself clears neither the drag nor the continuous sound; both are dealt with
        // when this event arrives.
        m_bDragging = false;
        StopEditingAudio();
    }
    Tolva_GUIMenu_Widget_Base::ProcessTriggerEvent(uEvent, bRecurse);
}

void Tolva_GUIMenu_Widget_Slider::Render(unsigned int uFlags)
{
    if (m_uFlags & kuFlagRenderingDisabled)
        return;
    Tolva_GUIMenu_Root* const apxIcons[2] = {GetDecrementIcon(), GetIncrementIcon()};
    float const afTimers[2] = {m_fDecrementFlashTimer, m_fIncrementFlashTimer};
    float aafSaved[2][4] = {};
    for (unsigned int u = 0; u < 2; ++u)
    {
        if (!apxIcons[u])
            continue;
        // The colour is saved for every icon found, flashing or not, because the loop after
        // drawing puts it back for every icon found.
        std::copy(apxIcons[u]->GetColour(), apxIcons[u]->GetColour() + 4, aafSaved[u]);
        if (apxIcons[u]->GetModifierCount() > 0)
            SetForcedFlag(apxIcons[u], kuSliderIconFlashLook, afTimers[u] > 0.0f);
        else if (afTimers[u] > 0.0f)
            apxIcons[u]->SetColour(m_afFlashColour[0], m_afFlashColour[1], m_afFlashColour[2], m_afFlashColour[3]);
    }
    // The flash colour has to be in place during this call and gone after it, or the next Render
    // would save it as the icon's own colour.
    Tolva_GUIMenu_Widget_Base::Render(uFlags);
    for (unsigned int u = 0; u < 2; ++u)
        if (apxIcons[u])
            apxIcons[u]->SetColour(aafSaved[u][0], aafSaved[u][1], aafSaved[u][2], aafSaved[u][3]);
}

bool Tolva_GUIMenu_Widget_Slider::OnInit(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    Tolva_GUIMenu_Widget_Base::OnInit(pxNotify);
    InitFromConsoleVar();
    // Asks outside listeners for data. The slider's own OnDataRequest refuses its own id, so it
    // does not answer itself.
    Tolva_GUIMenu_System::DispatchMessage(Notify::kuTargetExternal, GetID(), Notify::kuDataRequest, kuType, 0);
    return true;
}

bool Tolva_GUIMenu_Widget_Slider::OnDeInit(Tolva_Message_GUIMenu_Notify const*)
{
    // With this flag the final value is announced and written once more as the widget closes.
    if (m_uFlags & kuSliderCommitOnDeInit)
    {
        AnnounceValue(Notify::kuTargetExternal);
        SetConsoleVar();
    }
    return true;
}

bool Tolva_GUIMenu_Widget_Slider::OnDataChange(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    // Refusing its own id keeps the slider from reacting to its own announcement.
    if (!pxNotify || pxNotify->uSenderID == GetID())
        return false;
    if (pxNotify->uSenderType == kuType)
    {
        // The value arrives in whole hundredths: 45 becomes 0.45, so a sender standing at 0.456
        // leaves this slider at 0.45. Messages from other widget types are answered with true but
        // do not change the value.
        SetValue(static_cast<float>(pxNotify->uValue) / 100.0f);
        SetConsoleVar();
    }
    return true;
}

bool Tolva_GUIMenu_Widget_Slider::OnDataRequest(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    if (!pxNotify || pxNotify->uSenderID == GetID())
        return false;
    // The answer goes to the asking widget alone, as a data change that another slider can take
    // over directly.
    AnnounceValue(pxNotify->uSenderID);
    return true;
}

bool Tolva_GUIMenu_Widget_Slider::OnRollIn(Tolva_Message_GUIMenu_Notify const*)
{
    // Only marks the roll-on; the next Update picks highlighted or editing.
    EnterState(eSTATE_ROLL_ON);
    return true;
}

bool Tolva_GUIMenu_Widget_Slider::OnRollOut(Tolva_Message_GUIMenu_Notify const*)
{
    EnterState(eSTATE_ROLL_OFF);
    return true;
}

bool Tolva_GUIMenu_Widget_Slider::OnEnable(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    // A missing message counts as the value 0.
    EnterEnableState(pxNotify ? pxNotify->uValue : 0);
    return true;
}

void Tolva_GUIMenu_Widget_Slider::Copy(Tolva_GUIMenu_Root const* pxSource)
{
    Tolva_GUIMenu_Widget_Base::Copy(pxSource);
    auto const* pxSlider = dynamic_cast<Tolva_GUIMenu_Widget_Slider const*>(pxSource);
    // A source that is not a slider, or the slider itself, gets no further than the base copy. The
    // current value and range are not copied; with a bound variable they come from the next
    // InitFromConsoleVar.
    if (!pxSlider || pxSlider == this)
        return;
    m_uStepCount = pxSlider->m_uStepCount;
    m_uEditingSound = pxSlider->m_uEditingSound;
    m_uSliderFlags = pxSlider->m_uSliderFlags;
    m_xVariable.Copy(&pxSlider->m_xVariable);
    std::copy(pxSlider->m_afFlashColour, pxSlider->m_afFlashColour + 4, m_afFlashColour);
    m_fFlashTime = pxSlider->m_fFlashTime;
}

bool Tolva_GUIMenu_Widget_Slider::ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion)
{
    // The fields must be read in exactly this order, as nothing marks where each begins. A version
    // above the newest is refused before anything is read; a later failure leaves the fields read
    // so far in place.
    if (uVersion > kuNewestVersion || !Tolva_GUIMenu_Widget_Base::ReadFromChunkStream(rxIn, pxParent, uVersion) ||
        !ReadAllChildObjects(rxIn, this) || !rxIn.Read(m_uTrackID))
        return false;
    if (uVersion >= 3 && !rxIn.Read(m_uStepCount))
        return false;
    // These versions hold a step size where later ones hold the count: 0.25 becomes 4 steps.
    // Version 0 has neither and keeps the count the object already has.
    if (uVersion == 1 || uVersion == 2)
    {
        float fStepSize = 0.0f;
        if (!rxIn.Read(fStepSize))
            return false;
        m_uStepCount = StepCountFromSize(fStepSize);
    }
    if (uVersion >= 1 && (!rxIn.Read(m_uEditingSound) || !rxIn.Read(m_uSliderFlags)))
        return false;
    if (uVersion >= 2 && !m_xVariable.ReadFromChunkStream(rxIn))
        return false;
    // Older records end here, so the icon ids and flash settings keep their present values.
    if (uVersion < 4)
        return true;
    return rxIn.Read(m_uDecrementIconID) && rxIn.Read(m_uIncrementIconID) && Tolva_GUIMenu_ReadFiniteFloats(rxIn, m_afFlashColour, 4) &&
           Tolva_GUIMenu_ReadFiniteFloats(rxIn, &m_fFlashTime, 1);
}

void Tolva_GUIMenu_Widget_Slider::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const
{
    Tolva_GUIMenu_Widget_Base::WriteToChunkStream(rxStream, szName);
    WriteAllChildObjects(rxStream);
    // The order must match the version 4 path of ReadFromChunkStream. The count is what gets
    // written, so a slider read from a step size is stored with the rounded count.
    rxStream << m_uTrackID << m_uStepCount << m_uEditingSound << m_uSliderFlags;
    m_xVariable.WriteToChunkStream(rxStream);
    rxStream << m_uDecrementIconID << m_uIncrementIconID;
    for (float fChannel : m_afFlashColour)
        rxStream << fChannel;
    rxStream << m_fFlashTime;
}

void Tolva_GUIMenu_Widget_Slider::WriteObjectRecord(Tolva_Chunk_Stream& rxStream) const { WriteToChunkStream(rxStream, ""); }
