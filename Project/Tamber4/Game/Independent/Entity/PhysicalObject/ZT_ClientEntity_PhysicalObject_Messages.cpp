// ZT_ClientEntity_PhysicalObject: messages, client updates, damage results,
// tags and properties.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_IntakeNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_LanMatch.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_Message_PhysicalObject_ClientUpdate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_PoseSlots.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_FullBodyData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_MessagePayload.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <cmath>
#include <cstring>

namespace ZT_ClientEntity_PhysicalObject_Messages_Local
{
namespace
{
typedef ZT_ClientEntity_PhysicalObject Object;
// The statistics event of a completed focus on a tagged object.
constexpr unsigned int kuStatFocusComplete = 93;
// An explosive item type that goes off on a hit keeps its attachment; the
// attachment state a destroyed one may take instead of going.
constexpr unsigned int kuParamDetonateOnHit = 0x0316D11Du;
constexpr unsigned int kuStateDestroyed = 0x766B9619u;

// Gives kuNoGuid while there is no local player. An untagged object also holds kuNoGuid in
// m_uTagger, so the two would compare equal; HandleFocusMessage and ValidateTag therefore test
// m_uTagger against kuNoGuid as well.
unsigned int LocalPlayerGuid()
{
    ZT_Player const* const pxPlayer = ZT_Player_Manager::GetLocalPlayer();
    return pxPlayer ? pxPlayer->GetPlayerGuid() : Object::kuNoGuid;
}

// Reads the 32-bit word at byte 4 * uIndex, so index 2 starts at byte 8. The length is not checked
// here, so a HasPayload test has to come first. The memcpy allows for a payload that is not
// aligned to four bytes.
unsigned int Word(Tolva_Message const* pxMessage, unsigned int uIndex)
{
    unsigned int u = 0;
    std::memcpy(&u, static_cast<unsigned char const*>(pxMessage->pData) + 4u * uIndex, 4);
    return u;
}

// The same read as Word, with the bits taken as a float unchanged. The result can be NaN or
// infinite, which is why HandleTeleportMessage tests its values before using them.
float FloatWord(Tolva_Message const* pxMessage, unsigned int uIndex)
{
    float f = 0.0f;
    std::memcpy(&f, static_cast<unsigned char const*>(pxMessage->pData) + 4u * uIndex, 4);
    return f;
}

// Logs a message that is too short and returns true, which stands for "handled". HandleGameMessage
// returns it directly with rbHandled still true, so a refused message does not go on to the
// engine's handler. A null payload is logged as 0 bytes whatever uDataSize says.
bool Refuse(Object const& rxObject, Tolva_Message const* pxMessage, unsigned int uNeeded)
{
    Tolva_CommandConsole::Printf("ZT_ClientEntity_PhysicalObject %u: message 0x%04X carries %u bytes, needs %u; refused", rxObject.GetGuid(),
                                 unsigned(pxMessage->usMsgID), pxMessage->pData ? pxMessage->uDataSize : 0u, uNeeded);
    return true;
}

bool IsEmpty(Tolva_Message const* pxMessage) { return !pxMessage->pData || pxMessage->uDataSize == 0; }

// The engine's update record carrying the game record's shared fields, so
// that the engine applies health, skin, flags, pose and link in its order.
template <class Record>
Tolva_Message_PhysicalObject_ClientUpdate EngineRecord(Record const& rxUpdate, unsigned int uParentGuid)
{
    // Skin and animation are not copied here, because the template takes only the fields it names;
    // the caller fills in the rest before handing the record to the engine.
    Tolva_Message_PhysicalObject_ClientUpdate xRecord;
    xRecord.xOrientation = rxUpdate.xOrientation;
    xRecord.xPosition = rxUpdate.xPosition;
    xRecord.fHealth = rxUpdate.fHealth;
    xRecord.uPhysicalFlags = rxUpdate.uPhysicalObjectFlags;
    xRecord.uParentGuid = uParentGuid;
    xRecord.uParentMarkerHash = rxUpdate.uParentMarkerHash;
    return xRecord;
}
} // namespace
} // namespace ZT_ClientEntity_PhysicalObject_Messages_Local

// -------------------------------------------------------------------------
// Messages.

bool ZT_ClientEntity_PhysicalObject::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    // A message may bring a new sample: the frame pass's answer no longer holds.
    ZT_PhysicalObject_PoseSlots::Drop(m_uPoseSlot);
    bool bHandled = false;
    // Two answers come back: the return value says whether the game claimed the message, and
    // bHandled what to report for it. The engine's handler sees only messages that the game did
    // not claim.
    if (HandleGameMessage(pxMessage, bHandled))
        return bHandled;
    return Tolva_ClientEntity_PhysicalObject::HandleMessage(pxMessage);
}

