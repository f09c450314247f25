// The builder's defender tree (its location-defend record is hand-written),
// read back by the game's tree chunk and record readers as the level loads it.
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/ChunkSystem/Kovo_Chunk_BehaviourTrees.h"
#include "Project/Kovo/Core/Kovo_System.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_LocationDefend.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tools/ContentBuilder/tamber4_defend_samples.h"

#include <gtest/gtest.h>

TEST(Tolva_Program_SampleDefender, TheDefendersTreeReadsAsTheLevelReadsIt)
{
    namespace D = Tamber4_DefendSamples;
    // The behaviour system has to be up before the tree is read, since the reader leaves the tree
    // there for GetBT to find.
    Kovo_System::Initialise();
    Tolva_Chunk_Memory_Stream xOut(1024u);
    D::WriteDefendTree(xOut);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    Tolva_Chunk_Header xHeader;
    // ProcessStream takes a header that has already been read, so the ID and then the rest of the
    // header are taken off the stream first.
    ASSERT_TRUE(xIn.ReadChunk_GetNextID(xHeader));
    ASSERT_TRUE(xIn.ReadChunk_GetNextHeader(xHeader, 16));
    ASSERT_TRUE(Kovo_Chunk_BehaviourTrees::ProcessStream(xHeader, xIn));
    // Bytes left over would mean that the hand-written record and the game's reader disagree about
    // its length.
    EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition()) << "every byte is the tree's";
    Kovo_BehaviourTree const* const pxTree = Kovo_BehaviourTree_System::GetBT(Tolva_GetHashID(D::kszDefendTree));
    ASSERT_NE(pxTree, nullptr);
    // Loop, serial: the timed idle, then the defence under always-succeed.
    Kovo_BehaviourParams const* const pxSteps = pxTree->GetRootParams() ? pxTree->GetRootParams()->GetFirstChild() : nullptr;
    ASSERT_NE(pxSteps, nullptr);
    // The defence is the second step, reached as the first child's next sibling; each link is
    // checked so that a misshapen tree fails instead of crashing.
    Kovo_BehaviourParams const* const pxSucceed = pxSteps->GetFirstChild() ? pxSteps->GetFirstChild()->GetNextSibling() : nullptr;
    ASSERT_NE(pxSucceed, nullptr);
    Kovo_BehaviourParams const* const pxDefend = pxSucceed->GetFirstChild();
    ASSERT_NE(pxDefend, nullptr);
    EXPECT_EQ(pxDefend->GetBehaviourTypeID(), D::kuLocationDefendType);
    // The type ID only shows what the record calls itself; the cast shows that the game's class
    // was made for it.
    EXPECT_NE(dynamic_cast<ZT_BehaviourParams_BTA_LocationDefend const*>(pxDefend), nullptr) << "the game's own record kind";
    EXPECT_TRUE(pxDefend->GetEnabled());
    // Comes last because the pointers above lead into the system's tree.
    Kovo_System::Shutdown();
}
