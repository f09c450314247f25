// Action prompts: validation against the frame's display list, the action
// in progress, the contextual controls and the texts of the prompt variants.
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_InputHandlerAdapter.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ActionPrompt_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_GaugeNeighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <map>
#include <set>
#include <string>

namespace zt_hud_action_prompt_test
{
using ZT_TestBlueprints::Add;
using ZT_TestBlueprints::Set;
using AP = ZT_HUD_NotificationPolicy_ActionPrompt;
using Info = ZT_HUD_NotificationPolicy_InfoPrompt;

// All prompt texts and item names of these tests share this one page, so blueprints differ in the
// string hash alone.
constexpr unsigned int kuPage = 0x6000u;

// The player as the prompts see it: bindings per control, values, disabled set.
class FakePlayer : public ZT_HUD_ActionPrompt_Neighbours
{
public:
    bool HasPlayerActor() const override { return bActor; }
    float GetPlayerHealth() const override { return fHealth; }
    bool HasInputHandler() const override { return bInput; }
    bool IsControlDisabled(unsigned int uControl) const override { return xDisabled.count(uControl) != 0; }
    float GetControlValue(unsigned int uControl) const override
    {
        auto it = xValues.find(uControl);
        // A control without a value reads as released, so setting 1.0f presses it and 0.0f lets it
        // go.
        return it == xValues.end() ? 0.0f : it->second;
    }
    bool GetBinding(unsigned int uControl, Binding& rxBinding) const override
    {
        auto it = xBindings.find(uControl);
        // For an unbound control the caller's binding stays untouched and false is the only
        // answer.
        if (it == xBindings.end())
            return false;
        rxBinding = it->second;
        return true;
    }
    unsigned int GetCarriedItemInSlotOf(unsigned int uItemType) const override
    {
        auto it = xCarried.find(uItemType);
        // 0 means nothing is carried in that slot, the case in which a swap prompt has nothing to
        // offer in exchange.
        return it == xCarried.end() ? 0u : it->second;
    }
    // Keeps the last requested number only; 0 stands for no request so far.
    void RequestTutorial(unsigned int uTutorial, bool, bool) override { uTutorialRequested = uTutorial; }

