/*
 * Drives the sound, strobe, graph colour, particle, corona and light shaft parts of a container
 * tree and checks what they ask of the systems behind them. The fixture installs recorders in
 * place of the sound, particle and corona systems; each hands out handles and, for sounds and
 * particles, writes a log. A test adds definitions, builds the tree, moves time on with RunTo or
 * switches the strobe, then compares the log or the part's state. Definitions stay readable by the
 * live parts, so several tests change one after the build. The recorders must outlive the tree,
 * whose parts still call them while being destroyed.
 */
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
#include "Tolva/Independent/Entity/DynamicLight/Tolva_DynamicLight_Neighbours.h"
#include "Tolva/Independent/SpecialFX/Tolva_Corona.h"
#include "Tolva/Independent/SpecialFX/Tolva_LightShaft.h"
#include "Tolva/Independent/SpecialFX/Tolva_LightShaft_System.h"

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
    // The log takes the event's hash in decimal, so kuEvent, 0x5E5E, appears as "play 24158". A
    // caller that passes no handle pointer gets a log entry but no handle and no playing state.
    void PlayEvent(Tolva_Sound_Event const* pxEvent, int* piHandle, Tolva_Vector_3 const*, float, unsigned int, float) override
    {
        xLog.push_back("play " + std::to_string(pxEvent->GetHash()));
        if (piHandle)
        {
            *piHandle = iNext;
            // The new sound counts as playing at full volume until a test clears xPlaying[handle],
            // which is how a sound is made to finish.
            xPlaying[iNext] = true;
            xVolume[iNext++] = 1.0f;
        }
    }
    // Indexing the map adds an entry for an unknown handle, so such a handle reads as not playing;
    // GetVolumeScale gives 0 for one in the same way.
    bool IsPlaying(int iHandle) override { return xPlaying[iHandle]; }
    // Only logged: releasing gives up the handle and leaves the playing state alone, unlike Stop.
    void Release(int iHandle) override { xLog.push_back("release " + std::to_string(iHandle)); }
    void Stop(int iHandle, float fFade, bool) override
    {
        // std::to_string writes six decimals, hence expected texts such as "fade 0.250000".
        xLog.push_back("stop " + std::to_string(iHandle) + " fade " + std::to_string(fFade));
        xPlaying[iHandle] = false;
    }
    // Not logged, so strobe changes to the volume can be checked through xVolume without
    // disturbing the expected log.
    void SetVolumeScale(int iHandle, float fScale) override { xVolume[iHandle] = fScale; }
    float GetVolumeScale(int iHandle) override { return xVolume[iHandle]; }

    std::vector<std::string> xLog;
    std::map<int, bool> xPlaying;
    std::map<int, float> xVolume;
    // Handles start at 1 and count up, so the first sound of a fresh recorder is always 1.
    int iNext = 1;
};

// Records the effects the particle parts start and stop.
struct RecordingEffects final : Tolva_PFX_EffectHost
{
    unsigned int Create(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const&, unsigned int uHash, Tolva_PFX_Volume const*,
                        uint16_t usFlags, unsigned int, Tolva_PFX_Effect_PostCreateFunctor* pxFunctor) override
    {
        unsigned int const uHandle = uNext++;
        xLive[uHandle] = std::make_unique<Tolva_PFX_Effect>();
        // The effect is already stored when the functor runs, so whatever it sets, such as the
        // render type, can be read back through GetEffect.
        if (pxFunctor)
            pxFunctor->PostCreate(xLive[uHandle].get());
        // The mask is written in decimal and the x position is cut to a whole number; tests use
        // whole positions so that nothing is lost.
        xLog.push_back("create " + std::to_string(uHandle) + " " + std::to_string(uHash) + " mask " + std::to_string(usFlags) + " at " +
                       std::to_string(static_cast<int>(rxPosition.x)));
        return uHandle;
    }
    Tolva_PFX_Effect* GetEffect(unsigned int uHandle) override
    {
        // Null stands for an effect that has ended. Tests clear xLive to act out an effect that
        // runs out by itself.
        auto const it = xLive.find(uHandle);
        return it == xLive.end() ? nullptr : it->second.get();
    }
    void StopEffect(unsigned int uHandle, bool bAtOnce) override
    {
        xLog.push_back("stop " + std::to_string(uHandle) + (bAtOnce ? " now" : " gently"));
        // Erasing destroys the effect, so pointers from GetEffect must not be kept across a stop.
        xLive.erase(uHandle);
    }
    void SetEffectPosition(unsigned int& ruHandle, Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const&, bool bTeleport) override
    {
        xLog.push_back("move " + std::to_string(ruHandle) + " to " + std::to_string(static_cast<int>(rxPosition.x)) + (bTeleport ? " teleport" : ""));
    }
    void SetEffectInvisibleByAttachment(unsigned int uHandle, bool bInvisible) override
    {
        xLog.push_back((bInvisible ? "hide " : "show ") + std::to_string(uHandle));
    }
    std::vector<std::string> xLog;
    std::map<unsigned int, std::unique_ptr<Tolva_PFX_Effect>> xLive;
    unsigned int uNext = 1;
};

