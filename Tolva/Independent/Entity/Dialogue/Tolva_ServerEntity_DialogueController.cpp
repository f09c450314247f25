/*
 * Runs the lines of one dialogue event on the server as a three-state machine: idle, waiting and
 * playing. A trigger picks a line by the event's playback type and sends a play request through a
 * replaceable pair of functions. The line-finished message then sends the line's end messages and
 * starts the next line, begins a delay or goes idle. Update counts that delay down and is switched
 * off again once nothing is waiting. Reading a record replaces the lines and then checks them
 * against the event and the dialogue storage; until that check no line can play.
 */
#include "Tolva/Independent/Entity/Dialogue/Tolva_ServerEntity_DialogueController.h"

#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/LoadAndSave/Tolva_LoadAndSave.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Event.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Line.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Storage.h"

#include <cstring>
#include <new>

Tolva_EntityHashTable<Tolva_ServerEntity_DialogueController> Tolva_ServerEntity_DialogueController::s_xList(32);

namespace Tolva_ServerEntity_DialogueController_Local
{
namespace
{
// The smallest line record: version, hash, two block indices, weight and
// two flags (no delay before version 2).
constexpr unsigned int kuMinLineBytes = 4u + 4u + 2u + 2u + 1u + 1u + 1u;
// The two 32-bit values of a mapping; its unused 16-bit member is not stored.
constexpr unsigned int kuMappingBytes = 8u;

// Copies the payload into a new message, so the caller's request may live on the stack. If no
// message can be made, or its buffer is missing or too small, nothing is sent and the caller is
// not told.
void SendToDialogueSystem(unsigned short usMsgID, unsigned int uGuid, void const* pPayload, unsigned int uSize)
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, uSize, Tolva_ServerEntity_DialogueController::kusClassID, nullptr);
    if (pxMessage == nullptr)
        return;
    if (pxMessage->pData == nullptr || pxMessage->uDataSize < uSize)
    {
        // Not yet handed to Send, so it has to be destroyed here.
        Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    std::memcpy(pxMessage->pData, pPayload, uSize);
    pxMessage->uTargetGuid = TOLVA_MSGTARGET_ALL_CLIENTS;
    pxMessage->uEntityGuid = uGuid;
    Tolva_Network::Send(pxMessage, true, true);
}

void DefaultPlayLine(unsigned int uGuid, Tolva_DialogueController_PlayRequest const& rxPlay)
{
    SendToDialogueSystem(Tolva_ServerEntity_DialogueController::kusMsgPlayLine, uGuid, &rxPlay, sizeof(rxPlay));
}

void DefaultStopLine(unsigned int uGuid, Tolva_DialogueController_StopRequest const& rxStop)
{
    SendToDialogueSystem(Tolva_ServerEntity_DialogueController::kusMsgStopLine, uGuid, &rxStop, sizeof(rxStop));
}

Tolva_DialogueController_Playback const g_xDefaultPlayback{&DefaultPlayLine, &DefaultStopLine};
// Starts as a copy of the default and so must be defined after it. Its two entries are never null,
// which lets the controller call them unchecked.
Tolva_DialogueController_Playback g_xPlayback = g_xDefaultPlayback;

bool IsSwallowed(Tolva_Entity const& rxEntity)
{
    return rxEntity.IsDestroyed() || Tolva_Entity_System::IsCurrentlyDestroyingAllEntities();
}

// Reads one line in the order WriteToChunkStream stores it. The valid flag is not in the record;
// ResolveEventAndLines works it out.
bool ReadLine(Tolva_RecordReader& rxIn, Tolva_DialogueController_Line& rxLine)
{
    // Each line carries its own version, separate from the controller's.
    int32_t iVersion = 0;
    if (!rxIn.Read(iVersion) || iVersion < 0 || !rxIn.Read(rxLine.m_uLineHash))
        return false;
    // Older lines stored their blocks the same way: the index alone.
    if (!rxLine.m_xStartMessages.ReadFromRecord(rxIn, false) || !rxLine.m_xEndMessages.ReadFromRecord(rxIn, false))
        return false;
    if (!rxIn.Read(rxLine.m_ucWeight) || !rxIn.ReadBool(rxLine.m_bEnabled) || !rxIn.ReadBool(rxLine.m_bContinue))
        return false;
    // A line older than version 2 gets delay 0, which leaves the pause after it to the
    // controller's random delay setting.
    rxLine.m_fDelay = 0.0f;
    if (iVersion >= 2 && !rxIn.Read(rxLine.m_fDelay))
        return false;
    return true;
}
} // namespace
} // namespace Tolva_ServerEntity_DialogueController_Local

