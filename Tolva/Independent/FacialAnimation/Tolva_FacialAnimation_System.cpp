#include "Tolva/Independent/FacialAnimation/Tolva_FacialAnimation_System.h"

#include "Tolva/Independent/Animation/Tolva_Animation_HashListRecord.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <memory>
#include <new>

Tolva_ResourceSet<Tolva_FacialAnimation_Face, unsigned int, 6u> Tolva_FacialAnimation_System::s_xFaces;
Tolva_ResourceSet<Tolva_FacialAnimation_FaceAnimation, unsigned int, 8u> Tolva_FacialAnimation_System::s_xFaceAnimations;

namespace Tolva_FacialAnimation_System_Local
{
namespace
{
// Both kinds: refuse a taken hash, read, file.
template <class T, unsigned int N>
T* CreateIn(Tolva_ResourceSet<T, unsigned int, N>& rxSet, unsigned int uHash, Tolva_Chunk_Stream& rxStream, bool& rbExists)
{
    rbExists = rxSet.GetResource(uHash) != nullptr;
    if (rbExists)
        return nullptr;
    std::unique_ptr<T> pxObject(new (std::nothrow) T());
    if (!pxObject || !pxObject->ReadFromChunkStream(rxStream) || !rxSet.AddResource(uHash, pxObject.get()))
        return nullptr;
    return pxObject.release();
}
} // namespace
} // namespace Tolva_FacialAnimation_System_Local

void Tolva_FacialAnimation_System::Shutdown()
{
    s_xFaces.DestroyAllResourceBanks();
    s_xFaceAnimations.DestroyAllResourceBanks();
}

Tolva_FacialAnimation_Face* Tolva_FacialAnimation_System::CreateFace(unsigned int uHash, Tolva_Chunk_Stream& rxStream, bool& rbExists)
{
    return Tolva_FacialAnimation_System_Local::CreateIn(s_xFaces, uHash, rxStream, rbExists);
}

Tolva_FacialAnimation_FaceAnimation* Tolva_FacialAnimation_System::CreateFaceAnimation(unsigned int uHash, Tolva_Chunk_Stream& rxStream,
                                                                                      bool& rbExists)
{
    return Tolva_FacialAnimation_System_Local::CreateIn(s_xFaceAnimations, uHash, rxStream, rbExists);
}

bool Tolva_FacialAnimation_Face::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    return Tolva_ReadHashListRecord(rxStream, kuVersion, m_uFlags, m_xShapes);
}

bool Tolva_FacialAnimation_Face::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_WriteHashListRecord(rxStream, kuVersion, m_uFlags, m_xShapes);
    return true;
}

bool Tolva_FacialAnimation_FaceAnimation::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0, uCount = 0;
    if (!xIn.Read(uVersion) || uVersion != kuVersion || !xIn.Read(m_fLength) || !xIn.Read(uCount) ||
        !xIn.HasRoomFor(uCount, 12) || !m_xKeys.Reserve(uCount))
        return false;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Key xKey{};
        if (!xIn.Read(xKey.m_fTime) || !xIn.Read(xKey.m_uShape) || !xIn.Read(xKey.m_fWeight))
            return false;
        m_xKeys.PushBack(xKey);
    }
    return true;
}

bool Tolva_FacialAnimation_FaceAnimation::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion << m_fLength << m_xKeys.GetCount();
    for (Key const& rxKey : m_xKeys)
        rxStream << rxKey.m_fTime << rxKey.m_uShape << rxKey.m_fWeight;
    return true;
}
