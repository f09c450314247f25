#include "Project/Kovo/Core/Kovo_Brain.h"

#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Kovo/Behaviour/Kovo_BehaviourParams.h"

#include <cstddef>
#include <new>

namespace Kovo_Brain_Local
{
namespace
{
// The block a node of uSize bytes takes: its size class, 0 when too large.
unsigned int GetBlockSize(unsigned int uSize)
{
    if (uSize == 0)
        return 0;
    if (uSize <= Kovo_Brain::kuSmallBlock)
        return Kovo_Brain::kuSmallBlock;
    if (uSize <= Kovo_Brain::kuMediumBlock)
        return Kovo_Brain::kuMediumBlock;
    if (uSize <= Kovo_Brain::kuLargeBlock)
        return Kovo_Brain::kuLargeBlock;
    return 0;
}

// Blocks per slab, and the alignment of every block (a cache line, so a
// node's fields never straddle more lines than they must).
constexpr unsigned int kuBlocksPerSlab = 64;
constexpr std::size_t kuBlockAlignment = 64;
constexpr std::size_t kuSlabHeader = kuBlockAlignment;
} // namespace
} // namespace Kovo_Brain_Local

unsigned int Kovo_Brain::GetBehaviourSize(unsigned int) const { return 0; }
Kovo_Behaviour* Kovo_Brain::CreateBehaviourHere(unsigned int, void*) { return nullptr; }
Tolva_Blackboard* Kovo_Brain::GetBlackboard(unsigned int) const { return nullptr; }
bool Kovo_Brain::GetBlackboardVar(Tolva_Blackboard_Var_Ref const&, Tolva_Any_Type&) const { return false; }
bool Kovo_Brain::SetBlackboardVar(Tolva_Blackboard_Var_Ref const&, Tolva_Any_Type const&) { return false; }

Kovo_Brain::~Kovo_Brain()
{
    for (Pool& rxPool : m_axPools)
        rxPool.Release();
}

void* Kovo_Brain::Pool::Take(unsigned int uBlock)
{
    using namespace Kovo_Brain_Local;
    if (!m_pFree)
    {
        void* pSlab = ::operator new(kuSlabHeader + std::size_t(uBlock) * kuBlocksPerSlab, std::align_val_t(kuBlockAlignment),
                                     std::nothrow);
        if (!pSlab)
            return nullptr;
        Slab* pxSlab = static_cast<Slab*>(pSlab);
        pxSlab->pxNext = m_pxSlabs;
        m_pxSlabs = pxSlab;
        // Chain the blocks so that they are handed out in address order.
        unsigned char* pucFirst = static_cast<unsigned char*>(pSlab) + kuSlabHeader;
        for (unsigned int u = kuBlocksPerSlab; u-- > 0;)
        {
            void* pBlock = pucFirst + std::size_t(u) * uBlock;
            *static_cast<void**>(pBlock) = m_pFree;
            m_pFree = pBlock;
        }
    }
    void* pBlock = m_pFree;
    m_pFree = *static_cast<void**>(pBlock);
    return pBlock;
}

void Kovo_Brain::Pool::Give(void* pBlock)
{
    *static_cast<void**>(pBlock) = m_pFree;
    m_pFree = pBlock;
}

void Kovo_Brain::Pool::Release()
{
    while (Slab* pxSlab = m_pxSlabs)
    {
        m_pxSlabs = pxSlab->pxNext;
        ::operator delete(static_cast<void*>(pxSlab), std::align_val_t(Kovo_Brain_Local::kuBlockAlignment));
    }
    m_pFree = nullptr;
}

Kovo_Brain::Pool* Kovo_Brain::GetPool(unsigned int uBlock)
{
    switch (uBlock)
    {
    case kuSmallBlock:
        return &m_axPools[0];
    case kuMediumBlock:
        return &m_axPools[1];
    case kuLargeBlock:
        return &m_axPools[2];
    default:
        return nullptr;
    }
}

Kovo_Behaviour* Kovo_Brain::CreateBehaviour(unsigned int uType)
{
    unsigned int uBlock = Kovo_Brain_Local::GetBlockSize(GetBehaviourSize(uType));
    Pool* pxPool = GetPool(uBlock);
    if (!pxPool)
        return nullptr;
    void* pMemory = pxPool->Take(uBlock);
    if (!pMemory)
        return nullptr;
    Kovo_Behaviour* pxNode = CreateBehaviourHere(uType, pMemory);
    if (!pxNode)
        pxPool->Give(pMemory);
    return pxNode;
}

void Kovo_Brain::DestroyBehaviour(Kovo_Behaviour*& rpxBehaviour)
{
    if (!rpxBehaviour)
        return;
    Kovo_Behaviour* pxNode = rpxBehaviour;
    rpxBehaviour = nullptr;
    // The node came from the pool of its type's size class.
    Pool* pxPool = GetPool(Kovo_Brain_Local::GetBlockSize(GetBehaviourSize(pxNode->GetTypeID())));
    pxNode->~Kovo_Behaviour();
    if (pxPool)
        pxPool->Give(pxNode);
}

Kovo_Behaviour* Kovo_Brain::CreateAndInitialiseBehaviourTree(Kovo_BehaviourParams const* pxParams, unsigned int uTreeHash, bool& rbOk)
{
    return InstantiateRecord(pxParams, uTreeHash, rbOk);
}

Kovo_Behaviour* Kovo_Brain::InstantiateRecord(Kovo_BehaviourParams const* pxParams, unsigned int uTreeHash, bool& rbOk)
{
    // A debug-only record gives way to its first child (its other children
    // are dropped); a missing or disabled record yields nothing.
    while (pxParams && pxParams->GetEnabled() && rbOk && pxParams->IsDebugOnlyNode())
        pxParams = pxParams->GetFirstChild();
    if (!pxParams || !pxParams->GetEnabled() || !rbOk)
        return nullptr;
    Kovo_Behaviour* pxNode = CreateBehaviour(pxParams->GetBehaviourTypeID());
    if (!pxNode)
    {
        rbOk = false;
        return nullptr;
    }
    for (Kovo_BehaviourParams const* pxChild = pxParams->GetFirstChild(); pxChild && rbOk; pxChild = pxChild->GetNextSibling())
        if (Kovo_Behaviour* pxChildNode = InstantiateRecord(pxChild, uTreeHash, rbOk))
            pxNode->LinkChild(pxChildNode);
    pxNode->SetBTHashID(uTreeHash);
    pxNode->HandleParams(pxParams);
    return pxNode;
}
