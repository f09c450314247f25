#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Architecture.h"
#include "Tolva/Independent/Sound/Tolva_Audio_ReverbManagement.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"

#include <gtest/gtest.h>

namespace tolva_audio_reverb_test
{
class Tolva_Audio_ReverbManagementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Timers::Test_Reset();
        Tolva_TimersTestAccess::SetFrameTime(0.1f);
        s_fNow = 1.0f;
        Tolva_TimersTestAccess::SetLocalUnscaledTime(s_fNow);
        Tolva_Audio_Architecture::Reset();
        Tolva_Audio_ReverbManagement::Shutdown();
        Tolva_Audio_System::GetListener(0)->SetPosition(Tolva_Vector_3());
    }
    void TearDown() override
    {
        Tolva_Audio_ReverbManagement::Shutdown();
        Tolva_Audio_ReverbManagement::SetNumSupportedReverbs(0);
        Tolva_Audio_Architecture::Reset();
        Tolva_Timers::Test_Reset();
    }
    static void Start(unsigned int uBuses)
    {
        Tolva_Audio_ReverbManagement::SetNumSupportedReverbs(uBuses);
        Tolva_Audio_ReverbManagement::Initialise();
    }
    static Tolva_Audio_ArchitectureVolume* Room(float fMinX, float fMaxX, unsigned int uReverb, float fSend)
    {
        auto* pxVolume = new Tolva_Audio_ArchitectureVolume;
        pxVolume->m_uVolumeHash = uReverb + 1;
        pxVolume->m_bHasReverb = true;
        pxVolume->m_uReverbIdentifier = uReverb;
        pxVolume->m_fReverbSendLevel = fSend;
        pxVolume->m_xGeometry.AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(fMinX, fMaxX, -5.0f, 5.0f, -5.0f, 5.0f), Tolva_Quat()));
        pxVolume->m_xGeometry.RegenerateCalculationOrderArray();
        pxVolume->m_xGeometry.GenerateCoarseBB();
        Tolva_Audio_Architecture::s_xVolumes.push_back(pxVolume);
        Tolva_Audio_Architecture::BuildVolumeBVH(Tolva_Audio_Architecture::s_xVolumeBVH);
        return pxVolume;
    }
    // One audio update of reverb, then time moves on by one frame.
    static void Step()
    {
        Tolva_Audio_ReverbManagement::Update();
        s_fNow += 0.1f;
        Tolva_TimersTestAccess::SetLocalUnscaledTime(s_fNow);
    }
    static inline float s_fNow = 0.0f;
};

