#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_TextBox.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Audio.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Input.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cwchar>
#include <algorithm>
#include <string>

namespace Tolva_GUIMenu_TextBox_Local
{
namespace
{
constexpr unsigned int kuTextBoxSoundClick = 1;
// State-mask bits of every widget state: the text shows in each.
constexpr unsigned int kuTextBoxAllStates = 0x43F;
constexpr unsigned int kuTextBoxAccept = 0x10;
constexpr unsigned int kuTextBoxAcceptHeld = 0x80000;
constexpr unsigned int kuTextBoxUpHeld = 0x8000;
constexpr unsigned int kuTextBoxDownHeld = 0x10000;
} // namespace
} // namespace Tolva_GUIMenu_TextBox_Local

using namespace Tolva_GUIMenu_TextBox_Local;

Tolva_GUIMenu_Widget_TextBox::~Tolva_GUIMenu_Widget_TextBox()
{
    if (IsTakingText())
        Tolva_GUIMenu_System::EndTextInput(true);
}

bool Tolva_GUIMenu_Widget_TextBox::IsTakingText() const
{
    return GetID() != 0 && Tolva_GUIMenu_System::GetTextInputID() == GetID();
}

void Tolva_GUIMenu_Widget_TextBox::SetTextEntryMaxChars(unsigned int uChars)
{
    if (uChars > kuMaxLengthLimit)
    {
        Tolva_CommandConsole::Printf(L"Menu text box: max length %u cut to %u", uChars, kuMaxLengthLimit);
        uChars = kuMaxLengthLimit;
    }
    m_pwcBuffer.reset(new wchar_t[uChars + 2]());
    m_uMaxLength = uChars;
    m_uCaretPosition = 0;
}

void Tolva_GUIMenu_Widget_TextBox::ReadBackVariable()
{
    // A box bound to nothing keeps its own text.
    if (m_pwcBuffer && m_xVariable.GetConsoleVarPtr() && m_xVariable.GetType() == Tolva_GUIMenu_ConsoleVar::kiTypeString)
        m_xVariable.GetStringValue(m_pwcBuffer.get(), m_uMaxLength);
}

void Tolva_GUIMenu_Widget_TextBox::SetBuffer(wchar_t const* wszText)
{
    if (!m_pwcBuffer)
        return;
    std::wcsncpy(m_pwcBuffer.get(), wszText ? wszText : L"", m_uMaxLength);
    m_pwcBuffer[m_uMaxLength] = L'\0';
}

Tolva_GUIMenu_Element_Text* Tolva_GUIMenu_Widget_TextBox::GetActiveText() const
{
    for (unsigned int u = 0; m_uTextID && u < GetNumContainerItems(); ++u)
        if (GetContainerItem(u)->GetID() == m_uTextID)
            return dynamic_cast<Tolva_GUIMenu_Element_Text*>(GetContainerItem(u));
    return nullptr;
}

unsigned int Tolva_GUIMenu_Widget_TextBox::GetActiveTextHashID() const { return GetActiveText() ? m_uTextID : 0u; }

bool Tolva_GUIMenu_Widget_TextBox::SetActiveText(unsigned int uID)
{
    if (Tolva_GUIMenu_Element_Text* pxOld = GetActiveText())
        pxOld->SetFlags(pxOld->GetFlags() & ~(kuTextBoxAllStates & ~m_uSavedFlags));
    m_uTextID = 0;
    m_uSavedFlags = 0;
    if (!uID)
        return true;
    for (unsigned int u = 0; u < GetNumContainerItems(); ++u)
    {
        Tolva_GUIMenu_Root* pxChild = GetContainerItem(u);
        if (pxChild->GetID() != uID)
            continue;
        if (pxChild->GetType() == Tolva_GUIMenu_Element_Text::kuType && dynamic_cast<Tolva_GUIMenu_Element_Text*>(pxChild))
        {
            m_uTextID = uID;
            m_uSavedFlags = pxChild->GetFlags();
            pxChild->SetFlags(m_uSavedFlags | kuTextBoxAllStates);
        }
        return true;
    }
    return false;
}

