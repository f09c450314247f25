// Menu videos: the registry (sharing, one video at a time, heartbeats,
// states, failures, reset) and the video element (record by version,
// registration, the play rule with its page and visibility).
#include "StandIn/AVFoundation/AV_Asset.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/FMV/Tolva_VideoToTexture.h"
#include "Tolva/Independent/FMV/Tolva_VideoToTexture_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_FMVElement.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_FMV_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestAnimRecords.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuRecords.h"

#include <gtest/gtest.h>

#include <memory>

namespace tolva_guimenu_fmv_test
{
using namespace Tolva_TestMenuRecords;
using Registry = Tolva_GUIMenu_FMV_System;
using Video = Tolva_VideoToTexture;
using FMV = Tolva_GUIMenu_Element_FMV;

// Each test begins with an empty registry and two movie files of identical content, so "Menu" and
// "Other" differ only by name and both can be opened. No file is written for "Missing", which is
// how the failure path is reached.
class GUIMenuFMVTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string const szMovie = AV::StandIn_WriteMovieFile(1.0, 16, 16);
        m_xRoots.WriteBundleFile("fmv/Menu.mp4", Bytes(szMovie.begin(), szMovie.end()));
        m_xRoots.WriteBundleFile("fmv/Other.mp4", Bytes(szMovie.begin(), szMovie.end()));
        Tolva_Timers::Test_Reset();
        Tolva_Texture_Management::Initialise();
        // The registry is static state, so whatever an earlier user left is dropped before it is
        // set up again.
        Registry::Shutdown();
        Registry::Initialise();
    }
    void TearDown() override
    {
        // The registry goes first because giving up a video only marks it; the video system's
        // update on the next line does the deleting. In the other order the marked videos would
        // outlive the test.
        Registry::Shutdown();
        Tolva_VideoToTexture_System::Update(); // the videos marked for deletion go
        Tolva_Texture_Management::Shutdown();
        Tolva_Timers::Test_Reset();
    }
    static void AtFrame(unsigned int uFrame) { Tolva_TimersTestAccess::SetFrameNumber(uFrame); }
    // Null means either an unknown handle or an entry that has no video at present, so a test that
    // cares which must ask FindFMV as well. The pointer is borrowed and must not be kept past a
    // stop.
    static Video* VideoOf(int iHandle)
    {
        Registry::Tolva_GUIMenu_FMV const* pxEntry = Registry::FindFMV(iHandle);
        return pxEntry ? pxEntry->pxVideo : nullptr;
    }
    // The fourth argument is sound on and the fifth looped: passing true and false leaves both of
    // those flags clear, while the muted entry below passes false and gets kuFlagSoundOff.
    static int Register(char const* szName, int iTexture, bool bLooped = false)
    {
        return Registry::RegisterFMV(Tolva_String(szName), iTexture, 0, true, bLooped, false, 0);
    }

    Tolva_TestContentRoots m_xRoots;
};

TEST_F(GUIMenuFMVTest, EqualSetUpsShareAnEntryAndLoopedSplitsThem)
{
    int iFirst = Register("Menu", 3);
    int iSecond = Register("Menu", 3);
    int iLooped = Register("Menu", 3, true);
    int iMuted = Registry::RegisterFMV(Tolva_String("Menu"), 3, 0, false, false, false, 0);
    EXPECT_GT(iFirst, 0);
    EXPECT_EQ(iSecond, iFirst);
    EXPECT_NE(iLooped, iFirst);
    EXPECT_NE(iMuted, iLooped);
    EXPECT_EQ(Registry::FindFMV(iMuted)->uVideoFlags, Registry::kuFlagSoundOff);
    EXPECT_EQ(Registry::FindFMV(iLooped)->uVideoFlags, Registry::kuFlagLooped);
    // DeregisterFMV writes -1 into the handle it is given, so a copy is needed to look the entry
    // up afterwards. Two registrations share the entry: the first withdrawal leaves one, the
    // second removes it.
    int const iShared = iFirst;
    Registry::DeregisterFMV(iFirst);
    EXPECT_EQ(iFirst, -1);
    EXPECT_TRUE(Registry::FindFMV(iShared));
    Registry::DeregisterFMV(iSecond);
    EXPECT_FALSE(Registry::FindFMV(iShared));
    // Handles are not given out again.
    EXPECT_GT(Register("Menu", 3), iMuted);
}

