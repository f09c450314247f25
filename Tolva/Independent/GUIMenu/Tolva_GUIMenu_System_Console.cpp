// The menu system's console names: its state as variables, its actions as
// commands.
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Cutscenes.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Page_Neighbours.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_System.h"

namespace
{
using PageNeighbours = Tolva_GUIMenu_Page_Neighbours;

// Connects the menu system to the command console through one static block of variables and a set
// of command handlers. AddConsoleCmdsAndVars registers both: the console receives the addresses of
// fields in the block, and other code writes the same block through GetConsoleVars or
// SetActiveWidgetConsoleVar. Handlers print their help when asked; page, widget and guided input
// requests go to the page neighbours object, and queries print 1 or 0. Pages are named as text but
// looked up by the hash of that text. A handler returns true whether it acted or only printed
// help.
Tolva_GUIMenu_System::ConsoleVars& MenuConsoleVars()
{
    // Built on the first call and kept until the program ends, so the addresses handed to AddVar
    // do not go stale.
    static Tolva_GUIMenu_System::ConsoleVars ls_xMenuConsoleVars;
    return ls_xMenuConsoleVars;
}

// A text, int or unsigned command called for help or without its argument
// prints its help and does nothing else.
bool PrintsHelpOnly(bool bNoArgument, bool bHelp, char const* szHelp)
{
    // A true result tells the caller to stop, because the argument it holds may be null or without
    // meaning.
    if (!bHelp && !bNoArgument)
        return false;
    // The help goes through %s so that a percent sign in it would be printed as text.
    Tolva_CommandConsole::Printf("%s", szHelp);
    return true;
}

// Only the hash of the name is passed on, so a misspelt name is simply another ID at this point.
// szName must not be null; both callers check it first.
void OpenNamedPage(char const* szName)
{
    PageNeighbours::Get().OpenPageOnWidget(Tolva_GetHashID(szName), 0, true, false);
}

bool ConsoleCmd_OpenMenuPage(char const* szName, bool bNoArgument, bool bHelp)
{
    // A null name counts as a missing argument, so it is never hashed.
    if (!PrintsHelpOnly(bNoArgument || !szName, bHelp, "Opens a menu page with the given name. Never sets back link"))
        OpenNamedPage(szName);
    return true;
}

bool ConsoleCmd_ChangeMenuPage(char const* szName, bool bNoArgument, bool bHelp)
{
    if (PrintsHelpOnly(bNoArgument || !szName, bHelp,
                       "Opens menu page with the given name and closes current one. Never sets back link"))
        return true;
    // A focused page ID of 0 means no page has focus; nothing is closed then and the command only
    // opens. Otherwise the focus is read and the page closed before the new page can take the
    // focus.
    if (unsigned int const uFocused = PageNeighbours::Get().GetFocusedPage())
        PageNeighbours::Get().ClosePage(uFocused, false);
    OpenNamedPage(szName);
    return true;
}

// The answer is the printed 1 or 0; the return value is true for both.
bool ConsoleCmd_IsPageOpen(char const* szName, bool bNoArgument, bool bHelp)
{
    if (!PrintsHelpOnly(bNoArgument || !szName, bHelp,
                        "Returns whether the specified menu page is open, irrespective of it it's focused. Prefer "
                        "GUIMenu.FocusedPage where possible, as it's cheaper"))
        Tolva_CommandConsole::PrintRaw(PageNeighbours::Get().IsPageOpen(Tolva_GetHashID(szName)) ? L"1" : L"0");
    return true;
}

bool ConsoleCmd_PlayMusicTrack(char const*, bool bNoArgument, bool bHelp)
{
    PrintsHelpOnly(bNoArgument, bHelp, "Plays a music name with the specified name.");
    return true;
}

// There is no argument to miss, so a call that does not ask for help stops the music.
bool ConsoleCmd_StopMusic(bool bHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("Stops the current music from playing.");
    else
        Tolva_Dynamic_Music_System::Stop();
    return true;
}

// Shared body of the five guided input commands, which differ only in operation and help text. No
// range is applied to iGroup here.
bool GuidedInputCommand(PageNeighbours::GUIDED_INPUT eOperation, int iGroup, bool bNoArgument, bool bHelp,
                        char const* szHelp)
{
    if (!PrintsHelpOnly(bNoArgument, bHelp, szHelp))
        PageNeighbours::Get().GuidedInputGroup(eOperation, iGroup);
    return true;
}

bool ConsoleCmd_EnableInputGroup(int iGroup, bool bNoArgument, bool bHelp)
{
    return GuidedInputCommand(PageNeighbours::eGUIDED_ENABLE, iGroup, bNoArgument, bHelp, "Enables guided input group.");
}

bool ConsoleCmd_DisableInputGroup(int iGroup, bool bNoArgument, bool bHelp)
{
    return GuidedInputCommand(PageNeighbours::eGUIDED_DISABLE, iGroup, bNoArgument, bHelp, "Disables guided input group.");
}

bool ConsoleCmd_FreezeInputGroup(int iGroup, bool bNoArgument, bool bHelp)
{
    return GuidedInputCommand(PageNeighbours::eGUIDED_FREEZE, iGroup, bNoArgument, bHelp, "Freezes guided input group.");
}

bool ConsoleCmd_UnfreezeInputGroup(int iGroup, bool bNoArgument, bool bHelp)
{
    return GuidedInputCommand(PageNeighbours::eGUIDED_UNFREEZE, iGroup, bNoArgument, bHelp,
                              "Unfreezes guided input group.");
}

bool ConsoleCmd_IncrementInputGroup(int iGroup, bool bNoArgument, bool bHelp)
{
    return GuidedInputCommand(PageNeighbours::eGUIDED_INCREMENT, iGroup, bNoArgument, bHelp,
                              "Increments guided input group.");
}

// Widget ID 0 prints 0 without the pages being asked, because the && stops at the zero.
bool ConsoleCmd_IsWidgetActiveIgnoringFocus(unsigned int uWidgetId, bool bNoArgument, bool bHelp)
{
    if (!PrintsHelpOnly(bNoArgument, bHelp,
                        "Returns 1 if the widget is the active widget for a menu page , regardless of whether that "
                        "menu page has focus."))
        Tolva_CommandConsole::PrintRaw(uWidgetId && PageNeighbours::Get().IsWidgetActiveOnAnyPage(uWidgetId) ? L"1" : L"0");
    return true;
}
} // namespace

