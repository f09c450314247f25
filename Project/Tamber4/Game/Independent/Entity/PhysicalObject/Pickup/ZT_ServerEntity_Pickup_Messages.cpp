// The pickup's damage, blast, messages, records, create data and client
// updates.
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_RequestRadial.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ServerEntity_Pickup.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <cmath>
#include <cstring>

namespace ZT_ServerEntity_Pickup_Messages_Local
{
namespace
{
void Refused(ZT_ServerEntity_Pickup const& rxPickup, Tolva_Message const& rxMessage)
{
    Tolva_CommandConsole::Printf("Pickup %u: message 0x%04X refused: %u bytes is too short or its count is past the bytes or 20\n",
                                 rxPickup.GetGuid(), rxMessage.usMsgID, rxMessage.pData ? rxMessage.uDataSize : 0u);
}

bool IsDetonable(ZT_ItemType const* pxType) { return pxType && pxType->HasComponent(ZT_ITEMCOMPONENT_EXPLOSIVE); }

// Gives 0.8 plus 0.4 times a random draw, so a draw of 0.25 yields 0.9. Each call draws afresh, so
// a husk's push and spin vary separately.
float ImpulseScale() { return 0.8f + 0.4f * Tolva_Random::s_xSharedGenerator.GetUnitFloat(); }
} // namespace
} // namespace ZT_ServerEntity_Pickup_Messages_Local

// ---- Damage ----------------------------------------------------------------------

ZT_ItemType const* ZT_ServerEntity_Pickup::GoverningItemType(unsigned int uDamageItemHash) const
{
    // The order is the rule: the item that did the damage, then the pickup's own item type, then
    // its ammo type. A zero hash is skipped and one the store does not know falls through to the
    // next, so with a damage hash of 0 a known item type wins and the ammo type is never looked
    // up.
    for (unsigned int const uHash : {uDamageItemHash, m_uItemTypeHash, m_uAmmoTypeHash})
        if (ZT_ItemType const* const pxType = uHash ? ZT_ItemTypeStore::GetItemType(uHash) : nullptr)
            return pxType;
    return nullptr;
}

bool ZT_ServerEntity_Pickup::TakeDamageExtended(ZT_EntityDamage_RequestVictim const& rxRequest, bool bForceFatal, bool bUnused)
{
    using namespace ZT_ServerEntity_Pickup_Messages_Local;
    // The first test that applies settles the answer. Hashes 0 and ~0u both mean that the request
    // names no item. A named item must itself be explosive, so a request naming a non-explosive
    // one is refused here even when the pickup's own type would explode. Refused requests never
    // reach the base class.
    bool bAccepted = false;
    if (m_uKind == KIND_FLAG)
        bAccepted = Neighbours().IsMultiDamageVolume(rxRequest.m_uSourceGuid);
    else if (Neighbours().ContainerType(rxRequest.m_uSourceGuid) == kuDetonatingContainerType)
        bAccepted = true;
    else if (rxRequest.m_uItemHash != 0 && rxRequest.m_uItemHash != ~0u)
        bAccepted = IsDetonable(ZT_ItemTypeStore::GetItemType(rxRequest.m_uItemHash));
    else
        bAccepted = IsDetonable(ZT_ItemTypeStore::GetItemType(m_uItemTypeHash)) || m_uKind == KIND_SUPPLY_POUCH;
    return bAccepted && ZT_ServerEntity_PhysicalObject::TakeDamageExtended(rxRequest, bForceFatal, bUnused);
}