// Coronas from a plain pool.
struct RecordingCoronas final : Tolva_DynamicLight_Neighbours
{
    int CreateCorona() override
    {
        // Adding a corona may move the vector's storage, so a pointer from GetCorona holds only
        // until the next CreateCorona.
        xCoronas.emplace_back();
        return static_cast<int>(xCoronas.size()) - 1;
    }
    void DestroyCorona(int& riIndex) override
    {
        // The slot stays in the pool, which keeps the other indices valid; only the caller's index
        // is set to -1.
        ++uDestroyed;
        riIndex = -1;
    }
    Tolva_Corona* GetCorona(int iIndex) override
    {
        return iIndex >= 0 && iIndex < static_cast<int>(xCoronas.size()) ? &xCoronas[static_cast<size_t>(iIndex)] : nullptr;
    }
    std::vector<Tolva_Corona> xCoronas;
    unsigned int uDestroyed = 0;
};

// Installs the recorders for one test and puts the shared state back afterwards. The recorders are
// members, so the systems must let go of their addresses before the fixture is destroyed.
class EffectsFixture : public S::TreeFixture
{
protected:
    static constexpr unsigned int kuEvent = 0x5E5Eu;

    void SetUp() override
    {
        // The base fixture comes first, and the systems must be in place before a test builds
        // parts that call them.
        S::TreeFixture::SetUp();
        Tolva_LightShaft_System::Initialise();
        Tolva_Sound_Event_System::s_pxPlaceholder = &m_xSounds;
        Tolva_PFX_EffectHost::Set(&m_xEffects);
        Tolva_DynamicLight_Neighbours::Set(&m_xCoronas);
        bool bExists = false;
        Tolva_Sound_Event_Storage::CreateEvent("ContainerTest.Event", bExists, kuEvent);
        // Strobes, flicker and particle repeats draw random numbers; the shared generator is saved
        // so that these tests do not shift the sequence seen by others.
        m_xSavedGenerator = Tolva_Random::s_xSharedGenerator;
        // Some trigger shapes refuse an inactive listener, so listener 0 starts active and at the
        // origin.
        Tolva_Audio_System::GetListener(0)->SetActive(true);
        Tolva_Audio_System::GetListener(0)->SetPosition(Tolva_Vector_3());
    }
    void TearDown() override
    {
        // The tree goes while the recorders are still installed, because parts release sounds,
        // effects and coronas as they are destroyed. A test that already called Destroy leaves no
        // root and skips this.
        if (m_pxRoot)
            DestroyTree();
        Tolva_Audio_System::GetListener(0)->SetActive(false);
        Tolva_Audio_System::GetListener(0)->SetPosition(Tolva_Vector_3());
        Tolva_Random::s_xSharedGenerator = m_xSavedGenerator;
        Tolva_Sound_Event_Storage::Clear();
        Tolva_Sound_Event_System::s_pxPlaceholder = nullptr;
        Tolva_PFX_EffectHost::Set(nullptr);
        Tolva_DynamicLight_Neighbours::Set(nullptr);
        Tolva_LightShaft_System::Shutdown();
        S::TreeFixture::TearDown();
    }
    void Destroy() { DestroyTree(); }
    // Returns the definition so that a test can go on to set, or later change, the trigger size
    // and shape.
    static Tolva_Container_SoundEvent* AddSound(unsigned int uHash, unsigned int uFlags, float fDelay = 0.0f)
    {
        auto* const pxSound = Add<Tolva_Container_SoundEvent>(CK::kuSoundEvent, uHash);
        pxSound->m_uSoundEventHash = kuEvent;
        pxSound->m_uSoundFlags = uFlags;
        pxSound->m_fStartDelay = fDelay;
        return pxSound;
    }

    RecordingSounds m_xSounds;
    RecordingEffects m_xEffects;
    RecordingCoronas m_xCoronas;
    Tolva_RandomGenerator m_xSavedGenerator;
};
} // namespace tolva_client_container_instance_effects_test

