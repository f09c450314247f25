/*
 * Adds a sample medal, ribbon and tutorials to blueprint types owned by the caller, and writes the
 * service record's blueprints and the text page to a stream. The small helpers insert a blueprint
 * under its name's hash and set its parameters. Blueprints refer to their texts only by hash, so
 * the names set on them and the keys on the text page must come from the same strings. Changing
 * one side alone leaves a blueprint pointing at a text the page doesn't have.
 */
#include "Tools/ContentBuilder/tamber4_options_samples.h"
#include "Tools/ContentBuilder/tamber4_stats_samples.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HashedLocalisedText.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"

#include <string>

namespace Tamber4_OptionsSamples
{
namespace
{
constexpr unsigned int kuStatsType = 0x068AC49Fu;
constexpr unsigned int kuStatsBase = 0x002E06D1u; // "base"
constexpr unsigned int kuRibbonsParent = 0x4746765Du; // "Ribbons"
constexpr unsigned int kuTrackedParameter = 0xA030BF19u;
constexpr unsigned int kuAmountParameter = 0xA9A98718u;
constexpr unsigned int kuCampaignModeBlueprint = 0x0035F4DFu;
// The same value as kuStatsBase, but used in the tutorials' type, where AddTutorialTree adds this
// root itself.
constexpr unsigned int kuTutorialBase = 0x002E06D1u; // "Base"
constexpr unsigned int kuTutorialCategory = 0x0302BCFEu;
constexpr unsigned int kuTutorialOrder = 0x32B115AEu;
constexpr unsigned int kuTutorialTextPage = 0xC43A493Cu;
constexpr unsigned int kuTutorialTitle = 0x06942258u;
constexpr unsigned int kuTutorialCategoryName = 0x952E4186u;
constexpr unsigned int kuServiceRecordType = 0xB8E59746u;
constexpr unsigned int kuTitlesBlueprint = 0xCBF0291Bu;
constexpr unsigned int kuNumberOfEmblems = 0x293005B9u;

// The parent is recorded as a hash and not looked up here. The blueprint is inserted before its
// parameters are set; callers fill it through the returned reference.
Tolva_Blueprint& OptionsAdd(Tolva_BlueprintType& rxType, unsigned int uName, unsigned int uParent)
{
    auto* const pxBlueprint = new Tolva_Blueprint();
    pxBlueprint->SetHashIDs(uName, uParent);
    rxType.GetBlueprints().Insert(uName, pxBlueprint);
    return *pxBlueprint;
}

// T is deduced from the argument and decides which kind of value is stored: 3 is an int, a name's
// hash an unsigned int and true a bool.
template <typename T>
void OptionsSet(Tolva_Blueprint& rxBlueprint, unsigned int uParameter, T xValue)
{
    Tolva_Value xHeld;
    xHeld.SetValue(xValue);
    rxBlueprint.AddParameter(uParameter, xHeld);
}

// For "Sample.Medal.Marksman" the name's key is the hash of that string, and the description's key
// is the hash of "Sample.Medal.Marksman.Description".
void AddNames(Tolva_Blueprint& rxBlueprint, char const* szName)
{
    OptionsSet(rxBlueprint, Tolva_GetHashID("TextPage"), Tolva_GetHashID(kszTextPage));
    OptionsSet(rxBlueprint, Tolva_GetHashID("Name"), Tolva_GetHashID(szName));
    OptionsSet(rxBlueprint, Tolva_GetHashID("Description"), Tolva_GetHashID((std::string(szName) + ".Description").c_str()));
}
} // namespace

void AddStatsBlueprints(Tolva_BlueprintType& rxStatsType)
{
    unsigned int const uMedals = Tolva_GetHashID("Medals");
    // Hangs below the stats type's base, which isn't added here and so has to come from elsewhere.
    OptionsAdd(rxStatsType, uMedals, kuStatsBase);
    Tolva_Blueprint& rxMedal = OptionsAdd(rxStatsType, Tolva_GetHashID(kszMedal), uMedals);
    OptionsSet(rxMedal, Tolva_GetHashID("Enabled"), true);
    OptionsSet(rxMedal, kuTrackedParameter, Tolva_GetHashID(Tamber4_StatsSamples::kszKills));
    OptionsSet(rxMedal, Tolva_GetHashID("PriorityIndex"), 1);
    OptionsSet(rxMedal, Tolva_GetHashID("MaxLevel"), 3);
    OptionsSet(rxMedal, Tolva_GetHashID("Level1.Value1"), 3);
    OptionsSet(rxMedal, Tolva_GetHashID("Level2.Value1"), 10);
    OptionsSet(rxMedal, Tolva_GetHashID("Level3.Value1"), 25);
    OptionsSet(rxMedal, Tolva_GetHashID("GameMode01"), kuCampaignModeBlueprint);
    AddNames(rxMedal, kszMedal);

    // Adds the ribbons' parent only if the stats type doesn't have it yet. The lookup goes through
    // the blueprint system, so rxStatsType should be the type registered there under kuStatsType.
    if (!Tolva_Blueprint_System::GetBlueprintByHashID(kuStatsType, kuRibbonsParent))
        OptionsAdd(rxStatsType, kuRibbonsParent, 0);
    Tolva_Blueprint& rxRibbon = OptionsAdd(rxStatsType, Tolva_GetHashID(kszRibbon), kuRibbonsParent);
    OptionsSet(rxRibbon, Tolva_GetHashID("Enabled"), true);
    OptionsSet(rxRibbon, kuTrackedParameter, Tolva_GetHashID(Tamber4_StatsSamples::kszKills));
    OptionsSet(rxRibbon, kuAmountParameter, 3);
    OptionsSet(rxRibbon, Tolva_GetHashID("PriorityIndex"), 2);
    AddNames(rxRibbon, kszRibbon);
}

void AddTutorialTree(Tolva_BlueprintType& rxTutorialsType)
{
    unsigned int const uGroup = Tolva_GetHashID("Tutorials.Basics");
    OptionsAdd(rxTutorialsType, kuTutorialBase, 0);
    // The group gets no parameters of its own; it only links the tutorials to the base.
    OptionsAdd(rxTutorialsType, uGroup, kuTutorialBase);
    unsigned int uOrder = 1;
    for (char const* szTutorial : {kszTutorialMove, kszTutorialShoot})
    {
        Tolva_Blueprint& rxTutorial = OptionsAdd(rxTutorialsType, Tolva_GetHashID(szTutorial), uGroup);
        OptionsSet(rxTutorial, kuTutorialCategory, 0);
        // Orders follow the list above, 1 for moving and 2 for shooting. The counter is cast so
        // that an int is stored.
        OptionsSet(rxTutorial, kuTutorialOrder, static_cast<int>(uOrder++));
        OptionsSet(rxTutorial, kuTutorialTextPage, Tolva_GetHashID(kszTextPage));
        OptionsSet(rxTutorial, kuTutorialTitle, Tolva_GetHashID(szTutorial));
        OptionsSet(rxTutorial, kuTutorialCategoryName, uGroup);
    }
}

void WriteBlueprints(Tolva_Chunk_Stream& out)
{
    // The type exists in the blueprint system only while this function needs it: it is created,
    // filled, written by its hash and then destroyed.
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(kuServiceRecordType);
    // Buckets are allocated before the first insertion by OptionsAdd.
    pxType->GetBlueprints().AllocateBuckets(4);
    Tolva_Blueprint& rxTitles = OptionsAdd(*pxType, kuTitlesBlueprint, 0);
    OptionsSet(rxTitles, kuNumberOfEmblems, kiNumEmblems);
    // Emblem names count from 1, so with kiNumEmblems at 3 they run from Emblem1 to Emblem3 and
    // agree with the stored count.
    for (int i = 1; i <= kiNumEmblems; ++i)
        OptionsSet(rxTitles, Tolva_GetHashID(("Emblem" + std::to_string(i)).c_str()),
                   Tolva_GetHashID(("Sample_Emblem_" + std::to_string(i)).c_str()));
    Tolva_Chunk_Blueprints::Create(out, kuServiceRecordType);
    // Must follow Create, which is given only the type's hash and not the type itself.
    Tolva_Blueprint_System::DestroyType(kuServiceRecordType);

    unsigned int const uPage = Tolva_GetHashID(kszTextPage);
    // A text's key repeats the string hashed on its blueprint, including the ".Description" ending
    // from AddNames. A new medal, ribbon or tutorial needs its entries here too.
    Tolva_Chunk_HashedLocalisedText::Create(
        out, uPage, TOLVA_LANGUAGE_ENGLISH, kszTextPage,
        {{Tolva_GetHashID(kszMedal), L"Marksman"},
         {Tolva_GetHashID((std::string(kszMedal) + ".Description").c_str()), L"Make %d kills"},
         {Tolva_GetHashID(kszRibbon), L"Hunter"},
         {Tolva_GetHashID((std::string(kszRibbon) + ".Description").c_str()), L"Three kills in one level"},
         {Tolva_GetHashID("Tutorials.Basics"), L"Basics"},
         {Tolva_GetHashID(kszTutorialMove), L"Moving"},
         {Tolva_GetHashID(kszTutorialShoot), L"Shooting"}});
}
} // namespace Tamber4_OptionsSamples
