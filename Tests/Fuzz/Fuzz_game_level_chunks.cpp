// The game's level chunk parser over one chunk: the first byte picks the
// identifier ("aire", "navn" or another), the second whether stand-in
// readers of the navigation parts and the reactions record are installed
// (each reads a count and that many words); the rest is the chunk from its
// size word on (size, version, flags, body). Seeds: "navn" at versions 2 to
// 7, "aire", an unknown identifier, sizes short of the header and past the
// bytes.
#include "Project/Tamber4/Game/Independent/ChunkSystem/ZT_ChunkLoading_System.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

#include <cstring>
#include <vector>

namespace Fuzz_game_level_chunks_Local
{
bool ReadCountedWords(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uCount = 0;
    rxStream >> uCount;
    for (unsigned int u = 0; u < uCount && u < 64; ++u)
    {
        unsigned int uWord = 0;
        rxStream >> uWord;
    }
    return uCount < 64;
}
bool ReadReactions(Tolva_Chunk_Stream& rxStream, int) { return ReadCountedWords(rxStream); }
} // namespace Fuzz_game_level_chunks_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_game_level_chunks_Local;
    Tolva_FuzzSupport::Start();
    if (uSize < 2 || uSize > 0x10000)
        return 0;
    static char const* const s_aszIDs[] = {"aire", "navn", "zzzz"};
    char const* szID = s_aszIDs[pData[0] % 3];
    bool const bReaders = (pData[1] & 1) != 0;
    ZT_Chunk_Navigation::SetReaders(bReaders ? ZT_Chunk_Navigation::Readers{&ReadCountedWords, &ReadCountedWords, &ReadCountedWords}
                                             : ZT_Chunk_Navigation::Readers{});
    ZT_Chunk_AIReactions::SetRecordReader(bReaders ? &ReadReactions : nullptr);
    std::vector<unsigned char> xBytes(szID, szID + 4);
    xBytes.insert(xBytes.end(), pData + 2, pData + uSize);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
    Tolva_Chunk_Header xHeader;
    if (xIn.ReadChunk_GetNextID(xHeader))
    {
        bool const bResult = ZT_ChunkLoading_System::ParseChunkFromStream(&xHeader, xIn);
        if (xIn.GetState() == Tolva_Chunk_Stream::STATE_HEADER_READ)
            xIn.ReadChunk_End(bResult);
    }
    ZT_Chunk_Navigation::SetReaders(ZT_Chunk_Navigation::Readers{});
    ZT_Chunk_AIReactions::SetRecordReader(nullptr);
    return 0;
}
