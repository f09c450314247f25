// The game's line-of-sight tests: which entity kinds each keeps, ignore
// lists, and the tagging test's bound at the first wall.
#include "Project/Tamber4/Game/Independent/Core/ZT_LOS.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Tagging_System.h"
#include "Tests/Tolva/Independent/Core/Tolva_LOS_TestWorld.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"

#include <gtest/gtest.h>

namespace zt_los_test
{
using namespace Tolva_LOS_TestWorld;

// The low hex digit of each identifier, 1 to 6, also picks the body's guid in Only(), so the
// digits must stay distinct for failures to name the right class.
constexpr unsigned short kusBarrel = 0x8001;   // physics object
constexpr unsigned short kusLift = 0x8002;
constexpr unsigned short kusCrate = 0x8003;    // container
constexpr unsigned short kusRagdoll = 0x8004;
constexpr unsigned short kusSoldier = 0x8005;  // taggable actor
// SetUp leaves this one out on purpose; it stands for a class the table has no entry for, which
// the tests below treat as ZT_LOS_KIND_OTHER.
constexpr unsigned short kusUnknown = 0x8006;  // registered by no one

class ZT_LOSTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Install();
        // The class table is static and outlives a test, so it is emptied before registering; a
        // table left full by another test would make the registrations below fail.
        ZT_LOS::Test_Reset();
        ASSERT_TRUE(ZT_LOS::RegisterEntityClass(kusBarrel, ZT_LOS_KIND_PHYSICS));
        ASSERT_TRUE(ZT_LOS::RegisterEntityClass(kusLift, ZT_LOS_KIND_LIFT));
        ASSERT_TRUE(ZT_LOS::RegisterEntityClass(kusCrate, ZT_LOS_KIND_CONTAINER));
        ASSERT_TRUE(ZT_LOS::RegisterEntityClass(kusRagdoll, ZT_LOS_KIND_RAGDOLL));
        ASSERT_TRUE(ZT_LOS::RegisterEntityClass(kusSoldier, ZT_LOS_KIND_TAGGABLE | ZT_LOS_KIND_ACTOR));
        // The ray runs from the origin along +x with a reach of 100, so a body's distance is
        // simply its x. That 100 is also the hit distance an answer carries when nothing is hit.
        m_xQuery.Initialise(Tolva_Vector_3(0, 0, 0), Tolva_Vector_3(1, 0, 0), 0, 100.0f);
    }
    void TearDown() override
    {
        ZT_LOS::Test_Reset();
        Uninstall();
    }
    // One body of the class at a distance; guid 10 + class low bits.
    static void Only(unsigned short usClass, float fDistance)
    {
        // Replaces the whole list, so bodies of an earlier case cannot linger. kusSoldier (0x8005)
        // gets guid 10 + 5 = 15; the added 10 keeps guids away from 0, which means that no entity
        // was hit.
        s_axBodies = {{10u + (usClass & 0xFu), fDistance, usClass, true}};
    }

    Tolva_LOS_InputData m_xQuery;
};

