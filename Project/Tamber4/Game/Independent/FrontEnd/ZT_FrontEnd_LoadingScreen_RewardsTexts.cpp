// The rewards panel's drawing, countdown, rank, progress and page-turn
// console commands.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_LoadingScreen_Rewards.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Rewards_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_CheckedFormat.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>

namespace ZT_FrontEnd_LoadingScreen_RewardsTexts_Local
{
namespace
{
using Rewards = ZT_FrontEnd_LoadingScreen_Rewards;
ZT_FrontEnd_Rewards_Neighbours& TextsWorld() { return ZT_FrontEnd_Rewards_Neighbours::Get(); }
constexpr float kfRewardsLongestCountdown = 5999.0f; // 99:59
constexpr char const* kszRewardsCountdownHelp = "Prints the remaining auto continue counter in seconds for front-end loading state.";

void RewardsPrintFlag(bool bOn) { Tolva_CommandConsole::Printf("%s", bOn ? "1" : "0"); }

bool RewardsPrintMenuNumbers(unsigned int uText, char const* szKinds, int iFirst, int iSecond)
{
    wchar_t const* const wszFormat = TextsWorld().GetText(Rewards::kuMenuTextSheet, uText);
    if (!wszFormat)
        return true;
    wchar_t awcLine[64];
    if (szKinds[1])
        ZT_HUD_CheckedFormat(awcLine, 64, wszFormat, szKinds, iFirst, iSecond);
    else
        ZT_HUD_CheckedFormat(awcLine, 64, wszFormat, szKinds, iFirst);
    Tolva_CommandConsole::Printf(L"%ls", awcLine);
    return true;
}

bool RewardsShowRankIcon(unsigned char ucRank)
{
    if (TextsWorld().ShowRankIcon(ucRank))
        return true;
    TextsWorld().ShowBlankImage();
    return false;
}

bool Cmd_RewardsRender(bool bHelp)
{
    if (!bHelp)
        Rewards::Render(Tolva_Timers::GetFrameTime());
    return true;
}
bool Cmd_RewardsCountdownSeconds(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf("%s", kszRewardsCountdownHelp);
        return true;
    }
    int const iSeconds = static_cast<int>(std::clamp(TextsWorld().GetAutoContinueSeconds(), 0.0f, kfRewardsLongestCountdown));
    Tolva_CommandConsole::Printf("%02d:%02d", iSeconds / 60, iSeconds % 60);
    return true;
}
bool Cmd_RewardsShouldPrintCountdown(bool bHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("%s", kszRewardsCountdownHelp);
    else
        RewardsPrintFlag(!TextsWorld().IsSinglePlayer() && !Rewards::ShouldContinueAfterLoading());
    return true;
}
bool Cmd_RewardsCurrentRankIcon(bool bHelp) { return bHelp || RewardsShowRankIcon(Rewards::GetCurrentRank()); }
bool Cmd_RewardsNextRankIcon(bool bHelp) { return bHelp || RewardsShowRankIcon(Rewards::GetNextRank()); }
bool Cmd_RewardsCurrentRankLargeIcon(bool bHelp)
{
    return bHelp || TextsWorld().ShowTile(TextsWorld().GetRankLargeIconHash(Rewards::GetCurrentRank()));
}
bool Cmd_RewardsCurrentRankTitle(bool bHelp)
{
    if (bHelp)
        return true;
    if (wchar_t const* const wszTitle = TextsWorld().GetText(Rewards::kuRankTextSheet, TextsWorld().GetRankNameHash(Rewards::GetCurrentRank())))
        Tolva_CommandConsole::Printf(L"%ls", wszTitle);
    return true;
}
bool Cmd_RewardsXPProgress(bool bHelp)
{
    return bHelp || RewardsPrintMenuNumbers(Rewards::kuXPProgressText, "ii", Rewards::GetXPProgressValue(), Rewards::GetXPForNextLevel());
}
bool Cmd_RewardsXPCounter(bool bHelp) { return bHelp || RewardsPrintMenuNumbers(Rewards::kuXPCounterText, "i", Rewards::GetXPCounter(), 0); }

template <Rewards::ERow eRow, bool bLeft> bool Cmd_RewardsMove(bool bHelp)
{
    if (!bHelp)
        Rewards::ScrollReward(eRow, bLeft);
    return true;
}
template <Rewards::ERow eRow, bool bLeft> bool Cmd_RewardsArrowVisibility(bool bHelp)
{
    if (!bHelp)
        RewardsPrintFlag(bLeft ? Rewards::IsLeftVisible(eRow) : Rewards::IsRightVisible(eRow));
    return true;
}

struct RewardsTextCommand
{
    wchar_t const* wszName;
    bool (*pfnCallback)(bool);
};
constexpr RewardsTextCommand kaxRewardsTextCommands[] = {
    {L"Frontend.LoadingScreen.Rewards.Render", &Cmd_RewardsRender},
    {L"Frontend.LoadingScreen.Rewards.PrintCountdownSeconds", &Cmd_RewardsCountdownSeconds},
    {L"Frontend.LoadingScreen.Rewards.ShouldPrintCountdown", &Cmd_RewardsShouldPrintCountdown},
    {L"Frontend.LoadingScreen.Rewards.PopulateCurrentRankIcon", &Cmd_RewardsCurrentRankIcon},
    {L"Frontend.LoadingScreen.Rewards.PopulateCurrentRankLargeIcon", &Cmd_RewardsCurrentRankLargeIcon},
    {L"Frontend.LoadingScreen.Rewards.PopulateCurrentRankTitle", &Cmd_RewardsCurrentRankTitle},
    {L"Frontend.LoadingScreen.Rewards.PopulateNextRankIcon", &Cmd_RewardsNextRankIcon},
    {L"Frontend.LoadingScreen.Rewards.PopulateXPProgress", &Cmd_RewardsXPProgress},
    {L"Frontend.LoadingScreen.Rewards.PopulateXPCounter", &Cmd_RewardsXPCounter},
    {L"Frontend.LoadingScreen.Rewards.MovePrimaryRewardsLeft", &Cmd_RewardsMove<Rewards::ROW_PRIMARY, true>},
    {L"Frontend.LoadingScreen.Rewards.MovePrimaryRewardsRight", &Cmd_RewardsMove<Rewards::ROW_PRIMARY, false>},
    {L"Frontend.LoadingScreen.Rewards.MoveSecondaryRewardsLeft", &Cmd_RewardsMove<Rewards::ROW_SECONDARY, true>},
    {L"Frontend.LoadingScreen.Rewards.MoveSecondaryRewardsRight", &Cmd_RewardsMove<Rewards::ROW_SECONDARY, false>},
    {L"Frontend.LoadingScreen.Rewards.PrimaryRewardsLeftVisibility", &Cmd_RewardsArrowVisibility<Rewards::ROW_PRIMARY, true>},
    {L"Frontend.LoadingScreen.Rewards.SecondaryRewardsLeftVisibility", &Cmd_RewardsArrowVisibility<Rewards::ROW_SECONDARY, true>},
    {L"Frontend.LoadingScreen.Rewards.PrimaryRewardsRightVisibility", &Cmd_RewardsArrowVisibility<Rewards::ROW_PRIMARY, false>},
    {L"Frontend.LoadingScreen.Rewards.SecondaryRewardsRightVisibility", &Cmd_RewardsArrowVisibility<Rewards::ROW_SECONDARY, false>},
};
constexpr wchar_t const* kawszRewardsAnimationVariables[Rewards::NUM_ROWS] = {
    L"Frontend.LoadingScreen.Rewards.PrimaryRewardAnimationParametric", L"Frontend.LoadingScreen.Rewards.SecondaryRewardAnimationParametric"};
} // namespace
} // namespace ZT_FrontEnd_LoadingScreen_RewardsTexts_Local

