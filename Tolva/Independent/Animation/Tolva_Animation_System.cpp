#include "Tolva/Independent/Animation/Tolva_Animation_System.h"

#include "Tolva/Independent/Animation/Tolva_Hierarchy_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Hierarchy.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_MetaTaggedResource.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <new>

// In this order: the resource sets go first at exit, while the libraries
// their clips leave still exist.
Tolva_MetaTag_Library Tolva_Animation_System::s_xMetaTagLibrary;
Tolva_MetaTaggedResource_Library<Tolva_Hierarchy_Anim> Tolva_Animation_System::s_xMetaTaggedResourceLibrary(
    Tolva_Animation_System::s_xMetaTagLibrary);
Tolva_MetaTaggedResource_QueryCache<Tolva_Hierarchy_Anim> Tolva_Animation_System::s_xQueryCache;
Tolva_ResourceSet<Tolva_Hierarchy_Skin, unsigned int, 10u> Tolva_Animation_System::s_xSkinResourceSet;
Tolva_ResourceSet<Tolva_Hierarchy_Anim, unsigned int, 10u> Tolva_Animation_System::s_xAnimResourceSet;

void Tolva_Animation_System::Initialise()
{
    Tolva_Chunk_Hierarchy::RegisterHandlers();
    Tolva_Chunk_MetaTaggedResource::RegisterHandlers();
}

void Tolva_Animation_System::Shutdown()
{
    s_xAnimResourceSet.DestroyAllResourceBanks();
    s_xSkinResourceSet.DestroyAllResourceBanks();
    s_xQueryCache.Clear();
    s_xMetaTaggedResourceLibrary.Clear();
    s_xMetaTagLibrary.Clear();
    Tolva_MetaTag_RunTime_Library::Clear();
}

bool Tolva_Animation_System::NewSkin(char const* szName, Tolva_Hierarchy_Skin*& rpxOut)
{
    unsigned int const uHash = Tolva_GetHashID(szName);
    if ((rpxOut = s_xSkinResourceSet.GetResource(uHash)) != nullptr)
        return false;
    Tolva_Hierarchy_Skin* pxSkin = Tolva_Hierarchy_System::Project_AllocateSkin();
    if (!pxSkin)
        return false;
    pxSkin->m_uNameHash = uHash;
    if (!AddSkin(pxSkin))
        return false;
    rpxOut = pxSkin;
    return true;
}

bool Tolva_Animation_System::NewAnimation(char const* szName, Tolva_Hierarchy_Anim*& rpxOut)
{
    unsigned int const uHash = Tolva_GetHashID(szName);
    if ((rpxOut = s_xAnimResourceSet.GetResource(uHash)) != nullptr)
        return false;
    Tolva_Hierarchy_Anim* pxAnim = new (std::nothrow) Tolva_Hierarchy_Anim();
    if (!pxAnim)
        return false;
    pxAnim->m_uNameHash = uHash;
    if (!AddAnimation(pxAnim))
        return false;
    rpxOut = pxAnim;
    return true;
}

bool Tolva_Animation_System::AddSkin(Tolva_Hierarchy_Skin* pxSkin)
{
    if (s_xSkinResourceSet.GetResource(pxSkin->m_uNameHash) || !s_xSkinResourceSet.AddResource(pxSkin->m_uNameHash, pxSkin))
    {
        delete pxSkin;
        return false;
    }
    return true;
}

bool Tolva_Animation_System::AddAnimation(Tolva_Hierarchy_Anim* pxAnim)
{
    if (s_xAnimResourceSet.GetResource(pxAnim->m_uNameHash) || !s_xAnimResourceSet.AddResource(pxAnim->m_uNameHash, pxAnim))
    {
        delete pxAnim;
        return false;
    }
    return true;
}

Tolva_Hierarchy_Skin* Tolva_Animation_System::GetSkin(char const* szName)
{
    return s_xSkinResourceSet.GetResource(Tolva_GetHashID(szName));
}

Tolva_Hierarchy_Anim* Tolva_Animation_System::GetAnim(char const* szName)
{
    return s_xAnimResourceSet.GetResource(Tolva_GetHashID(szName));
}

void Tolva_Animation_System::OnAnimDestroyed(Tolva_Hierarchy_Anim const& rxAnim)
{
    s_xMetaTaggedResourceLibrary.Unregister(rxAnim);
    s_xQueryCache.RemoveResource(&rxAnim);
}
