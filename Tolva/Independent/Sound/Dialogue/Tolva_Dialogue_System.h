#pragma once
// Tolva_Dialogue_System: the dialogue lines and events being played, in two
// tables of 32 slots (a null slot is free). A stand-alone line's handle is
// the smallest from 0 that no line in a slot uses, an event's the smallest
// from 50 that no event uses. The game may supply its own active line and
// event objects through the create hooks, and answer for the speakers and
// templates through the get-GUID hook (a character's speaker GUID, in and
// out) and the get-template hook (a stand-alone line's event template, in
// and out); each hook is null until the game installs it. So far only the
// tables, the hooks, their life cycle and the checkpoint chunk ("DLIG",
// Tolva_Chunk_Dialogue_InGame) exist; playing requests is still to be built
// here.
//
// Threads: main thread (and the audio update once it exists); no lock.
class Tolva_Dialogue_ActiveEvent;
class Tolva_Dialogue_ActiveLine;
class Tolva_Dialogue_Line;

class Tolva_Dialogue_System
{
public:
    static constexpr unsigned int kuMaxActiveLines = 32;
    static constexpr unsigned int kuMaxActiveEvents = 32;
    static constexpr int kiFirstEventHandle = 50;

    // Empties both tables.
    static void Initialise();
    // StopAll(true), then the stored events' per-level state.
    static void Reset();
    // Reset, then destroys the stored dialogue data.
    static void Shutdown();

    // With bTakeSlot: a new line in the first free slot with the next free
    // line handle (null when all 32 are taken). Without: a new line with
    // handle -1 that takes no slot (the caller owns it). The create-line hook
    // makes the object when installed.
    static Tolva_Dialogue_ActiveLine* AllocateNewActiveLine(bool bTakeSlot);
    // A new event in the first free slot with the next free event handle;
    // null when all 32 are taken.
    static Tolva_Dialogue_ActiveEvent* AllocateNewActiveEvent();
    static int GetNextActiveLineHandle();
    static int GetNextActiveEventHandle();
    static bool IsActiveLineHandle(int iHandle) { return iHandle >= 0 && iHandle < kiFirstEventHandle; }
    static bool IsActiveEventHandle(int iHandle) { return iHandle >= kiFirstEventHandle; }
    // The number of occupied slots of both tables.
    static unsigned int GetNumActiveHandles();

    // Destroys every active event and stand-alone line. (No finished
    // notifications are queued yet, so the flag has nothing to discard.)
    static void StopAll(bool bClearMessages);

    static Tolva_Dialogue_ActiveLine* s_apxActiveLines[kuMaxActiveLines];
    static Tolva_Dialogue_ActiveEvent* s_apxActiveEvents[kuMaxActiveEvents];
    static Tolva_Dialogue_ActiveLine* (*s_pfnProjectCreateActiveLine)(int iHandle);
    static Tolva_Dialogue_ActiveEvent* (*s_pfnProjectCreateActiveEvent)(int iHandle);

    using GetGuidHook = void (*)(unsigned int uCharacterHash, unsigned int& ruGuid);
    using GetTemplateHook = void (*)(Tolva_Dialogue_Line const* pxLine, unsigned int uSpeakerGuid,
                                     unsigned int& ruTemplateHash);
    using CreateActiveLineHook = Tolva_Dialogue_ActiveLine* (*)(int iHandle);
    static void SetProjectCreateActiveLine(CreateActiveLineHook pfnHook) { s_pfnProjectCreateActiveLine = pfnHook; }
    static void SetProjectGetGuid(GetGuidHook pfnHook) { s_pfnProjectGetGuid = pfnHook; }
    static void SetProjectPlayLineGetTemplate(GetTemplateHook pfnHook) { s_pfnProjectGetTemplate = pfnHook; }
    static GetGuidHook GetProjectGetGuid() { return s_pfnProjectGetGuid; }
    static GetTemplateHook GetProjectPlayLineGetTemplate() { return s_pfnProjectGetTemplate; }

private:
    static inline GetGuidHook s_pfnProjectGetGuid = nullptr;
    static inline GetTemplateHook s_pfnProjectGetTemplate = nullptr;
};
