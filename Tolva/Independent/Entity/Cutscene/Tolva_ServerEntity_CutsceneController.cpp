/*
 * Decides when a cutscene starts and either runs it here or has the client half do so. Starts from
 * messages, the first update or a resume pass through Activate, which counts nesting, into
 * ActivateMain, which branches on m_bServerRun. m_uFlags holds the playing state and pending
 * starts; Update advances m_fTime and turns updates off once nothing plays, and ActivateMain and
 * ReInitialise turn them on again. A cutscene can end by itself, so UpdatePlayingFlag has to run
 * before the playing flag is relied on. The static nesting count, queue slot and activation number
 * are shared by all controllers.
 */
#include "Tolva/Independent/Entity/Cutscene/Tolva_ServerEntity_CutsceneController.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Entity/Cutscene/Tolva_ClientEntity_CutsceneController.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cmath>
#include <new>

Tolva_EntityHashTable<Tolva_ServerEntity_CutsceneController> Tolva_ServerEntity_CutsceneController::s_xList(16);

using Tolva_CutsceneController_Msg = Tolva_CutsceneController_Messages;

Tolva_ServerEntity_CutsceneController::Tolva_ServerEntity_CutsceneController(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity_Server(usClassID, uGuid)
{
    SetNeverUpdateClient();
    s_xList.AddEntity(this);
}

Tolva_ServerEntity_CutsceneController::Tolva_ServerEntity_CutsceneController(unsigned short usClassID, Tolva_String const& rxName,
                                                                             unsigned int uGuid)
    : Tolva_ServerEntity_CutsceneController(usClassID, uGuid)
{
    m_xCutsceneName = rxName;
}

Tolva_ServerEntity_CutsceneController::~Tolva_ServerEntity_CutsceneController()
{
    Tolva_Cutscene* const pxCutscene = GetCutscene();
    // Only a cutscene run by the server is finished here; one played by the client half is
    // finished by that half's own destructor.
    if (pxCutscene && pxCutscene->m_bServerRun && IsPlaying())
        pxCutscene->Finish();
    // The queue slot is a bare pointer, and RunQueuedAutoSkips would otherwise call into a
    // destroyed controller.
    if (s_pxCutsceneQueuedForAutoSkip == this)
        s_pxCutsceneQueuedForAutoSkip = nullptr;
    s_xList.InternalErase(GetGuid(), this);
}

Tolva_Entity_Server* Tolva_ServerEntity_CutsceneController::Create(unsigned int uGuid)
{
    return new (std::nothrow) Tolva_ServerEntity_CutsceneController(kusClassID, uGuid);
}

void Tolva_ServerEntity_CutsceneController::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr);
    // Null stands where the server registration passes Create: the client half is made by
    // CreateFromStartMessage, since it needs the start message and not just a guid.
    Tolva_EntityClass_Registry::RegisterEntityClass_Client(kusClassID, kszClassName, nullptr, nullptr, nullptr, false);
}

// Looks the cutscene up by the hash of its name on every call and keeps no pointer, so a new name
// takes effect at once. The result can be null, and callers have to test it.
Tolva_Cutscene* Tolva_ServerEntity_CutsceneController::GetCutscene() const
{
    return Tolva_Cutscene_System::s_xHandler.GetCutsceneByHash(Tolva_GetHashID(m_xCutsceneName.c_str()));
}

