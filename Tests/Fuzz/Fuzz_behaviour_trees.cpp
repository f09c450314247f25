// Behaviour trees as level data and saves hand them over: the parameter
// record tree in the current layout (a tree that reads whole is written
// back and must write the same bytes again after a second read), the same
// bytes through the older layout's reader, and the runtime tree record
// read into a brain that builds plain nodes of every type below 0x10000.
// Seeds: written trees of both kinds, a null tree, a cut-short tree and a
// chain deeper than the readers accept.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Kovo/Behaviour/Kovo_BehaviourParams.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace Fuzz_behaviour_trees_Local
{
class PlainNode final : public Kovo_Behaviour
{
public:
    PlainNode(unsigned int uType, Kovo_Brain& rxBrain) : Kovo_Behaviour(uType, rxBrain) {}
};

class PlainBrain final : public Kovo_Brain
{
public:
    unsigned int GetBehaviourSize(unsigned int uType) const override
    {
        return uType < 0x10000u ? static_cast<unsigned int>(sizeof(PlainNode)) : 0u;
    }
    Kovo_Behaviour* CreateBehaviourHere(unsigned int uType, void* pMemory) override
    {
        return new (pMemory) PlainNode(uType, *this);
    }
};
} // namespace Fuzz_behaviour_trees_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_behaviour_trees_Local;
    Tolva_FuzzSupport::Start();
    if (uSize > 65536)
        return 0;
    unsigned int const uBytes = static_cast<unsigned int>(uSize);
    {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), uBytes);
        bool bOk = true;
        std::unique_ptr<Kovo_BehaviourParams> xRoot(Kovo_BehaviourParams::ReadTreeFromChunkStream(xIn, bOk));
        if (bOk && xRoot)
        {
            Tolva_Chunk_Memory_Stream xOut(256u);
            Kovo_BehaviourParams::WriteTreeToChunkStream(xRoot.get(), xOut);
            Tolva_Chunk_Memory_Stream xBack(xOut.GetBuffer(), xOut.GetPosition());
            bool bAgainOk = true;
            std::unique_ptr<Kovo_BehaviourParams> xAgain(Kovo_BehaviourParams::ReadTreeFromChunkStream(xBack, bAgainOk));
            Tolva_Chunk_Memory_Stream xOut2(256u);
            Kovo_BehaviourParams::WriteTreeToChunkStream(xAgain.get(), xOut2);
            if (!bAgainOk || xOut2.GetPosition() != xOut.GetPosition() ||
                std::memcmp(xOut.GetBuffer(), xOut2.GetBuffer(), xOut.GetPosition()) != 0)
                std::abort();
        }
    }
    {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), uBytes);
        delete Kovo_BehaviourParams::ReadTreeFromChunkStream(xIn);
    }
    {
        PlainBrain xBrain;
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), uBytes);
        bool bOk = true;
        Kovo_Behaviour* pxRoot = Kovo_Behaviour::ReadTreeFromChunkStream(xBrain, xIn, bOk);
        xBrain.DestroyBehaviour(pxRoot);
    }
    return 0;
}
