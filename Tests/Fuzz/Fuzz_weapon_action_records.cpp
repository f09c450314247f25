// The hand actions' records: the weapon-change, sniper weapon-change and
// reload parameter records as tree data holds them, and the saved records
// of the look handler, weapon-change, sniper weapon-change and reload
// nodes. The first u32 picks the kind (0 to 6, in that order), the rest
// is its record. A record that reads is written back, read into a second
// object and must write the same bytes again.
// Seeds: each kind as it writes itself, the look handler at versions 1000
// and 1001, a version-0 weapon-change node, a version-1 weapon-change
// record, a version-3 reload node and a newer reload node.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_WeaponActions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ChangeWeapon.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ChangeWeaponSniper.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_LookHandler.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ReloadWeapon.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>

namespace
{
// Reads the input into one T, then checks the write-read-write round trip.
template <class T, class... Args>
void RoundTrip(uint8_t const* pData, size_t uSize, Args&... rxArgs)
{
    T xFirst(rxArgs...);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    if (!xFirst.ReadFromChunkStream(xIn))
        return;
    Tolva_Chunk_Memory_Stream xOut(256u);
    xFirst.WriteToChunkStream(xOut);
    T xSecond(rxArgs...);
    Tolva_Chunk_Memory_Stream xAgainIn(xOut.GetBuffer(), xOut.GetPosition());
    if (!xSecond.ReadFromChunkStream(xAgainIn) || xAgainIn.GetPosition() != xOut.GetPosition())
        std::abort();
    Tolva_Chunk_Memory_Stream xOut2(256u);
    xSecond.WriteToChunkStream(xOut2);
    if (xOut2.GetPosition() != xOut.GetPosition() || std::memcmp(xOut.GetBuffer(), xOut2.GetBuffer(), xOut.GetPosition()) != 0)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 4 || uSize > 65536)
        return 0;
    unsigned int uKind = 0;
    std::memcpy(&uKind, pData, 4);
    pData += 4;
    uSize -= 4;
    Kovo_Brain xBrain;
    switch (uKind)
    {
    case 0: RoundTrip<ZT_BehaviourParams_BTA_ChangeWeapon>(pData, uSize); break;
    case 1: RoundTrip<ZT_BehaviourParams_BTA_ChangeWeaponSniper>(pData, uSize); break;
    case 2: RoundTrip<ZT_BehaviourParams_BTA_ReloadWeapon>(pData, uSize); break;
    case 3: RoundTrip<ZT_Behaviour_BTA_LookHandler>(pData, uSize, xBrain); break;
    case 4: RoundTrip<ZT_Behaviour_BTA_ChangeWeapon>(pData, uSize, xBrain); break;
    case 5: RoundTrip<ZT_Behaviour_BTA_ChangeWeaponSniper>(pData, uSize, xBrain); break;
    case 6: RoundTrip<ZT_Behaviour_BTA_ReloadWeapon>(pData, uSize, xBrain); break;
    default: break;
    }
    return 0;
}
