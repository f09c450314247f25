// The layer handler's side of layer sequences: the start, cancel and trigger
// messages, entering a sequence graph from a kind-2 state of the full-body
// graph, advancing through its states by the exit conditions of their links,
// restart and cancel requests, the normal end, the start kept for after the
// running sequence, and the timing sync between machines.
//
// Only the primary runs sequences. A sequence is waiting (bit 0x80, sequence
// state 0xFFFF) while the layer follows the path planned to one of the
// sequence's states, and playing once the path has reached it.
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"

#include "Tolva/Independent/Animation/Tolva_AnimLayer_Messages.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend_Tween.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Graph.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SequenceManager.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Move.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Move_AnimTemplateAnim.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Movement_System.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cmath>
#include <cstring>

namespace Tolva_Animation_Layer_Handler_Sequence_Local
{
namespace
{
using Manager = Tolva_Animation_Layer_SequenceManager;
using FullBody = Tolva_Animation_Layer_FullBodyData;
using State = Tolva_Animation_Layer_State;

constexpr unsigned int kuNoClientID = 999;

// The cast to signed makes the shift copy the sign bit: 0x80000000 becomes 0xFFFF8000, where an
// unsigned shift would give 0x00008000. The sequence generator is built on this form, so a plain
// unsigned shift here would change the numbers it draws.
int32_t ArithmeticShiftRight16(uint32_t u) { return static_cast<int32_t>(u) >> 16; }

// A message from this machine comes back as the copy the others apply; an
// unset client id (999) names no machine.
bool IsOwnMessage(unsigned int uClientID)
{
    return uClientID != kuNoClientID && uClientID == Tolva_Network::GetClientID();
}

// Where a clip stands within one pass: looping clips wrap, others clamp.
float PassFraction(float fPlayed, bool bLooping)
{
    // floor also brings a negative time into the pass: 2.25 gives 0.25 and -0.25 gives 0.75. A
    // clip that does not loop stays at its end instead, so 1.3 gives 1.0 and it never seems to
    // pass its start again.
    if (bLooping)
        return fPlayed - std::floor(fPlayed);
    return fPlayed < 0.0f ? 0.0f : (fPlayed > 1.0f ? 1.0f : fPlayed);
}

// The time-window criterion: whether the parametric time went through the
// window [A, B] (a window with A > B lies across 1.0) between the previous
// frame's time P and the current time C.
bool PassedThroughWindow(int iValue, float fPrevious, float fCurrent)
{
    // The window is packed in thousandths, start in the high 16 bits and end in the low 16.
    // 0x00C80190 holds 200 and 400, so the window is 0.2 to 0.4. The value is made unsigned first
    // so that a start with its top bit set does not turn negative when shifted.
    uint32_t const uValue = static_cast<uint32_t>(iValue);
    float const fStart = static_cast<float>(uValue >> 16) / 1000.0f;
    float const fEnd = static_cast<float>(uValue & 0xFFFFu) / 1000.0f;
    // Without a wrap the frame covers P to C, and it meets an ordinary window when the two ranges
    // overlap: P 0.1 and C 0.3 meet 0.2 to 0.4. A window across 1.0, such as 0.9 to 0.1, is met
    // from either side, so C at 0.95 is enough.
    if (fPrevious <= fCurrent)
        return fStart <= fEnd ? (fCurrent >= fStart && fPrevious <= fEnd) : (fCurrent >= fStart || fPrevious <= fEnd);
    // Here the clip wrapped during the frame, so the time covered is P to 1.0 and then 0.0 to C. A
    // window lying across 1.0 is then met in any case. With P 0.95 and C 0.05 the window 0.2 to
    // 0.4 is not met, since neither part reaches it.
    return fStart > fEnd || fCurrent >= fStart || fPrevious <= fEnd;
}

bool PlaysNothing(State const& rxState)
{
    return rxState.m_uKind == State::KIND_COMMAND || rxState.IsUnset();
}

// Unset states of these kinds are passed over without being entered.
bool IsSkippedTarget(State const& rxState)
{
    return rxState.m_uContentHash == 0 &&
           (rxState.m_uKind == State::KIND_ANIMATION || rxState.m_uKind == State::KIND_COMPOUND || rxState.m_uKind == State::KIND_BLUEPRINT);
}
}   // namespace
}   // namespace Tolva_Animation_Layer_Handler_Sequence_Local

// ---------------------------------------------------------------- messages

bool Tolva_Animation_Layer_Handler::HandleMessage(Tolva_Message const* pxMessage)
{
    // The result tells the caller whether the message was dealt with here. An inactive handler
    // claims nothing, so false does not mean that the message was malformed.
    if (!pxMessage || !IsActive())
        return false;
    switch (pxMessage->usMsgID)
    {
    case Tolva_AnimLayer_Messages::kusMsgMove:
    {
        if (!pxMessage->pData || pxMessage->uDataSize < 4)
        {
            Tolva_CommandConsole::Printf("Layer handler: move message of %u bytes refused\n", pxMessage->uDataSize);
            return false;
        }
        unsigned int uMoveID = 0;
        // The id is copied out byte by byte because the payload pointer need not be aligned for an
        // unsigned int. The size test above makes sure that four bytes are there.
        std::memcpy(&uMoveID, pxMessage->pData, 4);
        // The layers play everything else themselves; the template move is
        // the owner's.
        return uMoveID != Tolva_Move_AnimTemplateAnim::GetID();
    }
    case Tolva_AnimLayer_Messages::kusMsgStartSequence: StartSequence(pxMessage); return true;
    case Tolva_AnimLayer_Messages::kusMsgCancelSequence: RequestCancelSequenceFromMessage(pxMessage); return true;
    case Tolva_AnimLayer_Messages::kusMsgTriggerLayer: TriggerLayerFromMessage(pxMessage); return true;
    default: return false;
    }
}

