// A hierarchy actor's body: made from its loaded main skin at initialise
// (none on a server-run cutscene, for other kinds or an unloaded skin), gone
// at its finish; its animations advance by the cutscene's clock at the
// track's speed, and its root motion moves it only while its track stands
// still.
#include "Tests/Tolva/Independent/Animation/Tolva_TestClip.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Event.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Playback.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Presentation.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Track.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

#include <gtest/gtest.h>

namespace tolva_cutscene_actor_body_test
{
class Tolva_CutsceneActorBody : public ::testing::Test
{
protected:
    static constexpr char kszSkin[] = "body_skin";
    static constexpr char kszClip[] = "body_walk";
    void SetUp() override
    {
        Tolva_Resource_System::Initialise();
        Tolva_Animation_System::Initialise();
        Tolva_Cutscene_System::Reset();
        Tolva_Cutscene_Playback::Install(nullptr);
        Tolva_Render::Test_SetNumCutscenesControllingCamera(0);
        Tolva_TimersTestAccess::SetFrameNumber(100);
        auto* const pxSkin = new Tolva_Hierarchy_Skin;
        ASSERT_TRUE(pxSkin->Initialise(0, 2));
        pxSkin->m_uNameHash = Tolva_GetHashID(kszSkin);
        ASSERT_TRUE(Tolva_Animation_System::AddSkin(pxSkin));
        // Two bones; the movement track goes 4 m along z over the 2 s clip.
        Tolva_TestClip xBuilder;
        xBuilder.AddTrack({{0, Tolva_TestClip::Turn(1, 0.0f)}}, {{0, {0.0f, 0.0f, 0.0f}}});
        xBuilder.AddTrack({{0, Tolva_TestClip::Turn(1, 0.0f)}}, {{0, {0.0f, 0.0f, 0.0f}}});
        xBuilder.AddTrack({{0, Tolva_TestClip::Turn(1, 0.0f)}, {65535, Tolva_TestClip::Turn(1, 0.0f)}},
                          {{0, {0.0f, 0.0f, 0.0f}}, {65535, {0.0f, 0.0f, 4.0f}}});
        Tolva_Hierarchy_Anim* pxClip = nullptr;
        ASSERT_TRUE(Tolva_Animation_System::NewAnimation(kszClip, pxClip));
        xBuilder.BuildInto(*pxClip, true, 2.0f);
        m_pxClip = pxClip;
    }
    void TearDown() override
    {
        Tolva_Cutscene_System::Reset();
        Tolva_Cutscene_Actor::Test_Reset();
        Tolva_Render::Test_SetNumCutscenesControllingCamera(0);
        Tolva_Animation_System::s_xSkinResourceSet.DestroyAllResourceBanks();
        Tolva_Animation_System::s_xAnimResourceSet.DestroyAllResourceBanks();
        Tolva_Animation_System::Test_Reset();
        Tolva_Animation_System::Shutdown();
        Tolva_Resource_System::Shutdown();
        Tolva_Timers::Test_Reset();
    }

