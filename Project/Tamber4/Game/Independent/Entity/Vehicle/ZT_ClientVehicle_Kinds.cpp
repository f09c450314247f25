/*
 * Supplies what the client vehicle kinds share: a constant row of answers, a table of live
 * entities, creation from a message and the damage test. Create builds a K, whose base constructor
 * enters it in K's table and whose base destructor takes it out again, so Find and GetList work on
 * the objects that currently exist. The new object then gets the create message through its own
 * virtual HandleMessage. K picks both the row and the table at compile time.
 */
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Kinds.h"

#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_ArmouredCar.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Goliath.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_HalfTrack.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Motorbike.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Tank.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_AntiGrav.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_GunEmplacement.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_PassengerCar.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Truck.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstring>
#include <new>

namespace ZT_ClientVehicle_Kinds_Local
{
namespace
{
// Class id, hostile to the player, shakes the camera, tracked, gravity scale.
constexpr ZT_ClientVehicle_KindAnswers Kind(unsigned short usClassID, bool bHostile, bool bShake, bool bTracked, float fGravity = 5.0f)
{
    ZT_ClientVehicle_KindAnswers x;
    x.usClassID = usClassID;
    x.bHostileToPlayer = bHostile;
    x.bCanGenerateShake = bShake;
    x.bTracked = bTracked;
    x.fGravityScale = fGravity;
    return x;
}
} // namespace
} // namespace ZT_ClientVehicle_Kinds_Local

using ZT_ClientVehicle_Kinds_Local::Kind;

// Rows built by a constexpr function from constant arguments are set before any constructor runs,
// so a vehicle made during static start-up would already read its class id.
ZT_ClientVehicle_KindAnswers const ZT_ClientVehicle_Truck::kxAnswers = Kind(0x8016, false, true, false);
// Tracked matters in movement states 1 to 3, where the sides run against each other: a turn rate
// of 1.0 gives about 0.637 on the left and -0.637 on the right. An untracked kind reports its
// plain speed on both sides.
ZT_ClientVehicle_KindAnswers const ZT_ClientVehicle_Tank::kxAnswers = Kind(0x8017, true, true, true);
ZT_ClientVehicle_KindAnswers const ZT_ClientVehicle_PassengerCar::kxAnswers = Kind(0x801D, false, false, false);
ZT_ClientVehicle_KindAnswers const ZT_ClientVehicle_ArmouredCar::kxAnswers = Kind(0x801E, true, false, false);
ZT_ClientVehicle_KindAnswers const ZT_ClientVehicle_Motorbike::kxAnswers = Kind(ZT_ClientVehicle_Motorbike::kusClassMotorbike, false, false, false);
ZT_ClientVehicle_KindAnswers const ZT_ClientVehicle_HalfTrack::kxAnswers = Kind(0x802B, false, true, false);
ZT_ClientVehicle_KindAnswers const ZT_ClientVehicle_Goliath::kxAnswers = Kind(0x8037, true, true, true);
// The one row that replaces the default gravity scale of 5.
ZT_ClientVehicle_KindAnswers const ZT_ClientVehicle_AntiGrav::kxAnswers = Kind(0x8042, true, false, false, 0.0f);
ZT_ClientVehicle_KindAnswers const ZT_ClientVehicle_GunEmplacement::kxAnswers = Kind(0x8043, true, false, false);

bool ZT_ClientVehicle_CopyKindRecord(Tolva_Message const& rxMessage, void* pOut, unsigned int uBytes, unsigned int uGuid)
{
    // A longer payload passes, and only its first uBytes are used. On refusal pOut is not written,
    // which lets callers keep their old fields.
    if (!rxMessage.pData || rxMessage.uDataSize < uBytes)
    {
        Tolva_CommandConsole::Printf("Vehicle %u: message 0x%04X of %u bytes refused (%u needed)\n", uGuid, rxMessage.usMsgID,
                                     rxMessage.pData ? rxMessage.uDataSize : 0u, uBytes);
        return false;
    }
    // The payload may lie anywhere in a receive buffer: copy it out.
    std::memcpy(pOut, rxMessage.pData, uBytes);
    return true;
}

