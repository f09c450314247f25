// The profile and state triggers' records. The first byte picks: 0 a
// profile trigger record, 1 a state trigger record. Whatever the bytes,
// nothing reads past them, and a record read whole is written again and
// reads back to the same bytes.
// Seeds: corpus/condition_trigger_records (records whole, cut, of other
// versions).
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ServerEntity_ProfileTrigger.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ServerEntity_StateTrigger.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"

#include <memory>

namespace Tolva_Fuzz_ConditionTriggerRecords
{
template <class T>
void Record(unsigned char const* pucData, unsigned int uBytes)
{
    Tolva_FuzzSupport::RecordRoundTrip([] { return std::make_unique<T>(4800u); }, pucData, uBytes);
}
} // namespace Tolva_Fuzz_ConditionTriggerRecords

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzSupport::RunOnExactCopy(pData, uSize, 4096, [](unsigned char ucKind, unsigned char const* pucCopy, unsigned int uBytes) {
        if (ucKind % 2 == 0)
            Tolva_Fuzz_ConditionTriggerRecords::Record<ZT_ServerEntity_ProfileTrigger>(pucCopy, uBytes);
        else
            Tolva_Fuzz_ConditionTriggerRecords::Record<ZT_ServerEntity_StateTrigger>(pucCopy, uBytes);
    });
}
