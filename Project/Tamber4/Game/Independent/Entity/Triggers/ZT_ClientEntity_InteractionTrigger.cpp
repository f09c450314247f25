/*
 * Runs the local player's side of a volume that offers two interactions. CanBeTriggered decides
 * whether the player may act and queues the prompts; a press sets a pending flag, which OnTrigger
 * turns into a done flag, a message to the server half and a report to the world interface.
 * HandleMessage brings in the interactions the server announces, passing through the same
 * OnTrigger. ShouldUnTrigger and OnUnTrigger then take the trigger back to its unused state. The
 * two done flags, the guid of the interacting actor and the engine's triggered flag tie these
 * steps together, so they have to change together.
 */
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_InteractionTrigger.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_InteractionTrigger_Neighbours.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cmath>
#include <cstring>
#include <new>

// The table is built on the first call, so a trigger constructed early still finds it ready.
Tolva_EntityHashTable<ZT_ClientEntity_InteractionTrigger>& ZT_ClientEntity_InteractionTrigger::GetList()
{
    static Tolva_EntityHashTable<ZT_ClientEntity_InteractionTrigger> s_xInstances;
    return s_xInstances;
}

namespace ZT_ClientEntity_InteractionTrigger_Local
{
namespace
{
// Pi / 180, so 90 degrees becomes about 1.5708 radians.
constexpr float kfDegreesToRadians = 0.017453292f;
// In this stance QueuePrompts shows an interaction only if its bAllowedInStance1 is set; other
// stances skip that test.
constexpr unsigned int kuStanceWithOwnRule = 1;

// The aim without its vertical part, normalised (zero when straight up or down).
Tolva_Vector_3 Flattened(Tolva_Vector_3 const& xAim)
{
    // Example: an aim of (3, 5, 4) has a flat length of 5 and gives (0.6, 0, 0.8).
    Tolva_Vector_3 xFlat(xAim.x, 0.0f, xAim.z);
    float const fLength = std::sqrt(xFlat.x * xFlat.x + xFlat.z * xFlat.z);
    // Written as a negated comparison so that a NaN length also ends here instead of reaching the
    // division.
    if (!(fLength > 0.0f))
        return Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    return Tolva_Vector_3(xFlat.x / fLength, 0.0f, xFlat.z / fLength);
}
} // namespace
} // namespace ZT_ClientEntity_InteractionTrigger_Local

// Tolva_Entity is a virtual base, so the most derived class initialises it; a subclass has to name
// it in its own initialiser list too. Subclasses are entered in this list as well, since their
// construction passes through here.
ZT_ClientEntity_InteractionTrigger::ZT_ClientEntity_InteractionTrigger(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity(usClassID, uGuid), Tolva_ClientEntity_VolumeTrigger(usClassID, uGuid)
{
    GetList().AddEntity(this);
}

ZT_ClientEntity_InteractionTrigger::~ZT_ClientEntity_InteractionTrigger() { GetList().InternalErase(GetGuid(), this); }

Tolva_Entity* ZT_ClientEntity_InteractionTrigger::CreateFromCreateMessage(Tolva_Message const* pxMessage)
{
    // Other messages are refused before anything is allocated. The accepted one is then handed to
    // the new trigger's HandleMessage, which passes it on to the engine's class because it is
    // neither of the two interaction messages.
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload)
        return nullptr;
    auto* const pxTrigger = new (std::nothrow) ZT_ClientEntity_InteractionTrigger(kusClassID, pxMessage->uEntityGuid);
    if (pxTrigger)
        pxTrigger->HandleMessage(pxMessage);
    return pxTrigger;
}

