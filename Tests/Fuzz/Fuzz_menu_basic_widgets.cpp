// The path element, group, button and check box records as menu data holds
// them (the local header, then the record), the first byte picking the kind:
// 0 path, 1 group, 2 button, 3 check box. Each record that reads is written
// back and must read again to the same bytes. Seeds: each as its writer
// makes it (with a child of another kind), every older version, a newer
// version, cuts, and counts past the bytes.
#include "Tests/Fuzz/Support/Tolva_FuzzMenuChildRecord.h"
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"

namespace
{
template <unsigned int uType>
using MenuBasicWidgetRecord = Tolva_FuzzMenuChildRecord<uType>;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzRoundTripKinds<int, uint8_t>(
        pData, uSize,
        Tolva_FuzzRecords<MenuBasicWidgetRecord<1003>, MenuBasicWidgetRecord<2006>, MenuBasicWidgetRecord<2001>, MenuBasicWidgetRecord<2002>>{});
}
