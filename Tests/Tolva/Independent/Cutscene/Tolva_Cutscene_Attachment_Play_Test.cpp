// Cutscene attachments while their cutscene plays (switching, sounds in
// range, effects, entities, following actors, containers) and the events
// that act on a hierarchy actor or on systems outside the scene.
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Attachment.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Attachment_Neighbours.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Event.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Playback.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace tolva_cutscene_attachment_play_test
{
using Attachment = Tolva_Cutscene_Attachment;
using Event = Tolva_Cutscene_Event;

// Records what attachments ask; sounds play until told they ended.
struct RecordingNeighbours : Tolva_Cutscene_Attachment_Neighbours
{
    Tolva_Vector_3 xCamera{0.0f, 0.0f, 0.0f};
    bool bSoundFound = true;
    int iPlays = 0;
    // Counts failed requests as well, while iPlays counts only those that found a sound. With
    // bSoundFound false, iLookups is what reveals a retry.
    int iLookups = 0;
    // Handles count up from 1 and are not reused, so a live handle is never mistaken for the -1
    // that StopSound writes.
    int iNextHandle = 1;
    std::map<int, bool> xPlaying;
    std::vector<std::pair<unsigned int, bool>> xEffectStops;
    // Effects are numbered from 100 in the order they are made, which lets a test read the order
    // of creation from the handles.
    unsigned int uNextEffect = 100;
    std::vector<bool> xEffectCarries;
    // A guid missing from this map gets class 0, which stands for an entity not known yet. A test
    // makes the entity appear by adding it between two updates.
    std::map<unsigned int, unsigned short> xClasses;
    bool bServer = false;
    std::vector<std::pair<unsigned int, bool>> xActivations;
    std::vector<std::pair<Tolva_Vector_3, bool>> xMoves;

    Tolva_Vector_3 GetCameraPosition() const override { return xCamera; }
    // The handle is written only on success. After a failed search the caller's handle keeps the
    // value it had.
    bool PlaySoundEvent(unsigned int, Tolva_Vector_3 const&, int& riHandle) override
    {
        ++iLookups;
        if (!bSoundFound)
            return false;
        ++iPlays;
        riHandle = iNextHandle++;
        xPlaying[riHandle] = true;
        return true;
    }
    // A handle missing from the map counts as ended, so a test ends a sound by erasing its entry,
    // without any call to StopSound.
    bool IsSoundPlaying(int iHandle) const override
    {
        auto const it = xPlaying.find(iHandle);
        return it != xPlaying.end() && it->second;
    }
    void UpdateSoundPosition(int, Tolva_Vector_3 const&) override {}
    void StopSound(int& riHandle) override
    {
        xPlaying.erase(riHandle);
        riHandle = -1;
    }
    unsigned int CreateEffect(unsigned int) override { return uNextEffect++; }
    void StopEffect(unsigned int uHandle, bool bImmediately) override { xEffectStops.push_back({uHandle, bImmediately}); }
    void SetEffectPosition(unsigned int&, Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&, bool bCarry) override
    {
        xEffectCarries.push_back(bCarry);
    }
    unsigned short FindEntityClass(unsigned int uGuid) const override
    {
        auto const it = xClasses.find(uGuid);
        return it == xClasses.end() ? 0 : it->second;
    }
    bool IsServer() const override { return bServer; }
    void ActivateEntity(unsigned int uGuid, unsigned short, bool bActivate) override { xActivations.push_back({uGuid, bActivate}); }
    // Reports success and movement for every call, so when xMoves does not grow, the attachment
    // itself held the move back.
    bool MoveEntity(unsigned int, unsigned short, Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const&, bool bTeleport,
                    bool& rbMoved) override
    {
        xMoves.push_back({rxPosition, bTeleport});
        rbMoved = true;
        return true;
    }
};

class Tolva_Cutscene_Attachment_PlayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Cutscene_System::Reset();
        // The attachments reach this member through the installed pointer, so TearDown has to take
        // it out again before the fixture is destroyed.
        Tolva_Cutscene_Attachment_Neighbours::Install(&m_xNeighbours);
        m_pxCutscene = std::make_unique<Tolva_Cutscene>(Tolva_String("attachments"));
        m_pxCutscene->m_iFlags = 0;
        // Later than any time the tests step to (20 at most), so the cutscene does not reach its
        // end by itself and Finish comes only when a test or TearDown calls it.
        m_pxCutscene->m_fEndTime = 100.0f;
        m_pxActor = AddActor("carrier");
    }
    void TearDown() override
    {
        // Finish runs while the neighbours are still installed, because switching the attachments
        // off calls back into them. Uninstalling first would send those calls elsewhere.
        m_pxCutscene->Finish();
        m_pxCutscene.reset();
        Tolva_Cutscene_Attachment_Neighbours::Install(nullptr);
        Tolva_Cutscene_System::Reset();
    }
    // The cutscene's list takes the new actor, so the returned pointer is only for use and must
    // not be deleted or kept past the cutscene. The actor gets no track; tests place the carrier
    // with Place.
    Tolva_Cutscene_Actor* AddActor(char const* szName)
    {
        auto* const pxActor = new Tolva_Cutscene_Actor(Tolva_Cutscene_Actor::KIND_HIERARCHY);
        pxActor->m_xName = szName;
        pxActor->m_pxCutscene = m_pxCutscene.get();
        m_pxCutscene->m_xActors.emplace_back(pxActor);
        return pxActor;
    }
    // Follows the actor (flag bit 3); bit 0 when it starts active.
    Attachment& Attach(int iKind, unsigned int uIdentifier, bool bStartActive, std::vector<unsigned int> const& rxWords = {},
                       Tolva_Cutscene_Actor* pxOn = nullptr)
    {
        auto* const pxAttachment = new Attachment(iKind);
        pxAttachment->m_uWord = uIdentifier;
        // Bit 2 is never set by this helper, so an effect switched off by an event is asked to
        // stop with bImmediately false.
        pxAttachment->m_uFlags = Attachment::kuFlagFollowActor | (bStartActive ? Attachment::kuFlagStartActive : 0u);
        for (unsigned int u : rxWords)
            pxAttachment->m_xWords.Add(u);
        (pxOn ? pxOn : m_pxActor)->m_xAttachments.emplace_back(pxAttachment);
        return *pxAttachment;
    }
    // The event acts on the carrier unless the test overwrites m_pxFirstActor before Start.
    Event& AddEvent(int iKind, float fTime, std::vector<unsigned int> const& rxWords = {})
    {
        Event* const pxEvent = new Event(iKind);
        pxEvent->m_fTime = fTime;
        pxEvent->m_pxFirstActor = m_pxActor;
        for (unsigned int u : rxWords)
            pxEvent->m_xWords.Add(u);
        m_pxCutscene->m_xEvents.emplace_back(pxEvent);
        return *pxEvent;
    }
    // Word lists hold unsigned integers, so a float parameter travels as its bit pattern: 10.0f
    // becomes 0x41200000, not 10. Copying the bytes avoids reading a float through an integer
    // pointer.
    static unsigned int Bits(float f)
    {
        unsigned int u = 0;
        std::memcpy(&u, &f, 4);
        return u;
    }
    void Start() { m_pxCutscene->Initialise(false); }
    // Update takes a step, not a time, so the target is turned into the difference from the
    // current time: at 0.5, To(1.0f) steps by 0.5. Targets must rise within a run, or the step
    // would be negative.
    void To(float fTime) { m_pxCutscene->Update(fTime - m_pxCutscene->GetCurrentTime()); }
    void Place(float fX) { m_pxActor->SetPlacement(Tolva_Vector_3(fX, 0.0f, 0.0f), Tolva_Matrix_3x3()); }

    // Declared before the cutscene and so destroyed after it, since members go in reverse order.
    RecordingNeighbours m_xNeighbours;
    std::unique_ptr<Tolva_Cutscene> m_pxCutscene;
    Tolva_Cutscene_Actor* m_pxActor = nullptr;
};

