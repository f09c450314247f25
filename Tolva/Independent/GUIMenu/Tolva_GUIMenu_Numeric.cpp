/*
 * Implements a menu widget that holds a number within a range and lets the user change it by
 * buttons, by arrow images or by dragging along a track. ProcessInputActivity gathers the wish
 * from buttons and pointer, lets the auto-repeat decide whether it is due, and hands it to Step or
 * Drag, which change the value and write it to the console variable. Update runs each frame to
 * settle the short-lived states, count down the arrow flashes and refresh the text, rereading the
 * variable when the widget follows it. The value also travels in notifications to and from other
 * menu objects. The text and the arrow images are pointers to direct children, so they are looked
 * up again after a load or a copy.
 */
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Numeric.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Audio.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Input.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Path.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
#include "Tolva/Independent/Input/Tolva_Input.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

namespace Tolva_GUIMenu_Numeric_Local
{
namespace
{
using Notify = Tolva_Message_GUIMenu_Notify;
using Var = Tolva_CommandConsole_VarRepository::Var;

constexpr unsigned int kuNumericSoundChange = 3;
// A bit of the inherited m_uFlags, not of m_uNumericFlags.
constexpr unsigned int kuNumericCommitOnDeInit = 0x40;
// A data change is taken only with type 1 in both halves of its type word.
constexpr unsigned int kuNumericTakenChangeWord = 0x00010001u;
constexpr unsigned int kuNumericClick = Tolva_GUIMenu_Input::kuActionClick;
constexpr unsigned int kuNumericPress = 0x80000000u;
// Each direction has two bits. The low one, 0x4 here and 0x8 for right, also resets the
// auto-repeat in ProcessInputActivity; the high one does not.
constexpr unsigned int kuNumericLeftBits = 0x20004u;
constexpr unsigned int kuNumericRightBits = 0x40008u;
constexpr unsigned int kuNumericAcceptBits = 0x80010u;
constexpr unsigned int kuNumericAccept = 0x10u;
constexpr unsigned int kuNumericBack = 0x4000u;
constexpr unsigned int kuNumericTextFormatInteger = 1;
constexpr unsigned char kucArrowIncrement = 0x1;
constexpr unsigned char kucArrowDecrement = 0x2;

// The value scaled into a notification word (truncated; negative values in
// two's complement, the ends of the int range beyond it).
unsigned int ScaledWord(float fValue, float fScale)
{
    // Computed in double and cut towards zero: 2.5 at scale 100 gives 250, and -1.5 gives -150,
    // sent as 0xFFFFFF6A. A product that is not a number is sent as 0.
    double const dScaled = std::trunc(static_cast<double>(fValue) * fScale);
    if (!(dScaled == dScaled))
        return 0;
    double const dClamped = std::clamp(dScaled, -2147483648.0, 2147483647.0);
    return static_cast<unsigned int>(static_cast<int>(dClamped));
}

int TruncatedInt(float fValue)
{
    // The clamp comes before the cast, as converting a number outside the int range is undefined.
    // Both 2.9 and 2.1 give 2, and -2.9 gives -2.
    double const dClamped = std::clamp(static_cast<double>(std::trunc(fValue)), -2147483648.0, 2147483647.0);
    return static_cast<int>(dClamped);
}

} // namespace
} // namespace Tolva_GUIMenu_Numeric_Local

using namespace Tolva_GUIMenu_Numeric_Local;

// Compares addresses without following the pointer, so it can be asked about a child that has
// since been removed.
bool Tolva_GUIMenu_Widget_Numeric::IsDirectChild(Tolva_GUIMenu_Root const* pxObject) const
{
    return pxObject && std::find(m_apxChildren.begin(), m_apxChildren.end(), pxObject) != m_apxChildren.end();
}

Tolva_GUIMenu_Element_Text* Tolva_GUIMenu_Widget_Numeric::GetFeedbackTextElement() const
{
    // Checked again at each use, because the children may have changed since the pointer was set.
    return IsDirectChild(m_pxFeedbackText) ? dynamic_cast<Tolva_GUIMenu_Element_Text*>(m_pxFeedbackText) : nullptr;
}

