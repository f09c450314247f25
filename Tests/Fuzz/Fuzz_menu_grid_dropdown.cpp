// The drop-down and grid records as menu data holds them (the local header,
// then the record with its children): the first byte picks the type, 0 the
// drop-down (2013), 1 the grid (2014). Each record that reads is written
// back and must read again to the same bytes. Seeds: each as its writer
// makes it, every older version, a newer version, cuts, counts past the
// bytes, and grids of no columns and of more cells than are made.
#include "Tests/Fuzz/Support/Tolva_FuzzMenuChildRecord.h"
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzRoundTripKinds<int, uint8_t>(
        pData, uSize, Tolva_FuzzRecords<Tolva_FuzzMenuChildRecord<2013>, Tolva_FuzzMenuChildRecord<2014>>{});
}
