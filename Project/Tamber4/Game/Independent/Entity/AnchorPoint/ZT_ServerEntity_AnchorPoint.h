#pragma once
// ZT_ServerEntity_AnchorPoint: a placed location (class 0x800E) that ties AI
// actors to an area: an anchored actor keeps to the anchor's shape volume,
// or to the radius round its node position (10 m unless the record says
// otherwise). It keeps the guids of its anchored actors in the order they
// came, each once; a spawn point anchors what it spawns, and the messages
// 0x801B / 0x801C reach it through the actor.
//
//   if (ZT_ServerEntity_AnchorPoint* pxAnchor = ZT_ServerEntity_AnchorPoint::Find(uGuid))
//       bInside = pxAnchor->Contains(xPosition);
//
// Deactivating the anchor takes it off its actors but keeps its list, so
// activating it again anchors the same actors.
//
// Record, version 100: u32 100, the engine node's record, i32 actor count
// and each guid, the volume group's record, i32 volume count, bool use
// volume, f32 radius, bool anchor flag (property 0x8BAFF477). Below 100
// nothing follows the version; above 100 only the node's record is read. A
// count past the bytes left or a record cut short is refused with a console
// line and the anchor keeps what it had.
//
// Threads: main thread; Contains may be asked from AI workers while nothing
// changes the anchor.
#include "Tolva/Independent/AI/Nodes/Tolva_ServerEntity_Node.h"

#include <memory>
#include <vector>

class Tolva_VolumeGroup;

class ZT_ServerEntity_AnchorPoint final : public Tolva_ServerEntity_Node
{
public:
    static constexpr unsigned short kusClassID = 0x800E;
    static constexpr char const* kszClassName = "ZT_ENTITYCLASS_ANCHORPOINT";
    static constexpr unsigned int kuRecordVersion = 100;
    static constexpr unsigned int kuPropAnchorFlag = 0x8BAFF477u;
    static constexpr float kfDefaultRadius = 10.0f;

    explicit ZT_ServerEntity_AnchorPoint(unsigned int uGuid);
    ~ZT_ServerEntity_AnchorPoint() override;
    // The class-registry creator.
    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // The live anchor point of a guid, or null.
    static ZT_ServerEntity_AnchorPoint* Find(unsigned int uGuid) { return s_xList.FindEntity(uGuid, true); }
    static unsigned int GetNumAnchorPoints() { return s_xList.GetCount(); }

    bool IsBaseOrDerivativeOf(unsigned short usClassID) const override
    {
        return usClassID == kusClassID || Tolva_ServerEntity_Node::IsBaseOrDerivativeOf(usClassID);
    }
    bool Contains(Tolva_Vector_3 const& rxPosition) const override;
    bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const override;
    void OnEntityActivate() override;
    void OnEntityDeactivate() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // Appends the guid unless it is anchored already.
    void AddActor(unsigned int uActorGuid);
    // Removes the first entry of the guid (none: nothing).
    void ClearActor(unsigned int uActorGuid);
    // A live actor of the guid leaves its anchor and every entry of it goes.
    void ActorFinishedWithAnchor(unsigned int uActorGuid);
    std::vector<unsigned int> const& GetActorGuids() const { return m_xActorGuids; }

    bool ShouldPatrol() const { return false; }
    bool ShouldAutoPatrol() const { return false; }
    bool ShouldDefinedPatrol() const { return false; }
    // The waypoint nearest the anchor's position (0xFFFF: none).
    unsigned int GetCurrentWaypointID() const;

    Tolva_VolumeGroup& GetVolumeGroup() { return *m_pxVolumeGroup; }
    bool GetUseVolume() const { return m_bUseVolume; }
    void SetUseVolume(bool bUse) { m_bUseVolume = bUse; }
    float GetRadius() const { return m_fRadius; }
    void SetRadius(float fRadius) { m_fRadius = fRadius; }
    bool GetAnchorFlag() const { return m_bAnchorFlag; }

private:
    static Tolva_EntityHashTable<ZT_ServerEntity_AnchorPoint> s_xList;

    std::unique_ptr<Tolva_VolumeGroup> m_pxVolumeGroup;
    int m_iVolumeCount = 0;
    bool m_bUseVolume = false;
    bool m_bAnchorFlag = true;
    float m_fRadius = kfDefaultRadius;
    std::vector<unsigned int> m_xActorGuids;
};
