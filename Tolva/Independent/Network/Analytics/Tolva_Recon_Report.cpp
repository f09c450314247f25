/*
 * Turns typed values into keyed fields of a binary item stream. The number, bool and vector adders
 * cast to the type the item should have and go through one private template, which has the writer
 * encode key and value as one entry. Hash values end in the AddStaticString overload taking a
 * 32-bit hash, which writes both items itself. Both routes share one error count, so a caller can
 * ignore the returned bools and check GetErrorCount at the end.
 */
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Report.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Writer.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>

// Private and defined here, so other files cannot instantiate it: a new value type needs its own
// adder. T is the type the writer sees, which is why the adders cast before calling.
template <typename T>
bool Tolva_Recon_Report::Add(Tolva_Recon_Identifier const& rxId, T const& xValue)
{
    if (m_pxWriter && m_pxWriter->EncodeObjectEntry(rxId.uValue, xValue))
        return true;
    ++m_uErrors;
    return false;
}

bool Tolva_Recon_Report::AddBool(Tolva_Recon_Identifier const& rxId, bool bValue) { return Add(rxId, bValue); }

bool Tolva_Recon_Report::AddChar(Tolva_Recon_Identifier const& rxId, int iValue)
{
    // Only the low 8 bits survive: 200 becomes the byte 0xC8, which is -56 when read as signed.
    return Add(rxId, static_cast<char>(static_cast<signed char>(static_cast<uint8_t>(iValue))));
}

bool Tolva_Recon_Report::AddChar(Tolva_Recon_Identifier const& rxId, float fValue)
{
    // Out of int's range (or NaN) the conversion is undefined: such a value
    // arrives as 0.
    bool const bInRange = fValue > -2147483648.0f && fValue < 2147483648.0f;
    return AddChar(rxId, bInRange ? static_cast<int>(fValue) : 0);
}

bool Tolva_Recon_Report::AddUchar(Tolva_Recon_Identifier const& rxId, unsigned int uValue)
{
    return Add(rxId, static_cast<unsigned char>(uValue));
}

bool Tolva_Recon_Report::AddUchar(Tolva_Recon_Identifier const& rxId, float fValue)
{
    // Truncation makes -0.5f a valid 0, so the lower bound is -1 and not 0. 300.7f passes, becomes
    // 300, and the other overload cuts it to 44.
    bool const bInRange = fValue > -1.0f && fValue < 4294967296.0f;
    return AddUchar(rxId, bInRange ? static_cast<unsigned int>(fValue) : 0u);
}

bool Tolva_Recon_Report::AddInt(Tolva_Recon_Identifier const& rxId, unsigned long long uValue)
{
    // 4294967295 arrives as -1, and 5000000000 as 705032704.
    return Add(rxId, static_cast<int>(static_cast<uint32_t>(uValue)));
}

bool Tolva_Recon_Report::AddShort(Tolva_Recon_Identifier const& rxId, int iValue)
{
    // The low 16 bits, signed (the writer picks the smallest form).
    return Add(rxId, static_cast<short>(static_cast<uint16_t>(iValue)));
}

bool Tolva_Recon_Report::AddShort(Tolva_Recon_Identifier const& rxId, float fValue)
{
    bool const bInRange = fValue > -2147483648.0f && fValue < 2147483648.0f;
    return AddShort(rxId, bInRange ? static_cast<int>(fValue) : 0);
}

bool Tolva_Recon_Report::AddUshort(Tolva_Recon_Identifier const& rxId, unsigned int uValue)
{
    // Wraps modulo 65536: 70000 is sent as 4464.
    return Add(rxId, static_cast<unsigned short>(uValue));
}

bool Tolva_Recon_Report::AddUint64(Tolva_Recon_Identifier const& rxId, unsigned long long uValue) { return Add(rxId, uValue); }

bool Tolva_Recon_Report::AddBlueprintName(Tolva_Recon_Identifier const& rxId, Tolva_Blueprint const* pxBlueprint)
{
    return AddStaticString(rxId, pxBlueprint ? pxBlueprint->GetHashID() : Tolva_Recon_Value::xUNKNOWN.uValue);
}

bool Tolva_Recon_Report::AddFloat(Tolva_Recon_Identifier const& rxId, float fValue) { return Add(rxId, fValue); }

bool Tolva_Recon_Report::AddVector(Tolva_Recon_Identifier const& rxId, Tolva_Vector_3 const& xValue) { return Add(rxId, xValue); }

bool Tolva_Recon_Report::AddStaticString(Tolva_Recon_Identifier const& rxId, Tolva_Recon_Identifier const& rxValue)
{
    return AddStaticString(rxId, rxValue.uValue);
}

bool Tolva_Recon_Report::AddStaticString(Tolva_Recon_Identifier const& rxId, unsigned int uHash)
{
    // Key and value are two hash items of 5 bytes each: both or neither.
    Tolva_Data_Buffer const* const pxBuffer = m_pxWriter ? m_pxWriter->GetBuffer() : nullptr;
    // Room for both items is checked before the first write, so no key is left without its value.
    // A non-null buffer also proves that m_pxWriter is non-null.
    if (pxBuffer && !pxBuffer->IsReadOnly() && pxBuffer->GetRoomLeft() >= 10 && m_pxWriter->EncodeHash(rxId.uValue) &&
        m_pxWriter->EncodeHash(uHash))
        return true;
    ++m_uErrors;
    return false;
}

bool Tolva_Recon_Report::AddStaticString(Tolva_Recon_Identifier const& rxId, Tolva_Recon_Identifier const* pxValue)
{
    return AddStaticString(rxId, pxValue ? *pxValue : Tolva_Recon_Value::xUNKNOWN);
}