bool ZT_ClientEntity_PhysicalObject::HandleGameMessage(Tolva_Message const* pxMessage, bool& rbHandled)
{
    using namespace ZT_ClientEntity_PhysicalObject_Messages_Local;
    // Set first so that the cases below can simply return true. Only the end of the function,
    // reached when neither the switch nor the equipment routes know the ID, turns it back to
    // false.
    rbHandled = true;
    switch (pxMessage->usMsgID)
    {
    case kusMsgPhysicsOn:
    case kusMsgPhysicsOff:
        // Both IDs share this body and the ID itself is the value: kusMsgPhysicsOff gives
        // SetIgnore(true), kusMsgPhysicsOn gives SetIgnore(false). An object without its own
        // physics object has nothing to switch, and the message still counts as handled.
        if (Tolva_Physics_Object* const pxOwn = GetOwnPhysicsObject())
            pxOwn->SetIgnore(pxMessage->usMsgID == kusMsgPhysicsOff);
        return true;
    case kusMsgClientUpdate:
    {
        typedef Tolva_Message_PhysicalObject_ClientUpdate M;
        if (!Tolva_PhysicalObject_MessagePayload::HasPayload(pxMessage, sizeof(M)))
            return Refuse(*this, pxMessage, sizeof(M));
        // The payload may lie anywhere in a receive buffer: copy it out.
        M xUpdate;
        std::memcpy(static_cast<void*>(&xUpdate), pxMessage->pData, sizeof xUpdate);
        // The payload is the engine's own record, so the qualified call takes it straight to the
        // engine's update, stamped with the message's time. The game's overloads further down take
        // other record types.
        Tolva_ClientEntity_PhysicalObject::ProcessClientUpdate(xUpdate, pxMessage->fTime, true, M::kusMsgID);
        return true;
    }
    case kusMsgCreate:
    {
        // The create stream is read once. The state is set only after a successful read, so a
        // repeated message is ignored, while one that follows a failed read gets another try.
        if (HasState(kusStateCreateRead))
            return true;
        Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(pxMessage->pData), pxMessage->pData ? pxMessage->uDataSize : 0u);
        if (ReadFromClientCreateStream(xStream, pxMessage->fTime))
            SetState(kusStateCreateRead, true);
        return true;
    }
    case kusMsgBulletCamOverride:
        if (!Tolva_PhysicalObject_MessagePayload::HasPayload(pxMessage, 4))
            return Refuse(*this, pxMessage, 4);
        m_uBulletCamOverride = Word(pxMessage, 0);
        return true;
    case kusMsgTagByLocalPlayer:
        // The payload is not read: the tagger is the local player by definition. Without a tagging
        // system or a local player there is nothing to record, and the message is still consumed.
        if (ZT_ClientPhysicalObject_Neighbours::Get().HasTaggingSystem() && LocalPlayerGuid() != kuNoGuid)
            ZT_ClientPhysicalObject_Neighbours::Get().AddTag(GetGuid(), LocalPlayerGuid(), true, true, false, false);
        return true;
    case kusMsgDamageResult:
    case kusMsgDamageResultPacked:
        HandleDamageResult(pxMessage);
        return true;
    case ZT_EntityDamage_MessageIDs::kusApplyExitPacked:
    case ZT_EntityDamage_MessageIDs::kusApplyExitPlain:
        HandleExitResult(pxMessage);
        return true;
    case kusMsgTag:
        HandleTagMessage(pxMessage);
        return true;
    case kusMsgFocusReply:
    case kusMsgFocusComplete:
        HandleFocusMessage(pxMessage);
        return true;
    case kusMsgTeleport:
        HandleTeleportMessage(pxMessage);
        return true;
    default:
        break;
    }
    if (HandleEquipmentRoute(pxMessage))
        return true;
    rbHandled = false;
    return false;
}

