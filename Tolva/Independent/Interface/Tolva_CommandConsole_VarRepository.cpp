// The variable registry: typed variables bound to caller-owned storage.
#include "Tolva/Independent/Collections/Tolva_HashTable.h"
#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Core/Tolva_WideString.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Internal.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_CmdList.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Restrictions.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_VarRepository.h"

#include <cstring>
#include <new>

namespace Tolva_CommandConsole_VarRepository_Local
{
namespace
{
    // Keeps each console variable in two structures at once: a table keyed by name hash for
    // lookup, and a linked list sorted by name for walks and prefix removal. AddVar packs storage
    // and bounds and passes them to Add, which checks them, stamps the record and links it into
    // both. Every write here, typed or textual, ends in one SetValue that parses, checks the
    // range, stores into the caller's memory and raises the change flag. The records own their
    // name and help text but never the storage, which must outlive the registration.
    char g_acEmptyHelpText[1] = {0};

    Tolva_HashTable<Tolva_CommandConsole_VarRepository::Var> g_xVarTree;

    typedef Tolva_CommandConsole_VarRepository::Var Var;

    // Leaves s_uVersionCount alone; Shutdown raises it itself, while Initialise does not.
    void DeleteAll()
    {
        // The table goes first, so that it never names a record the loop below has already
        // destroyed.
        Tolva_CommandConsole_Internal::ResetTable(g_xVarTree);
        while (Tolva_CommandConsole_VarRepository::s_pxRoot)
            delete Tolva_CommandConsole_VarRepository::s_pxRoot;   // unlinks itself
    }

    // Takes the variable out of the table and destroys it (its destructor
    // unlinks it). Nothing happens unless the table holds this very record.
    bool Unregister(Var* pxVar)
    {
        // The hash is worked out from the record's own name, so it has to be taken before the
        // delete frees that name. Comparing the found pointer, not just testing it for null, keeps
        // another record under the same hash from being erased.
        unsigned int const uHash = Tolva_CommandConsole::GetNameHash(pxVar->m_wszName);
        if (g_xVarTree.Find(uHash) != pxVar)
            return false;
        g_xVarTree.Erase(uHash);
        ++Tolva_CommandConsole_VarRepository::s_uVersionCount;
        delete pxVar;
        return true;
    }

    // Only reports; the caller marks the text as refused and leaves the old value in place.
    void PrintCouldNotSet(wchar_t const* wszType, Var const* pxVar, wchar_t const* wszReason)
    {
        Tolva_CommandConsole::Printf(L"Could not set %s variable '%s' because value specified was %s.", wszType,
                                     pxVar->m_wszName, wszReason);
    }

    // Typed writes format their value and go through the text path. Wide
    // enough for any float in "%f" form (up to 39 integer digits).
    constexpr unsigned int kuValueTextSize = 64;

    // Folds SetValue's two answers into one: true needs a variable that exists, is writable and
    // accepted the text. SetValue leaves bAccepted untouched when it returns early, hence the
    // false it starts with.
    bool SetFromText(char const* szName, wchar_t const* wszText)
    {
        bool bAccepted = false;
        return Tolva_CommandConsole_VarRepository::SetValue(szName, wszText, &bAccepted) && bAccepted;
    }
} // namespace
}

// -- Records -----------------------------------------------------------------

Tolva_CommandConsole::VarBase Tolva_CommandConsole::VarBase::s_xDummy(true,
                                                                      Tolva_CommandConsole_VarRepository_Local::g_acEmptyHelpText);

// The first non-null text wins and later calls change nothing. The record keeps its own copy,
// which ~Var frees. Returning the record lets the call be chained straight onto AddVar, which
// hands back a usable object even when registration fails.
Tolva_CommandConsole::VarBase* Tolva_CommandConsole::VarBase::SetHelpText(char const* szHelpText)
{
    if (!m_szHelpText && szHelpText)
        m_szHelpText = Tolva_StringUtil::Duplicate(szHelpText);
    return this;
}

