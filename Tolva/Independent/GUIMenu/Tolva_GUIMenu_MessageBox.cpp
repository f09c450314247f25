/*
 * Runs message boxes on one shared menu page. Open puts a box in the active list, and the front
 * box decides what the page shows. Update opens boxes that ask for it, keeps the page open and
 * focused, runs each open box's OnUpdate and publishes the front box's flags into s_xState, which
 * the console variables expose. Button commands come back through the front box's click handlers,
 * whose return codes ProcessReturnValue turns into closing the box and perhaps the page beneath.
 * Box callbacks can change the lists, so loops that run them walk copies.
 */
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Page_Neighbours.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cwchar>

// Holds plain pointers and owns none of them. A box leaves through Close or its destructor, so a
// destroyed box does not linger here.
std::vector<Tolva_GUIMenu_MessageBox*> Tolva_GUIMenu_MessageBox_System::s_xActiveMessageBoxes;
// The console variables are registered with addresses inside this object, so a reset assigns over
// it in place.
Tolva_GUIMenu_MessageBox_System::State Tolva_GUIMenu_MessageBox_System::s_xState;

namespace
{
using MessageBoxSystem = Tolva_GUIMenu_MessageBox_System;
constexpr unsigned int kuMaxRegisteredBoxes = 32;
constexpr unsigned int kuMessageBoxPageHash = Tolva_GetHashID("messagebox");

Tolva_GUIMenu_Page_Neighbours& Pages() { return Tolva_GUIMenu_Page_Neighbours::Get(); }

void DiscardOutput(wchar_t const*) {}

bool ConsoleCmd_OpenByName(char const* szName, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument || !szName)
    {
        Tolva_CommandConsole::Printf("Opens a code-defined messagebox");
        return true;
    }
    unsigned int const uId = Tolva_GetHashID(szName);
    std::vector<Tolva_GUIMenu_MessageBox*> const xRegistry = MessageBoxSystem::GetList();
    // Id 0 marks a box built without a name, so a name that hashes to 0 opens nothing instead of
    // the first unnamed box. If two boxes share a name, the one registered first opens; no match
    // at all still counts as success.
    for (Tolva_GUIMenu_MessageBox* pxBox : xRegistry)
        if (uId && pxBox->GetId() == uId)
        {
            pxBox->Open(false);
            break;
        }
    return true;
}

bool ConsoleCmd_PopulateDialog(unsigned int uValue, bool bNoArgument, bool bHelp)
{
    // With no box open the command succeeds and prints nothing. Otherwise 0 is the only value
    // accepted, and the front box's own answer becomes the result.
    if (bHelp || bNoArgument || MessageBoxSystem::GetActiveList().empty())
        return true;
    return uValue == 0 && MessageBoxSystem::GetActiveList().front()->OnPopulate();
}

bool ConsoleCmd_PopulateNumericLabel(unsigned int uValue, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument || MessageBoxSystem::GetActiveList().empty())
        return true;
    return uValue == 0 && MessageBoxSystem::GetActiveList().front()->OnPopulateNumericLabel();
}

bool ConsoleCmd_Progress(unsigned int uValue, bool bNoArgument, bool bHelp)
{
    if (bHelp || MessageBoxSystem::GetActiveList().empty())
        return true;
    // Unlike the populate commands, this one also works without an argument.
    if (!bNoArgument && uValue != 0)
        return false;
    Tolva_GUIMenu_MessageBox* const pxBox = MessageBoxSystem::GetActiveList().front();
    // A front box without the progress bit reports -1 even if it has a time-out. With the bit,
    // 1000 ms into a time-out of 4000 ms prints 0.250000.
    float const fProgress = (pxBox->GetFlags() & 0x200) ? pxBox->GetProgress() : -1.0f;
    Tolva_CommandConsole::Printf("%f", static_cast<double>(fProgress));
    return true;
}

bool ConsoleCmd_AcceptOK(bool bHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("Single and dual affirmative buttons");
    else
        MessageBoxSystem::AcceptOK();
    return true;
}

bool ConsoleCmd_AcceptCancel(bool bHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("Single and dual negative buttons");
    else
        MessageBoxSystem::AcceptCancel();
    return true;
}
} // namespace

