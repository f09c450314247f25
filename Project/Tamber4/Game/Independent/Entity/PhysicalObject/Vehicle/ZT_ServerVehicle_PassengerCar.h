#pragma once
// ZT_ServerVehicle_PassengerCar: the passenger car kind's server half
// (vehicle type 1). Four seats. Designer messages open (0x8021) and close
// (0x8022) it: its passengers play their door sequences, and while open it
// runs a timed routine: every 0.4 s the seat-1 actor's clients and every
// 0.2 s its own clients are sent 0x80ED (the marker effect), and every
// 0.7 s (the first on the update after opening) the nearest living actor
// the designers flagged (designer flag bit 0) takes 1000 damage of kind
// 0xB75D8AB1. Message 0x8048 {0, state} sets its body's state. It takes
// damage only while its client half exists and would take it.
//
// Save record, version 4 (1 to 4 read; others leave it as it is): u32
// version, the vehicle's record, u32 seat count (4), that many u32 guids
// (the first four are the seats, the rest read and dropped), u32 body state
// hash. Version 1 has no guids (all seats empty) and no state; versions 2
// and 3 four guids without a count; the state from version 3. A count past
// the bytes left is refused with a console line.
//
// Client create stream addition: u32 body state hash.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_Kinds.h"

class ZT_ServerVehicle_PassengerCar final : public ZT_ServerVehicle_Kind<ZT_ServerVehicle_PassengerCar>
{
public:
    static constexpr unsigned int kuPassengerCarRecordVersion = 4;
    static constexpr unsigned int kuSeats = 4;
    static constexpr unsigned int kuDefaultBodyState = 0x201C7DA4u;
    // Blueprint parameters.
    static constexpr unsigned int kuParamCanDismount = 0x5D882974u;
    static constexpr unsigned int kuParamDriverNotDamageable = 0x92497E33u;
    static constexpr unsigned int kuParamPassengerSet = 0x8C67E927u;
    static constexpr unsigned int kuParamOpenSequence = 0x99B61CB3u;
    static constexpr unsigned int kuParamCloseSequence = 0x2C62D79Bu;
    // Sequences and messages.
    static constexpr unsigned int kuSequenceOpen = 0xF9849483u;
    static constexpr unsigned int kuSequenceClose = 0x9A6C4B70u;
    static constexpr unsigned int kuSequenceDataBytes = 20;
    static constexpr unsigned short kusMsgOpen = 0x8021;
    static constexpr unsigned short kusMsgClose = 0x8022;
    static constexpr unsigned short kusMsgMarkerEffect = 0x80ED;
    // The open routine.
    static constexpr float kfSeatOneStep = 0.4f;
    static constexpr float kfOwnStep = 0.2f;
    static constexpr float kfDamageStep = 0.7f;
    static constexpr float kfDamageTimerOnOpen = 1.0f;
    static constexpr unsigned int kuOpenDamageType = 0xB75D8AB1u;
    static constexpr float kfOpenDamage = 1000.0f;
    static constexpr unsigned char kucDesignerFlagOpenTarget = 1u << 0;
    static ZT_ServerVehicle_KindAnswers const kxAnswers;

    explicit ZT_ServerVehicle_PassengerCar(unsigned int uGuid)
        : Tolva_ServerEntity_PhysicalObject(kusClassPassengerCar, uGuid), ZT_ServerVehicle_Kind<ZT_ServerVehicle_PassengerCar>(uGuid)
    {
    }

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool TakeDamageExtended(ZT_EntityDamage_RequestVictim const& rxRequest, bool bForceFatal, bool bUnused) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;
    void Update() override;
    void AddPassengers() override;
    bool VehicleCanDismountPassengers() const override;
    bool GetPassengerExitDoorLocation(unsigned int uSeat, bool& rbFirst, bool& rbSecond) const override;
    void SetMovementAngle(float f) override { m_fMovementAngle = f; }
    float GetMovementAngle() const override { return m_fMovementAngle; }
    void SetTargetTurnDirection(Tolva_Vector_3 const& x) override { m_xTargetTurnDirection = x; }
    void GatherOwnClientUpdateFacts(ZT_Message_Vehicle_KindFacts& rxKind) const override;

    bool IsOpen() const { return m_bOpen; }
    unsigned int GetBodyStateHash() const { return m_uBodyState; }

private:
    // The door sequences of the passengers in seats 0 to 3 (bOpen: opening).
    void StartDoorSequences(bool bOpen);
    void UpdateOpenRoutine();

    float m_fMovementAngle = 0.0f;
    Tolva_Vector_3 m_xTargetTurnDirection{0.0f, 0.0f, 0.0f};
    bool m_bOpen = false;
    float m_afTimers[3] = {0.0f, 0.0f, 0.0f};
    unsigned int m_uBodyState = kuDefaultBodyState;
};
