/*
 * Collects glyph quads in one static batch and hands them to the platform renderer under the
 * render method in use. The setters write straight into the platform method's state and mark the
 * method dirty only when a value differs; LazyManageRM then tells from the method's address and
 * its dirty flag whether further quads may join the batch. A caller sets up a method, passes it to
 * LazyManageRM, fills the slots AddQuad answers, and finishes with LazyFlush. The batch, its count
 * and the current method are shared by every caller, and Initialise must have run for a batch to
 * reach the platform renderer.
 */
#include "Tolva/Independent/Rendering/Tolva_Font_Renderer.h"

#include <cmath>

#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_DF_Font_Settings.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

namespace Tolva_Font_Renderer_Local
{
namespace
{
    // Stores the value and reports whether it changed.
    template <typename T>
    bool Assign(T& rxField, T xValue)
    {
        // Floats are compared exactly, and a NaN never equals itself, so storing one reports a
        // change each time.
        if (rxField == xValue)
            return false;
        rxField = xValue;
        return true;
    }

    bool AssignColour(float (&rafField)[4], float const (&rafValue)[4])
    {
        bool bChanged = false;
        // The loop does not stop at the first difference, since the remaining components still
        // have to be stored.
        for (int i = 0; i < 4; ++i)
            bChanged |= Assign(rafField[i], rafValue[i]);
        return bChanged;
    }
} // namespace
}

// -- Glyph quad --------------------------------------------------------------

void Tolva_Font_Quad2D::Set(float fX, float fY, float fW, float fH, float fU, float fV, float fUWidth, float fVHeight,
                            uint32_t uColour, float fRotation, Tolva_Vector_2 const* pxPivot)
{
    // A rotation without a pivot is ignored and the glyph stands upright.
    if (fRotation != 0.0f && pxPivot)
    {
        float const fCos = std::cos(fRotation);
        float const fSin = std::sin(fRotation);
        // Pixel y grows downwards: about the pivot (10, 10) a quarter turn takes (20, 10) to (10,
        // 20), which is below it.
        auto const Turn = [&](float fPX, float fPY) {
            float const fDX = fPX - pxPivot->x;
            float const fDY = fPY - pxPivot->y;
            return Tolva_Vector_2(pxPivot->x + fDX * fCos - fDY * fSin, pxPivot->y + fDX * fSin + fDY * fCos);
        };
        // The edges are differences of turned corners, so the pivot cancels out of them and only
        // the origin carries the position.
        Tolva_Vector_2 const xOrigin = Turn(fX, fY);
        SetPosition(xOrigin, Turn(fX + fW, fY) - xOrigin, Turn(fX, fY + fH) - xOrigin);
    }
    else
    {
        // The common upright glyph, straight into clip space.
        float const fScaleX = 2.0f / static_cast<float>(Tolva_Viewport::GetWidth());
        float const fScaleY = 2.0f / static_cast<float>(Tolva_Viewport::GetHeight());
        // In a viewport 1920 wide, x = 480 becomes 480 * 2 / 1920 - 1 = -0.5. The y axis flips:
        // pixel row 0 is the top, at +1.
        float const fLeft = fX * fScaleX - 1.0f;
        float const fRight = (fX + fW) * fScaleX - 1.0f;
        float const fTop = 1.0f - fY * fScaleY;
        float const fBottom = 1.0f - (fY + fH) * fScaleY;
        // Corners run top left, top right, bottom right, bottom left, and each takes the texture
        // corner of the same place.
        m_axVertices[0] = {fLeft, fTop, fU, fV, uColour};
        m_axVertices[1] = {fRight, fTop, fU + fUWidth, fV, uColour};
        m_axVertices[2] = {fRight, fBottom, fU + fUWidth, fV + fVHeight, uColour};
        m_axVertices[3] = {fLeft, fBottom, fU, fV + fVHeight, uColour};
        // The vertices already hold texture coordinates and colour; the two setters below serve
        // the turned quad only.
        return;
    }
    SetUV(fU, fV, fUWidth, fVHeight);
    SetColour(uColour);
}

// -- Render methods ----------------------------------------------------------

