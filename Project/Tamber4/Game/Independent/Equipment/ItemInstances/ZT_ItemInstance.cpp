/*
 * Fills, serialises and dispatches the records of item use. ReadFromActiveItem copies an item's
 * context into an instance, and also stamps the message fields when the instance is to be sent.
 * The data then travels in one of two forms: a bit-packed stream through PackData and UnpackData,
 * or a raw memory block through WriteBlock and ReadBlock. A receiving instance gets its message
 * first and its local item fields from its own item, and Process needs those local fields before
 * it will reach a kind's DoProcess. The pack and unpack halves share no schema, so their field
 * order and widths must be changed together.
 */
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance.h"

#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstanceFactory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Firearm.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace ZT_ItemInstance_Local
{
// The block functions copy the message length minus these 16 bytes straight out of Data, so a Data
// that shrank would make them read or write past it, and one that grew would be cut short. The
// asserts below stop either at compile time; for a bullet, 100 - 16 = 84 bytes.
constexpr unsigned int kuHeader = ZT_ItemInstance::kuMessageHeaderBytes;
// Each kind's body holds the rest of its block.
static_assert(sizeof(ZT_ItemInstance_Bullet::Data) == 100 - kuHeader);
static_assert(sizeof(ZT_ItemInstance_Projectile::Data) == 116 - kuHeader);
static_assert(sizeof(ZT_ItemInstance_Reload::Data) == 20 - kuHeader);
// The flag byte ends the body at byte 57 (73 - 16), but alignment may round the struct up beyond
// that, so the size is only a lower bound. The offset assert after it pins the flag to byte 56,
// the last one copied.
static_assert(sizeof(ZT_ItemInstance_Placement::Data) >= 73 - kuHeader);
static_assert(offsetof(ZT_ItemInstance_Placement::Data, m_ucChainedTripwire) == 73 - kuHeader - 1);
static_assert(sizeof(ZT_ItemInstance_Sound::Data) == 24 - kuHeader);
static_assert(sizeof(ZT_ItemInstance_AmmoChange::Data) == 36 - kuHeader);

// The bits of the node flag word sent as bools, in the order sent.
constexpr unsigned int kauBulletFlagBits[13] = {8, 9, 10, 11, 12, 13, 17, 18, 19, 16, 14, 15, 20};
constexpr unsigned int kuShotLocationBits = 5, kuPathIndexBits = 5, kuSurfaceFlagBits = 16, kuBoneBits = 9, kuAimBits = 3;
// 9 + 13 + 3 = 25 bits. The assert below keeps this run, and the 21 bits of path index and surface
// flags, small enough for the single 32-bit reads in the bullet's UnpackData.
constexpr unsigned int kuFlagRunBits = kuBoneBits + unsigned(sizeof(kauBulletFlagBits) / sizeof(kauBulletFlagBits[0])) + kuAimBits;
static_assert(kuFlagRunBits <= 32 && kuPathIndexBits + kuSurfaceFlagBits <= 32);

// Pulls a decoded direction back to unit length, leaving it untouched when its squared length is
// already within 1e-5 of 1. A zero vector is skipped because it has no direction to scale. A NaN
// fails both comparisons and passes through unchanged, so for bullets IsDataSound still gets to
// see it.
static void Renormalise(Tolva_Vector_3& rxValue)
{
    float const fSquared = rxValue.MagnitudeSqd();
    float const fDiff = fSquared - 1.0f;
    if (fSquared != 0.0f && (fDiff >= 1e-5f || fDiff <= -1e-5f))
        rxValue.Normalise();
}

static void PackQuat(Tolva_BitPacker& rxPacker, Tolva_Quat const& rxValue) { ZT_Compression::PackQuat(rxPacker, rxValue); }
// A quaternion that fails to decode becomes a default-constructed one, and the failure is not
// returned. Callers learn of truncated data from the HasOverrun test after their last read.
static void UnpackQuat(Tolva_BitUnpacker& rxUnpacker, Tolva_Quat& rxValue)
{
    if (!ZT_Compression::UnpackQuat(rxUnpacker, rxValue))
        rxValue = Tolva_Quat();
}

template <class T>
T* CreateKind(ZT_EINSTANCETYPE eType)
{
    // The cast is unchecked, so eType must be the value that T's InstanceType returns. A null from
    // the factory stays null through the cast, and callers have to test for it.
    return static_cast<T*>(ZT_ItemInstanceFactory::CreateInstance(eType));
}
} // namespace ZT_ItemInstance_Local

