// The server snuff box's life, its blueprint, its messages and the override
// command; the state machine is in ZT_ServerEntity_SnuffBox_States.cpp.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ServerEntity_SnuffBox.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_SnuffBox_Neighbours.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_ListMembership.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

// Makes snuff boxes from blueprints, keeps each in one shared table for as long as the object
// exists, and turns client requests into state changes. A box is placed, given its blueprint's
// numbers and only then announced, since the create stream carries its members. Start and abort
// requests are checked against the player's machine before they reach EnterState, whose timers and
// rules use the values read here. Replies go out through one guaranteed send to the client
// entities. The console command steps a static override, which the next box made uses in place of
// the mode's choice.
Tolva_EntityHashTable<ZT_ServerEntity_SnuffBox> ZT_ServerEntity_SnuffBox::s_xList(8);

namespace ZT_ServerEntity_SnuffBox_Local
{
namespace
{
constexpr unsigned int kuSnuffBoxOff = Tolva_GetHashID("off");
constexpr wchar_t kwszOverrideCommand[] = L"ZT.Multiplayer.SnuffBox.BlueprintOverride";

// Left squared to spare a square root, so the caller must square its limit too: an offset of (2,
// 2, 1) gives 4 + 4 + 1 = 9, which is just within a reach of 3.
float SnuffBoxDistanceSqd(Tolva_Vector_3 const& a, Tolva_Vector_3 const& b)
{
    Tolva_Vector_3 const d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}
} // namespace
} // namespace ZT_ServerEntity_SnuffBox_Local

// ---------------------------------------------------------------------------
// Life

ZT_ServerEntity_SnuffBox::ZT_ServerEntity_SnuffBox(unsigned int uGuid)
    : Tolva_ServerEntity_PhysicalObject(kusClassID, uGuid), ZT_ServerEntity_PhysicalObject(kusClassID, uGuid)
{
    // The table is given this very pointer, so the destructor has to take it out again; otherwise
    // Find and DestroyAll could reach a deleted box.
    Tolva_Entity_ListMembership<ZT_ServerEntity_SnuffBox>::JoinTable(s_xList, this, "snuff box");
}

ZT_ServerEntity_SnuffBox::~ZT_ServerEntity_SnuffBox() { Tolva_Entity_ListMembership<ZT_ServerEntity_SnuffBox>::LeaveTable(s_xList, this); }

// A box made here has no container or spawner and keeps the member defaults, such as a scoring
// duration of 10 seconds, until InitialiseFromBlueprint runs. The result is null when memory runs
// out.
Tolva_Entity_Server* ZT_ServerEntity_SnuffBox::Create(unsigned int uGuid) { return new (std::nothrow) ZT_ServerEntity_SnuffBox(uGuid); }

ZT_ServerEntity_SnuffBox* ZT_ServerEntity_SnuffBox::Create(unsigned int uGuid, Tolva_Vector_3 const& rxPosition,
                                                           Tolva_Matrix_3x3 const& rxOrientation, unsigned int uSpawnerGuid)
{
    // The mode blueprint must exist even when an override is set, because this test comes before
    // the override is looked at.
    Tolva_Blueprint const* const pxMode = Tolva_Blueprint_System::GetBlueprintByHashID(kuModeBlueprintType, kuModeBlueprint);
    if (!pxMode)
    {
        Tolva_CommandConsole::Printf("Snuff box: no capture-box mode blueprint; no box made\n");
        return nullptr;
    }
    // A set override wins over the mode's parameter. If its hash finds no blueprint the call ends
    // without a box; it does not fall back to the mode's choice.
    unsigned int const uBlueprint = s_uBlueprintOverride ? s_uBlueprintOverride : pxMode->GetParameterAsHash(kuParamBoxBlueprint, 0u);
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(kuBlueprintType, uBlueprint);
    if (!pxBlueprint)
    {
        Tolva_CommandConsole::Printf("Snuff box: no box blueprint 0x%08X; no box made\n", uBlueprint);
        return nullptr;
    }
    // Both blueprints have been found by now, so a missing one leaves no half-made box to undo.
    ZT_ServerEntity_SnuffBox* const pxBox = new (std::nothrow) ZT_ServerEntity_SnuffBox(uGuid);
    if (!pxBox)
        return nullptr;
    // The place must be set before InitialiseFromBlueprint, which creates the container at the
    // box's current position and orientation.
    pxBox->SetPosition(rxPosition);
    pxBox->SetOrientation(rxOrientation);
    pxBox->SetBlueprint(kuBlueprintType, uBlueprint);
    pxBox->InitialiseFromBlueprint(*pxBlueprint);
    pxBox->m_uSpawnerGuid = uSpawnerGuid;
    pxBox->SetNeverUpdateClient();
    pxBox->m_uBoxBlueprintHash = uBlueprint;
    // Announced last, so that the blueprint hash, position and state the clients are told are
    // already final.
    pxBox->MakeCreateMessage(kuNoGuid, true);
    return pxBox;
}

