// physics_prop: a prop's record (today's version, and as versions 5, 4 and
// 1) whole and one byte short, today's with a template play and its move's
// stand whole, one byte short, with a turn reference that is no rotation
// and with a negative turn length (version 9's from the writer of its day),
// version 8's with a template play whole, one byte short and with
// a negative entry start, its client create stream and a client update
// whole and one byte short.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/PhysicsObject/ZT_PhysicsObject_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/PhysicsObject/ZT_ServerEntity_PhysicsObject.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <cstring>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

void PhysicsPropSeeds()
{
    using Tolva_FuzzSeeds_Records::Picked;
    using Tolva_FuzzSeeds_Records::Short;
    ZT_ServerEntity_PhysicsObject xProp(9640u);
    xProp.SetupPhysicsObject(Tolva_Physics_Object::TYPE_DYNAMIC, false);
    xProp.SetSwitches(true, false, true, true);
    Tolva_Chunk_Memory_Stream xRecord(4096u);
    xProp.WriteToChunkStream(xRecord);
    Bytes const axRecord(xRecord.GetBuffer(), xRecord.GetBuffer() + xRecord.GetPosition());
    Put("physics_prop", "seed_record", Picked(0, axRecord));
    Put("physics_prop", "seed_record_short", Short(Picked(0, axRecord)));
    // Today's with its client half's template play (the entry's start, the
    // template move's time and where the move stands: its place, its path
    // and its turn toward the target), in place of the last byte (none
    // playing).
    using Play = Tolva_PhysicalObject_SavedTemplatePlay;
    auto WithPlay = [&axRecord](Play const& rxPlay) {
        Bytes axOut(axRecord.begin(), axRecord.end() - 1);
        Tolva_Chunk_Memory_Stream xPlay(256u);
        rxPlay.WriteToChunkStream(xPlay);
        axOut.insert(axOut.end(), xPlay.GetBuffer(), xPlay.GetBuffer() + xPlay.GetPosition());
        return axOut;
    };
    Play xPlay;
    xPlay.m_bPlaying = true;
    xPlay.m_fEntryStartTime = 1.1f;
    xPlay.m_fMoveTime = 1.6f;
    xPlay.m_ucMoveParts = Play::kuAllParts;
    xPlay.m_xMovePosition = Tolva_Vector_3(-14.3f, -0.002f, -15.2f);
    xPlay.m_xMoveOrientation = Tolva_Quat(0.0f, 0.6f, 0.0f, 0.8f);
    xPlay.m_xMoveVelocity = Tolva_Vector_3(0.0075f, 0.0f, 0.03f);
    xPlay.m_xPathStart = Tolva_Vector_3(-14.33f, -0.0017f, -15.27f);
    xPlay.m_fPathElapsed = 1.5f;
    xPlay.m_xTurnStart = Tolva_Quat(0.0f, 0.28f, 0.0f, 0.96f);
    xPlay.m_fTurnElapsed = 1.5f;
    xPlay.m_fPathDuration = xPlay.m_fTurnDuration = 3.3f;
    Put("physics_prop", "seed_record_v10_template_move_stand", Picked(0, WithPlay(xPlay)));
    Put("physics_prop", "seed_record_v10_template_move_stand_short", Short(Picked(0, WithPlay(xPlay))));
    // The writer keeps its times within what the reader takes, so the
    // negative turn length is written over the good one (the play's last
    // field).
    Bytes axNegativeLength = WithPlay(xPlay);
    float const fNegative = -1.0f;
    std::memcpy(axNegativeLength.data() + axNegativeLength.size() - sizeof(fNegative), &fNegative, sizeof(fNegative));
    Put("physics_prop", "seed_record_v10_template_move_stand_negative_turn_length", Picked(0, axNegativeLength));
    // The writer puts a drifted rotation back on unit length: the turn
    // reference that is no rotation is written over the good one (after the
    // flag, the times, the part bits, the place, the path and the turn's
    // start).
    Bytes axTurnOff = WithPlay(xPlay);
    float const afHalf[4] = {0.0f, 0.0f, 0.0f, 0.5f};
    std::memcpy(axTurnOff.data() + (axRecord.size() - 1) + 1 + 8 + 1 + 40 + 20 + 16, afHalf, sizeof(afHalf));
    Put("physics_prop", "seed_record_v10_template_move_stand_bad_turn", Picked(0, axTurnOff));
    // Version 8's play: the flag and the two times, no stand.
    auto WithOlderPlay = [&axRecord](float fEntryStart, float fMoveTime) {
        Bytes axOut(axRecord.begin(), axRecord.end() - 1);
        unsigned int const uEight = 8;
        std::memcpy(axOut.data(), &uEight, 4);
        axOut.push_back(1);
        for (float const fTime : {fEntryStart, fMoveTime})
            axOut.insert(axOut.end(), reinterpret_cast<unsigned char const*>(&fTime), reinterpret_cast<unsigned char const*>(&fTime) + 4);
        return axOut;
    };
    Put("physics_prop", "seed_record_v8_template_play", Picked(0, WithOlderPlay(1.1f, 1.6f)));
    Put("physics_prop", "seed_record_v8_template_play_short", Short(Picked(0, WithOlderPlay(1.1f, 1.6f))));
    Put("physics_prop", "seed_record_v8_template_play_negative_start", Picked(0, WithOlderPlay(-0.5f, 1.6f)));
    // Older versions: the same two parts, then their own tails (today's
    // tail: the five switches, an empty layer state record, no play).
    constexpr long kiTodaysTail = 5 + 8 + 1;
    struct Older
    {
        char const* szName;
        unsigned int uVersion;
        Bytes axTail;
    };
    Older const axOlder[] = {{"seed_record_v5", 5, {1, 0, 1, 1}}, {"seed_record_v4", 4, {1, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
                             {"seed_record_v1", 1, {1, 0, 0, 0}}};
    for (Older const& rxOld : axOlder)
    {
        Bytes axOld(axRecord.begin(), axRecord.end() - kiTodaysTail);
        std::memcpy(axOld.data(), &rxOld.uVersion, 4);
        axOld.insert(axOld.end(), rxOld.axTail.begin(), rxOld.axTail.end());
        Put("physics_prop", rxOld.szName, Picked(0, axOld));
    }
    Tolva_Chunk_Memory_Stream xCreate(1024u);
    xProp.WriteToClientCreateStream(xCreate);
    Bytes const axCreate(xCreate.GetBuffer(), xCreate.GetBuffer() + xCreate.GetPosition());
    Put("physics_prop", "seed_create", Picked(1, axCreate));
    Put("physics_prop", "seed_create_short", Short(Picked(1, axCreate)));
    ZT_Message_PhysicsObject_ClientUpdate xUpdate;
    xUpdate.Fill(xProp);
    Bytes axUpdate(sizeof xUpdate);
    std::memcpy(axUpdate.data(), &xUpdate, sizeof xUpdate);
    Put("physics_prop", "seed_update", Picked(2, axUpdate));
    Put("physics_prop", "seed_update_short", Short(Picked(2, axUpdate)));
}
} // namespace Tolva_FuzzSeeds
