// The game's gamescene nodes, attractors and splines, and the tactical
// nodes: availability, records, room bounds, attractor pulses over AI
// actors and the brain's condition test.
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_AIGoal.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_TacticalNode.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_GoalVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Node.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Spline.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tests/Fuzz/Support/Tolva_FuzzRecordBytes.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zt_gamescene_markup_test
{
using Bytes = std::vector<unsigned char>;

template <class T>
Bytes Written(T const& rxEntity)
{
    return Tolva_FuzzRecordBytes(rxEntity);
}

// Passes on the entity's own verdict and nothing more. Bytes left unread at the end do not make it
// fail.
template <class T>
bool Read(T& rxEntity, Bytes const& aucBytes)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(aucBytes.data()), static_cast<unsigned int>(aucBytes.size()));
    return rxEntity.ReadFromChunkStream(xIn);
}

// The words, then the tail.
Bytes Words(std::vector<unsigned int> const& rxWords, Bytes const& aucTail = {})
{
    // The result is cut at GetPosition, the end of what was written, and not at the size of the
    // buffer. The tail follows byte for byte, so Words({1000001u}, Written(xEngine)) is a version
    // word with an engine record directly behind it.
    Tolva_Chunk_Memory_Stream xOut(64u);
    for (unsigned int const u : rxWords)
        xOut << u;
    Bytes aucOut(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    aucOut.insert(aucOut.end(), aucTail.begin(), aucTail.end());
    return aucOut;
}

// The head is taken by value and extended, so the caller's own bytes do not change.
Bytes Cat(Bytes aucHead, Bytes const& aucTail)
{
    aucHead.insert(aucHead.end(), aucTail.begin(), aucTail.end());
    return aucHead;
}

// -------------------------------------------------------------------------
// Gamescene nodes.

TEST(ZT_GS2Node, AvailabilityFollowsReservationEnablingOccupationAndUsers)
{
    ZT_ServerNode_GS2Node xNode(ZT_ServerNode_GS2Node::kusClassID, 8300u);
    xNode.SetEntityActive(true);
    EXPECT_TRUE(xNode.IsAvailableForGuid(1u));
    xNode.EnterNode(1u);
    EXPECT_FALSE(xNode.IsAvailableForGuid(2u)) << "a user is on it";
    // The user leaves before the node is disabled, so the next refusal can come only from the
    // disabling.
    xNode.ExitNode(1u, false);
    xNode.SetEnabled(false);
    EXPECT_FALSE(xNode.IsAvailableForGuid(2u)) << "disabled";
    xNode.SetEnabled(true);
    // Reserved: only its guid, free or occupied.
    xNode.SetReservedGuid(5u);
    EXPECT_FALSE(xNode.IsAvailableForGuid(6u));
    EXPECT_TRUE(xNode.IsAvailableForGuid(5u));
    // Guid 7 is now on the node and is still refused below, while 5 is admitted although the node
    // is occupied. The reservation decides, whoever is on the node.
    xNode.EnterNode(7u);
    EXPECT_TRUE(xNode.IsAvailableForGuid(5u));
    EXPECT_FALSE(xNode.IsAvailableForGuid(7u));
    // A plain node answers to 80 but not to 82. The attractor test further down expects an
    // attractor to answer to both.
    EXPECT_TRUE(xNode.IsBaseOrDerivativeOf(80));
    EXPECT_FALSE(xNode.IsBaseOrDerivativeOf(82));
}

TEST(ZT_GS2Node, RecordsByVersion)
{
    ZT_ServerNode_GS2Node xSource(ZT_ServerNode_GS2Node::kusClassID, 8301u);
    xSource.SetPosition(Tolva_Vector_3(1.0f, -2.0f, 3.0f));
    xSource.SetTreeHash(ZT_ServerNode_GS2Node::kuInvestigateTreeHash);
    xSource.AddCondition({6u, 42u, true});
    xSource.AddCondition({1u, 4u, false});
    xSource.SetReservedGuid(42u);
    xSource.SetUsableByAI(true);
    xSource.SetEnterGuid(77u);
    // Set so that the check after the read means something: the source is occupied when written,
    // and the copy must still come up free.
    xSource.SetIsOccupied(true);
    {
        ZT_ServerNode_GS2Node xRead(ZT_ServerNode_GS2Node::kusClassID, 8302u);
        ASSERT_TRUE(Read(xRead, Written(xSource)));
        ASSERT_EQ(2u, xRead.GetConditions().size());
        EXPECT_EQ(42u, xRead.GetConditions()[0].uValue);
        EXPECT_TRUE(xRead.GetConditions()[0].bRequired);
        // The source never sets this value. The 4 is what a new node starts with, carried through
        // the record, whereas a version 1000001 record leaves 0.
        EXPECT_EQ(4u, xRead.GetNodeValue1());
        EXPECT_EQ(42u, xRead.GetReservedGuid());
        EXPECT_TRUE(xRead.IsUsableByAI());
        EXPECT_EQ(77u, xRead.GetEnterGuid());
        EXPECT_TRUE(xRead.IsInvestigatePoint());
        EXPECT_FALSE(xRead.IsOccupied()) << "unoccupied on load";
        EXPECT_TRUE(xRead.HasRoomBounds());
        EXPECT_EQ(Tolva_Vector_3(1.0f, -2.0f, 3.0f), xRead.GetPosition());
    }
    {
        // An old record: nothing read, the defaults stand.
        ZT_ServerNode_GS2Node xRead(ZT_ServerNode_GS2Node::kusClassID, 8303u);
        // At this version a lone version word is a complete record. The read succeeds although no
        // engine record follows, and even the room bounds stay absent.
        EXPECT_TRUE(Read(xRead, Words({999999u})));
        EXPECT_TRUE(xRead.GetConditions().empty());
        EXPECT_EQ(4u, xRead.GetNodeValue1());
        EXPECT_EQ(4u, xRead.GetNodeValue2());
        EXPECT_FALSE(xRead.HasRoomBounds());
    }
    {
        // 1000001: the engine record, then nothing; both values 0.
        Tolva_ServerNode_GS2Node xEngine(Tolva_ServerNode_GS2Node::kusClassID, 8304u);
        ZT_ServerNode_GS2Node xRead(ZT_ServerNode_GS2Node::kusClassID, 8305u);
        EXPECT_TRUE(Read(xRead, Words({1000001u}, Written(xEngine))));
        EXPECT_EQ(0u, xRead.GetNodeValue1());
        EXPECT_EQ(0u, xRead.GetNodeValue2());
        EXPECT_EQ(999u, xRead.GetReservedGuid());
        EXPECT_TRUE(xRead.HasRoomBounds());
    }
    // Refused: an unknown version, no game fields, a cut record, more
    // conditions than bytes.
    Tolva_ServerNode_GS2Node xEngine(Tolva_ServerNode_GS2Node::kusClassID, 8306u);
    Bytes const aucFull = Written(xSource);
    Bytes const aucCut(aucFull.begin(), aucFull.end() - 2);
    // The first record has a version the reader does not know, and the second a known version that
    // ends after the engine's part. The last announces 1000 conditions with only two words behind
    // the count, so the count has to be checked against the bytes that remain.
    for (Bytes const& rxBad : {Words({1000006u}, Written(xEngine)), Words({1000005u}, Written(xEngine)), aucCut,
                               Words({1000005u}, Cat(Written(xEngine), Words({1000u, 1u, 2u})))})
    {
        // A new node for each record, so the defaults checked below cannot be left over from
        // another case. They also show that a refused read leaves no condition or reservation
        // behind.
        ZT_ServerNode_GS2Node xRead(ZT_ServerNode_GS2Node::kusClassID, 8307u);
        EXPECT_FALSE(Read(xRead, rxBad));
        EXPECT_TRUE(xRead.GetConditions().empty());
        EXPECT_EQ(999u, xRead.GetReservedGuid());
    }
}

// The environment as walls at fixed distances along +x and -z (the node's
// first and third axes when it is not turned), nothing elsewhere.
bool WallsAlongXAndMinusZ(Tolva_LOS_InputData const* pxQuery, Tolva_LOS_OutputData* pxAnswer)
{
    float fHit = Tolva_LOS_InputData::kfUnlimited;
    // Comparing with 0.5 instead of 1 lets a direction that is slightly off its axis through
    // rounding still meet the wall.
    if (pxQuery->direction.x > 0.5f)
        fHit = 1.0f;
    else if (pxQuery->direction.z < -0.5f)
        fHit = 2.0f;
    // Reports a hit only when it is nearer than the one already in the answer and within reach. A
    // wall exactly at the reach counts: the -z wall at 2 is hit with a reach of 2 and missed with
    // 1.5.
    if (fHit >= pxAnswer->fHitDistance || fHit > pxQuery->fReach)
        return false;
    pxAnswer->fHitDistance = fHit;
    return true;
}

TEST(ZT_GS2Node, RoomBoundsFromFiveRays)
{
    // The populations are static and shared by the whole process. They are saved here and put back
    // straight after the computation, before any check, so other tests do not meet these walls.
    Tolva_LOS::Populations const xSaved = Tolva_LOS::s_xPopulations;
    Tolva_LOS::s_xPopulations.pfnEnvironment = &WallsAlongXAndMinusZ;
    ZT_ServerNode_GS2Node xNode(ZT_ServerNode_GS2Node::kusClassID, 8310u);
    xNode.SetPosition(Tolva_Vector_3(10.0f, -1.0f, 20.0f));
    xNode.AutoComputeRoomSize();
    Tolva_LOS::s_xPopulations = xSaved;
    // x: -10.5 to 1 + 0.5; y: up 10 (no roof) to 0.1; z: -(2 + 0.5) to 10.5.
    float const afExpected[6] = {10.0f - 10.5f, 10.0f + 1.5f, -1.0f - 10.0f, -1.0f + 0.1f, 20.0f - 2.5f, 20.0f + 10.5f};
    // The bounds are in world space, minimum before maximum on each axis: -0.5, 11.5, -11, -0.9,
    // 17.5 and 30.5. Up is -y, which is why the open 10 above the node lowers the y minimum. The
    // sideways rays get 0.5 added to their distance, and an open side counts as 10.
    for (unsigned int u = 0; u < 6; ++u)
        EXPECT_FLOAT_EQ(afExpected[u], xNode.GetRoomBounds()[u]) << u;
}

// -------------------------------------------------------------------------
// Attractors over AI actors.

class ZT_GS2AttractorPulse : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        m_pxAttractor = std::make_unique<ZT_ServerNode_GS2Attractor>(ZT_ServerNode_GS2Attractor::kusClassID, 8400u);
        m_pxAttractor->SetEntityActive(true);
        m_pxAttractor->SetAttractionRadius(5.0f);
        // Certainty takes luck out of the pulses, so a test can name the exact frame in which an
        // actor is pulled.
        m_pxAttractor->SetChancePercent(100.0f);
        // Set once and not advanced by the tests, so each CheckToSendPulse call stands for one
        // second.
        Tolva_TimersTestAccess::SetGameTime(1.0f);
    }
    void TearDown() override
    {
        // The attractor goes first, while the actors it may be attracting still exist. The actor
        // tree is reset once they are gone, and the base class, whose SetUp ran first, is torn
        // down last.
        m_pxAttractor.reset();
        m_axActors.clear();
        ZT_ServerEntity_Actor::ResetBVH();
        Tolva_TimersTestAccess::SetGameTime(0.0f);
        LocalServerWithPhysics::TearDown();
    }
    // An AI actor at the position facing +z, or -z with bAway.
    ZT_ServerEntity_Actor& Place(unsigned int uGuid, Tolva_Vector_3 const& rxAt, bool bAway = false)
    {
        // The fixture owns the actor from here on. The reference returned stays valid until
        // TearDown, because growing the vector moves only the pointers.
        m_axActors.emplace_back(ZT_ServerEntity_Actor::Create(uGuid));
        auto& rxActor = dynamic_cast<ZT_ServerEntity_Actor&>(*m_axActors.back());
        rxActor.SetEntityActive(true);
        // A half turn about the y axis. Both the x and z columns are negated, because turning z
        // alone would give a mirror image and not a rotation.
        Tolva_Matrix_3x3 const xAway =
            Tolva_Matrix_3x3::FromColumns(Tolva_Vector_3(-1, 0, 0), Tolva_Vector_3(0, 1, 0), Tolva_Vector_3(0, 0, -1));
        rxActor.TeleportTo(rxAt, bAway ? xAway : Tolva_Matrix_3x3(), false);
        // Must follow the teleport, so that the actor tree holds the position just given.
        ZT_ServerEntity_Actor::UpdateBVH();
        return rxActor;
    }
    // Frames of one second: the guid attracted after each.
    std::vector<unsigned int> Frames(unsigned int uCount)
    {
        // An entry of 999 means nobody was attracted after that frame. Nothing is reset here, so
        // pulse and cool-down timing run on from one call of Frames to the next.
        std::vector<unsigned int> axGuids;
        for (unsigned int u = 0; u < uCount; ++u)
        {
            m_pxAttractor->CheckToSendPulse();
            axGuids.push_back(m_pxAttractor->GetAttractedGuid());
        }
        return axGuids;
    }
    std::unique_ptr<ZT_ServerNode_GS2Attractor> m_pxAttractor;
    std::vector<std::unique_ptr<Tolva_Entity_Server>> m_axActors;
};

