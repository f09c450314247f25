// The AI system's save record (Kovo_Project_System::ReadFromChunkStream) with
// the neutral neighbours (hearing's record and the investigation manager's,
// then every other sub-record of theirs empty; vision's record, with no
// targets): a record that reads is
// written back, and that record must read again to its last byte. Seeds: a
// version 13 record with mortars and timers; versions 1, 5, 7 and 8; a newer
// version; too many mortars; a skipped count past the bytes left; a record
// cut inside its mortars; each of these again with an empty hearing record
// after the masking timer; the version 13 record with an empty hearing
// record and an empty investigation manager's record (version 12).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 16384)
        return 0;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    if (!Kovo_Project_System::ReadFromChunkStream(xIn))
        return 0;
    if (Kovo_Project_System::GetNumMortarsActive() > Kovo_Project_System::kuMaxMortars)
        std::abort();
    Tolva_Chunk_Memory_Stream xOut(256u);
    Kovo_Project_System::WriteToChunkStream(xOut);
    Tolva_Chunk_Memory_Stream xAgain(xOut.GetBuffer(), xOut.GetPosition());
    if (!Kovo_Project_System::ReadFromChunkStream(xAgain) || xAgain.GetPosition() != xOut.GetPosition())
        std::abort();
    return 0;
}
