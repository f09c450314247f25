#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceNeighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Collision_Descriptor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_PhysicsObjectHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/LoadAndSave/Tolva_LoadAndSave.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace zt_serverentity_actor_physicshandler_test
{
using Actor = ZT_ServerEntity_Actor;
using Handler = ZT_Actor_PhysicsObjectHandler;
using Body = Tolva_Physics_Object;

bool IsAlive(int iHandle) { return Body::GetPointer(iHandle) != nullptr; }

// The client half's sequence control and animation velocity, as the test
// sets them.
class ClientDrivers final : public ZT_ClientActor_FrameNeighbours
{
public:
    bool GetSequenceControl(ZT_ClientEntity_Actor const&, SequenceControl& rxControl) override
    {
        rxControl = m_xControl;
        return m_bSequence;
    }
    bool GetAnimationVelocity(ZT_ClientEntity_Actor const&, Tolva_Vector_3& rxOut) override
    {
        rxOut = m_xAnimation;
        return true;
    }
    bool GetAnimationAngularVelocity(ZT_ClientEntity_Actor const&, Tolva_Vector_3&, float&) override { return false; }
    bool m_bSequence = false;
    SequenceControl m_xControl;
    Tolva_Vector_3 m_xAnimation{0.0f, 0.0f, 0.0f};
};

class ZTServerActorPhysicsHandler : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        Tolva_Blueprint_System::Initialise();
        ZT_Actor_Neighbours::Install(nullptr);
        ZT_ServerActor_FrameNeighbours::Set(nullptr);
        m_bOldServer = ZT_Settings::s_bIsServer;
        ZT_Settings::s_bIsServer = true;
        Tolva_TimersTestAccess::SetGameTime(1.0f / 30.0f);
        // The AI's standing and crouching descriptors, with boxes of their own.
        for (unsigned int uHash : {Actor::kuDescriptorAIStanding, Actor::kuDescriptorAICrouching})
        {
            Tolva_Blueprint& rxBox = ZT_TestBlueprints::Add(ZT_Collision_Descriptor::kuBlueprintType, uHash);
            rxBox.SetHashIDs(uHash, ZT_Collision_Descriptor::kuBaseBlueprint);
            ZT_TestBlueprints::Set(rxBox, "CollisionBoxYMin", uHash == Actor::kuDescriptorAIStanding ? -1.8f : -1.1f);
        }
    }
    void TearDown() override
    {
        m_axActors.clear();
        ZT_Settings::s_bIsServer = m_bOldServer;
        ZT_Collision_Descriptor::Shutdown();
        Tolva_Blueprint_System::Shutdown();
        Tolva_Timers::Test_Reset();
        LocalServerWithPhysics::TearDown();
    }
    Actor& Make(unsigned int uGuid)
    {
        m_axActors.emplace_back(new Actor(Actor::kusClassID, uGuid));
        return *m_axActors.back();
    }
    static Tolva_Collision_Object const* BoxOf(unsigned int uDescriptor) { return &ZT_Collision_Descriptor::GetDataByHash(uDescriptor)->GetBox(); }
    // The handler moves the physical object's body and does not own it.
    static void ExpectFollows(Actor const& rxActor)
    {
        ASSERT_NE(nullptr, rxActor.GetOwnPhysicsHandler());
        EXPECT_EQ(rxActor.GetPhysicsObject(), rxActor.GetOwnPhysicsHandler()->GetPhysicsObject());
        EXPECT_FALSE(rxActor.GetOwnPhysicsHandler()->OwnsBody());
    }

    std::vector<std::unique_ptr<Actor>> m_axActors;
    bool m_bOldServer = false;
};

// The constructor's handler: its body is the physical object's, an AI's
// body settings, and the default descriptor's box as its shape.
TEST_F(ZTServerActorPhysicsHandler, TheConstructorsHandlerMovesThePhysicalObjectsBody)
{
    Actor& rxActor = Make(5101);
    ASSERT_TRUE(rxActor.HasPhysicsHandler());
    ExpectFollows(rxActor);
    Body const& rxBody = *rxActor.GetPhysicsObject();
    EXPECT_EQ(Body::TYPE_ACTOR, rxBody.GetType());
    EXPECT_EQ(Handler::TYPE_SERVER_ACTOR, rxActor.GetOwnPhysicsHandler()->GetType());
    EXPECT_EQ(Handler::kuActorCollisionProxy, rxActor.GetOwnPhysicsHandler()->GetCollisionProxy());
    EXPECT_EQ(Actor::kuGroupAI, rxBody.GetCollisionGroups());
    EXPECT_EQ(Actor::kuCollideAI, rxBody.GetCollisionGroupsToCollideWith());
    EXPECT_EQ(rxActor.GetGuid(), rxBody.GetAssociatedEntityGuid());
    EXPECT_EQ(BoxOf(Actor::kuDescriptorAIStanding), rxBody.GetCollisionObject());
    // A stance change takes that stance's descriptor box.
    rxActor.SetStance(ZT_ACTORSTANCE_CROUCHING, false, false);
    EXPECT_EQ(BoxOf(Actor::kuDescriptorAICrouching), rxBody.GetCollisionObject());
}

// Adopting and releasing, on the handler alone: an adopted body outlives the
// handler; a body it owned goes when it adopts another; a hold already taken
// holds the adopted body and lets it go to its own type.
TEST_F(ZTServerActorPhysicsHandler, AdoptedBodiesAreNeverDestroyedByTheHandler)
{
    Body* const pxOwned = Body::Create(Body::TYPE_ACTOR);
    ASSERT_NE(nullptr, pxOwned);
    int const iOwned = pxOwned->GetHandle();
    int iMade = -1;
    {
        Handler xHandler(5102, Handler::TYPE_SERVER_ACTOR, 2, 0);
        ASSERT_NE(nullptr, xHandler.GetPhysicsObject());
        iMade = xHandler.GetPhysicsObject()->GetHandle();
        xHandler.EnableExternalControlPhysics(Handler::EXTCTRL_BLUEPRINT);
        xHandler.AdoptBody(pxOwned);
        EXPECT_FALSE(IsAlive(iMade));   // the body it made went
        EXPECT_EQ(pxOwned, xHandler.GetPhysicsObject());
        EXPECT_FALSE(xHandler.OwnsBody());
        EXPECT_EQ(Body::TYPE_EXTERNALLY_CONTROLLED, pxOwned->GetType());
        xHandler.DisableExternalControlPhysics(Handler::EXTCTRL_BLUEPRINT, true);
        EXPECT_EQ(Body::TYPE_ACTOR, pxOwned->GetType());
        // Adopting the same body again changes nothing; null lets it go.
        xHandler.AdoptBody(pxOwned);
        EXPECT_EQ(pxOwned, xHandler.GetPhysicsObject());
        xHandler.AdoptBody(nullptr);
        EXPECT_EQ(nullptr, xHandler.GetPhysicsObject());
        xHandler.AdoptBody(pxOwned);
    }
    EXPECT_TRUE(IsAlive(iOwned));
    // A released body is the caller's.
    {
        Handler xHandler(5103, Handler::TYPE_SERVER_ACTOR, 2, 0);
        Body* const pxReleased = xHandler.ReleaseBody();
        ASSERT_NE(nullptr, pxReleased);
        EXPECT_EQ(nullptr, xHandler.GetPhysicsObject());
        iMade = pxReleased->GetHandle();
        xHandler.AdoptBody(pxReleased);
    }
    EXPECT_TRUE(IsAlive(iMade));
    Body::Destroy(Body::GetPointer(iMade));
    Body::Destroy(pxOwned);
}

