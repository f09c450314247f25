#pragma once
// Tolva_FSFX_Template: a named full-screen effect: priority, viewport, the
// environmental flag and its ordered list of components (owned).
//
// Stored record (read with the chunk's version v): u32 name hash, the name
// (dropped), v2+ i32 priority, v3+ bool environmental, v4+ viewport x, y,
// width, height (else 0, 0, 1, 1), i32 component count, and per component an
// i32 type number and its record (Tolva_FSFX_Component: version word, size,
// header value, body). A type no factory knows is passed over by its size
// and counted in m_uNumSkippedComponents.
//
//   unsigned int auCounts[22] = {}, ...;
//   pxTemplate->Render(fIntensity, aiCounts, aiFirst, aiLimits);
//
// Threads: the thread that loads archives; read by the main thread between loads.
#include "Tolva/Independent/FSFX/Tolva_FSFX_Component.h"

#include <vector>

class Tolva_RecordReader;
class Tolva_Chunk_Stream;

class Tolva_FSFX_Template
{
public:
    unsigned int m_uNameHash = 0;
    int m_iPriority = 5;
    float m_afViewport[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    bool m_bEnvironmental = true;
    bool m_bScaleByComponentIntensity = false;
    float m_fFixedIntensity = 0.0f;
    // Component records of unknown types read and passed over.
    unsigned int m_uNumSkippedComponents = 0;

    Tolva_FSFX_Template() = default;
    // Copies every component.
    Tolva_FSFX_Template(Tolva_FSFX_Template const& rxOther);
    Tolva_FSFX_Template& operator=(Tolva_FSFX_Template const& rxOther);
    ~Tolva_FSFX_Template();

    // Clears the components, then reads the record. False when cut short, a
    // count or size does not fit what is left or a component's body is
    // damaged (a console line names it).
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, int iVersion);
    // The record at iVersion with every component at its current version.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxOut, int iVersion) const;
    // x and y at most 1, width at most 1 - x, height at most 1 - y.
    void SetViewport(float fX, float fY, float fWidth, float fHeight);
    void SetName(char const* szName);

    // Takes ownership (null is ignored).
    void AddComponent(Tolva_FSFX_Component* pxComponent);
    void ClearComponentList();
    std::vector<Tolva_FSFX_Component*> const& GetComponentList() const { return m_xComponents; }

    // Draws each component whose occurrence of its kind this frame (counted
    // in piCounts, by type index) is at or after piFirst and within
    // piLimits; all three hold Tolva_FSFX_Component::kuNumTypeIndices entries.
    void Render(float fIntensity, int* piCounts, int const* piFirst, int const* piLimits) const;
    void RenderWithFixedIntensity(int* piCounts, int const* piFirst, int const* piLimits) const;
    // This template's viewport (and, with bComponents, each component that
    // both have a component of its type for) becomes the blend of rxA and
    // rxB at fT.
    void Interpolate(Tolva_FSFX_Template const& rxA, Tolva_FSFX_Template const& rxB, float fT, bool bComponents);
    // The first component of the type, or null.
    Tolva_FSFX_Component const* FindFirstOfType(unsigned int uType) const;
    void PrintDebugInfo() const {}

private:
    bool ReadComponent(Tolva_RecordReader& rxIn, int iVersion);
    void RenderComponents(float fIntensity, bool bScale, int* piCounts, int const* piFirst, int const* piLimits) const;

    std::vector<Tolva_FSFX_Component*> m_xComponents;
};
