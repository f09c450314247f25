// Cutscene playback: the handler's tables, skipping, the bars, the finishing
// sound tracks, the console commands and the cutscene's clock.
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Event.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Playback.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Presentation.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Track.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tolva_cutscene_playback_test
{
// Sound-track voices that a test prepares and plays by hand; every volume
// set and voice destroyed is logged.
struct RecordingPresentation : Tolva_Cutscene_Presentation
{
    // A voice exists for as long as its entry stays in xVoices. Tests change these flags by hand
    // to play the part of the sound system.
    struct Voice
    {
        bool bPreparing = false;
        // True from the start, so a new voice counts as playing even before StartVoice is called
        // on it.
        bool bPlaying = true;
        bool bStarted = false;
    };
    // Keyed by the handle that CreateSoundTrackVoice returned. A missing key is how this fake says
    // that a voice is not valid.
    std::map<int, Voice> xVoices;
    std::vector<int> xDestroyed;
    // One list of volumes per handle, in the order they were set, so a test can compare a whole
    // fade at once.
    std::map<int, std::vector<float>> xVolumeLog;
    // Handles start at 10, away from the -1 that stands for no voice and from the handles 50 and
    // up that the fade test makes up.
    int iNextVoice = 10;
    // Off by default, so a cutscene gets no voice unless its test asks for one before Initialise.
    bool bMakeVoices = false;
    bool bPrepareNewVoices = false;
    std::vector<std::wstring> xSubtitles;
    std::vector<unsigned int> xSubtitleColours;
    int iBars = 0;

    int CreateSoundTrackVoice(unsigned int, float) override
    {
        if (!bMakeVoices)
            return -1;
        // The subscript creates the entry, and with it the voice. A test that turned on
        // bPrepareNewVoices must then clear bPreparing itself before the voice counts as ready.
        xVoices[iNextVoice].bPreparing = bPrepareNewVoices;
        return iNextVoice++;
    }
    bool IsVoiceValid(int iVoice) const override { return xVoices.count(iVoice) != 0; }
    // Validity is tested first because at() throws for a handle that is not in the map.
    bool IsVoicePlaying(int iVoice) const override { return IsVoiceValid(iVoice) && xVoices.at(iVoice).bPlaying; }
    bool IsVoicePreparing(int iVoice) const override { return IsVoiceValid(iVoice) && xVoices.at(iVoice).bPreparing; }
    void StartVoice(int iVoice) override { xVoices[iVoice].bStarted = true; }
    // The start's real-time wait, asked of the presentation: logged, never waited.
    void WaitWhileVoicePreparing(int iVoice, float fSeconds) override { xWaits.emplace_back(iVoice, fSeconds); }
    std::vector<std::pair<int, float>> xWaits;
    void SetVoiceVolume(int iVoice, float fVolume) override { xVolumeLog[iVoice].push_back(fVolume); }
    // The handle is logged even if no such voice exists, since erasing a missing key does nothing.
    void DestroyVoice(int iVoice) override
    {
        xVoices.erase(iVoice);
        xDestroyed.push_back(iVoice);
    }
    // Every hash has the same text here, so a subtitle that is not printed was held back by its
    // timing and not by a missing line.
    wchar_t const* GetSubtitleText(unsigned int) const override { return L"line"; }
    // Keeps the text and the colour, whose top byte carries the alpha. The position and size are
    // dropped.
    void PrintSubtitle(float, float, float, float, unsigned int uColour, int, wchar_t const* wszText) override
    {
        xSubtitles.push_back(wszText);
        xSubtitleColours.push_back(uColour);
    }
    void DrawBar(unsigned int, float, float, float, float) override { ++iBars; }
    void FlushDisplay() override {}
};

// Logs the time step every actor is updated with.
struct RecordingPlayback : Tolva_Cutscene_Playback
{
    std::vector<float> xActorSteps;
    int iActorInitialises = 0;
    // The base version is not called, so under this fixture the actors receive no update of their
    // own and just the step is kept.
    void UpdateActor(Tolva_Cutscene_Actor&, float fDeltaTime) override { xActorSteps.push_back(fDeltaTime); }
    void InitialiseActor(Tolva_Cutscene_Actor&) override { ++iActorInitialises; }
};

// The handler, the installed presentation and playback, the timers and the camera count are all
// global, so each test starts from the same state and puts it back afterwards. The two installed
// objects are members of the fixture and must be uninstalled before it is destroyed, or the
// globals would point at dead objects.
class Tolva_CutscenePlaybackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Cutscene_System::Reset();
        Tolva_Render::Test_SetNumCutscenesControllingCamera(0);
        Tolva_Cutscene_System::Test_ResetWidescreenRatio();
        Tolva_Cutscene_Presentation::Install(&m_xPresentation);
        Tolva_Cutscene_Playback::Install(&m_xPlayback);
        // A known frame number to count from: the sound track test stays in frame 100 at first and
        // then moves on to 101.
        Tolva_TimersTestAccess::SetFrameNumber(100);
        // Game time and frame time are set separately because the fade test stops the first while
        // the second runs on.
        Tolva_TimersTestAccess::SetGameTime(1.0f / 30.0f);
        Tolva_TimersTestAccess::SetFrameTime(1.0f / 30.0f);
    }
    void TearDown() override
    {
        // Comes before the fakes are uninstalled, so any call the reset makes to them still finds
        // them in place.
        Tolva_Cutscene_System::Reset();
        Tolva_Cutscene_Presentation::Install(nullptr);
        Tolva_Cutscene_Playback::Install(nullptr);
        Tolva_Render::Test_SetNumCutscenesControllingCamera(0);
        Tolva_Camera::SetPhysicalScreenAspectRatio(m_fSavedAspect);
        Tolva_Timers::Test_Reset();
    }

    // A loaded cutscene, with a camera actor when bCamera.
    Tolva_Cutscene& Make(char const* szName, bool bCamera, int iFlags = Tolva_Cutscene::kiDefaultFlags)
    {
        // Handed to the handler below and not deleted by the tests directly. The returned
        // reference is good until the handler deletes the cutscene, as the fade test makes it do.
        Tolva_Cutscene* const pxCutscene = new Tolva_Cutscene(Tolva_String(szName));
        // Replaces the whole set of flags, so a test that passes 0 gets none of the default ones.
        pxCutscene->m_iFlags = iFlags;
        if (bCamera)
            pxCutscene->m_xActors.emplace_back(new Tolva_Cutscene_Actor(Tolva_Cutscene_Actor::KIND_CAMERA));
        Tolva_Cutscene_System::s_xHandler.AddCutscene(pxCutscene);
        return *pxCutscene;
    }
    // Runs one console line and returns what it printed. It also expects the line to be accepted,
    // so callers that ignore the answer still check that the command exists.
    static std::vector<std::wstring> Run(wchar_t const* wszLine)
    {
        s_xLines.clear();
        EXPECT_TRUE(Tolva_CommandConsole::Execute(wszLine, nullptr, &Capture));
        return s_xLines;
    }
    // Static because the console takes it as a plain function without an object, which is why the
    // lines it collects are static too.
    static void Capture(wchar_t const* wszText) { s_xLines.push_back(wszText); }
    // Shared by all tests of the fixture. Run clears it first, so no answer from an earlier
    // command is left in it.
    static inline std::vector<std::wstring> s_xLines;

    RecordingPresentation m_xPresentation;
    RecordingPlayback m_xPlayback;
    // Read while the fixture is constructed, before any test changes the ratio, so TearDown can
    // restore the original value.
    float m_fSavedAspect = Tolva_Camera::GetPhysicalScreenAspectRatio();
};