// Works in two stages. A sequence that is already running is first asked to end or restart; then,
// if none is left, the path to the new one is planned and BeginSequence marks it as waiting. If
// the running sequence holds on, a start for a different sequence is stored as pending, while a
// start for the same one is answered by the restart action alone.
void Tolva_Animation_Layer_Handler::StartSequence(Tolva_Message const* pxMessage)
{
    using namespace Tolva_Animation_Layer_Handler_Sequence_Local;
    if (!(m_uFlags & FLAG_PRIMARY) || !pxMessage)
        return;
    Tolva_AnimLayer_StartSequencePayload xPayload;
    if (!Tolva_AnimLayer_Messages::ReadStartSequence(pxMessage->pData, pxMessage->uDataSize, xPayload))
        return;
    if (IsOwnMessage(xPayload.m_uClientID) || !Tolva_Animation_Layer_System::FindSequence(xPayload.m_uSequenceHash))
        return;
    Tolva_Animation_Layer_Graph const* const pxGraph = GetGraph();
    // The graph must list at least one state that leads into this sequence. The test comes before
    // the running sequence is touched, so a start this layer cannot follow does not disturb what
    // is playing.
    Tolva_AnimLayer_TargetArray const* const pxTargets = pxGraph ? pxGraph->FindSequence(xPayload.m_uSequenceHash) : nullptr;
    if (!pxTargets || !pxTargets->m_uCount)
        return;
    float const fTime = pxMessage->fTime;
    bool bForAnotherSequence = false;
    if (m_uFlags & FLAG_IN_SEQUENCE)
    {
        // A start older than the running sequence was overtaken by it.
        if (fTime < m_pxFullBody->GetSequenceStartTime())
            return;
        // A waiting sequence has no state of its own to leave, so it is dropped without asking for
        // its cancel action. That holds even when the message names the same sequence, whose path
        // is then planned afresh.
        if (m_uSequenceState == 0xFFFF)
            AbortSequence();
        else if (xPayload.m_uSequenceHash == m_uSequenceHash)
        {
            // True means that the restart action wants a full restart: UpdateSequence(true) tries
            // to end the current run, and the block further down then begins the sequence again
            // from its path.
            if (RequestRestartSequence())
                UpdateSequence(true);
            else
            {
                // The restart is left to the links of the graph. The new data and the manager's
                // restart come before UpdateSequence(false), because that call may already follow
                // a link whose criterion asks for the restart request.
                if (m_pxFullBody->GetFlags() & FullBody::FLAG_RESTART_REQUESTED)
                {
                    StoreSequenceDataFromMessage(xPayload);
                    Manager::Restart(GetSequenceManager());
                }
                UpdateSequence(false);
            }
        }
        else
        {
            bForAnotherSequence = true;
            // The new sequence's hash goes along as the reason for the cancel. The call returns
            // true when the running sequence may be cut off now, and that result becomes the abort
            // argument of UpdateSequence. A move state can still hold on if its move does not let
            // itself be aborted.
            UpdateSequence(RequestAbortSequence(xPayload.m_uSequenceHash));
        }
    }
    // The bit is read again here instead of using an else, because the calls above may have ended
    // the running sequence. In that case the new one begins in this same call.
    if (!(m_uFlags & FLAG_IN_SEQUENCE))
    {
        // The layer takes this frame's values first, so that the path starts
        // from where it stands now.
        Update();
        // Update has just run for this frame, so the regular one is marked to be skipped;
        // otherwise the layer would be advanced twice.
        m_bSkipNextUpdate = true;
        if (!Tolva_Animation_Layer_System::UpdateAnimationLayerDataStartSequence(m_xLayerData, GetPropertyContext(), pxTargets))
            return;
        // BeginSequence clears FLAG_SEQUENCE_DATA, so the data of the message has to be stored
        // after it and not before.
        BeginSequence(xPayload.m_uSequenceHash, xPayload.m_uRandomSeed, fTime, xPayload.m_uTargetGuid);
        StoreSequenceDataFromMessage(xPayload);
        return;
    }
    // Reached when the running sequence did not give way. Two times are kept: the message's own,
    // which later becomes the sequence start time, and the current server time, so that
    // StartPendingSequence can drop a start that has waited too long.
    if (bForAnotherSequence)
        m_pxFullBody->GetPendingSequence().StoreSequence(xPayload, fTime, Tolva_Timers::GetServerAbsoluteTime());
}

void Tolva_Animation_Layer_Handler::BeginSequence(unsigned int uSequenceHash, unsigned int uSeed, float fStartTime, unsigned int uTargetGuid)
{
    using namespace Tolva_Animation_Layer_Handler_Sequence_Local;
    // Puts the sequence into its waiting form. Nothing plays yet: PlaySequenceFromState replaces
    // this value with the entry state once the layer reaches a sequence state. Callers plan the
    // path first, so a failed plan leaves these fields untouched.
    m_uSequenceState = 0xFFFF;
    m_uFlags |= FLAG_IN_SEQUENCE | FLAG_PROPERTIES_CHANGED;
    m_uSequenceHash = uSequenceHash;
    // The seed comes from the start message, so machines that apply the same start draw the same
    // numbers and choose alike among links of equal priority.
    SeedSequenceGenerator(uSeed);
    m_pxFullBody->SetSequenceStartTime(fStartTime);
    // Requests left over from an earlier run must not open links in the new one, so the restart
    // and cancel bits go together with the mark for sequence data.
    m_pxFullBody->SetFlags(static_cast<uint8_t>(m_pxFullBody->GetFlags() &
                                                ~(FullBody::FLAG_RESTART_REQUESTED | FullBody::FLAG_CANCEL_REQUESTED | FullBody::FLAG_SEQUENCE_DATA)));
    if (m_uFlags & FLAG_LINK_BIT7)
        ModifyTweenForLinkInterrupt();
    if (Manager* const pxManager = GetSequenceManager())
        pxManager->SetPartnerGuid(uTargetGuid);
    // The walk starts at this handler and follows the chain, so the layers behind the primary also
    // get the chance to drop their must-finish bit.
    for (Tolva_Animation_Layer_Handler* pxHandler = this; pxHandler; pxHandler = pxHandler->m_pxNextHandler)
        pxHandler->CheckInterruptibleBySequence();
}

void Tolva_Animation_Layer_Handler::StoreSequenceDataFromMessage(Tolva_AnimLayer_StartSequencePayload const& rxPayload)
{
    if (!(m_uFlags & FLAG_PRIMARY))
        return;
    // A start without data clears what an earlier start left behind, so the new run cannot read
    // the previous run's data.
    if (rxPayload.m_uDataLength && rxPayload.m_puData)
        m_pxFullBody->StoreSequenceData(rxPayload.m_uDataLength, rxPayload.m_puData, rxPayload.m_uDataFlag != 0);
    else
        m_pxFullBody->ClearSequenceData();
}

void Tolva_Animation_Layer_Handler::RequestCancelSequenceFromMessage(Tolva_Message const* pxMessage)
{
    using namespace Tolva_Animation_Layer_Handler_Sequence_Local;
    if (!pxMessage)
        return;
    Tolva_AnimLayer_CancelSequencePayload xPayload;
    if (!Tolva_AnimLayer_Messages::ReadCancelSequence(pxMessage->pData, pxMessage->uDataSize, xPayload) || IsOwnMessage(xPayload.m_uClientID))
        return;
    // The pending start goes first. AbortSequence ends by starting whatever is pending, so a
    // pending start of this same hash left in place would begin again right after the cancel.
    if ((m_uFlags & FLAG_PRIMARY) && m_pxFullBody->GetPendingSequence().GetSequenceHash() == xPayload.m_uSequenceHash)
        ClearPendingSequence();
    if (!(m_uFlags & FLAG_IN_SEQUENCE) || xPayload.m_uSequenceHash != m_uSequenceHash)
        return;
    if (m_uSequenceState == 0xFFFF)
    {
        // While waiting there is no state whose links could answer a cancel request, so the
        // sequence is dropped at once. A pending start of another sequence survives this branch
        // and may begin inside the call.
        AbortSequence();
        return;
    }
    RequestCancelSequence();
}

