#include "Tools/ContentBuilder/tamber4_team_samples.h"

#include "Tools/ContentBuilder/tamber4_world_samples.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_TimelineTrigger.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <cstring>

namespace Tamber4_TeamSamples
{
namespace
{
// The game's team record around the engine's server record (the builder
// does not link the game).
class SampleTeam final : public Tolva_Entity_Server
{
public:
    explicit SampleTeam(unsigned int uGuid) : Tolva_Entity_Server(kusTeamClass, uGuid) {}
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        constexpr unsigned int kuVersion = 5, kuDefaultTree = 0, kuTeamValue = 0, kuGoals = 0, kuObsolete = 0;
        constexpr int kiCustomEvents = 0;
        rxStream << kuVersion;
        Tolva_Entity_Server::WriteToChunkStream(rxStream);
        rxStream << kuAxisHash << kuDefaultTree << kuTeamValue << kuGoals << kiCustomEvents << kuObsolete;
    }
    bool HasClientEntities() const override { return false; }
};
} // namespace

void Write(Tolva_Chunk_Stream& out, unsigned short usBlock)
{
    Tamber4_WorldSamples::WriteServerHalf(out, SampleTeam(kuTeamGuid));
    Tolva_ServerEntity_TimelineTrigger xTimeline(Tolva_ServerEntity_TimelineTrigger::kusClassID, kuTimelineGuid);
    Tolva_TimelineTrigger_MessageBlock axEntries[1];
    axEntries[0].uNameHash = Tolva_GetHashID("Sample.TeamGoalState");
    axEntries[0].fTime = kfStateTime;
    axEntries[0].xBlock.SetIndex(usBlock);
    xTimeline.SetEntries(1, axEntries);
    Tamber4_WorldSamples::WriteServerHalf(out, xTimeline);
}

void MakeMessageBlock(Tolva_StaticMessageBlock& rxBlock)
{
    // The stored form: version 1, the goal, the state.
    Tolva_Chunk_Memory_Stream xRecord(12u);
    xRecord << 1u << kiGoalId << kiStateId;
    Tolva_StaticMessage xMessage;
    xMessage.m_usMessageID = kusMsgSetGoalState;
    xMessage.m_uTargetGuid = kuTeamGuid;
    xMessage.AllocateMessageData(xRecord.GetPosition(), true);
    std::memcpy(xMessage.GetData(), xRecord.GetBuffer(), xRecord.GetPosition());
    rxBlock.AddMessage(xMessage);
}
} // namespace Tamber4_TeamSamples
