#pragma once
// Tolva_ServerEntity_VolumeTrigger: a trigger whose condition is that
// something occupies its volume group (or, inverted, that nothing does).
// The game's classes supply the occupancy (GetOccupierGuid,
// GetNumOccupiers); the condition is evaluated on the entity update task
// (ThreadedUpdate) and acted on in the main update. A latch (flag bit 0)
// keeps it from firing again until it has untriggered.
//
// Flags: bit 0 triggered; 1 deactivate after untriggering; 2 inverted;
// 3 client-side (the client half tests, this half only relays activation,
// deactivation and destruction and skips its update); 4 follow the parent's
// orientation as well as its position; 5 untrigger only once the condition
// is lost and the untrigger time has passed (otherwise when either happens).
//
// Record (version 5 written): i32 version, the trigger record, flags,
// target guid, parent guid (v1+), parent position and orientation last seen
// (v2+), occupier guid (v3+), an obsolete byte (v0 to v3), untrigger delay
// and the time left until untriggering (v5+), the volume group record.
// Client create data: the trigger create data, flags, target guid, delay,
// the volume group record.
//
// Properties: 0x1E6BD8B3 the number of occupiers; 0xD136BC23 the occupier
// guid with user data 2.
//
// Threads: main thread; ThreadedUpdate on the entity update task (it writes
// only this entity's evaluation bytes; the occupancy it asks reads groups,
// whose tests keep their state per call).
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_Trigger.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeParentPose.h"

#include <memory>

class Tolva_ServerEntity_VolumeTrigger : public Tolva_ServerEntity_Trigger
{
public:
    static constexpr unsigned short kusClassID = 78;
    static constexpr char const* kszClassName = "TolvaEntityClass_VolumeTrigger";
    static constexpr int kiRecordVersion = 5;
    static constexpr unsigned int kuFlagTriggered = 1u << 0;
    static constexpr unsigned int kuFlagDeactivateAfterUnTrigger = 1u << 1;
    static constexpr unsigned int kuFlagInverted = 1u << 2;
    static constexpr unsigned int kuFlagClientSide = 1u << 3;
    static constexpr unsigned int kuFlagFollowOrientation = 1u << 4;
    static constexpr unsigned int kuFlagDelayIsMinimum = 1u << 5;
    static constexpr unsigned int kuPropNumOccupiers = 0x1E6BD8B3u;
    static constexpr unsigned int kuPropOccupier = 0xD136BC23u;
    // Guid and mission of one level's trigger that must stay quiet while a
    // cutscene holds the camera.
    static constexpr unsigned int kuCutsceneRuleGuid = 535620u;
    static constexpr unsigned int kuCutsceneRuleMissionHash = 0x0D578846u;
    static constexpr float kfNoTime = 1e30f;

    // Joins s_xList and the threaded update list.
    Tolva_ServerEntity_VolumeTrigger(unsigned short usClassID, unsigned int uGuid);
    ~Tolva_ServerEntity_VolumeTrigger() override;

    void Update() override;
    void ThreadedUpdate() override;
    bool IsBaseOrDerivativeOf(unsigned short usClassID) const override;
    bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const override;
    // The record's untrigger time is the time left: it is placed on the
    // server clock at the post-load step (the loader's thread may read the
    // record), or as it is read in a restore.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void PostLoadInitialise() override;
    bool HasClientEntities() const override { return (m_uFlags & kuFlagClientSide) != 0; }
    // Only a client-side trigger has a client half.
    void MakeCreateMessage(unsigned int uMachine, bool bFlagged) override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;
    void OnActivation() override;
    void OnDeactivation() override;
    void OnTrigger() override;
    void OnUnTrigger() override;
    void OnDestruction() override;
    bool ShouldTrigger() override;
    bool ShouldUnTrigger() override;
    bool IsTriggered() const override { return (m_uFlags & kuFlagTriggered) != 0; }
    unsigned int GetTriggeringEntity() const override { return m_uOccupierGuid; }

