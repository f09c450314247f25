/*
 * Keeps one answer's status and text in fixed storage and counts its download, while the virtual
 * header and cookie lookups here find nothing.
 */
#include "Tolva/Independent/Network/Http/Tolva_Http_Response.h"

#include "Tolva/Independent/Network/Http/Tolva_Http_Request.h"

#include <cstring>

Tolva_Http_Response::Tolva_Http_Response(Tolva_Http_Request* request, unsigned int statusCode,
                                         char const* statusText, Tolva_Data_Buffer* data)
    : m_pxRequest(request), m_xStatusCode(statusCode), m_pxData(data)
{
    if (statusText)
    {
        // strncpy writes no terminator when the text has 63 characters or more, so the last byte
        // is set by hand.
        std::strncpy(m_acStatusText, statusText, uSTATUS_TEXT_LENGTH - 1);
        m_acStatusText[uSTATUS_TEXT_LENGTH - 1] = 0;
    }
}

char const* Tolva_Http_Response::GetHeader(char const*)
{
    return "";
}

char const* Tolva_Http_Response::GetCookie(char const*)
{
    return nullptr;
}

void Tolva_Http_Response::UpdateDownloadProgress(unsigned int bytes)
{
    m_uReceived += bytes;
    if (m_pxRequest)
        m_pxRequest->AddBytesInPeriod(bytes);
    // Widened first: 5,000,000 bytes x 1000 would overflow 32 bits. A zero length leaves the
    // progress untouched.
    if (m_uContentLength != 0)
        m_uDownloadProgress = static_cast<unsigned int>(static_cast<unsigned long long>(m_uReceived) * 1000u /
                                                        m_uContentLength);
}
