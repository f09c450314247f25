#pragma once
// Menu chunks, into Tolva_GUIMenu_System and its parts:
//
//   "UIMP" menu page (v0, v1): [v1: u32 page id; a page with that id
//          already registered only gains a load count], u32 record version,
//          u32 type id; type 1 reads a Tolva_GUIMenu_Menu_Page, which
//          registers itself (other types create nothing).
//   "UIAU" menu sounds (v0): Tolva_GUIMenu_Audio's record. Answers false
//          in every case.
//   "UIAN" animator sequences (v0, v1): u32 count; per sequence a name
//          (string, 255 characters kept) and its record; a name already
//          stored has its record passed over. v1 then passes over a folder
//          block.
//   "UITP" menu text (v0): a file name (string, 199 characters kept) and a
//          u32 text page id, for Tolva_GUIMenu_System::LoadMenuText.
//
// A damaged chunk is refused with a console line and leaves nothing half
// made (a sequence or page joins its store only once read whole).
//
// Threads: the thread that loads archives.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_GUIMenu_Animator_Sequence;
class Tolva_GUIMenu_Menu_Page;

class Tolva_Chunk_GUIMenu
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("UIMP");
    // Registers the four menu chunk kinds.
    static void RegisterHandlers();
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // Version 1, page record version 17.
    static void Create(Tolva_Chunk_Stream& rxStream, char const* szName, Tolva_GUIMenu_Menu_Page const& rxPage);
    // Writers: an object keeps only its name's hash, so the names its record
    // carries are listed here; an object whose name is not listed is written
    // unnamed. FindObjectName answers null for a hash not listed.
    static void AddObjectName(char const* szName);
    static char const* FindObjectName(unsigned int uNameHash);
    // No name listed.
    static void Test_Reset();
};

class Tolva_Chunk_GUIMenu_Audio
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("UIAU");
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_Chunk_Stream& rxStream, unsigned int const* puHashes, unsigned int uCount);
};

class Tolva_Chunk_GUIMenu_AnimatorSequences
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("UIAN");
    static constexpr unsigned int kuMaxNameLength = 255;
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // Version 0.
    static void Create(Tolva_Chunk_Stream& rxStream, char const* const* pszNames,
                       Tolva_GUIMenu_Animator_Sequence const* const* ppxSequences, unsigned int uCount);
};

class Tolva_Chunk_GUIMenu_TextPage
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("UITP");
    static constexpr unsigned int kuMaxNameLength = 199;
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_Chunk_Stream& rxStream, char const* szFileName, unsigned int uTextPageID);
};