// ---------------------------------------------------------------------------
// ZT_ItemInstance

void ZT_ItemInstance::ReadFromActiveItem(ZT_ActiveItem& rxItem, bool bSending)
{
    // The local fields are filled on both sides, sending or not, since each side points at its own
    // copy of the item. An item without a type gives category 0, and Process then refuses the
    // instance.
    m_pxItem = &rxItem;
    m_pxItemType = rxItem.GetItemType();
    m_pxActiveType = rxItem.CurrentActiveType();
    m_uCategory = m_pxItemType ? static_cast<unsigned int>(m_pxItemType->GetCategory()) : 0u;
    m_uOwnerGuid = rxItem.GetInventory().GetOwnerGuid();
    m_bPlayerOwned = rxItem.IsPlayerOwned();
    // A receiver stops here so that the timestamp, hash, state and usage mode that came with the
    // message are not overwritten by its own item's current values.
    if (!bSending)
        return;
    m_xMessage.m_fTimestamp = Tolva_Timers::GetServerAbsoluteTime();
    m_xMessage.m_uItemHash = rxItem.GetTypeID();
    m_xMessage.m_iItemState = rxItem.GetState();
    m_xMessage.m_uUsageMode = rxItem.CurrentUsageModeIndex();
}

void ZT_ItemInstance::ResetNonMessageFields()
{
    // Drops what ties the instance to a local item and leaves the message fields and the kind's
    // body alone. The owner goes back to 999 rather than 0, because 999 is the value for an
    // unknown owner. Process returns false until ReadFromActiveItem fills the item type again.
    m_uOwnerGuid = kuNoOwner;
    m_bPlayerOwned = false;
    m_pxItem = nullptr;
    m_pxItemType = nullptr;
    m_pxActiveType = nullptr;
    m_uCategory = 0;
}

void ZT_ItemInstance::PackData(Tolva_BitPacker& rxPacker) const
{
    // The float goes out as its raw bit pattern, so it arrives exactly, with no rounding. Kinds
    // without their own PackData, the reload and the medical use, send just these four fields in
    // this form.
    ZT_Compression::PackHashID(rxPacker, std::bit_cast<unsigned int>(m_xMessage.m_fTimestamp));
    ZT_Compression::PackHashID(rxPacker, m_xMessage.m_uItemHash);
    // Six signed bits span -32 to 31, which covers the constructed state 16 and kiNoStateCarried,
    // 17. The two bits of the usage mode on the next line span 0 to 3.
    ZT_Compression::PackIntBits(rxPacker, m_xMessage.m_iItemState, kuStateBits);
    ZT_Compression::PackUIntBits(rxPacker, m_xMessage.m_uUsageMode, kuUsageModeBits);
}

bool ZT_ItemInstance::UnpackData(Tolva_BitUnpacker& rxUnpacker)
{
    unsigned int uTime = 0;
    // Reads go into a temporary, and m_xMessage is replaced only when all four succeed. A kind's
    // UnpackData calls this before reading its body, so if the body then fails, the new message
    // fields stand beside the old body; an instance that answered false should not be processed.
    Message xMessage;
    if (!ZT_Compression::UnpackHashID(rxUnpacker, uTime) || !ZT_Compression::UnpackHashID(rxUnpacker, xMessage.m_uItemHash) ||
        !ZT_Compression::UnpackIntBits(rxUnpacker, xMessage.m_iItemState, kuStateBits) ||
        !ZT_Compression::UnpackUIntBits(rxUnpacker, xMessage.m_uUsageMode, kuUsageModeBits))
        return false;
    xMessage.m_fTimestamp = std::bit_cast<float>(uTime);
    m_xMessage = xMessage;
    return true;
}

