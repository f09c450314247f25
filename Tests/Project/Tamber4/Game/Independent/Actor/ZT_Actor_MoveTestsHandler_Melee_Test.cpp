#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Tests/Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_TestWorld.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

namespace zt_actor_movetestshandler_melee_test
{
typedef ZT_Actor_MoveTestsHandler Handler;
typedef Handler::MeleeVictim Victim;

constexpr unsigned int kuAttacker = 7000;

// A victim straight ahead of an attacker at the origin facing +z, facing
// away (a back kill), of another allegiance.
Victim At(Tolva_Vector_3 const& rxPosition, unsigned int uGuid = 7001)
{
    Victim v;
    v.uGuid = uGuid;
    v.xPosition = rxPosition;
    return v;
}

Handler::MeleeAttacker Attacker()
{
    Handler::MeleeAttacker a;
    a.uGuid = kuAttacker;
    a.uAllegiance = 0;
    a.fServerTime = 100.0f;
    return a;
}

struct Search
{
    Handler xHandler;
    bool bProximity = false;
    explicit Search(Tolva_Vector_3 const& rxPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f))
    {
        Handler::ActorFrame xFrame;
        xFrame.xPosition = rxPosition;
        xFrame.iOwnHandle = 1;
        xHandler.SetActorFrame(xFrame);
    }
    Handler::Slot const& Run(std::vector<Victim> const& raxVictims, Handler::MeleeAttacker const& a = Attacker())
    {
        bProximity = xHandler.CheckMelee(a, raxVictims.data(), static_cast<int>(raxVictims.size()));
        return xHandler.GetSlot(Handler::ACTIVATION_MELEE);
    }
};

// Reach, height and cone with the initial tuning: the limit is 1.5, a
// corner reaches 1.5 times further, the vertical part of the direction
// stays below 0.56 (0.62 towards a lower victim), the cone is 45 degrees.
TEST(ZT_Actor_MoveTestsHandler_Melee, ReachHeightAndCone)
{
    ZT_Actor_MoveTestsHandler_TestWorld::World xWorld;
    struct Case
    {
        Tolva_Vector_3 xVictim;
        bool bChosen;
    };
    float const fSin50 = std::sin(50.0f * 3.14159265f / 180.0f), fCos50 = std::cos(50.0f * 3.14159265f / 180.0f);
    float const fSin40 = std::sin(40.0f * 3.14159265f / 180.0f), fCos40 = std::cos(40.0f * 3.14159265f / 180.0f);
    Case const axCases[] = {
        {{0.0f, 0.0f, 1.49f}, true},
        {{0.0f, 0.0f, 1.51f}, false},
        {{0.0f, 0.9f, 1.0f}, false},    // 0.9 lower: 0.67 of the direction
        {{0.0f, 0.5f, 1.0f}, true},     // 0.5 lower: 0.45
        {{0.0f, -0.6f, 1.0f}, true},    // 0.6 higher: 0.51
        {{0.0f, -0.7f, 1.0f}, false},   // 0.7 higher: 0.57, no allowance upwards
        {{0.0f, 0.0f, -1.0f}, false},   // behind
        {{fSin50, 0.0f, fCos50}, false},
        {{fSin40, 0.0f, fCos40}, true},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(testing::Message() << c.xVictim.x << " " << c.xVictim.y << " " << c.xVictim.z);
        Search s;
        Handler::Slot const& rxSlot = s.Run({At(c.xVictim)});
        EXPECT_EQ(c.bChosen ? Handler::MOVE_MELEE_KILL_BACK : Handler::MOVE_NONE, rxSlot.eMove);
        EXPECT_EQ(c.bChosen ? 7001u : 999u, rxSlot.uTargetGuid);
        EXPECT_TRUE(s.xHandler.IsMeleeCheckDone());
        EXPECT_TRUE(s.bProximity);   // all within 2.25
    }
    // A lower victim's kill starts at the attacker's height; the direction
    // points back at the attacker.
    Search s;
    Handler::Slot const& rxSlot = s.Run({At({0.0f, 0.5f, 1.0f})});
    EXPECT_EQ(0.0f, rxSlot.xPosition.y);
    EXPECT_EQ(1.0f, rxSlot.xPosition.z);
    EXPECT_LT(rxSlot.xDirection.z, 0.0f);
}

