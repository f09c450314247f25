// The brain's save record (Kovo_Brain::ReadFromChunkStream) read into a
// brain that builds plain nodes of every type below 0x10000: a record that
// reads is written back, read into a second brain and must write the same
// bytes. Seeds: a brain with two stacked trees, physics types and a
// gamescene count (version 1, and version 2 with its start fields); an empty
// brain; a newer version; too many trees; a record cut inside its second
// tree; a version 2 record cut inside its start fields; a version 3 record
// with a played template, and one cut inside the template; version 4
// records with an update phase and generator state (one with an update
// requested), one whose time is not finite, one whose requested byte is 2,
// and one cut inside the phase; version 5 records with an update slot, with
// none (-1), with a slot below -1 and one past the scheduler's slots, one
// cut inside the slot; a version 6 record.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <new>

namespace Fuzz_brain_record_Local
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
} // namespace Fuzz_brain_record_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_brain_record_Local;
    Tolva_FuzzSupport::Start();
    if (uSize > 16384)
        return 0;
    PlainBrain xBrain;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    if (!xBrain.ReadFromChunkStream(xIn))
    {
        if (xBrain.GetNumStackedBehaviours() != 0)
            std::abort();
        return 0;
    }
    PlainBrain xAgain;
    Tolva_FuzzSupport::ExpectStableRewrite(
        [](void const* pBrain, Tolva_Chunk_Stream& rxOut) {
            static_cast<PlainBrain const*>(pBrain)->WriteToChunkStream(rxOut);
        },
        &xBrain,
        [](void* pBrain, Tolva_Chunk_Stream& rxIn) {
            return static_cast<PlainBrain*>(pBrain)->ReadFromChunkStream(rxIn);
        },
        &xAgain);
    return 0;
}
