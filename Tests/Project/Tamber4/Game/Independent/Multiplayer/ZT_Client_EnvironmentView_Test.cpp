// The client's default view test for environment damage: the current
// camera's view, and the squared distance to it.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Client.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"

#include <gtest/gtest.h>

namespace zt_client_environment_view_test
{
// Sets up a real camera and asks the unfaked ZT_Client_Neighbours about points around it, checking
// both the in-view answer and the squared distance.
class ZT_ClientEnvironmentViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Camera::Test_Reset();
        Tolva_Camera::SelectCamera(0);
        // At (1, 2, 3) looking down +z with the default quarter-turn half views.
        Tolva_Camera::SetPosition(Tolva_Vector_3(1.0f, 2.0f, 3.0f));
        // The default matrix turns nothing, so a point's offset from the camera is simply the
        // point minus (1, 2, 3).
        Tolva_Camera::SetOrientation(Tolva_Matrix_3x3());
    }
    void TearDown() override { Tolva_Camera::Test_Reset(); }
};

TEST_F(ZT_ClientEnvironmentViewTest, AnImpactIsInViewInFrontOfTheCameraAndInsideItsExtents)
{
    // "Inside the width" is offset (8, 0, 9): 64 + 81 = 145, and 8 sideways is less than 9 ahead.
    // An offset of 11 sideways or 12 up exceeds the 9 ahead and is out of view.
    struct Case
    {
        char const* szWhat;
        float afAt[3];
        bool bInView;
        float fDistanceSq;
    } const axCases[] = {
        {"straight ahead", {1.0f, 2.0f, 13.0f}, true, 100.0f},
        {"inside the width", {9.0f, 2.0f, 12.0f}, true, 145.0f},
        {"past the width", {12.0f, 2.0f, 12.0f}, false, 202.0f},
        {"past the height", {1.0f, 14.0f, 12.0f}, false, 225.0f},
        {"behind", {1.0f, 2.0f, -7.0f}, false, 100.0f},
        {"at the camera", {1.0f, 2.0f, 3.0f}, false, 0.0f},
    };
    ZT_Client_Neighbours const xDefault;
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        // No squared distance is negative, so -1 shows that the distance is written even when the
        // point is out of view.
        float fDistanceSq = -1.0f;
        EXPECT_EQ(rxCase.bInView, xDefault.IsInCameraView(rxCase.afAt, fDistanceSq));
        EXPECT_FLOAT_EQ(rxCase.fDistanceSq, fDistanceSq);
    }
}
} // namespace zt_client_environment_view_test
