// The neighbours' default sounds reach the sound event system: which event,
// where, for whom and at what pitch; an unknown event plays nothing.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_HeartRateHandler.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Melee_Kill_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_RadialMenu_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_AI_State.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Awareness_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_GaugeNeighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zt_soundeventjoins_test
{
// One play request as the sound event system received it. The flag is kept beside the position
// because a request without one is stored with a default vector, which could not be told from a
// real place.
struct Played
{
    unsigned int uEvent;
    bool bPositioned;
    Tolva_Vector_3 xAt;
    unsigned int uGuid;
    float fPitch;
};

// Stands in for the sound event system while s_pxPlaceholder points to it. New sounds go to
// axPlayed and later changes to a held sound go to axCalls as text, so a test can compare content
// and order in one step.
struct Recorder final : Tolva_Sound_Event_System::Placeholder
{
    // The unnamed float is not recorded, so no test here notices a change in it.
    void PlayEvent(Tolva_Sound_Event const* pxEvent, int* piHandle, Tolva_Vector_3 const* pxPosition, float, unsigned int uGuid,
                   float fPitch) override
    {
        // The position is copied out of the pointer, as the caller's vector may be a temporary
        // that is gone when the test looks. A null event is stored as hash 0.
        axPlayed.push_back({pxEvent ? pxEvent->GetHash() : 0u, pxPosition != nullptr, pxPosition ? *pxPosition : Tolva_Vector_3(),
                            uGuid, fPitch});
        // The pointer is null when the caller does not want to hold the sound. Otherwise it gets
        // the fixed handle, the same one for any number of sounds.
        if (piHandle)
            *piHandle = iHeld;
    }
    // Compares numbers and nothing more: handle 7 counts as playing even after a Stop, and -1 does
    // not.
    bool IsPlaying(int iHandle) override { return iHandle == iHeld; }
    // Leaves no trace, so the call lists expected below neither demand nor forbid a release.
    void Release(int) override {}
    void Stop(int iHandle, float fFade, bool bOutro) override
    {
        // std::to_string writes floats with six decimals, which is why the expected texts read
        // like "stop 7 -1.000000 outro".
        axCalls.push_back("stop " + std::to_string(iHandle) + " " + std::to_string(fFade) + (bOutro ? " outro" : ""));
    }
    void SetPosition(int iHandle, Tolva_Vector_3 const& rxAt) override
    {
        // Just x is written down, so the tests that move a sound vary x and leave y and z at 0.
        axCalls.push_back("position " + std::to_string(iHandle) + " " + std::to_string(rxAt.x));
    }
    void SetVolumeScale(int iHandle, float f) override { axCalls.push_back("volume " + std::to_string(iHandle) + " " + std::to_string(f)); }
    void SetPitchScale(int iHandle, float f) override { axCalls.push_back("pitch " + std::to_string(iHandle) + " " + std::to_string(f)); }
    std::vector<Played> axPlayed;
    std::vector<std::string> axCalls;
    // Differs from 0 and from the -1 that means no sound, so a handle seen in a test must have
    // come from PlayEvent.
    int iHeld = 7;
};

// Gives the tests one known event, one actor at a known place and the recorder. The recorder is a
// member, so its lists start empty in each test.
class ZTSoundEventJoins : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_ClassifiedList_System::Initialise();
        bool bExists = false;
        // The hash is taken from the stored event itself, so looking it up later must find this
        // event.
        m_uEvent = Tolva_Sound_Event_Storage::CreateEvent("joins_test_event", bExists, 0)->GetHash();
        Tolva_Sound_Event_System::s_pxPlaceholder = &m_xRecorder;
        m_pxActor = std::make_unique<ZT_ClientEntity_Actor>(ZT_ClientEntity_Actor::kusClassID, kuActor);
        // The heartbeat case expects exactly this position, which it can learn from the actor
        // alone because it passes no position.
        m_pxActor->TeleportTo(Tolva_Vector_3(1.0f, 2.0f, 3.0f), Tolva_Matrix_3x3());
    }
    void TearDown() override
    {
        // The actor goes first, while the classified list that was started before it is still up.
        m_pxActor.reset();
        // The static pointer must be cleared before the fixture dies, or it would point to a
        // destroyed recorder.
        Tolva_Sound_Event_System::s_pxPlaceholder = nullptr;
        Tolva_ClassifiedList_System::Shutdown();
    }
    static constexpr unsigned int kuActor = 6970u;
    Recorder m_xRecorder;
    unsigned int m_uEvent = 0;
    std::unique_ptr<ZT_ClientEntity_Actor> m_pxActor;
};

