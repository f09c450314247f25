#pragma once
// The sample level's content for a versus match, written into
// samples/sample_level.tlx after the soldier samples (whose "actor"
// blueprint type it joins):
//
//   the versus player's actor blueprint (ZT_SpawnSystem::kuPlayerAMPBlueprint),
//   an extra "actor" blueprint whose parent is the player's actor blueprint
//   (ZT_Player_Manager::kuDefaultActorBlueprint): a player spawned in a
//   versus mode is dressed, animated and armed as the level's own player
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_VersusSamples
{
void Write(Tolva_Chunk_Stream& out);
} // namespace Tamber4_VersusSamples
