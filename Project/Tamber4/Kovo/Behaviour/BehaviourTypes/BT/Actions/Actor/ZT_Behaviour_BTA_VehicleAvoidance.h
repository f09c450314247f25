#pragma once
// ZT_Behaviour_BTA_VehicleAvoidance (1083): gets a soldier off the route of
// a vehicle that is about to run him over. The brain's vehicle threat names
// the vehicle, the spline of the predicted collision, the collision point
// and the distance along the route to it.
//
//   evaluation  find point: a point off the route (in the vehicle's heading
//               and away from the route), or across it once that failed;
//               an away-from search when the soldier cannot cover the
//               margin at 5 m/s before the vehicle arrives; a walk that
//               already clears the route is kept (speed 0.5)
//               point query -> find route -> move to safety
//               emergency route -> emergency move, re-checked from its end
//   behaviour   keep moving, move to safety, emergency move -> safe / done
// The vehicle sounds its horn and brakes while the soldier is urgent or
// within 5 m of its box ahead of it. A vehicle turning away, stopping or
// gone ends the action. A route walked at 0.74 m/s before the vehicle
// arrives is walked at speed 0.5, else run at 1.0.
//
// The route to the point found keeps off the waypoints within the safe
// distance of the vehicle's position; the away-from search prefers the
// direction from the vehicle to the soldier. Both searches are the node's,
// lent to the movement, and go when the node clears them, deactivates or
// goes.
//
// A vehicle slower than 1e-3 m/s counts as stationary (the time to collision
// divides by its speed). A search direction whose two parts cancel is taken
// as the away direction.
//
// Runtime record: u32 version 1, the action base record, the two states
// (u32 each), the vehicle, collision spline and current spline guids, the
// vehicle, soldier, destination and away vectors, safe distance, margin,
// time to collision, two reserved bools, urgent, crossing attempted, u32
// re-check result, the re-check point, crossing re-check, emergency during
// re-check, re-check mode, u32 next spline guid. Version 0 ends after
// crossing attempted. Unknown states or results and non-finite values
// refuse the record; newer versions read nothing after the base.
//
// Threads: the main thread (no threaded update).
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Kovo_Project_Brain;

namespace Tolva_Navigation
{
class SearchFunctor;
}

class ZT_Behaviour_BTA_VehicleAvoidance final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1083;
    static constexpr unsigned int kuRecordVersion = 1;
    static constexpr unsigned int kuNoGuid = 999;
    enum BehaviourState : unsigned short
    {
        VA_BEHAVIOUR_NONE = 0,
        VA_BEHAVIOUR_KEEP_MOVING = 1,
        VA_BEHAVIOUR_MOVE_TO_SAFETY = 2,
        VA_BEHAVIOUR_SAFE = 3,
        VA_BEHAVIOUR_EMERGENCY_MOVE = 4,
        VA_BEHAVIOUR_DONE = 5,
    };
    enum EvaluationState : unsigned short
    {
        VA_EVALUATION_NONE = 0,
        VA_EVALUATION_FIND_POINT = 1,
        VA_EVALUATION_POINT_QUERY = 2,
        VA_EVALUATION_FIND_ROUTE = 3,
        VA_EVALUATION_EMERGENCY_ROUTE = 4,
        VA_EVALUATION_RECHECK = 5,
        VA_EVALUATION_RECHECK_ROUTE = 6,
    };
    enum RecheckResult : unsigned short
    {
        kusRecheckNone = 0,
        kusRecheckStarted = 1,
        kusRecheckRouteReady = 2,
        kusRecheckFailed = 4,
    };
    static constexpr float kfSafeMargin = 1.5f;
    static constexpr float kfEscapeSpeed = 5.0f;
    static constexpr float kfWalkSpeed = 0.74f;
    static constexpr float kfWarningRange = 5.0f;
    static constexpr float kfStationarySpeed = 1e-3f;

    explicit ZT_Behaviour_BTA_VehicleAvoidance(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}
    ~ZT_Behaviour_BTA_VehicleAvoidance() override;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Deactivate() override;
    void Pause() override;
    void Unpause() override;
    void Update(float fTimeStep) override;
    bool CanTerminate() const override { return CanLeaveMovement(); }
    bool CanPause() const override { return CanLeaveMovement(); }

    unsigned short GetBehaviourState() const { return m_usBehaviour; }
    unsigned short GetEvaluationState() const { return m_usEvaluation; }
    float GetMargin() const { return m_fMargin; }
    float GetTimeToCollision() const { return m_fTimeToCollision; }
    bool IsUrgent() const { return m_bUrgent; }
    bool IsCrossingAttempted() const { return m_bCrossingAttempted; }
    Tolva_Vector_3 const& GetAwayDirection() const { return m_xAwayDirection; }

    // The speed fraction for a path of that length with that time left.
    static float GetSpeedFor(float fPathLength, float fTimeToCollision, bool bUrgent);
    // unit(a + b), or b when the two cancel.
    static Tolva_Vector_3 GetSearchDirection(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB);

