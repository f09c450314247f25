#include "Tools/ContentBuilder/tamber4_team_samples.h"

#include "Tools/ContentBuilder/tamber4_world_samples.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"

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
    SampleTeam xTeam(kuTeamGuid);
    Tolva_EventAndMessage xEntry;
    xEntry.usEventID = static_cast<unsigned short>(Tolva_Entity_Server::kiEventActivated);
    xEntry.xBlock.SetIndex(usBlock);
    xTeam.SetEvents(1, &xEntry);
    Tamber4_WorldSamples::WriteServerHalf(out, xTeam);
}

void MakeMessageBlock(Tolva_StaticMessageBlock& rxBlock)
{
    // The stored form: version 1, the goal, the state.
    Tolva_Chunk_Memory_Stream xRecord(12u);
    xRecord << 1u << kiGoalId << kiStateId;
    Tolva_StaticMessage xMessage;
    xMessage.m_usMessageID = kusMsgSetGoalState;
    xMessage.m_uTargetGuid = kuTeamGuid;
    xMessage.m_fDelay = kfStateTime;
    xMessage.AllocateMessageData(xRecord.GetPosition(), true);
    std::memcpy(xMessage.GetData(), xRecord.GetBuffer(), xRecord.GetPosition());
    rxBlock.AddMessage(xMessage);
}
} // namespace Tamber4_TeamSamples
