/*
 * Checks which versions the weapon-action records read, in a single table-driven test. Each row
 * makes a record through the factory, writes it, stamps the row's version over the first word,
 * appends the bytes that an old layout held in addition, and reads it all back. The outcome is
 * judged by the bytes used, the refusal line on the console and the sniper record's weapon option.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_WeaponActions.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zt_weaponactions_params_test
{
std::vector<unsigned char> Bytes(Kovo_BehaviourParams const& rxRecord)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxRecord.WriteToChunkStream(xOut);
    auto const* pucBytes = static_cast<unsigned char const*>(xOut.GetBuffer());
    return std::vector<unsigned char>(pucBytes, pucBytes + xOut.GetPosition());
}

// The factory makes the three records under their numbers; each reads the
// versions it knows (an old one's dropped bytes included), stops after
// the word of a newer one, and fails when cut short.
TEST(ZT_BehaviourParams_BTA_WeaponActionsTest, TheFactoryMakesThemAndEachReadsItsVersions)
{
    struct Case
    {
        // Record and behaviour numbers may differ, as for 1079 under 1080. uExtra counts the bytes
        // an old version has behind today's fields: 13 for version 1 of 1006, 4 for its version 0.
        unsigned int uRecord, uBehaviour, uVersion, uExtra;
        bool bRead;   // the fields after the base are read
    };
    constexpr Case kaxCases[] = {
        {1006, 1006, 2, 0, true}, {1006, 1006, 1, 13, true}, {1006, 1006, 0, 4, true}, {1006, 1006, 3, 0, false},
        {1079, 1080, 0, 0, true}, {1079, 1080, 1, 0, false},
        {1003, 1003, 1, 0, true}, {1003, 1003, 0, 0, true}, {1003, 1003, 2, 0, false},
    };
    for (Case const& rxCase : kaxCases)
    {
        // Joins type and version into one number: 1006 at version 2 shows as 10062.
        SCOPED_TRACE(rxCase.uRecord * 10 + rxCase.uVersion);
        std::unique_ptr<Kovo_BehaviourParams> xRecord(Kovo_BehaviourParams::Create(rxCase.uRecord, rxCase.uBehaviour));
        ASSERT_NE(xRecord, nullptr);
        EXPECT_EQ(xRecord->GetTypeID(), rxCase.uRecord);
        EXPECT_EQ(xRecord->GetBehaviourTypeID(), rxCase.uBehaviour);
        EXPECT_TRUE(xRecord->IsBaseOrDerivativeOf(Kovo_BehaviourParams_BTA_Base::kuTypeID));
        if (auto* pxSniper = dynamic_cast<ZT_BehaviourParams_BTA_ChangeWeaponSniper*>(xRecord.get()))
            pxSniper->m_iWeaponOption = 2;
        std::vector<unsigned char> aucBytes = Bytes(*xRecord);
        // Stores the version low byte first: version 2 becomes 02 00 00 00.
        for (unsigned int u = 0; u < 4; ++u)
            aucBytes[u] = static_cast<unsigned char>(rxCase.uVersion >> (8 * u));
        // The value does not matter; the reader has to consume these bytes, or the position check
        // below fails.
        aucBytes.insert(aucBytes.end(), rxCase.uExtra, 0xEE);
        std::unique_ptr<Kovo_BehaviourParams> xBack(Kovo_BehaviourParams::Create(rxCase.uRecord, rxCase.uBehaviour));
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(aucBytes.data()), static_cast<unsigned int>(aucBytes.size()));
        testing::internal::CaptureStdout();
        // True for a refused version too, which is why the position and the console line are
        // checked as well.
        EXPECT_TRUE(xBack->ReadFromChunkStream(xIn));
        std::string const xConsole = testing::internal::GetCapturedStdout();
        EXPECT_EQ(xIn.GetPosition(), rxCase.bRead ? aucBytes.size() : 4u);
        EXPECT_EQ(xConsole.find("is not read") != std::string::npos, !rxCase.bRead);
        if (auto const* pxSniper = dynamic_cast<ZT_BehaviourParams_BTA_ChangeWeaponSniper const*>(xBack.get()))
        {
            EXPECT_EQ(pxSniper->m_iWeaponOption, rxCase.bRead ? 2 : 0);
        }
        // A refused version reads its word alone and would not notice a missing last byte, so the
        // cut is tried for the versions that are read.
        if (rxCase.bRead)
        {
            aucBytes.pop_back();
            std::unique_ptr<Kovo_BehaviourParams> xCut(Kovo_BehaviourParams::Create(rxCase.uRecord, rxCase.uBehaviour));
            Tolva_Chunk_Memory_Stream xCutIn(static_cast<void const*>(aucBytes.data()), static_cast<unsigned int>(aucBytes.size()));
            EXPECT_FALSE(xCut->ReadFromChunkStream(xCutIn));
        }
    }
}
} // namespace zt_weaponactions_params_test
