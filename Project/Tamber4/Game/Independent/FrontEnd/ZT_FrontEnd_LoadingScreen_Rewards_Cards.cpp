// The rewards panel's cards: their layout over a row's pages, the reveal
// one card after another, their movement, the page turns and the drawing.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_LoadingScreen_Rewards.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Rewards_Neighbours.h"
#include "Tolva/Independent/Core/Maths/Tolva_Interpolate.h"

#include <algorithm>
#include <cmath>

namespace ZT_FrontEnd_LoadingScreen_Rewards_Cards_Local
{
namespace
{
ZT_FrontEnd_Rewards_Neighbours& CardsWorld() { return ZT_FrontEnd_Rewards_Neighbours::Get(); }

// Grows a timer by the frame time while it is below its limit, never past it.
void GrowCardTimer(float& rfTimer, float fFrameTime, float fLimit)
{
    if (rfTimer < fLimit)
        rfTimer = std::min(rfTimer + fFrameTime, fLimit);
}

// A timer that runs to its limit: true (and restarted) once it got there.
bool RunCardTimer(float& rfTimer, float fFrameTime, float fLimit)
{
    if (rfTimer >= fLimit)
    {
        rfTimer = 0.0f;
        return true;
    }
    rfTimer += fFrameTime;
    return false;
}

float CardDistance(ZT_Reward_Widget_Data const& rxCard)
{
    return std::hypot(rxCard.afTarget[0] - rxCard.afCurrent[0], rxCard.afTarget[1] - rxCard.afCurrent[1]);
}
} // namespace
} // namespace ZT_FrontEnd_LoadingScreen_Rewards_Cards_Local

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
    Row& rxRow = s_axRows[RowIndex(eRow)];
    std::vector<Card>& rxCards = s_axCards[RowIndex(eRow)];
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
    rxRow.fInset = rxLayout.fLeft;
    rxRow.fPageWidth = rxLayout.fRight;
    rxRow.usFirst = 0;
    rxRow.usLast = static_cast<unsigned short>(rxRow.ucColumns - 1);
    rxRow.bScrollable = rxRow.ucColumns < uCards;
}

void ZT_FrontEnd_LoadingScreen_Rewards::UpdateRewardWidgetPosition(Card& rxCard, Row const& rxRow)
{
    using namespace ZT_FrontEnd_LoadingScreen_Rewards_Cards_Local;
    if (CardDistance(rxCard) > rxRow.fSnapDistance)
    {
        float const fT = rxRow.fMovementDuration > 0.0f ? std::min(rxCard.fMovementTime / rxRow.fMovementDuration, 1.0f) : 1.0f;
        float const fEase = Tolva_Interpolate::GetCurveValue(fT, Tolva_Interpolate::CURVE_EASE_IN_OUT);
        for (unsigned int uAxis = 0; uAxis < 2; ++uAxis)
        {
            rxCard.afCurrent[uAxis] = rxCard.afStart[uAxis] + (rxCard.afTarget[uAxis] - rxCard.afStart[uAxis]) * fEase;
            if (std::fabs(rxCard.afTarget[uAxis] - rxCard.afCurrent[uAxis]) <= rxRow.fSnapDistance)
                rxCard.afCurrent[uAxis] = rxCard.afTarget[uAxis];
        }
    }
    if (CardDistance(rxCard) <= rxRow.fSnapDistance)
    {
        rxCard.bArrived = true;
        for (unsigned int uAxis = 0; uAxis < 2; ++uAxis)
            rxCard.afCurrent[uAxis] = rxCard.afStart[uAxis] = rxCard.afTarget[uAxis];
        rxCard.fMovementTime = 0.0f;
    }
}

bool ZT_FrontEnd_LoadingScreen_Rewards::ScrollReward(ERow eRow, bool bLeft)
{
    Row& rxRow = s_axRows[RowIndex(eRow)];
    std::vector<Card>& rxCards = s_axCards[RowIndex(eRow)];
    unsigned int const uCards = static_cast<unsigned int>(rxCards.size());
    if (bLeft ? rxRow.usLast >= uCards : rxRow.usFirst == 0)
        return false;
    unsigned int const uAt = bLeft ? rxRow.usLast : rxRow.usFirst;
    if (uAt >= uCards || !rxCards[uAt].bArrived || !rxRow.bScrollable)
        return false;
    for (Card& rxCard : rxCards)
    {
        rxCard.afTarget[0] += bLeft ? -rxRow.fPageWidth : rxRow.fPageWidth;
        rxCard.bArrived = false;
    }
    if (bLeft)
    {
        rxRow.usFirst = rxRow.usLast;
        rxRow.usLast = static_cast<unsigned short>(std::min(static_cast<unsigned int>(rxRow.usLast) + rxRow.ucColumns, uCards));
    }
    else
    {
        rxRow.usLast = rxRow.usFirst;
        rxRow.usFirst = rxRow.usFirst < rxRow.ucColumns ? 0 : static_cast<unsigned short>(rxRow.usFirst - rxRow.ucColumns);
    }
    return true;
}

