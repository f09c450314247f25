/*
 * Checks how container definitions are written to and read from records, and what they answer once
 * loaded. Round trips write a definition in the newest form and read it back, while records of
 * older or unknown versions are written word by word and read through ReadOne. Both paths end in
 * Tolva_Container_System, which owns the result and finds it by container hash. ReadOne empties
 * that set first, so a pointer from an earlier read must not be used after the next one. The other
 * tests cover the registry, attachment offsets, child lookups and the words a constraint receives.
 */
#include "Tolva/Independent/Entity/Container/Tolva_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_PhysicalParts.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_VisualParts.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ContainerTestSupport.h"

#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace tolva_container_test
{
namespace S = tolva_container_test_support;

// Adds nothing to the shared fixture; a type of its own gives these tests their own suite.
class ContainerDefinitionTest : public S::ContainerFixture
{
};

// Records the parameter words a constraint receives.
class RecordingConstraint : public Tolva_Container_ConstraintTarget
{
public:
    void SetParameterWord(unsigned int uIndex, unsigned int uWord) override { m_auWords[uIndex] = uWord; }
    // Only the low two bits are replaced. The state starts at 0x10 so that a test can see the
    // higher bits survive.
    void SetLowStateBits(unsigned int uBits) override { m_uState = (m_uState & ~3u) | uBits; }
    unsigned int m_auWords[8] = {};
    unsigned int m_uState = 0x10u;
};

// A definition of each kind, written and read back through CONA.
template <class T>
T const* RoundTrip(T& rxDefinition, unsigned int uClassification, unsigned int uHash)
{
    // Both values must be set before writing: the reader picks the class to create from the
    // classification, and the hash is the key for the lookup below.
    rxDefinition.SetClassification(uClassification);
    rxDefinition.SetContainerHash(uHash);
    rxDefinition.SetBlueprintHash(0xB1u);
    Tolva_SaveBlock xBlock;
    Tolva_Chunk_Container::Create(&rxDefinition, &xBlock);
    EXPECT_EQ(S::ReadBack(xBlock), std::vector<bool>{true}) << uClassification;
    // The cast is unchecked and relies on uClassification being the kind that creates a T. The
    // pointer belongs to the system, not to the caller.
    auto const* pxRead = static_cast<T const*>(Tolva_Container_System::FindContainer(uHash));
    EXPECT_NE(pxRead, nullptr) << uClassification;
    // Fatal gtest assertions need a function returning void, so a missing definition is reported
    // above and guarded here, and the caller gets null to assert on.
    if (pxRead)
    {
        EXPECT_EQ(pxRead->GetClassification(), uClassification);
        EXPECT_EQ(pxRead->GetBlueprintHash(), 0xB1u) << uClassification;
    }
    return pxRead;
}
} // namespace tolva_container_test

using Tolva_ContainerDefinitionTest = tolva_container_test::ContainerDefinitionTest;
namespace CK = Tolva_ContainerClass;

TEST_F(Tolva_ContainerDefinitionTest, RegistrySlotsAndTheReplaceRule)
{
    struct Case
    {
        unsigned int uClassification, uSlot;
    };
    for (Case const& rxCase : {Case{1, 0}, Case{20, 19}, Case{0x8000, 20}, Case{0x800B, 31}, Case{0, Tolva_ContainerRegistry::kuNoSlot},
                               Case{21, Tolva_ContainerRegistry::kuNoSlot}, Case{0x800C, Tolva_ContainerRegistry::kuNoSlot}})
        EXPECT_EQ(Tolva_ContainerRegistry::GetSlot(rxCase.uClassification), rxCase.uSlot) << rxCase.uClassification;

    for (unsigned int u = 1; u <= 20; ++u)
    {
        // The factory hands over ownership and sets the classification itself, so a new definition
        // already knows its kind.
        std::unique_ptr<Tolva_Container> const pxMade(Tolva_ContainerRegistry::CreateTolvaClass(u));
        ASSERT_NE(pxMade, nullptr) << u;
        EXPECT_EQ(pxMade->GetClassification(), u);
        EXPECT_NE(Tolva_ContainerRegistry::GetInstance().GetClientInstanceCreator(u), nullptr) << u;
    }
    // The two nulls have different causes: 0x8001 has a slot but no creator registered in it,
    // while 99 has no slot at all.
    EXPECT_EQ(Tolva_ContainerRegistry::CreateTolvaClass(0x8001), nullptr);
    EXPECT_EQ(Tolva_ContainerRegistry::CreateTolvaClass(99), nullptr);

    // Without replacing, the engine's mesh stays; with it, the game's wins.
    auto const pfnGame = []() -> Tolva_Container* { return new Tolva_Container_Strobe; };
    Tolva_ContainerRegistry::GetInstance().AddTolvaContainer(CK::kuMesh, pfnGame, false);
    // A strobe creator is offered for the mesh kind, so the dynamic type tells which creator ran.
    // The temporary unique_ptr lives until the end of the full expression, long enough for the
    // comparison.
    EXPECT_NE(dynamic_cast<Tolva_Container_Mesh*>(std::unique_ptr<Tolva_Container>(Tolva_ContainerRegistry::CreateTolvaClass(1)).get()),
              nullptr);
    Tolva_ContainerRegistry::GetInstance().AddTolvaContainer(CK::kuMesh, pfnGame, true);
    // Registering the engine's kinds again must not push out the game's creator, so a game may
    // register before or after the engine does.
    Tolva_ContainerRegistry::RegisterEngineKinds();
    EXPECT_NE(dynamic_cast<Tolva_Container_Strobe*>(std::unique_ptr<Tolva_Container>(Tolva_ContainerRegistry::CreateTolvaClass(1)).get()),
              nullptr);
}

