/*
 * Runs a squad's goal tree and lets a reaction interrupt it. StartSquadReactionBehaviour only
 * records the reaction's index; the next UpdateBehaviours activates its behaviour and pauses the
 * top tree, later calls update it, and its finish unpauses the tree. m_iCurrentReaction is the
 * switch: at SQUAD_REACTION_NONE both update methods hand over to the framework brain, otherwise
 * they drive the reaction. Both first ask the neighbours for the squad, and an absent or empty one
 * gets no behaviour update.
 */
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Squad.h"

#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Tamber4/Kovo/Behaviour/ZT_BehaviourTypes.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadAdvance.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadLocationDefend.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SetMemberBT.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadSearchSurvival.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Conditions/ZT_Behaviour_BTC_Game.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadSurprise.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadValidateLKP.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <new>

namespace ZT_Brain_Squad_Local
{
using Kind = ZT_BehaviourTypes::ActorNodeKind;
// GetBehaviourSize and CreateBehaviourHere both search this table, so a node's size and its
// construction come from one row. Row 1007 is also the reaction's type, kuSurpriseType.
constexpr Kind kaxSquadNodes[] = {
    {901, "BTC_HasThreat", 901, false, true, ZT_BUILT_NODE(ZT_Behaviour_BTC_HasThreat)},
    {1004, "BTA_SquadLocationDefend", 1004, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_SquadLocationDefend)},
    {1007, "BTA_SquadSurprise", 1007, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_SquadSurprise)},
    {1008, "BTA_SquadSearch", 1008, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_SquadSearch)},
    {1011, "BTA_SquadAdvance", 1011, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_SquadAdvance)},
    {1046, "BTA_SquadValidateLKP", 1046, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_SquadValidateLKP)},
    {1047, "BTA_SetMemberBT", 1047, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_SetMemberBT)},
    {1075, "BTA_SquadSearchSurvival", 1075, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_SquadSearchSurvival)},
    {4006, "BTC_IsInsideMarkupVolume", 4006, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTC_IsInsideMarkupVolume)},
    {4010, "BTC_IsInsideGoalVolume", 4010, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTC_IsInsideGoalVolume)},
};
} // namespace ZT_Brain_Squad_Local

// The pointer is kept as it is and not deleted here, so the installer keeps ownership and must
// keep the object alive while it is installed; null brings back the squads' own answers.
void ZT_Squad_BrainNeighbours::Install(ZT_Squad_BrainNeighbours* pxNeighbours) { s_pxCurrent = pxNeighbours; }

// The squads' own answers (ZT_ServerEntity_Squad.cpp).
ZT_Squad_BrainNeighbours& ZT_Squad_BrainNeighbours_SquadAnswers();

ZT_Squad_BrainNeighbours& ZT_Squad_BrainNeighbours::Get() { return s_pxCurrent ? *s_pxCurrent : ZT_Squad_BrainNeighbours_SquadAnswers(); }

ZT_Brain_Squad::ZT_Brain_Squad(Kovo_Brain_OwnerInterface* pxOwner) : Kovo_Brain(pxOwner) {}

ZT_Brain_Squad::~ZT_Brain_Squad()
{
    Kovo_Brain::Shutdown();
    // The reaction sits in m_apxReactions and not on the tree stack, so the brain destroys it
    // itself, after the framework's shutdown.
    DestroyBehaviour(m_apxReactions[SQUAD_REACTION_SURPRISE]);
}

unsigned int ZT_Brain_Squad::GetBehaviourSize(unsigned int uType) const
{
    if (auto const* pxKind = ZT_BehaviourTypes::FindKindIn(ZT_Brain_Squad_Local::kaxSquadNodes, uType))
        return ZT_BehaviourTypes::GetNodeSize(*pxKind);
    return Kovo_Brain::GetBehaviourSize(uType);
}

Kovo_Behaviour* ZT_Brain_Squad::CreateBehaviourHere(unsigned int uType, void* pMemory)
{
    if (auto const* pxKind = ZT_BehaviourTypes::FindKindIn(ZT_Brain_Squad_Local::kaxSquadNodes, uType))
        return ZT_BehaviourTypes::CreateNodeHere(*pxKind, *this, pMemory);
    return Kovo_Brain::CreateBehaviourHere(uType, pMemory);
}

