// Character skins from bodysets: the actor blueprint names a bodyset; the
// bodyset lists element sets, skins and head sets; a head set lists skins,
// skin shapes and faces. One of each is picked from the actor's seed (AI)
// or skin index (players); the chosen hashes go to the client half in the
// create stream, and the seed is saved so a loaded actor keeps its look.
//
// The item types' head test reads the same selection for a would-be owner.
//
// Threads: main thread (initialisation from the blueprint).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_SubstitutionContext.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace ZT_ServerEntity_Actor_Skins_Local
{
namespace
{
// Bounds each picking loop: a slot that reads as 0 is tried again, and a family with nothing but
// empty slots would otherwise loop forever.
constexpr unsigned int kuAttempts = 8;
constexpr unsigned int kuParamBodyset = 0x76B57373u;
constexpr unsigned int kuParamDirectA = 0x4CB25225u;
constexpr unsigned int kuParamDirectB = 0xB246CB02u;
constexpr unsigned int kuParamExtra = 0x37239033u;
constexpr unsigned int kuParamFace = 0x8329F6FFu;
constexpr unsigned int kuSkinNoTeams = 0x03468780u;
constexpr unsigned int kuSkinTeam1 = 0xDE54B335u;
constexpr unsigned int kuSkinOtherTeams = 0x568AC900u;

// The low 32 bits of a product truncated toward zero. A plain conversion
// to int is undefined once the product leaves the 32-bit range (the time
// term passes it after about 36 minutes); the remainder by 2^32 is exact
// in double precision and fits a 64-bit integer.
uint32_t LowWord(double dValue)
{
    // Infinity and NaN have no remainder that converts to an integer, so they contribute 0.
    if (!std::isfinite(dValue))
        return 0;
    double const dTruncated = std::trunc(dValue);
    // fmod keeps the sign, so the value passes through a signed 64-bit integer before it wraps:
    // -1.5 truncates to -1 and becomes 0xFFFFFFFF. Converting a negative double straight to an
    // unsigned type would be undefined.
    return static_cast<uint32_t>(static_cast<int64_t>(std::fmod(dTruncated, 4294967296.0)));
}

unsigned int Hash(Tolva_Blueprint const& rxBlueprint, unsigned int uParameter)
{
    return rxBlueprint.GetParameterAsHash(uParameter, 0u);
}

// A numbered family of a blueprint: its count and naming.
struct Family
{
    Family(Tolva_Blueprint const& rxBlueprint, char const* szName) : pxBlueprint(&rxBlueprint), szBase(szName)
    {
        // CountSkinFamily returns at least 1, which is what lets At and the callers take a
        // remainder by uCount without a zero test.
        uCount = ZT_ServerEntity_Actor::CountSkinFamily(rxBlueprint, szName, bTwoDigits);
    }
    unsigned int At(unsigned int uIndex) const
    {
        // Any index is accepted and wrapped: with 3 entries, index 7 reads entry 1, named Skin01
        // or Skin1 depending on the digits found.
        return Hash(*pxBlueprint, ZT_ServerEntity_Actor::SkinFamilyNameHash(szBase, bTwoDigits, uIndex % uCount));
    }
    // Both pointers are borrowed: the blueprint and the base name must outlive the Family. The
    // callers here pass string literals and keep the Family local.
    Tolva_Blueprint const* pxBlueprint;
    char const* szBase;
    unsigned int uCount = 1;
    bool bTwoDigits = false;
};
} // namespace
} // namespace ZT_ServerEntity_Actor_Skins_Local

// Starting from the seed and its complement means the two words are never both zero, a state Step
// could not leave, so seed 0 works too. The four steps stir the seed before the first draw; a
// different number would change the look a saved seed gives.
ZT_ServerEntity_Actor::SkinRandom::SkinRandom(unsigned int uSeed) : m_uA(~uSeed), m_uB(uSeed)
{
    for (unsigned int i = 0; i < 4; ++i)
        Step();
}

void ZT_ServerEntity_Actor::SkinRandom::Step()
{
    // The right shift is arithmetic: the high half keeps the sign.
    uint32_t const uHigh = static_cast<uint32_t>(static_cast<int32_t>(m_uA) >> 16);
    // Sums wrap modulo 2^32. m_uB must be updated second, as it adds the new m_uA; swapping the
    // lines gives another sequence.
    m_uA = (m_uA << 16) + uHigh + m_uB;
    m_uB = m_uA + m_uB;
}

