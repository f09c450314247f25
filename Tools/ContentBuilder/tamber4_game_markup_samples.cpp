#include "Tools/ContentBuilder/tamber4_game_markup_samples.h"
#include "Tools/ContentBuilder/tamber4_level_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Coverpoint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <vector>

namespace Tamber4_GameMarkupSamples
{
namespace
{
constexpr unsigned short kusCoverClass = 0x8005;
constexpr unsigned short kusSniperClass = 0x8009;
// The game's record sizes past the engine's parts: the cover point's
// version and three words; the sniper point's version, eight sectors of
// 29 bytes, the mask, the stance, eight switches and eight sweep ends.
constexpr unsigned int kuCoverExtra = 16;
constexpr unsigned int kuSniperExtra = 4 + 8 * 29 + 1 + 4 + 8 + 8 * 4;

// The game's cover point record: i32 version 2, the engine's record, the
// linked entity guid (999) and the two user counts (0).
class GameCoverpoint final : public Tolva_ServerNode_Coverpoint
{
public:
    explicit GameCoverpoint(unsigned int uGuid) : Tolva_ServerNode_Coverpoint(kusCoverClass, uGuid) {}
    void WriteToChunkStream(Tolva_Chunk_Stream& out) const override
    {
        out << 2;
        Tolva_ServerNode_Coverpoint::WriteToChunkStream(out);
        out << 999u << 0u << 0u;
    }
};

// The sniper point's record (version 13): the load rebuilds the sectors
// and sweeps, so they are written as a point with none.
class GameSniperPoint final : public Tolva_ServerNode_OrientedNode
{
public:
    explicit GameSniperPoint(unsigned int uGuid) : Tolva_ServerNode_OrientedNode(kusSniperClass, uGuid) {}
    void WriteToChunkStream(Tolva_Chunk_Stream& out) const override
    {
        out << 13u;
        Tolva_ServerNode_OrientedNode::WriteToChunkStream(out);
        for (int k = 0; k < 8; ++k)
            out << k << Tolva_Vector_3() << Tolva_Vector_3() << false;
        out << false << 0;   // no mask, crouching
        for (int k = 0; k < 8; ++k)
            out << false;
        for (int k = 0; k < 8; ++k)
            out << 8;
    }
};

unsigned int s_uCoverRecords = 0;
unsigned int s_uSniperRecords = 0;

bool CountRecord(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    std::vector<char> acRecord;
    if (!Tamber4_WorldSamples::ReadEntityRecord(rxHeader, rxStream, acRecord))
        return false;
    unsigned short const usClass = static_cast<unsigned short>(rxHeader.m_auExtraWords[1] & 0xFFFFu);
    if (usClass == kusCoverClass && acRecord.size() > kuCoverExtra)
        ++s_uCoverRecords;
    if (usClass == kusSniperClass && acRecord.size() > kuSniperExtra)
        ++s_uSniperRecords;
    return true;
}
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    float const fBackZ = Tamber4_LevelSamples::kfPyramidZ + 5.6f;
    for (unsigned int u = 0; u < kuCoverPoints; ++u)
    {
        GameCoverpoint xCover(kauCoverGuids[u]);
        xCover.SetPosition(Tolva_Vector_3(u == 0 ? -5.5f : 5.5f, 0.0f, fBackZ));
        // Facing -z, toward the pyramid: half a turn about the vertical.
        xCover.SetOrientation(Tolva_Quat(0.0f, 1.0f, 0.0f, 0.0f));
        Tamber4_WorldSamples::WriteServerHalf(out, xCover);
    }
    GameSniperPoint xSniper(kuSniperPointGuid);
    xSniper.SetPosition(Tolva_Vector_3(kafSniperPoint[0], kafSniperPoint[1], kafSniperPoint[2]));
    Tamber4_WorldSamples::WriteServerHalf(out, xSniper);
}

int Check()
{
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &CountRecord);
    s_uCoverRecords = s_uSniperRecords = 0;
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    bool const bOk = bLoaded && s_uCoverRecords == kuCoverPoints && s_uSniperRecords == 1;
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s (%u game cover points, %u sniper points)",
                                 bOk ? "has its game markup" : "DOES NOT have its game markup", s_uCoverRecords, s_uSniperRecords);
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return bOk ? 0 : 1;
}
} // namespace Tamber4_GameMarkupSamples