bool ZT_ItemInstance::IsTypeValid(ZT_ActiveType const* pxType) const
{
    if (!pxType)
        return false;
    return (pxType->GetInstanceType() | static_cast<int>(InstanceType())) > 0;
}

bool ZT_ItemInstance::Process()
{
    // The downcast is allowed only once the meta type says the item type is an active one. Any
    // other type, or none at all, becomes null, which IsTypeValid rejects, so DoProcess is not
    // entered.
    ZT_ActiveType const* pxType = m_pxItemType && m_pxItemType->GetMetaType() == ZT_ITEMMETATYPE_ACTIVE
                                      ? static_cast<ZT_ActiveType const*>(m_pxItemType)
                                      : nullptr;
    return IsTypeValid(pxType) && DoProcess();
}

void ZT_ItemInstance::WriteBlock(unsigned char* pucOut) const
{
    // Each case must name the class whose InstanceType returns that value, since WriteBlockOf
    // casts without a check. The caller provides room for MessageLength() bytes, 73 for a
    // placement for instance. A new kind needs a case here and in ReadBlock, or its block is
    // silently not copied.
    switch (InstanceType())
    {
    case ZT_INSTANCETYPE_BULLET: return WriteBlockOf<ZT_ItemInstance_Bullet>(pucOut);
    case ZT_INSTANCETYPE_PROJECTILE: return WriteBlockOf<ZT_ItemInstance_Projectile>(pucOut);
    case ZT_INSTANCETYPE_RELOAD: return WriteBlockOf<ZT_ItemInstance_Reload>(pucOut);
    case ZT_INSTANCETYPE_PLACEMENT: return WriteBlockOf<ZT_ItemInstance_Placement>(pucOut);
    case ZT_INSTANCETYPE_HEALTH: return WriteBlockOf<ZT_ItemInstance_Health>(pucOut);
    case ZT_INSTANCETYPE_SOUND: return WriteBlockOf<ZT_ItemInstance_Sound>(pucOut);
    case ZT_INSTANCETYPE_AMMOCHANGE: return WriteBlockOf<ZT_ItemInstance_AmmoChange>(pucOut);
    }
}

void ZT_ItemInstance::ReadBlock(unsigned char const* pucIn)
{
    // The mirror of WriteBlock: pucIn must hold MessageLength() readable bytes, as no length is
    // passed in. Flag bytes are brought to 0 or 1 after the copy, but numeric ranges are not
    // tested here; for a bullet that is the job of IsDataSound.
    switch (InstanceType())
    {
    case ZT_INSTANCETYPE_BULLET: return ReadBlockOf<ZT_ItemInstance_Bullet>(pucIn);
    case ZT_INSTANCETYPE_PROJECTILE: return ReadBlockOf<ZT_ItemInstance_Projectile>(pucIn);
    case ZT_INSTANCETYPE_RELOAD: return ReadBlockOf<ZT_ItemInstance_Reload>(pucIn);
    case ZT_INSTANCETYPE_PLACEMENT: return ReadBlockOf<ZT_ItemInstance_Placement>(pucIn);
    case ZT_INSTANCETYPE_HEALTH: return ReadBlockOf<ZT_ItemInstance_Health>(pucIn);
    case ZT_INSTANCETYPE_SOUND: return ReadBlockOf<ZT_ItemInstance_Sound>(pucIn);
    case ZT_INSTANCETYPE_AMMOCHANGE: return ReadBlockOf<ZT_ItemInstance_AmmoChange>(pucIn);
    }
}

// ---------------------------------------------------------------------------
// The kinds

