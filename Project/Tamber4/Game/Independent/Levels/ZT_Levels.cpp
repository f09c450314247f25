/*
 * Sorts the levels known from their blueprints by game mode and grouping, and answers look-ups by
 * name, mission or hash. ZT_Levels::Initialise collects the usable level hashes and offers them to
 * a filter group for each mode; a group spreads them over filters, which keep them in mission-name
 * order. One filter of a group is active and serves queries that name only a mode. Blueprint
 * values are read afresh through ZT_Levels_BP_Wrapper. The groups live in one shared vector, so
 * pointers to them or their filters last only until the next Initialise or Shutdown.
 */
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

#include <cstdio>
#include <cstring>
#include <cwctype>
#include <strings.h>

namespace ZT_Levels_Local
{
namespace
{
constexpr unsigned int kuFilePath = 0xD4353BA1u;      // "filePath"
constexpr unsigned int kuMission = 0x3FBE818Cu;       // "Mission"
constexpr unsigned int kuVisibleName = 0x07D3E1FDu;   // "VisibleName"
constexpr unsigned int kuTextPage = 0xC43A493Cu;      // "TextPage"
constexpr unsigned int kuGameMode = 0x96983C95u;      // "GameMode"
constexpr unsigned int kuLevelGrouping = 0x55CE7487u; // "LevelGrouping"
constexpr unsigned int kuPublished = 0x5645A1EEu;     // "Published"
constexpr unsigned int kuMissionDescription = 0x7032D2F0u;      // "MissionDescription"
constexpr unsigned int kuMissionDescriptionShort = 0xD8D1078Cu; // "MissionDescriptionShort"
constexpr unsigned int kuAllowCheckpointSaves = 0x67AE8FA5u;
constexpr unsigned int kuIsDLC = 0x05FD6F71u;
constexpr unsigned int kuLoadingImage = 0x54B12D9Fu;      // "LoadingImage"
constexpr unsigned int kuVoteSelectedImage = 0x474656BFu;
constexpr unsigned int kuVoteSelectorImage = 0x47465803u;
constexpr unsigned int kuMissionImage1 = 0xA45CAAC2u;     // "MissionImage1"
constexpr unsigned int kuMissionImage2 = 0xA45CAAC3u;     // "MissionImage2"
constexpr unsigned int kuEndGameImage = 0xAC41422Eu;      // "EndGameImage"
constexpr unsigned int kuMapPositionX = 0x77E82394u;
constexpr unsigned int kuMapPositionY = 0x77E82395u;
constexpr unsigned int kuLightLevelMax = 0x9CF1EA76u;     // "LightLevelMax"
constexpr unsigned int kuRadarAlphaOverride = 0x253615E4u; // "RadarAlphaOverride"
constexpr unsigned int kuIntroFMV = 0x22B57EA3u;          // "IntroFMV"
constexpr unsigned int kuOutroFMV = 0x04482AA4u;          // "OutroFMV"
constexpr unsigned int kuLightingGraph = 0x27EC85C2u;     // "LightingGraph"
constexpr unsigned int kuPartisanInfo = 0xCAA458F8u;      // "PartisanInfo"
constexpr unsigned int kuActorBlueprintType = Tolva_GetHashID("actor");
constexpr float kfDefaultMapPosition = 0.5f;
constexpr float kfDefaultLightLevelMax = 1e30f;
constexpr float kfDefaultRadarAlpha = 1.0f;
constexpr unsigned int kuDefaultGrouping = 0x94C41641u; // of the game-mode blueprint
constexpr unsigned int kuMaxFilePathChars = 255;
// Must stay a power of two, because PostCreateInitialise takes the bucket by masking with this
// number less one.
constexpr unsigned int kuFilterBuckets = 32;
// Levels that IsPublishedByPatch lets into the list even when their blueprint says they are not
// published.
constexpr unsigned int kauPatchLevels[] = {0xAD7D2CF4u, 0xB8E94F44u, 0xC867692Bu, 0x37D74934u};

// Holds groups only for modes that have levels, so a position here is not a game mode number; find
// a group by its mode's blueprint hash.
std::vector<ZT_Levels_Filter_Group> s_xGroups;

Tolva_Blueprint const* FindLevel(unsigned int uLevel)
{
    return Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Levels::kuLevelBlueprintType, uLevel);
}

// The mission name of a level; null without a blueprint.
char const* MissionName(unsigned int uLevel, char const* szDefault)
{
    // Keeps a level without a blueprint (null) apart from a level without a mission name
    // (szDefault). LessThanMissionName and Find both test for the null.
    Tolva_Blueprint const* pxLevel = FindLevel(uLevel);
    return pxLevel ? pxLevel->GetParameterAsConstString(kuMission, szDefault) : nullptr;
}

// A text of the level's text page; null unless the page holds it.
wchar_t const* PageText(Tolva_Blueprint const* pxLevel, unsigned int uText)
{
    if (!pxLevel)
        return nullptr;
    unsigned int const uPage = pxLevel->GetParameterAsHash(kuTextPage, 0);
    return Tolva_HashedLocalisedText::IsValidString(uPage, uText) ? Tolva_HashedLocalisedText::GetString(uPage, uText) : nullptr;
}

// Both pointers must be set. The loop stops at the end of the shorter text, and the last
// comparison is true only if both ended together: "Dawn" against "Dawn2" stops with the terminator
// against '2' and is false.
bool EqualsIgnoringCase(wchar_t const* wszA, wchar_t const* wszB)
{
    for (; *wszA && *wszB; ++wszA, ++wszB)
        if (std::towlower(static_cast<wint_t>(*wszA)) != std::towlower(static_cast<wint_t>(*wszB)))
            return false;
    return *wszA == *wszB;
}

// Gives 0 both for a mode without a blueprint and for a blueprint that names no default grouping.
// ResetActiveFilters takes 0 to mean that the active filter stays.
unsigned int DefaultGroupingHash(unsigned int uModeBPHash)
{
    Tolva_Blueprint const* pxMode = Tolva_Blueprint_System::GetBlueprintByHashID(kuGameMode, uModeBPHash);
    return pxMode ? pxMode->GetParameterAsHash(kuDefaultGrouping, 0) : 0;
}
} // namespace
} // namespace ZT_Levels_Local

