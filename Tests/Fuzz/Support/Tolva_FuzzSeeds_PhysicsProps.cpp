// physics_prop: a prop's record (today's version, and as versions 5, 4 and
// 1) whole and one byte short, today's with a template play whole, one
// byte short and with a negative entry start, its client create stream and
// a client update whole and one byte short.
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
    // Today's with its client half's template play (the entry's start and
    // the template move's time), in place of the last byte (none playing).
    auto WithPlay = [&axRecord](float fEntryStart, float fMoveTime) {
        Bytes axOut(axRecord.begin(), axRecord.end() - 1);
        axOut.push_back(1);
        for (float const fTime : {fEntryStart, fMoveTime})
            axOut.insert(axOut.end(), reinterpret_cast<unsigned char const*>(&fTime), reinterpret_cast<unsigned char const*>(&fTime) + 4);
        return axOut;
    };
    Put("physics_prop", "seed_record_v8_template_play", Picked(0, WithPlay(1.1f, 1.6f)));
    Put("physics_prop", "seed_record_v8_template_play_short", Short(Picked(0, WithPlay(1.1f, 1.6f))));
    Put("physics_prop", "seed_record_v8_template_play_negative_start", Picked(0, WithPlay(-0.5f, 1.6f)));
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
