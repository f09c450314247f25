/*
 * Drives Tolva_Animation_Sounds over one animation and checks what it plays, keeps and stops, with
 * recorders standing in for the sound event system and the dialogue services. A test brackets its
 * plays with BeginSoundPass and EndSoundPass: one-shot events start as soon as they are reported,
 * while loops and dialogue lines only gain an instance and start when the pass ends. Ending a pass
 * also removes kept sounds that have finished, were not reported again or belong to a clip that is
 * not playing. The tests read the recorders' logs and the animation's instance list, so handle
 * numbers, counted from 1, show which sound was meant.
 */
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_SoundInstance.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Sounds.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Sound.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tolva_animation_sounds_test
{
using Sounds = Tolva_Animation_Sounds;
using Instance = Tolva_Animation_SoundInstance;

struct SoundRecorder final : Tolva_Sound_Event_System::Placeholder
{
    // A null handle pointer means the caller will not follow the sound, logged as "free".
    // Otherwise the sound gets the next number and counts as playing until a test clears its entry
    // in m_xPlaying.
    void PlayEvent(Tolva_Sound_Event const* pxEvent, int* piHandle, Tolva_Vector_3 const*, float, unsigned int, float) override
    {
        m_axLog.push_back(std::string("play ") + std::to_string(pxEvent->GetHash() & 0xFFu) + (piHandle ? " held" : " free"));
        if (piHandle)
        {
            *piHandle = m_iNextHandle;
            m_xPlaying[m_iNextHandle++] = true;
        }
    }
    // Indexing the map adds a false entry for a handle it does not hold, so an unknown handle
    // reads as finished.
    bool IsPlaying(int iHandle) override { return m_xPlaying[iHandle]; }
    void Release(int iHandle) override { m_axLog.push_back("release " + std::to_string(iHandle)); }
    void Stop(int iHandle, float, bool) override { m_axLog.push_back("stop " + std::to_string(iHandle)); }

    std::vector<std::string> m_axLog;
    std::map<int, bool> m_xPlaying;
    int m_iNextHandle = 1;
};

struct ServiceRecorder final : Tolva_Animation_Sounds::Services
{
    int PlayDialogue(unsigned int uHash, Tolva_Vector_3 const&, unsigned int) override
    {
        m_axLog.push_back("line " + std::to_string(uHash));
        // 70 serves as the handle of a started line, and -1 reports that the line did not start.
        return m_bStarts ? 70 : -1;
    }
    bool IsDialoguePlaying(int) override { return m_bPlaying; }
    bool m_bStarts = true;
    bool m_bPlaying = true;
    std::vector<std::string> m_axLog;
};

// Sound ids 1 to 5 play events e1 to e5 (low hash bytes told apart in the
// log); id 6 is a dialogue line; id 7 plays e1 as well.
class Tolva_Animation_SoundsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 1; i <= 5; ++i)
        {
            bool bExists = false;
            std::string const szName = "anim_sound_e" + std::to_string(i);
            m_auEvents[i] = Tolva_Sound_Event_Storage::CreateEvent(szName.c_str(), bExists, 0)->GetHash();
        }
        auto* pxSounds = new Tolva_Hierarchy_Sound[7];
        // A row carries an event hash or a dialogue hash, with 0 in the other place: i = 5 gives
        // id 6 with no event and dialogue 0xD1A1, and i = 6 gives id 7 with the event of id 1.
        for (int i = 0; i < 7; ++i)
            pxSounds[i] = {i + 1, 0, {1, 1, 10, 1}, i < 5 ? m_auEvents[i + 1] : (i == 6 ? m_auEvents[1] : 0u), 0, 0, i == 5 ? 0xD1A1u : 0u};
        m_xSkin.Initialise(0, 1);
        m_xSkin.SetSounds(pxSounds, 7);
        m_xAnimation.SetSkinSlot(0, &m_xSkin);
        m_xClip.m_uNameHash = 0xC11Bu;
        Tolva_Sound_Event_System::s_pxPlaceholder = &m_xSound;
        Sounds::s_pxServices = &m_xServices;
    }
    void TearDown() override
    {
        // Sounds still kept must go while both recorders are installed, since releasing them calls
        // Stop or Release. The static pointers are then put back because the recorders die with
        // the fixture.
        Sounds::ReleaseAllSounds(m_xAnimation);
        Tolva_Sound_Event_System::s_pxPlaceholder = nullptr;
        Sounds::s_pxServices = m_pxDefaultServices;
    }
    unsigned int CountInstances() const
    {
        unsigned int u = 0;
        for (Instance const* px = m_xAnimation.GetSoundInstances(); px; px = px->m_pxNext)
            ++u;
        return u;
    }

    unsigned int m_auEvents[6] = {};
    Tolva_Hierarchy_Skin m_xSkin;
    // Declared after the skin, so it is destroyed before the skin whose address it was given.
    Tolva_Animation m_xAnimation;
    Tolva_Hierarchy_Anim m_xClip;
    SoundRecorder m_xSound;
    ServiceRecorder m_xServices;
    // Read while the fixture is constructed, before SetUp installs the recorder, so TearDown can
    // restore it.
    Sounds::Services* m_pxDefaultServices = Sounds::s_pxServices;
    Tolva_Vector_3 const m_xHere{0.0f, 0.0f, 0.0f};
};