void ZT_ServerEntity_Pickup::OnApplyDamage(ZT_EntityDamage_ApplyToEntity const& rxDamage)
{
    // Health plays no part for a flag: damage from a multi-damage volume sends it home, other
    // damage does nothing, and it is never destroyed or exploded here.
    if (m_uKind == KIND_FLAG)
    {
        if (Neighbours().IsMultiDamageVolume(rxDamage.m_uSourceGuid))
            ReturnFlagHome();
        return;
    }
    if (GetHealth() > 0.0f)
        return;
    ZT_ItemType const* const pxType = GoverningItemType(rxDamage.m_uItemHash);
    // A supply pouch is destroyed without a blast even when the governing type is explosive. The
    // last argument is true when the damage names an item, which makes Explode leave a husk
    // instead of destroying the pickup.
    if (ZT_ServerEntity_Pickup_Messages_Local::IsDetonable(pxType) && m_uKind != KIND_SUPPLY_POUCH)
        Explode(pxType, rxDamage, rxDamage.m_uItemHash != 0);
    else
        SetThisAndClientsAsDestroyed();
}

// The blast's figures come from pxItemType, which may be the damaging item's type rather than this
// pickup's. When shot, the pickup survives as an emptied husk, the blast is centred on the point
// of damage and the husk is thrown. Otherwise the pickup is marked destroyed and the blast is
// centred on its own position.
void ZT_ServerEntity_Pickup::Explode(ZT_ItemType const* pxItemType, ZT_EntityDamage_ApplyToEntity const& rxDamage, bool bShot)
{
    ZT_ItemType_Explosive const* const pxExplosive = pxItemType ? pxItemType->GetExplosive() : nullptr;
    if (!pxExplosive)
        return;
    float const fRadius = pxExplosive->m_fRangeFar;
    unsigned int const uEffect = ZT_EntityDamage_RequestRadial::EffectOverGround(GetPosition(), fRadius, pxExplosive->m_uCollisionEffect);
    if (bShot)
    {
        // Health goes back above zero before the blast is applied, because OnApplyDamage explodes
        // a pickup whose health is spent; damage that leaves some health then does nothing
        // further.
        SetHealth(1.0f);
        SendZeroAmmoQuantityMessage();
    }
    else
        SetThisAndClientsAsDestroyed();
    ZT_EntityDamage_RequestRadial xBlast;
    xBlast.m_uDamageTypeHash = pxExplosive->m_uDamageType;
    xBlast.m_fDamage = pxExplosive->m_fDamage;
    xBlast.m_fImpulse = pxExplosive->m_fImpulse;
    xBlast.m_fInnerRadius = pxExplosive->m_fRangeNear;
    xBlast.m_fOuterRadius = fRadius;
    xBlast.m_uCameraShakeHash = pxExplosive->m_uCameraShake;
    xBlast.m_uRequestHash = pxExplosive->m_uRadialDamageHash;
    xBlast.m_uItemHash = m_uItemTypeHash;
    xBlast.m_uSourceGuid = GetGuid();
    xBlast.m_uEffectHash = uEffect;
    xBlast.m_xCentre = bShot ? rxDamage.m_xPosition : GetPosition();
    xBlast.m_uDirectHitVictim = kuNoGuid;
    xBlast.m_bLOSTest = true;
    // Without a damage source the pickup's own instigator answers for the blast, and it counts as
    // player-owned if the pickup has a dropper. With one, damage from source 7 on behalf of
    // instigator 3 names 7 when it is player-owned and 3 when it is not.
    if (rxDamage.m_uSourceGuid == kuNoGuid)
    {
        xBlast.m_uInstigatorGuid = GetInstigator();
        xBlast.m_bPlayerOwned = m_uDropperGuid != kuNoGuid;
    }
    else
    {
        xBlast.m_uInstigatorGuid = rxDamage.m_bPlayerOwned ? rxDamage.m_uSourceGuid : rxDamage.m_uInstigatorGuid;
        xBlast.m_bPlayerOwned = rxDamage.m_bPlayerOwned;
    }
    xBlast.Apply();
    if (bShot)
        ThrowHusk(xBlast.m_xCentre);
}