unsigned int ZT_ServerEntity_Actor::SkinRandom::Draw()
{
    Step();
    // Dropping the lowest bit keeps the result within 0 to 0x7FFFFFFF.
    return m_uA >> 1;
}

unsigned int ZT_ServerEntity_Actor::MakeSkinSeed(Tolva_Vector_3 const& rxPosition, double dServerTime, unsigned int uGuid)
{
    using namespace ZT_ServerEntity_Actor_Skins_Local;
    uint32_t const uZ = LowWord(static_cast<double>(rxPosition.z) * 30000.0);
    uint32_t const uT = LowWord(dServerTime * 1000000.0);
    uint32_t const uX = LowWord(static_cast<double>(rxPosition.x) * 300.0);
    // Only the low 16 bits of the time term survive its shift. With z and time 0, x 1.0 and guid
    // 5, the first part is 300 and the guid part 10240 ^ 5 = 10245, giving a seed of 10537. The
    // guid separates actors made at one place and time.
    return ((uZ << 8) | (uT << 16) | uX) ^ (uGuid << 11) ^ uGuid;
}

unsigned int ZT_ServerEntity_Actor::CountSkinFamily(Tolva_Blueprint const& rxBlueprint, char const* szBase, bool& rbTwoDigits)
{
    unsigned int const uTwo = rxBlueprint.CountEnumeratedParameters(szBase, 2);
    // Two-digit names take precedence: if the blueprint has any, one-digit names of the same base
    // are not counted. The flag must go along to SkinFamilyNameHash, or the wrong names are
    // hashed.
    rbTwoDigits = uTwo != 0;
    if (rbTwoDigits)
        return uTwo;
    unsigned int const uOne = rxBlueprint.CountEnumeratedParameters(szBase, 1);
    return uOne != 0 ? uOne : 1u;
}

unsigned int ZT_ServerEntity_Actor::SkinFamilyNameHash(char const* szBase, bool bTwoDigits, unsigned int uIndex)
{
    char acName[64];
    // Index 3 of Skin becomes Skin03 or Skin3. A name longer than 63 characters would be cut
    // before hashing.
    std::snprintf(acName, sizeof acName, bTwoDigits ? "%s%02u" : "%s%01u", szBase, uIndex);
    return Tolva_GetHashID(acName);
}

unsigned int ZT_ServerEntity_Actor::GetPlayerSkinIndex(unsigned int uPlayerInfoGuid)
{
    // Where players select skins, the choice is already made through the bodyset in
    // GetBodysetIDFromActorBP, so the index stays 0.
    if (ZT_Settings::GetGameModeRules().SupportsSkinSelection(uPlayerInfoGuid))
        return 0;
    if (ZT_Settings::GetGameMode() == GAMEMODE_OVERWATCH)
    {
        ZT_ServerEntity_PlayerInfo const* const pxInfo = ZT_ServerEntity_PlayerInfo::s_xList.FindEntity(uPlayerInfoGuid, true);
        if (pxInfo)
            return pxInfo->GetPlayerSlot();
    }
    if (ZT_Settings::IsCampaignCoop())
        return uPlayerInfoGuid == ZT_Game_Core::GetPlayerGuid() ? 0u : 1u;
    int const iIndex = ZT_ClientEntity_PlayerInfo::GetPlayerIndexByGuid(uPlayerInfoGuid);
    // Covers both a negative index and one above 7; either falls back to 0.
    return iIndex < 0 || iIndex > 7 ? 0u : static_cast<unsigned int>(iIndex);
}