using Tolva_ClientContainerInstanceEffectsTest = tolva_client_container_instance_effects_test::EffectsFixture;
namespace CK = Tolva_ContainerClass;
using Sound = Tolva_ClientContainerInstance_SoundEvent;

TEST_F(Tolva_ClientContainerInstanceEffectsTest, ASoundPlaysAfterItsDelayAndAOneShotSwitchesItselfOff)
{
    AddCollection(1u, {2u});
    // A delay of 1.5 means nothing at 1.0 and a start at exactly 1.5, as the next steps check.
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
    // The strobe changes the volume scale only: the sound keeps its handle, and neither a stop nor
    // a second play is logged.
    EXPECT_EQ(m_xSounds.xVolume[1], 0.0f);
    m_pxRoot->SetStrobe(true);
    EXPECT_EQ(m_xSounds.xVolume[1], 1.0f);

    // Finished: the handle goes and the part disables itself, so the next
    // strobe pulse plays nothing.
    m_xSounds.xPlaying[1] = false;
    // The end is noticed during an update, not when the sound stops, so time has to move on before
    // the handle is released.
    RunTo(2.0f);
    EXPECT_EQ(pxSound->GetHandle(), -1);
    EXPECT_TRUE(pxSound->IsDisabled());
    m_pxRoot->SetStrobe(false);
    m_pxRoot->SetStrobe(true);
    // Runs far past the 1.5 second delay to show that no start timer was set again.
    RunTo(9.0f);
    EXPECT_EQ(m_xSounds.xLog, (std::vector<std::string>{"play 24158", "release 1"}));
}

// Asks the part directly, without running time, so that only the shape test is covered and no
// sound needs to start.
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
        // The part reads its definition at each call, so one built tree can serve all the cases.
        pxDefinition->m_uTriggerShape = rxCase.uShape;
        Tolva_Audio_System::GetListener(0)->SetPosition(rxCase.xListener);
        EXPECT_EQ(pxSound->IsInTriggerRange(), rxCase.bIn) << "shape " << rxCase.uShape << " at " << rxCase.xListener.x << ","
                                                            << rxCase.xListener.y << "," << rxCase.xListener.z;
    }
    // The cylinder and cube need an active listener.
    pxDefinition->m_uTriggerShape = Sound::kuShapeCube;
    Tolva_Audio_System::GetListener(0)->SetPosition(Tolva_Vector_3());
    // The listener stays at the centre of the cube, so being inactive is the only reason left for
    // a refusal.
    Tolva_Audio_System::GetListener(0)->SetActive(false);
    EXPECT_FALSE(pxSound->IsInTriggerRange());
}

TEST_F(Tolva_ClientContainerInstanceEffectsTest, ARetriggeringSoundPlaysAgainOnEachEntryButNotWhilePlaying)
{
    AddCollection(1u, {2u});
    Tolva_Container_SoundEvent* const pxDefinition =
        AddSound(2u, Sound::kuFlagWaitForListener | Sound::kuFlagUseTriggerShape | 0x20u /* retrigger on enter */);
    pxDefinition->m_fTriggerSize = 5.0f;
    // Placed outside the range of 5 before the build, so that the later move to x = 1 is a true
    // entry.
    Tolva_Audio_System::GetListener(0)->SetPosition(Tolva_Vector_3(20.0f, 0.0f, 0.0f));
    ASSERT_NE(Build(), nullptr);
    float fTime = 0.0f;
    // One step moves the listener and then updates twice, since the first update only registers
    // the timer that the second one fires. The time is captured by reference, so steps follow one
    // another at 0.2 second intervals.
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
    // This entry is used up without a sound because handle 1 is still playing; it is not saved for
    // later.
    fnStep(1.0f);
    EXPECT_EQ(m_xSounds.xLog.size(), 1u);
    m_xSounds.xPlaying[1] = false;
    // The finished sound is released here, but staying inside is not an entry. Only the following
    // move out to 20 and back to 1 gives the second play.
    fnStep(1.0f);   // finished, but the listener has not left since
    fnStep(20.0f);
    fnStep(1.0f);
    EXPECT_EQ(m_xSounds.xLog, (std::vector<std::string>{"play 24158", "release 1", "play 24158"}));
    // Unlike a one-shot, a sound that can retrigger must stay enabled after it finishes.
    EXPECT_FALSE(Child<Sound>(0)->IsDisabled());
}

