#pragma once
// The HUD's notification policies: one class of statics per kind of
// notification, each owning one queue (ZT_HUD_NotificationHandler) between
// its Initialise and Shutdown. ZT_HUD_NotificationPolicy_Base<P> gives every
// policy its queue's life cycle; the template (ZT_HUD_NotificationHandlerTemplate)
// gives it notification creation and console publishing.
//
// Alert, Warning, CentralMessage and InfoPrompt are built (their own
// operations in ZT_HUD_NotificationPolicy_Text.cpp), and so is ActionPrompt
// (ZT_HUD_NotificationPolicy_ActionPrompt.cpp). The other kinds are
// declared with their names and field counts only: their own operations and
// per-frame hooks come with the systems that raise them.
//
// Threads: main thread only.

#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationHandlerTemplate.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_PromptID.h"

#include <utility>
#include <vector>

template <typename P>
class ZT_HUD_NotificationPolicy_Base : public ZT_HUD_NotificationHandlerTemplate<P>
{
public:
    static void Initialise()
    {
        if (s_pxHandler)
            Shutdown();
        s_pxHandler = new ZT_HUD_NotificationHandler();
    }
    static void Shutdown()
    {
        delete s_pxHandler;
        s_pxHandler = nullptr;
    }
    static ZT_HUD_NotificationHandler* GetNotificationHandler() { return s_pxHandler; }
    // The per-frame hook of a policy that has one (none by default).
    static void Update() {}

private:
    static inline ZT_HUD_NotificationHandler* s_pxHandler = nullptr;
};

#define ZT_HUD_DECLARE_NOTIFICATION_POLICY(Kind, Name, Fields)                                                       \
    class ZT_HUD_NotificationPolicy_##Kind : public ZT_HUD_NotificationPolicy_Base<ZT_HUD_NotificationPolicy_##Kind> \
    {                                                                                                                \
    public:                                                                                                          \
        static char const* GetName() { return Name; }                                                               \
        static constexpr unsigned int GetNumOfNotificationFields() { return Fields; }                                \
    }

ZT_HUD_DECLARE_NOTIFICATION_POLICY(Alert, "Alert", 1);
ZT_HUD_DECLARE_NOTIFICATION_POLICY(ObjectiveUpdate, "ObjectiveUpdate", 8);
ZT_HUD_DECLARE_NOTIFICATION_POLICY(MajorObjectiveComplete, "MajorObjectiveComplete", 8);

#undef ZT_HUD_DECLARE_NOTIFICATION_POLICY

// Action prompts: the context button hints, raised again every frame. A
// prompt claims the physical button of its text's glyph in the current
// display list; the previous list (the last complete frame's) tells the input
// handler which contextual controls are on screen.
class ZT_HUD_NotificationPolicy_ActionPrompt
    : public ZT_HUD_NotificationPolicy_Base<ZT_HUD_NotificationPolicy_ActionPrompt>
{
public:
    static constexpr unsigned int kuNoControl = 151;
    static constexpr unsigned int kuLastControl = 150;
    static constexpr unsigned int kuNumActionPrompts = 65;
    static constexpr unsigned int s_uMAX_OVERRIDDEN_PROMPT_TEXTS_PER_PROMPT_ID = 32;
    static constexpr unsigned int kuDisplayListRoom = 10;
    static constexpr unsigned int kuCrateUseBlueprint = 0xB0476CA4u;
    static constexpr unsigned int kuSwapBlueprint = 0x14612E49u;
    static constexpr unsigned int kuBoobyTrapBodyBlueprint = 0x865156F1u;
    static constexpr unsigned int kuKnockOutTextBlueprint = 0x388F8C52u;
    static constexpr unsigned int kuKnockedOutTextBlueprint = 0x4483CC5Bu;
    // A text's button glyph: U+E81A plus the control.
    static constexpr wchar_t kwcFirstGlyph = 0xE81A;
    static constexpr wchar_t kwcLastGlyph = 0xE8B0;

    struct DisplayedNotification
    {
        unsigned int uPromptID = HUD_PROMPT_NONE;
        unsigned int uControlID = kuNoControl;
        int iPriority = 0;
    };
    // Both kept sorted by key.
    using DisplayList = std::vector<std::pair<unsigned int, DisplayedNotification>>;
    using TextControls = std::vector<std::pair<unsigned int, int>>;   // string hash -> control
    using KeyMapInfo = std::vector<std::pair<unsigned int, TextControls>>;   // prompt -> texts

    static char const* GetName() { return "ActionPrompt"; }
    static constexpr unsigned int GetNumOfNotificationFields() { return 1; }

    static void Initialise();
    static void Shutdown();
    static void InitialiseKeyMapInfo();

    static void CreateAndQueueNotification(unsigned int uBlueprintHash, unsigned int uVariantOrItem, bool bValidate);
    static void CreateAndQueueNotification(int iPromptID, unsigned int uVariantOrItem, bool bValidate);
    // A prompt with a text of the caller's; nothing when either hash is 0.
    static void CreateAndQueueNotification(int iPromptID, unsigned int uPage, unsigned int uString, bool bValidate);
    static void RemoveNotification(int iPromptID);
    // The start of the player's frame: the queue emptied, the lists flipped.
    static void RemoveAllNotifications();
    static void UpdateDisplayedActionsInfo();
    static void FlipDisplayLists();
    static DisplayList const& GetCurrentDisplayList();
    static DisplayList const& GetPreviousDisplayList();
    static void AddToDisplayList(ZT_HUD_Notification const& rxNotification, unsigned int uString);
    static unsigned int FindNotificationIDFromBPHash(unsigned int uBlueprintHash);
    static bool ValidateNotification(ZT_HUD_Notification const& rxNotification, unsigned int uPage, unsigned int uString);
    static void UpdateKeyMapInfo(ZT_HUD_Notification const& rxNotification, unsigned int uPage, unsigned int uString);
    static bool IsNotificationActive(unsigned int uPromptID, unsigned int uString);
    static KeyMapInfo const& GetKeyMapInfo();

    static bool IsCrateUseNotification(unsigned int uBlueprintHash) { return uBlueprintHash == kuCrateUseBlueprint; }
    static bool IsSwapNotification(unsigned int uBlueprintHash) { return uBlueprintHash == kuSwapBlueprint; }
    // The prompt blueprint of an actor move type, 0 for a move without one.
    static unsigned int GetPromptBPFromMoveType(unsigned int uMoveType);
    static bool IsControlEnabled(unsigned int uControl);
    // Whether the control's prompt may show for a button press (and it is enabled).
    static bool CanRenderPromptForButtonPress(unsigned int uControl);
    static bool IsActionPromptMapping(unsigned int uControl);
    // The controls whose prompt may show for a button press (enabled or not).
    static bool IsButtonPressPromptControl(unsigned int uControl);
    static bool AreDisplayedActionPromptsValid();
    // A displayed prompt uses the control (or its action is being held);
    // pressing a plain key latches it as the action in progress.
    static bool IsActionAvailable(unsigned int uControl);
    static bool IsControlMapButtonDisplayed(unsigned int uControl);
    // What the input handler asks of a contextual control: false when its value counts.
    static bool IsContextualControlBlocked(unsigned int uControl);
    static unsigned int GetActionOnPressedInProgress();
    // The control of the first glyph in the text; 0xFFFFFFFF for none or null.
    static unsigned int GetControlIDFromText(wchar_t const* wszText);
    // Whether two controls are one (control 150 counting as 45).
    static bool Platform_CheckControlMapping(unsigned int uControlA, unsigned int uControlB);
    // Empties both lists and releases the latch.
    static void Test_ResetDisplayState();
};

