/*
 * Writes the crouching sentry in three steps: his tree, himself and his squad of one. Soldier and
 * squad name each other by guid, and the soldier finds his tree by the hash of kszStanceTree,
 * which WriteStanceTree gives the tree too.
 */
#include "Tools/ContentBuilder/tamber4_stance_samples.h"

#include "Tools/ContentBuilder/tamber4_soldier_samples.h"
#include "Tools/ContentBuilder/tamber4_squad_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

namespace Tamber4_StanceSamples
{
void Write(Tolva_Chunk_Stream& out)
{
    WriteStanceTree(out);
    Tamber4_SoldierSamples::WriteSoldier(out, kuSoldierGuid, kuSquadGuid, Tolva_Vector_3(kafSoldierAt[0], kafSoldierAt[1], kafSoldierAt[2]),
                                         Tolva_GetHashID(Tamber4_SoldierSamples::kszSentryBlueprint),
                                         Tolva_GetHashID(kszStanceTree));
    Tamber4_SquadSamples::WriteSquad(out, kuSquadGuid, kuSoldierGuid, kuSoldiers);
}
} // namespace Tamber4_StanceSamples
