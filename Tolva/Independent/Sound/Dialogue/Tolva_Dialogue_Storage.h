#pragma once
// Tolva_Dialogue_Storage: the dialogue records (events, lines, event and
// line templates) by 32-bit name hash, filed under resource banks so that a
// level's dialogue goes with its bank. Creating a name that is present adds
// the current bank to it and answers the record already there (the first
// definition wins).
//
//   bool bExists = false;
//   Tolva_Dialogue_Line* pxLine = Tolva_Dialogue_Storage::CreateLine("GUARD_HALT", bExists);
//   Tolva_Dialogue_Line const* pxFound = Tolva_Dialogue_Storage::FindLine(Tolva_GetHashID("GUARD_HALT"));
//
// Threads: filled by the thread that loads archives (one at a time); banks
// are destroyed by one thread at a time (see Tolva_Resource_System).
#include "Tolva/Independent/Core/Resources/Tolva_ResourceSet.h"

class Tolva_Dialogue_Event;
class Tolva_Dialogue_Line;
class Tolva_Dialogue_Event_Template;
class Tolva_Dialogue_Line_Template;

class Tolva_Dialogue_Storage
{
public:
    // Each: the new record (rbExists false) or the one already stored under
    // the name's hash (rbExists true); null when no entry could be made.
    static Tolva_Dialogue_Event* CreateEvent(char const* szName, bool& rbExists);
    static Tolva_Dialogue_Line* CreateLine(char const* szName, bool& rbExists);
    static Tolva_Dialogue_Event_Template* CreateEventTemplate(char const* szName, bool& rbExists);
    static Tolva_Dialogue_Line_Template* CreateLineTemplate(char const* szName, bool& rbExists);

    static Tolva_Dialogue_Event* FindEvent(unsigned int uHash);
    static Tolva_Dialogue_Line* FindLine(unsigned int uHash);
    static Tolva_Dialogue_Event_Template* FindEventTemplate(unsigned int uHash);
    static Tolva_Dialogue_Line_Template* FindLineTemplate(unsigned int uHash);

    // Every event's ResetInGameState.
    static void Reset() { ResetInGameState(); }
    static void ResetInGameState();
    // Destroys every record.
    static void Shutdown();

    using EventSet = Tolva_ResourceSet<Tolva_Dialogue_Event, unsigned int, 10u>;
    using LineSet = Tolva_ResourceSet<Tolva_Dialogue_Line, unsigned int, 10u>;
    using EventTemplateSet = Tolva_ResourceSet<Tolva_Dialogue_Event_Template, unsigned int, 4u>;
    using LineTemplateSet = Tolva_ResourceSet<Tolva_Dialogue_Line_Template, unsigned int, 4u>;
    static EventSet& GetEventContainer();
    static LineSet& GetLineContainer();
    static EventTemplateSet& GetEventTemplateContainer();
    static LineTemplateSet& GetLineTemplateContainer();
};
