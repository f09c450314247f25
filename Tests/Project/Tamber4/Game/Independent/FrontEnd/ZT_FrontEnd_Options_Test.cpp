// The options pages, through their console lines: the working copies and
// when they are written and saved, the audio previews, the controls'
// motion sub-page and printed sensitivities, the layout names, the kill-cam
// frequencies, the display's resolutions and confirmations, and the
// whole-profile reset.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Commands_Neighbours.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Options.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Options_Neighbours.h"
#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBox_Neighbours.h"
#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBoxes.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zt_frontend_options_test
{
using Options = ZT_FrontEnd_Options;
using Audio = ZT_FrontEnd_Options_Audio;
using Controls = ZT_FrontEnd_Options_Controls;
using Display = ZT_FrontEnd_Options_Display;
using Game = ZT_FrontEnd_Options_Game;

// Stands in for everything the options pages reach outside themselves. Setters and actions are
// recorded in plain fields, getters answer from fields the tests fill in, so a test can run a
// console line and then read what the page asked for.
class OptionsFake : public ZT_FrontEnd_Options_Neighbours
{
public:
    ZT_PlayerProfile& GetProfile() override { return m_xProfile; }
    void SaveProfileSlot() override { ++m_uSaves; }
    // Only records the request. Neither action runs here; a test answers later through Confirm or
    // Cancel, and a second request overwrites the first pair.
    void OpenConfirm(Action pfnOnOK, Action pfnOnCancel, unsigned int uFlags, unsigned int uText) override
    {
        m_pfnOK = pfnOnOK;
        m_pfnCancel = pfnOnCancel;
        m_uBoxFlags = uFlags;
        m_uBoxText = uText;
    }
    // The text id doubles as the open mark, with 0 for no box. Confirm and Cancel clear it, while
    // CloseConfirmBox only counts and leaves it as it was.
    bool IsConfirmBoxOpen() const override { return m_uBoxText != 0; }
    void CloseConfirmBox() override { ++m_uBoxCloses; }
    void SetMessageBoxStartUpWidget(unsigned int uWidget) override { m_uStartUpWidget = uWidget; }
    void BackOutOfPage(unsigned int uPage) override { m_xBackOuts.push_back(uPage); }
    // The pointer refers to the string inside m_xTexts, so it holds only while that entry stays
    // unchanged. An id nobody entered gives null.
    wchar_t const* GetMenuText(unsigned int uText) const override
    {
        auto const it = m_xTexts.find(uText);
        return it == m_xTexts.end() ? nullptr : it->second.c_str();
    }
    void SetChannelIgnoresGameTimeScale(unsigned int uChannel, bool bIgnore) override { m_xChannels[uChannel] = bIgnore; }
    bool IsFrontEndCoreState() const override { return m_bFrontEnd; }
    // -1 means that nothing is playing. Stopping such a handle is allowed but not counted, so
    // m_uStops is the number of live sounds stopped, not the number of calls.
    void StopSound(int& riHandle) override
    {
        if (riHandle != -1)
            ++m_uStops;
        riHandle = -1;
    }
    // Handles are the running count of sounds played, so the first is 1 and none can be mistaken
    // for the idle value -1 that StopSound writes.
    void PlaySound(unsigned int uEvent, int& riHandle) override
    {
        m_xPlayed.push_back(uEvent);
        riHandle = static_cast<int>(m_xPlayed.size());
    }
    void BeginMusicAutomation(unsigned int uAutomation) override { m_uAutomation = uAutomation; }
    void StopMusicAutomation() override { m_uAutomation = 0; }
    unsigned int GetSliderState(unsigned int uSlider) const override
    {
        auto const it = m_xSliders.find(uSlider);
        return it == m_xSliders.end() ? 0u : it->second;
    }
    // Reports an active list for the layout list alone, and only once a test switches
    // m_bLayoutList on.
    bool UpdateListBox(unsigned int uList, float) override { return uList == ZT_FrontEnd_Options_ControlLayout::kuLayoutList && m_bLayoutList; }
    int GetListBoxSelection(unsigned int) const override { return m_iListSelection; }
    void SelectAndFocusListBox(unsigned int, int iIndex) override { m_iListFocused = iIndex; }
    bool SelectPageButton(unsigned int uPage, unsigned int uButton) override
    {
        m_xButtons.emplace_back(uPage, uButton);
        return true;
    }
    std::vector<unsigned int> GetResolutionWidths() const override { return m_xWidths; }
    float GetAspectRatio() const override { return m_fAspect; }
    void GetCurrentResolution(unsigned int& ruWidth, unsigned int& ruHeight) const override
    {
        ruWidth = m_uWidth;
        ruHeight = m_uHeight;
    }
    // Writes the fields that GetCurrentResolution reads, so a resolution tried out and then taken
    // back shows directly in m_uWidth and m_uHeight.
    void SetResolution(unsigned int uWidth, unsigned int uHeight) override
    {
        m_uWidth = uWidth;
        m_uHeight = uHeight;
    }
    Tolva_BaseGraphicsOptionsSet& GetCurrentGraphicsOptions() override { return m_xCurrent; }
    Tolva_BaseGraphicsOptionsSet& GetRequestedGraphicsOptions() override { return m_xRequested; }
    void SetApplyRequestedOnUpdate(bool) override {}
    void SetChangingWindowMode(bool bChanging) override { m_bChangingWindow = bChanging; }
    // The requested set becomes the current one, and the save is counted apart from the profile
    // saves in m_uSaves.
    void ApplyAndSaveGraphics() override
    {
        m_xCurrent = m_xRequested;
        ++m_uGraphicsSaves;
    }
    void ApplyGraphics(Tolva_BaseGraphicsOptionsSet const& rxSet) override { m_xCurrent = rxSet; }
    // The defaults are a freshly constructed set, which is why the tests compare against
    // Tolva_BaseGraphicsOptionsSet() after a reset.
    void ResetGraphicsToDefaults(Tolva_BaseGraphicsOptionsSet& rxSet) override { rxSet = Tolva_BaseGraphicsOptionsSet(); }

    // Answers the recorded box with OK. The action runs before the text id is cleared, so code
    // inside it still sees the box as open. A failed assertion leaves only this function; the
    // calling test goes on.
    void Confirm()
    {
        ASSERT_NE(m_pfnOK, nullptr);
        m_pfnOK();
        m_uBoxText = 0;
    }
    // Answers with the second action, in the same order as Confirm: first the action, then the
    // open mark is cleared.
    void Cancel()
    {
        ASSERT_NE(m_pfnCancel, nullptr);
        m_pfnCancel();
        m_uBoxText = 0;
    }

    ZT_PlayerProfile m_xProfile;
    unsigned int m_uSaves = 0;
    Action m_pfnOK = nullptr;
    Action m_pfnCancel = nullptr;
    unsigned int m_uBoxFlags = 0;
    unsigned int m_uBoxText = 0;
    unsigned int m_uBoxCloses = 0;
    unsigned int m_uStartUpWidget = 0;
    std::vector<unsigned int> m_xBackOuts;
    std::map<unsigned int, std::wstring> m_xTexts;
    std::map<unsigned int, bool> m_xChannels;
    bool m_bFrontEnd = true;
    unsigned int m_uStops = 0;
    std::vector<unsigned int> m_xPlayed;
    unsigned int m_uAutomation = 0;
    std::map<unsigned int, unsigned int> m_xSliders;
    bool m_bLayoutList = false;
    int m_iListSelection = -1;
    int m_iListFocused = -1;
    std::vector<std::pair<unsigned int, unsigned int>> m_xButtons;
    std::vector<unsigned int> m_xWidths;
    // Matches the 2048 x 1024 below. Heights follow from width divided by this ratio, so a width
    // of 1920 gives 960 unless a test changes it.
    float m_fAspect = 2.0f;
    unsigned int m_uWidth = 2048;
    unsigned int m_uHeight = 1024;
    Tolva_BaseGraphicsOptionsSet m_xCurrent;
    Tolva_BaseGraphicsOptionsSet m_xRequested;
    bool m_bChangingWindow = false;
};

// The collector gets nothing but the text, so the output has to gather in a string outside the
// fixture. It appends, because one line may print in several pieces.
std::wstring g_xOptionsOutput;
void CollectOptions(wchar_t const* wszText) { g_xOptionsOutput += wszText; }

// Gives each test its own fake, a running console with the options commands in it, and
// recognisable menu texts. The pages keep their state in statics, so it has to be reset around
// every test.
class FrontEndOptionsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Options::Test_Reset();
        // The fake has to be in place before any console line runs, since the commands reach the
        // profile and the boxes through it.
        ZT_FrontEnd_Options_Neighbours::Set(&m_xWorld);
        // The console must exist before the options can add their commands to it.
        Tolva_CommandConsole::EarlyInitialise();
        Options::AddCmdsAndVars();
        // Each text carries its own index, so a printed "freq4" shows both that the right table
        // was used and which entry was picked.
        for (unsigned int u = 0; u < Game::kuNumFrequencies; ++u)
            m_xWorld.m_xTexts[Game::kauFrequencyTexts[u]] = L"freq" + std::to_wstring(u);
        for (unsigned int u = 0; u < Display::kuNumQualityNames; ++u)
            m_xWorld.m_xTexts[Display::kauQualityTexts[u]] = L"q" + std::to_wstring(u);
        m_xWorld.m_xTexts[Display::kuOffText] = L"off";
        m_xWorld.m_xTexts[Display::kuCustomText] = L"custom";
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse. The fake is a member of the fixture and dies with it, so the
        // static pointer to it must be cleared here.
        Tolva_CommandConsole::Shutdown();
        ZT_FrontEnd_Options_Neighbours::Set(nullptr);
        Options::Test_Reset();
    }
    // Runs one console line and returns what it printed. Execute itself must succeed even for a
    // line whose command refuses; the command's own answer arrives through pbResult.
    static std::wstring Run(wchar_t const* wszLine, bool* pbResult = nullptr)
    {
        // Without this the text of earlier lines would be returned again with the new line's.
        g_xOptionsOutput.clear();
        EXPECT_TRUE(Tolva_CommandConsole::Execute(wszLine, pbResult, &CollectOptions)) << wszLine;
        return g_xOptionsOutput;
    }
    static bool Result(wchar_t const* wszLine)
    {
        // Starting from false, a command that never reports a result counts as a refusal.
        bool bResult = false;
        Run(wszLine, &bResult);
        return bResult;
    }
    OptionsFake m_xWorld;
};