// Whatever replaces or removes the physical object's body, the handler
// follows: a new body is adopted (and shaped), the old one destroyed once; a
// removed body leaves the handler without one, and the moves touch nothing.
TEST_F(ZTServerActorPhysicsHandler, EveryChangeOfTheBodyIsFollowed)
{
    Actor& rxActor = Make(5104);
    int const iFirst = rxActor.GetPhysicsObject()->GetHandle();
    Body* const pxNew = Body::Create(Body::TYPE_DYNAMIC);
    ASSERT_NE(nullptr, pxNew);
    rxActor.SetPhysicsObject(pxNew);
    EXPECT_FALSE(IsAlive(iFirst));
    ExpectFollows(rxActor);
    EXPECT_EQ(Body::TYPE_ACTOR, pxNew->GetType());
    EXPECT_EQ(BoxOf(Actor::kuDescriptorAIStanding), pxNew->GetCollisionObject());

    ZT_ServerActor_FrameNeighbours& rxMoves = ZT_ServerActor_FrameNeighbours::Get();
    rxActor.SetPhysicsObject(nullptr);
    ExpectFollows(rxActor);
    rxMoves.CheckOnGround(rxActor);
    rxMoves.MoveByAngularAndLinearVelocity(rxActor, 1.0f, Tolva_Vector_3(0.0f, 1.0f, 0.0f), Tolva_Vector_3(1.0f, 0.0f, 0.0f), true);
    rxMoves.MoveByOrientationAndPosition(rxActor, Tolva_Quat(), Tolva_Vector_3(1.0f, 0.0f, 0.0f), true);
    Tolva_Vector_3 xBody;
    EXPECT_FALSE(rxMoves.GetBodyPosition(rxActor, xBody));
    // A reset of a handler without a body makes one, which the physical
    // object takes where the actor stands.
    rxActor.TeleportTo(Tolva_Vector_3(3.0f, 0.0f, 4.0f), Tolva_Matrix_3x3(), false);
    ZT_Actor_Neighbours::Get().ResetPhysicsHandler(rxActor, Actor::kuDescriptorAIStanding);
    ASSERT_NE(nullptr, rxActor.GetPhysicsObject());
    ExpectFollows(rxActor);
    EXPECT_FLOAT_EQ(3.0f, rxActor.GetPhysicsObject()->GetPosition().x);
    EXPECT_FLOAT_EQ(4.0f, rxActor.GetPhysicsObject()->GetPosition().z);
}

// A record load over a constructed actor keeps the handler on the body the
// physical object has after the load, placed where the record says and
// shaped by its descriptor; the record's external-control requests hold it.
TEST_F(ZTServerActorPhysicsHandler, ARecordLoadKeepsTheHandlerOnTheLoadedBody)
{
    Actor& rxSaved = Make(5105);
    rxSaved.TeleportTo(Tolva_Vector_3(2.0f, -1.0f, 5.0f), Tolva_Matrix_3x3(), false);
    rxSaved.GetOwnPhysicsHandler()->EnableExternalControlPhysics(Handler::EXTCTRL_BLUEPRINT);
    Tolva_Chunk_Memory_Stream xOut(4096u);
    rxSaved.WriteToChunkStream(xOut);

    Actor& rxLoaded = Make(5106);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(rxLoaded.ReadFromChunkStream(xIn));
    ExpectFollows(rxLoaded);
    Body const& rxBody = *rxLoaded.GetPhysicsObject();
    EXPECT_FLOAT_EQ(2.0f, rxBody.GetPosition().x);
    EXPECT_FLOAT_EQ(5.0f, rxBody.GetPosition().z);
    EXPECT_EQ(BoxOf(Actor::kuDescriptorAIStanding), rxBody.GetCollisionObject());
    EXPECT_EQ(1u << Handler::EXTCTRL_BLUEPRINT, rxLoaded.GetOwnPhysicsHandler()->GetExtCtrlRequests());
    EXPECT_EQ(Body::TYPE_EXTERNALLY_CONTROLLED, rxBody.GetType());
}