TEST_F(Tolva_ContainerDefinitionTest, EveryKindRoundTripsItsNewestRecord)
{
    using tolva_container_test::RoundTrip;
    Tolva_Container_Collection xCollection;
    xCollection.GetChildren() = {5u, 6u};
    xCollection.GetAnimFinishedNotifyList() = {6u};
    xCollection.SetCollectionFlags(3u);
    xCollection.GetStateMachine().SetNumInputs(2);
    Tolva_ContainerState xOpen(Tolva_GetHashID("open"));
    xOpen.GetChildEntries().push_back({5u, Tolva_ContainerStateHash::kuOn, 1u});
    xOpen.GetDamageOverrides().push_back({Tolva_GetHashID("broken"), 50.0f});
    // The state is pushed last because push_back copies it; entries added to xOpen afterwards
    // would not reach the machine.
    xCollection.GetStateMachine().GetStates().push_back(xOpen);
    auto const* pxCollection = RoundTrip(xCollection, CK::kuCollection, 100u);
    ASSERT_NE(pxCollection, nullptr);
    EXPECT_EQ(pxCollection->GetChildren(), (std::vector<unsigned int>{5u, 6u}));
    EXPECT_EQ(pxCollection->GetAnimFinishedNotifyList(), std::vector<unsigned int>{6u});
    EXPECT_EQ(pxCollection->GetCollectionFlags(), 3u);
    EXPECT_EQ(pxCollection->GetNumInputs(), 2u);
    ASSERT_EQ(pxCollection->GetStateMachine().GetStates().size(), 1u);
    EXPECT_EQ(pxCollection->GetStateMachine().GetStates()[0].GetChildState(1, 5u), Tolva_ContainerStateHash::kuOn);

    Tolva_Container_Attachment xAttachment;
    xAttachment.SetChildHash(9u);
    xAttachment.SetMarkerHash(0x33u);
    xAttachment.SetOffset(Tolva_Vector_3(1, 2, 3), Tolva_Quat(0, 0, 0, 1));
    // 0xE leaves bit 0 clear although the offset is not the identity. Bit 0 follows the offset and
    // not the value passed here, so 0xE comes back as 0xF.
    xAttachment.SetAttachmentFlags(0xEu);
    auto const* pxAttachment = RoundTrip(xAttachment, CK::kuAttachment, 101u);
    ASSERT_NE(pxAttachment, nullptr);
    EXPECT_EQ(pxAttachment->GetAttachmentFlags(), 0xFu); // bit 0 from the offset
    EXPECT_EQ(pxAttachment->GetMarkerHash(), 0x33u);

    Tolva_Container_Mesh xMesh;
    xMesh.m_uSkinHash = 0x51u;
    xMesh.m_bBlendKind = true;
    xMesh.m_fAnimationStartDelay = 2.5f;
    xMesh.m_uReserved = 0xEEu;
    auto const* pxMesh = RoundTrip(xMesh, CK::kuMesh, 102u);
    ASSERT_NE(pxMesh, nullptr);
    EXPECT_EQ(pxMesh->m_uSkinHash, 0x51u);
    EXPECT_TRUE(pxMesh->m_bBlendKind);
    EXPECT_EQ(pxMesh->m_fAnimationStartDelay, 2.5f);
    EXPECT_EQ(pxMesh->m_uReserved, 0xEEu);

    Tolva_Container_Projector xProjector;
    xProjector.m_xParam.m_uFlags = 0x1207u; // today's records keep the low byte
    xProjector.m_xShadow.m_uFlags = 3u;
    auto const* pxProjector = RoundTrip(xProjector, CK::kuProjector, 103u);
    ASSERT_NE(pxProjector, nullptr);
    // The newest version returns the whole word, while the same 0x1207 in a version 0 record reads
    // as 0, as LightRecordsKeepTheirOldForms shows.
    EXPECT_EQ(pxProjector->m_xParam.m_uFlags, 0x1207u);
    EXPECT_EQ(pxProjector->m_xShadow.m_uFlags, 3u);

    Tolva_Container_LinearForce xLinear;
    xLinear.m_xTiming.m_fDuration = 4.0f;
    xLinear.m_fRadius = 7.0f;
    auto const* pxLinear = RoundTrip(xLinear, CK::kuLinearForce, 104u);
    ASSERT_NE(pxLinear, nullptr);
    EXPECT_EQ(pxLinear->m_xTiming.m_fDuration, 4.0f);
    EXPECT_EQ(pxLinear->m_fRadius, 7.0f);

    Tolva_Container_TwoBodyConstraint xTwo;
    xTwo.m_uBodyBMeshID = 0x0203u;
    xTwo.m_xParam.m_uOptionWord = 9u;
    auto const* pxTwo = RoundTrip(xTwo, CK::kuTwoBodyConstraint, 105u);
    ASSERT_NE(pxTwo, nullptr);
    EXPECT_EQ(pxTwo->m_uBodyBMeshID, 0x0203u);
    EXPECT_EQ(pxTwo->m_xParam.m_uOptionWord, 9u);

    Tolva_Container_GraphColour xGraph;
    xGraph.m_xParam.ResetToDefaults(true);
    xGraph.m_xParam.m_fPeriod = 3.0f;
    auto const* pxGraph = RoundTrip(xGraph, CK::kuGraphColour, 106u);
    ASSERT_NE(pxGraph, nullptr);
    EXPECT_EQ(pxGraph->m_xParam.m_fPeriod, 3.0f);

    // The rest: each reads back under its hash with its blueprint.
    Tolva_Container_SoundEvent xSound;
    Tolva_Container_PFX xPFX;
    Tolva_Container_Corona xCorona;
    Tolva_Container_LightShaft xShaft;
    Tolva_Container_Photon xPhoton;
    Tolva_Container_Strobe xStrobe;
    Tolva_Container_Health xHealth;
    Tolva_Container_Physics xPhysics;
    Tolva_Container_Blueprint xBlueprint;
    Tolva_Container_RadialForce xRadial;
    Tolva_Container_OneBodyConstraint xOne;
    Tolva_Container_WaypointBlocker xBlocker;
    Tolva_Container_Shake xShake;
    EXPECT_NE(RoundTrip(xSound, CK::kuSoundEvent, 110u), nullptr);
    EXPECT_NE(RoundTrip(xPFX, CK::kuPFX, 111u), nullptr);
    EXPECT_NE(RoundTrip(xCorona, CK::kuCorona, 112u), nullptr);
    EXPECT_NE(RoundTrip(xShaft, CK::kuLightShaft, 113u), nullptr);
    EXPECT_NE(RoundTrip(xPhoton, CK::kuPhoton, 114u), nullptr);
    EXPECT_NE(RoundTrip(xStrobe, CK::kuStrobe, 115u), nullptr);
    EXPECT_NE(RoundTrip(xHealth, CK::kuHealth, 116u), nullptr);
    EXPECT_NE(RoundTrip(xPhysics, CK::kuPhysics, 117u), nullptr);
    EXPECT_NE(RoundTrip(xBlueprint, CK::kuBlueprint, 118u), nullptr);
    EXPECT_NE(RoundTrip(xRadial, CK::kuRadialForce, 119u), nullptr);
    EXPECT_NE(RoundTrip(xOne, CK::kuOneBodyConstraint, 120u), nullptr);
    EXPECT_NE(RoundTrip(xBlocker, CK::kuWaypointBlocker, 121u), nullptr);
    EXPECT_NE(RoundTrip(xShake, CK::kuShake, 122u), nullptr);
    // Seven definitions under hashes 100 to 106 and thirteen under 110 to 122 make twenty. A hash
    // used twice would make the count fall short.
    EXPECT_EQ(Tolva_Container_System::GetNumContainers(), 20u);
}

