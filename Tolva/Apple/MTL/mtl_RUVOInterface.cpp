/*
 * Collects a frame's command buffers into render-order buckets, commits them bucket by bucket at
 * the frame's end and then presents. BeginFrame ages old heaps, moves to the next timestamp slot
 * and empties the buckets; submissions fill them until EndFrame walks them. Buckets hold plain
 * pointers, so a submitted buffer must stay alive until the next BeginFrame clears them. The
 * interface also owns the sampler table, the waiting heaps and the blit fences, with one reference
 * held for each. Its static pool helpers let memory pools reach it, or the device alone when no
 * interface exists.
 */
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"

#include <string>

#include "StandIn/Metal/MTL_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/MTL/mtl_RenderingProfile.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"

// Call once per ring: the three pointers are simply overwritten, so a second call would lose the
// buffers of the first.
void mtl::CommandBufferRing::Create(char const* szName, Device& xDevice, uint64_t uUniformBytes, uint8_t uSubType,
                                    uint8_t uCommandType)
{
    for (uint32_t u = 0; u < 3; ++u)
    {
        std::string const strName = std::string(szName) + "_" + std::to_string(u);
        m_apxBuffers[u] = new CommandBuffer(strName.c_str(), xDevice, uUniformBytes, uSubType,
                                            static_cast<CommandType>(uCommandType));
    }
}

// The buffers go to their device's deletion queue instead of being deleted on the spot, so the
// device must outlive the ring. A ring that was never created holds nulls and queues nothing.
mtl::CommandBufferRing::~CommandBufferRing()
{
    for (CommandBuffer* pxBuffer : m_apxBuffers)
        if (pxBuffer)
            pxBuffer->GetDevice().QueueDeletion(pxBuffer);
}

// The atomic increment gives concurrent callers different counter values: calls 0, 1, 2, 3 take
// buffers 0, 1, 2, 0. A buffer therefore comes round again after three calls, with no check here
// that its last use has finished.
mtl::CommandBuffer* mtl::CommandBufferRing::Next() { return m_apxBuffers[m_uCounter.fetch_add(1) % 3]; }

// ---------------------------------------------------------------------------
namespace mtl_RUVOInterface_Local
{
namespace
{
wchar_t const* const kwszPrintPoolStats = L"AAA-iOS.RUVO.PrintPoolStats";
wchar_t const* const kwszTiledCaching = L"AAA-VntNorth.NVN.TiledCaching";
wchar_t const* const kwszTileDimensionMode = L"AAA-Apple.Rendering.TileDimensionMode";
wchar_t const* const kwszPreferredFPS = L"AAA-Apple.Rendering.PreferredFPS";
wchar_t const* const kwszPreferredFPSValue = L"AAA-Apple.Rendering.PreferredFPSValue";
wchar_t const* const kwszQualityMode = L"AAA-iOS.QualityMode";
// Indexed by the tile dimension mode, so the order must match its values 0, 1 and 2.
char const* const kaszTileModes[3] = {"16x16", "32x16", "32x32"};

bool PrintPoolStats(bool bHelp)
{
    if (!bHelp && Tolva_RUVO::GetDevice() && Tolva_RUVO::GetDevice()->GetGlobalMemoryPool())
        Tolva_RUVO::GetDevice()->GetGlobalMemoryPool()->PrintPoolStats();
    return true;
}

// With no argument, or when help is asked for, the current mode is printed and left as it is;
// otherwise the mode moves one step.
bool TileDimensionMode(bool bForward, bool bNoArgument, bool bHelp)
{
    if (bNoArgument || bHelp)
        Tolva_CommandConsole::Printf("%s\n", kaszTileModes[mtl::RUVOInterface::GetTileDimensions() % 3]);
    else
        mtl::RUVOInterface::StepTileDimensionMode(bForward);
    return true;
}
}  // namespace
}  // namespace mtl_RUVOInterface_Local

