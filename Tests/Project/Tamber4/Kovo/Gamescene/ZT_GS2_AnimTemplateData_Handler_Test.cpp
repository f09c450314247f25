/*
 * Drives the game's animation template handler through the life of a template and watches its side
 * effects. Play sends a template record at a chosen time, At moves the clock on and updates, and
 * ApplyAnimFlags passes in animation flags by hand. The results show in three places: controllers
 * on the client's animation, attachments on its manager, and messages that a recording fake keeps
 * without delivering them. The handler's destructor does work of its own, so the order in which
 * handler, client and fake go away matters.
 */
#include "Project/Tamber4/Kovo/Gamescene/ZT_GS2_AnimTemplateData_Handler.h"

#include "Project/Kovo/Gamescene/Kovo_Gamescene_AnimTemplate_System.h"
#include "Project/Tamber4/Kovo/Gamescene/ZT_Gamescene_AnimTemplate.h"
#include "Tests/Project/Kovo/Gamescene/Kovo_TestAnimTemplates.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend_Tween.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace zt_gs2_animtemplatedata_handler_test
{
using Client = Tolva_ClientEntity_PhysicalObject;
using Handler = ZT_GS2_AnimTemplateData_Handler;
using Neighbours = ZT_GS2_AnimTemplateData_Neighbours;
using System = Kovo_Gamescene_AnimTemplate_System;
using Entry = Kovo_Gamescene_AnimTemplate_Entry;
using Tween = Tolva_AnimationBlend_Tween;
using AnimController = Tolva_AnimationController_Animation;
using Store = Tolva_PhysicalObjectTestFixture::AnimationStore;

constexpr unsigned int kuGuid = 6410u;
constexpr unsigned int kuSit = Tolva_GetHashID("zgs_sit");
constexpr unsigned int kuRead = Tolva_GetHashID("zgs_read");
constexpr unsigned int kuStand = Tolva_GetHashID("zgs_stand");
constexpr unsigned int kuTemplate = 81u;     // sit (1 s), read (2 s); exit: stand
constexpr unsigned int kuNoStow = 82u;       // sit, stow switch off
constexpr unsigned int kuProp = 0x7E570001u; // the prop blueprint of template 81
// Not the same number as kuProp, so a test can tell whether the prop was attached under the hash
// its blueprint names or under the blueprint's own.
constexpr unsigned int kuPropAttachment = 0x7E570002u;
constexpr unsigned int kuPropState = 0x7E570003u;

// Sits between the handler and the server. The actor state is whatever the test has put in
// m_xActor, whichever guid is asked for, and a sent message is only noted, so a stow request
// doesn't change bWeaponStowed by itself.
class RecordingNeighbours final : public Neighbours
{
public:
    ActorState GetActorState(unsigned int uGuid) override
    {
        m_auAsked.push_back(uGuid);
        return m_xActor;
    }
    bool RunsServer() override { return m_bServer; }
    void SendToServer(unsigned short usMsgID, unsigned int uGuid) override { m_axSent.emplace_back(usMsgID, uGuid); }

    ActorState m_xActor;
    bool m_bServer = true;
    std::vector<unsigned int> m_auAsked;
    std::vector<std::pair<unsigned short, unsigned int>> m_axSent;
};

// A client half showing the test skin; templates 81 and 82 and the prop
// blueprint; the handler made for the client half as the game makes it.
class ZT_GS2_AnimTemplateData_HandlerTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        Tolva_Message_PhysicalObject_ClientUpdate::RegisterFields(168, Client::kusClassID);
        m_pxStore = std::make_unique<Store>();
        ASSERT_TRUE(m_pxStore->IsReady());
        ASSERT_NE(Kovo_TestAnimTemplates::FileClip("zgs_sit", 1.0f, false), nullptr);
        ASSERT_NE(Kovo_TestAnimTemplates::FileClip("zgs_read", 2.0f, false), nullptr);
        ASSERT_NE(Kovo_TestAnimTemplates::FileClip("zgs_stand", 1.0f, false), nullptr);
        System::Initialise();
        // The order of the entries is the order of play: sit from 0 to 1 s, read from 1 to 3 s.
        // The pointer is kept because a later test swaps the exit entry.
        m_pxTemplate = Add(kuTemplate, {Kovo_TestAnimTemplates::MakeEntry(kuSit), Kovo_TestAnimTemplates::MakeEntry(kuRead)});
        m_pxTemplate->Test_SetExitEntry(Kovo_TestAnimTemplates::MakeEntry(kuStand));
        m_pxTemplate->Test_SetExtraWord(kuProp);
        Add(kuNoStow, {Kovo_TestAnimTemplates::MakeEntry(kuSit)})->Test_SetStowWeapon(false);
        Tolva_Blueprint& rxProp = tolva_testblueprints::Add(Handler::kuPropBlueprintType, kuProp);
        tolva_testblueprints::Set(rxProp, Tolva_GetHashID("Container"), 0xC0C0u);
        tolva_testblueprints::Set(rxProp, Tolva_GetHashID("MarkerPoint"), Store::Marker());
        tolva_testblueprints::Set(rxProp, Handler::kuParamAttachmentHash, kuPropAttachment);
        tolva_testblueprints::Set(rxProp, Handler::kuParamAttachmentState, kuPropState);
        Neighbours::Set(&m_xNeighbours);
        Tolva_TimersTestAccess::SetLocalScaledTime(10.0f);
        m_pxClient = std::make_unique<Client>(Client::kusClassID, kuGuid);
        Tolva_Message_PhysicalObject_ClientUpdate xUpdate;
        xUpdate.fHealth = 1.0f;
        xUpdate.auSkinIDs[0] = Store::Skin();
        xUpdate.uAnimHash = Store::Still();
        // This gives the client the test skin and its animation. The handler works on both the
        // animation and the attachment manager, so it is made last.
        m_pxClient->ProcessClientUpdate(xUpdate, 1.0f, true, 168);
        ASSERT_NE(m_pxClient->GetAnimation(), nullptr);
        ASSERT_NE(m_pxClient->CreateAttachmentManager(), nullptr);
        m_pxHandler = std::make_unique<Handler>(m_pxClient.get());
        m_pxHandler->SetAnimation(m_pxClient->GetAnimation());
    }
    void TearDown() override
    {
        // The handler goes first, since its destructor takes the prop off the client's attachment
        // manager and asks the neighbours about the unstow. The client and the recording fake must
        // still be there then.
        m_pxHandler.reset();
        m_pxClient.reset();
        Neighbours::Test_Reset();
        System::Shutdown();
        Tolva_Blueprint_System::Reset();
        Tolva_Container_System::Reset();
        m_pxStore.reset();
        Tolva_NetMsg::UnregisterAll();
        Tolva_Timers::Test_Reset();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    static ZT_Gamescene_AnimTemplate* Add(unsigned int uID, std::initializer_list<Entry*> apxEntries)
    {
        auto* const pxTemplate = new ZT_Gamescene_AnimTemplate();
        pxTemplate->Test_SetID(uID);
        for (Entry* pxEntry : apxEntries)
            pxTemplate->Test_AddEntry(pxEntry);
        // EXPECT and not ASSERT, as a fatal assertion returns without a value and won't compile in
        // a function that returns one.
        EXPECT_TRUE(System::AddAnimTemplate(pxTemplate));
        return pxTemplate;
    }
    // The record, then an update at the time.
    void Play(unsigned int uTemplate, float fStart)
    {
        Kovo_Gamescene_AnimTemplateData xData;
        xData.m_uTemplateID = uTemplate;
        xData.m_fStartTime = fStart;
        // The clock is set to the start time first, so the handler sees the record at the moment
        // it begins. Ending a template works in the same way, with kuNone as the identifier and
        // the leaving time as the start.
        Tolva_TimersTestAccess::SetLocalScaledTime(fStart);
        m_pxHandler->HandleData(m_xQuery, xData);
    }
    void At(float fNow)
    {
        Tolva_TimersTestAccess::SetLocalScaledTime(fNow);
        m_pxHandler->UpdateAnimTemplate(m_xQuery);
    }
    // Looks the controller up by its identifier on each call, so no pointer is kept to one that
    // the animation may have destroyed since. Callers check the result for null before they use
    // it.
    AnimController* Exit() const { return m_pxClient->GetAnimation()->GetControllerData().FindController(m_pxHandler->GetExitControllerID()); }
    unsigned int Sent(unsigned short usMsgID) const
    {
        unsigned int uCount = 0;
        for (auto const& rxSent : m_xNeighbours.m_axSent)
            uCount += rxSent.first == usMsgID && rxSent.second == kuGuid;
        return uCount;
    }

    std::unique_ptr<Store> m_pxStore;
    std::unique_ptr<Client> m_pxClient;
    std::unique_ptr<Handler> m_pxHandler;
    ZT_Gamescene_AnimTemplate* m_pxTemplate = nullptr;
    RecordingNeighbours m_xNeighbours;
    Tolva_MetaTag_Query m_xQuery;
};