void Tolva_GUIMenu_Widget_TextBox::StartTextInput()
{
    if (Tolva_GUIMenu_System::IsTextInputActive())
    {
        if (IsTakingText())
            return;
        Tolva_GUIMenu_System::EndTextInput(true);
        if (Tolva_GUIMenu_System::IsTextInputActive())
            return;
    }
    if (!m_pwcBuffer || !m_uMaxLength)
        return;
    Tolva_GUIMenu_Element_Text const* pxText = GetActiveText();
    wchar_t const* wszPrompt = pxText ? pxText->GetTextUsingTextID() : nullptr;
    Tolva_GUIMenu_System::StartTextInput(GetID(), m_pwcBuffer.get(), m_uMaxLength, &m_uCaretPosition, m_bClearOnStart, m_xSettings,
                                         wszPrompt ? wszPrompt : L"");
    EnterState(eSTATE_EDITING);
}

void Tolva_GUIMenu_Widget_TextBox::TextInputEnded(bool bCancelled)
{
    if (m_pwcBuffer && m_xSettings.bFilterKeys)
    {
        unsigned int uKept = 0;
        for (unsigned int u = 0; u < m_uMaxLength && m_pwcBuffer[u]; ++u)
        {
            wchar_t wcKey = m_pwcBuffer[u];
            if (!Tolva_GUIMenu_System::IsKeyValid(m_xSettings.iUsageType, wcKey))
                continue;
            Tolva_GUIMenu_System::CorrectKeyCase(m_xSettings.iTextCase, wcKey);
            m_pwcBuffer[uKept++] = wcKey;
        }
        m_pwcBuffer[uKept] = L'\0';
    }
    if (bCancelled)
        m_xCancelCommand.Execute(nullptr, nullptr);
    else
    {
        if (m_pwcBuffer && (m_bWriteEmpty || m_pwcBuffer[0]))
            m_xVariable.SetStringValue(m_pwcBuffer.get());
        m_xAcceptCommand.Execute(nullptr, nullptr);
    }
    ReadBackVariable();
    if (m_pwcBuffer && ((bCancelled && m_bClearAfterCancel) || (!bCancelled && m_bClearAfterAccept)))
        m_pwcBuffer[0] = L'\0';
    if (m_bClosePageWhenDone)
        if (Tolva_GUIMenu_Menu_Page* pxPage = Tolva_GUIMenu_System::FindParentMenuOfObjectID(GetID()))
            Tolva_GUIMenu_System::CloseMenuPage(pxPage->GetID(), false);
    if (!bCancelled && m_bRestartOnKeyboard && Tolva_Input::Platform_IsKeyboardAndMouse(Tolva_Input::GetLastInputDeviceType()))
    {
        StartTextInput();
        return;
    }
    EnterState(m_bRolledIn ? eSTATE_HIGHLIGHTED : eSTATE_DEFAULT);
}

