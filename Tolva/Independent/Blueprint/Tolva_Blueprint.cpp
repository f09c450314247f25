/*
 * Implements typed parameter values, the lookups that fall through from a blueprint to its
 * parents, and the reading and writing of blueprint records. A record is read entry by entry into
 * a temporary array, which is then grouped by name hash into the table that lookups search.
 * Linking comes after loading: until a blueprint's parent pointer is set, lookups see its own
 * entries alone. Stored-value lookups hand out pointers into the tables, while resolving lookups
 * build a new value by applying overrides from the base entry down to the child. The numbered
 * enumerations rest on the resolving lookup, so their values have overrides applied.
 */
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstring>
#include <memory>

namespace Tolva_Blueprint_Local
{
namespace
{
// Halves away from zero, as authored data expects; values beyond the int
// range saturate (NaN gives 0).
int RoundToInt(float f)
{
    // Adding half and then truncating towards zero rounds halves outward: 2.5 becomes 3.0 and
    // gives 3, -2.5 becomes -3.0 and gives -3. Zero takes the second branch and -0.5 truncates to
    // 0.
    float const fRounded = f > 0.0f ? f + 0.5f : f - 0.5f;
    // The negated test also catches NaN, for which every ordered comparison is false. The limit is
    // the next float below -2147483648, so that value itself still passes on to the cast.
    if (!(fRounded > -2147483904.0f))
        return f != f ? 0 : -2147483647 - 1;
    // 2147483648 is the first float above the int range; the one below it is 2147483520, which
    // casts exactly. Casting a float outside the range would be undefined.
    if (fRounded >= 2147483648.0f)
        return 2147483647;
    return static_cast<int>(fRounded);
}

// Integer arithmetic wraps like the 32-bit registers it was authored for.
int WrappingMultiply(int a, int b)
{
    // Signed overflow is undefined in C++, so the product is formed unsigned: 65536 * 65536 gives
    // 0.
    return static_cast<int>(static_cast<unsigned int>(a) * static_cast<unsigned int>(b));
}
// Wraps the same way: 2147483647 + 1 gives -2147483648.
int WrappingAdd(int a, int b) { return static_cast<int>(static_cast<unsigned int>(a) + static_cast<unsigned int>(b)); }

// Bools and hashes do not count as numbers, so multiply and add leave them alone.
bool IsNumeric(Tolva_Value const& xValue)
{
    return xValue.GetValueType() == Tolva_Value::VALUE_TYPE_INT || xValue.GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT;
}

// True for entries whose value stands by itself, which ends the walk up the parent chain. An
// unknown override number answers false and so needs a base value beneath it.
bool TakesStoredValue(int iOverrideType)
{
    return iOverrideType == TOLVA_BP_OVERRIDE_NONE || iOverrideType == TOLVA_BP_OVERRIDE_REPLACE;
}

// Value kinds of the stored record.
enum STORED_KIND : int
{
    // These numbers are part of the record format. They equal those of Tolva_Value::VALUE_TYPE,
    // but the reader and the writer map between the two by name, so the in-memory enum can change
    // without touching stored data.
    KIND_INT = 0,
    KIND_FLOAT = 1,
    KIND_BOOL = 2,
    KIND_HASH = 3,
    KIND_STRING = 4,
};

// Entry bytes that every record version from 5 on holds at least: name
// hash, override type, extra word, kind and one byte of payload.
constexpr unsigned int kuMinStoredEntrySize = 17;

// Longest stored text of a string value (its length is one byte).
constexpr unsigned int kuMaxStoredString = 255;
constexpr unsigned int kuIdentifierSize = 11; // "0x" and 8 digits

// The optional text after a value: a length and, when it is not 0, a string.
bool SkipOptionalText(Tolva_RecordReader& rxReader)
{
    // The number just tells whether a string follows; it is not passed on to SkipString.
    unsigned int uLength = 0;
    if (!rxReader.Read(uLength))
        return false;
    return uLength == 0 || rxReader.SkipString();
}

// Reads one payload and must consume exactly its bytes, as the next entry starts right behind it.
// The value is set after its own bytes were read, so a failure there leaves it as it was.
bool ReadValuePayload(Tolva_RecordReader& rxReader, int iKind, unsigned int uVersion, bool bNames, Tolva_Value& rxValue)
{
    // Ints, floats and bools carry a trailing text from version 10 on, and then just in records
    // with names. Hashes follow a rule of their own below.
    bool const bTexts = uVersion >= 10 && bNames;
    switch (iKind)
    {
    case KIND_FLOAT:
    {
        float fValue = 0.0f;
        if (!rxReader.Read(fValue))
            return false;
        rxValue.SetValue(fValue);
        return !bTexts || SkipOptionalText(rxReader);
    }
    case KIND_BOOL:
    {
        unsigned char ucValue = 0;
        if (!rxReader.Read(ucValue))
            return false;
        rxValue.SetValue(ucValue != 0);
        return !bTexts || SkipOptionalText(rxReader);
    }
    case KIND_HASH:
    {
        unsigned int uHash = 0;
        if (!rxReader.Read(uHash))
            return false;
        rxValue.SetValue(uHash);
        // The hashed text: always present before version 10, with names after.
        if (uVersion < 10 || bNames)
            return SkipOptionalText(rxReader);
        return true;
    }
    case KIND_STRING:
        if (uVersion >= 8)
        {
            // The one-byte length is at most 255, so the text and its terminator fit the 256-byte
            // buffer. The length has to be read before the bytes it counts.
            unsigned char ucLength = 0;
            char acText[kuMaxStoredString + 1];
            if (!rxReader.Read(ucLength) || !rxReader.ReadBytes(acText, ucLength))
                return false;
            acText[ucLength] = 0;
            // Up to version 11 the reader moves on to a four-byte boundary after the text; version
            // 12, which WriteToChunkStream produces, has no padding there.
            if (uVersion <= 11 && !rxReader.SkipToAlignment4())
                return false;
            rxValue.SetValue(Tolva_String(acText));
            return true;
        }
        [[fallthrough]]; // older records knew no strings: an integer
    // Kind numbers outside the list are also read as a four-byte integer.
    default:
    {
        int iValue = 0;
        if (!rxReader.Read(iValue))
            return false;
        rxValue.SetValue(iValue);
        return !bTexts || SkipOptionalText(rxReader);
    }
    }
}

// Reads one entry in stored order: name hash, skipped strings, override type, extra word, then the
// value. A field read out of turn would shift all that follow.
bool ReadParameter(Tolva_RecordReader& rxReader, unsigned int uVersion, bool bNames, Tolva_Parameter& rxEntry)
{
    if (uVersion < 5)
        return true; // nothing stored: an integer 0 named 0
    if (!rxReader.Read(rxEntry.m_uNameHash))
        return false;
    // Before version 10 two strings are present whatever bNames says. From version 10 on they come
    // with names alone: two in version 10, three from version 11.
    unsigned int uStrings = 0;
    if (uVersion < 10)
        uStrings = 2;
    else if (bNames)
        uStrings = uVersion >= 11 ? 3 : 2;
    for (unsigned int u = 0; u < uStrings; ++u)
        if (!rxReader.SkipString())
            return false;
    if (!rxReader.Read(rxEntry.m_iOverrideType) || !rxReader.Read(rxEntry.m_uExtraWord))
        return false;
    // From version 9 on an extra integer sits before the value; it is read to stay in step and
    // then dropped.
    if (uVersion >= 9)
    {
        int iUnused = 0;
        if (!rxReader.Read(iUnused))
            return false;
    }
    // Version 5 alone stores a value count. It is checked at 5 bytes per value, a four-byte kind
    // and at least one payload byte, before it drives the loop. A count of 0 leaves the entry's
    // value as it was.
    unsigned int uValues = 1;
    if (uVersion == 5 && (!rxReader.Read(uValues) || !rxReader.HasRoomFor(uValues, 5)))
        return false;
    // Each value overwrites the one before: the last one stays.
    for (unsigned int u = 0; u < uValues; ++u)
    {
        int iKind = 0;
        if (!rxReader.Read(iKind) || !ReadValuePayload(rxReader, iKind, uVersion, bNames, rxEntry.m_xValue))
            return false;
    }
    return true;
}
} // namespace
} // namespace Tolva_Blueprint_Local

