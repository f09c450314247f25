// The stand-in camera: it takes the current environment's first start
// position, and leaves the camera alone without one or before a camera is
// selected.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "Project/Tamber4/Game/Independent/Camera/ZT_StartCamera.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Physics/Tolva_Environment_System.h"

namespace ZT_StartCamera_Test
{
// Checks that the start camera copies the first start position of the current environment into the
// selected camera, and reports failure without moving it when either is absent. Camera and
// environment are both static state, so the fixture resets them around each test. A test selects a
// camera, fills the environment's list directly and then calls FrameStep once per situation.
class ZT_StartCameraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Camera::Test_Reset();
        Tolva_Environment_System::Initialise();
    }
    void TearDown() override
    {
        Tolva_Environment_System::Shutdown();
        Tolva_Camera::Test_Reset();
    }
};

TEST_F(ZT_StartCameraTest, TheCameraTakesTheFirstStartPositionsPointAndOrientation)
{
    Tolva_Camera::SelectCamera(0);
    Tolva_Camera::SetToDefaults();
    Tolva_Environment::StartPosition xStart;
    xStart.m_afPosition[0] = 3.0f;
    xStart.m_afPosition[1] = -1.7f;
    xStart.m_afPosition[2] = -14.0f;
    // A quarter turn about y: rows (0, 0, -1), (0, 1, 0), (1, 0, 0).
    float const afTurn[9] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f};
    std::copy(std::begin(afTurn), std::end(afTurn), xStart.m_afOrientation);
    Tolva_Environment::StartPosition xSecond;
    // The second entry has a clearly different x, so reading the wrong one would show.
    xSecond.m_afPosition[0] = 99.0f;
    Tolva_Environment_System::s_pxCurrentEnvironment->m_xStartPositions = {xStart, xSecond};

    ASSERT_TRUE(ZT_StartCamera::FrameStep());
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    EXPECT_FLOAT_EQ(rxCamera.m_xPosition.x, 3.0f);
    EXPECT_FLOAT_EQ(rxCamera.m_xPosition.y, -1.7f);
    EXPECT_FLOAT_EQ(rxCamera.m_xPosition.z, -14.0f);
    // The orientation array is row by row: row 2, column 0 is index 6, which holds 1.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_FLOAT_EQ(rxCamera.m_xOrientation(r, c), afTurn[3 * r + c]) << r << ", " << c;
}

TEST_F(ZT_StartCameraTest, WithoutAStartPositionOrACameraNothingMoves)
{
    Tolva_Environment::StartPosition xStart;
    xStart.m_afPosition[0] = 5.0f;
    // A start position is present, so the missing camera is the only reason for the failure below.
    Tolva_Environment_System::s_pxCurrentEnvironment->m_xStartPositions = {xStart};
    // No camera selected yet (the first render frame selects one).
    EXPECT_FALSE(ZT_StartCamera::FrameStep());

    Tolva_Camera::SelectCamera(0);
    Tolva_Camera::SetToDefaults();
    // Taken as a copy, because GetCurrentCamera returns the live camera and a reference would
    // follow any change.
    Tolva_Vector_3 const xBefore = Tolva_Camera::GetCurrentCamera().m_xPosition;
    Tolva_Environment_System::s_pxCurrentEnvironment->m_xStartPositions.clear();
    EXPECT_FALSE(ZT_StartCamera::FrameStep());
    EXPECT_FLOAT_EQ(Tolva_Camera::GetCurrentCamera().m_xPosition.x, xBefore.x);
}
} // namespace ZT_StartCamera_Test
