#include "Tolva/Independent/Sound/Tolva_Audio_Systems_Manager.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Random.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace tolva_audio_systems_manager_test
{
// Records every sub-step by name and runs none of the systems.
class RecordingNeighbours : public Tolva_Audio_Systems_Manager::Neighbours
{
public:
    // The second argument is the real function; it is left unnamed and uncalled, which is what
    // keeps the systems out of the test.
    void Run(char const* szStep, void (*)()) override
    {
        std::lock_guard<std::mutex> xLock(m_xMutex);
        m_xSteps.emplace_back(szStep);
        // Once true it stays true, so a test can ask after the update whether any step saw the
        // manager as updating.
        m_bSawUpdating = m_bSawUpdating || Tolva_Audio_Systems_Manager::IsUpdating();
        // Swaps the flag word in the middle of an update, right after the mixer step. 0 means no
        // swap, so this cannot be used to inject an empty word.
        if (m_uFlagsAfterMixer && m_xSteps.back() == "Tolva_Sound_Mixer_System::Update")
            Tolva_Audio_Systems_Manager::SetCurrentUpdateFlags(m_uFlagsAfterMixer);
    }
    void SetOcclusionUpdates(bool bOn) override
    {
        std::lock_guard<std::mutex> xLock(m_xMutex);
        m_xSteps.emplace_back(bOn ? "occlusion on" : "occlusion off");
    }
    // Moves the list out and leaves it empty, so each call returns the steps since the previous
    // one. The result is built before the lock is released.
    std::vector<std::string> Take()
    {
        std::lock_guard<std::mutex> xLock(m_xMutex);
        return std::move(m_xSteps);
    }

    std::mutex m_xMutex;
    std::vector<std::string> m_xSteps;
    // The word to put in place after the mixer step; 0 leaves the manager's word alone.
    unsigned m_uFlagsAfterMixer = 0;
    bool m_bSawUpdating = false;
};

class Tolva_Audio_Systems_ManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { Tolva_Audio_Systems_Manager::SetNeighbours(&m_xFake); }
    void TearDown() override
    {
        // A task still in flight calls into the fake, so it must end first. Shutdown then reports
        // its steps to the fake as well, and only after that may the fake be unhooked; it dies
        // with the fixture.
        Tolva_Audio_Systems_Manager::WaitForUpdate();
        Tolva_Audio_Systems_Manager::Shutdown();
        Tolva_Audio_Systems_Manager::SetNeighbours(nullptr);
    }
    void Start()
    {
        Tolva_Audio_Systems_Manager::Initialise();
        // Throws away the start-up steps, so a test's first Take() holds just what the test itself
        // caused.
        m_xFake.Take();
    }

    RecordingNeighbours m_xFake;
};

// The steps an update takes even when its flag word is 0. Tests for other words build on this
// list.
std::vector<std::string> const kaxAlways = {"Tolva_Audio_System::UpdateListeners", "occlusion off",
                                            "Tolva_Audio_System::Update", "Tolva_Audio_HDRManager::Update"};

TEST_F(Tolva_Audio_Systems_ManagerTest, LifeCycleRunsEachSystemOnceInOrder)
{
    // Nothing before initialisation.
    Tolva_Audio_Systems_Manager::Update(0xFFFF, false);
    Tolva_Audio_Systems_Manager::Reset(0xFFFF);
    Tolva_Audio_Systems_Manager::Shutdown();
    EXPECT_TRUE(m_xFake.Take().empty());

    Tolva_Audio_Systems_Manager::Initialise();
    // The second call must add no steps: the list below holds each system once.
    Tolva_Audio_Systems_Manager::Initialise();
    EXPECT_TRUE(Tolva_Audio_Systems_Manager::IsInitialised());
    std::vector<std::string> const xInit = {
        "Tolva_Audio_System::Initialise",        "Tolva_Audio_HDRManager::Initialise",
        "Tolva_Sound_Mixer_System::Initialise",  "Tolva_Audio_ReverbManagement::Initialise",
        "Tolva_Sound_Event_System::Initialise",  "Tolva_Dialogue_System::Initialise",
        "Tolva_Phonon_System::Initialise",       "Tolva_Dynamic_Music_System::Initialise",
        "Tolva_Audio_Architecture::Initialise",  "Tolva_Audio_PSA_System::Initialise"};
    EXPECT_EQ(m_xFake.Take(), xInit);

    Tolva_Audio_Systems_Manager::Shutdown();
    Tolva_Audio_Systems_Manager::Shutdown();
    EXPECT_FALSE(Tolva_Audio_Systems_Manager::IsInitialised());
    // Start-up in reverse with one exception: reverb management is shut down third, straight after
    // the architecture, where a plain reversal would put it seventh, just before the mixer.
    std::vector<std::string> const xShutdown = {
        "Tolva_Audio_PSA_System::Shutdown",     "Tolva_Audio_Architecture::Shutdown",
        "Tolva_Audio_ReverbManagement::Shutdown", "Tolva_Dynamic_Music_System::Shutdown",
        "Tolva_Phonon_System::Shutdown",        "Tolva_Dialogue_System::Shutdown",
        "Tolva_Sound_Event_System::Shutdown",   "Tolva_Sound_Mixer_System::Shutdown",
        "Tolva_Audio_HDRManager::Shutdown",     "Tolva_Audio_System::Shutdown"};
    EXPECT_EQ(m_xFake.Take(), xShutdown);

    Tolva_Audio_Systems_Manager::Update(0xFFFF, false);
    Tolva_Audio_Systems_Manager::Reset(0xFFFF);
    EXPECT_TRUE(m_xFake.Take().empty());
}

