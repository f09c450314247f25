// What the server vehicle's client update (message 168) is filled from, and
// the update itself: the kind's record by class (the tank's, truck's,
// armoured car's, half-track's, passenger car's, anti-grav's and gun
// emplacement's; the common record for the rest), made and sent on the main
// thread or made there and filled on a client-update worker.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_Message_Vehicle_ClientUpdate.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_SyncData.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>

namespace ZT_ServerEntity_Vehicle_ClientUpdate_Local
{
namespace
{
// Sizes, fills and sends the vehicle's client update. The class ID picks both the payload size and
// the record type, so PayloadBytes and FillPayload have to agree on each class.
// MakeClientUpdateMessage makes, fills and sends a message in one call, while
// CreateThreadedClientUpdateMessage stores an unfilled one as pending for
// FillThreadedClientUpdateMessage to fill later. In both cases the vehicle first gathers its facts
// into plain structs, a record on the stack packs them, and the record's bytes are copied onto the
// payload.
typedef ZT_ServerEntity_Vehicle Vehicle;

// Put copies the whole record without looking at the payload's size, so a class that is sized here
// for the common record but filled as a larger one would write past the end. A class given its own
// record needs a case here and a branch in FillPayload.
unsigned int PayloadBytes(unsigned short usClassID)
{
    switch (usClassID)
    {
    case Vehicle::kusClassTank:
        return sizeof(ZT_Message_Tank_ClientUpdate);
    case Vehicle::kusClassTruck:
        return sizeof(ZT_Message_Truck_ClientUpdate);
    case Vehicle::kusClassArmouredCar:
        return sizeof(ZT_Message_ArmouredCar_ClientUpdate);
    case Vehicle::kusClassHalfTrack:
        return sizeof(ZT_Message_HalfTrack_ClientUpdate);
    case Vehicle::kusClassPassengerCar:
        return sizeof(ZT_Message_PassengerCar_ClientUpdate);
    case Vehicle::kusClassAntiGrav:
        return sizeof(ZT_Message_AntiGrav_ClientUpdate);
    case Vehicle::kusClassGunEmplacement:
        return sizeof(ZT_Message_GunEmplacement_ClientUpdate);
    default:
        return sizeof(ZT_Message_Vehicle_ClientUpdate);
    }
}

// All kinds go out under the one message ID and differ in size and class ID. The result may be
// null or lack a payload, so both have to be checked before filling.
Tolva_Message* NewUpdate(Vehicle const& rxVehicle)
{
    return Tolva_Network::CreateMessage(ZT_Message_Vehicle_ClientUpdate::kusMsgID, PayloadBytes(rxVehicle.GetClassID()),
                                        rxVehicle.GetClassID(), nullptr);
}

// The class's record filled from what the vehicle gathers and copied onto
// the payload (which the message sized for it; it may lie unaligned).
template <class Record>
void Put(Record const& rxRecord, void* pData)
{
    // memcpy works at any alignment, where assigning through a cast Record pointer would not. It
    // needs a trivially copyable Record, so a record must not gain an owning member or a virtual
    // method.
    std::memcpy(pData, &rxRecord, sizeof rxRecord);
}

// The fill method comes in as a member pointer, so one body serves records whose fill methods
// differ in name but take the same three arguments.
template <class Record>
void Fill(Vehicle const& rxVehicle, ZT_Message_Vehicle_Facts const& rxFacts, ZT_Message_Vehicle_KindFacts const& rxKind, void* pData,
          void (Record::*pfnFill)(Tolva_ServerEntity_PhysicalObject const*, ZT_Message_Vehicle_Facts const&, ZT_Message_Vehicle_KindFacts const&))
{
    Record xUpdate;
    (xUpdate.*pfnFill)(&rxVehicle, rxFacts, rxKind);
    Put(xUpdate, pData);
}

// The caller must already have checked that pData is not null and is large enough for the class;
// nothing is tested here.
void FillPayload(Vehicle const& rxVehicle, void* pData)
{
    ZT_Message_Vehicle_Facts xFacts;
    rxVehicle.GatherClientUpdateFacts(xFacts);
    unsigned short const usClassID = rxVehicle.GetClassID();
    // Classes without a record of their own need just the common facts, so they leave before the
    // kind facts are gathered. A class given a branch below but not listed in this test would
    // still go out as the common record.
    if (usClassID != Vehicle::kusClassTank && usClassID != Vehicle::kusClassTruck && usClassID != Vehicle::kusClassArmouredCar &&
        usClassID != Vehicle::kusClassHalfTrack && usClassID != Vehicle::kusClassPassengerCar &&
        usClassID != Vehicle::kusClassAntiGrav && usClassID != Vehicle::kusClassGunEmplacement)
    {
        ZT_Message_Vehicle_ClientUpdate xUpdate;
        xUpdate.FillVehicle(&rxVehicle, xFacts);
        Put(xUpdate, pData);
        return;
    }
    ZT_Message_Vehicle_KindFacts xKind;
    rxVehicle.GatherClientUpdateKindFacts(xKind);
    if (usClassID == Vehicle::kusClassTank)
    {
        ZT_Message_Tank_ClientUpdate xUpdate;
        xUpdate.FillTank(&rxVehicle, xFacts, xKind);
        Put(xUpdate, pData);
        return;
    }
    if (usClassID == Vehicle::kusClassArmouredCar)
    {
        ZT_Message_ArmouredCar_ClientUpdate xUpdate;
        xUpdate.FillArmouredCar(&rxVehicle, xFacts, xKind);
        Put(xUpdate, pData);
        return;
    }
    if (usClassID == Vehicle::kusClassHalfTrack)
    {
        ZT_Message_HalfTrack_ClientUpdate xUpdate;
        xUpdate.FillHalfTrack(&rxVehicle, xFacts, xKind);
        Put(xUpdate, pData);
        return;
    }
    switch (usClassID)
    {
    case Vehicle::kusClassPassengerCar:
        return Fill<ZT_Message_PassengerCar_ClientUpdate>(rxVehicle, xFacts, xKind, pData, &ZT_Message_PassengerCar_ClientUpdate::FillPassengerCar);
    case Vehicle::kusClassAntiGrav:
        return Fill<ZT_Message_AntiGrav_ClientUpdate>(rxVehicle, xFacts, xKind, pData, &ZT_Message_AntiGrav_ClientUpdate::FillAntiGravVehicle);
    case Vehicle::kusClassGunEmplacement:
        return Fill<ZT_Message_GunEmplacement_ClientUpdate>(rxVehicle, xFacts, xKind, pData,
                                                            &ZT_Message_GunEmplacement_ClientUpdate::FillGunEmplacement);
    // Of the classes let through by the first test, the truck alone is left here. Another class
    // added to that test without a branch of its own would be packed as a truck.
    default:
        return Fill<ZT_Message_Truck_ClientUpdate>(rxVehicle, xFacts, xKind, pData, &ZT_Message_Truck_ClientUpdate::FillTruck);
    }
}
} // namespace
} // namespace ZT_ServerEntity_Vehicle_ClientUpdate_Local

