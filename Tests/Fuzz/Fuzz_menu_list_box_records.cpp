// The list box record as menu data holds it (the local header, then the
// record with its entry templates): the first byte picks the type, 0 the
// list box (2010), 1 the carousel list box (2012). Each record that reads is
// written back and must read again to the same bytes. Seeds: each as its
// writer makes it, every older version, a newer version, cuts, and counts
// past the bytes.
#include "Tests/Fuzz/Support/Tolva_FuzzMenuChildRecord.h"
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzRoundTripKinds<int, uint8_t>(
        pData, uSize, Tolva_FuzzRecords<Tolva_FuzzMenuChildRecord<2010>, Tolva_FuzzMenuChildRecord<2012>>{});
}
