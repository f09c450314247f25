// Server-settings option definitions from a blueprint record: the input is
// one blueprint record (no names). The definition read from it is handed to
// the pages as the whole catalogue, the rows are built for every game mode
// and each row is stepped and queried: rows stay within the 45 the list
// boxes hold, only listed categories and ids up to 40 become rows, and the
// mode mask names no mode past the 17.
// Seeds: option blueprints written with their own writer (Tolva_FuzzSeeds_ServerSettings.cpp).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServerSettings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServerSettings_Blueprints.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <vector>

namespace
{
struct FuzzServerSettingsOptionWorld : ZT_FrontEnd_ServerSettings_Neighbours
{
    std::vector<ZT_FrontEnd_OptionSource> xOptions;
    void GetOptionSources(std::vector<ZT_FrontEnd_OptionSource>& raxOut) const override { raxOut = xOptions; }
    void GetPresetSources(std::vector<ZT_FrontEnd_PresetSource>&) const override {}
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
    FuzzServerSettingsOptionWorld xWorld;
    xWorld.xOptions.resize(1);
    ZT_FrontEnd_ServerSettings_Blueprints::ReadOption(xBlueprint, xWorld.xOptions[0]);
    ZT_FrontEnd_OptionSource const& rxOption = xWorld.xOptions[0];
    if (rxOption.uModeValidity & ~ZT_FrontEnd_ServerSettings_Blueprints::kuAllModes)
        __builtin_trap();
    bool const bListable = rxOption.xDefinition.uOption <= 40 && rxOption.xDefinition.iCategory >= 0 && rxOption.xDefinition.iCategory < 4;

    ZT_FrontEnd_ServerSettings::Test_Reset();
    ZT_FrontEnd_ServerSettings_Neighbours::Set(&xWorld);
    ZT_FrontEnd_ServerSettings::InitialiseGlobalGameModeSettings();
    for (unsigned int uMode = 0; uMode <= 17; ++uMode)
    {
        ZT_FrontEnd_ServerSettings::InitialiseCurrentGameModeSettings(uMode);
        size_t const uRows = ZT_FrontEnd_ServerSettings::GetCurrentRows().size();
        bool const bValid = uMode < 17 && ((rxOption.uModeValidity >> uMode) & 1u);
        if (uRows != (bListable && bValid ? 2u : 0u))
            __builtin_trap();
        for (int iRow = -1; iRow <= static_cast<int>(uRows); ++iRow)
        {
            int iType = 0;
            int iTemplate = 0;
            ZT_FrontEnd_ServerSettings::ChangeGameOptionFromListboxIndex(iRow, true);
            ZT_FrontEnd_ServerSettings::ChangeGameOptionFromListboxIndex(iRow, false);
            if (ZT_FrontEnd_ServerSettings::GetRowEntryType(iRow, iType) != (iRow >= 0 && iRow < static_cast<int>(uRows)))
                __builtin_trap();
            ZT_FrontEnd_ServerSettings::GetRowTemplate(iRow, iTemplate);
        }
    }
    ZT_FrontEnd_ServerSettings_Neighbours::Set(nullptr);
    ZT_FrontEnd_ServerSettings::Test_Reset();
    return 0;
}