mtl::RUVOInterface::RUVOInterface(Device& xDevice) : m_xDevice(xDevice)
{
    using namespace mtl_RUVOInterface_Local;
    Tolva_CommandConsole::AddCmd(kwszPrintPoolStats, &PrintPoolStats);
    Tolva_CommandConsole::AddVar(kwszTiledCaching, xDevice.GetTiledCachingSwitch());
    Tolva_CommandConsole::AddCmd(kwszTileDimensionMode, &TileDimensionMode);
    Tolva_CommandConsole::AddCmd(kwszPreferredFPS, &mtl::ChangePreferredFPS);
    // Shown with the range 0 to 1000 but read-only, so the console can display the value and not
    // set it.
    Tolva_CommandConsole::AddVar(kwszPreferredFPSValue, &mtl::g_iDisplayFPSValue, 0, 1000)->m_bReadOnly = true;
    Tolva_CommandConsole::AddCmd(kwszQualityMode, &mtl::ChangeQualityMode);
    m_xWaitForBlit.Create("Wait for Blit", xDevice, g_constantMemorySizes[1], kSubResourceRenderer,
                          static_cast<uint8_t>(CommandType::Render));
    // The anisotropy option is read once here. A later change of the option reaches the samplers
    // only through another CreateAllSamplers call, which replaces each entry.
    CreateAllSamplers(Tolva_GraphicsOptions::s_xCurrentOptions.m_uMaxAnisotropy);
}

// Every name registered by the constructor must be removed here, commands with RemoveCmd and
// variables with RemoveVar. The ring member is destroyed after this body and still uses the
// device's deletion queue.
mtl::RUVOInterface::~RUVOInterface()
{
    // The present buffer's completion writes this interface's timestamps.
    if (SwapChain* const pxSwapChain = m_xDevice.GetSwapChain())
        pxSwapChain->WaitForLastPresent();
    Tolva_CommandConsole::RemoveCmd(mtl_RUVOInterface_Local::kwszPrintPoolStats);
    Tolva_CommandConsole::RemoveVar(mtl_RUVOInterface_Local::kwszTiledCaching);
    Tolva_CommandConsole::RemoveCmd(mtl_RUVOInterface_Local::kwszTileDimensionMode);
    Tolva_CommandConsole::RemoveCmd(mtl_RUVOInterface_Local::kwszPreferredFPS);
    Tolva_CommandConsole::RemoveVar(mtl_RUVOInterface_Local::kwszPreferredFPSValue);
    Tolva_CommandConsole::RemoveCmd(mtl_RUVOInterface_Local::kwszQualityMode);
    DestroyAllSamplers();
    // Heaps still counting down are released at once, whatever frames they had left.
    for (auto& xEntry : m_axOldHeaps)
        xEntry.first->release();
    for (MTL::Fence* pxFence : m_apxBlitFences)
        pxFence->release();
}

void mtl::RUVOInterface::BeginFrame()
{
    ProcessOldPools();
    // The slot index runs 0, 1, 2, 3 and back to 0. The load and the store are separate steps, so
    // only one thread may begin frames.
    m_uTimestampSlot.store((m_uTimestampSlot.load() + 1) % 4);
    // Cleared here and not in EndFrame, so that WaitForAllCommandCompletion can still find the
    // committed buffers between two frames.
    for (auto& apxBucket : m_aapxBuckets)
        apxBucket.clear();
    if (SwapChain* const pxSwapChain = m_xDevice.GetSwapChain())
        pxSwapChain->BeginFrame();
}

