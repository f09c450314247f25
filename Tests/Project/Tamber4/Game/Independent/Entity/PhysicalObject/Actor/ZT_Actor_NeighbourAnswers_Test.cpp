// What other systems' default neighbours answer from the live actors: the
// HUD's incapacitation facts, the player info's puppet aiming state, the
// equipment input's cover and prone facts, the squads' actor facts.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_Score_System.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_InputHandlerAdapter.h"
#include "Tests/Tolva/Independent/Animation/Tolva_Animation_Layer_HandlerTestAccess.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tagging_Neighbours.h"
#include "Tests/Support/Tolva_TestLobbyBackend.h"
#include "Tests/Support/ZT_LobbyAnswersTestAccess.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zt_actor_neighbour_answers_test
{
class ZT_ActorNeighbourAnswersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_ClassifiedList_System::Initialise();
        Tolva_CommandConsole::EarlyInitialise();
    }
    void TearDown() override
    {
        ZT_Settings::Test_Reset();
        Tolva_CommandConsole::Shutdown();
        Tolva_ClassifiedList_System::Shutdown();
    }
};

// ---- the HUD's incapacitation facts --------------------------------------

// The local actor's facts: down and bleeding out (the blueprint's 20 s
// counted down to 15 s left is 5 s elapsed), reviving someone (state flag
// 20: its own duration), being revived by a partner who exists (the
// partner's duration) or by one who has gone; no actor answers false.
TEST_F(ZT_ActorNeighbourAnswersTest, TheLocalActorsIncapacitationFactsAreItsOwn)
{
    using Actor = ZT_ClientEntity_Actor;
    using Facts = ZT_HUD_EventNeighbours::LocalFacts;
    Actor xLocal(Actor::kusClassID, 13100);
    Actor xReviver(Actor::kusClassID, 13101);
    ZT_HUD_EventNeighbours& rxN = ZT_HUD_EventNeighbours::Get();

    Facts xNone;
    EXPECT_FALSE(rxN.GetLocalFacts(13199, xNone));
    EXPECT_FALSE(xNone.bIncapacitated);
    EXPECT_EQ(999u, xNone.uResuscitationPartner);

    xLocal.SetStance(Actor::kuStanceIncapacitated);
    xLocal.SetIncapacitationTimer(15.0f);
    Facts xDown;
    ASSERT_TRUE(rxN.GetLocalFacts(13100, xDown));
    EXPECT_TRUE(xDown.bIncapacitated);
    EXPECT_FALSE(xDown.bResuscitating);
    EXPECT_EQ(999u, xDown.uResuscitationPartner);
    EXPECT_FALSE(xDown.bPartnerFound);
    EXPECT_FLOAT_EQ(xLocal.GetIncapacitatedTime(), xDown.fBleedoutDuration);
    EXPECT_FLOAT_EQ(xLocal.GetIncapacitatedTime() - 15.0f, xDown.fBleedoutElapsed);
    EXPECT_FLOAT_EQ(xLocal.GetHealth(), xDown.fHealth);

    // A timer beyond the duration (a late message) counts as none elapsed.
    xLocal.SetIncapacitationTimer(xLocal.GetIncapacitatedTime() + 3.0f);
    Facts xEarly;
    ASSERT_TRUE(rxN.GetLocalFacts(13100, xEarly));
    EXPECT_FLOAT_EQ(0.0f, xEarly.fBleedoutElapsed);

    xLocal.SetStance(0);
    xLocal.SetStateFlags(Actor::kuStateResuscitating);
    Facts xReviving;
    ASSERT_TRUE(rxN.GetLocalFacts(13100, xReviving));
    EXPECT_FALSE(xReviving.bIncapacitated);
    EXPECT_TRUE(xReviving.bResuscitating);
    EXPECT_FLOAT_EQ(xLocal.GetResuscitationTime(), xReviving.fOwnResuscitationDuration);

    struct Case
    {
        char const* szWhat;
        unsigned int uReviver;
        bool bFound;
    };
    for (Case const& c : {Case{"partner present", 13101, true}, Case{"partner gone", 13150, false}})
    {
        SCOPED_TRACE(c.szWhat);
        xLocal.SetStateFlags(0);
        xLocal.SetReviverGuid(c.uReviver);
        Facts xRevived;
        ASSERT_TRUE(rxN.GetLocalFacts(13100, xRevived));
        EXPECT_EQ(c.uReviver, xRevived.uResuscitationPartner);
        EXPECT_EQ(c.bFound, xRevived.bPartnerFound);
        EXPECT_FLOAT_EQ(c.bFound ? xReviver.GetResuscitationTime() : 0.0f, xRevived.fPartnerResuscitationDuration);
    }
}