// ---------------------------------------------------------------------------
// Playback seam

Tolva_DialogueController_Playback const& Tolva_DialogueController_Playback::GetDefault()
{
    return Tolva_ServerEntity_DialogueController_Local::g_xDefaultPlayback;
}

Tolva_DialogueController_Playback const& Tolva_DialogueController_Playback::Get()
{
    return Tolva_ServerEntity_DialogueController_Local::g_xPlayback;
}

void Tolva_DialogueController_Playback::Install(Tolva_DialogueController_Playback const& rxPlayback)
{
    using namespace Tolva_ServerEntity_DialogueController_Local;
    // Each entry falls back by itself: installing only a play function keeps the default stop
    // function, not one installed earlier.
    g_xPlayback.m_pfnPlayLine = rxPlayback.m_pfnPlayLine ? rxPlayback.m_pfnPlayLine : g_xDefaultPlayback.m_pfnPlayLine;
    g_xPlayback.m_pfnStopLine = rxPlayback.m_pfnStopLine ? rxPlayback.m_pfnStopLine : g_xDefaultPlayback.m_pfnStopLine;
}

void Tolva_DialogueController_Playback::Restore() { Tolva_ServerEntity_DialogueController_Local::g_xPlayback = GetDefault(); }

// ---------------------------------------------------------------------------
// Controller

Tolva_ServerEntity_DialogueController::Tolva_ServerEntity_DialogueController(unsigned int uGuid)
    : Tolva_ServerEntity_Activatable(kusClassID, uGuid)
{
    // A new controller is idle and has no delay to count. OnLineFinished or a record read in the
    // waiting state turns updates on.
    SetNeverUpdates(true);
    s_xList.AddEntity(this);
}

Tolva_ServerEntity_DialogueController::~Tolva_ServerEntity_DialogueController() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity_Server* Tolva_ServerEntity_DialogueController::Create(unsigned int uGuid)
{
    // Gives null instead of throwing when memory runs out.
    return new (std::nothrow) Tolva_ServerEntity_DialogueController(uGuid);
}

void Tolva_ServerEntity_DialogueController::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr);
}

// Without a resolved event the count is 0, so WriteToChunkStream stores no mappings. FindSpeaker
// uses the raw count instead.
unsigned int Tolva_ServerEntity_DialogueController::GetNumMappings() const { return m_pxEvent ? m_uNumMappings : 0u; }

// The first mapping for a character wins; later duplicates are never reached.
unsigned int Tolva_ServerEntity_DialogueController::FindSpeaker(unsigned int uCharacterHash) const
{
    for (unsigned int u = 0; u < m_uNumMappings; ++u)
        if (m_pxMappings[u].m_uCharacterHash == uCharacterHash)
            return m_pxMappings[u].m_uSpeakerGuid;
    return kuNoSpeaker;
}

