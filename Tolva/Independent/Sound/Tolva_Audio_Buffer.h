#pragma once
// Tolva_Audio_Buffer: sound data that are loaded on demand from a source file
// and counted by the sounds that use them. The first reference queues the
// load on the "Dynamic audio buffers" queue (8 entries, one thread of its
// own); the last one unloads, behind a load that is still queued.
//
//   pxBuffer->SetDynamicLoadSourceFile("Sounds\\Lines.tlx", 4096);
//   pxBuffer->IncrementReferenceCount();   // count still 0: queue full, try later
//   ...
//   pxBuffer->DecrementReferenceCount();
//
// Threads: the reference count and the load-queued flag are shared by the
// calling thread and the queue's thread (atomics); the source-file table is
// the loading thread's.
#include <atomic>

class Tolva_Audio_Buffer
{
public:
    Tolva_Audio_Buffer() = default;
    virtual ~Tolva_Audio_Buffer();
    Tolva_Audio_Buffer(Tolva_Audio_Buffer const&) = delete;
    Tolva_Audio_Buffer& operator=(Tolva_Audio_Buffer const&) = delete;

    virtual bool IsLoaded() const = 0;
    virtual void Load() = 0;
    virtual void Unload() = 0;

    // The queue lives from the audio system's start to its shutdown; with no
    // queue no load can be queued.
    static void CreateLoadQueue();
    static void DestroyLoadQueue();

    void SetDynamicLoadSourceFile(char const* szFile, unsigned int uOffset);
    // The file this buffer loads from, or null.
    char const* GetSourceFile() const;
    unsigned int GetSourceFileOffset() const { return m_uSourceFileOffset; }
    bool IsFlaggedForDynamicLoad() const { return m_uSourceFileHash != 0; }

    // Files are counted by the buffers that use them.
    static unsigned int AddSourceFile(char const* szFile);
    static void RemoveSourceFile(unsigned int uHash);
    static int GetSourceFileCount(unsigned int uHash);

    void IncrementReferenceCount();
    void DecrementReferenceCount();
    unsigned int GetReferenceCount() const { return m_uReferenceCount.load(); }
    bool IsLoadQueued() const { return m_bLoadQueued.load(); }
    // Sleeps in steps of 0.05 s while referenced and loaded, for at most
    // fTimeout seconds.
    void WaitToBeUnloaded(float fTimeout) const;

    static void Threaded_Load(void* pBuffer, unsigned int uUnused);
    static void Threaded_Unload(void* pBuffer, unsigned int uUnused);

private:
    unsigned int m_uSourceFileHash = 0;
    unsigned int m_uSourceFileOffset = 0;
    std::atomic<unsigned int> m_uReferenceCount{0};
    std::atomic<bool> m_bLoadQueued{false};
};
