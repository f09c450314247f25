// The game's server physical object: its messages, the designer teleport and
// explosion impulses.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"

#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessage_Payloads.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment_ContainerInstance.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerEntity_Container.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_MessagePayload.h"
#include "Tolva/Independent/Entity/Tolva_Entity_WorldObjects.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <cstring>

namespace ZT_ServerEntity_PhysicalObject_Messages_Local
{
namespace
{
using Tolva_PhysicalObject_MessagePayload::HasPayload;
using Tolva_PhysicalObject_MessagePayload::ReadPayload;

// Stands for no entity, as tagger in a tag and as source of an explosion without a known one.
constexpr unsigned int kuNoGuid = 999;
// Engine messages the object adds to.
constexpr unsigned short kusMsgSetInvisible = 27;
constexpr unsigned short kusMsgClearInvisible = 28;
constexpr unsigned short kusMsgEnablePhysics = 29;
constexpr unsigned short kusMsgDisablePhysics = 30;
// Damage messages.
constexpr unsigned short kusMsgVictimRequestA = 0x80AC;
constexpr unsigned short kusMsgVictimRequestB = 0x80AD;
constexpr unsigned short kusMsgEnvironmentResultA = 0x80B0;
constexpr unsigned short kusMsgEnvironmentResultB = 0x80B1;
constexpr unsigned short kusMsgExitWoundA = 0x80C0;
constexpr unsigned short kusMsgExitWoundB = 0x80C1;
constexpr unsigned short kusMsgTagEntityEvent = 0x80C6;
// Two 32-bit words: the object's guid and a zero, as ProcessMessage_AutoTag writes them.
constexpr unsigned int kuAutoTagNotifyBytes = 8;

// Explosions.
constexpr unsigned int kuDamageTypeBlueprintType = 0x9643CB29u; // "DamageType"
constexpr unsigned int kuParamExplodesAttachments = 0xBFF10309u;
constexpr unsigned int kuParamIsEnvironmentalDamage = 0x7EB4F903u;
constexpr unsigned int kuFirstExplosiveAttachment = 0xC01A3A6Au;
// Together with the first ID this gives the range 0xC01A3A6A to 0xC01A3A73 that
// ApplyExplosionToAttachments accepts.
constexpr unsigned int kuNumExplosiveAttachments = 10;

// How an equipment message names the interface it is meant for; HandleMessage picks the routing
// method from it.
enum class Routing
{
    ChunkIndex,     // the first 32-bit word is the interface index
    BitPackedIndex, // the first 2 bits (peeked) are the index
    All,            // every interface in use
    None,
};

// An ID listed here never reaches the switch in HandleMessage. A new equipment message has to be
// added under the layout its payload uses, or the wrong bits are read as its index.
Routing GetEquipmentRouting(unsigned short usMsgID)
{
    switch (usMsgID)
    {
    case 0x8013:
    case 0x8014:
    case 0x80A9:
    case 0x80AA:
    case 0x80AB:
    case 0x80DB:
    case 0x8111:
    case 0x8113:
    case 0x8156:
    case 0x8163:
    case 0x802B:
    case 0x8082:
        return Routing::ChunkIndex;
    case 0x8112:
    case 0x8114:
        return Routing::BitPackedIndex;
    case 0x8155:
        return Routing::All;
    default:
        return Routing::None;
    }
}

// The rotation of a quaternion (x, y, z, w) as the designer teleport takes it.
Tolva_Matrix_3x3 MatrixFromQuat(Tolva_Quat const& q)
{
    // Expects a unit quaternion, as nothing here normalises it. (0, 0, 0, 1) gives the identity;
    // (0, 0, 0.7071, 0.7071) gives about the rows (0, -1, 0), (1, 0, 0), (0, 0, 1), a quarter turn
    // about z.
    return Tolva_Matrix_3x3::FromRows(
        Tolva_Vector_3(1.0f - 2.0f * (q.y * q.y + q.z * q.z), 2.0f * (q.x * q.y - q.z * q.w), 2.0f * (q.x * q.z + q.y * q.w)),
        Tolva_Vector_3(2.0f * (q.x * q.y + q.z * q.w), 1.0f - 2.0f * (q.x * q.x + q.z * q.z), 2.0f * (q.y * q.z - q.x * q.w)),
        Tolva_Vector_3(2.0f * (q.x * q.z - q.y * q.w), 2.0f * (q.y * q.z + q.x * q.w), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)));
}

void ForwardToClients(Tolva_Message const* pxMessage, unsigned int uGuid, bool bFlagged)
{
    Tolva_Network::Forward(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY, uGuid, bFlagged, true);
}

// Logs the refusal and returns true, so that a caller can return the result directly and the
// message counts as handled.
bool RefuseShort(Tolva_Message const* pxMessage, unsigned int uGuid, unsigned int uBytes)
{
    Tolva_CommandConsole::Printf("Physical object %u: message 0x%04X with %u bytes refused (%u needed)\n", uGuid, pxMessage->usMsgID,
                                 pxMessage->uDataSize, uBytes);
    return true;
}
} // namespace
} // namespace ZT_ServerEntity_PhysicalObject_Messages_Local

