/*
 * Checks how surface resistance records are built from blueprints, looked up by surface hash and
 * mixed, and how lists of surface intersections are ordered and sent. The resistance tests add
 * blueprints through the fixture, then either construct a record directly from a hash or link the
 * blueprints and build the static table. That table is shared by the whole process, so the fixture
 * shuts it down after each test. The list tests need no blueprints: they build records with
 * recognisable values, insert or pack them, and compare the order through a list of signed
 * distances.
 */
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_SurfaceIntersection.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_SurfaceResistance.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"

#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <gtest/gtest.h>

#include <vector>

namespace zt_ballistics_surfaceresistance_test
{
using R = ZT_Ballistics_SurfaceResistance;
using ZT_TestBlueprints::Set;

// Gives each test its own blueprints and an empty resistance table afterwards. Tests that build
// the table must add and link their blueprints first.
class ZT_Ballistics_SurfaceResistanceTest : public ZT_TestBlueprints::Fixture
{
protected:
    void TearDown() override
    {
        // The table is static and would carry its entries into the next test. It goes before the
        // base fixture's own teardown, the reverse of the order in which they were built.
        R::ShutdownStatic();
        ZT_TestBlueprints::Fixture::TearDown();
    }
    // Adds a surface blueprint under the hash of its name. A parent of 0 makes it a root, which
    // the table passes over; R::kuBaseBlueprint makes it a candidate. The returned reference lets
    // the caller set parameters afterwards.
    static Tolva_Blueprint& Surface(char const* szName, unsigned int uParent)
    {
        Tolva_Blueprint& rxBP = ZT_TestBlueprints::Add(R::kuBlueprintType, Tolva_GetHashID(szName));
        rxBP.SetHashIDs(Tolva_GetHashID(szName), uParent);
        return rxBP;
    }
};

TEST_F(ZT_Ballistics_SurfaceResistanceTest, NamesHashAsTheBlueprintsSpellThem)
{
    // Blueprints are found by hash only, so a constant that drifted from its spelling would
    // silently read nothing. These lines tie each constant to its text.
    EXPECT_EQ(Tolva_GetHashID("surfacetype"), R::kuBlueprintType);
    EXPECT_EQ(Tolva_GetHashID("base"), R::kuBaseBlueprint);
    EXPECT_EQ(Tolva_GetHashID("SurfaceResistance_Type"), R::kuParamResistanceType);
    EXPECT_EQ(0x6569373Au, Tolva_GetHashID("material.strengthpermetre"));
    EXPECT_EQ(0x07658340u, Tolva_GetHashID("damage.reductionpermeter"));
}

// The default record: 90 and 100 degree angle limits, nothing else; an
// impact can meet a surface at no more than 90 degrees, so it never
// ricochets. A missing blueprint gives every field 0.
TEST_F(ZT_Ballistics_SurfaceResistanceTest, DefaultAndMissingRecords)
{
    R const xDefault;
    // The limits are held in radians: 90 degrees is 1.5707964 and 100 degrees is 1.7453293.
    EXPECT_FLOAT_EQ(1.5707964f, xDefault.GetRicochetLimitA());
    EXPECT_FLOAT_EQ(1.7453293f, xDefault.GetRicochetLimitB());
    EXPECT_FALSE(xDefault.IsPowerBasedRicochet());
    EXPECT_EQ(0.0f, xDefault.GetMaterialStrength() + xDefault.GetDeflectionStrength());
    // No blueprint has this hash. The record still keeps the id it was asked for, but its limits
    // are 0 and not the 90 and 100 degrees of the default.
    R const xMissing(0x1234u);
    EXPECT_EQ(0x1234u, xMissing.GetResistanceId());
    EXPECT_EQ(0.0f, xMissing.GetRicochetLimitA());
    EXPECT_EQ(0.0f, xMissing.GetRicochetLimitB());
    // Compares addresses: an unknown hash yields a reference to the one shared default record, not
    // an equal copy.
    EXPECT_EQ(&R::GetDefaultResistance(), &R::GetResistance(0xBADu));
}

// Reading a blueprint: the "permeter" spellings stand in for zero "permetre"
// values, angles become radians with A lowered to B, power B is lowered to A.
TEST_F(ZT_Ballistics_SurfaceResistanceTest, BlueprintValuesAndLimits)
{
    Tolva_Blueprint& rxAngle = Surface("steel", 0);
    Set(rxAngle, "material.strength", 40.0f);
    // Only the "permeter" spelling is set here, so its 300 is used. For the damage reduction below
    // both spellings are set, and the "permetre" value of -1 wins over -9.
    Set(rxAngle, "material.strengthpermeter", 300.0f);
    Set(rxAngle, "damage.reduction", -0.25f);
    Set(rxAngle, "damage.reductionpermetre", -1.0f);
    Set(rxAngle, "damage.reductionpermeter", -9.0f);
    // The limits are given out of order, 120 and 60 degrees. A is lowered to 60, so both read back
    // as about 1.0472 radians.
    Set(rxAngle, 0x38B201D6u, 120.0f);
    Set(rxAngle, 0x452A63A6u, 60.0f);
    Set(rxAngle, "deflection.strength", 2.0f);
    R const xAngle(Tolva_GetHashID("steel"));
    EXPECT_EQ(40.0f, xAngle.GetMaterialStrength());
    EXPECT_EQ(300.0f, xAngle.GetStrengthPerMetre());
    EXPECT_EQ(-0.25f, xAngle.GetDamageReduction());
    EXPECT_EQ(-1.0f, xAngle.GetDamageReductionPerMetre());
    EXPECT_NEAR(60.0f * 3.14159265f / 180.0f, xAngle.GetRicochetLimitA(), 1e-6f);
    EXPECT_NEAR(60.0f * 3.14159265f / 180.0f, xAngle.GetRicochetLimitB(), 1e-6f);
    EXPECT_EQ(2.0f, xAngle.GetDeflectionStrength());

    Tolva_Blueprint& rxPower = Surface("rubber", 0);
    // With this flag set the limits are powers and not angles, so 50 and 80 are not converted to
    // radians. Here B gives way: 80 is lowered to 50.
    Set(rxPower, 0x9E03BC2Au, true);
    Set(rxPower, 0xD8B612B8u, 50.0f);
    Set(rxPower, 0xD2C8F76Eu, 80.0f);
    R const xPower(Tolva_GetHashID("rubber"));
    EXPECT_TRUE(xPower.IsPowerBasedRicochet());
    EXPECT_EQ(50.0f, xPower.GetRicochetLimitA());
    EXPECT_EQ(50.0f, xPower.GetRicochetLimitB()); // the band collapses to one threshold
}

// The table takes only `surfacetype` children of `base`; several surfaces
// may share one resistance definition; other hashes get the default.
TEST_F(ZT_Ballistics_SurfaceResistanceTest, TableFromChildrenOfBase)
{
    Surface("base", 0);
    // A definition with parent 0 gets no table entry of its own. It is reached only through the
    // resistance type that oak and pine name.
    Tolva_Blueprint& rxWoodRes = Surface("res_wood", 0);
    Set(rxWoodRes, "material.strength", 10.0f);
    Tolva_Blueprint& rxOak = Surface("oak", R::kuBaseBlueprint);
    Set(rxOak, R::kuParamResistanceType, Tolva_GetHashID("res_wood"));
    Tolva_Blueprint& rxPine = Surface("pine", R::kuBaseBlueprint);
    Set(rxPine, R::kuParamResistanceType, Tolva_GetHashID("res_wood"));
    Tolva_Blueprint& rxLoose = Surface("loose", 0);
    Set(rxLoose, "material.strength", 99.0f);
    Surface("nothing", R::kuBaseBlueprint); // no resistance type: all zero
    // Linking follows the last added blueprint and precedes InitialiseStatic, which picks its
    // entries by their parent.
    Tolva_Blueprint_System::EstablishAllLinkage(R::kuBlueprintType);

    R::InitialiseStatic();
    // Oak, pine and "nothing" make 3; base, res_wood and loose are not children of base.
    EXPECT_EQ(3u, R::GetTableCount());
    EXPECT_EQ(10.0f, R::GetResistance(Tolva_GetHashID("oak")).GetMaterialStrength());
    EXPECT_EQ(10.0f, R::GetResistance(Tolva_GetHashID("pine")).GetMaterialStrength());
    // The record's id is that of the definition, not of the surface used to look it up.
    EXPECT_EQ(Tolva_GetHashID("res_wood"), R::GetResistance(Tolva_GetHashID("pine")).GetResistanceId());
    // Its strength of 99 is ignored because it does not descend from base, so the lookup falls
    // back to the default.
    EXPECT_EQ(&R::GetDefaultResistance(), &R::GetResistance(Tolva_GetHashID("loose")));
    R const& rxNothing = R::GetResistance(Tolva_GetHashID("nothing"));
    // A child of base without a resistance type still has its own entry. Its limits are 0, unlike
    // the default's, so the two must not be confused.
    EXPECT_NE(&R::GetDefaultResistance(), &rxNothing);
    EXPECT_EQ(0.0f, rxNothing.GetRicochetLimitB()); // every tested impact ricochets
    R::InitialiseStatic(); // a rebuild, not a second copy
    EXPECT_EQ(3u, R::GetTableCount());
    R::ShutdownStatic();
    EXPECT_EQ(0u, R::GetTableCount());
}

// The four strength and damage values are averaged, for example (10 + 30) / 2 = 20. Deflection
// strength stays at A's 3 and does not become the mean of 5, so the order of the arguments
// matters. The result has id 0, as it matches no single definition.
TEST_F(ZT_Ballistics_SurfaceResistanceTest, CombineMeansTheStrengthsAndKeepsTheRestOfA)
{
    R::Values xA;
    xA.fMaterialStrength = 10.0f;
    xA.fStrengthPerMetre = 100.0f;
    xA.fDamageReduction = -1.0f;
    xA.fDamageReductionPerMetre = -2.0f;
    xA.fDeflectionStrength = 3.0f;
    R::Values xB;
    xB.fMaterialStrength = 30.0f;
    xB.fStrengthPerMetre = 300.0f;
    xB.fDamageReduction = -3.0f;
    xB.fDamageReductionPerMetre = -4.0f;
    xB.fDeflectionStrength = 7.0f;
    R xMixed;
    R const xRecordA = R::Test_Make(xA);
    xMixed.Combine(xRecordA, R::Test_Make(xB));
    EXPECT_EQ(0u, xMixed.GetResistanceId());
    EXPECT_EQ(20.0f, xMixed.GetMaterialStrength());
    EXPECT_EQ(200.0f, xMixed.GetStrengthPerMetre());
    EXPECT_EQ(-2.0f, xMixed.GetDamageReduction());
    EXPECT_EQ(-3.0f, xMixed.GetDamageReductionPerMetre());
    EXPECT_EQ(3.0f, xMixed.GetDeflectionStrength());
}

// Builds a record whose fields follow from its arguments, so a test can tell which record it got
// back. Bone 2, for instance, gives surface hash 0x1002. The attachment flag is set to false
// against its default of true, which makes the change after unpacking visible.
ZT_Ballistics_SurfaceIntersection Record(float fDistance, bool bExit, int iBone = 1)
{
    ZT_Ballistics_SurfaceIntersection x;
    x.m_fDistance = fDistance;
    x.m_bExit = bExit;
    x.m_iBoneIndex = iBone;
    x.m_bAttachment = false;
    x.m_xPosition = Tolva_Vector_3(fDistance, 1.0f, -2.0f);
    x.m_xNormal = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    x.m_uSurfaceTypeHash = 0x1000u + static_cast<unsigned int>(iBone);
    return x;
}

// Turns a list into one vector holding both order and kind: exits are negated, so an exit at 2
// reads as -2. This needs distances above 0, since -0 equals 0.
std::vector<float> Distances(ZT_Ballistics_IntersectionList const& rxList)
{
    std::vector<float> x;
    for (ZT_Ballistics_SurfaceIntersection const& r : rxList)
        x.push_back(r.m_bExit ? -r.m_fDistance : r.m_fDistance);
    return x;
}

// Distance order; at one distance the entry comes first; the back insert
// goes after the last nearer record.
TEST(ZT_Ballistics_IntersectionListTest, OrderOfInsertion)
{
    ZT_Ballistics_SurfaceIntersection const xDefault;
    EXPECT_TRUE(xDefault.m_bAttachment);
    EXPECT_EQ(-1, xDefault.m_iBoneIndex);
    EXPECT_EQ(-1, xDefault.m_iAttachmentIndex);

    ZT_Ballistics_IntersectionList xList;
    xList.AddIntersection(Record(3.0f, true));
    xList.AddIntersection(Record(1.0f, false));
    xList.AddIntersection(Record(3.0f, false)); // entry before the exit at 3
    xList.AddIntersection(Record(3.0f, true));  // after both at 3
    xList.AddIntersection(Record(2.0f, true));
    EXPECT_EQ((std::vector<float>{1.0f, -2.0f, 3.0f, -3.0f, -3.0f}), Distances(xList));

    ZT_Ballistics_IntersectionList xBack;
    // The entry at 1 has no nearer record and goes to the front. The exit at 2 then lands right
    // after it, ahead of the entry at 2, where AddIntersection would have put the entry first.
    xBack.AddIntersectionToBack(Record(2.0f, false));
    xBack.AddIntersectionToBack(Record(1.0f, false));
    xBack.AddIntersectionToBack(Record(2.0f, true));
    // After the last nearer record: ahead of an equal distance already there.
    EXPECT_EQ((std::vector<float>{1.0f, -2.0f, 2.0f}), Distances(xBack));
    ZT_Ballistics_IntersectionList xCopy;
    xCopy.CopyFrom(xList);
    EXPECT_EQ(Distances(xList), Distances(xCopy));
    // Index 1 holds the exit at 2, so only -2 disappears.
    xCopy.RemoveIntersection(xCopy.GetAt(1));
    EXPECT_EQ((std::vector<float>{1.0f, 3.0f, -3.0f, -3.0f}), Distances(xCopy));
}

// Pack and unpack keep order and every sent field; received records have
// surface flags 0 and attachment true.
TEST(ZT_Ballistics_IntersectionListTest, PackUnpackKeepsOrderAndFields)
{
    ZT_Ballistics_IntersectionList xList;
    for (int i = 0; i < 4; ++i)
    {
        // Distances run 0.5, 1, 1.5, 2 with entries and exits alternating. The bone index equals
        // the position, which later proves the order. Only record 2 has an attachment index, so
        // both 5 and -1 make the trip.
        ZT_Ballistics_SurfaceIntersection x = Record(0.5f * float(i + 1), i % 2 == 1, i);
        // A nonzero value, so that the 0 found after unpacking shows the flags are not sent.
        x.m_usSurfaceFlags = 3;
        x.m_iAttachmentIndex = i == 2 ? 5 : -1;
        xList.AddIntersection(x);
    }
    Tolva_BitPacker xPacker(512);
    xList.Pack(xPacker);
    unsigned int uBytes = 0;
    unsigned char const* pucData = xPacker.GetResult(uBytes);
    Tolva_BitUnpacker xUnpacker(pucData, uBytes);
    ZT_Ballistics_IntersectionList xReceived;
    xReceived.AddIntersection(Record(9.0f, false)); // cleared first
    ASSERT_TRUE(xReceived.Unpack(xUnpacker));
    ASSERT_EQ(4u, xReceived.GetCount());
    EXPECT_EQ(Distances(xList), Distances(xReceived));
    int i = 0;
    for (ZT_Ballistics_SurfaceIntersection const& r : xReceived)
    {
        EXPECT_EQ(i, r.m_iBoneIndex);
        EXPECT_EQ(i == 2 ? 5 : -1, r.m_iAttachmentIndex);
        EXPECT_EQ(0x1000u + unsigned(i), r.m_uSurfaceTypeHash);
        EXPECT_TRUE(r.m_bAttachment);
        EXPECT_EQ(0, r.m_usSurfaceFlags);
        // The normal is compared with a tolerance, while the distances above must match exactly.
        EXPECT_NEAR(1.0f, r.m_xNormal.z, 1e-3f);
        EXPECT_NEAR(1.0f, r.m_xNormal.MagnitudeSqd(), 1e-4f);
        ++i;
    }

    // Cut anywhere: refused, nothing kept.
    std::vector<unsigned char> xBytes(pucData, pucData + uBytes);
    // Tries each shorter length from 0 up to one byte less than the whole, so a cut inside the
    // count, between records and within the last record are all covered.
    for (unsigned int uKeep = 0; uKeep < uBytes; ++uKeep)
    {
        Tolva_BitUnpacker xShort(xBytes.data(), uKeep);
        ZT_Ballistics_IntersectionList xCut;
        EXPECT_FALSE(xCut.Unpack(xShort)) << uKeep;
        EXPECT_TRUE(xCut.IsEmpty());
    }
}

// A received count above 512, or above what the bits left can hold, is
// refused before anything is read.
TEST(ZT_Ballistics_IntersectionListTest, ReceivedCountsAreBounded)
{
    // 513 is one above the limit and 0xFFFF is the most 16 bits can carry. 40 is within the limit,
    // but only 256 bits follow, about 6 for each record, so the second check must refuse it.
    for (unsigned int uCount : {513u, 0xFFFFu, 40u})
    {
        Tolva_BitPacker xPacker(64);
        // The count occupies the first 16 bits of the stream, followed by filler that would
        // otherwise be read as records.
        xPacker.Pack(uCount, 16);
        for (int i = 0; i < 8; ++i)
            xPacker.Pack(0xFFFFFFFFu, 32);
        unsigned int uBytes = 0;
        unsigned char const* pucData = xPacker.GetResult(uBytes);
        Tolva_BitUnpacker xUnpacker(pucData, uBytes);
        ZT_Ballistics_IntersectionList xList;
        EXPECT_FALSE(xList.Unpack(xUnpacker)) << uCount;
        EXPECT_TRUE(xList.IsEmpty());
    }
}
} // namespace zt_ballistics_surfaceresistance_test
