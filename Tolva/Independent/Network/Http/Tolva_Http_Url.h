#pragma once
// Tolva_Http_Url: an HTTP address split into protocol, host, port and path.
//
//   Tolva_Http_Url url("https://example.test:8443/v1/events");
//   // protocol HTTPS, host "example.test", port 8443, path "/v1/events"
//
// Parsing: "http://" and "https://" (any case) give the protocol and its
// default port; another scheme gives PROTOCOL_UNKNOWN and port 0 but still a
// host and path. The host ends at the first ":" or "/" (cut to 255
// characters); a bracketed IPv6 host ("[::1]") is kept whole with its
// brackets, its port's ":" following the "]". A number after ":" is the port
// (its low 16 bits; a ":" with no number keeps the scheme's default); the
// path runs from the first "/" (cut to 2047 characters), "/" when there is
// none.
//
// Threads: no shared state.

class Tolva_Http_Url
{
public:
    enum HTTP_PROTOCOL : int
    {
        PROTOCOL_UNKNOWN = -1,
        PROTOCOL_HTTP = 0,
        PROTOCOL_HTTPS = 1,
    };
    static constexpr unsigned int uMAX_HOST_LENGTH = 256;
    static constexpr unsigned int uMAX_PATH_LENGTH = 2048;

    Tolva_Http_Url() = default;
    explicit Tolva_Http_Url(char const* text) { Parse(text); }
    // From parts: a port of 0 becomes 80 for http, 443 for https.
    Tolva_Http_Url(int protocol, char const* host, unsigned short port, char const* path);

    void Parse(char const* text);

    int GetProtocol() const { return m_iProtocol; }
    char const* GetHost() const { return m_acHost; }
    unsigned short GetPort() const { return m_usPort; }
    char const* GetPath() const { return m_acPath; }

    // "http", "https", or "?".
    static char const* GetProtocolString(int protocol);
    // "protocol://host:port/path", cut to fit; returns the length written.
    unsigned int GetUrl(char* buffer, unsigned int size) const;
    unsigned int GetUrl(wchar_t* buffer, unsigned int size) const;
    // Percent-encodes text; returns the length written.
    static unsigned int UrlEncode(char const* text, char* buffer, unsigned int size);

private:
    int m_iProtocol = PROTOCOL_UNKNOWN;
    char m_acHost[uMAX_HOST_LENGTH] = {};
    unsigned short m_usPort = 0;
    char m_acPath[uMAX_PATH_LENGTH] = {'/'};
};
