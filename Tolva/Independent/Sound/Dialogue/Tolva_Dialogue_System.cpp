/*
 * Holds the playing lines and events in two slot tables and manages them from allocation to
 * deletion. Callers know them by handle, and the handle's range says which table to search. An
 * object normally leaves its slot once it is both done and released, which the update passes check
 * after stepping it; the stop functions end it at once. Deletion goes through StopEvent and
 * StopLine, which also free the slot, and StopLine reports the end to whoever asked for it.
 */
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_System.h"

#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_ActiveEvent.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_ActiveLine.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Storage.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Event.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Event_Template.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Line.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Subtitles.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <new>

// The tables own their objects: a non-null slot is deleted when its line or event is stopped.
Tolva_Dialogue_ActiveLine* Tolva_Dialogue_System::s_apxActiveLines[kuMaxActiveLines] = {};
Tolva_Dialogue_ActiveEvent* Tolva_Dialogue_System::s_apxActiveEvents[kuMaxActiveEvents] = {};
// An object from either create hook is later destroyed with delete, so the hook must make it with
// new. While a hook is null, the standard class is used.
Tolva_Dialogue_ActiveLine* (*Tolva_Dialogue_System::s_pfnProjectCreateActiveLine)(int) = nullptr;
Tolva_Dialogue_ActiveEvent* (*Tolva_Dialogue_System::s_pfnProjectCreateActiveEvent)(int) = nullptr;

void Tolva_Dialogue_System::Initialise()
{
    // The slots are only cleared, not deleted, so anything still playing has to be stopped before
    // this is called.
    for (Tolva_Dialogue_ActiveLine*& rpxLine : s_apxActiveLines)
        rpxLine = nullptr;
    for (Tolva_Dialogue_ActiveEvent*& rpxEvent : s_apxActiveEvents)
        rpxEvent = nullptr;
    AddConsoleCmdsAndVars();
    Tolva_Dialogue_Subtitles::Initialise();
}

void Tolva_Dialogue_System::Reset()
{
    // Stopped first, so no event is still active when the stored events are reset.
    StopAllNow(true);
    Tolva_Dialogue_Storage::Reset();
    Tolva_Dialogue_Subtitles::Reset();
}

void Tolva_Dialogue_System::Shutdown()
{
    // Reset comes before the storage is destroyed because subtitles, for one, keep pointers to
    // stored lines; it removes them and the active objects while the records still exist.
    Reset();
    Tolva_Dialogue_Storage::Shutdown();
    Tolva_Dialogue_Subtitles::Shutdown();
}

// Tries 0, 1, 2 and so on until no slot uses the number: with 0, 1 and 3 taken it answers 2. The
// search ends because at most 32 handles are in use, which also keeps line handles below the first
// event handle, 50. A number is reused as soon as its line is gone, so a stale handle may name a
// newer line.
int Tolva_Dialogue_System::GetNextActiveLineHandle()
{
    for (int iHandle = 0;; ++iHandle)
    {
        bool bUsed = false;
        for (Tolva_Dialogue_ActiveLine const* pxLine : s_apxActiveLines)
            bUsed = bUsed || (pxLine && pxLine->GetHandle() == iHandle);
        if (!bUsed)
            return iHandle;
    }
}

// Same search from 50 up. With a slot free, at most 31 handles are in use, so the answer lies
// between 50 and 81.
int Tolva_Dialogue_System::GetNextActiveEventHandle()
{
    for (int iHandle = kiFirstEventHandle;; ++iHandle)
    {
        bool bUsed = false;
        for (Tolva_Dialogue_ActiveEvent const* pxEvent : s_apxActiveEvents)
            bUsed = bUsed || (pxEvent && pxEvent->GetHandle() == iHandle);
        if (!bUsed)
            return iHandle;
    }
}

