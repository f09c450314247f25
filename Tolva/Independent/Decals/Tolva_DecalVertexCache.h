#pragma once
// Tolva_DecalVertexCache: the last 32 skin vertices unpacked for decal
// clipping, keyed by vertex index and replaced round-robin, so the vertices
// triangles share are unpacked once. Loading a skin or setting a new matrix
// empties it: a cached vertex belongs to one skin and one matrix.
//
// Threads: no shared state; the "ObjectDecal" worker uses its own caches.
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Decals/Tolva_Decal_DecalTriClipper.h"

struct Tolva_DecalSkinSource;

class Tolva_DecalVertexCache
{
public:
    static constexpr uint32_t kuEntries = 32;

    Tolva_DecalVertexCache() { Clear(); }
    void LoadSkin(Tolva_DecalSkinSource const& rxSkin);
    // Local positions to world: the vertex's bone then the world transform.
    void SetMatrix(Tolva_AMatrix4x4 const& rxMatrix);
    // The vertex unpacked (position in both spaces, normal in [0, 1], bone,
    // texture coordinates 0); the index must be within the skin.
    Tolva_DecalClipVertex const& Fetch(uint32_t uIndex);

    uint32_t GetUnpackCount() const { return m_uUnpacks; }

private:
    void Clear();

    Tolva_DecalSkinSource const* m_pxSkin = nullptr;
    Tolva_AMatrix4x4 m_xMatrix;
    uint32_t m_auKeys[kuEntries];
    Tolva_DecalClipVertex m_axVertices[kuEntries];
    uint32_t m_uNext = 0;
    uint32_t m_uUnpacks = 0;
};
