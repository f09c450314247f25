/*
 * Checks the physics system from outside: how it turns frame time into fixed steps, in what order
 * a step calls its services, and whether worker threads change the result. The system calls out
 * through a Neighbours interface, and the tests install fakes there: Recorder logs calls by name,
 * while PairingFake builds islands and a text trace. A typical test creates bodies, adds frame
 * time with AccumulateFrameTime, runs the step through UpdateThread or the LateUpdate calls, then
 * reads the log. The system, the body lists and the island list are global, so tests reset them
 * around their work. The thread tests run one seeded scene with different worker counts and
 * compare the traces as strings.
 */
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RigidBodyTestAccess.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Island.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_StepTimes.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace tolva_physics_system_test
{
TEST(Tolva_Physics_System, ResetAndShutdownDestroyEveryBody)
{
    Tolva_Physics_RigidBodyInstance::Test_Reset();
    Tolva_Physics_System::Initialise();
    // The order of the two functions matters. Reset comes first and must leave the system able to
    // create another body, which the ASSERT_NE of the second round relies on; Shutdown then ends
    // the system that Initialise started above the loop.
    for (void (*pfnEnd)() : {&Tolva_Physics_System::Reset, &Tolva_Physics_System::Shutdown})
    {
        const int iHandle = Tolva_Physics_RigidBodyInstance::CreateStaticInstance();
        ASSERT_NE(Tolva_Physics_RigidBodyInstance::GetInstance(iHandle), nullptr);
        pfnEnd();
        EXPECT_EQ(Tolva_Physics_RigidBodyInstance::GetInstance(iHandle), nullptr);
        EXPECT_EQ(Tolva_Physics_RigidBodyInstance::GetStaticList(), nullptr);
    }
    Tolva_Physics_RigidBodyInstance::Test_Reset();
}

TEST(Tolva_Physics_System, GameTimeScaleStaysWithinZeroAndOne)
{
    struct Case
    {
        float fSet;
        float fExpected;
    };
    // Finite values are clamped to the range, so 2 becomes 1 and -1 becomes 0. Infinity is not
    // treated as a very large number: like NaN it gives 0, which stops time instead of running it
    // at full speed. The results are compared exactly, without a tolerance.
    const Case axCases[] = {{0.5f, 0.5f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {std::nanf(""), 0.0f}, {INFINITY, 0.0f}, {1.0f, 1.0f}};
    for (const Case& rxCase : axCases)
    {
        Tolva_Physics_System::SetGameTimeScale(rxCase.fSet);
        EXPECT_EQ(Tolva_Physics_System::GetGameTimeScale(), rxCase.fExpected) << rxCase.fSet;
    }
    Tolva_Physics_System::Test_Reset();
    EXPECT_EQ(Tolva_Physics_System::GetGameTimeScale(), 1.0f);
    // The default direction is +y, which is why the step tests below expect gravity to show up as
    // a positive y.
    const Tolva_AVector3& rxGravity = Tolva_Physics_System::GetGravityDirection();
    EXPECT_EQ(rxGravity, Tolva_AVector3(0.0f, 1.0f, 0.0f));
}
// Records every neighbour call of the step by name; bodies are named by the
// letter the test gives them.
class Recorder : public Tolva_Physics_System::Neighbours
{
public:
    // Holds the calls in order of arrival. Calls made by one thread keep their order, but those
    // from workers can land anywhere between them, so a test must not expect a fixed place for
    // such a call.
    std::vector<std::string> m_xCalls;
    // Letters by body handle. Name reads it with operator[], which yields a zero character for a
    // handle that is not there, so a recorder whose calls are checked by name needs its letters
    // entered before the step runs.
    std::map<int, char> m_xNames;
    // Taken at the moment of the move because the value cannot be read later: the gravity test
    // below finds it back at zero once the step is over.
    std::map<char, Tolva_AVector3> m_xVelocityChangeAtMove;

    // Takes the lock itself, so it must not be called with m_xMutex already held: std::mutex is
    // not recursive.
    void Add(const std::string& rxCall)
    {
        std::lock_guard<std::mutex> xLock(m_xMutex);
        m_xCalls.push_back(rxCall);
    }
    std::string Name(const Tolva_Physics_RigidBodyInstance& rxBody) { return std::string(1, m_xNames[rxBody.GetHandle()]); }

    void LifeCycle(const char* szName) override { Add(szName); }
    void SolverBeginFrame() override { Add("BeginFrame"); }
    void SolverEndFrame() override { Add("EndFrame"); }
    void SolverBegin() override { Add("Begin"); }
    void SolverEnd() override { Add("End"); }
    void SolveIsland(Tolva_Physics_Island*) override { Add("Solve"); }
    void UpdateForceFields() override { Add("ForceFields"); }
    void UpdateRestFrames() override { Add("RestFrames"); }
    void UpdateConstraints() override { Add("Constraints"); }
    void ResetAllCollisionEffectReports() override { Add("EffectReports"); }
    void ResetAllCollisionReports() override { Add("Reports"); }
    void EmptyCollisionReportLists(Tolva_Physics_RigidBodyInstance& rxBody) override { Add("Empty " + Name(rxBody)); }
    void FillPartialLists() override { Add("PartialLists"); }
    void RebuildStaticBroadphaseIfChanged() override { Add("StaticBP"); }
    void EmptyExternallyControlledBroadphase() override { Add("EmptyEC"); }
    void InsertExternallyControlled(Tolva_Physics_RigidBodyInstance& rxBody) override { Add("InsertEC " + Name(rxBody)); }
    void EmptyDynamicBroadphase() override { Add("EmptyDynamic"); }
    void EmptyRagdollBroadphase() override { Add("EmptyRagdollBP"); }
    void TestAgainstStatic(Tolva_Physics_RigidBodyInstance& rxBody) override { Add("Static " + Name(rxBody)); }
    void TestAgainstExternallyControlled(Tolva_Physics_RigidBodyInstance& rxBody) override { Add("EC " + Name(rxBody)); }
    void TestAndInsertDynamic(Tolva_Physics_RigidBodyInstance& rxBody) override { Add("Dynamic " + Name(rxBody)); }
    // The dynamic hash is never emptied here: nothing may go into it.
    void PrepareDynamicTests(Tolva_Physics_RigidBodyInstance* const*, unsigned int) override {}
    void SetDynamicBroadphaseValid(bool bValid) override { Add(bValid ? "Valid" : "Invalid"); }
    void RemoveBrokenPairings() override { Add("Broken"); }
    void TriggerRagdollUpdate() override { Add("TriggerRagdolls"); }
    void FinishRagdollUpdate() override { Add("FinishRagdolls"); }
    void UpdateRagdollBroadphaseAndIslands() override { Add("Ragdolls"); }
    void UpdateRagdollAnimations() override { Add("RagdollBones"); }
    void MoveBase(Tolva_Physics_RigidBodyInstance& rxBody) override
    {
        Add("MoveBase " + Name(rxBody));
        // Taken after Add has returned and released the same mutex. Widening this lock to cover
        // the Add call would make the thread wait for itself.
        std::lock_guard<std::mutex> xLock(m_xMutex);
        m_xVelocityChangeAtMove[m_xNames[rxBody.GetHandle()]] = rxBody.GetVelocityChange();
    }
    void MoveActor(Tolva_Physics_RigidBodyInstance& rxBody) override { Add("MoveActor " + Name(rxBody)); }
    void PreMoveActor(Tolva_Physics_RigidBodyInstance& rxBody) override { Add("PreMoveActor " + Name(rxBody)); }
    void CheckSleepStatus(Tolva_Physics_RigidBodyInstance& rxBody) override { Add("Sleep " + Name(rxBody)); }

private:
    // Guards the call list and the velocity map while workers report into them. The tests read
    // both without it, after the update has returned or the late update has been joined.
    std::mutex m_xMutex;
};

// Has to equal the system's own step length, since the tests give times as multiples of it and
// expect whole numbers of steps back. At 90 steps a second, 0.5 s is 45 steps.
constexpr float fSTEP = 1.0f / 90.0f;

// Gives each test a reset system, empty body lists and a recorder in place of the real services.
// No Initialise runs here; the life-cycle test calls it itself because its calls are part of what
// it checks.
class Tolva_Physics_SystemStepTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Tolva_Physics_RigidBodyInstance::Test_Reset();
        Tolva_Physics_System::Test_Reset();
        // Installed after the reset, an order that the tests which reset halfway through repeat,
        // so the recorder is in place whatever the reset does to the neighbours.
        Tolva_Physics_System::SetNeighbours(&m_xRecorder);
    }
    void TearDown() override
    {
        Tolva_Physics_System::Test_Reset();
        Tolva_Physics_RigidBodyInstance::Test_Reset();
        Fixture::TearDown();
    }

    // An awake body of the given kind with a definition and a broad-phase box.
    Tolva_Physics_RigidBodyInstance& Body(char cName, int iHandle, const Tolva_Bounding_Box& rxBox = {0, 1, 0, 1, 0, 1})
    {
        // The handle must be that of a live body, as the result of GetInstance is dereferenced
        // without a check.
        Tolva_Physics_RigidBodyInstance& rxBody = *Tolva_Physics_RigidBodyInstance::GetInstance(iHandle);
        // The step does not move a body without a definition, as case 'f' of the gravity test
        // shows. This box is centred on the origin and is separate from the broad-phase box set
        // below, which decides who touches whom.
        rxBody.SetDefinition(Tolva_Physics_RigidBodyDefinitionTestAccess::CreateFromBox({-1, 1, -1, 1, -1, 1}));
        // A sleeping body would be skipped by the move, so no MoveBase call would be recorded for
        // it.
        rxBody.SetFlags(rxBody.GetFlags() & ~Tolva_Physics_RigidBodyInstance::uFLAG_ASLEEP);
        Tolva_Physics_RigidBodyInstanceTestAccess::SetCollisionTestAABB(rxBody, rxBox);
        m_xRecorder.m_xNames[iHandle] = cName;
        return rxBody;
    }
    // Bodies made without a box argument all get the same unit box and therefore overlap. That
    // does no harm with the Recorder, which notes the broad-phase tests but makes no pairs from
    // them.
    Tolva_Physics_RigidBodyInstance& Dynamic(char cName, const Tolva_Bounding_Box& rxBox = {0, 1, 0, 1, 0, 1})
    {
        return Body(cName, Tolva_Physics_RigidBodyInstance::CreateDynamicInstance(), rxBox);
    }
    // An actor is a dynamic body with one more flag, so it sits in the dynamic list too. The box
    // has no default because the actor islands are formed from the boxes and each test has to
    // choose them.
    Tolva_Physics_RigidBodyInstance& Actor(char cName, const Tolva_Bounding_Box& rxBox)
    {
        Tolva_Physics_RigidBodyInstance& rxBody = Dynamic(cName, rxBox);
        rxBody.SetFlags(rxBody.GetFlags() | Tolva_Physics_RigidBodyInstance::uFLAG_ACTOR);
        return rxBody;
    }
    // Compares whole strings, so counting "Begin" does not pick up "BeginFrame", and "Dynamic B"
    // does not pick up "Dynamic A".
    int Count(const std::string& rxCall) const
    {
        int iCount = 0;
        for (const std::string& rxGot : m_xRecorder.m_xCalls)
            iCount += rxGot == rxCall;
        return iCount;
    }

    Recorder m_xRecorder;
};

