/*
 * Runs the server half of a trigger that offers two interactions, and defines the ZT_Interaction
 * helpers for texts, targets, sight and payloads. A request enters through HandleMessage, is
 * decoded by ReadTriggered and checked by MaySpeakFor; the actor and index are then stored for
 * OnTrigger, which marks the interaction done and tells the clients and the actor. OnUnTrigger
 * clears the done marks and announces the reset. The same state is saved in a versioned record,
 * whose older layouts ReadFields still accepts, and is sent without a version in the client create
 * data.
 */
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_InteractionTrigger.h"

#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_InteractionTrigger_Neighbours.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cmath>
#include <cstring>
#include <new>

Tolva_EntityHashTable<ZT_ServerEntity_InteractionTrigger>& ZT_ServerEntity_InteractionTrigger::GetList()
{
    // Built on first use, so the table exists before the first constructor adds itself, whatever
    // the order in which other statics are set up.
    static Tolva_EntityHashTable<ZT_ServerEntity_InteractionTrigger> s_xInstances;
    return s_xInstances;
}

namespace ZT_ServerEntity_InteractionTrigger_Local
{
namespace
{
constexpr int kiServerFirstControl = 45;
constexpr int kiServerSecondControl = 107;
constexpr int kiSatchelType = 7;
constexpr uint32_t kuSatchelTextPage = 0x0033155Fu;
} // namespace
} // namespace ZT_ServerEntity_InteractionTrigger_Local

// ---------------------------------------------------------------------------
// Shared rules

void ZT_Interaction::UseSearchTexts(Pair& rxPair)
{
    for (ZT_InteractionInfo& rxInfo : rxPair)
        for (unsigned int u = 0; u < 2; ++u)
            if (rxInfo.uTextString == kauSearchTexts[u])
                rxInfo.uTextString = kauUsedSearchTexts[u];
}

unsigned int ZT_Interaction::FirstTarget(Pair const& rxPair)
{
    // Slot 0 wins when both slots have a target; TargetInSight therefore tests sight to that one
    // even if it is the second slot's type that needs it.
    for (ZT_InteractionInfo const& rxInfo : rxPair)
        if (rxInfo.uTargetGuid != TOLVA_GUID_NONE)
            return rxInfo.uTargetGuid;
    return TOLVA_GUID_NONE;
}

// Answers true whenever there is nothing to test: no target, no type that needs sight, a container
// or actor marker that can't be found, or a ray that hits nothing. False needs a real hit on
// something else in front of the target.
bool ZT_Interaction::TargetInSight(Pair const& rxPair, unsigned int uActorGuid)
{
    unsigned int const uTarget = FirstTarget(rxPair);
    if (uTarget == TOLVA_GUID_NONE || (!NeedsLineOfSight(rxPair[0].iType) && !NeedsLineOfSight(rxPair[1].iType)))
        return true;
    ZT_InteractionTrigger_Neighbours& rxWorld = ZT_InteractionTrigger_Neighbours::Get();
    Tolva_Vector_3 xTarget, xMarker;
    unsigned int uType = 0;
    if (!rxWorld.FindContainer(uTarget, xTarget, uType) || !rxWorld.FindActorMarker(uActorGuid, kuMarkerHash, xMarker))
        return true;
    Tolva_Vector_3 xDirection = xTarget - xMarker;
    float const fDistance = xDirection.Magnitude();
    // When marker and target coincide the direction stays the zero vector, which avoids a division
    // by zero.
    if (fDistance > 0.0f)
        xDirection *= 1.0f / fDistance;
    float fHit = fDistance;
    unsigned int uHit = 0;
    if (!rxWorld.CastRay(xMarker, xDirection, fDistance, uActorGuid, fHit, uHit))
        return true;
    // With the target 4 units away, a hit at 2.5 on another entity blocks the view, while a hit at
    // 2.5 on the target itself does not, since the ray may meet its surface before its position.
    return fDistance <= fHit || uHit == uTarget;
}

void ZT_Interaction::WriteTriggered(unsigned char (&aucOut)[kuTriggeredBytes], unsigned int uActorGuid, unsigned char ucIndex)
{
    // The whole buffer is cleared first so that bytes after the index are sent as zero and not as
    // stack contents. Bytes 0 to 3 hold the actor guid and byte 4 the index, the layout
    // ReadTriggered expects.
    std::memset(aucOut, 0, sizeof aucOut);
    std::memcpy(aucOut, &uActorGuid, sizeof uActorGuid);
    aucOut[4] = ucIndex;
}