Tolva_GUIMenu_Element_Path* Tolva_GUIMenu_Widget_Numeric::GetTrack() const
{
    // The first child of the path type is the track. Having one changes how Step treats the ends
    // of the range.
    for (Tolva_GUIMenu_Root* pxChild : m_apxChildren)
        if (pxChild->GetType() == Tolva_GUIMenu_Element_Path::kuType)
            return dynamic_cast<Tolva_GUIMenu_Element_Path*>(pxChild);
    return nullptr;
}

void Tolva_GUIMenu_Widget_Numeric::SetFeedbackTextElement(Tolva_GUIMenu_Element_Text* pxText)
{
    // An object that is not a direct child is ignored and the earlier pointer stays, so a caller
    // who wants it cleared has to do that first.
    if (IsDirectChild(pxText))
        m_pxFeedbackText = pxText;
}

void Tolva_GUIMenu_Widget_Numeric::SetDecrementImage(Tolva_GUIMenu_Root* pxImage)
{
    if (IsDirectChild(pxImage))
        m_pxDecrementImage = pxImage;
}

void Tolva_GUIMenu_Widget_Numeric::SetIncrementImage(Tolva_GUIMenu_Root* pxImage)
{
    if (IsDirectChild(pxImage))
        m_pxIncrementImage = pxImage;
}

bool Tolva_GUIMenu_Widget_Numeric::StepAccepted(float fStep) const
{
    // With either end of the range open, each finite step is accepted. Otherwise a step may be as
    // large as the range but no larger: 0 to 10 takes a step of 10 and refuses 11.
    return std::isfinite(fStep) && (m_fMaximum == FLT_MAX || m_fMinimum == -FLT_MAX || m_fMaximum - m_fMinimum >= fStep);
}

void Tolva_GUIMenu_Widget_Numeric::SetStepValue(float fStep)
{
    if (StepAccepted(fStep))
        m_fStep = fStep;
}

void Tolva_GUIMenu_Widget_Numeric::SetMinAndMaxValue(float fA, float fB)
{
    if (!std::isfinite(fA) || !std::isfinite(fB))
        return;
    // The bounds may come in either order: 5 and 1 give the range 1 to 5. The value is not pulled
    // into the new range here, unlike in the two setters below.
    m_fMinimum = std::min(fA, fB);
    m_fMaximum = std::max(fA, fB);
}

void Tolva_GUIMenu_Widget_Numeric::SetMaximumValue(float fValue)
{
    // A maximum below the minimum is refused, which keeps the bounds in the order that std::clamp
    // requires.
    if (!std::isfinite(fValue) || fValue < m_fMinimum)
        return;
    m_fMaximum = fValue;
    m_fValue = std::min(m_fValue, m_fMaximum);
}

void Tolva_GUIMenu_Widget_Numeric::SetMinimumValue(float fValue)
{
    if (!std::isfinite(fValue) || fValue > m_fMaximum)
        return;
    m_fMinimum = fValue;
    m_fValue = std::max(m_fValue, m_fMinimum);
}

void Tolva_GUIMenu_Widget_Numeric::SetValue(float fValue)
{
    // A value that is not finite leaves the old one in place.
    if (std::isfinite(fValue))
        m_fValue = std::clamp(fValue, m_fMinimum, m_fMaximum);
}

void Tolva_GUIMenu_Widget_Numeric::SetFlashColour(float fRed, float fGreen, float fBlue, float fAlpha)
{
    m_afFlashColour[0] = fRed;
    m_afFlashColour[1] = fGreen;
    m_afFlashColour[2] = fBlue;
    m_afFlashColour[3] = fAlpha;
}

void Tolva_GUIMenu_Widget_Numeric::SetFlashColour(unsigned int uPacked)
{
    // Red sits in the top byte and alpha in the lowest: 0xFF8000FF gives red 1, green about 0.5,
    // blue 0 and alpha 1.
    SetFlashColour(static_cast<float>((uPacked >> 24) & 0xFFu) / 255.0f, static_cast<float>((uPacked >> 16) & 0xFFu) / 255.0f,
                   static_cast<float>((uPacked >> 8) & 0xFFu) / 255.0f, static_cast<float>(uPacked & 0xFFu) / 255.0f);
}