// Each case puts one body at 3 in front of a wall at 8. A test that wants the class answers 3 with
// the body's guid; one that refuses it has to look past the body and answer 8 with guid 0.
TEST_F(ZT_LOSTest, EachTestKeepsOnlyItsEntityKinds)
{
    using TestFn = bool (*)(const Tolva_LOS_InputData*, Tolva_LOS_OutputData*);
    struct Case
    {
        char const* szName;
        TestFn pfnTest;
        unsigned short usClass;
        bool bHitsEntity;
    };
    // The functions with further defaulted parameters are wrapped, since a function pointer does
    // not carry default arguments. The lambdas capture nothing, which is what lets them convert to
    // TestFn.
    TestFn const pfnPhysics = [](const Tolva_LOS_InputData* i, Tolva_LOS_OutputData* o) { return ZT_LOS::TestAgainstEnvPlusPhysicsAndLiftsObj(i, o); };
    TestFn const pfnContainers = [](const Tolva_LOS_InputData* i, Tolva_LOS_OutputData* o) { return ZT_LOS::TestAgainstEnvAndContainers(i, o); };
    TestFn const pfnBarRagdolls = &ZT_LOS::TestAgainstEverythingBarRagdolls;
    TestFn const pfnAlmost = [](const Tolva_LOS_InputData* i, Tolva_LOS_OutputData* o) { return ZT_LOS::TestAgainstAlmostEverything(i, o); };
    // Passes a kind mask as well, which narrows the test to physics objects: the soldier in its
    // way is refused and the wall answers.
    TestFn const pfnPhysicsKind = [](const Tolva_LOS_InputData* i, Tolva_LOS_OutputData* o) { return ZT_LOS::TestAgainstAlmostEverything(i, o, ZT_LOS_KIND_PHYSICS); };
    TestFn const pfnRagdolls = &ZT_LOS::TestAgainstRagdolls;
    TestFn const pfnTagging = &ZT_LOS::TestAgainstEntitiesForTagging;
    // The unknown class is hit by the test that bars ragdolls because that test works by
    // exclusion, while the others name the kinds they want.
    Case const axCases[] = {
        {"physics: barrel", pfnPhysics, kusBarrel, true},
        {"physics: lift", pfnPhysics, kusLift, true},
        {"physics: crate", pfnPhysics, kusCrate, false},
        {"containers: crate", pfnContainers, kusCrate, true},
        {"containers: barrel", pfnContainers, kusBarrel, false},
        {"bar ragdolls: soldier", pfnBarRagdolls, kusSoldier, true},
        {"bar ragdolls: unknown class", pfnBarRagdolls, kusUnknown, true},
        {"bar ragdolls: ragdoll", pfnBarRagdolls, kusRagdoll, false},
        {"almost everything: ragdoll", pfnAlmost, kusRagdoll, true},
        {"almost everything, physics kind: soldier", pfnPhysicsKind, kusSoldier, false},
        {"ragdolls: ragdoll", pfnRagdolls, kusRagdoll, true},
        {"ragdolls: barrel", pfnRagdolls, kusBarrel, false},
        {"tagging: soldier", pfnTagging, kusSoldier, true},
        {"tagging: barrel", pfnTagging, kusBarrel, false},
    };
    for (Case const& rxCase : axCases)
    {
        s_axWalls = {{8.0f, 0}};
        Only(rxCase.usClass, 3.0f);
        Tolva_LOS_OutputData xAnswer;
        bool const bHit = rxCase.pfnTest(&m_xQuery, &xAnswer);
        // The ragdoll test is recognised by its pointer, because a miss looks different there: it
        // leaves walls out, so it can return false with the wall still in place.
        bool const bRagdollsOnly = rxCase.pfnTest == pfnRagdolls;
        // A wall counts as a hit. "tagging: barrel" expects false || true = true, from the wall,
        // whereas "ragdolls: barrel" expects false || false = false.
        EXPECT_EQ(rxCase.bHitsEntity || !bRagdollsOnly, bHit) << rxCase.szName;
        if (rxCase.bHitsEntity)
        {
            EXPECT_FLOAT_EQ(3.0f, xAnswer.fHitDistance) << rxCase.szName;
            EXPECT_EQ(s_axBodies[0].uGuid, xAnswer.uHitGuid) << rxCase.szName;
            EXPECT_EQ(0, xAnswer.ucEnvironmentHit) << rxCase.szName; // the entity was nearer
        }
        else if (!bRagdollsOnly)
        {
            EXPECT_FLOAT_EQ(8.0f, xAnswer.fHitDistance) << rxCase.szName; // the wall
            EXPECT_EQ(0u, xAnswer.uHitGuid) << rxCase.szName;
            EXPECT_EQ(1, xAnswer.ucEnvironmentHit) << rxCase.szName;
        }
        else
            EXPECT_FLOAT_EQ(100.0f, xAnswer.fHitDistance) << rxCase.szName; // walls are not asked
    }
}