// Returned by reference: a write through it changes the very field the console variable was
// registered with. FinishMenuInputStep sets bSuppressingInput this way.
Tolva_GUIMenu_System::ConsoleVars& Tolva_GUIMenu_System::GetConsoleVars() { return MenuConsoleVars(); }

// Keeps the current and the previous active widget as a pair. With 5 active, a call with 8 leaves
// 5 as last and 8 as active; a second call with 8 changes nothing.
void Tolva_GUIMenu_System::SetActiveWidgetConsoleVar(int iWidgetId)
{
    ConsoleVars& rxVars = MenuConsoleVars();
    // Without this return a repeated ID would be copied into iLastActiveWidget and the real
    // previous widget would be lost.
    if (rxVars.iActiveWidget == iWidgetId)
        return;
    // Has to come before the next assignment, which overwrites the value saved here.
    rxVars.iLastActiveWidget = rxVars.iActiveWidget;
    rxVars.iActiveWidget = iWidgetId;
}

void Tolva_GUIMenu_System::AddConsoleCmdsAndVars()
{
    ConsoleVars& rxVars = MenuConsoleVars();
    Tolva_CommandConsole::AddVar(L"GUIMenu.ActiveWidget", &rxVars.iActiveWidget);
    Tolva_CommandConsole::AddVar(L"GUIMenu.LastActiveWidget", &rxVars.iLastActiveWidget);
    Tolva_CommandConsole::AddVar(L"GUIMenu.LastClickedWidget", &rxVars.iLastClickedWidget);
    Tolva_CommandConsole::AddVar(L"GUIMenu.FocusedPage", &rxVars.iFocusedPage);
    Tolva_CommandConsole::AddVar(L"GUIMenu.BackLinkPage", &rxVars.iBackLinkPage);
    Tolva_CommandConsole::AddVar(L"GUIMenu.OnFocusedPage", &rxVars.bOnFocusedPage);
    Tolva_CommandConsole::AddVar(L"GUIMenu.SuppressingInput", &rxVars.bSuppressingInput);
    Tolva_CommandConsole::AddVar(L"GUIMenu.IsPageTransitioning", &rxVars.bIsPageTransitioning);
    // Registered with the limits 0 and 31. The read-only mark, here and on AllowBack, sits on the
    // console variable and not on the field, so code can still write the field through
    // GetConsoleVars.
    Tolva_CommandConsole::AddVar(L"GUIMenu.Language.Current", &rxVars.iLanguageCurrent, 0, 31)->m_bReadOnly = true;
    Tolva_CommandConsole::AddVar(L"GUIMenu.AllowBack", &rxVars.bAllowBack)->m_bReadOnly = true;

    Tolva_CommandConsole::AddCmd(L"GUIMenu.OpenPage", &ConsoleCmd_OpenMenuPage);
    Tolva_CommandConsole::AddCmd(L"GUIMenu.ChangePage", &ConsoleCmd_ChangeMenuPage);
    Tolva_CommandConsole::AddCmd(L"GUIMenu.IsPageOpen", &ConsoleCmd_IsPageOpen);
    Tolva_CommandConsole::AddCmd(L"GUIMenu.PlayMusicTrack", &ConsoleCmd_PlayMusicTrack);
    Tolva_CommandConsole::AddCmd(L"GUIMenu.StopMusic", &ConsoleCmd_StopMusic);
    Tolva_CommandConsole::AddCmd(L"GUIMenu.GuidedInputGroup.Enable", &ConsoleCmd_EnableInputGroup);
    Tolva_CommandConsole::AddCmd(L"GUIMenu.GuidedInputGroup.Disable", &ConsoleCmd_DisableInputGroup);
    Tolva_CommandConsole::AddCmd(L"GUIMenu.GuidedInputGroup.Freeze", &ConsoleCmd_FreezeInputGroup);
    Tolva_CommandConsole::AddCmd(L"GUIMenu.GuidedInputGroup.Unfreeze", &ConsoleCmd_UnfreezeInputGroup);
    Tolva_CommandConsole::AddCmd(L"GUIMenu.GuidedInputGroup.Increment", &ConsoleCmd_IncrementInputGroup);
    Tolva_CommandConsole::AddCmd(L"GUIMenu.IsWidgetActiveIgnoringFocus", &ConsoleCmd_IsWidgetActiveIgnoringFocus);

    // List boxes, cutscenes and message boxes register their own names, so one call to this
    // function covers them too.
    Tolva_GUIMenu_Widget_ListBox::AddConsoleCmdsAndVars();
    Tolva_GUIMenu_Cutscenes::AddConsoleCommandsAndVars();
    Tolva_GUIMenu_MessageBox_System::AddConsoleCmdsAndVars();
}
