#pragma once
// ZT_Behaviour_Tank_Movement: the movement behaviour (type 5) of a tank's
// vehicle brain. The tank drives a network of gamescene splines between
// gamescene nodes: at each node it chooses the next spline (the preferred
// one, by link weights or at random), turns on the spot when the bend is
// sharper than its blueprint allows, accelerates along the spline towards a
// follow point ahead of it, brakes to stop at sharp bends and dead ends
// (where it turns round and drives the spline back), stops to face threats
// it sees, and halts for good when its driver dies or it is destroyed or
// disabled. Each update gives the brain a velocity, an orientation (through
// a rotation interpolator) and an angular velocity, and names the movement
// animation to play. Everything it asks of the vehicle and its brain goes
// through ZT_TankMovement_Neighbours.
//
// Messages: 0x8017 resume driving (where the tank is, mid-spline, without a
// start animation), 0x8018 halt (waits while threat stops are disallowed),
// 0x8023 destination node and 0x802E preferred next spline (a u32 payload;
// shorter payloads are ignored), 0x802F / 0x8030 allow / disallow threat
// stops. The clients hear 0x80D4 when the tank sets off and 0x80D5 when it
// stops at a node.
//
// Record: u32 version (10 written; 1 to 10 read, any other leaves the tank
// as it was), the behaviour record, then the fields as WriteToChunkStream
// lists them. A record cut short, with a state outside 0-14 or a float that
// is not finite is refused with a console line and changes nothing; the used spline events are refused when their count is past the
// bytes left and capped at the current spline's event count.
//
// Threads: main thread (the brain's per-frame update).
#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_TankMovement_Neighbours.h"
#include "Tolva/Independent/Core/Maths/Tolva_Interpolator.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class Tolva_ServerNode_GS2Node;
class Tolva_ServerNode_GS2Spline;

class ZT_Behaviour_Tank_Movement : public Kovo_Behaviour
{
public:
    static constexpr unsigned int kuTypeID = 5;
    static constexpr unsigned int kuSaveVersion = 10;
    static constexpr unsigned int kuNoGuid = 999;

    static constexpr unsigned short kusMsgResume = 0x8017;
    static constexpr unsigned short kusMsgHalt = 0x8018;
    static constexpr unsigned short kusMsgDestination = 0x8023;
    static constexpr unsigned short kusMsgPreferredSpline = 0x802E;
    static constexpr unsigned short kusMsgAllowThreatStops = 0x802F;
    static constexpr unsigned short kusMsgDisallowThreatStops = 0x8030;
    static constexpr unsigned short kusMsgStartAnim = 0x80D4;
    static constexpr unsigned short kusMsgStopAnim = 0x80D5;

    // Blueprint parameters of the vehicle.
    static constexpr unsigned int kuParamTurnOnSpotRate = 0x140C4DFDu;
    static constexpr unsigned int kuParamAcceleration = 0xF0115480u;
    static constexpr unsigned int kuParamDriveThroughAngle = 0xAB6367C8u;  // degrees
    static constexpr unsigned int kuParamCloseThreatAngle = 0xCCBC47E9u;   // degrees
    static constexpr unsigned int kuParamTurningDelay = 0x34C3F195u;       // seconds

    static constexpr float s_fAcceleration = 1.5f;
    static constexpr float s_fMaxVelocityForTurn = 8.0f;
    static constexpr float s_fMaxAngVelocity = 0.4f;
    static constexpr float s_fMaxTurnOnSpotAngVelocity = 0.4f;
    static constexpr float s_fAngVelocityAcceleration = 0.4f;

    enum TRAVERSAL_STATE : int
    {
        TANK_STATE_NONE = 0,
        TANK_STATE_START_AT_NODE = 1,
        TANK_STATE_DRIVE = 2,
        TANK_STATE_STOP_AT_NODE = 3,
        TANK_STATE_TURN_TO_SPLINE = 4,
        TANK_STATE_HOLD_FOR_THREAT = 5,
        TANK_STATE_CHOOSE_SPLINE = 6,
        TANK_STATE_DRIVE_THROUGH_NODE = 7,
        TANK_STATE_BRAKE_FOR_THREAT = 8,
        TANK_STATE_TURN_TO_THREAT = 9,
        TANK_STATE_FACE_THREAT = 10,
        TANK_STATE_RETURN_TO_SPLINE = 11,
        TANK_STATE_BRAKE_TO_HALT = 12,
        TANK_STATE_ALIGN_AT_NODE = 13,
        TANK_STATE_TURN_AROUND = 14,
    };

    explicit ZT_Behaviour_Tank_Movement(Kovo_Brain& rxBrain);
    ~ZT_Behaviour_Tank_Movement() override;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool Activate() override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void PerFrameUpdate(float fTimeStep) override;

    void ClearUsedSplineEventsList() { m_xUsedSplineEvents.clear(); }
    // True when the node is missing, has no spline, or its only spline is
    // the arriving one.
    static bool NodeHasNoOnwardSpline(unsigned int uNode, unsigned int uArrivingSpline);
    // The next spline at the node (999 none): the preferred one when it is a
    // candidate, else by weight, else at random.
    unsigned int ChooseLinkToTake(unsigned int uNode);
    // Reversed: any enabled spline of the network touching the node but the current one.
    unsigned int ChooseLinkToTakeToTraverseSplinesInOppositeDirection(unsigned int uNode) const;