bool Tolva_ServerEntity_CutsceneController::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    switch (pxMessage->usMsgID)
    {
    case Tolva_CutsceneController_Msg::kusMsgActivate:
    case Tolva_CutsceneController_Msg::kusMsgActivateWithTime:
    {
        float fTime = 0.0f;
        // A plain activate carries no time and starts at 0. A timed one must hold a finite float,
        // because the time is later passed to AdvanceToTime or sent to the client.
        if (pxMessage->usMsgID == Tolva_CutsceneController_Msg::kusMsgActivateWithTime &&
            (!Tolva_CutsceneController_Msg::Read(pxMessage->pData, pxMessage->uDataSize, fTime) || !std::isfinite(fTime)))
        {
            Tolva_CommandConsole::Printf("Cutscene controller %u: timed activation without a usable time refused", GetGuid());
            return true;
        }
        if (m_uFlags & kuFlagDisabled)
            return true;
        // The playing flag may be left over from a run that has since ended by itself. Without
        // this refresh, such a cutscene could not be activated again.
        UpdatePlayingFlag();
        // Passing on the global skipping count is what makes skips chain: an activation sent while
        // some cutscene is being skipped asks for a skip as well.
        if (!IsPlaying())
            Activate(false, fTime, Tolva_Cutscene::s_uSkippingCutsceneCount != 0);
        return true;
    }
    case Tolva_CutsceneController_Msg::kusMsgDeactivate: HandleDeactivate(); return true;
    case Tolva_CutsceneController_Msg::kusMsgEnableEvents: HandleEventGroup(pxMessage, true); return true;
    case Tolva_CutsceneController_Msg::kusMsgDisableEvents: HandleEventGroup(pxMessage, false); return true;
    case Tolva_CutsceneController_Msg::kusMsgSetCamera: HandleSetCamera(pxMessage); return true;
    case Tolva_CutsceneController_Msg::kusMsgProfile: return HandleProfile();
    default: return Tolva_Entity_Server::HandleMessage(pxMessage);
    }
}

void Tolva_ServerEntity_CutsceneController::HandleDeactivate()
{
    if (m_uFlags & kuFlagDisabled)
        return;
    Tolva_Cutscene* const pxCutscene = GetCutscene();
    if (pxCutscene && pxCutscene->m_bServerRun)
        pxCutscene->Finish();
    else if (Tolva_Message* const pxOut = Tolva_Network::CreateMessage(Tolva_CutsceneController_Msg::kusMsgDeactivate, 0, kusClassID, nullptr))
    {
        pxOut->bGuaranteed = true;
        Send(pxOut, TOLVA_MSGTARGET_CLIENT_ENTITY);
    }
    // Cleared on both paths, without waiting for the client, so an activate that follows directly
    // is accepted.
    m_uFlags &= ~kuFlagPlaying;
}

void Tolva_ServerEntity_CutsceneController::HandleEventGroup(Tolva_Message const* pxMessage, bool bEnable)
{
    int iGroup = 0;
    // Groups name bits 0 to 31; a group outside 1-32 would shift out of range.
    if (!Tolva_CutsceneController_Msg::Read(pxMessage->pData, pxMessage->uDataSize, iGroup) || iGroup < 1 || iGroup > 32)
    {
        Tolva_CommandConsole::Printf("Cutscene controller %u: event group %d ignored (groups are 1 to 32)", GetGuid(), iGroup);
        return;
    }
    // Group 1 is bit 0 and group 32 is bit 31. Disabling group 3 gives the bit 1u << 2 = 4 and
    // turns a mask of 0xFFFFFFFF into 0xFFFFFFFB. The controller keeps the mask for later starts,
    // besides applying it to the current run below.
    unsigned int const uBit = 1u << (iGroup - 1);
    m_uEnabledEventFlags = bEnable ? (m_uEnabledEventFlags | uBit) : (m_uEnabledEventFlags & ~uBit);
    Tolva_Cutscene* const pxCutscene = GetCutscene();
    if (pxCutscene && pxCutscene->m_bServerRun)
        pxCutscene->m_uEnabledEventFlags = m_uEnabledEventFlags;
    else
        SendWord(Tolva_CutsceneController_Msg::kusMsgEventFlags, m_uEnabledEventFlags);
}

void Tolva_ServerEntity_CutsceneController::HandleSetCamera(Tolva_Message const* pxMessage)
{
    unsigned int uHash = 0;
    if (!Tolva_CutsceneController_Msg::Read(pxMessage->pData, pxMessage->uDataSize, uHash))
        return;
    Tolva_Cutscene* const pxCutscene = GetCutscene();
    // A server-run cutscene has no client half to ask, so the tests for playing and for a hash
    // other than 0 are made here; for the others the client half makes the same tests on the
    // forwarded message.
    if (pxCutscene && pxCutscene->m_bServerRun)
    {
        if (pxCutscene->IsPlaying() && uHash != 0)
            pxCutscene->SetActiveCameraByHash(uHash);
        return;
    }
    Tolva_Network::Forward(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY, GetGuid(), false, true);
}

