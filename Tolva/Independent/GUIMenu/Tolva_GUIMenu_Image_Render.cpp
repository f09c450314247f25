// The image element's draw: the working set, modifiers, animators, tiles,
// the pivot, clipping, colours, rotation and the quads.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"

#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Rendering/Tolva_Overlay_CircularProgress.h"
#include "Tolva/Independent/Rendering/Tolva_Overlay_Quad.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tolva_GUIMenu_Image_Render_Local
{
namespace
{
using Params = Tolva_GUIMenu_Image_RenderParams;

// Modify types of position offsets scaled by a rectangle, and the others
// the image reads that the shared enumeration does not name.
constexpr unsigned int kuModifyRotation = 19;
constexpr unsigned int kuModifyOffsetByPage = 20;
// Read by ApplyAnimators alone, as a factor for each axis.
constexpr unsigned int kuModifyScaleSize = 21;
constexpr unsigned int kuModifyOffsetByOwn = 34;
constexpr unsigned int kuModifyOffsetByParent = 35;
// Read by ApplyModifiers alone; the animator switch has no case for it.
constexpr unsigned int kuModifyTileHash = 36;
constexpr unsigned int kuModifyProgress = 41;
// ApplyAnimators multiplies the working size by these, where the width and height cases of
// ApplyModifiers replace it.
constexpr unsigned int kuAnimateWidthFactor = 16;
constexpr unsigned int kuAnimateHeightFactor = 17;

// A channel of 0 to 1 as a byte, truncated; channels outside (or not a
// number) are held to the byte's range rather than converted past it.
[[maybe_unused]] unsigned int ColourByte(float f)
{
    // Truncation makes 0.5 into 127, not 128. A value that is not a number fails both comparisons
    // below and becomes 0.
    float const fByte = f * 255.0f;
    return fByte >= 255.0f ? 255u : fByte > 0.0f ? static_cast<unsigned int>(fByte) : 0u;
}

// Four channels as one ARGB word, each as ColourByte makes it.
[[gnu::always_inline]] inline unsigned int PackedColour(float fA, float fR, float fG, float fB)
{
#if defined(__SSE2__)
    // The first argument goes to the highest lane, so alpha ends in the top byte and blue in the
    // lowest, the same word the shifts below build.
    __m128 const xBytes = _mm_mul_ps(_mm_set_ps(fA, fR, fG, fB), _mm_set1_ps(255.0f));
    // The maximum answers its second operand for a channel that is not a
    // number: 0, as ColourByte gives.
    __m128 const xHeld = _mm_min_ps(_mm_max_ps(xBytes, _mm_setzero_ps()), _mm_set1_ps(255.0f));
    // Truncates as the cast in ColourByte does. The values are held to 0-255 first, so neither of
    // the two narrowing packs that follow has to saturate. Alpha 1, red 0.5, green 0, blue 1 give
    // 0xFF7F00FF.
    __m128i const xWords = _mm_cvttps_epi32(xHeld);
    __m128i const xHalves = _mm_packs_epi32(xWords, xWords);
    return static_cast<unsigned int>(_mm_cvtsi128_si32(_mm_packus_epi16(xHalves, xHalves)));
#else
    return ColourByte(fA) << 24 | ColourByte(fR) << 16 | ColourByte(fG) << 8 | ColourByte(fB);
#endif
}

Tolva_Vector_2 SizeOf(Tolva_Bounding_Rectangle const& rxRect)
{
    // Absolute, so a rectangle with its corners swapped still has a positive size.
    return Tolva_Vector_2(std::fabs(rxRect.x1 - rxRect.x0), std::fabs(rxRect.y1 - rxRect.y0));
}

// Moves the working position by a fraction of the frame's size: an offset of 0.25 against a frame
// 200 wide moves it by 50. The size is the frame's own world bounds, not the working set, so size
// changes made earlier in the same draw do not alter the step.
void OffsetBy(Params& rxParams, Tolva_Vector_2 const& rxOffset, Tolva_GUIMenu_Root const* pxFrame)
{
    // No owner page, or no parent at the top of the tree, means no offset.
    if (!pxFrame)
        return;
    Tolva_Vector_2 const xSize = SizeOf(pxFrame->GetScaledWorldBounds());
    rxParams.fX += rxOffset.x * xSize.x;
    rxParams.fY += rxOffset.y * xSize.y;
}

// Red, green and blue replaced, the alpha bytes of the corners kept.
void SetRGB(Params& rxParams, Tolva_RGBA const& rxColour)
{
    // Colour is held twice, as floats and as corner words, and both are changed because flag
    // 0x2000000 decides only at the end which is drawn. The float alpha is left to the caller.
    rxParams.afColour[0] = rxColour.r;
    rxParams.afColour[1] = rxColour.g;
    rxParams.afColour[2] = rxColour.b;
    // Packed with alpha 0, so the word can be combined with each corner's kept alpha byte.
    unsigned int const uRGB = PackedColour(0.0f, rxColour.r, rxColour.g, rxColour.b);
    for (unsigned int& ru : rxParams.auCornerColours)
        ru = (ru & 0xFF000000u) | uRGB;
}

// Factors from several modifiers and animators multiply up. The float is kept exact and unheld
// until packing, while corner bytes are truncated and held at each step: two factors of 0.5 leave
// the float at 0.25 and take a corner from 255 to 127 and then 63.
void ScaleAlpha(Params& rxParams, float fFactor)
{
    rxParams.afColour[3] *= fFactor;
    for (unsigned int& ru : rxParams.auCornerColours)
        Tolva_GUIMenu_Element_Image::MultiplyAlphaValueInUIntColour(ru, fFactor);
}

void SetUVs(float* pfOut, Tolva_GUIMenu_UV_Set const& rxSet) { std::copy(rxSet.afUV, rxSet.afUV + 4, pfOut); }

// The part of the UV set between the fractions (u along x, v along y).
void CutUVs(float* pfUV, float fX0, float fY0, float fX1, float fY1)
{
    // The corner and span are taken before any write, since the first store replaces the value the
    // second needs. U from 0.2 to 0.6 cut to the fractions 0.25 and 0.5 becomes 0.3 to 0.4; a
    // mirrored set works the same with a negative span.
    float const fU = pfUV[0], fV = pfUV[1], fDU = pfUV[2] - pfUV[0], fDV = pfUV[3] - pfUV[1];
    pfUV[0] = fU + fX0 * fDU;
    pfUV[2] = fU + fX1 * fDU;
    pfUV[1] = fV + fY0 * fDV;
    pfUV[3] = fV + fY1 * fDV;
}

// Zero for an empty span, so that a UV set with no extent gets no inset.
float SignOf(float f) { return f > 0.0f ? 1.0f : f < 0.0f ? -1.0f : 0.0f; }

// One quad out: as a progress sector when asked, else a plain quad (a
// brightness-preview quad for the brightness page's images).
void Submit(Tolva_Overlay_Quad& rxQuad, Tolva_Overlay_CircularProgress* pxProgress, Tolva_Vector_2 const& rxCentre, bool bBrightness)
{
    // Set before the choice below, so a quad handed to a progress object carries it too.
    rxQuad.m_bBrightness = bBrightness;
    if (pxProgress)
    {
        pxProgress->Render(rxQuad, rxCentre);
        return;
    }
    rxQuad.Render(true);
}

// The quad's colour: the corner colours (alpha bytes times the factor), or
// the one colour with its alpha times the factor. False: nothing to draw.
[[gnu::always_inline]] inline bool SetQuadColour(Tolva_Overlay_Quad& rxQuad, Params const& rxParams, bool bCornerColours, float fFactor, bool bMayHide)
{
    if (bCornerColours)
    {
        // Scaled in a copy: a cross-fade calls this twice on the same working set, and the second
        // call must start from the unscaled corners.
        unsigned int au[4];
        bool bAnyAlpha = false;
        for (unsigned int u = 0; u < 4; ++u)
        {
            au[u] = rxParams.auCornerColours[u];
            Tolva_GUIMenu_Element_Image::MultiplyAlphaValueInUIntColour(au[u], fFactor);
            bAnyAlpha |= (au[u] >> 24) != 0;
        }
        // One corner with alpha left is enough to draw, since the colour runs between the corners.
        if (bMayHide && !bAnyAlpha)
            return false;
        rxQuad.SetGouraudColour(au[0], au[1], au[2], au[3]);
        return true;
    }
    float const fAlpha = rxParams.afColour[3] * fFactor;
    // A zero alpha hides the quad in translucency modes 1 and 5 alone; in any other mode it is
    // still drawn. The negated test also hides an alpha that is not a number.
    if (bMayHide && (rxParams.uTranslucencyMode == 1 || rxParams.uTranslucencyMode == 5) && !(fAlpha > 0.0f))
        return false;
    unsigned int const uColour = PackedColour(fAlpha, rxParams.afColour[0], rxParams.afColour[1], rxParams.afColour[2]);
    for (unsigned int& ru : rxQuad.m_auColour)
        ru = uColour;
    rxQuad.m_bPerCornerColour = false;
    return true;
}
} // namespace
} // namespace Tolva_GUIMenu_Image_Render_Local