Tolva_CommandConsole_VarRepository::Var::~Var()
{
    // Walking the links rather than the records lets the head be removed like any other entry. A
    // record that was never linked, as when Add gives up halfway, is simply not found and the walk
    // ends at null.
    for (Var** ppxLink = &s_pxRoot; *ppxLink; ppxLink = &(*ppxLink)->m_pxNext)
    {
        if (*ppxLink == this)
        {
            *ppxLink = m_pxNext;
            break;
        }
    }
    delete[] m_wszName;
    delete[] m_szHelpText;
}

// The SetData overloads point a variable at other storage. They refuse null and a type that
// differs from the registered one, and leave the bounds, the new storage's contents and the change
// flag as they are, so a value already out of range stays until the next accepted write.
bool Tolva_CommandConsole_VarRepository::Var::SetData(bool* pbData)
{
    if (m_eType != eTYPE_BOOL || !pbData)
        return false;
    m_xData.m_pvData = pbData;
    return true;
}

bool Tolva_CommandConsole_VarRepository::Var::SetData(int* piData)
{
    if (m_eType != eTYPE_INT || !piData)
        return false;
    m_xData.m_pvData = piData;
    return true;
}

// Signed and unsigned storage share eTYPE_INT: the record doesn't remember which it was given, and
// reads and writes go through an int pointer in both cases.
bool Tolva_CommandConsole_VarRepository::Var::SetData(unsigned int* puData)
{
    if (m_eType != eTYPE_INT || !puData)
        return false;
    m_xData.m_pvData = puData;
    return true;
}

bool Tolva_CommandConsole_VarRepository::Var::SetData(float* pfData)
{
    if (m_eType != eTYPE_FLOAT || !pfData)
        return false;
    m_xData.m_pvData = pfData;
    return true;
}

// The capacity given at registration stays in force, so the new buffer must hold at least that
// many characters, terminator included.
bool Tolva_CommandConsole_VarRepository::Var::SetData(wchar_t* pwcData)
{
    if (m_eType != eTYPE_WSTRING || !pwcData)
        return false;
    m_xData.m_pvData = pwcData;
    return true;
}

// -- The repository ----------------------------------------------------------

Tolva_CommandConsole_VarRepository::Var* Tolva_CommandConsole_VarRepository::s_pxRoot = nullptr;
// Goes up when a record is added or unregistered, and once more on Reset and Shutdown. Changing a
// value does not move it.
unsigned int Tolva_CommandConsole_VarRepository::s_uVersionCount = 0;
// Add calls this hook when a name is already taken, to let the present holder give it up. While it
// is null, a duplicate name is refused.
Tolva_CommandConsole_VarRepository::RemoveOwnedVarFunction Tolva_CommandConsole_VarRepository::s_pfnRemoveOwnedVar =
    nullptr;

void Tolva_CommandConsole_VarRepository::Initialise()
{
    Tolva_CommandConsole_VarRepository_Local::DeleteAll();
}

// Removes only the variables whose type equals the one given; the types are not treated as levels
// that include one another.
void Tolva_CommandConsole_VarRepository::Reset(Tolva_CommandConsole::REMOVE eRemoveType)
{
    Var* pxVar = s_pxRoot;
    while (pxVar)
    {
        // The next link is read first because Unregister deletes the record.
        Var* pxNext = pxVar->m_pxNext;
        if (pxVar->m_eRemoveType == eRemoveType)
            Tolva_CommandConsole_VarRepository_Local::Unregister(pxVar);
        pxVar = pxNext;
    }
    // Counted even when nothing matched, on top of the step each removal makes: a Reset that
    // removes three variables raises the count by four.
    ++s_uVersionCount;
}

void Tolva_CommandConsole_VarRepository::Shutdown()
{
    Tolva_CommandConsole_VarRepository_Local::DeleteAll();
    ++s_uVersionCount;
}