TEST_F(Tolva_ClientContainerInstanceEffectsTest, StrobeTriggeredSoundsRestartWithAShortFade)
{
    AddCollection(1u, {2u});
    AddSound(2u, 0x2u | 0x8u | 0x20u);   // use strobe, trigger on it, retrigger on enter
    ASSERT_NE(Build(), nullptr);
    RunTo(0.5f);
    EXPECT_TRUE(m_xSounds.xLog.empty());   // the start timer leaves it to the strobe
    // Switching on plays handle 1, switching off adds nothing to the log, and switching on again
    // finds handle 1 still playing, so it is faded out over 0.25 before the new play.
    m_pxRoot->SetStrobe(true);
    m_pxRoot->SetStrobe(false);
    m_pxRoot->SetStrobe(true);
    EXPECT_EQ(m_xSounds.xLog, (std::vector<std::string>{"play 24158", "stop 1 fade 0.250000", "play 24158"}));
}

TEST_F(Tolva_ClientContainerInstanceEffectsTest, TransitionOnlySoundsStaySilentWhenTheContainerIsCreated)
{
    AddCollection(1u, {2u});
    AddSound(2u, 0x1u);
    {
        // The scope covers the build only. The part decides then and stays disabled after the
        // scope has ended, so running on to 5 seconds does not start it.
        Tolva_Container_System::DoingCreateScope const xCreating;
        ASSERT_NE(Build(), nullptr);
    }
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
    // The fade depends on the volume at deletion: a sound that can be heard is stopped with -1,
    // one at volume 0 with 0. Without the 0x200 flag the handle is released and no stop is sent.
    Case const axCases[] = {
        {0x0u, false, "release 1"},
        {0x200u, false, "stop 1 fade -1.000000"},
        {0x200u, true, "stop 1 fade 0.000000"},
    };
    for (Case const& rxCase : axCases)
    {
        // Each case adds the hashes 1 and 2 again, so the containers of the last case are cleared
        // first.
        Tolva_Container_System::Reset();
        // Assigning a fresh recorder empties the log and restarts handles at 1, while the object
        // keeps the address that the sound system already holds.
        m_xSounds = tolva_client_container_instance_effects_test::RecordingSounds();
        AddCollection(1u, {2u});
        AddSound(2u, rxCase.uFlags);
        ASSERT_NE(Build(), nullptr);
        // With no start delay the timer is due at time 0, so this update starts the sound.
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
    // Equal minimum and maximum leave the random draw a single result, which makes the switching
    // times exact.
    pxStrobe->m_fMinTimeOn = pxStrobe->m_fMaxTimeOn = 1.0f;
    pxStrobe->m_fMinTimeOff = pxStrobe->m_fMaxTimeOff = 0.5f;
    Add<Tolva_Container_Corona>(CK::kuCorona, 3u);   // a light that follows the strobe
    ASSERT_NE(Build(), nullptr);
    // The strobe's state is read from its sibling, which shows that the strobe switches the whole
    // collection and not just itself.
    Tolva_ClientContainerInstance const* const pxLight = m_pxRoot->GetChild(1);
    struct Step
    {
        float fTime;
        bool bOn;
    };
    // On for 1 second and off for 0.5 gives changes at 1.0, 1.5, 2.5 and 3.0. The steps just
    // before a change show that it does not come early, and the change itself counts as reached.
    for (Step const& rxStep : {Step{0.99f, true}, Step{1.0f, false}, Step{1.49f, false}, Step{1.5f, true}, Step{2.49f, true},
                               Step{2.5f, false}, Step{3.0f, true}})
    {
        RunTo(rxStep.fTime);
        EXPECT_EQ(pxLight->HasFlag(Tolva_ClientContainerInstance::kuFlagStrobeOn), rxStep.bOn) << rxStep.fTime;
    }
    // Each switch leaves one timer for the next; a higher count would mean that they pile up.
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
    // With period 4 and phase 0.75, a looping curve at time 2 reads 2 / 4 + 0.75 = 1.25, which
    // wraps to 0.25. Without the loop flag the phase is left out and the result is held at 1, so
    // time 9 gives 1 and not 2.25.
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
    // The phase is otherwise drawn when the part is set up, so it is fixed here to make the
    // looping values predictable.
    Tolva_ClientContainerInstance_GraphColourTestAccess::SetPhase(*pxGraph, 0.75f);
    unsigned int uFrame = 10;
    for (Case const& rxCase : axCases)
    {
        pxDefinition->m_xParam.m_uFlags = rxCase.uFlags | Graph::kuChannelColour | Graph::kuChannelSpread;
        Tolva_TimersTestAccess::SetLocalScaledTime(rxCase.fTime);
        // The output is kept for the length of a frame, so each case needs a new frame number or
        // it would read the values of the case before.
        Tolva_TimersTestAccess::SetFrameNumber(++uFrame);
        EXPECT_NEAR(pxGraph->GetCurveTime(), rxCase.fCurve, 1e-5f) << rxCase.uFlags << " at " << rxCase.fTime;
        Tolva_Container_GraphColour_Output xOut;
        ASSERT_TRUE(m_pxRoot->GetGraphColour(xOut));
        // Slot 0 holds the flicker intensity, slots 1 to 3 the colour and slot 4 the spread.
        EXPECT_NEAR(xOut.m_afValues[1], rxCase.fCurve, 1e-3f);
        EXPECT_NEAR(xOut.m_afValues[2], rxCase.fCurve * 0.5f, 1e-3f);
        EXPECT_NEAR(xOut.m_afValues[4], rxCase.fCurve, 1e-3f);
        EXPECT_EQ(xOut.m_afValues[0], 1.0f);   // no flicker channel
    }
    // Within one frame the first answer is kept.
    Tolva_Container_GraphColour_Output xFirst;
    ASSERT_TRUE(m_pxRoot->GetGraphColour(xFirst));
    // The last case left the time at 9 and the curve at 1. Time 2 would give 0.5, so equal values
    // show that the stored answer was used.
    Tolva_TimersTestAccess::SetLocalScaledTime(2.0f);
    Tolva_Container_GraphColour_Output xAgain;
    ASSERT_TRUE(m_pxRoot->GetGraphColour(xAgain));
    EXPECT_EQ(xAgain.m_afValues[1], xFirst.m_afValues[1]);
    // No channel: false, the output untouched.
    pxDefinition->m_xParam.m_uFlags = Graph::kuFlagLoop;
    Tolva_Container_GraphColour_Output xNone;
    // The frame has not changed either, so the stored answer does not cover up the missing
    // channels. A new output holds 1 in its slots, which leaves a product unchanged.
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
        // Both ends of the graph are equal, so the colour is 0.5 at any curve time and the drawn
        // phases do not matter.
        pxDefinition->m_xParam.m_xColourGraph.Initialise(8, Tolva_RGBA(0.5f, 0.5f, 0.5f, 1), Tolva_RGBA(0.5f, 0.5f, 0.5f, 1), 0.0f, 1.0f);
    }
    ASSERT_NE(Build(), nullptr);
    Tolva_Container_GraphColour_Output xOut;
    ASSERT_TRUE(m_pxRoot->GetGraphColour(xOut));
    // Two graphs of 0.5 multiply to 0.25; an average or the last graph alone would give 0.5. The
    // spread stays at 1 because neither graph has that channel.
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
    // A flat graph of 0.6 sets how far the intensity may drop: the floor is 1 - 0.6 = 0.4.
    pxDefinition->m_xParam.m_xIntensityGraph.Initialise(8, 0.6f, 0.6f, 0.0f, 1.0f);
    ASSERT_NE(Build(), nullptr);
    Graph* const pxGraph = Child<Graph>(0);
    Tolva_Timers::SetGameTimeScale(1.0f);
    for (unsigned int uFrame = 1; uFrame < 50; ++uFrame)
    {
        // A new frame forces a new draw, so the loop tests 49 values against the bounds and not
        // one stored value 49 times.
        Tolva_TimersTestAccess::SetFrameNumber(uFrame);
        Tolva_Container_GraphColour_Output xOut;
        ASSERT_TRUE(pxGraph->GetGraphColour(xOut));
        EXPECT_GE(xOut.m_afValues[0], 0.4f - 1e-5f);
        EXPECT_LE(xOut.m_afValues[0], 1.0f);
    }
    // The bounds: the floor as the lowest intensity, the highest untouched.
    Tolva_TimersTestAccess::SetFrameNumber(100);
    Tolva_Container_GraphColour_Output xCurrent, xMin, xMax;
    // This form also gives the lowest and highest output that the flicker can reach, which do not
    // depend on the value drawn for this frame.
    ASSERT_TRUE(pxGraph->GetGraphColour(xCurrent, xMin, xMax, false));
    EXPECT_NEAR(xMin.m_afValues[0], 0.4f, 1e-5f);
    EXPECT_EQ(xMax.m_afValues[0], 1.0f);

    Tolva_Timers::SetSystemPause(true);
    // The frame must change as well, or the intensity stored for frame 100 could be returned in
    // place of the paused value of 1.
    Tolva_TimersTestAccess::SetFrameNumber(101);
    Tolva_Container_GraphColour_Output xPaused;
    ASSERT_TRUE(pxGraph->GetGraphColour(xPaused));
    EXPECT_EQ(xPaused.m_afValues[0], 1.0f);
    // The pause is global, so it is lifted here for the tests that follow.
    Tolva_Timers::SetSystemPause(false);
}

