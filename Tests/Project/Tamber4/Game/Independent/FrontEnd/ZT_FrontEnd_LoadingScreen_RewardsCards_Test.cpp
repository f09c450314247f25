// The rewards panel's cards and texts: the end-of-game statistics taken from
// the game (also when the end is reported twice), a row's reveal with its
// page turns, the card movement, which cards are drawn, and the countdown,
// progress, rank and arrow commands.
#include "Project/Tamber4/Game/Independent/Core/ZT_EndGame_Stats.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_LoadingScreen_Rewards.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Rewards_Neighbours.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_States.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zt_frontend_rewards_cards_test
{
using Rewards = ZT_FrontEnd_LoadingScreen_Rewards;

// Answers the panel's questions from its members; the end-of-game
// statistics stay the default's (the front end's instance).
class RewardsCardsFake : public ZT_FrontEnd_Rewards_Neighbours
{
public:
    int GetTotalXP() const override { return m_iTotal; }
    // Rank n begins at n * 100 experience, so rank 2 covers 200 to 300. The expected numbers in
    // the tests below rest on this.
    int CalculateXPForRank(unsigned char ucRank) const override { return ucRank * 100; }
    bool IsCampaignEndSequence() const override { return false; }
    bool RewardBlueprintExists(unsigned int) const override { return true; }
    // The name is the reward plus one, so a card for 0x51 carrying 0x52 shows that its texts were
    // filled in through this call.
    void FillRewardCard(unsigned int uReward, unsigned int, Rewards::Card& rxCard) const override { rxCard.uName = uReward + 1; }
    // Stores the row's animation value at the moment of drawing, because the row holds one value
    // that changes from card to card. It reads the primary row even for a secondary card, so the
    // number stored with a secondary card says nothing about that card.
    bool DrawCard(Rewards::Card const& rxCard, float) override
    {
        m_xDrawn.emplace_back(rxCard.uReward, Rewards::GetRow(Rewards::ROW_PRIMARY).fAnimationParametric);
        return true;
    }
    // The tile is recorded even when it is 0, the case that reports failure.
    bool ShowTile(unsigned int uTile) override
    {
        m_uShown = uTile;
        return uTile != 0;
    }
    // The comma expression stores the rank and yields true. Above 50 the && stops before it, so
    // m_uShown keeps its old value and the call fails.
    bool ShowRankIcon(unsigned char ucRank) override { return ucRank <= 50 && (m_uShown = ucRank, true); }
    // A marker outside the values a rank icon or a large icon can leave in m_uShown, so a test can
    // tell a blank image from either.
    void ShowBlankImage() override { m_uShown = 0xB1A4u; }
    unsigned int GetRankLargeIconHash(unsigned char ucRank) const override { return 0x1000u + ucRank; }
    unsigned int GetRankNameHash(unsigned char ucRank) const override { return 0x2000u + ucRank; }
    // Texts are found by sheet and text together, so the same text hash in another sheet is a
    // different entry. An unregistered pair gives null.
    wchar_t const* GetText(unsigned int uSheet, unsigned int uText) const override
    {
        auto const it = m_xTexts.find({uSheet, uText});
        return it == m_xTexts.end() ? nullptr : it->second.c_str();
    }
    int PlaySound(unsigned int uEvent, bool) override
    {
        m_xSounds.push_back(uEvent);
        return -1;
    }
    float GetAutoContinueSeconds() const override { return m_fCountdown; }
    bool IsSinglePlayer() const override { return m_bSinglePlayer; }
    // Does nothing, so what OnContinue changes in these tests comes from the panel's own state.
    void SetLoaderContinue() override {}
    bool ShouldContinueToNextMission() const override { return false; }

    int m_iTotal = 0;
    float m_fCountdown = 0.0f;
    bool m_bSinglePlayer = false;
    unsigned int m_uShown = 0;
    std::vector<std::pair<unsigned int, float>> m_xDrawn;
    std::vector<unsigned int> m_xSounds;
    std::map<std::pair<unsigned int, unsigned int>, std::wstring> m_xTexts;
};

std::wstring g_xRewardsCardsOutput;
void CollectRewardsCards(wchar_t const* wszText) { g_xRewardsCardsOutput += wszText; }

class FrontEndRewardsCardsTest : public testing::Test
{
protected:
    // The world goes in before the reset, so the panel code has it from its first call. Both
    // statistics instances, the game's and the front end's, are static and are shut down here so
    // that nothing taken in an earlier test counts as already reported.
    void SetUp() override
    {
        ZT_FrontEnd_Rewards_Neighbours::Set(&m_xWorld);
        Rewards::Test_Reset();
        ZT_FrontEnd::GetEndGameStats().Shutdown();
        ZT_StatTracker::GetEndGameStats().Shutdown();
        Tolva_CommandConsole::EarlyInitialise();
        Rewards::AddCommands();
        Rewards::AddVariables();
    }
    // Commands are removed while the console still exists. The world is taken out last, so the
    // resets before it can still use it, and before the fixture destroys it.
    void TearDown() override
    {
        Rewards::RemoveCommandsAndVariables();
        Tolva_CommandConsole::Shutdown();
        Rewards::Test_Reset();
        ZT_FrontEnd::GetEndGameStats().Shutdown();
        ZT_StatTracker::GetEndGameStats().Shutdown();
        ZT_FrontEnd_Rewards_Neighbours::Set(nullptr);
    }
    // Clears the output first, so the returned text belongs to this line alone. Without pbResult
    // the command's own result is not looked at; the check covers just whether the console
    // accepted the line.
    static std::wstring Run(wchar_t const* wszLine, bool* pbResult = nullptr)
    {
        g_xRewardsCardsOutput.clear();
        EXPECT_TRUE(Tolva_CommandConsole::Execute(wszLine, pbResult, &CollectRewardsCards, uTOLVA_CONSOLE_CLASS_DEVELOPMENT)) << wszLine;
        return g_xRewardsCardsOutput;
    }
    // Seven primary cards over pages of three 100-wide columns; zero timings
    // unless a test sets them.
    static void LayOutSevenCards()
    {
        // Rewards 0x100 to 0x106, so a card's index can be read off its reward. The cards are
        // added before the layout call, which gives the cards in the row their positions.
        for (unsigned int u = 0; u < 7; ++u)
        {
            Rewards::Card xCard;
            xCard.uReward = 0x100 + u;
            Rewards::AddCard(Rewards::ROW_PRIMARY, xCard);
        }
        Rewards::Layout xLayout;
        xLayout.fCardWidth = 100.0f;
        xLayout.fRight = 300.0f;
        xLayout.fTop = 40.0f;
        Rewards::InitRewardWidgetData(Rewards::ROW_PRIMARY, xLayout);
    }
    // Frames of the primary row until it is revealed (at most uLimit).
    static unsigned int RevealPrimary(float fFrameTime, unsigned int uLimit)
    {
        // The limit ends the loop if the row does not get there. A return equal to uLimit may
        // therefore mean that the row is still unrevealed.
        unsigned int uFrames = 0;
        while (!Rewards::IsRowRevealed(Rewards::ROW_PRIMARY) && uFrames < uLimit)
        {
            Rewards::UpdateRewardData(Rewards::ROW_PRIMARY, fFrameTime);
            ++uFrames;
        }
        return uFrames;
    }
    RewardsCardsFake m_xWorld;
};

TEST_F(FrontEndRewardsCardsTest, TheGamesEndOfGameStatisticsReachThePanelOnceAndTheFrontEndShutsThemDown)
{
    ZT_EndGame_Stats& rxGame = ZT_StatTracker::GetEndGameStats();
    rxGame.Initialise(5);
    // The panel counts up from the total before this game: 1000 - 300 = 700. The rank is the 5
    // given to Initialise and is not worked out from the 700.
    rxGame.AddExperience(300);
    rxGame.AddReward(0x51, 3, 25);
    rxGame.AddReward(0x51, 3, 25); // the same ribbon again: count 2
    rxGame.AddReward(0x52, 13, 0);
    m_xWorld.m_iTotal = 1000;

    ZT_FrontEnd_InGame::InitaliseEndGameRankAndXP();
    EXPECT_FALSE(rxGame.IsInitialised());
    EXPECT_EQ(Rewards::GetCurrentRank(), 5);
    EXPECT_EQ(Rewards::GetXPCounter(), 700);
    ASSERT_EQ(Rewards::GetCards(Rewards::ROW_PRIMARY).size(), 1u);
    // The repeated ribbon raises the count on one card; its amount stays 25 and is not summed to
    // 50.
    EXPECT_EQ(Rewards::GetCards(Rewards::ROW_PRIMARY)[0].usCount, 2);
    EXPECT_EQ(Rewards::GetCards(Rewards::ROW_PRIMARY)[0].uAmount, 25u);
    EXPECT_EQ(Rewards::GetCards(Rewards::ROW_PRIMARY)[0].uName, 0x52u); // the blueprint's texts
    ASSERT_EQ(Rewards::GetCards(Rewards::ROW_SECONDARY).size(), 1u);
    // Type 13 goes to the secondary row with template 2, while type 3 went to the primary row.
    EXPECT_EQ(Rewards::GetCards(Rewards::ROW_SECONDARY)[0].uTemplate, 2u);

    // The game-over page left by hand reports the end again: the rank and
    // experience already taken stay.
    ZT_FrontEnd_InGame::InitaliseEndGameRankAndXP();
    // The game's instance was shut down by the first call, so these values can only come from what
    // the front end already holds.
    EXPECT_EQ(Rewards::GetCurrentRank(), 5);
    EXPECT_EQ(Rewards::GetXPCounter(), 700);
    EXPECT_EQ(ZT_FrontEnd::GetEndGameStats().GetExperience(), 300);

    ZT_FrontEnd_Neighbours::Get().ShutdownEndGameStats();
    EXPECT_EQ(ZT_FrontEnd::GetEndGameStats().GetExperience(), 0);
    EXPECT_FALSE(ZT_FrontEnd::GetEndGameStats().IsInitialised());
}

// The pages hold cards 0 to 2, 3 to 5, and 6 alone. Cards 2, 5 and 6 end a page, so the other four
// reveals and the start make five sounds.
TEST_F(FrontEndRewardsCardsTest, SevenCardsRevealAPageAtATimeAndTurnTwice)
{
    LayOutSevenCards();
    // Seven reveals plus two frames for each of the two turns: 7 + 2 * 2 = 11.
    EXPECT_EQ(RevealPrimary(0.1f, 100), 11u); // zero timings: a card a frame, a frame to arm and one to turn each page
    Rewards::Row const& rxRow = Rewards::GetRow(Rewards::ROW_PRIMARY);
    // After a turn usFirst is the card just before the page: 2 for cards 3 to 5, and 5 for card 6.
    // On this last page usLast is the card count, 7, and not the last index.
    EXPECT_EQ(rxRow.usFirst, 5);
    EXPECT_EQ(rxRow.usLast, 7);
    EXPECT_TRUE(rxRow.bPaused);
    // The start and every reveal short of a page's end play the reveal sound.
    EXPECT_EQ(m_xWorld.m_xSounds, std::vector<unsigned int>(5, Rewards::kuRevealSound));
    // Two pages turned: the centred last card sits on the visible page.
    Rewards::UpdateRewardData(Rewards::ROW_PRIMARY, 0.1f);
    std::vector<Rewards::Card> const& rxCards = Rewards::GetCards(Rewards::ROW_PRIMARY);
    // The layout centres card 6 on the third page at 600 + (300 - 100) / 2 = 700. Two turns of 300
    // each bring its target to 100.
    EXPECT_FLOAT_EQ(rxCards[6].afTarget[0], 100.0f);
    EXPECT_FLOAT_EQ(rxCards[6].afCurrent[0], 100.0f);
    EXPECT_FLOAT_EQ(rxCards[6].afCurrent[1], 40.0f);
    EXPECT_TRUE(rxCards[6].bArrived);

    // The last page is showing, so there is nothing further on to the left. Moving the cards right
    // brings the earlier page back.
    EXPECT_EQ(Run(L"Frontend.LoadingScreen.Rewards.PrimaryRewardsLeftVisibility"), L"0");
    EXPECT_EQ(Run(L"Frontend.LoadingScreen.Rewards.PrimaryRewardsRightVisibility"), L"1");
    Run(L"Frontend.LoadingScreen.Rewards.MovePrimaryRewardsRight");
    EXPECT_EQ(rxRow.usFirst, 2);
    EXPECT_EQ(rxRow.usLast, 5);
    // The turn shifts the target by one page, 100 + 300 = 400. No update runs after it, so the
    // card still stands at 100 and counts as moving.
    EXPECT_FLOAT_EQ(rxCards[6].afTarget[0], 400.0f);
    EXPECT_EQ(Run(L"Frontend.LoadingScreen.Rewards.PrimaryRewardsLeftVisibility"), L"1");
    // A card still moving blocks the next turn.
    EXPECT_FALSE(Rewards::ScrollReward(Rewards::ROW_PRIMARY, false));
}

TEST_F(FrontEndRewardsCardsTest, AFullPageWaitsBeforeItTurns)
{
    LayOutSevenCards();
    // A reference to the panel's own row, so the checks below read the values the updates have
    // just written.
    Rewards::Row& rxRow = Rewards::Test_EditRow(Rewards::ROW_PRIMARY);
    rxRow.fBeforeTurnWait = 1.5f;
    rxRow.fAfterTurnPause = 0.5f;
    rxRow.fMovementDuration = 1.0f;
    rxRow.fSnapDistance = 5.0f;
    // Frames of 0.125 s add up exactly in binary floating point: eight make the 1 s move and
    // twelve the 1.5 s wait. A step such as 0.1 could shift an expected frame by one.
    for (int i = 0; i < 11; ++i) // three cards shown, the third arrived after its 1 s move, the wait begun
        Rewards::UpdateRewardData(Rewards::ROW_PRIMARY, 0.125f);
    EXPECT_TRUE(rxRow.bPaused);
    EXPECT_EQ(rxRow.usFirst, 0);
    for (int i = 0; i < 12; ++i) // the 1.5 s wait runs out
        Rewards::UpdateRewardData(Rewards::ROW_PRIMARY, 0.125f);
    EXPECT_EQ(rxRow.usFirst, 0);
    // The frame that ends the wait arms the turn without making it; the next update turns the
    // page.
    EXPECT_TRUE(rxRow.bArmed);
    Rewards::UpdateRewardData(Rewards::ROW_PRIMARY, 0.125f);
    EXPECT_EQ(rxRow.usFirst, 2) << "the page turns once the wait is over";
    EXPECT_TRUE(rxRow.bScrolling);
    // usRevealed is an index, so 2 means that cards 0, 1 and 2 are out.
    EXPECT_EQ(rxRow.usRevealed, 2) << "nothing more is revealed while the page turns";
}

TEST_F(FrontEndRewardsCardsTest, ACardEasesToItsTargetAndArrivesWithinTheSnapDistance)
{
    struct Case
    {
        float fDuration;
        float fTime;
        float fStartX;
        float fCurrentX;
        float fExpectedX;
        bool bArrived;
    };
    // The curve is t * t * (3 - 2 * t). At t = 0.5 it gives 0.5, so 50 of 100; at t = 0.25 it
    // gives 0.0625 * 2.5 = 0.15625, so 15.625. In the fourth case time 0 would put the card back
    // at 0, so the snap must look at where the card stands: 97 is 3 from the target, inside the
    // distance of 5.
    Case const kaxCases[] = {
        {1.0f, 0.5f, 0.0f, 0.0f, 50.0f, false},  // half way along the smooth curve
        {1.0f, 0.25f, 0.0f, 0.0f, 15.625f, false},
        {0.0f, 0.0f, 0.0f, 0.0f, 100.0f, true},  // no duration: straight there
        {1.0f, 0.0f, 0.0f, 97.0f, 100.0f, true}, // already within the snap distance
        {1.0f, 3.0f, 0.0f, 0.0f, 100.0f, true},  // time past the duration counts as the end
    };
    for (Case const& rxCase : kaxCases)
    {
        // The position update works on the card and row it is handed, so each case uses fresh
        // local ones and needs nothing from the panel's rows.
        Rewards::Row xRow;
        xRow.fMovementDuration = rxCase.fDuration;
        xRow.fSnapDistance = 5.0f;
        Rewards::Card xCard;
        xCard.afStart[0] = rxCase.fStartX;
        xCard.afCurrent[0] = rxCase.fCurrentX;
        xCard.afTarget[0] = 100.0f;
        xCard.fMovementTime = rxCase.fTime;
        Rewards::UpdateRewardWidgetPosition(xCard, xRow);
        EXPECT_FLOAT_EQ(xCard.afCurrent[0], rxCase.fExpectedX) << rxCase.fDuration << " " << rxCase.fTime;
        EXPECT_EQ(xCard.bArrived, rxCase.bArrived) << rxCase.fDuration << " " << rxCase.fTime;
        // Arriving clears the movement time, so the card's next move starts from the beginning of
        // the curve.
        if (rxCase.bArrived)
            EXPECT_EQ(xCard.fMovementTime, 0.0f);
    }
}

TEST_F(FrontEndRewardsCardsTest, DrawingShowsThePageAroundTheRevealedCardsAndTheSecondRowOnlyAfterTheFirst)
{
    LayOutSevenCards();
    Rewards::Card xSecondary;
    xSecondary.uReward = 0x900;
    Rewards::AddCard(Rewards::ROW_SECONDARY, xSecondary);
    // Marks cards 0 and 1 as out without running any updates. The size check below also shows that
    // the secondary card is held back meanwhile.
    Rewards::Test_EditRow(Rewards::ROW_PRIMARY).usRevealed = 1;
    Rewards::Render(0.0f);
    ASSERT_EQ(m_xWorld.m_xDrawn.size(), 3u); // cards 0 and 1, and the next one coming
    EXPECT_EQ(m_xWorld.m_xDrawn[2].first, 0x102u);
    EXPECT_EQ(m_xWorld.m_xDrawn[0].second, 1.0f) << "no animation duration yet: shown in full";

    // Draws pile up over Render calls, so the list is emptied before the next one is counted.
    m_xWorld.m_xDrawn.clear();
    Rewards::Row& rxRow = Rewards::Test_EditRow(Rewards::ROW_PRIMARY);
    rxRow.fAnimationDuration = 2.0f;
    // Half a second of a two second animation gives 0.5 / 2 = 0.25. Drawing starts at card 2, so
    // card 6 is the fifth draw, index 4.
    Rewards::Test_EditCards(Rewards::ROW_PRIMARY)[6].fAnimationTime = 0.5f;
    rxRow.usFirst = 5;
    rxRow.usLast = 7;
    // With usRevealed at the card count the first row is complete, which lets the secondary card
    // be drawn after it.
    rxRow.usRevealed = 7;
    Rewards::Render(0.0f);
    ASSERT_EQ(m_xWorld.m_xDrawn.size(), 6u); // cards 2 to 6, then the secondary card
    EXPECT_EQ(m_xWorld.m_xDrawn.front().first, 0x102u);
    EXPECT_EQ(m_xWorld.m_xDrawn[4].second, 0.25f);
    EXPECT_EQ(m_xWorld.m_xDrawn.back().first, 0x900u);
}

TEST_F(FrontEndRewardsCardsTest, TheCountdownPrintsMinutesAndSecondsOnlyInMultiplayerBeforeContinue)
{
    struct Case
    {
        float fSeconds;
        wchar_t const* wszText;
    };
    // Fractions are cut off and not rounded: 75.9 becomes 75 seconds, one minute and 15. Negative
    // time shows as zero. The last value is far beyond what an int can hold, so it has to be
    // limited before it is converted; the display stops at 99:59.
    Case const kaxCases[] = {{75.9f, L"01:15"}, {9.99f, L"00:09"}, {-3.0f, L"00:00"}, {1.0e12f, L"99:59"}};
    for (Case const& rxCase : kaxCases)
    {
        m_xWorld.m_fCountdown = rxCase.fSeconds;
        EXPECT_EQ(Run(L"Frontend.LoadingScreen.Rewards.PrintCountdownSeconds"), rxCase.wszText) << rxCase.fSeconds;
    }
    EXPECT_EQ(Run(L"Frontend.LoadingScreen.Rewards.ShouldPrintCountdown"), L"1");
    m_xWorld.m_bSinglePlayer = true;
    EXPECT_EQ(Run(L"Frontend.LoadingScreen.Rewards.ShouldPrintCountdown"), L"0");
    m_xWorld.m_bSinglePlayer = false;
    // Single player is switched off again first, so the hidden countdown can only be due to the
    // continue.
    Rewards::OnContinue();
    EXPECT_EQ(Run(L"Frontend.LoadingScreen.Rewards.ShouldPrintCountdown"), L"0");
}

TEST_F(FrontEndRewardsCardsTest, ProgressRankAndIconCommandsFollowTheShownRank)
{
    m_xWorld.m_xTexts[{Rewards::kuMenuTextSheet, Rewards::kuXPProgressText}] = L"%d / %d";
    m_xWorld.m_xTexts[{Rewards::kuMenuTextSheet, Rewards::kuXPCounterText}] = L"%d XP";
    m_xWorld.m_xTexts[{Rewards::kuRankTextSheet, 0x2002u}] = L"Private";
    m_xWorld.m_iTotal = 450;
    // Fills the front end's own statistics directly, so the hand-over from the game plays no part
    // here. The counter starts at 450 - 200 = 250.
    ZT_FrontEnd::GetEndGameStats().Initialise(2);
    ZT_FrontEnd::GetEndGameStats().AddExperience(200);
    Rewards::InitaliseEndGameRankAndXP(); // rank 2 (200 to 300), counter 250
    EXPECT_EQ(Run(L"Frontend.LoadingScreen.Rewards.PopulateXPProgress"), L"250 / 300");
    EXPECT_EQ(Run(L"Frontend.LoadingScreen.Rewards.PopulateXPCounter"), L"250 XP");
    EXPECT_EQ(Run(L"Frontend.LoadingScreen.Rewards.PopulateCurrentRankTitle"), L"Private");
    Run(L"Frontend.LoadingScreen.Rewards.PopulateCurrentRankLargeIcon");
    // 0x1000 + 2 is the large icon of the current rank. The next rank's icon is shown by rank
    // number, so m_uShown becomes 3 below.
    EXPECT_EQ(m_xWorld.m_uShown, 0x1002u);
    Run(L"Frontend.LoadingScreen.Rewards.PopulateNextRankIcon");
    EXPECT_EQ(m_xWorld.m_uShown, 3u);
    // During the rank-up pause the bar's text shows the new rank's start.
    Rewards::Test_SetRankUpDelayTimer(1.0f);
    // The counter itself is still 250; the text uses the 200 at which rank 2 starts.
    EXPECT_EQ(Run(L"Frontend.LoadingScreen.Rewards.PopulateXPProgress"), L"200 / 300");
    // A translated format asking for other values is shown as written.
    m_xWorld.m_xTexts[{Rewards::kuMenuTextSheet, Rewards::kuXPCounterText}] = L"%s XP";
    // The value is an integer. Formatting it with %s would read it as a pointer, so the format
    // must be checked before it is used.
    EXPECT_EQ(Run(L"Frontend.LoadingScreen.Rewards.PopulateXPCounter"), L"%s XP");

    // Without a rank icon (above 50 here) the image is blank and the command fails.
    ZT_FrontEnd::GetEndGameStats().Shutdown();
    ZT_FrontEnd::GetEndGameStats().Initialise(60);
    Rewards::InitaliseEndGameRankAndXP();
    // Starts as true, so the check below fails if the command leaves the result unwritten.
    bool bResult = true;
    Run(L"Frontend.LoadingScreen.Rewards.PopulateCurrentRankIcon", &bResult);
    EXPECT_FALSE(bResult);
    EXPECT_EQ(m_xWorld.m_uShown, 0xB1A4u);
}
} // namespace zt_frontend_rewards_cards_test
