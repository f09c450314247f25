#pragma once
// ZT_Behaviour_BTA_PassiveSniping (1027): an enemy marksman. It picks a free
// sniper point listed by its squad's goal volume, walks there, scans the
// point's sectors edge to edge (at most 30 degrees a second once it heads
// for an edge) and, aware of a threat, aims and fires through the
// fire-weapon node. While off-target shots remain and the threat (a server
// actor) is beyond 25 m it aims 3 m over and ahead of it. It relocates when
// its point has not seen the threat's place for 4 s or it has stayed
// acquired longer than the brain's relocation time; it draws slot 1 inside
// 25 m and slot 0 again beyond 30 m. A lost threat is held 6 s.
//
//   states: 0 select point, 1 path search, 2 walk, 3 scan, 4 alert, 5 none.
//   Update (main thread): the state decisions, paths, swaps, relocation.
//   ThreadedUpdate (worker): the look and aim requests, and scan to alert.
//
// Record 1027: the action base record (versions 0 and 1).
// Saved state, version 7, after the action base's: i32 state, i32 sector,
// u32 point, f32 state timer, vector threat position, u32 threat waypoint,
// vector look direction, bools edge reached, sweep direction, relocating,
// f32 time since the last alert, f32 acquire time, f32 alert hold. Older
// versions (0-6) read fewer fields; a newer one reads nothing after its word
// (a console line says so); a state or sector out of range refuses it.
//
// Threads: see above; the random picks are the brain's own generator.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

class Kovo_Project_Brain;

class ZT_Behaviour_BTA_PassiveSniping final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1027;
    static constexpr unsigned int kuStateVersion = 7;
    enum SNIPER_BEHAVIOUR_STATE : int
    {
        SNIPER_SELECT_POINT = 0,
        SNIPER_FIND_PATH = 1,
        SNIPER_MOVE = 2,
        SNIPER_SCAN = 3,
        SNIPER_ALERT = 4,
        SNIPER_NONE = 5,
    };
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuNoWaypoint = 0xFFFF;
    static constexpr int kiNoSector = 8;
    static constexpr float kfOffTargetRangeSq = 625.0f;
    static constexpr float kfOffTargetOffset = 3.0f;
    static constexpr float kfCloseWeaponRangeSq = 625.0f;
    static constexpr float kfLongWeaponRangeSq = 900.0f;
    static constexpr float kfAlertHold = 6.0f;
    static constexpr float kfAcquireDelay = 2.0f;
    static constexpr float kfRelocateUnseen = 4.0f;
    static constexpr float kfSweepRate = 0.5235988f;   // radians a second
    static constexpr float kfEdgeCosine = 0.9961947f;  // within 5 degrees

    explicit ZT_Behaviour_BTA_PassiveSniping(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Deactivate() override;
    void PostLoadInitialise() override;
    void ThreadedUpdate(float fTimeStep) override;
    void Update(float fTimeStep) override;
    bool GetHasMultithreadedUpdate() const override { return true; }
    bool CanTerminate() const override { return true; }
    bool CanPause() const override { return true; }

    void SwitchToState(int iState);
    bool IsAwareOfThreat() const;
    bool SelectNewSniperPoint(bool bFromAlert);

    // Read by tests.
    int GetSniperState() const { return m_iSniperState; }
    int GetSector() const { return m_iSector; }
    unsigned int GetSniperPointGuid() const { return m_uSniperPointGuid; }
    unsigned int GetThreatWaypoint() const { return m_uThreatWaypoint; }
    Tolva_Vector_3 const& GetThreatPosition() const { return m_xThreatPosition; }
    Tolva_Vector_3 const& GetLookDirection() const { return m_xLookDirection; }
    bool IsEdgeReached() const { return m_bEdgeReached; }
    bool GetSweepDirection() const { return m_bSweepDirection; }
    bool IsRelocating() const { return m_bRelocating; }
    float GetStateTimer() const { return m_fStateTimer; }
    float GetLastAlertTime() const { return m_fLastAlertTime; }
    float GetAcquireTime() const { return m_fAcquireTime; }
    float GetAlertHoldTimer() const { return m_fAlertHoldTimer; }
    void Test_SetThreatPosition(Tolva_Vector_3 const& rxAt) { m_xThreatPosition = rxAt; }

    // The world report's line: what every marksman did since the start
    // (scans begun, sweep edges reached, alerts begun, aims taken off
    // target): "Sniping: S scans, E sweep edges, A alerts, O off-target aims".
    static void PrintRunLine();

private:
    Kovo_Project_Brain* ProjectBrain() const;
    void LeaveState(Kovo_Project_Brain& rxBrain, int iNewState);
    void EnterState(Kovo_Project_Brain& rxBrain);
    bool EnterFindPath(Kovo_Project_Brain& rxBrain);
    void EnterMove(Kovo_Project_Brain& rxBrain);
    void UpdateAlert(Kovo_Project_Brain& rxBrain, float fTimeStep);
    void UpdateMove(Kovo_Project_Brain& rxBrain);
    void ResetScanningBehaviour();
    void UpdateScanningLookAt(Kovo_Project_Brain& rxBrain);
    void UpdateAlertLookAt(Kovo_Project_Brain& rxBrain);
    bool CheckAlertRelocation(Kovo_Project_Brain& rxBrain);
    void SetNewSniperPoint(Kovo_Project_Brain& rxBrain);
    bool ReadState(Tolva_Chunk_Stream& rxStream, unsigned int uVersion);
    float Draw() const;

    int m_iSniperState = SNIPER_NONE;
    int m_iSector = kiNoSector;
    unsigned int m_uSniperPointGuid = kuNoGuid;
    unsigned int m_uThreatWaypoint = kuNoWaypoint;
    Tolva_Vector_3 m_xThreatPosition;
    Tolva_Vector_3 m_xLookDirection;
    bool m_bEdgeReached = false;
    bool m_bSweepDirection = false;
    bool m_bRelocating = false;
    float m_fStateTimer = 1e30f;
    float m_fLastAlertTime = 0.0f;
    float m_fAcquireTime = 0.0f;
    float m_fAlertHoldTimer = 0.0f;
};
