/*
 * Checks the static table that maps a skin and a body section to a body part and picks death clips
 * for it, together with the tree of animation archive names. The tests build body types in memory,
 * write them as a chunk record and load that record, so writing and reading are tested against
 * each other. Look-ups then run against the loaded table, and damaged copies of the same record
 * must be refused. Because the system's state is static, the fixture initialises it before each
 * test and shuts it down afterwards.
 */
#include "Tolva/Independent/Animation/Tolva_Hierarchy_BodyPart_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HierarchyBodyPart.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Random.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolva_hierarchy_bodypart_system_test
{
// Arbitrary distinct keys; the tests only need them to differ from each other and from the unknown
// skin 0x1234.
constexpr unsigned int kuSoldier = 0x5011u, kuMedic = 0x3ED1u;
constexpr int kiShot = 1, kiBlast = 2;

// Two body types; the medic's skin is listed in both (the first wins).
std::vector<Tolva_Hierarchy_BodyType> MakeTypes()
{
    Tolva_Hierarchy_BodyPart xHead;
    xHead.m_iID = 4;
    xHead.m_auSections = {Tolva_GetHashID("head"), Tolva_GetHashID("neck")};
    // The kinds cover three cases: a list with a choice of clips, an empty list, and a repeated
    // kind whose 0xFF must never be returned.
    xHead.m_axDeathTypes = {{kiShot, {0xA1u, 0xA2u, 0xA3u}}, {kiBlast, {}}, {kiShot, {0xFFu}}};
    Tolva_Hierarchy_BodyPart xTorso;
    xTorso.m_iID = 7;
    xTorso.m_auSections = {Tolva_GetHashID("spine"), Tolva_GetHashID("neck")};
    xTorso.m_axDeathTypes = {{kiBlast, {0xB1u}}};
    Tolva_Hierarchy_BodyType xFirst, xSecond;
    xFirst.m_auSkins = {kuSoldier, kuMedic};
    xFirst.m_axBodyParts = {xHead, xTorso};
    // The id 99 appears only in the second type, so it shows at once which of the medic's two
    // types answered.
    Tolva_Hierarchy_BodyPart xOther;
    xOther.m_iID = 99;
    xOther.m_auSections = {Tolva_GetHashID("head")};
    xSecond.m_auSkins = {kuMedic};
    xSecond.m_axBodyParts = {xOther};
    return {xFirst, xSecond};
}

// Writes the type count followed by each type, the layout that Load expects. The bytes are copied
// out because the stream and its buffer end with this function.
std::vector<unsigned char> Record(std::vector<Tolva_Hierarchy_BodyType> const& raxTypes)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    xOut << static_cast<int>(raxTypes.size());
    for (Tolva_Hierarchy_BodyType const& rxType : raxTypes)
        rxType.FillInChunkBuffer(xOut);
    return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

bool Load(std::vector<unsigned char> const& raucBytes)
{
    return Tolva_Hierarchy_BodyPart_System::LoadFromChunk(reinterpret_cast<char const*>(raucBytes.data()),
                                                          static_cast<unsigned int>(raucBytes.size()));
}

class Tolva_Hierarchy_BodyPart_SystemTest : public ::testing::Test
{
protected:
    void SetUp() override { Tolva_Hierarchy_BodyPart_System::Initialise(); }
    void TearDown() override { Tolva_Hierarchy_BodyPart_System::Shutdown(); }
};

// The head takes 12 bytes for id and two counts, 8 for two sections, and 20, 8 and 12 for its
// death types, 60 in all. With the torso's 32 and the other counts and skins the record comes to
// 140 bytes. Writing the loaded table again must reproduce the same bytes, which also fixes the
// order of the entries.
TEST_F(Tolva_Hierarchy_BodyPart_SystemTest, RecordSizesAndRoundTrip)
{
    std::vector<unsigned char> const aucBytes = Record(MakeTypes());
    // 4 + (8 + 8 + (12 + 8 + (8 + 12) + 8 + (8 + 4)) + (12 + 8 + (8 + 4))) + (8 + 4 + (12 + 4))
    EXPECT_EQ(aucBytes.size(), 4u + (16u + 60u + 32u) + (12u + 16u));
    ASSERT_TRUE(Load(aucBytes));
    EXPECT_EQ(Tolva_Hierarchy_BodyPart_System::GetNumberOfBodyTypes(), 2);
    EXPECT_EQ(Tolva_Hierarchy_BodyPart_System::GetChunkBufferSize(), aucBytes.size());
    Tolva_Chunk_Memory_Stream xOut(64u);
    Tolva_Hierarchy_BodyPart_System::FillInChunkBuffer(xOut);
    EXPECT_EQ(std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition()), aucBytes);
}

