/*
 * Writes a small squad whose soldiers, goal volume and cover point are all placed from
 * kafDefenderAt, so changing its x or z moves the group together. The records refer to one another
 * by guid and by hashed tree name.
 */
#include "Tools/ContentBuilder/tamber4_scenery_samples.h"

#include "Tools/ContentBuilder/tamber4_game_markup_samples.h"
#include "Tools/ContentBuilder/tamber4_markup_samples.h"
#include "Tools/ContentBuilder/tamber4_soldier_samples.h"
#include "Tools/ContentBuilder/tamber4_squad_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

namespace Tamber4_ScenerySamples
{
void Write(Tolva_Chunk_Stream& out)
{
    WriteSceneryTrees(out);
    Tolva_Vector_3 const xDefender(kafDefenderAt[0], kafDefenderAt[1], kafDefenderAt[2]);
    Tamber4_SoldierSamples::WriteSoldier(out, kuDefenderGuid, kuSquadGuid, xDefender, 0, Tolva_GetHashID(kszDefendTree));
    // The sniper lands at z = 14 + 2 = 16, just outside the goal volume, whose z range ends at 14
    // + 1.5 = 15.5.
    Tamber4_SoldierSamples::WriteSoldier(out, kuSniperGuid, kuSquadGuid, xDefender + Tolva_Vector_3(0.0f, 0.0f, kfSniperStep), 0,
                                         Tolva_GetHashID(kszSnipeTree));
    // The call passes the first soldier's guid and a count, not the sniper's guid, so 9301 and
    // 9302 should stay consecutive.
    Tamber4_SquadSamples::WriteSquad(out, kuSquadGuid, kuDefenderGuid, kuSoldiers);
    Tamber4_MarkupSamples::WriteGoalVolume(out, kuGoalVolumeGuid,
                                           Tolva_Bounding_Box(xDefender.x - kfVolumeHalf, xDefender.x + kfVolumeHalf, -3.0f, 1.0f,
                                                              xDefender.z - kfVolumeHalf, xDefender.z + kfVolumeHalf),
                                           true);
    // Facing -z, toward the yard: half a turn about the vertical.
    Tamber4_GameMarkupSamples::WriteCoverPoint(out, kuCoverGuid, xDefender, Tolva_Quat(0.0f, 1.0f, 0.0f, 0.0f));
}
} // namespace Tamber4_ScenerySamples
