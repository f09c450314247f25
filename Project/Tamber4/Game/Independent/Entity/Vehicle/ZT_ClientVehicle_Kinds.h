#pragma once
// The client halves of the nine vehicle kinds: thin classes over
// ZT_ClientEntity_Vehicle with their answers and their own live-entity table
// (keyed by guid, like the server kinds'). The tank and the Goliath drive
// their tracks from the received turn rate while turning.
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"

struct ZT_ClientVehicle_KindAnswers
{
    unsigned short usClassID = 0;
    bool bHostileToPlayer = false;
    bool bCanGenerateShake = false;
    bool bTracked = false;
    float fGravityScale = 5.0f;
};

template <class K>
class ZT_ClientVehicle_Kind : public ZT_ClientEntity_Vehicle
{
public:
    static constexpr float kfTrackTurnScale = 0.63661975f; // 2 / pi

    explicit ZT_ClientVehicle_Kind(unsigned int uGuid);
    ~ZT_ClientVehicle_Kind() override;

    // The class registry's creation from the create message (169 with its
    // payload); null for any other message or without memory.
    static Tolva_Entity* Create(Tolva_Message const* pxMessage);
    static Tolva_EntityHashTable<K> const& GetList();
    static K* Find(unsigned int uGuid);

    // Blocked while the entity is destroyed or every entity is going; a
    // full test asks the vehicle's own.
    bool ShouldHandleDamage(ZT_EntityDamage_RequestVictim const& rxRequest, bool bFull) const override;
    bool IsHostileToPlayer(bool) const override { return K::kxAnswers.bHostileToPlayer; }
    bool GetCanGenerateShake() const override { return K::kxAnswers.bCanGenerateShake; }
    float GetGravityScale() const override { return K::kxAnswers.fGravityScale; }
    float GetLeftSideVelocity() const override { return TrackedSide(1.0f); }
    float GetRightSideVelocity() const override { return TrackedSide(-1.0f); }

private:
    static Tolva_EntityHashTable<K>& ListForChange();
    float TrackedSide(float fSign) const
    {
        unsigned int const uState = GetMovementState();
        if (K::kxAnswers.bTracked && uState >= 1 && uState <= 3)
            return fSign * GetTurnRate() * kfTrackTurnScale;
        return GetSpeed();
    }
};

#define ZT_CLIENT_VEHICLE_KIND(NAME, EXTRA)                                                                                           \
    class NAME final : public ZT_ClientVehicle_Kind<NAME>                                                                            \
    {                                                                                                                                \
    public:                                                                                                                          \
        static ZT_ClientVehicle_KindAnswers const kxAnswers;                                                                         \
        explicit NAME(unsigned int uGuid)                                                                                            \
            : Tolva_Entity(kxAnswers.usClassID, uGuid), Tolva_ClientEntity_PhysicalObject(kxAnswers.usClassID, uGuid),               \
              ZT_ClientVehicle_Kind<NAME>(uGuid)                                                                                     \
        {                                                                                                                            \
        }                                                                                                                            \
        EXTRA                                                                                                                        \
    }

// The AI vision timer of the kinds that have one: never counting.
#define ZT_CLIENT_VEHICLE_VISION_TIMER                                                                                               \
    virtual float GetCurrentAIVisionTimer(unsigned int) const { return 1e30f; }

ZT_CLIENT_VEHICLE_KIND(ZT_ClientVehicle_Truck, ZT_CLIENT_VEHICLE_VISION_TIMER);
ZT_CLIENT_VEHICLE_KIND(ZT_ClientVehicle_PassengerCar, ZT_CLIENT_VEHICLE_VISION_TIMER);
ZT_CLIENT_VEHICLE_KIND(ZT_ClientVehicle_AntiGrav, );
ZT_CLIENT_VEHICLE_KIND(ZT_ClientVehicle_GunEmplacement, );

// The tank, armoured car, half-track and Goliath have their own files.

#undef ZT_CLIENT_VEHICLE_KIND