unsigned int Tolva_GUIMenu_Widget_TextBox::ProcessInputActivity(Tolva_GUIMenu_Input const& rxInput)
{
    Tolva_GUIMenu_Element_Text* pxText = GetActiveText();
    if (!pxText)
        return 0;
    unsigned int const uButtons = rxInput.uButtons;
    if ((uButtons & kuTextBoxAcceptHeld) && !(uButtons & kuTextBoxAccept))
    {
        if (!m_bEnabled)
            return 0;
        float const fY = pxText->GetOffsetY();
        if (uButtons & kuTextBoxUpHeld)
        {
            pxText->SetOffsets(pxText->GetOffsetX(), fY + 1.0f > 0.0f ? 0.0f : fY + 1.0f);
            return kuTextBoxUpHeld;
        }
        if (uButtons & kuTextBoxDownHeld)
        {
            pxText->SetOffsets(pxText->GetOffsetX(), fY - 1.0f < m_fLowestYOffset ? m_fLowestYOffset : fY - 1.0f);
            return kuTextBoxDownHeld;
        }
        return 0;
    }
    bool const bClick = rxInput.bPointerMode && (uButtons & Tolva_GUIMenu_Input::kuActionClick) && ContainsPos(rxInput.xPosition);
    unsigned int uAnswer = 0;
    if ((uButtons & kuTextBoxAccept) || bClick)
    {
        Tolva_GUIMenu_Audio::Play(kuTextBoxSoundClick, this);
        if (m_uMaxLength)
            StartTextInput();
        uAnswer = (uButtons & kuTextBoxAccept) ? kuTextBoxAccept : Tolva_GUIMenu_Input::kuActionClick;
    }
    return uAnswer | ProcessNavigationInput(uButtons);
}

bool Tolva_GUIMenu_Widget_TextBox::ContainsPos(Tolva_Vector_2 const& rxPos) const
{
    Tolva_GUIMenu_Element_Text const* pxText = GetActiveText();
    if ((m_uFlags & kuFlagRenderingDisabled) || !pxText)
        return false;
    Tolva_Bounding_Rectangle const xBounds = pxText->GetScaledWorldBounds();
    return rxPos.x >= xBounds.x0 && rxPos.x <= xBounds.x1 && rxPos.y >= xBounds.y0 && rxPos.y <= xBounds.y1;
}

Tolva_GUIMenu_Root* Tolva_GUIMenu_Widget_TextBox::FindSelectableWidgetAtPos(Tolva_Vector_2 const& rxPos) const
{
    bool const bSelectable = m_bAlwaysSelectable || (m_bVisibleByCondition && m_bEnabled && !(m_uFlags & kuFlagRenderingDisabled));
    if (bSelectable && ContainsPos(rxPos))
        return const_cast<Tolva_GUIMenu_Widget_TextBox*>(this);
    return Tolva_GUIMenu_Widget_Base::FindSelectableWidgetAtPos(rxPos);
}

void Tolva_GUIMenu_Widget_TextBox::ShowText(Tolva_GUIMenu_Element_Text& rxText) const
{
    bool const bTaking = IsTakingText();
    if (m_bPassword)
    {
        std::wstring xStars;
        if (bTaking)
            xStars.assign(std::min<size_t>(std::wcslen(m_pwcBuffer.get()), kuMaxPasswordStars), L'*');
        else if (m_pwcBuffer[0])
            xStars = L"********";
        rxText.SetText(xStars.c_str());
        return;
    }
    rxText.SetCaretIndex(m_bShowCaret && bTaking ? static_cast<int>(m_uCaretPosition) : -1);
    if (!m_pwcBuffer[0] && rxText.GetTextID() && !bTaking)
        rxText.SetTextID(rxText.GetTextID()); // the element's own text: the empty box's hint
    else
        rxText.SetText(m_pwcBuffer.get());
}

void Tolva_GUIMenu_Widget_TextBox::Render(unsigned int uFlags)
{
    if (Tolva_GUIMenu_Element_Text* pxText = GetActiveText(); pxText && m_uMaxLength && m_pwcBuffer)
        ShowText(*pxText);
    Tolva_GUIMenu_Widget_Base::Render(uFlags);
}

void Tolva_GUIMenu_Widget_TextBox::Update(float fDeltaTime)
{
    Tolva_GUIMenu_Widget_Base::Update(fDeltaTime);
    BuildDisplayParams();
}

