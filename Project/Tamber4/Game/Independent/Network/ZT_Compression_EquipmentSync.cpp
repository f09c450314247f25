#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"

#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_SyncData.h"

namespace ZT_Compression_EquipmentSync_Local
{
namespace
{
    struct BitField
    {
        unsigned int uShift;
        unsigned int uBits;
    };
    // The on-hand state fields that travel, in wire order (the 19-26 field
    // sends only its low two bits).
    constexpr BitField kaxOnHandFields[] = {{0, 1}, {1, 5}, {6, 4}, {11, 8}, {19, 2}, {27, 1}, {28, 3}};
    constexpr BitField kaxOffHandFields[] = {{0, 1}, {1, 5}, {6, 2}};
    constexpr BitField kxOffHandSlot = {17, 3};
    constexpr unsigned int kuSlotBits = 5;            // sign and magnitude of an enumeration up to 9
    constexpr unsigned int kuOnHandWideField = 0xFFu << 19;   // bits 19-26, cleared before the two bits land

    constexpr unsigned int FieldMask(BitField const& rxField) { return ((1u << rxField.uBits) - 1u) << rxField.uShift; }

    template <unsigned int N>
    constexpr unsigned int TotalBits(BitField const (&axFields)[N])
    {
        unsigned int uBits = 0;
        for (BitField const& rxField : axFields)
            uBits += rxField.uBits;
        return uBits;
    }
    static_assert(TotalBits(kaxOnHandFields) <= 32 && TotalBits(kaxOffHandFields) <= 32, "each run of fields is one packer field");

    // A run of fields goes as one packer field, the first field in its
    // highest bits: the same bits as field by field, one write.
    template <unsigned int N>
    void PackFields(Tolva_BitPacker& rxPacker, unsigned int uWord, BitField const (&axFields)[N])
    {
        unsigned int uRun = 0;
        for (BitField const& rxField : axFields)
            uRun = (uRun << rxField.uBits) | ((uWord & FieldMask(rxField)) >> rxField.uShift);
        rxPacker.Pack(uRun, TotalBits(axFields));
    }

    template <unsigned int N>
    unsigned int UnpackFields(Tolva_BitUnpacker& rxUnpacker, unsigned int uWord, BitField const (&axFields)[N])
    {
        unsigned int uLeft = TotalBits(axFields);
        unsigned int const uRun = rxUnpacker.Unpack(uLeft);
        for (BitField const& rxField : axFields)
        {
            uLeft -= rxField.uBits;
            uWord = (uWord & ~FieldMask(rxField)) | ((uRun >> uLeft & ((1u << rxField.uBits) - 1u)) << rxField.uShift);
        }
        return uWord;
    }
}
}

void ZT_Compression::PackEquipmentSyncData(Tolva_BitPacker& rxPacker, ZT_Equipment_SyncData const& rxValue)
{
    using namespace ZT_Compression_EquipmentSync_Local;
    PackHashID(rxPacker, rxValue.m_uOnHandHash);
    PackFields(rxPacker, rxValue.m_uOnHandState, kaxOnHandFields);
    int const iSlot = static_cast<int>((rxValue.m_uOffHandState & FieldMask(kxOffHandSlot)) >> kxOffHandSlot.uShift);
    PackIntBits(rxPacker, iSlot, kuSlotBits);
    PackHashID(rxPacker, rxValue.m_uOffHandHash);
    PackFields(rxPacker, rxValue.m_uOffHandState, kaxOffHandFields);
}

bool ZT_Compression::UnpackEquipmentSyncData(Tolva_BitUnpacker& rxUnpacker, ZT_Equipment_SyncData& rxValue)
{
    using namespace ZT_Compression_EquipmentSync_Local;
    ZT_Equipment_SyncData xRead = rxValue;
    xRead.m_uOnHandHash = UnpackHashID(rxUnpacker);
    xRead.m_uOnHandState &= ~kuOnHandWideField;
    xRead.m_uOnHandState = UnpackFields(rxUnpacker, xRead.m_uOnHandState, kaxOnHandFields);
    int iSlot = 0;
    bool const bSlot = UnpackIntBits(rxUnpacker, iSlot, kuSlotBits);
    xRead.m_uOffHandState = (xRead.m_uOffHandState & ~FieldMask(kxOffHandSlot)) |
                            ((static_cast<unsigned int>(iSlot) << kxOffHandSlot.uShift) & FieldMask(kxOffHandSlot));
    xRead.m_uOffHandHash = UnpackHashID(rxUnpacker);
    xRead.m_uOffHandState = UnpackFields(rxUnpacker, xRead.m_uOffHandState, kaxOffHandFields);
    if (!bSlot || rxUnpacker.HasOverrun())
        return false;
    rxValue = xRead;
    return true;
}