// ---- root and audio ----

TEST_F(FrontEndOptionsTest, RootPrintsTheVersionOnlyWithItsArgumentAndSavesAChangedProfileOnBack)
{
    bool bResult = false;
    EXPECT_EQ(Run(L"Frontend.Options.GetVersionString 0", &bResult), L"149544 - 55821");
    EXPECT_TRUE(bResult);
    // The argument's presence decides, not its value: 0 above is enough to print, while the bare
    // command reports failure.
    EXPECT_EQ(Run(L"Frontend.Options.GetVersionString", &bResult), L"");
    EXPECT_FALSE(bResult);

    // The profile is untouched so far, so going back must not write the slot.
    Run(L"Frontend.Options.OnBack");
    EXPECT_EQ(m_xWorld.m_uSaves, 0u);
    Run(L"Frontend.Options.SetCurrentPage 2");
    EXPECT_EQ(Options::GetPageNumber(), 2);
    // Closing the root page also forgets the page number, so the next opening starts from 0.
    Run(L"Frontend.Options.OnDeInit");
    EXPECT_EQ(Options::GetPageNumber(), 0);
}

TEST_F(FrontEndOptionsTest, MovingTheMusicVolumeWritesTheProfileAndSavesSlotZeroOnce)
{
    // Opening the page makes its channels ignore the game's time scale, and closing it has to give
    // that up again, as the second loop checks.
    Run(L"Frontend.Options.Audio.OnInit");
    for (unsigned int const uChannel : Audio::kauChannels)
        EXPECT_TRUE(m_xWorld.m_xChannels[uChannel]) << std::hex << uChannel;
    // The command alone is not relied on to reach the profile: the value is looked for there after
    // the next OnUpdate.
    Run(L"Frontend.Options.Audio.MusicVolume 0.25");
    Run(L"Frontend.Options.Audio.OnUpdate");
    EXPECT_FLOAT_EQ(m_xWorld.m_xProfile.GetSoundSettings().m_fMusicVolume, 0.25f);
    // A second update with the same value, the close and the step back must together add up to a
    // single save, not one for each of them.
    Run(L"Frontend.Options.Audio.OnUpdate");
    Run(L"Frontend.Options.Audio.OnDeInit");
    Run(L"Frontend.Options.OnBack");
    EXPECT_EQ(m_xWorld.m_uSaves, 1u);
    for (unsigned int const uChannel : Audio::kauChannels)
        EXPECT_FALSE(m_xWorld.m_xChannels[uChannel]) << std::hex << uChannel;

    // Opened and closed again without a change: nothing is saved.
    Run(L"Frontend.Options.Audio.OnInit");
    // The working copy now equals the profile, which already holds 0.25, so this visit finds no
    // difference and the count stays at 1.
    Run(L"Frontend.Options.Audio.OnUpdate");
    Run(L"Frontend.Options.Audio.OnDeInit");
    Run(L"Frontend.Options.OnBack");
    EXPECT_EQ(m_xWorld.m_uSaves, 1u);
}