// Reads the engine's part first, then this class's fields into locals, and copies them to the
// members only once the whole record has been read. A short record therefore leaves this class's
// own fields as they were. The reads must keep the order in which the server half writes.
bool ZT_ClientEntity_InteractionTrigger::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream)
{
    if (!Tolva_ClientEntity_VolumeTrigger::ReadFromClientCreateStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    bool bFacing = false, bFirstOnly = false, bSecondOnly = false, bFirstDone = false, bSecondDone = false, bHostOnly = false;
    float fAngle = 0.0f;
    Tolva_Vector_3 xDirection;
    ZT_Interaction::Pair ax;
    xIn.ReadBool(bFacing);
    xIn.ReadBool(bFirstOnly);
    xIn.ReadBool(bSecondOnly);
    xIn.Read(fAngle);
    xIn.Read(xDirection);
    for (ZT_InteractionInfo& rxInfo : ax)
    {
        xIn.Read(rxInfo.uTextPage);
        xIn.Read(rxInfo.uTextString);
        xIn.Read(rxInfo.uTargetGuid);
        xIn.Read(rxInfo.iType);
    }
    xIn.ReadBool(bFirstDone);
    xIn.ReadBool(bSecondDone);
    xIn.ReadBool(bHostOnly);
    // The control actions, queue flags and stance flags follow as three separate runs, each
    // holding both interactions. Merging them into the first loop would read the wrong bytes.
    for (ZT_InteractionInfo& rxInfo : ax)
        xIn.Read(rxInfo.iControlAction);
    for (ZT_InteractionInfo& rxInfo : ax)
        xIn.ReadBool(rxInfo.bQueueUnvalidated);
    for (ZT_InteractionInfo& rxInfo : ax)
        xIn.ReadBool(rxInfo.bAllowedInStance1);
    // One check covers all the reads above.
    if (!xIn.IsOk())
    {
        Tolva_CommandConsole::Printf("Interaction trigger %u: create data cut short; ignored", GetGuid());
        return false;
    }
    m_bFacingTest = bFacing;
    m_bFirstPlayerOnly = bFirstOnly;
    m_bSecondPlayerOnly = bSecondOnly;
    // Stored as a cosine so that PassesFacing needs only a dot product. The angle is measured from
    // the axis to the edge of the cone: 60 degrees gives 0.5.
    m_fFacingCosine = std::cos(fAngle * ZT_ClientEntity_InteractionTrigger_Local::kfDegreesToRadians);
    m_xFacingDirection = xDirection;
    m_axInteractions = ax;
    m_bFirstDone = bFirstDone;
    m_bSecondDone = bSecondDone;
    m_bHostOnlyInMultiplayer = bHostOnly;
    return true;
}

// Takes the two interaction messages and leaves the rest to the engine's class. An interaction
// message counts as handled even when the trigger is inactive or both interactions are already
// done.
bool ZT_ClientEntity_InteractionTrigger::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    bool const bSecond = pxMessage->usMsgID == ZT_Interaction::kusMsgSecond;
    if (!bSecond && pxMessage->usMsgID != ZT_Interaction::kusMsgFirst)
        return Tolva_ClientEntity_VolumeTrigger::HandleMessage(pxMessage);
    if (!IsEntityActive() || (m_bFirstDone && m_bSecondDone))
        return true;
    // The guid is copied only when the payload is long enough to hold it; with a shorter or absent
    // payload the previous guid stays. memcpy avoids relying on the payload's alignment.
    if (pxMessage->pData && pxMessage->uDataSize >= sizeof m_uTriggeringEntity)
        std::memcpy(&m_uTriggeringEntity, pxMessage->pData, sizeof m_uTriggeringEntity);
    // The call is virtual, so a search trigger finishes its search here. The done flag is set
    // afterwards because OnTrigger skips a pending press whose interaction is already done, and
    // returns at once when both are.
    OnTrigger();
    (bSecond ? m_bSecondDone : m_bFirstDone) = true;
    return true;
}

// Performs at most one pending interaction per call. If both are pending, the first goes now and
// the second stays pending, which keeps ShouldTrigger true for a later call. With nothing pending
// it only brings the triggered flag in line with the done flags.
void ZT_ClientEntity_InteractionTrigger::OnTrigger()
{
    ZT_InteractionTrigger_Neighbours& rxWorld = ZT_InteractionTrigger_Neighbours::Get();
    ZT_ClientEntity_Actor* const pxActor = rxWorld.GetPlayerActor();
    if (!pxActor || (m_bFirstDone && m_bSecondDone))
        return;
    int iTaken = -1;
    if (m_bFirstPending && !m_bFirstDone)
        iTaken = 0;
    else if (m_bSecondPending && !m_bSecondDone)
        iTaken = 1;
    if (iTaken >= 0)
    {
        // Must come before CreateTriggerMessage, which writes this guid into the payload.
        m_uTriggeringEntity = pxActor->GetGuid();
        (iTaken ? m_bSecondPending : m_bFirstPending) = false;
        (iTaken ? m_bSecondDone : m_bFirstDone) = true;
        CreateTriggerMessage(iTaken == 1);
        rxWorld.ReportInteraction(*pxActor, m_axInteractions[static_cast<unsigned int>(iTaken)].iType);
    }
    unsigned int const uFlags = GetFlags();
    SetFlags((m_bFirstDone || m_bSecondDone) ? (uFlags | Tolva_ServerEntity_VolumeTrigger::kuFlagTriggered)
                                             : (uFlags & ~Tolva_ServerEntity_VolumeTrigger::kuFlagTriggered));
}

