#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_LoadingScreen_Rewards.h"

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
    s_iXPCounter = 0;
    s_fDisplayXPParametric = 0.0f;
    s_bRankedUp = s_bRankUpRead = s_bPlayerEarnedXP = s_bContinueAfterLoading = false;
}

void ZT_FrontEnd_LoadingScreen_Rewards::AddRewardCard(unsigned int uReward, unsigned int uType, int iValue, int iCount)
{
    if (!ZT_FrontEnd_LoadingScreen_Rewards_Local::RewardsWorld().RewardBlueprintExists(uReward))
        return;
    Card xCard;
    xCard.uReward = uReward;
    ERow eRow = ROW_SECONDARY;
    if (uType == 3 || uType == 4)
    {
        eRow = ROW_PRIMARY;
        xCard.uTemplate = uType == 3 ? 0u : 1u;
        xCard.usCount = uType == 3 ? static_cast<unsigned short>(std::clamp(iCount, 0, 65535)) : 0;
        xCard.uAmount = static_cast<unsigned int>(iValue);
    }
    else if (uType == 5 || uType == 8 || uType == 9 || uType == 13)
        xCard.uTemplate = 2;
    s_axCards[eRow].push_back(xCard);
}

void ZT_FrontEnd_LoadingScreen_Rewards::InitaliseEndGameRankAndXP()
{
    ZT_FrontEnd_Rewards_Neighbours& rxWorld = ZT_FrontEnd_LoadingScreen_Rewards_Local::RewardsWorld();
    if (rxWorld.IsCampaignEndSequence())
        return;
    Initialise();
    s_iTotalXP = rxWorld.GetTotalXP();
    unsigned char const ucStart = rxWorld.GetStartRank();
    s_ucCurrentRank = ucStart < 2 ? 1 : std::min(ucStart, kucMaxRank);
    s_iXPForNextLevel = rxWorld.CalculateXPForRank(static_cast<unsigned char>(std::min<unsigned int>(std::max<unsigned char>(ucStart, 1) + 1u, kucMaxRank)));
    s_iXPForPrevLevel = rxWorld.CalculateXPForRank(s_ucCurrentRank);
    int const iEarned = rxWorld.GetEarnedXP();
    s_iXPCounter = s_iTotalXP - iEarned;
    s_fDisplayXPParametric = 1.0f;
    if (s_ucCurrentRank != kucMaxRank)
    {
        s_iXPIncrement = static_cast<int>(std::ceil(static_cast<double>(iEarned) / kfDefaultCountSeconds));
        if (s_iXPForNextLevel - s_iXPForPrevLevel >= 1)
            s_fDisplayXPParametric = static_cast<float>(s_iXPCounter - s_iXPForPrevLevel) / static_cast<float>(s_iXPForNextLevel - s_iXPForPrevLevel);
    }
    for (std::vector<Card>& rxCards : s_axCards)
        rxCards.clear();
    for (Row& rxRow : s_axRows)
        rxRow = Row{};
    unsigned int uReward = 0, uType = 0;
    int iValue = 0, iCount = 0;
    while (rxWorld.PopReward(uReward, uType, iValue, iCount))
        AddRewardCard(uReward, uType, iValue, iCount);
}