// ---------------------------------------------------------------------------
// Tolva_Value

Tolva_Value& Tolva_Value::operator=(Tolva_Value&& xOther) noexcept
{
    // Without this test a value moved onto itself would free its own string and then take over the
    // emptied payload.
    if (this != &xOther)
    {
        // Frees a string held here before the payload is overwritten. The source then becomes
        // integer 0, so one value alone owns the moved string.
        SetValueType(VALUE_TYPE_INT);
        m_eType = xOther.m_eType;
        m_xPayload = xOther.m_xPayload;
        xOther.m_eType = VALUE_TYPE_INT;
        xOther.m_xPayload.pxString = nullptr;
    }
    return *this;
}

// Resets the type as well as the pointer, so callers set their new type after this call, not
// before.
void Tolva_Value::FreeString()
{
    delete m_xPayload.pxString;
    m_xPayload.pxString = nullptr;
    m_eType = VALUE_TYPE_INT;
}

void Tolva_Value::SetValueType(VALUE_TYPE eType)
{
    // The old string must go while the type still says string, since the type is what tells that
    // the payload is an owned pointer.
    if (m_eType == VALUE_TYPE_STRING)
        FreeString();
    // A string type never owns whatever number the payload held.
    if (eType == VALUE_TYPE_STRING)
        m_xPayload.pxString = nullptr;
    // For other types the payload bits stay as they were until the caller fills them.
    m_eType = eType;
}

