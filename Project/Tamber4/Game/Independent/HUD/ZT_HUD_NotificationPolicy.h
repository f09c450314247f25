#pragma once
// The HUD's notification policies: one class of statics per kind of
// notification, each owning one queue (ZT_HUD_NotificationHandler) between
// its Initialise and Shutdown. ZT_HUD_NotificationPolicy_Base<P> gives every
// policy its queue's life cycle; the template (ZT_HUD_NotificationHandlerTemplate)
// gives it notification creation and console publishing.
//
// Alert, Warning, CentralMessage and InfoPrompt are built (their own
// operations in ZT_HUD_NotificationPolicy_Text.cpp). The other kinds are
// declared with their names and field counts only: their own operations and
// per-frame hooks come with the systems that raise them.
//
// Threads: main thread only.

#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationHandlerTemplate.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_PromptID.h"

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
ZT_HUD_DECLARE_NOTIFICATION_POLICY(Tutorial, "Tutorial", 1);
ZT_HUD_DECLARE_NOTIFICATION_POLICY(AMP, "AMPNotification", 4);
ZT_HUD_DECLARE_NOTIFICATION_POLICY(ShotScore, "ShotScoreNotification", 10);
ZT_HUD_DECLARE_NOTIFICATION_POLICY(Rivalry, "Rivalry", 1);
ZT_HUD_DECLARE_NOTIFICATION_POLICY(Collectible, "Collectible", 11);
ZT_HUD_DECLARE_NOTIFICATION_POLICY(Reward, "RewardNotification", 5);
ZT_HUD_DECLARE_NOTIFICATION_POLICY(PlayerFeed, "PlayerFeedNotification", 3);

#undef ZT_HUD_DECLARE_NOTIFICATION_POLICY

// Action prompts: the context button hints. Built so far: the tables the
// prompts are looked up by (move types, control sets, the button glyph in a
// text); raising, validating and the display lists come with the prompts.
class ZT_HUD_NotificationPolicy_ActionPrompt
    : public ZT_HUD_NotificationPolicy_Base<ZT_HUD_NotificationPolicy_ActionPrompt>
{
public:
    static constexpr unsigned int kuNoControl = 151;
    static constexpr unsigned int kuLastControl = 150;
    // A text's button glyph: U+E81A plus the control.
    static constexpr wchar_t kwcFirstGlyph = 0xE81A;
    static constexpr wchar_t kwcLastGlyph = 0xE8B0;

    static char const* GetName() { return "ActionPrompt"; }
    static constexpr unsigned int GetNumOfNotificationFields() { return 1; }

    static bool IsCrateUseNotification(unsigned int uBlueprintHash) { return uBlueprintHash == 0xB0476CA4u; }
    static bool IsSwapNotification(unsigned int uBlueprintHash) { return uBlueprintHash == 0x14612E49u; }
    // The prompt blueprint of an actor move type, 0 for a move without one.
    static unsigned int GetPromptBPFromMoveType(unsigned int uMoveType);
    static bool IsActionPromptMapping(unsigned int uControl);
    // The controls whose prompt may show for a button press (enabled or not:
    // the caller asks whether the control is enabled).
    static bool IsButtonPressPromptControl(unsigned int uControl);
    // The control of the first glyph in the text; 0xFFFFFFFF for none or null.
    static unsigned int GetControlIDFromText(wchar_t const* wszText);
    // Whether two controls are one (control 150 counting as 45).
    static bool Platform_CheckControlMapping(unsigned int uControlA, unsigned int uControlB);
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