// The melee members come from tuning blueprint A (angles in degrees; an
// absent distance keeps the value held, an absent facing angle reads 0
// degrees) and the corner range from blueprint B; the distance to the
// emerge side struck from follows the cover's own and never exceeds it.
TEST(ZT_Actor_MoveTestsHandler_Melee, TuningFromTheBlueprints)
{
    constexpr unsigned int kuType = 0x43563E73u;
    using Params = std::vector<std::pair<unsigned int, float>>;
    struct Case
    {
        char const* szName;
        Params axA, axB;
        float fFacing, fLedgeFacing, fMaxDistance, fProneDistance, fEmergeSide, fCorner, fSafeHeight;
    };
    Case const axCases[] = {
        {"all given",
         {{0x958FDEEEu, 60.0f}, {0xAD63C418u, 90.0f}, {0x0BAB415Bu, 2.0f}, {0x3F804056u, 1.2f}, {0x309B321Eu, 0.8f}, {0x15EBB915u, 0.7f}},
         {{0x868EF905u, 2.0f}}, 0.5f, 0.0f, 2.0f, 1.2f, 0.8f, 2.0f, 0.7f},
        {"none given", {}, {}, 1.0f, 1.0f, 1.5f, 1.5f, 1.0f, 1.5f, 0.5f},
        {"emerge side follows the cover's", {{0xCE99C0E9u, 1.6f}}, {}, 1.0f, 1.0f, 1.5f, 1.5f, 1.6f, 1.5f, 0.5f},
        {"emerge side held to the cover's", {{0xCE99C0E9u, 0.6f}, {0x309B321Eu, 0.9f}}, {}, 1.0f, 1.0f, 1.5f, 1.5f, 0.6f, 1.5f, 0.5f},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        Handler::Test_Reset();
        Tolva_Blueprint& rxA = tolva_testblueprints::Add(kuType, 0x090A20D2u);
        for (auto const& rxParam : c.axA)
            tolva_testblueprints::Set(rxA, rxParam.first, rxParam.second);
        if (!c.axB.empty())
        {
            Tolva_Blueprint& rxB = tolva_testblueprints::Add(kuType, 0xCB825BC4u);
            for (auto const& rxParam : c.axB)
                tolva_testblueprints::Set(rxB, rxParam.first, rxParam.second);
        }
        Handler::Initialise(true);
        Handler::MeleeTuning const& t = Handler::GetMeleeTuning();
        EXPECT_NEAR(c.fFacing, t.fCosineMeleeFacingAngle, 1e-6f);
        EXPECT_NEAR(c.fLedgeFacing, t.fCosineMeleeLedgeFacingAngle, 1e-6f);
        EXPECT_FLOAT_EQ(c.fMaxDistance, t.fMeleeMaxDistance);
        EXPECT_FLOAT_EQ(c.fProneDistance, t.fMeleeProneMaxDistance);
        EXPECT_FLOAT_EQ(c.fEmergeSide, t.fDistanceToMeleeEmergeSide);
        EXPECT_FLOAT_EQ(c.fCorner, t.fCornerCoverRangeMultiplier);
        EXPECT_FLOAT_EQ(c.fSafeHeight, t.fMeleeSafeAllowanceHeight);
        EXPECT_FLOAT_EQ(2.0f, t.fMeleeOverCoverDistance);   // held
        Tolva_Blueprint_System::Reset();
    }
    // The search strikes within the cone read: 50 degrees off the facing
    // is in a 60-degree cone, not in the 45-degree one held before.
    ZT_Actor_MoveTestsHandler_TestWorld::World xWorld;
    float const fSin50 = std::sin(50.0f * 3.14159265f / 180.0f), fCos50 = std::cos(50.0f * 3.14159265f / 180.0f);
    Handler::Test_Reset();
    EXPECT_EQ(Handler::MOVE_NONE, Search().Run({At({fSin50, 0.0f, fCos50})}).eMove);
    tolva_testblueprints::Set(tolva_testblueprints::Add(kuType, 0x090A20D2u), 0x958FDEEEu, 60.0f);
    Handler::Initialise(true);
    EXPECT_EQ(Handler::MOVE_MELEE_KILL_BACK, Search().Run({At({fSin50, 0.0f, fCos50})}).eMove);
    Tolva_Blueprint_System::Reset();
    Handler::Test_Reset();
}

