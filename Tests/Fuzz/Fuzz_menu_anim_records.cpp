// The animation element, flip-book and video element records, the first
// byte picking the reader: 0 a u32 version, then an animation element
// record of that version; 1 a u32 version, then a flip-book record; 2 a u32
// version, then a video element record. Each record that reads is written
// back (at the newest version) and must read again to the same bytes.
// Seeds: animation records of versions 0 to 5 and newer, flip-books with
// image children, frames and sequences, video records of versions 0 to 2,
// cuts, and counts and sequence sizes past the bytes.
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_AnimElement.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_FMVElement.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_FlipBook.h"

namespace Fuzz_menu_anim_records_Local
{
template <class T>
struct VersionedObject
{
    T xObject;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
    {
        Tolva_RecordReader xIn(rxStream);
        unsigned int uVersion = 0;
        return xIn.Read(uVersion) && xObject.ReadFromChunkStream(xIn, nullptr, uVersion);
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
    {
        rxStream << T::kuNewestVersion;
        xObject.WriteToChunkStream(rxStream, "Fuzz");
    }
};
} // namespace Fuzz_menu_anim_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_menu_anim_records_Local;
    return Tolva_FuzzRoundTripKinds<int, uint8_t>(
        pData, uSize,
        Tolva_FuzzRecords<VersionedObject<Tolva_GUIMenu_Element_Animation>, VersionedObject<Tolva_GUIMenu_Widget_AnimatingImage>,
                          VersionedObject<Tolva_GUIMenu_Element_FMV>>{});
}
