#pragma once
// The steering functors of a flock, in the order the functor factory
// registers them. p is a drone's position, v its velocity, t its target,
// c the flock's centre, W the functor's "Weight", norm(x) x / |x| (x when
// zero); "heading", "speed" and "offset" are the drone's accumulators.
//
//   FollowPoint               heading += norm(t - p) W
//   Traffic                   follow the drone ahead, slowing inside "DesiredSeparation"
//   Bees                      follow a leader of a binary tree, drone 0 the target
//   Cube (0x05D4ACFB)         hold a cell of a cube of side "DesiredSeparation"
//   Alignment (0x690B14DD)    towards the mean position of drones within "NeighbourhoodSize"
//   Alignment With Neighbours the same over the neighbour list
//   Cohesion                  towards that mean, from p
//   Cohesion With Neighbours  the same over the neighbour list
//   Separation                away from drones inside "DesiredSeparation"
//   Separation With Neighbours the same over the neighbour list
//   Turbulance                noise on speed and heading
//   Momentum                  keeps part of the current velocity
//   SpeedVariance             one noise factor on every speed
//   Dart                      a burst of speed on a sharp turn
//   Swirl                     circles the centre in the ground plane
//   MaintainRadius            pulls back drones beyond "SwarmRadius"
//   Helix                     the up vector turned about the way to the target
//
// Threads: see Shared_FlockingFunctor.h.
#include "Project/Shared/Independent/Flocking/Shared_FlockingFunctor.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

template <unsigned int CLASS_HASH>
class Shared_FlockingFunctor_Named : public Shared_FlockingFunctor
{
public:
    static constexpr unsigned int kuClassHash = CLASS_HASH;
    unsigned int GetClassHash() const override { return CLASS_HASH; }
};

class Shared_FlockingFunctor_FollowPoint : public Shared_FlockingFunctor_Named<Tolva_GetHashID("FollowPoint")>
{
public:
    void Initialise(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefixHash) override;
    void Execute(Shared_DroneCache& rxCache, unsigned int uFirst, unsigned int uCount, unsigned int uTotal) override;

private:
    float m_fWeight = 10.0f;
};

class Shared_FlockingFunctor_Traffic : public Shared_FlockingFunctor_Named<Tolva_GetHashID("Traffic")>
{
public:
    void Initialise(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefixHash) override;
    void Execute(Shared_DroneCache& rxCache, unsigned int uFirst, unsigned int uCount, unsigned int uTotal) override;

private:
    float m_fWeight = 10.0f;
    float m_fDesiredSeparation = 1.0f;
};

class Shared_FlockingFunctor_Bees : public Shared_FlockingFunctor_Named<Tolva_GetHashID("Bees")>
{
public:
    // The drone that drone i follows.
    static unsigned int GetLeader(unsigned int uDrone);
    void Initialise(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefixHash) override;
    void Execute(Shared_DroneCache& rxCache, unsigned int uFirst, unsigned int uCount, unsigned int uTotal) override;

private:
    float m_fWeight = 10.0f;
    float m_fMinSeparation = 1.0f;
    float m_fMaxSeparation = 2.0f;
};

// The cube's cells from the outermost shell inwards: corners, edges, faces,
// then the next shell two smaller; each cell's integer coordinates less
// side / 2 (integer halves, so an odd cube is centred on 0).
class Shared_Flock_CubeBuilder
{
public:
    explicit Shared_Flock_CubeBuilder(int iSide) : m_iSide(iSide) {}
    Tolva_Vector_3 Next();
    // ceil(N^(1/3) - 0.001): the side of the smallest cube holding N cells.
    static int GetSideForCount(unsigned int uCount);

private:
    Tolva_Vector_3 Cell(int iX, int iY, int iZ) const;
    Tolva_Vector_3 EdgeCell() const;
    Tolva_Vector_3 FaceCell() const;
    void Advance(int iPhaseCount);

    int m_iSide;
    int m_iPhase = 0;  // 0 corners, 1 edges, 2 faces
    int m_iIndex = 0;  // within the phase
};