// Walks the current table and, for the test's cutscene, runs the steps
// given while the walk lasts.
struct WalkSteps
{
    Tolva_Cutscene* pxTarget = nullptr;
    std::vector<char> xSteps;   // 's' start, 'f' finish
};
// Called by the handler for the cutscenes it walks. Both table arguments are ignored, because the
// steps act on the target whichever cutscene is being visited.
bool RunStepsInWalk(unsigned int, Tolva_Cutscene**, void* pUser)
{
    WalkSteps& rxSteps = *static_cast<WalkSteps*>(pUser);
    for (char c : rxSteps.xSteps)
        c == 's' ? rxSteps.pxTarget->Initialise(false) : rxSteps.pxTarget->Finish();
    // Emptied after the first visit, so the steps run once even when the walker and the target are
    // both in the table.
    rxSteps.xSteps.clear();
    return true;
}

// Starts and finishes inside a walk wait in the pending tables; a start and
// finish in one walk cancel out, a finish and start of a current one too.
TEST_F(Tolva_CutscenePlaybackTest, StartsAndFinishesDuringAWalkWaitForTheNextUpdate)
{
    Tolva_Cutscene_Handler& rxHandler = Tolva_Cutscene_System::s_xHandler;
    Tolva_Cutscene& rxWalker = Make("walker", false);
    Tolva_Cutscene& rxOther = Make("other", false);
    // The walker stays current throughout. Without it the table would be empty in the cases where
    // the other cutscene is not current, and the callback with its steps would not run.
    rxWalker.Initialise(false);
    ASSERT_EQ(1u, rxHandler.GetNumCurrentCutscenes());

    struct Case
    {
        char const* szName;
        bool bOtherCurrentBefore;
        std::vector<char> xSteps;
        // Expected straight after the walk, before Update has applied the pending tables.
        unsigned int uAdditions, uRemovals;
        bool bOtherCurrentAfter;
    };
    Case const axCases[] = {
        {"start then finish", false, {'s', 'f'}, 0, 0, false},
        {"finish then start", true, {'f', 's'}, 0, 0, true},
        {"start only", false, {'s'}, 1, 0, true},
        {"finish only", true, {'f'}, 0, 1, false},
    };
    // The cases share the two cutscenes, so each first brings the other one into the state it
    // needs, whatever the case before left behind.
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Outside a walk, Initialise and Finish change the current table at once, which the
        // assertion after them relies on.
        if (rxCase.bOtherCurrentBefore)
            rxOther.Initialise(false);
        else
            rxOther.Finish();
        ASSERT_EQ(rxCase.bOtherCurrentBefore, rxHandler.IsCurrent(rxOther.m_uNameHash));
        // A copy of the steps, since the callback clears them and the table of cases is const.
        WalkSteps xSteps{&rxOther, rxCase.xSteps};
        rxHandler.TraverseCurrentCutscenes(&RunStepsInWalk, &xSteps);
        EXPECT_EQ(rxCase.uAdditions, rxHandler.GetNumPendingAdditions());
        EXPECT_EQ(rxCase.uRemovals, rxHandler.GetNumPendingRemovals());
        EXPECT_EQ(rxCase.bOtherCurrentBefore, rxHandler.IsCurrent(rxOther.m_uNameHash)) << "unchanged while walked";
        // Applies what is pending. In the first two cases there is nothing left to apply, so the
        // table stays as it was before the walk.
        rxHandler.Update();
        EXPECT_EQ(rxCase.bOtherCurrentAfter, rxHandler.IsCurrent(rxOther.m_uNameHash));
        EXPECT_EQ(0u, rxHandler.GetNumPendingAdditions() + rxHandler.GetNumPendingRemovals());
        // Neither the walk nor the update may leave a walk open, or later starts and finishes
        // would still be made to wait.
        EXPECT_EQ(0, rxHandler.GetWalkDepth());
    }
}

