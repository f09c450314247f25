/*
 * Keeps one ticked value in step with user input, a bound console variable and notifications from
 * other menu objects. Input handled directly and clicks delivered as notifications both end in
 * Flip, which changes the value, announces it and writes the variable. Values arriving from
 * another check box or from the variable are stored without an announcement, so nothing echoes
 * back. Update settles the short-lived states and, when the flag asks for it, lets the variable
 * overwrite the value.
 */
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_CheckBox.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Audio.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Input.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Input/Tolva_Input.h"

namespace Tolva_GUIMenu_CheckBox_Local
{
namespace
{
using Notify = Tolva_Message_GUIMenu_Notify;

constexpr unsigned int kuCheckBoxSoundClick = 1;
constexpr unsigned int kuCheckBoxSoundToggle = 3;
// Object flags: the value changed; announce it again on closing.
constexpr unsigned int kuCheckBoxValueChanged = 0x80;
constexpr unsigned int kuCheckBoxCommitOnDeInit = 0x40;
} // namespace
} // namespace Tolva_GUIMenu_CheckBox_Local

using namespace Tolva_GUIMenu_CheckBox_Local;

void Tolva_GUIMenu_Widget_CheckBox::SetConsoleVar() const { m_xVariable.SetBoolValue(m_bTicked); }

void Tolva_GUIMenu_Widget_CheckBox::InitFromConsoleVar()
{
    m_xVariable.Update();
    bool bValue = false;
    // A failed read keeps the current tick, so a box without a readable bool variable holds its
    // earlier value.
    if (m_xVariable.GetBoolValue(bValue))
        m_bTicked = bValue;
}

void Tolva_GUIMenu_Widget_CheckBox::Flip(unsigned int uSound)
{
    // The flip comes first because the message and the variable both take the new value: an
    // unticked box sends 1.
    m_bTicked = !m_bTicked;
    Tolva_GUIMenu_Audio::Play(uSound, this);
    m_uFlags |= kuCheckBoxValueChanged;
    Tolva_GUIMenu_System::DispatchMessage(Notify::kuTargetExternal, GetID(), Notify::kuDataChange, kuType, m_bTicked ? 1u : 0u);
    SetConsoleVar();
}

unsigned int Tolva_GUIMenu_Widget_CheckBox::ProcessInputActivity(Tolva_GUIMenu_Input const& rxInput)
{
    unsigned int const uButtons = rxInput.uButtons;
    unsigned int uAnswer = 0;
    int iExit = -1;
    bool bToggle = false;
    // One direction wins per call, vertical before horizontal and up before down. With 0x5 (up and
    // left) the box moves up and answers 0x1; left is not reported as consumed.
    if (uButtons & 0x3u)
    {
        iExit = (uButtons & 0x1u) ? eEXIT_UP : eEXIT_DOWN;
        uAnswer = (uButtons & 0x1u) ? 0x1u : 0x2u;
    }
    else if (uButtons & 0xCu)
    {
        uAnswer = (uButtons & 0x4u) ? 0x4u : 0x8u;
        if (m_uCheckboxFlags & kuFlagLeftRightToggles)
            bToggle = true;
        else
            iExit = (uButtons & 0x4u) ? eEXIT_LEFT : eEXIT_RIGHT;
    }
    // Tested apart from the directions, so a press can join a navigation in the same call.
    // Together with a left or right toggle it still flips only once.
    if ((uButtons & Tolva_GUIMenu_Input::kuActionClick) && ContainsPos(rxInput.xPosition))
    {
        uAnswer |= Tolva_GUIMenu_Input::kuActionClick;
        bToggle = true;
    }
    if (iExit >= 0)
    {
        unsigned int const uTarget = GetNavExitID(static_cast<unsigned int>(iExit));
        // An exit naming the box itself sends no roll messages but still plays the navigate sound.
        // With no exit (0) the blocked sound plays and the direction still counts as consumed.
        if (uTarget && uTarget != GetID())
        {
            Tolva_GUIMenu_System::DispatchMessage(uTarget, GetID(), Notify::kuRollIn, GetType(), uAnswer);
            Tolva_GUIMenu_System::DispatchMessage(this, GetID(), Notify::kuRollOut, GetType(), uAnswer);
        }
        Tolva_GUIMenu_Audio::Play(uTarget ? kuSoundNavigate : kuSoundBlocked, this);
    }
    if (bToggle)
    {
        // A swallowed toggle clears the flag and does nothing else: no sound, message or variable
        // write, though its bits are still answered. OnClicked does not check this flag.
        if (m_uCheckboxFlags & kuFlagIgnoreNextToggle)
            m_uCheckboxFlags &= ~kuFlagIgnoreNextToggle;
        else
            Flip(kuCheckBoxSoundToggle);
    }
    // Any answer bypasses the base, so with 0x11 only the up bit is handled here and the base
    // never sees 0x10.
    return uAnswer ? uAnswer : Tolva_GUIMenu_Widget_Base::ProcessInputActivity(rxInput);
}

