#pragma once
// Camera volumes tell the camera which region the player is in: each client
// half holds a volume group with a priority and an optional owner, and
// Tolva_ClientEntity_CameraVolume::FindVolume answers the active volume of
// the highest priority that contains a point and matches the owner. The
// server half only carries the activation state, relays it to the client
// half (messages 3 and 4) and writes the client's volume when saving. The
// game's camera volumes derive from both and give the class identifier.
//
// Tolva_CameraMultiVolume is the older form of the volume (a list of
// oriented boxes), still read and turned into a volume group.
//
// Records (32-bit fields):
//   multi-volume (version 2 written): i32 version (0-2; another version is
//     not read further and the object stays as it was); from 1 an i32 box
//     count and per box six floats and a quaternion (x, y, z, w); from 2 an
//     i32 priority.
//   client half (level data): i32 version; the activatable record; from 1
//     the volume group and an i32 priority; version 0 a multi-volume.
//   server half (version 1 written): the same, with the server's
//     activatable record; the volume read is not kept.
//
//   int iBest = -1;
//   Tolva_ClientEntity_CameraVolume* pxVolume = Tolva_ClientEntity_CameraVolume::FindVolume(xEye, uLast, uOwner);
//
// Threads: main thread.
#include "Tolva/Independent/Core/Maths/Tolva_OrientedVolume.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ClientEntity_Activatable.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_Activatable.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"

#include <vector>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

class Tolva_CameraMultiVolume
{
public:
    static constexpr int s_iCurrentChunkVersion = 2;
    static constexpr int kiDefaultPriority = 50;

    Tolva_CameraMultiVolume() = default;
    virtual ~Tolva_CameraMultiVolume() = default;
    Tolva_CameraMultiVolume(Tolva_CameraMultiVolume const& rxOther) { *this = rxOther; }
    // The boxes (a new array) and the priority.
    Tolva_CameraMultiVolume& operator=(Tolva_CameraMultiVolume const& rxOther);

    // False when cut short or the box count is negative or cannot fit what
    // is left (the boxes are then empty).
    virtual bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const;
    // Reads one record and drops it.
    static bool SkipChunkStream(Tolva_RecordReader& rxIn);

    // True with no boxes at all; otherwise whether any box holds the point.
    bool Contains(Tolva_Vector_3 const& xPoint) const;
    void Displace(Tolva_Vector_3 const& xOffset);
    // The group emptied, then one cuboid per box.
    void ConvertToVolumeGroup(Tolva_VolumeGroup& rxGroup) const;

    int GetBoxCount() const { return static_cast<int>(m_xBoxes.size()); }
    Tolva_OrientedVolume const& GetBox(int iIndex) const { return m_xBoxes[static_cast<unsigned int>(iIndex)]; }
    void AddBox(Tolva_OrientedVolume const& rxBox) { m_xBoxes.push_back(rxBox); }
    int GetPriority() const { return m_iPriority; }
    void SetPriority(int iPriority) { m_iPriority = iPriority; }

private:
    std::vector<Tolva_OrientedVolume> m_xBoxes;
    int m_iPriority = kiDefaultPriority;
};

class Tolva_ClientEntity_CameraVolume : public Tolva_ClientEntity_Activatable
{
public:
    static constexpr int s_iCurrentChunkVersion = 1;
    static constexpr unsigned int kuAnyOwner = 999u;

    // Listed in s_xList by guid.
    Tolva_ClientEntity_CameraVolume(unsigned short usClassID, unsigned int uGuid);
    ~Tolva_ClientEntity_CameraVolume() override;

    // The level record; false (a console line) when it is damaged.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    using Tolva_ClientEntity_Activatable::ReadFromChunkStream;
    void Update() override {}

    virtual void SetOwnerGuid(unsigned int uOwnerGuid) { m_uOwnerGuid = uOwnerGuid; }
    virtual unsigned int GetOwnerGuid() const { return m_uOwnerGuid; }
    // When active, of a priority above riBestPriority, owned by 999 or the
    // owner, and holding the point: riBestPriority becomes its priority and
    // the answer is true.
    virtual bool CheckVolume(Tolva_Vector_3 const& xPoint, int& riBestPriority, unsigned int uOwnerGuid) const;

    // The active volume of the highest priority holding the point for the
    // owner; ties go to the preferred guid, then to the earliest in the
    // table. Null when none.
    static Tolva_ClientEntity_CameraVolume* FindVolume(Tolva_Vector_3 const& xPoint, unsigned int uPreferredGuid, unsigned int uOwnerGuid);

    Tolva_VolumeGroup& GetVolumeGroup() { return m_xGroup; }
    Tolva_VolumeGroup const& GetVolumeGroup() const { return m_xGroup; }
    int GetPriority() const { return m_iPriority; }
    void SetPriority(int iPriority) { m_iPriority = iPriority; }

    static Tolva_EntityHashTable<Tolva_ClientEntity_CameraVolume> s_xList;

private:
    Tolva_VolumeGroup m_xGroup;
    unsigned int m_uOwnerGuid = kuAnyOwner;
    int m_iPriority = Tolva_CameraMultiVolume::kiDefaultPriority;
};

class Tolva_ServerEntity_CameraVolume : public Tolva_ServerEntity_Activatable
{
public:
    static constexpr int s_iCurrentChunkVersion = 1;

    // Neither updates itself every frame.
    Tolva_ServerEntity_CameraVolume(unsigned short usClassID, bool bActive);
    Tolva_ServerEntity_CameraVolume(unsigned short usClassID, unsigned int uGuid);

    // 3 and 4 switch it on and off (and the client half with it); a
    // destroyed volume takes every message and does nothing. Other messages,
    // trigger, untrigger and destroy among them, are not taken.
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Update() override {}
    // The volume in the record belongs to the client half: it is read and
    // dropped. False (a console line) when the record is damaged.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    // The client half's volume and priority, or an empty group and 0 when
    // there is no client half of this guid.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void OnActivation() override { SetActiveFlagAndUpdateClient(true); }
    void OnDeactivation() override { SetActiveFlagAndUpdateClient(false); }

    // Sets the own status, then sends 3 (on) or 4 (off) to the client half,
    // flagged and reliably. A status change already tells the client half
    // (the server base does on every change), so the client half hears of
    // each change once: no message of its own follows one.
    void SetActiveFlagAndUpdateClient(bool bActive);
    void OnEntityActivateMessage() override;
    void OnEntityDeactivateMessage() override;

private:
    // Set while the status-change hooks run: the base has sent the client
    // half its 3 or 4, and the activation hooks add nothing.
    bool m_bInStatusHook = false;
    // Set by the status-change hooks: the client half has been told.
    bool m_bClientTold = false;
};
