// A frame of 2,000 menu images, each clipped by its parent's crop rectangle
// (every other one half outside it), rotated and scaled by a playing width
// animator, drawn through the image's whole draw (render parameters,
// modifiers, animators up the tree, pivot, clip with UV cut, colour,
// rotation, the quad) into the quad renderer, against the baseline: a
// hand-written loop that hands the quad renderer the same 2,000 quads from
// the same inputs already worked out (SetRotatedRectXY, SetRectUV, Render).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestImageRecords.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator_Sequence.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Widget_Base.h"
#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Overlay_Quad.h"

namespace bench_menu_images
{
using QR = Tolva_RUVO_QuadRenderer;
constexpr unsigned int kuImages = 2000;
constexpr float kfRotation = 0.3f;
constexpr float kfWidthFactor = 0.75f;

// A width animator that holds its factor.
Tolva_GUIMenu_Animator_Sequence const& WidthSequence()
{
    static Tolva_GUIMenu_Animator_Sequence const s_xSequence = Tolva_TestImageRecords::ConstantSequence(16, kfWidthFactor);
    return s_xSequence;
}

Tolva_Bounding_Rectangle ImageRect(unsigned int u)
{
    float const fX = static_cast<float>(u % 50) * 25.0f;
    float const fY = static_cast<float>(u / 50) * 17.0f;
    return Tolva_Bounding_Rectangle(fX, fY, fX + 24.0f, fY + 16.0f);
}

// 40 parents of 50 images each; a parent's crop rectangle cuts every other
// image of its row in half.
struct Scene
{
    std::vector<std::unique_ptr<Tolva_GUIMenu_Widget_Base>> axParents;
    std::vector<Tolva_GUIMenu_Element_Image*> apxImages;

