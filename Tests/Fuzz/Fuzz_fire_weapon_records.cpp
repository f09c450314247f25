// The fire-weapon node's save record and its authored record: the first
// byte picks which (0 the record, anything else the node's save), the rest
// is read. A record that reads is written back, read again and must write
// the same bytes. Seeds (Tolva_FuzzSeeds_FireWeapon.cpp): both as they are
// written, a node firing on the move, the node's older versions 2, 5, 6, 8
// and 11, a record of version 1, a newer version of each and a cut node.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_FireWeapon.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_FireWeapon.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>

namespace Fuzz_fire_weapon_records_Local
{
template <class T, class Make>
void RoundTrip(uint8_t const* pData, size_t uSize, Make const& rxMake)
{
    T xFirst = rxMake();
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    if (!xFirst.ReadFromChunkStream(xIn))
        return;
    Tolva_Chunk_Memory_Stream xOut(256u);
    xFirst.WriteToChunkStream(xOut);
    T xAgain = rxMake();
    Tolva_Chunk_Memory_Stream xAgainIn(xOut.GetBuffer(), xOut.GetPosition());
    if (!xAgain.ReadFromChunkStream(xAgainIn) || xAgainIn.GetPosition() != xOut.GetPosition())
        std::abort();
    Tolva_Chunk_Memory_Stream xOut2(256u);
    xAgain.WriteToChunkStream(xOut2);
    if (xOut2.GetPosition() != xOut.GetPosition() || std::memcmp(xOut.GetBuffer(), xOut2.GetBuffer(), xOut.GetPosition()) != 0)
        std::abort();
}
} // namespace Fuzz_fire_weapon_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_fire_weapon_records_Local;
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 65536)
        return 0;
    if (pData[0] == 0)
    {
        RoundTrip<ZT_BehaviourParams_BTA_FireWeapon>(pData + 1, uSize - 1, [] { return ZT_BehaviourParams_BTA_FireWeapon(); });
        return 0;
    }
    Kovo_Brain xBrain;
    RoundTrip<ZT_Behaviour_BTA_FireWeapon>(pData + 1, uSize - 1, [&xBrain] { return ZT_Behaviour_BTA_FireWeapon(xBrain); });
    return 0;
}
