// The content builder's record of a soldier's brain is the one a new actor
// brain of the game writes, and the game's reader takes it whole.
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tests/Fuzz/Support/Tolva_FuzzRecordBytes.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tools/ContentBuilder/tamber4_actor_brain_samples.h"

#include <gtest/gtest.h>

TEST(Tolva_Program_ActorBrainRecord, TheBuildersFreshRecordIsANewActorBrainsRecord)
{
    Kovo_Brain xBare;
    Tolva_Chunk_Memory_Stream xOut(64u);
    Tamber4_ActorBrainSamples::WriteFreshRecord(xOut, xBare);
    std::vector<unsigned char> const xBuilt(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    Kovo_Project_Brain xNew;
    EXPECT_EQ(xBuilt, Tolva_FuzzRecordBytes(xNew));
    Kovo_Project_Brain xRead;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBuilt.data()), static_cast<unsigned int>(xBuilt.size()));
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    EXPECT_EQ(xIn.GetBytesLeft(), 0u);
    EXPECT_EQ(Tolva_FuzzRecordBytes(xRead), xBuilt);
}
