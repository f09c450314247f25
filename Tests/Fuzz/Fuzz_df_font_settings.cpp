// Distance-field text settings as menu text elements store them: records
// read one after another from a memory stream until one is refused or the
// bytes end; each one read is handed to a distance-field render method.
// Seeds: the current version, versions 0 and 1, a newer version, a record
// cut short.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Rendering/Tolva_DF_Font_Settings.h"
#include "Tolva/Independent/Rendering/Tolva_Font_Renderer.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 4096)
        return 0;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    Tolva_DF_Font_Settings xSettings;
    Tolva_Font_RenderMethod_DistanceField xMethod;
    while (xSettings.ReadFromChunkStream(xIn))
    {
        xMethod.SetEffects(xSettings);
        if (!xIn.GetBytesLeft())
            break;
    }
    return 0;
}
