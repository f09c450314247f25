#pragma once
// ZT_TankMovement_Neighbours: what the tank movement (ZT_Behaviour_Tank_Movement)
// reads of and asks of its vehicle and its vehicle brain, behind one
// installable object. The gamescene network itself (nodes and splines) is
// read directly.
//
// By default the built systems answer: the brain's owner gives the vehicle's
// guid, position and orientation and takes teleports, velocities and
// orientations; the start and stop animation messages go to the vehicle's
// client half over the network. The vehicle's facts and the animation and
// speed it is given are the server vehicle's under the owner's guid (the
// driver, destroyed and destruction-pending flags, idle behaviour, the hold
// of a stop message, the current maximum speed; a tank's turn-to-threat
// setting and threat reaction delay); without one the facts are neutral: a
// live driver, a sound vehicle with no maximum speed. The vehicle brain
// (ZT_Brain_Vehicle) answers the start node, threat knowledge, threat-stop
// timer and occupied guid (another brain: none, the timer run out); no
// record keeps the angular velocity or the facing-threat flag. Tunings are
// the vehicle blueprint's (each its default without one).
//
//   ZT_TankMovement_Neighbours::Vehicle xTank;
//   if (ZT_TankMovement_Neighbours::Get().GetVehicle(rxBrain, xTank)) ...
//
// Threads: main thread (the tank movement runs in its brain's per-frame update).
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Kovo_Brain;

class ZT_TankMovement_Neighbours
{
public:
    static constexpr unsigned int kuNoGuid = 999;
    // The brain's spline follow distance (blueprint parameter, default 5).
    static constexpr unsigned int kuParamSplineFollowDistance = 0x8EFEE446u;
    static constexpr float kfDefaultSplineFollowDistance = 5.0f;

    struct Vehicle
    {
        unsigned int uGuid = kuNoGuid;
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;  // column 0 right, column 2 forward
        bool bDriverDead = false;
        bool bDestroyed = false;
        bool bDisabled = false;
        bool bIdleBehaviour = false;    // runs its idle behaviour
        bool bHold = false;             // its hold flag blocks threat stops
        bool bTurnToThreat = false;     // its turn-to-threat setting
        float fThreatStopTime = 0.0f;
        float fMaxSpeed = 0.0f;
    };
    struct Threat
    {
        unsigned int uGuid = kuNoGuid;
        Tolva_Vector_3 xPosition;
    };

    virtual ~ZT_TankMovement_Neighbours() = default;

    // ---- The vehicle ----
    // False when the brain has no vehicle.
    virtual bool GetVehicle(Kovo_Brain const& rxBrain, Vehicle& rxOut) const;
    virtual void TeleportTo(Kovo_Brain& rxBrain, Tolva_Vector_3 const& rxAt, Tolva_Matrix_3x3 const& rxOrientation);
    // 0 still, 1 turning on the spot, 4 driving.
    virtual void SetMovementAnimation(Kovo_Brain& rxBrain, int iAnimation);
    virtual void SetSpeedValue(Kovo_Brain& rxBrain, float fSpeed);
    virtual void SetFacingThreat(Kovo_Brain& /*rxBrain*/, bool /*bFacing*/) {}
    // A float of the vehicle's blueprint, or the default without one.
    virtual float GetTuning(Kovo_Brain const& rxBrain, unsigned int uParam, float fDefault) const;
    // An engine message of the id to the vehicle's client half, reliably.
    virtual void SendToClients(Kovo_Brain& rxBrain, unsigned short usMsgID);

    // ---- The vehicle brain ----
    virtual unsigned int GetStartNode(Kovo_Brain const& rxBrain) const;
    virtual float GetSplineFollowDistance(Kovo_Brain const& rxBrain) const;
    virtual bool HasVisionKnowledgeOfThreat(Kovo_Brain const& rxBrain) const;
    // The best turret or machine-gun threat; false for none.
    virtual bool GetBestTurretOrMGThreat(Kovo_Brain const& rxBrain, Threat& rxOut) const;
    // Without a brain that counts it, the timer has always run out.
    virtual float GetThreatStopTimer(Kovo_Brain const& rxBrain) const;
    virtual void SetThreatStopTimer(Kovo_Brain& rxBrain, float fSeconds);
    // The node or spline the tank stands on (999 none), for other vehicles.
    virtual void SetOccupiedGuid(Kovo_Brain& rxBrain, unsigned int uGuid);
    virtual void SetVelocity(Kovo_Brain& rxBrain, Tolva_Vector_3 const& rxVelocity);
    // The facing as a direction: an upright orientation looking along it.
    virtual void SetOrientation(Kovo_Brain& rxBrain, Tolva_Vector_3 const& rxFacing);
    // Radians per second, positive towards the vehicle's right.
    virtual void SetAngularVelocity(Kovo_Brain& /*rxBrain*/, float /*fRate*/) {}

    // Null restores the default.
    static void Install(ZT_TankMovement_Neighbours* pxNeighbours);
    static ZT_TankMovement_Neighbours& Get() { return *s_pxInstalled; }

private:
    static ZT_TankMovement_Neighbours* s_pxInstalled;
};
