#pragma once
// ZT_Behaviour_BTA_ClearArea (1085, record 1084): takes the soldier out of
// the danger zone that told him to leave (the brain's danger-zone guid),
// walks him to the nearest point outside its first volume (2 m further out
// where the waypoint space allows) and watches the zone until it has been
// cleared.
//
//   state          update
//   0 start        waits for a zone; then 1
//   1 find path    the route to the safe point (no way out: 3, or 4 without
//                  a zone); ready and not walking: 2; failed: 4
//   2 move         the walk at half speed; ended: 3 while the zone clears, else 4
//   3 watch zone   looks 5 m below the zone's centre until it stops clearing
//   4 finished
// A zone with no exit found is watched, never walked out of toward the
// world's origin; the watch looks at the zone's box centre, or nowhere when
// the zone has gone.
//
// Runtime record: u32 version 1, the action base record, i32 state, vector
// safe position, u32 zone guid, f32 reserved, vector zone centre. Any other
// version reads nothing after its word (a console line says so); an unknown
// state is refused.
//
// Threads: main thread only.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

class Kovo_Project_Brain;

class ZT_Behaviour_BTA_ClearArea final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1085;
    static constexpr unsigned int kuRecordVersion = 1;
    enum CA_BEHAVIOUR_STATE : int
    {
        CA_START = 0,
        CA_FIND_PATH = 1,
        CA_MOVE = 2,
        CA_WATCH_ZONE = 3,
        CA_FINISHED = 4,
    };
    static constexpr float kfNearZone = 2.0f;
    static constexpr float kfBeyond = 2.0f;
    static constexpr float kfLookBelow = 5.0f;

    explicit ZT_Behaviour_BTA_ClearArea(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}
    ~ZT_Behaviour_BTA_ClearArea() override;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Deactivate() override;
    void PerFrameUpdate(float fTimeStep) override;

    // Read by tests.
    int GetState() const { return m_iState; }
    Tolva_Vector_3 const& GetSafePosition() const { return m_xSafePosition; }
    unsigned int GetDangerZoneGuid() const { return m_uDangerZoneGuid; }

private:
    Kovo_Project_Brain* ProjectBrain() const;
    void Cleanup();
    void UpdateBehaviour(Kovo_Project_Brain& rxBrain);
    void SwitchToStateBehaviour(Kovo_Project_Brain& rxBrain, int iState);
    void StartFindPath(Kovo_Project_Brain& rxBrain);
    bool FindSafeDirection(Kovo_Project_Brain& rxBrain);

    int m_iState = CA_FINISHED;
    Tolva_Vector_3 m_xSafePosition;
    unsigned int m_uDangerZoneGuid = 999;
    float m_fReserved = 0.0f;  // saved and restored only
    Tolva_Vector_3 m_xZoneCentre;
};