// -- ZT_Levels_BP_Wrapper ------------------------------------------------------------

ZT_Levels_BP_Wrapper::ZT_Levels_BP_Wrapper(unsigned int uLevel) : m_pxBlueprint(ZT_Levels_Local::FindLevel(uLevel))
{
    // A wrapper for an unknown level can still be asked: the getters below test the pointer,
    // directly or through a helper, and fall back to a default.
    if (!m_pxBlueprint)
        return;
    char const* szPath = m_pxBlueprint->GetParameterAsConstString(ZT_Levels_Local::kuFilePath, "");
    // strcpy below does not check the size, so the length is tested first. A path of 255
    // characters and its terminator fill the 256 bytes of acPath exactly.
    if (!szPath || std::strlen(szPath) > ZT_Levels_Local::kuMaxFilePathChars)
        return; // a path that cannot be a level file leaves the name empty
    char acPath[ZT_Levels_Local::kuMaxFilePathChars + 1];
    std::strcpy(acPath, szPath);
    // Blueprint paths may use forward slashes while the file name is built with backslashes: "a/b"
    // becomes "a\b" between the level directory and the extension.
    for (char* pc = acPath; *pc; ++pc)
        if (*pc == '/')
            *pc = '\\';
    int const iWritten = std::snprintf(m_acMissionFile, sizeof m_acMissionFile, "%s%s%s", ZT_Levels::Platform_GetLevelDir(),
                                       acPath, ZT_Levels::Platform_GetLevelExt());
    // snprintf returns the length the whole text would need, so a result equal to the buffer size
    // already means that the last character was cut. The name is emptied, as a shortened path
    // could name a different file.
    if (iWritten < 0 || static_cast<unsigned int>(iWritten) >= sizeof m_acMissionFile)
    {
        m_acMissionFile[0] = 0;
        Tolva_CommandConsole::Printf("ZT_Levels: the file path of level 0x%08X is too long; refused.", m_pxBlueprint->GetHashID());
    }
}