void Tolva_Animation_Layer_Handler::TriggerLayerFromMessage(Tolva_Message const* pxMessage)
{
    using namespace Tolva_Animation_Layer_Handler_Sequence_Local;
    if (!pxMessage)
        return;
    Tolva_AnimLayer_TriggerLayerPayload xPayload;
    // The layer is known by its hash first; its graph checks the state and link.
    if (!Tolva_AnimLayer_Messages::ReadTriggerLayer(pxMessage->pData, pxMessage->uDataSize, nullptr, xPayload) || IsOwnMessage(xPayload.m_uClientID))
        return;
    // The payload is read twice because the graph needed to check it belongs to the layer that the
    // payload names. This first pass is used for the client id and the layer hash; the state and
    // link are taken from the second.
    Tolva_Animation_Layer_Handler* const pxLayer = m_pxFullBody->FindHandler(xPayload.m_uLayerHash);
    Tolva_Animation_Layer_Graph const* const pxGraph = pxLayer ? pxLayer->GetGraph() : nullptr;
    if (!pxGraph || !(pxLayer->m_uFlags & FLAG_TRIGGERABLE))
        return;
    // A state is required, since it is used as an index just below, while the link may be 0xFFFF,
    // in which case the state is played without one.
    if (!Tolva_AnimLayer_Messages::ReadTriggerLayer(pxMessage->pData, pxMessage->uDataSize, pxGraph, xPayload) || xPayload.m_uState == 0xFFFF)
        return;
    Tolva_Animation_Layer_State const& rxState = pxGraph->m_xStates[xPayload.m_uState];
    Tolva_Animation_Layer_Link const* const pxLink = xPayload.m_uLink != 0xFFFF ? &pxGraph->m_xLinks[xPayload.m_uLink] : nullptr;
    // Weight and flag are set before anything is played, so the play call already works with the
    // weight from the message.
    pxLayer->m_fTriggerWeight = xPayload.m_fWeight;
    pxLayer->m_uFlags &= ~FLAG_TRIGGER_PENDING;
    Tolva_AnimationController_Group* const pxGroup = pxLayer->FindLayerGroup();
    // A clip hash of zero means that the sender named no clip, and the state is then played in the
    // normal way.
    if (xPayload.m_uClipHash)
        pxLayer->PlayAnimationFromState(&rxState, pxLink, pxGroup, false, false, true, xPayload.m_uClipHash);
    else
        pxLayer->PlayNewState(&rxState, pxLink, pxGroup, false);
}

// ---------------------------------------------------------------- the generator

void Tolva_Animation_Layer_Handler::SeedSequenceGenerator(unsigned int uSeed)
{
    using namespace Tolva_Animation_Layer_Handler_Sequence_Local;
    // Unsigned arithmetic wraps, which the mixing relies on. Seed 1 gives uNot 0xFFFFFFFE, whose
    // shifted parts are 0xFFFFFFFF and 0xFFFE0000, so A is 0xFFFE0000 and B is 0xFFFE0001. Seed 0
    // works too: A and B both become 0xFFFEFFFF.
    uint32_t const uNot = ~uSeed;
    uint32_t const uA = uSeed + static_cast<uint32_t>(ArithmeticShiftRight16(uNot)) + (uNot << 16);
    uint32_t const uB = uA + uSeed;
    m_pxFullBody->SetGenerator(uA, uB, uA);
}

void Tolva_Animation_Layer_Handler::StepSequenceGenerator()
{
    using namespace Tolva_Animation_Layer_Handler_Sequence_Local;
    // A is rebuilt from its own swapped halves plus the old B, then B from the new A plus the old
    // B. After seed 1 the first step gives A 0xFFFDFFFF and B 0xFFFC0000. Both reads of B must
    // come before SetGenerator stores the new pair.
    uint32_t const uOldA = m_pxFullBody->GetGeneratorA();
    uint32_t const uA = (uOldA << 16) + static_cast<uint32_t>(ArithmeticShiftRight16(uOldA)) + m_pxFullBody->GetGeneratorB();
    uint32_t const uB = uA + m_pxFullBody->GetGeneratorB();
    m_pxFullBody->SetGenerator(uA, uB, uA);
}

// ---------------------------------------------------------------- entering and playing

bool Tolva_Animation_Layer_Handler::StartSequenceFromState(Tolva_Animation_Layer_State const& rxState, Tolva_Animation_Layer_Link const* pxLink)
{
    return PlaySequenceFromState(&rxState, pxLink, FindLayerGroup());
}

bool Tolva_Animation_Layer_Handler::PlaySequenceFromState(Tolva_Animation_Layer_State const* pxState, Tolva_Animation_Layer_Link const* pxLink,
                                                          Tolva_AnimationController_Group* pxGroup)
{
    using namespace Tolva_Animation_Layer_Handler_Sequence_Local;
    // A sequence state that is already playing is not entered a second time; doing so would throw
    // it back to its entry state.
    if (!(m_uFlags & FLAG_PRIMARY) || IsSequenceStatePlaying())
        return false;
    // The layer has arrived at something that is not a sequence, so a sequence still marked as
    // waiting can no longer be reached this way and is ended.
    if (!pxState || pxState->m_uKind != State::KIND_SEQUENCE)
    {
        AbortSequence();
        return false;
    }
    Manager* const pxManager = GetSequenceManager();
    Manager::Start(pxManager);
    // The hash is taken from the state actually entered, which replaces the one given by the start
    // message. The rest of the run looks up its graph by this value.
    m_uSequenceHash = pxState->m_uContentHash;
    Tolva_Animation_Layer_SequenceGraph const* const pxSequence = Tolva_Animation_Layer_System::FindSequence(m_uSequenceHash);
    if (!pxSequence || pxSequence->m_uEntryState >= pxSequence->GetNumStates())
    {
        AbortSequence();
        return false;
    }
    // A path may lead into a sequence state without a start message: the
    // sequence then runs all the same.
    m_uFlags |= FLAG_IN_SEQUENCE | FLAG_PLAYING_SEQUENCE_STATE;
    m_uSequenceState = pxSequence->m_uEntryState;
    State const& rxEntry = pxSequence->m_xStates[m_uSequenceState];
    // An unset entry state has nothing to play, so its links are tried at once with no time
    // remaining. The incoming link is passed on, so that the first state that does play can still
    // blend in by it.
    if (rxEntry.IsUnset())
    {
        AdvanceSequence(0.0f, false, pxLink);
        return true;
    }
    // The manager leaves its old state before the new one is played and enters the new one only
    // after it has begun. AdvanceSequenceNextState keeps the same order.
    Manager::ExitState(pxManager);
    if (!PlayNewState(&rxEntry, pxLink, pxGroup, false))
    {
        AbortSequence();
        return false;
    }
    // A compound that has started but has no best controller yet is updated now instead of next
    // frame, because the finish test and the link criteria ask for the best controller.
    if (m_xPlayback.m_uCompoundGroupID && !m_xPlayback.m_uBestControllerID)
        UpdateCompoundAnims();
    Manager::EnterState(pxManager, &rxEntry, false);
    // Entering a command state ran its command: it is left at once.
    if (rxEntry.m_uKind == State::KIND_COMMAND)
        AdvanceSequence(0.0f, false, nullptr);
    return true;
}

