/*
 * Checks that placed rigid bodies cannot bring non-finite numbers into the simulation, at two
 * points. Records whose mass, size or speed is out of range are turned away at placement, with a
 * fault text and no change to the body count. A body broken after it was placed is frozen during
 * the step while its neighbour goes on. Both tests work on the static state of the body list, the
 * physics system and the console store, so the fixture and the second test's loop rebuild that
 * state before using it.
 */
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Physics/Tolva_TestPhysicsWorld.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_PlacedBodies.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace tolva_physics_placedbodies_test
{
using Bodies = Tolva_Physics_PlacedBodies;
using Body = Tolva_Physics_RigidBodyInstance;

// A physics world with the 8 x 8 floor at y 0 (up is -y) and the console's
// lines kept.
class Tolva_Physics_PlacedBodiesTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        // The console fixture is set up before the world and torn down after it, and the floor
        // goes in only once the physics system has been initialised.
        Fixture::SetUp();
        tolva_test::ResetPhysicsWorld();
        Tolva_Physics_System::Initialise();
        tolva_test::SetFloor();
    }
    void TearDown() override
    {
        Tolva_Physics_System::Reset();
        Tolva_Physics_System::Shutdown();
        tolva_test::ResetPhysicsWorld();
        Fixture::TearDown();
    }
    static void Step()
    {
        // One frame of 1/30 s: the time is added first, then the two halves of the late update run
        // as a pair to use it.
        Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, 1.0f / 30.0f);
        Tolva_Physics_System::LateUpdateStart();
        Tolva_Physics_System::LateUpdateEnd();
    }
    static bool IsFinite(const Body& rxBody)
    {
        // The inverse inertia is checked along with the motion because it is the value the second
        // test drives out of the float range.
        const Tolva_Physics_BodyState& rxState = rxBody.GetBodyState();
        return Tolva_IsFinite(rxState.m_xCentreOfMass) && Tolva_IsFinite(rxState.m_xOrientation) &&
               Tolva_IsFinite(rxState.m_xLinearVelocity) && Tolva_IsFinite(rxState.m_xAngularVelocity) &&
               Tolva_IsFinite(rxState.m_xWorldInvInertiaTensor);
    }
};

TEST_F(Tolva_Physics_PlacedBodiesTest, RecordsTheSolverCannotKeepFiniteAreRefused)
{
    struct Case
    {
        const char* szName;
        void (*pfnChange)(Bodies::Record&);
        const char* szFault; // null: placed
    };
    // The speed limit is on the length of the vector, not on its components: 600 and -800 combine
    // to 1000 and are placed, while 800 and 800 combine to about 1131 and are refused. Squaring
    // 1e20 gives 1e40, beyond the float maximum of about 3.4e38, so that row checks that an
    // overflowed length still counts as too fast.
    const Case axCases[] = {
        {"mass near the float maximum", [](Bodies::Record& rx) { rx.m_fMass = 3e38f; }, "mass is not from"},
        {"mass past the most", [](Bodies::Record& rx) { rx.m_fMass = 1.5e6f; }, "mass is not from"},
        {"mass near the float minimum", [](Bodies::Record& rx) { rx.m_fMass = 1e-38f; }, "mass is not from"},
        {"mass below the least", [](Bodies::Record& rx) { rx.m_fMass = 0.0009f; }, "mass is not from"},
        {"the most mass", [](Bodies::Record& rx) { rx.m_fMass = Bodies::kfMaxMass; }, nullptr},
        {"the least mass", [](Bodies::Record& rx) { rx.m_fMass = Bodies::kfMinMass; }, nullptr},
        {"a sliver", [](Bodies::Record& rx) { rx.m_afHalf[2] = 1e-30f; }, "half extent"},
        {"the thinnest", [](Bodies::Record& rx) { rx.m_afHalf[2] = Bodies::kfMinHalfExtent; }, nullptr},
        {"speed past the most", [](Bodies::Record& rx) { rx.m_afVelocity[0] = 800.0f, rx.m_afVelocity[1] = 800.0f; },
         "speed is above"},
        {"a speed whose square overflows", [](Bodies::Record& rx) { rx.m_afVelocity[2] = 1e20f; }, "speed is above"},
        {"the most speed", [](Bodies::Record& rx) { rx.m_afVelocity[0] = 600.0f, rx.m_afVelocity[2] = -800.0f; },
         nullptr},
        {"a static body ignores mass and velocity",
         [](Bodies::Record& rx) { rx.m_uFlags = 0, rx.m_fMass = 3e38f, rx.m_afVelocity[1] = 1e20f; }, nullptr},
    };
    for (const Case& rxCase : axCases)
    {
        // A fresh record for each case keeps one change from leaking into the next. Bodies placed
        // by earlier cases stay, so the count is compared with uBefore and not with a fixed
        // number.
        Bodies::Record xRecord;
        xRecord.m_afPosition[1] = -3.0f;
        rxCase.pfnChange(xRecord);
        // Zeroed so that strstr reads a terminated string even if no fault text is written.
        char szFault[96] = {};
        const unsigned int uBefore = Bodies::GetCount();
        EXPECT_EQ(Bodies::Place(xRecord, szFault, sizeof szFault), rxCase.szFault == nullptr) << rxCase.szName;
        EXPECT_EQ(Bodies::GetCount(), uBefore + (rxCase.szFault == nullptr ? 1u : 0u)) << rxCase.szName;
        if (rxCase.szFault)
        {
            EXPECT_NE(std::strstr(szFault, rxCase.szFault), nullptr) << rxCase.szName << ": " << szFault;
        }
    }
}

