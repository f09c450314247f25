// The loadout page's statistics bars: the limits per weapon page, the
// normalised comparison of the slot's weapon with the highlighted one, and
// the magazine sizes' difference.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout_Neighbours.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace ZT_FrontEnd_Loadout_Stats_Local
{
namespace
{
using Loadout = ZT_FrontEnd_Loadout;
// Compares the slot's weapon with the highlighted one and turns their raw statistics into bar
// positions between configured limits. ReadStatsBarConfiguration has to run first, as it fills the
// limits that the other steps read. RefreshStatsBars then picks seven statistics for the weapon
// page and has RefreshStatsElement normalise each pair into s_axStatsBarValues.
// FormatMagSizeDifference works backwards from one of those bars to a signed number, so it is only
// as fresh as the last refresh.
constexpr unsigned int kuStatsPagePistols = 2;
constexpr unsigned int kuStatsBarsPerPage = 7;
// Position is the bar and the value is the statistic type. The two tables differ only at bars 3
// and 4. The last position, bar 6, is the one FormatMagSizeDifference reads.
constexpr unsigned int kauStatsBarsForPrimary[kuStatsBarsPerPage] = {0, 5, 1, 4, 3, 2, 8};
constexpr unsigned int kauStatsBarsForOthers[kuStatsBarsPerPage] = {0, 5, 1, 7, 6, 2, 8};
constexpr char const* kaszStatsPageNames[3] = {".Primary", ".Secondary", ".Tertiary"};
} // namespace
} // namespace ZT_FrontEnd_Loadout_Stats_Local

void ZT_FrontEnd_Loadout::ReadStatsBarConfiguration()
{
    using namespace ZT_FrontEnd_Loadout_Stats_Local;
    Tolva_Blueprint const* const pxConfig = Tolva_Blueprint_System::GetBlueprintByHashID(kuSettingsType, kuStatsConfigName);
    for (unsigned int uType = 0; uType < kuNumStatsTypes; ++uType)
    {
        StatsBarConfiguration& rxConfig = s_axStatsBarConfigs[uType];
        // Reset even without a blueprint, so that no limits from an earlier read stay behind.
        rxConfig = StatsBarConfiguration{};
        if (!pxConfig)
            continue;
        unsigned int const uName = kauStatsConfigNames[uType];
        rxConfig.uTitle = pxConfig->GetParameterAsHash(Tolva_ConcatenateHashID(uName, ".Title"), 0);
        for (unsigned int uPage = 0; uPage < 3; ++uPage)
        {
            // Keys are built by extending a hash step by step: the statistic's name, then the
            // page, then ".Min" or ".Max". The defaults 0 and 1 keep the range non-zero when a
            // parameter is missing.
            unsigned int const uPageName = Tolva_ConcatenateHashID(uName, kaszStatsPageNames[uPage]);
            rxConfig.afMin[uPage] = pxConfig->GetParameterAsFloat(Tolva_ConcatenateHashID(uPageName, ".Min"), 0.0f);
            rxConfig.afMax[uPage] = pxConfig->GetParameterAsFloat(Tolva_ConcatenateHashID(uPageName, ".Max"), 1.0f);
        }
    }
}

void ZT_FrontEnd_Loadout::RefreshStatsElement(unsigned int uType, float fCurrent, float fHighlighted, float fMin, float fMax, StatsBarValues& rxBar)
{
    rxBar.uType = uType;
    // Equal limits would divide by zero below, so the bar is emptied and reported as "no
    // difference" (2).
    if (fMax == fMin || !std::isfinite(fMax - fMin))
    {
        rxBar.fCurrent = rxBar.fHighlighted = rxBar.fHighest = rxBar.fLowest = 0.0f;
        rxBar.iDifference = 2;
        return;
    }
    float const fLow = std::min(fMin, fMax);
    float const fHigh = std::max(fMin, fMax);
    float const fRange = std::fabs(fMax - fMin);
    // With limits 20 and 120, a value of 70 gives (70 - 20) / 100 = 0.5, and 150 is clamped to 120
    // and gives 1. A value that is not finite counts as the lower limit.
    rxBar.fCurrent = (std::clamp(std::isfinite(fCurrent) ? fCurrent : fLow, fLow, fHigh) - fMin) / fRange;
    rxBar.fHighlighted = (std::clamp(std::isfinite(fHighlighted) ? fHighlighted : fLow, fLow, fHigh) - fMin) / fRange;
    rxBar.fHighest = std::max(rxBar.fCurrent, rxBar.fHighlighted);
    rxBar.fLowest = std::min(rxBar.fCurrent, rxBar.fHighlighted);
    // 1 means the highlighted weapon is higher, 0 lower, 2 equal. The clamped values are compared,
    // so two weapons beyond the same limit count as equal.
    rxBar.iDifference = rxBar.fHighlighted > rxBar.fCurrent ? 1 : rxBar.fHighlighted < rxBar.fCurrent ? 0 : 2;
}