TEST_F(FrontEndOptionsTest, HighlightedSlidersPreviewTheirEventAndTheMusicSliderOnlyInAGame)
{
    // Each row pairs one volume line with one slider's state. A preview needs both the slider
    // highlighted, pressed or not, and its own value changed; the music slider also needs the
    // front end to be inactive.
    struct Case
    {
        wchar_t const* m_wszLine;
        unsigned int m_uSlider;
        unsigned int m_uState;
        bool m_bFrontEnd;
        unsigned int m_uEvent; // 0: no preview
    } const axCases[] = {
        {L"Frontend.Options.Audio.MusicVolume 0.1", Audio::kuMusicSlider, Audio::kuHighlightState, true, 0},
        {L"Frontend.Options.Audio.MusicVolume 0.1", Audio::kuMusicSlider, Audio::kuHighlightState, false, Audio::kuMusicEvent},
        {L"Frontend.Options.Audio.SFXVolume 0.2", Audio::kuEffectsSlider, Audio::kuHighlightStatePressed, true, Audio::kuEffectsEvent},
        {L"Frontend.Options.Audio.SpeechVolume 0.2", Audio::kuSpeechSlider, Audio::kuHighlightState, true, Audio::kuSpeechEvent},
        {L"Frontend.Options.Audio.MasterVolume 0.2", Audio::kuMasterSlider, Audio::kuHighlightState, true, Audio::kuEffectsEvent},
        {L"Frontend.Options.Audio.SpeechVolume 0.2", Audio::kuSpeechSlider, 0, true, 0},
        // A highlighted slider whose own value did not change stays quiet.
        {L"Frontend.Options.Audio.SpeechVolume 0.2", Audio::kuMasterSlider, Audio::kuHighlightState, true, 0},
    };
    for (Case const& rxCase : axCases)
    {
        // The working copy, the change mark and the preview handles are static, so every row has
        // to start from a cleared page.
        Audio::Test_Reset();
        // A fresh profile as well, or a volume stored by an earlier row would equal the new one
        // and no change would be seen.
        m_xWorld.m_xProfile = ZT_PlayerProfile();
        m_xWorld.m_xPlayed.clear();
        m_xWorld.m_xSliders = {{rxCase.m_uSlider, rxCase.m_uState}};
        m_xWorld.m_bFrontEnd = rxCase.m_bFrontEnd;
        Run(L"Frontend.Options.Audio.OnInit");
        Run(rxCase.m_wszLine);
        Run(L"Frontend.Options.Audio.OnUpdate");
        // The whole list is compared, so a second or a wrong sound fails as much as a missing one.
        EXPECT_EQ(m_xWorld.m_xPlayed, rxCase.m_uEvent ? std::vector<unsigned int>{rxCase.m_uEvent} : std::vector<unsigned int>{})
            << rxCase.m_wszLine;
        // The value counts as changed in the silent rows too; a preview is not what marks the
        // page.
        EXPECT_TRUE(Audio::HasChanged());
    }
    // Leaving the page stops the preview still sounding.
    Run(L"Frontend.Options.Audio.OnDeInit");
    // The last row played nothing, so there was no live handle to stop. The count runs over all
    // rows, so it also shows that none of their previews was stopped through a live handle.
    EXPECT_EQ(m_xWorld.m_uStops, 0u);
    m_xWorld.m_xSliders = {{Audio::kuMasterSlider, Audio::kuHighlightState}};
    Run(L"Frontend.Options.Audio.OnInit");
    Run(L"Frontend.Options.Audio.MasterVolume 0.4");
    Run(L"Frontend.Options.Audio.OnUpdate");
    // The handle stays with the page while the sound plays, which lets OnDeInit find and stop it.
    EXPECT_NE(Audio::GetPreviewHandle(Audio::kuMasterSlider), -1);
    Run(L"Frontend.Options.Audio.OnDeInit");
    EXPECT_EQ(m_xWorld.m_uStops, 1u);
    EXPECT_EQ(Audio::GetPreviewHandle(Audio::kuMasterSlider), -1);
}

TEST_F(FrontEndOptionsTest, AudioDefaultsWaitForTheConfirmationAndTheOptionPrints)
{
    Run(L"Frontend.Options.Audio.OnInit");
    Run(L"Frontend.Options.Audio.SetCurrentAudioOption 5");
    EXPECT_EQ(Run(L"Frontend.Options.Audio.GetCurrentAudioOption"), L"5");
    // This only opens the box. The option set to 5 must still be in the working copy until OK is
    // chosen.
    Run(L"Frontend.Options.Audio.SetToDefaults");
    EXPECT_EQ(m_xWorld.m_uBoxText, Options::kuResetText);
    EXPECT_EQ(m_xWorld.m_uBoxFlags, Options::kuConfirmFlags);
    EXPECT_EQ(Audio::GetWorkingCopy().m_iAudioOption, 5);
    m_xWorld.Confirm();
    // The comparison covers the whole settings object, so every sound setting, not only the
    // option, has to be back at its default.
    EXPECT_EQ(Audio::GetWorkingCopy(), ZT_SoundSettings());
}