    // A cutscene of one actor of the kind on a track from z 0 to fEndZ
    // over 8 s (fEndZ 0: it stands), wearing the skin named.
    Tolva_Cutscene& Make(int iKind, char const* szSkin, float fEndZ, bool bServerRun = false)
    {
        auto* const pxCutscene = new Tolva_Cutscene(Tolva_String("body"));
        pxCutscene->m_fEndTime = 10.0f;
        pxCutscene->m_bServerRun = bServerRun;
        auto* const pxActor = new Tolva_Cutscene_Actor(iKind);
        pxActor->m_pxCutscene = pxCutscene;
        pxActor->m_uWord1 = 77;
        pxActor->m_xSkins.m_uNumSkins = 1;
        pxActor->m_xSkins.m_auSkinHashes[0] = Tolva_GetHashID(szSkin);
        pxActor->m_xSkins.m_uAnimationHash = Tolva_GetHashID(kszClip);
        auto* const pxTrack = new Tolva_Cutscene_Track;
        pxTrack->m_xPoints.resize(2);
        pxTrack->m_xPoints[1].m_afPosition[2] = fEndZ;
        pxTrack->m_xPoints[1].m_fTime = 8.0f;
        pxTrack->CalculateTangents();
        pxTrack->CalculateLengths();
        pxActor->m_xTracks.emplace_back(pxTrack);
        pxCutscene->m_xActors.emplace_back(pxActor);
        Tolva_Cutscene_System::s_xHandler.AddCutscene(pxCutscene);
        return *pxCutscene;
    }
    Tolva_Hierarchy_Anim* m_pxClip = nullptr;
    static Tolva_AnimationController_Animation* MainController(Tolva_Cutscene_Actor const& rxActor)
    {
        Tolva_Animation* const pxBody = rxActor.GetBody();
        return pxBody ? pxBody->GetControllerData().FindController(rxActor.GetBodyController()) : nullptr;
    }
};

TEST_F(Tolva_CutsceneActorBody, ABodyIsMadeOnlyForAClientHierarchyActorWithALoadedSkin)
{
    struct Case
    {
        char const* szName;
        int iKind;
        char const* szSkin;
        bool bServerRun;
        bool bBody;
    } const axCases[] = {
        {"client hierarchy", Tolva_Cutscene_Actor::KIND_HIERARCHY, kszSkin, false, true},
        {"server-run", Tolva_Cutscene_Actor::KIND_HIERARCHY, kszSkin, true, false},
        {"skin not loaded", Tolva_Cutscene_Actor::KIND_HIERARCHY, "no_such_skin", false, false},
        {"camera target", Tolva_Cutscene_Actor::KIND_CAMERA_TARGET, kszSkin, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Cutscene& rxCutscene = Make(rxCase.iKind, rxCase.szSkin, 8.0f, rxCase.bServerRun);
        Tolva_Cutscene_Actor& rxActor = *rxCutscene.m_xActors[0];
        rxCutscene.Initialise(false);
        Tolva_Animation* const pxBody = Tolva_Cutscene_Playback::Get().GetAnimation(rxActor);
        EXPECT_EQ(rxCase.bBody, pxBody != nullptr) << rxCase.szName;
        if (pxBody)
        {
            EXPECT_EQ(77u, pxBody->GetOwnerGuid()) << rxCase.szName;
            Tolva_AnimationController_Animation* const pxPlay = MainController(rxActor);
            ASSERT_NE(nullptr, pxPlay) << rxCase.szName;
            EXPECT_EQ(Tolva_GetHashID(kszClip), pxPlay->GetClipHash()) << rxCase.szName;
        }
        rxCutscene.Finish();
        EXPECT_EQ(nullptr, rxActor.GetBody()) << rxCase.szName;
        Tolva_Cutscene_System::Reset();
    }
}

// The animation follows the cutscene's clock, not the step an update is
// given: an actor updated by itself between cutscene updates does not move
// its animation on; and with DontRender nothing advances.
TEST_F(Tolva_CutsceneActorBody, AnimationsAdvanceByTheCutsceneClock)
{
    Tolva_Cutscene& rxCutscene = Make(Tolva_Cutscene_Actor::KIND_HIERARCHY, kszSkin, 8.0f);
    Tolva_Cutscene_Actor& rxActor = *rxCutscene.m_xActors[0];
    rxCutscene.Initialise(false);
    rxCutscene.Update(0.5f);
    Tolva_AnimationController_Animation* const pxPlay = MainController(rxActor);
    ASSERT_NE(nullptr, pxPlay);
    rxCutscene.Update(0.5f);
    float const fAfterClock = pxPlay->GetParametricTimer();
    EXPECT_GT(fAfterClock, 0.0f);
    rxActor.Update(0.5f);   // the cutscene's clock has not moved
    EXPECT_FLOAT_EQ(fAfterClock, pxPlay->GetParametricTimer());
    Tolva_Cutscene_Actor::SetDontRender(true);
    rxCutscene.Update(0.5f);
    EXPECT_FLOAT_EQ(fAfterClock, pxPlay->GetParametricTimer());
    Tolva_Cutscene_Actor::SetDontRender(false);
    // Caught up from the last update on the clock (1 s), a 2 s clip.
    rxCutscene.Update(0.25f);
    EXPECT_NEAR(0.875f, pxPlay->GetParametricTimer(), 1e-3f);
}

// Counts the events that fire.
struct FiringPlayback : Tolva_Cutscene_Playback
{
    int iFired = 0;
    void TriggerEvent(Tolva_Cutscene_Event&, Tolva_Cutscene*) override { ++iFired; }
};

// The flags of the body's last frame are its actor's: those of the clip's
// ranges crossed by the last step (forward ranges only while playing
// forward), none before a step and none for an actor without a body; an
// event triggered by the actor fires on them.
TEST_F(Tolva_CutsceneActorBody, TheLastFramesAnimationFlagsAreTheBodysAndTriggerEvents)
{
    m_pxClip->m_uNumFlagRanges = 2;
    m_pxClip->m_pxFlagRanges = new Tolva_Hierarchy_Anim_FlagRange[2]{{0x40, 0.6f, 0.7f, 2u}, {0x80, 0.0f, 1.0f, 4u}};
    FiringPlayback xPlayback;
    Tolva_Cutscene_Playback::Install(&xPlayback);
    Tolva_Cutscene& rxCutscene = Make(Tolva_Cutscene_Actor::KIND_HIERARCHY, kszSkin, 8.0f);
    Tolva_Cutscene_Actor& rxActor = *rxCutscene.m_xActors[0];
    auto* const pxEvent = new Tolva_Cutscene_Event(Tolva_Cutscene_Event::KIND_TEMPLATE_WRAPPER);
    pxEvent->m_fTime = 0.0f;
    rxCutscene.m_xEvents.emplace_back(pxEvent);
    rxCutscene.Initialise(false);
    pxEvent->m_pxSecondActor = &rxActor;
    pxEvent->m_uEventWord = 0x40;
    ASSERT_NE(nullptr, rxActor.GetBody());
    EXPECT_EQ(0u, rxActor.GetAnimationFlagsForLastFrame());
    // A 2 s clip: 0.25, then 0.625 (inside the range), 0.75 (from inside
    // it), then 0.875 (past it).
    struct Step
    {
        float fStep;
        unsigned long long uFlags;
    } const axSteps[] = {{0.5f, 0u}, {0.75f, 0x40u}, {0.25f, 0x40u}, {0.25f, 0u}};
    for (Step const& rxStep : axSteps)
    {
        rxCutscene.Update(rxStep.fStep);
        EXPECT_EQ(rxStep.uFlags, rxActor.GetAnimationFlagsForLastFrame()) << rxCutscene.GetCurrentTime();
    }
    EXPECT_EQ(1, xPlayback.iFired);
    rxCutscene.Finish();
    EXPECT_EQ(0u, rxActor.GetAnimationFlagsForLastFrame()) << "its body is gone";
    Tolva_Cutscene_Actor const xTarget(Tolva_Cutscene_Actor::KIND_CAMERA_TARGET);
    EXPECT_EQ(0u, xTarget.GetAnimationFlagsForLastFrame());
    Tolva_Cutscene_Playback::Install(nullptr);
}

// Root motion moves an actor whose track stands still, never one whose
// track moves it; no root motion from the main animation's flags keeps it
// in place.
TEST_F(Tolva_CutsceneActorBody, RootMotionMovesOnlyAnActorStandingOnItsTrack)
{
    struct Case
    {
        char const* szName;
        float fEndZ;
        bool bNoRootMotion;
        bool bMovedByAnimation;
    } const axCases[] = {
        {"standing", 0.0f, false, true},
        {"walking its track", 8.0f, false, false},
        {"standing, no root motion", 0.0f, true, false},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Cutscene& rxCutscene = Make(Tolva_Cutscene_Actor::KIND_HIERARCHY, kszSkin, rxCase.fEndZ);
        Tolva_Cutscene_Actor& rxActor = *rxCutscene.m_xActors[0];
        rxCutscene.Initialise(false);
        // The default animation takes no movement; a main animation does.
        Tolva_Cutscene_Playback::AnimationRequest xRequest;
        xRequest.m_uHash = Tolva_GetHashID(kszClip);
        xRequest.m_uControllerFlags = 0;
        Tolva_Cutscene_Playback::Get().ChangeAnimation(rxActor, xRequest);
        rxActor.SetNoRootMotion(rxCase.bNoRootMotion);
        Tolva_AnimationController_Animation* const pxPlay = MainController(rxActor);
        ASSERT_NE(nullptr, pxPlay) << rxCase.szName;
        EXPECT_EQ(xRequest.m_uHash, pxPlay->GetClipHash()) << rxCase.szName;
        for (int i = 0; i < 4; ++i)
            rxCutscene.Update(0.25f);
        float const fTrackZ = rxCase.fEndZ * rxActor.GetTrackTime() / 8.0f;
        if (rxCase.bMovedByAnimation)
            EXPECT_GT(rxActor.GetPosition()[2], fTrackZ + 0.01f) << rxCase.szName;
        else
            EXPECT_NEAR(fTrackZ, rxActor.GetPosition()[2], 0.05f) << rxCase.szName;
        Tolva_Cutscene_System::Reset();
    }
}
// Timed texture priorities: entries already past are passed once (the cursor
// goes back only at a new start); the nearer an entry, the lower its share.
TEST_F(Tolva_CutsceneActorBody, TexturePriorityEntriesArePassedByACursorAndScaledByTimeAhead)
{
    EXPECT_EQ(70u, Tolva_Cutscene::TexturePriorityFor(2.0f, 100));
    EXPECT_EQ(50u, Tolva_Cutscene::TexturePriorityFor(0.0f, 100));
    EXPECT_EQ(0u, Tolva_Cutscene::TexturePriorityFor(4.0f, 0));
    Tolva_Cutscene& rxCutscene = Make(Tolva_Cutscene_Actor::KIND_HIERARCHY, kszSkin, 8.0f);
    rxCutscene.m_xTimedTriples = {{1.0f, 11, 100}, {3.0f, 12, 100}, {9.0f, 13, 100}};
    rxCutscene.SetTexturePriority();   // not playing: nothing moves
    EXPECT_EQ(0u, rxCutscene.GetTexturePriorityCursor());
    rxCutscene.Initialise(false);
    rxCutscene.Update(2.0f);
    rxCutscene.SetTexturePriority();
    EXPECT_EQ(1u, rxCutscene.GetTexturePriorityCursor());
    rxCutscene.Update(2.0f);
    rxCutscene.SetTexturePriority();
    EXPECT_EQ(2u, rxCutscene.GetTexturePriorityCursor());
    rxCutscene.Initialise(false);
    EXPECT_EQ(0u, rxCutscene.GetTexturePriorityCursor());
}
// Profiling runs only on a client: each update adds its frame's figures,
// the finish reports them and stops the profile; switching on again starts
// from zero.
struct CountingPresentation : Tolva_Cutscene_Presentation
{
    unsigned int uTriangles = 0;
    unsigned int GetTrianglesRendered() const override { return uTriangles; }
};

TEST_F(Tolva_CutsceneActorBody, ProfilingGathersFrameFiguresOnAClientUntilTheFinish)
{
    CountingPresentation xPresentation;
    Tolva_Cutscene_Presentation::Install(&xPresentation);
    Tolva_Cutscene& rxCutscene = Make(Tolva_Cutscene_Actor::KIND_CAMERA_TARGET, kszSkin, 8.0f);
    Tolva_Network::MessageHandler const pfnSaved = Tolva_Network::GetProjectClientMessageHandler();
    Tolva_Network::SetProjectClientMessageHandler(nullptr);
    rxCutscene.SetProfiling(true);
    EXPECT_EQ(nullptr, rxCutscene.GetProfile());   // not a client
    Tolva_Network::SetProjectClientMessageHandler([](Tolva_Message const*) { return true; });
    rxCutscene.SetProfiling(true);
    rxCutscene.Initialise(false);
    unsigned int const auTriangles[] = {100, 300, 200};
    float const afRates[] = {30.0f, 20.0f, 40.0f};
    for (int i = 0; i < 3; ++i)
    {
        xPresentation.uTriangles = auTriangles[i];
        Tolva_TimersTestAccess::SetFrameRate(afRates[i]);
        rxCutscene.Update(0.5f);
    }
    ASSERT_NE(nullptr, rxCutscene.GetProfile());
    Tolva_Cutscene::Profile const xSeen = *rxCutscene.GetProfile();
    rxCutscene.Finish();
    Tolva_Network::SetProjectClientMessageHandler(pfnSaved);
    Tolva_Cutscene_Presentation::Install(nullptr);
    EXPECT_EQ(3u, xSeen.m_uFrames);
    EXPECT_EQ(600u, xSeen.m_uTotalTriangles);
    EXPECT_EQ(300u, xSeen.m_uMaxTriangles);
    EXPECT_FLOAT_EQ(20.0f, xSeen.m_fMinFrameRate);
    EXPECT_FLOAT_EQ(90.0f, xSeen.m_fTotalFrameRate);
    EXPECT_FALSE(rxCutscene.GetProfile()->m_bActive);
}
// A client's profile request is refused off the server, while a cutscene
// holds the camera, and for a cutscene or controller that does not exist.
TEST_F(Tolva_CutsceneActorBody, ProfileRequestsNeedTheServerAFreeCameraAndAController)
{
    Make(Tolva_Cutscene_Actor::KIND_CAMERA_TARGET, kszSkin, 8.0f);
    unsigned int const uHash = Tolva_GetHashID("body");
    Tolva_Network::MessageHandler const pfnSaved = Tolva_Network::GetProjectServerMessageHandler();
    struct Case
    {
        char const* szName;
        bool bServer;
        unsigned int uCameraHolders;
        unsigned int uHash;
    } const axCases[] = {
        {"not the server", false, 0, uHash},
        {"camera held", true, 1, uHash},
        {"no such cutscene", true, 0, Tolva_GetHashID("none")},
        {"no controller", true, 0, uHash},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Network::SetProjectServerMessageHandler(rxCase.bServer ? +[](Tolva_Message const*) { return true; } : nullptr);
        Tolva_Render::Test_SetNumCutscenesControllingCamera(rxCase.uCameraHolders);
        EXPECT_FALSE(Tolva_Cutscene_System::CutsceneProfileRequestedByClient(rxCase.uHash)) << rxCase.szName;
    }
    Tolva_Network::SetProjectServerMessageHandler(pfnSaved);
}
} // namespace tolva_cutscene_actor_body_test