TEST_F(Tolva_Physics_SystemStepTest, FrameTimeIsAddedUnscaledAndOnlyWhileTheGameRuns)
{
    struct Case
    {
        bool bPaused;
        float fScale;
        float fScaledFrameTime;
        // The time added is the scaled frame time divided by the scale, with the scale limited to
        // 1 first. Scaled time 0.005 at scale 0.5 gives 0.01, while 0.02 at scale 2 is divided by
        // 1 and stays 0.02. At scale 0.000001 nothing is added; the division would have given
        // 100000 s for a frame of 0.1.
        float fAdded;
        float fPhysicsScale;
    };
    const Case axCases[] = {
        {true, 1.0f, 0.1f, 0.0f, 0.0f},         // system pause
        {false, 0.000001f, 0.1f, 0.0f, 0.000001f}, // frozen
        {false, 0.5f, 0.005f, 0.01f, 0.5f},     // slow motion: the unscaled time
        {false, 2.0f, 0.02f, 0.02f, 1.0f},      // fast: twice the frame time
        {false, 1.0f, 0.000001f, 0.0f, 1.0f},   // too short to count
        {false, 1.0f, 0.03f, 0.03f, 1.0f},
    };
    for (const Case& rxCase : axCases)
    {
        // The held time is not cleared between the cases, so each one is judged by the difference
        // it makes.
        const float fBefore = Tolva_Physics_System::GetTimeLeft();
        Tolva_Physics_System::AccumulateFrameTime(rxCase.bPaused, rxCase.fScale, rxCase.fScaledFrameTime);
        EXPECT_FLOAT_EQ(Tolva_Physics_System::GetTimeLeft() - fBefore, rxCase.fAdded) << rxCase.fScale;
        EXPECT_FLOAT_EQ(Tolva_Physics_System::GetGameTimeScale(), rxCase.fPhysicsScale) << rxCase.fScale;
    }
    // None of these values counts as an error, so nothing may reach the console. The next test
    // expects one line for each refused value.
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::TakeLines().empty());
}

TEST_F(Tolva_Physics_SystemStepTest, TimeThatIsNotATimeIsRefusedAndTheWorldKeepsStepping)
{
    struct Case
    {
        float fFrame;
        float fScale;
    };
    const Case axCases[] = {{std::nanf(""), 1.0f}, {0.01f, std::nanf("")}, {INFINITY, 1.0f}};
    for (const Case& rxCase : axCases)
    {
        Tolva_Physics_System::AccumulateFrameTime(false, rxCase.fScale, rxCase.fFrame);
        // A single NaN let into the sum would stay there, as NaN plus anything is NaN, and no
        // later frame could bring the time back. The sum must therefore be exactly zero after each
        // refusal, not merely small.
        EXPECT_EQ(Tolva_Physics_System::GetTimeLeft(), 0.0f);
        // TakeLines also empties the console, which is why each round expects one line and not a
        // growing number.
        EXPECT_EQ(Tolva_CommandConsole_TestSupport::TakeLines().size(), 1u);
    }
    // An ordinary frame after the refusals: 1.5 steps run one step and leave half a step, so
    // neither the held time nor the scale was spoilt by the bad input.
    Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, 1.5f * fSTEP);
    Tolva_Physics_System::UpdateThread();
    EXPECT_EQ(Tolva_Physics_System::GetPhysicsUpdateCount(), 1u);
    EXPECT_NEAR(Tolva_Physics_System::GetTimeLeft(), 0.5f * fSTEP, 1e-6f);
}

// A restored game takes the saved time past the last whole step, and keeps
// the whole steps the frame has gathered: the restored frame runs the steps
// it would have and carries on with the saved run's fraction. A fraction
// that is a step or more, negative or not a number is refused.
TEST_F(Tolva_Physics_SystemStepTest, ARestoredFractionOfAStepKeepsTheFramesWholeSteps)
{
    // Holds 3.15 steps without running them. The value to save is the part beyond the last whole
    // step, 0.15 of a step, not the whole 3.15.
    Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, 3.0f * fSTEP + 0.15f * fSTEP);
    const float fSaved = Tolva_Physics_System::GetTimeLeftOfAStep();
    EXPECT_NEAR(fSaved, 0.15f * fSTEP, 1e-6f);

    Tolva_Physics_System::Test_Reset();
    Tolva_Physics_System::SetNeighbours(&m_xRecorder);
    EXPECT_EQ(Tolva_Physics_System::GetTimeLeftOfAStep(), 0.0f);
    // Stands for the frame that is under way when the game is restored. Its three whole steps must
    // survive the next call, which puts the 0.15 on top to make 3.15; the update then runs three
    // steps and is left with the saved fraction.
    Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, 3.0f * fSTEP);
    ASSERT_TRUE(Tolva_Physics_System::SetTimeLeftOfAStep(fSaved));
    EXPECT_NEAR(Tolva_Physics_System::GetTimeLeft(), 3.15f * fSTEP, 1e-6f);
    Tolva_Physics_System::UpdateThread();
    EXPECT_EQ(Tolva_Physics_System::GetPhysicsUpdateCount(), 3u);
    EXPECT_NEAR(Tolva_Physics_System::GetTimeLeft(), fSaved, 1e-6f);

    const float fHeld = Tolva_Physics_System::GetTimeLeft();
    // The upper bound is exclusive: exactly one step is already refused, because a fraction must
    // be less than a step. The held time is compared exactly, since a refused call may not change
    // it at all.
    for (float fBad : {fSTEP, -0.001f, std::nanf(""), INFINITY})
    {
        EXPECT_FALSE(Tolva_Physics_System::SetTimeLeftOfAStep(fBad)) << fBad;
        EXPECT_EQ(Tolva_Physics_System::GetTimeLeft(), fHeld) << fBad;
    }
}

