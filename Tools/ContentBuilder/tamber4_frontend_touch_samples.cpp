/*
 * Builds the menu pages a finger walks through from constant tables: one lists the buttons with
 * their commands and links, two list the pages to write. Each page is assembled as a menu object
 * with its title, its buttons and any extra content, then written to the stream, and the strings
 * for the same rows follow on a text page. Labels and strings are joined by nothing but hashes of
 * their names, so both sides must build the names alike. The title and main menu pages are not
 * created here; Dress completes them when they are handed in. The check finds the loaded buttons
 * again through the same table and names.
 */
#include "Tools/ContentBuilder/tamber4_frontend_touch_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_GUIMenu.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Button.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tools/ContentBuilder/tamber4_frontend_core_samples.h"
#include "Tools/ContentBuilder/tamber4_ingame_page_samples.h"
#include "Tools/ContentBuilder/tamber4_loadout_page_samples.h"

#include <vector>

namespace Tamber4_FrontEndTouchSamples
{
namespace
{
// A button's command: its name and its argument (empty: none).
struct TouchCommand
{
    // Null marks the end of a row's commands. Entries left out of the table are zero-initialised,
    // so they end the list by themselves.
    char const* szName;
    char const* szArgument;
};

// One button: its page, its row, its label's text name and English text,
// its commands (at most three), the page its hot link opens (0: none) and
// whether its page closes after the click (a hot link always closes it).
struct TouchButton
{
    unsigned int uPage;
    unsigned int uRow;
    // Hashed as the label's element ID and as its text ID, and used with a prefix as the button's
    // name. Two rows on one text page must not share it, or their strings would have the same ID.
    char const* szName;
    wchar_t const* wszLabel;
    TouchCommand axCommands[3];
    unsigned int uHotLink;
    bool bClosesPage = false;
};

constexpr unsigned int kuMainMenuPage = Tamber4_FrontEndCoreSamples::kuMainMenuPage;
constexpr unsigned int kuTitlePage = Tamber4_FrontEndCoreSamples::kuTitlePage;

// A new row for a listed page or the main menu is enough to place the button and write its label,
// because AddButtonsOf and WriteTexts both walk this table. The row number decides nothing but the
// height, so two buttons of one page need different rows.
constexpr TouchButton kaxTouchButtons[] = {
    {kuMainMenuPage, 0, "SINGLE_PLAYER", L"SINGLE PLAYER", {{"Frontend.Main.SetSinglePlayer", ""}}, kuSinglePlayerPage},
    {kuSinglePlayerPage, 0, "MISSION_SELECT", L"MISSION SELECT", {{"Frontend.SinglePlayer.Campaign.OnMissionSelectPressed", ""}}, 0},
    {kuMissionSelectPage,
     0,
     "SAMPLE_LEVEL",
     L"SAMPLE LEVEL",
     {{"ZT.Frontend.MissionSelect.SetMissionIndex", "0"}, {"ZT.Frontend.MissionSelect.OnSelect", ""}},
     kuLoadoutPage},
    {kuLoadoutPage, 0, "EQUIP_LOADOUT", L"EQUIP LOADOUT", {{"Frontend.Loadout.SetPresetToEquipped", ""}}, 0},
    {kuLoadoutPage, 1, "START_MISSION", L"START MISSION", {{"Core.StartGame", ""}}, 0, true},
    {kuPausePage, 0, "RESUME", L"RESUME", {{"Frontend.InGame.Pause.OnBackRequest", ""}}, 0, true},
    {kuPausePage, 1, "QUIT", L"QUIT", {{"Frontend.InGame.GameOver.OnQuitPressed", ""}}, 0},
    {kuMapPage, 1, "MAP_BACK", L"BACK", {{"Frontend.InGame.Pause.OnBackRequest", ""}}, 0, true},
    {kuGameOverPage, 1, "GAMEOVER_QUIT", L"QUIT", {{"Frontend.InGame.GameOver.OnQuitPressed", ""}}, 0},
};

// A page of this file: its name, identifier, title, the commands run when
// it opens and each frame it is open (null: none), and what else it holds
// (null: nothing).
struct TouchPage
{
    char const* szName;
    unsigned int uID;
    wchar_t const* wszTitle;
    char const* szOnInit;
    char const* szOnUpdate;
    // Called after the title and the buttons have been added, so it can count on finding them in
    // the page.
    void (*pfnDress)(Tolva_GUIMenu_Menu_Page&) = nullptr;
};

// The main menu has a button in the table above but no row here, since its page is completed by
// Dress and not created by WritePage.
constexpr TouchPage kaxMenuPages[] = {
    {"SinglePlayer", kuSinglePlayerPage, L"SINGLE PLAYER", "Frontend.SinglePlayer.Campaign.OnInit",
     "Frontend.SinglePlayer.Campaign.OnUpdate"},
    {"MissionSelect", kuMissionSelectPage, L"MISSION SELECT", "ZT.Frontend.MissionSelect.OnInit", "ZT.Frontend.MissionSelect.OnUpdate"},
    {"Loadout", kuLoadoutPage, L"LOADOUT", "Frontend.Loadout.OnInit", "Frontend.Loadout.OnUpdate",
     &Tamber4_LoadoutPageSamples::DressLoadoutPage},
};
constexpr TouchPage kaxLevelPages[] = {
    {"Pause", kuPausePage, L"PAUSED", "Frontend.InGame.Pause.OnInit", "Frontend.InGame.Pause.OnUpdate"},
    {"MapAndObjectives", kuMapPage, L"MAP", nullptr, nullptr, &Tamber4_InGamePageSamples::DressMapPage},
    {"GameOver", kuGameOverPage, L"MISSION FAILED", "Frontend.InGame.GameOver.OnInit", nullptr, &Tamber4_InGamePageSamples::DressGameOverPage},
};

// The buttons: 400 x 80, centred across, the upper row's middle 460 down,
// the lower's 580.
constexpr float kfButtonWidth = 400.0f;
constexpr float kfButtonHeight = 80.0f;
constexpr float kfFirstRowY = 460.0f;
// With buttons 80 high, a step of 120 leaves a gap of 40 between the rows.
constexpr float kfRowStep = 120.0f;

// Gives the button's rectangle in page units. Row 0 spans x 440 to 840 and y 420 to 500; row 1 has
// the same x and spans y 540 to 620. ButtonCentre derives the touch point from it, so moving the
// buttons here moves the point as well.
Tolva_Bounding_Rectangle ButtonBounds(unsigned int uRow)
{
    float const fX = kfPageWidth * 0.5f, fY = kfFirstRowY + kfRowStep * static_cast<float>(uRow);
    return Tolva_Bounding_Rectangle(fX - kfButtonWidth * 0.5f, fY - kfButtonHeight * 0.5f, fX + kfButtonWidth * 0.5f,
                                    fY + kfButtonHeight * 0.5f);
}

unsigned int TextPageOf(unsigned int uPage)
{
    if (uPage == kuTitlePage)
        return Tolva_GetHashID(kszTitleTextPage);
    // Any page not named here or above falls through to the menus' text page. A further level page
    // must join this test, or its title and labels will look for their strings on the wrong text
    // page.
    bool const bLevel = uPage == kuPausePage || uPage == kuMapPage || uPage == kuGameOverPage;
    return Tolva_GetHashID(bLevel ? kszLevelTextPage : kszMenuTextPage);
}

// The name's hash serves as both the element's ID and its text ID, so the string has to be written
// under the same name on uTextPage. The element is allocated here and the callers hand it straight
// to a container.
Tolva_GUIMenu_Element_Text* MakeLabel(char const* szName, unsigned int uTextPage, Tolva_Bounding_Rectangle const& rxBounds)
{
    auto* pxText = new Tolva_GUIMenu_Element_Text();
    pxText->SetID(Tolva_GetHashID(szName));
    pxText->SetUnscaledLocalBounds(rxBounds);
    pxText->SetTextPageHash(uTextPage);
    pxText->SetTextID(Tolva_GetHashID(szName));
    pxText->SetTextRenderFlags(Tolva_GUIMenu_Element_Text::kuFlagCentreX);
    return pxText;
}

void SetCommands(Tolva_GUIMenu_CommandManager& rxCommands, TouchCommand const (&axCommands)[3])
{
    unsigned int uCount = 0;
    // The bound is tested first, so a row with all three commands filled never reads a fourth.
    // SAMPLE_LEVEL has two, and the count stops at 2 on the null third name.
    while (uCount < 3 && axCommands[uCount].szName)
        ++uCount;
    // The manager is given its size before any entry is fetched, and the loop below asks just for
    // indices under that count.
    rxCommands.Initialise(uCount);
    rxCommands.SetActionButtonCount(uCount);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_GUIMenu_ConsoleCmd* const pxCommand = rxCommands.GetActionButtonCommandData(u);
        pxCommand->SetName(axCommands[u].szName);
        pxCommand->m_xArgument = axCommands[u].szArgument;
    }
}

void SetPageCommand(Tolva_GUIMenu_CommandManager& rxCommands, char const* szCommand)
{
    // A null command, as the map page has for both of its hooks, leaves the first name null, so
    // SetCommands counts 0 and sets the manager up empty.
    TouchCommand const axOne[3] = {{szCommand, ""}};
    SetCommands(rxCommands, axOne);
}

// The button: accept runs its commands, then follows its hot link (which
// closes its page); its label is its child.
void AddButton(Tolva_GUIMenu_Menu_Page& rxPage, TouchButton const& rxRow)
{
    auto* pxButton = new Tolva_GUIMenu_Widget_Button();
    // The prefix keeps the button's ID apart from its label's, which hashes the bare name.
    // CheckButton builds the same string to find the button again.
    std::string const szName = std::string("FrontEndTouch_") + rxRow.szName;
    pxButton->SetName(szName.c_str());
    pxButton->SetID(Tolva_GetHashID(szName.c_str()));
    pxButton->SetUnscaledLocalBounds(ButtonBounds(rxRow.uRow));
    // START_MISSION has no hot link but asks for closing, so it gets the flag; EQUIP_LOADOUT has
    // neither and its page stays open.
    if (rxRow.uHotLink || rxRow.bClosesPage)
        pxButton->SetButtonFlags(Tolva_GUIMenu_Widget_Button::kuFlagClosePage);
    pxButton->GetButtonSettings().Initialise(1);
    Tolva_GUIMenu_ButtonSettings* const pxAccept =
        pxButton->GetButtonSettings().AddButtonSettingsData(Tolva_GUIMenu_ButtonSettings::kuKeyAccept);
    SetCommands(pxAccept->m_xCommands, rxRow.axCommands);
    pxAccept->SetHotLink(rxRow.uHotLink);
    // The label's bounds are relative to the button: the full width of 400 and y from 20 to 60, a
    // band 40 high in the middle of the button's 80.
    pxButton->AddToThisContainer(
        MakeLabel(rxRow.szName, TextPageOf(rxRow.uPage), Tolva_Bounding_Rectangle(0.0f, 20.0f, kfButtonWidth, kfButtonHeight - 20.0f)));
    rxPage.AddToThisContainer(pxButton);
}

// A page without rows in the table, such as the title, gets no buttons.
void AddButtonsOf(Tolva_GUIMenu_Menu_Page& rxPage, unsigned int uPage)
{
    for (TouchButton const& rxRow : kaxTouchButtons)
        if (rxRow.uPage == uPage)
            AddButton(rxPage, rxRow);
}

void FitToScreen(Tolva_GUIMenu_Menu_Page& rxPage)
{
    // The flag is added to those already set, because Dress passes in pages that were set up
    // elsewhere.
    rxPage.SetMenuPageFlags(rxPage.GetMenuPageFlags() | Tolva_GUIMenu_Menu_Page::kuFlagCanAutoResize);
}

void WritePage(Tolva_Chunk_Stream& rxOut, TouchPage const& rxRow)
{
    Tolva_GUIMenu_Menu_Page xPage;
    xPage.SetID(rxRow.uID);
    xPage.SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, kfPageWidth, kfPageHeight));
    FitToScreen(xPage);
    SetPageCommand(xPage.EditOnInitCommand(), rxRow.szOnInit);
    SetPageCommand(xPage.EditOnUpdateCommand(), rxRow.szOnUpdate);
    // WriteTexts forms the same name with "Title" appended; if one of the two changes alone, the
    // title's hash no longer matches its string.
    std::string const szTitle = std::string(rxRow.szName) + "Title";
    xPage.AddToThisContainer(MakeLabel(szTitle.c_str(), TextPageOf(rxRow.uID), Tolva_Bounding_Rectangle(160.0f, 160.0f, 1120.0f, 240.0f)));
    AddButtonsOf(xPage, rxRow.uID);
    if (rxRow.pfnDress)
        rxRow.pfnDress(xPage);
    Tolva_Chunk_GUIMenu::Create(rxOut, rxRow.szName, xPage);
}

