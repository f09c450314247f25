// The follow-VIP action's record and saved state: the first byte names the
// kind (0 record, 1 saved state), the rest is read as it. A record that
// reads is written back, read into a fresh one that must use every byte
// and write the same bytes again.
// Seeds: the record and the saved state as they are written, older and
// newer versions and both cut short.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_FollowVIP.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_FollowVIP.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace Fuzz_follow_vip_records_Local
{
namespace
{
// Reads, writes, reads back and writes again; aborts on a difference.
template <class T, class Make>
void RoundTrip(Make const& rxMake, uint8_t const* pData, size_t uSize)
{
    std::unique_ptr<T> xFirst = rxMake();
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    if (!xFirst->ReadFromChunkStream(xIn))
        return;
    Tolva_Chunk_Memory_Stream xOut(256u);
    xFirst->WriteToChunkStream(xOut);
    std::unique_ptr<T> xAgain = rxMake();
    Tolva_Chunk_Memory_Stream xAgainIn(xOut.GetBuffer(), xOut.GetPosition());
    if (!xAgain->ReadFromChunkStream(xAgainIn) || xAgainIn.GetPosition() != xOut.GetPosition())
        std::abort();
    Tolva_Chunk_Memory_Stream xOut2(256u);
    xAgain->WriteToChunkStream(xOut2);
    if (xOut2.GetPosition() != xOut.GetPosition() || std::memcmp(xOut.GetBuffer(), xOut2.GetBuffer(), xOut.GetPosition()) != 0)
        std::abort();
}
} // namespace
} // namespace Fuzz_follow_vip_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_follow_vip_records_Local;
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 65536)
        return 0;
    uint8_t const ucKind = pData[0];
    ++pData;
    --uSize;
    Kovo_Brain xBrain;
    switch (ucKind)
    {
    case 0: RoundTrip<Kovo_BehaviourParams>([] { return std::make_unique<ZT_BehaviourParams_BTA_FollowVIP>(); }, pData, uSize); break;
    case 1: RoundTrip<Kovo_Behaviour>([&] { return std::make_unique<ZT_Behaviour_BTA_FollowVIP>(xBrain); }, pData, uSize); break;
    default: break;
    }
    return 0;
}