// At a cover corner the origin moves to the open side and the reach grows:
// 2.2 from the moved origin is a corner kill from the emerge position.
TEST(ZT_Actor_MoveTestsHandler_Melee, CornerKillsReachFurtherFromTheMovedOrigin)
{
    ZT_Actor_MoveTestsHandler_TestWorld::World xWorld;
    Tolva_Vector_3 const N(0.0f, 0.0f, -1.0f);   // the wall ahead, facing the actor
    struct Case
    {
        unsigned int uCoverState;
        float fDistance;
        int eMove;
        float fSide;
    };
    Case const axCases[] = {
        {1, 2.2f, Handler::MOVE_MELEE_KILL_CORNER_RIGHT, 1.0f},
        {2, 2.2f, Handler::MOVE_MELEE_KILL_CORNER_LEFT, -1.0f},
        {1, 2.3f, Handler::MOVE_NONE, 1.0f},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(testing::Message() << "state " << c.uCoverState << " at " << c.fDistance);
        Search s;
        s.xHandler.SetMeleeCoverFacts(N, 0.0f, Tolva_Vector_3(c.fSide, 0.0f, 0.5f), true);
        Handler::MeleeAttacker a = Attacker();
        a.uCoverState = c.uCoverState;
        Handler::Slot const& rxSlot = s.Run({At({c.fSide, 0.0f, c.fDistance})}, a);
        EXPECT_EQ(c.eMove, rxSlot.eMove);
        if (c.eMove == Handler::MOVE_NONE)
            continue;
        EXPECT_EQ(Tolva_Vector_3(c.fSide, 0.0f, 0.5f), rxSlot.xPosition);
        EXPECT_EQ(Tolva_Vector_3(c.fSide, 0.0f, 0.0f), rxSlot.xDirection);
    }
}

// The first qualifying actor in list order wins, though farther; each
// filter skips an actor and the search goes on to the next.
TEST(ZT_Actor_MoveTestsHandler_Melee, FirstInListWinsAndFiltersSkip)
{
    ZT_Actor_MoveTestsHandler_TestWorld::World xWorld;
    Search s;
    EXPECT_EQ(7002u, s.Run({At({0.0f, 0.0f, 1.4f}, 7002), At({0.0f, 0.0f, 1.0f}, 7003)}).uTargetGuid);

    auto const skipped = [](auto fnSpoil) {
        Victim v = At({0.0f, 0.0f, 1.0f}, 7004);
        fnSpoil(v);
        return v;
    };
    std::vector<Victim> const axSpoiled = {
        skipped([](Victim& v) { v.uGuid = kuAttacker; }),
        skipped([](Victim& v) { v.uAllegiance = 0; }),
        skipped([](Victim& v) { v.fHealth = 0.0f; }),
        skipped([](Victim& v) { v.bActive = false; }),
        skipped([](Victim& v) { v.fMeleeProtectionStamp = 99.5f; }),
        skipped([](Victim& v) { v.bNotAttackable = true; }),
        skipped([](Victim& v) { v.bOnLadder = true; }),
        skipped([](Victim& v) { v.bHanging = true; }),
        skipped([](Victim& v) { v.usAnimationState = 0x0FBEu; }),   // 62 and 62
        skipped([](Victim& v) { v.uMeleePartner = 1; }),
        skipped([](Victim& v) { v.uPendingMeleeTarget = 1; }),
        skipped([](Victim& v) { v.bMeleeRequestedOrRunning = true; }),
        skipped([](Victim& v) { v.fMeleeCooldown = 0.1f; }),
        skipped([](Victim& v) { v.bPlayerMeleeImmune = true; }),
        skipped([](Victim& v) { v.bCarryingWounded = true; }),
        skipped([](Victim& v) { v.bPickedUpAsWounded = true; }),
        skipped([](Victim& v) { v.xPosition = Tolva_Vector_3(0.0f, 0.0f, -1.0f); }),
    };
    for (size_t i = 0; i < axSpoiled.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "filter " << i);
        Search xOne;
        std::vector<Victim> axList = {axSpoiled[i], At({0.0f, 0.0f, 1.45f}, 7005)};
        EXPECT_EQ(7005u, xOne.Run(axList).uTargetGuid);
    }
    // One field at 63 is enough.
    Search xField;
    Victim v = At({0.0f, 0.0f, 1.0f});
    v.usAnimationState = 63u << 6;
    EXPECT_EQ(7001u, xField.Run({v}).uTargetGuid);
    // The attacker's cool-down or the adversarial switch: no search at all.
    for (int i = 0; i < 2; ++i)
    {
        Search xNone;
        Handler::MeleeAttacker a = Attacker();
        if (i == 0)
            a.fMeleeCooldown = 0.2f;
        else
            a.bAdversarialMP = true, a.bAdversarialMeleeOn = false;
        EXPECT_EQ(Handler::MOVE_NONE, xNone.Run({At({0.0f, 0.0f, 1.0f})}, a).eMove);
        EXPECT_FALSE(xNone.xHandler.IsMeleeCheckDone());
    }
}

