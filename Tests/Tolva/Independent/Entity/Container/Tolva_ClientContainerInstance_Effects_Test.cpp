#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Effects.h"

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_EffectsTestAccess.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ContainerTestSupport.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerInterface_ClientInstance.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tolva_client_container_instance_effects_test
{
namespace S = tolva_container_test_support;
namespace CK = Tolva_ContainerClass;
using Collection = Tolva_ClientContainerInstance_Collection;

// Records what the sound parts ask of the sound events.
struct RecordingSounds final : Tolva_Sound_Event_System::Placeholder
{
    void PlayEvent(Tolva_Sound_Event const* pxEvent, int* piHandle, Tolva_Vector_3 const*, float, unsigned int, float) override
    {
        xLog.push_back("play " + std::to_string(pxEvent->GetHash()));
        if (piHandle)
        {
            *piHandle = iNext;
            xPlaying[iNext] = true;
            xVolume[iNext++] = 1.0f;
        }
    }
    bool IsPlaying(int iHandle) override { return xPlaying[iHandle]; }
    void Release(int iHandle) override { xLog.push_back("release " + std::to_string(iHandle)); }
    void Stop(int iHandle, float fFade, bool) override
    {
        xLog.push_back("stop " + std::to_string(iHandle) + " fade " + std::to_string(fFade));
        xPlaying[iHandle] = false;
    }
    void SetVolumeScale(int iHandle, float fScale) override { xVolume[iHandle] = fScale; }
    float GetVolumeScale(int iHandle) override { return xVolume[iHandle]; }

    std::vector<std::string> xLog;
    std::map<int, bool> xPlaying;
    std::map<int, float> xVolume;
    int iNext = 1;
};

class EffectsFixture : public S::ContainerFixture
{
protected:
    static constexpr unsigned int kuEvent = 0x5E5Eu;

    void SetUp() override
    {
        S::ContainerFixture::SetUp();
        Tolva_Sound_Event_System::s_pxPlaceholder = &m_xSounds;
        bool bExists = false;
        Tolva_Sound_Event_Storage::CreateEvent("ContainerTest.Event", bExists, kuEvent);
        m_xSavedGenerator = Tolva_Random::s_xSharedGenerator;
        Tolva_Audio_System::GetListener(0)->SetActive(true);
        Tolva_Audio_System::GetListener(0)->SetPosition(Tolva_Vector_3());
    }
    void TearDown() override
    {
        if (m_pxRoot)
            Destroy();
        m_pxInterface.reset();
        Tolva_Audio_System::GetListener(0)->SetActive(false);
        Tolva_Audio_System::GetListener(0)->SetPosition(Tolva_Vector_3());
        Tolva_Random::s_xSharedGenerator = m_xSavedGenerator;
        Tolva_Sound_Event_Storage::Clear();
        Tolva_Sound_Event_System::s_pxPlaceholder = nullptr;
        S::ContainerFixture::TearDown();
    }
    // Root collection 1, built, initialised and placed at the position.
    Collection* Build(Tolva_Vector_3 const& rxAt = Tolva_Vector_3())
    {
        m_pxInterface = std::make_unique<Tolva_ContainerInterface_ClientInstance>();
        m_pxRoot = static_cast<Collection*>(Tolva_Container_System::CreateClientInstance(1u, m_pxInterface.get(), nullptr));
        if (!m_pxRoot)
            return nullptr;
        m_pxInterface->SetRoot(m_pxRoot);
        m_pxRoot->ChangeState(State(Tolva_ContainerStateHash::kuOn));
        Tolva_ContainerInstance_Properties xProperties;
        m_pxRoot->Initialise(nullptr, xProperties);
        m_pxRoot->TeleportAndInitialise(rxAt, Tolva_Matrix_3x3());
        return m_pxRoot;
    }
    void Destroy()
    {
        Tolva_Container_System::DestroyClientInstance(m_pxRoot);
        m_pxInterface->SetRoot(nullptr);
        m_pxRoot = nullptr;
    }
    static void RunTo(float fTime)
    {
        Tolva_TimersTestAccess::SetLocalScaledTime(fTime);
        Tolva_Container_System::Update();
    }
    static Tolva_Container_SoundEvent* AddSound(unsigned int uHash, unsigned int uFlags, float fDelay = 0.0f)
    {
        auto* const pxSound = Add<Tolva_Container_SoundEvent>(CK::kuSoundEvent, uHash);
        pxSound->m_uSoundEventHash = kuEvent;
        pxSound->m_uSoundFlags = uFlags;
        pxSound->m_fStartDelay = fDelay;
        return pxSound;
    }
    template <class T>
    T* Child(unsigned int uIndex)
    {
        return static_cast<T*>(m_pxRoot->GetChild(uIndex));
    }

    RecordingSounds m_xSounds;
    Tolva_RandomGenerator m_xSavedGenerator;
    std::unique_ptr<Tolva_ContainerInterface_ClientInstance> m_pxInterface;
    Collection* m_pxRoot = nullptr;
};
} // namespace tolva_client_container_instance_effects_test