TEST_F(Tolva_ContainerDefinitionTest, CollectionVersionsAndCachedIndices)
{
    namespace S = tolva_container_test_support;
    // Version 5 reads only its version: the lists keep what they held and the
    // indices go back to "not computed".
    Tolva_Container_Collection xCollection;
    xCollection.GetChildren() = {1u, 2u};
    {
        Tolva_SaveBlock xBlock;
        Tolva_Chunk_SaveBlock_Stream xOut(&xBlock);
        xOut << 5 << 0xDEADu << 0xBEEFu;
        xBlock.AddTolvaTerminator();
        Tolva_Chunk_SaveBlockReader_Stream xIn(&xBlock);
        Tolva_RecordReader xReader(xIn);
        char acMagic[Tolva_SaveBlock_Base::kMagicSize];
        // The magic is read straight from the stream, behind the reader's back, so Resync has to
        // bring the reader to the stream's position before the record is read.
        xIn.Read(sizeof acMagic, acMagic);
        xReader.Resync();
        EXPECT_TRUE(xCollection.ReadFromChunkStream(xReader));
        // The position counts from the start of the block, magic included. The 4 bytes left after
        // taking that off are the version alone; the two words behind it stay unread.
        EXPECT_EQ(xReader.GetPosition() - Tolva_SaveBlock_Base::kMagicSize, 4u);
    }
    EXPECT_EQ(xCollection.GetChildren(), (std::vector<unsigned int>{1u, 2u}));
    EXPECT_EQ(xCollection.GetCachedHealthIndex(), Tolva_Container_Collection::kiNotComputed);
    EXPECT_EQ(xCollection.GetContainerHash(), 0u);

    // Version 0: a plain count; two Health children answer the later one.
    bool bAnswer = false;
    auto const* pxRead = S::ReadOne<Tolva_Container_Collection>(
        CK::kuCollection,
        [](Tolva_Chunk_Stream& rxOut) {
            // After the version come the count 6 and six child hashes. 21 and 22 become Health
            // parts, 23 and 24 blueprints, and 99 and 0 never get a definition, so the searches
            // have to pass over children that cannot be found.
            rxOut << 0 << 6u << 21u << 99u << 23u << 22u << 24u << 0u;
            S::Common(rxOut, 20u);
        },
        &bAnswer);
    // ReadOne empties the set first: the parts follow the collection.
    ASSERT_TRUE(bAnswer);
    ASSERT_NE(pxRead, nullptr);
    EXPECT_EQ(pxRead->GetChildren().size(), 6u);
    AddHealth(21u);
    AddHealth(22u);
    Add<Tolva_Container_Blueprint>(CK::kuBlueprint, 23u)->m_uBlueprintTypeHash = 0xA1u;
    Add<Tolva_Container_Blueprint>(CK::kuBlueprint, 24u)->m_uBlueprintTypeHash = 0xA2u;
    // Hash 21 is at index 0 and 22 at index 3, so an answer of 3 shows that the search does not
    // stop at the first match.
    EXPECT_EQ(pxRead->FindHealthIndex(), 3);
    // Type 0 accepts whichever blueprint comes first. Any other value is compared with the type
    // hash, and no match gives null.
    EXPECT_EQ(pxRead->FindBlueprintContainer(0)->GetContainerHash(), 23u);
    EXPECT_EQ(pxRead->FindBlueprintContainer(0xA2u)->GetContainerHash(), 24u);
    EXPECT_EQ(pxRead->FindBlueprintContainer(0xA3u), nullptr);
    short iFirst = 0, iLast = 0;
    // Blueprints 23 and 24 sit at positions 2 and 4 of the child list, and the results are those
    // positions, not counts among the blueprints.
    EXPECT_TRUE(pxRead->FindBlueprintIndices(iFirst, iLast));
    EXPECT_EQ(iFirst, 2);
    EXPECT_EQ(iLast, 4);

    Tolva_Container_Collection xEmpty;
    EXPECT_EQ(xEmpty.FindHealthIndex(), -1);
}

