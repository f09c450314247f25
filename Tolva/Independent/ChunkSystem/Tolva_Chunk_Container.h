#pragma once
// Tolva_Chunk_Container: "CONA", one container of a level archive or a save.
// The version word carries a 16-bit value in its high half (the low half must
// be 0); the payload is the container's class hash (u32) and its own record.
// The container is built through Tolva_ContainerRegistry, given the value and
// handed to Tolva_Container_System.
//
//   Tolva_Chunk_Container::Create(pxContainer, xStream, 7);   // version word 0x00070000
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
    // Nothing is written for a null container.
    static void Create(Tolva_Container const* pxContainer, Tolva_Chunk_Stream& rxStream, unsigned short usValue);
    static void Create(Tolva_Container const* pxContainer, Tolva_SaveBlock_Base* pxBlock, unsigned short usValue);
};
