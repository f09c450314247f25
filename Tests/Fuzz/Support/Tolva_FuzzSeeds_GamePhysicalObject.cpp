// Seeds of the game_physical_object harness (part of tolva_fuzz_seeds): a
// pick byte, then either a record of the game's server physical object (as
// its writer writes it with tags, with the local tag's state, with an
// inventory and an equipment interface, an old version 7 record, and
// records cut short) or a message payload at its size and one byte short;
// and a client create message with equipment for physical_object_create.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessage_Payloads.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Records.h"
#include "Tests/Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientPhysicalObjectTestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstring>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_GamePhysicalObject_Local
{
namespace
{
constexpr char kszHarness[] = "game_physical_object";

Bytes Record(ZT_ServerEntity_PhysicalObject const& rxObject)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxObject.WriteToChunkStream(xOut);
    Bytes xBytes{0};
    xBytes.insert(xBytes.end(), xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    return xBytes;
}

Bytes Payload(unsigned char ucPick, void const* pData, unsigned int uSize)
{
    Bytes xBytes{static_cast<unsigned char>(ucPick + 1)};
    unsigned char const* puc = static_cast<unsigned char const*>(pData);
    xBytes.insert(xBytes.end(), puc, puc + uSize);
    return xBytes;
}
} // namespace
} // namespace Tolva_FuzzSeeds_GamePhysicalObject_Local

void GamePhysicalObjectRecords()
{
    using namespace Tolva_FuzzSeeds_GamePhysicalObject_Local;
    {
        ZT_ServerEntity_PhysicalObject xObject(ZT_ServerEntity_PhysicalObject::kusClassID, 4400u);
        xObject.SetIsTagged(3000, true);
        xObject.SetIsAutoTagged(3000, true);
        xObject.SetKiller(1234);
        Bytes const xRecord = Record(xObject);
        Put(kszHarness, "seed_record_v25", xRecord);
        Put(kszHarness, "seed_record_cut", Bytes(xRecord.begin(), xRecord.end() - 5));
        // Version 7 of the same (its fields stop after the killer and a byte).
        Bytes xOld = xRecord;
        unsigned int const uSeven = 7;
        std::memcpy(&xOld[1], &uSeven, 4);
        Put(kszHarness, "seed_record_v7", xOld);
        // The same with the local tag's state (alive, half a second left, its
        // intro over) in place of the last flag's "none".
        Bytes xLocalTag(xRecord.begin(), xRecord.end() - 1);
        xLocalTag.push_back(1);
        unsigned int const auStates[2] = {1u, 1u};
        float const afTimes[2] = {0.5f, -0.03f};
        unsigned char const* pucStates = reinterpret_cast<unsigned char const*>(auStates);
        unsigned char const* pucTimes = reinterpret_cast<unsigned char const*>(afTimes);
        xLocalTag.insert(xLocalTag.end(), pucStates, pucStates + sizeof auStates);
        xLocalTag.insert(xLocalTag.end(), pucTimes, pucTimes + sizeof afTimes);
        Put(kszHarness, "seed_record_v25_local_tag", xLocalTag);
    }
    {
        // The same record with an inventory and one equipment interface: the
        // record with the inventory differs from the one without from the
        // inventory's flag on, and both end with the equipment count (0) and
        // the same fields after it; the interface's save record goes between.
        ZT_ServerEntity_PhysicalObject xBare(ZT_ServerEntity_PhysicalObject::kusClassID, 4401u);
        Bytes const xWithout = Record(xBare);
        xBare.GetInventory().CreateNew(xBare, true, false);
        Bytes const xWith = Record(xBare);
        size_t uAt = 0;
        while (uAt < xWithout.size() && xWithout[uAt] == xWith[uAt])
            ++uAt;
        size_t const uTail = xWithout.size() - uAt - 5; // after the flag and the count
        Bytes xArmed(xWith.begin(), xWith.end() - static_cast<long>(uTail) - 4);
        unsigned int const uOne = 1;
        unsigned char const* pucOne = reinterpret_cast<unsigned char const*>(&uOne);
        xArmed.insert(xArmed.end(), pucOne, pucOne + 4);
        xArmed.push_back(1); // the interface is present
        ZT_Equipment_Records::SaveRecord xHands;
        xHands.m_uOwnerGuid = 4401u;
        xHands.m_xHands.m_bHasOnHand = true;
        xHands.m_xHands.m_uOnHandType = 0xA6000001u;
        xHands.m_xHands.m_bCurrentIsOnHand = true;
        xHands.m_uLastUsedSlot = 2;
        xHands.m_bProjectileTarget = true;
        Tolva_Chunk_Memory_Stream xEquipment(256u);
        ZT_Equipment_Records::WriteSaveRecord(xEquipment, xHands);
        xArmed.insert(xArmed.end(), xEquipment.GetBuffer(), xEquipment.GetBuffer() + xEquipment.GetPosition());
        xArmed.insert(xArmed.end(), xWithout.end() - static_cast<long>(uTail), xWithout.end());
        Put(kszHarness, "seed_record_equipment", xArmed);
    }
    ZT_Message_PhysicalObject_SetHealth xHealth;
    ZT_Message_PhysicalObject_SetHealth::Initialise(xHealth);
    xHealth.m_iMode = 1;
    xHealth.m_fValue = 0.5f;
    Put(kszHarness, "seed_set_health", Payload(0, &xHealth, sizeof xHealth));
    Put(kszHarness, "seed_set_health_short", Payload(0, &xHealth, sizeof xHealth - 1));
    unsigned int const uHash = 0xBEEFu;
    Put(kszHarness, "seed_bullet_cam", Payload(1, &uHash, 4));
    unsigned char aucTag[36] = {};
    unsigned int const uTagger = 999;
    std::memcpy(aucTag + 4, &uTagger, 4);
    aucTag[32] = 0x21;
    Put(kszHarness, "seed_tag", Payload(2, aucTag, 36));
    Put(kszHarness, "seed_tag_short", Payload(2, aucTag, 35));
    unsigned int const auFocus[3] = {4302u, 0u, 0u};
    Put(kszHarness, "seed_focus", Payload(3, auFocus, 12));
    float const afTeleport[7] = {1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    Put(kszHarness, "seed_teleport", Payload(4, afTeleport, 28));
    Put(kszHarness, "seed_teleport_short", Payload(4, afTeleport, 27));
    unsigned int const uIndex = 1;
    Put(kszHarness, "seed_equipment", Payload(5, &uIndex, 4));
    Put(kszHarness, "seed_equipment_bits", Payload(6, &uIndex, 1));

    // The client half's create message (physical_object_create, form 0) with
    // an inventory and two equipment interfaces, each with its create data.
    ZT_ClientPhysicalObjectTestSupport::CreateFields xFields;
    xFields.bHasInventory = true;
    xFields.uEquipmentCount = 2;
    xFields.axEquipment[0].m_xHands.m_bHasOnHand = true;
    xFields.axEquipment[0].m_xHands.m_uOnHandType = 0xA6000001u;
    xFields.axEquipment[0].m_xHands.m_bCurrentIsOnHand = true;
    xFields.axEquipment[1].m_iLastUsedSlot = 2;
    Bytes xCreate{0};
    std::vector<unsigned char> const xStream = ZT_ClientPhysicalObjectTestSupport::WriteCreateStream(xFields);
    xCreate.insert(xCreate.end(), xStream.begin(), xStream.end());
    Put("physical_object_create", "seed_create_equipment", xCreate);
}
} // namespace Tolva_FuzzSeeds