// ---- controls and layout ----

TEST_F(FrontEndOptionsTest, SensitivitiesPrintAsRoundedPercentages)
{
    // Values from 0 to 1 print as whole per cent with halves going up: 0.555 is 55.5 and prints
    // 56, 0.004 is 0.4 and prints 0, 0.005 is 0.5 and prints 1.
    struct Case
    {
        wchar_t const* m_wszSet;
        wchar_t const* m_wszPopulate;
        wchar_t const* m_wszPrinted;
    } const axCases[] = {
        {L"Frontend.Options.Controls.XSensitivity 0.555", L"Frontend.Options.Controls.PopulateXSensitivity", L"56"},
        {L"Frontend.Options.Controls.YSensitivity 0.5", L"Frontend.Options.Controls.PopulateYSensitivity", L"50"},
        {L"Frontend.Options.Controls.XAimSensitivity 0", L"Frontend.Options.Controls.PopulateScopeXSensitivity", L"0"},
        {L"Frontend.Options.Controls.YAimSensitivity 1", L"Frontend.Options.Controls.PopulateScopeYSensitivity", L"100"},
        {L"Frontend.Options.Controls.XSensitivity 0.004", L"Frontend.Options.Controls.PopulateXSensitivity", L"0"},
        {L"Frontend.Options.Controls.XSensitivity 0.005", L"Frontend.Options.Controls.PopulateXSensitivity", L"1"},
    };
    // No OnInit or OnUpdate runs between the two lines, so the printed number must follow the set
    // value at once.
    for (Case const& rxCase : axCases)
    {
        Run(rxCase.m_wszSet);
        EXPECT_EQ(Run(rxCase.m_wszPopulate), rxCase.m_wszPrinted) << rxCase.m_wszSet;
    }
}

TEST_F(FrontEndOptionsTest, ReturningFromTheMotionSubPageKeepsUnsavedEdits)
{
    Run(L"Frontend.Options.Controls.OnInit");
    Run(L"Frontend.Options.Controls.XSensitivity 0.9");
    // Marks that the player went to the sub-page. The next OnInit uses the mark up and leaves the
    // working copy alone; without it the 0.9 would be lost to the profile's value.
    Run(L"Frontend.Options.Controls.OnInitMotioncontrols");
    Run(L"Frontend.Options.Controls.OnInit");
    EXPECT_FLOAT_EQ(Controls::GetWorkingCopy().m_fXSensitivity, 0.9f);
    EXPECT_FALSE(Controls::HasEnteredMotionControls());
    // Opened afresh, the page takes the profile's copy again.
    Run(L"Frontend.Options.Controls.OnInit");
    // The mark is gone, and 0.9 was never written to the profile, so the copy falls back to the
    // stored sensitivity.
    EXPECT_FLOAT_EQ(Controls::GetWorkingCopy().m_fXSensitivity, m_xWorld.m_xProfile.GetControlsSettings().m_fXSensitivity);

    Run(L"Frontend.Options.Controls.OnDeInit");
    EXPECT_EQ(m_xWorld.m_uSaves, 0u);
    // Auto jump is on by default, so 0 is a real difference. Closing this page writes the profile
    // and saves it without a call to the root's OnBack.
    Run(L"Frontend.Options.Controls.AutoJump 0");
    Run(L"Frontend.Options.Controls.OnDeInit");
    EXPECT_EQ(m_xWorld.m_uSaves, 1u);
    EXPECT_FALSE(m_xWorld.m_xProfile.GetControlsSettings().m_bAutoJump);
}

TEST_F(FrontEndOptionsTest, ControlDefaultsKeepTheExtraSwitchesAndMotionDefaultsTouchOnlyMotion)
{
    // A reference to the live working copy: the edits below go straight into the page, and the
    // checks after each reset read its current state.
    ZT_ControlsSettings& rxCopy = Controls::GetWorkingCopy();
    rxCopy.m_bAutoCentreView = true;
    rxCopy.m_fXSensitivity = 0.9f;
    rxCopy.m_bMotionControlsEnabled = true;
    Run(L"Frontend.Options.Controls.SetMotionControlsToDefault");
    m_xWorld.Confirm();
    EXPECT_FALSE(rxCopy.m_bMotionControlsEnabled);
    // The motion reset must leave the ordinary settings alone, so the edited sensitivity survives
    // it.
    EXPECT_FLOAT_EQ(rxCopy.m_fXSensitivity, 0.9f);
    Run(L"Frontend.Options.Controls.SetToDefaults");
    m_xWorld.Confirm();
    // The general reset brings the sensitivity back to 0.5 but carries this switch over, so it is
    // not a plain assignment of a default object.
    EXPECT_TRUE(rxCopy.m_bAutoCentreView);
    EXPECT_FLOAT_EQ(rxCopy.m_fXSensitivity, 0.5f);
    // Confirming the defaults also stores them: the profile matches the copy without the page
    // being closed.
    EXPECT_EQ(m_xWorld.m_xProfile.GetControlsSettings(), rxCopy);
}