TEST_F(ZT_LOSTest, IgnoredGuidsAndEntitiesBehindTheWallAreNotHit)
{
    s_axWalls = {{5.0f, 0}};
    // In order along the ray: barrel 21 at 2, barrel 22 at 3, the wall at 5, soldier 23 at 7.
    // Ignoring 21 leaves 22 as the nearest; ignoring both leaves the wall.
    s_axBodies = {{21, 2.0f, kusBarrel, true}, {22, 3.0f, kusBarrel, true}, {23, 7.0f, kusSoldier, true}};
    Tolva_LOS_OutputData xAnswer;
    unsigned int const auIgnore[] = {21};
    EXPECT_TRUE(ZT_LOS::TestAgainstEnvPlusPhysicsAndLiftsObj(&m_xQuery, &xAnswer, 1, auIgnore));
    EXPECT_EQ(22u, xAnswer.uHitGuid);
    m_xQuery.uIgnoreGuid = 22; // the query's own ignore guid as well
    // The answer object is reused with guid 22 still in it, so this also checks that a call clears
    // the old guid when only the wall is hit.
    EXPECT_TRUE(ZT_LOS::TestAgainstEnvPlusPhysicsAndLiftsObj(&m_xQuery, &xAnswer, 1, auIgnore));
    EXPECT_EQ(0u, xAnswer.uHitGuid);
    EXPECT_FLOAT_EQ(5.0f, xAnswer.fHitDistance);

    // The soldier stands behind the wall: tagging sees the wall only, and counts.
    unsigned int const uBefore = ZT_LOS::GetTaggingTestCount();
    EXPECT_TRUE(ZT_LOS::TestAgainstEntitiesForTagging(&m_xQuery, &xAnswer));
    EXPECT_EQ(0u, xAnswer.uHitGuid);
    EXPECT_EQ(1, xAnswer.ucEnvironmentHit);
    // Compared with the count taken just before, so the physics tests above cannot disturb the
    // check.
    EXPECT_EQ(uBefore + 1, ZT_LOS::GetTaggingTestCount());

    // Nothing at all: no hit, the reach stands.
    s_axWalls.clear();
    s_axBodies.clear();
    // The answer still holds the wall's 5 from the call before; a miss must put the distance back
    // to the full reach.
    EXPECT_FALSE(ZT_LOS::TestAgainstEverythingBarRagdolls(&m_xQuery, &xAnswer));
    EXPECT_FLOAT_EQ(100.0f, xAnswer.fHitDistance);
    // A null query is answered with false instead of being read.
    EXPECT_FALSE(ZT_LOS::TestAgainstEnvAndContainers(nullptr, &xAnswer));
}

