/*
 * Implements the tree of behaviours that a brain runs: linking, searching, walking, messages,
 * blackboard lookup and saving. Each node holds its first child, next sibling and parent, and the
 * brain creates and destroys the nodes. The Do... methods walk the tree and decide by the flags
 * which nodes are reached, then call the virtual slot of the same name, which derived classes
 * override. Activation, unpausing and messages go from parent to children, while pausing,
 * deactivation and updates go from children to parent. Records are written children first and read
 * back in the same order.
 */
#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"

#include "Project/Kovo/Behaviour/Kovo_BehaviourParams.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace Kovo_Behaviour_Local
{
namespace
{
// The bytes of the smallest child tree record: marker, type and count.
constexpr unsigned int kuMinChildRecordBytes = 12;

// Bits 0 to 3 of an old (version 1) flags word, in today's places.
unsigned int ConvertOldFlags(unsigned int uOld, unsigned int uCurrent)
{
    unsigned int uNew = 0;
    // An old word of 0x19 (0x01, 0x08 and 0x10) becomes active, finished and failed. The old bit
    // 0x04 has no counterpart here and is dropped.
    if (uOld & 0x01)
        uNew |= Kovo_Behaviour::kuFlagActive;
    if (uOld & 0x02)
        uNew |= Kovo_Behaviour::kuFlagPaused;
    if (uOld & 0x08)
        uNew |= Kovo_Behaviour::kuFlagFinished;
    if (uOld & 0x10)
        uNew |= Kovo_Behaviour::kuFlagFailed;
    // The low four bits of the current word give way to the converted ones and the higher bits
    // stay: a current 0x35 contributes 0x30.
    return (uCurrent & ~0x0Fu) | uNew;
}
} // namespace
} // namespace Kovo_Behaviour_Local

// The ID is taken afresh for each node and is not part of the base record, so a tree that is read
// back has new IDs.
Kovo_Behaviour::Kovo_Behaviour(unsigned int uTypeID, Kovo_Brain& rxBrain)
    : m_uUniqueID(Kovo_Brain::TakeNextBehaviourID()), m_rxBrain(rxBrain), m_uTypeID(uTypeID)
{
}

Kovo_Behaviour::~Kovo_Behaviour()
{
    // Children go back to the brain one by one, so the brain has to be usable for as long as its
    // behaviours are being destroyed. The node does not unlink itself from its parent; that has to
    // happen before.
    DestroyAllChildren();
}

// -------------------------------------------------------------------------
// Base slots.

bool Kovo_Behaviour::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
        return false;
    // An unknown version is not an error: the node keeps its present flags and the read counts as
    // a success. False is kept for a record that ends too early.
    if (uVersion < 1 || uVersion > kuRecordVersion)
        return true;
    unsigned int uFlags = 0;
    if (!xIn.Read(uFlags))
        return false;
    // A version 1 word is merged into the present flags; a later one replaces them entirely.
    m_uFlags = uVersion == 1 ? Kovo_Behaviour_Local::ConvertOldFlags(uFlags, m_uFlags) : uFlags;
    return true;
}

void Kovo_Behaviour::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion << m_uFlags;
}

void Kovo_Behaviour::DoPause()
{
    // Goes on only when the node is active and not yet paused. A paused node ends the walk for its
    // whole subtree, so Pause is not called twice in a row.
    if ((m_uFlags & (kuFlagActive | kuFlagPaused)) != kuFlagActive)
        return;
    // Children pause before their parent and DoUnpause runs the other way round, so a parent is
    // still running while its children pause.
    for (Kovo_Behaviour* pxChild = m_pxFirstChild; pxChild; pxChild = pxChild->m_pxNextSibling)
        pxChild->DoPause();
    Pause();
}