// The first template of a client actor asks its server half to stow once;
// not with the switch off, without a server here, for an object that is no
// actor, or for a template that follows another.
TEST_F(ZT_GS2_AnimTemplateData_HandlerTest, TheFirstTemplateAsksTheActorToStowItsWeapon)
{
    struct Case
    {
        char const* szName;
        unsigned int uTemplate;
        bool bServer;
        bool bActor;
        unsigned int uSent;
    };
    for (Case const& c : {Case{"stow", kuTemplate, true, true, 1u}, Case{"switch off", kuNoStow, true, true, 0u},
                          Case{"no server", kuTemplate, false, true, 0u}, Case{"no actor", kuTemplate, true, false, 0u}})
    {
        SCOPED_TRACE(c.szName);
        // A new handler has no template behind it, so the next Play counts as the first. The old
        // one is destroyed by this assignment, after the new one is made, and may send its unstow
        // on the way out.
        m_pxHandler = std::make_unique<Handler>(m_pxClient.get());
        m_pxHandler->SetAnimation(m_pxClient->GetAnimation());
        m_xNeighbours.m_bServer = c.bServer;
        m_xNeighbours.m_xActor.bExists = c.bActor;
        // Done after the old handler is gone, so messages from its end don't carry over into this
        // case.
        m_xNeighbours.m_axSent.clear();
        Play(c.uTemplate, 10.0f);
        EXPECT_EQ(c.uSent, Sent(Handler::kusMsgStowWeapon));
        EXPECT_TRUE(m_pxHandler->IsPlayingAnimTemplate());
        // A template that follows asks nothing more.
        Play(c.uTemplate == kuTemplate ? kuNoStow : kuTemplate, 10.5f);
        // The switch-off round shows this best: it goes on with template 81, which would ask for
        // the stow if it came first, and the count stays 0.
        EXPECT_EQ(c.uSent, Sent(Handler::kusMsgStowWeapon));
    }
}

