#include "Tools/ContentBuilder/tamber4_game_markup_samples.h"
#include "Tools/ContentBuilder/tamber4_level_samples.h"
#include "Tools/ContentBuilder/tamber4_markup_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Coverpoint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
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
// and sweeps, so they are written as a point with none. Without a mask
// (the default) no sector is switched off; the stance is crouching unless
// set.
class GameSniperPoint final : public Tolva_ServerNode_OrientedNode
{
public:
    explicit GameSniperPoint(unsigned int uGuid) : Tolva_ServerNode_OrientedNode(kusSniperClass, uGuid) {}
    void SetStanceAndMask(int iStance, bool const (&abOff)[8])
    {
        m_iStance = iStance;
        m_bUseMask = true;
        for (int k = 0; k < 8; ++k)
            m_abOff[k] = abOff[k];
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& out) const override
    {
        out << 13u;
        Tolva_ServerNode_OrientedNode::WriteToChunkStream(out);
        for (int k = 0; k < 8; ++k)
            out << k << Tolva_Vector_3() << Tolva_Vector_3() << false;
        out << m_bUseMask << m_iStance;
        for (int k = 0; k < 8; ++k)
            out << m_abOff[k];
        for (int k = 0; k < 8; ++k)
            out << 8;
    }

private:
    int m_iStance = 0;
    bool m_bUseMask = false;
    bool m_abOff[8] = {};
};

unsigned int s_uCoverRecords = 0;
unsigned int s_uSniperRecords = 0;
unsigned int s_uCoverWithEmerge = 0;

// The game's cover record read back: its version, the engine's record with
// both emerge points and their test data, the three words to the end.
// Looking -z from the back corners the point out past the corner sees open
// ground (255), the one behind the face the pyramid's foot at once (0).
bool GameCoverReadsBack(std::vector<char> const& rxRecord, unsigned int uGuid)
{
    Tolva_Chunk_Memory_Stream xIn(reinterpret_cast<unsigned char const*>(rxRecord.data()), static_cast<unsigned int>(rxRecord.size()));
    int iVersion = 0;
    xIn >> iVersion;
    Tolva_ServerNode_Coverpoint xCover(kusCoverClass, uGuid);
    if (iVersion != 2 || !xCover.ReadFromChunkStream(xIn) || xIn.GetBytesLeft() != 12)
        return false;
    unsigned char ucOutA = 0, ucOutB = 0, ucFaceA = 0, ucFaceB = 0;
    xCover.EmergePointTestFunction(0, Tolva_Vector_3(0.0f, 0.0f, -1.0f), ucOutA, ucOutB);
    xCover.EmergePointTestFunction(1, Tolva_Vector_3(0.0f, 0.0f, -1.0f), ucFaceA, ucFaceB);
    return xCover.GetNumEmergePoints() == 2 && xCover.GetCoverDataNumSlices() == Tamber4_MarkupSamples::kuCoverSlices &&
           xCover.GetCoverDataNumSegments() == Tamber4_MarkupSamples::kuCoverSegments && ucOutB == 255 && ucFaceB == 0;
}

bool CountRecord(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    std::vector<char> acRecord;
    if (!Tamber4_WorldSamples::ReadEntityRecord(rxHeader, rxStream, acRecord))
        return false;
    unsigned short const usClass = static_cast<unsigned short>(rxHeader.m_auExtraWords[1] & 0xFFFFu);
    unsigned int const uGuid = rxHeader.m_auExtraWords[0];
    bool const bOwnCover = uGuid == kauCoverGuids[0] || uGuid == kauCoverGuids[1];
    if (usClass == kusCoverClass && bOwnCover && acRecord.size() > kuCoverExtra)
    {
        ++s_uCoverRecords;
        s_uCoverWithEmerge += GameCoverReadsBack(acRecord, rxHeader.m_auExtraWords[0]) ? 1u : 0u;
    }
    if (usClass == kusSniperClass && uGuid == kuSniperPointGuid && acRecord.size() > kuSniperExtra)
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
        Tamber4_MarkupSamples::PlaceAtCorner(xCover, u == 0 ? -5.5f : 5.5f, fBackZ);
        // Facing -z, toward the pyramid: half a turn about the vertical.
        xCover.SetOrientation(Tolva_Quat(0.0f, 1.0f, 0.0f, 0.0f));
        Tamber4_WorldSamples::WriteServerHalf(out, xCover);
    }
    GameSniperPoint xSniper(kuSniperPointGuid);
    xSniper.SetPosition(Tolva_Vector_3(kafSniperPoint[0], kafSniperPoint[1], kafSniperPoint[2]));
    Tamber4_WorldSamples::WriteServerHalf(out, xSniper);
}

void WriteCoverPoint(Tolva_Chunk_Stream& out, unsigned int uGuid, Tolva_Vector_3 const& rxAt, Tolva_Quat const& rxOrientation)
{
    GameCoverpoint xCover(uGuid);
    xCover.SetPosition(rxAt);
    xCover.SetOrientation(rxOrientation);
    Tamber4_WorldSamples::WriteServerHalf(out, xCover);
}

void WriteSniperPoint(Tolva_Chunk_Stream& out, unsigned int uGuid, Tolva_Vector_3 const& rxAt, Tolva_Quat const& rxOrientation,
                      int iStance, bool const (&abOff)[8])
{
    GameSniperPoint xSniper(uGuid);
    xSniper.SetPosition(rxAt);
    xSniper.SetOrientation(rxOrientation);
    xSniper.SetStanceAndMask(iStance, abOff);
    Tamber4_WorldSamples::WriteServerHalf(out, xSniper);
}

int Check()
{
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &CountRecord);
    s_uCoverRecords = s_uSniperRecords = s_uCoverWithEmerge = 0;
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    bool const bOk = bLoaded && s_uCoverRecords == kuCoverPoints && s_uCoverWithEmerge == kuCoverPoints && s_uSniperRecords == 1;
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s (%u game cover points, %u with emerge points, %u sniper points)",
                                 bOk ? "has its game markup" : "DOES NOT have its game markup", s_uCoverRecords, s_uCoverWithEmerge,
                                 s_uSniperRecords);
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return bOk ? 0 : 1;
}
} // namespace Tamber4_GameMarkupSamples
