/*
 * Checks the brain's direction, stopping, threat and node rules one at a time. Directions are
 * stored by a Set call and worked on by an Update call that takes a facts struct and a time step,
 * so the tests pass in numbers and compare angles in degrees. Movement transitions go into a
 * message queue shared by the whole process, which the tests that use it empty before and after.
 * The threat tests share a fixture that clears the vision records and installs neighbours naming
 * guid 500 as an AI actor; 999 stands for no one throughout.
 */
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceData.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Hearing.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kovo_project_brain_directions_test
{
using Brain = Kovo_Project_Brain;
constexpr unsigned int kuOwner = 61;
constexpr float kfDegree = 3.14159265f / 180.0f;

class Owner : public Kovo_Brain_OwnerInterface
{
public:
    unsigned int GetOwnerGuid() const override { return kuOwner; }
};

class AIActors : public Kovo_Project_BrainNeighbours
{
public:
    bool IsAIActor(unsigned int uGuid) const override { return uGuid == 500; }
};

// A horizontal direction at a heading (degrees) from +z toward +x.
Tolva_Vector_3 Heading(float fDegrees)
{
    return Tolva_Vector_3(std::sin(fDegrees * kfDegree), 0.0f, std::cos(fDegrees * kfDegree));
}

float AngleBetween(Tolva_Vector_3 const& a, Tolva_Vector_3 const& b)
{
    // Expects unit vectors. Rounding can lift the dot of two equal directions just above 1, where
    // acos gives NaN, so it is capped. The result has no sign: 21 means 21 degrees to either side.
    return std::acos(std::fmin(1.0f, a.Dot(b))) / kfDegree;
}

TEST(Kovo_Project_BrainDirections, ContextRanksAndLookRequests)
{
    struct Case
    {
        unsigned int uCurrent, uNew;
        bool bWins;
    };
    // The rank doesn't follow the numbers. 1000 gives way to none of the contexts tried, 1001
    // gives way to 1000 but not to 5, and 7 gives way to both. Among the low ones 2 replaces 1 but
    // holds against 5, and 5 replaces 6.
    Case const axCases[] = {
        {1000, 1000, false}, {1000, 1001, false}, {1000, 3, false}, {1001, 1000, true}, {1001, 1001, false},
        {1001, 5, false},    {7, 1001, true},     {7, 1000, true},  {0, 5, true},       {1, 6, true},
        {6, 5, true},        {2, 5, false},       {3, 6, false},    {1, 2, true},       {2, 1, false},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(Brain::IsPosAndOriContextHigherPriority(rxCase.uCurrent, rxCase.uNew), rxCase.bWins)
            << rxCase.uCurrent << " then " << rxCase.uNew;

    Owner xOwner;
    Brain xBrain{&xOwner};
    xBrain.SetLookDirection(Tolva_Vector_3(0.0f, 0.0f, 4.0f), {false, 1000});
    EXPECT_EQ(xBrain.GetLookContext(), 1000u);
    EXPECT_FLOAT_EQ(xBrain.GetBrainLookDirection().z, 1.0f) << "stored normalised";
    xBrain.SetLookDirection(Heading(90.0f), {false, 1000});
    EXPECT_FLOAT_EQ(xBrain.GetBrainLookDirection().z, 1.0f) << "nothing beats context 1000";
    xBrain.SetLookDirection(Tolva_Vector_3(0.0f, 0.0f, 1e-4f), {true, 2});
    EXPECT_FLOAT_EQ(xBrain.GetBrainLookDirection().z, 1.0f) << "a near-zero vector changes nothing, forced or not";
    // EXPECT_FLOAT_EQ fails on NaN, so z still at 1 shows that the bad vector was refused before
    // it could be normalised and stored.
    xBrain.SetLookDirection(Tolva_Vector_3(NAN, 0.0f, 1.0f), {true, 2});
    EXPECT_FLOAT_EQ(xBrain.GetBrainLookDirection().z, 1.0f);
    xBrain.SetLookDirection(Heading(90.0f), {true, 2});
    EXPECT_FLOAT_EQ(xBrain.GetBrainLookDirection().x, 1.0f) << "a forced request always lands";
    EXPECT_EQ(xBrain.GetLookContext(), 2u);
}

TEST(Kovo_Project_BrainDirections, AimTurnsWithTheBodyAndClosesAtItsAngularVelocity)
{
    Owner xOwner;
    Brain xBrain{&xOwner};
    xBrain.SetLookDirection(Heading(30.0f), {true, 0});
    Brain::AimFacts xFacts;
    xFacts.bClient = true;
    xFacts.iAimUsage = 1;
    xFacts.xBodyForward = Heading(0.0f);
    // 90 degrees a second for 0.1 s allows 9 degrees a step, so a look 30 off the body ends 21 off
    // it. The limit applies with bClient set and aim usage 1.
    xFacts.fAimAngularVelocity = 90.0f * kfDegree;
    xBrain.UpdateAimDirection(xFacts, 0.1f);
    EXPECT_NEAR(AngleBetween(xBrain.GetBrainAimDirection(), Heading(0.0f)), 21.0f, 0.05f) << "9 of the 30 degrees closed";
    EXPECT_NEAR(AngleBetween(xBrain.GetBrainLookDirection(), Heading(0.0f)), 21.0f, 0.05f) << "the aim becomes the look";
    // The body turns 10 degrees: the look is carried along, then closes 9.
    xFacts.xBodyForward = Heading(10.0f);
    // The look stood at heading 21. Carried along it stands at 31, and closing 9 leaves 22, which
    // is 12 from the body's 10.
    xBrain.UpdateAimDirection(xFacts, 0.1f);
    EXPECT_NEAR(AngleBetween(xBrain.GetBrainAimDirection(), Heading(10.0f)), 12.0f, 0.05f);
    // A zero step or angular velocity holds the aim where the look is.
    xFacts.fAimAngularVelocity = 0.0f;
    xBrain.UpdateAimDirection(xFacts, 0.1f);
    EXPECT_NEAR(AngleBetween(xBrain.GetBrainAimDirection(), Heading(10.0f)), 12.0f, 0.05f);
    // Another aim usage or no client half: the aim is the look, unlimited.
    xBrain.SetLookDirection(Heading(-70.0f), {true, 0});
    xFacts.iAimUsage = 2;
    xBrain.UpdateAimDirection(xFacts, 0.1f);
    EXPECT_NEAR(AngleBetween(xBrain.GetBrainAimDirection(), Heading(-70.0f)), 0.0f, 0.05f);
    xBrain.UpdateAimDirection(Brain::AimFacts{}, 0.1f);
    EXPECT_NEAR(AngleBetween(xBrain.GetBrainAimDirection(), Heading(-70.0f)), 0.0f, 0.05f);
    // Half way round is still turned by the limit, about some axis.
    EXPECT_NEAR(AngleBetween(Brain::TurnTowards(Heading(0.0f), Heading(180.0f), 10.0f * kfDegree), Heading(0.0f)), 10.0f, 0.05f);
}

TEST(Kovo_Project_BrainDirections, MovementTurnsAtTheLimitedRateOnlyWhenRunning)
{
    struct Factor
    {
        bool bCarries;
        float fLookAhead, fE;
    };
    // The factors fit 2 divided by the look-ahead, held between 1 and 2: 2 / 1.6 = 1.25, while 2 /
    // 4 = 0.5 is raised to 1. A look-ahead of 0 or less gives 2, and the carrying flag gives 2
    // even at 4.
    Factor const axFactors[] = {{false, 1.0f, 2.0f}, {false, 2.0f, 1.0f}, {false, 4.0f, 1.0f}, {true, 4.0f, 2.0f},
                                {false, 0.0f, 2.0f}, {false, -1.0f, 2.0f}, {false, 1.6f, 1.25f}};
    for (Factor const& rxCase : axFactors)
        EXPECT_FLOAT_EQ(Brain::MovementTurnFactor(rxCase.bCarries, rxCase.fLookAhead), rxCase.fE) << rxCase.fLookAhead;

    Owner xOwner;
    Brain xBrain{&xOwner};
    xBrain.SetTurnRate(1.0f);
    xBrain.SetMovementDirection(Heading(90.0f) * 3.0f);
    EXPECT_FLOAT_EQ(xBrain.GetDesiredMovementDirection().x, 1.0f) << "normalised";
    xBrain.SetMovementDirection(Tolva_Vector_3());
    EXPECT_FLOAT_EQ(xBrain.GetDesiredMovementDirection().x, 1.0f) << "a zero direction keeps the last";
    Brain::MovementFacts xFacts;
    // Speed value 2 is the one that turns at the limited rate; with 1 the desired direction is
    // taken whole. A look-ahead of 2 gives factor 1, so the step is 1 * 1 rad/s * 0.5 s = 0.5 rad,
    // about 28.6 degrees.
    xFacts.iSpeedValue = 2;
    xFacts.fLookAhead = 2.0f;
    xBrain.UpdateMovementDirection(xFacts, 0.5f);
    EXPECT_NEAR(AngleBetween(xBrain.GetCurrentMovementDirection(), Heading(0.0f)), 0.5f / kfDegree, 0.05f) << "E 1, 1 rad/s, 0.5 s";
    xFacts.iSpeedValue = 1;
    xBrain.UpdateMovementDirection(xFacts, 0.5f);
    EXPECT_NEAR(AngleBetween(xBrain.GetCurrentMovementDirection(), Heading(90.0f)), 0.0f, 0.05f) << "walking takes it at once";
    // Across the back the shorter way round: 170 to -170 turns through 180.
    xBrain.ForceMovementDirection(Heading(170.0f));
    xBrain.SetMovementDirection(Heading(-170.0f));
    xFacts.iSpeedValue = 2;
    // The time step is 5 degrees in radians, which at 1 rad/s and factor 1 is a turn of 5 degrees.
    // From 170 the short way is 20 degrees through 180, so it ends at 175; the long way would have
    // ended at 165.
    xBrain.UpdateMovementDirection(xFacts, 5.0f * kfDegree);
    EXPECT_NEAR(AngleBetween(xBrain.GetCurrentMovementDirection(), Heading(175.0f)), 0.0f, 0.05f);
    xBrain.SetTurnRate(0.0f);
    xBrain.UpdateMovementDirection(xFacts, 1.0f);
    EXPECT_NEAR(AngleBetween(xBrain.GetCurrentMovementDirection(), Heading(175.0f)), 0.0f, 0.05f) << "no turn rate, no turn";
    // The numbers fit a turning circle of speed over turn rate, 2 / 1 = 2, with centres 2 to the
    // left and right. (2, 0, 0.5) lies 0.5 from a centre, inside the circle, so it would be
    // circled and not reached. (0, 0, 3) lies about 3.6 from both and can be reached.
    EXPECT_FALSE(Brain::WillOrbitPosition({}, Heading(0.0f), 2.0f, 0.0f, Tolva_Vector_3(1.0f, 0.0f, 0.0f))) << "no circle";
    EXPECT_TRUE(Brain::WillOrbitPosition({}, Heading(0.0f), 2.0f, 1.0f, Tolva_Vector_3(2.0f, 0.0f, 0.5f)));
    EXPECT_TRUE(Brain::WillOrbitPosition({}, Heading(0.0f), 2.0f, 1.0f, Tolva_Vector_3(-2.0f, 0.0f, 0.5f)));
    EXPECT_FALSE(Brain::WillOrbitPosition({}, Heading(0.0f), 2.0f, 1.0f, Tolva_Vector_3(0.0f, 0.0f, 3.0f)));
}

TEST(Kovo_Project_BrainDirections, StoppingDistancesAndSlideStops)
{
    Owner xOwner;
    Brain xBrain{&xOwner};
    struct Case
    {
        int iSpeed, iStance;
        float fDistance;
    };
    // Speed 2 in stance 2 or 0 and speed 1 in stance 2 have distances of their own; the other
    // pairs listed give 1. A null path rules out a slide.
    Case const axCases[] = {{2, 2, 2.0f}, {1, 2, 0.385f}, {2, 0, 1.5f}, {1, 0, 1.0f}, {3, 2, 1.0f}, {2, 1, 1.0f}, {0, 0, 1.0f}};
    for (Case const& rxCase : axCases)
        EXPECT_FLOAT_EQ(xBrain.GetStoppingDistance(rxCase.iSpeed, rxCase.iStance, nullptr), rxCase.fDistance)
            << rxCase.iSpeed << " in stance " << rxCase.iStance;

    // A straight 12 m path into cover, 3.2 m left: the slide distance.
    Tolva_Vector_3 axStraight[] = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 12}};
    // In order: the points, their number, the whole length, the length left, and whether there is
    // a cover point.
    Brain::StopPath xPath{axStraight, 4, 12.0f, 3.2f, true};
    EXPECT_TRUE(Brain::CanSlideStop(xPath, 3.0f));
    // Apart from returning 3, this call leaves a slide request in the brain, which the next
    // accepted stop message takes up. CanSlideStop above leaves nothing in this brain.
    EXPECT_FLOAT_EQ(xBrain.GetStoppingDistance(2, 2, &xPath), 3.0f);
    EXPECT_TRUE(xBrain.IsSlideStopRequested());
    struct Refused
    {
        char const* szWhy;
        Brain::StopPath xPath;
    };
    Tolva_Vector_3 axBent[] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 2}, {11, 0, 2}};
    // The rows each break one condition of the accepted path. The length limit lies between 9.9
    // and 12, the one for the path left between 3.2 and 3.6. A refused slide falls back to the
    // ordinary 2.0.
    Refused const axRefused[] = {
        {"a path under 10", {axStraight, 4, 9.9f, 3.2f, true}},
        {"a bend after the first metre", {axBent, 4, 12.0f, 3.2f, true}},
        {"too much path left", {axStraight, 4, 12.0f, 3.6f, true}},
        {"no cover point", {axStraight, 4, 12.0f, 3.2f, false}},
        {"no points", {nullptr, 0, 12.0f, 3.2f, true}},
    };
    for (Refused const& rxCase : axRefused)
    {
        // A new brain for each row, since the request made above stays set in xBrain.
        Brain xOther{&xOwner};
        EXPECT_FLOAT_EQ(xOther.GetStoppingDistance(2, 2, &rxCase.xPath), 2.0f) << rxCase.szWhy;
        EXPECT_FALSE(xOther.IsSlideStopRequested()) << rxCase.szWhy;
    }
}