// Range 10: the sound starts once the camera comes within 10 m; with bit 1
// it plays again after it ended and the camera left and came back.
TEST_F(Tolva_Cutscene_Attachment_PlayTest, ASoundInRangeOfTheCameraPlaysAgainOnlyWhenReArmed)
{
    struct Case
    {
        unsigned int uSoundFlags;
        int iPlaysAfterReturn;
    };
    // The two cases differ in bit 1 alone: 3 has bits 0 and 1 and expects a second play, 1 has
    // only bit 0 and stays at one.
    for (Case const& c : {Case{3u, 2}, Case{1u, 1}})
    {
        // The fixture is shared by both cases, so the first case's sound and its play count have
        // to go before the second begins.
        m_pxActor->m_xAttachments.clear();
        m_xNeighbours.iPlays = 0;
        Attach(Attachment::KIND_SOUND_EVENT, 1, true, {0x50D, Bits(10.0f), c.uSoundFlags});
        Start();
        Place(0.0f);
        float fTime = 0.0f;
        // The camera moves before the update, so each step is judged by the new distance.
        auto Step = [&](float fCameraX) {
            m_xNeighbours.xCamera = Tolva_Vector_3(fCameraX, 0.0f, 0.0f);
            To(fTime += 0.1f);
        };
        Step(20.0f);
        EXPECT_EQ(m_xNeighbours.iPlays, 0) << c.uSoundFlags;
        Step(10.0f);   // at the range: in range
        EXPECT_EQ(m_xNeighbours.iPlays, 1);
        Step(5.0f);
        EXPECT_EQ(m_xNeighbours.iPlays, 1);
        // Emptying the map makes IsSoundPlaying answer false for the old handle. The two steps at
        // 5 that follow show that an ended sound does not restart merely because the camera is in
        // range.
        m_xNeighbours.xPlaying.clear();   // the sound ended
        Step(5.0f);
        Step(5.0f);
        EXPECT_EQ(m_xNeighbours.iPlays, 1) << "not again while the camera stays";
        // The re-arming needs an update that sees the camera outside the range: 30 is beyond 10,
        // and the step back to 5 then takes the count from 1 to 2 if bit 1 is set.
        Step(30.0f);
        Step(5.0f);
        EXPECT_EQ(m_xNeighbours.iPlays, c.iPlaysAfterReturn) << c.uSoundFlags;
        m_pxCutscene->Finish();
    }
}

