#pragma once
// Tolva_ServerNode_Coverpoint: a cover point (class 56), an oriented node an
// actor hides at. It faces the threats it covers against: the orientation's
// third axis, taken horizontally.
//
// Flag word: bit 0 low cover (clear: high cover), bits 1-2 the number of
// emerge points (0-3), bit 3 per-direction emerge test data present (set
// exactly while the cover point holds that data, see
// Tolva_Coverpoint_CoverData.h; SetFlags cannot change it), bits 16-31 the
// index of the nearest waypoint (0xFFFF: none, the constructed value). Other
// bits are kept for derived classes.
//
// Live cover points are listed by guid in s_xValidCoverpointList;
// s_xCoverNodeKDTree holds their positions once BuildKDTree has run after a
// load.
//
// Record (version 1 written): the oriented node record, then u32 version,
// u32 flag word, per emerge point its position (3 f32) and orientation
// (3 f32, Euler angles in radians), and from version 1, when flag bit 3 is
// set, the emerge test data in the stored form of Tolva_Coverpoint_CoverData
// (slice and segment counts, then the cells of each emerge point). Version 0
// carries no test data: bit 3 of such a record is cleared. A record that is
// cut short, has an unknown version, a value that is not finite or test
// data that cannot be right (past the record, counts that do not fit) is
// refused with a console line; the cover point keeps what it had.
//
// Threads: main thread; the k-d tree is read by AI workers between builds.
#include "Tolva/Independent/AI/Nodes/Tolva_Coverpoint_CoverData.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_OrientedNode.h"

class Tolva_ServerNode_Coverpoint : public Tolva_ServerNode_OrientedNode
{
public:
    static constexpr unsigned short kusClassID = 56;
    static constexpr char const* kszClassName = "TolvaEntityClass_CoverpointNode";
    static constexpr unsigned int kuRecordVersion = 1;
    static constexpr unsigned int kuMaxEmergePoints = 3;
    static constexpr unsigned int kuFlagLowCover = 0x1u;
    static constexpr unsigned int kuFlagEmergeCountShift = 1;
    static constexpr unsigned int kuFlagEmergeCountMask = 0x6u;
    static constexpr unsigned int kuFlagEmergeTestData = 0x8u;
    static constexpr unsigned int kuFlagWaypointShift = 16;
    static constexpr unsigned int kuNoWaypoint = 0xFFFFu;

    Tolva_ServerNode_Coverpoint(unsigned short usClassID, unsigned int uGuid);
    ~Tolva_ServerNode_Coverpoint() override;
    static void RegisterClass();

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // Whether the cover point covers against a position: the position lies
    // in front of it, horizontally. Without cover data the direction-only
    // test is the only one, so the flag changes nothing yet.
    virtual bool ProvidesCoverFrom(Tolva_Vector_3 const& xPosition, bool bDirectionOnly) const;
    // Covers against the point and an actor here can look at it: over low
    // cover, or from an emerge point.
    virtual bool ProvidesCoverFromAndCanSeePosition(Tolva_Vector_3 const& xPosition) const;
    // The emerge test data's slice and segment counts; 0 without data.
    virtual unsigned int GetCoverDataNumSlices() const { return m_xCoverData.GetNumSlices(); }
    virtual unsigned int GetCoverDataNumSegments() const { return m_xCoverData.GetNumSegments(); }
    virtual float GetCharacterHeightForCover() const { return IsLowCover() ? s_fLowCoverCharacterHeight : s_fHighCoverCharacterHeight; }
    virtual float GetEmergedCharacterHeightForCover() const
    {
        return IsLowCover() ? s_fLowCoverEmergeHeight : s_fHighCoverCharacterHeight;
    }