bool ZT_ClientEntity_PhysicalObject::HandleEquipmentRoute(Tolva_Message const* pxMessage)
{
    using namespace ZT_ClientEntity_PhysicalObject_Messages_Local;
    // IDs in this table and the two bWord IDs carry the interface index in their first word, the
    // two bPacked IDs in their first two bits, and 0x8155 goes to all interfaces. Any other ID
    // returns false and is left to the engine.
    static constexpr unsigned short kausChunkRoutes[] = {0x8013, 0x8014, 0x80A9, 0x80AA, 0x80AB, 0x80DB, 0x8111, 0x8113, 0x8156, 0x8163};
    unsigned short const usID = pxMessage->usMsgID;
    bool bChunk = false;
    for (unsigned short usRoute : kausChunkRoutes)
        bChunk = bChunk || usRoute == usID;
    bool const bPacked = usID == 0x8112 || usID == 0x8114;
    bool const bWord = usID == 0x802B || usID == 0x8082;
    if (usID == 0x8155)
    {
        bool bAny = false;
        // The call stands to the left of the || so that each interface gets the message. The other
        // way round, the first one to answer true would short-circuit the rest.
        for (unsigned int u = 0; u < m_uEquipmentCount; ++u)
            bAny = ZT_ClientPhysicalObject_Neighbours::Get().HandleEquipmentMessage(*this, u, pxMessage) || bAny;
        (void)bAny;
        return true;
    }
    if (!bChunk && !bPacked && !bWord)
        return false;
    // Acknowledged and ignored: nothing to route, or no interface to route to.
    if (IsEmpty(pxMessage) || m_uEquipmentCount == 0)
        return true;
    // Stays 0 when an unpacked payload is too short to hold a word, so such a message goes to
    // interface 0 instead of being refused.
    unsigned int uIndex = 0;
    if (bPacked)
    {
        Tolva_BitUnpacker xUnpacker(pxMessage->pData, pxMessage->uDataSize);
        // Two bits give an index from 0 to 3. Only the index is taken here; the interface receives
        // the whole message and unpacks it itself.
        uIndex = xUnpacker.Peek(2);
    }
    else if (Tolva_PhysicalObject_MessagePayload::HasPayload(pxMessage, 4))
        uIndex = Word(pxMessage, 0);
    // Only interfaces in use are reached: any other index is interface 0.
    unsigned int const uInterface = uIndex > 0 && uIndex < m_uEquipmentCount ? 1u : 0u;
    // With m_uEquipmentCount at 2, index 1 reaches interface 1 and index 2 or 3 reaches interface
    // 0. With a count of 1, any index ends at interface 0.
    ZT_ClientPhysicalObject_Neighbours::Get().HandleEquipmentMessage(*this, uInterface, pxMessage);
    return true;
}

void ZT_ClientEntity_PhysicalObject::HandleTagMessage(Tolva_Message const* pxMessage)
{
    using namespace ZT_ClientEntity_PhysicalObject_Messages_Local;
    // The length has to be settled before the reads below: the tagger is the second word, at byte
    // 4, and the flags are the single byte at offset 32.
    if (!Tolva_PhysicalObject_MessagePayload::HasPayload(pxMessage, kuTagMessageBytes))
    {
        Refuse(*this, pxMessage, kuTagMessageBytes);
        return;
    }
    unsigned int const uTagger = Word(pxMessage, 1);
    unsigned char const ucFlags = static_cast<unsigned char const*>(pxMessage->pData)[32];
    // A tag by someone who is neither the local player nor accepted by HasBeenTaggedByMyTeam
    // returns before any state is written, so a tag already on the object keeps its tagger and its
    // kind.
    if (uTagger != LocalPlayerGuid() && !HasBeenTaggedByMyTeam(uTagger))
        return;
    // Bit 0 is the tag itself and the other two bits only qualify it. Flags 0x21 give tagged and
    // auto-tagged; flags 0x30, without bit 0, clear all three states and drop the tagger to
    // kuNoGuid.
    bool const bTagged = (ucFlags & 0x01u) != 0;
    SetState(kusStateTagged, bTagged);
    SetState(kusStateAutoTagged, bTagged && (ucFlags & 0x20u) != 0);
    SetState(kusStateShootTagged, bTagged && (ucFlags & 0x10u) != 0);
    m_uTagger = bTagged ? uTagger : kuNoGuid;
}