// The strength depends on the random scale, not on the distance. For a husk one unit from the
// centre along x, the lifted direction (1, -0.6, 0) has length 1.17 and becomes about (0.86,
// -0.51, 0); with a scale of 1 the impulse is about (10.3, -6.2, 0).
Tolva_Vector_3 ZT_ServerEntity_Pickup::HuskImpulse(Tolva_Vector_3 const& xAt, Tolva_Vector_3 const& xBlastCentre)
{
    // Lifted: the world's y axis points down, so up is -y.
    Tolva_Vector_3 xAway = xAt - xBlastCentre + Tolva_Maths::UpVector3 * 0.6f;
    float const fLength = std::sqrt(xAway.Dot(xAway));
    // The length is zero when the pickup lies exactly 0.6 below the centre, where the lift cancels
    // the offset; straight up avoids the division.
    xAway = fLength > 0.0f ? xAway * (1.0f / fLength) : Tolva_Maths::UpVector3;
    return xAway * (12.0f * ZT_ServerEntity_Pickup_Messages_Local::ImpulseScale());
}

void ZT_ServerEntity_Pickup::ThrowHusk(Tolva_Vector_3 const& xBlastCentre)
{
    Tolva_Physics_Object* const pxBody = GetPhysicsObject();
    if (!pxBody)
        return;
    pxBody->WakeUp();
    SetAlwaysUpdateClient(true);
    pxBody->ApplyImpulse(HuskImpulse(GetPosition(), xBlastCentre), false);
    // A one-radian turn about the local x axis, as Euler angles.
    float const fSpin = ZT_ServerEntity_Pickup_Messages_Local::ImpulseScale();
    Tolva_Matrix_3x3 const xOrientation = GetOrientation();
    Tolva_Vector_3 const xAxis(xOrientation[0], xOrientation[1], xOrientation[2]);
    float const fS = std::sin(0.5f), fC = std::cos(0.5f);
    float const fX = xAxis.x * fS, fY = xAxis.y * fS, fZ = xAxis.z * fS, fW = fC;
    float const fSinPitch = 2.0f * (fW * fX - fY * fZ);
    float const fPitch = std::fabs(fSinPitch) >= 1.0f ? std::copysign(3.14159265f, fSinPitch) : 2.0f * std::asin(fSinPitch * 0.5f);
    Tolva_Euler_3 const xTurn(fPitch * fSpin, 2.0f * std::atan2(fY, fW) * fSpin, 2.0f * std::atan2(fZ, fW) * fSpin);
    pxBody->ApplyRotationalImpulse(xTurn, false);
}

// Leaves m_iQuantity alone. The message is addressed to this same pickup on the server, so the
// count changes when HandleZeroQuantity receives it, and that handler also passes it on to the
// clients.
void ZT_ServerEntity_Pickup::SendZeroAmmoQuantityMessage() const
{
    std::vector<unsigned char> aucPayload;
    ZT_Pickup_ZeroQuantity{0, 0}.Write(aucPayload);
    Tolva_Message* const pxMessage =
        Tolva_Network::CreateMessage(kusMsgZeroQuantity, static_cast<unsigned int>(aucPayload.size()), kusClassID, nullptr);
    if (!pxMessage)
        return;
    std::memcpy(pxMessage->pData, aucPayload.data(), aucPayload.size());
    pxMessage->bGuaranteed = true;
    pxMessage->uTargetGuid = GetGuid();
    Send(pxMessage, TOLVA_MSGTARGET_SERVER);
}

// ---- Messages --------------------------------------------------------------------

bool ZT_ServerEntity_Pickup::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    switch (pxMessage->usMsgID)
    {
    case kusMsgPouchContents:
        HandlePouchContents(*pxMessage);
        return true;
    case kusMsgZeroQuantity:
        if (!pxMessage->pData)
            return false;
        HandleZeroQuantity(*pxMessage);
        return true;
    case kusMsgRequestUpdate:
        RequestClientUpdate();
        break;
    default:
        break;
    }
    return ZT_ServerEntity_PhysicalObject::HandleMessage(pxMessage);
}

