#pragma once
// Kovo_BehaviourTree: one authored behaviour tree as the level data holds
// it: its name hash, its node count and the root of its parameter-record
// tree (owned). Brains instantiate runtime trees from the root
// (Kovo_Brain::CreateAndPushBehaviourTree); the asset itself never changes
// once it is read.
//
// Record (little-endian), written at version 3:
//   u32 version (0 to 3), u32 tree hash, i32 node count (not negative),
//   version 1 on: u32 next per-tree unique id (the tree's node counter),
//   version 2 on: u32 source revision (carried, not read),
//   version 3 on: u32 flags (carried, not read),
//   then the parameter-record tree (Kovo_BehaviourParams tree layout).
// A newer version, a negative count or a record tree that fails to read
// is refused with a console line, and the part of the tree that was read
// is destroyed.
//
// Threads: read on the loading thread; afterwards only read, from any thread.
class Kovo_BehaviourParams;
class Tolva_Chunk_Stream;

class Kovo_BehaviourTree
{
public:
    static constexpr unsigned int kuVersion = 3;

    Kovo_BehaviourTree() = default;
    explicit Kovo_BehaviourTree(unsigned int uTreeHash) : m_uTreeHash(uTreeHash) {}
    ~Kovo_BehaviourTree();
    Kovo_BehaviourTree(Kovo_BehaviourTree const&) = delete;
    Kovo_BehaviourTree& operator=(Kovo_BehaviourTree const&) = delete;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    // Takes a record tree as the root (the old root is destroyed) and numbers
    // it in pre-order from 1.
    void AdoptNodes(Kovo_BehaviourParams* pxRoot);
    // Pre-order search by per-tree unique id; null for none (or no root).
    Kovo_BehaviourParams const* GetNodeByID(unsigned int uUniqueID) const;

    unsigned int GetTreeHash() const { return m_uTreeHash; }
    int GetNodeCount() const { return m_iNodeCount; }
    unsigned int GetNextUniqueID() const { return m_uNextUniqueID; }
    Kovo_BehaviourParams const* GetRootParams() const { return m_pxRoot; }

private:
    unsigned int m_uTreeHash = 0;
    int m_iNodeCount = 0;
    unsigned int m_uNextUniqueID = 0;
    unsigned int m_uSourceRevision = 0;
    unsigned int m_uFlags = 0;
    Kovo_BehaviourParams* m_pxRoot = nullptr;
};