TEST_F(ZT_GS2AttractorPulse, ChanceFacingAndDistanceDecideTheActorPulled)
{
    Place(8501u, Tolva_Vector_3(0, 0, -1.0f), true);   // beside the node, facing away
    Place(8502u, Tolva_Vector_3(0, 0, -4.0f));         // farther, facing it
    Place(8503u, Tolva_Vector_3(0, 0, -3.0f));         // nearer, facing it
    Place(8504u, Tolva_Vector_3(0, 0, -6.0f));         // outside the radius
    m_pxAttractor->SetChancePercent(0.0f);
    // Six frames span three pulses of 2 s, so the chance is put to the test more than once.
    EXPECT_EQ(Frames(6), std::vector<unsigned int>(6, 999u)) << "chance 0 never pulls";
    m_pxAttractor->SetChancePercent(100.0f);
    // The pulse comes every 2 s: the nearest actor facing the node.
    std::vector<unsigned int> const axExpected = {999u, 8503u};
    // The first frame comes before the pulse is due. On the second, 8501 would win on distance
    // alone but faces away, 8504 at 6 is beyond the radius of 5, and 8503 at 3 beats 8502 at 4.
    EXPECT_EQ(Frames(2), axExpected);
    // The test sets no cool-down before this point, so the 60 was started by the pull itself.
    EXPECT_EQ(60.0f, m_pxAttractor->GetCoolDown());
    EXPECT_FALSE(m_pxAttractor->IsAvailableForGuid(8503u)) << "nobody while the cool-down runs";
    // Let go: the cool-down counts down only while nobody is attracted.
    m_pxAttractor->StopAttractingMe(8503u);
    m_pxAttractor->SetCoolDown(1.5f);
    // A cool-down of 1.5 takes two one-second frames to run out, 1.5 to 0.5 and then to nothing,
    // so the actor is pulled again on the third.
    EXPECT_EQ(Frames(3), (std::vector<unsigned int>{999u, 999u, 8503u}));
}