// Lets only the machine of the actor that interacted end the interaction, and only once at least
// one is done.
bool ZT_ClientEntity_InteractionTrigger::ShouldUnTrigger()
{
    if (!m_bFirstDone && !m_bSecondDone)
        return false;
    ZT_InteractionTrigger_Neighbours& rxWorld = ZT_InteractionTrigger_Neighbours::Get();
    ZT_ClientEntity_Actor* const pxActor = rxWorld.FindClientActor(m_uTriggeringEntity);
    // Only the interacting player's machine resets the trigger.
    if (!pxActor || !rxWorld.IsLocalPlayer(*pxActor))
        return false;
    // A search ends with its sequence, even if the player is still standing in the volume.
    if (ZT_Interaction::HasSearchText(m_axInteractions) && !rxWorld.IsSequenceActiveForAI(*pxActor))
        return true;
    // IsVolumeOccupied includes the line-of-sight rule, so losing sight of the target counts as
    // leaving. An inverted trigger resets when the volume is occupied instead.
    bool const bOccupied = IsVolumeOccupied();
    return IsInverted() ? bOccupied : !bOccupied;
}

// Clears both done flags together, so both interactions become available again. With neither done
// it returns early, so a repeated reset sends nothing.
void ZT_ClientEntity_InteractionTrigger::OnUnTrigger()
{
    if (!m_bFirstDone && !m_bSecondDone)
        return;
    m_bFirstDone = m_bSecondDone = false;
    m_uTriggeringEntity = TOLVA_GUID_NONE;
    SetFlags(GetFlags() & ~Tolva_ServerEntity_VolumeTrigger::kuFlagTriggered);
    // Done at reset and not at completion, because ShouldUnTrigger needs to find the search texts
    // while the sequence is playing.
    ZT_Interaction::UseSearchTexts(m_axInteractions);
    if (Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(ZT_Interaction::kusMsgReset, 0, 0, nullptr))
    {
        pxMessage->bGuaranteed = true;
        Send(pxMessage);
    }
}

// Tests the local player's actor alone; other actors in the volume do not count. Without a local
// actor the volume is empty.
bool ZT_ClientEntity_InteractionTrigger::IsVolumeOccupied() const
{
    ZT_InteractionTrigger_Neighbours& rxWorld = ZT_InteractionTrigger_Neighbours::Get();
    ZT_ClientEntity_Actor* const pxActor = rxWorld.GetPlayerActor();
    if (!pxActor || !Contains(rxWorld.GetPosition(*pxActor)))
        return false;
    return ZT_Interaction::TargetInSight(m_axInteractions, pxActor->GetGuid());
}

// Expects m_uTriggeringEntity to be set already, as OnTrigger does.
void ZT_ClientEntity_InteractionTrigger::CreateTriggerMessage(bool bSecond) const
{
    unsigned char aucPayload[ZT_Interaction::kuTriggeredBytes];
    ZT_Interaction::WriteTriggered(aucPayload, m_uTriggeringEntity, bSecond ? 1 : 0);
    if (Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(bSecond ? ZT_Interaction::kusMsgSecond : ZT_Interaction::kusMsgFirst,
                                                                      sizeof aucPayload, 0, nullptr))
    {
        std::memcpy(pxMessage->pData, aucPayload, sizeof aucPayload);
        pxMessage->bGuaranteed = true;
        Send(pxMessage);
    }
    // Both interactions queue their prompts under this one ID, so this withdraws both, whether or
    // not a message could be created.
    ZT_InteractionTrigger_Neighbours::Get().RemoveQueuedPrompts(ZT_Interaction::kuPromptID);
}

// Called by QueuePrompts for each prompt it queues. A guid for which no container is found, or a
// container of a type other than 4 or 7, requests nothing.
void ZT_ClientEntity_InteractionTrigger::CheckAndTriggerTutorialNotifications(unsigned int uContainerGuid) const
{
    ZT_InteractionTrigger_Neighbours& rxWorld = ZT_InteractionTrigger_Neighbours::Get();
    Tolva_Vector_3 xPosition;
    unsigned int uType = 0;
    if (!rxWorld.FindContainer(uContainerGuid, xPosition, uType))
        return;
    if (uType == 4)
        rxWorld.RequestTutorial(ZT_Interaction::kuTutorialType4);
    else if (uType == 7)
        rxWorld.RequestTutorial(ZT_Interaction::kuTutorialType7);
}

