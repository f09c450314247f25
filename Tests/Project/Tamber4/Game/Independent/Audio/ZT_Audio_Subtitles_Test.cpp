// The game's dialogue and subtitles: which subtitle the HUD shows (types,
// ranges in and out of binoculars, scores, the bark hold, the switches and
// the language), the console names, and the binocular enhancement of a
// line's sound (its fade and where the sound moves).
#include "Project/Tamber4/Game/Independent/Audio/ZT_Audio_Dialogue_Management.h"
#include "Project/Tamber4/Game/Independent/Audio/ZT_Audio_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Audio/ZT_Audio_Subtitles_Manager.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"
#include "Tolva/Independent/FMV/Tolva_FMV.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Line.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Subtitles.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_System.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <vector>

namespace zt_audio_subtitles_test
{
// Template hashes decide a line's subtitle type, so these four stand for types 3, 4, 5 and 7. A
// hash outside the known set, such as 0x1234 in the first test, has no type and is not shown.
constexpr unsigned int kuBarks = 0x0592D0BBu;    // type 3
constexpr unsigned int kuType4 = 0xC9E048B3u;
constexpr unsigned int kuStory = 0xFFA10DCDu;    // type 5
constexpr unsigned int kuCutscene = 0x25C2AF8Au; // type 7

// Replaces the game world behind the manager: a test sets the fields and the overrides answer from
// them, so speakers, binoculars and playing lines need no real entities or sounds.
class FakeNeighbours : public ZT_Audio_Neighbours
{
public:
    std::vector<ZT_SubtitleInstance> m_axInstances;
    bool m_bBinoculars = false;
    bool m_bSpeakerRendered = false;
    Tolva_Vector_3 m_xChest{0.0f, 0.0f, 10.0f};