bool Tolva_Animation_Layer_Handler::MaySyncDuringSequence(Tolva_AnimationController_Group const& rxGroup) const
{
    unsigned int uCount = 0;
    // The walk stops at the first controller whose order key is below s_uAnimPriority, so whatever
    // follows it in the list is not looked at. An empty group passes.
    for (Tolva_AnimationController const* pxController = rxGroup.GetFirstChild(); pxController && pxController->GetOrderKey() >= s_uAnimPriority;
         pxController = pxController->GetNextController())
    {
        // Exactly kuMaxSequenceSyncControllers controllers are still accepted; one more refuses
        // the sync, which keeps refreshes from piling up further blends.
        if (++uCount > kuMaxSequenceSyncControllers)
            return false;
        Tolva_AnimationBlend const* const pxBlend = pxController->GetPreviousBlend();
        if (pxBlend && pxBlend->IsTween() && static_cast<Tolva_AnimationBlend_Tween const*>(pxBlend)->IsTweenPaused(false))
            return false;
    }
    return true;
}

void Tolva_Animation_Layer_Handler::UpdateLayerGraphPlayingSequence(Tolva_AnimationController_Group* pxGroup)
{
    if (!(m_uFlags & FLAG_PRIMARY))
        return;
    Tolva_Animation_Layer_SequenceManager::Update(GetSequenceManager(), m_xLayerData.m_auStates[0] != 0xFFFF);
    // Synced layers are looked at before the sequence moves on, so UpdateSequence below judges the
    // finish against the refreshed clips. A queued move rules the refresh out for this frame.
    if ((m_uFlags & FLAG_HAS_SYNCED_LAYERS) && !(m_uFlags & FLAG_MOVE_QUEUED) && pxGroup && MaySyncDuringSequence(*pxGroup))
    {
        Tolva_Animation_Layer_Link const* pxLink = nullptr;
        if (CheckSyncedLayerGraphs(pxLink))
            RefreshSyncedLayersDuringSequence(pxLink);
    }
    UpdateSequence(false);
}

void Tolva_Animation_Layer_Handler::RefreshSyncedLayersDuringSequence(Tolva_Animation_Layer_Link const* pxLink)
{
    using namespace Tolva_Animation_Layer_Handler_Sequence_Local;
    Tolva_Animation_Layer_SequenceGraph const* const pxSequence = FindRunningSequenceGraph();
    if (!pxSequence)
        return;
    State const& rxState = pxSequence->m_xStates[m_uSequenceState];
    // Only these three kinds are played again. A move or command state is left alone, since
    // replaying it would not be a mere change of clip.
    if (rxState.m_uKind != State::KIND_ANIMATION && rxState.m_uKind != State::KIND_COMPOUND && rxState.m_uKind != State::KIND_BLUEPRINT)
        return;
    // The current state is played again with what the synced layers now call for. m_uSequenceState
    // stays as it is and no link is followed, so the manager is told to refresh and not to leave
    // and enter a state.
    PlayAnimationFromState(&rxState, pxLink, FindLayerGroup(), false, true, true, 0);
    UpdateCompoundAnims();
    Manager::RefreshAnim(GetSequenceManager());
}

// Finds the graph through the layer's current state and not through m_uSequenceHash, so it returns
// null once the layer itself has moved off the sequence state.
Tolva_Animation_Layer_SequenceGraph const* Tolva_Animation_Layer_Handler::FindRunningSequenceGraph() const
{
    Tolva_Animation_Layer_Graph const* const pxGraph = GetGraph();
    Tolva_Animation_Layer_State const* const pxCurrent = pxGraph ? GetState(*pxGraph, m_xLayerData.GetCurrent()) : nullptr;
    if (!pxCurrent || pxCurrent->m_uKind != Tolva_Animation_Layer_State::KIND_SEQUENCE)
        return nullptr;
    Tolva_Animation_Layer_SequenceGraph const* const pxSequence = Tolva_Animation_Layer_System::FindSequence(pxCurrent->m_uContentHash);
    // The range test lets callers index m_xStates with m_uSequenceState without checking it again.
    return pxSequence && m_uSequenceState < pxSequence->GetNumStates() ? pxSequence : nullptr;
}

// Works out whether the current state is done and how much time it has left, then hands both to
// AdvanceSequence. With bAbort set, a state that is finished or can be broken off ends the whole
// sequence instead of following its links.
void Tolva_Animation_Layer_Handler::UpdateSequence(bool bAbort)
{
    using namespace Tolva_Animation_Layer_Handler_Sequence_Local;
    if (!(m_uFlags & FLAG_IN_SEQUENCE) || m_uSequenceState == 0xFFFF)
        return;
    Tolva_Animation_Layer_SequenceGraph const* const pxSequence = FindRunningSequenceGraph();
    // The layer no longer stands in a sequence state although a sequence is marked as running, so
    // the mark is removed.
    if (!pxSequence)
    {
        AbortSequence();
        return;
    }
    State const& rxState = pxSequence->m_xStates[m_uSequenceState];
    Manager* const pxManager = GetSequenceManager();
    bool const bMoveStarted = (m_uFlags & FLAG_MOVE_QUEUED) != 0;
    // The value stays at kfNoFinishTime unless one of the finish tests writes a time.
    // GetNextSequenceState knows this marker and does not scale it.
    float fRemaining = kfNoFinishTime;
    bool bFinished = false;
    if (rxState.m_uKind == State::KIND_MOVE)
    {
        Tolva_ClientEntity_PhysicalObject* const pxOwner = m_pxFullBody->GetOwner();
        Tolva_Movement_System* const pxMovement = pxOwner ? pxOwner->GetMovementSystem() : nullptr;
        Tolva_Move const* const pxMove = pxMovement ? pxMovement->GetCurrentMove() : nullptr;
        // A queued move has not begun, so no move, or an old one, says nothing yet. After that the
        // state is done when there is no move, when the template move is current or when the move
        // has finished. AbortCurrentMove stands last in the condition because it acts on the move,
        // and it is called only when the earlier tests fail.
        if (!pxMove)
            bFinished = !bMoveStarted;
        else
            bFinished = !bMoveStarted && (pxMove->GetMoveID() == Tolva_Move_AnimTemplateAnim::GetID() || pxMove->HasFinished() ||
                                          (bAbort && pxMovement->AbortCurrentMove(false, true)));
    }
    else if (pxManager && pxManager->HasStateFlag(Manager::STATE_IN_ANIM_STATE))
    {
        // While the manager reports an animation state there is nothing to ask for permission, so
        // an abort ends the sequence without waiting for the clip.
        if (bAbort)
        {
            AbortSequence();
            return;
        }
        bFinished = pxManager->HasFinished(fRemaining);
    }
    else
        bFinished = PlaysNothing(rxState) || bAbort || HasAnimFinishedPlaying(fRemaining);
    if (bFinished)
    {
        // A finished state counts as having no time left, which opens links that wait for the end
        // of the clip.
        fRemaining = 0.0f;
        if (bAbort)
        {
            AbortSequence();
            return;
        }
    }
    // The clip played directly is preferred, and the best controller of a compound is used
    // otherwise. With neither, and the state not finished, there is no clip to judge by and the
    // links are left for a later frame.
    Tolva_AnimationController_Animation const* const pxSimple =
        m_pxAnimation ? m_pxAnimation->GetControllerData().FindControllerAnimation(m_xPlayback.m_uSimpleControllerID) : nullptr;
    Tolva_AnimationController_Animation const* const pxBest = m_xPlayback.m_uCompoundGroupID ? GetBestAnimController() : nullptr;
    bool bLooping = false;
    if (pxSimple)
        bLooping = pxSimple->IsLooping();
    else if (pxBest)
        bLooping = pxBest->IsLooping();
    else if (!bFinished)
        return;
    AdvanceSequence(fRemaining, bLooping, nullptr);
}

