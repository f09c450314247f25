/*
 * Runs one owner's stack of behaviour trees, from building their nodes in pooled memory to saving
 * and restoring them in a record. The scheduler's callback and the per-frame update both go
 * through RunTopTree, which wakes, updates and pops the top tree while those below wait their
 * turn. Messages that arrive during an update or during another message are copied and handled
 * once that work ends. Activity and pause are separate flags, and the scheduler registration
 * exists only while the brain is active and not paused. Loading takes two steps:
 * ReadFromChunkStream rebuilds the state, then ResumeAfterLoad sets it running.
 */
#include "Project/Kovo/Core/Kovo_Brain.h"

#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_ChooseNode.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Conditions/Kovo_Behaviour_BTC_Base.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Conditions/Kovo_Behaviour_BTC_CanPathfindBetween.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Conditions/Kovo_Behaviour_BTC_Checks.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Conditions/Kovo_Behaviour_BTC_Queries.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Decorators/Kovo_Behaviour_BTD_Variables.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Decorators/Kovo_Behaviour_BTD_Base.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Decorators/Kovo_Behaviour_BTD_ForEach.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Managers/Kovo_Behaviour_BTM_Base.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/Gamescene/Kovo_Behaviour_GS2Node.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/Gamescene/Kovo_Behaviour_GS2Spline.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_LinkTraversers.h"
#include "Project/Kovo/Behaviour/Kovo_BehaviourParams.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Project/Kovo/Core/Kovo_Scheduler.h"
#include "Project/Kovo/Core/Kovo_System.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_FullBodyData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/MetaElements/Tolva_MetaTag_Query.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_BehaviourPayloads.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_PayloadReading.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

Kovo_Brain::SetParams const Kovo_Brain::s_xStandardSetParams{};

namespace Kovo_Brain_Local
{
namespace
{
constexpr unsigned short kusActivate = 3;
constexpr unsigned short kusDeactivate = 4;
constexpr unsigned short kusPause = 42;
// Both ends belong to the range: HandleMessage refuses 99, 100 and 101 while the owner is on no
// gamescene, and passes 102 on regardless.
constexpr unsigned short kusGS2First = 99;
constexpr unsigned short kusGS2Last = 101;
constexpr unsigned short kusUseNode = 105;
constexpr unsigned short kusSetBehaviourTree = 122;
// HandleMessage and PushInitialGamescene hand this number to CreateBehaviour, so it must stay an
// id that GetBehaviourSize and CreateBehaviourHere both know; otherwise no gamescene actor can be
// made.
constexpr unsigned int kuGS2ActorType = 6;
constexpr unsigned int kuModifyPathFindType = Kovo_Behaviour_BTD_ModifyPathFind::kuTypeID;
// The ceiling at which RegisterGS2ActorBehaviour stops counting and the largest count
// ReadFromChunkStream accepts. The two uses belong together: a count above the limit would be
// written to a record that is then refused.
constexpr unsigned int kuMaxGS2Actors = 255;
// Blocks are carved from pages of this many, handed out in address order, so
// a tree made in one go lies side by side and a walk over it reads memory in
// order. A page starts with one block's worth of header and is aligned to a
// cache line, so every block is too.
constexpr unsigned int kuBlocksPerPage = 64;
// Passed to the aligned operator new and again to the matching operator delete. Memory taken with
// an alignment must be freed with the same one, so the two sides have to change together.
constexpr std::size_t kuPageAlignment = 64;

// The pool a node of uSize bytes takes: 0 small, 1 medium, 2 large; 3 when
// no pool holds it (0 bytes: an unknown type; more than the large block).
unsigned int GetPoolIndex(unsigned int uSize)
{
    if (uSize == 0)
        return Kovo_Brain::kuNumPools;
    // The limits are inclusive and tested from the smallest up, so a node of exactly kuSmallBlock
    // bytes takes pool 0 and one byte more takes pool 1.
    if (uSize <= Kovo_Brain::kuSmallBlock)
        return 0;
    if (uSize <= Kovo_Brain::kuMediumBlock)
        return 1;
    if (uSize <= Kovo_Brain::kuLargeBlock)
        return 2;
    return Kovo_Brain::kuNumPools;
}

// Node memory origins beside the pool indices 0-2.
constexpr unsigned char kucOriginHeap = 3;
// Origins share one byte with the pool indices, and GiveNodeMemory tests for a pool first. A value
// below kuNumPools here would send heap or held memory to a pool's free list.
constexpr unsigned char kucOriginHeld = 4;
// Nodes above the large block: the general heap, at the pools' alignment.
// A size past this is a brain kind's mistake, not a node.
constexpr unsigned int kuMaxHeapNode = 1u << 20;
} // namespace
} // namespace Kovo_Brain_Local

// ---------------------------------------------------------------------------
// Pools.

Kovo_Brain::BlockPool::~BlockPool()
{
    // Frees whole pages without looking at what lives in the blocks, so the nodes must have been
    // destroyed by then. The brain's destructor sees to that: its body, with Shutdown, runs before
    // its member pools are destroyed.
    while (Page* pxPage = m_pxPages)
    {
        // The link is read out of the page header before the page is freed, since the header goes
        // with it.
        m_pxPages = pxPage->m_pxNext;
        ::operator delete(static_cast<void*>(pxPage), std::align_val_t(Kovo_Brain_Local::kuPageAlignment));
    }
}

// Pops the head of the free list, carving a new page when the list is empty. Null means the node
// is too large, the capacity is reached or the system has no memory; nothing is counted in those
// cases. The block comes back uninitialised, still holding the old list link in its first bytes.
void* Kovo_Brain::BlockPool::Take(unsigned int uSize)
{
    if (uSize > m_uBlockSize)
    {
        Tolva_CommandConsole::Printf("Brain node pool: a %u-byte node does not fit a %u-byte block; not made", uSize, m_uBlockSize);
        return nullptr;
    }
    // Capacity limits the blocks in use, not the pages, so lowering it below the present use takes
    // nothing away; it only refuses new blocks until enough have come back.
    if (m_uInUse >= m_uCapacity)
        return nullptr;
    if (!m_pFree)
    {
        // A page never carves more than the capacity still allows. With a capacity of 100 and 64
        // blocks already allocated, the next page holds min(64, 36) = 36 blocks.
        unsigned int const uBlocks =
            std::min(Kovo_Brain_Local::kuBlocksPerPage, m_uCapacity > m_uAllocated ? m_uCapacity - m_uAllocated : 1u);
        // The one block added to uBlocks is the room for the page header, so with 64 blocks the
        // allocation is 65 block sizes long.
        unsigned char* pucPage = static_cast<unsigned char*>(::operator new(
            std::size_t(m_uBlockSize) * (uBlocks + 1u), std::align_val_t(Kovo_Brain_Local::kuPageAlignment), std::nothrow));
        if (!pucPage)
            return nullptr;
        Page* pxPage = reinterpret_cast<Page*>(pucPage);
        pxPage->m_pxNext = m_pxPages;
        m_pxPages = pxPage;
        // Thread the new blocks onto the free list, first block first.
        for (unsigned int u = uBlocks; u > 0; --u)
        {
            // Block numbers run from 1 because slot 0 is the header. Counting down pushes block 1
            // last, which makes it the head of the list and the first one handed out.
            void* pBlock = pucPage + std::size_t(m_uBlockSize) * u;
            *static_cast<void**>(pBlock) = m_pFree;
            m_pFree = pBlock;
        }
        m_uAllocated += uBlocks;
    }
    void* pBlock = m_pFree;
    // While a block is free its first bytes hold the pointer to the next free one. It has to be
    // read here, before the caller builds a node over it.
    m_pFree = *static_cast<void**>(pBlock);
    ++m_uInUse;
    return pBlock;
}

// Puts the block at the head of the list, so the block given back last is the next one taken. It
// must come from this very pool and its node must already be destroyed, because the link
// overwrites the first bytes.
void Kovo_Brain::BlockPool::Give(void* pBlock)
{
    *static_cast<void**>(pBlock) = m_pFree;
    m_pFree = pBlock;
    --m_uInUse;
}

// ---------------------------------------------------------------------------
// Life.

Kovo_Brain::Kovo_Brain(Kovo_Brain_OwnerInterface* pxOwner) : m_pxOwner(pxOwner)
{
    // The order small, medium, large has to agree with GetPoolIndex, whose result indexes this
    // array of pools.
    unsigned int const auSizes[kuNumPools] = {kuSmallBlock, kuMediumBlock, kuLargeBlock};
    for (unsigned int u = 0; u < kuNumPools; ++u)
    {
        m_axPools[u].m_uBlockSize = auSizes[u];
        m_axPools[u].m_uCapacity = kuUnlimitedBlocks;
    }
    // Gives the generator a usable state from the start; Initialise seeds it again.
    SeedRandomGenerator();
}

// A brain that has been through Shutdown has a handle of -1, no storage entry, no active flag, no
// trees and no held slot, so it fails all five tests and the work is not done twice.
Kovo_Brain::~Kovo_Brain()
{
    // A brain destroyed without Shutdown still leaves nothing behind.
    if (m_iBehaviourUpdateHandle != -1 || m_bInStorage || IsActive() || m_pxTopBehaviour || m_xReadPhase.iSlot >= 0)
        Kovo_Brain::Shutdown();
}

// Does nothing while the brain is in storage. The answer of AddBrain becomes the flag, so after a
// refused add Shutdown has nothing to remove and a later call may try again.
void Kovo_Brain::Initialise()
{
    if (m_bInStorage)
        return;
    // The owner may have taken its guid after it built the brain.
    SeedRandomGenerator();
    m_bInStorage = Kovo_Brain_StorageSystem::AddBrain(this);
}

// Takes the brain apart from the outside in: updates stop first, so the scheduler cannot call into
// trees that are being destroyed. The waiting messages are dropped unhandled after the trees are
// gone, and storage forgets the brain last. A second call finds nothing left to undo.
void Kovo_Brain::Shutdown()
{
    if (IsActive())
        OnDeactivate();
    // OnDeactivate already does this for an active brain; the call here covers a brain that is
    // registered without being active, and is otherwise a no-op.
    UnregisterCallbacks();
    ReleaseReadSlot();
    DestroyAllBehaviours();
    m_axBuffered.clear();
    if (m_bInStorage)
        Kovo_Brain_StorageSystem::RemoveBrain(this);
    m_bInStorage = false;
}

// Visits the root of each stacked tree from the top down, including those that are paused or not
// yet activated.
void Kovo_Brain::PostLoadInitialise()
{
    for (Kovo_Behaviour* pxRoot = m_pxTopBehaviour; pxRoot; pxRoot = pxRoot->GetNextOnStack())
        pxRoot->DoPostLoadInitialise();
}

unsigned int Kovo_Brain::GetOwnerGuid() const
{
    // 999 remains the answer when there is no owner, or when the owner leaves the reference as it
    // was. Ownerless brains therefore share one guid, and with it one random seed.
    unsigned int uGuid = 999u;
    if (m_pxOwner)
        m_pxOwner->GetGuid(uGuid);
    return uGuid;
}

