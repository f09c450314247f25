// The records of the squad actions that keep a member tally: the first byte
// picks the reader (0 squad defend, 1 squad surprise, 2 squad validation, 3
// squad advance, 4-7 their parameter records in that order), the rest is
// the record. A record that reads is written back, read into a second
// object and must write the same bytes again.
// Seeds: each node as its writer makes it, older versions, a record from
// before the squad-base marker, counts past the bytes, a time that is not
// finite and newer versions.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Squad/ZT_BehaviourParams_BTA_SquadTally.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadAdvance.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadLocationDefend.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadSurprise.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadValidateLKP.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace Fuzz_squad_tally_records_Local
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
} // namespace Fuzz_squad_tally_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_squad_tally_records_Local;
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 65536)
        return 0;
    Kovo_Brain xBrain;
    Kovo_Brain& rxBrain = xBrain;
    switch (pData[0])
    {
    case 0:
        RoundTrip<ZT_Behaviour_BTA_SquadLocationDefend>(pData + 1, uSize - 1, rxBrain);
        break;
    case 1:
        RoundTrip<ZT_Behaviour_BTA_SquadSurprise>(pData + 1, uSize - 1, rxBrain);
        break;
    case 2:
        RoundTrip<ZT_Behaviour_BTA_SquadValidateLKP>(pData + 1, uSize - 1, rxBrain);
        break;
    case 3:
        RoundTrip<ZT_Behaviour_BTA_SquadAdvance>(pData + 1, uSize - 1, rxBrain);
        break;
    case 4:
        RoundTrip<ZT_BehaviourParams_BTA_SquadLocationDefend>(pData + 1, uSize - 1);
        break;
    case 5:
        RoundTrip<ZT_BehaviourParams_BTA_SquadSurprise>(pData + 1, uSize - 1);
        break;
    case 6:
        RoundTrip<ZT_BehaviourParams_BTA_SquadValidateLKP>(pData + 1, uSize - 1);
        break;
    case 7:
        RoundTrip<ZT_BehaviourParams_BTA_SquadAdvance>(pData + 1, uSize - 1);
        break;
    default:
        break;
    }
    return 0;
}
