/*
 * Runs the rewards panel from the end of a game to its shutdown, on static state shared by all its
 * methods. InitaliseEndGameRankAndXP must come first: it sets the counter, the rank bounds and the
 * cards that OnInit then lays out and times. OnUpdate waits out the initial delay, then each frame
 * advances the card rows and the experience count, which pauses at each rank gained. OnContinue
 * and Shutdown both stop the two sounds whose handles are kept here.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_LoadingScreen_Rewards.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Rewards_Neighbours.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"

#include <algorithm>
#include <cmath>

namespace ZT_FrontEnd_LoadingScreen_Rewards_Local
{
namespace
{
using Rewards = ZT_FrontEnd_LoadingScreen_Rewards;
ZT_FrontEnd_Rewards_Neighbours& RewardsWorld() { return ZT_FrontEnd_Rewards_Neighbours::Get(); }
} // namespace
} // namespace ZT_FrontEnd_LoadingScreen_Rewards_Local

void ZT_FrontEnd_LoadingScreen_Rewards::Initialise()
{
    // Resets only the count, the bar and the flags. Cards, rank, total and timers keep their
    // values.
    s_iXPCounter = 0;
    s_fDisplayXPParametric = 0.0f;
    s_bRankedUp = s_bRankUpRead = s_bPlayerEarnedXP = s_bContinueAfterLoading = false;
}

void ZT_FrontEnd_LoadingScreen_Rewards::AddRewardCard(unsigned int uReward, unsigned int uType, int iValue, int iCount)
{
    ZT_FrontEnd_Rewards_Neighbours& rxWorld = ZT_FrontEnd_LoadingScreen_Rewards_Local::RewardsWorld();
    if (!rxWorld.RewardBlueprintExists(uReward))
        return;
    Card xCard;
    xCard.uReward = uReward;
    ERow eRow = ROW_SECONDARY;
    // Types 3 and 4 go to the primary row with templates 0 and 1. Every other type goes to the
    // secondary row, where 5, 8, 9 and 13 start with template 2 and the rest with template 0.
    if (uType == 3 || uType == 4)
    {
        eRow = ROW_PRIMARY;
        xCard.uTemplate = uType == 3 ? 0u : 1u;
        // The count is held in 16 bits, so it is clamped rather than wrapped: 70000 becomes 65535
        // and -1 becomes 0.
        xCard.usCount = uType == 3 ? static_cast<unsigned short>(std::clamp(iCount, 0, 65535)) : 0;
        xCard.uAmount = static_cast<unsigned int>(iValue);
    }
    else if (uType == 5 || uType == 8 || uType == 9 || uType == 13)
        xCard.uTemplate = 2;
    rxWorld.FillRewardCard(uReward, uType, xCard);
    // The rows count their cards in 16 bits: a row that full takes no more.
    if (s_axCards[eRow].size() < kuMaxCardsInRow)
        s_axCards[eRow].push_back(xCard);
}

void ZT_FrontEnd_LoadingScreen_Rewards::InitaliseEndGameRankAndXP()
{
    ZT_FrontEnd_Rewards_Neighbours& rxWorld = ZT_FrontEnd_LoadingScreen_Rewards_Local::RewardsWorld();
    // Leaves before anything is touched, so the panel's earlier state and the waiting rewards stay
    // as they are.
    if (rxWorld.IsCampaignEndSequence())
        return;
    Initialise();
    s_iTotalXP = rxWorld.GetTotalXP();
    unsigned char const ucStart = rxWorld.GetStartRank();
    s_ucCurrentRank = ucStart < 2 ? 1 : std::min(ucStart, kucMaxRank);
    // The sum is made in unsigned int, so a start rank of 255 gives 256 and is then capped to 250
    // instead of wrapping to 0. Start rank 0 counts as 1 and asks for rank 2.
    s_iXPForNextLevel = rxWorld.CalculateXPForRank(static_cast<unsigned char>(std::min<unsigned int>(std::max<unsigned char>(ucStart, 1) + 1u, kucMaxRank)));
    s_iXPForPrevLevel = rxWorld.CalculateXPForRank(s_ucCurrentRank);
    int const iEarned = rxWorld.GetEarnedXP();
    // Counting starts from the experience held before the game: a total of 5000 with 1200 earned
    // starts at 3800.
    s_iXPCounter = s_iTotalXP - iEarned;
    // A full bar stands for the top rank and for a rank whose bounds leave no range to divide by.
    s_fDisplayXPParametric = 1.0f;
    if (s_ucCurrentRank != kucMaxRank)
    {
        // Experience per second, not per frame: 1200 earned over 6 seconds gives 200. Rounding up
        // keeps a small gain from becoming 0.
        s_iXPIncrement = static_cast<int>(std::ceil(static_cast<double>(iEarned) / kfDefaultCountSeconds));
        // With bounds 3000 and 5000, a counter of 3800 gives (3800 - 3000) / 2000 = 0.4.
        if (s_iXPForNextLevel - s_iXPForPrevLevel >= 1)
            s_fDisplayXPParametric = static_cast<float>(s_iXPCounter - s_iXPForPrevLevel) / static_cast<float>(s_iXPForNextLevel - s_iXPForPrevLevel);
    }
    // Both rows are emptied before the rewards are popped, or the last game's cards would show
    // among the new ones.
    for (std::vector<Card>& rxCards : s_axCards)
        rxCards.clear();
    for (Row& rxRow : s_axRows)
        rxRow = Row{};
    unsigned int uReward = 0, uType = 0;
    int iValue = 0, iCount = 0;
    while (rxWorld.PopReward(uReward, uType, iValue, iCount))
        AddRewardCard(uReward, uType, iValue, iCount);
}

void ZT_FrontEnd_LoadingScreen_Rewards::ReadRowTimings(ERow eRow, Tolva_Blueprint const& rxTuning)
{
    Row& rxRow = s_axRows[eRow];
    rxRow.fAnimationDuration = rxTuning.GetParameterAsFloat(kauAnimationDurationParam[eRow], 1.0f);
    rxRow.fRevealInterval = rxTuning.GetParameterAsFloat(kauRevealIntervalParam[eRow], 0.4f);
    rxRow.fMovementDuration = rxTuning.GetParameterAsFloat(kauMovementDurationParam[eRow], 1.0f);
    // From here on both rows read the same parameters; the three above have one for each row.
    rxRow.fSnapDistance = rxTuning.GetParameterAsFloat(kuSnapDistanceParam, 5.0f);
    rxRow.fAfterTurnPause = rxTuning.GetParameterAsFloat(kuAfterTurnPauseParam, 0.0f);
    rxRow.fBeforeTurnWait = rxTuning.GetParameterAsFloat(kuBeforeTurnWaitParam, 1.5f);
}

void ZT_FrontEnd_LoadingScreen_Rewards::OnInit()
{
    ZT_FrontEnd_Rewards_Neighbours& rxWorld = ZT_FrontEnd_LoadingScreen_Rewards_Local::RewardsWorld();
    for (unsigned int u = 0; u < NUM_ROWS; ++u)
    {
        Layout xLayout;
        if (rxWorld.GetRowLayout(static_cast<ERow>(u), xLayout))
            InitRewardWidgetData(static_cast<ERow>(u), xLayout);
        // The cards stay, but their reveal starts again from the first one.
        s_axRows[u].usRevealed = 0;
    }
    // Without the tuning blueprint the count speed set at the end of the game stays in force, as
    // do the delay timers' current values.
    if (Tolva_Blueprint const* const pxTuning = Tolva_Blueprint_System::GetBlueprintByHashID(kuTuningType, kuTuningName))
    {
        for (unsigned int u = 0; u < NUM_ROWS; ++u)
            ReadRowTimings(static_cast<ERow>(u), *pxTuning);
        // At least one second, so the division below never meets zero and the rate never exceeds
        // the whole gain.
        float const fSeconds = std::max(pxTuning->GetParameterAsFloat(kuCountSecondsParam, kfDefaultCountSeconds), 1.0f);
        s_iXPIncrement = static_cast<int>(std::ceil(static_cast<double>(s_iTotalXP - s_iXPCounter) / fSeconds));
        s_fInitialDelayTimer = pxTuning->GetParameterAsFloat(kuInitialDelayParam, kfDefaultInitialDelay);
        s_fRankUpDelay = pxTuning->GetParameterAsFloat(kuRankUpDelayParam, kfDefaultRankUpDelay);
        s_fRankUpDelayTimer = 0.0f;
    }
    s_bPlayerEarnedXP = s_iXPCounter < s_iTotalXP;
}

int ZT_FrontEnd_LoadingScreen_Rewards::GetCountStep(int iIncrement, float fFrameRate)
{
    // A frame rate of 0 (or less, or not a number) would divide by zero: the minimum step.
    if (!(fFrameRate > 0.0f))
        return kiMinimumStep;
    double const dStep = static_cast<double>(iIncrement) / fFrameRate;
    // The limit is checked while the value is still a double, because converting one beyond int's
    // range is undefined. For example, 6000 per second at 30 frames gives 200, while 200 at 60
    // gives 3, which is raised to 10.
    int const iStep = dStep >= kiMaxCounter ? kiMaxCounter : static_cast<int>(dStep);
    return iStep <= kiMinimumStep ? kiMinimumStep : iStep;
}

void ZT_FrontEnd_LoadingScreen_Rewards::UpdateRank()
{
    ZT_FrontEnd_Rewards_Neighbours& rxWorld = ZT_FrontEnd_LoadingScreen_Rewards_Local::RewardsWorld();
    // Gains one rank at most per call, so a jump over several ranks is shown one at a time, each
    // with its own pause.
    if (s_iXPCounter < s_iXPForNextLevel || s_ucCurrentRank >= kucMaxRank)
        return;
    ++s_ucCurrentRank;
    rxWorld.StopSound(s_iXPSoundHandle);
    // UpdateXP does not count while this timer is above zero; OnUpdate runs it down.
    s_fRankUpDelayTimer = s_fRankUpDelay;
    s_bRankedUp = true;
    bool const bTop = s_ucCurrentRank >= kucMaxRank;
    // At the top rank both bounds come from the same rank, so the range is empty and UpdateXP no
    // longer calls this method.
    s_iXPForNextLevel = rxWorld.CalculateXPForRank(bTop ? s_ucCurrentRank : static_cast<unsigned char>(s_ucCurrentRank + 1));
    s_iXPForPrevLevel = rxWorld.CalculateXPForRank(s_ucCurrentRank);
    if (bTop)
        s_iXPCounter = s_iXPForNextLevel;
}

void ZT_FrontEnd_LoadingScreen_Rewards::UpdateXP(float fFrameRate)
{
    ZT_FrontEnd_Rewards_Neighbours& rxWorld = ZT_FrontEnd_LoadingScreen_Rewards_Local::RewardsWorld();
    // The flag is dropped on the update after MarkRankUpRead, so it stays readable for the rest of
    // the frame in which it was read. This runs before the pause check, so it also happens during
    // the pause.
    if (s_bRankUpRead)
        s_bRankedUp = s_bRankUpRead = false;
    if (s_fRankUpDelayTimer > 0.0f)
        return;
    // Also restarts the loop after a rank-up, where UpdateRank stopped it.
    if (s_iXPCounter < s_iTotalXP && !rxWorld.IsSoundPlaying(s_iXPSoundHandle))
        s_iXPSoundHandle = rxWorld.PlaySound(kuCountingLoopSound, true);
    int const iStep = GetCountStep(s_iXPIncrement, fFrameRate);
    bool bFinished = false;
    // Added in 64 bits, since a counter and a step near 2000000000 each would overflow an int.
    if (static_cast<long long>(s_iXPCounter) + iStep < s_iTotalXP)
        s_iXPCounter += iStep;
    else if (s_iXPCounter < s_iTotalXP)
    {
        s_iXPCounter = s_iTotalXP;
        rxWorld.StopSound(s_iXPSoundHandle);
        // The counter now equals the total, so this flag lets the final step through the block
        // below for its rank check, tick and bar update. Later frames skip that block.
        bFinished = true;
    }
    if (s_iXPForNextLevel > s_iXPForPrevLevel && (s_iXPCounter < s_iTotalXP || bFinished))
    {
        UpdateRank();
        rxWorld.PlaySound(kuCountTickSound, false);
        // UpdateRank may just have changed the bounds, so the range is tested again before it is
        // used as a divisor.
        s_fDisplayXPParametric = s_ucCurrentRank >= kucMaxRank || s_iXPForNextLevel <= s_iXPForPrevLevel
                                     ? 1.0f
                                     : static_cast<float>(s_iXPCounter - s_iXPForPrevLevel) / static_cast<float>(s_iXPForNextLevel - s_iXPForPrevLevel);
    }
    s_iXPCounter = std::min(s_iXPCounter, kiMaxCounter);
}

void ZT_FrontEnd_LoadingScreen_Rewards::OnUpdate(float fFrameTime, float fFrameRate)
{
    ZT_FrontEnd_Rewards_Neighbours& rxWorld = ZT_FrontEnd_LoadingScreen_Rewards_Local::RewardsWorld();
    // Neither cards nor experience move during this delay, not even in the frame that ends it.
    if (s_fInitialDelayTimer > 0.0f)
    {
        s_fInitialDelayTimer -= fFrameTime;
        return;
    }
    UpdateRewardData(ROW_PRIMARY, fFrameTime);
    bool const bPrimaryDone = IsRowRevealed(ROW_PRIMARY);
    // The secondary row waits until the whole primary row is revealed; the experience count waits
    // for neither.
    if (bPrimaryDone)
        UpdateRewardData(ROW_SECONDARY, fFrameTime);
    UpdateXP(fFrameRate);
    bool const bSecondaryDone = IsRowRevealed(ROW_SECONDARY);
    // Tested every frame, so the sound is started again if it stops while the panel is still up.
    if (bPrimaryDone && bSecondaryDone && s_iXPCounter == s_iTotalXP && !rxWorld.IsSoundPlaying(s_iRewardEndHandle))
        s_iRewardEndHandle = rxWorld.PlaySound(kuAllDoneSound, true);
    // Runs after UpdateXP, so a pause begun this frame already loses this frame's time. The timer
    // ends just below zero and then rests there.
    if (s_fRankUpDelayTimer >= 0.0f)
        s_fRankUpDelayTimer -= fFrameTime;
}

void ZT_FrontEnd_LoadingScreen_Rewards::OnContinue()
{
    ZT_FrontEnd_Rewards_Neighbours& rxWorld = ZT_FrontEnd_LoadingScreen_Rewards_Local::RewardsWorld();
    rxWorld.StopSound(s_iXPSoundHandle);
    rxWorld.StopSound(s_iRewardEndHandle);
    s_bContinueAfterLoading = true;
    rxWorld.SetLoaderContinue();
    if (rxWorld.ShouldContinueToNextMission())
        rxWorld.SetRootMenu(kuContinueRootMenu);
}

void ZT_FrontEnd_LoadingScreen_Rewards::Shutdown()
{
    ZT_FrontEnd_Rewards_Neighbours& rxWorld = ZT_FrontEnd_LoadingScreen_Rewards_Local::RewardsWorld();
    for (std::vector<Card>& rxCards : s_axCards)
        rxCards.clear();
    for (Row& rxRow : s_axRows)
        rxRow = Row{};
    rxWorld.StopSound(s_iXPSoundHandle);
    rxWorld.StopSound(s_iRewardEndHandle);
    // Rank 0 occurs only outside a set-up panel, as the end-of-game set-up always gives at least
    // 1.
    s_ucCurrentRank = 0;
}

void ZT_FrontEnd_LoadingScreen_Rewards::Test_Reset()
{
    // Must come first, as it stops the sounds through the handles that are overwritten with -1
    // below.
    Shutdown();
    Initialise();
    s_iTotalXP = s_iXPForNextLevel = s_iXPForPrevLevel = s_iXPIncrement = 0;
    s_fInitialDelayTimer = s_fRankUpDelay = s_fRankUpDelayTimer = 0.0f;
    s_iXPSoundHandle = s_iRewardEndHandle = -1;
}

// The in-game front end's end-of-game call: the front end takes the game's
// end-of-game statistics, then the rewards panel sets itself up from them.
void ZT_FrontEnd_InGame::InitaliseEndGameRankAndXP()
{
    ZT_FrontEnd::TakeEndGameStats();
    ZT_FrontEnd_LoadingScreen_Rewards::InitaliseEndGameRankAndXP();
}