bool Tolva_GUIMenu_Widget_CheckBox::OnClicked(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    unsigned int const uValue = pxNotify ? pxNotify->uValue : 0;
    // Whole values are compared, not bits, so 0x11 flips nothing. A null notification counts as 0
    // and is ignored too.
    if (uValue == Tolva_GUIMenu_Input::kuActionClick || (uValue == 0x10u && !(m_uCheckboxFlags & kuFlagLeftRightToggles)))
        Flip(kuCheckBoxSoundClick);
    return true;
}

void Tolva_GUIMenu_Widget_CheckBox::Update(float fDeltaTime)
{
    Tolva_GUIMenu_Root::Update(fDeltaTime);
    // One transition per call: a state entered here is not examined again until the next update.
    if (m_uState == eSTATE_CLICKED)
        EnterState(eSTATE_HIGHLIGHTED);
    else if (m_uState == eSTATE_ROLL_OFF)
        EnterState(eSTATE_DEFAULT);
    else if (m_uState == eSTATE_ROLL_ON)
    {
        // The tap that highlighted the box does not toggle it too.
        if (Tolva_Input::Platform_IsTouch(Tolva_Input::GetLastInputDeviceType()))
            m_uCheckboxFlags |= kuFlagIgnoreNextToggle;
        EnterState(eSTATE_HIGHLIGHTED);
    }
    bool bValue = false;
    // The type is checked before reading, so a variable of another type leaves the tick alone.
    // This path neither plays a sound nor marks the value as changed.
    if ((m_uCheckboxFlags & kuFlagFollowVariable) && m_xVariable.GetType() == Tolva_GUIMenu_ConsoleVar::kiTypeBool &&
        m_xVariable.GetBoolValue(bValue))
        m_bTicked = bValue;
}

bool Tolva_GUIMenu_Widget_CheckBox::OnInit(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    Tolva_GUIMenu_Widget_Base::OnInit(pxNotify);
    // The variable is read before the request goes out, so a check-box answer arriving through
    // OnDataChange replaces the variable's value.
    InitFromConsoleVar();
    Tolva_GUIMenu_System::DispatchMessage(Notify::kuTargetExternal, GetID(), Notify::kuDataRequest, kuType, 0);
    return true;
}

bool Tolva_GUIMenu_Widget_CheckBox::OnDeInit(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    Tolva_GUIMenu_Widget_Base::OnDeInit(pxNotify);
    // Only the commit flag is tested, so an unchanged value is announced as well.
    if (m_uFlags & kuCheckBoxCommitOnDeInit)
    {
        Tolva_GUIMenu_System::DispatchMessage(Notify::kuTargetExternal, GetID(), Notify::kuDataChange, kuType, m_bTicked ? 1u : 0u);
        SetConsoleVar();
    }
    return true;
}