void ZT_Brain_Squad::CreateInitialBehaviours()
{
    Kovo_Brain::CreateInitialBehaviours();
    CreateReactionBehaviours();
}

// Can be called repeatedly: an existing behaviour is kept. Both CreateInitialBehaviours and
// ReadFromChunkStream rely on this, whichever comes first.
void ZT_Brain_Squad::CreateReactionBehaviours()
{
    if (!m_apxReactions[SQUAD_REACTION_SURPRISE])
        m_apxReactions[SQUAD_REACTION_SURPRISE] = CreateBehaviour(kuSurpriseType);
}

bool ZT_Brain_Squad::CanPlaySquadReactionBehaviour(int iReaction) const
{
    // Of the two enum values only 0 passes the range test, since SQUAD_REACTION_NONE (1) is the
    // upper bound; 0 is refused as well while it is already the current reaction.
    return iReaction >= 0 && iReaction < SQUAD_REACTION_NONE && iReaction != m_iCurrentReaction;
}

bool ZT_Brain_Squad::StartSquadReactionBehaviour(int iReaction)
{
    if (!CanPlaySquadReactionBehaviour(iReaction) || !ReactionBehaviour(iReaction))
        return false;
    if (m_iCurrentReaction != SQUAD_REACTION_NONE && ReactionBehaviour(m_iCurrentReaction))
        ReactionBehaviour(m_iCurrentReaction)->DoDeactivate();
    // Only the index changes here. The behaviour is still inactive, which is how
    // UpdateSquadReactionBehaviour recognises a reaction it has yet to activate.
    m_iCurrentReaction = iReaction;
    return true;
}

bool ZT_Brain_Squad::PushGoalBT(unsigned int uTreeHash)
{
    DestroyAllBehaviours();
    if (!CreateAndPushBehaviourTree(uTreeHash, true))
        return false;
    // The hash is recorded only after the push has succeeded, so a failed push is not reported as
    // the current tree.
    m_uCurrentTreeHash = uTreeHash;
    return true;
}

bool ZT_Brain_Squad::FindMembers(unsigned int& ruMembers) const
{
    // Cleared first, so that an absent squad does not leave the caller with an old count.
    ruMembers = 0;
    return ZT_Squad_BrainNeighbours::Get().FindSquad(GetOwnerGuid(), ruMembers);
}

// Asks the owner through an in-out flag that starts as true, so a brain without an owner may
// update. The reaction branches need this check because they bypass the framework's update
// methods.
bool ZT_Brain_Squad::CanOwnerUpdate() const
{
    bool bCan = true;
    if (Kovo_Brain_OwnerInterface const* pxOwner = GetOwnerInterface())
        pxOwner->CanUpdateBehaviours(bCan);
    return bCan;
}

void ZT_Brain_Squad::EndReaction()
{
    if (Kovo_Behaviour* const pxReaction = ReactionBehaviour(m_iCurrentReaction))
    {
        pxReaction->DoDeactivate();
        // The squad entity may still point at this behaviour as its current one, so it is told to
        // drop the pointer once the reaction has stopped.
        ZT_Squad_BrainNeighbours::Get().ForgetCurrentBehaviour(GetOwnerGuid(), pxReaction);
    }
    // Outside the test above, so the index is reset even when the reaction has no behaviour.
    m_iCurrentReaction = SQUAD_REACTION_NONE;
}

void ZT_Brain_Squad::DoPerFrameUpdate(float fTimeStep)
{
    unsigned int uMembers = 0;
    if (!FindMembers(uMembers))
        return;
    if (uMembers == 0)
    {
        // This is where an emptied squad loses its reaction; UpdateBehaviours just returns at zero
        // members and leaves the index alone.
        if (m_iCurrentReaction != SQUAD_REACTION_NONE)
            EndReaction();
        return;
    }
    if (m_iCurrentReaction == SQUAD_REACTION_NONE)
        Kovo_Brain::DoPerFrameUpdate(fTimeStep);
    else if (CanOwnerUpdate() && ReactionBehaviour(m_iCurrentReaction))
        ReactionBehaviour(m_iCurrentReaction)->DoPerFrameUpdate(fTimeStep);
}