TEST_F(Tolva_Animation_SoundsTest, AnEventPlaysOncePerPassAndAFullTableStillPlays)
{
    Sounds::BeginSoundPass(m_xAnimation);
    Sounds::PlaySound(m_xAnimation, 1, m_xClip, m_xHere, 0);
    Sounds::PlaySound(m_xAnimation, 7, m_xClip, m_xHere, 0); // the same event by another id
    for (int i = 2; i <= 5; ++i)
        Sounds::PlaySound(m_xAnimation, i, m_xClip, m_xHere, 0);
    // Six calls give five plays: id 1 plays, id 7 is dropped as the same event, and ids 2 to 5 add
    // four.
    ASSERT_EQ(m_xSound.m_axLog.size(), 5u);
    // No bit 0 or 3: nothing kept.
    EXPECT_EQ(CountInstances(), 0u);
    Sounds::EndSoundPass(m_xAnimation);
    // The next pass plays it again.
    Sounds::BeginSoundPass(m_xAnimation);
    Sounds::PlaySound(m_xAnimation, 1, m_xClip, m_xHere, 0);
    EXPECT_EQ(m_xSound.m_axLog.size(), 6u);
    // Unknown ids play nothing.
    Sounds::PlaySound(m_xAnimation, 99, m_xClip, m_xHere, 0);
    EXPECT_EQ(m_xSound.m_axLog.size(), 6u);
}

TEST_F(Tolva_Animation_SoundsTest, KeptOneShotsLoopsAndClipBoundSounds)
{
    Sounds::BeginSoundPass(m_xAnimation);
    Sounds::PlaySound(m_xAnimation, 1, m_xClip, m_xHere, 1u); // follows the instance: kept
    Sounds::PlaySound(m_xAnimation, 2, m_xClip, m_xHere, 8u); // bound to its clip
    Tolva_Hierarchy_Anim_Sound const xRange{0.2f, 3, 0.6f, 0u, 0u};
    // Only an instance is made here, so the log below holds two plays although three instances
    // exist. The range runs from 0.2 to 0.6, and 0.3 lies inside it.
    Sounds::PlayLoopedSound(m_xAnimation, 3, m_xClip, xRange, 0.3f);
    EXPECT_EQ(m_xSound.m_axLog, (std::vector<std::string>{"play " + std::to_string(m_auEvents[1] & 0xFFu) + " held",
                                                           "play " + std::to_string(m_auEvents[2] & 0xFFu) + " held"}));
    EXPECT_EQ(CountInstances(), 3u);
    m_xSound.m_axLog.clear();
    // The pass: the clip is not playing (no controller plays it), so the
    // clip-bound sound goes; the loop starts.
    Sounds::EndSoundPass(m_xAnimation);
    // Handles 1 and 2 went to the one-shots, so the loop takes 3 and "stop 2" is the clip-bound
    // sound.
    EXPECT_EQ(m_xSound.m_axLog, (std::vector<std::string>{"play " + std::to_string(m_auEvents[3] & 0xFFu) + " held", "stop 2"}));
    EXPECT_EQ(CountInstances(), 2u);
    m_xSound.m_axLog.clear();

    // Reported again: kept. Not reported for a pass: stopped.
    Sounds::BeginSoundPass(m_xAnimation);
    // A loop must be reported in each pass to live on. The empty log shows that a repeated report
    // neither restarts nor stops it.
    Sounds::PlayLoopedSound(m_xAnimation, 3, m_xClip, xRange, 0.4f);
    Sounds::EndSoundPass(m_xAnimation);
    EXPECT_TRUE(m_xSound.m_axLog.empty());
    Sounds::BeginSoundPass(m_xAnimation);
    Sounds::EndSoundPass(m_xAnimation);
    EXPECT_EQ(m_xSound.m_axLog, (std::vector<std::string>{"stop 3"}));
    EXPECT_EQ(CountInstances(), 1u);
    m_xSound.m_axLog.clear();

    // A kept one-shot that finished hands its handle back and goes.
    m_xSound.m_xPlaying[1] = false;
    Sounds::BeginSoundPass(m_xAnimation);
    Sounds::EndSoundPass(m_xAnimation);
    // A finished one-shot leaves through Stop, while ReleaseAllSounds calls Release for one that
    // is still playing.
    EXPECT_EQ(m_xSound.m_axLog, (std::vector<std::string>{"stop 1"}));
    EXPECT_EQ(CountInstances(), 0u);
}

