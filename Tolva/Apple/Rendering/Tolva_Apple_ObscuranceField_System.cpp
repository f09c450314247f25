// This platform's half of Tolva_ObscuranceField_System: the fields are drawn
// in the lighting pass's obscurance child, a tile stage that culls them per
// screen tile into tile memory, then a full-screen pixel stage.
#include "Tolva/Independent/Rendering/Tolva_ObscuranceField_System.h"

#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_DynamicConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/RUVO/Tolva_AmbientOcclusion.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"

namespace Tolva_Apple_ObscuranceField_System_Local
{
namespace
{
using System = Tolva_ObscuranceField_System;

// Records the obscurance fields into a child of the lighting pass in two stages that must stay in
// order. BakeObscuranceTileUpdateCB uploads each field as a view-space sphere for the tile stage,
// which culls them per tile; BakeObscurancePixelUpdateCB then uploads the field transforms for the
// full-screen stage that reads the result. Platform_Render drives both and picks the tile width
// first, because the tile constants depend on it. Both buffers have fixed room, so the number of
// fields must not exceed kuMaxFields.
struct CullingBuffer
{
    float m_aafFields[System::kuMaxFields][4]; // view-space centre, reach squared
};
// Field u owns rows u * 3 to u * 3 + 2, so field 2 has rows 6 to 8.
struct TransformBuffer
{
    float m_aafRows[System::kuMaxFields * 3][4]; // per field rows c = 0..2: scaled axis c, axis c . centre
};
// At 16 bytes a row, 16368 bytes hold 1023 fields and 49104 bytes hold their 3069 transform rows.
// Changing kuMaxFields breaks the build here until the shaders are brought into line.
static_assert(sizeof(CullingBuffer) == 16368 && sizeof(TransformBuffer) == 49104, "the shaders' buffer sizes");

mtl::DynamicConstantBuffer<Tolva_ObscuranceConstants> g_xConstants;
mtl::DynamicConstantBuffer<CullingBuffer> g_xCulling;
mtl::DynamicConstantBuffer<TransformBuffer> g_xTransforms;
// True for tiles 32 wide, false for 16. It lives across frames, so an unknown mode can fall back
// on it.
bool s_uTiledObscuranceTileSizes = false;

void DrawFullScreenTriangle(mtl::ChildCommandBuffer& rxChild, uint32_t uPipeline)
{
    mtl::Pipeline* const pxPipeline = Tolva_RUVO::GetPipeline(uPipeline, 0);
    if (!pxPipeline)
        return;
    rxChild.CmdSetPipeline(*pxPipeline);
    rxChild.CmdSetVertexRange(0, 3);
    rxChild.CmdDraw(1);
}
}  // namespace
}  // namespace Tolva_Apple_ObscuranceField_System_Local

void Tolva_ObscuranceField_System::Platform_Initialise() {}
void Tolva_ObscuranceField_System::Platform_Shutdown() {}

bool Tolva_ObscuranceField_System::GetTiledObscuranceTileSizes()
{
    return Tolva_Apple_ObscuranceField_System_Local::s_uTiledObscuranceTileSizes;
}

void Tolva_ObscuranceField_System::Platform_Render()
{
    using namespace Tolva_Apple_ObscuranceField_System_Local;
    mtl::ChildCommandBuffer* const pxChild =
        Tolva_RUVO_DeferredShading::GetChild(Tolva_RUVO_DeferredShading::kObscuranceFields);
    if (!pxChild)
        return;
    // With the fields switched off, one full-screen pass still runs in their place.
    if (!Tolva_GraphicsOptions::s_xCurrentOptions.m_bObscuranceFields)
    {
        DrawFullScreenTriangle(*pxChild, Tolva_AmbientOcclusion::kuClearFoliageBitPipeline);
        return;
    }
    // Modes past the known ones keep the last choice.
    uint32_t const uMode = mtl::RUVOInterface::GetTileDimensions();
    // Mode 0 gives 16-wide tiles, and modes 1 and 2 give 32.
    if (uMode <= 2)
        s_uTiledObscuranceTileSizes = uMode != 0;

    pxChild->CmdBeginBind(0, 0);
    BakeObscuranceTileUpdateCB(*pxChild);
    if (mtl::Pipeline* const pxTile = Tolva_RUVO::GetPipeline(Tolva_AmbientOcclusion::kuObscuranceTilePipeline, 0))
    {
        pxChild->CmdSetPipeline(*pxTile);
        // The two threadgroup ranges lie end to end: 256 bytes at offset 0, then 4096 bytes at
        // offset 256.
        pxChild->CmdSetThreadgroupMemoryLength(256, 0, 0);
        pxChild->CmdSetThreadgroupMemoryLength(4096, 256, 1);
        pxChild->CmdDispatchTiles(s_uTiledObscuranceTileSizes ? 32 : 16, 16);
    }

    // Binding starts again from group 0, entry 0, as the pixel stage has its own set of buffers.
    pxChild->CmdBeginBind(0, 0);
    BakeObscurancePixelUpdateCB(*pxChild);
    DrawFullScreenTriangle(*pxChild, Tolva_AmbientOcclusion::kuObscurancePixelPipeline);
}

