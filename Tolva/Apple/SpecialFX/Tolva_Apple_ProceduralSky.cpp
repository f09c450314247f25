// This platform's half of Tolva_ProceduralSky and the skybox's device
// hooks: the sky's constant block and its full-screen draw into the
// deferred pass's skybox child, the instanced star draw into its stars
// child, and the star vertex buffer loaded with the level's resources.
#include "Tolva/Independent/SpecialFX/Tolva_ProceduralSky.h"

#include <cstring>
#include <memory>
#include <vector>

#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/MTL/mtl_DynamicConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_Types.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/SpecialFX/Tolva_Skybox.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

namespace Tolva_Apple_ProceduralSky_Local
{
namespace
{
using PS = Tolva_ProceduralSky;
constexpr RUVO::Sampler::Setting kxSkyBoxSampler{11, 0};
constexpr RUVO::Sampler::Setting kxBlankSampler{2, 0};
// Stars are read in pieces of this many bytes, so a count the stream cannot
// back is refused before it is allocated.
constexpr uint32_t kuReadPiece = 64 * 1024;

// Buffer, count and flag change together: Platform_LoadStars sets all three and ReleaseStars
// clears them, so g_bHasStars goes with a non-zero count.
std::unique_ptr<mtl::Buffer, mtl::DeferredDeleteResource::PtrDeleter> g_uStarsVB;
uint32_t g_uNumberOfStars = 0;
bool g_bHasStars = false;
mtl::DynamicConstantBuffer<PS::Constants> g_xProceduralSkyConstants;

// The bind calls carry no slot number, so a texture's place follows from call order. A missing
// texture still needs one bind, if only of a null device texture.
void BindBlank(mtl::ChildCommandBuffer& rxChild)
{
    if (Tolva_RUVO_Resource_Texture const* const pxBlank = Tolva_RUVO::GetBlankTextureIndex())
        rxChild.CmdBindTexture(*pxBlank, kxBlankSampler);
    else
        rxChild.CmdBindDeviceTexture(nullptr);
}

// The layered pipeline with at least one layer, else the plain one.
mtl::Pipeline* Pipeline(uint32_t uPlain, uint32_t uLayered, int iLayers)
{
    return Tolva_RUVO::GetPipeline(iLayers > 0 ? uLayered : uPlain, 0);
}

// Both draws call this once their pipeline is set. The procedural constants are bound last, and
// the callers go straight on to their textures.
void BindConstants(mtl::ChildCommandBuffer& rxChild)
{
    rxChild.CmdBeginBind(1, 0);
    Tolva_RUVO_Graphics::BindSSFrameConstantsCB(rxChild);
    rxChild.CmdBeginBind(0, 0);
    rxChild.CmdBindConstantBuffer(g_xProceduralSkyConstants);
}

// Layers in use are bound first and blanks fill the rest up to kiMaxSkyLayers. A layer whose
// texture is not there also gets a blank, so the layers after it keep their places.
void RecordSky(mtl::ChildCommandBuffer& rxChild, int iLayers)
{
    mtl::Pipeline* const pxPipeline = Pipeline(PS::kuSkyPipeline, PS::kuSkyLayeredPipeline, iLayers);
    if (!pxPipeline)
        return;
    rxChild.CmdSetPipeline(*pxPipeline);
    BindConstants(rxChild);
    for (int i = 0; i < iLayers; ++i)
    {
        Tolva_RUVO_Resource_Texture* const pxTexture =
            Tolva_RUVO::GetTextureIndex(PS::GetSkyLayerTextureIndex(i), false);
        if (pxTexture)
            rxChild.CmdBindTexture(*pxTexture, kxSkyBoxSampler);
        else
            BindBlank(rxChild);
    }
    for (int i = iLayers; i < PS::kiMaxSkyLayers; ++i)
        BindBlank(rxChild);
    rxChild.CmdBindSampler(0, kxSkyBoxSampler);
    rxChild.CmdSetVertexRange(0, 3);
    rxChild.CmdDraw(1);
}

// Here iLayers only picks the pipeline: the stars bind blanks in all kiMaxSkyLayers places, even
// with the layered one.
void RecordStars(mtl::ChildCommandBuffer& rxChild, int iLayers)
{
    mtl::Pipeline* const pxPipeline = Pipeline(PS::kuStarsPipeline, PS::kuStarsLayeredPipeline, iLayers);
    if (!pxPipeline || !g_uStarsVB)
        return;
    rxChild.CmdSetVertexBuffer(*g_uStarsVB, 0);
    rxChild.CmdSetPipeline(*pxPipeline);
    BindConstants(rxChild);
    for (int i = 0; i < PS::kiMaxSkyLayers; ++i)
        BindBlank(rxChild);
    // Each star is one instance of four vertices, so 1000 stars make one draw of 1000 instances.
    rxChild.CmdSetVertexRange(0, 4);
    rxChild.CmdDraw(g_uNumberOfStars);
}

void ReleaseStars()
{
    g_uStarsVB.reset();
    g_uNumberOfStars = 0;
    g_bHasStars = false;
}
}  // namespace
}  // namespace Tolva_Apple_ProceduralSky_Local

void Tolva_ProceduralSky::Platform_Initialise()
{
    // The pipelines are looked up per draw: a renderer data file without
    // one leaves that draw out.
}

