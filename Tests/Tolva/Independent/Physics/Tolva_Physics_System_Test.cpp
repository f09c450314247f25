#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tolva_physics_system_test
{
TEST(Tolva_Physics_System, ResetAndShutdownDestroyEveryBody)
{
    Tolva_Physics_RigidBodyInstance::Test_Reset();
    Tolva_Physics_System::Initialise();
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
    const Case axCases[] = {{0.5f, 0.5f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {std::nanf(""), 0.0f}, {INFINITY, 0.0f}, {1.0f, 1.0f}};
    for (const Case& rxCase : axCases)
    {
        Tolva_Physics_System::SetGameTimeScale(rxCase.fSet);
        EXPECT_EQ(Tolva_Physics_System::GetGameTimeScale(), rxCase.fExpected) << rxCase.fSet;
    }
    Tolva_Physics_System::Test_Reset();
    EXPECT_EQ(Tolva_Physics_System::GetGameTimeScale(), 1.0f);
    const Tolva_AVector3& rxGravity = Tolva_Physics_System::GetGravityDirection();
    EXPECT_EQ(rxGravity, Tolva_AVector3(0.0f, 1.0f, 0.0f));
}
} // namespace tolva_physics_system_test
