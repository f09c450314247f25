/*
 * Turns engine texture indices into textures and runs the start, frame and stop sequences of the
 * renderer core. A lookup goes from the streamed table to the resident table to a placeholder, and
 * each change to a table moves the texture generation so that caches resolve again. Frames run
 * BeginFrame, EndFrame and then HandlePendingPresent, linked by one pending flag. Creation,
 * updates and flushes pass on to the texture and memory managers, which work between Initialise
 * and Shutdown.
 */
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Threads/Tolva_Mutex.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Streaming_System.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DRS.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_PipelineManager.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_StateBlockManager.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SwapChain.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_TextureManager.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_TextureMemoryLayout.h"
#include "Tolva/Independent/Shadows/Tolva_CSM.h"

namespace Tolva_RUVO_Local
{
namespace
{
Tolva_Mutex g_xGuard;
// One index addresses both tables: an entry here is the fallback while the streamed entry of the
// same index is empty or not yet loaded.
Tolva_RUVO::TexturePtr s_auTextureIndex[Tolva_RUVO::kiTextureIndexCount];
Tolva_RUVO::TexturePtr s_auStreamedTextureIndex[Tolva_RUVO::kiTextureIndexCount];

// Valid indices run from 0 to 6043. Negative ones such as kiGreyTextureIndex (-4) fail here, which
// is how callers reach the placeholders.
bool IsValidIndex(int iIndex)
{
    return iIndex >= 0 && iIndex < Tolva_RUVO::kiTextureIndexCount;
}

// Dropping an entry can release the last reference and destroy its texture, so the memory manager
// must still be up if textures remain. The generation moves once, after the last entry is gone.
void ClearIndexTables()
{
    for (int i = 0; i < Tolva_RUVO::kiTextureIndexCount; ++i)
    {
        s_auTextureIndex[i].reset();
        s_auStreamedTextureIndex[i].reset();
    }
    Tolva_RUVO::TexturesChanged();
}
}  // namespace
}  // namespace Tolva_RUVO_Local

// ---------------------------------------------------------------------------
// Life cycle

void Tolva_RUVO::Initialise()
{
    Tolva_ScopedMutex xGuard(Tolva_RUVO_Local::g_xGuard);
    Tolva_RUVO_DRS::Initialise();
    Platform_CreateInterface();
    Platform_EarlyInitialise();
    // Both arguments are filled by reference, and Shutdown frees the array with delete[], so the
    // platform must hand over either null or memory from new[].
    Platform_FillAdapterDesc(s_pxAdapterDesc, s_uNumAdapters);
    Tolva_RUVO_Local::ClearIndexTables();
    GetMemoryMgr()->Initialise(s_pDevice);
    Tolva_RUVO_PipelineManager::Initialise();
    Tolva_RUVO_StateBlockManager::Initialise();
    // The target manager comes up here once it joins; the texture manager
    // last (its placeholders need the memory manager and its staging blocks).
    Tolva_RUVO_TextureManager::Initialise();
    Platform_LateInitialise();
}

void Tolva_RUVO::Shutdown()
{
    Tolva_ScopedMutex xGuard(Tolva_RUVO_Local::g_xGuard);
    delete[] s_pxAdapterDesc;
    s_pxAdapterDesc = nullptr;
    s_uNumAdapters = 0;
    Platform_EarlyShutdown();
    // The target manager goes first here once it exists.
    Tolva_RUVO_TextureManager::Shutdown();
    // Textures still in the tables lie in the manager's memory: they go
    // before it does.
    Tolva_RUVO_Local::ClearIndexTables();
    // From here the order mirrors start-up: state blocks, pipelines, memory, and the device
    // layer's interface last, since it was made before the managers.
    Tolva_RUVO_StateBlockManager::Shutdown();
    Tolva_RUVO_PipelineManager::Shutdown();
    GetMemoryMgr()->Shutdown();
    Platform_LateShutdown();
    Tolva_RUVO_DRS::Shutdown();
    Platform_DestroyInterface();
}

