#include "Tolva/Independent/Network/Encoding/Tolva_JSON_Writer.h"

#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"

#include <memory>
#include <new>

namespace
{
// Six-character escapes of the control characters without a short form.
char const* const s_aszControlCodeEscapes[32] = {
    "\\u0000", "\\u0001", "\\u0002", "\\u0003", "\\u0004", "\\u0005", "\\u0006", "\\u0007",
    "\\u0008", "\\u0009", "\\u000a", "\\u000b", "\\u000c", "\\u000d", "\\u000e", "\\u000f",
    "\\u0010", "\\u0011", "\\u0012", "\\u0013", "\\u0014", "\\u0015", "\\u0016", "\\u0017",
    "\\u0018", "\\u0019", "\\u001a", "\\u001b", "\\u001c", "\\u001d", "\\u001e", "\\u001f",
};

char const* ShortEscape(unsigned char byte)
{
    switch (byte)
    {
    case '\b': return "\\b";
    case '\t': return "\\t";
    case '\n': return "\\n";
    case '\f': return "\\f";
    case '\r': return "\\r";
    case '"': return "\\\"";
    case '\\': return "\\\\";
    default: return nullptr;
    }
}
} // namespace

bool Tolva_JSON_Writer::EncodeItem(char const* text)
{
    if (!m_pxBuffer || m_pxBuffer->IsReadOnly())
        return false;
    char* const pStart = m_pxBuffer->GetWritePointer();
    if ((m_bSeparatorNeeded && !m_pxBuffer->Write(",")) || !m_pxBuffer->Write("\""))
    {
        m_pxBuffer->SetWritePointer(pStart);
        return false;
    }
    // The string stands whole or not at all: a byte or escape that does not
    // fit drops everything this call wrote.
    bool bFits = true;
    for (unsigned char const* p = reinterpret_cast<unsigned char const*>(text); bFits && p && *p; ++p)
    {
        if (char const* szEscape = ShortEscape(*p))
            bFits = m_pxBuffer->Write(szEscape);
        else if (*p < 32)
            bFits = m_pxBuffer->Write(s_aszControlCodeEscapes[*p]);
        else
            bFits = m_pxBuffer->Write(p, 1);
    }
    if (!bFits || !m_pxBuffer->Write("\""))
    {
        m_pxBuffer->SetWritePointer(pStart);
        return false;
    }
    m_bSeparatorNeeded = true;
    return true;
}

bool Tolva_JSON_Writer::EncodeItem(wchar_t const* text)
{
    if (!text)
        return EncodeItem(static_cast<char const*>(nullptr));
    unsigned int const uBytes = Tolva_StringUtil::GetBytesForUTF8(text);
    std::unique_ptr<char[]> pUTF8(new (std::nothrow) char[uBytes]);
    if (!pUTF8)
        return false;
    Tolva_StringUtil::UTF16ToUTF8(text, pUTF8.get(), uBytes);
    return EncodeItem(pUTF8.get());
}