TEST_F(Tolva_ContainerDefinitionTest, AVectorOfAnotherEncodingEndsTheRecord)
{
    namespace S = tolva_container_test_support;
    // Children encoded with 2: nothing after it is read, the container hash
    // included, though the words there look like a common record.
    bool bAnswer = false;
    auto const* pxRead = S::ReadOne<Tolva_Container_Collection>(
        CK::kuCollection,
        [](Tolva_Chunk_Stream& rxOut) {
            rxOut << 4 << 0u << 2u << 1u << 7u;
            S::Common(rxOut, 0x1234u);
        },
        &bAnswer);
    // Stopping early is not a failure: the read still answers true and leaves a definition with
    // its default hash of 0 and no children.
    EXPECT_TRUE(bAnswer);
    ASSERT_NE(pxRead, nullptr);
    EXPECT_EQ(pxRead->GetContainerHash(), 0u);
    EXPECT_TRUE(pxRead->GetChildren().empty());

    // A state machine of a version that cannot be read ends it too.
    pxRead = S::ReadOne<Tolva_Container_Collection>(CK::kuCollection, [](Tolva_Chunk_Stream& rxOut) {
        // The list with child 7 can be read, and then 9 stands where the state machine's version
        // belongs. Reading stops there, so 0x1234 never becomes the hash.
        rxOut << 1 << 1u << 7u << 9 << 0u;
        S::Common(rxOut, 0x1234u);
    });
    ASSERT_NE(pxRead, nullptr);
    EXPECT_EQ(pxRead->GetContainerHash(), 0u);
}

