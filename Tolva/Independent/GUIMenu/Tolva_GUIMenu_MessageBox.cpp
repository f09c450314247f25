#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cwchar>

std::vector<Tolva_GUIMenu_MessageBox*> Tolva_GUIMenu_MessageBox_System::s_xActiveMessageBoxes;

namespace
{
constexpr unsigned int kuMaxRegisteredBoxes = 32;

bool ConsoleCmd_PopulateDialog(unsigned int uValue, bool bNoArgument, bool bHelp)
{
    Tolva_GUIMenu_MessageBox* const pxBox = Tolva_GUIMenu_MessageBox_System::GetActiveMessageBoxForConsoleCmd();
    if (bHelp || bNoArgument || !pxBox)
        return true;
    return uValue == 0 && pxBox->OnPopulate();
}

bool ConsoleCmd_AcceptOK(bool bHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("Single and dual affirmative buttons");
    else
        Tolva_GUIMenu_MessageBox_System::AcceptOK();
    return true;
}

bool ConsoleCmd_AcceptCancel(bool bHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("Single and dual negative buttons");
    else
        Tolva_GUIMenu_MessageBox_System::AcceptCancel();
    return true;
}
} // namespace

Tolva_GUIMenu_MessageBox::Tolva_GUIMenu_MessageBox(unsigned int flags, int priority, unsigned int textId,
                                                   unsigned int textPage, char const* name, unsigned int timeOutMs)
    : m_iPriority(priority), m_uTimeOut(timeOutMs), m_uTextId(textId),
      m_uTextPage(textPage ? textPage : kuDefaultTextPage), m_uId(name ? Tolva_GetHashID(name) : 0)
{
    SetFlags(flags);
    std::vector<Tolva_GUIMenu_MessageBox*>& xList = Tolva_GUIMenu_MessageBox_System::GetList();
    if (xList.size() < kuMaxRegisteredBoxes && std::find(xList.begin(), xList.end(), this) == xList.end())
        xList.push_back(this);
}

Tolva_GUIMenu_MessageBox::~Tolva_GUIMenu_MessageBox()
{
    Tolva_GUIMenu_MessageBox_System::RemoveMessageBoxFromActiveList(this);
    std::vector<Tolva_GUIMenu_MessageBox*>& xList = Tolva_GUIMenu_MessageBox_System::GetList();
    xList.erase(std::remove(xList.begin(), xList.end(), this), xList.end());
}

bool Tolva_GUIMenu_MessageBox::AreFlagsValid(unsigned int flags)
{
    unsigned int const uButtons = flags & 0x3F;
    unsigned int const uContent = flags & 0x3C0;
    return flags < 1024 && (uButtons & (uButtons - 1)) == 0 && (uContent & (uContent - 1)) == 0 &&
           !((flags & 0x80) && (flags & 0x2F));
}

bool Tolva_GUIMenu_MessageBox::SetFlags(unsigned int flags)
{
    if (!AreFlagsValid(flags))
        return false;
    m_uFlags = flags;
    return true;
}

int Tolva_GUIMenu_MessageBox::OnUpdate()
{
    if (m_uTimeOut && m_uOpenTime + m_uTimeOut < Tolva_Timers::GetMSecsSinceStart_Continuous())
        return RETURN_CLOSE;
    return RETURN_STAY;
}

bool Tolva_GUIMenu_MessageBox::OnPopulate()
{
    if (!m_uTextId)
        return false;
    if (Tolva_HashedLocalisedText::IsValidString(m_uTextPage, m_uTextId))
    {
        Tolva_CommandConsole::PrintRaw(Tolva_HashedLocalisedText::GetString(m_uTextPage, m_uTextId));
    }
    else
    {
        wchar_t awcMissing[64];
        swprintf(awcMissing, 64, L"*MISSING TEXT*\nPage: 0x%08X\nText: 0x%08X", m_uTextPage, m_uTextId);
        Tolva_CommandConsole::PrintRaw(awcMissing);
    }
    return true;
}

float Tolva_GUIMenu_MessageBox::GetProgress()
{
    if (!m_uTimeOut)
        return -1.0f;
    float const fProgress =
        static_cast<float>(Tolva_Timers::GetMSecsSinceStart_Continuous() - m_uOpenTime) / static_cast<float>(m_uTimeOut);
    return fProgress < 0.0f ? 0.0f : fProgress > 1.0f ? 1.0f : fProgress;
}

void Tolva_GUIMenu_MessageBox::Open(bool selfDeleting)
{
    if (!Tolva_GUIMenu_MessageBox_System::AddMessageBoxToActiveList(this))
        return;
    m_bSelfDeleting = selfDeleting;
    ResetTimeOpened();
    OnOpen();
}

bool Tolva_GUIMenu_MessageBox::Close()
{
    if (!Tolva_GUIMenu_MessageBox_System::RemoveMessageBoxFromActiveList(this))
        return false;
    OnClose();
    if (m_bSelfDeleting)
        delete this;
    return true;
}

