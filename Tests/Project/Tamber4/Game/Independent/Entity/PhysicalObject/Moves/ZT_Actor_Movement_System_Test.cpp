/*
 * Starts, updates and ends the actors' moves one at a time and checks what each does to its actor,
 * its blends and its animation. The moves act on the world through their neighbours interface; a
 * recorder installed there logs the calls in order and answers questions from values the test
 * sets. A typical test builds an actor, a movement system and a move on it, adds the blueprint
 * that names the clip, starts the move from a message and then finishes, aborts or resets it.
 * Clock, frame time and network state are shared by all tests, so those that change them put them
 * back.
 */
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_PhysicsObjectHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Msg_MoveStart.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Actor_Movement_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Members.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tests/Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_MoveTestSupport.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Network/Tolva_NetworkTestAccess.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace zt_actor_movement_system_test
{
// Stands in for the rest of the game. Calls that act are written down as short texts in the order
// they come, so a test can compare whole sequences; calls that ask are answered from the public
// members.
class Recorder final : public ZT_Move_Neighbours
{
public:
    void EnableExternalControlPhysics(ZT_ClientEntity_Actor&) override { m_axCalls.push_back("take body"); }
    // The flag changes the text, so a test sees which way the body was handed back and not just
    // that it was.
    void DisableExternalControlPhysics(ZT_ClientEntity_Actor&, bool bFlag) override
    {
        m_axCalls.push_back(bFlag ? "give body flagged" : "give body");
    }
    void SetIKSolverEnabled(ZT_ClientEntity_Actor&, bool bEnabled) override { m_axCalls.push_back(bEnabled ? "solver on" : "solver off"); }
    void StopFlinchLayer(ZT_ClientEntity_Actor&, unsigned int uLayer) override { m_axCalls.push_back("stop " + std::to_string(uLayer)); }
    void AbortLayerSequence(ZT_ClientEntity_Actor&) override { m_axCalls.push_back("abort sequence"); }
    void TriggerEventsFromFlags(ZT_ClientEntity_Actor&, unsigned int uFlags) override { m_axCalls.push_back("events " + std::to_string(uFlags)); }
    void OnTrapPickedUp(ZT_ClientEntity_Actor&) override { m_axCalls.push_back("trap"); }
    void StartIndicatedAction(ZT_ClientEntity_Actor&, unsigned int uType, float, unsigned int) override
    {
        m_axCalls.push_back("indicate " + std::to_string(uType));
    }
    void EndIndicatedAction(ZT_ClientEntity_Actor&, unsigned int uType) override { m_axCalls.push_back("end " + std::to_string(uType)); }
    // Keeps a copy of the start record meant for the other actor. The grab and drop tests check it
    // and then use it to start the body's own move.
    void StartMoveOnActor(ZT_ClientEntity_Actor& rxBody, ZT_Msg_MoveStart const& rxStart) override
    {
        m_axCalls.push_back("body " + std::to_string(rxBody.GetGuid()) + " move");
        m_xBodyStart = rxStart;
    }
    // Knows one marker, the one a dropped body falls from. The position is written for any marker,
    // the rotation for none.
    bool GetMarker(ZT_ClientEntity_Actor&, unsigned int uMarker, Tolva_Vector_3& rxPosition, Tolva_Quat&) override
    {
        rxPosition = m_xMarker;
        return uMarker == ZT_Move_Dropped::kuCarrierMarker;
    }
    void ReinitialiseLayerHandler(ZT_ClientEntity_Actor& rxActor) override { m_axCalls.push_back("layers " + std::to_string(rxActor.GetGuid())); }
    void ClearAccessibleBody(ZT_ClientEntity_Actor&) override { m_axCalls.push_back("no accessible body"); }
    // Logs the corpse's guid, not the searcher's, so a mix-up of the two actors would show.
    void SendCorpseSearchedMsg(ZT_ClientEntity_Actor& rxCorpse, ZT_ClientEntity_Actor&) override
    {
        m_axCalls.push_back("corpse " + std::to_string(rxCorpse.GetGuid()) + " searched");
    }
    void OnCorpseSearched(ZT_ClientEntity_Actor&) override { m_axCalls.push_back("search done"); }
    void CancelSequence(ZT_ClientEntity_Actor&) override { m_axCalls.push_back("cancel sequence"); }
    // The attempt is logged even when the answer is no.
    bool CreateCarriedLayerHandler(ZT_ClientEntity_Actor&, ZT_ClientEntity_Actor&, unsigned int uLayer) override
    {
        m_axCalls.push_back("own handler " + std::to_string(uLayer));
        return m_bCanCreateHandler;
    }
    void DestroyCarriedLayerHandler(ZT_ClientEntity_Actor&) override { m_axCalls.push_back("destroy handler"); }
    bool m_bCanCreateHandler = true;
    bool IsAimingOrSwapping(ZT_ClientEntity_Actor&) override { return m_bAiming; }
    // Aiming by default, so that a move out of cover stays out until a test says otherwise.
    bool m_bAiming = true;
    // Remembers where the probe began and answers with the ground the test has set, wherever that
    // was. m_bGround alone decides whether ground is found.
    bool FindGroundBelow(ZT_ClientEntity_Actor&, Tolva_Vector_3 const& xFrom, Tolva_Vector_3& rxGround) override
    {
        m_xProbedFrom = xFrom;
        rxGround = m_xGround;
        return m_bGround;
    }
    // The vehicle counts as present when the switch is on and the guid is the expected one, so a
    // seat move has to ask for the vehicle its actor is linked to.
    bool GetSeatVehicle(unsigned int uGuid, SeatVehicle& rxOut) override
    {
        rxOut = m_xSeatVehicle;
        return m_bSeatVehicle && uGuid == m_uSeatVehicleGuid;
    }
    SeatVehicle m_xSeatVehicle;
    unsigned int m_uSeatVehicleGuid = 7000;
    bool m_bSeatVehicle = false;
    Tolva_Vector_3 m_xProbedFrom;
    Tolva_Vector_3 m_xGround;
    Tolva_Vector_3 m_xMarker;
    // A copy and not a pointer, as the record it comes from may not outlive the call.
    ZT_Msg_MoveStart m_xBodyStart;
    bool m_bGround = false;
    std::vector<std::string> m_axCalls;
};

// Brings up server, physics and blueprints, puts the recorder in place and owns the actors and
// player infos that the tests make.
class ZTActorMovementSystem : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    // The blueprint system comes up after the base, and the recorder goes in last, before a test
    // makes its first actor.
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        Tolva_Blueprint_System::Initialise();
        ZT_Move_Neighbours::Set(&m_xRecorder);
    }
    // Infos and actors are destroyed while the recorder and the blueprints are still there, since
    // they may use them on the way out. The server time goes back to 0 because it outlives the
    // fixture, and the base comes down last.
    void TearDown() override
    {
        m_axInfos.clear();
        m_axActors.clear();
        ZT_Move_Neighbours::Set(nullptr);
        Tolva_TimersTestAccess::SetServerAbsoluteTime(0.0f);
        Tolva_Blueprint_System::Shutdown();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    // The reference stays good when more actors are made: the vector moves its pointers about, not
    // the actors.
    ZT_ClientEntity_Actor& Make(unsigned int uGuid)
    {
        m_axActors.emplace_back(new ZT_ClientEntity_Actor(ZT_ClientEntity_Actor::kusClassID, uGuid));
        return *m_axActors.back();
    }
    // A move-start message carrying the record.
    static Tolva_Message StartMessage(ZT_Msg_MoveStart& rxStart)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = Tolva_Msg_Move::kusMsgStart;
        // Points at the caller's record without copying it, so the record has to live as long as
        // the message is used.
        xMessage.pData = &rxStart;
        xMessage.uDataSize = ZT_Msg_MoveStart::kuBytes;
        return xMessage;
    }
    // The record is cleared first, so fields a test does not set are not left undefined. The
    // parameter is given by name and stored as its hash; a move looks its clip up under that hash
    // in its blueprint.
    static ZT_Msg_MoveStart StartRecord(unsigned int uMoveID, char const* szAnimationParameter)
    {
        ZT_Msg_MoveStart xStart;
        xStart.Clear();
        xStart.m_xHeader.m_uMoveID = uMoveID;
        xStart.m_uAnimationParameterHash = Tolva_GetHashID(szAnimationParameter);
        return xStart;
    }
    void MakeInfo(unsigned int uGuid, unsigned int uPuppet)
    {
        m_axInfos.emplace_back(new ZT_ClientEntity_PlayerInfo(uGuid));
        // The qualified name calls the base class's version directly, past any override in the
        // player info, so the info takes on the puppet and nothing more.
        m_axInfos.back()->Tolva_ClientEntity_ActorController::ChangePuppetGuid(uPuppet);
    }

    // Declared before the two vectors, so it is destroyed after them.
    Recorder m_xRecorder;
    std::vector<std::unique_ptr<ZT_ClientEntity_Actor>> m_axActors;
    std::vector<std::unique_ptr<ZT_ClientEntity_PlayerInfo>> m_axInfos;
};

// An actor does not make a movement system by itself, which is why the other tests construct one
// and pass the actor in. With none there is no current move, and asking for one has to fail
// cleanly.
TEST_F(ZTActorMovementSystem, AnActorOwnsNoMovementSystemAndSoNoMove)
{
    ZT_ClientEntity_Actor& rxActor = Make(5001);
    EXPECT_FALSE(rxActor.InitialiseMovementSystem());
    EXPECT_EQ(nullptr, rxActor.GetMovementSystem());
    unsigned int uMove = 0;
    EXPECT_FALSE(rxActor.GetCurrentMoveID(uMove));
}

// Asks about a guid, which may be a player info's or an actor's. The system's own actor plays no
// part in the answer, as the infos are searched for the guid.
TEST_F(ZTActorMovementSystem, PlayersControlTheirInfoAndTheirNonAIPuppet)
{
    ZT_ClientEntity_Actor& rxPlayer = Make(5001);
    ZT_ClientEntity_Actor& rxAI = Make(5002);
    // Makes 5002 an AI. A player info still names it as its puppet, yet it must not count as
    // controlled by a player.
    rxAI.SetRoleFlag(ZT_ClientEntity_Actor::kuRoleAI, true);
    MakeInfo(7001, 5001);
    MakeInfo(7002, 5002);
    MakeInfo(7003, 5009);   // a puppet with no client actor
    ZT_Actor_Movement_System const xSystem(&rxPlayer, &rxPlayer);
    EXPECT_TRUE(xSystem.IsControlledByAnyPlayer(5001));
    EXPECT_TRUE(xSystem.IsControlledByAnyPlayer(7001));
    // Three ways to a no: 5002 is an AI, 5009 is named as a puppet but has no actor, and 6000 is
    // known to nobody.
    EXPECT_FALSE(xSystem.IsControlledByAnyPlayer(5002));
    EXPECT_FALSE(xSystem.IsControlledByAnyPlayer(5009));
    EXPECT_FALSE(xSystem.IsControlledByAnyPlayer(6000));
}