void Tolva_GUIMenu_Widget_TextBox::BuildDisplayParams()
{
    Tolva_GUIMenu_Element_Text const* pxText = GetActiveText();
    if (!pxText || m_fLowestYOffset < 0.0f)
        return;
    wchar_t const* wszText = pxText->GetTextUsingTextID();
    if (!wszText)
        wszText = pxText->GetText();
    Tolva_Bounding_Rectangle const xBounds = pxText->GetUnscaledLocalBounds();
    Tolva_Font_System::SetFont(pxText->GetFontID());
    float const fHeight = wszText ? Tolva_Font_System::GetHeightOfText(wszText, &xBounds, 1.0f, 1.0f, 0x180, 0.0f) : 0.0f;
    m_fLowestYOffset = fHeight != 0.0f ? (xBounds.y1 - xBounds.y0) - fHeight : -fHeight;
}

bool Tolva_GUIMenu_Widget_TextBox::OnInit(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    if (m_uMaxLength)
    {
        m_xVariable.Update();
        unsigned int const uCapacity = m_xVariable.GetStringBufferSize();
        if (uCapacity > 1 && uCapacity <= m_uMaxLength)
            SetTextEntryMaxChars(uCapacity - 1);
        ReadBackVariable();
    }
    Tolva_GUIMenu_Widget_Base::OnInit(pxNotify);
    return true;
}

bool Tolva_GUIMenu_Widget_TextBox::OnDeInit(Tolva_Message_GUIMenu_Notify const*)
{
    if (IsTakingText())
        Tolva_GUIMenu_System::EndTextInput(true);
    return true;
}

bool Tolva_GUIMenu_Widget_TextBox::OnRollIn(Tolva_Message_GUIMenu_Notify const*)
{
    m_bRolledIn = true;
    if (m_uMaxLength && !m_bStartOnAcceptOnly)
        StartTextInput();
    if (m_uState != eSTATE_EDITING)
        EnterState(eSTATE_ROLL_ON);
    return true;
}

bool Tolva_GUIMenu_Widget_TextBox::OnRollOut(Tolva_Message_GUIMenu_Notify const*)
{
    m_bRolledIn = false;
    if (m_uState != eSTATE_EDITING)
        EnterState(eSTATE_ROLL_OFF);
    if (IsTakingText() && Tolva_GUIMenu_System::GetFocusedMenu() != FindOwnerPage())
        Tolva_GUIMenu_System::EndTextInput(true);
    return true;
}

bool Tolva_GUIMenu_Widget_TextBox::OnEnable(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    EnterEnableState(pxNotify ? pxNotify->uValue : 0);
    return true;
}

void Tolva_GUIMenu_Widget_TextBox::CopyInternal(Tolva_GUIMenu_Widget_TextBox const& rxSource, unsigned int uKind)
{
    if (uKind != 5 || &rxSource == this)
        return;
    SetTextEntryMaxChars(rxSource.m_uMaxLength);
    if (rxSource.m_uMaxLength)
        m_bPassword = rxSource.m_bPassword;
    m_bWriteEmpty = rxSource.m_bWriteEmpty;
    m_xVariable.Copy(&rxSource.m_xVariable);
    m_xAcceptCommand.Copy(&rxSource.m_xAcceptCommand);
    m_xCancelCommand.Copy(&rxSource.m_xCancelCommand);
    m_bShowCaret = rxSource.m_bShowCaret;
    m_bClosePageWhenDone = rxSource.m_bClosePageWhenDone;
    m_bStartOnAcceptOnly = rxSource.m_bStartOnAcceptOnly;
    m_bClearOnStart = rxSource.m_bClearOnStart;
    m_bClearAfterAccept = rxSource.m_bClearAfterAccept;
    m_bClearAfterCancel = rxSource.m_bClearAfterCancel;
    m_bSpare = rxSource.m_bSpare;
    m_xSettings = rxSource.m_xSettings;
}

void Tolva_GUIMenu_Widget_TextBox::Copy(Tolva_GUIMenu_Root const* pxSource)
{
    Tolva_GUIMenu_Widget_Base::Copy(pxSource);
    if (auto const* pxBox = dynamic_cast<Tolva_GUIMenu_Widget_TextBox const*>(pxSource))
        CopyInternal(*pxBox, 5);
}