using namespace Tolva_GUIMenu_Image_Render_Local;

void Tolva_GUIMenu_Element_Image::Render(unsigned int uRenderState)
{
    // The platform's begin and end hooks are empty on this platform; between
    // them the element's draw as the element base makes it (here, so that
    // the draw is one call nearer).
    if (m_uFlags & kuFlagRenderingDisabled)
        return;
    // The forced flags join the state here, before modifiers and animators test it.
    Render(uRenderState | m_uForcedRenderFlags, GetScaledWorldBounds());
}

// Takes the state and rectangle as given: neither the rendering-disabled flag nor the forced flags
// are looked at on this path, so a caller that wants them applies them first, as the overload
// above does.
void Tolva_GUIMenu_Element_Image::Render(unsigned int uRenderState, Tolva_Bounding_Rectangle const& rxRect)
{
    RenderMain(uRenderState, rxRect, nullptr);
}

void Tolva_GUIMenu_Element_Image::Render_CircularProgress(unsigned int uRenderState, Tolva_Overlay_CircularProgress& rxProgress)
{
    if (m_uFlags & kuFlagRenderingDisabled)
        return;
    RenderMain(uRenderState | m_uForcedRenderFlags, GetScaledWorldBounds(), &rxProgress);
}

// Copies the image's fields into a fresh working set, so nothing that modifiers or animators
// change in one draw carries into the next through it.
Tolva_GUIMenu_Image_RenderParams Tolva_GUIMenu_Element_Image::BuildRenderParams(Tolva_Bounding_Rectangle const& rxRect) const
{
    Params xParams;
    xParams.fX = rxRect.x0;
    xParams.fY = rxRect.y0;
    // Both start equal. Later steps change fWidth and leave fBaseWidth, and RenderMain uses the
    // difference to place the quad about its pivot.
    xParams.fWidth = xParams.fBaseWidth = std::fabs(rxRect.x1 - rxRect.x0);
    xParams.fHeight = xParams.fBaseHeight = std::fabs(rxRect.y1 - rxRect.y0);
    // Element by element: a copy of the whole arrays is not folded into
    // plain moves and costs a library call each.
    for (unsigned int u = 0; u < 4; ++u)
    {
        xParams.afColour[u] = m_afColour[u];
        xParams.auCornerColours[u] = m_auCornerColours[u];
    }
    xParams.uTranslucencyMode = GetTranslucencyMode();
    // The starting choice only: a texture modifier turns it off and a tile-hash modifier turns it
    // on.
    xParams.bTiled = m_uTileHash != 0;
    xParams.iTextureIndex = m_iTextureIndex;
    xParams.uTileHash = m_uTileHash;
    float const afUV[4] = {m_axUV[0].u, m_axUV[0].v, m_axUV[1].u, m_axUV[1].v};
    std::copy(afUV, afUV + 4, xParams.afUV);
    // Both UV sets start the same; the blend set is not drawn unless an animator raises fBlend
    // above 0.
    std::copy(afUV, afUV + 4, xParams.afBlendUV);
    xParams.fRotation = m_fRotation;
    return xParams;
}