char const* ZT_Levels_BP_Wrapper::GetMissionName() const
{
    return m_pxBlueprint ? m_pxBlueprint->GetParameterAsConstString(ZT_Levels_Local::kuMission, "") : "";
}

unsigned int ZT_Levels_BP_Wrapper::GetMissionHash() const { return m_pxBlueprint ? Tolva_GetHashID(GetMissionName()) : 0; }

unsigned int ZT_Levels_BP_Wrapper::GetVisibleName() const
{
    return m_pxBlueprint ? m_pxBlueprint->GetParameterAsHash(ZT_Levels_Local::kuVisibleName, 0) : 0;
}

wchar_t const* ZT_Levels_BP_Wrapper::GetLocalisedStringName() const
{
    return ZT_Levels_Local::PageText(m_pxBlueprint, GetVisibleName());
}

wchar_t const* ZT_Levels_BP_Wrapper::GetLocalisedStringDescription() const
{
    // The text key is the fixed hash of "MissionDescription" on the level's own page. The visible
    // name works differently: there the blueprint supplies the key.
    return ZT_Levels_Local::PageText(m_pxBlueprint, ZT_Levels_Local::kuMissionDescription);
}

wchar_t const* ZT_Levels_BP_Wrapper::GetLocalisedStringDescriptionShort() const
{
    return ZT_Levels_Local::PageText(m_pxBlueprint, ZT_Levels_Local::kuMissionDescriptionShort);
}

unsigned int ZT_Levels_BP_Wrapper::GetGameModeHash() const
{
    return m_pxBlueprint ? m_pxBlueprint->GetParameterAsHash(ZT_Levels_Local::kuGameMode, 0) : 0;
}

unsigned int ZT_Levels_BP_Wrapper::GetGameMode() const
{
    // GAMEMODE_COUNT is one past the real modes and stands for no mode, so test for it before
    // using the result as an index.
    return m_pxBlueprint ? ZT_GameMode_System::FindGameModeByBPHash(GetGameModeHash()) : GAMEMODE_COUNT;
}

unsigned int ZT_Levels_BP_Wrapper::GetFilterGroupHash() const
{
    return m_pxBlueprint ? m_pxBlueprint->GetParameterAsHash(ZT_Levels_Local::kuLevelGrouping, 0) : GAMEMODE_COUNT;
}

unsigned int ZT_Levels_BP_Wrapper::FindLevelFilterGroup() const { return ZT_Levels::FindFilterGroupTypeByHash(GetFilterGroupHash()); }

bool ZT_Levels_BP_Wrapper::GetAllowCheckpointSave() const
{
    // Saving is allowed unless the blueprint says otherwise, and a level without a blueprint
    // allows it too. GetIsDLC leans the other way and is false unless the blueprint sets it.
    return !m_pxBlueprint || m_pxBlueprint->GetParameterAsBool(ZT_Levels_Local::kuAllowCheckpointSaves, true);
}

bool ZT_Levels_BP_Wrapper::GetIsDLC() const
{
    return m_pxBlueprint && m_pxBlueprint->GetParameterAsBool(ZT_Levels_Local::kuIsDLC, false);
}

int ZT_Levels_BP_Wrapper::TextureIndex(unsigned int uParameter) const
{
    // The image getters below differ only in the parameter they pass here. Without a blueprint the
    // index is -1.
    return m_pxBlueprint ? Tolva_Texture_Management::GetIndexFromHashID(m_pxBlueprint->GetParameterAsHash(uParameter, 0)) : -1;
}

int ZT_Levels_BP_Wrapper::GetLoadingImageIndex() const { return TextureIndex(ZT_Levels_Local::kuLoadingImage); }
int ZT_Levels_BP_Wrapper::GetVoteSelectedImageIndex() const { return TextureIndex(ZT_Levels_Local::kuVoteSelectedImage); }
int ZT_Levels_BP_Wrapper::GetVoteSelectorImageIndex() const { return TextureIndex(ZT_Levels_Local::kuVoteSelectorImage); }
int ZT_Levels_BP_Wrapper::GetMissionImage1Index() const { return TextureIndex(ZT_Levels_Local::kuMissionImage1); }
int ZT_Levels_BP_Wrapper::GetMissionImage2Index() const { return TextureIndex(ZT_Levels_Local::kuMissionImage2); }
int ZT_Levels_BP_Wrapper::GetMissionEndImageIndex() const { return TextureIndex(ZT_Levels_Local::kuEndGameImage); }

