/*
 * Steers an actor's behaviour trees from a reaction graph, by writing tree hashes into brain
 * properties or by asking the brain to pause. The nodes look the brain up afresh by owner guid, so
 * neither keeps a pointer to it. The push node writes its request on entry, then compares the
 * pending and top hashes at each update to wait, ask again or finish. The pause node repeats its
 * call until the brain accepts it.
 */
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReactionFlowGraph_Nodes.h"

#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

namespace ZT_AIReactionFlowGraph_Nodes_Local
{
namespace
{
// The tree hash a property holds; false when it holds no hash.
bool ReadTreeHash(Kovo_Project_Brain const& rxBrain, unsigned int uProperty, unsigned int& ruHash)
{
    Tolva_Any_Type xValue;
    if (!rxBrain.GetProperty(uProperty, xValue, Tolva_Any_Type::s_xEmpty))
        return false;
    Tolva_Hash_ID_Wrapper const* const pxHash = xValue.GetValuePointer<Tolva_Hash_ID_Wrapper>();
    if (!pxHash)
        return false;
    ruHash = pxHash->m_uHash;
    return true;
}
} // namespace
} // namespace ZT_AIReactionFlowGraph_Nodes_Local

Tolva_Any_Type ZT_AIReaction_TreeHashValue(unsigned int uTreeHash)
{
    Tolva_Any_Type xValue;
    xValue = Tolva_Hash_ID_Wrapper{uTreeHash, Kovo_Project_Brain::kuBehaviourTreeKind};
    return xValue;
}

// Linear walk over the storage. Null entries are skipped, and a brain with the right guid but
// another type does not end the search, so a later Kovo_Project_Brain of the same owner is still
// found.
Kovo_Project_Brain* ZT_AIReaction_FindBrain(unsigned int uOwnerGuid)
{
    for (unsigned int u = 0; u < Kovo_Brain_StorageSystem::GetNumBrains(); ++u)
    {
        Kovo_Brain* const pxBrain = Kovo_Brain_StorageSystem::GetBrain(u);
        if (pxBrain && pxBrain->GetOwnerGuid() == uOwnerGuid)
            if (Kovo_Project_Brain* const pxActorBrain = dynamic_cast<Kovo_Project_Brain*>(pxBrain))
                return pxActorBrain;
    }
    return nullptr;
}

// ---- Push tree ------------------------------------------------------------------

void ZT_AIReactionFlowGraph_PushBTNode::Request(Kovo_Project_Brain& rxBrain) const
{
    using namespace ZT_AIReactionFlowGraph_Nodes_Local;
    // Both properties get the same hash: OnUpdateNode reads the pending one back to see whether
    // the request still stands, and the override is the one cleared later.
    Tolva_Any_Type const xTree = ZT_AIReaction_TreeHashValue(m_uTreeHash);
    rxBrain.SetProperty(kuPendingTreeProperty, xTree, Tolva_Any_Type::s_xEmpty);
    rxBrain.SetProperty(kuTreeOverrideProperty, xTree, Tolva_Any_Type::s_xEmpty);
}

void ZT_AIReactionFlowGraph_PushBTNode::OnEnterNode()
{
    // A push left from an earlier visit would make OnUpdateNode finish where it should still ask
    // again.
    m_bPushed = false;
    Kovo_Project_Brain* const pxBrain = ZT_AIReaction_FindBrain(GetOwnerGuid());
    if (!pxBrain)
    {
        Finish(-1);
        return;
    }
    Request(*pxBrain);
    pxBrain->RequestBehaviourUpdate();
    if (!m_bWaitWhileRunning && !m_bRequestAgain)
        Finish(-1);
}

void ZT_AIReactionFlowGraph_PushBTNode::OnUpdateNode()
{
    using namespace ZT_AIReactionFlowGraph_Nodes_Local;
    Kovo_Project_Brain* const pxBrain = ZT_AIReaction_FindBrain(GetOwnerGuid());
    if (!pxBrain)
    {
        Finish(-1);
        return;
    }
    unsigned int uPending = 0, uTop = 0;
    if (!ReadTreeHash(*pxBrain, kuPendingTreeProperty, uPending) || !ReadTreeHash(*pxBrain, kuTopTreeProperty, uTop))
        return;
    // The order of these cases matters: top is tested before pending, so a running tree is noted
    // even while pending still holds its hash. With tree 7 and both switches set, pending 7 and
    // top 3 waits; top 7 sets m_bPushed; pending 4 and top 3 then finishes, while the same pair
    // before any push asks again.
    if (m_bPushed && !m_bWaitWhileRunning)
        Finish(-1);
    else if (uTop == m_uTreeHash)
    {
        // The brain runs the tree now: the override has done its work.
        m_bPushed = true;
        pxBrain->SetProperty(kuTreeOverrideProperty, ZT_AIReaction_TreeHashValue(0), Tolva_Any_Type::s_xEmpty);
    }
    else if (uPending == m_uTreeHash)
    {
        // Still waiting for the brain to take it.
    }
    else if (m_bPushed || !m_bRequestAgain)
        Finish(-1);
    else
        Request(*pxBrain);
}

// Covers a node left before the brain took the tree: the override would otherwise still hold this
// node's request.
void ZT_AIReactionFlowGraph_PushBTNode::OnExitNode()
{
    using namespace ZT_AIReactionFlowGraph_Nodes_Local;
    if (Kovo_Project_Brain* const pxBrain = ZT_AIReaction_FindBrain(GetOwnerGuid()))
        pxBrain->SetProperty(kuTreeOverrideProperty, ZT_AIReaction_TreeHashValue(0), Tolva_Any_Type::s_xEmpty);
}

bool ZT_AIReactionFlowGraph_PushBTNode::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0;
    if (!ReadVersionAndBase(rxReader, kiRecordVersion, iVersion))
        return false;
    if (!rxReader.Read(m_uTreeHash) || !rxReader.ReadBool(m_bWaitWhileRunning))
        return false;
    // A version 0 record leaves these two as they are, true and false in a new node. The saved
    // m_bPushed lets a restored node finish once its tree has left the top, instead of asking for
    // it again.
    if (iVersion >= 1 && (!rxReader.ReadBool(m_bRequestAgain) || !rxReader.ReadBool(m_bPushed)))
        return false;
    return true;
}

void ZT_AIReactionFlowGraph_PushBTNode::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteVersionAndBase(rxStream, kiRecordVersion);
    rxStream << m_uTreeHash << m_bWaitWhileRunning << m_bRequestAgain << m_bPushed;
}

// ---- Pause tree -----------------------------------------------------------------

void ZT_AIReactionFlowGraph_PauseBTNode::TryPause()
{
    // With no brain nothing happens and the next update tries again, unlike the push node, which
    // finishes.
    Kovo_Project_Brain* const pxBrain = ZT_AIReaction_FindBrain(GetOwnerGuid());
    if (pxBrain && pxBrain->PauseBT(m_bPause, m_bSecondSwitch))
        Finish(-1);
}

bool ZT_AIReactionFlowGraph_PauseBTNode::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0;
    if (!ReadVersionAndBase(rxReader, kiRecordVersion, iVersion) || !rxReader.ReadBool(m_bPause))
        return false;
    // Set before the version test, so a version 0 record does not leave an older value behind.
    m_bSecondSwitch = false;
    return iVersion < 1 || rxReader.ReadBool(m_bSecondSwitch);
}

void ZT_AIReactionFlowGraph_PauseBTNode::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteVersionAndBase(rxStream, kiRecordVersion);
    rxStream << m_bPause << m_bSecondSwitch;
}