TEST_F(ZT_GS2AttractorPulse, PlayersBusyBrainsAndConditionsAreLeftAlone)
{
    ZT_ServerEntity_Actor& rxPlayer = Place(8511u, Tolva_Vector_3(0, 0, -1.0f));
    rxPlayer.SetFlags(rxPlayer.GetFlags() | ZT_ServerEntity_Actor::kuFlagPlayer);
    ZT_ServerEntity_Actor& rxBusy = Place(8512u, Tolva_Vector_3(0, 0, -2.0f));
    ASSERT_NE(nullptr, rxBusy.GetProjectBrain());
    rxBusy.GetProjectBrain()->SetGamesceneBusy(1);
    ZT_ServerEntity_Actor& rxFree = Place(8513u, Tolva_Vector_3(0, 0, -3.0f));
    // The actor farthest away is pulled, because the player at 1 and the busy actor at 2 are both
    // passed over. Only the last frame is compared, since the first comes before the pulse.
    EXPECT_EQ(Frames(2).back(), 8513u);
    // A required guid condition naming someone else: nobody.
    m_pxAttractor->StopAttractingMe(8513u);
    // The last pull started a new cool-down. Without clearing it, the four empty frames below
    // would prove nothing about the condition.
    m_pxAttractor->SetCoolDown(0.0f);
    m_pxAttractor->AddCondition({6u, 9999u, true});
    EXPECT_EQ(Frames(4), std::vector<unsigned int>(4, 999u));
    // Asks directly as well, so the empty frames are tied to the condition and not only to the
    // timing.
    EXPECT_FALSE(m_pxAttractor->IsEligible(rxFree));
}