// The seed depends on the guid alone, so a brain with the same guid draws the same sequence each
// time it is seeded. Calling this in mid-run restarts that sequence.
void Kovo_Brain::SeedRandomGenerator()
{
    uint32_t uX = 0, uY = 0;
    MakeRandomSeed(GetOwnerGuid(), uX, uY);
    m_xRandom.Seed(uX, uY);
}

void Kovo_Brain::MakeRandomSeed(unsigned int uGuid, uint32_t& ruX, uint32_t& ruY)
{
    // A 32-bit finaliser (multiply and xor-shift rounds): every guid bit
    // reaches every state bit, and distinct guids give distinct words.
    auto const Mix = [](uint32_t u) {
        u ^= u >> 16;
        // Both multipliers are odd, which makes the multiplication reversible modulo 2^32, as the
        // xor-shifts are too. An even multiplier would let different guids fall onto the same
        // word.
        u *= 0x85EBCA6Bu;
        u ^= u >> 13;
        u *= 0xC2B2AE35u;
        u ^= u >> 16;
        return u;
    };
    ruX = Mix(uGuid ^ 0x9E3779B9u);
    // The second word is mixed from the first, so the pair carries no more than the 32 bits of the
    // guid.
    ruY = Mix(ruX + 0x7F4A7C15u);
    if ((ruX | ruY) == 0u)
        ruX = 0xFFFFFFFFu;
}

// ---------------------------------------------------------------------------
// Nodes.

unsigned int Kovo_Brain::GetBehaviourSize(unsigned int uType) const
{
    // Answers how many bytes a node type needs before anything is built. It must agree type by
    // type with CreateBehaviourHere: a size smaller than the class built there would let the
    // constructor write past its block. The families that cover several ids are asked first, then
    // the single ids in the switch. A new node type needs an entry in both methods.
    if (Kovo_Behaviour_BTC_Simple::IsSimpleType(uType))
        return sizeof(Kovo_Behaviour_BTC_Simple);
    if (uType == Kovo_Behaviour_BTC_HasThreat::kuTypeID)
        return sizeof(Kovo_Behaviour_BTC_HasThreat);
    if (Kovo_Behaviour_BTC_Queries::IsQueryType(uType))
        return Kovo_Behaviour_BTC_Queries::GetSize(uType);
    if (Kovo_Behaviour_BTA_Actions::IsActionType(uType))
        return Kovo_Behaviour_BTA_Actions::GetSize(uType);
    switch (uType)
    {
    case Kovo_Behaviour_BTC_CanPathfindBetween::kuTypeID:
        return sizeof(Kovo_Behaviour_BTC_CanPathfindBetween);
    case Kovo_Behaviour_BTC_HealthCheck::kuTypeID:
        return sizeof(Kovo_Behaviour_BTC_HealthCheck);
    case Kovo_Behaviour_BTC_ExprCondition::kuTypeID:
        return sizeof(Kovo_Behaviour_BTC_ExprCondition);
    case Kovo_Behaviour_BTC_Condition::kuTypeID:
        return sizeof(Kovo_Behaviour_BTC_Condition);
    case Kovo_Behaviour_BTC_RangeCheck::kuTypeID:
        return sizeof(Kovo_Behaviour_BTC_RangeCheck);
    case Kovo_Behaviour_BTC_LookDirectionCheck::kuTypeID:
        return sizeof(Kovo_Behaviour_BTC_LookDirectionCheck);
    case Kovo_Behaviour_BTD_Loop::kuTypeID:
        return sizeof(Kovo_Behaviour_BTD_Loop);
    case Kovo_Behaviour_BTD_SetVariable::kuTypeID:
        return sizeof(Kovo_Behaviour_BTD_SetVariable);
    case Kovo_Behaviour_BTD_LockNode::kuTypeID:
        return sizeof(Kovo_Behaviour_BTD_LockNode);
    case Kovo_Behaviour_BTD_ExprSetVariable::kuTypeID:
        return sizeof(Kovo_Behaviour_BTD_ExprSetVariable);
    case Kovo_Behaviour_BTD_Blackboard::kuTypeID:
        return sizeof(Kovo_Behaviour_BTD_Blackboard);
    case Kovo_Behaviour_BTD_Timer::kuTypeID:
        return sizeof(Kovo_Behaviour_BTD_Timer);
    case Kovo_Behaviour_BTD_SendMessages::kuTypeID:
        return sizeof(Kovo_Behaviour_BTD_SendMessages);
    case Kovo_Behaviour_BTD_Stopwatch::kuTypeID:
        return sizeof(Kovo_Behaviour_BTD_Stopwatch);
    case Kovo_Behaviour_BTD_Speed::kuTypeID:
        return sizeof(Kovo_Behaviour_BTD_Speed);
    case Kovo_Behaviour_BTD_ModifyPathFind::kuTypeID:
        return sizeof(Kovo_Behaviour_BTD_ModifyPathFind);
    case Kovo_Behaviour_BTD_TimerFilter::kuTypeID:
        return sizeof(Kovo_Behaviour_BTD_TimerFilter);
    case Kovo_Behaviour_BTD_AlwaysFail::kuTypeID:
        return sizeof(Kovo_Behaviour_BTD_AlwaysFail);
    case Kovo_Behaviour_BTD_AlwaysSucceed::kuTypeID:
        return sizeof(Kovo_Behaviour_BTD_AlwaysSucceed);
    case Kovo_Behaviour_BTM_Serial::kuTypeID:
        return sizeof(Kovo_Behaviour_BTM_Serial);
    case Kovo_Behaviour_BTM_Parallel::kuTypeID:
        return sizeof(Kovo_Behaviour_BTM_Parallel);
    case Kovo_Behaviour_BTM_Probability::kuTypeID:
        return sizeof(Kovo_Behaviour_BTM_Probability);
    case Kovo_Behaviour_BTM_Reference::kuTypeID:
        return sizeof(Kovo_Behaviour_BTM_Reference);
    case Kovo_Behaviour_BTM_Sentinel::kuTypeID:
        return sizeof(Kovo_Behaviour_BTM_Sentinel);
    case Kovo_Behaviour_BTM_Continuous::kuTypeID:
        return sizeof(Kovo_Behaviour_BTM_Continuous);
    case Kovo_Behaviour_BTA_ChooseNode::kuTypeID:
        return sizeof(Kovo_Behaviour_BTA_ChooseNode);
    case Kovo_Behaviour_BTD_ForEach::kuTypeID:
        return sizeof(Kovo_Behaviour_BTD_ForEach);
    case Kovo_Behaviour_BTC_CanChooseNode::kuTypeID:
        return sizeof(Kovo_Behaviour_BTC_CanChooseNode);
    case Kovo_Behaviour_Movement::kuTypeID:
        // The size is that of the framework class and not of Kovo_Behaviour_Movement, because the
        // framework class is what CreateBehaviourHere builds for this id.
        return sizeof(Kovo_Behaviour_Movement_Framework);
    case Kovo_Behaviour_GS2Actor::kuTypeID:
        return sizeof(Kovo_Behaviour_GS2Actor);
    case Kovo_Behaviour_GS2Node::kuTypeID:
        return sizeof(Kovo_Behaviour_GS2Node);
    case Kovo_Behaviour_GS2Spline::kuTypeID:
        return sizeof(Kovo_Behaviour_GS2Spline);
    case Kovo_Behaviour_GS2AttractorEnRoute::kuTypeID:
        return sizeof(Kovo_Behaviour_GS2AttractorEnRoute);
    default:
        // TakeNodeMemory reads 0 as an unknown type and takes no memory for it, so CreateBehaviour
        // returns null.
        return 0;
    }
}

// Builds the node by placement new in memory the caller supplies, which must be large and aligned
// enough for the type. Nothing is allocated for the node itself, and on null the memory still
// belongs to the caller.
Kovo_Behaviour* Kovo_Brain::CreateBehaviourHere(unsigned int uType, void* pMemory)
{
    if (Kovo_Behaviour_BTC_Simple::IsSimpleType(uType))
        return new (pMemory) Kovo_Behaviour_BTC_Simple(uType, *this);
    if (uType == Kovo_Behaviour_BTC_HasThreat::kuTypeID)
        return Kovo_Behaviour_BTC_HasThreat::CreateFrameworkHere(*this, pMemory);
    if (Kovo_Behaviour_BTC_Queries::IsQueryType(uType))
        return Kovo_Behaviour_BTC_Queries::CreateHere(uType, *this, pMemory);
    if (Kovo_Behaviour_BTA_Actions::IsActionType(uType))
        return Kovo_Behaviour_BTA_Actions::CreateHere(uType, *this, pMemory);
    switch (uType)
    {
    case Kovo_Behaviour_BTC_CanPathfindBetween::kuTypeID:
        return new (pMemory) Kovo_Behaviour_BTC_CanPathfindBetween(*this);
    case Kovo_Behaviour_BTC_HealthCheck::kuTypeID:
        return new (pMemory) Kovo_Behaviour_BTC_HealthCheck(*this);
    case Kovo_Behaviour_BTC_ExprCondition::kuTypeID:
        return new (pMemory) Kovo_Behaviour_BTC_ExprCondition(*this);
    case Kovo_Behaviour_BTC_Condition::kuTypeID:
        return new (pMemory) Kovo_Behaviour_BTC_Condition(*this);
    case Kovo_Behaviour_BTC_RangeCheck::kuTypeID:
        return new (pMemory) Kovo_Behaviour_BTC_RangeCheck(*this);
    case Kovo_Behaviour_BTC_LookDirectionCheck::kuTypeID:
        return new (pMemory) Kovo_Behaviour_BTC_LookDirectionCheck(*this);
    case Kovo_Behaviour_BTD_Loop::kuTypeID:
        return new (pMemory) Kovo_Behaviour_BTD_Loop(*this);
    case Kovo_Behaviour_BTD_SetVariable::kuTypeID:
        return new (pMemory) Kovo_Behaviour_BTD_SetVariable(*this);
    case Kovo_Behaviour_BTD_LockNode::kuTypeID:
        return new (pMemory) Kovo_Behaviour_BTD_LockNode(*this);
    case Kovo_Behaviour_BTD_ExprSetVariable::kuTypeID:
        return new (pMemory) Kovo_Behaviour_BTD_ExprSetVariable(*this);
    case Kovo_Behaviour_BTD_Blackboard::kuTypeID:
        return new (pMemory) Kovo_Behaviour_BTD_Blackboard(*this);
    case Kovo_Behaviour_BTD_Timer::kuTypeID:
        return new (pMemory) Kovo_Behaviour_BTD_Timer(*this);
    case Kovo_Behaviour_BTD_SendMessages::kuTypeID:
        return new (pMemory) Kovo_Behaviour_BTD_SendMessages(*this);
    case Kovo_Behaviour_BTD_Stopwatch::kuTypeID:
        return new (pMemory) Kovo_Behaviour_BTD_Stopwatch(*this);
    case Kovo_Behaviour_BTD_Speed::kuTypeID:
        return new (pMemory) Kovo_Behaviour_BTD_Speed(*this);
    case Kovo_Behaviour_BTD_ModifyPathFind::kuTypeID:
        return new (pMemory) Kovo_Behaviour_BTD_ModifyPathFind(*this);
    case Kovo_Behaviour_BTD_TimerFilter::kuTypeID:
        return new (pMemory) Kovo_Behaviour_BTD_TimerFilter(*this);
    case Kovo_Behaviour_BTD_AlwaysFail::kuTypeID:
        return new (pMemory) Kovo_Behaviour_BTD_AlwaysFail(*this);
    case Kovo_Behaviour_BTD_AlwaysSucceed::kuTypeID:
        return new (pMemory) Kovo_Behaviour_BTD_AlwaysSucceed(*this);
    case Kovo_Behaviour_BTM_Serial::kuTypeID:
        return new (pMemory) Kovo_Behaviour_BTM_Serial(*this);
    case Kovo_Behaviour_BTM_Parallel::kuTypeID:
        return new (pMemory) Kovo_Behaviour_BTM_Parallel(*this);
    case Kovo_Behaviour_BTM_Probability::kuTypeID:
        return new (pMemory) Kovo_Behaviour_BTM_Probability(*this);
    case Kovo_Behaviour_BTM_Reference::kuTypeID:
        return new (pMemory) Kovo_Behaviour_BTM_Reference(*this);
    case Kovo_Behaviour_BTM_Sentinel::kuTypeID:
        return new (pMemory) Kovo_Behaviour_BTM_Sentinel(*this);
    case Kovo_Behaviour_BTM_Continuous::kuTypeID:
        return new (pMemory) Kovo_Behaviour_BTM_Continuous(*this);
    case Kovo_Behaviour_BTA_ChooseNode::kuTypeID:
        return new (pMemory) Kovo_Behaviour_BTA_ChooseNode(*this);
    case Kovo_Behaviour_BTD_ForEach::kuTypeID:
        return new (pMemory) Kovo_Behaviour_BTD_ForEach(*this);
    case Kovo_Behaviour_BTC_CanChooseNode::kuTypeID:
        return new (pMemory) Kovo_Behaviour_BTC_CanChooseNode(*this);
    case Kovo_Behaviour_Movement::kuTypeID:
        return new (pMemory) Kovo_Behaviour_Movement_Framework(*this);
    case Kovo_Behaviour_GS2Actor::kuTypeID:
        return new (pMemory) Kovo_Behaviour_GS2Actor(*this);
    case Kovo_Behaviour_GS2Node::kuTypeID:
        return new (pMemory) Kovo_Behaviour_GS2Node(*this);
    case Kovo_Behaviour_GS2Spline::kuTypeID:
        return new (pMemory) Kovo_Behaviour_GS2Spline(*this);
    case Kovo_Behaviour_GS2AttractorEnRoute::kuTypeID:
        return new (pMemory) Kovo_Behaviour_GS2AttractorEnRoute(*this);
    default:
        return nullptr;
    }
}