Tolva_Dialogue_ActiveLine* Tolva_Dialogue_System::AllocateNewActiveLine(bool bTakeSlot)
{
    auto fnMake = [](int iHandle) -> Tolva_Dialogue_ActiveLine* {
        return s_pfnProjectCreateActiveLine ? s_pfnProjectCreateActiveLine(iHandle)
                                            : new (std::nothrow) Tolva_Dialogue_ActiveLine(iHandle);
    };
    // A line without a slot has handle -1, so GetActiveLine cannot find it and UpdateLines does
    // not step it; that is left to its owner.
    if (!bTakeSlot)
        return fnMake(-1);
    for (Tolva_Dialogue_ActiveLine*& rpxSlot : s_apxActiveLines)
    {
        if (rpxSlot)
            continue;
        // If the object cannot be made, the slot stays null and therefore free, and the caller
        // gets null.
        rpxSlot = fnMake(GetNextActiveLineHandle());
        return rpxSlot;
    }
    return nullptr;
}

Tolva_Dialogue_ActiveEvent* Tolva_Dialogue_System::AllocateNewActiveEvent()
{
    for (Tolva_Dialogue_ActiveEvent*& rpxSlot : s_apxActiveEvents)
    {
        if (rpxSlot)
            continue;
        int const iHandle = GetNextActiveEventHandle();
        rpxSlot = s_pfnProjectCreateActiveEvent ? s_pfnProjectCreateActiveEvent(iHandle)
                                                : new (std::nothrow) Tolva_Dialogue_ActiveEvent(iHandle);
        return rpxSlot;
    }
    return nullptr;
}

unsigned int Tolva_Dialogue_System::GetNumActiveHandles()
{
    unsigned int uCount = 0;
    // The comparison adds 1 for an occupied slot and 0 for a free one.
    for (Tolva_Dialogue_ActiveLine const* pxLine : s_apxActiveLines)
        uCount += pxLine != nullptr;
    for (Tolva_Dialogue_ActiveEvent const* pxEvent : s_apxActiveEvents)
        uCount += pxEvent != nullptr;
    return uCount;
}

// Takes the slot itself by reference, so clearing it frees the place in the table. An empty slot
// is fine, as deleting null does nothing.
void Tolva_Dialogue_System::StopEvent(Tolva_Dialogue_ActiveEvent*& rpxEvent)
{
    delete rpxEvent;
    rpxEvent = nullptr;
}

void Tolva_Dialogue_System::StopLine(Tolva_Dialogue_ActiveLine*& rpxLine, TOLVA_DIALOGUE_COMPLETION_REASON eReason)
{
    if (!rpxLine)
        return;
    unsigned int uGuid = 999;
    int iValue = 0;
    // The line holds the guid and value to notify, so they must be read before it is deleted.
    if (rpxLine->GetGuidForNotification(uGuid, iValue))
        SendNotifyFinishedMessageIfRequired(uGuid, iValue, eReason);
    delete rpxLine;
    rpxLine = nullptr;
}

void Tolva_Dialogue_System::StopAllNow(bool bClearMessages)
{
    for (Tolva_Dialogue_ActiveEvent*& rpxEvent : s_apxActiveEvents)
        StopEvent(rpxEvent);
    for (Tolva_Dialogue_ActiveLine*& rpxLine : s_apxActiveLines)
        StopLine(rpxLine, TOLVA_DIALOGUE_COMPLETION_FINISHED);
    // Has to come last: stopping the lines above can queue notifications, and these are to be
    // dropped as well.
    if (bClearMessages)
        DiscardQueuedNotifications();
}

Tolva_Dialogue_ActiveLine* Tolva_Dialogue_System::GetActiveLine(int iHandle)
{
    // Turns away -1 and event handles without a search. A handle belongs to at most one table, so
    // callers can try both lookups in turn.
    if (!IsActiveLineHandle(iHandle))
        return nullptr;
    for (Tolva_Dialogue_ActiveLine* pxLine : s_apxActiveLines)
        if (pxLine && pxLine->GetHandle() == iHandle)
            return pxLine;
    return nullptr;
}