// Equipment messages are sorted out first, then the object's own; the rest goes to the engine's
// base class. The return value says whether the message was handled, and most cases here answer
// true even if the payload was refused.
bool ZT_ServerEntity_PhysicalObject::HandleMessage(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_PhysicalObject_Messages_Local;
    if (!pxMessage)
        return false;
    Routing const eRouting = GetEquipmentRouting(pxMessage->usMsgID);
    if (eRouting != Routing::None)
    {
        // The start-updates message carries nothing: it goes to every
        // interface whatever its payload.
        if (eRouting == Routing::All)
            return RouteToAllEquipment(pxMessage);
        // An empty message has no index to read. It ends here as handled, which also keeps a null
        // pointer from the unpacker in RouteBitPackedToEquipment.
        if (!pxMessage->pData || pxMessage->uDataSize == 0)
            return true;
        return eRouting == Routing::ChunkIndex ? RouteToEquipment(pxMessage) : RouteBitPackedToEquipment(pxMessage);
    }
    switch (pxMessage->usMsgID)
    {
    case kusMsgSetInvisible:
    {
        bool const bHandled = Tolva_ServerEntity_PhysicalObject::HandleMessage(pxMessage);
        Tolva_Physics_Object const* const pxBody = GetPhysicsObject();
        // Remembers whether the body took part in physics before it is switched off below. The
        // order matters: read after SetIgnoreForPhysicsFlag(true), the bit would no longer tell.
        m_uStatusBits = (pxBody && !pxBody->IsIgnore()) ? (m_uStatusBits | kuStatusBodyWasActive) : (m_uStatusBits & ~kuStatusBodyWasActive);
        SetIgnoreForPhysicsFlag(true);
        return bHandled;
    }
    case kusMsgClearInvisible:
    {
        bool const bHandled = Tolva_ServerEntity_PhysicalObject::HandleMessage(pxMessage);
        // A body that was already ignored when the object was hidden stays ignored when it is
        // shown again.
        if (m_uStatusBits & kuStatusBodyWasActive)
            SetIgnoreForPhysicsFlag(false);
        return bHandled;
    }
    case kusMsgEnablePhysics:
    case kusMsgDisablePhysics:
        // The base class applies the change on the server, then the same message goes to the
        // clients; its result is not passed on.
        Tolva_ServerEntity_PhysicalObject::HandleMessage(pxMessage);
        ForwardToClients(pxMessage, GetGuid(), true);
        return true;
    case kusMsgSetHealth:
        ProcessMessage_SetHealth(pxMessage);
        return true;
    case kusMsgAutoTag:
        ProcessMessage_AutoTag();
        return true;
    case kusMsgSetBulletCamOverride:
        ProcessMessage_BulletCamOverride(pxMessage);
        return true;
    case kusMsgTagEntity:
        // The server keeps no state for this message and just relays it to the object's client
        // entities.
        ForwardToClients(pxMessage, GetGuid(), true);
        return true;
    case kusMsgVictimRequestA:
    case kusMsgVictimRequestB:
        // The damage request takes a detour through the neighbours interface, which is given the
        // whole message to read and apply.
        ZT_PhysicalObject_Neighbours::Get().ReceiveAndApplyVictimRequest(*pxMessage);
        return true;
    case kusMsgEnvironmentResultA:
    case kusMsgEnvironmentResultB:
        // Unlike the other relays here this one targets all clients, not the client entity of this
        // object.
        Tolva_Network::Forward(pxMessage, TOLVA_MSGTARGET_ALL_CLIENTS, GetGuid(), false, true);
        return true;
    case kusMsgExitWoundA:
    case kusMsgExitWoundB:
        ForwardToClients(pxMessage, GetGuid(), false);
        return true;
    case kusMsgTag:
        ProcessMessage_Tag(pxMessage);
        return true;
    case kusMsgFocusTarget:
        ProcessMessage_FocusTarget(pxMessage);
        return true;
    case kusMsgTagEntityEvent:
        ForwardToClients(pxMessage, GetGuid(), false);
        // The event fires on the server once the clients' copy has been forwarded.
        SendMessagesForEvent(kiEventTagEntity);
        return true;
    case kusMsgDesignerTeleport:
        ProcessMessage_DesignerTeleport(pxMessage);
        return true;
    default:
        return Tolva_ServerEntity_PhysicalObject::HandleMessage(pxMessage);
    }
}

