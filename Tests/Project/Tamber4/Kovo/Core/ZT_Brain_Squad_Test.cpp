/*
 * Tests how a squad brain fits a short reaction between the updates of its goal tree. Starting a
 * reaction only selects it; UpdateBehaviours then activates it, pauses the tree, runs it and
 * resumes the tree, while DoPerFrameUpdate ends it if the squad has no members left. The fake
 * squad is both owner and neighbours and controls the member count and the permission to update.
 * The remaining tests cover replacing the goal tree and saving a running reaction.
 */
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Squad.h"

#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Kovo/Behaviour/Kovo_BehaviourParams.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/Core/Kovo_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <vector>

namespace zt_brain_squad_test
{
struct FakeSquad final : ZT_Squad_BrainNeighbours, Kovo_Brain_OwnerInterface
{
    bool bExists = true;
    unsigned int uMembers = 3;
    bool bCanUpdate = true;
    unsigned int uKnowledgeUpdates = 0;
    // The nodes are kept in call order, so a test can check which behaviour was forgotten and that
    // it happened just once.
    std::vector<Kovo_Behaviour const*> apxForgotten;

    bool FindSquad(unsigned int uGuid, unsigned int& ruMembers) const override
    {
        ruMembers = uMembers;
        return bExists && uGuid == 42;
    }
    void UpdateMembersKnowledge(unsigned int) override { ++uKnowledgeUpdates; }
    void ForgetCurrentBehaviour(unsigned int, Kovo_Behaviour const* pxNode) override { apxForgotten.push_back(pxNode); }
    unsigned int GetOwnerGuid() const override { return 42; }
    // The answer goes out through the reference, and a false one holds back the brain's
    // behaviours.
    void CanUpdateBehaviours(bool& rbCan) const override { rbCan = bCanUpdate; }
};

// Each tree is one squad node.
class ZT_Brain_SquadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZT_Squad_BrainNeighbours::Install(&m_xSquad);
        Kovo_System::Initialise();
        for (unsigned int uHash : {0xA1u, 0xB2u})
        {
            Kovo_BehaviourTree* pxTree = new Kovo_BehaviourTree(uHash);
            // A member-tree node: its tree is made without a squad entity.
            pxTree->AdoptNodes(Kovo_BehaviourParams::Create(1047, 1047));
            ASSERT_TRUE(Kovo_BehaviourTree_System::AddBT(pxTree));
        }
        m_pxBrain = new ZT_Brain_Squad(&m_xSquad);
        // The tree hash must be set before the activating message, because the initial behaviours,
        // the reaction among them, are made when that message is handled.
        m_pxBrain->SetInitialTreeHash(0xA1u);
        Tolva_Message xActivate;
        xActivate.usMsgID = 3;
        m_pxBrain->HandleMessage(&xActivate);
    }
    void TearDown() override
    {
        // The brain lives on the heap so that it can be deleted here, before the trees and
        // Kovo_System go. As a plain member it would outlive both.
        m_pxBrain->Shutdown();
        delete m_pxBrain;
        Kovo_System::Reset();
        Kovo_System::Shutdown();
        ZT_Squad_BrainNeighbours::Install(nullptr);
    }
    FakeSquad m_xSquad;
    ZT_Brain_Squad* m_pxBrain = nullptr;
};

