#pragma once
// Shared_GUIMenu_Utils: the shared layer's menu utilities, a static module on
// top of the menu system. No instances; all state is static.
//
// Called directly:
//   Shared_GUIMenu_Utils::OpenMenuPage(uPage, 2, Shared_GUIMenu_Utils::eRESOLUTION_KEEP, 0, 0);
//       opens a page (flags 1: without focus, 2: record a back link,
//       4: close every page first) and closes the other open pages of its
//       render priority, its opening waiting for the first of them;
//   Shared_GUIMenu_Utils::PopulateIconFromBlueprint(xBP, Tolva_GetHashID("Icon"));
//       from a population command: the image being populated takes the
//       texture or tile the blueprint's hash parameter names.
//
// The script layer (console commands "GuiHack.", "ListBox.", "Screen.",
// "LinkedListboxes.", "Localisation.PopulateIcon", the "GUIMenu." custom
// variables and more-games queries; the queued page's frame step 0x3274D314;
// the menu prerequisite type 0x93FCEDE2) is installed only by Initialise and
// AddConsoleCmdsAndVars. Menu data reads a command's printed text, so most
// commands print "1" or "0" rather than act:
//
//   "ListBox.IsOdd 3"                        -> 1
//   "GUIMenu.SetCustomVar Score 0x10"        -> Score holds the int 16
//   "Screen.Width.GreaterThan 1280"          -> 0 on a 1280-pixel screen
//
// Localised texts used as formats are only used when their conversions are
// the ones the values need; otherwise the default format prints.
//
// Threads: main thread (menu updates, population, the console).

class Tolva_Any_Type;
class Tolva_Blueprint;
class Tolva_GUIMenu_Element_Custom;
class Tolva_String;
class Tolva_Value;
class Tolva_Vector_2;
class Tolva_Vector_3;
struct Tolva_GUIMenu_ImageDesc;
struct Tolva_Time;
template <typename T>
class Tolva_Collection_LinkedList;

class Shared_GUIMenu_Utils
{
public:
    // The frame step serving the queued page, placed before the step that
    // begins the render frame.
    static constexpr unsigned int kuQueuedPageStepID = 0x3274D314u;
    static constexpr unsigned int kuBeginFrameStepID = 0x9AC55336u;
    static constexpr unsigned int kuPrerequisiteType = 0x93FCEDE2u;
    // Type hash of the localisation blueprints: one hash parameter per
    // language, named by the language's display name.
    static constexpr unsigned int kuLocalisationBlueprintType = 0xC3A7DA40u;
    // The online configuration blueprint (type and name) and its string
    // parameter holding the more-games page's address.
    static constexpr unsigned int kuOnlineConfigBlueprint = 0xBDAD96AEu;
    static constexpr unsigned int kuMoreGamesAddressParameter = 0xB41C2563u;

    // Open flags.
    static constexpr unsigned int kuOpenWithoutFocus = 1;
    static constexpr unsigned int kuOpenRecordBackLink = 2;
    static constexpr unsigned int kuOpenCloseAllFirst = 4;

    // 0: 0 x 0, 1: 960 x 640, 2: 1280 x 720; any other value keeps the
    // menu system's virtual resolution.
    enum VirtualResolution : unsigned int
    {
        eRESOLUTION_NONE = 0,
        eRESOLUTION_960x640 = 1,
        eRESOLUTION_1280x720 = 2,
        eRESOLUTION_KEEP = 3,
    };

    // -- Life cycle ---------------------------------------------------------
    // The queued page's frame step (when the begin-frame step exists and the
    // step is not there yet) and the menu prerequisite check.
    static void Initialise();
    // The 26 commands.
    static void AddConsoleCmdsAndVars();
    // The step and the prerequisite type go; the queued request is cleared.
    static void Shutdown();

    // -- Pages ----------------------------------------------------------------
    // True when the page was opened. A close-all and a resolution change stay
    // when the open fails.
    static bool OpenMenuPage(unsigned int uPageHash, unsigned int uOpenFlags, VirtualResolution eResolution,
                             unsigned int uBackPageHash, unsigned int uWidgetHash);
    // Closes the open pages of one render priority (every priority when
    // negative) but the kept page, whose opening waits behind the first page
    // closed. True when any page was closed.
    static bool CloseAllMenuPages(int iRenderPriority, unsigned int uKeepPageHash);
    // Replaces any queued request.
    static void QueueMenuPage(unsigned int uPageHash, unsigned int uOpenFlags, VirtualResolution eResolution,
                              unsigned int uBackPageHash);
    // Frame step: the queued page opens once no open page has a render
    // priority from its own to 699; a page id naming no page is dropped.
    static void UpdateQueuedMenuPages();
    // The queued request's page id (0: none).
    static unsigned int GetQueuedMenuPage();

