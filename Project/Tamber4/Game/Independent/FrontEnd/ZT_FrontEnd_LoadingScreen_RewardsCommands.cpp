// The rewards panel's console commands and variables.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_LoadingScreen_Rewards.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Rewards_Neighbours.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_FrontEnd_LoadingScreen_RewardsCommands_Local
{
namespace
{
using Rewards = ZT_FrontEnd_LoadingScreen_Rewards;

bool Cmd_RewardsOnInit(bool bHelp)
{
    if (!bHelp)
        Rewards::OnInit();
    return true;
}
bool Cmd_RewardsOnUpdate(bool bHelp)
{
    if (bHelp)
        return true;
    Rewards::OnUpdate(Tolva_Timers::GetFrameTime(), Tolva_Timers::GetFrameRate());
    return true;
}
bool Cmd_RewardsOnDeInit(bool bHelp)
{
    if (!bHelp)
        Rewards::Shutdown();
    return true;
}
bool Cmd_RewardsOnContinue(bool bHelp)
{
    if (!bHelp)
        Rewards::OnContinue();
    return true;
}
bool Cmd_NumPrimary(bool bHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("%s", "Prints the number of Primary rewards achieved by the player in the current session");
    else
        Tolva_CommandConsole::Printf("%d", static_cast<int>(Rewards::GetCards(Rewards::ROW_PRIMARY).size()));
    return true;
}
bool Cmd_NumSecondary(bool bHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("%s", "Prints the number of secondary rewards achieved by the player in the current session");
    else
        Tolva_CommandConsole::Printf("%d", static_cast<int>(Rewards::GetCards(Rewards::ROW_SECONDARY).size()));
    return true;
}
bool Cmd_CurrentRank(bool bHelp)
{
    if (!bHelp)
        Tolva_CommandConsole::Printf("%u", static_cast<unsigned int>(Rewards::GetCurrentRank()));
    return true;
}
bool Cmd_NextRank(bool bHelp)
{
    if (!bHelp)
        Tolva_CommandConsole::Printf("%u", Rewards::GetCurrentRank() >= Rewards::kucMaxRank ? 250u : Rewards::GetCurrentRank() + 1u);
    return true;
}
bool Cmd_NextRankXP(bool bHelp)
{
    if (!bHelp)
        Tolva_CommandConsole::Printf("%d", Rewards::GetXPForNextLevel());
    return true;
}
bool Cmd_OnRankUp(bool bHelp)
{
    if (bHelp)
        return true;
    Tolva_CommandConsole::Printf("%s", Rewards::HasRankedUp() ? "1" : "0");
    Rewards::MarkRankUpRead();
    return true;
}
bool Cmd_IsXPIncreasing(bool bHelp)
{
    if (!bHelp)
        Tolva_CommandConsole::Printf("%s", Rewards::IsXPIncreasing() ? "1" : "0");
    return true;
}
bool Cmd_HasPlayerEarnedXP(bool bHelp)
{
    if (!bHelp)
        Tolva_CommandConsole::Printf("%s", Rewards::HasPlayerEarnedXP() ? "1" : "0");
    return true;
}

struct RewardsCommand
{
    wchar_t const* wszName;
    bool (*pfnCallback)(bool);
};
constexpr RewardsCommand kaxRewardsCommands[] = {
    {L"Frontend.LoadingScreen.Rewards.OnInit", &Cmd_RewardsOnInit},
    {L"Frontend.LoadingScreen.Rewards.OnUpdate", &Cmd_RewardsOnUpdate},
    {L"Frontend.LoadingScreen.Rewards.OnDeInit", &Cmd_RewardsOnDeInit},
    {L"Frontend.LoadingScreen.Rewards.OnContinue", &Cmd_RewardsOnContinue},
    {L"Frontend.LoadingScreen.Rewards.NumPrimaryRewardsAchieved", &Cmd_NumPrimary},
    {L"Frontend.LoadingScreen.Rewards.NumSecondaryRewardsAchieved", &Cmd_NumSecondary},
    {L"Frontend.LoadingScreen.Rewards.PopulateCurrentRank", &Cmd_CurrentRank},
    {L"Frontend.LoadingScreen.Rewards.PopulateNextRank", &Cmd_NextRank},
    {L"Frontend.LoadingScreen.Rewards.PopulateNextRankXP", &Cmd_NextRankXP},
    {L"Frontend.LoadingScreen.Rewards.OnRankUp", &Cmd_OnRankUp},
    {L"Frontend.LoadingScreen.Rewards.IsXPIncreasing", &Cmd_IsXPIncreasing},
    {L"Frontend.LoadingScreen.Rewards.HasPlayerEarnedXP", &Cmd_HasPlayerEarnedXP},
};
constexpr wchar_t const* kwszDisplayXPParametric = L"Frontend.LoadingScreen.Rewards.DisplayXPParametric";
} // namespace
} // namespace ZT_FrontEnd_LoadingScreen_RewardsCommands_Local

void ZT_FrontEnd_LoadingScreen_Rewards::AddCommands()
{
    using namespace ZT_FrontEnd_LoadingScreen_RewardsCommands_Local;
    for (RewardsCommand const& rxCommand : kaxRewardsCommands)
        Tolva_CommandConsole::AddCmd(rxCommand.wszName, rxCommand.pfnCallback);
    AddTextCommands();
}

void ZT_FrontEnd_LoadingScreen_Rewards::AddVariables()
{
    using namespace ZT_FrontEnd_LoadingScreen_RewardsCommands_Local;
    Tolva_CommandConsole::AddVar(kwszDisplayXPParametric, &s_fDisplayXPParametric, 0.0f, 1.0f);
    AddAnimationVariables();
}

void ZT_FrontEnd_LoadingScreen_Rewards::RemoveCommandsAndVariables()
{
    using namespace ZT_FrontEnd_LoadingScreen_RewardsCommands_Local;
    for (RewardsCommand const& rxCommand : kaxRewardsCommands)
        Tolva_CommandConsole::RemoveCmd(rxCommand.wszName);
    Tolva_CommandConsole::RemoveVar(kwszDisplayXPParametric);
    RemoveTextCommands();
}
