#pragma once
// ZT_FrontEnd_ServerSettings_Blueprints: reads the server-settings option
// definitions and presets out of their blueprints. The default
// ZT_FrontEnd_ServerSettings_Neighbours hands the pages what these read.
//
// Options: every blueprint of type 0xebcde9d9. Presets: the descendants of
// "Base" in type 0xe3b671bf; a preset lists its values in the numbered
// parameters 0x5582bbde00, 01, ...: each entry names a parameter that holds
// the option id, and that name continued with ".Value" holds the value.
// Either names its game modes in the numbered parameters 0xc3b30dfa00, ...
// (game-mode blueprint hashes; none listed: every mode), unless its
// 0x7ecacb28 switch is off (no mode).
//
//   ZT_FrontEnd_OptionSource xOption;
//   ZT_FrontEnd_ServerSettings_Blueprints::ReadOption(rxBlueprint, xOption);
//
// Missing parameters take their defaults (option id 41, category 4); ids
// above 40 are kept as read and ignored by the pages. Nothing here fails.
//
// Threads: main thread (reads the blueprint system).
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServerSettings.h"

class Tolva_Blueprint;

class ZT_FrontEnd_ServerSettings_Blueprints
{
public:
    static constexpr unsigned int kuOptionType = 0xebcde9d9u;
    static constexpr unsigned int kuPresetType = 0xe3b671bfu;
    static constexpr unsigned int kuPresetBase = 0x002E06D1u; // "Base"
    static constexpr unsigned int kuOptionIdParameter = 0x765f0e50u;
    static constexpr unsigned int kuIntegralParameter = 0xdc2f4b52u;
    static constexpr unsigned int kuTextPageParameter = 0x0034628fu;
    static constexpr unsigned int kuDescriptionParameter = 0x1120cbeau;
    static constexpr unsigned int kuSortOrderParameter = 0xba8879a4u;
    static constexpr unsigned int kuValuesListParameter = 0x5582bbdeu;
    static constexpr unsigned int kuValidParameter = 0x7ecacb28u;
    static constexpr unsigned int kuModesListParameter = 0xc3b30dfau;
    static constexpr unsigned int kuAllModes = 0x1ffffu;
    static constexpr unsigned int kuListDigits = 2;

    static void ReadOption(Tolva_Blueprint const& rxBlueprint, ZT_FrontEnd_OptionSource& rxOut);
    static void ReadPreset(Tolva_Blueprint const& rxBlueprint, ZT_FrontEnd_PresetSource& rxOut);
    // The game-mode mask of an option or preset blueprint.
    static unsigned int ReadModeValidity(Tolva_Blueprint const& rxBlueprint);

    // Every loaded option blueprint / preset blueprint, appended.
    static void GetOptionSources(std::vector<ZT_FrontEnd_OptionSource>& raxOut);
    static void GetPresetSources(std::vector<ZT_FrontEnd_PresetSource>& raxOut);
};
