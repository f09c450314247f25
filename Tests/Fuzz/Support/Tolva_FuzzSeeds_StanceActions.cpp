// Seeds of the stance_tag_records harness (part of tolva_fuzz_seeds): the
// three records and saved states as their writers make them, older and
// newer versions, each cut short, and set-stance records naming a stance
// out of range and one of another enumeration. And those of the
// game_move_to_records harness: the game's move-to record and saved state
// as written, a bare framework record and saved state, the game versions
// before the newest, later ones, cut short, and an end stance of another
// enumeration. And those of the game_look_at_state harness: the game's
// look-at saved state as written, the framework's alone, a later version
// and cut short. And those of the game_play_move_records harness: the
// game's play-move record and saved state and the three small actions'
// records and saved states as written, later versions and cut short.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_StanceActions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SetStance.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_StopMovement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_TagEnemies.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_MoveTo.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_PlayMove.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_LookAt.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_PlayMove.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_PlayerPostGS2.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SetFidgetOverride.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_StopMove.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_MoveTo.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Seed names are unique within one harness and not across them: "seed_state" is used by both
// game_move_to_records and game_look_at_state, so a seed is known by the pair of names.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

// Kinds 0 to 2 are the set-stance, stop-movement and tag-enemies records and 3 to 5 the saved
// states of the same actions in the same order, so a record's kind plus 3 is its state. The
// variants are derived from bytes already written, not from a writer of the older or newer
// version, so a changed writer changes them too.
void StanceActionRecords()
{
    using namespace Tolva_FuzzSeeds_Records;
    constexpr char const* kszHarness = "stance_tag_records";
    Kovo_Brain xBrain;
    ZT_BehaviourParams_BTA_SetStance xStance;
    // Sets the value alone and leaves the rest of the wrapper as the record's constructor made it,
    // so the seed still names the record's own enumeration.
    xStance.m_xStance.iValue = 0;
    Bytes const xStanceBytes = Written(0, xStance);
    Put(kszHarness, "seed_stance", xStanceBytes);
    Put(kszHarness, "seed_stance_v0", WithVersion(xStanceBytes, 0));
    Put(kszHarness, "seed_stance_v2", WithVersion(xStanceBytes, 2));
    Put(kszHarness, "seed_stance_cut", Short(xStanceBytes));
    // The record is reused from here on. xStanceBytes was taken before this change, so the seeds
    // above keep stance 0.
    xStance.m_xStance.iValue = 4;
    Put(kszHarness, "seed_stance_out_of_range", Written(0, xStance));
    // Replaces the whole wrapper, not just iValue: the value goes back from 4 to 1, so what sets
    // this seed apart is the enumeration and not the range.
    xStance.m_xStance = Tolva_Enum_Wrapper{1, 0x12345678u};
    Put(kszHarness, "seed_stance_other_enum", Written(0, xStance));

    Bytes const xStopBytes = Written(1, ZT_BehaviourParams_BTA_StopMovement());
    Put(kszHarness, "seed_stop", xStopBytes);
    Put(kszHarness, "seed_stop_v0", WithVersion(xStopBytes, 0));
    Put(kszHarness, "seed_stop_newer", WithVersion(xStopBytes, 2));
    Put(kszHarness, "seed_stop_cut", Short(xStopBytes));

    ZT_BehaviourParams_BTA_TagEnemies xTag;
    xTag.m_xTagInterval = Kovo_MetaValue::MakeLiteral(1.5f);
    Bytes const xTagBytes = Written(2, xTag);
    Put(kszHarness, "seed_tag", xTagBytes);
    Put(kszHarness, "seed_tag_v0", WithVersion(xTagBytes, 0));
    Put(kszHarness, "seed_tag_newer", WithVersion(xTagBytes, 2));
    // Cut takes an explicit 6 here, where the stance and stop records use Short.
    Put(kszHarness, "seed_tag_cut", Cut(xTagBytes, 6));

    Bytes const xStanceState = Written(3, ZT_Behaviour_BTA_SetStance(xBrain));
    Put(kszHarness, "seed_stance_state", xStanceState);
    Put(kszHarness, "seed_stance_state_v0", WithVersion(xStanceState, 0));
    Put(kszHarness, "seed_stance_state_cut", Short(xStanceState));
    Bytes const xStopState = Written(4, ZT_Behaviour_BTA_StopMovement(xBrain));
    Put(kszHarness, "seed_stop_state", xStopState);
    // The newer stop state is version 1, where the newer tag state is version 2, and there is no
    // version 0 variant of it. If a state's written version is raised, the number in its newer
    // seed has to rise as well, or the seed turns into one of a known version.
    Put(kszHarness, "seed_stop_state_newer", WithVersion(xStopState, 1));
    Bytes const xTagState = Written(5, ZT_Behaviour_BTA_TagEnemies(xBrain));
    Put(kszHarness, "seed_tag_state", xTagState);
    Put(kszHarness, "seed_tag_state_v0", WithVersion(xTagState, 0));
    Put(kszHarness, "seed_tag_state_newer", WithVersion(xTagState, 2));
    Put(kszHarness, "seed_tag_state_cut", Short(xTagState));
}