void ZT_ServerEntity_SnuffBox::DestroyAll()
{
    // The live boxes are gathered first and destroyed afterwards, so nothing Destroy does can
    // disturb the walk through the table.
    std::vector<ZT_ServerEntity_SnuffBox*> apxBoxes;
    s_xList.ForEach([&](ZT_ServerEntity_SnuffBox* pxBox) {
        if (!pxBox->IsDestroyed())
            apxBoxes.push_back(pxBox);
    });
    for (ZT_ServerEntity_SnuffBox* pxBox : apxBoxes)
        pxBox->Destroy();
}

void ZT_ServerEntity_SnuffBox::Destroy()
{
    SetThisAndClientsAsDestroyed();
    // The container is a separate entity that the box created, so it has to be destroyed here.
    // Resetting the guid afterwards keeps a second Destroy from asking for the same container
    // again.
    if (m_uContainerGuid != kuNoGuid)
        ZT_SnuffBox_Neighbours::Get().DestroyContainer(m_uContainerGuid);
    m_uContainerGuid = kuNoGuid;
}

// ---------------------------------------------------------------------------
// Blueprint

void ZT_ServerEntity_SnuffBox::InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint)
{
    using ZT_ServerEntity_SnuffBox_Local::kuSnuffBoxOff;
    ZT_ServerEntity_PhysicalObject::InitialiseFromBlueprint(rxBlueprint);
    unsigned int const uContainer = rxBlueprint.GetParameterAsHash(kuParamContainer, 0u);
    // The container is made at most once: a second initialisation finds the guid set and only
    // reads the numbers again. A container hash of 0 means the box has none, and EnterState then
    // skips its container step.
    if (m_uContainerGuid == kuNoGuid && uContainer != 0)
        m_uContainerGuid =
            ZT_SnuffBox_Neighbours::Get().CreateContainer(uContainer, kuSnuffBoxOff, kuSnuffBoxOff, GetPosition(), Tolva_Quat(GetOrientation()));
    ReadTimes(rxBlueprint);
    ReadRules(rxBlueprint);
}

