/*
 * Writes a tree chunk, a soldier whose initial tree is that tree, its one-man squad and a cover
 * point beside it. They refer to each other by guid or name hash: the soldier names its squad's
 * guid before the squad is written, and its tree by the hash of kszDefendTree.
 */
#include "Tools/ContentBuilder/tamber4_defend_samples.h"

#include "Tools/ContentBuilder/tamber4_soldier_samples.h"
#include "Tools/ContentBuilder/tamber4_squad_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Coverpoint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

namespace Tamber4_DefendSamples
{
namespace
{
// The game's cover point record: i32 version 2, the engine's record, the
// linked entity guid (999) and the two user counts (0).
class DefenderCoverpoint final : public Tolva_ServerNode_Coverpoint
{
public:
    explicit DefenderCoverpoint(unsigned int uGuid) : Tolva_ServerNode_Coverpoint(kusCoverClass, uGuid) {}
    void WriteToChunkStream(Tolva_Chunk_Stream& out) const override
    {
        out << 2;
        Tolva_ServerNode_Coverpoint::WriteToChunkStream(out);
        out << 999u << 0u << 0u;
    }
};

void WriteCover(Tolva_Chunk_Stream& out)
{
    DefenderCoverpoint xCover(kuCoverGuid);
    Tolva_Vector_3 const xAt(kafCoverAt[0], kafCoverAt[1], kafCoverAt[2]);
    xCover.SetPosition(xAt);
    // Facing -x: a quarter turn about the vertical.
    constexpr float kfHalfRoot2 = 0.70710678f;
    // A quaternion holds the sine and cosine of half the angle, so 90 degrees gives 0.7071 for
    // both; the sign sets the direction of the turn.
    xCover.SetOrientation(Tolva_Quat(0.0f, -kfHalfRoot2, 0.0f, kfHalfRoot2));
    // z -18.7 plus and minus 0.8 puts the emerge points at z -17.9 and -19.5, with zero angles for
    // both.
    Tolva_Vector_3 const axEmerge[2] = {xAt + Tolva_Vector_3(0.0f, 0.0f, kfEmergeStep), xAt - Tolva_Vector_3(0.0f, 0.0f, kfEmergeStep)};
    Tolva_Vector_3 const axAngles[2] = {Tolva_Vector_3(), Tolva_Vector_3()};
    xCover.SetEmergePoints(axEmerge, axAngles, 2);
    // Keeps the low 16 flag bits, clears the rest and puts in waypoint 5 at the class's own shift.
    xCover.SetFlags((xCover.GetFlags() & 0xFFFFu) | (kuCoverWaypoint << Tolva_ServerNode_Coverpoint::kuFlagWaypointShift));
    Tamber4_WorldSamples::WriteServerHalf(out, xCover);
}
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    WriteDefendTree(out);
    Tamber4_SoldierSamples::WriteSoldier(out, kuSoldierGuid, kuSquadGuid, Tolva_Vector_3(kafSoldierAt[0], kafSoldierAt[1], kafSoldierAt[2]), 0,
                                         Tolva_GetHashID(kszDefendTree));
    Tamber4_SquadSamples::WriteSquad(out, kuSquadGuid, kuSoldierGuid, kuSoldiers);
    WriteCover(out);
}
} // namespace Tamber4_DefendSamples