TEST_F(Tolva_Physics_SystemStepTest, StepsRunAreTheWholeStepsHeldAtMostSevenAndTheFractionStays)
{
    struct Case
    {
        float fTime;
        unsigned uSteps;
        float fLeft;
    };
    // Surplus time is dropped in whole steps until no more than seven are held. 45 steps come down
    // to exactly 7, so seven run and nothing is left; 45.3 steps come down to 6.3, because 7.3
    // would be too much, so six run and 0.3 of a step stays.
    const Case axCases[] = {
        {0.005f, 0, 0.005f},
        {2.5f * fSTEP, 2, 0.5f * fSTEP},
        {7.0f * fSTEP, 7, 0.0f},
        {0.5f, 7, 0.0f},                      // a stall: 45 steps held, 7 run
        {0.5f + 0.3f * fSTEP, 6, 0.3f * fSTEP}, // older whole steps go, the fraction stays
        {1.0e6f, 0, 0.0f},                    // far past where one step still changes the sum
    };
    // Static because the callbacks are lambdas without captures, as a plain function pointer
    // needs, and such a lambda can reach a static local but not an ordinary one. It keeps its
    // contents from round to round, so the loop clears it.
    static std::vector<std::pair<unsigned, unsigned>> s_xCallbacks;
    Tolva_Physics_System::s_pfnBeginUpdateCallback = [](unsigned uIndex, unsigned uCount) {
        s_xCallbacks.emplace_back(uIndex, uCount);
    };
    for (const Case& rxCase : axCases)
    {
        // Each case starts from zero held time and a zero step count. The recorder and the
        // callback are installed again after the reset.
        Tolva_Physics_System::Test_Reset();
        Tolva_Physics_System::SetNeighbours(&m_xRecorder);
        Tolva_Physics_System::s_pfnBeginUpdateCallback = [](unsigned uIndex, unsigned uCount) {
            s_xCallbacks.emplace_back(uIndex, uCount);
        };
        m_xRecorder.m_xCalls.clear();
        s_xCallbacks.clear();
        Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, rxCase.fTime);
        Tolva_Physics_System::UpdateThread();
        const unsigned uSteps = Tolva_Physics_System::GetPhysicsUpdateCount();
        // Picks out the case of 1.0e6 s, whose table entries of zero are not expected results.
        // Near a million, neighbouring floats are 0.0625 apart, so taking away one step of about
        // 0.011 leaves the sum unchanged; bringing the time down by single steps would never end.
        if (rxCase.uSteps == 0 && rxCase.fTime > 1.0f)
        {
            // The huge time's fraction of a step is whatever the float holds:
            // six steps and that fraction, or seven.
            EXPECT_TRUE(uSteps == 6 || uSteps == 7) << uSteps;
            EXPECT_LT(Tolva_Physics_System::GetTimeLeft(), fSTEP);
            EXPECT_EQ(Count("Begin"), static_cast<int>(uSteps));
            continue;
        }
        EXPECT_EQ(uSteps, rxCase.uSteps) << rxCase.fTime;
        EXPECT_NEAR(Tolva_Physics_System::GetTimeLeft(), rxCase.fLeft, 1e-6f) << rxCase.fTime;
        // The callback gets the index of the step and the number of steps in this frame, the same
        // number each time. For 2.5 steps that is (0, 2) and then (1, 2).
        std::vector<std::pair<unsigned, unsigned>> xExpected;
        for (unsigned u = 0; u < rxCase.uSteps; ++u)
            xExpected.emplace_back(u, rxCase.uSteps);
        EXPECT_EQ(s_xCallbacks, xExpected) << rxCase.fTime;
        EXPECT_EQ(Count("Begin"), static_cast<int>(rxCase.uSteps)) << rxCase.fTime;
        // Rest frames are updated once for the frame however many steps it runs, unlike the
        // solver's Begin, which comes once for each step.
        EXPECT_EQ(Count("RestFrames"), rxCase.uSteps ? 1 : 0) << rxCase.fTime;
        // A frame too short for a step still opens and closes the solver's frame, and does nothing
        // else. When steps do run, the actor time delta is their number, because actors move once
        // for the whole frame and not once for each step.
        if (rxCase.uSteps == 0)
            EXPECT_EQ(m_xRecorder.m_xCalls, (std::vector<std::string>{"BeginFrame", "EndFrame"}));
        else
            EXPECT_EQ(Tolva_Physics_System::GetActorTimeDelta(), static_cast<float>(rxCase.uSteps));
        // Set for the frame and cleared by its first step.
        EXPECT_EQ(Tolva_Physics_System::IsFirstUpdateThisFrame(), rxCase.uSteps == 0) << rxCase.fTime;
    }
}

TEST_F(Tolva_Physics_SystemStepTest, OneFrameRunsItsPhasesInOrder)
{
    Dynamic('D');
    Actor('A', {5, 6, 5, 6, 5, 6});   // at the head of the dynamic list
    Body('E', Tolva_Physics_RigidBodyInstance::CreateExternallyControlledInstance());
    Body('S', Tolva_Physics_RigidBodyInstance::CreateStaticInstance());
    // One and a half steps, so the step's part of the list below appears once.
    Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, 1.5f * fSTEP);
    Tolva_Physics_System::LateUpdateStart();
    Tolva_Physics_System::LateUpdateEnd();
    // The static body S is never named in the list, and E is only emptied and put into its own
    // broad phase. There are two dynamic bodies, which the recorder never pairs, and two Solve
    // calls. The sleep check names D but not the actor A. The broad phase is valid only between
    // the ragdoll update and the solving.
    const std::vector<std::string> xExpected = {
        "PartialLists", "EffectReports", "Reports", "Empty A", "Empty D", "StaticBP", "EmptyEC", "Empty E",
        "InsertEC E", "RestFrames", "PreMoveActor A", "MoveActor A", "BeginFrame", "Begin", "ForceFields",
        "EmptyRagdollBP", "TriggerRagdolls", "EmptyDynamic", "Constraints", "Static A", "EC A",
        "Dynamic A", "Static D", "EC D", "Dynamic D", "FinishRagdolls", "Ragdolls", "Valid", "Broken", "Invalid",
        "Solve", "Solve", "End", "Sleep D", "EndFrame", "RagdollBones"};
    // The bodies move on the workers while the step's thread empties the
    // broad phase and the islands: anywhere between the force fields and the
    // constraints.
    std::vector<std::string> xCalls = m_xRecorder.m_xCalls;
    const auto itMove = std::find(xCalls.begin(), xCalls.end(), "MoveBase D");
    // Must stop the test here: erasing the end iterator further down would be undefined behaviour.
    ASSERT_NE(itMove, xCalls.end());
    EXPECT_LT(std::find(xCalls.begin(), xCalls.end(), "ForceFields"), itMove);
    EXPECT_GT(std::find(xCalls.begin(), xCalls.end(), "Constraints"), itMove);
    // With the one call of uncertain place taken out, the rest has a fixed order and can be
    // compared as a whole. The iterator is of no use after this, so the two position checks come
    // first.
    xCalls.erase(itMove);
    EXPECT_EQ(xCalls, xExpected);
    EXPECT_FALSE(Tolva_Physics_System::IsMainTaskStarted());
    EXPECT_TRUE(Tolva_Physics_System::IsCachedDynamicListAvailable());
}

