// Seeds of the player_info_records harness (part of tolva_fuzz_seeds): the
// first byte picks the reader (see Fuzz_player_info_records.cpp); a record as
// the server half writes it, damaged, older versions, create and update payloads
// whole and with a timer count past ten, and the client's messages.
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstring>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_PlayerInfo_Local
{
namespace
{
constexpr char const* kszHarness = "player_info_records";

void Seed(char const* szName, Bytes const& xHead, void const* pData, size_t uSize)
{
    Bytes xBytes = xHead;
    unsigned char const* const puc = static_cast<unsigned char const*>(pData);
    xBytes.insert(xBytes.end(), puc, puc + uSize);
    Put(kszHarness, szName, xBytes);
}
} // namespace
} // namespace Tolva_FuzzSeeds_PlayerInfo_Local

void PlayerInfoRecords()
{
    using namespace Tolva_FuzzSeeds_PlayerInfo_Local;
    ZT_ServerEntity_PlayerInfo xInfo(811u, true);
    xInfo.AddSpecialItem(0x1234u);
    xInfo.CheckAndAddWeaponsUsed(0x5678u);
    xInfo.SetPlayerLevelSkill(1, 3);
    Tolva_Chunk_Memory_Stream xOut(4096u);
    xInfo.WriteToChunkStream(xOut);
    Seed("seed_record_v23", {0}, xOut.GetBuffer(), xOut.GetPosition());
    // Version 23 ends in the spawned and relocation flags and the detection
    // values (14 bytes) after the puppet change time.
    constexpr unsigned int kuDetectionTail = 14;
    Bytes const xRecord(static_cast<unsigned char const*>(xOut.GetBuffer()),
                        static_cast<unsigned char const*>(xOut.GetBuffer()) + xOut.GetPosition());
    Bytes xNaN = xRecord;
    std::memset(xNaN.data() + xNaN.size() - 4 - kuDetectionTail, 0xFF, 4);
    Seed("seed_record_v23_puppet_time_nan", {0}, xNaN.data(), static_cast<unsigned int>(xNaN.size()));
    Bytes xBadRatio = xRecord;
    float const fRatio = 2.0f;
    std::memcpy(xBadRatio.data() + xBadRatio.size() - 4, &fRatio, 4);
    Seed("seed_record_v23_detection_ratio_2", {0}, xBadRatio.data(), static_cast<unsigned int>(xBadRatio.size()));
    Bytes xV22(xRecord.begin(), xRecord.end() - kuDetectionTail);
    xV22[0] = 22;
    Seed("seed_record_v22", {0}, xV22.data(), xV22.size());
    Seed("seed_record_cut", {0}, xOut.GetBuffer(), xOut.GetPosition() / 2);
    Bytes xOld(static_cast<unsigned char const*>(xOut.GetBuffer()),
               static_cast<unsigned char const*>(xOut.GetBuffer()) + xOut.GetPosition());
    xOld[0] = 7;   // the same bytes as version 7: the rest is left over
    Seed("seed_record_v7", {0}, xOld.data(), xOld.size());

    auto* const pxCreate = new ZT_PlayerInfo_CreatePayload;
    xInfo.FillCreateData(*pxCreate);
    Seed("seed_create", {1}, pxCreate, sizeof(*pxCreate));
    pxCreate->m_uTimerCount = 11;
    for (uint32_t& ruChar : pxCreate->m_auName)
        ruChar = 'x';
    Seed("seed_create_11_timers_no_nul", {1}, pxCreate, sizeof(*pxCreate));
    Seed("seed_create_short", {1}, pxCreate, 100);
    delete pxCreate;

    ZT_PlayerInfo_UpdatePayload xUpdate;
    xInfo.FillUpdateData(xUpdate);
    Seed("seed_update", {2}, &xUpdate, sizeof(xUpdate));

    unsigned int const auPlace[4] = {300u, 0, 0, 0};
    Seed("seed_place_own", {3, 0x81}, auPlace, sizeof(auPlace));
    Seed("seed_place_foreign", {3, 0x01}, auPlace, sizeof(auPlace));
    Seed("seed_remove_own", {3, 0x82}, auPlace, 4);
    Seed("seed_objective_short", {3, 0x83}, auPlace, 4);
    Seed("seed_die_own", {3, 0x80}, auPlace, 8);
}
} // namespace Tolva_FuzzSeeds