void Tolva_GUIMenu_Element_Image::ApplyModifiers(Tolva_GUIMenu_Image_RenderParams& rxParams, unsigned int uRenderState) const
{
    // Applied in list order, so of two that replace a value the later one stays, while offsets add
    // and alpha factors multiply.
    for (Tolva_GUIMenu_Modifier const& rxModifier : m_axModifiers)
    {
        if (!rxModifier.AppliesInState(uRenderState))
            continue;
        switch (rxModifier.m_uModifyType)
        {
        case TOLVA_GUIMENU_MODIFY_POSITION_OFFSET:
            rxParams.fX += rxModifier.GetVector2Data().x;
            rxParams.fY += rxModifier.GetVector2Data().y;
            break;
        case TOLVA_GUIMENU_MODIFY_COLOUR:
        {
            Tolva_RGBA const xColour = rxModifier.GetColourData();
            SetRGB(rxParams, xColour);
            // Only the single colour takes the modifier's alpha; the corner words keep theirs, as
            // SetRGB leaves them.
            rxParams.afColour[3] = xColour.a;
            break;
        }
        case TOLVA_GUIMENU_MODIFY_TRANSLUCENCY:
            rxParams.uTranslucencyMode = static_cast<unsigned int>(rxModifier.GetIntData());
            break;
        case TOLVA_GUIMENU_MODIFY_WIDTH:
            rxParams.fWidth = rxModifier.GetFloatData();
            break;
        case TOLVA_GUIMENU_MODIFY_HEIGHT:
            rxParams.fHeight = rxModifier.GetFloatData();
            break;
        case TOLVA_GUIMENU_MODIFY_TEXTURE:
        {
            // An index the texture table cannot hold names no texture.
            int const iIndex = rxModifier.GetTextureIndexData();
            rxParams.iTextureIndex = iIndex >= 0 && iIndex < static_cast<int>(Tolva_Texture_Management::kuMaxTextures) ? iIndex : -1;
            // Without this an image with a tile hash would go on showing its tile instead of the
            // modifier's texture.
            rxParams.bTiled = false;
            break;
        }
        case TOLVA_GUIMENU_MODIFY_UV_SET:
            // The data type is tested before the data is read as a UV set; with another type the
            // UVs stay as they are.
            if (rxModifier.m_uDataType == Tolva_GUIMenu_Modifier::MODIFIER_TYPE_UV_SET)
                SetUVs(rxParams.afUV, rxModifier.GetUVSetData());
            break;
        case TOLVA_GUIMENU_MODIFY_ALPHA_FACTOR:
            ScaleAlpha(rxParams, rxModifier.GetFloatData());
            break;
        case kuModifyRotation:
            rxParams.fRotation = rxModifier.GetFloatData();
            break;
        case kuModifyOffsetByPage:
            OffsetBy(rxParams, rxModifier.GetVector2Data(), FindOwnerPage());
            break;
        case kuModifyOffsetByOwn:
            OffsetBy(rxParams, rxModifier.GetVector2Data(), this);
            break;
        case kuModifyOffsetByParent:
            OffsetBy(rxParams, rxModifier.GetVector2Data(), m_pxParent);
            break;
        case kuModifyTileHash:
            rxParams.uTileHash = rxModifier.GetUIntData();
            // Turned on even for hash 0, in which case RenderMain draws nothing rather than
            // falling back to the texture.
            rxParams.bTiled = true;
            break;
        case kuModifyProgress:
            rxParams.fProgressStart = rxModifier.GetVector2Data().x;
            rxParams.fProgressSweep = rxModifier.GetVector2Data().y;
            break;
        default:
            break;
        }
    }
}