// Starts a run if the event is known, the probability roll and replay delay allow it, and no run
// is waiting or playing.
void Tolva_ServerEntity_DialogueController::OnTrigger()
{
    if (m_pxEvent == nullptr)
        return;
    if (m_bTriggerProbabilityPending)
    {
        // The probability gates only the first trigger that passes it.
        uint32_t const uRoll = Tolva_Random::s_xSharedGenerator.GetIntBelow(100u);
        // The roll is 0 to 99, so a probability of 30 passes on 0 to 29, 100 always passes and 0
        // never does. A failed roll leaves the flag set, and the next trigger rolls again.
        if (uRoll >= m_pxEvent->m_ucPlayProbability)
            return;
        m_bTriggerProbabilityPending = false;
    }
    // The time is taken when a line of a run finishes, not when the trigger came. With a replay
    // delay of 5 and a finish at 100, triggers before 105 are ignored. A negative time means there
    // is nothing to wait for.
    if (m_fLastTriggerTime >= 0.0f &&
        Tolva_Timers::GetServerAbsoluteTime() - m_fLastTriggerTime < m_pxEvent->m_fReplayDelay)
        return;
    if (m_iState == STATE_WAITING || m_iState == STATE_PLAYING)
        return;
    PlayNextLine();
}

void Tolva_ServerEntity_DialogueController::PlayNextLine()
{
    int const iIndex = GetNextLineToPlay();
    if (iIndex == -1)
        m_iState = STATE_IDLE;
    else
        PlayLine(iIndex, false);
}

// Returns a line index, or -1 when the run is over. It is not a plain query: sequential play may
// reset the current index or set a continue flag, and shuffled play uses up deck entries.
int Tolva_ServerEntity_DialogueController::GetNextLineToPlay()
{
    if (m_pxEvent == nullptr || m_uNumLines == 0)
        return -1;
    int const iCount = static_cast<int>(m_uNumLines);
    switch (m_pxEvent->m_iPlaybackType)
    {
    case Tolva_Dialogue_Event::PLAYBACK_SEQUENTIAL:
    {
        int iLast = -1;
        for (int i = iCount - 1; i >= 0 && iLast == -1; --i)
            if (m_pxLines[i].IsPlayable())
                iLast = i;
        if (iLast == -1 || m_iCurrentIndex == iLast)
        {
            m_iCurrentIndex = -1;
            return -1;
        }
        for (int i = m_iCurrentIndex + 1; i < iCount; ++i)
        {
            if (!m_pxLines[i].IsPlayable())
                continue;
            // The last line's end must come back here to close the run.
            if (i == iCount - 1)
                m_pxLines[i].m_bContinue = true;
            return i;
        }
        m_iCurrentIndex = -1;
        return -1;
    }
    case Tolva_Dialogue_Event::PLAYBACK_CYCLIC:
    {
        // Starts after the current line and wraps: with three lines and current index 2, (2 + 1) %
        // 3 gives 0. The current line is tried last, so a sole playable line repeats.
        int const iStart = m_iCurrentIndex < 0 ? 0 : (m_iCurrentIndex + 1) % iCount;
        for (int iStep = 0; iStep < iCount; ++iStep)
        {
            int const i = (iStart + iStep) % iCount;
            if (m_pxLines[i].IsPlayable())
                return i;
        }
        return -1;
    }
    case Tolva_Dialogue_Event::PLAYBACK_WEIGHTED_RANDOM:
    {
        uint32_t uTotal = 0;
        for (int i = 0; i < iCount; ++i)
            if (m_pxLines[i].IsPlayable())
                uTotal += m_pxLines[i].m_ucWeight;
        // Nothing is playable, or every playable line has weight 0; there is no range to draw
        // from.
        if (uTotal == 0)
            return -1;
        // Walking the weights picks the entry a list of every line repeated
        // weight times would hold at this position, without building it.
        uint32_t uPick = Tolva_Random::s_xSharedGenerator.GetIntBelow(uTotal);
        for (int i = 0; i < iCount; ++i)
        {
            if (!m_pxLines[i].IsPlayable())
                continue;
            if (uPick < m_pxLines[i].m_ucWeight)
                return i;
            uPick -= m_pxLines[i].m_ucWeight;
        }
        return -1;
    }
    case Tolva_Dialogue_Event::PLAYBACK_SHUFFLED:
    {
        // The position is that of the last card drawn, -1 for a fresh deck, so it moves on before
        // reading. Lines disabled since the shuffle are passed over and not returned to.
        for (++m_iDeckPosition; m_iDeckPosition >= 0 && static_cast<uint32_t>(m_iDeckPosition) < m_uDeckLength; ++m_iDeckPosition)
        {
            uint32_t const uLine = m_puDeck[m_iDeckPosition];
            if (uLine < m_uNumLines && m_pxLines[uLine].IsPlayable())
                return static_cast<int>(uLine);
        }
        // Used up: stay past the end so that later draws find nothing.
        m_iDeckPosition = static_cast<int32_t>(m_uDeckLength);
        return -1;
    }
    default:
        return -1;
    }
}