void ZT_Levels_BP_Wrapper::GetMapPosition(Tolva_Vector_2& rxPosition) const
{
    // Without a blueprint the caller's position is left untouched, so it should hold a usable
    // value beforehand. With one, a missing coordinate becomes 0.5.
    if (!m_pxBlueprint)
        return;
    rxPosition.x = m_pxBlueprint->GetParameterAsFloat(ZT_Levels_Local::kuMapPositionX, ZT_Levels_Local::kfDefaultMapPosition);
    rxPosition.y = m_pxBlueprint->GetParameterAsFloat(ZT_Levels_Local::kuMapPositionY, ZT_Levels_Local::kfDefaultMapPosition);
}

float ZT_Levels_BP_Wrapper::GetLightLevelMax() const
{
    return m_pxBlueprint ? m_pxBlueprint->GetParameterAsFloat(ZT_Levels_Local::kuLightLevelMax, ZT_Levels_Local::kfDefaultLightLevelMax)
                         : ZT_Levels_Local::kfDefaultLightLevelMax;
}

float ZT_Levels_BP_Wrapper::GetRadarAlphaOverride() const
{
    return m_pxBlueprint ? m_pxBlueprint->GetParameterAsFloat(ZT_Levels_Local::kuRadarAlphaOverride, ZT_Levels_Local::kfDefaultRadarAlpha)
                         : ZT_Levels_Local::kfDefaultRadarAlpha;
}

char const* ZT_Levels_BP_Wrapper::GetIntroFMV() const
{
    // Null means that the level names no movie; GetCurrentLevelIntroFMV turns it into an empty
    // string for its callers.
    return m_pxBlueprint ? m_pxBlueprint->GetParameterAsConstString(ZT_Levels_Local::kuIntroFMV, nullptr) : nullptr;
}

char const* ZT_Levels_BP_Wrapper::GetOutroFMV() const
{
    return m_pxBlueprint ? m_pxBlueprint->GetParameterAsConstString(ZT_Levels_Local::kuOutroFMV, nullptr) : nullptr;
}

Tolva_Graph<float>* ZT_Levels_BP_Wrapper::GetLightingGraph() const
{
    if (!m_pxBlueprint)
        return nullptr;
    unsigned int const uGraph = m_pxBlueprint->GetParameterAsHash(ZT_Levels_Local::kuLightingGraph, 0);
    // Zero means that the level names no graph, so nothing is looked up. The graph is sought under
    // the level blueprint type.
    return uGraph ? Tolva_Blueprint_System::GetGraph<float>(ZT_Levels::kuLevelBlueprintType, uGraph) : nullptr;
}

Tolva_Blueprint const* ZT_Levels_BP_Wrapper::GetPartisanInfo() const
{
    if (!m_pxBlueprint)
        return nullptr;
    unsigned int const uActor = m_pxBlueprint->GetParameterAsHash(ZT_Levels_Local::kuPartisanInfo, 0);
    return uActor ? Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Levels_Local::kuActorBlueprintType, uActor) : nullptr;
}

// -- ZT_Levels_Filter ---------------------------------------------------------------------

bool ZT_Levels_Filter::LessThanMissionName(unsigned int uLeft, unsigned int uRight)
{
    char const* szLeft = ZT_Levels_Local::MissionName(uLeft, "");
    char const* szRight = ZT_Levels_Local::MissionName(uRight, "");
    // If either level has no blueprint the answer is true whichever way round they are given. Keep
    // this to the hand-written loops below; std::sort needs a strict weak order.
    if (!szLeft || !szRight)
        return true;
    return strcasecmp(szLeft, szRight) < 0;
}