// Follows the hand-over of body and solver through three endings of one move: a finish with the
// actor dead, a restart, and a teleport.
TEST_F(ZTActorMovementSystem, AMoveTakesTheBodyAndSolverAndGivesThemBack)
{
    ZT_ClientEntity_Actor& rxActor = Make(5001);
    ZT_Actor_Movement_System xSystem(&rxActor, nullptr);
    ZT_Move_Pickedup* const pxMove = new ZT_Move_Pickedup(xSystem);   // velocity kind 2 from construction
    // The clip comes from a parameters blueprint that is passed to the move. Without it the start
    // would be refused, as the lifted-body test shows.
    ZT_TestBlueprints::Set(ZT_TestBlueprints::Add(ZT_Move::kuParametersBlueprintType, 0x6161u), ZT_Move_Pickedup::kuAnimationParam, 0x1F1Fu);
    pxMove->SetPassedBlueprint(0x6161u);
    // The first flag turns the solver off for the length of the move, the second makes the
    // hand-back use the flagged form.
    pxMove->AddMoveFlags(ZT_Move::kuFlagSolverOff | ZT_Move::kuFlagHandBackArgument);
    ASSERT_TRUE(pxMove->Start(nullptr));
    // The order is part of the check: the body first, then the solver, then both flinch layers.
    EXPECT_EQ((std::vector<std::string>{"take body", "solver off", "stop " + std::to_string(ZT_Move::kuFlinchLayerA),
                                        "stop " + std::to_string(ZT_Move::kuFlinchLayerB)}),
              m_xRecorder.m_axCalls);
    m_xRecorder.m_axCalls.clear();
    // A dead actor keeps the body under the move's control.
    rxActor.InitialiseHealth(0.0f);
    pxMove->Finish();
    // The solver comes back, but there is no "give body" entry.
    EXPECT_EQ((std::vector<std::string>{"solver on"}), m_xRecorder.m_axCalls);
    m_xRecorder.m_axCalls.clear();
    // Health again, so that the next ending does hand the body back.
    rxActor.InitialiseHealth(50.0f);
    ASSERT_TRUE(pxMove->Start(nullptr));
    m_xRecorder.m_axCalls.clear();
    // A teleport from outside ends the move at once: both hand-backs are made, and the layer
    // sequence is dropped too.
    pxMove->OnTeleportByStaticMessage();
    EXPECT_EQ((std::vector<std::string>{"solver on", "give body flagged", "abort sequence"}), m_xRecorder.m_axCalls);
    EXPECT_TRUE(pxMove->HasFinished());
}

// With no animation to carry it, the move supplies input that walks a player to the target, and
// its duration comes from distance and walking speed.
TEST_F(ZTActorMovementSystem, APlayerWithoutAnimationWalksToThePlacementTarget)
{
    ZT_ClientEntity_Actor& rxActor = Make(5001);
    rxActor.SetRoleFlag(ZT_ClientEntity_Actor::kuRolePlayer, true);
    ZT_Actor_Movement_System xSystem(&rxActor, nullptr);
    ZT_Move_MoveWithTargetPosAndOri* const pxMove = new ZT_Move_MoveWithTargetPosAndOri(xSystem);
    // A raw block with the target's position at byte 8, after the header; the rest stays 0.
    std::vector<unsigned char> axData(ZT_Msg_MoveWithTargetPosAndOri::kuBytes, 0);
    // 4.6 m straight ahead, which at 2.3 m/s takes the 2.0 s expected below.
    Tolva_Vector_3 const xTarget = rxActor.GetCurrentPosition() + Tolva_Vector_3(0.0f, 0.0f, 4.6f);
    std::memcpy(axData.data() + 8, &xTarget, 12);
    Tolva_Message xMessage;
    xMessage.usMsgID = Tolva_Msg_Move::kusMsgStart;
    xMessage.pData = axData.data();
    xMessage.uDataSize = ZT_Msg_MoveWithTargetPosAndOri::kuBytes;
    ASSERT_TRUE(pxMove->Start(&xMessage));
    // Standing: 2.3 m/s.
    EXPECT_FLOAT_EQ(2.0f, pxMove->GetOwnPositionInterpolation()->GetDuration());
    Tolva_Vector_3 xDirection;
    unsigned int uSpeed = 0;
    // The target lies along z, so the forced input is the unit vector in z, at the walking speed
    // and not a run.
    ASSERT_TRUE(pxMove->GetForcedMovementInput(xDirection, uSpeed));
    EXPECT_FLOAT_EQ(1.0f, xDirection.z);
    EXPECT_EQ(static_cast<unsigned int>(ZT_MOVEMENTSPEED_WALK), uSpeed);
    pxMove->Reset();
}

// The hand-back time is settled early in the start, before the missing data is noticed, so a
// refused start is enough to test it.
TEST_F(ZTActorMovementSystem, VaultHandBackTimeFollowsTheActorsSpeed)
{
    ZT_ClientEntity_Actor& rxActor = Make(5001);
    ZT_Actor_Movement_System xSystem(&rxActor, nullptr);
    ZT_Move_Vault* const pxVault = new ZT_Move_Vault(xSystem);
    // Without start data the vault does not start, but the time is chosen.
    EXPECT_FALSE(pxVault->Start(nullptr));
    EXPECT_FLOAT_EQ(ZT_Move_Vault::kfSlowHandBackTime, pxVault->GetHandBackTime());
    // A running actor gets the fast time. The choice is made anew at each start, so the slow value
    // from the first attempt is replaced.
    rxActor.SetMovementSpeed(ZT_MOVEMENTSPEED_RUN);
    EXPECT_FALSE(pxVault->Start(nullptr));
    EXPECT_FLOAT_EQ(ZT_Move_Vault::kfFastHandBackTime, pxVault->GetHandBackTime());
}

// Where a drop ends depends on the ground on the way. The y axis points down here: a drop of 3 m
// ends at y + 3, and a smaller y is higher up.
TEST_F(ZTActorMovementSystem, DropDownLandsOnGroundAboveItsTarget)
{
    ZT_ClientEntity_Actor& rxActor = Make(5001);
    ZT_Actor_Movement_System xSystem(&rxActor, nullptr);
    ZT_Move_DropDown* const pxMove = new ZT_Move_DropDown(xSystem);
    // The move's blueprint gives the clip under the name "Drop", the parameters blueprint gives
    // the height. The start record below has to name both.
    ZT_TestBlueprints::Set(ZT_TestBlueprints::Add(ZT_Move::kuMoveBlueprintType, ZT_Move_DropDown::kuMoveID), "Drop", 0x3131u);
    ZT_TestBlueprints::Set(ZT_TestBlueprints::Add(ZT_Move::kuParametersBlueprintType, 0x5152u), 0xE7C735C8u, -3.0f);   // 3 m down
    ZT_Msg_MoveStart xStart;
    xStart.Clear();
    xStart.m_xHeader.m_uMoveID = ZT_Move_DropDown::kuMoveID;
    xStart.m_xPosition = rxActor.GetCurrentPosition();
    xStart.m_xDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    xStart.m_uAnimationParameterHash = Tolva_GetHashID("Drop");
    xStart.m_uParametersBlueprintHash = 0x5152u;
    Tolva_Message xMessage;
    xMessage.usMsgID = Tolva_Msg_Move::kusMsgStart;
    xMessage.pData = &xStart;
    xMessage.uDataSize = ZT_Msg_MoveStart::kuBytes;
    struct Case
    {
        bool bGround;
        float fGroundY;
        float fTargetY;
    };
    float const fY = xStart.m_xPosition.y;
    // No ground leaves the target at fY + 3. Ground at fY + 1 is reached first, so the drop ends
    // there. Ground at fY + 5 lies below the target and changes nothing.
    Case const axCases[] = {{false, 0.0f, fY + 3.0f}, {true, fY + 1.0f, fY + 1.0f}, {true, fY + 5.0f, fY + 3.0f}};
    for (Case const& rxCase : axCases)
    {
        m_xRecorder.m_bGround = rxCase.bGround;
        m_xRecorder.m_xGround = Tolva_Vector_3(0.0f, rxCase.fGroundY, 0.0f);
        ASSERT_TRUE(pxMove->Start(&xMessage));
        EXPECT_FLOAT_EQ(rxCase.fTargetY, pxMove->GetOwnPositionInterpolation()->GetTarget().y) << rxCase.fGroundY;
        // The same move object is used again, so its blend is cleared before the next case.
        pxMove->Reset();
    }
    // The probe starts at the blend's start height above the target.
    EXPECT_FLOAT_EQ(fY, m_xRecorder.m_xProbedFrom.y);
}

// These moves are started by bits in the actor's state flags, not by a message. A move that starts
// on a one-time bit clears it, so that it does not start a second time.
TEST_F(ZTActorMovementSystem, StateFlagsStartResuscitationAndTheCommandersMoves)
{
    ZT_ClientEntity_Actor& rxActor = Make(5001);
    ZT_Actor_Movement_System xSystem(&rxActor, nullptr);
    // Fills the system with its whole set of moves, so that GetMove can find them by ID.
    ZT_Move_Members::CreateEveryMember(xSystem);
    // End and loop need a clip each before they can start. The two hashes differ, so the clip
    // check below can tell them apart.
    ZT_TestBlueprints::Set(ZT_TestBlueprints::Add(ZT_Move::kuMoveBlueprintType, ZT_Move_ResuscitationEnd::kuMoveID), "Animation", 0x4E4Eu);
    ZT_TestBlueprints::Set(ZT_TestBlueprints::Add(ZT_Move::kuMoveBlueprintType, ZT_Move_ResuscitationLoop::kuMoveID), "Animation", 0x4F4Fu);
    unsigned int const uResuscitating = ZT_ClientEntity_Actor::kuStateResuscitatingAlly;
    unsigned int const uRevived = ZT_ClientEntity_Actor::kuStateMessageBit19;
    Tolva_Move* const pxLoop = xSystem.GetMove(ZT_Move_ResuscitationLoop::kuMoveID);
    Tolva_Move* const pxEnd = xSystem.GetMove(ZT_Move_ResuscitationEnd::kuMoveID);
    EXPECT_FALSE(pxLoop->ShouldStart());
    EXPECT_FALSE(pxEnd->ShouldStart());
    // The resuscitating flag alone starts the loop. The end also needs the revived bit, which is
    // still clear.
    rxActor.SetStateFlags(uResuscitating);
    EXPECT_TRUE(pxLoop->ShouldStart());
    ASSERT_TRUE(pxLoop->Start(nullptr));
    EXPECT_FALSE(pxLoop->HasFinished());
    // Revived: the loop is done and the end starts, clearing the bit.
    rxActor.SetStateFlags(uResuscitating | uRevived);
    // The finish is read straight from the flags; no update is needed in between.
    EXPECT_TRUE(pxLoop->HasFinished());
    EXPECT_FALSE(pxLoop->ShouldStart());
    EXPECT_TRUE(pxEnd->ShouldStart());
    ASSERT_TRUE(pxEnd->Start(nullptr));
    // Taking the start has cleared the revived bit and left the resuscitating flag alone.
    EXPECT_EQ(uResuscitating, rxActor.GetStateFlags());
    EXPECT_EQ(0x4E4Eu, static_cast<ZT_Move*>(pxEnd)->GetMoveAnimation()->GetClipHash());

    Tolva_Move* const pxEmerge = xSystem.GetMove(ZT_Move_TankCommanderEmerge::kuMoveID);
    EXPECT_FALSE(pxEmerge->ShouldStart());
    // Both commander bits are set at once, to show that emerging takes its own bit and leaves the
    // other for the move back.
    rxActor.SetStateFlags(ZT_Move_TankCommanderEmerge::kuStartStateFlag | ZT_Move_TankCommanderUnemerge::kuStartStateFlag);
    EXPECT_TRUE(pxEmerge->ShouldStart());
    ASSERT_TRUE(pxEmerge->Start(nullptr));
    EXPECT_EQ(ZT_Move_TankCommanderUnemerge::kuStartStateFlag, rxActor.GetStateFlags());
    EXPECT_TRUE(xSystem.GetMove(ZT_Move_TankCommanderUnemerge::kuMoveID)->ShouldStart());
    // The moves were started directly and not through the system, so each is reset by its own call
    // as well.
    xSystem.Reset();
    pxLoop->Reset();
    pxEnd->Reset();
    pxEmerge->Reset();
}