// Left part-way (another entry to come, or time left in the entry) the exit
// is pending, is answered once and plays the exit entry; left at or past the
// end of the last entry there is no exit.
TEST_F(ZT_GS2_AnimTemplateData_HandlerTest, LeavingPartWayPlaysTheExitOnce)
{
    struct Case
    {
        float fLeave; // seconds after the start
        bool bExit;
    };
    // The two entries last 3 s together. At 0.5 s read is still to come, and at 2.0 s read has 1 s
    // left, so both play the exit; 3.0 s is the exact end and 4.0 s is past it.
    for (Case const& c : {Case{0.5f, true}, Case{2.0f, true}, Case{3.0f, false}, Case{4.0f, false}})
    {
        SCOPED_TRACE(c.fLeave);
        m_pxHandler = std::make_unique<Handler>(m_pxClient.get());
        m_pxHandler->SetAnimation(m_pxClient->GetAnimation());
        Play(kuTemplate, 10.0f);
        At(10.0f + c.fLeave);
        Play(Kovo_Gamescene_AnimTemplateData::kuNone, 10.0f + c.fLeave);
        EXPECT_FALSE(m_pxHandler->IsExitPending()) << "answered as the template went";
        EXPECT_FALSE(m_pxHandler->CanPlayExitAnim());
        if (!c.bExit)
        {
            EXPECT_EQ(0u, m_pxHandler->GetExitControllerID());
            EXPECT_FALSE(m_pxHandler->IsPlayingAnimTemplate());
            EXPECT_TRUE(m_pxHandler->CanBeDestroyed());
            continue;
        }
        AnimController* const pxExit = Exit();
        ASSERT_NE(nullptr, pxExit);
        ASSERT_NE(nullptr, pxExit->GetClip());
        EXPECT_EQ(kuStand, pxExit->GetClip()->m_uNameHash);
        // Masking first asks only that the handler's own flags are all set; other flags on the
        // controller are allowed.
        EXPECT_EQ(Handler::kuExitControllerFlags, pxExit->GetControllerFlags() & Handler::kuExitControllerFlags);
        // The template is over, but the exit runs: playing, not to be destroyed.
        EXPECT_EQ(Kovo_Gamescene_AnimTemplateData::kuNone, m_pxHandler->GetCurrentData().m_uTemplateID);
        EXPECT_TRUE(m_pxHandler->IsPlayingAnimTemplate());
        EXPECT_FALSE(m_pxHandler->CanBeDestroyed());
        // The one-second clip runs out (finished, or gone as destroyable).
        for (unsigned int u = 0; u < 4; ++u)
            m_pxClient->GetAnimation()->UpdateTimers(0.5f, true);
        // Four steps of 0.5 s make 2 s, past the end of the 1 s clip.
        EXPECT_FALSE(m_pxHandler->IsPlayingAnimTemplate());
        EXPECT_TRUE(m_pxHandler->CanBeDestroyed());
    }
}