// The partners are the other player infos' actors, the local player's own
// and a player info without an actor left out; the count stops at the room.
TEST_F(ZT_ActorNeighbourAnswersTest, ThePartnersAreTheOtherPlayersActors)
{
    using Actor = ZT_ClientEntity_Actor;
    Actor xLocal(Actor::kusClassID, 13110);
    xLocal.SetLocalPlayer(true);
    Actor xDown(Actor::kusClassID, 13111);
    xDown.SetStance(Actor::kuStanceIncapacitated);
    Actor xUp(Actor::kusClassID, 13112);
    ZT_ClientEntity_PlayerInfo xInfoLocal(13120), xInfoDown(13121), xInfoUp(13122), xInfoNoActor(13123);
    xInfoLocal.Tolva_ClientEntity_ActorController::ChangePuppetGuid(13110);
    xInfoDown.Tolva_ClientEntity_ActorController::ChangePuppetGuid(13111);
    xInfoUp.Tolva_ClientEntity_ActorController::ChangePuppetGuid(13112);
    xInfoNoActor.Tolva_ClientEntity_ActorController::ChangePuppetGuid(13199);

    ZT_HUD_EventNeighbours::PartnerFacts axOut[4];
    unsigned int const uCount = ZT_HUD_EventNeighbours::Get().GetPartners(axOut, 4);
    ASSERT_EQ(2u, uCount);
    EXPECT_NE(axOut[0].bIncapacitated, axOut[1].bIncapacitated);
    EXPECT_FLOAT_EQ(xDown.GetHealth(), axOut[0].fHealth);
    EXPECT_EQ(1u, ZT_HUD_EventNeighbours::Get().GetPartners(axOut, 1));
}

// ---- the tag silhouettes' team-mates ---------------------------------------

// In survival the lobby's players' actors that are down are drawn, at most
// four; a player up, one without an actor, a lobby player without a player
// info and, outside co-operative and survival play, everyone, are not.
TEST_F(ZT_ActorNeighbourAnswersTest, TheSilhouettesTeamMatesAreTheLobbysDownActors)
{
    using Actor = ZT_ClientEntity_Actor;
    std::vector<std::unique_ptr<Actor>> axActors;
    std::vector<std::unique_ptr<ZT_ClientEntity_PlayerInfo>> axInfos;
    Tolva_TestLobby* const pxLobby = new Tolva_TestLobby(8, 0, nullptr, nullptr, false);
    ASSERT_TRUE(pxLobby->PostCreate());
    // Player infos 13401-13407 with actors 13411-13417; 13402 is up, 13403
    // has no actor, 13408 is listed by the lobby alone.
    for (unsigned int uInfo = 13401; uInfo <= 13408; ++uInfo)
    {
        Tolva_Lobby_PlayerData xData;
        xData.uConnectionID = uInfo - 13400;
        xData.aucPlayerID[0] = static_cast<unsigned char>(uInfo);
        xData.uGuid = uInfo;
        xData.ucGuidAssigned = 1;
        ASSERT_NE(nullptr, pxLobby->AddPlayer(xData));
        if (uInfo == 13408)
            continue;
        axInfos.push_back(std::make_unique<ZT_ClientEntity_PlayerInfo>(uInfo));
        axInfos.back()->Tolva_ClientEntity_ActorController::ChangePuppetGuid(uInfo + 10);
        if (uInfo == 13403)
            continue;
        axActors.push_back(std::make_unique<Actor>(Actor::kusClassID, uInfo + 10));
        axActors.back()->SetStance(uInfo == 13402 ? ZT_ACTORSTANCE_STANDING : ZT_ACTORSTANCE_INCAPACITATED);
    }
    ZT_LobbyAnswersTestAccess::HoldJoined(pxLobby);
    std::vector<unsigned int> auOut{1, 2, 3};
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    rxN.ListIncapacitatedTeamMates(auOut);
    EXPECT_TRUE(auOut.empty()) << "a campaign game";
    ZT_Settings::SetGameMode(GAMEMODE_SURVIVAL);
    rxN.ListIncapacitatedTeamMates(auOut);
    EXPECT_EQ((std::vector<unsigned int>{13411, 13414, 13415, 13416}), auOut);
    Tolva_Lobby_System::Test_Reset();
    rxN.ListIncapacitatedTeamMates(auOut);
    EXPECT_TRUE(auOut.empty()) << "no lobby";
}

