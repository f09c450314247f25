/*
 * Tests the conditions picked by a control word against a snapshot of the game state and counts
 * the triggers that pass. ShouldTrigger gathers the snapshot, hands it with the stored word to
 * ConditionsHold, then switches the entity off. ConditionsHold puts each set bit to Condition,
 * which reads nothing but the facts passed in, so both can be run on facts filled in by hand. The
 * record functions load and save the word behind a version number and the base trigger's own
 * record.
 */
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ServerEntity_StateTrigger.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_Entity_ListMembership.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

Tolva_EntityHashTable<ZT_ServerEntity_StateTrigger> ZT_ServerEntity_StateTrigger::s_xList(16);

namespace ZT_ServerEntity_StateTrigger_Local
{
namespace
{
// Bits 5 to 9 in order.
constexpr unsigned int kauDifficultyHashes[] = {ZT_Difficulty::kuEasy, ZT_Difficulty::kuMedium, ZT_Difficulty::kuHard,
                                                ZT_Difficulty::kuAuthentic, ZT_Difficulty::kuAuthenticPlus};
// Turns a control bit into an index of the table above: bit 7 gives 7 - 5 = 2, which is Hard.
constexpr unsigned int kuFirstDifficultyBit = 5;
// One counter shared by all state triggers; it lives outside the instances, so destroying a
// trigger does not lower it.
unsigned int s_uStateTriggersFired = 0;

// uBit must be 0 to 13. A bit without its own case is taken for a difficulty bit and indexes the
// table unchecked, so a new condition needs a case here as well as a higher loop limit in
// ConditionsHold.
bool Condition(unsigned int uBit, ZT_StateTrigger_Facts const& rxFacts)
{
    switch (uBit)
    {
    case 0:
        // Solo survival passes whatever the other two flags say; the single-player flag counts
        // only while no co-operative game is running.
        return (rxFacts.bSinglePlayer && !rxFacts.bCoopGame) || rxFacts.bSoloSurvival;
    case 1:
        return rxFacts.bCoopGame;
    case 2:
        return rxFacts.bCompetitiveCoop;
    case 3:
        return rxFacts.bAsymmetricalCoop;
    case 4:
        return rxFacts.bTutorialsEnabled;
    case 10:
        return rxFacts.bBulletDrop;
    case 11:
        return rxFacts.bAdversarialMP;
    case 12:
        return rxFacts.uGameMode == GAMEMODE_LAST_MAN_STANDING;
    case 13:
        return rxFacts.bAimAssist;
    default:
        return rxFacts.uDifficultyHash == kauDifficultyHashes[uBit - kuFirstDifficultyBit];
    }
}
} // namespace
} // namespace ZT_ServerEntity_StateTrigger_Local

// Copies every value up front, so all the bits of one test are judged on the same state.
ZT_StateTrigger_Facts ZT_StateTrigger_Facts::Gather()
{
    ZT_StateTrigger_Facts xFacts;
    ZT_GameMode const& rxRules = ZT_Settings::GetGameModeRules();
    ZT_GeneralGameSettings const& rxProfile = ZT_Player::s_xPlayerProfile.GetGeneralGameSettings();
    ZT_Difficulty const& rxDifficulty = ZT_Settings::GetDifficulty();
    xFacts.bSinglePlayer = ZT_Settings::s_bIsSinglePlayer;
    xFacts.bCoopGame = ZT_Multiplayer_Game::IsCOOPGame();
    xFacts.bSoloSurvival = ZT_Settings::IsSoloSurvival();
    xFacts.bCompetitiveCoop = rxRules.IsCompetitiveCoop();
    xFacts.bAsymmetricalCoop = rxRules.IsAsymmetricalCoop();
    xFacts.bAdversarialMP = rxRules.IsAdversarialMP();
    xFacts.uGameMode = ZT_Settings::GetGameMode();
    xFacts.bTutorialsEnabled = rxProfile.m_bTutorialsEnabled;
    xFacts.bAimAssist = rxProfile.m_bAimAssist;
    xFacts.bBulletDrop = rxDifficulty.GetOptionDifficultyAsBool(ZT_DIFFICULTY_OPTION_GRAVITY) && ZT_Settings::s_xGame.m_bBulletDrop;
    xFacts.uDifficultyHash = rxDifficulty.GetDifficultyHashID();
    return xFacts;
}

ZT_ServerEntity_StateTrigger::ZT_ServerEntity_StateTrigger(unsigned int uGuid) : Tolva_ServerEntity_Trigger(kusClassID, uGuid)
{
    Tolva_Entity_ListMembership<ZT_ServerEntity_StateTrigger>::JoinTable(s_xList, this, "state trigger");
}

ZT_ServerEntity_StateTrigger::~ZT_ServerEntity_StateTrigger()
{
    Tolva_Entity_ListMembership<ZT_ServerEntity_StateTrigger>::LeaveTable(s_xList, this);
}

Tolva_Entity_Server* ZT_ServerEntity_StateTrigger::Create(unsigned int uGuid) { return new ZT_ServerEntity_StateTrigger(uGuid); }

bool ZT_ServerEntity_StateTrigger::ConditionsHold(unsigned int uControl, ZT_StateTrigger_Facts const& rxFacts)
{
    // Bits 14 and above are ignored. A word of 0x42 has bits 1 and 6 set, so it needs a
    // co-operative game on Medium; the first condition that fails ends the loop.
    for (unsigned int uBit = 0; uBit <= 13; ++uBit)
        if ((uControl & (1u << uBit)) && !ZT_ServerEntity_StateTrigger_Local::Condition(uBit, rxFacts))
            return false;
    return true;
}

unsigned int ZT_ServerEntity_StateTrigger::GetNumFired() { return ZT_ServerEntity_StateTrigger_Local::s_uStateTriggersFired; }

void ZT_ServerEntity_StateTrigger::Test_Reset() { ZT_ServerEntity_StateTrigger_Local::s_uStateTriggersFired = 0; }

bool ZT_ServerEntity_StateTrigger::ShouldTrigger()
{
    bool const bTrigger = ConditionsHold(m_uControl, ZT_StateTrigger_Facts::Gather());
    ZT_ServerEntity_StateTrigger_Local::s_uStateTriggersFired += bTrigger ? 1u : 0u;
    // Done for a failed test as well, otherwise the trigger would stay active and be tested again.
    SetEntityActive(false);
    return bTrigger;
}

bool ZT_ServerEntity_StateTrigger::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        // This reader lives for the version alone. The base class reads from the same stream next,
        // so a new reader is made once the base has moved the stream on.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("State trigger %u record: cut short before its version", GetGuid());
            return false;
        }
    }
    // Version 0 is accepted as it stands: neither the base record nor the control word is read,
    // and both keep their values.
    if (uVersion == 0)
        return true;
    if (!Tolva_ServerEntity_Trigger::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    // Read into a local first, so a cut record cannot leave a half-read word in the member.
    unsigned int uControl = 0;
    if (!xIn.Read(uControl))
    {
        Tolva_CommandConsole::Printf("State trigger %u record: cut short before its control word", GetGuid());
        return false;
    }
    m_uControl = uControl;
    return true;
}

void ZT_ServerEntity_StateTrigger::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The order must match ReadFromChunkStream: version, base record, control word.
    rxStream << static_cast<int>(kuRecordVersion);
    Tolva_ServerEntity_Trigger::WriteToChunkStream(rxStream);
    rxStream << m_uControl;
}
