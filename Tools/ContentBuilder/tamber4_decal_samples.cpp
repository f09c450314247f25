/*
 * Writes a decal chunk by way of the global decal manager: it builds one material and one set in
 * memory, installs them, lets the chunk writer take them from there and then resets the manager.
 */
#include "Tools/ContentBuilder/tamber4_decal_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Decals.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Manager.h"

namespace Tamber4_DecalSamples
{
void Write(Tolva_Chunk_Stream& out)
{
    constexpr float kfScuffHalfSize = 0.15f;
    Tolva_DecalManager_Material* const pxMaterials = new Tolva_DecalManager_Material[1];
    pxMaterials[0].m_xName = Tolva_String(kszCrateScuff);
    pxMaterials[0].m_uHash = Tolva_GetHashID(kszCrateScuff);
    pxMaterials[0].m_uResponseHash = Tolva_GetHashID(kszCrateScuff);
    Tolva_DecalManager_DecalSet* const pxSets = new Tolva_DecalManager_DecalSet[1];
    pxSets[0].m_xName = Tolva_String(kszCrateScuffs);
    pxSets[0].m_uHash = Tolva_GetHashID(kszCrateScuffs);
    // The set refers to its material by hash, so this must equal the material's m_uHash.
    pxSets[0].m_uMaterialHash = Tolva_GetHashID(kszCrateScuff);
    pxSets[0].m_bRandomRotation = false;
    pxSets[0].m_xDecals.resize(2);
    for (Tolva_DecalManager_DecalSetEntry& rxEntry : pxSets[0].m_xDecals)
        rxEntry.m_fSizeA = rxEntry.m_fSizeB = kfScuffHalfSize;
    pxSets[0].m_xDecals[1].m_iFlags = 1; // the second mark flipped in U
    Tolva_Decal_Manager::SetMaterialsAndSets(pxMaterials, 1, pxSets, 1);
    // Create is given only the stream, so the tables must be installed before it and reset only
    // after it.
    Tolva_Chunk_Decals::Create(out);
    Tolva_Decal_Manager::Reset();
}
} // namespace Tamber4_DecalSamples
