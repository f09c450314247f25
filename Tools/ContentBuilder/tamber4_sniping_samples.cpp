/*
 * Writes one marksman into the level: his behaviour tree, then the soldier, his squad, a goal
 * volume and the sniper point. The soldier names his tree by the hash of kszSnipeTree and his
 * squad and point by guid, so these must match the records written beside him. Soldier and point
 * share one facing and one base position.
 */
#include "Tools/ContentBuilder/tamber4_sniping_samples.h"

#include "Tools/ContentBuilder/tamber4_game_markup_samples.h"
#include "Tools/ContentBuilder/tamber4_markup_samples.h"
#include "Tools/ContentBuilder/tamber4_soldier_samples.h"
#include "Tools/ContentBuilder/tamber4_squad_samples.h"

#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/ChunkSystem/Kovo_Chunk_BehaviourTrees.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_PassiveSniping.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cmath>

namespace Tamber4_SnipingSamples
{
namespace
{
void WriteSnipingTree(Tolva_Chunk_Stream& out)
{
    out.WriteChunk_Start(static_cast<int>(Kovo_Chunk_BehaviourTrees::kuChunkID), 0, 0);
    out << 1;
    Kovo_BehaviourTree xTree(Tolva_GetHashID(kszSnipeTree));
    xTree.AdoptNodes(new ZT_BehaviourParams_BTA_PassiveSniping());
    xTree.WriteToChunkStream(out);
    out.WriteChunk_End();
}
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    WriteSnipingTree(out);
    Tolva_Vector_3 const xPoint(kafPointAt[0], kafPointAt[1], kafPointAt[2]);
    // Point and soldier face the middle of the sweep (heading h is (sin h, 0, cos h)).
    float const fHeading = kfFacingDegrees * 0.017453293f;
    // Both vectors lie in the xz plane, so the arc is a plain turn about y: 125 degrees gives a
    // direction of about (0.82, 0, -0.57).
    Tolva_Quat const xFacing =
        Tolva_Quat::ShortestArc(Tolva_Vector_3(0.0f, 0.0f, 1.0f), Tolva_Vector_3(std::sin(fHeading), 0.0f, std::cos(fHeading)));
    Tamber4_SoldierSamples::WriteSoldier(out, kuSniperGuid, kuSquadGuid, xPoint - Tolva_Vector_3(kfStartOffset, 0.0f, 0.0f), 0,
                                         Tolva_GetHashID(kszSnipeTree), &xFacing, kuSniperPointGuid);
    Tamber4_SquadSamples::WriteSquad(out, kuSquadGuid, kuSniperGuid, kuSoldiers);
    // Spans x 0.5 to 4.5 and z 15.5 to 19.5; up is -y, so it reaches 3 above the point and 1
    // below.
    Tamber4_MarkupSamples::WriteGoalVolume(out, kuGoalVolumeGuid,
                                           Tolva_Bounding_Box(xPoint.x - kfVolumeHalf, xPoint.x + kfVolumeHalf, -3.0f, 1.0f,
                                                              xPoint.z - kfVolumeHalf, xPoint.z + kfVolumeHalf),
                                           true);
    // True switches a sector off. All start off, then two are opened: 2 and 3 for a kiFirstSector
    // of 2, which may be at most 6 to stay inside the array.
    bool abOff[8] = {true, true, true, true, true, true, true, true};
    abOff[kiFirstSector] = abOff[kiFirstSector + 1] = false;
    Tamber4_GameMarkupSamples::WriteSniperPoint(out, kuSniperPointGuid, xPoint, xFacing,
                                                Tamber4_GameMarkupSamples::kiStanceStand, abOff);
}
} // namespace Tamber4_SnipingSamples