TEST_F(Tolva_ClientContainerInstanceEffectsTest, ParticleEffectsStartFromTheirTimerAndRepeatAtDrawnIntervals)
{
    AddCollection(1u, {2u});
    auto* const pxDefinition = Add<Tolva_Container_PFX>(CK::kuPFX, 2u);
    pxDefinition->m_xEffectData.m_uEffectHash = 0xEFu;
    pxDefinition->m_fStartDelay = 2.0f;
    ASSERT_NE(Build(Tolva_Vector_3(4, 0, 0)), nullptr);
    RunTo(1.9f);
    EXPECT_TRUE(m_xEffects.xLog.empty());
    RunTo(2.0f);
    RunTo(30.0f);
    // Repeat [0, 0]: once, shown to cameras 0 to 3.
    EXPECT_EQ(m_xEffects.xLog, (std::vector<std::string>{"create 1 239 mask 15 at 4"}));
    // With no repeat interval the start timer is the last one, so none may remain.
    EXPECT_EQ(Tolva_Container_System::GetNumTimers(), 0u);
    Destroy();
    EXPECT_EQ(m_xEffects.xLog.back(), "stop 1 now");

    // Repeat [1, 3]: each start kills the last at once, 1 to 3 s after it.
    m_xEffects.xLog.clear();
    pxDefinition->m_xEffectData.m_fRespawnDelayMin = 1.0f;
    pxDefinition->m_xEffectData.m_fRespawnDelayMax = 3.0f;
    // The clock stood at 30 after the first build; setting it back makes the start delay of 2
    // seconds count from zero again.
    Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
    ASSERT_NE(Build(), nullptr);
    std::vector<float> xStarts;
    for (float fTime = 0.0f; fTime < 20.0f; fTime += 0.05f)
    {
        // Only entries added by this update are searched, and rfind at position 0 matches the word
        // at the start of an entry, so stops are passed over.
        size_t const uBefore = m_xEffects.xLog.size();
        RunTo(fTime);
        for (size_t u = uBefore; u < m_xEffects.xLog.size(); ++u)
            if (m_xEffects.xLog[u].rfind("create", 0) == 0)
                xStarts.push_back(fTime);
    }
    // Starts at most 3 seconds apart, each seen up to 0.05 late, put the sixth at about 17.3 at
    // the latest, within the 20 seconds run.
    ASSERT_GE(xStarts.size(), 6u);
    // Time moves in steps of 0.05, so a start can be seen that much late; 0.051 adds a little for
    // rounding.
    EXPECT_NEAR(xStarts[0], 2.0f, 0.051f);
    for (size_t u = 1; u < xStarts.size(); ++u)
    {
        EXPECT_GE(xStarts[u] - xStarts[u - 1], 1.0f - 0.051f);
        EXPECT_LE(xStarts[u] - xStarts[u - 1], 3.0f + 0.051f);
    }
    EXPECT_EQ(m_xEffects.xLog[1], "stop 2 now");   // handles go on from the first build
    // Each repeat stops the effect before it, so only the newest is left alive however many were
    // started.
    EXPECT_EQ(m_xEffects.xLive.size(), 1u);
}

