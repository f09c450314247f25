// A game derives from the framework's has-threat (901) and line-of-sight
// (905) conditions, the speed (812) and modify-path-find (811) decorators,
// the move-away-from action (117) and the move-to and play-move records.
// Each derived class here writes its own version word, then the framework's
// record, then a field of its own; it must read back through the framework's
// reader, and the derived condition's answer must be the one asked.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Movement.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_PlayMove.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Conditions/Kovo_BehaviourParams_BTC_Queries.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Movement.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Conditions/Kovo_Behaviour_BTC_Base.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Conditions/Kovo_Behaviour_BTC_Queries.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Decorators/Kovo_Behaviour_BTD_Base.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <gtest/gtest.h>

#include <new>

namespace kovo_behaviour_derived_test
{

// Leads the streams of the game nodes and the game records alike; a reader here accepts exactly
// this value.
constexpr unsigned int kuGameVersion = 1000;

// The game-side record of a node: u32 version, the framework's record, u32
// own field. A version below the game's holds the framework record alone.
template <class TBase>
class GameNode final : public TBase
{
public:
    // Takes no type id: the one the node reports comes from TBase, and ExpectRoundTrip checks it
    // against the id the brain was asked for.
    explicit GameNode(Kovo_Brain& rxBrain) : TBase(rxBrain) {}
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override
    {
        unsigned int uVersion = 0;
        {
            Tolva_RecordReader xIn(rxStream);
            // Any version but 1000 refuses the record before the framework's part or m_uOwn is
            // touched.
            if (!xIn.Read(uVersion) || uVersion != kuGameVersion)
                return false;
        }
        if (!TBase::ReadFromChunkStream(rxStream))
            return false;
        Tolva_RecordReader xIn(rxStream);
        return xIn.Read(m_uOwn);
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        // Nothing written here marks where one part ends and the next begins, so this order must
        // stay the one ReadFromChunkStream follows: version, framework record, own field.
        rxStream << kuGameVersion;
        TBase::WriteToChunkStream(rxStream);
        rxStream << m_uOwn;
    }
    unsigned int m_uOwn = 0;
};

// The game's has-threat answers itself; its line of sight adds project flags.
class GameHasThreat : public Kovo_Behaviour_BTC_HasThreat
{
public:
    using Kovo_Behaviour_BTC_HasThreat::Kovo_Behaviour_BTC_HasThreat;
    // Leaves the framework's switch out of the answer, so a test can set the two against each
    // other and see which one CanRun used.
    bool CheckCondition(ConditionCheckContext) override { return m_bAnswer; }
    bool m_bAnswer = true;
};

class GameLOSCheck : public Kovo_Behaviour_BTC_LOSCheck
{
public:
    using Kovo_Behaviour_BTC_LOSCheck::Kovo_Behaviour_BTC_LOSCheck;
    // Both hooks answer differently from the framework node, whose cast carries 0 and true, so the
    // query kept by Owner shows whose hooks were called.
    unsigned int GetProjectFlags() const override { return 0x40u; }
    bool GetBoundingBoxOnlyFlag() const override { return false; }
};

class Owner final : public Kovo_Brain_OwnerInterface
{
public:
    bool CastLineOfSight(Kovo_LineOfSightQuery const& rxQuery, Kovo_LineOfSightHit& rxHit) const override
    {
        // Keeps the query for the test to inspect; m_xLast is mutable because the interface's
        // method is const. Each cast replaces the one before, so it has to be checked before the
        // next node casts.
        m_xLast = rxQuery;
        rxHit = {};
        return true;
    }
    mutable Kovo_LineOfSightQuery m_xLast;
};

// A game brain: its own forms of the opened types, the framework's others.
class GameBrain final : public Kovo_Brain
{
public:
    using Kovo_Brain::Kovo_Brain;
    // Shut down while virtual calls still reach this class. Once the base destructor runs they
    // resolve to Kovo_Brain, whose GetBehaviourSize does not know the game's nodes with their
    // extra field.
    ~GameBrain() override { Shutdown(); }
    unsigned int GetBehaviourSize(unsigned int uType) const override
    {
        // This switch and the one in CreateBehaviourHere must list the same types with the same
        // classes. A type added only to the second would have a GameNode built in memory sized by
        // the framework's answer, which does not count m_uOwn.
        switch (uType)
        {
        case 901:
            return sizeof(GameNode<GameHasThreat>);
        case 905:
            return sizeof(GameNode<GameLOSCheck>);
        case 811:
            return sizeof(GameNode<Kovo_Behaviour_BTD_ModifyPathFind>);
        case 812:
            return sizeof(GameNode<Kovo_Behaviour_BTD_Speed>);
        case 117:
            return sizeof(GameNode<Kovo_Behaviour_BTA_MoveAwayFrom>);
        default:
            return Kovo_Brain::GetBehaviourSize(uType);
        }
    }
    Kovo_Behaviour* CreateBehaviourHere(unsigned int uType, void* pMemory) override
    {
        switch (uType)
        {
        case 901:
            return new (pMemory) GameNode<GameHasThreat>(*this);
        case 905:
            return new (pMemory) GameNode<GameLOSCheck>(*this);
        case 811:
            return new (pMemory) GameNode<Kovo_Behaviour_BTD_ModifyPathFind>(*this);
        case 812:
            return new (pMemory) GameNode<Kovo_Behaviour_BTD_Speed>(*this);
        case 117:
            return new (pMemory) GameNode<Kovo_Behaviour_BTA_MoveAwayFrom>(*this);
        default:
            return Kovo_Brain::CreateBehaviourHere(uType, pMemory);
        }
    }
};

// Writes one node and reads the bytes into a second of the same type. TNode must be the class
// GameBrain builds for uType, as the static_casts are not checked at run time.
template <class TNode>
void ExpectRoundTrip(GameBrain& rxBrain, unsigned int uType)
{
    SCOPED_TRACE(uType);
    Kovo_Behaviour* pxWrite = rxBrain.CreateBehaviour(uType);
    ASSERT_NE(nullptr, pxWrite);
    EXPECT_EQ(uType, pxWrite->GetTypeID());
    // Differs per type and from the default 0, so a field that was never read, or read from the
    // wrong place, does not match.
    static_cast<TNode*>(pxWrite)->m_uOwn = 0xC0FFEEu + uType;
    pxWrite->SetFailed(true); // the framework's record carries the flags
    Tolva_Chunk_Memory_Stream xOut(128u);
    pxWrite->WriteToChunkStream(xOut);
    Kovo_Behaviour* pxRead = rxBrain.CreateBehaviour(uType);
    ASSERT_NE(nullptr, pxRead);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    EXPECT_TRUE(pxRead->ReadFromChunkStream(xIn));
    // Equal positions show that the reader took exactly the bytes the writer put down, the
    // framework's part included.
    EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
    EXPECT_EQ(0xC0FFEEu + uType, static_cast<TNode*>(pxRead)->m_uOwn);
    EXPECT_TRUE(pxRead->HasFailed());
    rxBrain.DestroyBehaviour(pxWrite);
    rxBrain.DestroyBehaviour(pxRead);
}

TEST(Kovo_Behaviour_DerivedTest, EachOpenedNodeWritesAndReadsTheFrameworksRecordInsideItsOwn)
{
    Owner xOwner;
    GameBrain xBrain(&xOwner);
    ExpectRoundTrip<GameNode<GameHasThreat>>(xBrain, 901);
    ExpectRoundTrip<GameNode<GameLOSCheck>>(xBrain, 905);
    ExpectRoundTrip<GameNode<Kovo_Behaviour_BTD_ModifyPathFind>>(xBrain, 811);
    ExpectRoundTrip<GameNode<Kovo_Behaviour_BTD_Speed>>(xBrain, 812);
    ExpectRoundTrip<GameNode<Kovo_Behaviour_BTA_MoveAwayFrom>>(xBrain, 117);
    // Five round trips made ten nodes and destroyed them; the counts are unsigned, so one block
    // still in use keeps the sum above zero.
    EXPECT_EQ(0u, xBrain.GetNumBlocksInUse(0) + xBrain.GetNumBlocksInUse(1) + xBrain.GetNumBlocksInUse(2));
}

TEST(Kovo_Behaviour_DerivedTest, ADerivedHasThreatIsAskedAndTheFrameworksStaysInline)
{
    Kovo_Behaviour_BTC_Base::Test_Reset(); // the framework's switch is off
    Owner xOwner;
    GameBrain xGame(&xOwner);
    Kovo_Brain xFramework(&xOwner);
    struct Case
    {
        Kovo_Brain* m_pxBrain;
        bool m_bGameAnswer;
        bool m_bHolds;
    };
    // The third row's game answer is not applied, as the framework's node has no m_bAnswer; it
    // fails to hold because the switch is off.
    Case const axCases[] = {{&xGame, true, true}, {&xGame, false, false}, {&xFramework, true, false}};
    for (Case const& rxCase : axCases)
    {
        // Alone and under the framework's AND (908), which checks a simple
        // child inline and any other through its check.
        Kovo_Behaviour* pxAnd = rxCase.m_pxBrain->CreateBehaviour(908);
        Kovo_Behaviour* pxThreat = rxCase.m_pxBrain->CreateBehaviour(901);
        ASSERT_NE(nullptr, pxThreat);
        // A game node that counted as simple would be checked inline by the AND, past its
        // override. The first case would show it: the game says true while the framework's switch
        // says false.
        EXPECT_EQ(rxCase.m_pxBrain == &xFramework, pxThreat->IsSimpleCondition());
        if (rxCase.m_pxBrain == &xGame)
            static_cast<GameNode<GameHasThreat>*>(pxThreat)->m_bAnswer = rxCase.m_bGameAnswer;
        EXPECT_EQ(rxCase.m_bHolds, pxThreat->CanRun() == Kovo_Behaviour::CANRUN_PASS);
        pxAnd->LinkChild(pxThreat);
        EXPECT_EQ(rxCase.m_bHolds, pxAnd->CanRun() == Kovo_Behaviour::CANRUN_PASS);
        rxCase.m_pxBrain->DestroyBehaviour(pxAnd);
    }
    // With the switch on, the same framework node type passes, so its earlier refusal came from
    // the switch and not from the setup.
    Kovo_Behaviour_BTC_Base::SetHasThreat(true);
    Kovo_Behaviour* pxThreat = xFramework.CreateBehaviour(901);
    EXPECT_EQ(Kovo_Behaviour::CANRUN_PASS, pxThreat->CanRun());
    xFramework.DestroyBehaviour(pxThreat);
    // The switch is static and would otherwise stay on for tests that run later in the process.
    Kovo_Behaviour_BTC_Base::Test_Reset();
}

TEST(Kovo_Behaviour_DerivedTest, ADerivedLineOfSightCastsWithItsOwnHooks)
{
    Owner xOwner;
    GameBrain xGame(&xOwner);
    Kovo_Brain xFramework(&xOwner);
    Kovo_BehaviourParams_BTC_LOSCheck xRecord;
    xRecord.m_xFromPosition = Kovo_MetaValue(Tolva_Any_Type(Tolva_Vector_3(0, 0, 0)), Kovo_MetaValue::kuLiteral);
    xRecord.m_xToPosition = Kovo_MetaValue(Tolva_Any_Type(Tolva_Vector_3(0, 0, 5)), Kovo_MetaValue::kuLiteral);
    // The cast gives both list entries the type Kovo_Brain*; without it the list has no single
    // element type and the loop does not compile.
    for (Kovo_Brain* pxBrain : {static_cast<Kovo_Brain*>(&xGame), &xFramework})
    {
        bool const bGame = pxBrain == &xGame;
        Kovo_Behaviour* pxNode = pxBrain->CreateBehaviour(905);
        ASSERT_NE(nullptr, pxNode);
        pxNode->HandleParams(&xRecord);
        EXPECT_EQ(Kovo_Behaviour::CANRUN_PASS, pxNode->CanRun()) << bGame;
        EXPECT_EQ(bGame ? 0x40u : 0u, xOwner.m_xLast.m_uProjectFlags);
        EXPECT_EQ(!bGame, xOwner.m_xLast.m_bBoundingBoxOnly) << "the record's answer unless overridden";
        // The game overrides nothing here, so both nodes must pass the record's flags through.
        EXPECT_EQ(xRecord.m_uFlagsToIgnore, xOwner.m_xLast.m_uFlagsToIgnore);
        pxBrain->DestroyBehaviour(pxNode);
    }
}

// The game's records: u32 version, the framework's record, a field of their own.
template <class TBase>
class GameRecord final : public TBase
{
public:
    // Same framing as GameNode, for params that need no brain.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override
    {
        unsigned int uVersion = 0;
        {
            Tolva_RecordReader xIn(rxStream);
            if (!xIn.Read(uVersion) || uVersion != kuGameVersion)
                return false;
        }
        if (!TBase::ReadFromChunkStream(rxStream))
            return false;
        Tolva_RecordReader xIn(rxStream);
        return xIn.ReadBool(m_bOwn);
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << kuGameVersion;
        TBase::WriteToChunkStream(rxStream);
        rxStream << m_bOwn;
    }
    bool m_bOwn = false;
};

TEST(Kovo_Behaviour_DerivedTest, GameRecordsOfMoveToAndPlayMoveCarryTheFrameworksRecord)
{
    GameRecord<Kovo_BehaviourParams_BTA_MoveTo> xMoveTo;
    xMoveTo.m_xMaximumOffset = Kovo_MetaValue::MakeLiteral(3.5f);
    xMoveTo.m_bOwn = true;
    Tolva_Chunk_Memory_Stream xOut(256u);
    xMoveTo.WriteToChunkStream(xOut);
    GameRecord<Kovo_BehaviourParams_BTA_PlayMove> xPlayMove;
    xPlayMove.m_uMoveHash = 0x1234u;
    xPlayMove.m_bCanBeInterrupted = false;
    xPlayMove.m_bOwn = true;
    // Appended behind the first record with nothing in between. If the move-to reader took one
    // byte too many or too few, the play-move reader would find something other than 1000 and
    // refuse.
    xPlayMove.WriteToChunkStream(xOut);

    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    GameRecord<Kovo_BehaviourParams_BTA_MoveTo> xMoveToRead;
    ASSERT_TRUE(xMoveToRead.ReadFromChunkStream(xIn));
    float const* pfOffset = xMoveToRead.m_xMaximumOffset.GetValue().GetValuePointer<float>();
    // A null pointer would mean the offset did not come back as a float; the assert stops the test
    // before the dereference.
    ASSERT_NE(nullptr, pfOffset);
    EXPECT_FLOAT_EQ(3.5f, *pfOffset);
    EXPECT_TRUE(xMoveToRead.m_bOwn);
    EXPECT_TRUE(xMoveToRead.GetUpdateOnFinish()) << "the framework's record asks for an update on finish";
    GameRecord<Kovo_BehaviourParams_BTA_PlayMove> xPlayMoveRead;
    ASSERT_TRUE(xPlayMoveRead.ReadFromChunkStream(xIn));
    EXPECT_EQ(0x1234u, xPlayMoveRead.m_uMoveHash);
    EXPECT_FALSE(xPlayMoveRead.m_bCanBeInterrupted);
    EXPECT_TRUE(xPlayMoveRead.m_bOwn);
    EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
}

} // namespace kovo_behaviour_derived_test
