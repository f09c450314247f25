#pragma once
// Tolva_ServerEntity_MultiDamageVolume: an activatable volume group that
// calls its damage hook (ApplyDamage, empty here; the game's class deals the
// damage and gives the options and flag bits their meaning) once a frame
// while active. The group may ride on a physical object (parent guid):
// following its position, and with flag bit 4 its orientation too, on the
// entity update task.
//
// Record (version 2 written): the activatable record, i32 version, i32
// damage options, u32 flags, (version 0: i32 box count), f32 damage amount,
// (version 2: parent guid, parent position and orientation last seen), then
// the volume group record (version 0: the legacy box array; flag bits 0
// and 1 are then cleared).
//
// Threads: main thread; ThreadedUpdate on the entity update task (it writes
// only this entity's group and last seen pose).
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_Activatable.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeParentPose.h"

#include <memory>

class Tolva_ServerEntity_MultiDamageVolume : public Tolva_ServerEntity_Activatable
{
public:
    static constexpr int kiRecordVersion = 2;
    static constexpr unsigned int kuFlagFollowOrientation = 1u << 4;

    // Level entities. Both forms join s_xList and the threaded update list.
    Tolva_ServerEntity_MultiDamageVolume(unsigned short usClassID, unsigned int uGuid);
    // Run-time volumes: one cuboid of the box, identity orientation.
    Tolva_ServerEntity_MultiDamageVolume(unsigned short usClassID, Tolva_Bounding_Box const& xBox, bool bActive);
    ~Tolva_ServerEntity_MultiDamageVolume() override;

    // ApplyDamage while active.
    void Update() override;
    // Follows the physical-object parent.
    void ThreadedUpdate() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    virtual void ApplyDamage() {}

    bool Contains(Tolva_Vector_3 const& xPoint) const { return m_pxVolumes->Contains(xPoint); }
    bool Overlaps(Tolva_Bounding_Box const& xBox) const { return m_pxVolumes->Overlaps(xBox); }
    // The parent's current pose as last seen, without moving the volumes.
    void UpdatePreviousParentObjectPosition();

    Tolva_VolumeGroup& GetVolumeGroup() { return *m_pxVolumes; }
    Tolva_VolumeGroup const& GetVolumeGroup() const { return *m_pxVolumes; }
    int GetDamageOptions() const { return m_iDamageOptions; }
    void SetDamageOptions(int iOptions) { m_iDamageOptions = iOptions; }
    float GetDamageAmount() const { return m_fDamageAmount; }
    unsigned int GetFlags() const { return m_uFlags; }
    void SetFlags(unsigned int uFlags) { m_uFlags = uFlags; }
    unsigned int GetParentGuid() const { return m_uParentGuid; }
    void SetParentGuid(unsigned int uGuid) { m_uParentGuid = uGuid; }
    Tolva_Vector_3 const& GetParentPositionLastSeen() const { return m_xParentPose.xPosition; }
    Tolva_Quat const& GetParentOrientationLastSeen() const { return m_xParentPose.xOrientation; }

    static Tolva_EntityHashTable<Tolva_ServerEntity_MultiDamageVolume> s_xList;

private:
    void Join();
    // The physical-object parent's pose; false without one.
    bool FindParentPose(Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation) const;

    int m_iDamageOptions = 0;
    std::unique_ptr<Tolva_VolumeGroup> m_pxVolumes;
    float m_fDamageAmount = 0.0f;
    unsigned int m_uFlags = 0;
    unsigned int m_uParentGuid = TOLVA_GUID_NONE;
    Tolva_VolumeParentPose m_xParentPose;
};