void Tolva_RUVO::Reset()
{
    HandlePendingPresent();
    FlushAllAndWaitForGPUs();
}

void Tolva_RUVO::FlushAllAndWaitForGPUs()
{
    // Another thread waits for the main thread's flush, which needs the
    // mutex: it must not hold it while waiting (the manager refuses that).
    if (!Tolva_Thread_System::IsMainThread())
    {
        GetMemoryMgr()->Flush();
        return;
    }
    Tolva_ScopedMutex xGuard(Tolva_RUVO_Local::g_xGuard);
    GetMemoryMgr()->Flush();
}

Tolva_Mutex& Tolva_RUVO::GetMutex()
{
    return Tolva_RUVO_Local::g_xGuard;
}

void Tolva_RUVO::LockRendererMutex()
{
    Tolva_RUVO_Local::g_xGuard.Lock();
}

void Tolva_RUVO::UnlockRendererMutex()
{
    Tolva_RUVO_Local::g_xGuard.Unlock();
}

bool Tolva_RUVO::ThisThreadHoldsRendererMutex()
{
    return Tolva_RUVO_Local::g_xGuard.IsLockedByCurrentThread();
}

void Tolva_RUVO::DoTranslation()
{
    // Takes the mutex and lets it go at once, so the call returns after another thread holding it
    // has released it.
    Tolva_ScopedMutex xGuard(Tolva_RUVO_Local::g_xGuard);
}

// ---------------------------------------------------------------------------
// Frame

void Tolva_RUVO::BeginFrame()
{
    // A present held back by EndFrame(false) is not dealt with here; the caller decides when
    // HandlePendingPresent runs.
    Tolva_RUVO_DRS::Update();
    Platform_BeginDeviceFrame();
    Platform_BeginFrame();
}

void Tolva_RUVO::EndFrame(bool bPresent)
{
    // Raised before the test below because HandlePendingPresent does nothing without it. It is a
    // flag, not a count: two EndFrame(false) calls followed by one HandlePendingPresent give one
    // present.
    s_bPresentPending = true;
    if (bPresent)
        HandlePendingPresent();
    Tolva_GraphicsOptions::s_bResolutionChanged = false;
}

// Leaves the pending flag alone, so it does not stand in for HandlePendingPresent.
void Tolva_RUVO::Present() { Tolva_RUVO_SwapChain::Present(); }

void Tolva_RUVO::HandlePendingPresent()
{
    if (!s_bPresentPending)
        return;
    // Lowered before the work, so a nested or repeated call returns at once instead of presenting
    // the same frame twice.
    s_bPresentPending = false;
    Tolva_CSM::Platform_EnsureSubmitted();
    Platform_PresentDeviceFrame();
}

// ---------------------------------------------------------------------------
// Texture indices

Tolva_RUVO_Resource_Texture* Tolva_RUVO::GetTextureIndex(int iIndex, bool bCubemap)
{
    using namespace Tolva_RUVO_Local;
    if (!IsValidIndex(iIndex))
    {
        // The cubemap request wins over the index: -4 with bCubemap gives the blank cubemap, -4
        // without it the grey placeholder, and -1 or 6044 without it the plain blank.
        if (bCubemap)
            return GetBlankCubemapTextureIndex();
        return iIndex == kiGreyTextureIndex ? GetGreyBlankTextureIndex() : GetBlankTextureIndex();
    }
    // Both tests are needed: a streamed entry can be set while its texture is not loaded, and the
    // resident one then serves.
    if (s_auStreamedTextureIndex[iIndex] && Tolva_Texture_Streaming_System::IsTextureLoaded(iIndex))
        return s_auStreamedTextureIndex[iIndex].get();
    // The raw pointer holds no reference, so it is good while the table entry stays; whoever keeps
    // it must compare the texture generation.
    if (s_auTextureIndex[iIndex])
        return s_auTextureIndex[iIndex].get();
    return GetBlankTextureIndex();
}

