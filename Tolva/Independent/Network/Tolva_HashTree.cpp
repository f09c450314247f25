/*
 * Stores its tree in one array whose nodes refer to each other by index, with the unused nodes
 * chained through uLeft. Insert, Find and Remove all start from FindLink, which returns the
 * address of the index leading to a key, so a node is attached or detached by writing that one
 * link, the root included.
 */
#include "Tolva/Independent/Network/Tolva_HashTree.h"

#include <new>

Tolva_HashTree::Tolva_HashTree(unsigned uCapacity)
{
    m_pxNodes = new (std::nothrow) Node[uCapacity];
    // A failed allocation leaves a capacity of 0: the free list is empty and Insert returns false.
    m_uCapacity = m_pxNodes ? uCapacity : 0;
    Clear();
}

Tolva_HashTree::~Tolva_HashTree()
{
    delete[] m_pxNodes;
}

void Tolva_HashTree::Clear()
{
    m_uRoot = kuNone;
    m_uCount = 0;
    m_uFree = kuNone;
    // Runs backwards so that node 0 is handed out first: a capacity of 3 gives the chain 0, 1, 2.
    for (unsigned u = m_uCapacity; u-- > 0;)
    {
        m_pxNodes[u].uLeft = m_uFree;
        m_uFree = u;
    }
}

unsigned* Tolva_HashTree::FindLink(unsigned uKey)
{
    unsigned* puLink = &m_uRoot;
    while (*puLink != kuNone)
    {
        Node& rxNode = m_pxNodes[*puLink];
        if (rxNode.uKey == uKey)
            break;
        puLink = uKey < rxNode.uKey ? &rxNode.uLeft : &rxNode.uRight;
    }
    return puLink;
}

bool Tolva_HashTree::Insert(unsigned uKey, unsigned uValue)
{
    unsigned* puLink = FindLink(uKey);
    if (*puLink != kuNone || m_uFree == kuNone)
        return false;
    unsigned const uNode = m_uFree;
    m_uFree = m_pxNodes[uNode].uLeft;
    m_pxNodes[uNode] = Node{uKey, uValue, kuNone, kuNone};
    *puLink = uNode;
    ++m_uCount;
    return true;
}

unsigned* Tolva_HashTree::Find(unsigned uKey)
{
    // Nodes never move, so the returned pointer holds until its key is removed or the tree is
    // cleared.
    unsigned const uNode = *FindLink(uKey);
    return uNode == kuNone ? nullptr : &m_pxNodes[uNode].uValue;
}

bool Tolva_HashTree::Remove(unsigned uKey)
{
    unsigned* puLink = FindLink(uKey);
    unsigned const uNode = *puLink;
    if (uNode == kuNone)
        return false;
    Node& rxNode = m_pxNodes[uNode];
    if (rxNode.uLeft == kuNone)
        *puLink = rxNode.uRight;
    else if (rxNode.uRight == kuNone)
        *puLink = rxNode.uLeft;
    else
    {
        // The smallest node of the right subtree takes the removed node's place.
        unsigned* puMinLink = &rxNode.uRight;
        while (m_pxNodes[*puMinLink].uLeft != kuNone)
            puMinLink = &m_pxNodes[*puMinLink].uLeft;
        // The minimum is unhooked before its own links are overwritten. If it is the removed
        // node's right child, this first updates rxNode.uRight, which is then copied, so the node
        // never points at itself.
        unsigned const uMin = *puMinLink;
        *puMinLink = m_pxNodes[uMin].uRight;
        m_pxNodes[uMin].uLeft = rxNode.uLeft;
        m_pxNodes[uMin].uRight = rxNode.uRight;
        *puLink = uMin;
    }
    // Only now may uLeft be reused, as the child links have been read.
    rxNode.uLeft = m_uFree;
    m_uFree = uNode;
    --m_uCount;
    return true;
}