void Tolva_Value::SetValue(Tolva_String const& xText)
{
    // Copied before the old string goes: xText may be it.
    Tolva_String* pxCopy = new (std::nothrow) Tolva_String(xText);
    // If the allocation failed, the result is still of string type but holds no text, and
    // GetString answers null for it.
    SetValueType(VALUE_TYPE_STRING);
    m_xPayload.pxString = pxCopy;
}

void Tolva_Value::SetStringValue(Tolva_Value const& xOther)
{
    // Setting the type on the same object would free the very text about to be copied.
    if (this == &xOther)
        return;
    // The payload is read as a pointer without a type test: the caller, SetValue, comes here just
    // for string values. A string without text is copied as one.
    if (xOther.m_xPayload.pxString)
        SetValue(*xOther.m_xPayload.pxString);
    else
        SetValueType(VALUE_TYPE_STRING);
}

bool Tolva_Value::ConvertToAnyType(Tolva_Any_Type& rxOut) const
{
    switch (m_eType)
    {
    case VALUE_TYPE_INT:
        rxOut = m_xPayload.iValue;
        return true;
    case VALUE_TYPE_FLOAT:
        rxOut = m_xPayload.fValue;
        return true;
    case VALUE_TYPE_BOOL:
        rxOut = m_xPayload.ucValue != 0;
        return true;
    case VALUE_TYPE_HASH:
        rxOut = Tolva_Hash_ID_Wrapper{m_xPayload.uValue, 0u};
        return true;
    default:
        // A string leaves rxOut unchanged.
        return false;
    }
}

// This value is the base and xOperand the override's stored value. Apart from a bool or string
// replacement, the result keeps the base's type, so a parent's int stays an int whatever a child
// scales it by.
void Tolva_Value::ApplyOverride(int iOverrideType, Tolva_Value const& xOperand)
{
    using namespace Tolva_Blueprint_Local;
    VALUE_TYPE const eOperand = xOperand.m_eType;
    switch (iOverrideType)
    {
    case TOLVA_BP_OVERRIDE_MULTIPLY:
    case TOLVA_BP_OVERRIDE_ADD:
    {
        if (!IsNumeric(*this) || !IsNumeric(xOperand))
            return;
        bool const bMultiply = iOverrideType == TOLVA_BP_OVERRIDE_MULTIPLY;
        if (m_eType == VALUE_TYPE_INT)
        {
            // A float operand is combined in float and then rounded: 10 times 1.25 is 12.5 and
            // gives 13, while 10 plus 0.4 gives 10. Ints beyond 16777216 may lose their low bits
            // on the way; two ints stay exact apart from wrapping.
            int const iBase = m_xPayload.iValue;
            if (eOperand == VALUE_TYPE_INT)
                m_xPayload.iValue = bMultiply ? WrappingMultiply(iBase, xOperand.m_xPayload.iValue)
                                              : WrappingAdd(iBase, xOperand.m_xPayload.iValue);
            else
                m_xPayload.iValue = RoundToInt(bMultiply ? xOperand.m_xPayload.fValue * static_cast<float>(iBase)
                                                         : xOperand.m_xPayload.fValue + static_cast<float>(iBase));
        }
        else
        {
            // An int operand is widened, so a float base stays float: 1.5 plus 2 gives 3.5.
            float const fOperand = eOperand == VALUE_TYPE_INT ? static_cast<float>(xOperand.m_xPayload.iValue)
                                                              : xOperand.m_xPayload.fValue;
            m_xPayload.fValue = bMultiply ? m_xPayload.fValue * fOperand : m_xPayload.fValue + fOperand;
        }
        return;
    }
    case TOLVA_BP_OVERRIDE_REPLACE:
        // A number is converted to the base's numeric type, so 2.5 over an int gives 3. Over a
        // bool, hash or string base a numeric operand changes nothing.
        if (IsNumeric(xOperand))
        {
            if (m_eType == VALUE_TYPE_INT)
                m_xPayload.iValue =
                    eOperand == VALUE_TYPE_INT ? xOperand.m_xPayload.iValue : RoundToInt(xOperand.m_xPayload.fValue);
            else if (m_eType == VALUE_TYPE_FLOAT)
                m_xPayload.fValue = eOperand == VALUE_TYPE_FLOAT ? xOperand.m_xPayload.fValue
                                                                 : static_cast<float>(xOperand.m_xPayload.iValue);
        }
        else if (eOperand == VALUE_TYPE_BOOL || eOperand == VALUE_TYPE_STRING)
            SetValue(xOperand);
        else if (eOperand == VALUE_TYPE_HASH && m_eType == VALUE_TYPE_HASH)
            m_xPayload.uValue = xOperand.m_xPayload.uValue;
        return;
    default:
        return;
    }
}