    TRAVERSAL_STATE GetState() const { return m_eState; }
    unsigned int GetCurrentNode() const { return m_uCurrentNode; }
    unsigned int GetCurrentSpline() const { return m_uCurrentSpline; }
    unsigned int GetNextSpline() const { return m_uNextSpline; }
    unsigned int GetDestinationNode() const { return m_uDestinationNode; }
    unsigned int GetPreferredNextSpline() const { return m_uPreferredNextSpline; }
    float GetDistanceAlong() const { return m_fDistanceAlong; }
    float GetSpeed() const { return m_fSpeed; }
    float GetBrakingDeceleration() const { return m_fBrakingDeceleration; }
    float GetAcceleration() const { return m_fAcceleration; }
    float GetTurningAngVelocity() const { return m_fTurningAngVelocity; }
    bool IsReversed() const { return m_bReversed; }
    bool AreThreatStopsAllowed() const { return m_bThreatStopsAllowed; }
    bool IsStopPending() const { return m_bStopPending; }
    std::vector<unsigned int> const& GetUsedSplineEvents() const { return m_xUsedSplineEvents; }
    // Test and load hooks: enter a state as the state machine does.
    void SwitchToTraversalState(TRAVERSAL_STATE eState);

private:
    using VehicleFacts = ZT_TankMovement_Neighbours::Vehicle;
    bool GetTank(VehicleFacts& rxOut) const;
    void UpdateThreatStatus(VehicleFacts const& rxTank);
    void CheckForSplineEvents();
    void RunState(VehicleFacts const& rxTank, float fTimeStep);
    void UpdateStartAtNode();
    void UpdateDrive(VehicleFacts const& rxTank, float fTimeStep);
    void UpdateStopAtNode(VehicleFacts const& rxTank, float fTimeStep);
    void UpdateTurnToSpline(VehicleFacts const& rxTank);
    void UpdateHoldForThreat();
    void UpdateChooseSpline();
    void UpdateDriveThroughNode(VehicleFacts const& rxTank, float fTimeStep);
    void UpdateBrakeForThreat(VehicleFacts const& rxTank);
    void UpdateTurnToThreat(VehicleFacts const& rxTank);
    void UpdateFaceThreat(VehicleFacts const& rxTank);
    void UpdateReturnToSpline(VehicleFacts const& rxTank);
    void UpdateBrakeToHalt(VehicleFacts const& rxTank);
    void UpdateAlignAtNode(VehicleFacts const& rxTank);
    void UpdateTurnAround(VehicleFacts const& rxTank);
    void LeaveState(TRAVERSAL_STATE eNew);
    void EnterState(VehicleFacts const& rxTank);

    // Speeds and turns.
    void UpdateVelocityDueToAcceleration(VehicleFacts const& rxTank, float fTimeStep);
    void AdjustVelocityForTurn();
    void Brake();
    void UpdateFollowPoint(VehicleFacts const& rxTank, Tolva_ServerNode_GS2Spline const& rxSpline);
    void SetVelocityTowards(VehicleFacts const& rxTank, Tolva_Vector_3 const& rxTo);
    void StandStill();
    void TurnTowardsAtMaxRate(VehicleFacts const& rxTank, Tolva_Vector_3 const& rxTo);
    // One update of a turn on the spot; true once turned.
    bool TurnOnSpot(VehicleFacts const& rxTank, Tolva_Vector_3 const& rxTarget, float fRate);
    void StartTurningProfile(VehicleFacts const& rxTank);
    void UpdateAngVelocityForTurn(VehicleFacts const& rxTank);
    bool ShouldStopAtNode(Tolva_ServerNode_GS2Spline const& rxSpline);
    void MoveDistanceTowardsTank(VehicleFacts const& rxTank, Tolva_ServerNode_GS2Spline const& rxSpline);

    // The spline's node the tank drives towards (its start when reversed).
    unsigned int FarNodeOf(Tolva_ServerNode_GS2Spline const& rxSpline) const;
    float FarDistanceOf(Tolva_ServerNode_GS2Spline const& rxSpline) const;
    void PlayStartAnim();
    void PlayStopAnim();
    void Animate(int iAnimation);
    void OccupyNode(bool bOccupy) const;

    unsigned int m_uCurrentNode = kuNoGuid;
    TRAVERSAL_STATE m_eState = TANK_STATE_NONE;
    unsigned int m_uCurrentSpline = kuNoGuid;
    float m_fUnusedSaved = 0.0f;
    float m_fDistanceAlong = 0.0f;
    Tolva_Vector_3 m_xFollowPoint;
    float m_fSpeed = 0.0f;
    float m_fBrakingDeceleration = 0.0f;
    Tolva_Interpolator_RotateVector<Tolva_Vector_3> m_xOrientation;
    unsigned int m_uNextSpline = kuNoGuid;
    float m_fTurningAngVelocity = s_fMaxAngVelocity;
    Tolva_Vector_3 m_axTurnCheckpoints[2];
    int m_iTurnPhase = 0;
    Tolva_Vector_3 m_xTurnTarget;
    bool m_bTurnToThreat = false;
    Tolva_Vector_3 m_xSavedDirection;
    bool m_bSavedFlag = false;
    float m_fTurnOnSpotAngVelocity = s_fMaxTurnOnSpotAngVelocity;
    bool m_bThreatStopActive = false;
    Tolva_Vector_3 m_xPreviousStopDirection;
    Tolva_Vector_3 m_xLastPosition;
    std::vector<unsigned int> m_xUsedSplineEvents;
    unsigned int m_uDestinationNode = kuNoGuid;
    float m_fAcceleration = s_fAcceleration;
    unsigned int m_uPreferredNextSpline = kuNoGuid;
    bool m_bThreatStopsAllowed = true;
    bool m_bStopPending = false;
    bool m_bReversed = false;
    float m_fTurningDelay = 0.0f;
    float m_fBendCosine = 0.0f;
};