bool ZT_Interaction::ReadTriggered(void const* pData, unsigned int uBytes, unsigned int& ruActorGuid, unsigned char& rucIndex)
{
    // A longer payload is accepted and its extra bytes ignored. On failure the outputs keep the
    // values the caller gave them.
    if (!pData || uBytes < kuTriggeredBytes)
        return false;
    std::memcpy(&ruActorGuid, pData, sizeof ruActorGuid);
    rucIndex = static_cast<unsigned char const*>(pData)[4];
    return true;
}

// ---------------------------------------------------------------------------
// Server half

ZT_ServerEntity_InteractionTrigger::ZT_ServerEntity_InteractionTrigger(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerEntity_VolumeTrigger(usClassID, uGuid)
{
    using namespace ZT_ServerEntity_InteractionTrigger_Local;
    // These control actions stay in force for records before version 9, which don't carry any;
    // ReadFields replaces them from version 9 on.
    m_axInteractions[0].iControlAction = kiServerFirstControl;
    m_axInteractions[1].iControlAction = kiServerSecondControl;
    GetList().AddEntity(this);
}

ZT_ServerEntity_InteractionTrigger::~ZT_ServerEntity_InteractionTrigger() { GetList().InternalErase(GetGuid(), this); }

Tolva_Entity_Server* ZT_ServerEntity_InteractionTrigger::CreateForClass(unsigned int uGuid)
{
    return new (std::nothrow) ZT_ServerEntity_InteractionTrigger(kusClassID, uGuid);
}

ZT_ServerEntity_InteractionTrigger* ZT_ServerEntity_InteractionTrigger::Create(unsigned int uTargetGuid, Tolva_Vector_3 const& xPosition,
                                                                              Tolva_Quat const& xOrientation)
{
    using namespace ZT_ServerEntity_InteractionTrigger_Local;
    auto* const pxTrigger = new (std::nothrow) ZT_ServerEntity_InteractionTrigger(kusClassID, Tolva_Entity_System::GetCreatedByGameGuid());
    if (!pxTrigger)
        return nullptr;
    pxTrigger->m_bCreatedAtRunTime = true;
    // A trigger made at run time must not deactivate itself after an untrigger, and it is given
    // the client side flag before the create message goes out.
    pxTrigger->SetFlags((pxTrigger->GetFlags() & ~kuFlagDeactivateAfterUnTrigger) | kuFlagClientSide);
    ZT_InteractionInfo& rxFirst = pxTrigger->m_axInteractions[0];
    rxFirst.iType = kiSatchelType;
    rxFirst.uTargetGuid = uTargetGuid;
    rxFirst.uTextPage = kuSatchelTextPage;
    rxFirst.uTextString = ZT_Interaction::kauSearchTexts[1];
    // The box reaches 1 unit to each side and 5 up from the position: at (10, 0, 20) it runs from
    // (9, 0, 19) to (11, 5, 21).
    Tolva_Bounding_Box const xBox(xPosition + Tolva_Vector_3(-1.0f, 0.0f, -1.0f), xPosition + Tolva_Vector_3(1.0f, 5.0f, 1.0f));
    pxTrigger->GetVolumeGroup().AddVolume(new Tolva_Volume_Cuboid(xBox, xOrientation));
    pxTrigger->SetEntityActive(true);
    pxTrigger->PostLoadInitialise();
    // Announced last, once the interaction, the volume and the active state are in place, so
    // clients aren't told of a half-built trigger.
    pxTrigger->MakeCreateMessage(TOLVA_GUID_NONE, true);
    return pxTrigger;
}

bool ZT_ServerEntity_InteractionTrigger::MaySpeakFor(Tolva_Message const& rxMessage, unsigned int uActorGuid, unsigned char ucIndex) const
{
    char const* szWhy = nullptr;
    Tolva_Vector_3 xPosition;
    bool bPlayer = false;
    int iMachine = Tolva_Message::kiThisMachine;
    // The checks run in this order because FindServerActor fills the position, player flag and
    // machine that the later ones read. The first failure gives the reason printed. An index of 2
    // or more is refused at once, since there are two slots. The position tested is the one the
    // server holds for the actor, not one from the message.
    if (ucIndex > 1)
        szWhy = "no such interaction";
    else if (!ZT_InteractionTrigger_Neighbours::Get().FindServerActor(uActorGuid, xPosition, bPlayer, iMachine) || !bPlayer)
        szWhy = "not a live player actor";
    else if (rxMessage.sFromMachine != iMachine)
        szWhy = "not the sender's actor";
    else if (!Contains(xPosition))
        szWhy = "the actor is not inside";
    if (!szWhy)
        return true;
    Tolva_CommandConsole::Printf("Interaction trigger %u: interaction %u for actor %u refused: %s", GetGuid(), static_cast<unsigned int>(ucIndex),
                                 uActorGuid, szWhy);
    return false;
}

bool ZT_ServerEntity_InteractionTrigger::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    if (pxMessage->usMsgID == ZT_Interaction::kusMsgFirst || pxMessage->usMsgID == ZT_Interaction::kusMsgSecond)
    {
        // Requests to a destroyed or inactive trigger are consumed without a console line; true
        // means handled here, not granted.
        if (IsDestroyed() || !IsEntityActive())
            return true;
        unsigned int uActor = TOLVA_GUID_NONE;
        unsigned char ucIndex = 0;
        if (!ZT_Interaction::ReadTriggered(pxMessage->pData, pxMessage->pData ? pxMessage->uDataSize : 0u, uActor, ucIndex))
        {
            Tolva_CommandConsole::Printf("Interaction trigger %u: message %u of %u bytes, %u expected; ignored", GetGuid(),
                                         static_cast<unsigned int>(pxMessage->usMsgID), pxMessage->uDataSize, ZT_Interaction::kuTriggeredBytes);
            return true;
        }
        if (!MaySpeakFor(*pxMessage, uActor, ucIndex))
            return true;
        // OnTrigger takes no arguments and reads these two members, so they must be set first, and
        // only after the checks, or a refused request would replace the current interactor. The
        // payload's index, not the message id, picks the interaction.
        m_uTriggeringEntity = uActor;
        m_ucCurrentInteraction = ucIndex;
        OnTrigger();
        return true;
    }
    // A reset from another machine while an interaction is done must come from the machine of the
    // stored interactor; if that actor can no longer be found, it is refused too. Resets from this
    // machine, or with nothing done, go straight to the base class.
    if (pxMessage->usMsgID == ZT_Interaction::kusMsgReset && (m_bFirstDone || m_bSecondDone) &&
        pxMessage->sFromMachine != Tolva_Message::kiThisMachine)
    {
        // Only the interactor's machine resets a remote player's interaction.
        Tolva_Vector_3 xPosition;
        bool bPlayer = false;
        int iMachine = Tolva_Message::kiThisMachine;
        if (!ZT_InteractionTrigger_Neighbours::Get().FindServerActor(m_uTriggeringEntity, xPosition, bPlayer, iMachine) ||
            iMachine != pxMessage->sFromMachine)
        {
            Tolva_CommandConsole::Printf("Interaction trigger %u: reset from machine %d refused: not the interactor's", GetGuid(),
                                         static_cast<int>(pxMessage->sFromMachine));
            return true;
        }
    }
    return Tolva_ServerEntity_Activatable::HandleMessage(pxMessage);
}