// The record carries the client half's part only while a client half of
// the guid exists here: its appearance words, no movement data and a fresh
// animation record (no sequence without a layer handler), and the half's
// own facing, aim and camera look (not its server half's) and its own
// stance, each read back.
TEST_F(ZTServerActorPhysicsHandler, TheClientHalfsPartTravelsOnlyWhileItExists)
{
    Actor& rxSaved = Make(5107);
    Tolva_Chunk_Memory_Stream xAlone(4096u);
    rxSaved.WriteToChunkStream(xAlone);
    Tolva_Chunk_Memory_Stream xWithHalf(4096u);
    // A quarter turn about the vertical; an aim and a look down and ahead.
    Tolva_Matrix_3x3 const xTurned(0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f);
    Tolva_Vector_3 const xAim(0.6f, 0.8f, 0.0f), xLook(0.8f, 0.6f, 0.0f);
    {
        ZT_ClientEntity_Actor xClient(ZT_ClientEntity_Actor::kusClassID, 5107);
        xClient.TeleportTo(Tolva_Vector_3(2.0f, 0.0f, 1.0f), xTurned);
        xClient.SetAimDirection(xAim, -1.0f);
        xClient.SetCameraDirection(xLook);
        xClient.RequestLocalStance(0);
        rxSaved.WriteToChunkStream(xWithHalf);
    }
    Tolva_Chunk_Memory_Stream xAfter(4096u);
    rxSaved.WriteToChunkStream(xAfter);
    // 13 words, the movement and animation flags, the 36-byte sequence
    // record, the layer states' flag (no layer handler, no layers), the
    // facing's nine floats, the aim's three and the look's three, the
    // body rig's byte (no animation handler, no rig), the half's stance, the
    // one before, the one asked for and its time, the camera's byte (no
    // local player's camera follows it) and the shown pose's byte (not an AI
    // half: none follows it).
    constexpr unsigned int kuClientPart = 13u * 4u + 1u + 1u + 36u + 1u + 15u * 4u + 1u + 16u + 1u + 1u;
    EXPECT_EQ(xAlone.GetPosition() + kuClientPart, xWithHalf.GetPosition());
    EXPECT_EQ(xAlone.GetPosition(), xAfter.GetPosition());
    for (Tolva_Chunk_Memory_Stream* pxOut : {&xAlone, &xWithHalf})
    {
        Actor& rxLoaded = Make(5108);
        Tolva_Chunk_Memory_Stream xIn(pxOut->GetBuffer(), pxOut->GetPosition());
        ASSERT_TRUE(rxLoaded.ReadFromChunkStream(xIn));
        EXPECT_EQ(pxOut->GetPosition(), xIn.GetPosition());
        EXPECT_FALSE(rxLoaded.GetAnimSaveData().HasSequence());
        ZT_ServerEntity_Actor::SavedClientFacing const& rxFacing = rxLoaded.GetSavedClientFacing();
        EXPECT_EQ(pxOut == &xWithHalf, rxFacing.bHeld);
        if (rxFacing.bHeld)
        {
            EXPECT_EQ(xTurned.GetColumn(2), rxFacing.xOrientation.GetColumn(2));
            EXPECT_EQ(xAim, rxFacing.xAimDirection);
            EXPECT_EQ(xLook, rxFacing.xCameraDirection);
        }
        // And the half's own stance, its crouch asked for.
        EXPECT_EQ(pxOut == &xWithHalf, rxLoaded.GetSavedClientStance().bHeld);
        if (rxLoaded.GetSavedClientStance().bHeld)
        {
            EXPECT_EQ(2u, rxLoaded.GetSavedClientStance().uStance);
            EXPECT_EQ(0u, rxLoaded.GetSavedClientStance().uRequestedStance);
        }
        m_axActors.pop_back();
    }
}

// The create message brings an AI's place and turn compressed (centimetres
// off): its half made by a saved game's load, whose server half moves its
// body, stands where that half was read and faces as it faced itself when
// saved, from its create on; one made at a level's start keeps the create's.
TEST_F(ZTServerActorPhysicsHandler, AnAIsHalfMadeByALoadStandsAndFacesAsTheSavedHalf)
{
    Tolva_Matrix_3x3 const xTurned(0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f);
    Tolva_Vector_3 const xAt(0.0376331732f, 0.0f, -11.2907829f);
    Actor& rxSaved = Make(5107);
    rxSaved.MakeAI(999);
    rxSaved.TeleportTo(xAt, Tolva_Matrix_3x3(), false);
    Tolva_Chunk_Memory_Stream xRecord(4096u);
    {
        ZT_ClientEntity_Actor xClient(ZT_ClientEntity_Actor::kusClassID, 5107);
        xClient.TeleportTo(xAt, xTurned);
        rxSaved.WriteToChunkStream(xRecord);
    }
    struct Unset
    {
        ~Unset() { Tolva_LoadAndSave::s_bLoadingFromBuffer = false; }
    } const xUnset;
    for (bool bFromSave : {true, false})
    {
        SCOPED_TRACE(bFromSave ? "read from a save" : "a level's start");
        unsigned int const uGuid = bFromSave ? 5108u : 5109u;
        Actor& rxLoaded = Make(uGuid);
        Tolva_LoadAndSave::s_bLoadingFromBuffer = bFromSave;
        Tolva_Chunk_Memory_Stream xIn(xRecord.GetBuffer(), xRecord.GetPosition());
        ASSERT_TRUE(rxLoaded.ReadFromChunkStream(xIn));
        ASSERT_NE(nullptr, rxLoaded.GetPhysicsObject());
        ASSERT_EQ(xAt, rxLoaded.GetPosition());
        Tolva_Chunk_Memory_Stream xCreate(1024u);
        rxLoaded.WriteToClientCreateStream(xCreate);
        Tolva_LoadAndSave::s_bLoadingFromBuffer = false;
        Tolva_Message xMessage;
        xMessage.usMsgID = 169;
        xMessage.uEntityGuid = uGuid;
        xMessage.pData = xCreate.GetBuffer();
        xMessage.uDataSize = xCreate.GetPosition();
        std::unique_ptr<Tolva_Entity> const pxOwner(ZT_ClientEntity_Actor::Create(&xMessage));
        ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uGuid);
        ASSERT_NE(nullptr, pxClient);
        ASSERT_TRUE(pxClient->IsAIActor());
        EXPECT_EQ(bFromSave, pxClient->GetCurrentPosition() == xAt);
        EXPECT_EQ(bFromSave, pxClient->GetCurrentOrientation().GetColumn(2) == xTurned.GetColumn(2));
    }
}