bool Tolva_GUIMenu_Widget_CheckBox::OnDataChange(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    // Refusing its own ID keeps the box from acting on its own announcement.
    if (!pxNotify || pxNotify->uSenderID == GetID())
        return false;
    if (pxNotify->uSenderType == kuType)
    {
        // Any nonzero value ticks the box.
        m_bTicked = pxNotify->uValue != 0;
        SetConsoleVar();
    }
    return true;
}

bool Tolva_GUIMenu_Widget_CheckBox::OnDataRequest(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    if (!pxNotify || pxNotify->uSenderID == GetID())
        return false;
    Tolva_GUIMenu_System::DispatchMessage(pxNotify->uSenderID, GetID(), Notify::kuDataChange, kuType, m_bTicked ? 1u : 0u);
    return true;
}

bool Tolva_GUIMenu_Widget_CheckBox::OnRollIn(Tolva_Message_GUIMenu_Notify const*)
{
    EnterState(eSTATE_ROLL_ON);
    return true;
}

bool Tolva_GUIMenu_Widget_CheckBox::OnRollOut(Tolva_Message_GUIMenu_Notify const*)
{
    EnterState(eSTATE_ROLL_OFF);
    return true;
}

bool Tolva_GUIMenu_Widget_CheckBox::OnEnable(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    EnterEnableState(pxNotify ? pxNotify->uValue : 0);
    return true;
}

void Tolva_GUIMenu_Widget_CheckBox::Copy(Tolva_GUIMenu_Root const* pxSource)
{
    Tolva_GUIMenu_Widget_Base::Copy(pxSource);
    // The cast gives null for other widget types, which then get only the base copy. The flags are
    // copied whole, including a pending ignored toggle.
    if (auto const* pxBox = dynamic_cast<Tolva_GUIMenu_Widget_CheckBox const*>(pxSource); pxBox && pxBox != this)
    {
        m_xVariable.Copy(&pxBox->m_xVariable);
        m_uCheckboxFlags = pxBox->m_uCheckboxFlags;
    }
}

void Tolva_GUIMenu_Widget_CheckBox::CopySpecial(Tolva_GUIMenu_Root const* pxSource, unsigned int uKind)
{
    Tolva_GUIMenu_Widget_Base::CopySpecial(pxSource, uKind);
    auto const* pxBox = dynamic_cast<Tolva_GUIMenu_Widget_CheckBox const*>(pxSource);
    // The cast result is tested before GetType is called, which keeps a null source from being
    // dereferenced. The type test also excludes a derived class with its own type number.
    if (uKind != 5 || !pxBox || pxBox == this || pxSource->GetType() != kuType)
        return;
    m_xVariable.Copy(&pxBox->m_xVariable);
    m_uCheckboxFlags = pxBox->m_uCheckboxFlags;
}

bool Tolva_GUIMenu_Widget_CheckBox::ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion)
{
    if (uVersion > kuNewestVersion || !Tolva_GUIMenu_Widget_Base::ReadFromChunkStream(rxIn, pxParent, uVersion) ||
        !ReadAllChildObjects(rxIn, this))
        return false;
    if (uVersion >= 1 && !m_xVariable.ReadFromChunkStream(rxIn))
        return false;
    // Versions 0 and 1 end before the flags, which then keep the value they had, 0 in a new box.
    return uVersion < 2 || rxIn.Read(m_uCheckboxFlags);
}

void Tolva_GUIMenu_Widget_CheckBox::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const
{
    // The order must match ReadFromChunkStream: base, children, variable, flags.
    Tolva_GUIMenu_Widget_Base::WriteToChunkStream(rxStream, szName);
    WriteAllChildObjects(rxStream);
    m_xVariable.WriteToChunkStream(rxStream);
    rxStream << m_uCheckboxFlags;
}

void Tolva_GUIMenu_Widget_CheckBox::WriteObjectRecord(Tolva_Chunk_Stream& rxStream) const { WriteToChunkStream(rxStream, ""); }