TEST_F(Tolva_ContainerDefinitionTest, AttachmentRecordsAndOffsets)
{
    namespace S = tolva_container_test_support;
    struct Case
    {
        int iVersion;
        std::vector<unsigned char> xBytes;
        unsigned int uFlags;
    };
    // Identity offsets: bit 0 clear; the bytes of versions 2 and 3 pad to 4.
    for (Case const& rxCase : {Case{0, {}, 0u}, Case{1, {}, 0u}, Case{2, {1}, 2u}, Case{2, {0}, 0u}, Case{3, {1, 1}, 6u}, Case{3, {0, 1}, 4u}})
    {
        auto const* pxRead = S::ReadOne<Tolva_Container_Attachment>(CK::kuAttachment, [&](Tolva_Chunk_Stream& rxOut) {
            // Child hash 9, a zero position and the quaternion (0, 0, 0, 1) make an offset that
            // changes nothing, so the flags seen below come from the bytes alone.
            rxOut << rxCase.iVersion << 9u << 0.0f << 0.0f << 0.0f << 0.0f << 0.0f << 0.0f << 1.0f;
            if (rxCase.iVersion >= 1)
                rxOut << 0x33u;
            for (unsigned char const uc : rxCase.xBytes)
                rxOut << uc;
            // One byte is followed by three of padding, two bytes by two, and none by none. The
            // filler is not zero, so taking it for a flag would show, and failing to skip it would
            // spoil the container hash that follows.
            for (size_t u = rxCase.xBytes.size(); u % 4 != 0; ++u)
                rxOut << static_cast<unsigned char>(0xCC);
            S::Common(rxOut, 40u);
        });
        ASSERT_NE(pxRead, nullptr) << rxCase.iVersion;
        EXPECT_EQ(pxRead->GetAttachmentFlags(), rxCase.uFlags) << rxCase.iVersion;
        EXPECT_EQ(pxRead->GetContainerHash(), 40u) << rxCase.iVersion;
        EXPECT_EQ(pxRead->GetMarkerHash(), rxCase.iVersion == 0 ? 0u : 0x33u);
    }

    Tolva_Container_Attachment xAttachment;
    // A quarter turn about z that takes the x axis to the y axis.
    Tolva_Matrix_3x3 const xTurn(0, -1, 0, 1, 0, 0, 0, 0, 1);
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xRotation;
    xAttachment.UpdateHasOffsetFlag();
    EXPECT_EQ(xAttachment.GetAttachmentFlags() & 1u, 0u);
    xAttachment.ApplyOffset(Tolva_Vector_3(1, 2, 3), xTurn, xPosition, xRotation);
    EXPECT_EQ(xPosition, Tolva_Vector_3(1, 2, 3));
    EXPECT_TRUE(xRotation.ApproximatelyEquals(xTurn, 1e-6f));
    // The flag is set before SetOffset, which must leave it in place while marking that there is
    // an offset. The position is still turned by xTurn: (1, 0, 0) becomes (0, 1, 0), and added to
    // (1, 2, 3) gives (1, 3, 3). The rotation, however, is the offset's own, without xTurn.
    xAttachment.SetAttachmentFlags(Tolva_Container_Attachment::kuFlagRotationAlone);
    xAttachment.SetOffset(Tolva_Vector_3(1, 0, 0), Tolva_Quat());
    xAttachment.ApplyOffset(Tolva_Vector_3(1, 2, 3), xTurn, xPosition, xRotation);
    EXPECT_EQ(xPosition, Tolva_Vector_3(1, 3, 3));
    EXPECT_TRUE(xRotation.ApproximatelyEquals(Tolva_Matrix_3x3(), 1e-6f));

    // The inputs of what it carries: a collection's, anything else 1.
    AddCollection(50u, {})->GetStateMachine().SetNumInputs(3);
    AddHealth(51u);
    xAttachment.SetChildHash(50u);
    EXPECT_EQ(xAttachment.GetNumInputs(), 3u);
    xAttachment.SetChildHash(51u);
    EXPECT_EQ(xAttachment.GetNumInputs(), 1u);
    // Nothing is defined under 52, so the lookup finds no child and the classification is 0.
    xAttachment.SetChildHash(52u);
    EXPECT_EQ(xAttachment.GetChildClassification(), 0u);
}