// The tagging system's classes (actors, traps, vehicles) are hit by the
// tagging test alone; kinds a class had before are kept (the actor class is
// this fixture's barrel class too), and other classes stay untaggable.
TEST_F(ZT_LOSTest, TheTaggingSystemsClassesAreHitByTheTaggingTest)
{
    // Adds to the kinds a class already has, unlike RegisterEntityClass, which replaces them. The
    // barrel check after the loop depends on this.
    ZT_Actor_Tagging_System::RegisterTaggableClasses();
    unsigned int uCount = 0;
    unsigned short const* const pusClasses = ZT_Actor_Tagging_System::GetTaggableClasses(uCount);
    // Pins the size of the list, so adding or removing a taggable class has to be followed here.
    ASSERT_EQ(uCount, 11u);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        s_axWalls = {{8.0f, 0}};
        Only(pusClasses[u], 3.0f);
        Tolva_LOS_OutputData xAnswer;
        EXPECT_TRUE(ZT_LOS::TestAgainstEntitiesForTagging(&m_xQuery, &xAnswer)) << pusClasses[u];
        EXPECT_EQ(s_axBodies[0].uGuid, xAnswer.uHitGuid) << pusClasses[u];
        // The container test serves as the counter-check because none of these classes is a
        // container. The physics test would not do: the barrel class is in the list and keeps its
        // physics kind.
        ZT_LOS::TestAgainstEnvAndContainers(&m_xQuery, &xAnswer);
        EXPECT_EQ(0u, xAnswer.uHitGuid) << pusClasses[u];
    }
    EXPECT_EQ(ZT_LOS::GetEntityClassKinds(kusBarrel), ZT_LOS_KIND_PHYSICS | ZT_LOS_KIND_TAGGABLE | ZT_LOS_KIND_ACTOR);
    for (unsigned short const usClass : {kusLift, kusCrate, kusUnknown})
    {
        s_axWalls = {{8.0f, 0}};
        Only(usClass, 3.0f);
        Tolva_LOS_OutputData xAnswer;
        ZT_LOS::TestAgainstEntitiesForTagging(&m_xQuery, &xAnswer);
        EXPECT_EQ(0u, xAnswer.uHitGuid) << usClass;
        EXPECT_EQ(1, xAnswer.ucEnvironmentHit) << usClass;
    }
}

// Where the populations walk only the classes a test wants, every test
// answers as it does when it meets and refuses each entity itself, and the
// walk visits only the entities of the kinds wanted (runs of one class and
// classes met again after another included).
TEST_F(ZT_LOSTest, TheWalkOfWantedClassesAnswersAsTheWholeWalk)
{
    using TestFn = bool (*)(const Tolva_LOS_InputData*, Tolva_LOS_OutputData*);
    struct Case
    {
        char const* szName;
        TestFn pfnTest;
        // Bodies the class walk should visit, counted by class alone. Three barrels and a lift
        // make 4, and ignoring guid 34 leaves it at 4 because the ignore list is applied to a body
        // already visited.
        int iVisits;
    };
    // Static so that the lambda below can use it without a capture, which would stop it converting
    // to TestFn.
    static unsigned int const auIgnored[] = {34u};
    Case const axCases[] = {
        {"physics and lifts", [](const Tolva_LOS_InputData* i, Tolva_LOS_OutputData* o) { return ZT_LOS::TestAgainstEnvPlusPhysicsAndLiftsObj(i, o); }, 4},
        {"physics and lifts, one ignored",
         [](const Tolva_LOS_InputData* i, Tolva_LOS_OutputData* o) { return ZT_LOS::TestAgainstEnvPlusPhysicsAndLiftsObj(i, o, 1, auIgnored); }, 4},
        {"containers", [](const Tolva_LOS_InputData* i, Tolva_LOS_OutputData* o) { return ZT_LOS::TestAgainstEnvAndContainers(i, o); }, 1},
        {"bar ragdolls", &ZT_LOS::TestAgainstEverythingBarRagdolls, 8},
        {"ragdolls", &ZT_LOS::TestAgainstRagdolls, 1},
        {"tagging", &ZT_LOS::TestAgainstEntitiesForTagging, 2},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_LOS_OutputData axAnswers[2];
        bool abHits[2] = {};
        // The first pass walks every body, the second only the wanted classes; both get the same
        // world, so their answers can be compared field by field.
        for (int iOffer = 0; iOffer < 2; ++iOffer)
        {
            s_axWalls = {{20.0f, 0}};
            // Soldiers 31 and 32 form a run of one class, and barrel 39 comes after other classes
            // have followed 34 and 35. In both pairs the nearer body is not simply the first or
            // last listed, and the wall at 20 lies behind them all.
            s_axBodies = {{31, 9.0f, kusSoldier, true}, {32, 8.0f, kusSoldier, true}, {33, 7.0f, kusCrate, true},  {34, 2.0f, kusBarrel, true},
                          {35, 6.0f, kusBarrel, true},  {36, 3.0f, kusLift, false},   {37, 5.0f, kusRagdoll, true}, {38, 4.0f, kusUnknown, true},
                          {39, 4.5f, kusBarrel, true}};
            OfferClassWalk(iOffer == 1);
            abHits[iOffer] = rxCase.pfnTest(&m_xQuery, &axAnswers[iOffer]);
            if (iOffer == 1)
                EXPECT_EQ(rxCase.iVisits, s_iClassWalkVisits) << rxCase.szName;
        }
        EXPECT_EQ(abHits[0], abHits[1]) << rxCase.szName;
        EXPECT_EQ(axAnswers[0].fHitDistance, axAnswers[1].fHitDistance) << rxCase.szName;
        EXPECT_EQ(axAnswers[0].uHitGuid, axAnswers[1].uHitGuid) << rxCase.szName;
        EXPECT_EQ(axAnswers[0].ucEnvironmentHit, axAnswers[1].ucEnvironmentHit) << rxCase.szName;
    }
}