ZT_ItemInstance_Bullet* ZT_ItemInstance_Bullet::Create()
{
    return ZT_ItemInstance_Local::CreateKind<ZT_ItemInstance_Bullet>(ZT_INSTANCETYPE_BULLET);
}
void ZT_ItemInstance_Bullet::ReadFromActiveItem(ZT_ActiveItem& rxItem, bool bSending)
{
    ZT_ItemInstance::ReadFromActiveItem(rxItem, bSending);
    if (!bSending)
        return;
    ZT_ActiveItem_Holder const* pxHolder = rxItem.GetHolder();
    unsigned int const uAiming = pxHolder ? pxHolder->GetRequestedAimingState() & 7u : 0u;
    // Only bits 21 to 23 are replaced; aiming state 5 adds 5 << 21, or 0xA00000. ReadFromPathNode
    // leaves these bits alone and this method leaves the node's bits alone, so the two may be
    // called in either order.
    m_xData.m_uNodeFlags = (m_xData.m_uNodeFlags & ~(7u << 21)) | (uAiming << 21);
}

bool ZT_ItemInstance_Bullet::IsDataSound() const
{
    Data const& d = m_xData;
    auto const Finite = [](Tolva_Vector_3 const& x) { return std::isfinite(x.x) && std::isfinite(x.y) && std::isfinite(x.z); };
    // The integer limits also fit the packed widths: path index 31 fills its 5 bits, and shot
    // location 19 is sent as 20 in another 5. The finite test matters because a NaN would slip
    // through later range comparisons.
    return d.m_iShotLocation >= -1 && d.m_iShotLocation <= kiMaxShotLocation && d.m_uPathIndex <= kuMaxPathIndex &&
           Finite(d.m_xDirection) && Finite(d.m_xNormal) && Finite(d.m_xPosition) && std::isfinite(d.m_fTime) &&
           std::isfinite(d.m_fDistance) && std::isfinite(d.m_fDamageModifier);
}

float ZT_ItemInstance_Bullet::CalculateImpactTimeOnServer(float fServerTime) const
{
    // With node time 0.5 and timestamp 100, a server time of 100.25 leaves 0.25, while 101 gives
    // -0.5 and is clamped to 0. A timestamp ahead of the server's clock makes the wait longer than
    // the node time.
    return std::max(0.0f, m_xData.m_fTime - (fServerTime - GetMessage().m_fTimestamp));
}

void ZT_ItemInstance_Bullet::ReadFromPathNode(ZT_Ballistics_PathNodeExtended const& rxNode)
{
    Data& rxData = m_xData;
    rxData.m_xDirection = rxNode.m_xDirection;
    rxData.m_xNormal = rxNode.m_xNormal;
    rxData.m_xPosition = rxNode.m_xPosition;
    rxData.m_fTime = rxNode.m_fTime;
    rxData.m_fDistance = rxNode.m_fDistance;
    rxData.m_uShotTicket = rxNode.m_uShotTicket;
    rxData.m_uPathIndex = rxNode.m_ucLookAheadIndex;
    rxData.m_uSurfaceFlags = rxNode.m_usSurfaceFlags;
    rxData.m_uSurfaceMaterial = rxNode.m_uMaterialHash;
    rxData.m_uHitEntityGuid = rxNode.m_uEntityGuid;
    // The node marks a missing shot location with a reserved byte value. It becomes -1 here, the
    // form that IsDataSound accepts and PackData shifts to 0.
    rxData.m_iShotLocation = rxNode.m_ucShotLocation == ZT_Ballistics_PathNodeExtended::kucNoShotLocation
                                 ? -1
                                 : static_cast<int>(rxNode.m_ucShotLocation);
    // An index of -1 is stored as 0xFFFFFFFF, and Attachment() casts it back to -1.
    rxData.m_uAttachmentID = static_cast<unsigned int>(rxNode.m_iAttachmentIndex);
    rxData.m_uHitSurfaceType = rxNode.m_uSurfaceTypeHash;
    rxData.m_fDamageModifier = rxNode.m_fModifier;
    // Clears bits 0 to 13, which are the bone byte and the six flags set below. The code below
    // only ever sets bits, so without this a reused instance would keep flags from its previous
    // node. Bits 14 and up, among them silent, masked and the aiming state, survive.
    unsigned int uFlags = rxData.m_uNodeFlags & ~0x3FFFu;
    // One byte is kept: a bone index of -1 becomes 255, and anything above 255 loses its high
    // bits.
    uFlags |= static_cast<unsigned int>(rxNode.m_iBoneIndex) & 0xFFu;
    if (rxNode.m_usType & ZT_PATHNODE_ENVIRONMENT)
        uFlags |= kuFlagEnvironment;
    if (rxNode.m_ucMarks & ZT_Ballistics_PathNode::kucMarkMuzzle)
        uFlags |= kuFlagGunshot;
    if (rxNode.m_usType & ZT_PATHNODE_IMPACT)
        uFlags |= kuFlagImpact;
    if (rxNode.m_usType & ZT_PATHNODE_EXIT)
        uFlags |= kuFlagExit;
    if (rxNode.m_ucExtendedFlags & (1u << 2))
        uFlags |= kuFlagNotProcessed;
    if (rxNode.m_ucExtendedFlags & (1u << 5))
        uFlags |= kuFlagSpendRound;
    rxData.m_uNodeFlags = uFlags;
}

