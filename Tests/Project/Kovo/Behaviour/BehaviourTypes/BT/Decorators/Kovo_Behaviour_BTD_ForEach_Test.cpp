/*
 * Drives the for-each decorator through a brain and a global blackboard, then checks its params
 * record through memory streams. The fixture publishes the board the child reads, and each run
 * builds a decorator with one recording child, updates it to the end and leaves it in m_pxNode for
 * the test to inspect. The child reports through static members, which outlive the nodes, so a
 * test clears them between runs it compares. The record test splices an older layout out of
 * freshly written bytes.
 */
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Decorators/Kovo_Behaviour_BTD_ForEach.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_ForEach.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/ChooseNode/Kovo_ChooseNode_ScoreItem.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <vector>

namespace kovo_behaviour_btd_foreach_test
{

typedef Kovo_ChooseNode_ScoreItem_ExpressionBase Board;
constexpr unsigned int kuRunType = 1001;

// A child that notes the published item each time it starts and finishes
// at its first update, failing on the guid it is told to.
class RunNode final : public Kovo_Behaviour
{
public:
    RunNode(unsigned int uType, Kovo_Brain& rxBrain) : Kovo_Behaviour(uType, rxBrain) {}
    // Notes the item at activation, so the list holds one entry per start, in order. A variable
    // that holds another type is noted as 0, which keeps the start visible instead of dropping it.
    bool Activate() override
    {
        Tolva_Any_Type xValue;
        Kovo_BehaviourTree_System::GetBoardVar(Kovo_BehaviourTree_System::GetBlackboard(Board::kuBlackboardHash),
                                               Board::kuCandidateVariable, xValue);
        Tolva_GuidAndUserData const* pxItem = xValue.GetValuePointer<Tolva_GuidAndUserData>();
        s_xSeen.push_back(pxItem ? pxItem->m_uGuid : 0u);
        return Kovo_Behaviour::Activate();
    }
    void Update(float) override
    {
        SetFailed(!s_xSeen.empty() && s_xSeen.back() == s_uFailOn);
        SetFinished(true);
    }
    static inline std::vector<unsigned int> s_xSeen;
    static inline unsigned int s_uFailOn = 0;
};

class RunBrain final : public Kovo_Brain
{
public:
    RunBrain() : Kovo_Brain(nullptr) {}
    // Must report room for the object CreateBehaviourHere builds in the given memory, so both
    // overrides test for the same type.
    unsigned int GetBehaviourSize(unsigned int uType) const override
    {
        return uType == kuRunType ? static_cast<unsigned int>(sizeof(RunNode)) : Kovo_Brain::GetBehaviourSize(uType);
    }
    Kovo_Behaviour* CreateBehaviourHere(unsigned int uType, void* pMemory) override
    {
        return uType == kuRunType ? new (pMemory) RunNode(uType, *this) : Kovo_Brain::CreateBehaviourHere(uType, pMemory);
    }
};

class Kovo_Behaviour_BTD_ForEachTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RunNode::s_xSeen.clear();
        RunNode::s_uFailOn = 0;
        Kovo_BehaviourTree_System::Initialise();
        auto* pxBoard = new Tolva_Blackboard();
        pxBoard->SetIdentity(Board::kuBlackboardHash, "choose", nullptr);
        // Guid 999 is in no test list: a child started before the decorator publishes its item
        // would note 999 and break the comparison.
        pxBoard->AddVariable(Board::kuCandidateVariable, Tolva_GuidAndUserData{999u, 53});
        ASSERT_TRUE(Kovo_BehaviourTree_System::AddGlobalBlackboard(pxBoard));
    }
    void TearDown() override
    {
        // m_pxNode is still null when the test never called Run, so this call relies on null being
        // accepted.
        m_xBrain.DestroyBehaviour(m_pxNode);
        Kovo_BehaviourTree_System::Test_Reset();
    }
    // Runs the decorator over the items to its end (at most 10 updates).
    void Run(Tolva_Any_Type_Array const& rxItems)
    {
        m_xRecord.m_xCollection = Kovo_MetaValue(Tolva_Any_Type(rxItems), Kovo_MetaValue::kuLiteral);
        m_xBrain.DestroyBehaviour(m_pxNode);
        m_pxNode = m_xBrain.CreateBehaviour(Kovo_Behaviour_BTD_ForEach::kuTypeID);
        ASSERT_NE(nullptr, m_pxNode);
        m_pxNode->HandleParams(&m_xRecord);
        m_pxNode->LinkChild(m_xBrain.CreateBehaviour(kuRunType));
        ASSERT_TRUE(m_pxNode->DoActivate());
        // The cap keeps a decorator that never finishes from hanging the test; the check after the
        // loop then reports it.
        for (int i = 0; i < 10 && !m_pxNode->IsFinished(); ++i)
            m_pxNode->DoUpdate(0.1f);
        EXPECT_TRUE(m_pxNode->IsFinished());
    }

    Kovo_BehaviourParams_BTD_ForEach m_xRecord;
    RunBrain m_xBrain;
    Kovo_Behaviour* m_pxNode = nullptr;
};