TEST_F(ZT_Brain_SquadTest, TheSurprisePausesTheGoalTreeUntilItFinishes)
{
    ASSERT_NE(m_pxBrain->GetReactionBehaviour(), nullptr) << "made with the initial behaviours";
    // The pointer is kept so that the last check can prove the same tree object is resumed, not a
    // new one with the same hash.
    Kovo_Behaviour* pxTree = m_pxBrain->GetTopBehaviour();
    ASSERT_NE(pxTree, nullptr);
    EXPECT_TRUE(m_pxBrain->StartSquadReactionBehaviour(ZT_Brain_Squad::SQUAD_REACTION_SURPRISE));
    EXPECT_EQ(m_pxBrain->GetCurrentReaction(), ZT_Brain_Squad::SQUAD_REACTION_SURPRISE);

    // The first update only activates the reaction and pauses the tree. The node itself first runs
    // in a later update, which is why the reaction is still active here.
    m_pxBrain->UpdateBehaviours(0.1f);
    EXPECT_TRUE(m_pxBrain->GetReactionBehaviour()->IsActive());
    EXPECT_TRUE(pxTree->IsPaused());
    EXPECT_EQ(m_xSquad.uKnowledgeUpdates, 1u);

    // While the owner refuses behaviour updates the reaction waits.
    m_xSquad.bCanUpdate = false;
    m_pxBrain->UpdateBehaviours(0.1f);
    EXPECT_EQ(m_pxBrain->GetCurrentReaction(), ZT_Brain_Squad::SQUAD_REACTION_SURPRISE);
    m_xSquad.bCanUpdate = true;

    m_pxBrain->UpdateBehaviours(0.1f); // the surprise node finishes at its first update
    EXPECT_EQ(m_pxBrain->GetCurrentReaction(), ZT_Brain_Squad::SQUAD_REACTION_NONE);
    EXPECT_FALSE(m_pxBrain->GetReactionBehaviour()->IsActive());
    EXPECT_FALSE(pxTree->IsPaused());
    EXPECT_EQ(m_pxBrain->GetTopBehaviour(), pxTree);
}

TEST_F(ZT_Brain_SquadTest, StartRefusesAnythingButAnIdleReaction)
{
    // Only index 0, the surprise, can be played. The values just above it, below it and far beyond
    // are refused both when asked about and when started.
    for (int iReaction : {1, -1, 7})
    {
        EXPECT_FALSE(m_pxBrain->CanPlaySquadReactionBehaviour(iReaction)) << iReaction;
        EXPECT_FALSE(m_pxBrain->StartSquadReactionBehaviour(iReaction)) << iReaction;
    }
    EXPECT_TRUE(m_pxBrain->StartSquadReactionBehaviour(0));
    EXPECT_FALSE(m_pxBrain->StartSquadReactionBehaviour(0)) << "already the current one";

    // Without the reaction behaviour nothing starts.
    ZT_Brain_Squad xBare(&m_xSquad);
    EXPECT_TRUE(xBare.CanPlaySquadReactionBehaviour(0));
    EXPECT_FALSE(xBare.StartSquadReactionBehaviour(0));
}

TEST_F(ZT_Brain_SquadTest, LosingEveryMemberEndsTheReactionForGood)
{
    ASSERT_TRUE(m_pxBrain->StartSquadReactionBehaviour(0));
    m_pxBrain->UpdateBehaviours(0.1f);
    m_xSquad.uMembers = 0;
    m_pxBrain->UpdateBehaviours(0.1f); // no members: nothing runs
    // UpdateBehaviours does nothing for an empty squad, so it cannot end the reaction either. That
    // is left to DoPerFrameUpdate below.
    EXPECT_TRUE(m_pxBrain->GetReactionBehaviour()->IsActive());
    m_pxBrain->DoPerFrameUpdate(0.1f);
    EXPECT_EQ(m_pxBrain->GetCurrentReaction(), ZT_Brain_Squad::SQUAD_REACTION_NONE);
    EXPECT_FALSE(m_pxBrain->GetReactionBehaviour()->IsActive());
    // Comparing the whole list checks both that the reaction's node was the one forgotten and that
    // nothing else was.
    EXPECT_EQ(m_xSquad.apxForgotten, (std::vector<Kovo_Behaviour const*>{m_pxBrain->GetReactionBehaviour()}));
    // Members coming back must not revive the reaction: it was cleared, not suspended.
    m_xSquad.uMembers = 2;
    m_pxBrain->UpdateBehaviours(0.1f);
    m_pxBrain->DoPerFrameUpdate(0.1f);
    EXPECT_EQ(m_pxBrain->GetCurrentReaction(), ZT_Brain_Squad::SQUAD_REACTION_NONE);
}