Tolva_Dialogue_ActiveEvent* Tolva_Dialogue_System::GetActiveEvent(int iHandle)
{
    if (!IsActiveEventHandle(iHandle))
        return nullptr;
    for (Tolva_Dialogue_ActiveEvent* pxEvent : s_apxActiveEvents)
        if (pxEvent && pxEvent->GetHandle() == iHandle)
            return pxEvent;
    return nullptr;
}

void Tolva_Dialogue_System::StopNow(int iHandle)
{
    // The null test also covers the slot just emptied by StopLine. Handles are unique among the
    // slots, so at most one object is stopped.
    for (Tolva_Dialogue_ActiveLine*& rpxLine : s_apxActiveLines)
        if (rpxLine && IsActiveLineHandle(iHandle) && rpxLine->GetHandle() == iHandle)
            StopLine(rpxLine, TOLVA_DIALOGUE_COMPLETION_FINISHED);
    for (Tolva_Dialogue_ActiveEvent*& rpxEvent : s_apxActiveEvents)
        if (rpxEvent && IsActiveEventHandle(iHandle) && rpxEvent->GetHandle() == iHandle)
            StopEvent(rpxEvent);
}

void Tolva_Dialogue_System::FinishedWithHandle(int& riHandle)
{
    // Release does not stop anything; the update passes delete the object once it is also done.
    // The caller's handle becomes -1 even if it matched nothing.
    if (Tolva_Dialogue_ActiveLine* pxLine = GetActiveLine(riHandle))
        pxLine->Release();
    if (Tolva_Dialogue_ActiveEvent* pxEvent = GetActiveEvent(riHandle))
        pxEvent->Release();
    riHandle = -1;
}

// A finished object whose handle is still held keeps its slot and answers false here, just like an
// unknown handle.
bool Tolva_Dialogue_System::IsPlaying(int iHandle)
{
    if (Tolva_Dialogue_ActiveLine const* pxLine = GetActiveLine(iHandle))
        return pxLine->IsPlaying();
    if (Tolva_Dialogue_ActiveEvent const* pxEvent = GetActiveEvent(iHandle))
        return !pxEvent->IsCompleted();
    return false;
}

unsigned int Tolva_Dialogue_System::GetDialogueEventHashID(int iHandle)
{
    Tolva_Dialogue_ActiveEvent const* pxEvent = GetActiveEvent(iHandle);
    // 0 for a line's handle as well as for an unknown one.
    return pxEvent ? pxEvent->GetEventHash() : 0;
}

void Tolva_Dialogue_System::UpdatePosition(int iHandle, Tolva_Vector_3 const& rxPosition)
{
    if (Tolva_Dialogue_ActiveLine* pxLine = GetActiveLine(iHandle))
        pxLine->SetPosition(rxPosition);
    if (Tolva_Dialogue_ActiveEvent* pxEvent = GetActiveEvent(iHandle))
        pxEvent->SetPosition(rxPosition);
}

void Tolva_Dialogue_System::StopByGuid(unsigned int uGuid)
{
    // The whole event ends when this speaker is talking in it, other participants included.
    for (Tolva_Dialogue_ActiveEvent*& rpxEvent : s_apxActiveEvents)
        if (rpxEvent && rpxEvent->IsGuidSpeaking(uGuid))
            StopEvent(rpxEvent);
    for (Tolva_Dialogue_ActiveLine*& rpxLine : s_apxActiveLines)
        if (rpxLine && rpxLine->IsGuidSpeaking(uGuid))
            StopLine(rpxLine, TOLVA_DIALOGUE_COMPLETION_FINISHED);
}

