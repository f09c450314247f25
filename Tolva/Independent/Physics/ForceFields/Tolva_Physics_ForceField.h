#pragma once
// Tolva_Physics_ForceField: a region of the world that acts on the bodies
// inside it once per fixed physics step. The only kind is the conveyor
// (Tolva_Physics_ForceField_Conveyor): an oriented box that carries every
// dynamic body, actor body and ragdoll overlapping it along a constant
// velocity by moving them, never by touching their velocities.
//
// Every live field is in one registry by guid (guids count up from 0 and
// restart at ResetAll). The physics step calls UpdateAll once per fixed step
// before the dynamic bodies move; the physics reset and shutdown call
// ResetAll.
//
//   Tolva_Physics_ForceField_Conveyor* pxField = new Tolva_Physics_ForceField_Conveyor(xVelocity, xBox);
//   pxField->SetOwner(this);   // told before ResetAll deletes it
//   ...
//   delete pxField;            // leaves the registry
//
// Ownership: fields are made and deleted by their owners (the conveyor
// entities). ResetAll deletes every field still alive; an owner that keeps
// a pointer installs itself with SetOwner and is told (ReleaseForceField)
// before its field goes, so it never frees a field twice.
//
// Walks go in guid order, so the result does not depend on where fields
// live in memory. A walk looks each next field up by guid afresh, so fields
// made or deleted during a walk are handled (a new one is reached in the same
// walk, a deleted one is not).
//
// The conveyor reaches ragdolls through the installable RagdollNeighbours
// (SetRagdollNeighbours); the default asks the ragdoll broad phase, which
// still holds the last step's ragdolls when the fields update.
//
// Threads: UpdateAll on the physics step's thread before the dynamic-body
// move starts; making, deleting and ResetAll on the main thread while no
// step runs.
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>
#include <vector>

class Tolva_Bounding_Box;
class Tolva_Physics_Ragdoll;

class Tolva_Physics_ForceField
{
public:
    static constexpr uint8_t ucFLAG_TO_BE_DELETED = 0x1;
    static constexpr uint8_t ucFLAG_ACTIVE = 0x2;

    // Told by ResetAll just before the field is deleted: forget the pointer.
    class Owner
    {
    public:
        virtual ~Owner() = default;
        virtual void ReleaseForceField(Tolva_Physics_ForceField* pxField) = 0;
    };

    // The ragdoll side of a conveyor's step:
    // the ragdolls of the ragdoll broad phase whose boxes meet rxBox, each
    // ragdoll's broad-phase box, and the displacement that also wakes it (its
    // asleep flag and flag bit 1 cleared, its two sleep counters zero).
    class RagdollNeighbours
    {
    public:
        virtual ~RagdollNeighbours() = default;
        virtual void QueryRagdolls(const Tolva_Bounding_Box& rxBox, std::vector<Tolva_Physics_Ragdoll*>& rxOut);
        virtual Tolva_Bounding_Box GetBroadphaseAABB(const Tolva_Physics_Ragdoll* pxRagdoll);
        virtual void DisplaceAndWake(Tolva_Physics_Ragdoll* pxRagdoll, const Tolva_AVector3& rxDisplacement);
    };
    // Null restores the default; the object is not owned.
    static void SetRagdollNeighbours(RagdollNeighbours* pxNeighbours);
    static RagdollNeighbours& GetRagdollNeighbours();

    // Takes the next guid, joins the registry, active.
    Tolva_Physics_ForceField();
    Tolva_Physics_ForceField(const Tolva_Physics_ForceField&) = delete;
    Tolva_Physics_ForceField& operator=(const Tolva_Physics_ForceField&) = delete;
    // Leaves the registry.
    virtual ~Tolva_Physics_ForceField();

    virtual void Update() = 0;
    virtual void DebugRender() const = 0;

    uint32_t GetGuid() const { return m_uGuid; }
    uint8_t GetFlags() const { return m_ucFlags; }
    bool IsActive() const { return (m_ucFlags & ucFLAG_ACTIVE) != 0; }
    void SetActive(bool bActive) { SetFlag(ucFLAG_ACTIVE, bActive); }
    bool IsToBeDeleted() const { return (m_ucFlags & ucFLAG_TO_BE_DELETED) != 0; }
    // The next walk that reaches the field skips it; UpdateAll deletes a field
    // that marks itself during its own update right after that update.
    void SetToBeDeleted() { SetFlag(ucFLAG_TO_BE_DELETED, true); }
    void SetOwner(Owner* pxOwner) { m_pxOwner = pxOwner; }
    Owner* GetOwner() const { return m_pxOwner; }

    // Every active field not marked to be deleted updates, in guid order.
    static void UpdateAll();
    // Deletes every field not marked to be deleted (owners are told first);
    // the next field made gets guid 0.
    static void ResetAll();
    static void DebugRenderAll();

    // The live field of that guid, or null.
    static Tolva_Physics_ForceField* Find(uint32_t uGuid);
    static unsigned int GetCount();
    static uint32_t GetNextGuid();

private:
    void SetFlag(uint8_t ucFlag, bool bSet) { m_ucFlags = bSet ? (m_ucFlags | ucFlag) : (m_ucFlags & ~ucFlag); }
    // The first live field with a guid of at least uGuid that is not marked
    // to be deleted, or null.
    static Tolva_Physics_ForceField* FindFrom(uint32_t uGuid);

    uint32_t m_uGuid;
    uint8_t m_ucFlags = ucFLAG_ACTIVE;
    Owner* m_pxOwner = nullptr;
};

// Carries what overlaps its box by velocity x step x game time scale each
// fixed step.
class Tolva_Physics_ForceField_Conveyor : public Tolva_Physics_ForceField
{
public:
    Tolva_Physics_ForceField_Conveyor(const Tolva_AVector3& rxVelocity, const Tolva_OBB& rxBox)
        : m_xBox(rxBox), m_xVelocity(rxVelocity)
    {
    }

    // Dynamic and actor bodies whose own box meets the conveyor box get their
    // rendering position moved by the displacement and are woken; ragdolls
    // the same through the ragdoll neighbours. A zero displacement still
    // wakes them.
    void Update() override;
    void DebugRender() const override {}

    const Tolva_OBB& GetOBB() const { return m_xBox; }
    const Tolva_AVector3& GetVelocity() const { return m_xVelocity; }
    // Both take effect at the next update.
    void SetOBB(const Tolva_OBB& rxBox) { m_xBox = rxBox; }
    void SetVelocity(const Tolva_AVector3& rxVelocity) { m_xVelocity = rxVelocity; }

private:
    Tolva_OBB m_xBox;
    Tolva_AVector3 m_xVelocity;
};
