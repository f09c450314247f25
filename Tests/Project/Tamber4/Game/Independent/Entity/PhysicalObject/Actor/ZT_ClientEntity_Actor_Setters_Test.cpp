/*
 * Drives client actors through their setters and messages and reads the results back through
 * getters, flags and triggers. Most tests build actors on the stack, some with a server half or
 * vehicle that is found by guid. Where an answer depends on another system, a fake derived from
 * one of the neighbour interfaces is installed through its static Set and taken out again at the
 * end. The local player, the single-player setting and the teleport input switch are global as
 * well, so a test that changes one puts it back. Order matters throughout: the local player and
 * its input handler are in place before MakePlayer, and fakes before the calls that ask them.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceNeighbours.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Actor_Movement_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Members.h"
#include "Tests/Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_TestWorld.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ActionTrigger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>
#include <string>

namespace zt_cliententity_actor_setters_test
{
typedef ZT_ClientEntity_Actor Actor;

// Adds no state to the shared fixture. Actors, fakes and guids belong to the single tests, so
// whatever a test leaves in a global reaches the next one.
class ZTClientActorSetters : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
};

// A half turn about y: forward (third column) is -z.
Tolva_Matrix_3x3 HalfTurn()
{
    // All nine entries are written, so the result does not depend on what a default matrix holds.
    // Two axes are negated, which keeps it a rotation and not a mirror image, and being symmetric
    // it reads the same by rows and by columns.
    Tolva_Matrix_3x3 x;
    x.SetRow(0, Tolva_Vector_3(-1.0f, 0.0f, 0.0f));
    x.SetRow(1, Tolva_Vector_3(0.0f, 1.0f, 0.0f));
    x.SetRow(2, Tolva_Vector_3(0.0f, 0.0f, -1.0f));
    return x;
}

// A teleport of more than 10 units restarts the smoothed velocity; 10 does
// not. An AI aims, and every actor looks, along the new forward axis; a
// corpse search in progress ends.
TEST_F(ZTClientActorSetters, TeleportResetsSmoothingBeyondTenAndTheDirections)
{
    struct Case
    {
        float fDistance;
        bool bReset;
    };
    unsigned int uGuid = 8100;
    // 10 lies on the limit and 10.01 just beyond it. The distance 0 shows that the directions and
    // the corpse search are reset even when the actor does not move.
    for (Case const& c : {Case{10.0f, false}, Case{10.01f, true}, Case{0.0f, false}})
    {
        // Each case gets a new actor under a new guid, so the sampling state and directions of the
        // case before cannot carry over.
        Actor xActor(ZT_ServerEntity_Actor::kusClassID, uGuid++);
        xActor.SetRoleFlag(Actor::kuRoleAI, true);
        // Puts the actor at a known origin, so the second teleport covers exactly fDistance along
        // x.
        xActor.TeleportTo(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Matrix_3x3());
        xActor.UpdateSmoothedVelocity();   // sampling started
        xActor.SetCorpseSearchTarget(8200, 0.5f);
        // Guards the check below: if sampling still counted as reset here, a true after the
        // teleport would prove nothing.
        ASSERT_FALSE(xActor.IsVelocitySamplingReset());
        xActor.TeleportTo(Tolva_Vector_3(c.fDistance, 0.0f, 0.0f), HalfTurn());
        SCOPED_TRACE(c.fDistance);
        EXPECT_EQ(c.bReset, xActor.IsVelocitySamplingReset());
        EXPECT_EQ(Tolva_Vector_3(0.0f, 0.0f, -1.0f), xActor.GetAimDirection());
        EXPECT_EQ(Tolva_Vector_3(0.0f, 0.0f, -1.0f), xActor.GetCameraDirection());
        // 999 is what the guid getters in these tests return when no entity is held, so the target
        // 8200 is gone.
        EXPECT_EQ(999u, xActor.GetCorpseSearchTarget());
    }
    // A NaN camera direction is ignored.
    Actor xActor(ZT_ServerEntity_Actor::kusClassID, uGuid);
    // A valid direction goes in first. Without it, the NaN being ignored could not be told from a
    // direction that was never set.
    xActor.ResetCameraDirection(Tolva_Vector_3(0.0f, 0.0f, 1.0f), true);
    xActor.ResetCameraDirection(Tolva_Vector_3(NAN, 0.0f, 0.0f), true);
    EXPECT_EQ(Tolva_Vector_3(0.0f, 0.0f, 1.0f), xActor.GetCameraDirection());
}
// The local player's cover changes fire the level's cover actions; others' do not.
TEST_F(ZTClientActorSetters, CoverChangesFireTheLevelActionsForTheLocalPlayer)
{
    typedef Tolva_ServerEntity_ActionTrigger T;
    T xLeft(T::kusClassID, 8301u), xEntered(T::kusClassID, 8302u);
    // Each trigger listens for one of the two actions, so IsPending tells which of them was fired.
    xLeft.SetActionKey(Actor::kuActionLeftCover);
    xEntered.SetActionKey(Actor::kuActionEnteredCover);
    xLeft.SetEntityActive(true);
    xEntered.SetEntityActive(true);
    // The remote actor has to go first. Nothing in this test clears a pending trigger, so once the
    // local player has fired one, it can no longer show that the remote actor fires nothing.
    Actor xRemote(ZT_ServerEntity_Actor::kusClassID, 8310);
    xRemote.SetCoverState(4);
    xRemote.SetCoverState(0);
    EXPECT_FALSE(xLeft.IsPending());
    EXPECT_FALSE(xEntered.IsPending());

    // Same steps as for the remote actor. SetLocalPlayer comes before the first cover change,
    // because that is when the action is fired.
    Actor xLocal(ZT_ServerEntity_Actor::kusClassID, 8311);
    xLocal.SetLocalPlayer(true);
    xLocal.SetCoverState(4);
    EXPECT_TRUE(xEntered.IsPending());
    EXPECT_FALSE(xLeft.IsPending());
    // The entered trigger is already pending from state 4, so just the left one can still show a
    // wrong firing here.
    xLocal.SetCoverState(5);   // from cover to cover: nothing
    EXPECT_FALSE(xLeft.IsPending());
    // Bits 1 and 2 go when cover is left and bit 5 stays: 0x26 goes in and 0x20 is expected back.
    xLocal.SetStateFlags((1u << 1) | (1u << 2) | (1u << 5));
    xLocal.SetCoverState(0);
    EXPECT_TRUE(xLeft.IsPending());
    EXPECT_EQ(1u << 5, xLocal.GetStateFlags());
    EXPECT_EQ(0u, xLocal.GetCoverState());

    // The cover normal ignores changes below 1e-6 squared.
    xLocal.SetCoverNormal(Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    // The change is 0.0005 along y, squared 2.5e-7, which is under the limit, so the stored normal
    // stays as it was.
    xLocal.SetCoverNormal(Tolva_Vector_3(1.0f, 0.0005f, 0.0f));
    EXPECT_EQ(Tolva_Vector_3(1.0f, 0.0f, 0.0f), xLocal.GetCoverNormal());
    // Compared with the stored (1, 0, 0) the change is 0.002, squared 4e-6, which is over the
    // limit. The vector comes back as given, not scaled to length 1.
    xLocal.SetCoverNormal(Tolva_Vector_3(1.0f, 0.002f, 0.0f));
    EXPECT_EQ(Tolva_Vector_3(1.0f, 0.002f, 0.0f), xLocal.GetCoverNormal());
}

// Checks two static classifiers that need no actor: the landing distance is sorted into classes 0
// to 3, and the states below 32 are asked one by one whether they enter a traversal.
TEST_F(ZTClientActorSetters, LandingClassesAndTraversalEntries)
{
    struct Case
    {
        float fDistance;
        unsigned int uClass;
    };
    // The lower edge belongs to the higher class: 1.0 is already class 1, 2.5 class 2 and 4.0
    // class 3, while 2.49 is still class 1. There is no class above 3, so 40 gives 3 too, and NaN
    // falls into class 0 instead of the hardest landing.
    for (Case const& c : {Case{0.5f, 0u}, Case{1.0f, 1u}, Case{2.49f, 1u}, Case{2.5f, 2u}, Case{4.0f, 3u}, Case{40.0f, 3u}, Case{NAN, 0u}})
        EXPECT_EQ(c.uClass, Actor::GetImpactClass(c.fDistance)) << c.fDistance;
    // One bit for each state lets a single comparison catch a missing state as well as one too
    // many.
    unsigned int uEntries = 0;
    // Stops at 32 because the mask has 32 bits and a shift by 32 would be undefined. States from
    // 32 up are not covered.
    for (unsigned int u = 0; u < 32; ++u)
        uEntries |= Actor::IsTraversalEntryState(u) ? 1u << u : 0u;
    EXPECT_EQ((1u << 1) | (1u << 4) | (1u << 6) | (1u << 13) | (1u << 16) | (1u << 17) | (1u << 18) | (1u << 19), uEntries);
}
// Control locks reach the local player's input handler: masks flag single
// controls (short masks: nothing), all-controls keeps 16, 20 and 38.
TEST_F(ZTClientActorSetters, ControlLocksByMaskAndAllControlsKeepThree)
{
    ZT_Player xPlayer(1000);
    ZT_Actor_InputHandler xHandler(1000u);
    // The actor reaches its input handler through the global local player, so the handler is
    // attached and the player registered before MakePlayer. The same 1000 is used for the player,
    // its handler and MakePlayer.
    xPlayer.SetInputHandler(&xHandler);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    Actor xActor(ZT_ServerEntity_Actor::kusClassID, 8400);
    xActor.SetLocalPlayer(true);
    xActor.MakePlayer(1000);
    // The lock checks below read xHandler directly, so they mean something only if the actor
    // writes to this very handler.
    ASSERT_EQ(&xHandler, xActor.GetInputHandler());
    // Without this the first EXPECT_FALSE on control 3 would fail, whatever the message did.
    xHandler.DisableControlSafetyLock();   // the lock of a new handler holds every control
    // Hands the message straight to the actor, with no network between. The message and its data
    // need to live just for the call. The result says that the message was handled, not that its
    // data was accepted.
    auto const send = [&](unsigned short usID, void const* pData, unsigned int uSize) {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.pData = const_cast<void*>(pData);
        xMessage.uDataSize = uSize;
        return xActor.HandleMessage(&xMessage);
    };
    // The first word is no mask; five mask words follow it. Control u sits in word 1 + u / 32 at
    // bit u % 32, so control 150 is word 5, bit 22.
    unsigned int auMasks[6] = {5, (1u << 3) | (1u << 31), 0, 0, 0, 0xFFFFFFFFu};   // controls 3, 31 and 128 to 159
    // 23 bytes is one short of the full 24. The message still counts as handled, but not even the
    // masks that did arrive whole are applied.
    EXPECT_TRUE(send(Actor::kusMsgDisableControls, auMasks, 23));
    EXPECT_FALSE(xHandler.GetIsControlDisabled(3));
    EXPECT_TRUE(send(Actor::kusMsgDisableControls, auMasks, sizeof auMasks));
    // Takes the top bit of the first mask, a bit inside it, and two controls of the last mask, so
    // a slip in the word or bit index shows up.
    for (unsigned int uControl : {3u, 31u, 128u, 150u})
        EXPECT_TRUE(xHandler.GetIsControlDisabled(uControl)) << uControl;
    EXPECT_FALSE(xHandler.GetIsControlDisabled(4));
    // The same masks now lift the locks they set; enabling reads the layout in the same way.
    EXPECT_TRUE(send(Actor::kusMsgEnableControls, auMasks, sizeof auMasks));
    EXPECT_FALSE(xHandler.GetIsControlDisabled(3));
    EXPECT_FALSE(xHandler.GetIsControlDisabled(150));

    EXPECT_TRUE(send(Actor::kusMsgDisableAllControls, nullptr, 0));
    // Goes through the whole range, so a control wrongly left free is found as well as one of the
    // three wrongly locked.
    for (unsigned int uControl = 0; uControl < Actor::kuNumControls; ++uControl)
        EXPECT_EQ(uControl != 16 && uControl != 20 && uControl != 38, xHandler.GetIsControlDisabled(uControl)) << uControl;
    EXPECT_TRUE(send(Actor::kusMsgEnableAllControls, nullptr, 0));
    for (unsigned int uControl = 0; uControl < Actor::kuNumControls; ++uControl)
        EXPECT_FALSE(xHandler.GetIsControlDisabled(uControl)) << uControl;
    // The player and its handler live on this stack frame, so neither the player's pointer nor the
    // global one is left pointing at them.
    xPlayer.SetInputHandler(nullptr);
    ZT_Game_Core::SetLocalPlayer(nullptr);
}
// Small state messages: stored values (damaged ones ignored), role flags, the seed.
TEST_F(ZTClientActorSetters, StateMessagesStoreTheirValues)
{
    Actor xActor(ZT_ServerEntity_Actor::kusClassID, 8500);
    // As in the control lock test, but with a time, which the seed message at the end needs. The
    // other messages go out at time 0.
    auto const send = [&](unsigned short usID, void const* pData, unsigned int uSize, float fTime = 0.0f) {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.pData = const_cast<void*>(pData);
        xMessage.uDataSize = uSize;
        xMessage.fTime = fTime;
        return xActor.HandleMessage(&xMessage);
    };
    unsigned int const uVehicle = 8600;
    // Three of the four bytes of a guid: the message is handled, yet the guid stays at 999.
    EXPECT_TRUE(send(0x8078, &uVehicle, 3));
    EXPECT_EQ(999u, xActor.GetRepairingVehicleGuid());
    EXPECT_TRUE(send(0x8078, &uVehicle, 4));
    EXPECT_EQ(8600u, xActor.GetRepairingVehicleGuid());
    // The good value has to come first. NaN and infinity are then handled without error but must
    // leave the 0.5 in place.
    for (float f : {0.5f, NAN, INFINITY})
        EXPECT_TRUE(send(0x80C9, &f, 4));
    EXPECT_EQ(0.5f, xActor.GetCorpseSearchMultiplier());
    // 0x8121 sets role bit 12 and 0x8122 clears it; neither carries data.
    EXPECT_TRUE(send(0x8121, nullptr, 0));
    EXPECT_TRUE(xActor.GetRoleFlags() & (1u << 12));
    EXPECT_TRUE(send(0x8122, nullptr, 0));
    EXPECT_FALSE(xActor.GetRoleFlags() & (1u << 12));
    EXPECT_TRUE(send(0x80D7, nullptr, 0));
    EXPECT_TRUE(xActor.GetRoleFlags() & (1u << 24));
    // The seed is the message time in milliseconds plus the guid, cut to a byte: 1250 + 8500 =
    // 9750, and 9750 & 0xFF = 22. Changing the actor's guid changes the seed.
    send(0x80AE, nullptr, 0, 1.25f);
    EXPECT_EQ(static_cast<unsigned char>((1250u + 8500u) & 0xFFu), xActor.GetRandomSeed());
}

// The movement speed keeps the one before the first change until the
// changed flag clears; camera directions are normalised, NaN ignored.
TEST_F(ZTClientActorSetters, MovementSpeedChangesAndCameraDirections)
{
    Actor xActor(ZT_ServerEntity_Actor::kusClassID, 8600);
    // A new actor already has speed 0, so setting 0 is no change and must not raise the flag.
    xActor.SetMovementSpeed(0);
    EXPECT_EQ(0u, xActor.GetRoleFlags() & Actor::kuRoleSpeedChanged);
    // Two changes while the flag is up: 0 to 2 raises it and records 0, then 2 to 3 leaves that
    // record alone. The previous speed is therefore 0 and not 2.
    xActor.SetMovementSpeed(2);
    xActor.SetMovementSpeed(3);
    EXPECT_NE(0u, xActor.GetRoleFlags() & Actor::kuRoleSpeedChanged);
    EXPECT_EQ(3u, xActor.GetMovementSpeed());
    EXPECT_EQ(0u, xActor.GetPreviousMovementSpeed());
    // Clearing the flag ends the recorded change, so the next one, 3 to 1, records 3.
    xActor.SetRoleFlag(Actor::kuRoleSpeedChanged, false);
    xActor.SetMovementSpeed(1);
    EXPECT_EQ(3u, xActor.GetPreviousMovementSpeed());

    xActor.SetCameraDirection(Tolva_Vector_3(0.0f, 0.0f, 2.0f));
    EXPECT_EQ(Tolva_Vector_3(0.0f, 0.0f, 1.0f), xActor.GetCameraDirection());
    // A single NaN component is enough for the whole vector to be refused; the direction set
    // before stays.
    xActor.SetCameraDirection(Tolva_Vector_3(0.0f, NAN, 1.0f));
    EXPECT_EQ(Tolva_Vector_3(0.0f, 0.0f, 1.0f), xActor.GetCameraDirection());
    EXPECT_FALSE(xActor.GetBodyDirection());   // no body carried
}

// Answers the ragdoll and full-body layer questions from three public fields that a test can
// change between calls. The defaults describe an actor still in motion: no ragdoll, and a layer
// that has not stopped.
class StillnessFake final : public ZT_ClientActor_Neighbours
{
public:
    bool IsRagdoll(ZT_ClientEntity_Actor const&) override { return m_bRagdoll; }
    // The return value says whether there is a layer at all, and rbStopped is written either way.
    // A caller must look at the return value first, as the "no layer" case shows, where the actor
    // is still although rbStopped is false.
    bool GetFullBodyLayerStopped(ZT_ClientEntity_Actor const&, bool& rbStopped) override
    {
        rbStopped = m_bStopped;
        return m_bLayer;
    }
    bool m_bRagdoll = false;
    bool m_bLayer = true;
    bool m_bStopped = false;
};

// Dead and still: never alive; a ragdoll, a melee victim or an actor without
// a full-body layer at once, else when that layer has stopped. Only a remote
// player of a game of several keeps its place then.
TEST_F(ZTClientActorSetters, DeadAndStillByRagdollMeleeAndTheFullBodyLayer)
{
    StillnessFake xFake;
    ZT_ClientActor_Neighbours::Set(&xFake);
    struct Case
    {
        char const* szName;
        float fHealth;
        bool bRagdoll, bMelee, bLayer, bStopped;
        bool bStill;
    };
    // The alive row has a ragdoll and no moving layer, and health alone makes it false. The
    // ragdoll and melee rows have a layer in motion, so their own flag is the one thing that can
    // make them true.
    Case const kaxCases[] = {
        {"alive", 10.0f, true, false, false, true, false},
        {"layer moving", 0.0f, false, false, true, false, false},
        {"layer stopped", 0.0f, false, false, true, true, true},
        {"no layer", 0.0f, false, false, false, false, true},
        {"ragdoll", 0.0f, true, false, true, false, true},
        {"melee victim", 0.0f, false, true, true, false, true},
    };
    unsigned int uGuid = 8610;
    for (Case const& c : kaxCases)
    {
        Actor xActor(ZT_ServerEntity_Actor::kusClassID, uGuid++);
        xActor.InitialiseHealth(c.fHealth);
        // No entity 8700 exists in this test: holding an attacker's guid is enough to count as a
        // melee victim.
        xActor.SetMeleeAttacker(c.bMelee ? 8700u : 999u);
        xFake.m_bRagdoll = c.bRagdoll;
        xFake.m_bLayer = c.bLayer;
        xFake.m_bStopped = c.bStopped;
        EXPECT_EQ(c.bStill, xActor.IsDeadAndHasStoppedMoving()) << c.szName;
    }
    Actor xRemote(ZT_ServerEntity_Actor::kusClassID, uGuid++);
    xRemote.InitialiseHealth(0.0f);
    xRemote.SetRoleFlag(Actor::kuRolePlayer, true);
    // With no layer the dead actor counts as still at once, so the checks below depend just on the
    // kind of game and on who owns the player.
    xFake.m_bLayer = false;
    // The setting is static and shared with other tests, so its value is kept here and put back at
    // the end.
    bool const bSingle = ZT_Settings::s_bIsSinglePlayer;
    ZT_Settings::s_bIsSinglePlayer = true;
    EXPECT_FALSE(xRemote.DoesntUpdateRemotePositionWhenDeadAndIsDead());
    ZT_Settings::s_bIsSinglePlayer = false;
    EXPECT_TRUE(xRemote.DoesntUpdateRemotePositionWhenDeadAndIsDead());
    // The same dead actor in the same game of several: becoming the local player is what turns the
    // answer round.
    xRemote.SetLocalPlayer(true);
    EXPECT_FALSE(xRemote.DoesntUpdateRemotePositionWhenDeadAndIsDead());
    ZT_Settings::s_bIsSinglePlayer = bSingle;
    ZT_ClientActor_Neighbours::Set(nullptr);
}

// The server half asks its client half whether it is in cover or a ragdoll.
TEST_F(ZTClientActorSetters, ServerHalfAsksItsClientHalfForCoverAndRagdoll)
{
    StillnessFake xFake;
    ZT_ClientActor_Neighbours::Set(&xFake);
    // The server side knows just a guid and has to look up the client half behind it.
    ZT_Actor_Neighbours const xServerSide;
    Actor xActor(ZT_ServerEntity_Actor::kusClassID, 8650);
    // Asked first while the client half exists but is neither in cover nor a ragdoll, so the later
    // true answers come from its state and not from its being there.
    EXPECT_FALSE(xServerSide.ClientReportsCover(8650));
    EXPECT_FALSE(xServerSide.IsClientRagdoll(8650));
    xActor.SetCoverState(3);
    xFake.m_bRagdoll = true;
    EXPECT_TRUE(xServerSide.ClientReportsCover(8650));
    EXPECT_TRUE(xServerSide.IsClientRagdoll(8650));
    // The fake still answers true for a ragdoll, so the false for 8651 comes from the failed
    // lookup.
    EXPECT_FALSE(xServerSide.ClientReportsCover(8651));   // no client half
    EXPECT_FALSE(xServerSide.IsClientRagdoll(8651));
    ZT_ClientActor_Neighbours::Set(nullptr);
}

// Lets a test switch a stance transition on and off without any animation running.
class TransitionFake final : public ZT_ClientActor_FrameNeighbours
{
public:
    bool IsStanceTransitioning(ZT_ClientEntity_Actor const&) override { return m_bTransitioning; }
    bool m_bTransitioning = false;
};

// An AI server half told to stand makes its client half stand at once only
// while that client half is in a stance transition; a player's does not ask.
TEST_F(ZTClientActorSetters, AIStandingStandsItsTransitioningClientHalfAtOnce)
{
    struct Case
    {
        char const* szName;
        bool bPlayer;
        bool bTransitioning;
        // The client's stance after the server half stands up: 2 is standing, 0 is still
        // crouching.
        unsigned int uClientStance;
    };
    TransitionFake xFake;
    ZT_ClientActor_FrameNeighbours::Set(&xFake);
    unsigned int uGuid = 8660;
    for (Case const& c : {Case{"AI in transition", false, true, 2}, Case{"AI settled", false, false, 0},
                          Case{"player in transition", true, true, 0}})
    {
        SCOPED_TRACE(c.szName);
        ZT_ServerEntity_Actor xServer(ZT_ServerEntity_Actor::kusClassID, uGuid);
        // Takes the same guid as the server half and moves the counter on only afterwards. The
        // shared guid is what joins the two halves.
        Actor xClient(ZT_ServerEntity_Actor::kusClassID, uGuid++);
        // The flag is set on the server half alone, as that is the half deciding whether to ask
        // its client.
        if (c.bPlayer)
            xServer.SetFlags(xServer.GetFlags() | ZT_ServerEntity_Actor::kuFlagPlayer);
        xServer.SetStance(ZT_ACTORSTANCE_CROUCHING, false, false);
        xClient.SetStance(ZT_ACTORSTANCE_CROUCHING, false);
        // Set right before the order to stand, so this case's value is the one the server half
        // finds when it asks.
        xFake.m_bTransitioning = c.bTransitioning;
        xServer.SetStance(ZT_ACTORSTANCE_STANDING, false, false);
        // The server half stands in all three cases; just the client half differs.
        EXPECT_EQ(ZT_ACTORSTANCE_STANDING, xServer.GetCurrentStance());
        EXPECT_EQ(c.uClientStance, xClient.GetStance());
    }
    // Without a client half nothing stands.
    xFake.m_bTransitioning = true;
    // The pairs used 8660 to 8662, so 8663 finds no client half. The fake would report a
    // transition, so the false comes from the lookup.
    EXPECT_FALSE(ZT_Actor_Neighbours().StandClientIfTransitioning(uGuid));
    ZT_ClientActor_FrameNeighbours::Set(nullptr);
}

// Counts the resets instead of noting that one happened, so a second, unwanted reset shows as 2.
class InputResetFake final : public ZT_ClientActor_Neighbours
{
public:
    void ResetInputHandler(ZT_ClientEntity_Actor&) override { ++m_uResets; }
    unsigned int m_uResets = 0;
};

// A teleport resets a living local player's input (unless switched off) and
// stops its body.
TEST_F(ZTClientActorSetters, TeleportResetsTheLivingLocalPlayersInputAndStopsTheBody)
{
    InputResetFake xFake;
    ZT_ClientActor_Neighbours::Set(&xFake);
    ZT_Player xPlayer(1000);
    ZT_Actor_InputHandler xHandler(1000u);
    xPlayer.SetInputHandler(&xHandler);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    Actor xActor(ZT_ServerEntity_Actor::kusClassID, 8660);
    xActor.InitialiseHealth(100.0f);
    xActor.SetLocalPlayer(true);
    xActor.MakePlayer(1000);
    ASSERT_NE(nullptr, xActor.GetPhysicsObject());
    // Gives the body a velocity for the teleport to remove; with a body at rest the check for zero
    // would prove nothing.
    xActor.GetPhysicsObject()->SetLinVelocity(Tolva_Vector_3(0.0f, 5.0f, 0.0f));
    xActor.TeleportTo(Tolva_Vector_3(1.0f, 0.0f, 0.0f), Tolva_Matrix_3x3());
    EXPECT_EQ(1u, xFake.m_uResets);
    EXPECT_EQ(Tolva_Vector_3(0.0f, 0.0f, 0.0f), xActor.GetPhysicsObject()->GetLinVelocity());
    // The switch is static and holds for all actors, so it is turned back on straight after the
    // one teleport.
    Actor::SetResetInputOnTeleport(false);
    xActor.TeleportTo(Tolva_Vector_3(2.0f, 0.0f, 0.0f), Tolva_Matrix_3x3());
    Actor::SetResetInputOnTeleport(true);
    // The switch is on again, so a reset is now held back by the zero health alone. The count of 1
    // below covers this teleport and the one before.
    xActor.InitialiseHealth(0.0f);
    xActor.TeleportTo(Tolva_Vector_3(3.0f, 0.0f, 0.0f), Tolva_Matrix_3x3());
    EXPECT_EQ(1u, xFake.m_uResets);
    ZT_Game_Core::SetLocalPlayer(nullptr);
    ZT_ClientActor_Neighbours::Set(nullptr);
}

// A client half as a saved game's load makes it.
class ReadFromSave final : public Actor
{
public:
    // Tolva_ClientEntity_PhysicalObject is a virtual base, so the most derived class has to
    // construct it, and what Actor would pass to it is not used. Both calls must therefore name
    // the same class and guid.
    explicit ReadFromSave(unsigned int uGuid)
        : Tolva_ClientEntity_PhysicalObject(ZT_ServerEntity_Actor::kusClassID, uGuid), Actor(ZT_ServerEntity_Actor::kusClassID, uGuid)
    {
    }
    void MarkReadFromSave() { SetState(kusStateFromSaveBuffer, true); }
};

// The create message brings the place compressed (centimetres off): a local
// player's half made by a saved game's load, whose body it moves, takes the
// place its server half was read at to the last digit; one made at a
// level's start keeps the create's place.
TEST_F(ZTClientActorSetters, ALocalPlayerReadFromASaveStandsWhereItsServerHalfWasRead)
{
    // The two places differ by about 0.006, 0.003 and 0.010 on the three axes: little, but enough
    // to tell which one the actor took.
    Tolva_Vector_3 const xSaved(0.0376331732f, -0.00330734253f, -11.2907829f);
    Tolva_Vector_3 const xCompressed(0.03125f, 0.0f, -11.28125f);
    InputResetFake xFake;
    ZT_ClientActor_Neighbours::Set(&xFake);
    ZT_Player xPlayer(1000);
    ZT_Actor_InputHandler xHandler(1000u);
    xPlayer.SetInputHandler(&xHandler);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    for (bool bFromSave : {true, false})
    {
        SCOPED_TRACE(bFromSave ? "read from a save" : "a level's start");
        // A guid of its own for each round keeps a half from being paired with one of the other
        // round.
        unsigned int const uGuid = bFromSave ? 8670u : 8671u;
        // The server half keeps no body for a player: its place is the one read.
        ZT_ServerEntity_Actor xServer(ZT_ServerEntity_Actor::kusClassID, uGuid);
        xServer.TeleportTo(xSaved, HalfTurn(), false);
        ZT_Actor_Neighbours().DeletePhysicsHandler(xServer);
        ASSERT_EQ(nullptr, xServer.GetPhysicsObject());
        // Checked before the client half exists: without a body, the server half must still report
        // the uncompressed place, as that is what the client half is to take over.
        ASSERT_EQ(xSaved, xServer.GetPosition());
        ReadFromSave xActor(uGuid);
        xActor.InitialiseHealth(100.0f);
        // The client half starts at the compressed place in both rounds, so the saved place can
        // reach it only through MakePlayer and the server half.
        xActor.TeleportTo(xCompressed, Tolva_Matrix_3x3());
        // The mark is the one difference in the client half between the rounds, and it must be set
        // before MakePlayer, where the place is chosen.
        if (bFromSave)
            xActor.MarkReadFromSave();
        xActor.SetLocalPlayer(true);
        xActor.MakePlayer(1000);
        ASSERT_NE(nullptr, xActor.GetPhysicsObject());
        Tolva_Vector_3 const xExpected = bFromSave ? xSaved : xCompressed;
        // The body and the actor's own position are checked apart, as moving one without the other
        // would leave them in two places.
        EXPECT_EQ(xExpected, xActor.GetPhysicsObject()->GetPosition());
        EXPECT_EQ(xExpected, xActor.GetCurrentPosition());
    }
    ZT_Game_Core::SetLocalPlayer(nullptr);
    ZT_ClientActor_Neighbours::Set(nullptr);
}

// Writes down the calls in the order they come, so a test can compare the whole sequence at once,
// missing and extra calls included.
class BulletCamFake final : public ZT_ClientActor_Neighbours
{
public:
    void TakeBulletCamControl(ZT_ClientEntity_Actor&, bool bFirst, Tolva_Vector_3 const& rxOffset) override
    {
        // The first taking is recorded under another name, so the sequence also checks the bFirst
        // argument.
        m_axCalls.push_back(bFirst ? "take first" : "take");
        m_xOffset = rxOffset;
    }
    void UpdateAnimationOnceForBulletCam(ZT_ClientEntity_Actor&) override { m_axCalls.push_back("update"); }
    void ReleaseBulletCamControl(ZT_ClientEntity_Actor&) override { m_axCalls.push_back("release"); }
    std::vector<std::string> m_axCalls;
    // Holds the offset of the latest taking and means nothing before there has been one.
    Tolva_Vector_3 m_xOffset;
};

// The bullet camera places the actor (its aim and camera direction kept)
// unless told to keep its place and pose; releasing clears its marks.
TEST_F(ZTClientActorSetters, BulletCamControlPlacesTheActorAndReleasesIt)
{
    BulletCamFake xFake;
    ZT_ClientActor_Neighbours::Set(&xFake);
    Actor xActor(ZT_ServerEntity_Actor::kusClassID, 8670);
    xActor.SetRoleFlag(Actor::kuRoleAI, true);
    xActor.TeleportTo(Tolva_Vector_3(1.0f, 0.0f, 0.0f), Tolva_Matrix_3x3());
    // Aim and camera are given directions that differ from each other and from the -z of HalfTurn,
    // so a direction that followed the placement would be noticed.
    xActor.SetAimDirection(Tolva_Vector_3(1.0f, 0.0f, 0.0f), 0.0f);
    xActor.ResetCameraDirection(Tolva_Vector_3(0.0f, 0.0f, 1.0f), true);
    // Raises two marks as if left from before: registering has to clear both and leave just the
    // placed mark among the three.
    xActor.SetRoleFlag(Actor::kuRoleBulletCamAnimUpdates | Actor::kuRoleBulletCamBit16, true);
    xActor.RegisterControlledByBulletCam(Tolva_Vector_3(4.0f, 0.0f, 0.0f), HalfTurn(), true, false, false, false);
    EXPECT_TRUE(xActor.IsBulletCamControlled());
    EXPECT_TRUE(xActor.GetBulletCamControlOption());
    EXPECT_EQ(Actor::kuRoleBulletCamPlaced,
              xActor.GetRoleFlags() & (Actor::kuRoleBulletCamAnimUpdates | Actor::kuRoleBulletCamBit16 | Actor::kuRoleBulletCamPlaced));
    EXPECT_EQ(Tolva_Vector_3(4.0f, 0.0f, 0.0f), xActor.GetCurrentPosition());
    // The offset is the way the actor was moved, 4 - 1 = 3 along x, and not the new place.
    EXPECT_EQ(Tolva_Vector_3(3.0f, 0.0f, 0.0f), xFake.m_xOffset);
    EXPECT_EQ(Tolva_Vector_3(1.0f, 0.0f, 0.0f), xActor.GetAimDirection());
    EXPECT_EQ(Tolva_Vector_3(0.0f, 0.0f, 1.0f), xActor.GetCameraDirection());
    xActor.UnregisterControlledByBulletCam();
    EXPECT_FALSE(xActor.IsBulletCamControlled());
    EXPECT_EQ(0u, xActor.GetRoleFlags() & Actor::kuRoleBulletCamPlaced);
    // Place and pose kept: nothing moves, nothing is taken along.
    xActor.RegisterControlledByBulletCam(Tolva_Vector_3(9.0f, 0.0f, 0.0f), HalfTurn(), false, true, false, true);
    // The place offered was 9; the actor stays at 4, where the first control put it and where the
    // release left it.
    EXPECT_EQ(Tolva_Vector_3(4.0f, 0.0f, 0.0f), xActor.GetCurrentPosition());
    EXPECT_EQ(0u, xActor.GetRoleFlags() & Actor::kuRoleBulletCamPlaced);
    // The log covers both registrations. It holds one taking and one release, so the second
    // registration, which keeps the place, takes nothing.
    EXPECT_EQ((std::vector<std::string>{"take first", "update", "release", "update"}), xFake.m_axCalls);
    ZT_ClientActor_Neighbours::Set(nullptr);
}

// A riding actor placed by the bullet camera takes its vehicle along by the
// same offset, and releases it with itself or when it gets off.
TEST_F(ZTClientActorSetters, BulletCamControlTakesARiddenVehicleAlong)
{
    // Both halves need an animation for the ride's link.
    Tolva_PhysicalObjectTestFixture::AnimationStore const xStore;
    ASSERT_TRUE(xStore.IsReady());
    // Feeds an object one client update with a skin and an animation. The field layout is
    // registered for the object's own class, so it is done for the vehicle and for the actor.
    auto const Animate = [](Tolva_ClientEntity_PhysicalObject& rxObject, Tolva_Vector_3 const& rxAt) {
        Tolva_Message_PhysicalObject_ClientUpdate::RegisterFields(168, rxObject.GetClassID());
        Tolva_Message_PhysicalObject_ClientUpdate xUpdate;
        xUpdate.fHealth = 1.0f;
        xUpdate.xPosition = rxAt;
        xUpdate.auSkinIDs[0] = Tolva_PhysicalObjectTestFixture::AnimationStore::Skin();
        xUpdate.uAnimHash = Tolva_PhysicalObjectTestFixture::AnimationStore::Still();
        // The qualified name calls the base version directly and passes by any override in the
        // actor or vehicle. The id 168 must match the one the fields were registered under.
        rxObject.Tolva_ClientEntity_PhysicalObject::ProcessClientUpdate(xUpdate, 1.0f, true, 168);
    };
    BulletCamFake xFake;
    ZT_ClientActor_Neighbours::Set(&xFake);
    // A failed ASSERT returns from the test early, so the clean-up sits in a destructor that runs
    // on that path too. Declared after the fake but before the vehicle and the actor, it runs once
    // those two are gone and while the fake still exists.
    struct Unset
    {
        ~Unset()
        {
            ZT_ClientActor_Neighbours::Set(nullptr);
            Tolva_NetMsg::UnregisterAll();
        }
    } const xUnset;
    ZT_ClientEntity_Vehicle xVehicle(ZT_ServerEntity_Vehicle::kusClassTruck, 8680);
    Animate(xVehicle, Tolva_Vector_3(10.0f, 0.0f, 0.0f));
    Actor xActor(ZT_ServerEntity_Actor::kusClassID, 8681);
    xActor.SetRoleFlag(Actor::kuRoleAI, true);
    Animate(xActor, Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    ASSERT_TRUE(xActor.LinkToParent(8680, 0u, true, 2.0f));
    // Both places are read after the link, so the target lies exactly 3 along x from wherever the
    // ride has put the actor.
    Tolva_Vector_3 const xVehicleAt = xVehicle.GetCurrentPosition();
    Tolva_Vector_3 const xActorAt = xActor.GetCurrentPosition();
    Tolva_Vector_3 const xTarget = xActorAt + Tolva_Vector_3(3.0f, 0.0f, 0.0f);
    xActor.RegisterControlledByBulletCam(xTarget, HalfTurn(), true, false, false, false);
    EXPECT_TRUE(xVehicle.IsBulletCamControlled());
    // The vehicle counts its registrations; one rider under control makes one.
    EXPECT_EQ(1u, xVehicle.GetBulletCamRegistrations());
    // The vehicle moves by the actor's offset and not to the actor's target, so the distance
    // between them is kept.
    EXPECT_EQ(xVehicleAt + Tolva_Vector_3(3.0f, 0.0f, 0.0f), xVehicle.GetCurrentPosition());
    xActor.UnregisterControlledByBulletCam();
    EXPECT_FALSE(xVehicle.IsBulletCamControlled());
    EXPECT_EQ(0u, xVehicle.GetBulletCamRegistrations());
    // Getting off while still controlled lets the vehicle go as well.
    xActor.RegisterControlledByBulletCam(xTarget, HalfTurn(), true, false, false, false);
    // The count must be back at 1, or the zero after getting off would say nothing.
    ASSERT_EQ(1u, xVehicle.GetBulletCamRegistrations());
    // The actor is not unregistered first: unlinking alone has to release the vehicle.
    EXPECT_TRUE(xActor.UnlinkFromParent(3.0f));
    EXPECT_EQ(999u, xActor.GetParentGuid());
    EXPECT_FALSE(xVehicle.IsBulletCamControlled());
    EXPECT_EQ(0u, xVehicle.GetBulletCamRegistrations());
}

// Stands in for the move tests with one settable answer. The expectation inside the override also
// fails the test if a question about crouching is passed on as one about standing.
class ProneTestFake final : public ZT_ClientActor_MessageNeighbours
{
public:
    bool CanDoProneToCrouchOrStand(ZT_ClientEntity_Actor const&, bool bToStand) override
    {
        EXPECT_FALSE(bToStand);
        return m_bRoom;
    }
    bool m_bRoom = false;
};

// Crouching from each stance: the move tests decide from prone and from
// the incapacitated stance (an actor in stance 3 reports itself so).
TEST_F(ZTClientActorSetters, CrouchFromEachStanceByTheMoveTests)
{
    ProneTestFake xFake;
    ZT_ClientActor_MessageNeighbours::Set(&xFake);
    ZT_Player xPlayer(1000);
    ZT_Actor_InputHandler xHandler(1000u);
    xPlayer.SetInputHandler(&xHandler);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    Actor xLocal(ZT_ServerEntity_Actor::kusClassID, 8680);
    xLocal.SetLocalPlayer(true);
    xLocal.MakePlayer(1000);
    struct Case
    {
        unsigned int uStance;
        bool bRoom;
        bool bCrouch;
    };
    // From stances 0 and 2 crouching is allowed although the fake sees no room, and from 4 it is
    // refused although there is room, so those answers do not come from the fake. From 1 and 3 the
    // result follows the fake both ways.
    for (Case const& c : {Case{0, false, true}, Case{2, false, true}, Case{1, false, false}, Case{1, true, true}, Case{3, true, true}, Case{3, false, false}, Case{4, true, false}})
    {
        xLocal.SetStance(c.uStance);
        xFake.m_bRoom = c.bRoom;
        EXPECT_EQ(c.bCrouch, xLocal.CanCrouchFromCurrentStance()) << c.uStance << c.bRoom;
    }
    // No move-tests handler: only a crouching actor.
    Actor xAI(ZT_ServerEntity_Actor::kusClassID, 8681);
    // This actor was not made a player and has no handler. The fake still answers that there is
    // room from the last case, so the refusal while standing is the actor's own.
    xAI.SetStance(2);
    EXPECT_FALSE(xAI.CanCrouchFromCurrentStance());
    xAI.SetStance(0);
    EXPECT_TRUE(xAI.CanCrouchFromCurrentStance());
    ZT_Game_Core::SetLocalPlayer(nullptr);
    ZT_ClientActor_MessageNeighbours::Set(nullptr);
}
// The local player's actor with its input handler, made a player (and so
// given its move tests) for a test's length.
struct LocalPlayerScope
{
    explicit LocalPlayerScope(unsigned int uGuid) : xActor(ZT_ServerEntity_Actor::kusClassID, uGuid)
    {
        xPlayer.SetInputHandler(&xInput);
        ZT_Game_Core::SetLocalPlayer(&xPlayer);
        xActor.SetLocalPlayer(true);
        xActor.MakePlayer(1000);
    }
    // The body of the destructor runs before the members are destroyed, so the global pointer is
    // cleared while the player still exists.
    ~LocalPlayerScope() { ZT_Game_Core::SetLocalPlayer(nullptr); }
    // The order of the members matters: the actor is declared last and so destroyed first, while
    // its player and input handler are still there.
    ZT_Player xPlayer{1000};
    ZT_Actor_InputHandler xInput{1000u};
    Actor xActor;
};

// With no fake, the stance questions reach the actor's own move-tests
// handler: rising from prone under a ceiling, lying down incapacitated over
// a hole, the stance slot told of each stance move; and a move's cover
// override counts as cover unless ignored.
TEST_F(ZTClientActorSetters, StanceQuestionsReachTheMoveTestsAndTheMove)
{
    typedef ZT_Actor_MoveTestsHandler Handler;
    LocalPlayerScope xScope(8690);
    Actor& xLocal = xScope.xActor;
    Handler* const pxHandler = dynamic_cast<Handler*>(xLocal.GetHandler(ZT_ClientActor_HandlerKind::MoveTests));
    // The cast gives null if the handler is missing or of another type. Either would mean that
    // MakePlayer did not supply the move tests.
    ASSERT_NE(nullptr, pxHandler);
    pxHandler->SetActorFrame(Handler::ActorFrame());
    struct Case
    {
        float fCeiling;   // the ceiling's underside above the feet (0: none)
        bool bHole;       // no floor ahead of the actor
        bool bCrouchFromProne;
        bool bProneIncapacitated;
    };
    // A ceiling at 1.3 is too low for the crouching box of 1.4 but clears the prone box of 0.5, so
    // rising fails and lying down works. Over the hole it is the other way round, as the prone box
    // reaches much further ahead than the crouching one.
    Case const axCases[] = {
        {0.0f, false, true, true},
        {1.3f, false, false, true},
        {0.0f, true, true, false},
    };
    for (Case const& rxCase : axCases)
    {
        // A new world for each case, so a ceiling or a hole does not stay for the next one.
        ZT_Actor_MoveTestsHandler_TestWorld::World xWorld;
        // Up is negative y: the standing box reaches from the feet at 0 to -1.8, and the ceiling's
        // box ends at -fCeiling.
        xWorld.SetBox(Handler::kuPlayerStandingBox, {{-0.3f, -1.8f, -0.3f}, {0.3f, 0.0f, 0.3f}});
        xWorld.SetBox(Handler::kuPlayerCrouchingBox, {{-0.3f, -1.4f, -0.3f}, {0.3f, 0.0f, 0.3f}});
        xWorld.SetBox(Handler::kuProneBox, {{-0.35f, -0.5f, -1.0f}, {0.35f, 0.0f, 1.0f}});
        // The floor stops at z = 0.2. The prone box reaches to z = 1 and hangs over the edge for
        // most of its front half, while the crouching box reaches just to 0.3.
        if (rxCase.bHole)
            xWorld.Add({-20.0f, 0.0f, -20.0f}, {20.0f, 1.0f, 0.2f});
        else
            xWorld.AddFloor();
        if (rxCase.fCeiling > 0.0f)
            xWorld.Add({-2.0f, -3.0f, -2.0f}, {2.0f, -rxCase.fCeiling, 2.0f});
        xLocal.SetStance(2);
        EXPECT_EQ(rxCase.bProneIncapacitated, xLocal.CanProneIncapacitated()) << rxCase.fCeiling << rxCase.bHole;
        xLocal.SetStance(1);
        // An actor already prone may always go on lying in these cases, even over the hole that
        // stops a standing one.
        EXPECT_TRUE(xLocal.CanProneIncapacitated());
        EXPECT_EQ(rxCase.bCrouchFromProne, xLocal.CanCrouchFromCurrentStance()) << rxCase.fCeiling << rxCase.bHole;
    }
    struct StanceMove
    {
        unsigned int uStance;
        int eMove;
    };
    // The loop above ends in stance 1, so the order 0, 2, 1, 3 makes each step a real change of
    // stance. A repeated stance might leave the slot with the move from before.
    for (StanceMove const& rxCase : {StanceMove{0, Handler::MOVE_TO_CROUCH}, StanceMove{2, Handler::MOVE_TO_STAND},
                                     StanceMove{1, Handler::MOVE_TO_PRONE}, StanceMove{3, Handler::MOVE_TO_INCAPACITATED}})
    {
        xLocal.SetStance(rxCase.uStance, false);
        EXPECT_EQ(rxCase.eMove, pxHandler->GetSlot(Handler::ACTIVATION_STANCE).eMove) << rxCase.uStance;
    }

    // A move's cover override.
    ZT_Actor_Movement_System* const pxSystem = new ZT_Actor_Movement_System(&xLocal, nullptr);
    xLocal.SetMovementSystem(pxSystem);
    // The actor's own cover state is 0 here and stays so, which leaves the move's override as the
    // one source of cover in the checks below.
    EXPECT_FALSE(xLocal.IsInCover(false));
    ZT_Move_AIOperateSearchLight* const pxMove = new ZT_Move_AIOperateSearchLight(*pxSystem);
    pxSystem->StartMove(pxMove, nullptr);
    // A non-zero override counts as cover; passing true to IsInCover leaves the override out of
    // account.
    pxMove->SetCoverStateOverride(2);
    EXPECT_TRUE(xLocal.IsInCover(false));
    EXPECT_FALSE(xLocal.IsInCover(true));
    // An override of 0 is no cover, even though the move is still running.
    pxMove->SetCoverStateOverride(0);
    EXPECT_FALSE(xLocal.IsInCover(false));
    xLocal.SetMovementSystem(nullptr);
}
// The emerge bits live in the state flags (leaving cover clears the emerge
// sides); without a move, the active emerge sequence means emerging.
TEST_F(ZTClientActorSetters, EmergeBitsAndTheEmergeSequence)
{
    // Plays the part of the active animation sequence. Sequence 0 stands for none active, and the
    // function then returns false.
    struct SequenceFake : ZT_ClientActor_FrameNeighbours
    {
        bool GetActiveSequence(ZT_ClientEntity_Actor const&, unsigned int& ruSequence, bool& rbRunning) override
        {
            ruSequence = uSequence;
            rbRunning = bRunning;
            return uSequence != 0;
        }
        unsigned int uSequence = 0;
        bool bRunning = true;
    } xFake;
    ZT_ClientActor_FrameNeighbours::Set(&xFake);
    Actor xActor(ZT_ServerEntity_Actor::kusClassID, 8695);
    xActor.SetEmergePossible(true, false);
    xActor.SetEmergedFromCover(true);
    EXPECT_EQ(Actor::kuStateEmergeLeft | Actor::kuStateEmerged, xActor.GetStateFlags());
    // Each call replaces both sides: the left side set above is gone after this one sets the
    // right.
    xActor.SetEmergePossible(false, true);
    EXPECT_TRUE(xActor.IsEmergePossibleRight());
    EXPECT_FALSE(xActor.IsEmergePossibleLeft());
    // The emerged and possible bits are set, yet the actor is not emerging: those bits say nothing
    // about a movement under way.
    EXPECT_FALSE(xActor.IsEmergingFromCover());
    xFake.uSequence = 0x1234u;
    EXPECT_FALSE(xActor.IsEmergingFromCover());
    xFake.uSequence = Actor::kuSequenceCoverEmerge;
    EXPECT_TRUE(xActor.IsEmergingFromCover());
    // The ladder sequences, by the same active sequence.
    ZT_ClientActor_Neighbours xDefault;
    // The cover emerge sequence is still active here, so this shows that a sequence that is not a
    // ladder one gives false. The default neighbours ask the frame neighbours, which is how the
    // fake reaches them.
    EXPECT_FALSE(xDefault.IsPlayingLadderSequence(xActor));
    for (unsigned int uLadder : {0x88467263u, 0x42CE9ED9u, 0x8EC95699u})
    {
        xFake.uSequence = uLadder;
        EXPECT_TRUE(xDefault.IsPlayingLadderSequence(xActor)) << uLadder;
    }
    // The ladder fall is the ladder sequence that lets go, while it runs.
    struct Fall
    {
        unsigned int uSequence;
        bool bRunning, bFall;
    };
    // One of the three ladder sequences counts as the fall, and it stops counting as soon as it no
    // longer runs. The other two are refused while running, and so is no sequence at all.
    for (Fall const c : {Fall{0x8EC95699u, true, true}, Fall{0x8EC95699u, false, false}, Fall{0x88467263u, true, false},
                         Fall{0x42CE9ED9u, true, false}, Fall{0u, true, false}})
    {
        xFake.uSequence = c.uSequence;
        xFake.bRunning = c.bRunning;
        EXPECT_EQ(c.bFall, xDefault.IsPlayingLadderFall(xActor)) << std::hex << c.uSequence << " " << c.bRunning;
    }
    ZT_ClientActor_FrameNeighbours::Set(nullptr);
}
// The sequences' early end reads the actor's input handler: an AI without
// one answers nothing, the local player its stick at rest.
TEST_F(ZTClientActorSetters, SequencesReadTheMovementInputOfTheInputHandler)
{
    LocalPlayerScope xScope(8697);
    Actor xAI(ZT_ServerEntity_Actor::kusClassID, 8698);
    ZT_AnimLayer_SequenceNeighbours const xDefault;
    // Starts away from zero, so a zero at the end must have been written by the call.
    float fX = 5.0f, fY = 5.0f;
    EXPECT_FALSE(xDefault.GetMovementInput(8698, fX, fY));
    // No actor has the guid 8699: an unknown guid is answered with false, just like an actor
    // without a handler.
    EXPECT_FALSE(xDefault.GetMovementInput(8699, fX, fY));
    ASSERT_TRUE(xDefault.GetMovementInput(8697, fX, fY));
    // A sum of squares is zero only if both parts are, so one check covers both axes.
    EXPECT_EQ(0.0f, fX * fX + fY * fY);
}
} // namespace zt_cliententity_actor_setters_test