void ZT_ServerEntity_Pickup::HandlePouchContents(Tolva_Message const& rxMessage)
{
    ZT_Pickup_PouchContents xContents;
    if (!xContents.Read(rxMessage.pData, rxMessage.uDataSize))
    {
        ZT_ServerEntity_Pickup_Messages_Local::Refused(*this, rxMessage);
        return;
    }
    // Cleared only after the whole message has been read, so a refused one leaves the old contents
    // in place.
    m_axPouch.clear();
    // Inserting at the front reverses the list: entries A, B, C are stored as C, B, A. The clients
    // are still sent the original bytes in their original order.
    for (ZT_Pickup_PouchEntry const& rxEntry : xContents.axEntries)
        m_axPouch.insert(m_axPouch.begin(), rxEntry);
    ForwardToClients(rxMessage);
}

// Stores whatever quantity the payload carries; the zero comes from the sender,
// SendZeroAmmoQuantityMessage.
void ZT_ServerEntity_Pickup::HandleZeroQuantity(Tolva_Message const& rxMessage)
{
    ZT_Pickup_ZeroQuantity xZero;
    if (!xZero.Read(rxMessage.pData, rxMessage.uDataSize))
    {
        ZT_ServerEntity_Pickup_Messages_Local::Refused(*this, rxMessage);
        return;
    }
    m_iQuantity = static_cast<int>(xZero.uQuantity);
    ForwardToClients(rxMessage);
}

void ZT_ServerEntity_Pickup::ForwardToClients(Tolva_Message const& rxMessage) const
{
    SendToClient(rxMessage.usMsgID, rxMessage.pData, rxMessage.uDataSize, true);
}

// ---- Client updates --------------------------------------------------------------

namespace ZT_ServerEntity_Pickup_Messages_Local
{
namespace
{
Tolva_Message* NewUpdate()
{
    return Tolva_Network::CreateMessage(ZT_Message_Pickup_ClientUpdate::kusMsgID, ZT_Message_Pickup_ClientUpdate::kuBytes,
                                        ZT_ServerEntity_Pickup::kusClassID, nullptr);
}

// Building the update in a local and copying it means pData need not be aligned for the struct.
// The caller must make sure pData is non-null and has room for it.
void FillUpdate(ZT_ServerEntity_Pickup const& rxPickup, void* pData)
{
    ZT_Message_Pickup_ClientUpdate xUpdate;
    xUpdate.FillPickup(&rxPickup);
    std::memcpy(pData, &xUpdate, sizeof xUpdate);
}
} // namespace
} // namespace ZT_ServerEntity_Pickup_Messages_Local

