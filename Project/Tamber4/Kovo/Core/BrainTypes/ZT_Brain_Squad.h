#pragma once
// ZT_Brain_Squad: the brain of a squad (a group of soldiers, not a body in
// the world). It runs the squad's goal tree and, for a short time, a squad
// reaction that interrupts it: the surprise reaction (type 1007), made on
// demand and owned by the brain.
//
//   rxBrain.StartSquadReactionBehaviour(ZT_Brain_Squad::SQUAD_REACTION_SURPRISE);
//   // next behaviour update: the members' knowledge is refreshed, the reaction
//   // activates and the goal tree pauses; when it finishes the tree resumes.
//   rxBrain.PushGoalBT(uTreeHash);   // the goal's tree replaces the whole stack
//
// A squad with no members runs nothing; losing its last member ends a
// running reaction at once (it is not resumed when members come back).
//
// The brain reaches its squad entity through an installable
// ZT_Squad_BrainNeighbours; by default the squads answer (ZT_ServerEntity_Squad):
// a guid that names no squad updates nothing.
//
// Record, version 1: u32 version, the framework brain's record, i32 current
// reaction (0 surprise, 1 none), then for the surprise reaction its own node
// record. Version 0 has no reaction index. A newer version and a reaction
// index other than 0 and 1 are refused with a console line.
//
// Threads: main thread (the brain storage's updates).
#include "Project/Kovo/Core/Kovo_Brain.h"

class ZT_Squad_BrainNeighbours
{
public:
    virtual ~ZT_Squad_BrainNeighbours() = default;
    // Whether the squad entity of the guid exists, and its members (the
    // smaller of its two member counts).
    virtual bool FindSquad(unsigned int /*uGuid*/, unsigned int& /*ruMembers*/) const { return false; }
    // The squad entity updates the knowledge of all its members.
    virtual void UpdateMembersKnowledge(unsigned int /*uGuid*/) {}
    // The squad entity clears its current-behaviour pointer when it points at the node.
    virtual void ForgetCurrentBehaviour(unsigned int /*uGuid*/, Kovo_Behaviour const*) {}

    static void Install(ZT_Squad_BrainNeighbours* pxNeighbours);
    static ZT_Squad_BrainNeighbours& Get();

private:
    static inline ZT_Squad_BrainNeighbours* s_pxCurrent = nullptr;
};

class ZT_Brain_Squad final : public Kovo_Brain
{
public:
    enum SQUAD_REACTION_BEHAVIOUR : int
    {
        SQUAD_REACTION_SURPRISE = 0,
        SQUAD_REACTION_NONE = 1,
    };
    static constexpr unsigned int kuRecordVersion = 1;
    static constexpr unsigned int kuSurpriseType = 1007;

    explicit ZT_Brain_Squad(Kovo_Brain_OwnerInterface* pxOwner);
    ~ZT_Brain_Squad() override;

    unsigned int GetBehaviourSize(unsigned int uType) const override;
    Kovo_Behaviour* CreateBehaviourHere(unsigned int uType, void* pMemory) override;
    void Initialise() override {}
    void CreateInitialBehaviours() override;
    void CreateReactionBehaviours();
    void DoPerFrameUpdate(float fTimeStep) override;
    void UpdateBehaviours(float fTimeStep) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // False (nothing done) for anything but an idle, existing reaction.
    bool StartSquadReactionBehaviour(int iReaction);
    bool CanPlaySquadReactionBehaviour(int iReaction) const;
    // Destroys every tree and pushes the goal's tree; false when none was made.
    bool PushGoalBT(unsigned int uTreeHash);

    int GetCurrentReaction() const { return m_iCurrentReaction; }
    Kovo_Behaviour* GetReactionBehaviour() const { return m_apxReactions[0]; }
    // The running reaction's behaviour, the squad's tracked behaviour while
    // it runs; null when none runs.
    Kovo_Behaviour* GetCurrentReactionBehaviour() const { return ReactionBehaviour(m_iCurrentReaction); }
    unsigned int GetCurrentTreeHash() const { return m_uCurrentTreeHash; }

private:
    // The squad's members, or false when the squad entity is absent.
    bool FindMembers(unsigned int& ruMembers) const;
    void UpdateSquadReactionBehaviour(float fTimeStep);
    void EndReaction();
    bool CanOwnerUpdate() const;

    int m_iCurrentReaction = SQUAD_REACTION_NONE;
    // The reaction's behaviour (null for none or one not made).
    Kovo_Behaviour* ReactionBehaviour(int iReaction) const
    {
        return iReaction == SQUAD_REACTION_SURPRISE ? m_apxReactions[SQUAD_REACTION_SURPRISE] : nullptr;
    }
    Kovo_Behaviour* m_apxReactions[SQUAD_REACTION_NONE] = {}; // owned
    unsigned int m_uCurrentTreeHash = 0;
};