// An index past the pools is ignored. Blocks already handed out stay valid when the limit drops
// below their number.
void Kovo_Brain::SetPoolCapacity(unsigned int uPool, unsigned int uBlocks)
{
    if (uPool < kuNumPools)
        m_axPools[uPool].m_uCapacity = uBlocks;
}

unsigned int Kovo_Brain::GetNumBlocksInUse(unsigned int uPool) const
{
    return uPool < kuNumPools ? m_axPools[uPool].m_uInUse : 0u;
}

void* Kovo_Brain::TakeNodeMemory(unsigned int uType, unsigned char& rucOrigin)
{
    using namespace Kovo_Brain_Local;
    // A type that the brain holds storage for goes there and nowhere else: if that storage gives
    // null, the node is not made, and the pools are not tried instead.
    if (HoldsBehaviourType(uType))
    {
        rucOrigin = kucOriginHeld;
        return TakeHeldBehaviourStorage(uType);
    }
    unsigned int const uSize = GetBehaviourSize(uType);
    unsigned int const uPool = GetPoolIndex(uSize);
    if (uPool < kuNumPools)
    {
        rucOrigin = static_cast<unsigned char>(uPool);
        // A full pool likewise fails the request. The next larger pool and the heap are not used
        // as a way out, so a pool's capacity really limits how many nodes of its size class exist.
        return m_axPools[uPool].Take(uSize);
    }
    // The size bound is inclusive: 1,048,576 bytes (1 << 20) are still allocated, one byte more is
    // refused.
    if (uSize == 0 || uSize > kuMaxHeapNode)
        return nullptr;
    rucOrigin = kucOriginHeap;
    void* pMemory = ::operator new(uSize, std::align_val_t(kuPageAlignment), std::nothrow);
    // Counts only what was really allocated, because GiveNodeMemory takes one off for each heap
    // node it frees.
    m_uHeapNodes += pMemory ? 1u : 0u;
    return pMemory;
}

// Sends memory back to where TakeNodeMemory found it, going by the origin byte alone. A wrong
// origin would put a block on a foreign free list or hand pool memory to operator delete, so the
// byte must be the one recorded at creation.
void Kovo_Brain::GiveNodeMemory(void* pMemory, unsigned char ucOrigin)
{
    using namespace Kovo_Brain_Local;
    if (ucOrigin < kuNumPools)
        m_axPools[ucOrigin].Give(pMemory);
    else if (ucOrigin == kucOriginHeld)
        GiveHeldBehaviourStorage(pMemory);
    else
    {
        ::operator delete(pMemory, std::align_val_t(kuPageAlignment));
        --m_uHeapNodes;
    }
}

// Takes memory, builds the node in it and notes where the memory came from. The result has no
// parent, no parameters and no place on the stack; whoever receives it must link or push it, or
// end it with DestroyBehaviour.
Kovo_Behaviour* Kovo_Brain::CreateBehaviour(unsigned int uType)
{
    unsigned char ucOrigin = 0;
    void* pMemory = TakeNodeMemory(uType, ucOrigin);
    if (!pMemory)
        return nullptr;
    Kovo_Behaviour* pxNode = CreateBehaviourHere(uType, pMemory);
    if (!pxNode)
    {
        // Memory was found but no node came of it, so the block goes back; without this it would
        // stay counted as in use.
        GiveNodeMemory(pMemory, ucOrigin);
        return nullptr;
    }
    // Set after construction because the field is part of the node. DestroyBehaviour depends on it
    // for nodes from every source, so a node must not reach it without this step.
    pxNode->m_ucMemoryOrigin = ucOrigin;
    return pxNode;
}

// Ends a node made by CreateBehaviour; null is accepted. The caller's pointer is cleared before
// the destructor runs, so code reached from there no longer finds the dying node through it.
void Kovo_Brain::DestroyBehaviour(Kovo_Behaviour*& rpxBehaviour)
{
    if (!rpxBehaviour)
        return;
    Kovo_Behaviour* pxNode = rpxBehaviour;
    rpxBehaviour = nullptr;
    // Read before the destructor ends the node's life.
    unsigned char const ucOrigin = pxNode->m_ucMemoryOrigin;
    pxNode->~Kovo_Behaviour();
    // The base pointer is handed back as the start of the memory. That holds only while
    // Kovo_Behaviour lies at offset 0 of every node class; a class that put another base in front
    // would return a wrong address.
    GiveNodeMemory(static_cast<void*>(pxNode), ucOrigin);
}

Kovo_Behaviour* Kovo_Brain::CreateAndInitialiseBehaviourTree(Kovo_BehaviourParams const* pxParams, unsigned int uTreeHash, bool& rbOk)
{
    return InstantiateRecord(pxParams, uTreeHash, rbOk);
}

// Builds the node for a record and, by recursion, its children. Null has two meanings: with rbOk
// still true the record merely yields nothing and its siblings go on, with rbOk false the build
// has failed. After a failure the partly built tree may still be returned, and the caller has to
// destroy it. rbOk must be true on entry, or nothing is built.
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
    // Stops at the first child that fails. A skipped child, such as a disabled one, is simply not
    // linked, so a node can have fewer children than its record.
    for (Kovo_BehaviourParams const* pxChild = pxParams->GetFirstChild(); pxChild && rbOk; pxChild = pxChild->GetNextSibling())
        if (Kovo_Behaviour* pxChildNode = InstantiateRecord(pxChild, uTreeHash, rbOk))
            pxNode->LinkChild(pxChildNode);
    pxNode->SetBTHashID(uTreeHash);
    // Runs after the children are linked, so a node reading its parameters can already see them.
    // The order over the tree is therefore children first, root last.
    pxNode->HandleParams(pxParams);
    return pxNode;
}

// ---------------------------------------------------------------------------
// The tree stack.

unsigned int Kovo_Brain::GetNumStackedBehaviours() const
{
    unsigned int uCount = 0;
    for (Kovo_Behaviour* pxRoot = m_pxTopBehaviour; pxRoot; pxRoot = pxRoot->GetNextOnStack())
        ++uCount;
    return uCount;
}

Kovo_Behaviour* Kovo_Brain::CreateAndPushBehaviourTree(unsigned int uTreeHash, bool bActivate)
{
    // A hash with no loaded tree is reported and yields null; the stack and its present top stay
    // as they were.
    Kovo_BehaviourTree const* pxTree = Kovo_BehaviourTree_System::GetBT(uTreeHash);
    if (!pxTree)
    {
        Tolva_CommandConsole::Printf("Brain %u: behaviour tree 0x%08X is not loaded", GetOwnerGuid(), uTreeHash);
        return nullptr;
    }
    bool bOk = true;
    Kovo_Behaviour* pxRoot = CreateAndInitialiseBehaviourTree(pxTree->GetRootParams(), uTreeHash, bOk);
    if (!bOk || !pxRoot)
    {
        // Clears away what was built before a failure. pxRoot is null here when the root record is
        // disabled, which DestroyBehaviour accepts.
        DestroyBehaviour(pxRoot);
        return nullptr;
    }
    // PushBehaviour destroys the root when it refuses it, so pxRoot may be passed on only after
    // success; otherwise the caller would receive a dangling pointer.
    return PushBehaviour(pxRoot, bActivate) ? pxRoot : nullptr;
}

// Takes ownership of the root whatever happens: on true it is on the stack, on false it has been
// destroyed, and the caller must not touch it again. With bActivate false it is stacked inactive,
// and ActivateBehavioursIfNecessary activates it later.
bool Kovo_Brain::PushBehaviour(Kovo_Behaviour* pxRoot, bool bActivate)
{
    if (!pxRoot)
        return false;
    if (GetNumStackedBehaviours() >= kuMaxStackedTrees)
    {
        Tolva_CommandConsole::Printf("Brain %u: %u trees are stacked already", GetOwnerGuid(), kuMaxStackedTrees);
        DestroyBehaviour(pxRoot);
        return false;
    }
    Kovo_Behaviour* pxOldTop = m_pxTopBehaviour;
    // The old top pauses before the new tree starts, so two trees are not running for the owner at
    // the same time.
    if (pxOldTop && pxOldTop->IsActive())
        pxOldTop->DoPause();
    // The new root is not linked yet while it activates, so m_pxTopBehaviour still names the old
    // top during that call. A failed start therefore needs no unlinking: the new tree is
    // deactivated and destroyed, and the old one goes on.
    if (bActivate && !pxRoot->DoActivate())
    {
        pxRoot->DoDeactivate();
        DestroyBehaviour(pxRoot);
        if (pxOldTop)
            pxOldTop->DoUnpause();
        return false;
    }
    pxRoot->SetNextOnStack(pxOldTop);
    m_pxTopBehaviour = pxRoot;
    return true;
}

