#include "Tools/ContentBuilder/tamber4_gamescene_markup_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GS2Node.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Spline.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

namespace Tamber4_GamesceneMarkupSamples
{
namespace
{
constexpr unsigned int kuNoGuid = 999u;
constexpr unsigned int kuConditionGuid = 6;
constexpr unsigned int kuAttractorRecordVersion = 4;
constexpr unsigned int kuSplineRecordVersion = 1000;
constexpr float kfWallX = -20.0f;
constexpr float kfNodeZ = -6.0f;
constexpr float kfAttractorZ = -2.0f;

// The game node's record after the engine's: its version, then the
// fields, with one required condition naming guid 999 when bNobody is set.
void WriteNodeFields(Tolva_Chunk_Stream& out, bool bNobody)
{
    out << kuNodeRecordVersion << (bNobody ? 1u : 0u);
    if (bNobody)
        out << kuConditionGuid << kuNoGuid << true;
    out << 4u << 4u << kuNoGuid << false << kuNoGuid;
}

// The engine halves under the game's records: each writes the game's words
// round its own record, so the world samples' entity writer places them.
class GameAttractor final : public Tolva_ServerNode_GS2Attractor
{
public:
    explicit GameAttractor(unsigned int uGuid) : Tolva_ServerNode_GS2Node(kusClassID, uGuid), Tolva_ServerNode_GS2Attractor(kusClassID, uGuid) {}
    void WriteToChunkStream(Tolva_Chunk_Stream& out) const override
    {
        out << kuAttractorRecordVersion;
        Tolva_ServerNode_GS2Attractor::WriteToChunkStream(out);
        WriteNodeFields(out, true);
        // No volume (count 0, the radius in use), no cool-down running, 60 s
        // after a pull, stays active, chance 100 %.
        out << 0 << false << 0.0f << 0.0f << 60.0f << false << 100.0f;
    }
};

} // namespace

void GameSpline::WriteToChunkStream(Tolva_Chunk_Stream& out) const
{
    out << kuSplineRecordVersion;
    Tolva_ServerNode_GS2Spline::WriteToChunkStream(out);
    out << kuNoGuid;
}

GameNode::GameNode(unsigned int uGuid, bool bUsableByAI, unsigned int uOnlyFor)
    : Tolva_ServerNode_GS2Node(kusClassID, uGuid), m_bUsableByAI(bUsableByAI), m_uOnlyFor(uOnlyFor)
{
}

void GameNode::WriteToChunkStream(Tolva_Chunk_Stream& out) const
{
    out << kuNodeRecordVersion;
    Tolva_ServerNode_GS2Node::WriteToChunkStream(out);
    // The fields of WriteNodeFields after its version word.
    constexpr unsigned int kuConditionGuid = 6;
    if (m_uOnlyFor == kuNoGuid)
        out << 0u;
    else
        out << 1u << kuConditionGuid << m_uOnlyFor << true;
    out << 4u << 4u << kuNoGuid << m_bUsableByAI << kuNoGuid;
}

void Write(Tolva_Chunk_Stream& out)
{
    GameNode xNode(kuNodeGuid);
    xNode.SetPosition(Tolva_Vector_3(kfWallX + 1.0f, 0.0f, kfNodeZ));
    unsigned int const uSpline = kuSplineGuid;
    xNode.SetLinks(&uSpline, 1);
    Tamber4_WorldSamples::WriteServerHalf(out, xNode);

    GameSpline xSpline(kuSplineGuid);
    xSpline.SetPosition(xNode.GetPosition());
    xSpline.SetStartNodeGuid(kuNodeGuid);
    xSpline.SetEndNodeGuid(kuAttractorGuid);
    Tolva_Vector_3 const axPoints[2] = {xNode.GetPosition(), Tolva_Vector_3(kfWallX + 1.0f, 0.0f, kfAttractorZ)};
    xSpline.GetSpline().SetPointPositions(2, axPoints);
    Tamber4_WorldSamples::WriteServerHalf(out, xSpline);

    GameAttractor xAttractor(kuAttractorGuid);
    xAttractor.SetPosition(Tolva_Vector_3(kfWallX + 1.0f, 0.0f, kfAttractorZ));
    xAttractor.SetAttractionRadius(kfAttractorRadius);
    Tamber4_WorldSamples::WriteServerHalf(out, xAttractor);
}
} // namespace Tamber4_GamesceneMarkupSamples