Tolva_GUIMenu_MessageBox::Tolva_GUIMenu_MessageBox(unsigned int flags, int priority, unsigned int textId,
                                                   unsigned int textPage, char const* name, unsigned int timeOutMs)
    : m_iPriority(priority), m_uTimeOut(timeOutMs), m_uTextId(textId),
      m_uTextPage(textPage ? textPage : kuDefaultTextPage), m_uId(name ? Tolva_GetHashID(name) : 0)
{
    // Invalid flags are refused and leave the default 0, which means no button and no content.
    SetFlags(flags);
    std::vector<Tolva_GUIMenu_MessageBox*>& xList = Tolva_GUIMenu_MessageBox_System::GetList();
    // A box beyond the 32nd is left out of the registry. It can still be opened directly, but it
    // cannot be opened by name and Update does not ask its ShouldOpen.
    if (xList.size() < kuMaxRegisteredBoxes && std::find(xList.begin(), xList.end(), this) == xList.end())
        xList.push_back(this);
}

// A box destroyed while open leaves the active list without OnClose being called, and the page
// closes if it was the last. When Close deletes the box it is already off that list, so the first
// call finds nothing.
Tolva_GUIMenu_MessageBox::~Tolva_GUIMenu_MessageBox()
{
    Tolva_GUIMenu_MessageBox_System::RemoveMessageBoxFromActiveList(this);
    std::vector<Tolva_GUIMenu_MessageBox*>& xList = Tolva_GUIMenu_MessageBox_System::GetList();
    xList.erase(std::remove(xList.begin(), xList.end(), this), xList.end());
}

// A value ANDed with itself minus one is 0 only when at most one bit is set: 0x10 & 0x0F is 0 and
// passes, 0x05 & 0x04 is 0x04 and fails. The last test lets activity (0x80) stand alone or with
// cancel, so 0x90 is valid and 0x84 is not.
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

// Update calls this for every open box, so one waiting behind the front box can time out as well.
// A time-out of 0 never ends the wait.
int Tolva_GUIMenu_MessageBox::OnUpdate()
{
    // Elapsed time, so that the clock's wrap does not end or stretch the wait.
    if (m_uTimeOut && Tolva_Timers::GetMSecsSinceStart_Continuous() - m_uOpenTime > m_uTimeOut)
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
        // The text comes to 48 characters and a terminator, which fits the 64 of the buffer.
        // Showing both hashes lets the missing entry be looked up, and the call still counts as
        // populated.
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
    // The clamp matters once the time-out has passed but the box is still open: 5000 ms of 4000
    // would give 1.25 and is reported as 1.
    return fProgress < 0.0f ? 0.0f : fProgress > 1.0f ? 1.0f : fProgress;
}

void Tolva_GUIMenu_MessageBox::Open(bool selfDeleting)
{
    // A box that is already open returns here, so its open time and self-deleting mark stay as
    // they were and OnOpen does not run twice.
    if (!Tolva_GUIMenu_MessageBox_System::AddMessageBoxToActiveList(this))
        return;
    m_bSelfDeleting = selfDeleting;
    ResetTimeOpened();
    OnOpen();
    // The command addresses the front of the active list. If a box of higher priority is open,
    // that one is populated and not this one.
    Tolva_CommandConsole::Execute(L"GUIMenu.Messagebox.PopulateDialog 0", nullptr, &DiscardOutput);
}

bool Tolva_GUIMenu_MessageBox::Close()
{
    // Leaving the list comes first, so IsOpen is already false inside OnClose, and a nested Close
    // returns false instead of deleting the box a second time.
    if (!Tolva_GUIMenu_MessageBox_System::RemoveMessageBoxFromActiveList(this))
        return false;
    OnClose();
    // Nothing of the object may be used after the delete, by this method or by its callers.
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
    // Being local, the list is built on first use, so a box with static storage can register from
    // its constructor whatever the order of static initialisation. It is also destroyed after such
    // a box.
    static std::vector<Tolva_GUIMenu_MessageBox*> ls_xRegistry;
    return ls_xRegistry;
}

unsigned int Tolva_GUIMenu_MessageBox_System::GetMessageBoxPageHash() { return kuMessageBoxPageHash; }

void Tolva_GUIMenu_MessageBox_System::Initialise() { GetList().reserve(kuMaxRegisteredBoxes); }

void Tolva_GUIMenu_MessageBox_System::Shutdown()
{
    // Goes through Close, so OnClose runs and self-deleting boxes are freed. The registry keeps
    // the other boxes.
    RemoveAllMessageBoxesFromActiveList();
    s_xState.uLastOpenedMenuHash = 0;
}