void Tolva_GUIMenu_Widget_Numeric::UpdateFlashingElements()
{
    // A timer may end slightly below zero. Render tests for above zero, so this counts as
    // finished.
    if (m_fDecrementFlashTimer > 0.0f)
        m_fDecrementFlashTimer -= m_fLastFrameTime;
    if (m_fIncrementFlashTimer > 0.0f)
        m_fIncrementFlashTimer -= m_fLastFrameTime;
}

bool Tolva_GUIMenu_Widget_Numeric::ReadVariable(float& rfValue) const
{
    // A name hash of 0 means that no variable is bound. When false is returned, rfValue has not
    // been touched.
    Var const* pxVar = m_xVariable.m_uNameHash ? Tolva_CommandConsole_VarRepository::Find(m_xVariable.m_uNameHash) : nullptr;
    if (!pxVar)
        return false;
    rfValue = 0.0f;
    int iValue = 0;
    float fValue = 0.0f;
    if (pxVar->GetType() == Var::eTYPE_INT && m_xVariable.GetIntValue(iValue))
        rfValue = static_cast<float>(iValue);
    else if (pxVar->GetType() == Var::eTYPE_FLOAT && m_xVariable.GetFloatValue(fValue) && std::isfinite(fValue))
        rfValue = fValue;
    else if (pxVar->GetType() == Var::eTYPE_FLOAT)
        rfValue = m_fValue; // not finite: the value stays
    return true;
}

void Tolva_GUIMenu_Widget_Numeric::UpdateRangeFromConsoleVar()
{
    if (!IsNumericFlagSet(kuFlagRangeFromVariable) || !m_xVariable.m_uNameHash)
        return;
    // The limits are fetched anew on each call, so callers run this before they compare the value
    // with the range.
    Var const* pxVar = Tolva_CommandConsole_VarRepository::Find(m_xVariable.m_uNameHash);
    if (pxVar && pxVar->GetType() == Var::eTYPE_FLOAT)
        SetMinAndMaxValue(pxVar->m_xData.m_xMinimum.f, pxVar->m_xData.m_xMaximum.f);
    else if (pxVar && pxVar->GetType() == Var::eTYPE_INT)
        SetMinAndMaxValue(static_cast<float>(pxVar->m_xData.m_xMinimum.i), static_cast<float>(pxVar->m_xData.m_xMaximum.i));
}

// Const because it writes to the variable and not to the widget. An int variable gets the value
// cut towards zero, and variables of other types are left alone.
void Tolva_GUIMenu_Widget_Numeric::SetConsoleVar() const
{
    Var const* pxVar = m_xVariable.m_uNameHash ? Tolva_CommandConsole_VarRepository::Find(m_xVariable.m_uNameHash) : nullptr;
    if (pxVar && pxVar->GetType() == Var::eTYPE_FLOAT)
        m_xVariable.SetFloatValue(m_fValue);
    else if (pxVar && pxVar->GetType() == Var::eTYPE_INT)
        m_xVariable.SetIntValue(TruncatedInt(m_fValue));
}

void Tolva_GUIMenu_Widget_Numeric::InitFromConsoleVar()
{
    if (!m_xVariable.m_uNameHash || !Tolva_CommandConsole_VarRepository::Find(m_xVariable.m_uNameHash))
        return;
    m_xVariable.Update();
    UpdateRangeFromConsoleVar();
    // The variable's value is taken as it is, without being clamped to the range set just above.
    ReadVariable(m_fValue);
}

void Tolva_GUIMenu_Widget_Numeric::FormatValue(char* szText, unsigned int uSize) const
{
    if (m_bIntegerText)
    {
        std::snprintf(szText, uSize, "%d", TruncatedInt(m_fValue));
        return;
    }
    char szFormat[16] = {};
    // Builds the format at run time: a precision of 2 gives "%2.2f", so 3.14159 shows as 3.14.
    // Even a ten-digit precision needs 15 of the 16 characters.
    std::snprintf(szFormat, sizeof(szFormat), "%c2.%uf", '%', m_uPrecision);
    std::snprintf(szText, uSize, szFormat, static_cast<double>(m_fValue));
}

