#pragma once
// ZT_MarkupVolume_Common: what the AI's markup volumes share.
//
// - ZT_MarkupVolume_Shape: the owned volume group (made empty with the
//   shape; tests may drop it), the position and the three blueprint values
//   (flag 0x18321BFD, affects-visibility 0xF8077D64, cost scale 0x015B211E).
//   Radius: half the diagonal of the group's encompassing box; centre: that
//   box's centre; 0 and the origin without a group or with an empty one.
// - ZT_MarkupVolume_CoverList: the cover points a volume holds, as a guid
//   array and a table by guid. Emptying takes the table's lock word (0 to
//   -1) and waits for the readers that walk it on workers.
// - ZT_MarkupVolume_Neighbours: the nodes and actors the volumes ask about
//   (installable; see the class).
// - ZT_Entity_LinkedList<T>: a class list in construction order.
// - ZT_ServerEntity_ShapeVolume: a server-only entity with a shape (no
//   client half, no client updates); ZT_ServerEntity_CoverListVolume adds
//   the cover list, emptied at shutdown.
//
// Threads: main thread; the tables are walked by AI workers under their
// reader counts.
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Coverpoint.h"
#include "Tolva/Independent/Collections/Tolva_Collection_LinkedList.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"

#include <memory>
#include <vector>

class Tolva_Blueprint;
class Tolva_RecordReader;
class Tolva_Chunk_Stream;

template <class T>
class ZT_Entity_LinkedList
{
public:
    using Node = typename Tolva_Collection_LinkedList<T*>::Node;
    // Null without memory (the entity is then not listed).
    Node* Add(T* pxEntity) { return m_xList.PushBack(pxEntity); }
    void Remove(Node*& rpxNode)
    {
        m_xList.EraseNode(rpxNode);
        rpxNode = nullptr;
    }
    unsigned int GetCount() const { return m_xList.GetCount(); }
    Node* GetHead() const { return m_xList.GetHead(); }
    Node* GetTail() const { return m_xList.GetTail(); }
    // The first entity, head to tail, for which fnTest answers true.
    template <class F>
    T* FindFirst(F const& fnTest) const
    {
        for (Node* pxNode = m_xList.GetHead(); pxNode; pxNode = m_xList.GetNext(pxNode))
            if (fnTest(*pxNode->m_xData))
                return pxNode->m_xData;
        return nullptr;
    }

private:
    Tolva_Collection_LinkedList<T*> m_xList;
};

class ZT_MarkupVolume_Shape
{
public:
    static constexpr unsigned int kuBlueprintFlagParam = 0x18321BFDu;
    static constexpr unsigned int kuAffectsVisibilityParam = 0xF8077D64u;
    static constexpr unsigned int kuVisibilityCostScaleParam = 0x015B211Eu;

    ZT_MarkupVolume_Shape() : m_pxGroup(new Tolva_VolumeGroup) {}

    Tolva_VolumeGroup* GetVolumeGroup() const { return m_pxGroup.get(); }
    void RemoveVolumeGroup() { m_pxGroup.reset(); }
    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }
    void SetPosition(Tolva_Vector_3 const& xPosition) { m_xPosition = xPosition; }

    bool Contains(Tolva_Vector_3 const& xPoint) const { return m_pxGroup && m_pxGroup->Contains(xPoint); }
    float GetRadius() const;
    Tolva_Vector_3 GetCentre() const;

    // The three values from the blueprint (defaults where it has none).
    void ReadBlueprintValues(Tolva_Blueprint const* pxBlueprint);
    bool bBlueprintFlag = false;
    bool bAffectsVisibility = false;
    float fVisibilityCostScale = 1.0f;

    // Position, (with bExtraWord) one int32 read and dropped, the volume
    // group's record, into a fresh group; false when cut short or refused
    // (the shape then stays as it was).
    bool ReadRecord(Tolva_RecordReader& rxIn, bool bExtraWord);
    void WriteRecord(Tolva_Chunk_Stream& rxOut) const;

private:
    std::unique_ptr<Tolva_VolumeGroup> m_pxGroup;
    Tolva_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
};

