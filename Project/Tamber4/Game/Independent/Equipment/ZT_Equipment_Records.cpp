/*
 * Turns equipment state into two stored forms and back: a packed bit stream for creating client
 * copies and a versioned field stream for saves. Neither form carries field names, so each writer
 * and its reader must keep the same fields in the same order. The hand block makes the length
 * vary, since a type follows only when its flag is set. Both readers fill a local record and copy
 * it to the caller's as their last step, so a refusal changes nothing there. Saves of older
 * versions pass through the same read path, where version tests decide which fields are present.
 */
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Records.h"

#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>
#include <initializer_list>

namespace ZT_Equipment_Records_Local
{
using namespace ZT_Equipment_Records;
// Widths shared by WriteCreateData and ReadCreateData; changing one changes the stream for both
// ends. The fields are signed, so 4 bits hold -8 to 7.
constexpr unsigned int kuAimingBits = 4;
// Signed, 5 bits hold -16 to 15, which leaves room for kuNoSlot, 7; 3 bits would not.
constexpr unsigned int kuSlotBits = 5;
// Signed, 3 bits hold -4 to 3, so kuNoOffHandUsage, 3, is already the highest value that fits.
constexpr unsigned int kuUsageBits = 3;

// One NaN or infinity among the three components is enough to fail.
static bool IsFinite(float const (&afValue)[3])
{
    return std::isfinite(afValue[0]) && std::isfinite(afValue[1]) && std::isfinite(afValue[2]);
}

// A hand without an item reads type 0.
static bool UnpackHands(Tolva_BitUnpacker& rxIn, Hands& rxHands)
{
    // Cleared first because a type is read only when its flag is set; otherwise an old type could
    // stay beside a false flag.
    rxHands = Hands();
    using C = ZT_Compression;
    // The hash is unpacked only after a true flag, as WriteCreateData packs it. Reading it
    // regardless would shift every later field.
    if (!C::UnpackBool(rxIn, rxHands.m_bHasOnHand) || (rxHands.m_bHasOnHand && !C::UnpackHashID(rxIn, rxHands.m_uOnHandType)))
        return false;
    if (!C::UnpackBool(rxIn, rxHands.m_bHasOffHand) || (rxHands.m_bHasOffHand && !C::UnpackHashID(rxIn, rxHands.m_uOffHandType)))
        return false;
    return C::UnpackBool(rxIn, rxHands.m_bCurrentIsOnHand) && C::UnpackBool(rxIn, rxHands.m_bCurrentIsOffHand);
}

// The type goes out only behind a true flag. ReadHands must follow the same order and conditions.
static void WriteHands(Tolva_Chunk_Stream& rxStream, Hands const& rxHands)
{
    rxStream << rxHands.m_bHasOnHand;
    if (rxHands.m_bHasOnHand)
        rxStream << rxHands.m_uOnHandType;
    rxStream << rxHands.m_bHasOffHand;
    if (rxHands.m_bHasOffHand)
        rxStream << rxHands.m_uOffHandType;
    rxStream << rxHands.m_bCurrentIsOnHand << rxHands.m_bCurrentIsOffHand;
}

static void ReadHands(Tolva_RecordReader& rxIn, Hands& rxHands)
{
    // Unlike most save fields, the hands never keep the caller's values: every version stores this
    // block, so it starts empty.
    rxHands = Hands();
    rxIn.ReadBool(rxHands.m_bHasOnHand);
    if (rxHands.m_bHasOnHand)
        rxIn.Read(rxHands.m_uOnHandType);
    rxIn.ReadBool(rxHands.m_bHasOffHand);
    if (rxHands.m_bHasOffHand)
        rxIn.Read(rxHands.m_uOffHandType);
    rxIn.ReadBool(rxHands.m_bCurrentIsOnHand);
    rxIn.ReadBool(rxHands.m_bCurrentIsOffHand);
}

static void ReadVector(Tolva_RecordReader& rxIn, float (&afValue)[3])
{
    // The individual read results are ignored in these helpers; ReadSaveRecord asks the reader
    // once at the end.
    for (float& rf : afValue)
        rxIn.Read(rf);
}

// The fields before the hand block: the legacy flag (from version 1, its word
// skipped), the owner guid, then a skipped word (before 4) or the flags.
static void ReadHead(Tolva_RecordReader& rxIn, unsigned int uVersion, SaveRecord& rxRecord)
{
    // Version 0 has no legacy flag at all and starts straight at the owner guid.
    if (uVersion >= 1)
    {
        bool bLegacy = false;
        rxIn.ReadBool(bLegacy);
        if (bLegacy)
            rxIn.Skip(4);
    }
    rxIn.Read(rxRecord.m_uOwnerGuid);
    if (uVersion < 4)
    {
        // Versions 0 to 3 hold one word where the flags now stand. It is passed over, and the
        // flags keep what the caller's record held.
        rxIn.Skip(4);
        return;
    }
    // The list order is the stream order, and it must match the flags in WriteSaveRecord.
    for (bool* pb : {&rxRecord.m_bMaster, &rxRecord.m_bServer, &rxRecord.m_bPlayer, &rxRecord.m_bHasLayers})
        rxIn.ReadBool(*pb);
    if (uVersion >= 5)
        rxIn.ReadBool(rxRecord.m_bDrawByAnimation);
}

// The hand block and everything after it.
static void ReadBody(Tolva_RecordReader& rxIn, unsigned int uVersion, SaveRecord& rxRecord)
{
    ReadHands(rxIn, rxRecord.m_xHands);
    // Tests follow the position in the stream, not the age of the field: this version 6 field sits
    // ahead of ones added in versions 2 and 3.
    if (uVersion >= 6)
        rxIn.Read(rxRecord.m_uEmptyHandsType);
    if (uVersion >= 2)
        rxIn.Read(rxRecord.m_uLastCreatedEntity);
    // Version 2 takes neither branch: it stores no slot and gets no fixed one, so the caller's
    // value stays.
    if (uVersion >= 3)
        rxIn.Read(rxRecord.m_uLastUsedSlot);
    else if (uVersion <= 1)
        rxRecord.m_uLastUsedSlot = kuNoSlot;
    if (uVersion < 5)
    {
        rxRecord.m_uOffHandUsage = kuNoOffHandUsage;
    }
    else
    {
        SwapTypes& rxSwap = rxRecord.m_xSwap;
        // The off-hand usage is stored directly after the four swap types, so it is read as the
        // fifth entry of the same loop.
        for (unsigned int* pu : {&rxSwap.m_uRequestedOnHand, &rxSwap.m_uSwappingOnHand, &rxSwap.m_uRequestedOffHand,
                                 &rxSwap.m_uSwappingOffHand, &rxRecord.m_uOffHandUsage})
            rxIn.Read(*pu);
        ReadVector(rxIn, rxRecord.m_afAdjustedAim);
        rxIn.ReadBool(rxRecord.m_bProjectileTarget);
        ReadVector(rxIn, rxRecord.m_afProjectileTarget);
        // From version 5 on the entity is stored twice, and this later copy replaces the one read
        // above. It must be read even if the values agree, or the update mode would be taken from
        // the wrong word.
        rxIn.Read(rxRecord.m_uLastCreatedEntity);
    }
    // Deriving has to wait until the hands and swap types are settled. Versions 5 and 6 supply
    // their own swap types; before 5 the caller's are used.
    if (uVersion >= 7)
        rxIn.Read(rxRecord.m_uUpdateMode);
    else
        rxRecord.m_uUpdateMode = DeriveUpdateMode(rxRecord.m_xSwap, rxRecord.m_xHands.m_bCurrentIsOffHand);
    if (uVersion >= 8)
        rxIn.Read(rxRecord.m_uAimingState);
}
} // namespace ZT_Equipment_Records_Local