void ZT_ClientEntity_PhysicalObject::HandleFocusMessage(Tolva_Message const* pxMessage)
{
    using namespace ZT_ClientEntity_PhysicalObject_Messages_Local;
    ZT_ClientPhysicalObject_Neighbours& rxNeighbours = ZT_ClientPhysicalObject_Neighbours::Get();
    if (pxMessage->usMsgID == kusMsgFocusComplete)
    {
        // The statistic goes only to the player whose tag this is, but the completed focus is
        // passed on below whoever placed the tag. No payload is needed for this message, so it is
        // dealt with before the length test.
        if (m_uTagger == LocalPlayerGuid() && m_uTagger != kuNoGuid)
            Shared_StatTracker::HandleEvent(kuStatFocusComplete, 1);
        rxNeighbours.SetTargetFocusComplete(GetGuid());
        return;
    }
    if (!Tolva_PhysicalObject_MessagePayload::HasPayload(pxMessage, kuFocusReplyBytes))
    {
        Refuse(*this, pxMessage, kuFocusReplyBytes);
        return;
    }
    unsigned int const uWatcher = Word(pxMessage, 0);
    // The direction is 1 only when both of the first two words hold a guid. If either is kuNoGuid,
    // UpdateWatchers is given -1.
    int const iDirection = uWatcher == kuNoGuid || Word(pxMessage, 1) == kuNoGuid ? -1 : 1;
    rxNeighbours.UpdateWatchers(GetGuid(), uWatcher, Word(pxMessage, 2), iDirection, FloatWord(pxMessage, 3));
}

void ZT_ClientEntity_PhysicalObject::HandleTeleportMessage(Tolva_Message const* pxMessage)
{
    using namespace ZT_ClientEntity_PhysicalObject_Messages_Local;
    if (!Tolva_PhysicalObject_MessagePayload::HasPayload(pxMessage, kuTeleportBytes))
    {
        Refuse(*this, pxMessage, kuTeleportBytes);
        return;
    }
    // Seven floats in a row: words 0 to 2 are the position and words 3 to 6 the rotation
    // quaternion.
    Tolva_Vector_3 const xPosition(FloatWord(pxMessage, 0), FloatWord(pxMessage, 1), FloatWord(pxMessage, 2));
    Tolva_Quat const xRotation(FloatWord(pxMessage, 3), FloatWord(pxMessage, 4), FloatWord(pxMessage, 5), FloatWord(pxMessage, 6));
    // The squared length needs its own test, because finite components can still overflow: a
    // component of 1e20 squares to 1e40, beyond the range of a float. A zero quaternion has no
    // direction to normalise, and writing the test as !(fLength > 0) also catches NaN.
    float const fLength = xRotation.MagnitudeSqd();
    if (!Tolva_IsFinite(xPosition) || !Tolva_IsFinite(xRotation) || !(fLength > 0.0f) || !std::isfinite(fLength))
    {
        Tolva_CommandConsole::Printf("ZT_ClientEntity_PhysicalObject %u: teleport to a pose that is not finite; refused", GetGuid());
        return;
    }
    Tolva_Matrix_3x3 xOrientation;
    // The quaternion in the message need not have unit length. It is normalised before conversion
    // so that its length does not end up as scale in the matrix.
    xRotation.GetNormalised().ToMatrix(xOrientation);
    TeleportTo(xPosition, xOrientation);
}

// -------------------------------------------------------------------------
// Damage results.

void ZT_ClientEntity_PhysicalObject::HandleDamageResult(Tolva_Message const* pxMessage)
{
    ZT_ClientPhysicalObject_Neighbours& rxNeighbours = ZT_ClientPhysicalObject_Neighbours::Get();
    DamageResult xResult;
    if (!rxNeighbours.ReadDamageResult(pxMessage, xResult))
        return;
    // Reported ahead of the branches below, so hits on dead bodies and on attachments are reported
    // as well as hits that change health.
    ZT_LanMatch::ReportDamage(GetGuid(), xResult.uSourceGuid, xResult.fDamageDealt, xResult.fHealthAfterHit);
    // An object that is already dead gets the effects of the hit but no new health and no second
    // OnDeath. The other two branches are for the living: a body hit can change health and kill,
    // an attachment hit does neither.
    if (IsADeadBody() || HasState(kusStateDead))
    {
        if (IsRagDollAsleep())
            UnnamedSlot25();
        OnApplyDamage(xResult, false);
    }
    else if (xResult.iAttachment == -1)
    {
        // A health value that is not finite is dropped. The object keeps the health it had, and
        // the kill test below works from that.
        if (std::isfinite(xResult.fHealthAfterHit))
            UpdateHealth(xResult.fHealthAfterHit, pxMessage->fTime);
        // Has to follow UpdateHealth, since GetHealth must return the health after the hit. The
        // dead state is read again here, so if it was set in the meantime OnDeath does not run
        // from this hit.
        bool const bKilled = !HasState(kusStateDead) && GetHealth() <= 0.0f;
        // The hit's effect is registered before OnDeath, which marks the object dead and stops the
        // inventory effects.
        OnApplyDamage(xResult, bKilled);
        if (bKilled)
            OnDeath(xResult);
    }
    else
        OnApplyDamage(xResult, false);
    // Applies to dead bodies too, as it stands outside the branches. It comes last so that the
    // effect is registered while the attachment is still in place.
    if (xResult.iAttachment != -1)
        DestroyHitAttachment(xResult);
}

