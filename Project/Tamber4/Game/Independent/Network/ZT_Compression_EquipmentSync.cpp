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

    // A run of fields as one value, the first field in its highest bits.
    template <unsigned int N>
    constexpr unsigned int RunOf(unsigned int uWord, BitField const (&axFields)[N])
    {
        unsigned int uRun = 0;
        for (BitField const& rxField : axFields)
            uRun = (uRun << rxField.uBits) | ((uWord & FieldMask(rxField)) >> rxField.uShift);
        return uRun;
    }

    // The run's fields put back into uWord; its other bits stay.
    template <unsigned int N>
    constexpr unsigned int PlaceRun(unsigned int uWord, unsigned int uRun, BitField const (&axFields)[N])
    {
        unsigned int uLeft = TotalBits(axFields);
        for (BitField const& rxField : axFields)
        {
            uLeft -= rxField.uBits;
            uWord = (uWord & ~FieldMask(rxField)) | ((uRun >> uLeft & ((1u << rxField.uBits) - 1u)) << rxField.uShift);
        }
        return uWord;
    }
}
}

// The on-hand run and the slot go as one field (the slot's sign bit, always
// set, and its magnitude after the run), and the off-hand hash with its run
// as another: the same bits as field by field, fewer writes and reads.
void ZT_Compression::PackEquipmentSyncData(Tolva_BitPacker& rxPacker, ZT_Equipment_SyncData const& rxValue)
{
    using namespace ZT_Compression_EquipmentSync_Local;
    constexpr unsigned int kuOnHandBits = TotalBits(kaxOnHandFields);
    constexpr unsigned int kuOffHandBits = TotalBits(kaxOffHandFields);
    PackHashID(rxPacker, rxValue.m_uOnHandHash);
    unsigned int const uSlot = (rxValue.m_uOffHandState & FieldMask(kxOffHandSlot)) >> kxOffHandSlot.uShift;
    unsigned int const uSlotField = (1u << (kuSlotBits - 1)) | uSlot; // not negative, then the magnitude
    rxPacker.Pack(RunOf(rxValue.m_uOnHandState, kaxOnHandFields) << kuSlotBits | uSlotField, kuOnHandBits + kuSlotBits);
    unsigned long long const uOffRun = RunOf(rxValue.m_uOffHandState, kaxOffHandFields);
    if (rxValue.m_uOffHandHash == 0)
        rxPacker.Pack(static_cast<unsigned int>(uOffRun), 1 + kuOffHandBits); // the 0 bit, then the run
    else
        rxPacker.PackWide(((1ull << 32 | rxValue.m_uOffHandHash) << kuOffHandBits) | uOffRun, 33 + kuOffHandBits);
}

bool ZT_Compression::UnpackEquipmentSyncData(Tolva_BitUnpacker& rxUnpacker, ZT_Equipment_SyncData& rxValue)
{
    using namespace ZT_Compression_EquipmentSync_Local;
    constexpr unsigned int kuOnHandBits = TotalBits(kaxOnHandFields);
    static_assert(kuOnHandBits + kuSlotBits <= 32, "the on-hand run and the slot are one read");
    // The reader's copy stays in registers through the record's reads.
    Tolva_BitUnpacker xIn = rxUnpacker;
    ZT_Equipment_SyncData xRead = rxValue;
    xRead.m_uOnHandHash = UnpackHashID(xIn);
    unsigned int const uOnAndSlot = xIn.Unpack(kuOnHandBits + kuSlotBits);
    xRead.m_uOnHandState = PlaceRun(xRead.m_uOnHandState & ~kuOnHandWideField, uOnAndSlot >> kuSlotBits, kaxOnHandFields);
    unsigned int const uMagnitude = uOnAndSlot & ((1u << (kuSlotBits - 1)) - 1u);
    bool const bNotNegative = (uOnAndSlot >> (kuSlotBits - 1) & 1u) != 0;
    unsigned int const uSlot = bNotNegative ? uMagnitude : 0u - uMagnitude;
    xRead.m_uOffHandState = (xRead.m_uOffHandState & ~FieldMask(kxOffHandSlot)) |
                            ((uSlot << kxOffHandSlot.uShift) & FieldMask(kxOffHandSlot));
    xRead.m_uOffHandHash = UnpackHashID(xIn);
    xRead.m_uOffHandState =
        PlaceRun(xRead.m_uOffHandState, xIn.Unpack(TotalBits(kaxOffHandFields)), kaxOffHandFields);
    rxUnpacker = xIn;
    if (xIn.HasOverrun())
        return false;
    rxValue = xRead;
    return true;
}
