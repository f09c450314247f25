#pragma once
// Tolva_Dialogue_System: the dialogue lines and events being played, in two
// tables of 32 slots (a null slot is free). A stand-alone line's handle is
// the smallest from 0 that no line in a slot uses, an event's the smallest
// from 50 that no event uses. The game may supply its own active line and
// event objects through the create hooks, and answer for the speakers and
// templates through the get-GUID hook (a character's speaker GUID, in and
// out) and the get-template hook (a stand-alone line's event template, in
// and out); each hook is null until the game installs it. The checkpoint
// chunk is "DLIG" (Tolva_Chunk_Dialogue_InGame).
//
// One speaker says one thing at a time: a new request for a speaker who is
// already talking replaces what is playing when its priority is higher; at
// equal priority a new line wins and a new event loses (reason 2). A
// template with flag 0x200 skips the check. Every refusal answers -1 through
// the handle and a finished notification (message 192: value, reason, to the
// notification guid; nothing for guid 999). Notifications are queued and
// sent together after the update.
//
//   Tolva_Dialogue_PlayLineParams xParams;
//   xParams.m_pxLine = Tolva_Dialogue_Storage::FindLine(Tolva_GetHashID("GUARD_HALT"));
//   xParams.m_uSpeakerGuid = uGuard;
//   Tolva_Dialogue_System::PlayLine(xParams);   // released: no handle
//
// Threads: Update runs in the audio task (Tolva_Audio_Systems_Manager). A
// released request, Stop, StopAll and a message arriving while that task
// runs are kept (at most 16, further ones refused with a console line) and
// applied at the start of the next update; a request that wants a handle
// waits for the running update first. Everything else: main thread.
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_CharacterMappingList.h"

class Tolva_Dialogue_ActiveEvent;
class Tolva_Dialogue_ActiveLine;
class Tolva_Dialogue_Event;
class Tolva_Dialogue_Line;
class Tolva_Message;
class Tolva_Vector_3;

enum TOLVA_DIALOGUE_COMPLETION_REASON : int
{
    TOLVA_DIALOGUE_COMPLETION_FINISHED = 0,
    TOLVA_DIALOGUE_COMPLETION_INTERRUPTED = 1,
    TOLVA_DIALOGUE_COMPLETION_REFUSED = 2,
    TOLVA_DIALOGUE_COMPLETION_FAILED = 3,
};

struct Tolva_Dialogue_PlayEventParams
{
    static constexpr float xINVALID_PLAYBACK_POSITION = 1e30f; // in each component: no position

    Tolva_Dialogue_Event const* m_pxEvent = nullptr;
    unsigned int m_uSpeakerGuid = 999;
    unsigned int m_uNotificationGuid = 999;
    float m_afPosition[3] = {xINVALID_PLAYBACK_POSITION, xINVALID_PLAYBACK_POSITION, xINVALID_PLAYBACK_POSITION};
    Tolva_Dialogue_CharacterMappingList const* m_pxMappings = nullptr;
    int* m_piHandle = nullptr; // null: released at once
    float m_fGain = 1.0f;
};

struct Tolva_Dialogue_PlayLineParams
{
    Tolva_Dialogue_Line const* m_pxLine = nullptr;
    unsigned int m_uSpeakerGuid = 999;
    unsigned long long m_uReserved = 0;
    int* m_piHandle = nullptr; // null: released at once
    unsigned int m_uNotificationGuid = 999;
    int m_iNotificationValue = 0;
    unsigned char m_ucPriority = 100;
    unsigned int m_uTemplateHash = 0;
    float m_fGain = 1.0f;
};

class Tolva_Dialogue_System
{
public:
    static constexpr unsigned int kuMaxActiveLines = 32;
    static constexpr unsigned int kuMaxActiveEvents = 32;
    static constexpr int kiFirstEventHandle = 50;

    static constexpr unsigned int kuMaxDeferredCalls = 16;
    static constexpr unsigned short kusMsgPlayLine = 74;
    static constexpr unsigned short kusMsgPlayLineFromSender = 75;
    static constexpr unsigned short kusMsgClearSubtitles = 80;
    static constexpr unsigned short kusMsgControllerPlayLine = 217;
    static constexpr unsigned short kusMsgControllerStopLine = 218;
    static constexpr unsigned short kusMsgGraphPlayLine = 224;
    static constexpr unsigned short kusMsgGraphStopLine = 225;
    static constexpr unsigned short kusMsgFinished = 192;

    // Empties both tables, takes the messages, adds the console command.
    static void Initialise();
    // StopAll(true), then the stored events' per-level state, the subtitles.
    static void Reset();
    // Reset, then destroys the stored dialogue data.
    static void Shutdown();
    // Applies the calls kept during the last audio task, steps every event
    // and line, ends the released ones that are done, steps the subtitles;
    // sends the queued notifications when not inside the audio task.
    static void Update();
    // Sends the queued notifications, oldest first (main thread).
    static void SendQueuedNotifications();
    static unsigned int GetNumQueuedNotifications();
    static unsigned int GetNumDeferredCalls();

