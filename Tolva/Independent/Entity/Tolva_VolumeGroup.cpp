/*
 * Stores a group of cuboid, sphere and cylinder volumes, with an optional tree, and moves it to
 * and from a chunk stream. Each stored entry is a kind word followed by the volume's own versioned
 * record, and the tree comes after the last entry. Reading starts by emptying the group, creates
 * the volume that each kind word names and lets it read its own fields. Readers and writers must
 * agree on field order, since nothing in the stream names a field.
 */
#include "Tolva/Independent/Entity/Tolva_VolumeGroup.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Maths/Tolva_LBAABB_Tree.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <new>

namespace Tolva_VolumeGroup_Local
{
namespace
{
constexpr unsigned int kuVolumeVersion = 0;

// Reads the version and, for version 0, the fields into a copy that is kept
// only when they all arrived.
template <class T, class F>
bool ReadVersioned(Tolva_RecordReader& rxIn, T& rxVolume, F const& fnFields)
{
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion))
        return false;
    // Another version is no error: the volume keeps the values it already had.
    if (uVersion != kuVolumeVersion)
        return true;
    T xRead(rxVolume);
    fnFields(xRead);
    // The results of the single reads are not looked at, so this check covers them all. A cylinder
    // record that ends after its radius fails here and leaves the volume unchanged.
    if (!rxIn.IsOk())
        return false;
    rxVolume = xRead;
    return true;
}
} // namespace
} // namespace Tolva_VolumeGroup_Local

bool Tolva_Volume_Cuboid::ReadFromRecord(Tolva_RecordReader& rxIn)
{
    // The lambda fills the copy it is handed, not this object, in the order WriteToChunkStream
    // writes.
    return Tolva_VolumeGroup_Local::ReadVersioned(rxIn, *this, [&](Tolva_Volume_Cuboid& rx) {
        rxIn.Read(rx.m_xBox);
        rxIn.Read(rx.m_xOrientation);
    });
}

void Tolva_Volume_Cuboid::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << Tolva_VolumeGroup_Local::kuVolumeVersion << m_xBox << m_xOrientation;
}

bool Tolva_Volume_Sphere::ReadFromRecord(Tolva_RecordReader& rxIn)
{
    return Tolva_VolumeGroup_Local::ReadVersioned(rxIn, *this, [&](Tolva_Volume_Sphere& rx) {
        rxIn.Read(rx.m_xCentre);
        rxIn.Read(rx.m_fRadius);
        rxIn.Read(rx.m_xOrientation);
    });
}

void Tolva_Volume_Sphere::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << Tolva_VolumeGroup_Local::kuVolumeVersion << m_xCentre << m_fRadius << m_xOrientation;
}

bool Tolva_Volume_Cylinder::ReadFromRecord(Tolva_RecordReader& rxIn)
{
    return Tolva_VolumeGroup_Local::ReadVersioned(rxIn, *this, [&](Tolva_Volume_Cylinder& rx) {
        rxIn.Read(rx.m_xBase);
        rxIn.Read(rx.m_fRadius);
        rxIn.Read(rx.m_fHeight);
        rxIn.Read(rx.m_xOrientation);
    });
}

void Tolva_Volume_Cylinder::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // A change of these fields or their order has to be made in ReadFromRecord too, together with
    // the version.
    rxStream << Tolva_VolumeGroup_Local::kuVolumeVersion << m_xBase << m_fRadius << m_fHeight << m_xOrientation;
}

Tolva_VolumeGroup::Tolva_VolumeGroup() = default;

// Defined here, where the included header makes Tolva_LBAABB_Tree a complete type, which deleting
// the tree requires.
Tolva_VolumeGroup::~Tolva_VolumeGroup() = default;

void Tolva_VolumeGroup::Clear()
{
    m_xVolumes.clear();
    m_pxTree.reset();
}

void Tolva_VolumeGroup::SetCapacity(unsigned int uCount)
{
    // Makes empty slots, not just reserved memory, and does nothing once the list has entries.
    if (m_xVolumes.empty())
        m_xVolumes.resize(uCount);
}