// Fills the deck with the lines playable right now, so the valid flags must be set before the
// call. If the allocation fails the deck is empty and shuffled play finds no line.
void Tolva_ServerEntity_DialogueController::BuildCDRandomList()
{
    uint32_t uLength = 0;
    for (unsigned int u = 0; u < m_uNumLines; ++u)
        uLength += m_pxLines[u].IsPlayable() ? 1u : 0u;
    m_puDeck.reset(uLength ? new (std::nothrow) uint32_t[uLength] : nullptr);
    m_uDeckLength = m_puDeck ? uLength : 0u;
    m_iDeckPosition = -1;
    uint32_t uAt = 0;
    for (unsigned int u = 0; u < m_uNumLines && uAt < m_uDeckLength; ++u)
        if (m_pxLines[u].IsPlayable())
            m_puDeck[uAt++] = u;
    // Entries are only swapped, so each line stays in the deck exactly once and cannot repeat
    // within one pass.
    for (uint32_t j = 0; j < m_uDeckLength; ++j)
    {
        uint32_t const k = Tolva_Random::s_xSharedGenerator.GetIntBelow(m_uDeckLength);
        uint32_t const uSwap = m_puDeck[j];
        m_puDeck[j] = m_puDeck[k];
        m_puDeck[k] = uSwap;
    }
}

// Plays one line, either as part of a run or directly by message. Start messages go out before the
// play request.
void Tolva_ServerEntity_DialogueController::PlayLine(int iIndex, bool bDirect)
{
    Tolva_DialogueController_Line* const pxLine =
        iIndex >= 0 && static_cast<unsigned int>(iIndex) < m_uNumLines ? &m_pxLines[iIndex] : nullptr;
    Tolva_Dialogue_Line const* const pxStored =
        pxLine && pxLine->IsPlayable() ? Tolva_Dialogue_Storage::FindLine(pxLine->m_uLineHash) : nullptr;
    if (pxStored == nullptr)
    {
        // A line that cannot play ends a run. A failed direct request leaves the state alone, so a
        // run in progress carries on.
        if (!bDirect)
            m_iState = STATE_IDLE;
        return;
    }
    pxLine->m_xStartMessages.SendMessages(GetGuid(), 0.0f);
    Tolva_DialogueController_PlayRequest xPlay;
    xPlay.m_uLineHash = pxLine->m_uLineHash;
    xPlay.m_uSpeakerGuid = FindSpeaker(pxStored->m_uCharacterHash);
    xPlay.m_ucPriority = m_pxEvent ? m_pxEvent->m_ucPriority : kucDefaultPriority;
    xPlay.m_uEventTemplateHash = m_pxEvent ? m_pxEvent->m_uTemplateHash : 0u;
    xPlay.m_uDirectIndex = bDirect ? static_cast<uint32_t>(iIndex) + 1u : 0u;
    // Disabled as the line starts, so that CheckSendFinalMessages no longer counts it when it
    // ends.
    if (m_bPlayOnce)
        pxLine->m_bEnabled = false;
    // Index and state are set before the request because an installed playback may report the line
    // finished from inside the call. Set afterwards, they would overwrite what OnLineFinished
    // decided.
    m_iCurrentIndex = iIndex;
    m_iState = STATE_PLAYING;
    Tolva_DialogueController_Playback::Get().m_pfnPlayLine(GetGuid(), xPlay);
}

