/*
 * Checks how the sound mixer queues presets, fades between them, drops timed ones and mutes its
 * master channel. The fixture builds a small mixer, an sfx channel feeding master plus a "Default"
 * preset, on a test clock that moves only when told to. Tests add presets that differ in priority,
 * volume and minimum time, queue them, step the clock and read the sfx volume or the queue
 * entries. The mixer is reached through static calls, so each test starts it in SetUp and shuts it
 * down in TearDown.
 */
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestTickSource.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"
#include "Tolva/Independent/Core/Tolva_CommandLine.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tolva_sound_mixer_system_test
{
class Tolva_Sound_Mixer_SystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_TestClock::Run(100.0);
        Tolva_Sound_Mixer_System::Initialise();
        Tolva_Sound_Mixer* pxMixer = Tolva_Sound_Mixer_System::GetInstance();
        for (char const* szName : {"master", "sfx"})
        {
            pxMixer->m_xChannels.emplace_back(new Tolva_Sound_Mixer_Channel(szName));
            Tolva_Sound_Mixer_System::AddChannelToTree(*pxMixer->m_xChannels.back());
        }
        // Relies on "sfx" being the last name in the list above.
        m_pxSfx = pxMixer->m_xChannels.back().get();
        m_pxSfx->SetOutputMixerName("master");
        Add("Default", 0, 1.0f, 0.0f);
    }
    void TearDown() override
    {
        Tolva_Sound_Mixer_System::Shutdown();
    }
    // A preset setting the sfx channel's volume.
    static unsigned int Add(char const* szName, unsigned char ucPriority, float fVolume, float fMinimumTime)
    {
        std::unique_ptr<Tolva_Sound_Mixer_Preset> pxPreset(new Tolva_Sound_Mixer_Preset(szName));
        pxPreset->m_ucPriority = ucPriority;
        pxPreset->m_fMinimumTime = fMinimumTime;
        pxPreset->m_fFadeOutTime = 2.0f;
        Tolva_Sound_Mixer_ChannelPreset xSettings;
        xSettings.m_fVolume = fVolume;
        // The hash comes from a temporary channel of the same name, so the setting finds the
        // fixture's sfx channel.
        xSettings.m_uChannelHash = Tolva_Sound_Mixer_Channel("sfx").GetHash();
        pxPreset->m_xChannelPresets.push_back(xSettings);
        Tolva_Sound_Mixer_System::AddPresetToTree(*pxPreset);
        // Read before the move below, which leaves pxPreset null. The preset itself stays at the
        // same address, so the reference given to the tree still holds.
        unsigned int const uHash = pxPreset->GetHash();
        Tolva_Sound_Mixer_System::GetPresets().push_back(std::move(pxPreset));
        return uHash;
    }
    static unsigned int Entry(unsigned int u) { return Tolva_Sound_Mixer_System::GetPresetListEntry(u).m_uHash; }
    // Lets fSeconds pass, with a mixer update every frame.
    static void Step(float fSeconds, int iTimes)
    {
        // Only the product counts: Step(1.0f, 5) is one run of 5 s, with updates at the clock's
        // own frame rate.
        Tolva_TestClock::Run(double(fSeconds) * iTimes, [] { Tolva_Sound_Mixer_System::Update(); });
    }

    // Built with the fixture, so it exists before SetUp first runs the clock and outlives
    // TearDown.
    Tolva_TestClock m_xClock;
    Tolva_Sound_Mixer_Channel* m_pxSfx = nullptr;
};

TEST_F(Tolva_Sound_Mixer_SystemTest, PresetsQueueByPriorityAndTheTopOneSounds)
{
    unsigned int const uLoud = Add("loud", 5, 0.5f, 0.0f);
    unsigned int const uQuiet = Add("quiet", 2, 0.25f, 0.0f);
    // Neither the default preset nor an unknown hash can be queued.
    EXPECT_FALSE(Tolva_Sound_Mixer_System::QueuePreset(Tolva_Sound_Mixer_System::kuDefaultPresetHash, 0.0f, -1.0f));
    EXPECT_FALSE(Tolva_Sound_Mixer_System::QueuePreset(0x1234u, 0.0f, -1.0f));
    ASSERT_TRUE(Tolva_Sound_Mixer_System::QueuePreset(uLoud, 0.0f, -1.0f));
    // The fade time of 0 applies the volume at once, with no clock step.
    EXPECT_EQ(0.5f, m_pxSfx->GetSettings().m_fVolume);
    // Lower priority: below the top, and the sound does not change.
    ASSERT_TRUE(Tolva_Sound_Mixer_System::QueuePreset(uQuiet, 0.0f, -1.0f));
    EXPECT_EQ(uQuiet, Entry(1));
    EXPECT_EQ(uLoud, Entry(2));
    EXPECT_EQ(0.5f, m_pxSfx->GetSettings().m_fVolume);
    // Unqueueing the top re-applies the rest from "Default" up, over the top's fade-out.
    ASSERT_TRUE(Tolva_Sound_Mixer_System::UnqueuePreset(uLoud, -1.0f));
    // The queue changes at once, while the volume is still on its way.
    EXPECT_EQ(uQuiet, Tolva_Sound_Mixer_System::GetTopPresetHash());
    Step(1.0f, 1);
    // Halfway through the 2 s fade-out set in Add: 0.5 + (0.25 - 0.5) * 0.5 = 0.375.
    EXPECT_FLOAT_EQ(0.375f, m_pxSfx->GetSettings().m_fVolume);
    Step(1.0f, 1);
    EXPECT_FLOAT_EQ(0.25f, m_pxSfx->GetSettings().m_fVolume);
    EXPECT_FLOAT_EQ(0.25f, Tolva_Sound_Mixer_System::GetMixerVolume(m_pxSfx));
    Tolva_Sound_Mixer_System::MuteMaster();
    EXPECT_EQ(0.0f, Tolva_Sound_Mixer_System::GetMixerVolume(m_pxSfx));
    Tolva_Sound_Mixer_System::UnmuteMaster();
}