// Removes one tree and leaves the one below as it is, still paused or inactive. Waking it is the
// work of ActivateBehavioursIfNecessary, so callers that want the stack to run on must call that
// next.
void Kovo_Brain::PopDeactivateAndDestroyTopBehaviour()
{
    Kovo_Behaviour* pxTop = m_pxTopBehaviour;
    if (!pxTop)
        return;
    // Unlinked before it is deactivated, so anything that asks for the top tree during
    // DoDeactivate gets the next one and not the tree that is ending.
    m_pxTopBehaviour = pxTop->GetNextOnStack();
    pxTop->SetNextOnStack(nullptr);
    pxTop->DoDeactivate();
    DestroyBehaviour(pxTop);
}

void Kovo_Brain::DestroyAllBehaviours()
{
    while (m_pxTopBehaviour)
        PopDeactivateAndDestroyTopBehaviour();
}

// Brings the stack to a state that can be updated: on return it is empty or its top is active,
// unpaused and unfinished. With a finished tree A above a paused tree B, the first pass pops A and
// the second unpauses B and returns. A tree that does not activate is popped in the same way, so
// each pass either returns or shortens the stack.
void Kovo_Brain::ActivateBehavioursIfNecessary()
{
    while (Kovo_Behaviour* pxTop = m_pxTopBehaviour)
    {
        if (!pxTop->IsActive())
        {
            if (!pxTop->DoActivate())
            {
                PopDeactivateAndDestroyTopBehaviour();
                continue;
            }
        }
        else if (pxTop->IsPaused())
            pxTop->DoUnpause();
        // Tested after waking as well, since a tree may be finished as soon as it is activated; it
        // is then popped without ever being updated.
        if (!pxTop->IsFinished())
            return;
        PopDeactivateAndDestroyTopBehaviour();
    }
}

// ---------------------------------------------------------------------------
// Updates.

void Kovo_Brain::RunTopTree(float fTimeStep, bool bPerFrame)
{
    // Permission is assumed: only an owner that sets bCan to false stops the update. In that case
    // the waiting messages are not flushed here either.
    bool bCan = true;
    if (m_pxOwner)
        m_pxOwner->CanUpdateBehaviours(bCan);
    if (!bCan)
        return;
    // While this is above zero, DoHandleMessage puts messages in the buffer instead of running
    // them, so a message cannot pop the tree whose update is still on the call stack. A counter
    // rather than a flag keeps this right if updates nest.
    ++m_uUpdating;
    ActivateBehavioursIfNecessary();
    if (Kovo_Behaviour* pxTop = m_pxTopBehaviour)
    {
        if (bPerFrame)
            pxTop->DoPerFrameUpdate(fTimeStep);
        else
            pxTop->DoUpdate(fTimeStep);
        // The update may have pushed or popped trees itself. The pointers are compared first, so a
        // tree that is no longer on top, and may be gone, is not dereferenced.
        if (pxTop == m_pxTopBehaviour && pxTop->IsFinished())
        {
            PopDeactivateAndDestroyTopBehaviour();
            // Wakes the tree below within the same call, so it does not have to wait for the next
            // update to leave its pause. Its own first update still comes with the next call.
            ActivateBehavioursIfNecessary();
        }
    }
    --m_uUpdating;
    // Must follow the decrement, since the flush returns at once while an update is counted.
    FlushBufferedMessages();
}

void Kovo_Brain::UpdateBehaviours(float fTimeStep)
{
    RunTopTree(fTimeStep, false);
}

void Kovo_Brain::DoPerFrameUpdate(float fTimeStep)
{
    if (!IsActive() || IsPaused())
        return;
    // A context ranks the requests of one frame against each other. Kept
    // from frame to frame, the context of a behaviour that has ended (a
    // gamescene node turning its owner, context 2) would refuse every later
    // request of a lower rank (the movement's, context 1) for good.
    m_uPosAndOriContext = 0;
    RunTopTree(fTimeStep, true);
}

// Touches only the top tree and goes around RunTopTree: it wakes nothing, pops nothing and does
// not raise the update count. A tree that finishes here is popped by a later ordinary update.
void Kovo_Brain::ThreadedUpdate(float fTimeStep)
{
    if (!IsActive() || IsPaused() || !m_pxTopBehaviour)
        return;
    m_pxTopBehaviour->DoThreadedUpdate(fTimeStep);
}

// The scheduler calls a plain function with the pointer given at registration, which is the brain
// itself. The brain must therefore be unregistered before it is destroyed; the destructor tests
// the handle for that reason.
void Kovo_Brain::BehaviourUpdateCallback(void* pBrain, float fTimeStep)
{
    static_cast<Kovo_Brain*>(pBrain)->UpdateBehaviours(fTimeStep);
}

void Kovo_Brain::RegisterCallbacks()
{
    // A handle of -1 means not registered. Registering twice would overwrite the first handle, and
    // that entry could no longer be withdrawn.
    if (m_iBehaviourUpdateHandle != -1)
        return;
    Kovo_Scheduler* pxScheduler = Kovo_System::GetBehaviourUpdateScheduler();
    if (!pxScheduler)
        return;
    // A read brain resuming takes its saved slot again, so it updates where
    // it did among the others.
    m_iBehaviourUpdateHandle = pxScheduler->RegisterRestored(&BehaviourUpdateCallback, this, GetBehaviourUpdatePeriod(),
                                                             m_xReadPhase.bRead ? m_xReadPhase.iSlot : -1);
}

// The handle is reset even when no scheduler exists any more, so the brain counts as unregistered
// in both cases and may register again.
void Kovo_Brain::UnregisterCallbacks()
{
    if (m_iBehaviourUpdateHandle == -1)
        return;
    if (Kovo_Scheduler* pxScheduler = Kovo_System::GetBehaviourUpdateScheduler())
        pxScheduler->Unregister(m_iBehaviourUpdateHandle);
    m_iBehaviourUpdateHandle = -1;
}

// Returns false for a brain that is not registered and then leaves both references alone.
// WriteToChunkStream ignores the result and depends on the defaults it set beforehand.
bool Kovo_Brain::GetBehaviourUpdatePhase(float& rfSinceLast, bool& rbRequested) const
{
    Kovo_Scheduler const* pxScheduler = m_iBehaviourUpdateHandle != -1 ? Kovo_System::GetBehaviourUpdateScheduler() : nullptr;
    return pxScheduler && pxScheduler->GetPhase(m_iBehaviourUpdateHandle, rfSinceLast, rbRequested);
}

// Gives -1 while the brain is not registered, so a paused or inactive brain is saved without a
// slot.
int Kovo_Brain::GetBehaviourUpdateSlot() const
{
    Kovo_Scheduler const* pxScheduler = m_iBehaviourUpdateHandle != -1 ? Kovo_System::GetBehaviourUpdateScheduler() : nullptr;
    return pxScheduler ? pxScheduler->GetSlot(m_iBehaviourUpdateHandle) : -1;
}

// Has an effect only on a registered brain, which is why ResumeAfterLoad calls it after
// registering and not before.
void Kovo_Brain::SetBehaviourUpdatePhase(float fSinceLast, bool bRequested)
{
    if (Kovo_Scheduler* pxScheduler = m_iBehaviourUpdateHandle != -1 ? Kovo_System::GetBehaviourUpdateScheduler() : nullptr)
        pxScheduler->SetPhase(m_iBehaviourUpdateHandle, fSinceLast, bRequested);
}

void Kovo_Brain::RequestBehaviourUpdate()
{
    if (m_iBehaviourUpdateHandle == -1)
        return;
    if (Kovo_Scheduler* pxScheduler = Kovo_System::GetBehaviourUpdateScheduler())
        pxScheduler->RequestUpdate(m_iBehaviourUpdateHandle);
}

// ---------------------------------------------------------------------------
// Messages.

bool Kovo_Brain::Buffer(Tolva_Message const* pxMessage)
{
    // The newest message is the one lost when the buffer is full; those already waiting keep their
    // places and their order.
    if (m_axBuffered.size() >= kuMaxBufferedMessages)
    {
        Tolva_CommandConsole::Printf("Brain %u: %u messages wait already; message %u dropped", GetOwnerGuid(),
                                     kuMaxBufferedMessages, pxMessage->usMsgID);
        return false;
    }
    BufferedMessage xCopy;
    xCopy.m_uTargetGuid = pxMessage->uTargetGuid;
    xCopy.m_uEntityGuid = pxMessage->uEntityGuid;
    xCopy.m_usMsgID = pxMessage->usMsgID;
    xCopy.m_usEntityClassification = pxMessage->usEntityClassification;
    xCopy.m_fTime = pxMessage->fTime;
    xCopy.m_bGuaranteed = pxMessage->bGuaranteed;
    // The payload is copied because the message and its data belong to the sender and may live
    // only for the length of the call, as the one in PushInitialGamescene does. A null pointer or
    // a size of 0 leaves an empty copy.
    if (pxMessage->pData && pxMessage->uDataSize)
        xCopy.m_aucData.assign(static_cast<unsigned char const*>(pxMessage->pData),
                               static_cast<unsigned char const*>(pxMessage->pData) + pxMessage->uDataSize);
    m_axBuffered.push_back(std::move(xCopy));
    return true;
}

// The entrance for messages. One that can run now is handled at once and the result is the
// handler's answer. During an update, inside another message or while buffering is switched on it
// is copied instead, and true then means only that it was queued.
bool Kovo_Brain::DoHandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    if (m_bHandlingMessage || m_uUpdating || m_bShouldBufferMessages)
        return Buffer(pxMessage);
    m_bHandlingMessage = true;
    bool const bHandled = HandleMessage(pxMessage);
    m_bHandlingMessage = false;
    // Messages sent by the handler were buffered because the handling flag was up; they run here,
    // before the caller gets its answer.
    FlushBufferedMessages();
    return bHandled;
}

