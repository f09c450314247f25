/*
 * Checks the game's behaviour tree conditions by filling a parameter record, handing it to a node
 * with HandleParams and reading CheckCondition. Inputs travel as literal meta values; an output
 * goes to one blackboard variable, which the test brain keeps in m_xVars where it can be read
 * back. Entities are made on the stack and named to the node by guid alone, so each has to live
 * until the check is done. The proxy entity table is shared by the whole process and is therefore
 * reset around its use. Further tests send records through memory streams, alter single bytes and
 * check where reading stops.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Conditions/ZT_Behaviour_BTC_Game.h"

#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Conditions/ZT_BehaviourParams_BTC_Game.h"
#include "Project/Tamber4/Kovo/Behaviour/ZT_BehaviourTypes.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_CoverAnimations.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Tests/Project/Kovo/Core/Kovo_TestBoardBrain.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Coverpoint.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_Functors.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Params.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace zt_game_conditions_test
{
constexpr unsigned int kuBoard = 0x50u;
constexpr unsigned int kuOutput = 0x51u;
// WrittenHash returns this when the variable holds no hash. It has to differ from the pop-in
// hashes, or an unwritten output would look like a written one.
constexpr unsigned int kuNoWrite = 0xABCDu;

// Ties a brain to an entity by guid. The brain is given a pointer to it, so the tests declare the
// owner first and it outlives the brain.
class Owner final : public Kovo_Brain_OwnerInterface
{
public:
    explicit Owner(unsigned int uGuid) : m_uGuid(uGuid) {}
    unsigned int GetOwnerGuid() const override { return m_uGuid; }
    unsigned int m_uGuid;
};

// A position selector that finds its answer at once when told to.
class FoundSelector final : public Tolva_Navigation::ZT_BreadthFirst_PositionSelector_Functor
{
public:
    // Settles the search in the first call, and Continue gives the same answer, so a node never
    // sees a search that is still running.
    int Start() override { return m_bFinds ? Tolva_Navigation::kiStatusDone : Tolva_Navigation::kiStatusFailed; }
    int Continue(unsigned int) override { return Start(); }
    bool HasFoundPosition() const override { return m_bFinds; }
    bool m_bFinds = true;
};

// A board brain that hands out and takes back functors, counting both.
class Brain final : public kovo_test_board_brain::BoardBrain
{
public:
    using BoardBrain::BoardBrain;
    Tolva_Navigation::NavigationFunctor* CreateNavigationFunctor(int iType) override
    {
        // Unknown types are turned away before the count, so m_iOut counts only functors really
        // handed out.
        if (iType != 10 && iType != 2003)
            return nullptr;
        ++m_iOut;
        if (iType == 10)
            return new Tolva_Navigation::BreadthFirstFunctor(10);
        auto* pxSelector = new FoundSelector;
        // The position is set even when the selector is told to fail. A node that copied it
        // without asking whether anything was found would write x = 4 and be caught.
        pxSelector->m_xFoundPosition = Tolva_Vector_3(4.0f, 0.0f, 2.0f);
        pxSelector->m_bFinds = m_bFinds;
        return pxSelector;
    }
    void DestroyNavigationFunctor(Tolva_Navigation::NavigationFunctor* pxFunctor) override
    {
        // Zero at the end means that each functor came back. A null handed back counts as well, so
        // a node that returned the null it got for type 77 would leave -1.
        --m_iOut;
        delete pxFunctor;
    }
    int m_iOut = 0;
    bool m_bFinds = true;
};

Kovo_MetaValue Literal(Tolva_Any_Type const& rxValue) { return Kovo_MetaValue(rxValue, Kovo_MetaValue::kuLiteral); }
Kovo_MetaValue Output()
{
    // The same pair of hashes is the key into m_xVars, which is how a test finds what the node
    // wrote through this reference.
    Tolva_Blackboard_Var_Ref xRef;
    xRef.m_uBlackboardHash = kuBoard;
    xRef.m_uVariableHash = kuOutput;
    return Kovo_MetaValue::MakeBlackboardVariable(xRef);
}

unsigned int WrittenHash(Brain const& rxBrain)
{
    // The at() call throws for a missing variable, so a test has to put some value there before
    // the node runs. A value of another type gives a null pointer and so counts as not written.
    Tolva_Hash_ID_Wrapper const* pxHash = rxBrain.m_xVars.at({kuBoard, kuOutput}).GetValuePointer<Tolva_Hash_ID_Wrapper>();
    if (!pxHash)
        return kuNoWrite;
    EXPECT_EQ(pxHash->m_uKind, kuZT_CoverAnimKind);
    return pxHash->m_uHash;
}

// Emerge points to the right (+x), left and on the cover point at the
// origin, facing +z; the test position sits 0.5 m from the chosen one.
TEST(ZT_GameConditions, IsAtEmergePointPicksTheNearestPointWithinTheRadiusAndWritesItsSidesPopIn)
{
    struct Case
    {
        char const* szName;
        bool bLow;
        Tolva_Vector_3 xEmerge;
        float fRadius;
        // 0 is the can-run query, which answers without side effects; the cases use 1 and 2 for
        // calls that may write the output.
        unsigned int uContext;
        bool bResult;
        unsigned int uWritten;
    };
    // The pop-in is named for the direction of the move back, opposite to the side of the point:
    // an emerge point at x = +1 is right of the cover, and the way back in is to the left. On the
    // cover point itself low cover has a pop-in of its own, while high cover has none and the
    // condition still holds.
    Case const kaxCases[] = {
        {"right of low cover", true, {1.0f, 0.0f, 0.0f}, 1.0f, 1, true, uZT_COVER_LOW_POPIN_LEFT},
        {"left of low cover", true, {-1.0f, 0.0f, 0.0f}, 1.0f, 2, true, uZT_COVER_LOW_POPIN_RIGHT},
        {"on the cover point, low", true, {0.0f, 0.0f, 0.0f}, 1.0f, 1, true, uZT_COVER_LOW_POPIN_BEHIND},
        {"right of high cover", false, {1.0f, 0.0f, 0.0f}, 1.0f, 1, true, uZT_COVER_HIGH_POPIN_LEFT},
        {"left of high cover", false, {-1.0f, 0.0f, 0.0f}, 1.0f, 1, true, uZT_COVER_HIGH_POPIN_RIGHT},
        {"on the cover point, high: nothing written", false, {0.0f, 0.0f, 0.0f}, 1.0f, 1, true, kuNoWrite},
        {"can-run query writes nothing", true, {1.0f, 0.0f, 0.0f}, 1.0f, 0, true, kuNoWrite},
        {"radius 0 finds nothing", true, {1.0f, 0.0f, 0.0f}, 0.0f, 1, false, kuNoWrite},
        {"exactly at the radius is outside", true, {1.0f, 0.0f, 0.0f}, 0.5f, 1, false, kuNoWrite},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Tolva_ServerNode_Coverpoint xCover(Tolva_ServerNode_Coverpoint::kusClassID, 8180u);
        xCover.SetFlags(rxCase.bLow ? Tolva_ServerNode_Coverpoint::kuFlagLowCover : 0u);
        // A farther point first: the nearer one wins.
        Tolva_Vector_3 const axPoints[] = {rxCase.xEmerge * 3.0f + Tolva_Vector_3(0.0f, 0.0f, 0.2f), rxCase.xEmerge};
        Tolva_Vector_3 const axFacing[] = {{}, {}};
        // For an emerge point at the origin the other point is (0, 0, 0.2), about 0.54 m from the
        // test position. Both then lie within the radius of 1, so the choice rests on distance and
        // not on their order. For x = 1 the other one is at (3, 0, 0.2), over 2 m away and out of
        // reach.
        ASSERT_TRUE(xCover.SetEmergePoints(axPoints, axFacing, 2));
        ZT_BehaviourParams_BTC_IsAtEmergePoint xRecord;
        xRecord.m_xCoverPoint = Literal(Tolva_Any_Type(Tolva_GuidAndUserData{8180u, 0}));
        // 0.5 and its square 0.25 are exact as floats, so the case exactly at the radius does not
        // depend on rounding.
        xRecord.m_xTestPosition = Literal(Tolva_Any_Type(rxCase.xEmerge + Tolva_Vector_3(0.0f, 0.5f, 0.0f)));
        xRecord.m_xRadius = Kovo_MetaValue::MakeLiteral(rxCase.fRadius);
        xRecord.m_xOutputAnimation = Output();
        Brain xBrain;
        // A float makes the variable exist without being a hash, so any hash found afterwards was
        // written by this node.
        xBrain.m_xVars[{kuBoard, kuOutput}] = Tolva_Any_Type(0.0f);
        ZT_Behaviour_BTC_IsAtEmergePoint xNode(xBrain);
        xNode.HandleParams(&xRecord);
        EXPECT_EQ(xNode.CheckCondition(rxCase.uContext), rxCase.bResult);
        EXPECT_EQ(WrittenHash(xBrain), rxCase.uWritten);
    }
}

// The answer runs against the name: true means that no friend would be hit, false that one would.
TEST(ZT_GameConditions, WillDamageSquadMatesCountsOnlyFriendsStrictlyInsideTheRadius)
{
    ZT_Collection_ProxyEntityTable& rxTable = ZT_Collection_ProxyEntityTable::Get();
    struct Case
    {
        char const* szName;
        unsigned int uAllegiance;
        float fDistance;
        bool bSafe;
    };
    // The blast centre is x = 10 with radius 2. A friend at 11.9 is hit, one at 12.0 is not, and
    // an enemy at 10.5 does not count.
    constexpr Case kaxCases[] = {
        {"friend inside", 1, 1.9f, false},
        {"friend exactly at r", 1, 2.0f, true},
        {"enemy inside", 2, 0.5f, true},
    };
    // The brain knows its actor only by guid 8181; the allegiance compared with the proxy records
    // comes from this object.
    ZT_ServerEntity_Actor xOwnerActor(ZT_ServerEntity_Actor::kusClassID, 8181u);
    xOwnerActor.SetAllegiance(1);
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Clears the record of the case before, so that the one allocated below is the only
        // candidate.
        rxTable.Reset();
        ZT_ProxyEntityData* pxRecord = rxTable.AllocateProxyEntityData();
        ASSERT_NE(pxRecord, nullptr);
        pxRecord->m_uGuid = 8182u;
        pxRecord->m_uAllegiance = rxCase.uAllegiance;
        pxRecord->m_xPosition = Tolva_Vector_3(10.0f + rxCase.fDistance, 0.0f, 0.0f);
        ZT_BehaviourParams_BTC_WillDamageSquadMates xRecord;
        xRecord.m_xPosition = Literal(Tolva_Any_Type(Tolva_Vector_3(10.0f, 0.0f, 0.0f)));
        xRecord.m_xRadius = Kovo_MetaValue::MakeLiteral(2.0f);
        Owner xOwner(8181u);
        Brain xBrain(&xOwner);
        ZT_Behaviour_BTC_WillDamageSquadMates xNode(xBrain);
        xNode.HandleParams(&xRecord);
        EXPECT_EQ(xNode.CheckCondition(1), rxCase.bSafe);

        // With no owner there is no allegiance to compare, and the answer stays true even in the
        // case with a friend inside the radius.
        Brain xUnowned;
        ZT_Behaviour_BTC_WillDamageSquadMates xNoActor(xUnowned);
        xNoActor.HandleParams(&xRecord);
        EXPECT_TRUE(xNoActor.CheckCondition(1)) << "without an owner actor";
    }
    // Later tests in the same process use the same table and must not find this record.
    rxTable.Reset();
}

TEST(ZT_GameConditions, UnresolvedValuesMissingEntitiesAndForeignRecordsAnswerFalse)
{
    Brain xBrain;
    ZT_BehaviourParams_BTC_IsPositionInFieldOfFire xTurret;
    ZT_BehaviourParams_BTC_IsInsideMarkupVolume xMarkup;
    // No entity with guid 8183 is made, so the reference resolves to a value but not to a volume.
    xMarkup.m_xEntity = Literal(Tolva_Any_Type(Tolva_GuidAndUserData{8183u, 0}));
    xMarkup.m_xPosition = Literal(Tolva_Any_Type(Tolva_Vector_3()));
    ZT_BehaviourParams_BTC_IsInsideGoalVolume xGoal;
    ZT_Behaviour_BTC_IsPositionInFieldOfFire xInFire(xBrain);
    xInFire.HandleParams(&xTurret);
    EXPECT_FALSE(xInFire.CheckCondition(1)) << "unset references";
    ZT_Behaviour_BTC_IsInsideMarkupVolume xInMarkup(xBrain);
    xInMarkup.HandleParams(&xMarkup);
    EXPECT_FALSE(xInMarkup.CheckCondition(1)) << "no volume of the guid";
    ZT_Behaviour_BTC_IsInsideGoalVolume xInGoal(xBrain);
    // The markup record goes to the goal node on purpose: the node must notice the foreign kind
    // and answer false instead of reading it as its own.
    xInGoal.HandleParams(&xMarkup);
    EXPECT_FALSE(xInGoal.CheckCondition(1)) << "a record of another kind";
    ZT_Behaviour_BTC_ShouldUseTacticalNode xTactical(xBrain);
    ZT_BehaviourParams_BTC_ShouldUseTacticalNode xTacticalRecord;
    xTactical.HandleParams(&xTacticalRecord);
    // This condition is the odd one out: it answers true with a default record, here in the
    // can-run query.
    EXPECT_TRUE(xTactical.CheckCondition(0));
}

TEST(ZT_GameConditions, CanChoosePositionGivesEveryFunctorBack)
{
    ZT_BehaviourParams_BTC_CanChoosePosition xRecord;
    EXPECT_EQ(xRecord.m_iFunctorType, 2003);
    xRecord.m_xStartPosition = Literal(Tolva_Any_Type(Tolva_Vector_3()));
    xRecord.m_xOutputPosition = Output();
    // 2003 gives a selector but the record has no search settings yet, 10 gives a functor that is
    // no position selector, and 77 gives null. Each way out must leave the count at zero.
    for (int iType : {2003, 10, 77})
    {
        SCOPED_TRACE(iType);
        xRecord.m_iFunctorType = iType;
        Brain xBrain;
        ZT_Behaviour_BTC_CanChoosePosition xNode(xBrain);
        xNode.HandleParams(&xRecord);
        EXPECT_FALSE(xNode.CheckCondition(1)) << "no selector, or no settings";
        EXPECT_EQ(xBrain.m_iOut, 0);
    }
    xRecord.m_iFunctorType = 2003;
    xRecord.SetSearchSettings(new Tolva_Navigation::BreadthFirstNFParams());
    for (bool bFinds : {true, false})
    {
        SCOPED_TRACE(bFinds);
        Brain xBrain;
        xBrain.m_bFinds = bFinds;
        // Starts the variable at the zero vector, so that x stays 0 after a failed search and
        // becomes the selector's 4 after a successful one.
        xBrain.m_xVars[{kuBoard, kuOutput}] = Tolva_Any_Type(Tolva_Vector_3());
        ZT_Behaviour_BTC_CanChoosePosition xNode(xBrain);
        xNode.HandleParams(&xRecord);
        EXPECT_EQ(xNode.CheckCondition(1), bFinds);
        EXPECT_EQ(xBrain.m_iOut, 0);
        Tolva_Vector_3 const* pxWritten = xBrain.m_xVars.at({kuBoard, kuOutput}).GetValuePointer<Tolva_Vector_3>();
        ASSERT_NE(pxWritten, nullptr);
        EXPECT_EQ(pxWritten->x, bFinds ? 4.0f : 0.0f);
    }
}

TEST(ZT_GameConditions, HasThreatAsksTheSquadOfASquadBrainAndTheBestThreatOfAnActorBrain)
{
    ZT_ServerEntity_Squad xSquad(ZT_ServerEntity_Squad::kusClassID, 8184u);
    Owner xSquadOwner(8184u);
    Kovo_Project_Brain xSquadBrain(&xSquadOwner);
    ZT_Behaviour_BTC_HasThreat xSquadNode(xSquadBrain);
    EXPECT_FALSE(xSquadNode.CheckCondition(1)) << "no member aware";
    // No entity is made for guid 8185, so the node also has to cope with an owner that leads to
    // nothing.
    Owner xActorOwner(8185u);
    Kovo_Project_Brain xActorBrain(&xActorOwner);
    ZT_Behaviour_BTC_HasThreat xActorNode(xActorBrain);
    EXPECT_FALSE(xActorNode.CheckCondition(1)) << "no best threat";
    EXPECT_TRUE(xActorNode.IsBaseOrDerivativeOf(901));
}

// Copies up to the stream's position, which is the length only straight after writing; a stream
// that was rewound would give too few bytes.
std::vector<unsigned char> Bytes(Tolva_Chunk_Memory_Stream const& rxStream)
{
    auto const* puc = static_cast<unsigned char const*>(rxStream.GetBuffer());
    return std::vector<unsigned char>(puc, puc + rxStream.GetPosition());
}

TEST(ZT_GameConditions, LineOfSightRecordsAreToldApartByTheirFirstWord)
{
    Kovo_BehaviourParams_BTC_LOSCheck xFramework;
    Tolva_Chunk_Memory_Stream xBare(256u);
    xFramework.WriteToChunkStream(xBare);
    ZT_BehaviourParams_BTC_LOSCheck xGame;
    xGame.m_bProjectFlags = true;
    Tolva_Chunk_Memory_Stream xMarked(256u);
    xGame.WriteToChunkStream(xMarked);
    std::vector<unsigned char> aucOtherMarker = Bytes(xMarked);
    // The low byte comes first, so changing 0xE8 to 0xE9 turns the word 0x3E8 (1000) into 0x3E9
    // and leaves the rest of the record as it was.
    aucOtherMarker[0] = 0xE9; // 1001

    struct Case
    {
        char const* szName;
        std::vector<unsigned char> aucBytes;
        // The stream position expected after the read. For the unknown marker it is 4: the first
        // word is consumed, the rest is left alone, and the read still reports success with the
        // flags at 0.
        unsigned int uReadTo;
        unsigned int uProjectFlags;
    };
    Case const kaxCases[] = {
        {"framework record", Bytes(xBare), xBare.GetPosition(), 0u},
        {"game record", Bytes(xMarked), xMarked.GetPosition(), 1u},
        {"another marker", aucOtherMarker, 4u, 0u},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szName);
        ZT_BehaviourParams_BTC_LOSCheck xRead;
        Tolva_Chunk_Memory_Stream xIn(rxCase.aucBytes.data(), static_cast<unsigned int>(rxCase.aucBytes.size()));
        EXPECT_TRUE(xRead.ReadFromChunkStream(xIn));
        EXPECT_EQ(xIn.GetPosition(), rxCase.uReadTo);
        EXPECT_EQ(xRead.GetProjectFlags(), rxCase.uProjectFlags);
    }
    // One byte short is a real failure, unlike an unknown marker: the read has to return false.
    std::vector<unsigned char> aucCut = Bytes(xMarked);
    aucCut.pop_back();
    ZT_BehaviourParams_BTC_LOSCheck xCut;
    Tolva_Chunk_Memory_Stream xIn(aucCut.data(), static_cast<unsigned int>(aucCut.size()));
    EXPECT_FALSE(xCut.ReadFromChunkStream(xIn));

    Brain xBrain;
    ZT_Behaviour_BTC_LOSCheck xNode(xBrain);
    xNode.HandleParams(&xGame);
    EXPECT_EQ(xNode.GetProjectFlags(), 1u);
    EXPECT_TRUE(xNode.GetBoundingBoxOnlyFlag()) << "the framework record's default";
}

// Without the record's flag, only a target actor hiding in cover (not
// emerged) is tested by its bounding box.
TEST(ZT_GameConditions, LineOfSightTestsBoxesOnlyForATargetActorHidingInCover)
{
    ZT_ClientEntity_Actor xTarget(ZT_ClientEntity_Actor::kusClassID, 8186u);
    struct Case
    {
        char const* szName;
        unsigned int uCover;
        bool bEmerged;
        // The class named in the reference, not the class of the entity found. With 0x8002 the
        // same actor in cover is not treated as one, and the box-only test stays off.
        int iClass;
        bool bBoxOnly;
    };
    constexpr Case kaxCases[] = {
        {"in cover", 1, false, 0x8001, true},
        {"emerged", 1, true, 0x8001, false},
        {"out of cover", 0, false, 0x8001, false},
        {"not named as an actor", 1, false, 0x8002, false},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // One target serves all the cases, so both cover values are set anew each time.
        xTarget.SetCoverState(rxCase.uCover);
        xTarget.SetEmergedFromCover(rxCase.bEmerged);
        ZT_BehaviourParams_BTC_LOSCheck xRecord;
        // The default is true, which would decide the answer by itself; only with it off does the
        // target's cover state matter.
        xRecord.m_bBoundingBoxOnly = false;
        xRecord.m_xTargetEntity = Literal(Tolva_Any_Type(Tolva_GuidAndUserData{8186u, rxCase.iClass}));
        Brain xBrain;
        ZT_Behaviour_BTC_LOSCheck xNode(xBrain);
        xNode.HandleParams(&xRecord);
        EXPECT_EQ(xNode.GetBoundingBoxOnlyFlag(), rxCase.bBoxOnly);
        EXPECT_EQ(xNode.GetProjectFlags(), 0u);
    }
}

TEST(ZT_GameConditions, RecordsReadOnlyVersionZeroAndRefuseUnknownSearchSettings)
{
    ZT_BehaviourParams_BTC_IsAtEmergePoint xWritten;
    xWritten.m_xRadius = Kovo_MetaValue::MakeLiteral(3.0f);
    Tolva_Chunk_Memory_Stream xOut(256u);
    xWritten.WriteToChunkStream(xOut);
    std::vector<unsigned char> aucBytes = Bytes(xOut);
    {
        ZT_BehaviourParams_BTC_IsAtEmergePoint xRead;
        Tolva_Chunk_Memory_Stream xIn(aucBytes.data(), static_cast<unsigned int>(aucBytes.size()));
        ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
        EXPECT_EQ(xIn.GetPosition(), aucBytes.size());
        EXPECT_EQ(*xRead.m_xRadius.GetValue().GetValuePointer<float>(), 3.0f);
    }
    // Raises the version from 0 to 1. The read then stops after the version word, says so on the
    // console and still returns true, so the radius keeps its default of 0 instead of the written
    // 3.
    aucBytes[0] = 1;
    {
        testing::internal::CaptureStdout();
        ZT_BehaviourParams_BTC_IsAtEmergePoint xRead;
        Tolva_Chunk_Memory_Stream xIn(aucBytes.data(), static_cast<unsigned int>(aucBytes.size()));
        EXPECT_TRUE(xRead.ReadFromChunkStream(xIn));
        EXPECT_NE(testing::internal::GetCapturedStdout().find("is not read"), std::string::npos);
        EXPECT_EQ(xIn.GetPosition(), 4u);
        EXPECT_EQ(*xRead.m_xRadius.GetValue().GetValuePointer<float>(), 0.0f) << "defaults kept";
    }

    ZT_BehaviourParams_BTC_CanChoosePosition xChoice;
    Tolva_Chunk_Memory_Stream xChoiceOut(256u);
    xChoice.WriteToChunkStream(xChoiceOut);
    std::vector<unsigned char> aucChoice = Bytes(xChoiceOut);
    // The functor type 2003, then the settings type (-1: none) becomes 127.
    unsigned char const aucNone[] = {0xD3, 0x07, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    // Searching for the eight bytes together spares the test a fixed offset that would shift with
    // the fields written earlier. The assertion below must come before the copy, which would
    // otherwise write past the end.
    auto const it = std::search(aucChoice.begin(), aucChoice.end(), std::begin(aucNone), std::end(aucNone));
    ASSERT_NE(it, aucChoice.end());
    unsigned char const aucType[] = {0x7F, 0, 0, 0};
    std::copy(std::begin(aucType), std::end(aucType), it + 4);
    testing::internal::CaptureStdout();
    ZT_BehaviourParams_BTC_CanChoosePosition xRefused;
    Tolva_Chunk_Memory_Stream xIn(aucChoice.data(), static_cast<unsigned int>(aucChoice.size()));
    // An unknown settings type fails the whole read, where an unknown version only skips the
    // record, and no settings object is left behind.
    EXPECT_FALSE(xRefused.ReadFromChunkStream(xIn));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("unknown type 127"), std::string::npos);
    EXPECT_EQ(xRefused.GetSearchSettings(), nullptr);
}

TEST(ZT_GameConditions, TheFactoriesMakeTheGameConditions)
{
    for (unsigned int uType : {4001u, 4002u, 4004u, 4005u, 4009u, 4010u, 901u, 905u})
    {
        SCOPED_TRACE(uType);
        // A size above zero shows that the actor factory knows the type.
        EXPECT_GT(ZT_BehaviourTypes::GetActorBehaviourSize(uType), 0u);
    }
    for (unsigned int uType : {4001u, 4002u, 4004u, 4005u, 4006u, 4009u, 4010u, 905u})
    {
        SCOPED_TRACE(uType);
        // The caller owns the record, hence the delete at the end of the loop.
        Kovo_BehaviourParams* pxRecord = ZT_BehaviourTypes::CreateParams(uType, uType);
        ASSERT_NE(pxRecord, nullptr);
        EXPECT_TRUE(pxRecord->IsBaseOrDerivativeOf(uType));
        delete pxRecord;
    }
}
} // namespace zt_game_conditions_test