TEST_F(GUIMenuFMVTest, OneMenuVideoAtATimeStartedWhenReadyAndStoppedByTheLastStop)
{
    int const iA = Register("Menu", 3);
    int const iB = Register("Other", 4);
    // Registering creates no video; Play does. The video counts as playing from here on, even
    // though it is still opening.
    ASSERT_TRUE(Registry::Play(iA));
    ASSERT_TRUE(VideoOf(iA));
    EXPECT_EQ(VideoOf(iA)->m_iState, Video::STATE_OPENING);
    EXPECT_FALSE(VideoOf(iA)->m_bFollowGameTime);
    EXPECT_EQ(Registry::GetNumMoviesPlaying(), 1u);
    // A second menu video is refused while one exists.
    EXPECT_FALSE(Registry::Play(iB));
    EXPECT_FALSE(VideoOf(iB));
    // A second play of the same entry counts.
    EXPECT_TRUE(Registry::Play(iA));
    // An opening video is neither finished nor failed. An entry with no video would answer true
    // here.
    EXPECT_FALSE(Registry::IsCompletedOrErrored(iA));
    // Once ready, the update starts it.
    VideoOf(iA)->m_iState = Video::STATE_READY;
    // Opening is not waited for: the test sets the ready state by hand, and this update makes the
    // step from ready to playing.
    Registry::Update();
    EXPECT_EQ(VideoOf(iA)->m_iState, Video::STATE_PLAYING);
    EXPECT_TRUE(Registry::IsPlaying(iA));
    // Two plays of iA were accepted, so two stops are needed: the first leaves one user and the
    // video stays, the second removes it. The refused play of iB added nothing to either entry.
    Registry::Stop(iA);
    EXPECT_TRUE(VideoOf(iA));
    Registry::Stop(iA);
    EXPECT_FALSE(VideoOf(iA));
    EXPECT_EQ(Registry::GetNumMoviesPlaying(), 0u);
    EXPECT_TRUE(Registry::Play(iB));
    Registry::StopAllForced();
    EXPECT_FALSE(VideoOf(iB));
    EXPECT_EQ(Registry::GetNumMoviesPlaying(), 0u);
}

TEST_F(GUIMenuFMVTest, AVideoWithoutAHeartbeatForMoreThanFourFramesIsStopped)
{
    int const iA = Register("Menu", 3);
    constexpr unsigned int kuH = 100;
    // The frame is set before Play because Play counts as the first heartbeat. With the last beat
    // at 100, frames 101 to 104 are at most 4 frames old and the video stays.
    AtFrame(kuH);
    ASSERT_TRUE(Registry::Play(iA));
    for (unsigned int uFrame = kuH + 1; uFrame <= kuH + 4; ++uFrame)
    {
        AtFrame(uFrame);
        Registry::Update();
        EXPECT_TRUE(VideoOf(iA)) << uFrame;
    }
    // A heartbeat in H + 4 keeps it to H + 8.
    Registry::HeartBeat(iA);
    // The last beat is now 104, so frame 108 is exactly 4 frames later and still allowed; frame
    // 109 is 5 later and stops the video.
    AtFrame(kuH + 8);
    Registry::Update();
    EXPECT_TRUE(VideoOf(iA));
    AtFrame(kuH + 9);
    Registry::Update();
    EXPECT_FALSE(VideoOf(iA));
    EXPECT_EQ(Registry::GetNumMoviesPlaying(), 0u);
}

TEST_F(GUIMenuFMVTest, CompletionAndFailuresAndUnknownHandles)
{
    int const iA = Register("Menu", 3);
    int const iMissing = Register("Missing", 5);
    // A handle with nothing to play counts as completed, so a caller waiting for the end of a
    // video is not held up by it.
    EXPECT_TRUE(Registry::IsCompletedOrErrored(-1));
    EXPECT_TRUE(Registry::IsCompletedOrErrored(9999));
    EXPECT_TRUE(Registry::IsCompletedOrErrored(iA)); // no video yet
    EXPECT_FALSE(Registry::IsPlaying(9999));
    EXPECT_FALSE(Registry::GetVideoToTexture(9999));
    // These three return nothing; the check is that an unknown handle passes through them without
    // effect.
    Registry::Stop(9999);
    Registry::HeartBeat(9999);
    Registry::DeleteFMV(9999);
    int iUnknown = 9999;
    // The handle is taken by reference and an unknown one is overwritten with -1, as DeregisterFMV
    // does.
    EXPECT_FALSE(Registry::ValidateHandle(iUnknown));
    EXPECT_EQ(iUnknown, -1);

    // A movie that cannot be opened fails for good.
    EXPECT_FALSE(Registry::Play(iMissing));
    // The entry stays registered and carries the failure itself, so later plays are refused too.
    // The count remains 0, which leaves room for iA to play below.
    EXPECT_TRUE(Registry::FindFMV(iMissing)->bFailed);
    EXPECT_EQ(Registry::GetNumMoviesPlaying(), 0u);
    EXPECT_FALSE(Registry::Play(iMissing));
    EXPECT_TRUE(Registry::IsCompletedOrErrored(iMissing));

    ASSERT_TRUE(Registry::Play(iA));
    VideoOf(iA)->m_iState = Video::STATE_FINISHED;
    EXPECT_TRUE(Registry::IsCompletedOrErrored(iA));
}