void ZT_ServerEntity_Pickup::MakeClientUpdateMessage()
{
    Tolva_Message* const pxMessage = ZT_ServerEntity_Pickup_Messages_Local::NewUpdate();
    // A message that came without a payload still belongs to this method, so it is destroyed
    // rather than leaked.
    if (!pxMessage || !pxMessage->pData)
    {
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    ZT_ServerEntity_Pickup_Messages_Local::FillUpdate(*this, pxMessage->pData);
    Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
}

// First of two steps: this makes the message, and FillThreadedClientUpdateMessage later writes the
// pickup's state into it.
void ZT_ServerEntity_Pickup::CreateThreadedClientUpdateMessage()
{
    SetPendingClientUpdateMessage(ZT_ServerEntity_Pickup_Messages_Local::NewUpdate());
}

void ZT_ServerEntity_Pickup::FillThreadedClientUpdateMessage()
{
    Tolva_Message* const pxMessage = GetPendingClientUpdateMessage();
    if (pxMessage && pxMessage->pData && pxMessage->uDataSize >= ZT_Message_Pickup_ClientUpdate::kuBytes)
        ZT_ServerEntity_Pickup_Messages_Local::FillUpdate(*this, pxMessage->pData);
}

void ZT_ServerEntity_Pickup::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    Tolva_ServerEntity_PickupObject::WriteToClientCreateStream(rxStream);
    ZT_ServerEntity_PhysicalObject::WriteToClientCreateStream(rxStream);
    ZT_Pickup_CreateData xData;
    xData.uKind = m_uKind;
    xData.uAmmoTypeHash = m_uAmmoTypeHash;
    xData.uItemTypeHash = m_uItemTypeHash;
    xData.uQuantity = static_cast<unsigned int>(m_iQuantity);
    xData.uDropperGuid = m_uDropperGuid;
    xData.fSpawnTime = m_fSpawnTime;
    for (unsigned int u = 0; u < 4; ++u)
        xData.auPresentationHashes[u] = m_auPresentation[u];
    xData.bCreatedAtRunTime = (m_ucState & kucCreated) != 0;
    xData.bTransient = IsTransient();
    xData.uTeam = GetTeam();
    xData.fTeamFlagValue = Neighbours().TeamFlagValue(GetTeam());
    xData.bFlagAtHome = IsFlagAtHome();
    xData.iCollectibleIndex = m_iCollectibleIndex;
    xData.iCollectibleType = m_iCollectibleType;
    xData.bCollectibleAlwaysShown = m_bCollectibleAlwaysShown;
    xData.fHighlightDistance = m_fHighlightDistance;
    xData.fAdversarialHighlightDistance = m_fAdversarialHighlightDistance;
    xData.Write(rxStream);
}

// ---- Records ---------------------------------------------------------------------

void ZT_ServerEntity_Pickup::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The version goes first because the reader picks its layout by it. The fields must stay in
    // the order ReadOwnFields takes them, and a new one needs a higher version and a read behind a
    // version test, or existing records would be misread.
    rxStream << kuRecordVersion;
    Tolva_ServerEntity_PickupObject::WriteToChunkStream(rxStream);
    ZT_ServerEntity_PhysicalObject::WriteToChunkStream(rxStream);
    rxStream << m_uAmmoTypeHash << m_uItemTypeHash << m_uKind << static_cast<unsigned int>(m_iQuantity) << m_uDropperGuid << m_fSpawnTime
             << m_auPresentation[0] << m_auPresentation[1] << m_iCollectibleIndex << m_iCollectibleType << m_bCollectibleAlwaysShown
             << GetRespawnTime() << GetSpawnLimit() << m_uSavedWord << m_fHighlightDistance << m_fAdversarialHighlightDistance;
}

bool ZT_ServerEntity_Pickup::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        // The reader has a scope of its own so that it is gone before the base classes read the
        // same stream.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Pickup %u: record cut short before its version\n", GetGuid());
            return false;
        }
    }
    // A newer record counts as success although nothing after its version is used, so the pickup
    // keeps its present values.
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Pickup %u: record version %u is newer than %u; not read\n", GetGuid(), uVersion, kuRecordVersion);
        return true;
    }
    if (!Tolva_ServerEntity_PickupObject::ReadFromChunkStream(rxStream) || !ZT_ServerEntity_PhysicalObject::ReadFromChunkStream(rxStream))
        return false;
    if (ReadOwnFields(rxStream, uVersion))
        return true;
    Tolva_CommandConsole::Printf("Pickup %u: version %u record cut short; pickup fields unchanged\n", GetGuid(), uVersion);
    return false;
}