// Each page's title, then each button's label, of the pages on the text
// page.
template <unsigned int N>
void WriteTexts(Tolva_Chunk_Stream& rxOut, char const* szTextPage, TouchPage const (&axPages)[N],
                std::vector<Tolva_Chunk_HashedLocalisedText::String> axStrings)
{
    // axStrings arrives by value holding the caller's extra strings; the titles and labels are
    // appended to that copy before it is written.
    std::vector<std::string> axNames;
    axNames.reserve(N);
    for (TouchPage const& rxPage : axPages)
    {
        axNames.push_back(std::string(rxPage.szName) + "Title");
        axStrings.push_back({Tolva_GetHashID(axNames.back().c_str()), rxPage.wszTitle});
    }
    // Buttons are picked by text page and not by axPages. That is how the main menu's SINGLE
    // PLAYER label reaches the menus' text page although the main menu is not among those pages.
    for (TouchButton const& rxButton : kaxTouchButtons)
        if (TextPageOf(rxButton.uPage) == Tolva_GetHashID(szTextPage))
            axStrings.push_back({Tolva_GetHashID(rxButton.szName), rxButton.wszLabel});
    Tolva_Chunk_HashedLocalisedText::Create(rxOut, Tolva_GetHashID(szTextPage), TOLVA_LANGUAGE_ENGLISH, szTextPage, axStrings);
}