bool ZT_ClientEntity_InteractionTrigger::PassesPlayerRules(ZT_ClientEntity_Actor& rxActor) const
{
    ZT_InteractionTrigger_Neighbours& rxWorld = ZT_InteractionTrigger_Neighbours::Get();
    unsigned int uSlot = 0;
    if (rxWorld.IsThrowingOrPlacing(rxActor) || !rxWorld.GetPlayerSlot(rxActor, uSlot))
        return false;
    // Slot 0 is the first player and slot 1 the second. With both options set no slot passes,
    // since each one fails the other's test.
    if ((m_bFirstPlayerOnly && uSlot != 0) || (m_bSecondPlayerOnly && uSlot != 1))
        return false;
    if (rxWorld.IsReloading(rxActor) || rxWorld.IsHeldByAnother(rxActor))
        return false;
    // The host rule is waived in single player; otherwise the actor must be local and this machine
    // the lobby host.
    return !m_bHostOnlyInMultiplayer || rxWorld.IsSinglePlayer() || (rxWorld.IsLocalPlayer(rxActor) && rxWorld.IsLobbyHost());
}

// Combines occupancy with what has been done already. An inverted trigger passes with the volume
// empty or occupied, as long as the deciding interaction is still open.
bool ZT_ClientEntity_InteractionTrigger::PassesOccupancy() const
{
    bool const bInverted = IsInverted();
    bool const bOccupied = IsVolumeOccupied();
    bool const bBothTexts = m_axInteractions[0].uTextString != 0 && m_axInteractions[1].uTextString != 0;
    if (bBothTexts && !m_bFirstDone && !bOccupied && !bInverted)
        return false;
    // With two texts, finishing the first hands the decision to the second: first done and second
    // open still passes while occupied. With fewer texts the first flag decides alone.
    bool const bDecidingDone = (bBothTexts && m_bFirstDone) ? m_bSecondDone : m_bFirstDone;
    if (bOccupied)
        return !bDecidingDone;
    return bInverted && !bDecidingDone;
}

// Judges each interaction separately, so none, one or both prompts may be queued.
void ZT_ClientEntity_InteractionTrigger::QueuePrompts(ZT_ClientEntity_Actor& rxActor) const
{
    ZT_InteractionTrigger_Neighbours& rxWorld = ZT_InteractionTrigger_Neighbours::Get();
    unsigned int const uStance = rxWorld.GetStance(rxActor);
    bool const abDone[2] = {m_bFirstDone, m_bSecondDone};
    for (unsigned int u = 0; u < 2; ++u)
    {
        ZT_InteractionInfo const& rxInfo = m_axInteractions[u];
        if (abDone[u] || !rxWorld.IsValidText(rxInfo.uTextPage, rxInfo.uTextString))
            continue;
        if (uStance == ZT_ClientEntity_InteractionTrigger_Local::kuStanceWithOwnRule && !rxInfo.bAllowedInStance1)
            continue;
        if (!rxWorld.CanRenderPrompt(rxInfo.iControlAction))
            continue;
        // The last argument is the opposite of the stored flag: bQueueUnvalidated true passes
        // false.
        rxWorld.QueuePrompt(ZT_Interaction::kuPromptID, rxInfo.uTextPage, rxInfo.uTextString, !rxInfo.bQueueUnvalidated);
        CheckAndTriggerTutorialNotifications(rxInfo.uTargetGuid);
    }
}

// Has a side effect: each successful call queues prompts, so it is not a plain query. It returns
// true even if QueuePrompts found nothing to show, and it performs no interaction; that needs
// SetTriggered.
bool ZT_ClientEntity_InteractionTrigger::CanBeTriggered()
{
    ZT_InteractionTrigger_Neighbours& rxWorld = ZT_InteractionTrigger_Neighbours::Get();
    ZT_ClientEntity_Actor* const pxActor = rxWorld.GetPlayerActor();
    if (!pxActor || !PassesPlayerRules(*pxActor) || !PassesOccupancy() || !PassesFacing(*pxActor))
        return false;
    QueuePrompts(*pxActor);
    return true;
}

bool ZT_ClientEntity_InteractionTrigger::PassesFacing(ZT_ClientEntity_Actor& rxActor) const
{
    if (!m_bFacingTest)
        return true;
    Tolva_Vector_3 const xAim =
        ZT_ClientEntity_InteractionTrigger_Local::Flattened(ZT_InteractionTrigger_Neighbours::Get().GetAimDirection(rxActor));
    // With a 60 degree angle the limit is 0.5: an aim 45 degrees off gives about 0.707 and passes,
    // one 70 degrees off gives about 0.342 and fails. This holds for a horizontal direction of
    // unit length, which is used here as received. A vertical aim flattens to zero, giving 0, and
    // passes only if the limit is negative.
    return xAim.Dot(m_xFacingDirection) > m_fFacingCosine;
}