// Events are searched before lines, so an event answers first for a speaker found in both.
bool Tolva_Dialogue_System::IsGuidCurrentlyPlayingDialogue(unsigned int uGuid, int* piHandleOut)
{
    for (Tolva_Dialogue_ActiveEvent const* pxEvent : s_apxActiveEvents)
        if (pxEvent && pxEvent->IsGuidSpeaking(uGuid))
        {
            if (piHandleOut)
                *piHandleOut = pxEvent->GetHandle();
            return true;
        }
    for (Tolva_Dialogue_ActiveLine const* pxLine : s_apxActiveLines)
        if (pxLine && pxLine->IsGuidSpeaking(uGuid))
            return true;
    return false;
}

// Asks about taking part, not talking, so a participant who is silent at the moment can count too.
// Stand-alone lines are not looked at.
bool Tolva_Dialogue_System::IsGuidParticipatingInAnyEvent(unsigned int uGuid, int* piHandleOut)
{
    for (Tolva_Dialogue_ActiveEvent const* pxEvent : s_apxActiveEvents)
        if (pxEvent && pxEvent->IsGuidParticipating(uGuid))
        {
            if (piHandleOut)
                *piHandleOut = pxEvent->GetHandle();
            return true;
        }
    return false;
}

void Tolva_Dialogue_System::StopAllWithNoExternalHandle()
{
    for (Tolva_Dialogue_ActiveEvent*& rpxEvent : s_apxActiveEvents)
        if (rpxEvent && rpxEvent->IsReleased())
            StopEvent(rpxEvent);
    for (Tolva_Dialogue_ActiveLine*& rpxLine : s_apxActiveLines)
        if (rpxLine && rpxLine->IsReleased())
        {
            StopLine(rpxLine, TOLVA_DIALOGUE_COMPLETION_FINISHED);
            return;
        }
}

// The pause is passed to the objects active now and no flag is kept here, so a line or event
// started later is not paused by this call.
void Tolva_Dialogue_System::Pause()
{
    for (Tolva_Dialogue_ActiveEvent* pxEvent : s_apxActiveEvents)
        if (pxEvent)
            pxEvent->Pause();
    for (Tolva_Dialogue_ActiveLine* pxLine : s_apxActiveLines)
        if (pxLine)
            pxLine->Pause();
}

void Tolva_Dialogue_System::Unpause()
{
    for (Tolva_Dialogue_ActiveEvent* pxEvent : s_apxActiveEvents)
        if (pxEvent)
            pxEvent->Unpause();
    for (Tolva_Dialogue_ActiveLine* pxLine : s_apxActiveLines)
        if (pxLine)
            pxLine->Unpause();
}

Tolva_Dialogue_Event* Tolva_Dialogue_System::FindEvent(unsigned int uHash) { return Tolva_Dialogue_Storage::FindEvent(uHash); }

void Tolva_Dialogue_System::TriggerAnimation(unsigned int uGuid, unsigned int uHash)
{
    if (s_pfnProjectTriggerAnimation)
        s_pfnProjectTriggerAnimation(uGuid, uHash);
}

void Tolva_Dialogue_System::UpdateEvents()
{
    for (Tolva_Dialogue_ActiveEvent*& rpxEvent : s_apxActiveEvents)
    {
        if (!rpxEvent)
            continue;
        rpxEvent->Update();
        // Both conditions are needed. A completed event whose handle is still held must stay, so
        // that the holder can go on asking about it; a released one must play to its end. Testing
        // after Update lets an event that finishes in this step free its slot at once.
        if (rpxEvent->IsCompleted() && rpxEvent->IsReleased())
            StopEvent(rpxEvent);
    }
}

void Tolva_Dialogue_System::UpdateLines()
{
    for (Tolva_Dialogue_ActiveLine*& rpxLine : s_apxActiveLines)
    {
        if (!rpxLine)
            continue;
        rpxLine->Update();
        // The notification sent by StopLine waits for this point, so for a line whose handle is
        // held it comes after FinishedWithHandle, not when the sound ends.
        if (!rpxLine->IsPlaying() && rpxLine->IsReleased())
            StopLine(rpxLine, TOLVA_DIALOGUE_COMPLETION_FINISHED);
    }
}
