#pragma once
// The client halves of the nine vehicle kinds: thin classes over
// ZT_ClientEntity_Vehicle with their answers and their own live-entity table
// (keyed by guid, like the server kinds'). The tank and the Goliath drive
// their tracks from the received turn rate while turning.
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"

class Tolva_Message;

// Copies the payload of message 168 onto a kind's record of uBytes; false
// (a console line, the record as it was) when the payload is shorter.
bool ZT_ClientVehicle_CopyKindRecord(Tolva_Message const& rxMessage, void* pOut, unsigned int uBytes, unsigned int uGuid);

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

protected:
    // Message 168 with the kind's whole record: the common part goes to the
    // vehicle's own handling, the record is copied out for the kind's
    // fields. False (consumed, a console line) for a payload shorter than
    // the record.
    template <class Record>
    bool TakeKindUpdate(Tolva_Message const& rxMessage, Record& rxOut);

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

template <class K>
template <class Record>
bool ZT_ClientVehicle_Kind<K>::TakeKindUpdate(Tolva_Message const& rxMessage, Record& rxOut)
{
    if (!ZT_ClientVehicle_CopyKindRecord(rxMessage, &rxOut, sizeof(Record), GetGuid()))
        return false;
    ZT_ClientEntity_Vehicle::HandleMessage(&rxMessage);
    return true;
}

// Each kind has its own files: the truck, the passenger car, the anti-grav
// craft and the gun emplacement (ZT_ClientVehicle_<Kind>.h), the tank,
// armoured car, half-track and Goliath (ZT_ClientEntity_<Kind>.h).