// -------------------------------------------------------------------------
// Equipment messages.

bool ZT_ServerEntity_PhysicalObject::RouteToEquipment(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_PhysicalObject_Messages_Local;
    // The index is a full 32-bit word, so four bytes must be present before it is read.
    if (!HasPayload(pxMessage, 4))
        return RefuseShort(pxMessage, GetGuid(), 4);
    unsigned int uIndex = ReadPayload<unsigned int>(pxMessage, 0);
    // An index out of range falls back to interface 0: with a count of 2, index 5 becomes 0. This
    // also bounds the array access below, since the index comes from the message.
    if (uIndex >= m_uEquipmentCount)
        uIndex = 0;
    // An interface not in use gives false, so the message counts as unhandled. The whole message
    // is passed on, index included.
    return m_axEquipment[uIndex].Exists() && m_axEquipment[uIndex].HandleMessage(pxMessage);
}

bool ZT_ServerEntity_PhysicalObject::RouteBitPackedToEquipment(Tolva_Message const* pxMessage)
{
    Tolva_BitUnpacker xUnpacker(pxMessage->pData, pxMessage->uDataSize);
    // Two bits give 0 to 3. The unpacker is local and the interface gets the original message, so
    // it starts from the first bit again.
    unsigned int uIndex = xUnpacker.Peek(2);
    if (uIndex >= m_uEquipmentCount)
        uIndex = 0;
    return m_axEquipment[uIndex].Exists() && m_axEquipment[uIndex].HandleMessage(pxMessage);
}

bool ZT_ServerEntity_PhysicalObject::RouteToAllEquipment(Tolva_Message const* pxMessage)
{
    bool bAny = false;
    // The loop does not stop at the first interface that handles the message; the rest must get it
    // too. The result is true if at least one did, and false with a count of 0.
    for (unsigned int u = 0; u < m_uEquipmentCount; ++u)
        if (m_axEquipment[u].Exists() && m_axEquipment[u].HandleMessage(pxMessage))
            bAny = true;
    return bAny;
}

// -------------------------------------------------------------------------
// Designer and tagging messages.