// The console's answers with no cutscene, and an unskippable camera
// cutscene blocking every skip until it ends.
TEST_F(Tolva_CutscenePlaybackTest, ConsoleCommandsAnswerAndUnskippableCameraCutscenesBlockSkips)
{
    // Both set up before the first Run, which expects its command to be recognised.
    Tolva_CommandConsole::EarlyInitialise();
    Tolva_Cutscene_System::Initialise();
    // With nothing playing there is nothing to block a skip, so the answer is yes even though
    // there is nothing to skip.
    EXPECT_EQ(std::vector<std::wstring>{L"1"}, Run(L"Cutscene.CanBeSkipped"));
    EXPECT_EQ(std::vector<std::wstring>{L"0"}, Run(L"Cutscene.IsPlayingAny"));
    EXPECT_EQ(std::vector<std::wstring>{L"0"}, Run(L"Cutscene.IsPlayingCameraControlled"));

    // The default flags with the skippable bit taken out. The cast comes before the complement so
    // that the mask is an int like the flags.
    Tolva_Cutscene& rxBlocker = Make("blocker", true, Tolva_Cutscene::kiDefaultFlags & ~static_cast<int>(Tolva_Cutscene::kuFlagSkippable));
    Tolva_Cutscene& rxSkippable = Make("skippable", true);
    Tolva_Cutscene& rxNoCamera = Make("no_camera", false);
    for (Tolva_Cutscene* pxCutscene : {&rxBlocker, &rxSkippable, &rxNoCamera})
    {
        pxCutscene->Initialise(false);
        // Moves each clock from 0 to 5, because a cutscene still at its start time would refuse
        // the skip for that reason alone.
        pxCutscene->Update(5.0f);
    }
    EXPECT_EQ(std::vector<std::wstring>{L"1"}, Run(L"Cutscene.IsPlayingAny"));
    EXPECT_EQ(std::vector<std::wstring>{L"1"}, Run(L"Cutscene.IsPlayingCameraControlled"));
    EXPECT_EQ(std::vector<std::wstring>{L"0"}, Run(L"Cutscene.CanBeSkipped"));
    Run(L"Cutscene.Skip");
    // One camera cutscene that cannot be skipped also protects the skippable one beside it.
    EXPECT_TRUE(rxSkippable.IsPlaying() && rxBlocker.IsPlaying());
    EXPECT_FALSE(Tolva_Cutscene_System::SkippedAnyCutscenesThisFrame());

    // Takes effect at once outside a walk, so the very next command already finds the way clear.
    rxBlocker.Finish();
    EXPECT_EQ(std::vector<std::wstring>{L"1"}, Run(L"Cutscene.CanBeSkipped"));
    Run(L"Cutscene.Skip");
    EXPECT_FALSE(rxSkippable.IsPlaying());
    EXPECT_TRUE(rxSkippable.WasSkipped());
    EXPECT_TRUE(rxNoCamera.IsPlaying()) << "a cutscene without the camera is never skipped";
    EXPECT_TRUE(Tolva_Cutscene_System::SkippedAnyCutscenesThisFrame());
    // The blocker has finished, the skippable one was skipped and the third one has no camera, so
    // no claim on the camera is left.
    EXPECT_EQ(0u, Tolva_Render::GetNumCutscenesControllingCamera());
}