void ZT_ServerEntity_SnuffBox::ReadTimes(Tolva_Blueprint const& rxBlueprint)
{
    m_fMaxWindowShift = rxBlueprint.GetParameterAsFloat(kuParamMaxWindowShift, 10.0f);
    m_fCountdownTime = rxBlueprint.GetParameterAsFloat(kuParamCountdownTime, 20.0f);
    m_fArmingTime = rxBlueprint.GetParameterAsFloat(kuParamArmingTime, 10.0f);
    m_fCaptureTime = rxBlueprint.GetParameterAsFloat(kuParamCaptureTime, 1.0f);
    m_fOwnTeamTime = rxBlueprint.GetParameterAsFloat(kuParamOwnTeamTime, 1.0f);
    m_fOtherTeamTime = rxBlueprint.GetParameterAsFloat(kuParamOtherTeamTime, 3.0f);
    m_fRespawnTime = rxBlueprint.GetParameterAsFloat(kuParamRespawnTime, 5.0f);
    m_fSpawningTime = rxBlueprint.GetParameterAsFloat(kuParamSpawningTime, 5.0f);
    m_fRemovalTime = rxBlueprint.GetParameterAsFloat(kuParamRemovalTime, 5.0f);
    m_fInnerRadius = rxBlueprint.GetParameterAsFloat(kuParamInnerRadius, 10.0f);
    m_fOuterRadius = rxBlueprint.GetParameterAsFloat(kuParamOuterRadius, 50.0f);
    m_fDamage = rxBlueprint.GetParameterAsFloat(kuParamDamage, 1000.0f);
    m_fImpulse = rxBlueprint.GetParameterAsFloat(kuParamImpulse, 100.0f);
    m_fArtilleryDelay = rxBlueprint.GetParameterAsFloat(kuParamArtilleryDelay, 0.0f);
    // The scoring duration: whole seconds drawn in [min, max(max, min)].
    long long const llMax = std::max(0, rxBlueprint.GetParameterAsInt(kuParamScoringMax, 100));
    // The minimum is read as unsigned and may exceed the int range, hence the 64-bit arithmetic.
    // When it is absent it equals the maximum, which gives a fixed duration.
    long long const llMin = rxBlueprint.GetParameterAsUInt(kuParamScoringMin, static_cast<unsigned int>(llMax));
    long long const llHi = std::max(llMax, llMin);
    long long const llRange = llHi - llMin + 1 > 1 ? llHi - llMin + 1 : 1;
    long long const llDraw = static_cast<long long>(ZT_SnuffBox_Neighbours::Get().NextRandom() >> 1);
    // With a minimum of 30 and a maximum of 60 the range is 31, so a draw of 45 gives 30 + 45 % 31
    // = 44 seconds. With a minimum of 40 and a maximum of 20 the upper end becomes 40, the range 1
    // and the result 40.
    long long const llSeconds = llMin + llDraw % llRange;
    // Zero seconds becomes one, so the scoring window is never empty. The draw happens once per
    // initialisation, and EnterScoring adds it to the time of the first capture.
    m_fScoringDuration = llSeconds == 0 ? 1.0f : static_cast<float>(llSeconds);
}

void ZT_ServerEntity_SnuffBox::ReadRules(Tolva_Blueprint const& rxBlueprint)
{
    m_uDamageType = rxBlueprint.GetParameterAsHash(kuParamDamageType, 0u);
    m_bMatchPoint = rxBlueprint.GetParameterAsBool(kuParamMatchPoint, false);
    m_bStealBonus = rxBlueprint.GetParameterAsBool(kuParamStealBonus, true);
    m_bOwnTeamArms = rxBlueprint.GetParameterAsBool(kuParamOwnTeamArms, false);
    m_bOtherTeamArms = rxBlueprint.GetParameterAsBool(kuParamOtherTeamArms, false);
    // This is a one-shot flag as well as a rule: UpdateFuseTimer clears it once the strike is
    // called, and reading the blueprint again would set it anew.
    m_bArtilleryPending = rxBlueprint.GetParameterAsBool(kuParamArtillery, false);
    // Decides what an interaction during scoring leads to: a change of owner when true, otherwise
    // collecting or arming. EnterScoring turns it into the next interaction state and the blocking
    // mode.
    m_bOwnershipChange = rxBlueprint.GetParameterAsBool(kuParamOwnershipChange, false);
    m_uFirstCapturePoints = rxBlueprint.GetParameterAsUInt(kuParamFirstCapturePoints, 0u);
    m_uCollectPoints = rxBlueprint.GetParameterAsUInt(kuParamCollectPoints, 0u);
    m_uOtherTeamPoints = rxBlueprint.GetParameterAsUInt(kuParamOtherTeamPoints, 0u);
}

// ---------------------------------------------------------------------------
// The override command

