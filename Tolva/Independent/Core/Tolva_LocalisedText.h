#pragma once
// Tolva_LocalisedText: the language list and the current language.
//
// Languages are numbered 0 to 31 (Tolva_LocalisedText_Language); each has a
// two-letter code ("en", "fr", "ge", ...) and a name ("english", ...). The
// current language is the console variable "GUIMenu.CurrentLanguage"; pages
// of localised text ("HTXT" chunks, Tolva_HashedLocalisedText) in another
// language are not loaded. The user's language comes from the platform
// (Platform_GetUserLanguage: the first preferred language of the system).
//
//   Tolva_LocalisedText::Initialise(Tolva_LocalisedText::GetUserLanguage());
//
// Threads: the main thread; the current language is read by the loading thread
// while a load runs (it changes only while idle).

enum Tolva_LocalisedText_Language : unsigned int
{
    TOLVA_LANGUAGE_ENGLISH = 0,
    TOLVA_LANGUAGE_FRENCH = 1,
    TOLVA_LANGUAGE_GERMAN = 2,
    TOLVA_LANGUAGE_ITALIAN = 3,
    TOLVA_LANGUAGE_SPANISH = 4,
    TOLVA_LANGUAGE_RUSSIAN = 5,
    TOLVA_LANGUAGE_AMERICAN = 6,
    TOLVA_LANGUAGE_JAPANESE = 7,
    TOLVA_LANGUAGE_DUTCH = 8,
    TOLVA_LANGUAGE_PORTUGUESE = 9,
    TOLVA_LANGUAGE_CHINESE_SIMPLIFIED = 15,
    TOLVA_LANGUAGE_CHINESE_TRADITIONAL = 16,
    TOLVA_LANGUAGE_KOREAN = 17,
    TOLVA_LANGUAGE_UNUSED = 24,
    TOLVA_LANGUAGE_COUNT = 32,
};

class Tolva_LocalisedText
{
public:
    // Sets the current language and publishes "GUIMenu.CurrentLanguage" (0 to 31).
    static void Initialise(unsigned int uLanguage);
    static void Shutdown();

    static unsigned int GetCurrentLanguage() { return g_uCurrentLanguage; }
    static Tolva_LocalisedText_Language GetUserLanguage() { return Platform_GetUserLanguage(); }
    static char const* GetTwoCharCodeForCurLang() { return GetTwoCharCodeForLang(static_cast<Tolva_LocalisedText_Language>(g_uCurrentLanguage)); }
    static char const* GetTwoCharCodeForLang(Tolva_LocalisedText_Language eLanguage);
    static char const* GetNameForCurLang() { return GetNameForLang(static_cast<Tolva_LocalisedText_Language>(g_uCurrentLanguage)); }
    static char const* GetNameForLang(Tolva_LocalisedText_Language eLanguage);
    static char const* const* GetLanguageNames();
    // The first language whose code equals szCode exactly; English when none does.
    static Tolva_LocalisedText_Language GetLangFromTwoCharCode(char const* szCode);

    // Platform half: the system's first preferred language (English when it
    // names none), through Platform_ConvertTwoCharCode.
    static Tolva_LocalisedText_Language Platform_GetUserLanguage();
    // The first two characters of a platform language identifier as this
    // engine's code ("de..." -> "ge", "zh..." -> "ct" for the script "Hant",
    // else "cs", ...); szScriptCode may be null. pcOut receives 3 characters.
    static void Platform_ConvertTwoCharCode(char const* szIdentifier, char const* szScriptCode, char* pcOut);

    static unsigned int g_uCurrentLanguage;
};
