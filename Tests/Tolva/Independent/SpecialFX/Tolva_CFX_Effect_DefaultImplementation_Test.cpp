#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Sound/Tolva_Sound_Event_TestVoices.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Physics/Tolva_Physics_CollisionFX_Report.h"
#include "Tolva/Independent/Sound/Tolva_Audio_PSA_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_CFX_Effect_DefaultImplementation.h"
#include "Tolva/Independent/SpecialFX/Tolva_CFX_Handles.h"

namespace tolva_cfx_default_test
{
using tolva_sound_event_test::FakeVoices;

constexpr char const* kszLoopWave = "CFXDefault.Wave"; // plays until a test ends it
constexpr unsigned int kuPreset = 0xC0FFu;

Tolva_Physics_CollisionFX_Report Report(Tolva_Vector_3 const& rxVelocity, Tolva_Vector_3 const& rxNormal = {0.0f, 1.0f, 0.0f},
                                        unsigned int uSecondGuid = 0)
{
    Tolva_Physics_CollisionFX_Report xReport;
    xReport.position = Tolva_AVector3(1.0f, 2.0f, 3.0f);
    xReport.velocity = Tolva_AVector3(rxVelocity);
    xReport.normal = Tolva_AVector3(rxNormal);
    xReport.uFirstGuid = 40;
    xReport.uSecondGuid = uSecondGuid;
    return xReport;
}

// A sound event on fake voices, an automation preset without
// channels, and the clock the repeat delays read.
class Tolva_CFX_DefaultImplementationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Timers::Test_Reset();
        Tolva_Sound_Event_System::SetNeighbours(&m_xVoices);
        Tolva_Sound_Event_System::Initialise();
        Tolva_Audio_System::GetListener(0)->SetActive(true);
        bool bExists = false;
        Tolva_Sound_Sample* const pxSample = Tolva_Sound_Event_Storage::CreateSample(kszLoopWave, bExists);
        pxSample->m_uWaveHash = Tolva_GetHashID(kszLoopWave);
        pxSample->m_bLooping = false;
        Tolva_Sound_Event* const pxEvent = Tolva_Sound_Event_Storage::CreateEvent("CFXDefault.Hit", bExists, 0);
        pxEvent->m_xSounds = {pxSample};
        pxEvent->m_fFadeOutTime = 0.0f;
        m_uSound = pxEvent->GetHash();
        Tolva_Audio_PSA_System::s_xPSAPresets[kuPreset] = std::make_unique<Tolva_Audio_PSA_Preset>();
    }
    void TearDown() override
    {
        // A particle request for a missing template leaves a dead effect
        // until the system's next update: none is left for later tests.
        Tolva_PFX_System::ClearAllEffects();
        Tolva_Audio_PSA_System::Shutdown();
        Tolva_Sound_Event_System::Shutdown();
        Tolva_Sound_Event_Storage::Shutdown();
        Tolva_Sound_Event_System::SetNeighbours(nullptr);
        Tolva_Audio_System::GetListener(0)->SetActive(false);
        Tolva_Timers::Test_Reset();
    }
    void Frame(float fSeconds)
    {
        m_fNow += fSeconds;
        Tolva_TimersTestAccess::SetFrameTime(fSeconds);
        Tolva_TimersTestAccess::SetGameTime(fSeconds);
        Tolva_TimersTestAccess::SetLocalUnscaledTime(m_fNow);
        Tolva_TimersTestAccess::SetLocalScaledTime(m_fNow);
        Tolva_Sound_Event_System::Update();
    }
    void EndSound()
    {
        m_xVoices.EndAll(Tolva_GetHashID(kszLoopWave));
        Frame(0.01f);
    }

    FakeVoices m_xVoices;
    unsigned int m_uSound = 0;
    float m_fNow = 0.0f;
};

