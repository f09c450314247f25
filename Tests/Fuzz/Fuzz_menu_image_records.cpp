// The image and custom element records, the first byte picking the reader:
// 0 a u32 image record version, then an image record of that version; 1 a
// u32 version, then a custom element record. Each record that reads is
// written back (at the newest version) and must read again to the same
// bytes; children of both kinds are read and written with them. Seeds:
// images of versions 0 to 6 and newer, an image holding a custom element
// holding an image, cuts, and child counts past the bytes.
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_CustomElement.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"

namespace Fuzz_menu_image_records_Local
{
template <class T, unsigned int uNewest>
struct VersionedElement
{
    T xElement;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
    {
        Tolva_RecordReader xIn(rxStream);
        unsigned int uVersion = 0;
        return xIn.Read(uVersion) && xElement.ReadFromChunkStream(xIn, nullptr, uVersion);
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
    {
        rxStream << uNewest;
        xElement.WriteToChunkStream(rxStream, "Fuzz");
    }
};
} // namespace Fuzz_menu_image_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_menu_image_records_Local;
    return Tolva_FuzzRoundTripKinds<int, uint8_t>(
        pData, uSize,
        Tolva_FuzzRecords<VersionedElement<Tolva_GUIMenu_Element_Image, Tolva_GUIMenu_Element_Image::kuNewestVersion>,
                          VersionedElement<Tolva_GUIMenu_Element_Custom, 0>>{});
}