// An AI's half shows its server half's published poses two frames behind
// them (its worker moves the interpolator to the last one, shown from the
// next frame): the half a saved game's load makes shows in the load's frame
// what the saved one showed and in the next what the saved one's
// interpolator held, and its server half has the saved one's last published
// pose for its worker to copy; one made at a level's start stands at the
// create's place.
TEST_F(ZTServerActorPhysicsHandler, AnAIsHalfMadeByALoadShowsOnFromTheSavedHalfsPoses)
{
    Tolva_Vector_3 const xShown(1.0f, 0.0f, -11.0f), xHeld(1.0f, 0.0f, -11.05f), xPublished(1.0f, 0.0f, -11.1f);
    Actor& rxSaved = Make(5107);
    rxSaved.MakeAI(999);
    rxSaved.TeleportTo(xPublished, Tolva_Matrix_3x3(), false);
    rxSaved.PublishPose();
    Tolva_TimersTestAccess::SetFrameNumber(70);
    Tolva_TimersTestAccess::SetServerAbsoluteTime(4.7f);
    Tolva_Chunk_Memory_Stream xRecord(4096u);
    {
        ZT_ClientEntity_Actor xClient(ZT_ClientEntity_Actor::kusClassID, 5107);
        xClient.MakeAI(999);
        xClient.TeleportTo(xShown, Tolva_Matrix_3x3());
        Tolva_TimersTestAccess::SetFrameNumber(71);
        Tolva_TimersTestAccess::SetServerAbsoluteTime(4.7333f);
        Tolva_Vector_3 const xVelocity(0.0f, 0.0f, -1.5f);
        xClient.TeleportInterpolatorFromNextFrame(xHeld, Tolva_Quat(), 4.7333f, &xVelocity);
        ASSERT_EQ(xShown, xClient.GetCurrentPosition());
        rxSaved.WriteToChunkStream(xRecord);
    }
    struct Unset
    {
        ~Unset() { Tolva_LoadAndSave::s_bLoadingFromBuffer = false; }
    } const xUnset;
    for (bool bFromSave : {true, false})
    {
        SCOPED_TRACE(bFromSave ? "read from a save" : "a level's start");
        Tolva_TimersTestAccess::SetFrameNumber(bFromSave ? 81 : 91);
        unsigned int const uGuid = bFromSave ? 5108u : 5109u;
        Actor& rxLoaded = Make(uGuid);
        Tolva_LoadAndSave::s_bLoadingFromBuffer = bFromSave;
        Tolva_Chunk_Memory_Stream xIn(xRecord.GetBuffer(), xRecord.GetPosition());
        ASSERT_TRUE(rxLoaded.ReadFromChunkStream(xIn));
        ASSERT_TRUE(rxLoaded.GetPublishedPose().bValid);
        EXPECT_EQ(xPublished, rxLoaded.GetPublishedPose().xPosition);
        Tolva_Chunk_Memory_Stream xCreate(1024u);
        rxLoaded.WriteToClientCreateStream(xCreate);
        Tolva_LoadAndSave::s_bLoadingFromBuffer = false;
        Tolva_Message xMessage;
        xMessage.usMsgID = 169;
        xMessage.uEntityGuid = uGuid;
        xMessage.pData = xCreate.GetBuffer();
        xMessage.uDataSize = xCreate.GetPosition();
        std::unique_ptr<Tolva_Entity> const pxOwner(ZT_ClientEntity_Actor::Create(&xMessage));
        ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uGuid);
        ASSERT_NE(nullptr, pxClient);
        ASSERT_TRUE(pxClient->IsAIActor());
        EXPECT_EQ(bFromSave, pxClient->GetCurrentPosition() == xShown);
        Tolva_TimersTestAccess::SetFrameNumber(bFromSave ? 82 : 92);
        EXPECT_EQ(bFromSave, pxClient->GetCurrentPosition() == xHeld);
    }
}

// Releasing the handler takes the body with it and keeps the actor's last
// pose; each way an actor lets its handler go destroys the body once.
TEST_F(ZTServerActorPhysicsHandler, ReleasingTheHandlerTakesTheBodyAndKeepsThePose)
{
    struct Case
    {
        char const* szName;
        void (*pfnRelease)(Actor&);
    };
    Case const kaxCases[] = {
        {"deleted", [](Actor& rxActor) { ZT_Actor_Neighbours::Get().DeletePhysicsHandler(rxActor); }},
        {"shut down", [](Actor& rxActor) { rxActor.PreDestructionShutdown(); }},
        {"a player's client half moves it", [](Actor& rxActor) { rxActor.MakePlayer(1000); }},
    };
    unsigned int uGuid = 5110;
    for (Case const& rxCase : kaxCases)
    {
        Actor& rxActor = Make(uGuid++);
        rxActor.TeleportTo(Tolva_Vector_3(1.0f, -2.0f, 3.0f), Tolva_Matrix_3x3(), false);
        int const iBody = rxActor.GetPhysicsObject()->GetHandle();
        rxCase.pfnRelease(rxActor);
        EXPECT_EQ(nullptr, rxActor.GetOwnPhysicsHandler()) << rxCase.szName;
        EXPECT_EQ(nullptr, rxActor.GetPhysicsObject()) << rxCase.szName;
        EXPECT_FALSE(IsAlive(iBody)) << rxCase.szName;
        EXPECT_FLOAT_EQ(3.0f, rxActor.GetPosition().z) << rxCase.szName;
    }
    // An actor deleted without a shutdown: its physical object destroys the
    // body, the handler goes first without touching it.
    Actor& rxDeleted = Make(5120);
    int const iBody = rxDeleted.GetPhysicsObject()->GetHandle();
    m_axActors.pop_back();
    EXPECT_FALSE(IsAlive(iBody));
}

