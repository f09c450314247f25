// Neutral game hooks of entity classes, records and saves: the game registers
// no entity class, handles no entity record (the engine builds both halves),
// adds nothing to a save and recognises none of its chunks.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/LoadAndSave/Tolva_LoadAndSave.h"
#include "Tolva/NeutralHooks/Tolva_NeutralHooks.h"

TOLVA_NEUTRAL_HOOK bool Tolva_Chunk_Entity::Project_Process(char const*) { return false; }
TOLVA_NEUTRAL_HOOK bool Tolva_Chunk_Entity::Project_ProcessClientEntities(char const*) { return false; }

TOLVA_NEUTRAL_HOOK void Tolva_EntityClass_Registry::Project_RegisterEntityClasses() {}
TOLVA_NEUTRAL_HOOK bool Tolva_Entity_System::Project_ClientCreateEntity(Tolva_Message const*) { return false; }
TOLVA_NEUTRAL_HOOK bool Tolva_Entity_System::Project_RegisterUpdateMessage(unsigned short, unsigned short) { return false; }
TOLVA_NEUTRAL_HOOK float Tolva_Entity_System::Project_GetUpdateHeartbeat(unsigned short, unsigned short) { return 0.0f; }

TOLVA_NEUTRAL_HOOK void Tolva_LoadAndSave::Project_AddHeader(Tolva_SaveBlock_Base&) {}
TOLVA_NEUTRAL_HOOK bool Tolva_LoadAndSave::Project_SaveToBuffer(Tolva_SaveBlock_Base&) { return true; }
TOLVA_NEUTRAL_HOOK bool Tolva_LoadAndSave::Project_LoadFromBuffer(Tolva_Chunk_Header*, Tolva_Chunk_Stream&, bool& rbResult)
{
    rbResult = false;
    return false;
}
TOLVA_NEUTRAL_HOOK void Tolva_LoadAndSave::Project_ResetBeforeLoad() {}