// The frame ends the step in two parts, with the skin instance blocks'
// task joined between them: the wait leaves the ragdolls' bones unwritten,
// and only the second part writes them.
TEST_F(Tolva_Physics_SystemStepTest, TheStepsWaitLeavesTheRagdollBonesToTheSecondPart)
{
    Dynamic('D');
    Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, 1.5f * fSTEP);
    Tolva_Physics_System::LateUpdateStart();
    // Together with UpdateRagdollAnimations below, this gives the same last two calls as
    // LateUpdateEnd does in the test above: EndFrame, then RagdollBones. The second call must come
    // after the wait.
    Tolva_Physics_System::WaitForLateUpdate();
    EXPECT_FALSE(Tolva_Physics_System::IsMainTaskStarted());
    ASSERT_FALSE(m_xRecorder.m_xCalls.empty());
    EXPECT_EQ(m_xRecorder.m_xCalls.back(), "EndFrame");
    EXPECT_EQ(std::count(m_xRecorder.m_xCalls.begin(), m_xRecorder.m_xCalls.end(), "RagdollBones"), 0);
    Tolva_Physics_System::UpdateRagdollAnimations();
    EXPECT_EQ(m_xRecorder.m_xCalls.back(), "RagdollBones");
    EXPECT_EQ(std::count(m_xRecorder.m_xCalls.begin(), m_xRecorder.m_xCalls.end(), "RagdollBones"), 1);
}

TEST_F(Tolva_Physics_SystemStepTest, DynamicBodiesTakeGravityByTheirFlagsAndMoveOnlyWhenAwakeAndDefined)
{
    constexpr uint32_t uGravity = Tolva_Physics_RigidBodyInstance::uFLAG_FEELS_GRAVITY;
    constexpr uint32_t uOwn = Tolva_Physics_RigidBodyInstance::uFLAG_USE_OWN_GRAVITY_DIRECTION;
    // The velocity change is in distance per step, so the acceleration is multiplied by the step
    // length twice. With the default gravity of 10 that is 10 / 8100, about 0.00123, and twice as
    // much for body 'a', whose gravity scale is 2.
    const float fPerStep = fSTEP * fSTEP * 10.0f;
    struct Case
    {
        char cName;
        bool bDefinition;
        uint32_t uSet;
        uint32_t uClear;
        float fGravityScale;
        bool bMoves;
        Tolva_AVector3 xVelocityChange;
    };
    // Each row changes one thing that decides whether or how a body moves: 'a' the gravity scale,
    // 'b' the direction, 'c' feels no gravity but still moves, 'd' sleeps, 'e' is ignored and 'f'
    // has no definition. Row 'd' also sets bit 0x8, which the step has to clear although the body
    // stays where it is.
    const Case axCases[] = {
        {'a', true, uGravity, 0, 2.0f, true, Tolva_AVector3(0, 2 * fPerStep, 0)},
        {'b', true, uGravity | uOwn, 0, 1.0f, true, Tolva_AVector3(fPerStep, 0, 0)},
        {'c', true, 0, uGravity, 1.0f, true, Tolva_AVector3()},
        {'d', true, Tolva_Physics_RigidBodyInstance::uFLAG_ASLEEP | 0x8, 0, 1.0f, false, Tolva_AVector3()},
        {'e', true, Tolva_Physics_RigidBodyInstance::uFLAG_IGNORE, 0, 1.0f, false, Tolva_AVector3()},
        {'f', false, 0, 0, 1.0f, false, Tolva_AVector3()},
    };
    std::map<char, Tolva_Physics_RigidBodyInstance*> xBodies;
    for (const Case& rxCase : axCases)
    {
        Tolva_Physics_RigidBodyInstance& rxBody = Dynamic(rxCase.cName);
        if (!rxCase.bDefinition)
            rxBody.SetDefinition(nullptr);
        rxBody.SetFlags((rxBody.GetFlags() | rxCase.uSet) & ~rxCase.uClear);
        rxBody.SetGravityScale(rxCase.fGravityScale);
        // Given to all the bodies, but only 'b' has the flag that makes it count. Body 'a' must
        // still fall along y, so a step that used the own direction without looking at the flag
        // would fail here.
        rxBody.SetOwnGravityDirection(Tolva_AVector3(1, 0, 0));
        xBodies[rxCase.cName] = &rxBody;
    }
    Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, fSTEP);
    Tolva_Physics_System::UpdateThread();
    for (const Case& rxCase : axCases)
    {
        const Tolva_Physics_RigidBodyInstance& rxBody = *xBodies[rxCase.cName];
        EXPECT_EQ(Count(std::string("MoveBase ") + rxCase.cName), rxCase.bMoves ? 1 : 0) << rxCase.cName;
        if (rxCase.bMoves)
        {
            const Tolva_AVector3& rxGot = m_xRecorder.m_xVelocityChangeAtMove[rxCase.cName];
            EXPECT_NEAR(rxGot.x, rxCase.xVelocityChange.x, 1e-7f) << rxCase.cName;
            EXPECT_NEAR(rxGot.y, rxCase.xVelocityChange.y, 1e-7f) << rxCase.cName;
        }
        // The change is used up by the step. If it were left standing, the next step would add its
        // gravity to the old value.
        EXPECT_EQ(rxBody.GetVelocityChange(), Tolva_AVector3()) << rxCase.cName;
        // Body 'f' ends up ignored although the test never sets that flag on it; the missing
        // definition is enough.
        EXPECT_EQ(rxBody.IsIgnore(), !rxCase.bDefinition || rxCase.cName == 'e') << rxCase.cName;
        EXPECT_EQ(rxBody.GetFlags() & 0x8u, 0u) << rxCase.cName;
    }
}

// The step keeps its bodies as an array between steps: a body made, one
// destroyed and one moved to another list between steps are seen by the next.
TEST_F(Tolva_Physics_SystemStepTest, BodiesMadeOrDestroyedBetweenStepsAreSteppedFromTheNextStep)
{
    Tolva_Physics_RigidBodyInstance& rxA = Dynamic('A');
    Tolva_Physics_RigidBodyInstance& rxB = Dynamic('B');
    // Clears the log first, so the counts after each call belong to that step alone. The time
    // given is exactly one step.
    auto Step = [&] {
        m_xRecorder.m_xCalls.clear();
        Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, fSTEP);
        Tolva_Physics_System::UpdateThread();
    };
    Step();
    EXPECT_EQ(Count("MoveBase A") + Count("MoveBase B"), 2);
    Tolva_Physics_RigidBodyInstance::Destroy(rxA.GetHandle());
    // Body writes the letter by handle, so if C were given the handle that A had, its calls would
    // be logged as C. The sum for B and C below then still requires both to have moved once.
    Dynamic('C');
    Step();
    EXPECT_EQ(Count("MoveBase A"), 0);
    EXPECT_EQ(Count("MoveBase B") + Count("MoveBase C"), 2);
    EXPECT_EQ(Count("Sleep C"), 1);
    // B stays alive and awake here. Only its list changes, and that alone must end its moves and
    // its dynamic broad-phase tests.
    rxB.MoveToList(Tolva_Physics_RigidBodyInstance::List::Static);
    Step();
    EXPECT_EQ(Count("MoveBase B") + Count("Dynamic B"), 0);
    EXPECT_EQ(Count("MoveBase C"), 1);
}

// The bodies of each non-empty island, as sorted names, islands in list order.
std::vector<std::string> IslandNames(Recorder& rxRecorder)
{
    std::vector<std::string> xIslands;
    for (Tolva_Physics_Island* pxIsland = Tolva_Physics_Island::GetFirstIsland(); pxIsland;
         pxIsland = pxIsland->GetNextIsland())
    {
        std::string xNames;
        for (Tolva_Physics_Island_BodyNode* pxNode = pxIsland->GetBodies(); pxNode; pxNode = pxNode->m_pxNext)
            xNames += rxRecorder.Name(*pxNode->m_pxBody);
        // The order of the bodies inside an island depends on how the islands were joined, which
        // this check does not care about. The order of the islands themselves is kept, because the
        // caller does compare it.
        std::sort(xNames.begin(), xNames.end());
        if (!xNames.empty())
            xIslands.push_back(xNames);
    }
    return xIslands;
}

