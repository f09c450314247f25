#pragma once
// Tolva_DIPCache: joins indexed draws with the same key whose index ranges
// meet end to end, then hands the joined draws, in key and range order, to a
// callback. Works only on memory the caller provides; allocates nothing.
//
// Memory: the node buffer holds `capacity` nodes; the stack `Render` walks
// with must hold capacity + 1 pointers (the walk's path plus the root slot).
//
// Threads: a cache belongs to one thread at a time.

struct Tolva_DIPCache_DIPData
{
    unsigned int m_uKey = 0;
    unsigned int m_uMinVertex = 0;
    unsigned int m_uMaxVertex = 0;
    unsigned int m_uFirstIndex = 0;
    unsigned int m_uEndIndex = 0;
};

struct Tolva_DIPCache_Batch
{
    Tolva_DIPCache_Batch* m_pxLeft = nullptr;
    Tolva_DIPCache_Batch* m_pxRight = nullptr;
    Tolva_DIPCache_DIPData m_xData;
};

class Tolva_DIPCache
{
public:
    typedef bool (*Callback)(const Tolva_DIPCache_DIPData& rxDraw, unsigned int uUserValue);

    Tolva_DIPCache() = default;
    Tolva_DIPCache(Callback pfnCallback, unsigned int uUserValue) : m_pfnCallback(pfnCallback), m_uUserValue(uUserValue) {}

    bool SetCallback(Callback pfnCallback, unsigned int uUserValue);
    // pxStack must hold uCapacity + 1 pointers.
    bool AddBufferPointers(Tolva_DIPCache_Batch* pxNodes, Tolva_DIPCache_Batch** ppxStack, unsigned int uCapacity);
    void Clear();
    Tolva_DIPCache_Batch* GetNextBatch();
    // False when the draw overlaps a held draw of the same key (also when a
    // join would make it overlap another) or when no node is free.
    bool AddDIP(const Tolva_DIPCache_DIPData& rxDraw);
    // Hands the joined draws to the callback; consumes the tree (Clear before
    // filling again).
    bool Render();
    bool IsEmpty() const;

    unsigned int GetCapacity() const { return m_uCapacity; }
    unsigned int GetUsed() const { return m_uUsed; }

private:
    unsigned int m_uCapacity = 0;
    unsigned int m_uUsed = 0;
    Tolva_DIPCache_Batch* m_pxRoot = nullptr;
    Tolva_DIPCache_Batch* m_pxNodes = nullptr;
    Tolva_DIPCache_Batch** m_ppxStack = nullptr;
    Callback m_pfnCallback = nullptr;
    unsigned int m_uUserValue = 0;
};