void Kovo_Behaviour::DoUpdate(float fTimeStep)
{
    // An inactive node hides its whole subtree from the walk. Pausing is not tested here, so an
    // active node that is paused still gets the call.
    if (!(m_uFlags & kuFlagActive))
        return;
    // The next sibling is read after the child's call returns, so a child must not be unlinked or
    // destroyed during its own update. The node's own Update comes after the loop and may
    // therefore change the list of children.
    for (Kovo_Behaviour* pxChild = m_pxFirstChild; pxChild; pxChild = pxChild->m_pxNextSibling)
        pxChild->DoUpdate(fTimeStep);
    Update(fTimeStep);
}

bool Kovo_Behaviour::IsBaseOrDerivativeOf(unsigned int) const { return false; }
void Kovo_Behaviour::HandleParams(Kovo_BehaviourParams const*) {}
void Kovo_Behaviour::SetBTHashID(unsigned int) {}
unsigned int Kovo_Behaviour::GetBTHashID() const { return 0; }
unsigned int Kovo_Behaviour::GetParamsUniqueID() const { return 0; }
// Never null in the base: nodes without params share one empty object, and HandleReadParams
// recognises it by its address.
Kovo_BehaviourParams const* Kovo_Behaviour::GetParams() const { return &Kovo_BehaviourParams::s_xEmptyParams; }
Kovo_Behaviour::CanRunResult Kovo_Behaviour::CanRun() { return CANRUN_PASS; }

bool Kovo_Behaviour::Activate()
{
    // DoActivate does not set the active flag itself, so an override has to call this or set the
    // flag, or the walkers will pass the node by. A new start also wipes the finished and failed
    // results of the last one.
    m_uFlags = (m_uFlags | kuFlagActive) & ~(kuFlagPaused | kuFlagFinished | kuFlagFailed);
    return true;
}

// Finished and failed stay set, so the outcome can still be read after deactivation.
void Kovo_Behaviour::Deactivate() { m_uFlags &= ~kuFlagActive; }
bool Kovo_Behaviour::HandleMessage(Tolva_Message const*) { return false; }
void Kovo_Behaviour::Pause() { m_uFlags |= kuFlagPaused; }
void Kovo_Behaviour::Unpause() { m_uFlags &= ~kuFlagPaused; }
void Kovo_Behaviour::PostLoadInitialise() {}
void Kovo_Behaviour::ThreadedUpdate(float) {}
void Kovo_Behaviour::PerFrameUpdate(float) {}
void Kovo_Behaviour::Update(float) {}
Tolva_Blackboard* Kovo_Behaviour::GetBlackboard(unsigned int) const { return nullptr; }
bool Kovo_Behaviour::GetBlackboardVar(Tolva_Blackboard_Var_Ref const&, Tolva_Any_Type&) const { return false; }
bool Kovo_Behaviour::SetBlackboardVar(Tolva_Blackboard_Var_Ref const&, Tolva_Any_Type const&) { return false; }
bool Kovo_Behaviour::CanTerminate() const { return true; }
void Kovo_Behaviour::RequestTerminate() {}
bool Kovo_Behaviour::CanPause() const { return true; }
// ThreadedUpdate is called only for a class that returns true here.
bool Kovo_Behaviour::GetHasMultithreadedUpdate() const { return false; }

void Kovo_Behaviour::SetFinished(bool bFinished)
{
    SetFlag(kuFlagFinished, bFinished);
    // Asks the brain each time true is set, also when the node was already finished.
    if (bFinished && (m_uFlags & kuFlagUpdateOnFinish))
        m_rxBrain.RequestBehaviourUpdate();
}

// -------------------------------------------------------------------------
// Links.

void Kovo_Behaviour::LinkChild(Kovo_Behaviour* pxChild)
{
    // Appends at the end, so walks visit children in the order they were added. The pointer to a
    // pointer treats an empty list and a long one alike. The child's own sibling pointer is not
    // touched and must be null, or the nodes behind it would join the list without getting this
    // parent.
    pxChild->m_pxParent = this;
    Kovo_Behaviour** ppxEnd = &m_pxFirstChild;
    while (*ppxEnd)
        ppxEnd = &(*ppxEnd)->m_pxNextSibling;
    *ppxEnd = pxChild;
}

