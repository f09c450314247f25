// The AI goal's save record (ZT_AIGoal::ReadFromChunkStream, versions 0 to
// 15) and the anchor point's (ZT_ServerEntity_AnchorPoint, version 100 and
// the older and newer words), each bare and framed in a chunk. A goal never
// ends up without a current state; a record that reads is written back, read
// into a fresh object and must write the same bytes. Seeds: records as the
// writers write them (goals with states and squads, anchors by radius and by
// volume), the old goal layouts 0, 8, 9 and 12, anchor versions 99 and 101,
// a newer goal version, a goal id at the top of the range and counts past
// the bytes left.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Game/Independent/Entity/AnchorPoint/ZT_ServerEntity_AnchorPoint.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_AIGoal.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

#include <cstdlib>

namespace Fuzz_ai_goal_anchor_records_Local
{
bool ReadGoal(Tolva_Chunk_Stream& rxStream)
{
    ZT_AIGoal xGoal(55);
    bool const bRead = xGoal.ReadFromChunkStream(rxStream);
    if (!xGoal.GetCurrentState())
        std::abort();
    ZT_AIGoal::GetGoalTypeName(xGoal.GetGoalType());
    ZT_AIGoal::GetDefaultBTHashID(xGoal.GetGoalType());
    xGoal.CanAssignToMultipleSquads();
    xGoal.AssignGoalToPreAssignedSquad();
    if (bRead)
    {
        ZT_AIGoal xAgain(56);
        Tolva_FuzzSupport::ExpectStableRewrite(
            [](void const* p, Tolva_Chunk_Stream& rxOut) { static_cast<ZT_AIGoal const*>(p)->WriteToChunkStream(rxOut); }, &xGoal,
            [](void* p, Tolva_Chunk_Stream& rxIn) { return static_cast<ZT_AIGoal*>(p)->ReadFromChunkStream(rxIn); }, &xAgain);
    }
    return bRead;
}

bool ReadAnchor(Tolva_Chunk_Stream& rxStream)
{
    ZT_ServerEntity_AnchorPoint xAnchor(810u);
    bool const bRead = xAnchor.ReadFromChunkStream(rxStream);
    xAnchor.Contains(Tolva_Vector_3(1.0f, 0.0f, 1.0f));
    if (bRead)
    {
        ZT_ServerEntity_AnchorPoint xAgain(811u);
        Tolva_FuzzSupport::ExpectStableRewrite(
            [](void const* p, Tolva_Chunk_Stream& rxOut) {
                static_cast<ZT_ServerEntity_AnchorPoint const*>(p)->WriteToChunkStream(rxOut);
            },
            &xAnchor, [](void* p, Tolva_Chunk_Stream& rxIn) { return static_cast<ZT_ServerEntity_AnchorPoint*>(p)->ReadFromChunkStream(rxIn); },
            &xAgain);
    }
    return bRead;
}
} // namespace Fuzz_ai_goal_anchor_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_ai_goal_anchor_records_Local;
    Tolva_FuzzSupport::Start();
    if (uSize > 16384)
        return 0;
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData, uSize, &ReadGoal);
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData, uSize, &ReadAnchor);
    ZT_AIGoal::Test_Reset();
    return 0;
}
