// The location patrol's records: the first byte picks the reader (0 the
// patrol node's saved state, 1 the patrol record), the rest is the record.
// A record that reads is written back, read into a second object and must
// write the same bytes again.
// Seeds: each reader's record as its writer makes it, an old version, a
// state outside the table, a count past the bytes and a newer version.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_LocationPatrol.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_LocationPatrol.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace Fuzz_location_patrol_records_Local
{
namespace
{
template <class T, class... Args>
void RoundTrip(uint8_t const* pData, size_t uSize, Args&... rxArgs)
{
    auto pxFirst = std::make_unique<T>(rxArgs...);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    if (!pxFirst->ReadFromChunkStream(xIn))
        return;
    Tolva_Chunk_Memory_Stream xOut(256u);
    pxFirst->WriteToChunkStream(xOut);
    auto pxAgain = std::make_unique<T>(rxArgs...);
    Tolva_Chunk_Memory_Stream xAgainIn(xOut.GetBuffer(), xOut.GetPosition());
    if (!pxAgain->ReadFromChunkStream(xAgainIn) || xAgainIn.GetPosition() != xOut.GetPosition())
        std::abort();
    Tolva_Chunk_Memory_Stream xOut2(256u);
    pxAgain->WriteToChunkStream(xOut2);
    if (xOut2.GetPosition() != xOut.GetPosition() || std::memcmp(xOut.GetBuffer(), xOut2.GetBuffer(), xOut.GetPosition()) != 0)
        std::abort();
}
} // namespace
} // namespace Fuzz_location_patrol_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_location_patrol_records_Local;
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 65536)
        return 0;
    Kovo_Brain xBrain;
    Kovo_Brain& rxBrain = xBrain;
    if (pData[0] == 0)
        RoundTrip<ZT_Behaviour_BTA_LocationPatrol>(pData + 1, uSize - 1, rxBrain);
    else if (pData[0] == 1)
        RoundTrip<ZT_BehaviourParams_BTA_LocationPatrol>(pData + 1, uSize - 1);
    return 0;
}