TEST_F(ZT_GS2AttractorPulse, AVolumeReplacesTheRadius)
{
    Place(8521u, Tolva_Vector_3(0, 0, -3.0f));
    Place(8522u, Tolva_Vector_3(0, 0, -20.0f));
    auto* pxSphere = new Tolva_Volume_Sphere();
    pxSphere->m_xCentre = Tolva_Vector_3(0, 0, -20.0f);
    pxSphere->m_fRadius = 2.0f;
    m_pxAttractor->GetVolumeGroup().AddVolume(pxSphere);
    m_pxAttractor->SetVolumeCount(1);
    m_pxAttractor->SetUseVolume(true);
    // 8521 is 3 from the node and inside the radius of 5, yet the pull goes to 8522 at 20. With
    // the volume in use, only the sphere of radius 2 around z -20 counts.
    EXPECT_EQ(Frames(2).back(), 8522u);
    // The record keeps the volume and the tuning.
    ZT_ServerNode_GS2Attractor xRead(ZT_ServerNode_GS2Attractor::kusClassID, 8401u);
    ASSERT_TRUE(Read(xRead, Written(*m_pxAttractor)));
    EXPECT_TRUE(xRead.Contains(Tolva_Vector_3(0, 0, -19.0f)));
    EXPECT_TRUE(xRead.GetUseVolume());
    // The pull above started this cool-down, so the record carries its running value along with
    // the tuning.
    EXPECT_EQ(60.0f, xRead.GetCoolDown());
    EXPECT_EQ(5.0f, xRead.GetAttractionRadius());
    EXPECT_EQ(100.0f, xRead.GetChancePercent());
    EXPECT_TRUE(xRead.IsBaseOrDerivativeOf(80));
    EXPECT_TRUE(xRead.IsBaseOrDerivativeOf(82));
    EXPECT_NE(nullptr, ZT_ServerNode_GS2Node::GetList().FindEntity(8401u, true)) << "an attractor is a game node too";
    // Cut short or an unknown version: refused.
    Bytes const aucFull = Written(*m_pxAttractor);
    ZT_ServerNode_GS2Attractor xBad(ZT_ServerNode_GS2Attractor::kusClassID, 8402u);
    EXPECT_FALSE(Read(xBad, Bytes(aucFull.begin(), aucFull.end() - 1)));
    EXPECT_FALSE(Read(xBad, Words({5u})));
    // A new attractor starts at 90, while the cut record holds the fixture's 100. Finding 90 shows
    // that the refused read did not leave its chance behind.
    EXPECT_EQ(90.0f, xBad.GetChancePercent());
}

