/*
 * Builds the sample's objective data: notification blueprints, replay experience values, the
 * objective list with its group and two objectives, the icon names and the English text. Two
 * functions add to types that the caller holds and writes, while WriteBlueprints creates, writes
 * and destroys the objectives type itself. Names are stored as hashes throughout, so the
 * notification texts, the group's heading and the text table agree only as long as their key
 * strings do.
 */
#include "Tools/ContentBuilder/tamber4_objective_hud_samples.h"

#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ClientEntity_Objective.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_ObjectiveTracker.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ObjectiveNotifications.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"

#include <string>

namespace Tamber4_ObjectiveHUDSamples
{
namespace
{
using Tracker = ZT_Actor_ObjectiveTracker;
constexpr char const* kszPage = "ObjectivesHUD";
// Pins the parent's hash at compile time: a change to the hash function or to the name stops the
// build instead of quietly detaching the lists from their parent.
static_assert(Tolva_GetHashID("Base") == 0x002E06D1u, "the objective lists' parent");

// The argument's own type decides which kind of value is stored: hashes go in as unsigned, while
// plain numbers such as 250 go in as int.
template <typename T>
void Add(Tolva_Blueprint& rxBP, unsigned int uName, T xValue)
{
    Tolva_Value xEntry;
    xEntry.SetValue(xValue);
    rxBP.AddParameter(uName, xEntry);
}

// The new blueprint is handed to the type's table by pointer, and the returned reference is for
// adding parameters. The parent is just a hash at this point and need not exist until linking.
Tolva_Blueprint& Make(Tolva_BlueprintType& rxType, unsigned int uHash, unsigned int uParent = 0)
{
    auto* const pxBP = new Tolva_Blueprint();
    pxBP->SetHashIDs(uHash, uParent);
    rxType.GetBlueprints().Insert(uHash, pxBP);
    return *pxBP;
}
} // namespace

void AddNotificationBlueprints(Tolva_BlueprintType& rxHUDType)
{
    // One row describes one notification; the loop below turns each row into a blueprint with the
    // same six parameters.
    struct Kind
    {
        unsigned int uHash;
        char const* szText;
        float fTimer;
        int iPriority;
    };
    // Eight kinds share six texts, because the primary and optional forms of "new" and "complete"
    // differ in hash but not in wording. Completion and failure have priority 2, new and updated
    // 1, current and nearby 0.
    Kind const axKinds[] = {{Tracker::kuNoteNewPrimary, "HUD_Objective_New", 4.0f, 1},
                            {Tracker::kuNoteNewOptional, "HUD_Objective_New", 4.0f, 1},
                            {Tracker::kuNoteUpdated, "HUD_Objective_Updated", 4.0f, 1},
                            {Tracker::kuNoteCompletePrimary, "HUD_Objective_Complete", 4.0f, 2},
                            {Tracker::kuNoteCompleteOptional, "HUD_Objective_Complete", 4.0f, 2},
                            {Tracker::kuNoteFailed, "HUD_Objective_Failed", 4.0f, 2},
                            {Tracker::kuNoteCurrent, "HUD_Objective_Current", 3.0f, 0},
                            {Tracker::kuNoteNearby, "HUD_Objective_Nearby", -1.0f, 0}};
    for (Kind const& rxKind : axKinds)
    {
        Tolva_Blueprint& rxBP = Make(rxHUDType, rxKind.uHash);
        Add(rxBP, Tolva_GetHashID("Timer"), rxKind.fTimer);
        Add(rxBP, Tolva_GetHashID("Priority"), rxKind.iPriority);
        Add(rxBP, Tolva_GetHashID("AllowDuplicates"), true);
        Add(rxBP, Tolva_GetHashID("TextPage"), Tolva_GetHashID(kszPage));
        // Each text name must also be a key in the table that WriteBlueprints creates, since only
        // the hash is kept here.
        Add(rxBP, Tolva_GetHashID("ObjectiveUpdateText"), Tolva_GetHashID(rxKind.szText));
        Add(rxBP, Tolva_GetHashID("ObjectiveShowDistance"), false);
    }
}

void AddStatsBlueprints(Tolva_BlueprintType& rxStatsType)
{
    // The replay experience: half, at least 1000.
    Tolva_Blueprint& rxXP = Make(rxStatsType, Tolva_GetHashID("ObjectiveXP"));
    // The multiplier is stored as a float and the value after it as an int, so the two literals
    // must keep their forms.
    Add(rxXP, Tolva_GetHashID("ObjectiveXPMultiplier"), 0.5f);
    Add(rxXP, 0x83289041u, 1000);
}

void WriteBlueprints(Tolva_Chunk_Stream& out)
{
    unsigned int const uType = Tracker::kuTypeObjectives;
    unsigned int const uPage = Tolva_GetHashID(kszPage);
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(uType);
    // The type needs its buckets before Make inserts the first blueprint.
    pxType->GetBlueprints().AllocateBuckets(16);

    // The mission's objective list: one primary group for the sample level.
    unsigned int const uBase = Tolva_GetHashID("Base");
    // The root has no parent and no parameters; the list, the group and both objectives name it as
    // theirs.
    Make(*pxType, uBase);
    unsigned int const uList = Tolva_GetHashID("Sample_Level_Objectives");
    Tolva_Blueprint& rxList = Make(*pxType, uList, uBase);
    Add(rxList, 0xEB6CAB98u, Tolva_GetHashID("sample_level"));
    Add(rxList, 0x1A7DF931u, 1);
    Add(rxList, 0xBB245DB9u, 0);
    unsigned int const uGroupKey = Tolva_GetHashID("HUD_Objective_Group_Bridge");
    // The group's hash is derived from the list's hash and a suffix, so renaming the list moves
    // the group with it. Its parent is still the root, not the list.
    Tolva_Blueprint& rxGroup = Make(*pxType, Tolva_ConcatenateHashID(uList, "_Primary0"), uBase);
    Add(rxGroup, 0x88E593F2u, uGroupKey);

    // The sample objectives (both in the group: their headings are its key).
    int iSortOrder = 2;
    for (char const* szObjective : {kszPrimaryObjective, kszSecondPrimaryObjective})
    {
        Tolva_Blueprint& rxObjective = Make(*pxType, Tolva_GetHashID(szObjective), uBase);
        // This is the same parameter and key as on the group above, and that shared value is what
        // places the objective in the group. A different key here would separate them.
        Add(rxObjective, 0x88E593F2u, uGroupKey);
        Add(rxObjective, 0x8E6C9181u, uPage);
        // The value is read before it is decremented: the primary objective gets 2 and the second
        // one 1. A third entry in the loop would get 0.
        Add(rxObjective, 0x969A70CEu, iSortOrder--);
        Add(rxObjective, ZT_ClientEntity_Objective::kuParamCompletionXP, 250);
    }

    // The icons of the objectives list and the notifications.
    Tolva_Blueprint& rxIcons = Make(*pxType, Tracker::kuBlueprintObjectiveIcons);
    // Each icon's short name is the parameter and the prefixed name is the value: "Primary" maps
    // to the hash of "Icon_Objective_Primary". The temporary string lives until the full
    // expression ends, long enough for hashing, and only the hash is kept.
    for (char const* szIcon : {"Primary", "Primary_Area", "Primary_Prioritised", "Primary_Area_Prioritised", "Optional", "Optional_Area",
                               "Optional_Prioritised", "Optional_Area_Prioritised", "Challenge"})
        Add(rxIcons, Tolva_GetHashID(szIcon), Tolva_GetHashID((std::string("Icon_Objective_") + szIcon).c_str()));

    // All blueprints must be in the type before it is linked, and the chunk must be made before
    // the type is destroyed. After that, pxType and the blueprint references above must not be
    // used.
    Tolva_Blueprint_System::EstablishAllLinkage(uType);
    Tolva_Chunk_Blueprints::Create(out, uType);
    Tolva_Blueprint_System::DestroyType(uType);

    // The page hash passed here is the one stored in the objectives, and the last entry gives the
    // group key its visible heading. A notification or group added above needs its text added to
    // this table too.
    Tolva_Chunk_HashedLocalisedText::Create(out, uPage, TOLVA_LANGUAGE_ENGLISH, kszPage,
                                            {{Tolva_GetHashID("HUD_Objective_New"), L"New objective"},
                                             {Tolva_GetHashID("HUD_Objective_Updated"), L"Objective updated"},
                                             {Tolva_GetHashID("HUD_Objective_Complete"), L"Objective complete"},
                                             {Tolva_GetHashID("HUD_Objective_Failed"), L"Objective failed"},
                                             {Tolva_GetHashID("HUD_Objective_Current"), L"Current objective"},
                                             {Tolva_GetHashID("HUD_Objective_Nearby"), L"Objective nearby"},
                                             {uGroupKey, L"The bridge"}});
}
} // namespace Tamber4_ObjectiveHUDSamples
