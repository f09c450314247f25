#pragma once
// Tolva_RUVO: the static front of the renderer core. It owns the device
// layer's objects, the renderer mutex, the memory manager and the two texture
// index tables (resident and streamed, 6,044 entries each); brings the
// renderer managers up and down in a fixed order; opens and closes each
// renderer frame, holding back the present of a finished frame until asked;
// and turns engine texture indices into textures, with placeholders where
// nothing is loaded. The rest forwards to the managers under the mutex.
//
// Threads: the mutex is re-entrant and may be taken on any thread; resource
// creation, texture updates, flushes and start-up / shut-down hold it. Frame
// begin and end run on the main thread and take no lock. Index-table entries
// are shared pointers: a reader's copy keeps its texture alive while the
// entry is replaced. The texture generation moves after every change to
// what GetTextureIndex answers; caches of resolved textures compare it.
#include <atomic>
#include <cstdint>
#include <memory>

#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_MemoryManager.h"

namespace mtl
{
class Device;
class Pipeline;
class RUVOInterface;
}  // namespace mtl
class Tolva_Chunk_Stream;
class Tolva_Mutex;
class Tolva_RUVO_Resource_Texture;
class Tolva_RUVO_TextureMemoryLayout;
struct Tolva_RUVO_SurfaceCreateInfo;
struct Tolva_RUVO_TextureInfo;

// A graphics adapter as the platform describes it at start-up (this platform
// describes none).
struct Tolva_RUVO_GraphicsAdapterDesc
{
};

using TOLVA_RUVO_RESOURCETYPE = uint32_t;

class Tolva_RUVO
{
public:
    using TexturePtr = std::shared_ptr<Tolva_RUVO_Resource_Texture>;
    static constexpr int kiTextureIndexCount = 6044;
    // The engine index that asks for the grey placeholder.
    static constexpr int kiGreyTextureIndex = -4;

    // Life cycle.
    static void Initialise();
    static void Shutdown();
    // Presents a pending frame, then flushes and waits for the GPU.
    static void Reset();
    static void FlushAllAndWaitForGPUs();
    static Tolva_Mutex& GetMutex();
    static void LockRendererMutex();
    static void UnlockRendererMutex();
    static bool ThisThreadHoldsRendererMutex();
    // Made on first use and never destroyed: textures held by statics (the
    // placeholders, the index tables) may still give their memory back while
    // the process exits.
    static Tolva_RUVO_MemoryManager* GetMemoryMgr()
    {
        static Tolva_RUVO_MemoryManager* const ls_pxMemoryManager = new Tolva_RUVO_MemoryManager;
        return ls_pxMemoryManager;
    }
    static void DoTranslation();
    static bool IsValidationEnabled() { return false; }
    static bool IsBreakOnErrorEnabled() { return false; }

    // Frame.
    static void BeginFrame();
    static void EndFrame(bool bPresent);
    static void HandlePendingPresent();
    static bool IsPresentPending() { return s_bPresentPending; }
    // The swap-chain front's present (its platform hook; on this platform
    // presentation happens at the device frame's end).
    static void Present();

    // Texture indices. GetTextureIndex never answers null once the texture
    // manager is up: a placeholder stands in for what is missing.
    static Tolva_RUVO_Resource_Texture* GetTextureIndex(int iIndex, bool bCubemap);
    static TexturePtr GetRawTextureIndex(int iIndex, bool bStreamed);
    // Indices outside 0..6043 are ignored.
    static void SetTextureIndex(int iIndex, TexturePtr const& pxTexture, bool bStreamed);
    // Starts at 1 and moves after each change that can change what
    // GetTextureIndex answers: an index-table entry set or cleared, the
    // placeholders made or dropped, a streaming record's state or the record
    // list changed (whoever changes those calls TexturesChanged). A cache of
    // resolved textures filled under one generation must not be used under
    // another: the textures it names may be gone.
    // Sequentially consistent with the material generation, so that a pair
    // of the two read one after the other is ordered against any other pair.
    static uint64_t GetTextureGeneration() { return s_uTextureGeneration.load(std::memory_order_seq_cst); }
    static void TexturesChanged() { s_uTextureGeneration.fetch_add(1, std::memory_order_seq_cst); }
    static Tolva_RUVO_Resource_Texture* GetBlankTextureIndex();
    static Tolva_RUVO_Resource_Texture* GetBlackBlankTextureIndex();
    static Tolva_RUVO_Resource_Texture* GetGreyBlankTextureIndex();
    static Tolva_RUVO_Resource_Texture* GetBlankCubemapTextureIndex();
    static Tolva_RUVO_Resource_Texture* GetBlankCubemapArrayTextureIndex();

