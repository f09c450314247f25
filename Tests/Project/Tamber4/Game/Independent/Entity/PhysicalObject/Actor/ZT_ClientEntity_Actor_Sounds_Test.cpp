/*
 * Drives a client actor's sound side against recording fakes: vocals with their priorities,
 * listening mode, mixer presets, looping and one-shot sounds, and character dialogue. The fixture
 * installs one recorder for sound events, one for the mixer queue and one for the presentation
 * answers; each test changes the actor or a fake, calls an update method by hand, then reads what
 * the recorders gathered. Time passes only through those calls, at half a second per update, so
 * counts of updates stand for seconds. The recorders are reached through static pointers, which
 * the fixture clears again before they go. The last two tests use no fixture and check that the
 * default neighbours reach the audio and mixer systems.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include <memory>
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_HeartRateHandler.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_PresentationNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_System.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_TestPhysicalObjects.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace zt_cliententity_actor_sounds_test
{
typedef ZT_ClientEntity_Actor Actor;

// Held instances stay playing until the test ends them.
struct SoundRecorder final : Tolva_Sound_Event_System::Placeholder
{
    // The three lists grow together, one entry per play, so index n in each belongs to the same
    // call. A handle is given out just when the caller passes a pointer for it; a play without one
    // is logged but is not entered in m_xPlaying.
    void PlayEvent(Tolva_Sound_Event const* pxEvent, int* piHandle, Tolva_Vector_3 const* pxAt, float fVolume, unsigned int, float) override
    {
        m_auPlayed.push_back(pxEvent->GetHash());
        m_afVolumes.push_back(fVolume);
        m_abPositioned.push_back(pxAt != nullptr);
        if (piHandle)
        {
            *piHandle = m_iNext;
            m_xPlaying[m_iNext++] = true;
        }
    }
    // The map's operator[] adds a false entry for a handle it does not know. A handle that was not
    // given out therefore reads as ended, but the query also makes m_xPlaying larger, which
    // matters to a test that checks its size.
    bool IsPlaying(int iHandle) override { return m_xPlaying[iHandle]; }
    // A release ends the instance without an entry in m_aiStopped, so a test can tell an actor
    // that stopped a sound from one that let go of a sound that had ended.
    void Release(int iHandle) override { m_xPlaying[iHandle] = false; }
    void Stop(int iHandle, float, bool) override
    {
        m_aiStopped.push_back(iHandle);
        m_xPlaying[iHandle] = false;
    }
    // Keeps which instance was moved and drops the place, so tests can count moves but not check
    // positions.
    void SetPosition(int iHandle, Tolva_Vector_3 const&) override { m_aiMoved.push_back(iHandle); }
    std::vector<unsigned int> m_auPlayed;
    std::vector<float> m_afVolumes;
    std::vector<bool> m_abPositioned;
    std::vector<int> m_aiStopped;
    std::vector<int> m_aiMoved;
    std::map<int, bool> m_xPlaying;
    // Handles start at 1 and grow, so none can equal the -1 that the tests read as "no handle".
    int m_iNext = 1;
};

// The mixer's queue as a set, with every queue and unqueue logged.
struct MixerRecorder final : ZT_ClientActor_Neighbours
{
    // Answers from the recorded set, so an actor that asks before it queues sees the effect of its
    // own earlier calls, and a repeated update can be shown to add nothing to the log.
    bool IsMixerPresetQueued(unsigned int uPreset) override { return m_xQueued.count(uPreset) != 0; }
    void UnqueueMixerPreset(unsigned int uPreset) override
    {
        // Erasing an absent preset does nothing to the set, yet the log line is still written, so
        // a needless unqueue shows up in m_axLog.
        m_xQueued.erase(uPreset);
        m_axLog.push_back("-" + std::to_string(uPreset));
    }
    void QueueMixerPreset(unsigned int uPreset, float fFade, float fMinimum) override
    {
        // Holds every queueing actor to passing -1 for both the fade and the minimum; any other
        // figure fails the test that caused it, whatever that test was about.
        EXPECT_EQ(-1.0f, fFade);
        EXPECT_EQ(-1.0f, fMinimum);
        m_xQueued.insert(uPreset);
        m_axLog.push_back("+" + std::to_string(uPreset));
    }
    std::set<unsigned int> m_xQueued;
    std::vector<std::string> m_axLog;
};

struct PresentationFake final : ZT_ClientActor_PresentationNeighbours
{
    // The facts are copied out even when the answer is false, so a caller must go by the return
    // value and not by rxItem.
    bool GetCurrentItem(ZT_ClientEntity_Actor const&, ItemFacts& rxItem) override
    {
        rxItem = m_xItem;
        return m_bItem;
    }
    // One question serves two optics: the flag picks which of the two fake switches answers, so a
    // test can raise the scope and the binoculars separately.
    bool IsAimingThroughOptic(ZT_ClientEntity_Actor const&, bool bBinoculars) override { return bBinoculars ? m_bBinoculars : m_bScope; }
    bool IsLocalCameraSpectating(ZT_ClientEntity_Actor const&) override { return m_bSpectating; }
    unsigned int GetFoliageSoundEvent(ZT_ClientEntity_Actor const&) override { return m_uFoliage; }
    bool HasHUDHandler() override { return true; }
    void AddHeavyUnitMarker(unsigned int uGuid) override { m_auMarked.push_back(uGuid); }
    unsigned int m_uFoliage = 0;
    std::vector<unsigned int> m_auMarked;
    ItemFacts m_xItem;
    bool m_bItem = false;
    bool m_bScope = false;
    bool m_bBinoculars = false;
    bool m_bSpectating = false;
};

// These two ids are used both to add the vocals blueprint in SetUp and to look it up in MakeActor.
// They must stay equal in the two places, or the actors come up without vocals.
constexpr unsigned int kuVocalsType = 0x7A0001u;
constexpr unsigned int kuVocals = 0x7A0002u;
// The vocals table's parameters of events 0 (sudden death), 4 (pain), 10
// (exhale), 9 (optical enter), 12 (exertion) and 13 (recover).
struct VocalParameter
{
    unsigned int uEvent;
    unsigned int uParameter;
};
// Events not listed here have no sound in the tests. A test that expects a play must use one of
// these six or add its parameter and sound event first.
constexpr VocalParameter kaxVocals[] = {{0, 0xDE2593E7u}, {4, 0xAF18BD5Fu}, {9, 0xE107B979u}, {10, 0x3B8A5D7Du}, {12, 0x6665CAC3u}, {13, 0x900910BDu}};
// Gives each event a hash of its own that can be read back from a failure: event 12 gives
// 0x5D00000C.
unsigned int SoundOf(unsigned int uEvent) { return 0x5D000000u + uEvent; }

class ZTClientActorSounds : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    // A vocal needs two things set up: the table's parameter that names a hash, and a sound event
    // stored under that same hash. Both are made for each event before any test creates an actor,
    // since MakeActor reads the table at once.
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        Tolva_Blueprint& rxVocals = tolva_testblueprints::Add(kuVocalsType, kuVocals);
        for (VocalParameter const& rxVocal : kaxVocals)
        {
            tolva_testblueprints::Set(rxVocals, rxVocal.uParameter, SoundOf(rxVocal.uEvent));
            bool bExists = false;
            Tolva_Sound_Event_Storage::CreateEvent(("actor_vocal_" + std::to_string(rxVocal.uEvent)).c_str(), bExists, SoundOf(rxVocal.uEvent));
        }
        Tolva_Sound_Event_System::s_pxPlaceholder = &m_xSound;
        ZT_ClientActor_Neighbours::Set(&m_xMixer);
        ZT_ClientActor_PresentationNeighbours::Set(&m_xPresentation);
        // Sets the step each update counts: the tests below rely on one call adding 0.5 s, so 20
        // calls make 10 s. A change here shifts every count of updates in this fixture's tests.
        Tolva_TimersTestAccess::SetGameTime(0.5f);
    }
    // The recorders are members of the fixture, so the static pointers to them must be cleared
    // here; left in place they would point at destroyed objects once the fixture is gone and the
    // next test runs.
    void TearDown() override
    {
        Tolva_Sound_Event_System::s_pxPlaceholder = nullptr;
        ZT_ClientActor_Neighbours::Set(nullptr);
        ZT_ClientActor_PresentationNeighbours::Set(nullptr);
        Tolva_TimersTestAccess::SetGameTime(0.0f);
        Tolva_Blueprint_System::Shutdown();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    // Sets the role flag and the local-player mark directly and does not go through a role change.
    // Health is 100, so the health figures used in the tests can be read as per cent. The vocals
    // come last and need the blueprint from SetUp.
    void MakeActor(Actor& rxActor, bool bLocalPlayer)
    {
        rxActor.SetRoleFlag(bLocalPlayer ? Actor::kuRolePlayer : Actor::kuRoleAI, true);
        rxActor.SetLocalPlayer(bLocalPlayer);
        rxActor.InitialiseHealth(100.0f);
        rxActor.InitialiseVocalsFromBlueprint(kuVocalsType, kuVocals);
    }
    // Plays the part of a vocal running out on its own: no stop is logged, and the actor learns of
    // it at its next UpdateVocalEffectState. Call it while the actor holds a vocal, as a handle of
    // -1 would just add a stray map entry.
    void EndVocal(Actor const& rxActor) { m_xSound.m_xPlaying[rxActor.GetVocalSoundHandle()] = false; }

    SoundRecorder m_xSound;
    MixerRecorder m_xMixer;
    PresentationFake m_xPresentation;
};

// An exertion shorter than the recovery threshold (3 s) ends in silence;
// a longer one in the recover vocal. Exertion time runs while not 0.
TEST_F(ZTClientActorSounds, ExertionEndsSilentWhenShortAndRecoversWhenLong)
{
    struct Case
    {
        unsigned int uFrames;
        bool bRecover;
    };
    unsigned int uGuid = 7400;
    // The time after n updates is 0.5 * (n + 1), as the trigger itself counts one step. So 2 gives
    // 1.5 s, 4 gives 2.5 s and 5 gives exactly 3.0 s, which shows that the threshold itself
    // already counts as long.
    for (Case const& c : {Case{2, false}, Case{4, false}, Case{5, true}})
    {
        SCOPED_TRACE(c.uFrames);
        Actor xActor(ZT_ServerEntity_Actor::kusClassID, uGuid++);
        MakeActor(xActor, true);
        // The recorder is shared by all three cases, so the plays of the case before must go
        // before this one's are counted.
        m_xSound.m_auPlayed.clear();
        xActor.TriggerVocalEvent(Actor::ZT_VOCALEVENT_EXERTION);
        xActor.TriggerVocalEvent(Actor::ZT_VOCALEVENT_EXERTION);   // already current: nothing
        ASSERT_EQ(std::vector<unsigned int>{SoundOf(12)}, m_xSound.m_auPlayed);
        // Kept now because the recover request replaces or clears the actor's handle, and the
        // check below needs to know which instance was stopped.
        int const iExertion = xActor.GetVocalSoundHandle();
        for (unsigned int u = 0; u < c.uFrames; ++u)
            xActor.UpdateVocalEffectState();
        EXPECT_FLOAT_EQ(0.5f * static_cast<float>(c.uFrames + 1), xActor.GetExertionTime());
        xActor.TriggerVocalEvent(Actor::ZT_VOCALEVENT_RECOVER);
        // Compares just the newest stop, since m_aiStopped is not cleared between cases and still
        // holds the exertions of the earlier ones.
        EXPECT_EQ(std::vector<int>{iExertion}, std::vector<int>(m_xSound.m_aiStopped.end() - 1, m_xSound.m_aiStopped.end()));
        EXPECT_EQ(c.bRecover ? Actor::ZT_VOCALEVENT_RECOVER : Actor::ZT_VOCALEVENT_NONE, xActor.GetVocalEvent());
        // Two plays are the exertion and the recover vocal; one is the exertion alone, ended
        // without a follow-up.
        EXPECT_EQ(c.bRecover ? 2u : 1u, m_xSound.m_auPlayed.size());
        // The time returns to 0 on both paths, so the next exertion is measured from its own start
        // and not from what this one left.
        EXPECT_EQ(0.0f, xActor.GetExertionTime());
    }
}

// Lower numbers interrupt higher ones; 8 and above are the local player's
// only; an ended death vocal blocks every later event.
TEST_F(ZTClientActorSounds, PrioritiesAndTheDeathLock)
{
    Actor xAI(ZT_ServerEntity_Actor::kusClassID, 7410);
    MakeActor(xAI, false);
    // Exertion is event 12, within the range kept for the local player, so this AI must stay on no
    // vocal and nothing may reach the recorder.
    xAI.TriggerVocalEvent(Actor::ZT_VOCALEVENT_EXERTION);
    EXPECT_EQ(Actor::ZT_VOCALEVENT_NONE, xAI.GetVocalEvent());
    xAI.TriggerVocalEvent(Actor::ZT_VOCALEVENT_PAIN);
    xAI.TriggerVocalEvent(Actor::ZT_VOCALEVENT_PAIN);   // not over itself
    EXPECT_EQ(1u, m_xSound.m_auPlayed.size());
    // Event 0 is lower than pain's 4, so it takes over while the pain vocal is still playing.
    xAI.TriggerVocalEvent(Actor::ZT_VOCALEVENT_DEATH_SUDDEN);
    EXPECT_EQ(Actor::ZT_VOCALEVENT_DEATH_SUDDEN, xAI.GetVocalEvent());
    xAI.TriggerVocalEvent(Actor::ZT_VOCALEVENT_PAIN);   // lower priority
    EXPECT_EQ(Actor::ZT_VOCALEVENT_DEATH_SUDDEN, xAI.GetVocalEvent());
    xAI.UpdateVocalEffectState();   // still playing
    EXPECT_FALSE(xAI.IsDeathVocalDone());
    EndVocal(xAI);
    // The first update after the vocal has ended gives up the handle and the event and sets the
    // death lock; the update before it, with the sound still playing, had to leave all three
    // alone.
    xAI.UpdateVocalEffectState();
    EXPECT_TRUE(xAI.IsDeathVocalDone());
    EXPECT_EQ(-1, xAI.GetVocalSoundHandle());
    EXPECT_EQ(Actor::ZT_VOCALEVENT_NONE, xAI.GetVocalEvent());
    // Tries both a death event and pain, since the lock must hold against the highest priority
    // too. The count stays at 2: the pain and the sudden death from before.
    for (unsigned int const uEvent : {0u, 4u})
        xAI.TriggerVocalEvent(uEvent);
    EXPECT_EQ(2u, m_xSound.m_auPlayed.size());
    // Requesting none stops the current vocal and plays nothing.
    Actor xPlayer(ZT_ServerEntity_Actor::kusClassID, 7411);
    MakeActor(xPlayer, true);
    xPlayer.TriggerVocalEvent(Actor::ZT_VOCALEVENT_PAIN);
    int const iHandle = xPlayer.GetVocalSoundHandle();
    xPlayer.RequestVocalEffectChange(Actor::ZT_VOCALEVENT_NONE);
    EXPECT_EQ(iHandle, m_xSound.m_aiStopped.back());
    EXPECT_EQ(-1, xPlayer.GetVocalSoundHandle());
    // Three in total over both actors: the AI's two and this player's pain. The request for none
    // added no play.
    EXPECT_EQ(3u, m_xSound.m_auPlayed.size());
    // An exhale that ends while the scope is still up becomes optical enter.
    xPlayer.TriggerVocalEvent(Actor::ZT_VOCALEVENT_EXHALE);
    // The scope goes up before the update that notices the end, since that update asks the
    // presentation and chooses the follow-up then.
    m_xPresentation.m_bScope = true;
    EndVocal(xPlayer);
    xPlayer.UpdateVocalEffectState();
    EXPECT_EQ(Actor::ZT_VOCALEVENT_OPTICAL_ENTER, xPlayer.GetVocalEvent());
    EXPECT_EQ(SoundOf(9), m_xSound.m_auPlayed.back());
}

// Listening needs a non-standing stance held unchanged and no movement for
// the full 10 s; moving ends it at once. The preset is queued once.
TEST_F(ZTClientActorSounds, ListeningNeedsTenStillSecondsAndMovingEndsIt)
{
    Actor xActor(ZT_ServerEntity_Actor::kusClassID, 7420);
    MakeActor(xActor, true);
    xActor.SetStance(0u);
    // This call sees a stance that differs from the last one and so adds no time. Without it the
    // 19 updates below would reach 9.0 s and not 9.5 s.
    xActor.UpdateAuralMode();   // the stance becomes the previous one
    for (unsigned int u = 0; u < 19; ++u)
        xActor.UpdateAuralMode();
    EXPECT_EQ(Actor::ZT_AURALMODE_NORMAL, xActor.GetAuralMode());
    EXPECT_FLOAT_EQ(9.5f, xActor.GetStillnessTimer());
    // The twentieth still update brings the timer from 9.5 s to 10.0 s, and reaching the limit
    // exactly is enough.
    xActor.UpdateAuralMode();
    EXPECT_EQ(Actor::ZT_AURALMODE_LISTENING, xActor.GetAuralMode());
    // Neither a further update nor setting the mode it already has may queue the preset again,
    // which the single log line below proves.
    xActor.UpdateAuralMode();
    xActor.SetAuralMode(Actor::ZT_AURALMODE_LISTENING);
    EXPECT_EQ(std::vector<std::string>{"+" + std::to_string(Actor::kuPresetListening)}, m_xMixer.m_axLog);
    xActor.SetMovementSpeed(1);
    xActor.UpdateAuralMode();
    EXPECT_EQ(Actor::ZT_AURALMODE_NORMAL, xActor.GetAuralMode());
    EXPECT_EQ("-" + std::to_string(Actor::kuPresetListening), m_xMixer.m_axLog.back());
    // A stance change part-way restarts the wait; standing never listens.
    xActor.SetMovementSpeed(0);
    // 15 updates are 7.5 s. Together with the 15 after the stance change they would pass 10 s, so
    // staying in normal mode shows that the wait began anew.
    for (unsigned int u = 0; u < 15; ++u)
        xActor.UpdateAuralMode();
    xActor.SetStance(1u);
    for (unsigned int u = 0; u < 15; ++u)
        xActor.UpdateAuralMode();
    EXPECT_EQ(Actor::ZT_AURALMODE_NORMAL, xActor.GetAuralMode());
    xActor.SetStance(2u);
    // 30 updates are 15 s, well over the limit. With stance 2, standing, the timer is held at 0
    // and does not merely stop short.
    for (unsigned int u = 0; u < 30; ++u)
        xActor.UpdateAuralMode();
    EXPECT_EQ(Actor::ZT_AURALMODE_NORMAL, xActor.GetAuralMode());
    EXPECT_EQ(0.0f, xActor.GetStillnessTimer());
}

// Low health at 20 % of the maximum (above 0), death, the optics and
// spectating, each queued once and unqueued when it ends.
TEST_F(ZTClientActorSounds, PresetsFollowHealthOpticsAndSpectating)
{
    Actor xActor(ZT_ServerEntity_Actor::kusClassID, 7430);
    MakeActor(xActor, true);
    auto Queued = [&](unsigned int uPreset) { return m_xMixer.m_xQueued.count(uPreset) != 0; };
    // 20 of 100 sits exactly on the limit, which counts as low health; the 21 further down is the
    // nearest whole figure that does not.
    xActor.InitialiseHealth(20.0f);
    m_xPresentation.m_bScope = true;
    xActor.UpdateSoundPresets();
    xActor.UpdateSoundPresets();
    EXPECT_TRUE(Queued(Actor::kuPresetLowHealth));
    EXPECT_TRUE(Queued(Actor::kuPresetScope));
    // Two presets and two updates give two log lines and not four, so the second update found both
    // presets queued and left them.
    EXPECT_EQ(2u, m_xMixer.m_axLog.size());
    xActor.InitialiseHealth(21.0f);
    m_xPresentation.m_bScope = false;
    m_xPresentation.m_bBinoculars = true;
    xActor.UpdateSoundPresets();
    // Comparing the whole set also proves that low health and the scope were taken out, not just
    // that the binoculars were added.
    EXPECT_EQ((std::set<unsigned int>{Actor::kuPresetBinoculars}), m_xMixer.m_xQueued);
    xActor.InitialiseHealth(0.0f);
    xActor.UpdateSoundPresets();
    EXPECT_TRUE(Queued(Actor::kuPresetDeath));
    EXPECT_FALSE(Queued(Actor::kuPresetLowHealth));   // not above 0
    // Health is still 0 here, yet the death preset must leave the queue: spectating puts aside
    // what the actor's own state would ask for.
    m_xPresentation.m_bSpectating = true;
    m_xPresentation.m_bBinoculars = false;
    xActor.UpdateSoundPresets();
    EXPECT_EQ((std::set<unsigned int>{Actor::kuPresetSpectating}), m_xMixer.m_xQueued);
    m_xPresentation.m_bSpectating = false;
    xActor.InitialiseHealth(100.0f);
    xActor.UpdateSoundPresets();
    EXPECT_TRUE(m_xMixer.m_xQueued.empty());
}
// The low-health loop plays (once) at or below the player tuning's 20 %
// while alive and stops above it; foliage rustles at the speed's volume at
// most every 0.4 +- 0.1 s; the survival heavy unit is marked once.
TEST_F(ZTClientActorSounds, LowHealthLoopFoliageAndHeavyUnit)
{
    constexpr unsigned int kuLoop = 0x5D0000A1u;
    constexpr unsigned int kuHeavy = 0x5D0000A2u;
    constexpr unsigned int kuRustle = 0x5D0000A3u;
    for (unsigned int const uEvent : {kuLoop, kuHeavy, kuRustle})
    {
        bool bExists = false;
        Tolva_Sound_Event_Storage::CreateEvent(("actor_sound_" + std::to_string(uEvent)).c_str(), bExists, uEvent);
    }
    // The actor reads this tuning in InitialisePresentationFromBlueprint, so both sounds must be
    // set before that call below.
    Tolva_Blueprint& rxTuning = tolva_testblueprints::Add(Actor::kuPlayerBlueprintType, 0xB735025Cu);
    tolva_testblueprints::Set(rxTuning, 0xE5BBD6B0u, kuLoop);
    tolva_testblueprints::Set(rxTuning, 0xFA4AD38Fu, kuHeavy);
    Actor xActor(ZT_ServerEntity_Actor::kusClassID, 7440);
    MakeActor(xActor, true);
    xActor.InitialisePresentationFromBlueprint();
    // 15 lies under a fifth of the 100 maximum and 30 over it, so the two figures put the actor on
    // either side of the limit.
    xActor.InitialiseHealth(15.0f);
    xActor.UpdateLowHealthSound();
    xActor.UpdateLowHealthSound();
    EXPECT_EQ(std::vector<unsigned int>{kuLoop}, m_xSound.m_auPlayed);
    // Taken while the loop plays, since the actor's handle is -1 by the time the stop is checked.
    int const iLoop = xActor.GetLowHealthSoundHandle();
    xActor.InitialiseHealth(30.0f);
    xActor.UpdateLowHealthSound();
    EXPECT_EQ(iLoop, m_xSound.m_aiStopped.back());
    EXPECT_EQ(-1, xActor.GetLowHealthSoundHandle());

    // The low-health loop is still in these lists, so they are emptied before the foliage plays
    // are compared as whole lists.
    m_xSound.m_auPlayed.clear();
    m_xSound.m_afVolumes.clear();
    m_xPresentation.m_uFoliage = kuRustle;
    xActor.SetMovementSpeed(2);
    // The random part of the interval cannot upset these times. After the play at 1.0 the next is
    // due between 1.3 and 1.5, so 1.2 is too early and 1.6 late enough for any draw, which makes
    // two plays.
    for (float const fNow : {1.0f, 1.2f, 1.6f})
    {
        Tolva_TimersTestAccess::SetLocalUnscaledTime(fNow);
        xActor.UpdateSoundInteractions();
        if (fNow == 1.0f)
        {
            EXPECT_GE(xActor.GetNextFoliageTime(), 1.3f);
            EXPECT_LE(xActor.GetNextFoliageTime(), 1.5f);
        }
    }
    // TearDown resets the game time but not this clock, so the test puts it back itself.
    Tolva_TimersTestAccess::SetLocalUnscaledTime(0.0f);
    EXPECT_EQ((std::vector<unsigned int>{kuRustle, kuRustle}), m_xSound.m_auPlayed);
    EXPECT_EQ((std::vector<float>{0.75f, 0.75f}), m_xSound.m_afVolumes);
    // The box the instances are asked about: x 0..10 becomes 3..7.9.
    Tolva_Bounding_Box xBox(0.0f, 10.0f, 0.0f, 2.0f, -10.0f, 0.0f);
    // The figures fit two steps, the far side using the already moved near side: 0 + 0.3 * 10 = 3,
    // then 10 - 0.3 * (10 - 3) = 7.9. On z, -10 becomes -7 and 0 becomes -2.1. The height is left
    // as it was.
    Actor::NarrowFoliageBox(xBox);
    EXPECT_FLOAT_EQ(3.0f, xBox.minX);
    EXPECT_FLOAT_EQ(7.9f, xBox.maxX);
    EXPECT_FLOAT_EQ(2.0f, xBox.maxY);
    EXPECT_FLOAT_EQ(-7.0f, xBox.minZ);
    EXPECT_FLOAT_EQ(-2.1f, xBox.maxZ);

    m_xSound.m_auPlayed.clear();
    m_xSound.m_abPositioned.clear();
    // The game mode is static and outlives the test, so it is kept here and put back after the two
    // calls.
    unsigned int const uMode = ZT_Settings::GetGameMode();
    ZT_Settings::SetGameMode(GAMEMODE_SURVIVAL);
    m_xPresentation.m_bItem = true;
    m_xPresentation.m_xItem.uCategory = 9;
    // Called twice with the same item in hand: one marker, carrying the actor's guid 7440, and one
    // play show that the second call finds the work done.
    xActor.CheckForAndPlayHeavyUnitSoundEvent();
    xActor.CheckForAndPlayHeavyUnitSoundEvent();
    ZT_Settings::SetGameMode(uMode);
    EXPECT_EQ(std::vector<unsigned int>{7440u}, m_xPresentation.m_auMarked);
    EXPECT_EQ(std::vector<unsigned int>{kuHeavy}, m_xSound.m_auPlayed);
    EXPECT_EQ(std::vector<bool>{false}, m_xSound.m_abPositioned);
}
// State flag 31 with a stance other than standing plays the blueprint's
// stance sound once, again only after the flag clears or the actor stands.
TEST_F(ZTClientActorSounds, StanceSoundPlaysOncePerCrouch)
{
    constexpr unsigned int kuStanceSound = 0x5D0000B1u;
    bool bExists = false;
    Tolva_Sound_Event_Storage::CreateEvent("actor_sound_stance", bExists, kuStanceSound);
    Tolva_Blueprint& rxActorBlueprint = tolva_testblueprints::Add(0x7A0003u, 0x7A0004u);
    // Must be set before InitialiseFromBlueprint below, where the actor takes its values from the
    // blueprint.
    tolva_testblueprints::Set(rxActorBlueprint, 0x511FE50Eu, kuStanceSound);
    Actor xActor(ZT_ServerEntity_Actor::kusClassID, 7450);
    MakeActor(xActor, true);
    xActor.InitialiseFromBlueprint(rxActorBlueprint);
    xActor.SetStance(0u);
    xActor.SetStateFlags(Actor::kuStateBit31);
    xActor.UpdateSoundInteractions();
    xActor.UpdateSoundInteractions();
    EXPECT_EQ(1u, m_xSound.m_auPlayed.size());
    // Stance 2 is standing. The update in it plays nothing but makes the sound ready again, so the
    // next crouch, in stance 1, gives the second and last play.
    xActor.SetStance(2u);
    xActor.UpdateSoundInteractions();
    xActor.SetStance(1u);
    xActor.UpdateSoundInteractions();
    EXPECT_EQ((std::vector<unsigned int>{kuStanceSound, kuStanceSound}), m_xSound.m_auPlayed);
}

// An object's sound event hands its held instance's handle to the caller,
// who moves it (the radio operator's passive loop follows the chest) and
// stops it; without a handle pointer the instance is not held.
TEST_F(ZTClientActorSounds, ObjectSoundEventsHandOutHandlesToMoveAndStop)
{
    Actor xActor(ZT_ServerEntity_Actor::kusClassID, 7470);
    MakeActor(xActor, false);
    // 42 is a marker value: a refused play must leave the caller's handle as it was and not
    // overwrite it with -1.
    int iHandle = 42;
    EXPECT_FALSE(xActor.PlaySoundEvent(0, 1.0f, &iHandle, nullptr));
    EXPECT_FALSE(xActor.PlaySoundEvent(0x5DFFFFFFu, 1.0f, &iHandle, nullptr));   // no such event
    EXPECT_EQ(42, iHandle);
    EXPECT_TRUE(m_xSound.m_auPlayed.empty());

    ASSERT_TRUE(xActor.PlaySoundEvent(SoundOf(4), 0.5f, nullptr, nullptr));
    ASSERT_TRUE(xActor.PlaySoundEvent(SoundOf(4), 0.75f, &iHandle, nullptr));
    ASSERT_NE(-1, iHandle);
    EXPECT_TRUE(m_xSound.m_xPlaying[iHandle]);
    EXPECT_EQ((std::vector<float>{0.5f, 0.75f}), m_xSound.m_afVolumes);
    EXPECT_EQ((std::vector<bool>{true, true}), m_xSound.m_abPositioned);   // at the actor by default
    // The play without a handle pointer left no entry, so the map holds one instance after two
    // plays.
    EXPECT_EQ(1u, m_xSound.m_xPlaying.size());

    // Slot 4 is the looping sound that the radio operator update moves. The handle is given to the
    // actor here, and each update then moves it once.
    xActor.SetLoopingSound(4, iHandle);
    xActor.UpdateRadioOperatorPassiveSoundEvent();
    xActor.UpdateRadioOperatorPassiveSoundEvent();
    EXPECT_EQ((std::vector<int>{iHandle, iHandle}), m_xSound.m_aiMoved);

    // StopSoundEvent writes -1 through its pointer, so the old handle is copied first to check
    // which instance was stopped.
    int const iHeld = iHandle;
    xActor.StopSoundEvent(&iHandle);
    EXPECT_EQ(-1, iHandle);
    EXPECT_EQ(std::vector<int>{iHeld}, m_xSound.m_aiStopped);
    // The handle is now -1, so this empties the actor's slot as well and leaves no reference to
    // the stopped instance.
    xActor.SetLoopingSound(4, iHandle);
    xActor.StopSoundEvent(&iHandle);   // nothing held: nothing stopped
    xActor.StopSoundEvent(nullptr);
    EXPECT_EQ(1u, m_xSound.m_aiStopped.size());
}

// The local player's character lines: the speaker blueprint names the
// dialogue blueprint whose parameter of the line's name is the line. The
// damage steps' dialogue, the frame's dialogue test and the stop message
// reach the actor's own dialogue.
TEST_F(ZTClientActorSounds, CharacterDialogueGoesThroughTheSpeakersLines)
{
    // Each id is one link of the chain from speaker to line, and the test adds them one at a time
    // to show that every gap on the way refuses the play.
    constexpr unsigned int kuDialogue = 0x7B0001u, kuLineName = 0x7B0002u, kuLine = 0x7B0003u, kuDeathLine = 0x7B0004u;
    Tolva_TestPhysicalObjects::FakePlayback xPlayback;
    xPlayback.AddLine(kuLine);
    xPlayback.AddLine(kuDeathLine);
    Actor xPlayer(ZT_ServerEntity_Actor::kusClassID, 7430);
    MakeActor(xPlayer, true);
    Actor xAI(ZT_ServerEntity_Actor::kusClassID, 7431);
    MakeActor(xAI, false);
    // Without the speaker's blueprints nothing plays.
    EXPECT_FALSE(xPlayer.PlayCharacterDialogue(kuLineName, false));
    Tolva_Blueprint& rxSpeaker = tolva_testblueprints::Add(Actor::kuSpeakerBlueprintType, Actor::kuSpeakerDefault);
    EXPECT_FALSE(xPlayer.PlayCharacterDialogue(kuLineName, false));
    // kuDialogueParameter has two uses: here it is the parameter of the speaker that names a
    // blueprint, and below it is the type of the blueprint so named.
    tolva_testblueprints::Set(rxSpeaker, Actor::kuDialogueParameter, kuDialogue);
    EXPECT_FALSE(xPlayer.PlayCharacterDialogue(kuLineName, false));
    Tolva_Blueprint& rxLines = tolva_testblueprints::Add(Actor::kuDialogueParameter, kuDialogue);
    tolva_testblueprints::Set(rxLines, kuLineName, kuLine);
    tolva_testblueprints::Set(rxLines, Tolva_GetHashID("Death"), kuDeathLine);
    EXPECT_FALSE(xPlayer.PlayCharacterDialogue(0x7B00FFu, false));   // no such line
    EXPECT_FALSE(xAI.PlayCharacterDialogue(kuLineName, false));       // not the local player
    // Checked once after all the refusals: none of them may have started a line on either actor.
    EXPECT_TRUE(xPlayback.GetPlaying().empty());

    ZT_ClientActor_FrameNeighbours& rxFrame = ZT_ClientActor_FrameNeighbours::Get();
    ASSERT_TRUE(xPlayer.PlayCharacterDialogue(kuLineName, false));
    EXPECT_TRUE(xPlayer.IsPlayingDialogue(kuLine));
    EXPECT_TRUE(rxFrame.IsPlayingDialogue(xPlayer));
    EXPECT_FALSE(rxFrame.IsPlayingDialogue(xAI));
    // A line already playing is interrupted only when asked to.
    EXPECT_FALSE(xPlayer.PlayCharacterDialogue(Tolva_GetHashID("Death"), false));
    EXPECT_TRUE(xPlayer.IsPlayingDialogue(kuLine));
    // The stop frees the actor's dialogue. Without it the death line below would meet a line still
    // playing.
    ZT_ClientActor_MessageNeighbours::Get().StopDialogue(xPlayer);
    EXPECT_FALSE(rxFrame.IsPlayingDialogue(xPlayer));
    // The damage steps' dialogue is the character's line.
    ZT_ClientActor_DamageNeighbours::Get().PlayDialogue(xPlayer, Tolva_GetHashID("Death"));
    EXPECT_TRUE(xPlayer.IsPlayingDialogue(kuDeathLine));
    // The log holds the two lines that started, in order, so the refused requests did not reach
    // the playback at all.
    EXPECT_EQ((std::vector<std::string>{"line " + std::to_string(kuLine), "line " + std::to_string(kuDeathLine)}), xPlayback.GetLog());
}

// A death plays the actor's own death vocal (a player's death, an AI's
// stop) and the death line; once a death vocal has ended, pain is refused.
TEST_F(ZTClientActorSounds, DeathPlaysTheActorsOwnVocal)
{
    ZT_ClientActor_DamageNeighbours& rxDamage = ZT_ClientActor_DamageNeighbours::Get();
    Actor xPlayer(ZT_ServerEntity_Actor::kusClassID, 7440);
    MakeActor(xPlayer, true);
    rxDamage.PlayVocal(xPlayer, Actor::ZT_VOCALEVENT_PAIN);
    EXPECT_EQ(Actor::ZT_VOCALEVENT_PAIN, rxDamage.GetCurrentVocal(xPlayer));
    EXPECT_EQ(SoundOf(4), m_xSound.m_auPlayed.back());
    // Health goes to 0 before OnDeath, so the actor is dead by its own figures when the death is
    // handled.
    xPlayer.InitialiseHealth(0.0f);
    xPlayer.OnDeath(Actor::DamageResult{});
    // The fixture's table has no sound for this event, so what is checked is the current event and
    // not a play.
    EXPECT_EQ(Actor::ZT_VOCALEVENT_DEATH, rxDamage.GetCurrentVocal(xPlayer));

    Actor xAI(ZT_ServerEntity_Actor::kusClassID, 7441);
    MakeActor(xAI, false);
    rxDamage.PlayVocal(xAI, Actor::ZT_VOCALEVENT_PAIN);
    // For the AI, death ends the running vocal and starts none, so the pain's handle is kept to
    // recognise it among the stops.
    int const iPain = xAI.GetVocalSoundHandle();
    xAI.InitialiseHealth(0.0f);
    xAI.OnDeath(Actor::DamageResult{});
    EXPECT_EQ(Actor::ZT_VOCALEVENT_NONE, rxDamage.GetCurrentVocal(xAI));
    EXPECT_EQ(iPain, m_xSound.m_aiStopped.back());

    // A sudden death's vocal ends: later pain is refused.
    Actor xVictim(ZT_ServerEntity_Actor::kusClassID, 7442);
    MakeActor(xVictim, false);
    rxDamage.PlayVocal(xVictim, Actor::ZT_VOCALEVENT_DEATH_SUDDEN);
    EndVocal(xVictim);
    xVictim.UpdateVocalEffectState();
    // The recorder already holds the plays of the two actors above, so the refusal is shown by an
    // unchanged count and not by an empty list.
    size_t const uPlayed = m_xSound.m_auPlayed.size();
    rxDamage.PlayVocal(xVictim, Actor::ZT_VOCALEVENT_PAIN);
    EXPECT_EQ(Actor::ZT_VOCALEVENT_NONE, rxDamage.GetCurrentVocal(xVictim));
    EXPECT_EQ(uPlayed, m_xSound.m_auPlayed.size());
}

// A found item's discover sound is its "ItemTypes" blueprint's, heard by
// the player alone (not placed); an item without a blueprint plays nothing.
TEST_F(ZTClientActorSounds, DiscoverSoundIsTheItemsAndNotPlaced)
{
    constexpr unsigned int kuItem = 0x7C0001u, kuSound = 0x7C0002u;
    bool bExists = false;
    Tolva_Sound_Event_Storage::CreateEvent("actor_discover", bExists, kuSound);
    // The item's hash is the name of its blueprint, so the id given to PlayDiscoverSound leads
    // straight to this parameter.
    tolva_testblueprints::Set(tolva_testblueprints::Add(Actor::kuItemTypesBlueprintType, kuItem), Actor::kuPickupSoundParameter, kuSound);
    Actor xPlayer(ZT_ServerEntity_Actor::kusClassID, 7450);
    MakeActor(xPlayer, true);
    // Neither an id without a blueprint nor the id 0 may reach the recorder.
    xPlayer.PlayDiscoverSound(0x7C00FFu);
    xPlayer.PlayDiscoverSound(0);
    EXPECT_TRUE(m_xSound.m_auPlayed.empty());
    xPlayer.PlayDiscoverSound(kuItem);
    EXPECT_EQ(std::vector<unsigned int>{kuSound}, m_xSound.m_auPlayed);
    EXPECT_EQ(std::vector<bool>{false}, m_xSound.m_abPositioned);
    EXPECT_EQ(std::vector<float>{1.0f}, m_xSound.m_afVolumes);
}

// The hands of a client actor answer that their owner aims through
// binoculars exactly when the actor's presentation says so (the optics then
// take the binocular zoom curve).
TEST_F(ZTClientActorSounds, EquipmentAnswersThatItsActorAimsThroughBinoculars)
{
    Actor xActor(ZT_ServerEntity_Actor::kusClassID, 7480u);
    MakeActor(xActor, true);
    // The inventory and the hands are built on references to the actor. Declared after it, they
    // are destroyed before it.
    ZT_Inventory xInventory(xActor, true);
    ZT_Equipment_System xHands(xActor, xInventory, 0);
    // Both answers are tried on the same objects, so a fixed reply or one remembered from the
    // first call would fail.
    for (bool bBinoculars : {false, true})
    {
        m_xPresentation.m_bBinoculars = bBinoculars;
        EXPECT_EQ(xHands.IsOwnerAimingThroughBinoculars(), bBinoculars);
    }
}
} // namespace zt_cliententity_actor_sounds_test

// Runs without the fixture, so no recorder is set and Get() gives the default neighbours, whose
// call reaches the audio system. The second call, with 0, checks the clearing and also puts the
// shared state back.
TEST(ZTClientActorNeighbours, TheLocalPlayersCharacterIsWhatListenerZerosOcclusionRaysIgnore)
{
    ZT_ClientActor_Neighbours::Get().IgnoreOcclusion(7731);
    EXPECT_EQ(Tolva_Audio_System::GetGUIDToIgnoreForOcclusion(0), 7731u);
    ZT_ClientActor_Neighbours::Get().IgnoreOcclusion(0);
    EXPECT_EQ(Tolva_Audio_System::GetGUIDToIgnoreForOcclusion(0), 0u);
}

// Uses the default neighbours of both the actor and the heart rate handler on a mixer started for
// this test. A preset queued through the one must be seen by the other, which shows that both work
// on the mixer system's single queue.
TEST(ZTClientActorNeighbours, MixerPresetsGoToTheSoundMixersQueue)
{
    Tolva_Sound_Mixer_System::Initialise();
    for (char const* szName : {"Default", "heart_rate_high"})
    {
        std::unique_ptr<Tolva_Sound_Mixer_Preset> pxPreset(new Tolva_Sound_Mixer_Preset(szName));
        pxPreset->m_ucPriority = szName[0] == 'D' ? 0 : 3;
        pxPreset->m_fFadeOutTime = 1.5f;
        // The tree is given the preset before push_back, as the move leaves pxPreset null. The
        // object itself stays at the same address, so what the tree refers to is unchanged.
        Tolva_Sound_Mixer_System::AddPresetToTree(*pxPreset);
        Tolva_Sound_Mixer_System::GetPresets().push_back(std::move(pxPreset));
    }
    // Presets are asked for by the hash of their name, so this must be the same text as in the
    // list above.
    unsigned int const uPreset = Tolva_GetHashID("heart_rate_high");
    ZT_ClientActor_Neighbours& rxActor = ZT_ClientActor_Neighbours::Get();
    ZT_Actor_HeartRateHandler_Neighbours xHeart;
    EXPECT_FALSE(rxActor.IsMixerPresetQueued(uPreset));
    xHeart.QueueMixerPreset(uPreset);
    EXPECT_TRUE(rxActor.IsMixerPresetQueued(uPreset));
    EXPECT_TRUE(xHeart.IsMixerPresetQueued(uPreset));
    EXPECT_FLOAT_EQ(xHeart.GetMixerPresetFadeTime(uPreset), 1.5f);
    EXPECT_FLOAT_EQ(xHeart.GetMixerPresetFadeTime(0x1234u), 0.0f) << "no such preset";
    rxActor.UnqueueMixerPreset(uPreset);
    EXPECT_FALSE(Tolva_Sound_Mixer_System::IsPresetQueued(uPreset));
    Tolva_Sound_Mixer_System::Shutdown();
}
