#pragma once
// Kovo_Gamescene_AnimTemplate_System: every animation template of the level,
// found by its 32-bit id or by meta tags (the templates are registered in a
// meta-tagged library bound to the animation system's tag library). The
// "KVAT" chunk (Kovo_Chunk_AnimTemplates) creates templates through the
// system object's CreateAnimTemplate, so the game's system (made by its hook
// Project_CreateAnimTemplateSystem; the framework's own otherwise) can make
// its own template class.
//
// Time queries of a template are asked on the template clock
// (GetTimeForAnimTemplate): the server's absolute time while an external
// network session runs, else the local scaled time, so that server and
// clients agree on where a template is.
//
// Initialise also gives brains their template source
// (Kovo_Brain::SetAnimTemplateSource) and the engine's template move its own
// (Tolva_MoveData_GS2AnimationTemplate::SetTemplateSource); Shutdown takes
// both away again.
//
// Threads: templates are added on the loading thread and then only read;
// lookups may run on any thread (the id table takes its reader count);
// Shutdown runs on the main thread once nothing queries any more.
#include "Project/Kovo/Gamescene/Kovo_Gamescene_AnimTemplate.h"
#include "Tolva/Independent/Animation/Tolva_MetaTaggedResource_Library.h"
#include "Tolva/Independent/Collections/Tolva_HashTable.h"

class Kovo_Gamescene_AnimTemplate_System
{
public:
    virtual ~Kovo_Gamescene_AnimTemplate_System() = default;
    // A fidget template for type 1, a plain template otherwise; the caller
    // owns it until AddAnimTemplate takes it.
    virtual Kovo_Gamescene_AnimTemplate* CreateAnimTemplate(unsigned int uType);

    static void Initialise();
    static void Shutdown();
    static Kovo_Gamescene_AnimTemplate_System* GetInstance() { return s_pxThis; }
    // Back to before Initialise: no templates, no system object, no source.
    static void Test_Reset() { Shutdown(); }
    static Kovo_Gamescene_AnimTemplate_System* Project_CreateAnimTemplateSystem();

    static float GetTimeForAnimTemplate();

    static Kovo_Gamescene_AnimTemplate const* GetAnimTemplateByID(unsigned int uID);
    // Takes the template: false (the caller deletes it) when its id is unset
    // or held already. The id is claimed before the template joins the
    // library, so a refused template is never left registered.
    static bool AddAnimTemplate(Kovo_Gamescene_AnimTemplate* pxTemplate);
    static bool RegisterTemplateWithResourceLibrary(Kovo_Gamescene_AnimTemplate const& rxTemplate);
    static void UnregisterTemplateFromResourceLibrary(Kovo_Gamescene_AnimTemplate const& rxTemplate);
    // The id of the first template the query finds; kuNoID for none.
    static unsigned int FindMatchingTemplate(Tolva_MetaTag_Query const& rxQuery);
    static void DeleteAnimTemplate(unsigned int uID, Kovo_Gamescene_AnimTemplate*& rpxTemplate);
    static unsigned int GetNumAnimTemplates() { return s_xAnimTemplatePtrTree.GetNumEntries(); }
    // Counts the deletions of held templates (DeleteAnimTemplate, Shutdown):
    // while it stands still, a template pointer taken from the system stays
    // good; once it moves, holders look their template up again by id.
    static unsigned int GetDeletionGeneration() { return s_uDeletionGeneration; }

private:
    static void DeleteAll();

    static Kovo_Gamescene_AnimTemplate_System* s_pxThis;
    static inline unsigned int s_uDeletionGeneration = 0;
    static inline unsigned int s_uLastSerial = 0;
    static Tolva_HashTable<Kovo_Gamescene_AnimTemplate> s_xAnimTemplatePtrTree;
    static Tolva_MetaTaggedResource_Library<Kovo_Gamescene_AnimTemplate> s_xTemplateLibrary;
};