int CheckButton(TouchButton const& rxRow)
{
    std::string const szName = std::string("FrontEndTouch_") + rxRow.szName;
    Tolva_GUIMenu_Menu_Page const* const pxPage = Tolva_GUIMenu_System::GetMenuPageByID(rxRow.uPage);
    // Each lookup hands null on to the next: an absent page, an absent object, one that is not a
    // button or one without an accept setting all leave pxFirst null and count as one failure.
    auto const* const pxButton = dynamic_cast<Tolva_GUIMenu_Widget_Button const*>(
        pxPage ? pxPage->FindContainerObject(Tolva_GetHashID(szName.c_str())) : nullptr);
    Tolva_GUIMenu_ButtonSettings const* const pxAccept =
        pxButton ? pxButton->GetButtonSettings().GetButtonSettingsDataFromKeyPress(Tolva_GUIMenu_ButtonSettings::kuKeyAccept) : nullptr;
    Tolva_GUIMenu_ConsoleCmd const* const pxFirst = pxAccept ? pxAccept->m_xCommands.GetActionButtonCommandData(0) : nullptr;
    // pxFirst is tested first, and it can be non-null only if pxAccept is, so the hot link is read
    // through a valid pointer. Of the commands, just the first one's name is compared, so each row
    // needs at least one.
    bool const bOk = pxFirst && pxFirst->m_xName == rxRow.axCommands[0].szName && pxAccept->GetHotLink() == rxRow.uHotLink;
    if (!bOk)
        Tolva_CommandConsole::Printf("content check: the touch button %s DOES NOT run %s", szName.c_str(), rxRow.axCommands[0].szName);
    return bOk ? 0 : 1;
}
} // namespace