// Called at each point where a reason to hold messages ends, and returns at once while another
// reason remains. The handlers' answers are discarded, since the senders have long had theirs.
void Kovo_Brain::FlushBufferedMessages()
{
    if (m_bHandlingMessage || m_uUpdating || m_bShouldBufferMessages)
        return;
    m_bHandlingMessage = true;
    std::vector<BufferedMessage> axRound;
    // If handling A sends B and handling B sends C, they run in rounds one, two and three. The
    // limit stops handlers that keep answering each other from looping for ever; what is left then
    // stays in the buffer for a later flush.
    for (unsigned int uRound = 0; uRound < kuMaxMessageFlushRounds && !m_axBuffered.empty(); ++uRound)
    {
        // What this round's handlers send waits for the next round.
        axRound.swap(m_axBuffered);
        for (BufferedMessage const& rxCopy : axRound)
        {
            Tolva_Message xMessage;
            xMessage.uTargetGuid = rxCopy.m_uTargetGuid;
            xMessage.uEntityGuid = rxCopy.m_uEntityGuid;
            xMessage.usMsgID = rxCopy.m_usMsgID;
            xMessage.usEntityClassification = rxCopy.m_usEntityClassification;
            xMessage.fTime = rxCopy.m_fTime;
            xMessage.bGuaranteed = rxCopy.m_bGuaranteed;
            xMessage.uDataSize = static_cast<unsigned int>(rxCopy.m_aucData.size());
            // Points into the copy, which is freed when the round is cleared. A handler that wants
            // to keep the data has to copy it.
            xMessage.pData = rxCopy.m_aucData.empty() ? nullptr : const_cast<unsigned char*>(rxCopy.m_aucData.data());
            HandleMessage(&xMessage);
        }
        axRound.clear();
    }
    m_bHandlingMessage = false;
}

// Switching it off handles at once what has gathered, unless an update or another message is in
// progress; then the end of that work does it.
void Kovo_Brain::SetShouldBufferMessages(bool bBuffer)
{
    m_bShouldBufferMessages = bBuffer;
    if (!bBuffer)
        FlushBufferedMessages();
}

bool Kovo_Brain::SendToTop(Tolva_Message const* pxMessage)
{
    return m_pxTopBehaviour && m_pxTopBehaviour->DoHandleMessage(pxMessage);
}

// Answers what concerns the brain itself and passes the rest to the top tree. Only DoHandleMessage
// and the flush call it, both with the handling flag raised, so a message sent from inside is
// queued and does not recurse. A false result means that nobody took the message or that its
// payload was too short.
bool Kovo_Brain::HandleMessage(Tolva_Message const* pxMessage)
{
    using namespace Kovo_Brain_Local;
    unsigned char const* pucData = static_cast<unsigned char const*>(pxMessage->pData);
    // A null pointer counts as size 0 whatever the message claims, so the length tests below cover
    // missing data too.
    unsigned int const uSize = pucData ? pxMessage->uDataSize : 0u;
    switch (pxMessage->usMsgID)
    {
    case kusActivate:
        if (!IsActive())
            OnActivate();
        // A brain that is already active takes the message as done, so repeating it is harmless
        // and still answers true.
        return true;
    case kusDeactivate:
        if (IsActive())
            OnDeactivate();
        return true;
    case kusPause:
    {
        if (uSize < 1)
            return false;
        // The owners send a word and then the switch; a lone byte is the switch.
        bool const bPause = pucData[uSize >= 5 ? 4 : 0] != 0;
        if (bPause && !IsPaused())
            OnPause();
        else if (!bPause && IsPaused())
            OnUnpause();
        return true;
    }
    case kusSetBehaviourTree:
    {
        Kovo_Msg_BT_Set_Behaviour_Tree xPayload;
        if (uSize < sizeof xPayload)
            return false;
        Tolva_StaticMessage_PayloadReading::FromPayload(pucData, xPayload);
        // Mode 1 empties the stack before the new tree is pushed and mode 0 puts the tree on top
        // of what is there. Another mode is refused before anything changes. Under mode 1 the old
        // trees are gone even if the new one then cannot be made.
        if (xPayload.m_iMode == 1)
            DestroyAllBehaviours();
        else if (xPayload.m_iMode != 0)
            return false;
        return CreateAndPushBehaviourTree(xPayload.m_uTreeHash, true) != nullptr;
    }
    case kusUseNode:
    {
        Kovo_Msg_GS2_Use_Node xPayload;
        // Unlike a tree message, this one is refused while the brain is inactive or paused.
        if (uSize < sizeof xPayload || !IsActive() || IsPaused())
            return false;
        // Any sender's bytes (queued, network, script): the switches as the
        // record reader reads them.
        Tolva_StaticMessage_PayloadReading::FromPayload(pucData, xPayload);
        // The actor behaviour takes the node; a forced new actor, or an owner
        // not on a gamescene yet, gets a fresh one on top.
        if (xPayload.m_bSecondSwitch || !IsOnGamescene())
        {
            Kovo_Behaviour* pxActor = CreateBehaviour(kuGS2ActorType);
            // A null actor ends the test before the push, and a refused one has been destroyed by
            // PushBehaviour, so neither way leaks a node.
            if (!pxActor || !PushBehaviour(pxActor, true))
                return false;
        }
        // Sent on unchanged, so the actor now on top reads the payload for itself.
        return SendToTop(pxMessage);
    }
    default:
        if (pxMessage->usMsgID >= kusGS2First && pxMessage->usMsgID <= kusGS2Last && !IsOnGamescene())
            return false;
        return SendToTop(pxMessage);
    }
}

// ---------------------------------------------------------------------------
// Start.

void Kovo_Brain::CreateInitialBehaviours()
{
    // The order fixes the stack: the tree goes in first and the gamescene actor after it, so the
    // gamescene plays with the tree paused beneath it. A hash that names no tree is reported and
    // does not hold back the gamescene.
    if (m_uInitialTreeHash != 0)
    {
        if (!Kovo_BehaviourTree_System::GetBT(m_uInitialTreeHash))
            Tolva_CommandConsole::Printf("Brain %u: initial tree 0x%08X names no tree", GetOwnerGuid(), m_uInitialTreeHash);
        else
            CreateAndPushBehaviourTree(m_uInitialTreeHash, true);
    }
    if (m_uInitialGamesceneGuid != kuNoGamescene)
        PushInitialGamescene();
}

// A gamescene actor on top, told to use the initial gamescene as a use-node
// message would tell it (built on the stack: the actor only reads it during
// the call).
bool Kovo_Brain::PushInitialGamescene()
{
    Kovo_Behaviour* pxActor = CreateBehaviour(Kovo_Brain_Local::kuGS2ActorType);
    if (!pxActor || !PushBehaviour(pxActor, true))
        return false;
    Kovo_Msg_GS2_Use_Node const xPayload{m_uInitialGamesceneGuid, false, false, {0, 0}};
    Tolva_Message xMessage;
    xMessage.usMsgID = Kovo_Brain_Local::kusUseNode;
    xMessage.uDataSize = sizeof xPayload;
    xMessage.pData = const_cast<Kovo_Msg_GS2_Use_Node*>(&xPayload);
    xMessage.uTargetGuid = xMessage.uEntityGuid = GetOwnerGuid();
    // Handed straight to the actor and not through HandleMessage, which would apply its own active
    // and paused tests first.
    return pxActor->DoHandleMessage(&xMessage);
}

// ---------------------------------------------------------------------------
// State.

void Kovo_Brain::OnActivate()
{
    if (IsActive())
        return;
    // The flag goes up before any tree is made, so whatever asks IsActive during their activation
    // already sees a running brain.
    SetFlag(kuFlagActive, true);
    // Shared by all brains and paired with the fetch_sub in OnDeactivate. Relaxed order is enough
    // for a plain count that orders no other memory. The early return above keeps a repeated
    // activation from counting twice.
    s_uActiveBrains.fetch_add(1u, std::memory_order_relaxed);
    if (!IsPaused())
        RegisterCallbacks();
    // Initial trees are made only for an empty stack. A brain that is deactivated and activated
    // again still has its trees and goes on with them.
    if (!m_pxTopBehaviour)
        CreateInitialBehaviours();
    ActivateBehavioursIfNecessary();
}

// Second half of loading, called after ReadFromChunkStream. A brain with trees from its record
// becomes active without new initial trees and without activating those it read; the next update
// sees to them. A brain whose record held no trees starts as any other does.
void Kovo_Brain::ResumeAfterLoad()
{
    // Already running (its owner activated it first): it registered then.
    if (IsActive())
    {
        ReleaseReadSlot();
        return;
    }
    if (!m_pxTopBehaviour)
        OnActivate();
    else
    {
        SetFlag(kuFlagActive, true);
        s_uActiveBrains.fetch_add(1u, std::memory_order_relaxed);
        if (!IsPaused())
            RegisterCallbacks();
    }
    // The behaviour update runs on the saved brain's frames, its draws
    // where the saved brain's stood.
    if (m_xReadPhase.bRead)
        SetBehaviourUpdatePhase(m_xReadPhase.fSinceLast, m_xReadPhase.bRequested);
    // Once this is cleared, a later registration, for instance after a pause, asks for no
    // particular slot.
    m_xReadPhase.bRead = false;
    ReleaseReadSlot();
    TakeReadGeneratorState();
    // Copied out and cleared before it is used, so a pause from the record is applied once and
    // does not come back with a later resume.
    bool const bPaused = m_xReadPhase.bPaused;
    m_xReadPhase.bPaused = false;
    if (bPaused && !IsPaused())
        OnPause();
}

// Also called when no slot is held, so the scheduler has to accept -1 here. Resetting the number
// keeps the same slot from being given up twice.
void Kovo_Brain::ReleaseReadSlot()
{
    if (Kovo_Scheduler* pxScheduler = Kovo_System::GetBehaviourUpdateScheduler())
        pxScheduler->ReleaseHeldSlot(m_xReadPhase.iSlot);
    m_xReadPhase.iSlot = -1;
}

// Stops the updates and pauses the top tree but keeps the whole stack, so OnActivate can continue
// where this left off. Only Shutdown goes on to destroy the trees.
void Kovo_Brain::OnDeactivate()
{
    if (!IsActive())
        return;
    UnregisterCallbacks();
    if (m_pxTopBehaviour && m_pxTopBehaviour->IsActive())
        m_pxTopBehaviour->DoPause();
    SetFlag(kuFlagActive, false);
    s_uActiveBrains.fetch_sub(1u, std::memory_order_relaxed);
}

// Pause is kept apart from activity: an inactive brain can be paused too, and stays so when it is
// activated, in which case OnActivate does not register it.
void Kovo_Brain::OnPause()
{
    if (IsPaused())
        return;
    SetFlag(kuFlagPaused, true);
    if (m_pxTopBehaviour)
        m_pxTopBehaviour->DoPause();
    UnregisterCallbacks();
}

void Kovo_Brain::OnUnpause()
{
    if (!IsPaused())
        return;
    SetFlag(kuFlagPaused, false);
    // An inactive brain loses its pause without being registered; OnActivate does that when its
    // time comes.
    if (IsActive())
        RegisterCallbacks();
    if (m_pxTopBehaviour)
        m_pxTopBehaviour->DoUnpause();
}

// ---------------------------------------------------------------------------
// Gamescenes.

void Kovo_Brain::RegisterGS2ActorBehaviour()
{
    // Stops at 255 and does not wrap to a value that would look like no actor at all.
    if (m_uGS2ActorCount < Kovo_Brain_Local::kuMaxGS2Actors)
        ++m_uGS2ActorCount;
}