void ZT_ServerEntity_InteractionTrigger::SendToClients(unsigned short usMsgID) const
{
    if (Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, 0, 0, nullptr))
    {
        pxMessage->bGuaranteed = true;
        Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
    }
}

void ZT_ServerEntity_InteractionTrigger::OnTrigger()
{
    // Once both interactions are done, further requests change nothing until OnUnTrigger clears
    // the marks.
    if (m_bFirstDone && m_bSecondDone)
        return;
    StoreOccupancy();
    bool const bSecond = m_ucCurrentInteraction == 1;
    SendMessagesForEvent(bSecond ? ZT_Interaction::kiEventSecond : ZT_Interaction::kiEventFirst);
    m_bFirstDone = m_bFirstDone || m_ucCurrentInteraction == 0;
    m_bSecondDone = m_bSecondDone || bSecond;
    // A slot with text string 0 is not on offer and isn't waited for. With a text in slot 0 alone,
    // the first interaction sets the triggered flag. With texts in both, the first leaves it clear
    // and the second sets it. With no text in slot 0, the second interaction alone decides.
    bool bTriggered = m_bSecondDone;
    if (m_axInteractions[0].uTextString != 0)
        bTriggered = m_bFirstDone && (m_axInteractions[1].uTextString == 0 || m_bSecondDone);
    SetFlags(bTriggered ? (GetFlags() | kuFlagTriggered) : (GetFlags() & ~kuFlagTriggered));
    SendToClients(bSecond ? ZT_Interaction::kusMsgSecond : ZT_Interaction::kusMsgFirst);
    ZT_InteractionInfo const& rxCurrent = m_axInteractions[bSecond ? 1 : 0];
    // The actor gets the target guid and the interaction type, two 32-bit values in that order.
    // The first interaction uses kusMsgActorFirst here, unlike the kusMsgFirst sent to the client
    // entities, while the second uses kusMsgSecond for both.
    int32_t const aiPayload[2] = {static_cast<int32_t>(rxCurrent.uTargetGuid), rxCurrent.iType};
    if (Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(bSecond ? ZT_Interaction::kusMsgSecond : ZT_Interaction::kusMsgActorFirst,
                                                                      sizeof aiPayload, 0, nullptr))
    {
        std::memcpy(pxMessage->pData, aiPayload, sizeof aiPayload);
        pxMessage->bGuaranteed = true;
        Send(pxMessage, m_uTriggeringEntity);
    }
}