    bool bActor = true, bInput = true;
    float fHealth = 100.0f;
    std::set<unsigned int> xDisabled;
    std::map<unsigned int, float> xValues;
    std::map<unsigned int, Binding> xBindings;
    std::map<unsigned int, unsigned int> xCarried;
    unsigned int uTutorialRequested = 0;
};

// A prompt names its control through a character in its text: the first glyph plus the control
// number. The policy reads the control back from there, so the text stored for a prompt also
// decides which button it claims.
std::wstring Glyph(unsigned int uControl) { return std::wstring(1, static_cast<wchar_t>(AP::kwcFirstGlyph + uControl)); }

class ZT_HUD_ActionPromptTest : public ZT_TestBlueprints::Fixture
{
protected:
    void SetUp() override
    {
        ZT_TestBlueprints::Fixture::SetUp();
        ZT_HUD_ActionPrompt_Neighbours::Set(&m_xPlayer);
        // The display lists and the action in progress are static and outlive a fixture, so they
        // are cleared both before and after each test.
        AP::Test_ResetDisplayState();
        // Button 7 (a plain key) carries controls 45, 49 and 150; 62 is a hold key on button 8.
        m_xPlayer.xBindings = {{45, {7, 1, false, 0}}, {49, {7, 2, false, 0}}, {150, {7, 1, false, 0}},
                               {62, {8, 3, false, 0}}, {12, {7, 1, false, 0}}, {50, {9, 6, false, 0}}};
        m_axTexts = {{0x10u, L"Vault " + Glyph(45)}, {0x11u, L"Jump " + Glyph(49)}, {0x12u, L"Climb " + Glyph(62)},
                     {0x13u, L"No button"},          {0x14u, L"Look " + Glyph(12)}, {0x20u, L"Take %ls"},
                     {0x21u, L"Open crate"},         {0x22u, L"Swap %ls for %ls " + Glyph(49)},  {0x23u, L"Trap with %ls"},
                     {0x24u, L"Knock out " + Glyph(45)}, {0x30u, L"Rifle"},     {0x31u, L"Pistol"},
                     {0x32u, L"Wire " + Glyph(50)},  {0x33u, L"Odd %d"},
                     {0xECA5CC0Au, L"Capture " + Glyph(62)}};
        // Has to follow the filling of m_axTexts, because the page is built from a copy of its
        // strings.
        StoreTexts();
    }
    void TearDown() override
    {
        // Shut down while the fake player is still installed; the pointer to it is withdrawn
        // afterwards, before the fixture destroys it.
        AP::Shutdown();
        AP::Test_ResetDisplayState();
        ZT_HUD_ActionPrompt_Neighbours::Set(nullptr);
        Tolva_HashedLocalisedText::Shutdown();
        ZT_TestBlueprints::Fixture::TearDown();
    }
    void StoreTexts()
    {
        auto* pxPage = new Tolva_HashedLocalisedText_Page(32, 1024);
        for (auto const& rxText : m_axTexts)
        {
            // One character more than the text, for the terminator that wcscpy writes.
            wchar_t* pwcText = pxPage->AllocateChars(static_cast<unsigned int>(rxText.second.size() + 1));
            std::wcscpy(pwcText, rxText.second.c_str());
            pxPage->AddString(rxText.first, pwcText);
        }
        ASSERT_TRUE(Tolva_HashedLocalisedText::StorePage(kuPage, pxPage, true));
    }
    // Prompts with a number get their blueprint hash from it. The variants in the crate, swap and
    // trap test have fixed hashes and call PromptBP directly.
    static Tolva_Blueprint& Prompt(unsigned int uID, unsigned int uText, int iPriority = 0)
    {
        return PromptBP(GetPromptBPFromEnumValue(uID), uText, iPriority);
    }
    static Tolva_Blueprint& PromptBP(unsigned int uHash, unsigned int uText, int iPriority = 0)
    {
        Tolva_Blueprint& rxBP = Add(ZT_HUD_Notification::GetBlueprintTypeHash(), uHash);
        Set(rxBP, "TextPage", kuPage);
        Set(rxBP, "ActionPromptText", uText);
        Set(rxBP, "Priority", iPriority);
        Set(rxBP, "AllowDuplicates", true);
        return rxBP;
    }
    // Makes an item type whose only content is its name, which the prompt variants insert for %ls.
    static void Item(unsigned int uType, unsigned int uName)
    {
        Tolva_Blueprint& rxItem = Add(Info::kuItemTypesBlueprintType, uType);
        Set(rxItem, Info::kuItemNamePageParam, kuPage);
        Set(rxItem, Info::kuItemNameStringParam, uName);
    }
    static bool Queued() { return AP::GetNotificationHandler()->GetNotificationByIndex(0) != nullptr; }
    // The 0 asks for the prompt with its own text. One raised with a caller's text is found under
    // that text's hash instead.
    static bool Shown(unsigned int uPromptID) { return AP::IsNotificationActive(uPromptID, 0); }
    // A new frame: last frame's prompts become the previous list.
    static void NextFrame() { AP::RemoveAllNotifications(); }