// Restart when finished with a timed repeat (the physics kinds' 0x0C): a
// playing sound is never restarted; once it has ended, the first report
// after the repeat delay starts it again.
TEST_F(Tolva_CFX_DefaultImplementationTest, AFinishedEffectRestartsOnlyAfterItsRepeatDelay)
{
    Tolva_CFX_Effect_DefaultImplementation xEffect(0x0C);
    xEffect.SetRepeatDelays(0.2f, 0.2f);
    xEffect.AllocateSoundEvent(m_uSound, 1.0f);
    xEffect.Start(Report({0.0f, -3.0f, 0.0f}));
    Frame(0.01f);
    ASSERT_TRUE(xEffect.GetSEHandle()->IsPlaying());
    EXPECT_TRUE(xEffect.HasFlag(Tolva_CFX_Effect::kuSoundStartedSinceSend));
    float const fFirstRepeat = xEffect.GetNextRepeatTime();

    Frame(0.5f);
    xEffect.Update(Report({0.0f, -3.0f, 0.0f}));
    EXPECT_EQ(xEffect.GetNextRepeatTime(), fFirstRepeat) << "restarted while the sound played";

    // Ended: a report inside the new delay does nothing, one after it restarts.
    xEffect.SetState(Tolva_CFX_Effect::kuSoundStartedSinceSend, false);
    xEffect.SetNextRepeatTime();
    EndSound();
    ASSERT_FALSE(xEffect.GetSEHandle()->IsPlaying());
    xEffect.Update(Report({0.0f, -3.0f, 0.0f}));
    EXPECT_FALSE(xEffect.HasFlag(Tolva_CFX_Effect::kuSoundStartedSinceSend));
    Frame(0.25f);
    xEffect.Update(Report({0.0f, -3.0f, 0.0f}));
    EXPECT_TRUE(xEffect.HasFlag(Tolva_CFX_Effect::kuSoundStartedSinceSend));
    Frame(0.01f);
    EXPECT_TRUE(xEffect.GetSEHandle()->IsPlaying());
    xEffect.Stop(true);
}

// Stopping cuts the sound at once when asked to; otherwise a playing sound
// fades over the system's 0.3 s; an ended one is cut either way.
TEST_F(Tolva_CFX_DefaultImplementationTest, StopCutsOrFadesTheSound)
{
    struct Case
    {
        bool m_bImmediate;
        bool m_bEndedFirst;
        unsigned int m_uLiveAfterATenth;
    };
    for (Case const& rxCase : {Case{true, false, 0u}, Case{false, false, 1u}, Case{false, true, 0u}})
    {
        Tolva_CFX_Effect_DefaultImplementation xEffect(0x0C);
        xEffect.AllocateSoundEvent(m_uSound, 1.0f);
        xEffect.Start(Report({0.0f, -3.0f, 0.0f}));
        Frame(0.01f);
        ASSERT_EQ(m_xVoices.CountLive(), 1u);
        if (rxCase.m_bEndedFirst)
            EndSound();
        xEffect.Stop(rxCase.m_bImmediate);
        EXPECT_EQ(xEffect.GetSEHandle()->GetHandle(), -1);
        EXPECT_FALSE(xEffect.IsStarted());
        Frame(0.1f);
        EXPECT_EQ(m_xVoices.CountLive(), rxCase.m_uLiveAfterATenth) << rxCase.m_bImmediate << rxCase.m_bEndedFirst;
        Frame(0.3f);
        EXPECT_EQ(m_xVoices.CountLive(), 0u);
    }
}

