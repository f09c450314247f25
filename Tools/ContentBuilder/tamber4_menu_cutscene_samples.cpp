/*
 * Writes a blueprint type that maps page changes to cutscene names, and checks it after loading.
 * WriteBlueprints builds the type inside the blueprint system, writes it to the stream and
 * destroys it again, so HasBlueprints finds something only once the written chunk has been loaded.
 * A page blueprint is keyed by the page being left, and its text parameters by the page being
 * entered.
 */
#include "Tools/ContentBuilder/tamber4_menu_cutscene_samples.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Cutscenes.h"

#include <cstring>

namespace Tamber4_MenuCutsceneSamples
{
namespace
{
using Cutscenes = Tolva_GUIMenu_Cutscenes;

// Runs in step with kafTuning: entry u here names the parameter that holds value u there, both
// when writing and when checking.
constexpr unsigned int kauTuningParameters[4] = {Cutscenes::kuInputPauseParameter, Cutscenes::kuAutoCenterDurationParameter,
                                                Cutscenes::kuAutoCenterLaunchDelayParameter, Cutscenes::kuLerpDurationParameter};

// The blueprint is inserted before it has parameters; callers fill it through the returned
// pointer, which the type's table also holds. A parent of 0 means none.
Tolva_Blueprint* Add(Tolva_BlueprintType& rxType, unsigned int uHash, unsigned int uParent)
{
    auto* const pxBlueprint = new Tolva_Blueprint();
    pxBlueprint->SetHashIDs(uHash, uParent);
    rxType.GetBlueprints().Insert(uHash, pxBlueprint);
    return pxBlueprint;
}

void AddText(Tolva_Blueprint& rxBlueprint, char const* szPage, char const* szText)
{
    Tolva_Value xValue;
    xValue.SetValue(Tolva_String(szText));
    rxBlueprint.AddParameter(Tolva_GetHashID(szPage), xValue);
}

// False for a missing blueprint, a missing parameter, a value that is not a string or a string
// without data, so callers may pass a failed lookup straight in.
bool HasText(Tolva_Blueprint const* pxBlueprint, char const* szPage, char const* szText)
{
    Tolva_Parameter const* const pxEntry = pxBlueprint ? pxBlueprint->GetParameterByHashID(Tolva_GetHashID(szPage), false) : nullptr;
    Tolva_String const* const pxText = pxEntry ? pxEntry->m_xValue.GetString() : nullptr;
    return pxText && pxText->GetData() && std::strcmp(pxText->GetData(), szText) == 0;
}
} // namespace

void WriteBlueprints(Tolva_Chunk_Stream& out)
{
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(Cutscenes::kuBlueprintType);
    pxType->GetBlueprints().AllocateBuckets(4);
    Tolva_Blueprint* const pxSettings = Add(*pxType, Cutscenes::kuSettingsBlueprint, 0);
    for (unsigned int u = 0; u < 4; ++u)
    {
        Tolva_Value xValue;
        xValue.SetValue(kafTuning[u]);
        pxSettings->AddParameter(kauTuningParameters[u], xValue);
    }
    unsigned int const uFromPage = Tolva_GetHashID(kszFromPage);
    AddText(*Add(*pxType, uFromPage, 0), kszToPage, kszScene);
    // The child sets its own text for the same target page as its parent, so a lookup on it should
    // give kszTransition and not the parent's kszScene.
    Tolva_Blueprint* const pxChild = Add(*pxType, kuChildBlueprint, uFromPage);
    Tolva_Value xHistory;
    xHistory.SetValue(Tolva_GetHashID(kszHistoryPage));
    pxChild->AddParameter(Cutscenes::kuHistoryPageParameter, xHistory);
    AddText(*pxChild, kszToPage, kszTransition);
    // The chunk is made from the type as it stands now, so every parameter has to be in place
    // before this and the type destroyed only after it.
    Tolva_Chunk_Blueprints::Create(out, Cutscenes::kuBlueprintType);
    Tolva_Blueprint_System::DestroyType(Cutscenes::kuBlueprintType);
}

bool HasBlueprints()
{
    Tolva_Blueprint const* const pxSettings =
        Tolva_Blueprint_System::GetBlueprintByHashID(Cutscenes::kuBlueprintType, Cutscenes::kuSettingsBlueprint);
    bool bTuning = pxSettings != nullptr;
    // Testing bTuning in the condition keeps a null pxSettings from being read and stops at the
    // first mismatch. A missing parameter reads as -1.
    for (unsigned int u = 0; bTuning && u < 4; ++u)
        bTuning = pxSettings->GetParameterAsFloat(kauTuningParameters[u], -1.0f) == kafTuning[u];
    unsigned int const uFromPage = Tolva_GetHashID(kszFromPage);
    Tolva_Blueprint const* const pxChild = Tolva_Blueprint_System::GetBlueprintByHashID(Cutscenes::kuBlueprintType, kuChildBlueprint);
    // The order matters: HasText fails on a null pxChild, which ends the chain before the direct
    // calls on it.
    return bTuning &&
           HasText(Tolva_Blueprint_System::GetBlueprintByHashID(Cutscenes::kuBlueprintType, uFromPage), kszToPage, kszScene) &&
           HasText(pxChild, kszToPage, kszTransition) && pxChild->IsChildOf(Cutscenes::kuBlueprintType, uFromPage, true) &&
           pxChild->GetParameterAsHash(Cutscenes::kuHistoryPageParameter, 0) == Tolva_GetHashID(kszHistoryPage);
}
} // namespace Tamber4_MenuCutsceneSamples
