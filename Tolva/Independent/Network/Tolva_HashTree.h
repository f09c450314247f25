#pragma once
// Tolva_HashTree: an unbalanced binary search tree from a 32-bit key to a
// 32-bit value, on a fixed pool of nodes (no allocation after construction).
//
// Threads: one owner at a time.

class Tolva_HashTree
{
public:
    explicit Tolva_HashTree(unsigned uCapacity);
    ~Tolva_HashTree();
    Tolva_HashTree(Tolva_HashTree const&) = delete;
    Tolva_HashTree& operator=(Tolva_HashTree const&) = delete;

    // False when the key is present already or the pool is full.
    bool Insert(unsigned uKey, unsigned uValue);
    // Null when the key is absent.
    unsigned* Find(unsigned uKey);
    bool Remove(unsigned uKey);
    void Clear();
    unsigned GetCount() const { return m_uCount; }

private:
    static constexpr unsigned kuNone = 0xFFFFFFFFu;
    struct Node
    {
        unsigned uKey;
        unsigned uValue;
        unsigned uLeft;
        unsigned uRight;
    };
    // The link that points at the key's node (or where it would go).
    unsigned* FindLink(unsigned uKey);

    Node* m_pxNodes = nullptr;
    unsigned m_uCapacity = 0;
    unsigned m_uRoot = kuNone;
    unsigned m_uFree = kuNone;   // free list through uLeft
    unsigned m_uCount = 0;
};
