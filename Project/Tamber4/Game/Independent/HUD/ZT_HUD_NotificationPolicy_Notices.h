#pragma once
// The notice policies: tutorial prompts, adversarial-multiplayer (AMP)
// messages, rivalry messages, collectibles and rewards. Included by
// ZT_HUD_NotificationPolicy.h; each policy owns one queue.
//
// Tutorial: one field, the prompt blueprint's text ("TextPage",
// "TutorialText"). A tutorial counts as shown (the profile's general game
// settings) when it leaves the front of its queue, or when the viewer page
// that opened it directly clears the instant tutorial. A prompt blueprint's
// "TutorialViewerLink" names the "Tutorials" page the viewer shows.
//
//   ZT_HUD_NotificationPolicy_Tutorial::CreateAndQueueNotification(static_cast<ZT_HUD_PROMPT_ID>(79));
//
// Threads: main thread only.

#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"

class ZT_HUD_NotificationPolicy_Tutorial : public ZT_HUD_NotificationPolicy_Base<ZT_HUD_NotificationPolicy_Tutorial>
{
public:
    static constexpr unsigned int kuTextPageParam = Tolva_GetHashID("TextPage");
    static constexpr unsigned int kuTutorialTextParam = Tolva_GetHashID("TutorialText");
    static constexpr unsigned int kuViewerLinkParam = Tolva_GetHashID("TutorialViewerLink");
    static constexpr unsigned int kuTutorialsType = Tolva_GetHashID("Tutorials");
    static constexpr unsigned int kuRewardTypeTutorial = 10;

    static char const* GetName() { return "Tutorial"; }
    static constexpr unsigned int GetNumOfNotificationFields() { return 1; }

    static void CreateAndQueueNotification(unsigned int uBlueprintHash);
    static void CreateAndQueueNotification(ZT_HUD_PROMPT_ID eID);
    static void RemoveNotification(unsigned int uBlueprintHash);
    // After the queue's own update: counts a front that left as shown.
    static void Update();
    static bool IsTutorialNotificationShowing();
    static void OnUserRequestTutorial();
    static void HandleJumpToTutorialViewer();
    static void SetInstantTutorialID(unsigned int uBlueprintHash);
    // The first tutorial prompt (65-128) of the blueprint; HUD_PROMPT_NONE when none.
    static unsigned int FindNotificationIDFromBPHash(unsigned int uBlueprintHash);

    static unsigned int GetFrontBPHash() { return s_uFrontBPHash; }
    static unsigned int GetUserRequestedTutorialID() { return s_uUserRequestedTutorialID; }
    static unsigned int GetInstantTutorialID() { return s_uInstantTutorialID; }
    static void Test_Reset() { s_uFrontBPHash = s_uUserRequestedTutorialID = s_uInstantTutorialID = 0; }

private:
    static unsigned int FrontBlueprintHash();

    static inline unsigned int s_uFrontBPHash = 0;
    static inline unsigned int s_uUserRequestedTutorialID = 0;
    static inline unsigned int s_uInstantTutorialID = 0;
};