TEST_F(ZTSoundEventJoins, EachDefaultPlaysItsEventWhereItsCallerAsks)
{
    // Lies away from the actor at (1, 2, 3), so a sound played at the actor instead of the given
    // place is noticed.
    Tolva_Vector_3 const xShot(5.0f, 0.0f, -4.0f);
    constexpr unsigned int kuNoGuid = Tolva_Sound_Event_System::kuNoGuid;
    struct Case
    {
        char const* szWhat;
        // Takes the event's hash, so the same call can be run with an unknown event and with the
        // real one.
        std::function<void(unsigned int)> fnPlay;
        bool bPositioned;
        Tolva_Vector_3 xAt;
        unsigned int uGuid;
        float fPitch;
    };
    ZT_Actor_HeartRateHandler_Neighbours xHeart;
    ZT_HUD_AI_StateNeighbours xAIState;
    ZT_Actor_RadialMenu_Neighbours xRadial;
    ZT_ClientActor_MessageNeighbours xMessages;
    ZT_HUD_GaugeNeighbours xGauges;
    ZT_HUD_Awareness_Neighbours xAwareness;
    ZT_StatTracker_Neighbours xStats;
    ZT_HUD_EventNeighbours xEvents;
    ZT_ClientEntity_Actor& rxActor = *m_pxActor;
    // The rows cover the four mixes of position and owner. The heart sound drops both when its
    // flag is false, although it is given the actor's guid, while PlaySoundAt without a position
    // still keeps the actor as owner. The pitch of 1.25 in the first row shows that the caller's
    // pitch is passed on and not replaced by 1.
    Case const axCases[] = {
        {"heartbeat on the actor", [&](unsigned int u) { xHeart.PlaySoundEvent(kuActor, u, 1.25f, true); }, true,
         Tolva_Vector_3(1.0f, 2.0f, 3.0f), kuActor, 1.25f},
        {"heart effect unpositioned", [&](unsigned int u) { xHeart.PlaySoundEvent(kuActor, u, 1.0f, false); }, false, Tolva_Vector_3(),
         kuNoGuid, 1.0f},
        {"passive-entry sound", [&](unsigned int u) { xAIState.PlaySoundEvent(u); }, false, Tolva_Vector_3(), kuNoGuid, 1.0f},
        {"usage-swap sound", [&](unsigned int u) { xRadial.PlaySound(u); }, false, Tolva_Vector_3(), kuNoGuid, 1.0f},
        {"gauge sound", [&](unsigned int u) { xGauges.PlaySound(u); }, false, Tolva_Vector_3(), kuNoGuid, 1.0f},
        {"statistics sound", [&](unsigned int u) { xStats.PlaySoundEvent(u); }, false, Tolva_Vector_3(), kuNoGuid, 1.0f},
        {"event display sound", [&](unsigned int u) { xEvents.PlaySound(u); }, false, Tolva_Vector_3(), kuNoGuid, 1.0f},
        {"awareness sound at its position", [&](unsigned int u) { xAwareness.PlaySound(u, xShot); }, true, xShot, kuNoGuid, 1.0f},
        {"positional sound at its position", [&](unsigned int u) { xMessages.PlaySoundAt(rxActor, u, &xShot); }, true, xShot, kuActor,
         1.0f},
        {"positional sound without one", [&](unsigned int u) { xMessages.PlaySoundAt(rxActor, u, nullptr); }, false, Tolva_Vector_3(),
         kuActor, 1.0f},
    };
    for (Case const& rxCase : axCases)
    {
        // The recorder lives through the whole loop, so the sounds of the previous row must be
        // dropped before the counts below mean anything.
        m_xRecorder.axPlayed.clear();
        rxCase.fnPlay(0x0BADF00Du);   // no such event
        EXPECT_TRUE(m_xRecorder.axPlayed.empty()) << rxCase.szWhat;
        rxCase.fnPlay(m_uEvent);
        // Everything has to be given in the play request itself. A position or pitch set
        // afterwards would show up here.
        EXPECT_TRUE(m_xRecorder.axCalls.empty()) << rxCase.szWhat;
        // Asserted, not just expected, because the next line reads element 0.
        ASSERT_EQ(1u, m_xRecorder.axPlayed.size()) << rxCase.szWhat;
        Played const& rxPlayed = m_xRecorder.axPlayed[0];
        EXPECT_EQ(m_uEvent, rxPlayed.uEvent) << rxCase.szWhat;
        EXPECT_EQ(rxCase.bPositioned, rxPlayed.bPositioned) << rxCase.szWhat;
        EXPECT_EQ(rxCase.xAt.x, rxPlayed.xAt.x) << rxCase.szWhat;
        EXPECT_EQ(rxCase.xAt.z, rxPlayed.xAt.z) << rxCase.szWhat;
        EXPECT_EQ(rxCase.uGuid, rxPlayed.uGuid) << rxCase.szWhat;
        EXPECT_EQ(rxCase.fPitch, rxPlayed.fPitch) << rxCase.szWhat;
    }
    // A heartbeat for an actor that is not there plays nowhere.
    m_xRecorder.axPlayed.clear();
    // The event is the real one, so the missing actor is the sole reason for silence. Playing it
    // unpositioned instead would also fail the check.
    xHeart.PlaySoundEvent(kuActor + 1, m_uEvent, 1.0f, true);
    EXPECT_TRUE(m_xRecorder.axPlayed.empty());
}
// The wind's sound is held while the gust lasts: it follows the gauge's
// position, volume and pitch, and stopping fades it out by its event (with
// its outro) and clears the handle. An unknown event holds nothing.
TEST_F(ZTSoundEventJoins, WindSoundIsHeldFollowedAndStopped)
{
    ZT_HUD_GaugeNeighbours xGauges;
    EXPECT_EQ(-1, xGauges.PlayWindSound(0x0BADF00Du, Tolva_Vector_3(), kuActor, 1.0f, 1.0f));
    // A variable is needed because StopSound writes -1 back through its argument. With no sound
    // held, neither call may reach the sound system.
    int iNone = -1;
    xGauges.UpdateWindSound(iNone, Tolva_Vector_3(), 0.5f, 0.5f);
    xGauges.StopSound(iNone);
    EXPECT_TRUE(m_xRecorder.axPlayed.empty());
    EXPECT_TRUE(m_xRecorder.axCalls.empty());

    // The pitch of 1.5 is checked below, while the 0.25 is not among the values compared.
    int iWind = xGauges.PlayWindSound(m_uEvent, Tolva_Vector_3(4.0f, 0.0f, 0.0f), kuActor, 0.25f, 1.5f);
    ASSERT_EQ(7, iWind);
    ASSERT_EQ(1u, m_xRecorder.axPlayed.size());
    EXPECT_TRUE(m_xRecorder.axPlayed[0].bPositioned);
    EXPECT_EQ(kuActor, m_xRecorder.axPlayed[0].uGuid);
    EXPECT_EQ(1.5f, m_xRecorder.axPlayed[0].fPitch);
    // The new values all differ from those at the start, so a stale one would show. The list below
    // also fixes the order: position, volume, pitch, then the stop.
    xGauges.UpdateWindSound(iWind, Tolva_Vector_3(6.0f, 0.0f, 0.0f), 0.75f, 1.25f);
    xGauges.StopSound(iWind);
    EXPECT_EQ(-1, iWind);
    // The fade of -1 is not a length in seconds but leaves the fade-out to the event.
    std::vector<std::string> const axExpected = {"position 7 6.000000", "volume 7 0.750000", "pitch 7 1.250000", "stop 7 -1.000000 outro"};
    EXPECT_EQ(axExpected, m_xRecorder.axCalls);
}
// The event displays' loop (a partner down) is held unpositioned until its
// stop, which clears the handle; an unknown event holds nothing and a
// stop without a handle stops nothing.
TEST_F(ZTSoundEventJoins, EventDisplayLoopIsHeldAndStopped)
{
    ZT_HUD_EventNeighbours xEvents;
    int iNone = xEvents.PlayLoopSound(0x0BADF00Du);
    EXPECT_EQ(-1, iNone);
    xEvents.StopSound(iNone);
    EXPECT_TRUE(m_xRecorder.axPlayed.empty());
    EXPECT_TRUE(m_xRecorder.axCalls.empty());

    int iLoop = xEvents.PlayLoopSound(m_uEvent);
    ASSERT_EQ(7, iLoop);
    ASSERT_EQ(1u, m_xRecorder.axPlayed.size());
    EXPECT_FALSE(m_xRecorder.axPlayed[0].bPositioned);
    EXPECT_EQ(Tolva_Sound_Event_System::kuNoGuid, m_xRecorder.axPlayed[0].uGuid);
    xEvents.StopSound(iLoop);
    EXPECT_EQ(-1, iLoop);
    // The first stop has set the handle to -1, so this second one must add nothing: the list below
    // still holds a single stop.
    xEvents.StopSound(iLoop);
    EXPECT_EQ(std::vector<std::string>{"stop 7 -1.000000 outro"}, m_xRecorder.axCalls);
}
// The melee kill camera's sounds are held the same way: played at the hand
// for no owner, asked whether they play, moved, and stopped by handle.
TEST_F(ZTSoundEventJoins, KillCameraSoundIsHeldMovedAndStopped)
{
    ZT_Melee_Kill_Camera_Neighbours xCamera;
    EXPECT_EQ(-1, xCamera.PlaySoundEvent(0x0BADF00Du, Tolva_Vector_3()));
    EXPECT_FALSE(xCamera.IsSoundPlaying(-1));
    // The handle is const, so this camera's StopSound cannot clear it as the gauge's does. A
    // caller has to forget the handle by itself.
    int const iSound = xCamera.PlaySoundEvent(m_uEvent, Tolva_Vector_3(2.0f, 0.0f, 0.0f));
    ASSERT_EQ(7, iSound);
    ASSERT_EQ(1u, m_xRecorder.axPlayed.size());
    EXPECT_TRUE(m_xRecorder.axPlayed[0].bPositioned);
    EXPECT_EQ(Tolva_Sound_Event_System::kuNoGuid, m_xRecorder.axPlayed[0].uGuid);
    EXPECT_TRUE(xCamera.IsSoundPlaying(iSound));
    xCamera.MoveSound(iSound, Tolva_Vector_3(3.0f, 0.0f, 0.0f));
    xCamera.StopSound(iSound);
    // MoveSound changes the position and nothing else, so no volume or pitch call stands between
    // the two entries.
    std::vector<std::string> const axExpected = {"position 7 3.000000", "stop 7 -1.000000 outro"};
    EXPECT_EQ(axExpected, m_xRecorder.axCalls);
}