void Tolva_GUIMenu_Widget_Numeric::UpdateFeedbackText()
{
    // Runs before the text is formatted, so a change made to the variable elsewhere shows in the
    // same frame.
    if (IsNumericFlagSet(kuFlagFollowVariable))
        ReadVariable(m_fValue);
    Tolva_GUIMenu_Element_Text* pxText = GetFeedbackTextElement();
    if (!pxText)
        return;
    char szText[kuMaxTextLength + 1] = {};
    FormatValue(szText, sizeof(szText));
    wchar_t wszText[kuMaxTextLength + 1] = {};
    // The cast through unsigned char keeps characters above 127 from turning negative. The loop
    // leaves the last element at zero, so the text is terminated.
    for (unsigned int u = 0; u < kuMaxTextLength && szText[u]; ++u)
        wszText[u] = static_cast<wchar_t>(static_cast<unsigned char>(szText[u]));
    pxText->SetText(wszText);
}

void Tolva_GUIMenu_Widget_Numeric::Update(float fDeltaTime)
{
    // The object base also updates the children.
    Tolva_GUIMenu_Root::Update(fDeltaTime);
    // Has to precede UpdateFlashingElements, which takes its time step from this member.
    m_fLastFrameTime = fDeltaTime;
    // Clicked, roll-off and roll-on are passing states: the next update after they are entered
    // moves on to a lasting one.
    if (m_uState == eSTATE_CLICKED)
        EnterState(eSTATE_HIGHLIGHTED);
    else if (m_uState == eSTATE_ROLL_OFF)
        EnterState(eSTATE_DEFAULT);
    else if (m_uState == eSTATE_ROLL_ON)
    {
        // The touch that selected the widget does not change it too.
        if (Tolva_Input::Platform_IsTouch(Tolva_Input::GetLastInputDeviceType()))
            m_uNumericFlags |= kuFlagSwallowNextAction;
        // With direct editing the widget can be changed as soon as it is selected, without an
        // accept press first.
        EnterState(IsNumericFlagSet(kuFlagDirectEditing) ? eSTATE_EDITING : eSTATE_HIGHLIGHTED);
    }
    UpdateFlashingElements();
    UpdateFeedbackText();
}

void Tolva_GUIMenu_Widget_Numeric::Step(bool bIncrement, bool bFlash)
{
    UpdateRangeFromConsoleVar();
    float const fOld = m_fValue;
    // With a track the value stops at the end of its range; without one it wraps to the other end.
    // In a range of 0 to 10 with step 3, going up from 9 gives 12, which becomes 10 with a track
    // and 0 without.
    bool const bTrack = GetTrack() != nullptr;
    if (bIncrement)
    {
        m_fValue += m_fStep;
        if (m_fValue > m_fMaximum)
            m_fValue = bTrack ? m_fMaximum : m_fMinimum;
    }
    else
    {
        m_fValue -= m_fStep;
        if (m_fValue < m_fMinimum)
            m_fValue = bTrack ? m_fMinimum : m_fMaximum;
    }
    // No sound when the value stays put, as when a track is already at its end. The flash below
    // still starts.
    if (m_fValue != fOld)
        Tolva_GUIMenu_Audio::Play(kuNumericSoundChange, this);
    // Has to happen before the next Update: a widget that follows its variable would otherwise
    // read the old value back and lose the step.
    SetConsoleVar();
    if (bFlash && bIncrement)
        StartIncrementFlash();
    else if (bFlash)
        StartDecrementFlash();
}

// Takes the position on the track as the value itself, limited to the range and not rounded to the
// step.
void Tolva_GUIMenu_Widget_Numeric::Drag(float fPathValue)
{
    UpdateRangeFromConsoleVar();
    float const fOld = m_fValue;
    m_fValue = std::clamp(fPathValue, m_fMinimum, m_fMaximum);
    if (m_fValue != fOld)
        Tolva_GUIMenu_Audio::Play(kuNumericSoundChange, this);
    SetConsoleVar();
}