void Tolva_Animation_Layer_Handler::AdvanceSequence(float fRemaining, bool bLooping, Tolva_Animation_Layer_Link const* pxLink)
{
    using namespace Tolva_Animation_Layer_Handler_Sequence_Local;
    // A move queued this frame is sent after the parallel update: its state
    // has not begun yet.
    if (m_uFlags & FLAG_MOVE_QUEUED)
        return;
    Tolva_Animation_Layer_SequenceGraph const* const pxSequence = Tolva_Animation_Layer_System::FindSequence(m_uSequenceHash);
    Tolva_AnimationController_Group* const pxGroup = FindLayerGroup();
    if (!pxSequence || !pxGroup)
    {
        AbortSequence();
        return;
    }
    // With too many controllers still blending, the step is put off and not cancelled. The state
    // stays and the same test is made on a later update.
    if (CountLayerControllers() > kuMaxSequenceControllers)
        return;
    // True means that the sequence has run out. The must-finish bit is cleared before the abort so
    // that the layer is not held by a clip of the sequence that has just ended.
    if (AdvanceSequenceNextState(bLooping, pxLink, *pxSequence, pxGroup, 0, fRemaining))
    {
        m_uFlags &= ~FLAG_MUST_FINISH;
        AbortSequence();
    }
}

bool Tolva_Animation_Layer_Handler::AdvanceSequenceNextState(bool bLooping, Tolva_Animation_Layer_Link const* pxLink,
                                                             Tolva_Animation_Layer_SequenceGraph const& rxSequence,
                                                             Tolva_AnimationController_Group* pxGroup, unsigned int uDepth, float fRemaining)
{
    using namespace Tolva_Animation_Layer_Handler_Sequence_Local;
    // Command states and states that fail to play are passed through within one call, so a ring of
    // them would never return without this limit. Reaching it does not end the sequence, which
    // stays in the last state set.
    if (uDepth >= kuMaxSequenceDepth)
        return false;
    Tolva_Animation_Layer_Link const* pxBlendLink = pxLink;
    bool bFound = false;
    uint16_t const uNext = GetNextSequenceState(rxSequence, m_uSequenceState, fRemaining, pxBlendLink, bFound);
    // Without a next state the sequence ends in two cases: the time is up on a clip that does not
    // loop, or a link was found that leads to no state. A looping clip without a matching link
    // keeps playing even with no time remaining.
    if (uNext == 0xFFFF)
        return (fRemaining <= 0.0f && !bLooping) || bFound;
    // The new state is recorded before it is played, so code called from PlayNewState already sees
    // it as the current one.
    m_uSequenceState = uNext;
    Manager* const pxManager = GetSequenceManager();
    Manager::ExitState(pxManager);
    State const& rxState = rxSequence.m_xStates[uNext];
    if (PlayNewState(&rxState, pxBlendLink, pxGroup, false))
    {
        if (m_xPlayback.m_uCompoundGroupID && !m_xPlayback.m_uBestControllerID)
            UpdateCompoundAnims();
        Manager::EnterState(pxManager, &rxState, false);
        if (rxState.m_uKind != State::KIND_COMMAND)
            return false;
    }
    // The state could not be played or was a command that has now run, so it takes no time. The
    // next step gets zero remaining and no loop, which means that a state without a matching link
    // ends the sequence here.
    return AdvanceSequenceNextState(false, nullptr, rxSequence, pxGroup, uDepth + 1, 0.0f);
}

uint16_t Tolva_Animation_Layer_Handler::GetNextSequenceState(Tolva_Animation_Layer_SequenceGraph const& rxSequence, uint16_t uState, float fRemaining,
                                                             Tolva_Animation_Layer_Link const*& rpxLink, bool& rbFound)
{
    using namespace Tolva_Animation_Layer_Handler_Sequence_Local;
    rbFound = false;
    // The manager may be playing the sequence faster or slower to keep in
    // step with another machine: the links see the time as it will pass.
    Manager const* const pxManager = GetActiveSequenceManager();
    // With 1.0 second left and a factor of 2, the clip ends in 0.5 second of game time, and the
    // exit windows are compared with that. A factor of zero or less is left out, as it cannot be
    // divided by.
    if (fRemaining > 0.0f && fRemaining != kfNoFinishTime && pxManager && pxManager->GetPlaybackRateFactor() > 0.0f)
        fRemaining /= pxManager->GetPlaybackRateFactor();
    uint16_t uFrom = uState;
    // Unset states could point at each other in a ring, so the number that can be skipped in one
    // search is limited.
    for (unsigned int uSkip = 0; uSkip < kuMaxSequenceSkips; ++uSkip)
    {
        Tolva_Animation_Layer_Link const* const pxBest = FindBestLinkInSequence(rxSequence, uFrom, fRemaining);
        if (!pxBest)
            return 0xFFFF;
        // Set before the target is checked. A link with a negative target therefore reports found
        // together with 0xFFFF, which the caller takes as the end of the sequence.
        rbFound = true;
        if (pxBest->m_iTarget < 0 || static_cast<unsigned int>(pxBest->m_iTarget) >= rxSequence.GetNumStates())
            return 0xFFFF;
        // One step for each link followed, including those into skipped states. Machines that
        // follow the same links therefore stay at the same point of the generator; a search that
        // finds nothing does not move it.
        StepSequenceGenerator();
        uint16_t const uTarget = static_cast<uint16_t>(pxBest->m_iTarget);
        State const& rxTarget = rxSequence.m_xStates[uTarget];
        // For a target with this flag the link found earlier, or the one the caller passed in,
        // remains the one to blend by.
        if (!(rxTarget.m_uStateFlags & State::FLAG_NO_BLEND_LINK))
            rpxLink = pxBest;
        if (!IsSkippedTarget(rxTarget))
            return uTarget;
        // The search goes on from the skipped state as if it had been entered and had ended at
        // once, hence no time remaining.
        uFrom = uTarget;
        fRemaining = 0.0f;
    }
    return 0xFFFF;
}