void ZT_ServerEntity_InteractionTrigger::OnUnTrigger()
{
    // Nothing is sent for a trigger with neither interaction done, so a repeated untrigger doesn't
    // announce a second reset.
    if (!m_bFirstDone && !m_bSecondDone)
        return;
    Tolva_ServerEntity_VolumeTrigger::OnUnTrigger();
    m_bFirstDone = m_bSecondDone = false;
    m_uTriggeringEntity = TOLVA_GUID_NONE;
    // After a reset the search texts are swapped for their used counterparts, so a later prompt,
    // record or create message carries those; other texts stay as they are.
    ZT_Interaction::UseSearchTexts(m_axInteractions);
    SendToClients(ZT_Interaction::kusMsgReset);
}

unsigned int ZT_ServerEntity_InteractionTrigger::GetOccupierGuid() const
{
    // The stored interactor is checked afresh on each call: it must still exist, stand inside the
    // volume and have its target in sight. Otherwise the answer is TOLVA_GUID_NONE, but the stored
    // guid is kept, so the actor counts again on coming back.
    if (m_uTriggeringEntity == TOLVA_GUID_NONE)
        return TOLVA_GUID_NONE;
    Tolva_Vector_3 xPosition;
    bool bPlayer = false;
    int iMachine = 0;
    if (!ZT_InteractionTrigger_Neighbours::Get().FindServerActor(m_uTriggeringEntity, xPosition, bPlayer, iMachine) || !Contains(xPosition))
        return TOLVA_GUID_NONE;
    return ZT_Interaction::TargetInSight(m_axInteractions, m_uTriggeringEntity) ? m_uTriggeringEntity : TOLVA_GUID_NONE;
}

// ---------------------------------------------------------------------------
// Record and create data

bool ZT_ServerEntity_InteractionTrigger::ReadFields(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    // Reading goes into copies that are stored only when the whole record was there, so a cut
    // record leaves these members unchanged. The copies start from the current values, so a field
    // missing from an older version keeps what the trigger already had.
    Options o = m_xOptions;
    ZT_Interaction::Pair ax = m_axInteractions;
    bool bRunTime = m_bCreatedAtRunTime, bFirstDone = m_bFirstDone, bSecondDone = m_bSecondDone;
    rxIn.ReadBool(o.bFacingTest);
    // Versions 4 to 6 hold one more byte at this place; without the skip every later field would
    // be read one byte off.
    if (uVersion >= 4 && uVersion <= 6)
        rxIn.Skip(1);
    if (uVersion >= 3)
    {
        rxIn.ReadBool(o.bFirstPlayerOnly);
        rxIn.ReadBool(o.bSecondPlayerOnly);
    }
    rxIn.Read(o.fFacingAngle);
    rxIn.Read(o.xFacingDirection);
    rxIn.Read(ax[0].uTextPage);
    rxIn.Read(ax[0].uTextString);
    if (uVersion >= 5)
    {
        rxIn.Read(ax[0].uTargetGuid);
        rxIn.ReadBool(bRunTime);
    }
    if (uVersion >= 6)
        rxIn.Read(ax[0].iType);
    if (uVersion >= 7)
    {
        rxIn.Read(ax[1].uTextPage);
        rxIn.Read(ax[1].uTextString);
        rxIn.Read(ax[1].uTargetGuid);
        rxIn.Read(ax[1].iType);
        rxIn.ReadBool(bFirstDone);
        rxIn.ReadBool(bSecondDone);
    }
    if (uVersion >= 8)
        rxIn.ReadBool(o.bHostOnlyInMultiplayer);
    // The record stores each kind of value for both slots before the next kind: both control
    // actions, both queue flags, then both stance flags. Merging the three loops would interleave
    // the slots and misread the record.
    for (ZT_InteractionInfo& rxInfo : ax)
    {
        if (uVersion >= 9)
            rxIn.Read(rxInfo.iControlAction);
    }
    for (ZT_InteractionInfo& rxInfo : ax)
    {
        if (uVersion >= 10)
            rxIn.ReadBool(rxInfo.bQueueUnvalidated);
    }
    for (ZT_InteractionInfo& rxInfo : ax)
    {
        if (uVersion >= 11)
            rxIn.ReadBool(rxInfo.bAllowedInStance1);
    }
    if (!rxIn.IsOk())
        return false;
    m_xOptions = o;
    m_axInteractions = ax;
    m_bCreatedAtRunTime = bRunTime;
    m_bFirstDone = bFirstDone;
    m_bSecondDone = bSecondDone;
    return true;
}

