#pragma once
// Tolva_VolumeGroup: an owning list of shape volumes (entries may be null)
// that together make one region, with the compressed bounds tree its record
// may carry (kept as stored).
//
// Record: u32 version (1; 0 has no has-tree word; above 1 leaves the group
// empty), u32 has-tree, u32 count, per entry an i32 classification and that
// kind's record (0: a null entry; an unknown kind ends the entries), then
// with has-tree the tree: u32 node count, root box (six floats) and
// (count + 1) / 2 x 12 bytes.
//
//   Tolva_VolumeGroup xGroup;
//   xGroup.AddVolume(new Tolva_Volume_Sphere);
//
// Threads: the owner's.
#include "Tolva/Independent/Core/Tolva_Bounds.h"

#include <utility>
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;
class Tolva_Volume;

class Tolva_VolumeGroup
{
public:
    static constexpr unsigned int s_uCHUNKVERSION = 1;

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
    unsigned int GetNumVolumes() const { return static_cast<unsigned int>(m_xVolumes.size()); }
    Tolva_Volume const* GetVolume(unsigned int uIndex) const { return uIndex < m_xVolumes.size() ? m_xVolumes[uIndex] : nullptr; }
    // The empty box grown by every volume's box.
    void GetEncompassingAABB(Tolva_Bounding_Box& rxOut) const;
    bool HasTree() const { return m_bHasTree; }

    // False when cut short or a count does not fit what is left.
    virtual bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const;

private:
    std::vector<Tolva_Volume*> m_xVolumes;
    bool m_bHasTree = false;
    unsigned int m_uTreeNodes = 0;
    Tolva_Bounding_Box m_xTreeRoot;
    std::vector<signed char> m_xTreeNodeData;
};