void ZT_ServerEntity_SnuffBox::CreateConsoleVars()
{
    // Removing first lets this be called repeatedly without registering the command twice.
    RemoveConsoleVars();
    Tolva_CommandConsole::AddCmd(ZT_ServerEntity_SnuffBox_Local::kwszOverrideCommand, &BlueprintOverrideCommand);
}

void ZT_ServerEntity_SnuffBox::RemoveConsoleVars() { Tolva_CommandConsole::RemoveCmd(ZT_ServerEntity_SnuffBox_Local::kwszOverrideCommand); }

// With the help flag it reports the current override and changes nothing; otherwise it moves the
// override one step through the child blueprints. Boxes that already exist keep the blueprint they
// were made with.
bool ZT_ServerEntity_SnuffBox::BlueprintOverrideCommand(bool bHelp)
{
    if (bHelp)
    {
        if (Tolva_Blueprint const* const pxOverride = Tolva_Blueprint_System::GetBlueprintByHashID(kuBlueprintType, s_uBlueprintOverride))
        {
            char const* const szName = pxOverride->GetParameterAsConstString(kuParamDescription, nullptr);
            Tolva_CommandConsole::Printf("%s", szName ? szName : "Not set");
        }
        return true;
    }
    unsigned int const uCount = Tolva_Blueprint_System::GetNumChildBlueprints(kuBlueprintType, kuModeBlueprint, false);
    unsigned int uNext = 0;
    // An override no longer among the children starts again from the first.
    for (unsigned int u = 0; s_uBlueprintOverride != 0 && u < uCount; ++u)
    {
        Tolva_Blueprint const* const pxChild = Tolva_Blueprint_System::GetChildBlueprint(kuBlueprintType, kuModeBlueprint, false, u);
        if (pxChild && pxChild->GetHashID() == s_uBlueprintOverride)
        {
            // The step wraps round: with three children, an override at index 1 leads to 2, and
            // one at index 2 leads to (2 + 1) % 3 = 0.
            uNext = (u + 1) % uCount;
            break;
        }
    }
    // Without children the override stays as it was, and a null child leaves it alone too.
    if (Tolva_Blueprint const* const pxNext = uCount ? Tolva_Blueprint_System::GetChildBlueprint(kuBlueprintType, kuModeBlueprint, false, uNext)
                                                     : nullptr)
        s_uBlueprintOverride = pxNext->GetHashID();
    return true;
}

// ---------------------------------------------------------------------------
// Messages

void ZT_ServerEntity_SnuffBox::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    // The base class's data goes first, so the reading side has to take it in the same order.
    ZT_ServerEntity_PhysicalObject::WriteToClientCreateStream(rxStream);
    ZT_SnuffBox_CreateData xData;
    xData.uBlueprintHash = m_uBoxBlueprintHash;
    xData.uInteractingPlayer = m_uInteractingPlayer;
    xData.uLastInteractingPlayer = m_uLastInteractingPlayer;
    xData.fScoringStart = m_fScoringStart;
    xData.fScoringEnd = m_fScoringEnd;
    xData.uOwnerTeam = m_uOwnerTeam;
    xData.uBlockingMode = m_uBlockingMode;
    xData.uState = m_uState;
    bool const bFuse = m_uState == ZT_SNUFFBOX_COUNTDOWN || m_uState == ZT_SNUFFBOX_INTERACTING_COUNTDOWN;
    // Sent as an end time on the server clock, not as time left, so a delay on the way does not
    // stretch it. The two countdown states send the fuse; the others send the state timer. At
    // server time 200 with 12 seconds of fuse left, the clients get 212.
    xData.fTimerEnd = Tolva_Timers::GetServerAbsoluteTime() + (bFuse ? m_fFuse : m_fStateTimer);
    xData.Write(rxStream);
}