void ZT_FrontEnd_LoadingScreen_Rewards::AdvanceCards(ERow eRow, float fFrameTime)
{
    using namespace ZT_FrontEnd_LoadingScreen_Rewards_Cards_Local;
    Row& rxRow = s_axRows[eRow];
    std::vector<Card>& rxCards = s_axCards[eRow];
    unsigned int const uCards = static_cast<unsigned int>(rxCards.size());
    for (unsigned int u = rxRow.usFirst; u <= rxRow.usRevealed && u < uCards; ++u)
    {
        Card& rxCard = rxCards[u];
        if (u == rxRow.usLast && rxCard.bArrived && u + 1 < uCards && rxCard.afTarget[0] > 0.0f && rxRow.bArmed)
        {
            ScrollReward(eRow, true);
            rxRow.bArmed = false;
            rxRow.bScrolling = true;
        }
        UpdateRewardWidgetPosition(rxCard, rxRow);
        GrowCardTimer(rxCard.fAnimationTime, fFrameTime, rxRow.fAnimationDuration);
        GrowCardTimer(rxCard.fMovementTime, fFrameTime, rxRow.fMovementDuration);
    }
}

void ZT_FrontEnd_LoadingScreen_Rewards::RevealNextCard(ERow eRow, float fFrameTime)
{
    using namespace ZT_FrontEnd_LoadingScreen_Rewards_Cards_Local;
    Row& rxRow = s_axRows[eRow];
    unsigned int const uCards = static_cast<unsigned int>(s_axCards[eRow].size());
    if (rxRow.usRevealed >= uCards || rxRow.bPaused || !RunCardTimer(rxRow.fRevealTimer, fFrameTime, rxRow.fRevealInterval))
        return;
    ++rxRow.usRevealed;
    if (rxRow.usRevealed >= rxRow.usLast)
        rxRow.bPaused = true;
    else if (rxRow.usRevealed < uCards)
        CardsWorld().PlaySound(kuRevealSound, false);
}

void ZT_FrontEnd_LoadingScreen_Rewards::WaitAtPageEnd(ERow eRow, float fFrameTime)
{
    using namespace ZT_FrontEnd_LoadingScreen_Rewards_Cards_Local;
    Row& rxRow = s_axRows[eRow];
    std::vector<Card> const& rxCards = s_axCards[eRow];
    if (!rxRow.bPaused || rxRow.usRevealed >= rxCards.size() || !rxCards[rxRow.usRevealed].bArrived)
        return;
    if (!rxRow.bArmed && !rxRow.bScrolling)
    {
        if (RunCardTimer(rxRow.fBeforeTurnTimer, fFrameTime, rxRow.fBeforeTurnWait))
            rxRow.bArmed = true;
    }
    else if (rxRow.bScrolling && RunCardTimer(rxRow.fAfterTurnTimer, fFrameTime, rxRow.fAfterTurnPause))
        rxRow.bPaused = rxRow.bScrolling = false;
}

void ZT_FrontEnd_LoadingScreen_Rewards::UpdateRewardData(ERow eRow, float fFrameTime)
{
    if (eRow >= NUM_ROWS)
        return;
    Row& rxRow = s_axRows[eRow];
    if (rxRow.usRevealed == 0 && !s_axCards[eRow].empty() && !rxRow.bStarted)
    {
        rxRow.bStarted = true;
        ZT_FrontEnd_LoadingScreen_Rewards_Cards_Local::CardsWorld().PlaySound(kuRevealSound, false);
    }
    AdvanceCards(eRow, fFrameTime);
    RevealNextCard(eRow, fFrameTime);
    WaitAtPageEnd(eRow, fFrameTime);
}

void ZT_FrontEnd_LoadingScreen_Rewards::RenderInternal(ERow eRow, float fFrameTime)
{
    if (eRow >= NUM_ROWS)
        return;
    Row& rxRow = s_axRows[eRow];
    std::vector<Card> const& rxCards = s_axCards[eRow];
    unsigned int const uColumns = rxRow.ucColumns;
    unsigned int const uFrom = rxRow.usFirst > uColumns ? rxRow.usFirst - uColumns : 0u;
    for (unsigned int u = uFrom; u <= rxRow.usLast + uColumns && u <= rxRow.usRevealed + 1u && u < rxCards.size(); ++u)
    {
        // Without an animation duration (no tuning read yet) a card shows in full.
        rxRow.fAnimationParametric = rxRow.fAnimationDuration > 0.0f ? rxCards[u].fAnimationTime / rxRow.fAnimationDuration : 1.0f;
        ZT_FrontEnd_LoadingScreen_Rewards_Cards_Local::CardsWorld().DrawCard(rxCards[u], fFrameTime);
    }
}

void ZT_FrontEnd_LoadingScreen_Rewards::Render(float fFrameTime)
{
    RenderInternal(ROW_PRIMARY, fFrameTime);
    if (IsRowRevealed(ROW_PRIMARY))
        RenderInternal(ROW_SECONDARY, fFrameTime);
}