// At its start time a skippable cutscene cannot be skipped with skip time
// 0; one frame later it can.
TEST_F(Tolva_CutscenePlaybackTest, SkipNeedsTheClockPastTheStartTime)
{
    Tolva_Cutscene& rxCutscene = Make("intro", true);
    rxCutscene.m_fStartTime = 2.0f;
    rxCutscene.Initialise(false);
    // A step of 0 still makes the jump from 0 to the start time, so the clock stands exactly on 2
    // and the skip is refused.
    rxCutscene.Update(0.0f);
    EXPECT_EQ(2.0f, rxCutscene.GetCurrentTime()) << "the first update jumps to the start";
    EXPECT_FALSE(Tolva_Cutscene_System::GetCanSkipCutscenes(0.0f));
    // A step of -1 does not turn the clock back: the skip granted below needs a clock past 2.
    rxCutscene.Update(-1.0f);
    EXPECT_TRUE(Tolva_Cutscene_System::GetCanSkipCutscenes(0.0f));
    // The 0 passed to the queries above was not stored as the skip time.
    EXPECT_EQ(-1.0f, Tolva_Cutscene_System::GetCutsceneSkipTime());
}

// The picture inside the bars by screen shape: 16:9 gives bars of 0.1217
// and no side bars; a wider screen is first cut to 16:9 by side bars.
TEST_F(Tolva_CutscenePlaybackTest, WidescreenBarsFollowTheScreenShape)
{
    struct Case
    {
        float fAspect, fWidth, fHeight;
    };
    // The height is the picture's share of the screen. At 16:9 it is 1.7778 / 2.35 = 0.7565. At
    // 21:9 the width is first cut to 1.7778 / 2.3333 = 0.7619 and the height is the same. At 4:3
    // the width stays whole and the height is 1.3333 / 2.35 = 0.5674.
    Case const axCases[] = {
        {16.0f / 9.0f, 1.0f, (16.0f / 9.0f) / 2.35f},
        {21.0f / 9.0f, (16.0f / 9.0f) / (21.0f / 9.0f), (16.0f / 9.0f) / 2.35f},
        {4.0f / 3.0f, 1.0f, (4.0f / 3.0f) / (16.0f / 9.0f) * (16.0f / 9.0f) / 2.35f},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Camera::SetPhysicalScreenAspectRatio(rxCase.fAspect);
        float fWidth = 0.0f, fHeight = 0.0f;
        Tolva_Cutscene_System::GetWidescreenRelativeSize(fWidth, fHeight);
        EXPECT_NEAR(rxCase.fWidth, fWidth, 1e-5f) << rxCase.fAspect;
        EXPECT_NEAR(rxCase.fHeight, fHeight, 1e-5f) << rxCase.fAspect;
    }
    // The loop ended on 4:3, so the shape is set again. The bars share what the picture leaves: (1
    // - 0.7565) / 2 = 0.1217 each.
    Tolva_Camera::SetPhysicalScreenAspectRatio(16.0f / 9.0f);
    EXPECT_NEAR(0.1217f, Tolva_Cutscene_System::GetWidescreenBarHeight(), 1e-4f);

    // Bars only while a camera cutscene with bit 2 plays.
    Tolva_Cutscene& rxPlain = Make("plain", true, 0);
    // It has a camera but no flags at all, so playing it does not bring up the bars.
    rxPlain.Initialise(false);
    EXPECT_FALSE(Tolva_Cutscene_System::ShouldRenderWidescreenBars());
    Tolva_Cutscene& rxBars = Make("bars", true);
    rxBars.Initialise(false);
    // The plain cutscene is still playing; one cutscene with the flag is enough.
    EXPECT_TRUE(Tolva_Cutscene_System::ShouldRenderWidescreenBars());
    Tolva_Cutscene_System::RenderSpecialEffects2D();
    // One bar above and one below. At 16:9 there are no side bars to add to the count.
    EXPECT_EQ(2, m_xPresentation.iBars);
    // Refused ratios keep the last one.
    Tolva_Cutscene_System::SetWidescreenRatio(0.0f, 9.0f);
    // Each of the two calls has one bad value, a zero first and a negative second, so both
    // arguments are shown to be checked.
    Tolva_Cutscene_System::SetWidescreenRatio(16.0f, -1.0f);
    EXPECT_EQ(2.35f, Tolva_Cutscene_System::GetWidescreenRatio());
}

