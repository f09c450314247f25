#pragma once
// ZT_ServerEntity_StateTrigger: a server-only trigger without a volume that
// tests a set of game-state conditions once, at its first active update:
// it fires (event 2) when every selected condition holds (none selected:
// it fires) and deactivates itself either way, so it is never tested again.
//
// Control word bits (each set bit must hold):
//    0 single player outside a co-operative game, or solo survival
//    1 a co-operative game            2 competitive co-op mode
//    3 asymmetrical co-op mode        4 the profile's tutorials option
//    5-9 the difficulty is Easy, Medium, Hard, Authentic, Authentic plus:
//        each set bit must name the current difficulty, so two never pass
//   10 bullet drop (the difficulty's option and the game settings' switch)
//   11 adversarial multiplayer        12 Last Man Standing (mode 13)
//   13 the profile's aim-assist option
//
// Record: i32 version (1 written), then from version 1 the trigger record
// and the control word (u32); version 0 holds nothing more. A cut record is
// refused with a console line; the control word then stays as it was.
//
// Threads: main thread.
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_Trigger.h"

// The game state the conditions are tested on.
struct ZT_StateTrigger_Facts
{
    bool bSinglePlayer = true;
    bool bCoopGame = false;
    bool bSoloSurvival = false;
    bool bCompetitiveCoop = false;
    bool bAsymmetricalCoop = false;
    bool bAdversarialMP = false;
    unsigned int uGameMode = 0;
    bool bTutorialsEnabled = false;
    bool bAimAssist = false;
    bool bBulletDrop = false;
    unsigned int uDifficultyHash = 0;

    // From the settings, the current mode's rules and the player profile.
    static ZT_StateTrigger_Facts Gather();
};

class ZT_ServerEntity_StateTrigger : public Tolva_ServerEntity_Trigger
{
public:
    static constexpr unsigned short kusClassID = 0x8019;
    static constexpr unsigned int kuRecordVersion = 1;

    explicit ZT_ServerEntity_StateTrigger(unsigned int uGuid);
    ~ZT_ServerEntity_StateTrigger() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool HasClientEntities() const override { return false; }

    // The conditions on the gathered facts; the trigger is then deactivated.
    bool ShouldTrigger() override;

    unsigned int GetControlWord() const { return m_uControl; }
    void SetControlWord(unsigned int uControl) { m_uControl = uControl; }

    // Whether every condition selected by the control word holds.
    static bool ConditionsHold(unsigned int uControl, ZT_StateTrigger_Facts const& rxFacts);

    static Tolva_EntityHashTable<ZT_ServerEntity_StateTrigger>& GetList() { return s_xList; }
    // State triggers whose test passed since start-up.
    static unsigned int GetNumFired();
    static void Test_Reset();

private:
    unsigned int m_uControl = 0;

    static Tolva_EntityHashTable<ZT_ServerEntity_StateTrigger> s_xList;
};