// The binds follow one another from the caller's CmdBeginBind, so their order (constants, frame
// constants, culling) decides where the shader finds them.
void Tolva_ObscuranceField_System::BakeObscuranceTileUpdateCB(mtl::ChildCommandBuffer& rxChild)
{
    using namespace Tolva_Apple_ObscuranceField_System_Local;
    if (Tolva_ObscuranceConstants* const pxConstants = g_xConstants.Update(rxChild))
        Tolva_AmbientOcclusion::FillObscuranceConstants(s_uTiledObscuranceTileSizes, s_uNumberOfFields, *pxConstants);
    rxChild.CmdBindConstantBuffer(g_xConstants, false, true);
    Tolva_RUVO_Graphics::BindSSFrameConstantsCB(rxChild);
    if (CullingBuffer* const pxCulling = g_xCulling.Update(rxChild))
    {
        Tolva_AMatrix4x4 xView;
        Tolva_Camera::GetViewMatrix(xView);
        // Entries past the number of fields are not written; the same count goes into the
        // constants above.
        for (uint32_t u = 0; u < s_uNumberOfFields; ++u)
        {
            Tolva_ObscuranceField const& rxField = s_pxFields[u];
            Tolva_AVector3 const xCentre =
                xView.TransformPoint(Tolva_AVector3(rxField.m_afCentre[0], rxField.m_afCentre[1], rxField.m_afCentre[2]));
            float* const pf = pxCulling->m_aafFields[u];
            pf[0] = xCentre.x;
            pf[1] = xCentre.y;
            pf[2] = xCentre.z;
            // Squared so that it can be compared with a squared distance: a reach of 3 is stored
            // as 9.
            pf[3] = rxField.m_fReach * rxField.m_fReach;
        }
    }
    rxChild.CmdBindConstantBuffer(g_xCulling, false, true);
}

// Row c holds scaled axis c, which is column c of m_aafScaledAxes, and its dot product with the
// centre. For a point p, dot(row.xyz, p) - row.w equals dot(axis, p - centre), the point's
// coordinate along that axis. With axis (2, 0, 0) and centre (3, 1, 0), w is 6, and a point at x =
// 4 gives 8 - 6 = 2.
void Tolva_ObscuranceField_System::WriteFieldTransform(Tolva_ObscuranceField const& rxField, float aafOut[3][4])
{
    for (int c = 0; c < 3; ++c)
    {
        float fDot = 0.0f;
        for (int r = 0; r < 3; ++r)
        {
            aafOut[c][r] = rxField.m_aafScaledAxes[r][c];
            fDot += aafOut[c][r] * rxField.m_afCentre[r];
        }
        aafOut[c][3] = fDot;
    }
}

// The centres are used as stored, without the view matrix, unlike the spheres of the tile stage.
// The transforms are bound first and the frame constants second.
void Tolva_ObscuranceField_System::BakeObscurancePixelUpdateCB(mtl::ChildCommandBuffer& rxChild)
{
    using namespace Tolva_Apple_ObscuranceField_System_Local;
    if (TransformBuffer* const pxTransforms = g_xTransforms.Update(rxChild))
    {
        for (uint32_t u = 0; u < s_uNumberOfFields; ++u)
            WriteFieldTransform(s_pxFields[u], &pxTransforms->m_aafRows[u * 3]);
    }
    rxChild.CmdBindConstantBuffer(g_xTransforms, true);
    Tolva_RUVO_Graphics::BindSSFrameConstantsCB(rxChild);
}