    // The character heights every cover point answers with: written by the
    // AI system from the cover blueprint (1.8, 1.0 and 1.8 until then).
    static float GetHighCoverCharacterHeight() { return s_fHighCoverCharacterHeight; }
    static float GetLowCoverCharacterHeight() { return s_fLowCoverCharacterHeight; }
    static float GetLowCoverEmergeHeight() { return s_fLowCoverEmergeHeight; }
    static void SetCoverCharacterHeights(float fHigh, float fLow, float fLowEmerge);
    // The heights back to their defaults.
    static void Test_Reset() { SetCoverCharacterHeights(kfDefaultHighCoverHeight, kfDefaultLowCoverHeight, kfDefaultLowCoverEmergeHeight); }

    unsigned int GetFlags() const { return m_uFlags; }
    void SetFlags(unsigned int uFlags);
    bool IsLowCover() const { return (m_uFlags & kuFlagLowCover) != 0; }
    unsigned int GetNumEmergePoints() const { return (m_uFlags & kuFlagEmergeCountMask) >> kuFlagEmergeCountShift; }
    unsigned int GetNearestWaypoint() const { return m_uFlags >> kuFlagWaypointShift; }
    // Zero for an index not below the emerge point count.
    Tolva_Vector_3 GetEmergePointPosition(unsigned int uIndex) const;
    Tolva_Vector_3 GetEmergePointOrientation(unsigned int uIndex) const;
    // Sets the emerge points (at most 3; the count in the flag word follows).
    // Points that are not finite are refused and change nothing.
    bool SetEmergePoints(Tolva_Vector_3 const* pxPositions, Tolva_Vector_3 const* pxOrientations, unsigned int uCount);
    // The precomputed bytes of an emerge point's cell for a direction (the
    // slice and segment it falls in): a the minimum clear range, b the clear
    // range, in whole metres; both 0 without test data, for an index not
    // below the emerge points the data was made for, or a direction that
    // names no cell.
    void EmergePointTestFunction(unsigned int uIndex, Tolva_Vector_3 const& xDirection, unsigned char& rucA, unsigned char& rucB) const;
    // Takes emerge test data for the current emerge points (cells as stored,
    // see Tolva_Coverpoint_CoverData.h) and sets flag bit 3; false, nothing
    // changed, when the counts do not fit. ClearCoverData drops it and the bit.
    bool SetCoverData(unsigned int uNumSlices, unsigned int uNumSegments, unsigned char const* pucCells, unsigned int uNumBytes);
    void ClearCoverData();

    // The live cover point of a guid (null for none), and the k-d tree over
    // the live cover points, its build and its reset.
    static Tolva_ServerNode_Coverpoint* FindCoverpoint(unsigned int uGuid) { return s_xValidCoverpointList.FindEntity(uGuid, true); }
    static Tolva_KDTree const& GetCoverNodeKDTree() { return s_xCoverNodeKDTree; }
    static Tolva_EntityHashTable<Tolva_ServerNode_Coverpoint> const& GetValidCoverpointList() { return s_xValidCoverpointList; }
    static void BuildKDTree();
    static void ResetKDTree() { s_xCoverNodeKDTree.Reset(); }

private:
    void DropCoverDataOfOtherEmergePoints();

    static Tolva_EntityHashTable<Tolva_ServerNode_Coverpoint> s_xValidCoverpointList;
    static Tolva_KDTree s_xCoverNodeKDTree;
    static constexpr float kfDefaultHighCoverHeight = 1.8f;
    static constexpr float kfDefaultLowCoverHeight = 1.0f;
    static constexpr float kfDefaultLowCoverEmergeHeight = 1.8f;
    static float s_fHighCoverCharacterHeight;
    static float s_fLowCoverCharacterHeight;
    static float s_fLowCoverEmergeHeight;

    unsigned int m_uFlags = kuNoWaypoint << kuFlagWaypointShift;
    Tolva_Vector_3 m_axEmergePositions[kuMaxEmergePoints];
    Tolva_Vector_3 m_axEmergeOrientations[kuMaxEmergePoints];
    Tolva_Coverpoint_CoverData m_xCoverData;
};
