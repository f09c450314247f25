// Object decals from decal templates: a set's (or a placed) template, its
// decal material and the animation's skins and pose become the creation
// parameters the worker clips the skins with.
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ModelSpaceTransforms.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Manager.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Properties.h"
#include "Tolva/Independent/Decals/Tolva_Decal_System.h"
#include "Tolva/Independent/Decals/Tolva_ObjectDecal_Instance.h"
#include "Tolva/Independent/Decals/Tolva_ObjectDecal_System.h"

#include <vector>

namespace
{
// The box the template covers at the placed decal: first axis x scale x
// size A, second axis x scale x size B, projection axis x scale x depth,
// all half sizes; the template's texture rectangle.
Tolva_DecalBox ObjectDecalFromSet_Box(Tolva_Decal_CreationParams const& rxPlaced)
{
    Tolva_Decal_Template const& rxTemplate = *rxPlaced.m_pxTemplate;
    Tolva_DecalBox xBox;
    xBox.m_xCentre = rxPlaced.m_xPosition;
    xBox.m_xAxisU = rxPlaced.m_xOrientation.GetColumn(0);
    xBox.m_xAxisV = rxPlaced.m_xOrientation.GetColumn(1);
    xBox.m_xProjection = rxPlaced.m_xOrientation.GetColumn(2);
    xBox.m_fExtentU = rxPlaced.m_fScale * rxTemplate.m_fSizeA;
    xBox.m_fExtentV = rxPlaced.m_fScale * rxTemplate.m_fSizeB;
    xBox.m_fDepth = rxPlaced.m_fScale * rxTemplate.m_fDepth;
    xBox.m_afRect[0] = rxTemplate.m_fUOrigin;
    xBox.m_afRect[1] = rxTemplate.m_fVOrigin;
    xBox.m_afRect[2] = rxTemplate.m_fUExtent;
    xBox.m_afRect[3] = rxTemplate.m_fVExtent;
    return xBox;
}

// The skin's bones as posed now (after the skin's inverse rest pose), as
// row-convention matrices taking the skin's own space to the animation's.
void ObjectDecalFromSet_Bones(Tolva_Animation const& rxAnimation, std::vector<Tolva_AMatrix4x4>& raxOut)
{
    constexpr unsigned int kuFloats = Tolva_Animation_ModelSpaceTransforms::kuFloatsPerBone;
    unsigned int const uBones = rxAnimation.GetBoneCount();
    std::vector<float> afData(size_t(uBones) * kuFloats);
    if (uBones > 0)
        Tolva_Animation_ModelSpaceTransforms::FillRenderBoneData(afData.data(), rxAnimation, false);
    raxOut.resize(uBones);
    for (unsigned int b = 0; b < uBones; ++b)
    {
        // Row i holds element i of each of the transform's rows: the transpose.
        float const* const pf = afData.data() + size_t(b) * kuFloats;
        raxOut[b] = Tolva_AMatrix4x4(Tolva_AVector4(pf[0], pf[4], pf[8], 0.0f), Tolva_AVector4(pf[1], pf[5], pf[9], 0.0f),
                                     Tolva_AVector4(pf[2], pf[6], pf[10], 0.0f),
                                     Tolva_AVector4(pf[3], pf[7], pf[11], 1.0f));
    }
}
}  // namespace

void Tolva_ObjectDecal_System::AddDecalFromSet(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection,
                                               Tolva_DecalSet_Properties const& rxProperties,
                                               Tolva_Animation& rxAnimation)
{
    ++s_uSetDecalRequests;
    AddDecal(Tolva_Decal_CreationParams(rxPosition, rxDirection, rxProperties), rxAnimation);
}

uint32_t Tolva_ObjectDecal_System::GetMaterialForDecalMaterial(uint32_t uResponseHash, float fFadeIn, float fFadeOut,
                                                               float fLifetime)
{
    for (uint32_t u = 0;; ++u)
    {
        Tolva_ObjectDecal_Material const* const pxMaterial = GetMaterial(u);
        if (!pxMaterial)
            break;
        if (pxMaterial->m_uMaterialHash == uResponseHash && pxMaterial->m_afDurations[0] == fFadeIn &&
            pxMaterial->m_afDurations[1] == fFadeOut && pxMaterial->m_afDurations[2] == fLifetime)
            return u;
    }
    Tolva_ObjectDecal_Material xMaterial;
    xMaterial.m_uMaterialHash = uResponseHash;
    xMaterial.m_afDurations[0] = fFadeIn;
    xMaterial.m_afDurations[1] = fFadeOut;
    xMaterial.m_afDurations[2] = fLifetime;
    return AddMaterial(xMaterial);
}

Tolva_ObjectDecal_Instance* Tolva_ObjectDecal_System::AddDecal(Tolva_Decal_CreationParams const& rxPlaced,
                                                               Tolva_Animation const& rxAnimation)
{
    if (!rxPlaced.m_pxTemplate)
        return nullptr;
    Tolva_Decal_Material const* const pxDecalMaterial =
        Tolva_Decal_System::Project_GetDecalMaterial(static_cast<uint32_t>(rxPlaced.m_pxTemplate->m_iMaterialIndex));
    if (rxPlaced.m_pxTemplate->m_iMaterialIndex < 0 || !pxDecalMaterial || pxDecalMaterial->m_uResponseHash == 0)
        return nullptr;
    Tolva_Hierarchy_Skin const* const pxFirstSkin = rxAnimation.GetSkin();
    if (!pxFirstSkin || pxFirstSkin->m_iNumRecords != 0)
        return nullptr;

    Tolva_ObjectDecal_CreationParams xParams;
    xParams.m_pxAnimation = &rxAnimation;
    xParams.m_xBox = ObjectDecalFromSet_Box(rxPlaced);
    xParams.m_xWorld = Tolva_AMatrix4x4(rxAnimation.GetOrientation(), rxAnimation.GetPosition());
    ObjectDecalFromSet_Bones(rxAnimation, xParams.m_xBones);
    xParams.m_uMaterialID = GetMaterialForDecalMaterial(pxDecalMaterial->m_uResponseHash, pxDecalMaterial->m_fFadeIn,
                                                        pxDecalMaterial->m_fFadeOut, pxDecalMaterial->m_fLifetime);
    for (uint32_t uSlot = 0; uSlot < Tolva_ObjectDecal_CreationParams::kuMaxSkins; ++uSlot)
        if (Tolva_Hierarchy_Skin const* const pxSkin = rxAnimation.GetSkinSlot(uSlot))
            xParams.m_apxSkins[uSlot] = Platform_GetSkinSource(*pxSkin);
    if (!xParams.m_apxSkins[0])
        return nullptr;
    return CreateDecal(xParams);
}