using Tolva_ClientContainerInstanceEffectsTest = tolva_client_container_instance_effects_test::EffectsFixture;
namespace CK = Tolva_ContainerClass;
using Sound = Tolva_ClientContainerInstance_SoundEvent;

TEST_F(Tolva_ClientContainerInstanceEffectsTest, ASoundPlaysAfterItsDelayAndAOneShotSwitchesItselfOff)
{
    AddCollection(1u, {2u});
    AddSound(2u, 0x2u, 1.5f);   // uses the strobe as a volume switch
    ASSERT_NE(Build(), nullptr);
    RunTo(1.0f);
    EXPECT_TRUE(m_xSounds.xLog.empty());
    RunTo(1.5f);
    ASSERT_EQ(m_xSounds.xLog, (std::vector<std::string>{"play 24158"}));
    Sound* const pxSound = Child<Sound>(0);
    EXPECT_EQ(pxSound->GetHandle(), 1);

    // The strobe turns the volume off and on while it plays.
    m_pxRoot->SetStrobe(false);
    EXPECT_EQ(m_xSounds.xVolume[1], 0.0f);
    m_pxRoot->SetStrobe(true);
    EXPECT_EQ(m_xSounds.xVolume[1], 1.0f);

    // Finished: the handle goes and the part disables itself, so the next
    // strobe pulse plays nothing.
    m_xSounds.xPlaying[1] = false;
    RunTo(2.0f);
    EXPECT_EQ(pxSound->GetHandle(), -1);
    EXPECT_TRUE(pxSound->IsDisabled());
    m_pxRoot->SetStrobe(false);
    m_pxRoot->SetStrobe(true);
    RunTo(9.0f);
    EXPECT_EQ(m_xSounds.xLog, (std::vector<std::string>{"play 24158", "release 1"}));
}

TEST_F(Tolva_ClientContainerInstanceEffectsTest, TriggerShapesTestTheListenerOffset)
{
    struct Case
    {
        unsigned int uShape;
        Tolva_Vector_3 xListener;
        bool bIn;
    };
    // Size 2; the part sits at the origin.
    Case const axCases[] = {
        {Sound::kuShapeSphere, {1.9f, 0.0f, 0.0f}, true},    {Sound::kuShapeSphere, {1.5f, 1.5f, 0.0f}, false},
        {Sound::kuShapeCylinder, {1.0f, 50.0f, 1.0f}, true}, // the height is ignored
        {Sound::kuShapeCylinder, {1.5f, 0.0f, 1.5f}, false}, {Sound::kuShapeCube, {1.9f, 1.9f, -1.9f}, true},
        {Sound::kuShapeCube, {1.9f, 2.1f, 0.0f}, false},     {3u, {0.0f, 0.0f, 0.0f}, false},
    };
    AddCollection(1u, {2u});
    Tolva_Container_SoundEvent* const pxDefinition = AddSound(2u, Sound::kuFlagUseTriggerShape);
    pxDefinition->m_fTriggerSize = 2.0f;
    ASSERT_NE(Build(), nullptr);
    Sound const* const pxSound = Child<Sound>(0);
    for (Case const& rxCase : axCases)
    {
        pxDefinition->m_uTriggerShape = rxCase.uShape;
        Tolva_Audio_System::GetListener(0)->SetPosition(rxCase.xListener);
        EXPECT_EQ(pxSound->IsInTriggerRange(), rxCase.bIn) << "shape " << rxCase.uShape << " at " << rxCase.xListener.x << ","
                                                            << rxCase.xListener.y << "," << rxCase.xListener.z;
    }
    // The cylinder and cube need an active listener.
    pxDefinition->m_uTriggerShape = Sound::kuShapeCube;
    Tolva_Audio_System::GetListener(0)->SetPosition(Tolva_Vector_3());
    Tolva_Audio_System::GetListener(0)->SetActive(false);
    EXPECT_FALSE(pxSound->IsInTriggerRange());
}