// Sends the all-lines-played event once no line is playable, whether play-once used them up or a
// message switched them off.
void Tolva_ServerEntity_DialogueController::CheckSendFinalMessages()
{
    for (unsigned int u = 0; u < m_uNumLines; ++u)
        if (m_pxLines[u].IsPlayable())
            return;
    SendMessagesForEvent(kiEventAllLinesPlayed);
}

// Handles the end of a line: 0 stands for the current line of a run, any other value for a direct
// play.
void Tolva_ServerEntity_DialogueController::OnLineFinished(int32_t iDirectIndex)
{
    if (iDirectIndex != 0)
    {
        // A direct play goes idle without picking a next line, and touches neither the replay
        // delay nor the final messages. An index outside the lines sends no end messages.
        m_iState = STATE_IDLE;
        if (iDirectIndex >= 1 && static_cast<unsigned int>(iDirectIndex) <= m_uNumLines)
            m_pxLines[iDirectIndex - 1].m_xEndMessages.SendMessages(GetGuid(), 0.0f);
        return;
    }
    Tolva_DialogueController_Line* const pxCurrent =
        m_iCurrentIndex >= 0 && static_cast<unsigned int>(m_iCurrentIndex) < m_uNumLines ? &m_pxLines[m_iCurrentIndex] : nullptr;
    if (pxCurrent)
        pxCurrent->m_xEndMessages.SendMessages(GetGuid(), 0.0f);
    CheckSendFinalMessages();
    // The replay delay that OnTrigger checks counts from here. The value is now a server time, so
    // a pending relative mark must go too.
    m_fLastTriggerTime = Tolva_Timers::GetServerAbsoluteTime();
    m_bLastTriggerTimeRelative = false;
    // An interrupt has already ended the run. The end messages were still sent, but no further
    // line may start.
    if (m_iState == STATE_IDLE)
        return;
    if (pxCurrent == nullptr || !pxCurrent->m_bContinue)
    {
        m_iState = STATE_IDLE;
        return;
    }
    // A delay set on the line wins over the random one. Otherwise, with a range of 2 to 6 and a
    // unit value of 0.25, the wait is 2 + 4 * 0.25 = 3.
    float fDelay = pxCurrent->m_fDelay;
    if (fDelay == 0.0f)
    {
        if (!m_bRandomDelay)
        {
            PlayNextLine();
            return;
        }
        fDelay = m_fMinDelay + (m_fMaxDelay - m_fMinDelay) * Tolva_Random::s_xSharedGenerator.GetUnitFloat();
    }
    m_fRemainingDelay = fDelay;
    m_iState = STATE_WAITING;
    // Without updates the delay would never count down.
    SetNeverUpdates(false);
}