    virtual bool Contains(Tolva_Vector_3 const& xPoint) const { return m_pxVolumes->Contains(xPoint); }
    virtual bool IntersectsOBB(Tolva_OBB const& xBox) const { return m_pxVolumes->IntersectsOBB(xBox); }
    // A guid of an occupant, 999 when the volume is empty.
    virtual unsigned int GetOccupierGuid() const = 0;
    virtual int GetNumOccupiers() const = 0;
    virtual bool ShouldSkipUpdate() const { return (m_uFlags & kuFlagClientSide) != 0; }

    // Whether the trigger should fire now: never while latched, then the
    // occupancy (inverted when flag bit 2 is set).
    bool InternalShouldTrigger() const;
    // Moves the volumes with the parent (a physical object, else a
    // container); nothing when the parent is not found.
    void UpdateRelativeToParent();
    // The parent's current pose as last seen, without moving the volumes.
    void UpdatePreviousParentObjectPosition();

    Tolva_VolumeGroup& GetVolumeGroup() { return *m_pxVolumes; }
    Tolva_VolumeGroup const& GetVolumeGroup() const { return *m_pxVolumes; }
    unsigned int GetFlags() const { return m_uFlags; }
    void SetFlags(unsigned int uFlags) { m_uFlags = uFlags; }
    unsigned int GetTargetGuid() const { return m_uTargetGuid; }
    void SetTargetGuid(unsigned int uGuid) { m_uTargetGuid = uGuid; }
    unsigned int GetOccupier() const { return m_uOccupierGuid; }
    float GetUnTriggerDelay() const { return m_fUnTriggerDelay; }
    void SetUnTriggerDelay(float fSeconds) { m_fUnTriggerDelay = fSeconds; }
    float GetUnTriggerTime() const { return m_fUnTriggerTime; }
    unsigned int GetParentGuid() const { return m_uParentGuid; }
    void SetParentGuid(unsigned int uGuid) { m_uParentGuid = uGuid; }
    Tolva_Vector_3 const& GetParentPositionLastSeen() const { return m_xParentPose.xPosition; }
    Tolva_Quat const& GetParentOrientationLastSeen() const { return m_xParentPose.xOrientation; }

    // The create data after the trigger part, as the client half reads it;
    // false (a console line) when it is damaged.
    // The untrigger rule both halves apply to a triggered trigger.
    static bool ShouldUnTriggerNow(unsigned int uFlags, bool bOccupied, float fUnTriggerTime);
    static bool ReadClientCreateFields(Tolva_Chunk_Stream& rxStream, unsigned int& ruFlags, unsigned int& ruTarget,
                                       float& rfDelay, Tolva_VolumeGroup& rxGroup);

    static Tolva_EntityHashTable<Tolva_ServerEntity_VolumeTrigger> s_xList;

protected:
    // What OnTrigger keeps without firing: the occupier and the untrigger
    // time (for classes that fire their own events).
    void StoreOccupancy();
    // True while this trigger's own threaded pass runs. An occupancy test
    // that must run on the main thread discards the pass's result, so that
    // the main update evaluates the whole test again.
    bool IsInThreadedPass() const { return m_ucThreadedBusy != 0; }
    void DiscardThreadedResult() const { m_ucThreadedValid = 0; }

private:
    bool FindParentPose(Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation) const;
    // The record's time left becomes a server time (main thread).
    void PlaceUnTriggerTime();

    std::unique_ptr<Tolva_VolumeGroup> m_pxVolumes;
    unsigned int m_uTargetGuid = TOLVA_GUID_NONE;
    unsigned int m_uFlags = kuFlagDeactivateAfterUnTrigger;
    unsigned int m_uOccupierGuid = TOLVA_GUID_NONE;
    float m_fUnTriggerDelay = -1.0f;
    float m_fUnTriggerTime = kfNoTime;
    // m_fUnTriggerTime holds the record's time left, not yet placed.
    bool m_bUnTriggerTimeRelative = false;
    unsigned char m_ucThreadedBusy = 0;
    mutable unsigned char m_ucThreadedValid = 0;
    unsigned int m_uParentGuid = TOLVA_GUID_NONE;
    Tolva_VolumeParentPose m_xParentPose;
    unsigned char m_ucThreadedResult = 0;
};