// ---------------------------------------------------------------------------
// Lookups

Tolva_Parameter const* Tolva_Blueprint::GetParameterByHashID(unsigned int uNameHash, bool bInherited) const
{
    // The entry is returned as stored, overrides not applied. The pointer leads into a table and
    // ends when that table is replaced, as AddParameter does.
    return bInherited ? FindInChain(uNameHash, nullptr) : m_xParameters.Find(uNameHash);
}

Tolva_Parameter const* Tolva_Blueprint::GetParameterByIndex(int iIndex, bool bInherited) const
{
    if (iIndex < 0)
        return nullptr;
    if (!bInherited)
        return static_cast<unsigned int>(iIndex) < m_xParameters.GetCount() ? &m_xParameters[iIndex] : nullptr;
    // Counts plain entries, this table first and then each parent's. With override types none,
    // add, none, index 1 gives the third entry, because the increment runs just for plain ones. A
    // name that is plain in both child and parent counts twice.
    int iPlain = 0;
    for (Tolva_Blueprint const* pxBlueprint = this; pxBlueprint; pxBlueprint = pxBlueprint->m_pxParent)
        for (unsigned int u = 0; u < pxBlueprint->m_xParameters.GetCount(); ++u)
        {
            Tolva_Parameter const& xEntry = pxBlueprint->m_xParameters[u];
            if (xEntry.m_iOverrideType == TOLVA_BP_OVERRIDE_NONE && iPlain++ == iIndex)
                return &xEntry;
        }
    return nullptr;
}

int Tolva_Blueprint::GetNumParameters(bool bInherited) const
{
    if (!bInherited)
        return static_cast<int>(m_xParameters.GetCount());
    // Uses the same filter and walk as GetParameterByIndex, so inherited indices run from 0 to
    // this count minus 1. The count without parents differs in kind: it includes override entries.
    int iPlain = 0;
    for (Tolva_Blueprint const* pxBlueprint = this; pxBlueprint; pxBlueprint = pxBlueprint->m_pxParent)
        for (unsigned int u = 0; u < pxBlueprint->m_xParameters.GetCount(); ++u)
            if (pxBlueprint->m_xParameters[u].m_iOverrideType == TOLVA_BP_OVERRIDE_NONE)
                ++iPlain;
    return iPlain;
}

Tolva_Value const* Tolva_Blueprint::GetParameterValueByIndex(int iIndex) const
{
    Tolva_Parameter const* pxEntry = GetParameterByIndex(iIndex, false);
    return pxEntry ? &pxEntry->m_xValue : nullptr;
}