TEST_F(Tolva_Sound_Mixer_SystemTest, TimedPresetsReplaceEachOtherAndExpireByThemselves)
{
    unsigned int const uFirst = Add("first", 4, 0.5f, 3.0f);
    unsigned int const uSecond = Add("second", 4, 0.25f, 3.0f);
    unsigned int const uLower = Add("lower", 1, 0.75f, 3.0f);
    ASSERT_TRUE(Tolva_Sound_Mixer_System::QueuePreset(uFirst, 0.0f, -1.0f));
    ASSERT_TRUE(Tolva_Sound_Mixer_System::QueuePreset(uSecond, 0.0f, -1.0f));
    // Same priority and timed, so the second takes the first one's place and entry 2 stays empty.
    EXPECT_EQ(uSecond, Entry(1));
    EXPECT_EQ(0u, Entry(2));
    ASSERT_TRUE(Tolva_Sound_Mixer_System::QueuePreset(uLower, 0.0f, -1.0f));
    // The lower priority goes in beneath, which moves the second preset up to entry 2.
    EXPECT_EQ(uLower, Entry(1));
    EXPECT_EQ(uSecond, Entry(2));
    // Not before its end time (minimum time plus its 1 s fade-in).
    EXPECT_FALSE(Tolva_Sound_Mixer_System::UnqueuePreset(uSecond, 0.0f));
    // Both presets end after 3 s + 1 s = 4 s, so 5 s is enough to leave only the default.
    Step(1.0f, 5);
    EXPECT_EQ(0u, Entry(1));
    EXPECT_EQ(Tolva_Sound_Mixer_System::kuDefaultPresetHash, Tolva_Sound_Mixer_System::GetTopPresetHash());
}

TEST_F(Tolva_Sound_Mixer_SystemTest, AFullQueueRefusesUntimedPresets)
{
    for (int i = 0; i < 9; ++i)
    {
        char acName[8] = {'p', static_cast<char>('0' + i), 0};
        // Names run from p0 to p8, so each preset has its own hash. They share priority 3 but have
        // no minimum time, so they stack instead of replacing each other.
        ASSERT_TRUE(Tolva_Sound_Mixer_System::QueuePreset(Add(acName, 3, 0.5f, 0.0f), 0.0f, -1.0f));
    }
    EXPECT_FALSE(Tolva_Sound_Mixer_System::QueuePreset(Add("tenth", 1, 0.5f, 0.0f), 0.0f, -1.0f));
}
} // namespace tolva_sound_mixer_system_test

namespace tolva_sound_mixer_system_test
{
std::vector<std::wstring> g_xMuteLines;
// Copies the text into a global, since the console takes a plain function that cannot carry state.
void CaptureMuteLine(wchar_t const* wszText) { g_xMuteLines.push_back(wszText); }

TEST_F(Tolva_Sound_Mixer_SystemTest, TheMuteSwitchAndTheMuteCommandMuteTheMaster)
{
    // The fixture has already started the mixer without the switch, so it is shut down and started
    // again once the command line holds "-mute".
    Tolva_Sound_Mixer_System::Shutdown();
    Tolva_CommandConsole::EarlyInitialise();
    Tolva_CommandLine::Initialise("game -mute");
    Tolva_Sound_Mixer_System::Initialise();
    EXPECT_TRUE(Tolva_Sound_Mixer_System::IsMasterMuted());
    EXPECT_EQ(Tolva_Sound_Mixer_System::GetMixerVolume(nullptr), 0.0f);
    g_xMuteLines.clear();
    ASSERT_TRUE(Tolva_CommandConsole::Execute(L"Mute", nullptr, &CaptureMuteLine));
    EXPECT_FALSE(Tolva_Sound_Mixer_System::IsMasterMuted());
    ASSERT_TRUE(Tolva_CommandConsole::Execute(L"Mute", nullptr, &CaptureMuteLine));
    EXPECT_TRUE(Tolva_Sound_Mixer_System::IsMasterMuted());
    // The command toggles: the mixer starts muted, so the first call reports off and the second
    // on.
    EXPECT_EQ(g_xMuteLines, (std::vector<std::wstring>{L"Mute off", L"Mute on"}));
    // The mixer, command line and console hold static state, so it is cleared here for later
    // tests. TearDown still calls the mixer's Shutdown after this.
    Tolva_Sound_Mixer_System::Test_Reset();
    Tolva_CommandLine::Test_Reset();
    Tolva_CommandConsole::Shutdown();
}
} // namespace tolva_sound_mixer_system_test