void Kovo_Brain::DeregisterGS2ActorBehaviour()
{
    // The guard keeps the unsigned count from wrapping below zero if removals outnumber additions.
    if (m_uGS2ActorCount > 0)
        --m_uGS2ActorCount;
}

// ---------------------------------------------------------------------------
// The owner.

bool Kovo_Brain::IsPosAndOriContextHigherPriority(unsigned int uCurrent, unsigned int uNew)
{
    // Decides whether a request may follow the one accepted last; despite the name, an equal rank
    // passes in every case. After context 2, a request of 1 or 5 is refused while 2, 3 and 4 pass;
    // after 5, everything from 2 up passes. The relation is a table and not a plain order, so it
    // cannot be replaced by one comparison. Context 0, set at the start of each frame, accepts
    // anything.
    switch (uCurrent)
    {
    case 1:
        return uNew != 0;
    case 2:
        return uNew >= 2 && uNew <= 4;
    case 3:
    case 4:
        return uNew == 3 || uNew == 4;
    case 5:
    case 6:
        return uNew > 1;
    default:
        return true;
    }
}

void Kovo_Brain::GetPosition(Tolva_Vector_3& rxPosition, unsigned int uMarkerHash) const
{
    // Set first so that the caller has a defined value even when the brain has no owner.
    rxPosition = {};
    if (m_pxOwner)
        m_pxOwner->GetPosition(rxPosition, uMarkerHash);
}

bool Kovo_Brain::SetPosition(Tolva_Vector_3 const& rxPosition, bool bForce)
{
    return m_pxOwner && m_pxOwner->SetPosition(rxPosition, bForce);
}

void Kovo_Brain::GetOrientation(Tolva_Matrix_3x3& rxOrientation) const
{
    rxOrientation = Tolva_Matrix_3x3();
    if (m_pxOwner)
        m_pxOwner->GetOrientation(rxOrientation);
}

void Kovo_Brain::SetOrientation(Tolva_Matrix_3x3 const& rxOrientation, SetParams const& rxParams)
{
    // The override skips the ranking, but its context is still stored below, so later requests are
    // measured against it.
    if (!rxParams.m_bOverride && !IsPosAndOriContextHigherPriority(m_uPosAndOriContext, rxParams.m_uContext))
        return;
    m_uPosAndOriContext = rxParams.m_uContext;
    if (m_pxOwner)
        m_pxOwner->SetOrientation(rxOrientation);
}

void Kovo_Brain::SetVelocity(Tolva_Vector_3 const& rxVelocity, SetParams const& rxParams)
{
    if (!rxParams.m_bOverride && !IsPosAndOriContextHigherPriority(m_uPosAndOriContext, rxParams.m_uContext))
        return;
    // Shares one context with SetOrientation: a turn accepted earlier in the frame can refuse a
    // velocity of lower rank, and the other way round.
    m_uPosAndOriContext = rxParams.m_uContext;
    if (m_pxOwner)
        m_pxOwner->SetVelocity(rxVelocity, Tolva_Vector_3{});
}

void Kovo_Brain::GetLookDirection(Tolva_Vector_3& rxDirection) const
{
    rxDirection = {};
    if (m_pxOwner)
        m_pxOwner->GetLookDirection(rxDirection);
}

void Kovo_Brain::SetLookDirection(Tolva_Vector_3 const&, SetParams const&) {}
void Kovo_Brain::SetLookPosition(Tolva_Vector_3 const&, SetParams const&) {}

void Kovo_Brain::TeleportTo(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, bool bFlag)
{
    if (m_pxOwner)
        m_pxOwner->TeleportTo(rxPosition, rxOrientation, bFlag);
}

// On false from a missing owner the reference is untouched, so callers need a value of their own
// beforehand.
bool Kovo_Brain::GetAnimVelocity(Tolva_Vector_3& rxVelocity) const
{
    return m_pxOwner && m_pxOwner->GetAnimLinearVelocity(rxVelocity);
}

float Kovo_Brain::GetLookAheadDistance() const
{
    Tolva_Vector_3 xVelocity{};
    if (!GetAnimVelocity(xVelocity))
        return 2.0f;
    // Grows with the animation's speed within fixed bounds: speed 3 gives 1.2 and is raised to
    // 2.0, speed 8 gives 3.2, and from speed 10 it stays at 4.0. Without a velocity the lower
    // bound is used.
    return std::clamp(xVelocity.Magnitude() * 0.4f, 2.0f, 4.0f);
}

void Kovo_Brain::EnableOwnerPhysicsCollisions(bool bEnable)
{
    if (m_pxOwner)
        m_pxOwner->EnablePhysicsCollisions(bEnable);
}

bool Kovo_Brain::ShouldReactToEnvironmentCollisions() const
{
    return m_pxOwner && m_pxOwner->ShouldReactToEnvironmentCollisions();
}

void Kovo_Brain::PlayDialogueEvent(unsigned int uHash)
{
    if (m_pxOwner)
        m_pxOwner->PlayDialogueEvent(uHash);
}

bool Kovo_Brain::IsPlayingDialogueEvent(unsigned int uHash) const
{
    return m_pxOwner && m_pxOwner->IsPlayingDialogueEvent(uHash);
}

void Kovo_Brain::PlaySoundEvent(unsigned int uHash)
{
    if (m_pxOwner)
        m_pxOwner->PlaySoundEvent(uHash);
}

bool Kovo_Brain::IsPlayingSoundEvent(unsigned int uHash) const
{
    return m_pxOwner && m_pxOwner->IsPlayingSoundEvent(uHash);
}

Kovo_GS2_AnimTemplateData_Handler* Kovo_Brain::GetAnimTemplateHander() const
{
    return m_pxOwner ? m_pxOwner->GetAnimTemplateHander() : nullptr;
}

unsigned short Kovo_Brain::GetOwnerClassification() const
{
    unsigned short usClass = 0;
    if (m_pxOwner)
        m_pxOwner->GetClassification(usClass);
    return usClass;
}

// Saves the owner's present type and then sets the new one; if the owner was type 4 and 3 is
// pushed, the next pop sets 4 again. When the stack is full, nothing changes and the caller must
// not pop, or it would undo somebody else's push.
bool Kovo_Brain::PushOwnerPhysicsObjectType(int iType)
{
    if (m_uNumPhysicsTypes >= kuMaxPhysicsTypes)
    {
        Tolva_CommandConsole::Printf("Brain %u: %u physics types are pushed already", GetOwnerGuid(),
                                     kuMaxPhysicsTypes);
        return false;
    }
    // This value is what gets saved when there is no owner to ask.
    int iCurrent = 4;
    if (m_pxOwner)
        m_pxOwner->GetPhysicsObjectType(iCurrent);
    m_aiPhysicsTypes[m_uNumPhysicsTypes++] = iCurrent;
    SetOwnerPhysicsObjectType(iType);
    return true;
}

// Restores the type saved by the latest push, so pushes and pops must nest. On an empty stack it
// does nothing.
void Kovo_Brain::PopOwnerPhysicsObjectType()
{
    if (m_uNumPhysicsTypes == 0)
        return;
    SetOwnerPhysicsObjectType(m_aiPhysicsTypes[--m_uNumPhysicsTypes]);
}

void Kovo_Brain::SetOwnerPhysicsObjectType(int iType)
{
    if (m_pxOwner)
        m_pxOwner->SetPhysicsObjectType(iType);
}

// ---------------------------------------------------------------------------
// Animation templates.

bool Kovo_Brain::FindAnimTemplate(unsigned int uTemplateID, AnimTemplateInfo& rxInfo) const
{
    // Goes through a hook that others install; without it no template is found, so templates
    // neither play nor count as running. The owner's tags are fetched anew at each call, so the
    // answer follows the owner's state at that moment.
    if (!s_pfnFindAnimTemplate || uTemplateID == Kovo_Gamescene_AnimTemplateData::kuNone)
        return false;
    Tolva_MetaTag_Query xContext;
    if (m_pxOwner)
        m_pxOwner->FetchCurrentMetaTagContext(xContext);
    return s_pfnFindAnimTemplate(uTemplateID, xContext, rxInfo);
}

void Kovo_Brain::PlayAnimTemplate(unsigned int uTemplateID, bool bFlag, Tolva_Vector_3 const& rxPosition,
                                  Tolva_Matrix_3x3 const& rxOrientation)
{
    AnimTemplateInfo xInfo;
    if (!FindAnimTemplate(uTemplateID, xInfo))
    {
        // A template that cannot be found also ends the one that is playing, so a failed request
        // does not leave the old animation running.
        StopCurrentAnimTemplate();
        return;
    }
    Kovo_Gamescene_AnimTemplateData xData;
    xData.m_uTemplateID = uTemplateID;
    xData.m_fStartTime = s_pfnTemplateClock ? s_pfnTemplateClock() : 0.0f;
    xData.m_uFlags = bFlag ? 2u : 0u;
    // Exact comparison is right here because the constant is a marker that callers pass unchanged.
    // All three components must match. The orientation argument is then ignored and the owner's is
    // used.
    if (rxPosition.x == kfUnsetPosition && rxPosition.y == kfUnsetPosition && rxPosition.z == kfUnsetPosition)
    {
        Tolva_Vector_3 xOwnerPosition{};
        Tolva_Matrix_3x3 xOwnerOrientation;
        GetPosition(xOwnerPosition);
        GetOrientation(xOwnerOrientation);
        Tolva_Quat const xOwnerRotation(xOwnerOrientation);
        if (xInfo.m_bOffsetDefined)
        {
            // The offset is in the owner's frame: it turns with the owner.
            xData.m_xPosition = xOwnerPosition + xOwnerOrientation.Transform(xInfo.m_xOffset);
            // The owner's rotation stands on the left, so the template's own rotation is applied
            // within the owner's frame. Swapping the factors would turn it about the world axes.
            xData.m_xOrientation = xOwnerRotation * xInfo.m_xRotation;
        }
        else
        {
            xData.m_xPosition = xOwnerPosition;
            xData.m_xOrientation = xOwnerRotation;
            // The bits add up: with bFlag set, no offset defined and physics type 3, the flags end
            // as 2 | 1 | 4 = 7.
            xData.m_uFlags |= 1u;
        }
    }
    else
    {
        xData.m_xPosition = rxPosition;
        xData.m_xOrientation = Tolva_Quat(rxOrientation);
    }
    int iPhysicsType = 4;
    if (m_pxOwner)
        m_pxOwner->GetPhysicsObjectType(iPhysicsType);
    if (iPhysicsType == 3)
        xData.m_uFlags |= 4u;
    // Kept for AnimTemplateIsFinished and for the saved record; it is stored even if the message
    // below cannot be allocated.
    m_xAnimTemplateData = xData;
    SendAnimationTemplateData(xData);
}

void Kovo_Brain::StopCurrentAnimTemplate()
{
    m_xAnimTemplateData = Kovo_Gamescene_AnimTemplateData();
    SendAnimationTemplateData(m_xAnimTemplateData);
}

