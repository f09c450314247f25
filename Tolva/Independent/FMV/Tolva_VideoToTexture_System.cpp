/*
 * Drives the list of video objects through start-up, the frame steps and teardown, and hands their
 * decode jobs to the work queue's thread. A job travels from VideoThreadQueueWork through
 * AddToFMVWorkQueue to ThreadFunc_DoWork, which runs the platform's decode under one mutex. The
 * two threads share three things: that mutex, the pointer to the video being worked on, and each
 * object's count of queued jobs. An object must outlive its count, so the count rises before
 * queueing and falls last.
 */
#include "Tolva/Independent/FMV/Tolva_VideoToTexture_System.h"

#include "Tolva/Independent/Core/Threads/Tolva_ProducerConsumerQueue.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/FMV/Tolva_VideoToTexture.h"

#include <algorithm>

namespace
{
Tolva_Mutex s_xVideoThreadWorkingMutex;
}  // namespace

void Tolva_VideoToTexture_System::Initialise()
{
    // A repeated call keeps the queue that is already running.
    if (!s_pxFMVWorkQueue)
        s_pxFMVWorkQueue = new Tolva_ProducerConsumerQueue(1, 1, TOLVA_MULTITHREAD_STACK_SIZE_DEFAULT, "FMV");
    Platform_Initialise();
    Tolva_String xCodec("Unknown");
    if (Tolva_VideoToTexture const* pxFirst = Tolva_VideoToTexture::GetFirst())
        pxFirst->GetCodecVersionString(xCodec);
}

void Tolva_VideoToTexture_System::Reset()
{
    Platform_Reset();
    // Each destroy takes the object out of the list (or marks one the work
    // thread still holds): walk a copy.
    std::vector<Tolva_VideoToTexture*> const xVideos = s_xVideoStorage;
    for (Tolva_VideoToTexture* pxVideo : xVideos)
        pxVideo->Destroy(true);
}

void Tolva_VideoToTexture_System::Shutdown()
{
    Reset();
    delete s_pxFMVWorkQueue;
    // With the pointer null, AddToFMVWorkQueue refuses work, and a later Initialise builds a new
    // queue.
    s_pxFMVWorkQueue = nullptr;
    // With the thread gone nothing holds the marked objects any more.
    std::vector<Tolva_VideoToTexture*> const xVideos = s_xVideoStorage;
    for (Tolva_VideoToTexture* pxVideo : xVideos)
        delete pxVideo;
    Platform_Shutdown();
}

void Tolva_VideoToTexture_System::Update()
{
    for (size_t u = 0; u < s_xVideoStorage.size();)
    {
        Tolva_VideoToTexture* pxVideo = s_xVideoStorage[u];
        pxVideo->Update();
        // The index moves on only if the same object is still in the slot. With A, B, C in the
        // list and B deleting itself at index 1, C slides into slot 1 and is updated next. The old
        // pointer is compared but not dereferenced, as its object may be gone.
        if (u < s_xVideoStorage.size() && s_xVideoStorage[u] == pxVideo)
            ++u;
    }
    Platform_Update();
}

void Tolva_VideoToTexture_System::Render()
{
    // This walks the live list itself, so a video's Render must not add or remove videos.
    for (Tolva_VideoToTexture* pxVideo : s_xVideoStorage)
        pxVideo->Render();
}

void Tolva_VideoToTexture_System::Render_Subtitles()
{
    Tolva_VideoToTexture::RenderSubtitleCB const pfnRender = Tolva_VideoToTexture::s_pfnRenderSubtitleCB;
    if (!pfnRender)
        return;
    for (Tolva_VideoToTexture* pxVideo : s_xVideoStorage)
        if (pxVideo->m_iState == Tolva_VideoToTexture::STATE_PLAYING)
            pfnRender(pxVideo->m_uSubtitleID, pxVideo->Platform_GetPlayedTimeInSeconds());
}

bool Tolva_VideoToTexture_System::RemoveVideo(Tolva_VideoToTexture* pxVideo)
{
    std::vector<Tolva_VideoToTexture*>::iterator xIt = std::find(s_xVideoStorage.begin(), s_xVideoStorage.end(), pxVideo);
    if (xIt == s_xVideoStorage.end())
        return false;
    s_xVideoStorage.erase(xIt);
    return true;
}

bool Tolva_VideoToTexture_System::AddToFMVWorkQueue(void (*pfnFunction)(void*, uint32_t), void* pData, uint32_t uValue)
{
    return s_pxFMVWorkQueue && s_pxFMVWorkQueue->TryToAddToQueue(pfnFunction, pData, uValue);
}

bool Tolva_VideoToTexture::VideoThreadQueueWork(Tolva_VideoToTexture* pxVideo)
{
    if (!pxVideo)
        return false;
    // Counted before it is queued: the thread may run it at once.
    pxVideo->m_uQueuedWork.fetch_add(1, std::memory_order_acq_rel);
    if (Tolva_VideoToTexture_System::AddToFMVWorkQueue(&ThreadFunc_DoWork, pxVideo, 344))
        return true;
    // A refused packet will not run, so its count is taken back here; otherwise the object would
    // look held for good.
    pxVideo->m_uQueuedWork.fetch_sub(1, std::memory_order_acq_rel);
    return false;
}

void Tolva_VideoToTexture::ThreadFunc_DoWork(void* pData, uint32_t)
{
    Tolva_VideoToTexture* pxVideo = static_cast<Tolva_VideoToTexture*>(pData);
    s_xVideoThreadWorkingMutex.Lock();
    // A job that was queued before the object was marked skips the decode but still gives back its
    // count below.
    if (!pxVideo->m_bDestroying.load(std::memory_order_acquire))
    {
        s_pxVideoToWorkOn.store(pxVideo, std::memory_order_release);
        pxVideo->Platform_VideoThreadDoWork();
    }
    s_pxVideoToWorkOn.store(nullptr, std::memory_order_release);
    // Last: from here on the main thread may delete the object.
    pxVideo->m_uQueuedWork.fetch_sub(1, std::memory_order_acq_rel);
    s_xVideoThreadWorkingMutex.Unlock();
}

// On true the caller holds the mutex and must call WorkingMutexUnlock; on false nothing was
// locked. The thread keeps the mutex for its whole job, so the Lock here waits until that job is
// over.
bool Tolva_VideoToTexture::ObjectTestWorkingMutexLock(Tolva_VideoToTexture const* pxVideo)
{
    if (!pxVideo || GetVideoBeingWorkedOn() != pxVideo)
        return false;
    s_xVideoThreadWorkingMutex.Lock();
    return true;
}

void Tolva_VideoToTexture::WorkingMutexUnlock()
{
    s_xVideoThreadWorkingMutex.Unlock();
}