TEST_F(FrontEndOptionsTest, LayoutNamesAndTheLayoutList)
{
    struct Case
    {
        wchar_t const* m_wszLine;
        wchar_t const* m_wszPrinted;
        bool m_bResult;
    } const axCases[] = {
        {L"Frontend.Options.ControlLayout.ListLayout 0", L"A", true}, {L"Frontend.Options.ControlLayout.ListLayout 1", L"B", true},
        {L"Frontend.Options.ControlLayout.ListLayout 2", L"C", true}, {L"Frontend.Options.ControlLayout.ListLayout 3", L"", false},
        {L"Frontend.Options.ControlLayout.ListLayout", L"", false},
    };
    for (Case const& rxCase : axCases)
    {
        // Starts as the opposite of what is expected, so a command that leaves the result
        // untouched fails the row.
        bool bResult = !rxCase.m_bResult;
        EXPECT_EQ(Run(rxCase.m_wszLine, &bResult), rxCase.m_wszPrinted) << rxCase.m_wszLine;
        EXPECT_EQ(bResult, rxCase.m_bResult) << rxCase.m_wszLine;
    }

    m_xWorld.m_bLayoutList = true;
    Controls::GetWorkingCopy().m_iLayout = 2;
    // Opening the page makes the next update put the list on the stored layout instead of reading
    // from it.
    Run(L"Frontend.Options.ControlLayout.OnInit");
    m_xWorld.m_iListSelection = 0;
    Run(L"Frontend.Options.ControlLayout.OnUpdate");
    // The list still reports 0 at this point. If that were taken before the list had been focused
    // on 2, merely opening the page would change the layout.
    EXPECT_EQ(m_xWorld.m_iListFocused, 2);
    EXPECT_EQ(Controls::GetWorkingCopy().m_iLayout, 2);
    // From the second update on, the list's selection is what sets the layout.
    Run(L"Frontend.Options.ControlLayout.OnUpdate");
    EXPECT_EQ(Controls::GetWorkingCopy().m_iLayout, 0);
    // There are three layouts, 0 to 2, so a selection of 9 is ignored and the last valid one
    // stays.
    m_xWorld.m_iListSelection = 9;
    Run(L"Frontend.Options.ControlLayout.OnUpdate");
    EXPECT_EQ(Controls::GetWorkingCopy().m_iLayout, 0);
    Run(L"Frontend.Options.ControlLayout.OnDeInit");
    EXPECT_EQ(m_xWorld.m_xProfile.GetControlsSettings().m_iLayout, 0);
    // Closing the layout page puts the choice into the profile but does not save the slot.
    EXPECT_EQ(m_xWorld.m_uSaves, 0u);
}

// ---- game options ----

TEST_F(FrontEndOptionsTest, TheOverallKillCamToggleSetsBothFrequencies)
{
    Run(L"Frontend.Options.Game.OnInit");
    // The toggle is the overall switch; the update brings both frequencies into line with it, to 0
    // when it is off.
    Run(L"Frontend.Options.Game.ToggleKillCam 0");
    Run(L"Frontend.Options.Game.OnBulletCamSettingsUpdate");
    EXPECT_EQ(Game::GetWorkingCopy().m_uBulletCamFrequency, 0u);
    EXPECT_EQ(Game::GetWorkingCopy().m_uMeleeKillCamFrequency, 0u);
    Run(L"Frontend.Options.Game.ToggleKillCam 1");
    Run(L"Frontend.Options.Game.OnBulletCamSettingsUpdate");
    // Both were 0 while the toggle was on, which is a disagreement, and the update settles it with
    // frequency 3 for each.
    EXPECT_EQ(Game::GetWorkingCopy().m_uBulletCamFrequency, 3u);
    EXPECT_EQ(Game::GetWorkingCopy().m_uMeleeKillCamFrequency, 3u);
    // In agreement already: nothing moves.
    Run(L"Frontend.Options.Game.SetMeleeKillCamFrequency 5");
    Run(L"Frontend.Options.Game.OnBulletCamSettingsUpdate");
    // With the toggle on and both frequencies above 0, the update must not bring them back to 3,
    // or a player's own choice would be lost on the next one.
    EXPECT_EQ(Game::GetWorkingCopy().m_uMeleeKillCamFrequency, 5u);
}

TEST_F(FrontEndOptionsTest, FrequencyNamesStopAfterFiveAndOptionButtonsFollowTheFrequency)
{
    // Runs one step past the last valid frequency: 0 to 5 have names, 6 must fail.
    for (unsigned int u = 0; u <= 6; ++u)
    {
        // Kept in a named string, because the pointer handed to Run has to stay valid while the
        // line executes.
        std::wstring const xLine = L"Frontend.Options.Game.PopMeleeKillCamFrequencyListBox " + std::to_wstring(u);
        bool bResult = false;
        EXPECT_EQ(Run(xLine.c_str(), &bResult), u <= 5 ? L"freq" + std::to_wstring(u) : L"");
        EXPECT_EQ(bResult, u <= 5);
    }
    // The setter has the same upper limit as the names, so an index without a name cannot be
    // stored.
    EXPECT_FALSE(Result(L"Frontend.Options.Game.SetBulletCamFrequency 6"));
    Run(L"Frontend.Options.Game.SetBulletCamFrequency 4");
    EXPECT_EQ(Run(L"Frontend.Options.Game.PopBulletCamFrequency"), L"freq4");

    Run(L"Frontend.Options.Game.BulletCamMultiOptionOnInit");
    Run(L"Frontend.Options.Game.SetMeleeKillCamFrequency 0");
    Run(L"Frontend.Options.Game.MeleeCamMultiOptionOnInit");
    // The button is the base plus the frequency: 4 for the bullet camera selects base + 4, and 0
    // for the melee camera the base itself. The order of the two calls is checked as well.
    std::vector<std::pair<unsigned int, unsigned int>> const xExpected = {{Game::kuBulletCamPage, Game::kuOptionButtonBase + 4},
                                                                          {Game::kuMeleeCamPage, Game::kuOptionButtonBase}};
    EXPECT_EQ(m_xWorld.m_xButtons, xExpected);
}