// Two checks share this test: a prone turn that cannot run without the actor's animation handler,
// and the source of the events a move triggers.
TEST_F(ZTActorMovementSystem, ProneEdgeTurnNeedsTheAnimationHandler)
{
    ZT_ClientEntity_Actor& rxActor = Make(5001);
    // The premise of the test: if the actor had a handler, the refusal below would prove nothing.
    ASSERT_EQ(nullptr, rxActor.GetAnimationHandler());
    ZT_Actor_Movement_System xSystem(&rxActor, nullptr);
    ZT_Move_Prone_EdgeTurn* const pxMove = new ZT_Move_Prone_EdgeTurn(xSystem);
    ZT_Msg_MoveStart xStart;
    xStart.Clear();
    xStart.m_xHeader.m_uMoveID = ZT_Move_Prone_EdgeTurn::kuMoveID;
    Tolva_Message xMessage;
    xMessage.usMsgID = Tolva_Msg_Move::kusMsgStart;
    xMessage.pData = &xStart;
    xMessage.uDataSize = ZT_Msg_MoveStart::kuBytes;
    // The message is complete, so the missing handler is what refuses the start.
    EXPECT_FALSE(pxMove->Start(&xMessage));
    EXPECT_EQ(0u, pxMove->GetAimDirectionUsage());
    EXPECT_EQ(0x1030u, pxMove->GetMoveFlags());
    // The events come from the move's own last frame (none without a controller).
    xSystem.StartMove(new ZT_Move_AIOperateSearchLight(xSystem), nullptr);
    // Starting the move may have logged calls of its own; they are dropped to leave the events
    // alone.
    m_xRecorder.m_axCalls.clear();
    // The 0xFF passed in does not come out again. The flags come from the move, and with no
    // controller they are 0.
    xSystem.HandleAnimFlags(0xFFu);
    EXPECT_EQ((std::vector<std::string>{"events 0"}), m_xRecorder.m_axCalls);
    xSystem.Reset();
}

// The trap must be picked up exactly once, and the fact must survive saving, or a restored move
// would pick it up again.
TEST_F(ZTActorMovementSystem, TrapIsPickedUpOnceAndTheRecordKeepsIt)
{
    ZT_ClientEntity_Actor& rxActor = Make(5001);
    ZT_Actor_Movement_System xSystem(&rxActor, nullptr);
    ZT_Move_PickUpTrap* const pxMove = new ZT_Move_PickUpTrap(xSystem);
    ZT_Msg_MoveStart xStart;
    xStart.Clear();
    xStart.m_xHeader.m_uMoveID = ZT_Move_PickUpTrap::kuMoveID;
    xStart.m_uAnimationParameterHash = Tolva_GetHashID("Lift");
    Tolva_Message xMessage;
    xMessage.usMsgID = Tolva_Msg_Move::kusMsgStart;
    xMessage.pData = &xStart;
    xMessage.uDataSize = ZT_Msg_MoveStart::kuBytes;
    // The record names "Lift", but there is no move blueprint yet to look it up in.
    EXPECT_FALSE(pxMove->Start(&xMessage));   // no animation for the parameter
    ZT_TestBlueprints::Set(ZT_TestBlueprints::Add(ZT_Move::kuMoveBlueprintType, ZT_Move_PickUpTrap::kuMoveID), "Lift", 0x7A7Au);
    ASSERT_TRUE(pxMove->Start(&xMessage));
    EXPECT_FALSE(pxMove->HasPickedUp());
    m_xRecorder.m_axCalls.clear();
    pxMove->Finish();
    // The second finish must not log another "trap".
    pxMove->Finish();
    EXPECT_EQ((std::vector<std::string>{"trap"}), m_xRecorder.m_axCalls);
    EXPECT_TRUE(pxMove->HasPickedUp());
    // A system with no actor is enough here, as reading the record touches the move alone.
    ZT_Actor_Movement_System xOther(nullptr, nullptr);
    ZT_Move_PickUpTrap* const pxCopy = new ZT_Move_PickUpTrap(xOther);
    Tolva_Chunk_Memory_Stream xOut(64u);
    pxMove->WriteToChunkStream(xOut);
    // Reads back just the part that was written, not the stream's whole 64 bytes.
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    ASSERT_TRUE(pxCopy->ReadFromChunkStream(xIn));
    EXPECT_TRUE(pxCopy->HasPickedUp());
}

// The side comes from where the actor emerged, and it decides both the clip and the cover state
// the move takes on.
TEST_F(ZTActorMovementSystem, CoverEmergeTakesTheSideTheActorEmergedAt)
{
    ZT_ClientEntity_Actor& rxActor = Make(5001);
    ZT_Actor_Movement_System xSystem(&rxActor, nullptr);
    ZT_MoveCover_EmergeParam* const pxMove = new ZT_MoveCover_EmergeParam(xSystem);
    EXPECT_FALSE(pxMove->Start(nullptr));   // no move blueprint
    Tolva_Blueprint& rxBlueprint = ZT_TestBlueprints::Add(ZT_Move::kuMoveBlueprintType, ZT_MoveCover_EmergeParam::kuMoveID);
    ZT_TestBlueprints::Set(rxBlueprint, "right", 0x0A0Au);
    ZT_TestBlueprints::Set(rxBlueprint, "left", 0x0B0Bu);
    // The right clip needs both: the emerged flag and the right end of the cover. With the flag
    // missing, the actor at the right end gets the left clip and the left override.
    struct Case
    {
        bool bEmerged;
        unsigned int uCover;
        unsigned int uAnimation;
        unsigned int uOverride;
    };
    Case const axCases[] = {{true, COVER_STATE_END_RIGHT, 0x0A0Au, COVER_STATE_END_RIGHT},
                            {false, COVER_STATE_END_RIGHT, 0x0B0Bu, COVER_STATE_END_LEFT},
                            {true, COVER_STATE_END_LEFT, 0x0B0Bu, COVER_STATE_END_LEFT}};
    for (Case const& rxCase : axCases)
    {
        rxActor.SetStateFlags(rxCase.bEmerged ? ZT_MoveCover_EmergeParam::kuStateEmergedFromCover : 0u);
        rxActor.SetCoverState(rxCase.uCover);
        // Side and clip depend on the actor's state and the blueprint, so a start without a
        // message is accepted.
        ASSERT_TRUE(pxMove->Start(nullptr));
        EXPECT_EQ(rxCase.uAnimation, pxMove->GetMoveAnimation()->GetClipHash());
        EXPECT_EQ(rxCase.uOverride, pxMove->GetCoverStateOverride());
        EXPECT_EQ(2u, pxMove->GetPositionControl());
        EXPECT_EQ(1u, pxMove->GetOrientationControl());
        pxMove->Reset();
    }
}
// A remote player's get-on lasts 1.4 s of server time even when it is
// ending; the local player's and an AI's end when asked.
TEST_F(ZTActorMovementSystem, RemoteLadderGetOnLastsItsMinimumServerTime)
{
    ZT_ClientEntity_Actor& rxActor = Make(5001);
    ZT_Actor_Movement_System xSystem(&rxActor, nullptr);
    ZT_Move_Ladder_GetOn* const pxMove = new ZT_Move_Ladder_GetOn(xSystem);
    ZT_TestBlueprints::Set(ZT_TestBlueprints::Add(ZT_Move::kuMoveBlueprintType, ZT_Move_Ladder_GetOn::kuMoveID), "On", 0x0101u);
    ZT_Msg_MoveStart xStart = StartRecord(ZT_Move_Ladder_GetOn::kuMoveID, "On");
    Tolva_Message const xMessage = StartMessage(xStart);
    // Just the remote player, who is a player but not local, has to wait: at 1.3 s it is still
    // going, at 1.4 s it is done. The local player and the AI are done after 0 s.
    struct Case
    {
        bool bPlayer;
        bool bLocal;
        float fElapsed;
        bool bFinished;
    };
    Case const axCases[] = {{true, false, 1.3f, false}, {true, false, 1.4f, true}, {true, true, 0.0f, true}, {false, false, 0.0f, true}};
    for (Case const& rxCase : axCases)
    {
        rxActor.SetRoleFlag(ZT_ClientEntity_Actor::kuRolePlayer, rxCase.bPlayer);
        rxActor.SetLocalPlayer(rxCase.bLocal);
        // The clock is set before the start, as the move measures from the server time at which it
        // began. Starting from 100 and not from 0 shows that the difference counts.
        Tolva_TimersTestAccess::SetServerAbsoluteTime(100.0f);
        ASSERT_TRUE(pxMove->Start(&xMessage));
        EXPECT_TRUE(pxMove->HasMoveFlag(ZT_Move::kuFlagLadderStarted));
        // Asks the move to end straight away, so that nothing but the minimum time can hold it.
        pxMove->AddMoveFlags(ZT_Move::kuFlagEnding);
        Tolva_TimersTestAccess::SetServerAbsoluteTime(100.0f + rxCase.fElapsed);
        EXPECT_EQ(rxCase.bFinished, pxMove->HasFinished()) << rxCase.bPlayer << rxCase.bLocal << rxCase.fElapsed;
        pxMove->Reset();
    }
    rxActor.SetLocalPlayer(false);
}

// The chain's start indicates once and marks an actor other than the local
// player as resuscitating; the loop's finish keeps the indication, an abort
// or the end's finish ends it.
TEST_F(ZTActorMovementSystem, ResuscitationIndicationLastsThroughTheChain)
{
    ZT_ClientEntity_Actor& rxActor = Make(5001);
    ZT_Actor_Movement_System xSystem(&rxActor, nullptr);
    ZT_Move_Members::CreateEveryMember(xSystem);
    // All three moves of the chain need a clip before they start. One hash will do, since the
    // clips are not compared here.
    for (unsigned int const uMove : {ZT_Move_ResuscitationStart::kuMoveID, ZT_Move_ResuscitationLoop::kuMoveID, ZT_Move_ResuscitationEnd::kuMoveID})
        ZT_TestBlueprints::Set(ZT_TestBlueprints::Add(ZT_Move::kuMoveBlueprintType, uMove), "Animation", 0x4E4Eu);
    Tolva_Move* const pxStart = xSystem.GetMove(ZT_Move_ResuscitationStart::kuMoveID);
    Tolva_Move* const pxLoop = xSystem.GetMove(ZT_Move_ResuscitationLoop::kuMoveID);
    Tolva_Move* const pxEnd = xSystem.GetMove(ZT_Move_ResuscitationEnd::kuMoveID);
    std::string const sIndicate = "indicate " + std::to_string(ZT_Move_ResuscitationBase::kuIndicatedActionType);
    std::string const sEnd = "end " + std::to_string(ZT_Move_ResuscitationBase::kuIndicatedActionType);

    // First an actor that is not the local player: its start sets the flag that the rest of the
    // chain runs on.
    ASSERT_TRUE(pxStart->Start(nullptr));
    EXPECT_TRUE(rxActor.GetStateFlags() & ZT_ClientEntity_Actor::kuStateResuscitatingAlly);
    pxStart->Abort();
    rxActor.SetStateFlags(0);

    rxActor.SetLocalPlayer(true);
    // Drops what the first part logged, its indication and the end of it, so the count starts from
    // the local player's chain.
    m_xRecorder.m_axCalls.clear();
    ASSERT_TRUE(pxStart->Start(nullptr));
    EXPECT_FALSE(rxActor.GetStateFlags() & ZT_ClientEntity_Actor::kuStateResuscitatingAlly);
    pxStart->Finish();
    // Set by hand, because the local player's own start does not set it, as checked just above.
    rxActor.SetStateFlags(ZT_ClientEntity_Actor::kuStateResuscitatingAlly);
    ASSERT_TRUE(pxLoop->Start(nullptr));
    pxLoop->Finish();
    rxActor.SetStateFlags(ZT_ClientEntity_Actor::kuStateMessageBit19);
    ASSERT_TRUE(pxEnd->Start(nullptr));
    pxEnd->Finish();
    // Three starts and three finishes leave two entries: one indication from the start move and
    // one end from the end move. The loop adds neither.
    EXPECT_EQ((std::vector<std::string>{sIndicate, sEnd}), m_xRecorder.m_axCalls);
    m_xRecorder.m_axCalls.clear();
    rxActor.SetStateFlags(ZT_ClientEntity_Actor::kuStateResuscitatingAlly);
    // The loop again, but cut off: its start indicates nothing new and its abort ends the
    // indication.
    ASSERT_TRUE(pxLoop->Start(nullptr));
    pxLoop->Abort();
    EXPECT_EQ((std::vector<std::string>{sEnd}), m_xRecorder.m_axCalls);
    rxActor.SetLocalPlayer(false);
    xSystem.Reset();
}

