/*
 * Splits an address into fixed buffers inside the object and joins the parts again on request,
 * with no heap use. Both Parse and the constructor from parts copy through CopyCut, so the stored
 * host and path are terminated and cut to capacity without an error. Parse looks for the scheme
 * first, because the default port and the start of the host depend on it, and then works out where
 * the host ends.
 */
#include "Tolva/Independent/Network/Http/Tolva_Http_Url.h"

#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"

#include <cstring>
#include <strings.h>

namespace
{
void CopyCut(char* destination, unsigned int capacity, char const* source, size_t length)
{
    // One byte is kept for the terminator, so capacity must be at least 1. The source needs no
    // terminator at length, which lets Parse pass pieces of a longer text.
    if (length > capacity - 1)
        length = capacity - 1;
    std::memcpy(destination, source, length);
    destination[length] = 0;
}

unsigned short DefaultPort(int protocol)
{
    return protocol == Tolva_Http_Url::PROTOCOL_HTTP ? 80 : protocol == Tolva_Http_Url::PROTOCOL_HTTPS ? 443 : 0;
}
} // namespace

Tolva_Http_Url::Tolva_Http_Url(int protocol, char const* host, unsigned short port, char const* path)
    : m_iProtocol(protocol), m_usPort(port ? port : DefaultPort(protocol))
{
    if (host)
        CopyCut(m_acHost, uMAX_HOST_LENGTH, host, std::strlen(host));
    if (path)
        CopyCut(m_acPath, uMAX_PATH_LENGTH, path, std::strlen(path));
}

void Tolva_Http_Url::Parse(char const* text)
{
    // Everything is reset before the null test, so a reused object keeps nothing of its former
    // address.
    m_iProtocol = PROTOCOL_UNKNOWN;
    m_usPort = 0;
    m_acHost[0] = 0;
    std::strcpy(m_acPath, "/");
    if (!text)
        return;

    char const* szHost = text;
    if (char const* szScheme = std::strstr(text, "://"))
    {
        size_t const uSchemeLength = static_cast<size_t>(szScheme - text);
        // The exact length is tested too, so "httpx" does not pass for "http".
        if (uSchemeLength == 4 && strncasecmp(text, "http", 4) == 0)
            m_iProtocol = PROTOCOL_HTTP;
        else if (uSchemeLength == 5 && strncasecmp(text, "https", 5) == 0)
            m_iProtocol = PROTOCOL_HTTPS;
        m_usPort = DefaultPort(m_iProtocol);
        szHost = szScheme + 3;
    }

    char const* const szSlash = std::strchr(szHost, '/');
    char const* szHostEnd = szSlash ? szSlash : szHost + std::strlen(szHost);
    // A bracketed IPv6 literal holds colons of its own: the port's colon
    // comes after the closing bracket, and the brackets stay in the host.
    char const* szPortSearch = szHost;
    if (*szHost == '[')
        if (char const* szClose = std::strchr(szHost, ']'); szClose && szClose < szHostEnd)
            szPortSearch = szClose + 1;
    // This colon may lie in the path, as in "/a:b", so it counts only when it comes before
    // szHostEnd.
    char const* const szColon = std::strchr(szPortSearch, ':');
    if (szSlash)
        CopyCut(m_acPath, uMAX_PATH_LENGTH, szSlash, std::strlen(szSlash));
    // A port is read up to the path, or to the end when there is no path.
    if (szColon && szColon < szHostEnd)
    {
        char acPort[16];
        size_t const uPortLength = static_cast<size_t>(szHostEnd - (szColon + 1));
        int iPort = 0;
        // Port text of 16 characters or more is not read, and the scheme's default stays.
        if (uPortLength < sizeof acPort)
        {
            CopyCut(acPort, sizeof acPort, szColon + 1, uPortLength);
            if (Tolva_StringUtil::GetIntValue(acPort, &iPort))
                m_usPort = static_cast<unsigned short>(iPort);
        }
        // The host ends at the colon even when no port could be read.
        szHostEnd = szColon;
    }
    CopyCut(m_acHost, uMAX_HOST_LENGTH, szHost, static_cast<size_t>(szHostEnd - szHost));
}

char const* Tolva_Http_Url::GetProtocolString(int protocol)
{
    return protocol == PROTOCOL_HTTP ? "http" : protocol == PROTOCOL_HTTPS ? "https" : "?";
}

unsigned int Tolva_Http_Url::GetUrl(char* buffer, unsigned int size) const
{
    return Tolva_PrintfToBfr(buffer, "%s://%s:%u%s", size, Tolva_ForceNul::Yes, GetProtocolString(m_iProtocol),
                             m_acHost, static_cast<unsigned int>(m_usPort), m_acPath);
}

unsigned int Tolva_Http_Url::GetUrl(wchar_t* buffer, unsigned int size) const
{
    // The %S fields receive narrow strings in a wide format.
    return Tolva_PrintfToBfr(buffer, L"%S://%S:%u%S", size, Tolva_ForceNul::Yes, GetProtocolString(m_iProtocol),
                             m_acHost, static_cast<unsigned int>(m_usPort), m_acPath);
}

unsigned int Tolva_Http_Url::UrlEncode(char const* text, char* buffer, unsigned int size)
{
    return Tolva_StringUtil::PercentEncode(text, buffer, size);
}