TEST_F(Tolva_Cutscene_Attachment_PlayTest, ASoundNotFoundIsLookedForAgainOnlyWhenSwitchedOnAgain)
{
    m_xNeighbours.bSoundFound = false;
    // With zero sound flags the search does not wait for the camera, so it happens without any
    // camera being placed.
    Attachment& rxSound = Attach(Attachment::KIND_SOUND_EVENT, 4, true, {0x50D, 0, 0});
    Start();
    Place(0.0f);
    To(0.1f);
    To(0.2f);
    // Two updates but one search: a failure is remembered, which spares a lookup on every frame.
    EXPECT_EQ(m_xNeighbours.iLookups, 1);
    // Switching off and on again forgets the failure, and the next update searches a second time.
    // The search fails again, so the handle stays -1.
    rxSound.Activate(false);
    rxSound.Activate(true);
    To(0.3f);
    EXPECT_EQ(m_xNeighbours.iLookups, 2);
    EXPECT_EQ(rxSound.GetSoundHandle(), -1);
}

// Bit 0 clear: off until an event switches it on; on (6), off (7), restart
// (11) and the control list (19: 1 on, 2 off, 3 restart, others skipped);
// the cutscene's end switches everything off.
TEST_F(Tolva_Cutscene_Attachment_PlayTest, EventsSwitchAttachmentsByIdentifier)
{
    Attachment& rxA = Attach(Attachment::KIND_PFX, 7, false, {0xEFF});
    Attachment& rxB = Attach(Attachment::KIND_PFX, 8, false, {0xEFF});
    AddEvent(Event::KIND_ATTACHMENT_ON, 1.0f, {7});
    AddEvent(Event::KIND_ATTACHMENT_OFF, 2.0f, {7});
    // The first word is the number of pairs, then identifier and action follow: (8, 3) restarts B,
    // (7, 9) is an unknown action and is skipped, (7, 1) switches A on. The skipped pair must not
    // stop the reading of the one after it.
    AddEvent(Event::KIND_ATTACHMENT_CONTROL, 3.0f, {3, 8, 3, 7, 9, 7, 1});
    AddEvent(Event::KIND_ATTACHMENT_RESTART, 4.0f, {8});
    Start();
    To(0.5f);
    EXPECT_FALSE(rxA.IsActive());
    To(1.0f);
    EXPECT_TRUE(rxA.IsActive());
    EXPECT_EQ(rxA.GetEffectHandle(), 100u);
    To(2.0f);
    EXPECT_FALSE(rxA.IsActive());
    // Switched off without bit 2: left to die out, handle kept.
    ASSERT_EQ(m_xNeighbours.xEffectStops.size(), 1u);
    EXPECT_EQ(m_xNeighbours.xEffectStops.back(), (std::pair<unsigned int, bool>{100u, false}));
    EXPECT_EQ(rxA.GetEffectHandle(), 100u);
    To(3.0f);
    EXPECT_TRUE(rxA.IsActive());
    EXPECT_TRUE(rxB.IsActive()) << "a restart switches an inactive attachment on";
    // The dying effect ends at once before the new one is made.
    EXPECT_EQ(m_xNeighbours.xEffectStops.back(), (std::pair<unsigned int, bool>{100u, true}));
    // B's pair comes before A's in the list, so B's new effect took 101 and A's took 102.
    EXPECT_EQ(rxA.GetEffectHandle(), 102u);
    unsigned int const uB = rxB.GetEffectHandle();
    To(4.0f);
    EXPECT_TRUE(rxB.IsActive());
    EXPECT_NE(rxB.GetEffectHandle(), uB) << "restarted: a new effect";
    m_pxCutscene->Finish();
    EXPECT_FALSE(rxA.IsActive());
    EXPECT_FALSE(rxB.IsActive());
    // Unlike the off event, which left A holding 100 while the effect died out, the finish clears
    // the handles to 0.
    EXPECT_EQ(rxA.GetEffectHandle(), 0u);
    EXPECT_EQ(rxB.GetEffectHandle(), 0u);
}

