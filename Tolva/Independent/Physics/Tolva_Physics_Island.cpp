/*
 * Collects the bodies, pairings and constraints that interact in one fixed step into islands,
 * linked lists whose nodes come from a single shared arena. Touching bodies enter through
 * AssignSameIsland, which creates, extends or merges islands, and pairings are then linked in by
 * identifier. While pairing order is deferred, lists grow unsorted and need SortPairings before
 * anyone relies on their order. EmptyArena ends the life of all islands and nodes at once, so no
 * pointer to one may be used past that call. The arena, the island list head and the deferral flag
 * are shared static state with no lock.
 */
#include "Tolva/Independent/Physics/Tolva_Physics_Island.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Pairing.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace Tolva_Physics_Island_Local
{
namespace
{
constexpr size_t uALIGNMENT = 16;

// Rounds up to a multiple of 16: 1 and 16 give 16, 17 gives 32, 0 stays 0. The mask works only
// while uALIGNMENT is a power of two.
constexpr size_t RoundUp(size_t uSize) { return (uSize + uALIGNMENT - 1) & ~(uALIGNMENT - 1); }

// Value-initialises the node because arena memory is reused and still holds bytes from an earlier
// pass. Emptying the arena runs no destructors, so a node type must not own anything that needs
// one.
template <class Node>
Node* NewNode()
{
    void* pMemory = Tolva_Physics_Island::GetArena().Allocate(sizeof(Node));
    return pMemory ? new (pMemory) Node{} : nullptr;
}

// Walks the receiving list to its end, so the cost grows with rpxHead's length, not rpxOther's.
// Working through the address of the link lets an empty receiver need no special case.
template <class Node>
void AppendList(Node*& rpxHead, Node*& rpxOther)
{
    Node** ppxTail = &rpxHead;
    while (*ppxTail != nullptr)
        ppxTail = &(*ppxTail)->m_pxNext;
    *ppxTail = rpxOther;
    // Clears the donor's head so that the same nodes are never reachable from two lists.
    rpxOther = nullptr;
}

// Both lists ascending: rpxMine becomes their merge (the other's node first
// on a tie), rpxTheirs empty.
void MergeByIdentifier(Tolva_Physics_Island_PairingNode*& rpxMine, Tolva_Physics_Island_PairingNode*& rpxTheirs)
{
    // Both heads are copied first, since the first write through ppxTail overwrites rpxMine
    // itself.
    Tolva_Physics_Island_PairingNode* pxMine = rpxMine;
    Tolva_Physics_Island_PairingNode* pxTheirs = rpxTheirs;
    Tolva_Physics_Island_PairingNode** ppxTail = &rpxMine;
    while (pxMine != nullptr && pxTheirs != nullptr)
    {
        // A reference to whichever cursor was chosen, so advancing it below moves that list alone.
        // Mine 2, 5 with theirs 2, 3 gives theirs 2, mine 2, theirs 3, mine 5; equal identifiers
        // both stay in the list.
        Tolva_Physics_Island_PairingNode*& rpxTaken = pxTheirs->m_uIdentifier <= pxMine->m_uIdentifier ? pxTheirs : pxMine;
        *ppxTail = rpxTaken;
        ppxTail = &rpxTaken->m_pxNext;
        rpxTaken = rpxTaken->m_pxNext;
    }
    *ppxTail = pxMine ? pxMine : pxTheirs;
    rpxTheirs = nullptr;
}

// Lists up to this long are sorted in place, node by node.
constexpr unsigned int uSHORT_PAIRING_LIST = 16;

// Ascending by identifier, a repeated identifier's later nodes dropped.
void InsertionSortByIdentifier(Tolva_Physics_Island_PairingNode*& rpxHead)
{
    Tolva_Physics_Island_PairingNode* pxSorted = nullptr;
    for (Tolva_Physics_Island_PairingNode* pxNode = rpxHead; pxNode;)
    {
        // Saved before linking, because insertion overwrites the node's own next pointer.
        Tolva_Physics_Island_PairingNode* const pxNext = pxNode->m_pxNext;
        Tolva_Physics_Island_PairingNode** ppxLink = &pxSorted;
        while (*ppxLink != nullptr && (*ppxLink)->m_uIdentifier < pxNode->m_uIdentifier)
            ppxLink = &(*ppxLink)->m_pxNext;
        // Identifiers 5, 3, 5 become 3, 5: the second 5 stops at the first one and is left
        // unlinked. Its memory stays in the arena until the next emptying.
        if (*ppxLink == nullptr || (*ppxLink)->m_uIdentifier != pxNode->m_uIdentifier)
        {
            pxNode->m_pxNext = *ppxLink;
            *ppxLink = pxNode;
        }
        pxNode = pxNext;
    }
    rpxHead = pxSorted;
}

// Ascending by identifier, nodes of one identifier kept in their order: a
// byte at a time from the lowest, each byte in which the identifiers differ
// (a large island's keys share most of their high bytes).
void RadixSortByIdentifier(std::vector<Tolva_Physics_Island_PairingNode*>& rxNodes)
{
    uint64_t uAll = ~uint64_t(0), uAny = 0;
    for (const Tolva_Physics_Island_PairingNode* pxNode : rxNodes)
    {
        uAll &= pxNode->m_uIdentifier;
        uAny |= pxNode->m_uIdentifier;
    }
    // A bit is set here when some identifiers have it and others do not. For 0x0101 and 0x0201 the
    // AND is 0x0001 and the OR 0x0301, leaving 0x0300, so only the second byte gets a pass.
    const uint64_t uDiffer = uAll ^ uAny;
    thread_local std::vector<Tolva_Physics_Island_PairingNode*> tl_apxSpare;
    tl_apxSpare.resize(rxNodes.size());
    for (unsigned int uShift = 0; uShift < 64; uShift += 8)
    {
        if (((uDiffer >> uShift) & 0xFFu) == 0)
            continue;
        // Counts are stored one slot up, so the running sum turns slot b into the first output
        // index for byte value b. Bytes 2, 0, 2 give starts 0, 1, 1 for values 0, 1, 2, and the
        // nodes land at indices 1, 0, 2.
        size_t auStarts[257] = {};
        for (const Tolva_Physics_Island_PairingNode* pxNode : rxNodes)
            ++auStarts[((pxNode->m_uIdentifier >> uShift) & 0xFFu) + 1u];
        for (unsigned int b = 0; b < 256; ++b)
            auStarts[b + 1] += auStarts[b];
        // Nodes must be placed in their present order: each pass relies on equal bytes keeping the
        // order that the lower bytes gave them.
        for (Tolva_Physics_Island_PairingNode* pxNode : rxNodes)
            tl_apxSpare[auStarts[(pxNode->m_uIdentifier >> uShift) & 0xFFu]++] = pxNode;
        // Swapping after each pass leaves the newest order in rxNodes however many passes were
        // skipped.
        rxNodes.swap(tl_apxSpare);
    }
}

// Pushes to the front, so the list runs from newest to oldest. There is no duplicate check: adding
// a constraint twice gives two nodes.
bool AddConstraintNode(Tolva_Physics_Island_ConstraintNode*& rpxHead, Tolva_Physics_Constraint* pxConstraint)
{
    Tolva_Physics_Island_ConstraintNode* pxNode = NewNode<Tolva_Physics_Island_ConstraintNode>();
    if (pxNode == nullptr)
        return false;
    pxNode->m_pxConstraint = pxConstraint;
    pxNode->m_pxNext = rpxHead;
    rpxHead = pxNode;
    return true;
}
} // namespace
} // namespace Tolva_Physics_Island_Local

