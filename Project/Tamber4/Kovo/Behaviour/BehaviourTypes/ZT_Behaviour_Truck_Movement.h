#pragma once
// ZT_Behaviour_Truck_Movement: the movement behaviour (type 5) of a vehicle
// brain whose vehicle is not a tank. It drives along the gamescene spline
// network: it chooses the next spline ahead of the end node (when the
// follow point, the choose-ahead distance or the stopping point
// D - v^2 / (2 decel) reaches the end) and drives through the node onto
// it, or brakes to stop at the node when nothing follows, the node is its
// destination or (spawned) its go-to node. A go-to node set on the brain
// routes it: the first spline of a breadth-first walk to that node. Halts
// (0x8018, a destroyed or disabled vehicle) brake (twice as hard for an
// incapacitated vehicle before a bend of more than 30 degrees within 20 m),
// dismount and deliver passengers, and make a dead driver's truck or an
// idle vehicle static. States 8-10 turn the vehicle on the spot to a threat
// and back onto its spline. At most one spline event fires per update.
//
// Each update gives the brain a velocity and an orientation and tells the
// vehicle its speed, steering angle, turn direction, movement animation and
// whether it is off the ground, through ZT_Truck_Neighbours.
//
//   Kovo_Behaviour* pxMovement = rxBrain.CreateBehaviour(5);  // a non-tank vehicle's brain
//   ...the brain updates it each frame; messages 0x8017 resume, 0x8018 halt,
//   0x8023 set the destination node, 0x802F / 0x8030 allow / forbid threat stops.
//
// Usable spline from a node: it exists, is enabled and not flagged disabled
// (bit 1), and so is its end node (which must exist). Walks over the network
// visit each node at most once and take a node's splines in stored order.
// Weighted choices count weights that are not positive numbers (NaN,
// negative) as 0.
//
// Record (version 9 written): u32 version; the behaviour record; i32 state;
// u32 current node; u32 current spline; (versions 1-4: four bytes skipped);
// f32 speed, distance along, braking deceleration; bool flag; u32 next
// spline; f32 steering value; bool follow point on next spline; f32 its
// distance; i32 previous state; u32 counter; bool resume flag; last
// position (3 f32); the vehicle's facing (3 f32); from 2 f32 acceleration;
// from 3 bool threat stops allowed, bool stop pending, u32 used-event count
// and each event index (u32); from 4 f32 turn-on-spot rate; from 6 f32 roll
// value; from 7 f32 idle timer; from 8 f32 deceleration (below 0) and
// follow rate (any value: the blueprint's as the activation took it), which
// the activation takes from the blueprint (older versions leave the
// behaviour's); from 9 the facing the orientation interpolator gave the
// brain (3 f32, a direction: its squared length within
// kfFacingLengthSqdSlack of 1, else refused), which it takes as it stood
// (older versions make the vehicle's facing a direction and take that).
// Other versions are refused (nothing read past the word, the
// read answers false) with a console line, as is a record cut short, with
// more used events than bytes left or with a deceleration not below 0; the behaviour then keeps what it had. Used events past the current spline's events are dropped.
//
// Threads: main thread.
#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Truck_Neighbours.h"
#include "Tolva/Independent/Core/Maths/Tolva_Interpolator.h"

#include <vector>

class Tolva_ServerNode_GS2Node;
class ZT_ServerNode_GS2Node;
class ZT_ServerNode_GS2Spline;

class ZT_Behaviour_Truck_Movement : public Kovo_Behaviour
{
public:
    static constexpr unsigned int kuTypeID = 5;
    static constexpr unsigned int kuRecordVersion = 9;
    static constexpr float kfFacingLengthSqdSlack = 1e-3f;
    static constexpr unsigned int kuNoGuid = 999;

    static constexpr unsigned short kusMsgResume = 0x8017;
    static constexpr unsigned short kusMsgHalt = 0x8018;
    static constexpr unsigned short kusMsgDestination = 0x8023;
    static constexpr unsigned short kusMsgAllowThreatStops = 0x802F;
    static constexpr unsigned short kusMsgForbidThreatStops = 0x8030;
    static constexpr unsigned short kusMsgStartAnim = 0x80D4;
    static constexpr unsigned short kusMsgStopAnim = 0x80D5;

