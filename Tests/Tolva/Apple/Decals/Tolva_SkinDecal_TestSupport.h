#pragma once
// Creation parameters of a skin decal over the unit cube: a box around
// (0.5, 0.5, 0.5) reaching 0.5 along x and y, projected along +z with depth
// 1, identity world and one identity bone, one skin in slot 0.
//
// Threads: the test's thread.
#include <cstdint>

#include "Tolva/Independent/Decals/Tolva_ObjectDecal_Instance.h"

namespace tolva_skindecal_testsupport
{
inline Tolva_ObjectDecal_CreationParams UnitCubeDecal(Tolva_DecalSkinSource const& rxSkin, uint32_t uMaterial,
                                                      uintptr_t uAnimation = 0x100)
{
    Tolva_ObjectDecal_CreationParams xParams;
    xParams.m_pxAnimation = reinterpret_cast<Tolva_Animation const*>(uAnimation);
    xParams.m_xBox.m_xCentre = Tolva_Vector_3(0.5f, 0.5f, 0.5f);
    xParams.m_xBox.m_xAxisU = Tolva_Vector_3(1, 0, 0);
    xParams.m_xBox.m_xAxisV = Tolva_Vector_3(0, 1, 0);
    xParams.m_xBox.m_xProjection = Tolva_Vector_3(0, 0, 1);
    xParams.m_xBox.m_fExtentU = xParams.m_xBox.m_fExtentV = 0.5f;
    xParams.m_xBox.m_fDepth = 1.0f;
    xParams.m_xBones.resize(1);
    xParams.m_uMaterialID = uMaterial;
    xParams.m_apxSkins[0] = &rxSkin;
    return xParams;
}
}  // namespace tolva_skindecal_testsupport
