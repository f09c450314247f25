// The menu text records, the first byte picking the reader: 0 a text, 1 a
// status text; then the local header's version word and the record (with
// its child records). Each record that reads is written back (at its newest
// version) and must read again to the same bytes. Seeds: each as its writer
// makes it, older versions (texts v0 to v20, status texts v0 to v5), newer
// versions, cuts and counts past the bytes (text length, tag colours,
// entries).
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_StatusText.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"

namespace
{
template <class T>
struct MenuTextRecord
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
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzRoundTripKinds<int, uint8_t>(
        pData, uSize, Tolva_FuzzRecords<MenuTextRecord<Tolva_GUIMenu_Element_Text>, MenuTextRecord<Tolva_GUIMenu_Element_StatusText>>{});
}