TEST_F(Tolva_Physics_PlacedBodiesTest, ABodyTheSolveCannotKeepFiniteIsFrozenAndSpreadsNothing)
{
    // A crate on the floor and one on top of it; one of them is then given
    // an inverse mass whose inertia no float holds, so that every solve of
    // it gives NaN. It is frozen where it is; the other crate stays finite
    // and goes on (the lower one stays on the floor, the upper one comes to
    // rest on the lower, frozen or not).
    struct Case
    {
        const char* szName;
        bool bBreakUpper;
        void (*pfnBreak)(Tolva_Physics_Object&);
    };
    // 1e38 and 3e38 both fit in a float, so the inverse mass itself is finite and only what is
    // computed from it overflows. An inverse mass of 1e38 is a mass of 1e-38, which Place refuses
    // in the test above; the setters bring it in after placement.
    const Case axCases[] = {
        {"lower, through the body", false, [](Tolva_Physics_Object& rx) { rx.GetInstance()->SetInvMass(1e38f); }},
        {"lower, through the object", false, [](Tolva_Physics_Object& rx) { rx.SetInvMass(3e38f); }},
        {"upper, through the body", true, [](Tolva_Physics_Object& rx) { rx.GetInstance()->SetInvMass(1e38f); }},
    };
    for (const Case& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Emptying the body list makes the indices start at 0 again, which GetObject(0) and
        // GetObject(1) below rely on to find the lower and the upper crate.
        Bodies::Reset();
        Tolva_Physics_System::Reset();
        tolva_test::SetFloor();
        Bodies::Record xLower;
        xLower.m_afPosition[1] = -0.45f;   // 0.05 into the floor
        Bodies::Record xUpper = xLower;
        xUpper.m_afPosition[1] = -1.4f;    // 0.05 into the lower crate
        ASSERT_TRUE(Bodies::Place(xLower, nullptr, 0));
        ASSERT_TRUE(Bodies::Place(xUpper, nullptr, 0));
        Body& rxLower = *Bodies::GetObject(0)->GetInstance();
        Body& rxUpper = *Bodies::GetObject(1)->GetInstance();
        Body& rxBroken = rxCase.bBreakUpper ? rxUpper : rxLower;
        rxCase.pfnBreak(*Bodies::GetObject(rxCase.bBreakUpper ? 1 : 0));
        // Lines written during placement are dropped here, so the counts at the end cover the 30
        // steps alone.
        Tolva_CommandConsole_TestSupport::ClearStore();
        const float fBrokenY = rxBroken.GetCentreOfMass().y;
        // 30 steps of 1/30 s make one second. Both crates are checked after each step, so a
        // failure names the step in which the bad number appeared.
        for (int i = 0; i < 30; ++i)
        {
            Step();
            ASSERT_TRUE(IsFinite(rxLower)) << i;
            ASSERT_TRUE(IsFinite(rxUpper)) << i;
        }
        EXPECT_TRUE(rxBroken.IsFrozen());
        EXPECT_FALSE((rxCase.bBreakUpper ? rxLower : rxUpper).IsFrozen());
        // Both crates start 0.05 deep in what lies below them. A broken crate that was still
        // pushed out would move by about that much, which the 0.02 tolerance does not allow.
        EXPECT_NEAR(rxBroken.GetCentreOfMass().y, fBrokenY, 0.02f);
        // 0.06 covers both outcomes: a lower crate frozen at -0.45 is 0.05 off, and one that
        // settles on the floor is near -0.5.
        EXPECT_NEAR(rxLower.GetCentreOfMass().y, -0.5f, 0.06f);
        // With the upper crate frozen at about -1.4 the lower one can still settle to -0.5, a gap
        // of 0.9, so the spacing of 1.0 is checked only when the upper crate is free to move.
        if (!rxCase.bBreakUpper)
        {
            EXPECT_NEAR(rxUpper.GetCentreOfMass().y, rxLower.GetCentreOfMass().y - 1.0f, 0.06f);
        }
        // One line, naming the frozen body.
        const std::wstring xFrozen = L"Physics body " + std::to_wstring(rxBroken.GetHandle()) +
                                     L": its motion is not a finite number; the body is frozen where it is";
        // uNamed counts the exact message and uFrozen any line that speaks of freezing. Both being
        // 1 means that the message is not repeated in later steps and that no other body is
        // reported.
        unsigned int uNamed = 0, uFrozen = 0;
        for (const std::wstring& rxLine : Tolva_CommandConsole_TestSupport::TakeLines())
        {
            uNamed += rxLine.find(xFrozen) != std::wstring::npos ? 1u : 0u;
            uFrozen += rxLine.find(L"frozen") != std::wstring::npos ? 1u : 0u;
        }
        EXPECT_EQ(uNamed, 1u);
        EXPECT_EQ(uFrozen, 1u);
    }
}
} // namespace tolva_physics_placedbodies_test
