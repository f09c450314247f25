/*
 * Builds the blueprints and the English text page behind the sample's tutorial prompt, pick-up
 * feed and shot scores. The work is split by owner: AddNotificationBlueprints fills a HUD type
 * that the caller holds and writes, while WriteBlueprints creates the trigger type, writes it and
 * destroys it again. The two halves meet only through hashes, since the HUD blueprints store
 * hashed page and text names and WriteBlueprints supplies the strings under the same names. Both
 * functions are therefore needed for the notices to have their text.
 */
#include "Tools/ContentBuilder/tamber4_notice_samples.h"
#include "Tools/ContentBuilder/tamber4_options_samples.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_PromptID.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_TutorialTriggerSystem.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"

namespace Tamber4_NoticeSamples
{
namespace
{
using Triggers = ZT_HUD_TutorialTriggerSystem;
constexpr char const* kszPage = "NoticesHUD";
constexpr unsigned int kuMedicalItems = Triggers::kuPromptMedicalItems;

// T is deduced from the argument, so 6.0f, 1 and true reach SetValue as a float, an int and a
// bool. Dropping the f or the decimal point from a literal changes the type that is stored.
template <typename T>
void Add(Tolva_Blueprint& rxBP, unsigned int uName, T xValue)
{
    Tolva_Value xEntry;
    xEntry.SetValue(xValue);
    rxBP.AddParameter(uName, xEntry);
}

// The type's table takes the raw pointer and nothing here deletes it. The parent is recorded only
// as a hash, with 0 for none; WriteBlueprints turns such hashes into links once its tree is
// complete.
Tolva_Blueprint& Make(Tolva_BlueprintType& rxType, unsigned int uHash, unsigned int uParent = 0)
{
    auto* const pxBP = new Tolva_Blueprint();
    pxBP->SetHashIDs(uHash, uParent);
    rxType.GetBlueprints().Insert(uHash, pxBP);
    return *pxBP;
}
} // namespace

// Allocating buckets, linking and writing the HUD type are left to the caller, so this has to run
// before the caller writes that type.
void AddNotificationBlueprints(Tolva_BlueprintType& rxHUDType)
{
    using Tutorial = ZT_HUD_NotificationPolicy_Tutorial;
    Tolva_Blueprint& rxPrompt = Make(rxHUDType, GetPromptBPFromEnumValue(kuMedicalItems));
    Add(rxPrompt, Tolva_GetHashID("Timer"), 6.0f);
    Add(rxPrompt, Tolva_GetHashID("Priority"), 1);
    Add(rxPrompt, Tutorial::kuTextPageParam, Tolva_GetHashID(kszPage));
    // A text name here must match a key in the table at the end of WriteBlueprints letter for
    // letter, because only its hash is stored.
    Add(rxPrompt, Tutorial::kuTutorialTextParam, Tolva_GetHashID("HUD_Tutorial_MedicalItems"));

    // The player feed: its delay, and the pick-up line (newest at the back).
    using Feed = ZT_HUD_NotificationPolicy_PlayerFeed;
    Add(Make(rxHUDType, Feed::kuFeedBlueprint), Feed::kuDelayParam, 0.2f);
    Tolva_Blueprint& rxPickup = Make(rxHUDType, GetPromptBPFromEnumValue(HUD_PROMPT_FIRST_PLAYER_FEED));
    Add(rxPickup, Tolva_GetHashID("Timer"), 4.0f);
    Add(rxPickup, Tolva_GetHashID("AllowDuplicates"), true);
    Add(rxPickup, ZT_HUD_Notification::kuQueueBehindEqualsParam, true);
    Add(rxPickup, Feed::kuTextPageParam, Tolva_GetHashID(kszPage));
    // The line's format is "%ls x%d": a wide string, then an int, in that order. A name of
    // "Bandage" with a count of 3 gives "Bandage x3".
    Add(rxPickup, Feed::kuFormatParam, Tolva_GetHashID("HUD_Feed_Pickup"));

    // The shot scores: the notification, the thresholds and one callout
    // (slot 1, every attack's).
    using Shot = ZT_HUD_NotificationPolicy_ShotScore;
    Tolva_Blueprint& rxShot = Make(rxHUDType, Shot::kuNotificationBlueprint);
    Add(rxShot, Tolva_GetHashID("Timer"), 3.0f);
    Add(rxShot, Tolva_GetHashID("AllowDuplicates"), true);
    Add(rxShot, Shot::kuParamTextPage, Tolva_GetHashID(kszPage));
    // This format takes one floating-point value and rounds it to whole metres, so 152.4 gives
    // "152 m"; the experience format takes one int, so 250 gives "+250 XP".
    Add(rxShot, Shot::kuParamDistanceFormat, Tolva_GetHashID("HUD_ShotScore_Distance"));
    Add(rxShot, Shot::kuParamXPFormat, Tolva_GetHashID("HUD_ShotScore_XP"));
    Tolva_Blueprint& rxThresholds = Make(rxHUDType, Shot::kuThresholdsBlueprint);
    Add(rxThresholds, Tolva_GetHashID("LongDistKillThreshold"), 150.0f);
    Add(rxThresholds, Tolva_GetHashID("ExtremeDistKillThreshold"), 200.0f);
    // The list blueprint carries no parameters of its own. It exists as the parent that a callout
    // names, as the kill callout does next, so a further callout needs the same parent hash.
    Make(rxHUDType, Shot::kuCalloutListBlueprint);
    Tolva_Blueprint& rxKill = Make(rxHUDType, Tolva_GetHashID("ShotScore_Callout_Kill"), Shot::kuCalloutListBlueprint);
    Add(rxKill, Shot::kuParamCalloutIndex, 1);
    Add(rxKill, Shot::kuParamPrimary, true);
    Add(rxKill, Shot::kuParamPriority, 1);
    Add(rxKill, Shot::kuParamText, Tolva_GetHashID("HUD_ShotScore_Kill"));
}

void WriteBlueprints(Tolva_Chunk_Stream& out)
{
    unsigned int const uType = Triggers::kuTutorialsType;
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(uType);
    // The buckets are set up before the first Make, which inserts into this table.
    pxType->GetBlueprints().AllocateBuckets(8);

    // The trigger list: the medical-items prompt answers direct requests
    // (the low-health poll's) for its first showing.
    Make(*pxType, Triggers::kuTriggerListBlueprint);
    Tolva_Blueprint& rxMedical = Make(*pxType, Tolva_GetHashID("TutorialTrigger_MedicalItems"), Triggers::kuTriggerListBlueprint);
    // The trigger stores the tutorial's offset from the first tutorial prompt, not the prompt's
    // own number, so the first tutorial would be 0. The cast makes the stored value a signed int.
    Add(rxMedical, Triggers::kuParamTutorial, static_cast<int>(kuMedicalItems - HUD_PROMPT_FIRST_TUTORIAL));
    Add(rxMedical, Triggers::kuParamSecondShowing, false);
    Add(rxMedical, Triggers::kuParamTriggerType, 0);
    Tamber4_OptionsSamples::AddTutorialTree(*pxType);

    // Linking waits until the last blueprint is in, the options samples' tutorial tree included.
    // The chunk is then made from the linked type, and only after that may the type be destroyed.
    Tolva_Blueprint_System::EstablishAllLinkage(uType);
    Tolva_Chunk_Blueprints::Create(out, uType);
    Tolva_Blueprint_System::DestroyType(uType);

    // The text chunk uses only hashes and literals, so it can follow the type's destruction.
    Tolva_Chunk_HashedLocalisedText::Create(out, Tolva_GetHashID(kszPage), TOLVA_LANGUAGE_ENGLISH, kszPage,
                                            {{Tolva_GetHashID("HUD_Tutorial_MedicalItems"),
                                              L"Hurt? Use a medical kit to restore your health"},
                                             {Tolva_GetHashID("HUD_Feed_Pickup"), L"%ls x%d"},
                                             {Tolva_GetHashID("HUD_ShotScore_Distance"), L"%.0f m"},
                                             {Tolva_GetHashID("HUD_ShotScore_XP"), L"+%d XP"},
                                             {Tolva_GetHashID("HUD_ShotScore_Kill"), L"Kill"}});
}
} // namespace Tamber4_NoticeSamples