void mtl::RUVOInterface::EndFrame(bool bPresent)
{
    if (bPresent)
    {
        // This frame's uploads are recorded first, under the renderer mutex.
        Tolva_RUVO::LockRendererMutex();
        // Runs before the fence loop below, so a fence added during this update is also waited
        // for.
        Tolva_RUVO::GetMemoryMgr()->Update(0);
        Tolva_RUVO::UnlockRendererMutex();
        CommandBuffer* const pxWait = m_xWaitForBlit.Next();
        pxWait->BeginRecording("Wait for Blit", false);
        // The pass draws nothing; it exists to provide a render encoder on which the fence waits
        // can be recorded.
        pxWait->BeginNullRenderPass();
        if (MTL::RenderCommandEncoder* const pxEncoder = pxWait->GetRenderEncoder())
            for (MTL::Fence* pxFence : m_apxBlitFences)
                pxEncoder->waitForFence(pxFence,
                                        MTL::RenderStageVertex | MTL::RenderStageFragment | MTL::RenderStageTile);
        pxWait->EndRecording(false, false, true);
        // Bucket 1 comes after the blit bucket 0 and before every drawing bucket, so the waits are
        // committed ahead of the work that reads the uploads.
        SubmitCommandBuffer(*pxWait, TOLVA_RENDER_ORDER_WAIT_FOR_BLIT);
    }
    // Buckets are committed in ascending order, and inside one bucket in the order of submission.
    for (auto& apxBucket : m_aapxBuckets)
        for (CommandBuffer* pxBuffer : apxBucket)
        {
            // Metal does not allow a command buffer to be committed twice, so one that is already
            // enqueued or committed is passed over.
            if (MTL::CommandBuffer* const pxMTLBuffer = pxBuffer->GetMTLCommandBuffer())
                if (pxMTLBuffer->status() == MTL::CommandBufferStatus::NotEnqueued)
                    pxMTLBuffer->commit();
            pxBuffer->ReleaseRetain();
        }
    if (SwapChain* const pxSwapChain = m_xDevice.GetSwapChain())
        pxSwapChain->Present();
    uint32_t const uSlot = m_uTimestampSlot.load();
    m_fGPUTimeMs = static_cast<float>(static_cast<double>(m_axSlots[uSlot][2].load() - m_axSlots[uSlot][0].load()) * 1e-6);
    // The references are dropped whether or not the frame presents, and the list starts the next
    // frame empty.
    for (MTL::Fence* pxFence : m_apxBlitFences)
        pxFence->release();
    m_apxBlitFences.clear();
}

// A refused buffer enters no bucket, so EndFrame will neither commit it nor release its retain. An
// accepted one is also stamped with the device's current frame counter.
void mtl::RUVOInterface::SubmitCommandBuffer(CommandBuffer& xBuffer, uint32_t uOrder, TOLVA_RUVO_GPUPROFILE_INDEX)
{
    if (uOrder >= TOLVA_RENDER_ORDER_COUNT)
    {
        Tolva_CommandConsole::Printf("Device: command buffer %s submitted at order %u, the last is %u\n",
                                     xBuffer.GetName(), uOrder, TOLVA_RENDER_ORDER_COUNT - 1);
        return;
    }
    m_aapxBuckets[uOrder].push_back(&xBuffer);
    xBuffer.SetSubmittedFrame(m_xDevice.GetFrameCounter());
}

mtl::CommandBuffer* mtl::RUVOInterface::GetNextFreeCommandBuffer() { return m_xDevice.GetNextFreeCommandBuffer(); }

// Must run before EndFrameTimestamp, which copies this pair into the slot; without a new call the
// slot would receive the previous frame's start.
void mtl::RUVOInterface::BeginFrameTimestamp()
{
    uint64_t uCpu = 0, uGpu = 0;
    m_xDevice.GetMTLDevice()->sampleTimestamps(&uCpu, &uGpu);
    m_uStartCpu.store(uCpu);
    m_uStartGpu.store(uGpu);
}

void mtl::RUVOInterface::EndFrameTimestamp()
{
    uint64_t uCpu = 0, uGpu = 0;
    m_xDevice.GetMTLDevice()->sampleTimestamps(&uCpu, &uGpu);
    m_uEndCpu.store(uCpu);
    m_uEndGpu.store(uGpu);
    // Slot layout: 0 start CPU, 1 start GPU, 2 end CPU, 3 end GPU. EndFrame reads the slots by
    // these positions.
    auto& axSlot = m_axSlots[m_uTimestampSlot.load()];
    axSlot[0].store(m_uStartCpu.load());
    axSlot[1].store(m_uStartGpu.load());
    axSlot[2].store(uCpu);
    axSlot[3].store(uGpu);
}

void mtl::RUVOInterface::StepTileDimensionMode(bool bForward)
{
    // Adding 2 modulo 3 steps back by one without unsigned underflow: backward from 0 gives 2,
    // from 2 gives 1.
    s_uTileDimensionMode = (s_uTileDimensionMode + (bForward ? 1 : 2)) % 3;
}

// Takes over one reference to the heap, which ProcessOldPools or the destructor releases. Null is
// ignored.
void mtl::RUVOInterface::RegisterOldPool(MTL::Heap* pxHeap)
{
    if (pxHeap)
        m_axOldHeaps.emplace(pxHeap, 7u);  // a heap already waiting keeps its countdown
}