// A player handed to AI control borrows its client half's handler and body
// (its own handler goes) and gives them back whole; asking twice changes
// nothing; a server half shut down while it holds them takes the body with
// it, and the client half is left without a handler, never a dangling one.
TEST_F(ZTServerActorPhysicsHandler, AConvertedPlayersClientHandlerIsLentAndGivenBackWhole)
{
    Actor& rxActor = Make(5160);
    ZT_Settings::s_bIsServer = false;   // a client half with a body of its own
    ZT_ClientEntity_Actor xClient(ZT_ClientEntity_Actor::kusClassID, 5160);
    ZT_Settings::s_bIsServer = true;
    Handler* const pxClientHandler = xClient.GetPhysicsObjectHandler();
    ASSERT_NE(nullptr, pxClientHandler);
    Body* const pxClientBody = pxClientHandler->GetPhysicsObject();
    ASSERT_NE(nullptr, pxClientBody);
    int const iClientBody = pxClientBody->GetHandle();
    int const iOwnBody = rxActor.GetPhysicsObject()->GetHandle();
    ZT_Actor_Neighbours& rxNeighbours = ZT_Actor_Neighbours::Get();
    for (int i = 0; i < 2; ++i)
    {
        rxNeighbours.HandOverClientPhysics(rxActor, true);
        EXPECT_EQ(nullptr, xClient.GetPhysicsObjectHandler());
        EXPECT_EQ(pxClientHandler, rxActor.GetOwnPhysicsHandler());
        EXPECT_EQ(pxClientBody, rxActor.GetPhysicsObject());
        EXPECT_TRUE(rxActor.HasClientPhysicsHandler());
        ExpectFollows(rxActor);
    }
    EXPECT_FALSE(IsAlive(iOwnBody));
    for (int i = 0; i < 2; ++i)
    {
        rxNeighbours.HandOverClientPhysics(rxActor, false);
        EXPECT_EQ(pxClientHandler, xClient.GetPhysicsObjectHandler());
        EXPECT_EQ(pxClientBody, pxClientHandler->GetPhysicsObject());
        EXPECT_TRUE(pxClientHandler->OwnsBody());
        EXPECT_EQ(nullptr, rxActor.GetOwnPhysicsHandler());
        EXPECT_EQ(nullptr, rxActor.GetPhysicsObject());
        EXPECT_TRUE(IsAlive(iClientBody));
    }
    // A sequence takes the server half's handler while it has a body, the
    // client half's otherwise.
    ZT_AnimLayer_SequenceNeighbours& rxSequences = ZT_AnimLayer_SequenceNeighbours::Get();
    EXPECT_EQ(pxClientHandler, rxSequences.GetPhysicsHandler(5160));
    Actor& rxOther = Make(5161);
    EXPECT_EQ(rxOther.GetOwnPhysicsHandler(), rxSequences.GetPhysicsHandler(5161));
    rxNeighbours.HandOverClientPhysics(rxActor, true);
    EXPECT_EQ(pxClientHandler, rxSequences.GetPhysicsHandler(5160));
    rxActor.PreDestructionShutdown();
    EXPECT_FALSE(IsAlive(iClientBody));
    EXPECT_EQ(nullptr, xClient.GetPhysicsObjectHandler());
}

// The server movement's moves reach the handler: the on-ground check, a
// placed move and the body's position.
TEST_F(ZTServerActorPhysicsHandler, TheMovesGoThroughTheHandler)
{
    Actor& rxActor = Make(5130);
    ZT_ServerActor_FrameNeighbours& rxMoves = ZT_ServerActor_FrameNeighbours::Get();
    // No floor under it: in the air once the change has held 0.2 s.
    Tolva_TimersTestAccess::SetLocalScaledTime(1.0f);
    EXPECT_EQ(Handler::kuGroundAir, rxMoves.CheckOnGround(rxActor));
    Tolva_Vector_3 const xTarget(0.5f, -1.0f, 2.0f);
    rxMoves.MoveByOrientationAndPosition(rxActor, Tolva_Quat(), xTarget, false);
    Tolva_Vector_3 xBody;
    ASSERT_TRUE(rxMoves.GetBodyPosition(rxActor, xBody));
    EXPECT_FLOAT_EQ(xTarget.x, xBody.x);
    EXPECT_FLOAT_EQ(xTarget.z, xBody.z);
    rxMoves.MoveByOrientationAndLinearVelocity(rxActor, Tolva_Quat(), Tolva_Vector_3(1.0f, 0.0f, 0.0f), false);
    EXPECT_FLOAT_EQ(1.0f, rxActor.GetPhysicsObject()->GetLinVelocity().x);
    Tolva_Quat const xTurned = Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0.0f, 1.0f, 0.0f), 0.5f);
    rxMoves.ResetHandlerOrientation(rxActor, xTurned);
    EXPECT_FLOAT_EQ(xTurned.y, rxActor.GetOwnPhysicsHandler()->GetOrientationPassedIntoPhysics().y);
}

// The client half's drivers, as it set them aside, choose the server
// movement's mode, and each mode moves the actor's own body: a sequence
// placing it directly, a sequence handing a velocity, no sequence (the
// animation's root motion); a sequence that does not position the body
// leaves it to the animation too.
TEST_F(ZTServerActorPhysicsHandler, TheClientsDriversMoveTheServersBody)
{
    struct Case
    {
        char const* szName;
        bool bSequence;
        bool bPositionSet;
        bool bVelocityMode;
        bool bExpectPlaced;
        float fExpectedVelocityX;
    };
    Case const kaxCases[] = {
        {"sequence sets the position", true, true, false, true, 0.0f},
        {"sequence hands a velocity", true, false, true, false, 2.0f},
        {"no sequence: the animation", false, false, false, false, 1.5f},
        {"sequence positions nothing", true, false, false, false, 1.5f},
    };
    ClientDrivers xClient;
    ZT_ClientActor_FrameNeighbours::Set(&xClient);
    Tolva_Vector_3 const xPlace(4.0f, -1.0f, 6.0f);
    unsigned int uGuid = 5140;
    std::vector<std::unique_ptr<ZT_ClientEntity_Actor>> axClients;
    for (Case const& rxCase : kaxCases)
    {
        Actor& rxActor = Make(uGuid);
        axClients.emplace_back(new ZT_ClientEntity_Actor(ZT_ClientEntity_Actor::kusClassID, uGuid++));
        xClient.m_bSequence = rxCase.bSequence;
        xClient.m_xControl = ZT_ClientActor_FrameNeighbours::SequenceControl();
        xClient.m_xControl.bPositionUsed = rxCase.bPositionSet || rxCase.bVelocityMode;
        xClient.m_xControl.bPositionSet = rxCase.bPositionSet;
        xClient.m_xControl.bVelocityMode = rxCase.bVelocityMode;
        xClient.m_xControl.bOrientationSet = true;
        xClient.m_xControl.xPosition = xPlace;
        xClient.m_xControl.xVelocity = Tolva_Vector_3(2.0f, 0.0f, 0.0f);
        xClient.m_xAnimation = Tolva_Vector_3(1.5f, 0.0f, 0.0f);
        axClients.back()->SetAsideServerFacts();
        rxActor.UpdateMovement();
        Body const& rxBody = *rxActor.GetPhysicsObject();
        if (rxCase.bExpectPlaced)
        {
            EXPECT_FLOAT_EQ(xPlace.x, rxBody.GetPosition().x) << rxCase.szName;
            EXPECT_FLOAT_EQ(xPlace.z, rxBody.GetPosition().z) << rxCase.szName;
        }
        else
            EXPECT_FLOAT_EQ(0.0f, rxBody.GetPosition().x) << rxCase.szName;
        EXPECT_FLOAT_EQ(rxCase.fExpectedVelocityX, rxBody.GetLinVelocity().x) << rxCase.szName;
    }
    axClients.clear();
    ZT_ClientActor_FrameNeighbours::Set(nullptr);
}