TEST_F(Tolva_ClientContainerInstanceEffectsTest, ParticleEffectsFollowOnlyWhenAttachedAndHideWithTheStrobe)
{
    using PFX = Tolva_ClientContainerInstance_PFX;
    AddCollection(1u, {2u});
    auto* const pxDefinition = Add<Tolva_Container_PFX>(CK::kuPFX, 2u);
    pxDefinition->m_xEffectData.m_uEffectHash = 0xEFu;
    pxDefinition->m_xEffectData.m_uFlags = 1u << 3;   // render type 4
    pxDefinition->m_uEffectFlags = PFX::kuEffectHideWithStrobe;
    ASSERT_NE(Build(), nullptr);
    RunTo(0.0f);
    PFX* const pxPart = Child<PFX>(0);
    ASSERT_EQ(pxPart->GetHandle(), 1u);
    // The definition holds the type as a bit, the effect as a number in a field from bit 12 up:
    // bit 3 becomes 4 << 12.
    EXPECT_EQ(m_xEffects.GetEffect(1)->GetFlags() & Tolva_PFX_Effect::kusRenderTypeMask, 4u << 12);
    m_pxRoot->OnPositionChange(Tolva_Vector_3(5, 0, 0), Tolva_Matrix_3x3(), true);
    // The part is told directly as well, so the lack of a move in the log does not depend on the
    // root passing its change on.
    pxPart->OnPositionChange(Tolva_Vector_3(5, 0, 0), Tolva_Matrix_3x3(), true);
    EXPECT_EQ(m_xEffects.xLog.size(), 1u);   // not attached: stays where it started
    pxPart->SetAttachedToMarkerPoint();
    // Once attached, both kinds of move reach the effect, and the log tells them apart by the word
    // "teleport".
    pxPart->TeleportTo(Tolva_Vector_3(6, 0, 0), Tolva_Matrix_3x3());
    pxPart->OnPositionChange(Tolva_Vector_3(7, 0, 0), Tolva_Matrix_3x3(), true);
    m_pxRoot->SetStrobe(false);
    m_pxRoot->SetStrobe(true);
    EXPECT_EQ(m_xEffects.xLog, (std::vector<std::string>{"create 1 239 mask 15 at 0", "move 1 to 6 teleport", "move 1 to 7", "hide 1",
                                                         "show 1"}));
    // An effect that ran out is forgotten when next looked at.
    m_xEffects.xLive.clear();
    // The strobe change makes the part look up handle 1, which no longer exists, and it drops the
    // handle to 0, the empty value for effects.
    m_pxRoot->SetStrobe(false);
    EXPECT_EQ(pxPart->GetHandle(), 0u);
}