void ZT_ServerEntity_PhysicalObject::ProcessMessage_SetHealth(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_PhysicalObject_Messages_Local;
    // The copy below reads the full structure, so a shorter payload has to be turned away first.
    if (!HasPayload(pxMessage, sizeof(ZT_Message_PhysicalObject_SetHealth)))
    {
        RefuseShort(pxMessage, GetGuid(), sizeof(ZT_Message_PhysicalObject_SetHealth));
        return;
    }
    ZT_Message_PhysicalObject_SetHealth xPayload;
    // Copied into a local structure instead of cast in place, so the payload's alignment does not
    // matter.
    std::memcpy(&xPayload, pxMessage->pData, sizeof xPayload);
    xPayload.ApplyToEntity(*this, 0.0f);
}

void ZT_ServerEntity_PhysicalObject::ProcessMessage_BulletCamOverride(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_PhysicalObject_Messages_Local;
    // A message without payload leaves the override as it is but is still forwarded. One with 1 to
    // 3 bytes is refused, and the clients don't get it either.
    if (pxMessage->pData && pxMessage->uDataSize != 0)
    {
        if (!HasPayload(pxMessage, 4))
        {
            RefuseShort(pxMessage, GetGuid(), 4);
            return;
        }
        m_uBulletCamOverride = ReadPayload<unsigned int>(pxMessage, 0);
    }
    ForwardToClients(pxMessage, GetGuid(), true);
}

void ZT_ServerEntity_PhysicalObject::ProcessMessage_AutoTag()
{
    using namespace ZT_ServerEntity_PhysicalObject_Messages_Local;
    // Players, dead objects and objects that are already tagged are left alone, so repeated
    // requests do not produce further tags.
    if (IsPlayer() || GetHealth() <= 0.0f || HasBeenTagged())
        return;
    // The tag is not set here. The message is addressed to this object on the server and is meant
    // to be read by ProcessMessage_Tag, which sets the state.
    if (Tolva_Message* pxTag = Tolva_Network::CreateMessage(kusMsgTag, kuTagMessageBytes, GetClassID(), nullptr))
    {
        // Zeroed first, because just the two words and the flag byte are filled in and the
        // remaining bytes are sent as well.
        unsigned char aucPayload[kuTagMessageBytes] = {};
        // The layout must match what ProcessMessage_Tag reads: the tagged object at byte 0, the
        // tagger at byte 4, the flags at byte 32. The tagger 999 passes its player check.
        unsigned int const auWords[2] = {GetGuid(), kuNoGuid};
        std::memcpy(aucPayload, auWords, sizeof auWords);
        aucPayload[32] = kucTagFlagTagged | kucTagFlagAuto;
        std::memcpy(pxTag->pData, aucPayload, kuTagMessageBytes);
        pxTag->uTargetGuid = TOLVA_MSGTARGET_SERVER;
        pxTag->uEntityGuid = GetGuid();
        pxTag->bGuaranteed = true;
        Tolva_Network::Send(pxTag, true, true);
    }
    // Does not depend on the tag message above: it is sent even if that one could not be created.
    if (Tolva_Message* pxNotify = Tolva_Network::CreateMessage(kusMsgTagNotify, kuAutoTagNotifyBytes, GetClassID(), nullptr))
    {
        unsigned int const auWords[2] = {GetGuid(), 0u};
        std::memcpy(pxNotify->pData, auWords, sizeof auWords);
        pxNotify->uTargetGuid = TOLVA_MSGTARGET_ALL_CLIENTS;
        // Belongs to no entity, so the payload's first word has to tell the clients which object
        // was tagged.
        pxNotify->uEntityGuid = 0;
        pxNotify->bGuaranteed = true;
        Tolva_Network::Send(pxNotify, true, true);
    }
}