// Walks from the image up through its parents, so an animator on a group or page moves, fades or
// scales the images inside it. It runs after the modifiers: factors and offsets build on their
// results, and replacing types override them.
void Tolva_GUIMenu_Element_Image::ApplyAnimators(Tolva_GUIMenu_Image_RenderParams& rxParams, unsigned int uRenderState)
{
    for (Tolva_GUIMenu_Root* pxOwner = this; pxOwner; pxOwner = pxOwner->GetParent())
        for (unsigned int u = 0, uCount = pxOwner->GetAnimatorCount(); u < uCount; ++u)
        {
            // The owner's list is not changed by its animators' values.
            Tolva_GUIMenu_Animator& rxAnimator = pxOwner->GetAnimator(0)[u];
            if (!rxAnimator.ShouldUseAnimator(uRenderState))
            {
                // Start is called at each draw in which the animator does not apply, on ancestors'
                // animators too. Drawing therefore changes animator state, which is why this
                // method is not const while ApplyModifiers is.
                rxAnimator.Start();
                continue;
            }
            switch (rxAnimator.GetModifyType())
            {
            case TOLVA_GUIMENU_MODIFY_POSITION_OFFSET:
            {
                Tolva_Vector_2 const xOffset = rxAnimator.GetVector2Data();
                rxParams.fX += xOffset.x;
                rxParams.fY += xOffset.y;
                break;
            }
            case TOLVA_GUIMENU_MODIFY_COLOUR:
                // The alpha of the animated colour is not used; an alpha-factor animator is what
                // changes alpha here.
                SetRGB(rxParams, rxAnimator.GetRGBAData());
                break;
            case TOLVA_GUIMENU_MODIFY_UV_SET:
            {
                Tolva_GUIMenu_UV_Set xSet, xSecond;
                float fBlend = 0.0f;
                bool const bSecond = rxAnimator.GetUVSetData(xSet, xSecond, fBlend);
                SetUVs(rxParams.afUV, xSet);
                // Without a second set the blend is left alone, so one set by an animator nearer
                // the image stays in force while the primary set is replaced.
                if (bSecond)
                {
                    SetUVs(rxParams.afBlendUV, xSecond);
                    rxParams.fBlend = fBlend;
                }
                break;
            }
            case TOLVA_GUIMENU_MODIFY_ALPHA_FACTOR:
                ScaleAlpha(rxParams, rxAnimator.GetFloatData());
                break;
            case kuAnimateWidthFactor:
                // Factors from different owners multiply: 0.5 on the image and 0.5 on its parent
                // leave a quarter of the width.
                rxParams.fWidth *= rxAnimator.GetFloatData();
                break;
            case kuAnimateHeightFactor:
                rxParams.fHeight *= rxAnimator.GetFloatData();
                break;
            case kuModifyRotation:
                // Replaced, not added: with several rotation animators on the way up, the
                // outermost one that applies decides the angle.
                rxParams.fRotation = rxAnimator.GetFloatData();
                break;
            case kuModifyOffsetByPage:
                OffsetBy(rxParams, rxAnimator.GetVector2Data(), FindOwnerPage());
                break;
            case kuModifyScaleSize:
            {
                Tolva_Vector_2 const xScale = rxAnimator.GetVector2Data();
                rxParams.fWidth *= xScale.x;
                rxParams.fHeight *= xScale.y;
                break;
            }
            case kuModifyOffsetByOwn:
                // Measured against the object that owns the animator, not the image: 0.1 on a
                // group 300 wide moves each image in it by 30, whatever the image's own width.
                OffsetBy(rxParams, rxAnimator.GetVector2Data(), pxOwner);
                break;
            case kuModifyOffsetByParent:
                OffsetBy(rxParams, rxAnimator.GetVector2Data(), pxOwner->GetParent());
                break;
            case kuModifyProgress:
            {
                Tolva_Vector_2 const xAngles = rxAnimator.GetVector2Data();
                rxParams.fProgressStart = xAngles.x;
                rxParams.fProgressSweep = xAngles.y;
                break;
            }
            default:
                break;
            }
        }
}