    static void PlayEvent(Tolva_Dialogue_PlayEventParams const& rxParams);
    static void PlayLine(Tolva_Dialogue_PlayLineParams const& rxParams);
    // Ends the line (reason 0) or event of the handle; the handle becomes -1.
    static void Stop(int& riHandle);
    // Gives the handle back: the line or event ends when it is done.
    static void FinishedWithHandle(int& riHandle);
    static bool IsPlaying(int iHandle);
    static unsigned int GetDialogueEventHashID(int iHandle);
    static void UpdatePosition(int iHandle, Tolva_Vector_3 const& rxPosition);
    static void StopByGuid(unsigned int uGuid);
    static bool IsGuidCurrentlyPlayingDialogue(unsigned int uGuid, int* piHandleOut);
    static bool IsGuidParticipatingInAnyEvent(unsigned int uGuid, int* piHandleOut);
    static void StopAllWithNoExternalHandle();
    static void Pause();
    static void Unpause();
    static float GetPrePlayDelay() { return 0.1f; }
    static Tolva_Dialogue_Event* FindEvent(unsigned int uHash);
    // Messages 74, 75, 80, 217, 218, 224, 225; false for a payload too short.
    static bool HandleMessage(Tolva_Message const* pxMessage);
    static void TriggerAnimation(unsigned int uGuid, unsigned int uHash);
    static Tolva_Dialogue_ActiveLine* GetActiveLine(int iHandle);
    static Tolva_Dialogue_ActiveEvent* GetActiveEvent(int iHandle);

    // The priority checks: true when the request may play (what it replaces
    // is ended).
    static bool PriorityCheckOk(Tolva_Dialogue_Line const* pxLine, unsigned int uSpeakerGuid, unsigned char ucPriority);
    static bool PriorityCheckOk(Tolva_Dialogue_Event const* pxEvent, unsigned int uSpeakerGuid,
                                Tolva_Dialogue_CharacterMappingList const* pxMappings);
    static void StopEvent(Tolva_Dialogue_ActiveEvent*& rpxEvent);
    static void StopLine(Tolva_Dialogue_ActiveLine*& rpxLine, TOLVA_DIALOGUE_COMPLETION_REASON eReason);
    static void SendNotifyFinishedMessageIfRequired(unsigned int uGuid, int iValue, TOLVA_DIALOGUE_COMPLETION_REASON eReason);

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

    // Destroys every active event, stops every stand-alone line (reason 0,
    // queued), and with bClearMessages drops every queued notification.
    static void StopAll(bool bClearMessages);

    static Tolva_Dialogue_ActiveLine* s_apxActiveLines[kuMaxActiveLines];
    static Tolva_Dialogue_ActiveEvent* s_apxActiveEvents[kuMaxActiveEvents];
    static Tolva_Dialogue_ActiveLine* (*s_pfnProjectCreateActiveLine)(int iHandle);
    static Tolva_Dialogue_ActiveEvent* (*s_pfnProjectCreateActiveEvent)(int iHandle);

    using GetGuidHook = void (*)(unsigned int uCharacterHash, unsigned int& ruGuid);
    using GetTemplateHook = void (*)(Tolva_Dialogue_Line const* pxLine, unsigned int uSpeakerGuid,
                                     unsigned int& ruTemplateHash);
    using CreateActiveLineHook = Tolva_Dialogue_ActiveLine* (*)(int iHandle);
    using CreateActiveEventHook = Tolva_Dialogue_ActiveEvent* (*)(int iHandle);
    using TriggerAnimationHook = void (*)(unsigned int uGuid, unsigned int uAnimationHash);
    using PlayEventHook = bool (*)(Tolva_Dialogue_Event const* pxEvent, Tolva_Dialogue_CharacterMappingList const* pxMappings,
                                   unsigned int uSpeakerGuid);
    static void SetProjectCreateActiveEvent(CreateActiveEventHook pfnHook) { s_pfnProjectCreateActiveEvent = pfnHook; }
    static void SetProjectTriggerAnimation(TriggerAnimationHook pfnHook) { s_pfnProjectTriggerAnimation = pfnHook; }
    static void SetProjectPlayEvent(PlayEventHook pfnHook) { s_pfnProjectPlayEvent = pfnHook; }
    static void SetProjectCreateActiveLine(CreateActiveLineHook pfnHook) { s_pfnProjectCreateActiveLine = pfnHook; }
    static void SetProjectGetGuid(GetGuidHook pfnHook) { s_pfnProjectGetGuid = pfnHook; }
    static void SetProjectPlayLineGetTemplate(GetTemplateHook pfnHook) { s_pfnProjectGetTemplate = pfnHook; }
    static GetGuidHook GetProjectGetGuid() { return s_pfnProjectGetGuid; }
    static GetTemplateHook GetProjectPlayLineGetTemplate() { return s_pfnProjectGetTemplate; }

private:
    static inline GetGuidHook s_pfnProjectGetGuid = nullptr;
    static inline GetTemplateHook s_pfnProjectGetTemplate = nullptr;
    static inline TriggerAnimationHook s_pfnProjectTriggerAnimation = nullptr;
    static inline PlayEventHook s_pfnProjectPlayEvent = nullptr;

    static void PlayEventNow(Tolva_Dialogue_PlayEventParams const& rxParams);
    static void PlayLineNow(Tolva_Dialogue_PlayLineParams const& rxParams);
    static void StopNow(int iHandle);
    static void StopAllNow(bool bClearMessages);
    static bool HandleMessageNow(Tolva_Message const* pxMessage);
    static void ApplyDeferredCalls();
    static void UpdateEvents();
    static void UpdateLines();
    static void AddConsoleCmdsAndVars();
    static void DiscardQueuedNotifications();
};