// Swallowed and refused messages return true as well, so they count as handled. Only message IDs
// not listed here reach the base class.
bool Tolva_ServerEntity_DialogueController::HandleMessage(Tolva_Message const* pxMessage)
{
    if (pxMessage == nullptr)
        return false;
    if (Tolva_ServerEntity_DialogueController_Local::IsSwallowed(*this))
        return true;
    // The size is a minimum; longer payloads pass and their extra bytes are ignored.
    auto const payloadOk = [&](unsigned int uSize) {
        if (pxMessage->pData != nullptr && pxMessage->uDataSize >= uSize)
            return true;
        Tolva_CommandConsole::Printf("Dialogue controller %u: message %u of %u bytes refused", GetGuid(),
                                     static_cast<unsigned int>(pxMessage->usMsgID), pxMessage->uDataSize);
        return false;
    };
    unsigned char const* const pucData = static_cast<unsigned char const*>(pxMessage->pData);
    switch (pxMessage->usMsgID)
    {
    case kusMsgToggleLine:
    {
        if (!payloadOk(5))
            return true;
        uint32_t uHash = 0;
        // Copied byte by byte because the payload pointer need not be aligned for a 32-bit read.
        std::memcpy(&uHash, pucData, 4);
        bool const bEnabled = pucData[4] != 0;
        // Hash 0 switches every line; any other hash switches each line that carries it,
        // duplicates included.
        for (unsigned int u = 0; u < m_uNumLines; ++u)
            if (uHash == 0 || m_pxLines[u].m_uLineHash == uHash)
                m_pxLines[u].m_bEnabled = bEnabled;
        return true;
    }
    case kusMsgInterrupt:
    {
        if (!payloadOk(1))
            return true;
        // A non-zero byte also stops the line being played. With zero the line may play out, but
        // the run ends either way, a waiting delay included.
        if (pucData[0] != 0 && m_iState == STATE_PLAYING && m_iCurrentIndex >= 0 &&
            static_cast<unsigned int>(m_iCurrentIndex) < m_uNumLines)
        {
            Tolva_DialogueController_StopRequest xStop;
            xStop.m_uLineHash = m_pxLines[m_iCurrentIndex].m_uLineHash;
            Tolva_DialogueController_Playback::Get().m_pfnStopLine(GetGuid(), xStop);
        }
        m_iState = STATE_IDLE;
        return true;
    }
    case kusMsgTriggerLine:
    {
        if (!payloadOk(4))
            return true;
        // Only an active controller plays a line on request; the other messages handled here do
        // not check this.
        if (!IsEntityActive())
            return true;
        uint32_t uHash = 0;
        std::memcpy(&uHash, pucData, 4);
        // The first line with the hash is tried, even if it is disabled and a later duplicate is
        // not.
        for (unsigned int u = 0; u < m_uNumLines; ++u)
            if (m_pxLines[u].m_uLineHash == uHash)
            {
                PlayLine(static_cast<int>(u), true);
                break;
            }
        return true;
    }
    case kusMsgLineFinished:
    {
        if (!payloadOk(4))
            return true;
        int32_t iDirect = 0;
        std::memcpy(&iDirect, pucData, 4);
        OnLineFinished(iDirect);
        return true;
    }
    default:
        return Tolva_ServerEntity_Activatable::HandleMessage(pxMessage);
    }
}

void Tolva_ServerEntity_DialogueController::Update()
{
    Tolva_ServerEntity_Activatable::Update();
    if (m_iState == STATE_WAITING)
    {
        m_fRemainingDelay -= Tolva_Timers::GetGameTime();
        // The test is strictly below zero: 0.5 left with steps of 0.25 goes to 0.25, 0 and -0.25,
        // so the next line starts on the third update.
        if (m_fRemainingDelay < 0.0f)
        {
            m_fRemainingDelay = 0.0f;
            PlayNextLine();
        }
    }
    // The state is tested afresh because PlayNextLine can lead straight into another wait when
    // playback answers at once.
    if (m_iState != STATE_WAITING)
        SetNeverUpdates(true);
}

// Finds the event by its hash and marks a line valid only if the event lists it and the storage
// holds it. Without an event every line is invalid.
void Tolva_ServerEntity_DialogueController::ResolveEventAndLines()
{
    m_pxEvent = m_uEventHash != 0 ? Tolva_Dialogue_Storage::FindEvent(m_uEventHash) : nullptr;
    for (unsigned int u = 0; u < m_uNumLines; ++u)
    {
        Tolva_DialogueController_Line& rxLine = m_pxLines[u];
        rxLine.m_bValid = false;
        if (m_pxEvent == nullptr)
            continue;
        for (unsigned int e = 0; e < m_pxEvent->GetNumEventLines() && !rxLine.m_bValid; ++e)
        {
            unsigned int const uHash = m_pxEvent->GetEventLineByIndex(e).GetLineHash();
            rxLine.m_bValid = uHash == rxLine.m_uLineHash && Tolva_Dialogue_Storage::FindLine(uHash) != nullptr;
        }
    }
    // Comes after the loop because the deck takes only lines already marked valid.
    if (m_pxEvent && m_pxEvent->m_iPlaybackType == Tolva_Dialogue_Event::PLAYBACK_SHUFFLED)
        BuildCDRandomList();
}

