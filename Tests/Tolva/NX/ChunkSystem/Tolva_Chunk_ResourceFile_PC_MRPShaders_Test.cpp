/*
 * Builds small packages in memory in each version's layout and hands them to Process, which must
 * either leave the stream exactly on the marker word behind the package or refuse.
 */
#include "Tolva/NX/ChunkSystem/Tolva_Chunk_ResourceFile_PC_MRPShaders.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

namespace tolva_chunk_resourcefile_pc_mrpshaders_test
{

// A package of the given version with two entries, followed by a marker word.
void WritePackage(Tolva_Chunk_Stream& out, int version)
{
    // Versions 0 to 3 open with a block that version 4 lacks, ending in a 5-byte blob behind its
    // length.
    if (version < 4)
    {
        out << 7u << 0x1122334455667788ull << 5u;
        out.Write(5, "blob!");
    }
    out << 2u;
    for (unsigned int i = 0; i < 2; ++i)
    {
        // The entry's first field widens from 32 to 64 bits at version 2; reading the wrong width
        // would miss the marker.
        if (version <= 1)
            out << (100u + i);
        else
            out << (0xABCD000000000000ull + i);
        out << 3u;
        out.Write(3, "xyz");
    }
    out << 0xFEEDFACEu;
}

TEST(Tolva_Chunk_ResourceFile_PC_MRPShaders, EveryVersionIsPassedOver)
{
    for (int version = 0; version <= 4; ++version)
    {
        Tolva_Chunk_Memory_Stream stream(64u);
        WritePackage(stream, version);
        stream.SetPosition(0);
        Tolva_Chunk_ResourceFile_PC_MRPShaders chunk;
        chunk.m_iVersion = version;
        EXPECT_TRUE(chunk.Process("shaders", stream)) << version;
        unsigned int marker = 0;
        stream >> marker;
        EXPECT_EQ(marker, 0xFEEDFACEu) << version;
    }
}

TEST(Tolva_Chunk_ResourceFile_PC_MRPShaders, NewerVersionsAndCutPackagesAreRefused)
{
    Tolva_Chunk_Memory_Stream stream(64u);
    WritePackage(stream, 4);
    stream.SetPosition(0);
    Tolva_Chunk_ResourceFile_PC_MRPShaders chunk;
    chunk.m_iVersion = 5;
    EXPECT_FALSE(chunk.Process("shaders", stream));
    // The refusal comes before anything is consumed.
    EXPECT_EQ(stream.GetPosition(), 0u);

    // An entry count far beyond the data ends at the data, not in a long loop.
    unsigned char bytes[12] = { 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0 };
    // With no leading block in version 4, the first four bytes are the count, 4294967295; the
    // other eight fill one entry's 64-bit field, leaving no size to read.
    Tolva_Chunk_Memory_Stream cut(static_cast<void const*>(bytes), sizeof bytes);
    chunk.m_iVersion = 4;
    EXPECT_FALSE(chunk.Process("shaders", cut));
}

}  // namespace tolva_chunk_resourcefile_pc_mrpshaders_test
