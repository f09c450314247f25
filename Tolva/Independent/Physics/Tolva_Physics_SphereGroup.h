#pragma once
// Tolva_Physics_SphereGroup: one to four equal spheres strung along the
// longest axis of a body's shape or of an oriented box, for the cheap tests
// that need no exact shape (a body's inertia estimate, its moves against the
// static environment and its contact search, the sphere-stack placement
// test).
//
//   Tolva_Physics_SphereGroup xGroup(rxBody);          // or (obb, true) for a stack
//   xGroup.Displace(xOffset);
//   float fCanTravel = xGroup.SweptSpheresVsEnvironment(xDir, fDistance, rxCache, xContact, uFace, bEdge);
//
// A stack has (axis length / radius) + 1 spheres, at least 2 and at most 4,
// the end spheres touching the ends of the shape along its axis. A zero
// radius counts as no limit on the number (four spheres, or two when the
// axis is zero too).
//
// Threads: a value built on the caller's stack; the environment sweep reads
// the static environment (see Tolva_Physics_Environment).

#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>

class Tolva_OBB;
class Tolva_Physics_EnvironmentCache;
class Tolva_Physics_RigidBodyInstance;

class Tolva_Physics_SphereGroup
{
public:
    static constexpr uint32_t kuMaxSpheres = 4;
    // What a sweep keeps back from a face it reaches.
    static constexpr float kfBackOff = 0.005f;

    // A sphere body: one sphere of its largest half extent; a capsule or
    // cylinder: a stack along its axis; any other kind: one sphere of half
    // its smallest half extent. Centred on the centre of mass; a body without
    // a definition gives one sphere of radius 0 there.
    explicit Tolva_Physics_SphereGroup(const Tolva_Physics_RigidBodyInstance& rxBody);
    // false: one sphere of the largest half extent at the box's centre;
    // true: a stack along the box's primary axis.
    Tolva_Physics_SphereGroup(const Tolva_OBB& rxBox, bool bStack);

    uint32_t GetNumberOfSpheres() const { return m_uNumberOfSpheres; }
    const Tolva_AVector3* GetSphereCentres() const { return m_axSphereCentres; }
    float GetSphereRadius() const { return m_fSphereRadius; }
    // Moves every sphere by the offset.
    void Displace(const Tolva_AVector3& rxOffset);

    // Sweeps the group a distance fDistance along the unit direction through
    // the faces of the cache. Answers the distance it can travel: fDistance
    // when nothing is met (then only rbEdgeContact, cleared, is written),
    // else the first contact less kfBackOff (never below 0), or 0 at once
    // when a sphere already overlaps a face (the contact vector is then that
    // face's normal). A zero or non-finite direction or distance meets
    // nothing.
    float SweptSpheresVsEnvironment(const Tolva_AVector3& rxDirection, float fDistance,
                                    const Tolva_Physics_EnvironmentCache& rxCache, Tolva_AVector3& rxContact,
                                    unsigned int& ruFace, bool& rbEdgeContact) const;

private:
    void MakeOneSphere(const Tolva_AVector3& rxCentre, float fRadius);
    void MakeStack(const Tolva_AVector3& rxCentre, const Tolva_AVector3& rxAxis, float fRadius);

    uint32_t m_uNumberOfSpheres = 1;
    float m_fSphereRadius = 0.0f;
    Tolva_AVector3 m_axSphereCentres[kuMaxSpheres];
};
