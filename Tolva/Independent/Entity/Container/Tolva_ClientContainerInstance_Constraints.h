#pragma once
// The two-body and one-body constraint parts. Where the server runs (the
// server message handler hook is installed) a part owns a constraint in the
// physics constraint system, made with the part and destroyed with it, and
// binds it to the dynamic bodies of the container's mesh parts named by mesh
// group (the mesh definitions' animation timer key): two-body, the last
// body of group A and the first of group B; one-body, the last of its group.
//
// Binding waits until the whole tree has been placed: every placement
// registers a timer of delay 0 and the binding runs at the next container
// timer update. The first binding with every body present fixes the joint
// frame (the part's place) and marks the part bound once (kind flag 16);
// later ones only swap bodies. A missing body binds -1 when the
// constraint's limit flags carry the bind-without-body bit and leaves the
// constraint untouched otherwise. Every binding wakes the constraint.
//
// On a pure client the one-body part leaves its joint on the mesh it holds
// (SetOneBodyConstraintClientData), clearing the mark of a mesh it held
// before.
//
// Threads: main thread, outside the physics step.
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_PhysicalParts.h"

class Tolva_ClientContainerInstance_Mesh;
class Tolva_Physics_Constraint;
class Tolva_Physics_Constraint_OneBody;
class Tolva_Physics_Constraint_TwoBody;

class Tolva_ClientContainerInstance_BaseConstraint : public Tolva_ClientContainerInstance
{
public:
    static constexpr unsigned int kuTimerConstraintInit = 0x7D70446Du;
    static_assert(Tolva_GetHashID("ConstraintInit") == kuTimerConstraintInit, "binding timer id");
    static constexpr unsigned int kuFlagBoundOnce = kuFlagKind16;

    Tolva_ClientContainerInstance_BaseConstraint(Tolva_Container const& rxDefinition, Tolva_ContainerInterface_ClientInstance* pxInterface);
    ~Tolva_ClientContainerInstance_BaseConstraint() override;

    void TeleportAndInitialise(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) override;
    void Initialise(Tolva_ClientContainerInstance_Collection* pxParent, Tolva_ContainerInstance_Properties& rxProperties) override;
    void OnTimerExpired(unsigned int uTimerID) override;
    void SetParam_Float(float fValue) override { SetHealth(fValue); }

    virtual void InitialiseConstraint(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) = 0;
    virtual Tolva_Physics_Constraint* FindBaseConstraint() const = 0;

    // Removes the handle's constraint (one-body table first); false, the
    // handle kept, when neither table held it.
    bool DestroyConstraint();
    int GetConstraintHandle() const { return m_iConstraintHandle; }
    // The constraint's health; -1 without a constraint or when it is broken.
    float GetHealth() const;
    // The part's own health, copied into the constraint with its parameters.
    void SetHealth(float fValue) { m_fHealth = fValue; }
    float GetPartHealth() const { return m_fHealth; }
    bool IsBoundOnce() const { return HasFlag(kuFlagBoundOnce); }
    // The rigid-body handle of the last (or first) dynamic mesh body of the
    // mesh group, and that mesh's unique id; -1 for none.
    int GetPhysicsHandle(unsigned int uMeshGroup, bool bFirst, unsigned int* puUniqueID) const;

    Tolva_Container_BaseConstraint const& GetConstraintDefinition() const
    {
        return static_cast<Tolva_Container_BaseConstraint const&>(GetDefinition());
    }

protected:
    // Inserts a default constraint of the kind under the next handle; -1 when
    // refused.
    void CreateConstraint(bool bTwoBody);
    void CopyParameters(Tolva_Physics_Constraint& rxConstraint) const;
    static bool BindsWithoutBody(Tolva_Physics_Constraint const& rxConstraint);

private:
    int m_iConstraintHandle = -1;
    float m_fHealth;
};

class Tolva_ClientContainerInstance_TwoBodyConstraint : public Tolva_ClientContainerInstance_BaseConstraint
{
public:
    Tolva_ClientContainerInstance_TwoBodyConstraint(Tolva_Container const& rxDefinition, Tolva_ContainerInterface_ClientInstance* pxInterface);

    void InitialiseConstraint(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) override;
    Tolva_Physics_Constraint* FindBaseConstraint() const override;
    Tolva_Physics_Constraint_TwoBody* FindConstraint() const;
    // The bodies' relative frames as the server part holds them.
    void CopyDataFromServerInstance(Tolva_Physics_Constraint_TwoBody& rxConstraint) const;

    Tolva_Container_TwoBodyConstraint const& GetTwoBodyDefinition() const
    {
        return static_cast<Tolva_Container_TwoBodyConstraint const&>(GetDefinition());
    }
};

class Tolva_ClientContainerInstance_OneBodyConstraint : public Tolva_ClientContainerInstance_BaseConstraint
{
public:
    Tolva_ClientContainerInstance_OneBodyConstraint(Tolva_Container const& rxDefinition, Tolva_ContainerInterface_ClientInstance* pxInterface);
    ~Tolva_ClientContainerInstance_OneBodyConstraint() override;

    void InitialiseConstraint(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) override;
    Tolva_Physics_Constraint* FindBaseConstraint() const override;
    Tolva_Physics_Constraint_OneBody* FindConstraint() const;
    // The dynamic mesh of the group with a body, or null.
    Tolva_ClientContainerInstance_Mesh* GetPhysicsMesh(unsigned int uMeshGroup) const;
    void ClearMeshOneBodyConstraintClientData(unsigned int uUniqueID) const;
    unsigned int GetAnchoredMeshID() const { return m_uAnchoredMeshID; }

    Tolva_Container_OneBodyConstraint const& GetOneBodyDefinition() const
    {
        return static_cast<Tolva_Container_OneBodyConstraint const&>(GetDefinition());
    }

private:
    unsigned int m_uAnchoredMeshID = Tolva_ContainerUID::kuNone;
};
