// The investigation records: the first byte picks one investigation's
// record (even) or the investigation manager's (odd); the rest is the
// record, bare and framed in a chunk. The world is empty (no actors, no
// agents, no network). A manager that reads is updated a few times (its
// investigations lose their soldiers and end), and what a record that reads
// writes must read again (times go through ages, so the bytes may round).
// Seeds: a manager record with an investigation of two soldiers, a dead
// body, a revisit, a search position with a squad and a combat-minor
// soldier, at version 12 and cut short; an investigation of version 18, of
// version 13 (retired investigator bytes) and of version 7 (retired word
// pair and lists); a count past the bytes.
#include "Project/Tamber4/Game/Independent/AI/ZT_Investigation_Manager.h"
#include "Tests/Fuzz/Support/Tolva_FuzzInvestigationWorld.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace Fuzz_investigation_records_Local
{
using EmptyWorld = Tolva_FuzzEmptyInvestigationWorld;

template <class T>
std::vector<unsigned char> Written(T const& rxRecord)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxRecord.WriteToChunkStream(xOut);
    return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// What a record wrote reads again, to the end of its bytes.
template <class T, class Make>
void CheckRewrite(T const& rxRecord, Make const& make)
{
    std::vector<unsigned char> const xFirst = Written(rxRecord);
    auto xAgain = make();
    Tolva_Chunk_Memory_Stream xIn(xFirst.data(), static_cast<unsigned int>(xFirst.size()));
    Tolva_RecordReader xReader(xIn);
    if (!xAgain->ReadFromChunkStream(xReader) || xReader.GetPosition() != xFirst.size())
        std::abort();
}

bool ReadManager(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xReader(rxStream);
    ZT_Investigation_Manager xManager;
    if (!xManager.ReadFromChunkStream(xReader))
        return false;
    CheckRewrite(xManager, [] { return std::make_unique<ZT_Investigation_Manager>(); });
    for (int i = 0; i < 3; ++i)
        xManager.Update();
    return true;
}

bool ReadInvestigation(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xReader(rxStream);
    static ZT_Investigation_Manager s_xOwner;
    ZT_InvestigationData xData(s_xOwner);
    if (!xData.ReadFromChunkStream(xReader))
        return false;
    CheckRewrite(xData, [] { return std::make_unique<ZT_InvestigationData>(s_xOwner); });
    xData.AssignMostAppropriateInvestigator();
    xData.CanFinishWaitingForAlly();
    return true;
}
} // namespace Fuzz_investigation_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_investigation_records_Local;
    Tolva_FuzzSupport::Start();
    if (uSize < 1)
        return 0;
    static EmptyWorld s_xWorld;
    ZT_Investigation_World::Install(&s_xWorld);
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData + 1, uSize - 1, (pData[0] & 1) ? &ReadManager : &ReadInvestigation);
    ZT_Investigation_World::Install(nullptr);
    return 0;
}