bool Tolva_GUIMenu_MessageBox::IsOpen() const
{
    return Tolva_GUIMenu_MessageBox_System::IsOnActiveList(this);
}

void Tolva_GUIMenu_MessageBox::ResetTimeOpened()
{
    m_uOpenTime = Tolva_Timers::GetMSecsSinceStart_Continuous();
}

// ---- system ------------------------------------------------------------------------

std::vector<Tolva_GUIMenu_MessageBox*>& Tolva_GUIMenu_MessageBox_System::GetList()
{
    static std::vector<Tolva_GUIMenu_MessageBox*> ls_xRegistry;
    return ls_xRegistry;
}

void Tolva_GUIMenu_MessageBox_System::Shutdown()
{
    while (!s_xActiveMessageBoxes.empty())
        s_xActiveMessageBoxes.front()->Close();
}

void Tolva_GUIMenu_MessageBox_System::AddConsoleCmdsAndVars()
{
    Tolva_CommandConsole::AddCmd(L"GUIMenu.Messagebox.PopulateDialog", &ConsoleCmd_PopulateDialog);
    Tolva_CommandConsole::AddCmd(L"GUIMenu.Messagebox.AcceptXButtonYes", &ConsoleCmd_AcceptOK);
    Tolva_CommandConsole::AddCmd(L"GUIMenu.Messagebox.AcceptXButtonConfirm", &ConsoleCmd_AcceptOK);
    Tolva_CommandConsole::AddCmd(L"GUIMenu.Messagebox.AcceptXButtonNo", &ConsoleCmd_AcceptCancel);
    Tolva_CommandConsole::AddCmd(L"GUIMenu.Messagebox.AcceptXButtonCancel", &ConsoleCmd_AcceptCancel);
}

void Tolva_GUIMenu_MessageBox_System::Update()
{
    std::vector<Tolva_GUIMenu_MessageBox*> const xRegistry = GetList();
    for (Tolva_GUIMenu_MessageBox* pxBox : xRegistry)
        if (!pxBox->IsOpen() && pxBox->ShouldOpen())
            pxBox->Open(false);
    std::vector<Tolva_GUIMenu_MessageBox*> const xOpen = s_xActiveMessageBoxes;
    for (Tolva_GUIMenu_MessageBox* pxBox : xOpen)
        if (IsOnActiveList(pxBox))
            ProcessReturnValue(pxBox, pxBox->OnUpdate());
}

bool Tolva_GUIMenu_MessageBox_System::AddMessageBoxToActiveList(Tolva_GUIMenu_MessageBox* box)
{
    if (!box || IsOnActiveList(box))
        return false;
    auto const itBefore = std::find_if(s_xActiveMessageBoxes.begin(), s_xActiveMessageBoxes.end(),
                                       [box](Tolva_GUIMenu_MessageBox const* pxOpen) {
                                           return pxOpen->GetPriority() <= box->GetPriority();
                                       });
    s_xActiveMessageBoxes.insert(itBefore, box);
    return true;
}

bool Tolva_GUIMenu_MessageBox_System::RemoveMessageBoxFromActiveList(Tolva_GUIMenu_MessageBox* box)
{
    auto const it = std::find(s_xActiveMessageBoxes.begin(), s_xActiveMessageBoxes.end(), box);
    if (it == s_xActiveMessageBoxes.end())
        return false;
    s_xActiveMessageBoxes.erase(it);
    if (!s_xActiveMessageBoxes.empty())
        s_xActiveMessageBoxes.front()->ResetTimeOpened();
    return true;
}

bool Tolva_GUIMenu_MessageBox_System::IsOnActiveList(Tolva_GUIMenu_MessageBox const* box)
{
    return std::find(s_xActiveMessageBoxes.begin(), s_xActiveMessageBoxes.end(), box) != s_xActiveMessageBoxes.end();
}

void Tolva_GUIMenu_MessageBox_System::ProcessReturnValue(Tolva_GUIMenu_MessageBox* box, int value)
{
    if (!box || value == Tolva_GUIMenu_MessageBox::RETURN_STAY)
        return;
    if (value == Tolva_GUIMenu_MessageBox::RETURN_CLOSE && box->ShouldOpen())
        return;
    // Closing or backing out of the page behind the box comes with the menu pages.
    box->Close();
}

Tolva_GUIMenu_MessageBox* Tolva_GUIMenu_MessageBox_System::GetActiveMessageBoxForConsoleCmd()
{
    return s_xActiveMessageBoxes.empty() ? nullptr : s_xActiveMessageBoxes.front();
}

void Tolva_GUIMenu_MessageBox_System::AcceptOK()
{
    if (Tolva_GUIMenu_MessageBox* pxBox = GetActiveMessageBoxForConsoleCmd())
        ProcessReturnValue(pxBox, pxBox->OnClickOK());
}

void Tolva_GUIMenu_MessageBox_System::AcceptCancel()
{
    if (Tolva_GUIMenu_MessageBox* pxBox = GetActiveMessageBoxForConsoleCmd())
        ProcessReturnValue(pxBox, pxBox->OnClickCancel());
}
