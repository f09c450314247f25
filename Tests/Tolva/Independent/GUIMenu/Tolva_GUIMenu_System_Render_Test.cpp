// The menu system's drawing side: the widescreen bars and wide-screen
// overlays the drawn pages ask for, the render target and its pass, and the
// start-up and shut-down of the generic menu sounds.
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_GUIMenu.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_MainLoop.h"
#include "Tolva/Independent/Core/Tolva_MainLoop_Default.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Audio.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Page_Neighbours.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_GUIMenu_RenderTargetData.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tests/Tolva/Independent/ChunkSystem/Tolva_TestArchive.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestPageRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace tolva_guimenu_system_render_test
{
using System = Tolva_GUIMenu_System;
using Page = Tolva_GUIMenu_Menu_Page;

// Pages open at once when initialised and are always drawn (whatever their
// priority and the HUD switch); drawing a page logs it with the menus'
// viewport of that moment and asks for what the test set.
class DrawingPages : public Tolva_GUIMenu_Page_Neighbours
{
public:
    DrawingPages() { Install(this); }
    ~DrawingPages() override { Install(nullptr); }

    bool NotifyPage(Page& rxPage, Tolva_Message_GUIMenu_Notify const& rxNotify) override
    {
        if (rxNotify.GetType() == Tolva_Message_GUIMenu_Notify::kuInit)
            System::SetMenuPageActiveByID(rxPage.GetPageID(), true);
        return false;
    }
    void UpdatePage(Page&, float) override {}
    bool WillRender(Page const&) const override { return true; }
    bool RendersToTarget(Page const& rxPage) const override { return m_xToTarget.count(rxPage.GetPageID()) != 0; }
    void RenderPage(Page& rxPage) override
    {
        m_xLog.push_back(std::to_string(rxPage.GetPageID()) + (System::IsCurrentlyRenderingToTarget() ? " target " : " screen ") +
                         std::to_string(System::GetViewportWidth()) + "x" + std::to_string(System::GetViewportHeight()));
        if (m_bBars)
            System::RequestWidescreenBarsThisFrame();
        if (m_bOverlays)
            System::RequestEyefinityOverlaysThisFrame();
    }

    std::set<unsigned int> m_xToTarget;
    std::vector<std::string> m_xLog;
    bool m_bBars = false;
    bool m_bOverlays = false;
};

struct Rect
{
    float fX, fY, fW, fH;
    bool operator==(Rect const& rxOther) const
    {
        return fX == rxOther.fX && fY == rxOther.fY && fW == rxOther.fW && fH == rxOther.fH;
    }
};
void PrintTo(Rect const& rxRect, std::ostream* pxOut)
{
    *pxOut << "(" << rxRect.fX << ", " << rxRect.fY << ", " << rxRect.fW << ", " << rxRect.fH << ")";
}

class GUIMenuSystemRenderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Restore();
        Tolva_RUVO_QuadRenderer::Test_SetCapture(true);
    }
    void TearDown() override
    {
        Tolva_RUVO_QuadRenderer::Test_SetCapture(false);
        Restore();
    }
    static void Restore()
    {
        System::Reset();
        System::Test_Reset();
        Tolva_RUVO_QuadRenderer::Test_Reset();
        Tolva_Viewport::Test_Reset();
        Tolva_Camera::SetPhysicalScreenAspectRatio(1.3333334f);
    }
    // A registered page that is open, active and updated once.
    static Page* OpenPage(unsigned int uID)
    {
        auto* pxPage = new Page();
        pxPage->SetID(uID);
        pxPage->SetNameHash(uID);
        EXPECT_TRUE(System::AddToMenuList(pxPage));
        EXPECT_TRUE(System::OpenMenuPage(uID, true, false));
        System::UpdateFromList(0);
        return pxPage;
    }
    static void SetScreen(int iWidth, int iHeight)
    {
        Tolva_Viewport::SetSize(iWidth, iHeight);
        Tolva_Viewport::ClearChanged();
        Tolva_Camera::SetPhysicalScreenAspectRatio(static_cast<float>(iWidth) / static_cast<float>(iHeight));
    }
    static std::vector<Rect> DrawnQuads()
    {
        std::vector<Rect> axRects;
        for (unsigned int u = 0; u < Tolva_RUVO_QuadRenderer::GetQuadCount(); ++u)
        {
            Tolva_RUVO_QuadRenderer::Quad const* pxQuad = Tolva_RUVO_QuadRenderer::GetQuad(u);
            EXPECT_EQ(pxQuad->m_auColour[0], 0xFF000000u);
            // To a hundredth of a pixel: the bars' sizes come from ratios.
            auto const fnRound = [](float f) { return std::round(f * 100.0f) / 100.0f; };
            axRects.push_back({fnRound(pxQuad->m_afX[0]), fnRound(pxQuad->m_afY[0]), fnRound(pxQuad->m_afX[2] - pxQuad->m_afX[0]),
                               fnRound(pxQuad->m_afY[2] - pxQuad->m_afY[0])});
        }
        Tolva_RUVO_QuadRenderer::EndFrame();
        return axRects;
    }

    DrawingPages m_xPages;
};