TEST_F(ZT_GS2AttractorPulse, ConditionsPassRequiredFirstThenTheOthers)
{
    ZT_ServerEntity_Actor& rxActor = Place(8531u, Tolva_Vector_3(0, 0, -1.0f));
    Kovo_Project_Brain const& rxBrain = *rxActor.GetProjectBrain();
    // The {1u, 2u} rows below are meant to miss, which relies on the brain starting in alert state
    // 0.
    ASSERT_EQ(0u, rxBrain.GetAnimAlertState());
    struct Case
    {
        std::vector<ZT_Condition> axConditions;
        bool bGuidOnly;
        bool bExpected;
    };
    // Type 6 compares the actor's guid, here 8531. The two rows with guid only set and no required
    // condition differ in one thing: with {1u, 2u} alone nothing names a guid and the node passes,
    // but once {6u, 8531u} matches, the other condition is weighed too, misses, and the node is
    // refused.
    Case const axCases[] = {
        {{}, false, true},
        {{{6u, 8531u, true}}, false, true},
        {{{6u, 1u, true}, {6u, 8531u, true}}, false, true},   // one match per type is enough
        {{{6u, 1u, true}}, false, false},
        {{{6u, 8531u, true}, {1u, 2u, true}}, false, false},  // every type present must match
        {{{1u, 2u, false}}, false, false},
        {{{1u, 2u, false}}, true, true},                      // guid only, none matched: the others do not decide
        {{{6u, 8531u, false}, {1u, 2u, false}}, true, false},
        {{{3u, 0u, true}}, false, false},                     // an unknown type never matches
    };
    for (Case const& rxCase : axCases)
    {
        // Conditions are only ever added, so each row needs a node of its own.
        ZT_ServerNode_GS2Node xNode(ZT_ServerNode_GS2Node::kusClassID, 8320u);
        for (ZT_Condition const& rxCondition : rxCase.axConditions)
            xNode.AddCondition(rxCondition);
        // The message is the row's index in axCases, counted from 0, to find the case that failed.
        EXPECT_EQ(rxCase.bExpected, rxBrain.MatchesConditionAndCriteria(xNode, rxCase.bGuidOnly, false))
            << &rxCase - axCases;
    }
    // Entering hands the actor the node's enter guid.
    ZT_ServerNode_GS2Node xNode(ZT_ServerNode_GS2Node::kusClassID, 8321u);
    xNode.SetEnterGuid(4242u);
    xNode.EnterNode(8531u);
    EXPECT_EQ(4242u, rxActor.GetGamesceneGuid());
}

