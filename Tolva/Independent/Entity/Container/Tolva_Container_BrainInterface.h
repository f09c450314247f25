#pragma once
// Tolva_Container_BrainInterface: what a brain reads of, and does to, the
// server container entity it runs on. A container has no animation, no look
// direction, no sound or dialogue and no single body, so those answers are
// the neutral ones; moves go through the entity's gamescene setters (which
// move the client half at once), velocities through its pending velocity,
// and the physics object type is the entity's external control.
//
//   Tolva_Container_BrainInterface xInterface(rxContainer);
//   xInterface.SetPosition(xTarget, false); // always true
//
// Threads: the thread that runs the brain; no lock.
#include "Project/Kovo/Core/Kovo_Brain.h"

class Tolva_ServerEntity_Container;

class Tolva_Container_BrainInterface : public Kovo_Brain_OwnerInterface
{
public:
    static constexpr int kiTypeExternallyControlled = 3;
    static constexpr int kiTypeNotExternallyControlled = 4;

    explicit Tolva_Container_BrainInterface(Tolva_ServerEntity_Container& rxOwner) : m_rxOwner(rxOwner) {}
    Tolva_ServerEntity_Container& GetOwner() const { return m_rxOwner; }
    unsigned int GetOwnerGuid() const override;

    void GetGuid(unsigned int& ruGuid) const override;
    // False while the entity or every entity is being destroyed; an entity
    // in the client update lists waits for its client half.
    void CanUpdateBehaviours(bool& rbCan) const override;
    void GetBlueprintRef(Tolva_Blueprint_Reference& rxRef) const override;
    // The entity's position; a container has no markers of its own.
    void GetPosition(Tolva_Vector_3& rxPosition, unsigned int uMarkerHash) const override;
    // Nothing stops a container's move: always true.
    bool SetPosition(Tolva_Vector_3 const& rxTarget, bool bForce) override;
    void GetLookDirection(Tolva_Vector_3& rxDirection) const override;
    void SetLookDirection(Tolva_Vector_3 const&) override {}
    void SetLookPosition(Tolva_Vector_3 const&) override {}
    // The pending linear velocity; zero once the client's bodies took it
    // (or when none was set).
    void GetVelocity(Tolva_Vector_3& rxVelocity) const override;
    void SetVelocity(Tolva_Vector_3 const& rxLinear, Tolva_Vector_3 const& rxAngular) override;
    void GetOrientation(Tolva_Matrix_3x3& rxOrientation) const override;
    void SetOrientation(Tolva_Matrix_3x3 const& rxOrientation) override;
    void TeleportTo(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, bool bSend) override;
    void FetchCurrentMetaTagContext(Tolva_MetaTag_Query&) const override {}
    bool GetAnimLinearVelocity(Tolva_Vector_3& rxVelocity) const override;
    bool GetAnimAngularVelocity(Tolva_Vector_3& rxAxis, float& rfAmount) const override;
    bool GetAnimMovementOffset(Tolva_Vector_3& rxTranslation, Tolva_Quat& rxRotation) const override;
    Kovo_GS2_AnimTemplateData_Handler* GetAnimTemplateHander() const override { return nullptr; }
    bool ShouldReactToEnvironmentCollisions() const override { return false; }
    void SetShouldReactToEnvironmentCollisions(bool) override {}
    bool ShouldReactToObjectCollisions() const override { return false; }
    void SetShouldReactToObjectCollisions(bool) override {}
    // kiTypeExternallyControlled or kiTypeNotExternallyControlled; setting
    // the first switches external control on, any other type off.
    void GetPhysicsObjectType(int& riType) const override;
    void SetPhysicsObjectType(int iType) override;
    void EnablePhysicsCollisions(bool) override {}
    bool GetBoundingBox(Tolva_Bounding_Box& rxBox) const override;
    bool GetPhysicsObjectData(Kovo_PhysicsObjectData& rxData) const override;
    void GetClassification(unsigned short& rusClass) const override;
    void PlayDialogueEvent(unsigned int) override {}
    bool IsPlayingDialogueEvent(unsigned int) const override { return false; }
    void PlaySoundEvent(unsigned int) override {}
    bool IsPlayingSoundEvent(unsigned int) const override { return false; }

private:
    Tolva_ServerEntity_Container& m_rxOwner;
};