class Shared_FlockingFunctor_Cube : public Shared_FlockingFunctor_Named<0x05D4ACFBu>
{
public:
    void Initialise(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefixHash) override;
    void Execute(Shared_DroneCache& rxCache, unsigned int uFirst, unsigned int uCount, unsigned int uTotal) override;

private:
    float m_fWeight = 10.0f;
    float m_fDesiredSeparation = 1.0f;
};

// Alignment and cohesion share their mean; the "with neighbours" forms walk
// the neighbour list instead of every drone.
class Shared_FlockingFunctor_MeanBase
{
protected:
    void ReadMeanParameters(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefixHash);
    // The mean position of the drones (every one, or the neighbour list)
    // within the neighbourhood size of drone i; false when there is none.
    bool Mean(Shared_DroneCache const& rxCache, unsigned int uDrone, bool bNeighbours, Tolva_Vector_3& rxMean) const;
    // heading += norm(mean) W, or norm(mean - p) W for cohesion.
    void Steer(Shared_DroneCache& rxCache, unsigned int uFirst, unsigned int uCount, bool bNeighbours,
               bool bFromPosition) const;

    float m_fWeight = 2.0f;
    float m_fNeighbourhoodSize = 2.0f;
};

class Shared_FlockingFunctor_Alignment : public Shared_FlockingFunctor_Named<0x690B14DDu>,
                                         private Shared_FlockingFunctor_MeanBase
{
public:
    void Initialise(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefixHash) override;
    void Execute(Shared_DroneCache& rxCache, unsigned int uFirst, unsigned int uCount, unsigned int uTotal) override;
};

class Shared_FlockingFunctor_AlignmentWithNeighbours
    : public Shared_FlockingFunctor_Named<Tolva_GetHashID("Alignment With Neighbours")>,
      private Shared_FlockingFunctor_MeanBase
{
public:
    void Initialise(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefixHash) override;
    void Execute(Shared_DroneCache& rxCache, unsigned int uFirst, unsigned int uCount, unsigned int uTotal) override;
};

class Shared_FlockingFunctor_Cohesion : public Shared_FlockingFunctor_Named<Tolva_GetHashID("Cohesion")>,
                                        private Shared_FlockingFunctor_MeanBase
{
public:
    void Initialise(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefixHash) override;
    void Execute(Shared_DroneCache& rxCache, unsigned int uFirst, unsigned int uCount, unsigned int uTotal) override;
};

class Shared_FlockingFunctor_CohesionWithNeighbours
    : public Shared_FlockingFunctor_Named<Tolva_GetHashID("Cohesion With Neighbours")>,
      private Shared_FlockingFunctor_MeanBase
{
public:
    void Initialise(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefixHash) override;
    void Execute(Shared_DroneCache& rxCache, unsigned int uFirst, unsigned int uCount, unsigned int uTotal) override;
};

class Shared_FlockingFunctor_SeparationBase
{
protected:
    void ReadSeparationParameters(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefixHash);
    // Adds drone j's push on drone i to the sum (when inside the separation).
    void AddPush(Shared_DroneCache const& rxCache, unsigned int uDrone, unsigned int uOther, Tolva_Vector_3& rxSum,
                 unsigned int& ruCount) const;
    void ApplyPush(Shared_DroneCache& rxCache, unsigned int uDrone, Tolva_Vector_3 xSum, unsigned int uCount) const;
    void Steer(Shared_DroneCache& rxCache, unsigned int uFirst, unsigned int uCount, bool bNeighbours) const;

    float m_fWeight = 3.0f;
    float m_fDesiredSeparation = 1.0f;
};

class Shared_FlockingFunctor_Separation : public Shared_FlockingFunctor_Named<Tolva_GetHashID("Separation")>,
                                          private Shared_FlockingFunctor_SeparationBase
{
public:
    void Initialise(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefixHash) override;
    void Execute(Shared_DroneCache& rxCache, unsigned int uFirst, unsigned int uCount, unsigned int uTotal) override;
};

