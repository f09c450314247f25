// The dialogue system's frame update, its messages, the finished
// notifications and the calls kept while the audio task runs.
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_System.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_ActiveLine.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Event.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Line.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Storage.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Subtitles.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Systems_Manager.h"

#include <cstring>
#include <optional>
#include <vector>

namespace Tolva_Dialogue_System_Queue_Local
{
namespace
{
// One finished message waiting to be sent. The guid becomes the message's target; value and reason
// become its payload.
struct Notification
{
    unsigned int m_uGuid;
    int m_iValue;
    int m_iReason;
};

// Selects which fields of a DeferredCall are meaningful and which branch of ApplyDeferredCalls
// runs.
enum class CallKind
{
    PLAY_EVENT,
    PLAY_LINE,
    STOP,
    STOP_ALL,
    MESSAGE,
};

// The longest payload the dialogue messages carry.
constexpr unsigned int kuMaxKeptPayload = 24;

// One record with room for every kind of call. Data the caller passes by pointer, the mapping list
// and the message payload, is copied into the slot because it may be gone when the call is
// applied. The event and line records are kept as bare pointers and must still exist then.
struct DeferredCall
{
    CallKind m_eKind = CallKind::STOP;
    Tolva_Dialogue_PlayEventParams m_xEvent;
    std::optional<Tolva_Dialogue_CharacterMappingList> m_xMappings;
    Tolva_Dialogue_PlayLineParams m_xLine;
    int m_iHandle = -1;
    bool m_bClearMessages = false;
    Tolva_Message m_xMessage;
    // Must hold the largest value NeededPayload returns, since HandleMessage copies that many
    // bytes into it.
    unsigned char m_aucPayload[kuMaxKeptPayload] = {};
};

std::vector<Notification> g_xNotifications;
// Filled from the front, with g_uNumDeferred counting the slots in use, so calls are applied in
// the order they were made.
DeferredCall g_axDeferred[Tolva_Dialogue_System::kuMaxDeferredCalls];
unsigned int g_uNumDeferred = 0;
// Set on the thread running the dialogue update: calls made from inside it
// (the lines' own code, the hooks) act at once.
thread_local bool g_bInDialogueUpdate = false;

// Decides between acting now and deferring. On the thread inside Update the flag is set, so this
// is false even though the audio task is running; without that, calls from hooks would be queued
// during the very update that drains the queue.
bool IsAudioTaskRunningElsewhere()
{
    return Tolva_Audio_Systems_Manager::IsUpdating() && !g_bInDialogueUpdate;
}

// Hands out the next slot, or null when all are taken. Each caller has to handle null, as the call
// is then lost.
DeferredCall* NewDeferredCall(char const* szWhat)
{
    if (g_uNumDeferred >= Tolva_Dialogue_System::kuMaxDeferredCalls)
    {
        Tolva_CommandConsole::Printf("Dialogue: %s dropped, %u calls already wait for the audio update", szWhat,
                                     Tolva_Dialogue_System::kuMaxDeferredCalls);
        return nullptr;
    }
    DeferredCall& rxCall = g_axDeferred[g_uNumDeferred++];
    // Callers fill in only the fields of their kind, so the rest must start from their defaults.
    rxCall = DeferredCall();
    return &rxCall;
}

unsigned int Word(Tolva_Message const* pxMessage, unsigned int uIndex) { return Tolva_Network_MessageTable::Word(pxMessage, uIndex); }

// The payload each message needs.
unsigned int NeededPayload(unsigned short usMsgID)
{
    // The result is both the least payload HandleMessage accepts and the number of bytes it keeps.
    // It follows from the highest word PlayLineFromMessage reads: word 5 in the controller's play
    // message means 6 words of 4 bytes, 24, and word 4 in the graph's means 20. Reading a further
    // word there requires raising the figure here.
    switch (usMsgID)
    {
    case Tolva_Dialogue_System::kusMsgPlayLine:
    case Tolva_Dialogue_System::kusMsgPlayLineFromSender:
    case Tolva_Dialogue_System::kusMsgControllerStopLine:
    case Tolva_Dialogue_System::kusMsgGraphStopLine:
        return 4;
    case Tolva_Dialogue_System::kusMsgControllerPlayLine:
        return 24;
    case Tolva_Dialogue_System::kusMsgGraphPlayLine:
        return 20;
    default:
        return 0;
    }
}

void PlayLineFromMessage(Tolva_Message const* pxMessage)
{
    Tolva_Dialogue_PlayLineParams xParams;
    // An unknown line hash ends the request without a notification.
    xParams.m_pxLine = Tolva_Dialogue_Storage::FindLine(Word(pxMessage, 0));
    if (!xParams.m_pxLine)
        return;
    switch (pxMessage->usMsgID)
    {
    case Tolva_Dialogue_System::kusMsgPlayLine:
    case Tolva_Dialogue_System::kusMsgPlayLineFromSender:
        // These two messages carry only the line hash, so speaker, priority and template are
        // filled in here. They differ in the speaker: none for the first, the message's entity for
        // the second.
        xParams.m_uSpeakerGuid = pxMessage->usMsgID == Tolva_Dialogue_System::kusMsgPlayLine ? 999 : pxMessage->uEntityGuid;
        xParams.m_ucPriority = 100;
        xParams.m_uTemplateHash = Tolva_GetHashID("Default");
        break;
    default:
    {
        // 217 carries a word the line does not use before the template.
        unsigned int const uTemplateWord = pxMessage->usMsgID == Tolva_Dialogue_System::kusMsgControllerPlayLine ? 4 : 3;
        xParams.m_uSpeakerGuid = Word(pxMessage, 1);
        // Only the low byte of the word counts, so 300 would arrive as priority 44.
        xParams.m_ucPriority = static_cast<unsigned char>(Word(pxMessage, 2) & 0xFF);
        xParams.m_uTemplateHash = Word(pxMessage, uTemplateWord);
        // The notification value directly follows the template: word 5 for the controller's
        // message, word 4 for the graph's.
        xParams.m_iNotificationValue = static_cast<int>(Word(pxMessage, uTemplateWord + 1));
        // The sending entity becomes the target of the finished message, which returns the
        // notification value to it.
        xParams.m_uNotificationGuid = pxMessage->uEntityGuid;
        break;
    }
    }
    Tolva_Dialogue_System::PlayLine(xParams);
}

bool ConsoleCmd_StopAll(bool bHelp)
{
    if (!bHelp)
        Tolva_Dialogue_System::StopAll(true);
    return true;
}
} // namespace
} // namespace Tolva_Dialogue_System_Queue_Local