    // Resources.
    // pData (uSize bytes, not copied) is read through a memory stream; empty
    // pointer on failure.
    static TexturePtr CreateTexture(Tolva_RUVO_SurfaceCreateInfo const& xInfo, void const* pData, uint32_t uSize);
    static TexturePtr CreateTexture(Tolva_RUVO_SurfaceCreateInfo const& xInfo, Tolva_Chunk_Stream& rxData);
    static bool UpdateTexture(TexturePtr const& pxTexture, Tolva_RUVO_Memory* pxMemory);
    static bool UpdateTextureRow(TexturePtr const& pxTexture, uint32_t uRow, Tolva_RUVO_Memory* pxMemory);
    static Tolva_RUVO_TextureInfo GetTextureInfo(Tolva_RUVO_Resource_Texture const* pxTexture);
    static bool GetTextureUpdateInfo(Tolva_RUVO_Resource_Texture const* pxTexture,
                                     Tolva_RUVO_TextureMemoryLayout& rxLayout);
    static uint32_t CalculateTextureSizeOnDevice(Tolva_RUVO_SurfaceCreateInfo const& xInfo);
    // Null for 0 bytes; a failed allocation is retried once after a flush.
    static Tolva_RUVO_Memory* AllocateStagingBuffer(uint32_t uSize);
    // Type 0 (viewport states) frees the state-block slot; id 0 is ignored.
    static void DestroyResource(TOLVA_RUVO_RESOURCETYPE eType, uint32_t uID);
    // The pipeline registered under a name hash, uVariant creations on; null
    // for a hash not registered.
    static mtl::Pipeline* GetPipeline(uint32_t uNameHash, uint32_t uVariant);
    // Not supported on this platform: reads nothing, answers 0.
    static uint32_t FillOutBufferFromStream(uint32_t, TOLVA_RUVO_RESOURCETYPE, Tolva_Chunk_Stream&, uint32_t)
    {
        return 0;
    }

    // Memory statistics.
    static uint32_t GetSizeOfLargestFreeTextureStreamingSpace();
    static int64_t GetRemainingLocalMemory();
    static uint64_t GetAllocatedLocalMemory();
    static int64_t GetTotalLocalMemory();
    static uint64_t GetAllocatedTextureStreamingMemory();

    // The render device; set by the application shell before Initialise
    // (not owned here).
    static mtl::Device* GetDevice() { return s_pDevice; }
    static void SetDevice(mtl::Device* pxDevice) { s_pDevice = pxDevice; }
    // The device layer's interface; made by Initialise.
    static mtl::RUVOInterface* GetInterface() { return s_pInterface; }
    // What the device can do, as the platform half found at start-up.
    static bool SupportsAsyncCompute() { return s_bSupportsAsyncCompute; }
    static bool SupportsCopyQueue() { return s_bSupportsCopyQueue; }
    static bool SupportsTypedUAVLoad() { return s_bSupportsTypedUAVLoad; }
    static bool RequiresFullMRTClear() { return s_bRequireFullMRTClear; }

    // Tests only: an interface made by the test (null to drop it), device
    // abilities to set up a case, and the device, the interface and those
    // abilities as a fresh process has them (null pointers; nothing is
    // deleted). What the platform half found at start-up stays.
    static void Test_SetInterface(mtl::RUVOInterface* pxInterface) { s_pInterface = pxInterface; }
    static void Test_SetSupportsTypedUAVLoad(bool bSupported) { s_bSupportsTypedUAVLoad = bSupported; }
    static void Test_SetRequireFullMRTClear(bool bRequired) { s_bRequireFullMRTClear = bRequired; }
    static void Test_Reset();

    // The platform half.
    // Makes the device layer's interface on s_pDevice (replacing one it made before).
    static void Platform_CreateInterface();
    // Drops the interface made here (program exit, or a test replacing the device).
    static void Platform_DestroyInterface();
    static void Platform_EarlyInitialise();
    static void Platform_FillAdapterDesc(Tolva_RUVO_GraphicsAdapterDesc*& rpxDesc, uint32_t& ruCount);
    static void Platform_LateInitialise();
    static void Platform_EarlyShutdown();
    static void Platform_LateShutdown();
    // The device's and the interface's frame begin.
    static void Platform_BeginDeviceFrame();
    // Chooses the rendering profile.
    static void Platform_BeginFrame();
    static bool Platform_IsInBackground();
    // Ends the device frame with presentation.
    static void Platform_PresentDeviceFrame();

private:
    static inline mtl::Device* s_pDevice = nullptr;
    static inline mtl::RUVOInterface* s_pInterface = nullptr;
    static inline Tolva_RUVO_GraphicsAdapterDesc* s_pxAdapterDesc = nullptr;
    static inline uint32_t s_uNumAdapters = 0;
    static inline bool s_bSupportsAsyncCompute = true;
    static inline bool s_bSupportsCopyQueue = true;
    static inline bool s_bSupportsTypedUAVLoad = false;
    static inline bool s_bRequireFullMRTClear = false;
    static inline uint32_t s_uCurrentAFRNode = 0;
    static inline bool s_bPresentPending = false;
    static inline std::atomic<uint64_t> s_uTextureGeneration{1};
};
