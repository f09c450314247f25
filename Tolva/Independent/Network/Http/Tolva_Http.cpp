#include "Tolva/Independent/Network/Http/Tolva_Http.h"

#include "Tolva/Independent/Network/Http/Tolva_Http_Connection.h"
#include "Tolva/Independent/Network/Http/Tolva_Http_Heap.h"
#include "Tolva/Independent/Network/Http/Tolva_Platform_Http.h"

#include <mutex>

char const* const Tolva_Http::szUSER_AGENT = "Tamber4-Tolva/0.2";
char const* const Tolva_Http::szCONTENT_TYPE_APP_FORMDATA = "application/x-www-form-urlencoded";
char const* const Tolva_Http::szDEFAULT_CONTENT_TYPE = "application/x-www-form-urlencoded";
char const* const Tolva_Http::szCONTENT_TYPE_TEXT_PLAIN = "text/plain";
char const* const Tolva_Http::szCONTENT_TYPE_TEXT_HTML = "text/html";
char const* const Tolva_Http::szCONTENT_TYPE_APP_JSON = "application/json";
char const* const Tolva_Http::szCONTENT_TYPE_APP_UBJSON = "application/x-ad";
char const* const Tolva_Http::szCONTENT_TYPE_APP_UBJSON_OBFUSCATED = "application/x-ax";
char const* const Tolva_Http::szCONTENT_TYPE_APP_ZIP = "application/zip";

Tolva_Http_Connection* Tolva_Http::s_apxConnections[uMAX_CONNECTIONS] = {};
Tolva_Http_Request* Tolva_Http::s_apxRequests[uMAX_REQUESTS] = {};
Tolva_Http_Heap* Tolva_Http::s_pxHeap = nullptr;

namespace
{
// Guards both slot tables (the heap has its own lock).
std::recursive_mutex s_xTableMutex;
using TableLock = std::lock_guard<std::recursive_mutex>;
} // namespace

bool Tolva_Http::Initialise()
{
    if (!s_pxHeap)
        s_pxHeap = new (std::nothrow) Tolva_Http_Heap;
    return Tolva_Platform_Http::Initialise();
}

bool Tolva_Http::Shutdown()
{
    {
        TableLock xLock(s_xTableMutex);
        for (Tolva_Http_Request* pxRequest : s_apxRequests)
            if (pxRequest)
                pxRequest->RequestDestruction();
    }
    DeleteExpiredRequests();
    {
        TableLock xLock(s_xTableMutex);
        for (Tolva_Http_Connection*& pxConnection : s_apxConnections)
            if (pxConnection)
            {
                s_pxHeap->Delete(pxConnection);
                pxConnection = nullptr;
            }
    }
    bool const bResult = Tolva_Platform_Http::Shutdown();
    if (bResult)
    {
        delete s_pxHeap;
        s_pxHeap = nullptr;
    }
    return bResult;
}

bool Tolva_Http::Reset()
{
    return Shutdown() && Initialise();
}

void Tolva_Http::Update()
{
    for (unsigned int i = 0; i < uMAX_REQUESTS; ++i)
    {
        Tolva_Http_Request* pxRequest;
        {
            TableLock xLock(s_xTableMutex);
            pxRequest = s_apxRequests[i];
        }
        // Only this thread deletes requests, so the pointer stays good.
        if (pxRequest)
            pxRequest->Update();
    }
    DeleteExpiredRequests();
}

Tolva_Http_Connection* Tolva_Http::CreateConnection(char const* url)
{
    Tolva_Http_Url const xUrl(url);
    return CreateConnection(xUrl.GetProtocol(), xUrl.GetHost(), xUrl.GetPort());
}

Tolva_Http_Connection* Tolva_Http::CreateConnection(int protocol, char const* host, unsigned short port)
{
    if (!s_pxHeap)
        return nullptr;
    TableLock xLock(s_xTableMutex);
    for (Tolva_Http_Connection*& pxSlot : s_apxConnections)
    {
        if (pxSlot)
            continue;
        Tolva_Http_Connection* const pxConnection = Tolva_Platform_Http::CreateConnection(*s_pxHeap);
        if (pxConnection)
            pxConnection->Set(protocol, host, port);
        pxSlot = pxConnection;
        return pxConnection;
    }
    return nullptr;
}

Tolva_Http_Request* Tolva_Http::CreateRequest(Tolva_Http_Request::HTTP_METHOD method, char const* url)
{
    Tolva_Http_Url const xUrl(url);
    Tolva_Http_Connection* pxConnection = CreateConnection(xUrl.GetProtocol(), xUrl.GetHost(), xUrl.GetPort());
    if (!pxConnection)
        return nullptr;
    Tolva_Http_Request* const pxRequest = CreateRequest(method, pxConnection, xUrl.GetHost(), xUrl.GetPath());
    if (!pxRequest)
        DestroyConnection(pxConnection);
    return pxRequest;
}

Tolva_Http_Request* Tolva_Http::CreateRequest(Tolva_Http_Request::HTTP_METHOD method,
                                              Tolva_Http_Connection* connection, char const* host, char const* path)
{
    if (!s_pxHeap)
        return nullptr;
    TableLock xLock(s_xTableMutex);
    for (Tolva_Http_Request*& pxSlot : s_apxRequests)
    {
        if (pxSlot)
            continue;
        pxSlot = Tolva_Platform_Http::CreateRequest(*s_pxHeap, method, connection, host, path);
        return pxSlot;
    }
    return nullptr;
}

void Tolva_Http::DestroyRequest(Tolva_Http_Request*& request)
{
    if (!RequestExists(request))
        return;
    request->RequestDestruction();
    request = nullptr;
}

void Tolva_Http::DestroyConnection(Tolva_Http_Connection*& connection)
{
    TableLock xLock(s_xTableMutex);
    for (Tolva_Http_Connection*& pxSlot : s_apxConnections)
        if (connection && pxSlot == connection)
        {
            s_pxHeap->Delete(pxSlot);
            pxSlot = nullptr;
            break;
        }
    connection = nullptr;
}

void Tolva_Http::DeleteExpiredRequests()
{
    TableLock xLock(s_xTableMutex);
    for (Tolva_Http_Request*& pxSlot : s_apxRequests)
    {
        if (!pxSlot || !pxSlot->IsDestructionRequested())
            continue;
        Tolva_Http_Connection* pxConnection = pxSlot->GetConnection();
        s_pxHeap->Delete(pxSlot);
        pxSlot = nullptr;
        DestroyConnection(pxConnection);
    }
}

bool Tolva_Http::RequestExists(Tolva_Http_Request const* request)
{
    if (!request)
        return false;
    TableLock xLock(s_xTableMutex);
    for (Tolva_Http_Request const* pxSlot : s_apxRequests)
        if (pxSlot == request)
            return true;
    return false;
}

unsigned int Tolva_Http::GetNumRequests()
{
    TableLock xLock(s_xTableMutex);
    unsigned int uCount = 0;
    for (Tolva_Http_Request const* pxSlot : s_apxRequests)
        uCount += pxSlot != nullptr;
    return uCount;
}

unsigned int Tolva_Http::GetNumConnections()
{
    TableLock xLock(s_xTableMutex);
    unsigned int uCount = 0;
    for (Tolva_Http_Connection const* pxSlot : s_apxConnections)
        uCount += pxSlot != nullptr;
    return uCount;
}