// Finds what the pointer wants and reports it through the references; the return value holds the
// button bits it answers for. A drag or arrow press already under way is tested before new
// targets, so it keeps the pointer until release.
unsigned int Tolva_GUIMenu_Widget_Numeric::PointerInput(Tolva_GUIMenu_Input const& rxInput, bool& rbDecrement, bool& rbIncrement,
                                                        bool& rbDrag, bool& rbBody, float& rfPathValue)
{
    unsigned int const uButtons = rxInput.uButtons;
    if (!rxInput.bPointerMode || !(uButtons & (kuNumericClick | kuNumericPress)))
    {
        // The button is up or the pointer is not in use, so an arrow held until now is forgotten.
        m_ucArrowPress = 0;
        return 0;
    }
    Tolva_GUIMenu_Element_Path const* pxTrack = GetTrack();
    // The position is not tested against the track here, so a drag continues when the pointer
    // slips off it.
    if (m_bDragging && pxTrack)
    {
        rfPathValue = pxTrack->GetPathValueNearestPosition(rxInput.xPosition, true);
        rbDrag = true;
        return 0;
    }
    // A held arrow goes on asking for steps wherever the pointer moves. The auto-repeat in
    // ProcessInputActivity sets their pace.
    if (m_ucArrowPress)
    {
        (m_ucArrowPress & kucArrowIncrement ? rbIncrement : rbDecrement) = true;
        return kuNumericPress;
    }
    if (pxTrack && pxTrack->ContainsPos(rxInput.xPosition))
    {
        m_bDragging = true;
        rfPathValue = pxTrack->GetPathValueNearestPosition(rxInput.xPosition, true);
        rbDrag = true;
        return 0;
    }
    // Past this point a fresh click is needed, so a press that started elsewhere and slid over an
    // arrow does nothing.
    if (!(uButtons & kuNumericClick))
        return 0;
    Tolva_GUIMenu_Root const* pxDecrement = GetDecrementImage();
    Tolva_GUIMenu_Root const* pxIncrement = GetIncrementImage();
    // The arrows are tested before the widget's own area. A click elsewhere on the widget counts
    // as one increment, sets rbBody to suppress the flash and records no arrow, so holding it does
    // not repeat.
    if (pxDecrement && pxDecrement->ContainsPos(rxInput.xPosition))
    {
        m_ucArrowPress = kucArrowDecrement;
        rbDecrement = true;
    }
    else if (pxIncrement && pxIncrement->ContainsPos(rxInput.xPosition))
    {
        m_ucArrowPress = kucArrowIncrement;
        rbIncrement = true;
    }
    else if (ContainsPos(rxInput.xPosition))
        rbIncrement = rbBody = true;
    else
        return 0;
    return kuNumericClick;
}

unsigned int Tolva_GUIMenu_Widget_Numeric::ProcessInputActivity(Tolva_GUIMenu_Input const& rxInput)
{
    unsigned int const uButtons = rxInput.uButtons;
    // Ends the drag before PointerInput runs, so the next press has to hit the track again.
    if (!rxInput.bPointerMode || !(uButtons & kuNumericPress))
        m_bDragging = false;
    unsigned int uAnswer = 0;
    bool bDecrement = false;
    bool bIncrement = false;
    if (m_uState == eSTATE_EDITING)
    {
        bDecrement = (uButtons & kuNumericLeftBits) != 0;
        bIncrement = (uButtons & kuNumericRightBits) != 0;
        // Both bits of a direction are answered even if one came in: 0x4 gives 0x20004.
        uAnswer |= (bDecrement ? kuNumericLeftBits : 0u) | (bIncrement ? kuNumericRightBits : 0u);
        // Direct editing has no separate edit mode to leave, so the buttons go to navigation
        // instead of accept and back.
        if (IsNumericFlagSet(kuFlagDirectEditing))
            uAnswer |= ProcessNavigationInput(uButtons);
        else if (uButtons & (kuNumericAccept | kuNumericBack))
        {
            EnterState(eSTATE_HIGHLIGHTED);
            // With both buttons down, the answer names accept alone.
            uAnswer |= (uButtons & kuNumericAccept) ? kuNumericAccept : kuNumericBack;
        }
        // Each new press acts at once.
        if (uButtons & 0xCu)
            m_xRepeat.Reset();
    }
    else
    {
        uAnswer = ProcessNavigationInput(uButtons);
        // When accept is set to increment, it does not open the edit mode; the block below uses it
        // for a step.
        if ((uButtons & kuNumericAccept) && !IsNumericFlagSet(kuFlagAcceptIncrements) && m_uState != eSTATE_DISABLED)
        {
            EnterState(eSTATE_EDITING);
            uAnswer |= kuNumericAccept;
        }
    }
    if (IsNumericFlagSet(kuFlagAcceptIncrements) && (uButtons & kuNumericAcceptBits))
    {
        bIncrement = true;
        uAnswer |= kuNumericAcceptBits;
    }
    bool bDrag = false;
    bool bBody = false;
    float fPathValue = 0.0f;
    uAnswer |= PointerInput(rxInput, bDecrement, bIncrement, bDrag, bBody, fPathValue);
    // Called with false as well when nothing is wanted, so the repeat learns of the release. The
    // answer is returned even when no step is due yet.
    if (!HandleInputAutoRepeat(bDecrement || bIncrement || bDrag))
        return uAnswer;
    // Set by Update when a touch selected the widget. The first action that falls due is dropped
    // and the flag cleared, yet its buttons still count as answered.
    if (IsNumericFlagSet(kuFlagSwallowNextAction))
    {
        m_uNumericFlags &= ~kuFlagSwallowNextAction;
        return uAnswer;
    }
    // One action per call: decrement goes before increment, and both before a drag.
    if (bDecrement)
        Step(false, !bBody);
    else if (bIncrement)
        Step(true, !bBody);
    else
        Drag(fPathValue);
    return uAnswer;
}

