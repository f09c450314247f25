#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"

#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceData.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ActionPrompt_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Tests/Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_TestWorld.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace zt_actor_movetestshandler_interactions_test
{
typedef ZT_Actor_MoveTestsHandler Handler;
typedef ZT_Actor_MoveTestsHandler_TestWorld::World World;

// An actor at the origin facing +z (y down).
Handler MakeHandler(Tolva_Vector_3 const& rxPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f), int eStance = ZT_ACTORSTANCE_STANDING)
{
    Handler xHandler;
    Handler::ActorFrame xFrame;
    xFrame.xPosition = rxPosition;
    xFrame.iOwnHandle = 1;
    xFrame.eStance = eStance;
    xHandler.SetActorFrame(xFrame);
    return xHandler;
}

// The revive reach: 2 m across, 1 m up or down, facing the ally unless
// already reviving, and a raised line of sight that meets no wall and no
// entity but the ally.
TEST(ZT_Actor_MoveTestsHandler_Interactions, ReviveReachFacingAndSight)
{
    World xWorld;
    xWorld.AddFloor();
    Handler const xHandler = MakeHandler();
    struct Case
    {
        Tolva_Vector_3 xTarget;
        bool bReviving;
        bool bExpected;
    };
    Case const axCases[] = {
        {{0.0f, 0.0f, 1.5f}, false, true},
        {{0.0f, -1.2f, 1.0f}, false, false},   // above by more than 1 m
        {{0.0f, 1.2f, 0.5f}, false, false},    // below
        {{0.0f, 0.0f, 2.1f}, false, false},
        {{0.0f, 0.0f, -1.0f}, false, false},   // behind
        {{0.0f, 0.0f, -1.0f}, true, true},     // already reviving: the facing no longer counts
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(testing::Message() << c.xTarget.y << " " << c.xTarget.z << " reviving " << c.bReviving);
        EXPECT_EQ(c.bExpected, xHandler.CheckResuscitation(c.xTarget, 8001, c.bReviving));
    }
    // An actor in the way counts unless it is the ally itself; a wall never.
    World::Block& rxAlly = xWorld.Add({-0.3f, -1.8f, 1.2f}, {0.3f, 0.0f, 1.4f});
    rxAlly.bActor = true;
    rxAlly.uGuid = 8001;
    EXPECT_TRUE(xHandler.CheckResuscitation({0.0f, 0.0f, 1.5f}, 8001, false));
    rxAlly.uGuid = 8002;
    EXPECT_FALSE(xHandler.CheckResuscitation({0.0f, 0.0f, 1.5f}, 8001, false));
    rxAlly.bActor = false;
    rxAlly.uGuid = 999;
    EXPECT_FALSE(xHandler.CheckResuscitation({0.0f, 0.0f, 1.5f}, 8001, false));
}