TEST_F(FrontEndOptionsTest, ClosingGameOptionsWritesOnlyTheOptionsAndKeepsProgressMadeMeanwhile)
{
    Run(L"Frontend.Options.Game.OnInit");
    Run(L"Frontend.Options.Game.OnDeInit");
    EXPECT_EQ(m_xWorld.m_uSaves, 0u);

    Run(L"Frontend.Options.Game.OnInit");
    // Progress reaches the profile after the page has taken its copy. Writing that whole copy back
    // on closing would erase the collectible, so only the option fields may be carried over.
    m_xWorld.m_xProfile.GetGeneralGameSettings().SetCollectibleFound(0x77, 0x10, 1);
    Run(L"Frontend.Options.Game.ShowXPFeed 1");
    EXPECT_TRUE(Game::GetHasChanged());
    Run(L"Frontend.Options.Game.OnDeInit");
    EXPECT_EQ(m_xWorld.m_uSaves, 1u);
    EXPECT_TRUE(m_xWorld.m_xProfile.GetGeneralGameSettings().m_bShowXPFeed);
    EXPECT_TRUE(m_xWorld.m_xProfile.GetGeneralGameSettings().GetCollectibleFound(0x77));
    // Closing clears the mark, so the next visit does not save again without a new change.
    EXPECT_FALSE(Game::GetHasChanged());
}

TEST_F(FrontEndOptionsTest, TheCompletedInitialSetUpIsStoredInTheGameOptionsAndTheProfile)
{
    Run(L"Frontend.Options.Game.OnInit");
    EXPECT_FALSE(m_xWorld.m_xProfile.GetGeneralGameSettings().m_bInitialSetUpCompleted);
    // Clears what is already marked, so that the check further down can be met only by the
    // completed set-up.
    m_xWorld.m_xProfile.ClearChanged();
    // The base class itself is used, not a fake, so its default behaviour is what gets tested.
    ZT_FrontEnd_Commands_Neighbours xCommandsDefault;
    xCommandsDefault.SetInitialSetupCompleted();
    // The page's copy needs the flag as well as the profile. Otherwise closing the game options
    // later could write the old false over it.
    EXPECT_TRUE(Game::GetWorkingCopy().m_bInitialSetUpCompleted);
    EXPECT_TRUE(m_xWorld.m_xProfile.GetGeneralGameSettings().m_bInitialSetUpCompleted);
    EXPECT_TRUE(m_xWorld.m_xProfile.HasChanged());
    // Closing the game options afterwards keeps it.
    Run(L"Frontend.Options.Game.ShowXPFeed 1");
    Run(L"Frontend.Options.Game.OnDeInit");
    EXPECT_TRUE(m_xWorld.m_xProfile.GetGeneralGameSettings().m_bInitialSetUpCompleted);
}

// ---- display ----

TEST_F(FrontEndOptionsTest, ResolutionsPrintOnlyWithinTheListAndAUsableAspectRatio)
{
    m_xWorld.m_xWidths = {1280, 1920};
    m_xWorld.m_fAspect = 16.0f / 9.0f;
    // The height is the width divided by the ratio: 1280 at 16:9 gives 720 and 1920 gives 1080.
    // Index 2 lies past the two widths, a ratio of 0 cannot divide, and 1920 / 1e-30 is far too
    // large for an unsigned height.
    struct Case
    {
        float m_fAspect;
        wchar_t const* m_wszLine;
        wchar_t const* m_wszPrinted;
    } const axCases[] = {
        {16.0f / 9.0f, L"Frontend.Options.Display.ResolutionsList 0", L"1280 x 720"},
        {16.0f / 9.0f, L"Frontend.Options.Display.ResolutionsList 1", L"1920 x 1080"},
        {16.0f / 9.0f, L"Frontend.Options.Display.ResolutionsList 2", L""},
        {0.0f, L"Frontend.Options.Display.ResolutionsList 0", L""},
        {1e-30f, L"Frontend.Options.Display.ResolutionsList 1", L""},
    };
    for (Case const& rxCase : axCases)
    {
        m_xWorld.m_fAspect = rxCase.m_fAspect;
        bool bResult = false;
        EXPECT_EQ(Run(rxCase.m_wszLine, &bResult), rxCase.m_wszPrinted) << rxCase.m_wszLine << " " << rxCase.m_fAspect;
        // Rows that expect text must also report success, and the others failure.
        EXPECT_EQ(bResult, *rxCase.m_wszPrinted != 0);
    }
    // The current resolution is printed as it is, so it works even though the last row left an
    // unusable ratio behind.
    EXPECT_EQ(Run(L"Frontend.Options.Display.CurrentRes 0"), L"2048 x 1024");
}

TEST_F(FrontEndOptionsTest, ApplyingASelectedResolutionPastTheListOrWithoutARatioIsRefused)
{
    m_xWorld.m_xWidths = {1280, 1920};
    // Two widths make 1 the last index. Selecting 2 is accepted as a line; the refusal comes on
    // applying.
    Run(L"Frontend.Options.Display.SelectedResolution 2");
    EXPECT_FALSE(Result(L"Frontend.Options.Display.ApplySelectedResolution"));
    // Now the index is valid and only the ratio is at fault, so each refusal has a single cause.
    m_xWorld.m_fAspect = 0.0f;
    Run(L"Frontend.Options.Display.SelectedResolution 1");
    EXPECT_FALSE(Result(L"Frontend.Options.Display.ApplySelectedResolution"));
    // A refusal has to come before any effect: no box, no new resolution and no change mark.
    EXPECT_EQ(m_xWorld.m_uBoxText, 0u);
    EXPECT_EQ(m_xWorld.m_uWidth, 2048u);
    EXPECT_FALSE(Display::HasChanged());

    m_xWorld.m_fAspect = 2.0f;
    // The resolution is set at once, 1920 wide and 1920 / 2 = 960 high, and the box then asks
    // whether to keep it.
    EXPECT_TRUE(Result(L"Frontend.Options.Display.ApplySelectedResolution"));
    EXPECT_EQ(m_xWorld.m_uBoxText, 0xED727740u);
    EXPECT_EQ(m_xWorld.m_uWidth, 1920u);
    EXPECT_EQ(m_xWorld.m_uHeight, 960u);
    EXPECT_TRUE(Display::HasChanged());
    // The working copy holds the old width until the box is answered, which is what makes the way
    // back possible.
    EXPECT_EQ(Display::GetWorkingCopy().m_uResolutionWidth, 2048u);
    // Not confirmed: back to the resolution kept in the profile.
    m_xWorld.Cancel();
    EXPECT_EQ(m_xWorld.m_uWidth, 2048u);
    EXPECT_EQ(m_xWorld.m_uHeight, 1024u);
}