void Tolva_GUIMenu_MessageBox_System::Test_Reset()
{
    std::vector<Tolva_GUIMenu_MessageBox*> const xOpen = s_xActiveMessageBoxes;
    // Emptied before the deletes, so the destructors find no open box and leave the menu page
    // alone.
    s_xActiveMessageBoxes.clear();
    for (Tolva_GUIMenu_MessageBox* pxBox : xOpen)
        if (pxBox->IsSelfDeleting())
            delete pxBox;
    s_xState = State();
}

void Tolva_GUIMenu_MessageBox_System::AddConsoleCmdsAndVars()
{
    Tolva_CommandConsole::AddCmd(L"GUIMenu.Messagebox.Open", &ConsoleCmd_OpenByName);
    Tolva_CommandConsole::AddCmd(L"GUIMenu.Messagebox.PopulateDialog", &ConsoleCmd_PopulateDialog);
    Tolva_CommandConsole::AddCmd(L"GUIMenu.Messagebox.PopulateNumericLabel", &ConsoleCmd_PopulateNumericLabel);
    Tolva_CommandConsole::AddCmd(L"GUIMenu.Messagebox.Progress", &ConsoleCmd_Progress);
    Tolva_CommandConsole::AddCmd(L"GUIMenu.Messagebox.AcceptXButtonYes", &ConsoleCmd_AcceptOK);
    Tolva_CommandConsole::AddCmd(L"GUIMenu.Messagebox.AcceptXButtonConfirm", &ConsoleCmd_AcceptOK);
    Tolva_CommandConsole::AddCmd(L"GUIMenu.Messagebox.AcceptXButtonNo", &ConsoleCmd_AcceptCancel);
    Tolva_CommandConsole::AddCmd(L"GUIMenu.Messagebox.AcceptXButtonCancel", &ConsoleCmd_AcceptCancel);
    State& rxState = s_xState;
    Tolva_CommandConsole::AddVar(L"GUIMenu.Messagebox.VisibleButtonYes", &rxState.bIsVisibleButton_Yes);
    Tolva_CommandConsole::AddVar(L"GUIMenu.Messagebox.VisibleButtonNo", &rxState.bIsVisibleButton_No);
    Tolva_CommandConsole::AddVar(L"GUIMenu.Messagebox.VisibleButtonConfirm", &rxState.bIsVisibleButton_Confirm);
    Tolva_CommandConsole::AddVar(L"GUIMenu.Messagebox.VisibleButtonCancel", &rxState.bIsVisibleButton_Cancel);
    Tolva_CommandConsole::AddVar(L"GUIMenu.Messagebox.VisibleNumericInput", &rxState.bIsVisibleNumericInput);
    Tolva_CommandConsole::AddVar(L"GUIMenu.Messagebox.VisibleTextInput", &rxState.bIsVisibleTextInput);
    Tolva_CommandConsole::AddVar(L"GUIMenu.Messagebox.VisibleActivity", &rxState.bIsVisibleActivity);
    Tolva_CommandConsole::AddVar(L"GUIMenu.Messagebox.VisibleProgress", &rxState.bIsVisibleProgress);
    // The length passed includes the terminator: 32 characters and one more.
    Tolva_CommandConsole::AddVar(L"GUIMenu.Messagebox.TextInput", rxState.awcTextInputBuffer, State::kuTextInputLength + 1);
    Tolva_CommandConsole::AddVar(L"GUIMenu.Messagebox.NumericInput", &rxState.iNumeric);
    Tolva_CommandConsole::AddVar(L"GUIMenu.Messagebox.StatusTextButtonYes", &rxState.uStatusTextButton_Yes, 0, 100);
    Tolva_CommandConsole::AddVar(L"GUIMenu.Messagebox.StatusTextButtonNo", &rxState.uStatusTextButton_No, 0, 100);
    Tolva_CommandConsole::AddVar(L"GUIMenu.Messagebox.StatusTextButtonConfirm", &rxState.uStatusTextButton_Confirm, 0, 100);
    Tolva_CommandConsole::AddVar(L"GUIMenu.Messagebox.StatusTextButtonCancel", &rxState.uStatusTextButton_Cancel, 0, 100);
    Tolva_CommandConsole::AddVar(L"GUIMenu.Messagebox.ShowDebugOutput", &rxState.bShowDebugOutput);
}