TEST_F(Tolva_Physics_SystemStepTest, ActorsWhoseBoxesTouchShareAnIslandAndMoveOncePerFrame)
{
    // The list runs E, B, D, C, A (newest first), and each actor's island
    // goes to the front: C and A, which touch only through B, end in B's
    // island; D and E stay alone.
    struct Recording : Recorder
    {
        std::vector<std::string> m_xIslands;
        // The moment matters: the actors have been moved by now, and the first step, which builds
        // islands of its own, has not begun. Reading the list after the update would show the
        // step's islands instead. The call is not logged.
        void SolverBeginFrame() override { m_xIslands = IslandNames(*this); }
    } xRecorder;
    Tolva_Physics_System::SetNeighbours(&xRecorder);
    std::swap(xRecorder.m_xNames, m_xRecorder.m_xNames);
    // The fixture's Actor enters the letter into m_xRecorder, which is not the recorder in use
    // here, so the letter is entered again into the local one.
    auto Name = [&](char c, Tolva_Physics_RigidBodyInstance& rxBody) {
        xRecorder.m_xNames[rxBody.GetHandle()] = c;
        return &rxBody;
    };
    Name('A', Actor('A', {0, 1, 0, 1, 0, 1}));
    Name('C', Actor('C', {2, 3, 0, 1, 0, 1}));
    Tolva_Physics_RigidBodyInstance* pxD = Name('D', Actor('D', {10, 11, 0, 1, 0, 1}));
    Name('B', Actor('B', {1, 2, 0, 1, 0, 1}));   // closed intervals: touching counts
    Tolva_Physics_RigidBodyInstance* pxE = Name('E', Actor('E', {20, 21, 0, 1, 0, 1}));
    pxD->SetFlags(pxD->GetFlags() & ~Tolva_Physics_RigidBodyInstance::uFLAG_FEELS_GRAVITY);
    // Loses the gravity flag just as D does, so gravity cannot explain a difference between the
    // two. The same jump velocity is kept by D and set to zero for E because of the vehicle flag
    // alone.
    pxE->SetFlags((pxE->GetFlags() & ~Tolva_Physics_RigidBodyInstance::uFLAG_FEELS_GRAVITY) |
                  Tolva_Physics_RigidBodyInstance::uFLAG_ACTOR_MOVES_AS_VEHICLE);
    pxD->SetActorJumpVelocity(Tolva_AVector3(0, 3, 0));
    pxE->SetActorJumpVelocity(Tolva_AVector3(0, 3, 0));
    Tolva_Physics_System::SetGameTimeScale(0.5f);

    // The argument is scaled time: 2.5 steps at half speed. Dividing by the scale gives 2.5 steps
    // again, of which two run.
    Tolva_Physics_System::AccumulateFrameTime(false, 0.5f, 0.5f * 2.5f * fSTEP);
    Tolva_Physics_System::UpdateThread();

    // Worked through in list order: E makes its island, B puts one in front of it, then D does the
    // same, which gives D, B, E. C touches B and joins it, and so does A, leaving D, ABC, E.
    EXPECT_EQ(xRecorder.m_xIslands, (std::vector<std::string>{"D", "ABC", "E"}));
    // Two steps run in this frame, yet each actor may be moved only once.
    for (const char* szActor : {"A", "B", "C", "D", "E"})
    {
        int iMoves = 0;
        for (const std::string& rxCall : xRecorder.m_xCalls)
            iMoves += rxCall == std::string("MoveActor ") + szActor;
        EXPECT_EQ(iMoves, 1) << szActor;
    }
    // Two steps' worth of gravity at half speed; gravity-free actors keep
    // theirs, vehicles lose it.
    Tolva_Physics_RigidBodyInstance* pxA = Tolva_Physics_RigidBodyInstance::GetDynamicList();
    // Looks A up by its letter in the global list. The loop has no test for the end of the list,
    // so A has to be in it.
    while (xRecorder.Name(*pxA) != "A")
        pxA = pxA->GetNext();
    // Gravity 10 for two steps of 1/90 s at half speed comes to about 0.111. This is a velocity
    // per second, unlike the velocity change of ordinary bodies, which is per step.
    EXPECT_NEAR(pxA->GetActorJumpVelocity().y, 10.0f * 2.0f * fSTEP * 0.5f, 1e-6f);
    EXPECT_EQ(pxD->GetActorJumpVelocity(), Tolva_AVector3(0, 3, 0));
    EXPECT_EQ(pxE->GetActorJumpVelocity(), Tolva_AVector3());
}

// Before the actor islands go to the workers, every body's stored rendering
// position is up to date: the actor tasks only read the bodies they meet.
TEST_F(Tolva_Physics_SystemStepTest, ActorTasksFindEveryRenderingPositionUpToDate)
{
    struct Recording : Recorder
    {
        std::vector<const Tolva_Physics_RigidBodyInstance*> m_xBodies;
        // Starts at -1 so that the final check for 0 also proves that an actor was moved. Starting
        // from 0, a step that never called MoveActor would pass.
        int m_iOutOfDate = -1;
        void MoveActor(Tolva_Physics_RigidBodyInstance& rxBody) override
        {
            Recorder::MoveActor(rxBody);
            // Counts afresh for each actor moved, so the last move decides the result. The test
            // has just one actor.
            m_iOutOfDate = 0;
            for (const Tolva_Physics_RigidBodyInstance* pxBody : m_xBodies)
                m_iOutOfDate += pxBody->IsRenderingPositionValid() ? 0 : 1;
        }
    } xRecorder;
    Tolva_Physics_System::SetNeighbours(&xRecorder);
    using Instance = Tolva_Physics_RigidBodyInstance;
    Instance& rxStatic = Body('S', Instance::CreateStaticInstance());
    Instance& rxExternal = Body('X', Instance::CreateExternallyControlledInstance());
    Instance& rxDynamic = Dynamic('D', {5, 6, 0, 1, 0, 1});
    Actor('A', {0, 1, 0, 1, 0, 1});
    xRecorder.m_xBodies = {&rxStatic, &rxExternal, &rxDynamic};
    for (Instance* pxBody : {&rxStatic, &rxExternal, &rxDynamic})
    {
        const Tolva_AVector3 xCentre(1, 2, 3);
        Tolva_Physics_RigidBodyInstanceTestAccess::SetCentresOfMass(*pxBody, xCentre, xCentre);
        // Comes after the centres are set, so that the stored position is known to be out of date
        // when the step starts. This goes for the static and the externally controlled body as
        // well, which the step does not move.
        pxBody->InvalidateRenderingPosition();
    }

    Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, fSTEP);
    Tolva_Physics_System::UpdateThread();

    EXPECT_EQ(xRecorder.m_iOutOfDate, 0);
    // Worked out from the centre of mass (the definition's box is centred).
    EXPECT_EQ(rxStatic.GetPosition(), Tolva_AVector3(1, 2, 3));
}

// The pairing table's part: a candidate pair from the broad phase whose boxes
// overlap puts both bodies into one island. Fingerprints the pairs, the
// islands and the order they are solved in.
class PairingFake : public Tolva_Physics_System::Neighbours, public Tolva_Physics_Broadphase_System::Neighbours
{
public:
    // Written without a lock, so the pairs and SolverEnd have to arrive one at a time. The two
    // counters below are atomic because moves and solves may be reported by several workers at
    // once.
    std::string m_xTrace;
    std::atomic<int> m_iSolved{0};
    std::atomic<int> m_iMoved{0};