// A control list claiming more entries than it holds switches those it
// holds; identifier 0 and other actors' kinds switch nothing.
TEST_F(Tolva_Cutscene_Attachment_PlayTest, SwitchesReadNoFurtherThanTheirEntries)
{
    Attachment& rxA = Attach(Attachment::KIND_PFX, 7, false, {0xEFF});
    Attachment& rxZero = Attach(Attachment::KIND_PFX, 0, false, {0xEFF});
    // The count says 1000 but only the pair (7, 1) follows. Reading must stop at the words really
    // held, and that one pair must still take effect.
    AddEvent(Event::KIND_ATTACHMENT_CONTROL, 1.0f, {1000, 7, 1});
    // An attachment with identifier 0 does exist, so a plain comparison would match it. It staying
    // off shows that 0 is treated as no identifier.
    AddEvent(Event::KIND_ATTACHMENT_ON, 1.0f, {0});
    Tolva_Cutscene_Actor* const pxTarget = new Tolva_Cutscene_Actor(Tolva_Cutscene_Actor::KIND_CAMERA_TARGET);
    pxTarget->m_xName = "target";
    m_pxCutscene->m_xActors.emplace_back(pxTarget);
    // AddEvent has already set the carrier as first actor; this replaces it with the camera
    // target, whose kind the hide event has to ignore.
    AddEvent(Event::KIND_HIDE, 1.0f).m_pxFirstActor = pxTarget;
    Start();
    To(1.0f);
    EXPECT_TRUE(rxA.IsActive());
    EXPECT_FALSE(rxZero.IsActive());
    EXPECT_FALSE(pxTarget->IsHidden()) << "hiding is for hierarchy actors";
}

TEST_F(Tolva_Cutscene_Attachment_PlayTest, AnEffectIsCarriedOnlyOnItsFirstPlacement)
{
    Attach(Attachment::KIND_PFX, 1, true, {0xEFF});
    Start();
    To(0.1f);
    To(0.2f);
    // Start and two updates give three placements in all, and only the first of them carries.
    EXPECT_EQ(m_xNeighbours.xEffectCarries, (std::vector<bool>{true, false, false}));
}

// Switched with messages; moved only when it moved 1 mm or more; an entity
// not known yet is looked up again (not on the server); guid 999 is none.
TEST_F(Tolva_Cutscene_Attachment_PlayTest, AnEntityFollowsOnceItMovesAMillimetre)
{
    Attachment& rxLight = Attach(Attachment::KIND_ENTITY, 1, true, {4242});
    // This attachment must cause no call at all, which is why the activation counts below stay at
    // one after the start and two after the finish.
    Attach(Attachment::KIND_ENTITY, 2, true, {Attachment::kuNoEntity});
    Start();
    ASSERT_EQ(m_xNeighbours.xActivations.size(), 1u);
    EXPECT_EQ(m_xNeighbours.xActivations[0], (std::pair<unsigned int, bool>{4242u, true}));
    Place(1.0f);
    To(0.1f);
    // The activation went out although the class was unknown, but a move has to wait until the
    // class is found.
    EXPECT_TRUE(m_xNeighbours.xMoves.empty()) << "no class known yet";
    m_xNeighbours.xClasses[4242] = Tolva_Cutscene_Attachment_Neighbours::kusClassDynamicLight;
    To(0.2f);
    EXPECT_EQ(rxLight.GetEntityClass(), Tolva_Cutscene_Attachment_Neighbours::kusClassDynamicLight);
    ASSERT_EQ(m_xNeighbours.xMoves.size(), 1u);
    EXPECT_TRUE(m_xNeighbours.xMoves[0].second) << "the first move teleports";
    // This is 0.9 mm from the last position sent, 1.0, so nothing is sent.
    Place(1.0009f);
    To(0.3f);
    EXPECT_EQ(m_xNeighbours.xMoves.size(), 1u);
    // Only 0.2 mm from the previous placement but 1.1 mm from the last position sent. The distance
    // is measured from the latter; measured from frame to frame, a slow drift would never be
    // followed.
    Place(1.0011f);
    To(0.4f);
    ASSERT_EQ(m_xNeighbours.xMoves.size(), 2u);
    EXPECT_FALSE(m_xNeighbours.xMoves[1].second);
    m_pxCutscene->Finish();
    EXPECT_EQ(m_xNeighbours.xActivations.back(), (std::pair<unsigned int, bool>{4242u, false}));
    EXPECT_EQ(m_xNeighbours.xActivations.size(), 2u);
}