// A full queue frees the refused transition's payload once (its destroy
// hook), and the start is not marked as sent.
TEST(Kovo_Project_BrainDirections, AFullQueueRefusesATransition)
{
    // The queue outlives a test, and the loop below needs it empty: leftovers would make one of
    // its kuMaxQueuedMessages calls fail.
    Kovo_Brain_StorageSystem::DiscardQueuedMessages();
    Owner xOwner;
    Brain xBrain{&xOwner};
    for (unsigned int u = 0; u < Kovo_Brain_StorageSystem::kuMaxQueuedMessages; ++u)
        ASSERT_TRUE(Kovo_Brain_StorageSystem::QueueMessage(1u, kuOwner, kuOwner, 0u, false, nullptr));
    EXPECT_FALSE(xBrain.SendStartMessage(0.5f, 2, 999, {}, Tolva_Matrix_3x3()));
    EXPECT_FALSE(xBrain.HasMovementTransitionStarted());
    EXPECT_FALSE(xBrain.SendStopMessage(0.5f, 2, 999, {}, {}, Tolva_Quat()));
    Kovo_Brain_StorageSystem::DiscardQueuedMessages();
}

TEST(Kovo_Project_BrainDirections, StartAndStopMessagesQueueUnlessGrabbing)
{
    Kovo_Brain_StorageSystem::DiscardQueuedMessages();
    Owner xOwner;
    Brain xBrain{&xOwner};
    // The count runs on across brains and tests, so the test compares the difference.
    unsigned int const uBefore = Brain::GetNumMovementMessagesQueued();
    Tolva_Matrix_3x3 const xIdentity;
    // The third argument is 77 here and 999, no one, in the calls that go through. A refusal
    // queues nothing and leaves the started mark off.
    EXPECT_FALSE(xBrain.SendStartMessage(1.0f, 2, 77, {}, xIdentity)) << "grabbing";
    EXPECT_FALSE(xBrain.SendStopMessage(1.0f, 2, 77, {}, {}, Tolva_Quat()));
    EXPECT_EQ(Kovo_Brain_StorageSystem::GetNumQueuedMessages(), 0u);
    EXPECT_FALSE(xBrain.HasMovementTransitionStarted());

    EXPECT_TRUE(xBrain.SendStartMessage(0.5f, 2, 999, Tolva_Vector_3(1, 0, 0), xIdentity));
    EXPECT_TRUE(xBrain.HasMovementTransitionStarted());
    // A slide requested by the stopping distance goes with the stop, once.
    Tolva_Vector_3 axStraight[] = {{0, 0, 0}, {0, 0, 12}};
    Brain::StopPath xPath{axStraight, 2, 12.0f, 3.0f, true};
    xBrain.GetStoppingDistance(2, 2, &xPath);
    // Three things are checked with this stop: it uses up the slide request, so the next one has
    // none; 0.9 away counts as close where 1.1 doesn't; and the quaternion (0, 0, 0, 2) is stored
    // scaled to w 1.
    EXPECT_TRUE(xBrain.SendStopMessage(0.5f, 2, 999, Tolva_Vector_3(0, 0, 0.9f), {}, Tolva_Quat(0, 0, 0, 2)));
    EXPECT_TRUE(xBrain.SendStopMessage(0.5f, 2, 999, Tolva_Vector_3(0, 0, 1.1f), {}, Tolva_Quat()));
    // An all-zero quaternion has no length to divide by, so the stop is refused and the count
    // stays at 3.
    EXPECT_FALSE(xBrain.SendStopMessage(0.5f, 2, 999, {}, {}, Tolva_Quat(0, 0, 0, 0))) << "no orientation";
    ASSERT_EQ(Kovo_Brain_StorageSystem::GetNumQueuedMessages(), 3u);
    EXPECT_EQ(Brain::GetNumMovementMessagesQueued() - uBefore, 3u);
    struct Expect
    {
        unsigned int uSequence;
        bool bSlide, bClose;
    };
    Expect const axExpected[] = {{Brain::kuStartSequence, false, false}, {Brain::kuStopSequence, true, true}, {Brain::kuStopSequence, false, false}};
    for (unsigned int u = 0; u < 3; ++u)
    {
        Kovo_Brain_StorageSystem::Kovo_Brain_QueuedMessage const* const pxRecord = Kovo_Brain_StorageSystem::PeekQueuedMessage(u);
        ASSERT_NE(pxRecord, nullptr);
        EXPECT_EQ(pxRecord->m_uMessageID, 230u);
        EXPECT_EQ(pxRecord->m_uFirstGuid, kuOwner);
        EXPECT_EQ(pxRecord->m_uThirdWord, axExpected[u].uSequence);
        auto const* const pxData = static_cast<ZT_AnimLayer_SequenceData_MovementTransition const*>(pxRecord->m_pData);
        ASSERT_NE(pxData, nullptr);
        EXPECT_EQ(pxData->GetType(), static_cast<unsigned int>(ZT_SEQUENCEDATA_MOVEMENTTRANSITION));
        EXPECT_EQ(pxData->m_bTransitionFlag, axExpected[u].bSlide) << u;
        EXPECT_EQ(pxData->m_bSecondTransitionFlag, axExpected[u].bClose) << u;
        EXPECT_FLOAT_EQ(pxData->m_xFinalOrientation.w, 1.0f) << "normalised";
    }
    Kovo_Brain_StorageSystem::DiscardQueuedMessages();
}

