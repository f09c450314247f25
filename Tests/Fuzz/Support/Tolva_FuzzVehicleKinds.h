#pragma once
// The vehicle client updates of the vehicle_client_update harness and its
// seeds: the nine kinds by index, each registered once for its class.
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_Message_Vehicle_ClientUpdate.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

#include <new>

namespace Tolva_FuzzVehicleKinds
{
constexpr unsigned int kuNumKinds = 9;
constexpr unsigned short kausClasses[kuNumKinds] = {0x8016, 0x8017, 0x801D, 0x801E, 0x8028, 0x802B, 0x8037, 0x8042, 0x8043};
// Room for the largest record (the armoured car's).
constexpr unsigned int kuMaxRecordBytes = 192;

// The kind's type (registered on first use); null for an index past the nine.
inline Tolva_NetMsg* Get(unsigned int uKind)
{
    if (uKind >= kuNumKinds)
        return nullptr;
    unsigned short const usClass = kausClasses[uKind];
    if (Tolva_NetMsg* pxType = Tolva_NetMsg::FindNetMsgObject(ZT_Message_Vehicle_ClientUpdate::kusMsgID, usClass))
        if (pxType->GetEntityClassification() == usClass)
            return pxType;
    bool (*const apfnRegister[kuNumKinds])(unsigned short, unsigned short) = {
        &ZT_Message_Truck_ClientUpdate::RegisterFields,       &ZT_Message_Tank_ClientUpdate::RegisterFields,
        &ZT_Message_PassengerCar_ClientUpdate::RegisterFields, &ZT_Message_ArmouredCar_ClientUpdate::RegisterFields,
        &ZT_Message_Motorbike_ClientUpdate::RegisterFields,   &ZT_Message_HalfTrack_ClientUpdate::RegisterFields,
        &ZT_Message_Goliath_ClientUpdate::RegisterFields,     &ZT_Message_AntiGrav_ClientUpdate::RegisterFields,
        &ZT_Message_GunEmplacement_ClientUpdate::RegisterFields};
    apfnRegister[uKind](ZT_Message_Vehicle_ClientUpdate::kusMsgID, usClass);
    return Tolva_NetMsg::FindNetMsgObject(ZT_Message_Vehicle_ClientUpdate::kusMsgID, usClass);
}

// A fresh record of the kind's size: the common part's initial values, the
// kind's fields zero.
inline void MakeFresh(unsigned char (&raucRecord)[kuMaxRecordBytes])
{
    for (unsigned char& ruc : raucRecord)
        ruc = 0;
    new (raucRecord) ZT_Message_Vehicle_ClientUpdate();
}
} // namespace Tolva_FuzzVehicleKinds
