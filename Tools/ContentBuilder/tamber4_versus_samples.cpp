/*
 * Writes one blueprint that holds no parameters of its own here: its two hashes give its identity
 * and its parent, and it is filed under the soldier samples' actor type.
 */
#include "Tools/ContentBuilder/tamber4_versus_samples.h"

#include "Tools/ContentBuilder/tamber4_soldier_samples.h"

#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnSystem.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ExtraBlueprint.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

namespace Tamber4_VersusSamples
{
void Write(Tolva_Chunk_Stream& out)
{
    Tolva_Blueprint xVersusPlayer;
    // The first hash names this blueprint and the second its parent.
    xVersusPlayer.SetHashIDs(ZT_SpawnSystem::kuPlayerAMPBlueprint, ZT_Player_Manager::kuDefaultActorBlueprint);
    Tolva_Chunk_ExtraBlueprint::Create(out, Tolva_GetHashID(Tamber4_SoldierSamples::kszActorBlueprintType), xVersusPlayer);
}
} // namespace Tamber4_VersusSamples