// Registers one variable. A refusal is answered with the shared dummy, never null, so callers can
// chain setters without a test; to learn whether it worked they must compare with the dummy or
// look the name up. The tests run before anything is allocated, and the record joins the list only
// after the table has taken it.
Tolva_CommandConsole::VarBase* Tolva_CommandConsole_VarRepository::Add(wchar_t const* wszName, Var::TYPE eType,
                                                                       Var::Data const& xData,
                                                                       Tolva_CommandConsole::REMOVE eRemoveType,
                                                                       bool bFailIfExists)
{
    using namespace Tolva_CommandConsole_VarRepository_Local;
    Tolva_CommandConsole::VarBase* const pxDummy = &Tolva_CommandConsole::VarBase::s_xDummy;
    // The registries exist only between EarlyInitialise and Shutdown.
    if (!Tolva_CommandConsole::s_bConsoleInitialised || !wszName || !wszName[0] || !xData.m_pvData)
        return pxDummy;
    // A string keeps its capacity in characters in the maximum. It must be at least 1, because
    // SetValue writes a terminator at index capacity - 1 when it cuts a long text.
    if (eType < Var::eTYPE_BOOL || eType > Var::eTYPE_WSTRING || (eType == Var::eTYPE_WSTRING && xData.m_xMaximum.i <= 0))
        return pxDummy;

    unsigned int const uHash = Tolva_CommandConsole::GetNameHash(wszName);
    // The hook's word is not enough: the name is looked up again after it returns, and the new
    // variable goes in only if the slot is really free.
    if (g_xVarTree.Find(uHash))
    {
        // Code-owned variables win over those a level entity registered;
        // entities themselves register with bFailIfExists.
        if (bFailIfExists || !s_pfnRemoveOwnedVar || !s_pfnRemoveOwnedVar(wszName, eType, xData, eRemoveType) ||
            g_xVarTree.Find(uHash))
            return pxDummy;
    }
    // Commands and variables share one set of names, so a name already used by a command is
    // refused.
    if (Tolva_CommandConsole_CmdList::Find(uHash))
        return pxDummy;

    Var* pxVar = new (std::nothrow) Var;
    if (!pxVar)
        return pxDummy;
    // The copy frees the caller from keeping the name alive. A failed copy is caught together with
    // a failed insert below.
    pxVar->m_wszName = Tolva_StringUtil::Duplicate(wszName);
    pxVar->m_eType = eType;
    pxVar->m_eRemoveType = eRemoveType;
    // The flags are taken from the scope open at this moment; scopes that open or end later do not
    // touch existing records.
    pxVar->m_uRestrictFlags = g_uRestrictFlags;
    pxVar->m_xData = xData;
    if (!pxVar->m_wszName || !g_xVarTree.Insert(uHash, pxVar))
    {
        // The record is not in the list yet, so its destructor only frees the name copy.
        delete pxVar;
        return pxDummy;
    }
    // Finds the first entry that does not sort before the new name, ignoring case. With Alpha and
    // Delta in the list, Camera passes Alpha, stops at Delta and is linked between them.
    Var** ppxLink = &s_pxRoot;
    while (*ppxLink && Tolva_wcsicmp((*ppxLink)->m_wszName, wszName) < 0)
        ppxLink = &(*ppxLink)->m_pxNext;
    pxVar->m_pxNext = *ppxLink;
    *ppxLink = pxVar;
    ++s_uVersionCount;
    return pxVar;
}

// Removes one variable by its full name, or with bPrefix every variable whose name starts with the
// text. Case is ignored in both. The result tells whether anything was removed; a null name
// removes nothing.
bool Tolva_CommandConsole_VarRepository::Remove(wchar_t const* wszName, bool bPrefix)
{
    if (!wszName)
        return false;
    if (!bPrefix)
    {
        // Unregister deletes the record the loop stands on, which works only because the function
        // returns at once and never reads its next link.
        for (Var* pxVar = s_pxRoot; pxVar; pxVar = pxVar->m_pxNext)
            if (Tolva_wcsicmp(pxVar->m_wszName, wszName) == 0)
                return Tolva_CommandConsole_VarRepository_Local::Unregister(pxVar);
        return false;
    }
    std::size_t const uLength = Tolva_wcslen(wszName);
    bool bRemoved = false;
    Var* pxVar = s_pxRoot;
    while (pxVar)
    {
        Var* pxNext = pxVar->m_pxNext;
        // An empty prefix matches every variable. The prefix Cam takes Camera.Speed and cam.fov
        // but leaves Ca.
        if (!uLength || Tolva_wcsnicmp(pxVar->m_wszName, wszName, uLength) == 0)
            bRemoved |= Tolva_CommandConsole_VarRepository_Local::Unregister(pxVar);
        pxVar = pxNext;
    }
    return bRemoved;
}

