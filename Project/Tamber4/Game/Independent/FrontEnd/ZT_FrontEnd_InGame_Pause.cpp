/*
 * Runs the pause page through console commands: some react to page events, others print a value
 * for the page to show. Pausing and resuming are only requested here, as a message sent through
 * the local player; OnUpdate then watches the resulting pause flags and closes what should no
 * longer be open. The opening command stores the mission hash that the image and collectible
 * commands read, so it has to run before them. Commands and variables are registered and removed
 * by name, and the two sides must stay in step.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_Pause.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_CheckedFormat.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_FMVElement.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_FrontEnd_InGame_Pause_Local
{
namespace
{
using Pause = ZT_FrontEnd_InGame_Pause;
// Fetched again on each call, so a newly installed neighbours object takes effect at once.
ZT_FrontEnd_InGame_Neighbours& Game() { return ZT_FrontEnd_InGame_Neighbours::Get(); }

// Always true, so a command can return the call directly. The text goes through "%s", which keeps
// a percent sign in it from being read as a conversion.
bool PrintHelp(char const* szHelp)
{
    if (szHelp)
        Tolva_CommandConsole::Printf("%s", szHelp);
    return true;
}

bool Cmd_OnInit(bool bHelp)
{
    if (bHelp)
        return true;
    if (Game().IsMultiplayerOrCoop())
        Game().ReleaseSpamBox(true);
    // Kept as a copy, so the page goes on describing the level it was opened on.
    Pause::s_uCurrentMissionHash = Game().GetBaseMissionHash();
    return true;
}

bool Cmd_OnUpdate(bool bHelp)
{
    if (!bHelp)
        Pause::OnUpdate();
    return true;
}

// Closing the page saves the profile each time, whether or not anything changed, and then brings
// the pause menu's state up to date.
bool Cmd_OnDeInit(bool bHelp)
{
    if (bHelp)
        return true;
    Game().SaveProfile();
    ZT_FrontEnd_InGame::UpdatePauseMenuState();
    return true;
}

// Accepted without effect; the resume message is sent by the back request command below.
bool Cmd_OnBack(bool) { return true; }

bool Cmd_OnBackRequest(bool bHelp)
{
    if (!bHelp)
        Pause::SendResumeRequestMessage();
    return true;
}

bool Cmd_LocalPlayerScore(bool bHelp)
{
    if (!bHelp)
        Tolva_CommandConsole::Printf("%d", 0);
    return true;
}

bool Cmd_OnTutorialViewerBackRequest(bool bHelp)
{
    // While the hold page is open, going back from the viewer must not resume the game.
    if (!bHelp && !Tolva_GUIMenu_System::IsMenuPageOpenByID(Pause::kuTutorialHoldPage))
        Pause::SendResumeRequestMessage();
    return true;
}

bool Cmd_OnCollectibleViewerBackRequest(bool bHelp)
{
    // The flag tells a viewer opened straight from play from one opened within the pause menu.
    // Only the first kind resumes the game on going back. Clearing the flag before sending means a
    // second back request sends nothing.
    if (!bHelp && Pause::s_bCollectibleViewerWasOpenedInGame)
    {
        Pause::s_bCollectibleViewerWasOpenedInGame = false;
        Pause::SendResumeRequestMessage();
    }
    return true;
}

bool Cmd_PopulateLevelImage(bool bHelp)
{
    if (bHelp)
        return PrintHelp("This function provides the image callback for the first selected mission image");
    int const iImage = Game().GetMissionImage1Index(Pause::s_uCurrentMissionHash);
    // A negative index means there is no image: nothing is printed and the command reports
    // failure.
    if (iImage < 0)
        return false;
    Tolva_CommandConsole::Printf("%d", iImage);
    return true;
}

bool Cmd_PopulateCollectibleProgressByType(unsigned int uType, bool bNoArgument, bool bHelp)
{
    // Without an argument uType carries no request, so the call is answered with the help text.
    if (bHelp || bNoArgument)
        return PrintHelp("This function populates the x/y collectible progress of a given type in a given level");
    if (uType > Pause::kuMaxCollectibleType)
        return false;
    unsigned int const uTotal = Game().GetCollectiblesInLevel(uType);
    unsigned int uFound = Game().GetFoundCollectiblesInLevel(uType);
    // Keeps the line sensible when the save knows more finds than the catalogue has: 7 found of 5
    // prints as 5 of 5.
    if (uFound > uTotal)
        uFound = uTotal;
    // A translated format whose conversions are not (found, total) prints as written.
    wchar_t const* const wszFormat = Game().GetMenuText(Pause::kuProgressFormat);
    if (!wszFormat)
        return true;
    wchar_t awcLine[128];
    ZT_HUD_CheckedFormat(awcLine, 128, wszFormat, "ii", static_cast<int>(uFound), static_cast<int>(uTotal));
    // The finished line is printed as an argument and not as a format, because a translation
    // printed as written may still contain percent signs.
    Tolva_CommandConsole::Printf(L"%ls", awcLine);
    return true;
}

bool Cmd_PopulateNumCollectibleByType(unsigned int uType, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return PrintHelp("This function populates the total collectibles for type");
    if (uType > Pause::kuMaxCollectibleType)
        return false;
    Tolva_CommandConsole::Printf("%d", static_cast<int>(Game().GetCollectiblesInLevel(uType)));
    return true;
}

bool Cmd_HasLevelAnyCollectibles(bool bHelp)
{
    if (bHelp)
        return PrintHelp("Do we have any collectibles for this level?");
    bool bAny = false;
    // Stops at the first type with a non-zero count. A level that the catalogue lacks fails the
    // test before the first pass, which leaves the answer at "0".
    for (unsigned int uType = 0; Game().HasCollectibleLevelData() && uType <= Pause::kuMaxCollectibleType && !bAny; ++uType)
        bAny = Game().GetCollectiblesInLevel(uType) != 0;
    Tolva_CommandConsole::Printf("%s", bAny ? "1" : "0");
    return true;
}

struct Command
{
    wchar_t const* wszName;
    bool (*pfnCallback)(bool);
};
// Adding and removing both walk this table, so a new entry is covered on both sides. The two
// commands that take a type have another signature and cannot be listed here; their names follow
// separately and need their own add and remove lines.
constexpr Command kaxCommands[] = {
    {L"Frontend.InGame.Pause.OnInit", &Cmd_OnInit},
    {L"Frontend.InGame.Pause.OnUpdate", &Cmd_OnUpdate},
    {L"Frontend.InGame.Pause.OnDeInit", &Cmd_OnDeInit},
    {L"Frontend.InGame.Pause.OnBack", &Cmd_OnBack},
    {L"Frontend.InGame.Pause.OnBackRequest", &Cmd_OnBackRequest},
    {L"Frontend.InGame.Pause.LocalPlayerScore", &Cmd_LocalPlayerScore},
    {L"Frontend.InGame.Pause.OnTutorialViewerBackRequest", &Cmd_OnTutorialViewerBackRequest},
    {L"Frontend.InGame.Pause.OnCollectibleViewerBackRequest", &Cmd_OnCollectibleViewerBackRequest},
    {L"Frontend.InGame.Pause.PopulateLevelImage", &Cmd_PopulateLevelImage},
    {L"Frontend.InGame.Pause.HasLevelAnyCollectibles", &Cmd_HasLevelAnyCollectibles},
};
constexpr wchar_t const* kwszProgress = L"Frontend.InGame.Pause.PopulateCollectibleProgressByType";
constexpr wchar_t const* kwszTotal = L"Frontend.InGame.Pause.PopulateNumCollectibleByType";
constexpr wchar_t const* kwszRemoteResumed = L"Frontend.InGame.Pause.OtherPlayerResumed";
constexpr wchar_t const* kwszInvertY = L"Frontend.InGame.Pause.InvertYAxis";
} // namespace
} // namespace ZT_FrontEnd_InGame_Pause_Local


void ZT_FrontEnd_InGame_Pause::AddCommands()
{
    using namespace ZT_FrontEnd_InGame_Pause_Local;
    for (Command const& rxCommand : kaxCommands)
        Tolva_CommandConsole::AddCmd(rxCommand.wszName, rxCommand.pfnCallback);
    Tolva_CommandConsole::AddCmd(kwszProgress, &Cmd_PopulateCollectibleProgressByType);
    Tolva_CommandConsole::AddCmd(kwszTotal, &Cmd_PopulateNumCollectibleByType);
}

// The console is given the addresses of the static members, so it works on the same values as the
// code.
void ZT_FrontEnd_InGame_Pause::AddVariables()
{
    using namespace ZT_FrontEnd_InGame_Pause_Local;
    Tolva_CommandConsole::AddVar(kwszRemoteResumed, &s_bRemoteResumed);
    Tolva_CommandConsole::AddVar(kwszInvertY, &s_bInvertYAxis_DemoVar);
}

void ZT_FrontEnd_InGame_Pause::RemoveCommandsAndVariables()
{
    using namespace ZT_FrontEnd_InGame_Pause_Local;
    for (Command const& rxCommand : kaxCommands)
        Tolva_CommandConsole::RemoveCmd(rxCommand.wszName);
    Tolva_CommandConsole::RemoveCmd(kwszProgress);
    Tolva_CommandConsole::RemoveCmd(kwszTotal);
    Tolva_CommandConsole::RemoveVar(kwszRemoteResumed);
    Tolva_CommandConsole::RemoveVar(kwszInvertY);
}

// Only asks for the pause; no flag changes here. Without a local player nothing is sent.
void ZT_FrontEnd_InGame_Pause::SendPauseRequestMessage()
{
    using namespace ZT_FrontEnd_InGame_Pause_Local;
    if (Game().HasLocalPlayer())
        Game().SendPlayerPausedMessage(true);
}

void ZT_FrontEnd_InGame_Pause::SendResumeRequestMessage()
{
    using namespace ZT_FrontEnd_InGame_Pause_Local;
    if (Game().HasLocalPlayer())
        Game().SendPlayerPausedMessage(false);
}

// Runs once per page update: ends a finished video, tidies up once nobody is paused, then
// refreshes the flag that the console variable exposes.
void ZT_FrontEnd_InGame_Pause::OnUpdate()
{
    using namespace ZT_FrontEnd_InGame_Pause_Local;
    ZT_FrontEnd_InGame_Neighbours& rxGame = Game();
    if (ZT_FrontEnd_InGame::GetPauseMenuPage() == GUIMENU_INGAME_VIDEO)
    {
        // The cast gives null when the widget is missing or is not a video element, and the check
        // is then skipped. A video that failed resumes the game just like one that finished, so a
        // bad file cannot hold the player on this page.
        auto const* const pxVideo = dynamic_cast<Tolva_GUIMenu_Element_FMV const*>(
            ZT_FrontEnd_InGame::GetGUIMenuElement(STORED_WIDGET_INGAME_VIDEO, GUIMENU_INGAME_VIDEO, false, false, false));
        if (pxVideo && rxGame.IsVideoCompletedOrErrored(pxVideo->GetHandle()))
            SendResumeRequestMessage();
    }
    if (!rxGame.AnyPlayerPaused())
    {
        // With a lobby request and the confirm prompt open, the pause menu itself is released and
        // message boxes are left alone for this update. Otherwise any leftover boxes are closed,
        // since the pause they belonged to is over.
        if (rxGame.IsLobbyRequested() && rxGame.IsConfirmPromptOpen())
            ZT_FrontEnd_InGame::ReleasePauseMenu(false);
        else if (rxGame.AnyMessageBoxActive())
            rxGame.CloseAllMessageBoxes();
    }
    // True only while somebody is still paused and the other player has already resumed. It drops
    // to false once the last pause ends, and adversarial games never raise it.
    if (rxGame.IsAdversarial())
        s_bRemoteResumed = false;
    else
        s_bRemoteResumed = rxGame.AnyPlayerPaused() && rxGame.OtherPlayerResumed();
}