// A failed allocation leaves the size at 0, and the first non-empty request then goes to an
// overflow block. The size reads m_pucStart, so that member must stay declared before m_uSize.
Tolva_Physics_MemoryPool::Tolva_Physics_MemoryPool(size_t uSize)
    : m_pucStart(static_cast<unsigned char*>(std::malloc(uSize))), m_uSize(m_pucStart ? uSize : 0)
{
}

Tolva_Physics_MemoryPool::~Tolva_Physics_MemoryPool()
{
    FreeOverflow();
    std::free(m_pucStart);
}

void* Tolva_Physics_MemoryPool::Allocate(size_t uSize)
{
    const size_t uRounded = Tolva_Physics_Island_Local::RoundUp(uSize);
    // Once an overflow block exists, the main block takes no more requests in this pass, even ones
    // that would fit its remaining tail.
    if (m_pxOverflow == nullptr && m_uUsed + uRounded <= m_uSize)
    {
        void* pMemory = m_pucStart + m_uUsed;
        m_uUsed += uRounded;
        return pMemory;
    }
    return AllocateOverflow(uRounded);
}

void* Tolva_Physics_MemoryPool::AllocateOverflow(size_t uRounded)
{
    // The header is padded to the alignment so that the payload behind it starts on the same
    // 16-byte step as the block itself.
    constexpr size_t uHeader = Tolva_Physics_Island_Local::RoundUp(sizeof(OverflowBlock));
    OverflowBlock* pxBlock = m_pxOverflow;
    // Only the newest block is tried; room left in older ones stays unused. With a main block of
    // 131072 bytes, the first overflow block holds 131072 and the second 262144, or a further
    // doubling if a single request is larger.
    if (pxBlock == nullptr || pxBlock->m_uUsed + uRounded > pxBlock->m_uSize)
    {
        // Each block doubles the room, so a pass needs few of them.
        size_t uBlockSize = pxBlock ? 2 * pxBlock->m_uSize : (m_uSize ? m_uSize : Tolva_Physics_Island::uARENA_SIZE);
        while (uBlockSize < uRounded)
            uBlockSize *= 2;
        pxBlock = static_cast<OverflowBlock*>(std::malloc(uHeader + uBlockSize));
        if (pxBlock == nullptr)
            return nullptr;
        pxBlock->m_pxPrevious = m_pxOverflow;
        pxBlock->m_uSize = uBlockSize;
        pxBlock->m_uUsed = 0;
        m_pxOverflow = pxBlock;
    }
    void* pMemory = reinterpret_cast<unsigned char*>(pxBlock) + uHeader + pxBlock->m_uUsed;
    pxBlock->m_uUsed += uRounded;
    m_uOverflowAskedFor += uRounded;
    return pMemory;
}

