// Starting dialogue requests and the priority arbitration between speakers.
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_System.h"

#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_ActiveEvent.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_ActiveLine.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Event.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Event_Template.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Line.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Storage.h"

namespace Tolva_Dialogue_System_Play_Local
{
namespace
{
// A request whose speaker guid still has this value after the hook is played with a null speaker
// pointer.
constexpr unsigned int kuNoGuid = 999;

// An unknown template hash gives false, so the request still has to pass the priority check.
bool BypassesPriority(unsigned int uTemplateHash)
{
    Tolva_Dialogue_Event_Template const* pxTemplate = Tolva_Dialogue_Storage::FindEventTemplate(uTemplateHash);
    return pxTemplate && pxTemplate->HasFlag(Tolva_Dialogue_Event_Template::FLAG_BYPASS_PRIORITY);
}

// Whether a playing event is the new request's speaker's: by the mapping
// lists when either side has one, else by the speaker.
bool EventMatches(Tolva_Dialogue_ActiveEvent const& rxActive, unsigned int uSpeaker, Tolva_Dialogue_CharacterMappingList const* pxNew)
{
    // Lists win over single guids on whichever side has them. For example, a playing event with a
    // list matches a new request without one for speaker 7 when that list uses guid 7, whatever
    // the event's own speaker is.
    Tolva_Dialogue_CharacterMappingList const* pxPlaying = rxActive.GetCharacterMappings();
    if (pxNew)
        return pxPlaying ? pxPlaying->SharesGUID(pxNew) : pxNew->UsesGUID(rxActive.GetSpeaker());
    return pxPlaying ? pxPlaying->UsesGUID(uSpeaker) : rxActive.GetSpeaker() == uSpeaker;
}

// A line that has finished (kept by its handle) speaks for no one.
bool LineMatches(Tolva_Dialogue_ActiveLine const& rxLine, unsigned int uSpeaker, Tolva_Dialogue_CharacterMappingList const* pxNew)
{
    // Unlike an event, an active line has just one speaker, so only the new request can bring a
    // list to the comparison.
    return rxLine.IsPlaying() && (pxNew ? pxNew->UsesGUID(rxLine.GetSpeaker()) : rxLine.GetSpeaker() == uSpeaker);
}

// Three results are needed because "no event of this speaker" is not an acceptance: NONE sends the
// check on to the active lines, while the other two settle it.
enum class Outcome
{
    NONE,
    ACCEPT,
    REFUSE,
};

// The event walk of both checks. A playing event whose record is missing is
// passed over alone: it neither refuses nor is replaced.
Outcome WalkEvents(Tolva_Dialogue_ActiveEvent* (&rapxEvents)[Tolva_Dialogue_System::kuMaxActiveEvents], unsigned int uSpeaker,
                   Tolva_Dialogue_CharacterMappingList const* pxMappings, unsigned char ucPriority, bool bEqualRefuses)
{
    // The first matching event with a record decides for the whole walk. Later matches are neither
    // compared nor stopped.
    for (Tolva_Dialogue_ActiveEvent*& rpxEvent : rapxEvents)
    {
        if (!rpxEvent || !EventMatches(*rpxEvent, uSpeaker, pxMappings))
            continue;
        Tolva_Dialogue_Event const* pxPlaying = Tolva_Dialogue_Storage::FindEvent(rpxEvent->GetEventHash());
        if (!pxPlaying)
            continue;
        // With both priorities at 100, bEqualRefuses makes 100 >= 100 refuse the request. Without
        // it 100 > 100 is false and the playing event gives way.
        bool const bRefuse = bEqualRefuses ? pxPlaying->m_ucPriority >= ucPriority : pxPlaying->m_ucPriority > ucPriority;
        if (bRefuse)
            return Outcome::REFUSE;
        Tolva_Dialogue_System::StopEvent(rpxEvent);
        return Outcome::ACCEPT;
    }
    return Outcome::NONE;
}

// Returns true both when no line matches and when the matching line was stopped to make room; the
// caller needs no distinction, as nothing is checked after the lines. The priority comes from the
// active line itself, so no record has to be looked up.
bool WalkLines(Tolva_Dialogue_ActiveLine* (&rapxLines)[Tolva_Dialogue_System::kuMaxActiveLines], unsigned int uSpeaker,
               Tolva_Dialogue_CharacterMappingList const* pxMappings, unsigned char ucPriority, bool bEqualRefuses)
{
    for (Tolva_Dialogue_ActiveLine*& rpxLine : rapxLines)
    {
        if (!rpxLine || !LineMatches(*rpxLine, uSpeaker, pxMappings))
            continue;
        bool const bRefuse = bEqualRefuses ? rpxLine->GetPriority() >= ucPriority : rpxLine->GetPriority() > ucPriority;
        if (bRefuse)
            return false;
        Tolva_Dialogue_System::StopLine(rpxLine, TOLVA_DIALOGUE_COMPLETION_INTERRUPTED);
        return true;
    }
    return true;
}

// The position counts as absent only when all three components equal the marker value. One
// component that happens to equal it still leaves a usable position.
bool HasPosition(float const (&rafPosition)[3])
{
    float const fNone = Tolva_Dialogue_PlayEventParams::xINVALID_PLAYBACK_POSITION;
    return !(rafPosition[0] == fNone && rafPosition[1] == fNone && rafPosition[2] == fNone);
}
} // namespace
} // namespace Tolva_Dialogue_System_Play_Local