TEST_F(Tolva_ClientContainerInstanceEffectsTest, TransitionOnlyEffectsMakeNothingWhileDisabled)
{
    AddCollection(1u, {2u});
    auto* const pxDefinition = Add<Tolva_Container_PFX>(CK::kuPFX, 2u);
    pxDefinition->m_xEffectData.m_uEffectHash = 0xEFu;
    pxDefinition->m_uEffectFlags = Tolva_ClientContainerInstance_PFX::kuEffectTransitionOnly;
    {
        // Built during activation, not during a state change, so the part is disabled and stays so
        // when the scope ends; time then runs on to show that no timer starts it later.
        Tolva_Container_System::DoingActivateScope const xActivating;
        ASSERT_NE(Build(), nullptr);
    }
    RunTo(5.0f);
    EXPECT_TRUE(m_xEffects.xLog.empty());
}

TEST_F(Tolva_ClientContainerInstanceEffectsTest, CoronasClampTheirColourAndHideWithTheStrobe)
{
    using Corona = Tolva_ClientContainerInstance_Corona;
    AddCollection(1u, {2u});
    auto* const pxDefinition = Add<Tolva_Container_Corona>(CK::kuCorona, 2u);
    // Each colour channel is limited to the range 0 to 100: 200 becomes 100, -1 becomes 0 and 50
    // stays as it is.
    pxDefinition->m_xParam.m_xColour = Tolva_RGBA(200.0f, -1.0f, 50.0f, 1.0f);
    pxDefinition->m_xParam.m_fRadius = 3.0f;
    // The third column is the facing direction, so this rotation must give a direction of (1, 0,
    // 0) below.
    Tolva_Matrix_3x3 const xFacingX = Tolva_Matrix_3x3::FromColumns(Tolva_Vector_3(0, 0, -1), Tolva_Vector_3(0, 1, 0), Tolva_Vector_3(1, 0, 0));
    ASSERT_NE(Build(Tolva_Vector_3(1, 2, 3)), nullptr);
    // Build is given only a position, so the rotation is set by a teleport to the same place.
    m_pxRoot->TeleportAndInitialise(Tolva_Vector_3(1, 2, 3), xFacingX);
    Corona* const pxPart = Child<Corona>(0);
    Tolva_Corona const* const pxCorona = pxPart->GetCorona();
    ASSERT_NE(pxCorona, nullptr);
    EXPECT_EQ(pxCorona->m_afColour[0], 100.0f);
    EXPECT_EQ(pxCorona->m_afColour[1], 0.0f);
    EXPECT_EQ(pxCorona->m_afColour[2], 50.0f);
    EXPECT_EQ(pxCorona->m_fSize, 3.0f);
    EXPECT_EQ(pxCorona->m_xPosition, Tolva_Vector_3(1, 2, 3));
    EXPECT_EQ(pxPart->GetDirection(), Tolva_Vector_3(1, 0, 0));
    // The definition's flags are left at their defaults, which already include hiding with the
    // strobe.
    m_pxRoot->SetStrobe(false);
    EXPECT_TRUE(pxCorona->m_uOptions & Tolva_Corona::kuOptionHidden);
    m_pxRoot->SetStrobe(true);
    EXPECT_FALSE(pxCorona->m_uOptions & Tolva_Corona::kuOptionHidden);
    // Without graph flags the graph leaves it alone; it runs as the
    // corona's pre-render functor.
    Tolva_Corona xCopy = *pxCorona;
    ASSERT_NE(xCopy.m_pxPreRenderFunctor, nullptr);
    xCopy.m_pxPreRenderFunctor->Execute(xCopy);
    EXPECT_EQ(xCopy.m_afColour[0], 100.0f);
    Destroy();
    // The part must give back the one corona it took; the pool still holds the slot, so the count
    // is what shows it.
    EXPECT_EQ(m_xCoronas.uDestroyed, 1u);
}