bool ZT_ServerEntity_InteractionTrigger::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        // This reader covers the version alone; the base class then reads its own part directly
        // from the stream, and a second reader takes up the fields after it.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Interaction trigger %u: record cut short before its version", GetGuid());
            return false;
        }
    }
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Interaction trigger %u: record version %u unknown; refused", GetGuid(), uVersion);
        return false;
    }
    // The base part is read before this class's fields, so if those turn out to be cut, the base
    // part has already been replaced. A caller that needs the old state must save it first, as
    // ZT_ServerEntity_SearchTrigger does.
    if (!Tolva_ServerEntity_VolumeTrigger::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    if (!ReadFields(xIn, uVersion))
    {
        Tolva_CommandConsole::Printf("Interaction trigger %u: record (version %u) cut short", GetGuid(), uVersion);
        return false;
    }
    return true;
}

void ZT_ServerEntity_InteractionTrigger::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    ZT_Interaction::Pair const& ax = m_axInteractions;
    // The order must match ReadFields for the current version. A new field goes at the end, with a
    // higher kuRecordVersion and a version test in ReadFields, or older records stop loading.
    rxStream << kuRecordVersion;
    Tolva_ServerEntity_VolumeTrigger::WriteToChunkStream(rxStream);
    rxStream << m_xOptions.bFacingTest << m_xOptions.bFirstPlayerOnly << m_xOptions.bSecondPlayerOnly << m_xOptions.fFacingAngle
             << m_xOptions.xFacingDirection;
    rxStream << ax[0].uTextPage << ax[0].uTextString << ax[0].uTargetGuid << m_bCreatedAtRunTime << ax[0].iType;
    rxStream << ax[1].uTextPage << ax[1].uTextString << ax[1].uTargetGuid << ax[1].iType;
    rxStream << m_bFirstDone << m_bSecondDone << m_xOptions.bHostOnlyInMultiplayer << ax[0].iControlAction << ax[1].iControlAction
             << ax[0].bQueueUnvalidated << ax[1].bQueueUnvalidated << ax[0].bAllowedInStance1 << ax[1].bAllowedInStance1;
}

void ZT_ServerEntity_InteractionTrigger::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    ZT_Interaction::Pair const& ax = m_axInteractions;
    // The layout differs from the record: there is no version of its own, m_bCreatedAtRunTime is
    // left out, and each slot's four values stand together. The reader on the client must follow
    // this order exactly.
    Tolva_ServerEntity_VolumeTrigger::WriteToClientCreateStream(rxStream);
    rxStream << m_xOptions.bFacingTest << m_xOptions.bFirstPlayerOnly << m_xOptions.bSecondPlayerOnly << m_xOptions.fFacingAngle
             << m_xOptions.xFacingDirection;
    for (ZT_InteractionInfo const& rxInfo : ax)
        rxStream << rxInfo.uTextPage << rxInfo.uTextString << rxInfo.uTargetGuid << rxInfo.iType;
    rxStream << m_bFirstDone << m_bSecondDone << m_xOptions.bHostOnlyInMultiplayer << ax[0].iControlAction << ax[1].iControlAction
             << ax[0].bQueueUnvalidated << ax[1].bQueueUnvalidated << ax[0].bAllowedInStance1 << ax[1].bAllowedInStance1;
}