void Tolva_Dialogue_System::AddConsoleCmdsAndVars()
{
    Tolva_CommandConsole::AddCmd(L"Audio.Dialogue.StopAll", &Tolva_Dialogue_System_Queue_Local::ConsoleCmd_StopAll);
    // These are the ids HandleMessageNow has cases for. A new message needs an entry here, a case
    // there and, if it carries data, a size in NeededPayload.
    static constexpr unsigned short kausMsgIDs[] = {kusMsgPlayLine,           kusMsgPlayLineFromSender, kusMsgClearSubtitles,
                                                    kusMsgControllerPlayLine, kusMsgControllerStopLine, kusMsgGraphPlayLine,
                                                    kusMsgGraphStopLine};
    Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::CLIENT, kausMsgIDs, &Tolva_Dialogue_System::HandleMessage);
}

// Only queues the message; SendQueuedNotifications does the network work. Guid 999 means nobody
// asked to be told, and without a project server handler nothing is queued.
void Tolva_Dialogue_System::SendNotifyFinishedMessageIfRequired(unsigned int uGuid, int iValue, TOLVA_DIALOGUE_COMPLETION_REASON eReason)
{
    if (uGuid == 999 || !Tolva_Network::GetProjectServerMessageHandler())
        return;
    Tolva_Dialogue_System_Queue_Local::g_xNotifications.push_back({uGuid, iValue, static_cast<int>(eReason)});
}

unsigned int Tolva_Dialogue_System::GetNumQueuedNotifications()
{
    return static_cast<unsigned int>(Tolva_Dialogue_System_Queue_Local::g_xNotifications.size());
}

void Tolva_Dialogue_System::DiscardQueuedNotifications() { Tolva_Dialogue_System_Queue_Local::g_xNotifications.clear(); }

