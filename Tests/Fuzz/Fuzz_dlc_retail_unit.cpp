// Content-unit records from content archives: read, listed once by
// blueprint, named from the text pages, destroyed.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/DLC/Tolva_DLC_System.h"

// Reads units back to back until the bytes end or one is refused, then empties the shared list so
// none carries into the next input.
extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    while (xIn.GetBytesLeft() > 0)
    {
        auto* pxUnit = new Tolva_DLC_RetailUnit;
        if (!pxUnit->ReadFromChunkStream(xIn))
        {
            delete pxUnit;
            break;
        }
        // A unit the list refuses still belongs to this loop, so it is deleted here and not named.
        if (!Tolva_DLC_RetailUnit::AddRetailUnitToList(pxUnit))
            delete pxUnit;
        else
            pxUnit->GetUserFriendlyName();
    }
    Tolva_DLC_RetailUnit::DestroyDLCRetailUnits();
    return 0;
}