// Both searches, for the type by skin and for the part by section, stop at the first hit. An
// unknown skin, an unknown section and a null name all answer -1.
TEST_F(Tolva_Hierarchy_BodyPart_SystemTest, LookUpsTakeTheFirstMatch)
{
    ASSERT_TRUE(Load(Record(MakeTypes())));
    struct Case
    {
        unsigned int uSkin;
        char const* szSection;
        int iPart;
    };
    // "neck" is in both parts of the first type: the head, listed first.
    // The medic uses the first type, not its own.
    Case const axCases[] = {{kuSoldier, "head", 4}, {kuSoldier, "neck", 4}, {kuSoldier, "spine", 7},
                            {kuMedic, "head", 4},   {kuSoldier, "foot", -1}, {0x1234u, "head", -1},
                            {kuSoldier, nullptr, -1}};
    for (Case const& rxCase : axCases)
        EXPECT_EQ(Tolva_Hierarchy_BodyPart_System::GetBodyPartID(rxCase.uSkin, rxCase.szSection), rxCase.iPart)
            << rxCase.uSkin << " " << (rxCase.szSection ? rxCase.szSection : "null");
    // The cast makes this a null skin pointer instead of a skin hash; it is answered like an
    // unknown skin.
    EXPECT_EQ(Tolva_Hierarchy_BodyPart_System::GetBodyPartID(static_cast<Tolva_Hierarchy_Skin const*>(nullptr), "head"), -1);
}

TEST_F(Tolva_Hierarchy_BodyPart_SystemTest, DeathClipsComeFromTheSharedGenerator)
{
    ASSERT_TRUE(Load(Record(MakeTypes())));
    // The generator is shared by the whole program, so its state is put back at the end. The only
    // ASSERT comes before this line, so a failed load cannot skip the restoring.
    Tolva_RandomGenerator const xSaved = Tolva_Random::s_xSharedGenerator;
    Tolva_Random::s_xSharedGenerator.Seed(12345u, 678u);
    // The mirror starts from the same seed and steps once per look-up. The two stay level only if
    // each pick draws exactly one value.
    Tolva_RandomGenerator xMirror(12345u, 678u);
    unsigned int const auClips[] = {0xA1u, 0xA2u, 0xA3u};
    for (int i = 0; i < 8; ++i)
    {
        // The first death type of the kind: never the later 0xFF list.
        unsigned int const uExpected = auClips[(xMirror.Step() >> 1) % 3u];
        EXPECT_EQ(Tolva_Hierarchy_BodyPart_System::GetDeathAnimation(kuSoldier, "head", kiShot), uExpected);
    }
    // An empty list, an unknown kind, part or skin: 0.
    EXPECT_EQ(Tolva_Hierarchy_BodyPart_System::GetDeathAnimation(kuSoldier, "head", kiBlast), 0u);
    EXPECT_EQ(Tolva_Hierarchy_BodyPart_System::GetDeathAnimation(kuSoldier, "head", 42), 0u);
    EXPECT_EQ(Tolva_Hierarchy_BodyPart_System::GetDeathAnimation(kuSoldier, "foot", kiShot), 0u);
    EXPECT_EQ(Tolva_Hierarchy_BodyPart_System::GetDeathAnimation(0x1234u, "head", kiShot), 0u);
    // A list of one clip has only one possible answer, whatever the generator gives.
    EXPECT_EQ(Tolva_Hierarchy_BodyPart_System::GetDeathAnimation(kuSoldier, "spine", kiBlast), 0xB1u);
    Tolva_Random::s_xSharedGenerator = xSaved;
}

// Loading replaces the table and does not add to it: once only the second type is loaded, the
// soldier is unknown and the medic resolves to 99. A refused record must leave the table empty,
// not half filled or holding the old types.
TEST_F(Tolva_Hierarchy_BodyPart_SystemTest, SecondRecordReplacesAndDamagedOnesAreRefused)
{
    ASSERT_TRUE(Load(Record(MakeTypes())));
    std::vector<Tolva_Hierarchy_BodyType> axOne = {MakeTypes()[1]};
    ASSERT_TRUE(Load(Record(axOne)));
    EXPECT_EQ(Tolva_Hierarchy_BodyPart_System::GetNumberOfBodyTypes(), 1);
    EXPECT_EQ(Tolva_Hierarchy_BodyPart_System::GetBodyPartID(kuSoldier, "head"), -1);
    EXPECT_EQ(Tolva_Hierarchy_BodyPart_System::GetBodyPartID(kuMedic, "head"), 99);

    std::vector<unsigned char> const aucGood = Record(MakeTypes());
    // Returns a copy of the good record with one 32-bit number overwritten, lowest byte first.
    // Going through unsigned makes the shifts well defined for negative values; -1 becomes four
    // 0xFF bytes.
    auto Patched = [&](size_t uOffset, int iValue) {
        std::vector<unsigned char> auc = aucGood;
        for (int b = 0; b < 4; ++b)
            auc[uOffset + b] = static_cast<unsigned char>(static_cast<unsigned int>(iValue) >> (8 * b));
        return auc;
    };
    // Offsets: 0 type count, 4 skin count, 8 part count, 24 first part's
    // section count, 28 its death type count, 44 its first clip count.
    std::vector<std::vector<unsigned char>> const aaucBad = {
        Patched(0, 0x40000000), Patched(0, -1), Patched(4, 1000), Patched(8, 0x7FFFFFFF), Patched(24, 300),
        Patched(28, -3), Patched(44, 0x20000000), std::vector<unsigned char>(aucGood.begin(), aucGood.end() - 1),
        std::vector<unsigned char>(aucGood.begin(), aucGood.begin() + 2)};
    for (size_t u = 0; u < aaucBad.size(); ++u)
    {
        // The good record is loaded again each time, so a count of 0 afterwards shows that the
        // refused load cleared it.
        ASSERT_TRUE(Load(aucGood));
        EXPECT_FALSE(Load(aaucBad[u])) << u;
        EXPECT_EQ(Tolva_Hierarchy_BodyPart_System::GetNumberOfBodyTypes(), 0) << u;
    }
}