// Sends a start without going through Activate, so the controller's playing flag and time stay as
// they were. The event mask is the cutscene's own, not the controller's, and the start time keeps
// its default of 0. A server-run cutscene is accepted without any action.
bool Tolva_ServerEntity_CutsceneController::HandleProfile()
{
    Tolva_Cutscene* const pxCutscene = GetCutscene();
    if (!pxCutscene)
        return false;
    if (pxCutscene->m_bServerRun)
        return true;
    Tolva_CutsceneController_Msg::StartRecord xRecord;
    xRecord.uCutsceneHash = pxCutscene->m_uNameHash;
    xRecord.uEnabledEventFlags = pxCutscene->m_uEnabledEventFlags;
    xRecord.ucFlags = pxCutscene->HasFlag(Tolva_Cutscene::kuFlagOpening) ? Tolva_CutsceneController_Msg::kucStartByFirstUpdate : 0;
    SendStart(Tolva_CutsceneController_Msg::kusMsgStartProfiled, xRecord);
    return true;
}

void Tolva_ServerEntity_CutsceneController::SendStart(unsigned short usMsgID, Tolva_CutsceneController_Msg::StartRecord const& rxRecord)
{
    Tolva_Message* const pxOut = Tolva_Network::CreateMessage(usMsgID, sizeof(rxRecord), kusClassID, nullptr);
    // A message without a payload buffer cannot carry the record. It is never sent, so it has to
    // be destroyed here.
    if (!pxOut || !pxOut->pData)
    {
        if (pxOut)
            Tolva_Network::DestroyMessage(pxOut);
        return;
    }
    // The record goes out as raw bytes, so both halves must agree on its layout; the padding has a
    // zero initialiser, which keeps those bytes defined.
    std::memcpy(pxOut->pData, &rxRecord, sizeof(rxRecord));
    pxOut->bGuaranteed = true;
    Send(pxOut, TOLVA_MSGTARGET_CLIENT_ENTITY);
}

void Tolva_ServerEntity_CutsceneController::SendWord(unsigned short usMsgID, unsigned int uWord)
{
    Tolva_Message* const pxOut = Tolva_Network::CreateMessage(usMsgID, sizeof(uWord), kusClassID, nullptr);
    if (!pxOut || !pxOut->pData)
    {
        if (pxOut)
            Tolva_Network::DestroyMessage(pxOut);
        return;
    }
    std::memcpy(pxOut->pData, &uWord, sizeof(uWord));
    pxOut->bGuaranteed = true;
    Send(pxOut, TOLVA_MSGTARGET_CLIENT_ENTITY);
}

// Starting a cutscene can send messages that activate other controllers, which re-enter here. Only
// the outermost call takes a new activation number and, once its own start is done, runs the
// queued skips.
void Tolva_ServerEntity_CutsceneController::Activate(bool bFirstUpdateStart, float fStartTime, bool bSkip)
{
    if (s_uActivateRecursionCount == 0)
        ++s_uOuterActivation;
    ++s_uActivateRecursionCount;
    ActivateMain(bFirstUpdateStart, fStartTime, bSkip);
    --s_uActivateRecursionCount;
    if (s_uActivateRecursionCount == 0)
        RunQueuedAutoSkips();
}

void Tolva_ServerEntity_CutsceneController::RunQueuedAutoSkips()
{
    while (Tolva_ServerEntity_CutsceneController* const pxQueued = s_pxCutsceneQueuedForAutoSkip)
    {
        // Emptied before the run, because that run may queue another controller, which the loop
        // then picks up.
        s_pxCutsceneQueuedForAutoSkip = nullptr;
        // Once per outer activation: cutscenes whose messages activate each
        // other would otherwise queue each other for ever.
        if (pxQueued->m_uAutoSkippedIn == s_uOuterActivation)
            continue;
        // If A is skipped and queues B, and B queues A again, A runs a second time and B's second
        // turn is dropped, which ends the loop. Activation numbers start at 1, so the initial 0
        // means not yet skipped.
        pxQueued->m_uAutoSkippedIn = s_uOuterActivation;
        // Held at 1 so that an Activate nested in this run counts as depth 2: it queues its skip,
        // takes no new activation number and does not enter this loop again.
        s_uActivateRecursionCount = 1;
        pxQueued->ActivateMain(false, 0.0f, true);
        s_uActivateRecursionCount = 0;
    }
}