void Tolva_Physics_MemoryPool::FreeOverflow()
{
    while (m_pxOverflow != nullptr)
    {
        // The link lives inside the block being freed, so it has to be read first.
        OverflowBlock* pxPrevious = m_pxOverflow->m_pxPrevious;
        std::free(m_pxOverflow);
        m_pxOverflow = pxPrevious;
    }
    m_uOverflowAskedFor = 0;
}

void Tolva_Physics_MemoryPool::Empty()
{
    if (m_pxOverflow != nullptr)
    {
        // Room for twice what the crowded pass asked for, so that a growing
        // scene does not overflow again at once.
        const size_t uAskedFor = GetAskedFor();
        // The total must be taken before this call, which resets the overflow count. If a pass
        // asked for 200000 bytes of a 131072-byte arena, the size doubles until it reaches 400000
        // or more, giving 524288.
        FreeOverflow();
        size_t uNewSize = m_uSize ? m_uSize : Tolva_Physics_Island::uARENA_SIZE;
        while (uNewSize < 2 * uAskedFor)
            uNewSize *= 2;
        Resize(uNewSize);
        Tolva_CommandConsole::Printf("Physics: a step's islands needed %u bytes; the island arena grows to %u",
                                     static_cast<unsigned>(uAskedFor), static_cast<unsigned>(m_uSize));
    }
    m_uUsed = 0;
}