Tolva_Animation_Layer_Link const* Tolva_Animation_Layer_Handler::FindBestLinkInSequence(Tolva_Animation_Layer_SequenceGraph const& rxSequence,
                                                                                        uint16_t uState, float fRemaining)
{
    if (uState >= rxSequence.GetNumStates())
        return nullptr;
    Tolva_Animation_Layer_State const& rxState = rxSequence.m_xStates[uState];
    if (!rxState.HasLinks() || rxState.m_uLastLink >= rxSequence.GetNumLinks())
        return nullptr;
    unsigned int const uFirst = rxState.m_uFirstLink;
    // Both ends are included, so links 4 to 6 make three. With a generator output of 10, the start
    // is 10 / 2 % 3 = 2 and the links are tried in the order 6, 4, 5.
    unsigned int const uCount = rxState.m_uLastLink - uFirst + 1u;
    // Among links of equal priority the generator decides which is tried first.
    unsigned int const uStart = uCount > 1 ? (m_pxFullBody->GetGeneratorOutput() / 2u) % uCount : 0u;
    // Starts below zero so that a link of priority 0 can be chosen.
    int iBestPriority = -1;
    Tolva_Animation_Layer_Link const* pxBest = nullptr;
    bool bBestConsumed = false;
    for (unsigned int k = 0; k < uCount; ++k)
    {
        unsigned int const uLink = uFirst + (uStart + k) % uCount;
        // One exit condition per link; a link without one never applies.
        if (uLink >= rxSequence.m_xExitConditions.GetCount())
            continue;
        Tolva_Animation_Layer_ExitCondition const& rxCondition = rxSequence.m_xExitConditions[uLink];
        // Equal priority does not replace the link already found, so the first match in the
        // rotated order wins. The test also saves checking criteria that could not change the
        // result.
        if (static_cast<int>(rxCondition.m_uPriority) <= iBestPriority)
            continue;
        Tolva_Animation_Layer_Link const& rxLink = rxSequence.m_xLinks[uLink];
        // Normally a link opens only when no time is left. An early-exit link with a blend time of
        // 0.2 opens once 0.2 seconds remain, so its blend can overlap the end of the clip. The
        // must-finish bit takes that overlap away, but m_bIgnoreExitWindow still passes the test.
        float fWindow = 0.0f;
        if (!(m_uFlags & FLAG_MUST_FINISH) && (rxLink.m_uFlags & Tolva_Animation_Layer_Link::FLAG_EARLY_EXIT))
            fWindow = rxLink.m_fBlendTime;
        if (fRemaining > fWindow && !rxCondition.m_bIgnoreExitWindow)
            continue;
        bool bConsumed = false;
        if (!DoLinkCriteriaMatch(rxCondition, bConsumed))
            continue;
        pxBest = &rxLink;
        iBestPriority = rxCondition.m_uPriority;
        bBestConsumed = bConsumed;
    }
    // Requests are cleared only for the link finally chosen. A link that matched a request but
    // lost to a higher priority leaves the bits set, and so does a search without a match.
    if (pxBest && bBestConsumed)
        m_pxFullBody->SetFlags(static_cast<uint8_t>(m_pxFullBody->GetFlags() & ~(Tolva_Animation_Layer_FullBodyData::FLAG_RESTART_REQUESTED |
                                                                                  Tolva_Animation_Layer_FullBodyData::FLAG_CANCEL_REQUESTED)));
    return pxBest;
}

bool Tolva_Animation_Layer_Handler::DoLinkCriteriaMatch(Tolva_Animation_Layer_ExitCondition const& rxCondition, bool& rbConsumed) const
{
    using namespace Tolva_Animation_Layer_Handler_Sequence_Local;
    rbConsumed = false;
    unsigned int uGroupHash = 0;
    bool bInGroup = false;
    bool bSatisfied = false;
    bool bFailed = false;
    int iValue = 0;
    float fPrevious = 0.0f;
    float fCurrent = 0.0f;
    uint64_t uFlags = 0;
    for (Tolva_Animation_Layer_ExitCondition_Criteria const* pxCriterion = rxCondition.m_pxCriteria; pxCriterion; pxCriterion = pxCriterion->m_pxNext)
    {
        // Hash X with value 1, X with value 2, then Y with value 3 reads as (X is 1 or 2) and Y is
        // 3. The order in the list matters: the same hash appearing again after another one opens
        // a new group.
        if (!bInGroup || pxCriterion->m_uHash != uGroupHash)
        {
            // Consecutive criteria on one hash are alternatives; groups must
            // all hold.
            if (bInGroup && bFailed && !bSatisfied)
                return false;
            bInGroup = true;
            uGroupHash = pxCriterion->m_uHash;
            bSatisfied = bFailed = false;
            // The property is read once for each group. If it cannot be had, for example because
            // there is no best controller, the link does not apply, even where the criterion is
            // negated.
            if (!GetPropertyDuringSequence(uGroupHash, iValue, fPrevious, fCurrent, uFlags))
                return false;
        }
        else if (bSatisfied)
            continue;
        bool bTest = false;
        switch (pxCriterion->m_uHash)
        {
        case kuCriterionAnimationFlag:
            bTest = (uFlags & Tolva_Animation_System::ConvertIndexToAnimFlag(pxCriterion->m_iValue)) != 0;
            break;
        case kuCriterionTimeWindow: bTest = PassedThroughWindow(pxCriterion->m_iValue, fPrevious, fCurrent); break;
        default: bTest = iValue == pxCriterion->m_iValue; break;
        }
        // A negated criterion that holds rejects the whole link. One that does not hold is
        // neutral: a group made up only of negated criteria passes, but it does not make up for a
        // failed positive one in the same group.
        if (pxCriterion->m_bNegate)
        {
            if (bTest)
                return false;
            continue;
        }
        if (!bTest)
        {
            bFailed = true;
            continue;
        }
        // Once satisfied, the remaining criteria of the group are skipped, negated ones included,
        // so their order can affect the result.
        bSatisfied = true;
        if (pxCriterion->m_uHash == kuCriterionRestartRequested || pxCriterion->m_uHash == kuCriterionCancelRequested)
            rbConsumed = true;
    }
    // Settles the last group, which has no following one to trigger the test in the loop. An empty
    // list leaves both values false and so matches.
    return bSatisfied || !bFailed;
}