// Kind 0 is the record and kind 1 the saved state. The version numbers surround the written ones:
// 1000 to 1002 are older records and 1004 a newer one, while 1000 and 1001 are older states and
// 1003 a newer one. Raising a version in the writers means moving the newer seed past it and
// adding the one that became old.
void GameMoveToRecords()
{
    using namespace Tolva_FuzzSeeds_Records;
    constexpr char const* kszHarness = "game_move_to_records";
    Kovo_Brain xBrain;
    ZT_BehaviourParams_BTA_MoveTo xRecord;
    // Both optional parts are switched on and given a value, a unit quaternion as a literal and
    // stance 0, so that the seeds cut from these bytes start from a record with its options in
    // use.
    xRecord.m_bUseOrientation = true;
    xRecord.m_xOrientation = Kovo_MetaValue(Tolva_Any_Type(Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f)), Kovo_MetaValue::kuLiteral);
    xRecord.m_xEndStance.iValue = 0;
    xRecord.m_bUseEndStance = true;
    Bytes const xBytes = Written(0, xRecord);
    Put(kszHarness, "seed_record", xBytes);
    Put(kszHarness, "seed_record_v1000", WithVersion(xBytes, 1000));
    Put(kszHarness, "seed_record_v1001", WithVersion(xBytes, 1001));
    Put(kszHarness, "seed_record_v1002", WithVersion(xBytes, 1002));
    Put(kszHarness, "seed_record_newer", WithVersion(xBytes, 1004));
    Put(kszHarness, "seed_record_cut", Short(xBytes));
    // The base framework type is written under the same kind as the game's record, so the reader
    // of kind 0 also meets a record without the game's part.
    Put(kszHarness, "seed_record_framework", Written(0, Kovo_BehaviourParams_BTA_MoveTo()));
    // Changed after xBytes was taken, so this reaches the next seed alone. The orientation and
    // both flags stay set.
    xRecord.m_xEndStance = Tolva_Enum_Wrapper{1, 0x12345678u};
    Put(kszHarness, "seed_record_other_enum", Written(0, xRecord));

    Bytes const xState = Written(1, ZT_Behaviour_BTA_MoveTo(xBrain));
    Put(kszHarness, "seed_state", xState);
    Put(kszHarness, "seed_state_v1000", WithVersion(xState, 1000));
    Put(kszHarness, "seed_state_v1001", WithVersion(xState, 1001));
    Put(kszHarness, "seed_state_newer", WithVersion(xState, 1003));
    Put(kszHarness, "seed_state_cut", Short(xState));
    // Again the framework's type under the game's kind, here 1 for the state.
    Put(kszHarness, "seed_state_framework", Written(1, Kovo_Behaviour_BTA_MoveTo(xBrain)));
}