class ZT_HUD_NotificationPolicy_Warning : public ZT_HUD_NotificationPolicy_Base<ZT_HUD_NotificationPolicy_Warning>
{
public:
    static constexpr unsigned int kuAlwaysValidBlueprint = 0x41C27F23u;
    static char const* GetName() { return "Warning"; }
    static constexpr unsigned int GetNumOfNotificationFields() { return 3; }

    // Nothing with warnings off (but for the always-valid one); with
    // bResetIfQueued a queued warning of the blueprint only restarts its timer.
    static void CreateAndQueueNotification(unsigned int uBlueprintHash, bool bResetIfQueued);
    static bool IsNotificationAlwaysValid(unsigned int uBlueprintHash) { return uBlueprintHash == kuAlwaysValidBlueprint; }
    static void RemoveNotification(unsigned int uBlueprintHash);

    // The game-wide warnings switch: the player HUD handler's.
    static bool AreWarningsEnabled();
    static void SetWarningsEnabled(bool bEnabled);
};

class ZT_HUD_NotificationPolicy_CentralMessage
    : public ZT_HUD_NotificationPolicy_Base<ZT_HUD_NotificationPolicy_CentralMessage>
{
public:
    static constexpr unsigned int kuTextIDBlueprint = 0x0481A2DDu;
    static char const* GetName() { return "CentralMessage"; }
    static constexpr unsigned int GetNumOfNotificationFields() { return 1; }

    // A message of the text-identifier blueprint; a display time above 0
    // replaces the blueprint's timer. Nothing for a zero hash.
    static void CreateAndQueueNotification(unsigned int uPage, unsigned int uString, float fDisplayTime);
    static void CreateAndQueueNotification(unsigned int uBlueprintHash);
    static void RemoveNotification(unsigned int uPage, unsigned int uString);
    static void AddCmdsAndVars();
    static void RemoveCmdsAndVars();
    static bool Cmd_IsCentralNotificationActive(unsigned int uString, bool bHelp1, bool bHelp2);
};

class ZT_HUD_NotificationPolicy_InfoPrompt : public ZT_HUD_NotificationPolicy_Base<ZT_HUD_NotificationPolicy_InfoPrompt>
{
public:
    static constexpr unsigned int kuItemTypesBlueprintType = Tolva_GetHashID("ItemTypes");
    static constexpr unsigned int kuItemNamePageParam = 0x5966E98Eu;
    static constexpr unsigned int kuItemNameStringParam = 0x90BC6B2Bu;

    static char const* GetName() { return "InfoPrompt"; }
    static constexpr unsigned int GetNumOfNotificationFields() { return 1; }

    // Pickup style fills its format with the count and the item's name, full
    // style with the name alone; an item without a blueprint shows nothing.
    static void CreateAndQueueNotification(unsigned int uBlueprintHash, unsigned int uItemType, unsigned int uCount);
    static void CreateAndQueueNotification(int iPromptID, unsigned int uItemType, unsigned int uCount);
    static bool IsPickupNotification(unsigned int uBlueprintHash);
    static bool IsFullNotification(unsigned int uBlueprintHash);
    static void RemoveNotification(int iPromptID);
    static void RemoveAllNotifications();
};

#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy_Notices.h"