Tolva_RUVO::TexturePtr Tolva_RUVO::GetRawTextureIndex(int iIndex, bool bStreamed)
{
    using namespace Tolva_RUVO_Local;
    // Unlike GetTextureIndex, this gives no placeholder and does not ask whether a streamed
    // texture is loaded; an empty pointer means a bad index or an empty entry.
    if (!IsValidIndex(iIndex))
        return {};
    return bStreamed ? s_auStreamedTextureIndex[iIndex] : s_auTextureIndex[iIndex];
}

void Tolva_RUVO::SetTextureIndex(int iIndex, TexturePtr const& pxTexture, bool bStreamed)
{
    using namespace Tolva_RUVO_Local;
    if (!IsValidIndex(iIndex))
        return;
    (bStreamed ? s_auStreamedTextureIndex : s_auTextureIndex)[iIndex] = pxTexture;
    // Must follow the store. A reader that saw generation 7 and the old texture caches it under 7,
    // which fails against 8. Moved first, a reader could see 8, still fetch the old texture and
    // keep it as current.
    TexturesChanged();
}

Tolva_RUVO_Resource_Texture* Tolva_RUVO::GetBlankTextureIndex()
{
    return Tolva_RUVO_TextureManager::s_uBlankTextureIndex.get();
}

Tolva_RUVO_Resource_Texture* Tolva_RUVO::GetBlackBlankTextureIndex()
{
    return Tolva_RUVO_TextureManager::s_uBlackBlankTextureIndex.get();
}

Tolva_RUVO_Resource_Texture* Tolva_RUVO::GetGreyBlankTextureIndex()
{
    return Tolva_RUVO_TextureManager::s_uGreyBlankTextureIndex.get();
}

Tolva_RUVO_Resource_Texture* Tolva_RUVO::GetBlankCubemapTextureIndex()
{
    return Tolva_RUVO_TextureManager::s_uBlankCubemapTextureIndex.get();
}

Tolva_RUVO_Resource_Texture* Tolva_RUVO::GetBlankCubemapArrayTextureIndex()
{
    return Tolva_RUVO_TextureManager::s_uBlankCubemapArrayTextureIndex.get();
}

// ---------------------------------------------------------------------------
// Resources

Tolva_RUVO::TexturePtr Tolva_RUVO::CreateTexture(Tolva_RUVO_SurfaceCreateInfo const& xInfo, void const* pData,
                                                 uint32_t uSize)
{
    // Receives the size on the device, which this front does not pass on.
    uint32_t uDeviceSize = 0;
    if (!pData)
        return Tolva_RUVO_TextureManager::CreateTexture(xInfo, nullptr, false, uDeviceSize);
    // The stream lives on this stack frame, so the data has to be read before CreateTexture
    // returns.
    Tolva_Chunk_Memory_Stream xStream(pData, uSize);
    return Tolva_RUVO_TextureManager::CreateTexture(xInfo, &xStream, false, uDeviceSize);
}

Tolva_RUVO::TexturePtr Tolva_RUVO::CreateTexture(Tolva_RUVO_SurfaceCreateInfo const& xInfo,
                                                 Tolva_Chunk_Stream& rxData)
{
    uint32_t uDeviceSize = 0;
    return Tolva_RUVO_TextureManager::CreateTexture(xInfo, &rxData, false, uDeviceSize);
}

bool Tolva_RUVO::UpdateTexture(TexturePtr const& pxTexture, Tolva_RUVO_Memory* pxMemory)
{
    Tolva_ScopedMutex xGuard(Tolva_RUVO_Local::g_xGuard);
    GetMemoryMgr()->UpdateTexture(pxTexture, pxMemory, false);
    return true;
}

bool Tolva_RUVO::UpdateTextureRow(TexturePtr const& pxTexture, uint32_t uRow, Tolva_RUVO_Memory* pxMemory)
{
    Tolva_ScopedMutex xGuard(Tolva_RUVO_Local::g_xGuard);
    GetMemoryMgr()->UpdateTextureRow(pxTexture, uRow, pxMemory);
    return true;
}