using Tolva_TestAnimRecords::FMVRecord;

// The version is passed beside the bytes, not found in them, so a test can offer a version 2
// record as version 3.
bool Read(Bytes const& rxBytes, unsigned int uVersion, FMV& rxElement)
{
    Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(rxBytes.data()), static_cast<unsigned int>(rxBytes.size()));
    Tolva_RecordReader xIn(xStream);
    return rxElement.ReadFromChunkStream(xIn, nullptr, uVersion);
}

TEST_F(GUIMenuFMVTest, ElementRecordsOfEachVersionRegisterTheirMovie)
{
    // What a record of each version should yield: bFlag4 is read from version 1 on and the channel
    // from version 2 on. Before that they stay false and 0.
    struct Case
    {
        unsigned int uVersion;
        bool bFlag4;
        unsigned int uChannel;
    };
    for (Case const& rxCase : {Case{0, false, 0}, Case{1, true, 0}, Case{2, true, 0x77}})
    {
        // Declared inside the loop so that its destructor withdraws the registration after each
        // case; the entry count of 0 after the loop depends on that.
        FMV xElement;
        ASSERT_TRUE(Read(FMVRecord(rxCase.uVersion), rxCase.uVersion, xElement)) << rxCase.uVersion;
        EXPECT_EQ(xElement.GetType(), FMV::kuType);
        EXPECT_TRUE(xElement.GetDoNotTile());
        EXPECT_FLOAT_EQ(xElement.GetUV(1).u, 0.75f);
        EXPECT_FLOAT_EQ(xElement.GetRotation(), 0.5f);
        EXPECT_GE(xElement.GetTextureIndex(), 0);
        EXPECT_EQ(std::string(xElement.GetFMVFilename().c_str()), "Menu");
        EXPECT_EQ(xElement.m_uAudioTrack, 2u);
        EXPECT_FALSE(xElement.m_bSoundOn);
        EXPECT_TRUE(xElement.m_bLooped);
        EXPECT_EQ(xElement.m_bFlag4, rxCase.bFlag4);
        EXPECT_EQ(xElement.m_uMixerChannel, rxCase.uChannel);
        Registry::Tolva_GUIMenu_FMV const* pxEntry = Registry::FindFMV(xElement.GetHandle());
        ASSERT_TRUE(pxEntry) << rxCase.uVersion;
        EXPECT_EQ(pxEntry->iTextureIndex, xElement.GetTextureIndex());
        EXPECT_EQ(pxEntry->uVideoFlags, Registry::kuFlagLooped | Registry::kuFlagSoundOff | (rxCase.bFlag4 ? Registry::kuFlag4 : 0u));
        // The writer's record reads back to the same bytes.
        if (rxCase.uVersion == 2)
        {
            FMV xAgain;
            // The writer takes no version and its output is read back as version 2, hence the
            // check for that case alone.
            Bytes const xWritten = Written([&](Tolva_Chunk_Stream& rxOut) { xElement.WriteToChunkStream(rxOut, "Video"); });
            ASSERT_TRUE(Read(xWritten, 2, xAgain));
            // The same movie, texture and flags lead to the shared entry, so both elements hold
            // one handle.
            EXPECT_EQ(xAgain.GetHandle(), xElement.GetHandle());
            EXPECT_EQ(Written([&](Tolva_Chunk_Stream& rxOut) { xAgain.WriteToChunkStream(rxOut, "Video"); }), xWritten);
        }
    }
    EXPECT_EQ(Registry::GetEntryCount(), 0u);
    // No file name: never registered. Newer versions and cut records fail.
    FMV xNameless;
    ASSERT_TRUE(Read(FMVRecord(2, ""), 2, xNameless));
    EXPECT_EQ(xNameless.GetHandle(), -1);
    FMV xBad;
    EXPECT_FALSE(Read(FMVRecord(2), 3, xBad));
    Bytes const xRecord = FMVRecord(2);
    EXPECT_FALSE(Read(Bytes(xRecord.begin(), xRecord.end() - 6), 2, xBad));
}