// Everything is read into locals and copied to the members at the end, so a record cut short
// changes none of them. Locals for fields that some versions lack start from the present values: a
// version 4 record supplies ammo, item, kind, quantity, spawn time and two hashes, and leaves the
// dropper and collectible fields as they were.
bool ZT_ServerEntity_Pickup::ReadOwnFields(Tolva_Chunk_Stream& rxStream, unsigned int uVersion)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uAmmo = 0, uItem = 0, uKind = 0, uQuantity = 0, uDropper = m_uDropperGuid, uSaved = m_uSavedWord;
    unsigned int auHashes[2] = {m_auPresentation[0], m_auPresentation[1]};
    float fSpawn = m_fSpawnTime, fRespawn = GetRespawnTime(), fHighlight = m_fHighlightDistance, fAdversarial = m_fAdversarialHighlightDistance;
    int iIndex = m_iCollectibleIndex, iType = m_iCollectibleType, iSpawnLimit = GetSpawnLimit();
    bool bAlwaysShown = m_bCollectibleAlwaysShown;
    if (!xIn.Read(uAmmo) || !xIn.Read(uItem))
        return false;
    // Up to version 10 there are four unused bytes before the kind and eight between it and the
    // quantity. The dropper is present from version 5.
    if (uVersion >= 11 ? !(xIn.Read(uKind) && xIn.Read(uQuantity) && xIn.Read(uDropper))
                       : !(xIn.Skip(4) && xIn.Read(uKind) && xIn.Skip(8) && xIn.Read(uQuantity) && (uVersion < 5 || xIn.Read(uDropper))))
        return false;
    if (uVersion >= 3 && uVersion <= 5 && !xIn.Skip(4))
        return false;
    // The hashes are present from version 1 and the spawn time from version 2, so a version 1
    // record goes straight to the hashes.
    bool const bSpawnTime = uVersion == 2 || uVersion >= 3;
    if ((bSpawnTime && !xIn.Read(fSpawn)) || (uVersion >= 1 && !(xIn.Read(auHashes[0]) && xIn.Read(auHashes[1]))))
        return false;
    unsigned char ucSkipped = 0;
    // Weapon records of versions 7 to 10 hold a count byte and that many four-byte words here. A
    // count of 3 skips 12 bytes; otherwise the later fields would be read from the wrong place.
    if (uKind == KIND_WEAPON && uVersion >= 7 && uVersion <= 10 && !(xIn.Read(ucSkipped) && xIn.Skip(4u * ucSkipped)))
        return false;
    if (uVersion >= 8 && !(xIn.Read(iIndex) && xIn.Read(iType)))
        return false;
    if (uVersion == 8 && iIndex == -1 && iType == 9)
        iType = -1;
    // Records up to version 9 end here. The reads below follow the writer's order, not version
    // order: the flag present from version 12 precedes the respawn pair present from version 10.
    bool const bMore = uVersion != 8 && uVersion != 9;
    if (bMore && uVersion >= 12 && !xIn.ReadBool(bAlwaysShown))
        return false;
    if (bMore && uVersion >= 10 && !(xIn.Read(fRespawn) && xIn.Read(iSpawnLimit)))
        return false;
    if (bMore && uVersion >= 13 && !xIn.Read(uSaved))
        return false;
    if (bMore && uVersion >= 14 && !(xIn.Read(fHighlight) && xIn.Read(fAdversarial)))
        return false;
    m_uAmmoTypeHash = uAmmo;
    m_uItemTypeHash = uItem;
    m_uKind = uKind;
    m_iQuantity = static_cast<int>(uQuantity);
    m_uDropperGuid = uDropper;
    m_fSpawnTime = fSpawn;
    m_auPresentation[0] = auHashes[0];
    m_auPresentation[1] = auHashes[1];
    m_iCollectibleIndex = iIndex;
    m_iCollectibleType = iType;
    m_bCollectibleAlwaysShown = bAlwaysShown;
    SetRespawnTime(fRespawn);
    SetSpawnLimit(iSpawnLimit);
    m_uSavedWord = uSaved;
    m_fHighlightDistance = fHighlight;
    m_fAdversarialHighlightDistance = fAdversarial;
    // A body that is awake may be moving, so its clients are kept updated; otherwise the setting
    // is left alone.
    if (Tolva_Physics_Object const* const pxBody = GetPhysicsObject(); pxBody && !pxBody->IsAsleep())
        SetAlwaysUpdateClient(true);
    return true;
}