void Tolva_Dialogue_System::SendQueuedNotifications()
{
    using namespace Tolva_Dialogue_System_Queue_Local;
    // The list is swapped out first, so a notification queued while these are being sent waits for
    // the next call and does not disturb the loop.
    std::vector<Notification> xSending;
    xSending.swap(g_xNotifications);
    for (Notification const& rxNotification : xSending)
    {
        Tolva_Message* pxMessage = Tolva_Network::CreateMessage(kusMsgFinished, 8, 0, nullptr);
        // The entry has already left the queue, so a message that cannot be created is skipped,
        // not retried.
        if (!pxMessage)
            continue;
        if (!pxMessage->pData)
        {
            Tolva_Network::DestroyMessage(pxMessage);
            continue;
        }
        // The 8 bytes are the value at offset 0 and the reason at offset 4.
        std::memcpy(pxMessage->pData, &rxNotification.m_iValue, 4);
        std::memcpy(static_cast<unsigned char*>(pxMessage->pData) + 4, &rxNotification.m_iReason, 4);
        pxMessage->uTargetGuid = rxNotification.m_uGuid;
        pxMessage->uEntityGuid = 999;
        Tolva_Network::Send(pxMessage, true, true);
    }
}

unsigned int Tolva_Dialogue_System::GetNumDeferredCalls() { return Tolva_Dialogue_System_Queue_Local::g_uNumDeferred; }

// Replays the kept calls in the order they were made, so a play followed by a stop of everything
// still ends in silence. Update sets its thread flag first, so calls made from within these
// handlers act at once and do not add slots to the array being walked.
void Tolva_Dialogue_System::ApplyDeferredCalls()
{
    using namespace Tolva_Dialogue_System_Queue_Local;
    for (unsigned int u = 0; u < g_uNumDeferred; ++u)
    {
        DeferredCall& rxCall = g_axDeferred[u];
        switch (rxCall.m_eKind)
        {
        case CallKind::PLAY_EVENT:
            // The copied parameters still hold the caller's pointer, which may be stale. It is
            // replaced by the slot's own copy, or null if no list was given.
            rxCall.m_xEvent.m_pxMappings = rxCall.m_xMappings ? &*rxCall.m_xMappings : nullptr;
            PlayEventNow(rxCall.m_xEvent);
            break;
        case CallKind::PLAY_LINE:
            PlayLineNow(rxCall.m_xLine);
            break;
        case CallKind::STOP:
            StopNow(rxCall.m_iHandle);
            break;
        case CallKind::STOP_ALL:
            StopAllNow(rxCall.m_bClearMessages);
            break;
        case CallKind::MESSAGE:
            // The copied message still points at the sender's data, so it is redirected to the
            // kept bytes before anything reads it.
            rxCall.m_xMessage.pData = rxCall.m_aucPayload;
            HandleMessageNow(&rxCall.m_xMessage);
            break;
        }
        // Releases what the slot held, such as its mapping list, without waiting for the slot to
        // be reused.
        rxCall = DeferredCall();
    }
    g_uNumDeferred = 0;
}

// Deferred calls go first so that what they start or stop is already in place when events and
// lines are updated in the same frame. Subtitles follow the lines.
void Tolva_Dialogue_System::Update()
{
    using namespace Tolva_Dialogue_System_Queue_Local;
    g_bInDialogueUpdate = true;
    ApplyDeferredCalls();
    UpdateEvents();
    UpdateLines();
    Tolva_Dialogue_Subtitles::Update();
    g_bInDialogueUpdate = false;
    // Inside the audio task the network is not ours: the manager sends
    // them once the task is done.
    if (!Tolva_Audio_Systems_Manager::IsUpdating())
        SendQueuedNotifications();
}

// A caller that wants a handle expects it on return, which a deferred call could not give, so it
// waits for the audio update. The state is then tested again, and normally the event plays
// directly.
void Tolva_Dialogue_System::PlayEvent(Tolva_Dialogue_PlayEventParams const& rxParams)
{
    using namespace Tolva_Dialogue_System_Queue_Local;
    if (IsAudioTaskRunningElsewhere() && rxParams.m_piHandle)
        Tolva_Audio_Systems_Manager::WaitForUpdate();
    if (!IsAudioTaskRunningElsewhere())
        return PlayEventNow(rxParams);
    DeferredCall* pxCall = NewDeferredCall("an event");
    // With no slot left the request fails now, and the notification is queued just as PlayEventNow
    // would do on refusal.
    if (!pxCall)
        return SendNotifyFinishedMessageIfRequired(rxParams.m_uNotificationGuid, 0, TOLVA_DIALOGUE_COMPLETION_FAILED);
    pxCall->m_eKind = CallKind::PLAY_EVENT;
    pxCall->m_xEvent = rxParams;
    if (rxParams.m_pxMappings)
        pxCall->m_xMappings = *rxParams.m_pxMappings;
}