namespace ZT_Equipment_Records
{
void WriteCreateData(Tolva_BitPacker& rxPacker, CreateData const& rxData)
{
    using namespace ZT_Equipment_Records_Local;
    using C = ZT_Compression;
    C::PackUIntBits(rxPacker, kuVersion, 32);
    C::PackGuid(rxPacker, rxData.m_uOwnerGuid);
    C::PackBool(rxPacker, rxData.m_bPlayer);
    C::PackBool(rxPacker, rxData.m_bHasLayers);
    C::PackBool(rxPacker, rxData.m_bDrawByAnimation);
    C::PackIntBits(rxPacker, rxData.m_iAimingState, kuAimingBits);
    Hands const& rxHands = rxData.m_xHands;
    C::PackBool(rxPacker, rxHands.m_bHasOnHand);
    if (rxHands.m_bHasOnHand)
        C::PackHashID(rxPacker, rxHands.m_uOnHandType);
    C::PackBool(rxPacker, rxHands.m_bHasOffHand);
    if (rxHands.m_bHasOffHand)
        C::PackHashID(rxPacker, rxHands.m_uOffHandType);
    C::PackBool(rxPacker, rxHands.m_bCurrentIsOnHand);
    C::PackBool(rxPacker, rxHands.m_bCurrentIsOffHand);
    C::PackHashID(rxPacker, rxData.m_uEmptyHandsType);
    C::PackGuid(rxPacker, rxData.m_uLastCreatedEntity);
    C::PackIntBits(rxPacker, rxData.m_iLastUsedSlot, kuSlotBits);
    SwapTypes const& rxSwap = rxData.m_xSwap;
    // The braces fix the order in which the types are packed; the reader's chain names them in the
    // same order.
    for (unsigned int uType : {rxSwap.m_uRequestedOnHand, rxSwap.m_uSwappingOnHand, rxSwap.m_uRequestedOffHand,
                               rxSwap.m_uSwappingOffHand})
        C::PackHashID(rxPacker, uType);
    C::PackIntBits(rxPacker, rxData.m_iOffHandUsage, kuUsageBits);
}

bool ReadCreateData(Tolva_BitUnpacker& rxUnpacker, CreateData& rxData)
{
    using namespace ZT_Equipment_Records_Local;
    using C = ZT_Compression;
    // Starts from the defaults and not from rxData, since this form has no optional older fields
    // to inherit.
    CreateData xRead;
    SwapTypes& rxSwap = xRead.m_xSwap;
    // && runs left to right and stops at the first failure, so the chain is itself the stream
    // order. Moving an operand changes which bits a field receives.
    bool const bOk = C::UnpackUIntBits(rxUnpacker, xRead.m_uVersion, 32) && C::UnpackGuid(rxUnpacker, xRead.m_uOwnerGuid) &&
                     C::UnpackBool(rxUnpacker, xRead.m_bPlayer) && C::UnpackBool(rxUnpacker, xRead.m_bHasLayers) &&
                     C::UnpackBool(rxUnpacker, xRead.m_bDrawByAnimation) &&
                     C::UnpackIntBits(rxUnpacker, xRead.m_iAimingState, kuAimingBits) && UnpackHands(rxUnpacker, xRead.m_xHands) &&
                     C::UnpackHashID(rxUnpacker, xRead.m_uEmptyHandsType) && C::UnpackGuid(rxUnpacker, xRead.m_uLastCreatedEntity) &&
                     C::UnpackIntBits(rxUnpacker, xRead.m_iLastUsedSlot, kuSlotBits) &&
                     C::UnpackHashID(rxUnpacker, rxSwap.m_uRequestedOnHand) && C::UnpackHashID(rxUnpacker, rxSwap.m_uSwappingOnHand) &&
                     C::UnpackHashID(rxUnpacker, rxSwap.m_uRequestedOffHand) &&
                     C::UnpackHashID(rxUnpacker, rxSwap.m_uSwappingOffHand) &&
                     C::UnpackIntBits(rxUnpacker, xRead.m_iOffHandUsage, kuUsageBits);
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Equipment: create data refused: cut short\n");
        return false;
    }
    rxData = xRead;
    return true;
}

