// The game's look-at saved state, read as it and, when it reads, through
// Tolva_FuzzSupport::RecordRoundTrip.
// Seeds: as it is written (avoiding a close target), the framework's record
// alone, a later version and cut short.
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_LookAt.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Kovo_Brain xBrain;
    Tolva_FuzzRoundTrip<ZT_Behaviour_BTA_LookAt>(pData, uSize, xBrain);
    return 0;
}