    // Blueprint parameters of the vehicle.
    static constexpr unsigned int kuParamTurnOnSpotRate = 0x140C4DFDu;
    static constexpr unsigned int kuParamAcceleration = 0xF0115480u;
    static constexpr unsigned int kuParamDeceleration = 0x30EFAA1Fu;
    static constexpr unsigned int kuParamFollowRate = 0x79316EDBu;
    static constexpr unsigned int kuParamThreatFacingAngle = 0xCCBC47E9u;

    static constexpr float kfShortStopLookAhead = 20.0f;
    static constexpr float kfShortStopCosine = 0.866f;
    static constexpr float kfReturnLookAhead = 5.0f;

    enum TRAVERSAL_STATE : int
    {
        TRUCK_STATE_NONE = 0,
        TRUCK_STATE_START_AT_NODE = 1,
        TRUCK_STATE_DRIVE = 2,
        TRUCK_STATE_STOPPED_AT_NODE = 3,
        TRUCK_STATE_DRIVE_ONTO_NEXT_SPLINE = 4,
        TRUCK_STATE_WAIT_FOR_SPLINE = 5,
        TRUCK_STATE_STOP_AT_NODE = 6,
        TRUCK_STATE_HALT = 7,
        TRUCK_STATE_TURN_TO_THREAT = 8,
        TRUCK_STATE_FACE_THREAT = 9,
        TRUCK_STATE_RETURN_TO_SPLINE = 10,
    };

    explicit ZT_Behaviour_Truck_Movement(Kovo_Brain& rxBrain);
    ~ZT_Behaviour_Truck_Movement() override;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override;
    bool Activate() override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void PerFrameUpdate(float fTimeStep) override;

    // ---- Network walks (also the spawn-point container's) ----
    // Whether a spline of the guid can be driven from its start node.
    static bool IsUsableSpline(unsigned int uSplineGuid);
    // The first spline of the first breadth-first route from the node to
    // the go-to node (999 none, or when they are the same node).
    static unsigned int GetNextLinkToTakeToGOTONode(unsigned int uFromNode, unsigned int uGoToNode);
    // The node reached from the start node (itself included) nearest to the
    // position; false (999) when the start node is missing.
    static bool GetNearestGS2NodeOnSplineNetworkToPosition(unsigned int uStartNode, Tolva_Vector_3 const& rxPosition,
                                                           unsigned int& ruNode);

    // The spline to take from the node (999 none); random choices draw the
    // engine's shared generator.
    unsigned int ChooseLinkToTake(unsigned int uNodeGuid) const;
    void ClearUsedSplineEventsList() { m_auUsedEvents.clear(); }

    // ---- Read-back ----
    int GetState() const { return m_iState; }
    unsigned int GetCurrentNode() const { return m_uCurrentNode; }
    unsigned int GetCurrentSpline() const { return m_uCurrentSpline; }
    unsigned int GetNextSpline() const { return m_uNextSpline; }
    unsigned int GetDestinationNode() const { return m_uDestinationNode; }
    float GetSpeed() const { return m_fSpeed; }
    float GetDistanceAlong() const { return m_fDistanceAlong; }
    float GetBrakingDeceleration() const { return m_fBrakingDeceleration; }
    float GetDeceleration() const { return m_fDeceleration; }
    float GetFollowRate() const { return m_fFollowRate; }
    float GetAcceleration() const { return m_fAcceleration; }
    float GetMovementAngle() const { return m_fMovementAngle; }
    bool GetThreatStopsAllowed() const { return m_bThreatStopsAllowed; }
    bool GetStopPending() const { return m_bStopPending; }
    bool GetResume() const { return m_bResume; }
    std::vector<unsigned int> const& GetUsedSplineEvents() const { return m_auUsedEvents; }
    Tolva_Vector_3 const& GetFacing() const { return m_xFacing.GetCurrentValue(); }
    Tolva_Vector_3 const& GetFacingTarget() const { return m_xFacing.GetTargetValue(); }
    Tolva_Vector_3 const& GetFollowPoint() const { return m_xFollowPoint; }
    void SwitchToTraversalState(int iState);

private:
    struct Saved;
    void RefreshVehicle();
    bool UpdateThreatState();
    void CheckForSplineEvents();
    void UpdateStateWork(float fTimeStep);
    void UpdateStartAtNode();
    void UpdateDrive(float fTimeStep);
    void UpdateStopped();
    void UpdateDriveOntoNext(float fTimeStep);
    void UpdateStopAtNode(float fTimeStep);
    void UpdateHalt(float fTimeStep);
    void UpdateTurnToThreat();
    void UpdateFaceThreat();
    void UpdateReturnToSpline();
    void UpdateFacingAndSteering(float fTimeStep);
    void UpdateBanking(float fTimeStep, Tolva_Vector_3 const& rxDirection, bool bOffGround);

