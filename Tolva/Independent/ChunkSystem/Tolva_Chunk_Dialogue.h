#pragma once
// Dialogue chunks, into Tolva_Dialogue_Storage (events, templates, lines) and
// Tolva_Dialogue_System (the lines and events playing, in checkpoints):
//
//   "DLEV" event (v0-11): name, playback type, replay delay, probability,
//          priority, a kept flag, [v1-6: legacy message list and words],
//          event lines, a dropped string, [v6+: template hash], [v9+: start
//          delays], [v11+: between-lines flag and delays]. Before v6 the
//          template hash comes from the first line's template when that line
//          is loaded. A shuffled event with lines gets its shuffle order.
//   "DLET" event template (v0-4).
//   "DLLT" line template (v0-10); up to v7 the record also describes an
//          event template of the same name.
//   "DLLN" line (v0-5); from v5 a text per language, before it one default
//          text (wide texts: i32 count of 16-bit units).
//   "DLIG" checkpoint (v2): the released stand-alone lines and the released
//          events (at most 32 each).
//
// Names are cut to 127 characters. A name already stored declines the chunk
// (the first definition wins). Nothing is read while the current resource
// bank is the downloadable-content bank (the hash of "DLC"). A damaged chunk
// is refused with a console line and creates or changes nothing.
//
// Threads: the thread that loads archives; "DLIG" also the save system's.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

class Tolva_Dialogue_Event;
class Tolva_Dialogue_Event_Template;
class Tolva_Dialogue_Line;
class Tolva_Dialogue_Line_Template;
class Tolva_SaveBlock_Base;

class Tolva_Chunk_Dialogue
{
public:
    static constexpr unsigned int kuDLCBankID = Tolva_GetHashID("DLC");
    static constexpr unsigned int kuMaxNameLength = 127;
    // Registers the five dialogue chunk kinds.
    static void RegisterHandlers();
    // Whether the current resource bank is the downloadable-content bank.
    static bool IsDLCBankCurrent();
};

class Tolva_Chunk_Dialogue_Event
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("DLEV");
    static constexpr int kiVersion = 11;
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_Chunk_Stream& rxStream, char const* szName, Tolva_Dialogue_Event const& rxEvent);
};

class Tolva_Chunk_Dialogue_Event_Template
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("DLET");
    static constexpr int kiVersion = 4;
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_Chunk_Stream& rxStream, char const* szName, char const* szMixerChannel,
                       Tolva_Dialogue_Event_Template const& rxTemplate);
};

class Tolva_Chunk_Dialogue_Line_Template
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("DLLT");
    static constexpr int kiVersion = 10;
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_Chunk_Stream& rxStream, char const* szName, Tolva_Dialogue_Line_Template const& rxTemplate);
};

class Tolva_Chunk_Dialogue_Line
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("DLLN");
    static constexpr int kiVersion = 5;
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_Chunk_Stream& rxStream, char const* szName, Tolva_Dialogue_Line const& rxLine);
};

class Tolva_Chunk_Dialogue_InGame
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("DLIG");
    static constexpr int kiVersion = 2;
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_Chunk_Stream& rxStream);
    // Into a save block; answers whether the whole chunk fitted.
    static bool Create(Tolva_SaveBlock_Base* pxBlock);
};
