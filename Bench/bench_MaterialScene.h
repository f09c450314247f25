/*
 * Brings the renderer core and then the material system up on a device the scene owns, and takes
 * them down in the opposite order when it goes. The texture indices are filled before the
 * materials are initialised, because each material slot names one of them. The renderer is reached
 * through statics, so a second scene alive at the same time would replace the first one's device.
 */
#pragma once
// Shared by the benchmarks that record strips through the material side: the
// renderer core with the material side up on a device of its own, uMaterials
// materials whose 13 slots name 64 small textures, a pipeline with a render
// state and a colour target set-up.
#include <cstdint>
#include <memory>
#include <vector>

#include "StandIn/Metal/MTL_CommandBuffer.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_MaterialResponse_System.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_TargetSetup.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"

struct bench_MaterialScene
{
    static constexpr int kiTextures = 64;
    static constexpr int kiFirstIndex = 200;

    explicit bench_MaterialScene(uint32_t uMaterials)
    {
        Tolva_RUVO::SetDevice(&m_xDevice);
        Tolva_RUVO::Initialise();
        Tolva_RUVO_MaterialResponse_System::Initialise();
        Tolva_RUVO_SurfaceCreateInfo xInfo;
        xInfo.m_xFormat = Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, TOLVA_RUVO_NUMERICFORMAT_UNORM);
        xInfo.m_uWidth = xInfo.m_uHeight = 4;
        for (int i = 0; i < kiTextures; ++i)
            Tolva_RUVO::SetTextureIndex(kiFirstIndex + i, Tolva_RUVO::CreateTexture(xInfo, nullptr, 0), false);
        m_axMaterials.resize(uMaterials);
        for (uint32_t u = 0; u < m_axMaterials.size(); ++u)
        {
            Tolva_MaterialResponse& rx = m_axMaterials[u];
            rx.m_uHash = 0x1000 + u;
            // Slots run on from one material to the next and wrap after 64: material 0 takes
            // indices 200 to 212, material 1 takes 213 to 225, and the last slot of material 4 is
            // back at 200.
            for (int s = 0; s < 13; ++s)
                rx.m_aiTextureSlots[s] = kiFirstIndex + static_cast<int>((u * 13 + s) % kiTextures);
            Tolva_RUVO_MaterialResponse_System::InitialiseMaterial(rx);
        }
        m_xPipeline.m_pxRenderPipelineState = new MTL::RenderPipelineState;
        MTL::TextureDescriptor xDesc;
        m_pxTarget = new MTL::Texture(xDesc, nullptr, nullptr, 0);
        m_xSetup.m_apxColour[0] = std::make_shared<Tolva_RUVO_TargetView>();
        m_xSetup.m_apxColour[0]->m_apxTextures = {m_pxTarget};
    }
    // Members are destroyed after this body, so the device still exists while both systems shut
    // down. The release gives up the reference the constructor got from new.
    ~bench_MaterialScene()
    {
        m_pxTarget->release();
        Tolva_RUVO_MaterialResponse_System::Shutdown();
        Tolva_RUVO::Shutdown();
        Tolva_RUVO::Platform_DestroyInterface();
        Tolva_RUVO::SetDevice(nullptr);
    }

    mtl::Device m_xDevice;
    mtl::Pipeline m_xPipeline;
    std::vector<Tolva_MaterialResponse> m_axMaterials;
    MTL::Texture* m_pxTarget = nullptr;
    Tolva_RUVO_TargetSetup m_xSetup;
};