    void UpdateVelocity(float fTimeStep);
    void UpdateFollowPoint(ZT_ServerNode_GS2Spline const& rxSpline);
    void SetVelocityTowards(Tolva_Vector_3 const& rxTarget);
    void TurnTowards(Tolva_Vector_3 const& rxPoint, float fRate);
    void DecelerateVehicleToAStop(float fTimeStep);
    bool ShouldUseShortStoppingDistance() const;
    bool ShouldStopAtNode(ZT_ServerNode_GS2Spline const* pxSpline) const;
    void UpdateMovementAngle();
    // Turns on the spot towards the horizontal direction; true once facing it.
    bool TurnOnTheSpotTowards(Tolva_Vector_3 const& rxDirection, float fDoneDot);
    void StopBrain();
    void MoveAlongToVehicle(ZT_ServerNode_GS2Spline const& rxSpline);
    bool PointAhead(float fAhead, Tolva_Vector_3& rxPoint) const;
    void EnterFromDriveOrStop(int iState);
    void EnterDrive();
    void EnterHalt();
    void SetFacingAtOnce(Tolva_Vector_3 const& rxDirection, float fTimeStep);
    bool IsGoneVehicle() const;
    static bool ReadSaved(Tolva_Chunk_Stream& rxStream, unsigned int uVersion, Saved& rxOut);
    void ApplySaved(Saved const& rxSaved);
    ZT_ServerNode_GS2Spline* CurrentSpline() const;

    // The vehicle's facts and the brain's values, refreshed as each update,
    // message and activation begins.
    ZT_Truck_Neighbours::Vehicle m_xVehicle;
    ZT_Truck_Neighbours::BrainValues m_xValues;

    int m_iState = TRUCK_STATE_NONE;
    unsigned int m_uCurrentNode = kuNoGuid;
    unsigned int m_uCurrentSpline = kuNoGuid;
    float m_fTurnOnSpotRate = 0.4f;
    float m_fSpeed = 0.0f;
    float m_fDistanceAlong = 0.0f;
    float m_fBrakingDeceleration = 0.0f;
    float m_fDeceleration = -5.0f;
    bool m_bStopFlag = false;
    Tolva_Interpolator_RotateVector<Tolva_Vector_3> m_xFacing;
    Tolva_Vector_3 m_xFollowPoint;
    unsigned int m_uNextSpline = kuNoGuid;
    float m_fMovementAngle = 0.0f;
    bool m_bFollowOnNext = false;
    float m_fFollowNextDistance = 0.0f;
    int m_iPreviousState = TRUCK_STATE_NONE;
    unsigned int m_uDriveCounter = 0;
    bool m_bResume = false;
    Tolva_Vector_3 m_xLastPosition;
    bool m_bStopAnimPlayed = false;
    unsigned int m_uDestinationNode = kuNoGuid;
    float m_fAcceleration = 1.5f;
    float m_fFollowRate = 1.0f;
    bool m_bThreatStopsAllowed = true;
    bool m_bStopPending = false;
    Tolva_Interpolator_Lerp<float> m_xRoll;
    Tolva_Interpolator_Lerp<float> m_xSteering;
    float m_fIdleTimer = 1.0f;
    std::vector<unsigned int> m_auUsedEvents;
};
