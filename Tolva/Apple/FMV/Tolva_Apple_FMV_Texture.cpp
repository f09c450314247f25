// This platform's movies into textures: each update of a playing video
// takes the player's frame and hands it to the "FMV" thread, which copies it
// into a texture of the movie's size; the video's draw enters that texture
// under the video's managed texture index (once a frame is in it), so
// everything drawn with that index shows the movie. The index's own texture
// comes back when the video ends. A full-screen movie's texture is what the
// video texture index (-3) of its quad draws instead.
//
// Threads: main thread, except Platform_VideoThreadDoWork on the "FMV"
// thread. The pending frame is written by the main thread only while no
// packet of the object is queued or running, and read by the work thread
// only inside its packet.
#include "Tolva/Apple/FMV/Tolva_Apple_FMV.h"

#include "StandIn/CoreVideo/CV_CoreVideo.h"
#include "Tolva/Independent/Core/Threads/Tolva_Mutex.h"
#include "Tolva/Independent/FMV/Tolva_VideoToTexture.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_Memory.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_TextureMemoryLayout.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

#include <atomic>
#include <cstdint>
#include <cstring>

struct Tolva_VideoToTexture_Frames
{
    Tolva_RUVO::TexturePtr pxTexture;
    // What the index held before the video's texture was entered.
    Tolva_RUVO::TexturePtr pxPrevious;
    int iPreviousLoaded = 0;
    bool bInstalled = false;
    uint32_t uWidth = 0;
    uint32_t uHeight = 0;
    // The frame for the next packet (owned until the packet releases it).
    CV::PixelBuffer* pxPending = nullptr;
    // The item time of the last frame handed over, to skip repeats.
    int64_t iLastFrame = -1;
    std::atomic<unsigned int> uFramesCopied{0};
};

namespace Tolva_Apple_FMV_Texture_Local
{
namespace
{
// The full-screen video whose frame texture index -3 draws (main thread).
Tolva_VideoToTexture_Frames const* g_pxFullScreenFrames = nullptr;

Tolva_RUVO_SurfaceCreateInfo VideoTextureInfo(uint32_t uWidth, uint32_t uHeight)
{
    Tolva_RUVO_SurfaceCreateInfo xInfo;
    xInfo.m_xFormat = Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, TOLVA_RUVO_NUMERICFORMAT_UNORM_SRGB);
    xInfo.m_uWidth = uWidth;
    xInfo.m_uHeight = uHeight;
    xInfo.m_uDepth = 1;
    xInfo.m_uCreationFlags = 1;
    xInfo.m_uMipCount = 1;
    xInfo.m_uDimension = 2;
    xInfo.m_uFaces = 1;
    xInfo.m_uOne = 1;
    xInfo.m_uArraySize = 1;
    return xInfo;
}

// BGRA rows into the texture's RGBA rows (uRowPitch bytes apart).
void VideoTexture_CopyRows(CV::PixelBuffer const& rxFrame, uint32_t uRowPitch, unsigned char* pucOut)
{
    uint32_t const uRowBytes = rxFrame.uWidth * 4u;
    for (uint32_t uRow = 0; uRow < rxFrame.uHeight; ++uRow)
    {
        unsigned char const* pucIn = rxFrame.aucBytes.data() + size_t(uRow) * uRowBytes;
        unsigned char* pucRow = pucOut + size_t(uRow) * uRowPitch;
        for (uint32_t u = 0; u < uRowBytes; u += 4)
        {
            pucRow[u] = pucIn[u + 2];
            pucRow[u + 1] = pucIn[u + 1];
            pucRow[u + 2] = pucIn[u];
            pucRow[u + 3] = pucIn[u + 3];
        }
    }
}
}  // namespace
}  // namespace Tolva_Apple_FMV_Texture_Local

Tolva_RUVO_Resource_Texture* GetFullScreenFrameTextureObjC()
{
    using Tolva_Apple_FMV_Texture_Local::g_pxFullScreenFrames;
    return g_pxFullScreenFrames ? g_pxFullScreenFrames->pxTexture.get() : nullptr;
}

void Tolva_VideoToTexture::Platform_PostOpen()
{
    if (m_iVideoID < -1 || m_pxFrames)
        return;
    uint32_t const uWidth = m_xInfo.m_uWidth;
    uint32_t const uHeight = m_xInfo.m_uHeight;
    if (uWidth == 0 || uHeight == 0 || uWidth > CV::kuMaxPixelBufferSide || uHeight > CV::kuMaxPixelBufferSide)
        return;
    Tolva_RUVO::TexturePtr pxTexture =
        Tolva_RUVO::CreateTexture(Tolva_Apple_FMV_Texture_Local::VideoTextureInfo(uWidth, uHeight), nullptr, 0);
    if (!pxTexture)
        return;
    m_pxFrames = new Tolva_VideoToTexture_Frames();
    m_pxFrames->pxTexture = std::move(pxTexture);
    m_pxFrames->uWidth = uWidth;
    m_pxFrames->uHeight = uHeight;
}

