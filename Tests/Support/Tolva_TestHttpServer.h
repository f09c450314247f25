/*
 * Accepts loopback connections on a background thread, parses one request from each, records it,
 * then composes and sends a canned reply. The constructor has the socket listening before it
 * returns, so a test can connect straight away. The test thread and the server thread share the
 * reply settings, the hold flag and the request list under one mutex, and one condition variable
 * carries wake-ups both ways. A request is recorded before its reply is chosen, so a test can call
 * Hold(), wait for the request, change the reply and then call Release().
 */
#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for tests: one connection at a time,
// each answered once and closed. It records every request it reads (method,
// path, header fields, body) and answers with what the test set: the reply
// set for the request's path (path and query as sent), else the default
// reply, after any interim answers the test set. Hold() makes it keep the
// next answer back until Release().
//
//   Tolva_TestHttpServer server;
//   server.SetReply(404, "Not Found", {{"X-Reply", "yes"}}, "missing");
//   server.SetReplyFor("/old", 301, "Moved", {{"Location", "/new"}}, "");
//   std::string url = server.Url("/path");

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class Tolva_TestHttpServer
{
public:
    struct Request
    {
        std::string szMethod;
        std::string szPath;
        std::vector<std::pair<std::string, std::string>> axHeaders;
        std::string szBody;
        // Tells a request that sent "Content-Length: 0" from one without the field; szBody alone
        // can be empty in both cases.
        bool bHasContentLength = false;

        std::string Header(std::string const& name) const
        {
            // The first field of that name wins, whatever its letter case. An absent field and an
            // empty one both give "".
            for (auto const& xField : axHeaders)
                if (Same(xField.first, name))
                    return xField.second;
            return "";
        }
    };

    Tolva_TestHttpServer()
    {
        m_iListen = ::socket(AF_INET, SOCK_STREAM, 0);
        int iOn = 1;
        ::setsockopt(m_iListen, SOL_SOCKET, SO_REUSEADDR, &iOn, sizeof iOn);
        sockaddr_in xAddress{};
        xAddress.sin_family = AF_INET;
        xAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, so parallel test runs do not collide;
        // getsockname() below reads back the one chosen.
        xAddress.sin_port = 0;
        ::bind(m_iListen, reinterpret_cast<sockaddr*>(&xAddress), sizeof xAddress);
        socklen_t uLength = sizeof xAddress;
        ::getsockname(m_iListen, reinterpret_cast<sockaddr*>(&xAddress), &uLength);
        m_usPort = ntohs(xAddress.sin_port);
        ::listen(m_iListen, 16);
        // Started in the constructor body because Serve() uses the mutex, condition and reply
        // fields, which are declared after m_xThread and are all built by now.
        m_xThread = std::thread([this] { Serve(); });
    }

    ~Tolva_TestHttpServer()
    {
        // Set before Release(): a held answer rechecks its condition when notified, and one that
        // reaches the wait later sees the flag and does not block. The shutdown then ends a
        // blocked accept(), and the join keeps the members alive until the thread is done with
        // them.
        m_bStopping = true;
        Release();
        ::shutdown(m_iListen, SHUT_RDWR);
        ::close(m_iListen);
        m_xThread.join();
    }

    // A port on which nothing listens (bound, then closed).
    static unsigned short UnusedPort()
    {
        int const iSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in xAddress{};
        xAddress.sin_family = AF_INET;
        xAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(iSocket, reinterpret_cast<sockaddr*>(&xAddress), sizeof xAddress);
        socklen_t uLength = sizeof xAddress;
        ::getsockname(iSocket, reinterpret_cast<sockaddr*>(&xAddress), &uLength);
        ::close(iSocket);
        return ntohs(xAddress.sin_port);
    }

    unsigned short Port() const { return m_usPort; }
    std::string Url(std::string const& path) const { return "http://127.0.0.1:" + std::to_string(m_usPort) + path; }

    // Applies to every answer composed after the call, including one being held now. Leave
    // Content-Length and Connection out of the headers, as Answer() adds both.
    void SetReply(int status, std::string reason, std::vector<std::pair<std::string, std::string>> headers,
                  std::string body)
    {
        std::lock_guard<std::mutex> xLock(m_xMutex);
        m_iStatus = status;
        m_szReason = std::move(reason);
        m_axReplyHeaders = std::move(headers);
        m_szReplyBody = std::move(body);
    }

    void SetReplyFor(std::string path, int status, std::string reason,
                     std::vector<std::pair<std::string, std::string>> headers, std::string body)
    {
        std::lock_guard<std::mutex> xLock(m_xMutex);
        // Routes are only appended. Answer() takes the last match, so a later call for the same
        // path overrides an earlier one.
        m_axRoutes.push_back({std::move(path), {status, std::move(reason), std::move(headers), std::move(body)}});
    }

    // Interim (1xx) answers sent, as written, ahead of every final answer.
    void SetInterimAnswers(std::string raw)
    {
        std::lock_guard<std::mutex> xLock(m_xMutex);
        m_szInterim = std::move(raw);
    }

    void Hold()
    {
        std::lock_guard<std::mutex> xLock(m_xMutex);
        m_bHold = true;
    }
    void Release()
    {
        {
            std::lock_guard<std::mutex> xLock(m_xMutex);
            m_bHold = false;
        }
        // Wakes all waiters because WaitForRequests() sleeps on the same condition variable as a
        // held answer.
        m_xCondition.notify_all();
    }
    // Blocks until the server has read count requests in all.
    void WaitForRequests(size_t count)
    {
        std::unique_lock<std::mutex> xLock(m_xMutex);
        // Counts from construction, not from the previous call: after two requests, waiting for
        // one more means passing 3.
        m_xCondition.wait(xLock, [&] { return m_axRequests.size() >= count; });
    }

    std::vector<Request> Requests()
    {
        std::lock_guard<std::mutex> xLock(m_xMutex);
        // Returns a copy made under the lock, so the caller can walk it while the server thread
        // appends.
        return m_axRequests;
    }

private:
    static bool Same(std::string const& a, std::string const& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   // The casts matter because tolower() is undefined for negative char values
                   // other than EOF.
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    }

    void Serve()
    {
        while (!m_bStopping)
        {
            int const iClient = ::accept(m_iListen, nullptr, nullptr);
            if (iClient < 0)
                return;
            Answer(iClient);
            ::close(iClient);
        }
    }

    void Answer(int client)
    {
        std::string szIn;
        char acChunk[4096];
        size_t uHeaderEnd;
        // The head may arrive in pieces, so the whole buffer is searched again after each read. A
        // client that closes before the blank line is neither recorded nor answered.
        while ((uHeaderEnd = szIn.find("\r\n\r\n")) == std::string::npos)
        {
            ssize_t const iRead = ::recv(client, acChunk, sizeof acChunk, 0);
            if (iRead <= 0)
                return;
            szIn.append(acChunk, static_cast<size_t>(iRead));
        }
        Request xRequest;
        std::string const szHead = szIn.substr(0, uHeaderEnd);
        size_t uLineEnd = szHead.find("\r\n");
        std::string const szRequestLine = szHead.substr(0, uLineEnd);
        size_t const uSpace = szRequestLine.find(' ');
        xRequest.szMethod = szRequestLine.substr(0, uSpace);
        // The path lies between the first and last spaces. In "GET /a?b=1 HTTP/1.1" they are at 3
        // and 10, so 10 - 3 - 1 = 6 characters are taken: "/a?b=1".
        xRequest.szPath = szRequestLine.substr(uSpace + 1, szRequestLine.rfind(' ') - uSpace - 1);
        size_t uContentLength = 0;
        // uLineEnd is the line break before the next field, hence the + 2 to step over it. It is
        // npos at once for a request without fields, and after the last field otherwise.
        while (uLineEnd != std::string::npos && uLineEnd < szHead.size())
        {
            size_t const uNext = szHead.find("\r\n", uLineEnd + 2);
            std::string const szLine = szHead.substr(uLineEnd + 2, (uNext == std::string::npos ? szHead.size() : uNext) - uLineEnd - 2);
            size_t const uColon = szLine.find(':');
            if (uColon != std::string::npos)
            {
                std::string szValue = szLine.substr(uColon + 1);
                szValue.erase(0, szValue.find_first_not_of(' '));
                xRequest.axHeaders.emplace_back(szLine.substr(0, uColon), szValue);
                if (Same(szLine.substr(0, uColon), "Content-Length"))
                {
                    uContentLength = std::stoul(szValue);
                    xRequest.bHasContentLength = true;
                }
            }
            uLineEnd = uNext;
        }
        // The reads above may have taken in the start of the body; those bytes are kept, and only
        // the rest is read below. Without a Content-Length, the body is just what arrived with the
        // head.
        xRequest.szBody = szIn.substr(uHeaderEnd + 4);
        while (xRequest.szBody.size() < uContentLength)
        {
            ssize_t const iRead = ::recv(client, acChunk, sizeof acChunk, 0);
            if (iRead <= 0)
                break;
            xRequest.szBody.append(acChunk, static_cast<size_t>(iRead));
        }

        // Composed under the lock but sent after it is released, so a slow client does not block
        // the test's calls.
        std::string szOut;
        {
            std::unique_lock<std::mutex> xLock(m_xMutex);
            m_axRequests.push_back(xRequest);
            m_xCondition.notify_all();
            // Waiting gives up the mutex, so the test can read the recorded request or set another
            // reply while this one is held.
            m_xCondition.wait(xLock, [&] { return !m_bHold || m_bStopping; });
            Reply xReply{m_iStatus, m_szReason, m_axReplyHeaders, m_szReplyBody};
            // No break on a match, so the last route set for the path is the one used.
            for (Route const& xRoute : m_axRoutes)
                if (xRoute.szPath == xRequest.szPath)
                    xReply = xRoute.xReply;
            szOut = m_szInterim + "HTTP/1.1 " + std::to_string(xReply.iStatus) + " " + xReply.szReason + "\r\n";
            for (auto const& xField : xReply.axHeaders)
                szOut += xField.first + ": " + xField.second + "\r\n";
            // The length is that of the full body even for HEAD, where the body itself is held
            // back: "missing" gives 7 either way.
            szOut += "Content-Length: " + std::to_string(xReply.szBody.size()) + "\r\nConnection: close\r\n\r\n";
            if (xRequest.szMethod != "HEAD")
                szOut += xReply.szBody;
        }
        size_t uSent = 0;
        while (uSent < szOut.size())
        {
            // MSG_NOSIGNAL turns a connection closed by the client into an error return instead of
            // a SIGPIPE that would end the test process. A send may take only part of the data,
            // hence the loop.
            ssize_t const iSent = ::send(client, szOut.data() + uSent, szOut.size() - uSent, MSG_NOSIGNAL);
            if (iSent <= 0)
                break;
            uSent += static_cast<size_t>(iSent);
        }
    }

    struct Reply
    {
        int iStatus;
        std::string szReason;
        std::vector<std::pair<std::string, std::string>> axHeaders;
        std::string szBody;
    };
    struct Route
    {
        std::string szPath;
        Reply xReply;
    };

    int m_iListen = -1;
    unsigned short m_usPort = 0;
    std::thread m_xThread;
    // Atomic because Serve() reads it without the mutex.
    std::atomic<bool> m_bStopping{false};
    // Guards the hold flag, the reply settings, the routes and the recorded requests below.
    std::mutex m_xMutex;
    std::condition_variable m_xCondition;
    bool m_bHold = false;
    int m_iStatus = 200;
    std::string m_szReason = "OK";
    std::vector<std::pair<std::string, std::string>> m_axReplyHeaders;
    std::string m_szReplyBody;
    std::vector<Route> m_axRoutes;
    std::string m_szInterim;
    std::vector<Request> m_axRequests;
};
