#pragma once
// Tolva_Blackboard_System: the owner of the blackboard templates, loaded
// from "KVBB" archive chunks or made by name, and copied into instances.
//
//   unsigned int uHash = Tolva_Blackboard_System::CreateBBTemplate("Soldier", "Combat");
//   Tolva_Blackboard* pxMine = Tolva_Blackboard_System::CreateBBInstance(uHash);   // caller owns it
//
// A template's hash is the name hash of its two names joined by "."
// (GetBBTemplateHashId("a", "b") == Tolva_GetHashID("a.b")). The first
// template of a hash wins: reading or creating it again keeps the first.
//
// The game may supply its own system (Project_CreateBlackboardSystem); the
// engine makes a plain one when it does not. The template table is static.
//
// Threads: template lookups run under the table's reader count from any
// thread; creating, destroying and resetting take it exclusively.
//
// Import record (KVBB with bit 0 of the flags word): u32 version 0, i32
// template count, then that many blackboard records.
#include "Tolva/Independent/Collections/Tolva_HashTable.h"

class Tolva_Blackboard;
class Tolva_Chunk_Stream;

class Tolva_Blackboard_System
{
public:
    static constexpr unsigned int kuImportVersion = 0;
    static constexpr unsigned int kuTemplateTableCapacity = 8;

    // Reads the import record; false for another version (nothing more is
    // read) or at the first template that can be neither added nor found.
    virtual bool ImportFromChunkStream(Tolva_Chunk_Stream& rxStream);
    virtual ~Tolva_Blackboard_System() = default;
    virtual void InitialiseThis() {}
    // Destroys every template.
    virtual void ResetThis();
    virtual void ShutdownThis() { ResetThis(); }

    // Makes the instance (the game's, or a plain one) and initialises it.
    static void Initialise();
    static void Reset();
    // Shuts the instance down and deletes it.
    static void Shutdown();
    static Tolva_Blackboard_System* GetInstance() { return s_pxInstance; }

    static unsigned int GetBBTemplateHashId(char const* szFirstName, char const* szSecondName);
    // The new template's hash; 0 when that hash is taken or no memory is left.
    static unsigned int CreateBBTemplate(char const* szFirstName, char const* szSecondName);
    static Tolva_Blackboard* GetBBTemplate(unsigned int uHash) { return s_xBlackboardTemplateTree.Find(uHash); }
    static void DestroyBBTemplate(unsigned int uHash);
    // A new heap copy of the template (the caller owns it); null when absent.
    static Tolva_Blackboard* CreateBBInstance(unsigned int uHash);
    // Reads one blackboard record as a template; the existing template when
    // its hash is taken; null when the record is damaged (the stream is then
    // out of step) or no memory is left.
    static Tolva_Blackboard* AddBBTemplateFromStream(Tolva_Chunk_Stream& rxStream);
    // Writes the import record of every template.
    static void ExportToChunkStream(Tolva_Chunk_Stream& rxStream);
    static unsigned int GetNumTemplates() { return s_xBlackboardTemplateTree.GetNumEntries(); }

    // The game's hook: its own system, or null for the engine's.
    static Tolva_Blackboard_System* Project_CreateBlackboardSystem();

    static Tolva_Blackboard_System* s_pxInstance;
    // The templates by hash; the table owns them.
    static Tolva_HashTable<Tolva_Blackboard> s_xBlackboardTemplateTree;

private:
    static void DestroyAllTemplates();
};