void Kovo_Behaviour::LinkSibling(Kovo_Behaviour* pxNode)
{
    // Goes to the end of the list from this node on. The parent of pxNode is not set here, only in
    // LinkChild.
    Kovo_Behaviour* pxLast = this;
    while (pxLast->m_pxNextSibling)
        pxLast = pxLast->m_pxNextSibling;
    pxLast->m_pxNextSibling = pxNode;
}

bool Kovo_Behaviour::Unlink(Kovo_Behaviour*& rpxHead, Kovo_Behaviour* pxNode)
{
    // ppxAt points at the link that leads to the node, either the head or the previous node's
    // sibling pointer. Removing B from A, B, C therefore writes C into A's link, and removing A
    // writes B into the head.
    for (Kovo_Behaviour** ppxAt = &rpxHead; *ppxAt; ppxAt = &(*ppxAt)->m_pxNextSibling)
        if (*ppxAt == pxNode)
        {
            *ppxAt = pxNode->m_pxNextSibling;
            // Cleared so that the node can be linked elsewhere without dragging its old siblings
            // along.
            pxNode->m_pxNextSibling = nullptr;
            return true;
        }
    return false;
}

bool Kovo_Behaviour::UnlinkChild(Kovo_Behaviour* pxChild)
{
    if (!pxChild)
        return false;
    // The node's own list is tried first and then each subtree, so the child may sit at any depth.
    // The node is only taken out, not deactivated or destroyed.
    if (Unlink(m_pxFirstChild, pxChild))
        return true;
    for (Kovo_Behaviour* pxAt = m_pxFirstChild; pxAt; pxAt = pxAt->m_pxNextSibling)
        if (pxAt->UnlinkChild(pxChild))
            return true;
    return false;
}

bool Kovo_Behaviour::UnlinkSibling(Kovo_Behaviour* pxNode)
{
    // Searches the siblings after this node; earlier ones and the node itself are not found.
    return pxNode && Unlink(m_pxNextSibling, pxNode);
}

Kovo_Behaviour* Kovo_Behaviour::UnlinkSiblingWithID(unsigned int uUniqueID)
{
    // The search and the unlink cover the same stretch of the list, so a node that was found is
    // also removed. It then belongs to the caller, who has to link it again or give it back to the
    // brain.
    Kovo_Behaviour* pxFound = GetSiblingWithID(uUniqueID);
    if (pxFound)
        Unlink(m_pxNextSibling, pxFound);
    return pxFound;
}

Kovo_Behaviour* Kovo_Behaviour::UnlinkSiblingWithType(unsigned int uTypeID)
{
    Kovo_Behaviour* pxFound = GetSiblingWithType(uTypeID);
    if (pxFound)
        Unlink(m_pxNextSibling, pxFound);
    return pxFound;
}

Kovo_Behaviour* Kovo_Behaviour::UnlinkChildWithType(Kovo_Behaviour* pxParent, unsigned int uTypeID, bool bRecursive)
{
    // A null parent yields null here, so pxParent is not used below in that case.
    Kovo_Behaviour* pxFound = GetChildWithType(pxParent, uTypeID, bRecursive);
    if (pxFound)
        pxParent->UnlinkChild(pxFound);
    return pxFound;
}

Kovo_Behaviour* Kovo_Behaviour::UnlinkChildWithID(unsigned int uUniqueID)
{
    Kovo_Behaviour* pxFound = GetChildWithID(uUniqueID);
    if (pxFound)
        UnlinkChild(pxFound);
    return pxFound;
}

unsigned int Kovo_Behaviour::GetNumChildren(bool bDirectOnly) const
{
    unsigned int uCount = 0;
    // A node with children B and C, where B has a child D, counts 2 directly and 3 in all: 1 + 1
    // for B and 1 + 0 for C.
    for (Kovo_Behaviour const* pxChild = m_pxFirstChild; pxChild; pxChild = pxChild->m_pxNextSibling)
        uCount += 1 + (bDirectOnly ? 0 : pxChild->GetNumChildren(false));
    return uCount;
}