void ZT_Levels_Filter::ClassifyLevel(unsigned int uLevel)
{
    // A level of another grouping is ignored without a message; the group's ClassifyLevel checks
    // the number of levels afterwards for that reason.
    if (ZT_Levels_BP_Wrapper(uLevel).GetFilterGroupHash() != m_uGroupingHash)
        return;
    // Inserts in mission-name order, which the binary search in Find depends on. With Alps and
    // Cave listed, Bay passes Alps, stops at Cave and goes in between. A level with an equal name
    // goes in front of the one already there.
    auto xAt = m_xLevels.begin();
    while (xAt != m_xLevels.end() && LessThanMissionName(*xAt, uLevel))
        ++xAt;
    m_xLevels.insert(xAt, uLevel);
}

// Returns an index into this filter or -1. The first search compares mission names and not hashes,
// so the level at the index found may be a different one that shares the key's mission name.
int ZT_Levels_Filter::Find(unsigned int uKey) const
{
    // The key as a level hash: the lower bound of its mission name.
    if (char const* szKeyName = ZT_Levels_Local::MissionName(uKey, ""))
    {
        unsigned int uLow = 0;
        unsigned int uHigh = GetNumLevels();
        // Narrows to the first level that does not sort before the key. For Cave among Alps, Bay,
        // Cave, Dune: the middle is 2 and not less, so uHigh becomes 2; then the middles 1 are
        // less and uLow reaches 2, where the loop ends.
        while (uLow < uHigh)
        {
            unsigned int const uMid = (uLow + uHigh) / 2;
            if (LessThanMissionName(m_xLevels[uMid], uKey))
                uLow = uMid + 1;
            else
                uHigh = uMid;
        }
        // uLow equals the number of levels when each of them sorts before the key, so it is tested
        // before it is used as an index.
        char const* szFound = uLow < GetNumLevels() ? ZT_Levels_Local::MissionName(m_xLevels[uLow], "") : nullptr;
        if (szFound && strcasecmp(szFound, szKeyName) == 0)
            return static_cast<int>(uLow);
    }
    // The key as a mission hash.
    for (unsigned int u = 0; u < GetNumLevels(); ++u)
    {
        char const* szName = ZT_Levels_Local::MissionName(m_xLevels[u], "N/A");
        if (szName && Tolva_GetHashID(szName) == uKey)
            return static_cast<int>(u);
    }
    return -1;
}

int ZT_Levels_Filter::FindByVisibleName(unsigned int uVisibleName) const
{
    // Searched one by one, because the levels are ordered by mission name and not by visible name.
    for (unsigned int u = 0; u < GetNumLevels(); ++u)
        if (ZT_Levels_BP_Wrapper(m_xLevels[u]).GetVisibleName() == uVisibleName)
            return static_cast<int>(u);
    return -1;
}

// -- ZT_Levels_Filter_Group -------------------------------------------------------------------

void ZT_Levels_Filter_Group::ClassifyLevel(unsigned int uLevel)
{
    if (!uLevel)
        return;
    ZT_Levels_BP_Wrapper const xLevel(uLevel);
    // Each level is offered to the group of each mode, so a level of another mode is an ordinary
    // case here and is just skipped.
    if (!xLevel.GetBlueprint() || xLevel.GetGameModeHash() != m_uModeBPHash)
        return;
    unsigned int const uGrouping = xLevel.GetFilterGroupHash();
    for (ZT_Levels_Filter& rxFilter : m_xFilters)
        if (rxFilter.GetGroupingHash() == uGrouping)
        {
            rxFilter.ClassifyLevel(uLevel);
            return;
        }
    // The first level of a grouping creates its filter, so filters stand in the order in which
    // their groupings were first met. PostCreateInitialise uses that order.
    ZT_Levels_Filter xFilter(uGrouping);
    xFilter.ClassifyLevel(uLevel);
    // The filter is stored only if it took the level, which keeps empty filters out of the group.
    // The cast moves it, so xFilter is not used afterwards.
    if (xFilter.GetNumLevels())
        m_xFilters.push_back(static_cast<ZT_Levels_Filter&&>(xFilter));
}

