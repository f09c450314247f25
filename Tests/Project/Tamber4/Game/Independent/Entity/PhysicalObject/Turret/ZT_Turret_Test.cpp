// Turrets: the field of fire on both halves, reach, mount arbitration and
// who may ask, the answers on the client half, records and create data.
#include "Project/Tamber4/Game/Independent/Core/ZT_Collision_Descriptor.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Turret/ZT_ClientEntity_Turret.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Turret/ZT_ServerEntity_Turret.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_Neighbours.h"

#include <gtest/gtest.h>

#include "Tests/Project/Tamber4/Game/Independent/Entity/ZT_EntityStreamTestSupport.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cmath>
#include <string>
#include <vector>

namespace ZT_Turret_Test
{
using Server = ZT_ServerEntity_Turret;
using Client = ZT_ClientEntity_Turret;

using ZT_EntityStreamTestSupport::View;
using Tolva_CommandConsole_TestSupport::StoredLinesContain;

// The target is fixed at 700, so a test using this helper makes its turret with that guid, while
// uEntityGuid names the actor who asks. The tests hand the message straight to HandleMessage, so
// nothing here depends on delivery.
Tolva_Message Request(unsigned short usID, unsigned int uActor, float fTime, short sMachine = Tolva_Message::kiThisMachine)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = usID;
    xMessage.uTargetGuid = 700;
    xMessage.uEntityGuid = uActor;
    xMessage.fTime = fTime;
    xMessage.sFromMachine = sMachine;
    return xMessage;
}

class ZT_TurretTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    // The console store is cleared after the base has set up, so StoredLinesContain cannot match a
    // line left by an earlier test and make a refusal check pass by accident.
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        Tolva_CommandConsole_TestSupport::ClearStore();
    }
    // The returned reference stays good when more actors are added, because the vector moves its
    // unique_ptrs and not the actors they own. An actor starts alive with 100 health; a test that
    // needs a dead one sets the health to 0 afterwards.
    ZT_ServerEntity_Actor& Actor(unsigned int uGuid, Tolva_Vector_3 const& xAt)
    {
        m_axActors.emplace_back(std::make_unique<ZT_ServerEntity_Actor>(ZT_ServerEntity_Actor::kusClassID, uGuid));
        ZT_ServerEntity_Actor& rxActor = *m_axActors.back();
        rxActor.SetMaxHealth(100.0f);
        rxActor.SetHealth(100.0f);
        rxActor.SetPosition(xAt);
        return rxActor;
    }
    // Turrets are locals of the test bodies and are gone by now. The actors go while the base's
    // server and physics still exist, and the descriptors only after the turrets, whose bodies
    // point into a descriptor's box.
    void TearDown() override
    {
        m_axActors.clear();
        ZT_Collision_Descriptor::Shutdown();  // the turrets' "Turret" descriptor
        LocalServerWithPhysics::TearDown();
    }
    std::vector<std::unique_ptr<ZT_ServerEntity_Actor>> m_axActors;
};