void ZT_ServerEntity_PhysicalObject::ProcessMessage_Tag(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_PhysicalObject_Messages_Local;
    if (!HasPayload(pxMessage, kuTagMessageBytes))
    {
        RefuseShort(pxMessage, GetGuid(), kuTagMessageBytes);
        return;
    }
    // Byte 0, the tagged object, is not read: the message has already reached that object.
    unsigned int const uTagger = ReadPayload<unsigned int>(pxMessage, 4);
    unsigned char const ucFlags = ReadPayload<unsigned char>(pxMessage, 32);
    // Any client may send this message: only a live player (or 999, a tag
    // that names no player) gets an entry, or a client could fill the map
    // with made-up taggers.
    if (uTagger != kuNoGuid && !ZT_PhysicalObject_Neighbours::Get().IsLivePlayer(uTagger))
    {
        Tolva_CommandConsole::Printf("Physical object %u: tag by %u refused (not a player)\n", GetGuid(), uTagger);
        return;
    }
    // Without the tagged flag the message removes the tag. The automatic and shoot marks go with
    // it, so none outlives the tag it describes.
    if (!(ucFlags & kucTagFlagTagged))
    {
        SetIsTagged(uTagger, false);
        SetIsAutoTagged(uTagger, false);
        SetIsShootTagged(uTagger, false);
        return;
    }
    // A second tag by the same tagger changes nothing: no further event, and the automatic and
    // shoot marks keep the values of the first tag.
    if (IsTaggedBy(uTagger))
        return;
    // Sent before the tag is stored, so anything that reacts at once still finds the object
    // untagged by this tagger.
    SendMessagesForEvent(kiEventTagged);
    SetIsTagged(uTagger, true);
    SetIsAutoTagged(uTagger, (ucFlags & kucTagFlagAuto) != 0);
    SetIsShootTagged(uTagger, (ucFlags & kucTagFlagShoot) != 0);
}

void ZT_ServerEntity_PhysicalObject::ProcessMessage_FocusTarget(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_PhysicalObject_Messages_Local;
    if (!HasPayload(pxMessage, kuFocusTargetBytes))
    {
        RefuseShort(pxMessage, GetGuid(), kuFocusTargetBytes);
        return;
    }
    if (Tolva_Message* pxValue = Tolva_Network::CreateMessage(kusMsgFocusValue, kuFocusValueBytes, GetClassID(), nullptr))
    {
        unsigned char* const puc = static_cast<unsigned char*>(pxValue->pData);
        // The answer repeats the request's bytes and appends the focus value as four more.
        // kuFocusValueBytes must therefore cover kuFocusTargetBytes plus 4.
        std::memcpy(puc, pxMessage->pData, kuFocusTargetBytes);
        std::memcpy(puc + kuFocusTargetBytes, &m_fFocus, 4);
        pxValue->bGuaranteed = true;
        Send(pxValue, TOLVA_MSGTARGET_CLIENT_ENTITY);
    }
    ZT_PhysicalObject_Neighbours& rxNeighbours = ZT_PhysicalObject_Neighbours::Get();
    // The clients have their answer by now; the watcher count matters just where a local focus
    // handler exists.
    if (!rxNeighbours.HasLocalPlayerFocusHandler())
        return;
    int const iWatchers = rxNeighbours.GetObjectWatchers(GetGuid());
    bool const bOnThis = ReadPayload<unsigned int>(pxMessage, 0) == GetGuid();
    // The first word names the object now in focus. If it is this one, a count of 2 is reported as
    // 3; if the focus went elsewhere, as 1.
    OnFocusWatchersChange(bOnThis ? iWatchers + 1 : iWatchers - 1);
}

// -------------------------------------------------------------------------
// Designer teleport.