// Resolves in two passes: up the chain to the nearest entry that stands by itself, then back down
// applying the overrides. rxOut is written at the end, so a false answer leaves it alone.
bool Tolva_Blueprint::GetParameterValueByHashID(unsigned int uNameHash, Tolva_Value& rxOut) const
{
    using Tolva_Blueprint_Local::TakesStoredValue;
    Tolva_Blueprint const* pxOwner = nullptr;
    Tolva_Parameter const* pxEntry = FindInChain(uNameHash, &pxOwner);
    if (!pxEntry)
        return false;
    if (TakesStoredValue(pxEntry->m_iOverrideType))
    {
        rxOut = pxEntry->m_xValue; // a no-op when rxOut is that very value
        return true;
    }

    // Overrides stack up the chain until a value they apply to: find it,
    // counting the overrides on the way.
    unsigned int uOverrides = 0;
    Tolva_Parameter const* pxBase = pxEntry;
    Tolva_Blueprint const* pxBaseOwner = pxOwner;
    while (!TakesStoredValue(pxBase->m_iOverrideType))
    {
        ++uOverrides;
        // The search resumes above the owner of the last entry; starting at the owner again would
        // find the same entry. An override with no parent left has no base and resolves to
        // nothing.
        if (!pxBaseOwner->m_pxParent)
            return false;
        pxBase = pxBaseOwner->m_pxParent->FindInChain(uNameHash, &pxBaseOwner);
        if (!pxBase)
            return false;
    }
    // Then apply them from the one nearest the base down to this blueprint's.
    Tolva_Value xResult(pxBase->m_xValue);
    // With a child adding 5, a parent multiplying by 2 and a grandparent's plain 10, uOverrides is
    // 2. uApply 1 applies the parent's entry, giving 20, then uApply 0 the child's, giving 25. The
    // reverse order would give 30.
    for (unsigned int uApply = uOverrides; uApply-- > 0;)
    {
        Tolva_Parameter const* pxOverride = pxEntry;
        Tolva_Blueprint const* pxOverrideOwner = pxOwner;
        // Each override is found again by walking up from the lowest entry, which needs no list of
        // entries. The links need no null test, as the first pass went through the same ones.
        for (unsigned int u = 0; u < uApply; ++u)
            pxOverride = pxOverrideOwner->m_pxParent->FindInChain(uNameHash, &pxOverrideOwner);
        xResult.ApplyOverride(pxOverride->m_iOverrideType, pxOverride->m_xValue);
    }
    rxOut = std::move(xResult);
    return true;
}

bool Tolva_Blueprint::GetParameterValueByIndex(int iIndex, Tolva_Value& rxOut) const
{
    Tolva_Parameter const* pxEntry = GetParameterByIndex(iIndex, false);
    // The index just picks a name hash, which is then resolved. If the table holds that hash
    // twice, the first entry answers, even for the index of the second.
    return pxEntry && GetParameterValueByHashID(pxEntry->m_uNameHash, rxOut);
}

char const* Tolva_Blueprint::GetParameterAsConstString(unsigned int uNameHash, char const* szDefault) const
{
    Tolva_Value const* pxValue = GetParameterValueByHashID(uNameHash);
    if (!pxValue || pxValue->GetValueType() != Tolva_Value::VALUE_TYPE_STRING)
        return szDefault;
    Tolva_String const* pxText = pxValue->GetString();
    // A string value without text gives null here, not szDefault. The returned text belongs to the
    // stored value.
    return pxText ? pxText->GetData() : nullptr;
}

bool Tolva_Blueprint::IsChildOf(unsigned int, unsigned int uParentHash, bool bDirect) const
{
    for (Tolva_Blueprint const* pxBlueprint = this;; pxBlueprint = pxBlueprint->m_pxParent)
    {
        // Parents count when they are linked, so before EstablishLinkage the answer is false. A
        // uParentHash of 0 cannot match either, as a parent hash of 0 ends the walk first.
        if (!pxBlueprint->m_uParentHashID || !pxBlueprint->m_pxParent)
            return false;
        if (pxBlueprint->m_uParentHashID == uParentHash)
            return true;
        if (bDirect)
            return false;
    }
}

void Tolva_Blueprint::EstablishLinkage(unsigned int uTypeHash, bool bReportMissing)
{
    // Cleared first, so each early return below leaves the blueprint as a root. The parent hash
    // itself is kept, and a later call can try the link again.
    m_pxParent = nullptr;
    if (!m_uParentHashID)
        return;
    Tolva_Blueprint const* pxParent = Tolva_Blueprint_System::GetBlueprintByHashID(uTypeHash, m_uParentHashID);
    if (!pxParent)
    {
        if (bReportMissing)
            Tolva_CommandConsole::Printf("Blueprint 0x%08x (type 0x%08x): parent 0x%08x not found", m_uHashID,
                                         uTypeHash, m_uParentHashID);
        return;
    }
    // Chains are kept free of cycles link by link, so this walk ends.
    for (Tolva_Blueprint const* pxWalk = pxParent; pxWalk; pxWalk = pxWalk->m_pxParent)
    {
        // If A already has parent B and B now names A, the walk from A reaches B, which is this
        // blueprint, and the link is refused. Starting at the parent itself also catches a
        // blueprint that names itself.
        if (pxWalk == this)
        {
            Tolva_CommandConsole::Printf(
                "Blueprint 0x%08x (type 0x%08x): parent 0x%08x would close a cycle; linked as a root", m_uHashID,
                uTypeHash, m_uParentHashID);
            return;
        }
    }
    // The parent is not owned: it must stay in place for as long as this link is used.
    m_pxParent = pxParent;
}