void mtl::RUVOInterface::ProcessOldPools()
{
    for (auto it = m_axOldHeaps.begin(); it != m_axOldHeaps.end();)
    {
        // A heap registered with 7 is counted down to 1 by six calls and released by the seventh.
        if (it->second <= 1)
        {
            it->first->release();
            // Erasing invalidates the iterator, so the loop goes on from the one that erase
            // returns.
            it = m_axOldHeaps.erase(it);
        }
        else
        {
            --it->second;
            ++it;
        }
    }
}

// Answers 1 to 7 for a waiting heap; 0 means that it is not, or no longer, waiting.
uint32_t mtl::RUVOInterface::GetOldPoolFramesLeft(MTL::Heap* pxHeap) const
{
    auto const it = m_axOldHeaps.find(pxHeap);
    return it == m_axOldHeaps.end() ? 0 : it->second;
}

void mtl::RUVOInterface::HandleOutOfMemory()
{
    // The renderer's queued deletes first. An allocation made for the memory
    // manager already runs under the renderer mutex: taking it again would
    // never return.
    bool const bLock = !Tolva_RUVO::ThisThreadHoldsRendererMutex();
    if (bLock)
        Tolva_RUVO::LockRendererMutex();
    Tolva_RUVO::GetMemoryMgr()->ForceFreeQueuedDeletes();
    if (bLock)
        Tolva_RUVO::UnlockRendererMutex();
    // Called after the renderer mutex taken above has been given back; a caller that already held
    // it still holds it here.
    m_xDevice.HandleOutOfMemory();
}

// Covers only buffers in the current buckets. Those not yet enqueued are skipped, because waiting
// for a buffer that nobody has committed would never end.
void mtl::RUVOInterface::WaitForAllCommandCompletion()
{
    for (auto& apxBucket : m_aapxBuckets)
        for (CommandBuffer* pxBuffer : apxBucket)
            if (MTL::CommandBuffer* const pxMTLBuffer = pxBuffer->GetMTLCommandBuffer())
                if (pxMTLBuffer->status() != MTL::CommandBufferStatus::NotEnqueued)
                    pxMTLBuffer->waitUntilCompleted();
}

// The interface route also frees the renderer's queued deletes before it reaches the device. With
// neither object present nothing happens.
void mtl::RUVOInterface::HandleOutOfMemoryForPools()
{
    if (Tolva_RUVO::GetInterface())
        Tolva_RUVO::GetInterface()->HandleOutOfMemory();
    else if (Tolva_RUVO::GetDevice())
        Tolva_RUVO::GetDevice()->HandleOutOfMemory();
}

// On false the heap's reference stays with the caller, who must then release it.
bool mtl::RUVOInterface::RegisterOldPoolForPools(MTL::Heap* pxHeap)
{
    if (!Tolva_RUVO::GetInterface())
        return false;
    Tolva_RUVO::GetInterface()->RegisterOldPool(pxHeap);
    return true;
}

void mtl::RUVOInterface::SetSamplerState(uint32_t uDescription, uint32_t uVariant, MTL::SamplerState* pxState)
{
    if (uDescription >= kuSamplerDescriptions || uVariant >= kuSamplerVariants)
    {
        Tolva_CommandConsole::Printf("Samplers: entry (%u, %u) refused, the table is %u x %u\n", uDescription, uVariant,
                                     kuSamplerDescriptions, kuSamplerVariants);
        // The reference was handed over with the call, so a refused state is released here or it
        // would leak.
        if (pxState)
            pxState->release();
        return;
    }
    MTL::SamplerState*& rpxEntry = m_aapxSamplers[uDescription][uVariant];
    if (rpxEntry)
        rpxEntry->release();
    // Storing null is allowed and simply empties the entry.
    rpxEntry = pxState;
}

void mtl::RUVOInterface::DestroyAllSamplers()
{
    for (auto& apxRow : m_aapxSamplers)
        for (MTL::SamplerState*& rpxState : apxRow)
        {
            if (rpxState)
                rpxState->release();
            // Nulling the entry keeps a second call, or a later SetSamplerState, from releasing
            // the same state again.
            rpxState = nullptr;
        }
}

