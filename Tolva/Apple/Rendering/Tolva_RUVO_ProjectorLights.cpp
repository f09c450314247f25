/*
 * Draws each projector light as one indexed cube into the deferred pass's projector child buffer,
 * while its shadow map is recorded into the separate light-shadow command buffer. BeginRender
 * fetches the child and EndRender drops it, so Render records only between the two and otherwise
 * answers false. Render gets the shadow map first, because its presence and strength feed the
 * pixel constants, the texture bindings and the pipeline choice. It then writes both constant
 * blocks into the child's constant memory and draws once or twice, depending on where the camera
 * is. The cube buffers are shared by the lights and must exist, through Initialise, before
 * anything draws.
 */
#include "Tolva/Apple/Rendering/Tolva_RUVO_ProjectorLights.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_DeferredDeleteResource.h"
#include "Tolva/Apple/MTL/mtl_DynamicConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_OmniLights.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Shadows.h"
#include "Tolva/Independent/Rendering/Tolva_DeferredShading.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Rendering/Tolva_RenderPhotonData.h"

namespace Tolva_RUVO_ProjectorLights_Local
{
namespace
{
void Put3(float afOut[3], const Tolva_Vector_3& x)
{
    afOut[0] = x.x;
    afOut[1] = x.y;
    afOut[2] = x.z;
}

// The light's axes: its orientation, or for a custom volume the volume's.
Tolva_Matrix_3x3 Axes(const Tolva_Photon& xLight)
{
    // Only the vertex constants use these axes. CalcProjectorMatrix keeps to m_xOrientation, so a
    // custom volume can be turned one way while the light projects its texture another way.
    if (!xLight.HasFlag(Tolva_Photon::kuCustomVolume))
        return xLight.m_xOrientation;
    return xLight.m_xCustomVolumeOrientation.GetMatrix();
}

// 1 / (range - near), or 0 when the span is empty or inverted.
float InvDepthSpan(const Tolva_Photon& xLight)
{
    // Range 20 with near distance 4 gives 1 / 16 = 0.0625; range 4 with near distance 4 gives 0.
    // The projector matrix and the pixel constants both take the value from here, so their depth
    // terms agree.
    const float fSpan = xLight.m_fRange - xLight.m_fNearDistance;
    return fSpan > 0.0f ? 1.0f / fSpan : 0.0f;
}

// The buffer sizes in Initialise and the index range in Render are computed from these counts, so
// they must match the cube tables of Tolva_DeferredShading: 8 corners, and 12 triangles of 3
// indices.
constexpr uint32_t kuCubeVertexCount = 8;
constexpr uint32_t kuCubeIndexCount = 36;
constexpr uint32_t kuFirstTextureSlot = 4;
constexpr RUVO::Sampler::Setting kxProjectedSampler{6, 0};
constexpr RUVO::Sampler::Setting kxSecondSampler{5, 0};
constexpr RUVO::Sampler::Setting kxShadowSampler{15, 0};
constexpr RUVO::Sampler::Setting kxBlankSampler{2, 0};

struct BufferDeleter
{
    // A reset passes the buffer to deferred deletion instead of deleting it on the spot, since
    // commands already recorded may still refer to it.
    void operator()(mtl::Buffer* pxBuffer) const { mtl::DeferredDeleteResource::PtrDeleter()(pxBuffer); }
};
using BufferPtr = std::unique_ptr<mtl::Buffer, BufferDeleter>;

BufferPtr g_pxCubeVertices;
BufferPtr g_pxCubeIndices;
// Borrowed from the deferred pass, not owned. It is null outside BeginRender and EndRender, and
// Render uses that as its test for being inside the window.
mtl::ChildCommandBuffer* g_pxChild = nullptr;
uint32_t g_uDrawn = 0;

mtl::Texture const* TextureOrBlank(int32_t iTexture)
{
    // An index of -1 means the light has no such texture. The blank texture stands in for that and
    // for a failed lookup, so the result is null only when the blank one is missing too.
    Tolva_RUVO_Resource_Texture const* pxTexture =
        iTexture != -1 ? Tolva_RUVO::GetTextureIndex(iTexture, false) : nullptr;
    if (!pxTexture)
        pxTexture = Tolva_RUVO::GetBlankTextureIndex();
    return pxTexture ? pxTexture->GetDeviceTexture() : nullptr;
}

void SetPipeline(mtl::ChildCommandBuffer& rxChild, uint32_t uRole, uint32_t uPermutation)
{
    if (mtl::Pipeline* const pxPipeline = Tolva_RUVO::GetPipeline(uRole, uPermutation))
        rxChild.CmdSetPipeline(*pxPipeline);
}
}  // namespace
}  // namespace Tolva_RUVO_ProjectorLights_Local