Tolva_RUVO_TextureInfo Tolva_RUVO::GetTextureInfo(Tolva_RUVO_Resource_Texture const* pxTexture)
{
    return Tolva_RUVO_TextureManager::GetTextureInfo(pxTexture);
}

bool Tolva_RUVO::GetTextureUpdateInfo(Tolva_RUVO_Resource_Texture const* pxTexture,
                                      Tolva_RUVO_TextureMemoryLayout& rxLayout)
{
    Tolva_ScopedMutex xGuard(Tolva_RUVO_Local::g_xGuard);
    return Tolva_RUVO_TextureManager::GetTextureUpdateInfo(pxTexture, rxLayout);
}

uint32_t Tolva_RUVO::CalculateTextureSizeOnDevice(Tolva_RUVO_SurfaceCreateInfo const& xInfo)
{
    return GetMemoryMgr()->CalculateTextureSizeOnDevice(xInfo);
}

Tolva_RUVO_Memory* Tolva_RUVO::AllocateStagingBuffer(uint32_t uSize)
{
    if (uSize == 0)
        return nullptr;
    LockRendererMutex();
    Tolva_RUVO_Memory* pxBuffer = GetMemoryMgr()->AllocateStagingBuffer(uSize);
    if (!pxBuffer)
    {
        // Off the main thread, Flush waits for the main thread's own flush, which takes this
        // mutex; keeping it here would deadlock. Unlocking undoes just the lock taken above, so
        // such a caller must not already hold the mutex.
        UnlockRendererMutex();
        GetMemoryMgr()->Flush();
        LockRendererMutex();
        // Another thread may have used the freed space while the mutex was open, so this can still
        // be null and callers must check.
        pxBuffer = GetMemoryMgr()->AllocateStagingBuffer(uSize);
    }
    UnlockRendererMutex();
    return pxBuffer;
}

void Tolva_RUVO::DestroyResource(TOLVA_RUVO_RESOURCETYPE eType, uint32_t uID)
{
    if (uID == 0)
        return;
    Tolva_ScopedMutex xGuard(Tolva_RUVO_Local::g_xGuard);
    // Viewport states go back to the state-block manager; other types need nothing.
    if (eType == 0)
        Tolva_RUVO_StateBlockManager::DestroyResource(eType, uID);
}

mtl::Pipeline* Tolva_RUVO::GetPipeline(uint32_t uNameHash, uint32_t uVariant)
{
    return Tolva_RUVO_PipelineManager::GetPipeline(uNameHash, uVariant);
}

// ---------------------------------------------------------------------------
// Memory statistics

uint32_t Tolva_RUVO::GetSizeOfLargestFreeTextureStreamingSpace()
{
    // The statistics calls do not take the renderer mutex here, so a figure may be out of date by
    // the time it is used.
    return GetMemoryMgr()->GetSizeOfLargestAvailableMemoryBlock();
}

int64_t Tolva_RUVO::GetRemainingLocalMemory()
{
    return GetMemoryMgr()->GetRemainingLocalMemory();
}

uint64_t Tolva_RUVO::GetAllocatedLocalMemory()
{
    return GetMemoryMgr()->GetAllocatedLocalMemory();
}

int64_t Tolva_RUVO::GetTotalLocalMemory()
{
    return GetMemoryMgr()->GetTotalLocalMemory();
}

uint64_t Tolva_RUVO::GetAllocatedTextureStreamingMemory()
{
    return GetMemoryMgr()->GetAllocatedTextureStreamingMemory();
}

void Tolva_RUVO::Test_Reset()
{
    // The index tables, the pending flag and the texture generation keep their values.
    s_pDevice = nullptr;
    s_pInterface = nullptr;
    s_bSupportsTypedUAVLoad = false;
    s_bRequireFullMRTClear = false;
}
