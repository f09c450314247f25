// Seeds of the texture-chunk harness (part of tolva_fuzz_seeds): archives of
// texture names and streaming indices written with the chunks' own writers,
// and hand-made older and refused streaming indices.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Texture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_VolumeTexture.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Streaming_System.h"

#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_Texture_Local
{
namespace
{
// An archive is an eight-byte tag, a chunk with two texture names, whatever fnWrite adds, and
// sixteen zero bytes. The names are the same two whose hashes the streaming indices use.
template <typename F>
Bytes Archive(F const& fnWrite)
{
    Tolva_Chunk_Memory_Stream xOut(4096u);
    xOut.Write(8, "Tolva   ");
    char const* const aszNames[2] = {"rock.dds", "moss.dds"};
    Tolva_Chunk_TextureNames::Create(xOut, aszNames, 2);
    fnWrite(xOut);
    unsigned char const aucEnd[16] = {};
    xOut.Write(16, aucEnd);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// A streaming index of version iVersion with the files and, per texture,
// hash, offset, size and the words that version holds.
void OldIndex(Tolva_Chunk_Stream& rxOut, int iVersion, unsigned int uFiles)
{
    rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Texture::kuTextureStreamingID), iVersion, 0);
    if (iVersion >= 2)
        rxOut << uFiles;
    // The texture count must match the bound of the loop that writes the textures below.
    rxOut << 3u;
    // Versions 0 and 1 hold exactly one file name and no count, whatever uFiles says; from version
    // 2 on the number of names follows the count.
    for (unsigned int u = 0; u < (iVersion >= 2 ? uFiles : 1u); ++u)
        rxOut.WriteString(Tolva_String("Stream\\level_0.str"));
    for (unsigned int u = 0; u < 3; ++u)
    {
        // Texture 0 is rock.dds while 1 and 2 are both moss.dds, so one hash appears twice, at
        // offsets 2048 and 4096. With the fields added below, a texture has three values in
        // version 0 and six in version 3.
        rxOut << Tolva_GetHashID_IgnoreExtension(u ? "moss.dds" : "rock.dds") << 2048u * u << 512u;
        if (iVersion >= 1)
            rxOut << 2u;
        // Textures 0 and 1 name files 0 and 1; the third holds 0xFFFFFFFE, far past the file
        // counts used here.
        if (iVersion >= 2)
            rxOut << (u == 2 ? 0xFFFFFFFEu : u);
        if (iVersion >= 3)
            rxOut << 0x10u;
    }
    rxOut.WriteChunk_End();
}
}  // namespace
}  // namespace Tolva_FuzzSeeds_Texture_Local

void TextureChunks()
{
    using namespace Tolva_FuzzSeeds_Texture_Local;
    Tolva_Texture_Management::Reset();
    Tolva_Texture_Management::RegisterStreamingFile("Stream\\level_0.str");
    Tolva_Texture_Management::RegisterStreamingFile("Stream\\level_1.str");
    Tolva_Streaming_Texture xRecord;
    xRecord.m_uNameHash = Tolva_GetHashID_IgnoreExtension("rock.dds");
    xRecord.m_uOffset = 2048;
    xRecord.m_uSize = 512;
    Tolva_Texture_Streaming_System::AddStreamingTexture(xRecord);
    xRecord.m_uNameHash = Tolva_GetHashID_IgnoreExtension("moss.dds");
    xRecord.m_uFileIndex = 1;
    xRecord.m_uCompressed = 1;
    Tolva_Texture_Streaming_System::AddStreamingTexture(xRecord);
    // The record object is reused, so hash, offset, size and compression stay as for the second
    // texture and the file index alone changes.
    xRecord.m_uFileIndex = Tolva_Streaming_Texture::kuOwnFile;
    Tolva_Texture_Streaming_System::AddStreamingTexture(xRecord);
    // Create is given nothing but the stream and draws on what was registered above, so this call
    // has to come before the Reset below.
    Put("texture_chunks", "seed_streaming_index", Archive([](Tolva_Chunk_Stream& rxOut) {
            Tolva_Chunk_Texture_Streaming::Create(rxOut);
        }));
    Tolva_Texture_Management::Reset();
    Put("texture_chunks", "seed_streaming_index_v0", Archive([](Tolva_Chunk_Stream& rxOut) { OldIndex(rxOut, 0, 1); }));
    Put("texture_chunks", "seed_streaming_index_v3", Archive([](Tolva_Chunk_Stream& rxOut) { OldIndex(rxOut, 3, 2); }));
    // All 97 names are really written, so the count agrees with the data that follows it.
    Put("texture_chunks", "seed_streaming_index_too_many_files",
        Archive([](Tolva_Chunk_Stream& rxOut) { OldIndex(rxOut, 2, 97); }));
}

// The volume-texture harness reads the chunk's data alone: the writer's
// chunk header is dropped.
namespace Tolva_FuzzSeeds_Texture_Local
{
namespace
{
Bytes VolumeData(Tolva_Chunk_VolumeTextureData::Entry const* pxEntries, unsigned int uCount)
{
    Tolva_Chunk_Memory_Stream xOut(4096u);
    Tolva_Chunk_VolumeTextureData::Create(xOut, pxEntries, uCount);
    // This counts on the chunk starting with a header of exactly the base size; a longer one would
    // leave its rest in front of the data.
    unsigned int const uHeader = Tolva_Chunk_Header::kuBaseSize;
    return Bytes(xOut.GetBuffer() + uHeader, xOut.GetBuffer() + xOut.GetPosition());
}
} // namespace
} // namespace Tolva_FuzzSeeds_Texture_Local

void VolumeTextureChunks()
{
    using namespace Tolva_FuzzSeeds_Texture_Local;
    // This is room for 4 x 4 x 4 texels of four bytes, 256 in all. The entries hold a bare pointer
    // to it, so it must outlive them and cover the largest; the 2 x 2 x 2 volume needs 32 of these
    // bytes.
    std::vector<unsigned char> aucTexels(4 * 4 * 4 * 4, 0x40);
    Tolva_Chunk_VolumeTextureData::Entry const axTwo[2] = {{0x11, 4, 4, 4, aucTexels.data()},
                                                           {0x21, 2, 2, 2, aucTexels.data()}};
    Put("chunk_vtex", "seed_two_volumes", VolumeData(axTwo, 2));
    Tolva_Chunk_VolumeTextureData::Entry const axSame[2] = {{0x11, 2, 2, 2, aucTexels.data()},
                                                            {0x11, 1, 2, 2, aucTexels.data()}};
    Put("chunk_vtex", "seed_same_hash_twice", VolumeData(axSame, 2));
    // Sizes whose byte count needs more than 32 bits, and no texels.
    Tolva_Chunk_VolumeTextureData::Entry const axHuge[1] = {{0x13, 0x800, 0x800, 0x800, nullptr}};
    // 0x800 is 2048, and 2048 cubed is 2^33 texels, which arithmetic in 32 bits would wrap to 0.
    Put("chunk_vtex", "seed_sizes_past_32_bits", VolumeData(axHuge, 1));
}
}  // namespace Tolva_FuzzSeeds
