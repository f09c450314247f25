// Neutral game hooks of entity records: the game handles none, so the engine
// builds both halves from the record.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/NeutralHooks/Tolva_NeutralHooks.h"

TOLVA_NEUTRAL_HOOK bool Tolva_Chunk_Entity::Project_Process(char const*) { return false; }
TOLVA_NEUTRAL_HOOK bool Tolva_Chunk_Entity::Project_ProcessClientEntities(char const*) { return false; }