bool Tolva_ServerEntity_DialogueController::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_ServerEntity_DialogueController_Local;
    // The old lines, mappings and deck go first, so a failed read cannot leave them paired with a
    // new base record.
    m_pxLines.reset();
    m_uNumLines = 0;
    m_pxMappings.reset();
    m_uNumMappings = 0;
    m_puDeck.reset();
    m_uDeckLength = 0;
    m_iDeckPosition = -1;
    m_pxEvent = nullptr;
    if (!Tolva_ServerEntity_Activatable::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    // Logs the reason and returns false, so each failed check can leave in one statement.
    auto const refuse = [&](char const* szWhy) {
        Tolva_CommandConsole::Printf("Dialogue controller %u: record %s; refused", GetGuid(), szWhy);
        m_pxLines.reset();
        m_uNumLines = 0;
        m_pxMappings.reset();
        m_uNumMappings = 0;
        return false;
    };
    int32_t iVersion = 0;
    bool bPlayOnce = false;
    bool bRandomDelay = false;
    float fMin = 0.0f;
    float fMax = 0.0f;
    uint32_t uEventHash = 0;
    int32_t iCurrent = -1;
    float fRemaining = 0.0f;
    int32_t iState = STATE_IDLE;
    uint32_t uNumLines = 0;
    // The conditions run left to right and stop at the first failure, so their order is the
    // record's layout.
    if (!xIn.Read(iVersion) || iVersion < 0 || !xIn.ReadBool(bPlayOnce) || !xIn.ReadBool(bRandomDelay) || !xIn.Read(fMin) ||
        !xIn.Read(fMax) || !xIn.Read(uEventHash) || !xIn.Read(iCurrent) || !xIn.Read(fRemaining) || !xIn.Read(iState) ||
        !xIn.Read(uNumLines))
        return refuse("cut short or of a negative version");
    // Checked before allocating, so a damaged count cannot ask for a huge array. A line takes at
    // least 15 bytes: with 30 bytes left, a count of 3 is refused.
    if (!xIn.HasRoomFor(uNumLines, kuMinLineBytes))
        return refuse("names more lines than it holds");
    std::unique_ptr<Tolva_DialogueController_Line[]> pxLines(uNumLines ? new (std::nothrow) Tolva_DialogueController_Line[uNumLines] : nullptr);
    if (uNumLines && !pxLines)
        return refuse("too large");
    for (uint32_t u = 0; u < uNumLines; ++u)
        if (!ReadLine(xIn, pxLines[u]))
            return refuse("cut short in its lines");
    uint32_t uNumMappings = 0;
    if (!xIn.Read(uNumMappings))
        return refuse("cut short before its mappings");
    if (!xIn.HasRoomFor(uNumMappings, kuMappingBytes))
        return refuse("names more mappings than it holds");
    std::unique_ptr<Tolva_DialogueController_Mapping[]> pxMappings(
        uNumMappings ? new (std::nothrow) Tolva_DialogueController_Mapping[uNumMappings] : nullptr);
    if (uNumMappings && !pxMappings)
        return refuse("too large");
    for (uint32_t u = 0; u < uNumMappings; ++u)
        if (!xIn.Read(pxMappings[u].m_uCharacterHash) || !xIn.Read(pxMappings[u].m_uSpeakerGuid))
            return refuse("cut short in its mappings");
    // Records before version 2 load as never triggered, with the probability roll still to come.
    bool bPending = true;
    float fLast = -1.0f;
    if (iVersion >= 2)
    {
        float fStored = -1.0f;
        if (!xIn.ReadBool(bPending) || !xIn.Read(fStored))
            return refuse("cut short at its trigger state");
        fLast = fStored;
    }
    // Every read has succeeded by now, so the values are taken over together.
    m_bPlayOnce = bPlayOnce;
    m_bRandomDelay = bRandomDelay;
    m_fMinDelay = fMin;
    m_fMaxDelay = fMax;
    m_uEventHash = uEventHash;
    m_iCurrentIndex = iCurrent;
    m_fRemainingDelay = fRemaining;
    m_iState = iState;
    m_pxLines = std::move(pxLines);
    m_uNumLines = uNumLines;
    m_pxMappings = std::move(pxMappings);
    m_uNumMappings = uNumMappings;
    m_bTriggerProbabilityPending = bPending;
    m_fLastTriggerTime = fLast;
    // Exactly -1 means no last trigger and stays as it is. Any other value is an offset from the
    // server clock.
    m_bLastTriggerTimeRelative = fLast != -1.0f;
    // A restore runs on the main thread and has no post-load step.
    if (Tolva_LoadAndSave::s_bLoadingFromBuffer)
        PlaceLastTriggerTime();
    // Needs the new event hash and line array in place.
    ResolveEventAndLines();
    // A record saved during a delay goes on counting it down.
    SetNeverUpdates(m_iState != STATE_WAITING);
    return true;
}