bool Tolva_Animation_Layer_Handler::GetPropertyDuringSequence(unsigned int uHash, int& riValue, float& rfPrevious, float& rfCurrent,
                                                              uint64_t& ruFlags) const
{
    using namespace Tolva_Animation_Layer_Handler_Sequence_Local;
    // The outputs are cleared first because each case fills only those that belong to its hash.
    riValue = 0;
    rfPrevious = rfCurrent = 0.0f;
    ruFlags = 0;
    switch (uHash)
    {
    case kuCriterionAnimationFlag:
    {
        Tolva_AnimationController_Animation const* const pxBest = GetBestAnimController();
        if (!pxBest)
            return false;
        ruFlags = pxBest->GetFlagsForLastFrame();
        return true;
    }
    case kuCriterionTimeWindow:
    {
        Tolva_AnimationController_Animation const* const pxBest = GetBestAnimController();
        if (!pxBest)
            return false;
        // Both times are brought into one pass, so that after a wrap the previous time is greater
        // than the current one. PassedThroughWindow recognises the wrap by exactly that.
        rfPrevious = PassFraction(pxBest->GetPreviousAnimPlayed(), pxBest->IsLooping());
        rfCurrent = PassFraction(pxBest->GetAnimPlayed(), pxBest->IsLooping());
        return true;
    }
    case kuCriterionRestartRequested: riValue = (m_pxFullBody->GetFlags() & FullBody::FLAG_RESTART_REQUESTED) ? 1 : 0; return true;
    case kuCriterionCancelRequested: riValue = (m_pxFullBody->GetFlags() & FullBody::FLAG_CANCEL_REQUESTED) ? 1 : 0; return true;
    default:
        // A running manager may answer for a property first; the layer's own value is used only
        // when the manager has none.
        if (Manager* const pxManager = GetActiveSequenceManager(); pxManager && pxManager->GetPropertyValue(uHash, riValue))
            return true;
        return GetProperty(uHash, riValue);
    }
}

// ---------------------------------------------------------------- restart, cancel and the end

bool Tolva_Animation_Layer_Handler::RequestRestartSequence()
{
    using namespace Tolva_Animation_Layer_Handler_Sequence_Local;
    // The result tells the caller whether to break the sequence off and begin it again. Nothing to
    // restart, or a restart left to the links, gives false.
    if (!(m_uFlags & FLAG_IN_SEQUENCE) || m_uSequenceState == 0xFFFF)
        return false;
    Tolva_Animation_Layer_SequenceGraph const* const pxSequence = Tolva_Animation_Layer_System::FindSequence(m_uSequenceHash);
    unsigned int const uAction = pxSequence ? pxSequence->m_uRestartAction : Tolva_Animation_Layer_SequenceGraph::RESTART_ACTION_DEFAULT;
    auto eAction = static_cast<Manager::RESTART_ACTION>(uAction);
    Manager::RequestRestart(GetSequenceManager(), eAction);
    if (eAction == 0)
        return true;
    // The bit stays set until a link that tests it is followed or the sequence ends, so a restart
    // that no link accepts now can still take effect in a later frame.
    if (eAction == 2)
        m_pxFullBody->SetFlags(static_cast<uint8_t>(m_pxFullBody->GetFlags() | Tolva_Animation_Layer_FullBodyData::FLAG_RESTART_REQUESTED));
    return false;
}

bool Tolva_Animation_Layer_Handler::RequestAbortSequence(unsigned int uReason)
{
    using namespace Tolva_Animation_Layer_Handler_Sequence_Local;
    if (!(m_uFlags & FLAG_IN_SEQUENCE))
        return false;
    // The waiting sequence is already ended here, so false tells the caller that there is nothing
    // more to abort.
    if (m_uSequenceState == 0xFFFF)
    {
        AbortSequence();
        return false;
    }
    // A cancel takes the place of a restart that has been asked for but not yet acted on;
    // otherwise a restart link could still be followed.
    m_pxFullBody->SetFlags(static_cast<uint8_t>(m_pxFullBody->GetFlags() & ~FullBody::FLAG_RESTART_REQUESTED));
    Tolva_Animation_Layer_SequenceGraph const* const pxSequence = Tolva_Animation_Layer_System::FindSequence(m_uSequenceHash);
    unsigned int const uAction = pxSequence ? pxSequence->m_uCancelAction : Tolva_Animation_Layer_SequenceGraph::CANCEL_ACTION_DEFAULT;
    auto eAction = static_cast<Manager::CANCEL_ACTION>(uAction);
    Manager::RequestCancel(GetSequenceManager(), eAction, uReason);
    // Action 1 lets the sequence carry on, action 2 raises a bit that the links can test, and any
    // other value gives true, which callers hand to UpdateSequence as its abort argument.
    if (eAction == 1)
        return false;
    if (eAction == 2)
    {
        m_pxFullBody->SetFlags(static_cast<uint8_t>(m_pxFullBody->GetFlags() | FullBody::FLAG_CANCEL_REQUESTED));
        return false;
    }
    return true;
}

void Tolva_Animation_Layer_Handler::RequestCancelSequence()
{
    if (!(m_uFlags & FLAG_IN_SEQUENCE))
        return;
    // Any pending start is dropped, whatever sequence it names, because the abort that may follow
    // would otherwise start it.
    if (m_uFlags & FLAG_PRIMARY)
        ClearPendingSequence();
    UpdateSequence(RequestAbortSequence(0));
}

// Brings the layer out of its sequence whatever form it is in, and may be called when none is
// marked. On the primary a pending start can begin before it returns, so a caller must read
// FLAG_IN_SEQUENCE again and not assume that it is clear.
void Tolva_Animation_Layer_Handler::AbortSequence()
{
    using namespace Tolva_Animation_Layer_Handler_Sequence_Local;
    bool const bPrimary = (m_uFlags & FLAG_PRIMARY) != 0;
    if (bPrimary)
        Manager::Finish(GetSequenceManager());
    if (m_uFlags & FLAG_IN_SEQUENCE)
    {
        // Must be read before the flags are cleared in the next line, as it decides below whether
        // the layer is marked as tweening out. A sequence that was still waiting has no clip to
        // blend away from.
        bool const bWasPlaying = IsSequenceStatePlaying();
        m_uFlags &= ~(FLAG_IN_SEQUENCE | FLAG_PLAYING_SEQUENCE_STATE);
        m_uFlags |= FLAG_PROPERTIES_CHANGED;
        m_uSequenceState = 0xFFFF;
        m_uSequenceHash = 0;
        if (bPrimary)
        {
            m_pxFullBody->SetSequenceStartTime(-1.0f);
            uint8_t uFlags = static_cast<uint8_t>(m_pxFullBody->GetFlags() & ~(FullBody::FLAG_RESTART_REQUESTED | FullBody::FLAG_CANCEL_REQUESTED));
            if (bWasPlaying)
                uFlags |= FullBody::FLAG_TWEENING_OUT;
            m_pxFullBody->SetFlags(uFlags);
            m_pxFullBody->ClearSequenceData();
        }
    }
    // Comes last because StartPendingSequence refuses while a sequence is marked, and because the
    // clean-up above would otherwise wipe the start time and data of the new one.
    if (bPrimary)
        StartPendingSequence();
}

void Tolva_Animation_Layer_Handler::ClearPendingSequence()
{
    m_pxFullBody->GetPendingSequence().Clear();
}

