#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cylinder.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"

#include <memory>
#include <new>

namespace Tolva_VolumeGroup_Local
{
namespace
{
// Reads the version word; false (nothing further read) unless it is 0.
bool ReadVersion(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0;
    return rxIn.Read(uVersion) && uVersion == 0;
}

bool ReadBox(Tolva_RecordReader& rxIn, Tolva_Bounding_Box& rxBox)
{
    rxIn.Read(rxBox.minX);
    rxIn.Read(rxBox.maxX);
    rxIn.Read(rxBox.minY);
    rxIn.Read(rxBox.maxY);
    rxIn.Read(rxBox.minZ);
    return rxIn.Read(rxBox.maxZ);
}

void WriteBox(Tolva_Chunk_Stream& rxOut, Tolva_Bounding_Box const& rxBox)
{
    rxOut << rxBox.minX << rxBox.maxX << rxBox.minY << rxBox.maxY << rxBox.minZ << rxBox.maxZ;
}

bool ReadQuat(Tolva_RecordReader& rxIn, Tolva_Quat& rxQuat)
{
    rxIn.Read(rxQuat.x);
    rxIn.Read(rxQuat.y);
    rxIn.Read(rxQuat.z);
    return rxIn.Read(rxQuat.w);
}

void WriteQuat(Tolva_Chunk_Stream& rxOut, Tolva_Quat const& rxQuat)
{
    rxOut << rxQuat.x << rxQuat.y << rxQuat.z << rxQuat.w;
}

Tolva_Volume* MakeVolume(int iClassification)
{
    switch (iClassification)
    {
    case Tolva_Volume::CLASSIFICATION_CUBOID:
        return new (std::nothrow) Tolva_Volume_Cuboid;
    case Tolva_Volume::CLASSIFICATION_SPHERE:
        return new (std::nothrow) Tolva_Volume_Sphere;
    case Tolva_Volume::CLASSIFICATION_CYLINDER:
        return new (std::nothrow) Tolva_Volume_Cylinder;
    default:
        return nullptr;
    }
}
} // namespace
} // namespace Tolva_VolumeGroup_Local

void Tolva_Volume_Cuboid::GetAABB(Tolva_Bounding_Box& rxOut) const
{
    rxOut = Tolva_Bounding_Box::FromOBB(m_xBox, m_xOrientation.GetMatrix(), true);
}

bool Tolva_Volume_Cuboid::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    using namespace Tolva_VolumeGroup_Local;
    if (!ReadVersion(rxIn))
        return rxIn.IsOk();
    return ReadBox(rxIn, m_xBox) && ReadQuat(rxIn, m_xOrientation);
}

void Tolva_Volume_Cuboid::WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const
{
    rxOut << 0u;
    Tolva_VolumeGroup_Local::WriteBox(rxOut, m_xBox);
    Tolva_VolumeGroup_Local::WriteQuat(rxOut, m_xOrientation);
}

void Tolva_Volume_Sphere::GetAABB(Tolva_Bounding_Box& rxOut) const
{
    Tolva_Vector_3 const xRadius(m_fRadius, m_fRadius, m_fRadius);
    rxOut = Tolva_Bounding_Box(m_xCentre - xRadius, m_xCentre + xRadius);
}

bool Tolva_Volume_Sphere::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    using namespace Tolva_VolumeGroup_Local;
    if (!ReadVersion(rxIn))
        return rxIn.IsOk();
    rxIn.Read(m_xCentre);
    rxIn.Read(m_fRadius);
    return ReadQuat(rxIn, m_xOrientation);
}

void Tolva_Volume_Sphere::WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const
{
    rxOut << 0u << m_xCentre << m_fRadius;
    Tolva_VolumeGroup_Local::WriteQuat(rxOut, m_xOrientation);
}

void Tolva_Volume_Cylinder::GetAABB(Tolva_Bounding_Box& rxOut) const
{
    Tolva_Bounding_Box const xLocal(-m_fRadius, m_fRadius, -m_fHeight, 0.0f, -m_fRadius, m_fRadius);
    Tolva_Bounding_Box const xTurned = Tolva_Bounding_Box::FromOBB(xLocal, m_xOrientation.GetMatrix(), false);
    rxOut = Tolva_Bounding_Box(xTurned.GetMin() + m_xBase, xTurned.GetMax() + m_xBase);
}

bool Tolva_Volume_Cylinder::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    using namespace Tolva_VolumeGroup_Local;
    if (!ReadVersion(rxIn))
        return rxIn.IsOk();
    rxIn.Read(m_xBase);
    rxIn.Read(m_fRadius);
    rxIn.Read(m_fHeight);
    return ReadQuat(rxIn, m_xOrientation);
}

