#pragma once
// Tolva_TrackingHandlePool<T>: objects of one type in blocks of a fixed size,
// named by integer handles instead of pointers so that a stale reference
// fails safely: GetPointer answers null for -1 and for any handle that is not
// allocated (its object was deallocated, or no block covers it). A block
// covers the handles [base, base + block size); a new block takes the lowest
// multiple of the block size that no other block uses. Objects are built when
// their block is made and destroyed with it; Deallocate only returns the
// handle, and a later Allocate reuses the object as it was left. No lock.
//
//   Tolva_TrackingHandlePool<Light> pool(16);
//   int handle = pool.Allocate();            // -1 when no block can be made
//   if (Light* light = pool.GetPointer(handle)) ...
//   pool.Deallocate(handle);                 // GetPointer(handle) is now null
//
// Threads: not locked; one thread at a time per container (or under its owner's
// lock).

#include <cstdint>
#include <cstddef>
#include <new>

// A fixed list of N handles 0..N-1 in one array with an in-use count: the
// first count entries are in use. Acquiring takes the entry at the count;
// releasing swaps the handle to the new count position, so the handle
// released last is handed out next.
class Tolva_Tracking_Handle_List
{
public:
    explicit Tolva_Tracking_Handle_List(int numHandles);
    virtual ~Tolva_Tracking_Handle_List();
    Tolva_Tracking_Handle_List(Tolva_Tracking_Handle_List const&) = delete;
    Tolva_Tracking_Handle_List& operator=(Tolva_Tracking_Handle_List const&) = delete;

    // A free handle, or -1 when all are in use.
    int AcquireHandle();
    // -1 and handles not in use are ignored.
    virtual void ReleaseHandle(int handle);

    bool IsInUse(int handle) const
    {
        return handle >= 0 && handle < m_iNumHandles && m_aiPosition[handle] < m_iNumInUse;
    }
    int GetNumInUse() const { return m_iNumInUse; }
    int GetNumHandles() const { return m_iNumHandles; }
    // The i-th in-use handle, 0 = the first allocated of those still live.
    int GetInUseHandle(int i) const { return m_aiHandles[i]; }

private:
    int* m_aiHandles = nullptr;
    int* m_aiPosition = nullptr;   // where each handle sits in m_aiHandles
    int m_iNumHandles = 0;
    int m_iNumInUse = 0;
};

template <class T>
struct Tolva_TrackingHandlePool_Node
{
    explicit Tolva_TrackingHandlePool_Node(int blockSize) : xHandles(blockSize) {}
    ~Tolva_TrackingHandlePool_Node() { delete[] axObjects; }

    int iBaseHandle = 0;
    Tolva_Tracking_Handle_List xHandles;
    T* axObjects = nullptr;
    Tolva_TrackingHandlePool_Node* pxNext = nullptr;
};

template <class T>
class Tolva_TrackingHandlePool
{
public:
    using Node = Tolva_TrackingHandlePool_Node<T>;

    explicit Tolva_TrackingHandlePool(int blockSize) : m_iBlockSize(blockSize > 0 ? blockSize : 1) {}
    ~Tolva_TrackingHandlePool() { Reset(); }
    Tolva_TrackingHandlePool(Tolva_TrackingHandlePool const&) = delete;
    Tolva_TrackingHandlePool& operator=(Tolva_TrackingHandlePool const&) = delete;

    // A free handle from the newest block that has one, adding a block when
    // all are full; -1 when no block can be made.
    int Allocate()
    {
        for (Node* node = m_pxBlocks; node; node = node->pxNext)
        {
            int const index = node->xHandles.AcquireHandle();
            if (index >= 0)
                return node->iBaseHandle + index;
        }
        Node* const node = NewBlock();
        if (!node)
            return -1;
        return node->iBaseHandle + node->xHandles.AcquireHandle();
    }

    // -1, and handles no block holds or that are not allocated, are ignored.
    void Deallocate(int handle)
    {
        if (Node* const node = FindBlock(handle))
            node->xHandles.ReleaseHandle(handle - node->iBaseHandle);
    }

    T* GetPointer(int handle) const
    {
        Node* const node = FindBlock(handle);
        if (!node || !node->xHandles.IsInUse(handle - node->iBaseHandle))
            return nullptr;
        return &node->axObjects[handle - node->iBaseHandle];
    }

    // The handle of an allocated object, -1 for a pointer no block holds
    // (or one into a block whose slot is free). Only addresses are compared.
    int FindHandle(T const* pxObject) const
    {
        uintptr_t const uAddress = reinterpret_cast<uintptr_t>(pxObject);
        for (Node* node = m_pxBlocks; node; node = node->pxNext)
        {
            uintptr_t const uFirst = reinterpret_cast<uintptr_t>(node->axObjects);
            if (uAddress < uFirst || uAddress >= uFirst + sizeof(T) * size_t(m_iBlockSize))
                continue;
            if ((uAddress - uFirst) % sizeof(T) != 0)
                return -1;
            int const index = int((uAddress - uFirst) / sizeof(T));
            return node->xHandles.IsInUse(index) ? node->iBaseHandle + index : -1;
        }
        return -1;
    }

    // Calls fn(T&) for every allocated object: blocks newest first, within a
    // block the last allocated first.
    template <class Fn>
    void Traverse(Fn&& fn)
    {
        for (Node* node = m_pxBlocks; node; node = node->pxNext)
            for (int i = node->xHandles.GetNumInUse(); i-- > 0;)
                fn(node->axObjects[node->xHandles.GetInUseHandle(i)]);
    }

    // Destroys every object and every block.
    void Reset()
    {
        while (Node* const node = m_pxBlocks)
        {
            m_pxBlocks = node->pxNext;
            delete node;
        }
    }

    int GetBlockSize() const { return m_iBlockSize; }

private:
    Node* FindBlock(int handle) const
    {
        if (handle < 0)
            return nullptr;
        for (Node* node = m_pxBlocks; node; node = node->pxNext)
            if (handle >= node->iBaseHandle && handle - node->iBaseHandle < m_iBlockSize)
                return node;
        return nullptr;
    }

    Node* NewBlock()
    {
        // The lowest handle range that no block covers.
        int64_t base = 0;
        for (bool taken = true; taken;)
        {
            taken = false;
            for (Node* node = m_pxBlocks; node; node = node->pxNext)
                if (node->iBaseHandle == base)
                {
                    taken = true;
                    base += m_iBlockSize;
                    break;
                }
        }
        if (base + m_iBlockSize - 1 > INT32_MAX)
            return nullptr;
        Node* const node = new (std::nothrow) Node(m_iBlockSize);
        if (!node)
            return nullptr;
        node->axObjects = new (std::nothrow) T[m_iBlockSize];
        if (!node->axObjects || node->xHandles.GetNumHandles() != m_iBlockSize)
        {
            delete node;
            return nullptr;
        }
        node->iBaseHandle = int(base);
        node->pxNext = m_pxBlocks;
        m_pxBlocks = node;
        return node;
    }

    Node* m_pxBlocks = nullptr;   // newest first
    int m_iBlockSize;
};