// An unknown template lasts 0, which callers cannot tell apart from a template that really has no
// length.
float Kovo_Brain::GetAnimTemplateDuration(unsigned int uTemplateID) const
{
    AnimTemplateInfo xInfo;
    return FindAnimTemplate(uTemplateID, xInfo) ? xInfo.m_fDuration : 0.0f;
}

// Only the latest template played can be unfinished: another id, or one that is no longer found,
// counts as over, so nobody waits for it in vain. The comparison is strict: started at 10 with a
// duration of 2, it is still running at exactly 12.
bool Kovo_Brain::AnimTemplateIsFinished(unsigned int uTemplateID) const
{
    if (uTemplateID != m_xAnimTemplateData.m_uTemplateID)
        return true;
    AnimTemplateInfo xInfo;
    if (!FindAnimTemplate(uTemplateID, xInfo))
        return true;
    float const fNow = s_pfnTemplateClock ? s_pfnTemplateClock() : 0.0f;
    return fNow - m_xAnimTemplateData.m_fStartTime > xInfo.m_fDuration;
}

namespace Kovo_Brain_Local
{
namespace
{
// The payload of a queued plain message: raw memory the game's hooks free
// with ::operator delete.
void* CopyPayload(void const* pData, std::size_t uSize)
{
    // A failed allocation returns null and does not throw; the two senders then leave the message
    // out without a report. The bytes are copied as they are, so the data sent this way must be
    // trivially copyable.
    void* pCopy = ::operator new(uSize, std::nothrow);
    if (pCopy)
        std::memcpy(pCopy, pData, uSize);
    return pCopy;
}
} // namespace
} // namespace Kovo_Brain_Local

void Kovo_Brain::SendAnimationTemplateData(Kovo_Gamescene_AnimTemplateData const& rxData)
{
    // The queued message refers to the copy, not to rxData, so the caller's object may end before
    // the message is delivered.
    if (void* pCopy = Kovo_Brain_Local::CopyPayload(&rxData, sizeof rxData))
        Kovo_Brain_StorageSystem::QueueMessage(61u, GetOwnerGuid(), GetOwnerGuid(), 0u, false, pCopy);
}

void Kovo_Brain::SendAnimationSequenceData(Kovo_Gamescene_AnimSequenceData const& rxData)
{
    if (void* pCopy = Kovo_Brain_Local::CopyPayload(&rxData, sizeof rxData))
        Kovo_Brain_StorageSystem::QueueMessage(162u, GetOwnerGuid(), GetOwnerGuid(), 0u, false, pCopy);
}

// The brain keeps nothing about the sequence it starts, unlike a template, so the two queries
// below ask the client entity's layer handler instead.
void Kovo_Brain::PlayAnimSequence(unsigned int uSequenceHash, int iOption)
{
    Kovo_Gamescene_AnimSequenceData xData;
    xData.m_uSequenceHash = uSequenceHash;
    // A negative option keeps its bits: -1 is sent as 0xFFFFFFFF.
    xData.m_uWord = static_cast<unsigned int>(iOption);
    SendAnimationSequenceData(xData);
}

void Kovo_Brain::StopCurrentAnimSequence() { SendAnimationSequenceData(Kovo_Gamescene_AnimSequenceData()); }

bool Kovo_Brain::IsPlayingAnimSequence() const
{
    Tolva_ClientEntity_PhysicalObject const* const pxClient =
        Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(GetOwnerGuid(), true);
    Tolva_Animation_Layer_Handler const* const pxHandler = pxClient ? pxClient->GetLayerHandler() : nullptr;
    if (!pxHandler)
        return false;
    // A sequence still waiting to start counts as playing too. Without the second test there would
    // be a gap between the request reaching the handler and its first frame.
    return (pxHandler->GetFlags() & Tolva_Animation_Layer_Handler::FLAG_IN_SEQUENCE) != 0 ||
           pxHandler->GetFullBodyData().GetPendingSequence().GetSequenceHash() != 0;
}

// Without a client entity or a layer handler the answer is true, so behaviour that waits for a
// sequence is not held up for ever. With A playing and B pending, A and B are both unfinished and
// any other hash is finished.
bool Kovo_Brain::AnimSequenceIsFinished(unsigned int uSequenceHash) const
{
    Tolva_ClientEntity_PhysicalObject const* const pxClient =
        Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(GetOwnerGuid(), true);
    Tolva_Animation_Layer_Handler const* const pxHandler = pxClient ? pxClient->GetLayerHandler() : nullptr;
    // Hash 0 names no sequence, and no handler plays it.
    if (!pxHandler || uSequenceHash == 0)
        return true;
    // Flagged in the sequence before its first state is entered too: a
    // sequence on its way in is not over.
    if ((pxHandler->GetFlags() & Tolva_Animation_Layer_Handler::FLAG_IN_SEQUENCE) && pxHandler->GetSequenceHash() == uSequenceHash)
        return false;
    return pxHandler->GetFullBodyData().GetPendingSequence().GetSequenceHash() != uSequenceHash;
}

// ---------------------------------------------------------------------------
// Blackboards.

Tolva_Blackboard* Kovo_Brain::GetBlackboard(unsigned int) const { return nullptr; }
bool Kovo_Brain::GetBlackboardVar(Tolva_Blackboard_Var_Ref const&, Tolva_Any_Type&) const { return false; }
bool Kovo_Brain::SetBlackboardVar(Tolva_Blackboard_Var_Ref const&, Tolva_Any_Type const&) { return false; }

// The brain's own board comes first, then the trees from the top down, so if several trees know
// the name the topmost one answers.
Tolva_Blackboard* Kovo_Brain::GetBlackboardDown(unsigned int uNameHash) const
{
    if (Tolva_Blackboard* pxBoard = GetBlackboard(uNameHash))
        return pxBoard;
    for (Kovo_Behaviour* pxRoot = m_pxTopBehaviour; pxRoot; pxRoot = pxRoot->GetNextOnStack())
        if (Tolva_Blackboard* pxBoard = pxRoot->DoGetBlackboardDown(uNameHash))
            return pxBoard;
    return nullptr;
}

float Kovo_Brain::GetDesiredMovementSpeedFraction(Kovo_Behaviour const* pxBehaviour) const
{
    // The search starts at the parent, so a speed node is not governed by itself. The nearest one
    // above wins over those further up, and 0 means that there is none or that no behaviour was
    // given.
    for (Kovo_Behaviour const* pxNode = pxBehaviour ? pxBehaviour->GetParent() : nullptr; pxNode;
         pxNode = pxNode->GetParent())
        if (pxNode->GetTypeID() == Kovo_Behaviour_BTD_Speed::kuTypeID)
            return static_cast<Kovo_Behaviour_BTD_Speed const*>(pxNode)->GetSpeed();
    return 0.0f;
}

Tolva_Navigation::NavigationFunctor* Kovo_Brain::CreateNavigationFunctor(int iType)
{
    return Tolva_AI_Navigation_System::CreateNavigationFunctor(iType);
}

void Kovo_Brain::DestroyNavigationFunctor(Tolva_Navigation::NavigationFunctor* pxFunctor)
{
    // Withdraws a queued search first, so a freed functor is never run.
    Tolva_AI_Navigation_System::DestroyNavigationFunctor(pxFunctor);
}

// Makes a functor ready to use, or null. The caller owns it and ends it with
// DestroyNavigationFunctor. A null pxTest takes the brain's own test parameters.
Tolva_Navigation::NavigationFunctor* Kovo_Brain::CreateNavigationFunctorWithParams(int iType, int iFamily,
                                                                                    Tolva_Navigation::TestParams const* pxTest)
{
    Tolva_Navigation::NavigationFunctor* const pxFunctor = CreateNavigationFunctor(iType);
    if (!pxFunctor)
        return nullptr;
    // The type comes from the caller, so it is checked before any parameters are set; a functor of
    // another family is destroyed at once and does not leak.
    if (!pxFunctor->IsBaseOrDerivativeOf(iFamily))
    {
        DestroyNavigationFunctor(pxFunctor);
        return nullptr;
    }
    // The functor gets clones, so it does not depend on the brain's or the caller's parameter
    // objects living as long as it does.
    pxFunctor->SetTestParams((pxTest ? *pxTest : GetTestParams()).Clone());
    pxFunctor->SetAPParams(GetAPParams().Clone());
    return pxFunctor;
}

// Looks upwards from the parent and takes the nearest such node, as the speed search does. Null
// means that no ancestor changes the path finding.
Kovo_BehaviourParams const* Kovo_Brain::GetModifyPathFindParams(Kovo_Behaviour const* pxBehaviour) const
{
    for (Kovo_Behaviour const* pxNode = pxBehaviour ? pxBehaviour->GetParent() : nullptr; pxNode;
         pxNode = pxNode->GetParent())
        if (pxNode->GetTypeID() == Kovo_Brain_Local::kuModifyPathFindType)
            return pxNode->GetParams();
    return nullptr;
}

// ---------------------------------------------------------------------------
// Record.

void Kovo_Brain::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // ReadFromChunkStream reads these fields in exactly this order, with the gates by version. A
    // new field needs a higher kuRecordVersion, a gate of its own there and a place before the
    // tree count, or records already saved no longer read.
    rxStream << kuRecordVersion << m_uFlags << m_uPosAndOriContext << m_uLookContext << m_uGS2ActorCount
             << m_uNumPhysicsTypes;
    for (unsigned int u = 0; u < m_uNumPhysicsTypes; ++u)
        rxStream << m_aiPhysicsTypes[u];
    rxStream << m_uInitialGamesceneGuid << m_uInitialTreeHash << m_iBusyCount;
    Kovo_Gamescene_AnimTemplateData const& rxTemplate = m_xAnimTemplateData;
    bool const bPlaying = rxTemplate.m_uTemplateID != Kovo_Gamescene_AnimTemplateData::kuNone;
    // The time played is stored, not the start, because the clock may stand elsewhere when the
    // record is read. Started at 100 and saved at 103.5, it writes 3.5; read at clock 20, the
    // start becomes 16.5.
    float const fPlayed = bPlaying && s_pfnTemplateClock ? s_pfnTemplateClock() - rxTemplate.m_fStartTime : 0.0f;
    rxStream << rxTemplate.m_uTemplateID << fPlayed << rxTemplate.m_xPosition.x << rxTemplate.m_xPosition.y << rxTemplate.m_xPosition.z
             << rxTemplate.m_xOrientation.x << rxTemplate.m_xOrientation.y << rxTemplate.m_xOrientation.z << rxTemplate.m_xOrientation.w
             << rxTemplate.m_uFlags;
    float fSinceLast = 0.0f;
    bool bRequested = false;
    // An unregistered brain leaves the two defaults, so it writes 0 and false.
    GetBehaviourUpdatePhase(fSinceLast, bRequested);
    rxStream << fSinceLast << bRequested << m_xRandom.m_uX << m_xRandom.m_uY;
    rxStream << GetBehaviourUpdateSlot();
    rxStream << GetNumStackedBehaviours();
    for (Kovo_Behaviour const* pxRoot = m_pxTopBehaviour; pxRoot; pxRoot = pxRoot->GetNextOnStack())
        Kovo_Behaviour::WriteTreeToChunkStream(pxRoot, rxStream);
}