void Tolva_GUIMenu_Widget_Numeric::Render(unsigned int uFlags)
{
    Tolva_GUIMenu_Root* const apxImages[2] = {GetDecrementImage(), GetIncrementImage()};
    float const afTimers[2] = {m_fDecrementFlashTimer, m_fIncrementFlashTimer};
    float aafSaved[2][4] = {};
    for (unsigned int u = 0; u < 2; ++u)
        if (apxImages[u])
        {
            // Saved before the flash colour is put on, so the loop after the base render can
            // restore it. The flash thus colours the drawing without changing the image for later
            // frames.
            std::copy(apxImages[u]->GetColour(), apxImages[u]->GetColour() + 4, aafSaved[u]);
            if (afTimers[u] > 0.0f)
                apxImages[u]->SetColour(m_afFlashColour[0], m_afFlashColour[1], m_afFlashColour[2], m_afFlashColour[3]);
        }
    Tolva_GUIMenu_Widget_Base::Render(uFlags);
    for (unsigned int u = 0; u < 2; ++u)
        if (apxImages[u])
            apxImages[u]->SetColour(aafSaved[u][0], aafSaved[u][1], aafSaved[u][2], aafSaved[u][3]);
}

bool Tolva_GUIMenu_Widget_Numeric::OnInit(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    Tolva_GUIMenu_Widget_Base::OnInit(pxNotify);
    // Runs before the request goes out, so the widget already holds the variable's value. An
    // outside answer arrives through OnDataChange.
    InitFromConsoleVar();
    Tolva_GUIMenu_System::DispatchMessage(Notify::kuTargetExternal, GetID(), Notify::kuDataRequest, kuType, 0);
    return true;
}

bool Tolva_GUIMenu_Widget_Numeric::OnDeInit(Tolva_Message_GUIMenu_Notify const*)
{
    if (m_uFlags & kuNumericCommitOnDeInit)
    {
        UpdateRangeFromConsoleVar();
        SetConsoleVar();
        // Sent in hundredths: a value of 2.5 goes out as 250.
        Tolva_GUIMenu_System::DispatchMessage(Notify::kuTargetExternal, GetID(), Notify::kuDataChange, kuType, ScaledWord(m_fValue, 100.0f));
    }
    return true;
}

bool Tolva_GUIMenu_Widget_Numeric::OnDataChange(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    // The widget's own messages are refused, so it does not react to what it sent itself.
    if (!pxNotify || pxNotify->uSenderID == GetID())
        return false;
    // Compares the whole type word, not the low half that GetType gives. Other data changes are
    // answered with true but leave the value alone.
    if (pxNotify->uSenderType == kuType && pxNotify->uType == kuNumericTakenChangeWord)
    {
        // Taken as an unsigned whole number without scaling: 250 becomes 250.0.
        m_fValue = static_cast<float>(pxNotify->uValue);
        UpdateRangeFromConsoleVar();
        SetConsoleVar();
    }
    return true;
}