    // Prerequisite callback: the numbered "<prefix>IsMenuOpen" parameters
    // (one page open and settled, when any is given) and "<prefix>IsMenuClosed"
    // (none open, a closing page counting as open).
    static bool CheckPrerequisites(Tolva_Blueprint const* pxBlueprint, unsigned int uPrefixHash);

    // -- Icons (true when a description went to the population callback) -----
    static bool PopulateIconFromHash(unsigned int uIconHash);
    static bool PopulateIconFromBlueprint(Tolva_Blueprint const& rxBlueprint, unsigned int uParameterHash);
    static bool PopulateIconFromBlueprint(unsigned int uBlueprintTypeHash, unsigned int uBlueprintHash,
                                          unsigned int uParameterHash);
    static bool PopulateListBoxEntryIconFromHash(unsigned int uIconHash);
    static bool PopulateListBoxEntryIconFromBlueprint(Tolva_Blueprint const& rxBlueprint, unsigned int uParameterHash);
    static bool PopulateListBoxEntryIconFromBlueprint(unsigned int uBlueprintTypeHash, unsigned int uBlueprintHash,
                                                      unsigned int uParameterHash);
    // The icon for the current language from the localisation blueprint.
    static bool PopulateLocalisedIcon(unsigned int uNameHash);
    static bool PopulateLocalisedIcon(char const* szName);
    // The description of a texture (first) or tile with that hash.
    static bool BuildIconDescription(unsigned int uIconHash, Tolva_GUIMenu_ImageDesc& rxOut);

    // -- Command bodies -----------------------------------------------------
    static bool GuiHack_OpenMenu(char const* szPage);
    static bool GuiHack_OpenMenu_PlusClose(char const* szPage);
    static bool GuiHack_OpenMenu_PlusBackLink(char const* szPage);
    static bool GuiHack_OpenMenu_PlusCloseAndBackLink(char const* szPage);
    static bool GuiHack_CloseMenu();
    static bool GuiHack_CloseAllMenus();
    // Print "1" or "0"; answer false.
    static bool ListBox_IsOdd(int iValue);
    static bool ListBox_IsEven(int iValue);
    // The list box with that local name below the population object's page:
    // "1" when its scroll target is above 0.1 (start), or below its max
    // display offset less 0.1 (end); "0" when there is no such list box.
    static bool ListBox_CanScrollTowardsStart(char const* szName);
    static bool ListBox_CanScrollTowardsEnd(char const* szName);
    // Strict comparisons with the viewport's size in pixels; print "1"/"0".
    static bool Screen_Width_GreaterThan(int iValue);
    static bool Screen_Width_LessThan(int iValue);
    static bool Screen_Height_GreaterThan(int iValue);
    static bool Screen_Height_LessThan(int iValue);
    static bool Screen_AspectRatio_GreaterThan(float fValue);
    static bool Screen_AspectRatio_LessThan(float fValue);
    // Names separated by spaces or commas; replaces the set.
    static bool LinkedListboxes_Set(char const* szList);
    // Gives every other linked list box (on the population object's page)
    // the index; a sync from inside a sync returns at once.
    static bool LinkedListboxes_Sync(int iIndex);
    // The linked names' hashes, in the order given.
    static Tolva_Collection_LinkedList<unsigned int> const& GetLinkedListboxes();
    // "<name> <value>": an int (decimal or 0x hexadecimal), else a float,
    // else the text.
    static bool SetGUICustomVar(char const* szText);
    static bool GetGUICustomVar(char const* szName);
    static bool GUICustomVarExists(char const* szName);
    static bool RemoveGUICustomVar(char const* szName);
    static bool RemoveAllGUICustomVar();
    // Null when no variable has that name's hash.
    static Tolva_Value const* FindGUICustomVar(unsigned int uNameHash);
    static unsigned int GetGUICustomVarCount();
    static bool GuiMenu_PopulateCanDisplayMoreGames();
    static bool GuiMenu_DisplayMoreGames();

    // -- Formatting (wide output into a caller's buffer of capacity characters,
    //    always terminated) ------------------------------------------------
    static Tolva_String TolvaValueToString(Tolva_Value const& rxValue);
    static void PrintTolvaValue(Tolva_Value const& rxValue, wchar_t const* wszFormat, wchar_t* wszBuffer, int iCapacity);
    static void PrintTolvaAnyType(Tolva_Any_Type const& rxValue, wchar_t const* wszFormat, wchar_t* wszBuffer,
                                  int iCapacity);
    // Both blueprints' parameter (parents searched) of one type, int or
    // float: out = a - b.
    static bool GetBlueprintParameterComparsion(Tolva_Blueprint const& rxA, Tolva_Blueprint const& rxB,
                                                unsigned int uParameterHash, Tolva_Value& rxOut);
    // "0" when there is no difference to print.
    static void PrintBlueprintParameterComparison(Tolva_Blueprint const& rxA, Tolva_Blueprint const& rxB,
                                                  unsigned int uParameterHash, wchar_t const* wszFormat,
                                                  wchar_t* wszBuffer, int iCapacity);

