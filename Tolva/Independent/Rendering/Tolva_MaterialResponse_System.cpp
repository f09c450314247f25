#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_MaterialResponse.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

#include <new>

bool Tolva_MaterialResponse_System::s_bMaterialChanged = false;
Tolva_OverrideMaps Tolva_MaterialResponse_System::s_xOverrides;

void Tolva_MaterialResponse::ValidateTextureIDs()
{
    for (unsigned int u = 0; u < kuNumTextures; ++u)
        m_aiTextureSlots[u] = m_auTextureHashes[u] ? Tolva_Texture_Management::FindTexture(m_auTextureHashes[u]) : -1;
}

Tolva_ResourceSet<Tolva_MaterialResponse, unsigned int, 10u>& Tolva_MaterialResponse_System::GetSet()
{
    static Tolva_ResourceSet<Tolva_MaterialResponse, unsigned int, 10u> ls_xMaterials;
    return ls_xMaterials;
}

void Tolva_MaterialResponse_System::Initialise() { Tolva_Chunk_MaterialResponse::RegisterHandlers(); }

void Tolva_MaterialResponse_System::Reset(bool bFull)
{
    s_xOverrides.ClearOverrides();
    if (bFull)
        GetSet().DestroyAllResourceBanks();
}

void Tolva_MaterialResponse_System::Shutdown() { Reset(true); }

Tolva_MaterialResponse* Tolva_MaterialResponse_System::CreateNewMaterial(unsigned int uHash, bool& rbExisted)
{
    Tolva_MaterialResponse* pxMaterial = GetSet().GetResource(uHash);
    rbExisted = pxMaterial != nullptr;
    if (!pxMaterial)
    {
        pxMaterial = new (std::nothrow) Tolva_MaterialResponse;
        if (!pxMaterial)
            return nullptr;
        pxMaterial->m_uHash = uHash;
    }
    if (!GetSet().AddResource(uHash, pxMaterial))
    {
        delete pxMaterial;
        return nullptr;
    }
    return pxMaterial;
}
