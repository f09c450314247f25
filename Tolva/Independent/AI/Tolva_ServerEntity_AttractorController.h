#pragma once
// Tolva_ServerEntity_AttractorController: the level entity of class 73
// ("TolvaEntityClass_AttractorController"). The engine gives it no
// behaviour of its own: it is created from level data, keeps the server
// half's messages and record, and stays off the clients. Attractors are
// switched through Tolva_Attractor_System (messages 203, 204 and 221).
//
// Record: the server half's record, then u32 version (0 written; below
// 1000, so a derivative's record can peek). A record that is cut short or
// has an unknown version is refused with a console line.
//
// Threads: main thread.
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

class Tolva_ServerEntity_AttractorController : public Tolva_Entity_Server
{
public:
    static constexpr unsigned short kusClassID = 73;
    static constexpr char const* kszClassName = "TolvaEntityClass_AttractorController";
    static constexpr unsigned int kuRecordVersion = 0;

    Tolva_ServerEntity_AttractorController(unsigned short usClassID, unsigned int uGuid);
    static void RegisterClass();

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
};
