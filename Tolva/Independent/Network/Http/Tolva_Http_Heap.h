#pragma once
// Tolva_Http_Heap: the HTTP client's private 128 KiB heap. Connections,
// requests and upload and download buffers (with their storage) come from it;
// it is locked, since the analytics thread fills requests while the main
// thread's update makes download buffers and deletes requests.
//
// Threads: any thread.

#include <new>

class Tolva_Data_Buffer;
class Tolva_MemHeap;

class Tolva_Http_Heap
{
public:
    static constexpr unsigned long uSIZE = 0x20000;

    Tolva_Http_Heap();
    ~Tolva_Http_Heap();
    Tolva_Http_Heap(Tolva_Http_Heap const&) = delete;
    Tolva_Http_Heap& operator=(Tolva_Http_Heap const&) = delete;

    void* Alloc(unsigned long size);
    void Free(void* block);

    // A buffer with its own storage of size bytes, or null.
    Tolva_Data_Buffer* AllocateBuffer(unsigned int size);
    // A buffer over the caller's bytes (all of them unread), or null.
    Tolva_Data_Buffer* AllocateBuffer(char const* data, unsigned int size);
    // Null is ignored.
    void FreeBuffer(Tolva_Data_Buffer* buffer);

    template <typename T, typename... Args>
    T* New(Args&&... args)
    {
        void* const pMemory = Alloc(sizeof(T));
        return pMemory ? new (pMemory) T(static_cast<Args&&>(args)...) : nullptr;
    }
    template <typename T>
    void Delete(T* object)
    {
        if (object)
        {
            object->~T();
            Free(object);
        }
    }

private:
    Tolva_MemHeap* m_pxHeap;
};