bool ZT_ServerEntity_SnuffBox::HandleMessage(Tolva_Message const* pxMessage)
{
    // Both interaction requests count as handled even when they are refused, so they do not go on
    // to the base class.
    switch (pxMessage->usMsgID)
    {
    case ZT_SnuffBox_Messages::kusAbortInteraction:
        HandleAbortInteraction(pxMessage);
        return true;
    case ZT_SnuffBox_Messages::kusStartInteraction:
        HandleStartInteraction(pxMessage);
        return true;
    case kusMsgRequestCreate:
        MakeCreateMessage(pxMessage->uEntityGuid, true);
        return true;
    default:
        return ZT_ServerEntity_PhysicalObject::HandleMessage(pxMessage);
    }
}

// Checks the sender as well as the player: the named player must exist, belong to the machine the
// message came from, have a living actor outside the excluded stance, and stand within reach of
// the box.
bool ZT_ServerEntity_SnuffBox::MaySpeakFor(Tolva_Message const& rxMessage, unsigned int uPlayerGuid) const
{
    ZT_SnuffBox_Player xPlayer;
    // A negative machine is turned down by itself, so it cannot match a message whose sender
    // number is also negative.
    if (!ZT_SnuffBox_Neighbours::Get().FindPlayer(uPlayerGuid, xPlayer) || xPlayer.iMachine < 0 || xPlayer.iMachine != rxMessage.sFromMachine)
        return false;
    return xPlayer.bActor && xPlayer.fHealth > 0.0f && xPlayer.iStance != static_cast<int>(kuStanceExcluded) &&
           ZT_ServerEntity_SnuffBox_Local::SnuffBoxDistanceSqd(xPlayer.xPosition, GetPosition()) <= kfInteractionReach * kfInteractionReach;
}

void ZT_ServerEntity_SnuffBox::HandleStartInteraction(Tolva_Message const* pxMessage)
{
    ZT_Message_SnuffBoxStartInteraction xRequest;
    // A message without data is passed on as 0 bytes, so Read refuses it as too short and the
    // pointer is not followed.
    if (!ZT_Message_SnuffBoxStartInteraction::Read(static_cast<unsigned char const*>(pxMessage->pData),
                                                   pxMessage->pData ? pxMessage->uDataSize : 0u, GetGuid(), xRequest))
        return;
    // Ignored without a reply: the end message names no player and goes to all clients, so it
    // would also reach the one who is interacting.
    if (m_uInteractingPlayer != kuNoGuid)
        return;
    if (!MaySpeakFor(*pxMessage, xRequest.uPlayerInfoGuid))
    {
        Tolva_CommandConsole::Printf("Snuff box %u: interaction of %u refused: not a living player at the box on the sending machine\n",
                                     GetGuid(), xRequest.uPlayerInfoGuid);
        // The requester is told that the interaction is over, so its client need not wait for an
        // answer that will not come.
        SendEndInteractionMessage();
        return;
    }
    if (IsBlocked(xRequest.uPlayerInfoGuid) || !CanStateBeInteractedWith())
    {
        SendEndInteractionMessage();
        return;
    }
    // Set before EnterState, which compares this player's team with the owner to choose the
    // interaction time and puts the guid in the state message.
    m_uInteractingPlayer = xRequest.uPlayerInfoGuid;
    // The state to enter was chosen when the current one was entered: spawned leads to capturing,
    // scoring to changing ownership or interacting.
    EnterState(m_uInteractionState);
    unsigned char aucPayload[ZT_Message_SnuffBoxStartInteraction::kuBytes];
    xRequest.Write(aucPayload);
    // The accepted request is echoed to the clients after the state change, so they see the new
    // state first.
    SendToClients(ZT_SnuffBox_Messages::kusStartInteraction, aucPayload, sizeof aucPayload);
}

void ZT_ServerEntity_SnuffBox::HandleAbortInteraction(Tolva_Message const* pxMessage)
{
    if (m_uInteractingPlayer == kuNoGuid)
        return;
    ZT_SnuffBox_Player xPlayer;
    // The machine is compared with that of the stored player, not with anything the message
    // claims, so one client cannot end another's interaction.
    if (!ZT_SnuffBox_Neighbours::Get().FindPlayer(m_uInteractingPlayer, xPlayer) || xPlayer.iMachine != pxMessage->sFromMachine)
    {
        Tolva_CommandConsole::Printf("Snuff box %u: abort refused: not from the machine of the interacting player %u\n", GetGuid(),
                                     m_uInteractingPlayer);
        return;
    }
    AbortInteraction();
}

