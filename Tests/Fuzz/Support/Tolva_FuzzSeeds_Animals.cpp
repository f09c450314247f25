// Seeds of the animal harness (part of tolva_fuzz_seeds): an animal's record
// as written, one byte short, of other versions and with its client
// half's state out of range; its client create
// stream whole and one byte short; its client update whole and one byte
// short; the death message.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Animal/ZT_Message_Animal_ClientUpdate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Animal/ZT_ServerEntity_Animal.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

void AnimalSeeds()
{
    using Tolva_FuzzSeeds_Records::Picked;
    using Tolva_FuzzSeeds_Records::Short;
    constexpr char const* kszHarness = "animal";
    ZT_ServerEntity_Animal xAnimal(9660u);
    xAnimal.KillAnimal();
    Tolva_Chunk_Memory_Stream xRecord(1024u);
    xAnimal.WriteToChunkStream(xRecord);
    Bytes const axRecord(xRecord.GetBuffer(), xRecord.GetBuffer() + xRecord.GetPosition());
    Put(kszHarness, "seed_record", Picked(0, axRecord));
    Put(kszHarness, "seed_record_short", Short(Picked(0, axRecord)));
    Bytes axOther = axRecord;
    axOther[0] = 1;
    Put(kszHarness, "seed_record_v1", Picked(0, axOther));
    axOther[0] = 2;
    Put(kszHarness, "seed_record_v2", Picked(0, axOther));
    // The client half's alert state past its range (refused).
    Bytes axBadClient = axRecord;
    axBadClient[axBadClient.size() - 4] = 9;
    Put(kszHarness, "seed_record_client_state_bad", Picked(0, axBadClient));
    Tolva_Chunk_Memory_Stream xCreate(1024u);
    xAnimal.WriteToClientCreateStream(xCreate);
    Bytes const axCreate(xCreate.GetBuffer(), xCreate.GetBuffer() + xCreate.GetPosition());
    Put(kszHarness, "seed_create", Picked(1, axCreate));
    Put(kszHarness, "seed_create_short", Short(Picked(1, axCreate)));
    ZT_Message_Animal_ClientUpdate xUpdate;
    xUpdate.iAlertState = 3;
    unsigned char const* const pucUpdate = reinterpret_cast<unsigned char const*>(&xUpdate);
    Bytes const axUpdate(pucUpdate, pucUpdate + sizeof xUpdate);
    Put(kszHarness, "seed_update", Picked(2, axUpdate));
    Put(kszHarness, "seed_update_short", Short(Picked(2, axUpdate)));
    Put(kszHarness, "seed_died", Bytes{3});
}
} // namespace Tolva_FuzzSeeds
