/*
 * Checks the layout and the refusal rules of two equipment records, the byte-wise save record and
 * the bit-packed create data. The save tests spell out the expected bytes by hand, compare them
 * with the writer's output and feed them to the reader, so a matching mistake in writer and reader
 * still shows. Older versions and damaged input come from hand-built or edited bytes. On bad input
 * a reader must return false, leave its destination as it was and print a line, so the tests that
 * look for that line run on the console fixture.
 */
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Records.h"

#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace ZT_Equipment_Records_Test_Local
{
using namespace ZT_Equipment_Records;
using Bytes = std::vector<unsigned char>;

// Goes through the whole batch of lines from a single TakeLines call and reports whether one
// contains the given part. Call it once per expected message, right after the read that should
// print it.
bool Printed(wchar_t const* pwszPart)
{
    bool bFound = false;
    for (std::wstring const& rxLine : Tolva_CommandConsole_TestSupport::TakeLines())
        bFound = bFound || rxLine.find(pwszPart) != std::wstring::npos;
    return bFound;
}

// Little-endian fields as the chunk stream lays them out.
struct Builder
{
    Bytes m_xBytes;
    Builder& U(unsigned int u)
    {
        unsigned char auc[4];
        // Copies the host's own byte order, so the expected bytes are little-endian only on a
        // little-endian machine.
        std::memcpy(auc, &u, 4);
        m_xBytes.insert(m_xBytes.end(), auc, auc + 4);
        return *this;
    }
    Builder& F(float f)
    {
        unsigned int u;
        std::memcpy(&u, &f, 4);
        return U(u);
    }
    Builder& B(bool b)
    {
        m_xBytes.push_back(b ? 1 : 0);
        return *this;
    }
};

// Gives neighbouring fields different values, so that two fields swapped in the layout change the
// bytes. The server and draw-by-animation flags stay at their defaults, which the expected layout
// shows as false.
SaveRecord FullRecord()
{
    SaveRecord x;
    x.m_uOwnerGuid = 4242;
    x.m_bMaster = true;
    x.m_bPlayer = true;
    x.m_bHasLayers = true;
    x.m_xHands = {true, 0xB2000001u, true, 0xB2000002u, false, true};
    x.m_uEmptyHandsType = 0xA1A1A1A1u;
    x.m_uLastCreatedEntity = 77;
    x.m_uLastUsedSlot = 2;
    x.m_xSwap = {0x11u, 0x22u, 0x33u, 0x44u};
    x.m_uOffHandUsage = 1;
    x.m_afAdjustedAim[2] = 1.0f;
    x.m_bProjectileTarget = true;
    x.m_afProjectileTarget[0] = 12.5f;
    x.m_uUpdateMode = 2;
    x.m_uAimingState = 3;
    return x;
}

Bytes Written(SaveRecord const& rxRecord)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    WriteSaveRecord(xOut, rxRecord);
    unsigned char const* puc = static_cast<unsigned char const*>(xOut.GetBuffer());
    // The bytes are copied out because the buffer belongs to the local stream. GetPosition gives
    // the length written, not the 256 passed at construction.
    return Bytes(puc, puc + xOut.GetPosition());
}

bool Read(Bytes const& rxBytes, SaveRecord& rxRecord)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxBytes.data()), static_cast<unsigned int>(rxBytes.size()));
    Tolva_RecordReader xReader(xIn);
    return ReadSaveRecord(xReader, rxRecord);
}

// The hand block of FullRecord, then what follows it in each version.
Builder& Hands(Builder& rx)
{
    return rx.B(true).U(0xB2000001u).B(true).U(0xB2000002u).B(false).B(true);
}