// An explosive item's attachment goes with the hit that names it, by the
// item type the server finds for it (a player's only to a player's shot or
// a vanished shooter), unless its type goes off on a hit or the bullet
// camera films the shot. An attachment with a state of its own that takes
// "Destroyed" stays, in that state.
void ZT_ClientEntity_PhysicalObject::DestroyHitAttachment(DamageResult const& rxResult)
{
    using namespace ZT_ClientEntity_PhysicalObject_Messages_Local;
    // Without a manager pxAttachment is null and the function returns below, so the later uses of
    // pxManager need no test of their own.
    Tolva_PhysicalObject_AttachmentManager* const pxManager = GetAttachmentManager();
    unsigned int const uID = static_cast<unsigned int>(rxResult.iAttachment);
    Tolva_Blueprint const* const pxAttachment = pxManager ? pxManager->GetAttachmentBP(uID) : nullptr;
    ZT_EntityDamage_IntakeItemType xType;
    if (!pxAttachment || !ZT_EntityDamage_IntakeNeighbours::Get().FindAttachmentItemType(*pxAttachment, xType))
        return;
    ZT_ClientEntity_PhysicalObject const* const pxSource = Find(rxResult.uSourceGuid);
    // A negative fExplosiveAttachmentGate keeps the attachment even when the type is flagged
    // explosive. A null pxSource passes the last test, which is how a shooter that can no longer
    // be found still counts against a player.
    if (xType.fExplosiveAttachmentGate < 0.0f || !(xType.uTypeFlags & ZT_EntityDamage_IntakeItemType::kuFlagExplosive) ||
        (IsPlayer() && pxSource && !pxSource->IsPlayer()))
        return;
    bool const bDetonateOnHit = xType.pxBlueprint && xType.pxBlueprint->GetParameterAsBool(kuParamDetonateOnHit, false);
    if (bDetonateOnHit || ZT_ClientPhysicalObject_Neighbours::Get().IsBulletCamActive())
        return;
    // Both halves must hold for the attachment to stay. One whose state is 0, or whose change to
    // the destroyed state is not accepted, falls through to DestroyAttachment.
    if (pxManager->GetAttachmentState(uID, 0) != 0 && pxManager->ChangeAttachmentState(uID, kuStateDestroyed, 0))
        return;
    pxManager->DestroyAttachment(uID);
}

void ZT_ClientEntity_PhysicalObject::OnApplyDamage(DamageResult const& rxResult, bool)
{
    // ShouldCreateDamageEffect filters body hits only. A hit on an attachment gets its effect
    // without being asked about.
    if (rxResult.iAttachment == -1 && !ShouldCreateDamageEffect(rxResult))
        return;
    ZT_ClientPhysicalObject_Neighbours::Get().RegisterEntityEffect(*this, rxResult);
}

void ZT_ClientEntity_PhysicalObject::OnDeath(DamageResult const&)
{
    // HandleDamageResult relies on this state: once it is set, later results take the branch for
    // the dead and cannot bring the object here again.
    SetState(kusStateDead, true);
    ZT_ClientPhysicalObject_Neighbours::Get().StopInventoryEffects(*this);
}

void ZT_ClientEntity_PhysicalObject::ApplyExitEffect(DamageResult const& rxResult)
{
    // There is no exemption for attachments here as there is in OnApplyDamage: an exit effect has
    // to pass the filter whatever was hit.
    if (ShouldCreateDamageEffect(rxResult))
        ZT_ClientPhysicalObject_Neighbours::Get().RegisterExitEffect(*this, rxResult);
}

// -------------------------------------------------------------------------
// Client updates.

void ZT_ClientEntity_PhysicalObject::ApplyBlueprintHash(unsigned int uBlueprintHash)
{
    // A hash of 0 means the record names no blueprint to change to. The comparison with the
    // current hash keeps repeated updates from initialising the object again each time.
    if (uBlueprintHash == 0 || uBlueprintHash == GetBlueprintHash())
        return;
    SetBlueprint(GetBlueprintTypeHash(), uBlueprintHash);
    InitFromBlueprint();
}

