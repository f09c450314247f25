/*
 * Writes chain templates into memory streams, reads them back and checks what survives, for whole
 * records as well as old and damaged ones. A record is a template version, a word, a chain count
 * and then the chains; a chain has its kind, the kind's own version, a base record and the kind's
 * fields. The bytes come either from WriteToChunkStream or by hand, often through WriteBase, and
 * ReadRecord hands both sorts to ReadFromChunkStream. The first test goes on to build a solver
 * from the template it read, found by the hash of its name.
 */
#include "Tolva/Independent/Animation/IK/Tolva_Animation_IK_ChainKinds.h"
#include "Tolva/Independent/Animation/IK/Tolva_Animation_IK_Solver.h"
#include "Tolva/Independent/Animation/IK/Tolva_Animation_IK_Template_Chain.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_IK_Template.h"
#include "Tolva/Independent/Animation/Tolva_Animation_IK_Template_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <gtest/gtest.h>

#include <functional>

namespace tolva_animation_ik_template_test
{
class Tolva_Animation_IK_TemplateTest : public ::testing::Test
{
protected:
    // Templates are found by name hash through a static system, so it is shut down after each test
    // to keep names from reaching the next one.
    void TearDown() override { Tolva_Animation_IK_Template_System::Shutdown(); }

    // Reads a template record written by the function into a fresh template.
    static bool ReadRecord(Tolva_Animation_IK_Template& rxTemplate, std::function<void(Tolva_Chunk_Stream&)> const& rxWrite)
    {
        Tolva_Chunk_Memory_Stream xOut(64u);
        rxWrite(xOut);
        // The reader gets the bytes up to the write position, not the whole buffer, so a record
        // that stops early runs out of data instead of reading unused space.
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        return rxTemplate.ReadFromChunkStream(xIn);
    }
    // Base record of a chain, version iVersion, bones 1 to uBones.
    static void WriteBase(Tolva_Chunk_Stream& rxOut, int iVersion, unsigned int uBones, unsigned int uFlags)
    {
        rxOut << iVersion << uBones << uFlags;
        // The flag value 8 announces a second bone array right after the first, so twice as many
        // numbers are written: 3 bones with the flag give 1 to 6.
        for (unsigned int u = 0; u < uBones * ((uFlags & 8u) ? 2u : 1u); ++u)
            rxOut << static_cast<int>(u + 1);
        rxOut << 3.0f << 1.0f;
        if (iVersion >= 1)
            rxOut << 10.0f << 20.0f;
        // Fields stand in stream order, not in order of version: the version 5 value comes before
        // those of versions 3 and 2. Sorting these checks by version would shift what follows.
        if (iVersion >= 5)
            rxOut << 60.0f;
        if (iVersion >= 3)
            rxOut << 0.2f << 0.9f;
        if (iVersion >= 2)
            rxOut << 0xC4A1u;
        // One name, plus one per bone after the first, and as many again for a second array: 3
        // bones give 3 names, or 5 with the flag value 8. A single bone gives 1 either way.
        unsigned int uNames = 1 + (uBones != 1 ? uBones - 1 : 0) + ((uFlags & 8u) && uBones != 1 ? uBones - 1 : 0);
        for (unsigned int u = 0; u < uNames; ++u)
            rxOut << "bone";
    }
};

TEST_F(Tolva_Animation_IK_TemplateTest, EachKindRoundTripsAndBuildsItsChain)
{
    Tolva_Animation_IK_Template xWritten("biped");
    auto* pxLeg = new Tolva_Animation_IK_Template_Chain_LOS;
    pxLeg->m_xBones = {1, 2, 3};
    // Two units long; the chain built from it below reports a y of 1, so the direction is
    // normalised on the way.
    pxLeg->m_xProbeDirection = Tolva_Vector_3(0.0f, 2.0f, 0.0f);
    pxLeg->m_iAnimationFlagIndex = 3;
    pxLeg->m_uChainHash = Tolva_GetHashID("left_leg");
    auto* pxHand = new Tolva_Animation_IK_Template_Chain_MarkerPoint;
    pxHand->m_xBones = {4, 5, 6};
    pxHand->m_xSecondaryBones = {7, -1, -1};
    pxHand->m_uFlags |= Tolva_Animation_IK_Template_Chain::FLAG_SECONDARY_BONES;
    pxHand->SetMarkerPoint("grip");
    pxHand->m_uMarkerFlags = 1;
    auto* pxTail = new Tolva_Animation_IK_Template_Chain_Tail;
    pxTail->m_xBones = {8, 9, 10, 11};
    pxTail->m_fDamping = 1.0f;
    pxTail->m_bCollision = true;
    pxTail->m_uChainHash = Tolva_GetHashID("tail");
    xWritten.AddChain(pxLeg);
    xWritten.AddChain(pxHand);
    xWritten.AddChain(pxTail);
    xWritten.m_uWord = 77;

    // A name of its own makes the lookup below find the template that was read, not the one that
    // was written.
    Tolva_Animation_IK_Template xRead("biped_copy");
    ASSERT_TRUE(ReadRecord(xRead, [&](Tolva_Chunk_Stream& rxOut) { xWritten.WriteToChunkStream(rxOut); }));
    EXPECT_EQ(xRead.m_uWord, 77u);
    ASSERT_EQ(xRead.GetNumChains(), 3u);
    auto const* pxReadLeg = static_cast<Tolva_Animation_IK_Template_Chain_LOS const*>(xRead.GetChain(0));
    ASSERT_EQ(pxReadLeg->GetType(), Tolva_Animation_IK_Template_Chain::TYPE_LOS);
    EXPECT_EQ(pxReadLeg->m_xBones, pxLeg->m_xBones);
    EXPECT_EQ(pxReadLeg->m_iAnimationFlagIndex, 3);
    EXPECT_EQ(xRead.GetChain(1)->m_xSecondaryBones, pxHand->m_xSecondaryBones);
    auto const* pxReadTail = static_cast<Tolva_Animation_IK_Template_Chain_Tail const*>(xRead.GetChain(2));
    EXPECT_EQ(pxReadTail->m_fDamping, 1.0f);
    EXPECT_TRUE(pxReadTail->m_bCollision);

    Tolva_Animation xAnimation;
    Tolva_Animation_IK_Solver* pxSolver = Tolva_Animation_IK_Solver::CreateFromTemplate(Tolva_GetHashID("biped_copy"), &xAnimation);
    ASSERT_NE(pxSolver, nullptr);
    auto* pxLegChain = dynamic_cast<Tolva_Animation_IK_Chain_LOS*>(pxSolver->FindChain(Tolva_GetHashID("left_leg")));
    ASSERT_NE(pxLegChain, nullptr);
    EXPECT_EQ(pxLegChain->GetLinkCount(), 3u);
    EXPECT_EQ(pxLegChain->GetFlags() & 0x7F00u,
              Tolva_Animation_IK_Chain::ROOT_MOVEMENT | Tolva_Animation_IK_Chain::FROM_TEMPLATE);
    EXPECT_FLOAT_EQ(pxLegChain->GetProbeDirection().y, 1.0f);
    // The index counts from one: flag 3 becomes 1 << 2, which is 4.
    EXPECT_EQ(pxLegChain->GetAnimationFlagMask(), 4ull);
    // The template's default of 46.7 degrees arrives in radians: 46.7 * pi / 180 = 0.81507.
    EXPECT_NEAR(pxLegChain->m_fReferenceFOV, 0.81507f, 1e-4f);
    auto* pxTailChain = dynamic_cast<Tolva_Animation_IK_Chain_Tail*>(pxSolver->FindChain(Tolva_GetHashID("tail")));
    ASSERT_NE(pxTailChain, nullptr);
    EXPECT_TRUE(pxTailChain->GetFlags() & Tolva_Animation_IK_Chain::COLLISION);
    EXPECT_EQ(pxTailChain->m_fDamping, 1.0f);
    unsigned int uChains = 0;
    for (auto* pxChain = pxSolver->GetFirstChain(); pxChain; pxChain = pxChain->GetNextChain())
        ++uChains;
    EXPECT_EQ(uChains, 3u); // the hand has no hash: listed, not in the table
    delete pxSolver; // deletes the chains it made
    EXPECT_EQ(Tolva_Animation_IK_Solver::CreateFromTemplate(Tolva_GetHashID("nothing"), &xAnimation), nullptr);
}

TEST_F(Tolva_Animation_IK_TemplateTest, OlderBaseVersionsKeepTheirDefaults)
{
    struct Case
    {
        int iVersion;
        float fFadeEnd, fReferenceFOV, fReachMargin, fMaxTargetOffset;
        unsigned int uHash;
    };
    // A field too new for the version keeps its default, such as a fade end of 30 in version 0
    // against the 20 read from version 1 on. Version 3 must still consume its two floats, since
    // the hash comes after them in the stream.
    Case const axCases[] = {
        {0, 30.0f, 46.7f, 0.05f, 0.5f, 0u},   {1, 20.0f, 46.7f, 0.05f, 0.5f, 0u},
        {2, 20.0f, 46.7f, 0.05f, 0.5f, 0xC4A1u}, {3, 20.0f, 46.7f, 0.05f, 0.5f, 0xC4A1u}, // read, then reset
        {4, 20.0f, 46.7f, 0.2f, 0.9f, 0xC4A1u}, {5, 20.0f, 60.0f, 0.2f, 0.9f, 0xC4A1u},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Animation_IK_Template xTemplate("t");
        ASSERT_TRUE(ReadRecord(xTemplate, [&](Tolva_Chunk_Stream& rxOut) {
            rxOut << 0 << 0u << 1u << 2 << 0;
            WriteBase(rxOut, rxCase.iVersion, 3, 0);
            rxOut << 0u; // tail version 0 ends after the dropped word
        })) << rxCase.iVersion;
        Tolva_Animation_IK_Template_Chain const* pxChain = xTemplate.GetChain(0);
        ASSERT_NE(pxChain, nullptr);
        EXPECT_EQ(pxChain->m_fFadeEnd, rxCase.fFadeEnd) << rxCase.iVersion;
        EXPECT_EQ(pxChain->m_fReferenceFOV, rxCase.fReferenceFOV) << rxCase.iVersion;
        EXPECT_EQ(pxChain->m_fReachMargin, rxCase.fReachMargin) << rxCase.iVersion;
        EXPECT_EQ(pxChain->m_fMaxTargetOffset, rxCase.fMaxTargetOffset) << rxCase.iVersion;
        EXPECT_EQ(pxChain->m_uChainHash, rxCase.uHash) << rxCase.iVersion;
        EXPECT_EQ(pxChain->m_fMaxSpeed, 3.0f);
    }
}

TEST_F(Tolva_Animation_IK_TemplateTest, DamagedRecordsAreRefused)
{
    struct Case
    {
        char const* szWhat;
        std::function<void(Tolva_Chunk_Stream&)> fnWrite;
    };
    // 0x40000000 entries of 4 bytes come to 2^32, which is 0 in 32-bit arithmetic, so a count has
    // to be held against the bytes left without such a wrap. Base version 6 is one past the newest
    // that the test above reads.
    Case const axCases[] = {
        {"later template version", [](Tolva_Chunk_Stream& o) { o << 1 << 0u << 0u; }},
        {"chain count past the bytes", [](Tolva_Chunk_Stream& o) { o << 0 << 0u << 0x40000000u << 0; }},
        {"unknown kind", [](Tolva_Chunk_Stream& o) { o << 0 << 0u << 1u << 3 << 0; }},
        {"no bones", [](Tolva_Chunk_Stream& o) { o << 0 << 0u << 1u << 2 << 0 << 0 << 0u << 0u << 2.0f << 3.0f << ""; }},
        {"bone count past the bytes", [](Tolva_Chunk_Stream& o) { o << 0 << 0u << 1u << 2 << 0 << 0 << 0x3FFFFFFFu << 0u << 1; }},
        {"later base version", [](Tolva_Chunk_Stream& o) { o << 0 << 0u << 1u << 2 << 0; WriteBase(o, 6, 1, 0); }},
        {"later LOS version", [](Tolva_Chunk_Stream& o) { o << 0 << 0u << 1u << 0 << 3u; WriteBase(o, 5, 1, 0); o << 0.0f << 1.0f << 0.0f << 0; }},
        {"cut short", [](Tolva_Chunk_Stream& o) { o << 0 << 0u << 1u << 1 << 0; WriteBase(o, 5, 2, 0); o << 7u; }},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Animation_IK_Template xTemplate("damaged");
        EXPECT_FALSE(ReadRecord(xTemplate, rxCase.fnWrite)) << rxCase.szWhat;
    }
}
} // namespace tolva_animation_ik_template_test
