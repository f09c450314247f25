// Saved full-screen effect handler records read straight from the bytes
// into a handler of the running system (which has one stored template,
// hash 0x46535831, so items can be found and made). Seeds: a record as
// written, old item records, another version, a cut end (tolva_fuzz_seeds).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_System.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 0x100000)
        return 0;
    if (!Tolva_FSFX_System::FindTemplate(0x46535831u))
    {
        auto* pxTemplate = new Tolva_FSFX_Template;
        pxTemplate->m_uNameHash = 0x46535831u;
        Tolva_FSFX_System::AddTemplate(pxTemplate);
    }
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    Tolva_RecordReader xReader(xIn);
    Tolva_FSFX_Handler xHandler(7);
    xHandler.ReadFromChunkStream(xReader);
    for (int i = 0; i < 4; ++i)
        xHandler.Update();
    return 0;
}
