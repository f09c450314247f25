// The AI-state text: the delayed state slot, the event slot, passive-entry
// events, cover blown and the shot-risk rating.
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_AI_State.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"

#include <gtest/gtest.h>

namespace zt_hud_ai_state_test
{
using State = ZT_HUD_AI_State;

struct FakeNeighbours : ZT_HUD_AI_StateNeighbours
{
    void GetFacts(Facts& rxFacts) override { rxFacts = xFacts; }
    void SendStatisticEvent(unsigned int uEvent, int) override { axEvents.push_back(uEvent); }
    void PlaySoundEvent(unsigned int uHash) override { axSounds.push_back(uHash); }
    Facts xFacts;
    std::vector<unsigned int> axEvents;
    std::vector<unsigned int> axSounds;
};

class ZT_HUD_AI_StateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZT_HUD_AI_StateNeighbours::Set(&m_xN);
        m_xN.xFacts.bHasPlayer = m_xN.xFacts.bHasPlayerInfo = true;
        m_xN.xFacts.iGeneralState = 0;
        m_xN.xFacts.iAlertState = 0;
        Tolva_TimersTestAccess::SetGameTime(0.1f);
    }
    void TearDown() override
    {
        ZT_HUD_AI_StateNeighbours::Set(nullptr);
        Tolva_Timers::Test_Reset();
    }
    void Frames(int iCount)
    {
        for (int i = 0; i < iCount; ++i)
            m_xState.Update();
    }
    FakeNeighbours m_xN;
    State m_xState;
};

TEST_F(ZT_HUD_AI_StateTest, DelayedStateSlot)
{
    State::DisplayedTextInfo xSlot;
    xSlot.bDelayed = true;
    xSlot.AddRequest(0x1u);
    xSlot.Update(0.6f);
    EXPECT_EQ(xSlot.uShownText, 0x1u);
    // Two changes within 0.5 s: only the second, 0.5 s after its request.
    xSlot.AddRequest(0x2u);
    xSlot.Update(0.25f);
    xSlot.AddRequest(0x3u);
    EXPECT_FLOAT_EQ(xSlot.fPendingDelay, 0.5f);
    xSlot.Update(0.25f);
    EXPECT_EQ(xSlot.uShownText, 0x1u);
    xSlot.Update(0.25f);
    EXPECT_EQ(xSlot.uShownText, 0x3u);
    EXPECT_FLOAT_EQ(xSlot.fDisplayTimer, 3.0f);
    // Back to the shown text within 0.5 s: the pending one is cancelled, the shown one kept 3 s more.
    xSlot.Update(1.0f);
    xSlot.AddRequest(0x4u);
    xSlot.AddRequest(0x3u);
    EXPECT_EQ(xSlot.uPendingText, 0u);
    EXPECT_FLOAT_EQ(xSlot.fDisplayTimer, 3.0f);
    EXPECT_FALSE(xSlot.Update(2.9f));
    EXPECT_TRUE(xSlot.Update(0.2f));
    EXPECT_EQ(xSlot.uShownText, 0u);
}

TEST_F(ZT_HUD_AI_StateTest, EventsPassiveEntryAndCoverBlown)
{
    Frames(6); // unaware shows after its delay
    EXPECT_EQ(State::GetCurrentTextID(), State::kuTextUnaware);
    EXPECT_FALSE(State::IsDisplayStateText());

    // Event 6 while alerted waits until the AI is passive again.
    m_xN.xFacts.iGeneralState = 1;
    m_xState.HandleNewLKPEvent(6);
    Frames(10);
    EXPECT_NE(State::GetCurrentTextID(), State::kauEventTexts[6]);
    m_xN.xFacts.iGeneralState = 0;
    m_xState.Update();
    EXPECT_EQ(State::GetCurrentTextID(), State::kauEventTexts[6]);
    EXPECT_TRUE(State::IsNewLKPEvent());
    EXPECT_EQ(m_xN.axSounds, (std::vector<unsigned int>{State::kuPassiveSound}));
    // Or it is dropped once the exposure rises first.
    Frames(40);
    m_xN.xFacts.iGeneralState = 1;
    m_xState.HandleNewLKPEvent(7);
    m_xN.xFacts.fExposure = 0.5f;
    Frames(2);
    m_xN.xFacts.iGeneralState = 0;
    m_xN.xFacts.fExposure = 0.0f;
    Frames(2);
    EXPECT_NE(State::GetCurrentTextID(), State::kauEventTexts[7]);

    // Exposure 1 ignores events but 11; above 11 shows nothing; 2-4 count.
    m_xN.xFacts.fExposure = 1.0f;
    m_xState.HandleNewLKPEvent(3);
    m_xState.HandleNewLKPEvent(12);
    EXPECT_TRUE(m_xN.axEvents.empty());
    m_xState.HandleNewLKPEvent(11);
    m_xState.Update();
    EXPECT_EQ(State::GetCurrentTextID(), State::kauEventTexts[11]);
    m_xN.xFacts.fExposure = 0.0f;
    m_xState.HandleNewLKPEvent(3);
    EXPECT_EQ(m_xN.axEvents, (std::vector<unsigned int>{116}));

    // Cover blown interrupts the event text at once.
    m_xN.xFacts.uDetectionPercent = 100;
    m_xN.xFacts.fExposure = 1.0f;
    m_xN.xFacts.iGeneralState = 3;
    m_xState.Update();
    EXPECT_EQ(m_xState.GetEventSlot().uShownText, 0u);
    EXPECT_EQ(m_xN.axEvents.back(), 147u);
    Frames(6);
    EXPECT_EQ(State::GetCurrentTextID(), State::kuTextCoverBlown);
    EXPECT_TRUE(State::IsDisplayStateText());
}

TEST_F(ZT_HUD_AI_StateTest, ShotRiskLevels)
{
    struct Case
    {
        float fValue;
        unsigned int uLevel;
    } const axCases[] = {{0.0f, 0}, {0.329f, 0}, {0.33f, 1}, {0.659f, 1}, {0.66f, 2}, {1.0f, 2}};
    for (Case const& rxCase : axCases)
        EXPECT_EQ(State::GetShotRiskLevel(rxCase.fValue), rxCase.uLevel) << rxCase.fValue;
    // Without a player info: no state text.
    m_xN.xFacts.bHasPlayerInfo = false;
    EXPECT_EQ(m_xState.CalculateCurrentAIStateText(), 0u);
}
} // namespace zt_hud_ai_state_test
