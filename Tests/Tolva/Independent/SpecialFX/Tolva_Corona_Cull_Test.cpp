// Coronas: the frame's cull through the pool's tree follows coronas that
// move, grow and come and go.
#include <gtest/gtest.h>

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/SpecialFX/Tolva_Corona.h"
#include "Tolva/Independent/SpecialFX/Tolva_Corona_System.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

#include <vector>

namespace Tolva_Corona_Cull_Test
{
using CS = Tolva_Corona_System;

bool CoronaCullNothingOccluded(Tolva_Bounding_Box const&, bool, bool) { return true; }

class Tolva_CoronaCullTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pfnSavedOcclusion = Tolva_Visibility_System::s_pfnOcclusionTest;
        Tolva_Visibility_System::s_pfnOcclusionTest = &CoronaCullNothingOccluded;
        m_bSavedSwitch = Tolva_Render::IsSystemEnabled(CS::kuRenderSwitch);
        Tolva_Render::SetSystemEnabled(CS::kuRenderSwitch, true);
        // The camera at the origin looks along +z: plane 0 behind it, the
        // sides at 45 degrees.
        Tolva_CameraData& rxCamera = Tolva_Camera::GetCurrentCamera();
        rxCamera = Tolva_CameraData();
        Tolva_Vector_3 const axNormals[5] = {{0, 0, -1}, {-0.7071f, 0, -0.7071f}, {0.7071f, 0, -0.7071f},
                                             {0, -0.7071f, -0.7071f}, {0, 0.7071f, -0.7071f}};
        for (unsigned int u = 0; u < 5; ++u)
            rxCamera.m_xFrustumPlanes.SetNormal(u, axNormals[u]);
        rxCamera.m_xFrustumPlanes.SetDistances(Tolva_Vector_3());
        CS::Initialise();
        // 40 coronas behind the camera.
        for (unsigned int u = 0; u < 40; ++u)
        {
            int const iHandle = CS::CreateCorona();
            CS::SetPosition(iHandle, Tolva_Vector_3(float(u % 5), 0.0f, -10.0f - float(u)));
            CS::SetRadius(iHandle, 0.5f);
            m_aiHandles.push_back(iHandle);
        }
    }
    void TearDown() override
    {
        CS::Shutdown();
        Tolva_Camera::GetCurrentCamera() = Tolva_CameraData();
        Tolva_Render::SetSystemEnabled(CS::kuRenderSwitch, m_bSavedSwitch);
        Tolva_Visibility_System::s_pfnOcclusionTest = m_pfnSavedOcclusion;
        Tolva_Timers::Test_Reset();
    }
    // The coronas queued by the frame's render.
    uint32_t RenderFrame()
    {
        Tolva_TimersTestAccess::SetFrameNumber(++m_uFrame);
        CS::Render();
        return CS::GetNumCoronas();
    }
    // Two frames, so that both halves of the pool were looked at.
    uint32_t RenderTwoFrames()
    {
        RenderFrame();
        return RenderFrame();
    }

    std::vector<int> m_aiHandles;
    uint32_t m_uFrame = 10;
    bool (*m_pfnSavedOcclusion)(Tolva_Bounding_Box const&, bool, bool) = nullptr;
    bool m_bSavedSwitch = false;
};

TEST_F(Tolva_CoronaCullTest, MovedAndGrownCoronasAreCulledByTheirNewBoxes)
{
    EXPECT_EQ(0u, RenderFrame());
    // Into view, then back out.
    CS::SetPosition(m_aiHandles[17], Tolva_Vector_3(0.0f, 0.0f, 20.0f));
    EXPECT_EQ(1u, RenderTwoFrames());
    EXPECT_EQ(1u, RenderTwoFrames());
    CS::GetCorona(m_aiHandles[17])->m_xPosition = Tolva_Vector_3(0.0f, 0.0f, -20.0f);
    EXPECT_EQ(0u, RenderTwoFrames());
    // Its centre stays behind the camera; its box grows into view.
    CS::SetPosition(m_aiHandles[3], Tolva_Vector_3(0.0f, 0.0f, -2.0f));
    EXPECT_EQ(0u, RenderTwoFrames());
    CS::SetRadius(m_aiHandles[3], 5.0f);
    EXPECT_EQ(1u, RenderTwoFrames());
    // A new corona in view rebuilds the tree at once; a destroyed one leaves.
    int iNew = CS::CreateCorona();
    CS::SetPosition(iNew, Tolva_Vector_3(1.0f, 0.0f, 30.0f));
    CS::SetRadius(iNew, 0.5f);
    EXPECT_EQ(2u, RenderFrame());
    CS::DestroyCorona(m_aiHandles[3]);
    EXPECT_EQ(1u, RenderFrame());
    CS::SetPosition(iNew, Tolva_Vector_3(1.0f, 0.0f, -30.0f));
    EXPECT_EQ(0u, RenderTwoFrames());
    // Past the tree's rebuild after its refits: a corona moved into view on
    // the way is found within two frames and kept.
    CS::SetPosition(m_aiHandles[20], Tolva_Vector_3(0.0f, 1.0f, 15.0f));
    uint32_t uSeen = 0;
    for (unsigned int u = 0; u < 110; ++u)
    {
        uint32_t const uQueued = RenderFrame();
        EXPECT_LE(uQueued, 1u);
        uSeen += uQueued;
    }
    EXPECT_GE(uSeen, 109u);
    EXPECT_EQ(1u, RenderFrame());
    CS::DestroyCorona(iNew);
}
}  // namespace Tolva_Corona_Cull_Test
