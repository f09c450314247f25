#include "Tolva/Apple/Network/Tolva_Apple_Http.h"

#include "StandIn/Foundation/NS_URLSession.h"
#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"
#include "Tolva/Independent/Network/Http/Tolva_Http_Heap.h"
#include "Tolva/Independent/Network/Http/Tolva_Platform_Http.h"

#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace
{
NS::URLSession* g_pxURLSession = nullptr;
} // namespace

// What a task's completion needs to reach its request. The request lets go
// of it when destroyed; a completion that comes later then finds no request.
struct Tolva_Platform_Http_CompletionLink
{
    std::mutex xMutex;
    Tolva_Platform_Http_Callback pfnCallback = nullptr;
    void* pUserData = nullptr;
};

struct Tolva_Platform_Http_Request_ObjCData
{
    NS::URLRequest xRequest{""};
    bool bUpload = false;
    std::shared_ptr<Tolva_Platform_Http_CompletionLink> pxLink = std::make_shared<Tolva_Platform_Http_CompletionLink>();
    std::shared_ptr<NS::URLSessionTask> pxTask;
};

namespace
{
void Tolva_Platform_Http_Request_CompletionHandler(std::shared_ptr<Tolva_Platform_Http_CompletionLink> const& link,
                                                   std::vector<unsigned char> const& body,
                                                   NS::HTTPURLResponse const* response, NS::Error const* error)
{
    std::lock_guard<std::mutex> xLock(link->xMutex);
    if (!link->pUserData || !link->pfnCallback)
        return;   // the request is gone
    if (error || !response)
    {
        link->pfnCallback(link->pUserData, true, 0, "", 0, nullptr, nullptr, 0);
        return;
    }
    std::string const szStatus = NS::HTTPURLResponse::localizedStringForStatusCode(response->statusCode);
    Tolva_Platform_Http_HeaderList const& axHeaders = response->allHeaderFields;
    link->pfnCallback(link->pUserData, false, static_cast<unsigned int>(response->statusCode), szStatus.c_str(),
                      static_cast<unsigned int>(szStatus.size()), &axHeaders, body.data(),
                      static_cast<unsigned int>(body.size()));
}
} // namespace

Tolva_Platform_Http_Request_ObjCData* Tolva_Platform_Http_Request_Create(int method, char const* host,
                                                                         unsigned short port, char const* path,
                                                                         bool https)
{
    auto* pxData = new (std::nothrow) Tolva_Platform_Http_Request_ObjCData;
    if (!pxData)
        return nullptr;
    std::string szUrl(https ? "https://" : "http://");
    szUrl.append(host ? host : "");
    if (port != 0 && port != (https ? 443 : 80))
        szUrl.append(1, ':').append(std::to_string(port));
    szUrl.append(path ? path : "");
    pxData->xRequest = NS::URLRequest(szUrl);
    if (char const* szMethod = Tolva_Http_Request::GetMethodString(method))
    {
        pxData->xRequest.setHTTPMethod(szMethod);
        pxData->bUpload = method == Tolva_Http_Request::HTTP_METHOD_POST || method == Tolva_Http_Request::HTTP_METHOD_PUT;
    }
    return pxData;
}

void Tolva_Platform_Http_Request_Destroy(Tolva_Platform_Http_Request_ObjCData* data)
{
    if (!data)
        return;
    {
        std::lock_guard<std::mutex> xLock(data->pxLink->xMutex);
        data->pxLink->pUserData = nullptr;
    }
    if (data->pxTask)
        data->pxTask->cancel();
    delete data;
}

void Tolva_Platform_Http_Request_SetTimeout(Tolva_Platform_Http_Request_ObjCData* data, unsigned int milliseconds)
{
    if (data)
        data->xRequest.setTimeoutInterval(milliseconds / 1000.0);
}

void Tolva_Platform_Http_Request_AddHeader(Tolva_Platform_Http_Request_ObjCData* data, char const* name,
                                           char const* value)
{
    if (data && name)
        data->xRequest.setValueForHTTPHeaderField(value ? value : "", name);
}

bool Tolva_Platform_Http_Request_Send(Tolva_Platform_Http_Request_ObjCData* data, Tolva_Data_Buffer const* upload,
                                      Tolva_Platform_Http_Callback callback, void* userData)
{
    if (!data || !g_pxURLSession)
        return false;
    {
        std::lock_guard<std::mutex> xLock(data->pxLink->xMutex);
        data->pxLink->pfnCallback = callback;
        data->pxLink->pUserData = userData;
    }
    std::shared_ptr<Tolva_Platform_Http_CompletionLink> const pxLink = data->pxLink;
    auto xHandler = [pxLink](std::vector<unsigned char> const& body, NS::HTTPURLResponse const* response,
                             NS::Error const* error) {
        Tolva_Platform_Http_Request_CompletionHandler(pxLink, body, response, error);
    };
    if (data->bUpload)
    {
        std::vector<unsigned char> axBody;
        if (upload && upload->GetStart())
        {
            auto const* p = reinterpret_cast<unsigned char const*>(upload->GetStart());
            axBody.assign(p, p + upload->GetNumBytesWritten());
        }
        data->pxTask = g_pxURLSession->uploadTaskWithRequest(data->xRequest, std::move(axBody), xHandler);
    }
    else
        data->pxTask = g_pxURLSession->dataTaskWithRequest(data->xRequest, xHandler);
    data->pxTask->resume();
    return true;
}

