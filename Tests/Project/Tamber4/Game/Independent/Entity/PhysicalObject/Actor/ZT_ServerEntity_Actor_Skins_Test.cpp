#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeInitialiser.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_SubstitutionContext.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace zt_serverentity_actor_skins_test
{
typedef ZT_ServerEntity_Actor Actor;
using tolva_testblueprints::Add;
using tolva_testblueprints::Set;

class ZTServerActorSkins : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void TearDown() override
    {
        Tolva_Blueprint_System::Reset();
        LocalServerWithPhysics::TearDown();
    }
    static void Entry(Tolva_Blueprint& rxBlueprint, char const* szName, char const* szValue)
    {
        Set(rxBlueprint, Tolva_GetHashID(szName), Tolva_GetHashID(szValue));
    }
};

// The seed: the reference formula for values in range; another guid at the
// same place and step gives another seed; a server time past 36 minutes
// (t x 1,000,000 beyond 2^31) keeps its low 32 bits instead of being
// undefined, and NaN gives 0 for that term.
TEST_F(ZTServerActorSkins, SeedFromPlaceTimeAndGuid)
{
    Tolva_Vector_3 const xPosition(1.5f, 2.0f, -0.25f);
    unsigned int const uExpected = ((static_cast<unsigned int>(static_cast<int>(-0.25 * 30000.0)) << 8) |
                                    (static_cast<unsigned int>(static_cast<int>(12.5 * 1000000.0)) << 16) |
                                    static_cast<unsigned int>(static_cast<int>(1.5 * 300.0))) ^
                                   (77u << 11) ^ 77u;
    EXPECT_EQ(uExpected, Actor::MakeSkinSeed(xPosition, 12.5, 77));
    EXPECT_NE(Actor::MakeSkinSeed(xPosition, 12.5, 77), Actor::MakeSkinSeed(xPosition, 12.5, 78));
    // 40 minutes: 2.4e9 microseconds, past 2^31; the low word is 2.4e9 - 2^32 as a signed value.
    unsigned int const uLate = Actor::MakeSkinSeed(Tolva_Vector_3(0.0f, 0.0f, 0.0f), 2400.0, 0);
    EXPECT_EQ(static_cast<unsigned int>(2400000000ull) << 16, uLate);
    EXPECT_EQ(0u, Actor::MakeSkinSeed(Tolva_Vector_3(0.0f, 0.0f, 0.0f), std::nan(""), 0));
}

// The stream: a = NOT seed, b = seed, stepped four times; a draw is one
// step and yields a >> 1.
TEST_F(ZTServerActorSkins, RandomStreamSteps)
{
    auto Reference = [](unsigned int uSeed, unsigned int uDraws) {
        unsigned int a = ~uSeed, b = uSeed;
        auto Step = [&]() {
            a = (a << 16) + static_cast<unsigned int>(static_cast<int>(a) >> 16) + b;
            b = a + b;
        };
        for (int i = 0; i < 4; ++i)
            Step();
        unsigned int uLast = 0;
        for (unsigned int i = 0; i < uDraws; ++i)
        {
            Step();
            uLast = a >> 1;
        }
        return uLast;
    };
    for (unsigned int uSeed : {0u, 1u, 0x80000000u, 0xDEADBEEFu})
    {
        Actor::SkinRandom xRandom(uSeed);
        for (unsigned int i = 1; i <= 3; ++i)
            EXPECT_EQ(Reference(uSeed, i), xRandom.Draw()) << uSeed << " " << i;
    }
}

// Families: four two-digit skins count 4 with two-digit names; only the
// one-digit skins 0 and 1 count 2 with one-digit names; neither counts 1
// and names the one-digit index 0.
TEST_F(ZTServerActorSkins, TwoDigitOneDigitOrNone)
{
    Tolva_Blueprint& rxTwo = Add(Actor::kuBodysetType, 0x100u);
    for (char const* sz : {"Skin00", "Skin01", "Skin02", "Skin03"})
        Entry(rxTwo, sz, sz);
    Tolva_Blueprint& rxOne = Add(Actor::kuBodysetType, 0x101u);
    Entry(rxOne, "Skin0", "a");
    Entry(rxOne, "Skin1", "b");
    Tolva_Blueprint& rxNone = Add(Actor::kuBodysetType, 0x102u);
    struct Case
    {
        Tolva_Blueprint const* pxBlueprint;
        unsigned int uCount;
        bool bTwo;
        char const* szFirst;
    };
    for (Case const& c : {Case{&rxTwo, 4, true, "Skin00"}, Case{&rxOne, 2, false, "Skin0"}, Case{&rxNone, 1, false, "Skin0"}})
    {
        bool bTwo = false;
        EXPECT_EQ(c.uCount, Actor::CountSkinFamily(*c.pxBlueprint, "Skin", bTwo));
        EXPECT_EQ(c.bTwo, bTwo);
        EXPECT_EQ(Tolva_GetHashID(c.szFirst), Actor::SkinFamilyNameHash("Skin", bTwo, 0));
    }
    EXPECT_EQ(Tolva_GetHashID("Skin03"), Actor::SkinFamilyNameHash("Skin", true, 3));
}