// -------------------------------------------------------------------------
// Searches. Every search looks at all direct children before it goes into
// any subtree, so a direct child beats a deeper node that comes earlier in
// a depth-first order.

namespace Kovo_Behaviour_Local
{
namespace
{
template <class Match>
Kovo_Behaviour* FindChild(Kovo_Behaviour const* pxNode, Match const& rxMatch, bool bRecursive)
{
    // The direct children come first at each level, but each subtree is then searched to its
    // bottom before the next one. A match three levels down under the first child therefore beats
    // one two levels down under the second.
    for (Kovo_Behaviour* pxChild = pxNode->GetFirstChild(); pxChild; pxChild = pxChild->GetNextSibling())
        if (rxMatch(pxChild))
            return pxChild;
    if (bRecursive)
        for (Kovo_Behaviour* pxChild = pxNode->GetFirstChild(); pxChild; pxChild = pxChild->GetNextSibling())
            if (Kovo_Behaviour* pxFound = FindChild(pxChild, rxMatch, true))
                return pxFound;
    return nullptr;
}

template <class Match>
Kovo_Behaviour* FindSibling(Kovo_Behaviour const* pxNode, Match const& rxMatch)
{
    // Starts behind the given node, which is never its own match.
    for (Kovo_Behaviour* pxAt = pxNode->GetNextSibling(); pxAt; pxAt = pxAt->GetNextSibling())
        if (rxMatch(pxAt))
            return pxAt;
    return nullptr;
}
} // namespace
} // namespace Kovo_Behaviour_Local

Kovo_Behaviour* Kovo_Behaviour::GetChildWithType(Kovo_Behaviour const* pxNode, unsigned int uTypeID, bool bRecursive)
{
    // Accepts null, so that callers can pass a node they have not checked.
    if (!pxNode)
        return nullptr;
    return Kovo_Behaviour_Local::FindChild(
        pxNode, [uTypeID](Kovo_Behaviour const* px) { return px->m_uTypeID == uTypeID; }, bRecursive);
}

Kovo_Behaviour* Kovo_Behaviour::GetChildWithID(unsigned int uUniqueID) const
{
    // Searches all depths, as the ID belongs to one node alone.
    return Kovo_Behaviour_Local::FindChild(
        this, [uUniqueID](Kovo_Behaviour const* px) { return px->m_uUniqueID == uUniqueID; }, true);
}

Kovo_Behaviour* Kovo_Behaviour::GetChildWithParamsUniqueID(unsigned int uParamsUniqueID) const
{
    // The base answers 0 for its params' ID, so a search for 0 finds the first node without an
    // override.
    return Kovo_Behaviour_Local::FindChild(
        this, [uParamsUniqueID](Kovo_Behaviour const* px) { return px->GetParamsUniqueID() == uParamsUniqueID; }, true);
}

Kovo_Behaviour* Kovo_Behaviour::GetSiblingWithID(unsigned int uUniqueID) const
{
    return Kovo_Behaviour_Local::FindSibling(this, [uUniqueID](Kovo_Behaviour const* px) { return px->m_uUniqueID == uUniqueID; });
}

Kovo_Behaviour* Kovo_Behaviour::GetSiblingWithType(unsigned int uTypeID) const
{
    return Kovo_Behaviour_Local::FindSibling(this, [uTypeID](Kovo_Behaviour const* px) { return px->m_uTypeID == uTypeID; });
}

Kovo_Behaviour* Kovo_Behaviour::GetSiblingWithParamsUniqueID(unsigned int uParamsUniqueID) const
{
    return Kovo_Behaviour_Local::FindSibling(
        this, [uParamsUniqueID](Kovo_Behaviour const* px) { return px->GetParamsUniqueID() == uParamsUniqueID; });
}

Kovo_Behaviour* Kovo_Behaviour::GetParentWithType(unsigned int uTypeID) const
{
    // Starts at the parent, so a node does not find itself when it has the type asked for.
    for (Kovo_Behaviour* pxAt = m_pxParent; pxAt; pxAt = pxAt->m_pxParent)
        if (pxAt->m_uTypeID == uTypeID)
            return pxAt;
    return nullptr;
}

