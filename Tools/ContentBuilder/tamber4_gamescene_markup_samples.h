#pragma once
// The sample level's game gamescene markup, written into
// samples/sample_level.tlx after the AI markup:
//
//   "ENTI"  a gamescene node (class 80, guid 7110) by the left wall, with
//           no tree (nobody plays it), its link the spline below
//   "ENTI"  a gamescene spline (class 81, guid 7111) from that node to the
//           attractor, kept for nobody
//   "ENTI"  a gamescene attractor (class 82, guid 7112) 4 m further along
//           the wall, radius 6 m, chance 100 %, whose one required condition
//           names guid 999: it pulses every 2 s and finds nobody to pull
//
// All three are server halves only, in the game's records (the builder
// does not link the game: the game fields are written here by hand; the
// game's readers read them back in the tests).
//
// The gamescene's two played nodes are GameNodes as well.
//
// Threads: the builder's main thread.

#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GS2Node.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Spline.h"

class Tolva_Chunk_Stream;

namespace Tamber4_GamesceneMarkupSamples
{
constexpr unsigned int kuNodeGuid = 7110u;
constexpr unsigned int kuSplineGuid = 7111u;
constexpr unsigned int kuAttractorGuid = 7112u;
constexpr unsigned int kuEntities = 3;
constexpr float kfAttractorRadius = 6.0f;
constexpr unsigned int kuNodeRecordVersion = 1000005u;

// A plain node that writes the game's record: the engine node's record
// between the game's version and its fields (no conditions, or one required
// guid condition (type 6) when uOnlyFor names an actor; values 4 and 4,
// kept for nobody, for the AI only when bUsableByAI, enter guid 999).
class GameNode final : public Tolva_ServerNode_GS2Node
{
public:
    explicit GameNode(unsigned int uGuid, bool bUsableByAI = false, unsigned int uOnlyFor = 999u);
    void WriteToChunkStream(Tolva_Chunk_Stream& out) const override;

private:
    bool m_bUsableByAI;
    unsigned int m_uOnlyFor;
};

// A spline that writes the game's record: the engine spline's record
// between the game's version and its one field (kept for nobody).
class GameSpline final : public Tolva_ServerNode_GS2Spline
{
public:
    explicit GameSpline(unsigned int uGuid) : Tolva_ServerNode_GS2Spline(kusClassID, uGuid) {}
    void WriteToChunkStream(Tolva_Chunk_Stream& out) const override;
};
void Write(Tolva_Chunk_Stream& out);
} // namespace Tamber4_GamesceneMarkupSamples