ZT_ItemInstance_Projectile* ZT_ItemInstance_Projectile::Create()
{
    return ZT_ItemInstance_Local::CreateKind<ZT_ItemInstance_Projectile>(ZT_INSTANCETYPE_PROJECTILE);
}
ZT_ItemInstance_Reload* ZT_ItemInstance_Reload::Create()
{
    return ZT_ItemInstance_Local::CreateKind<ZT_ItemInstance_Reload>(ZT_INSTANCETYPE_RELOAD);
}
ZT_ItemInstance_Placement* ZT_ItemInstance_Placement::Create()
{
    return ZT_ItemInstance_Local::CreateKind<ZT_ItemInstance_Placement>(ZT_INSTANCETYPE_PLACEMENT);
}
ZT_ItemInstance_Health* ZT_ItemInstance_Health::Create()
{
    return ZT_ItemInstance_Local::CreateKind<ZT_ItemInstance_Health>(ZT_INSTANCETYPE_HEALTH);
}
ZT_ItemInstance_Sound* ZT_ItemInstance_Sound::Create()
{
    return ZT_ItemInstance_Local::CreateKind<ZT_ItemInstance_Sound>(ZT_INSTANCETYPE_SOUND);
}
ZT_ItemInstance_AmmoChange* ZT_ItemInstance_AmmoChange::Create()
{
    return ZT_ItemInstance_Local::CreateKind<ZT_ItemInstance_AmmoChange>(ZT_INSTANCETYPE_AMMOCHANGE);
}

