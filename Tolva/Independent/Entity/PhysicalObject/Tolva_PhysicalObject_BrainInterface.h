#pragma once
// Tolva_PhysicalObject_BrainInterface: the only way a brain reads and moves
// the physical object it runs on. Most answers come from the server half;
// a move by SetPosition is swept first through the static, externally
// controlled and actor bodies and refused when something is in the way.
// Queries the client half would answer (animation velocities and offsets,
// markers, the gamescene handler, playing dialogue or sound) answer none
// until the client physical object is built. Game classes derive their own
// interfaces from it.
//
//   Tolva_Vector_3 xPosition;
//   pxInterface->GetPosition(xPosition, 0);
//   if (!pxInterface->SetPosition(xPosition + xStep, false)) ...blocked...;
//
// Threads: the thread that runs the brain (its threaded update on a worker);
// no lock.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Bounding_Box;
class Tolva_ServerEntity_PhysicalObject;

// What a brain learns of its owner's body.
struct Kovo_PhysicsObjectData
{
    int iCollisionProxy = 0;
    int iBodyHandle = -1;
};

class Tolva_PhysicalObject_BrainInterface : public Kovo_Brain_OwnerInterface
{
public:
    static constexpr int kiNoBody = 4;

    explicit Tolva_PhysicalObject_BrainInterface(Tolva_ServerEntity_PhysicalObject& rxOwner);
    unsigned int GetOwnerGuid() const override;
    Tolva_ServerEntity_PhysicalObject& GetOwner() const { return m_rxOwner; }

    virtual void GetGuid(unsigned int& ruGuid) const;
    virtual void CanUpdateBehaviours(bool& rbCan) const;
    virtual void GetBlueprintRef(unsigned int& ruTypeHash, unsigned int& ruHash) const;
    virtual void GetPosition(Tolva_Vector_3& rxOut, unsigned int uMarkerHash) const;
    // Moves the owner to the target; false, nothing moved, when the swept
    // move would stop short of it.
    virtual bool SetPosition(Tolva_Vector_3 const& xTarget, bool bForce);
    virtual void GetLookDirection(Tolva_Vector_3& rxOut) const { rxOut = Tolva_Vector_3(0.0f, 0.0f, 0.0f); }
    virtual void SetLookDirection(Tolva_Vector_3 const&) {}
    virtual void SetLookPosition(Tolva_Vector_3 const&) {}
    virtual void GetVelocity(Tolva_Vector_3& rxOut) const;
    virtual void SetVelocity(Tolva_Vector_3 const& xLinear, Tolva_Vector_3 const& xAngular);
    virtual void GetOrientation(Tolva_Matrix_3x3& rxOut) const;
    virtual void SetOrientation(Tolva_Matrix_3x3 const& xOrientation);
    virtual void TeleportTo(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation, bool bTellClient);
    virtual bool ShouldReactToEnvironmentCollisions() const;
    virtual void SetShouldReactToEnvironmentCollisions(bool b);
    virtual bool ShouldReactToObjectCollisions() const;
    virtual void SetShouldReactToObjectCollisions(bool b);
    // 0 static, 1 and 2 dynamic, 3 externally controlled, kiNoBody without a body.
    virtual void GetPhysicsObjectType(int& riType) const;
    virtual void SetPhysicsObjectType(int iType);
    virtual void EnablePhysicsCollisions(bool bEnable);
    virtual bool GetBoundingBox(Tolva_Bounding_Box& rxOut) const;
    virtual bool GetPhysicsObjectData(Kovo_PhysicsObjectData& rxOut) const;
    virtual void GetClassification(unsigned short& rusClassID) const;

private:
    Tolva_ServerEntity_PhysicalObject& m_rxOwner;
};