TEST_F(Kovo_Behaviour_BTD_ForEachTest, RunsTheChildOncePerItemInOrder)
{
    Tolva_Any_Type_Array xItems;
    xItems.PushBack(Tolva_Any_Type(Tolva_GuidAndUserData{11u, 53}));
    xItems.PushBack(Tolva_Any_Type(5.0f)); // not an item: passed over
    xItems.PushBack(Tolva_Any_Type(Tolva_GuidAndUserData{12u, 2}));
    xItems.PushBack(Tolva_Any_Type(Tolva_GuidAndUserData{13u, 53}));
    Run(xItems);
    EXPECT_FALSE(m_pxNode->HasFailed());
    EXPECT_EQ((std::vector<unsigned int>{11u, 12u, 13u}), RunNode::s_xSeen);

    // A failing run ends the walk failed.
    RunNode::s_xSeen.clear();
    // The walk notes 11 and goes on, notes 12 and fails there, so 13 is never started.
    RunNode::s_uFailOn = 12u;
    Run(xItems);
    EXPECT_TRUE(m_pxNode->HasFailed());
    EXPECT_EQ((std::vector<unsigned int>{11u, 12u}), RunNode::s_xSeen);

    // Nothing to walk: success without starting the child.
    RunNode::s_xSeen.clear();
    Run(Tolva_Any_Type_Array());
    EXPECT_FALSE(m_pxNode->HasFailed());
    EXPECT_TRUE(RunNode::s_xSeen.empty());
    EXPECT_FALSE(m_pxNode->GetFirstChild()->IsActive());
}

TEST_F(Kovo_Behaviour_BTD_ForEachTest, RecordKeepsItsWordAndReadsVersionZero)
{
    Kovo_BehaviourParams_BTD_ForEach xRecord;
    xRecord.m_usWord = 9;
    Tolva_Chunk_Memory_Stream xOut(64u);
    xRecord.WriteToChunkStream(xOut);
    Kovo_BehaviourParams_BTD_ForEach xBack;
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xBack.ReadFromChunkStream(xIn));
    EXPECT_EQ(9u, xBack.m_usWord);
    EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
    // Version 0 stops after the collection; the word becomes 7.
    Tolva_Chunk_Memory_Stream xOld(64u);
    xOld << 0u;
    unsigned char const* pucBytes = static_cast<unsigned char const*>(xOut.GetBuffer());
    // Drops the four version bytes in front and the two-byte word at the end: of a 20-byte record,
    // bytes 4 to 17 are copied, giving 18 bytes with the new version.
    for (unsigned int u = 4; u + 2 < xOut.GetPosition(); ++u)
        xOld << pucBytes[u];
    Tolva_Chunk_Memory_Stream xOldIn(xOld.GetBuffer(), xOld.GetPosition());
    // xBack still holds 9 from the first read, so a 7 afterwards shows that the reader sets the
    // word itself.
    ASSERT_TRUE(xBack.ReadFromChunkStream(xOldIn));
    EXPECT_EQ(7u, xBack.m_usWord);
    // Cut short: refused.
    Tolva_Chunk_Memory_Stream xCut(xOut.GetBuffer(), xOut.GetPosition() - 1);
    // One byte short cuts the word in half, so the reader has to notice the end at its last field.
    EXPECT_FALSE(xBack.ReadFromChunkStream(xCut));
}

} // namespace kovo_behaviour_btd_foreach_test
