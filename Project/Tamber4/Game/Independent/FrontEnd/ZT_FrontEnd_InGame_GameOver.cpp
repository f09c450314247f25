/*
 * Registers and answers the console commands of the game-over page. Simple commands sit in a table
 * that drives both adding and removing them, while the title and subtitle commands take a row
 * argument and are handled by name. Pressing quit only opens a prompt; GameOverGameExit runs later
 * as that prompt's action.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_GameOver.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_Neighbours.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_FrontEnd_InGame_GameOver_Local
{
namespace
{
using GameOver = ZT_FrontEnd_InGame_GameOver;
ZT_FrontEnd_InGame_Neighbours& Game() { return ZT_FrontEnd_InGame_Neighbours::Get(); }

bool Cmd_OnInit(bool bHelp)
{
    if (bHelp)
        return true;
    // The two conditions are independent, so both the save menu and the zero time scale can apply
    // on the same opening.
    if (Game().IsFinishingPlaying())
        Game().SetGameOverSaveMenu(true);
    if (Game().IsCampaignCOOPWithClient())
        Game().SetGameTimeScale(0.0f);
    return true;
}

bool Cmd_OnDeInit(bool) { return true; }

bool Cmd_PopulateTitleText(unsigned int, bool bNoArgument, bool bHelp) { return bHelp || bNoArgument; }

bool Cmd_PopulateSubtitleText(unsigned int, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    // No subtitle id answers false, unlike an id whose text is missing, which answers true.
    if (GameOver::s_uGameOverSubtitleTextHashID == 0)
        return false;
    // A missing text prints nothing.
    if (wchar_t const* const wszText = Game().GetMenuText(GameOver::s_uGameOverSubtitleTextHashID))
        Tolva_CommandConsole::Printf(L"%ls", wszText);
    return true;
}

bool Cmd_OnQuitPressed(bool bHelp)
{
    // The exit function is handed over as a pointer, so nothing is left until the prompt calls it.
    if (!bHelp)
        Game().OpenConfirmPrompt(&GameOver::GameOverGameExit, GameOver::kuQuitConfirmFlags, GameOver::kuQuitConfirmText);
    return true;
}

struct Command
{
    wchar_t const* wszName;
    bool (*pfnCallback)(bool);
};
constexpr Command kaxCommands[] = {
    {L"Frontend.InGame.GameOver.OnInit", &Cmd_OnInit},
    {L"Frontend.InGame.GameOver.OnDeInit", &Cmd_OnDeInit},
    {L"Frontend.InGame.GameOver.OnQuitPressed", &Cmd_OnQuitPressed},
};
constexpr wchar_t const* kwszTitle = L"Frontend.InGame.GameOver.PopulateTitleText";
constexpr wchar_t const* kwszSubtitle = L"Frontend.InGame.GameOver.PopulateSubtitleText";
} // namespace
} // namespace ZT_FrontEnd_InGame_GameOver_Local


void ZT_FrontEnd_InGame_GameOver::AddCommands()
{
    using namespace ZT_FrontEnd_InGame_GameOver_Local;
    for (Command const& rxCommand : kaxCommands)
        Tolva_CommandConsole::AddCmd(rxCommand.wszName, rxCommand.pfnCallback);
    Tolva_CommandConsole::AddCmd(kwszTitle, &Cmd_PopulateTitleText);
    Tolva_CommandConsole::AddCmd(kwszSubtitle, &Cmd_PopulateSubtitleText);
}

void ZT_FrontEnd_InGame_GameOver::RemoveCommands()
{
    using namespace ZT_FrontEnd_InGame_GameOver_Local;
    // Walking the same table as AddCommands keeps the two in step when a command is added.
    for (Command const& rxCommand : kaxCommands)
        Tolva_CommandConsole::RemoveCmd(rxCommand.wszName);
    Tolva_CommandConsole::RemoveCmd(kwszTitle);
    Tolva_CommandConsole::RemoveCmd(kwszSubtitle);
}

void ZT_FrontEnd_InGame_GameOver::GameOverGameExit()
{
    using namespace ZT_FrontEnd_InGame_GameOver_Local;
    // The flag is cleared second, so one raised during the exit call does not outlast it.
    Game().ManualGameExit();
    Game().ClearManualExitFlag();
}
