#pragma once
// ZT_VehicleMovement_Neighbours: what the vehicle movement action (1018)
// asks of its vehicle and of the movement node it keeps, behind one
// installable object: the vehicle's entity class (0x8017 for a tank), and
// the movement node's distance along its spline and next spline (the tank
// and truck movements' own). By default the class is the server vehicle's
// under the brain owner's guid (0 without one: a truck's movement); a node
// that is neither movement has no distance (0) and no next spline (999).
// Tests install a recording vehicle.
//
// Threads: main thread.
class Kovo_Brain;
class Kovo_Behaviour;

class ZT_VehicleMovement_Neighbours
{
public:
    static constexpr unsigned int kuNoGuid = 999;

    virtual ~ZT_VehicleMovement_Neighbours() = default;
    // The class of the brain owner's server vehicle (0 without one).
    virtual unsigned short GetVehicleClass(Kovo_Brain const& rxBrain) const;
    virtual float GetDistanceTraveled(Kovo_Behaviour const& rxMovement) const;
    virtual unsigned int GetNextSplineGuid(Kovo_Behaviour const& rxMovement) const;

    static void Install(ZT_VehicleMovement_Neighbours* pxNeighbours);
    static ZT_VehicleMovement_Neighbours& Get();
};