TEST_F(Tolva_Audio_Systems_ManagerTest, UpdateFlagsPickTheSubUpdatesInOrder)
{
    Start();
    // Flags 0: listeners, the audio system and HDR only, occlusion off.
    Tolva_Audio_Systems_Manager::Update(0, false);
    EXPECT_EQ(m_xFake.Take(), kaxAlways);
    // Seen from inside a step the manager is updating; once a synchronous Update() has returned it
    // no longer is.
    EXPECT_TRUE(m_xFake.m_bSawUpdating);
    EXPECT_FALSE(Tolva_Audio_Systems_Manager::IsUpdating());

    Tolva_Audio_Systems_Manager::Update(0xFFFF, false);
    std::vector<std::string> const xAll = {
        "Tolva_Audio_System::UpdateListeners", "Tolva_Audio_Architecture::Update",
        "occlusion on",                        "Tolva_Audio_System::Update",
        "Tolva_Audio_HDRManager::Update",      "Tolva_Sound_Mixer_System::Update",
        "Tolva_Sound_Event_System::Update",    "Tolva_Dialogue_System::Update",
        "Tolva_Phonon_System::Update",         "Tolva_Dynamic_Music_System::Update",
        "Tolva_Audio_ReverbManagement::Update", "Tolva_Audio_PSA_System::Update"};
    EXPECT_EQ(m_xFake.Take(), xAll);

    // A sub-update that changes the word affects only the tests after it.
    m_xFake.m_uFlagsAfterMixer = 0x8;
    // 0x80 lets the mixer run. The fake then replaces the word with 0x8, which picks dynamic
    // music, so the 0x1 given here no longer counts.
    Tolva_Audio_Systems_Manager::Update(0x80 | 0x1, false);
    std::vector<std::string> xExpected = kaxAlways;
    xExpected.push_back("Tolva_Sound_Mixer_System::Update");
    xExpected.push_back("Tolva_Dynamic_Music_System::Update");
    EXPECT_EQ(m_xFake.Take(), xExpected);

    // The bullet camera's word skips only the architecture.
    m_xFake.m_uFlagsAfterMixer = 0;
    // 0xFEFF is 0xFFFF without 0x100, the architecture's bit. Occlusion stays on, so that switch
    // does not hang on the architecture's update.
    Tolva_Audio_Systems_Manager::Update(0xFEFF, false);
    xExpected = xAll;
    // Index 1 of the full list is the architecture's update; adding a step before it means
    // changing this index.
    xExpected.erase(xExpected.begin() + 1);
    EXPECT_EQ(m_xFake.Take(), xExpected);
}

TEST_F(Tolva_Audio_Systems_ManagerTest, ASynchronousUpdateWaitsForTheTaskInFlight)
{
    Start();
    Tolva_Audio_Systems_Manager::Update(0, true);
    // Must wait for the task started above. The two lists then follow one another without mixing,
    // 4 + 4 + 1 = 9 steps, and the mixer shows up once because the task kept to its own word 0.
    Tolva_Audio_Systems_Manager::Update(0x80, false);
    std::vector<std::string> xExpected = kaxAlways;
    xExpected.insert(xExpected.end(), kaxAlways.begin(), kaxAlways.end());
    xExpected.push_back("Tolva_Sound_Mixer_System::Update");
    EXPECT_EQ(m_xFake.Take(), xExpected);
    // The word stays readable after the update has ended.
    EXPECT_EQ(Tolva_Audio_Systems_Manager::GetCurrentUpdateFlags(), 0x80u);

    // The default word, as a task, finished by the wait.
    Tolva_Audio_Systems_Manager::SetDefaultUpdateFlags(0);
    Tolva_Audio_Systems_Manager::Update();
    // Without this wait the list could be read while the task is still adding to it.
    Tolva_Audio_Systems_Manager::WaitForUpdate();
    // The default word outlives the manager's shutdown and TearDown does not touch it, so it is
    // put back here for later tests.
    Tolva_Audio_Systems_Manager::SetDefaultUpdateFlags(0xFFFF);
    EXPECT_EQ(m_xFake.Take(), kaxAlways);
}

