#pragma once
// Tolva_PhysicalObject_Placeholder: what the teleporters and the constraint
// entities ask of the engine's physical objects and containers. Without an
// installed object (tests install recording fakes) the physical objects and
// server containers answer for themselves (teleports, body handles,
// constraints a container keeps, a container's mesh-group bodies).
//
//   Tolva_PhysicalObject_Placeholder::Set(&xFake);
//   Tolva_PhysicalObject_Placeholder::Get().TeleportServerObject(uGuid, xPosition, xOrientation);
//
// Threads: main thread only.
class Tolva_Matrix_3x3;
class Tolva_Vector_3;

class Tolva_PhysicalObject_Placeholder
{
public:
    virtual ~Tolva_PhysicalObject_Placeholder() = default;

    // The server / client physical object of the guid moved there (its
    // TeleportTo); false when the guid names none.
    virtual bool TeleportServerObject(unsigned int uGuid, Tolva_Vector_3 const& rxPosition,
                                      Tolva_Matrix_3x3 const& rxOrientation);
    virtual bool TeleportClientObject(unsigned int uGuid, Tolva_Vector_3 const& rxPosition,
                                      Tolva_Matrix_3x3 const& rxOrientation);
    // Whether a server physical object has the guid; riHandle is then the
    // rigid-body instance handle of its physics object (the one constraints
    // bind; -1 when it has none).
    virtual bool FindServerObjectPhysicsHandle(unsigned int uGuid, int& riHandle);
    // Whether a server container has the guid.
    virtual bool IsServerContainer(unsigned int uGuid);
    // The container keeps the constraint's guid and re-initialises it when
    // its physics objects change.
    virtual void AddConstraintToContainer(unsigned int uContainerGuid, unsigned int uConstraintGuid);
    // The rigid-body handle of the first (uWhich 1) or the last (0) dynamic
    // body of a container's mesh group, -1 when there is none.
    virtual int GetContainerPhysicsHandleForMeshGroup(unsigned int uContainerGuid, unsigned int uPart, unsigned int uWhich);

    // Null restores the default (nothing exists); the object is not owned.
    static void Set(Tolva_PhysicalObject_Placeholder* pxPlaceholder);
    static Tolva_PhysicalObject_Placeholder& Get();
};