// The drivers as the client half set them aside: nothing without an animation
// handler, a move or a sequence; a sequence's positioning kind, rotation
// switch and gravity as its control gives them.
TEST_F(ZTServerActorPhysicsHandler, TheDriversReadTheClientsSequence)
{
    ClientDrivers xClient;
    ZT_ClientActor_FrameNeighbours::Set(&xClient);
    ZT_ClientEntity_Actor xHalf(ZT_ClientEntity_Actor::kusClassID, 5150);
    ZT_ServerActor_FrameNeighbours& rxNeighbours = ZT_ServerActor_FrameNeighbours::Get();
    ZT_ServerActor_FrameNeighbours::MovementDrivers xDrivers;
    EXPECT_FALSE(rxNeighbours.GetMovementDrivers(xHalf, xDrivers));
    struct Case
    {
        bool bPositionSet;
        bool bVelocityMode;
        bool bOrientationSet;
        bool bNoGravity;
        int iExpectedPositioning;
    };
    Case const kaxCases[] = {
        {true, false, true, false, 2},
        {false, true, false, true, 1},
        {false, false, false, false, 0},
    };
    xClient.m_bSequence = true;
    for (Case const& rxCase : kaxCases)
    {
        xClient.m_xControl.bPositionUsed = rxCase.bPositionSet || rxCase.bVelocityMode;
        xClient.m_xControl.bPositionSet = rxCase.bPositionSet;
        xClient.m_xControl.bVelocityMode = rxCase.bVelocityMode;
        xClient.m_xControl.bOrientationSet = rxCase.bOrientationSet;
        xClient.m_xControl.bNoGravity = rxCase.bNoGravity;
        xHalf.SetAsideServerFacts();
        ASSERT_TRUE(rxNeighbours.GetMovementDrivers(xHalf, xDrivers));
        EXPECT_TRUE(xDrivers.bSequenceManager);
        EXPECT_FALSE(xDrivers.bMove);
        EXPECT_FALSE(xDrivers.bBodyRig);
        EXPECT_EQ(rxCase.bPositionSet || rxCase.bVelocityMode, xDrivers.bSequencePositions);
        EXPECT_EQ(rxCase.iExpectedPositioning, xDrivers.iPositioning);
        EXPECT_EQ(rxCase.bOrientationSet ? 1u : 0u, xDrivers.uRotationSwitch);
        EXPECT_EQ(rxCase.bNoGravity, xDrivers.bNoGravity);
        EXPECT_FALSE(xDrivers.bAbortRequested);
    }
    ZT_ClientActor_FrameNeighbours::Set(nullptr);
}

// The server half's threaded movement reads what its client half set aside
// before the workers' entity step, never the live client its own
// threaded update writes meanwhile: nothing moves the body before the first
// setting aside, and each later change of the client's sequence or
// animation waits for the next one.
TEST_F(ZTServerActorPhysicsHandler, TheServerHalfMovesOnWhatItsClientSetAside)
{
    ClientDrivers xClient;
    ZT_ClientActor_FrameNeighbours::Set(&xClient);
    Actor& rxActor = Make(5160);
    ZT_ClientEntity_Actor xHalf(ZT_ClientEntity_Actor::kusClassID, 5160);
    Body const& rxBody = *rxActor.GetPhysicsObject();
    // A sequence handing a velocity, with an animation of its own.
    xClient.m_bSequence = true;
    xClient.m_xControl.bPositionUsed = xClient.m_xControl.bVelocityMode = true;
    xClient.m_xControl.bOrientationSet = true;
    xClient.m_xControl.xVelocity = Tolva_Vector_3(2.0f, 0.0f, 0.0f);
    xClient.m_xAnimation = Tolva_Vector_3(1.5f, 0.0f, 0.0f);
    rxActor.UpdateMovement();
    EXPECT_FLOAT_EQ(0.0f, rxBody.GetLinVelocity().x);
    struct Step
    {
        char const* szName;
        bool bSetAside;        // the step before the workers' entity step ran
        bool bLiveSequence;    // what the client's threaded update then shows
        float fLiveAnimation;
        float fExpectedVelocityX;
    } const kaxSteps[] = {
        {"the sequence set aside", true, false, 3.0f, 2.0f},
        {"still the sequence set aside", false, false, 4.0f, 2.0f},
        {"no sequence, the animation set aside", true, true, 5.0f, 4.0f},
        {"the animation set aside while a sequence plays live", false, true, 5.0f, 4.0f},
        {"the sequence set aside again", true, true, 5.0f, 2.0f},
    };
    for (Step const& rxStep : kaxSteps)
    {
        if (rxStep.bSetAside)
            ZT_ClientEntity_Actor::SetAsideAllServerFacts();
        xClient.m_bSequence = rxStep.bLiveSequence;
        xClient.m_xAnimation = Tolva_Vector_3(rxStep.fLiveAnimation, 0.0f, 0.0f);
        rxActor.UpdateMovement();
        EXPECT_FLOAT_EQ(rxStep.fExpectedVelocityX, rxBody.GetLinVelocity().x) << rxStep.szName;
    }
    ZT_ClientActor_FrameNeighbours::Set(nullptr);
}

// The local player's locked controls stop its body unless a sequence places
// it or it is in a context move (its layer plays the context sequence).
class ContextSequenceDrivers final : public ZT_ClientActor_FrameNeighbours
{
public:
    bool GetSequenceControl(ZT_ClientEntity_Actor const&, SequenceControl& rxControl) override
    {
        rxControl.bPositionSet = m_bPlaced;
        return m_bPlaced;
    }
    bool IsContextSequenceInProgress(ZT_ClientEntity_Actor const&) override { return m_bContext; }
    bool m_bPlaced = false;
    bool m_bContext = false;
};

