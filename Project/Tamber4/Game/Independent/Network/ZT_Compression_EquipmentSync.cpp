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

    // The fields' bits in their word, all of them.
    template <unsigned int N>
    constexpr unsigned int RunMask(BitField const (&axFields)[N])
    {
        unsigned int uMask = 0;
        for (BitField const& rxField : axFields)
            uMask |= FieldMask(rxField);
        return uMask;
    }
    // No two fields of a run share a bit, so RunOf and PlaceRun move each
    // on its own and join them at the end: a short chain of operations, not
    // one link per field.
    template <unsigned int N>
    constexpr bool FieldsApart(BitField const (&axFields)[N])
    {
        unsigned int uSeen = 0;
        for (BitField const& rxField : axFields)
        {
            if (uSeen & FieldMask(rxField))
                return false;
            uSeen |= FieldMask(rxField);
        }
        return true;
    }
    static_assert(FieldsApart(kaxOnHandFields) && FieldsApart(kaxOffHandFields), "the fields of a run share no bit");

    // A run of fields as one value, the first field in its highest bits.
    template <unsigned int N>
    constexpr unsigned int RunOf(unsigned int uWord, BitField const (&axFields)[N])
    {
        unsigned int uRun = 0;
        unsigned int uLeft = TotalBits(axFields);
        for (BitField const& rxField : axFields)
        {
            uLeft -= rxField.uBits;
            uRun |= ((uWord & FieldMask(rxField)) >> rxField.uShift) << uLeft;
        }
        return uRun;
    }

    // The run's fields put back into uWord; its other bits stay.
    template <unsigned int N>
    constexpr unsigned int PlaceRun(unsigned int uWord, unsigned int uRun, BitField const (&axFields)[N])
    {
        unsigned int uPlaced = 0;
        unsigned int uLeft = TotalBits(axFields);
        for (BitField const& rxField : axFields)
        {
            uLeft -= rxField.uBits;
            uPlaced |= (uRun >> uLeft & ((1u << rxField.uBits) - 1u)) << rxField.uShift;
        }
        return (uWord & ~RunMask(axFields)) | uPlaced;
    }

    constexpr unsigned int kuOnAndSlotBits = TotalBits(kaxOnHandFields) + kuSlotBits;
    constexpr unsigned int kuOffRunBits = TotalBits(kaxOffHandFields);
    // A record whose hands both name a hash (an empty hand names the no-item
    // hash, so nearly every record): a 1 bit, the on-hand hash, the on-hand
    // run and slot, a 1 bit, the off-hand hash and run, at fixed places
    // (counted from the record's last bit).
    constexpr unsigned int kuBothHashesBits = 33 + kuOnAndSlotBits + 33 + kuOffRunBits;
    static_assert(kuBothHashesBits <= 121, "one run of the packer");
    constexpr unsigned int kuOffFlagShift = kuOffRunBits + 32;
    constexpr unsigned int kuOnAndSlotShift = kuOffFlagShift + 1;
    constexpr unsigned int kuOnHashShift = kuOnAndSlotShift + kuOnAndSlotBits;
    constexpr unsigned int kuOnFlagShift = kuOnHashShift + 32;

    // The fields as they travel: the hashes, the on-hand run with the slot
    // field below it, and the off-hand run.
    struct WireFields
    {
        unsigned int m_uOnHandHash;
        unsigned int m_uOnAndSlot;
        unsigned int m_uOffHandHash;
        unsigned int m_uOffRun;
    };

    // The fields of a record with both hashes from one look at the reader's
    // next bits; false, the reader as it was, for any other record or near
    // the data's end.
    [[gnu::always_inline]] inline bool ReadBothHashes(Tolva_BitUnpacker& rxIn, WireFields& rxOut)
    {
        unsigned __int128 uPeeked = 0;
        if (!rxIn.PeekRun(uPeeked))
            return false;
        unsigned __int128 const uRun = uPeeked >> (128u - kuBothHashesBits);
        if (((uRun >> kuOnFlagShift) & (uRun >> kuOffFlagShift) & 1u) == 0)
            return false;
        rxOut.m_uOnHandHash = static_cast<unsigned int>(uRun >> kuOnHashShift);
        rxOut.m_uOnAndSlot = static_cast<unsigned int>(uRun >> kuOnAndSlotShift) & ((1u << kuOnAndSlotBits) - 1u);
        rxOut.m_uOffHandHash = static_cast<unsigned int>(uRun >> kuOffRunBits);
        rxOut.m_uOffRun = static_cast<unsigned int>(uRun) & ((1u << kuOffRunBits) - 1u);
        return rxIn.SkipPeeked(kuBothHashesBits);
    }

    // Any record, field by field; false when the data ran out.
    inline bool ReadFieldByField(Tolva_BitUnpacker& rxIn, WireFields& rxOut)
    {
        rxOut.m_uOnHandHash = ZT_Compression::UnpackHashID(rxIn);
        rxOut.m_uOnAndSlot = rxIn.Unpack(kuOnAndSlotBits);
        rxOut.m_uOffHandHash = ZT_Compression::UnpackHashID(rxIn);
        rxOut.m_uOffRun = rxIn.Unpack(kuOffRunBits);
        return !rxIn.HasOverrun();
    }
}
}

