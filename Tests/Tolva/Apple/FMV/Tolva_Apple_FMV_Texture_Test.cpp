// Movies into managed textures on this platform: frames handed to the "FMV"
// thread, copied into the video's texture and entered under its index.
#include "StandIn/AVFoundation/AV_Player.h"
#include "StandIn/AudioToolbox/AT_AudioSession.h"
#include "StandIn/CoreVideo/CV_CoreVideo.h"
#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"
#include "Tolva/Apple/FMV/Tolva_Apple_FMV.h"
#include "Tolva/Apple/Sound/Tolva_iOS_Audio.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"
#include "Tolva/Independent/FMV/Tolva_VideoToTexture.h"
#include "Tolva/Independent/FMV/Tolva_VideoToTexture_System.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_MemoryManager.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace tolva_apple_fmv_texture_test
{
class Tolva_Apple_FMVTextureTest : public mtl_TestSupport::DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        m_pxView = MTK::View::create({{0, 0}, {64, 32}}, m_pxDevice->GetMTLDevice());
        m_pxDevice->GetSwapChain()->UseView(m_pxView);
        Tolva_Texture_Management::Initialise();
        Tolva_RUVO::Initialise();
        std::string const szMovie = AV::StandIn_WriteMovieFile(2.0, 16, 8);
        m_xRoots.WriteBundleFile("fmv/Intro.mp4", std::vector<unsigned char>(szMovie.begin(), szMovie.end()));
        AT::StandIn_ResetSession();
        Tolva_iOS_Audio::Initialise();
        Tolva_LocalisedText::Initialise(TOLVA_LANGUAGE_ENGLISH);
        Tolva_VideoToTexture_System::Initialise();
        m_iIndex = Tolva_Texture_Management::AddTextureWithResetGroup("/FMV_Output.bmp",
                                                                      Tolva_Texture_Management::s_uCurResetGroup);
    }
    void TearDown() override
    {
        Tolva_VideoToTexture_System::Shutdown();
        StopVideoAndCleanupObjC();
        Tolva_iOS_Audio::Shutdown();
        Tolva_Audio_System::ClearStreamInfo();
        Tolva_RUVO::Shutdown();
        Tolva_RUVO::Platform_DestroyInterface();
        Tolva_Texture_Management::Shutdown();
        m_pxDevice->GetSwapChain()->UseView(nullptr);
        DeviceFixture::TearDown();
        m_pxView->release();
    }
    // Frame steps until the video plays (its tracks load on the asset's
    // thread).
    static void UpdateUntilPlaying(Tolva_VideoToTexture& rxVideo)
    {
        while (rxVideo.m_iState == Tolva_VideoToTexture::STATE_OPENING)
        {
            Tolva_VideoToTexture_System::Update();
            std::this_thread::yield();
        }
        // The update after the one that found it loaded carries out the play.
        Tolva_VideoToTexture_System::Update();
        ASSERT_EQ(rxVideo.m_iState, Tolva_VideoToTexture::STATE_PLAYING);
    }
    // Until the work thread has run the object's packets.
    static void WaitForWork(Tolva_VideoToTexture const& rxVideo)
    {
        while (rxVideo.GetQueuedWorkCount() != 0)
            std::this_thread::yield();
    }
    // Texture copies among the uploads queued since the last call.
    size_t RecordedCopies()
    {
        Tolva_RUVO::GetMemoryMgr()->Update(0);
        if (!Tolva_RUVO::GetInterface())
            return 0;
        std::vector<mtl::CommandBuffer*> const& apxBlits = Tolva_RUVO::GetInterface()->GetBucket(0);
        size_t uCopies = 0;
        for (size_t u = m_uSeenBuffers; u < apxBlits.size(); ++u)
            for (MTL::Command const& xCommand : apxBlits[u]->GetMTLCommandBuffer()->StandIn_Commands())
                uCopies += xCommand.eKind == MTL::CommandKind::CopyBufferToTexture;
        m_uSeenBuffers = apxBlits.size();
        return uCopies;
    }

    MTK::View* m_pxView = nullptr;
    size_t m_uSeenBuffers = 0;
    int m_iIndex = -1;
    Tolva_TestContentRoots m_xRoots;
};