// -------------------------------------------------------------------------
// Creation and destruction.

Kovo_Behaviour* Kovo_Behaviour::CreateChildWithType(unsigned int uTypeID, Tolva_Message const* pxMessage, bool bActivate)
{
    Kovo_Behaviour* pxChild = m_rxBrain.CreateBehaviour(uTypeID);
    if (!pxChild)
        return nullptr;
    // Linked before activation, so the child can already reach its parent and ancestors in
    // Activate.
    LinkChild(pxChild);
    // DoActivate also reports false when a walked child further down fails. The new node is then
    // taken out again, so the caller gets either an activated child or null.
    if (bActivate && !pxChild->DoActivate())
    {
        UnlinkChild(pxChild);
        m_rxBrain.DestroyBehaviour(pxChild);
        return nullptr;
    }
    // DoHandleMessage ignores inactive nodes, so with bActivate false the message is lost unless
    // the node is active by other means. Whether it was handled is not reported.
    if (pxMessage)
        pxChild->DoHandleMessage(pxMessage);
    return pxChild;
}

void Kovo_Behaviour::DestroyChildWithType(unsigned int uTypeID, bool bDeactivate, bool bRecursive)
{
    // Removes one child, the first that the search finds; others of the type stay.
    Kovo_Behaviour* pxFound = GetChildWithType(this, uTypeID, bRecursive);
    if (!pxFound)
        return;
    // Deactivation comes while the node is still linked, so its Deactivate can look up its parent.
    // Unlinking comes before destruction, so the tree never holds a pointer to a destroyed node.
    if (bDeactivate)
        pxFound->DoDeactivate();
    UnlinkChild(pxFound);
    m_rxBrain.DestroyBehaviour(pxFound);
}

void Kovo_Behaviour::DestroyChildWithID(unsigned int uUniqueID, bool bDeactivate)
{
    // Finds the node at any depth, not just among the direct children, and follows the same order
    // as DestroyChildWithType.
    Kovo_Behaviour* pxFound = GetChildWithID(uUniqueID);
    if (!pxFound)
        return;
    if (bDeactivate)
        pxFound->DoDeactivate();
    UnlinkChild(pxFound);
    m_rxBrain.DestroyBehaviour(pxFound);
}

void Kovo_Behaviour::DestroyAllChildren()
{
    // Two passes: all children are deactivated while the whole tree still stands, and only then is
    // the first one destroyed. In one pass a later child could look for a sibling that is already
    // gone.
    for (Kovo_Behaviour* pxChild = m_pxFirstChild; pxChild; pxChild = pxChild->m_pxNextSibling)
        pxChild->DoDeactivate();
    DoDestroyChildren();
}

void Kovo_Behaviour::DoDestroyChildren()
{
    while (Kovo_Behaviour* pxChild = m_pxFirstChild)
    {
        // Works from the bottom up, so a child has no children left when its destructor runs
        // DestroyAllChildren.
        pxChild->DoDestroyChildren();
        // The head moves on before the child is destroyed, as its sibling pointer cannot be read
        // afterwards. No Deactivate is called here; that is left to the caller.
        m_pxFirstChild = pxChild->m_pxNextSibling;
        pxChild->m_pxNextSibling = nullptr;
        m_rxBrain.DestroyBehaviour(pxChild);
    }
}

// -------------------------------------------------------------------------
// Walkers.

bool Kovo_Behaviour::DoActivate()
{
    // An active node is a success straight away, and its children are not looked at.
    if (m_uFlags & kuFlagActive)
        return true;
    // The parent starts first. If it refuses, no child is touched.
    if (!Activate())
        return false;
    bool bAll = true;
    for (Kovo_Behaviour* pxChild = m_pxFirstChild; pxChild; pxChild = pxChild->m_pxNextSibling)
        if (IsWalkedChild(*pxChild))
            bAll = pxChild->DoActivate() && bAll; // a failing child does not stop the later ones
    // False can also mean that this node is active and only some walked child below it is not.
    return bAll;
}