void Tolva_GUIMenu_Element_Image::CalculateUVsForTiledTexture(Tolva_GUIMenu_Image_RenderParams& rxParams,
                                                               Tolva_TiledTextureInfo const& rxTile)
{
    // RenderMain maps 0-1 onto the tile's part of the atlas, so a coordinate outside that range
    // would reach the texels beside the tile.
    for (float& rf : rxParams.afUV)
        rf = std::clamp(rf, 0.0f, 1.0f);
    for (float& rf : rxParams.afBlendUV)
        rf = std::clamp(rf, 0.0f, 1.0f);
    // The tile's size in texels: a span of 0.125 in an atlas 1024 wide is 128.
    float const afTileSize[2] = {rxTile.m_afSize[0] * (rxTile.m_afRect[2] - rxTile.m_afRect[0]),
                                 rxTile.m_afSize[1] * (rxTile.m_afRect[3] - rxTile.m_afRect[1])};
    float const afDrawn[2] = {rxParams.fWidth, rxParams.fHeight};
    // An axis drawn at one texel to a pixel keeps inset 0. A 128-texel tile drawn 256 wide has the
    // ratio 0.5, so it gets 0.5 / 128, about 0.0039, which keeps filtering at the edge from taking
    // in the neighbouring tile.
    float afInset[2] = {0.0f, 0.0f};
    for (unsigned int u = 0; u < 2; ++u)
        // A tile of no texels has no texel to inset by.
        if (afTileSize[u] > 0.0f && std::fabs(1.0f - afTileSize[u] / afDrawn[u]) > 0.000001f)
            afInset[u] = 0.5f / afTileSize[u];
    // Worked out here because the method is static, and RenderMain refreshes the image's stored
    // cosine and sine only after this call.
    float const fCos = std::cos(rxParams.fRotation), fSin = std::sin(rxParams.fRotation);
    // The inset turns with the quad: at a quarter turn U takes the inset of the y axis. The sign
    // of the span makes a mirrored set shrink inwards as well.
    float const fInsetU = std::fabs(afInset[0] * fCos - afInset[1] * fSin) * SignOf(rxParams.afUV[2] - rxParams.afUV[0]);
    float const fInsetV = std::fabs(afInset[0] * fSin + afInset[1] * fCos) * SignOf(rxParams.afUV[3] - rxParams.afUV[1]);
    rxParams.afUV[0] += fInsetU;
    rxParams.afUV[2] -= fInsetU;
    rxParams.afUV[1] += fInsetV;
    rxParams.afUV[3] -= fInsetV;
}