TEST_F(Tolva_Animation_SoundsTest, ReleaseAllLetsPlainOneShotsFinish)
{
    Tolva_Hierarchy_Anim_Sound const xRange{0.2f, 3, 0.6f, 0u, 0u};
    Sounds::BeginSoundPass(m_xAnimation);
    Sounds::PlaySound(m_xAnimation, 1, m_xClip, m_xHere, 1u);
    Sounds::PlaySound(m_xAnimation, 2, m_xClip, m_xHere, 8u);
    Sounds::PlayLoopedSound(m_xAnimation, 3, m_xClip, xRange, 0.3f);
    Sounds::EndSoundPass(m_xAnimation); // starts the loop (handle 3), drops the clip-bound one
    Sounds::BeginSoundPass(m_xAnimation);
    // This takes handle 4 and stays, because the pass is not ended before the release and so
    // nothing drops it.
    Sounds::PlaySound(m_xAnimation, 2, m_xClip, m_xHere, 8u);
    m_xSound.m_axLog.clear();
    Sounds::ReleaseAllSounds(m_xAnimation);
    std::vector<std::string> axLog = m_xSound.m_axLog;
    // Sorting makes the check independent of the order in which the instance list is walked.
    std::sort(axLog.begin(), axLog.end());
    // The one-shot (handle 1) is only released; the loop (3) and the
    // clip-bound one (4) are stopped.
    EXPECT_EQ(axLog, (std::vector<std::string>{"release 1", "stop 3", "stop 4"}));
    EXPECT_EQ(CountInstances(), 0u);
}

TEST_F(Tolva_Animation_SoundsTest, DialogueLinesStartInThePassAndEndWithTheLine)
{
    Sounds::BeginSoundPass(m_xAnimation);
    // Flags of 0 keep nothing for an event, but a dialogue line gets an instance anyway, as it has
    // to wait for the end of the pass.
    Sounds::PlaySound(m_xAnimation, 6, m_xClip, m_xHere, 0u);
    ASSERT_EQ(CountInstances(), 1u);
    EXPECT_EQ(m_xAnimation.GetSoundInstances()->m_uKind, static_cast<unsigned int>(Instance::KIND_DIALOGUE));
    EXPECT_TRUE(m_xServices.m_axLog.empty());
    Sounds::EndSoundPass(m_xAnimation);
    EXPECT_EQ(m_xServices.m_axLog, (std::vector<std::string>{"line " + std::to_string(0xD1A1u)}));
    EXPECT_EQ(CountInstances(), 1u);
    m_xServices.m_bPlaying = false;
    Sounds::BeginSoundPass(m_xAnimation);
    Sounds::EndSoundPass(m_xAnimation);
    EXPECT_EQ(CountInstances(), 0u);
    // A line that does not start is dropped.
    m_xServices.m_bStarts = false;
    Sounds::PlaySound(m_xAnimation, 6, m_xClip, m_xHere, 0u);
    Sounds::EndSoundPass(m_xAnimation);
    EXPECT_EQ(CountInstances(), 0u);
}
} // namespace tolva_animation_sounds_test
