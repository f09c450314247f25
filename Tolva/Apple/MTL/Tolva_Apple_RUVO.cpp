// The Metal half of the renderer front: the device layer's interface and
// frame, the device textures of renderer textures and the upload layout.
#include <vector>

#include "StandIn/Metal/MTL_Device.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/Input/Tolva_Apple_InputView.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Apple/MTL/mtl_RenderingProfile.h"
#include "Tolva/Apple/MTL/mtl_SwapChain.h"
#include "Tolva/Apple/MTL/mtl_Texture.h"
#include "Tolva/Apple/FileAccess/Tolva_Apple_FileAccess.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_DataFile.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_DataFileGroup.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_TextureMemoryLayout.h"

namespace Tolva_Apple_RUVO_Local
{
namespace
{
// The interface made here (s_pInterface may also be set by a caller of its own).
mtl::RUVOInterface* g_pxOwnedInterface = nullptr;
}  // namespace
}  // namespace Tolva_Apple_RUVO_Local

void Tolva_RUVO::Platform_CreateInterface()
{
    using namespace Tolva_Apple_RUVO_Local;
    Platform_DestroyInterface();
    if (!s_pDevice)
        return;
    g_pxOwnedInterface = new mtl::RUVOInterface(*s_pDevice);
    s_pInterface = g_pxOwnedInterface;
}

void Tolva_RUVO::Platform_DestroyInterface()
{
    using namespace Tolva_Apple_RUVO_Local;
    if (!g_pxOwnedInterface)
        return;
    // The present buffer's completion, on the queue's thread, reads the
    // published interface: the last present ends before it is taken back.
    if (mtl::SwapChain* const pxSwapChain = s_pDevice ? s_pDevice->GetSwapChain() : nullptr)
        pxSwapChain->WaitForLastPresent();
    if (s_pInterface == g_pxOwnedInterface)
        s_pInterface = nullptr;
    delete g_pxOwnedInterface;
    g_pxOwnedInterface = nullptr;
}

void Tolva_RUVO::Platform_EarlyInitialise()
{
    // No asynchronous compute and no copy queue: streamed uploads take the
    // ordinary upload path.
    s_bSupportsAsyncCompute = false;
    s_bSupportsCopyQueue = false;
}

void Tolva_RUVO::Platform_FillAdapterDesc(Tolva_RUVO_GraphicsAdapterDesc*&, uint32_t&) {}
// The renderer data file: its objects become device objects, then the file
// goes. A missing file loads nothing; a damaged one is refused by the group.
void Tolva_RUVO::Platform_LateInitialise()
{
    char const* const szName = Tolva_RUVO_DataFileGroup::kszFileName;
    int iHandle = -1;
    if (!Tolva_Apple_FileAccess::Open(szName, iHandle, TOLVA_APPLE_OPEN_READ) &&
        !Tolva_Apple_FileAccess::Open(szName, iHandle, TOLVA_APPLE_OPEN_READ))
        return;
    unsigned int const uSize = Tolva_Apple_FileAccess::GetFileSize(iHandle);
    std::vector<unsigned char> aucFile;
    bool bRead = uSize <= Tolva_RUVO_DataFileGroup::kuMaxUncompressedSize;
    if (bRead)
    {
        aucFile.resize(uSize);
        bRead = uSize == 0 || Tolva_Apple_FileAccess::Read(iHandle, aucFile.data(), uSize, nullptr, nullptr);
    }
    Tolva_Apple_FileAccess::Close(iHandle);
    if (!bRead)
    {
        Tolva_CommandConsole::Printf("Renderer data file: cannot be read; no pipelines");
        return;
    }
    Tolva_RUVO_DataFileGroup xGroup;
    Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(aucFile.data()), uSize);
    if (!xGroup.ReadFromChunkStream(xStream))
        return;
    bool const bMade = xGroup.CreateDeviceObjects();
    Tolva_CommandConsole::Printf("Renderer data file: pipelines %zu%s", xGroup.GetDataFile()->m_axPipelines.size(),
                                 bMade ? "" : " (some objects not made)");
    xGroup.DeleteAllDataFiles();
}
void Tolva_RUVO::Platform_EarlyShutdown() {}
void Tolva_RUVO::Platform_LateShutdown() {}
// The rendering profile follows the device's thermal and power state.
void Tolva_RUVO::Platform_BeginFrame() { mtl::UpdateRenderingProfile(); }

bool Tolva_RUVO::Platform_IsInBackground() { return UIKitIsInBackground_ObjC(); }

void Tolva_RUVO::Platform_BeginDeviceFrame()
{
    if (s_pDevice)
        s_pDevice->BeginFrame();
    if (s_pInterface)
        s_pInterface->BeginFrame();
}

void Tolva_RUVO::Platform_PresentDeviceFrame()
{
    if (s_pInterface)
        s_pInterface->EndFrame(true);
}

mtl::Texture* Tolva_RUVO_Resource_Texture::Platform_CreateDeviceTexture(Tolva_RUVO_VRAMHandle const& uHandle,
                                                                       Tolva_RUVO_SurfaceCreateInfo const& xInfo)
{
    if (!Tolva_RUVO::GetDevice())
        return nullptr;
    return new mtl::Texture(*Tolva_RUVO::GetDevice(), uHandle, xInfo, false, mtl::kSubResourceRenderer);
}

void Tolva_RUVO_Resource_Texture::Platform_DestroyDeviceTexture(mtl::Texture* pxTexture)
{
    if (pxTexture)
        mtl::DeferredDeleteResource::DeleteResource(pxTexture);
}

bool Tolva_RUVO_TextureMemoryLayout::Platform_Initialise(Tolva_RUVO_TextureInfo const& xInfo)
{
    return Reference_Initialise(xInfo);
}
