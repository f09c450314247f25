// Spline records, bare and framed in a chunk; the first byte's bit 0 picks
// the oriented spline. What was read is evaluated along its length.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Core/Tolva_Spline.h"

namespace Tolva_Fuzz_RecordSpline
{
bool g_bOriented = false;

bool Read(Tolva_Chunk_Stream& rxStream)
{
    Tolva_Oriented_Spline xOriented;
    Tolva_Spline<Tolva_Vector_3> xPlain;
    Tolva_Spline<Tolva_Vector_3>& rxSpline = g_bOriented ? xOriented : xPlain;
    bool const bOk = rxSpline.ReadFromChunkStream(rxStream);
    Tolva_Vector_3 xPosition;
    float const fLength = rxSpline.GetLength();
    for (int i = 0; i <= 4; ++i)
        rxSpline.GetPositionFromDistance(fLength * 0.25f * static_cast<float>(i), xPosition);
    if (g_bOriented)
        xOriented.GetPointOrientation(0);
    return bOk;
}
} // namespace Tolva_Fuzz_RecordSpline

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (!uSize)
        return 0;
    Tolva_Fuzz_RecordSpline::g_bOriented = (pData[0] & 1) != 0;
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData + 1, uSize - 1, &Tolva_Fuzz_RecordSpline::Read);
    return 0;
}