void ZT_ItemInstance_Bullet::PackData(Tolva_BitPacker& rxPacker) const
{
    using namespace ZT_ItemInstance_Local;
    // The header fields go first, because UnpackData has the base class read them before the body.
    ZT_ItemInstance::PackData(rxPacker);
    Data const& d = m_xData;
    ZT_Compression::PackUnitVector(rxPacker, d.m_xDirection);
    ZT_Compression::PackUnitVector(rxPacker, d.m_xNormal);
    ZT_Compression::PackVector(rxPacker, d.m_xPosition);
    ZT_Compression::PackFloat(rxPacker, d.m_fTime);
    ZT_Compression::PackFloat(rxPacker, d.m_fDistance);
    // The ticket, path index and surface flags as one field: the same bits, one write.
    unsigned long long const uTicketRun =
        (static_cast<unsigned long long>(d.m_uShotTicket) << (kuPathIndexBits + kuSurfaceFlagBits)) |
        ((d.m_uPathIndex & ((1u << kuPathIndexBits) - 1u)) << kuSurfaceFlagBits) |
        (d.m_uSurfaceFlags & ((1u << kuSurfaceFlagBits) - 1u));
    // A 53-bit field with the ticket on top, then 5 bits of path index and 16 of surface flags.
    // Ticket 1, path index 2 and surface flags 3 give 0x220003. The ticket is widened to 64 bits
    // before its shift, as 32 bits would lose its top 21. UnpackData takes the same bits back as a
    // read of 32 and a read of 21.
    rxPacker.PackWide(uTicketRun, 32 + kuPathIndexBits + kuSurfaceFlagBits);
    ZT_Compression::PackHashID(rxPacker, d.m_uSurfaceMaterial);
    ZT_Compression::PackHashID(rxPacker, d.m_uHitEntityGuid);
    // Shifted up by one so that -1 can travel unsigned: -1 goes out as 0 and 19 as 20.
    ZT_Compression::PackUIntBits(rxPacker, unsigned(d.m_iShotLocation + 1), kuShotLocationBits);
    ZT_Compression::PackHashID(rxPacker, d.m_uAttachmentID);
    ZT_Compression::PackHashID(rxPacker, d.m_uHitSurfaceType);
    ZT_Compression::PackFloat(rxPacker, d.m_fDamageModifier);
    // The bone, the flag bits in their order and the aiming state as one field.
    unsigned int uFlagRun = d.m_uNodeFlags & 0xFFu;
    // Each pass pushes the run up one place, so the first table entry ends highest. Bone 5, only
    // the impact flag (bit 10) and aiming state 2 give 5, then 41984 after the thirteen flags,
    // then 335874 with the aiming bits. Reordering the table changes the message, so both ends
    // need the same order. Bits 24 to 31 of the flag word are not sent in this form, although the
    // uncompressed block carries them.
    for (unsigned int uBit : kauBulletFlagBits)
        uFlagRun = (uFlagRun << 1) | ((d.m_uNodeFlags >> uBit) & 1u);
    uFlagRun = (uFlagRun << kuAimBits) | ((d.m_uNodeFlags >> 21) & 7u);
    rxPacker.Pack(uFlagRun, kuFlagRunBits);
}

bool ZT_ItemInstance_Bullet::UnpackData(Tolva_BitUnpacker& rxUnpacker)
{
    using namespace ZT_ItemInstance_Local;
    if (!ZT_ItemInstance::UnpackData(rxUnpacker))
        return false;
    // The body is decoded into a local copy, so running out of data leaves m_xData as it was.
    Data d;
    d.m_xDirection = ZT_Compression::UnpackUnitVector(rxUnpacker);
    d.m_xNormal = ZT_Compression::UnpackUnitVector(rxUnpacker);
    d.m_xPosition = ZT_Compression::UnpackVector(rxUnpacker);
    d.m_fTime = ZT_Compression::UnpackFloat(rxUnpacker);
    d.m_fDistance = ZT_Compression::UnpackFloat(rxUnpacker);
    d.m_uShotTicket = rxUnpacker.Unpack(32);
    unsigned int const uPathAndSurface = rxUnpacker.Unpack(kuPathIndexBits + kuSurfaceFlagBits);
    d.m_uPathIndex = uPathAndSurface >> kuSurfaceFlagBits;
    d.m_uSurfaceFlags = uPathAndSurface & ((1u << kuSurfaceFlagBits) - 1u);
    d.m_uSurfaceMaterial = ZT_Compression::UnpackHashID(rxUnpacker);
    d.m_uHitEntityGuid = ZT_Compression::UnpackHashID(rxUnpacker);
    // Five bits can hold up to 31, so this yields -1 to 30; values from 20 to 30 are left for
    // IsDataSound to refuse.
    d.m_iShotLocation = static_cast<int>(rxUnpacker.Unpack(kuShotLocationBits)) - 1;
    d.m_uAttachmentID = ZT_Compression::UnpackHashID(rxUnpacker);
    d.m_uHitSurfaceType = ZT_Compression::UnpackHashID(rxUnpacker);
    d.m_fDamageModifier = ZT_Compression::UnpackFloat(rxUnpacker);
    unsigned int const uFlagRun = rxUnpacker.Unpack(kuFlagRunBits);
    unsigned int uLeft = kuFlagRunBits - kuBoneBits;
    // uLeft counts the bits still below the current field. It starts at 25 - 9 = 16, and the loop
    // steps it down to 3, where the aiming bits begin. In the example from PackData, 335874 >> 16
    // gives bone 5 back, and the impact flag is found at bit 13.
    d.m_uNodeFlags = (uFlagRun >> uLeft) & 0xFFu;
    for (unsigned int uBit : kauBulletFlagBits)
        d.m_uNodeFlags |= ((uFlagRun >> --uLeft) & 1u) << uBit;
    d.m_uNodeFlags |= (uFlagRun & 7u) << 21;
    // One test after the last read covers them all. It comes before the values are used, since
    // anything read past the end means nothing.
    if (rxUnpacker.HasOverrun())
        return false;
    Renormalise(d.m_xDirection);
    Renormalise(d.m_xNormal);
    // IsDataSound looks at m_xData, so the new data has to be put in place before it can be
    // judged, and the old data is kept to restore on refusal. A received path index cannot exceed
    // 31 in its 5 bits, so what trips the test here is the shot location or a non-finite number.
    Data const xKept = m_xData;
    m_xData = d;
    if (!IsDataSound())
    {
        m_xData = xKept;
        Tolva_CommandConsole::Printf("Bullet instance refused: shot location %d, look-ahead %u or a non-finite value out of range",
                                     d.m_iShotLocation, d.m_uPathIndex);
        return false;
    }
    return true;
}

