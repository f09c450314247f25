// The builder's scenery squad trees (their records are hand-written), read
// back by the game's tree chunk and record readers as the level loads them.
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/ChunkSystem/Kovo_Chunk_BehaviourTrees.h"
#include "Project/Kovo/Core/Kovo_System.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/SceneryActor/ZT_BehaviourParams_BTA_Scenery.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tools/ContentBuilder/tamber4_scenery_samples.h"

#include <gtest/gtest.h>

// Writes the trees into a memory stream and reads the same bytes back, with no level file
// involved. The chunk reader makes the trees known to the behaviour tree system, which then finds
// them by the hash of their names.
TEST(Tolva_Program_SampleScenery, TheSceneryTreesReadAsTheLevelReadsThem)
{
    namespace Sc = Tamber4_ScenerySamples;
    Kovo_System::Initialise();
    Tolva_Chunk_Memory_Stream xOut(1024u);
    Sc::WriteSceneryTrees(xOut);
    // The length is the position the writer reached, not the 1024 given above, so the input ends
    // where the trees end.
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    Tolva_Chunk_Header xHeader;
    ASSERT_TRUE(xIn.ReadChunk_GetNextID(xHeader));
    ASSERT_TRUE(xIn.ReadChunk_GetNextHeader(xHeader, 16));
    ASSERT_TRUE(Kovo_Chunk_BehaviourTrees::ProcessStream(xHeader, xIn));
    // A record read too short or too long shows up here even if its fields look right: after 200
    // bytes written, the reader must stand at 200.
    EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition()) << "every byte is the trees'";
    Kovo_BehaviourTree const* const pxDefend = Kovo_BehaviourTree_System::GetBT(Tolva_GetHashID(Sc::kszDefendTree));
    Kovo_BehaviourTree const* const pxSnipe = Kovo_BehaviourTree_System::GetBT(Tolva_GetHashID(Sc::kszSnipeTree));
    ASSERT_NE(pxDefend, nullptr);
    ASSERT_NE(pxSnipe, nullptr);
    // The game's own record kinds; the defender holds its position.
    auto const* pxDefender = dynamic_cast<ZT_BehaviourParams_BTA_SceneryDefender const*>(pxDefend->GetRootParams());
    ASSERT_NE(pxDefender, nullptr);
    EXPECT_EQ(pxDefender->GetBehaviourTypeID(), Sc::kuDefenderType);
    EXPECT_TRUE(pxDefender->m_bHoldPosition);
    auto const* pxSniper = dynamic_cast<ZT_BehaviourParams_BTA_ScenerySniper const*>(pxSnipe->GetRootParams());
    ASSERT_NE(pxSniper, nullptr);
    EXPECT_EQ(pxSniper->GetBehaviourTypeID(), Sc::kuSniperType);
    // Comes last because the trees and their records were obtained from the system and are used up
    // to this point.
    Kovo_System::Shutdown();
}