TEST_F(Tolva_ClientContainerInstanceEffectsTest, ARetriggeringSoundPlaysAgainOnEachEntryButNotWhilePlaying)
{
    AddCollection(1u, {2u});
    Tolva_Container_SoundEvent* const pxDefinition =
        AddSound(2u, Sound::kuFlagWaitForListener | Sound::kuFlagUseTriggerShape | 0x20u /* retrigger on enter */);
    pxDefinition->m_fTriggerSize = 5.0f;
    Tolva_Audio_System::GetListener(0)->SetPosition(Tolva_Vector_3(20.0f, 0.0f, 0.0f));
    ASSERT_NE(Build(), nullptr);
    float fTime = 0.0f;
    auto const fnStep = [&](float fX) {
        Tolva_Audio_System::GetListener(0)->SetPosition(Tolva_Vector_3(fX, 0.0f, 0.0f));
        RunTo(fTime += 0.1f);   // the tick registers the start timer
        RunTo(fTime += 0.1f);   // which fires on the next update
    };
    fnStep(20.0f);
    EXPECT_TRUE(m_xSounds.xLog.empty());
    fnStep(1.0f);
    EXPECT_EQ(m_xSounds.xLog.size(), 1u);
    // Out and in again while the first still plays: nothing new.
    fnStep(20.0f);
    fnStep(1.0f);
    EXPECT_EQ(m_xSounds.xLog.size(), 1u);
    m_xSounds.xPlaying[1] = false;
    fnStep(1.0f);   // finished, but the listener has not left since
    fnStep(20.0f);
    fnStep(1.0f);
    EXPECT_EQ(m_xSounds.xLog, (std::vector<std::string>{"play 24158", "release 1", "play 24158"}));
    EXPECT_FALSE(Child<Sound>(0)->IsDisabled());
}

TEST_F(Tolva_ClientContainerInstanceEffectsTest, StrobeTriggeredSoundsRestartWithAShortFade)
{
    AddCollection(1u, {2u});
    AddSound(2u, 0x2u | 0x8u | 0x20u);   // use strobe, trigger on it, retrigger on enter
    ASSERT_NE(Build(), nullptr);
    RunTo(0.5f);
    EXPECT_TRUE(m_xSounds.xLog.empty());   // the start timer leaves it to the strobe
    m_pxRoot->SetStrobe(true);
    m_pxRoot->SetStrobe(false);
    m_pxRoot->SetStrobe(true);
    EXPECT_EQ(m_xSounds.xLog, (std::vector<std::string>{"play 24158", "stop 1 fade 0.250000", "play 24158"}));
}

TEST_F(Tolva_ClientContainerInstanceEffectsTest, TransitionOnlySoundsStaySilentWhenTheContainerIsCreated)
{
    AddCollection(1u, {2u});
    AddSound(2u, 0x1u);
    Tolva_Container_System::s_bDoingCreate = true;
    ASSERT_NE(Build(), nullptr);
    Tolva_Container_System::s_bDoingCreate = false;
    RunTo(5.0f);
    EXPECT_TRUE(Child<Sound>(0)->IsDisabled());
    EXPECT_TRUE(m_xSounds.xLog.empty());
    Destroy();
    // Built by a state change instead, it plays.
    ASSERT_NE(Build(), nullptr);
    RunTo(6.0f);
    EXPECT_EQ(m_xSounds.xLog.size(), 1u);
}

TEST_F(Tolva_ClientContainerInstanceEffectsTest, DeletedSoundsStopOnlyWhenAsked)
{
    struct Case
    {
        unsigned int uFlags;
        bool bSilent;
        char const* szLast;
    };
    Case const axCases[] = {
        {0x0u, false, "release 1"},
        {0x200u, false, "stop 1 fade -1.000000"},
        {0x200u, true, "stop 1 fade 0.000000"},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Container_System::Reset();
        m_xSounds = tolva_client_container_instance_effects_test::RecordingSounds();
        AddCollection(1u, {2u});
        AddSound(2u, rxCase.uFlags);
        ASSERT_NE(Build(), nullptr);
        RunTo(0.0f);
        if (rxCase.bSilent)
            m_xSounds.xVolume[1] = 0.0f;
        Destroy();
        ASSERT_FALSE(m_xSounds.xLog.empty());
        EXPECT_EQ(m_xSounds.xLog.back(), rxCase.szLast) << rxCase.uFlags;
    }
}

