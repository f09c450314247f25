/*
 * Picks a behaviour tree for a squad member from its AI type and leaves it as the pending tree on
 * the member's brain. The tree array is filled either by Activate, from the node's params, or by
 * ReadFromChunkStream, from a saved record, and ChooseTree reads it without caring which. Update
 * does its work in a single pass: it passes one target or each squad member to
 * PushBtToActorIfNeeded, which decides whether to ask, and then finishes the node.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SetMemberBT.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SquadMember.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Squad/ZT_BehaviourParams_BTA_SetMemberBT.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReaction.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_Behaviour_BTA_SetMemberBT_Local
{
using Params = ZT_BehaviourParams_BTA_SetMemberBT;

// Pairs an AI type hash with an index into m_auTrees, not with a tree hash, so the table stays
// constant while the trees vary per node.
struct TypeTree
{
    unsigned int uAIType;
    unsigned int uTree;
};
constexpr TypeTree kaxTypeTrees[] = {
    {0x05E10C30u, Params::TREE_GRUNT},          // "Grunt"
    {0x05C1F693u, Params::TREE_ELITE},          // "Elite"
    {0xCA7CD4EFu, Params::TREE_SNIPER},         // "Sniper"
    {0x4280FE06u, Params::TREE_ROCKET_MAN},
    {0xA3B09936u, Params::TREE_OFFICER},        // "Officer"
    {0x05E8F0C7u, Params::TREE_HEAVY},          // "Heavy"
    {0x89F5297Du, Params::TREE_SPOTTER},
    {0xA7F4119Fu, Params::TREE_RADIO_OPERATOR},
    {0x46DCA94Au, Params::TREE_PARTISAN},       // "Partisan"
    {0x0001C81Du, Params::TREE_VIP},
};
} // namespace ZT_Behaviour_BTA_SetMemberBT_Local

namespace SetMemberLocal = ZT_Behaviour_BTA_SetMemberBT_Local;

bool ZT_Behaviour_BTA_SetMemberBT::Activate()
{
    // The base runs first and its result is returned on both paths; params that are absent or of
    // another type leave the trees, target and switches as they were.
    bool const bActivated = Kovo_Behaviour_BTA_Base::Activate();
    auto const* const pxParams = GetParamsAs<ZT_BehaviourParams_BTA_SetMemberBT>();
    if (!pxParams || !pxParams->IsBaseOrDerivativeOf(kuTypeID))
        return bActivated;
    // The params' tree array must use the same index order as m_auTrees. An entry that does not
    // resolve keeps its earlier value, which is 0 in a new node.
    for (unsigned int u = 0; u < kuNumTrees; ++u)
    {
        Tolva_Hash_ID_Wrapper xTree;
        if (Resolve(pxParams->m_axTrees[u], xTree))
            m_auTrees[u] = xTree.m_uHash;
    }
    // This has to follow the loop, which is what sets the Officer tree. If that is 0 as well,
    // ChooseTree later falls back to the default.
    if (m_auTrees[SetMemberLocal::Params::TREE_VIP] == 0)
        m_auTrees[SetMemberLocal::Params::TREE_VIP] = m_auTrees[SetMemberLocal::Params::TREE_OFFICER];
    Tolva_GuidAndUserData xTarget;
    Tolva_Guid_Wrapper xTargetGuid;
    // The target may be held as a guid with user data or as a plain guid, so both forms are tried.
    // If neither resolves, the previous guid stays.
    if (Resolve(pxParams->m_xTarget, xTarget))
        m_uTargetGuid = xTarget.m_uGuid;
    else if (Resolve(pxParams->m_xTarget, xTargetGuid))
        m_uTargetGuid = xTargetGuid.m_uGuid;
    m_bReactionOverride = pxParams->m_bReactionOverride;
    m_bAllMembers = pxParams->m_bAllMembers;
    return bActivated;
}

void ZT_Behaviour_BTA_SetMemberBT::Update(float)
{
    // An actor that is not found arrives as null and is ignored by PushBtToActorIfNeeded.
    if (!m_bAllMembers)
        PushBtToActorIfNeeded(ZT_ServerEntity_Actor::FindActor(m_uTargetGuid));
    else if (ZT_ServerEntity_Squad const* const pxSquad = ZT_ServerEntity_Squad::FindSquad(GetBrain().GetOwnerGuid()))
    {
        for (unsigned int u = 0; u < pxSquad->GetNumMembers(); ++u)
            if (ZT_SquadMember const* const pxMember = pxSquad->GetMember(u))
                PushBtToActorIfNeeded(pxMember->GetActor());
    }
    // Finishes even when no squad, target or brain was found, so the node never waits for one to
    // appear.
    SetFinished(true);
}

unsigned int ZT_Behaviour_BTA_SetMemberBT::ChooseTree(unsigned int uAITypeHash) const
{
    // Type hashes in the table are distinct, so at most one row matches. An Elite member whose
    // Elite slot is 0 ends up with the default tree, just like a type with no row; the result is 0
    // only when the default is 0 too.
    unsigned int uTree = 0;
    for (SetMemberLocal::TypeTree const& rxRow : SetMemberLocal::kaxTypeTrees)
        if (rxRow.uAIType == uAITypeHash)
            uTree = m_auTrees[rxRow.uTree];
    return uTree != 0 ? uTree : m_auTrees[SetMemberLocal::Params::TREE_DEFAULT];
}

void ZT_Behaviour_BTA_SetMemberBT::PushBtToActorIfNeeded(ZT_ServerEntity_Actor* pxActor)
{
    Kovo_Project_Brain* const pxBrain = pxActor ? pxActor->GetProjectBrain() : nullptr;
    if (!pxBrain)
        return;
    if (pxBrain->GetReactionMap().GetNumRunningReactions() >= 1 && !m_bReactionOverride)
        return;
    if (pxActor->GetPassengerState() == ZT_PASSENGER_STATE_DISMOUNTING)
        return;
    unsigned int const uRequested = pxBrain->GetPendingTree();
    Kovo_Behaviour const* const pxTop = pxBrain->GetTopBehaviour();
    // A brain with no top behaviour counts as running tree 0, so any non-zero choice differs from
    // it.
    unsigned int const uCurrent = pxTop ? pxTop->GetBTHashID() : 0u;
    unsigned int const uChosen = ChooseTree(pxBrain->GetNodeMatchingHash());
    if (uChosen != uCurrent && uChosen != uRequested)
        pxBrain->SetPendingTree(uChosen, false);
}

// Reads what follows the Grunt tree and the override, for version 1 and up. Version 1 takes 6
// words, version 5 takes 8 (four trees, three added ones, the default) and version 7 takes 10. A
// short read returns false at once, and trees already read keep their new values.
bool ZT_Behaviour_BTA_SetMemberBT::ReadTrees(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    using P = SetMemberLocal::Params;
    unsigned int uDropped = 0;
    if (uVersion <= 2)
    {
        if (!rxIn.Read(uDropped) || !rxIn.Read(m_auTrees[P::TREE_ELITE]) || !rxIn.Read(uDropped))
            return false;
        for (unsigned int const uTree : {P::TREE_SNIPER, P::TREE_ROCKET_MAN, P::TREE_OFFICER})
            if (!rxIn.Read(m_auTrees[uTree]))
                return false;
    }
    else
    {
        for (unsigned int const uTree : {P::TREE_ELITE, P::TREE_SNIPER, P::TREE_ROCKET_MAN, P::TREE_OFFICER})
            if (!rxIn.Read(m_auTrees[uTree]))
                return false;
    }
    // Heavy from 4, 0x89F5297D and radio operator from 5, Partisan from 6, VIP from 7.
    struct Added
    {
        unsigned int uFrom;
        unsigned int uTree;
    };
    // Rows must stay in stream order, because each one that applies consumes the next word.
    constexpr Added kaxAdded[] = {{4, P::TREE_HEAVY}, {5, P::TREE_SPOTTER}, {5, P::TREE_RADIO_OPERATOR},
                                  {6, P::TREE_PARTISAN}, {7, P::TREE_VIP}};
    for (Added const& rxAdded : kaxAdded)
        if (uVersion >= rxAdded.uFrom && !rxIn.Read(m_auTrees[rxAdded.uTree]))
            return false;
    // The default comes last in the stream whatever the version, so it is read after the added
    // trees.
    return uVersion < 2 || rxIn.Read(m_auTrees[P::TREE_DEFAULT]);
}

bool ZT_Behaviour_BTA_SetMemberBT::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using P = SetMemberLocal::Params;
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuRecordVersion, uVersion); eStart != READ_ON)
    {
        // A skipped record returns true with the trees untouched; any other early stop returns
        // false.
        if (eStart == READ_SKIP)
            Tolva_CommandConsole::Printf("Set-member-tree node: version %u is not read (at most %u)", uVersion, kuRecordVersion);
        return eStart == READ_SKIP;
    }
    Tolva_RecordReader xIn(rxStream);
    // The short-circuit order is the stream order. Version 0 ends after the override, so ReadTrees
    // is not called for it.
    if (!xIn.Read(m_auTrees[P::TREE_GRUNT]) || !xIn.ReadBool(m_bReactionOverride) || (uVersion > 0 && !ReadTrees(xIn, uVersion)))
    {
        Tolva_CommandConsole::Printf("Set-member-tree node (version %u) is cut short", uVersion);
        return false;
    }
    // The fills copy slots read above, so they must come after the read. A version 5 record keeps
    // its own two trees here, then takes Partisan from Grunt and VIP from Officer. Heavy has no
    // fill: in a new node a version 3 record leaves it 0, which means the default tree.
    if (uVersion <= 4)
    {
        m_auTrees[P::TREE_SPOTTER] = m_auTrees[P::TREE_GRUNT];
        m_auTrees[P::TREE_RADIO_OPERATOR] = m_auTrees[P::TREE_GRUNT];
    }
    if (uVersion <= 5)
        m_auTrees[P::TREE_PARTISAN] = m_auTrees[P::TREE_GRUNT];
    if (uVersion <= 6)
        m_auTrees[P::TREE_VIP] = m_auTrees[P::TREE_OFFICER];
    return true;
}

void ZT_Behaviour_BTA_SetMemberBT::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    using P = SetMemberLocal::Params;
    WriteActionRecord(rxStream, kuRecordVersion);
    rxStream << m_auTrees[P::TREE_GRUNT] << m_bReactionOverride;
    // Relies on the indices from Elite to VIP being consecutive and in record order; renumbering
    // them would change the saved layout. The target and the all-members switch are not written,
    // as they come from Activate.
    for (unsigned int u = P::TREE_ELITE; u <= P::TREE_VIP; ++u)
        rxStream << m_auTrees[u];
    rxStream << m_auTrees[P::TREE_DEFAULT];
}
