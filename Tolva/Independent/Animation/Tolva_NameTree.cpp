#include "Tolva/Independent/Animation/Tolva_NameTree.h"

#include <cctype>
#include <cstring>
#include <new>
#include <vector>

namespace Tolva_NameTree_Local
{
namespace
{
int Lower(char c) { return std::tolower(static_cast<unsigned char>(c)); }

// Case-insensitive comparison of at most uLength characters (all of them for -1).
int CompareNoCase(char const* szA, char const* szB, size_t uLength)
{
    for (size_t u = 0; u < uLength; ++u)
    {
        int const a = Lower(szA[u]), b = Lower(szB[u]);
        if (a != b || !a)
            return a - b;
    }
    return 0;
}
} // namespace
} // namespace Tolva_NameTree_Local

int Tolva_NameTree::Compare(char const* szNode, char const* szName) const
{
    using namespace Tolva_NameTree_Local;
    if (m_eMode == COMPARE_CASE_INSENSITIVE)
        return CompareNoCase(szNode, szName, static_cast<size_t>(-1));
    // The node's name up to and including its last '.', against as many
    // leading characters of the searched name.
    char const* pcDot = std::strrchr(szNode, '.');
    size_t const uLength = pcDot ? static_cast<size_t>(pcDot - szNode) + 1 : std::strlen(szNode) + 1;
    return CompareNoCase(szNode, szName, uLength);
}

bool Tolva_NameTree::FindNodeIndexByName(char const* szName, int& riIndex) const
{
    if (!szName)
        return false;
    for (Node const* pxNode = m_pxRoot; pxNode;)
    {
        int const iOrder = Compare(pxNode->xName.GetData() ? pxNode->xName.GetData() : "", szName);
        if (!iOrder)
        {
            riIndex = pxNode->iIndex;
            return true;
        }
        pxNode = iOrder < 0 ? pxNode->pxRight : pxNode->pxLeft;
    }
    return false;
}

bool Tolva_NameTree::FindNodeIndexByName(char const* szName, bool bInsert, int& riIndex)
{
    if (!szName)
        return false;
    Node** ppxLink = &m_pxRoot;
    while (Node* pxNode = *ppxLink)
    {
        int const iOrder = Compare(pxNode->xName.GetData() ? pxNode->xName.GetData() : "", szName);
        if (!iOrder)
        {
            riIndex = pxNode->iIndex;
            return true;
        }
        ppxLink = iOrder < 0 ? &pxNode->pxRight : &pxNode->pxLeft;
    }
    if (!bInsert)
        return false;
    int iIndex;
    if (m_piSuppliedIndices)
        iIndex = m_uNextSupplied < m_uNumSupplied ? m_piSuppliedIndices[m_uNextSupplied++] : -1;
    else
        iIndex = m_iNextIndex++;
    Node* pxNew = new (std::nothrow) Node{Tolva_String(szName), iIndex, nullptr, nullptr};
    if (pxNew)
    {
        *ppxLink = pxNew;
        ++m_uNumNodes;
    }
    riIndex = iIndex;
    return false;
}

void Tolva_NameTree::SetIndexSupplier(int const* piIndices, unsigned int uCount)
{
    m_piSuppliedIndices = piIndices;
    m_uNumSupplied = piIndices ? uCount : 0u;
    m_uNextSupplied = 0;
}

void Tolva_NameTree::Clear()
{
    // Without recursion: an unbalanced tree of sorted names is a long chain.
    // Each left child is rotated up until the node has none, then it goes.
    Node* pxNode = m_pxRoot;
    while (pxNode)
    {
        if (Node* pxLeft = pxNode->pxLeft)
        {
            pxNode->pxLeft = pxLeft->pxRight;
            pxLeft->pxRight = pxNode;
            pxNode = pxLeft;
        }
        else
        {
            Node* pxRight = pxNode->pxRight;
            delete pxNode;
            pxNode = pxRight;
        }
    }
    m_pxRoot = nullptr;
    m_uNumNodes = 0;
    m_iNextIndex = 0;
    m_uNextSupplied = 0;
}

void Tolva_NameTree::VisitPostOrder(void (*pfnVisit)(char const*, int, void*), void* pvContext) const
{
    if (!pfnVisit)
        return;
    // One stack of nodes still to finish; a node is visited once its right
    // subtree is done (the last node visited is its right child, or it has
    // none).
    std::vector<Node const*> axStack;
    Node const* pxNode = m_pxRoot;
    Node const* pxLastVisited = nullptr;
    while (pxNode || !axStack.empty())
    {
        if (pxNode)
        {
            axStack.push_back(pxNode);
            pxNode = pxNode->pxLeft;
            continue;
        }
        Node const* pxTop = axStack.back();
        if (pxTop->pxRight && pxLastVisited != pxTop->pxRight)
        {
            pxNode = pxTop->pxRight;
            continue;
        }
        pfnVisit(pxTop->xName.GetData() ? pxTop->xName.GetData() : "", pxTop->iIndex, pvContext);
        pxLastVisited = pxTop;
        axStack.pop_back();
    }
}