void ZT_ItemInstance_Projectile::PackData(Tolva_BitPacker& rxPacker) const
{
    using namespace ZT_ItemInstance_Local;
    ZT_ItemInstance::PackData(rxPacker);
    Data const& d = m_xData;
    ZT_Compression::PackUnitVector(rxPacker, d.m_xAimDirection);
    ZT_Compression::PackUnitVector(rxPacker, d.m_xSecondDirection);
    ZT_Compression::PackVector(rxPacker, d.m_xLaunchPosition);
    ZT_Compression::PackVector(rxPacker, d.m_xLaunchVelocity);
    PackQuat(rxPacker, d.m_xLaunchOrientation);
    ZT_Compression::PackHashID(rxPacker, d.m_uProjectileType);
    ZT_Compression::PackVector(rxPacker, d.m_xSpawnPosition);
    PackQuat(rxPacker, d.m_xSpawnOrientation);
    // The flag travels as one bit and the padding bytes are not sent; the receiver's padding is
    // zero from Data's initialisers.
    ZT_Compression::PackBool(rxPacker, d.m_ucThrowRelease != 0);
}

bool ZT_ItemInstance_Projectile::UnpackData(Tolva_BitUnpacker& rxUnpacker)
{
    using namespace ZT_ItemInstance_Local;
    if (!ZT_ItemInstance::UnpackData(rxUnpacker))
        return false;
    Data d;
    d.m_xAimDirection = ZT_Compression::UnpackUnitVector(rxUnpacker);
    d.m_xSecondDirection = ZT_Compression::UnpackUnitVector(rxUnpacker);
    d.m_xLaunchPosition = ZT_Compression::UnpackVector(rxUnpacker);
    d.m_xLaunchVelocity = ZT_Compression::UnpackVector(rxUnpacker);
    UnpackQuat(rxUnpacker, d.m_xLaunchOrientation);
    d.m_uProjectileType = ZT_Compression::UnpackHashID(rxUnpacker);
    d.m_xSpawnPosition = ZT_Compression::UnpackVector(rxUnpacker);
    UnpackQuat(rxUnpacker, d.m_xSpawnOrientation);
    d.m_ucThrowRelease = ZT_Compression::UnpackBool(rxUnpacker) ? 1 : 0;
    if (rxUnpacker.HasOverrun())
        return false;
    // Only the two directions are unit vectors. The launch velocity carries the speed in its
    // length and must not be normalised.
    Renormalise(d.m_xAimDirection);
    Renormalise(d.m_xSecondDirection);
    m_xData = d;
    return true;
}