    void GetOrCreatePairing(Tolva_Physics_RigidBodyInstance* pxA, Tolva_Physics_RigidBodyInstance* pxB, bool) override
    {
        // The broad phase reports candidates, which need not touch. Without this test, bodies that
        // are merely near each other would be joined and the islands would grow too large.
        if (!pxA->GetCollisionTestAABB().Intersects(pxB->GetCollisionTestAABB()))
            return;
        // The smaller handle goes into the high half, so the pair has the same number whichever
        // body comes first: handles 3 and 7 give 3 * 65536 + 7 = 196615 both ways. Handles must
        // fit in 16 bits, or two pairs could share a number.
        const uint32_t uId = uint32_t(std::min(pxA->GetHandle(), pxB->GetHandle())) << 16 |
                             uint32_t(std::max(pxA->GetHandle(), pxB->GetHandle()));
        m_xTrace += "p" + std::to_string(uId) + " ";
        Tolva_Physics_Island* pxIsland = pxB->GetIsland();
        if (pxIsland == nullptr && (pxIsland = Tolva_Physics_Island::Create()) != nullptr)
            pxIsland->AddBody(pxB);
        // By now B has an island. A either joins it, or already shares it and needs nothing, or
        // has a different one, in which case the two are merged.
        if (pxA->GetIsland() == nullptr)
            pxIsland->AddBody(pxA);
        else if (pxA->GetIsland() != pxIsland)
        {
            pxA->GetIsland()->MergeIsland(pxIsland);
            // Read again from A because after the merge the earlier pointer may be to the island
            // that was merged away, and the pairing must go to the one that holds both bodies.
            pxIsland = pxA->GetIsland();
        }
        pxIsland->AddPairing(nullptr, uId);
    }
    void MoveBase(Tolva_Physics_RigidBodyInstance&) override { ++m_iMoved; }
    void SolveIsland(Tolva_Physics_Island*) override { ++m_iSolved; }
    // Runs when the step's islands are solved but still exist, and writes them in list order
    // without sorting. Equal traces therefore mean the same islands, bodies and pairings in the
    // same order. A step with one pair can read "p196615 [3,7,p196615,] solved 1 of 1".
    void SolverEnd() override
    {
        int iIslands = 0;
        for (Tolva_Physics_Island* pxIsland = Tolva_Physics_Island::GetFirstIsland(); pxIsland;
             pxIsland = pxIsland->GetNextIsland(), ++iIslands)
        {
            m_xTrace += "[";
            for (Tolva_Physics_Island_BodyNode* pxNode = pxIsland->GetBodies(); pxNode; pxNode = pxNode->m_pxNext)
                m_xTrace += std::to_string(pxNode->m_pxBody->GetHandle()) + ",";
            for (Tolva_Physics_Island_PairingNode* pxNode = pxIsland->GetPairings(); pxNode; pxNode = pxNode->m_pxNext)
                m_xTrace += "p" + std::to_string(pxNode->m_uIdentifier) + ",";
            m_xTrace += "]";
        }
        // The exchange reads the number solved and sets it back to zero in one go, so each line of
        // the trace counts its own step. The number of moves is not cleared, as it is wanted for
        // the whole scene.
        m_xTrace += " solved " + std::to_string(m_iSolved.exchange(0)) + " of " + std::to_string(iIslands) + "\n";
    }
};

// iBodies boxes placed at random in a cube of side fExtent (pxFake: the
// neighbours to use instead of a plain PairingFake).
std::string RunScene(unsigned uHardwareThreads, int& riMoved, int iBodies = 60, float fExtent = 20.0f,
                     PairingFake* pxFake = nullptr)
{
    // With one hardware thread the task system is never started and the step runs on the calling
    // thread, which is the reference that the other runs are compared with.
    if (uHardwareThreads > 1)
        Tolva_Task_System::InitialiseForHardwareThreads(uHardwareThreads);
    Tolva_Physics_RigidBodyInstance::Test_Reset();
    Tolva_Physics_System::Test_Reset();
    Tolva_Physics_System::Initialise();
    PairingFake xOwnFake;
    PairingFake& xFake = pxFake != nullptr ? *pxFake : xOwnFake;
    Tolva_Physics_System::SetNeighbours(&xFake);
    Tolva_Physics_Broadphase_System::SetNeighbours(&xFake);
    // The fixed seed gives each call the same scene. The values that the distributions make from
    // it may differ between standard libraries, so the tests compare runs with each other and
    // never with a stored trace.
    std::mt19937 xRandom(54);
    std::uniform_real_distribution<float> xPlace(0.0f, fExtent), xSize(0.5f, 3.0f);
    for (int i = 0; i < iBodies; ++i)
    {
        Tolva_Physics_RigidBodyInstance& rxBody =
            *Tolva_Physics_RigidBodyInstance::GetInstance(Tolva_Physics_RigidBodyInstance::CreateDynamicInstance());
        rxBody.SetDefinition(Tolva_Physics_RigidBodyDefinitionTestAccess::CreateFromBox({-1, 1, -1, 1, -1, 1}));
        rxBody.SetFlags(rxBody.GetFlags() & ~Tolva_Physics_RigidBodyInstance::uFLAG_ASLEEP);
        // Declarators are evaluated from left to right, and so is the braced list below. The
        // random numbers are therefore drawn in a fixed order, which the evaluation of ordinary
        // function arguments would not guarantee.
        const float x = xPlace(xRandom), y = xPlace(xRandom), z = xPlace(xRandom);
        Tolva_Physics_RigidBodyInstanceTestAccess::SetCollisionTestAABB(
            rxBody, {x, x + xSize(xRandom), y, y + xSize(xRandom), z, z + xSize(xRandom)});
    }
    for (int iFrame = 0; iFrame < 3; ++iFrame)
    {
        // Each frame adds 2.5 steps. The first runs 2 and keeps 0.5, the second has 3.0 and runs
        // 3, the third has 2.5 again and runs 2: seven steps, the 7 that the thread tests count
        // on.
        Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, 2.5f * fSTEP);
        Tolva_Physics_System::LateUpdateStart();
        Tolva_Physics_System::LateUpdateEnd();
    }
    riMoved = xFake.m_iMoved.load();
    // The broad phase must let go of the fake before this function returns, as xOwnFake ends with
    // it.
    Tolva_Physics_Broadphase_System::SetNeighbours(nullptr);
    Tolva_Physics_System::Shutdown();
    Tolva_Physics_System::Test_Reset();
    Tolva_Physics_RigidBodyInstance::Test_Reset();
    if (uHardwareThreads > 1)
    {
        // The workers go last, after the physics system that hands them work has been shut down.
        Tolva_Task_System::Shutdown();
        Tolva_Task_System::Test_Reset();
    }
    return xFake.m_xTrace;
}

TEST(Tolva_Physics_SystemThreads, PairsIslandsAndSolveOrderAreTheSameOnOneAndManyWorkers)
{
    int iMovedAlone = 0, iMovedShared = 0;
    const std::string xAlone = RunScene(1, iMovedAlone);
    const std::string xShared = RunScene(4, iMovedShared);
    EXPECT_EQ(xAlone, xShared);
    // 60 bodies over seven steps make 420 moves.
    EXPECT_EQ(iMovedAlone, 60 * 7);   // every body once per step: 2, 3 and 2 steps
    EXPECT_EQ(iMovedShared, 60 * 7);
    // Guards against a comparison that proves nothing: two traces without a single pair would also
    // be equal. The next line likewise demands at least one solved island in each step.
    EXPECT_NE(xAlone.find('p'), std::string::npos);      // the scene has pairs
    EXPECT_EQ(xAlone.find(" solved 0"), std::string::npos);
    for (size_t uAt = xAlone.find(" solved "); uAt != std::string::npos; uAt = xAlone.find(" solved ", uAt + 1))
    {
        // " solved " has 8 characters and " of " has 4, so from " solved 12 of 12" this takes "12
        // of 12" and compares the text on either side of the " of ".
        const std::string xLine = xAlone.substr(uAt + 8, xAlone.find('\n', uAt) - uAt - 8);
        const size_t uOf = xLine.find(" of ");
        EXPECT_EQ(xLine.substr(0, uOf), xLine.substr(uOf + 4)) << "every island solved once";
    }
}

