/*
 * Drives the grenade-reaction node one update at a time against a fake world and checks the state,
 * barks, animations and searches that come out. The fixture installs the world, sets the shared
 * clock to 10 s and hands the node its record before activating it. Each test then edits the
 * world's fields, calls Update and reads back the node's state and the world's counters. The node
 * reads the world and the clock through static state, so the fixture puts both back after each
 * test. The last two tests cover the saved form, version by version and with a damaged state.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ReactToGrenade.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_Grenade.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Grenade_TestWorld.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zt_grenade_test
{
namespace react_test
{
using Node = ZT_Behaviour_BTA_ReactToGrenade;
// Differs from 999, the value the node gives while it has no grenade, so a chosen grenade can't be
// mistaken for none.
constexpr unsigned int kuGrenade = 500;
constexpr unsigned int kuThrower = 600;

class ReactToGrenadeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZT_Grenade_Neighbours::Install(&m_xWorld);
        // The clock starts well above zero so that the sound times used below, 4 to 6 s, lie in
        // the past.
        Tolva_TimersTestAccess::SetLocalScaledTime(10.0f);
        m_pxNode = static_cast<Node*>(m_xBrain.CreateBehaviour(Node::kuTypeID));
        ASSERT_NE(m_pxNode, nullptr);
        // The record must come before the activation: Activate returns false when the node holds a
        // record of another kind, as the incapacitation test shows.
        m_pxNode->HandleParams(&m_xRecord);
        ASSERT_TRUE(m_pxNode->Activate());
    }
    void TearDown() override
    {
        Kovo_Behaviour* pxNode = m_pxNode;
        m_xBrain.DestroyBehaviour(pxNode);
        // Compared only after the node is destroyed, so a search that the node still held at the
        // end of a test must have been returned by its destruction.
        EXPECT_EQ(m_xBrain.uMade, m_xBrain.uDestroyed) << "every escape search is given back";
        // The installed world is a member of this fixture and dies with it, so the static pointer
        // has to be cleared here.
        ZT_Grenade_Neighbours::Install(nullptr);
        Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
    }
    // A live grenade the AI avoids, lying at (x, 0, z) and heard there.
    void Grenade(float fX, float fZ, bool bFriendly = false)
    {
        // The projectile and its sound are two separate entries tied together by the guid: the
        // sound tells the node where to look, the projectile holds the fuse, the owner and the
        // avoid flag. Calling this again replaces both, so changes to the entry belong after the
        // call.
        ZT_Grenade_Neighbours::Projectile xProjectile;
        xProjectile.xPosition = {fX, 0.0f, fZ};
        xProjectile.fFuseLeft = 3.0f;
        xProjectile.uOwner = kuThrower;
        xProjectile.bAvoidedByAI = true;
        m_xWorld.xProjectiles[kuGrenade] = xProjectile;
        m_xWorld.xSounds[Node::kuGrenadeSound] = {xProjectile.xPosition, kuGrenade, 5.0f};
        // Friendship is set between the thrower and the soldier, not on the grenade; the
        // projectile's owner is what links the two.
        if (bFriendly)
            m_xWorld.xFriends = {kuThrower, m_xBrain.GetOwnerGuid()};
    }
    // The default step of 0.1 s is shorter than the 0.5 s look, so one plain update can leave the
    // node in REACT_LOOK, while Update(1.0f) carries it past the look within the same call.
    void Update(float fStep = 0.1f) { m_pxNode->PerFrameUpdate(fStep); }

    World m_xWorld;
    Brain m_xBrain;
    ZT_BehaviourParams_BTA_ReactToGrenade m_xRecord;
    Node* m_pxNode = nullptr;
};

TEST_F(ReactToGrenadeTest, TheSoundsHeardChooseWhetherAndHowTheSoldierReacts)
{
    struct Case
    {
        char const* szWhat;
        float fDistance;
        float fHearingRange;
        bool bFriendly, bAvoided, bStuck, bWalking;
        // The two ways of not reacting end in different states: a grenade out of range or not
        // avoided gives REACT_RECOVER, a friend's grenade too far off gives REACT_DONE.
        Node::State eState;
        bool bChosen;
    };
    // Neighbouring rows change one thing at a time. At 8 m an enemy's grenade is reacted to and a
    // friend's is not, while a friend's at 5 m is, so the limit for friends lies between 5 and 8
    // m, well inside the 20 m default.
    Case const kaxCases[] = {
        {"25 m, no hearing range: the 20 m default", 25.0f, 0.0f, false, true, false, false, Node::REACT_RECOVER, false},
        {"15 m within the default", 15.0f, 0.0f, false, true, false, false, Node::REACT_LOOK, true},
        {"25 m within a 30 m range", 25.0f, 30.0f, false, true, false, false, Node::REACT_LOOK, true},
        {"a friend's grenade 8 m away", 8.0f, 0.0f, true, true, false, false, Node::REACT_DONE, false},
        {"a friend's grenade 5 m away", 5.0f, 0.0f, true, true, false, false, Node::REACT_LOOK, true},
        {"an enemy's grenade 8 m away", 8.0f, 0.0f, false, true, false, false, Node::REACT_LOOK, true},
        {"a projectile the AI does not avoid", 5.0f, 0.0f, false, false, false, false, Node::REACT_RECOVER, false},
        {"stuck to the soldier", 0.5f, 0.0f, false, true, true, false, Node::REACT_STICKY, true},
        {"landing by a walking soldier", 5.0f, 0.0f, false, true, false, true, Node::REACT_STOP, true},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        // Activating again starts the node over from the previous row. It comes before the world
        // is replaced, so whatever the activation counts there is wiped and the checks below see
        // this row's update alone.
        ASSERT_TRUE(m_pxNode->Activate());
        // Assigns into the same object, so the address installed in SetUp stays valid while all
        // fields and counters go back to their defaults.
        m_xWorld = World();
        Grenade(0.0f, rxCase.fDistance, rxCase.bFriendly);
        m_xWorld.fHearingRange = rxCase.fHearingRange;
        // Set after Grenade, which writes a fresh projectile with the avoid flag on and would undo
        // this.
        m_xWorld.xProjectiles[kuGrenade].bAvoidedByAI = rxCase.bAvoided;
        m_xWorld.xProjectiles[kuGrenade].uStuckTo = rxCase.bStuck ? m_xBrain.GetOwnerGuid() : 999u;
        m_xWorld.xMovement.iTraversalState = rxCase.bWalking ? 1 : 0;
        Update();
        EXPECT_EQ(m_pxNode->GetState(), rxCase.eState);
        // 999 is the guid for no grenade, so a rejected grenade must not leave its guid behind.
        EXPECT_EQ(m_pxNode->GetGrenadeGuid(), rxCase.bChosen ? kuGrenade : 999u);
        EXPECT_FALSE(m_pxNode->IsFinished());
        EXPECT_EQ(m_xWorld.uStopsWithAnimation, rxCase.bWalking ? 1u : 0u);
    }
}

TEST_F(ReactToGrenadeTest, ArtilleryWithin20mStartsItsReactionThatEndsOnceNoStrikeRemains)
{
    // Counts the activation made in SetUp, which works because the world has not been replaced
    // since.
    EXPECT_EQ(m_xWorld.uStopFiring, 1u) << "the activation stops the firing and leaves cover";
    m_xWorld.xSounds[Node::kuArtillerySound] = {{0.0f, 0.0f, 21.0f}, 700, 4.0f};
    Update();
    EXPECT_EQ(m_pxNode->GetState(), Node::REACT_RECOVER) << "21 m: too far";
    EXPECT_FALSE(m_pxNode->IsArtilleryMode());

    // The first update has already moved the node to REACT_RECOVER, so it is activated again to
    // listen from the start.
    ASSERT_TRUE(m_pxNode->Activate());
    m_xWorld.xSounds[Node::kuArtillerySound] = {{0.0f, 0.0f, 19.0f}, 700, 4.0f};
    Grenade(0.0f, 5.0f);
    // Grenade gave its sound the time 5.0, already later than the artillery's 4.0; 6.0 widens the
    // gap. Both sounds are in range, so the time alone decides.
    m_xWorld.xSounds[Node::kuGrenadeSound].fTime = 6.0f; // the artillery sound is the older one: it is taken
    m_xWorld.bMovement = false;                          // nowhere to run: cower
    m_xWorld.xActor.bClient = true;
    m_xWorld.uStrikes = 1;
    Update();
    ASSERT_TRUE(m_pxNode->IsArtilleryMode());
    EXPECT_EQ(m_pxNode->GetArtilleryGuid(), 700u);
    // The artillery reaction has a bark of its own, and the list holds exactly one entry: the
    // grenade bark must not sound as well.
    EXPECT_EQ(m_xWorld.auBarks, std::vector<unsigned int>{Node::kuArtilleryBark});
    EXPECT_TRUE(m_xBrain.IsReactingToGrenade());
    EXPECT_EQ(m_xWorld.aiDressings, std::vector<int>{Node::kiDressingCower});
    // The fake never plays an animation by itself, so the test says when the cower starts and,
    // further down, when it ends.
    m_xWorld.xActor.bDressingActive = true;
    Update();
    Update();
    EXPECT_EQ(m_pxNode->GetState(), Node::REACT_RECOVER) << "a strike still lands";
    EXPECT_TRUE(m_pxNode->IsArtilleryActive());
    // With no strike left the node stops counting as reacting at once, but it finishes only when
    // the cower animation is over: REACT_WAIT_RECOVERY is the gap between the two.
    m_xWorld.uStrikes = 0;
    Update();
    EXPECT_EQ(m_pxNode->GetState(), Node::REACT_WAIT_RECOVERY);
    EXPECT_FALSE(m_xBrain.IsReactingToGrenade());
    m_xWorld.xActor.bDressingActive = false;
    Update();
    EXPECT_TRUE(m_pxNode->IsFinished());
    EXPECT_FALSE(m_pxNode->HasFailed());
}

TEST_F(ReactToGrenadeTest, TheEscapePathDecidesBetweenDivingAndCowering)
{
    struct Case
    {
        char const* szWhat;
        // The point the fake gives for the path 2 m along. With the soldier at the origin it is
        // also the direction of the escape.
        Tolva_Vector_3 xAhead;
        bool bPath, bEnds;
        // Search status: 2 is still running, 1 has succeeded, 0 has failed.
        int iSearchStatus;
        int iDressing;
    };
    // The grenade lies 5 m ahead of the soldier at the origin.
    Case const kaxCases[] = {
        {"straight away from it", {0.0f, 0.0f, -2.0f}, true, false, 1, Node::kiDressingDive},
        {"sideways, no nearer", {2.0f, 0.0f, 0.0f}, true, false, 1, Node::kiDressingDive},
        {"its first 2 m toward it", {0.0f, 0.0f, 2.0f}, true, false, 1, Node::kiDressingCower},
        {"half toward it", {1.0f, 0.0f, 1.0f}, true, false, 1, Node::kiDressingCower},
        {"no path", {}, false, false, 1, Node::kiDressingCower},
        {"a path shorter than 2 m", {0.0f, 0.0f, -1.0f}, true, true, 1, Node::kiDressingCower},
        {"a failed search", {0.0f, 0.0f, -2.0f}, true, false, 0, Node::kiDressingCower},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        // The previous row left the clock at 10.5; the reaction delay is measured from the time of
        // the new activation, so the clock goes back first.
        Tolva_TimersTestAccess::SetLocalScaledTime(10.0f);
        ASSERT_TRUE(m_pxNode->Activate());
        m_xWorld = World();
        m_xWorld.xActor.bClient = true;
        Grenade(0.0f, 5.0f);
        m_xWorld.xAhead = rxCase.xAhead;
        m_xWorld.bPath = rxCase.bPath;
        m_xWorld.bPathEnds = rxCase.bEnds;
        // A search of the soldier's own is under way, which the node has to stop before it starts
        // its escape search.
        m_xWorld.xMovement.iSearchStatus = 2;
        Update(1.0f); // looks for its 0.5 s, then searches
        ASSERT_EQ(m_pxNode->GetState(), Node::REACT_ANALYSE);
        EXPECT_TRUE(m_pxNode->HasEscapeSearch());
        EXPECT_EQ(m_xWorld.uSearches, 1u);
        // From here on the status stands for the escape search, which the node waits for in
        // REACT_ANALYSE.
        m_xWorld.xMovement.iSearchStatus = rxCase.iSearchStatus;
        Tolva_TimersTestAccess::SetLocalScaledTime(10.5f); // past the reaction delay
        Update();
        // An ASSERT, because the next line indexes the list; the same holds for the two stops
        // below.
        ASSERT_EQ(m_xWorld.aiDressings.size(), 1u);
        EXPECT_EQ(m_xWorld.aiDressings[0], rxCase.iDressing);
        EXPECT_FALSE(m_pxNode->HasEscapeSearch()) << "let go on leaving the analysis";
        ASSERT_EQ(m_xWorld.apxStoppedOnly.size(), 2u);
        EXPECT_EQ(m_xWorld.apxStoppedOnly[0], nullptr) << "the running search gives way";
        EXPECT_NE(m_xWorld.apxStoppedOnly[1], nullptr) << "the movement lets the escape search go before it is destroyed";
        if (rxCase.iDressing == Node::kiDressingDive)
        {
            // The node keeps a unit vector: (0, 0, -2) is stored as (0, 0, -1). The length of the
            // difference is compared, with room for rounding.
            Tolva_Vector_3 const xExpected = rxCase.xAhead.GetNormalised();
            EXPECT_NEAR((m_pxNode->GetDiveDirection() - xExpected).Magnitude(), 0.0f, 1e-5f);
        }
    }
}

TEST_F(ReactToGrenadeTest, TheDiveWaitsForTheReactionDelay)
{
    m_xWorld.xActor.bClient = true;
    Grenade(0.0f, 5.0f);
    m_xWorld.xAhead = {0.0f, 0.0f, -2.0f};
    Update(1.0f);
    ASSERT_EQ(m_pxNode->GetState(), Node::REACT_ANALYSE);
    // Exactly at the delay the node still waits; the clock has to be past it. The time is read
    // from the node, so the test does not depend on how the delay is chosen.
    Tolva_TimersTestAccess::SetLocalScaledTime(m_pxNode->GetAnalyseAfter());
    Update();
    EXPECT_EQ(m_pxNode->GetState(), Node::REACT_ANALYSE) << "not past the delay yet";
    Tolva_TimersTestAccess::SetLocalScaledTime(m_pxNode->GetAnalyseAfter() + 0.01f);
    Update();
    EXPECT_EQ(m_pxNode->GetState(), Node::REACT_DIVE);
}

TEST_F(ReactToGrenadeTest, AStuckGrenadeStandsACrouchingSoldierFirstThenCowers)
{
    m_xWorld.xActor.bClient = true;
    // Stance 0 is the crouch here and 2 is standing; 3, used further down, is incapacitated.
    m_xWorld.xActor.iStance = 0;
    Grenade(0.0f, 0.0f);
    m_xWorld.xProjectiles[kuGrenade].uStuckTo = m_xBrain.GetOwnerGuid();
    // The first update only asks for the stand. No animation may start from the crouch, nor while
    // the stance is still changing.
    Update();
    EXPECT_EQ(m_xWorld.uStands, 1u);
    m_xWorld.xActor.iStance = 2;
    m_xWorld.xActor.bStanceChanging = true;
    Update();
    EXPECT_TRUE(m_xWorld.aiDressings.empty()) << "waits while the stance changes";
    m_xWorld.xActor.bStanceChanging = false;
    Update();
    EXPECT_EQ(m_xWorld.aiDressings, std::vector<int>{Node::kiDressingStuck});
    m_xWorld.xActor.bDressingActive = true;
    Update();
    // One update adds two entries: the stuck animation is asked for again, then the cower follows,
    // and the node goes straight on to REACT_RECOVER.
    EXPECT_EQ(m_xWorld.aiDressings, (std::vector<int>{Node::kiDressingStuck, Node::kiDressingStuck, Node::kiDressingCower}));
    EXPECT_EQ(m_pxNode->GetState(), Node::REACT_RECOVER);
}

TEST_F(ReactToGrenadeTest, AWalkingSoldierStopsFacingTheGrenadeThenAnalyses)
{
    // The offset (3, 0, 4) has length 5, which gives the exact facing (0.6, 0, 0.8) checked below.
    Grenade(3.0f, 4.0f);
    m_xWorld.xMovement.iTraversalState = 1;
    Update();
    ASSERT_EQ(m_pxNode->GetState(), Node::REACT_STOP);
    EXPECT_NEAR((m_xWorld.xStopFacing - Tolva_Vector_3{0.6f, 0.0f, 0.8f}).Magnitude(), 0.0f, 1e-5f);
    m_xWorld.xMovement.iTraversalState = 0;
    // No longer walking is not enough: a start still pending would set the soldier moving again,
    // so the node stays in REACT_STOP until that is gone too.
    m_xWorld.xMovement.bStartPending = true;
    Update();
    EXPECT_EQ(m_pxNode->GetState(), Node::REACT_STOP) << "a start is still pending";
    m_xWorld.xMovement.bStartPending = false;
    m_xWorld.xMovement.iSearchStatus = 2;
    // One 0.1 s step leads from the stop to the analysis, so a soldier who had to stop does not
    // spend the 0.5 s look as well.
    Update();
    EXPECT_EQ(m_pxNode->GetState(), Node::REACT_ANALYSE);
    EXPECT_EQ(m_xWorld.auBarks, std::vector<unsigned int>{Node::kuGrenadeBark});
    EXPECT_EQ(m_xWorld.uSearchStops, 1u) << "the running search gives way to the escape search";
    EXPECT_TRUE(m_xBrain.IsReactingToGrenade());
}

TEST_F(ReactToGrenadeTest, AfterTheExplosionASoldierSeeingItsThreatFinishesAtOnceOthersWaitForTheirAnimation)
{
    for (bool bSees : {true, false})
    {
        SCOPED_TRACE(bSees ? "sees the threat" : "does not");
        ASSERT_TRUE(m_pxNode->Activate());
        m_xWorld = World();
        m_xWorld.xActor.bClient = true;
        // Without a movement there is nothing to search, so the single 1 s update goes through the
        // look and the analysis to the cower.
        m_xWorld.bMovement = false;
        Grenade(0.0f, 5.0f);
        // Set before the update, so the cower already counts as playing when the node recovers.
        m_xWorld.xActor.bDressingActive = true;
        Update(1.0f);
        ASSERT_EQ(m_pxNode->GetState(), Node::REACT_RECOVER) << "cowered";
        // A grenade that is gone from the world counts as exploded; no other event tells the node.
        m_xWorld.xProjectiles.clear();
        m_xWorld.bSeesThreat = bSees;
        Update();
        EXPECT_EQ(m_pxNode->IsFinished(), bSees);
        if (!bSees)
        {
            EXPECT_EQ(m_pxNode->GetState(), Node::REACT_WAIT_RECOVERY);
            m_xWorld.xActor.bDressingActive = false;
            Update();
            EXPECT_TRUE(m_pxNode->IsFinished());
        }
        EXPECT_FALSE(m_pxNode->HasFailed());
        EXPECT_FALSE(m_xBrain.IsReactingToGrenade());
        EXPECT_GE(m_xWorld.uDressingCancels, 1u);
    }
}

TEST_F(ReactToGrenadeTest, AnIncapacitatedSoldierOrARecordOfAnotherKindEndsTheReaction)
{
    Grenade(0.0f, 5.0f);
    // Checked ahead of the grenade: one lies 5 m away, yet the node finishes without choosing it.
    m_xWorld.xActor.iStance = 3;
    Update();
    EXPECT_TRUE(m_pxNode->IsFinished());
    EXPECT_EQ(m_pxNode->GetGrenadeGuid(), 999u);
    // Replaces the record given in SetUp, so the refusal comes from the record's kind and not from
    // the soldier's stance.
    m_pxNode->HandleParams(&Kovo_BehaviourParams::s_xEmptyParams);
    EXPECT_FALSE(m_pxNode->Activate()) << "not a grenade-reaction record";
}

namespace
{
std::vector<unsigned char> Bytes(Tolva_Chunk_Memory_Stream const& rxStream)
{
    // Takes only the bytes written so far, up to the stream's position, and not the whole buffer,
    // which was opened with 256 bytes.
    return {rxStream.GetBuffer(), rxStream.GetBuffer() + rxStream.GetPosition()};
}

void Append(Tolva_Chunk_Stream& rxStream, std::vector<unsigned char> const& raucBytes)
{
    // Written byte by byte so that nothing, such as a length, is put in front of the copied
    // record.
    for (unsigned char const uc : raucBytes)
        rxStream << uc;
}
} // namespace

TEST_F(ReactToGrenadeTest, SavedStatesOfEveryVersionReadTheirFields)
{
    Tolva_Chunk_Memory_Stream xBase(256u);
    // The qualified call skips the node's own override and writes the base record alone, which
    // sits between the version word and the node's fields.
    m_pxNode->Kovo_Behaviour_BTA_Base::WriteToChunkStream(xBase);
    std::vector<unsigned char> const aucBase = Bytes(xBase);
    struct Case
    {
        unsigned int uVersion;
        unsigned int uBytes; // after the base
        bool bDive, bArtillery, bGuid, bDelay;
    };
    // The sizes add up field by field: state and guid 8, the dive direction 12 more makes 20, the
    // artillery flag and position 13 more makes 33, the artillery guid 4 more makes 37, the delay
    // 4 more makes 41. Version 4 alone has one extra byte, 34, which version 5 drops again.
    constexpr Case kaxCases[] = {
        {1, 8, false, false, false, false},  {2, 20, true, false, false, false}, {3, 33, true, true, false, false},
        {4, 34, true, true, false, false},   {5, 33, true, true, false, false},  {6, 37, true, true, true, false},
        {7, 41, true, true, true, true},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.uVersion);
        Tolva_Chunk_Memory_Stream xOut(256u);
        xOut << rxCase.uVersion;
        Append(xOut, aucBase);
        // The state 4 is REACT_DIVE, then come the grenade's guid and the dive direction (0, 0,
        // -1).
        xOut << 4 << 77u << 0.0f << 0.0f << -1.0f;
        xOut << true << 1.0f << 2.0f << 3.0f;
        // The byte that only version 4 has must be read and thrown away; it is not zero, so that
        // taking it for a field would show.
        if (rxCase.uVersion == 4)
            xOut << static_cast<unsigned char>(0xEE);
        xOut << 88u << 12.5f;
        // Each row writes the fields up to version 7, and the length cuts the stream after those
        // of its own version. The leading 4 is the version word.
        unsigned int const uLength = 4 + static_cast<unsigned int>(aucBase.size()) + rxCase.uBytes;
        Brain xBrain;
        Node xNode(xBrain);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), uLength);
        ASSERT_TRUE(xNode.ReadFromChunkStream(xIn));
        EXPECT_EQ(xIn.GetPosition(), uLength) << "reads exactly its version's fields";
        EXPECT_EQ(xNode.GetState(), Node::REACT_DIVE);
        EXPECT_EQ(xNode.GetGrenadeGuid(), 77u);
        // A field that its version lacks must keep its default: zero for the vectors and the
        // delay, 999 for the guid.
        EXPECT_EQ(xNode.GetDiveDirection().z, rxCase.bDive ? -1.0f : 0.0f);
        EXPECT_EQ(xNode.IsArtilleryMode(), rxCase.bArtillery);
        EXPECT_EQ(xNode.GetArtilleryPosition().y, rxCase.bArtillery ? 2.0f : 0.0f);
        EXPECT_EQ(xNode.GetArtilleryGuid(), rxCase.bGuid ? 88u : 999u);
        EXPECT_EQ(xNode.GetAnalyseAfter(), rxCase.bDelay ? 12.5f : 0.0f);
        Tolva_Chunk_Memory_Stream xCut(xOut.GetBuffer(), uLength - 1);
        Node xCutNode(xBrain);
        EXPECT_FALSE(xCutNode.ReadFromChunkStream(xCut)) << "one byte short";
    }
    // The versions just outside 1 to 7 read successfully but leave the node as built, although a
    // valid state and the guid 77 follow in the stream.
    for (unsigned int uVersion : {0u, 8u})
    {
        SCOPED_TRACE(uVersion);
        Tolva_Chunk_Memory_Stream xOut(256u);
        xOut << uVersion;
        Append(xOut, aucBase);
        xOut << 4 << 77u;
        Node xNode(m_xBrain);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        EXPECT_TRUE(xNode.ReadFromChunkStream(xIn));
        EXPECT_EQ(xNode.GetGrenadeGuid(), 999u) << "no fields read";
    }
}

TEST_F(ReactToGrenadeTest, ASavedStateWritesBackAsItReadsAndADamagedOneStartsOver)
{
    Grenade(0.0f, 5.0f);
    m_xWorld.xActor.bClient = true;
    m_xWorld.xAhead = {0.0f, 0.0f, -2.0f};
    Update(1.0f);
    // One second after the sighting, past the reaction delay, so the next update dives and the
    // record holds a direction and a delay other than their defaults.
    Tolva_TimersTestAccess::SetLocalScaledTime(11.0f);
    Update();
    ASSERT_EQ(m_pxNode->GetState(), Node::REACT_DIVE);
    Tolva_Chunk_Memory_Stream xOut(256u);
    m_pxNode->WriteToChunkStream(xOut);
    Node xBack(m_xBrain);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xBack.ReadFromChunkStream(xIn));
    EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition());
    EXPECT_EQ(xBack.GetState(), Node::REACT_DIVE);
    EXPECT_EQ(xBack.GetGrenadeGuid(), kuGrenade);
    EXPECT_EQ(xBack.GetDiveDirection().z, -1.0f);
    EXPECT_EQ(xBack.GetAnalyseAfter(), m_pxNode->GetAnalyseAfter());

    // The state word follows the version and the base record.
    std::vector<unsigned char> aucDamaged = Bytes(xOut);
    // The fields of version 7 take 41 bytes and begin with the state, so it starts 41 bytes before
    // the end, however long the base record is.
    unsigned int const uStateAt = static_cast<unsigned int>(aucDamaged.size()) - 41;
    int const iBad = 42;
    std::memcpy(&aucDamaged[uStateAt], &iBad, 4);
    Node xDamaged(m_xBrain);
    Tolva_Chunk_Memory_Stream xDamagedIn(aucDamaged.data(), static_cast<unsigned int>(aucDamaged.size()));
    // A state out of range does not make the read fail: it returns true and the node falls back to
    // REACT_DONE.
    EXPECT_TRUE(xDamagedIn.GetPosition() == 0 && xDamaged.ReadFromChunkStream(xDamagedIn));
    EXPECT_EQ(xDamaged.GetState(), Node::REACT_DONE) << "an unknown state reads as the start";
}
} // namespace react_test
} // namespace zt_grenade_test
