#pragma once
// What the entity system's radial force and line of sight ask of the world
// objects (server physical objects, containers and the impulse blueprints):
// Tolva_Entity_WorldObjects. The entity system's default is the physical
// objects' answer (Tolva_PhysicalObject_WorldObjects); tests install
// recording ones (SetWorldObjects). This base knows no object and no
// blueprint.
//
// Also here: the impulse data of a radial force (ApplyForceMsg_ImpulseData)
// and the owners a radial force collects from the broad phase
// (Tolva_PhysicsQueryResultStorage, at most 128).
//
//   Tolva_PhysicsQueryResultStorage xOwners;
//   xOwners.Add(uGuid);   // refused when full or equal to the last one added
//   xOwners.RemoveDuplicates();
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Bounding_Box;
class Tolva_LOS_InputData;
class Tolva_LOS_OutputData;
struct Tolva_LOS_Entity;

// The impulse of an apply-force message, filled from an impulse blueprint
// (type kuBlueprintTypeHash): damage and impulse at an inner and an outer
// distance, blended linearly between them, and three hashes and a switch
// that the message's receivers read.
class ApplyForceMsg_ImpulseData
{
public:
    static constexpr unsigned int kuBlueprintTypeHash = 0xB45FD2E8u;

    // The installed world objects answer first (tests); otherwise the
    // impulse blueprint of that hash. False, the data unchanged, when the
    // blueprint does not exist.
    bool FillFromBlueprint(unsigned int uBlueprintHash);
    // The value at a distance: inner up to the inner distance, outer from
    // the outer distance on, linear in between.
    float CalculateImpulsePower(float fDistance) const { return Blend(fDistance, m_fInnerImpulse, m_fOuterImpulse); }
    float CalculateDamagePower(float fDistance) const { return Blend(fDistance, m_fInnerDamage, m_fOuterDamage); }

    float m_fInnerDamage = 0.0f;
    float m_fOuterDamage = 0.0f;
    float m_fInnerDistance = 0.0f;
    float m_fOuterDistance = 0.0f;
    float m_fInnerImpulse = 0.0f;
    float m_fOuterImpulse = 0.0f;
    unsigned int m_uHashA = 0;
    unsigned int m_uHashB = 0;
    unsigned int m_uHashC = 0;
    float m_fRadius = 0.0f; // the reach of a radial force: the outer distance
    bool m_bFlag = false;   // passed on with the impulse
    unsigned int m_uBlueprintHash = 0;

private:
    float Blend(float fDistance, float fInner, float fOuter) const
    {
        if (fDistance <= m_fInnerDistance)
            return fInner;
        if (fDistance >= m_fOuterDistance)
            return fOuter;
        float const t = (fDistance - m_fInnerDistance) / (m_fOuterDistance - m_fInnerDistance);
        if (t <= 0.0f || fInner == fOuter)
            return fInner;
        if (t >= 1.0f)
            return fOuter;
        return fInner * (1.0f - t) + fOuter * t;
    }
};

class Tolva_PhysicsQueryResultStorage
{
public:
    static constexpr unsigned int kuCapacity = 128;
    static constexpr unsigned int kuNoGuid = 999u;

    Tolva_PhysicsQueryResultStorage();
    // Appends when empty, or when not full and the guid differs from the
    // one appended last (a body list holds an owner's bodies together).
    void Add(unsigned int uGuid);
    // With two or more: sorted ascending, and every guid equal to its
    // successor becomes 999, so one of each remains.
    void RemoveDuplicates();
    unsigned int GetCount() const { return m_uCount; }
    unsigned int GetGuid(unsigned int uIndex) const { return m_auGuids[uIndex]; }

private:
    unsigned int m_auGuids[kuCapacity];
    unsigned int m_uCount = 0;
};

class Tolva_Entity_WorldObjects
{
public:
    virtual ~Tolva_Entity_WorldObjects() = default;
    virtual bool FillImpulseFromBlueprint(unsigned int /*uBlueprintHash*/, ApplyForceMsg_ImpulseData&) { return false; }
    // A server physical object of the guid that is not destroyed, and its position.
    virtual bool FindServerPhysicalObject(unsigned int /*uGuid*/, Tolva_Vector_3& /*rxPosition*/) { return false; }
    // A client physical object of the guid that is not destroyed and, when
    // pxLineOfSightBox is given, its line-of-sight box (objective markers
    // follow it).
    virtual bool FindClientPhysicalObject(unsigned int /*uGuid*/, Tolva_Bounding_Box* /*pxLineOfSightBox*/) { return false; }
    // A container's server half of the guid that is not destroyed.
    virtual bool IsServerContainer(unsigned int /*uGuid*/) { return false; }
    // The position from physics of the physical object or container; false
    // for 999 or a guid with neither.
    virtual bool GetEntityPositionFromPhysics(unsigned int /*uGuid*/, Tolva_Vector_3& /*rxPosition*/) { return false; }
    // The radial force's push of an object (centre, offset) and of a
    // container (centre, direction, offset, body handle -1 for all).
    virtual void PushPhysicalObject(unsigned int /*uGuid*/, Tolva_Vector_3 const& /*xCentre*/, Tolva_Vector_3 const& /*xOffset*/,
                                    ApplyForceMsg_ImpulseData const&, unsigned int /*uSourceGuid*/)
    {
    }
    virtual void PushContainer(unsigned int /*uGuid*/, Tolva_Vector_3 const& /*xCentre*/, Tolva_Vector_3 const& /*xDirection*/,
                               Tolva_Vector_3 const& /*xOffset*/, ApplyForceMsg_ImpulseData const&, unsigned int /*uSourceGuid*/,
                               int /*iBodyHandle*/)
    {
    }
    // Line of sight without a client: fn(context, guid, linked guid) for
    // every server physical object that is not destroyed and is active, in
    // guid order; then the object's own test.
    virtual void ForEachActiveServerPhysicalObject(void (*)(void* pContext, unsigned int uGuid, unsigned int uLinkedGuid), void*) {}
    virtual bool ServerPhysicalObjectLOSTest(unsigned int /*uGuid*/, Tolva_LOS_InputData const*, Tolva_LOS_OutputData*) { return false; }
    // Every active server physical object as the line-of-sight walks see it
    // (guid, class, its own test), in guid order, until the visitor answers false.
    virtual void ForEachLOSEntity(bool (*)(void* pContext, Tolva_LOS_Entity const&), void*) {}
    // The same walk, visiting only the objects whose class pfnWanted accepts;
    // by default the whole walk with the class asked of each object it meets.
    virtual void ForEachLOSEntityOfClasses(bool (*pfnVisit)(void* pContext, Tolva_LOS_Entity const&),
                                           bool (*pfnWanted)(void* pContext, unsigned short usClassId), void* pContext);
};
