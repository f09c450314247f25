/*
 * Keeps the client's picture of a snuff box in step with the server and turns it into values to
 * show. Create data and three messages (start, end, state change) write the box's own fields and
 * the class-wide statics; Update then derives progress, countdown, pulse and the captured flag
 * from them frame by frame. The statics are shared by the whole class, so with several boxes the
 * last writer wins. The local player's start and abort requests are applied here at once and
 * corrected by later server messages. Stat events, stingers, prompts and player lookups go through
 * ZT_ClientSnuffBox_Neighbours. The boxes are also offered as a bounding tree that is built or
 * refitted on request.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ClientEntity_SnuffBox.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ClientSnuffBox_Neighbours.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

// Holds a box from its constructor to its destructor; the tree is gathered from it.
Tolva_EntityHashTable<ZT_ClientEntity_SnuffBox> ZT_ClientEntity_SnuffBox::s_xList(8);
Tolva_DynamicBVH<ZT_ClientEntity_SnuffBox> ZT_ClientEntity_SnuffBox::s_xBVHTree;
// True from the start, so the first tree request begins with a clear.
bool ZT_ClientEntity_SnuffBox::s_bListHasChanged = true;
// Update switches on this shared state, while UpdatePulse, the prompt and the interaction time go
// by the box's own m_uState.
ZT_SNUFFBOX_STATE ZT_ClientEntity_SnuffBox::s_eState = ZT_SNUFFBOX_OFF;
unsigned int ZT_ClientEntity_SnuffBox::s_uUserGuid = kuNoGuid;
unsigned int ZT_ClientEntity_SnuffBox::s_uOwnerGuid = kuNoGuid;
unsigned int ZT_ClientEntity_SnuffBox::s_eOwnerTeam = ZT_SnuffBox_Messages::kuNoTeam;
float ZT_ClientEntity_SnuffBox::s_fProgress = 0.0f;
float ZT_ClientEntity_SnuffBox::s_fCountdown = 0.0f;
float ZT_ClientEntity_SnuffBox::s_fCountdownEndTime = 0.0f;
float ZT_ClientEntity_SnuffBox::s_fTeamOwnershipColourParametric = 0.0f;
float ZT_ClientEntity_SnuffBox::s_fTeamCapturingColourParametric = 0.0f;
float ZT_ClientEntity_SnuffBox::s_fRespawningParametric = 0.0f;
float ZT_ClientEntity_SnuffBox::s_fInteractionStartTime = 0.0f;
float ZT_ClientEntity_SnuffBox::s_fCapturingParametric = 0.0f;
float ZT_ClientEntity_SnuffBox::s_fCaptureStartTime = 0.0f;
float ZT_ClientEntity_SnuffBox::s_fCaptureEndTime = 1.0f;
bool ZT_ClientEntity_SnuffBox::s_bHasBeenCollected = false;
bool ZT_ClientEntity_SnuffBox::s_bHasBeenStolen = false;
bool ZT_ClientEntity_SnuffBox::s_bMatchPointAwarded = false;
bool ZT_ClientEntity_SnuffBox::s_bHasBeenCaptured = false;
// The captured flag as the previous Update left it; Update compares the two to end the flag.
bool ZT_ClientEntity_SnuffBox::s_bCachedHasBeenCaptured = false;

namespace ZT_ClientEntity_SnuffBox_Local
{
namespace
{
// Held through the whole of GetSnuffBoxObjectBVH: the clear, the gathering and the refit work on
// the same tree and vector.
std::mutex g_xSnuffBoxTreeMutex;
// Kept between calls because a refit passes the vector as the last build gathered it.
std::vector<ZT_ClientEntity_SnuffBox*> g_apxTreeSnuffBoxes;
constexpr unsigned int kuUseSnuffboxText = Tolva_GetHashID("UseSnuffbox");
constexpr float kfFullProgress = 100.0f;

// Guards the cast to the enum: a number at or above ZT_SNUFFBOX_STATE_COUNT becomes
// ZT_SNUFFBOX_OFF. Only the shared state goes through here; m_uState keeps the number as received.
ZT_SNUFFBOX_STATE AsState(unsigned int uState)
{
    return uState < ZT_SNUFFBOX_STATE_COUNT ? static_cast<ZT_SNUFFBOX_STATE>(uState) : ZT_SNUFFBOX_OFF;
}
} // namespace
} // namespace ZT_ClientEntity_SnuffBox_Local

// ---- life ---------------------------------------------------------------------

ZT_ClientEntity_SnuffBox::ZT_ClientEntity_SnuffBox(unsigned int uGuid)
    : Tolva_Entity(kusClassID, uGuid), Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid), ZT_ClientEntity_PhysicalObject(kusClassID, uGuid)
{
    s_xList.InternalInsert(uGuid, this);
    s_bListHasChanged = true;
    // A new box starts its public state afresh; the stolen flag, the owner
    // team and the scoring window stay until a state change writes them.
    s_eState = ZT_SNUFFBOX_OFF;
    s_uUserGuid = s_uOwnerGuid = kuNoGuid;
    s_fProgress = s_fCountdown = s_fCountdownEndTime = 0.0f;
    s_fTeamOwnershipColourParametric = s_fTeamCapturingColourParametric = 0.0f;
    s_bHasBeenCollected = s_bMatchPointAwarded = false;
    AddToUpdateableList();
}

ZT_ClientEntity_SnuffBox::~ZT_ClientEntity_SnuffBox()
{
    // Takes the box out of the list before its memory goes, and the flag makes the next tree
    // request drop the nodes that point at it.
    s_xList.InternalErase(Tolva_Entity::GetGuid(), this);
    s_bListHasChanged = true;
}

// Makes a box from a create message that carries a payload; another message, or a failed
// allocation, gives null. The same message is then handed to the new box, which is returned
// whatever HandleMessage answers.
Tolva_Entity* ZT_ClientEntity_SnuffBox::Create(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload || !pxMessage->pData)
        return nullptr;
    ZT_ClientEntity_SnuffBox* const pxBox = new (std::nothrow) ZT_ClientEntity_SnuffBox(pxMessage->uEntityGuid);
    if (pxBox)
        pxBox->HandleMessage(pxMessage);
    return pxBox;
}

// Puts the class-wide state back to its initial values, including the stolen flag, owner team and
// scoring window that the constructor leaves alone. The list of boxes and the boxes' own fields
// are not touched.
void ZT_ClientEntity_SnuffBox::Test_Reset()
{
    s_bListHasChanged = true;
    s_eState = ZT_SNUFFBOX_OFF;
    s_uUserGuid = s_uOwnerGuid = kuNoGuid;
    s_eOwnerTeam = ZT_SnuffBox_Messages::kuNoTeam;
    s_fProgress = s_fCountdown = s_fCountdownEndTime = 0.0f;
    s_fTeamOwnershipColourParametric = s_fTeamCapturingColourParametric = s_fRespawningParametric = 0.0f;
    s_fInteractionStartTime = s_fCapturingParametric = s_fCaptureStartTime = 0.0f;
    s_fCaptureEndTime = 1.0f;
    s_bHasBeenCollected = s_bHasBeenStolen = s_bMatchPointAwarded = s_bHasBeenCaptured = s_bCachedHasBeenCaptured = false;
}

// Returns a copy, so later messages do not alter it. The values are matched to the members of
// Statics by position: the order here must follow its declaration, since two swapped floats or
// bools would still compile.
ZT_ClientEntity_SnuffBox::Statics ZT_ClientEntity_SnuffBox::GetStatics()
{
    return Statics{s_eState,
                   s_uUserGuid,
                   s_uOwnerGuid,
                   s_eOwnerTeam,
                   s_fProgress,
                   s_fCountdown,
                   s_fCountdownEndTime,
                   s_fTeamOwnershipColourParametric,
                   s_fTeamCapturingColourParametric,
                   s_fRespawningParametric,
                   s_fInteractionStartTime,
                   s_fCapturingParametric,
                   s_fCaptureStartTime,
                   s_fCaptureEndTime,
                   s_bHasBeenCollected,
                   s_bHasBeenStolen,
                   s_bMatchPointAwarded,
                   s_bHasBeenCaptured,
                   s_bCachedHasBeenCaptured};
}

// ---- the create data and the blueprint ------------------------------------------

bool ZT_ClientEntity_SnuffBox::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime)
{
    // The stream holds a byte count, that many bytes for the physical object, then the box's own
    // data. The physical object's part is copied out first and unpacked only once the box's data
    // has been read too. The box's own fields and the statics are written last, so a failure on
    // the way leaves them as they were.
    Tolva_RecordReader xIn(rxStream);
    unsigned int uPhysicalObjectBytes = 0;
    std::vector<unsigned char> aucPhysicalObject;
    // The count is checked against what the stream has left before it sizes the vector, so a
    // damaged count does not lead to a huge allocation.
    bool bRead = xIn.Read(uPhysicalObjectBytes) && xIn.HasRoomFor(uPhysicalObjectBytes, 1);
    if (bRead)
    {
        aucPhysicalObject.resize(uPhysicalObjectBytes);
        bRead = xIn.ReadBytes(aucPhysicalObject.data(), uPhysicalObjectBytes);
    }
    ZT_SnuffBox_CreateData xData;
    if (!bRead)
    {
        Tolva_CommandConsole::Printf("Snuff box %u: create data cut short; box unchanged\n", Tolva_Entity::GetGuid());
        return false;
    }
    if (!ZT_SnuffBox_CreateData::Read(xIn, Tolva_Entity::GetGuid(), xData))
        return false;
    // A count of zero means no physical object data: the base class's read is skipped and the box
    // still takes its own fields.
    if (uPhysicalObjectBytes != 0)
    {
        Tolva_BitUnpacker xUnpacker(aucPhysicalObject.data(), uPhysicalObjectBytes);
        if (!ZT_ClientEntity_PhysicalObject::ReadFromClientCreateStream(xUnpacker, fTime))
            return false;
    }
    m_uBlueprintHash = xData.uBlueprintHash;
    m_uInteractingPlayer = xData.uInteractingPlayer;
    m_uOwnerTeam = xData.uOwnerTeam;
    m_uBlockingMode = xData.uBlockingMode;
    m_uState = xData.uState;
    // The last player to interact counts as the owner; OnDetonated and Report rely on the same
    // meaning.
    s_uOwnerGuid = xData.uLastInteractingPlayer;
    s_fCaptureStartTime = xData.fScoringStart;
    s_fCaptureEndTime = xData.fScoringEnd;
    s_fCountdownEndTime = xData.fTimerEnd;
    s_uUserGuid = m_uInteractingPlayer;
    s_eState = ZT_ClientEntity_SnuffBox_Local::AsState(m_uState);
    s_eOwnerTeam = m_uOwnerTeam;
    // The colour parametrics are simply the team numbers as floats, so team 1 gives 1.0.
    s_fTeamOwnershipColourParametric = static_cast<float>(m_uOwnerTeam);
    s_fTeamCapturingColourParametric = static_cast<float>(GetInteractingPlayerTeam(m_uInteractingPlayer));
    return true;
}

void ZT_ClientEntity_SnuffBox::ReadBlueprint(Tolva_Blueprint const& rxBlueprint)
{
    // Each field's present value is passed as the fallback, so a parameter the blueprint lacks
    // leaves the field as it is.
    m_fPulsePeriod = rxBlueprint.GetParameterAsFloat(kuParamPulsePeriod, m_fPulsePeriod);
    m_fPulseFadeTime = rxBlueprint.GetParameterAsFloat(kuParamPulseFadeTime, m_fPulseFadeTime);
    m_fRespawnCountdownTime = rxBlueprint.GetParameterAsFloat(kuParamRespawnCountdown, m_fRespawnCountdownTime);
    m_fCaptureTime = rxBlueprint.GetParameterAsFloat(kuParamCaptureTime, m_fCaptureTime);
    m_fOwnTeamInteractionTime = rxBlueprint.GetParameterAsFloat(kuParamOwnTeamTime, m_fOwnTeamInteractionTime);
    m_fOtherTeamInteractionTime = rxBlueprint.GetParameterAsFloat(kuParamOtherTeamTime, m_fOtherTeamInteractionTime);
    m_fCountdownTime = rxBlueprint.GetParameterAsFloat(kuParamCountdown, m_fCountdownTime);
    m_fTagDuration = rxBlueprint.GetParameterAsFloat(kuParamTagDuration, m_fTagDuration);
    m_uSpawnedPromptText = rxBlueprint.GetParameterAsHash(kuParamSpawnedPrompt, m_uSpawnedPromptText);
    m_uOwnerPromptText = rxBlueprint.GetParameterAsHash(kuParamOwnerPrompt, m_uOwnerPromptText);
    m_uOtherPromptText = rxBlueprint.GetParameterAsHash(kuParamOtherPrompt, m_uOtherPromptText);
}

// ---- messages ----------------------------------------------------------------------

bool ZT_ClientEntity_SnuffBox::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    switch (pxMessage->usMsgID)
    {
    case kusMsgCreate:
    {
        // The base class goes first because the blueprint lookup needs m_uBlueprintHash, which the
        // create data sets. Without a blueprint the fields keep their present values.
        bool const bHandled = ZT_ClientEntity_PhysicalObject::HandleMessage(pxMessage);
        if (Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(kuBlueprintType, m_uBlueprintHash))
            ReadBlueprint(*pxBlueprint);
        // A timer that starts at the full period passes it on the first idle frame, wraps to zero
        // and so flashes at once instead of waiting a period.
        m_fPulseTimer = m_fPulsePeriod;
        return bHandled;
    }
    case ZT_SnuffBox_Messages::kusStartInteraction:
        // A message without a payload is ignored but still reported as handled, so it does not
        // fall through to the base class.
        if (pxMessage->pData)
            HandleStartInteraction(pxMessage);
        return true;
    case ZT_SnuffBox_Messages::kusEndInteraction:
        if (pxMessage->pData)
            HandleEndInteraction(pxMessage);
        return true;
    case ZT_SnuffBox_Messages::kusStateChange:
        if (pxMessage->pData)
            HandleStateChange(pxMessage);
        return true;
    default:
        return ZT_ClientEntity_PhysicalObject::HandleMessage(pxMessage);
    }
}

// Unlinks the player's actor from the box and, when that succeeds, ends the action indicator.
// kuNoGuid does nothing, so callers may pass m_uInteractingPlayer unchecked.
void ZT_ClientEntity_SnuffBox::ReleasePlayer(unsigned int uPlayerGuid) const
{
    ZT_ClientSnuffBox_Neighbours& rxWorld = ZT_ClientSnuffBox_Neighbours::Get();
    if (uPlayerGuid != kuNoGuid && rxWorld.SetActorSnuffBox(uPlayerGuid, kuNoGuid))
        rxWorld.EndIndicatingMove(kuIndicator);
}

void ZT_ClientEntity_SnuffBox::HandleStartInteraction(Tolva_Message const* pxMessage)
{
    ZT_Message_SnuffBoxStartInteraction xStart;
    if (!ZT_Message_SnuffBoxStartInteraction::Read(static_cast<unsigned char const*>(pxMessage->pData), pxMessage->uDataSize,
                                                   Tolva_Entity::GetGuid(), xStart))
        return;
    ZT_ClientSnuffBox_Neighbours& rxWorld = ZT_ClientSnuffBox_Neighbours::Get();
    // StartInteraction may already have recorded the local player. If the server names the same
    // player nothing is released; if it names another, the earlier claim is given up here.
    if (m_uInteractingPlayer != xStart.uPlayerInfoGuid)
        ReleasePlayer(m_uInteractingPlayer);
    m_uInteractingPlayer = xStart.uPlayerInfoGuid;
    // The player must be stored before this point: GetInteractionTime below looks up the team of
    // m_uInteractingPlayer. The indicator is started for the local player alone, and only if the
    // actor could be linked.
    if (rxWorld.SetActorSnuffBox(m_uInteractingPlayer, Tolva_Entity::GetGuid()) && rxWorld.IsLocalPlayer(m_uInteractingPlayer))
    {
        // The indicator runs on the local scaled clock, whereas s_fInteractionStartTime takes the
        // message's time, because Update measures it against the server clock.
        float const fStart = rxWorld.GetLocalScaledTime();
        rxWorld.StartIndicatingAction(kuIndicator, fStart, fStart + GetInteractionTime(), ZT_ClientEntity_SnuffBox_Local::kuUseSnuffboxText);
    }
    s_fInteractionStartTime = pxMessage->fTime;
}

void ZT_ClientEntity_SnuffBox::HandleEndInteraction(Tolva_Message const* pxMessage)
{
    ZT_Message_SnuffBoxEndInteraction xEnd;
    if (!ZT_Message_SnuffBoxEndInteraction::Read(static_cast<unsigned char const*>(pxMessage->pData), pxMessage->uDataSize,
                                                 Tolva_Entity::GetGuid(), xEnd))
        return;
    m_uBlockingMode = xEnd.uBlockingMode;
    // The release needs the guid, so it comes before the field is cleared.
    ReleasePlayer(m_uInteractingPlayer);
    m_uInteractingPlayer = kuNoGuid;
}

// Takes over the server's new state. The previous team and state are saved before the fields
// change, because the cases tell a capture from a resumed scoring, and a new fuse from a running
// one, by comparing old with new. m_uInteractingPlayer is left to the start and end messages; only
// the shared s_uUserGuid is set here.
void ZT_ClientEntity_SnuffBox::HandleStateChange(Tolva_Message const* pxMessage)
{
    ZT_Message_SnuffBoxStateChange xChange;
    if (!ZT_Message_SnuffBoxStateChange::Read(static_cast<unsigned char const*>(pxMessage->pData), pxMessage->uDataSize,
                                              Tolva_Entity::GetGuid(), xChange))
        return;
    ZT_ClientSnuffBox_Neighbours& rxWorld = ZT_ClientSnuffBox_Neighbours::Get();
    // Both flags concern the last interacting player, not the one interacting now.
    bool const bOwnerInfo = rxWorld.HasPlayerInfo(xChange.uLastInteractingPlayer);
    bool const bOwnerActor = bOwnerInfo && rxWorld.HasActor(xChange.uLastInteractingPlayer);
    s_uUserGuid = xChange.uInteractingPlayer;
    s_uOwnerGuid = xChange.uLastInteractingPlayer;
    m_uBlockingMode = xChange.uBlockingMode;
    unsigned int const uPreviousTeam = m_uOwnerTeam;
    unsigned int const uPreviousState = m_uState;
    m_uOwnerTeam = xChange.uOwnerTeam;
    s_fTeamOwnershipColourParametric = static_cast<float>(m_uOwnerTeam);
    s_fTeamCapturingColourParametric = static_cast<float>(GetInteractingPlayerTeam(xChange.uInteractingPlayer));
    float const fTime = pxMessage->fTime;
    switch (xChange.uState)
    {
    case ZT_SNUFFBOX_RESPAWN_COUNTDOWN:
        // Counted from the message's time, not its arrival: sent at 100 with a countdown of 5, it
        // ends at 105 even if it is handled at 100.2.
        s_fCountdownEndTime = fTime + m_fRespawnCountdownTime;
        break;
    case ZT_SNUFFBOX_SPAWNED:
        rxWorld.RaiseStatEvent(kuStatSpawned);
        break;
    case ZT_SNUFFBOX_SCORING:
        OnScoring(xChange, uPreviousTeam, bOwnerActor);
        Report(ZT_SNUFFBOX_SCORING);
        break;
    case ZT_SNUFFBOX_COUNTDOWN:
        // From an interaction during the fuse the fuse keeps running.
        if (uPreviousState != ZT_SNUFFBOX_INTERACTING_COUNTDOWN)
        {
            s_fCountdownEndTime = fTime + m_fCountdownTime;
            // Starts the period in which Update tags the opposition for the owning team.
            m_fTagTimer = m_fTagDuration;
        }
        // UpdatePulse computes progress during scoring only, so it is pinned to 100 here and holds
        // through the fuse.
        s_fProgress = ZT_ClientEntity_SnuffBox_Local::kfFullProgress;
        break;
    case ZT_SNUFFBOX_INTERACTING_COUNTDOWN:
        // Scoring ended during an interaction: the server starts the fuse now.
        if (uPreviousState == ZT_SNUFFBOX_INTERACTING_SCORING)
            s_fCountdownEndTime = fTime + m_fCountdownTime;
        break;
    case ZT_SNUFFBOX_COLLECTED:
        // Without player info for the last player, both flags keep their earlier values.
        if (bOwnerInfo)
        {
            // Collected if ownership stayed with the same team, stolen if it changed: from team 0
            // to team 1 is stolen.
            s_bHasBeenCollected = uPreviousTeam == m_uOwnerTeam;
            s_bHasBeenStolen = !s_bHasBeenCollected;
        }
        Report(ZT_SNUFFBOX_COLLECTED);
        break;
    case ZT_SNUFFBOX_DETONATED:
        OnDetonated(bOwnerActor);
        Report(ZT_SNUFFBOX_DETONATED);
        break;
    default:
        break;
    }
    // The new state is stored after the switch, and for states without a case too.
    OnStateChange(xChange.uState);
}

// Takes the scoring window in any case, but treats the change as a capture only when the owner
// team differs. A return to scoring after an interaction that changed nothing therefore raises no
// events.
void ZT_ClientEntity_SnuffBox::OnScoring(ZT_Message_SnuffBoxStateChange const& rxChange, unsigned int uPreviousTeam, bool bOwnerActor)
{
    s_fCaptureStartTime = rxChange.fScoringStart;
    s_fCaptureEndTime = rxChange.fScoringEnd;
    if (uPreviousTeam == m_uOwnerTeam)
        return;
    s_bHasBeenCaptured = true;
    // The captured flag above is set regardless; the stat events need the capturing player's
    // actor.
    if (!bOwnerActor)
        return;
    ZT_ClientSnuffBox_Neighbours& rxWorld = ZT_ClientSnuffBox_Neighbours::Get();
    if (rxWorld.IsLocalPlayer(rxChange.uLastInteractingPlayer))
    {
        rxWorld.BeginXPAward();
        // A box nobody owned counts as a first capture, otherwise as a recapture. The recapture
        // reports s_fProgress as it stood under the former owner, since the new window is not
        // applied to it before the next Update.
        if (uPreviousTeam == ZT_SnuffBox_Messages::kuNoTeam)
            rxWorld.RaiseStatEvent(kuStatFirstCapture);
        else
            rxWorld.RaiseStatEventWithFloat(kuStatRecapture, kuAttrProgress, s_fProgress);
        rxWorld.RaiseStatEvent(kuStatCaptured);
        rxWorld.EndXPAward();
        return;
    }
    unsigned int const uLocalTeam = rxWorld.GetPlayerTeam(rxWorld.GetLocalPlayer());
    // For a local player who did not make the capture: raised when their own team lost the box.
    // With the box going from team 0 to team 1, a player of team 0 gets it and one of team 1 does
    // not.
    if (uLocalTeam == uPreviousTeam && uLocalTeam != m_uOwnerTeam)
        rxWorld.RaiseStatEvent(kuStatLostBox);
}

void ZT_ClientEntity_SnuffBox::OnDetonated(bool bOwnerActor)
{
    // Set before the early return, so the point is recorded even when the local player has no info
    // or actor.
    s_bMatchPointAwarded = true;
    ZT_ClientSnuffBox_Neighbours& rxWorld = ZT_ClientSnuffBox_Neighbours::Get();
    unsigned int const uLocal = rxWorld.GetLocalPlayer();
    if (!rxWorld.HasPlayerInfo(uLocal) || !rxWorld.HasActor(uLocal))
        return;
    unsigned int uStinger = kuStingerLose;
    if (rxWorld.GetPlayerTeam(uLocal) == m_uOwnerTeam)
    {
        rxWorld.BeginXPAward();
        // The attribute is true only if the local player was the last to interact and has an
        // actor; team mates get the same event with false. It reads s_uOwnerGuid, which
        // HandleStateChange has already updated.
        rxWorld.RaiseStatEventWithBool(kuStatDetonatedOwn, kuAttrByLocalPlayer, bOwnerActor && rxWorld.IsLocalPlayer(s_uOwnerGuid));
        rxWorld.EndXPAward();
        uStinger = kuStingerWin;
    }
    else
        rxWorld.RaiseStatEvent(kuStatDetonatedOther);
    rxWorld.PlayStinger(uStinger);
}

// Sends s_uOwnerGuid along, so it must be called after that guid has been taken from the message.
void ZT_ClientEntity_SnuffBox::Report(unsigned int uState) const
{
    ZT_ClientSnuffBox_Neighbours::Get().ReportStateChanged(s_uOwnerGuid, GetCurrentPosition(), uState);
}

// m_uState keeps the raw number and s_eState the bounded one. For a number beyond the enum,
// Update's switch sees ZT_SNUFFBOX_OFF while the range tests on m_uState see the number itself.
// m_uOwnerTeam must be set beforehand, as it is copied here.
void ZT_ClientEntity_SnuffBox::OnStateChange(unsigned int uState)
{
    m_uState = uState;
    s_eState = ZT_ClientEntity_SnuffBox_Local::AsState(uState);
    s_eOwnerTeam = m_uOwnerTeam;
}

// ---- the local player's interaction -------------------------------------------------

void ZT_ClientEntity_SnuffBox::SendRequest(unsigned short usMsgID, unsigned char const* pucPayload, unsigned int uBytes) const
{
    // Without a free message the request is lost; the box still follows the
    // local player, and the server's next messages put it right.
    ZT_ClientSnuffBox_Neighbours::Get().Send(usMsgID, Tolva_Entity::GetGuid(), pucPayload, uBytes);
}

// Claims a free, unblocked box for the player at once, without waiting for the server's answer. A
// player who already holds it gets true and no second request is sent; if another holds it the
// answer is false.
bool ZT_ClientEntity_SnuffBox::StartInteraction(unsigned int uPlayerGuid)
{
    if (!IsBlocked(uPlayerGuid) && m_uInteractingPlayer == kuNoGuid)
    {
        ZT_Message_SnuffBoxStartInteraction xStart;
        xStart.uPlayerInfoGuid = uPlayerGuid;
        unsigned char aucPayload[ZT_Message_SnuffBoxStartInteraction::kuBytes];
        xStart.Write(aucPayload);
        SendRequest(ZT_SnuffBox_Messages::kusStartInteraction, aucPayload, sizeof aucPayload);
        m_uInteractingPlayer = uPlayerGuid;
    }
    return m_uInteractingPlayer == uPlayerGuid;
}

void ZT_ClientEntity_SnuffBox::AbortInteraction()
{
    // With nobody interacting there is nothing to abort, so no message goes out. Otherwise the box
    // is free locally at once, and the request carries no payload.
    if (m_uInteractingPlayer == kuNoGuid)
        return;
    SendRequest(ZT_SnuffBox_Messages::kusAbortInteraction, nullptr, 0);
    m_uInteractingPlayer = kuNoGuid;
    ZT_ClientSnuffBox_Neighbours::Get().EndIndicatingMove(kuIndicator);
}

// Mode 3 blocks everyone, mode 1 the owning team, mode 2 everyone outside it, and other values
// nobody. With owner team 1 and mode 2, a player of team 0 is blocked and one of team 1 is not.
bool ZT_ClientEntity_SnuffBox::IsBlocked(unsigned int uPlayerGuid) const
{
    unsigned int const uTeam = GetInteractingPlayerTeam(uPlayerGuid);
    return m_uBlockingMode == 3 || (m_uBlockingMode == 1 && uTeam == m_uOwnerTeam) || (m_uBlockingMode == 2 && uTeam != m_uOwnerTeam);
}

void ZT_ClientEntity_SnuffBox::UpdatePrompt(unsigned int uPlayerGuid) const
{
    // A blocked player gets no prompt. Besides the spawned state only scoring and countdown offer
    // one, with a text chosen by whether the player's team owns the box.
    if (IsBlocked(uPlayerGuid))
        return;
    unsigned int uText = 0;
    if (m_uState == ZT_SNUFFBOX_SPAWNED)
        uText = m_uSpawnedPromptText;
    else if (m_uState == ZT_SNUFFBOX_SCORING || m_uState == ZT_SNUFFBOX_COUNTDOWN)
        uText = GetInteractingPlayerTeam(uPlayerGuid) == m_uOwnerTeam ? m_uOwnerPromptText : m_uOtherPromptText;
    else
        return;
    ZT_ClientSnuffBox_Neighbours::Get().QueueActionPrompt(kuActionPrompt, kuTextPage, uText);
}

// Seconds the present interaction takes, used as the length of the indicator. Zero outside the
// interaction states.
float ZT_ClientEntity_SnuffBox::GetInteractionTime() const
{
    if (m_uState == ZT_SNUFFBOX_CAPTURING)
        return m_fCaptureTime;
    // Relies on the order of the enum: a state inserted between these two would be given an
    // interaction time as well.
    if (m_uState < ZT_SNUFFBOX_CHANGING_OWNERSHIP || m_uState > ZT_SNUFFBOX_INTERACTING_COUNTDOWN)
        return 0.0f;
    unsigned int const uTeam = GetInteractingPlayerTeam(m_uInteractingPlayer);
    // Only teams 0 and 1 have a time; another number gives 0.
    if (uTeam > 1)
        return 0.0f;
    return uTeam == m_uOwnerTeam ? m_fOwnTeamInteractionTime : m_fOtherTeamInteractionTime;
}

unsigned int ZT_ClientEntity_SnuffBox::GetInteractingPlayerTeam(unsigned int uPlayerGuid) const
{
    return ZT_ClientSnuffBox_Neighbours::Get().GetPlayerTeam(uPlayerGuid);
}

// ---- the frame -----------------------------------------------------------------------

void ZT_ClientEntity_SnuffBox::UpdatePulse(float fNow, float fDt)
{
    // Percentage of the scoring window that has passed: for a window from 100 to 160, at 130 it is
    // 30 * 100 / 60 = 50. A time before the start counts as 0, and the divisor is at least 1, so
    // an empty or reversed window cannot divide by zero.
    if (m_uState == ZT_SNUFFBOX_SCORING)
        s_fProgress = std::max(fNow - s_fCaptureStartTime, 0.0f) * ZT_ClientEntity_SnuffBox_Local::kfFullProgress /
                      std::max(s_fCaptureEndTime - s_fCaptureStartTime, 1.0f);
    // From scoring to the interrupted fuse, in enum order, the pulse stays fully lit. The timer is
    // parked at the full period so that pulsing starts again with a flash.
    if (m_uState >= ZT_SNUFFBOX_SCORING && m_uState <= ZT_SNUFFBOX_INTERACTING_COUNTDOWN)
    {
        m_fPulseValue = 1.0f;
        m_fPulseTimer = m_fPulsePeriod;
        return;
    }
    if (m_uState == ZT_SNUFFBOX_DETONATED)
    {
        m_fPulseValue = 0.0f;
        return;
    }
    // The timer runs from 0 to the period and restarts. With a period of 2 and a fade of 0.5, the
    // pulse is 1 at the restart, 0.5 after 0.25 s and dark from 0.5 s until the next restart. A
    // period of 0 restarts it on every frame and so keeps it lit.
    m_fPulseTimer += fDt;
    if (m_fPulseTimer > m_fPulsePeriod)
        m_fPulseTimer = 0.0f;
    // A fade of no length leaves the pulse dark between flashes.
    float const fFaded = m_fPulseFadeTime > 0.0f ? m_fPulseTimer / m_fPulseFadeTime : (m_fPulseTimer > 0.0f ? 1.0f : 0.0f);
    // The clamp holds the pulse at 0 for the rest of the period once the fade is over.
    m_fPulseValue = 1.0f - std::clamp(fFaded, 0.0f, 1.0f);
}

void ZT_ClientEntity_SnuffBox::Update()
{
    // End times and start times come from message times, so they are compared with the server
    // clock; the pulse and tag timers count down or up by frame time.
    float const fNow = Tolva_Timers::GetServerAbsoluteTime();
    float const fDt = Tolva_Timers::GetActualFrameTime();
    UpdatePulse(fNow, fDt);
    // Tested before the subtraction, so the frame in which the timer runs out still tags. The
    // timer runs down whichever team the local player is in, but only the owning team tags.
    if (m_fTagTimer > 0.0f)
    {
        m_fTagTimer -= fDt;
        ZT_ClientSnuffBox_Neighbours& rxWorld = ZT_ClientSnuffBox_Neighbours::Get();
        unsigned int const uLocal = rxWorld.GetLocalPlayer();
        if (rxWorld.HasPlayerInfo(uLocal) && rxWorld.GetPlayerTeam(uLocal) == m_uOwnerTeam)
            rxWorld.TagAllOppositionPlayers();
    }
    switch (s_eState)
    {
    case ZT_SNUFFBOX_RESPAWN_COUNTDOWN:
        s_fCountdown = std::max(s_fCountdownEndTime - fNow, 0.0f);
        // Falls from 1 to 0 as the respawn nears: 2 s left of 5 gives 0.4. A respawn time of zero
        // gives 0 instead of a division by zero.
        s_fRespawningParametric = m_fRespawnCountdownTime > 0.0f ? s_fCountdown / m_fRespawnCountdownTime : 0.0f;
        break;
    case ZT_SNUFFBOX_COUNTDOWN:
    case ZT_SNUFFBOX_INTERACTING_COUNTDOWN:
        s_fCountdown = std::max(s_fCountdownEndTime - fNow, 0.0f);
        break;
    case ZT_SNUFFBOX_CAPTURING:
    case ZT_SNUFFBOX_CHANGING_OWNERSHIP:
        // The part of the capture time gone since the start message, for both states: 1.5 s of 3
        // gives 0.5.
        s_fCapturingParametric = m_fCaptureTime > 0.0f ? (fNow - s_fInteractionStartTime) / m_fCaptureTime : 0.0f;
        break;
    default:
        break;
    }
    // Makes the captured flag last from one Update to the next. The first Update after a capture
    // finds the cached copy false and sets it; the second finds both true and clears both. Testing
    // before copying matters: the other way round, the flag would be cleared in the first Update.
    if (s_bHasBeenCaptured && s_bCachedHasBeenCaptured)
        s_bHasBeenCaptured = false;
    s_bCachedHasBeenCaptured = s_bHasBeenCaptured;
}

// ---- boxes and the tree -----------------------------------------------------------------

void ZT_ClientEntity_SnuffBox::GetLocalBoundingBox(Tolva_Bounding_Box& rxBox) const
{
    // Centred on the origin, in the box's own space; the half extents reach equally far both ways.
    rxBox = Tolva_Bounding_Box(Tolva_Vector_3(0.0f, 0.0f, 0.0f) - m_xHalfExtents, m_xHalfExtents);
}

// The same extents moved to the current position, with no rotation applied; this is the box the
// tree stores.
void ZT_ClientEntity_SnuffBox::GetLineOfSightAABB(Tolva_Bounding_Box& rxBox) const
{
    Tolva_Vector_3 const& rxCentre = GetCurrentPosition();
    rxBox = Tolva_Bounding_Box(rxCentre - m_xHalfExtents, rxCentre + m_xHalfExtents);
}

Tolva_DynamicBVH<ZT_ClientEntity_SnuffBox> const& ZT_ClientEntity_SnuffBox::GetSnuffBoxObjectBVH()
{
    using namespace ZT_ClientEntity_SnuffBox_Local;
    // Taken before the change flag is read, so two callers cannot both clear and rebuild the tree.
    std::lock_guard<std::mutex> xLock(g_xSnuffBoxTreeMutex);
    // A box was made or deleted since the last request. The old tree may point at a deleted box,
    // so it is cleared rather than refitted.
    if (s_bListHasChanged)
    {
        s_xBVHTree.Clear();
        s_bListHasChanged = false;
    }
    // A refit moves the boxes the tree holds: the list is gathered only for a build.
    if (!s_xBVHTree.HasTree() || s_xBVHTree.GetRefitCount() >= Tolva_DynamicBVH<ZT_ClientEntity_SnuffBox>::kuRefitsBeforeRebuild)
    {
        // Destroyed boxes are left out. One destroyed after a build stays in the tree until the
        // next build, which comes when the list changes or enough refits have been counted.
        g_apxTreeSnuffBoxes.clear();
        for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_SnuffBox> xIt(s_xList, true); xIt.GetCurrent(); xIt.Next())
            if (!xIt.GetCurrent()->IsDestroyed())
                g_apxTreeSnuffBoxes.push_back(xIt.GetCurrent());
    }
    // Supplies the world box of an entry, so a refit picks up the positions as they are now.
    s_xBVHTree.CreateOrRefit(g_apxTreeSnuffBoxes, Tolva_Timers::GetFrameNumber(), [](ZT_ClientEntity_SnuffBox& rxBox) {
        Tolva_Bounding_Box xBox;
        rxBox.GetLineOfSightAABB(xBox);
        return xBox;
    });
    return s_xBVHTree;
}