// The automation parameter is the relative speed over 4, saturating at 1;
// nonsense speeds give 0.
TEST_F(Tolva_CFX_DefaultImplementationTest, TheAutomationParameterSaturatesFromASpeedOfFour)
{
    struct Case
    {
        float m_fSpeed;
        float m_fParameter;
    };
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    for (Case const& rxCase : {Case{0.0f, 0.0f}, Case{1.0f, 0.25f}, Case{3.99f, 0.9975f}, Case{4.0f, 1.0f}, Case{40.0f, 1.0f},
                               Case{fNaN, 0.0f}})
    {
        Tolva_CFX_Effect_DefaultImplementation xEffect(0x0C);
        xEffect.AllocateSoundAutomation(kuPreset);
        ASSERT_NE(xEffect.GetSoundAutomationHandle()->GetInstance(), nullptr);
        xEffect.Start(Report({rxCase.m_fSpeed, 0.0f, 0.0f}));
        EXPECT_NEAR(xEffect.GetSoundAutomationHandle()->GetParameter(), rxCase.m_fParameter, 1e-5f) << rxCase.m_fSpeed;
        EXPECT_TRUE(xEffect.HasFlag(Tolva_CFX_Effect::kuAutomationChangedSinceSend));
        Tolva_Vector_3 xWhere;
        ASSERT_TRUE(xEffect.GetSoundAutomationHandle()->GetInstance()->GetPlaybackPosition(xWhere));
        EXPECT_EQ(xWhere, Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    }
    EXPECT_EQ(Tolva_Audio_PSA_System::GetNumInstances(), 0u) << "the handle destroys its instance";
    // An unknown preset leaves the part silent.
    Tolva_CFX_Effect_DefaultImplementation xSilent(0x0C);
    xSilent.AllocateSoundAutomation(0x1234u);
    xSilent.Start(Report({2.0f, 0.0f, 0.0f}));
    EXPECT_EQ(xSilent.GetSoundAutomationHandle()->GetParameter(), 0.0f);
    EXPECT_FALSE(xSilent.HasFlag(Tolva_CFX_Effect::kuAutomationChangedSinceSend));
}

// A decal whose top follows the velocity is refused when the velocity lies
// within about 5 degrees of the normal (and when it is not a number).
TEST_F(Tolva_CFX_DefaultImplementationTest, ADecalAlongTheNormalIsRefused)
{
    struct Case
    {
        float m_fDegreesFromNormal;
        bool m_bPlaced;
    };
    Tolva_DecalSet_Properties const xSet(0x5E7u, 0, 1.0f, 0.0f, 0u);
    for (Case const& rxCase : {Case{0.0f, false}, Case{4.5f, false}, Case{5.5f, true}, Case{60.0f, true}, Case{90.0f, true},
                               Case{180.0f, false}})
    {
        float const fRadians = rxCase.m_fDegreesFromNormal * 3.14159265f / 180.0f;
        Tolva_Vector_3 const xVelocity(std::sin(fRadians) * 5.0f, std::cos(fRadians) * 5.0f, 0.0f);
        Tolva_CFX_Effect_DefaultImplementation xEffect(Tolva_CFX_Effect::kuDecalTopFromVelocity | Tolva_CFX_Effect::kuLocalOnly);
        xEffect.AllocateDecal(&xSet);
        xEffect.Start(Report(xVelocity));
        EXPECT_EQ(xEffect.GetDecalHandle()->IsStarted(), rxCase.m_bPlaced) << rxCase.m_fDegreesFromNormal;
        EXPECT_EQ(xEffect.GetTopDirection().MagnitudeSqd() > 0.5f, rxCase.m_bPlaced) << rxCase.m_fDegreesFromNormal;
    }
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    Tolva_CFX_Effect_DefaultImplementation xNonsense(Tolva_CFX_Effect::kuDecalTopFromVelocity | Tolva_CFX_Effect::kuLocalOnly);
    xNonsense.AllocateDecal(&xSet);
    xNonsense.Start(Report({fNaN, 1.0f, 0.0f}));
    EXPECT_FALSE(xNonsense.GetDecalHandle()->IsStarted());
    // Without the velocity rule the decal goes down with no top; an object
    // contact never takes an environment decal.
    Tolva_CFX_Effect_DefaultImplementation xPlain(Tolva_CFX_Effect::kuLocalOnly);
    xPlain.AllocateDecal(&xSet);
    xPlain.Start(Report({0.0f, 5.0f, 0.0f}));
    EXPECT_TRUE(xPlain.GetDecalHandle()->IsStarted());
    EXPECT_EQ(xPlain.GetTopDirection(), Tolva_Vector_3());
    Tolva_CFX_Effect_DefaultImplementation xOnObject(Tolva_CFX_Effect::kuLocalOnly);
    xOnObject.AllocateDecal(&xSet);
    xOnObject.Start(Report({0.0f, 5.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 77));
    EXPECT_FALSE(xOnObject.GetDecalHandle()->IsStarted());
}

// A remote copy: a changed volume reaches the playing sound (and marks the
// state), a volume within 1e-6 or not a number leaves it; a normal turns
// the particle direction.
TEST_F(Tolva_CFX_DefaultImplementationTest, AClientUpdateAppliesOnlyRealVolumeChanges)
{
    Tolva_CFX_Effect_DefaultImplementation xEffect(Tolva_CFX_Effect::kuFollow);
    xEffect.AllocateSoundEvent(m_uSound, 1.0f);
    xEffect.AllocatePFX(0xBADu); // no such template: silent
    xEffect.StartClient({4.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.5f);
    Frame(0.01f);
    ASSERT_TRUE(xEffect.GetSEHandle()->IsPlaying());
    EXPECT_TRUE(xEffect.IsStarted());
    EXPECT_EQ(xEffect.GetPFXHandle()->GetHandle(), 0u);
    EXPECT_FALSE(xEffect.HasFlag(Tolva_CFX_Effect::kuParticlesStartedSinceSend));
    int const iInstance = xEffect.GetSEHandle()->GetHandle();

    struct Case
    {
        float m_fVolume;
        float m_fKept;
        bool m_bMarked;
    };
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    for (Case const& rxCase : {Case{1.0000005f, 1.0f, false}, Case{0.5f, 0.5f, true}, Case{fNaN, 0.5f, false}, Case{-1.0f, 0.5f, false}})
    {
        xEffect.SetState(Tolva_CFX_Effect::kuVolumeChangedSinceSend, false);
        xEffect.UpdateClient(nullptr, nullptr, &rxCase.m_fVolume);
        EXPECT_EQ(xEffect.GetSEHandle()->GetVolumeScale(), rxCase.m_fKept) << rxCase.m_fVolume;
        EXPECT_EQ(xEffect.HasFlag(Tolva_CFX_Effect::kuVolumeChangedSinceSend), rxCase.m_bMarked) << rxCase.m_fVolume;
    }
    EXPECT_EQ(Tolva_Sound_Event_System::GetVolumeScale(iInstance), 0.5f);
    Tolva_Vector_3 const xMoved(6.0f, 1.0f, 0.0f), xNormal(1.0f, 0.0f, 0.0f);
    xEffect.UpdateClient(&xMoved, &xNormal, nullptr);
    EXPECT_EQ(xEffect.GetLastPosition(), xMoved);
    EXPECT_EQ(xEffect.GetPFXHandle()->GetDirection(), xNormal);
    xEffect.StopClient();
    EXPECT_FALSE(xEffect.IsStarted());
}

// One effect per report gives its sound back as soon as it starts: the
// sound plays out on its own and the effect holds no instance.
TEST_F(Tolva_CFX_DefaultImplementationTest, OnePerReportReleasesItsSoundAtTheStart)
{
    Tolva_CFX_Effect_DefaultImplementation xEffect(Tolva_CFX_Effect::kuOnePerReport);
    xEffect.AllocateSoundEvent(m_uSound, 1.0f);
    xEffect.Start(Report({0.0f, -3.0f, 0.0f}));
    EXPECT_EQ(xEffect.GetSEHandle()->GetHandle(), -1);
    EXPECT_TRUE(xEffect.HasFlag(Tolva_CFX_Effect::kuSoundStartedSinceSend));
    xEffect.Stop(true);
}
} // namespace tolva_cfx_default_test
