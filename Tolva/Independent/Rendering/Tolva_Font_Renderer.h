#pragma once
// The front half of text drawing: glyph quads, the two render methods that
// carry a batch's state (a plain glyph page, or a distance-field page with
// its edge, outline and glow parameters), and the renderer that collects
// glyph quads per method and hands them to the platform renderer.
//
//   Tolva_Font_RenderMethod_Normal& rxMethod = ...;   // the font system's
//   rxMethod.SetTextureIndex(iPage);                  // dirty only on change
//   Tolva_Font_Renderer::LazyManageRM(rxMethod);      // submits on a change
//   Tolva_Font_Renderer::AddQuad().Set(x, y, w, h, u, v, du, dv, colour, 0, nullptr);
//   Tolva_Font_Renderer::LazyFlush();                 // submits, ends the method
//
// A batch holds 1,024 quads; it is submitted when it is full, when another
// method (or a changed one) comes into use, and at LazyFlush. Nothing is
// allocated per glyph.
//
// Threads: main (render) thread only.
#include <cstdint>

#include "Tolva/Independent/Rendering/Tolva_Platform_Font.h"

class Tolva_Vector_2;
struct Tolva_DF_Font_Settings;


// One glyph quad as the platform renderer takes it.
struct Tolva_Font_Quad2D : Tolva_Platform_Font_Quad2D
{
    // Position (pixels), texture rectangle and colour. With a non-zero
    // rotation (radians) and a pivot, the quad turns about the pivot and is
    // given as its turned origin and edges.
    void Set(float fX, float fY, float fW, float fH, float fU, float fV, float fUWidth, float fVHeight,
             uint32_t uColour, float fRotation, Tolva_Vector_2 const* pxPivot);
};
static_assert(sizeof(Tolva_Font_Quad2D) == 80);

// A plain glyph page.
class Tolva_Font_RenderMethod_Normal : public Tolva_Font_RenderMethod
{
public:
    void Begin() override;
    void End() override { m_xPlatform.End(); }
    void SetTextureIndex(int32_t iIndex);
    void SetTranslucencyMode(uint32_t uMode);
    void SetSRGB(bool bSRGB);
    Tolva_Platform_Font_RenderMethod_Normal const& GetPlatform() const { return m_xPlatform; }

private:
    Tolva_Platform_Font_RenderMethod_Normal m_xPlatform;
};

// A distance-field glyph page and its effect parameters.
class Tolva_Font_RenderMethod_DistanceField : public Tolva_Font_RenderMethod
{
public:
    void Begin() override;
    void End() override { m_xPlatform.End(); }
    void SetTextureIndex(int32_t iIndex);
    void SetTextureSize(uint32_t uWidth, uint32_t uHeight);
    void SetOutline(bool bOn, float fWidth);
    void SetOutlineColour(float const (&rafColour)[4]);
    void SetSoftening(bool bOn, float fWidth);
    void SetGlow(bool bOn, float fStart, float fEnd, float fStrength);
    void SetOuterGlowColour(float const (&rafColour)[4]);
    void SetEdgeThreshold(float fThreshold);
    void SetTranslucencyMode(uint32_t uMode);
    void SetSRGB(bool bSRGB);
    // Every effect parameter of the record (each through its setter).
    void SetEffects(Tolva_DF_Font_Settings const& rxSettings);
    Tolva_Platform_Font_RenderMethod_DistanceField const& GetPlatform() const { return m_xPlatform; }

private:
    Tolva_Platform_Font_RenderMethod_DistanceField m_xPlatform;
};

class Tolva_Font_Renderer
{
public:
    static constexpr uint32_t kuMaxBatchedQuads = 1024;

    // Creates the platform renderer (idempotent); Shutdown drops it with
    // anything still batched.
    static void Initialise();
    static void Shutdown();
    static bool IsInitialised() { return m_pxRenderer != nullptr; }

    // Makes the method the one in use. The same method, unchanged: nothing.
    // Otherwise the batch is submitted, the old method ended, the display
    // flushed, and the method begun.
    static void LazyManageRM(Tolva_Font_RenderMethod& rxMethod);
    // Submits the batch, ends the method in use and clears it.
    static void LazyFlush();
    // The next quad of the batch (a full batch is submitted first). Only
    // while a method is in use.
    static Tolva_Font_Quad2D& AddQuad();

    static uint32_t GetNumBatchedQuads() { return m_uNumBatchedQuads; }
    static Tolva_Font_Quad2D const* GetBatchedQuads() { return m_xBatchedQuads; }
    static Tolva_Font_RenderMethod const* GetRenderMethod() { return m_pxRenderMethod; }
    static uint32_t GetNumRenderMethods() { return m_uNumRenderMethods; }

private:
    static void SubmitBatch();

    static inline Tolva_Platform_Font_Renderer* m_pxRenderer = nullptr;
    static inline Tolva_Font_Quad2D m_xBatchedQuads[kuMaxBatchedQuads] = {};
    static inline uint32_t m_uNumBatchedQuads = 0;
    static inline Tolva_Font_RenderMethod* m_pxRenderMethod = nullptr;
    static inline uint32_t m_uNumRenderMethods = 0;
};
