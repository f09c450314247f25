// tamber4_content_builder: writes the sample content set with the engine's
// own writers, deterministically (the same bytes on every run).
//
//   tamber4_content_builder DIR          writes the set below DIR
//   tamber4_content_builder --check DIR  loads every archive of the set back
//                                        through the file layer and the chunk
//                                        loader; exit status 1 on any mismatch
//
// Samples/Sample.tlx and its compressed forms Sample_Cmp.tlx ("TolvaCmp"),
// Sample_Zlb.tlx, Sample_Zbb.tlx and Sample_Zsb.tlx hold the same chunks.
// Sample_Zbb.tlx has a patch archive beside it (Sample_Zbb.tlx.tlxpatch) that
// replaces its body: a chunk of its own, a "PTCH" range of the base's chunks
// (jumping to the zlib block that holds it), and a closing chunk.
//
// Systems add their sample chunks to SamplePieces below as they gain writers.
#include "StandIn/Foundation/NS_Bundle.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Archive_Compressor.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_File_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace Tamber4_ContentBuilder
{
using Bytes = std::vector<unsigned char>;

constexpr TOLVA_CHUNKID kSampleID = Tolva_ChunkID("SMPL");
constexpr int kSampleVersion = 1;
constexpr unsigned int kNumSamples = 96;
constexpr unsigned int kPatchFirst = 1000;   // indices of the patch archive's own chunks
constexpr unsigned int kPatchRangeFirst = 40; // the base chunks the patch splices in
constexpr unsigned int kPatchRangeEnd = 80;

// One "SMPL" chunk: its index, a name, then filler words derived from the
// index (enough of them that the archive spans several zlib blocks).
void WriteSampleChunk(Tolva_Chunk_Stream& out, unsigned int index)
{
    out.WriteChunk_Start(static_cast<int>(kSampleID), kSampleVersion, 0);
    char acName[32];
    std::snprintf(acName, sizeof acName, "sample %u", index);
    out << index << acName;
    unsigned int const uWords = 200 + (index * 37) % 700;
    out << uWords;
    for (unsigned int k = 0; k < uWords; ++k)
        out << (index * 2654435761u + k * 40503u) % 4096u;
    out.WriteChunk_End();
}

bool ReadSampleChunk(Tolva_Chunk_Stream& in, unsigned int& index)
{
    char acName[32], acExpected[32];
    unsigned int uWords = 0;
    in >> index;
    in.ReadString(acName, sizeof acName);
    in >> uWords;
    std::snprintf(acExpected, sizeof acExpected, "sample %u", index);
    if (std::strcmp(acName, acExpected) != 0 || uWords != 200 + (index * 37) % 700)
        return false;
    for (unsigned int k = 0; k < uWords; ++k)
    {
        unsigned int uWord = 0;
        in >> uWord;
        if (uWord != (index * 2654435761u + k * 40503u) % 4096u)
            return false;
    }
    return true;
}

// The pieces of the sample archive's body, in order. Each writes whole chunks.
struct SamplePiece
{
    char const* szName;
    void (*pfnWrite)(Tolva_Chunk_Stream& out, std::vector<unsigned int>& chunkStarts);
};

void WriteSamples(Tolva_Chunk_Stream& out, std::vector<unsigned int>& chunkStarts)
{
    for (unsigned int i = 0; i < kNumSamples; ++i)
    {
        chunkStarts.push_back(out.GetPosition());
        WriteSampleChunk(out, i);
    }
}

SamplePiece const SamplePieces[] = {
    { "sample chunks", &WriteSamples },
};

void WriteEndMarker(Tolva_Chunk_Stream& out)
{
    unsigned char const acEnd[16] = {};
    out.Write(sizeof acEnd, acEnd);
}

Bytes TakeBytes(Tolva_Chunk_Memory_Stream const& stream)
{
    return Bytes(stream.GetBuffer(), stream.GetBuffer() + stream.GetPosition());
}

bool WriteFile(std::string const& path, unsigned char const* data, unsigned int size)
{
    FILE* pFile = std::fopen(path.c_str(), "wb");
    bool bOk = pFile && std::fwrite(data, 1, size, pFile) == size;
    if (pFile)
        bOk = (std::fclose(pFile) == 0) && bOk;
    if (!bOk)
        Tolva_CommandConsole::Printf("content builder: cannot write %s", path.c_str());
    return bOk;
}

struct Encoding
{
    char const* szFile;   // below Samples/, lower case as the bundle is searched without regard to case
    TOLVA_COMPRESSION_TYPE eType;
};
Encoding const Encodings[] = {
    { "sample.tlx", TOLVA_COMPRESSION_NONE },     { "sample_cmp.tlx", TOLVA_COMPRESSION_HUFFMAN },
    { "sample_zlb.tlx", TOLVA_COMPRESSION_ZLIB }, { "sample_zbb.tlx", TOLVA_COMPRESSION_ZLIB_BLOCK },
    { "sample_zsb.tlx", TOLVA_COMPRESSION_ZSTD },
};

int Build(std::string const& root)
{
    std::string const folder = root + "/samples";
    ::mkdir(root.c_str(), 0755);
    ::mkdir(folder.c_str(), 0755);

    Tolva_Chunk_Memory_Stream xBody(65536u);
    xBody.Write(8, "Tolva   ");
    std::vector<unsigned int> auChunkStarts;
    for (SamplePiece const& piece : SamplePieces)
        piece.pfnWrite(xBody, auChunkStarts);
    WriteEndMarker(xBody);
    Bytes const plain = TakeBytes(xBody);

    Bytes zbb;
    for (Encoding const& e : Encodings)
    {
        unsigned char* pFile = nullptr;
        unsigned int uSize = 0;
        if (!Tolva_Archive_Compressor::Compress(e.eType, plain.data(), static_cast<unsigned int>(plain.size()), &pFile, &uSize))
            return 1;
        bool const bOk = WriteFile(folder + "/" + e.szFile, pFile, uSize);
        if (e.eType == TOLVA_COMPRESSION_ZLIB_BLOCK)
            zbb.assign(pFile, pFile + uSize);
        std::free(pFile);
        if (!bOk)
            return 1;
    }

    // The patch: its own chunk, the base's chunks kPatchRangeFirst..kPatchRangeEnd, a closing chunk.
    unsigned int const uStart = auChunkStarts[kPatchRangeFirst];
    unsigned int const uLength = auChunkStarts[kPatchRangeEnd] - uStart;
    unsigned int uCompressedOffset = 0, uBlockOffset = 0;
    if (!Tolva_Archive_Compressor::FindZlibBlock(zbb.data(), static_cast<unsigned int>(zbb.size()), uStart, &uCompressedOffset, &uBlockOffset))
        return 1;
    Tolva_Chunk_Memory_Stream xPatch(4096u);
    xPatch.Write(8, "Tolva   ");
    WriteSampleChunk(xPatch, kPatchFirst);
    xPatch.WriteChunk_Start(static_cast<int>(Tolva_ChunkLoading_System::kuPatchChunkID), 2, 0);
    xPatch << 0u << uLength << static_cast<unsigned long long>(uStart) << uCompressedOffset << uBlockOffset;
    xPatch.WriteChunk_End();
    WriteSampleChunk(xPatch, kPatchFirst + 1);
    WriteEndMarker(xPatch);
    Bytes const patch = TakeBytes(xPatch);
    if (!WriteFile(folder + "/sample_zbb.tlx.tlxpatch", patch.data(), static_cast<unsigned int>(patch.size())))
        return 1;

    Tolva_CommandConsole::Printf("content builder: wrote %zu sample archives (%zu bytes plain) and a patch to %s",
                                 sizeof Encodings / sizeof Encodings[0], plain.size(), folder.c_str());
    return 0;
}

// ---------------------------------------------------------------------------
std::vector<unsigned int> g_auLoaded;
bool g_bDamaged = false;

bool CountSampleChunk(Tolva_Chunk_Header* pxHeader, Tolva_Chunk_File_Stream& rxStream)
{
    if (pxHeader->m_uID != kSampleID || !rxStream.ReadChunk_GetNextHeader(*pxHeader, 16))
        return false;
    unsigned int uIndex = 0;
    if (pxHeader->m_iVersion != kSampleVersion || !ReadSampleChunk(rxStream, uIndex))
        g_bDamaged = true;
    g_auLoaded.push_back(uIndex);
    return true;
}

int Check(std::string const& root)
{
    NS::Bundle::SetMainBundleResourcePath(root.c_str());
    Tolva_FileAccess::Initialise();
    Tolva_ChunkLoading_System::SetProjectSpecificChunkParser(&CountSampleChunk);

    int iFailures = 0;
    for (Encoding const& e : Encodings)
    {
        std::vector<unsigned int> auExpected;
        if (e.eType == TOLVA_COMPRESSION_ZLIB_BLOCK)
        {
            auExpected.push_back(kPatchFirst);
            for (unsigned int i = kPatchRangeFirst; i < kPatchRangeEnd; ++i)
                auExpected.push_back(i);
            auExpected.push_back(kPatchFirst + 1);
        }
        else
            for (unsigned int i = 0; i < kNumSamples; ++i)
                auExpected.push_back(i);

        g_auLoaded.clear();
        g_bDamaged = false;
        std::string const name = std::string("Samples\\") + e.szFile;
        bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile(name.c_str());
        bool const bOk = bLoaded && !g_bDamaged && g_auLoaded == auExpected;
        Tolva_CommandConsole::Printf("content check: %s %s (%zu chunks)", name.c_str(), bOk ? "reads back" : "DOES NOT read back", g_auLoaded.size());
        iFailures += bOk ? 0 : 1;
    }
    Tolva_ChunkLoading_System::SetProjectSpecificChunkParser(nullptr);
    Tolva_FileAccess::Shutdown();
    return iFailures ? 1 : 0;
}
} // namespace Tamber4_ContentBuilder

int main(int argc, char** argv)
{
    if (argc == 2)
        return Tamber4_ContentBuilder::Build(argv[1]);
    if (argc == 3 && !std::strcmp(argv[1], "--check"))
        return Tamber4_ContentBuilder::Check(argv[2]);
    std::fprintf(stderr, "usage: tamber4_content_builder DIR | --check DIR\n");
    return 2;
}