// No exit for a dead or grapple-killed actor.
TEST_F(ZT_GS2_AnimTemplateData_HandlerTest, ADeadOrGrappleKilledActorPlaysNoExit)
{
    for (bool bDead : {true, false})
    {
        SCOPED_TRACE(bDead);
        m_pxHandler = std::make_unique<Handler>(m_pxClient.get());
        m_pxHandler->SetAnimation(m_pxClient->GetAnimation());
        // Cleared so that the flag of the round before doesn't stay set and hide which of the two
        // stops the exit.
        m_xNeighbours.m_xActor = {};
        m_xNeighbours.m_xActor.bExists = true;
        (bDead ? m_xNeighbours.m_xActor.bDead : m_xNeighbours.m_xActor.bGrappleKilled) = true;
        Play(kuTemplate, 10.0f);
        // Half a second in, the exit would otherwise play, as the 0.5 s case of the test above
        // shows.
        Play(Kovo_Gamescene_AnimTemplateData::kuNone, 10.5f);
        EXPECT_EQ(0u, m_pxHandler->GetExitControllerID());
    }
}

// The exit's blend by the entry's blend kind: tweens marked 0x1000 (kind 1,
// and kind 0 at full weight at once), secondary blends for kinds 2 and 3
// (3 at a weight drawn between the entry's bounds); no blend time starts at
// full weight; the entry's curves go with it.
TEST_F(ZT_GS2_AnimTemplateData_HandlerTest, TheExitBlendFollowsTheEntrysBlendKind)
{
    struct Case
    {
        unsigned int uKind;
        float fTime;
        bool bSecondary;
        bool bMarked;
        bool bFullAtOnce;
    };
    // Kind 9 is none of the kinds named above and is expected to act as kind 0. Kind 1 appears
    // twice, as its blend time decides whether it starts at full weight: 0.3 s fades in, 0 s
    // doesn't.
    for (Case const& c : {Case{0u, 0.3f, false, true, true}, Case{1u, 0.3f, false, true, false}, Case{1u, 0.0f, false, true, true},
                          Case{2u, 0.3f, true, false, false}, Case{3u, 0.3f, true, false, false}, Case{9u, 0.3f, false, true, true}})
    {
        SCOPED_TRACE(testing::Message() << c.uKind << " " << c.fTime);
        Entry* const pxExitEntry = Kovo_TestAnimTemplates::MakeEntry(kuStand, 0x40, 0, c.uKind, c.fTime);
        // 0.25 and 0.75 are the bounds for the weight of kind 3, and 2 and 1 the curves in and
        // out. The curves differ, so a mix-up of the two would show.
        pxExitEntry->Test_SetBlend(0.4f, 0.25f, 0.75f, 2u, 1u);
        m_pxTemplate->Test_SetExitEntry(pxExitEntry);
        m_pxHandler = std::make_unique<Handler>(m_pxClient.get());
        m_pxHandler->SetAnimation(m_pxClient->GetAnimation());
        Play(kuTemplate, 10.0f);
        Play(Kovo_Gamescene_AnimTemplateData::kuNone, 10.5f);
        AnimController* const pxExit = Exit();
        ASSERT_NE(nullptr, pxExit);
        Tolva_AnimationBlend const* const pxBlend = pxExit->GetPreviousBlend();
        ASSERT_NE(nullptr, pxBlend);
        ASSERT_TRUE(pxBlend->IsTween());
        auto const* const pxTween = static_cast<Tween const*>(pxBlend);
        EXPECT_EQ(c.bSecondary, dynamic_cast<Tolva_AnimationBlend_Secondary const*>(pxBlend) != nullptr);
        EXPECT_EQ(c.bMarked, (pxTween->GetTweenWord() & Handler::kuTweenMark) != 0);
        // No timer has run since the exit began, so this is the weight the blend starts with.
        EXPECT_EQ(c.bFullAtOnce, pxTween->GetWeight() == 1.0f);
        EXPECT_EQ(2u, pxTween->GetTweenInCurve());
        EXPECT_EQ(1u, pxTween->GetTweenOutCurve());
        // The weight is drawn at random, so only its range can be tested.
        if (c.uKind == 3u)
        {
            EXPECT_GE(pxTween->GetFullWeight(), 0.25f);
            EXPECT_LE(pxTween->GetFullWeight(), 0.75f);
        }
    }
}

