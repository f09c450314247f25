// The slider and numeric widget records as menu data holds them (the local
// header, then the record), the first byte picking the kind: 0 slider,
// 1 numeric widget. Each record that reads is written back and must read
// again to the same bytes. Seeds: each as its writer makes it (with its
// children), every older version, a newer version, cuts, and damaged floats.
#include "Tests/Fuzz/Support/Tolva_FuzzMenuChildRecord.h"
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzRoundTripKinds<int, uint8_t>(pData, uSize, Tolva_FuzzRecords<Tolva_FuzzMenuChildRecord<2003>, Tolva_FuzzMenuChildRecord<2009>>{});
}