// Works as PlayEvent does, but the parameters need no deep copy beyond the line pointer, which is
// kept as it is.
void Tolva_Dialogue_System::PlayLine(Tolva_Dialogue_PlayLineParams const& rxParams)
{
    using namespace Tolva_Dialogue_System_Queue_Local;
    if (IsAudioTaskRunningElsewhere() && rxParams.m_piHandle)
        Tolva_Audio_Systems_Manager::WaitForUpdate();
    if (!IsAudioTaskRunningElsewhere())
        return PlayLineNow(rxParams);
    DeferredCall* pxCall = NewDeferredCall("a line");
    if (!pxCall)
        return SendNotifyFinishedMessageIfRequired(rxParams.m_uNotificationGuid, rxParams.m_iNotificationValue,
                                                   TOLVA_DIALOGUE_COMPLETION_FAILED);
    pxCall->m_eKind = CallKind::PLAY_LINE;
    pxCall->m_xLine = rxParams;
}

void Tolva_Dialogue_System::Stop(int& riHandle)
{
    using namespace Tolva_Dialogue_System_Queue_Local;
    int const iHandle = riHandle;
    // The caller's handle is cleared even if the stop is deferred, so a second Stop with it does
    // nothing.
    riHandle = -1;
    if (iHandle < 0)
        return;
    if (!IsAudioTaskRunningElsewhere())
        return StopNow(iHandle);
    if (DeferredCall* pxCall = NewDeferredCall("a stop"))
    {
        pxCall->m_eKind = CallKind::STOP;
        pxCall->m_iHandle = iHandle;
    }
}

void Tolva_Dialogue_System::StopAll(bool bClearMessages)
{
    using namespace Tolva_Dialogue_System_Queue_Local;
    if (!IsAudioTaskRunningElsewhere())
        return StopAllNow(bClearMessages);
    if (DeferredCall* pxCall = NewDeferredCall("a stop of everything"))
    {
        pxCall->m_eKind = CallKind::STOP_ALL;
        pxCall->m_bClearMessages = bClearMessages;
    }
}

// The payload is measured before the choice to defer, so a message that is too short is turned
// down at once and the later handler can read its words without checking again.
bool Tolva_Dialogue_System::HandleMessage(Tolva_Message const* pxMessage)
{
    using namespace Tolva_Dialogue_System_Queue_Local;
    if (!pxMessage)
        return false;
    unsigned int const uNeeded = NeededPayload(pxMessage->usMsgID);
    if (uNeeded && !Tolva_Network_MessageTable::HasPayload(pxMessage, uNeeded))
        return false;
    if (!IsAudioTaskRunningElsewhere())
        return HandleMessageNow(pxMessage);
    DeferredCall* pxCall = NewDeferredCall("a message");
    if (!pxCall)
        return true;
    pxCall->m_eKind = CallKind::MESSAGE;
    pxCall->m_xMessage = *pxMessage;
    // The copy and the sender's message now name the same data, so the copy must not count as its
    // owner.
    pxCall->m_xMessage.bOwnsData = false;
    // Only the words that get read are kept: a 40 byte controller play message is cut to 24, which
    // fits the slot's buffer.
    pxCall->m_xMessage.uDataSize = uNeeded;
    if (uNeeded)
        std::memcpy(pxCall->m_aucPayload, pxMessage->pData, uNeeded);
    return true;
}

// Expects a non-null message whose payload HandleMessage has already checked, whether it comes
// straight from there or from the deferred calls.
bool Tolva_Dialogue_System::HandleMessageNow(Tolva_Message const* pxMessage)
{
    using namespace Tolva_Dialogue_System_Queue_Local;
    switch (pxMessage->usMsgID)
    {
    case kusMsgPlayLine:
    case kusMsgPlayLineFromSender:
    case kusMsgControllerPlayLine:
    case kusMsgGraphPlayLine:
        PlayLineFromMessage(pxMessage);
        return true;
    case kusMsgClearSubtitles:
        Tolva_Dialogue_Subtitles::ClearAllSubtitleInstances();
        return true;
    case kusMsgControllerStopLine:
    case kusMsgGraphStopLine:
    {
        unsigned int const uHash = Word(pxMessage, 0);
        // Stops only the first active line with this hash, and reports it as FINISHED, not
        // INTERRUPTED. The message counts as handled even if no such line is active.
        for (Tolva_Dialogue_ActiveLine*& rpxLine : s_apxActiveLines)
            if (rpxLine && rpxLine->GetLineHash() == uHash)
            {
                StopLine(rpxLine, TOLVA_DIALOGUE_COMPLETION_FINISHED);
                break;
            }
        return true;
    }
    default:
        return false;
    }
}
