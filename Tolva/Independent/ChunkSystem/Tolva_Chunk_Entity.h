#pragma once
// Tolva_Chunk_Entity: entity placements of level archives and saves.
//
//   "ENTI" (24-byte header: guid, class word whose low 16 bits are the entity
//          class identifier; flags bit 0: no server half, bit 1: no client
//          half; any version): the entity's own record, of the chunk size
//          less 24 bytes. Run-time guids (above 9,999,999) are reserved with
//          the entity system; each half is built through the entity class
//          registry unless the game's hook handled the record, and a live
//          entity of the same guid is only overwritten when it allows it.
//   "ENTT" (32-byte header: four words for tools): nothing is read.
//
//   Tolva_Chunk_Entity::Create(pxDoor, xSaveBlock);    // "ENTI" version 1
//
// Threads: the thread that loads archives (one at a time, see
// Tolva_ChunkLoading_System), which is also the main thread's entity owner.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_Entity_Server;
class Tolva_SaveBlock_Base;

class Tolva_Chunk_Entity
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("ENTI");
    static constexpr int kiVersion = 1;
    static constexpr unsigned int kuHeaderSize = 24;
    static constexpr unsigned int kuFlagNoServerHalf = 1u << 0;
    static constexpr unsigned int kuFlagNoClientHalf = 1u << 1;
    // The look-at trigger: its client half asks the server for a create message.
    static constexpr unsigned short kusLookAtTriggerClassID = 35;
    // Largest entity record read (sane limit before memory is taken).
    static constexpr unsigned int kuMaxRecordSize = 1u << 20;

    // Registers "ENTI" and "ENTT" with the chunk loader.
    static void RegisterHandlers();

    // Reads the record into temporary chunk memory and places the entity.
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // Places the entity of the header's guid and class from its record.
    static bool Process(Tolva_Chunk_Header const& rxHeader, char const* pcData, unsigned int uSize);

    // Writes "ENTI" for the entity unless it declines to be saved.
    static void Create(Tolva_Entity_Server const* pxEntity, Tolva_Chunk_Stream& rxStream);
    // The same into a save block; answers the bytes of the entity's record
    // written (0 when it declined).
    static unsigned int Create(Tolva_Entity_Server const* pxEntity, Tolva_SaveBlock_Base& rxBlock);

    // Game hooks: true when the game handled the record for that half (the
    // engine then builds nothing for it).
    static bool Project_Process(char const* pcRecord);
    static bool Project_ProcessClientEntities(char const* pcRecord);
};

class Tolva_Chunk_Entity_ToolsData
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("ENTT");
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
};