TEST_F(Tolva_ContainerDefinitionTest, MeshVersionsConvertOldAnimationFlags)
{
    namespace S = tolva_container_test_support;
    // Version 3 with old flags 0x283: bits 0, 1, 9 (and 7, which bit 1 beats).
    auto const* pxOld = S::ReadOne<Tolva_Container_Mesh>(CK::kuMesh, [](Tolva_Chunk_Stream& rxOut) {
        rxOut << 3 << 1u << 2u << 0x283 << 0u << 0x40u << 0.5f << 0.25f << 7u << 0x11u << 0x22u;
        S::Common(rxOut, 60u);
    });
    ASSERT_NE(pxOld, nullptr);
    // Bit 7 alone would add 0x20000, as the 0x84 case below shows. That bit is absent here because
    // bit 1 is set as well and wins.
    EXPECT_EQ(pxOld->m_iAnimationFlags, 0x1C1000D);
    EXPECT_TRUE(pxOld->m_bBlendFromPrevious);
    EXPECT_FALSE(pxOld->m_bBlendKind);
    EXPECT_EQ(pxOld->m_uAnimTimerKey, 7u);
    EXPECT_EQ(pxOld->m_uCollidesWithGroups, 0x22u);
    EXPECT_EQ(pxOld->GetContainerHash(), 60u);

    Tolva_Container_Mesh xBit7;
    xBit7.m_iAnimationFlags = 0x84;
    // The conversion overwrites the flags in place, so it belongs only to records that hold the
    // old layout. Version 4 below stores the same 0x283 and must keep it.
    xBit7.ConvertOldAnimFlags();
    EXPECT_EQ(xBit7.m_iAnimationFlags, 0x2000D);
    EXPECT_FALSE(xBit7.m_bBlendFromPrevious);
    EXPECT_TRUE(xBit7.m_bBlendKind);

    // Version 4: flags as stored, bytes 0 and 1, then the float at once.
    auto const* pxNew = S::ReadOne<Tolva_Container_Mesh>(CK::kuMesh, [](Tolva_Chunk_Stream& rxOut) {
        // No padding follows the two bytes here, unlike in attachment records. Skipping to a
        // multiple of 4 would misplace the 0.5 and everything after it.
        rxOut << 4 << 1u << 2u << 0x283 << 0u << 0x40u << static_cast<unsigned char>(0) << static_cast<unsigned char>(1) << 0.5f << 0.25f
              << 7u << 0x11u << 0x22u;
        S::Common(rxOut, 61u);
    });
    ASSERT_NE(pxNew, nullptr);
    EXPECT_EQ(pxNew->m_iAnimationFlags, 0x283);
    EXPECT_FALSE(pxNew->m_bBlendFromPrevious);
    EXPECT_TRUE(pxNew->m_bBlendKind);
    EXPECT_EQ(pxNew->m_fSelfIllumination, 0.5f);
    EXPECT_EQ(pxNew->GetContainerHash(), 61u);
    // Version 4 does not store a speed, so the default of 1 stays.
    EXPECT_EQ(pxNew->m_fAnimationSpeed, 1.0f);

    // Waypoint questions.
    Tolva_Container_Mesh xMesh;
    // The two waypoint questions are independent for a mesh: this bit answers yes for all links
    // and still no to the plain one.
    xMesh.m_uMeshFlags = 0x8000000u;
    EXPECT_FALSE(xMesh.ShouldBlockWaypointLinks());
    EXPECT_TRUE(xMesh.ShouldBlockLinksForAll());
    xMesh.m_uMeshFlags = 0x3u;
    EXPECT_EQ(xMesh.GetCollisionProxy(), 3u);
}

