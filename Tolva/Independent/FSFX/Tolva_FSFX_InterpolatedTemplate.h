#pragma once
// Tolva_FSFX_InterpolatedTemplate: up to four stored templates, each with an
// intensity, blended into one template it builds and owns. Components of
// the same kind that merge (ShouldInterpolateInInterpolatedTemplate) become
// one component blended by the entries' intensities; the others are kept
// side by side, each scaled by its own entry's intensity.
//
//   xBlend.SetTemplateIntensity(uFogHash, 0.25f);
//   xBlend.SetActive(true, nullptr);     // into the default handler
//
// Intensity changes only mark it for work; validation (on activation and
// every frame its handler sorts) re-resolves the entries by hash and rebuilds
// or reblends the built template.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Template.h"

#include <memory>

class Tolva_FSFX_Handler;

struct Tolva_FSFX_InterpolatedTemplate_TemplateEntry
{
    unsigned int m_uHash = 0;
    Tolva_FSFX_Template const* m_pxTemplate = nullptr;
    float m_fIntensity = 0.0f;
};

struct Tolva_FSFX_InterpolatedTemplate_Component
{
    static constexpr unsigned int kuMaxSources = 4;
    unsigned int m_uNumSources = 0;
    Tolva_FSFX_Component const* m_apxSources[kuMaxSources] = {};
    unsigned int m_auEntries[kuMaxSources] = {};
};

class Tolva_FSFX_InterpolatedTemplate
{
public:
    static constexpr unsigned int kuMaxEntries = 4;
    static constexpr unsigned int kuMaxNodes = 16;

    explicit Tolva_FSFX_InterpolatedTemplate(char const* szName);
    Tolva_FSFX_InterpolatedTemplate(Tolva_FSFX_InterpolatedTemplate const&) = delete;
    Tolva_FSFX_InterpolatedTemplate& operator=(Tolva_FSFX_InterpolatedTemplate const&) = delete;
    ~Tolva_FSFX_InterpolatedTemplate();

    void SetTemplateIntensity(unsigned int uHash, float fIntensity);
    void AddTemplateIntensity(unsigned int uHash, float fChange);
    void ZeroIntensities();
    bool IsAnyNonZeroIntensity() const;
    void ValidateTemplate();
    void RebuildTemplate();
    void ReinterpolateTemplate();
    Tolva_FSFX_Template const* GetTemplate() const;
    int GetPriority() const;
    bool IsEnvironmentalEffect() const;
    // The usable entries' intensities summed, at most 1.
    float GetIntensity() const;
    // Into pxHandler (null: the system's default handler) or out of its handler.
    void SetActive(bool bActive, Tolva_FSFX_Handler* pxHandler);
    void Reset();
    // Three-way order of the rebuild's sort (negative: rxA first).
    static int TemplateSortCallback(Tolva_FSFX_InterpolatedTemplate_TemplateEntry const& rxA,
                                    Tolva_FSFX_InterpolatedTemplate_TemplateEntry const& rxB);

    unsigned int GetNameHash() const { return m_uNameHash; }
    unsigned int GetNumEntries() const { return m_uNumEntries; }
    unsigned int GetNumUsable() const { return m_uNumUsable; }
    Tolva_FSFX_InterpolatedTemplate_TemplateEntry const& GetEntry(unsigned int u) const { return m_axEntries[u]; }
    Tolva_FSFX_Handler* GetHandler() const { return m_pxHandler; }
    // Called by the handler whose item of this template goes.
    void DetachFromHandler() { m_pxHandler = nullptr; }

private:
    void FreeBuilt();
    void TakeFreeEntry(unsigned int uHash, float fIntensity);
    void GatherGroups(unsigned int (&auGroupOf)[kuMaxNodes], Tolva_FSFX_Component const* (&apxNodes)[kuMaxNodes],
                      unsigned int (&auNodeEntry)[kuMaxNodes], unsigned int& ruNumNodes, unsigned int (&auOrder)[kuMaxNodes],
                      unsigned int& ruNumGroups) const;
    void BuildFromGroups(unsigned int const (&auGroupOf)[kuMaxNodes], Tolva_FSFX_Component const* const (&apxNodes)[kuMaxNodes],
                         unsigned int const (&auNodeEntry)[kuMaxNodes], unsigned int uNumNodes,
                         unsigned int const (&auOrder)[kuMaxNodes], unsigned int uNumGroups);

    unsigned int m_uNumEntries = 0;
    unsigned int m_uNumUsable = 0;
    Tolva_FSFX_InterpolatedTemplate_TemplateEntry m_axEntries[kuMaxEntries];
    unsigned int m_uNumSlots = 0;
    std::unique_ptr<Tolva_FSFX_InterpolatedTemplate_Component[]> m_pxSlots;
    std::unique_ptr<Tolva_FSFX_Template> m_pxBuilt;
    Tolva_FSFX_Handler* m_pxHandler = nullptr;
    bool m_bRebuildNeeded = false;
    bool m_bReinterpolateNeeded = false;
    Tolva_String m_xName;
    unsigned int m_uNameHash = 0;
};