void Tolva_Volume_Cylinder::WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const
{
    rxOut << 0u << m_xBase << m_fRadius << m_fHeight;
    Tolva_VolumeGroup_Local::WriteQuat(rxOut, m_xOrientation);
}

void Tolva_VolumeGroup::Clear()
{
    for (Tolva_Volume* pxVolume : m_xVolumes)
        delete pxVolume;
    m_xVolumes.clear();
    m_bHasTree = false;
    m_uTreeNodes = 0;
    m_xTreeRoot = Tolva_Bounding_Box();
    m_xTreeNodeData.clear();
}

Tolva_VolumeGroup& Tolva_VolumeGroup::operator=(Tolva_VolumeGroup&& rxOther) noexcept
{
    if (this != &rxOther)
    {
        Clear();
        m_xVolumes.swap(rxOther.m_xVolumes);
        m_xTreeNodeData.swap(rxOther.m_xTreeNodeData);
        m_bHasTree = rxOther.m_bHasTree;
        m_uTreeNodes = rxOther.m_uTreeNodes;
        m_xTreeRoot = rxOther.m_xTreeRoot;
        rxOther.Clear();
    }
    return *this;
}

void Tolva_VolumeGroup::SetCapacity(unsigned int uCount)
{
    if (m_xVolumes.empty())
        m_xVolumes.assign(uCount, nullptr);
}

void Tolva_VolumeGroup::AddVolume(Tolva_Volume* pxVolume)
{
    if (!pxVolume)
        return;
    for (Tolva_Volume*& rpxEntry : m_xVolumes)
        if (!rpxEntry)
        {
            rpxEntry = pxVolume;
            return;
        }
    m_xVolumes.push_back(pxVolume);
}

void Tolva_VolumeGroup::GetEncompassingAABB(Tolva_Bounding_Box& rxOut) const
{
    rxOut = Tolva_Bounding_Box();
    for (Tolva_Volume const* pxVolume : m_xVolumes)
        if (pxVolume)
        {
            Tolva_Bounding_Box xBox;
            pxVolume->GetAABB(xBox);
            rxOut.Expand(xBox);
        }
}

bool Tolva_VolumeGroup::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    using namespace Tolva_VolumeGroup_Local;
    Clear();
    unsigned int uVersion = 0, uHasTree = 0, uCount = 0;
    if (!rxIn.Read(uVersion))
        return false;
    if (uVersion > s_uCHUNKVERSION)
        return true;
    if (uVersion == 1)
        rxIn.Read(uHasTree);
    // The smallest entry is a null one (4 bytes).
    if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 4))
        return false;
    SetCapacity(uCount);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        int iClassification = 0;
        if (!rxIn.Read(iClassification))
            return false;
        if (iClassification == static_cast<int>(Tolva_Volume::CLASSIFICATION_NONE))
            continue;
        std::unique_ptr<Tolva_Volume> pxVolume(MakeVolume(iClassification));
        if (!pxVolume)
            break;
        if (!pxVolume->ReadFromChunkStream(rxIn))
            return false;
        m_xVolumes[u] = pxVolume.release();
    }
    if (uHasTree & 1u)
    {
        m_bHasTree = true;
        if (!rxIn.Read(m_uTreeNodes) || !ReadBox(rxIn, m_xTreeRoot))
            return false;
        unsigned int const uPairs = m_uTreeNodes / 2 + (m_uTreeNodes & 1u);
        if (!rxIn.HasRoomFor(uPairs, 12))
            return false;
        m_xTreeNodeData.resize(uPairs * 12u);
        if (uPairs && !rxIn.ReadBytes(m_xTreeNodeData.data(), uPairs * 12u))
            return false;
    }
    return rxIn.IsOk();
}

void Tolva_VolumeGroup::WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const
{
    rxOut << s_uCHUNKVERSION << (m_bHasTree ? 1u : 0u) << static_cast<unsigned int>(m_xVolumes.size());
    for (Tolva_Volume const* pxVolume : m_xVolumes)
    {
        if (!pxVolume)
        {
            rxOut << 0u;
            continue;
        }
        rxOut << pxVolume->GetClassification();
        pxVolume->WriteToChunkStream(rxOut);
    }
    if (m_bHasTree)
    {
        rxOut << m_uTreeNodes;
        Tolva_VolumeGroup_Local::WriteBox(rxOut, m_xTreeRoot);
        if (!m_xTreeNodeData.empty())
            rxOut.Write(static_cast<unsigned int>(m_xTreeNodeData.size()), m_xTreeNodeData.data());
    }
}
