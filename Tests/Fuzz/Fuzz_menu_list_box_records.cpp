// The list box record as menu data holds it (the local header, then the
// record with its entry templates): the first byte picks the type, 0 the
// list box (2010), 1 the carousel list box (2012). Each record that reads is
// written back and must read again to the same bytes. Seeds: each as its
// writer makes it, every older version, a newer version, cuts, and counts
// past the bytes.
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"

namespace Fuzz_menu_list_box_records_Local
{
// One child record of the type under a plain parent.
template <unsigned int uType>
struct MenuListBoxRecord
{
    Tolva_GUIMenu_Root xParent{2};
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
    {
        Tolva_RecordReader xIn(rxStream);
        if (!Tolva_GUIMenu_Root::ReadChildObject(xIn, &xParent))
            return false;
        Tolva_GUIMenu_Root const* pxChild = xParent.GetContainerItem(0);
        return pxChild && pxChild->GetType() == uType;
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
    {
        if (Tolva_GUIMenu_Root const* pxChild = xParent.GetContainerItem(0))
            pxChild->WriteChildRecord(rxStream);
    }
};
} // namespace Fuzz_menu_list_box_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_menu_list_box_records_Local;
    return Tolva_FuzzRoundTripKinds<int, uint8_t>(pData, uSize,
                                                  Tolva_FuzzRecords<MenuListBoxRecord<2010>, MenuListBoxRecord<2012>>{});
}