void ZT_ClientEntity_PhysicalObject::ApplyParentLink(unsigned int uParentGuid, unsigned int uMarker, bool bPhysical, float fTime)
{
    // Only a strictly newer time may change the link, so an update that arrives late cannot undo a
    // more recent one; at link time 10.0, a record stamped 10.0 or 9.9 is ignored. The same parent
    // with another marker also counts as no change, so a new marker takes effect only together
    // with a new parent.
    if (!(fTime > GetLinkTime()) || uParentGuid == GetParentGuid())
        return;
    if (uParentGuid == kuNoGuid)
        UnlinkFromParent(fTime);
    else
        LinkToParent(uParentGuid, uMarker, bPhysical, fTime);
}

// The actor and vehicle records' tail: they carry the pose themselves
// rather than through the engine's record.
void ZT_ClientEntity_PhysicalObject::ApplyBlueprintPoseAndLink(unsigned int uBlueprintHash, Tolva_Vector_3 const& xPosition,
                                                               Tolva_Quat const& xOrientation, unsigned int uParentGuid, unsigned int uMarker,
                                                               unsigned int uPhysicalFlags, float fTime, bool bApplyPosition)
{
    // The blueprint goes first because a new one initialises the object again; the pose and the
    // link are then applied to the result.
    ApplyBlueprintHash(uBlueprintHash);
    // A pose is taken only by an object without a parent. The link is tested before
    // ApplyParentLink runs, so a record that attaches a free object still places it first. A zero
    // or non-finite rotation drops the whole pose, position included, but the link is still
    // handled.
    if (bApplyPosition && GetParentGuid() == kuNoGuid && Tolva_IsFinite(xPosition) && Tolva_IsFinite(xOrientation) &&
        xOrientation.MagnitudeSqd() > 0.0f)
        ProcessNewPositionAndOrientationData(xPosition, xOrientation.GetNormalised(), fTime);
    ApplyParentLink(uParentGuid, uMarker, (uPhysicalFlags & Tolva_ServerEntity_PhysicalObject::kuAttachedWithPhysics) != 0, fTime);
}

void ZT_ClientEntity_PhysicalObject::ProcessClientUpdate(ZT_Message_PhysicalObject_ClientUpdate const& rxUpdate, float fTime,
                                                         bool bApplyPosition)
{
    using namespace ZT_ClientEntity_PhysicalObject_Messages_Local;
    typedef ZT_Message_PhysicalObject_ClientUpdate M;
    SetState(kusStateDamageEnabled, (rxUpdate.uFlags & M::kuFlagDamageEnabled) != 0);
    SetState(kusStateOnGamescene, (rxUpdate.uFlags & M::kuFlagBrainOnGamescene) != 0);
    // Done before the engine's update, so that the health, skin, animation and pose in the record
    // reach the object as the new blueprint has set it up.
    ApplyBlueprintHash(rxUpdate.uBlueprintHash);
    // The object's present parent is passed instead of the record's, so the engine is shown no
    // change of link. ApplyParentLink below makes that change, under its own time test.
    Tolva_Message_PhysicalObject_ClientUpdate xRecord = EngineRecord(rxUpdate, GetParentGuid());
    xRecord.auSkinIDs[0] = rxUpdate.uSkinID;
    xRecord.uAnimHash = rxUpdate.uAnimID;
    xRecord.iAnimFlags = rxUpdate.iAnimFlags;
    // A client that keeps its own skin and animation takes neither.
    if (HasState(kusStateKeepSkinAndAnim))
        xRecord.uPhysicalFlags |= Tolva_ServerEntity_PhysicalObject::kuKeepBodyIgnored;
    Tolva_ClientEntity_PhysicalObject::ProcessClientUpdate(xRecord, fTime, bApplyPosition, Tolva_Message_PhysicalObject_ClientUpdate::kusMsgID);
    SetState(kusStateSkipLOS, (rxUpdate.uPhysicalObjectFlags & 0x10000u) != 0);
    // The record's real parent is used here, after the engine has applied the pose.
    ApplyParentLink(rxUpdate.uParentGuid, rxUpdate.uParentMarkerHash,
                    (rxUpdate.uPhysicalObjectFlags & Tolva_ServerEntity_PhysicalObject::kuAttachedWithPhysics) != 0, fTime);
    // Created on the first update that reports a brain and left alone afterwards, since
    // GetMovementSystem then finds it. Objects of the actor class are excluded.
    if ((rxUpdate.uFlags & M::kuFlagHasBrain) && !GetMovementSystem() && GetClassID() != kusActorClassID)
        InitialiseMovementSystem();
}