// Both kill cameras' mixer presets go to the sound mixer's queue and leave it.
TEST_F(ZTSoundEventJoins, KillCamerasQueueAndUnqueueTheirMixerPresets)
{
    Tolva_Sound_Mixer_System::Initialise();
    for (char const* szName : {"Default", "joins_test_preset"})
    {
        auto pxPreset = std::make_unique<Tolva_Sound_Mixer_Preset>(szName);
        // Must come before the push_back, since the move leaves pxPreset null.
        Tolva_Sound_Mixer_System::AddPresetToTree(*pxPreset);
        Tolva_Sound_Mixer_System::GetPresets().push_back(std::move(pxPreset));
    }
    // The test preset was pushed last, so back() is that one and not "Default".
    unsigned int const uPreset = Tolva_Sound_Mixer_System::GetPresets().back()->GetHash();
    ZT_Melee_Kill_Camera_Neighbours xMelee;
    ZT_BulletCam2_Neighbours xBullet;
    struct Case
    {
        char const* szWhat;
        std::function<void()> fnQueue, fnUnqueue;
    };
    Case const axCases[] = {
        {"melee kill camera", [&] { xMelee.QueueMixerPreset(uPreset); }, [&] { xMelee.UnqueueMixerPreset(uPreset); }},
        {"bullet camera", [&] { xBullet.QueueMixerPreset(uPreset, 0.0f, 0.0f); }, [&] { xBullet.UnqueueMixerPreset(uPreset); }},
    };
    for (Case const& rxCase : axCases)
    {
        // Both cameras use the same preset, so a leftover from the first row would let the second
        // pass without queueing anything.
        ASSERT_FALSE(Tolva_Sound_Mixer_System::IsPresetQueued(uPreset)) << rxCase.szWhat;
        rxCase.fnQueue();
        EXPECT_TRUE(Tolva_Sound_Mixer_System::IsPresetQueued(uPreset)) << rxCase.szWhat;
        // Being queued is not enough: with nothing else queued by the test, the preset must also
        // be the one on top.
        EXPECT_EQ(uPreset, Tolva_Sound_Mixer_System::GetTopPresetHash()) << rxCase.szWhat;
        rxCase.fnUnqueue();
        EXPECT_FALSE(Tolva_Sound_Mixer_System::IsPresetQueued(uPreset)) << rxCase.szWhat;
    }
    // The mixer is started and stopped inside this test because the fixture does not handle it.
    Tolva_Sound_Mixer_System::Shutdown();
}
} // namespace zt_soundeventjoins_test
