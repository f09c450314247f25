#pragma once
// Tolva_DecalBuffer_Trilist: one decal material's buffer of clipped decal
// strips. A ring of strip records over a vertex ring and an index array;
// a new strip drops the oldest ones (or compacts the indices) until it
// fits. Buffers chain, one per material.
//
//   Tolva_DecalBuffer_Trilist xBuffer(pxTemplate, 6, nullptr);
//   xBuffer.AddStrip_Internal(6);          // false: refused (see below)
//   xBuffer.RemoveFadedDecals();
//
// A strip of fewer than 3 vertices has no triangle, and one larger than the
// buffer can never fit: both are refused, as is every strip of a buffer
// whose material gives it no capacity.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>
#include <memory>

struct Tolva_Decal_Template;

struct Tolva_Decal_Vertex
{
    Tolva_Vector_3 m_xPosition;
    Tolva_Vector_2 m_xUV;
};

class Tolva_DecalBuffer_Trilist
{
public:
    struct Strip
    {
        uint32_t m_uFirstIndex = 0;
        uint32_t m_uIndexCount = 0;
        float m_fCreationTime = 0.0f;
    };

    // Capacities from the template's decal material (none without one);
    // takes over the next buffer.
    Tolva_DecalBuffer_Trilist(Tolva_Decal_Template const* pxTemplate, uint32_t uVerticesPerStrip, Tolva_DecalBuffer_Trilist* pxNext);
    virtual ~Tolva_DecalBuffer_Trilist();
    Tolva_DecalBuffer_Trilist(Tolva_DecalBuffer_Trilist const&) = delete;
    Tolva_DecalBuffer_Trilist& operator=(Tolva_DecalBuffer_Trilist const&) = delete;

    // A strip of that many vertices (as a triangle strip); false when refused.
    bool AddStrip_Internal(uint32_t uVertexCount);
    // Where a strip of that size goes, dropping or compacting older strips.
    uint32_t GetNextIndex(uint32_t uVertices, uint32_t uIndices);
    void AddTrilist(uint32_t uFirstIndex, uint32_t uVertices, uint32_t uIndices);
    void RemoveOldestStrip();
    // Strips past their material's lifetime and fade-out, oldest first.
    void RemoveFadedDecals();
    // The three vertices' tangent space (texture v flipped).
    static void CalculateTangentSpace(Tolva_Decal_Vertex const* pxThree, Tolva_Vector_3& rxNormal, Tolva_Vector_3& rxTangent,
                                      Tolva_Vector_3& rxBinormal);
    Tolva_DecalBuffer_Trilist* GetBufferForMaterial(int iMaterial);

    uint32_t GetStripCapacity() const { return m_uStripCapacity; }
    uint32_t GetVertexCapacity() const { return m_uVertexCapacity; }
    uint32_t GetIndexCapacity() const { return m_uIndexCapacity; }
    uint32_t GetVerticesInUse() const { return m_uVerticesInUse; }
    uint32_t GetTrianglesInUse() const { return m_uTrianglesInUse; }
    uint32_t GetStripCount() const { return m_uStripCount; }
    Strip const& GetStrip(uint32_t uAge) const { return m_pxStrips[(m_uOldestStrip + uAge) % m_uStripCapacity]; }
    uint16_t const* GetIndices() const { return m_pusIndices.get(); }

private:
    void CompactIndices();

    uint32_t m_uStripCapacity = 0;
    uint32_t m_uMaterialIndex = 0;
    uint16_t m_usVertexWritePosition = 0;
    uint32_t m_uVertexCapacity = 0;
    uint32_t m_uVerticesInUse = 0;
    uint32_t m_uIndexCapacity = 0;
    std::unique_ptr<uint16_t[]> m_pusIndices;
    uint32_t m_uOldestStrip = 0;
    uint32_t m_uStripCount = 0;
    uint32_t m_uTrianglesInUse = 0;
    Tolva_DecalBuffer_Trilist* m_pxNext = nullptr;
    std::unique_ptr<Strip[]> m_pxStrips;
};