bool Tolva_GUIMenu_Widget_Numeric::OnDataRequest(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    if (!pxNotify || pxNotify->uSenderID == GetID())
        return false;
    // The reply goes straight back to the sender, in thousandths: 2.5 is sent as 2500.
    Tolva_GUIMenu_System::DispatchMessage(pxNotify->uSenderID, GetID(), Notify::kuDataChange, kuType, ScaledWord(m_fValue, 1000.0f));
    return true;
}

bool Tolva_GUIMenu_Widget_Numeric::OnRollIn(Tolva_Message_GUIMenu_Notify const*)
{
    // The next Update turns this into highlighted or editing.
    EnterState(eSTATE_ROLL_ON);
    return true;
}

bool Tolva_GUIMenu_Widget_Numeric::OnRollOut(Tolva_Message_GUIMenu_Notify const*)
{
    EnterState(eSTATE_ROLL_OFF);
    return true;
}

bool Tolva_GUIMenu_Widget_Numeric::OnEnable(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    // A missing notification counts as the value 0.
    EnterEnableState(pxNotify ? pxNotify->uValue : 0);
    return true;
}

void Tolva_GUIMenu_Widget_Numeric::Copy(Tolva_GUIMenu_Root const* pxSource)
{
    Tolva_GUIMenu_Widget_Base::Copy(pxSource);
    auto const* pxOther = dynamic_cast<Tolva_GUIMenu_Widget_Numeric const*>(pxSource);
    if (!pxOther || pxOther == this)
        return;
    // The range goes first, because SetStepValue checks the step against it. A source step of 50
    // would be refused while the range was still 0 to 10.
    SetMinAndMaxValue(pxOther->m_fMinimum, pxOther->m_fMaximum);
    SetStepValue(pxOther->m_fStep);
    if (pxOther->m_bIntegerText)
        m_bIntegerText = true;
    SetFeedbackTextFloatingPointPrecision(pxOther->m_uPrecision);
    m_fFlashTime = pxOther->m_fFlashTime;
    m_xVariable.Copy(&pxOther->m_xVariable);
    m_uNumericFlags = pxOther->m_uNumericFlags;
    // The copy's children at the places the source's sit.
    auto const fnSame = [&](Tolva_GUIMenu_Root const* pxChild) -> Tolva_GUIMenu_Root* {
        auto const it = std::find(pxOther->m_apxChildren.begin(), pxOther->m_apxChildren.end(), pxChild);
        if (!pxChild || it == pxOther->m_apxChildren.end())
            return nullptr;
        // Matches by position, so the copy's children have to be in place and in the source's
        // order. A feedback text that is the source's third child maps to index 2 here.
        return GetContainerItem(static_cast<unsigned int>(it - pxOther->m_apxChildren.begin()));
    };
    m_pxFeedbackText = fnSame(pxOther->m_pxFeedbackText);
    m_pxDecrementImage = fnSame(pxOther->m_pxDecrementImage);
    m_pxIncrementImage = fnSame(pxOther->m_pxIncrementImage);
}

void Tolva_GUIMenu_Widget_Numeric::FindChildren(unsigned int uDecrementID, unsigned int uIncrementID, unsigned int uTextID)
{
    // The id from the record is tried first; an id of 0, or one that finds nothing, falls back to
    // the fixed name of the image.
    auto const fnImage = [&](unsigned int uID, unsigned int uName) {
        Tolva_GUIMenu_Root* pxFound = uID ? FindContainerObject(uID) : nullptr;
        return pxFound ? pxFound : FindContainerItemByLocalNameHash(uName, false);
    };
    // Cleared first because the setters ignore objects that are not direct children, which would
    // leave old pointers behind.
    m_pxDecrementImage = m_pxIncrementImage = m_pxFeedbackText = nullptr;
    SetDecrementImage(fnImage(uDecrementID, kuDecrementImageName));
    SetIncrementImage(fnImage(uIncrementID, kuIncrementImageName));
    // The text has no fallback by name: with an id of 0, or an object of another type, it stays
    // null.
    if (uTextID)
        SetFeedbackTextElement(dynamic_cast<Tolva_GUIMenu_Element_Text*>(FindContainerObject(uTextID)));
}