void mtl::RUVOInterface::CreateAllSamplers(uint32_t uMaxAnisotropy)
{
    using Filter = MTL::SamplerMinMagFilter;
    using Mip = MTL::SamplerMipFilter;
    using Address = MTL::SamplerAddressMode;
    struct Description
    {
        Filter m_eMin, m_eMag;
        Mip m_eMip;
        // T and R share one mode; only the last description gives S a different one.
        Address m_eS, m_eTR;
        uint32_t m_uAnisotropyLimit;   // 0: 1
        MTL::CompareFunction m_eCompare;
        char const* m_szLabel;
    };
    constexpr Filter N = Filter::Nearest, L = Filter::Linear;
    constexpr Address R = Address::Repeat, C = Address::ClampToEdge;
    constexpr MTL::CompareFunction Never = MTL::CompareFunction::Never;
    // A row's position is the description index that GetSamplerState takes, so reordering rows
    // changes what callers receive.
    static constexpr Description kaxDescriptions[kuSamplerDescriptions] = {
        {N, N, Mip::NotMipmapped, C, C, 0, Never, "None"},
        {N, N, Mip::Nearest, R, R, 0, Never, "Point_Wrap"},
        {N, N, Mip::Nearest, C, C, 0, Never, "Point_Clamp"},
        {N, L, Mip::Nearest, R, R, 0, Never, "Point_MipLinear_Wrap"},
        {N, L, Mip::Nearest, C, C, 0, Never, "Point_MipLinear_Clamp"},
        {L, L, Mip::Nearest, R, R, 0, Never, "Linear_Wrap"},
        {L, L, Mip::Nearest, C, C, 0, Never, "Linear_Clamp"},
        {L, L, Mip::Nearest, R, R, 0, Never, "Linear_MipPoint_Wrap"},
        {L, L, Mip::Nearest, C, C, 0, Never, "Linear_MipPoint_Clamp"},
        {L, L, Mip::Linear, R, R, 4, Never, "Aniso_Wrap"},
        {L, L, Mip::Linear, C, C, 4, Never, "Aniso_Clamp"},
        {L, L, Mip::Linear, R, R, 2, Never, "Aniso_x2_Clamp"},
        {L, L, Mip::Linear, C, C, 2, Never, "Aniso_x16_Clamp"},
        {L, L, Mip::Linear, R, R, 16, Never, "Shadow_Compare"},
        {L, L, Mip::Linear, C, C, 16, Never, "Lightshaft"},
        {L, L, Mip::Nearest, C, C, 0, MTL::CompareFunction::Greater, ""},
        {L, L, Mip::Nearest, R, C, 0, Never, ""},
    };
    MTL::Device* const pxDevice = m_xDevice.GetMTLDevice();
    // Without a Metal device the table keeps whatever it held.
    if (!pxDevice)
        return;
    for (uint32_t uDescription = 0; uDescription < kuSamplerDescriptions; ++uDescription)
    {
        Description const& rxDescription = kaxDescriptions[uDescription];
        MTL::SamplerDescriptor xDesc;
        xDesc.lodAverage = true;
        xDesc.minFilter = rxDescription.m_eMin;
        xDesc.magFilter = rxDescription.m_eMag;
        xDesc.mipFilter = rxDescription.m_eMip;
        xDesc.sAddressMode = rxDescription.m_eS;
        xDesc.tAddressMode = xDesc.rAddressMode = rxDescription.m_eTR;
        // The smaller of the row's limit and the option wins: with an option of 8, a limit of 16
        // gives 8 and a limit of 4 gives 4. Limit 0 gives 1 whatever the option.
        xDesc.maxAnisotropy = rxDescription.m_uAnisotropyLimit == 0 ? 1
                              : uMaxAnisotropy < rxDescription.m_uAnisotropyLimit ? uMaxAnisotropy
                                                                                   : rxDescription.m_uAnisotropyLimit;
        // An option of 0 would come through as 0, but Metal accepts only values from 1 to 16.
        if (xDesc.maxAnisotropy == 0)
            xDesc.maxAnisotropy = 1;
        xDesc.compareFunction = rxDescription.m_eCompare;
        xDesc.label = rxDescription.m_szLabel;
        // Each variant gets a state from its own call, so each entry owns a reference that can be
        // released separately.
        for (uint32_t uVariant = 0; uVariant < kuSamplerVariants; ++uVariant)
            SetSamplerState(uDescription, uVariant, pxDevice->newSamplerState(xDesc));
    }
}