void ZT_ServerEntity_Vehicle::GatherClientUpdateFacts(ZT_Message_Vehicle_Facts& rxFacts) const
{
    // Resetting first means a reused struct carries nothing over, and the early return below
    // leaves the brain's fields at their defaults.
    rxFacts = ZT_Message_Vehicle_Facts();
    rxFacts.bHasBrain = GetBrain() != nullptr;
    rxFacts.uMovementState = static_cast<unsigned int>(m_iMovementState);
    rxFacts.uSpareWord = m_xSaved.uSpareWord;
    rxFacts.bDriverKilled = m_xSaved.bDriverKilled;
    rxFacts.bMoving = m_xSaved.bMoving;
    rxFacts.bDestroyed = m_xSaved.bDestroyed;
    rxFacts.bMainGunnerKilled = IsMainGunnerKilled();
    if (!rxFacts.bHasBrain)
        return;
    rxFacts.uPassengerCount = CountPassengers(false);
    ZT_Vehicle_Neighbours::Get().GatherBrainFacts(*this, rxFacts);
}

void ZT_ServerEntity_Vehicle::GatherClientUpdateKindFacts(ZT_Message_Vehicle_KindFacts& rxKind) const
{
    rxKind = ZT_Message_Vehicle_KindFacts();
    rxKind.fMovementAngle = GetMovementAngle();
    rxKind.xTurretAimDirection = m_xSaved.xTurretAimDirection;
    // The class test comes first, so DriverHasDismounted is asked of trucks alone and the flag is
    // false for the other kinds.
    rxKind.bKindFlag = GetClassID() == kusClassTruck && DriverHasDismounted();
    // An equipment entry with no outgoing sync data keeps its default values, with abHasSyncSet
    // telling the two cases apart.
    for (unsigned int u = 0; u < 2; ++u)
        if (ZT_Equipment_SyncData const* pxSync = GetEquipment(u).GetSyncDataOutgoing())
        {
            rxKind.abHasSyncSet[u] = true;
            rxKind.axSync[u].uLow = pxSync->m_uOnHandHash;
            rxKind.axSync[u].uHigh = pxSync->m_uOnHandState;
        }
    // There is no early return for a missing brain here, because GatherOwnClientUpdateFacts has to
    // run either way. It runs last, so what it writes stands over the values gathered before it.
    if (GetBrain())
        ZT_Vehicle_Neighbours::Get().GatherBrainKindFacts(*this, rxKind);
    GatherOwnClientUpdateFacts(rxKind);
}

void ZT_ServerEntity_Vehicle::MakeClientUpdateMessage()
{
    using namespace ZT_ServerEntity_Vehicle_ClientUpdate_Local;
    Tolva_Message* const pxMessage = NewUpdate(*this);
    if (!pxMessage || !pxMessage->pData)
    {
        // A message that came without a payload still belongs to this method and would leak if it
        // were not destroyed.
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    FillPayload(*this, pxMessage->pData);
    Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
}

// The pointer is stored even when creation failed; the filling step does the checking.
void ZT_ServerEntity_Vehicle::CreateThreadedClientUpdateMessage()
{
    SetPendingClientUpdateMessage(ZT_ServerEntity_Vehicle_ClientUpdate_Local::NewUpdate(*this));
}

void ZT_ServerEntity_Vehicle::FillThreadedClientUpdateMessage()
{
    using namespace ZT_ServerEntity_Vehicle_ClientUpdate_Local;
    Tolva_Message* const pxMessage = GetPendingClientUpdateMessage();
    // The size is compared again because the message was made earlier, and the class ID is read
    // afresh for the fill. If a check fails the payload is left as it was; sending is not done
    // here.
    if (pxMessage && pxMessage->pData && pxMessage->uDataSize >= PayloadBytes(GetClassID()))
        FillPayload(*this, pxMessage->pData);
}