// A search that ends before it is done: offline the search completes, with
// an external network the corpse is told, both links are cleared and the
// local player cancels its sequence; each once.
TEST_F(ZTActorMovementSystem, CorpseSearchEndedEarlyEndsTheSearchOnce)
{
    ZT_ClientEntity_Actor& rxActor = Make(5001);
    ZT_ClientEntity_Actor& rxCorpse = Make(5002);
    ZT_Actor_Movement_System xSystem(&rxActor, nullptr);
    ZT_Move_SearchCorpse* const pxMove = new ZT_Move_SearchCorpse(xSystem);
    ZT_TestBlueprints::Set(ZT_TestBlueprints::Add(ZT_Move::kuMoveBlueprintType, ZT_Move_SearchCorpse::kuMoveID), "Search", 0x5E5Eu);
    ZT_Msg_MoveStart xStart = StartRecord(ZT_Move_SearchCorpse::kuMoveID, "Search");
    Tolva_Message const xMessage = StartMessage(xStart);
    ASSERT_TRUE(pxMove->Start(&xMessage));
    m_xRecorder.m_axCalls.clear();
    // Finish and abort both come, as an interrupted move may see both, yet the search is completed
    // once.
    pxMove->Finish();
    pxMove->Abort();
    EXPECT_EQ((std::vector<std::string>{"search done"}), m_xRecorder.m_axCalls);
    EXPECT_TRUE(pxMove->HasSearched());

    // The network state is shared by all tests, so the old value is kept and put back below.
    bool const bExternal = Tolva_Network::IsExternalNetworkActive();
    Tolva_NetworkTestAccess::SetExternalNetworkActive(true);
    rxActor.SetLocalPlayer(true);
    // Sets up the link from both ends, searcher to corpse and corpse to searcher. The move has to
    // undo both.
    rxActor.SetCorpseSearchTarget(5002, 0.5f);
    rxCorpse.SetSearcher(5001);
    ASSERT_TRUE(pxMove->Start(&xMessage));
    // A new start forgets the search done by the run before; without that, this second search
    // would never be reported.
    EXPECT_FALSE(pxMove->HasSearched());
    m_xRecorder.m_axCalls.clear();
    pxMove->Abort();
    pxMove->Finish();
    Tolva_NetworkTestAccess::SetExternalNetworkActive(bExternal);
    rxActor.SetLocalPlayer(false);
    // The corpse is told once and the sequence cancelled once, though the move was ended twice.
    // The indicated action has no such guard and is ended by both calls.
    EXPECT_EQ((std::vector<std::string>{"corpse 5002 searched", "cancel sequence", "end 9", "end 9"}), m_xRecorder.m_axCalls);
    // 999 is the guid that stands for nobody, so both ends of the link are clear.
    EXPECT_EQ(999u, rxActor.GetCorpseSearchTarget());
    EXPECT_EQ(999u, rxCorpse.GetSearcherGuid());
}

// The carrier's drop hands the body its fall and clears the body links; a
// teleport drop does it with no animation; the fall blends to the carrier's
// marker, marks a thrown body and leaves it with no carrier.
TEST_F(ZTActorMovementSystem, DroppingHandsTheBodyItsFallFromTheCarrier)
{
    ZT_ClientEntity_Actor& rxCarrier = Make(5001);
    ZT_ClientEntity_Actor& rxBody = Make(5002);
    // The body to drop is taken from the carrier's own link, not from the message.
    rxCarrier.SetCarryingBodyGuid(5002);
    ZT_Actor_Movement_System xCarrierMoves(&rxCarrier, nullptr);
    ZT_Move_DropBody* const pxDrop = new ZT_Move_DropBody(xCarrierMoves);
    ZT_Move_TeleportDropBody* const pxTeleport = new ZT_Move_TeleportDropBody(xCarrierMoves);
    ZT_TestBlueprints::Set(ZT_TestBlueprints::Add(ZT_Move::kuMoveBlueprintType, ZT_Move_DropBody::kuMoveID), "Put", 0x0D0Du);
    ZT_Msg_MoveStart xStart = StartRecord(ZT_Move_DropBody::kuMoveID, "Put");
    // Place and second direction are what the body must receive for its fall; the checks below
    // find them as its position and its direction.
    xStart.m_xPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    xStart.m_xSecondDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    Tolva_Message const xMessage = StartMessage(xStart);
    m_xRecorder.m_axCalls.clear();
    ASSERT_TRUE(pxDrop->Start(&xMessage));
    ASSERT_FALSE(m_xRecorder.m_axCalls.empty());
    // The last entry is looked at, because the drop takes control of its own actor before it hands
    // the body its move.
    EXPECT_EQ("body 5002 move", m_xRecorder.m_axCalls.back());
    EXPECT_EQ(ZT_Move_Dropped::kuMoveID, m_xRecorder.m_xBodyStart.m_xHeader.m_uMoveID);
    // The other guid is turned round: the body's record names the carrier, so that the fall can
    // find the carrier's marker.
    EXPECT_EQ(5001u, m_xRecorder.m_xBodyStart.m_uOtherGuid);
    EXPECT_EQ(Tolva_GetHashID("Put"), m_xRecorder.m_xBodyStart.m_uAnimationParameterHash);
    EXPECT_FLOAT_EQ(1.0f, m_xRecorder.m_xBodyStart.m_xDirection.z);
    EXPECT_FLOAT_EQ(2.0f, m_xRecorder.m_xBodyStart.m_xPosition.y);
    m_xRecorder.m_axCalls.clear();
    pxDrop->Abort();
    // Even a drop that is aborted leaves the carrier without a body.
    EXPECT_EQ(999u, rxCarrier.GetCarriedBodyGuid());
    ASSERT_FALSE(m_xRecorder.m_axCalls.empty());
    EXPECT_EQ("no accessible body", m_xRecorder.m_axCalls.front());

    // The abort above cleared the link, so it is set again for the teleport drop.
    rxCarrier.SetCarryingBodyGuid(5002);
    xStart.m_xHeader.m_uMoveID = ZT_Move_TeleportDropBody::kuMoveID;
    Tolva_Message const xTeleport = StartMessage(xStart);
    ASSERT_TRUE(pxTeleport->Start(&xTeleport));
    // The teleport drop does not pass on the record's "Put"; it gives the body a parameter of its
    // own.
    EXPECT_EQ(ZT_Move_TeleportDropBody::kuDroppedAnimationParam, m_xRecorder.m_xBodyStart.m_uAnimationParameterHash);
    // The carrying has ended with the start itself, with no finish needed, as there is no
    // animation to wait for.
    EXPECT_FALSE(rxCarrier.GetStateFlags() & ZT_ClientEntity_Actor::kuStateCarryingBody);

    ZT_Actor_Movement_System xBodyMoves(&rxBody, nullptr);
    ZT_Move_Dropped* const pxFall = new ZT_Move_Dropped(xBodyMoves);
    Tolva_Blueprint& rxBlueprint = ZT_TestBlueprints::Add(ZT_Move::kuMoveBlueprintType, ZT_Move_Dropped::kuMoveID);
    ZT_TestBlueprints::Set(rxBlueprint, ZT_Move_Dropped::kuThrownAnimationParam, 0x7707u);
    // Goes on with the record the carrier really sent, and changes just the animation parameter,
    // to the one that marks a throw.
    ZT_Msg_MoveStart xFall = m_xRecorder.m_xBodyStart;
    xFall.m_uAnimationParameterHash = ZT_Move_Dropped::kuThrownAnimationParam;
    // Differs from the record's position (1, 2, 3), so the target shows that the marker is what
    // the fall blends to.
    m_xRecorder.m_xMarker = Tolva_Vector_3(4.0f, 5.0f, 6.0f);
    Tolva_Message const xFallMessage = StartMessage(xFall);
    ASSERT_TRUE(pxFall->Start(&xFallMessage));
    EXPECT_EQ(unsigned(ZT_CARRYSTATE_DROPPED), rxBody.GetCarryState());
    EXPECT_TRUE(rxBody.GetInteractionFlags() & ZT_ClientEntity_Actor::kuInteractThrown);
    EXPECT_FLOAT_EQ(4.0f, pxFall->GetOwnPositionInterpolation()->GetTarget().x);
    EXPECT_FLOAT_EQ(0.1f, pxFall->GetOwnPositionInterpolation()->GetDuration());
    m_xRecorder.m_axCalls.clear();
    pxFall->Finish();
    ASSERT_FALSE(m_xRecorder.m_axCalls.empty());
    // The body's layers are set up again at the finish, since while it was carried it did not
    // animate as an actor of its own.
    EXPECT_EQ("layers 5002", m_xRecorder.m_axCalls.front());
    EXPECT_EQ(unsigned(ZT_CARRYSTATE_NONE), rxBody.GetCarryState());
}

// The lifted body's animation comes from the blueprint the grab passed on;
// it is lifting until the move finishes, then carried.
TEST_F(ZTActorMovementSystem, LiftedBodyIsCarriedOnceTheLiftFinishes)
{
    ZT_ClientEntity_Actor& rxBody = Make(5002);
    ZT_Actor_Movement_System xSystem(&rxBody, nullptr);
    ZT_Move_Pickedup* const pxMove = new ZT_Move_Pickedup(xSystem);
    EXPECT_FALSE(pxMove->Start(nullptr));   // no passed blueprint
    ZT_TestBlueprints::Set(ZT_TestBlueprints::Add(ZT_Move::kuParametersBlueprintType, 0x6161u), ZT_Move_Pickedup::kuAnimationParam, 0x1F1Fu);
    // In play the grab passes this on; the test sets it directly and needs no grab.
    pxMove->SetPassedBlueprint(0x6161u);
    ASSERT_TRUE(pxMove->Start(nullptr));
    EXPECT_EQ(0x1F1Fu, pxMove->GetMoveAnimation()->GetClipHash());
    // The state changes in two steps, lifting at the start and carried at the finish, so other
    // code can tell a body still on its way up.
    EXPECT_EQ(unsigned(ZT_CARRYSTATE_LIFTING), rxBody.GetCarryState());
    pxMove->Finish();
    EXPECT_EQ(unsigned(ZT_CARRYSTATE_CARRIED), rxBody.GetCarryState());
}