// An actor attachment places its target; a second one for the same target
// is refused.
TEST_F(Tolva_Cutscene_Attachment_PlayTest, AnAttachedActorFollowsOneAttachmentOnly)
{
    Tolva_Cutscene_Actor* const pxRider = AddActor("Rider");
    Tolva_Cutscene_Actor* const pxOther = AddActor("other");
    Attachment& rxFirst = Attach(Attachment::KIND_ACTOR, 1, true);
    // The target is found by name without regard to case: the actor is called Rider, and the two
    // attachments ask for rider and RIDER.
    rxFirst.m_xActorName = "rider";
    Attachment& rxSecond = Attach(Attachment::KIND_ACTOR, 2, false, {}, pxOther);
    rxSecond.m_xActorName = "RIDER";
    Start();
    EXPECT_EQ(rxFirst.GetTargetActor(), pxRider);
    EXPECT_TRUE(pxRider->IsAttached());
    Place(3.0f);
    To(0.1f);
    EXPECT_FLOAT_EQ(pxRider->GetPosition()[0], 3.0f);
    // The refusal does more than leave the second attachment off: the rider also stops counting as
    // attached, although the first one had placed it until now.
    rxSecond.Activate(true);
    EXPECT_FALSE(rxSecond.IsActive());
    EXPECT_FALSE(pxRider->IsAttached());
}

// Event 34 sets input values below 8 of the container with the identifier.
TEST_F(Tolva_Cutscene_Attachment_PlayTest, ContainerStateEventsSetTheInputValues)
{
    Attachment& rxCrate = Attach(Attachment::KIND_CONTAINER, 5, true, {0xC0});
    // Input u starts as 10 + u, so each value tells which slot it came from.
    rxCrate.m_uNumContainerWords = 8;
    for (unsigned int u = 0; u < 8; ++u)
        rxCrate.m_auContainerWords[u] = 10 + u;
    // The words are identifier, input index and value. Only this event applies: the next one names
    // index 8, one past the last input, and the third names identifier 6, which no container has.
    AddEvent(Event::KIND_CONTAINER_STATE, 1.0f, {5, 2, 77});
    AddEvent(Event::KIND_CONTAINER_STATE, 1.0f, {5, 8, 99});
    AddEvent(Event::KIND_CONTAINER_STATE, 1.0f, {6, 3, 55});
    Start();
    EXPECT_EQ(rxCrate.GetContainerInput(2), 12u);
    To(1.0f);
    EXPECT_EQ(rxCrate.GetContainerInput(2), 77u);
    EXPECT_EQ(rxCrate.GetContainerInput(3), 13u);
    // Still 10 + 7, so the event for index 8 was dropped and not clamped to the last input.
    EXPECT_EQ(rxCrate.GetContainerInput(7), 17u);
    Start();
    EXPECT_EQ(rxCrate.GetContainerInput(2), 12u) << "initialise puts the stored values back";
}

TEST_F(Tolva_Cutscene_Attachment_PlayTest, HideAndAlphaEvents)
{
    AddEvent(Event::KIND_HIDE, 1.0f);
    AddEvent(Event::KIND_UNHIDE, 2.0f);
    // The word is the duration as float bits, so this fade runs from 4 to 8.
    Event& rxFade = AddEvent(Event::KIND_SET_ALPHA, 4.0f, {Bits(4.0f)});
    rxFade.m_pxCurve = std::make_unique<Tolva_Graph<float>>(5, 0.0f, 1.0f, 0.0f, 1.0f);
    Event& rxAtOnce = AddEvent(Event::KIND_SET_ALPHA, 20.0f, {Bits(0.0f)});
    rxAtOnce.m_pxCurve = std::make_unique<Tolva_Graph<float>>(5, 0.2f, 0.4f, 0.0f, 1.0f);
    Start();
    To(1.0f);
    EXPECT_TRUE(m_pxActor->IsHidden());
    To(2.0f);
    EXPECT_FALSE(m_pxActor->IsHidden());
    // Stops exactly at the event's time, so the next step to 5 is one second into the fade: (5 -
    // 4) / 4 = 0.25 along a curve that rises from 0 to 1.
    To(4.0f);
    To(5.0f);
    EXPECT_NEAR(m_pxActor->GetAlpha(), 0.25f, 1e-4f);
    To(6.0f);
    EXPECT_NEAR(m_pxActor->GetAlpha(), 0.5f, 1e-4f);
    // This step jumps over the fade's end at 8. The alpha keeps the 0.5 sampled at 6 and is not
    // moved on to the curve's final 1.
    To(9.0f);
    EXPECT_NEAR(m_pxActor->GetAlpha(), 0.5f, 1e-4f) << "after the duration the last value stays";
    To(20.0f);
    // With no duration there is no position along the curve to sample, so a curve from 0.2 to 0.4
    // gives (0.2 + 0.4) / 2 = 0.3.
    EXPECT_NEAR(m_pxActor->GetAlpha(), 0.3f, 1e-4f) << "duration 0: the curve's average";
    Start();
    EXPECT_FLOAT_EQ(m_pxActor->GetAlpha(), 1.0f);
}

