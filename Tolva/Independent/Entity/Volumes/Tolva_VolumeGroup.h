#pragma once
// Tolva_VolumeGroup: an owning list of shape volumes (entries may be null)
// that together make one region and answer every test for their union,
// with the compressed bounds tree its record may carry.
//
// The tree only finds candidates for the point, box, OBB and sphere tests
// (the query as a box; each candidate's own test decides); without one
// every entry is tested in index order. The tree describes the entries as
// they were stored: moving the group, or adding, replacing or removing an
// entry, drops it, and the group then scans.
//
// Record: u32 version (1; 0 has no has-tree word; above 1 leaves the group
// empty), u32 has-tree, u32 count, per entry an i32 classification and that
// kind's record (0: a null entry; an unknown kind ends the record there),
// then with has-tree the tree: u32 node count, root box (six floats) and
// (count + 1) / 2 x 12 bytes. Node counts whose child indices would leave
// 32 bits are refused; every other tree fits the query's 32-entry stack.
//
//   Tolva_VolumeGroup xGroup;
//   xGroup.AddVolume(new Tolva_Volume_Sphere);
//   if (xGroup.Contains(xPoint)) ...;
//
// Threads: the owner's. The const tests keep their walk state per call, so
// several threads may test one group that nobody changes.
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"

#include <utility>
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_OBB;
class Tolva_RecordReader;
class Tolva_Volume;

class Tolva_VolumeGroup
{
public:
    static constexpr unsigned int s_uCHUNKVERSION = 1;
    // The tree query's fixed walk stack and delivery list.
    static constexpr unsigned int kuTreeStackSize = 32;
    static constexpr unsigned int kuTreeOutputSize = 1024;
    static constexpr float kfNoDistance = 1e30f;

    Tolva_VolumeGroup() = default;
    virtual ~Tolva_VolumeGroup() { Clear(); }
    Tolva_VolumeGroup(Tolva_VolumeGroup const&) = delete;
    Tolva_VolumeGroup& operator=(Tolva_VolumeGroup const&) = delete;
    // Moving hands the volumes over; the source is left empty.
    Tolva_VolumeGroup(Tolva_VolumeGroup&& rxOther) noexcept { *this = std::move(rxOther); }
    Tolva_VolumeGroup& operator=(Tolva_VolumeGroup&& rxOther) noexcept;

    // Destroys every volume and the tree.
    void Clear();
    // Only on an empty group: n null entries.
    void SetCapacity(unsigned int uCount);
    // Takes ownership; fills the first null entry, else appends.
    virtual void AddVolume(Tolva_Volume* pxVolume);
    // Takes ownership; the old entry (unless it is the same) is destroyed.
    // An index at or past the count does nothing (the volume is destroyed).
    virtual void ReplaceVolume(unsigned int uIndex, Tolva_Volume* pxVolume);
    // Destroys the volume and closes its gap; an absent volume does nothing.
    virtual void RemoveAndDestroyVolume(Tolva_Volume* pxVolume);
    virtual void RemoveAndDestroyVolume(unsigned int uIndex);
    virtual void DisplaceVolumes(Tolva_Vector_3 const& xOffset);
    virtual void RotateVolumesAbout(Tolva_Vector_3 const& xPivot, Tolva_Matrix_3x3 const& xRotation);
    void MoveVolumes(Tolva_Quat const& xRotation, Tolva_Vector_3 const& xTranslation);
    void MoveVolumes(Tolva_Matrix_3x3 const& xRotation, Tolva_Vector_3 const& xTranslation);
    void UpdateVolumePosAndOri(Tolva_Vector_3 const& xOldPosition, Tolva_Vector_3 const& xNewPosition,
                               Tolva_Matrix_3x3 const& xOldOrientation, Tolva_Matrix_3x3 const& xNewOrientation);
    // Every entry duplicated at its index; the other group's tree is not copied.
    void Copy(Tolva_VolumeGroup const* pxOther);

    unsigned int GetNumVolumes() const { return static_cast<unsigned int>(m_xVolumes.size()); }
    Tolva_Volume const* GetVolume(unsigned int uIndex) const { return uIndex < m_xVolumes.size() ? m_xVolumes[uIndex] : nullptr; }
    Tolva_Volume* GetVolume(unsigned int uIndex) { return uIndex < m_xVolumes.size() ? m_xVolumes[uIndex] : nullptr; }
    // Null for an index past the count or a null entry.
    Tolva_Quat const* GetVolumeOrient(unsigned int uIndex) const;
    // The empty box grown by every volume's box.
    void GetEncompassingAABB(Tolva_Bounding_Box& rxOut) const;
    bool HasTree() const { return m_bHasTree; }
    void RemoveLBAABBTree();

    // The union's tests; an empty group answers false.
    bool Contains(Tolva_Vector_3 const& xPoint) const;
    // Reports every entry holding the point (scan: index order; tree:
    // delivery order); answers whether any did.
    bool Contains(Tolva_Vector_3 const& xPoint, void (*pfnCallback)(unsigned int uIndex)) const;
    bool Overlaps(Tolva_Bounding_Box const& xBox) const;
    bool IntersectsOBB(Tolva_OBB const& xBox) const;
    // Every member met lowers the radius; answers whether any was met.
    bool ReduceSphereRadius(Tolva_Vector_3 const& xCentre, float& rfRadius) const;
    // The nearest hit over the entries (always a scan); the scan stops at
    // an entry the ray starts inside.
    bool RayIntersects(Tolva_Vector_3 const& xStart, Tolva_Vector_3 const& xDirection, float* pfT,
                       Tolva_Vector_3* pxHitPoint, bool* pbStartsInside, Tolva_Vector_3* pxNormal) const;
    // Inside: minus the deepest penetration; outside: the nearest distance;
    // 1e30 for an empty group.
    float DistanceFrom(Tolva_Vector_3 const& xPoint) const;

    // n cuboids as the legacy array stores them (box, then orientation).
    // False when cut short or n cannot fit what is left.
    bool ReadOrientedVolumeArrayFromChunkStream(Tolva_RecordReader& rxIn, unsigned int uCount);
    // False when cut short, a count does not fit what is left or the tree
    // is refused (console line).
    virtual bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const;

private:
    // Calls fnVisit(entry index) for the candidates of the query box, in the
    // tree's delivery order, until it answers false. Leaves past the entry
    // count and null entries are passed over.
    template <class Visit>
    void VisitTreeCandidates(Tolva_Bounding_Box const& xQuery, Visit&& fnVisit) const;
    // Whether fnTest(volume) holds for some entry: the tree's candidates of
    // the query box, else every entry in index order; stops at the first.
    template <class Test>
    bool AnyEntry(Tolva_Bounding_Box const& xQuery, Test&& fnTest) const;

    std::vector<Tolva_Volume*> m_xVolumes;
    bool m_bHasTree = false;
    unsigned int m_uTreeNodes = 0;
    Tolva_Bounding_Box m_xTreeRoot;
    std::vector<signed char> m_xTreeNodeData;
};