Tolva_CommandConsole_VarRepository::Var* Tolva_CommandConsole_VarRepository::Find(wchar_t const* wszName)
{
    return Find(Tolva_CommandConsole::GetNameHash(wszName));
}

Tolva_CommandConsole_VarRepository::Var* Tolva_CommandConsole_VarRepository::Find(char const* szName)
{
    return Find(Tolva_CommandConsole::GetNameHash(szName));
}

// The other overloads end here. A hash of zero counts as no name and is answered without touching
// the table.
Tolva_CommandConsole_VarRepository::Var* Tolva_CommandConsole_VarRepository::Find(unsigned int uNameHash)
{
    return uNameHash ? Tolva_CommandConsole_VarRepository_Local::g_xVarTree.Find(uNameHash) : nullptr;
}

// An unknown name also gives false, so false does not prove that the variable exists or can be
// written.
bool Tolva_CommandConsole_VarRepository::IsVarReadOnly(wchar_t const* wszName)
{
    Var const* pxVar = Find(wszName);
    return pxVar && pxVar->m_bReadOnly;
}

// -- Typed reads and writes --------------------------------------------------

bool Tolva_CommandConsole_VarRepository::GetBoolValue(char const* szName)
{
    return GetBoolValue(Tolva_CommandConsole::GetNameHash(szName));
}

bool Tolva_CommandConsole_VarRepository::GetBoolValue(unsigned int uNameHash)
{
    Var const* pxVar = Find(uNameHash);
    return pxVar && pxVar->m_eType == Var::eTYPE_BOOL && *static_cast<bool const*>(pxVar->m_xData.m_pvData);
}

int Tolva_CommandConsole_VarRepository::GetIntValue(char const* szName)
{
    return GetIntValue(Tolva_CommandConsole::GetNameHash(szName));
}

int Tolva_CommandConsole_VarRepository::GetIntValue(wchar_t const* wszName)
{
    return GetIntValue(Tolva_CommandConsole::GetNameHash(wszName));
}

int Tolva_CommandConsole_VarRepository::GetIntValue(unsigned int uNameHash)
{
    Var const* pxVar = Find(uNameHash);
    return pxVar && pxVar->m_eType == Var::eTYPE_INT ? *static_cast<int const*>(pxVar->m_xData.m_pvData) : 0;
}

float Tolva_CommandConsole_VarRepository::GetFloatValue(char const* szName)
{
    return GetFloatValue(Tolva_CommandConsole::GetNameHash(szName));
}

float Tolva_CommandConsole_VarRepository::GetFloatValue(unsigned int uNameHash)
{
    Var const* pxVar = Find(uNameHash);
    return pxVar && pxVar->m_eType == Var::eTYPE_FLOAT ? *static_cast<float const*>(pxVar->m_xData.m_pvData) : 0.0f;
}

wchar_t* Tolva_CommandConsole_VarRepository::GetUnicodeStringValue(char const* szName)
{
    return GetUnicodeStringValue(Tolva_CommandConsole::GetNameHash(szName));
}

// Returns the owner's buffer itself, not a copy. Text written through this pointer bypasses the
// capacity check, the read-only test and the change flag.
wchar_t* Tolva_CommandConsole_VarRepository::GetUnicodeStringValue(unsigned int uNameHash)
{
    Var const* pxVar = Find(uNameHash);
    return pxVar && pxVar->m_eType == Var::eTYPE_WSTRING ? static_cast<wchar_t*>(pxVar->m_xData.m_pvData) : nullptr;
}

