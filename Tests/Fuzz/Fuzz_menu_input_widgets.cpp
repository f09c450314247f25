// The progress bar and text box records as menu data holds them (the local
// header, then the record), the first byte picking the kind: 0 progress bar,
// 1 text box. Each record that reads is written back and must read again to
// the same bytes. Seeds: each as its writer makes it (the bar with an
// overlay image child), every older version, a newer version, cuts, counts
// past the bytes, values that are not finite and a max length that would
// wrap.
#include "Tests/Fuzz/Support/Tolva_FuzzMenuChildRecord.h"
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzRoundTripKinds<int, uint8_t>(pData, uSize,
                                                  Tolva_FuzzRecords<Tolva_FuzzMenuChildRecord<2008>, Tolva_FuzzMenuChildRecord<2004>>{});
}