void Kovo_Behaviour::DoDeactivate()
{
    if (!(m_uFlags & kuFlagActive))
        return;
    // Unpausing first gives each Pause its matching Unpause before the end, and reaches paused
    // children as well.
    if (m_uFlags & kuFlagPaused)
        DoUnpause();
    // The reverse of activation: children end before their parent. All children are visited here,
    // not just the walked ones, so one that was activated separately is ended too.
    for (Kovo_Behaviour* pxChild = m_pxFirstChild; pxChild; pxChild = pxChild->m_pxNextSibling)
        pxChild->DoDeactivate();
    Deactivate();
}

void Kovo_Behaviour::DoUnpause()
{
    if (!(m_uFlags & kuFlagPaused))
        return;
    // The parent resumes before its children. A child that is not paused ends the walk for its own
    // subtree.
    Unpause();
    for (Kovo_Behaviour* pxChild = m_pxFirstChild; pxChild; pxChild = pxChild->m_pxNextSibling)
        pxChild->DoUnpause();
}

void Kovo_Behaviour::DoPerFrameUpdate(float fTimeStep)
{
    if (!(m_uFlags & kuFlagActive))
        return;
    // The same rules as in DoUpdate: children first, and a child has to stay linked until its call
    // returns.
    for (Kovo_Behaviour* pxChild = m_pxFirstChild; pxChild; pxChild = pxChild->m_pxNextSibling)
        pxChild->DoPerFrameUpdate(fTimeStep);
    PerFrameUpdate(fTimeStep);
}

void Kovo_Behaviour::DoThreadedUpdate(float fTimeStep)
{
    if (!(m_uFlags & kuFlagActive))
        return;
    for (Kovo_Behaviour* pxChild = m_pxFirstChild; pxChild; pxChild = pxChild->m_pxNextSibling)
        pxChild->DoThreadedUpdate(fTimeStep);
    // A node that does not ask for the call is skipped, but its children have already been walked
    // and may have had theirs.
    if (GetHasMultithreadedUpdate())
        ThreadedUpdate(fTimeStep);
}

void Kovo_Behaviour::DoPostLoadInitialise()
{
    // The active flag is not tested, so inactive nodes are initialised as well. Children go first,
    // so a parent can count on theirs being done.
    for (Kovo_Behaviour* pxChild = m_pxFirstChild; pxChild; pxChild = pxChild->m_pxNextSibling)
        pxChild->DoPostLoadInitialise();
    PostLoadInitialise();
}

bool Kovo_Behaviour::DoHandleMessage(Tolva_Message const* pxMessage)
{
    // An inactive node hears nothing and neither do its children, however active they are.
    if (!(m_uFlags & kuFlagActive))
        return false;
    // The node itself hears the message first. A child that it creates while handling it is
    // already in the list when the walk below begins, so that child can receive the same message.
    bool bHandled = HandleMessage(pxMessage);
    // Every walked child hears the message, also after one has handled it.
    for (Kovo_Behaviour* pxChild = m_pxFirstChild; pxChild; pxChild = pxChild->m_pxNextSibling)
        if (IsWalkedChild(*pxChild))
            bHandled = pxChild->DoHandleMessage(pxMessage) || bHandled;
    return bHandled;
}

void Kovo_Behaviour::DoRequestTerminate()
{
    if (!(m_uFlags & kuFlagActive))
        return;
    // This only passes the wish on. Whether the tree is ready to end is asked separately through
    // DoCanBeTerminated.
    RequestTerminate();
    for (Kovo_Behaviour* pxChild = m_pxFirstChild; pxChild; pxChild = pxChild->m_pxNextSibling)
        pxChild->DoRequestTerminate();
}