// Bars keep the authored 16:9 area; beyond the wide-screen ratio the outer
// thirds go black first and the middle third gets bars of its own.
TEST_F(GUIMenuSystemRenderTest, WidescreenBarsFollowTheScreenShape)
{
    struct Case
    {
        int iWidth, iHeight;
        std::vector<Rect> axBars;
    } const axCases[] = {
        {1920, 1080, {}},                                                // 16:9: none
        {1440, 1080, {{0, 0, 1440, 135}, {0, 945, 1440, 135}}},          // 4:3: top and bottom
        {2560, 1080, {{0, 0, 320, 1080}, {2240, 0, 320, 1080}}},         // wider: the sides
        {4800, 1000, {{0, 0, 1600, 1000}, {3200, 0, 1600, 1000}, {0, 0, 4800, 50}, {0, 950, 4800, 50}}},
    };
    m_xPages.m_bBars = true;
    OpenPage(0xB1);
    System::SetVirtualResolution(1280.0f, 720.0f);
    for (Case const& rxCase : axCases)
    {
        SetScreen(rxCase.iWidth, rxCase.iHeight);
        System::Render();
        EXPECT_EQ(DrawnQuads(), rxCase.axBars) << rxCase.iWidth << " x " << rxCase.iHeight;
    }
    // No virtual resolution: nothing to keep clear.
    System::SetVirtualResolution(0.0f, 0.0f);
    SetScreen(1440, 1080);
    System::Render();
    EXPECT_TRUE(DrawnQuads().empty());
    // Nobody asks this frame: none.
    System::SetVirtualResolution(1280.0f, 720.0f);
    m_xPages.m_bBars = false;
    System::Render();
    EXPECT_TRUE(DrawnQuads().empty());
    EXPECT_TRUE(System::DidGUIRenderAnythingThisFrame());
}

TEST_F(GUIMenuSystemRenderTest, OverlaysCoverTheOuterThirdsOfAVeryWideScreenOnly)
{
    m_xPages.m_bOverlays = true;
    OpenPage(0xB2);
    System::SetVirtualResolution(1280.0f, 720.0f);
    SetScreen(4800, 1000);
    System::Render();
    EXPECT_EQ(DrawnQuads(), (std::vector<Rect>{{0, 0, 1600, 1000}, {3200, 0, 1600, 1000}}));
    SetScreen(2560, 1080);
    System::Render();
    EXPECT_TRUE(DrawnQuads().empty());
}