// ---- the equipment input's actor facts ------------------------------------

// Cover and prone are the owner actor's own: its cover state, its stance 1;
// a crouching or standing actor is not prone, a missing owner neither.
TEST_F(ZT_ActorNeighbourAnswersTest, TheInputsCoverAndProneAreTheActorsOwn)
{
    using Actor = ZT_ClientEntity_Actor;
    Actor xActor(Actor::kusClassID, 13200);
    ZT_Equipment_InputNeighbours const& rxN = ZT_Equipment_InputNeighbours::Get();
    struct Case
    {
        unsigned int uStance;
        unsigned int uCover;
        bool bProne;
        bool bCover;
    } const axCases[] = {
        {ZT_ACTORSTANCE_STANDING, 0, false, false},
        {ZT_ACTORSTANCE_PRONE, 0, true, false},
        {ZT_ACTORSTANCE_CROUCHING, 2, false, true},
        {ZT_ACTORSTANCE_PRONE, 1, true, true},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(testing::Message() << c.uStance << " " << c.uCover);
        xActor.SetStance(c.uStance);
        xActor.SetCoverState(c.uCover);
        EXPECT_EQ(c.bProne, rxN.IsProne(13200));
        EXPECT_EQ(c.bCover, rxN.IsInCover(13200));
        EXPECT_FALSE(rxN.IsProne(13299));
        EXPECT_FALSE(rxN.IsInCover(13299));
    }
}

// A melee of the owner actor, requested or under way (a target taken),
// holds its hands' input; without the actor the input is held anyway.
TEST_F(ZT_ActorNeighbourAnswersTest, TheOwnersMeleeHoldsTheInput)
{
    using Actor = ZT_ClientEntity_Actor;
    Actor xActor(Actor::kusClassID, 13210);
    xActor.InitialiseHealth(100.0f);
    ZT_Equipment_InputNeighbours const& rxN = ZT_Equipment_InputNeighbours::Get();
    struct Case
    {
        bool bPending;
        unsigned int uTarget;
        bool bMelee;
    } const axCases[] = {
        {false, Actor::kuNoGuid, false},
        {true, Actor::kuNoGuid, true},
        {false, 13211, true},
        {true, 13211, true},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(testing::Message() << c.bPending << " " << c.uTarget);
        xActor.SetMeleeRequestPending(c.bPending);
        xActor.SetMeleeTarget(c.uTarget);
        EXPECT_EQ(c.bMelee, rxN.IsMeleeRequested(13210));
        EXPECT_EQ(c.bMelee, rxN.IsInputBlocked(13210));
    }
    EXPECT_FALSE(rxN.IsMeleeRequested(13299));
    EXPECT_TRUE(rxN.IsInputBlocked(13299));
}