TEST_F(Tolva_ClientContainerInstanceEffectsTest, StrobesSwitchTheirCollectionOnTheirTimes)
{
    AddCollection(1u, {2u, 3u});
    auto* const pxStrobe = Add<Tolva_Container_Strobe>(CK::kuStrobe, 2u);
    pxStrobe->m_fMinTimeOn = pxStrobe->m_fMaxTimeOn = 1.0f;
    pxStrobe->m_fMinTimeOff = pxStrobe->m_fMaxTimeOff = 0.5f;
    Add<Tolva_Container_Corona>(CK::kuCorona, 3u);   // a light that follows the strobe
    ASSERT_NE(Build(), nullptr);
    Tolva_ClientContainerInstance const* const pxLight = m_pxRoot->GetChild(1);
    struct Step
    {
        float fTime;
        bool bOn;
    };
    for (Step const& rxStep : {Step{0.99f, true}, Step{1.0f, false}, Step{1.49f, false}, Step{1.5f, true}, Step{2.49f, true},
                               Step{2.5f, false}, Step{3.0f, true}})
    {
        RunTo(rxStep.fTime);
        EXPECT_EQ(pxLight->HasFlag(Tolva_ClientContainerInstance::kuFlagStrobeOn), rxStep.bOn) << rxStep.fTime;
    }
    EXPECT_EQ(Tolva_Container_System::GetNumTimers(), 1u);
}

TEST_F(Tolva_ClientContainerInstanceEffectsTest, GraphColoursFollowTheirCurve)
{
    using Graph = Tolva_ClientContainerInstance_GraphColour;
    struct Case
    {
        unsigned int uFlags;
        float fTime;
        float fCurve;
    };
    Case const axCases[] = {
        {Graph::kuFlagLoop, 0.0f, 0.75f}, {Graph::kuFlagLoop, 2.0f, 0.25f}, {Graph::kuFlagLoop, 4.0f, 0.75f},
        {0u, 0.0f, 0.0f},                 {0u, 2.0f, 0.5f},                 {0u, 4.0f, 1.0f},
        {0u, 9.0f, 1.0f},
    };
    AddCollection(1u, {2u});
    auto* const pxDefinition = Add<Tolva_Container_GraphColour>(CK::kuGraphColour, 2u);
    pxDefinition->m_xParam.m_fPeriod = 4.0f;
    // Red and spread read the curve time; green half of it.
    pxDefinition->m_xParam.m_xColourGraph.Initialise(64, Tolva_RGBA(0, 0, 0, 0), Tolva_RGBA(1, 0.5f, 1, 1), 0.0f, 1.0f);
    ASSERT_NE(Build(), nullptr);
    Graph* const pxGraph = Child<Graph>(0);
    Tolva_ClientContainerInstance_GraphColourTestAccess::SetPhase(*pxGraph, 0.75f);
    unsigned int uFrame = 10;
    for (Case const& rxCase : axCases)
    {
        pxDefinition->m_xParam.m_uFlags = rxCase.uFlags | Graph::kuChannelColour | Graph::kuChannelSpread;
        Tolva_TimersTestAccess::SetLocalScaledTime(rxCase.fTime);
        Tolva_TimersTestAccess::SetFrameNumber(++uFrame);
        EXPECT_NEAR(pxGraph->GetCurveTime(), rxCase.fCurve, 1e-5f) << rxCase.uFlags << " at " << rxCase.fTime;
        Tolva_Container_GraphColour_Output xOut;
        ASSERT_TRUE(m_pxRoot->GetGraphColour(xOut));
        EXPECT_NEAR(xOut.m_afValues[1], rxCase.fCurve, 1e-3f);
        EXPECT_NEAR(xOut.m_afValues[2], rxCase.fCurve * 0.5f, 1e-3f);
        EXPECT_NEAR(xOut.m_afValues[4], rxCase.fCurve, 1e-3f);
        EXPECT_EQ(xOut.m_afValues[0], 1.0f);   // no flicker channel
    }
    // Within one frame the first answer is kept.
    Tolva_Container_GraphColour_Output xFirst;
    ASSERT_TRUE(m_pxRoot->GetGraphColour(xFirst));
    Tolva_TimersTestAccess::SetLocalScaledTime(2.0f);
    Tolva_Container_GraphColour_Output xAgain;
    ASSERT_TRUE(m_pxRoot->GetGraphColour(xAgain));
    EXPECT_EQ(xAgain.m_afValues[1], xFirst.m_afValues[1]);
    // No channel: false, the output untouched.
    pxDefinition->m_xParam.m_uFlags = Graph::kuFlagLoop;
    Tolva_Container_GraphColour_Output xNone;
    EXPECT_FALSE(m_pxRoot->GetGraphColour(xNone));
    EXPECT_EQ(xNone.m_afValues[1], 1.0f);
}

