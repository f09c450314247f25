/*
 * Counts the users of each sound buffer and turns the first and last reference into a load and an
 * unload. Loads go through one shared queue, which has to be created before a first reference can
 * succeed; the queue's thread then calls back into the buffer through a raw pointer, so a buffer
 * must outlive its queued requests. Apart from that, a table keyed by file name hash counts how
 * many buffers draw on each source file and owns the name strings. That table has no lock.
 */
#include "Tolva/Independent/Sound/Tolva_Audio_Buffer.h"

#include "Tolva/Independent/Core/Threads/Tolva_ProducerConsumerQueue.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"

#include <map>
#include <new>

namespace Tolva_Audio_Buffer_Local
{
namespace
{
struct SourceFileReference
{
    // Owned here; GetSourceFile hands out a pointer into it, which dies with the entry.
    Tolva_String m_xFileName;
    int m_iCount = 0;
};

std::map<unsigned int, SourceFileReference>& SourceFiles()
{
    // Built on first use, so it does not depend on the order in which static objects are set up.
    static std::map<unsigned int, SourceFileReference> ls_xSourceFiles;
    return ls_xSourceFiles;
}

Tolva_ProducerConsumerQueue* g_pxBufferLoadQueue = nullptr;
}  // namespace
}  // namespace Tolva_Audio_Buffer_Local

void Tolva_Audio_Buffer::CreateLoadQueue()
{
    using Tolva_Audio_Buffer_Local::g_pxBufferLoadQueue;
    // A second call keeps the existing queue. If the allocation fails the pointer stays null,
    // which later calls treat as having no queue.
    if (!g_pxBufferLoadQueue)
        g_pxBufferLoadQueue = new (std::nothrow)
            Tolva_ProducerConsumerQueue(8, 1, TOLVA_MULTITHREAD_STACK_SIZE_DEFAULT, "Dynamic audio buffers");
}

void Tolva_Audio_Buffer::DestroyLoadQueue()
{
    delete Tolva_Audio_Buffer_Local::g_pxBufferLoadQueue;
    Tolva_Audio_Buffer_Local::g_pxBufferLoadQueue = nullptr;
}

Tolva_Audio_Buffer::~Tolva_Audio_Buffer()
{
    // The derived part is already gone here, so Unload cannot be reached; a derived class has to
    // release its own data.
    if (m_uSourceFileHash)
        RemoveSourceFile(m_uSourceFileHash);
}

void Tolva_Audio_Buffer::SetDynamicLoadSourceFile(char const* szFile, unsigned int uOffset)
{
    // The new file is added before the old one is removed. Setting the same file again takes its
    // count from 1 to 2 and back to 1, so the entry and its name survive.
    unsigned int const uHash = AddSourceFile(szFile);
    if (m_uSourceFileHash)
        RemoveSourceFile(m_uSourceFileHash);
    m_uSourceFileHash = uHash;
    m_uSourceFileOffset = uOffset;
}

char const* Tolva_Audio_Buffer::GetSourceFile() const
{
    auto const& rxFiles = Tolva_Audio_Buffer_Local::SourceFiles();
    auto xIt = rxFiles.find(m_uSourceFileHash);
    return m_uSourceFileHash && xIt != rxFiles.end() ? xIt->second.m_xFileName.c_str() : nullptr;
}

unsigned int Tolva_Audio_Buffer::AddSourceFile(char const* szFile)
{
    unsigned int const uHash = Tolva_GetHashID(szFile ? szFile : "");
    Tolva_Audio_Buffer_Local::SourceFileReference& rxReference = Tolva_Audio_Buffer_Local::SourceFiles()[uHash];
    // The lookup creates a missing entry with a count of 0, so the name is stored by the first
    // user alone. Each call needs a matching RemoveSourceFile.
    if (rxReference.m_iCount++ == 0)
        rxReference.m_xFileName = Tolva_String(szFile ? szFile : "");
    return uHash;
}

void Tolva_Audio_Buffer::RemoveSourceFile(unsigned int uHash)
{
    auto& rxFiles = Tolva_Audio_Buffer_Local::SourceFiles();
    auto xIt = rxFiles.find(uHash);
    // An unknown hash is ignored; the last user takes the entry away.
    if (xIt != rxFiles.end() && --xIt->second.m_iCount <= 0)
        rxFiles.erase(xIt);
}

int Tolva_Audio_Buffer::GetSourceFileCount(unsigned int uHash)
{
    auto const& rxFiles = Tolva_Audio_Buffer_Local::SourceFiles();
    auto xIt = rxFiles.find(uHash);
    return xIt == rxFiles.end() ? 0 : xIt->second.m_iCount;
}

void Tolva_Audio_Buffer::IncrementReferenceCount()
{
    if (m_uReferenceCount.load() != 0)
    {
        ++m_uReferenceCount;
        return;
    }
    Tolva_ProducerConsumerQueue* const pxQueue = Tolva_Audio_Buffer_Local::g_pxBufferLoadQueue;
    // The flag goes up before the request can run, so the queue's thread
    // never clears it ahead of this thread setting it.
    m_bLoadQueued.store(true);
    // On failure the count stays 0, which is how the caller learns that it must try again.
    if (!pxQueue || !pxQueue->TryToAddToQueue(&Threaded_Load, this, 0))
    {
        m_bLoadQueued.store(false);
        return;
    }
    m_uReferenceCount.store(1);
}

void Tolva_Audio_Buffer::DecrementReferenceCount()
{
    unsigned int uCount = m_uReferenceCount.load();
    if (uCount == 0)
        return;
    // fetch_sub gives the count before the subtraction, so just the call that takes it from 1 to 0
    // goes on to unload.
    if (m_uReferenceCount.fetch_sub(1) != 1)
        return;
    Tolva_ProducerConsumerQueue* const pxQueue = Tolva_Audio_Buffer_Local::g_pxBufferLoadQueue;
    // While the flag is up the load is waiting or running, so the unload is queued after it
    // instead of running beside it on this thread.
    if (m_bLoadQueued.load() && pxQueue)
        pxQueue->TryToAddToQueue(&Threaded_Unload, this, 0);
    else
        Unload();
}

void Tolva_Audio_Buffer::WaitToBeUnloaded(float fTimeout) const
{
    // The time is tested before each step, so a timeout of 0 still sleeps once and a negative one
    // returns at once.
    while (m_uReferenceCount.load() != 0 && IsLoaded() && fTimeout >= 0.0f)
    {
        Tolva_Thread_System::Platform_DelayCurrentThread(0.05f);
        fTimeout -= 0.05f;
    }
}

void Tolva_Audio_Buffer::Threaded_Load(void* pBuffer, unsigned int)
{
    Tolva_Audio_Buffer* const pxBuffer = static_cast<Tolva_Audio_Buffer*>(pBuffer);
    pxBuffer->Load();
    // Cleared after Load has returned, so a last release during the load still sees the flag.
    pxBuffer->m_bLoadQueued.store(false);
}

void Tolva_Audio_Buffer::Threaded_Unload(void* pBuffer, unsigned int)
{
    static_cast<Tolva_Audio_Buffer*>(pBuffer)->Unload();
}