template <class K>
ZT_ClientVehicle_Kind<K>::ZT_ClientVehicle_Kind(unsigned int uGuid)
    : Tolva_Entity(K::kxAnswers.usClassID, uGuid), Tolva_ClientEntity_PhysicalObject(K::kxAnswers.usClassID, uGuid),
      ZT_ClientEntity_Vehicle(K::kxAnswers.usClassID, uGuid)
{
    // The entity enters the table before K's own members are constructed, so code reached from
    // AddEntity must not read them.
    ListForChange().AddEntity(static_cast<K*>(this));
}

template <class K>
ZT_ClientVehicle_Kind<K>::~ZT_ClientVehicle_Kind()
{
    // K's own members are already gone at this point, so the pointer serves only to identify the
    // entry.
    ListForChange().InternalErase(GetGuid(), static_cast<K*>(this));
}

template <class K>
Tolva_Entity* ZT_ClientVehicle_Kind<K>::Create(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload || !pxMessage->pData)
        return nullptr;
    K* const pxKind = new (std::nothrow) K(pxMessage->uEntityGuid);
    // The result of HandleMessage is not looked at: a non-null return says that the object was
    // made, not that it accepted the message.
    if (pxKind)
        pxKind->HandleMessage(pxMessage);
    return pxKind;
}

// Without bFull the answer rests on the blocked test alone; with it, an unblocked vehicle must
// also pass the base's test. A destroyed tank answers false either way.
template <class K>
bool ZT_ClientVehicle_Kind<K>::ShouldHandleDamage(ZT_EntityDamage_RequestVictim const& rxRequest, bool bFull) const
{
    bool const bBlocked = IsDestroyed() || Tolva_Entity_System::IsCurrentlyDestroyingAllEntities();
    if (!bBlocked && bFull)
        return ZT_ClientEntity_Vehicle::ShouldHandleDamage(rxRequest, true);
    return !bBlocked;
}

// The motorbike makes no blocked test of its own: a light request is answered true whatever its
// state, and a full one goes directly to the vehicle base.
bool ZT_ClientVehicle_Motorbike::ShouldHandleDamage(ZT_EntityDamage_RequestVictim const& rxRequest, bool bFull) const
{
    return bFull ? ZT_ClientEntity_Vehicle::ShouldHandleDamage(rxRequest, true) : true;
}

// The function-local static gives each K its own table, made on the first call, so registering
// does not depend on the order in which files initialise their statics.
template <class K>
Tolva_EntityHashTable<K>& ZT_ClientVehicle_Kind<K>::ListForChange()
{
    // Never destroyed: entities may outlive the statics of this file.
    static Tolva_EntityHashTable<K>* const s_xList = new Tolva_EntityHashTable<K>(8);
    return *s_xList;
}

template <class K>
Tolva_EntityHashTable<K> const& ZT_ClientVehicle_Kind<K>::GetList()
{
    return ListForChange();
}

template <class K>
K* ZT_ClientVehicle_Kind<K>::Find(unsigned int uGuid)
{
    return ListForChange().FindEntity(uGuid, true);
}

// The template's members are defined in this file, so other files can link to a kind's
// constructor, Create or Find only through its line here. A new kind needs its header, an answers
// row and a line in this list.
template class ZT_ClientVehicle_Kind<ZT_ClientVehicle_Truck>;
template class ZT_ClientVehicle_Kind<ZT_ClientVehicle_Tank>;
template class ZT_ClientVehicle_Kind<ZT_ClientVehicle_PassengerCar>;
template class ZT_ClientVehicle_Kind<ZT_ClientVehicle_ArmouredCar>;
template class ZT_ClientVehicle_Kind<ZT_ClientVehicle_Motorbike>;
template class ZT_ClientVehicle_Kind<ZT_ClientVehicle_HalfTrack>;
template class ZT_ClientVehicle_Kind<ZT_ClientVehicle_Goliath>;
template class ZT_ClientVehicle_Kind<ZT_ClientVehicle_AntiGrav>;
template class ZT_ClientVehicle_Kind<ZT_ClientVehicle_GunEmplacement>;
