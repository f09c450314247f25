// The equipment's save record reader. A record that reads (any version 0
// to 8) is written again as version 8 and must read back to the same
// fields; a refused record leaves the reader's record as it was.
// Seeds: version 8 with both hands, a projectile target and an aiming
// state, version 7 with both hands, version 7 with empty hands and a legacy
// word, versions 0, 3, 4 and 6, version 8 cut before its aiming state,
// version 9, a record cut short, a NaN aim direction, an update mode past 3
// and an aiming state past 3.
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Records.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace ZT_Equipment_Records;
    Tolva_FuzzSupport::Start();
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    Tolva_RecordReader xReader(xIn);
    SaveRecord xRecord;
    if (!ReadSaveRecord(xReader, xRecord))
    {
        if (!(xRecord == SaveRecord()))
            std::abort();
        return 0;
    }
    if (xRecord.m_uVersion > kuSaveVersion || xRecord.m_uUpdateMode > kuHighestUpdateMode ||
        xRecord.m_uAimingState > kuHighestAimingState)
        std::abort();
    Tolva_Chunk_Memory_Stream xOut(256u);
    WriteSaveRecord(xOut, xRecord);
    Tolva_Chunk_Memory_Stream xBack(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    Tolva_RecordReader xBackReader(xBack);
    SaveRecord xAgain;
    if (!ReadSaveRecord(xBackReader, xAgain))
        std::abort();
    xRecord.m_uVersion = kuSaveVersion;
    if (!(xAgain == xRecord))
        std::abort();
    return 0;
}
