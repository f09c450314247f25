/*
 * Builds zero-filled move messages from a node's declared size and keeps an owning table of nodes
 * keyed by non-zero move hash.
 */
#include "Project/Kovo/Core/Kovo_Move_Registry.h"

#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Msg_Move.h"

#include <algorithm>
#include <cstring>
#include <new>

Tolva_Msg_Move* Kovo_Move_DescNode::CreateMoveMessage() const
{
    // An override that reports less than the base struct still gets room for it.
    unsigned int const uSize = std::max(GetSizeOfMoveMessage(), static_cast<unsigned int>(sizeof(Tolva_Msg_Move)));
    void* pMemory = ::operator new(uSize, std::nothrow);
    if (!pMemory)
        return nullptr;
    // Clears the extra bytes too, which the constructor below does not reach.
    std::memset(pMemory, 0, uSize);
    return new (pMemory) Tolva_Msg_Move();
}

bool Kovo_Move_Registry::AddMoveDescNode(unsigned int uMoveHash, Kovo_Move_DescNode* pxNode)
{
    if (!pxNode || uMoveHash == 0u || m_xMoves.count(uMoveHash))
    {
        delete pxNode;
        return false;
    }
    // From here on Clear deletes the node.
    m_xMoves.emplace(uMoveHash, pxNode);
    return true;
}

Kovo_Move_DescNode const* Kovo_Move_Registry::GetMoveDescNodeByHash(unsigned int uMoveHash) const
{
    if (uMoveHash == 0u)
        return nullptr;
    auto const xIt = m_xMoves.find(uMoveHash);
    return xIt == m_xMoves.end() ? nullptr : xIt->second;
}

void Kovo_Move_Registry::Clear()
{
    for (auto& rxEntry : m_xMoves)
        delete rxEntry.second;
    m_xMoves.clear();
}
