#pragma once
// NS::URLSession: our stand-in for the platform's URL loading. Tasks do real
// HTTP and HTTPS transfers (through libcurl), each on its own thread, and call
// their completion handler on that thread with the body, the response (status
// code and header fields) or an error. TLS peers and host names are always
// verified. A task runs once resumed; cancel() ends a transfer in flight with
// the error kURLErrorCancelled.
//
// Redirects are followed as the platform follows them: at most
// kuMaxRedirects in a row (one more ends in kURLErrorHTTPTooManyRedirects),
// never from https to http (kURLErrorAppTransportSecurityRequiresSecureConnection);
// a POST that meets a 301, 302 or 303 goes on as a GET without its body, a
// 307 or 308 keeps method and body. The response and body are the last
// answer's.
//
//   NS::URLRequest request("http://127.0.0.1:8080/hello");
//   request.setHTTPMethod("POST");
//   auto task = NS::URLSession::sharedSession()->uploadTaskWithRequest(request, body, handler);
//   task->resume();
//
// Threads: any thread creates, resumes and cancels tasks; handlers run on the
// task's own thread. The session's destructor cancels and joins every task.
#include "StandIn/Foundation/NS_Error.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace NS
{
class URLRequest
{
public:
    explicit URLRequest(std::string url) : m_szURL(std::move(url)) {}

    std::string const& URL() const { return m_szURL; }
    // "GET" unless set.
    void setHTTPMethod(std::string method) { m_szMethod = std::move(method); }
    std::string const& HTTPMethod() const { return m_szMethod; }
    // Sets (replaces) one header field.
    void setValueForHTTPHeaderField(std::string const& value, std::string const& field);
    std::vector<std::pair<std::string, std::string>> const& allHTTPHeaderFields() const { return m_axHeaders; }
    // Seconds a transfer may take in all; 60 unless set.
    void setTimeoutInterval(double seconds) { m_dTimeout = seconds; }
    double timeoutInterval() const { return m_dTimeout; }

private:
    std::string m_szURL;
    std::string m_szMethod = "GET";
    std::vector<std::pair<std::string, std::string>> m_axHeaders;
    double m_dTimeout = 60.0;
};

struct HTTPURLResponse
{
    long statusCode = 0;
    std::vector<std::pair<std::string, std::string>> allHeaderFields;   // in the order received
    // The reason text of a status code ("not found"), as the platform gives it.
    static std::string localizedStringForStatusCode(long code);
};

// Error codes of failed transfers (NS::Error::iCode).
enum URLErrorCode : int
{
    kURLErrorUnknown = -1,
    kURLErrorCancelled = -999,
    kURLErrorBadURL = -1000,
    kURLErrorTimedOut = -1001,
    kURLErrorCannotConnectToHost = -1004,
    kURLErrorHTTPTooManyRedirects = -1007,
    kURLErrorAppTransportSecurityRequiresSecureConnection = -1022,
    kURLErrorDataLengthExceedsMaximum = -1103,
    kURLErrorSecureConnectionFailed = -1200,
};

// data: the body; response: null on error; error: null on success.
using CompletionHandler =
    std::function<void(std::vector<unsigned char> const& data, HTTPURLResponse const* response, Error const* error)>;

class URLSession;

class URLSessionTask : public std::enable_shared_from_this<URLSessionTask>
{
public:
    // Starts the transfer (once).
    void resume();
    // Ends a transfer in flight with kCancelled; a task not yet resumed never runs.
    void cancel() { m_bCancelled.store(true, std::memory_order_release); }
    bool isCancelled() const { return m_bCancelled.load(std::memory_order_acquire); }

private:
    friend class URLSession;
    URLSessionTask(URLSession* session, URLRequest request, bool upload, std::vector<unsigned char> body,
                   CompletionHandler handler);
    void Run();

    URLSession* m_pxSession;
    URLRequest m_xRequest;
    bool m_bUpload;
    std::vector<unsigned char> m_axBody;
    CompletionHandler m_xHandler;
    std::atomic<bool> m_bCancelled{false};
    std::atomic<bool> m_bResumed{false};
};

class URLSession
{
public:
    // Responses larger than this end in kURLErrorDataLengthExceedsMaximum.
    static constexpr size_t kuMaxResponseBytes = 64u << 20;
    // Redirects a task follows in a row.
    static constexpr long kuMaxRedirects = 16;

    // The process's session (default configuration), made on first use.
    static URLSession* sharedSession();

    URLSession();
    ~URLSession();
    URLSession(URLSession const&) = delete;
    URLSession& operator=(URLSession const&) = delete;

    std::shared_ptr<URLSessionTask> dataTaskWithRequest(URLRequest const& request, CompletionHandler handler);
    std::shared_ptr<URLSessionTask> uploadTaskWithRequest(URLRequest const& request, std::vector<unsigned char> body,
                                                          CompletionHandler handler);

    // Blocks until every resumed task has called its handler (tests).
    void waitForAllTasks();
    // Tests: TLS peers are verified against the certificates of this PEM
    // file instead of the system's (an empty path restores the system's).
    static void StandIn_SetTrustedCertificates(std::string const& pemPath);

private:
    friend class URLSessionTask;
    void Start(std::shared_ptr<URLSessionTask> task);
    void Reap(bool all);

    struct Running
    {
        std::thread xThread;
        std::shared_ptr<URLSessionTask> pxTask;
        std::shared_ptr<std::atomic<bool>> pbDone;
    };
    std::mutex m_xMutex;
    std::vector<Running> m_axRunning;
};
}  // namespace NS
