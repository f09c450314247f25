// The menu widget records, the first byte picking the reader: 0 a command
// list, 1 a widget's button settings (the old flat form among them), 2 an
// element (common record and the element fields), 3 a widget (common
// record and the widget fields); each record that reads is written back and
// must read again to the same bytes. Seeds: each as its writer makes it,
// older versions (flat settings with surplus key presses and commands,
// elements v0 to v6, widgets v0 to v3), newer versions, cuts and counts past
// the bytes.
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_CommandManager.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Element_Base.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Widget_Base.h"

namespace
{
template <class T>
struct MenuWidgetThroughReader
{
    T xRecord;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
    {
        Tolva_RecordReader xIn(rxStream);
        return xRecord.ReadFromChunkStream(xIn);
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const { xRecord.WriteToChunkStream(rxStream); }
};

template <class T, unsigned int uType>
struct MenuWidgetObjectRecord
{
    T xObject{uType};
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
    {
        Tolva_RecordReader xIn(rxStream);
        return xObject.ReadFromChunkStream(xIn, nullptr, 0);
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const { xObject.WriteToChunkStream(rxStream, "Fuzz"); }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzRoundTripKinds<int, uint8_t>(
        pData, uSize,
        Tolva_FuzzRecords<MenuWidgetThroughReader<Tolva_GUIMenu_CommandManager>, MenuWidgetThroughReader<Tolva_GUIMenu_ButtonSettings_Manager>,
                          MenuWidgetObjectRecord<Tolva_GUIMenu_Element_Base, 1001>, MenuWidgetObjectRecord<Tolva_GUIMenu_Widget_Base, 2001>>{});
}