    bool IsLocalPlayerInBinoculars() const override { return m_bBinoculars; }
    // The frame written is the current one, so with m_bSpeakerRendered set the speaker counts as
    // drawn this very frame, however often the test has updated.
    bool GetSpeakerRenderedFrame(unsigned int, uint32_t& ruFrame) const override
    {
        ruFrame = Tolva_Timers::GetFrameNumber();
        return m_bSpeakerRendered;
    }
    // The default chest, 10 units along z, lies straight ahead of the camera that SetUp puts at
    // the origin, which makes it the screen centre.
    bool GetSpeakerChestPosition(unsigned int, Tolva_Vector_3& rxOut) const override
    {
        rxOut = m_xChest;
        return m_bSpeakerRendered;
    }
    unsigned int GetNumSubtitleInstances() const override { return static_cast<unsigned int>(m_axInstances.size()); }
    // The index must be below GetNumSubtitleInstances; the fake answers true without checking it.
    bool GetSubtitleInstance(unsigned int u, ZT_SubtitleInstance& rxOut) const override
    {
        rxOut = m_axInstances[u];
        return true;
    }
    // A line plays for as long as it is in the vector, so erasing it there is how a test ends it.
    bool IsSubtitleInstanceActive(int iHandle) const override
    {
        for (ZT_SubtitleInstance const& x : m_axInstances)
            if (x.iHandle == iHandle)
                return true;
        return false;
    }
    // The handle is written into the text so that Shown can read back which line the manager
    // chose.
    bool GenerateSubtitleText(int iHandle, wchar_t* pwszOut, unsigned int uCapacity) const override
    {
        std::swprintf(pwszOut, uCapacity, L"line %d", iHandle);
        return true;
    }
    // A playing line: handle, template, distance along the camera's view
    // (negative: behind it, off screen).
    void Add(int iHandle, unsigned int uTemplate, float fDistance)
    {
        m_axInstances.push_back({iHandle, uTemplate, 3.0f, 4.0f, Tolva_Vector_3(0.0f, 0.0f, fDistance)});
    }
};

class ZT_Audio_SubtitlesTest : public testing::Test
{
protected:
    // The manager, camera, profile, difficulty and timers are all static, so each test sets every
    // one of them to a known start. With the camera at the origin and a default orientation, a
    // line's z is its signed distance along the view.
    void SetUp() override
    {
        ZT_Audio_Neighbours::Install(&m_xNeighbours);
        ZT_Audio_Subtitles_Manager::Test_Reset();
        Tolva_Camera::SelectCamera(0);
        Tolva_Camera::SetPosition(Tolva_Vector_3(0, 0, 0));
        Tolva_Camera::SetOrientation(Tolva_Matrix_3x3());
        SetSwitches(true, true);
        // Barks have their own switch in the difficulty; it is on here for the hold test and goes
        // off again in TearDown.
        ZT_Settings::GetDifficulty().SetSubtitledBarks(true);
        Tolva_TimersTestAccess::SetLocalScaledTime(1.0f);
    }
    void TearDown() override
    {
        ZT_Audio_Subtitles_Manager::Test_Reset();
        // The fake is a member of the fixture and dies with it, so the global pointer to it has to
        // be dropped first.
        ZT_Audio_Neighbours::Install(nullptr);
        SetSwitches(true, true);
        ZT_Settings::GetDifficulty().SetSubtitledBarks(false);
        Tolva_Timers::Test_Reset();
        Tolva_FMV::s_bStubIsPlaying = false;
    }
    // Reads the whole settings record and writes it back, so that only the two subtitle switches
    // change.
    static void SetSwitches(bool bDialogue, bool bSubtitles)
    {
        ZT_SoundSettings xSound = ZT_Player::s_xPlayerProfile.GetSoundSettings();
        xSound.m_bDialogueSubtitles = bDialogue;
        xSound.m_bSubtitles = bSubtitles;
        ZT_Player::s_xPlayerProfile.SetSoundSettings(xSound);
    }
    // The handle shown after one update, -1 for none.
    static int Shown()
    {
        ZT_Audio_Subtitles_Manager::Update();
        if (!ZT_Audio_Subtitles_Manager::IsShowingSubtitles())
            return -1;
        // Stays -1 if the text does not have the form the fake writes, so a foreign text also
        // reads as nothing shown.
        int iHandle = -1;
        std::swscanf(ZT_Audio_Subtitles_Manager::GetSubtitleText(), L"line %d", &iHandle);
        return iHandle;
    }
    FakeNeighbours m_xNeighbours;
};

TEST_F(ZT_Audio_SubtitlesTest, RangesTypesAndScores)
{
    struct Case
    {
        char const* szWhat;
        bool bBinoculars;
        std::vector<ZT_SubtitleInstance> axLines;
        int iShown;
    };
    auto line = [](int h, unsigned int t, float d) { return ZT_SubtitleInstance{h, t, 3.0f, 4.0f, {0.0f, 0.0f, d}}; };
    // The rows bracket the ranges and the ranking. Type 4 at 100 needs binoculars while a story
    // line carries to 150 without them, yet 201 is too far even with them. Type outranks distance:
    // type 5 at 60 beats type 4 at 10, and a cutscene line at 900 beats a story line at 5.
    const Case axCases[] = {
        {"story at 150 outside binoculars", false, {line(1, kuStory, 150)}, 1},
        {"type 4 at 100 outside binoculars", false, {line(1, kuType4, 100)}, -1},
        {"type 4 at 100 in binoculars", true, {line(1, kuType4, 100)}, 1},
        {"story beyond 200", true, {line(1, kuStory, 201)}, -1},
        {"the higher type wins", false, {line(1, kuType4, 10), line(2, kuStory, 60)}, 2},
        // 10 units behind (off screen) against 30 in view: 100 + 1 beats 10.
        {"the nearer of one type", false, {line(1, kuType4, 30), line(2, kuType4, -10)}, 2},
        {"a cutscene line at any distance", false, {line(1, kuStory, 5), line(2, kuCutscene, 900)}, 2},
        {"no template type", false, {line(1, 0x1234u, 5)}, -1},
    };
    for (Case const& c : axCases)
    {
        // The rows reuse handles 1 and 2, so the choice made for the row before must be forgotten
        // or it could influence this one.
        ZT_Audio_Subtitles_Manager::Reset();
        m_xNeighbours.m_bBinoculars = c.bBinoculars;
        m_xNeighbours.m_axInstances = c.axLines;
        EXPECT_EQ(Shown(), c.iShown) << c.szWhat;
    }
}

TEST_F(ZT_Audio_SubtitlesTest, ABarkHoldsForAFifthOfASecond)
{
    m_xNeighbours.Add(1, kuBarks, 40);
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(ZT_Audio_Subtitles_Manager::GetPreviousBestSubtitleHandle(), 1);
    // A nearer bark starts 0.1 s later: the first stays while it plays.
    m_xNeighbours.Add(2, kuBarks, 5);
    Tolva_TimersTestAccess::SetLocalScaledTime(1.1f);
    EXPECT_EQ(Shown(), 1);
    // 0.21 s after the first bark appeared, just past the 0.2 s hold; the extra hundredth keeps
    // float rounding away from the limit.
    Tolva_TimersTestAccess::SetLocalScaledTime(1.21f);
    EXPECT_EQ(Shown(), 2);
    // Nothing left: cleared.
    m_xNeighbours.m_axInstances.clear();
    // The clock has not moved since bark 2 took over, so this also shows that the hold does not
    // keep a line that has stopped playing.
    EXPECT_EQ(Shown(), -1);
    EXPECT_EQ(ZT_Audio_Subtitles_Manager::GetPreviousBestSubtitleHandle(), -1);
    EXPECT_STREQ(ZT_Audio_Subtitles_Manager::GetSubtitleText(), L"");
}

TEST_F(ZT_Audio_SubtitlesTest, SwitchesLanguageAndMovies)
{
    m_xNeighbours.Add(1, kuStory, 10);
    m_xNeighbours.Add(2, kuCutscene, 10);
    SetSwitches(false, true);
    // The cutscene line would outrank the story line with both switches on too; the check after it
    // is removed is the one that proves the story line is hidden.
    EXPECT_EQ(Shown(), 2);
    m_xNeighbours.m_axInstances.pop_back();
    EXPECT_EQ(Shown(), -1);  // dialogue subtitles off: only cutscene lines
    m_xNeighbours.Add(2, kuCutscene, 10);
    SetSwitches(false, false);
    EXPECT_EQ(Shown(), -1);  // language 0 shows them only with subtitles on
    EXPECT_FALSE(ZT_Audio_Subtitles_Manager::DetermineVisibility(ZT_Audio_Subtitles_Manager::SUBTITLE_TYPE_CUTSCENE));
    EXPECT_FALSE(ZT_Audio_Subtitles_Manager::DetermineVisibility(ZT_Audio_Subtitles_Manager::SUBTITLE_TYPE_1));
    // Both switches are on again and both lines still play, which leaves the movie as the only
    // reason for showing nothing.
    SetSwitches(true, true);
    Tolva_FMV::s_bStubIsPlaying = true;
    EXPECT_EQ(Shown(), -1);
    // The rule is no plain share of the second value: 0.2 of 1.0 is 20 percent and fails, while
    // 0.3 of 10.0 is 3 percent and passes. 0.2 is enough only when the second value is itself as
    // short as 0.24.
    EXPECT_FALSE(ZT_Audio_Subtitles_Manager::HasEnoughTimeRemaining(0.2f, 1.0f));
    EXPECT_TRUE(ZT_Audio_Subtitles_Manager::HasEnoughTimeRemaining(0.2f, 0.24f));
    EXPECT_TRUE(ZT_Audio_Subtitles_Manager::HasEnoughTimeRemaining(0.3f, 10.0f));
}

TEST_F(ZT_Audio_SubtitlesTest, ConsoleNames)
{
    Tolva_CommandConsole::EarlyInitialise();
    Tolva_CommandConsole_TestSupport::ClearStore();
    ZT_Audio_Subtitles_Manager::AddCmdsAndVars();
    EXPECT_TRUE(Tolva_CommandConsole::VarExists(L"ZT.HUD.ShowSubtitles"));
    m_xNeighbours.Add(7, kuStory, 10);
    // The manager must have chosen a line before the command runs, since the command prints the
    // current subtitle text.
    EXPECT_EQ(Shown(), 7);
    Tolva_CommandConsole::Execute(L"ZT.HUD.SubtitlesPopFn 0");
    const std::vector<std::wstring> axLines = Tolva_CommandConsole_TestSupport::TakeLines();
    // Stops the test here on an empty list, because back() on an empty vector is undefined.
    ASSERT_FALSE(axLines.empty());
    EXPECT_EQ(axLines.back(), L"line 7");
    ZT_Audio_Subtitles_Manager::RemoveCmdsAndVars();
    EXPECT_FALSE(Tolva_CommandConsole::CmdExists(L"ZT.HUD.SubtitlesPopFn"));
    Tolva_CommandConsole::Shutdown();
}

TEST_F(ZT_Audio_SubtitlesTest, BinocularsDrawTheSoundToTheListener)
{
    ZT_Audio_Dialogue_Management::Initialise();
    Tolva_Dialogue_System::Initialise();
    // Allocated before the creation hook is cleared below: the cast to ZT_Dialogue_ActiveLine is
    // valid only for a line of the project's own type.
    Tolva_Dialogue_ActiveLine* pxLine = Tolva_Dialogue_System::AllocateNewActiveLine(true);
    Tolva_Dialogue_System::SetProjectCreateActiveLine(nullptr);
    ASSERT_NE(pxLine, nullptr);
    auto* pxGame = static_cast<ZT_Dialogue_ActiveLine*>(pxLine);
    EXPECT_FLOAT_EQ(pxGame->GetEnhancementFactor(), 0.0f);
    pxLine->m_xSaved.m_bHasPosition = true;
    // The line's own place, 40 units ahead, where the sound is heard from while the enhancement
    // factor is 0.
    pxLine->m_xSaved.m_afPosition[2] = 40.0f;
    Tolva_TimersTestAccess::SetFrameTime(0.1f);
    m_xNeighbours.m_bBinoculars = true;
    m_xNeighbours.m_bSpeakerRendered = true;
    // Each update of 0.1 s adds 0.2 to the factor, so four give 0.8 and a full fade takes half a
    // second.
    for (int i = 0; i < 4; ++i)
        pxLine->Update();
    EXPECT_NEAR(pxGame->GetEnhancementFactor(), 0.8f, 1e-5f);
    // At the screen centre the sound sits at the listener plus its forward
    // column, whatever the factor.
    Tolva_Vector_3 xSound;
    ASSERT_TRUE(pxLine->GetSoundPosition(xSound));
    // A blend by the factor between the line's place and the listener would give 0.2 x 40 + 0.8 x
    // 1 = 8.8 here; the expected 1 shows that the factor plays no part at the centre.
    EXPECT_NEAR(xSound.z, 1.0f, 1e-5f);
    // Two more steps would reach 1.2; the factor stops at 1.
    pxLine->Update();
    pxLine->Update();
    EXPECT_FLOAT_EQ(pxGame->GetEnhancementFactor(), 1.0f);
    // The speaker is still rendered, so leaving the binoculars is enough by itself to fade the
    // enhancement out, at the same rate and down to exactly 0.
    m_xNeighbours.m_bBinoculars = false;
    for (int i = 0; i < 6; ++i)  // half a second, and one step for rounding
        pxLine->Update();
    EXPECT_FLOAT_EQ(pxGame->GetEnhancementFactor(), 0.0f);
    ASSERT_TRUE(pxLine->GetSoundPosition(xSound));
    EXPECT_FLOAT_EQ(xSound.z, 40.0f);
    Tolva_Dialogue_System::Shutdown();
}

// The default neighbours answer from the dialogue system's instances and the
// renderer's cutscene count.
TEST(ZT_Audio_DefaultNeighbours, SubtitleInstancesAndTheCutsceneCameraComeFromTheBuiltSystems)
{
    // Installing null brings back the default neighbours, so Get returns those and not a fake.
    ZT_Audio_Neighbours::Install(nullptr);
    ZT_Audio_Neighbours& rxN = ZT_Audio_Neighbours::Get();
    // Built from the bottom up: the resource system, then the bank, then the subtitles. The end of
    // the test takes them down in the reverse order.
    Tolva_Resource_System::Initialise();
    Tolva_Resource_System::CreateResourceBank(0x5B72u, "Subtitles", 2);
    Tolva_Dialogue_Subtitles::Initialise();
    Tolva_Dialogue_Line xLine("LINE");
    xLine.m_xDefaultText = L"hold the line";
    xLine.m_fDuration = 4.0f;
    xLine.m_uTemplateHash = 0x0592D0BBu;
    EXPECT_EQ(rxN.GetNumSubtitleInstances(), 0u);
    int const iHandle = Tolva_Dialogue_Subtitles::CreateSubtitleInstance(&xLine);
    ASSERT_GE(iHandle, 0);
    ASSERT_EQ(rxN.GetNumSubtitleInstances(), 1u);
    ZT_SubtitleInstance xInstance;
    ASSERT_TRUE(rxN.GetSubtitleInstance(0, xInstance));
    // Index 1 equals the count, so it is refused.
    EXPECT_FALSE(rxN.GetSubtitleInstance(1, xInstance));
    EXPECT_EQ(xInstance.iHandle, iHandle);
    EXPECT_EQ(xInstance.uTemplateHash, 0x0592D0BBu);
    EXPECT_FLOAT_EQ(xInstance.fDuration, 4.0f);
    EXPECT_TRUE(rxN.IsSubtitleInstanceActive(iHandle));
    // Room for six characters including the terminator, so five of the text fit.
    wchar_t awcText[6] = {};
    ASSERT_TRUE(rxN.GenerateSubtitleText(iHandle, awcText, 6));
    EXPECT_STREQ(awcText, L"hold ");  // cut to the room given
    // The next handle belongs to no instance, so no text is made for it.
    EXPECT_FALSE(rxN.GenerateSubtitleText(iHandle + 1, awcText, 6));
    rxN.ClearSubtitleInstances();
    EXPECT_EQ(rxN.GetNumSubtitleInstances(), 0u);
    EXPECT_FALSE(rxN.IsSubtitleInstanceActive(iHandle));

    EXPECT_FALSE(rxN.IsCutsceneControllingCamera());
    Tolva_Render::Test_SetNumCutscenesControllingCamera(1);
    EXPECT_TRUE(rxN.IsCutsceneControllingCamera());
    // The count is static and would otherwise carry over into later tests.
    Tolva_Render::Test_SetNumCutscenesControllingCamera(0);
    Tolva_Dialogue_Subtitles::Shutdown();
    Tolva_Resource_System::DestroyAllResourceBanks();
    Tolva_Resource_System::Shutdown();
}
} // namespace zt_audio_subtitles_test
