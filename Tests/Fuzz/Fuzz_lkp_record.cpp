// The last-known-position save record (ZT_Knowledge_RelocationData::
// ReadFromChunkStream) with the neutral neighbours: a refused record leaves
// the record as it was; a record read is written back (as version 26) and
// must read again to its last byte with the same state and entries. Seeds:
// a version 26 record with two buffered detections; version 8 and 17
// records; a newer version; 129 entries; entries past the bytes left; a
// two-word cause set; a record cut in an entry.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 16384)
        return 0;
    ZT_Knowledge_RelocationData xRecord;
    xRecord.m_iTargetStance = 123;
    xRecord.m_fDetectionRatio = 0.25f;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    Tolva_RecordReader xReader(xIn);
    if (!xRecord.ReadFromChunkStream(xReader))
    {
        if (xRecord.m_iTargetStance != 123 || xRecord.m_fDetectionRatio != 0.25f || !xRecord.m_axBuffered.empty())
            std::abort();   // a refused record changes nothing
        return 0;
    }
    if (xRecord.m_axBuffered.size() > ZT_Knowledge_RelocationData::kuMaxBuffered ||
        xRecord.m_eState > LKP_STATE_COMBAT)
        std::abort();
    Tolva_Chunk_Memory_Stream xOut(256u);
    xRecord.WriteToChunkStream(xOut);
    ZT_Knowledge_RelocationData xAgain;
    Tolva_Chunk_Memory_Stream xAgainIn(xOut.GetBuffer(), xOut.GetPosition());
    Tolva_RecordReader xAgainReader(xAgainIn);
    if (!xAgain.ReadFromChunkStream(xAgainReader) || xAgainIn.GetPosition() != xOut.GetPosition() ||
        xAgain.m_eState != xRecord.m_eState || xAgain.m_axBuffered.size() != xRecord.m_axBuffered.size() ||
        xAgain.m_uTargetGuid != xRecord.m_uTargetGuid)
        std::abort();
    ZT_Knowledge_RelocationData::SetAnyPlayerHasLKP(false);
    return 0;
}
