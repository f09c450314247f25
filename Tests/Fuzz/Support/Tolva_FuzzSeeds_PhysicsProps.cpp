// physics_prop: a prop's record (version 6, and as versions 5, 4 and 1)
// whole and one byte short, its client create stream and a client update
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
    // Older versions: the same two parts, then their own tails.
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
        Bytes axOld(axRecord.begin(), axRecord.end() - 5);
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
