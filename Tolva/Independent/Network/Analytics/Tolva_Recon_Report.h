#pragma once
// Tolva_Recon_Report: the analytics report being filled. Each adder appends
// one field through the binary item writer: the field's identifier as a hash
// item, then the value as one item. A field that does not fit (or a report
// with no writer) writes nothing and counts one error.
//
// Identifiers are 32-bit values: the name hash of their name with the
// underscores left out (case does not matter to the hash); a few names keep
// their underscores (the second constructor).
//
//   Tolva_UBJSON_Writer xWriter(&xBuffer);
//   Tolva_Recon_Report xReport(&xWriter);
//   xReport.AddChar(Tolva_Recon_Param::xOPTION_GRAPHICS_GAMMA, 0.5f * 100.0f);
//
// Threads: no shared state; one thread at a time per report.

#include "Tolva/Independent/Core/Tolva_Hash.h"

class Tolva_UBJSON_Writer;
class Tolva_Vector_3;
class Tolva_Blueprint;

struct Tolva_Recon_Identifier
{
    constexpr Tolva_Recon_Identifier(char const* szText) : szName(szText), uValue(ValueOf(szText, false)) {}
    constexpr Tolva_Recon_Identifier(char const* szText, bool bKeepUnderscores)
        : szName(szText), uValue(ValueOf(szText, bKeepUnderscores))
    {
    }

    // An identifier the service knows by a fixed number rather than by its name.
    constexpr Tolva_Recon_Identifier(unsigned int uFixedValue, char const* szText) : szName(szText), uValue(uFixedValue) {}

    friend constexpr bool operator==(Tolva_Recon_Identifier const& a, Tolva_Recon_Identifier const& b) { return a.uValue == b.uValue; }

    static constexpr unsigned int ValueOf(char const* szText, bool bKeepUnderscores = false)
    {
        unsigned int uHash = 0;
        for (; szText && *szText; ++szText)
            if (bKeepUnderscores || *szText != '_')
                uHash = Tolva_ConcatenateHashID(uHash, *szText);
        return uHash;
    }

    char const* szName;
    unsigned int uValue;
};

class Tolva_Recon_Report
{
public:
    explicit Tolva_Recon_Report(Tolva_UBJSON_Writer* pxWriter = nullptr) : m_pxWriter(pxWriter) {}

    bool AddBool(Tolva_Recon_Identifier const& rxId, bool bValue);
    // A signed 8-bit item of the value's low 8 bits; a float is truncated
    // toward zero first. [Limits: -128 <= value <= 127 to arrive unchanged]
    bool AddChar(Tolva_Recon_Identifier const& rxId, int iValue);
    bool AddChar(Tolva_Recon_Identifier const& rxId, float fValue);
    // An unsigned 8-bit item, for values past 127 (a float is truncated
    // toward zero first). [Limits: 0 <= value <= 255 to arrive unchanged]
    bool AddUchar(Tolva_Recon_Identifier const& rxId, unsigned int uValue);
    bool AddUchar(Tolva_Recon_Identifier const& rxId, float fValue);
    // The low 32 bits as a signed integer item (the writer picks the
    // smallest form).
    bool AddInt(Tolva_Recon_Identifier const& rxId, unsigned long long uValue);
    // A signed 16-bit item of the low 16 bits; a float is truncated toward zero first.
    bool AddShort(Tolva_Recon_Identifier const& rxId, int iValue);
    bool AddShort(Tolva_Recon_Identifier const& rxId, float fValue);
    // An unsigned 16-bit item of the low 16 bits.
    bool AddUshort(Tolva_Recon_Identifier const& rxId, unsigned int uValue);
    bool AddUint64(Tolva_Recon_Identifier const& rxId, unsigned long long uValue);
    bool AddFloat(Tolva_Recon_Identifier const& rxId, float fValue);
    // The blueprint's name hash as a hash item; null writes Tolva_Recon_Value::xUNKNOWN.
    bool AddBlueprintName(Tolva_Recon_Identifier const& rxId, Tolva_Blueprint const* pxBlueprint);
    // Three floats as one vector item.
    bool AddVector(Tolva_Recon_Identifier const& rxId, Tolva_Vector_3 const& xValue);
    // The value identifier as a hash item; null writes Tolva_Recon_Value::xUNKNOWN.
    bool AddStaticString(Tolva_Recon_Identifier const& rxId, Tolva_Recon_Identifier const& rxValue);
    bool AddStaticString(Tolva_Recon_Identifier const& rxId, Tolva_Recon_Identifier const* pxValue);
    // The given 32-bit value as a hash item (a blueprint or item hash).
    bool AddStaticString(Tolva_Recon_Identifier const& rxId, unsigned int uHash);

    unsigned int GetErrorCount() const { return m_uErrors; }
    void ResetErrorCount() { m_uErrors = 0; }
    Tolva_UBJSON_Writer* GetWriter() const { return m_pxWriter; }

private:
    template <typename T>
    bool Add(Tolva_Recon_Identifier const& rxId, T const& xValue);

    Tolva_UBJSON_Writer* m_pxWriter;
    unsigned int m_uErrors = 0;
};