// Front or back by the victim's facing; knock-out victims keep ground
// kills but a hanging attacker gets no ledge kill on them; the tilted
// ladder allows none.
TEST(ZT_Actor_MoveTestsHandler_Melee, MoveChoiceKnockOutsAndLadders)
{
    ZT_Actor_MoveTestsHandler_TestWorld::World xWorld;
    Search xFront;
    Victim v = At({0.0f, 0.0f, 1.0f});
    v.xForward = Tolva_Vector_3(0.0f, 0.0f, -1.0f);
    EXPECT_EQ(Handler::MOVE_MELEE_KILL_FRONT, xFront.Run({v}).eMove);

    Search xKnockOut;
    v.bNonLethalMelee = true;
    EXPECT_EQ(Handler::MOVE_MELEE_KILL_FRONT, xKnockOut.Run({v}).eMove);

    // Hanging: the origin is the ledge point (offset (0, 1.13, -0.47) in
    // actor space subtracted), the victim level with it.
    for (bool bKnockOut : {false, true})
    {
        SCOPED_TRACE(bKnockOut);
        Search xLedge(Tolva_Vector_3(0.0f, 1.13f, -0.47f));
        Handler::MeleeAttacker a = Attacker();
        a.iTraversalState = 2;
        a.bTraversing = true;
        Victim w = At({0.0f, 0.0f, 1.0f});
        w.bNonLethalMelee = bKnockOut;
        EXPECT_EQ(bKnockOut ? Handler::MOVE_NONE : Handler::MOVE_MELEE_KILL_LEDGE, xLedge.Run({w}, a).eMove);
    }

    Search xLadder;
    Handler::MeleeAttacker a = Attacker();
    a.iTraversalState = 14;
    a.bTraversing = true;
    a.bHasLadder = true;
    a.bTiltedLadder = true;
    EXPECT_EQ(Handler::MOVE_NONE, xLadder.Run({At({0.0f, 0.0f, 1.0f})}, a).eMove);
    EXPECT_FALSE(xLadder.xHandler.IsMeleeCheckDone());
}

// The way must be clear: a wall between skips the victim (the next one is
// tried); a hit on the victim's own loose body counts as clear.
TEST(ZT_Actor_MoveTestsHandler_Melee, ObstaclesBetweenSkipTheVictim)
{
    ZT_Actor_MoveTestsHandler_TestWorld::World xWorld;
    xWorld.Add({-0.1f, -2.0f, 0.9f}, {0.1f, 0.0f, 1.0f});   // a post in front, not to the right
    Search s;
    EXPECT_EQ(7002u, s.Run({At({0.0f, 0.0f, 1.3f}), At({0.9f, 0.0f, 1.0f}, 7002)}).uTargetGuid);

    ZT_Actor_MoveTestsHandler_TestWorld::World xBodyWorld;
    auto& rxBody = xBodyWorld.Add({-0.3f, -2.0f, 0.5f}, {0.3f, 0.0f, 0.6f});
    rxBody.eKind = ZT_Actor_MoveTestsHandler_Probes::HIT_LOOSE_BODY;
    rxBody.uGuid = 7001;
    Search xBody;
    EXPECT_EQ(7001u, xBody.Run({At({0.0f, 0.0f, 1.2f})}).uTargetGuid);
}

