// This platform's anti-aliasing pass: the tone-mapped image drawn into the
// other post-processing target through the quality's pipeline.
#include "Tolva/Independent/RUVO/Tolva_RUVO_AntiAliasing.h"

#include <memory>

#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetSRV.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_DynamicConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Apple/MTL/mtl_Types.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"

namespace Tolva_RUVO_AntiAliasing_Local
{
namespace
{
constexpr RUVO::Sampler::Setting kxSceneSampler{6, 0};

struct PSConstants
{
    float m_fInvWidth;
    float m_fInvHeight;
};
static_assert(sizeof(PSConstants) == 8, "the pass reads two floats");

std::unique_ptr<mtl::CommandBufferRing> g_pxFXAAContexts;
mtl::DynamicConstantBuffer<PSConstants> g_xFXAAPSConstantBuffer;

// A side of zero counts as one, which avoids a division by zero: 0 gives 1.0, and 1280 gives
// 0.00078125.
float Reciprocal(uint32_t uSide)
{
    return 1.0f / static_cast<float>(uSide ? uSide : 1u);
}
}  // namespace
}  // namespace Tolva_RUVO_AntiAliasing_Local

// The quality is taken from the options on each call, while the command buffers are made once.
// Values 0 to 4 pass through and anything higher, such as 7, becomes -1; Render treats both 0 and
// -1 as off.
void Tolva_RUVO_AntiAliasing::Initialise()
{
    using namespace Tolva_RUVO_AntiAliasing_Local;
    uint32_t const uQuality = Tolva_GraphicsOptions::s_xCurrentOptions.m_uAntiAliasing;
    SetAAQuality(uQuality <= 4 ? static_cast<int32_t>(uQuality) : -1);
    if (g_pxFXAAContexts || !Tolva_RUVO::GetDevice())
        return;
    g_pxFXAAContexts = std::make_unique<mtl::CommandBufferRing>();
    g_pxFXAAContexts->Create("FXAA", *Tolva_RUVO::GetDevice(),
                             mtl::g_constantMemorySizes[static_cast<uint32_t>(mtl::CommandBufferSize::Small)],
                             mtl::kSubResourceRenderer, static_cast<uint8_t>(mtl::CommandType::Render));
}

void Tolva_RUVO_AntiAliasing::Shutdown()
{
    Tolva_RUVO_AntiAliasing_Local::g_pxFXAAContexts.reset();
}

void Tolva_RUVO_AntiAliasing::Render()
{
    using namespace Tolva_RUVO_AntiAliasing_Local;
    if (s_iFXAAQuality <= 0)
        return;
    // Swaps the two post-processing targets, so that the image tone mapping has just drawn becomes
    // the source and the other one is drawn into. It has to come before the target setup and the
    // scene texture are fetched below, or the pass would not see them swapped.
    Tolva_RUVO_Graphics::TogglePostProcessingSetup();
    mtl::RUVOInterface* const pxInterface = Tolva_RUVO::GetInterface();
    if (!g_pxFXAAContexts || !pxInterface)
        return;
    mtl::CommandBuffer& rxBuffer = *g_pxFXAAContexts->Next();
    rxBuffer.BeginRecording("FXAA", false);
    float const afNoClear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    rxBuffer.SubmitTargetSetup(Tolva_RUVO_Graphics::GetPostProcessingTargetSetup(true), 0, afNoClear, false, false, false,
                               false);
    // A renderer data file without the quality's pipeline draws nothing.
    if (mtl::Pipeline* const pxPipeline = Tolva_RUVO::GetPipeline(kauPipelineHashes[s_iFXAAQuality - 1], 0))
    {
        rxBuffer.CmdSetPipeline(*pxPipeline);
        rxBuffer.CmdBeginBind(0, 0);
        if (std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> const& pxScene = Tolva_RUVO_Graphics::GetPostProcessingSRVIndex(true))
            rxBuffer.CmdBindTexture(*pxScene, kxSceneSampler);
        else
            rxBuffer.CmdBindDeviceTexture(nullptr);
        if (PSConstants* const pxConstants = g_xFXAAPSConstantBuffer.Update(rxBuffer))
        {
            Tolva_RUVO_Graphics::ScreenSizeParams const& rxScreen = Tolva_RUVO_Graphics::GetScreenSizeParams();
            // The scaled size is used, so the step of one pixel follows the resolution actually
            // rendered.
            pxConstants->m_fInvWidth = Reciprocal(rxScreen.m_uScaledWidth);
            pxConstants->m_fInvHeight = Reciprocal(rxScreen.m_uScaledHeight);
        }
        // The slot is chosen first, because the bind below does not name one.
        rxBuffer.SetUniformBindPoint(kuConstantSlot);
        rxBuffer.CmdBindConstantBuffer(g_xFXAAPSConstantBuffer);
        rxBuffer.CmdSetVertexRange(0, 3);
        rxBuffer.CmdDraw(1);
    }
    rxBuffer.EndRecording();
    pxInterface->SubmitCommandBuffer(rxBuffer, kuRenderOrder, kuGPUProfileIndex);
}
