/*
 * Keeps localised strings in pages, each a fixed-size hash table with its own character storage,
 * and finds them by page hash and string hash. A page is sized when built, filled through
 * AllocateChars and AddString, and then handed to StorePage, which owns it from that call on. A
 * lookup goes through the shared page container to one page's bucket chain, and the override table
 * decides which related pages are tried before and after it. The returned pointers lead into page
 * storage, so they must not be kept once a page is replaced or Shutdown has run.
 */
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_LocalisedTextID.h"
#include "Tolva/Independent/Input/Tolva_Input.h"

#include <new>

Tolva_ResourceSet<Tolva_HashedLocalisedText_Page, unsigned int, 4u> Tolva_HashedLocalisedText::s_xPageContainer;
Tolva_HashedLocalisedText::OverridePair Tolva_HashedLocalisedText::s_axOverrides[kuMaxPageOverrides] = {};
unsigned int Tolva_HashedLocalisedText::s_uNumOverrides = 0;

namespace Tolva_HashedLocalisedText_Local
{
namespace
{
// Shared answer for failed lookups; being static, it stays valid after every page is gone.
wchar_t const kwcEmpty[1] = {0};
} // namespace
} // namespace Tolva_HashedLocalisedText_Local

// A negative capacity counts as 0. A failed allocation throws nothing and leaves its pointer null,
// so callers have to test IsValid() before filling the page.
Tolva_HashedLocalisedText_Page::Tolva_HashedLocalisedText_Page(int iCapacity, unsigned int uNumChars)
    : m_iCapacity(iCapacity > 0 ? iCapacity : 0), m_uNumChars(uNumChars)
{
    m_uNumBuckets = 1;
    // The count must be a power of two because lookups mask with count - 1. Capacity 5 gives 8
    // buckets, so hash 13 lands in bucket 13 & 7 = 5.
    while (m_uNumBuckets < static_cast<unsigned int>(m_iCapacity) && m_uNumBuckets < 0x80000000u)
        m_uNumBuckets <<= 1;
    m_pxNodes = new (std::nothrow) Node[m_iCapacity ? m_iCapacity : 1];
    // The trailing () nulls every bucket head, which the chain walk needs as its end mark. The
    // nodes above stay uninitialised and may only be read below m_iCount.
    m_pxBuckets = new (std::nothrow) Node*[m_uNumBuckets]();
    if (m_uNumChars)
        m_pwcChars = new (std::nothrow) wchar_t[m_uNumChars];
}

// Frees only the page's own arrays; a string added from storage elsewhere is left to its owner.
Tolva_HashedLocalisedText_Page::~Tolva_HashedLocalisedText_Page()
{
    delete[] m_pxNodes;
    delete[] m_pxBuckets;
    delete[] m_pwcChars;
}

wchar_t* Tolva_HashedLocalisedText_Page::AllocateChars(unsigned int uCount)
{
    // Used never exceeds the total, so this subtraction cannot wrap, whereas adding a huge uCount
    // to the used count could. With 10 characters and 7 used, a request for 3 succeeds and one for
    // 4 gives null.
    if (!m_pwcChars || uCount > m_uNumChars - m_uUsedChars)
        return nullptr;
    wchar_t* pwc = m_pwcChars + m_uUsedChars;
    m_uUsedChars += uCount;
    return pwc;
}

void Tolva_HashedLocalisedText_Page::AddString(unsigned int uHash, wchar_t const* pwcString)
{
    if (!IsValid() || m_iCount >= m_iCapacity)
        return;
    Node& rxNode = m_pxNodes[m_iCount++];
    Node*& rpxHead = m_pxBuckets[uHash & (m_uNumBuckets - 1)];
    // Linking at the head makes the newest duplicate the one found first. The older node keeps its
    // index and still counts in GetCount(). Node addresses stay valid because the array never
    // grows.
    rxNode = Node{uHash, pwcString, rpxHead};
    rpxHead = &rxNode;
}