void Tolva_Platform_Http_Request_Cancel(Tolva_Platform_Http_Request_ObjCData* data)
{
    if (data && data->pxTask)
        data->pxTask->cancel();
}

bool Tolva_Platform_Http_Request_IsUpload(Tolva_Platform_Http_Request_ObjCData const* data)
{
    return data && data->bUpload;
}

char const* Tolva_Platform_Http_Request_GetMethod(Tolva_Platform_Http_Request_ObjCData const* data)
{
    return data ? data->xRequest.HTTPMethod().c_str() : "";
}

// ---- platform start-up and objects ------------------------------------------

bool Tolva_Platform_Http::Initialise()
{
    g_pxURLSession = NS::URLSession::sharedSession();
    return g_pxURLSession != nullptr;
}

bool Tolva_Platform_Http::Shutdown()
{
    return true;   // the session stays for the process
}

Tolva_Http_Request* Tolva_Platform_Http::CreateRequest(Tolva_Http_Heap& heap, int method,
                                                       Tolva_Http_Connection* connection, char const* host,
                                                       char const* path)
{
    auto* pxRequest = heap.New<Tolva_Platform_Http_Request>(static_cast<Tolva_Http_Request::HTTP_METHOD>(method),
                                                           connection, host, path, &heap);
    if (pxRequest && !pxRequest->GetUrl().GetHost())
    {
        heap.Delete(pxRequest);
        return nullptr;
    }
    return pxRequest;
}

Tolva_Http_Connection* Tolva_Platform_Http::CreateConnection(Tolva_Http_Heap& heap)
{
    return heap.New<Tolva_Platform_Http_Connection>();
}

// ---- response ------------------------------------------------------------------

namespace Tolva_Apple_Http_Local
{
namespace
{
unsigned char LowerAscii(char c)
{
    unsigned char const u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}
} // namespace
} // namespace Tolva_Apple_Http_Local

size_t Tolva_Platform_Http_FieldNameHash::operator()(std::string const& name) const
{
    // FNV-1a over the lower-cased bytes.
    uint64_t uHash = 14695981039346656037ull;
    for (char const c : name)
        uHash = (uHash ^ Tolva_Apple_Http_Local::LowerAscii(c)) * 1099511628211ull;
    return static_cast<size_t>(uHash);
}

bool Tolva_Platform_Http_FieldNameEqual::operator()(std::string const& a, std::string const& b) const
{
    if (a.size() != b.size())
        return false;
    for (size_t u = 0; u < a.size(); ++u)
        if (Tolva_Apple_Http_Local::LowerAscii(a[u]) != Tolva_Apple_Http_Local::LowerAscii(b[u]))
            return false;
    return true;
}

char const* Tolva_Platform_Http_Response::GetHeader(char const* name)
{
    if (!name)
        return "";
    return m_xHeaders[name].c_str();
}

char const* Tolva_Platform_Http_Response::GetCookie(char const*)
{
    return nullptr;
}

// ---- request -------------------------------------------------------------------

Tolva_Platform_Http_Request::Tolva_Platform_Http_Request(HTTP_METHOD method, Tolva_Http_Connection* connection,
                                                         char const* host, char const* path, Tolva_Http_Heap* heap)
    : Tolva_Http_Request(method, connection, host, path, heap),
      m_pxPlatformData(Tolva_Platform_Http_Request_Create(method, GetUrl().GetHost(), GetUrl().GetPort(),
                                                          GetUrl().GetPath(),
                                                          GetUrl().GetProtocol() == Tolva_Http_Url::PROTOCOL_HTTPS))
{
    m_xHeaders.max_load_factor(1.0f);
    Tolva_Platform_Http_Request_SetTimeout(m_pxPlatformData, GetTimeout());
}

Tolva_Platform_Http_Request::~Tolva_Platform_Http_Request()
{
    Tolva_Platform_Http_Request_Destroy(m_pxPlatformData);
    std::free(m_pBody);
}

bool Tolva_Platform_Http_Request::IsUpload() const
{
    return Tolva_Platform_Http_Request_IsUpload(m_pxPlatformData);
}

bool Tolva_Platform_Http_Request::AddHeader(char const* name, char const* value)
{
    Tolva_Platform_Http_Request_AddHeader(m_pxPlatformData, name, value);
    return true;
}