// Turns the middle of a row from page units into viewport units, then into points. Row 0 is
// centred at (640, 460): times 1.5 that is (960, 690), and divided by 3 it is (320, 230). Row 1
// gives (320, 290).
ButtonPoint ButtonCentre(unsigned int uRow)
{
    Tolva_Bounding_Rectangle const xBounds = ButtonBounds(uRow);
    return {(xBounds.x0 + xBounds.x1) * 0.5f * kfViewportWidth / kfPageWidth / kfPixelsPerPoint,
            (xBounds.y0 + xBounds.y1) * 0.5f * kfViewportHeight / kfPageHeight / kfPixelsPerPoint};
}

void Dress(Tolva_GUIMenu_Menu_Page& rxPage, char const* szName)
{
    unsigned int const uPage = rxPage.GetPageID();
    // Other pages are left as they are, so a caller may pass any page through here.
    if (uPage != kuTitlePage && uPage != kuMainMenuPage)
        return;
    FitToScreen(rxPage);
    std::string const szText = std::string(szName) + "Text";
    // If the element is absent or is not a text, the page keeps its text but still gets its
    // commands and buttons.
    if (auto* const pxText = dynamic_cast<Tolva_GUIMenu_Element_Text*>(rxPage.FindContainerObject(Tolva_GetHashID(szText.c_str()))))
    {
        pxText->SetTextPageHash(TextPageOf(uPage));
        // The strings are written as "TitleText" and "MainMenuText", so szName has to be "Title"
        // or "MainMenu" for this hash to find them.
        pxText->SetTextID(Tolva_GetHashID(szText.c_str()));
    }
    if (uPage == kuMainMenuPage)
        SetPageCommand(rxPage.EditOnInitCommand(), "Frontend.Main.OnInit");
    AddButtonsOf(rxPage, uPage);
}