Tolva_HashedLocalisedText_Page::Node const* Tolva_HashedLocalisedText_Page::GetNodeByHash(unsigned int uHash) const
{
    if (!m_pxBuckets)
        return nullptr;
    for (Node const* pxNode = m_pxBuckets[uHash & (m_uNumBuckets - 1)]; pxNode; pxNode = pxNode->m_pxNext)
        if (pxNode->m_uHash == uHash)
            return pxNode;
    return nullptr;
}

wchar_t const* Tolva_HashedLocalisedText_Page::GetString(unsigned int uHash, bool) const
{
    // Hash 0 means "no string" and is refused before the table is searched.
    if (!uHash)
        return nullptr;
    Node const* pxNode = GetNodeByHash(uHash);
    return pxNode ? pxNode->m_pwcString : nullptr;
}

wchar_t const* Tolva_HashedLocalisedText_Page::GetStringByIndex(unsigned int uIndex) const
{
    return uIndex < static_cast<unsigned int>(m_iCount) ? m_pxNodes[uIndex].m_pwcString : nullptr;
}

// ---------------------------------------------------------------------------

void Tolva_HashedLocalisedText::Initialise()
{
    AddPageOverride(0xB297FA42u, 0x4A0CB78Eu);
    RegisterHandlers();
}

void Tolva_HashedLocalisedText::RegisterHandlers()
{
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(Tolva_Chunk_HashedLocalisedText::kuChunkID,
                                                         &Tolva_Chunk_HashedLocalisedText::Process);
}

// The override pairs stay in their table, so the duplicate test in AddPageOverride is what keeps a
// later Initialise from using up more entries.
void Tolva_HashedLocalisedText::Shutdown()
{
    s_xPageContainer.DestroyAllResourceBanks();
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(Tolva_Chunk_HashedLocalisedText::kuChunkID, nullptr);
}

void Tolva_HashedLocalisedText::AddPageOverride(unsigned int uOverridden, unsigned int uOverriding)
{
    for (unsigned int u = 0; u < s_uNumOverrides; ++u)
        if (s_axOverrides[u].m_uOverridden == uOverridden && s_axOverrides[u].m_uOverriding == uOverriding)
            return; // a second initialisation adds nothing
    // Pairs beyond the limit are dropped silently. Insertion order matters, since both searches
    // below run from the first pair.
    if (s_uNumOverrides < kuMaxPageOverrides)
        s_axOverrides[s_uNumOverrides++] = {uOverridden, uOverriding};
}

Tolva_HashedLocalisedText_Page* Tolva_HashedLocalisedText::GetPageOverriddenBy(unsigned int uPage)
{
    // The first matching pair settles the result, even when its page is not loaded;
    // GetOverridePage instead goes on to later pairs until it finds a loaded page.
    for (unsigned int u = 0; u < s_uNumOverrides; ++u)
        if (s_axOverrides[u].m_uOverriding == uPage)
            return s_xPageContainer.GetResource(s_axOverrides[u].m_uOverridden);
    return nullptr;
}

Tolva_HashedLocalisedText_Page* Tolva_HashedLocalisedText::GetOverridePage(unsigned int uPage)
{
    for (unsigned int u = 0; u < s_uNumOverrides; ++u)
        if (s_axOverrides[u].m_uOverridden == uPage)
            if (Tolva_HashedLocalisedText_Page* pxPage = s_xPageContainer.GetResource(s_axOverrides[u].m_uOverriding))
                return pxPage;
    return nullptr;
}

wchar_t const* Tolva_HashedLocalisedText::GetString(Tolva_LocalisedTextID const& rxID)
{
    return GetString(rxID.m_uPageHash, rxID.m_uStringHash);
}