void Tolva_Physics_MemoryPool::Resize(size_t uSize)
{
    // Everything handed out earlier is invalid after this call, even when the new block cannot be
    // had: the old block is then kept but restarts from its beginning.
    FreeOverflow();
    unsigned char* pucNew = static_cast<unsigned char*>(std::malloc(uSize));
    m_uUsed = 0;
    if (pucNew == nullptr)
        return;
    std::free(m_pucStart);
    m_pucStart = pucNew;
    m_uSize = uSize;
}

Tolva_Physics_MemoryPool& Tolva_Physics_Island::GetArena()
{
    // Built on first use, and only one per process. Allocate itself takes no lock, so calls that
    // may allocate must not overlap.
    static Tolva_Physics_MemoryPool s_xMemory(uARENA_SIZE);
    return s_xMemory;
}

void Tolva_Physics_Island::EmptyArena()
{
    // The island list is dropped together with the memory its islands live in; keeping the head
    // would leave it pointing into space about to be reused.
    GetArena().Empty();
    s_pxFirstIsland = nullptr;
}

Tolva_Physics_Island* Tolva_Physics_Island::Create()
{
    Tolva_Physics_Island* pxIsland = Tolva_Physics_Island_Local::NewNode<Tolva_Physics_Island>();
    if (pxIsland == nullptr)
        return nullptr;
    pxIsland->m_pxNextIsland = s_pxFirstIsland;
    s_pxFirstIsland = pxIsland;
    return pxIsland;
}

// The node is obtained before anything is changed, so a failure leaves list, count and the body's
// island link as they were. The body is not checked for membership, so callers add it once.
bool Tolva_Physics_Island::AddBody(Tolva_Physics_RigidBodyInstance* pxBody)
{
    Tolva_Physics_Island_BodyNode* pxNode = Tolva_Physics_Island_Local::NewNode<Tolva_Physics_Island_BodyNode>();
    if (pxNode == nullptr)
        return false;
    pxNode->m_pxBody = pxBody;
    pxNode->m_pxNext = m_pxBodies;
    m_pxBodies = pxNode;
    ++m_uBodyCount;
    pxBody->SetIsland(this);
    return true;
}

// The body count is left alone because it counts list nodes; the flag tells readers that the list
// does not cover every member.
void Tolva_Physics_Island::JoinWithoutNode(Tolva_Physics_RigidBodyInstance* pxBody)
{
    pxBody->SetIsland(this);
    m_ucBodiesOffList = 1;
}

bool Tolva_Physics_Island::AddPairing(Tolva_Physics_Pairing* pxPairing, uint64_t uIdentifier)
{
    // Constant-time push with no duplicate check; repeated identifiers remain until SortPairings
    // removes them.
    if (s_bPairingOrderDeferred)
    {
        Tolva_Physics_Island_PairingNode* pxNode = Tolva_Physics_Island_Local::NewNode<Tolva_Physics_Island_PairingNode>();
        if (pxNode == nullptr)
            return false;
        *pxNode = {pxPairing, m_pxPairings, uIdentifier};
        m_pxPairings = pxNode;
        return true;
    }
    // Stops at the first identifier not smaller than the new one, which is both the insertion
    // point and the only place a duplicate can be, provided the list is already ascending.
    Tolva_Physics_Island_PairingNode** ppxLink = &m_pxPairings;
    while (*ppxLink != nullptr && (*ppxLink)->m_uIdentifier < uIdentifier)
        ppxLink = &(*ppxLink)->m_pxNext;
    if (*ppxLink != nullptr && (*ppxLink)->m_uIdentifier == uIdentifier)
        return true;
    Tolva_Physics_Island_PairingNode* pxNode = Tolva_Physics_Island_Local::NewNode<Tolva_Physics_Island_PairingNode>();
    if (pxNode == nullptr)
        return false;
    pxNode->m_pxPairing = pxPairing;
    pxNode->m_uIdentifier = uIdentifier;
    pxNode->m_pxNext = *ppxLink;
    *ppxLink = pxNode;
    return true;
}