void Tolva_GUIMenu_MessageBox_System::Update()
{
    // Taken before this call opens or closes anything, and also when it returns early just below.
    s_xState.bWasAnyMessageBoxOpen = !s_xActiveMessageBoxes.empty() || IsMsgBoxMenuPageOpen();
    // While boxes are hidden or the page is not loaded, no OnUpdate runs. The clock goes on,
    // though, so that time counts towards a time-out.
    if (s_xState.bHideAllBoxesTemporarily || !IsMessageBoxPageLoaded())
        return;
    // Handles a selection requested before this call; one requested further down waits for the
    // next Update.
    if (s_xState.bSelectWidgetNextUpdate)
        SelectWidget();
    // OnOpen may construct another box, and the growing registry would invalidate the iterators of
    // a loop over the list itself.
    std::vector<Tolva_GUIMenu_MessageBox*> const xRegistry = GetList();
    for (Tolva_GUIMenu_MessageBox* pxBox : xRegistry)
        if (!pxBox->IsOpen() && pxBox->ShouldOpen())
            pxBox->Open(false);
    if (s_xActiveMessageBoxes.empty())
    {
        if (IsMsgBoxMenuPageOpen() && !Pages().IsPageClosing(kuMessageBoxPageHash))
            CloseMsgBoxMenuPage();
        return;
    }
    if (!IsMsgBoxMenuPageOpen())
    {
        OpenMsgBoxMenuPage();
        // If the page did not open, the boxes stay in the list unprocessed and the next Update
        // tries again.
        if (!IsMsgBoxMenuPageOpen())
            return;
        s_xState.uActiveFlags = 0;
    }
    unsigned int const uFocused = Pages().GetFocusedPage();
    if (uFocused != kuMessageBoxPageHash)
    {
        // Another page has taken the focus since, so it becomes the one that a return code of 2 or
        // 3 acts on.
        s_xState.uLastOpenedMenuHash = uFocused;
        Pages().SetFocusedPage(kuMessageBoxPageHash);
    }
    // One box's OnUpdate may close or delete another. The membership test compares only the
    // address, so a pointer to a deleted box is dropped before it is used.
    std::vector<Tolva_GUIMenu_MessageBox*> const xOpen = s_xActiveMessageBoxes;
    for (Tolva_GUIMenu_MessageBox* pxBox : xOpen)
        if (IsOnActiveList(pxBox))
            ProcessReturnValue(pxBox, pxBox->OnUpdate());
    MakeCorrectWidgetsVisible();
}

bool Tolva_GUIMenu_MessageBox_System::AddMessageBoxToActiveList(Tolva_GUIMenu_MessageBox* box)
{
    if (!box)
        return false;
    bool const bAdded = !IsOnActiveList(box);
    if (bAdded)
    {
        // After every box of higher priority, before those of equal priority.
        auto const itBefore = std::find_if(s_xActiveMessageBoxes.begin(), s_xActiveMessageBoxes.end(),
                                           [box](Tolva_GUIMenu_MessageBox const* pxOpen) {
                                               return CompareEntityDataPriority(box, pxOpen) <= 0;
                                           });
        // With 5, 3, 3 open, a new box of priority 3 compares as 1 with the 5 and 0 with the first
        // 3, giving 5, new, 3, 3. The newest of equals is therefore in front.
        s_xActiveMessageBoxes.insert(itBefore, box);
    }
    if (!IsMsgBoxMenuPageOpen())
        OpenMsgBoxMenuPage();
    if (bAdded)
        MakeCorrectWidgetsVisible();
    return bAdded;
}

bool Tolva_GUIMenu_MessageBox_System::RemoveMessageBoxFromActiveList(Tolva_GUIMenu_MessageBox* box)
{
    auto const it = std::find(s_xActiveMessageBoxes.begin(), s_xActiveMessageBoxes.end(), box);
    if (it == s_xActiveMessageBoxes.end())
        return false;
    s_xActiveMessageBoxes.erase(it);
    if (s_xActiveMessageBoxes.empty())
    {
        CloseMsgBoxMenuPage();
        return true;
    }
    MakeCorrectWidgetsVisible();
    // The box now in front gets its full time-out again, having perhaps waited unseen. This
    // happens even if the removed box was not the front one.
    s_xActiveMessageBoxes.front()->ResetTimeOpened();
    return true;
}