void ZT_FrontEnd_LoadingScreen_Rewards::AddTextCommands()
{
    using namespace ZT_FrontEnd_LoadingScreen_RewardsTexts_Local;
    for (RewardsTextCommand const& rxCommand : kaxRewardsTextCommands)
        Tolva_CommandConsole::AddCmd(rxCommand.wszName, rxCommand.pfnCallback);
}

void ZT_FrontEnd_LoadingScreen_Rewards::AddAnimationVariables()
{
    using namespace ZT_FrontEnd_LoadingScreen_RewardsTexts_Local;
    for (unsigned int u = 0; u < NUM_ROWS; ++u)
        Tolva_CommandConsole::AddVar(kawszRewardsAnimationVariables[u], &s_axRows[u].fAnimationParametric, 0.0f, 1.0f);
}

void ZT_FrontEnd_LoadingScreen_Rewards::RemoveTextCommands()
{
    using namespace ZT_FrontEnd_LoadingScreen_RewardsTexts_Local;
    for (RewardsTextCommand const& rxCommand : kaxRewardsTextCommands)
        Tolva_CommandConsole::RemoveCmd(rxCommand.wszName);
    for (wchar_t const* const wszName : kawszRewardsAnimationVariables)
        Tolva_CommandConsole::RemoveVar(wszName);
}
