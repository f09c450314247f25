// The menu animator sequence record (keys of each data type, flags,
// parametric bindings, smoothing, curve, trigger collection, range): each
// record that reads is written back and must read again to the same bytes.
// Seeds: the writer's record with float and colour keys and with parametric
// bindings, a version 3 record, a newer version, a cut record, a key count
// past the bytes and a key time that is not a number.
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator_Sequence.h"

namespace
{
struct SequenceRecord
{
    Tolva_GUIMenu_Animator_Sequence xSequence;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
    {
        Tolva_RecordReader xIn(rxStream);
        return xSequence.ReadFromChunkStream(xIn);
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const { xSequence.WriteToChunkStream(rxStream); }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzRoundTripKinds<int, uint8_t>(pData, uSize, Tolva_FuzzRecords<SequenceRecord>{});
}
