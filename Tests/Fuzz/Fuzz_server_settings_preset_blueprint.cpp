// Server-settings presets from a blueprint record: the input is one
// blueprint record (no names). The preset read from it holds one value per
// int or hash entry of its value list; as the only default preset it is
// applied over reset settings for every game mode, and every option then
// reads back within its kind (switches 0 or 1, per-cent options one of
// their four levels).
// Seeds: preset blueprints written with their own writer (Tolva_FuzzSeeds_ServerSettings.cpp).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServerSettings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServerSettings_Blueprints.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <vector>

namespace
{
struct FuzzServerSettingsPresetWorld : ZT_FrontEnd_ServerSettings_Neighbours
{
    std::vector<ZT_FrontEnd_PresetSource> xPresets;
    void GetOptionSources(std::vector<ZT_FrontEnd_OptionSource>&) const override {}
    void GetPresetSources(std::vector<ZT_FrontEnd_PresetSource>& raxOut) const override { raxOut = xPresets; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 0x100000)
        return 0;
    Tolva_Chunk_Memory_Stream xIn(pData, static_cast<unsigned int>(uSize));
    Tolva_Blueprint xBlueprint;
    if (!xBlueprint.ReadFromChunkStream(xIn, false))
        return 0;
    FuzzServerSettingsPresetWorld xWorld;
    xWorld.xPresets.resize(1);
    ZT_FrontEnd_PresetSource& rxPreset = xWorld.xPresets[0];
    ZT_FrontEnd_ServerSettings_Blueprints::ReadPreset(xBlueprint, rxPreset);
    if (rxPreset.axValues.size() > xBlueprint.CountEnumeratedParameters(ZT_FrontEnd_ServerSettings_Blueprints::kuValuesListParameter,
                                                                        ZT_FrontEnd_ServerSettings_Blueprints::kuListDigits) ||
        (rxPreset.uModeValidity & ~ZT_FrontEnd_ServerSettings_Blueprints::kuAllModes))
        __builtin_trap();
    rxPreset.bDefault = true;

    ZT_FrontEnd_ServerSettings::Test_Reset();
    ZT_FrontEnd_ServerSettings_Neighbours::Set(&xWorld);
    for (unsigned int uMode = 0; uMode <= 17; ++uMode)
    {
        ZT_Game_Settings xSettings;
        ZT_FrontEnd_ServerSettings::ApplyDefaultSettingsFromBP(xSettings, uMode);
        bool const bValid = uMode < 17 && ((rxPreset.uModeValidity >> uMode) & 1u);
        if ((xSettings.m_uPresetHash == rxPreset.uHash) != (bValid || rxPreset.uHash == 0))
            __builtin_trap();
        for (ZT_FRONTEND_SETTING uOption = 5; uOption <= 39; ++uOption)
        {
            unsigned int const uValue = ZT_FrontEnd_ServerSettings::GetSettingValue(xSettings, uOption);
            bool const bPercent = uOption == 33 || uOption == 34;
            if (bPercent ? (uValue != 50 && uValue != 100 && uValue != 150 && uValue != 200) : (uOption != 6 && uValue > 1))
                __builtin_trap();
        }
    }
    ZT_FrontEnd_ServerSettings_Neighbours::Set(nullptr);
    ZT_FrontEnd_ServerSettings::Test_Reset();
    return 0;
}