TEST_F(ZTServerActorPhysicsHandler, LockedControlsLetAContextMoveOrAPlacingSequenceMove)
{
    ContextSequenceDrivers xDrivers;
    ZT_ClientActor_FrameNeighbours::Set(&xDrivers);
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 6101);
    xActor.SetLocalPlayer(true);
    ZT_Player xPlayer(6100);
    ZT_Actor_InputHandler xInput(6100);
    xPlayer.SetInputHandler(&xInput);
    xPlayer.SetActor(6101, &xActor);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    ZT_Actor_PhysicsObjectHandler_Neighbours const& rxDefaults = ZT_Actor_PhysicsObjectHandler_Neighbours::Get();
    ASSERT_NE(nullptr, xActor.GetInputHandler());
    ASSERT_TRUE(xActor.GetInputHandler()->GetAreControlsDisabled()) << "a new handler starts locked";
    struct Case
    {
        bool bPlaced;
        bool bContext;
        bool bLocked;
    };
    for (Case const& rxCase : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}, Case{true, true, false}})
    {
        xDrivers.m_bPlaced = rxCase.bPlaced;
        xDrivers.m_bContext = rxCase.bContext;
        EXPECT_EQ(rxCase.bLocked, rxDefaults.ArePlayerControlsLocked()) << rxCase.bPlaced << " " << rxCase.bContext;
    }
    xActor.GetInputHandler()->DisableControlSafetyLock();
    EXPECT_FALSE(rxDefaults.ArePlayerControlsLocked()) << "controls free";
    ZT_Game_Core::SetLocalPlayer(nullptr);
    xPlayer.SetInputHandler(nullptr);
    ZT_ClientActor_FrameNeighbours::Set(nullptr);
}
} // namespace zt_serverentity_actor_physicshandler_test