void Tolva_ServerEntity_DialogueController::PlaceLastTriggerTime()
{
    if (!m_bLastTriggerTimeRelative)
        return;
    // With a stored offset of -12 and a server clock of 300, the last trigger lands at 288.
    // Clearing the mark stops PostLoadInitialise from adding the clock again after a restore has
    // placed the time.
    m_fLastTriggerTime += Tolva_Timers::GetServerAbsoluteTime();
    m_bLastTriggerTimeRelative = false;
}

void Tolva_ServerEntity_DialogueController::PostLoadInitialise()
{
    Tolva_ServerEntity_Activatable::PostLoadInitialise();
    PlaceLastTriggerTime();
}

void Tolva_ServerEntity_DialogueController::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_ServerEntity_Activatable::WriteToChunkStream(rxStream);
    // Field order and widths must match ReadFromChunkStream; a change to either needs a new
    // version there.
    rxStream << kiVersion << m_bPlayOnce << m_bRandomDelay << m_fMinDelay << m_fMaxDelay << m_uEventHash << m_iCurrentIndex
             << m_fRemainingDelay << m_iState << static_cast<uint32_t>(m_uNumLines);
    for (unsigned int u = 0; u < m_uNumLines; ++u)
    {
        Tolva_DialogueController_Line const& rxLine = m_pxLines[u];
        rxStream << kiLineVersion << rxLine.m_uLineHash;
        rxLine.m_xStartMessages.WriteToChunkStream(rxStream);
        rxLine.m_xEndMessages.WriteToChunkStream(rxStream);
        rxStream << rxLine.m_ucWeight << rxLine.m_bEnabled << rxLine.m_bContinue << rxLine.m_fDelay;
    }
    // The filtered count is used for both the number and the loop, so the two agree when there is
    // no event.
    unsigned int const uNumMappings = GetNumMappings();
    rxStream << static_cast<uint32_t>(uNumMappings);
    for (unsigned int u = 0; u < uNumMappings; ++u)
        rxStream << m_pxMappings[u].m_uCharacterHash << m_pxMappings[u].m_uSpeakerGuid;
    // The clock's value is not stored, only the distance to it: last trigger 288 at time 300 gives
    // -12. A value not yet placed is already relative and is written unchanged.
    float fStoredLast = -1.0f;
    if (m_fLastTriggerTime != -1.0f)
        fStoredLast = m_bLastTriggerTimeRelative ? m_fLastTriggerTime : m_fLastTriggerTime - Tolva_Timers::GetServerAbsoluteTime();
    rxStream << m_bTriggerProbabilityPending << fStoredLast;
}