class Kovo_Project_BrainThreatsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZT_Knowledge_Vision::Reset();
        Kovo_Project_BrainNeighbours::Install(&m_xActors);
    }
    void TearDown() override
    {
        Kovo_Project_BrainNeighbours::Install(nullptr);
        ZT_Knowledge_Vision::Reset();
        // The timer is shared between brains; a value left over would keep the next test's brain
        // from throwing.
        Kovo_Project_System::AIGrenadeTimer() = 0.0f;
    }
    AIActors m_xActors;
    Owner m_xOwner;
    Brain m_xBrain{&m_xOwner};
};

TEST_F(Kovo_Project_BrainThreatsTest, AITargetsAreFoughtSeenAndKnownAndOthersNeedASighting)
{
    EXPECT_TRUE(m_xBrain.IsInCombat(500));
    EXPECT_TRUE(m_xBrain.CanSee(500, 0.0f));
    EXPECT_TRUE(m_xBrain.IsAwareOf(500, 0.0f));
    // 999 without a knowledge system names no one: every answer fails.
    EXPECT_EQ(m_xBrain.GetBestThreatGuid(true), 999u);
    EXPECT_EQ(m_xBrain.ResolveThreat(999), 999u);
    EXPECT_FALSE(m_xBrain.IsInCombat(999));
    EXPECT_FALSE(m_xBrain.CanSee(999, 10.0f));
    EXPECT_FALSE(m_xBrain.IsAwareOf(999, 10.0f));
    EXPECT_FALSE(m_xBrain.CheckVisionSystemHasTimer(999, 1));
    EXPECT_FALSE(m_xBrain.ShouldSniperReactToLastThreat());

    // A player target: this brain's sighting decides, by its time window.
    EXPECT_FALSE(m_xBrain.CanSee(12, 10.0f)) << "no record";
    ZT_Knowledge_Vision::RegisterTarget(12);
    EXPECT_FALSE(m_xBrain.CanSee(12, 10.0f)) << "no sighting";
    ZT_Knowledge_Vision::SightingKnowledge* const pxSighting = ZT_Knowledge_Vision::Find(12)->AllocateSightingKnowledge(kuOwner);
    ASSERT_NE(pxSighting, nullptr);
    pxSighting->fLastSightingTime = pxSighting->fLastUnaidedSightingTime = 10.0f;
    // Seen at 10 s; the record last handled at 10 + age.
    struct Case
    {
        float fAge, fWindow;
        bool bSee, bAware, bRecently;
    };
    // A window is inclusive: at age 3 a window of 3 sees and 2.9 doesn't. At age 0.5 with window 0
    // CanSee fails, yet IsAwareOf holds because its window is raised to 1 s. With window -1
    // HasSeenThreatRecently also uses 1 s, so 0.5 passes and 1.5 fails.
    Case const axCases[] = {
        {3.0f, 3.0f, true, true, true},    {3.0f, 2.9f, false, false, false},
        {0.5f, 0.0f, false, true, false},  // awareness looks back at least 1 s
        {0.5f, -1.0f, false, true, true},  // a negative window is 1 s for the recent sight
        {1.5f, -1.0f, false, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        pxSighting->fLastHandledTime = 10.0f + rxCase.fAge;
        EXPECT_EQ(m_xBrain.CanSee(12, rxCase.fWindow), rxCase.bSee) << rxCase.fAge << " " << rxCase.fWindow;
        EXPECT_EQ(m_xBrain.IsAwareOf(12, rxCase.fWindow), rxCase.bAware) << rxCase.fAge << " " << rxCase.fWindow;
        EXPECT_EQ(m_xBrain.HasSeenThreatRecently(12, rxCase.fWindow), rxCase.bRecently) << rxCase.fAge << " " << rxCase.fWindow;
    }
    EXPECT_FALSE(m_xBrain.IsInCombat(12)) << "no known combat state";
    // Having seen the target isn't enough for combat; the state known to this brain decides, and 4
    // counts as combat.
    m_xBrain.SetKnownLKPState(12, 4);
    EXPECT_TRUE(m_xBrain.IsInCombat(12));

    // Timers: only this brain's, of the type asked; 999 asks every record.
    ZT_Knowledge_Vision::RegisterTarget(13);
    ZT_Knowledge_Vision::Find(13)->AddVisionTimer(kuOwner, ZT_Knowledge_Vision::TIMER_REACQUIRING);
    ZT_Knowledge_Vision::Find(12)->AddVisionTimer(kuOwner + 1, ZT_Knowledge_Vision::TIMER_ROUSING);
    EXPECT_TRUE(m_xBrain.IsReAcquiring(13));
    EXPECT_TRUE(m_xBrain.IsReAcquiring(999));
    EXPECT_FALSE(m_xBrain.IsReAcquiring(12));
    EXPECT_FALSE(m_xBrain.IsRousing(12)) << "another brain's timer";
    EXPECT_FALSE(m_xBrain.IsPropagating(13));
    EXPECT_FALSE(m_xBrain.CheckVisionSystemHasTimer(13, 4)) << "no such type";
}

TEST_F(Kovo_Project_BrainThreatsTest, GrenadesAndNodeAndWeaponRules)
{
    Brain::GrenadeFacts xFacts;
    xFacts.bInventoryAndEquipment = xFacts.bHasCategory15Item = true;
    EXPECT_FALSE(m_xBrain.CanThrowGrenade(xFacts)) << "no knowledge, no threat to be aware of";
    // The shared grenade timer stops every brain, whoever started it.
    Kovo_Project_System::AIGrenadeTimer() = 0.5f;
    Brain xOther{&m_xOwner};
    EXPECT_FALSE(xOther.CanThrowGrenade(xFacts));

    Tolva_Vector_3 const xTarget(10.0f, 0.0f, 0.0f);
    struct Friend
    {
        float fDistance;
        bool bTooClose;
    };
    Friend const axFriends[] = {{11.9f, true}, {12.1f, false}, {0.0f, true}, {30.0f, false}};
    for (Friend const& rxCase : axFriends)
    {
        Tolva_Vector_3 const axAt[] = {xTarget + Tolva_Vector_3(0.0f, 0.0f, rxCase.fDistance)};
        EXPECT_EQ(Brain::IsFriendTooCloseToThrow(xTarget, axAt, 1), rxCase.bTooClose) << rxCase.fDistance;
    }
    EXPECT_FALSE(Brain::IsFriendTooCloseToThrow(xTarget, nullptr, 3));

    struct Node
    {
        unsigned int uKind, uEnemyType;
        bool bAllowed;
    };
    // The first kind is open to enemy type 2 and closed to 0 and 4. The second is closed even to
    // 2. A kind without a rule is allowed.
    Node const axNodes[] = {{0xCD466BCEu, 2, true}, {0xCD466BCEu, 0, false}, {0xCD466BCEu, 4, false},
                            {0x179D2E51u, 2, false}, {0x12345678u, 0, true}};
    for (Node const& rxCase : axNodes)
        EXPECT_EQ(Brain::IsNodeKindAllowed(rxCase.uKind, rxCase.uEnemyType), rxCase.bAllowed) << std::hex << rxCase.uKind;

    EXPECT_TRUE(Brain::ShouldStandToFire(4, 0));
    EXPECT_TRUE(Brain::ShouldStandToFire(5, 1));
    EXPECT_FALSE(Brain::ShouldStandToFire(4, 1));
    EXPECT_FALSE(Brain::ShouldStandToFire(1, 0));
    // The limit depends on the first argument: with 0, a 1 is already low and a 2 isn't; with 4, a
    // 0 is low and a 1 isn't.
    EXPECT_TRUE(Brain::RequiresReloadSoon(0, 1));
    EXPECT_FALSE(Brain::RequiresReloadSoon(0, 2));
    EXPECT_TRUE(Brain::RequiresReloadSoon(4, 0));
    EXPECT_FALSE(Brain::RequiresReloadSoon(4, 1));
    EXPECT_FALSE(m_xBrain.RequiresReloadSoon()) << "no actor: no weapon to reload";
}
// The brain's neighbours by default: the last sound an observer heard is
// hearing's most recent one for it, where it was perceived; combat and the
// last AI in combat need the observer's own actor brain.
TEST_F(Kovo_Project_BrainThreatsTest, DefaultNeighboursAskHearingAndTheObserversBrain)
{
    // Hearing keeps sounds of players only: source 12 is one here.
    struct PlayerSources : ZT_Knowledge_HearingNeighbours
    {
        unsigned int GetPlayerGuidFromSourceGuid(unsigned int uGuid) override { return uGuid; }
    } xSources;
    ZT_Knowledge_HearingNeighbours::Install(&xSources);
    // Made directly and not through Install, so the fixture's AIActors stays in place for m_xBrain
    // while this object's default answers are tested.
    Kovo_Project_BrainNeighbours const xDefault;
    ZT_Knowledge_Hearing& rxHearing = ZT_Knowledge_Hearing::Get();
    rxHearing.Reset();
    Tolva_Vector_3 xAt;
    EXPECT_FALSE(xDefault.GetLastHeardSoundPosition(kuOwner, xAt)) << "nothing heard";
    Tolva_TimersTestAccess::SetLocalScaledTime(5.0f);
    rxHearing.RegisterSoundInternally(12, 12, kuOwner, Tolva_Vector_3(1, 0, 1), Tolva_Vector_3(3, 0, 4), 0x10000, 71, 5.0f, 0.0f);
    EXPECT_TRUE(xDefault.GetLastHeardSoundPosition(kuOwner, xAt));
    EXPECT_EQ(xAt, Tolva_Vector_3(3, 0, 4));
    EXPECT_FALSE(xDefault.GetLastHeardSoundPosition(kuOwner + 1, xAt)) << "another listener's sound";
    rxHearing.Reset();
    Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
    // xSources is a local, so it has to be uninstalled before it goes out of scope. Hearing and
    // the clock are shared too and were put back above.
    ZT_Knowledge_HearingNeighbours::Install(nullptr);
    EXPECT_FALSE(xDefault.IsInCombat(kuOwner)) << "no server actor, no actor brain";
    EXPECT_TRUE(m_xBrain.IsLastAIInCombat()) << "no other actor's brain is in combat";
}

// A ceiling at a height above the origin (none at 0), hit by rays going up.
struct Ceiling
{
    static inline float s_fHeight = 0.0f;
    static bool Test(Tolva_LOS_InputData const* pxQuery, Tolva_LOS_OutputData* pxAnswer)
    {
        // The ray that looks for a ceiling has a direction.y near -1 in the query. A ceiling at or
        // beyond the reach leaves fHitDistance as it was, so the ray counts as unblocked; the true
        // returned below says nothing of a hit.
        if (s_fHeight > 0.0f && pxQuery->direction.y < -0.9f && s_fHeight < pxQuery->fReach)
            pxAnswer->fHitDistance = s_fHeight;
        return true;
    }
};

TEST_F(Kovo_Project_BrainThreatsTest, IndoorsFiringLineAndLockedNodes)
{
    Tolva_LOS::Populations const xSaved = Tolva_LOS::s_xPopulations;
    // The populations are shared by the whole process. The saved copy goes back before the firing
    // check, so that no later query meets the false ceiling.
    Tolva_LOS::s_xPopulations.pfnEnvironment = &Ceiling::Test;
    struct Case
    {
        float fCeiling;
        bool bIndoors;
    };
    Case const axCases[] = {{3.0f, true}, {49.9f, true}, {50.1f, false}, {0.0f, false}};
    for (Case const& rxCase : axCases)
    {
        Ceiling::s_fHeight = rxCase.fCeiling;
        EXPECT_EQ(Brain::IsPositionIndoors(Tolva_Vector_3()), rxCase.bIndoors) << rxCase.fCeiling;
    }
    Tolva_LOS::s_xPopulations = xSaved;
    EXPECT_FALSE(m_xBrain.HasValidFiringLOSTo(500)) << "no knowledge, no agent";

    m_xBrain.SetLockedNode(70);
    EXPECT_EQ(m_xBrain.GetNumLockedNodes(), 0u) << "only on a gamescene";
    // Locks are taken just while a gamescene behaviour is registered; the SetLockedNode call
    // before this was ignored.
    m_xBrain.RegisterGS2ActorBehaviour();
    m_xBrain.SetLockedNode(70);
    m_xBrain.SetLockedNode(71);
    m_xBrain.SetLockedNode(70);
    m_xBrain.ClearLockedNode(70);
    // Locks form a list that may repeat a node. It held 70, 71, 70; one clear leaves two entries,
    // one of them 70, and the second clear removes the last 70. Clearing 99, which isn't held,
    // changes nothing.
    EXPECT_EQ(m_xBrain.GetNumLockedNodes(), 2u) << "one clear drops one entry";
    EXPECT_TRUE(m_xBrain.HoldsLockedNode(70));
    m_xBrain.ClearLockedNode(70);
    m_xBrain.ClearLockedNode(99);
    EXPECT_FALSE(m_xBrain.HoldsLockedNode(70));
    EXPECT_TRUE(m_xBrain.HoldsLockedNode(71));
    m_xBrain.DeregisterGS2ActorBehaviour();
}
} // namespace kovo_project_brain_directions_test