void Tolva_Physics_Island::AssignSameIsland(Tolva_Physics_RigidBodyInstance* pxFirst,
                                            Tolva_Physics_RigidBodyInstance* pxSecond)
{
    // Keeps static and externally controlled bodies out, so two stacks resting on the same floor
    // are not fused into one island through it.
    const auto Joins = [](const Tolva_Physics_RigidBodyInstance* pxBody) {
        return !pxBody->IsStatic() && !pxBody->IsExternallyControlled();
    };
    const auto Join = [](Tolva_Physics_Island* pxIsland, Tolva_Physics_RigidBodyInstance* pxBody) {
        if (!pxIsland->AddBody(pxBody))
            pxIsland->JoinWithoutNode(pxBody);
    };
    Tolva_Physics_Island* const pxFirstIsland = pxFirst->GetIsland();
    Tolva_Physics_Island* const pxSecondIsland = pxSecond->GetIsland();
    if (pxFirstIsland && pxSecondIsland)
    {
        // Also reached when both bodies already share an island, where MergeIsland returns at
        // once.
        pxFirstIsland->MergeIsland(pxSecondIsland);
        return;
    }
    if (pxFirstIsland || pxSecondIsland)
    {
        Tolva_Physics_RigidBodyInstance* const pxLone = pxFirstIsland ? pxSecond : pxFirst;
        if (Joins(pxLone))
            Join(pxFirstIsland ? pxFirstIsland : pxSecondIsland, pxLone);
        return;
    }
    // The island is created before either body is tested, so it stays in the island list empty
    // when neither may join.
    Tolva_Physics_Island* const pxIsland = Create();
    if (pxIsland == nullptr)
        return;
    if (Joins(pxFirst))
        Join(pxIsland, pxFirst);
    if (Joins(pxSecond))
        Join(pxIsland, pxSecond);
}

Tolva_Physics_Island* Tolva_Physics_Island::AssignSameIsland(Tolva_Physics_RigidBodyInstance* pxFirst,
                                                             Tolva_Physics_RigidBodyInstance* pxSecond,
                                                             Tolva_Physics_Pairing* pxPairing)
{
    AssignSameIsland(pxFirst, pxSecond);
    // Read back only after the join, since a merge or a new island changes the links. The second
    // body is consulted for cases where the first is one that joins no island.
    Tolva_Physics_Island* const pxIsland = pxFirst->GetIsland() ? pxFirst->GetIsland() : pxSecond->GetIsland();
    if (pxIsland && pxPairing)
        pxIsland->AddPairing(pxPairing, pxPairing->GetOrderKey());
    return pxIsland;
}

bool Tolva_Physics_Island::AddOneBodyConstraint(Tolva_Physics_Constraint* pxConstraint)
{
    return Tolva_Physics_Island_Local::AddConstraintNode(m_pxOneBodyConstraints, pxConstraint);
}

bool Tolva_Physics_Island::AddTwoBodyConstraint(Tolva_Physics_Constraint* pxConstraint)
{
    return Tolva_Physics_Island_Local::AddConstraintNode(m_pxTwoBodyConstraints, pxConstraint);
}