void ZT_ServerEntity_PhysicalObject::ProcessMessage_DesignerTeleport(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_PhysicalObject_Messages_Local;
    // The payload is the position in bytes 0 to 11 followed by the quaternion in bytes 12 to 27.
    if (!HasPayload(pxMessage, kuTeleportBytes))
    {
        RefuseShort(pxMessage, GetGuid(), kuTeleportBytes);
        return;
    }
    Tolva_Vector_3 const xPosition = ReadPayload<Tolva_Vector_3>(pxMessage, 0);
    Tolva_Quat const xRotation = ReadPayload<Tolva_Quat>(pxMessage, 12);
    // A NaN or infinity from the message would carry over into the object's matrix and on to the
    // clients, so the pose is dropped before either sees it.
    if (!Tolva_IsFinite(xPosition) || !Tolva_IsFinite(xRotation))
    {
        Tolva_CommandConsole::Printf("Physical object %u: teleport to a non-finite pose refused\n", GetGuid());
        return;
    }
    TeleportByStaticMessage(xPosition, xRotation);
}

void ZT_ServerEntity_PhysicalObject::TeleportByStaticMessage(Tolva_Vector_3 const& xPosition, Tolva_Quat const& xRotation)
{
    using namespace ZT_ServerEntity_PhysicalObject_Messages_Local;
    // The server moves first. If the message can't be created, the object has still been
    // teleported here and the clients are not told by this method.
    TeleportTo(xPosition, MatrixFromQuat(xRotation), false);
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgClientTeleport, kuTeleportBytes, GetClassID(), nullptr);
    if (!pxMessage)
        return;
    // Seven floats, 28 bytes, in the order ProcessMessage_DesignerTeleport reads them. The copy
    // takes kuTeleportBytes from this array, so that constant must not exceed its size.
    float const afPayload[7] = {xPosition.x, xPosition.y, xPosition.z, xRotation.x, xRotation.y, xRotation.z, xRotation.w};
    std::memcpy(pxMessage->pData, afPayload, kuTeleportBytes);
    pxMessage->bGuaranteed = true;
    Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
}

// -------------------------------------------------------------------------
// Explosions.

void ZT_ServerEntity_PhysicalObject::OnApplyLinearImpulseFromMsg(Tolva_Vector_3 const& xPosition, Tolva_Vector_3 const& xDirection,
                                                                 ApplyForceMsg_ImpulseData const& rxData, unsigned int uContainerGuid)
{
    // The caller of this hook expects no result, so whether the explosion did damage is dropped.
    ApplyExplosionImpulse(xPosition, xDirection, rxData, uContainerGuid);
}

// Passes the explosion to a single attachment, the nearest explosive one, instead of the object.
// The attachments are found through the client entity's animation, so without either the result is
// false.
bool ZT_ServerEntity_PhysicalObject::ApplyExplosionToAttachments(Tolva_Vector_3 const& xPosition, Tolva_Vector_3 const& xDirection,
                                                                 ApplyForceMsg_ImpulseData const& rxData)
{
    using namespace ZT_ServerEntity_PhysicalObject_Messages_Local;
    Tolva_ClientEntity_PhysicalObject const* const pxClient = Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(GetGuid(), true);
    Tolva_Animation const* const pxAnimation = pxClient ? pxClient->GetAnimation() : nullptr;
    if (!pxAnimation)
        return false;
    Tolva_AnimationAttachment* pxNearest = nullptr;
    float fNearest = 1e30f;
    for (Tolva_AnimationAttachment* pxAttachment = pxAnimation->GetAttachments(); pxAttachment; pxAttachment = pxAttachment->GetNext())
    {
        unsigned int const uID = static_cast<unsigned int>(pxAttachment->GetID());
        // One unsigned comparison checks both ends of the range: an ID below the first wraps round
        // to a huge number, such as 0xFFFFFFFF for the one just before it, and fails too.
        if (uID - kuFirstExplosiveAttachment >= kuNumExplosiveAttachments ||
            pxAttachment->GetClassHash() != Tolva_AnimationAttachment_ClientContainerInstance::kuClassHash)
            continue;
        Tolva_Vector_3 xAt;
        // An attachment whose position can't be determined is passed over, as xAt would hold
        // nothing to measure.
        if (!pxAttachment->GetWorldRelativePosition(&xAt, nullptr))
            continue;
        // Squared distances order the same way as true ones, so no root is needed. On a tie the
        // attachment met first is kept.
        float const fDistance = (xAt - xPosition).MagnitudeSqd();
        if (fDistance < fNearest)
        {
            fNearest = fDistance;
            pxNearest = pxAttachment;
        }
    }
    // With no candidate the pointer is null and the result false, without a call to the
    // neighbours.
    return pxNearest && ZT_PhysicalObject_Neighbours::Get().ApplyImpulseToAttachment(*pxNearest, xPosition, xDirection, rxData);
}