class Shared_FlockingFunctor_SeparationWithNeighbours
    : public Shared_FlockingFunctor_Named<Tolva_GetHashID("Separation With Neighbours")>,
      private Shared_FlockingFunctor_SeparationBase
{
public:
    void Initialise(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefixHash) override;
    void Execute(Shared_DroneCache& rxCache, unsigned int uFirst, unsigned int uCount, unsigned int uTotal) override;
};

// The data's name keeps its spelling.
class Shared_FlockingFunctor_Turbulence : public Shared_FlockingFunctor_Named<Tolva_GetHashID("Turbulance")>
{
public:
    void Initialise(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefixHash) override;
    void Execute(Shared_DroneCache& rxCache, unsigned int uFirst, unsigned int uCount, unsigned int uTotal) override;

private:
    float m_fWeight = 5.0f;
    float m_fVariance = 0.5f;
    float m_fSpeed = 0.0f;
    bool m_bVarianceUniform = true;
    bool m_bSpeedUniform = true;
};

class Shared_FlockingFunctor_Momentum : public Shared_FlockingFunctor_Named<Tolva_GetHashID("Momentum")>
{
public:
    void Initialise(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefixHash) override;
    void Execute(Shared_DroneCache& rxCache, unsigned int uFirst, unsigned int uCount, unsigned int uTotal) override;

private:
    float m_fWeight = 1.0f;
};

class Shared_FlockingFunctor_SpeedVariance : public Shared_FlockingFunctor_Named<Tolva_GetHashID("SpeedVariance")>
{
public:
    void Initialise(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefixHash) override;
    void Execute(Shared_DroneCache& rxCache, unsigned int uFirst, unsigned int uCount, unsigned int uTotal) override;

private:
    float m_fSpeedRange = 0.0f;
    float m_fSpeedVariance = 0.5f;
};

class Shared_FlockingFunctor_Dart : public Shared_FlockingFunctor_Named<Tolva_GetHashID("Dart")>
{
public:
    void Initialise(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefixHash) override;
    void Execute(Shared_DroneCache& rxCache, unsigned int uFirst, unsigned int uCount, unsigned int uTotal) override;

private:
    float m_fThreshold = 1.0f;
    float m_fModifier = 0.0f;
    float m_fDuration = 0.0f;
    float m_afTimers[256] = {};
};

// Its direction timer and flag (and the shared random draw that sets the
// timer) step once per flock update, before the ranges, so that the ranges
// of one update all see the same direction.
class Shared_FlockingFunctor_Swirl : public Shared_FlockingFunctor_Named<Tolva_GetHashID("Swirl")>
{
public:
    void Initialise(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefixHash) override;
    void AdvanceForUpdate(Shared_DroneCache const& rxCache) override;
    void Execute(Shared_DroneCache& rxCache, unsigned int uFirst, unsigned int uCount, unsigned int uTotal) override;
    bool GetDirection() const { return m_bDirection; }

private:
    float m_fSpeed = 0.0f;
    float m_fCompactness = 0.0f;
    float m_fTimeMin = 0.0f;
    float m_fTimeMax = 0.0f;
    float m_fDirectionTimer = 0.0f;
    bool m_bDirection = false;
};

class Shared_FlockingFunctor_MaintainRadius
    : public Shared_FlockingFunctor_Named<Tolva_GetHashID("MaintainRadius")>
{
public:
    void Initialise(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefixHash) override;
    void Execute(Shared_DroneCache& rxCache, unsigned int uFirst, unsigned int uCount, unsigned int uTotal) override;

private:
    float m_fSwarmRadius = 5.0f;
    float m_fWeight = 1.0f;
};

class Shared_FlockingFunctor_Helix : public Shared_FlockingFunctor_Named<Tolva_GetHashID("Helix")>
{
public:
    void Initialise(Tolva_Blueprint const& rxBlueprint, unsigned int uPrefixHash) override;
    void Execute(Shared_DroneCache& rxCache, unsigned int uFirst, unsigned int uCount, unsigned int uTotal) override;

private:
    float m_fWeight = 1.0f;
    float m_fRate = 6.2831855f;  // radians per second (360 degrees)
    bool m_bRateUniform = false;
};
