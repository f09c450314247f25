#pragma once
// Tolva_HashedLocalisedText: pages of localised strings found by two name
// hashes, the page's and the string's (a Tolva_LocalisedTextID).
//
// Pages arrive in "HTXT" chunks (Tolva_Chunk_HashedLocalisedText), one page
// per chunk, in the current language only, and belong to the resource banks
// that loaded them. GetString never answers null: a missing page or string
// gives the empty string.
//
//   wchar_t const* pwcTitle = Tolva_HashedLocalisedText::GetString(xTitleID);
//
// Page overrides: a pair (overridden, overriding) lets a later page supply
// strings of an earlier one. While the overriding page is loaded, lookups in
// the overridden page find its strings of the same hashes first; lookups in
// the overriding page fall back to the overridden page. At most 6 pairs.
//
// The touch page (0x0696DF3F) holds touch-screen variants of other pages'
// strings, used while the last input device is a touch screen.
//
// Threads: the thread that loads archives (the loader's) fills these during a
// load and the main thread reads them once it has completed; nothing here is
// locked.
#include "Tolva/Independent/Core/Resources/Tolva_ResourceSet.h"

struct Tolva_LocalisedTextID;

class Tolva_HashedLocalisedText_Page
{
public:
    struct Node
    {
        unsigned int m_uHash;
        wchar_t const* m_pwcString;
        Node* m_pxNext; // next in its bucket
    };

    // Room for iCapacity strings and uNumChars characters (all strings of the
    // page, terminators included). IsValid() is false when memory ran out.
    Tolva_HashedLocalisedText_Page(int iCapacity, unsigned int uNumChars);
    virtual ~Tolva_HashedLocalisedText_Page();
    Tolva_HashedLocalisedText_Page(Tolva_HashedLocalisedText_Page const&) = delete;
    Tolva_HashedLocalisedText_Page& operator=(Tolva_HashedLocalisedText_Page const&) = delete;

    bool IsValid() const { return m_pxNodes && m_pxBuckets && (m_pwcChars || !m_uNumChars); }
    // The next uCount characters of the page's storage; null when fewer remain.
    wchar_t* AllocateChars(unsigned int uCount);
    // Adds a string (kept by pointer; normally in this page's storage). A
    // later string with the same hash hides an earlier one. Nothing is added
    // when the page is full.
    void AddString(unsigned int uHash, wchar_t const* pwcString);

    wchar_t const* GetString(unsigned int uHash, bool bUnused = false) const;
    bool IsValidString(unsigned int uHash) const { return GetNodeByHash(uHash) != nullptr; }
    wchar_t const* GetStringByIndex(unsigned int uIndex) const;
    Node const* GetNodeByHash(unsigned int uHash) const;
    int GetCount() const { return m_iCount; }
    int GetCapacity() const { return m_iCapacity; }

private:
    int m_iCapacity = 0;
    int m_iCount = 0;
    Node* m_pxNodes = nullptr;
    Node** m_pxBuckets = nullptr;
    unsigned int m_uNumBuckets = 0;
    wchar_t* m_pwcChars = nullptr;
    unsigned int m_uNumChars = 0;
    unsigned int m_uUsedChars = 0;
};

class Tolva_HashedLocalisedText
{
public:
    static constexpr unsigned int kuMaxPageOverrides = 6;
    static constexpr unsigned int kuTouchPageHash = 0x0696DF3Fu;

    static void Initialise();
    // The "HTXT" chunk handler (Initialise registers it).
    static void RegisterHandlers();
    static void Shutdown();
    static void AddPageOverride(unsigned int uOverridden, unsigned int uOverriding);

    static wchar_t const* GetString(Tolva_LocalisedTextID const& rxID);
    static wchar_t const* GetString(unsigned int uPage, unsigned int uString);
    static bool IsValidString(unsigned int uPage, unsigned int uString);
    static wchar_t const* GetStringByIndex(unsigned int uPage, unsigned int uIndex);
    static unsigned int GetNumberOfStrings(unsigned int uPage);
    static Tolva_HashedLocalisedText_Page* GetPage(unsigned int uPage) { return s_xPageContainer.GetResource(uPage); }
    static unsigned int GetNumberOfPages() { return s_xPageContainer.GetNumEntries(); }
    // The string from the first loaded page (in the store's bucket order)
    // that holds it; null when none does.
    static wchar_t const* FindStringOnAnyPage(unsigned int uString);
    static unsigned int GetBankMask(unsigned int uPage) { return s_xPageContainer.GetBankMask(uPage); }

    // The loaded page that uPage overrides (first pair naming uPage as overriding).
    static Tolva_HashedLocalisedText_Page* GetPageOverriddenBy(unsigned int uPage);
    // The first loaded page that overrides uPage.
    static Tolva_HashedLocalisedText_Page* GetOverridePage(unsigned int uPage);

    // Takes ownership of the page. With bReplace a loaded page of that hash is
    // destroyed and the new one takes its place; otherwise a loaded page only
    // gains the current bank and the new one is destroyed. False for null.
    static bool StorePage(unsigned int uHash, Tolva_HashedLocalisedText_Page* pxPage, bool bReplace);

private:
    struct OverridePair
    {
        unsigned int m_uOverridden;
        unsigned int m_uOverriding;
    };
    static Tolva_ResourceSet<Tolva_HashedLocalisedText_Page, unsigned int, 4u> s_xPageContainer;
    static OverridePair s_axOverrides[kuMaxPageOverrides];
    static unsigned int s_uNumOverrides;
};