// A page that renders to the target is drawn only in the target's pass,
// with the target's size, and everything the pass changed comes back.
TEST_F(GUIMenuSystemRenderTest, TargetPagesDrawOnlyIntoTheTargetAndTheScreenComesBack)
{
    m_xPages.m_xToTarget = {0xC2};
    OpenPage(0xC1);
    OpenPage(0xC2);
    SetScreen(1024, 768);
    System::SetVirtualResolution(1024.0f, 768.0f);

    // No page record asked for a target: none is made and the pass is empty.
    System::Update(true);
    EXPECT_EQ(System::GetRenderTarget(), nullptr);
    System::RenderToTarget();
    System::Render();
    // From the back: the page opened first is drawn first, below.
    EXPECT_EQ(m_xPages.m_xLog, (std::vector<std::string>{std::to_string(0xC1) + " screen 1024x768",
                                                         std::to_string(0xC2) + " screen 1024x768"}));
    m_xPages.m_xLog.clear();

    System::SetNeedToUseRenderTarget();
    System::Update(true);
    Tolva_RUVO_GUIMenu_RenderTargetData const* pxTarget = System::GetRenderTarget();
    ASSERT_NE(pxTarget, nullptr);
    EXPECT_EQ(System::FindFirstActiveRenderToTexturePage(), System::GetMenuPageByID(0xC2));
    System::RenderToTarget();
    System::Render();
    EXPECT_EQ(m_xPages.m_xLog, (std::vector<std::string>{std::to_string(0xC2) + " target 1280x720",
                                                         std::to_string(0xC1) + " screen 1024x768"}));
    EXPECT_EQ(pxTarget->GetBeganWidth(), 1280u);
    EXPECT_EQ(pxTarget->GetBeganHeight(), 720u);
    EXPECT_FALSE(pxTarget->IsBegun());
    EXPECT_EQ(pxTarget->GetClearColour(), Tolva_RGBA(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(Tolva_Viewport::GetWidth(), 1024);
    EXPECT_EQ(Tolva_Viewport::GetCentreX(), 512);
    EXPECT_FALSE(Tolva_Viewport::HasChanged());
    EXPECT_EQ(System::GetVirtualResolution().x, 1024.0f);
    EXPECT_FALSE(System::IsCurrentlyRenderingToTarget());
    EXPECT_FALSE(System::s_bRenderingToTexture);

    // The renderer's end of frame ends the target's; the GUI switch off
    // stops the pass and the frame end.
    System::EndFrame();
    EXPECT_EQ(pxTarget->GetFramesEnded(), 1u);
    Tolva_Render::SetSystemEnabled(18, false);
    System::RenderToTarget();
    System::EndFrame();
    Tolva_Render::SetSystemEnabled(18, true);
    EXPECT_EQ(pxTarget->GetBeginCount(), 1u);
    EXPECT_EQ(pxTarget->GetFramesEnded(), 1u);

    // A reset (a level change) takes the target and its need away.
    System::Reset();
    EXPECT_EQ(System::GetRenderTarget(), nullptr);
    EXPECT_FALSE(System::NeedsRenderTarget());
}

// A page record that asks for the target (version 14 on) sets the need and
// its clear colour is the target's; an older record leaves the need.
TEST_F(GUIMenuSystemRenderTest, APageRecordDrawnToTheTargetAsksForIt)
{
    for (unsigned int v : {13u, 17u})
    {
        Tolva_TestPageRecords::Bytes const xBytes = Tolva_TestPageRecords::PageRecord(v);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
        Tolva_RecordReader xReader(xIn);
        Page xPage;
        ASSERT_TRUE(xPage.ReadFromChunkStream(xReader, nullptr, v));
        EXPECT_EQ(System::NeedsRenderTarget(), v >= 14) << "version " << v;
    }
    Tolva_GUIMenu_Page_Neighbours::Install(nullptr);
    auto* pxPage = new Page();
    {
        Tolva_TestPageRecords::Bytes const xBytes = Tolva_TestPageRecords::PageRecord(17);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
        Tolva_RecordReader xReader(xIn);
        ASSERT_TRUE(pxPage->ReadFromChunkStream(xReader, nullptr, 17));
    }
    pxPage->SetMenuPageFlags(0);
    ASSERT_TRUE(System::AddToMenuList(pxPage));
    System::Update(true);
    ASSERT_NE(System::GetRenderTarget(), nullptr);
    System::OpenMenuPage(pxPage->GetPageID(), true, false);
    m_xPages.m_xToTarget = {pxPage->GetPageID()};
    Tolva_GUIMenu_Page_Neighbours::Install(&m_xPages);
    System::UpdateFromList(0);
    System::RenderToTarget();
    EXPECT_EQ(System::GetRenderTarget()->GetClearColour(), Tolva_RGBA(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(m_xPages.m_xLog, std::vector<std::string>{std::to_string(pxPage->GetPageID()) + " target 1280x720"});
}

// The frame's steps run the menu system: the menu step updates the open
// pages (a page record's target is made there), the target step draws the
// target's pages and the menu render step the others.
TEST_F(GUIMenuSystemRenderTest, TheFrameStepsUpdateAndDrawTheMenus)
{
    Tolva_MainLoop::s_xSequence.Clear();
    Tolva_MainLoop::CreateDefaultSequence();
    auto const fnRun = [](unsigned int uStep) {
        auto const* pxStep = Tolva_MainLoop::s_xSequence.Find(uStep);
        ASSERT_NE(pxStep, nullptr);
        pxStep->m_xCallback.Execute();
    };
    m_xPages.m_xToTarget = {0xE2};
    auto* pxFirst = new Page();
    pxFirst->SetID(0xE1);
    pxFirst->SetNameHash(0xE1);
    ASSERT_TRUE(System::AddToMenuList(pxFirst));
    auto* pxSecond = new Page();
    pxSecond->SetID(0xE2);
    pxSecond->SetNameHash(0xE2);
    ASSERT_TRUE(System::AddToMenuList(pxSecond));
    System::OpenMenuPage(0xE1, true, false);
    System::OpenMenuPage(0xE2, true, false);
    System::SetNeedToUseRenderTarget();
    SetScreen(1024, 768);
    fnRun(Tolva_MainLoop_StepID::kuMenuUpdate);
    EXPECT_EQ(System::GetFocusedMenuHashID(), 0xE2u);
    ASSERT_NE(System::GetRenderTarget(), nullptr);
    fnRun(Tolva_MainLoop_StepID::kuGUIMenuRenderToTarget);
    fnRun(Tolva_MainLoop_StepID::kuGUIMenuRender);
    EXPECT_EQ(m_xPages.m_xLog, (std::vector<std::string>{std::to_string(0xE2) + " target 1280x720",
                                                         std::to_string(0xE1) + " screen 1024x768"}));
    Tolva_MainLoop::s_xSequence.Clear();
}

// Target 0xFFFFFFFF reaches only the receiver outside the menus, and is
// dropped without one; the pages never see it.
TEST_F(GUIMenuSystemRenderTest, ExternalNotificationsGoOnlyToTheReceiver)
{
    static std::vector<unsigned int> s_auReceived;
    s_auReceived.clear();
    unsigned int uWhispers = 0;
    struct Counting : Page
    {
        unsigned int* puWhispers = nullptr;
        bool Whisper(Tolva_Message_GUIMenu_Notify const*) override { return ++*puWhispers, false; }
    };
    auto* pxPage = new Counting();
    pxPage->puWhispers = &uWhispers;
    pxPage->SetID(0xF1);
    ASSERT_TRUE(System::AddToMenuList(pxPage));
    Tolva_Message_GUIMenu_Notify const xExternal{3, 0, Tolva_Message_GUIMenu_Notify::kuTargetExternal, 0x77, 1};
    EXPECT_FALSE(System::SendMessage(&xExternal));
    System::RegisterExternalMessageCallback([](Tolva_Message_GUIMenu_Notify const* pxNotify) {
        s_auReceived.push_back(pxNotify->uSenderID);
        return true;
    });
    EXPECT_TRUE(System::SendMessage(&xExternal));
    Tolva_Message_GUIMenu_Notify const xToAll{3, 0, 0, 0x78, 1};
    System::SendMessage(&xToAll);
    EXPECT_TRUE(System::SendExternalMessage(&xToAll));
    EXPECT_EQ(s_auReceived, (std::vector<unsigned int>{0x77, 0x78}));
    EXPECT_EQ(uWhispers, 1u);
    System::ClearLocalVariables();
    EXPECT_FALSE(System::SendExternalMessage(&xToAll));
}

// Start-up loads the generic menu sounds; a level change keeps them; shut-
// down clears them and the render target.
TEST(GUIMenuSystemLifeCycleTest, GenericSoundsLoadAtStartUpAndStayUntilShutDown)
{
    Tolva_TestContentRoots xRoots;
    Tolva_CommandConsole::EarlyInitialise();
    Tolva_Chunk_GUIMenu::RegisterHandlers();
    xRoots.WriteBundleFile("GUIMenu/GUIAudio.tlx", Tolva_TestArchive::Build([](Tolva_Chunk_Stream& rxOut) {
                               unsigned int const auSounds[2] = {0x51, 0x52};
                               Tolva_Chunk_GUIMenu_Audio::Create(rxOut, auSounds, 2);
                           }));
    Tolva_GUIMenu_Audio::ClearLocalVariables();
    System::Initialise();
    EXPECT_TRUE(System::IsInitialised());
    EXPECT_EQ(Tolva_GUIMenu_Audio::GetAudioHash(1), 0x52u);
    System::SetNeedToUseRenderTarget();
    System::Update(true);
    EXPECT_NE(System::GetRenderTarget(), nullptr);
    System::Reset();
    EXPECT_EQ(Tolva_GUIMenu_Audio::GetAudioHash(1), 0x52u);
    System::Shutdown();
    EXPECT_FALSE(System::IsInitialised());
    EXPECT_EQ(Tolva_GUIMenu_Audio::GetAudioHash(1), 0u);
    EXPECT_EQ(System::GetRenderTarget(), nullptr);
    // Without the file the menus start without sounds of their own.
    std::filesystem::remove(xRoots.Bundle() + "/GUIMenu/GUIAudio.tlx");
    EXPECT_FALSE(System::LoadGenericAudioData());
    EXPECT_EQ(Tolva_GUIMenu_Audio::GetAudioHash(1), 0u);
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_CommandConsole::Shutdown();
    System::Test_Reset();
}
} // namespace tolva_guimenu_system_render_test
