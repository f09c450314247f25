// The builder's sentry tree (its set-stance record is hand-written), read
// back by the game's tree chunk and record readers as the level loads it.
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/ChunkSystem/Kovo_Chunk_BehaviourTrees.h"
#include "Project/Kovo/Core/Kovo_System.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_StanceActions.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tools/ContentBuilder/tamber4_stance_samples.h"

#include <gtest/gtest.h>

// Writes the sentry's tree to memory, passes the bytes through the chunk reader and looks the tree
// up by its hashed name. The steps are then followed from the root record to its first child and
// that child's sibling.
TEST(Tolva_Program_SampleSentry, TheSentrysTreeReadsAsTheLevelReadsIt)
{
    namespace St = Tamber4_StanceSamples;
    Kovo_System::Initialise();
    Tolva_Chunk_Memory_Stream xOut(1024u);
    St::WriteStanceTree(xOut);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    Tolva_Chunk_Header xHeader;
    // The ID is read first and the rest of the header second, both into xHeader, which the chunk
    // reader needs complete before it takes over the stream.
    ASSERT_TRUE(xIn.ReadChunk_GetNextID(xHeader));
    ASSERT_TRUE(xIn.ReadChunk_GetNextHeader(xHeader, 16));
    ASSERT_TRUE(Kovo_Chunk_BehaviourTrees::ProcessStream(xHeader, xIn));
    EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition()) << "every byte is the tree's";
    Kovo_BehaviourTree const* const pxTree = Kovo_BehaviourTree_System::GetBT(Tolva_GetHashID(St::kszStanceTree));
    ASSERT_NE(pxTree, nullptr);
    // Serial: the set stance, then the idle.
    Kovo_BehaviourParams const* const pxSteps = pxTree->GetRootParams();
    ASSERT_NE(pxSteps, nullptr);
    // The root is the serial node itself, so the set stance is its first child. Null here means
    // that the child is absent or was read as another kind.
    auto const* pxStance = dynamic_cast<ZT_BehaviourParams_BTA_SetStance const*>(pxSteps->GetFirstChild());
    ASSERT_NE(pxStance, nullptr) << "the game's own record kind";
    EXPECT_EQ(pxStance->GetBehaviourTypeID(), St::kuSetStanceType);
    EXPECT_EQ(pxStance->m_xStance.iValue, St::kiCrouching);
    EXPECT_EQ(pxStance->m_xStance.uEnumType, St::kuStanceEnumType);
    // The second step hangs off the first as its sibling; its presence is checked, not its kind.
    EXPECT_NE(pxStance->GetNextSibling(), nullptr);
    Kovo_System::Shutdown();
}