TEST_F(GUIMenuFMVTest, ElementsPlayWhileInitialisedAndShownAndRetryWhileRefused)
{
    // Held by pointer so that each element can be destroyed at a chosen point in the test.
    auto pxFirst = std::make_unique<FMV>();
    auto pxSecond = std::make_unique<FMV>();
    ASSERT_TRUE(Read(FMVRecord(2), 2, *pxFirst));
    Bytes const xOther = FMVRecord(2, "Other");
    ASSERT_TRUE(Read(xOther, 2, *pxSecond));
    // Same texture, other movie: another entry.
    ASSERT_NE(pxFirst->GetHandle(), pxSecond->GetHandle());

    // Not requested before the page initialises the element.
    pxFirst->Update(0.0f);
    EXPECT_FALSE(pxFirst->IsPlaying());
    Tolva_Message_GUIMenu_Notify xInit;
    xInit.uType = Tolva_Message_GUIMenu_Notify::kuInit;
    EXPECT_TRUE(pxFirst->HandleMessage(&xInit));
    EXPECT_TRUE(pxSecond->HandleMessage(&xInit));
    pxFirst->Update(0.0f);
    // The element reports playing as soon as its request is accepted; the test has not called
    // Registry::Update to start the video.
    EXPECT_TRUE(pxFirst->IsPlaying());
    // The second is refused while the first exists, and tries again.
    pxSecond->Update(0.0f);
    EXPECT_FALSE(pxSecond->IsPlaying());
    // A draw gives a heartbeat.
    AtFrame(50);
    pxFirst->SetScaledWorldBounds(Tolva_Bounding_Rectangle(0, 0, 10, 10));
    pxFirst->Render(2);
    EXPECT_EQ(Registry::FindFMV(pxFirst->GetHandle())->uHeartBeatFrame, 50u);
    // Hidden: stopped; the second starts on its next update.
    pxFirst->SetRenderingDisabledFlag(true, true);
    // The flag alone stops nothing; the element acts on it in its update. The first must update
    // before the second, or the second would be refused once more.
    pxFirst->Update(0.0f);
    EXPECT_FALSE(pxFirst->IsPlaying());
    pxSecond->Update(0.0f);
    EXPECT_TRUE(pxSecond->IsPlaying());
    // De-initialised: stopped and no longer requested.
    Tolva_Message_GUIMenu_Notify xDeInit;
    xDeInit.uType = Tolva_Message_GUIMenu_Notify::kuDeInit;
    // The message stops the video at once, without waiting for an update.
    pxSecond->HandleMessage(&xDeInit);
    EXPECT_FALSE(pxSecond->IsPlaying());
    EXPECT_EQ(Registry::GetNumMoviesPlaying(), 0u);
    pxSecond->Update(0.0f);
    EXPECT_FALSE(pxSecond->IsPlaying());

    // After a registry reset the next Play finds no entry: the handle goes.
    Registry::Reset();
    // The element still holds its old handle after the reset and only learns that the entry is
    // gone when it uses it.
    pxSecond->Play();
    EXPECT_EQ(pxSecond->GetHandle(), -1);
    // Destroyed elements withdraw their registrations.
    pxSecond.reset();
    int const iFirst = pxFirst->GetHandle();
    pxFirst.reset();
    EXPECT_FALSE(Registry::FindFMV(iFirst));
}
} // namespace tolva_guimenu_fmv_test

namespace tolva_guimenu_fmv_test
{
// The video object as the registry uses it: one texture per opening movie,
// deletion deferred to the video system's next step (or its shut-down).
TEST_F(GUIMenuFMVTest, VideosRefuseATextureInUseAndAreDeletedByTheVideoSystem)
{
    // Videos are counted across the whole program, so the checks are relative to the count at the
    // start.
    unsigned int const uBefore = Video::GetCount();
    auto* pxFirst = new Video();
    auto* pxSecond = new Video();
    EXPECT_EQ(pxFirst->m_iState, Video::STATE_INITIALISED);
    ASSERT_TRUE(pxFirst->Open("Menu", 7, 1));
    EXPECT_EQ(pxFirst->m_uAudioTrack, 1u);
    // The movie file exists and differs from the first, so the refusal comes from texture 7 being
    // in use.
    EXPECT_FALSE(pxSecond->Open("Other", 7, 0));
    EXPECT_EQ(pxSecond->m_iState, Video::STATE_FAILED);
    EXPECT_FALSE(pxSecond->Play());
    pxFirst->Destroy(false);
    EXPECT_EQ(pxFirst->m_iState, Video::STATE_DESTROYING);
    EXPECT_EQ(Video::GetCount(), uBefore + 2);
    // Only the first was marked, so the count falls from two above the start to one. The failed
    // video is not deleted by its failure and needs its own Destroy.
    Tolva_VideoToTexture_System::Update();
    EXPECT_EQ(Video::GetCount(), uBefore + 1);
    pxSecond->Destroy(false);
    Tolva_VideoToTexture_System::Shutdown();
    EXPECT_EQ(Video::GetCount(), uBefore);
}
} // namespace tolva_guimenu_fmv_test