wchar_t const* Tolva_HashedLocalisedText::GetString(unsigned int uPage, unsigned int uString)
{
    using Tolva_HashedLocalisedText_Local::kwcEmpty;
    if (!uPage || !uString)
        return kwcEmpty;
    Tolva_HashedLocalisedText_Page const* pxTouch = s_xPageContainer.GetResource(kuTouchPageHash);
    // The switch happens only if the touch page holds this string, so text without a touch variant
    // still comes from the page asked for. The steps below then work with the touch page's own
    // overrides.
    if (pxTouch && Tolva_Input::IsLastInputDeviceTouch() && pxTouch->IsValidString(uString))
        uPage = kuTouchPageHash;
    // An overriding page's text comes first (looked up, not copied into this
    // page, so nothing points into a page after its bank has gone).
    if (Tolva_HashedLocalisedText_Page const* pxOverride = GetOverridePage(uPage))
        if (wchar_t const* pwc = pxOverride->GetString(uString))
            return pwc;
    // With only the pair from Initialise, a request for page 0xB297FA42 tries 0x4A0CB78E first and
    // then this page. A request for 0x4A0CB78E finds no overriding page, starts here and falls
    // back to 0xB297FA42. Overrides are followed one level, not chained.
    if (Tolva_HashedLocalisedText_Page const* pxPage = s_xPageContainer.GetResource(uPage))
        if (wchar_t const* pwc = pxPage->GetString(uString))
            return pwc;
    if (Tolva_HashedLocalisedText_Page const* pxOverridden = GetPageOverriddenBy(uPage))
        if (wchar_t const* pwc = pxOverridden->GetString(uString))
            return pwc;
    return kwcEmpty;
}

// Tests the page and its override relations but not the touch page, so the answer does not depend
// on the input device.
bool Tolva_HashedLocalisedText::IsValidString(unsigned int uPage, unsigned int uString)
{
    Tolva_HashedLocalisedText_Page const* pxPage = s_xPageContainer.GetResource(uPage);
    Tolva_HashedLocalisedText_Page const* pxOverride = GetOverridePage(uPage);
    Tolva_HashedLocalisedText_Page const* pxOverridden = GetPageOverriddenBy(uPage);
    return (pxPage && pxPage->IsValidString(uString)) || (pxOverride && pxOverride->IsValidString(uString)) ||
           (pxOverridden && pxOverridden->IsValidString(uString));
}

// Indexes follow the order of AddString calls. Overrides are not consulted, and a missing page or
// index gives null, not the empty string.
wchar_t const* Tolva_HashedLocalisedText::GetStringByIndex(unsigned int uPage, unsigned int uIndex)
{
    Tolva_HashedLocalisedText_Page const* pxPage = s_xPageContainer.GetResource(uPage);
    return pxPage ? pxPage->GetStringByIndex(uIndex) : nullptr;
}

unsigned int Tolva_HashedLocalisedText::GetNumberOfStrings(unsigned int uPage)
{
    Tolva_HashedLocalisedText_Page const* pxPage = s_xPageContainer.GetResource(uPage);
    return pxPage ? static_cast<unsigned int>(pxPage->GetCount()) : 0u;
}

bool Tolva_HashedLocalisedText::StorePage(unsigned int uHash, Tolva_HashedLocalisedText_Page* pxPage, bool bReplace)
{
    if (!pxPage)
        return false;
    if (bReplace)
    {
        // When no page of that hash is loaded there is nothing to replace, and the new page is
        // added below like any other.
        if (Tolva_HashedLocalisedText_Page* pxOld = s_xPageContainer.ReplaceResource(uHash, pxPage))
        {
            delete pxOld;
            return true;
        }
    }
    if (!s_xPageContainer.AddResource(uHash, pxPage))
    {
        // The page was not taken, so it is destroyed here; after a false result the caller must
        // not touch or delete it.
        delete pxPage;
        return false;
    }
    return true;
}

wchar_t const* Tolva_HashedLocalisedText::FindStringOnAnyPage(unsigned int uString)
{
    wchar_t const* pwcFound = nullptr;
    s_xPageContainer.ForEachResource([&](unsigned int, Tolva_HashedLocalisedText_Page const* pxPage) {
        if (pxPage && pxPage->IsValidString(uString))
            pwcFound = pxPage->GetString(uString);
        // The walk goes on only while nothing has been found, which keeps a later page from
        // overwriting the first hit.
        return pwcFound == nullptr;
    });
    return pwcFound;
}

TOLVA_CATALOGUE_CHUNK_HANDLERS(Tolva_HashedLocalisedText::RegisterHandlers);