void Tolva_GUIMenu_MessageBox_System::RemoveAllMessageBoxesFromActiveList()
{
    // Close changes the active list, and an OnClose may close further boxes, hence the copy and
    // the test. A box opened by an OnClose is not in the copy and stays open.
    std::vector<Tolva_GUIMenu_MessageBox*> const xOpen = s_xActiveMessageBoxes;
    for (Tolva_GUIMenu_MessageBox* pxBox : xOpen)
        if (IsOnActiveList(pxBox))
            pxBox->Close();
}

bool Tolva_GUIMenu_MessageBox_System::IsOnActiveList(Tolva_GUIMenu_MessageBox const* box)
{
    return std::find(s_xActiveMessageBoxes.begin(), s_xActiveMessageBoxes.end(), box) != s_xActiveMessageBoxes.end();
}

void Tolva_GUIMenu_MessageBox_System::ProcessReturnValue(Tolva_GUIMenu_MessageBox* box, int value)
{
    if (!box || value < Tolva_GUIMenu_MessageBox::RETURN_CLOSE || value > Tolva_GUIMenu_MessageBox::RETURN_CLOSE_AND_BACK_OUT)
        return;
    // A box that still wants to be open would be reopened by the next Update, so a plain close is
    // ignored. Codes 2 and 3 close it regardless.
    if (value == Tolva_GUIMenu_MessageBox::RETURN_CLOSE && box->ShouldOpen())
        return;
    box->Close();   // may delete the box
    if (value == Tolva_GUIMenu_MessageBox::RETURN_CLOSE_AND_CLOSE_PAGE)
        CloseLastOpenedMenu();
    else if (value == Tolva_GUIMenu_MessageBox::RETURN_CLOSE_AND_BACK_OUT)
        BackoutLastOpenedMenu();
}

void Tolva_GUIMenu_MessageBox_System::MakeCorrectWidgetsVisible()
{
    if (s_xActiveMessageBoxes.empty())
        return;
    unsigned int const uFlags = s_xActiveMessageBoxes.front()->GetFlags();
    // Two boxes with the same flags need no new publishing. Code that needs a refresh sets
    // uActiveFlags to 0 first.
    if (uFlags == s_xState.uActiveFlags)
        return;
    State& rx = s_xState;
    unsigned int const uButtons = uFlags & 0x3F;
    rx.bIsVisibleButton_Confirm = uButtons == 0x1 || uButtons == 0x2;
    rx.bIsVisibleButton_Yes = rx.bIsVisibleButton_No = uButtons == 0x4 || uButtons == 0x8 || uButtons == 0x20;
    rx.bIsVisibleButton_Cancel = uButtons == 0x10;
    if (rx.bIsVisibleButton_Confirm)
        rx.uStatusTextButton_Confirm = uButtons == 0x2 ? 1 : 0;
    if (rx.bIsVisibleButton_Yes)
    {
        // As Yes and No text numbers, 0x4 gives 1 and 1, 0x8 gives 0 and 0, and 0x20 gives 2 and
        // 1.
        rx.uStatusTextButton_Yes = uButtons == 0x4 ? 1 : uButtons == 0x20 ? 2 : 0;
        rx.uStatusTextButton_No = uButtons == 0x8 ? 0 : 1;
    }
    if (rx.bIsVisibleButton_Cancel)
        rx.uStatusTextButton_Cancel = 0;
    rx.bIsVisibleTextInput = (uFlags & 0x40) != 0;
    rx.bIsVisibleActivity = (uFlags & 0x80) != 0;
    rx.bIsVisibleNumericInput = (uFlags & 0x100) != 0;
    rx.bIsVisibleProgress = (uFlags & 0x200) != 0;
    rx.bSelectWidgetNextUpdate = true;
    rx.uActiveFlags = uFlags;
}

void Tolva_GUIMenu_MessageBox_System::SelectWidget()
{
    Pages().SelectBestWidget(kuMessageBoxPageHash);
    s_xState.bSelectWidgetNextUpdate = false;
}

void Tolva_GUIMenu_MessageBox_System::OpenMsgBoxMenuPage()
{
    // Read before opening, since afterwards the focus may be on the message page itself.
    s_xState.uLastOpenedMenuHash = Pages().GetFocusedPage();
    Pages().OpenPageOnWidget(kuMessageBoxPageHash, 0, true, true);
    s_xState.uActiveFlags = 0;
    s_xState.bIsVisibleButton_Yes = s_xState.bIsVisibleButton_No = s_xState.bIsVisibleButton_Confirm = false;
    s_xState.uStatusTextButton_Yes = s_xState.uStatusTextButton_No = 0;
}