char const* Tolva_Blueprint::GetIdentifierString() const
{
    // The next call on any blueprint overwrites the text, so two results cannot be used in one
    // print.
    static char ls_acIdentifier[Tolva_Blueprint_Local::kuIdentifierSize];
    Tolva_PrintfToBfr(ls_acIdentifier, "0x%08x", sizeof ls_acIdentifier, Tolva_ForceNul::Yes, m_uHashID);
    return ls_acIdentifier;
}

// ---------------------------------------------------------------------------
// Enumeration

unsigned int Tolva_Blueprint::EnumerateParameters(char const* szBaseName, unsigned int uDigits,
                                                  Tolva_Blueprint_ParameterEnumerator& rxEnumerator) const
{
    rxEnumerator.BeginEnumeration();
    unsigned int uCount = 0;
    char acName[256];
    for (unsigned int u = 0;; ++u)
    {
        // With the default format, base "Speed", 2 digits and number 7 give "Speed07". A
        // replacement format must take the same arguments: a string, the width and the number.
        Tolva_PrintfToBfr(acName, rxEnumerator.GetParameterFormat(), sizeof acName, Tolva_ForceNul::Yes,
                          szBaseName ? szBaseName : "", static_cast<int>(uDigits), static_cast<int>(u));
        Tolva_Value xValue;
        if (!GetParameterValueByHashID(Tolva_GetHashID(acName), xValue))
        {
            // Numbering may start at 0 or at 1.
            if (u == 0)
                continue;
            rxEnumerator.EndEnumeration(true);
            return uCount;
        }
        // uCount is the position among the parameters handed over, not the number in the name: if
        // numbering starts at Speed01, that one arrives with 0. The parameter at which the
        // enumerator stops is not counted.
        if (!rxEnumerator.Enumerate(uCount, acName, xValue))
        {
            rxEnumerator.EndEnumeration(false);
            return uCount;
        }
        ++uCount;
    }
}

unsigned int Tolva_Blueprint::EnumerateParameters(unsigned int uBaseHash, unsigned int uDigits,
                                                  Tolva_Blueprint_ParameterEnumerator_ByHash& rxEnumerator) const
{
    rxEnumerator.BeginEnumeration();
    unsigned int uCount = 0;
    char acDigits[8];
    for (unsigned int u = 0;; ++u)
    {
        Tolva_PrintfToBfr(acDigits, "%0*d", sizeof acDigits, Tolva_ForceNul::Yes, static_cast<int>(uDigits),
                          static_cast<int>(u));
        // The digits continue the base hash, so no name text is needed. The start at 0 or 1 and
        // the stop at a gap work as in the overload by name.
        unsigned int const uHash = Tolva_ConcatenateHashID(uBaseHash, acDigits);
        Tolva_Value xValue;
        if (!GetParameterValueByHashID(uHash, xValue))
        {
            if (u == 0)
                continue;
            rxEnumerator.EndEnumeration(true);
            return uCount;
        }
        if (!rxEnumerator.Enumerate(uCount, uHash, xValue))
        {
            rxEnumerator.EndEnumeration(false);
            return uCount;
        }
        ++uCount;
    }
}

unsigned int Tolva_Blueprint::CountEnumeratedParameters(char const* szBaseName, unsigned int uDigits) const
{
    // The counter accepts each parameter and the walk does the counting, so an override without a
    // base ends the count just like a missing number.
    Tolva_Blueprint_DummyParameterEnumerator xCounter;
    return EnumerateParameters(szBaseName, uDigits, xCounter);
}

unsigned int Tolva_Blueprint::CountEnumeratedParameters(unsigned int uBaseHash, unsigned int uDigits) const
{
    Tolva_Blueprint_DummyParameterEnumerator_ByHash xCounter;
    return EnumerateParameters(uBaseHash, uDigits, xCounter);
}

namespace Tolva_Blueprint_Local
{
namespace
{
// Appends int and hash values to a vector of u32 values.
class CollectingEnumerator final : public Tolva_Blueprint_ParameterEnumerator_ByHash
{
public:
    explicit CollectingEnumerator(Tolva_Collection_Vector<unsigned int>& rxValues) : m_rxValues(rxValues) {}
    // Values of other types are passed over without ending the walk, which is why appended values
    // have their own count. An int keeps its bits: -1 is stored as 4294967295.
    bool Enumerate(unsigned int, unsigned int, Tolva_Value const& xValue) override
    {
        unsigned int uValue = 0;
        if (xValue.GetValueType() == Tolva_Value::VALUE_TYPE_INT)
            uValue = static_cast<unsigned int>(xValue.GetInt());
        else if (xValue.GetValueType() == Tolva_Value::VALUE_TYPE_HASH)
            uValue = xValue.GetHash();
        else
            return true;
        // A vector that cannot grow ends the walk; values appended earlier stay in it.
        if (!m_rxValues.PushBack(uValue))
            return false;
        ++m_uAppended;
        return true;
    }
    unsigned int GetAppended() const { return m_uAppended; }

private:
    Tolva_Collection_Vector<unsigned int>& m_rxValues;
    unsigned int m_uAppended = 0;
};
}  // namespace
}  // namespace Tolva_Blueprint_Local

