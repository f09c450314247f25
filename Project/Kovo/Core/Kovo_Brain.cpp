#include "Project/Kovo/Core/Kovo_Brain.h"

#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Kovo/Behaviour/Kovo_BehaviourParams.h"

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
} // namespace
} // namespace Kovo_Brain_Local

unsigned int Kovo_Brain::GetBehaviourSize(unsigned int) const { return 0; }
Kovo_Behaviour* Kovo_Brain::CreateBehaviourHere(unsigned int, void*) { return nullptr; }
Tolva_Blackboard* Kovo_Brain::GetBlackboard(unsigned int) const { return nullptr; }
bool Kovo_Brain::GetBlackboardVar(Tolva_Blackboard_Var_Ref const&, Tolva_Any_Type&) const { return false; }
bool Kovo_Brain::SetBlackboardVar(Tolva_Blackboard_Var_Ref const&, Tolva_Any_Type const&) { return false; }

Kovo_Behaviour* Kovo_Brain::CreateBehaviour(unsigned int uType)
{
    unsigned int uBlock = Kovo_Brain_Local::GetBlockSize(GetBehaviourSize(uType));
    if (uBlock == 0)
        return nullptr;
    void* pMemory = ::operator new(uBlock, std::nothrow);
    if (!pMemory)
        return nullptr;
    Kovo_Behaviour* pxNode = CreateBehaviourHere(uType, pMemory);
    if (!pxNode)
        ::operator delete(pMemory);
    return pxNode;
}

void Kovo_Brain::DestroyBehaviour(Kovo_Behaviour*& rpxBehaviour)
{
    if (!rpxBehaviour)
        return;
    Kovo_Behaviour* pxNode = rpxBehaviour;
    rpxBehaviour = nullptr;
    pxNode->~Kovo_Behaviour();
    ::operator delete(static_cast<void*>(pxNode));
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
