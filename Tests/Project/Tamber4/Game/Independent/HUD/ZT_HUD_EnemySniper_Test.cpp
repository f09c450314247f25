// Enemy-sniper warnings: which aiming snipers are tracked and warn, by their
// acquiring stage and the frame's warning level.
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_EnemySniperSystem.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <vector>

namespace zt_hud_enemy_sniper_test
{
using Facts = ZT_HUD_EnemySniperNeighbours::ActorFacts;

struct FakeNeighbours : ZT_HUD_EnemySniperNeighbours
{
    bool IsPlayerActorPresent() override { return true; }
    void GetActors(std::vector<Facts>& rxActors) override { rxActors = xActors; }
    bool PlayGlintEffect(unsigned int uGuid, unsigned int uEffect) override
    {
        axGlints.push_back(uGuid);
        EXPECT_EQ(uEffect, 0x96F1F4FEu);
        return bGlintMade;
    }
    bool PlaySniperAudioSting(unsigned int uGuid) override
    {
        if (bHasPlayerInfo)
            axStings.push_back(uGuid);
        return bHasPlayerInfo;
    }
    std::vector<Facts> xActors;
    std::vector<unsigned int> axGlints;
    std::vector<unsigned int> axStings;
    bool bHasPlayerInfo = true;
    bool bGlintMade = true;
};

class ZT_HUD_EnemySniperTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZT_HUD_EnemySniperNeighbours::Set(&m_xN);
        ZT_HUD_EnemySniperSystem::Test_Reset();
    }
    void TearDown() override
    {
        ZT_HUD_EnemySniperNeighbours::Set(nullptr);
        ZT_HUD_EnemySniperSystem::Test_Reset();
        ZT_Settings::Test_Reset();
        ZT_Settings::s_xGame.m_bSniperScopeGlint = true;
    }
    static Facts Sniper(unsigned int uGuid, unsigned int uStage, unsigned int uCategory = 2, bool bInCombat = false)
    {
        Facts x;
        x.uGuid = uGuid;
        x.iEnemyType = 1;
        x.uItemCategory = uCategory;
        x.bAiming = true;
        x.uAcquiringStage = uStage;
        x.bInCombat = bInCombat;
        return x;
    }
    FakeNeighbours m_xN;
    ZT_HUD_EnemySniperSystem m_xSystem;
};

TEST_F(ZT_HUD_EnemySniperTest, StagesWarnOnceOnEntry)
{
    struct Step
    {
        unsigned int uStage;
        float fLevel;
        bool bWarns;
        bool bTracked;
    } const axSteps[] = {{0, 0.0f, false, false}, {1, 0.3f, true, true}, {1, 0.0f, false, true}, {2, 0.0f, false, false}};
    for (Step const& rxStep : axSteps)
    {
        m_xN.xActors = {Sniper(7, rxStep.uStage)};
        m_xN.axGlints.clear();
        m_xSystem.Update();
        EXPECT_FLOAT_EQ(ZT_HUD_EnemySniperSystem::GetMaxAcquiringTimer(), rxStep.fLevel) << rxStep.uStage;
        EXPECT_EQ(m_xN.axGlints.size(), rxStep.bWarns ? 1u : 0u) << rxStep.uStage;
        EXPECT_EQ(m_xSystem.GetTracked().size(), rxStep.bTracked ? 1u : 0u) << rxStep.uStage;
    }
    // A tracked sniper at stage 3 raises the level to 1, warns and leaves.
    m_xN.xActors = {Sniper(7, 1)};
    m_xSystem.Update();
    m_xN.axGlints.clear();
    m_xN.xActors = {Sniper(7, 3)};
    m_xSystem.Update();
    EXPECT_FLOAT_EQ(ZT_HUD_EnemySniperSystem::GetMaxAcquiringTimer(), 1.0f);
    EXPECT_EQ(m_xN.axGlints, (std::vector<unsigned int>{7}));
    EXPECT_TRUE(m_xSystem.GetTracked().empty());
    // The counts the world report prints: the table's one warning and the
    // two of the second entry, one of them at the acquired level.
    EXPECT_EQ(ZT_HUD_EnemySniperSystem::GetNumWarnings(), 3u);
    EXPECT_EQ(ZT_HUD_EnemySniperSystem::GetNumAcquiredWarnings(), 1u);
}