void ZT_ClientEntity_PhysicalObject::ProcessClientUpdate(ZT_Message_ActorPhysicalObject_ClientUpdate const& rxUpdate, float fTime,
                                                         bool bApplyPosition)
{
    using namespace ZT_ClientEntity_PhysicalObject_Messages_Local;
    typedef ZT_Message_ActorPhysicalObject_ClientUpdate M;
    SetState(kusStateDamageEnabled, (rxUpdate.uFlags & M::kuFlagDamageEnabled) != 0);
    SetState(kusStateOnGamescene, (rxUpdate.uFlags & M::kuFlagBrainOnGamescene) != 0);
    SetState(kusStateSkipLOS, (rxUpdate.uPhysicalObjectFlags & 0x10000u) != 0);
    // Health and pose are checked separately, so a record with unusable health can still move and
    // link the actor.
    if (std::isfinite(rxUpdate.fHealth))
        UpdateHealth(rxUpdate.fHealth, fTime);
    if (Tolva_Animation_Layer_Handler* const pxHandler = GetLayerHandler())
    {
        Tolva_Animation_Layer_SeqSyncData xSync;
        xSync.m_fStart = fTime;
        xSync.m_fEnd = rxUpdate.fSequenceTime;
        xSync.m_uSequenceHash = rxUpdate.uSequenceID;
        // The step travels with one added so that 0 can mean no step: 0 becomes kuNoStep, 1
        // becomes step 0 and 5 becomes step 4. Without the test for 0 the subtraction would wrap
        // round.
        xSync.m_uState = static_cast<uint16_t>(rxUpdate.uSequenceStepPlusOne == 0 ? M::kuNoStep : rxUpdate.uSequenceStepPlusOne - 1);
        pxHandler->ProcessSequenceSyncData(xSync);
    }
    ApplyBlueprintPoseAndLink(rxUpdate.uBlueprintHash, rxUpdate.xPosition, rxUpdate.xOrientation, rxUpdate.uParentGuid,
                              rxUpdate.uParentMarkerHash, rxUpdate.uPhysicalObjectFlags, fTime, bApplyPosition);
}

void ZT_ClientEntity_PhysicalObject::ProcessClientUpdate(ZT_Message_VehiclePhysicalObject_ClientUpdate const& rxUpdate, float fTime,
                                                         bool bApplyPosition)
{
    typedef ZT_Message_VehiclePhysicalObject_ClientUpdate M;
    // Of the object's states, this overload sets only the damage one itself. Unlike the other two,
    // it does not touch kusStateOnGamescene or kusStateSkipLOS, so they keep their values.
    SetState(kusStateDamageEnabled, (rxUpdate.uFlags & M::kuFlagDamageEnabled) != 0);
    if (std::isfinite(rxUpdate.fHealth))
        UpdateHealth(rxUpdate.fHealth, fTime);
    ApplyBlueprintPoseAndLink(rxUpdate.uBlueprintHash, rxUpdate.xPosition, rxUpdate.xOrientation, rxUpdate.uParentGuid,
                              rxUpdate.uParentMarkerHash, rxUpdate.uPhysicalObjectFlags, fTime, bApplyPosition);
}

// -------------------------------------------------------------------------
// Tags.

bool ZT_ClientEntity_PhysicalObject::HasBeenTaggedByMyTeam(unsigned int uGuid) const
{
    using namespace ZT_ClientEntity_PhysicalObject_Messages_Local;
    unsigned int const uMode = ZT_Settings::GetGameMode();
    if (ZT_GameMode::IsTeamBased(uMode))
    {
        // Passing kuNoGuid asks about the tagger already stored on this object, as ValidateTag
        // does; HandleTagMessage passes the guid from its message instead.
        unsigned int const uTagger = uGuid == kuNoGuid ? m_uTagger : uGuid;
        int iTaggerTeam = -1, iLocalTeam = -1;
        ZT_ClientPhysicalObject_Neighbours& rxNeighbours = ZT_ClientPhysicalObject_Neighbours::Get();
        // The && chain compares the teams only after both lookups have succeeded, so the two
        // initial values of -1 are not mistaken for a shared team.
        return uTagger != kuNoGuid && rxNeighbours.GetPlayerTeam(uTagger, iTaggerTeam) &&
               rxNeighbours.GetPlayerTeam(LocalPlayerGuid(), iLocalTeam) && iTaggerTeam == iLocalTeam;
    }
    // Outside team modes uGuid plays no part: the answer is whether the object is tagged at
    // present and the game is co-operative.
    return HasState(kusStateTagged) && ZT_Settings::IsCoop();
}

