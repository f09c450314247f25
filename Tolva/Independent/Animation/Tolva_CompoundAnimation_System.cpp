/*
 * Builds compound animations from a stream record, a prototype or a class hash and files them
 * under a name hash. The three creation routes meet in Store, which settles duplicates, hands the
 * animation to the resource set and registers it with the tag library only once the set has taken
 * it. When a tag query finds nothing, the fallback functor asks the clip library and sends what it
 * finds back through the prototype route, so such a query can add resources. Destruction runs the
 * other way and takes the animation out of both the library and the query cache.
 */
#include "Tolva/Independent/Animation/Tolva_CompoundAnimation_System.h"

#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_CompoundAnimation_Kinds.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"

namespace Tolva_CompoundAnimation_System_Local
{
namespace
{
typedef Tolva_MetaTaggedResource_Library<Tolva_CompoundAnimation>::NotFoundFunctor_Base NotFoundFunctor;
// Before the set and the libraries below, so it outlives them at exit.
Tolva_AbstractClassFactory_CreationFunctor<Tolva_CompoundAnimation_HierarchyAnimFallBackFunctor, NotFoundFunctor> const
    g_xFallBack(NotFoundFunctor::GetClassFactory(), Tolva_CompoundAnimation_HierarchyAnimFallBackFunctor::kuClassHash);
} // namespace
} // namespace Tolva_CompoundAnimation_System_Local

// After the animation system's tag library (same ordering rule as there):
// the set goes first at exit while the library its entries leave still exists.
Tolva_MetaTaggedResource_Library<Tolva_CompoundAnimation> Tolva_CompoundAnimation_System::s_xMetaTaggedResourceLibrary(
    Tolva_Animation_System::s_xMetaTagLibrary);
// Like the library, this outlives the set at exit, because OnCompoundAnimationDestroyed touches
// both.
Tolva_MetaTaggedResource_QueryCache<Tolva_CompoundAnimation> Tolva_CompoundAnimation_System::s_xQueryCache;
Tolva_ResourceSet<Tolva_CompoundAnimation, unsigned int, 9u> Tolva_CompoundAnimation_System::s_xCompoundAnimations;

void Tolva_CompoundAnimation_System::Shutdown()
{
    // The animations go first, so that any that report their destruction still find the library
    // and cache entries they have to remove.
    s_xCompoundAnimations.DestroyAllResourceBanks();
    s_xQueryCache.Clear();
    s_xMetaTaggedResourceLibrary.Clear();
}

// Takes ownership of pxAnimation on each path: it ends up in the set or is deleted. Callers must
// go on with the returned pointer, which can be a different object.
Tolva_CompoundAnimation* Tolva_CompoundAnimation_System::Store(Tolva_CompoundAnimation* pxAnimation, unsigned int uHash)
{
    // A record that could not be read arrives here as null and goes back to the caller as null.
    if (!pxAnimation)
        return nullptr;
    pxAnimation->SetNameHash(uHash);
    if (Tolva_CompoundAnimation* pxStored = s_xCompoundAnimations.GetResource(uHash))
    {
        // Only the bank bit is new; the newcomer was never registered, so
        // deleting it leaves the library alone.
        s_xCompoundAnimations.AddResource(uHash, pxStored);
        delete pxAnimation;
        return pxStored;
    }
    if (!s_xCompoundAnimations.AddResource(uHash, pxAnimation))
    {
        delete pxAnimation;
        return nullptr;
    }
    // Registering comes last, so the failure path above has no library entry to undo.
    s_xMetaTaggedResourceLibrary.Register(uHash, *pxAnimation);
    return pxAnimation;
}

Tolva_CompoundAnimation* Tolva_CompoundAnimation_System::CreateCompoundAnimation(Tolva_Chunk_Stream& rxStream, unsigned int uHash)
{
    return Store(Tolva_CompoundAnimation::CreateFromChunkStream(rxStream), uHash);
}

Tolva_CompoundAnimation* Tolva_CompoundAnimation_System::CreateCompoundAnimation(Tolva_CompoundAnimation const& rxPrototype,
                                                                                 unsigned int uHash)
{
    Tolva_CompoundAnimation* pxAnimation = nullptr;
    if (!Tolva_CompoundAnimation::GetClassFactory().CreateFromPrototype(rxPrototype, pxAnimation))
    {
        // The pointer starts as null, so this delete does nothing unless the factory left an
        // object behind.
        delete pxAnimation;
        return nullptr;
    }
    return Store(pxAnimation, uHash);
}

Tolva_CompoundAnimation* Tolva_CompoundAnimation_System::CreateCompoundAnimation(unsigned int uClassHash, unsigned int uHash)
{
    Tolva_CompoundAnimation* pxAnimation = nullptr;
    if (uClassHash == 0 || !Tolva_CompoundAnimation::GetClassFactory().Create(uClassHash, pxAnimation))
    {
        delete pxAnimation;
        return nullptr;
    }
    return Store(pxAnimation, uHash);
}

void Tolva_CompoundAnimation_System::OnCompoundAnimationDestroyed(Tolva_CompoundAnimation const& rxAnimation)
{
    s_xMetaTaggedResourceLibrary.Unregister(rxAnimation);
    s_xQueryCache.RemoveResource(&rxAnimation);
}

bool Tolva_CompoundAnimation_HierarchyAnimFallBackFunctor::OnResourceNotFound(unsigned int uListHash, TagList const& rxTags,
                                                                               Group& rxOut) const
{
    Tolva_MetaTaggedResource_Library<Tolva_Hierarchy_Anim>::Group xClips;
    // A failed lookup and an empty group both count as not found.
    if (!Tolva_Animation_System::s_xMetaTaggedResourceLibrary.FindResourcesForwarded(uListHash, rxTags, xClips) ||
        xClips.IsEmpty())
    {
        rxOut.Clear();
        return false;
    }
    // Room is made on top of what rxOut already holds, before the first compound is created.
    if (!rxOut.Reserve(rxOut.GetCount() + xClips.GetCount()))
        return false;
    for (Tolva_Hierarchy_Anim const* pxClip : xClips)
    {
        Tolva_CompoundAnimation_HierarchyAnim xPrototype(pxClip->GetNameHash(), 0.0f);
        // The prototype gets the clip's tags before the compound is created, since Store registers
        // the new animation at once.
        Tolva_Collection_Vector<unsigned int>& rxTagsOut = xPrototype.GetMetaTagList();
        if (!rxTagsOut.Reserve(pxClip->GetMetaTagList().GetCount()))
            return false;
        for (unsigned int uTag : pxClip->GetMetaTagList())
            rxTagsOut.PushBack(uTag);
        // If a compound is already stored under the clip's name, that one comes back and joins the
        // group in place of a new one.
        Tolva_CompoundAnimation* pxCompound =
            Tolva_CompoundAnimation_System::CreateCompoundAnimation(xPrototype, pxClip->GetNameHash());
        if (!pxCompound)
            return false;
        rxOut.PushBack(pxCompound);
    }
    return true;
}