// Selection from a bodyset with a head set: elements, body skin, extra,
// head skin with its shape, face; a face given on entry is kept. Without
// head-set skins the head skin is 0.
TEST_F(ZTServerActorSkins, SelectionReadsTheBodysetAndItsHeadSet)
{
    Tolva_Blueprint& rxBodyset = Add(Actor::kuBodysetType, 0x200u);
    Entry(rxBodyset, "Elements00", "elements");
    Entry(rxBodyset, "Skin00", "body0");
    Entry(rxBodyset, "Skin01", "body1");
    Set(rxBodyset, 0x37239033u, 0xE77Au);
    Set(rxBodyset, Tolva_GetHashID("HeadSet0"), 0x201u);
    Tolva_Blueprint& rxHeads = Add(Actor::kuBodysetType, 0x201u);
    Entry(rxHeads, "Skin0", "head0");
    Entry(rxHeads, "SkinShape0", "shape0");
    Entry(rxHeads, "Face0", "face0");

    unsigned int uElements = 0, uSkin = 0, uExtra = 0, uHead = 0, uShape = 0, uFace = 0;
    Actor::FetchRandomisedSkinsFromBodysetBP(0x200u, false, 999, 5, 1234, uElements, uSkin, uExtra, uHead, uShape, uFace);
    EXPECT_EQ(Tolva_GetHashID("elements"), uElements);
    EXPECT_TRUE(uSkin == Tolva_GetHashID("body0") || uSkin == Tolva_GetHashID("body1"));
    EXPECT_EQ(0xE77Au, uExtra);
    EXPECT_EQ(Tolva_GetHashID("head0"), uHead);
    EXPECT_EQ(Tolva_GetHashID("shape0"), uShape);
    EXPECT_EQ(Tolva_GetHashID("face0"), uFace);

    // The elements and face given on entry stay.
    uElements = 0x1u;
    uFace = 0x2u;
    Actor::FetchRandomisedSkinsFromBodysetBP(0x200u, false, 999, 5, 1234, uElements, uSkin, uExtra, uHead, uShape, uFace);
    EXPECT_EQ(0x1u, uElements);
    EXPECT_EQ(0x2u, uFace);

    // Different seeds reach both body skins.
    std::set<unsigned int> xSkins;
    for (unsigned int uSeed = 1; uSeed < 64; ++uSeed)
    {
        uElements = uSkin = uExtra = uHead = uShape = uFace = 0;
        Actor::FetchRandomisedSkinsFromBodysetBP(0x200u, false, 999, 5, uSeed, uElements, uSkin, uExtra, uHead, uShape, uFace);
        xSkins.insert(uSkin);
    }
    EXPECT_EQ(2u, xSkins.size());
}