void ZT_ItemInstance_Placement::PackData(Tolva_BitPacker& rxPacker) const
{
    using namespace ZT_ItemInstance_Local;
    ZT_ItemInstance::PackData(rxPacker);
    // Both ends of the wire are sent whether or not the item has a wire, so the message layout
    // does not depend on the item type.
    ZT_Compression::PackVector(rxPacker, m_xData.m_xPosition);
    PackQuat(rxPacker, m_xData.m_xOrientation);
    ZT_Compression::PackVector(rxPacker, m_xData.m_xWireEndPosition);
    PackQuat(rxPacker, m_xData.m_xWireEndOrientation);
    ZT_Compression::PackBool(rxPacker, m_xData.m_ucChainedTripwire != 0);
}

bool ZT_ItemInstance_Placement::UnpackData(Tolva_BitUnpacker& rxUnpacker)
{
    using namespace ZT_ItemInstance_Local;
    if (!ZT_ItemInstance::UnpackData(rxUnpacker))
        return false;
    Data d;
    d.m_xPosition = ZT_Compression::UnpackVector(rxUnpacker);
    UnpackQuat(rxUnpacker, d.m_xOrientation);
    d.m_xWireEndPosition = ZT_Compression::UnpackVector(rxUnpacker);
    UnpackQuat(rxUnpacker, d.m_xWireEndOrientation);
    d.m_ucChainedTripwire = ZT_Compression::UnpackBool(rxUnpacker) ? 1 : 0;
    if (rxUnpacker.HasOverrun())
        return false;
    // Committed only after the overrun test, so a truncated message cannot leave a half-read
    // placement.
    m_xData = d;
    return true;
}

void ZT_ItemInstance_Sound::PackData(Tolva_BitPacker& rxPacker) const
{
    ZT_ItemInstance::PackData(rxPacker);
    // The flag comes before the event, with none of the three padding bytes that separate them in
    // the uncompressed block.
    ZT_Compression::PackBool(rxPacker, m_xData.m_ucFirearmSound != 0);
    ZT_Compression::PackHashID(rxPacker, m_xData.m_uSoundEvent);
}

bool ZT_ItemInstance_Sound::UnpackData(Tolva_BitUnpacker& rxUnpacker)
{
    if (!ZT_ItemInstance::UnpackData(rxUnpacker))
        return false;
    Data d;
    d.m_ucFirearmSound = ZT_Compression::UnpackBool(rxUnpacker) ? 1 : 0;
    d.m_uSoundEvent = ZT_Compression::UnpackHashID(rxUnpacker);
    if (rxUnpacker.HasOverrun())
        return false;
    m_xData = d;
    return true;
}

void ZT_ItemInstance_AmmoChange::PackData(Tolva_BitPacker& rxPacker) const
{
    ZT_ItemInstance::PackData(rxPacker);
    // The order here is index, keep flag, magazine rounds, secondary mode, which is not the member
    // order of Data; UnpackData follows this order. Each number has 16 bits, so 65535 is the
    // largest that can be carried.
    ZT_Compression::PackUIntBits(rxPacker, m_xData.m_uAmmoIndex, 16);
    ZT_Compression::PackBool(rxPacker, m_xData.m_ucKeepMagazineCount != 0);
    ZT_Compression::PackUIntBits(rxPacker, m_xData.m_uMagazineRounds, 16);
    ZT_Compression::PackUIntBits(rxPacker, m_xData.m_uSecondaryUsageMode, 16);
}

bool ZT_ItemInstance_AmmoChange::UnpackData(Tolva_BitUnpacker& rxUnpacker)
{
    if (!ZT_ItemInstance::UnpackData(rxUnpacker))
        return false;
    Data d;
    // These raw 16-bit reads must stay the same width as the PackUIntBits calls in PackData. The
    // index is not compared with the item's ammunition types here, as decoding does not consult
    // the item.
    d.m_uAmmoIndex = rxUnpacker.Unpack(16);
    d.m_ucKeepMagazineCount = ZT_Compression::UnpackBool(rxUnpacker) ? 1 : 0;
    d.m_uMagazineRounds = rxUnpacker.Unpack(16);
    d.m_uSecondaryUsageMode = rxUnpacker.Unpack(16);
    if (rxUnpacker.HasOverrun())
        return false;
    m_xData = d;
    return true;
}
