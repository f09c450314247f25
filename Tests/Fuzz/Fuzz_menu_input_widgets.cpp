// The progress bar records as menu data holds them (the local header, then
// the record), the first byte picking the kind: 0 progress bar. Each record
// that reads is written back and must read again to the same bytes. Seeds:
// the bar as its writer makes it (with an overlay image child), every older
// version, a newer version, cuts, counts past the bytes and values that are
// not finite.
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"

namespace
{
// One child record of the type under a plain parent.
template <unsigned int uType>
struct MenuInputWidgetRecord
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
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzRoundTripKinds<int, uint8_t>(pData, uSize, Tolva_FuzzRecords<MenuInputWidgetRecord<2008>>{});
}
