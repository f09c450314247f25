/*
 * Holds the fixed answers of the nine vehicle kinds and the shared template code that builds,
 * registers and finds their live entities. Each row of answers is assembled from a weak-spot table
 * by two constexpr helpers, and the template reads it through K instead of storing it per entity.
 * Create builds an entity, whose constructor enters it in the table of its kind; the destructor
 * takes it out again.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_Kinds.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ArmouredCar/ZT_ServerEntity_ArmouredCar.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/Goliath/ZT_ServerEntity_Goliath.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/HalfTrack/ZT_ServerEntity_HalfTrack.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/Tank/ZT_ServerEntity_Tank.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Motorbike.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_AntiGrav.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_GunEmplacement.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_PassengerCar.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_Truck.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"

#include <new>

namespace ZT_ServerVehicle_Kinds_Local
{
namespace
{
// An entry's place in its table is the index GetWeakSpotHashID takes, so reordering a table
// renumbers that kind's weak spots. Hashes shared between kinds can sit at different places:
// 0x21338DFD is index 8 here but 5 for the tank.
constexpr unsigned int kauTruck[] = {0xE9D961A8u, 0x51A9349Bu, 0x8EEE4832u, 0x4F311F51u, 0x503B63B3u, 0x4392DDACu,
                                     0x2F1F3917u, 0x0E77968Au, 0x21338DFDu, 0x42718E88u, 0x0C16A3BBu};
constexpr unsigned int kauTank[] = {0xF9C500C7u, 0xFF0FF8FAu, 0x4639548Fu, 0x81479E94u, 0x9FBB3E81u, 0x21338DFDu, 0x42718E88u, 0x0C16A3BBu};
constexpr unsigned int kauPassengerCar[] = {0xE9D961A8u, 0x51A9349Bu, 0x8EEE4832u, 0x4F311F51u, 0x503B63B3u};
constexpr unsigned int kauArmouredCar[] = {0xF9C500C7u, 0xFF0FF8FAu, 0x5FE9201Eu, 0xE9D961A8u, 0x51A9349Bu, 0x8EEE4832u,
                                           0x4F311F51u, 0x9FBB3E81u, 0x21338DFDu, 0x42718E88u, 0x0C16A3BBu};
constexpr unsigned int kauMotorbike[] = {0x7ED4BBADu, 0x907866E3u};
constexpr unsigned int kauHalfTrack[] = {0xF9C500C7u, 0xFF0FF8FAu, 0xE9D961A8u, 0x51A9349Bu, 0x4639548Fu,
                                         0x81479E94u, 0x21338DFDu, 0x42718E88u, 0x0C16A3BBu};
constexpr unsigned int kauGoliath[] = {0x4639548Fu, 0x81479E94u};
constexpr unsigned int kauAntiGrav[] = {0xC4FF6AECu, 0x6E0B40ABu, 0xE9D961A8u, 0x51A9349Bu, 0x8EEE4832u, 0x0324253Du, 0x4F311F51u,
                                        0xA56C05BEu, 0x4D155E0Au, 0x55ECC479u, 0x56A55175u, 0x7E5B3E6Eu, 0x90B0AD25u, 0x2DF76A7Du};
constexpr unsigned int kauGunEmplacement[] = {0xFF0FF8FAu, 0x21338DFDu};

// N is deduced from the array, so the weak-spot count cannot drift from the table. The row keeps a
// pointer, not a copy, and so needs an array that lives as long as the row, as the namespace-scope
// tables do.
template <unsigned int N>
constexpr ZT_ServerVehicle_KindAnswers Answers(unsigned short usClassID, unsigned int uSeats, unsigned int const (&auSpots)[N])
{
    ZT_ServerVehicle_KindAnswers x;
    x.usClassID = usClassID;
    x.uSeats = uSeats;
    x.puWeakSpots = auSpots;
    x.uNumWeakSpots = N;
    return x;
}

// Columns: hostile, dismountable driver, commander, main gunner, horn,
// view slot on incapacitated, line-of-fire offset, weapons, owns arrays.
constexpr ZT_ServerVehicle_KindAnswers With(ZT_ServerVehicle_KindAnswers x, bool bHostile, bool bDriver, bool bCommander, bool bGunner,
                                            bool bHorn, bool bViewSlot, bool bLOF, unsigned int uWeapons, bool bArrays = true)
{
    x.bHostileToPlayer = bHostile;
    x.bDismountableDriver = bDriver;
    x.bHasCommander = bCommander;
    x.bHasMainGunner = bGunner;
    x.bHasHorn = bHorn;
    x.bOpenViewSlotOnIncapacitated = bViewSlot;
    x.bLineOfFireOffset = bLOF;
    x.uNumWeapons = uWeapons;
    x.bOwnsWeakSpotArrays = bArrays;
    return x;
}
} // namespace
} // namespace ZT_ServerVehicle_Kinds_Local

using ZT_ServerVehicle_Kinds_Local::Answers;
using ZT_ServerVehicle_Kinds_Local::With;
using Vehicle = ZT_ServerEntity_Vehicle;

// Read against the columns above, this row gives the truck 8 seats, 11 weak spots, a dismountable
// driver, a horn and 0 weapons. It is not hostile, and by the default last argument it owns its
// weak-spot arrays.
ZT_ServerVehicle_KindAnswers const ZT_ServerVehicle_Truck::kxAnswers =
    With(Answers(Vehicle::kusClassTruck, 8, ZT_ServerVehicle_Kinds_Local::kauTruck), false, true, false, false, true, false, false, 0);
ZT_ServerVehicle_KindAnswers const ZT_ServerVehicle_Tank::kxAnswers =
    With(Answers(Vehicle::kusClassTank, 1, ZT_ServerVehicle_Kinds_Local::kauTank), true, false, false, true, false, true, true, 2);
ZT_ServerVehicle_KindAnswers const ZT_ServerVehicle_PassengerCar::kxAnswers = With(
    Answers(Vehicle::kusClassPassengerCar, 4, ZT_ServerVehicle_Kinds_Local::kauPassengerCar), false, false, false, false, true, false, false, 0);
ZT_ServerVehicle_KindAnswers const ZT_ServerVehicle_ArmouredCar::kxAnswers = With(
    Answers(Vehicle::kusClassArmouredCar, 1, ZT_ServerVehicle_Kinds_Local::kauArmouredCar), true, false, true, true, true, true, true, 2);
ZT_ServerVehicle_KindAnswers const ZT_ServerVehicle_Motorbike::kxAnswers = With(
    Answers(Vehicle::kusClassMotorbike, 1, ZT_ServerVehicle_Kinds_Local::kauMotorbike), false, false, false, false, true, false, false, 0, false);
ZT_ServerVehicle_KindAnswers const ZT_ServerVehicle_HalfTrack::kxAnswers =
    With(Answers(Vehicle::kusClassHalfTrack, 6, ZT_ServerVehicle_Kinds_Local::kauHalfTrack), false, false, false, true, true, true, true, 1);
// With 0 seats every slot is out of range: the template's GetPassengerGuid answers kuNoGuid and
// its SetPassengerGuid stores nothing. The trailing false turns off the weak-spot arrays, though
// the row still lists two hashes.
ZT_ServerVehicle_KindAnswers const ZT_ServerVehicle_Goliath::kxAnswers = With(
    Answers(Vehicle::kusClassGoliath, 0, ZT_ServerVehicle_Kinds_Local::kauGoliath), true, false, false, false, false, false, true, 0, false);
ZT_ServerVehicle_KindAnswers const ZT_ServerVehicle_AntiGrav::kxAnswers =
    With(Answers(Vehicle::kusClassAntiGrav, 3, ZT_ServerVehicle_Kinds_Local::kauAntiGrav), true, false, false, false, true, false, true, 1);
ZT_ServerVehicle_KindAnswers const ZT_ServerVehicle_GunEmplacement::kxAnswers = With(
    Answers(Vehicle::kusClassGunEmplacement, 1, ZT_ServerVehicle_Kinds_Local::kauGunEmplacement), true, false, false, true, false, false, false, 2);

// The physical object is a virtual base, so the most derived class initialises it and the
// initialiser given here is passed over when a K is built.
template <class K>
ZT_ServerVehicle_Kind<K>::ZT_ServerVehicle_Kind(unsigned int uGuid)
    : Tolva_ServerEntity_PhysicalObject(K::kxAnswers.usClassID, uGuid), ZT_ServerEntity_Vehicle(K::kxAnswers.usClassID, uGuid)
{
    // The array has no initialiser of its own, so all its slots are cleared, not just the uSeats
    // that the accessors reach.
    for (unsigned int& ru : m_auSeats)
        ru = kuNoGuid;
    // From this constructor body virtual calls already reach the template's overrides, such as
    // GetNumWeakSpots; from the vehicle base's constructor they would not.
    if (K::kxAnswers.bOwnsWeakSpotArrays)
        AllocateWeakSpotArrays();
    // K's own members are not constructed yet, so the table can take the address here, but nothing
    // may use K's state through it until construction ends.
    ListForChange().AddEntity(static_cast<K*>(this));
}

template <class K>
ZT_ServerVehicle_Kind<K>::~ZT_ServerVehicle_Kind()
{
    // K's part is already destroyed when this runs. The guid can still be read because the base
    // that holds it is destroyed later.
    ListForChange().InternalErase(GetGuid(), static_cast<K*>(this));
}

template <class K>
Tolva_Entity_Server* ZT_ServerVehicle_Kind<K>::Create(unsigned int uGuid)
{
    // A failed allocation gives null instead of an exception. The brain is made after the
    // constructor has finished, so virtual calls made on the way reach K's own overrides.
    K* const pxKind = new (std::nothrow) K(uGuid);
    if (!pxKind)
        return nullptr;
    static_cast<Tolva_ServerEntity_PhysicalObject*>(pxKind)->CreateAndInitialiseBrain();
    return pxKind;
}

// Each K has its own table, created on first use, so an entity built during static initialisation
// still finds one.
template <class K>
Tolva_EntityHashTable<K>& ZT_ServerVehicle_Kind<K>::ListForChange()
{
    // Never destroyed: entities may outlive the statics of this file.
    static Tolva_EntityHashTable<K>* const s_xList = new Tolva_EntityHashTable<K>(8);
    return *s_xList;
}

template <class K>
Tolva_EntityHashTable<K> const& ZT_ServerVehicle_Kind<K>::GetList()
{
    return ListForChange();
}

template <class K>
K* ZT_ServerVehicle_Kind<K>::Find(unsigned int uGuid)
{
    return ListForChange().FindEntity(uGuid, true);
}

// The template's bodies live in this file, so other files can link only against the kinds
// instantiated here. A new kind needs its include, a kxAnswers row and a line in this list.
template class ZT_ServerVehicle_Kind<ZT_ServerVehicle_Truck>;
template class ZT_ServerVehicle_Kind<ZT_ServerVehicle_Tank>;
template class ZT_ServerVehicle_Kind<ZT_ServerVehicle_PassengerCar>;
template class ZT_ServerVehicle_Kind<ZT_ServerVehicle_ArmouredCar>;
template class ZT_ServerVehicle_Kind<ZT_ServerVehicle_Motorbike>;
template class ZT_ServerVehicle_Kind<ZT_ServerVehicle_HalfTrack>;
template class ZT_ServerVehicle_Kind<ZT_ServerVehicle_Goliath>;
template class ZT_ServerVehicle_Kind<ZT_ServerVehicle_AntiGrav>;
template class ZT_ServerVehicle_Kind<ZT_ServerVehicle_GunEmplacement>;