void Tolva_Animation_Layer_Handler::StartPendingSequence()
{
    if (!(m_uFlags & FLAG_PRIMARY) || (m_uFlags & FLAG_IN_SEQUENCE))
        return;
    Tolva_Animation_Layer_SequenceInfo& rxPending = m_pxFullBody->GetPendingSequence();
    if (!rxPending.IsPending())
        return;
    // A start that has waited longer than kfPendingSequenceLifetime is given up, so an old request
    // does not play long after it was made.
    if (Tolva_Timers::GetServerAbsoluteTime() - rxPending.GetServerTime() <= kfPendingSequenceLifetime &&
        Tolva_Animation_Layer_System::FindSequence(rxPending.GetSequenceHash()))
    {
        Tolva_Animation_Layer_Graph const* const pxGraph = GetGraph();
        Tolva_AnimLayer_TargetArray const* const pxTargets = pxGraph ? pxGraph->FindSequence(rxPending.GetSequenceHash()) : nullptr;
        if (pxTargets && pxTargets->m_uCount &&
            Tolva_Animation_Layer_System::UpdateAnimationLayerDataStartSequence(m_xLayerData, GetPropertyContext(), pxTargets))
        {
            // The message's own time becomes the start time, so the overtaking test in
            // StartSequence still compares message times. The data follows in the next call, after
            // BeginSequence has reset its mark.
            BeginSequence(rxPending.GetSequenceHash(), rxPending.GetRandomSeed(), rxPending.GetMessageTime(), rxPending.GetTargetGuid());
            m_pxFullBody->StoreSequenceDataFromPendingSequence();
        }
    }
    // The entry is cleared whether or not the start worked, so it gets one attempt. This must stay
    // behind the calls above, which still read from it.
    rxPending.Clear();
}

void Tolva_Animation_Layer_Handler::CheckInterruptibleBySequence()
{
    if (m_uFlags & FLAG_SEQUENCE_LIFTS_FINISH)
        m_uFlags &= ~FLAG_MUST_FINISH;
}

// ---------------------------------------------------------------- queries

bool Tolva_Animation_Layer_Handler::IsWaitingForSequence(unsigned int uSequenceHash) const
{
    return (m_uFlags & FLAG_IN_SEQUENCE) && m_uSequenceHash == uSequenceHash && m_uSequenceState == 0xFFFF;
}

char const* Tolva_Animation_Layer_Handler::GetSequenceName() const
{
    // The returned text belongs to the sequence graph and is not a copy, so it must not be kept
    // beyond the life of that graph. A hash of zero skips the lookup.
    Tolva_Animation_Layer_SequenceGraph const* const pxSequence =
        m_uSequenceHash ? Tolva_Animation_Layer_System::FindSequence(m_uSequenceHash) : nullptr;
    return pxSequence ? pxSequence->m_xName.c_str() : "<none>";
}

Tolva_Animation_Layer_SequenceManager* Tolva_Animation_Layer_Handler::GetActiveSequenceManager() const
{
    using namespace Tolva_Animation_Layer_Handler_Sequence_Local;
    Manager* const pxManager = GetSequenceManager();
    return pxManager && pxManager->HasStateFlag(Manager::STATE_STARTED) ? pxManager : nullptr;
}

bool Tolva_Animation_Layer_Handler::IsLockingProperties() const
{
    using namespace Tolva_Animation_Layer_Handler_Sequence_Local;
    // While a state plays, an active manager alone decides. After the sequence the lock can last
    // through the blend out of it, if the global switch allows that.
    if (IsSequenceStatePlaying())
    {
        if (Manager const* const pxManager = GetActiveSequenceManager())
            return pxManager->IsLockingProperties();
    }
    return Tolva_Animation_Layer_System::s_bLockPropertiesDuringTweenFromSequence && (m_pxFullBody->GetFlags() & FullBody::FLAG_TWEENING_OUT);
}

// ---------------------------------------------------------------- timing sync

void Tolva_Animation_Layer_Handler::GetSequenceSyncData(Tolva_Animation_Layer_SeqSyncData& rxOut) const
{
    using namespace Tolva_Animation_Layer_Handler_Sequence_Local;
    // Without an active manager the caller gets the default record, so nothing from an earlier use
    // of rxOut remains.
    rxOut = Tolva_Animation_Layer_SeqSyncData{};
    Manager const* const pxManager = GetActiveSequenceManager();
    if (!pxManager)
        return;
    float const fNow = Tolva_Timers::GetServerAbsoluteTime();
    rxOut.m_fStart = fNow;
    // The end is sent as a point in server time and not as a duration, so the receiver can compare
    // it directly however long the message was on its way.
    rxOut.m_fEnd = fNow + pxManager->GetRemainingGameTimeIncludingLoops();
    rxOut.m_uSequenceHash = (m_uFlags & FLAG_IN_SEQUENCE) ? m_uSequenceHash : 0u;
    rxOut.m_uState = m_uSequenceState;
}

void Tolva_Animation_Layer_Handler::ProcessSequenceSyncData(Tolva_Animation_Layer_SeqSyncData const& rxSync)
{
    using namespace Tolva_Animation_Layer_Handler_Sequence_Local;
    // The machine that runs the server is the one the others keep step with.
    if (Tolva_Network::GetProjectServerMessageHandler() || !Tolva_Animation_Layer_System::s_bEnableSequenceSync)
        return;
    // The record goes into the history before the manager is looked up, so it is kept even when
    // this machine has no running sequence yet to compare it with.
    m_pxFullBody->ProcessSequenceSyncData(rxSync);
    Manager* const pxManager = GetActiveSequenceManager();
    if (!pxManager)
        return;
    // With game time almost stopped, the remaining game time does not shrink along with server
    // time, so a difference would be misleading. Zero is reported instead of leaving an earlier
    // difference in place.
    if (Tolva_Animation_Layer_System::GetPrevGameTimeScale() < 0.1f)
    {
        pxManager->ProcessSyncTimeDifference(0.0f);
        return;
    }
    unsigned int const uRunning = (m_uFlags & FLAG_IN_SEQUENCE) ? m_uSequenceHash : 0u;
    auto const& rxHistory = m_pxFullBody->GetSyncHistory();
    float fDifference = 0.0f;
    bool bMetRunningElsewhere = false;
    // Runs from the highest index down to 0; the decrement inside the condition avoids going below
    // zero with an unsigned counter.
    for (unsigned int u = Tolva_Animation_Layer_FullBodyData::kuSyncRecords; u-- > 0;)
    {
        Tolva_Animation_Layer_SeqSyncData const& rxRecord = rxHistory[u];
        if (rxRecord.m_uSequenceHash == uRunning && rxRecord.m_uState == m_uSequenceState)
        {
            // This machine's expected end minus the other's. With 2.0 seconds left at server time
            // 100.0 and a recorded end of 101.5, the result is 0.5: this machine would finish half
            // a second later. A record without a positive end leaves the difference at zero.
            if (rxRecord.m_fEnd > 0.0f)
                fDifference = pxManager->GetRemainingGameTimeIncludingLoops() + Tolva_Timers::GetServerAbsoluteTime() - rxRecord.m_fEnd;
            break;
        }
        // Once a record of this sequence in another state has been met, an empty record ends the
        // search, so a match lying beyond the gap is not used.
        if (rxRecord.m_uSequenceHash == 0 && bMetRunningElsewhere)
            break;
        if (rxRecord.m_uSequenceHash == uRunning)
            bMetRunningElsewhere = true;
    }
    pxManager->ProcessSyncTimeDifference(fDifference);
}