// The owner actor's layer handler holds the hands' input, and the camera's
// movement shake, while it is in a sequence, queued or playing, and locks
// the input's properties while it tweens out of one; no layer handler, or
// no actor, neither; an actor without an input handler has no fire block.
TEST_F(ZT_ActorNeighbourAnswersTest, TheInputsAndCamerasSequenceAndTheInputsLockAreTheActorsLayers)
{
    using Actor = ZT_ClientEntity_Actor;
    using FullBody = Tolva_Animation_Layer_FullBodyData;
    Actor xActor(Actor::kusClassID, 13230);
    ZT_Equipment_InputNeighbours const& rxN = ZT_Equipment_InputNeighbours::Get();
    EXPECT_FALSE(rxN.IsPlayingSequence(13230));
    EXPECT_FALSE(rxN.LayersLockProperties(13230));
    Tolva_Animation_Layer_Handler xLayers;
    xActor.SetLayerHandler(&xLayers);
    struct Case
    {
        unsigned int uSequence;
        uint16_t uState;
        bool bTweeningOut;
        bool bSequence, bLocked;
    } const axCases[] = {
        {0, 0, false, false, false},
        {0x1234u, 0xFFFF, false, true, false},
        {0x1234u, 3, false, true, false},
        {0, 0, true, false, true},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.uSequence << " " << c.uState << " " << c.bTweeningOut);
        if (c.uSequence)
            Tolva_Animation_Layer_HandlerTestAccess::SetSequence(xLayers, c.uSequence, c.uState);
        else
            xLayers.SetFlags(xLayers.GetFlags() & ~Tolva_Animation_Layer_Handler::FLAG_IN_SEQUENCE);
        xLayers.GetFullBodyData().SetFlags(c.bTweeningOut ? FullBody::FLAG_TWEENING_OUT : 0);
        EXPECT_EQ(c.bSequence, rxN.IsPlayingSequence(13230));
        EXPECT_EQ(c.bSequence, ZT_Camera_Neighbours::Get().IsSequenceActive(xActor));
        EXPECT_EQ(c.bLocked, rxN.LayersLockProperties(13230));
    }
    xActor.SetLayerHandler(nullptr);
    EXPECT_FALSE(ZT_Camera_Neighbours::Get().IsSequenceActive(xActor));
    EXPECT_FALSE(rxN.IsPlayingSequence(13299));
    EXPECT_FALSE(rxN.LayersLockProperties(13299));
    EXPECT_FALSE(rxN.IsFireBlocked(13230));
}

// The moves reach the actor's own layer handler: its activity, the abort
// of its sequence (the pending one dropped with it) and the cancel of the
// one it plays; an actor without one is passed over.
TEST_F(ZT_ActorNeighbourAnswersTest, TheMovesAbortAndCancelTheActorsLayerSequence)
{
    using Actor = ZT_ClientEntity_Actor;
    Actor xActor(Actor::kusClassID, 13240);
    ZT_Move_Neighbours& rxN = ZT_Move_Neighbours::Get();
    rxN.AbortLayerSequence(xActor);
    rxN.CancelSequence(xActor);
    EXPECT_FALSE(rxN.IsLayerHandlerActive(xActor));
    Tolva_Animation_Layer_Handler xLayers;
    xActor.SetLayerHandler(&xLayers);
    EXPECT_FALSE(rxN.IsLayerHandlerActive(xActor));
    xLayers.SetFlags(xLayers.GetFlags() | Tolva_Animation_Layer_Handler::FLAG_ACTIVE);
    EXPECT_TRUE(rxN.IsLayerHandlerActive(xActor));
    for (bool const bCancel : {false, true})
    {
        SCOPED_TRACE(bCancel ? "cancel" : "abort");
        Tolva_Animation_Layer_HandlerTestAccess::SetSequence(xLayers, 0x1234u, 2);
        ASSERT_TRUE(xActor.IsSequenceActive());
        if (bCancel)
            rxN.CancelSequence(xActor);
        else
            rxN.AbortLayerSequence(xActor);
        EXPECT_FALSE(xActor.IsSequenceActive());
        EXPECT_EQ(0u, xLayers.GetFullBodyData().GetPendingSequence().GetSequenceHash());
    }
    xActor.SetLayerHandler(nullptr);
}

// The mount's finish brings the actor's own layer sequence up to date: a
// sequence whose graph the handler no longer has ends there; an actor
// without a handler is passed over.
TEST_F(ZT_ActorNeighbourAnswersTest, TheMountsSequenceUpdateIsTheActorsLayers)
{
    using Actor = ZT_ClientEntity_Actor;
    Actor xActor(Actor::kusClassID, 13241);
    ZT_Move_Neighbours& rxN = ZT_Move_Neighbours::Get();
    rxN.UpdateLayerSequence(xActor);
    Tolva_Animation_Layer_Handler xLayers;
    xActor.SetLayerHandler(&xLayers);
    rxN.UpdateLayerSequence(xActor);
    EXPECT_FALSE(xActor.IsSequenceActive()) << "no sequence: nothing to update";
    Tolva_Animation_Layer_HandlerTestAccess::SetSequence(xLayers, 0x1234u, 2);
    ASSERT_TRUE(xActor.IsSequenceActive());
    rxN.UpdateLayerSequence(xActor);
    EXPECT_FALSE(xActor.IsSequenceActive());
    xActor.SetLayerHandler(nullptr);
}