void Tolva_Font_RenderMethod_Normal::Begin()
{
    // Without this the method would stay dirty, and LazyManageRM would submit and begin again on
    // each call.
    ClearDirty();
    m_xPlatform.Begin();
}

void Tolva_Font_RenderMethod_Normal::SetTextureIndex(int32_t iIndex)
{
    if (Tolva_Font_Renderer_Local::Assign(m_xPlatform.m_iTextureIndex, iIndex))
        MarkDirty();
}

void Tolva_Font_RenderMethod_Normal::SetTranslucencyMode(uint32_t uMode)
{
    if (Tolva_Font_Renderer_Local::Assign(m_xPlatform.m_uTranslucencyMode, uMode))
        MarkDirty();
}

void Tolva_Font_RenderMethod_Normal::SetSRGB(bool bSRGB)
{
    if (Tolva_Font_Renderer_Local::Assign(m_xPlatform.m_bSRGB, bSRGB))
        MarkDirty();
}

void Tolva_Font_RenderMethod_DistanceField::Begin()
{
    ClearDirty();
    m_xPlatform.Begin();
}

void Tolva_Font_RenderMethod_DistanceField::SetTextureIndex(int32_t iIndex)
{
    if (Tolva_Font_Renderer_Local::Assign(m_xPlatform.m_xSettings.m_iTextureIndex, iIndex))
        MarkDirty();
}

void Tolva_Font_RenderMethod_DistanceField::SetTextureSize(uint32_t uWidth, uint32_t uHeight)
{
    using namespace Tolva_Font_Renderer_Local;
    Tolva_Platform_Font_DistanceFieldSettings& rxS = m_xPlatform.m_xSettings;
    // Both values must be stored, hence |= and not a short-circuiting ||, which would skip the
    // second after a change in the first.
    bool bChanged = Assign(rxS.m_uPageWidth, uWidth);
    bChanged |= Assign(rxS.m_uPageHeight, uHeight);
    if (bChanged)
        MarkDirty();
}

void Tolva_Font_RenderMethod_DistanceField::SetOutline(bool bOn, float fWidth)
{
    using namespace Tolva_Font_Renderer_Local;
    Tolva_Platform_Font_DistanceFieldSettings& rxS = m_xPlatform.m_xSettings;
    bool bChanged = Assign(rxS.m_bOutline, bOn);
    bChanged |= Assign(rxS.m_fOutlineWidth, fWidth);
    if (bChanged)
        MarkDirty();
}

void Tolva_Font_RenderMethod_DistanceField::SetOutlineColour(float const (&rafColour)[4])
{
    if (Tolva_Font_Renderer_Local::AssignColour(m_xPlatform.m_xSettings.m_afOutlineColour, rafColour))
        MarkDirty();
}

void Tolva_Font_RenderMethod_DistanceField::SetSoftening(bool bOn, float fWidth)
{
    using namespace Tolva_Font_Renderer_Local;
    Tolva_Platform_Font_DistanceFieldSettings& rxS = m_xPlatform.m_xSettings;
    bool bChanged = Assign(rxS.m_bSoftening, bOn);
    bChanged |= Assign(rxS.m_fSofteningWidth, fWidth);
    if (bChanged)
        MarkDirty();
}

void Tolva_Font_RenderMethod_DistanceField::SetGlow(bool bOn, float fStart, float fEnd, float fStrength)
{
    using namespace Tolva_Font_Renderer_Local;
    Tolva_Platform_Font_DistanceFieldSettings& rxS = m_xPlatform.m_xSettings;
    bool bChanged = Assign(rxS.m_bGlow, bOn);
    bChanged |= Assign(rxS.m_fGlowStart, fStart);
    bChanged |= Assign(rxS.m_fGlowEnd, fEnd);
    bChanged |= Assign(rxS.m_fGlowStrength, fStrength);
    if (bChanged)
        MarkDirty();
}

void Tolva_Font_RenderMethod_DistanceField::SetOuterGlowColour(float const (&rafColour)[4])
{
    if (Tolva_Font_Renderer_Local::AssignColour(m_xPlatform.m_xSettings.m_afGlowColour, rafColour))
        MarkDirty();
}