// This is more than a test: when it accepts over a playing event or line, it has already stopped
// that one. Lines replace speech of equal priority, so a new line at 100 interrupts a playing one
// at 100 but not one at 101. The line itself is not consulted, only the priority passed in.
bool Tolva_Dialogue_System::PriorityCheckOk(Tolva_Dialogue_Line const*, unsigned int uSpeakerGuid, unsigned char ucPriority)
{
    using namespace Tolva_Dialogue_System_Play_Local;
    Outcome const eEvents = WalkEvents(s_apxActiveEvents, uSpeakerGuid, nullptr, ucPriority, false);
    if (eEvents != Outcome::NONE)
        return eEvents == Outcome::ACCEPT;
    return WalkLines(s_apxActiveLines, uSpeakerGuid, nullptr, ucPriority, false);
}

// Events are stricter than lines: equal priority refuses, so a speaker's current event is not cut
// off by another of the same rank. As with lines, an accepted check has already stopped what it
// replaces, and stopping an event ends the check before the lines are walked.
bool Tolva_Dialogue_System::PriorityCheckOk(Tolva_Dialogue_Event const* pxEvent, unsigned int uSpeakerGuid,
                                            Tolva_Dialogue_CharacterMappingList const* pxMappings)
{
    using namespace Tolva_Dialogue_System_Play_Local;
    // A null event ranks as 0, and since 0 >= 0 holds, a matching event with a record, or a
    // matching line, refuses it.
    unsigned char const ucPriority = pxEvent ? pxEvent->m_ucPriority : 0;
    Outcome const eEvents = WalkEvents(s_apxActiveEvents, uSpeakerGuid, pxMappings, ucPriority, true);
    if (eEvents != Outcome::NONE)
        return eEvents == Outcome::ACCEPT;
    return WalkLines(s_apxActiveLines, uSpeakerGuid, pxMappings, ucPriority, true);
}

