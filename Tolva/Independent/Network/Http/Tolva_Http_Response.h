#pragma once
// Tolva_Http_Response: the answer to a request: status code and text, the
// body in the request's download buffer, and the progress of the download.
// The platform's response adds the header fields.
//
// Threads: main thread (made by the update), then the request's caller.

#include "Tolva/Independent/Network/Http/Tolva_Http_StatusCode.h"

class Tolva_Data_Buffer;
class Tolva_Http_Request;

class Tolva_Http_Response
{
public:
    static constexpr unsigned int uSTATUS_TEXT_LENGTH = 64;
    static constexpr unsigned int uPROGRESS_UNKNOWN = 0xFFFFFFFFu;

    Tolva_Http_Response(Tolva_Http_Request* request, unsigned int statusCode, char const* statusText,
                        Tolva_Data_Buffer* data);
    virtual ~Tolva_Http_Response() = default;
    Tolva_Http_Response(Tolva_Http_Response const&) = delete;
    Tolva_Http_Response& operator=(Tolva_Http_Response const&) = delete;

    // The value of a header field; "" when the answer has none.
    virtual char const* GetHeader(char const* name);
    // Cookies are not kept: null.
    virtual char const* GetCookie(char const* name);

    // received += bytes (also counted against the request's bandwidth);
    // progress = received * 1000 / content length when the length is known.
    void UpdateDownloadProgress(unsigned int bytes);

    Tolva_Http_StatusCode GetStatusCode() const { return m_xStatusCode; }
    char const* GetStatusText() const { return m_acStatusText; }
    unsigned int GetContentLength() const { return m_uContentLength; }
    void SetContentLength(unsigned int length) { m_uContentLength = length; }
    unsigned int GetReceived() const { return m_uReceived; }
    unsigned int GetDownloadProgress() const { return m_uDownloadProgress; }
    void SetDownloadProgress(unsigned int perMille) { m_uDownloadProgress = perMille; }
    Tolva_Data_Buffer* GetData() const { return m_pxData; }
    Tolva_Http_Request* GetRequest() const { return m_pxRequest; }

private:
    Tolva_Http_Request* m_pxRequest;
    Tolva_Http_StatusCode m_xStatusCode;
    char m_acStatusText[uSTATUS_TEXT_LENGTH] = {};
    unsigned int m_uContentLength = 0;
    unsigned int m_uReceived = 0;
    unsigned int m_uDownloadProgress = uPROGRESS_UNKNOWN;
    Tolva_Data_Buffer* m_pxData;   // the request's download buffer, not owned
};
