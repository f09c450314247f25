// Blackboard records, bare and framed in a chunk: as a blackboard of its own,
// as a template (first byte bit 0) or as the system's import record (bit 1).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard_System.h"

namespace Tolva_Fuzz_RecordBlackboard
{
unsigned int g_uMode = 0;
bool Read(Tolva_Chunk_Stream& rxStream)
{
    bool bOk = false;
    if (g_uMode & 2)
    {
        Tolva_Blackboard_System* pxSystem = Tolva_Blackboard_System::GetInstance();
        bOk = pxSystem && pxSystem->ImportFromChunkStream(rxStream);
    }
    else if (g_uMode & 1)
        bOk = Tolva_Blackboard_System::AddBBTemplateFromStream(rxStream) != nullptr;
    else
    {
        Tolva_Blackboard xBlackboard;
        bOk = xBlackboard.ReadFromChunkStream(rxStream);
    }
    Tolva_Blackboard_System::Reset();
    return bOk;
}
} // namespace Tolva_Fuzz_RecordBlackboard

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (!uSize)
        return 0;
    Tolva_Fuzz_RecordBlackboard::g_uMode = pData[0];
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData + 1, uSize - 1, &Tolva_Fuzz_RecordBlackboard::Read);
    return 0;
}