// The lying direction is the second axis flattened, or the third when the
// second is vertical.
TEST(ZT_Actor_MoveTestsHandler_Interactions, BodyLyingDirection)
{
    Tolva_Matrix_3x3 xUpright;   // identity: the second axis is vertical
    Tolva_Vector_3 const xAlong = Handler::GetBodyLyingDirection(xUpright);
    EXPECT_NEAR(1.0f, xAlong.z, 1e-6f);
    Tolva_Matrix_3x3 xLying;
    xLying.SetColumn(0, Tolva_Vector_3(0.0f, 1.0f, 0.0f));
    xLying.SetColumn(1, Tolva_Vector_3(3.0f, 0.5f, 0.0f));
    xLying.SetColumn(2, Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    Tolva_Vector_3 const xAcross = Handler::GetBodyLyingDirection(xLying);
    EXPECT_NEAR(1.0f, xAcross.x, 1e-6f);
    EXPECT_FLOAT_EQ(0.0f, xAcross.y);
}

class ZT_Actor_MoveTestsHandler_BodyPickUp : public testing::Test
{
protected:
    void SetUp() override
    {
        m_xWorld.AddFloor();
        m_xWorld.SetBox(Handler::kuAIStandingBox, {{-0.3f, -1.8f, -0.3f}, {0.3f, 0.0f, 0.3f}});
        m_axVariants.push_back({0xAAAA0001u, {0.5f, 0.0f, 0.0f}});
        m_xFacts.paxVariants = &m_axVariants;
    }
    Handler::BodyCandidate Body(float fZ) const
    {
        Handler::BodyCandidate xBody;
        xBody.uGuid = 8101;
        xBody.xPosition = Tolva_Vector_3(0.0f, 0.0f, fZ);
        xBody.iPhysicsHandle = 40;
        return xBody;
    }
    World m_xWorld;
    std::vector<Handler::PickUpVariant> m_axVariants;
    Handler::BodyCheckFacts m_xFacts;
};

// A body within 2 m becomes the accessible body with a GrabBody candidate at
// the body, its lying direction and the variant; one further away, searched
// by another player or thrown and still tumbling is never offered; a
// thrown body is offered once its ragdoll sleeps.
TEST_F(ZT_Actor_MoveTestsHandler_BodyPickUp, ReachSearchersAndTumblingBodies)
{
    struct Case
    {
        float fZ;
        unsigned int uSearcher;
        bool bThrown;
        bool bSleeping;
        bool bOffered;
    };
    Case const axCases[] = {
        {1.5f, 999, false, true, true},
        {2.1f, 999, false, true, false},
        {1.5f, 8200, false, true, false},
        {1.5f, 999, true, false, false},
        {1.5f, 999, true, true, true},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(testing::Message() << "z " << c.fZ << " searcher " << c.uSearcher << " thrown " << c.bThrown);
        Handler xHandler = MakeHandler();
        Handler::BodyCandidate xBody = Body(c.fZ);
        xBody.uSearcherGuid = c.uSearcher;
        xBody.bThrown = c.bThrown;
        xBody.bRagdollSleeping = c.bSleeping;
        xHandler.CheckBody(&xBody, m_xFacts);
        EXPECT_EQ(c.bOffered ? 8101u : 999u, xHandler.GetAccessibleBodyGuid());
        EXPECT_EQ(c.bOffered, xHandler.CheckSearchCorpse({}));
        Handler::Slot const& rxSlot = xHandler.GetSlot(Handler::ACTIVATION_BODY);
        EXPECT_EQ(c.bOffered ? int(Handler::MOVE_GRAB_BODY) : int(Handler::MOVE_NONE), rxSlot.eMove);
        EXPECT_EQ(c.bThrown && !c.bSleeping, xBody.bThrown);
        if (!c.bOffered)
            continue;
        EXPECT_EQ(0xAAAA0001u, rxSlot.uParameter);
        EXPECT_EQ(8101u, rxSlot.uTargetGuid);
        EXPECT_FLOAT_EQ(c.fZ, rxSlot.xPosition.z);
        EXPECT_NEAR(1.0f, rxSlot.xDirection.z, 1e-6f);
    }
}

// A nearer body replaces the accessible one, a further one does not; the
// actor's own activity (traversal, melee, firing) or a null body clears it.
TEST_F(ZT_Actor_MoveTestsHandler_BodyPickUp, NearestBodyKeptAndActivityClears)
{
    Handler xHandler = MakeHandler();
    Handler::BodyCandidate xFar = Body(1.8f);
    xHandler.CheckBody(&xFar, m_xFacts);
    Handler::BodyCandidate xNear = Body(1.0f);
    xNear.uGuid = 8102;
    xHandler.CheckBody(&xNear, m_xFacts);
    EXPECT_EQ(8102u, xHandler.GetAccessibleBodyGuid());
    xHandler.CheckBody(&xFar, m_xFacts);
    EXPECT_EQ(8102u, xHandler.GetAccessibleBodyGuid());
    Handler::BodyCheckFacts xFiring = m_xFacts;
    xFiring.bFiring = true;
    xHandler.CheckBody(&xNear, xFiring);
    EXPECT_EQ(999u, xHandler.GetAccessibleBodyGuid());
    xHandler.CheckBody(&xNear, m_xFacts);
    xHandler.CheckBody(nullptr, m_xFacts);
    EXPECT_EQ(999u, xHandler.GetAccessibleBodyGuid());
    // No variants: nothing is offered.
    Handler::BodyCheckFacts xNone;
    xHandler.CheckBody(&xNear, xNone);
    EXPECT_EQ(999u, xHandler.GetAccessibleBodyGuid());
}

// A wall between the actor and the body: no way to it, no body.
TEST_F(ZT_Actor_MoveTestsHandler_BodyPickUp, WallBetweenBlocksTheBody)
{
    m_xWorld.Add({-2.0f, -2.5f, 0.6f}, {2.0f, 0.0f, 0.8f});
    Handler xHandler = MakeHandler();
    Handler::BodyCandidate xBody = Body(1.5f);
    xHandler.CheckBody(&xBody, m_xFacts);
    EXPECT_EQ(999u, xHandler.GetAccessibleBodyGuid());
}

// The crate's use bounds: in front (f > depth) the actor must be within
// (-e2, e1) sideways, behind within (-e1, e2); the ends offer nothing.
TEST(ZT_Actor_MoveTestsHandler_Interactions, CrateUseFromFrontAndBackOnly)
{
    Handler::CrateFacts xCrate;
    xCrate.xPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    xCrate.fExtent1 = 0.6f;
    xCrate.fExtent2 = 0.4f;
    xCrate.fDepth = 0.3f;
    xCrate.fHalfLength = 0.5f;
    xCrate.fStandOff = 0.7f;
    struct Case
    {
        Tolva_Vector_3 xActor;
        bool bUse;
        float fSide;
    };
    Case const axCases[] = {
        {{0.2f, 0.0f, 1.0f}, true, 1.0f},
        {{0.55f, 0.0f, 1.0f}, true, 1.0f},    // within e1 on the positive side
        {{-0.45f, 0.0f, 1.0f}, false, 0.0f},  // beyond -e2
        {{-0.55f, 0.0f, -1.0f}, true, -1.0f}, // within -e1 on the negative side
        {{0.45f, 0.0f, -1.0f}, false, 0.0f},  // beyond e2
        {{1.5f, 0.0f, 0.0f}, false, 0.0f},    // an end
        {{0.0f, 0.0f, 0.2f}, false, 0.0f},    // within the depth
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(testing::Message() << c.xActor.x << " " << c.xActor.z);
        Handler const xHandler = MakeHandler(c.xActor);
        Tolva_Vector_3 xDirection;
        Tolva_Vector_3 xPosition;
        ASSERT_EQ(c.bUse, xHandler.CheckCrateUse(&xCrate, xDirection, xPosition));
        if (!c.bUse)
            continue;
        EXPECT_FLOAT_EQ(std::fmin(std::fmax(c.xActor.x, -0.5f), 0.5f), xPosition.x);
        EXPECT_FLOAT_EQ(0.7f * c.fSide, xPosition.z);
        EXPECT_FLOAT_EQ(c.fSide, xDirection.z);
    }
    Tolva_Vector_3 xDirection;
    Tolva_Vector_3 xPosition;
    EXPECT_FALSE(MakeHandler().CheckCrateUse(nullptr, xDirection, xPosition));
}

// The snuff box's box grown by its use distance must hold the actor; the
// direction is the first axis towards the actor's side.
TEST(ZT_Actor_MoveTestsHandler_Interactions, SnuffBoxUse)
{
    Handler::SnuffBoxFacts xBox;
    xBox.xPosition = Tolva_Vector_3(5.0f, 0.0f, 5.0f);
    xBox.xLocalMin = Tolva_Vector_3(-0.2f, -0.5f, -0.2f);
    xBox.xLocalMax = Tolva_Vector_3(0.2f, 0.0f, 0.2f);
    xBox.fUseDistance = 0.5f;
    Tolva_Vector_3 xDirection;
    Tolva_Vector_3 xPosition;
    EXPECT_TRUE(MakeHandler({4.5f, 0.0f, 5.0f}).CheckSnuffBoxUse(&xBox, xDirection, xPosition));
    EXPECT_FLOAT_EQ(-1.0f, xDirection.x);
    EXPECT_FLOAT_EQ(5.0f, xPosition.x);
    EXPECT_TRUE(MakeHandler({5.6f, 0.0f, 5.0f}).CheckSnuffBoxUse(&xBox, xDirection, xPosition));
    EXPECT_FLOAT_EQ(1.0f, xDirection.x);
    EXPECT_FALSE(MakeHandler({5.8f, 0.0f, 5.0f}).CheckSnuffBoxUse(&xBox, xDirection, xPosition));
    EXPECT_FALSE(MakeHandler().CheckSnuffBoxUse(nullptr, xDirection, xPosition));
}

// A world whose floor may be tilted or flagged, as the static triangles
// around the actor see it.
class SlopeWorld : public World
{
public:
    void GatherTriangles(Tolva_Vector_3 const& rxCentre, Box const& rxBox, float fMargin, std::vector<Triangle>& raxOut) const override
    {
        // The blocks' faces whose own bounds meet the region.
        std::vector<Triangle> axAll;
        World::GatherTriangles(rxCentre, rxBox, fMargin, axAll);
        raxOut.clear();
        for (Triangle xTriangle : axAll)
        {
            bool bMeets = true;
            for (int i = 0; i < 3; ++i)
            {
                float const fLow = std::fmin(xTriangle.axCorner[0][i], std::fmin(xTriangle.axCorner[1][i], xTriangle.axCorner[2][i]));
                float const fHigh = std::fmax(xTriangle.axCorner[0][i], std::fmax(xTriangle.axCorner[1][i], xTriangle.axCorner[2][i]));
                bMeets = bMeets && fHigh >= rxCentre[i] + rxBox.xMin[i] - fMargin && fLow <= rxCentre[i] + rxBox.xMax[i] + fMargin;
            }
            xTriangle.usFaceFlags = m_usFlags;
            if (bMeets)
                raxOut.push_back(xTriangle);
        }
        if (m_fSlopeDegrees > 0.0f)
        {
            Triangle xSlope;
            float const fRadians = m_fSlopeDegrees * 3.14159265f / 180.0f;
            xSlope.xNormal = Tolva_Vector_3(std::sin(fRadians), -std::cos(fRadians), 0.0f);
            raxOut.push_back(xSlope);
        }
    }
    float m_fSlopeDegrees = 0.0f;
    uint16_t m_usFlags = 0;
};

// Ground on both sides and only level faces around: an AI may go down. A
// ledge behind it, a slope of 18.5 degrees or faces flagged 0x2000 stop it;
// 17 degrees is level enough.
TEST(ZT_Actor_MoveTestsHandler_Interactions, AIRoomToGoDown)
{
    Tolva_Vector_3 const xFeet(0.0f, 0.0f, 0.0f);
    Tolva_Vector_3 const xChest(0.0f, -1.2f, 0.0f);
    Tolva_Vector_3 const xForward(0.0f, 0.0f, 1.0f);
    {
        SlopeWorld xWorld;
        xWorld.AddFloor();
        EXPECT_TRUE(Handler::CanAIGoIncapacitated(xFeet, xChest, xForward));
        xWorld.m_fSlopeDegrees = 18.5f;
        EXPECT_FALSE(Handler::CanAIGoIncapacitated(xFeet, xChest, xForward));
        xWorld.m_fSlopeDegrees = 17.0f;
        EXPECT_TRUE(Handler::CanAIGoIncapacitated(xFeet, xChest, xForward));
        xWorld.m_fSlopeDegrees = 0.0f;
        xWorld.m_usFlags = 0x2000;
        EXPECT_FALSE(Handler::CanAIGoIncapacitated(xFeet, xChest, xForward));
    }
    SlopeWorld xLedge;
    xLedge.Add({-20.0f, 0.0f, -0.5f}, {20.0f, 1.0f, 20.0f});   // the ground ends 0.5 behind
    EXPECT_FALSE(Handler::CanAIGoIncapacitated(xFeet, xChest, xForward));
}

// Three rays ahead of a hanging actor: with at least two clear the legs
// dangle; one blocked ray still dangles, two do not.
TEST(ZT_Actor_MoveTestsHandler_Interactions, LegsDanglingNeedsTwoClearRays)
{
    Tolva_Matrix_3x3 xFacingZ;
    struct Case
    {
        std::vector<float> afBlockedX;   // walls in front of these rays
        bool bDangling;
    };
    Case const axCases[] = {
        {{}, true},
        {{0.0f}, true},
        {{-0.3f}, true},
        {{0.0f, 0.3f}, false},
        {{-0.3f, 0.3f}, false},
        {{-0.3f, 0.0f, 0.3f}, false},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(testing::Message() << c.afBlockedX.size() << " blocked");
        World xWorld;
        for (float const fX : c.afBlockedX)
            xWorld.Add({fX - 0.05f, -1.0f, 0.5f}, {fX + 0.05f, 1.0f, 0.6f});
        EXPECT_EQ(c.bDangling, Handler::AreLegsDangling({0.0f, 0.0f, 0.0f}, xFacingZ, -1));
    }
}

// The body-control payload: grab, throw and drop bytes, a spare byte, the
// actor's and the body's guids.
TEST(ZT_Actor_MoveTestsHandler_Interactions, BodyControlPayload)
{
    struct Case
    {
        int eMove;
        unsigned char aucBytes[3];
    };
    Case const axCases[] = {
        {Handler::MOVE_GRAB_BODY, {1, 0, 0}},
        {Handler::MOVE_THROW_BODY, {0, 1, 0}},
        {Handler::MOVE_DROP_BODY, {0, 0, 1}},
    };
    for (Case const& c : axCases)
    {
        unsigned char aucPayload[12];
        Handler::PrepareBodyControl(c.eMove, 7001, 7002, aucPayload);
        EXPECT_EQ(0, std::memcmp(aucPayload, c.aucBytes, 3));
        EXPECT_EQ(0, aucPayload[3]);
        unsigned int uActor = 0;
        unsigned int uBody = 0;
        std::memcpy(&uActor, aucPayload + 4, 4);
        std::memcpy(&uBody, aucPayload + 8, 4);
        EXPECT_EQ(7001u, uActor);
        EXPECT_EQ(7002u, uBody);
    }
    EXPECT_FALSE(Handler::AIMoveRequest(Handler::MOVE_GRAB_BODY, nullptr, 7002, nullptr, false));
}

// The AI's context moves go to the actor's layers through the brains'
// queue: the leap, vault, mantle and climb as their records on the AI's
// traversal layer; a drop only for a server actor, short or long by the
// height, its sequence pair by the actor's class value. Getting off a
// ladder without the actor, and any other move, queue nothing.
TEST(ZT_Actor_MoveTestsHandler_Interactions, AIContextMovesQueueTheirRecords)
{
    Kovo_Brain_StorageSystem::DiscardQueuedMessages();
    Tolva_Vector_3 const xAt(1.0f, 0.0f, 2.0f);
    Tolva_Vector_3 const xFacing(0.0f, 0.0f, 1.0f);
    EXPECT_TRUE(Handler::AIContextMoveRequest(Handler::MOVE_LEAP, 5400, xAt, xFacing, {}, 0, 0.0f));
    EXPECT_EQ(1u, Kovo_Brain_StorageSystem::GetNumQueuedMessages());
    struct Obstacle
    {
        int eMove;
        unsigned int uState;
    };
    for (Obstacle const& c : {Obstacle{Handler::MOVE_VAULT, 7}, Obstacle{Handler::MOVE_MANTLE_ON, 9}, Obstacle{Handler::MOVE_CLIMB_UP, 1}})
    {
        unsigned int const uIndex = Kovo_Brain_StorageSystem::GetNumQueuedMessages();
        ASSERT_TRUE(Handler::AIContextMoveRequest(c.eMove, 5400, xAt, xFacing, {}, 0, 0.0f)) << c.eMove;
        auto const* pxQueued = Kovo_Brain_StorageSystem::PeekQueuedMessage(uIndex);
        ASSERT_NE(nullptr, pxQueued);
        EXPECT_EQ(Handler::kuAITraversalLayer, pxQueued->m_uThirdWord);
        auto const* pxRecord = static_cast<ZT_AnimLayer_SequenceData_ObstacleTraversal const*>(pxQueued->m_pData);
        EXPECT_EQ(c.uState, pxRecord->m_uTraversalState) << c.eMove;
        EXPECT_EQ(xAt.z, pxRecord->m_xPosition.z);
    }
    for (int eMove : {int(Handler::MOVE_DROP_DOWN), int(Handler::MOVE_LADDER_OFF), int(Handler::MOVE_NONE), int(Handler::MOVE_GRAB_BODY)})
        EXPECT_FALSE(Handler::AIContextMoveRequest(eMove, 5400, xAt, xFacing, {}, 0, 0.0f)) << eMove;
    EXPECT_EQ(4u, Kovo_Brain_StorageSystem::GetNumQueuedMessages());

    ZT_ServerEntity_Actor xServer(ZT_ServerEntity_Actor::kusClassID, 5400);
    struct Drop
    {
        unsigned int uClassValue;
        float fHeight;
        unsigned int uSequence;
    };
    // Short below 2 m less two 0.1 m allowances.
    Drop const axDrops[] = {{0, 1.75f, 0x72C821ACu}, {0, 1.85f, 0x72C821CBu}, {1, 1.0f, 0x72C821ACu},
                            {2, 1.0f, 0xA9745578u}, {2, 3.0f, 0xAB292E17u}};
    for (Drop const& c : axDrops)
    {
        xServer.SetActorClassValue(c.uClassValue);
        unsigned int const uIndex = Kovo_Brain_StorageSystem::GetNumQueuedMessages();
        ASSERT_TRUE(Handler::AIContextMoveRequest(Handler::MOVE_DROP_DOWN, 5400, xAt, xFacing, {}, 0, c.fHeight));
        auto const* pxQueued = Kovo_Brain_StorageSystem::PeekQueuedMessage(uIndex);
        ASSERT_NE(nullptr, pxQueued);
        EXPECT_EQ(Handler::s_auMoveSequenceHashes[Handler::MOVE_DROP_DOWN], pxQueued->m_uThirdWord);
        auto const* pxRecord = static_cast<ZT_AnimLayer_SequenceData_ContextSequence_Drop const*>(pxQueued->m_pData);
        EXPECT_EQ(ZT_SEQUENCEDATA_CONTEXTSEQUENCE_DROP, pxRecord->GetType());
        EXPECT_EQ(c.uSequence, pxRecord->m_uContextMoveBlueprint) << c.uClassValue << " " << c.fHeight;
    }
    Kovo_Brain_StorageSystem::DiscardQueuedMessages();
    EXPECT_EQ(0u, Kovo_Brain_StorageSystem::GetNumQueuedMessages());
}

// The input handler's revive search: another player's actor lying
// incapacitated in reach is the target; not a standing or dead one or the
// searcher's own, and none while a body is on the shoulder. The target kept
// on the actor turns the revive move away from it.
TEST(ZT_Actor_MoveTestsHandler_Interactions, TheReviveSearchFindsAnIncapacitatedAllyInReach)
{
    World xWorld;
    xWorld.AddFloor();
    ZT_ClientEntity_Actor xReviver(ZT_ClientEntity_Actor::kusClassID, 4420);
    xReviver.SetLocalPlayer(true);
    xReviver.MakePlayer(1000);
    ASSERT_NE(nullptr, xReviver.GetHandler(ZT_ClientActor_HandlerKind::MoveTests));
    ZT_ClientEntity_PlayerInfo xOwnInfo(1000);
    xOwnInfo.Tolva_ClientEntity_ActorController::ChangePuppetGuid(4420);
    ZT_ClientEntity_Actor xAlly(ZT_ClientEntity_Actor::kusClassID, 4421);
    xAlly.TeleportTo(Tolva_Vector_3(0.0f, 0.0f, 1.5f), Tolva_Matrix_3x3());
    ZT_ClientEntity_PlayerInfo xAllyInfo(1001);
    xAllyInfo.Tolva_ClientEntity_ActorController::ChangePuppetGuid(4421);
    ZT_Actor_InputHandler_Neighbours xDefaults;
    // The HUD's action prompts, for a living player: a target found queues
    // the revive prompt.
    struct AlivePlayer : ZT_HUD_ActionPrompt_Neighbours
    {
        AlivePlayer() { Set(this); }
        ~AlivePlayer() override { Set(nullptr); }
        bool HasPlayerActor() const override { return true; }
        float GetPlayerHealth() const override { return 100.0f; }
    } const xAlive;
    using AP = ZT_HUD_NotificationPolicy_ActionPrompt;
    unsigned int const uRevivePrompt = GetPromptBPFromEnumValue(ZT_Actor_InputHandler_Neighbours::kuRevivePrompt);
    tolva_testblueprints::Add(ZT_HUD_Notification::GetBlueprintTypeHash(), uRevivePrompt);
    AP::Initialise();
    auto const prompted = [&] {
        ZT_HUD_Notification const* const pxFront = AP::GetNotificationHandler()->GetNotificationByIndex(0);
        bool const bPrompted = pxFront && pxFront->GetBlueprintHash() == uRevivePrompt;
        AP::RemoveAllNotifications();
        return bPrompted;
    };

    struct Case
    {
        char const* szName;
        unsigned int uStance;
        float fHealth;
        unsigned int uCarried;
        unsigned int uExpected;
    };
    Case const axCases[] = {
        {"incapacitated in reach", 3, 50.0f, 999, 4421},
        {"standing", 2, 50.0f, 999, 999},
        {"dead", 3, 0.0f, 999, 999},
        {"a body on the shoulder", 3, 50.0f, 4422, 999},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        xAlly.SetStance(c.uStance);
        xAlly.InitialiseHealth(c.fHealth);
        xReviver.SetCarryingBodyGuid(c.uCarried);
        EXPECT_EQ(c.uExpected, xDefaults.FindReviveTarget(&xReviver));
        EXPECT_EQ(c.uExpected != 999u, prompted());
    }
    AP::Shutdown();
    AP::Test_ResetDisplayState();
    xReviver.SetCarryingBodyGuid(999);
    xAlly.SetStance(3);
    xAlly.InitialiseHealth(50.0f);

    // Kept on the actor, the target turns the revive move away from it.
    struct Started : ZT_Actor_MoveTestsHandler_Neighbours
    {
        Started() { Set(this); }
        ~Started() override { Set(nullptr); }
        void StartSequence(ZT_ClientEntity_Actor&, unsigned int, MoveRecord const& rxRecord) override { axRecords.push_back(rxRecord); }
        std::vector<MoveRecord> axRecords;
    } xStarted;
    xDefaults.SetReviveTarget(&xReviver, xDefaults.FindReviveTarget(&xReviver));
    EXPECT_EQ(4421u, xReviver.GetReviveTargetGuid());
    xDefaults.SetResuscitating(&xReviver, true);
    EXPECT_TRUE(xDefaults.IsResuscitating(&xReviver));
    ASSERT_EQ(1u, xStarted.axRecords.size());
    EXPECT_EQ(int(Handler::MOVE_RESUSCITATE), xStarted.axRecords[0].eMove);
    EXPECT_NEAR(-1.0f, xStarted.axRecords[0].xDirection.z, 1e-5f);
    xDefaults.SetResuscitating(&xReviver, false);
    EXPECT_FALSE(xDefaults.IsResuscitating(&xReviver));

    xAllyInfo.Tolva_ClientEntity_ActorController::ChangePuppetGuid(4420);   // the searcher's own actor
    EXPECT_EQ(999u, xDefaults.FindReviveTarget(&xReviver));
    EXPECT_EQ(999u, xDefaults.FindReviveTarget(nullptr));
    Tolva_Blueprint_System::Reset(); // the prompt blueprint added above
}

// The interaction tuning from the two tuning blueprints, the rescue offsets
// from the blueprints blueprint A names (rotations in radians), and the
// pick-up variants in list order with their offsets.
TEST(ZT_Actor_MoveTestsHandler_Interactions, TuningOffsetsAndVariantsFromBlueprints)
{
    constexpr unsigned int kuType = 0x43563E73u;
    Handler::Test_Reset();
    Tolva_Blueprint& rxA = tolva_testblueprints::Add(kuType, 0x090A20D2u);
    tolva_testblueprints::Set(rxA, 0x44B8CF94u, 3.0f);
    tolva_testblueprints::Set(rxA, 0x8318E217u, 0x0000BEEFu);
    Tolva_Blueprint& rxB = tolva_testblueprints::Add(kuType, 0xCB825BC4u);
    tolva_testblueprints::Set(rxB, 0x1C9B6FBEu, 1.5f);
    Tolva_Blueprint& rxLeft = tolva_testblueprints::Add(kuType, 0x0000BEEFu);
    tolva_testblueprints::Set(rxLeft, Handler::kuOffsetParam + 1, -0.4f);
    tolva_testblueprints::Set(rxLeft, Handler::kuOffsetRotationParam, 90.0f);
    Handler::Initialise(true);
    Handler::InteractionTuning const& t = Handler::GetInteractionTuning();
    EXPECT_FLOAT_EQ(3.0f, t.fResuscitateDistanceHorizontal);
    EXPECT_FLOAT_EQ(1.0f, t.fResuscitateDistanceVertical);
    EXPECT_NEAR(-1.0f, t.fResuscitateCosineOfThresholdAngle, 1e-6f);   // absent: 180 degrees
    EXPECT_FLOAT_EQ(1.5f, t.fDistanceToWallForLegsUp);
    EXPECT_FLOAT_EQ(-0.4f, Handler::GetIncapacitatedPickupLeftOffsetVec().y);
    EXPECT_NEAR(1.5707963f, Handler::GetIncapacitatedPickupLeftOffsetRotation().y, 1e-6f);
    EXPECT_FLOAT_EQ(0.0f, Handler::GetIncapacitatedPickupRightOffsetRotation().y);

    Tolva_Blueprint& rxList = tolva_testblueprints::Add(Handler::kuPickUpVariantsType, Handler::kuPickUpVariantsBlueprint);
    tolva_testblueprints::Set(rxList, Handler::kuPickUpVariantParam, 0x00000A01u);
    tolva_testblueprints::Set(rxList, Handler::kuPickUpVariantParam, 0x00000A02u);
    tolva_testblueprints::Set(rxList, Handler::kuPickUpVariantParam, 2.0f);   // not a blueprint hash: skipped
    tolva_testblueprints::Set(tolva_testblueprints::Add(kuType, 0x00000A02u), Handler::kuOffsetParam, 0.6f);
    std::vector<Handler::PickUpVariant> axVariants;
    Handler::ReadPickUpVariants(axVariants);
    ASSERT_EQ(2u, axVariants.size());
    EXPECT_EQ(0x00000A01u, axVariants[0].uBlueprintHash);
    EXPECT_FLOAT_EQ(0.0f, axVariants[0].xOffset.x);
    EXPECT_EQ(0x00000A02u, axVariants[1].uBlueprintHash);
    EXPECT_FLOAT_EQ(0.6f, axVariants[1].xOffset.x);
    Tolva_Blueprint_System::Reset();
    Handler::Test_Reset();
}
}  // namespace zt_actor_movetestshandler_interactions_test
