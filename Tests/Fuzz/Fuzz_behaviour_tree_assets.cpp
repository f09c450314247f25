// Behaviour-tree assets as the "KVBT" chunk carries them. The first byte
// picks the form: 0 one tree record (Kovo_BehaviourTree; a record that reads
// is written back and must write the same bytes after a second read), 1 the
// chunk's counted form, 2 its import form (Kovo_Chunk_BehaviourTrees::
// ProcessStream with and without the import flag), 3 the chunk at version 1
// (refused). Seeds: trees of versions 0 to 3, a counted chunk of two trees,
// an import of a tree and a global blackboard, a negative count, a tree
// whose record tree is cut short, a newer tree version.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/ChunkSystem/Kovo_Chunk_BehaviourTrees.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 16384)
        return 0;
    unsigned char const ucForm = pData[0];
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData + 1), static_cast<unsigned int>(uSize - 1));
    if (ucForm == 0)
    {
        Kovo_BehaviourTree xTree;
        if (!xTree.ReadFromChunkStream(xIn))
            return 0;
        Tolva_Chunk_Memory_Stream xOut(256u);
        xTree.WriteToChunkStream(xOut);
        Kovo_BehaviourTree xAgain;
        Tolva_Chunk_Memory_Stream xAgainIn(xOut.GetBuffer(), xOut.GetPosition());
        if (!xAgain.ReadFromChunkStream(xAgainIn))
            std::abort();
        Tolva_Chunk_Memory_Stream xOut2(256u);
        xAgain.WriteToChunkStream(xOut2);
        if (xOut2.GetPosition() != xOut.GetPosition() ||
            std::memcmp(xOut2.GetBuffer(), xOut.GetBuffer(), xOut.GetPosition()) != 0)
            std::abort();
        return 0;
    }
    Kovo_BehaviourTree_System::Initialise();
    Tolva_Chunk_Header xHeader;
    xHeader.m_uID = Kovo_Chunk_BehaviourTrees::kuChunkID;
    xHeader.m_iVersion = ucForm == 3 ? 1 : 0;
    xHeader.m_uFlags = ucForm == 2 ? Kovo_Chunk_BehaviourTrees::kuFlagImport : 0u;
    Kovo_Chunk_BehaviourTrees::ProcessStream(xHeader, xIn);
    Kovo_BehaviourTree_System::Reset();
    return 0;
}