void Tolva_Physics_Island::MergeIsland(Tolva_Physics_Island* pxOther)
{
    if (pxOther == nullptr || pxOther == this)
        return;
    // Links are redirected while the other's lists are still its own; after the appends below its
    // heads are null and these loops would visit nothing.
    for (Tolva_Physics_Island_BodyNode* pxNode = pxOther->m_pxBodies; pxNode; pxNode = pxNode->m_pxNext)
        pxNode->m_pxBody->SetIsland(this);
    if (s_pfnSetRagdollIsland != nullptr)
        for (Tolva_Physics_Island_RagdollNode* pxNode = pxOther->m_pxRagdolls; pxNode; pxNode = pxNode->m_pxNext)
            s_pfnSetRagdollIsland(pxNode->m_pxRagdoll, this);
    Tolva_Physics_Island_Local::AppendList(m_pxBodies, pxOther->m_pxBodies);
    Tolva_Physics_Island_Local::AppendList(m_pxRagdolls, pxOther->m_pxRagdolls);
    Tolva_Physics_Island_Local::AppendList(m_pxOneBodyConstraints, pxOther->m_pxOneBodyConstraints);
    Tolva_Physics_Island_Local::AppendList(m_pxTwoBodyConstraints, pxOther->m_pxTwoBodyConstraints);

    if (s_bPairingOrderDeferred)
    {
        // The other's first, as they are: SortPairings orders them.
        Tolva_Physics_Island_Local::AppendList(pxOther->m_pxPairings, m_pxPairings);
        m_pxPairings = pxOther->m_pxPairings;
        pxOther->m_pxPairings = nullptr;
    }
    else
        Tolva_Physics_Island_Local::MergeByIdentifier(m_pxPairings, pxOther->m_pxPairings);

    m_uBodyCount += pxOther->m_uBodyCount;
    pxOther->m_uBodyCount = 0;
    m_ucWoken = (m_ucWoken | pxOther->m_ucWoken) ? 1 : 0;
    pxOther->m_ucWoken = 0;
    m_ucKeptNotices = (m_ucKeptNotices | pxOther->m_ucKeptNotices) ? 1 : 0;
    pxOther->m_ucKeptNotices = 0;
}

void Tolva_Physics_Island::SortPairings()
{
    bool bInOrder = true;
    unsigned int uCount = 0;
    // The comparison is strict, so a repeated identifier also counts as out of order. Counting
    // goes on after the first disorder because the length picks the sorting method.
    for (const Tolva_Physics_Island_PairingNode* pxNode = m_pxPairings; pxNode; pxNode = pxNode->m_pxNext, ++uCount)
        bInOrder = bInOrder && (!pxNode->m_pxNext || pxNode->m_uIdentifier < pxNode->m_pxNext->m_uIdentifier);
    if (bInOrder)
        return;
    if (uCount <= Tolva_Physics_Island_Local::uSHORT_PAIRING_LIST)
    {
        Tolva_Physics_Island_Local::InsertionSortByIdentifier(m_pxPairings);
        return;
    }
    // Kept at the largest list seen on this thread.
    thread_local std::vector<Tolva_Physics_Island_PairingNode*> tl_apxNodes;
    tl_apxNodes.clear();
    for (Tolva_Physics_Island_PairingNode* pxNode = m_pxPairings; pxNode; pxNode = pxNode->m_pxNext)
        tl_apxNodes.push_back(pxNode);
    Tolva_Physics_Island_Local::RadixSortByIdentifier(tl_apxNodes);
    Tolva_Physics_Island_PairingNode** ppxTail = &m_pxPairings;
    for (size_t i = 0; i < tl_apxNodes.size(); ++i)
    {
        // Equal identifiers are adjacent after the sort, so comparing with the previous entry
        // drops all but the first of a run, even when that entry was itself dropped.
        if (i != 0 && tl_apxNodes[i]->m_uIdentifier == tl_apxNodes[i - 1]->m_uIdentifier)
            continue;
        *ppxTail = tl_apxNodes[i];
        ppxTail = &tl_apxNodes[i]->m_pxNext;
    }
    *ppxTail = nullptr;
}

void Tolva_Physics_Island::Test_Reset()
{
    // Resize also frees overflow blocks, so the emptying that follows finds none and does not grow
    // the arena again. That call is still needed to clear the island list.
    if (GetArena().GetSize() != uARENA_SIZE)
        GetArena().Resize(uARENA_SIZE);
    EmptyArena();
    s_pfnSetRagdollIsland = nullptr;
    s_bPairingOrderDeferred = false;
}