bool Kovo_Behaviour::DoCanBe(bool (Kovo_Behaviour::*pfnOwnAnswer)() const) const
{
    // An inactive node has no objection, and its children are not asked.
    if (!(m_uFlags & kuFlagActive))
        return true;
    // A finished node is not asked for its own answer, but its children still are: one active,
    // unfinished child that says no makes the whole answer no. The call through the member pointer
    // is virtual, so overrides are used.
    if (!(m_uFlags & kuFlagFinished) && !(this->*pfnOwnAnswer)())
        return false;
    for (Kovo_Behaviour const* pxChild = m_pxFirstChild; pxChild; pxChild = pxChild->m_pxNextSibling)
        if (!pxChild->DoCanBe(pfnOwnAnswer))
            return false;
    return true;
}

bool Kovo_Behaviour::DoCanBeTerminated() const { return DoCanBe(&Kovo_Behaviour::CanTerminate); }
bool Kovo_Behaviour::DoCanBePaused() const { return DoCanBe(&Kovo_Behaviour::CanPause); }

// -------------------------------------------------------------------------
// Blackboards.

Tolva_Blackboard* Kovo_Behaviour::DoGetBlackboardUp(unsigned int uNameHash) const
{
    // Begins with this node and climbs, so the nearest board of that name hides those further up.
    // The brain is asked last.
    for (Kovo_Behaviour const* pxAt = this; pxAt; pxAt = pxAt->m_pxParent)
        if (Tolva_Blackboard* pxBoard = pxAt->GetBlackboard(uNameHash))
            return pxBoard;
    return m_rxBrain.GetBlackboard(uNameHash);
}

Tolva_Blackboard* Kovo_Behaviour::DoGetBlackboardDown(unsigned int uNameHash) const
{
    // Goes through each child's subtree completely before the next child, and does not fall back
    // on the brain: null means that this subtree has no such board.
    if (Tolva_Blackboard* pxBoard = GetBlackboard(uNameHash))
        return pxBoard;
    for (Kovo_Behaviour const* pxChild = m_pxFirstChild; pxChild; pxChild = pxChild->m_pxNextSibling)
        if (Tolva_Blackboard* pxBoard = pxChild->DoGetBlackboardDown(uNameHash))
            return pxBoard;
    return nullptr;
}

bool Kovo_Behaviour::DoGetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type& rxValue) const
{
    // The nearest node that knows the variable supplies it, and the brain comes last.
    for (Kovo_Behaviour const* pxAt = this; pxAt; pxAt = pxAt->m_pxParent)
        if (pxAt->GetBlackboardVar(rxRef, rxValue))
            return true;
    return m_rxBrain.GetBlackboardVar(rxRef, rxValue);
}

bool Kovo_Behaviour::DoSetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type const& rxValue)
{
    // Climbs in the same order as DoGetBlackboardVar. The first node to accept the value ends the
    // search, so it is not stored a second time further up.
    for (Kovo_Behaviour* pxAt = this; pxAt; pxAt = pxAt->m_pxParent)
        if (pxAt->SetBlackboardVar(rxRef, rxValue))
            return true;
    return m_rxBrain.SetBlackboardVar(rxRef, rxValue);
}

// -------------------------------------------------------------------------
// Runtime tree records.

void Kovo_Behaviour::WriteTreeToChunkStream(Kovo_Behaviour const* pxNode, Tolva_Chunk_Stream& rxStream)
{
    // A node is written as marker 0, type, number of direct children, the children and finally its
    // own record. A parent with one childless child gives: 0, parent type, 1, 0, child type, 0,
    // child's record, parent's record.
    rxStream << 0u << pxNode->m_uTypeID << pxNode->GetNumChildren(true);
    for (Kovo_Behaviour const* pxChild = pxNode->m_pxFirstChild; pxChild; pxChild = pxChild->m_pxNextSibling)
        WriteTreeToChunkStream(pxChild, rxStream);
    pxNode->WriteToChunkStream(rxStream);
}

Kovo_Behaviour* Kovo_Behaviour::ReadTreeFromChunkStream(Kovo_Brain& rxBrain, Tolva_Chunk_Stream& rxStream, bool& rbOk)
{
    // The caller sets rbOk to true beforehand; with false nothing is read. The root counts as
    // level 1.
    return ReadTree(rxBrain, rxStream, rbOk, 1);
}

