/*
 * Steps over a shader package entry by entry, checking that the stream holds what each size
 * announces, so that the stream stands just behind the package when every read and skip succeeds.
 */
#include "Tolva/NX/ChunkSystem/Tolva_Chunk_ResourceFile_PC_MRPShaders.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace Tolva_Chunk_ResourceFile_PC_MRPShaders_Local
{
namespace
{
template <class T>
bool ReadWord(Tolva_Chunk_Stream& stream, T& value)
{
    // A short read counts as failure; callers chain the reads with && so that a size that was not
    // fully read is never used.
    return stream.Read(sizeof(T), &value) == sizeof(T);
}
} // namespace
} // namespace Tolva_Chunk_ResourceFile_PC_MRPShaders_Local

bool Tolva_Chunk_ResourceFile_PC_MRPShaders::Process(char const* name, Tolva_Chunk_Stream& stream)
{
    using Tolva_Chunk_ResourceFile_PC_MRPShaders_Local::ReadWord;
    if (m_iVersion > kMaxVersion || m_iVersion < 0)
        return false;

    // The package's contents are dropped, so its blobs are skipped rather
    // than read into memory.
    bool bOk = true;
    if (m_iVersion < 4)
    {
        unsigned int uWord = 0, uSize = 0;
        unsigned long long uKey = 0;
        bOk = ReadWord(stream, uWord) && ReadWord(stream, uKey) && ReadWord(stream, uSize) && stream.Skip(uSize) == uSize;
    }
    unsigned int uEntries = 0;
    bOk = bOk && ReadWord(stream, uEntries);
    // bOk carries the first failure forward and ends the loop, whatever entry count was read.
    for (unsigned int i = 0; bOk && i < uEntries; ++i)
    {
        unsigned long long uKey = 0;
        if (m_iVersion <= 1)
        {
            // Reading eight key bytes here would swallow the size field that follows.
            unsigned int uShortKey = 0;
            bOk = ReadWord(stream, uShortKey);
            uKey = uShortKey | (1ull << 63);
        }
        else
            bOk = ReadWord(stream, uKey);
        unsigned int uSize = 0;
        bOk = bOk && ReadWord(stream, uSize) && stream.Skip(uSize) == uSize;
    }
    if (!bOk)
        Tolva_CommandConsole::Printf("Shader package \"%s\" for another platform ends inside its data", name ? name : "");
    return bOk;
}
