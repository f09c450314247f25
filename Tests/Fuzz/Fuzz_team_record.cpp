// The team entity's record (ZT_ServerEntity_Team::ReadFromChunkStream) with
// goals stored as a marker word and an id: a record that reads is written
// back, read into a second team and must write the same bytes; then the
// bytes as the payloads of the goal messages 0x8035, 0x8050, 0x8051 and
// 0x8052 to a team holding two goals; last the record read with the
// game's own goal reader. Seeds: a record with a goal and two
// events, versions 2, 3 and 4, a goal count past the bytes left, a negative
// event count, a record cut inside its events, short and whole payloads, and
// the sample team's record with its two goals in the game's goal format.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Team.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Team.h"
#include "Tests/Project/Tamber4/Game/Independent/Entity/Intangible/ZT_TeamTestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

namespace Fuzz_team_record_Local
{
void Discard(ZT_ServerEntity_Team* pxTeam)
{
    pxTeam->PreDestructionShutdown();
    delete pxTeam;
}

// The record into a team; what reads writes back the same.
void ReadAndRewrite(uint8_t const* pData, size_t uSize, unsigned int uGuid)
{
    auto* const pxTeam = new ZT_ServerEntity_Team(uGuid);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    if (pxTeam->ReadFromChunkStream(xIn))
    {
        auto* const pxAgain = new ZT_ServerEntity_Team(uGuid + 1u);
        Tolva_FuzzSupport::ExpectStableRewrite(
            [](void const* pTeam, Tolva_Chunk_Stream& rxOut) { static_cast<ZT_ServerEntity_Team const*>(pTeam)->WriteToChunkStream(rxOut); },
            pxTeam, [](void* pTeam, Tolva_Chunk_Stream& rxIn) { return static_cast<ZT_ServerEntity_Team*>(pTeam)->ReadFromChunkStream(rxIn); },
            pxAgain);
        Discard(pxAgain);
    }
    Discard(pxTeam);
}

void DeliverAll(uint8_t const* pData, size_t uSize, ZT_TeamTestSupport::Goals& rxGoals)
{
    auto* const pxTeam = new ZT_ServerEntity_Team(5701u);
    pxTeam->SetTeamAllegianceBPHashID(ZT_ServerEntity_Team::kuAxisHash);
    pxTeam->CreateAndInitialiseBrain();
    for (int i = 0; i < 2; ++i)
    {
        ZT_TeamTestSupport::FakeGoal* const pxGoal = rxGoals.Make(i);
        pxGoal->auSquads = {900u};
        pxGoal->xStateTrees = {{0, 1u}, {1, 2u}};
        pxTeam->AddGoal(ZT_TeamTestSupport::AsGoal(pxGoal));
    }
    for (unsigned short const usMsgID : {ZT_ServerEntity_Team::kusMsgModifyGoals, ZT_ServerEntity_Team::kusMsgSetGoalState,
                                         ZT_ServerEntity_Team::kusMsgActivateGoal, ZT_ServerEntity_Team::kusMsgDeactivateGoal})
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usMsgID;
        xMessage.uTargetGuid = xMessage.uEntityGuid = pxTeam->GetGuid();
        xMessage.pData = const_cast<uint8_t*>(pData);
        xMessage.uDataSize = static_cast<unsigned int>(uSize);
        pxTeam->HandleMessage(&xMessage);
    }
    pxTeam->Update();
    Discard(pxTeam);
}
} // namespace Fuzz_team_record_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_team_record_Local;
    Tolva_FuzzSupport::Start();
    if (uSize > 16384)
        return 0;
    {
        ZT_TeamTestSupport::Goals xGoals;
        ReadAndRewrite(pData, uSize, 5700u);
        DeliverAll(pData, uSize, xGoals);
    }
    // Then with the game's own goal reader (the default neighbours).
    ReadAndRewrite(pData, uSize, 5710u);
    ZT_Brain_Team::DestroyAxisBrain();
    ZT_Brain_Team::DestroyAlliedBrain();
    return 0;
}
