#pragma once
// The force-field conveyor entity (class 72): one or more oriented boxes
// placed in the level; while the entity is active every dynamic body and
// ragdoll inside a box is carried along a fixed world velocity by a
// Tolva_Physics_ForceField_Conveyor per box, which the entity owns.
//
// The server half makes its fields at the end of each record read (the
// previous set is destroyed first, so a record read over a live entity does
// not leave the old fields behind). The client half exists only on a machine
// that runs no server, made from the create message 169, so each machine has
// exactly one set of fields. The fields' active flags follow the entity's
// activation.
//
// Record (server, version 1): u32 version, the activatable-with-position
// record, the velocity (3 f32), the orientation (Euler angles, 3 f32; stored
// and sent, the fields do not use it), the volume count and per volume the
// box relative to the entity position (min x, max x, min y, max y, min z,
// max z) and its orientation (quaternion x, y, z, w). Version 0 takes its
// orientation from the velocity's direction; version 2 and later are not
// read beyond the version word. Client create data: u32 version (1), the
// placement, then the same conveyor fields.
//
// Threads: main thread only, outside the physics step.
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ClientEntity_Activatable.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ActivatableWithPosition.h"
#include "Tolva/Independent/Physics/ForceFields/Tolva_Physics_ForceField.h"

#include <memory>

class Tolva_RecordReader;

// What both halves hold: the conveyor's fields, its volumes and the physics
// force fields made from them.
class Tolva_ForceField_ConveyorVolumes : public Tolva_Physics_ForceField::Owner
{
public:
    struct Volume
    {
        Tolva_Bounding_Box xBox;   // relative to the entity position
        Tolva_Quat xOrientation;
    };

    Tolva_ForceField_ConveyorVolumes() = default;
    Tolva_ForceField_ConveyorVolumes(const Tolva_ForceField_ConveyorVolumes&) = delete;
    Tolva_ForceField_ConveyorVolumes& operator=(const Tolva_ForceField_ConveyorVolumes&) = delete;
    ~Tolva_ForceField_ConveyorVolumes() override { DestroyPhysicsFields(); }

    // Velocity, orientation and volumes; false (a console line, nothing
    // changed) when they are cut short or the count cannot fit.
    bool Read(Tolva_RecordReader& rxIn, unsigned int uEntityGuid);
    void Write(Tolva_Chunk_Stream& rxStream) const;

    // One field per volume about the entity position, active or not; nothing
    // when fields exist already.
    void CreatePhysicsFields(const Tolva_Vector_3& rxEntityPosition, bool bActive);
    void DestroyPhysicsFields();
    void SetFieldsActive(bool bActive);
    bool HasPhysicsFields() const { return m_pxFields != nullptr; }
    void ReleaseForceField(Tolva_Physics_ForceField* pxField) override;

    const Tolva_Vector_3& GetVelocity() const { return m_xVelocity; }
    const Tolva_Euler_3& GetOrientation() const { return m_xOrientation; }
    void SetOrientation(const Tolva_Euler_3& rxOrientation) { m_xOrientation = rxOrientation; }
    unsigned int GetVolumeCount() const { return m_uVolumeCount; }
    const Volume& GetVolume(unsigned int uIndex) const { return m_pxVolumes[uIndex]; }
    // Null while there is no field array, or after ResetAll took that field.
    Tolva_Physics_ForceField_Conveyor* GetField(unsigned int uIndex) const
    {
        return m_pxFields ? m_pxFields[uIndex] : nullptr;
    }

private:
    Tolva_Vector_3 m_xVelocity{0.0f, 0.0f, 0.0f};
    Tolva_Euler_3 m_xOrientation;
    unsigned int m_uVolumeCount = 0;
    std::unique_ptr<Volume[]> m_pxVolumes;
    std::unique_ptr<Tolva_Physics_ForceField_Conveyor*[]> m_pxFields;
};

class Tolva_ServerEntity_ForceField_Conveyor : public Tolva_ServerEntity_ActivatableWithPosition
{
public:
    static constexpr unsigned short kusClassID = 72;
    static constexpr char const* kszClassName = "TolvaEntityClass_ForceField_Conveyor";
    static constexpr unsigned int kuRecordVersion = 1;
    static constexpr unsigned int kuCreateStreamVersion = 1;

    explicit Tolva_ServerEntity_ForceField_Conveyor(unsigned int uGuid);
    ~Tolva_ServerEntity_ForceField_Conveyor() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // Both halves with the entity class registry (engine start-up).
    static void RegisterClass();

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;
    void OnActivation() override { SetFieldsActive(true); }
    void OnDeactivation() override { SetFieldsActive(false); }

    void CreatePhysicsFields() { m_xVolumes.CreatePhysicsFields(GetPosition(), IsEntityActive()); }
    void DestroyPhysicsFields() { m_xVolumes.DestroyPhysicsFields(); }
    void SetFieldsActive(bool bActive) { m_xVolumes.SetFieldsActive(bActive); }
    const Tolva_ForceField_ConveyorVolumes& GetVolumes() const { return m_xVolumes; }

    static Tolva_EntityHashTable<Tolva_ServerEntity_ForceField_Conveyor> s_xList;

private:
    Tolva_ForceField_ConveyorVolumes m_xVolumes;
};

class Tolva_ClientEntity_ForceField_Conveyor : public Tolva_ClientEntity_ActivatableWithPosition
{
public:
    Tolva_ClientEntity_ForceField_Conveyor(unsigned short usClassID, unsigned int uGuid);
    ~Tolva_ClientEntity_ForceField_Conveyor() override;
    // Null on a machine that runs a server, or for a message other than 169.
    static Tolva_Entity* CreateFromCreateMessage(Tolva_Message const* pxMessage);

    // 169 reads the create data and makes the fields (once); the rest as the
    // client activatable.
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void OnActivation() override { m_xVolumes.SetFieldsActive(true); }
    void OnDeactivation() override { m_xVolumes.SetFieldsActive(false); }
    // False (a console line) when the create data is cut short.
    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream);
    const Tolva_ForceField_ConveyorVolumes& GetVolumes() const { return m_xVolumes; }

    static Tolva_EntityHashTable<Tolva_ClientEntity_ForceField_Conveyor> s_xList;

private:
    Tolva_ForceField_ConveyorVolumes m_xVolumes;
};
