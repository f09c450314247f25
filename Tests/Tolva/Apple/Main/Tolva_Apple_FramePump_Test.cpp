// The frame pump over the real engine start-up. The game's main-loop hook is
// a strong definition here (it replaces the neutral one for this whole test
// program): it keeps running until the test asks it to quit.
#include "StandIn/MetalKit/MTK_View.h"
#include "StandIn/QuartzCore/CA_MetalDrawable.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/Main/Tolva_Apple_MTKViewDelegate.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/Core/Tolva_Core.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tolva_Apple_FramePump_Test_Local
{
bool g_bGameQuits = false;
std::vector<int> g_aiExitCodes;
void RecordExit(int iExitCode) { g_aiExitCodes.push_back(iExitCode); }
}  // namespace Tolva_Apple_FramePump_Test_Local

bool Tolva_Core::Project_MainLoop() { return !Tolva_Apple_FramePump_Test_Local::g_bGameQuits; }

TEST(Tolva_Apple_FramePump, StagesTheStartUpThenRunsOneFramePerCallbackUntilTheGameQuits)
{
    using namespace Tolva_Apple_FramePump_Test_Local;
    Tolva_Apple_MTKViewDelegate::s_pfnEndProcess = &RecordExit;
    Tolva_Apple_MTKViewDelegate xPump;
    MTK::View* const pxView = MTK::View::create(CG::Rect{{0.0, 0.0}, {100.0, 50.0}}, nullptr);
    ASSERT_EQ(Tolva_Apple_MTKViewDelegate::GetInitLevel(), 0u);

    // Start-up callbacks return at once and present nothing; levels 1 and 2
    // repeat while their task runs.
    unsigned uCallbacks = 0;
    std::vector<unsigned> auLevels;
    while (!Tolva_Core::s_bIsInitialised)
    {
        xPump.drawInMTKView(pxView);
        ++uCallbacks;
        if (auLevels.empty() || auLevels.back() != Tolva_Apple_MTKViewDelegate::GetInitLevel())
            auLevels.push_back(Tolva_Apple_MTKViewDelegate::GetInitLevel());
    }
    EXPECT_FALSE(pxView->currentDrawable()->isPresented());
    EXPECT_GE(uCallbacks, 3u);
    EXPECT_EQ(auLevels, (std::vector<unsigned>{1, 2}));
    EXPECT_EQ(Tolva_Apple_MTKViewDelegate::GetEngineFrameCount(), 0u);

    // One engine frame per callback, and its picture shown.
    for (unsigned long uFrame = 1; uFrame <= 3; ++uFrame)
    {
        xPump.drawInMTKView(pxView);
        EXPECT_EQ(Tolva_Apple_MTKViewDelegate::GetEngineFrameCount(), uFrame);
    }
    EXPECT_TRUE(pxView->currentDrawable()->isPresented());
    EXPECT_TRUE(g_aiExitCodes.empty());

    // The game asks for the end: the engine shuts down, the process ends with 0.
    g_bGameQuits = true;
    xPump.drawInMTKView(pxView);
    EXPECT_EQ(g_aiExitCodes, std::vector<int>{0});
    EXPECT_TRUE(Tolva_Core::s_bIsShuttingDown);
    pxView->release();
    // The device lives until the process ends, which the test stands in for here.
    delete Tolva_RUVO::GetDevice();
    Tolva_RUVO::SetDevice(nullptr);
    Tolva_Core::s_bIsInitialised = false;
    Tolva_Core::s_bIsShuttingDown = false;
    // The engine's shut-down leaves the task pool stopped; later tests in
    // this process submit tasks again.
    Tolva_Task_System::Test_Reset();
}
