// The mission-complete page's default answers from the HUD objective
// tracker's lists and the client objective entities.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SPMenus_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ClientEntity_Objective.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ServerEntity_Objective.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_ObjectiveTracker.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Challenge_Activation_Handler.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"

namespace ZT_FrontEnd_SPMenus_Neighbours_ObjectivesLocal
{
namespace
{
// Challenges whose larger value is the better one.
constexpr unsigned int kuParamHigherIsBetter = 0xC58AD263u;
} // namespace
} // namespace ZT_FrontEnd_SPMenus_Neighbours_ObjectivesLocal

// The vector is cleared first, so a caller may reuse one, and an empty tracker list leaves it
// empty. Rows keep the order of the tracker's list. The value kind and threshold are not set here;
// GetTrackerChallengeRows is the one that fills them.
void ZT_FrontEnd_SPMenus_Neighbours::GetTrackerObjectiveRows(std::vector<TrackerRow>& rxOut) const
{
    rxOut.clear();
    for (ZT_Objective_ListBox_Entry const& rxEntry : ZT_Actor_ObjectiveTracker::GetListboxEntries())
    {
        TrackerRow xRow;
        xRow.uObjectiveGuid = rxEntry.uObjectiveGuid;
        xRow.uTextTable = rxEntry.uPageHash;
        xRow.uTextID = rxEntry.uTitleHash;
        xRow.uValue = rxEntry.uSecondHash;
        xRow.ucTemplate = rxEntry.ucTemplate;
        xRow.ucCategory = rxEntry.ucCategory;
        rxOut.push_back(xRow);
    }
}

// Fills the same row type from the challenge list, so a caller can treat both kinds alike apart
// from the value fields. Here uValue carries the description hash, where objective rows carry the
// entry's second hash.
void ZT_FrontEnd_SPMenus_Neighbours::GetTrackerChallengeRows(std::vector<TrackerRow>& rxOut) const
{
    rxOut.clear();
    for (ZT_ChallengeObjective_ListBox_Entry const& rxEntry : ZT_Actor_ObjectiveTracker::GetChallengeListboxEntries())
    {
        TrackerRow xRow;
        xRow.uObjectiveGuid = rxEntry.uObjectiveGuid;
        xRow.uTextTable = rxEntry.uPageHash;
        xRow.uTextID = rxEntry.uTitleHash;
        xRow.uValue = rxEntry.uDescriptionHash;
        xRow.ucTemplate = rxEntry.ucTemplate;
        xRow.ucCategory = rxEntry.ucCategory;
        // These two fields come from the challenge entry alone: the kind of score and the target
        // it is measured against.
        xRow.ucValueKind = rxEntry.ucScoreKind;
        xRow.fThreshold = rxEntry.fTarget;
        rxOut.push_back(xRow);
    }
}

// Copies the facts out of the client entity, so the caller holds no pointer to it. False means
// that no entity was found for the guid, and rxOut is then left as it was.
bool ZT_FrontEnd_SPMenus_Neighbours::GetObjectiveFacts(unsigned int uGuid, ObjectiveFacts& rxOut) const
{
    ZT_ClientEntity_Objective const* const pxObjective = ZT_ClientEntity_Objective::GetList().FindEntity(uGuid, true);
    if (!pxObjective)
        return false;
    // Starting from a fresh value keeps facts about an earlier objective from surviving in a
    // reused struct.
    rxOut = ObjectiveFacts();
    rxOut.uState = pxObjective->GetState();
    rxOut.bChallenge = pxObjective->IsChallenge();
    rxOut.uNumber = pxObjective->GetNumber();
    rxOut.uTextTable = pxObjective->GetPageHash();
    rxOut.uTextID = pxObjective->GetStringHash();
    rxOut.uValue = pxObjective->GetValue();
    rxOut.fSavedValue = pxObjective->GetSaveawayStatisticValue();
    // The blueprint is found through the server entity class, but by the hash the client entity
    // holds. It may be null, which does not fail the call.
    Tolva_Blueprint const* const pxBlueprint = ZT_ServerEntity_Objective::FindObjectiveBlueprint(pxObjective->GetBlueprintHash());
    rxOut.bHasBlueprint = pxBlueprint != nullptr;
    // A missing blueprint gives false without being dereferenced. A caller that must tell this
    // from a real lower-is-better challenge checks bHasBlueprint as well.
    rxOut.bHigherIsBetter =
        pxBlueprint && pxBlueprint->GetParameterAsBool(ZT_FrontEnd_SPMenus_Neighbours_ObjectivesLocal::kuParamHigherIsBetter, false);
    return true;
}

// Gives out guids instead of entity pointers. Each one can be passed to GetObjectiveFacts, which
// looks the entity up again and returns false if it has gone by then.
void ZT_FrontEnd_SPMenus_Neighbours::GetObjectiveGuids(std::vector<unsigned int>& rxOut) const
{
    rxOut.clear();
    ZT_ClientEntity_Objective::GetList().ForEach([&rxOut](ZT_ClientEntity_Objective* pxObjective) { rxOut.push_back(pxObjective->GetGuid()); });
}

bool ZT_FrontEnd_SPMenus_Neighbours::IsChallengeDecisionSet() const { return ZT_Challenge_Activation_Handler::GetDecisionValue(); }

// Hash 0 counts as no tile and is refused before the lookup. The tile info is filled by that
// lookup, so the image callback runs only after it succeeds; on false the callback is not called.
bool ZT_FrontEnd_SPMenus_Neighbours::ShowTile(unsigned int uTile)
{
    Tolva_TiledTextureInfo xTile;
    if (uTile == 0 || !Tolva_TiledTextureManagement::GetTileInfoByHash(uTile, xTile))
        return false;
    Tolva_GUIMenu_Element_Image::ImagePopulationCallback(Tolva_GUIMenu_ImageDesc(xTile));
    return true;
}