void Tolva_GUIMenu_Element_Image::ClipToParent(Tolva_GUIMenu_Image_RenderParams& rxParams, bool bIncludeBlendUVs, float fCos,
                                               float fSin) const
{
    Tolva_Bounding_Rectangle xCrop;
    // Nothing is cut unless there is a parent, the image asks for clipping and the parent gives a
    // crop rectangle.
    if (!m_pxParent || !m_bClipToParent || !m_pxParent->GetCropRectForChildren(xCrop))
        return;
    // Kept because both the test for a change and the UV fractions below need the rectangle from
    // before the cut.
    float const fX = rxParams.fX, fY = rxParams.fY, fW = rxParams.fWidth, fH = rxParams.fHeight;
    // An edge that just touches the crop does not count as outside; it goes through the cut below
    // and comes out with zero size on that axis.
    if (xCrop.x0 > fX + fW || xCrop.x1 < fX || xCrop.y0 > fY + fH || xCrop.y1 < fY)
    {
        // Wholly outside: drawn with no size where it stands.
        rxParams.fWidth = rxParams.fHeight = 0.0f;
    }
    else
    {
        // The far edges come from the uncut rectangle, and the new size is taken after the new
        // corner, because a cut on the left shortens the width too.
        float const fX1 = std::min(xCrop.x1, fX + fW), fY1 = std::min(xCrop.y1, fY + fH);
        rxParams.fX = std::max(xCrop.x0, fX);
        rxParams.fY = std::max(xCrop.y0, fY);
        rxParams.fWidth = std::fabs(fX1 - rxParams.fX);
        rxParams.fHeight = std::fabs(fY1 - rxParams.fY);
    }
    bool const bMoved = rxParams.fX != fX || rxParams.fY != fY || rxParams.fWidth != fW || rxParams.fHeight != fH;
    // A size that is not above 0 would be divided by below, and an uncut quad already has the
    // right UVs.
    if (!(fW > 0.0f) || !(fH > 0.0f) || !bMoved)
        return;
    // The cut as fractions of the old rectangle: x 100 with width 200, cropped to 150-250, gives
    // 0.25 to 0.75, so U from 0 to 1 becomes 0.25 to 0.75 and the picture is cut rather than
    // squeezed.
    float fX0 = (rxParams.fX - fX) / fW, fY0 = (rxParams.fY - fY) / fH;
    float fXE = fX0 + rxParams.fWidth / fW, fYE = fY0 + rxParams.fHeight / fH;
    if (rxParams.fRotation != 0.0f)
    {
        // The cut turned into the texture's frame: the bounds of its corners.
        float const afP[4] = {fX0, fXE, fXE, fX0}, afQ[4] = {fY0, fY0, fYE, fYE};
        // Start values beyond any corner, so the first corner replaces each of them.
        float fMinU = 1e30f, fMaxU = -1e30f, fMinV = 1e30f, fMaxV = -1e30f;
        for (unsigned int u = 0; u < 4; ++u)
        {
            // The turn is the reverse of the quad's rotation, about the corner (0, 0) of the unit
            // square.
            float const fU = afP[u] * fCos + afQ[u] * fSin, fV = -afP[u] * fSin + afQ[u] * fCos;
            fMinU = std::min(fMinU, fU);
            fMaxU = std::max(fMaxU, fU);
            fMinV = std::min(fMinV, fV);
            fMaxV = std::max(fMaxV, fV);
        }
        fX0 = fMinU, fXE = fMaxU, fY0 = fMinV, fYE = fMaxV;
    }
    CutUVs(rxParams.afUV, fX0, fY0, fXE, fYE);
    // The same cut for the second set, so both halves of a cross-fade stay in register.
    if (bIncludeBlendUVs)
        CutUVs(rxParams.afBlendUV, fX0, fY0, fXE, fYE);
}

