#pragma once
// ZT_FrontEnd_TutorialViewer: the screen class of the tutorial browser (the
// categories and, for the selected one, its tutorials) and of the tutorial
// viewer page (one tutorial's title, images with captions and texts in a
// layout). Tutorials are the blueprints of type 0x652040D5 below the direct
// children of "Base"; the viewer is also reached from the game, where it
// shows the HUD's instant or user-requested tutorial.
//
// Reached through "Frontend.Tutorial.*" (AddCmdsAndVars, from
// ZT_FrontEnd::AddCommands); what it asks of other systems goes through
// ZT_FrontEnd_ServiceRecord_Neighbours.
//
// Threads: main thread.
#include <memory>
#include <vector>

class ZT_FrontEnd_TutorialViewer
{
public:
    static constexpr unsigned int kuTutorialType = 0x652040D5u;
    static constexpr unsigned int kuBaseBlueprint = 0x002E06D1u; // "Base"
    static constexpr unsigned int kuNumCategories = 7;
    static constexpr unsigned int kuNoCategory = 7;
    static constexpr unsigned int kuReservedPerCategory = 20;
    static constexpr unsigned int kuHUDType = 0x000194F7u; // "HUD"
    static constexpr unsigned int kuNotificationTutorialHash = 0xED99EF3Eu;
    static constexpr unsigned int kuBrowserPage = 0x4592DCF7u;
    static constexpr unsigned int kuTutorialListBox = 0x5EDB617Cu;
    // Parameters of a tutorial blueprint.
    static constexpr unsigned int kuCategoryHash = 0x0302BCFEu;
    static constexpr unsigned int kuOrderHash = 0x32B115AEu;
    static constexpr unsigned int kuLayoutTypeHash = 0x146BE564u;
    static constexpr unsigned int kuDoubleImageHash = 0xA01CE82Au;
    static constexpr unsigned int kuTextPageHash = 0xC43A493Cu;
    static constexpr unsigned int kuTitleHash = 0x06942258u;
    static constexpr unsigned int kuImage1Hash = 0xB95A8236u;
    static constexpr unsigned int kuImage2Hash = 0xB95A8237u;
    static constexpr unsigned int kuImage1TextHash = 0x467D6D96u;
    static constexpr unsigned int kuImage2TextHash = 0x48324635u;
    static constexpr unsigned int kuAdditionalText1Hash = 0xFA1968DDu;
    static constexpr unsigned int kuAdditionalText2Hash = 0xFA1968DEu;
    static constexpr unsigned int kuCategoryNameHash = 0x952E4186u;
    static constexpr unsigned int kuCategoryDescriptionHash = 0x18A75C3Eu;
    static constexpr unsigned int kuCategoryImageHash = 0x14BC5B1Du;

    struct TutorialViewerData
    {
        unsigned int m_uBlueprint = 0;
        unsigned int m_uOrder = 0;
    };
    using TutorialList = std::vector<TutorialViewerData>;

    static void AddCmdsAndVars();
    // Builds the category lists from the blueprints.
    static void InitialiseFromBlueprints();
    static void FreeLists() { s_pxTutorialLists.reset(); }
    // Chooses the tutorial the viewer shows.
    static void ViewerOnInit();
    static void OnCategoryChanged();
    // The tutorial a HUD notification blueprint names; 0 when there is none.
    static unsigned int ConvertNotificationBPToViewerBP(unsigned int uNotification);
    // Prints a text parameter of the viewed tutorial (nothing when missing).
    static void PrintViewedText(unsigned int uParameter);
    static bool ShowViewedImage(unsigned int uParameter);

    // The category's list; null when the lists are not built or past the categories.
    static TutorialList const* GetList(unsigned int uCategory);
    static unsigned int GetViewedTutorial() { return s_uTutorialViewerBPID; }
    static unsigned int GetLayoutType() { return s_uTutorialViewerLayoutType; }
    static bool HasGoneToViewerFromInGame() { return s_bGoneToViewerFromInGame; }
    static void SelectCategory(unsigned int uCategory) { s_uTutorialCategoryIndex = uCategory; }
    static void SelectTutorial(unsigned int uIndex) { s_uTutorialIndex = uIndex; }
    static unsigned int GetNumTutorialsInCurrentCategory() { return s_uNumTutorialsInCurrentCategory; }

    static void Test_Reset();

private:
    struct Console;

    static inline std::unique_ptr<TutorialList[]> s_pxTutorialLists;
    static inline unsigned int s_uTutorialCategoryIndex = 0;
    static inline unsigned int s_uTutorialIndex = 0;
    static inline unsigned int s_uNumTutorialsInCurrentCategory = 0;
    static inline unsigned int s_uTutorialViewerLayoutType = 0;
    static inline unsigned int s_uTutorialViewerBPID = 0;
    static inline bool s_bGoneToViewerFromInGame = false;
};