// The on-hand run and the slot go as one field (the slot's sign bit, always
// set, and its magnitude after the run), and the off-hand hash with its run
// as another; with both hashes, the whole record as one: the same bits as
// field by field, fewer writes and reads.
void ZT_Compression::PackEquipmentSyncData(Tolva_BitPacker& rxPacker, ZT_Equipment_SyncData const& rxValue)
{
    using namespace ZT_Compression_EquipmentSync_Local;
    unsigned int const uSlot = (rxValue.m_uOffHandState & FieldMask(kxOffHandSlot)) >> kxOffHandSlot.uShift;
    unsigned int const uSlotField = (1u << (kuSlotBits - 1)) | uSlot; // not negative, then the magnitude
    unsigned int const uOnAndSlot = RunOf(rxValue.m_uOnHandState, kaxOnHandFields) << kuSlotBits | uSlotField;
    unsigned long long const uOffRun = RunOf(rxValue.m_uOffHandState, kaxOffHandFields);
    if (rxValue.m_uOnHandHash != 0 && rxValue.m_uOffHandHash != 0)
    {
        using Bits = unsigned __int128;
        rxPacker.PackRun((Bits(1ull << 32 | rxValue.m_uOnHandHash) << kuOnHashShift) |
                             (Bits(uOnAndSlot) << kuOnAndSlotShift) |
                             (Bits(1ull << 32 | rxValue.m_uOffHandHash) << kuOffRunBits) | uOffRun,
                         kuBothHashesBits);
        return;
    }
    PackHashID(rxPacker, rxValue.m_uOnHandHash);
    rxPacker.Pack(uOnAndSlot, kuOnAndSlotBits);
    if (rxValue.m_uOffHandHash == 0)
        rxPacker.Pack(static_cast<unsigned int>(uOffRun), 1 + kuOffRunBits); // the 0 bit, then the run
    else
        rxPacker.PackWide(((1ull << 32 | rxValue.m_uOffHandHash) << kuOffRunBits) | uOffRun, 33 + kuOffRunBits);
}

bool ZT_Compression::UnpackEquipmentSyncData(Tolva_BitUnpacker& rxUnpacker, ZT_Equipment_SyncData& rxValue)
{
    using namespace ZT_Compression_EquipmentSync_Local;
    static_assert(kuOnAndSlotBits <= 32, "the on-hand run and the slot are one read");
    // The reader's copy stays in registers through the record's reads.
    Tolva_BitUnpacker xIn = rxUnpacker;
    WireFields xWire;
    bool const bRead = ReadBothHashes(xIn, xWire) || ReadFieldByField(xIn, xWire);
    rxUnpacker = xIn;
    if (!bRead)
        return false;
    unsigned int const uOnAndSlot = xWire.m_uOnAndSlot;
    unsigned int const uOnState = PlaceRun(rxValue.m_uOnHandState & ~kuOnHandWideField, uOnAndSlot >> kuSlotBits, kaxOnHandFields);
    unsigned int const uMagnitude = uOnAndSlot & ((1u << (kuSlotBits - 1)) - 1u);
    bool const bNotNegative = (uOnAndSlot >> (kuSlotBits - 1) & 1u) != 0;
    unsigned int const uSlot = bNotNegative ? uMagnitude : 0u - uMagnitude;
    unsigned int const uOffState = PlaceRun((rxValue.m_uOffHandState & ~FieldMask(kxOffHandSlot)) |
                                                ((uSlot << kxOffHandSlot.uShift) & FieldMask(kxOffHandSlot)),
                                            xWire.m_uOffRun, kaxOffHandFields);
    rxValue.SetWords(xWire.m_uOnHandHash, uOnState, xWire.m_uOffHandHash, uOffState);
    return true;
}