// The typed setters turn their value into text so that the read-only test, range check, change
// flag and refusal messages live in SetValue alone. They return false for an unknown name, a
// read-only variable or a refused value.
bool Tolva_CommandConsole_VarRepository::SetBoolValue(char const* szName, bool bValue)
{
    wchar_t awcText[Tolva_CommandConsole_VarRepository_Local::kuValueTextSize];
    Tolva_PrintfToBfr(awcText, L"%d", Tolva_CommandConsole_VarRepository_Local::kuValueTextSize, Tolva_ForceNul::Yes,
                      bValue ? 1 : 0);
    return Tolva_CommandConsole_VarRepository_Local::SetFromText(szName, awcText);
}

bool Tolva_CommandConsole_VarRepository::SetIntValue(char const* szName, int iValue)
{
    wchar_t awcText[Tolva_CommandConsole_VarRepository_Local::kuValueTextSize];
    Tolva_PrintfToBfr(awcText, L"%d", Tolva_CommandConsole_VarRepository_Local::kuValueTextSize, Tolva_ForceNul::Yes,
                      iValue);
    return Tolva_CommandConsole_VarRepository_Local::SetFromText(szName, awcText);
}

// The text form carries six decimals, so 0.1234567 reaches the parser as 0.123457.
bool Tolva_CommandConsole_VarRepository::SetFloatValue(char const* szName, float fValue)
{
    wchar_t awcText[Tolva_CommandConsole_VarRepository_Local::kuValueTextSize];
    Tolva_PrintfToBfr(awcText, L"%f", Tolva_CommandConsole_VarRepository_Local::kuValueTextSize, Tolva_ForceNul::Yes,
                      static_cast<double>(fValue));
    return Tolva_CommandConsole_VarRepository_Local::SetFromText(szName, awcText);
}

// Follows the rules for typed text, so enclosing quotes are handled by StripQuotes. A text that is
// too long is stored cut short and still gives false.
bool Tolva_CommandConsole_VarRepository::SetUnicodeStringValue(char const* szName, wchar_t const* wszValue)
{
    return Tolva_CommandConsole_VarRepository_Local::SetFromText(szName, wszValue);
}

bool Tolva_CommandConsole_VarRepository::SetValue(wchar_t const* wszName, wchar_t const* wszText, bool* pbAccepted)
{
    return SetValue(Find(wszName), wszText, pbAccepted);
}

bool Tolva_CommandConsole_VarRepository::SetValue(char const* szName, wchar_t const* wszText, bool* pbAccepted)
{
    return SetValue(Find(szName), wszText, pbAccepted);
}