// The grab makes the other guid its body and hands it the grabbed move with
// the same place and blueprint; the body is taken from its previous carrier;
// the pick-up and the lift get the blueprint.
TEST_F(ZTActorMovementSystem, GrabHandsTheBodyItsGrabbedMoveAndTheBlueprintOn)
{
    ZT_ClientEntity_Actor& rxCarrier = Make(5001);
    ZT_ClientEntity_Actor& rxBody = Make(5002);
    ZT_ClientEntity_Actor& rxPrevious = Make(5003);
    ZT_Actor_Movement_System xCarrierMoves(&rxCarrier, nullptr);
    ZT_Actor_Movement_System xBodyMoves(&rxBody, nullptr);
    // Both systems need their whole set of moves, as each of the two moves here looks up a later
    // one in its own system to pass the blueprint on.
    ZT_Move_Members::CreateEveryMember(xCarrierMoves);
    ZT_Move_Members::CreateEveryMember(xBodyMoves);
    auto* const pxGrab = static_cast<ZT_Move_GrabBody*>(xCarrierMoves.GetMove(ZT_Move_GrabBody::kuMoveID));
    auto* const pxGrabbed = static_cast<ZT_Move_Grabbed*>(xBodyMoves.GetMove(ZT_Move_Grabbed::kuMoveID));
    // The grab takes its clip from the parameters blueprint, so the name in the record does not
    // matter.
    ZT_Msg_MoveStart xStart = StartRecord(ZT_Move_GrabBody::kuMoveID, "Unused");
    xStart.m_xPosition = Tolva_Vector_3(1.0f, 0.0f, 1.0f);
    xStart.m_xDirection = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    xStart.m_uParametersBlueprintHash = 0x6262u;
    xStart.m_uOtherGuid = 5002;
    Tolva_Message const xMessage = StartMessage(xStart);
    EXPECT_FALSE(pxGrab->Start(&xMessage));   // no parameters blueprint
    // One blueprint serves both actors: it holds a clip each for the grab, the grabbed body, the
    // pick-up and the lift, all different so that a mix-up would show.
    Tolva_Blueprint& rxParameters = ZT_TestBlueprints::Add(ZT_Move::kuParametersBlueprintType, 0x6262u);
    ZT_TestBlueprints::Set(rxParameters, ZT_Move_GrabBody::kuAnimationParam, 0x2A2Au);
    ZT_TestBlueprints::Set(rxParameters, ZT_Move_GrabBody::kuOffsetParams[2], 2.0f);   // 2 m ahead
    ZT_TestBlueprints::Set(rxParameters, ZT_Move_Grabbed::kuAnimationParam, 0x2B2Bu);
    ZT_TestBlueprints::Set(rxParameters, ZT_Move_PickupBody::kuAnimationParam, 0x2C2Cu);
    ZT_TestBlueprints::Set(rxParameters, ZT_Move_Pickedup::kuAnimationParam, 0x2D2Du);
    m_xRecorder.m_axCalls.clear();
    ASSERT_TRUE(pxGrab->Start(&xMessage));
    EXPECT_EQ(0x2A2Au, pxGrab->GetMoveAnimation()->GetClipHash());
    EXPECT_EQ(5002u, rxCarrier.GetCarriedBodyGuid());
    EXPECT_EQ(5002u, pxGrab->GetBodyGuid());
    // The offset is in the start's frame: ahead along the start direction.
    EXPECT_NEAR(3.0f, pxGrab->GetOwnPositionInterpolation()->GetTarget().x, 1e-5f);
    // The start is at (1, 0, 1) facing along x, so 2 m ahead is (3, 0, 1): x has grown and z has
    // not.
    EXPECT_NEAR(1.0f, pxGrab->GetOwnPositionInterpolation()->GetTarget().z, 1e-5f);
    // Counted over the whole log: the body must be given its move once, wherever among the other
    // calls that comes.
    EXPECT_EQ(1u, static_cast<unsigned>(std::count(m_xRecorder.m_axCalls.begin(), m_xRecorder.m_axCalls.end(), "body 5002 move")));
    EXPECT_EQ(ZT_Move_Grabbed::kuMoveID, m_xRecorder.m_xBodyStart.m_xHeader.m_uMoveID);
    EXPECT_EQ(5001u, m_xRecorder.m_xBodyStart.m_uOtherGuid);
    EXPECT_EQ(0x6262u, m_xRecorder.m_xBodyStart.m_uParametersBlueprintHash);
    // The blueprint is left with the carrier's pick-up move, which runs next and has no message to
    // take it from.
    EXPECT_EQ(0x6262u, static_cast<ZT_Move_PickupBody*>(xCarrierMoves.GetMove(ZT_Move_PickupBody::kuMoveID))->GetPassedBlueprint());

    // The body still hangs on an earlier carrier, 5003, with the link set at both ends.
    rxBody.SetBeingCarriedByGuid(5003);
    rxPrevious.SetCarryingBodyGuid(5002);
    // A copy of its own, so the message does not point into the recorder, whose record the next
    // hand-over may replace.
    ZT_Msg_MoveStart xGrabbed = m_xRecorder.m_xBodyStart;
    Tolva_Message const xGrabbedMessage = StartMessage(xGrabbed);
    ASSERT_TRUE(pxGrabbed->Start(&xGrabbedMessage));
    EXPECT_EQ(0x2B2Bu, pxGrabbed->GetMoveAnimation()->GetClipHash());
    EXPECT_EQ(unsigned(ZT_CARRYSTATE_GRABBED), rxBody.GetCarryState());
    EXPECT_EQ(5001u, rxBody.GetCarrierGuid());
    // The earlier carrier has to lose its link as well, or two actors would believe they carry the
    // same body.
    EXPECT_EQ(999u, rxPrevious.GetCarriedBodyGuid());
    EXPECT_FLOAT_EQ(1.0f, pxGrabbed->GetOwnPositionInterpolation()->GetTarget().x);   // there at once
    // The body is put in place in no time, but its turn is still blended, over 0.1 s.
    EXPECT_FLOAT_EQ(0.0f, pxGrabbed->GetOwnPositionInterpolation()->GetDuration());
    EXPECT_FLOAT_EQ(0.1f, pxGrabbed->GetOwnOrientationInterpolation()->GetDuration());
    EXPECT_EQ(0x6262u, static_cast<ZT_Move_Pickedup*>(xBodyMoves.GetMove(ZT_Move_Pickedup::kuMoveID))->GetPassedBlueprint());
    xCarrierMoves.Reset();
    xBodyMoves.Reset();
}

// The pick-up counts a body nobody searched as searched, and ends when the
// carrying ends or the body is gone.
TEST_F(ZTActorMovementSystem, PickupSearchesAnUnsearchedBodyAndEndsWithoutIt)
{
    ZT_ClientEntity_Actor& rxCarrier = Make(5001);
    ZT_ClientEntity_Actor& rxBody = Make(5002);
    ZT_Actor_Movement_System xSystem(&rxCarrier, nullptr);
    ZT_Move_PickupBody* const pxMove = new ZT_Move_PickupBody(xSystem);
    EXPECT_FALSE(pxMove->Start(nullptr));   // no passed blueprint
    ZT_TestBlueprints::Set(ZT_TestBlueprints::Add(ZT_Move::kuParametersBlueprintType, 0x6363u), ZT_Move_PickupBody::kuAnimationParam, 0x3C3Cu);
    pxMove->SetPassedBlueprint(0x6363u);
    rxCarrier.SetCarryingBodyGuid(5002);
    // Just the first row counts as a search: nobody is searching (999) and the body is not yet
    // searched. With 5003 at it, or with the flag set, the pick-up must leave it alone.
    struct Case
    {
        unsigned int uSearcher;
        bool bSearched;
        bool bCounts;
    };
    Case const axCases[] = {{999, false, true}, {5003, false, false}, {999, true, false}};
    for (Case const& rxCase : axCases)
    {
        rxBody.SetSearcher(rxCase.uSearcher);
        rxBody.SetRoleFlag(ZT_ClientEntity_Actor::kuRoleCorpseSearched, rxCase.bSearched);
        m_xRecorder.m_axCalls.clear();
        ASSERT_TRUE(pxMove->Start(nullptr));
        // Compares two truths: whether the row should count, and whether the log holds exactly one
        // "search done".
        EXPECT_EQ(rxCase.bCounts, std::count(m_xRecorder.m_axCalls.begin(), m_xRecorder.m_axCalls.end(), "search done") == 1)
            << rxCase.uSearcher << rxCase.bSearched;
        pxMove->Reset();
    }
    // Not carrying: the first update ends it.
    ASSERT_TRUE(pxMove->Start(nullptr));
    EXPECT_EQ(nullptr, pxMove->Update());
    pxMove->Reset();
}

// Carried on a handler of its own when the carrier can give one (done on the
// engine's finished bit, the handler destroyed at the end); otherwise on
// the move blueprint's animation, following the actor.
TEST_F(ZTActorMovementSystem, CarriedBodyTakesAHandlerOfItsOwnOrTheBlueprintAnimation)
{
    Recorder& xHandlers = m_xRecorder;
    ZT_ClientEntity_Actor& rxCarrier = Make(5001);
    ZT_ClientEntity_Actor& rxBody = Make(5002);
    ZT_Actor_Movement_System xSystem(&rxBody, nullptr);
    ZT_Move_Carried* const pxMove = new ZT_Move_Carried(xSystem);
    // The link by which the move finds the carrier it asks a handler from.
    rxBody.SetBeingCarriedByGuid(rxCarrier.GetGuid());
    ASSERT_TRUE(pxMove->Start(nullptr));
    EXPECT_TRUE(pxMove->HasOwnLayerHandler());
    // Looks at the first entry alone: the handler is asked for before anything else is done.
    EXPECT_EQ((std::vector<std::string>{"own handler " + std::to_string(ZT_Move_Carried::kuFullBodyLayer)}),
              std::vector<std::string>(xHandlers.m_axCalls.begin(), xHandlers.m_axCalls.begin() + 1));
    EXPECT_FALSE(pxMove->HasFinished());
    xHandlers.m_axCalls.clear();
    pxMove->Abort();
    // The handler is let go first. The checked access makes an empty log fail the test and not
    // read past its end.
    EXPECT_EQ("destroy handler", xHandlers.m_axCalls.at(0));
    EXPECT_FALSE(pxMove->HasOwnLayerHandler());

    // No handler of its own: the parameter the current animation names.
    xHandlers.m_bCanCreateHandler = false;
    pxMove->SetAnimHash(Tolva_GetHashID("CarriedPose"));
    EXPECT_FALSE(pxMove->Start(nullptr));   // no move blueprint
    // Named again, so that the second start does not depend on what the refused one left behind.
    pxMove->SetAnimHash(Tolva_GetHashID("CarriedPose"));
    ZT_TestBlueprints::Set(ZT_TestBlueprints::Add(ZT_Move::kuMoveBlueprintType, ZT_Move_Carried::kuMoveID), "CarriedPose", 0x4C4Cu);
    ASSERT_TRUE(pxMove->Start(nullptr));
    EXPECT_EQ(0x4C4Cu, pxMove->GetMoveAnimation()->GetClipHash());
    EXPECT_FLOAT_EQ(0.1f, pxMove->GetMoveAnimation()->GetTweenIn());
    pxMove->Reset();
}