// The input handler moves an actor only through its own move tests: the
// local player's actor has them, a bare actor (or none) does not.
TEST_F(ZT_ActorNeighbourAnswersTest, TheInputHandlerAsksForTheActorsOwnMoveTests)
{
    using Actor = ZT_ClientEntity_Actor;
    ZT_Actor_InputHandler_Neighbours& rxN = ZT_Actor_InputHandler_Neighbours::Get();
    Actor xBare(Actor::kusClassID, 13220);
    Actor xPlayer(Actor::kusClassID, 13221);
    xPlayer.SetLocalPlayer(true);
    xPlayer.MakePlayer(1000);
    EXPECT_FALSE(rxN.HasMoveTests(nullptr));
    EXPECT_FALSE(rxN.HasMoveTests(&xBare));
    EXPECT_TRUE(rxN.HasMoveTests(&xPlayer));
    // The cover end is the actor's cover with its move tests' distance to
    // the emerge point (none yet); their wall test finds no body to sweep,
    // so no way on, and without move tests the speed asked for passes.
    xPlayer.SetCoverState(2);
    xPlayer.SetCoverNormal(Tolva_Vector_3(0.0f, 0.0f, -1.0f));
    ZT_Actor_InputHandler_Neighbours::CoverEnd const xEnd = rxN.GetCoverEnd(&xPlayer);
    EXPECT_EQ(2u, xEnd.uCoverState);
    EXPECT_FLOAT_EQ(-1.0f, xEnd.xCoverNormal.z);
    EXPECT_FLOAT_EQ(999.0f, xEnd.fDistanceToEmerge);
    EXPECT_EQ(0u, rxN.GetCoverEnd(nullptr).uCoverState);
    Tolva_Vector_3 xSlide(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(2u, rxN.CanMoveInDirection(&xBare, Tolva_Vector_3(0.0f, 0.0f, 1.0f), 2, xSlide));
    EXPECT_EQ(0u, rxN.CanMoveInDirection(&xPlayer, Tolva_Vector_3(0.0f, 0.0f, 1.0f), 2, xSlide));
}

// The input handler's stance button asks the actor: no toggle on a ladder,
// while falling or on a turret; no stance change at all with a body on the
// shoulder, when incapacitated or on a gamescene; with move tests the
// toggle's stance must fit (standing always crouches), without them it is
// free.
TEST_F(ZT_ActorNeighbourAnswersTest, TheStanceButtonAsksTheActorsStancePermissions)
{
    using Actor = ZT_ClientEntity_Actor;
    ZT_Actor_InputHandler_Neighbours& rxN = ZT_Actor_InputHandler_Neighbours::Get();
    EXPECT_TRUE(rxN.CanChangeStance(nullptr));
    EXPECT_TRUE(rxN.CanChangeCrouch(nullptr));
    EXPECT_TRUE(rxN.CanChangeProne(nullptr));
    Actor xBare(Actor::kusClassID, 13230);
    Actor xPlayer(Actor::kusClassID, 13231);
    xPlayer.SetLocalPlayer(true);
    xPlayer.MakePlayer(1000);
    ASSERT_TRUE(rxN.HasMoveTests(&xPlayer));
    for (Actor* const pxActor : {&xBare, &xPlayer})
    {
        SCOPED_TRACE(pxActor == &xBare ? "bare" : "player");
        EXPECT_TRUE(rxN.CanChangeStance(pxActor));
        EXPECT_TRUE(rxN.CanChangeCrouch(pxActor));
        EXPECT_TRUE(pxActor->CanStandFromCurrentStance());
        EXPECT_TRUE(rxN.CanChangeProne(pxActor) || pxActor == &xPlayer) << "free without move tests";
        for (unsigned int const uTraversal : {11u, 13u})
        {
            pxActor->SetLocalTraversalState(uTraversal, 0.0f);
            EXPECT_FALSE(rxN.CanChangeCrouch(pxActor)) << uTraversal;
            EXPECT_FALSE(rxN.CanChangeProne(pxActor)) << uTraversal;
            EXPECT_TRUE(rxN.CanChangeStance(pxActor)) << uTraversal;
        }
        pxActor->SetLocalTraversalState(0, 0.0f);
        pxActor->SetMountedTurret(13240);
        EXPECT_FALSE(rxN.CanChangeCrouch(pxActor));
        pxActor->SetMountedTurret(999);
        EXPECT_TRUE(rxN.CanChangeCrouch(pxActor));
        pxActor->SetStateFlags(pxActor->GetStateFlags() | Actor::kuStateCarryingBody);
        EXPECT_FALSE(rxN.CanChangeStance(pxActor));
        pxActor->SetStateFlags(pxActor->GetStateFlags() & ~Actor::kuStateCarryingBody);
        pxActor->SetRoleFlag(Actor::kuRoleOnGamescene, true);
        EXPECT_FALSE(rxN.CanChangeStance(pxActor));
        pxActor->SetRoleFlag(Actor::kuRoleOnGamescene, false);
        pxActor->SetStance(ZT_ACTORSTANCE_INCAPACITATED, false);
        EXPECT_FALSE(rxN.CanChangeStance(pxActor));
        pxActor->SetStance(ZT_ACTORSTANCE_STANDING, false);
        EXPECT_TRUE(rxN.CanChangeStance(pxActor));
    }
    // Without move tests no stance but standing can stand.
    xBare.SetStance(ZT_ACTORSTANCE_CROUCHING, false);
    EXPECT_FALSE(xBare.CanStandFromCurrentStance());
    EXPECT_FALSE(xBare.CanProneFromCurrentStance());
    EXPECT_TRUE(rxN.CanChangeCrouch(&xBare));
}

// ---- the cameras' actor state ---------------------------------------------

// The look-at point's pitch limits are the input handler's aim limits (85
// degrees up, 75 down by default), not a quarter turn each way.
TEST_F(ZT_ActorNeighbourAnswersTest, TheCamerasPitchLimitsAreTheInputHandlersAimLimits)
{
    ZT_Camera_Neighbours& rxN = ZT_Camera_Neighbours::Get();
    EXPECT_FLOAT_EQ(ZT_Actor_InputHandler::GetAimLimitUp(), rxN.GetAimLimitUp());
    EXPECT_FLOAT_EQ(ZT_Actor_InputHandler::GetAimLimitDown(), rxN.GetAimLimitDown());
    EXPECT_NEAR(85.0f * 0.017453292f, rxN.GetAimLimitUp(), 1e-5f);
    EXPECT_NEAR(75.0f * 0.017453292f, rxN.GetAimLimitDown(), 1e-5f);
}

// The cameras read the actor's own stance history, cover and emerge flags
// and posture code; a prone actor without move tests cannot crouch (the
// tight prone view), any other stance can.
TEST_F(ZT_ActorNeighbourAnswersTest, TheCamerasActorStateIsTheActorsOwn)
{
    using Actor = ZT_ClientEntity_Actor;
    Actor xActor(Actor::kusClassID, 13500);
    ZT_Camera_Neighbours& rxN = ZT_Camera_Neighbours::Get();
    ZT_Camera_Neighbours::ActorState xFresh = rxN.GetActorState(xActor);
    EXPECT_EQ(2u, xFresh.uPreviousStance);
    EXPECT_FALSE(xFresh.bEmergedFromCover);
    EXPECT_EQ(0u, xFresh.uCoverMovementFlags);
    EXPECT_TRUE(xFresh.bCanCrouchFromStance);
    EXPECT_TRUE(xFresh.bEmergeMoveAllowed);
    EXPECT_FALSE(xFresh.bAimingOverLedge);

    xActor.SetStance(ZT_ACTORSTANCE_CROUCHING, false);
    xActor.SetStance(ZT_ACTORSTANCE_PRONE, false);
    xActor.SetStateFlags(Actor::kuStateEmergeRight | Actor::kuStateEmerged | Actor::kuStateResuscitating);
    xActor.SetRoleFlag(0x1u, false);   // the posture code's two bits read 2
    ZT_Camera_Neighbours::ActorState const xState = rxN.GetActorState(xActor);
    EXPECT_EQ(static_cast<unsigned int>(ZT_ACTORSTANCE_CROUCHING), xState.uPreviousStance);
    EXPECT_FLOAT_EQ(xActor.GetStanceTimer(), xState.fTimeInStance);
    EXPECT_TRUE(xState.bEmergedFromCover);
    EXPECT_FALSE(xState.bEmergePossible);
    EXPECT_TRUE(xState.bSecondEmerge);
    EXPECT_EQ(Actor::kuStateEmergeRight | Actor::kuStateEmerged, xState.uCoverMovementFlags);
    EXPECT_EQ(2u, xState.uPostureCode);
    EXPECT_FALSE(xState.bCanCrouchFromStance) << "prone, no move tests";
}

// A client actor whose tagged bit a test sets.
class TaggableActor final : public ZT_ClientEntity_Actor
{
public:
    explicit TaggableActor(unsigned int uGuid)
        : Tolva_Entity(kusClassID, uGuid), Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid), ZT_ClientEntity_Actor(kusClassID, uGuid)
    {
    }
    void SetTagged(bool bOn) { SetState(kusStateTagged, bOn); }
};