// The return value says only that a writable variable was found; whether the text was taken goes
// to pbAccepted, which may be null and is left untouched on a false return. The new value is in
// the caller's storage before the function returns.
bool Tolva_CommandConsole_VarRepository::SetValue(Var* pxVar, wchar_t const* wszText, bool* pbAccepted)
{
    using namespace Tolva_CommandConsole_VarRepository_Local;
    if (!pxVar || pxVar->m_bReadOnly)
        return false;
    // Null is handled as empty text, which clears a string variable.
    if (!wszText)
        wszText = L"";

    bool bAccepted = true;
    bool bChanged = false;
    void* const pvData = pxVar->m_xData.m_pvData;
    switch (pxVar->m_eType)
    {
        case Var::eTYPE_BOOL:
        {
            bool bValue = false;
            if (!Tolva_StringUtil::GetBoolValue(wszText, &bValue))
            {
                PrintCouldNotSet(L"boolean", pxVar, L"invalid");
                bAccepted = false;
            }
            else if (*static_cast<bool*>(pvData) != bValue)
            {
                *static_cast<bool*>(pvData) = bValue;
                // Set only when the stored value differs, so writing the same value again does not
                // raise the owner's flag.
                bChanged = true;
            }
            break;
        }
        case Var::eTYPE_INT:
        {
            int iValue = 0;
            // A text that parses must then lie within the bounds, both ends included: with [0,10],
            // 10 is stored, while 11 is refused and the permitted range printed.
            if (!Tolva_StringUtil::GetIntValue(wszText, &iValue, false))
            {
                PrintCouldNotSet(L"integer", pxVar, L"invalid");
                bAccepted = false;
            }
            else if (iValue < pxVar->m_xData.m_xMinimum.i || iValue > pxVar->m_xData.m_xMaximum.i)
            {
                PrintCouldNotSet(L"integer", pxVar, L"outside permitted range");
                ReportRange(pxVar);
                bAccepted = false;
            }
            else if (*static_cast<int*>(pvData) != iValue)
            {
                *static_cast<int*>(pvData) = iValue;
                bChanged = true;
            }
            break;
        }
        case Var::eTYPE_FLOAT:
        {
            float fValue = 0.0f;
            // The range test that follows is written as a negated "inside" test on purpose of its
            // effect on NaN: each comparison with NaN is false, so NaN is refused, where testing
            // for below or above would let it through.
            if (!Tolva_StringUtil::GetFloatValue(wszText, &fValue))
            {
                PrintCouldNotSet(L"floating point", pxVar, L"invalid");
                bAccepted = false;
            }
            else if (!(fValue >= pxVar->m_xData.m_xMinimum.f && fValue <= pxVar->m_xData.m_xMaximum.f))
            {
                PrintCouldNotSet(L"floating point", pxVar, L"outside permitted range");
                ReportRange(pxVar);
                bAccepted = false;
            }
            else if (*static_cast<float*>(pvData) != fValue)
            {
                *static_cast<float*>(pvData) = fValue;
                bChanged = true;
            }
            break;
        }
        case Var::eTYPE_WSTRING:
        {
            wchar_t* const pwcBuffer = static_cast<wchar_t*>(pvData);
            // Add guarantees at least 1, so uCapacity - 1 cannot wrap around.
            unsigned int const uCapacity = static_cast<unsigned int>(pxVar->m_xData.m_xMaximum.i);
            unsigned int uLength = 0;
            wchar_t const* pwcValue = Tolva_StringUtil::StripQuotes(wszText, &uLength);
            // Room is needed for the terminator: with a capacity of 8, seven characters fit, and
            // an eight-character text gives 9 > 8 and is cut to seven. Unlike a number out of
            // range, the cut text is stored, though reported as not accepted.
            if (uLength + 1 > uCapacity)
            {
                uLength = uCapacity - 1;
                Tolva_CommandConsole::Printf(L"Truncated setting of %s variable '%s' because value specified was %s.",
                                             L"string", pxVar->m_wszName, L"too long");
                ReportRange(pxVar);
                bAccepted = false;
            }
            // Must be worked out before the copy overwrites the old text. The second test catches
            // a shorter text: going from abcd to abc, the first three characters agree, but index
            // 3 still holds d, so this counts as a change.
            bChanged = Tolva_wcsncmp(pwcBuffer, pwcValue, uLength) != 0 || pwcBuffer[uLength] != 0;
            // The text may be the variable's own buffer.
            std::memmove(pwcBuffer, pwcValue, uLength * sizeof(wchar_t));
            // Only uLength characters were copied, so the terminator is written separately.
            pwcBuffer[uLength] = 0;
            break;
        }
        default:
            PrintCouldNotSet(L"Var::Invalid", pxVar, L"Trying to set data to an invalid Var Type.");
            bAccepted = false;
            break;
    }
    // The flag is optional and is only ever raised here; the owner clears it after noticing the
    // change.
    if (bChanged && pxVar->m_pbChanged)
        *pxVar->m_pbChanged = true;
    if (pbAccepted)
        *pbAccepted = bAccepted;
    return true;
}

// -- Reports -----------------------------------------------------------------

