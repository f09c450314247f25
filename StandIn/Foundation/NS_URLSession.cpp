/*
 * Runs HTTP transfers on libcurl, with one thread and one easy handle per task. A session makes
 * the task; resume() passes it to Start, which launches Run on a new thread and records it in
 * m_axRunning. During the transfer libcurl calls OnHeader, OnBody and OnProgress with a shared
 * Transfer, which gathers the answer and notes why a callback stopped it. Run then gives the
 * handler either the response or the error chosen by MakeError. Reap joins the threads: finished
 * ones at each Start, all of them in waitForAllTasks and the destructor.
 */
#include "StandIn/Foundation/NS_URLSession.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <cstring>

namespace NS
{
namespace
{
std::once_flag s_xCurlOnce;
std::mutex s_xTrustMutex;
std::string s_szTrustedCertificates;   // PEM file; empty: the system's

bool StartsWithNoCase(std::string const& text, char const* prefix)
{
    size_t const uLength = std::strlen(prefix);
    return text.size() >= uLength &&
           std::equal(prefix, prefix + uLength, text.begin(), [](char x, char y) {
               // The casts matter: tolower is undefined for the negative values a plain char may
               // hold.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsRedirectStatus(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool SameFieldName(std::string const& a, std::string const& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The state of one transfer, held on Run's stack. The callbacks run inside curl_easy_perform on
// the task's own thread, so it needs no lock.
struct Transfer
{
    URLSessionTask const* pxTask;
    CURL* pxCurl = nullptr;
    std::vector<unsigned char> axBody;
    HTTPURLResponse xResponse;
    long lStatus = 0;   // of the answer whose header fields are arriving
    bool bTooLarge = false;
    bool bInsecureRedirect = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    Transfer& xTransfer = *static_cast<Transfer*>(user);
    size_t const uBytes = size * count;
    // Tested before the copy, so the body never grows past the limit of 67108864 bytes. With
    // 67108000 bytes held, 864 more still fit, while a block of 16384 ends the transfer.
    if (xTransfer.axBody.size() + uBytes > URLSession::kuMaxResponseBytes)
    {
        xTransfer.bTooLarge = true;
        return 0;   // ends the transfer with a write error
    }
    xTransfer.axBody.insert(xTransfer.axBody.end(), data, data + uBytes);
    return uBytes;
}

// Header lines arrive one at a time; a status line starts a new response
// (after an interim 100 or a redirect), so the fields start again.
size_t OnHeader(char* data, size_t size, size_t count, void* user)
{
    Transfer& xTransfer = *static_cast<Transfer*>(user);
    size_t const uBytes = size * count;
    std::string szLine(data, uBytes);
    while (!szLine.empty() && (szLine.back() == '\r' || szLine.back() == '\n'))
        szLine.pop_back();
    // For "HTTP/1.1 301 Moved" the first space is at index 8 and strtol reads 301, stopping at the
    // next space. A status line without a reason text works the same way.
    if (szLine.rfind("HTTP/", 0) == 0)
    {
        xTransfer.xResponse.allHeaderFields.clear();
        size_t const uSpace = szLine.find(' ');
        xTransfer.lStatus = uSpace == std::string::npos ? 0 : std::strtol(szLine.c_str() + uSpace + 1, nullptr, 10);
        return uBytes;
    }
    size_t const uColon = szLine.find(':');
    // The blank line that ends a header block has no colon and lands here. It must still be
    // reported as consumed, since any other count makes libcurl fail the transfer.
    if (uColon == std::string::npos || uColon == 0)
        return uBytes;
    size_t uValue = uColon + 1;
    while (uValue < szLine.size() && (szLine[uValue] == ' ' || szLine[uValue] == '\t'))
        ++uValue;
    std::string szName = szLine.substr(0, uColon);
    std::string szValue = szLine.substr(uValue);
    // A redirect from a secure page to a plain one is not followed: the
    // transfer ends here (the location of a redirect is absolute or keeps
    // the scheme of the page it came from).
    if (IsRedirectStatus(xTransfer.lStatus) && SameFieldName(szName, "Location") &&
        StartsWithNoCase(szValue, "http:"))
    {
        char* szCurrent = nullptr;
        // The effective URL is that of the hop being answered, not of the original request, so the
        // check holds for every redirect in a chain.
        curl_easy_getinfo(xTransfer.pxCurl, CURLINFO_EFFECTIVE_URL, &szCurrent);
        if (szCurrent && StartsWithNoCase(szCurrent, "https:"))
        {
            xTransfer.bInsecureRedirect = true;
            return 0;   // ends the transfer with a write error
        }
    }
    xTransfer.xResponse.allHeaderFields.emplace_back(std::move(szName), std::move(szValue));
    return uBytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A nonzero answer makes libcurl stop with CURLE_ABORTED_BY_CALLBACK. Cancelling is therefore
    // noticed at the next progress call, not at once.
    return static_cast<Transfer*>(user)->pxTask->isCancelled() ? 1 : 0;
}

Error MakeError(CURLcode code, Transfer const& transfer, URLSessionTask const& task)
{
    Error xError;
    xError.iCode = kURLErrorUnknown;
    xError.szDescription = curl_easy_strerror(code);
    // The order matters. Cancellation wins over any other cause, and the two flags come before the
    // libcurl codes because both surface as the same write error, which would otherwise end as
    // kURLErrorUnknown.
    if (task.isCancelled() || code == CURLE_ABORTED_BY_CALLBACK)
        xError.iCode = kURLErrorCancelled;
    else if (transfer.bTooLarge)
        xError.iCode = kURLErrorDataLengthExceedsMaximum;
    else if (transfer.bInsecureRedirect)
        xError.iCode = kURLErrorAppTransportSecurityRequiresSecureConnection;
    else if (code == CURLE_TOO_MANY_REDIRECTS)
        xError.iCode = kURLErrorHTTPTooManyRedirects;
    else if (code == CURLE_OPERATION_TIMEDOUT)
        xError.iCode = kURLErrorTimedOut;
    else if (code == CURLE_URL_MALFORMAT || code == CURLE_UNSUPPORTED_PROTOCOL)
        xError.iCode = kURLErrorBadURL;
    else if (code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST)
        xError.iCode = kURLErrorCannotConnectToHost;
    else if (code == CURLE_SSL_CONNECT_ERROR || code == CURLE_PEER_FAILED_VERIFICATION)
        xError.iCode = kURLErrorSecureConnectionFailed;
    return xError;
}
}  // namespace

void URLRequest::setValueForHTTPHeaderField(std::string const& value, std::string const& field)
{
    // Field names compare without case. Setting "content-type" after "Content-Type" changes the
    // value but keeps the first spelling and its place in the list.
    for (auto& xField : m_axHeaders)
        if (SameFieldName(xField.first, field))
        {
            xField.second = value;
            return;
        }
    m_axHeaders.emplace_back(field, value);
}

std::string HTTPURLResponse::localizedStringForStatusCode(long code)
{
    // Exact codes come first, then the range they belong to: 404 gives "not found", 418 gives
    // "client error".
    switch (code)
    {
    case 100: return "continue";
    case 200: return "no error";
    case 201: return "created";
    case 204: return "no content";
    case 301: return "moved permanently";
    case 302: return "found";
    case 304: return "not modified";
    case 400: return "bad request";
    case 401: return "unauthorised";
    case 403: return "forbidden";
    case 404: return "not found";
    case 500: return "internal server error";
    case 502: return "bad gateway";
    case 503: return "service unavailable";
    default: break;
    }
    if (code >= 100 && code < 200) return "informational";
    if (code >= 200 && code < 300) return "success";
    if (code >= 300 && code < 400) return "redirected";
    if (code >= 400 && code < 500) return "client error";
    return "server error";
}

URLSessionTask::URLSessionTask(URLSession* session, URLRequest request, bool upload, std::vector<unsigned char> body,
                               CompletionHandler handler)
    : m_pxSession(session), m_xRequest(std::move(request)), m_bUpload(upload), m_axBody(std::move(body)),
      m_xHandler(std::move(handler))
{
}

void URLSessionTask::resume()
{
    // The exchange lets exactly one caller through, even when several threads resume the same
    // task. The session is held by a plain pointer, so it must still exist at this point.
    if (m_bResumed.exchange(true))
        return;
    m_pxSession->Start(shared_from_this());
}

void URLSessionTask::Run()
{
    Transfer xTransfer;
    xTransfer.pxTask = this;
    // A task cancelled before it starts gets no handle; the preset result below then takes it to
    // the error branch, so its handler is still called.
    CURL* pxCurl = isCancelled() ? nullptr : curl_easy_init();
    xTransfer.pxCurl = pxCurl;
    CURLcode eResult = CURLE_ABORTED_BY_CALLBACK;
    curl_slist* pxHeaders = nullptr;
    if (pxCurl)
    {
        curl_easy_setopt(pxCurl, CURLOPT_URL, m_xRequest.URL().c_str());
        curl_easy_setopt(pxCurl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(pxCurl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(pxCurl, CURLOPT_MAXREDIRS, URLSession::kuMaxRedirects);
        curl_easy_setopt(pxCurl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        // Keeps libcurl from using signals for timeouts, which would be unsafe with several
        // transfer threads.
        curl_easy_setopt(pxCurl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(pxCurl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(pxCurl, CURLOPT_SSL_VERIFYHOST, 2L);
        {
            // libcurl copies string options, so the path needs the lock only while it is being
            // set.
            std::lock_guard<std::mutex> xLock(s_xTrustMutex);
            if (!s_szTrustedCertificates.empty())
                curl_easy_setopt(pxCurl, CURLOPT_CAINFO, s_szTrustedCertificates.c_str());
        }
        // The limit is in whole milliseconds: the default 60.0 seconds becomes 60000.
        curl_easy_setopt(pxCurl, CURLOPT_TIMEOUT_MS, static_cast<long>(m_xRequest.timeoutInterval() * 1000.0));
        curl_easy_setopt(pxCurl, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(pxCurl, CURLOPT_WRITEDATA, &xTransfer);
        curl_easy_setopt(pxCurl, CURLOPT_HEADERFUNCTION, OnHeader);
        curl_easy_setopt(pxCurl, CURLOPT_HEADERDATA, &xTransfer);
        // libcurl calls the progress function only when this is off; without it a cancel would go
        // unnoticed during the transfer.
        curl_easy_setopt(pxCurl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(pxCurl, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(pxCurl, CURLOPT_XFERINFODATA, &xTransfer);
        // A POST is sent as one (not as a method named by text), so that a
        // 301, 302 or 303 turns it into a GET without its body.
        std::string const& szMethod = m_xRequest.HTTPMethod();
        // HEAD is tested before the upload flag, so it sends no body. NOBODY also tells libcurl
        // not to wait for one in the answer.
        if (szMethod == "HEAD")
            curl_easy_setopt(pxCurl, CURLOPT_NOBODY, 1L);
        else if (m_bUpload || szMethod == "POST")
        {
            curl_easy_setopt(pxCurl, CURLOPT_POST, 1L);
            // The explicit size lets a body contain zero bytes. libcurl does not copy the data, so
            // m_axBody must stay unchanged until the transfer ends.
            curl_easy_setopt(pxCurl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_axBody.size()));
            // An empty body still needs a non-null pointer, as libcurl would otherwise ask a read
            // callback for the data.
            curl_easy_setopt(pxCurl, CURLOPT_POSTFIELDS, m_axBody.empty() ? "" : reinterpret_cast<char const*>(m_axBody.data()));
            // An upload with another method, such as PUT, keeps the POST machinery for its body
            // and replaces only the method word.
            if (szMethod != "POST")
                curl_easy_setopt(pxCurl, CURLOPT_CUSTOMREQUEST, szMethod.c_str());
        }
        else if (szMethod != "GET")
            curl_easy_setopt(pxCurl, CURLOPT_CUSTOMREQUEST, szMethod.c_str());
        for (auto const& xField : m_xRequest.allHTTPHeaderFields())
            pxHeaders = curl_slist_append(pxHeaders, (xField.first + ": " + xField.second).c_str());
        pxHeaders = curl_slist_append(pxHeaders, "Expect:");   // no 100-continue round trip
        // libcurl keeps the pointer and not a copy, so the list is freed only after the transfer.
        curl_easy_setopt(pxCurl, CURLOPT_HTTPHEADER, pxHeaders);
        eResult = curl_easy_perform(pxCurl);
        // An HTTP error status is not a transfer failure: a 404 arrives here as CURLE_OK and
        // reaches the handler as a response with its body.
        if (eResult == CURLE_OK)
            curl_easy_getinfo(pxCurl, CURLINFO_RESPONSE_CODE, &xTransfer.xResponse.statusCode);
        curl_slist_free_all(pxHeaders);
        curl_easy_cleanup(pxCurl);
    }
    // A cancel that arrives after the last byte but before this test still counts, and the
    // finished answer is dropped.
    if (eResult == CURLE_OK && !isCancelled())
    {
        m_xHandler(xTransfer.axBody, &xTransfer.xResponse, nullptr);
    }
    else
    {
        Error const xError = MakeError(eResult, xTransfer, *this);
        m_xHandler(std::vector<unsigned char>(), nullptr, &xError);
    }
    m_xHandler = nullptr;   // let go of what the handler holds
}

URLSession* URLSession::sharedSession()
{
    static URLSession s_xShared;
    return &s_xShared;
}

URLSession::URLSession()
{
    // libcurl's global set-up must come before the first easy handle. Tasks are made by a session,
    // so its constructor is early enough, and the flag keeps further sessions from repeating it.
    std::call_once(s_xCurlOnce, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

URLSession::~URLSession()
{
    {
        std::lock_guard<std::mutex> xLock(m_xMutex);
        // All tasks are cancelled before any is joined, so they wind down side by side. The lock
        // ends with this block because Reap takes the same mutex.
        for (Running& xRunning : m_axRunning)
            xRunning.pxTask->cancel();
    }
    Reap(true);
}

std::shared_ptr<URLSessionTask> URLSession::dataTaskWithRequest(URLRequest const& request, CompletionHandler handler)
{
    // The constructor is private, so make_shared cannot reach it. The task must be owned by a
    // shared_ptr, as resume() calls shared_from_this. The handler must be callable, since Run
    // calls it without a test.
    return std::shared_ptr<URLSessionTask>(new URLSessionTask(this, request, false, {}, std::move(handler)));
}

std::shared_ptr<URLSessionTask> URLSession::uploadTaskWithRequest(URLRequest const& request,
                                                                  std::vector<unsigned char> body,
                                                                  CompletionHandler handler)
{
    return std::shared_ptr<URLSessionTask>(
        new URLSessionTask(this, request, true, std::move(body), std::move(handler)));
}

void URLSession::Start(std::shared_ptr<URLSessionTask> task)
{
    // Done before locking, as Reap takes the same mutex. Joining here keeps finished threads from
    // piling up in a long-lived session.
    Reap(false);
    auto pbDone = std::make_shared<std::atomic<bool>>(false);
    std::lock_guard<std::mutex> xLock(m_xMutex);
    Running xRunning;
    xRunning.pxTask = task;
    xRunning.pbDone = pbDone;
    // The thread holds its own references to the task and the flag, so both outlive the caller's.
    // The flag is set after the handler returns; a handler that resumes another task therefore
    // never finds its own thread ready to join.
    xRunning.xThread = std::thread([task, pbDone] {
        task->Run();
        pbDone->store(true, std::memory_order_release);
    });
    m_axRunning.push_back(std::move(xRunning));
}

// Joins finished task threads (every thread when all is set).
void URLSession::Reap(bool all)
{
    std::vector<Running> axFinished;
    {
        std::lock_guard<std::mutex> xLock(m_xMutex);
        for (auto it = m_axRunning.begin(); it != m_axRunning.end();)
        {
            if (all || it->pbDone->load(std::memory_order_acquire))
            {
                axFinished.push_back(std::move(*it));
                it = m_axRunning.erase(it);
            }
            else
                ++it;
        }
    }
    // Joined outside the lock, so that a handler still running can start another task without a
    // deadlock.
    for (Running& xRunning : axFinished)
        if (xRunning.xThread.joinable())
            xRunning.xThread.join();
}

void URLSession::waitForAllTasks()
{
    // Must not be called from a handler, whose thread would then try to join itself. Tasks resumed
    // after the list is taken are not waited for.
    Reap(true);
}

void URLSession::StandIn_SetTrustedCertificates(std::string const& pemPath)
{
    std::lock_guard<std::mutex> xLock(s_xTrustMutex);
    // Transfers read the path while setting up, so a change affects only those that have not
    // reached that step.
    s_szTrustedCertificates = pemPath;
}
}  // namespace NS