bool Tolva_GUIMenu_Widget_Numeric::ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion)
{
    // The children are read before the widget's own fields, since FindChildren later resolves the
    // stored ids among them.
    if (uVersion > kuNewestVersion || !Tolva_GUIMenu_Widget_Base::ReadFromChunkStream(rxIn, pxParent, uVersion) ||
        !ReadAllChildObjects(rxIn, this))
        return false;
    float afBounds[2] = {};
    float fStep = 0.0f;
    unsigned int uFormat = 0;
    unsigned int uPrecision = 0;
    unsigned int auIDs[3] = {};
    // The bounds and the step are read without a check for finite numbers, because their setters
    // below refuse other values and keep what was there.
    if (!rxIn.Read(afBounds[0]) || !rxIn.Read(afBounds[1]) || !rxIn.Read(fStep) || !Tolva_GUIMenu_ReadFiniteFloats(rxIn, m_afFlashColour, 4) ||
        !Tolva_GUIMenu_ReadFiniteFloats(rxIn, &m_fFlashTime, 1) || !rxIn.Read(uFormat) || !rxIn.Read(uPrecision) || !rxIn.Read(auIDs[0]) ||
        !rxIn.Read(auIDs[1]) || !rxIn.Read(auIDs[2]))
        return false;
    if (uVersion >= 1 && !m_xVariable.ReadFromChunkStream(rxIn))
        return false;
    if (uVersion >= 2)
    {
        // Starts from the current delays; records older than version 2 skip this block and keep
        // them.
        float afDelays[2] = {m_xRepeat.fFirstDelay, m_xRepeat.fInterval};
        if (!Tolva_GUIMenu_ReadFiniteFloats(rxIn, afDelays, 2))
            return false;
        m_xRepeat.fFirstDelay = afDelays[0];
        m_xRepeat.fInterval = afDelays[1];
    }
    if (uVersion >= 3 && !rxIn.Read(m_uNumericFlags))
        return false;
    // Has to follow the read of the flags, which would overwrite the bit. Version 3 records store
    // flags but get it as well.
    if (uVersion <= 3)
        m_uNumericFlags |= kuFlagRangeFromVariable;
    // Turns a stored bound of -2^31 into +2^31. As the next call sorts the two, a stored pair of 0
    // and -2^31 gives the range 0 to 2^31.
    for (float& rfBound : afBounds)
        if (rfBound == -2147483648.0f)
            rfBound = 2147483648.0f;
    // Range before step, as in Copy: the step is checked against the range.
    SetMinAndMaxValue(afBounds[0], afBounds[1]);
    SetStepValue(fStep);
    m_bIntegerText = uFormat == kuNumericTextFormatInteger;
    SetFeedbackTextFloatingPointPrecision(uPrecision);
    FindChildren(auIDs[0], auIDs[1], auIDs[2]);
    return true;
}

void Tolva_GUIMenu_Widget_Numeric::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const
{
    // The order here has to match ReadFromChunkStream field by field, as the record carries no
    // names or offsets for them.
    Tolva_GUIMenu_Widget_Base::WriteToChunkStream(rxStream, szName);
    WriteAllChildObjects(rxStream);
    rxStream << m_fMinimum << m_fMaximum << m_fStep;
    for (float fChannel : m_afFlashColour)
        rxStream << fChannel;
    Tolva_GUIMenu_Element_Text const* pxText = GetFeedbackTextElement();
    Tolva_GUIMenu_Root const* pxDecrement = GetDecrementImage();
    Tolva_GUIMenu_Root const* pxIncrement = GetIncrementImage();
    // A missing child is written as id 0. On reading, that makes the images fall back to their
    // names and leaves the text unset.
    rxStream << m_fFlashTime << (m_bIntegerText ? kuNumericTextFormatInteger : 0u) << m_uPrecision << (pxDecrement ? pxDecrement->GetID() : 0u)
             << (pxIncrement ? pxIncrement->GetID() : 0u) << (pxText ? pxText->GetID() : 0u);
    m_xVariable.WriteToChunkStream(rxStream);
    // Both repeat delays and the flags are written unconditionally, so the record has the layout
    // of version 3 or later.
    rxStream << m_xRepeat.fFirstDelay << m_xRepeat.fInterval << m_uNumericFlags;
}

void Tolva_GUIMenu_Widget_Numeric::WriteObjectRecord(Tolva_Chunk_Stream& rxStream) const { WriteToChunkStream(rxStream, ""); }