// A skipped cutscene's sound track fades to silence over 1 s of unscaled
// time, paused game or not; a full set of slots keeps no more.
TEST_F(Tolva_CutscenePlaybackTest, FinishingSoundTrackFadesOutInOneSecondWhilePaused)
{
    // Must be set before Initialise, which asks for the voice.
    m_xPresentation.bMakeVoices = true;
    Tolva_Cutscene& rxCutscene = Make("music", true);
    rxCutscene.SetSoundTrackName(Tolva_String("music_track"));
    rxCutscene.m_fEndTime = 20.0f;
    rxCutscene.Initialise(false);
    int const iVoice = rxCutscene.GetSoundTrackVoice();
    ASSERT_NE(-1, iVoice);
    // The skip ends the cutscene but not its voice, which moves to the first finishing slot to be
    // faded out there.
    rxCutscene.SkipToEndOfCutscene();
    ASSERT_FALSE(rxCutscene.IsPlaying());
    EXPECT_EQ(iVoice, Tolva_Cutscene_System::GetFinishingSoundtrack(0).m_iVoice);
    EXPECT_TRUE(Tolva_Cutscene_System::GetFinishingSoundtrack(0).m_bFadeOut);

    // Game time stands still as in a pause, while a frame takes a quarter second, so four updates
    // make up the whole fade.
    Tolva_TimersTestAccess::SetGameTime(0.0f);
    Tolva_TimersTestAccess::SetFrameTime(0.25f);
    // Drops the volumes set while the cutscene started and was skipped, leaving the fade alone in
    // the log.
    m_xPresentation.xVolumeLog.clear();
    for (int i = 0; i < 4; ++i)
        Tolva_Cutscene_System::Update();
    // Three volumes for four updates: on the fourth the fade reaches 0 and the voice is destroyed
    // instead of being set to silence. Quarters are exact in binary, so the floats can be compared
    // for equality.
    EXPECT_EQ((std::vector<float>{0.75f, 0.5f, 0.25f}), m_xPresentation.xVolumeLog[iVoice]);
    EXPECT_EQ(std::vector<int>{iVoice}, m_xPresentation.xDestroyed);
    EXPECT_EQ(-1, Tolva_Cutscene_System::GetFinishingSoundtrack(0).m_iVoice);

    // Handles 50 to 54 are made up and exist in no presentation. No update runs before the slots
    // are read, so nothing has a chance to drop them.
    for (int i = 0; i < 5; ++i)
        Tolva_Cutscene_System::AddFinishingCutsceneSoundtrack(&rxCutscene, 50 + i, false);
    // The last slot holds the fourth handle, so the fifth, 54, did not push it out.
    EXPECT_EQ(53, Tolva_Cutscene_System::GetFinishingSoundtrack(3).m_iVoice);
    // Deleting the cutscene takes its voices with it.
    Tolva_Cutscene_System::s_xHandler.DeleteCutsceneByHash(rxCutscene.m_uNameHash);
    EXPECT_EQ(-1, Tolva_Cutscene_System::GetFinishingSoundtrack(0).m_iVoice);
    EXPECT_EQ(-1, Tolva_Cutscene_System::GetFinishingSoundtrack(3).m_iVoice);
}