// The turret keeps its default orientation: forward is +Z and -Y is up. The angles are whole arcs,
// centred on forward. The point 10 ahead and 5 aside is 26.6 degrees off and inside; the one 9
// aside and 1 ahead is 83.7 degrees off and outside, which 90 degrees to either side would have
// let in.
TEST_F(ZT_TurretTest, FieldOfFireOnTheServerHalf)
{
    Server xTurret(700);
    xTurret.SetPosition(Tolva_Vector_3(1.0f, 0.0f, 1.0f));
    // Defaults: 90 degrees across, 90 up and down; the blueprint's 30 is
    // the level's usual vertical arc.
    xTurret.SetFieldsOfFire(1.5707964f, 0.5235988f);
    struct Case
    {
        // Measured from the turret, not from the world origin; the loop adds the turret's position
        // before asking.
        Tolva_Vector_3 xOffset;
        bool bInside;
        char const* szWhat;
    } const axCases[] = {
        {{5.0f, 0.0f, 10.0f}, true, "10 ahead, 5 aside"},
        {{0.0f, -5.0f, 5.0f}, false, "5 up, 5 ahead: above the vertical arc"},
        {{0.0f, 0.0f, -3.0f}, false, "behind"},
        {{0.5f, 0.0f, -10.0f}, false, "behind, nearly straight"},
        {{9.0f, 0.0f, 1.0f}, false, "far to the side"},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(rxCase.bInside, xTurret.IsPositionInFieldOfFire(xTurret.GetPosition() + rxCase.xOffset)) << rxCase.szWhat;
}

// The arcs 3.0 and 1.0 go through the create stream and arrive on the client as its two animation
// limits, so the direction checks below run against those limits and not against the server's
// values.
TEST_F(ZT_TurretTest, FieldOfFireOnTheClientHalfAndTheClampedArcs)
{
    Server xServer(700);
    xServer.SetFieldsOfFire(3.0f, 1.0f); // both above what the animations show
    Tolva_Chunk_Memory_Stream xStream(256u);
    xServer.WriteToClientCreateStream(xStream);
    Client xClient(700);
    Tolva_Chunk_Memory_Stream xIn = View(xStream);
    ASSERT_TRUE(xClient.ReadFromClientCreateStream(xIn, 0.0f));
    EXPECT_FLOAT_EQ(Client::kfMaxAnimatedTurretAngleHorizontal, xClient.GetHorizontalFieldOfFire());
    EXPECT_FLOAT_EQ(Client::kfMaxAnimatedTurretAngleVertical, xClient.GetVerticalFieldOfFire());
    // Two components of sqrt(0.5) give a unit vector, since 0.5 + 0.5 = 1; with z negative it
    // points 135 degrees away from forward.
    float const fRoot = std::sqrt(0.5f);
    EXPECT_TRUE(xClient.IsDirectionInFieldOfFire({0.0f, 0.0f, 1.0f}));
    // 0.9 radians is 51.6 degrees, and the sine and cosine of one angle keep the direction at unit
    // length.
    EXPECT_TRUE(xClient.IsDirectionInFieldOfFire({std::sin(0.9f), 0.0f, std::cos(0.9f)})) << "inside 60 degrees aside";
    EXPECT_FALSE(xClient.IsDirectionInFieldOfFire({fRoot, 0.0f, -fRoot})) << "behind";
    EXPECT_FALSE(xClient.IsDirectionInFieldOfFire({0.0f, -1.0f, 0.0f})) << "straight up";

    // Cut short: refused, the turret unchanged.
    Tolva_Chunk_Memory_Stream xShort(64u);
    // Two four-byte values, 8 bytes in all, are less than the create data needs, so the read runs
    // out part-way.
    xShort << 0u << 1.0f;
    Client xOther(701);
    Tolva_Chunk_Memory_Stream xShortIn = View(xShort);
    EXPECT_FALSE(xOther.ReadFromClientCreateStream(xShortIn, 0.0f));
    EXPECT_TRUE(StoredLinesContain("create data cut short"));
}

TEST_F(ZT_TurretTest, ReachTakesTheFirstTurretMade)
{
    Server xFirst(700);
    xFirst.SetPosition(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    Server xSecond(701);
    xSecond.SetPosition(Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    // The actor stands 0.5 from both turrets, so distance cannot decide and the one constructed
    // first is returned.
    EXPECT_EQ(700u, Server::GetTurretInUseRange(&Actor(10, {0.5f, 0.0f, 0.0f}))) << "within reach of both";
    // Here the first turret is 2.5 away and the second 1.5, so the reach lies between those two
    // distances.
    EXPECT_EQ(701u, Server::GetTurretInUseRange(&Actor(11, {2.5f, 0.0f, 0.0f})));
    // The nearer turret is 8 away. 999 stands for no turret, and a null actor gets the same
    // answer.
    EXPECT_EQ(999u, Server::GetTurretInUseRange(&Actor(12, {9.0f, 0.0f, 0.0f})));
    EXPECT_EQ(999u, Server::GetTurretInUseRange(nullptr));
}

// The rows run against one turret and build on each other: the occupier a row expects depends on
// the rows before it, so moving or removing one changes what the later ones test.
TEST_F(ZT_TurretTest, MountArbitrationByTimeAndSender)
{
    Server xTurret(700);
    Actor(10, {1.0f, 0.0f, 0.0f});
    Actor(11, {0.0f, 0.0f, 1.0f});
    Actor(12, {5.0f, 0.0f, 0.0f});
    // At half a unit he is well within reach, so his health is what gets him refused.
    ZT_ServerEntity_Actor& rxDead = Actor(13, {0.5f, 0.0f, 0.0f});
    rxDead.SetHealth(0.0f);
    struct Step
    {
        unsigned short usID;
        unsigned int uActor;
        float fTime;
        short sMachine;
        unsigned int uOccupierAfter;
        char const* szWhat;
    } const axSteps[] = {
        {Server::kusMsgMountRequest, 12, 1.0f, 0, 999, "out of reach"},
        {Server::kusMsgMountRequest, 13, 1.0f, 0, 999, "dead"},
        {Server::kusMsgMountRequest, 14, 1.0f, 0, 999, "no such actor"},
        {Server::kusMsgMountRequest, 10, 1.0f, 3, 999, "another machine speaking for the server's actor"},
        {Server::kusMsgMountRequest, 10, 2.0f, 0, 10, "granted"},
        {Server::kusMsgMountRequest, 11, 2.5f, 0, 10, "a second mount is refused"},
        {Server::kusMsgMountRequest, 10, 2.6f, 0, 10, "its own again"},
        {Server::kusMsgDismountRequest, 11, 3.0f, 0, 10, "not the occupier"},
        {Server::kusMsgDismountRequest, 10, 2.0f, 0, 10, "older than the mount"},
        {Server::kusMsgDismountRequest, 10, 3.0f, 0, 999, "dismounted"},
        {Server::kusMsgMountRequest, 11, 4.0f, 0, 11, "free again"},
    };
    // Actor 10 mounts at 2.0 and asks again at 2.6. His dismount stamped 2.0 is no later than
    // either and leaves him seated; the one stamped 3.0 frees the turret, and actor 11 can take it
    // at 4.0.
    for (Step const& rxStep : axSteps)
    {
        Tolva_Message const xMessage = Request(rxStep.usID, rxStep.uActor, rxStep.fTime, rxStep.sMachine);
        // A refused request still counts as handled, so the return value is true for each row and
        // the occupier is what tells a grant from a refusal.
        EXPECT_TRUE(xTurret.HandleMessage(&xMessage)) << rxStep.szWhat;
        EXPECT_EQ(rxStep.uOccupierAfter, xTurret.GetOccupierGuid()) << rxStep.szWhat;
    }
    EXPECT_TRUE(StoredLinesContain("not a live actor of the sender"));
    // 0x8012 forces the occupier off; the occupier's death frees it with the delay.
    Tolva_Message xForce = Request(Server::kusMsgForceDismount, 999, 5.0f);
    // The message names 999 while actor 11 is seated, so a forced dismount does not need to match
    // the occupier.
    xTurret.HandleMessage(&xForce);
    EXPECT_EQ(999u, xTurret.GetOccupierGuid());
    // This puts the dead actor straight into the seat, which a mount request would not do. Update
    // then finds him dead and empties it.
    xTurret.SetOccupierGuid(13);
    xTurret.SetReleaseDelay(4.0f);
    xTurret.Update();
    EXPECT_EQ(999u, xTurret.GetOccupierGuid());
    // The release time is the delay of 4 counted from the clock at Update; a lower bound keeps the
    // test independent of the exact clock reading.
    EXPECT_GE(xTurret.GetReleaseTime(), 4.0f);
}

TEST_F(ZT_TurretTest, ClientAnswersInTimeOrderAndShortPayloadsRefused)
{
    Client xClient(700);
    // The message only points at the payload on this lambda's stack, so the bytes are good for the
    // HandleMessage call and no longer. uBytes can claim fewer bytes than were written, which is
    // how the short answer is made. Refused answers are still reported as handled.
    auto const Answer = [&](unsigned int uActor, bool bGranted, bool bMount, float fTime, unsigned int uBytes = 8) {
        unsigned char aucPayload[ZT_TurretAnswer::kuBytes];
        ZT_TurretAnswer{uActor, bGranted, bMount}.Write(aucPayload);
        Tolva_Message xMessage;
        xMessage.usMsgID = Server::kusMsgAnswer;
        xMessage.uEntityGuid = 700;
        xMessage.pData = aucPayload;
        xMessage.uDataSize = uBytes;
        xMessage.fTime = fTime;
        EXPECT_TRUE(xClient.HandleMessage(&xMessage));
    };
    Answer(10, true, true, 2.0f);
    EXPECT_EQ(10u, xClient.GetOccupierGuid());
    Answer(11, true, true, 1.0f);
    EXPECT_EQ(10u, xClient.GetOccupierGuid()) << "an older grant is not applied";
    // Had the 7 bytes been accepted, this granted dismount would have emptied the seat, so actor
    // 10 still being there shows that nothing was taken.
    Answer(10, true, false, 3.0f, 7);
    EXPECT_EQ(10u, xClient.GetOccupierGuid()) << "7 bytes refused";
    EXPECT_TRUE(StoredLinesContain("answer of 7 bytes refused"));
    Answer(10, false, true, 3.5f);
    EXPECT_EQ(999u, xClient.GetOccupierGuid()) << "a refusal forces its own occupier off";
    Answer(11, true, true, 4.0f);
    Answer(11, true, false, 5.0f);
    EXPECT_EQ(999u, xClient.GetOccupierGuid());
    // A dismount moves the time on just as a mount does, so later answers are measured against
    // 5.0.
    EXPECT_FLOAT_EQ(5.0f, xClient.GetLastAnswerTime());
}

TEST_F(ZT_TurretTest, RecordsOfEveryVersion)
{
    Server xTurret(700);
    xTurret.SetReleaseDelay(1.5f);
    // No actor 42 exists here: the record carries the guid as stored, and reading it back does not
    // ask for a live actor.
    xTurret.SetOccupierGuid(42);
    Tolva_Chunk_Memory_Stream xStream(1024u);
    xTurret.WriteToChunkStream(xStream);
    Server xRead(701);
    Tolva_Chunk_Memory_Stream xIn = View(xStream);
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    EXPECT_FLOAT_EQ(1.5f, xRead.GetReleaseDelay());
    EXPECT_EQ(42u, xRead.GetOccupierGuid());

    // Cut short inside the turret's own fields: unchanged, a console line.
    Server xShort(703);
    Tolva_Chunk_Memory_Stream xCut = View(xStream, 2);
    EXPECT_FALSE(xShort.ReadFromChunkStream(xCut));
    // The full record holds 42 and a fresh turret 999, so a partly applied read would show here.
    EXPECT_EQ(999u, xShort.GetOccupierGuid());
    EXPECT_TRUE(StoredLinesContain("record cut short"));

    // Newer: nothing past the version word.
    Tolva_Chunk_Memory_Stream xNewer(64u);
    xNewer << 3u << 7.0f;
    Server xNew(702);
    Tolva_Chunk_Memory_Stream xNewerIn = View(xNewer);
    // Unlike the short record, a newer one counts as read. The 7.0 behind version 3 is not taken
    // for the release delay, which stays 0.
    EXPECT_TRUE(xNew.ReadFromChunkStream(xNewerIn));
    EXPECT_FLOAT_EQ(0.0f, xNew.GetReleaseDelay());
}
TEST_F(ZT_TurretTest, TheActorsNeighboursAnswerFromTheTurrets)
{
    // These objects are given no turret; they look one up by guid when asked, so their answers
    // change as turrets are made, activated and manned below.
    ZT_Actor_Neighbours xServerAnswers;
    ZT_ClientActor_DamageNeighbours xClientAnswers;
    unsigned int uUser = 5;
    EXPECT_FALSE(xServerAnswers.TurretIsActive(700)) << "no turret";
    EXPECT_FALSE(xClientAnswers.GetTurretUser(700, uUser));
    Server xServer(700);
    xServer.SetEntityActive(true);
    Client xClient(700);
    xClient.SetOccupierGuid(10);
    EXPECT_TRUE(xServerAnswers.TurretIsActive(700));
    ASSERT_TRUE(xClientAnswers.GetTurretUser(700, uUser));
    EXPECT_EQ(10u, uUser) << "the turret stands for its user";
    // The AI system's: the server turret's occupier, or the guid itself.
    Kovo_Project_Neighbours xAIAnswers;
    Kovo_Project_BrainNeighbours xBrainAnswers;
    unsigned short usClass = 0;
    // With nobody seated the two AI lookups differ: this one reports failure, while the brain's
    // hands back the turret's own guid.
    EXPECT_FALSE(xAIAnswers.GetTurretUser(700, uUser, usClass)) << "nobody on it";
    EXPECT_EQ(700u, xBrainAnswers.GetTurretUser(700));
    Actor(10, {0.0f, 0.0f, 0.0f});
    xServer.SetOccupierGuid(10);
    ASSERT_TRUE(xAIAnswers.GetTurretUser(700, uUser, usClass));
    EXPECT_EQ(10u, uUser);
    EXPECT_EQ(ZT_ServerEntity_Actor::kusClassID, usClass);
    EXPECT_EQ(10u, xBrainAnswers.GetTurretUser(700));
    EXPECT_EQ(55u, xBrainAnswers.GetTurretUser(55)) << "not a turret";
    // Deactivated: the occupier is forced off on both halves.
    xServer.SetEntityActive(false);
    EXPECT_FALSE(xServerAnswers.TurretIsActive(700));
    // The test did not touch the client turret: the server's deactivation reached it and emptied
    // its seat. The lookup still succeeds, because the turret exists, and yields 999.
    ASSERT_TRUE(xClientAnswers.GetTurretUser(700, uUser));
    EXPECT_EQ(999u, uUser);
}
// The actor brain's turret to mount: the server turret's occupier, place,
// forward axis and traverse; an unmanned turret is free to take, one manned
// by another is forgotten.
TEST_F(ZT_TurretTest, TheBrainsTurretFactsAreTheServerTurrets)
{
    Kovo_Project_BrainNeighbours xBrainAnswers;
    Kovo_Project_BrainNeighbours::TurretFacts xFacts;
    EXPECT_FALSE(xBrainAnswers.GetTurret(710, xFacts)) << "no turret";
    Server xServer(710);
    xServer.SetPosition(Tolva_Vector_3(3.0f, 0.0f, 4.0f));
    // A quarter turn about up: forward along +x.
    xServer.SetOrientation(Tolva_Matrix_3x3::FromColumns(Tolva_Vector_3(0.0f, 0.0f, -1.0f), Tolva_Vector_3(0.0f, 1.0f, 0.0f),
                                                         Tolva_Vector_3(1.0f, 0.0f, 0.0f)));
    xServer.SetFieldsOfFire(1.0f, 0.5f);
    ASSERT_TRUE(xBrainAnswers.GetTurret(710, xFacts));
    EXPECT_EQ(999u, xFacts.uUser);
    EXPECT_EQ(999u, xFacts.uMountedBy);
    EXPECT_FLOAT_EQ(3.0f, xFacts.xPosition.x);
    EXPECT_FLOAT_EQ(4.0f, xFacts.xPosition.z);
    EXPECT_NEAR(1.0f, xFacts.xForward.x, 1e-5f);
    EXPECT_NEAR(0.0f, xFacts.xForward.z, 1e-5f);
    // The traverse is the first of the two arcs set above, the horizontal one.
    EXPECT_FLOAT_EQ(1.0f, xFacts.fTraverse);
    // No actor 12 is made; the fact reported is simply the guid stored on the turret.
    xServer.SetOccupierGuid(12);
    ASSERT_TRUE(xBrainAnswers.GetTurret(710, xFacts));
    EXPECT_EQ(12u, xFacts.uUser);
}
// The turret camera's anchor is the client turret of the actor's guid.
TEST_F(ZT_TurretTest, TheTurretCameraFindsTheClientTurret)
{
    ZT_Camera_Neighbours xCameraAnswers;
    Tolva_Vector_3 xAt;
    Tolva_Matrix_3x3 xOrientation;
    EXPECT_FALSE(xCameraAnswers.FindTurret(720, xAt, xOrientation)) << "no turret";
    Client xClient(720);
    // A quarter turn about up: forward along +x.
    xClient.TeleportTo(Tolva_Vector_3(2.0f, 1.0f, -3.0f), Tolva_Matrix_3x3::FromColumns(Tolva_Vector_3(0.0f, 0.0f, -1.0f), Tolva_Vector_3(0.0f, 1.0f, 0.0f),
                                                                                      Tolva_Vector_3(1.0f, 0.0f, 0.0f)));
    ASSERT_TRUE(xCameraAnswers.FindTurret(720, xAt, xOrientation));
    EXPECT_FLOAT_EQ(2.0f, xAt.x);
    EXPECT_FLOAT_EQ(-3.0f, xAt.z);
    // Column 2 of the orientation is the forward axis, so an x of 1 shows that the quarter turn
    // came through.
    EXPECT_NEAR(1.0f, xOrientation.GetColumn(2).x, 1e-5f);
}
// The move tests' mount place is the client turret's own place and mount
// facing; the turrets an actor might walk up to are the client turrets in
// the order they were made, with their hit points and users.
TEST_F(ZT_TurretTest, TheMoveTestsMountAndCandidatesAreTheClientTurrets)
{
    ZT_Actor_MoveTestsHandler_Neighbours xAnswers;
    ZT_Actor_MoveTestsHandler_Neighbours::TurretMount xMount;
    EXPECT_FALSE(xAnswers.GetTurretMount(730, xMount)) << "no turret";
    EXPECT_FALSE(xAnswers.GetTurretMount(999, xMount));
    Tolva_Matrix_3x3 const xQuarterTurn = Tolva_Matrix_3x3::FromColumns(Tolva_Vector_3(0.0f, 0.0f, -1.0f), Tolva_Vector_3(0.0f, 1.0f, 0.0f),
                                                                        Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    Client xFree(730);
    xFree.TeleportTo(Tolva_Vector_3(2.0f, 1.0f, -3.0f), xQuarterTurn);
    xFree.InitialiseHealth(50.0f);
    // Without InitialiseHealth this turret has no hit points, yet it is still listed as a
    // candidate.
    Client xBroken(731);
    Client xManned(732);
    xManned.InitialiseHealth(50.0f);
    xManned.SetOccupierGuid(10);
    ASSERT_TRUE(xAnswers.GetTurretMount(730, xMount));
    EXPECT_FLOAT_EQ(2.0f, xMount.xPosition.x);
    EXPECT_FLOAT_EQ(1.0f, xMount.xPosition.y);
    EXPECT_FLOAT_EQ(-3.0f, xMount.xPosition.z);
    EXPECT_NEAR(1.0f, xMount.xFacing.x, 1e-5f);
    EXPECT_NEAR(0.0f, xMount.xFacing.z, 1e-5f);

    // The asking actor is himself the user of turret 732, which is listed as having a user all the
    // same.
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 10);
    // The list starts with three default entries: adding to them would give six, replacing them
    // gives three.
    std::vector<ZT_Actor_MoveTestsHandler_Neighbours::TurretCandidate> axCandidates(3);
    xAnswers.GetTurretCandidates(xActor, axCandidates);
    ASSERT_EQ(3u, axCandidates.size()) << "the list replaces what was there";
    struct Case
    {
        unsigned int uGuid;
        bool bHasHitPoints, bHasUser;
    };
    Case const axExpected[] = {{730, true, false}, {731, false, false}, {732, true, true}};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(axExpected[i].uGuid, axCandidates[i].uGuid);
        EXPECT_EQ(axExpected[i].bHasHitPoints, axCandidates[i].bHasHitPoints) << axExpected[i].uGuid;
        EXPECT_EQ(axExpected[i].bHasUser, axCandidates[i].bHasUser) << axExpected[i].uGuid;
        EXPECT_EQ(-1, axCandidates[i].iBodyHandle) << "no body";
        EXPECT_FLOAT_EQ(0.0f, axCandidates[i].fDeviation) << "no animation";
    }
    EXPECT_FLOAT_EQ(2.0f, axCandidates[0].xPosition.x);
    EXPECT_NEAR(1.0f, axCandidates[0].xOrientation.GetColumn(2).x, 1e-5f);
}
// The actor's message handling lets a turret go through the client turret:
// its own seat is cleared, another actor's is kept, no turret is nothing.
TEST_F(ZT_TurretTest, TheActorsDismountAsksTheClientTurret)
{
    ZT_ClientActor_MessageNeighbours xAnswers;
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 10);
    // Called before any turret exists, to show that an unknown guid does no harm.
    xAnswers.DismountTurret(xActor, 700);
    Client xClient(700);
    struct Case
    {
        unsigned int uOccupier, uAfter;
    };
    for (Case const& rxCase : {Case{10, 999}, Case{11, 11}, Case{999, 999}})
    {
        // The occupier is set afresh for each row, so the rows do not depend on each other.
        xClient.SetOccupierGuid(rxCase.uOccupier);
        xAnswers.DismountTurret(xActor, 700);
        EXPECT_EQ(rxCase.uAfter, xClient.GetOccupierGuid()) << rxCase.uOccupier;
    }
}

TEST_F(ZT_TurretTest, TheStaticBodyTakesTheTurretDescriptorsBoxAndIsNotPushed)
{
    Server xTurret(700);
    Tolva_Physics_Object const* const pxBody = xTurret.GetPhysicsObject();
    ASSERT_NE(nullptr, pxBody);
    ZT_Collision_Descriptor const* const pxDescriptor = ZT_Collision_Descriptor::GetDataByHash(Server::kuBlueprintType);
    ASSERT_NE(nullptr, pxDescriptor);
    // Addresses are compared, so the body has to use the descriptor's own box and not a copy; the
    // descriptor must therefore outlive the body.
    EXPECT_EQ(&pxDescriptor->GetBox(), pxBody->GetCollisionObject());
    EXPECT_EQ(0, static_cast<int>(pxBody->GetCollisionProxy()));
    EXPECT_TRUE(pxBody->GetActorsDontPushMe());
    EXPECT_EQ(Server::kuCollisionGroup, pxBody->GetCollisionGroups());
    EXPECT_EQ(700u, pxBody->GetAssociatedEntityGuid());
}
} // namespace ZT_Turret_Test
