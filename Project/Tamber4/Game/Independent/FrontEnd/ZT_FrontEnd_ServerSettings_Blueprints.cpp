/*
 * Walks the loaded blueprints of the option and preset types and copies their parameters into
 * plain source records, from which the settings pages build their catalogue. Both kinds of record
 * get their game-mode mask from the same reader, and the numbered lists go through one helper. No
 * state is kept between calls: each call reads the blueprints afresh and appends to whatever the
 * caller's vector already holds. The Neighbours methods at the end only forward to these readers.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServerSettings_Blueprints.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

namespace ZT_FrontEnd_ServerSettings_Blueprints_Local
{
namespace
{
constexpr unsigned int kuServerSettingsBPCategory = Tolva_GetHashID("category");
constexpr unsigned int kuServerSettingsBPText = Tolva_GetHashID("text");
constexpr unsigned int kuServerSettingsBPDefault = Tolva_GetHashID("Default");

// The numbered list's int or hash entries, in order.
void ServerSettingsBPList(Tolva_Blueprint const& rxBlueprint, unsigned int uListHash, Tolva_Collection_Vector<unsigned int>& rxOut)
{
    rxBlueprint.EnumerateParamsIntoCollection(uListHash, ZT_FrontEnd_ServerSettings_Blueprints::kuListDigits, rxOut);
}
} // namespace
} // namespace ZT_FrontEnd_ServerSettings_Blueprints_Local

unsigned int ZT_FrontEnd_ServerSettings_Blueprints::ReadModeValidity(Tolva_Blueprint const& rxBlueprint)
{
    using namespace ZT_FrontEnd_ServerSettings_Blueprints_Local;
    // The switch counts as on when the parameter is missing, so only an explicit off gives the
    // empty mask.
    if (!rxBlueprint.GetParameterAsBool(kuValidParameter, true))
        return 0;
    Tolva_Collection_Vector<unsigned int> xModes;
    ServerSettingsBPList(rxBlueprint, kuModesListParameter, xModes);
    // An empty list is not the same as a list whose entries all fail the lookup below: the first
    // gives bits 0 to 16, the second ends with mask 0 and so no mode.
    if (xModes.GetCount() == 0)
        return kuAllModes;
    unsigned int uMask = 0;
    for (unsigned int u = 0; u < xModes.GetCount(); ++u)
    {
        unsigned int const uMode = ZT_GameMode_System::FindGameModeByBPHash(xModes[u]);
        // The range test drops hashes that match no mode and keeps the shift in bounds. Modes 0
        // and 3 give 1 | 8 = 9; a mode listed twice sets the same bit again.
        if (uMode < GAMEMODE_COUNT)
            uMask |= 1u << uMode;
    }
    return uMask;
}

void ZT_FrontEnd_ServerSettings_Blueprints::ReadOption(Tolva_Blueprint const& rxBlueprint, ZT_FrontEnd_OptionSource& rxOut)
{
    using namespace ZT_FrontEnd_ServerSettings_Blueprints_Local;
    ZT_FrontEnd_SettingDefinition& rxDefinition = rxOut.xDefinition;
    rxDefinition.uOption = rxBlueprint.GetParameterAsUInt(kuOptionIdParameter, ZT_FrontEnd_ServerSettings::kuNoOption);
    // The row builder loops over the categories below kiUncategorised, so an option without this
    // parameter stays in the catalogue but gets no row.
    rxDefinition.iCategory = rxBlueprint.GetParameterAsInt(kuServerSettingsBPCategory, ZT_FrontEnd_ServerSettings::kiUncategorised);
    rxDefinition.bIntegral = rxBlueprint.GetParameterAsBool(kuIntegralParameter, false);
    rxDefinition.uTextPage = rxBlueprint.GetParameterAsHash(kuTextPageParameter, 0);
    rxDefinition.uNameText = rxBlueprint.GetParameterAsHash(kuServerSettingsBPText, 0);
    rxDefinition.uDescriptionText = rxBlueprint.GetParameterAsHash(kuDescriptionParameter, 0);
    rxOut.uModeValidity = ReadModeValidity(rxBlueprint);
}

void ZT_FrontEnd_ServerSettings_Blueprints::ReadPreset(Tolva_Blueprint const& rxBlueprint, ZT_FrontEnd_PresetSource& rxOut)
{
    using namespace ZT_FrontEnd_ServerSettings_Blueprints_Local;
    rxOut.uHash = rxBlueprint.GetHashID();
    rxOut.uTextPage = rxBlueprint.GetParameterAsHash(kuTextPageParameter, 0);
    rxOut.uNameText = rxBlueprint.GetParameterAsHash(kuServerSettingsBPText, 0);
    rxOut.uDescriptionText = rxBlueprint.GetParameterAsHash(kuDescriptionParameter, 0);
    rxOut.iSortOrder = rxBlueprint.GetParameterAsInt(kuSortOrderParameter, 0);
    rxOut.bDefault = rxBlueprint.GetParameterAsBool(kuServerSettingsBPDefault, false);
    rxOut.uModeValidity = ReadModeValidity(rxBlueprint);
    // The values are replaced, not appended, so a record that is filled twice holds only the last
    // blueprint's values.
    rxOut.axValues.clear();
    Tolva_Collection_Vector<unsigned int> xEntries;
    ServerSettingsBPList(rxBlueprint, kuValuesListParameter, xEntries);
    rxOut.axValues.reserve(xEntries.GetCount());
    for (unsigned int u = 0; u < xEntries.GetCount(); ++u)
    {
        unsigned int const uEntry = xEntries[u];
        // The entry is itself a parameter name. If that parameter is missing, the pair still goes
        // in with kuNoOption, and the pages skip it when they apply the preset.
        unsigned int const uOption = rxBlueprint.GetParameterAsUInt(uEntry, ZT_FrontEnd_ServerSettings::kuNoOption);
        int const iValue = rxBlueprint.GetParameterAsInt(Tolva_ConcatenateHashID(uEntry, ".Value"), 0);
        rxOut.axValues.emplace_back(uOption, iValue);
    }
}

void ZT_FrontEnd_ServerSettings_Blueprints::GetOptionSources(std::vector<ZT_FrontEnd_OptionSource>& raxOut)
{
    // The loop condition both fetches the blueprint and tests it, so the walk ends at the first
    // null.
    for (Tolva_Blueprint_ConstIterator xIt(kuOptionType); Tolva_Blueprint const* pxBlueprint = xIt.GetBlueprint(); xIt.Next())
    {
        ZT_FrontEnd_OptionSource xOption;
        ReadOption(*pxBlueprint, xOption);
        raxOut.push_back(xOption);
    }
}

void ZT_FrontEnd_ServerSettings_Blueprints::GetPresetSources(std::vector<ZT_FrontEnd_PresetSource>& raxOut)
{
    for (Tolva_Blueprint_ConstIterator xIt(kuPresetType); Tolva_Blueprint const* pxBlueprint = xIt.GetBlueprint(); xIt.Next())
    {
        if (!pxBlueprint->IsChildOf(kuPresetType, kuPresetBase, false))
            continue;
        ZT_FrontEnd_PresetSource xPreset;
        ReadPreset(*pxBlueprint, xPreset);
        // Moving hands over the value vector without copying it; xPreset is built anew on each
        // turn, so the emptied one is not read again.
        raxOut.push_back(std::move(xPreset));
    }
}

void ZT_FrontEnd_ServerSettings_Neighbours::GetOptionSources(std::vector<ZT_FrontEnd_OptionSource>& raxOut) const
{
    ZT_FrontEnd_ServerSettings_Blueprints::GetOptionSources(raxOut);
}

void ZT_FrontEnd_ServerSettings_Neighbours::GetPresetSources(std::vector<ZT_FrontEnd_PresetSource>& raxOut) const
{
    ZT_FrontEnd_ServerSettings_Blueprints::GetPresetSources(raxOut);
}