void Tolva_Font_RenderMethod_DistanceField::SetEdgeThreshold(float fThreshold)
{
    if (Tolva_Font_Renderer_Local::Assign(m_xPlatform.m_xSettings.m_fEdgeThreshold, fThreshold))
        MarkDirty();
}

void Tolva_Font_RenderMethod_DistanceField::SetTranslucencyMode(uint32_t uMode)
{
    // This record keeps the mode signed; the cast lets Assign deduce one type for both arguments.
    if (Tolva_Font_Renderer_Local::Assign(m_xPlatform.m_xSettings.m_iTranslucencyMode, static_cast<int32_t>(uMode)))
        MarkDirty();
}

void Tolva_Font_RenderMethod_DistanceField::SetSRGB(bool bSRGB)
{
    if (Tolva_Font_Renderer_Local::Assign(m_xPlatform.m_xSettings.m_bSRGBFont, bSRGB))
        MarkDirty();
}

void Tolva_Font_RenderMethod_DistanceField::SetEffects(Tolva_DF_Font_Settings const& rxSettings)
{
    // Applying an equal record again leaves the method clean. Page, texture size, translucency and
    // sRGB are not part of the effects and keep their values.
    SetOutline(rxSettings.m_bOutline, rxSettings.m_fOutlineWidth);
    SetOutlineColour(rxSettings.m_afOutlineColour);
    SetSoftening(rxSettings.m_bSoftening, rxSettings.m_fSofteningWidth);
    SetGlow(rxSettings.m_bGlow, rxSettings.m_fGlowStart, rxSettings.m_fGlowEnd, rxSettings.m_fGlowStrength);
    SetOuterGlowColour(rxSettings.m_afGlowColour);
    SetEdgeThreshold(rxSettings.m_fEdgeThreshold);
}

// -- Renderer ----------------------------------------------------------------

void Tolva_Font_Renderer::Initialise()
{
    // A repeated call keeps the platform renderer but still empties the batch and forgets the
    // method, without calling its End.
    if (!m_pxRenderer)
        m_pxRenderer = new Tolva_Platform_Font_Renderer();
    m_uNumBatchedQuads = 0;
    m_pxRenderMethod = nullptr;
    m_uNumRenderMethods = 0;
}

void Tolva_Font_Renderer::Shutdown()
{
    delete m_pxRenderer;
    m_pxRenderer = nullptr;
    m_uNumBatchedQuads = 0;
    m_pxRenderMethod = nullptr;
    m_uNumRenderMethods = 0;
}

void Tolva_Font_Renderer::SubmitBatch()
{
    // The count returns to 0 even when no platform renderer exists, so AddQuad always has a free
    // slot after a submission.
    if (m_uNumBatchedQuads && m_pxRenderer)
        m_pxRenderer->Render(m_xBatchedQuads, m_uNumBatchedQuads);
    m_uNumBatchedQuads = 0;
}

void Tolva_Font_Renderer::LazyManageRM(Tolva_Font_RenderMethod& rxMethod)
{
    if (m_pxRenderMethod == &rxMethod && !rxMethod.IsDirty())
        return;
    // The order matters: the batched quads belong to the method still in use, so they go out
    // before it ends, and the new one begins last.
    SubmitBatch();
    if (m_pxRenderMethod)
        m_pxRenderMethod->End();
    Tolva_Render::FlushDisplay();
    m_pxRenderMethod = &rxMethod;
    m_uNumRenderMethods = 1;
    rxMethod.Begin();
}

void Tolva_Font_Renderer::LazyFlush()
{
    SubmitBatch();
    if (m_pxRenderMethod)
        m_pxRenderMethod->End();
    // With no current method, the next LazyManageRM begins its method even if it is the same one,
    // unchanged.
    m_pxRenderMethod = nullptr;
    m_uNumRenderMethods = 0;
}

Tolva_Font_Quad2D& Tolva_Font_Renderer::AddQuad()
{
    // The method stays in use across this submission. Slots are reused without clearing, so the
    // caller has to set the whole quad it gets.
    if (m_uNumBatchedQuads == kuMaxBatchedQuads)
        SubmitBatch();
    return m_xBatchedQuads[m_uNumBatchedQuads++];
}
