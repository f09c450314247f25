/*
 * Builds small animation records by hand as words in a memory stream, reads them through the
 * engine's factory or directly, and checks which class results and which clip hashes it hands out.
 * The fixture registers the class replacements first, because the factory has to turn an engine
 * class hash into the game's kind. Clips are handed out in turn, so the order of the lookup calls
 * decides the expected hashes, and reordering them changes the results. Further checks cover the
 * optional lead word that tells a game record from an engine one.
 */
#include "Project/Tamber4/Game/Independent/Animation/ZT_CompoundAnimation_Kinds.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace zt_compoundanimation_kinds_test
{
typedef std::vector<unsigned char> Bytes;

// A form-1 object record of the class with a hand-written body, read with
// the factory's replacements applied.
std::unique_ptr<Tolva_CompoundAnimation> Read(unsigned int uClassHash, std::function<void(Tolva_Chunk_Stream&)> const& fnBody)
{
    Tolva_Chunk_Memory_Stream xOut(128u);
    // The factory's record starts with the form and the class hash; the body follows directly, led
    // by a marker word if the caller writes one.
    xOut << 1u << uClassHash;
    fnBody(xOut);
    // GetPosition is the amount written so far, so the reader's input ends with the record and not
    // with the buffer.
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    return std::unique_ptr<Tolva_CompoundAnimation>(Tolva_CompoundAnimation::CreateFromChunkStream(xIn));
}

void RandomBody(Tolva_Chunk_Stream& rxOut)
{
    // The last four words are a clip count of 3 and the hashes the lookups return in this order.
    rxOut << 2u << 2u << 1u << 0u << 0x44u << 1u << 3u << 0xA1u << 0xA2u << 0xA3u;
}

void FlinchBody(Tolva_Chunk_Stream& rxOut)
{
    // 0x66 comes back as the angular property hash. The floats 5.5 and 0.5 bound the one swept
    // entry, and the final 2 counts its clips 0xF1 and 0xF2.
    rxOut << 2u << 2u << 1u << 0u << 0x55u << 0x66u << 1u << 1u << 1u << 5.5f << 0.5f << 1u << 2u << 0xF1u << 0xF2u;
}

class ZT_CompoundAnimation_KindsTest : public testing::Test
{
protected:
    void SetUp() override { ZT_CompoundAnimation_System::RegisterClassReplacements(); }
};

TEST_F(ZT_CompoundAnimation_KindsTest, DataRandomAnimationsBecomeTheGameKindAndTakeTurns)
{
    for (bool bMarker : {false, true})
    {
        std::unique_ptr<Tolva_CompoundAnimation> xAnimation =
            Read(Tolva_CompoundAnimation_RandomAnim::kuClassHash, [&](Tolva_Chunk_Stream& rxOut) {
                if (bMarker)
                    rxOut << 1000u;
                RandomBody(rxOut);
            });
        ASSERT_NE(xAnimation, nullptr) << bMarker;
        ASSERT_EQ(xAnimation->GetClassHash(), ZT_CompoundAnimation_RandomAnim::kuClassHash);
        auto const& rxRandom = static_cast<ZT_CompoundAnimation_RandomAnim const&>(*xAnimation);
        EXPECT_EQ(rxRandom.GetSeedPropertyHash(), 0u);
        EXPECT_TRUE(rxRandom.CanShuffleAnim());
        // -9 is no valid index: finding it still there at the end shows that the lookups left the
        // index unwritten.
        int iIndex = -9;
        std::vector<unsigned int> auTurns;
        auTurns.push_back(rxRandom.FindAnimationHash(&iIndex));
        // The seed 5 doesn't pick a clip. All three kinds of lookup share one turn, which gives
        // 0xA1, 0xA2, 0xA3 and then wraps to 0xA1.
        auTurns.push_back(rxRandom.FindSeededAnimationHash(5, &iIndex));
        auTurns.push_back(rxRandom.FindDefaultAnimationHash());
        auTurns.push_back(rxRandom.FindAnimationHash(&iIndex));
        EXPECT_EQ(auTurns, (std::vector<unsigned int>{0xA1u, 0xA2u, 0xA3u, 0xA1u}));
        EXPECT_EQ(iIndex, -9);
    }
    EXPECT_EQ(Read(Tolva_CompoundAnimation_RandomAnim::kuClassHash,
                   [](Tolva_Chunk_Stream& rxOut) {
                       rxOut << 1001u;
                       RandomBody(rxOut);
                   }),
              nullptr);
}

TEST_F(ZT_CompoundAnimation_KindsTest, DataFlinchTemplatesTakeTheirClipsInTurnAndIgnoreSeeds)
{
    std::unique_ptr<Tolva_CompoundAnimation> xAnimation = Read(Tolva_CompoundAnimation_FlinchTemplate::kuClassHash, &FlinchBody);
    ASSERT_NE(xAnimation, nullptr);
    ASSERT_EQ(xAnimation->GetClassHash(), ZT_CompoundAnimation_FlinchTemplate::kuClassHash);
    auto const& rxFlinch = static_cast<Tolva_CompoundAnimation_FlinchTemplate const&>(*xAnimation);
    EXPECT_EQ(rxFlinch.GetSeedPropertyHash(), 0u);
    EXPECT_EQ(rxFlinch.GetAngularPropertyHash(), 0x66u);
    EXPECT_TRUE(rxFlinch.CanShuffleAnim());
    // The range starts at 5.5 and wraps round to 0.5, so 6.0 and 0.2 fall inside and 3.0 outside,
    // which answers 0. The seed 77 has no say in the second pick.
    EXPECT_EQ(rxFlinch.FindAnimationHash(6.0f), 0xF1u);
    EXPECT_EQ(rxFlinch.FindAnimationHash(0.2f, 77), 0xF2u);
    EXPECT_EQ(rxFlinch.FindAnimationHash(3.0f), 0u);
    EXPECT_EQ(rxFlinch.FindDefaultAnimationHash(), 0xF1u);

    // The writer leads with the marker, and the record reads back as the game kind.
    Tolva_Chunk_Memory_Stream xOut(128u);
    ASSERT_TRUE(rxFlinch.WriteToChunkStream(xOut));
    unsigned int uFirst = 0;
    std::memcpy(&uFirst, xOut.GetBuffer(), 4);
    EXPECT_EQ(uFirst, 1000u);
    ZT_CompoundAnimation_FlinchTemplate xAgain;
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xAgain.ReadFromChunkStream(xIn));
    EXPECT_EQ(xAgain.GetSweptAnimCount(), 1u);
}
TEST_F(ZT_CompoundAnimation_KindsTest, TheGameWordDecidesHowBothKindsRead)
{
    // Lead word: 1000 the game's record; above it refused; 999 or below is
    // the engine's own record, read as the engine class reads it.
    struct Case
    {
        char const* szName;
        // Without a lead the body's own first word, 2, is what the game class meets first; it is
        // below 1000, so the record counts as the engine's.
        bool bLead;
        unsigned int uLead;
    };
    Case const axCases[] = {{"game word", true, 1000u}, {"1001", true, 1001u}, {"999", true, 999u}, {"engine record", false, 0u}};
    for (Case const& rxCase : axCases)
        for (bool bFlinch : {false, true})
        {
            Tolva_Chunk_Memory_Stream xOut(128u);
            if (rxCase.bLead)
                xOut << rxCase.uLead;
            if (bFlinch)
                FlinchBody(xOut);
            else
                RandomBody(xOut);
            Tolva_Chunk_Memory_Stream xGameIn(xOut.GetBuffer(), xOut.GetPosition());
            Tolva_Chunk_Memory_Stream xEngineIn(xOut.GetBuffer(), xOut.GetPosition());
            bool bGame = false, bEngine = false;
            if (bFlinch)
            {
                ZT_CompoundAnimation_FlinchTemplate xGame;
                Tolva_CompoundAnimation_FlinchTemplate xEngine;
                bGame = xGame.ReadFromChunkStream(xGameIn);
                bEngine = xEngine.Tolva_CompoundAnimation_FlinchTemplate::ReadFromChunkStream(xEngineIn);
            }
            else
            {
                ZT_CompoundAnimation_RandomAnim xGame;
                Tolva_CompoundAnimation_RandomAnim xEngine;
                bGame = xGame.ReadFromChunkStream(xGameIn);
                bEngine = xEngine.Tolva_CompoundAnimation_RandomAnim::ReadFromChunkStream(xEngineIn);
            }
            if (rxCase.uLead == 1000u)
                EXPECT_TRUE(bGame) << rxCase.szName << bFlinch;
            else if (rxCase.uLead == 1001u)
            {
                EXPECT_FALSE(bGame) << rxCase.szName << bFlinch;
                EXPECT_EQ(4u, xGameIn.GetPosition()) << "nothing read past the word";
            }
            else
            {
                // Asserts agreement, not success: whatever the engine class makes of the bytes,
                // the game class must give the same answer and stop at the same position.
                EXPECT_EQ(bEngine, bGame) << rxCase.szName << bFlinch;
                EXPECT_EQ(xEngineIn.GetPosition(), xGameIn.GetPosition()) << rxCase.szName << bFlinch;
            }
        }
}

TEST_F(ZT_CompoundAnimation_KindsTest, TheSameSweptValueTwiceGivesListOrder)
{
    std::unique_ptr<Tolva_CompoundAnimation> xAnimation = Read(Tolva_CompoundAnimation_FlinchTemplate::kuClassHash, &FlinchBody);
    ASSERT_NE(xAnimation, nullptr);
    auto const& rxFlinch = static_cast<Tolva_CompoundAnimation_FlinchTemplate const&>(*xAnimation);
    std::vector<unsigned int> auTurns;
    // Seed 3 gives 0xF1 first and 0xF2 next, so the turn decides and not the seed; 91 in between
    // takes its turn like the others.
    for (int iSeed : {3, 3, 91, 3})
        auTurns.push_back(rxFlinch.FindAnimationHash(6.0f, iSeed));
    EXPECT_EQ(auTurns, (std::vector<unsigned int>{0xF1u, 0xF2u, 0xF1u, 0xF2u}));
}
} // namespace zt_compoundanimation_kinds_test