// The brain's use test: the squad's goal and its volume's entry patrol nodes.
TEST_F(ZT_GS2AttractorPulse, UseTestWeighsTheSquadsGoalVolume)
{
    // The pools must be there before the squad is created, and they are shut down only after it
    // has been destroyed.
    ZT_ServerEntity_Squad::InitialiseMempools();
    ZT_ServerEntity_Actor& rxActor = Place(8541u, Tolva_Vector_3(0, 0, 0));
    Kovo_Project_Brain const& rxBrain = *rxActor.GetProjectBrain();
    std::unique_ptr<Tolva_Entity_Server> pxSquadEntity(ZT_ServerEntity_Squad::Create(8700u));
    auto& rxSquad = static_cast<ZT_ServerEntity_Squad&>(*pxSquadEntity);
    rxSquad.AddMember(8541u);
    // The squad's size matters to the attractor rows: for one member, one entry patrol node is
    // enough and none is too few.
    ASSERT_EQ(1u, rxSquad.GetStrength());
    ZT_AIGoal xGoal(8701u);
    auto pxState = std::make_unique<ZT_GoalState>();
    pxState->uGoalVolumeGuid = 8800u;
    // AddState takes over the state and returns the id that SetCurrentState needs. Goal and volume
    // are joined by guid alone, so 8800 has to be the same in the state and in xVolume.
    xGoal.SetCurrentState(xGoal.AddState(std::move(pxState)));
    ZT_ServerEntity_GoalVolume xVolume(8800u);
    auto* const pxBox = new Tolva_Volume_Sphere();
    // The centre stays where a new sphere has it, so rows with z 5 fall inside the radius of 10
    // and the row with z 50 falls outside.
    pxBox->m_fRadius = 10.0f;
    xVolume.GetShape().GetVolumeGroup()->AddVolume(pxBox);
    ZT_ServerNode_GS2Node xEntryNode(ZT_ServerNode_GS2Node::kusClassID, 8810u);  // the volume's one entry patrol node
    xEntryNode.SetUsableByAI(true);

    enum class Kind { Plain, Attractor };
    struct Case
    {
        Kind eKind;
        bool bFlagged, bGoal, bEntryNode;
        unsigned int uBlueprint;
        float fZ;
        unsigned int uReserved;
        bool bExpected;
    } const axCases[] = {
        {Kind::Plain, true, true, true, 0, 5, 999, true},
        {Kind::Plain, true, false, true, 0, 5, 999, false},               // the squad has no goal
        {Kind::Plain, false, true, false, 0, 5, 999, false},              // a plain node must be flagged
        {Kind::Plain, true, true, true, 0x179D2E51u, 5, 999, false},      // a kind never used
        {Kind::Plain, true, true, true, 0xCD466BCEu, 5, 999, false},      // officers only
        {Kind::Plain, true, true, true, 0, 5, 8542, false},               // reserved for another
        {Kind::Attractor, false, true, true, 0, 5, 999, false},           // enough entry patrol nodes in the volume
        {Kind::Attractor, true, true, true, 0, 5, 999, true},             // a flagged one still may
        {Kind::Attractor, false, true, false, 0, 5, 999, true},           // too few
        {Kind::Attractor, false, true, true, 0, 50, 999, true},           // outside the volume
    };
    for (Case const& rxCase : axCases)
    {
        rxSquad.SetAssignedGoal(rxCase.bGoal ? &xGoal : nullptr);
        xEntryNode.SetEntityActive(rxCase.bEntryNode);
        // Has to come after the entry node is switched on or off, or the volume would still list
        // it as the previous row left it. The node under test does not exist yet at this point, so
        // it is not counted among the volume's nodes.
        xVolume.RebuildTrackedNodeLists();
        std::unique_ptr<ZT_ServerNode_GS2Node> pxNode(rxCase.eKind == Kind::Plain
                                                          ? new ZT_ServerNode_GS2Node(ZT_ServerNode_GS2Node::kusClassID, 8820u)
                                                          : new ZT_ServerNode_GS2Attractor(ZT_ServerNode_GS2Attractor::kusClassID, 8820u));
        pxNode->SetEntityActive(true);
        pxNode->SetUsableByAI(rxCase.bFlagged);
        pxNode->SetBlueprint(0, rxCase.uBlueprint);
        pxNode->SetPosition(Tolva_Vector_3(0, 0, rxCase.fZ));
        pxNode->SetReservedGuid(rxCase.uReserved);
        EXPECT_EQ(rxCase.bExpected, rxBrain.CanUseGS2Node(pxNode.get(), false)) << &rxCase - axCases;
    }
    EXPECT_FALSE(rxBrain.CanUseGS2Node(nullptr, false));
    // The squad drops its pointer to xGoal, a local of this test, before anything is destroyed.
    // The squad entity then goes before its pools do.
    rxSquad.SetAssignedGoal(nullptr);
    xVolume.PreDestructionShutdown();
    pxSquadEntity.reset();
    ZT_ServerEntity_Squad::ShutdownMempools();
}