// With a reaction current the framework's update is not called, so the goal tree gets no update
// from here until the index is back at SQUAD_REACTION_NONE.
void ZT_Brain_Squad::UpdateBehaviours(float fTimeStep)
{
    unsigned int uMembers = 0;
    if (!FindMembers(uMembers) || uMembers == 0)
        return;
    if (m_iCurrentReaction == SQUAD_REACTION_NONE)
        Kovo_Brain::UpdateBehaviours(fTimeStep);
    else if (CanOwnerUpdate())
        UpdateSquadReactionBehaviour(fTimeStep);
}

// Moves the reaction one step per call. For a reaction that finishes in its second update, call
// one activates it and pauses the tree, call two updates it, and call three updates it,
// deactivates it and unpauses the tree. The call after that goes to the framework brain again.
void ZT_Brain_Squad::UpdateSquadReactionBehaviour(float fTimeStep)
{
    Kovo_Behaviour* const pxReaction = ReactionBehaviour(m_iCurrentReaction);
    Kovo_Behaviour* const pxTree = GetTopBehaviour();
    if (!pxReaction)
    {
        // Without a behaviour the reaction could never report that it has finished, so it is
        // dropped here and the tree is let go on.
        if (pxTree)
            pxTree->DoUnpause();
        m_iCurrentReaction = SQUAD_REACTION_NONE;
        return;
    }
    if (!pxReaction->IsActive())
    {
        // Comes before DoActivate, so the reaction starts from refreshed member knowledge.
        ZT_Squad_BrainNeighbours::Get().UpdateMembersKnowledge(GetOwnerGuid());
        pxReaction->DoActivate();
        if (pxTree)
            pxTree->DoPause();
        // The first DoUpdate waits for the next call; this one only activates.
        return;
    }
    pxReaction->DoUpdate(fTimeStep);
    if (pxReaction->IsFinished())
    {
        pxReaction->DoDeactivate();
        if (pxTree)
            pxTree->DoUnpause();
        m_iCurrentReaction = SQUAD_REACTION_NONE;
    }
}

void ZT_Brain_Squad::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Kovo_Brain::WriteToChunkStream(rxStream);
    // The index tells the reader whether a node record follows, so it has to precede it.
    rxStream << m_iCurrentReaction;
    if (m_iCurrentReaction == SQUAD_REACTION_SURPRISE && m_apxReactions[SQUAD_REACTION_SURPRISE])
        m_apxReactions[SQUAD_REACTION_SURPRISE]->WriteToChunkStream(rxStream);
}

bool ZT_Brain_Squad::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        // A record too short to hold a version also ends here; the message then shows version 0,
        // the starting value.
        if (!xIn.Read(uVersion) || uVersion > kuRecordVersion)
        {
            Tolva_CommandConsole::Printf("Squad brain record: version %u is not read (at most %u)", uVersion,
                                         kuRecordVersion);
            return false;
        }
    }
    if (!Kovo_Brain::ReadFromChunkStream(rxStream))
        return false;
    // A version 0 record has no index, so the brain's present reaction stands in for it.
    int iReaction = m_iCurrentReaction;
    if (uVersion >= 1)
    {
        Tolva_RecordReader xIn(rxStream);
        // 0 and 1 pass; -1 or 2 is refused before it can reach m_iCurrentReaction.
        if (!xIn.Read(iReaction) || iReaction < SQUAD_REACTION_SURPRISE || iReaction > SQUAD_REACTION_NONE)
        {
            Tolva_CommandConsole::Printf("Squad brain record: reaction %d is not read (0 or 1)", iReaction);
            return false;
        }
    }
    // The surprise node reads its record into an existing object, so the behaviour has to be made
    // before the read below.
    CreateReactionBehaviours();
    Kovo_Behaviour* const pxSurprise = m_apxReactions[SQUAD_REACTION_SURPRISE];
    if (iReaction == SQUAD_REACTION_SURPRISE && (!pxSurprise || !pxSurprise->ReadFromChunkStream(rxStream)))
    {
        Tolva_CommandConsole::Printf("Squad brain record: the surprise reaction does not read");
        return false;
    }
    // Set last, so a record refused at an earlier step leaves the reaction index unchanged, even
    // though the framework's part may have been read by then.
    m_iCurrentReaction = iReaction;
    return true;
}