void ZT_Levels_Filter_Group::PostCreateInitialise()
{
    // The table walks its buckets in order (the grouping hash's low five
    // bits), each from its most recently inserted filter.
    m_iActive = -1;
    // Starts at 32, one above the highest bucket, so the first filter is always taken. A group
    // without filters keeps -1.
    unsigned int uBest = ZT_Levels_Local::kuFilterBuckets;
    for (unsigned int u = 0; u < m_xFilters.size(); ++u)
    {
        unsigned int const uBucket = m_xFilters[u].GetGroupingHash() & (ZT_Levels_Local::kuFilterBuckets - 1);
        // Equal buckets count as better, so the later filter wins a tie. For hashes whose low bits
        // are 7, 3 and 3, the active index goes 0, 1, 2 and ends on the third filter.
        if (uBucket <= uBest)
        {
            uBest = uBucket;
            m_iActive = static_cast<int>(u);
        }
    }
}

ZT_Levels_Filter const* ZT_Levels_Filter_Group::GetLevelsFilterByHash(unsigned int uGroupingHash) const
{
    for (ZT_Levels_Filter const& rxFilter : m_xFilters)
        if (rxFilter.GetGroupingHash() == uGroupingHash)
            return &rxFilter;
    return nullptr;
}

// When no filter has the grouping the result is false and the active filter stays as it was.
// Initialise relies on this to keep the choice made by PostCreateInitialise.
bool ZT_Levels_Filter_Group::SetActiveFilter(unsigned int uGroupingHash)
{
    for (unsigned int u = 0; u < m_xFilters.size(); ++u)
        if (m_xFilters[u].GetGroupingHash() == uGroupingHash)
        {
            m_iActive = static_cast<int>(u);
            return true;
        }
    return false;
}

// -- ZT_Levels_RawList ------------------------------------------------------------------------

bool ZT_Levels_RawList::IsPublishedByPatch(unsigned int uLevel)
{
    for (unsigned int uPatch : ZT_Levels_Local::kauPatchLevels)
        if (uPatch == uLevel)
            return true;
    return false;
}

void ZT_Levels_RawList::InitialiseFromBlueprints()
{
    m_xLevels.clear();
    m_xLevels.reserve(256);
    // A blueprint without the Published parameter counts as published. One that sets it to false
    // is still taken when its hash is in the patch list.
    for (Tolva_Blueprint_ConstIterator xIt(ZT_Levels::kuLevelBlueprintType); Tolva_Blueprint const* pxLevel = xIt.GetBlueprint();
         xIt.Next())
        if (pxLevel->GetParameterAsBool(ZT_Levels_Local::kuPublished, true) || IsPublishedByPatch(xIt.GetKey()))
            m_xLevels.push_back(xIt.GetKey());
}

// -- ZT_Levels ----------------------------------------------------------------------------------

void ZT_Levels::Initialise()
{
    // Empties the table first, so that a second call rebuilds the groups and does not add them
    // again. The overrides are not touched by this.
    Shutdown();
    ZT_Levels_RawList xRaw;
    xRaw.InitialiseFromBlueprints();
    for (unsigned int uMode = 0; uMode < kuNumGameModes; ++uMode)
    {
        unsigned int const uModeHash = ZT_GameMode_System::GetGameModeBPHash(uMode);
        ZT_Levels_Filter_Group xGroup(uModeHash);
        for (unsigned int uLevel : xRaw.GetLevels())
            xGroup.ClassifyLevel(uLevel);
        if (xGroup.IsEmpty())
            continue;
        // Has to wait until the levels are classified, since it chooses among the filters which
        // that created.
        xGroup.PostCreateInitialise();
        // The group must be in the table before SetActiveFilterGrouping runs, as that finds it
        // there by hash. xGroup has been moved from after this line and is not used again.
        ZT_Levels_Local::s_xGroups.push_back(static_cast<ZT_Levels_Filter_Group&&>(xGroup));
        if (Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Levels_Local::kuGameMode, uModeHash))
            SetActiveFilterGrouping(uMode, FindFilterGroupTypeByHash(ZT_Levels_Local::DefaultGroupingHash(uModeHash)));
    }
}

void ZT_Levels::Shutdown() { ZT_Levels_Local::s_xGroups.clear(); }

void ZT_Levels::Test_Reset()
{
    Shutdown();
    // Shutdown leaves the overrides in place, so they are cleared separately. The pointers are
    // only forgotten; nothing is deleted here.
    for (ZT_Levels_Filter const*& rpxFilter : s_apxOverrides)
        rpxFilter = nullptr;
}