TEST_F(ZT_LOSTest, TheClassTableRefusesKindsZeroAndAFullTable)
{
    // Kinds of 0 are refused and take no slot; the class goes on reading as ZT_LOS_KIND_OTHER,
    // like one never registered.
    EXPECT_FALSE(ZT_LOS::RegisterEntityClass(0x9000, 0));
    EXPECT_EQ(static_cast<unsigned int>(ZT_LOS_KIND_OTHER), ZT_LOS::GetEntityClassKinds(0x9000));
    // Registering a known class overwrites its entry in place and uses no further slot, so five
    // are still taken when the filling starts.
    EXPECT_TRUE(ZT_LOS::RegisterEntityClass(kusBarrel, ZT_LOS_KIND_LIFT)); // replaces
    EXPECT_EQ(static_cast<unsigned int>(ZT_LOS_KIND_LIFT), ZT_LOS::GetEntityClassKinds(kusBarrel));
    unsigned int uAdded = 0;
    // Offers as many new classes as the table can hold, so the last five must be refused. The
    // capacity has to stay below 0x7000, or the unsigned short would wrap past 0xFFFF and the loop
    // would not end.
    for (unsigned short us = 0x9000; us < 0x9000 + ZT_LOS::kuMaxEntityClasses; ++us)
        uAdded += ZT_LOS::RegisterEntityClass(us, ZT_LOS_KIND_PHYSICS) ? 1 : 0;
    EXPECT_EQ(ZT_LOS::kuMaxEntityClasses - 5, uAdded);
}
class ZT_LOSConsoleTest : public Tolva_CommandConsole_TestSupport::Fixture
{
};

TEST_F(ZT_LOSConsoleTest, TheTaggingCountIsShownReadOnly)
{
    ZT_LOS::Test_Reset();
    ZT_LOS::AddCmdsAndVars();
    Tolva_LOS_TestWorld::Install();
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(Tolva_Vector_3(0, 0, 0), Tolva_Vector_3(1, 0, 0), 0, 10.0f);
    Tolva_LOS_OutputData xAnswer;
    // Run only to raise the count to 1; what the ray meets does not matter. A count of 1 differs
    // from both the reset value 0 and the 7 written below, so the check would notice either.
    ZT_LOS::TestAgainstEntitiesForTagging(&xQuery, &xAnswer);
    Tolva_LOS_TestWorld::Uninstall();
    Tolva_CommandConsole::Execute(L"ZT.LOS.TaggingTests 7");
    EXPECT_EQ(1u, ZT_LOS::GetTaggingTestCount());
    // Done in the test body, while the console set up by the fixture is still there.
    ZT_LOS::RemoveCmdsAndVars();
    ZT_LOS::Test_Reset();
}
} // namespace zt_los_test
