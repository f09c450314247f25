#pragma once
// Tolva_EnvironmentRenderer_Strip: one strip of the level's static geometry
// as the environment chunk stores it (64 bytes, little-endian words). A strip
// draws indices [first index, first index + index count) of its index buffer
// with vertices from the first vertex on of its vertex buffer.
//
// Threads: values only.
#include <cstdint>

struct Tolva_EnvironmentRenderer_Strip
{
    uint32_t m_uVertexBuffer = 0;
    uint32_t m_uIndexBuffer = 0;
    uint32_t m_uVertexCount = 0;
    uint32_t m_uIndexCount = 0;
    uint32_t m_uFirstVertex = 0;
    uint32_t m_uFirstIndex = 0;
    uint32_t m_uMaterialHash = 0;
    uint32_t m_uSecondMaterialHash = 0;   // 0: the default material
    uint32_t m_uFlags = 0;        // bit 0: casts no sun shadow, left out of the level bounds
    uint32_t m_uCubemapWord = 0;  // carried; reported by the cube-map shadow pass
    // Minimum and maximum for x, y and z in turn.
    float m_afBounds[6] = {};

    void GetCentre(float afCentre[3]) const
    {
        for (int i = 0; i < 3; ++i)
            afCentre[i] = 0.5f * (m_afBounds[2 * i] + m_afBounds[2 * i + 1]);
    }
};
static_assert(sizeof(Tolva_EnvironmentRenderer_Strip) == 64, "the stored strip record is 64 bytes");