TEST_F(Tolva_ContainerDefinitionTest, LightRecordsKeepTheirOldForms)
{
    namespace S = tolva_container_test_support;
    // Projector parameters of version 0: B copies A, 24 bytes skipped, a
    // light kind above 6 clears the flags.
    struct Case
    {
        unsigned int uStoredFlags, uFlags;
    };
    // Kind 7 wipes the whole word, kind 2 leaves 0x1202 alone, and kind 5 becomes 0 while the
    // higher bits stay, giving 0x1200.
    for (Case const& rxCase : {Case{0x1207u, 0u}, Case{0x1202u, 0x1202u}, Case{0x1205u, 0x1200u}})
    {
        auto const* pxRead = S::ReadOne<Tolva_Container_Projector>(CK::kuProjector, [&](Tolva_Chunk_Stream& rxOut) {
            rxOut << 0 << 0 << 1u << 2u << 0.5f << 1.0f << 20.0f << 1.0f << 1.0f << 1.0f << 1.0f << 0.3f << 0.0f << 1.0f << 0.0f << 0.0f
                  << 0.0f << 0.0f << 6.5f << 2.0f;
            // Six words of four bytes are the 24 skipped bytes. With all bits set, they would
            // stand out if one were read as a parameter.
            for (int i = 0; i < 6; ++i)
                rxOut << 0xFFFFFFFFu;
            rxOut << rxCase.uStoredFlags << 150.0f << 10.0f;
            S::Common(rxOut, 70u);
        });
        ASSERT_NE(pxRead, nullptr);
        // The record holds 6.5 once, for A, so finding it in B shows the copy. The 2.0 behind it
        // must still land in the aspect ratio.
        EXPECT_EQ(pxRead->m_xParam.m_fLightValueB, 6.5f);
        EXPECT_EQ(pxRead->m_xParam.m_fAspectRatio, 2.0f);
        EXPECT_EQ(pxRead->m_xParam.m_uFlags, rxCase.uFlags) << std::hex << rxCase.uStoredFlags;
        EXPECT_EQ(pxRead->GetContainerHash(), 70u);
    }

    // Corona version 0 keeps the corona system's maximum angle; a light
    // shaft version 0 keeps the near fade defaults.
    Tolva_Container_Corona_Param const xDefaults;
    auto const* pxCorona = S::ReadOne<Tolva_Container_Corona>(CK::kuCorona, [](Tolva_Chunk_Stream& rxOut) {
        rxOut << 0 << 0 << 5u << 2.0f << 0.5f << Tolva_RGBA(1, 0, 0, 1) << 4u;
        S::Common(rxOut, 71u);
    });
    ASSERT_NE(pxCorona, nullptr);
    EXPECT_EQ(pxCorona->m_xParam.m_fMaxAngle, xDefaults.m_fMaxAngle);
    EXPECT_EQ(pxCorona->m_xParam.m_fRadius, 2.0f);
    EXPECT_EQ(pxCorona->GetContainerHash(), 71u);
    Tolva_Container_LightShaft_Param const xShaft;
    EXPECT_EQ(xShaft.m_fNearFadeDistance, 0.0f);
    EXPECT_EQ(xShaft.m_fNearFadeLength, 10.0f);
}

