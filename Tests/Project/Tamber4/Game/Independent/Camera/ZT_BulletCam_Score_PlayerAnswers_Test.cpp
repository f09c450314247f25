// The shared bullet camera's busy test over the other players' client
// actors: each busy state of a remote player's actor counts, a hit counts
// for five seconds of unscaled time, and the local player's own actor never
// counts.
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_Score_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zt_bulletcam_score_playeranswers_test
{
namespace
{
using Actor = ZT_ClientEntity_Actor;

// Owns at most one remote player, made of an actor and the player info that controls it. Each test
// puts the actor into a state and then asks the neighbours object for its verdict.
class ZTBulletCamScorePlayers : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        // Pins the clock at 100 so that hit ages are exact: a last damage time of 95.1 is 4.9
        // seconds old.
        Tolva_TimersTestAccess::SetLocalUnscaledTime(100.0f);
    }
    void TearDown() override
    {
        // The info refers to the actor by GUID, so it goes first, and both go before the base
        // fixture is torn down.
        m_pxInfo.reset();
        m_pxActor.reset();
        Tolva_Timers::Test_Reset();
        LocalServerWithPhysics::TearDown();
    }
    // A player info controlling a fresh client actor.
    Actor& Player()
    {
        // Every call reuses GUIDs 6100 and 6101. make_unique builds the new object before the
        // pointer drops the old one, so without these resets two entities would briefly share a
        // GUID.
        m_pxInfo.reset();
        m_pxActor.reset();
        m_pxActor = std::make_unique<Actor>(Actor::kusClassID, 6100);
        m_pxActor->InitialiseHealth(100.0f);
        m_pxInfo = std::make_unique<ZT_ClientEntity_PlayerInfo>(6101);
        // The qualified name calls the base class version directly, bypassing any override. 6100
        // is the actor created above.
        m_pxInfo->Tolva_ClientEntity_ActorController::ChangePuppetGuid(6100);
        // The reference is valid only until the next Player() call or TearDown.
        return *m_pxActor;
    }

    std::unique_ptr<Actor> m_pxActor;
    std::unique_ptr<ZT_ClientEntity_PlayerInfo> m_pxInfo;
};

TEST_F(ZTBulletCamScorePlayers, EachBusyStateOfAnotherPlayerCounts)
{
    ZT_BulletCam_Score_Neighbours& rxN = ZT_BulletCam_Score_Neighbours::Get();
    EXPECT_FALSE(rxN.IsAnotherPlayerBusy()) << "no players";
    Player();
    // Baseline for the table: a player's mere presence must not count as busy.
    EXPECT_FALSE(rxN.IsAnotherPlayerBusy()) << "an idle player";

    struct Case
    {
        char const* pszWhat;
        std::function<void(Actor&)> fnMake;
        bool bBusy;
    };
    // The false rows mark the limits: interact state 9 beside 10, stance 1 beside 3, and a hit
    // exactly 5 seconds old (100 - 95), which no longer counts.
    Case const axCases[] = {
        {"corpse search", [](Actor& a) { a.SetInteractState(2); }, true},
        {"crate search", [](Actor& a) { a.SetInteractState(10); }, true},
        {"crate use", [](Actor& a) { a.SetInteractState(9); }, false},
        {"trap pick-up", [](Actor& a) { a.SetInteractionFlags(1u << 11); }, true},
        {"defusing", [](Actor& a) { a.SetDefusing(true); }, true},
        {"dropping", [](Actor& a) { a.SetInteractionFlags(1u << 10); }, true},
        {"melee requested", [](Actor& a) { a.SetMeleeRequestPending(true); }, true},
        {"melee under way", [](Actor& a) { a.SetMeleeTarget(6200); }, true},
        {"falling", [](Actor& a) { a.SetTraversalState(11); }, true},
        {"downed", [](Actor& a) { a.SetStance(3); }, true},
        {"prone", [](Actor& a) { a.SetStance(1); }, false},
        {"hit 4.9 s ago", [](Actor& a) { a.GetDamageState().fLastDamageTime = 95.1f; }, true},
        {"hit 5 s ago", [](Actor& a) { a.GetDamageState().fLastDamageTime = 95.0f; }, false},
    };
    for (Case const& c : axCases)
    {
        // A new actor for each row keeps one row's state from leaking into the next.
        Actor& rxActor = Player();
        c.fnMake(rxActor);
        EXPECT_EQ(c.bBusy, rxN.IsAnotherPlayerBusy()) << c.pszWhat;
        // The busy state stays in place and only the local flag changes, so for the busy rows the
        // flag alone turns the answer to false.
        rxActor.SetLocalPlayer(true);
        EXPECT_FALSE(rxN.IsAnotherPlayerBusy()) << c.pszWhat << ": the local player's own actor";
    }
}
} // namespace
} // namespace zt_bulletcam_score_playeranswers_test