TEST_F(FrontEndOptionsTest, QualityNamesOfTheRequestedOptions)
{
    // The names are read from the requested set, so the edits here show without being applied.
    Tolva_BaseGraphicsOptionsSet& rxSet = m_xWorld.m_xRequested;
    rxSet.m_uShadowDetail = 3;
    rxSet.m_uAntiAliasing = 0;
    rxSet.m_uMaxAnisotropy = 1;
    rxSet.m_uGraphicDetail = 4;
    rxSet.m_fRenderScale = 0.87f;
    // The levels count from 1 while the names count from 0, so level 3 prints name 2. For
    // anti-aliasing, 0 is the off state, and 2 prints name 1.
    EXPECT_EQ(Run(L"Frontend.Options.Display.CMD.ShadowDetail 0"), L"q2");
    EXPECT_EQ(Run(L"Frontend.Options.Display.CMD.Anti-Aliasing 0"), L"off");
    // One sample is the same as no filtering and prints as off; a higher value such as 8 below
    // prints as the number itself.
    EXPECT_EQ(Run(L"Frontend.Options.Display.CMD.AnisotropicFiltering 0"), L"off");
    EXPECT_EQ(Run(L"Frontend.Options.Display.CMD.GraphicDetail 0"), L"custom");
    EXPECT_EQ(Run(L"Frontend.Options.Display.CMD.Supersampling 0"), L"off");
    // The scale is shown in coarser steps than it is stored: 0.87 prints as 85%.
    EXPECT_EQ(Run(L"Frontend.Options.Display.CMD.RenderScaleValue 0"), L"85%");
    rxSet.m_uAntiAliasing = 2;
    rxSet.m_uMaxAnisotropy = 8;
    rxSet.m_uTextureDetail = 4;
    EXPECT_EQ(Run(L"Frontend.Options.Display.CMD.Anti-Aliasing 0"), L"q1");
    EXPECT_EQ(Run(L"Frontend.Options.Display.CMD.AnisotropicFiltering 0"), L"8");
    // Level 4 reads as custom only for the overall graphic detail. For a single setting it is past
    // the named levels, and nothing is printed.
    EXPECT_EQ(Run(L"Frontend.Options.Display.CMD.TextureDetail 0"), L"");
}

// The box's own clock and page; which actions it times is left to the page.
struct OptionsBoxClock : ZT_GUIMenu_MessageBox_Neighbours
{
    // Time moves only when a test adds to it, so the limits can be checked to the millisecond.
    unsigned int m_uNowMs = 5000;
    unsigned int GetMilliseconds() const override { return m_uNowMs; }
    bool IsMessageBoxPageLoaded() const override { return true; }
};

TEST_F(FrontEndOptionsTest, TheResolutionAndWindowModeBoxesRevertByThemselvesAfterFifteenSeconds)
{
    OptionsBoxClock xClock;
    ZT_GUIMenu_MessageBox_Neighbours::Set(&xClock);
    ZT_GUIMenu_MessageBox_Confirm& rxBox = ZT_GUIMenu_MessageBox_Confirm::Get();
    m_xWorld.m_xWidths = {1280, 1920};
    // The pages talk to the fake, which merely records. This hands the recorded actions, flags and
    // text to the real box, so it must be called after the line that asked for the box.
    auto const OpenRealBox = [&]() {
        rxBox.OpenConfirmExecute(m_xWorld.m_pfnOK, m_xWorld.m_pfnCancel, m_xWorld.m_uBoxFlags, false, m_xWorld.m_uBoxText);
        rxBox.OnOpen();
    };

    // The resolution: 15 s on opening, back to the kept resolution at 0.
    EXPECT_TRUE(Result(L"Frontend.Options.Display.ChangeResolution 0"));
    EXPECT_EQ(m_xWorld.m_uWidth, 1280u);
    OpenRealBox();
    EXPECT_EQ(rxBox.GetSecondsLeft(), 15u);
    // One millisecond remains. Whole seconds are rounded down, so 0 is shown already, but the
    // update must go by the milliseconds and not act yet.
    xClock.m_uNowMs += 14999;
    EXPECT_EQ(rxBox.GetSecondsLeft(), 0u);
    EXPECT_EQ(rxBox.OnUpdate(), 0);
    EXPECT_EQ(m_xWorld.m_uWidth, 1280u);
    // Exactly 15000 ms after opening, the update reports 1 and runs the cancel action, which
    // brings back 2048 x 1024.
    xClock.m_uNowMs += 1;
    EXPECT_EQ(rxBox.OnUpdate(), 1);
    EXPECT_EQ(m_xWorld.m_uWidth, 2048u);
    EXPECT_EQ(m_xWorld.m_uHeight, 1024u);
    rxBox.Close();

    // The window mode: the time-out clears the changing mark.
    Run(L"Frontend.Options.Display.ApplySelectedWindowMode");
    EXPECT_TRUE(m_xWorld.m_bChangingWindow);
    OpenRealBox();
    EXPECT_EQ(rxBox.GetSecondsLeft(), 15u);
    xClock.m_uNowMs += 15000;
    EXPECT_EQ(rxBox.OnUpdate(), 1);
    EXPECT_FALSE(m_xWorld.m_bChangingWindow);
    rxBox.Close();

    // The page's other boxes wait for an answer.
    Run(L"Frontend.Options.Display.SetToDefaults");
    OpenRealBox();
    // The largest unsigned value stands for no time limit, so a minute later the update still does
    // nothing.
    EXPECT_EQ(rxBox.GetSecondsLeft(), 0xFFFFFFFFu);
    xClock.m_uNowMs += 60000;
    EXPECT_EQ(rxBox.OnUpdate(), 0);
    rxBox.Close();
    // A box without a cancel action must not be taken for one that reverts by itself.
    EXPECT_FALSE(Display::IsRevertAction(nullptr));

    // The box and its system outlive this test and would carry their state into the next one.
    Tolva_GUIMenu_MessageBox_System::Test_Reset();
    rxBox.Reset();
    // xClock is a local object, so the static pointer to it has to go before the test returns.
    ZT_GUIMenu_MessageBox_Neighbours::Set(nullptr);
}