void Tolva_GUIMenu_MessageBox_System::CloseMsgBoxMenuPage()
{
    if (IsMsgBoxMenuPageOpen())
        Pages().ClosePage(kuMessageBoxPageHash, false);
}

bool Tolva_GUIMenu_MessageBox_System::IsMsgBoxMenuPageOpen() { return Pages().IsPageOpen(kuMessageBoxPageHash); }

bool Tolva_GUIMenu_MessageBox_System::IsMessageBoxPageLoaded() { return Pages().DoesPageExist(kuMessageBoxPageHash); }

void Tolva_GUIMenu_MessageBox_System::CloseLastOpenedMenu()
{
    if (s_xState.uLastOpenedMenuHash)
        Pages().ClosePage(s_xState.uLastOpenedMenuHash, false);
    // Forgotten once used, so a second call does not close the same page again.
    s_xState.uLastOpenedMenuHash = 0;
}

void Tolva_GUIMenu_MessageBox_System::BackoutLastOpenedMenu()
{
    if (s_xState.uLastOpenedMenuHash)
        Pages().BackOut(s_xState.uLastOpenedMenuHash, false, true);
    s_xState.uLastOpenedMenuHash = 0;
}

void Tolva_GUIMenu_MessageBox_System::CloseAllMessageBoxes()
{
    if (s_xActiveMessageBoxes.empty() && !IsMsgBoxMenuPageOpen())
        return;
    RemoveAllMessageBoxesFromActiveList();
    // Removing the last box already closes the page; this covers a page that was open with no box
    // in the list.
    CloseMsgBoxMenuPage();
}

void Tolva_GUIMenu_MessageBox_System::HideAllMessageBoxesTemporarily(bool bHide)
{
    if (bHide)
    {
        // Only the page closes. The boxes stay in the active list, so showing them again needs no
        // reopening and no OnOpen.
        CloseMsgBoxMenuPage();
        s_xState.bHideAllBoxesTemporarily = true;
        return;
    }
    if (!s_xActiveMessageBoxes.empty() || IsMsgBoxMenuPageOpen())
    {
        if (!IsMsgBoxMenuPageOpen())
            OpenMsgBoxMenuPage();
        // Makes the next line publish even if the front box has the flags it had before hiding.
        s_xState.uActiveFlags = 0;
        MakeCorrectWidgetsVisible();
    }
    s_xState.bHideAllBoxesTemporarily = false;
}

void Tolva_GUIMenu_MessageBox_System::ResetActiveMessageboxOpenTime()
{
    if (!s_xActiveMessageBoxes.empty())
        s_xActiveMessageBoxes.front()->ResetTimeOpened();
}

Tolva_GUIMenu_MessageBox* Tolva_GUIMenu_MessageBox_System::GetActiveMessageBoxForConsoleCmd()
{
    if (!s_xActiveMessageBoxes.empty())
        return s_xActiveMessageBoxes.front();
    CloseMsgBoxMenuPage();
    return nullptr;
}

void Tolva_GUIMenu_MessageBox_System::SetTextInputBuffer(wchar_t const* wszText)
{
    unsigned int uLength = 0;
    // The length is tested before the character is read. A text of 40 characters keeps its first
    // 32 and puts the terminator at index 32, the last of the buffer; null puts it at index 0.
    for (; wszText && uLength < State::kuTextInputLength && wszText[uLength]; ++uLength)
        s_xState.awcTextInputBuffer[uLength] = wszText[uLength];
    s_xState.awcTextInputBuffer[uLength] = L'\0';
}

int Tolva_GUIMenu_MessageBox_System::CompareEntityDataPriority(Tolva_GUIMenu_MessageBox const* a,
                                                               Tolva_GUIMenu_MessageBox const* b)
{
    // Wide, so that far-apart priorities do not overflow.
    long long const llDifference = static_cast<long long>(b->GetPriority()) - a->GetPriority();
    // With b at 2147483647 and a at -1 the difference is 2147483648, too big for an int, and the
    // result is still 1.
    return llDifference > 0 ? 1 : llDifference < 0 ? -1 : 0;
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
