// The game's objectives and objective markers: byte 0 modulo 6 picks the
// reader. 0: a server objective's record, 2: a server marker's record (each
// bare and framed in a chunk; what read is written again and must read back
// to the same bytes); 1 and 3: the client halves' create streams; 4: the
// rest as the payload of the four objective messages to a server objective
// and of the client update to a client objective; 5: the statistics record,
// whose values must be finite. Nothing may read past the bytes given.
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ClientEntity_Objective.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ObjectiveMarker.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_Objective_Statistic_Manager.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ServerEntity_Objective.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cmath>
#include <cstdlib>

namespace Fuzz_game_objective_entities_Local
{
// WriteEntity and ReadEntity take void pointers so that one function-pointer signature serves both
// entity types. The static_cast checks nothing, so T must be exactly the type whose address is
// handed in with it.
template <class T>
void WriteEntity(void const* pEntity, Tolva_Chunk_Stream& rxOut)
{
    static_cast<T const*>(pEntity)->WriteToChunkStream(rxOut);
}
template <class T>
bool ReadEntity(void* pEntity, Tolva_Chunk_Stream& rxIn)
{
    return static_cast<T*>(pEntity)->ReadFromChunkStream(rxIn);
}

bool ReadObjective(Tolva_Chunk_Stream& rxStream)
{
    ZT_ServerEntity_Objective xObjective(810u);
    if (!xObjective.ReadFromChunkStream(rxStream))
        return false;
    // A second object, so nothing left from the first read can hide a field the writer leaves out.
    // Both are alive at once, hence the different numbers.
    ZT_ServerEntity_Objective xAgain(811u);
    Tolva_FuzzSupport::ExpectStableRewrite(&WriteEntity<ZT_ServerEntity_Objective>, &xObjective, &ReadEntity<ZT_ServerEntity_Objective>,
                                           &xAgain);
    // Runs only after the rewrite has been compared, so the bytes checked are those of the state
    // as read, before initialising or updating can change it.
    xObjective.PostLoadInitialise();
    xObjective.Update();
    ZT_ServerEntity_Objective::OnEndGame();
    return true;
}

bool ReadMarker(Tolva_Chunk_Stream& rxStream)
{
    ZT_ServerEntity_ObjectiveMarker xMarker(812u);
    if (!xMarker.ReadFromChunkStream(rxStream))
        return false;
    ZT_ServerEntity_ObjectiveMarker xAgain(813u);
    Tolva_FuzzSupport::ExpectStableRewrite(&WriteEntity<ZT_ServerEntity_ObjectiveMarker>, &xMarker,
                                           &ReadEntity<ZT_ServerEntity_ObjectiveMarker>, &xAgain);
    return true;
}

void ClientCreateStreams(uint8_t const* pData, unsigned int uSize, bool bMarker)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), uSize);
    if (!bMarker)
    {
        ZT_ClientEntity_Objective xObjective(814u);
        xObjective.ReadFromClientCreateStream(xIn, 0.0f);
        // The slot is null on purpose of the call as written, and the result is dropped: the query
        // only has to survive whatever state the stream left.
        xObjective.IsCompatibleWithPlayerSlot(nullptr);
        return;
    }
    ZT_ClientEntity_ObjectiveMarker xMarker(815u);
    xMarker.ReadFromClientCreateStream(xIn, 0.0f);
    xMarker.IsPointInRange(Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    xMarker.CalculateOrGetParentMarker();
    xMarker.FindParentObjective();
}

void Messages(uint8_t const* pData, unsigned int uSize)
{
    ZT_ServerEntity_Objective xObjective(816u);
    xObjective.SetChallenge(true);
    xObjective.PostLoadInitialise();
    // Relies on the message numbers being consecutive from kusMsgReady to kusMsgFail. One
    // objective takes them in turn, so each message meets the state the earlier ones left.
    for (unsigned short usID = ZT_ServerEntity_Objective::kusMsgReady; usID <= ZT_ServerEntity_Objective::kusMsgFail; ++usID)
        Tolva_FuzzSupport::DeliverCopy(xObjective, usID, pData, uSize);
    ZT_ClientEntity_Objective xClient(817u);
    Tolva_FuzzSupport::DeliverCopy(xClient, Tolva_Entity_Server::kusMsgClientUpdate, pData, uSize);
    Tolva_FuzzSupport::DeliverCopy(xClient, ZT_ServerEntity_Objective::kusMsgRefreshNotice, pData, uSize);
}

void Statistics(uint8_t const* pData, unsigned int uSize)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), uSize);
    ZT_Objective_Statistic_Manager xManager;
    // No result is looked at, so a record cut short goes through the same checks as a whole one.
    xManager.ReadFromChunkStream(xIn);
    // Ending exactly at the end is allowed: with 12 bytes given, position 12 passes and 13 aborts.
    if (xIn.GetPosition() > uSize)
        std::abort();
    // Both updates come before the loop, so the finite check covers the values as they stand after
    // updating, not just as read.
    xManager.UpdateCurrentValue();
    xManager.UpdateSaveawayValue();
    // Pointers let one loop walk both containers without copying them; the two getters must return
    // references to the same type.
    for (auto const* pxList : {&xManager.GetCurrentValues(), &xManager.GetSaveawayValues()})
    {
        for (auto const& rxEntry : *pxList)
        {
            if (!std::isfinite(rxEntry.second))
                std::abort();
        }
    }
    xManager.CalculateState(true);
}
} // namespace Fuzz_game_objective_entities_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_game_objective_entities_Local;
    // Both starts come before the size check, so they run even for an input that is then turned
    // away.
    Tolva_FuzzSupport::Start();
    Tolva_FuzzSupport::StartClientNetwork();
    // An empty input has no byte to pick with. The upper limit counts that byte, so at most 65535
    // bytes reach a reader and the narrowing below loses nothing.
    if (uSize < 1 || uSize > 0x10000)
        return 0;
    uint8_t const* const pRest = pData + 1;
    unsigned int const uRest = static_cast<unsigned int>(uSize - 1);
    // Each byte value lands on a reader: 7 gives 1, 255 gives 3, and only a remainder of 5 reaches
    // the default.
    switch (pData[0] % 6)
    {
    case 0: Tolva_FuzzSupport::ReadRecordBareAndFramed(pRest, uRest, &ReadObjective); break;
    case 1: ClientCreateStreams(pRest, uRest, false); break;
    case 2: Tolva_FuzzSupport::ReadRecordBareAndFramed(pRest, uRest, &ReadMarker); break;
    case 3: ClientCreateStreams(pRest, uRest, true); break;
    case 4: Messages(pRest, uRest); break;
    default: Statistics(pRest, uRest); break;
    }
    return 0;
}