// A model attachment makes its model at initialise whether or not it is on,
// hangs it on the actor's animation only while on, and drops it at finish;
// without the actor's animation nothing hangs.
TEST_F(Tolva_Cutscene_Attachment_PlayTest, AModelIsMadeAtInitialiseAndHungOnlyWhileOn)
{
    // Lets the test decide when the actor has an animation: null at first, then set between two
    // switches.
    struct WithAnimation : Tolva_Cutscene_Playback
    {
        Tolva_Animation* pxAnimation = nullptr;
        Tolva_Animation* GetAnimation(Tolva_Cutscene_Actor const&) const override { return pxAnimation; }
    } xPlayback;
    Tolva_Animation xBody;
    Tolva_Cutscene_Playback::Install(&xPlayback);
    Attachment& rxHat = Attach(Attachment::KIND_HIERARCHY, 3, false);
    rxHat.m_uFlags = 0;
    rxHat.m_xPoint = "head";
    rxHat.m_xSkins.m_uNumSkins = 1;
    rxHat.m_xSkins.m_auSkinHashes[0] = 0x4A7u;
    Start();
    ASSERT_NE(rxHat.GetOwnModel(), nullptr);
    rxHat.Activate(true);
    EXPECT_FALSE(rxHat.IsLinked()) << "no animation to hang on";
    // The attachment goes off and on around the change, so the link is tried at a switch-on that
    // finds an animation.
    rxHat.Activate(false);
    xPlayback.pxAnimation = &xBody;
    rxHat.Activate(true);
    EXPECT_TRUE(rxHat.IsLinked());
    rxHat.Activate(false);
    EXPECT_FALSE(rxHat.IsLinked());
    // Left on so that Finish has a link to undo as well as a model to drop.
    rxHat.Activate(true);
    m_pxCutscene->Finish();
    EXPECT_FALSE(rxHat.IsLinked());
    EXPECT_EQ(rxHat.GetOwnModel(), nullptr);
    Tolva_Cutscene_Playback::Install(nullptr);
}

// Records the animations asked of the hierarchy actors.
struct AnimationPlayback : Tolva_Cutscene_Playback
{
    std::vector<AnimationRequest> xMain;
    std::vector<AnimationRequest> xLayers;
    std::vector<std::pair<unsigned int, float>> xStops;
    std::vector<unsigned int> xRemoved;
    // Every layer asked for uses up a number from 50 on, tracked or not, so a controller tells
    // which event it belongs to.
    unsigned int uNextController = 50;
    void ChangeAnimation(Tolva_Cutscene_Actor&, AnimationRequest const& rxRequest) override { xMain.push_back(rxRequest); }
    unsigned int PlaySecondaryAnimation(Tolva_Cutscene_Actor&, AnimationRequest const& rxRequest) override
    {
        xLayers.push_back(rxRequest);
        return uNextController++;
    }
    void StopSecondaryAnimation(Tolva_Cutscene_Actor&, unsigned int uController, float fBlendOut) override
    {
        xStops.push_back({uController, fBlendOut});
    }
    void RemoveSecondaryAnimation(Tolva_Cutscene_Actor&, unsigned int uController) override { xRemoved.push_back(uController); }
};