// -------------------------------------------------------------------------
// Splines.

class SharedSpline : public ZT_ServerNode_GS2Spline
{
public:
    using ZT_ServerNode_GS2Spline::ZT_ServerNode_GS2Spline;
    // Sets or clears this one bit through the protected field and keeps the others, so toggling it
    // does not disturb the rest of the spline's state.
    void SetShared(bool bShared) { m_uBitField = bShared ? (m_uBitField | kuBitAvailableWhenOccupied) : (m_uBitField & ~kuBitAvailableWhenOccupied); }
};

TEST(ZT_GS2Spline, AReservationAdmitsOneEntityWhileActive)
{
    SharedSpline xSpline(ZT_ServerNode_GS2Spline::kusClassID, 8600u);
    xSpline.SetEntityActive(true);
    xSpline.SetReservedGuid(5u);
    EXPECT_TRUE(xSpline.IsAvailableForGuid(5u));
    EXPECT_FALSE(xSpline.IsAvailableForGuid(6u)) << "unoccupied, but kept for 5";
    EXPECT_FALSE(xSpline.CanUse(6u, true));
    EXPECT_FALSE(xSpline.EnterSpline(6u));
    EXPECT_TRUE(xSpline.EnterSpline(5u));
    EXPECT_TRUE(xSpline.IsAvailableForGuid(5u)) << "occupied by itself";
    // Guid 5 holds the reservation and is on the spline, yet an inactive spline refuses it as
    // well.
    xSpline.SetEntityActive(false);
    EXPECT_FALSE(xSpline.IsAvailableForGuid(5u));
    // Not kept: an occupied spline is available only with bit 0x400.
    SharedSpline xFree(ZT_ServerNode_GS2Spline::kusClassID, 8601u);
    xFree.SetEntityActive(true);
    ASSERT_TRUE(xFree.EnterSpline(7u));
    EXPECT_FALSE(xFree.IsAvailableForGuid(8u));
    // Guid 7 is still on the spline, so the bit is the only thing that changes between the refusal
    // and the admission of 8.
    xFree.SetShared(true);
    EXPECT_TRUE(xFree.IsAvailableForGuid(8u));
}

