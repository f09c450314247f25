/*
 * Answers questions about an actor's bones and body parts, and about which actions the first area
 * locks, from tables built at compile time. One path leads from a bone to its part, through a
 * coarse table and, on request, a finer one for head bones. The other leads from a part to its
 * bones, through counted lists. The two paths rest on separate data and are not inverses of each
 * other: bone 9 stands in the chest list but is marked as torso. Input outside a table gets a
 * fixed answer instead of a read past its end.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"

#include <array>
#include <initializer_list>

namespace ZT_ClientEntity_Actor_Tables_Local
{
namespace
{
    // Highest valid bone index, so the per-bone tables hold 135 entries.
    constexpr int kiLastBone = 134;

    // Bone lists of the parts, in the order the damage maps walk them.
    constexpr int RIGHT_LEG_BONEIDS[] = {4, 75, 76};
    constexpr int RIGHT_LOWERLEG_BONEIDS[] = {5, 73, 74};
    constexpr int LEFT_LEG_BONEIDS[] = {1, 67, 68};
    constexpr int LEFT_LOWERLEG_BONEIDS[] = {2, 65, 66};
    constexpr int RIGHT_ARM_BONEIDS[] = {23, 110, 111, 112};
    constexpr int RIGHT_LOWERARM_BONEIDS[] = {24, 107, 108, 109, 102, 103, 104, 105, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 25};
    constexpr int LEFT_ARM_BONEIDS[] = {13, 87, 88, 89};
    constexpr int LEFT_LOWERARM_BONEIDS[] = {14, 84, 85, 86, 79, 80, 81, 82, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 15};
    constexpr int HEAD_BONEIDS[] = {17, 18, 19, 46, 93, 45, 48, 97, 47, 115, 116, 123, 124, 125, 132, 117, 126, 44, 127,
                                    128, 129, 118, 119, 120, 113, 114, 98, 96, 94, 90, 91, 92, 122, 131, 121, 95, 130, 99};
    constexpr int BUTT_BONEIDS[] = {0, 29};
    constexpr int CHEST_BONEIDS[] = {9, 10, 30, 31};
    constexpr int HEAD_FRONT_TOP_LEFT_BONEIDS[] = {46, 93, 45, 117, 115, 122};
    constexpr int HEAD_FRONT_TOP_RIGHT_BONEIDS[] = {48, 97, 47, 126, 124, 131};
    // Bone 44 stands in both bottom lists, so a walk over the two meets it twice.
    // MakeHeadDetailTable gives it to neither side and leaves it as BODY_PART_HEAD_OTHER.
    constexpr int HEAD_FRONT_BOTTOM_LEFT_BONEIDS[] = {118, 119, 120, 113, 94, 90, 116, 123, 44};
    constexpr int HEAD_FRONT_BOTTOM_RIGHT_BONEIDS[] = {127, 128, 129, 114, 98, 92, 125, 132, 44};
    static_assert(sizeof(HEAD_BONEIDS) / sizeof(int) == 38);

    struct BoneList
    {
        const int* piBones;
        int iCount;
    };
    // The count defaults to the array's length. A smaller one cuts the list short: 2 of the 4
    // chest bones gives 9 and 10. A count passed by hand must not exceed N.
    template <int N>
    constexpr BoneList List(const int (&aiBones)[N], int iCount = N)
    {
        return BoneList{aiBones, iCount};
    }
    // Parts 0-16; the chest part lists only the first two chest bones.
    constexpr BoneList kaxPartBones[] = {
        List(RIGHT_LEG_BONEIDS), List(RIGHT_LOWERLEG_BONEIDS), List(LEFT_LEG_BONEIDS), List(LEFT_LOWERLEG_BONEIDS),
        List(RIGHT_ARM_BONEIDS), List(RIGHT_LOWERARM_BONEIDS), List(LEFT_ARM_BONEIDS), List(LEFT_LOWERARM_BONEIDS),
        List(HEAD_BONEIDS), BoneList{nullptr, 0}, BoneList{nullptr, 0}, List(BUTT_BONEIDS), List(CHEST_BONEIDS, 2),
        List(HEAD_FRONT_TOP_LEFT_BONEIDS), List(HEAD_FRONT_TOP_RIGHT_BONEIDS), List(HEAD_FRONT_BOTTOM_LEFT_BONEIDS),
        List(HEAD_FRONT_BOTTOM_RIGHT_BONEIDS)};
    constexpr int kiListedParts = static_cast<int>(sizeof(kaxPartBones) / sizeof(kaxPartBones[0]));

    // Indexed by part like kaxPartBones, but with 13 entries and filled on its own: part 9 has an
    // empty list and still answers bone 10 here. -1 stands for no bone.
    constexpr int kaiAnyBone[] = {4, 5, 1, 2, 23, 24, 13, 14, 19, 10, -1, -1, 7};

    struct Span
    {
        int iFirst;
        int iLast;
    };
    typedef std::array<unsigned char, kiLastBone + 1> BoneTable;

    // Both ends of a span are included, so {61, 62} marks two bones. A later call overwrites an
    // earlier one, which does not matter as long as the spans stay disjoint. The tables are
    // constexpr, so a bone past the end stops the build.
    constexpr void Mark(BoneTable& rTable, int iPart, std::initializer_list<Span> xSpans)
    {
        for (Span const& xSpan : xSpans)
            for (int iBone = xSpan.iFirst; iBone <= xSpan.iLast; ++iBone)
                rTable[static_cast<unsigned int>(iBone)] = static_cast<unsigned char>(iPart);
    }

    // Coarse part of every bone: head bones are everything not named here.
    constexpr BoneTable MakeCoarseTable()
    {
        BoneTable aTable{};
        // The fill has to come before the marks, which overwrite it. A bone named in no span, such
        // as 133, stays a head bone.
        aTable.fill(BODY_PART_HEAD);
        Mark(aTable, BODY_PART_BUTT, {{0, 0}, {29, 29}});
        Mark(aTable, BODY_PART_LEFT_LEG, {{1, 1}, {61, 62}, {67, 68}});
        Mark(aTable, BODY_PART_LEFT_LOWERLEG, {{2, 3}, {27, 27}, {63, 66}});
        Mark(aTable, BODY_PART_RIGHT_LEG, {{4, 4}, {69, 70}, {75, 76}});
        Mark(aTable, BODY_PART_RIGHT_LOWERLEG, {{5, 6}, {28, 28}, {71, 74}});
        Mark(aTable, BODY_PART_CHEST, {{7, 8}});
        Mark(aTable, BODY_PART_TORSO, {{9, 12}, {20, 22}, {30, 32}, {49, 49}});
        Mark(aTable, BODY_PART_LEFT_ARM, {{13, 13}, {87, 89}});
        Mark(aTable, BODY_PART_LEFT_LOWERARM, {{14, 16}, {33, 43}, {77, 86}});
        Mark(aTable, BODY_PART_RIGHT_ARM, {{23, 23}, {110, 112}});
        Mark(aTable, BODY_PART_RIGHT_LOWERARM, {{24, 26}, {50, 60}, {100, 109}});
        return aTable;
    }

    // Fine region of every bone (meaningful for head bones only).
    constexpr BoneTable MakeHeadDetailTable()
    {
        BoneTable aTable{};
        aTable.fill(BODY_PART_HEAD_OTHER);
        Mark(aTable, BODY_PART_HEAD_FRONT_TOP_LEFT, {{45, 46}, {93, 93}, {115, 115}, {117, 117}, {122, 122}});
        Mark(aTable, BODY_PART_HEAD_FRONT_TOP_RIGHT, {{47, 48}, {97, 97}, {124, 124}, {126, 126}, {131, 131}});
        Mark(aTable, BODY_PART_HEAD_FRONT_BOTTOM_LEFT, {{90, 90}, {94, 94}, {113, 113}, {116, 116}, {118, 120}, {123, 123}});
        Mark(aTable, BODY_PART_HEAD_FRONT_BOTTOM_RIGHT, {{92, 92}, {98, 98}, {114, 114}, {125, 125}, {127, 129}, {132, 132}});
        return aTable;
    }

    constexpr BoneTable kaCoarsePart = MakeCoarseTable();
    constexpr BoneTable kaHeadDetail = MakeHeadDetailTable();
}
}

// Bone 46 gives BODY_PART_HEAD, or BODY_PART_HEAD_FRONT_TOP_LEFT with bHeadDetail; bone 0 gives
// BODY_PART_BUTT either way. Bones -1 and 135 give BODY_PART_NONE.
ZT_BODY_PART ZT_ClientEntity_Actor::GetBodyPartFromBoneID(int iBone, bool bHeadDetail)
{
    using namespace ZT_ClientEntity_Actor_Tables_Local;
    if (iBone < 0 || iBone > kiLastBone)
        return BODY_PART_NONE;
    unsigned int const uBone = static_cast<unsigned int>(iBone);
    int const iPart = kaCoarsePart[uBone];
    if (iPart == BODY_PART_HEAD && bHeadDetail)
        return static_cast<ZT_BODY_PART>(kaHeadDetail[uBone]);
    return static_cast<ZT_BODY_PART>(iPart);
}

int ZT_ClientEntity_Actor::GetNumberOfBonesForBodyPart(int iPart)
{
    using namespace ZT_ClientEntity_Actor_Tables_Local;
    // Parts 9 and 10 have no list and count 0, the same answer as for a part outside 0-16.
    return iPart >= 0 && iPart < kiListedParts ? kaxPartBones[iPart].iCount : 0;
}

int ZT_ClientEntity_Actor::GetBoneIDFromBodyPartIndex(int iPart, int iIndex)
{
    using namespace ZT_ClientEntity_Actor_Tables_Local;
    // The count also guards the null lists of parts 9 and 10: with a count of 0 no index passes.
    // Part 0 with index 1 gives bone 75.
    if (iIndex < 0 || iIndex >= GetNumberOfBonesForBodyPart(iPart))
        return -1;
    return kaxPartBones[iPart].piBones[iIndex];
}

int ZT_ClientEntity_Actor::GetAnyBoneIDFromBodyPart(int iPart)
{
    using namespace ZT_ClientEntity_Actor_Tables_Local;
    constexpr int kiCount = static_cast<int>(sizeof(kaiAnyBone) / sizeof(kaiAnyBone[0]));
    return iPart >= 0 && iPart < kiCount ? kaiAnyBone[iPart] : -1;
}

namespace ZT_ClientEntity_Actor_Tables_Local
{
namespace
{
    constexpr unsigned int kuLastAction = 150;

    // The tutorial lock of the level's first area.
    constexpr std::array<bool, kuLastAction + 1> MakeFirstAreaLock()
    {
        // Starts with no action locked; the spans below include both ends, so 12 to 15 are locked
        // and 16 is free.
        std::array<bool, kuLastAction + 1> abLocked{};
        constexpr Span kaxLocked[] = {{12, 15}, {21, 27}, {30, 36}, {44, 44}, {53, 57}, {59, 61}, {63, 63}, {67, 72},
                                      {77, 85}, {87, 87}, {89, 89}, {91, 95}, {100, 100}, {113, 119}, {122, 134}};
        for (Span const& xSpan : kaxLocked)
            for (int i = xSpan.iFirst; i <= xSpan.iLast; ++i)
                abLocked[static_cast<unsigned int>(i)] = true;
        return abLocked;
    }
    constexpr std::array<bool, kuLastAction + 1> kabFirstAreaLock = MakeFirstAreaLock();
}
}

// Tells whether the table locks the action, not whether the actor is in the first area: the caller
// has to know that. Actions above 150 count as free, and the range test must stay ahead of the
// lookup.
bool ZT_ClientEntity_Actor::IsInputDisabledInFirstArea(unsigned int uAction)
{
    using namespace ZT_ClientEntity_Actor_Tables_Local;
    return uAction <= kuLastAction && kabFirstAreaLock[uAction];
}
