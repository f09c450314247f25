// The AI threat summary: counts by reaction, the general and alert states
// they give, and nothing counted without the player's living actor.
#include "Project/Tamber4/Game/Independent/Player/ZT_Dynamic_Audio.h"

#include <gtest/gtest.h>

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Message_Actor_ClientUpdate.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"

#include <memory>

namespace ZT_Dynamic_Audio_Test
{
using Enemy = ZT_Dynamic_Audio_Neighbours::EnemyFacts;

// Stands in for the view that the summary reads, so a test states the facts directly and needs no
// entities. GetEnemies replaces whatever the caller's vector held; it doesn't append.
struct FakeEnemies final : ZT_Dynamic_Audio_Neighbours
{
    PlayerFacts xPlayer;
    std::vector<EnemyFacts> axEnemies;
    PlayerFacts GetPlayer() const override { return xPlayer; }
    void GetEnemies(std::vector<EnemyFacts>& raxOut) const override { raxOut = axEnemies; }
};

class ZT_DynamicAudioTest : public ::testing::Test
{
protected:
    void SetUp() override { ZT_Dynamic_Audio_Neighbours::Install(&m_xEnemies); }
    // The installed pointer refers to a member of this fixture, so it must be withdrawn before the
    // fixture dies. Left in place it would dangle, and the later tests that rely on the default
    // view would read through it.
    void TearDown() override { ZT_Dynamic_Audio_Neighbours::Install(nullptr); }
    FakeEnemies m_xEnemies;
};

TEST_F(ZT_DynamicAudioTest, TheStatesFollowTheStrongestReaction)
{
    m_xEnemies.xPlayer.bCounts = true;
    m_xEnemies.xPlayer.bLKPTriangulating = true;
    struct Case
    {
        char const* szName;
        std::vector<Enemy> axEnemies;
        unsigned char ucState;
        unsigned int uAlert, uAggressive, uCanSee, uInvestigating, uHiding;
    };
    Enemy xFighting;
    xFighting.bInCombat = xFighting.bCanSee = true;
    xFighting.uAlertState = 2;
    Enemy xSearching;
    xSearching.bInvestigating = xSearching.bHiding = true;  // investigating wins over hiding
    xSearching.uAlertState = 1;
    Enemy xHiding;
    xHiding.bHiding = true;
    Enemy xVehicle;
    xVehicle.bVehicle = true;
    xVehicle.uAlertState = 2;
    // Each row gives the state, the alert state, then the aggressive, seeing, investigating and
    // hiding counts. In "fighting", the first enemy adds one aggressive and one seeing, the second
    // one investigating; the state is the stronger reaction, 3, and the alert state the higher of
    // 2 and 1. The vehicle has no reaction flag set, yet its alert state of 2 makes it count as
    // investigating.
    for (Case const& rxCase : {Case{"nobody", {}, 0, 0, 0, 0, 0, 0},
                               Case{"hiding", {xHiding}, 1, 0, 0, 0, 0, 1},
                               Case{"searching and hiding", {xSearching, xHiding}, 2, 1, 0, 0, 1, 1},
                               Case{"alerted vehicle", {xVehicle}, 2, 2, 0, 0, 1, 0},
                               Case{"fighting", {xFighting, xSearching}, 3, 2, 1, 1, 1, 0}})
    {
        SCOPED_TRACE(rxCase.szName);
        m_xEnemies.axEnemies = rxCase.axEnemies;
        // A new summary for each row keeps the counts of one case from hiding a failure in the
        // next.
        ZT_Dynamic_Audio xSummary;
        xSummary.Update();
        EXPECT_EQ(xSummary.GetCurrentState(), rxCase.ucState);
        EXPECT_EQ(xSummary.GetCurrentAlertState(), rxCase.uAlert);
        EXPECT_EQ(xSummary.GetNumAggressiveEnemies(), rxCase.uAggressive);
        EXPECT_EQ(xSummary.GetNumCanSeeEnemies(), rxCase.uCanSee);
        EXPECT_EQ(xSummary.GetNumInvestigatingEnemies(), rxCase.uInvestigating);
        EXPECT_EQ(xSummary.GetNumHidingEnemies(), rxCase.uHiding);
        // The flag comes from the player's facts alone, so it holds even in the row without
        // enemies.
        EXPECT_TRUE(xSummary.GetLKPIsTriangulating());
    }
}

TEST_F(ZT_DynamicAudioTest, WithoutTheLivingActorNothingIsCountedAndThePlayerReportsIt)
{
    Enemy xFighting;
    xFighting.bInCombat = true;
    // The enemy is listed and fighting while bCounts is left unset, so a zero count can only come
    // from the player's side.
    m_xEnemies.axEnemies = {xFighting};
    ZT_Dynamic_Audio xSummary;
    // A leftover count of 4 shows that Update clears the old numbers even when it counts nothing.
    xSummary.SetNumAggressiveEnemies(4);
    xSummary.Update();
    EXPECT_EQ(xSummary.GetNumAggressiveEnemies(), 0u);
    EXPECT_EQ(xSummary.GetCurrentState(), ZT_Dynamic_Audio::STATE_NONE);

    m_xEnemies.xPlayer.bCounts = true;
    // This player has no actor attached; the installed fake answers for it. With bCounts now set,
    // the same single enemy gives state 3 and one aggressive.
    ZT_Player xPlayer(14061);
    xPlayer.UpdateThreatSummary();
    EXPECT_EQ(xPlayer.AIThreat_GetGeneralState(), 3);
    EXPECT_EQ(xPlayer.AIThreat_GetNumAggressive(), 1);
}

// The default view: the client actors as their last updates from the server
// tell. A soldier counts while it lives, is aware of anyone and its best
// threat is the player's actor: in combat (with its threat or propagating
// it) it is aggressive, seeing the player by its slot's could-see bit; else
// investigating by its brain's investigation; its alert state counts as
// sent. The player's actor gives the triangulation flags from the state
// the AI knows it by, and nothing counts once it is dead.
class ZT_DynamicAudioDefaultTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    static constexpr unsigned int kuInfo = 0x40008201u;
    static constexpr unsigned int kuPlayerActor = 0x40008202u;
    typedef ZT_Message_Actor_ClientUpdate U;

    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        m_pxPlayer = std::make_unique<ZT_Player>(kuInfo);
        ZT_Game_Core::SetLocalPlayer(m_pxPlayer.get());
        new ZT_ClientEntity_PlayerInfo(kuInfo);
    }
    void TearDown() override
    {
        // The actors are owned here, so they go before the entity system is reset. The local
        // player pointer is cleared before the player it points to is destroyed.
        m_apxActors.clear();
        ZT_Game_Core::SetLocalPlayer(nullptr);
        m_pxPlayer.reset();
        Tolva_Entity_System::ResetBeforeLoad();
        LocalServerWithPhysics::TearDown();
    }
    static U Update(float fHealth)
    {
        U xUpdate;
        xUpdate.m_xPhysicalObject.fHealth = fHealth;
        xUpdate.m_xPhysicalObject.xOrientation = Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f);
        xUpdate.m_xPhysicalObject.uParentGuid = 999;
        return xUpdate;
    }
    ZT_ClientEntity_Actor& AddActor(unsigned int uGuid, U const& rxUpdate)
    {
        // Actors live on the heap, so the returned reference stays valid when the vector grows.
        // Order matters too: the test reaches the player's actor through front().
        m_apxActors.push_back(std::make_unique<ZT_ClientEntity_Actor>(ZT_ClientEntity_Actor::kusClassID, uGuid));
        m_apxActors.back()->ProcessClientUpdate(rxUpdate, 1.0f, true);
        return *m_apxActors.back();
    }
    // A soldier aware of anyone, with that best threat.
    ZT_ClientEntity_Actor& AddSoldier(unsigned int uGuid, unsigned int uThreat, unsigned int uA, unsigned int uB, unsigned int uAlert,
                                      float fHealth = 100.0f)
    {
        // Awareness is not implied here: it comes only from the bits the caller passes in uB, and
        // one soldier below passes 0 to be left out.
        U xUpdate = Update(fHealth);
        xUpdate.m_uStateBitsA = uA;
        xUpdate.m_uStateBitsB = uB;
        xUpdate.m_uBestThreatGuid = uThreat;
        xUpdate.m_uAlertState = uAlert;
        return AddActor(uGuid, xUpdate);
    }
    std::unique_ptr<ZT_Player> m_pxPlayer;
    std::vector<std::unique_ptr<ZT_ClientEntity_Actor>> m_apxActors;
};