void Tolva_RUVO_ProjectorLights::FillVSConstants(const Tolva_Photon& xLight, VSConstants& rxOut)
{
    using Tolva_RUVO_ProjectorLights_Local::Put3;
    std::memset(&rxOut, 0, sizeof(rxOut));
    const Tolva_Matrix_3x3 xAxes = Tolva_RUVO_ProjectorLights_Local::Axes(xLight);
    Tolva_AVector4 xCentre, xExtents;
    Tolva_Vector_2 xDepthRange;
    // The centre's w carries the aspect and the depth range's x and y carry the start and end
    // depth; they are packed below into the fourth float of each axis row.
    xLight.GetScalers(xCentre, xExtents, xDepthRange);
    Put3(rxOut.m_afRight, xAxes.GetColumn(0));
    rxOut.m_fOne = 1.0f;
    Put3(rxOut.m_afUp, xAxes.GetColumn(1));
    rxOut.m_fDepthStart = xDepthRange.x;
    Put3(rxOut.m_afForward, xAxes.GetColumn(2));
    rxOut.m_fDepthEnd = xDepthRange.y;
    rxOut.m_afCentre[0] = xCentre.x;
    rxOut.m_afCentre[1] = xCentre.y;
    rxOut.m_afCentre[2] = xCentre.z;
    rxOut.m_fAspect = xCentre.w;
    rxOut.m_afExtents[0] = xExtents.x;
    rxOut.m_afExtents[1] = xExtents.y;
    rxOut.m_afExtents[2] = xExtents.z;
    rxOut.m_afExtents[3] = xExtents.w;
}

void Tolva_RUVO_ProjectorLights::FillPSConstants(const Tolva_Photon& xLight, float fShadowStrength, float fFade,
                                                 unsigned int uShadowResolution, PSConstants& rxOut)
{
    using namespace Tolva_RUVO_ProjectorLights_Local;
    // The block is filled in place in constant memory, so the padding and m_fZero, which nothing
    // below writes, get their zeros from this clear.
    std::memset(&rxOut, 0, sizeof(rxOut));
    Tolva_AMatrix4x4 xProjector;
    CalcProjectorMatrix(xLight, xProjector);
    // Copying by element fixes the order the shader reads, whatever the matrix class stores
    // inside: element (3, 0) lands in float 12.
    for (int iRow = 0; iRow < 4; ++iRow)
    {
        for (int iColumn = 0; iColumn < 4; ++iColumn)
            rxOut.m_afProjectorMatrix[iRow * 4 + iColumn] = xProjector(iRow, iColumn);
    }
    Put3(rxOut.m_afForward, xLight.GetForward());
    rxOut.m_afSecondTextureUV[0] = xLight.m_afScrollOffset[0];
    rxOut.m_afSecondTextureUV[1] = -xLight.m_afScrollOffset[1];
    rxOut.m_afSecondTextureUV[2] = xLight.m_afSecondTextureTiling[0];
    rxOut.m_afSecondTextureUV[3] = xLight.m_afSecondTextureTiling[1];
    Put3(rxOut.m_afLightPosition, xLight.m_xPosition);
    // Render binds the blank texture when the index is -1, so the shader cannot tell from the
    // binding alone that there is none; this flag and m_uHasSecondTexture carry it.
    rxOut.m_uHasProjectedTexture = xLight.m_iProjectedTexture != -1 ? 1u : 0u;
    Put3(rxOut.m_afColour, xLight.m_xColour * xLight.m_fProjectorIntensity);
    rxOut.m_fDoubleFade = 2.0f * fFade;
    rxOut.m_afFalloff[0] = xLight.m_fFalloffScale;
    rxOut.m_afFalloff[1] = xLight.m_fFalloffExponent;
    rxOut.m_afFalloff[2] = xLight.m_fAngularOffset;
    rxOut.m_afFalloff[3] = xLight.m_fAngularScale;
    rxOut.m_fNearDistance = xLight.m_fNearDistance;
    rxOut.m_fInvDepthSpan = InvDepthSpan(xLight);
    rxOut.m_fShadowStrength = fShadowStrength;
    rxOut.m_uHasSecondTexture = xLight.m_iSecondTexture != -1 ? 1u : 0u;
    // A resolution of 0, which Render passes for a light without a map, makes Setup write only its
    // last two values, 3 and 0.
    Tolva_RUVO_ShadowReadConstants xRead;
    xRead.Setup(uShadowResolution);
    std::memcpy(rxOut.m_afShadowRead, xRead.m_afValues, sizeof rxOut.m_afShadowRead);
    rxOut.m_fLightFactor = xLight.HasFlag(Tolva_Photon::kuLightFactorOff) ? 0.0f : 1.0f;
}

