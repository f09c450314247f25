/*
 * Checks the environment system through its static interface: lookup by name, which environment is
 * current, the per-frame clearing, and reset and shutdown. The environments and the current
 * pointer are shared static state, so the fixture initialises the system before each test and
 * shuts it down afterwards. Tests read and sometimes assign the current pointer directly, then
 * check how creation, destruction and the frame step treat it.
 */
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Physics/Tolva_Environment_System.h"

#include <gtest/gtest.h>

namespace tolva_environment_system_test
{
class Tolva_Environment_SystemTest : public ::testing::Test
{
protected:
    // Leaves one environment, named with the empty string, already current; the counts and pointer
    // checks below start from it.
    void SetUp() override { Tolva_Environment_System::Initialise(); }
    // Also runs after the life cycle test has shut the system down itself, so a second Shutdown in
    // a row has to be harmless.
    void TearDown() override { Tolva_Environment_System::Shutdown(); }
};

TEST_F(Tolva_Environment_SystemTest, NamesAreKeptOnceAndTheFirstBecomesCurrent)
{
    Tolva_Environment* pxDefault = Tolva_Environment_System::s_pxCurrentEnvironment;
    ASSERT_NE(pxDefault, nullptr);
    EXPECT_EQ(pxDefault->m_xName, "");

    Tolva_Environment* pxHarbour = Tolva_Environment_System::CreateEnvironment("harbour");
    ASSERT_NE(pxHarbour, nullptr);
    EXPECT_EQ(pxHarbour->m_xName, "harbour");
    EXPECT_EQ(Tolva_Environment_System::s_pxCurrentEnvironment, pxDefault); // there was one already
    // A name present already: null, and the current one stays.
    EXPECT_EQ(Tolva_Environment_System::CreateEnvironment("harbour"), nullptr);
    EXPECT_EQ(Tolva_Environment_System::s_pxCurrentEnvironment, pxDefault);
    EXPECT_EQ(Tolva_Environment_System::GetEnvironment("harbour"), pxHarbour);
    // Unlike CreateEnvironment, a lookup makes the environment when the name is not there yet, so
    // this adds one.
    Tolva_Environment* pxDocks = Tolva_Environment_System::GetEnvironment("docks");
    ASSERT_NE(pxDocks, nullptr);
    EXPECT_NE(pxDocks, pxHarbour);
    // The default environment already holds the empty name, so this counts as a duplicate.
    EXPECT_EQ(Tolva_Environment_System::CreateEnvironment(""), nullptr);
    EXPECT_EQ(Tolva_Environment_System::GetEnvironment(nullptr), nullptr);
    // The default, harbour and docks make 3; the refused creations and the null lookup added
    // nothing.
    EXPECT_EQ(Tolva_Environment_System::GetEnvironmentCount(), 3u);
}

TEST_F(Tolva_Environment_SystemTest, DestroyingTheCurrentEnvironmentLeavesNoneCurrent)
{
    Tolva_Environment* pxHarbour = Tolva_Environment_System::CreateEnvironment("harbour");
    // Set by hand, because creating harbour leaves the default current.
    Tolva_Environment_System::s_pxCurrentEnvironment = pxHarbour;
    // Destruction goes by the hash of the name, and an unknown hash changes nothing.
    EXPECT_FALSE(Tolva_Environment_System::DestroyEnvironment(Tolva_GetHashID("nowhere")));
    EXPECT_EQ(Tolva_Environment_System::s_pxCurrentEnvironment, pxHarbour);
    EXPECT_TRUE(Tolva_Environment_System::DestroyEnvironment(Tolva_GetHashID("harbour")));
    EXPECT_EQ(Tolva_Environment_System::s_pxCurrentEnvironment, nullptr);
    EXPECT_FALSE(Tolva_Environment_System::DestroyEnvironment(Tolva_GetHashID("harbour")));
    // With none current, the next one made becomes current.
    Tolva_Environment* pxDocks = Tolva_Environment_System::CreateEnvironment("docks");
    EXPECT_EQ(Tolva_Environment_System::s_pxCurrentEnvironment, pxDocks);
}

TEST_F(Tolva_Environment_SystemTest, LifeCycleAndFrameStep)
{
    Tolva_Environment_System::s_pxCurrentEnvironment = Tolva_Environment_System::CreateEnvironment("harbour");
    Tolva_Environment* pxCurrent = Tolva_Environment_System::s_pxCurrentEnvironment;
    pxCurrent->m_auFrameValues[0] = 4;
    pxCurrent->m_auFrameValues[1] = 9;
    // Start positions must outlast the frame step, which zeroes the frame values, and go only with
    // the reset.
    pxCurrent->m_xStartPositions.resize(2);
    Tolva_Environment_System::Update();
    EXPECT_EQ(pxCurrent->m_auFrameValues[0], 0u);
    EXPECT_EQ(pxCurrent->m_auFrameValues[1], 0u);
    EXPECT_EQ(pxCurrent->m_xStartPositions.size(), 2u);
    // Reset: every environment gone, a fresh default one current.
    Tolva_Environment_System::Reset();
    EXPECT_EQ(Tolva_Environment_System::GetEnvironmentCount(), 1u);
    ASSERT_NE(Tolva_Environment_System::s_pxCurrentEnvironment, nullptr);
    EXPECT_EQ(Tolva_Environment_System::s_pxCurrentEnvironment->m_xName, "");
    EXPECT_TRUE(Tolva_Environment_System::s_pxCurrentEnvironment->m_xStartPositions.empty());
    // Succeeds only because the reset removed the earlier harbour; a name still present would give
    // null.
    EXPECT_NE(Tolva_Environment_System::CreateEnvironment("harbour"), nullptr);
    Tolva_Environment_System::Shutdown();
    EXPECT_EQ(Tolva_Environment_System::s_pxCurrentEnvironment, nullptr);
    EXPECT_EQ(Tolva_Environment_System::GetEnvironmentCount(), 0u);
    Tolva_Environment_System::Update(); // nothing current: nothing to clear
}
} // namespace tolva_environment_system_test
