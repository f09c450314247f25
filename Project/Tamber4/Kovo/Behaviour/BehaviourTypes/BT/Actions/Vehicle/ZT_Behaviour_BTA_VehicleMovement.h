#pragma once
// ZT_Behaviour_BTA_VehicleMovement (type 1018): the vehicle brain's action
// that creates and keeps the vehicle's movement node: a child of type 5,
// which the vehicle brain's factory makes the tank movement for a tank
// (class 0x8017) and the truck movement otherwise; the node keeps it as
// the one or the other by the same class test. Without a movement node it
// finishes failed as it activates; otherwise it never finishes by itself.
// Activated again, or loaded, it keeps its existing type-5 child. It answers the
// movement node's distance travelled (0 without one) and next spline
// guid (999 without one) for the vehicle brain and the collision agents.
//
// Runtime record: u32 version 1, the action base record (0: the same); a
// newer version reads nothing after its word.
//
// Threads: main thread.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

class ZT_Behaviour_BTA_VehicleMovement final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1018;
    static constexpr unsigned int kuVersion = 1;
    static constexpr unsigned int kuMovementType = 5;
    static constexpr unsigned short kusTankClass = 0x8017;
    static constexpr unsigned int kuNoGuid = 999;

    explicit ZT_Behaviour_BTA_VehicleMovement(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override { WriteActionRecord(rxStream, kuVersion); }
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void PostLoadInitialise() override;
    bool CanTerminate() const override { return true; }

    float GetDistanceTraveled() const;
    unsigned int GetNextSplineGuid() const;
    Kovo_Behaviour* GetTankMovement() const { return m_pxTankMovement; }
    Kovo_Behaviour* GetTruckMovement() const { return m_pxTruckMovement; }

private:
    void Keep(Kovo_Behaviour* pxMovement);
    Kovo_Behaviour const* GetMovement() const { return m_pxTankMovement ? m_pxTankMovement : m_pxTruckMovement; }

    Kovo_Behaviour* m_pxTankMovement = nullptr;
    Kovo_Behaviour* m_pxTruckMovement = nullptr;
};