void Tolva_ServerEntity_CutsceneController::ActivateMain(bool bFirstUpdateStart, float fStartTime, bool bSkip)
{
    Tolva_Cutscene* const pxCutscene = (m_uFlags & kuFlagDisabled) ? nullptr : GetCutscene();
    if (!pxCutscene)
        return;
    bool const bSkippable = pxCutscene->HasFlag(Tolva_Cutscene::kuFlagSkippable);
    // Depth 1 is the outer activation itself, which skips directly; from depth 2 on the skip waits
    // in the slot. This comes before any flag is changed, so a queued controller is untouched
    // until its turn.
    if (bSkip && bSkippable && s_uActivateRecursionCount >= 2)
    {
        s_pxCutsceneQueuedForAutoSkip = this;
        return;
    }
    // A skip asked of a cutscene that is not skippable becomes an ordinary start.
    bSkip = bSkip && bSkippable;
    if (m_uFlags & kuFlagMessagesOnly)
    {
        pxCutscene->m_uEnabledEventFlags = m_uEnabledEventFlags;
        pxCutscene->SendAllMessages();
        m_uFlags &= ~(kuFlagResumePending | kuFlagJoinInProgress);
        return;
    }
    if (pxCutscene->m_bServerRun)
    {
        // A server-run cutscene already in progress is not restarted; only the controller's flags
        // and time below are brought up to date.
        if (!pxCutscene->IsPlaying())
        {
            pxCutscene->m_uEnabledEventFlags = m_uEnabledEventFlags;
            if (bSkip)
                pxCutscene->InitialiseAndSkip();
            else
            {
                pxCutscene->Initialise(true);
                if (fStartTime != 0.0f)
                    pxCutscene->AdvanceToTime(fStartTime);
            }
        }
    }
    else
    {
        Tolva_CutsceneController_Msg::StartRecord xRecord;
        xRecord.uCutsceneHash = pxCutscene->m_uNameHash;
        xRecord.fStartTime = fStartTime;
        xRecord.uEnabledEventFlags = m_uEnabledEventFlags;
        // The join bit is read from m_uFlags, so it must not be cleared until the record is built.
        // A first-update start that is also a join gives 1 | 2 = 3.
        xRecord.ucFlags = static_cast<unsigned char>((bFirstUpdateStart ? Tolva_CutsceneController_Msg::kucStartByFirstUpdate : 0) |
                                                     ((m_uFlags & kuFlagJoinInProgress) ? Tolva_CutsceneController_Msg::kucStartJoinInProgress : 0) |
                                                     (bSkip ? Tolva_CutsceneController_Msg::kucStartSkip : 0));
        SendStart(Tolva_CutsceneController_Msg::kusMsgStart, xRecord);
    }
    m_uFlags |= kuFlagPlaying;
    // Update switches updates off while nothing plays. Without this, m_fTime would stand still
    // during the run.
    SetNeverUpdates(false);
    m_fTime = pxCutscene->GetCurrentTime();
    m_uFlags &= ~(kuFlagResumePending | kuFlagJoinInProgress);
}

// The order of the steps matters: time first, then the opening start, then a resume, and last the
// test that turns updates off, so that a start made in this call keeps them on.
void Tolva_ServerEntity_CutsceneController::Update()
{
    Tolva_Entity_Server::Update();
    if (IsPlaying())
        m_fTime += Tolva_Timers::GetGameTime();
    if (m_uFlags & kuFlagFirstUpdate)
    {
        m_uFlags &= ~kuFlagFirstUpdate;
        Tolva_Cutscene* const pxCutscene = GetCutscene();
        if (!pxCutscene)
            return;
        if (pxCutscene->HasFlag(Tolva_Cutscene::kuFlagOpening))
            Activate(true, 0.0f, false);
    }
    // An opening start made just above has already cleared this flag in ActivateMain, so one
    // update does not start the cutscene twice.
    if (m_uFlags & kuFlagResumePending)
    {
        m_uFlags &= ~kuFlagResumePending;
        if (IsPlaying())
            Activate(false, m_fTime, false);
        // ActivateMain clears the join bit only when it gets as far as a start. Clearing it here
        // as well keeps a resume that did not happen, say on a disabled controller, from marking a
        // later ordinary start as a join.
        m_uFlags &= ~kuFlagJoinInProgress;
    }
    if (!IsPlaying())
        SetNeverUpdates(true);
}