// The log blend of the levels and the linear blend of the rest.
TEST_F(Tolva_Audio_ReverbManagementTest, PresetsBlend)
{
    struct Case
    {
        int iX, iY;
        float fT;
        int iWant;
    } const axCases[] = {
        {-10000, 0, 0.5f, -99}, {-100, 100, 0.75f, 9}, {-100, 100, 0.0f, -100}, {-100, 100, 1.0f, 100},
        {0, 999, 0.5f, 30},     {-500, -500, 0.3f, -500}, {0, -10000, 0.5f, -99},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(Tolva_Audio_Reverb::LogBlend(rxCase.iX, rxCase.iY, rxCase.fT), rxCase.iWant) << rxCase.iX << " " << rxCase.iY << " " << rxCase.fT;
    Tolva_Audio_Reverb xA, xB;
    xB.m_iRoom = 0;
    xB.m_fDecayTime = 3.0f;
    xB.m_iReverb = 0;
    Tolva_Audio_Reverb const xMid(&xA, &xB, 0.5f);
    EXPECT_EQ(xMid.m_iRoom, -99);
    EXPECT_EQ(xMid.m_fDecayTime, 2.0f);
    EXPECT_EQ(xMid.m_iReverb, -5000);
    EXPECT_EQ(Tolva_Audio_Reverb(&xA, nullptr, 0.5f), Tolva_Audio_Reverb::GetReferenceReverb());
    // A new preset starts at the model's defaults; a second add keeps it.
    bool bExists = true;
    Tolva_Audio_Reverb* pxHall = Tolva_Audio_ReverbManagement::AddReverb("reverb_test_hall", bExists);
    ASSERT_NE(pxHall, nullptr);
    EXPECT_FALSE(bExists);
    EXPECT_EQ(*pxHall, Tolva_Audio_Reverb::GetReferenceReverb());
    EXPECT_EQ(pxHall->m_fReverbDelay, 0.04f);
    pxHall->m_fDecayTime = 7.0f;
    EXPECT_EQ(Tolva_Audio_ReverbManagement::AddReverb("reverb_test_hall", bExists), pxHall);
    EXPECT_TRUE(bExists);
    EXPECT_EQ(pxHall->m_fDecayTime, 7.0f);
}

// Without buses nothing starts and voices send to no bus.
TEST_F(Tolva_Audio_ReverbManagementTest, NoBusesStayInactive)
{
    Room(-10.0f, 10.0f, 0xAu, 1.0f);
    Start(0);
    EXPECT_FALSE(Tolva_Audio_ReverbManagement::IsActive());
    Step();
    Tolva_Audio_Reverb xReverb;
    xReverb.m_iRoom = 5;
    float fLevel = 9.0f;
    Tolva_Audio_System::GetCurrentReverb(xReverb, fLevel);
    EXPECT_EQ(xReverb, Tolva_Audio_Reverb::GetReferenceReverb());
    EXPECT_EQ(fLevel, 0.0f);
    unsigned short usBus = 255;
    float fSend = 0.0f;
    EXPECT_FALSE(Tolva_Audio_ReverbManagement::GetVoiceSendLevel(Tolva_Vector_3(), usBus, fSend));
    EXPECT_EQ(usBus, 255);
    Tolva_Audio_ReverbManagement::SetNumSupportedReverbs(12);
    EXPECT_EQ(Tolva_Audio_ReverbManagement::GetNumSupportedReverbs(), 8u);
}

// A bus takes the listener's reverb, fades to another, switches at 0 and
// rises; the voice's send follows; a held reverb renews its hold.
TEST_F(Tolva_Audio_ReverbManagementTest, BusesFollowTheWantedReverbs)
{
    Room(-10.0f, 10.0f, 0xAu, 0.5f);
    Room(20.0f, 40.0f, 0xBu, 0.8f);
    Start(1);
    Tolva_Audio_Reverb* pxPreset = nullptr;
    bool bExists = false;
    pxPreset = Tolva_Audio_ReverbManagement::AddReverb("reverb_test_a", bExists);
    ASSERT_NE(pxPreset, nullptr);
    Tolva_Audio_ReverbBusManager const& rxBus = *Tolva_Audio_ReverbManagement::GetBusManager(0);
    // The first pass gives the listener's reverb the bus, which fades out
    // from nothing first: a voice in A sends s x (1 - level).
    Step();
    EXPECT_EQ(rxBus.GetTargetReverbID(), 0xAu);
    unsigned short usBus = 255;
    float fSend = 0.0f;
    ASSERT_TRUE(Tolva_Audio_ReverbManagement::GetVoiceSendLevel(Tolva_Vector_3(), usBus, fSend));
    EXPECT_EQ(usBus, 0);
    EXPECT_NEAR(fSend, 0.5f * 0.1f, 1e-5f);
    for (int i = 0; i < 20 && rxBus.GetCurrentReverbID() != 0xAu; ++i)
        Step();
    ASSERT_EQ(rxBus.GetCurrentReverbID(), 0xAu);
    // Switched at 0, rising: s x level.
    Step();
    ASSERT_TRUE(Tolva_Audio_ReverbManagement::GetVoiceSendLevel(Tolva_Vector_3(), usBus, fSend));
    EXPECT_NEAR(fSend, 0.5f * 0.1f, 1e-5f);
    for (int i = 0; i < 40 && rxBus.GetCurrentReverbLevel() < 1.0f; ++i)
        Step();
    EXPECT_EQ(rxBus.GetCurrentReverbLevel(), 1.0f);
    EXPECT_FALSE(rxBus.IsIdle());  // held 2 s once full

    // The listener walks into B; loud voices there make it wanted once the
    // hold has passed (A's hold is not renewed while B outweighs it).
    Tolva_Audio_System::GetListener(0)->SetPosition(Tolva_Vector_3(30.0f, 0.0f, 0.0f));
    for (int i = 0; i < 25; ++i)
        Step();
    EXPECT_EQ(rxBus.GetTargetReverbID(), 0xBu);
    EXPECT_EQ(rxBus.GetCurrentReverbID(), 0xAu);
    // Fading out towards B: a voice in B sends s x (1 - level).
    ASSERT_TRUE(Tolva_Audio_ReverbManagement::GetVoiceSendLevel(Tolva_Vector_3(30.0f, 0.0f, 0.0f), usBus, fSend));
    EXPECT_NEAR(fSend, 0.8f * (1.0f - rxBus.GetCurrentReverbLevel()), 1e-6f);
    for (int i = 0; i < 20 && rxBus.GetCurrentReverbID() != 0xBu; ++i)
        Step();
    EXPECT_EQ(rxBus.GetCurrentReverbID(), 0xBu);
    EXPECT_EQ(rxBus.GetCurrentReverbLevel(), 0.0f);
    // A voice in A now has no bus.
    EXPECT_FALSE(Tolva_Audio_ReverbManagement::GetVoiceSendLevel(Tolva_Vector_3(), usBus, fSend));
    float fLevel = 0.0f;
    Tolva_Audio_Reverb xReverb;
    Tolva_Audio_ReverbManagement::GetCurrentReverb(xReverb, fLevel);
    EXPECT_EQ(xReverb, Tolva_Audio_Reverb::GetReferenceReverb());  // 0xB names no preset

    // Once full, every pass that still wants B renews the hold.
    for (int i = 0; i < 60; ++i)
        Step();
    EXPECT_EQ(rxBus.GetCurrentReverbLevel(), 1.0f);
    EXPECT_FALSE(rxBus.IsIdle());
    Tolva_Audio_ReverbManagement::Reset();
    EXPECT_EQ(rxBus.GetCurrentReverbID(), 0u);
    EXPECT_EQ(Tolva_Audio_ReverbManagement::GetNumContributions(), 0u);
}

// The ring keeps the newest 128; a pass with more than 16 reverbs keeps 16.
TEST_F(Tolva_Audio_ReverbManagementTest, ContributionsAndPassLimits)
{
    for (unsigned int u = 0; u < 20; ++u)
        Room(100.0f * static_cast<float>(u) - 5.0f, 100.0f * static_cast<float>(u) + 5.0f, 0x100u + u, 1.0f);
    Start(2);
    for (unsigned int u = 0; u < 200; ++u)
        Tolva_Audio_ReverbManagement::AddPerFrameReverbContribution(Tolva_Vector_3(100.0f * static_cast<float>(u % 20), 0.0f, 0.0f), 1.0f);
    EXPECT_EQ(Tolva_Audio_ReverbManagement::GetNumContributions(), 128u);
    Step();
    EXPECT_EQ(Tolva_Audio_ReverbManagement::GetNumContributions(), 128u);
    // The listener's own reverb (volume 0, weight 1000) wins bus 0; the
    // next most wanted of the 16 a pass keeps takes bus 1.
    EXPECT_EQ(Tolva_Audio_ReverbManagement::GetBusManager(0)->GetTargetReverbID(), 0x100u);
    EXPECT_NE(Tolva_Audio_ReverbManagement::GetBusManager(1)->GetTargetReverbID(), 0u);
}
} // namespace tolva_audio_reverb_test