void WriteSaveRecord(Tolva_Chunk_Stream& rxStream, SaveRecord const& rxRecord)
{
    using namespace ZT_Equipment_Records_Local;
    // The literal false is the legacy flag. As it is false, the reader skips no extra word, and
    // none is written.
    rxStream << kuSaveVersion << false << rxRecord.m_uOwnerGuid << rxRecord.m_bMaster << rxRecord.m_bServer << rxRecord.m_bPlayer
             << rxRecord.m_bHasLayers << rxRecord.m_bDrawByAnimation;
    WriteHands(rxStream, rxRecord.m_xHands);
    SwapTypes const& rxSwap = rxRecord.m_xSwap;
    rxStream << rxRecord.m_uEmptyHandsType << rxRecord.m_uLastCreatedEntity << rxRecord.m_uLastUsedSlot
             << rxSwap.m_uRequestedOnHand << rxSwap.m_uSwappingOnHand << rxSwap.m_uRequestedOffHand
             << rxSwap.m_uSwappingOffHand << rxRecord.m_uOffHandUsage;
    for (float f : rxRecord.m_afAdjustedAim)
        rxStream << f;
    // The target vector is written even when the flag is false, so the reader can take three
    // floats without testing it.
    rxStream << rxRecord.m_bProjectileTarget;
    for (float f : rxRecord.m_afProjectileTarget)
        rxStream << f;
    // Second copy of the last created entity, at the place where ReadBody expects it from version
    // 5 on.
    rxStream << rxRecord.m_uLastCreatedEntity << rxRecord.m_uUpdateMode << rxRecord.m_uAimingState;
}

