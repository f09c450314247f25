#pragma once
// ZT_ServerNode_SniperPoint: where an enemy marksman watches from (class
// 0x8009). The horizontal plane round the point is cut into eight sectors of
// 45 degrees: sector k runs from heading 45k to 45(k + 1), a heading h being
// the direction (sin h, 0, cos h). A designer may switch sectors off; after
// every load the point casts 15 m rays from its eye along each sector's
// edges and trims a sector whose one edge runs into geometry (in 2-degree
// steps, up to 44) or drops it (both edges blocked, no clear trim, or under
// 10 degrees left). Runs of neighbouring active sectors, 7 wrapping to 0,
// are the sweeps a marksman scans from edge to edge; a sweep is known by
// its first sector, whose sweep-end entry names its last (8 elsewhere).
//
// The eye is the node position raised by the stance's height (1.6 crouch,
// 0.5 prone, 1.8 stand and anything else); up is -y. A point that says
// prone is taken as crouch when it loads.
//
// Record (version 13 written): u32 version, the oriented node's record,
// per sector i32 index, start and end edges (3 f32 each) and a bool active,
// bool use-mask, i32 stance, 8 bools switched off, 8 i32 sweep ends.
// Versions 10-12 are read too (three blocks of sectors whose active one
// says the stance: stand, crouch, prone; values no longer kept). The sectors
// and sweeps of a record never survive: the load rebuilds them. A version
// outside 10-13, a record cut short or a count of dropped values that is
// negative or runs past the record is refused with a console line.
//
// Sector indices given to the queries are refused unless 0-7.
//
// Live points are listed by guid in s_xList.
//
// Threads: main thread; the queries are const and may run on AI workers
// between loads (the line-of-sight populations must then be read-safe).
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_OrientedNode.h"

// A sector index: 0-7, 8 none.
using SNIPER_FOV_SECTOR = int;

class ZT_ServerNode_SniperPoint : public Tolva_ServerNode_OrientedNode
{
public:
    static constexpr unsigned short kusClassID = 0x8009;
    static constexpr unsigned int kuRecordVersion = 13;
    static constexpr unsigned int kuOldestRecordVersion = 10;
    static constexpr int kiNumSectors = 8;
    static constexpr SNIPER_FOV_SECTOR kiNoSector = 8;
    static constexpr int kiStanceCrouch = 0;
    static constexpr int kiStanceProne = 1;
    static constexpr int kiStanceStand = 2;
    static constexpr float kfEdgeRayLength = 15.0f;

    struct Sector
    {
        int iIndex = 0;
        bool bActive = false;
        Tolva_Vector_3 xStartEdge;
        Tolva_Vector_3 xEndEdge;
    };

    ZT_ServerNode_SniperPoint(unsigned short usClassID, unsigned int uGuid);
    ~ZT_ServerNode_SniperPoint() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // Null when the record is refused.
    static Tolva_Entity_Server* CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream);

    bool IsBaseOrDerivativeOf(unsigned short usClassID) const override
    {
        return usClassID == kusClassID || Tolva_ServerNode_OrientedNode::IsBaseOrDerivativeOf(usClassID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // The AI's queries.
    int GetNumActiveSweeps() const;
    // A sweep's first sector drawn from the shared generator (one draw); 8
    // with no sweep.
    SNIPER_FOV_SECTOR GetRandomActiveSector() const;
    // A unit horizontal direction between the sector's edges (x then z
    // drawn from the shared generator); false, untouched, for an inactive
    // sector or one outside 0-7.
    bool GetRandomDirectionInSector(int iSector, Tolva_Vector_3& rxDirection) const;
    // From the sector on, cyclically, the first sweep's start edge (its end
    // edge with bEnd); untouched with no sweep or a sector outside 0-7.
    void GetSectorEdgeDirection(int iSector, Tolva_Vector_3& rxDirection, bool bEnd) const;
    // The first active sector (in index order) holding the horizontal part
    // of the direction: less than the sector's width from its start edge,
    // on either side.
    bool HasSectorForDirection(Tolva_Vector_3 const& xDirection, SNIPER_FOV_SECTOR& riSector) const;
    bool IsTargetPositionInASector(Tolva_Vector_3 const& xPosition) const;
    SNIPER_FOV_SECTOR IsTargetPositionWithinActiveSector(Tolva_Vector_3 const& xPosition) const;
    // In a sector, and no geometry before it from the eye (entities in the
    // way do not hide it).
    bool IsPositionVisibleFromSniperPoint(Tolva_Vector_3 const& xPosition) const;
    float GetHeightModForPosture() const;
    Tolva_Vector_3 GetEyePosition() const;

    // The field of view from a position (run by every load).
    void CalculateFOVSectors(Tolva_Vector_3 const& xPosition);
    void GenerateSectors();
    void GenerateSweepSectors();
    // The edge turned by the angle (negative: to a larger heading) when a
    // 15 m ray from the eye along it meets no geometry (false, unchanged,
    // otherwise).
    bool AdjustFieldOfView(int iAngleDegrees, Tolva_Vector_3& rxEdge) const;

    int GetStance() const { return m_iStance; }
    void SetStance(int iStance) { m_iStance = iStance; }
    bool UsesSectorMask() const { return m_bUseSectorMask; }
    void SetSectorMask(bool bUse, bool const (&abDisabled)[kiNumSectors]);
    // Sector 0 and 8 (none) for an index outside 0-7.
    Sector const& GetSector(int iSector) const { return m_axSectors[iSector < 0 || iSector >= kiNumSectors ? 0 : iSector]; }
    int GetSweepEnd(int iSector) const { return iSector < 0 || iSector >= kiNumSectors ? kiNoSector : m_aiSweepEnd[iSector]; }

    static ZT_ServerNode_SniperPoint* Find(unsigned int uGuid) { return s_xList.FindEntity(uGuid, true); }
    static Tolva_EntityHashTable<ZT_ServerNode_SniperPoint> const& GetList() { return s_xList; }

private:
    static bool IsSectorIndex(int iSector) { return iSector >= 0 && iSector < kiNumSectors; }
    SNIPER_FOV_SECTOR FindSector(Tolva_Vector_3 const& xDirection) const;
    void TrimSector(Sector& rxSector, bool bStartBlocked) const;
    bool ReadSectors(class Tolva_RecordReader& rxIn, unsigned int uVersion);
    bool ReadTail(class Tolva_RecordReader& rxIn, unsigned int uVersion);

    static Tolva_EntityHashTable<ZT_ServerNode_SniperPoint> s_xList;

    bool m_bUseSectorMask = false;
    bool m_abSectorDisabled[kiNumSectors] = {};
    Sector m_axSectors[kiNumSectors];
    int m_aiSweepEnd[kiNumSectors] = {8, 8, 8, 8, 8, 8, 8, 8};
    int m_iStance = kiStanceCrouch;
};
