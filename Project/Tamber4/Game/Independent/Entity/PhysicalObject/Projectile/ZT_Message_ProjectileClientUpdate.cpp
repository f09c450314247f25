/*
 * Describes the projectile update structures to the engine's message system, field by field, by
 * offset and bit width. Registration is layered: the generic kind creates the description, has the
 * projectile layer add its fields, which first calls the engine's physical object layer, and then
 * adds its own two.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Message_ProjectileClientUpdate.h"

#include "Tolva/Independent/Network/Tolva_NetMsg.h"

bool ZT_Message_ProjectileClientUpdate::RegisterFields(Tolva_NetMsg* pxType)
{
    using M = ZT_Message_ProjectileClientUpdate;
    constexpr Tolva_NetMsg_ThresholdType kxAny = TOLVA_NETMSG_THRESHOLD_ANY_CHANGE;
    // The engine's fields are registered with offsets into its own structure. They hold here
    // because xPhysical is the first member, at offset 0.
    Tolva_Message_PhysicalObject_ClientUpdate::RegisterFields(pxType);
    // The chain stops at the first refusal, so the fields after it are not registered. The final 3
    // is the width of the flags, covering bits 0 to 2 (mask 7); a fourth flag would need a wider
    // field.
    return pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT32, offsetof(M, uBlueprintTypeHash), 32, 1, kxAny, 0.0f) &&
           pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT32, offsetof(M, uOwnerGuid), 32, 1, kxAny, 0.0f) &&
           pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_FLOAT, offsetof(M, fDamageMultiplier), 32, 1, kxAny, 0.0f) &&
           pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_VECTOR3, offsetof(M, xVisualStartPosition), 96, 1, kxAny, 0.0f) &&
           pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_QUAT, offsetof(M, xVisualStartOrientation), 128, 1, kxAny, 0.0f) &&
           pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_VECTOR3, offsetof(M, xLaunchVelocity), 96, 1, kxAny, 0.0f) &&
           pxType->RegisterBitfieldFieldBits(nullptr, TOLVA_NETMSG_FIELD_BITFIELD, offsetof(M, uFlags), 32, 3, 0, kxAny, nullptr);
}

bool ZT_Message_GenericProjectileClientUpdate::RegisterFields(unsigned short usMsgID, unsigned short usClassID)
{
    using M = ZT_Message_GenericProjectileClientUpdate;
    // Tested before the allocation, so another identifier creates nothing.
    if (usMsgID != Tolva_Message_PhysicalObject_ClientUpdate::kusMsgID)
        return false;
    constexpr Tolva_NetMsg_ThresholdType kxAny = TOLVA_NETMSG_THRESHOLD_ANY_CHANGE;
    // The count must match the registrations made below: 20 engine fields, 7 of the projectile and
    // 2 here give 29.
    Tolva_NetMsg* pxType = new Tolva_NetMsg(usMsgID, usClassID, kuFieldCount, sizeof(M));
    bool const bOk = ZT_Message_ProjectileClientUpdate::RegisterFields(pxType) &&
                     pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_GUID, offsetof(M, uAttachedGuid), 32, 1, kxAny, 0.0f) &&
                     pxType->RegisterBitfieldFieldBits(nullptr, TOLVA_NETMSG_FIELD_BITFIELD, offsetof(M, uStrikeFlags), 32, 2, 0, kxAny, nullptr);
    pxType->EndRegistration();
    return bOk;
}