// The attach flag makes the template's prop from its blueprint (its own
// attachment hash, switched to its state), adopts one the owner carries
// already, and the detach flag or DestroyAttachment takes it off.
TEST_F(ZT_GS2_AnimTemplateData_HandlerTest, AnimationFlagsAttachAndDetachTheProp)
{
    Tolva_PhysicalObject_AttachmentManager* const pxManager = m_pxClient->GetAttachmentManager();
    // Nothing is playing, so there is no template to name a prop and the flag has no effect.
    m_pxHandler->ApplyAnimFlags(Handler::kullFlagAttach);
    EXPECT_EQ(0u, m_pxHandler->GetPropAttachment()) << "no template playing";
    Play(kuTemplate, 10.0f);
    m_pxHandler->ApplyAnimFlags(Handler::kullFlagAttach);
    // The identifier is the attachment hash from the blueprint, not kuProp.
    ASSERT_EQ(kuPropAttachment, m_pxHandler->GetPropAttachment());
    EXPECT_TRUE(pxManager->DoesAttachmentExist(kuPropAttachment));
    EXPECT_EQ(1u, pxManager->GetNumAttachments());
    EXPECT_EQ(kuPropState, pxManager->GetAttachmentState(kuPropAttachment, 0));
    m_pxHandler->ApplyAnimFlags(Handler::kullFlagDetach);
    EXPECT_EQ(0u, m_pxHandler->GetPropAttachment());
    EXPECT_FALSE(pxManager->DoesAttachmentExist(kuPropAttachment));

    // Carried already: adopted, not made twice.
    ASSERT_EQ(kuPropAttachment, pxManager->AddAttachment(Tolva_Blueprint_System::GetBlueprintByHashID(Handler::kuPropBlueprintType, kuProp),
                                                         kuPropAttachment, 0, 0));
    m_pxHandler->ApplyAnimFlags(Handler::kullFlagAttach);
    EXPECT_EQ(kuPropAttachment, m_pxHandler->GetPropAttachment());
    EXPECT_EQ(1u, pxManager->GetNumAttachments());
    m_pxHandler->DestroyAttachment();
    // An adopted prop is removed like one the handler made, so adopting it means taking over its
    // removal as well.
    EXPECT_FALSE(pxManager->DoesAttachmentExist(kuPropAttachment));
    EXPECT_EQ(0u, m_pxHandler->GetPropAttachment());
}