// The over-cover tests. Simple: beyond the wall offset and across the
// cover line. Opposing: the raised line from the target meets a face
// turned towards the cover, or a side wall that gives a corner state.
TEST(ZT_Actor_MoveTestsHandler_Melee, OverCoverSimpleAndOpposingTests)
{
    Tolva_Vector_3 const N(0.0f, 0.0f, -1.0f);   // the low wall ahead faces -z
    Tolva_Vector_3 const A(0.0f, 0.0f, 0.0f);
    int eState = 0;
    // Window distance 0.25: the cover line at z = 1.0.
    EXPECT_TRUE(Handler::IsSuitableOverCoverMeleeTarget(A, {0.0f, 0.0f, 1.5f}, true, 0.25f, N, eState, false, 1, 999));
    EXPECT_FALSE(Handler::IsSuitableOverCoverMeleeTarget(A, {0.0f, 0.0f, 0.9f}, true, 0.25f, N, eState, false, 1, 999));
    EXPECT_FALSE(Handler::IsSuitableOverCoverMeleeTarget(A, {0.0f, 0.0f, 1.5f}, false, 0.25f, N, eState, false, 1, 999));

    struct Case
    {
        Tolva_Vector_3 xBlockMin, xBlockMax;
        uint32_t uGuid;
        bool bSuitable;
        int eState;
    };
    // The target at z = 2, the attacker at 0: the line runs -z.
    Case const axCases[] = {
        {{-1.0f, -1.0f, 0.9f}, {1.0f, 0.0f, 1.1f}, 999, true, 0},     // a wall between: normal +z faces the cover
        {{-1.0f, -1.0f, -0.2f}, {1.0f, 0.0f, 0.1f}, 1, false, 0},     // only the attacker itself
        {{-1.0f, -1.0f, 5.0f}, {1.0f, 0.0f, 6.0f}, 999, false, 0},    // nothing between
    };
    for (size_t i = 0; i < std::size(axCases); ++i)
    {
        Case const& c = axCases[i];
        SCOPED_TRACE(i);
        ZT_Actor_MoveTestsHandler_TestWorld::World xWorld;
        auto& rxBlock = xWorld.Add(c.xBlockMin, c.xBlockMax);
        rxBlock.uGuid = c.uGuid;
        rxBlock.bActor = c.uGuid != 999;
        eState = 0;
        EXPECT_EQ(c.bSuitable, Handler::IsSuitableOverCoverMeleeTarget(A, {0.0f, 0.0f, 2.0f}, true, 0.25f, N, eState, true, 1, 5));
        EXPECT_EQ(c.eState, eState);
    }
    {
        // The ignored entity is looked through: the wall behind it counts.
        ZT_Actor_MoveTestsHandler_TestWorld::World xWorld;
        auto& rxIgnored = xWorld.Add({-1.0f, -1.0f, 1.4f}, {1.0f, 0.0f, 1.6f});
        rxIgnored.uGuid = 5;
        rxIgnored.bActor = true;
        EXPECT_FALSE(Handler::IsSuitableOverCoverMeleeTarget(A, {0.0f, 0.0f, 2.0f}, true, 0.25f, N, eState, true, 1, 5));
        xWorld.Add({-1.0f, -1.0f, 0.9f}, {1.0f, 0.0f, 1.1f});
        EXPECT_TRUE(Handler::IsSuitableOverCoverMeleeTarget(A, {0.0f, 0.0f, 2.0f}, true, 0.25f, N, eState, true, 1, 5));
    }
    {
        // A side wall between (its normal across the cover's): not
        // suitable, and the corner state of the side it faces.
        ZT_Actor_MoveTestsHandler_TestWorld::World xWorld;
        xWorld.Add({0.9f, -1.0f, 0.0f}, {1.1f, 0.0f, 2.0f});
        xWorld.Add({-1.1f, -1.0f, 0.0f}, {-0.9f, 0.0f, 2.0f});
        for (float fSide : {1.0f, -1.0f})
        {
            eState = 0;
            EXPECT_FALSE(Handler::IsSuitableOverCoverMeleeTarget({0.0f, 0.0f, 1.0f}, {2.0f * fSide, 0.0f, 1.0f}, true, 0.25f, N, eState, true, 1, 999));
            EXPECT_EQ(fSide > 0.0f ? 1 : 2, eState);
        }
    }
}