// The bullet camera's score sees the local player's actor as tagged while
// its tagged state bit is set.
TEST_F(ZT_ActorNeighbourAnswersTest, TheBulletCameraSeesTheActorsTaggedBit)
{
    TaggableActor xActor(13550);
    ZT_BulletCam_Score_Neighbours xScore;
    EXPECT_FALSE(xScore.IsTagged(xActor));
    xActor.SetTagged(true);
    EXPECT_TRUE(xScore.IsTagged(xActor));
    xActor.SetTagged(false);
    EXPECT_FALSE(xScore.IsTagged(xActor));
}

// ---- the squads' actor facts -----------------------------------------------

// The squads read the member's own marks, busy byte and category; the
// escort mark is the squad's to set. A busy member, or one of category 1,
// cannot merge into another squad; category 2 can.
TEST_F(ZT_ActorNeighbourAnswersTest, TheSquadsReadTheMembersMarksAndBytes)
{
    using Actor = ZT_ServerEntity_Actor;
    Actor xActor(Actor::kusClassID, 13300);
    xActor.SetHealth(100.0f);
    ZT_Squad_Neighbours& rxN = ZT_Squad_Neighbours::Get();
    EXPECT_FALSE(rxN.IsCheapAI(xActor));
    EXPECT_FALSE(rxN.IsCoopOnly(xActor));
    EXPECT_EQ(0u, rxN.GetBusyByte(xActor));
    EXPECT_EQ(0u, rxN.GetCharacterCategory(xActor));
    EXPECT_TRUE(ZT_ServerEntity_Squad::CanSquadMemberMergeInto(xActor));

    xActor.SetSquadMark(Actor::kucSquadMarkCheapAI, true);
    xActor.SetSquadMark(Actor::kucSquadMarkCoopOnly, true);
    EXPECT_TRUE(rxN.IsCheapAI(xActor));
    EXPECT_TRUE(rxN.IsCoopOnly(xActor));
    rxN.SetVIPEscort(xActor, true);
    EXPECT_TRUE(xActor.HasSquadMark(Actor::kucSquadMarkVIPEscort));
    rxN.SetVIPEscort(xActor, false);
    EXPECT_FALSE(xActor.HasSquadMark(Actor::kucSquadMarkVIPEscort));
    EXPECT_TRUE(rxN.IsCheapAI(xActor)) << "the escort mark leaves the others";

    struct Case
    {
        unsigned char ucBusy;
        unsigned char ucCategory;
        bool bMerges;
    } const axCases[] = {{1, 0, false}, {0, 1, false}, {0, 2, true}, {0, 0, true}};
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(testing::Message() << int(c.ucBusy) << " " << int(c.ucCategory));
        xActor.SetBusyByte(c.ucBusy);
        xActor.SetCharacterCategory(c.ucCategory);
        EXPECT_EQ(c.ucBusy, rxN.GetBusyByte(xActor));
        EXPECT_EQ(c.ucCategory, rxN.GetCharacterCategory(xActor));
        EXPECT_EQ(c.bMerges, ZT_ServerEntity_Squad::CanSquadMemberMergeInto(xActor));
    }
}
} // namespace zt_actor_neighbour_answers_test