// Visitor for the tree walk. The untyped pointer must be the address of a vector of strings; each
// entry becomes "name=index", so one comparison checks both order and numbering.
void Collect(char const* szName, int iIndex, void* pvOut)
{
    static_cast<std::vector<std::string>*>(pvOut)->push_back(std::string(szName) + "=" + std::to_string(iIndex));
}

// A repeated name takes no new index, so "a" gets 3 although it is the fifth string. With "m" as
// root, "c" to its left, "t" to its right and "a" left of "c", visiting children before their
// parent gives a, c, t, m.
TEST_F(Tolva_Hierarchy_BodyPart_SystemTest, ArchiveNamesKeepTheirIndicesAndWalkInPostOrder)
{
    // The chunk form: the count in the fifth header word, then the strings.
    Tolva_Chunk_Memory_Stream xOut(64u);
    for (char const* sz : {"m", "c", "t", "c", "a"})
        xOut << sz;
    Tolva_Chunk_Header xHeader;
    // The count covers all strings in the stream, the repeated one included.
    xHeader.m_auExtraWords[0] = 5;
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(Tolva_Chunk_DeathAnimFilenames::Process(xHeader, xIn));
    std::vector<std::string> axVisited;
    Tolva_Hierarchy_BodyPart_System::GetAnimationTree().VisitPostOrder(&Collect, &axVisited);
    EXPECT_EQ(axVisited, (std::vector<std::string>{"a=3", "c=1", "t=2", "m=0"}));

    // More names than the bytes can hold: refused.
    xHeader.m_auExtraWords[0] = 1000;
    // A second stream over the same bytes is needed because the first has already been read.
    Tolva_Chunk_Memory_Stream xShort(xOut.GetBuffer(), xOut.GetPosition());
    EXPECT_FALSE(Tolva_Chunk_DeathAnimFilenames::Process(xHeader, xShort));

    // Reset empties the tree and restarts the numbering.
    Tolva_Hierarchy_BodyPart_System::Reset();
    Tolva_Hierarchy_BodyPart_System::AddAnimationArchive("z");
    axVisited.clear();
    Tolva_Hierarchy_BodyPart_System::GetAnimationTree().VisitPostOrder(&Collect, &axVisited);
    EXPECT_EQ(axVisited, (std::vector<std::string>{"z=0"}));
}

// The chain is 4000 nodes deep, so a walk that recursed would need as many nested calls. Post
// order visits the deepest node first, which is the name added last.
TEST_F(Tolva_Hierarchy_BodyPart_SystemTest, SortedNamesMakeALongChainThatIsWalkedWithoutRecursion)
{
    // Names added in order: every node hangs right of the last.
    char acName[16];
    for (int i = 0; i < 4000; ++i)
    {
        // Padding with zeros makes text order equal number order; without it "d10" would sort
        // before "d9" and the tree would branch.
        std::snprintf(acName, sizeof(acName), "d%07d", i);
        Tolva_Hierarchy_BodyPart_System::AddAnimationArchive(acName);
    }
    std::vector<std::string> axVisited;
    Tolva_Hierarchy_BodyPart_System::GetAnimationTree().VisitPostOrder(&Collect, &axVisited);
    // An ASSERT, because front() and back() on an empty vector would be undefined.
    ASSERT_EQ(axVisited.size(), 4000u);
    EXPECT_EQ(axVisited.front(), "d0003999=3999");
    EXPECT_EQ(axVisited.back(), "d0000000=0");
}
} // namespace tolva_hierarchy_bodypart_system_test