float ZT_FrontEnd_Loadout::CalculateRecoil(float const (&afKick)[4], float const (&afRecovery)[2], float const (&afAimed)[2], bool bRifle)
{
    // Recovery values of 0 in the data would divide by zero: such a weapon shows no recoil.
    float const fRecovery = afRecovery[0] + afRecovery[1];
    if (fRecovery == 0.0f || !std::isfinite(fRecovery))
        return 0.0f;
    float const fKick = (afKick[0] + afKick[1] + afKick[2] + afKick[3]) / fRecovery;
    // Negated so that less kick gives a higher value. Kicks adding up to 8 with a recovery of 4
    // give -2; for a rifle with aimed values 2 and 4 the result is the mean of 2 and 3, so -2.5.
    if (!bRifle)
        return -fKick;
    return -((fKick + (afAimed[0] + afAimed[1]) * 0.5f) * 0.5f);
}

void ZT_FrontEnd_Loadout::RefreshStatsBars()
{
    using namespace ZT_FrontEnd_Loadout_Stats_Local;
    ZT_FrontEnd_Loadout_Neighbours const& rxWorld = ZT_FrontEnd_Loadout_Neighbours::Get();
    unsigned int const uPage = s_eWeaponSlotToEdit;
    s_uCurrentStatsBarCount = 0;
    if (s_uActualCurrentItemID && uPage <= kuStatsPagePistols)
    {
        // With nothing highlighted the weapon is compared with itself.
        unsigned int const uHighlighted = s_uActualHighlightedItemID ? s_uActualHighlightedItemID : s_uActualCurrentItemID;
        unsigned int const* const puTypes = uPage == 0 ? kauStatsBarsForPrimary : kauStatsBarsForOthers;
        s_uCurrentStatsBarCount = kuStatsBarsPerPage;
        for (unsigned int uBar = 0; uBar < kuStatsBarsPerPage; ++uBar)
        {
            unsigned int const uType = puTypes[uBar];
            StatsBarConfiguration const& rxConfig = s_axStatsBarConfigs[uType];
            RefreshStatsElement(uType, rxWorld.CalculateStatValue(s_uActualCurrentItemID, uType), rxWorld.CalculateStatValue(uHighlighted, uType),
                                rxConfig.afMin[uPage], rxConfig.afMax[uPage], s_axStatsBarValues[uBar]);
        }
    }
    // Bars beyond the count are cleared. With no current item, or a page above 2, the count is 0
    // and this clears them all.
    for (unsigned int uBar = s_uCurrentStatsBarCount; uBar < kuNumStatsBars; ++uBar)
        s_axStatsBarValues[uBar] = StatsBarValues{};
}

void ZT_FrontEnd_Loadout::FormatMagSizeDifference(wchar_t* wszBuffer, unsigned int uCapacity)
{
    if (!wszBuffer || !uCapacity)
        return;
    // Terminated first, so equal magazines leave an empty string.
    wszBuffer[0] = L'\0';
    StatsBarValues const& rxBar = s_axStatsBarValues[6];
    unsigned int const uPage = std::min(s_eWeaponSlotToEdit, 2u);
    StatsBarConfiguration const& rxConfig = s_axStatsBarConfigs[kuStatsTypeMagazine];
    float const fMin = rxConfig.afMin[uPage];
    float const fSpan = rxConfig.afMax[uPage] - fMin;
    // Undoes the normalisation. With limits 10 and 110, bars of 0.2 and 0.25 become 30 and 35, and
    // the text is "+5". The sign comes from iDifference, so the difference itself is kept
    // positive.
    long const lCurrent = std::lround(fMin + rxBar.fCurrent * fSpan);
    long const lHighlighted = std::lround(fMin + rxBar.fHighlighted * fSpan);
    long const lDifference = lCurrent > lHighlighted ? lCurrent - lHighlighted : lHighlighted - lCurrent;
    if (rxBar.iDifference == 1)
        std::swprintf(wszBuffer, uCapacity, L"+%ld", lDifference);
    else if (rxBar.iDifference == 0)
        std::swprintf(wszBuffer, uCapacity, L"-%ld", lDifference);
}
