// A level's procedural-sky record (and the sky box's record after it): the
// first byte is the record's version, the rest its bytes, read bare and
// framed in a chunk. An accepted record is of a version read (0 to 11) and
// keeps at most three layers; a refused one leaves the sky as it was.
#include <cstdint>

#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tests/Tolva/Independent/SpecialFX/Tolva_ProceduralSkyTestAccess.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

namespace Tolva_Fuzz_ProceduralSky
{
int g_iVersion = 0;

bool Read(Tolva_Chunk_Stream& rxStream)
{
    using PS = Tolva_ProceduralSky;
    // Markers a refused record must leave in place.
    Tolva_ProceduralSkyTestAccess::SetTurbidity(-123.0f);
    Tolva_ProceduralSkyTestAccess::SetSkyLayerCount(0);
    PS::Test_SetIsDay(true);
    bool const bAccepted = PS::Load(rxStream, g_iVersion);
    if (bAccepted)
    {
        if (g_iVersion < 0 || g_iVersion > PS::kiMaxVersion || PS::GetSkyLayerCount() < 0 ||
            PS::GetSkyLayerCount() > PS::kiMaxSkyLayers)
            __builtin_trap();
    }
    else if (PS::GetTurbidity() != -123.0f || PS::GetSkyLayerCount() != 0 || !PS::IsDay())
        __builtin_trap();
    return bAccepted;
}
}  // namespace Tolva_Fuzz_ProceduralSky

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize == 0)
        return 0;
    Tolva_Fuzz_ProceduralSky::g_iVersion = static_cast<int8_t>(pData[0]);
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData + 1, uSize - 1, &Tolva_Fuzz_ProceduralSky::Read);
    return 0;
}
