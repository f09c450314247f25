#pragma once
// ZT_ServerEntity_GoalVolume (class 0x802C): the area of an AI goal, a
// server-only shape that never updates. At post-load (after its blueprint
// values) it tracks by guid the nodes inside it in five tables: valid
// cover points, sniper points, entry-patrol gamescene nodes, gamescene
// attractors and active tactical nodes (the nodes come from
// ZT_MarkupVolume_Neighbours). Emptying a table takes its lock word from 0
// to -1 and waits for the AI workers' reader counts to fall to 0, so no
// worker walks a table while it empties; shutdown empties all five.
//
// bOccupied is set and cleared by the AI goals (not saved).
//
// Record (version 4): u32 version (1 to 4 read further), the server record,
// position, (version 1 only) an int32 dropped, the volume group; then the
// blueprint values. A record cut short or with damaged volumes is refused
// with a console line; the shape stays as it was.
//
// GetVolumeThatContainsPosition(point, guid): the volume of that guid when
// it exists, is active and contains the point, else the first active one of
// the class list (construction order) that contains it; never an inactive
// volume, even by its own guid.
//
// Threads: main thread; the tables are read by AI workers.
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_MarkupVolume_Common.h"

class ZT_ServerEntity_GoalVolume : public ZT_ServerEntity_ShapeVolume
{
public:
    static constexpr unsigned short kusClassID = 0x802C;
    static constexpr unsigned int kuRecordVersion = 4;
    using NodeKind = ZT_MarkupVolume_Neighbours::NodeKind;
    static constexpr unsigned int kuNumTables = static_cast<unsigned int>(NodeKind::Count);

    ZT_ServerEntity_GoalVolume(unsigned short usClassID, unsigned int uGuid);
    explicit ZT_ServerEntity_GoalVolume(unsigned int uGuid) : ZT_ServerEntity_GoalVolume(kusClassID, uGuid) {}
    ~ZT_ServerEntity_GoalVolume() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);

    void PreDestructionShutdown() override;
    void PostLoadInitialise() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    void ReadFromBlueprint() { m_xShape.ReadBlueprintValues(GetBlueprint()); }
    void RebuildTrackedNodeLists();
    float GetVolumeRadius() const { return m_xShape.GetRadius(); }
    Tolva_Vector_3 GetVolumeCentre() const { return m_xShape.GetCentre(); }
    // The active entities of the gamescene-node table.
    unsigned int GetNumEntryPatrolNodes() const;
    // The valid cover points of the whole level that cover from the point
    // and can see it.
    unsigned int HasLOFOnTarget(Tolva_Vector_3 const& xPoint) const;

    Tolva_EntityHashTable<Tolva_Entity_Server> const& GetTrackedNodes(NodeKind eKind) const
    {
        return m_axTables[static_cast<unsigned int>(eKind)];
    }
    bool IsOccupied() const { return m_bOccupied; }
    void SetOccupied(bool bOccupied) { m_bOccupied = bOccupied; }

    static ZT_ServerEntity_GoalVolume* GetVolumeThatContainsPosition(Tolva_Vector_3 const& xPoint, unsigned int uGuid);

    static Tolva_EntityHashTable<ZT_ServerEntity_GoalVolume>& GetList() { return s_xList; }
    static ZT_Entity_LinkedList<ZT_ServerEntity_GoalVolume>& GetClassList() { return s_xClassList; }

private:
    void ClearTables();

    Tolva_EntityHashTable<Tolva_Entity_Server> m_axTables[kuNumTables];
    bool m_bOccupied = false;
    ZT_Entity_LinkedList<ZT_ServerEntity_GoalVolume>::Node* m_pxClassNode = nullptr;

private:
    static Tolva_EntityHashTable<ZT_ServerEntity_GoalVolume> s_xList;
    static ZT_Entity_LinkedList<ZT_ServerEntity_GoalVolume> s_xClassList;
};