void Tolva_VolumeGroup::AddVolume(Tolva_Volume* pxVolume)
{
    // Takes ownership and fills the first empty slot. After SetCapacity(3), three volumes land in
    // slots 0 to 2 and a fourth is appended.
    for (std::unique_ptr<Tolva_Volume>& rxEntry : m_xVolumes)
        if (!rxEntry)
        {
            rxEntry.reset(pxVolume);
            return;
        }
    m_xVolumes.emplace_back(pxVolume);
}

void Tolva_VolumeGroup::Copy(Tolva_VolumeGroup const* pxOther)
{
    m_xVolumes.clear();
    if (!pxOther || pxOther == this)
        return;
    SetCapacity(pxOther->GetNumVolumes());
    // Empty slots of the source are skipped, not closed up, so each copy keeps its index.
    for (unsigned int u = 0; u < pxOther->GetNumVolumes(); ++u)
        if (Tolva_Volume const* pxVolume = pxOther->GetVolume(u))
            m_xVolumes[u].reset(pxVolume->Duplicate());
}

bool Tolva_VolumeGroup::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Clear();
    bool bHasTree = false;
    {
        // The record reader lives only in this block; the tree below is read from rxStream itself.
        Tolva_RecordReader xIn(rxStream);
        unsigned int uVersion = 0, uTree = 0, uCount = 0;
        if (!xIn.Read(uVersion))
            return false;
        if (uVersion > s_uCHUNKVERSION)
            return true;
        // A version 0 record has no tree word: uTree stays 0 and no tree is read.
        if (uVersion == 1 && !xIn.Read(uTree))
            return false;
        bHasTree = (uTree & 1u) != 0;
        // An entry is at least its kind word.
        if (!xIn.Read(uCount) || !xIn.HasRoomFor(uCount, 4))
        {
            Tolva_CommandConsole::Printf("Volume group: the volume count cannot be right; the group is empty");
            return false;
        }
        SetCapacity(uCount);
        for (unsigned int u = 0; u < uCount; ++u)
        {
            int iKind = 0;
            if (!xIn.Read(iKind))
                break;
            Tolva_Volume* pxVolume = nullptr;
            if (iKind == Tolva_Volume::CLASSIFICATION_NONE)
                continue;
            if (iKind == Tolva_Volume::CLASSIFICATION_CUBOID)
                pxVolume = new (std::nothrow) Tolva_Volume_Cuboid;
            else if (iKind == Tolva_Volume::CLASSIFICATION_SPHERE)
                pxVolume = new (std::nothrow) Tolva_Volume_Sphere;
            else if (iKind == Tolva_Volume::CLASSIFICATION_CYLINDER)
                pxVolume = new (std::nothrow) Tolva_Volume_Cylinder;
            else
                return true; // an unknown kind ends the entries
            // The slot owns the volume before its fields are read, so a failed read cannot leak
            // it.
            m_xVolumes[u].reset(pxVolume);
            if (!pxVolume || !pxVolume->ReadFromRecord(xIn))
                break;
        }
        if (!xIn.IsOk())
        {
            Clear();
            return false;
        }
    }
    if (bHasTree)
    {
        m_pxTree.reset(new (std::nothrow) Tolva_LBAABB_Tree);
        // A tree that cannot be read discards the volumes as well, so a false result leaves the
        // group empty.
        if (!m_pxTree || !m_pxTree->ReadTreeAndNodesFromChunkStream(rxStream))
        {
            Clear();
            return false;
        }
    }
    return true;
}

void Tolva_VolumeGroup::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << s_uCHUNKVERSION << (m_pxTree ? 1u : 0u) << GetNumVolumes();
    for (std::unique_ptr<Tolva_Volume> const& rxVolume : m_xVolumes)
    {
        if (!rxVolume)
        {
            // An empty slot still writes a kind word, which keeps the number of entries equal to
            // the count written above.
            rxStream << 0u;
            continue;
        }
        rxStream << rxVolume->GetClassification();
        rxVolume->WriteToChunkStream(rxStream);
    }
    if (m_pxTree)
        m_pxTree->WriteTreeAndNodesToChunkStream(rxStream, Tolva_Vector_3());
}