private:
    Kovo_Project_Brain* ProjectBrain() const;
    bool CanLeaveMovement() const;
    bool SetupVehicle(Kovo_Project_Brain& rxBrain);
    void SwitchToStateBehaviour(Kovo_Project_Brain& rxBrain, unsigned short usState);
    void SwitchToStateEvaluation(Kovo_Project_Brain& rxBrain, unsigned short usState);
    bool UpdateVariables(Kovo_Project_Brain& rxBrain);
    void UpdateEvaluation(Kovo_Project_Brain& rxBrain);
    void UpdatePointQuery(Kovo_Project_Brain& rxBrain);
    void UpdateBehaviour(Kovo_Project_Brain& rxBrain);
    void UpdateEmergencyMove(Kovo_Project_Brain& rxBrain);
    bool GetNewCollisionVariables(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3& rxCollision,
                                  unsigned int& ruSpline, float& rfMargin, Tolva_Vector_3& rxAway, float& rfTime);
    bool IsAtSafeDistance(Kovo_Project_Brain& rxBrain);
    bool IsPointTowardsVehicle(Tolva_Vector_3 const& rxPoint) const;
    bool FindPoint(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxFrom, bool bRecheck, float fMargin, float fTime, bool bCrossing);
    bool FindEmergencyPoint(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxVehicle);
    bool StartRoute(Kovo_Project_Brain& rxBrain, bool bStopFirst);
    // Stops the movement's path work while it searches and lets the route
    // search go; the second lets the point query and the away-from search go.
    void ClearFunctors(Kovo_Project_Brain& rxBrain);
    void ClearPositionFunctor(Kovo_Project_Brain& rxBrain);
    void Reevaluate(Kovo_Project_Brain& rxBrain);
    bool ReadState(Tolva_Chunk_Stream& rxStream, unsigned int uVersion);

    unsigned short m_usBehaviour = VA_BEHAVIOUR_NONE;
    unsigned short m_usEvaluation = VA_EVALUATION_NONE;
    unsigned int m_uVehicle = kuNoGuid;
    unsigned int m_uVehicleSpline = kuNoGuid;
    unsigned int m_uCurrentSpline = kuNoGuid;
    unsigned int m_uNextSpline = kuNoGuid;
    Tolva_Vector_3 m_xVehiclePosition;
    Tolva_Vector_3 m_xActorPosition;
    Tolva_Vector_3 m_xDestination;
    Tolva_Vector_3 m_xAwayDirection;
    Tolva_Vector_3 m_xRecheckPoint;
    float m_fSafeDistance = 0.0f;
    float m_fMargin = 0.0f;
    float m_fTimeToCollision = 0.0f;
    bool m_abReserved[2] = {false, false};
    bool m_bUrgent = false;
    bool m_bCrossingAttempted = false;
    unsigned short m_usRecheckResult = kusRecheckNone;
    bool m_bCrossingRecheck = false;
    bool m_bEmergencyDuringRecheck = false;
    bool m_bRecheckMode = false;
    // The searches this node made (not saved): the route off the vehicle's
    // path and the away-from search.
    Tolva_Navigation::SearchFunctor* m_pxPathFunctor = nullptr;
    Tolva_Navigation::SearchFunctor* m_pxEmergencyFunctor = nullptr;
};