// Can only clear the playing flag, never set it on an idle controller, and puts the time back to 0
// when the run is over. While a resume is pending the flag means that the cutscene is still to be
// started, so asking the cutscene would wrongly clear it.
void Tolva_ServerEntity_CutsceneController::UpdatePlayingFlag()
{
    Tolva_Cutscene* const pxCutscene = GetCutscene();
    if (!IsPlaying() || (m_uFlags & kuFlagResumePending) || !pxCutscene)
        return;
    // The cutscene object can be asked directly when it runs on the server or a client handler
    // exists in this process. Otherwise the server has only m_fTime, which Update adds up, and
    // tests whether the cutscene would still be playing then.
    if (pxCutscene->m_bServerRun || Tolva_Network::GetProjectClientMessageHandler())
    {
        m_uFlags = pxCutscene->IsPlaying() ? (m_uFlags | kuFlagPlaying) : (m_uFlags & ~kuFlagPlaying);
        if (pxCutscene->IsPlaying())
            m_fTime = pxCutscene->GetCurrentTime();
    }
    else if (!pxCutscene->WouldCutsceneBePlayingAtThisTime(m_fTime))
        m_uFlags &= ~kuFlagPlaying;
    if (!IsPlaying())
        m_fTime = 0.0f;
}

// Enabling undoes only a disable made through this method. A controller with flag value 2,
// disabled by ReInitialise for instance, stays disabled; one with both bits set, value 6, goes
// back to 0.
void Tolva_ServerEntity_CutsceneController::SetDisabled(bool bDisabled)
{
    if (bDisabled)
        m_uFlags |= kuFlagDisabled | kuFlagDisabledByCall;
    else if (m_uFlags & kuFlagDisabledByCall)
        m_uFlags &= ~(kuFlagDisabled | kuFlagDisabledByCall);
}

// Puts the controller into a given state without starting anything itself: a playing state is only
// marked as pending, and the next Update activates it. When the cutscene cannot be found, nothing
// changes.
void Tolva_ServerEntity_CutsceneController::ReInitialise(float fTime, unsigned int uEnabledEventFlags, bool bPlaying, bool bDisabled,
                                                         bool bHonourOpening)
{
    Tolva_Cutscene* const pxCutscene = GetCutscene();
    if (!pxCutscene)
        return;
    // The old run has to be stopped before the flags are rewritten, since this test still needs
    // the old playing flag. The local message is handled within the call, so it may live on the
    // stack.
    if (IsPlaying() && pxCutscene->IsPlaying())
    {
        Tolva_Message xStop;
        xStop.usMsgID = Tolva_CutsceneController_Msg::kusMsgDeactivate;
        xStop.uEntityGuid = GetGuid();
        HandleMessage(&xStop);
    }
    if (bHonourOpening && pxCutscene->HasFlag(Tolva_Cutscene::kuFlagOpening))
        bPlaying = true;
    // The first-update flag goes too; otherwise Update would start an opening cutscene from 0 over
    // the state given here. bHonourOpening covers that case instead.
    m_uFlags &= ~(kuFlagFirstUpdate | kuFlagDisabled | kuFlagPlaying | kuFlagResumePending);
    m_uFlags |= (bPlaying ? kuFlagPlaying : 0u) | (bDisabled ? kuFlagDisabled : 0u);
    m_fTime = fTime;
    m_uEnabledEventFlags = uEnabledEventFlags;
    if (bPlaying && !bDisabled)
    {
        // The join bit makes the client half catch up without sending messages for what was
        // already played. Updates are turned on because an idle controller has switched them off
        // and would never reach the resume.
        m_uFlags |= kuFlagResumePending | kuFlagJoinInProgress;
        SetNeverUpdates(false);
    }
}