    // Times, printed as one console line: the caller's format, else the
    // localised one, else the default ("26h00m05s", "3m", "42s", "07.25").
    // Hours are days * 24 + hours, kept in 8 bits.
    static void PrintTimeToConsole(Tolva_Time const& rxTime, wchar_t const* wszFormat);
    static void PrintTimeToConsole_H(Tolva_Time const& rxTime, wchar_t const* wszFormat);
    static void PrintTimeToConsole_HM(Tolva_Time const& rxTime, wchar_t const* wszFormat);
    static void PrintTimeToConsole_HMS(Tolva_Time const& rxTime, wchar_t const* wszFormat);
    static void PrintTimeToConsole_M(Tolva_Time const& rxTime, wchar_t const* wszFormat);
    static void PrintTimeToConsole_MS(Tolva_Time const& rxTime, wchar_t const* wszFormat);
    static void PrintTimeToConsole_S(Tolva_Time const& rxTime, wchar_t const* wszFormat);
    static void PrintTimeToConsole(unsigned int uMinutes, unsigned int uSeconds, unsigned int uMilliseconds,
                                   wchar_t const* wszFormat);
    static void PrintTimeToConsole_Ss(unsigned int uMinutes, unsigned int uSeconds, unsigned int uMilliseconds,
                                      wchar_t const* wszFormat);
    static void PrintTimeToConsole_MSs(unsigned int uMinutes, unsigned int uSeconds, unsigned int uMilliseconds,
                                       wchar_t const* wszFormat);

    // Every occurrence of the token replaced by the text, in one pass (a
    // replacement holding the token is not searched again); the result is
    // cut to the capacity. An empty token changes nothing.
    static void ReplaceTokensInString(wchar_t* wszBuffer, int iCapacity, Tolva_String const& rxToken,
                                      wchar_t const* wszReplacement);
    template <typename T>
    static void ReplaceTokensInString(T* pxBuffer, int iCapacity, Tolva_String const& rxToken, Tolva_Value const& rxValue);
    // UTF-8 to wide (bounded), or a bounded copy.
    template <typename T>
    static void ConvertFromTolvaString(T* pxBuffer, unsigned int uCapacity, Tolva_String const& rxText);

    // The population object's localised text (a text element with a text
    // id), else the fallback. With a required part the text must hold it and
    // have the same conversions, else the fallback.
    static wchar_t const* GetFormatStringFromGUI(wchar_t const* wszFallback, wchar_t const* wszRequired);
    // Whether a wide format's conversions are exactly these kinds, in order:
    // 'i' an integer, 'f' a floating value, 's' a wide text, 'S' a narrow
    // text ("%ls" too). Widths and precisions are allowed; '*', other length
    // modifiers and any other conversion are not.
    static bool FormatHasConversions(wchar_t const* wszFormat, char const* szKinds);

    // -- Screen space and custom elements --------------------------------------
    // (x - 0.5, y - 0.5) of the projection; a point behind the camera is
    // mirrored through the centre.
    static void CalculateNormalisedScreenSpacePosition(Tolva_Vector_3 const& rxWorld, Tolva_Vector_2& rxOut);
    // With camera 0 current; true (out in pixels) when the projection holds
    // and the point is not behind the camera.
    static bool CalculateScreenSpacePosition(Tolva_Vector_3 const& rxWorld, Tolva_Vector_2& rxOut);
    // Where the line from the centre through a centred position outside the
    // screen meets the screen edge. The centre itself gives (0, 0.5).
    static Tolva_Vector_2 CalculateEdgeOfScreenPosition(Tolva_Vector_2 const& rxPosition);
    static void CustomRenderElement(Tolva_GUIMenu_Element_Custom* pxElement, Tolva_Vector_2 const& rxPosition);
    static void CustomRenderElement_Centred(Tolva_GUIMenu_Element_Custom* pxElement, Tolva_Vector_2 const& rxSize,
                                            Tolva_Vector_2 const& rxPosition);
    static void CustomRenderElement_Centred(Tolva_GUIMenu_Element_Custom* pxElement, Tolva_Vector_2 const& rxPosition);

    static unsigned int CreateInputDependentHash(unsigned int uHash) { return uHash; }
    static void RenderDebugCustomVarInfo() {}

    // Tests: no queued page, no linked list boxes, no custom variables.
    static void Test_Reset();
};

template <>
void Shared_GUIMenu_Utils::ReplaceTokensInString<wchar_t>(wchar_t* pxBuffer, int iCapacity, Tolva_String const& rxToken,
                                                          Tolva_Value const& rxValue);
template <>
void Shared_GUIMenu_Utils::ConvertFromTolvaString<wchar_t>(wchar_t* pxBuffer, unsigned int uCapacity,
                                                           Tolva_String const& rxText);
template <>
void Shared_GUIMenu_Utils::ConvertFromTolvaString<char>(char* pxBuffer, unsigned int uCapacity, Tolva_String const& rxText);