TEST_F(Tolva_ClientContainerInstanceEffectsTest, GraphColoursOfOneCollectionMultiply)
{
    using Graph = Tolva_ClientContainerInstance_GraphColour;
    AddCollection(1u, {2u, 3u});
    for (unsigned int const uHash : {2u, 3u})
    {
        auto* const pxDefinition = Add<Tolva_Container_GraphColour>(CK::kuGraphColour, uHash);
        pxDefinition->m_xParam.m_uFlags = Graph::kuChannelColour | Graph::kuFlagLoop;
        pxDefinition->m_xParam.m_xColourGraph.Initialise(8, Tolva_RGBA(0.5f, 0.5f, 0.5f, 1), Tolva_RGBA(0.5f, 0.5f, 0.5f, 1), 0.0f, 1.0f);
    }
    ASSERT_NE(Build(), nullptr);
    Tolva_Container_GraphColour_Output xOut;
    ASSERT_TRUE(m_pxRoot->GetGraphColour(xOut));
    EXPECT_NEAR(xOut.m_afValues[1], 0.25f, 1e-5f);
    EXPECT_NEAR(xOut.m_afValues[3], 0.25f, 1e-5f);
    EXPECT_EQ(xOut.m_afValues[4], 1.0f);
}

TEST_F(Tolva_ClientContainerInstanceEffectsTest, FlickerStaysBetweenItsFloorAndOneAndStopsWhilePaused)
{
    using Graph = Tolva_ClientContainerInstance_GraphColour;
    AddCollection(1u, {2u});
    auto* const pxDefinition = Add<Tolva_Container_GraphColour>(CK::kuGraphColour, 2u);
    pxDefinition->m_xParam.m_uFlags = Graph::kuChannelFlicker | Graph::kuFlagLoop;
    pxDefinition->m_xParam.m_xIntensityGraph.Initialise(8, 0.6f, 0.6f, 0.0f, 1.0f);
    ASSERT_NE(Build(), nullptr);
    Graph* const pxGraph = Child<Graph>(0);
    Tolva_Timers::SetGameTimeScale(1.0f);
    for (unsigned int uFrame = 1; uFrame < 50; ++uFrame)
    {
        Tolva_TimersTestAccess::SetFrameNumber(uFrame);
        Tolva_Container_GraphColour_Output xOut;
        ASSERT_TRUE(pxGraph->GetGraphColour(xOut));
        EXPECT_GE(xOut.m_afValues[0], 0.4f - 1e-5f);
        EXPECT_LE(xOut.m_afValues[0], 1.0f);
    }
    // The bounds: the floor as the lowest intensity, the highest untouched.
    Tolva_TimersTestAccess::SetFrameNumber(100);
    Tolva_Container_GraphColour_Output xCurrent, xMin, xMax;
    ASSERT_TRUE(pxGraph->GetGraphColour(xCurrent, xMin, xMax, false));
    EXPECT_NEAR(xMin.m_afValues[0], 0.4f, 1e-5f);
    EXPECT_EQ(xMax.m_afValues[0], 1.0f);

    Tolva_Timers::SetSystemPause(true);
    Tolva_TimersTestAccess::SetFrameNumber(101);
    Tolva_Container_GraphColour_Output xPaused;
    ASSERT_TRUE(pxGraph->GetGraphColour(xPaused));
    EXPECT_EQ(xPaused.m_afValues[0], 1.0f);
    Tolva_Timers::SetSystemPause(false);
}