bool Tolva_CommandConsole_VarRepository::ReportValue(wchar_t const* wszName)
{
    return ReportValue(Find(wszName));
}

bool Tolva_CommandConsole_VarRepository::ReportValue(unsigned int uNameHash)
{
    return ReportValue(Find(uNameHash));
}

// False means that there is no such variable; a found one gives true whatever its type.
bool Tolva_CommandConsole_VarRepository::ReportValue(Var const* pxVar)
{
    if (!pxVar)
        return false;
    void const* const pvData = pxVar->m_xData.m_pvData;
    // Handled before the switch so that a secret value never reaches Printf. Only an empty string
    // shows as not set; a secret of another type always shows as hidden, even at zero.
    if (pxVar->m_bSecret)
    {
        bool const bSet = pxVar->m_eType != Var::eTYPE_WSTRING || static_cast<wchar_t const*>(pvData)[0] != 0;
        Tolva_CommandConsole::Printf(L"%s: %s", pxVar->m_wszName, bSet ? L"(hidden)" : L"(not set)");
        return true;
    }
    switch (pxVar->m_eType)
    {
        case Var::eTYPE_BOOL:
            Tolva_CommandConsole::Printf(L"%s: %s", pxVar->m_wszName,
                                         *static_cast<bool const*>(pvData) ? L"true" : L"false");
            break;
        case Var::eTYPE_INT:
            Tolva_CommandConsole::Printf(L"%s: %i", pxVar->m_wszName, *static_cast<int const*>(pvData));
            break;
        case Var::eTYPE_FLOAT:
            Tolva_CommandConsole::Printf(L"%s: %.6f", pxVar->m_wszName,
                                         static_cast<double>(*static_cast<float const*>(pvData)));
            break;
        case Var::eTYPE_WSTRING:
            Tolva_CommandConsole::Printf(L"%s: %s", pxVar->m_wszName, static_cast<wchar_t const*>(pvData));
            break;
        default:
            break;
    }
    return true;
}

bool Tolva_CommandConsole_VarRepository::ReportRange(wchar_t const* wszName)
{
    return ReportRange(Find(wszName));
}

// Describes the limits, not the value, so it prints the same for a secret variable. SetValue also
// calls it after refusing a number or cutting a string.
bool Tolva_CommandConsole_VarRepository::ReportRange(Var const* pxVar)
{
    if (!pxVar)
        return false;
    Var::Data const& xData = pxVar->m_xData;
    switch (pxVar->m_eType)
    {
        case Var::eTYPE_BOOL:
            Tolva_CommandConsole::Printf(L"Allowed range of %s: true or false (can also use 0 or 1)", pxVar->m_wszName);
            break;
        case Var::eTYPE_INT:
            Tolva_CommandConsole::Printf(L"Allowed range of %s: [%i,%i]", pxVar->m_wszName, xData.m_xMinimum.i,
                                         xData.m_xMaximum.i);
            break;
        case Var::eTYPE_FLOAT:
            Tolva_CommandConsole::Printf(L"Allowed range of %s: [%.1f,%.1f]", pxVar->m_wszName,
                                         static_cast<double>(xData.m_xMinimum.f), static_cast<double>(xData.m_xMaximum.f));
            break;
        case Var::eTYPE_WSTRING:
            // One less than the capacity, since the terminator takes a place: a buffer of 32 is
            // reported as 31 characters.
            Tolva_CommandConsole::Printf(L"Allowed length of %s: %d characters", pxVar->m_wszName, xData.m_xMaximum.i - 1);
            break;
        default:
            break;
    }
    return true;
}

// -- Registration on Tolva_CommandConsole ------------------------------------