// The server's helpers: the height change by type (0.3 apart is unsafe for
// front and back kills), and the room the full animation needs.
TEST(ZT_Actor_MoveTestsHandler_Melee, HeightAdjustmentAndSafeAnimation)
{
    struct Case
    {
        float fAttackerY, fVictimY;
        int iType;
        float fAdjustment;
        bool bUnsafe;
    };
    Case const axCases[] = {
        {0.0f, 0.3f, ZT_MELEE_FRONT, 0.3f * 0.55f, true},   // the victim lower (y down)
        {0.0f, -0.3f, ZT_MELEE_BACK, 0.0f, true},
        {0.0f, 0.2f, ZT_MELEE_BACK, 0.2f * 0.55f, false},
        {0.0f, -0.4f, ZT_MELEE_FOLIAGE, 0.4f, false},
        {0.0f, 0.4f, ZT_MELEE_FOLIAGE, 0.0f, false},
        {0.0f, 0.4f, ZT_MELEE_COVER, 0.0f, false},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.iType << " victim y " << c.fVictimY);
        bool bUnsafe = !c.bUnsafe;
        EXPECT_FLOAT_EQ(c.fAdjustment, Handler::MeleeDesiredHeightAdjustment({0.0f, c.fAttackerY, 0.0f}, {0.0f, c.fVictimY, 1.0f}, c.iType, bUnsafe));
        EXPECT_EQ(c.bUnsafe, bUnsafe);
    }

    ZT_Actor_MoveTestsHandler_TestWorld::World xWorld;
    Tolva_Vector_3 const xForward(0.0f, 0.0f, 1.0f);
    EXPECT_TRUE(Handler::MeleeShouldUseSafeAnim({0.0f, 0.0f, 0.0f}, xForward, -1));   // no character box
    xWorld.SetBox(Handler::kuPlayerStandingBox, {{-0.3f, -1.8f, -0.3f}, {0.3f, 0.0f, 0.3f}});
    xWorld.AddFloor();
    EXPECT_FALSE(Handler::MeleeShouldUseSafeAnim({0.0f, 0.0f, 0.0f}, xForward, -1));
    xWorld.Add({0.45f, -2.0f, -1.0f}, {0.6f, 0.0f, 1.0f});   // a wall within the widened sides
    EXPECT_TRUE(Handler::MeleeShouldUseSafeAnim({0.0f, 0.0f, 0.0f}, xForward, -1));
    EXPECT_FALSE(Handler::MeleeShouldUseSafeAnim({-0.2f, 0.0f, 0.0f}, xForward, -1));
}

// Over a low wall with window space the reach is 2 and the kill starts at
// the wall; at the top of a ladder the origin is the ladder's top end and
// the actor must stand at the top exit.
TEST(ZT_Actor_MoveTestsHandler_Melee, OverCoverKillsAndLadderTops)
{
    ZT_Actor_MoveTestsHandler_TestWorld::World xWorld;
    Search xOver;
    xOver.xHandler.SetMeleeCoverFacts(Tolva_Vector_3(0.0f, 0.0f, -1.0f), 0.25f, Tolva_Vector_3(), false);
    Handler::MeleeAttacker a = Attacker();
    a.bWindowSpace = true;
    Handler::Slot const& rxOver = xOver.Run({At({0.0f, 0.0f, 1.8f})}, a);
    EXPECT_EQ(Handler::MOVE_MELEE_KILL_COVER, rxOver.eMove);
    EXPECT_FLOAT_EQ(-0.15f, rxOver.xPosition.z);
    EXPECT_EQ(Tolva_Vector_3(0.0f, 0.0f, -1.0f), rxOver.xDirection);
    Search xNotAcross;   // on the near side of the cover line: only the ground reach
    xNotAcross.xHandler.SetMeleeCoverFacts(Tolva_Vector_3(0.0f, 0.0f, -1.0f), 1.5f, Tolva_Vector_3(), false);
    EXPECT_EQ(Handler::MOVE_NONE, xNotAcross.Run({At({0.0f, 0.0f, 1.8f})}, a).eMove);

    // Ends at y 0 and -3 (the top); the top exit 1.89 below and 0.45 behind.
    for (bool bAtExit : {true, false})
    {
        SCOPED_TRACE(bAtExit);
        Search xLadder(bAtExit ? Tolva_Vector_3(0.0f, -1.11f, -0.45f) : Tolva_Vector_3(0.0f, -0.5f, -0.45f));
        Handler::MeleeAttacker b = Attacker();
        b.iTraversalState = 14;
        b.bTraversing = true;
        b.bHasLadder = true;
        b.axLadderEnds[0] = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        b.axLadderEnds[1] = Tolva_Vector_3(0.0f, -3.0f, 0.0f);
        Handler::Slot const& rxSlot = xLadder.Run({At({0.0f, -3.0f, 1.0f})}, b);
        EXPECT_EQ(bAtExit ? Handler::MOVE_MELEE_KILL_BACK : Handler::MOVE_NONE, rxSlot.eMove);
    }
}
} // namespace zt_actor_movetestshandler_melee_test
