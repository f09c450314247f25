#pragma once
// The radial-force and linear-force parts: timed pushes that act only where
// the server runs (the server message handler hook is installed); on a pure
// client both do nothing.
//
// Timers: the pulse at the start delay and then every repeat interval (an
// interval of 0 or less pulses once), the end at start delay + duration when
// that is a time. A disabled part ignores its timers and does not register
// them again. Flags: bit 0 transition only (starts disabled when made while
// containers are created or activated), bit 1 push other entities' bodies,
// bit 2 push the owner's own.
//
// Radial pulse: message 216 to containers (class 83), owner guid in the
// header, 24 bytes: centre (3 x f32), impulse blueprint hash, the excluded
// guid (the owner unless bit 2, else 999), the only guid (the owner unless
// bit 1, else 999). The entity system applies it.
//
// Linear pulse: along the part's forward axis, to the bodies (but static
// ones) and ragdolls in its volumes, or within its radius when it has none.
// A body is in the volumes when they, moved into the body's frame, overlap
// the body's whole box (-h to +h on each axis). A body of a server container
// or a server physical object receives the impulse from a point behind it
// along the push, at its own distance from the part.
//
// Threads: main thread (container timers, between physics steps).
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_PhysicalParts.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"

class ApplyForceMsg_ImpulseData;
class Tolva_Physics_RigidBodyInstance;
class Tolva_ServerEntity_Container;
class Tolva_ServerEntity_PhysicalObject;

// The radial pulse's payload.
struct Tolva_Msg_ApplyForce_Radial_Extended
{
    static constexpr unsigned short kusMsgID = 216;
    static constexpr unsigned short kusEntityClass = 83;
    static constexpr unsigned int kuAnyGuid = 999;

    float m_afCentre[3];
    unsigned int m_uBlueprintHash;
    unsigned int m_uExcludedGuid;
    unsigned int m_uOnlyGuid;

    void SetDefaults()
    {
        m_afCentre[0] = m_afCentre[1] = m_afCentre[2] = 0.0f;
        m_uBlueprintHash = 0;
        m_uExcludedGuid = m_uOnlyGuid = kuAnyGuid;
    }
};
static_assert(sizeof(Tolva_Msg_ApplyForce_Radial_Extended) == 24, "radial force payload");

// What the two force kinds share: disabling, initialisation and timers.
class Tolva_ClientContainerInstance_Force : public Tolva_ClientContainerInstance
{
public:
    Tolva_ClientContainerInstance_Force(Tolva_Container const& rxDefinition, Tolva_ContainerInterface_ClientInstance* pxInterface,
                                        Tolva_Container_ForceTiming const& rxTiming, unsigned int uPulseTimer, unsigned int uEndTimer);

    void Initialise(Tolva_ClientContainerInstance_Collection* pxParent, Tolva_ContainerInstance_Properties& rxProperties) override;
    void OnTimerExpired(unsigned int uTimerID) override;

    Tolva_Container_ForceTiming const& GetTiming() const { return m_rxTiming; }
    unsigned int GetNumPulses() const { return m_uPulses; }

protected:
    // One push; only called when bit 1 or bit 2 is set.
    virtual void Pulse() = 0;
    // Whether a body or entity of that guid may be pushed.
    bool MayPush(unsigned int uGuid) const;

private:
    void Disable();

    Tolva_Container_ForceTiming const& m_rxTiming;
    unsigned int m_uPulseTimer;
    unsigned int m_uEndTimer;
    unsigned int m_uPulses = 0;
};

class Tolva_ClientContainerInstance_RadialForce : public Tolva_ClientContainerInstance_Force
{
public:
    static constexpr unsigned int kuTimerApply = 0x08A547FEu;
    static constexpr unsigned int kuTimerDisable = 0x8BB21844u;
    static_assert(Tolva_GetHashID("ApplyRadialForce") == kuTimerApply, "radial pulse timer id");
    static_assert(Tolva_GetHashID("DisableRadialForce") == kuTimerDisable, "radial end timer id");

    Tolva_ClientContainerInstance_RadialForce(Tolva_Container const& rxDefinition, Tolva_ContainerInterface_ClientInstance* pxInterface);

protected:
    void Pulse() override;
};

class Tolva_ClientContainerInstance_LinearForce : public Tolva_ClientContainerInstance_Force
{
public:
    static constexpr unsigned int kuTimerApply = 0x62F956B8u;
    static constexpr unsigned int kuTimerDisable = 0xE60626FEu;
    static_assert(Tolva_GetHashID("ApplyLinearForce") == kuTimerApply, "linear pulse timer id");
    static_assert(Tolva_GetHashID("DisableLinearForce") == kuTimerDisable, "linear end timer id");

    Tolva_ClientContainerInstance_LinearForce(Tolva_Container const& rxDefinition, Tolva_ContainerInterface_ClientInstance* pxInterface);

    void TeleportAndInitialise(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) override;
    void TeleportTo(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) override;
    void OnPositionChange(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, bool bNotifyParent) override;

    virtual void ApplyLinearImpulseToContainer(ApplyForceMsg_ImpulseData const& rxData, Tolva_Vector_3 const& rxDirection,
                                               Tolva_ServerEntity_Container* pxContainer, Tolva_Physics_RigidBodyInstance const& rxBody);
    virtual void ApplyLinearImpulseToObject(ApplyForceMsg_ImpulseData const& rxData, Tolva_Vector_3 const& rxDirection,
                                            Tolva_ServerEntity_PhysicalObject* pxObject, Tolva_Physics_RigidBodyInstance const& rxBody);

    Tolva_Container_LinearForce const& GetLinearDefinition() const { return static_cast<Tolva_Container_LinearForce const&>(GetDefinition()); }
    Tolva_VolumeGroup const& GetWorldVolumes() const { return m_xWorldVolumes; }
    bool AreVolumesDirty() const { return m_bVolumesDirty; }
    // Whether the world volumes, moved into the body's frame, overlap the
    // body's box.
    bool VolumesReachBody(Tolva_Physics_RigidBodyInstance const& rxBody) const;

protected:
    void Pulse() override;

private:
    void MarkDirtyIfMoved(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation);
    Tolva_Vector_3 ImpulseSource(Tolva_Vector_3 const& rxDirection, Tolva_Physics_RigidBodyInstance const& rxBody) const;

    Tolva_VolumeGroup m_xWorldVolumes;
    bool m_bVolumesDirty = true;
};