unsigned int ZT_ServerEntity_Actor::GetBodysetIDFromActorBP(Tolva_Blueprint const& rxActorBlueprint, bool bIsPlayer, unsigned int uPlayerInfoGuid)
{
    using namespace ZT_ServerEntity_Actor_Skins_Local;
    unsigned int const uActorBodyset = Hash(rxActorBlueprint, kuParamBodyset);
    if (!bIsPlayer || !ZT_Settings::GetGameModeRules().SupportsSkinSelection(uPlayerInfoGuid))
        return uActorBodyset;
    ZT_ServerEntity_PlayerInfo const* const pxInfo = ZT_ServerEntity_PlayerInfo::s_xList.FindEntity(uPlayerInfoGuid, true);
    unsigned int const uChosen = pxInfo ? pxInfo->GetCharacterSkin() : 0u;
    Tolva_Blueprint const* const pxSkin = Tolva_Blueprint_System::GetBlueprintByHashID(kuBodysetType, uChosen);
    // Without a blueprint for the chosen skin the actor's own bodyset is used; if that is 0 as
    // well, the chosen hash is returned even though its lookup failed, so callers must be ready
    // for an id without a blueprint.
    if (!pxSkin)
        return uActorBodyset != 0 ? uActorBodyset : uChosen;
    unsigned int uParameter = kuSkinNoTeams;
    if (ZT_GameMode::IsTeamBased(ZT_Settings::GetGameMode()))
    {
        // A missing player info counts as team 2 and so takes the parameter for the other teams.
        unsigned int const uTeam = pxInfo ? pxInfo->GetMultiplayerTeam() : 2u;
        uParameter = uTeam == 1 ? kuSkinTeam1 : kuSkinOtherTeams;
    }
    unsigned int const uBodyset = Hash(*pxSkin, uParameter);
    // A skin blueprint that names no bodyset for this case serves as the bodyset itself.
    return uBodyset != 0 ? uBodyset : uChosen;
}

// ruElements and ruFace are also inputs: a non-zero value is kept. The others are results, but a
// missing bodyset or head set returns early and leaves some untouched, so callers zero them first.
// The order of draws is part of the result: the same seed gives the same look only while each step
// draws as often as before.
void ZT_ServerEntity_Actor::FetchRandomisedSkinsFromBodysetBP(unsigned int uBodyset, bool bIsPlayer, unsigned int uPlayerInfoGuid, unsigned int uActorGuid,
                                                              unsigned int uSeed, unsigned int& ruElements, unsigned int& ruSkin, unsigned int& ruExtra,
                                                              unsigned int& ruHeadSkin, unsigned int& ruSkinShape, unsigned int& ruFace)
{
    using namespace ZT_ServerEntity_Actor_Skins_Local;
    Tolva_Blueprint const* const pxBodyset = Tolva_Blueprint_System::GetBlueprintByHashID(kuBodysetType, uBodyset);
    if (!pxBodyset)
        return;
    SkinRandom xRandom(uSeed);
    unsigned int const uPlayerIndex = bIsPlayer ? GetPlayerSkinIndex(uPlayerInfoGuid) : 0u;
    if (ruElements == 0)
    {
        Family const xElements(*pxBodyset, "Elements");
        for (unsigned int i = 0; i < kuAttempts && ruElements == 0; ++i)
            ruElements = xElements.At(xRandom.Draw() % xElements.uCount);
    }
    ruSkin = 0;
    Family const xSkins(*pxBodyset, "Skin");
    for (unsigned int i = 0; i < kuAttempts && ruSkin == 0; ++i)
    {
        // Drawn for players too, though they use their index, so each attempt advances the
        // sequence equally for both.
        unsigned int const uDraw = xRandom.Draw();
        ruSkin = xSkins.At(bIsPlayer ? uPlayerIndex : uDraw % xSkins.uCount);
    }
    unsigned int uHeadSet = 0;
    Family const xHeadSets(*pxBodyset, "HeadSet");
    for (unsigned int i = 0; i < kuAttempts && uHeadSet == 0; ++i)
    {
        xRandom.Draw();
        // The head set follows the actor guid; the draw above only advances the sequence. i ^ 2
        // visits 2, 3, 0, 1, 6, 7, 4, 5, so guid 10 with 4 head sets tries 12 % 4 = 0 first, then
        // 1.
        uHeadSet = xHeadSets.At((i ^ 2u) + uActorGuid);
    }
    Tolva_Blueprint const* const pxHeadSet = Tolva_Blueprint_System::GetBlueprintByHashID(kuBodysetType, uHeadSet);
    // Read before the head set test, so a body without a head set still gets it.
    ruExtra = Hash(*pxBodyset, kuParamExtra);
    if (!pxHeadSet)
        return;
    ruHeadSkin = 0;
    Family const xHeadSkins(*pxHeadSet, "Skin");
    Family const xShapes(*pxHeadSet, "SkinShape");
    for (unsigned int i = 0; i < kuAttempts && ruHeadSkin == 0; ++i)
    {
        xRandom.Draw();
        // Wrapped here and not left to At, because the shape below must use the very same index:
        // skin and shape are pairs by number, and the shape family supplies only its digit style.
        unsigned int const uIndex = (bIsPlayer ? uPlayerIndex : (i ^ 2u) + uActorGuid) % xHeadSkins.uCount;
        ruHeadSkin = xHeadSkins.At(uIndex);
        ruSkinShape = Hash(*pxHeadSet, SkinFamilyNameHash("SkinShape", xShapes.bTwoDigits, uIndex));
    }
    if (ruFace == 0)
    {
        Family const xFaces(*pxHeadSet, "Face");
        for (unsigned int i = 0; i < kuAttempts && ruFace == 0; ++i)
            ruFace = xFaces.At(xRandom.Draw() % xFaces.uCount);
    }
}