void ZT_FrontEnd_LoadingScreen_Rewards::OnInit()
{
    ZT_FrontEnd_Rewards_Neighbours& rxWorld = ZT_FrontEnd_LoadingScreen_Rewards_Local::RewardsWorld();
    for (unsigned int u = 0; u < NUM_ROWS; ++u)
    {
        Layout xLayout;
        if (rxWorld.GetRowLayout(static_cast<ERow>(u), xLayout))
            InitRewardWidgetData(static_cast<ERow>(u), xLayout);
        s_axRows[u].usRevealed = 0;
    }
    if (Tolva_Blueprint const* const pxTuning = Tolva_Blueprint_System::GetBlueprintByHashID(kuTuningType, kuTuningName))
    {
        for (unsigned int u = 0; u < NUM_ROWS; ++u)
            s_axRows[u].fRevealInterval = pxTuning->GetParameterAsFloat(kauRevealIntervalParam[u], 0.4f);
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
    int const iStep = dStep >= kiMaxCounter ? kiMaxCounter : static_cast<int>(dStep);
    return iStep <= kiMinimumStep ? kiMinimumStep : iStep;
}

void ZT_FrontEnd_LoadingScreen_Rewards::UpdateRank()
{
    ZT_FrontEnd_Rewards_Neighbours& rxWorld = ZT_FrontEnd_LoadingScreen_Rewards_Local::RewardsWorld();
    if (s_iXPCounter < s_iXPForNextLevel || s_ucCurrentRank >= kucMaxRank)
        return;
    ++s_ucCurrentRank;
    rxWorld.StopSound(s_iXPSoundHandle);
    s_fRankUpDelayTimer = s_fRankUpDelay;
    s_bRankedUp = true;
    bool const bTop = s_ucCurrentRank >= kucMaxRank;
    s_iXPForNextLevel = rxWorld.CalculateXPForRank(bTop ? s_ucCurrentRank : static_cast<unsigned char>(s_ucCurrentRank + 1));
    s_iXPForPrevLevel = rxWorld.CalculateXPForRank(s_ucCurrentRank);
    if (bTop)
        s_iXPCounter = s_iXPForNextLevel;
}

void ZT_FrontEnd_LoadingScreen_Rewards::UpdateXP(float fFrameRate)
{
    ZT_FrontEnd_Rewards_Neighbours& rxWorld = ZT_FrontEnd_LoadingScreen_Rewards_Local::RewardsWorld();
    if (s_bRankUpRead)
        s_bRankedUp = s_bRankUpRead = false;
    if (s_fRankUpDelayTimer > 0.0f)
        return;
    if (s_iXPCounter < s_iTotalXP && !rxWorld.IsSoundPlaying(s_iXPSoundHandle))
        s_iXPSoundHandle = rxWorld.PlaySound(kuCountingLoopSound, true);
    int const iStep = GetCountStep(s_iXPIncrement, fFrameRate);
    bool bFinished = false;
    if (static_cast<long long>(s_iXPCounter) + iStep < s_iTotalXP)
        s_iXPCounter += iStep;
    else if (s_iXPCounter < s_iTotalXP)
    {
        s_iXPCounter = s_iTotalXP;
        rxWorld.StopSound(s_iXPSoundHandle);
        bFinished = true;
    }
    if (s_iXPForNextLevel > s_iXPForPrevLevel && (s_iXPCounter < s_iTotalXP || bFinished))
    {
        UpdateRank();
        rxWorld.PlaySound(kuCountTickSound, false);
        s_fDisplayXPParametric = s_ucCurrentRank >= kucMaxRank || s_iXPForNextLevel <= s_iXPForPrevLevel
                                     ? 1.0f
                                     : static_cast<float>(s_iXPCounter - s_iXPForPrevLevel) / static_cast<float>(s_iXPForNextLevel - s_iXPForPrevLevel);
    }
    s_iXPCounter = std::min(s_iXPCounter, kiMaxCounter);
}

void ZT_FrontEnd_LoadingScreen_Rewards::RevealRow(ERow eRow, float fFrameTime)
{
    Row& rxRow = s_axRows[eRow];
    unsigned int const uCards = static_cast<unsigned int>(s_axCards[eRow].size());
    if (rxRow.usRevealed >= uCards)
        return;
    if (rxRow.usRevealed == 0 && rxRow.fRevealTimer == 0.0f)
        ZT_FrontEnd_LoadingScreen_Rewards_Local::RewardsWorld().PlaySound(kuRevealSound, false);
    if (rxRow.fRevealTimer >= rxRow.fRevealInterval)
    {
        ++rxRow.usRevealed;
        rxRow.fRevealTimer = 0.0f;
        if (rxRow.usRevealed < uCards)
            ZT_FrontEnd_LoadingScreen_Rewards_Local::RewardsWorld().PlaySound(kuRevealSound, false);
    }
    else
        rxRow.fRevealTimer += fFrameTime;
}

void ZT_FrontEnd_LoadingScreen_Rewards::OnUpdate(float fFrameTime, float fFrameRate)
{
    ZT_FrontEnd_Rewards_Neighbours& rxWorld = ZT_FrontEnd_LoadingScreen_Rewards_Local::RewardsWorld();
    if (s_fInitialDelayTimer > 0.0f)
    {
        s_fInitialDelayTimer -= fFrameTime;
        return;
    }
    RevealRow(ROW_PRIMARY, fFrameTime);
    bool const bPrimaryDone = s_axRows[ROW_PRIMARY].usRevealed >= s_axCards[ROW_PRIMARY].size();
    if (bPrimaryDone)
        RevealRow(ROW_SECONDARY, fFrameTime);
    UpdateXP(fFrameRate);
    bool const bSecondaryDone = s_axRows[ROW_SECONDARY].usRevealed >= s_axCards[ROW_SECONDARY].size();
    if (bPrimaryDone && bSecondaryDone && s_iXPCounter == s_iTotalXP && !rxWorld.IsSoundPlaying(s_iRewardEndHandle))
        s_iRewardEndHandle = rxWorld.PlaySound(kuAllDoneSound, true);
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

float ZT_FrontEnd_LoadingScreen_Rewards::GetCardTargetX(unsigned int uCard, unsigned int uCards, unsigned int uColumns, Layout const& rxLayout)
{
    float const fW = rxLayout.fCardWidth;
    float const fO = rxLayout.fLeft;
    float const fS = rxLayout.fRight;
    unsigned int const uC = std::max(uColumns, 1u);
    unsigned int const uFull = uCards / uC;
    unsigned int const uRest = uCards - uFull * uC;
    float const fPage = static_cast<float>(uCard / uC) * fS;
    if (uCard < uCards - uRest)
        return fPage + (fS - ((uC & 1u) ? fW : 0.0f)) / 2.0f - static_cast<float>(uC / 2) * fW + fO / 2.0f + fW * static_cast<float>(uCard % uC);
    float const fFromMiddle = static_cast<float>(static_cast<int>(uFull * uC + uRest / 2) - static_cast<int>(uCard)) * fW;
    if (uRest % 2 == 0)
        return fPage + fS / 2.0f + fO / 2.0f - fFromMiddle;
    return fPage + fO / 2.0f + (fS - fW) / 2.0f - fFromMiddle;
}

void ZT_FrontEnd_LoadingScreen_Rewards::InitRewardWidgetData(ERow eRow, Layout const& rxLayout)
{
    Row& rxRow = s_axRows[eRow < NUM_ROWS ? eRow : 0];
    std::vector<Card>& rxCards = s_axCards[eRow < NUM_ROWS ? eRow : 0];
    if (rxLayout.fCardWidth > 0.0f)
    {
        // A card wider than the visible area still takes one column a page.
        float const fColumns = (rxLayout.fRight - rxLayout.fLeft) / rxLayout.fCardWidth;
        rxRow.ucColumns = static_cast<unsigned char>(std::clamp(fColumns, 1.0f, 255.0f));
    }
    rxRow.ucColumns = std::max<unsigned char>(rxRow.ucColumns, 1);
    unsigned int const uCards = static_cast<unsigned int>(rxCards.size());
    for (unsigned int u = 0; u < uCards; ++u)
    {
        Card& rxCard = rxCards[u];
        for (unsigned int uAxis = 0; uAxis < 2; ++uAxis)
            rxCard.afStart[uAxis] = rxCard.afCurrent[uAxis] = rxLayout.afStampPosition[uAxis];
        rxCard.afTarget[0] = GetCardTargetX(u, uCards, rxRow.ucColumns, rxLayout);
        rxCard.afTarget[1] = rxLayout.fTop;
    }
    rxRow.usFirst = 0;
    rxRow.usLast = static_cast<unsigned short>(rxRow.ucColumns - 1);
    rxRow.bScrollable = rxRow.ucColumns < uCards;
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
    s_ucCurrentRank = 0;
}

void ZT_FrontEnd_LoadingScreen_Rewards::Test_Reset()
{
    Shutdown();
    Initialise();
    s_iTotalXP = s_iXPForNextLevel = s_iXPForPrevLevel = s_iXPIncrement = 0;
    s_fInitialDelayTimer = s_fRankUpDelay = s_fRankUpDelayTimer = 0.0f;
    s_iXPSoundHandle = s_iRewardEndHandle = -1;
}

// The in-game front end's end-of-game call reaches the rewards panel here.
void ZT_FrontEnd_InGame::InitaliseEndGameRankAndXP() { ZT_FrontEnd_LoadingScreen_Rewards::InitaliseEndGameRankAndXP(); }