namespace zt_serverentity_actor_physicshandler_test
{
// A dead body's resting place is free when a body-sized box (0.6 wide, 0.3
// high above the place, 1.2 long) there meets no level face: the floor at
// y 0 (x and z within 4 m) blocks a place 0.1 m below it, and turning the
// body a quarter round brings its length over the floor's edge.
TEST_F(ZTServerActorPhysicsHandler, ADeadBodysRestingPlaceIsTestedWithABodySizedBox)
{
    tolva_test::SetFloor();
    Actor& rxActor = Make(5201);
    ZT_Actor_Neighbours const& rxDefault = ZT_Actor_Neighbours::Get();
    Tolva_Matrix_3x3 const xAlongX(0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f);
    struct Case
    {
        char const* szWhat;
        Tolva_Vector_3 xAt;
        Tolva_Matrix_3x3 xOrientation;
        bool bFree;
    };
    Case const axCases[] = {
        {"lying on the floor", Tolva_Vector_3(1.0f, -0.01f, 1.0f), Tolva_Matrix_3x3(), true},
        {"sunk into the floor", Tolva_Vector_3(1.0f, 0.1f, 1.0f), Tolva_Matrix_3x3(), false},
        {"sunk beyond the floor's edge", Tolva_Vector_3(4.4f, 0.1f, 1.0f), Tolva_Matrix_3x3(), true},
        {"turned, its length over the edge", Tolva_Vector_3(4.4f, 0.1f, 1.0f), xAlongX, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        EXPECT_EQ(rxDefault.CanPlaceBodyAt(rxActor, rxCase.xAt, rxCase.xOrientation), rxCase.bFree);
    }
    // Its own body where it lies is no obstacle.
    rxActor.TeleportTo(Tolva_Vector_3(1.0f, -0.01f, 1.0f), Tolva_Matrix_3x3(), true);
    EXPECT_TRUE(rxDefault.CanPlaceBodyAt(rxActor, Tolva_Vector_3(1.0f, -0.01f, 1.0f), Tolva_Matrix_3x3()));
}
// The falling test reads the body's contacts as the physics steps left them
// (touching down is meeting the floor or resting on something); a body held
// by outside control, or none, gives no answer.
TEST_F(ZTServerActorPhysicsHandler, TheFallingTestReadsTheBodysContacts)
{
    constexpr uint32_t kuFloor = 1u << 26;
    constexpr uint32_t kuSupported = 1u << 29;
    Actor& rxActor = Make(5210);
    ZT_ServerActor_FrameNeighbours& rxFrame = ZT_ServerActor_FrameNeighbours::Get();
    struct Case
    {
        char const* szName;
        uint32_t uFlags;
        bool bSupported, bFloor;
    } const axCases[] = {
        {"in the air", 0u, false, false},
        {"on the floor", kuFloor, false, true},
        {"resting on a box", kuSupported, true, false},
        {"both", kuFloor | kuSupported, true, true},
    };
    for (Case const& rxCase : axCases)
    {
        ASSERT_TRUE(rxActor.GetPhysicsObject()->SetContactFlags(rxCase.uFlags)) << rxCase.szName;
        ZT_ServerActor_FrameNeighbours::BodyContact xContact;
        ASSERT_TRUE(rxFrame.GetBodyContact(rxActor, xContact)) << rxCase.szName;
        EXPECT_EQ(rxCase.bSupported, xContact.bSupported) << rxCase.szName;
        EXPECT_EQ(rxCase.bFloor, xContact.bFloorContact) << rxCase.szName;
        EXPECT_EQ(rxCase.bSupported || rxCase.bFloor, xContact.bTouchedDown) << rxCase.szName;
    }
    ZT_ServerActor_FrameNeighbours::BodyContact xContact;
    rxActor.GetOwnPhysicsHandler()->EnableExternalControlPhysics(Handler::EXTCTRL_BLUEPRINT);
    EXPECT_FALSE(rxFrame.GetBodyContact(rxActor, xContact)) << "held";
    rxActor.GetOwnPhysicsHandler()->DisableExternalControlPhysics(Handler::EXTCTRL_BLUEPRINT, false);
    EXPECT_TRUE(rxFrame.GetBodyContact(rxActor, xContact)) << "let go";
    rxActor.DestroyOwnPhysicsHandler();
    EXPECT_FALSE(rxFrame.GetBodyContact(rxActor, xContact)) << "no body";
}

// Crowding: the body's box, grown in x and y alone, is blocked by another
// actor's body standing in the growth, never by its own; the answer is where
// that actor stands, and an AI walking toward it slows.
TEST_F(ZTServerActorPhysicsHandler, TheCrowdingQueryFindsAnotherActorsBodyInTheGrowth)
{
    Actor& rxWalker = Make(5220);
    Actor& rxOther = Make(5221);
    Tolva_Bounding_Box const& rxBox = rxWalker.GetPhysicsObject()->GetCollisionObject()->GetBoundingBox();
    float const fWidthX = rxBox.maxX - rxBox.minX;
    float const fWidthZ = rxBox.maxZ - rxBox.minZ;
    rxWalker.TeleportTo(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Matrix_3x3(), false);
    rxWalker.GetPhysicsObject()->GetInstance()->SetCollisionTestAABB(false);
    ZT_ServerActor_FrameNeighbours& rxFrame = ZT_ServerActor_FrameNeighbours::Get();
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xOther;
        float fGrowth;
        bool bBlocked;
    } const axCases[] = {
        {"0.1 m beside it, grown 0.25", {fWidthX + 0.1f, 0.0f, 0.0f}, 0.25f, true},
        {"0.1 m beside it, not grown", {fWidthX + 0.1f, 0.0f, 0.0f}, 0.0f, false},
        {"0.1 m ahead of it: z is not grown", {0.0f, 0.0f, fWidthZ + 0.1f}, 0.5f, false},
        {"far away", {30.0f, 0.0f, 30.0f}, 0.5f, false},
    };
    for (Case const& rxCase : axCases)
    {
        rxOther.TeleportTo(rxCase.xOther, Tolva_Matrix_3x3(), false);
        rxOther.GetPhysicsObject()->GetInstance()->SetCollisionTestAABB(false);   // as the physics step does
        Tolva_Vector_3 xAt(-1.0f, -1.0f, -1.0f);
        EXPECT_EQ(rxCase.bBlocked, rxFrame.FindBlockingActor(rxWalker, rxCase.fGrowth, xAt)) << rxCase.szName;
        if (rxCase.bBlocked)
            EXPECT_FLOAT_EQ(rxCase.xOther.x, xAt.x) << rxCase.szName;
    }
    // Blocked at a walk: toward the other the velocity slows, away it does not.
    rxOther.TeleportTo(Tolva_Vector_3(fWidthX + 0.1f, 0.0f, 0.0f), Tolva_Matrix_3x3(), false);
    rxOther.GetPhysicsObject()->GetInstance()->SetCollisionTestAABB(false);
    Tolva_Vector_3 xToward(1.0f, 0.0f, 0.0f);
    Tolva_Vector_3 xAway(-1.0f, 0.0f, 0.0f);
    rxWalker.AdjustMovementVelocityForCollisions(xToward);
    rxWalker.AdjustMovementVelocityForCollisions(xAway);
    EXPECT_FLOAT_EQ(0.8f, xToward.x);
    EXPECT_FLOAT_EQ(-1.0f, xAway.x);
    rxWalker.DestroyOwnPhysicsHandler();
    EXPECT_FALSE(rxFrame.FindBlockingActor(rxWalker, 0.25f, xToward)) << "no body";
}
// The handler's own neighbours, answering that no actor has a client half.
class NoClientHalves final : public ZT_Actor_PhysicsObjectHandler_Neighbours
{
public:
    bool HasClientHalf(unsigned int, Tolva_EntityFindCache&) const override { return false; }
};

// The movement hands the actor's handler the client half it found for its
// update: the floor adaption, which runs only for an actor with a client
// half, comes out as the handler's own look-up would, other neighbours of
// the handler are still asked, and nothing stays held after the movement.
TEST_F(ZTServerActorPhysicsHandler, AClientHalfHeldByTheMovementAnswersAsTheLookUpWould)
{
    // A floor rising 30 degrees towards +X, climbed at 2: with a client half
    // the body is pressed along gravity as well.
    float const k30 = 30.0f * 3.14159265f / 180.0f;
    Tolva_Vector_3 const xNormal(-std::sin(k30), -std::cos(k30), 0.0f);
    Tolva_Vector_3 const xWanted(2.0f, 0.0f, 0.0f);
    auto const Move = [&](Actor& rxActor) {
        Tolva_Physics_RigidBodyInstance& rxInstance = *rxActor.GetPhysicsObject()->GetInstance();
        rxInstance.SetFlags(rxInstance.GetFlags() | Tolva_Physics_RigidBodyInstance::uFLAG_REPORT_ENVIRONMENT_COLLISIONS);
        rxInstance.AddEnvironmentCollisionReport(7, Tolva_AVector3(xNormal), Tolva_AVector3());
        rxActor.GetOwnPhysicsHandler()->CalculateMovementUsingOrientationAndLinVelocity(1.0f / 30.0f, Tolva_Quat(), xWanted, true);
        return rxActor.GetPhysicsObject()->GetLinVelocity();
    };
    NoClientHalves xNoHalves;
    struct Case
    {
        char const* szName;
        bool bHalf;
        bool bHeldForItsGuid;    // else for another guid, as having no half
        bool bOtherNeighbours;   // the handler's neighbours answer none
        bool bAdapted;
    } const kaxCases[] = {
        {"a half", true, true, false, true},
        {"no half", false, true, false, false},
        {"a half, none held for another guid", true, false, false, true},
        {"a half the handler's neighbours deny", true, true, true, false},
    };
    unsigned int uGuid = 5170;
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szName);
        ++uGuid;
        Actor& rxActor = Make(uGuid);
        ASSERT_NE(nullptr, rxActor.GetOwnPhysicsHandler());
        std::unique_ptr<ZT_ClientEntity_Actor> const pxHalf(rxCase.bHalf ? new ZT_ClientEntity_Actor(ZT_ClientEntity_Actor::kusClassID, uGuid) : nullptr);
        ZT_Actor_PhysicsObjectHandler_Neighbours::Set(rxCase.bOtherNeighbours ? &xNoHalves : nullptr);
        Tolva_Vector_3 const xLookedUp = Move(rxActor);
        EXPECT_EQ(rxCase.bAdapted, !(xLookedUp == xWanted));
        Handler& rxHandler = *rxActor.GetOwnPhysicsHandler();
        rxHandler.HoldOwnerClientHalf(rxCase.bHeldForItsGuid ? uGuid : uGuid + 100, rxCase.bHeldForItsGuid ? pxHalf.get() : nullptr);
        Tolva_Vector_3 const xHeld = Move(rxActor);
        rxHandler.ForgetOwnerClientHalf();
        EXPECT_EQ(0, std::memcmp(&xLookedUp, &xHeld, sizeof(Tolva_Vector_3)));
        ZT_Actor_PhysicsObjectHandler_Neighbours::Set(nullptr);
        m_axActors.pop_back();
    }
    // The movement's hold ends with it: the half gone after, the next move
    // finds none.
    Actor& rxActor = Make(5190);
    auto pxHalf = std::make_unique<ZT_ClientEntity_Actor>(ZT_ClientEntity_Actor::kusClassID, 5190);
    rxActor.UpdateMovement();
    pxHalf.reset();
    EXPECT_EQ(xWanted, Move(rxActor));
}
} // namespace zt_serverentity_actor_physicshandler_test
