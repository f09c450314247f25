/*
 * Keeps faces and face animations in two hash-keyed resource stores and the characters' handlers
 * in a separate table. The four Create calls all go through CreateIn, which looks the hash up
 * before it makes anything. The stores gain objects there and lose them bank by bank or at
 * Shutdown, while the handler table holds pointers to objects it does not own.
 */
#include "Tolva/Independent/FacialAnimation/Tolva_FacialAnimation_System.h"

#include <memory>
#include <new>

Tolva_ResourceSet<Tolva_FacialAnimation_Face, unsigned int, 10u> Tolva_FacialAnimation_System::s_xFaces;
Tolva_ResourceSet<Tolva_FacialAnimation_FaceAnimation, unsigned int, 10u> Tolva_FacialAnimation_System::s_xFaceAnimations;
Tolva_HashTable<Tolva_FacialAnimation_AnimationHandler> Tolva_FacialAnimation_System::s_xAnimationHandlerContainer(8u);

namespace Tolva_FacialAnimation_System_Local
{
namespace
{
// Both kinds: an existing object joins the current bank; a new one is read
// (when there is a stream) and filed.
template <class T, unsigned int N>
T* CreateIn(Tolva_ResourceSet<T, unsigned int, N>& rxSet, unsigned int uHash, Tolva_Chunk_Stream* pxStream, bool& rbExists)
{
    if (T* pxExisting = rxSet.GetResource(uHash))
    {
        rbExists = true;
        rxSet.AddResource(uHash, pxExisting);
        return pxExisting;
    }
    // Cleared before the steps that can fail, so a null result comes with rbExists false.
    rbExists = false;
    std::unique_ptr<T> pxObject(new (std::nothrow) T());
    // The order matters: an object is filed after its record has been read whole, so a look-up
    // cannot find a damaged one. On a failure here pxObject still owns the object and destroys it.
    if (!pxObject || (pxStream && !pxObject->ReadFromChunkStream(*pxStream)) || !rxSet.AddResource(uHash, pxObject.get()))
        return nullptr;
    // Filed by now, so ownership passes from the pointer to the store.
    return pxObject.release();
}
} // namespace
} // namespace Tolva_FacialAnimation_System_Local

// Leaves both stores alone: loaded faces and animations outlive a Reset.
void Tolva_FacialAnimation_System::Reset() { s_xAnimationHandlerContainer.Internal_Reset(); }

void Tolva_FacialAnimation_System::Shutdown()
{
    s_xAnimationHandlerContainer.Internal_Reset();
    s_xFaces.DestroyAllResourceBanks();
    s_xFaceAnimations.DestroyAllResourceBanks();
}

Tolva_FacialAnimation_Face* Tolva_FacialAnimation_System::CreateFace(unsigned int uHash, bool& rbExists)
{
    return Tolva_FacialAnimation_System_Local::CreateIn(s_xFaces, uHash, nullptr, rbExists);
}

Tolva_FacialAnimation_FaceAnimation* Tolva_FacialAnimation_System::CreateFaceAnimation(unsigned int uHash, bool& rbExists)
{
    return Tolva_FacialAnimation_System_Local::CreateIn(s_xFaceAnimations, uHash, nullptr, rbExists);
}

Tolva_FacialAnimation_Face* Tolva_FacialAnimation_System::CreateFace(unsigned int uHash, Tolva_Chunk_Stream& rxStream, bool& rbExists)
{
    return Tolva_FacialAnimation_System_Local::CreateIn(s_xFaces, uHash, &rxStream, rbExists);
}

Tolva_FacialAnimation_FaceAnimation* Tolva_FacialAnimation_System::CreateFaceAnimation(unsigned int uHash, Tolva_Chunk_Stream& rxStream,
                                                                                      bool& rbExists)
{
    return Tolva_FacialAnimation_System_Local::CreateIn(s_xFaceAnimations, uHash, &rxStream, rbExists);
}

bool Tolva_FacialAnimation_System::AddAnimationHandler(unsigned int uID, Tolva_FacialAnimation_AnimationHandler* pxHandler)
{
    // A null handler is refused before the table is touched.
    return pxHandler && s_xAnimationHandlerContainer.Insert(uID, pxHandler);
}

bool Tolva_FacialAnimation_System::RemoveAnimationHandler(unsigned int uID)
{
    return s_xAnimationHandlerContainer.Erase(uID) != nullptr;
}
