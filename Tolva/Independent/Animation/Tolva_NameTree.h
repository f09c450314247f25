#pragma once
// Tolva_NameTree: names to indices, as an unbalanced binary search tree.
// New names take the next index in turn, or the next of a supplied list of
// indices (-1 once it runs out). Bone names compare ignoring extensions: a
// stored name up to and including its last '.' matches every name that
// begins with that part (case-insensitively), so "hand." stands for
// "hand.L", "hand.R" and the rest.
//
//   Tolva_NameTree xBones(Tolva_NameTree::COMPARE_IGNORING_EXTENSIONS);
//   int iIndex = 0;
//   xBones.FindNodeIndexByName("spine", true, iIndex);   // false: added as 0
//
// Threads: one thread at a time.
#include "Tolva/Independent/Core/Tolva_String.h"

class Tolva_NameTree
{
public:
    enum CompareMode
    {
        COMPARE_CASE_INSENSITIVE,
        COMPARE_IGNORING_EXTENSIONS,
    };

    explicit Tolva_NameTree(CompareMode eMode = COMPARE_CASE_INSENSITIVE) : m_eMode(eMode) {}
    ~Tolva_NameTree() { Clear(); }
    Tolva_NameTree(Tolva_NameTree const&) = delete;
    Tolva_NameTree& operator=(Tolva_NameTree const&) = delete;

    // True with the index when the name is present. Absent and bInsert set:
    // the name is added with the next index, which is written, and the
    // answer is false. Absent otherwise: false, the index untouched.
    bool FindNodeIndexByName(char const* szName, bool bInsert, int& riIndex);
    bool FindNodeIndexByName(char const* szName, int& riIndex) const;
    // Indices new names take, in order (not owned; null: 0, 1, 2, ...).
    void SetIndexSupplier(int const* piIndices, unsigned int uCount);
    void Clear();
    unsigned int GetNumNodes() const { return m_uNumNodes; }
    // Every name with its index in post-order (left subtree, right subtree,
    // node). Iterative: a tree of names added in sorted order is one long
    // chain, which would exhaust the stack of a recursive walk.
    void VisitPostOrder(void (*pfnVisit)(char const* szName, int iIndex, void* pvContext), void* pvContext) const;

private:
    struct Node
    {
        Tolva_String xName;
        int iIndex;
        Node* pxLeft;
        Node* pxRight;
    };
    // < 0: the node's name sorts before the searched one.
    int Compare(char const* szNode, char const* szName) const;

    Node* m_pxRoot = nullptr;
    int const* m_piSuppliedIndices = nullptr;
    unsigned int m_uNumSupplied = 0;
    unsigned int m_uNextSupplied = 0;
    int m_iNextIndex = 0;
    unsigned int m_uNumNodes = 0;
    CompareMode m_eMode;
};