void Tolva_GUIMenu_Widget_TextBox::CopySpecial(Tolva_GUIMenu_Root const* pxSource, unsigned int uKind)
{
    Tolva_GUIMenu_Widget_Base::CopySpecial(pxSource, uKind);
    if (auto const* pxBox = dynamic_cast<Tolva_GUIMenu_Widget_TextBox const*>(pxSource))
        CopyInternal(*pxBox, uKind);
}

bool Tolva_GUIMenu_Widget_TextBox::ReadFlags(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    if (uVersion >= 5 && (!m_xAcceptCommand.ReadFromChunkStream(rxIn) || !m_xCancelCommand.ReadFromChunkStream(rxIn) ||
                          !rxIn.ReadBool(m_bClosePageWhenDone) || !rxIn.ReadBool(m_bStartOnAcceptOnly) || !rxIn.ReadBool(m_bShowCaret) ||
                          !rxIn.ReadBool(m_bClearOnStart) || !rxIn.ReadBool(m_bClearAfterAccept) || !rxIn.ReadBool(m_bClearAfterCancel)))
        return false;
    if (uVersion >= 6 && !rxIn.ReadBool(m_bRestartOnKeyboard))
        return false;
    if (uVersion >= 7 && (!rxIn.Read(m_xSettings.iOption) || !rxIn.Read(m_xSettings.iUsageType) || !rxIn.ReadBool(m_xSettings.bOption)))
        return false;
    if (uVersion >= 8 && !rxIn.ReadBool(m_bSpare))
        return false;
    if (uVersion >= 9 && !rxIn.ReadBool(m_xSettings.bFilterKeys))
        return false;
    return uVersion < 10 || rxIn.Read(m_xSettings.iTextCase);
}

bool Tolva_GUIMenu_Widget_TextBox::ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion)
{
    if (uVersion > kuNewestVersion || !Tolva_GUIMenu_Widget_Base::ReadFromChunkStream(rxIn, pxParent, uVersion) ||
        !ReadAllChildObjects(rxIn, this))
        return false;
    unsigned int uTextID = 0;
    unsigned int uMaxLength = 0;
    if (!rxIn.Read(uTextID) || (uVersion >= 1 && !rxIn.Read(uMaxLength)))
        return false;
    if (uVersion >= 1)
        SetTextEntryMaxChars(uMaxLength);
    if ((uVersion == 2 && !m_xVariable.ReadFromChunkStream(rxIn)) || (uVersion >= 3 && !rxIn.ReadBool(m_bPassword)) ||
        (uVersion == 3 && !m_xVariable.ReadFromChunkStream(rxIn)) ||
        (uVersion >= 4 && (!rxIn.ReadBool(m_bWriteEmpty) || !m_xVariable.ReadFromChunkStream(rxIn))) || !ReadFlags(rxIn, uVersion))
        return false;
    SetActiveText(uTextID);
    return true;
}

void Tolva_GUIMenu_Widget_TextBox::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const
{
    Tolva_GUIMenu_Widget_Base::WriteToChunkStream(rxStream, szName);
    WriteAllChildObjects(rxStream);
    rxStream << GetActiveTextHashID() << m_uMaxLength << m_bPassword << m_bWriteEmpty;
    m_xVariable.WriteToChunkStream(rxStream);
    m_xAcceptCommand.WriteToChunkStream(rxStream);
    m_xCancelCommand.WriteToChunkStream(rxStream);
    rxStream << m_bClosePageWhenDone << m_bStartOnAcceptOnly << m_bShowCaret << m_bClearOnStart << m_bClearAfterAccept
             << m_bClearAfterCancel << m_bRestartOnKeyboard << m_xSettings.iOption << m_xSettings.iUsageType << m_xSettings.bOption
             << m_bSpare << m_xSettings.bFilterKeys << m_xSettings.iTextCase;
}