// Turns an explosion into an ordinary victim request for TakeDamageExtended and returns its
// answer. The damage type decides first: some types go to an attachment instead and never damage
// the object from here.
bool ZT_ServerEntity_PhysicalObject::ApplyExplosionImpulse(Tolva_Vector_3 const& xPosition, Tolva_Vector_3 const& xDirection,
                                                           ApplyForceMsg_ImpulseData const& rxData, unsigned int uContainerGuid)
{
    using namespace ZT_ServerEntity_PhysicalObject_Messages_Local;
    // Hash A of the impulse is its damage type.
    unsigned int const uDamageType = rxData.m_uHashA;
    Tolva_Blueprint const* const pxDamageType = Tolva_Blueprint_System::GetBlueprintByHashID(kuDamageTypeBlueprintType, uDamageType);
    if (pxDamageType && pxDamageType->GetParameterAsBool(kuParamExplodesAttachments, false))
        return ApplyExplosionToAttachments(xPosition, xDirection, rxData);
    Tolva_Vector_3 xHit;
    float fRadius = 0.0f;
    // Without a hit position there is neither a distance nor a direction to work with, so the
    // explosion has no effect.
    if (!GetExplosionHitPosition(xHit, fRadius))
        return false;
    Tolva_Vector_3 xOffset = xHit - xPosition;
    // Closer than 0.001 units the offset gives no dependable direction, so the push is set along
    // negative y.
    if (xOffset.MagnitudeSqd() < 0.000001f)
        xOffset.y = -1.0f;
    // Taken before the offset is scaled to length 1, since the damage and impulse below depend on
    // the real length.
    float const fDistance = xOffset.Magnitude();
    if (fDistance != 0.0f)
        xOffset = xOffset * (1.0f / fDistance);
    ZT_EntityDamage_RequestVictim xRequest;
    xRequest.m_uDamageTypeHash = uDamageType;
    // An explosion may come from a container, which then supplies the source and attack ID. If no
    // such container is found, the request keeps its default values.
    if (Tolva_ServerEntity_Container::s_xList.FindEntity(uContainerGuid, true))
        if (!ZT_PhysicalObject_Neighbours::Get().GetContainerSourceAndAttackID(uContainerGuid, xRequest.m_uSourceGuid, xRequest.m_uAttackID))
        {
            // Set explicitly, because the failed call was given both fields to write to.
            xRequest.m_uSourceGuid = kuNoGuid;
            xRequest.m_uAttackID = 0;
        }
    // Damage and impulse are worked out separately from the same distance, so the two can fall off
    // differently.
    xRequest.m_fDamage = rxData.CalculateDamagePower(fDistance);
    xRequest.m_fImpulse = rxData.CalculateImpulsePower(fDistance);
    xRequest.m_uVictimGuid = GetGuid();
    xRequest.m_xPosition = xHit;
    xRequest.m_xDirection = xOffset;
    // The surface normal faces back towards the explosion, opposite to the push.
    xRequest.m_xNormal = xOffset * -1.0f;
    // The damage type may have no blueprint, in which case the attack counts as a standard one.
    bool const bEnvironment = pxDamageType && pxDamageType->GetParameterAsBool(kuParamIsEnvironmentalDamage, false);
    xRequest.m_ucAttackType = bEnvironment ? ZT_ATTACK_TYPE_ENVIRONMENT : ZT_ATTACK_TYPE_STANDARD;
    return TakeDamageExtended(xRequest, false, true);
}