unsigned int Tolva_Blueprint::EnumerateParamsIntoCollection(unsigned int uBaseHash, unsigned int uDigits,
                                                            Tolva_Collection_Vector<unsigned int>& rxValues) const
{
    Tolva_Blueprint_Local::CollectingEnumerator xCollector(rxValues);
    // The returned count is ignored because it includes skipped types: for an int, a float and a
    // hash it is 3, while 2 were appended.
    EnumerateParameters(uBaseHash, uDigits, xCollector);
    return xCollector.GetAppended();
}

void Tolva_Blueprint::EnumerateParameters(Tolva_BPP_Enumerator& rxEnumerator) const
{
    // Hands over entries as stored, override entries included, so a name present in both child and
    // parent is reported once for each. The owner argument tells them apart.
    rxEnumerator.BeginEnumeration();
    for (Tolva_Blueprint const* pxBlueprint = this; pxBlueprint; pxBlueprint = pxBlueprint->m_pxParent)
        for (unsigned int u = 0; u < pxBlueprint->m_xParameters.GetCount(); ++u)
            rxEnumerator.Enumerate(*pxBlueprint, pxBlueprint->m_xParameters[u]);
    rxEnumerator.EndEnumeration();
}

// ---------------------------------------------------------------------------
// Building

void Tolva_Blueprint::CopyFrom(Tolva_Blueprint const& xOther)
{
    // The bank slot is not copied: a newly constructed copy has -1 and an assigned one keeps its
    // own. The parent link is shared, while the entries and their strings are copied.
    m_uHashID = xOther.m_uHashID;
    m_uParentHashID = xOther.m_uParentHashID;
    m_pxParent = xOther.m_pxParent;
    m_xParameters.CopyFrom(xOther.m_xParameters);
}

bool Tolva_Blueprint::AddParameter(unsigned int uNameHash, Tolva_Value const& xValue, int iOverrideType,
                                   unsigned int uExtraWord)
{
    // The entry goes into a grown copy that is swapped in at the end, so a failure leaves the
    // present table as it was. Each call copies the whole table, which makes long runs of
    // additions costly.
    Tolva_Blueprint_SmallHashedList<Tolva_Parameter, kuGroups> xGrown;
    if (!xGrown.CopyFrom(m_xParameters, 1))
        return false;
    Tolva_Parameter xEntry;
    xEntry.m_uNameHash = uNameHash;
    xEntry.m_iOverrideType = iOverrideType;
    xEntry.m_uExtraWord = uExtraWord;
    xEntry.m_xValue = xValue;
    // The entry lands at the end of its group, not of the table: hash 13 goes to group 5, as 13 &
    // 7 is 5, and later groups shift by one index. If the hash is already present, lookups keep
    // finding the earlier entry.
    xGrown.Add(std::move(xEntry));
    // The old entries now belong to xGrown and are freed on return, which ends any pointers taken
    // from lookups. xValue may itself lie in the old table, as it was copied above.
    m_xParameters.Swap(xGrown);
    return true;
}

// ---------------------------------------------------------------------------
// Records

bool Tolva_Blueprint::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, bool bNames)
{
    Tolva_RecordReader xReader(rxStream);
    return ReadFromRecord(xReader, bNames);
}

