/*
 * Builds squad records and passes them to the level's entity writer. Write shares the sample
 * soldiers out by walking kauSquadMembers, and WriteSquad turns each share into a temporary Squad,
 * whose WriteToChunkStream override supplies the record. Members are stored by guid alone and as
 * one consecutive run, so the soldiers must be numbered without gaps and in the order that
 * SquadOfSoldier counts them.
 */
#include "Tools/ContentBuilder/tamber4_squad_samples.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tools/ContentBuilder/tamber4_soldier_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

namespace Tamber4_SquadSamples
{
namespace
{
constexpr int kiRecordMarker = 21;
constexpr unsigned int kuSquadRecordVersion = 22;
constexpr unsigned int kuMemberVersion = 3;
constexpr unsigned int kuSquadBrainVersion = 1;
constexpr int kiNoReaction = 1;
constexpr unsigned int kuNoGuid = 999;

// A squad's record in the game's format around the engine's server record.
class Squad final : public Tolva_Entity_Server
{
public:
    Squad(unsigned int uGuid, unsigned int uFirstMember, unsigned int uMembers, unsigned int uAllegiance)
        : Tolva_Entity_Server(kusSquadClass, uGuid), m_uFirstMember(uFirstMember), m_uMembers(uMembers), m_uAllegiance(uAllegiance)
    {
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        // Fields go out unnamed, so their order and C++ types make up the format; the marker and
        // version must come ahead of the engine's record.
        rxStream << kiRecordMarker << kuSquadRecordVersion;
        Tolva_Entity_Server::WriteToChunkStream(rxStream);
        rxStream << m_uMembers;
        // The sum binds tighter than <<, so each member is a version word followed by one guid.
        for (unsigned int u = 0; u < m_uMembers; ++u)
            rxStream << kuMemberVersion << m_uFirstMember + u;
        // Flags (members present), reserved, shoot-at target, allegiance.
        rxStream << 0x80u << 0 << kuNoGuid << m_uAllegiance << true;
        Kovo_Brain xBrain;
        rxStream << kuSquadBrainVersion;
        xBrain.WriteToChunkStream(rxStream);
        rxStream << kiNoReaction;
        // Best, previous best and engage targets, the peak, the latches
        // (all relaxed set), the VIP.
        rxStream << kuNoGuid << kuNoGuid << kuNoGuid << m_uMembers << true << false << false << false << false << kuNoGuid;
    }

private:
    unsigned int m_uFirstMember;
    unsigned int m_uMembers;
    unsigned int m_uAllegiance;
};
} // namespace

void WriteSquad(Tolva_Chunk_Stream& out, unsigned int uGuid, unsigned int uFirstMember, unsigned int uMembers,
                Tolva_EventAndMessage const* pxEvent, unsigned int uAllegiance)
{
    Squad xSquad(uGuid, uFirstMember, uMembers, uAllegiance);
    if (pxEvent)
        xSquad.SetEvents(1, pxEvent);
    Tamber4_WorldSamples::WriteServerHalf(out, xSquad);
}

void Write(Tolva_Chunk_Stream& out)
{
    unsigned int uFirst = Tamber4_SoldierSamples::kuFirstSoldierGuid;
    for (unsigned int u = 0; u < kuSquads; ++u)
    {
        // With members {2, 1}, squad 5521 takes the first two soldier guids; uFirst then moves on
        // by 2, so squad 5522 takes the third.
        WriteSquad(out, kuFirstSquadGuid + u, uFirst, kauSquadMembers[u]);
        uFirst += kauSquadMembers[u];
    }
}
} // namespace Tamber4_SquadSamples
