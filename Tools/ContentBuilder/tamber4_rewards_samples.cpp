/*
 * Builds the rewards panel of a loading page and its timing blueprint, then checks both once they
 * have been loaded back. AddToPage sets the page's commands and hangs the readouts and card areas
 * on it; each area is filled with card groups, and each card with its image and texts. AddTuning
 * and HasTuning walk one shared timing table, so the values written and the values expected cannot
 * drift apart. Object IDs come from the Rewards class or from hashed names, and Check finds the
 * cards again by those same IDs.
 */
#include "Tools/ContentBuilder/tamber4_rewards_samples.h"

#include "Tools/ContentBuilder/tamber4_menu_page_helpers.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_LoadingScreen_Rewards.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Group.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"

#include <initializer_list>

namespace Tamber4_RewardsSamples
{
namespace
{
using Rewards = ZT_FrontEnd_LoadingScreen_Rewards;

// AddToPage passes these two by index and Check expects exactly two update commands, so a further
// entry needs a change in both.
constexpr char const* kaszRewardsUpdateCommands[] = {"Frontend.LoadingScreen.Rewards.OnUpdate", "Frontend.LoadingScreen.Rewards.Render"};
constexpr char const* kszRewardsInitCommand = "Frontend.LoadingScreen.Rewards.OnInit";
struct RewardsReadout
{
    // Hashed with Tolva_GetHashID to give the text element its ID.
    char const* szName;
    char const* szCommand;
    // Top edge; AddToPage makes each readout 30 units high, so the first spans 200 to 230 and the
    // second 240 to 270, leaving a gap of 10.
    float fTop;
};
constexpr RewardsReadout kaxRewardsReadouts[] = {{"RewardsXPCounter", "Frontend.LoadingScreen.Rewards.PopulateXPCounter", 200.0f},
                                                 {"RewardsCurrentRank", "Frontend.LoadingScreen.Rewards.PopulateCurrentRank", 240.0f}};

// Creates an object that nothing here deletes: the caller must hand the pointer to a container. T
// needs a default constructor, SetID and SetUnscaledLocalBounds.
template <class T> T* MakeRewardsObject(unsigned int uID, Tolva_Bounding_Rectangle const& rxBounds)
{
    T* const pxObject = new T();
    pxObject->SetID(uID);
    pxObject->SetUnscaledLocalBounds(rxBounds);
    return pxObject;
}

// One template's card group: its image, its two texts and, for templates 0
// and 1, its amount (template 0 adds its count).
Tolva_GUIMenu_Widget_Group* MakeRewardsCard(unsigned int uTemplate)
{
    auto* const pxCard = MakeRewardsObject<Tolva_GUIMenu_Widget_Group>(Rewards::kauTemplateGroups[uTemplate],
                                                                        Tolva_Bounding_Rectangle(0.0f, 0.0f, kfCardWidth, 100.0f));
    // Slot 0 is the image's ID and slots 1 to 3 are text IDs; a zero in a text slot means the
    // template has no such text.
    unsigned int const(&rauElements)[4] = Rewards::kauTemplateElements[uTemplate];
    pxCard->AddToThisContainer(MakeRewardsObject<Tolva_GUIMenu_Element_Image>(rauElements[0], Tolva_Bounding_Rectangle(0.0f, 0.0f, 64.0f, 64.0f)));
    // Texts stack to the right of the 64-wide image in rows of 20: u = 1 spans 0 to 20 and u = 3
    // spans 40 to 60. Starting at 1 also keeps the unsigned u - 1 from wrapping.
    for (unsigned int u = 1; u < 4; ++u)
        if (rauElements[u])
            pxCard->AddToThisContainer(MakeRewardsObject<Tolva_GUIMenu_Element_Text>(
                rauElements[u], Tolva_Bounding_Rectangle(70.0f, 20.0f * (u - 1), kfCardWidth, 20.0f * u)));
    // The count sits below the image, from 70 to 90, still inside the card's height of 100.
    if (uTemplate == 0)
        pxCard->AddToThisContainer(MakeRewardsObject<Tolva_GUIMenu_Element_Text>(Rewards::kuCountElement, Tolva_Bounding_Rectangle(0.0f, 70.0f, 64.0f, 90.0f)));
    return pxCard;
}

// The area is 100 high, the same as a card, and its cards are added in the order the templates are
// listed.
Tolva_GUIMenu_Widget_Group* MakeRewardsArea(char const* szName, float fTop, std::initializer_list<unsigned int> xTemplates)
{
    auto* const pxArea = MakeRewardsObject<Tolva_GUIMenu_Widget_Group>(Tolva_GetHashID(szName),
                                                                        Tolva_Bounding_Rectangle(kfAreaLeft, fTop, kfAreaRight, fTop + 100.0f));
    for (unsigned int const uTemplate : xTemplates)
        pxArea->AddToThisContainer(MakeRewardsCard(uTemplate));
    return pxArea;
}

// Each row's reveal interval, card animation and movement durations
// (primary, secondary), then the shared snap distance and page-turn pauses.
struct RewardsTiming
{
    unsigned int uParameter;
    float fValue;
};
// AddTuning writes this table and HasTuning compares against it, so a new row is both stored and
// checked without further code. Keep every value different from -1, which HasTuning uses to mean
// missing.
constexpr RewardsTiming kaxRewardsTimings[] = {
    {Rewards::kuCountSecondsParam, kfCountSeconds},    {Rewards::kuInitialDelayParam, kfInitialDelay},
    {Rewards::kuRankUpDelayParam, kfRankUpDelay},      {Rewards::kauRevealIntervalParam[0], 0.3f},
    {Rewards::kauRevealIntervalParam[1], 0.3f},        {Rewards::kauAnimationDurationParam[0], 0.5f},
    {Rewards::kauAnimationDurationParam[1], 0.5f},     {Rewards::kauMovementDurationParam[0], 0.6f},
    {Rewards::kauMovementDurationParam[1], 0.6f},      {Rewards::kuSnapDistanceParam, 4.0f},
    {Rewards::kuAfterTurnPauseParam, 0.5f},            {Rewards::kuBeforeTurnWaitParam, 1.5f},
};
} // namespace

void AddToPage(Tolva_GUIMenu_Menu_Page& rxPage)
{
    Tamber4_MenuPageHelpers::SetCommands(rxPage.EditOnInitCommand(), {kszRewardsInitCommand});
    Tamber4_MenuPageHelpers::SetCommands(rxPage.EditOnUpdateCommand(), {kaszRewardsUpdateCommands[0], kaszRewardsUpdateCommands[1]});
    for (RewardsReadout const& rxReadout : kaxRewardsReadouts)
    {
        auto* const pxText = MakeRewardsObject<Tolva_GUIMenu_Element_Text>(Tolva_GetHashID(rxReadout.szName),
                                                                           Tolva_Bounding_Rectangle(kfAreaLeft, rxReadout.fTop, kfAreaRight, rxReadout.fTop + 30.0f));
        // The text has no fixed wording here; it names a population command instead.
        pxText->AllocateFunctions().xPopulation.SetName(rxReadout.szCommand);
        rxPage.AddToThisContainer(pxText);
    }
    // With a height of 100 this row spans 420 to 520, which leaves 20 before the secondary row at
    // 540.
    rxPage.AddToThisContainer(MakeRewardsArea("RewardsPrimaryArea", 420.0f, {0, 1}));
    rxPage.AddToThisContainer(MakeRewardsArea("RewardsSecondaryArea", 540.0f, {2}));
}

void AddTuning(Tolva_BlueprintType& rxMenus)
{
    auto* const pxTuning = new Tolva_Blueprint();
    pxTuning->SetHashIDs(Rewards::kuTuningName, 0);
    // The blueprint is inserted under the same name hash it was given as its ID, and HasTuning
    // looks it up by that hash. Its parameters are added afterwards through the pointer still held
    // here.
    rxMenus.GetBlueprints().Insert(Rewards::kuTuningName, pxTuning);
    for (RewardsTiming const& rxTiming : kaxRewardsTimings)
    {
        Tolva_Value xValue;
        xValue.SetValue(rxTiming.fValue);
        pxTuning->AddParameter(rxTiming.uParameter, xValue);
    }
}

bool HasTuning()
{
    Tolva_Blueprint const* const pxTuning =
        Tolva_Blueprint_System::GetBlueprintByHashID(Rewards::kuTuningType, Rewards::kuTuningName);
    if (!pxTuning)
        return false;
    // The fallback of -1 matches no timing in the table, so an absent parameter fails just as a
    // changed one does. The comparison is exact, with no tolerance.
    for (RewardsTiming const& rxTiming : kaxRewardsTimings)
        if (pxTuning->GetParameterAsFloat(rxTiming.uParameter, -1.0f) != rxTiming.fValue)
            return false;
    return true;
}

// Expect is called twice whatever happens, so a null page reports both checks as failed instead of
// skipping them.
void Check(Tolva_GUIMenu_Menu_Page const* pxPage, std::function<void(bool, char const*)> const& Expect)
{
    bool bCards = pxPage != nullptr;
    // Having bCards in the condition ends the loop at the first card that fails, and keeps a null
    // page from being dereferenced.
    for (unsigned int uTemplate = 0; bCards && uTemplate < 3; ++uTemplate)
    {
        Tolva_GUIMenu_Root const* const pxCard = pxPage->FindContainerObject(Rewards::kauTemplateGroups[uTemplate]);
        // A card passes if it is a widget group, has a parent and contains its template's first
        // text element (slot 1). The null test has to come first, as the later terms use the
        // pointer.
        bCards = pxCard && pxCard->GetType() == Tolva_GUIMenu_Widget_Group::kuType && pxCard->GetParent() &&
                 pxCard->FindContainerObject(Rewards::kauTemplateElements[uTemplate][1]) != nullptr;
    }
    Expect(bCards, "the rewards loading page's card groups in their visible areas");
    // The count is tested before command 0 is read, so an empty list is never indexed. The
    // initialisation command is compared by name, the update commands by number alone.
    bool const bCommands = pxPage && pxPage->GetOnInitCommand().GetActionButtonCount() == 1 &&
                           pxPage->GetOnInitCommand().GetActionButtonCommandData(0)->m_xName == kszRewardsInitCommand &&
                           pxPage->GetOnUpdateCommand().GetActionButtonCount() == 2;
    Expect(bCommands, "the rewards loading page's panel commands");
}
} // namespace Tamber4_RewardsSamples
