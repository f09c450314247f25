#pragma once
// Shape volumes and volume groups: regions of the world marked with simple
// solids. A volume is an oriented box (Tolva_Volume_Cuboid), a sphere
// (Tolva_Volume_Sphere) or an upright cylinder (Tolva_Volume_Cylinder); a
// group owns several and may carry a box tree over them from level data.
// So far the kinds hold their fields and their stored records; the
// geometric queries are still to be built here.
//
// Stored records (u32 version 0 each, floats):
//   cuboid   box (min x, max x, min y, max y, min z, max z), orientation (x, y, z, w)
//   sphere   centre, radius, orientation
//   cylinder base position, radius, height, orientation
//   group    u32 version (1; 0 has no tree word), u32 has-tree, u32 count,
//            per entry an i32 kind (1 cuboid, 2 sphere, 3 cylinder) and its
//            record or 0 for none, then the tree record when present.
// A volume record of another version keeps the volume's fields; a group of
// a version above 1 reads as empty; an unknown kind ends the entries.
//
//   Tolva_VolumeGroup xClip;
//   xClip.AddVolume(new Tolva_Volume_Cuboid(xBox, xOrientation));
//
// Threads: one thread at a time per group.
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <memory>
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_LBAABB_Tree;
class Tolva_RecordReader;

class Tolva_Volume
{
public:
    enum CLASSIFICATION : unsigned int
    {
        CLASSIFICATION_NONE = 0,
        CLASSIFICATION_CUBOID = 1,
        CLASSIFICATION_SPHERE = 2,
        CLASSIFICATION_CYLINDER = 3,
    };
    virtual ~Tolva_Volume() = default;
    virtual unsigned int GetClassification() const = 0;
    Tolva_Quat& GetVolumeOrient() { return m_xOrientation; }
    // A new volume of the same kind with equal fields (the caller owns it).
    virtual Tolva_Volume* Duplicate() const = 0;
    // False when the record is cut short (the fields then are as before).
    virtual bool ReadFromRecord(Tolva_RecordReader& rxIn) = 0;
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const = 0;

protected:
    Tolva_Quat m_xOrientation;
};

class Tolva_Volume_Cuboid final : public Tolva_Volume
{
public:
    Tolva_Volume_Cuboid() = default;
    Tolva_Volume_Cuboid(Tolva_Bounding_Box const& xBox, Tolva_Quat const& xOrientation) : m_xBox(xBox)
    {
        m_xOrientation = xOrientation;
    }
    unsigned int GetClassification() const override { return CLASSIFICATION_CUBOID; }
    Tolva_Volume* Duplicate() const override { return new Tolva_Volume_Cuboid(*this); }
    bool ReadFromRecord(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    Tolva_Bounding_Box const& GetVolumeBox() const { return m_xBox; }

private:
    Tolva_Bounding_Box m_xBox{-1.5f, 1.5f, -1.5f, 1.5f, -1.5f, 1.5f};
};

class Tolva_Volume_Sphere final : public Tolva_Volume
{
public:
    unsigned int GetClassification() const override { return CLASSIFICATION_SPHERE; }
    Tolva_Volume* Duplicate() const override { return new Tolva_Volume_Sphere(*this); }
    bool ReadFromRecord(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Tolva_Vector_3 m_xCentre;
    float m_fRadius = 1.0f;
};

class Tolva_Volume_Cylinder final : public Tolva_Volume
{
public:
    unsigned int GetClassification() const override { return CLASSIFICATION_CYLINDER; }
    Tolva_Volume* Duplicate() const override { return new Tolva_Volume_Cylinder(*this); }
    bool ReadFromRecord(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Tolva_Vector_3 m_xBase;
    float m_fRadius = 1.0f;
    float m_fHeight = 1.0f;
};

class Tolva_VolumeGroup
{
public:
    static constexpr unsigned int s_uCHUNKVERSION = 1;

    Tolva_VolumeGroup();
    virtual ~Tolva_VolumeGroup();
    Tolva_VolumeGroup(Tolva_VolumeGroup const&) = delete;
    Tolva_VolumeGroup& operator=(Tolva_VolumeGroup const&) = delete;

    // Destroys every volume and the tree.
    void Clear();
    // Only on an empty group: n empty entries.
    void SetCapacity(unsigned int uCount);
    // Takes ownership; fills the first empty entry or grows by one.
    virtual void AddVolume(Tolva_Volume* pxVolume);
    // This group becomes a copy of the other's volumes (not its tree).
    void Copy(Tolva_VolumeGroup const* pxOther);

    unsigned int GetNumVolumes() const { return static_cast<unsigned int>(m_xVolumes.size()); }
    Tolva_Volume const* GetVolume(unsigned int uIndex) const
    {
        return uIndex < m_xVolumes.size() ? m_xVolumes[uIndex].get() : nullptr;
    }
    bool HasTree() const { return m_pxTree != nullptr; }

    // Reads a group record (the group is cleared first). False when it is
    // damaged or cut short; the group is then empty.
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

private:
    std::vector<std::unique_ptr<Tolva_Volume>> m_xVolumes;
    std::unique_ptr<Tolva_LBAABB_Tree> m_pxTree;
};