TEST_F(Tolva_Apple_FMVTextureTest, PlayedFramesGoIntoTheVideosTextureAndItsIndexShowsThem)
{
    ASSERT_GE(m_iIndex, 0);
    Tolva_RUVO::TexturePtr const pxOwn = Tolva_RUVO::GetRawTextureIndex(m_iIndex, false);
    int const iOwnLoaded = Tolva_Texture_Management::GetLoaded(m_iIndex);
    Tolva_VideoToTexture* pxVideo = new Tolva_VideoToTexture();
    pxVideo->m_bFollowGameTime = false;
    ASSERT_TRUE(pxVideo->Open("Intro", m_iIndex, 0));
    RecordedCopies();
    pxVideo->Play();
    UpdateUntilPlaying(*pxVideo);

    // The update that started it handed frame 0 over; the index keeps its
    // own texture until a frame is in the video's.
    WaitForWork(*pxVideo);
    EXPECT_EQ(pxVideo->Platform_GetFramesCopied(), 1u);
    EXPECT_EQ(RecordedCopies(), 1u);
    EXPECT_EQ(Tolva_RUVO::GetRawTextureIndex(m_iIndex, false), pxOwn);
    Tolva_VideoToTexture_System::Render();
    Tolva_RUVO::TexturePtr const pxMovie = Tolva_RUVO::GetRawTextureIndex(m_iIndex, false);
    ASSERT_NE(pxMovie, nullptr);
    EXPECT_NE(pxMovie, pxOwn);
    EXPECT_EQ(pxMovie->GetInfo().m_uWidth, 16u);
    EXPECT_EQ(pxMovie->GetInfo().m_uHeight, 8u);
    EXPECT_GE(Tolva_Texture_Management::GetLoaded(m_iIndex), 1);

    // Each update steps the movie one refresh and copies its new frame.
    for (unsigned int u = 0; u < 3; ++u)
    {
        Tolva_VideoToTexture_System::Update();
        WaitForWork(*pxVideo);
    }
    EXPECT_EQ(pxVideo->Platform_GetFramesCopied(), 4u);
    EXPECT_EQ(RecordedCopies(), 3u);
    EXPECT_NEAR(pxVideo->Platform_GetPlayedTimeInSeconds(), 4.0f / 30.0f, 1e-4f);

    // Paused, the picture stands: no frame is copied again.
    pxVideo->Pause();
    for (unsigned int u = 0; u < 3; ++u)
    {
        Tolva_VideoToTexture_System::Update();
        WaitForWork(*pxVideo);
    }
    EXPECT_EQ(pxVideo->Platform_GetFramesCopied(), 4u);

    // Its end gives the index its own texture back.
    pxVideo->Destroy(true);
    Tolva_VideoToTexture_System::Update();
    EXPECT_EQ(Tolva_VideoToTexture::GetCount(), 0u);
    EXPECT_EQ(Tolva_RUVO::GetRawTextureIndex(m_iIndex, false), pxOwn);
    EXPECT_EQ(Tolva_Texture_Management::GetLoaded(m_iIndex), iOwnLoaded);
}

TEST_F(Tolva_Apple_FMVTextureTest, AFullScreenMoviesFrameIsWhatTheVideoIndexDraws)
{
    Tolva_VideoToTexture* pxFull = new Tolva_VideoToTexture();
    pxFull->m_bFollowGameTime = false;
    ASSERT_TRUE(pxFull->Open("Intro", -1, 0));
    EXPECT_EQ(GetFullScreenFrameTextureObjC(), nullptr);
    pxFull->Play();
    UpdateUntilPlaying(*pxFull);
    WaitForWork(*pxFull);
    EXPECT_EQ(pxFull->Platform_GetFramesCopied(), 1u);
    // No managed index changes hands; the draw makes the frame index -3's.
    EXPECT_EQ(Tolva_RUVO::GetRawTextureIndex(m_iIndex, false), nullptr);
    Tolva_VideoToTexture_System::Render();
    Tolva_RUVO_Resource_Texture const* pxFrame = GetFullScreenFrameTextureObjC();
    ASSERT_NE(pxFrame, nullptr);
    EXPECT_EQ(pxFrame->GetInfo().m_uWidth, 16u);
    EXPECT_EQ(pxFull->m_xQuad.m_iTextureIndex, Tolva_VideoToTexture::kiVideoTextureIndex);
    // The full-screen movie's clock is the player's to step, not the
    // video's: the same frame is not copied again.
    Tolva_VideoToTexture_System::Update();
    WaitForWork(*pxFull);
    EXPECT_FLOAT_EQ(pxFull->Platform_GetPlayedTimeInSeconds(), 0.0f);
    EXPECT_EQ(pxFull->Platform_GetFramesCopied(), 1u);
    pxFull->Destroy(true);
    EXPECT_EQ(GetFullScreenFrameTextureObjC(), nullptr);
}