// The constants are filled once, through the sky child, and the stars draw binds the same block,
// so the update comes before either recording. Without a sky child or constant memory, neither sky
// nor stars are drawn.
void Tolva_ProceduralSky::Platform_Render()
{
    using namespace Tolva_Apple_ProceduralSky_Local;
    mtl::ChildCommandBuffer* const pxSky = Tolva_RUVO_DeferredShading::GetChild(Tolva_RUVO_DeferredShading::kSkybox);
    if (!pxSky)
        return;
    Constants* const pxConstants = g_xProceduralSkyConstants.Update(*pxSky);
    if (!pxConstants)
        return;
    // Cleared first, so that a byte FillConstants leaves alone reads as zero and not as whatever
    // the memory held.
    std::memset(pxConstants, 0, sizeof *pxConstants);
    FillConstants(*pxConstants);
    // Marked for tools that look at recorded frames, as the frame constants are.
    if (MTL::Buffer* const pxBuffer = g_xProceduralSkyConstants.GetBuffer())
        pxBuffer->addDebugMarker("Tolva_ProceduralSky_Constants", g_xProceduralSkyConstants.GetOffset(),
                                 sizeof(Constants));
    // Taken from the filled block, so pipelines and texture binds follow the layer count that the
    // shaders are given.
    int const iLayers = pxConstants->m_iSkyLayerCount;
    RecordSky(*pxSky, iLayers);
    if (!g_bHasStars)
        return;
    if (mtl::ChildCommandBuffer* const pxStars =
            Tolva_RUVO_DeferredShading::GetChild(Tolva_RUVO_DeferredShading::kSkyboxStars))
        RecordStars(*pxStars, iLayers);
}

// The resource is a 32-bit star count, then kuStarBytes for each star. Everything is read into
// aucStars before the current stars are touched, so a refusal returns false and leaves them as
// they were.
bool Tolva_ProceduralSky::Platform_LoadStars(Tolva_Chunk_Stream& rxStream, int iVersion)
{
    using namespace Tolva_Apple_ProceduralSky_Local;
    if (iVersion != 0)
    {
        Tolva_CommandConsole::Printf("Procedural sky: star resource version %d is not read; the stars stay\n",
                                     iVersion);
        return false;
    }
    uint32_t uCount = 0;
    if (rxStream.Read(sizeof uCount, &uCount) != sizeof uCount)
    {
        Tolva_CommandConsole::Printf("Procedural sky: the star resource ends before its count\n");
        return false;
    }
    // Widened before multiplying: a large 32-bit count times the star size could wrap to a small
    // number and pass the test below.
    uint64_t const uBytes = uint64_t(uCount) * kuStarBytes;
    unsigned int const uLeft = rxStream.GetBytesLeft();
    // The upper limit is what the buffer's 32-bit size can hold. A stream of unknown length skips
    // the second test, and the piecewise read finds out if it is short.
    if (uBytes > 0xFFFFFFFFull || (uLeft != Tolva_Chunk_Stream::kuUnknownBytesLeft && uBytes > uLeft))
    {
        Tolva_CommandConsole::Printf("Procedural sky: %u stars need %llu bytes, the resource holds %u; refused\n",
                                     uCount, static_cast<unsigned long long>(uBytes),
                                     uLeft == Tolva_Chunk_Stream::kuUnknownBytesLeft ? 0u : uLeft);
        return false;
    }
    std::vector<unsigned char> aucStars;
    // Memory grows one piece ahead of the data: 150000 bytes come as 65536, 65536 and 18928, and a
    // stream that ends early stops the loop at the piece it cannot fill.
    while (aucStars.size() < uBytes)
    {
        size_t const uAt = aucStars.size();
        uint32_t const uPiece = static_cast<uint32_t>(uBytes - uAt < kuReadPiece ? uBytes - uAt : kuReadPiece);
        aucStars.resize(uAt + uPiece);
        if (rxStream.Read(uPiece, aucStars.data() + uAt) != uPiece)
        {
            Tolva_CommandConsole::Printf("Procedural sky: the star resource ends inside its %u stars; refused\n",
                                         uCount);
            return false;
        }
    }
    // No device or a count of zero gives false without a message, and stars loaded before stay.
    if (!Tolva_RUVO::GetDevice() || uBytes == 0)
        return false;
    ReleaseStars();
    g_uStarsVB.reset(new mtl::Buffer(*Tolva_RUVO::GetDevice(), mtl::ResourceType::VertexBuffer,
                                     mtl::kSubResourceRenderer, static_cast<uint32_t>(uBytes), aucStars.data()));
    g_uNumberOfStars = uCount;
    g_bHasStars = true;
    return true;
}

// After this Platform_Render draws the sky alone, until Platform_LoadStars succeeds again.
void Tolva_ProceduralSky::Platform_Reset()
{
    Tolva_Apple_ProceduralSky_Local::ReleaseStars();
}

void Tolva_ProceduralSky::Platform_Shutdown()
{
    Tolva_Apple_ProceduralSky_Local::ReleaseStars();
}

bool Tolva_ProceduralSky::HasStars()
{
    return Tolva_Apple_ProceduralSky_Local::g_bHasStars;
}

uint32_t Tolva_ProceduralSky::GetNumberOfStars()
{
    return Tolva_Apple_ProceduralSky_Local::g_uNumberOfStars;
}

void Tolva_Skybox::Platform_Render()
{
    Tolva_ProceduralSky::Render();
}