TEST_F(Tolva_ClientContainerInstanceEffectsTest, LightShaftsTakeTheirShapeFollowTheStrobeAndTakeGraphTints)
{
    using Shaft = Tolva_ClientContainerInstance_LightShaft;
    using Graph = Tolva_ClientContainerInstance_GraphColour;
    AddCollection(1u, {2u, 3u});
    auto* const pxDefinition = Add<Tolva_Container_LightShaft>(CK::kuLightShaft, 2u);
    pxDefinition->m_xParam.m_afEndRadius[1] = 4.0f;
    pxDefinition->m_xParam.m_afEndDistance[1] = 9.0f;
    // The bit is added with |= to keep the default flags, since the strobe steps below need the
    // default hide-with-strobe bit.
    pxDefinition->m_xParam.m_xCorona.m_uFlags |= Tolva_ClientContainerInstance_Corona::kuParamGraphIntensity;
    auto* const pxGraph = Add<Tolva_Container_GraphColour>(CK::kuGraphColour, 3u);
    pxGraph->m_xParam.m_uFlags = Graph::kuChannelFlicker | Graph::kuFlagLoop;
    pxGraph->m_xParam.m_xIntensityGraph.Initialise(8, 0.0f, 0.0f, 0.0f, 1.0f);   // no flicker: intensity 1
    ASSERT_NE(Build(Tolva_Vector_3(0, 3, 0)), nullptr);
    Shaft* const pxPart = Child<Shaft>(0);
    Tolva_LightShaft* const pxShaft = pxPart->GetLightShaft();
    ASSERT_NE(pxShaft, nullptr);
    // The cone keeps its end radius in slot 1 and its end distance in slot 3, so the two
    // definition values land in different places of one array.
    EXPECT_EQ(pxShaft->m_afConeShape[1], 4.0f);
    EXPECT_EQ(pxShaft->m_afConeShape[3], 9.0f);
    EXPECT_EQ(pxShaft->m_xPosition, Tolva_Vector_3(0, 3, 0));
    EXPECT_TRUE(pxPart->IsOn());
    EXPECT_GE(pxShaft->m_xWorldBox.GetMax().y, 7.0f);   // the end's radius of 4 round the shaft at height 3
    // Both the part's own state and the shaft's enabled flag must follow the strobe, so each is
    // checked after each switch.
    m_pxRoot->SetStrobe(false);   // the embedded corona's hide-with-strobe bit is set by default
    EXPECT_FALSE(pxPart->IsOn());
    EXPECT_FALSE(pxShaft->m_bEnabled);
    m_pxRoot->SetStrobe(true);
    EXPECT_TRUE(pxPart->IsOn());
    EXPECT_TRUE(pxShaft->m_bEnabled);
    // The graph tint runs as the shaft's pre-render functor.
    pxShaft->m_afTint[0] = 0.3f;
    // The tint was set to 0.3 so that the functor has something to replace. The sibling graph
    // gives an intensity of 1, and a result of 1 shows that the tint is written afresh and not
    // multiplied into the old value.
    ASSERT_NE(pxShaft->m_pxPreRenderFunctor, nullptr);
    pxShaft->m_pxPreRenderFunctor->Execute(*pxShaft);
    EXPECT_EQ(pxShaft->m_afTint[0], 1.0f);
    EXPECT_TRUE(pxPart->HasFlag(Tolva_ClientContainerInstance::kuFlagGraphColour));
}