Kovo_Behaviour* Kovo_Behaviour::ReadTree(Kovo_Brain& rxBrain, Tolva_Chunk_Stream& rxStream, bool& rbOk, unsigned int uDepth)
{
    if (!rbOk)
        return nullptr;
    unsigned int uMarker = 0, uType = 0, uCount = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uMarker))
        {
            Tolva_CommandConsole::Printf("Behaviour tree record cut short\n");
            rbOk = false;
            return nullptr;
        }
        // Any other marker means that no node follows. That is no error by itself, so rbOk stays
        // true, but the loop below treats it as one where a child was promised.
        if (uMarker != 0)
            return nullptr;
        if (uDepth > kuMaxTreeDepth)
        {
            // Each level of the record is one level of recursion here: a
            // damaged record must not be able to exhaust the stack.
            Tolva_CommandConsole::Printf("Behaviour tree record nests deeper than %u levels\n", kuMaxTreeDepth);
            rbOk = false;
            return nullptr;
        }
        if (!xIn.Read(uType))
        {
            Tolva_CommandConsole::Printf("Behaviour tree record cut short\n");
            rbOk = false;
            return nullptr;
        }
    }
    // The node exists from here on, so each later failure returns it and does not drop it. A
    // caller that sees rbOk false may still receive a partly built tree and has to destroy it.
    Kovo_Behaviour* pxNode = rxBrain.CreateBehaviour(uType);
    if (!pxNode)
    {
        Tolva_CommandConsole::Printf("Behaviour tree record names behaviour type %u, which this brain cannot create\n", uType);
        rbOk = false;
        return nullptr;
    }
    {
        Tolva_RecordReader xIn(rxStream);
        // Checks the count before it is used: 1000 children need at least 12000 bytes. A damaged
        // count is thus refused before it can drive the loop.
        if (!xIn.Read(uCount) || !xIn.HasRoomFor(uCount, Kovo_Behaviour_Local::kuMinChildRecordBytes))
        {
            Tolva_CommandConsole::Printf("Behaviour tree record: child count %u past the bytes left\n", uCount);
            rbOk = false;
            return pxNode;
        }
    }
    for (unsigned int u = 0; u < uCount && rbOk; ++u)
    {
        Kovo_Behaviour* pxChild = ReadTree(rxBrain, rxStream, rbOk, uDepth + 1);
        // The count promised a child here, so null is a failure even when the call itself left
        // rbOk true.
        if (!pxChild)
        {
            rbOk = false;
            return pxNode;
        }
        // A child that failed halfway is linked too; rbOk then ends the loop. The whole partial
        // tree hangs from the root and can be destroyed through it.
        pxNode->LinkChild(pxChild);
    }
    // The node's own record follows its children's, so its children are already linked when an
    // override reads it.
    if (rbOk && !pxNode->ReadFromChunkStream(rxStream))
    {
        Tolva_CommandConsole::Printf("Behaviour record of type %u cut short\n", uType);
        rbOk = false;
    }
    // Left out after a failure, so params are handled only for nodes that were read in full. The
    // children had theirs handled in their own calls.
    if (rbOk)
        HandleReadParams(*pxNode);
    return pxNode;
}

void Kovo_Behaviour::HandleReadParams(Kovo_Behaviour& rxNode)
{
    // The record names the node's params by tree and id only: once it is
    // read they are found again and handled as a made node's are (after its
    // children's, as a tree is made), so the node's own settings are its
    // params' again. A node whose params are gone keeps its defaults. The
    // flags are the record's: they hold the node's state.
    Kovo_BehaviourParams const* const pxParams = rxNode.GetParams();
    if (!pxParams || pxParams == &Kovo_BehaviourParams::s_xEmptyParams)
        return;
    // HandleParams may change the flags, so the values from the record are kept aside and put back
    // afterwards.
    unsigned int const uFlags = rxNode.m_uFlags;
    rxNode.HandleParams(pxParams);
    rxNode.m_uFlags = uFlags;
}