void Tolva_RUVO_ProjectorLights::CalcProjectorMatrix(const Tolva_Photon& xLight, Tolva_AMatrix4x4& rxOut)
{
    using namespace Tolva_RUVO_ProjectorLights_Local;
    Tolva_AMatrix4x4 xInvCameraView;
    Tolva_Camera::GetInvViewMatrix(xInvCameraView);

    // The light is posed as a camera so that its view matrix comes from the same GetViewMatrix
    // that cameras use.
    Tolva_CameraData xLightView;
    xLightView.m_xOrientation = xLight.m_xOrientation;
    xLightView.m_xPosition = xLight.m_xPosition;
    Tolva_AMatrix4x4 xView;
    xLightView.GetViewMatrix(xView);

    const float n = xLight.m_fNearDistance, F = xLight.m_fRange;
    const float fInvSpan = InvDepthSpan(xLight);
    Tolva_AMatrix4x4 xProjection;
    if (xLight.HasFlag(Tolva_Photon::kuParallel))
    {
        // The size is the half height of the box, and the aspect widens it: size 5 and aspect 2
        // put x = 10 at 1. Depth runs from 0 to 1: with near 2 and range 10, z = 2 gives 0 and z =
        // 10 gives 10 / 8 - 2 / 8 = 1.
        const float s = xLight.m_fOrthographicSize;
        xProjection =
            Tolva_AMatrix4x4(Tolva_AVector4(1.0f / (s * xLight.m_fAspect), 0.0f, 0.0f, 0.0f),
                             Tolva_AVector4(0.0f, -1.0f / s, 0.0f, 0.0f), Tolva_AVector4(0.0f, 0.0f, fInvSpan, 0.0f),
                             Tolva_AVector4(0.0f, 0.0f, -n * fInvSpan, 1.0f));
    }
    else
    {
        // The field of view is vertical and in radians. The third row copies view z into w for the
        // later divide: with near 1 and range 5, z = 5 gives 5 x 1.25 - 1.25 = 5, and 5 / 5 = 1,
        // while z = 1 gives 0.
        const float fCot = 1.0f / std::tan(xLight.m_fFieldOfView * 0.5f);
        xProjection = Tolva_AMatrix4x4(
            Tolva_AVector4(fCot / xLight.m_fAspect, 0.0f, 0.0f, 0.0f), Tolva_AVector4(0.0f, -fCot, 0.0f, 0.0f),
            Tolva_AVector4(0.0f, 0.0f, F * fInvSpan, 1.0f), Tolva_AVector4(0.0f, 0.0f, -n * F * fInvSpan, 0.0f));
    }
    // Moves x and y from -1..1 to 0..1. The offsets sit in the w row, so they still come out as
    // 0.5 after the divide by w. The minus on y cancels the minus in the projection, so a larger
    // light-space y gives a larger v.
    const Tolva_AMatrix4x4 xBias(Tolva_AVector4(0.5f, 0.0f, 0.0f, 0.0f), Tolva_AVector4(0.0f, -0.5f, 0.0f, 0.0f),
                                 Tolva_AVector4(0.0f, 0.0f, 1.0f, 0.0f), Tolva_AVector4(0.5f, 0.5f, 0.0f, 1.0f));
    // With row vectors the leftmost matrix applies first: camera view space to world, world to
    // light, light to clip, clip to texture. The result depends on the current camera and must be
    // rebuilt when the camera moves.
    rxOut = xInvCameraView * xView * xProjection * xBias;
}