bool ReadSaveRecord(Tolva_RecordReader& rxIn, SaveRecord& rxRecord)
{
    using namespace ZT_Equipment_Records_Local;
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Equipment: save record refused: cut short\n");
        return false;
    }
    // Checked before any other field is read, because the layout of a newer version isn't known
    // here.
    if (uVersion > kuSaveVersion)
    {
        Tolva_CommandConsole::Printf("Equipment: save record refused: unknown version %u\n", uVersion);
        return false;
    }
    // Starting from the caller's record is what lets fields that an older version lacks keep their
    // current values.
    SaveRecord xRead = rxRecord;
    // Keeps the version found in the stream, so after reading a version 5 save the record says 5,
    // not 8.
    xRead.m_uVersion = uVersion;
    ReadHead(rxIn, uVersion, xRead);
    ReadBody(rxIn, uVersion, xRead);
    // One test covers all reads in both halves. It precedes the value checks, so a short record is
    // reported as cut short and not as a bad value.
    if (!rxIn.IsOk())
    {
        Tolva_CommandConsole::Printf("Equipment: save record of version %u refused: cut short\n", uVersion);
        return false;
    }
    // For versions before 5 these vectors come from the caller's record, so a non-finite value
    // there also causes a refusal.
    if (!IsFinite(xRead.m_afAdjustedAim) || !IsFinite(xRead.m_afProjectileTarget))
    {
        Tolva_CommandConsole::Printf("Equipment: save record refused: a non-finite aim direction or projectile target\n");
        return false;
    }
    // The limit is inclusive: 3 passes and 4 is refused. Derived modes lie between 0 and 3, so
    // only a stored mode can fail.
    if (xRead.m_uUpdateMode > kuHighestUpdateMode)
    {
        Tolva_CommandConsole::Printf("Equipment: save record refused: update mode %u is past %u\n", xRead.m_uUpdateMode,
                                     kuHighestUpdateMode);
        return false;
    }
    if (xRead.m_uAimingState > kuHighestAimingState)
    {
        Tolva_CommandConsole::Printf("Equipment: save record refused: aiming state %u is past %u\n", xRead.m_uAimingState,
                                     kuHighestAimingState);
        return false;
    }
    rxRecord = xRead;
    return true;
}

// The on-hand is tested first, so if both hands are swapping with nothing requested the result is
// 1. With a swapping on-hand type of 5 and a requested one of 7, the first test fails; if the
// off-hand isn't swapping, the current hand then decides between 2 and 0.
unsigned int DeriveUpdateMode(SwapTypes const& rxSwap, bool bCurrentIsOffHand)
{
    if (rxSwap.m_uSwappingOnHand != 0 && rxSwap.m_uRequestedOnHand == 0)
        return 1;
    if (rxSwap.m_uSwappingOffHand != 0 && rxSwap.m_uRequestedOffHand == 0)
        return 3;
    return bCurrentIsOffHand ? 2 : 0;
}
} // namespace ZT_Equipment_Records