namespace Tolva_CommandConsole_VarRepository_Local
{
namespace
{
    // The AddVar overloads meet here. The removal type comes from the scope open now, and passing
    // false for bFailIfExists lets the new variable displace one that the hook agrees to remove.
    // Null storage is passed on and refused by Add.
    Tolva_CommandConsole::VarBase* AddTyped(wchar_t const* wszName, Var::TYPE eType, void* pvStorage, Var::Bound xMinimum,
                                            Var::Bound xMaximum)
    {
        Var::Data xData;
        xData.m_pvData = pvStorage;
        xData.m_xMinimum = xMinimum;
        xData.m_xMaximum = xMaximum;
        return Tolva_CommandConsole_VarRepository::Add(wszName, eType, xData, g_eRemoveType, false);
    }

    // A bound has an int and a float member, and the variable's type decides which one is read
    // later. Filling the matching member here keeps each AddVar overload from mixing them up.
    Var::Bound IntBound(int iValue)
    {
        Var::Bound xBound;
        xBound.i = iValue;
        return xBound;
    }

    Var::Bound FloatBound(float fValue)
    {
        Var::Bound xBound;
        xBound.f = fValue;
        return xBound;
    }
} // namespace
}

Tolva_CommandConsole::VarBase* Tolva_CommandConsole::AddVar(wchar_t const* wszName, bool* pbStorage)
{
    using namespace Tolva_CommandConsole_VarRepository_Local;
    // The bounds are mere fillers, as no bool write or report reads them.
    return AddTyped(wszName, Var::eTYPE_BOOL, pbStorage, IntBound(0), IntBound(0));
}

Tolva_CommandConsole::VarBase* Tolva_CommandConsole::AddVar(wchar_t const* wszName, int* piStorage, int iMinimum,
                                                            int iMaximum)
{
    using namespace Tolva_CommandConsole_VarRepository_Local;
    return AddTyped(wszName, Var::eTYPE_INT, piStorage, IntBound(iMinimum), IntBound(iMaximum));
}

Tolva_CommandConsole::VarBase* Tolva_CommandConsole::AddVar(wchar_t const* wszName, unsigned int* puStorage,
                                                            unsigned int uMinimum, unsigned int uMaximum)
{
    using namespace Tolva_CommandConsole_VarRepository_Local;
    return AddTyped(wszName, Var::eTYPE_INT, puStorage, IntBound(static_cast<int>(uMinimum)),
                    IntBound(static_cast<int>(uMaximum)));
}

Tolva_CommandConsole::VarBase* Tolva_CommandConsole::AddVar(wchar_t const* wszName, float* pfStorage, float fMinimum,
                                                            float fMaximum)
{
    using namespace Tolva_CommandConsole_VarRepository_Local;
    // Bounds are inclusive, and ReportRange shows them with one decimal, so a limit of 0.25 is
    // enforced exactly but printed rounded.
    return AddTyped(wszName, Var::eTYPE_FLOAT, pfStorage, FloatBound(fMinimum), FloatBound(fMaximum));
}

Tolva_CommandConsole::VarBase* Tolva_CommandConsole::AddVar(wchar_t const* wszName, wchar_t* wszStorage,
                                                            unsigned int uCapacity)
{
    using namespace Tolva_CommandConsole_VarRepository_Local;
    // The capacity is kept as an int, and a larger one would turn negative. Zero passes this test
    // and is refused by Add.
    if (uCapacity > 0x7FFFFFFFu)
        return &VarBase::s_xDummy;
    return AddTyped(wszName, Var::eTYPE_WSTRING, wszStorage, IntBound(0), IntBound(static_cast<int>(uCapacity)));
}

bool Tolva_CommandConsole::RemoveVar(wchar_t const* wszName, bool bPrefix)
{
    // Before initialisation and after shutdown nothing is removed and the answer is false.
    return s_bConsoleInitialised && Tolva_CommandConsole_VarRepository::Remove(wszName, bPrefix);
}

bool Tolva_CommandConsole::VarExists(wchar_t const* wszName)
{
    // Looks among variables only; the name of a command gives false here although Add would refuse
    // it.
    return Tolva_CommandConsole_VarRepository::Find(wszName) != nullptr;
}

bool Tolva_CommandConsole::VarExists(char const* szName)
{
    return Tolva_CommandConsole_VarRepository::Find(szName) != nullptr;
}
