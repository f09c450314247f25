/*
 * Unpacks skin vertices on demand and keeps the latest ones, so that Fetch repeats no work for
 * shared vertices. LoadSkin and SetMatrix must both come before the first Fetch, and each empties
 * the cache.
 */
#include "Tolva/Independent/Decals/Tolva_DecalVertexCache.h"

#include "Tolva/Independent/Decals/Tolva_DecalSkinSource.h"

namespace
{
constexpr uint32_t kuNoKey = 0xFFFFFFFFu;
}

void Tolva_DecalVertexCache::Clear()
{
    for (uint32_t& ru : m_auKeys)
        ru = kuNoKey;
    m_uNext = 0;
}

void Tolva_DecalVertexCache::LoadSkin(Tolva_DecalSkinSource const& rxSkin)
{
    // Keeps only a pointer, so the skin must stay alive while vertices are fetched.
    m_pxSkin = &rxSkin;
    Clear();
}

void Tolva_DecalVertexCache::SetMatrix(Tolva_AMatrix4x4 const& rxMatrix)
{
    m_xMatrix = rxMatrix;
    Clear();
}

Tolva_DecalClipVertex const& Tolva_DecalVertexCache::Fetch(uint32_t uIndex)
{
    for (uint32_t u = 0; u < kuEntries; ++u)
        if (m_auKeys[u] == uIndex)
            return m_axVertices[u];

    ++m_uUnpacks;
    Tolva_DecalSkinVertex const& rxIn = m_pxSkin->m_pxVertices[uIndex];
    // A miss overwrites the oldest slot, so a returned reference holds its vertex only until 32
    // further misses or so many slots are reused.
    Tolva_DecalClipVertex& rxOut = m_axVertices[m_uNext];
    m_auKeys[m_uNext] = uIndex;
    m_uNext = (m_uNext + 1) % kuEntries;

    float afLocal[3];
    // Maps 0..65535 onto offset..offset + scale for each axis.
    for (int i = 0; i < 3; ++i)
        afLocal[i] = float(rxIn.m_auPosition[i]) * (1.0f / 65535.0f) * m_pxSkin->m_afUnpackScale[i] +
                     m_pxSkin->m_afUnpackOffset[i];
    rxOut.m_xLocal = Tolva_Vector_3(afLocal[0], afLocal[1], afLocal[2]);
    rxOut.m_xWorld = Tolva_Vector_3(m_xMatrix.TransformPoint(Tolva_AVector3(rxOut.m_xLocal)));
    uint32_t const uNormal = rxIn.m_uPackedNormal;
    rxOut.m_xNormal = Tolva_Vector_3(float(uNormal & 0x3FFu), float((uNormal >> 10) & 0x3FFu),
                                     float((uNormal >> 20) & 0x3FFu)) *
                      (1.0f / 1023.0f);
    rxOut.m_uBone = rxIn.m_auBones[0];
    rxOut.m_fU = 0.0f;
    rxOut.m_fV = 0.0f;
    return rxOut;
}