void ZT_ServerEntity_Actor::InitialiseSkinsFromBlueprint(Tolva_Blueprint const& rxActorBlueprint)
{
    using namespace ZT_ServerEntity_Actor_Skins_Local;
    m_auSkinHashes[2] = Hash(rxActorBlueprint, kuParamDirectA);
    m_auSkinHashes[3] = Hash(rxActorBlueprint, kuParamDirectB);
    unsigned int uFace = Hash(rxActorBlueprint, kuParamFace);
    // Cleared so that the fetch picks again. A kept value would skip the element draws and shift
    // the later seeded picks.
    m_uElementsHash = 0;
    // A seed already set, such as a loaded one, is kept; 0 means none yet. Players get none made
    // here, as their skin goes by index.
    if (m_uSkinSeed == 0 && !IsPlayer())
        m_uSkinSeed = MakeSkinSeed(GetPosition(), static_cast<double>(Tolva_Timers::GetServerAbsoluteTime()), GetGuid());
    unsigned int const uBodyset = GetBodysetIDFromActorBP(rxActorBlueprint, IsPlayer(), m_uPlayerInfoGuid);
    unsigned int uSkin = 0, uExtra = 0, uHeadSkin = 0, uSkinShape = 0;
    FetchRandomisedSkinsFromBodysetBP(uBodyset, IsPlayer(), m_uPlayerInfoGuid, GetGuid(), m_uSkinSeed, m_uElementsHash, uSkin, uExtra, uHeadSkin,
                                      uSkinShape, uFace);
    // The head skin dresses the actor over the body skin; without one the
    // body skin is the main skin.
    m_auSkinHashes[0] = uHeadSkin != 0 ? uHeadSkin : uSkin;
    // With head skin A and body skin B the first two slots hold A and B; without a head skin they
    // hold B and 0.
    m_auSkinHashes[1] = uHeadSkin != 0 ? uSkin : 0u;
    m_auSkinHashes[4] = uExtra;
    m_auSkinHashes[5] = uFace;
}

unsigned int ZT_ItemType_Neighbours::GetOwnerBodysetHead(ZT_SubstitutionContext const& rxContext) const
{
    Tolva_Blueprint const* const pxOwner = rxContext.GetOwnerBlueprint();
    if (!pxOwner)
        return 0;
    bool const bIsPlayer = rxContext.IsPlayer();
    unsigned int const uBodyset = ZT_ServerEntity_Actor::GetBodysetIDFromActorBP(*pxOwner, bIsPlayer, rxContext.GetPlayerInfoGuid());
    // All start at 0 as in InitialiseSkinsFromBlueprint, so the same seed and guid repeat the same
    // draws up to the head skin. If the bodyset has no blueprint they stay 0, and so does the
    // answer.
    unsigned int uElements = 0, uSkin = 0, uExtra = 0, uHead = 0, uShape = 0, uFace = 0;
    ZT_ServerEntity_Actor::FetchRandomisedSkinsFromBodysetBP(uBodyset, bIsPlayer, rxContext.GetPlayerInfoGuid(), rxContext.GetOwnerGUID(),
                                                             rxContext.GetOwnerSkinSeed(), uElements, uSkin, uExtra, uHead, uShape, uFace);
    // The same preference that fills slot 0 of the actor's skin hashes; changing one without the
    // other would make the head test disagree with the actor's look.
    return uHead != 0 ? uHead : uSkin;
}