// The single results are not tested: the caller asks the reader once, after all fields, whether it
// ran short.
void Kovo_Brain::ReadAnimTemplateRecord(Tolva_RecordReader& rxReader, Kovo_Gamescene_AnimTemplateData& rxTemplate, float& rfPlayed)
{
    rxReader.Read(rxTemplate.m_uTemplateID);
    rxReader.Read(rfPlayed);
    rxReader.Read(rxTemplate.m_xPosition.x);
    rxReader.Read(rxTemplate.m_xPosition.y);
    rxReader.Read(rxTemplate.m_xPosition.z);
    rxReader.Read(rxTemplate.m_xOrientation.x);
    rxReader.Read(rxTemplate.m_xOrientation.y);
    rxReader.Read(rxTemplate.m_xOrientation.z);
    rxReader.Read(rxTemplate.m_xOrientation.w);
    rxReader.Read(rxTemplate.m_uFlags);
    // A damaged time must not put the start out of reach of the clock.
    if (!std::isfinite(rfPlayed))
        rfPlayed = 0.0f;
}

// False has two causes, a record that ends too early or a value out of range, and only the second
// is reported here. The caller tells them apart by asking the reader.
bool Kovo_Brain::ReadPhaseRecord(Tolva_RecordReader& rxReader, ReadPhase& rxPhase)
{
    unsigned char ucRequested = 0;
    ReadPhase xRead;
    if (!rxReader.Read(xRead.fSinceLast) || !rxReader.Read(ucRequested) || !rxReader.Read(xRead.uRandomX) || !rxReader.Read(xRead.uRandomY))
        return false;
    // The flag is read as a byte so that a value other than 0 or 1 can be recognised as damage.
    // NaN is caught by isfinite; the range comparisons alone would let it through.
    if (!std::isfinite(xRead.fSinceLast) || xRead.fSinceLast < 0.0f || xRead.fSinceLast > 1.0e6f || ucRequested > 1)
    {
        Tolva_CommandConsole::Printf("Brain record: update phase out of range (%g s, requested %u)", static_cast<double>(xRead.fSinceLast),
                                     static_cast<unsigned int>(ucRequested));
        return false;
    }
    xRead.bRequested = ucRequested != 0;
    xRead.bRead = true;
    xRead.bGenerator = true;
    // Replaces the whole phase, the slot included, so ReadSlotRecord has to come afterwards. On
    // failure rxPhase is untouched.
    rxPhase = xRead;
    return true;
}

bool Kovo_Brain::ReadSlotRecord(Tolva_RecordReader& rxReader, ReadPhase& rxPhase)
{
    int iSlot = -1;
    if (!rxReader.Read(iSlot))
        return false;
    // -1 is valid and means that the saved brain had no slot; the highest slot is
    // kuMaxRegistrations - 1.
    if (iSlot < -1 || iSlot >= static_cast<int>(Kovo_Scheduler::kuMaxRegistrations))
    {
        Tolva_CommandConsole::Printf("Brain record: update slot %d out of range (-1 to %u)", iSlot, Kovo_Scheduler::kuMaxRegistrations - 1);
        return false;
    }
    rxPhase.iSlot = iSlot;
    return true;
}

// First half of loading. The fields go into locals and reach the members only once every check and
// every tree has passed. The old trees and the held slot are given up at the start, so after a
// failure the brain has an empty stack, not its former one.
bool Kovo_Brain::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    DestroyAllBehaviours();
    // An older record holds no generator state: the loaded brain starts its
    // sequence again, before its nodes (which may draw as they read) exist;
    // a newer one's state is taken once they are read.
    SeedRandomGenerator();
    ReleaseReadSlot();
    m_xReadPhase = ReadPhase();
    unsigned int uVersion = 0, uFlags = 0, uPosAndOri = 0, uLook = 0, uGS2 = 0, uTypes = 0, uTrees = 0;
    unsigned int uInitialGamescene = kuNoGamescene, uInitialTree = 0;
    int iBusy = 0;
    int aiTypes[kuMaxPhysicsTypes] = {};
    Kovo_Gamescene_AnimTemplateData xTemplate;
    float fPlayed = 0.0f;
    ReadPhase xPhase;
    {
        Tolva_RecordReader xReader(rxStream);
        if (!xReader.Read(uVersion) || uVersion < 1 || uVersion > kuRecordVersion)
        {
            Tolva_CommandConsole::Printf("Brain record: version %u is not read (1 to %u)", uVersion, kuRecordVersion);
            return false;
        }
        xReader.Read(uFlags);
        xReader.Read(uPosAndOri);
        xReader.Read(uLook);
        xReader.Read(uGS2);
        xReader.Read(uTypes);
        // Checked before the loop below, because the count comes from the record and indexes a
        // fixed array.
        if (xReader.IsOk() && uTypes > kuMaxPhysicsTypes)
        {
            Tolva_CommandConsole::Printf("Brain record: %u physics types (at most %u)", uTypes, kuMaxPhysicsTypes);
            return false;
        }
        for (unsigned int u = 0; u < uTypes && xReader.IsOk(); ++u)
            xReader.Read(aiTypes[u]);
        if (uVersion >= 2)
        {
            xReader.Read(uInitialGamescene);
            xReader.Read(uInitialTree);
            xReader.Read(iBusy);
        }
        if (uVersion >= 3)
            ReadAnimTemplateRecord(xReader, xTemplate, fPlayed);
        // Ends here only for a value out of range, which is already reported. If the reader itself
        // ran out, the last test fails and the record goes on to the common report of being cut
        // short.
        if (uVersion >= 4 && xReader.IsOk() && !ReadPhaseRecord(xReader, xPhase) && xReader.IsOk())
            return false;
        if (uVersion >= 5 && xReader.IsOk() && !ReadSlotRecord(xReader, xPhase) && xReader.IsOk())
            return false;
        xReader.Read(uTrees);
        if (!xReader.IsOk())
        {
            Tolva_CommandConsole::Printf("Brain record: cut short");
            return false;
        }
        // Checked before the first tree is built, so a damaged count cannot start a long series of
        // reads.
        if (uTrees > kuMaxStackedTrees || uGS2 > Kovo_Brain_Local::kuMaxGS2Actors)
        {
            Tolva_CommandConsole::Printf("Brain record: %u stacked trees and %u gamescene actors", uTrees, uGS2);
            return false;
        }
    }
    // Trees come top first; each goes below the ones read before it.
    Kovo_Behaviour* pxBottom = nullptr;
    for (unsigned int u = 0; u < uTrees; ++u)
    {
        bool bOk = true;
        Kovo_Behaviour* pxRoot = Kovo_Behaviour::ReadTreeFromChunkStream(*this, rxStream, bOk);
        if (!bOk || !pxRoot)
        {
            Tolva_CommandConsole::Printf("Brain record: stacked tree %u of %u does not read", u, uTrees);
            // The failed tree is not on the stack yet and must be destroyed by itself; those read
            // before it are linked and go with DestroyAllBehaviours.
            DestroyBehaviour(pxRoot);
            DestroyAllBehaviours();
            return false;
        }
        if (pxBottom)
            pxBottom->SetNextOnStack(pxRoot);
        else
            m_pxTopBehaviour = pxRoot;
        pxBottom = pxRoot;
    }
    // The activity flags follow the owner's messages, not the record.
    m_uFlags = (m_uFlags & (kuFlagActive | kuFlagPaused)) | (uFlags & ~(kuFlagActive | kuFlagPaused));
    m_uPosAndOriContext = uPosAndOri;
    m_uLookContext = uLook;
    // Set after the trees are read, so the saved count replaces whatever their creation has made
    // of it.
    m_uGS2ActorCount = uGS2;
    m_uInitialGamesceneGuid = uInitialGamescene;
    m_uInitialTreeHash = uInitialTree;
    m_iBusyCount = iBusy;
    if (xTemplate.m_uTemplateID != Kovo_Gamescene_AnimTemplateData::kuNone)
        xTemplate.m_fStartTime = (s_pfnTemplateClock ? s_pfnTemplateClock() : 0.0f) - fPlayed;
    m_xAnimTemplateData = xTemplate;
    m_uNumPhysicsTypes = uTypes;
    for (unsigned int u = 0; u < uTypes; ++u)
        m_aiPhysicsTypes[u] = aiTypes[u];
    // The generator goes on from the saved state once the nodes are read.
    m_xReadPhase = xPhase;
    m_xReadPhase.bPaused = (uFlags & kuFlagPaused) != 0;
    m_xReadPhase.bInactive = (uFlags & kuFlagActive) == 0;
    TakeReadGeneratorState();
    // The saved slot is held for the brain until it resumes: the brains
    // resumed before it do not take it.
    Kovo_Scheduler* pxScheduler = Kovo_System::GetBehaviourUpdateScheduler();
    // If the slot cannot be reserved, the brain falls back to -1 and registers later without a
    // wish, so a lost place does not fail the load.
    if (m_xReadPhase.iSlot >= 0 && (!pxScheduler || !pxScheduler->ReserveSlot(static_cast<unsigned int>(m_xReadPhase.iSlot))))
        m_xReadPhase.iSlot = -1;
    return true;
}

// Puts the saved generator state in place if there is one. While it is not forgotten, a later call
// seeds the same words again and so takes back any draws made in between.
void Kovo_Brain::TakeReadGeneratorState(bool bForget)
{
    if (m_xReadPhase.bGenerator)
        m_xRandom.Seed(m_xReadPhase.uRandomX, m_xReadPhase.uRandomY);
    m_xReadPhase.bGenerator = m_xReadPhase.bGenerator && !bForget;
}

// Tells whether a gamescene actor in any stacked tree uses the object, paused trees included. The
// actor count spares the walk in the common case, and without the installed hook the answer is
// false.
bool Kovo_Brain::IsOnThisGS2Object(unsigned int uGuid) const
{
    if (!IsOnGamescene() || !s_pfnGS2ActorUsesObject)
        return false;
    // Depth first through every tree of the stack; trees are shallow and
    // the walk stops at the first actor that answers.
    std::vector<Kovo_Behaviour const*> xPending;
    for (Kovo_Behaviour const* pxRoot = m_pxTopBehaviour; pxRoot; pxRoot = pxRoot->GetNextOnStack())
        xPending.push_back(pxRoot);
    // Uses a list of its own instead of recursion. The last entry is taken first, so the bottom
    // tree and the last children are seen earliest, which does not matter for a yes or no answer.
    while (!xPending.empty())
    {
        Kovo_Behaviour const* pxNode = xPending.back();
        xPending.pop_back();
        if (pxNode->GetTypeID() == kuGS2ActorType && s_pfnGS2ActorUsesObject(*pxNode, uGuid))
            return true;
        for (Kovo_Behaviour const* pxChild = pxNode->GetFirstChild(); pxChild; pxChild = pxChild->GetNextSibling())
            xPending.push_back(pxChild);
    }
    return false;
}
