#pragma once
// Tolva_Chunk_Container: "CONA", one container definition of a level
// archive. The version word carries the definition's load priority in its
// high half (the low half must be 0); the payload is the definition's
// classification (u32) and its own record. The definition is built through
// Tolva_ContainerRegistry, given the priority and handed to the container
// set, which keeps the stored one of the same hash unless the new priority
// is higher. A low half that is not 0, an unknown classification or a record
// cut short is refused with a console line (false); a definition the set
// does not take still counts as read (true).
//
//   Tolva_Chunk_Container::Create(pxDefinition, xStream);   // version word = priority << 16
//
// Threads: the thread that loads archives (see Tolva_ChunkLoading_System).
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_Container;
class Tolva_SaveBlock_Base;

class Tolva_Chunk_Container
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("CONA");

    static void RegisterHandlers();
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // Nothing is written for a null definition.
    static void Create(Tolva_Container const* pxContainer, Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_Container const* pxContainer, Tolva_SaveBlock_Base* pxBlock);
};