// Out of cover the local player gets the emerged camera; a frame without
// aiming returns it to cover, which finishes it there on its side again;
// the stick pointing away from the cover ends it instead, leaving cover
// where the actor is.
TEST_F(ZTActorMovementSystem, CoverEmergeReturnsToCoverOnceAimingStops)
{
    ZT_ClientEntity_Actor& rxActor = Make(5001);
    rxActor.SetLocalPlayer(true);
    ZT_Actor_Movement_System xSystem(&rxActor, nullptr);
    ZT_MoveCover_EmergeParam* const pxMove = new ZT_MoveCover_EmergeParam(xSystem);
    Tolva_Blueprint& rxBlueprint = ZT_TestBlueprints::Add(ZT_Move::kuMoveBlueprintType, ZT_MoveCover_EmergeParam::kuMoveID);
    ZT_TestBlueprints::Set(rxBlueprint, "right", 0x0A0Au);
    ZT_TestBlueprints::Set(rxBlueprint, "left", 0x0B0Bu);
    ZT_Msg_MoveStart xStart = StartRecord(ZT_MoveCover_EmergeParam::kuMoveID, "Unused");
    xStart.m_xPosition = Tolva_Vector_3(7.0f, 0.0f, 7.0f);
    xStart.m_xDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    Tolva_Message const xMessage = StartMessage(xStart);
    rxActor.SetStateFlags(ZT_MoveCover_EmergeParam::kuStateEmergedFromCover);
    rxActor.SetCoverState(COVER_STATE_END_RIGHT);
    // A known camera to begin with, so that the emerged one can be seen to come and go.
    rxActor.RequestCameraType(0);
    ASSERT_TRUE(pxMove->Start(&xMessage));
    pxMove->Update();
    // The emerged camera is asked for in the first update after the start.
    EXPECT_EQ(4, rxActor.GetRequestedCameraType());
    EXPECT_FALSE(pxMove->IsReturning());
    pxMove->Update();   // still aiming
    EXPECT_FALSE(pxMove->IsReturning());
    // Wiped here so that the finish has something to restore: the right end found below can come
    // from the move alone.
    rxActor.SetCoverState(0);
    m_xRecorder.m_bAiming = false;
    pxMove->Update();
    EXPECT_TRUE(pxMove->IsReturning());
    EXPECT_TRUE(pxMove->HasFinished());   // no animation left to run back
    // Returning gives up the emerged camera at once, before the move is finished.
    EXPECT_EQ(0, rxActor.GetRequestedCameraType());
    pxMove->Finish();
    EXPECT_EQ(unsigned(COVER_STATE_END_RIGHT), rxActor.GetCoverState());
    // The actor is back at the place the start record gave.
    EXPECT_FLOAT_EQ(7.0f, xSystem.GetCurrentMovePosition().x);

    // The stick along the wall or into it keeps the actor out; pointing
    // away from the cover ends the move: out of cover, left where it is.
    typedef ZT_MoveCover_EmergeParam E;
    Tolva_Vector_3 const xNormal(0.0f, 0.0f, -1.0f);   // the wall ahead faces the actor
    // Measured against the normal, which points from the wall to the actor: along the wall gives 0
    // and into it gives -1, and neither is away. With no normal, as two lines below, no direction
    // is.
    EXPECT_FALSE(E::PointsAwayFromCover(Tolva_Vector_3(1.0f, 0.0f, 0.0f), xNormal));
    EXPECT_FALSE(E::PointsAwayFromCover(Tolva_Vector_3(0.0f, 0.0f, 1.0f), xNormal));
    EXPECT_FALSE(E::PointsAwayFromCover(Tolva_Vector_3(0.0f, 0.0f, -1.0f), Tolva_Vector_3()));
    // Mostly backwards and partly sideways: 0.8 along the normal is enough to count as away.
    EXPECT_TRUE(E::PointsAwayFromCover(Tolva_Vector_3(0.6f, 0.0f, -0.8f), xNormal));
    // Still aiming, so this time the stick alone can end the move.
    m_xRecorder.m_bAiming = true;
    rxActor.SetCoverNormal(xNormal);
    ASSERT_TRUE(pxMove->Start(&xMessage));
    // Moved away from the start at (7, 0, 7), so the end shows whether the actor is left here or
    // put back into cover.
    xSystem.SetCurrentMovePosition(Tolva_Vector_3(1.0f, 0.0f, 1.0f));
    rxActor.SetMovementDirection(Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    pxMove->Update();
    EXPECT_FALSE(pxMove->HasFinished());
    rxActor.SetMovementDirection(Tolva_Vector_3(0.0f, 0.0f, -1.0f));
    pxMove->Update();
    EXPECT_TRUE(pxMove->HasFinished());
    pxMove->Finish();
    // Out of cover altogether, unlike the return above, which restored the side.
    EXPECT_EQ(0u, rxActor.GetCoverState());
    EXPECT_FLOAT_EQ(1.0f, xSystem.GetCurrentMovePosition().x);
    rxActor.SetLocalPlayer(false);
    xSystem.Reset();
}

// Out of cover the animation's parametric time follows the camera's angle
// to the emerge direction (blended over the fake tween), the actor follows
// the animation's root onto ground found within 0.5, and a return runs the
// time back until the move is finished.
TEST_F(ZTActorMovementSystem, CoverEmergeFollowsTheCameraAndTheGround)
{
    typedef ZT_MoveCover_EmergeParam E;
    constexpr float kfPi = 3.14159265f;
    // On the right side the time is 0.5 less the angle as a share of pi, on the left 0.5 plus it.
    // A quarter turn right gives 0.5 - 0.5 = 0; pi / 4 on the left gives 0.75. A half turn would
    // leave the range and is held at 0, and an angle that is not a number gives the middle.
    struct AngleCase
    {
        float fAngle;
        bool bRight;
        float fTime;
    };
    for (AngleCase const& c : {AngleCase{0.0f, true, 0.5f}, AngleCase{kfPi / 2.0f, true, 0.0f}, AngleCase{-kfPi / 2.0f, true, 1.0f},
                               AngleCase{kfPi, true, 0.0f}, AngleCase{kfPi / 4.0f, false, 0.75f}, AngleCase{std::nanf(""), false, 0.5f}})
        EXPECT_NEAR(c.fTime, E::ParametricTimeForCameraAngle(c.fAngle, c.bRight), 1e-5f) << c.fAngle << c.bRight;
    // A frame of 0.1 over a tween of 0.5 is a step of 0.1 / 0.5 = 0.2. On the next line that step
    // would pass the goal 0.4, so the time stops there.
    EXPECT_FLOAT_EQ(0.2f, E::StepParametricTime(0.0f, 1.0f, 0.1f, 0.5f));
    EXPECT_FLOAT_EQ(0.4f, E::StepParametricTime(0.5f, 0.4f, 0.1f, 0.5f));   // no overshoot
    EXPECT_FLOAT_EQ(0.9f, E::StepParametricTime(0.1f, 0.9f, 0.1f, 0.0f));   // no tween: a jump
    // Angles are positive from z towards x. On the next line the first vector points straight up
    // or down and has no heading, so the answer is 0.
    EXPECT_NEAR(kfPi / 2.0f, E::SignedHorizontalAngle(Tolva_Vector_3(0.0f, 0.0f, 1.0f), Tolva_Vector_3(1.0f, 0.0f, 0.0f)), 1e-5f);
    EXPECT_EQ(0.0f, E::SignedHorizontalAngle(Tolva_Vector_3(0.0f, 1.0f, 0.0f), Tolva_Vector_3(1.0f, 0.0f, 0.0f)));

    using Store = Tolva_PhysicalObjectTestFixture::AnimationStore;
    Store xStore;
    ASSERT_TRUE(xStore.IsReady());
    ZT_ClientEntity_Actor& rxActor = Make(5001);
    // Gives the actor a real animation, as this test needs a controller whose time can be read.
    rxActor.SetSkinAndAnimID(Store::Skin(), Store::Still(), 0, 0.0f, 1.0f, Tolva_Vector_3(), Tolva_Matrix_3x3());
    ZT_Actor_Movement_System xSystem(&rxActor, nullptr);
    ZT_MoveCover_EmergeParam* const pxMove = new ZT_MoveCover_EmergeParam(xSystem);
    Tolva_Blueprint& rxBlueprint = ZT_TestBlueprints::Add(ZT_Move::kuMoveBlueprintType, ZT_MoveCover_EmergeParam::kuMoveID);
    ZT_TestBlueprints::Set(rxBlueprint, "right", Store::Still());
    ZT_TestBlueprints::Set(rxBlueprint, "left", Store::Still());
    ZT_Msg_MoveStart xStart = StartRecord(ZT_MoveCover_EmergeParam::kuMoveID, "Unused");
    xStart.m_xPosition = Tolva_Vector_3(7.0f, 0.0f, 7.0f);
    xStart.m_xDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    Tolva_Message const xMessage = StartMessage(xStart);
    rxActor.SetStateFlags(ZT_MoveCover_EmergeParam::kuStateEmergedFromCover);
    rxActor.SetCoverState(COVER_STATE_END_RIGHT);
    // The tween duration is shared by all moves of this kind, so it is saved here and put back at
    // the end.
    float const fOldTween = E::GetFakeTweenDuration();
    E::SetFakeTweenDuration(0.5f);
    // With the tween of 0.5 set above, each update moves the time by 0.2.
    Tolva_TimersTestAccess::SetFrameTime(0.1f);
    ASSERT_TRUE(pxMove->Start(&xMessage));
    ASSERT_NE(nullptr, pxMove->GetMoveAnimation());
    // Started by hand, since no animation update runs in this test and the move needs a live
    // controller.
    ASSERT_TRUE(pxMove->GetMoveAnimation()->Start(rxActor.GetAnimation()));
    Tolva_AnimationController_Animation* const pxController = pxMove->GetMoveAnimation()->GetAnimationController();
    ASSERT_NE(nullptr, pxController);
    // A known middle to count from: 0.7 after one update and 0.9 after two.
    pxController->SetParametricTimer(0.5f, false);
    rxActor.SetCameraDirection(Tolva_Vector_3(-1.0f, 0.0f, 0.0f));   // a quarter turn left: toward 1 on the right side
    m_xRecorder.m_bGround = true;
    m_xRecorder.m_xGround = Tolva_Vector_3(7.0f, 0.3f, 7.0f);
    pxMove->Update();
    EXPECT_NEAR(0.7f, pxController->GetParametricTimer(), 1e-4f);
    EXPECT_FLOAT_EQ(7.0f, m_xRecorder.m_xProbedFrom.x);   // the still clip's root stays at the start
    EXPECT_FLOAT_EQ(0.3f, xSystem.GetCurrentMovePosition().y);
    m_xRecorder.m_xGround = Tolva_Vector_3(7.0f, 0.8f, 7.0f);   // too far below: stays
    pxMove->Update();
    EXPECT_NEAR(0.9f, pxController->GetParametricTimer(), 1e-4f);
    // Ground out of reach does not pull the actor down; it keeps the height found in the update
    // before.
    EXPECT_FLOAT_EQ(0.3f, xSystem.GetCurrentMovePosition().y);
    m_xRecorder.m_bAiming = false;
    unsigned int uUpdates = 0;
    // The limit of 10 turns a move that never finishes into a failed check and not an endless
    // loop.
    while (!pxMove->HasFinished() && uUpdates < 10)
    {
        pxMove->Update();
        ++uUpdates;
    }
    EXPECT_TRUE(pxMove->IsReturning());
    EXPECT_EQ(5u, uUpdates);   // 0.9 back to 0 at 0.2 an update
    m_xRecorder.m_bAiming = true;
    E::SetFakeTweenDuration(fOldTween);
    Tolva_TimersTestAccess::SetFrameTime(0.0f);
    xSystem.Reset();
    // The actors hold animations built from the store, which goes when this function returns. They
    // have to go first, and TearDown would be too late.
    m_axActors.clear();
}

// A looping animation stopped by its part runs on for its blend's tween-out
// time (none without the tween-out bit); with no tween-out time it stops at
// once; one that does not loop is left alone.
TEST_F(ZTActorMovementSystem, LoopedAnimationStopsAfterItsBlendsTweenOut)
{
    using Store = Tolva_PhysicalObjectTestFixture::AnimationStore;
    Store xStore;
    ASSERT_TRUE(xStore.IsReady());
    ZT_ClientEntity_Actor& rxActor = Make(5001);
    rxActor.SetSkinAndAnimID(Store::Skin(), Store::Still(), 0, 0.0f, 1.0f, Tolva_Vector_3(), Tolva_Matrix_3x3());
    ASSERT_NE(nullptr, rxActor.GetAnimation());
    // With a length of 2.0 s set below, a tween-out of 0.5 s is 0.5 / 2.0 = 0.25 of the animation
    // from its start, the first row's target. Without the bit nothing is added and the target is
    // 0.
    struct Case
    {
        bool bLooped;
        float fTweenOut;
        bool bTweenOutBit;
        float fTarget;   // -1: stopped at once; -2: untouched
    };
    Case const axCases[] = {{true, 0.5f, true, 0.25f}, {true, 0.5f, false, 0.0f}, {true, 0.0f, true, -1.0f}, {false, 0.5f, true, -2.0f}};
    // The first animation of the group has no blend of its own.
    ZT_MoveData_Animation xFirst(&rxActor, Store::Still());
    // Running before the parts under test, so that each of them comes in second and gets a blend.
    ASSERT_TRUE(xFirst.Start(rxActor.GetAnimation()));
    for (Case const& rxCase : axCases)
    {
        ZT_MoveData_Animation xPart(&rxActor, Store::Moving());
        xPart.SetControllerFlags(rxCase.bLooped ? Tolva_MoveData_Animation::kuControllerLooped : 0u);
        xPart.SetTweenTimes(0.2f, rxCase.fTweenOut);
        xPart.SetFlags(rxCase.bTweenOutBit ? Tolva_MoveData_Animation::kuFlagCycling : 0);
        ASSERT_TRUE(xPart.Start(rxActor.GetAnimation()));
        Tolva_AnimationController_Animation* const pxController = xPart.GetAnimationController();
        ASSERT_NE(nullptr, pxController);
        // A round length, so that the targets can be worked out from the table.
        pxController->SetDuration(2.0f);
        xPart.StopLoopedAnims();
        // A stop may still be waiting for the next update, so the pending state counts as well.
        bool const bStopped = pxController->GetState() == Tolva_AnimationController_Animation::STATE_FINISHED ||
                              pxController->GetPendingState() == Tolva_AnimationController_Animation::STATE_FINISHED;
        // The marks below 0 separate the cases without a target: -1 has to be stopped, while -2
        // has to be neither stopped nor given a target.
        EXPECT_EQ(rxCase.fTarget == -1.0f, bStopped) << rxCase.fTweenOut << rxCase.bTweenOutBit;
        EXPECT_EQ(rxCase.fTarget >= 0.0f, pxController->HasTarget()) << rxCase.fTweenOut << rxCase.bTweenOutBit;
        if (rxCase.fTarget >= 0.0f)
        {
            EXPECT_FLOAT_EQ(rxCase.fTarget, pxController->GetParametricTargetTime());
        }
        // Taken off the animation before the next case adds its own part.
        xPart.Reset();
    }
    xFirst.Reset();
    m_axActors.clear();
}

// The current move's flags decide weapon use, stance changes and context
// moves (and so item use); without a move the sequence rule answers (true
// without a sequence manager).
TEST_F(ZTActorMovementSystem, TheCurrentMoveRulesWeaponsStanceAndContextMoves)
{
    ZT_ClientEntity_Actor& rxActor = Make(5001);
    rxActor.InitialiseHealth(50.0f);
    // With no movement system there is no move to forbid anything, so all four answers are yes.
    EXPECT_TRUE(rxActor.DoesMoveAllowWeaponUsage());
    EXPECT_TRUE(rxActor.DoesMoveAllowStanceChange());
    EXPECT_TRUE(rxActor.DoesMoveAllowContextMoves());
    EXPECT_TRUE(rxActor.IsItemUseAllowed(false));
    ZT_Actor_Movement_System* const pxSystem = new ZT_Actor_Movement_System(&rxActor, &rxActor);
    // From here the actor asks its system's current move.
    rxActor.SetMovementSystem(pxSystem);
    ZT_Move_Pickedup* const pxMove = new ZT_Move_Pickedup(*pxSystem);
    ZT_TestBlueprints::Set(ZT_TestBlueprints::Add(ZT_Move::kuParametersBlueprintType, 0x6161u), ZT_Move_Pickedup::kuAnimationParam, 0x1F1Fu);
    pxMove->SetPassedBlueprint(0x6161u);
    // Started through the system, not directly on the move, because that is what makes it the
    // current one.
    ASSERT_TRUE(pxSystem->StartMove(pxMove, nullptr));
    ASSERT_EQ(pxMove, pxSystem->GetCurrentMove());
    struct Case
    {
        uint16_t uFlags;
        bool bWeapon, bStance, bContext, bItemUse;
    };
    uint16_t const uAll = ZT_Move::kuFlagAllowsWeapon | ZT_Move::kuFlagAllowsStanceChange | ZT_Move::kuFlagAllowsContextMoves;
    // Item use follows weapon and stance together: the weapon flag alone is not enough, both are,
    // and the context flag by itself does not help. With no flag at all everything is refused.
    for (Case const& c : {Case{0, false, false, false, false}, Case{uAll, true, true, true, true},
                          Case{ZT_Move::kuFlagAllowsWeapon, true, false, false, false},
                          Case{ZT_Move::kuFlagAllowsWeapon | ZT_Move::kuFlagAllowsStanceChange, true, true, false, true},
                          Case{ZT_Move::kuFlagAllowsContextMoves, false, false, true, false}})
    {
        SCOPED_TRACE(c.uFlags);
        // Replaces the whole set of flags, where AddMoveFlags would keep those of the case before.
        pxMove->SetMoveFlags(c.uFlags);
        EXPECT_EQ(c.bWeapon, rxActor.DoesMoveAllowWeaponUsage());
        EXPECT_EQ(c.bStance, rxActor.DoesMoveAllowStanceChange());
        EXPECT_EQ(c.bContext, rxActor.DoesMoveAllowContextMoves());
        EXPECT_EQ(c.bItemUse, rxActor.IsItemUseAllowed(false));
    }
    rxActor.SetMovementSystem(nullptr);
}

// A move that derives the movement at its finish puts the actor's body
// where the movement system left it; without the flag the body stays.
TEST_F(ZTActorMovementSystem, FinishDerivesTheBodysPlaceFromTheMovementSystem)
{
    // Goes without the recorder, which would just log the hand-back and leave the body unmoved. It
    // is put back at the end of the test.
    ZT_Move_Neighbours::Set(nullptr);
    ZT_ClientEntity_Actor& rxActor = Make(5001);
    rxActor.InitialiseHealth(50.0f);
    // Gives the actor a real body and its handler; the two asserts below depend on it.
    rxActor.MakePlayer(1000);
    ZT_Actor_PhysicsObjectHandler* const pxHandler = rxActor.GetPhysicsObjectHandler();
    ASSERT_NE(nullptr, pxHandler);
    ASSERT_NE(nullptr, pxHandler->GetPhysicsObject());
    ZT_TestBlueprints::Set(ZT_TestBlueprints::Add(ZT_Move::kuParametersBlueprintType, 0x6161u), ZT_Move_Pickedup::kuAnimationParam, 0x1F1Fu);
    for (bool const bDerive : {false, true})
    {
        SCOPED_TRACE(bDerive);
        // Back to the origin in each pass, so a place left from the pass before cannot be taken
        // for a result.
        pxHandler->GetPhysicsObject()->SetPosition(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
        ZT_Actor_Movement_System xSystem(&rxActor, nullptr);
        ZT_Move_Pickedup* const pxMove = new ZT_Move_Pickedup(xSystem);
        pxMove->SetPassedBlueprint(0x6161u);
        if (bDerive)
            pxMove->AddMoveFlags(ZT_Move::kuFlagDeriveMovementAtFinish);
        ASSERT_TRUE(pxMove->Start(nullptr));
        // Stands for the movement made during the move; the body does not follow it until the
        // finish.
        xSystem.SetCurrentMovePosition(Tolva_Vector_3(0.3f, 0.0f, 0.4f));
        pxMove->Finish();
        Tolva_Vector_3 const xAt = pxHandler->GetPhysicsObject()->GetPosition();
        EXPECT_FLOAT_EQ(bDerive ? 0.3f : 0.0f, xAt.x);
        EXPECT_FLOAT_EQ(bDerive ? 0.4f : 0.0f, xAt.z);
    }
    ZT_Move_Neighbours::Set(&m_xRecorder);
}

// A death in a vehicle keeps the body as the death left it: its finish
// hands nothing back (no solver, no body).
TEST_F(ZTActorMovementSystem, DeathInAVehicleFinishesWithoutHandingBack)
{
    ZT_ClientEntity_Actor& rxActor = Make(5001);
    ZT_Actor_Movement_System xSystem(&rxActor, nullptr);
    ZT_Move_VehicleDeath* const pxDeath = new ZT_Move_VehicleDeath(xSystem);
    // Owns both the data block and the message that points at it, so it has to live until the move
    // has started.
    ZT_MoveTestSupport::BlockStart const xStart(ZT_Move_VehicleDeath::kuDataBytes, 0x1Eu);
    ASSERT_TRUE(pxDeath->Start(&xStart.xMessage));
    ASSERT_FALSE(m_xRecorder.m_axCalls.empty());   // the solver went off
    m_xRecorder.m_axCalls.clear();
    // A living actor's move would turn the solver on again here and give the body back; after this
    // death the log stays empty.
    pxDeath->Finish();
    EXPECT_TRUE(m_xRecorder.m_axCalls.empty());
}

// ---------------------------------------------------------------- vehicle seat

TEST(ZTSeatIdle, SteeringTimeStepsTowardsItsSideAndBackToTheMiddle)
{
    using M = ZT_Move_VehiclePassengerIdle;
    // A step is 0.01 times the scale. Steering above the dead band leads towards 0, below it
    // towards 1, and within it, its edge of 0.1 included, back to 0.5. So 0.5 with steering 0.5
    // becomes 0.49, or 0.48 at scale 2.
    struct Case
    {
        float fTime, fSteering, fScale, fNext;
    };
    // Values that are not numbers must not stay in the time: as steering they count as none (0.3
    // moves to 0.31), as scale they give no step, and a time that is not a number goes straight to
    // its goal.
    Case const axCases[] = {
        {0.5f, 0.5f, 1.0f, 0.49f},    {0.5f, -0.5f, 1.0f, 0.51f},   {0.5f, 0.1f, 1.0f, 0.5f},      // the dead band holds the middle
        {0.5f, -0.1f, 1.0f, 0.5f},    {0.2f, 0.0f, 1.0f, 0.21f},    {0.8f, 0.05f, 1.0f, 0.79f},    // back to the middle
        {0.495f, 0.0f, 1.0f, 0.5f},   {0.005f, 1.0f, 1.0f, 0.0f},   {0.995f, -1.0f, 1.0f, 1.0f},   // never past the goal
        {0.5f, 0.5f, 2.0f, 0.48f},    {0.5f, 0.5f, 0.0f, 0.5f},     {0.3f, std::nanf(""), 1.0f, 0.31f},
        {0.3f, 0.5f, std::nanf(""), 0.3f}, {std::nanf(""), -0.5f, 1.0f, 1.0f},
    };
    for (Case const& c : axCases)
        EXPECT_NEAR(c.fNext, M::StepSteeringTime(c.fTime, c.fSteering, c.fScale), 1e-6f) << c.fTime << " " << c.fSteering << " " << c.fScale;
}

// The seat's idle lays a second animation over the base clip, steering for a driver and aim for
// the half-track's gunner. It is made once the vehicle is there, driven from the vehicle's values
// in each update and removed when the move ends.
TEST_F(ZTActorMovementSystem, SeatIdleSteersTheDriverAndAimsTheHalfTrackGunner)
{
    using Store = Tolva_PhysicalObjectTestFixture::AnimationStore;
    using M = ZT_Move_VehiclePassengerIdle;
    Store xStore;
    ASSERT_TRUE(xStore.IsReady());
    std::vector<unsigned char> aucBlock(M::kuDataBytes, 0);
    // The clip and the vehicle's guid, placed at byte 8 of the block, after the header.
    unsigned int const auWords[2] = {Store::Still(), 7000u};
    std::memcpy(aucBlock.data() + 8, auWords, 8);
    Tolva_Message xMessage;
    xMessage.usMsgID = Tolva_Msg_Move::kusMsgStart;
    xMessage.pData = aucBlock.data();
    m_xRecorder.m_xSeatVehicle.uSteeringAnimation = Store::Still();
    m_xRecorder.m_xSeatVehicle.uGunnerAimAnimation = Store::Still();

    ZT_ClientEntity_Actor& rxDriver = Make(5001);
    rxDriver.SetSkinAndAnimID(Store::Skin(), Store::Still(), 0, 0.0f, 1.0f, Tolva_Vector_3(), Tolva_Matrix_3x3());
    rxDriver.SetVehicle(4, 0);
    ZT_Actor_Movement_System xSystem(&rxDriver, nullptr);
    M* const pxIdle = new M(xSystem);
    // One byte short is refused before any of the block is used.
    xMessage.uDataSize = M::kuDataBytes - 1;
    EXPECT_FALSE(pxIdle->Start(&xMessage));
    xMessage.uDataSize = M::kuDataBytes;
    ASSERT_TRUE(pxIdle->Start(&xMessage));
    EXPECT_EQ(Store::Still(), pxIdle->GetMoveAnimation()->GetClipHash());
    // The start links the actor to the vehicle even though the vehicle cannot be found yet.
    EXPECT_EQ(7000u, rxDriver.GetLinkedVehicle());
    EXPECT_EQ(0u, pxIdle->GetSteeringControllerID());   // the actor's blueprint names no clip
    // An update without the vehicle is harmless: the move goes on and tries again in the next one.
    pxIdle->Update();   // the vehicle is not there yet: nothing made
    EXPECT_EQ(0u, pxIdle->GetSteeringControllerID());

    m_xRecorder.m_bSeatVehicle = true;
    m_xRecorder.m_xSeatVehicle.fSteering = 0.5f;
    pxIdle->Update();   // made from the vehicle's clip, then stepped
    unsigned int const uSteering = pxIdle->GetSteeringControllerID();
    ASSERT_NE(0u, uSteering);
    EXPECT_EQ(0u, pxIdle->GetAimControllerID());   // a driver has no aim
    Tolva_Animation_ControllerData& rxDriverControllers = rxDriver.GetAnimation()->GetControllerData();
    ASSERT_NE(nullptr, rxDriverControllers.FindControllerAnimation(uSteering));
    // Made at the middle and stepped in the same update: 0.5 - 0.01.
    EXPECT_NEAR(0.49f, rxDriverControllers.FindControllerAnimation(uSteering)->GetParametricTimer(), 1e-5f);
    m_xRecorder.m_xSeatVehicle.fSteering = -0.5f;
    // Two updates the other way: 0.49 to 0.50 to 0.51.
    pxIdle->Update();
    pxIdle->Update();
    EXPECT_NEAR(0.51f, rxDriverControllers.FindControllerAnimation(uSteering)->GetParametricTimer(), 1e-5f);
    EXPECT_EQ(uSteering, pxIdle->GetSteeringControllerID());   // kept, not made again
    pxIdle->Finish();
    // The ID from before the finish finds nothing now, so the controller is gone from the
    // animation and not just forgotten by the move.
    EXPECT_EQ(nullptr, rxDriverControllers.FindControllerAnimation(uSteering));
    EXPECT_EQ(0u, pxIdle->GetSteeringControllerID());

    ZT_ClientEntity_Actor& rxGunner = Make(5002);
    rxGunner.SetSkinAndAnimID(Store::Skin(), Store::Still(), 0, 0.0f, 1.0f, Tolva_Vector_3(), Tolva_Matrix_3x3());
    // The aim belongs to this vehicle type and this seat together.
    rxGunner.SetVehicle(M::kuHalfTrackType, M::kuHalfTrackGunnerSeat);
    ZT_Actor_Movement_System xGunnerSystem(&rxGunner, nullptr);
    M* const pxGunnerIdle = new M(xGunnerSystem);
    ASSERT_TRUE(pxGunnerIdle->Start(&xMessage));
    // Within the range, above it and not a number: the aim time becomes 0.8, then 1.0 as the upper
    // limit, then 0.5 as the middle. Unlike the steering it is set in one go and not stepped.
    for (float const fMG : {0.8f, 1.7f, std::nanf("")})
    {
        m_xRecorder.m_xSeatVehicle.fMGHorizontalTime = fMG;
        pxGunnerIdle->Update();
        Tolva_AnimationController_Animation const* const pxAim =
            rxGunner.GetAnimation()->GetControllerData().FindControllerAnimation(pxGunnerIdle->GetAimControllerID());
        ASSERT_NE(nullptr, pxAim);
        EXPECT_FLOAT_EQ(std::isnan(fMG) ? 0.5f : std::fmin(fMG, 1.0f), pxAim->GetParametricTimer()) << fMG;
    }
    EXPECT_EQ(0u, pxGunnerIdle->GetSteeringControllerID());
    // Kept before the abort, to look for the controller afterwards.
    unsigned int const uAim = pxGunnerIdle->GetAimControllerID();
    pxGunnerIdle->Abort();
    EXPECT_EQ(nullptr, rxGunner.GetAnimation()->GetControllerData().FindControllerAnimation(uAim));
    xSystem.Reset();
    xGunnerSystem.Reset();
    // The actors go before the store whose clips they use, as in the cover test.
    m_axActors.clear();
}

// Five ways out of a seat, all started from one message that holds the exit marker. They differ in
// whether they need the vehicle, whether they move to the marker and which way they turn.
TEST_F(ZTActorMovementSystem, SeatExitsBlendToTheExitMarkerAndSomeNeedTheVehicle)
{
    ZT_ClientEntity_Actor& rxActor = Make(5001);
    ZT_Actor_Movement_System xSystem(&rxActor, nullptr);
    // Taken before any move has turned the actor, to compare with the exits that hold it.
    Tolva_Quat const xHeld(rxActor.GetCurrentOrientation());
    auto* const pxStand = new ZT_Move_VehiclePassengerDismountStand(xSystem);
    auto* const pxLand = new ZT_Move_VehiclePassengerDismountLand(xSystem);
    auto* const pxWalk = new ZT_Move_VehiclePassengerDismountWalk(xSystem);
    auto* const pxJump = new ZT_Move_VehiclePassengerDismountJump(xSystem);
    auto* const pxJumpSide = new ZT_Move_VehiclePassengerDismountJumpSide(xSystem);
    // The record carries the ID of the landing exit, but all five moves are started with it.
    ZT_Msg_MoveStart xStart = StartRecord(ZT_Move_VehiclePassengerDismountLand::kuMoveID, "Unused");
    xStart.m_xPosition = Tolva_Vector_3(3.0f, 0.0f, 4.0f);
    xStart.m_xDirection = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    Tolva_Message const xMessage = StartMessage(xStart);
    // The marker faces along x, so its heading is atan2(1, 0), a quarter turn.
    float const fMarkerHeading = std::atan2(1.0f, 0.0f);

    // Land, jump and side jump need the actor's vehicle; stand and walk do not.
    struct Case
    {
        ZT_Move* pxMove;
        bool bNeedsVehicle;
    };
    Case const axCases[] = {{pxStand, false}, {pxLand, true}, {pxWalk, false}, {pxJump, true}, {pxJumpSide, true}};
    for (Case const& c : axCases)
    {
        EXPECT_EQ(!c.bNeedsVehicle, c.pxMove->Start(&xMessage)) << c.pxMove->GetName();
        // Cleared whether it started or not, so the next exit finds the actor free.
        c.pxMove->Reset();
    }
    // Being linked is not enough: the guid is set, but the recorder still answers that there is no
    // such vehicle.
    rxActor.SetLinkedVehicle(7000);
    for (Case const& c : axCases)   // linked, but the vehicle is gone
    {
        EXPECT_EQ(!c.bNeedsVehicle, c.pxMove->Start(&xMessage)) << c.pxMove->GetName();
        c.pxMove->Reset();
    }
    // Now the vehicle can be found too, and all five start.
    m_xRecorder.m_bSeatVehicle = true;
    for (Case const& c : axCases)
    {
        ASSERT_TRUE(c.pxMove->Start(&xMessage)) << c.pxMove->GetName();
        EXPECT_EQ(Tolva_Move::kuPositionControlled, c.pxMove->GetPositionControl()) << c.pxMove->GetName();
        c.pxMove->Reset();
    }

    // Land: position and facing of the marker over 0.2 s.
    ASSERT_TRUE(pxLand->Start(&xMessage));
    ASSERT_NE(nullptr, pxLand->GetOwnPositionInterpolation());
    EXPECT_EQ(3.0f, pxLand->GetOwnPositionInterpolation()->GetTarget().x);
    EXPECT_EQ(4.0f, pxLand->GetOwnPositionInterpolation()->GetTarget().z);
    EXPECT_FLOAT_EQ(0.2f, pxLand->GetOwnPositionInterpolation()->GetDuration());
    // A rotation and its negative are the same turn, so the size of the dot product is compared
    // with 1 and its sign is ignored.
    EXPECT_NEAR(1.0f, std::fabs(Tolva_Quat(Tolva_Euler_3(0.0f, fMarkerHeading, 0.0f)).Dot(pxLand->GetOwnOrientationInterpolation()->GetTarget())), 1e-5f);
    pxLand->Reset();
    // Jump: turns to the marker only.
    ASSERT_TRUE(pxJump->Start(&xMessage));
    // A jump goes where the animation takes it, so there is no blend to the marker's position.
    EXPECT_EQ(nullptr, pxJump->GetOwnPositionInterpolation());
    EXPECT_FLOAT_EQ(0.2f, pxJump->GetOwnOrientationInterpolation()->GetDuration());
    pxJump->Reset();
    // Stand and side jump hold the actor's own orientation.
    for (ZT_Move* pxHold : {static_cast<ZT_Move*>(pxStand), static_cast<ZT_Move*>(pxJumpSide)})
    {
        ASSERT_TRUE(pxHold->Start(&xMessage));
        EXPECT_EQ(nullptr, pxHold->GetOwnPositionInterpolation());
        EXPECT_FLOAT_EQ(0.2f, pxHold->GetOwnOrientationInterpolation()->GetDuration());
        // The target is the orientation read at the start of the test, not the marker's heading.
        EXPECT_NEAR(1.0f, std::fabs(xHeld.Dot(pxHold->GetOwnOrientationInterpolation()->GetTarget())), 1e-5f);
        pxHold->Reset();
    }
    // Walk: to the marker at walking speed, turning over 0.25 s; the marker is kept.
    ASSERT_TRUE(pxWalk->Start(&xMessage));
    Tolva_MoveData_PositionInterpolation const* const pxWalkBlend = pxWalk->GetOwnPositionInterpolation();
    ASSERT_NE(nullptr, pxWalkBlend);
    // Set by speed and not by time, so a longer way takes longer and the walk looks the same at
    // any distance.
    EXPECT_TRUE(pxWalkBlend->IsSpeedBased());
    EXPECT_FALSE(pxWalkBlend->IsDurationBased());
    EXPECT_FLOAT_EQ(ZT_Move_VehiclePassengerDismountWalk::kfWalkSpeed, pxWalkBlend->GetSpeed());
    EXPECT_FLOAT_EQ(0.25f, pxWalk->GetOwnOrientationInterpolation()->GetDuration());
    // The move keeps the marker's place itself, apart from the blend that uses it.
    EXPECT_EQ(3.0f, pxWalk->GetExitPosition().x);
    EXPECT_EQ(4.0f, pxWalk->GetExitPosition().z);
    pxWalk->Reset();
    // The seat's own exit leaves the actor in no vehicle.
    auto* const pxDismount = new ZT_Move_VehiclePassengerDismount(xSystem);
    // Finished without having been started: clearing the link does not depend on anything the
    // start sets up.
    pxDismount->Finish();
    EXPECT_EQ(ZT_Move_VehiclePassengerIdle::kuNoVehicle, rxActor.GetLinkedVehicle());
    xSystem.Reset();
    m_axActors.clear();
}

} // namespace zt_actor_movement_system_test