char const* ZT_Levels::GetCurrentLevelIntroFMV()
{
    char const* const szMovie = ZT_Levels_BP_Wrapper(ZT_Settings::GetBaseMissionHashID()).GetIntroFMV();
    return szMovie ? szMovie : "";
}

char const* ZT_Levels::GetCurrentLevelOutroFMV()
{
    char const* const szMovie = ZT_Levels_BP_Wrapper(ZT_Settings::GetBaseMissionHashID()).GetOutroFMV();
    return szMovie ? szMovie : "";
}

Tolva_Blueprint const* ZT_Levels::GetLevelPartisanInfo(unsigned int uLevel, unsigned int /*uMode*/)
{
    return ZT_Levels_BP_Wrapper(uLevel).GetPartisanInfo();
}

ZT_Levels_Filter_Group* ZT_Levels::GetLevelFilterGroupByHash(unsigned int uModeBPHash)
{
    for (ZT_Levels_Filter_Group& rxGroup : ZT_Levels_Local::s_xGroups)
        if (rxGroup.GetModeBPHash() == uModeBPHash)
            return &rxGroup;
    return nullptr;
}

ZT_Levels_Filter_Group* ZT_Levels::GetLevelFilterGroupByGameMode(unsigned int uMode)
{
    // A mode beyond the table is never passed to GetGameModeBPHash; it is searched for as hash 0
    // instead.
    return GetLevelFilterGroupByHash(uMode < kuNumGameModes ? ZT_GameMode_System::GetGameModeBPHash(uMode) : 0);
}

ZT_Levels_Filter const* ZT_Levels::GetActiveLevelsFilter(unsigned int uMode)
{
    // An override takes the place of the group's active filter, and works even for a mode that has
    // no group. The range test must come first because the mode indexes the array.
    if (uMode < kuNumGameModes && s_apxOverrides[uMode])
        return s_apxOverrides[uMode];
    ZT_Levels_Filter_Group const* pxGroup = GetLevelFilterGroupByGameMode(uMode);
    return pxGroup ? pxGroup->GetActiveLevelsFilter() : nullptr;
}

// Reads the group alone: an override set for the mode is not seen here, unlike in
// GetActiveLevelsFilter.
ZT_Levels_Filter const* ZT_Levels::GetActiveLevelsFilterByHash(unsigned int uModeBPHash)
{
    ZT_Levels_Filter_Group const* pxGroup = GetLevelFilterGroupByHash(uModeBPHash);
    return pxGroup ? pxGroup->GetActiveLevelsFilter() : nullptr;
}

ZT_Levels_Filter const* ZT_Levels::GetLevelsFilterByGrouping(unsigned int uMode, unsigned int uGrouping)
{
    return uGrouping < kuNumGroupings ? GetLevelsFilterByGroupingHash(uMode, s_uLevelFilterGroupHashes[uGrouping]) : nullptr;
}

ZT_Levels_Filter const* ZT_Levels::GetLevelsFilterByGroupingHash(unsigned int uMode, unsigned int uGroupingHash)
{
    ZT_Levels_Filter_Group const* pxGroup = GetLevelFilterGroupByGameMode(uMode);
    return pxGroup ? pxGroup->GetLevelsFilterByHash(uGroupingHash) : nullptr;
}

// False when the mode has no group or the group has no filter of that grouping; the active filter
// is then unchanged.
bool ZT_Levels::SetActiveFilterGrouping(unsigned int uMode, unsigned int uGrouping)
{
    ZT_Levels_Filter_Group* pxGroup = GetLevelFilterGroupByGameMode(uMode);
    return pxGroup && pxGroup->SetActiveFilter(GetFilterGroupTypeHash(uGrouping));
}

unsigned int ZT_Levels::GetActiveFilterGroupingType(unsigned int uMode)
{
    ZT_Levels_Filter_Group const* pxGroup = GetLevelFilterGroupByGameMode(uMode);
    ZT_Levels_Filter const* pxActive = pxGroup ? pxGroup->GetActiveLevelsFilter() : nullptr;
    return pxActive ? FindFilterGroupTypeByHash(pxActive->GetGroupingHash()) : 3;
}