class ZT_MarkupVolume_CoverList
{
public:
    void Cleanup();
    // Every valid cover point whose position the shape contains.
    void Rebuild(ZT_MarkupVolume_Shape const& rxShape);
    unsigned int GetNumCoverPoints() const { return static_cast<unsigned int>(m_xGuids.size()); }
    unsigned int const* GetCoverPointGuids() const { return m_xGuids.data(); }
    Tolva_EntityHashTable<Tolva_ServerNode_Coverpoint> const& GetTable() const { return m_xTable; }

private:
    std::vector<unsigned int> m_xGuids;
    Tolva_EntityHashTable<Tolva_ServerNode_Coverpoint> m_xTable;
};

// What the volumes ask of the nodes and actors. By default the nodes come
// from their classes' lists: the engine's valid cover points, the game's
// sniper points, its entry-patrol gamescene nodes (plain nodes, class 80,
// flagged usable by the AI), its gamescene attractors and its active
// tactical nodes; the actors are the server actors, with no current brain
// reaction (a danger zone notes itself in each actor brain it moves); links
// block in the navigation graph.
class ZT_MarkupVolume_Neighbours
{
public:
    enum class NodeKind : unsigned char
    {
        CoverPoint,
        SniperPoint,
        GamesceneNode,
        GamesceneAttractor,
        TacticalNode,
        Count
    };
    struct Node
    {
        Tolva_Entity_Server* pxEntity = nullptr;
        Tolva_Vector_3 xPosition{0.0f, 0.0f, 0.0f};
    };
    struct Actor
    {
        unsigned int uGuid = 0;
        Tolva_Vector_3 xPosition{0.0f, 0.0f, 0.0f};
        bool bPlayer = false;
        bool bHasBrain = false;
    };

    virtual ~ZT_MarkupVolume_Neighbours() = default;
    // The nodes of that kind a goal volume may track (the kind's own test
    // applied: valid cover, entry patrol, active tactical node).
    virtual void CollectNodes(NodeKind eKind, std::vector<Node>& rxOut);
    virtual void CollectActors(std::vector<Actor>& rxOut);
    // The event the actor brain's current reaction was started for (0: none,
    // or no brain).
    virtual unsigned int GetCurrentReaction(unsigned int uActorGuid);
    // The brain notes the danger zone it is told to leave.
    virtual void SetBrainDangerZone(unsigned int uActorGuid, unsigned int uZoneGuid);
    // False when the index names no connection or the block was refused.
    virtual bool MarkConnectionAsBlocked(uint16_t usWaypoint, uint16_t usConnection, bool bBlocked);

    static ZT_MarkupVolume_Neighbours& Get();
    // Null puts the default neighbours back.
    static void Install(ZT_MarkupVolume_Neighbours* pxNeighbours);
};

class ZT_ServerEntity_ShapeVolume : public Tolva_Entity_Server
{
public:
    // bUpdates false leaves the updateable list.
    ZT_ServerEntity_ShapeVolume(unsigned short usClassID, unsigned int uGuid, bool bUpdates);

    bool HasClientEntities() const override { return false; }
    virtual bool Contains(Tolva_Vector_3 const& xPoint) const { return m_xShape.Contains(xPoint); }
    // Not destroyed, active and holding the point.
    bool IsLiveAndHolds(Tolva_Vector_3 const& xPoint) const { return !IsDestroyed() && IsEntityActive() && Contains(xPoint); }
    ZT_MarkupVolume_Shape& GetShape() { return m_xShape; }
    ZT_MarkupVolume_Shape const& GetShape() const { return m_xShape; }

protected:
    ZT_MarkupVolume_Shape m_xShape;
};

class ZT_ServerEntity_CoverListVolume : public ZT_ServerEntity_ShapeVolume
{
public:
    using ZT_ServerEntity_ShapeVolume::ZT_ServerEntity_ShapeVolume;
    ~ZT_ServerEntity_CoverListVolume() override { m_xCoverList.Cleanup(); }

    void PreDestructionShutdown() override;
    void CleanupCoverList() { m_xCoverList.Cleanup(); }
    void RebuildCoverList() { m_xCoverList.Rebuild(m_xShape); }
    void CleanupAndRebuildCoverList()
    {
        CleanupCoverList();
        RebuildCoverList();
    }
    ZT_MarkupVolume_CoverList const& GetCoverList() const { return m_xCoverList; }
    unsigned int GetNumCoverPoints() const { return m_xCoverList.GetNumCoverPoints(); }

protected:
    ZT_MarkupVolume_CoverList m_xCoverList;
};
