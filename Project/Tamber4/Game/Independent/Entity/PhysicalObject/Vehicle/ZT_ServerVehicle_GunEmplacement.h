#pragma once
// ZT_ServerVehicle_GunEmplacement: a fixed fighting position treated as a
// vehicle (types 9, a turret set into the ground, and 12, a pillbox). One
// main gunner works the main gun and the machine gun; one passenger seat.
// A type 9 turns its whole body towards the turret's aim at a limited
// angular speed (blueprint 0x79316EDB, radians per second, default 1);
// its body never moves as a vehicle (upright axis constraint).
//
//   xEmplacement.SetTurretAimDirection(xAim);   // the aim it turns to
//   xEmplacement.Update();                      // one turning step
//
// Without a horizontal aim (the constructed zero aim, or straight up or
// down) there is nothing to turn to: no turn, and it does not report
// rotating.
//
// Save record, version 7 (0 to 7 read; others leave it as it is): u32
// version, the vehicle's record, u32 seat count (1), that many u32 guids
// (the first is the seat; the rest read and dropped), bool main gunner
// killed, bool main gunner view slot open. Older versions carry skipped
// fields (see ReadFromChunkStream). A count past the bytes left is refused
// with a console line.
//
// Client create stream addition: f32 turret animation end time, bool turns left.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_Kinds.h"

class ZT_ServerVehicle_GunEmplacement final : public ZT_ServerVehicle_Kind<ZT_ServerVehicle_GunEmplacement>
{
public:
    static constexpr unsigned int kuGunEmplacementRecordVersion = 7;
    static constexpr unsigned int kuParamMaxTurnSpeed = 0x79316EDBu;
    static constexpr float kfDefaultMaxTurnSpeed = 1.0f;
    static constexpr int kiTypeTurret = 9;
    static constexpr float kfRotatingDistanceSqd = 0.001f;
    static constexpr unsigned short kusMsgIgnoredA = 0x80A1;
    static constexpr unsigned short kusMsgIgnoredB = 0x80A2;
    // Item categories of the aims.
    static constexpr unsigned int kuCategoryNone = 0;
    static constexpr unsigned int kuCategoryMainGun = 6;
    static constexpr unsigned int kuCategorySecondaryGun = 7;
    static ZT_ServerVehicle_KindAnswers const kxAnswers;

    explicit ZT_ServerVehicle_GunEmplacement(unsigned int uGuid)
        : Tolva_ServerEntity_PhysicalObject(kusClassGunEmplacement, uGuid), ZT_ServerVehicle_Kind<ZT_ServerVehicle_GunEmplacement>(uGuid)
    {
    }

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;
    void Update() override;
    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    Tolva_Vector_3 GetAimDirection(unsigned int uItemCategory) const override;
    bool IsDriverDead() const override { return GetSaved().bDriverKilled; }
    bool CanUseCompoundPhysics() const override { return false; }
    int GetPhysicsObjectTypeToUse() const override { return 0; }
    bool IsMainGunnerKilled() const override { return m_bMainGunnerKilled; }
    void SetMainGunnerKilled() override { m_bMainGunnerKilled = true; }
    bool IsMainGunnerViewSlotOpen() const override { return m_bViewSlotOpen; }
    void SetIsMainGunnerViewSlotOpen(bool b) override { m_bViewSlotOpen = b; }
    void HandleViewportDestroyed(unsigned int uWeakSpot, ZT_EntityDamage_RequestVictim const& rxRequest) override;
    void GatherOwnClientUpdateFacts(ZT_Message_Vehicle_KindFacts& rxKind) const override;

    // Its one seat counts; with bAliveOnly, only while the main gunner lives.
    unsigned int CountPassengers(bool bAliveOnly) const override { return bAliveOnly && m_bMainGunnerKilled ? 0u : 1u; }
    bool HasMGGunner() const override { return true; }
    bool IsMGGunnerActive() const override { return !m_bMainGunnerKilled; }
    void SetAimDirection(Tolva_Vector_3 const& x) override { m_xMainGunAim = x; }
    Tolva_Vector_3 const& GetMGAimDirection() const { return m_xMGAim; }
    void SetMGAimDirection(Tolva_Vector_3 const& x) override { m_xMGAim = x; }
    void SetTimeToPlayTurretAnimUntil(float f) override { m_fTurretAnimEndTime = f; }
    void SetTurretAnimDirectionIsLeft(bool b) override { m_bTurretTurnsLeft = b; }
    float GetMaxTurnSpeed() const { return m_fMaxTurnSpeed; }
    // A type 9 with a living gunner whose horizontal forward and aim differ
    // by a squared distance of at least 0.001.
    bool IsTurretRotating() const;

protected:
    // Not moved as a vehicle by actors, held upright.
    void SetUpKindBodyAfterLoad() override;

private:
    // Type 9 with a living gunner: the body turns by at most the maximum
    // speed times the frame's game time towards the aim.
    void UpdateTurning();

    float m_fTurretAnimEndTime = 0.0f;
    bool m_bTurretTurnsLeft = false;
    Tolva_Vector_3 m_xMainGunAim{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xMGAim{0.0f, 0.0f, 0.0f};
    bool m_bMainGunnerKilled = false;
    bool m_bViewSlotOpen = true;
    float m_fMaxTurnSpeed = kfDefaultMaxTurnSpeed;
};