// Flattened: the steps above are inlined into it (one call each otherwise,
// and the working set handed between them through memory).
[[gnu::flatten]] void Tolva_GUIMenu_Element_Image::RenderMain(unsigned int uRenderState, Tolva_Bounding_Rectangle const& rxRect,
                                                              Tolva_Overlay_CircularProgress* pxProgress)
{
    // The order of the steps matters: modifiers, animators, tile, pivot, clipping, then colours
    // and geometry. Each reads what the one before left in the working set.
    Params xParams = BuildRenderParams(rxRect);
    if (!m_axModifiers.empty())
        ApplyModifiers(xParams, uRenderState);
    ApplyAnimators(xParams, uRenderState);
    // The tile's atlas texture and rectangle, when tiled.
    int iTileTexture = -1;
    float afTileRect[4] = {};
    if (xParams.bTiled)
    {
        Tolva_TiledTextureInfo xTile;
        // A tile that cannot be found ends the draw; the image's plain texture is not used in its
        // place.
        if (!xParams.uTileHash || !Tolva_TiledTextureManagement::GetTileInfoByHash(xParams.uTileHash, xTile))
            return;
        // Done before clipping, because it compares the tile's texels with the full drawn size. A
        // width already cut would look like scaling and bring in an inset for a tile drawn at its
        // own size.
        CalculateUVsForTiledTexture(xParams, xTile);
        iTileTexture = xTile.m_iTextureIndex;
        std::copy(xTile.m_afRect, xTile.m_afRect + 4, afTileRect);
    }
    bool const bAboutPivot = (m_uFlags & kuFlagAboutPivot) != 0;
    if (bAboutPivot)
    {
        // Shares the size change out on both sides of the pivot: 100 wide shrunk to 50 with pivot
        // 0.5 moves right by 25, so the middle stays in place. Pivot 0 keeps the left edge.
        xParams.fX += (xParams.fBaseWidth - xParams.fWidth) * m_xPivot.x;
        xParams.fY += (xParams.fBaseHeight - xParams.fHeight) * m_xPivot.y;
    }
    float const fStereo = Tolva_GUIMenu_System::GetStereoscopicXOffset();
    // Taken before clipping, so a progress sector keeps its centre when the parent cuts part of
    // the quad. The stereo offset is added by hand because the quad gets its own further down.
    Tolva_Vector_2 const xCentre(xParams.fX + xParams.fWidth * 0.5f + fStereo, xParams.fY + xParams.fHeight * 0.5f);
    bool const bBlend = xParams.fBlend > 0.0f;
    bool const bRotated = xParams.fRotation != 0.0f;
    // The stored values start as angle 0 with cosine 1 and sine 0, which agree, so the first
    // comparison is valid. The angle must be stored together with its cosine and sine.
    if (bRotated && xParams.fRotation != m_fDrawnAngle) [[unlikely]]
    {
        m_fDrawnAngle = xParams.fRotation;
        m_fDrawnCos = std::cos(m_fDrawnAngle);
        m_fDrawnSin = std::sin(m_fDrawnAngle);
    }
    float const fCos = bRotated ? m_fDrawnCos : 1.0f, fSin = bRotated ? m_fDrawnSin : 0.0f;
    // The crop is compared with the rectangle as it stands, before rotation and stereo offset.
    ClipToParent(xParams, bBlend, fCos, fSin);
    bool const bCornerColours = (m_uFlags & kuFlagCornerColours) != 0;
    float const fViewW = static_cast<float>(Tolva_Overlay_Quad::Platform_GetViewportWidth());
    float const fViewH = static_cast<float>(Tolva_Overlay_Quad::Platform_GetViewportHeight());
    // Every field the renderer reads is set below (no need to clear it first).
    Tolva_Overlay_Quad xQuad;
    xQuad.m_iRadialClipTag = 0;
    // With blend 0.25 this pass has 0.75 of the alpha and the second 0.25. Hiding is not allowed
    // during a cross-fade: at blend 1 this pass has alpha 0, and returning here would lose the
    // second one.
    if (!SetQuadColour(xQuad, xParams, bCornerColours, 1.0f - xParams.fBlend, !bBlend))
        return;
    if (!bRotated)
        xQuad.SetRectXY(xParams.fX, xParams.fY, xParams.fWidth, xParams.fHeight);
    else
    {
        // Without flag 0x80000 the quad turns about its middle, whatever the object's pivot.
        Tolva_Vector_2 const xPivot = bAboutPivot ? m_xPivot : Tolva_Vector_2(0.5f, 0.5f);
        if (m_uFlags & kuFlagUnitSquareRotation)
        {
            // Turned in the unit square and then stretched, so the angle is not kept on a quad
            // that is not square. A 200 by 100 quad at a quarter turn about its middle keeps its
            // 200 by 100 outline, where the other branch makes it 100 by 200.
            xQuad.SetRotatedRectXY(0.0f, 0.0f, 1.0f, 1.0f, fCos, fSin, xPivot.x, xPivot.y);
            for (unsigned int u = 0; u < 4; ++u)
            {
                xQuad.m_afX[u] = xParams.fX + xQuad.m_afX[u] * xParams.fWidth;
                xQuad.m_afY[u] = xParams.fY + xQuad.m_afY[u] * xParams.fHeight;
            }
        }
        else
            xQuad.SetRotatedRectXY(xParams.fX, xParams.fY, xParams.fWidth, xParams.fHeight, fCos, fSin,
                                   xParams.fX + xPivot.x * xParams.fWidth, xParams.fY + xPivot.y * xParams.fHeight);
    }
    // Applied to the finished corners, so the viewport test below sees the quad where it will be
    // drawn.
    xQuad.ApplyStereoscopicXOffset(fStereo);
    // The corners tested as just set, with no call between to make them read back.
    if (!xQuad.OverlapsViewport(fViewW, fViewH))
        return;
    float afUV[4];
    std::copy(xParams.afUV, xParams.afUV + 4, afUV);
    if (xParams.bTiled)
    {
        xQuad.m_iTextureIndex = iTileTexture;
        float const fTU = afTileRect[2] - afTileRect[0], fTV = afTileRect[3] - afTileRect[1];
        // Indices 0 and 2 are U, 1 and 3 are V. With a tile rectangle from 0.5 to 0.75, U 0.5
        // becomes 0.625 in the atlas.
        for (unsigned int u = 0; u < 4; u += 2)
        {
            afUV[u] = afTileRect[0] + fTU * afUV[u];
            afUV[u + 1] = afTileRect[1] + fTV * afUV[u + 1];
        }
    }
    else
        xQuad.m_iTextureIndex = xParams.iTextureIndex;
    // Passed as a corner and a span, so mirrored UVs give a negative span.
    xQuad.SetRectUV(afUV[0], afUV[1], afUV[2] - afUV[0], afUV[3] - afUV[1]);
    xQuad.m_iTranslucencyMode = static_cast<int>(xParams.uTranslucencyMode);
    // Declared at this level because pxProgress may point to it until the last Submit.
    Tolva_Overlay_CircularProgress xLocalProgress;
    // A caller's progress object goes before angles from modifiers or animators. The exact
    // comparison works because an untouched sweep is this very constant.
    if (!pxProgress && xParams.fProgressSweep != Params::kfFullSweep)
    {
        // The second angle is the end, not the length: start 1 with sweep 2 runs from 1 to 3.
        xLocalProgress.SetAngles(xParams.fProgressStart, xParams.fProgressStart + xParams.fProgressSweep);
        pxProgress = &xLocalProgress;
    }
    bool const bBrightness = Tolva_GUIMenu_System::IsRenderingBrightnessScreen() &&
                             std::find(std::begin(kauBrightnessImages), std::end(kauBrightnessImages), m_uNameHash) !=
                                 std::end(kauBrightnessImages);
    Submit(xQuad, pxProgress, xCentre, bBrightness);
    if (!bBlend)
        return;
    // The cross-fade: the blend UV set over the same geometry.
    SetQuadColour(xQuad, xParams, bCornerColours, xParams.fBlend, false);
    xQuad.SetRectUV(xParams.afBlendUV[0], xParams.afBlendUV[1], xParams.afBlendUV[2] - xParams.afBlendUV[0],
                    xParams.afBlendUV[3] - xParams.afBlendUV[1]);
    // The same progress object and centre go with the second pass, so both UV sets are cut to the
    // same sector.
    Submit(xQuad, pxProgress, xCentre, bBrightness);
}