TEST_F(ZT_HUD_EnemySniperTest, LevelCategoriesSwitchesAndSting)
{
    // Once raised, every later aiming sniper of the walk warns; a pistol never does.
    m_xN.xActors = {Sniper(1, 1), Sniper(2, 0), Sniper(3, 1, 4)};
    m_xSystem.Update();
    EXPECT_EQ(m_xN.axGlints, (std::vector<unsigned int>{1, 2}));
    EXPECT_EQ(m_xN.axStings, (std::vector<unsigned int>{1, 2}));
    EXPECT_EQ(m_xSystem.GetTracked(), (std::vector<unsigned int>{1}));

    // Without the player's info: the glint, but no sting.
    m_xN.bHasPlayerInfo = false;
    m_xN.axGlints.clear();
    m_xN.axStings.clear();
    m_xN.xActors = {Sniper(5, 1)};
    m_xSystem.Update();
    EXPECT_EQ(m_xN.axGlints, (std::vector<unsigned int>{5}));
    EXPECT_TRUE(m_xN.axStings.empty());
    // A glint the scope could not show (no marker, no effect) still warns,
    // but only the glints made are counted.
    EXPECT_EQ(ZT_HUD_EnemySniperSystem::GetNumGlintsShown(), 3u);
    m_xN.bGlintMade = false;
    m_xN.xActors = {Sniper(6, 1)};
    m_xSystem.Update();
    EXPECT_EQ(ZT_HUD_EnemySniperSystem::GetNumWarnings(), 4u);
    EXPECT_EQ(ZT_HUD_EnemySniperSystem::GetNumGlintsShown(), 3u);

    // The game's glint setting off: nothing tracked, level 0.
    ZT_HUD_EnemySniperSystem xFresh;
    ZT_Settings::s_xGame.m_bSniperScopeGlint = false;
    m_xN.xActors = {Sniper(9, 1)};
    xFresh.Update();
    EXPECT_TRUE(xFresh.GetTracked().empty());
    EXPECT_EQ(ZT_HUD_EnemySniperSystem::GetMaxAcquiringTimer(), 0.0f);
}
// By default the facts are the live client actors': an actor without an
// enemy type or anything in its hands is listed, but as no sniper.
TEST(ZT_HUD_EnemySniperDefaults, TheLiveClientActorsAreListedWithTheirOwnFacts)
{
    Tolva_ClassifiedList_System::Initialise();
    Tolva_CommandConsole::EarlyInitialise();
    {
        ZT_ClientEntity_Actor xFirst(ZT_ClientEntity_Actor::kusClassID, 12950);
        ZT_ClientEntity_Actor xSecond(ZT_ClientEntity_Actor::kusClassID, 12951);
        std::vector<Facts> xFacts;
        ZT_HUD_EnemySniperNeighbours::Get().GetActors(xFacts);
        ASSERT_EQ(xFacts.size(), 2u);
        for (Facts const& rxFacts : xFacts)
        {
            SCOPED_TRACE(rxFacts.uGuid);
            EXPECT_TRUE(rxFacts.uGuid == 12950u || rxFacts.uGuid == 12951u);
            EXPECT_EQ(rxFacts.iEnemyType, static_cast<int>(xFirst.GetEnemyType()));
            EXPECT_NE(rxFacts.iEnemyType, ZT_HUD_EnemySniperSystem::kiEnemyTypeSniper);
            EXPECT_EQ(rxFacts.uItemCategory, 0u);
            EXPECT_FALSE(rxFacts.bAiming);
            EXPECT_EQ(rxFacts.uAcquiringStage, 4u); // not acquiring the player
            EXPECT_FALSE(rxFacts.bInCombat);
        }
        EXPECT_NE(xFacts[0].uGuid, xFacts[1].uGuid);
    }
    Tolva_CommandConsole::Shutdown();
    Tolva_ClassifiedList_System::Shutdown();
}
} // namespace zt_hud_enemy_sniper_test
