// The URL-session stand-in against loopback servers: redirects are followed
// as the platform follows them (method and body per status, a limit, never
// from a secure page to a plain one).
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "StandIn/Foundation/NS_URLSession.h"
#include "Tests/Support/Tolva_TestHttpServer.h"

namespace NS_URLSession_Test
{
// What a task's completion handed over.
struct Answer
{
    // Keeps 0 when the handler is given no response.
    long lStatus = 0;
    std::string szBody;
    std::vector<std::pair<std::string, std::string>> axHeaders;
    bool bError = false;
    int iErrorCode = 0;

    // The first field whose name matches wins. The comparison is exact, case included, so a caller
    // must spell the name as the response reports it.
    std::string Header(std::string const& name) const
    {
        for (auto const& xField : axHeaders)
            if (xField.first == name)
                return xField.second;
        return "";
    }
};

// One transfer, start to completion.
Answer Fetch(std::string const& url, std::string const& method = "GET", char const* upload = nullptr)
{
    Answer xAnswer;
    // The handler writes to the local xAnswer by reference, so Fetch must not return before it has
    // run; the waitForAllTasks call below holds the function until then.
    auto xHandler = [&xAnswer](std::vector<unsigned char> const& data, NS::HTTPURLResponse const* response,
                               NS::Error const* error) {
        xAnswer.szBody.assign(data.begin(), data.end());
        if (response)
        {
            xAnswer.lStatus = response->statusCode;
            xAnswer.axHeaders = response->allHeaderFields;
        }
        xAnswer.bError = error != nullptr;
        xAnswer.iErrorCode = error ? error->iCode : 0;
    };
    NS::URLRequest xRequest(url);
    xRequest.setHTTPMethod(method);
    NS::URLSession xSession;
    // A null upload picks a data task. Otherwise the body is the text up to its terminator, so
    // "payload" gives 7 bytes and a body with a zero byte inside would be cut short there.
    auto const pxTask =
        upload ? xSession.uploadTaskWithRequest(xRequest, std::vector<unsigned char>(upload, upload + std::strlen(upload)),
                                                xHandler)
               : xSession.dataTaskWithRequest(xRequest, xHandler);
    // As on the platform, creating a task does not start it; resume does.
    pxTask->resume();
    xSession.waitForAllTasks();
    return xAnswer;
}

TEST(NS_URLSession, RedirectsAreFollowedWithTheMethodAndBodyTheStatusAsksFor)
{
    struct Case
    {
        int iStatus;
        char const* szMethod;
        char const* szUpload;        // null: a data task
        char const* szFinalMethod;   // what reaches the final page
        char const* szFinalBody;
    };
    // 301, 302 and 303 turn the POST into a GET and drop its body, while 307 and 308 repeat both
    // unchanged. A GET stays a GET under all five.
    Case const axCases[] = {
        {301, "GET", nullptr, "GET", ""},
        {302, "GET", nullptr, "GET", ""},
        {303, "GET", nullptr, "GET", ""},
        {307, "GET", nullptr, "GET", ""},
        {308, "GET", nullptr, "GET", ""},
        {301, "POST", "payload", "GET", ""},
        {302, "POST", "payload", "GET", ""},
        {303, "POST", "payload", "GET", ""},
        {307, "POST", "payload", "POST", "payload"},
        {308, "POST", "payload", "POST", "payload"},
    };
    for (Case const& x : axCases)
    {
        std::string const szWhat = std::to_string(x.iStatus) + " " + x.szMethod;
        // A new server for each row keeps Requests() down to the three requests of that row, so
        // the indices below can be fixed.
        Tolva_TestHttpServer xServer;
        // A relative location, then an absolute one.
        xServer.SetReplyFor("/first", x.iStatus, "Moved", {{"Location", "/second"}, {"X-Hop", "1"}}, "first hop");
        // The same status answers twice, so the method and body have to come through two hops. The
        // lower-case field name checks that the session finds the location whatever its case.
        xServer.SetReplyFor("/second", x.iStatus, "Moved", {{"location", xServer.Url("/final")}}, "second hop");
        xServer.SetReplyFor("/final", 200, "OK", {{"X-Final", "yes"}}, "final page");
        Answer const xAnswer = Fetch(xServer.Url("/first"), x.szMethod, x.szUpload);
        ASSERT_FALSE(xAnswer.bError) << szWhat << ": " << xAnswer.iErrorCode;
        EXPECT_EQ(xAnswer.lStatus, 200) << szWhat;
        EXPECT_EQ(xAnswer.szBody, "final page") << szWhat;
        // The fields are the final answer's alone.
        EXPECT_EQ(xAnswer.Header("X-Final"), "yes") << szWhat;
        EXPECT_EQ(xAnswer.Header("X-Hop"), "") << szWhat;
        auto const axRequests = xServer.Requests();
        // This has to be an ASSERT: the lines below index the first three requests and would read
        // past the end of a shorter list.
        ASSERT_EQ(axRequests.size(), 3u) << szWhat;
        EXPECT_EQ(axRequests[0].szPath, "/first");
        EXPECT_EQ(axRequests[1].szPath, "/second");
        EXPECT_EQ(axRequests[2].szPath, "/final");
        EXPECT_EQ(axRequests[2].szMethod, x.szFinalMethod) << szWhat;
        EXPECT_EQ(axRequests[2].szBody, x.szFinalBody) << szWhat;
    }
}

TEST(NS_URLSession, RedirectsStopAtTheLimitAndAnAnswerWithoutLocationIsFinal)
{
    Tolva_TestHttpServer xServer;
    long const lLimit = NS::URLSession::kuMaxRedirects;
    // Pages 0 to lLimit each redirect to the next, and page lLimit + 1 answers 200. With a limit
    // of 3, "/hop1" would reach the end at "/hop4" after 3 redirects, and "/hop0" would need 4.
    for (long l = 0; l <= lLimit; ++l)
        xServer.SetReplyFor("/hop" + std::to_string(l), 302, "Found", {{"Location", "/hop" + std::to_string(l + 1)}},
                            "");
    xServer.SetReplyFor("/hop" + std::to_string(lLimit + 1), 200, "OK", {}, "end");

    // The limit of redirects in a row is followed...
    Answer const xLongest = Fetch(xServer.Url("/hop1"));
    ASSERT_FALSE(xLongest.bError) << xLongest.iErrorCode;
    EXPECT_EQ(xLongest.szBody, "end");
    // One request for each redirect followed, plus the one for the final page.
    EXPECT_EQ(xServer.Requests().size(), size_t(lLimit) + 1);

    // ...one more is not.
    Answer const xTooMany = Fetch(xServer.Url("/hop0"));
    EXPECT_TRUE(xTooMany.bError);
    EXPECT_EQ(xTooMany.iErrorCode, NS::kURLErrorHTTPTooManyRedirects);

    // A redirect status without a location is an answer like any other.
    xServer.SetReplyFor("/nowhere", 302, "Found", {}, "stay");
    Answer const xStay = Fetch(xServer.Url("/nowhere"));
    ASSERT_FALSE(xStay.bError);
    EXPECT_EQ(xStay.lStatus, 302);
    EXPECT_EQ(xStay.szBody, "stay");
}

// An HTTPS server of the test's own: python3's http.server behind a
// self-signed certificate for 127.0.0.1 that openssl makes, trusted by the
// session for the test; it serves until the test ends it. Paths: "/to-plain"
// redirects to the plain server's "/plain", "/to-secure" to its own
// "/final", "/relative" to "/final".
class SecureServer
{
public:
    // Each early return leaves m_usPort at 0, which is how a failed start shows in Running(). The
    // destructor copes with a start that stopped at any of these steps, so callers have only
    // Running() to check.
    explicit SecureServer(unsigned short usPlainPort)
    {
        // mkdtemp writes the generated name over the X's, so this must be a writable array and not
        // a pointer to a literal.
        char acDir[] = "/tmp/ns_urlsession_XXXXXX";
        if (!::mkdtemp(acDir))
            return;
        m_xDir = acDir;
        std::string const szCert = (m_xDir / "cert.pem").string();
        std::string const szKey = (m_xDir / "key.pem").string();
        // The key is left unencrypted (-nodes) so that python can load it without asking for a
        // passphrase. The address goes into subjectAltName because clients match an IP address
        // against that field.
        std::string const szMake = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
                                   "-addext subjectAltName=IP:127.0.0.1 -keyout " +
                                   szKey + " -out " + szCert + " >/dev/null 2>&1";
        if (std::system(szMake.c_str()) != 0)
            return;
        // The stream is a temporary, closed at the end of this statement, so the whole script is
        // on disk before python is started on it.
        std::ofstream(m_xDir / "server.py") << R"(
import http.server, os, ssl, sys
cert, key, plain = sys.argv[1], sys.argv[2], sys.argv[3]
class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        own = 'https://127.0.0.1:%d' % self.server.server_address[1]
        target = {'/to-plain': 'http://127.0.0.1:%s/plain' % plain,
                  '/to-secure': own + '/final', '/relative': '/final'}.get(self.path)
        body = b'secure final' if target is None else b''
        self.send_response(200 if target is None else 302)
        if target is not None:
            self.send_header('Location', target)
        self.send_header('Content-Length', str(len(body)))
        self.send_header('Connection', 'close')
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(('127.0.0.1', 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], os.getpid(), flush=True)
server.serve_forever()
)";
        std::string const szRun = "python3 " + (m_xDir / "server.py").string() + " " + szCert + " " + szKey + " " +
                                  std::to_string(usPlainPort);
        // popen gives back a stream but no process id, so the script prints its own id next to the
        // port the system chose for it.
        m_pxServer = ::popen(szRun.c_str(), "r");
        char acLine[64] = {};
        unsigned uPort = 0;
        // fgets blocks until the script prints its line, which it does after binding its socket,
        // so a port read here already accepts connections. If python exits early, the pipe closes
        // and fgets returns null instead of hanging.
        if (!m_pxServer || !std::fgets(acLine, sizeof acLine, m_pxServer) ||
            std::sscanf(acLine, "%u %d", &uPort, &m_iPid) != 2)
            return;
        m_usPort = static_cast<unsigned short>(uPort);
        NS::URLSession::StandIn_SetTrustedCertificates(szCert);
    }
    ~SecureServer()
    {
        NS::URLSession::StandIn_SetTrustedCertificates("");
        // The signal must come before pclose, which waits for the child to exit: the script serves
        // forever, so the wait would not end. The test for a positive id matters too, as kill with
        // 0 signals the whole process group of the test.
        if (m_iPid > 0)
            ::kill(m_iPid, SIGTERM);
        if (m_pxServer)
            ::pclose(m_pxServer);
        // The path is empty when no directory was made, and then there is nothing to remove.
        if (!m_xDir.empty())
            std::filesystem::remove_all(m_xDir);
    }
    bool Running() const { return m_usPort != 0; }
    std::string Url(std::string const& path) const
    {
        return "https://127.0.0.1:" + std::to_string(m_usPort) + path;
    }