TEST(ZT_GS2Spline, RecordsWithAndWithoutTheGameVersion)
{
    ZT_ServerNode_GS2Spline xSource(ZT_ServerNode_GS2Spline::kusClassID, 8610u);
    xSource.SetReservedGuid(5u);
    xSource.SetStartNodeGuid(8300u);
    ZT_ServerNode_GS2Spline xRead(ZT_ServerNode_GS2Spline::kusClassID, 8611u);
    ASSERT_TRUE(Read(xRead, Written(xSource)));
    EXPECT_EQ(5u, xRead.GetReservedGuid());
    EXPECT_EQ(8300u, xRead.GetStartNodeGuid());
    // The engine's record alone: kept for nobody.
    Tolva_ServerNode_GS2Spline xEngine(Tolva_ServerNode_GS2Spline::kusClassID, 8612u);
    // xRead is reused on purpose. It still holds the 5 from the read before, so finding 999 shows
    // that an engine record clears the reservation and does not merely leave it alone.
    ASSERT_TRUE(Read(xRead, Written(xEngine)));
    EXPECT_EQ(999u, xRead.GetReservedGuid());
    // Refused: a later version, a record cut before the kept guid.
    Bytes const aucFull = Written(xSource);
    EXPECT_FALSE(Read(xRead, Words({1001u}, Written(xEngine))));
    // The kept guid is the last word of the record, so dropping four bytes removes exactly that
    // and leaves the rest whole.
    EXPECT_FALSE(Read(xRead, Bytes(aucFull.begin(), aucFull.end() - 4)));
}

// -------------------------------------------------------------------------
// Tactical nodes.

TEST(ZT_TacticalNode, SlotsCycleAndRecordsByVersion)
{
    ZT_ServerEntity_TacticalNode xNode(ZT_ServerEntity_TacticalNode::kusClassID, 8700u);
    std::vector<unsigned int> axSlots;
    // Nine calls go one past a full round of eight slots. The first returns 1, slot 0 comes up on
    // the eighth call, and the ninth returns 1 again.
    for (unsigned int u = 0; u < 9; ++u)
        axSlots.push_back(xNode.GetMoveToSlot());
    EXPECT_EQ(axSlots, (std::vector<unsigned int>{1, 2, 3, 4, 5, 6, 7, 0, 1}));

    xNode.SetLinkedNodeGuids({8701u, 8702u});
    xNode.SetAssociatedGuids({9u});
    ZT_ServerEntity_TacticalNode xRead(ZT_ServerEntity_TacticalNode::kusClassID, 8703u);
    ASSERT_TRUE(Read(xRead, Written(xNode)));
    EXPECT_EQ(xRead.GetLinkedNodeGuids(), (std::vector<unsigned int>{8701u, 8702u}));
    EXPECT_EQ(xRead.GetAssociatedGuids(), std::vector<unsigned int>{9u});
    // Version 0: the node record only, both lists empty.
    Tolva_ServerEntity_Node xPlain(Tolva_ServerEntity_Node::kusClassID, 8704u);
    ZT_ServerEntity_TacticalNode xOld(ZT_ServerEntity_TacticalNode::kusClassID, 8705u);
    ASSERT_TRUE(Read(xOld, Words({0u}, Written(xPlain))));
    EXPECT_TRUE(xOld.GetLinkedNodeGuids().empty());
    EXPECT_TRUE(xOld.GetAssociatedGuids().empty());
    // More guids than bytes, or a later version: refused, the lists kept.
    EXPECT_FALSE(Read(xRead, Words({2u}, Cat(Written(xPlain), Words({1000u, 1u})))));
    EXPECT_FALSE(Read(xRead, Words({3u}, Written(xPlain))));
    // xRead still holds the two guids it took from xNode. A refused record, even one announcing
    // 1000 guids with a single word behind the count, must neither clear nor partly refill the
    // list.
    EXPECT_EQ(2u, xRead.GetLinkedNodeGuids().size());
}
} // namespace zt_gamescene_markup_test
