#pragma once
// The platform half of the HTTP client: each engine request becomes one
// URL-session task (an upload task for POST and PUT, a data task otherwise).
// The task's completion, on a session thread, stores the answer in the
// request and moves it to state 3 (or 5 on a transfer error); the next engine
// update copies the body into the request's download buffer and makes the
// response. A request destroyed while its transfer is in flight cancels it,
// and a completion that comes later no longer reaches it.
//
// Threads: as Tolva_Http_Request; HandleRequestCompleted runs on a session thread.

#include "Tolva/Independent/Network/Http/Tolva_Http_Connection.h"
#include "Tolva/Independent/Network/Http/Tolva_Http_Request.h"
#include "Tolva/Independent/Network/Http/Tolva_Http_Response.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct Tolva_Platform_Http_Request_ObjCData;
using Tolva_Platform_Http_HeaderList = std::vector<std::pair<std::string, std::string>>;
// Header field names compare without regard to case ("Content-Type" is
// "content-type"), as HTTP has them; ASCII letters only.
struct Tolva_Platform_Http_FieldNameHash
{
    size_t operator()(std::string const& name) const;
};
struct Tolva_Platform_Http_FieldNameEqual
{
    bool operator()(std::string const& a, std::string const& b) const;
};
using Tolva_Platform_Http_HeaderMap =
    std::unordered_map<std::string, std::string, Tolva_Platform_Http_FieldNameHash, Tolva_Platform_Http_FieldNameEqual>;
using Tolva_Platform_Http_Callback = void (*)(void* userData, bool error, unsigned int status, char const* statusText,
                                              unsigned int textLength, Tolva_Platform_Http_HeaderList const* headers,
                                              void const* body, unsigned int bodySize);

class Tolva_Platform_Http_Connection : public Tolva_Http_Connection
{
};

class Tolva_Platform_Http_Response : public Tolva_Http_Response
{
public:
    using Tolva_Http_Response::Tolva_Http_Response;
    // The named field's value, whatever the case of the name; a missing name
    // answers "" (and is remembered with an empty value).
    char const* GetHeader(char const* name) override;
    char const* GetCookie(char const* name) override;
    void SetHeaders(Tolva_Platform_Http_HeaderMap const& headers) { m_xHeaders = headers; }

private:
    Tolva_Platform_Http_HeaderMap m_xHeaders;
};

class Tolva_Platform_Http_Request : public Tolva_Http_Request
{
public:
    static constexpr unsigned int uSTATUS_TEXT_LENGTH = 256;
    static constexpr unsigned int uMIN_DOWNLOAD_BUFFER = 1024;

    Tolva_Platform_Http_Request(HTTP_METHOD method, Tolva_Http_Connection* connection, char const* host,
                                char const* path, Tolva_Http_Heap* heap);
    ~Tolva_Platform_Http_Request() override;

    bool AddHeader(char const* name, char const* value) override;
    bool AddHeaderf(char const* name, char const* format, ...) override __attribute__((format(printf, 3, 4)));
    // Cookies are not supported: false.
    bool AddCookie(char const* name, char const* value, uint64_t expiry) override;

    static void StaticHandleRequestCompleted(void* userData, bool error, unsigned int status, char const* statusText,
                                             unsigned int textLength, Tolva_Platform_Http_HeaderList const* headers,
                                             void const* body, unsigned int bodySize);
    void HandleRequestCompleted(bool error, unsigned int status, char const* statusText, unsigned int textLength,
                                Tolva_Platform_Http_HeaderList const* headers, void const* body,
                                unsigned int bodySize);

    unsigned int GetStatusCode() const { return m_uStatusCode; }
    char const* GetStatusText() const { return m_acStatusText; }
    bool IsUpload() const;

protected:
    void Platform_Begin() override;
    void Platform_Send() override;
    void Platform_Receive() override;
    void Platform_Reset() override {}
    // Cancels a transfer in flight.
    void Platform_Abort() override;

private:
    Tolva_Platform_Http_Request_ObjCData* m_pxPlatformData;
    unsigned int m_uStatusCode = 0;
    char m_acStatusText[uSTATUS_TEXT_LENGTH] = {};
    Tolva_Platform_Http_HeaderMap m_xHeaders;
    unsigned char* m_pBody = nullptr;
    unsigned int m_uBodySize = 0;
};

// The bridge to the URL session.
// The URL is "scheme://host[:port]path"; the port is written when it is not
// the scheme's default (0 means the default).
Tolva_Platform_Http_Request_ObjCData* Tolva_Platform_Http_Request_Create(int method, char const* host,
                                                                         unsigned short port, char const* path,
                                                                         bool https);
void Tolva_Platform_Http_Request_Destroy(Tolva_Platform_Http_Request_ObjCData* data);
void Tolva_Platform_Http_Request_SetTimeout(Tolva_Platform_Http_Request_ObjCData* data, unsigned int milliseconds);
void Tolva_Platform_Http_Request_AddHeader(Tolva_Platform_Http_Request_ObjCData* data, char const* name,
                                           char const* value);
bool Tolva_Platform_Http_Request_Send(Tolva_Platform_Http_Request_ObjCData* data, Tolva_Data_Buffer const* upload,
                                      Tolva_Platform_Http_Callback callback, void* userData);
void Tolva_Platform_Http_Request_Cancel(Tolva_Platform_Http_Request_ObjCData* data);
bool Tolva_Platform_Http_Request_IsUpload(Tolva_Platform_Http_Request_ObjCData const* data);
// The method text the URL request carries ("GET" when none was set).
char const* Tolva_Platform_Http_Request_GetMethod(Tolva_Platform_Http_Request_ObjCData const* data);