bool Tolva_Platform_Http_Request::AddHeaderf(char const* name, char const* format, ...)
{
    char acValue[1024];
    va_list xArgs;
    va_start(xArgs, format);
    Tolva_PrintfToBfr(acValue, format, xArgs, sizeof acValue, true);
    va_end(xArgs);
    return AddHeader(name, acValue);
}

bool Tolva_Platform_Http_Request::AddCookie(char const*, char const*, uint64_t)
{
    return false;
}

void Tolva_Platform_Http_Request::Platform_Begin()
{
    SetBusy(false);
    SetState(STATE_BEGUN);
}

void Tolva_Platform_Http_Request::Platform_Send()
{
    SetBusy(true);
    if (!m_pxPlatformData ||
        !Tolva_Platform_Http_Request_Send(m_pxPlatformData, GetUploadBuffer(), StaticHandleRequestCompleted, this))
    {
        SetStateError();
        SetBusy(false);
    }
}

void Tolva_Platform_Http_Request::Platform_Abort()
{
    Tolva_Platform_Http_Request_Cancel(m_pxPlatformData);
}

void Tolva_Platform_Http_Request::StaticHandleRequestCompleted(void* userData, bool error, unsigned int status,
                                                               char const* statusText, unsigned int textLength,
                                                               Tolva_Platform_Http_HeaderList const* headers,
                                                               void const* body, unsigned int bodySize)
{
    if (userData)
        static_cast<Tolva_Platform_Http_Request*>(userData)->HandleRequestCompleted(
            error, status, statusText, textLength, headers, body, bodySize);
}

void Tolva_Platform_Http_Request::HandleRequestCompleted(bool error, unsigned int status, char const* statusText,
                                                         unsigned int textLength,
                                                         Tolva_Platform_Http_HeaderList const* headers,
                                                         void const* body, unsigned int bodySize)
{
    unsigned char* pBody = nullptr;
    if (!error && bodySize)
    {
        pBody = static_cast<unsigned char*>(std::malloc(bodySize));
        if (pBody)
            std::memcpy(pBody, body, bodySize);
        else
            error = true;   // no room for the answer
    }
    if (error)
    {
        SetStateError();
        SetBusy(false);
        return;
    }
    // The whole upload counts as sent.
    if (Tolva_Data_Buffer* pxUpload = GetUploadBuffer(); pxUpload && pxUpload->GetStart())
    {
        char* const pSent = pxUpload->GetStart() + GetUploadSize();
        if (pSent <= pxUpload->GetWritePointer())
            pxUpload->SetReadPointer(pSent);
    }
    UpdateUploadProgress(GetUploadSize());
    SetUploadProgress(1000);
    m_uStatusCode = status;
    unsigned int const uTextLength = statusText ? (textLength < uSTATUS_TEXT_LENGTH - 1 ? textLength
                                                                                         : uSTATUS_TEXT_LENGTH - 1)
                                                : 0;
    if (uTextLength)
        std::memcpy(m_acStatusText, statusText, uTextLength);
    m_acStatusText[uTextLength] = 0;
    m_xHeaders.clear();
    if (headers)
        for (auto const& xField : *headers)
            m_xHeaders[xField.first] = xField.second;
    std::free(m_pBody);
    m_pBody = pBody;
    m_uBodySize = bodySize;
    SetState(STATE_RESPONSE_RECEIVED);
    SetBusy(false);
}

void Tolva_Platform_Http_Request::Platform_Receive()
{
    unsigned int const uNeeded = m_uBodySize > uMIN_DOWNLOAD_BUFFER ? m_uBodySize : uMIN_DOWNLOAD_BUFFER;
    Tolva_Data_Buffer* pxDownload = GetDownloadBuffer();
    if (!pxDownload || pxDownload->GetCapacity() < uNeeded)
    {
        ReplaceDownloadBuffer(nullptr);
        pxDownload = GetHeap() ? GetHeap()->AllocateBuffer(uNeeded) : nullptr;
        if (!pxDownload)
        {
            // The answer is larger than the client's heap can hold.
            SetStateError();
            SetBusy(false);
            return;
        }
        ReplaceDownloadBuffer(pxDownload);
    }
    pxDownload->Reset();
    if (m_uBodySize)
        pxDownload->Write(m_pBody, m_uBodySize);
    auto* pxResponse = new (std::nothrow) Tolva_Platform_Http_Response(this, m_uStatusCode, m_acStatusText, pxDownload);
    if (!pxResponse)
    {
        SetStateError();
        SetBusy(false);
        return;
    }
    pxResponse->SetHeaders(m_xHeaders);
    SetResponse(pxResponse);
    pxResponse->SetContentLength(m_uBodySize);
    pxResponse->UpdateDownloadProgress(m_uBodySize);
    pxResponse->SetDownloadProgress(1000);
    SetStateComplete();
    SetBusy(false);
}
