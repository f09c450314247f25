/*
 * Exercises the render-to-texture queue through its frame phases: requests are queued,
 * PreRenderAll and PostRenderAll run the callbacks, RenderAll draws between them, and
 * PostRenderAll also empties the queue. The callbacks write numbers into one global list, so a
 * test can compare both which ones ran and in what order. Queue, current camera and system
 * switches outlive a test, so the fixture drains the first and saves and restores the others.
 */
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_RenderToTexture_System.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tolva_RenderToTexture_System_Test
{
using RTT = Tolva_RenderToTexture_System;

std::vector<int> g_aiCalls;

// The offsets 100 and 200 tell the two phases apart, and the texture index stays readable in the
// sum.
void Pre(RTT::Request& rxRequest) { g_aiCalls.push_back(100 + rxRequest.m_iTextureIndex); }
void Post(RTT::Request& rxRequest) { g_aiCalls.push_back(200 + rxRequest.m_iTextureIndex); }

class Tolva_RenderToTexture_SystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_aiCalls.clear();
        RTT::PostRenderAll();
        m_xSavedCamera = Tolva_Camera::GetCurrentCamera();
        m_bSavedSwitch = Tolva_Render::IsSystemEnabled(3);
    }
    void TearDown() override
    {
        RTT::PostRenderAll();
        Tolva_Camera::GetCurrentCamera() = m_xSavedCamera;
        Tolva_Render::SetSystemEnabled(3, m_bSavedSwitch);
    }
    Tolva_CameraData m_xSavedCamera;
    bool m_bSavedSwitch = true;
    // Never looked into: the platform draws nothing here.
    alignas(16) unsigned char m_aucAnimation[16] = {};
    // No Tolva_Animation is ever constructed in the buffer, so tests may only pass this reference
    // on as an address.
    Tolva_Animation& Animation() { return *reinterpret_cast<Tolva_Animation*>(m_aucAnimation); }
};

TEST_F(Tolva_RenderToTexture_SystemTest, SeventeenthRequestIsDropped)
{
    Tolva_CameraData xCamera;
    for (int i = 0; i < 17; ++i)
        RTT::RenderAnimation(i, Animation(), xCamera);
    EXPECT_EQ(RTT::GetNumRenderRequests(), 16u);
    Tolva_Callback_Void_1Arg<void, RTT::Request&> xPre(&Pre);
    Tolva_Callback_Void_1Arg<void, RTT::Request&> xPost(&Post);
    // The full queue refuses callback requests too. PreRenderAll below would record a call if this
    // one had displaced a held request.
    RTT::RenderAnimation(xPre, xPost);
    EXPECT_EQ(RTT::GetNumRenderRequests(), 16u);
    RTT::PreRenderAll();
    EXPECT_TRUE(g_aiCalls.empty());
    RTT::PostRenderAll();
    EXPECT_EQ(RTT::GetNumRenderRequests(), 0u);
}

TEST_F(Tolva_RenderToTexture_SystemTest, CallbacksRunInOrderAroundTheFrame)
{
    Tolva_Callback_Void_1Arg<void, RTT::Request&> xPre(&Pre);
    Tolva_Callback_Void_1Arg<void, RTT::Request&> xPost(&Post);
    RTT::RenderAnimation(xPre, xPost);
    Tolva_CameraData xCamera;
    // An animation request in a slot a callback request held before: the
    // old callbacks go.
    RTT::RenderAnimation(5, Animation(), xCamera);
    RTT::RenderAnimation(xPre, xPost);
    RTT::PreRenderAll();
    RTT::RenderAll();
    RTT::PostRenderAll();
    // A callback request carries index -2, so Pre records 100 - 2 = 98 and Post 200 - 2 = 198. The
    // animation request between the two adds nothing.
    EXPECT_EQ(g_aiCalls, (std::vector<int>{98, 98, 198, 198}));
    RTT::RenderAnimation(xPre, xPost);
    RTT::PostRenderAll();
    // PostRenderAll has just recorded a 198 for the callback request, which must not count against
    // the reused slot.
    g_aiCalls.clear();
    RTT::RenderAnimation(7, Animation(), xCamera);
    RTT::PreRenderAll();
    RTT::PostRenderAll();
    EXPECT_TRUE(g_aiCalls.empty());
}

TEST_F(Tolva_RenderToTexture_SystemTest, RenderAllPutsTheCameraAndSwitchBack)
{
    // 321 differs from the request's 55, so a camera left behind by RenderAll would show.
    Tolva_Camera::GetCurrentCamera().m_fFarClipDistance = 321.0f;
    Tolva_Render::SetSystemEnabled(3, false);
    // Empty queue: nothing touched.
    RTT::RenderAll();
    EXPECT_FALSE(Tolva_Render::IsSystemEnabled(3));

    Tolva_CameraData xCamera;
    xCamera.m_fFarClipDistance = 55.0f;
    RTT::RenderAnimation(2, Animation(), xCamera);
    RTT::RenderAll();
    EXPECT_EQ(Tolva_Camera::GetCurrentCamera().m_fFarClipDistance, 321.0f);
    EXPECT_FALSE(Tolva_Render::IsSystemEnabled(3));
}

TEST_F(Tolva_RenderToTexture_SystemTest, InitialiseTextureRecordsTheStateOnlyInsideTheTable)
{
    Tolva_Texture_Management::Initialise();
    int const iIndex = Tolva_Texture_Management::AddTextureWithResetGroup("target", 4);
    // The texture is added first because the recorded state is read back through its index.
    RTT::InitialiseTexture(iIndex, 64, 64, 3);
    EXPECT_EQ(Tolva_Texture_Management::GetLoaded(iIndex), 3);
    // A callback-only index, or one past the table, records nothing.
    RTT::InitialiseTexture(RTT::kiCallbackOnly, 64, 64, 3);
    RTT::InitialiseTexture(6044, 64, 64, 3);
    EXPECT_EQ(Tolva_Texture_Management::GetLoaded(iIndex), 3);
    Tolva_Texture_Management::Shutdown();
}
} // namespace Tolva_RenderToTexture_System_Test