unsigned int ZT_Levels::GetActiveFilterGroupingTypeHash(unsigned int uMode)
{
    ZT_Levels_Filter_Group const* pxGroup = GetLevelFilterGroupByGameMode(uMode);
    if (!pxGroup)
        return 3;
    ZT_Levels_Filter const* pxActive = pxGroup->GetActiveLevelsFilter();
    return pxActive ? pxActive->GetGroupingHash() : 0;
}

// Turns a grouping hash into its position in the table. An unknown hash gives 3, the same answer
// that GetActiveFilterGroupingType gives when no filter is active.
unsigned int ZT_Levels::FindFilterGroupTypeByHash(unsigned int uGroupingHash)
{
    for (unsigned int u = 0; u < kuNumGroupings; ++u)
        if (s_uLevelFilterGroupHashes[u] == uGroupingHash)
            return u;
    return 3;
}

unsigned int ZT_Levels::GetFilterGroupTypeHash(unsigned int uGrouping)
{
    return uGrouping < kuNumGroupings ? s_uLevelFilterGroupHashes[uGrouping] : 0;
}

void ZT_Levels::SetActiveFilterFromCurrentLevel()
{
    unsigned int const uGrouping = ZT_Levels_BP_Wrapper(ZT_Settings::s_xBaseMissionHashID).FindLevelFilterGroup();
    // Only the groupings 0 to 2 are applied, so a level whose grouping is unknown, reported as 3,
    // leaves the active filter alone.
    if (uGrouping <= 2)
        SetActiveFilterGrouping(ZT_Settings::GetGameMode(), uGrouping);
}

void ZT_Levels::ResetActiveFilters()
{
    // Applies each mode's default by its hash. A group whose mode names no default, or whose
    // default has no filter, keeps its current choice.
    for (ZT_Levels_Filter_Group& rxGroup : ZT_Levels_Local::s_xGroups)
        if (unsigned int const uDefault = ZT_Levels_Local::DefaultGroupingHash(rxGroup.GetModeBPHash()))
            rxGroup.SetActiveFilter(uDefault);
}

// Searches only the mode's active filter, or its override, and returns the level's hash or 0. The
// comparison uses the localised name, so a level without a text on its page cannot be found this
// way.
unsigned int ZT_Levels::GetLevelFromName(wchar_t const* wszName, unsigned int uMode)
{
    ZT_Levels_Filter const* pxFilter = GetActiveLevelsFilter(uMode);
    if (!pxFilter || !wszName)
        return 0;
    for (unsigned int u = 0; u < pxFilter->GetNumLevels(); ++u)
    {
        wchar_t const* wszLevel = ZT_Levels_BP_Wrapper(pxFilter->GetLevel(u)).GetLocalisedStringName();
        if (wszLevel && ZT_Levels_Local::EqualsIgnoringCase(wszLevel, wszName))
            return pxFilter->GetLevel(u);
    }
    return 0;
}

unsigned int ZT_Levels::GetLevelFromMission(unsigned int uKey, unsigned int uMode)
{
    // The grouping comes from the group's active filter, so an override for the mode affects
    // GetLevelFromName but not this search.
    return GetLevelFromMission(uKey, uMode, GetActiveFilterGroupingType(uMode));
}

unsigned int ZT_Levels::GetLevelFromMission(unsigned int uKey, unsigned int uMode, unsigned int uGrouping)
{
    ZT_Levels_Filter const* pxFilter = GetLevelsFilterByGroupingHash(uMode, GetFilterGroupTypeHash(uGrouping));
    if (!pxFilter)
        return 0;
    for (unsigned int u = 0; u < pxFilter->GetNumLevels(); ++u)
    {
        unsigned int const uLevel = pxFilter->GetLevel(u);
        // The key may be a level hash or the hash of a mission name, and the level hash is
        // returned in both cases. The direct comparison comes first and spares a match the
        // blueprint look-up.
        if (uLevel == uKey || ZT_Levels_BP_Wrapper(uLevel).GetMissionHash() == uKey)
            return uLevel;
    }
    return 0;
}