void WriteTitleTexts(Tolva_Chunk_Stream& rxOut)
{
    Tolva_Chunk_HashedLocalisedText::Create(rxOut, Tolva_GetHashID(kszTitleTextPage), TOLVA_LANGUAGE_ENGLISH, kszTitleTextPage,
                                            {{Tolva_GetHashID("TitleText"), L"TOUCH TO START"}});
}

void WriteMenuPages(Tolva_Chunk_Stream& rxOut)
{
    for (TouchPage const& rxRow : kaxMenuPages)
        WritePage(rxOut, rxRow);
    // The main menu's text is passed in by hand because the titles come from kaxMenuPages, which
    // does not list that page.
    WriteTexts(rxOut, kszMenuTextPage, kaxMenuPages, {{Tolva_GetHashID("MainMenuText"), L"MAIN MENU"}});
}

void WriteLevelPages(Tolva_Chunk_Stream& rxOut)
{
    for (TouchPage const& rxRow : kaxLevelPages)
        WritePage(rxOut, rxRow);
    WriteTexts(rxOut, kszLevelTextPage, kaxLevelPages, {});
}

int CheckMenuPages()
{
    int iFailures = 0;
    for (TouchButton const& rxRow : kaxTouchButtons)
        if (TextPageOf(rxRow.uPage) != Tolva_GetHashID(kszLevelTextPage))
            iFailures += CheckButton(rxRow);
    return iFailures + Tamber4_LoadoutPageSamples::Check(Tolva_GUIMenu_System::GetMenuPageByID(kuLoadoutPage));
}
} // namespace Tamber4_FrontEndTouchSamples