void Tolva_VideoToTexture::Platform_QueueFrameCopy()
{
    if (!m_pxFrames || m_iState != STATE_PLAYING || !SelectVideoPlayerObjC(this))
        return;
    // The work thread still has the last frame: this update's is not taken.
    if (GetQueuedWorkCount() != 0 || GetVideoBeingWorkedOn() == this)
        return;
    int64_t const iFrame = int64_t(Platform_GetPlayedTimeInSeconds() * 30.0f);
    if (iFrame == m_pxFrames->iLastFrame)
        return;
    CV::PixelBuffer* pxFrame = CopyVideoPixelBufferObjC();
    if (!pxFrame)
        return;
    if (pxFrame->uWidth != m_pxFrames->uWidth || pxFrame->uHeight != m_pxFrames->uHeight)
    {
        CV::PixelBufferRelease(pxFrame);
        return;
    }
    CV::PixelBufferRelease(m_pxFrames->pxPending);
    m_pxFrames->pxPending = pxFrame;
    if (VideoThreadQueueWork(this))
        m_pxFrames->iLastFrame = iFrame;
}

void Tolva_VideoToTexture::Platform_VideoThreadDoWork()
{
    using namespace Tolva_Apple_FMV_Texture_Local;
    if (!m_pxFrames || !m_pxFrames->pxPending)
        return;
    CV::PixelBuffer* const pxFrame = m_pxFrames->pxPending;
    m_pxFrames->pxPending = nullptr;
    Tolva_RUVO_TextureMemoryLayout xLayout;
    Tolva_RUVO_Memory* pxStaging = nullptr;
    if (xLayout.Platform_Initialise(m_pxFrames->pxTexture->GetInfo()) && xLayout.m_uEntryCount >= 1 &&
        xLayout.m_axEntries[0].m_uRowPitch >= pxFrame->uWidth * 4u)
        pxStaging = Tolva_RUVO::AllocateStagingBuffer(xLayout.m_uTotalSize);
    if (pxStaging)
    {
        unsigned char* const pucBlock = static_cast<unsigned char*>(pxStaging->Map());
        if (pucBlock)
            VideoTexture_CopyRows(*pxFrame, xLayout.m_axEntries[0].m_uRowPitch, pucBlock + xLayout.m_axEntries[0].m_uOffset);
        pxStaging->Unmap();
        if (pucBlock && Tolva_RUVO::UpdateTexture(m_pxFrames->pxTexture, pxStaging))
            m_pxFrames->uFramesCopied.fetch_add(1, std::memory_order_acq_rel);
        Tolva_ScopedMutex xLock(Tolva_RUVO::GetMutex());
        pxStaging->Release();
    }
    CV::PixelBufferRelease(pxFrame);
}

unsigned int Tolva_VideoToTexture::Platform_GetFramesCopied() const
{
    return m_pxFrames ? m_pxFrames->uFramesCopied.load(std::memory_order_acquire) : 0u;
}

void Tolva_VideoToTexture::Platform_InstallTexture()
{
    if (!m_pxFrames || m_pxFrames->bInstalled || Platform_GetFramesCopied() == 0)
        return;
    if (m_iVideoID == -1)
    {
        Tolva_Apple_FMV_Texture_Local::g_pxFullScreenFrames = m_pxFrames;
        m_pxFrames->bInstalled = true;
        return;
    }
    if (m_iVideoID < 0 || unsigned(m_iVideoID) >= Tolva_Texture_Management::kuMaxTextures)
        return;
    m_pxFrames->pxPrevious = Tolva_RUVO::GetRawTextureIndex(m_iVideoID, false);
    m_pxFrames->iPreviousLoaded = Tolva_Texture_Management::GetLoaded(m_iVideoID);
    Tolva_RUVO::SetTextureIndex(m_iVideoID, m_pxFrames->pxTexture, false);
    if (m_pxFrames->iPreviousLoaded < 1)
        Tolva_Texture_Management::SetLoaded(m_iVideoID, 1);
    m_pxFrames->bInstalled = true;
}

void Tolva_VideoToTexture::Platform_ReleaseFrames()
{
    if (!m_pxFrames)
        return;
    if (Tolva_Apple_FMV_Texture_Local::g_pxFullScreenFrames == m_pxFrames)
        Tolva_Apple_FMV_Texture_Local::g_pxFullScreenFrames = nullptr;
    else if (m_pxFrames->bInstalled)
    {
        Tolva_RUVO::SetTextureIndex(m_iVideoID, m_pxFrames->pxPrevious, false);
        Tolva_Texture_Management::SetLoaded(m_iVideoID, m_pxFrames->iPreviousLoaded);
    }
    CV::PixelBufferRelease(m_pxFrames->pxPending);
    delete m_pxFrames;
    m_pxFrames = nullptr;
}
