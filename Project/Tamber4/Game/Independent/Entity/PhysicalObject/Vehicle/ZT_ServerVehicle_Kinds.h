#pragma once
// The server halves of the nine vehicle kinds. Each kind is a thin class over
// ZT_ServerEntity_Vehicle: its seats, its weak-spot list, its yes/no answers
// and its own live-entity table (keyed by guid; the client half of the same
// vehicle sits under the same guid in its client class's table). What a kind
// decides beyond these answers (crew, damage, turret, animation) goes through
// ZT_Vehicle_Neighbours.
//
// ZT_ServerVehicle_Kind<K> carries what every kind shares; K names its class
// id, seat count, weak spots and answers as constants (see the kinds below).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"

struct ZT_ServerVehicle_KindAnswers
{
    unsigned short usClassID = 0;
    unsigned int uSeats = 0;
    unsigned int const* puWeakSpots = nullptr;
    unsigned int uNumWeakSpots = 0;
    // The Goliath and the motorbike own no weak-spot arrays.
    bool bOwnsWeakSpotArrays = true;
    bool bHostileToPlayer = false;
    bool bDismountableDriver = false;
    bool bHasCommander = false;
    bool bHasMainGunner = false;
    bool bHasHorn = true;
    bool bOpenViewSlotOnIncapacitated = false;
    bool bLineOfFireOffset = false; // (0, -2.5, 0) when set, else zero
    unsigned int uNumWeapons = 0;
};

template <class K>
class ZT_ServerVehicle_Kind : public ZT_ServerEntity_Vehicle
{
public:
    explicit ZT_ServerVehicle_Kind(unsigned int uGuid);
    ~ZT_ServerVehicle_Kind() override;

    // The class registry's factory: the kind with its brain, or null.
    static Tolva_Entity_Server* Create(unsigned int uGuid);
    static Tolva_EntityHashTable<K> const& GetList();
    static K* Find(unsigned int uGuid);

    unsigned int GetMaxNumPassengers() const override { return K::kxAnswers.uSeats; }
    unsigned int GetPassengerGuid(unsigned int uSlot) const override { return uSlot < K::kxAnswers.uSeats ? m_auSeats[uSlot] : kuNoGuid; }
    void SetPassengerGuid(unsigned int uSlot, unsigned int uGuid) override
    {
        if (uSlot < K::kxAnswers.uSeats)
            m_auSeats[uSlot] = uGuid;
    }
    unsigned int GetNumWeakSpots() const override { return K::kxAnswers.uNumWeakSpots; }
    unsigned int GetWeakSpotHashID(unsigned int u) const override { return u < K::kxAnswers.uNumWeakSpots ? K::kxAnswers.puWeakSpots[u] : 0u; }
    bool OwnsWeakSpotArrays() const override { return K::kxAnswers.bOwnsWeakSpotArrays; }
    bool IsHostileToPlayer(bool) const override { return K::kxAnswers.bHostileToPlayer; }
    bool HasDismountableDriver() const override { return K::kxAnswers.bDismountableDriver; }
    bool VehicleHasCommander() const override { return K::kxAnswers.bHasCommander; }
    bool HasMainGunner() const override { return K::kxAnswers.bHasMainGunner; }
    bool HasHorn() const override { return K::kxAnswers.bHasHorn; }
    bool ShouldOpenMainGunnerViewSlotOnIncapacitated() const override { return K::kxAnswers.bOpenViewSlotOnIncapacitated; }
    unsigned int GetNumWeapons() const { return K::kxAnswers.uNumWeapons; }
    Tolva_Vector_3 GetLOFOffset() const override
    {
        return K::kxAnswers.bLineOfFireOffset ? Tolva_Vector_3(0.0f, -2.5f, 0.0f) : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    }

private:
    static Tolva_EntityHashTable<K>& ListForChange();
    unsigned int m_auSeats[kuMaxPassengerSlots];
};

// Each kind has its own files: the truck, the passenger car, the anti-grav
// craft and the gun emplacement (ZT_ServerVehicle_<Kind>.h), the tank,
// armoured car, half-track and Goliath (their own folders).