Tolva_RUVO_ProjectorLights::PipelineChoice Tolva_RUVO_ProjectorLights::ChoosePipeline(const Tolva_Photon& xLight,
                                                                                      bool bShadowed, Side eSide)
{
    // The side's value indexes both role tables, so their order has to follow the Side enum:
    // outside, stencil tested, inside.
    const uint32_t uSide = static_cast<uint32_t>(eSide);
    const uint32_t auRoles[3] = {kuOutsidePipeline, kuStencilTestedPipeline, kuInsidePipeline};
    const uint32_t auSpotRoles[3] = {kuSpotOutsidePipeline, kuSpotStencilTestedPipeline, kuSpotInsidePipeline};
    const uint32_t uShadow = bShadowed ? 1u : 0u;
    // The frustum falloff is tested before the textures, so such a light gets permutation 0 or 1
    // even when it has a projected texture.
    if (xLight.HasFlag(Tolva_Photon::kuFrustumFalloff))
        return {auSpotRoles[uSide], uShadow};
    // A light with a second texture but no projected one also ends here, so the second texture has
    // no say in its permutation.
    if (xLight.m_iProjectedTexture == -1)
    {
        // The stencil-tested shadowed slot of the untextured row holds
        // permutation 3.
        const bool bStencilShadowed = bShadowed && eSide == Side::kStencilTested;
        return {auRoles[uSide], bStencilShadowed ? 3u : uShadow};
    }
    // One texture gives 2 unshadowed and 3 shadowed; two textures give 6 and 7.
    return {auRoles[uSide], (xLight.m_iSecondTexture != -1 ? 6u : 2u) + uShadow};
}

bool Tolva_RUVO_ProjectorLights::IsCameraInside(const Tolva_Photon& xLight)
{
    const Tolva_Vector_3& xEye = Tolva_Camera::GetCurrentCamera().m_xPosition;
    // The corners of the near plane lie farther from the eye than its centre, so the plane can cut
    // the cube's faces while the eye is still just outside. The radius makes that case count as
    // inside.
    if (xLight.HasFlag(Tolva_Photon::kuCustomVolume))
        return xLight.IsPointInCustomVolume(xEye, Tolva_RUVO_RenderPhoton::GetNearPlaneRadius(Tolva_Camera::GetCurrentCamera()));
    return xLight.PointInFrustum(xEye, 1.0f);
}

void Tolva_RUVO_ProjectorLights::Initialise()
{
    using namespace Tolva_RUVO_ProjectorLights_Local;
    mtl::Device* const pxDevice = Tolva_RUVO::GetDevice();
    // The vertex buffer stands for the pair, so a repeated call does nothing, and a call after
    // Shutdown makes both again.
    if (!pxDevice || g_pxCubeVertices)
        return;
    g_pxCubeVertices.reset(new mtl::Buffer(*pxDevice, mtl::ResourceType::VertexBuffer, mtl::kSubResourceRenderer,
                                           kuCubeVertexCount * sizeof(Tolva_Vector_3),
                                           Tolva_DeferredShading::GetCubeVertices()));
    g_pxCubeIndices.reset(new mtl::Buffer(*pxDevice, mtl::ResourceType::IndexBuffer, mtl::kSubResourceRenderer,
                                          kuCubeIndexCount * sizeof(uint16_t),
                                          Tolva_DeferredShading::GetCubeIndices()));
}

void Tolva_RUVO_ProjectorLights::Shutdown()
{
    using namespace Tolva_RUVO_ProjectorLights_Local;
    g_pxChild = nullptr;
    g_pxCubeVertices.reset();
    g_pxCubeIndices.reset();
}

void Tolva_RUVO_ProjectorLights::BeginRender()
{
    using namespace Tolva_RUVO_ProjectorLights_Local;
    g_uDrawn = 0;
    g_pxChild = Tolva_RUVO_DeferredShading::GetChild(Tolva_RUVO_DeferredShading::kProjectors);
}

void Tolva_RUVO_ProjectorLights::EndRender()
{
    Tolva_RUVO_ProjectorLights_Local::g_pxChild = nullptr;
}