void GameLookAtStates()
{
    // This harness has no kind byte: a seed starts directly with the version word. That is why the
    // bytes are taken straight from the stream and not through Written, which puts a kind first.
    constexpr char const* kszHarness = "game_look_at_state";
    Kovo_Brain xBrain;
    ZT_Behaviour_BTA_LookAt xNode(xBrain);
    Tolva_Vector_3 xClose(0.2f, 0.0f, 0.1f);
    // Runs before the write, so that whatever the test changes in the node is part of the saved
    // state.
    xNode.TestLookAtPositionForProximity(xClose);
    Tolva_Chunk_Memory_Stream xOut(256u);
    xNode.WriteToChunkStream(xOut);
    // Copies up to the write position; the 256 given to the stream is not the length of the
    // record.
    Bytes const xState(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    Put(kszHarness, "seed_state", xState);
    Bytes xNewer = xState;
    unsigned int const uNewer = 1001;
    // Overwrites the version in place. Offset 0 is right because no kind byte precedes it; with
    // one, the version would start at offset 1.
    std::memcpy(xNewer.data(), &uNewer, 4);
    Put(kszHarness, "seed_state_newer", xNewer);
    // Three bytes is less than a word, so if the state ends in a word, the cut falls inside it and
    // leaves one byte.
    Put(kszHarness, "seed_state_cut", Bytes(xState.begin(), xState.end() - 3));
    // A stream of its own, because xOut already stands behind the game's state and a second write
    // there would follow it.
    Tolva_Chunk_Memory_Stream xBare(256u);
    Kovo_Behaviour_BTA_LookAt(xBrain).WriteToChunkStream(xBare);
    Put(kszHarness, "seed_state_framework", Bytes(xBare.GetBuffer(), xBare.GetBuffer() + xBare.GetPosition()));
}

// Kinds 0 to 3 are the play-move, post-GS2, fidget and stop-move records and 4 to 7 their saved
// states in the same order, so a record's kind plus 4 is its state.
void GamePlayMoveRecords()
{
    using namespace Tolva_FuzzSeeds_Records;
    constexpr char const* kszHarness = "game_play_move_records";
    Kovo_Brain xBrain;
    ZT_BehaviourParams_BTA_PlayMove xPlay;
    xPlay.m_uMoveHash = 0x12FDFE6Du;
    Bytes const xPlayBytes = Written(0, xPlay);
    Put(kszHarness, "seed_play_move", xPlayBytes);
    // Version 1 counts as newer for the play-move, post-GS2 and stop-move records.
    Put(kszHarness, "seed_play_move_newer", WithVersion(xPlayBytes, 1));
    Put(kszHarness, "seed_play_move_cut", Short(xPlayBytes));
    Put(kszHarness, "seed_post_gs2", Written(1, ZT_BehaviourParams_BTA_PlayerPostGS2()));
    Put(kszHarness, "seed_post_gs2_newer", WithVersion(Written(1, ZT_BehaviourParams_BTA_PlayerPostGS2()), 1));
    ZT_BehaviourParams_BTA_SetFidgetOverride xFidget;
    xFidget.m_uFidgetOverride = 0x1234u;
    Bytes const xFidgetBytes = Written(2, xFidget);
    Put(kszHarness, "seed_fidget", xFidgetBytes);
    // The fidget action differs from the other three: version 0 is a variant of its record and of
    // its state, not what their writers produce.
    Put(kszHarness, "seed_fidget_v0", WithVersion(xFidgetBytes, 0));
    Put(kszHarness, "seed_fidget_cut", Short(xFidgetBytes));
    ZT_BehaviourParams_BTA_StopMove xStop;
    xStop.m_uMoveID = 42;
    Bytes const xStopBytes = Written(3, xStop);
    Put(kszHarness, "seed_stop_move", xStopBytes);
    Put(kszHarness, "seed_stop_move_newer", WithVersion(xStopBytes, 1));
    Put(kszHarness, "seed_stop_move_cut", Short(xStopBytes));
    Bytes const xPlayState = Written(4, ZT_Behaviour_BTA_PlayMove(xBrain));
    Put(kszHarness, "seed_play_move_state", xPlayState);
    Put(kszHarness, "seed_play_move_state_cut", Short(xPlayState));
    Put(kszHarness, "seed_post_gs2_state", Written(5, ZT_Behaviour_BTA_PlayerPostGS2(xBrain)));
    Put(kszHarness, "seed_fidget_state", Written(6, ZT_Behaviour_BTA_SetFidgetOverride(xBrain)));
    Put(kszHarness, "seed_fidget_state_v0", WithVersion(Written(6, ZT_Behaviour_BTA_SetFidgetOverride(xBrain)), 0));
    Put(kszHarness, "seed_stop_move_state", Written(7, ZT_Behaviour_BTA_StopMove(xBrain)));
}
} // namespace Tolva_FuzzSeeds
