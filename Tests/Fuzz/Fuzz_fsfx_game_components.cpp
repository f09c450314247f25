// The game's full-screen-effect component records read straight from the
// bytes: the first byte picks the component (even: the displacement map,
// odd: the stencil component), the second the record version; the rest is
// the record, its size the bytes that remain. Seeds: version-1 records of
// each and an unknown version (tolva_fuzz_seeds).
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_FSFX_Components.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 2 || uSize > 0x100000)
        return 0;
    std::unique_ptr<Tolva_FSFX_Component> pxComponent(Tolva_FSFX_Component::Project_CreateOfType(
        (pData[0] & 1) ? ZT_FSFX_Component_UseStencil::kuType : ZT_FSFX_Component_DisplacementMap::kuType));
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData + 2), static_cast<unsigned int>(uSize - 2));
    Tolva_RecordReader xReader(xIn);
    pxComponent->Deserialize(xReader, pData[1], static_cast<unsigned int>(uSize - 2));
    std::unique_ptr<Tolva_FSFX_Component> pxCopy(pxComponent->CreateCopy());
    pxComponent->ShouldInterpolateInInterpolatedTemplate(*pxCopy);
    return 0;
}
