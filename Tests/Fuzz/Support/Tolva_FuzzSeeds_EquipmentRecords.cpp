// Seeds of the equipment_save_record and equipment_create_data harnesses
// (part of tolva_fuzz_seeds): records as ZT_Equipment_Records writes them,
// older save versions laid out by hand, and damaged forms of each.
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Records.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Turns filled-in save and create records into bytes, then derives damaged and older variants from
// those bytes. Save records go through a chunk stream and create data through a bit packer, each
// with its own harness name. Variants are made in three ways: by changing a field before writing,
// by patching or trimming the written bytes, or by laying out an old version from nothing. The
// patches count on fixed offsets, such as the version at the front and the newest fields at the
// end, so a change to the record layout means checking them again.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_EquipmentRecords_Local
{
namespace
{
using namespace ZT_Equipment_Records;
constexpr char kszSave[] = "equipment_save_record";
constexpr char kszCreate[] = "equipment_create_data";

Bytes Saved(SaveRecord const& rxRecord)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    WriteSaveRecord(xOut, rxRecord);
    unsigned char const* puc = static_cast<unsigned char const*>(xOut.GetBuffer());
    return Bytes(puc, puc + xOut.GetPosition());
}

Bytes Packed(CreateData const& rxData)
{
    // GetResult sets uBytes and returns a pointer to the packed data, which is copied while the
    // packer is still in scope.
    Tolva_BitPacker xPacker(256u);
    WriteCreateData(xPacker, rxData);
    unsigned int uBytes = 0;
    unsigned char const* puc = xPacker.GetResult(uBytes);
    return Bytes(puc, puc + uBytes);
}

// Appends the four bytes of u in the machine's own byte order.
void U(Bytes& rx, unsigned int u)
{
    unsigned char auc[4];
    std::memcpy(auc, &u, 4);
    rx.insert(rx.end(), auc, auc + 4);
}

// An older save version: owner 4242, an on-hand item current, slot 4.
Bytes OldSave(unsigned int uVersion)
{
    // Each test adds or swaps the fields of one version step. Version 0 comes to 20 bytes.
    // Versions 3 and 4 both come to 29, since version 4 replaces one word with four single bytes,
    // so only the version word tells how to read them.
    Bytes x;
    U(x, uVersion);
    if (uVersion >= 1)
        x.push_back(0);
    U(x, 4242);
    if (uVersion < 4)
        U(x, 0);
    else
        x.insert(x.end(), {1, 1, 1, 0});
    if (uVersion >= 5)
        x.push_back(0);
    x.push_back(1);
    U(x, 0xB2000001u);
    x.insert(x.end(), {0, 1, 0});
    if (uVersion >= 6)
        U(x, 0xC15510B7u);
    if (uVersion >= 2)
        U(x, 55);
    if (uVersion >= 3)
        U(x, 4);
    return x;
}

void SaveSeeds()
{
    // The fields are moved off zero so that a value read from the wrong place shows up; the
    // variants below start from this record.
    SaveRecord xFull;
    xFull.m_uOwnerGuid = 4242;
    xFull.m_bMaster = xFull.m_bPlayer = xFull.m_bHasLayers = true;
    xFull.m_xHands = {true, 0xB2000001u, true, 0xB2000002u, false, true};
    xFull.m_uLastCreatedEntity = 77;
    xFull.m_uLastUsedSlot = 2;
    xFull.m_xSwap = {0x11u, 0x22u, 0x33u, 0x44u};
    xFull.m_afAdjustedAim[2] = 1.0f;
    xFull.m_bProjectileTarget = true;
    xFull.m_afProjectileTarget[0] = 12.5f;
    xFull.m_uUpdateMode = 2;
    xFull.m_uAimingState = 3;
    Bytes const xWhole = Saved(xFull);
    Put(kszSave, "seed_v8_both_hands_aiming", xWhole);
    // Patching byte 0 changes the version because the word is stored low byte first and these
    // versions fit in one byte. The fields a version lacks must be trimmed too, or the record
    // would be too long for its number.
    Bytes xV7 = xWhole;
    xV7[0] = 7;
    xV7.resize(xV7.size() - 4); // no aiming state
    Put(kszSave, "seed_v7_both_hands", xV7);
    Bytes xLegacy = Saved(SaveRecord());
    // Byte 4, just after the version word, is a flag. Raising it calls for four more bytes right
    // behind it, which shift the rest of the record.
    xLegacy[4] = 1;
    xLegacy.insert(xLegacy.begin() + 5, {9, 9, 9, 9});
    Put(kszSave, "seed_v7_empty_legacy", xLegacy);
    for (unsigned int uVersion : {0u, 3u, 4u})
        Put(kszSave, uVersion == 0 ? "seed_v0" : uVersion == 3 ? "seed_v3" : "seed_v4", OldSave(uVersion));
    Bytes xV6 = Saved(xFull);
    xV6[0] = 6;
    // Two words go: update mode and aiming state are the last 8 bytes, in that order.
    xV6.resize(xV6.size() - 8); // no update mode, no aiming state
    Put(kszSave, "seed_v6", xV6);
    Bytes xV9 = xWhole;
    xV9[0] = 9;
    Put(kszSave, "seed_v9", xV9);
    Bytes xBadAim = xWhole;
    // The aiming state is the last word, so its low byte is 4 from the end; 3 becomes 4, one past
    // the highest value.
    xBadAim[xBadAim.size() - 4] = 4;
    Put(kszSave, "seed_v8_aiming_past_3", xBadAim);
    Put(kszSave, "seed_cut", Bytes(xWhole.begin(), xWhole.begin() + 30));
    SaveRecord xNaN = xFull;
    // Set in the record before writing, so no byte offset is needed; the update mode of 9 below is
    // done the same way.
    xNaN.m_afAdjustedAim[1] = std::nanf("");
    Put(kszSave, "seed_nan_aim", Saved(xNaN));
    SaveRecord xMode = xFull;
    xMode.m_uUpdateMode = 9;
    Put(kszSave, "seed_mode9", Saved(xMode));
}

void CreateSeeds()
{
    CreateData xFull;
    // 300000 needs more than 16 bits, so a packed owner guid cut to 65535 or less would not come
    // back whole.
    xFull.m_uOwnerGuid = 300000;
    xFull.m_bPlayer = xFull.m_bHasLayers = true;
    xFull.m_iAimingState = 2;
    xFull.m_xHands = {true, 0xB2000001u, true, 0xB2000002u, true, false};
    xFull.m_uLastCreatedEntity = 1500;
    xFull.m_iLastUsedSlot = 1;
    xFull.m_xSwap = {0, 0xB2000003u, 0, 0};
    xFull.m_iOffHandUsage = 1;
    Bytes const xWhole = Packed(xFull);
    Put(kszCreate, "seed_both_hands_swapping", xWhole);
    Put(kszCreate, "seed_empty_hands", Packed(CreateData()));
    Bytes xOther = xWhole;
    // The version fills the first packed byte, so it can be patched without unpacking the bits
    // behind it.
    xOther[0] = 99;
    Put(kszCreate, "seed_version_99", xOther);
    Put(kszCreate, "seed_cut", Bytes(xWhole.begin(), xWhole.begin() + xWhole.size() / 2));
}
} // namespace
} // namespace Tolva_FuzzSeeds_EquipmentRecords_Local

void EquipmentRecords()
{
    using namespace Tolva_FuzzSeeds_EquipmentRecords_Local;
    SaveSeeds();
    CreateSeeds();
}
} // namespace Tolva_FuzzSeeds