TEST_F(ZT_DynamicAudioDefaultTest, TheSoldiersTargetingThePlayersActorCountByWhatTheServerSent)
{
    using A = ZT_ClientEntity_Actor;
    unsigned int const uAware = A::kuStateBAwareOfAnyone;
    unsigned int const uSeesSlot0 = 1u << U::kuA_CouldSeeShift;
    U xPlayerUpdate = Update(100.0f);
    xPlayerUpdate.m_uStateBitsA = U::kuA_IsPlayer;
    xPlayerUpdate.m_ucLastKnownPositionState = 3;
    // Added before the soldiers so that it stays at the front of the list. Its guid is the one a
    // soldier's best threat must name to count.
    m_pxPlayer->SetActor(kuPlayerActor, &AddActor(kuPlayerActor, xPlayerUpdate));
    AddSoldier(0x40008210u, kuPlayerActor, uSeesSlot0, uAware | A::kuStateBInCombatOrPropagating, 2);   // fighting, sees
    AddSoldier(0x40008211u, kuPlayerActor, A::kuStateAInvestigating, uAware, 1);                        // searching
    // Meets the conditions for counting, but has no reaction and alert state 0, so it raises none
    // of the counts checked below.
    AddSoldier(0x40008212u, kuPlayerActor, 0, uAware, 0);                                               // aware, calm
    // This soldier and the next two each fail one condition: target, awareness or health. Were it
    // ignored, the first or the last would make two aggressive, and the middle one two
    // investigating.
    AddSoldier(0x40008213u, 0x40008299u, uSeesSlot0, uAware | A::kuStateBInCombatOrPropagating, 2);     // another target
    AddSoldier(0x40008214u, kuPlayerActor, A::kuStateAInvestigating, 0, 2);                             // aware of nobody
    AddSoldier(0x40008215u, kuPlayerActor, uSeesSlot0, uAware | A::kuStateBInCombatOrPropagating, 2, 0.0f); // dead

    ZT_Dynamic_Audio xSummary;
    xSummary.Update();
    EXPECT_EQ(xSummary.GetNumAggressiveEnemies(), 1u);
    EXPECT_EQ(xSummary.GetNumCanSeeEnemies(), 1u);
    EXPECT_EQ(xSummary.GetNumInvestigatingEnemies(), 1u);
    EXPECT_EQ(xSummary.GetNumHidingEnemies(), 0u);
    // Alert state 2 counts as alerted and 1 as suspicious, so the fighting and the searching
    // soldier give one each.
    EXPECT_EQ(xSummary.GetNumAlertedEnemies(), 1u);
    EXPECT_EQ(xSummary.GetNumSuspiciousEnemies(), 1u);
    EXPECT_EQ(xSummary.GetCurrentState(), ZT_Dynamic_Audio::STATE_AGGRESSIVE);
    EXPECT_EQ(xSummary.GetCurrentAlertState(), 2u);
    EXPECT_TRUE(xSummary.GetLKPIsTriangulating());
    EXPECT_TRUE(xSummary.GetLKPHasTriangulated());

    struct Case
    {
        unsigned char ucState;
        bool bTriangulating, bTriangulated;
    };
    // Only state 3, checked above, reports a finished triangulation; 4 does not, so the test is
    // for equality and not for a minimum. The summary is reused, so the first row also proves that
    // both flags fall back to false.
    for (Case const& rxCase : {Case{0, false, false}, Case{1, true, false}, Case{2, true, false}, Case{4, true, false}})
    {
        SCOPED_TRACE(static_cast<int>(rxCase.ucState));
        xPlayerUpdate.m_ucLastKnownPositionState = rxCase.ucState;
        // Only the player's actor gets a new update; the soldiers keep what they were last sent.
        m_apxActors.front()->ProcessClientUpdate(xPlayerUpdate, 2.0f, true);
        xSummary.Update();
        EXPECT_EQ(xSummary.GetLKPIsTriangulating(), rxCase.bTriangulating);
        EXPECT_EQ(xSummary.GetLKPHasTriangulated(), rxCase.bTriangulated);
    }

    // The soldiers are unchanged and still target this guid, so the counts must drop because of
    // the player's health alone.
    m_apxActors.front()->ProcessClientUpdate(Update(0.0f), 3.0f, true);
    xSummary.Update();
    EXPECT_EQ(xSummary.GetNumAggressiveEnemies() + xSummary.GetNumInvestigatingEnemies() + xSummary.GetNumAlertedEnemies(), 0u)
        << "the player's actor is dead";
    // The same summary reported STATE_AGGRESSIVE earlier, so the state has to be worked out anew
    // and not kept from the last living update.
    EXPECT_EQ(xSummary.GetCurrentState(), ZT_Dynamic_Audio::STATE_NONE);
}
} // namespace ZT_Dynamic_Audio_Test