TEST_F(ZT_Brain_SquadTest, AGoalTreeReplacesTheWholeStack)
{
    // A second tree is stacked on the initial one first. With a single entry, replacing the top
    // and replacing the whole stack would look the same.
    ASSERT_NE(m_pxBrain->CreateAndPushBehaviourTree(0xA1u, true), nullptr);
    EXPECT_EQ(m_pxBrain->GetNumStackedBehaviours(), 2u);
    EXPECT_TRUE(m_pxBrain->PushGoalBT(0xB2u));
    EXPECT_EQ(m_pxBrain->GetNumStackedBehaviours(), 1u);
    EXPECT_EQ(m_pxBrain->GetTopBehaviour()->GetBTHashID(), 0xB2u);
    EXPECT_EQ(m_pxBrain->GetCurrentTreeHash(), 0xB2u);
    // A hash without a tree must fail before the stack is touched, so the running tree's hash
    // stays current.
    EXPECT_FALSE(m_pxBrain->PushGoalBT(0xDDu)) << "names no tree";
    EXPECT_EQ(m_pxBrain->GetCurrentTreeHash(), 0xB2u);
}

TEST_F(ZT_Brain_SquadTest, TheRecordKeepsTheRunningReaction)
{
    ASSERT_TRUE(m_pxBrain->StartSquadReactionBehaviour(0));
    // One update makes the reaction active but does not finish it, so the record holds a reaction
    // in progress.
    m_pxBrain->UpdateBehaviours(0.1f);
    Tolva_Chunk_Memory_Stream xOut(256u);
    m_pxBrain->WriteToChunkStream(xOut);
    unsigned char const* const pucOut = static_cast<unsigned char const*>(xOut.GetBuffer());
    std::vector<unsigned char> const aucRecord(pucOut, pucOut + xOut.GetPosition());
    {
        // This brain is never activated, so the read has to create the reaction behaviour itself
        // before it can restore its state.
        ZT_Brain_Squad xLoaded(&m_xSquad);
        Tolva_Chunk_Memory_Stream xIn(aucRecord.data(), static_cast<unsigned int>(aucRecord.size()));
        ASSERT_TRUE(xLoaded.ReadFromChunkStream(xIn));
        EXPECT_EQ(xLoaded.GetCurrentReaction(), ZT_Brain_Squad::SQUAD_REACTION_SURPRISE);
        ASSERT_NE(xLoaded.GetReactionBehaviour(), nullptr);
        EXPECT_TRUE(xLoaded.GetReactionBehaviour()->IsActive());
        EXPECT_EQ(xIn.GetPosition(), aucRecord.size());
    }
    // The reaction index follows the framework record's end, just before the node's record.
    Tolva_Chunk_Memory_Stream xNode(256u);
    m_pxBrain->GetReactionBehaviour()->WriteToChunkStream(xNode);
    // The node is written alone just to learn its length. Counting that and the 4 bytes of the
    // index back from the end finds the index without knowing the size of the framework part.
    std::size_t const uReactionAt = aucRecord.size() - xNode.GetPosition() - 4u;
    struct Case
    {
        char const* szWhat;
        std::size_t uAt;
        unsigned char ucByte;
        std::size_t uCut;
    };
    // The index is 0 here, low byte first. A 5 in its first byte gives reaction 5, and 0xFF in its
    // fourth sets the sign bit and makes it negative. The last row writes version 1 and drops 3
    // bytes from the end, where the node's record lies.
    for (Case const& rxCase : {Case{"newer version", 0, 2, 0}, Case{"reaction 5", uReactionAt, 5, 0},
                               Case{"negative reaction", uReactionAt + 3, 0xFF, 0},
                               Case{"cut in the reaction", 0, 1, 3}})
    {
        SCOPED_TRACE(rxCase.szWhat);
        std::vector<unsigned char> aucBad = aucRecord;
        aucBad[rxCase.uAt] = rxCase.ucByte;
        // The byte is changed before the cut, while its position is certain to be inside the
        // record.
        aucBad.resize(aucBad.size() - rxCase.uCut);
        ZT_Brain_Squad xBad(&m_xSquad);
        Tolva_Chunk_Memory_Stream xIn(aucBad.data(), static_cast<unsigned int>(aucBad.size()));
        EXPECT_FALSE(xBad.ReadFromChunkStream(xIn));
        // In the cut record the index itself is whole and valid, so finding no reaction shows that
        // a refused read does not leave one half restored.
        EXPECT_EQ(xBad.GetCurrentReaction(), ZT_Brain_Squad::SQUAD_REACTION_NONE);
    }
}
} // namespace zt_brain_squad_test