TEST(ZT_Equipment_SaveRecord, VersionEightIsWrittenFieldByFieldAndReadsBack)
{
    SaveRecord const xRecord = FullRecord();
    Builder xWant;
    // After the version come the legacy flag, the owner, then five flags: master, server, player,
    // layers and draw by animation. The last created entity, 77, is written twice, once after the
    // empty-hands type and again after the projectile target.
    xWant.U(8).B(false).U(4242).B(true).B(false).B(true).B(true).B(false);
    Hands(xWant).U(0xA1A1A1A1u).U(77).U(2).U(0x11).U(0x22).U(0x33).U(0x44).U(1);
    xWant.F(0).F(0).F(1).B(true).F(12.5f).F(0).F(0).U(77).U(2).U(3);
    EXPECT_EQ(Written(xRecord), xWant.m_xBytes);

    SaveRecord xBack;
    ASSERT_TRUE(Read(xWant.m_xBytes, xBack));
    EXPECT_EQ(xBack, xRecord);

    // Empty hands write no type words; a legacy word is skipped.
    SaveRecord xEmpty;
    Bytes xEmptyBytes = Written(xEmpty);
    // This adds up to 87 bytes. The 4 * 8 covers eight words, from the empty-hands type to the
    // off-hand usage, and the last 12 are the second entity word, the update mode and the aiming
    // state. A full record has 95, as each of its two held items adds a type word.
    EXPECT_EQ(xEmptyBytes.size(), 4 + 1 + 4 + 5 + 4 + 4 * 8 + 12 + 1 + 12 + 12u);
    xEmptyBytes[4] = 1;
    xEmptyBytes.insert(xEmptyBytes.begin() + 5, {9, 9, 9, 9});
    // Starts from a full record, so the read has to clear what the bytes do not carry. The absent
    // hands have no type words, yet both old hand types must be gone for the comparison to hold.
    SaveRecord xLegacy = FullRecord();
    ASSERT_TRUE(Read(xEmptyBytes, xLegacy));
    xEmpty.m_uVersion = 8;
    EXPECT_EQ(xLegacy, xEmpty);

    // A version 7 record has no aiming state: the reader's stays.
    Bytes xSeven = Written(xRecord);
    xSeven[0] = 7;
    // The aiming state is the last word, so dropping four bytes leaves exactly the version 7
    // layout.
    xSeven.resize(xSeven.size() - 4);
    SaveRecord xAiming;
    xAiming.m_uAimingState = 2;
    ASSERT_TRUE(Read(xSeven, xAiming));
    EXPECT_EQ(xAiming.m_uAimingState, 2u);
    EXPECT_EQ(xAiming.m_uUpdateMode, xRecord.m_uUpdateMode);
}

// Older versions: the fields each lacks keep the reader's values or take
// the fixed defaults; the update mode is derived.
TEST(ZT_Equipment_SaveRecord, OlderVersionsReadTheirFieldsAndDeriveTheRest)
{
    struct Case
    {
        unsigned int m_uVersion;
        unsigned int m_uLastCreated;
        unsigned int m_uSlot;
        unsigned int m_uEmptyHands;
        bool m_bFlags;
        bool m_bDraw;
        bool m_bSwaps;
    };
    // Each row gives the values expected after the read. Versions 0 and 1 keep the reader's entity
    // 999 but force the slot to 7. Version 2 reads entity 55 and keeps the reader's slot 5, and
    // from version 3 the slot comes from the bytes.
    Case const axCases[] = {
        {0, 999, 7, kuNoItemHash, false, false, false}, {1, 999, 7, kuNoItemHash, false, false, false},
        {2, 55, 5, kuNoItemHash, false, false, false},  {3, 55, 4, kuNoItemHash, false, false, false},
        {4, 55, 4, kuNoItemHash, true, false, false},   {5, 66, 4, kuNoItemHash, true, true, true},
        {6, 66, 4, 0xE0E0E0E0u, true, true, true},
    };
    for (Case const& rxCase : axCases)
    {
        unsigned int const uV = rxCase.m_uVersion;
        Builder x;
        x.U(uV);
        if (uV >= 1)
            x.B(true).U(0xDEADu); // legacy flag and its word
        x.U(4242);
        if (uV < 4)
            x.U(0xFFFFFFFFu);
        else
            x.B(true).B(true).B(true).B(true);
        if (uV >= 5)
            x.B(true);
        Hands(x);
        if (uV >= 6)
            x.U(0xE0E0E0E0u);
        if (uV >= 2)
            x.U(55);
        if (uV >= 3)
            x.U(4);
        // The closing 66 is the second entity word. It must win over the 55 read earlier, which is
        // why versions 5 and 6 expect 66. No update mode follows, so the reader has to derive it.
        if (uV >= 5)
            x.U(0).U(0x22).U(0).U(0).U(2).F(0).F(0).F(1).B(false).F(0).F(0).F(0).U(66);

        SaveRecord xRead;
        xRead.m_uLastCreatedEntity = 999; // as a constructed system holds it
        xRead.m_uLastUsedSlot = 5;
        xRead.m_uOffHandUsage = 1;
        ASSERT_TRUE(Read(x.m_xBytes, xRead)) << "version " << uV;
        EXPECT_EQ(xRead.m_uVersion, uV);
        EXPECT_EQ(xRead.m_uOwnerGuid, 4242u) << uV;
        EXPECT_EQ(xRead.m_xHands, FullRecord().m_xHands) << uV;
        EXPECT_EQ(xRead.m_uLastCreatedEntity, rxCase.m_uLastCreated) << uV;
        EXPECT_EQ(xRead.m_uLastUsedSlot, rxCase.m_uSlot) << uV;
        EXPECT_EQ(xRead.m_uEmptyHandsType, rxCase.m_uEmptyHands) << uV;
        EXPECT_EQ(xRead.m_bMaster && xRead.m_bServer && xRead.m_bPlayer && xRead.m_bHasLayers, rxCase.m_bFlags) << uV;
        EXPECT_EQ(xRead.m_bDrawByAnimation, rxCase.m_bDraw) << uV;
        EXPECT_EQ(xRead.m_xSwap.m_uSwappingOnHand, rxCase.m_bSwaps ? 0x22u : 0u) << uV;
        // The preset usage of 1 must not survive: versions 5 and 6 read 2, and those before them
        // take the fixed default 3.
        EXPECT_EQ(xRead.m_uOffHandUsage, rxCase.m_bSwaps ? 2u : 3u) << uV;
        // A swapping on-hand type without a requested one, else the current off-hand.
        EXPECT_EQ(xRead.m_uUpdateMode, rxCase.m_bSwaps ? 1u : 2u) << uV;
        EXPECT_EQ(Written(xRead).size(), Written(FullRecord()).size()) << "written back as version 8";
    }
}