TEST_F(Tolva_ContainerDefinitionTest, PhysicalRecordsAndTheirDefaults)
{
    namespace S = tolva_container_test_support;
    Tolva_Container_Physics_Param const xPhysics;
    // The bits are compared because the values are close to 0.001 and 0.01 without being those
    // literals: 0.001f is 0x3A83126F and 0.01f is 0x3C23D70A. Tidying the defaults to the literals
    // would fail here.
    EXPECT_EQ(std::bit_cast<unsigned int>(xPhysics.m_fDrag), 0x3A831200u);
    EXPECT_EQ(std::bit_cast<unsigned int>(xPhysics.m_fAngularDrag), 0x3C23D700u);

    // Health version 0 sets the absorption to 1 whatever it held.
    auto const* pxHealth = S::ReadOne<Tolva_Container_Health>(CK::kuHealth, [](Tolva_Chunk_Stream& rxOut) {
        // Only the two health values are stored; the second, 80, is the maximum.
        rxOut << 0 << 50.0f << 80.0f;
        S::Common(rxOut, 80u);
    });
    ASSERT_NE(pxHealth, nullptr);
    EXPECT_EQ(pxHealth->m_fEnergyAbsorption, 1.0f);
    EXPECT_EQ(pxHealth->m_fMaxHealth, 80.0f);

    // Blueprint version 0: the hash before the common record wins.
    auto const* pxBlueprint = S::ReadOne<Tolva_Container_Blueprint>(CK::kuBlueprint, [](Tolva_Chunk_Stream& rxOut) {
        // The common record carries a blueprint hash of its own, 0x55, and is read later. The
        // reader must therefore make 0x99 stick after the common record has been read.
        rxOut << 0 << 0xA1u << 0x99u;
        S::Common(rxOut, 81u, 0x55u);
    });
    ASSERT_NE(pxBlueprint, nullptr);
    EXPECT_EQ(pxBlueprint->GetBlueprintHash(), 0x99u);
    EXPECT_EQ(pxBlueprint->GetBlueprintTypeHash(), 0xA1u);

    // Radial force version 2: a single impulse, no stop.
    auto const* pxRadial = S::ReadOne<Tolva_Container_RadialForce>(CK::kuRadialForce, [](Tolva_Chunk_Stream& rxOut) {
        rxOut << 2 << 6u << 1.5f;
        S::Common(rxOut, 82u);
    });
    ASSERT_NE(pxRadial, nullptr);
    EXPECT_EQ(pxRadial->m_xTiming.m_fRepeatInterval, 0.0f);
    // The record has no duration. 1e30 is the value that means no stop, as HasStop confirms for
    // the linear force below.
    EXPECT_EQ(pxRadial->m_xTiming.m_fDuration, 1e30f);
    EXPECT_EQ(pxRadial->m_xTiming.m_fStartDelay, 1.5f);

    // Linear force version 0: the radius straight after the interval.
    auto const* pxLinear = S::ReadOne<Tolva_Container_LinearForce>(CK::kuLinearForce, [](Tolva_Chunk_Stream& rxOut) {
        // The common record comes straight after the version in this kind, and the force's own
        // values follow it. There is no duration between the interval 0.5 and the radius 9, so a
        // reader expecting one would take 9 for it.
        rxOut << 0;
        S::Common(rxOut, 83u);
        rxOut << 2u << 1.0f << 0.5f << 9.0f << 1u << 0u << 0u;
    });
    ASSERT_NE(pxLinear, nullptr);
    EXPECT_EQ(pxLinear->m_fRadius, 9.0f);
    EXPECT_EQ(pxLinear->m_xTiming.m_fDuration, 1e30f);
    EXPECT_FALSE(pxLinear->m_xTiming.HasStop());

    // An unknown kind version: the common-record-last kinds keep everything,
    // the common-record-first ones still read the common record.
    auto const* pxShake = S::ReadOne<Tolva_Container_Shake>(CK::kuShake, [](Tolva_Chunk_Stream& rxOut) {
        // The version is unknown, so the words after it cannot be measured and the common record
        // behind them cannot be located. The hash stays 0.
        rxOut << 1 << 1u << 2.0f << 3.0f;
        S::Common(rxOut, 84u);
    });
    ASSERT_NE(pxShake, nullptr);
    EXPECT_EQ(pxShake->GetContainerHash(), 0u);
    auto const* pxBlocker = S::ReadOne<Tolva_Container_WaypointBlocker>(CK::kuWaypointBlocker, [](Tolva_Chunk_Stream& rxOut) {
        // Here the common record follows the version directly, so it can be read whatever the
        // version is, and the hash 85 arrives.
        rxOut << 1;
        S::Common(rxOut, 85u);
    });
    ASSERT_NE(pxBlocker, nullptr);
    EXPECT_EQ(pxBlocker->GetContainerHash(), 85u);

    Tolva_Container_WaypointBlocker xBlocker;
    // Unlike the mesh bit above, bit 1 of the blocker flags answers both questions yes, and bit 0
    // alone answers both no.
    xBlocker.m_uBlockerFlags = 2u;
    EXPECT_TRUE(xBlocker.ShouldBlockWaypointLinks() && xBlocker.ShouldBlockLinksForAll());
    xBlocker.m_uBlockerFlags = 1u;
    EXPECT_FALSE(xBlocker.ShouldBlockWaypointLinks() || xBlocker.ShouldBlockLinksForAll());
}

TEST_F(Tolva_ContainerDefinitionTest, ConstraintParametersReachTheConstraint)
{
    Tolva_Container_Constraint_Param xParam;
    tolva_container_test::RecordingConstraint xConstraint;
    // A health below zero is stored as 0 and puts 1 into the low state bits, while 0x10 above them
    // is kept. Words 1 to 3 then show the parameter defaults as raw float bits.
    xParam.CopyToConstraint(&xConstraint, -5.0f);
    EXPECT_EQ(xConstraint.m_auWords[0], 0u);
    EXPECT_EQ(xConstraint.m_uState & 3u, 1u);
    EXPECT_EQ(xConstraint.m_uState & ~3u, 0x10u);
    EXPECT_EQ(xConstraint.m_auWords[1], std::bit_cast<unsigned int>(20.0f));
    EXPECT_EQ(xConstraint.m_auWords[2], 0u);
    EXPECT_EQ(xConstraint.m_auWords[3], std::bit_cast<unsigned int>(0.001f));

    tolva_container_test::RecordingConstraint xHealthy;
    // The option word is passed on as it is, without becoming a float, and ends up in word 7, the
    // last one the recorder has room for.
    xParam.m_uOptionWord = 0xABu;
    xParam.CopyToConstraint(&xHealthy, 40.0f);
    EXPECT_EQ(xHealthy.m_auWords[0], std::bit_cast<unsigned int>(40.0f));
    EXPECT_EQ(xHealthy.m_auWords[7], 0xABu);
    // With health left, the low state bits stay 0, so the state is still its starting value.
    EXPECT_EQ(xHealthy.m_uState, 0x10u);
    // A null constraint is accepted and ignored; the check is simply that the call returns.
    xParam.CopyToConstraint(nullptr, 1.0f);
}