// The tests run from those without side effects to those with them: the priority check may stop
// other speech, so the event's own conditions come first. Each early exit goes through fnRefuse,
// so the caller's handle and the notification are dealt with on every refusal.
void Tolva_Dialogue_System::PlayEventNow(Tolva_Dialogue_PlayEventParams const& rxParams)
{
    using namespace Tolva_Dialogue_System_Play_Local;
    Tolva_Dialogue_Event const* pxEvent = rxParams.m_pxEvent;
    auto fnRefuse = [&rxParams](TOLVA_DIALOGUE_COMPLETION_REASON eReason) {
        if (rxParams.m_piHandle)
            *rxParams.m_piHandle = -1;
        SendNotifyFinishedMessageIfRequired(rxParams.m_uNotificationGuid, 0, eReason);
    };
    // A missing event, a replay delay and a failed probability roll are all reported as FINISHED,
    // not as a refusal or failure.
    if (!pxEvent || !pxEvent->CheckReplayDelayTime() || !pxEvent->CheckPlayProbability())
        return fnRefuse(TOLVA_DIALOGUE_COMPLETION_FINISHED);
    if (pxEvent->GetNumEventLines() == 0)
        return fnRefuse(TOLVA_DIALOGUE_COMPLETION_FAILED);
    unsigned int uSpeaker = rxParams.m_uSpeakerGuid;
    // The caller's list is const, so the hook works on this local copy.
    Tolva_Dialogue_CharacterMappingList xMappings;
    if (rxParams.m_pxMappings)
        xMappings = *rxParams.m_pxMappings;
    // The hook runs before the priority check, which therefore compares the guids as the hook
    // leaves them.
    if (GetGuidHook pfnGetGuid = s_pfnProjectGetGuid)
    {
        if (rxParams.m_pxMappings)
            for (Tolva_Dialogue_CharacterMappingList::Entry& rxEntry : xMappings.m_xEntries)
                pfnGetGuid(rxEntry.m_uCharacterHash, rxEntry.m_uGuid);
        else
            pfnGetGuid(0, uSpeaker);
    }
    Tolva_Dialogue_CharacterMappingList const* pxMappings = rxParams.m_pxMappings ? &xMappings : nullptr;
    // A bypassing template skips the check altogether, so nothing already playing is stopped on
    // its behalf.
    if (!BypassesPriority(pxEvent->m_uTemplateHash) && !PriorityCheckOk(pxEvent, uSpeaker, pxMappings))
        return fnRefuse(TOLVA_DIALOGUE_COMPLETION_REFUSED);
    if (s_pfnProjectPlayEvent && !s_pfnProjectPlayEvent(pxEvent, pxMappings, uSpeaker))
        return fnRefuse(TOLVA_DIALOGUE_COMPLETION_FINISHED);
    Tolva_Dialogue_ActiveEvent* pxActive = AllocateNewActiveEvent();
    if (!pxActive)
        return fnRefuse(TOLVA_DIALOGUE_COMPLETION_FAILED);
    pxActive->SetGain(rxParams.m_fGain);
    Tolva_Vector_3 const xPosition(rxParams.m_afPosition[0], rxParams.m_afPosition[1], rxParams.m_afPosition[2]);
    pxActive->Play(pxEvent->GetNameHash(), pxMappings, uSpeaker != kuNoGuid ? &uSpeaker : nullptr,
                   HasPosition(rxParams.m_afPosition) ? &xPosition : nullptr);
    // A caller without a handle pointer could not refer to the event later, so the reference is
    // given up here.
    if (rxParams.m_piHandle)
        *rxParams.m_piHandle = pxActive->GetHandle();
    else
        pxActive->Release();
    // Reached only after the event was started; a refused request leaves the last played time as
    // it was.
    pxEvent->UpdateLastPlayedTime();
}

// Follows the same order as PlayEventNow, but the priority and template come from the request, not
// from a record, and a missing line is reported as FAILED.
void Tolva_Dialogue_System::PlayLineNow(Tolva_Dialogue_PlayLineParams const& rxParams)
{
    using namespace Tolva_Dialogue_System_Play_Local;
    auto fnRefuse = [&rxParams](TOLVA_DIALOGUE_COMPLETION_REASON eReason) {
        if (rxParams.m_piHandle)
            *rxParams.m_piHandle = -1;
        SendNotifyFinishedMessageIfRequired(rxParams.m_uNotificationGuid, rxParams.m_iNotificationValue, eReason);
    };
    Tolva_Dialogue_Line const* pxLine = rxParams.m_pxLine;
    if (!pxLine)
        return fnRefuse(TOLVA_DIALOGUE_COMPLETION_FAILED);
    unsigned int uSpeaker = rxParams.m_uSpeakerGuid;
    if (s_pfnProjectGetGuid)
        s_pfnProjectGetGuid(pxLine->m_uCharacterHash, uSpeaker);
    if (!BypassesPriority(rxParams.m_uTemplateHash) && !PriorityCheckOk(pxLine, uSpeaker, rxParams.m_ucPriority))
        return fnRefuse(TOLVA_DIALOGUE_COMPLETION_REFUSED);
    Tolva_Dialogue_ActiveLine* pxActive = AllocateNewActiveLine(true);
    if (!pxActive)
        return fnRefuse(TOLVA_DIALOGUE_COMPLETION_FAILED);
    // The template hook comes after the check, so the bypass decision rests on the requested
    // template even if the line is then played with another.
    unsigned int uTemplate = rxParams.m_uTemplateHash;
    if (s_pfnProjectGetTemplate)
        s_pfnProjectGetTemplate(pxLine, uSpeaker, uTemplate);
    pxActive->SetGain(rxParams.m_fGain);
    pxActive->Play(pxLine->m_uNameHash, uSpeaker, uTemplate);
    // Play takes neither of these. The priority must be on the active line because WalkLines reads
    // it there when the next request for this speaker arrives.
    pxActive->SetGuidForNotifiction(rxParams.m_uNotificationGuid, rxParams.m_iNotificationValue);
    pxActive->SetPriority(rxParams.m_ucPriority);
    if (rxParams.m_piHandle)
        *rxParams.m_piHandle = pxActive->GetHandle();
    else
        pxActive->Release();
}
