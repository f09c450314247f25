#include "Tolva/Independent/Animation/Tolva_CompoundAnimation.h"

#include "Tolva/Independent/Animation/Tolva_Animation_HashListRecord.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_CompoundAnimation_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

// After the animation system's tag library (same ordering rule as there):
// the set goes first at exit while the library its entries leave still exists.
Tolva_MetaTaggedResource_Library<Tolva_CompoundAnimation> Tolva_CompoundAnimation_System::s_xMetaTaggedResourceLibrary(
    Tolva_Animation_System::s_xMetaTagLibrary);
Tolva_MetaTaggedResource_QueryCache<Tolva_CompoundAnimation> Tolva_CompoundAnimation_System::s_xQueryCache;
Tolva_ResourceSet<Tolva_CompoundAnimation, unsigned int, 8u> Tolva_CompoundAnimation_System::s_xCompoundAnimations;

namespace Tolva_CompoundAnimation_Local
{
namespace
{
Tolva_AbstractClassFactory_CreationFunctor<Tolva_CompoundAnimation> const g_xFunctor(
    Tolva_CompoundAnimation::GetClassFactory(), Tolva_CompoundAnimation::kuClassHash);
} // namespace
} // namespace Tolva_CompoundAnimation_Local

Tolva_CompoundAnimation::Tolva_CompoundAnimation(Tolva_CompoundAnimation const& rxOther) : m_uNameHash(rxOther.m_uNameHash)
{
    for (unsigned int uTag : rxOther.m_xMetaTags)
        m_xMetaTags.PushBack(uTag);
    for (unsigned int uClip : rxOther.m_xClips)
        m_xClips.PushBack(uClip);
}

Tolva_CompoundAnimation::~Tolva_CompoundAnimation() { Tolva_CompoundAnimation_System::OnCompoundAnimationDestroyed(*this); }

Tolva_AbstractClassFactory<Tolva_CompoundAnimation>& Tolva_CompoundAnimation::GetClassFactory()
{
    static Tolva_AbstractClassFactory<Tolva_CompoundAnimation> ls_xFactory;
    return ls_xFactory;
}

bool Tolva_CompoundAnimation::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uUnused = 0;
    return Tolva_ReadHashListRecord(rxStream, kuVersion, uUnused, m_xMetaTags) &&
           Tolva_ReadHashListRecord(rxStream, kuVersion, uUnused, m_xClips);
}

bool Tolva_CompoundAnimation::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_WriteHashListRecord(rxStream, kuVersion, 0, m_xMetaTags);
    Tolva_WriteHashListRecord(rxStream, kuVersion, 0, m_xClips);
    return true;
}

void Tolva_CompoundAnimation_System::Shutdown()
{
    s_xCompoundAnimations.DestroyAllResourceBanks();
    s_xQueryCache.Clear();
    s_xMetaTaggedResourceLibrary.Clear();
}

Tolva_CompoundAnimation* Tolva_CompoundAnimation_System::CreateCompoundAnimation(Tolva_Chunk_Stream& rxStream, unsigned int uHash)
{
    Tolva_CompoundAnimation* pxAnimation = nullptr;
    bool const bRead = Tolva_CompoundAnimation::GetClassFactory().CreateFromChunkStream(rxStream, pxAnimation);
    if (!pxAnimation)
        return nullptr;
    pxAnimation->m_uNameHash = uHash;
    if (!bRead || s_xCompoundAnimations.GetResource(uHash) || !s_xCompoundAnimations.AddResource(uHash, pxAnimation))
    {
        delete pxAnimation;
        return nullptr;
    }
    s_xMetaTaggedResourceLibrary.Register(uHash, *pxAnimation);
    return pxAnimation;
}

void Tolva_CompoundAnimation_System::OnCompoundAnimationDestroyed(Tolva_CompoundAnimation const& rxAnimation)
{
    s_xMetaTaggedResourceLibrary.Unregister(rxAnimation);
    s_xQueryCache.RemoveResource(&rxAnimation);
}