TEST_F(FrontEndOptionsTest, BackFromTheChangedTwoDimensionalPageAsksAndCancelReloadsTheIniSettings)
{
    // Nothing has changed, so the page is left directly and no box opens.
    Run(L"Frontend.Options.Display.OnBack2D");
    EXPECT_EQ(m_xWorld.m_xBackOuts, std::vector<unsigned int>{Display::kuDisplayPage2D});
    EXPECT_EQ(m_xWorld.m_uBoxText, 0u);

    Run(L"Frontend.Options.Display.OnInit");
    Run(L"Frontend.Options.Display.HUDMinimumPosition 0.5");
    // The change is noticed by the update, not by the line that moves the HUD; without this call
    // the page may still look unchanged.
    Run(L"Frontend.Options.Display.OnUpdate");
    EXPECT_TRUE(Display::HasChanged());
    Run(L"Frontend.Options.Display.OnBack2D");
    EXPECT_EQ(m_xWorld.m_uBoxText, Display::kuBackText);
    // The box starts on its No button, so a hasty press does not accept the changes.
    EXPECT_EQ(m_xWorld.m_uStartUpWidget, Display::kuNoButton);
    // The ini file keeps no options here: the reload gives the defaults,
    // which are applied.
    m_xWorld.m_xRequested.m_uTextureDetail = 3;
    // Both sets are moved away from the defaults, so that the comparisons below prove the reload
    // and also that its result was applied.
    m_xWorld.m_xCurrent.m_uTextureDetail = 3;
    m_xWorld.Cancel();
    EXPECT_EQ(m_xWorld.GetGraphicsReloads(), 1u);
    EXPECT_TRUE(m_xWorld.m_xRequested == Tolva_BaseGraphicsOptionsSet());
    EXPECT_TRUE(m_xWorld.m_xCurrent == Tolva_BaseGraphicsOptionsSet());
    EXPECT_FALSE(Display::HasChanged());
    // Cancelling drops the changes and still leaves the page: one step back from the unchanged
    // page above, one from here.
    EXPECT_EQ(m_xWorld.m_xBackOuts.size(), 2u);
}

TEST_F(FrontEndOptionsTest, ClosingTheDisplayPageSavesOnlyAfterAChange)
{
    Run(L"Frontend.Options.Display.OnInit");
    Run(L"Frontend.Options.Display.OnUpdate");
    Run(L"Frontend.Options.Display.OnDeInit");
    EXPECT_EQ(m_xWorld.m_uSaves, 0u);
    EXPECT_EQ(m_xWorld.GetGraphicsSaves(), 0u);

    Run(L"Frontend.Options.Display.OnInit");
    // Changes the applied graphics directly, without any options line. The update has to compare
    // these too, not only the display settings in the working copy.
    m_xWorld.m_xCurrent.m_uTextureDetail = 2;
    Run(L"Frontend.Options.Display.OnUpdate");
    Run(L"Frontend.Options.Display.OnDeInit");
    // One change leads to two saves, the profile slot and the graphics options, each made once.
    EXPECT_EQ(m_xWorld.m_uSaves, 1u);
    EXPECT_EQ(m_xWorld.GetGraphicsSaves(), 1u);
}

// ---- the whole-profile reset and credits ----

TEST_F(FrontEndOptionsTest, TheWholeProfileResetBringsEveryPageAndTheProfileToDefaults)
{
    // Every page's copy, the requested graphics and the stored sound settings are moved off their
    // defaults first, so that no part can pass just by never having been touched.
    Game::GetWorkingCopy().m_bShowXPFeed = true;
    Audio::GetWorkingCopy().m_fMusicVolume = 0.1f;
    Display::GetWorkingCopy().m_fHUDMinimumPosition = 0.2f;
    Controls::GetWorkingCopy().m_bAutoJump = false;
    m_xWorld.m_xRequested.m_uDrawDistance = 1;
    m_xWorld.m_xProfile.SetSoundSettings(Audio::GetWorkingCopy());

    // Runs directly, with no box to confirm; whoever calls it has to have asked already.
    Options::ResetAllToDefaults();

    ZT_PlayerProfile const xFresh;
    EXPECT_EQ(m_xWorld.m_xProfile.GetGeneralGameSettings(), xFresh.GetGeneralGameSettings());
    EXPECT_EQ(m_xWorld.m_xProfile.GetSoundSettings(), xFresh.GetSoundSettings());
    EXPECT_EQ(m_xWorld.m_xProfile.GetDisplaySettings(), xFresh.GetDisplaySettings());
    EXPECT_EQ(m_xWorld.m_xProfile.GetControlsSettings().m_bAutoJump, true);
    EXPECT_EQ(Audio::GetWorkingCopy(), xFresh.GetSoundSettings());
    // The reset leaves the audio page marked as changed, although the profile already holds the
    // defaults.
    EXPECT_TRUE(Audio::HasChanged());
    // Only the requested set was altered, so this shows that it was reset before being applied;
    // applying it first would have brought the draw distance of 1 here.
    EXPECT_EQ(m_xWorld.m_xCurrent, Tolva_BaseGraphicsOptionsSet());
    EXPECT_EQ(m_xWorld.GetGraphicsSaves(), 1u);
}

TEST_F(FrontEndOptionsTest, CreditsRunTheirMusicAutomationWhileOpen)
{
    Run(L"Frontend.Options.Credits.OnInit");
    EXPECT_EQ(m_xWorld.m_uAutomation, ZT_FrontEnd_Options_Credits::kuAutomation);
    Run(L"Frontend.Options.Credits.OnDeInit");
    // The fake uses 0 for no automation, so closing the credits must have stopped the one that
    // opening them began.
    EXPECT_EQ(m_xWorld.m_uAutomation, 0u);
}
} // namespace zt_frontend_options_test
