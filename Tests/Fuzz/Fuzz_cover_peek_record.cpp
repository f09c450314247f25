// The cover peek helper's saved state (ZT_Behaviour_Helper_CoverPeek::
// ReadFromChunkStream) read into a helper of an actor that does not exist: a
// record that reads is written back, read into a second helper and must
// write the same bytes; a refused one must leave the helper as it was.
// Local time stays 0, so the saved age of a return into cover writes back
// as 0 every time. Seeds: the written state (no states, two, a return under
// way), every older version, five states (three kept), a later version, a
// count past the bytes left, a record cut short
// (Tolva_FuzzSeeds_CoverPeek.cpp).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"
#include "Tests/Fuzz/Support/Tolva_FuzzRecordBytes.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <vector>

namespace Fuzz_cover_peek_record_Local
{
namespace
{
constexpr unsigned int kuActor = 8059u;

bool ReadInto(ZT_Behaviour_Helper_CoverPeek& rxPeek, unsigned char const* pucData, unsigned int uBytes)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pucData), uBytes);
    return rxPeek.ReadFromChunkStream(xIn);
}
} // namespace
} // namespace Fuzz_cover_peek_record_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_cover_peek_record_Local;
    Tolva_FuzzSupport::Start();
    if (uSize > 16384)
        return 0;
    ZT_Behaviour_Helper_CoverPeek xPeek(kuActor);
    std::vector<unsigned char> const aucBefore = Tolva_FuzzRecordBytes(xPeek);
    if (!ReadInto(xPeek, pData, static_cast<unsigned int>(uSize)))
    {
        if (Tolva_FuzzRecordBytes(xPeek) != aucBefore || xPeek.actorGuid != kuActor)
            __builtin_trap();
        return 0;
    }
    if (xPeek.allowedStates.GetCount() > ZT_Behaviour_Helper_CoverPeek::kuMaxAllowedStates)
        __builtin_trap();
    std::vector<unsigned char> const aucOnce = Tolva_FuzzRecordBytes(xPeek);
    ZT_Behaviour_Helper_CoverPeek xAgain(kuActor);
    if (!ReadInto(xAgain, aucOnce.data(), static_cast<unsigned int>(aucOnce.size())) || Tolva_FuzzRecordBytes(xAgain) != aucOnce)
        __builtin_trap();
    // Nothing of either names a live cover point to release.
    xPeek.coverpointGuid = ZT_Behaviour_Helper_CoverPeek::kuNoCoverpoint;
    xAgain.coverpointGuid = ZT_Behaviour_Helper_CoverPeek::kuNoCoverpoint;
    return 0;
}
