/*
 * Checks the stored form of the path-finding decorator's record and how a brain looks that record
 * up. One test writes default and filled records, reads them back and cuts them short; another
 * builds the byte layouts of versions 0 to 3 by hand, plus a newer version, and checks what each
 * one reads as. WriteStart supplies the part the older layouts share and Read turns the bytes into
 * a record again, reporting how far it got. The last test links real behaviours under a brain and
 * asks which record applies to a child.
 */
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_ModifyPathFind.h"

#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Kovo/Core/Kovo_MetaValue.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Params.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace kovo_behaviourparams_btd_modifypathfind_test
{

using Record = Kovo_BehaviourParams_BTD_ModifyPathFind;

// Holds what the tests share: the record factory, the navigation system and the two stream
// helpers. The helpers are static and keep no state between calls.
class Kovo_BehaviourParams_BTD_ModifyPathFindTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Read and the cut loop make their records by type number through the factory, so the
        // creators have to be registered before a test body runs.
        Kovo_BehaviourParams_BTD_Base::RegisterCreators();
        Tolva_AI_Navigation_System::Initialise();
    }
    void TearDown() override { Tolva_AI_Navigation_System::Shutdown(); }

    // The version word and the decorator record of a fresh record.
    static void WriteStart(Tolva_Chunk_Stream& rxOut, unsigned int uVersion)
    {
        // The prefix is taken from a record written by the current code, so the older layouts
        // below follow any change to the base record without edits here.
        Tolva_Chunk_Memory_Stream xFresh(256u);
        Record().WriteToChunkStream(xFresh);
        // The fresh record opens with its version, then the decorator record
        // up to its search functor type.
        unsigned int const uBase = xFresh.GetPosition() - 4u - 4u - 4u - 4u - 4u;
        // The length is the whole record less five words of four bytes: the version in front and
        // the sixteen bytes from the search functor type on. For a fresh record of 60 bytes, uBase
        // is 40 and bytes 4 to 43 are copied behind the version given here.
        rxOut << uVersion;
        rxOut.Write(uBase, static_cast<unsigned char const*>(xFresh.GetBuffer()) + 4u);
    }
    // The input stream ends where the writer stopped, so a layout that lacks a field can't be
    // filled from spare buffer space. On failure the answer is null and ruReadTo keeps the
    // caller's value.
    static std::unique_ptr<Kovo_BehaviourParams> Read(Tolva_Chunk_Memory_Stream const& rxOut, unsigned int& ruReadTo)
    {
        std::unique_ptr<Kovo_BehaviourParams> xRecord(Kovo_BehaviourParams::Create(Record::kuTypeID, Record::kuTypeID));
        Tolva_Chunk_Memory_Stream xIn(rxOut.GetBuffer(), rxOut.GetPosition());
        if (!xRecord || !xRecord->ReadFromChunkStream(xIn))
            return nullptr;
        ruReadTo = xIn.GetPosition();
        return xRecord;
    }
};

TEST_F(Kovo_BehaviourParams_BTD_ModifyPathFindTest, DefaultsRoundTripAndCuts)
{
    Record xDefault;
    EXPECT_EQ(10, xDefault.GetSearchFunctorType());
    EXPECT_EQ(511, xDefault.GetRefineFunctorType());
    EXPECT_EQ(nullptr, xDefault.GetSearchParams());

    Record xFull;
    xFull.SetSearchFunctorType(12);
    auto* pxCombined = new Tolva_Navigation::FromToCombinedNFParams();
    pxCombined->m_fKeepAwayDistance = 4.5f;
    xFull.SetSearchParams(pxCombined);
    xFull.SetRefineFunctorType(510);
    xFull.SetRefineParams(new Tolva_Navigation::BreadthFirstNFParams());
    // The default record covers absent parameters and the full one covers both sets present, since
    // the two take different paths through the format.
    for (Record const* pxRecord : {&xDefault, &xFull})
    {
        Tolva_Chunk_Memory_Stream xOut(512u);
        pxRecord->WriteToChunkStream(xOut);
        unsigned int uReadTo = 0;
        auto xRead = Read(xOut, uReadTo);
        ASSERT_TRUE(xRead);
        EXPECT_EQ(xOut.GetPosition(), uReadTo);
        Tolva_Chunk_Memory_Stream xAgain(512u);
        xRead->WriteToChunkStream(xAgain);
        ASSERT_EQ(xOut.GetPosition(), xAgain.GetPosition());
        // Comparing bytes also covers fields that have no getter checked here.
        EXPECT_EQ(0, std::memcmp(xOut.GetBuffer(), xAgain.GetBuffer(), xOut.GetPosition()));
        // The odd lengths 1, 3, 5 and so on never end on a four-byte boundary. Each cut gets a new
        // record, so nothing left by a partial read carries over.
        for (unsigned int uCut = 1; uCut < xOut.GetPosition(); uCut += 2)
        {
            std::unique_ptr<Kovo_BehaviourParams> xCut(Kovo_BehaviourParams::Create(811u, 811u));
            Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), uCut);
            EXPECT_FALSE(xCut->ReadFromChunkStream(xIn)) << "cut at " << uCut;
        }
    }
    Tolva_Chunk_Memory_Stream xOut(512u);
    xFull.WriteToChunkStream(xOut);
    unsigned int uReadTo = 0;
    auto xRead = Read(xOut, uReadTo);
    ASSERT_TRUE(xRead);
    auto const& rxRead = static_cast<Record const&>(*xRead);
    ASSERT_NE(nullptr, rxRead.GetSearchParams());
    // Type 10 is also answered by plain FromToNFParams, as the version 3 case below shows, so the
    // cast that follows rests on what was written above and not on this check.
    EXPECT_TRUE(rxRead.GetSearchParams()->IsBaseOrDerivativeOf(10));
    EXPECT_FLOAT_EQ(4.5f, static_cast<Tolva_Navigation::FromToCombinedNFParams const*>(rxRead.GetSearchParams())->m_fKeepAwayDistance);
    ASSERT_NE(nullptr, rxRead.GetRefineParams());
    EXPECT_EQ(100, rxRead.GetRefineParamsType());
    EXPECT_EQ(510, rxRead.GetRefineFunctorType());

    // The search functor comes from the navigation system's pool.
    Tolva_Navigation::NavigationFunctor* pxFunctor = xDefault.CreateNavigationFunctor();
    EXPECT_NE(nullptr, pxFunctor);
    Record::DestroyNavigationFunctor(pxFunctor);
    // Callers may hand back a null functor, so this call must simply return.
    Record::DestroyNavigationFunctor(nullptr);
}

