// The text list and list view records as menu data holds them (the local
// header, then the record with its children): the first byte picks the
// type, 0 the text list (2005), 1 the list view (2015). Each record that
// reads is written back and must read again to the same bytes. Seeds: each
// as its writer makes it, every older version, a newer version, cuts, and
// counts past the bytes or the caps.
#include "Tests/Fuzz/Support/Tolva_FuzzMenuChildRecord.h"
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzRoundTripKinds<int, uint8_t>(
        pData, uSize, Tolva_FuzzRecords<Tolva_FuzzMenuChildRecord<2005>, Tolva_FuzzMenuChildRecord<2015>>{});
}