bool Tolva_Blueprint::ReadFromRecord(Tolva_RecordReader& rxReader, bool bNames)
{
    using namespace Tolva_Blueprint_Local;
    unsigned int uVersion = 0;
    int iCount = 0;
    // The version comes first because it decides the layout of the entries. The hashes go straight
    // into the members, so they may already have changed when a later field fails.
    if (!rxReader.Read(uVersion) || !rxReader.Read(m_uHashID) || !rxReader.Read(m_uParentHashID) ||
        (bNames && !rxReader.SkipString()) || !rxReader.Read(iCount))
    {
        Tolva_CommandConsole::Printf("Blueprint: record cut short before its parameters");
        return false;
    }
    if (iCount < 1)
        return true; // the table stays as it was
    // The count is above 0 here, so the cast keeps its value. It is bounded before any memory is
    // asked for: at 17 bytes an entry, four words and one payload byte, 1000 parameters need at
    // least 17000 bytes.
    unsigned int const uCount = static_cast<unsigned int>(iCount);
    // Records before version 5 store nothing per parameter, so their count
    // cannot be checked against the bytes: it gets a limit of its own.
    if (uCount > Tolva_Blueprint_SmallHashedList<Tolva_Parameter, kuGroups>::kuMaxEntries ||
        (uVersion >= 5 ? !rxReader.HasRoomFor(uCount, kuMinStoredEntrySize) : uCount > Tolva_Blueprint::kuMaxUnstoredParameters))
    {
        // The entries cannot be skipped without reading them: the record ends here.
        Tolva_CommandConsole::Printf("Blueprint 0x%08x: %u parameters cannot be held or cannot fit the record", m_uHashID,
                                     uCount);
        m_xParameters.Release();
        rxReader.Fail();
        return false;
    }
    // The entries are read in record order, then grouped into the table in
    // one pass. Without memory they are still read (and dropped) to keep the
    // stream in step.
    m_xParameters.Release();
    std::unique_ptr<Tolva_Parameter[]> pxRead(new (std::nothrow) Tolva_Parameter[uCount]);
    Tolva_Parameter xDropped;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        // When the array could not be had, all entries are read into the same spare one, each over
        // the last.
        Tolva_Parameter& rxEntry = pxRead ? pxRead[u] : xDropped;
        // The table was emptied before the loop and is filled after it, so a record cut short
        // leaves no partial set of entries.
        if (!ReadParameter(rxReader, uVersion, bNames, rxEntry))
        {
            Tolva_CommandConsole::Printf("Blueprint 0x%08x: record of version %u cut short at parameter %u of %u",
                                         m_uHashID, uVersion, u, uCount);
            rxReader.Fail();
            return false;
        }
    }
    // Fill moves the entries out of the array: hashes 9, 2, 17 fall into groups 1, 2, 1 and are
    // stored as 9, 17, 2. Without memory the table stays empty and the answer is still true, which
    // tells that the record was read to its end.
    if (pxRead)
        m_xParameters.Fill(pxRead.get(), uCount);
    return true;
}

void Tolva_Blueprint::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    using namespace Tolva_Blueprint_Local;
    // The fields must match what ReadFromRecord expects for version 12 without names. Entries go
    // out in table order, and as grouping keeps the order within a group, reading them back gives
    // the same indices.
    rxStream << kuWriteVersion << m_uHashID << m_uParentHashID << static_cast<int>(m_xParameters.GetCount());
    for (unsigned int u = 0; u < m_xParameters.GetCount(); ++u)
    {
        Tolva_Parameter const& xEntry = m_xParameters[u];
        // The closing 0 is the integer that ReadParameter drops from version 9 on; leaving it out
        // would shift the kind and the value.
        rxStream << xEntry.m_uNameHash << xEntry.m_iOverrideType << xEntry.m_uExtraWord << 0;
        Tolva_Value const& xValue = xEntry.m_xValue;
        switch (xValue.GetValueType())
        {
        case Tolva_Value::VALUE_TYPE_FLOAT:
            rxStream << static_cast<int>(KIND_FLOAT) << xValue.GetFloat();
            break;
        case Tolva_Value::VALUE_TYPE_BOOL:
            rxStream << static_cast<int>(KIND_BOOL) << static_cast<unsigned char>(xValue.GetBool() ? 1 : 0);
            break;
        case Tolva_Value::VALUE_TYPE_HASH:
            rxStream << static_cast<int>(KIND_HASH) << xValue.GetHash();
            break;
        case Tolva_Value::VALUE_TYPE_STRING:
        {
            // The length is one byte: longer texts keep their first 255 characters.
            Tolva_String const* pxText = xValue.GetString();
            // A string value without text is written with length 0 and so reads back as an empty
            // text.
            unsigned int uLength = pxText ? pxText->GetLength() : 0;
            if (uLength > kuMaxStoredString)
                uLength = kuMaxStoredString;
            // No padding follows the text, in keeping with version 12; the reader looks for it up
            // to version 11.
            rxStream << static_cast<int>(KIND_STRING) << static_cast<unsigned char>(uLength);
            if (uLength)
                rxStream.Write(uLength, pxText->GetData());
            break;
        }
        default:
            rxStream << static_cast<int>(KIND_INT) << xValue.GetInt();
            break;
        }
    }
}