void ZT_ClientEntity_PhysicalObject::ValidateTag()
{
    using namespace ZT_ClientEntity_PhysicalObject_Messages_Local;
    // Tags are dropped only in adversarial modes; in any other mode the object keeps whatever tag
    // it has.
    if (!ZT_GameMode::IsAdversarialMP(ZT_Settings::GetGameMode()))
        return;
    if ((m_uTagger != kuNoGuid && m_uTagger == LocalPlayerGuid()) || HasBeenTaggedByMyTeam(kuNoGuid))
        return;
    // The states are bits, so one call clears all three. The tagger is cleared with them, or a
    // later check would still find a player behind a tag that is gone.
    SetState(kusStateTagged | kusStateAutoTagged | kusStateShootTagged, false);
    m_uTagger = kuNoGuid;
}

void ZT_ClientEntity_PhysicalObject::ReportToPlayerTaggingSystem(ZT_ClientEntity_PhysicalObject* pxObject, unsigned int uTagger, bool bTagNow)
{
    using namespace ZT_ClientEntity_PhysicalObject_Messages_Local;
    // There is work only for an object being tagged now or already focused, and only while a local
    // player exists.
    if (!pxObject || (!bTagNow && !pxObject->HasState(kusStateFocused)) || LocalPlayerGuid() == kuNoGuid)
        return;
    ZT_ClientPhysicalObject_Neighbours& rxNeighbours = ZT_ClientPhysicalObject_Neighbours::Get();
    unsigned int const uMode = ZT_Settings::GetGameMode();
    // In adversarial team modes, objects of the local player's own allegiance are left out, even
    // when bTagNow asks for a tag.
    if (ZT_GameMode::IsAdversarialMP(uMode) && ZT_GameMode::IsTeamBased(uMode) &&
        pxObject->GetAllegianceID() == rxNeighbours.GetLocalPlayerAllegiance())
        return;
    // Tested before the state is set below, so an object is not marked as tagged when there is no
    // system to hold the tag.
    if (!rxNeighbours.HasTaggingSystem())
        return;
    if (bTagNow)
    {
        pxObject->SetState(kusStateTagged, true);
        rxNeighbours.AddTag(pxObject->GetGuid(), uTagger, false, true, true, false);
        rxNeighbours.TakeSavedTagFromServerHalf(pxObject->GetGuid());
        rxNeighbours.PrepareFocusInfo(pxObject->GetGuid(), false);
    }
    // Not an alternative to the block above: an object that is focused when bTagNow is set is
    // first tagged and then has its focus completed.
    if (pxObject->HasState(kusStateFocused))
        rxNeighbours.SetTargetFocusComplete(pxObject->GetGuid());
}

// -------------------------------------------------------------------------
// Properties.

bool ZT_ClientEntity_PhysicalObject::GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const
{
    switch (uNameHash)
    {
    case kuPropAutoTagged: rxOut = HasState(kusStateAutoTagged); return true;
    case kuPropTagged: rxOut = HasState(kusStateTagged); return true;
    case kuPropDesignerFlag: rxOut = HasState(kusStateDesignerFlag); return true;
    case kuPropShootTagged: rxOut = HasState(kusStateShootTagged); return true;
    case kuPropSupportsTagging: rxOut = SupportsTagging(); return true;
    case kuPropTagMarker:
    {
        Tolva_Vector_3 xMarker;
        GetTagMarkerPosition(xMarker);
        rxOut = xMarker;
        return true;
    }
    default: return Tolva_Entity::GetProperty(uNameHash, rxOut, xArgument);
    }
}

bool ZT_ClientEntity_PhysicalObject::SetProperty(unsigned int uNameHash, Tolva_Any_Type const& xValue, Tolva_Any_Type const& xArgument)
{
    // The switch only picks the state bit, and the conversion and write below are shared. The tag
    // marker and tagging support can be read through GetProperty but have no case here, so setting
    // them goes to the base class.
    uint16_t usBit = 0;
    switch (uNameHash)
    {
    case kuPropAutoTagged: usBit = kusStateAutoTagged; break;
    case kuPropTagged: usBit = kusStateTagged; break;
    case kuPropDesignerFlag: usBit = kusStateDesignerFlag; break;
    case kuPropShootTagged: usBit = kusStateShootTagged; break;
    default: return Tolva_Entity::SetProperty(uNameHash, xValue, xArgument);
    }
    bool bValue = false;
    // A value that cannot be read as a bool returns false before anything is written, so the old
    // state stands.
    if (!xValue.GetValue(bValue))
        return false;
    // Changes only the chosen bit. Clearing the tagged state this way leaves m_uTagger and the
    // other tag states as they were.
    SetState(usBit, bValue);
    return true;
}