// Each open video has a player of its own: a second open leaves the first
// playing, each moves on by its own updates, and the end of one leaves the
// other's player alone.
TEST_F(Tolva_Apple_FMVTextureTest, TwoVideosPlayTheirOwnMoviesSideBySide)
{
    Tolva_VideoToTexture* pxFirst = new Tolva_VideoToTexture();
    pxFirst->m_bFollowGameTime = false;
    ASSERT_TRUE(pxFirst->Open("Intro", m_iIndex, 0));
    pxFirst->Play();
    UpdateUntilPlaying(*pxFirst);
    WaitForWork(*pxFirst);
    Tolva_VideoToTexture* pxSecond = new Tolva_VideoToTexture();
    pxSecond->m_bFollowGameTime = false;
    ASSERT_TRUE(pxSecond->Open("Intro", m_iIndex + 1, 0));
    pxSecond->Play();
    float const fFirstTime = pxFirst->Platform_GetPlayedTimeInSeconds();
    // Waiting for the second's file leaves it one update from ready and one
    // more from playing; the first's movie goes on over both.
    pxSecond->Platform_WaitForOpen();
    Tolva_VideoToTexture_System::Update();
    EXPECT_EQ(pxSecond->m_iState, Tolva_VideoToTexture::STATE_READY);
    UpdateUntilPlaying(*pxSecond);
    EXPECT_EQ(GetVideoPlayerCountObjC(), 2u);
    EXPECT_EQ(pxFirst->m_iState, Tolva_VideoToTexture::STATE_PLAYING);
    EXPECT_NEAR(pxFirst->Platform_GetPlayedTimeInSeconds() - fFirstTime, 2.0f / 30.0f, 1e-4f);
    float const fFirstBefore = pxFirst->Platform_GetPlayedTimeInSeconds();
    float const fSecondBefore = pxSecond->Platform_GetPlayedTimeInSeconds();
    for (unsigned int u = 0; u < 3; ++u)
    {
        Tolva_VideoToTexture_System::Update();
        WaitForWork(*pxFirst);
        WaitForWork(*pxSecond);
    }
    // One refresh per update each: neither steps the other's clock. (The
    // "FMV" queue takes one packet at a time, so which frames are handed
    // over is the work thread's business, not this test's.)
    EXPECT_NEAR(pxFirst->Platform_GetPlayedTimeInSeconds() - fFirstBefore, 3.0f / 30.0f, 1e-4f);
    EXPECT_NEAR(pxSecond->Platform_GetPlayedTimeInSeconds() - fSecondBefore, 3.0f / 30.0f, 1e-4f);

    // The second goes; the first plays on.
    pxSecond->Destroy(true);
    Tolva_VideoToTexture_System::Update();
    WaitForWork(*pxFirst);
    EXPECT_EQ(GetVideoPlayerCountObjC(), 1u);
    EXPECT_EQ(pxFirst->m_iState, Tolva_VideoToTexture::STATE_PLAYING);
    EXPECT_NEAR(pxFirst->Platform_GetPlayedTimeInSeconds() - fFirstBefore, 4.0f / 30.0f, 1e-4f);
    pxFirst->Destroy(true);
    Tolva_VideoToTexture_System::Update();
    EXPECT_EQ(GetVideoPlayerCountObjC(), 0u);
}

TEST(Tolva_Apple_FMVPictureTest, EachFrameIsTheMoviesShadeWithABarInTheFramesColumn)
{
    Tolva_TestContentRoots xRoots;
    for (std::pair<double, uint32_t> const& rxMovie : {std::pair<double, uint32_t>{2.0, 16}, {3.0, 16}})
    {
        std::string const szMovie = AV::StandIn_WriteMovieFile(rxMovie.first, rxMovie.second, 4);
        std::string const szName = "Shade" + std::to_string(int(rxMovie.first));
        xRoots.WriteBundleFile("fmv/" + szName + ".mp4", std::vector<unsigned char>(szMovie.begin(), szMovie.end()));
    }
    unsigned char aucShade[2] = {};
    for (unsigned int uMovie = 0; uMovie < 2; ++uMovie)
    {
        Tolva_VideoToTexture xVideo;
        ASSERT_TRUE(xVideo.Platform_Open(uMovie == 0 ? "Shade2" : "Shade3", nullptr, 0, 0));
        while (xVideo.m_iState == Tolva_VideoToTexture::STATE_OPENING)
        {
            xVideo.Platform_Update();
            std::this_thread::yield();
        }
        ASSERT_EQ(xVideo.m_iState, Tolva_VideoToTexture::STATE_READY);
        ASSERT_TRUE(PlayVideoObjC());
        // Frames 0 and 19: the bar in columns 0 and 3 of 16; blue and green
        // tell the frame everywhere.
        for (unsigned int uFrame : {0u, 19u})
        {
            SeekVideoObjC(float(uFrame) / 30.0f + 0.001f);
            CV::PixelBuffer* pxFrame = CopyVideoPixelBufferObjC();
            ASSERT_NE(pxFrame, nullptr);
            unsigned int const uBar = uFrame % 16u;
            for (unsigned int uPixel = 0; uPixel < 16u * 4u; ++uPixel)
            {
                unsigned char const* puc = pxFrame->aucBytes.data() + uPixel * 4u;
                EXPECT_EQ(puc[0], uFrame);
                EXPECT_EQ(puc[1], 0u);
                EXPECT_EQ(puc[3], 0xFFu);
                if (uPixel % 16u == uBar)
                    EXPECT_EQ(puc[2], 0xFFu);
                else
                    EXPECT_EQ(puc[2], pxFrame->aucBytes[(uBar == 0 ? 1u : 0u) * 4u + 2u]);
            }
            aucShade[uMovie] = pxFrame->aucBytes[(uBar == 0 ? 1u : 0u) * 4u + 2u];
            CV::PixelBufferRelease(pxFrame);
        }
        StopVideoAndCleanupObjC();
    }
    // Another movie, another shade.
    EXPECT_NE(aucShade[0], aucShade[1]);
}
}  // namespace tolva_apple_fmv_texture_test