    Scene()
    {
        Tolva_GUIMenu_Animator xAnimator;
        xAnimator.SetSequence(&WidthSequence());
        xAnimator.ProcessTriggerEvent(3);
        for (unsigned int uRow = 0; uRow < kuImages / 50; ++uRow)
        {
            auto pxParent = std::make_unique<Tolva_GUIMenu_Widget_Base>(2006);
            float const fY = static_cast<float>(uRow) * 17.0f;
            pxParent->SetScaledWorldBounds(Tolva_Bounding_Rectangle(0.0f, fY + 8.0f, 1280.0f, fY + 16.0f));
            for (unsigned int u = uRow * 50; u < uRow * 50 + 50; ++u)
            {
                auto* pxImage = new Tolva_GUIMenu_Element_Image();
                pxImage->SetScaledWorldBounds(ImageRect(u));
                pxImage->SetPivot(Tolva_Vector_2(0.5f, 0.5f));
                pxImage->SetRotation(kfRotation);
                pxImage->SetTexture(static_cast<int>(u / 8 % 4));
                pxImage->m_bClipToParent = (u & 1) != 0;
                pxImage->AddAnimator(xAnimator);
                pxParent->AddToThisContainer(pxImage);
                apxImages.push_back(pxImage);
            }
            axParents.push_back(std::move(pxParent));
        }
    }
};

void BM_MenuImages_2000ClippedRotatedAnimated(benchmark::State& rxState)
{
    Tolva_Viewport::Test_SetSize(1280, 720);
    QR::Test_Reset();
    Scene const xScene;
    for (auto _ : rxState)
    {
        for (Tolva_GUIMenu_Element_Image* pxImage : xScene.apxImages)
            pxImage->Render(2);
        benchmark::DoNotOptimize(QR::GetVertices());
        benchmark::ClobberMemory();
        QR::EndFrame();
    }
    rxState.SetItemsProcessed(rxState.iterations() * kuImages);
}
BENCHMARK(BM_MenuImages_2000ClippedRotatedAnimated);

// The same quads from inputs worked out beforehand: centre, size, angle and
// UVs of each image after its animator and clip.
struct QuadInput
{
    float fCentreX, fCentreY, fWidth, fHeight, afUV[4];
    int iTexture;
};

std::vector<QuadInput> WorkedOutInputs()
{
    std::vector<QuadInput> axInputs;
    for (unsigned int u = 0; u < kuImages; ++u)
    {
        Tolva_Bounding_Rectangle const xRect = ImageRect(u);
        float fW = 24.0f * kfWidthFactor, fH = 16.0f;
        float fX = xRect.x0 + (24.0f - fW) * 0.5f, fY = xRect.y0;
        float const fCentreX = fX + fW * 0.5f, fCentreY = fY + fH * 0.5f;
        float afUV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        if (u & 1)
        {
            fY += 8.0f;
            fH = 8.0f;
            afUV[1] = 0.5f;
        }
        axInputs.push_back({fCentreX, fCentreY, fW, fH, {afUV[0], afUV[1], afUV[2], afUV[3]}, static_cast<int>(u / 8 % 4)});
    }
    return axInputs;
}

void BM_Baseline_2000HandWrittenQuads(benchmark::State& rxState)
{
    Tolva_Viewport::Test_SetSize(1280, 720);
    QR::Test_Reset();
    std::vector<QuadInput> const axInputs = WorkedOutInputs();
    Tolva_Overlay_Quad xQuad{};
    for (auto _ : rxState)
    {
        for (QuadInput const& rxInput : axInputs)
        {
            xQuad.SetRotatedRectXY(rxInput.fCentreX, rxInput.fCentreY, rxInput.fWidth, rxInput.fHeight, kfRotation);
            xQuad.SetRectUV(rxInput.afUV[0], rxInput.afUV[1], rxInput.afUV[2] - rxInput.afUV[0], rxInput.afUV[3] - rxInput.afUV[1]);
            for (unsigned int& ruColour : xQuad.m_auColour)
                ruColour = 0xFFFFFFFFu;
            xQuad.m_iTextureIndex = rxInput.iTexture;
            xQuad.m_iTranslucencyMode = 1;
            xQuad.Render(true);
        }
        benchmark::DoNotOptimize(QR::GetVertices());
        benchmark::ClobberMemory();
        QR::EndFrame();
    }
    rxState.SetItemsProcessed(rxState.iterations() * kuImages);
}
BENCHMARK(BM_Baseline_2000HandWrittenQuads);

// The floor: the per-image work the draw cannot skip, by hand on plain data:
// the width factor about the pivot, the angle's cosine and sine, the clip to
// the parent's crop with the UV cut turned into the texture's frame, the
// rotated corners, the visibility test and the quad handed on.
struct FloorImage
{
    Tolva_Bounding_Rectangle xRect, xCrop;
    bool bClip;
    int iTexture;
};

void BM_Floor_2000ImagesByHand(benchmark::State& rxState)
{
    Tolva_Viewport::Test_SetSize(1280, 720);
    QR::Test_Reset();
    std::vector<FloorImage> axImages;
    for (unsigned int u = 0; u < kuImages; ++u)
    {
        float const fY = static_cast<float>(u / 50) * 17.0f;
        axImages.push_back({ImageRect(u), Tolva_Bounding_Rectangle(0.0f, fY + 8.0f, 1280.0f, fY + 16.0f), (u & 1) != 0,
                            static_cast<int>(u / 8 % 4)});
    }
    float fFactor = kfWidthFactor;
    Tolva_Overlay_Quad xQuad{};
    for (auto _ : rxState)
    {
        benchmark::DoNotOptimize(fFactor);
        for (FloorImage const& rxImage : axImages)
        {
            float const fBaseW = rxImage.xRect.x1 - rxImage.xRect.x0, fBaseH = rxImage.xRect.y1 - rxImage.xRect.y0;
            float fW = fBaseW * fFactor, fH = fBaseH;
            float fX = rxImage.xRect.x0 + (fBaseW - fW) * 0.5f, fY = rxImage.xRect.y0;
            float const fCos = std::cos(kfRotation), fSin = std::sin(kfRotation);
            float afUV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
            if (rxImage.bClip)
            {
                Tolva_Bounding_Rectangle const& rxCrop = rxImage.xCrop;
                float const fX0 = std::max(rxCrop.x0, fX), fY0 = std::max(rxCrop.y0, fY);
                float const fW1 = std::min(rxCrop.x1, fX + fW) - fX0, fH1 = std::min(rxCrop.y1, fY + fH) - fY0;
                float const afP[4] = {(fX0 - fX) / fW, (fX0 + fW1 - fX) / fW, (fX0 + fW1 - fX) / fW, (fX0 - fX) / fW};
                float const afQ[4] = {(fY0 - fY) / fH, (fY0 - fY) / fH, (fY0 + fH1 - fY) / fH, (fY0 + fH1 - fY) / fH};
                float fMinU = 1e30f, fMaxU = -1e30f, fMinV = 1e30f, fMaxV = -1e30f;
                for (unsigned int u = 0; u < 4; ++u)
                {
                    float const fU = afP[u] * fCos + afQ[u] * fSin, fV = -afP[u] * fSin + afQ[u] * fCos;
                    fMinU = std::min(fMinU, fU), fMaxU = std::max(fMaxU, fU);
                    fMinV = std::min(fMinV, fV), fMaxV = std::max(fMaxV, fV);
                }
                afUV[0] = fMinU, afUV[1] = fMinV, afUV[2] = fMaxU, afUV[3] = fMaxV;
                fX = fX0, fY = fY0, fW = fW1, fH = fH1;
            }
            xQuad.SetRotatedRectXY(fX, fY, fW, fH, fCos, fSin, fX + 0.5f * fW, fY + 0.5f * fH);
            if (!xQuad.IsVisible())
                continue;
            xQuad.SetRectUV(afUV[0], afUV[1], afUV[2] - afUV[0], afUV[3] - afUV[1]);
            for (unsigned int& ruColour : xQuad.m_auColour)
                ruColour = 0xFFFFFFFFu;
            xQuad.m_iTextureIndex = rxImage.iTexture;
            xQuad.m_iTranslucencyMode = 1;
            xQuad.Render(true);
        }
        benchmark::DoNotOptimize(QR::GetVertices());
        benchmark::ClobberMemory();
        QR::EndFrame();
    }
    rxState.SetItemsProcessed(rxState.iterations() * kuImages);
}
BENCHMARK(BM_Floor_2000ImagesByHand);
} // namespace bench_menu_images

BENCHMARK_MAIN();