    static bool ToolsPresent()
    {
        return std::system("command -v python3 >/dev/null 2>&1 && command -v openssl >/dev/null 2>&1") == 0;
    }

private:
    std::filesystem::path m_xDir;
    FILE* m_pxServer = nullptr;
    // The python process's own id, as printed by the script; 0 until that line has been read.
    int m_iPid = 0;
    unsigned short m_usPort = 0;
};

TEST(NS_URLSession, ASecurePageNeverRedirectsToAPlainOne)
{
    if (!SecureServer::ToolsPresent())
        GTEST_SKIP() << "python3 or openssl is not installed";
    Tolva_TestHttpServer xPlain;
    // The plain server would answer "/plain" with a good page, so a session that followed the
    // downgrade would end without an error and fail the checks below.
    xPlain.SetReply(200, "OK", {}, "plain page");
    {
        // The inner scope shuts the secure server down and resets the trusted certificates before
        // the plain server's requests are counted.
        SecureServer xSecure(xPlain.Port());
        ASSERT_TRUE(xSecure.Running());
        // Plain to secure is followed.
        xPlain.SetReplyFor("/up", 302, "Found", {{"Location", xSecure.Url("/final")}}, "");
        Answer const xUp = Fetch(xPlain.Url("/up"));
        ASSERT_FALSE(xUp.bError) << xUp.iErrorCode;
        EXPECT_EQ(xUp.szBody, "secure final");
        // Secure to secure is followed, absolute or relative.
        for (char const* szPath : {"/to-secure", "/relative"})
        {
            Answer const xAnswer = Fetch(xSecure.Url(szPath));
            ASSERT_FALSE(xAnswer.bError) << szPath << ": " << xAnswer.iErrorCode;
            EXPECT_EQ(xAnswer.szBody, "secure final") << szPath;
        }
        Answer const xDowngrade = Fetch(xSecure.Url("/to-plain"));
        EXPECT_TRUE(xDowngrade.bError);
        // The error code tells a refused downgrade from a transfer that failed for another reason,
        // such as a certificate that was not accepted.
        EXPECT_EQ(xDowngrade.iErrorCode, NS::kURLErrorAppTransportSecurityRequiresSecureConnection);
    }
    // The plain server saw "/up" and nothing the secure one pointed at.
    ASSERT_EQ(xPlain.Requests().size(), 1u);
    EXPECT_EQ(xPlain.Requests()[0].szPath, "/up");
}
}  // namespace NS_URLSession_Test