TEST(Tolva_Cutscene_Event_AnimationTest, ConvertAnimationChangeFlags)
{
    struct Case
    {
        unsigned int uFlags, uExpected;
    };
    // Bit 0 of the result is set even for no flags. Of the input, 1 gives 0x10000, 4 gives
    // 0x20000, 0x400 gives 0x40000 and 0x40 gives the two bits 0x300000; together with bit 0 that
    // is 0x370001. The last case sets bits 1, 5 and 31, which have no counterpart and leave 1.
    for (Case const& c : {Case{0u, 1u}, Case{1u, 0x10001u}, Case{4u, 0x20001u}, Case{0x40u, 0x300001u}, Case{0x400u, 0x40001u},
                          Case{0xFFFFFFFFu, 0x370001u}, Case{2u | 0x20u | (1u << 31), 1u}})
        EXPECT_EQ(Event::ConvertAnimationChangeFlags(c.uFlags), c.uExpected) << std::hex << c.uFlags;
}

// Words: flags, blend, from, to, offset, speed, parametric start and end,
// then (layered) weight and duration.
TEST_F(Tolva_Cutscene_Attachment_PlayTest, AnimationEventsStartAtTheirTriggerTimeAndOwnTheirLayers)
{
    AnimationPlayback xPlayback;
    Tolva_Cutscene_Playback::Install(&xPlayback);
    // Appends nine floats after the flags in the order listed above. Blend, from, to and weight
    // get distinct values (0.5, 0.8, 0.2, 0.7), so a mixed-up word shows in the requests.
    auto Animation = [&](int iKind, float fTime, unsigned int uFlags, float fDuration) -> Event& {
        Event& rxEvent = AddEvent(iKind, fTime, {uFlags});
        for (float f : {0.5f, 0.8f, 0.2f, 0.0f, 1.0f, 0.0f, 1.0f, 0.7f, fDuration})
            rxEvent.m_xWords.AddFloat(f);
        rxEvent.m_uAnimationHash = 0xA11;
        return rxEvent;
    };
    Animation(Event::KIND_ANIMATION_CHANGE, 1.0f, (1u << 31) | (1u << 30) | (1u << 28) | 2u, 0.0f);
    Animation(Event::KIND_SECONDARY_ANIMATION, 1.0f, 0x20u | 2u, 2.0f);   // tracked, faded out at 3
    Animation(Event::KIND_SECONDARY_ANIMATION, 1.0f, 0x20u, 0.0f);        // ends by itself, not tracked
    Animation(Event::KIND_SECONDARY_ANIMATION, 1.0f, 1u, 0.0f);           // loops, not tracked
    // Would end at 1 + 50 = 51, long after the test's last step, so its event still owns the layer
    // when the cutscene finishes.
    Event& rxLong = Animation(Event::KIND_SECONDARY_ANIMATION, 1.0f, 0u, 50.0f);
    // A zero hash makes no request, which is why only one main animation is recorded for two
    // change events.
    Animation(Event::KIND_ANIMATION_CHANGE, 1.0f, 0u, 0.0f).m_uAnimationHash = 0;   // nothing
    Start();
    To(1.3f);
    ASSERT_EQ(xPlayback.xMain.size(), 1u);
    EXPECT_FLOAT_EQ(xPlayback.xMain[0].m_fStartTime, 1.0f) << "reached late, started where it should be";
    EXPECT_TRUE(xPlayback.xMain[0].m_bToPosition);
    EXPECT_FLOAT_EQ(xPlayback.xMain[0].m_fFrom, 0.8f);
    EXPECT_FLOAT_EQ(xPlayback.xMain[0].m_fTo, 0.2f);
    EXPECT_FLOAT_EQ(xPlayback.xMain[0].m_fBlendIn, 0.5f);
    EXPECT_TRUE(m_pxActor->HasNoRootMotion());
    EXPECT_FALSE(m_pxActor->HasSpeedFromTrack());
    ASSERT_EQ(xPlayback.xLayers.size(), 4u);
    // The first layer has a duration, so its event stops it and passes the blend-out then; the
    // request carries 0. The second ends by itself with no later call, so its request must already
    // carry the 0.5.
    EXPECT_FALSE(xPlayback.xLayers[0].m_bSelfEnding);
    EXPECT_FLOAT_EQ(xPlayback.xLayers[0].m_fBlendOut, 0.0f);
    EXPECT_TRUE(xPlayback.xLayers[1].m_bSelfEnding);
    EXPECT_FLOAT_EQ(xPlayback.xLayers[1].m_fBlendOut, 0.5f);
    EXPECT_FLOAT_EQ(xPlayback.xLayers[1].m_fBlendIn, 0.0f);
    EXPECT_FALSE(xPlayback.xLayers[2].m_bSelfEnding);
    EXPECT_FLOAT_EQ(xPlayback.xLayers[2].m_fWeight, 0.7f);
    // The end is counted from the trigger time, 1 + 2 = 3, and not from 1.3 where the event was
    // reached, which would give 3.3. So nothing stops at 2.9 and the stop comes at 3.0.
    To(2.9f);
    EXPECT_TRUE(xPlayback.xStops.empty());
    To(3.0f);
    ASSERT_EQ(xPlayback.xStops.size(), 1u);
    EXPECT_EQ(xPlayback.xStops[0], (std::pair<unsigned int, float>{50u, 0.5f}));
    // The fourth layer asked for: 50, 51 and 52 went to the three before it.
    EXPECT_EQ(rxLong.GetOwnedController(), 53u);
    // Finishing (a skip too) removes only the layer still owned.
    m_pxCutscene->Finish();
    // Layer 50 was released by its stop at 3, and 51 and 52 were never tracked, so none of them is
    // removed.
    EXPECT_EQ(xPlayback.xRemoved, (std::vector<unsigned int>{53u}));
    // The playback is a local of this test while TearDown calls Finish once more, so it must be
    // uninstalled before the test returns.
    Tolva_Cutscene_Playback::Install(nullptr);
}