// A substitution rule on the owner's head reads the same selection over
// the would-be owner's blueprint: its head skin, or its body skin when the
// head set lists none; an owner without a blueprint has no head.
TEST_F(ZTServerActorSkins, SubstitutionRulesMatchTheOwnersBodysetHead)
{
    Tolva_Blueprint& rxBodyset = Add(Actor::kuBodysetType, 0x400u);
    Entry(rxBodyset, "Skin00", "body0");
    Set(rxBodyset, Tolva_GetHashID("HeadSet0"), 0x401u);
    Tolva_Blueprint& rxHeads = Add(Actor::kuBodysetType, 0x401u);
    Entry(rxHeads, "Face0", "face0");
    Tolva_Blueprint& rxOwner = Add(0xABCDu, 0x402u);
    Set(rxOwner, 0x76B57373u, 0x400u);

    Tolva_Blueprint& rxItem = Add(0xABCEu, 0x403u);
    unsigned int const uRule = Tolva_ConcatenateHashID(ZT_SubstitutedType::kuRulesHash, "00");
    Set(rxItem, uRule, 0x1u);
    Set(rxItem, Tolva_ConcatenateHashID(uRule, ".RuleType"), 0x20);
    Set(rxItem, Tolva_ConcatenateHashID(uRule, ".MatchHeadHashID"), Tolva_GetHashID("head0"));
    Set(rxItem, Tolva_ConcatenateHashID(uRule, ".ReplaceType"), 0x777u);
    ZT_SubstitutedType xType;
    xType.InitialiseFromBlueprintSet(ZT_ItemTypeInitialiser(&rxItem, 0, nullptr));
    ASSERT_EQ(1u, xType.GetRuleCount());

    ZT_SubstitutionContext_NoInventory const xOwner(0, 0, &rxOwner, false, 999, 7);
    ZT_SubstitutionContext_NoInventory const xNobody(0, 0, nullptr, false, 999, 7);
    ZT_ItemType_Neighbours const xDefaults;
    EXPECT_EQ(Tolva_GetHashID("body0"), xDefaults.GetOwnerBodysetHead(xOwner));   // no head skins: the body
    EXPECT_EQ(0u, xDefaults.GetOwnerBodysetHead(xNobody));
    unsigned int uType = 0;
    int iQuantity = 0;
    EXPECT_FALSE(xType.GetSubstitutionValues(xOwner, uType, iQuantity));
    Entry(rxHeads, "Skin0", "head0");
    EXPECT_EQ(Tolva_GetHashID("head0"), xDefaults.GetOwnerBodysetHead(xOwner));
    ASSERT_TRUE(xType.GetSubstitutionValues(xOwner, uType, iQuantity));
    EXPECT_EQ(0x777u, uType);
    EXPECT_FALSE(xType.GetSubstitutionValues(xNobody, uType, iQuantity));
}

// An AI actor stores its look: with a head set the head skin is the main
// skin over the body skin; without head-set skins the body skin is the main
// skin. Its seed is kept: saved and loaded, the actor picks the same look.
TEST_F(ZTServerActorSkins, StoringAndReloadKeepTheLook)
{
    ZT_Actor_Neighbours xNeighbours;
    ZT_Actor_Neighbours::Install(&xNeighbours);
    Tolva_Blueprint& rxBodyset = Add(Actor::kuBodysetType, 0x300u);
    for (char const* sz : {"Skin00", "Skin01", "Skin02", "Skin03"})
        Entry(rxBodyset, sz, sz);
    Set(rxBodyset, Tolva_GetHashID("HeadSet0"), 0x301u);
    Tolva_Blueprint& rxHeads = Add(Actor::kuBodysetType, 0x301u);   // no skins
    Entry(rxHeads, "Face0", "face0");
    Tolva_Blueprint& rxActorBP = Add(0xABCDu, 0x302u);
    Set(rxActorBP, 0x76B57373u, 0x300u);
    Set(rxActorBP, 0x4CB25225u, 0xA1u);

    {
        Actor xActor(Actor::kusClassID, 6001);
        xActor.InitialiseSkinsFromBlueprint(rxActorBP);
        EXPECT_NE(0u, xActor.GetSkinSeed());
        EXPECT_NE(0u, xActor.GetSkinHash(0));
        EXPECT_EQ(0u, xActor.GetSkinHash(1));
        EXPECT_EQ(0xA1u, xActor.GetSkinHash(2));
        EXPECT_EQ(Tolva_GetHashID("face0"), xActor.GetSkinHash(5));

        Tolva_Chunk_Memory_Stream xOut(4096u);
        xActor.WriteToChunkStream(xOut);
        std::vector<unsigned char> const aucRecord(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
        Actor xLoaded(Actor::kusClassID, 6001);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(aucRecord.data()), static_cast<unsigned int>(aucRecord.size()));
        ASSERT_TRUE(xLoaded.ReadFromChunkStream(xIn));
        EXPECT_EQ(xActor.GetSkinSeed(), xLoaded.GetSkinSeed());
        xLoaded.InitialiseSkinsFromBlueprint(rxActorBP);
        for (unsigned int i = 0; i < 6; ++i)
            EXPECT_EQ(xActor.GetSkinHash(i), xLoaded.GetSkinHash(i)) << i;
    }

    // With head-set skins, the head skin is main and the body skin secondary.
    Entry(rxHeads, "Skin0", "head0");
    Actor xHeaded(Actor::kusClassID, 6002);
    xHeaded.InitialiseSkinsFromBlueprint(rxActorBP);
    EXPECT_EQ(Tolva_GetHashID("head0"), xHeaded.GetSkinHash(0));
    EXPECT_NE(0u, xHeaded.GetSkinHash(1));
    ZT_Actor_Neighbours::Install(nullptr);
}
} // namespace zt_serverentity_actor_skins_test