// The end time is met on the update after the one reaching it, without
// moving the clock; a loop with bit 15 restarts at the start time.
// Each update the cutscene's coarse box becomes the union of the boxes of
// its actors on tracks: a point each where no animation gives more.
TEST_F(Tolva_CutscenePlaybackTest, TheCoarseBoxSpansTheActorsOnTracks)
{
    Tolva_Cutscene& rxCutscene = Make("spread", false);
    // Later than the 7 s this test plays, so the cutscene does not end halfway.
    rxCutscene.m_fEndTime = 10.0f;
    // Adds an actor with a two-point track, standing at one x and y and going from fStartZ to
    // fEndZ in 8 s.
    auto const AddActor = [&rxCutscene](float fX, float fY, float fStartZ, float fEndZ) {
        auto* const pxActor = new Tolva_Cutscene_Actor(Tolva_Cutscene_Actor::KIND_CAMERA_TARGET);
        auto* const pxTrack = new Tolva_Cutscene_Track;
        pxTrack->m_xPoints.resize(2);
        for (auto& rxPoint : pxTrack->m_xPoints)
        {
            rxPoint.m_afPosition[0] = fX;
            rxPoint.m_afPosition[1] = fY;
        }
        pxTrack->m_xPoints[0].m_afPosition[2] = fStartZ;
        pxTrack->m_xPoints[1].m_afPosition[2] = fEndZ;
        pxTrack->m_xPoints[1].m_fTime = 8.0f;
        pxActor->m_xTracks.emplace_back(pxTrack);
        rxCutscene.m_xActors.emplace_back(pxActor);
    };
    AddActor(0.0f, 0.0f, 0.0f, 8.0f);   // walks up z
    AddActor(2.0f, 1.0f, 4.0f, 4.0f);   // stands
    rxCutscene.m_xActors.emplace_back(new Tolva_Cutscene_Actor(Tolva_Cutscene_Actor::KIND_CAMERA_TARGET));   // no track: no box
    // A reference, so the checks below read the box as the latest update left it.
    Tolva_Bounding_Box const& rxBox = rxCutscene.GetCoarseBoundingBox();
    EXPECT_EQ(rxBox.GetSize(), Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    rxCutscene.Initialise(false);
    // Two updates bring the clock to 2 s of the 8, while the walker is still below the stander's z
    // of 4.
    rxCutscene.Update(1.0f);
    rxCutscene.Update(1.0f);
    EXPECT_FLOAT_EQ(rxBox.minX, 0.0f);
    EXPECT_FLOAT_EQ(rxBox.maxX, 2.0f);
    EXPECT_FLOAT_EQ(rxBox.minY, 0.0f);
    EXPECT_FLOAT_EQ(rxBox.maxY, 1.0f);
    EXPECT_GT(rxBox.minZ, 0.0f);   // the walker, on its way
    EXPECT_LT(rxBox.minZ, 4.0f);
    EXPECT_FLOAT_EQ(rxBox.maxZ, 4.0f);
    // Five more bring the clock to 7 s, with the walker beyond z 4. A box that merely grew would
    // keep its earlier minimum below 4.
    for (int i = 0; i < 5; ++i)
        rxCutscene.Update(1.0f);
    // Rebuilt each update: the walker is past the stander now.
    EXPECT_FLOAT_EQ(rxBox.minZ, 4.0f);
    EXPECT_GT(rxBox.maxZ, 4.0f);
}

// Three cutscenes in turn: one that ends, one that loops and one whose loop has no length. They
// tell apart the update that reaches the end time from the one that acts on it, and a loop from an
// ending.
TEST_F(Tolva_CutscenePlaybackTest, EndsOnTheNextUpdateAndLoopsBackToTheStart)
{
    Tolva_Cutscene& rxCutscene = Make("ending", true);
    rxCutscene.m_fEndTime = 10.0f;
    rxCutscene.Initialise(false);
    // The clock is held at the end time, so 12 becomes 10, and the cutscene stays current for one
    // more update.
    rxCutscene.Update(12.0f);
    EXPECT_EQ(10.0f, rxCutscene.GetCurrentTime());
    EXPECT_TRUE(rxCutscene.IsPlaying());
    // This update finds the clock at the end and finishes the cutscene without adding its step.
    rxCutscene.Update(1.0f);
    EXPECT_FALSE(rxCutscene.IsPlaying());
    EXPECT_EQ(10.0f, rxCutscene.GetCurrentTime());
    EXPECT_FALSE(Tolva_Cutscene_System::s_xHandler.IsCurrent(rxCutscene.m_uNameHash));

    Tolva_Cutscene& rxLoop = Make("loop", true, Tolva_Cutscene::kiDefaultFlags | static_cast<int>(Tolva_Cutscene::kuFlagLooping | Tolva_Cutscene::kuFlagLoopToStart));
    rxLoop.m_fStartTime = 2.0f;
    rxLoop.m_fEndTime = 10.0f;
    rxLoop.Initialise(false);
    // The first update jumps to the start time and then adds its step: 2 + 7.5 = 9.5.
    rxLoop.Update(7.5f);
    ASSERT_EQ(9.5f, rxLoop.GetCurrentTime());
    // Clears what the start and the first update logged, so the counts below belong to the looping
    // update alone.
    m_xPlayback.xActorSteps.clear();
    m_xPlayback.iActorInitialises = 0;
    // 9.5 + 1 passes the end by 0.5, and that remainder is carried over: 2 + 0.5 = 2.5.
    rxLoop.Update(1.0f);
    EXPECT_FLOAT_EQ(2.5f, rxLoop.GetCurrentTime());
    EXPECT_TRUE(rxLoop.IsPlaying());
    EXPECT_EQ(1, m_xPlayback.iActorInitialises) << "actors restarted";
    // The restarted actors begin at 0, so they are given the whole 2.5 and not just the 0.5 past
    // the start.
    EXPECT_EQ(std::vector<float>{2.5f}, m_xPlayback.xActorSteps) << "and advanced to the new time";
    EXPECT_EQ(2.0f, rxLoop.m_fStartTime);

    // A loop whose end is not after its start stands still.
    Tolva_Cutscene& rxFrozen = Make("frozen", false, static_cast<int>(Tolva_Cutscene::kuFlagLooping));
    rxFrozen.m_fStartTime = 5.0f;
    rxFrozen.m_fEndTime = 5.0f;
    rxFrozen.Initialise(false);
    rxFrozen.Update(1.0f);
    // A second update, because an ordinary cutscene would finish here after reaching its end on
    // the first.
    rxFrozen.Update(1.0f);
    EXPECT_EQ(5.0f, rxFrozen.GetCurrentTime());
    EXPECT_TRUE(rxFrozen.IsPlaying());
}

// While the sound track prepares the clock holds; once ready the voice
// starts and the clock moves. Initialise(true) updates once that frame only.
TEST_F(Tolva_CutscenePlaybackTest, PreparingSoundTrackHoldsTheClock)
{
    m_xPresentation.bMakeVoices = true;
    m_xPresentation.bPrepareNewVoices = true;
    Tolva_Cutscene& rxCutscene = Make("waiting", true);
    rxCutscene.SetSoundTrackName(Tolva_String("track"));
    // Already does the update for frame 100, which is why the next call to Update in the same
    // frame is ignored.
    rxCutscene.Initialise(true);
    int const iVoice = rxCutscene.GetSoundTrackVoice();
    EXPECT_EQ((std::vector<std::pair<int, float>>{{iVoice, 1.0f}}), m_xPresentation.xWaits) << "the start waits a second for it";
    rxCutscene.Update(1.0f);
    EXPECT_EQ(0.0f, rxCutscene.GetCurrentTime()) << "the second update in the initialising frame does nothing";
    for (int i = 0; i < 3; ++i)
    {
        // Each update gets a new frame number, so it is the preparing voice that holds the clock
        // and not the rule about the initialising frame.
        Tolva_TimersTestAccess::SetFrameNumber(101 + static_cast<uint32_t>(i));
        rxCutscene.Update(1.0f);
    }
    EXPECT_EQ(0.0f, rxCutscene.GetCurrentTime());
    EXPECT_FALSE(m_xPresentation.xVoices[iVoice].bStarted);
    // The fake's voice becomes ready by hand. The next update starts it, and the one after that
    // moves the clock.
    m_xPresentation.xVoices[iVoice].bPreparing = false;
    rxCutscene.Update(1.0f);
    EXPECT_TRUE(m_xPresentation.xVoices[iVoice].bStarted);
    EXPECT_EQ(0.0f, rxCutscene.GetCurrentTime()) << "the update that starts the voice holds too";
    rxCutscene.Update(1.0f);
    EXPECT_EQ(1.0f, rxCutscene.GetCurrentTime());
}

// A subtitle from 10 to 12 fades in and out over a quarter second.
TEST_F(Tolva_CutscenePlaybackTest, SubtitleIsFullFromAQuarterSecondInToAQuarterSecondBeforeItsEnd)
{
    Tolva_Cutscene& rxCutscene = Make("talk", true);
    rxCutscene.Initialise(false);
    rxCutscene.Update(10.0f);
    // The subtitle begins at the current time, 10, and is given its end time, not its length.
    rxCutscene.SetSubtitle(0x1234u, 12.0f);
    struct Case
    {
        float fTime, fAlpha;
    };
    // The alpha is the distance to the nearer end divided by 0.25: at 10.1 it is 0.1 / 0.25 = 0.4,
    // and at 11.9 again 0.4. Times must ascend, because each is reached by stepping forward from
    // the one before.
    Case const axCases[] = {{10.0f, 0.0f}, {10.1f, 0.4f}, {10.25f, 1.0f}, {11.0f, 1.0f}, {11.75f, 1.0f}, {11.9f, 0.4f}, {12.5f, 0.0f}};
    for (Case const& rxCase : axCases)
    {
        rxCutscene.Update(rxCase.fTime - rxCutscene.GetCurrentTime());
        EXPECT_NEAR(rxCase.fAlpha, rxCutscene.GetSubtitleAlpha(), 1e-4f) << rxCase.fTime;
    }
    m_xPresentation.xSubtitles.clear();
    rxCutscene.RenderSubtitles();
    EXPECT_TRUE(m_xPresentation.xSubtitles.empty()) << "not drawn after its end";
    // The clock is at 12.5, so this line runs from there to 14. Half a second later it is clear of
    // both fades, which gives the full alpha in the colour below.
    rxCutscene.SetSubtitle(0x1234u, 14.0f);
    rxCutscene.Update(0.5f);
    rxCutscene.RenderSubtitles();
    ASSERT_EQ(1u, m_xPresentation.xSubtitles.size());
    EXPECT_EQ(0xFFFFFFFFu, m_xPresentation.xSubtitleColours[0]);
}

// The end time from a real-time length under time-scale events; a scale of
// 0 stops the clock for good, so the cutscene ends where it stopped.
TEST_F(Tolva_CutscenePlaybackTest, EndTimeFromRealTimeDuration)
{
    auto AddScale = [](Tolva_Cutscene& rxCutscene, float fTime, float fScale) {
        Tolva_Cutscene_Event* const pxEvent = new Tolva_Cutscene_Event(Tolva_Cutscene_Event::KIND_TIME_SCALE);
        pxEvent->m_fTime = fTime;
        unsigned int uBits = 0;
        // Copies the float's bits into the unsigned word. A plain conversion would turn 0.5 into
        // 0.
        std::memcpy(&uBits, &fScale, sizeof(uBits));
        pxEvent->m_xWords.Append(uBits);
        rxCutscene.m_xEvents.emplace_back(pxEvent);
    };
    Tolva_Cutscene& rxSlow = Make("slow", false);
    // The first 2 s run at full speed. The other 2 s of real time count half and add 1, so the end
    // is at 3.
    AddScale(rxSlow, 2.0f, 0.5f);
    rxSlow.SetCutsceneEndTimeFromRealTimeDuration(4.0f);
    EXPECT_FLOAT_EQ(3.0f, rxSlow.m_fEndTime);

    Tolva_Cutscene& rxStopped = Make("stopped", false);
    AddScale(rxStopped, 3.0f, 0.0f);
    // The clock stops at 3 and does not get as far as 6, so this event cannot start it again,
    // however much real time is left.
    AddScale(rxStopped, 6.0f, 1.0f);
    rxStopped.SetCutsceneEndTimeFromRealTimeDuration(10.0f);
    EXPECT_EQ(3.0f, rxStopped.m_fEndTime);
}
} // namespace tolva_cutscene_playback_test