TEST_F(Kovo_BehaviourParams_BTD_ModifyPathFindTest, OlderVersions)
{
    struct Case
    {
        unsigned int m_uVersion;
        int m_iSearch;
        int m_iRefine;
        bool m_bSearchParams;
    };
    // Version 0 yields the default functor types and no parameters. Versions 1 and 2 store no
    // functor type, yet read as search type 11 with parameters built from their loose fields.
    // Version 3 names both types itself.
    Case const axCases[] = {{0u, 10, 511, false}, {1u, 11, 511, true}, {2u, 11, 511, true}, {3u, 12, 510, true}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.m_uVersion);
        Tolva_Chunk_Memory_Stream xOut(512u);
        WriteStart(xOut, rxCase.m_uVersion);
        Kovo_MetaValue const xMeta(Tolva_Any_Type(1.0f), Kovo_MetaValue::kuLiteral);
        switch (rxCase.m_uVersion)
        {
        case 0:
            // The stored number is read past: the search type is still expected to be 10, not -5.
            xOut << -5;
            break;
        case 1:
            xOut << true << false;
            xMeta.WriteToChunkStream(xOut);
            xOut << true << 2.0f << false;
            xMeta.WriteToChunkStream(xOut);
            xMeta.WriteToChunkStream(xOut);
            break;
        case 2:
            // Version 2 differs from version 1 by a float in place of the second flag's neighbour
            // and two more floats later on; the read position checked below shows whether each
            // field was consumed.
            xOut << true << 1.0f << false;
            xMeta.WriteToChunkStream(xOut);
            xOut << true << 2.0f << 3.0f << false << 4.0f;
            xMeta.WriteToChunkStream(xOut);
            xMeta.WriteToChunkStream(xOut);
            break;
        default:
            // The 10 is the type of the parameters that follow and must match the object written
            // next. Nothing comes after the refine type 510, so the refine parameters stay null.
            xOut << 12 << 10;
            Tolva_Navigation::FromToNFParams().WriteToChunkStream(xOut);
            xOut << 510;
            break;
        }
        unsigned int uReadTo = 0;
        auto xRead = Read(xOut, uReadTo);
        ASSERT_TRUE(xRead);
        EXPECT_EQ(xOut.GetPosition(), uReadTo);
        auto const& rxRead = static_cast<Record const&>(*xRead);
        EXPECT_EQ(rxCase.m_iSearch, rxRead.GetSearchFunctorType());
        EXPECT_EQ(rxCase.m_iRefine, rxRead.GetRefineFunctorType());
        EXPECT_EQ(rxCase.m_bSearchParams, rxRead.GetSearchParams() != nullptr);
        if (rxCase.m_bSearchParams)
        {
            EXPECT_TRUE(rxRead.GetSearchParams()->IsBaseOrDerivativeOf(10));
        }
        EXPECT_EQ(nullptr, rxRead.GetRefineParams());
    }
    // A newer version reads its word alone.
    Tolva_Chunk_Memory_Stream xNewer(16u);
    // The second word is there to be left alone: reading succeeds with 4 of the 8 bytes used.
    xNewer << 5u << 1u;
    unsigned int uReadTo = 0;
    EXPECT_TRUE(Read(xNewer, uReadTo));
    EXPECT_EQ(4u, uReadTo);
}

TEST_F(Kovo_BehaviourParams_BTD_ModifyPathFindTest, TheBrainFindsTheNearestDecorator)
{
    Kovo_Brain_OwnerInterface xOwner;
    Kovo_Brain xBrain{&xOwner};
    Kovo_Behaviour* pxDecorator = xBrain.CreateBehaviour(Record::kuTypeID);
    ASSERT_NE(nullptr, pxDecorator);
    Record xRecord;
    // The brain later answers with this very address, so the record must outlive the behaviours
    // that use it.
    pxDecorator->HandleParams(&xRecord);
    Kovo_Behaviour* pxChild = xBrain.CreateBehaviour(916u);
    ASSERT_NE(nullptr, pxChild);
    pxDecorator->LinkChild(pxChild);
    EXPECT_EQ(&xRecord, xBrain.GetModifyPathFindParams(pxChild));
    // The search starts above the behaviour asked about, so a decorator does not find its own
    // record.
    EXPECT_EQ(nullptr, xBrain.GetModifyPathFindParams(pxDecorator));
    xBrain.DestroyBehaviour(pxDecorator);
}

} // namespace kovo_behaviourparams_btd_modifypathfind_test