TEST_F(Tolva_Audio_Systems_ManagerTest, ResetFlagsPickTheSubResetsAndAlwaysTheChat)
{
    Start();
    Tolva_Audio_Systems_Manager::Reset(0);
    // The chat step depends on no flag: with a word of 0 it is the one step left.
    EXPECT_EQ(m_xFake.Take(), std::vector<std::string>{"Tolva_Chat_System::PreAudioReset"});

    Tolva_Audio_Systems_Manager::Reset();
    std::vector<std::string> const xAll = {
        "Tolva_Sound_Mixer_System::Reset",   "Tolva_Dialogue_System::Reset",
        "Tolva_Phonon_System::Reset",        "Tolva_Dynamic_Music_System::Reset",
        "Tolva_Audio_Architecture::Reset",   "Tolva_Audio_PSA_System::Reset",
        "Tolva_Audio_ReverbManagement::Reset", "Tolva_Sound_Event_System::Reset",
        "Tolva_Chat_System::PreAudioReset",  "Tolva_Audio_HDRManager::Reset",
        "Tolva_Audio_System::Reset"};
    EXPECT_EQ(m_xFake.Take(), xAll);

    // Two bits bring three resets besides the chat, so bits and resets do not pair off one to one.
    // The chat keeps its place between the mixer and HDR.
    Tolva_Audio_Systems_Manager::SetDefaultResetFlags(0x1 | 0x20);
    Tolva_Audio_Systems_Manager::Reset();
    Tolva_Audio_Systems_Manager::SetDefaultResetFlags(0xFFFF);
    std::vector<std::string> const xSome = {"Tolva_Sound_Mixer_System::Reset", "Tolva_Chat_System::PreAudioReset",
                                            "Tolva_Audio_HDRManager::Reset", "Tolva_Audio_System::Reset"};
    EXPECT_EQ(m_xFake.Take(), xSome);
}
// Start-up seeds the sound generator from two steps of the shared one;
// updates, as a task or not, take no step of the shared generator, and a
// new start-up seeds it again from the next two.
TEST_F(Tolva_Audio_Systems_ManagerTest, StartUpSeedsTheSoundGenerator)
{
    Tolva_Random::s_xSharedGenerator.Seed(0x01234567u, 0x89ABCDEFu);
    // A copy in the same state, stepped by hand to foretell what start-up will draw from the
    // shared generator.
    Tolva_RandomGenerator xMirror = Tolva_Random::s_xSharedGenerator;
    for (int iStart = 0; iStart < 2; ++iStart)
    {
        Start();
        // The order matters: the first step becomes the sound generator's x and the second its y.
        uint32_t const uX = xMirror.Step();
        uint32_t const uY = xMirror.Step();
        // Task, direct call, task again: the way an update is run must make no difference to
        // either generator.
        for (bool bAsTask : {true, false, true})
        {
            Tolva_Audio_Systems_Manager::Update(0, bAsTask);
            Tolva_Audio_Systems_Manager::WaitForUpdate();
            // Still the seeds after each update, so an update with word 0 draws nothing from the
            // sound generator either.
            EXPECT_EQ(Tolva_Sound_Random::GetGenerator().m_uX, uX) << iStart << " " << bAsTask;
            EXPECT_EQ(Tolva_Sound_Random::GetGenerator().m_uY, uY) << iStart << " " << bAsTask;
            // Equal states mean that start-up took exactly two steps and the updates took none.
            EXPECT_EQ(Tolva_Random::s_xSharedGenerator.m_uX, xMirror.m_uX) << iStart << " " << bAsTask;
            EXPECT_EQ(Tolva_Random::s_xSharedGenerator.m_uY, xMirror.m_uY) << iStart << " " << bAsTask;
        }
        // Needed between the rounds: a second Initialise() on a running manager does nothing, and
        // no new seeds would be drawn.
        Tolva_Audio_Systems_Manager::Shutdown();
    }
    Tolva_Sound_Random::Test_Reset();
}
} // namespace tolva_audio_systems_manager_test