// Console variables and water reflections are set by their events and put
// back at the end; a text that does not parse leaves the variable alone.
class Tolva_Cutscene_Event_SceneTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // The console is given the addresses of the fixture's members, so an event that sets a
        // variable changes m_iInt or m_fFloat directly.
        Tolva_CommandConsole::AddVar(L"Scene.Int", &m_iInt);
        Tolva_CommandConsole::AddVar(L"Scene.Float", &m_fFloat);
        m_pxCutscene = std::make_unique<Tolva_Cutscene>(Tolva_String("scene"));
        m_pxCutscene->m_iFlags = 0;
        m_pxCutscene->m_fEndTime = 100.0f;
    }
    void TearDown() override
    {
        // Finish puts saved console values back, so it has to run before the base fixture takes
        // the console down and while the variables still exist.
        m_pxCutscene->Finish();
        m_pxCutscene.reset();
        // This switch is static and outlives the fixture, so it is set back on even if a test left
        // it off.
        Tolva_Render::SetEnableWaterScreenSpaceReflections(true);
        Fixture::TearDown();
    }
    // Mind the order: the record keeps the value in its first text and the variable's name in the
    // second, the reverse of the parameters.
    Event& SetVariable(char const* szName, char const* szValue, float fTime)
    {
        Event* const pxEvent = new Event(Event::KIND_CONSOLE_VAR);
        pxEvent->m_fTime = fTime;
        pxEvent->m_xText = szValue;
        pxEvent->m_xSecondText = szName;
        pxEvent->m_xWords.Add(0);
        m_pxCutscene->m_xEvents.emplace_back(pxEvent);
        return *pxEvent;
    }
    void To(float fTime) { m_pxCutscene->Update(fTime - m_pxCutscene->GetCurrentTime()); }

    int m_iInt = 3;
    float m_fFloat = 1.5f;
    std::unique_ptr<Tolva_Cutscene> m_pxCutscene;
};

TEST_F(Tolva_Cutscene_Event_SceneTest, ConsoleVariablesAndWaterReflectionsArePutBack)
{
    SetVariable("Scene.Int", "12", 1.0f);
    SetVariable("Scene.Float", "9.5", 1.0f).m_uRecordVersion = 1;   // another record version: inert
    SetVariable("Scene.Float", "not a number", 1.0f);
    // No variable of this name is registered, so the event must pass without effect and without
    // disturbing the others.
    SetVariable("Scene.Missing", "4", 1.0f);
    Event* const pxWater = new Event(Event::KIND_WATER_REFLECTIONS);
    pxWater->m_fTime = 2.0f;
    pxWater->m_xWords.Add(0);
    m_pxCutscene->m_xEvents.emplace_back(pxWater);
    // Switched on before Initialise so that the event's 0 makes a visible change and the finish
    // has a true to restore.
    Tolva_Render::SetEnableWaterScreenSpaceReflections(true);
    m_pxCutscene->Initialise(false);
    // One step covers both event times, so the variable events at 1 and the water event at 2 have
    // all run before the checks.
    To(2.0f);
    EXPECT_EQ(m_iInt, 12);
    // Still the starting 1.5: neither the 9.5 of the other record version nor the text that is no
    // number got through.
    EXPECT_FLOAT_EQ(m_fFloat, 1.5f);
    EXPECT_FALSE(Tolva_Render::GetEnableWaterScreenSpaceReflections());
    m_iInt = 20;   // changed by someone else meanwhile: the saved value wins
    m_pxCutscene->Finish();
    EXPECT_EQ(m_iInt, 3);
    EXPECT_TRUE(Tolva_Render::GetEnableWaterScreenSpaceReflections());
}
} // namespace tolva_cutscene_attachment_play_test