bool Tolva_RUVO_ProjectorLights::Render(const Tolva_RenderPhotonData& xRecord)
{
    using namespace Tolva_RUVO_ProjectorLights_Local;
    mtl::ChildCommandBuffer* const pxChild = g_pxChild;
    // These tests come before the shadow request, so a light turned away here does not use up one
    // of the frame's projector maps.
    if (!pxChild || !g_pxCubeVertices || !g_pxCubeIndices || !xRecord.m_pxPhoton)
        return false;
    const Tolva_Photon& xLight = *xRecord.m_pxPhoton;

    // A light past the frame's projector maps comes back without one and
    // is lit unshadowed.
    unsigned int uShadowResolution = 0;
    Tolva_RUVO_Resource_TargetSRV const* const pxShadowMap =
        xRecord.HasAnyShadows() ? Tolva_RUVO_Shadows::RenderProjectedShadows(xRecord, uShadowResolution) : nullptr;
    // RenderProjectedShadows writes the resolution before it knows whether a map is free, so the
    // value has to be cleared when it returns null.
    if (!pxShadowMap)
        uShadowResolution = 0;
    const float fShadowStrength = pxShadowMap ? std::clamp(xRecord.m_fShadowStrength, 0.0f, 1.0f) : 0.0f;
    // A map whose strength clamps to 0 counts as unshadowed, so the blank texture and the
    // unshadowed pipeline are used together.
    const bool bShadowed = fShadowStrength > 0.0f;

    mtl::ChildCommandBuffer& rxChild = *pxChild;
    rxChild.CmdSetVertexBuffer(*g_pxCubeVertices, 0);
    rxChild.CmdSetIndexBuffer(*g_pxCubeIndices);
    rxChild.CmdSetIndexRange(0, kuCubeIndexCount);

    mtl::DynamicConstantBuffer<VSConstants> xVS;
    mtl::DynamicConstantBuffer<PSConstants> xPS;
    VSConstants* const pxVS = xVS.Update(rxChild);
    PSConstants* const pxPS = xPS.Update(rxChild);
    if (!pxVS || !pxPS)
        return false;
    FillVSConstants(xLight, *pxVS);
    FillPSConstants(xLight, fShadowStrength, xRecord.m_fFade, uShadowResolution, *pxPS);

    rxChild.CmdBeginBind(0, 0);
    rxChild.SetTextureBindPoint(kuFirstTextureSlot);
    rxChild.CmdBindTexture(TextureOrBlank(xLight.m_iProjectedTexture), kxProjectedSampler);
    rxChild.CmdBindTexture(TextureOrBlank(xLight.m_iSecondTexture), kxSecondSampler);
    // The third texture is bound in both cases, so the sequence that starts at kuFirstTextureSlot
    // has the same length for each light.
    if (bShadowed)
        rxChild.CmdBindTexture(*pxShadowMap, kxShadowSampler);
    else
        rxChild.CmdBindTexture(TextureOrBlank(-1), kxBlankSampler);
    rxChild.CmdBindConstantBuffer(xVS);
    rxChild.CmdBindConstantBuffer(xPS);
    rxChild.CmdBeginBind(1, 0);
    Tolva_RUVO_Graphics::BindSSFrameConstantsCB(rxChild);

    Side eSide = Side::kOutside;
    if (IsCameraInside(xLight))
        eSide = Side::kInside;
    else if (Tolva_DeferredShading::s_bUseStencilBuffer)
    {
        // The marking draw must come before the lighting draw, whose pipeline tests the stencil it
        // leaves. Both draws use the same cube, constants and textures bound above. With the
        // camera inside, this step is skipped.
        SetPipeline(rxChild, kuStencilMarkPipeline, 0);
        rxChild.CmdDraw(1);
        eSide = Side::kStencilTested;
    }
    const PipelineChoice xChoice = ChoosePipeline(xLight, bShadowed, eSide);
    SetPipeline(rxChild, xChoice.m_uRole, xChoice.m_uPermutation);
    rxChild.CmdBindSampler(0, bShadowed ? kxShadowSampler : kxSecondSampler);
    rxChild.CmdDraw(1);
    ++g_uDrawn;
    return true;
}

void Tolva_DeferredShading::Platform_BeginRenderProjectors()
{
    Tolva_RUVO_ProjectorLights::BeginRender();
}

void Tolva_DeferredShading::Platform_RenderProjector(const Tolva_RenderPhotonData& xRecord)
{
    // The answer is dropped, so a projector that could not be drawn is left out of the frame
    // without a message.
    Tolva_RUVO_ProjectorLights::Render(xRecord);
}

void Tolva_DeferredShading::Platform_EndRenderProjectors()
{
    Tolva_RUVO_ProjectorLights::EndRender();
}