// Going, the handler asks an owner that is no actor, or an actor that is
// alive, not climbing, stowed and not swapping, to unstow; its prop goes.
TEST_F(ZT_GS2_AnimTemplateData_HandlerTest, GoingAsksForTheUnstowAndTakesThePropOff)
{
    struct Case
    {
        char const* szName;
        bool bServer;
        Neighbours::ActorState xActor;
        unsigned int uSent;
    };
    // Only these four states vary; bGrappleKilled keeps its default, and bExists is set, which
    // sets these cases apart from the one with no actor.
    auto Actor = [](bool bDead, bool bClimbing, bool bStowed, bool bSwapping) {
        Neighbours::ActorState x;
        x.bExists = true;
        x.bDead = bDead;
        x.bClimbing = bClimbing;
        x.bWeaponStowed = bStowed;
        x.bSwapping = bSwapping;
        return x;
    };
    // The stowed case is the one where all conditions hold, and each of the four after it changes
    // a single flag. No actor also sends, as there is no actor state to forbid it; without a
    // server nothing is sent.
    for (Case const& c : {Case{"no actor", true, {}, 1u}, Case{"stowed", true, Actor(false, false, true, false), 1u},
                          Case{"dead", true, Actor(true, false, true, false), 0u}, Case{"climbing", true, Actor(false, true, true, false), 0u},
                          Case{"not stowed", true, Actor(false, false, false, false), 0u},
                          Case{"swapping", true, Actor(false, false, true, true), 0u}, Case{"no server", false, {}, 0u}})
    {
        SCOPED_TRACE(c.szName);
        m_pxHandler = std::make_unique<Handler>(m_pxClient.get());
        m_pxHandler->SetAnimation(m_pxClient->GetAnimation());
        m_xNeighbours.m_bServer = true;
        // The start is the same in all rounds: a server and no actor while the template begins and
        // the prop goes on. The case's own state is set only afterwards, so it can affect only the
        // handler's end.
        m_xNeighbours.m_xActor = {};
        Play(kuTemplate, 10.0f);
        m_pxHandler->ApplyAnimFlags(Handler::kullFlagAttach);
        ASSERT_TRUE(m_pxClient->GetAttachmentManager()->DoesAttachmentExist(kuPropAttachment));
        m_xNeighbours.m_bServer = c.bServer;
        m_xNeighbours.m_xActor = c.xActor;
        m_xNeighbours.m_axSent.clear();
        // Destroying the handler is the act under test; the client lives on so that its
        // attachments can be read.
        m_pxHandler.reset();
        EXPECT_EQ(c.uSent, Sent(Handler::kusMsgUnstowWeapon));
        // The prop goes whatever the unstow decides, for a dead actor and without a server too,
        // because the handler still holds it when it is destroyed.
        EXPECT_FALSE(m_pxClient->GetAttachmentManager()->DoesAttachmentExist(kuPropAttachment));
    }
}
} // namespace zt_gs2_animtemplatedata_handler_test