// Enough bodies and islands that the workers claim runs of several at a time
// (a run's length comes from the previous run's count): still every body
// moved once per step and the same islands and order as on one thread.
TEST(Tolva_Physics_SystemThreads, RunsOfBodiesAndIslandsClaimedTogetherStillRunEachOnce)
{
    constexpr int kBodies = 640;
    int iMovedAlone = 0;
    // The cube is enlarged along with the number of bodies. 640 in a side of 45 are about as
    // thinly spread as 60 in a side of 20, roughly 0.007 per unit of volume, so there are more
    // islands and not just a few huge ones.
    const std::string xAlone = RunScene(1, iMovedAlone, kBodies, 45.0f);
    EXPECT_EQ(iMovedAlone, kBodies * 7);
    for (unsigned uThreads : {3u, 5u})
    {
        int iMovedShared = 0;
        EXPECT_EQ(RunScene(uThreads, iMovedShared, kBodies, 45.0f), xAlone) << uThreads << " threads";
        EXPECT_EQ(iMovedShared, kBodies * 7) << uThreads << " threads";
    }
    EXPECT_EQ(xAlone.find(" solved 0"), std::string::npos);
    for (size_t uAt = xAlone.find(" solved "); uAt != std::string::npos; uAt = xAlone.find(" solved ", uAt + 1))
    {
        const std::string xLine = xAlone.substr(uAt + 8, xAlone.find('\n', uAt) - uAt - 8);
        const size_t uOf = xLine.find(" of ");
        EXPECT_EQ(xLine.substr(0, uOf), xLine.substr(uOf + 4)) << "every island solved once";
    }
}

// The first island a step starts is held until every other island of that
// step is solved: the other threads must be able to take every island but
// the held one, whatever the held thread had claimed (a thread the system
// takes off its processor, or one that wakes late). A pass that hands out
// several islands in one claim never finishes here.
class HoldingFirstIslandFake : public PairingFake
{
public:
    std::atomic<int> m_iStarted{0};
    std::atomic<int> m_iFinished{0};
    // Not cleared between steps, unlike the two counters above it, so that the test can read the
    // total for the scene.
    std::atomic<int> m_iHeld{0};

    void SolveIsland(Tolva_Physics_Island* pxIsland) override
    {
        // fetch_add returns the value before the addition, so exactly one thread in each step sees
        // 0 and becomes the one that is held.
        if (m_iStarted.fetch_add(1) == 0)
        {
            // Walks the island list while other threads are solving, which relies on the list
            // staying as it is until the step's solving is over.
            int iIslands = 0;
            for (Tolva_Physics_Island* pxEach = Tolva_Physics_Island::GetFirstIsland(); pxEach;
                 pxEach = pxEach->GetNextIsland())
                ++iIslands;
            // The held island is not counted, as it is finished only after the wait. With a single
            // island there is nothing to wait for. With a single thread and several islands this
            // would never end, so the fake is used with 3 and 5 threads only.
            while (m_iFinished.load() < iIslands - 1)
                std::this_thread::yield();
            ++m_iHeld;
        }
        ++m_iFinished;
        PairingFake::SolveIsland(pxIsland);
    }
    void SolverEnd() override
    {
        // Cleared here because all the step's islands have been solved by now. Otherwise no thread
        // of the next step would see 0 and no island would be held.
        m_iStarted = 0;
        m_iFinished = 0;
        PairingFake::SolverEnd();
    }
};

TEST(Tolva_Physics_SystemThreads, AnIslandHeldOnItsThreadHoldsBackNoOtherIsland)
{
    constexpr int kBodies = 640;
    int iMovedAlone = 0;
    const std::string xAlone = RunScene(1, iMovedAlone, kBodies, 45.0f);
    for (unsigned uThreads : {3u, 5u})
    {
        HoldingFirstIslandFake xFake;
        int iMovedShared = 0;
        EXPECT_EQ(RunScene(uThreads, iMovedShared, kBodies, 45.0f, &xFake), xAlone) << uThreads << " threads";
        EXPECT_EQ(xFake.m_iHeld.load(), 7) << "one island held in each of the 7 steps";
    }
}

// Shared, the island of the most bodies (the first of them in the list) is
// solved on the thread that runs the step, which has nothing else to do
// until that island is done, and every island still once a step. On one
// thread everything is solved on the step's thread anyway.
class SolvingThreadsFake : public PairingFake
{
public:
    int m_iSteps = 0;
    int m_iLargestOnStepThread = 0;

    // Notes the thread before passing the call on. The inner block ends the lock there, so it
    // covers the map and not the base class's work.
    void SolveIsland(Tolva_Physics_Island* pxIsland) override
    {
        {
            std::lock_guard<std::mutex> xLock(m_xLock);
            m_xSolvers[pxIsland] = std::this_thread::get_id();
        }
        PairingFake::SolveIsland(pxIsland);
    }
    void SolverEnd() override
    {
        Tolva_Physics_Island* pxLargest = Tolva_Physics_Island::GetFirstIsland();
        // The comparison is strict, so among islands of equal size the first in the list is kept.
        // That has to match the choice the system makes, or a tie would be counted as a miss.
        for (Tolva_Physics_Island* pxIsland = pxLargest; pxIsland; pxIsland = pxIsland->GetNextIsland())
            if (pxIsland->GetBodyCount() > pxLargest->GetBodyCount())
                pxLargest = pxIsland;
        ++m_iSteps;
        {
            std::lock_guard<std::mutex> xLock(m_xLock);
            // SolverEnd is called on the thread that runs the step, so its own thread id is the
            // one to compare with. A step without islands leaves pxLargest null and is not
            // counted.
            if (pxLargest != nullptr && m_xSolvers.count(pxLargest) != 0 &&
                m_xSolvers[pxLargest] == std::this_thread::get_id())
                ++m_iLargestOnStepThread;
            // The keys are island addresses, which a later step may use for different islands, so
            // no entry may outlive its step.
            m_xSolvers.clear();
        }
        PairingFake::SolverEnd();
    }

private:
    std::mutex m_xLock;
    std::map<Tolva_Physics_Island*, std::thread::id> m_xSolvers;
};

TEST(Tolva_Physics_SystemThreads, TheLargestIslandIsSolvedOnTheStepsOwnThread)
{
    constexpr int kBodies = 640;
    int iMovedAlone = 0;
    const std::string xAlone = RunScene(1, iMovedAlone, kBodies, 45.0f);
    for (unsigned uThreads : {1u, 3u, 5u})
    {
        SolvingThreadsFake xFake;
        int iMoved = 0;
        EXPECT_EQ(RunScene(uThreads, iMoved, kBodies, 45.0f, &xFake), xAlone) << uThreads << " threads";
        EXPECT_EQ(xFake.m_iSteps, 7) << uThreads << " threads";
        EXPECT_EQ(xFake.m_iLargestOnStepThread, 7) << uThreads << " threads";
    }
}