void ZT_ServerEntity_SnuffBox::AbortInteraction()
{
    if (CanStateBeAborted())
    {
        // The player is cleared after the state change, so EnterState and its message still see
        // who was interacting. While arming, which cannot be aborted, the player stays set because
        // EnterScoring credits the capture to it.
        EnterState(m_uAbortState);
        m_uInteractingPlayer = kuNoGuid;
    }
    SendEndInteractionMessage();
}

void ZT_ServerEntity_SnuffBox::SendToClients(unsigned short usMsgID, unsigned char const* pucPayload, unsigned int uBytes) const
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, uBytes, kusClassID, nullptr);
    if (!pxMessage)
        return;
    // A message without room for its payload is destroyed here, as it will not reach Send. In both
    // failure cases the message is dropped without a word to the caller.
    if (uBytes && !pxMessage->pData)
    {
        Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    if (uBytes)
        std::memcpy(pxMessage->pData, pucPayload, uBytes);
    pxMessage->uTargetGuid = TOLVA_MSGTARGET_CLIENT_ENTITY;
    pxMessage->uEntityGuid = GetGuid();
    pxMessage->bGuaranteed = true;
    ZT_SnuffBox_Neighbours::Get().Send(pxMessage);
}

// Sends the members as they stand, so it belongs after every change a transition makes; EnterState
// calls it last.
void ZT_ServerEntity_SnuffBox::SendStateChangeMessage() const
{
    ZT_Message_SnuffBoxStateChange xChange;
    xChange.uInteractingPlayer = m_uInteractingPlayer;
    xChange.uLastInteractingPlayer = m_uLastInteractingPlayer;
    xChange.uState = m_uState;
    xChange.uBlockingMode = m_uBlockingMode;
    xChange.uOwnerTeam = m_uOwnerTeam;
    xChange.fScoringStart = m_fScoringStart;
    xChange.fScoringEnd = m_fScoringEnd;
    unsigned char aucPayload[ZT_Message_SnuffBoxStateChange::kuBytes];
    xChange.Write(aucPayload);
    SendToClients(ZT_SnuffBox_Messages::kusStateChange, aucPayload, sizeof aucPayload);
}

// Carries only the blocking mode, as it is at the moment of the call, so a caller that changes the
// mode first sends the new one.
void ZT_ServerEntity_SnuffBox::SendEndInteractionMessage() const
{
    ZT_Message_SnuffBoxEndInteraction xEnd;
    xEnd.uBlockingMode = m_uBlockingMode;
    unsigned char aucPayload[ZT_Message_SnuffBoxEndInteraction::kuBytes];
    xEnd.Write(aucPayload);
    SendToClients(ZT_SnuffBox_Messages::kusEndInteraction, aucPayload, sizeof aucPayload);
}

unsigned int ZT_ServerEntity_SnuffBox::GetInteractingPlayerTeam(unsigned int uPlayerGuid) const
{
    ZT_SnuffBox_Player xPlayer;
    return ZT_SnuffBox_Neighbours::Get().FindPlayer(uPlayerGuid, xPlayer) ? xPlayer.uTeam : kuNoTeam;
}

// Mode 0 lets everyone in, 1 shuts out the owner's team, 2 shuts out everyone else, and other
// values shut out all. With owner team 1 and mode 1, a player of team 1 is blocked and one of team
// 0 is let in.
bool ZT_ServerEntity_SnuffBox::IsBlocked(unsigned int uPlayerGuid) const
{
    unsigned int const uTeam = GetInteractingPlayerTeam(uPlayerGuid);
    switch (m_uBlockingMode)
    {
    case 0:
        return false;
    case 1:
        return uTeam == m_uOwnerTeam;
    case 2:
        return uTeam != m_uOwnerTeam;
    default:
        return true;
    }
}