// The second swap word without the first gives 1, and the fourth without the third gives 3.
// Otherwise the flag decides, 2 for the off-hand and 0 for the on-hand. In {0x11, 0x22, 0, 0x44}
// the first pair is complete, so the lone 0x44 yields 3.
TEST(ZT_Equipment_SaveRecord, UpdateModeOfOlderVersionsFollowsTheSwaps)
{
    struct Case
    {
        SwapTypes m_xSwap;
        bool m_bOffHandCurrent;
        unsigned int m_uMode;
    } const axCases[] = {
        {{0, 0x22, 0, 0}, false, 1}, {{0x11, 0x22, 0, 0x44}, false, 3}, {{0, 0, 0x33, 0x44}, true, 2},
        {{0x11, 0x22, 0x33, 0x44}, false, 0}, {{0, 0, 0, 0}, true, 2},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(DeriveUpdateMode(rxCase.m_xSwap, rxCase.m_bOffHandCurrent), rxCase.m_uMode);
}

class ZT_Equipment_RecordsConsoleTest : public Tolva_CommandConsole_TestSupport::Fixture
{
};

TEST_F(ZT_Equipment_RecordsConsoleTest, DamagedSaveRecordsAreRefusedAndChangeNothing)
{
    Bytes const xWhole = Written(FullRecord());
    SaveRecord const xBefore; // what a constructed system holds
    // The cuts fall on an empty input, inside the version word, right after it, after the off-hand
    // flag at byte 19 whose type word is then missing, and inside the final aiming word. The last
    // one shows that nothing may reach the destination before the whole record has been read.
    for (size_t uCut : {size_t(0), size_t(3), size_t(4), size_t(20), xWhole.size() - 1})
    {
        SaveRecord x;
        EXPECT_FALSE(Read(Bytes(xWhole.begin(), xWhole.begin() + uCut), x)) << uCut;
        EXPECT_EQ(x, xBefore) << uCut;
        EXPECT_TRUE(Printed(L"cut short")) << uCut;
    }

    Bytes xV9 = xWhole;
    xV9[0] = 9;
    SaveRecord x9;
    EXPECT_FALSE(Read(xV9, x9));
    EXPECT_EQ(x9, xBefore);
    EXPECT_TRUE(Printed(L"unknown version 9"));

    // The writer puts these values out unchecked, so each record is complete and has a single bad
    // value. Both 4s lie one above the largest value that is accepted elsewhere in these tests.
    SaveRecord xBadMode = FullRecord();
    xBadMode.m_uUpdateMode = 4;
    SaveRecord xNaN = FullRecord();
    xNaN.m_afProjectileTarget[1] = std::numeric_limits<float>::quiet_NaN();
    SaveRecord xInf = FullRecord();
    xInf.m_afAdjustedAim[0] = std::numeric_limits<float>::infinity();
    SaveRecord xBadAim = FullRecord();
    xBadAim.m_uAimingState = 4;
    for (SaveRecord const* px : {&xBadMode, &xNaN, &xInf, &xBadAim})
    {
        SaveRecord xRead;
        EXPECT_FALSE(Read(Written(*px), xRead));
        EXPECT_EQ(xRead, xBefore);
        EXPECT_TRUE(Printed(L"save record refused"));
    }
}

CreateData FullCreateData()
{
    CreateData x;
    x.m_uOwnerGuid = 300000;
    x.m_bPlayer = true;
    x.m_bDrawByAnimation = true;
    x.m_iAimingState = -3;
    x.m_xHands = {true, 0xB2000001u, false, 0, true, false};
    x.m_uEmptyHandsType = 0xA1A1A1A1u;
    x.m_uLastCreatedEntity = 1500;
    x.m_iLastUsedSlot = 2;
    x.m_xSwap = {0, 0xB2000003u, 0, 0};
    x.m_iOffHandUsage = -1;
    return x;
}

Bytes Packed(CreateData const& rxData)
{
    Tolva_BitPacker xPacker(256u);
    WriteCreateData(xPacker, rxData);
    unsigned int uBytes = 0;
    unsigned char const* puc = xPacker.GetResult(uBytes);
    return Bytes(puc, puc + uBytes);
}

TEST(ZT_Equipment_CreateData, FieldsRoundTripAndTheVersionIsNotChecked)
{
    CreateData const xData = FullCreateData();
    Bytes const xBytes = Packed(xData);
    // 32 version, guid 3+24, 3 flags, 4 aiming, on-hand 1+33, off-hand 1,
    // two current flags, empty hands 33, guid 3+12, slot 5, swaps 1+33+1+1, usage 3.
    EXPECT_EQ(xBytes.size(), (32 + 27 + 3 + 4 + 34 + 1 + 2 + 33 + 15 + 5 + 36 + 3 + 7) / 8u);
    CreateData xBack;
    Tolva_BitUnpacker xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
    ASSERT_TRUE(ReadCreateData(xIn, xBack));
    EXPECT_EQ(xBack, xData);

    Bytes xRest = xBytes; // a version other than 7 reads as sent

    // The version fills the first 32 bits, so these four bytes can change without touching another
    // field.
    xRest[0] = 99;
    xRest[1] = xRest[2] = xRest[3] = 0;
    CreateData xOtherVersion;
    Tolva_BitUnpacker xOtherIn(xRest.data(), static_cast<unsigned int>(xRest.size()));
    ASSERT_TRUE(ReadCreateData(xOtherIn, xOtherVersion));
    EXPECT_NE(xOtherVersion.m_uVersion, 7u);
    xOtherVersion.m_uVersion = 7;
    EXPECT_EQ(xOtherVersion, xData);
}

TEST_F(ZT_Equipment_RecordsConsoleTest, CutShortCreateDataIsRefusedAndChangesNothing)
{
    Bytes const xBytes = Packed(FullCreateData());
    // With 25 bytes in all, the cuts are 0, 4, 12 and 24. The last keeps 192 of 195 bits, which
    // loses just the 3-bit off-hand usage at the end.
    for (size_t uCut : {size_t(0), size_t(4), xBytes.size() / 2, xBytes.size() - 1})
    {
        CreateData x;
        Tolva_BitUnpacker xIn(xBytes.data(), static_cast<unsigned int>(uCut));
        EXPECT_FALSE(ReadCreateData(xIn, x)) << uCut;
        EXPECT_EQ(x, CreateData()) << uCut;
        EXPECT_TRUE(Printed(L"create data refused")) << uCut;
    }
}
} // namespace ZT_Equipment_Records_Test_Local