// The step's clock counts each update and step of the scene (3 frames of 2, 3
// and 2 steps) on one and many threads; what it puts in the shared parts
// lies inside the update, and on the step's thread alone the largest island
// lies inside the shared parts, so the floor is never above the update.
// Off, it adds nothing.
TEST(Tolva_Physics_SystemThreads, TheStepClockSplitsEachUpdateIntoSharedPartsSerialPartAndLargestIsland)
{
    int iMoved = 0;
    // The clock has not been switched on yet, so a complete scene has to leave the count of
    // updates at zero.
    RunScene(1, iMoved);
    EXPECT_EQ(Tolva_Physics_StepTimes::Get().uUpdates, 0u) << "off";
    for (unsigned uThreads : {1u, 4u})
    {
        // Switches the clock off and clears its totals at the end of each round, by whichever way
        // the round is left. The second round therefore starts counting from zero, and the check
        // after the loop finds the clock off.
        struct StepTimesOn
        {
            StepTimesOn() { Tolva_Physics_StepTimes::SetOn(true); }
            ~StepTimesOn() { Tolva_Physics_StepTimes::Test_Reset(); }
        } xOn;
        RunScene(uThreads, iMoved, 640, 45.0f);
        // Read after the scene has returned: the totals outlast the shutdown and the resets that
        // RunScene does.
        const Tolva_Physics_StepTimes::Totals xTimes = Tolva_Physics_StepTimes::Get();
        EXPECT_EQ(xTimes.uUpdates, 3u) << uThreads;
        EXPECT_EQ(xTimes.uSteps, 7u) << uThreads;
        EXPECT_GT(xTimes.iUpdateNanoseconds, 0) << uThreads;
        EXPECT_GT(xTimes.iSharedNanoseconds, 0) << uThreads;
        EXPECT_LE(xTimes.iSharedNanoseconds, xTimes.iUpdateNanoseconds) << uThreads;
        // The serial part is not measured by itself; it is what remains of the update once the
        // shared parts are taken away.
        EXPECT_EQ(Tolva_Physics_StepTimes::GetSerialNanoseconds(xTimes),
                  xTimes.iUpdateNanoseconds - xTimes.iSharedNanoseconds)
            << uThreads;
        EXPECT_EQ(xTimes.iLargestIslandTestsNanoseconds, 0) << "the fake's islands test no pairs";
        // The frame printout's read while a step may run: the same sum.
        EXPECT_EQ(Tolva_Physics_StepTimes::GetOwnThreadUpdateNanoseconds(), xTimes.iOwnThreadUpdateNanoseconds) << uThreads;
        // The bounds on the largest island are checked on one thread only, where its solving lies
        // inside the shared time. With workers, the update itself runs on one of them, so none is
        // counted for the calling thread.
        if (uThreads == 1)
        {
            EXPECT_EQ(xTimes.uUpdatesOnOwnThread, 3u) << "run inline";
            EXPECT_EQ(xTimes.iOwnThreadUpdateNanoseconds, xTimes.iUpdateNanoseconds);
            EXPECT_LE(xTimes.iLargestIslandNanoseconds, xTimes.iSharedNanoseconds);
            EXPECT_LE(Tolva_Physics_StepTimes::GetFloorNanoseconds(xTimes), xTimes.iUpdateNanoseconds);
        }
        else
            EXPECT_EQ(xTimes.uUpdatesOnOwnThread, 0u) << "the step runs on a worker";
    }
    EXPECT_FALSE(Tolva_Physics_StepTimes::IsOn());
}

TEST_F(Tolva_Physics_SystemStepTest, LifeCycleRunsTheOtherServicesInOrderAndResetKeepsGravityAndScale)
{
    Tolva_Physics_System::Initialise();
    Tolva_Physics_System::SetGravityDirection(Tolva_AVector3(0, 0, 3));
    Tolva_Physics_System::SetPhysicsGravityScalar(4.0f);
    Tolva_Physics_System::SetGameTimeScale(0.5f);
    // Runs two steps and leaves half of one, so that the held time, the step count and the actor
    // time delta all have something for Reset to clear.
    Tolva_Physics_System::AccumulateFrameTime(false, 0.5f, 0.5f * 2.5f * fSTEP);
    Tolva_Physics_System::UpdateThread();
    Tolva_Physics_System::Reset();
    EXPECT_EQ(Tolva_Physics_System::GetTimeLeft(), 0.0f);
    EXPECT_EQ(Tolva_Physics_System::GetPhysicsUpdateCount(), 0u);
    EXPECT_EQ(Tolva_Physics_System::GetActorTimeDelta(), 1.0f);
    EXPECT_FALSE(Tolva_Physics_System::IsCachedDynamicListAvailable());
    // Reset keeps the direction, which was stored as a unit vector when it was set: (0, 0, 3)
    // became (0, 0, 1). Only Shutdown followed by Initialise brings back the defaults checked
    // further down.
    EXPECT_EQ(Tolva_Physics_System::GetGravityDirection(), Tolva_AVector3(0, 0, 1));
    EXPECT_EQ(Tolva_Physics_System::GetPhysicsGravityScalar(), 4.0f);
    EXPECT_EQ(Tolva_Physics_System::GetGameTimeScale(), 0.5f);
    Tolva_Physics_System::Shutdown();
    Tolva_Physics_System::Initialise();
    EXPECT_EQ(Tolva_Physics_System::GetGravityDirection(), Tolva_AVector3(0, 1, 0));
    EXPECT_EQ(Tolva_Physics_System::GetPhysicsGravityScalar(), 10.0f);
    EXPECT_EQ(Tolva_Physics_System::GetGameTimeScale(), 1.0f);
    Tolva_Physics_System::Shutdown();

    std::vector<std::string> xLifeCycle;
    // Life-cycle calls are told apart from the step's calls by the "::" in them. The search for
    // the underscore starts at 6 to pass over the one at index 5, so
    // Tolva_Physics_Solver::Initialise is cut after index 13 to Solver::Initialise.
    for (const std::string& rxCall : m_xRecorder.m_xCalls)
        if (rxCall.find("::") != std::string::npos)
            xLifeCycle.push_back(rxCall.substr(rxCall.find('_', 6) + 1));
    const std::vector<std::string> xInitialise = {
        "Solver::Initialise", "Broadphase_System::Initialise", "Environment::Initialise",
        "RigidBodyInstance::Initialise", "RestFrame::Initialise", "Constraint_System::Initialise",
        "Ragdoll_System::Initialise", "CollisionFX_Report_System::Initialise"};
    // The whole run is Initialise, Reset, Shutdown, Initialise, Shutdown, and the list is put
    // together in that order.
    std::vector<std::string> xExpected = xInitialise;
    for (const char* sz : {"Environment::Reset", "RigidBodyInstance::Reset", "Pairing::Reset", "Ragdoll_System::Reset",
                           "Object::Reset", "PlacedBodies::Reset", "RestFrame::Reset", "Constraint_System::Reset",
                           "CollisionFX_Report_System::Reset", "Broadphase_System::Reset", "ForceField::ResetAll",
                           "Solver::Reset"})
        xExpected.push_back(sz);
    // Shutdown is not simply Initialise backwards: the environment goes first, and the broad phase
    // and the solver go near the end, after the bodies, ragdolls and constraints.
    const std::vector<std::string> xShutdown = {
        "Environment::Shutdown", "RigidBodyInstance::Shutdown", "Pairing::Reset", "Ragdoll_System::Shutdown",
        "RestFrame::Shutdown", "Constraint_System::Shutdown", "CollisionFX_Report_System::Shutdown",
        "ForceField::ResetAll", "Broadphase_System::Shutdown", "Solver::Shutdown", "Object::Reset", "PlacedBodies::Reset"};
    xExpected.insert(xExpected.end(), xShutdown.begin(), xShutdown.end());
    xExpected.insert(xExpected.end(), xInitialise.begin(), xInitialise.end());
    xExpected.insert(xExpected.end(), xShutdown.begin(), xShutdown.end());
    EXPECT_EQ(xLifeCycle, xExpected);
}

TEST(Tolva_Physics_System, GravityDirectionIsStoredNormalisedExceptZero)
{
    struct Case
    {
        Tolva_AVector3 xSet;
        Tolva_AVector3 xStored;
    };
    // The zero vector has no direction and dividing by its length would give NaN, so it is stored
    // as it is. (3, 0, -4) has length 5 and becomes (0.6, 0, -0.8).
    const Case axCases[] = {{Tolva_AVector3(0, 0, 0), Tolva_AVector3(0, 0, 0)},
                            {Tolva_AVector3(0, 5, 0), Tolva_AVector3(0, 1, 0)},
                            {Tolva_AVector3(3, 0, -4), Tolva_AVector3(0.6f, 0, -0.8f)}};
    for (const Case& rxCase : axCases)
    {
        Tolva_Physics_System::SetGravityDirection(rxCase.xSet);
        const Tolva_AVector3& rxGot = Tolva_Physics_System::GetGravityDirection();
        EXPECT_NEAR(rxGot.x, rxCase.xStored.x, 1e-6f);
        EXPECT_NEAR(rxGot.y, rxCase.xStored.y, 1e-6f);
        EXPECT_NEAR(rxGot.z, rxCase.xStored.z, 1e-6f);
    }
    // This test has no fixture to tidy up after it, and the direction set last would otherwise
    // stay in the global system for whichever test runs next.
    Tolva_Physics_System::Test_Reset();
}
} // namespace tolva_physics_system_test