    FakePlayer m_xPlayer;
    std::map<unsigned int, std::wstring> m_axTexts;
};

TEST_F(ZT_HUD_ActionPromptTest, ValidationAgainstTheFramesButtons)
{
    Prompt(15, 0x10u, 5);   // vault: control 45, button 7
    Prompt(16, 0x11u, 5);   // jump: control 49, same button (key and tap key are compatible)
    Prompt(17, 0x11u, 9);   // mantle: control 49, higher priority
    Prompt(18, 0x12u, 1);   // climb: control 62, its own button
    Prompt(19, 0x13u, 1);   // look: no glyph
    Prompt(20, 0x14u, 1);   // move: control 12, not an action-prompt mapping
    Prompt(21, 0x32u, 1);   // cover: control 50, a cursor mapping never conflicts
    // Follows the Prompt calls in each test, so the policy finds their blueprints when it starts.
    AP::Initialise();

    // Buttons decide conflicts, not controls: 45 and 49 both sit on button 7, so of prompts 15, 16
    // and 17 only one can be shown. Prompt 20 is on button 7 too, but control 12 is no
    // action-prompt mapping, so it passes beside 15.
    struct Case
    {
        char const* szName;
        unsigned int uDisable;                       // a control disabled for the case, 0 for none
        std::initializer_list<unsigned int> xRaised;   // in order, validated
        std::initializer_list<unsigned int> xShown;
        std::initializer_list<unsigned int> xHidden;
    } const axCases[] = {
        {"same button and priority: the first stays", 0, {15, 16}, {15}, {16}},
        {"a higher priority takes the button", 0, {15, 17}, {17}, {15}},
        {"a lower priority is refused", 0, {17, 15}, {17}, {15}},
        {"other buttons and non-mappings pass", 0, {15, 18, 20, 21}, {15, 18, 20, 21}, {}},
        {"a glyphless prompt is refused", 0, {19}, {}, {19}},
        {"a disabled control is refused", 62, {18}, {}, {18}},
    };
    for (Case const& rxCase : axCases)
    {
        // One frame change only moves the prompts into the previous list. The second empties that
        // list too, so a case starts with no button claimed.
        NextFrame();
        NextFrame();
        m_xPlayer.xDisabled.clear();
        if (rxCase.uDisable)
            m_xPlayer.xDisabled.insert(rxCase.uDisable);
        // The order is part of the case: {15, 17} tests a replacement, {17, 15} a refusal, with
        // the same winner.
        for (unsigned int uID : rxCase.xRaised)
            AP::CreateAndQueueNotification(static_cast<int>(uID), 0u, true);
        for (unsigned int uID : rxCase.xShown)
            EXPECT_TRUE(Shown(uID)) << rxCase.szName << " " << uID;
        for (unsigned int uID : rxCase.xHidden)
            EXPECT_FALSE(Shown(uID)) << rxCase.szName << " " << uID;
    }

    // The winner replaced the loser in the current list too.
    NextFrame();
    NextFrame();
    AP::CreateAndQueueNotification(15, 0u, true);
    AP::CreateAndQueueNotification(17, 0u, true);
    // The list has one entry, not two, so the loser gave up its claim. The remaining control is
    // 49, taken from the winner's text.
    ASSERT_EQ(AP::GetCurrentDisplayList().size(), 1u);
    EXPECT_EQ(AP::GetCurrentDisplayList()[0].second.uPromptID, 17u);
    EXPECT_EQ(AP::GetCurrentDisplayList()[0].second.uControlID, 49u);

    // Without validation a glyphless prompt is shown; nothing for a dead player.
    AP::CreateAndQueueNotification(19, 0u, false);
    EXPECT_TRUE(Shown(19));
    m_xPlayer.fHealth = 0.0f;
    AP::CreateAndQueueNotification(18, 0u, false);
    EXPECT_FALSE(Shown(18));

    // The lookup knows action prompts only. An information prompt's hash gives HUD_PROMPT_NONE,
    // while 17 comes back from its own hash.
    EXPECT_EQ(AP::FindNotificationIDFromBPHash(GetPromptBPFromEnumValue(HUD_PROMPT_INFO_PICKUP)), HUD_PROMPT_NONE);
    EXPECT_EQ(AP::FindNotificationIDFromBPHash(GetPromptBPFromEnumValue(17)), 17u);
}

TEST_F(ZT_HUD_ActionPromptTest, PressedActionStaysAvailableUntilReleased)
{
    Prompt(15, 0x10u);   // control 45 on a plain key
    Prompt(18, 0x12u);   // control 62 on a hold key
    AP::Initialise();

    // No prompt on screen: the contextual controls give nothing; others pass.
    EXPECT_TRUE(AP::IsContextualControlBlocked(45));
    EXPECT_FALSE(AP::IsContextualControlBlocked(12));

    AP::CreateAndQueueNotification(15, 0u, true);
    AP::CreateAndQueueNotification(18, 0u, true);
    // The controls are checked against the previous, complete list. A prompt raised in this frame
    // isn't in it yet, so the control opens one frame later.
    EXPECT_TRUE(AP::IsContextualControlBlocked(45));   // not yet a complete frame
    NextFrame();
    EXPECT_FALSE(AP::IsContextualControlBlocked(45));
    EXPECT_FALSE(AP::IsContextualControlBlocked(150));   // counts as 45
    // Compares buttons: 150 is bound to button 7, which the displayed prompt 15 uses through
    // control 45.
    EXPECT_TRUE(AP::IsControlMapButtonDisplayed(150));
    EXPECT_FALSE(AP::IsControlMapButtonDisplayed(99));   // no binding
    EXPECT_EQ(AP::GetActionOnPressedInProgress(), AP::kuNoControl);   // not pressed

    m_xPlayer.xValues[45] = 1.0f;
    m_xPlayer.xValues[62] = 1.0f;
    // The query itself latches the action: a displayed, pressed plain key becomes the action in
    // progress. Before the press nothing was latched, so the order of these calls matters.
    EXPECT_TRUE(AP::IsActionAvailable(45));
    EXPECT_EQ(AP::GetActionOnPressedInProgress(), 45u);
    // Control 62 is available because its prompt is displayed, yet the latch stays on 45. This
    // sets up the difference checked after the prompts have gone.
    EXPECT_TRUE(AP::IsActionAvailable(62));
    EXPECT_EQ(AP::GetActionOnPressedInProgress(), 45u);   // a hold key never latches

    // The prompts vanish; the held action stays available while the button is down.
    NextFrame();
    NextFrame();
    EXPECT_TRUE(AP::GetPreviousDisplayList().empty());
    // With the previous list empty, the latch alone keeps 45 available. Control 62 is pressed just
    // as hard but was never latched, so it ends with its prompt.
    EXPECT_TRUE(AP::IsActionAvailable(45));
    EXPECT_FALSE(AP::IsActionAvailable(62));
    // Releasing the button ends the latch. After the next frame 45 has neither a prompt nor a
    // latch and is refused.
    m_xPlayer.xValues[45] = 0.0f;
    NextFrame();
    EXPECT_EQ(AP::GetActionOnPressedInProgress(), AP::kuNoControl);
    EXPECT_FALSE(AP::IsActionAvailable(45));
}

// The equipment's reload waits while a displayed prompt uses the reload
// control's button: by default it asks the action prompts.
TEST_F(ZT_HUD_ActionPromptTest, TheEquipmentSeesAPromptOnTheReloadButton)
{
    using Reload = ZT_Equipment_InputHandlerAdapter;
    Prompt(15, 0x10u); // control 45 on button 7
    AP::Initialise();
    struct Case
    {
        char const* szName;
        bool bBound;
        ZT_HUD_ActionPrompt_Neighbours::Binding xReload;
        bool bPromptShown, bExpected;
    };
    Case const axCases[] = {
        {"the prompt's button", true, {7, 1, false, 0}, true, true},
        {"the prompt's button, nothing shown", true, {7, 1, false, 0}, false, false},
        {"another button", true, {9, 1, false, 0}, true, false},
        {"no binding", false, {}, true, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Removed first so that a binding from the case before can't remain; the last case relies
        // on there being none at all.
        m_xPlayer.xBindings.erase(Reload::kReload);
        if (rxCase.bBound)
            m_xPlayer.xBindings[Reload::kReload] = rxCase.xReload;
        if (rxCase.bPromptShown)
            AP::CreateAndQueueNotification(15, 0u, true);
        // Makes the prompt part of a complete frame, which is what the equipment's question looks
        // at. The second NextFrame below drops it again, so the next case starts without a
        // displayed prompt.
        NextFrame();
        // No equipment neighbours were installed, so this runs the default answer. Button 7
        // against the prompt's 7 gives true, button 9 gives false.
        EXPECT_EQ(ZT_Equipment_InputNeighbours::Get().ReloadPromptShown(), rxCase.bExpected);
        NextFrame();
    }
}

TEST_F(ZT_HUD_ActionPromptTest, VariantTextsGoThroughTheCheckedFormat)
{
    Item(0x77u, 0x30u);   // rifle
    Item(0x78u, 0x31u);   // pistol
    Item(0x79u, 0x33u);   // a name that is itself a format: shown as written
    // The crate blueprint has two texts: "Open crate" for no item and "Take %ls" for an item whose
    // name is inserted.
    Set(PromptBP(AP::kuCrateUseBlueprint, 0x21u), "ActionPromptItemText", 0x20u);
    PromptBP(AP::kuSwapBlueprint, 0x22u);
    PromptBP(AP::kuBoobyTrapBodyBlueprint, 0x23u);
    PromptBP(AP::kuKnockOutTextBlueprint, 0x24u);
    Prompt(10, 0x10u);
    AP::Initialise();
    // The offered rifle 0x77 finds the pistol 0x78 in its slot. The pistol has no entry of its
    // own, so offering it finds nothing carried and no swap prompt is queued.
    m_xPlayer.xCarried = {{0x77u, 0x78u}};
    // A named variable, because axCases stores its c_str pointer and the string has to live as
    // long as the table.
    std::wstring const wszSwap = L"Swap Pistol for Rifle " + Glyph(49);

    struct Case
    {
        char const* szName;
        unsigned int uBlueprint;
        unsigned int uArgument;
        // Unknown items are treated differently by variant: the crate shows its format as written,
        // while the booby trap queues nothing. "Trap with Odd %d" shows that an inserted name
        // isn't read as a format again.
        wchar_t const* wszShown;   // null: nothing queued
    } const axCases[] = {
        {"crate with an item", AP::kuCrateUseBlueprint, 0x77u, L"Take Rifle"},
        {"crate without an item", AP::kuCrateUseBlueprint, 0u, L"Open crate"},
        {"crate with an unknown item: the format as written", AP::kuCrateUseBlueprint, 0x99u, L"Take %ls"},
        {"swap: carried then offered", AP::kuSwapBlueprint, 0x77u, wszSwap.c_str()},
        {"swap without a carried counterpart", AP::kuSwapBlueprint, 0x78u, nullptr},
        {"booby trap names the item", AP::kuBoobyTrapBodyBlueprint, 0x79u, L"Trap with Odd %d"},
        {"booby trap with an unknown item", AP::kuBoobyTrapBodyBlueprint, 0x99u, nullptr},
    };
    for (Case const& rxCase : axCases)
    {
        // Empties the queue, so index 0 below is the prompt of this case or nothing.
        NextFrame();
        AP::CreateAndQueueNotification(rxCase.uBlueprint, rxCase.uArgument, false);
        wchar_t const* wszShown = AP::GetFieldString(0, 0);
        if (rxCase.wszShown)
            EXPECT_STREQ(wszShown, rxCase.wszShown) << rxCase.szName;
        else
        {
            EXPECT_FALSE(Queued()) << rxCase.szName;
            EXPECT_TRUE(AP::GetCurrentDisplayList().empty()) << rxCase.szName;   // claims no button
        }
    }

    // Variant 63 takes the knock-out text whatever the blueprint.
    NextFrame();
    // Prompt 10 has the text "Vault" of its own, so getting "Knock out" shows that the argument 63
    // overrides it.
    AP::CreateAndQueueNotification(10, 63u, false);
    EXPECT_EQ(AP::GetFieldString(0, 0), L"Knock out " + Glyph(45));

    // A text of the caller's: both hashes needed; the snuff-box text asks for its tutorial.
    NextFrame();
    // These two calls each leave out one of page and string. Neither falls back to the prompt's
    // own text; nothing is queued at all.
    AP::CreateAndQueueNotification(10, 0u, 0x11u, true);
    AP::CreateAndQueueNotification(10, kuPage, 0u, true);
    EXPECT_FALSE(Queued());
    AP::CreateAndQueueNotification(10, kuPage, 0x11u, true);
    EXPECT_TRUE(AP::IsNotificationActive(10, 0x11u));
    ASSERT_EQ(AP::GetCurrentDisplayList().size(), 1u);
    EXPECT_EQ(AP::GetCurrentDisplayList()[0].first, 0x11u);
    // The prompt's own text would have given control 45. The caller's text 0x11 carries the glyph
    // of 49, so the claimed button follows the text really shown.
    EXPECT_EQ(AP::GetCurrentDisplayList()[0].second.uControlID, 49u);   // the override text's glyph
    EXPECT_EQ(m_xPlayer.uTutorialRequested, 0u);
    // One particular text hash triggers the request, as the 0 above shows for another text raised
    // by the same prompt.
    AP::CreateAndQueueNotification(10, kuPage, 0xECA5CC0Au, false);
    EXPECT_EQ(m_xPlayer.uTutorialRequested, 89u);
}

// The gauges' weapon comparison runs while the pickup prompt (26) is queued.
TEST_F(ZT_HUD_ActionPromptTest, TheGaugesSeeThePickupPromptWhileItIsQueued)
{
    // Both prompts use the text without a glyph, so they are raised unvalidated below; validation
    // would refuse them.
    Prompt(26, 0x13u, 1);
    Prompt(10, 0x13u, 1);
    AP::Initialise();
    ZT_HUD_GaugeNeighbours& rxN = ZT_HUD_GaugeNeighbours::Get();
    EXPECT_FALSE(rxN.IsPickupPromptActive()) << "nothing queued";
    AP::CreateAndQueueNotification(10, 0u, false);
    // A queue that isn't empty is not enough: the answer depends on prompt 26 itself being there.
    EXPECT_FALSE(rxN.IsPickupPromptActive()) << "another prompt";
    AP::CreateAndQueueNotification(26, 0u, false);
    // True at once, without a frame change, and with prompt 10 queued ahead of it. Unlike the
    // contextual controls, this looks at the current queue, so the answer ends as soon as the
    // frame changes.
    EXPECT_TRUE(rxN.IsPickupPromptActive());
    NextFrame();
    EXPECT_FALSE(rxN.IsPickupPromptActive()) << "the next frame without it";
}

} // namespace zt_hud_action_prompt_test
