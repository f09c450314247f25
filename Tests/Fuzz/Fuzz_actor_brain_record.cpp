// The actor brain's save record (Kovo_Project_Brain::ReadFromChunkStream)
// and the tactical route's (ZT_TacticalNavData), picked by the first byte:
// 1 the route, anything else the brain. A brain record that reads is
// written, read into a second brain (which must take it) and written, read
// into a third and written again: the first and third writes are the same
// bytes (a read reverses the locked nodes, so two reads give them back). A
// route that reads is written and read again to the same bytes. Seeds:
// every version from 1 to 54 built field by field, the written record of a
// brain that holds every field, versions 0 and 55, counts past the bytes,
// cuts, knowledge update slots in and out of range, and routes
// (Tolva_FuzzSeeds_ActorBrain.cpp).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tests/Fuzz/Support/Tolva_FuzzRecordBytes.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <vector>

namespace Fuzz_actor_brain_record_Local
{
namespace
{
template <class T>
bool ReadBytesInto(T& rxRecord, unsigned char const* pucData, size_t uSize)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pucData), static_cast<unsigned int>(uSize));
    return rxRecord.ReadFromChunkStream(xIn);
}

void FuzzTacticalRoute(unsigned char const* pucData, size_t uSize)
{
    ZT_TacticalNavData xRoute;
    if (!ReadBytesInto(xRoute, pucData, uSize))
        return;
    if (xRoute.iCount < 0 || static_cast<size_t>(xRoute.iCount) != xRoute.xRoute.size())
        __builtin_trap();
    std::vector<unsigned char> const aucOnce = Tolva_FuzzRecordBytes(xRoute);
    ZT_TacticalNavData xAgain;
    if (!ReadBytesInto(xAgain, aucOnce.data(), aucOnce.size()) || Tolva_FuzzRecordBytes(xAgain) != aucOnce)
        __builtin_trap();
}

void FuzzBrain(unsigned char const* pucData, size_t uSize)
{
    Kovo_Project_Brain xBrain(nullptr);
    if (!ReadBytesInto(xBrain, pucData, uSize))
        return;
    std::vector<unsigned char> const aucOnce = Tolva_FuzzRecordBytes(xBrain);
    Kovo_Project_Brain xSecond(nullptr);
    if (!ReadBytesInto(xSecond, aucOnce.data(), aucOnce.size()))
        __builtin_trap();
    std::vector<unsigned char> const aucTwice = Tolva_FuzzRecordBytes(xSecond);
    Kovo_Project_Brain xThird(nullptr);
    if (!ReadBytesInto(xThird, aucTwice.data(), aucTwice.size()) || Tolva_FuzzRecordBytes(xThird) != aucOnce)
        __builtin_trap();
}
} // namespace
} // namespace Fuzz_actor_brain_record_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_actor_brain_record_Local;
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 16384)
        return 0;
    if (pData[0] == 1)
        FuzzTacticalRoute(pData + 1, uSize - 1);
    else
        FuzzBrain(pData + 1, uSize - 1);
    return 0;
}
