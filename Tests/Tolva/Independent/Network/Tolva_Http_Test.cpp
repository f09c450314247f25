/*
 * Checks how HTTP URLs are split and rebuilt, how status codes are grouped, and how client
 * requests are created, sent, throttled and destroyed. The URL and status tests work on plain
 * values, and one of them compares the results with a Python interpreter. The client tests share
 * the static state of Tolva_Http, so their fixture starts the test ticks, the timers and the HTTP
 * layer in that order and stops them in reverse. Requests are mostly inspected while merely
 * created or queued; only the test of the request limit calls Update.
 */
#include "Tests/Tolva/Independent/Core/Tolva_TestTickSource.h"
#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Http/Tolva_Http.h"
#include "Tolva/Independent/Network/Http/Tolva_Http_StatusCode.h"
#include "Tolva/Independent/Network/Http/Tolva_Http_Url.h"

#include "Tests/Support/Tolva_TestPython.h"

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace tolva_http_test
{
TEST(Tolva_Http_Url, ParsesSchemeHostPortAndPath)
{
    // Longer than the 255 characters a host keeps, so this row shows the cut.
    std::string const szLongHost(300, 'h');
    struct Case
    {
        std::string szText;
        int iProtocol;
        // Null marks the row with the long host, whose expected value is computed in the loop
        // instead.
        char const* szHost;
        unsigned short usPort;
        char const* szPath;
    };
    // The protocol is 1 for https, 0 for http and -1 for another scheme or none, and with -1 the
    // port falls back to 0. The scheme matches in either case while the host keeps its spelling. A
    // query stays part of the path, and a missing path becomes "/". Port 70000 gives 70000 - 65536
    // = 4464.
    Case const aCases[] = {
        {"https://api.example.test:8443/v1/events?x=1", 1, "api.example.test", 8443, "/v1/events?x=1"},
        {"http://example.test", 0, "example.test", 80, "/"},
        {"HTTPS://Example.Test/p", 1, "Example.Test", 443, "/p"},
        {"ftp://files.test/pub", -1, "files.test", 0, "/pub"},
        {"example.test/no/scheme", -1, "example.test", 0, "/no/scheme"},
        {"http://host:abc/p", 0, "host", 80, "/p"},          // no number: the scheme's default
        {"http://host:8080", 0, "host", 8080, "/"},          // a port without a path
        {"http://host:70000/p", 0, "host", 4464, "/p"},      // the low 16 bits
        {"http://" + szLongHost + "/p", 0, nullptr, 80, "/p"},
        // A bracketed IPv6 host keeps its colons and brackets.
        {"http://[::1]:8080/v1", 0, "[::1]", 8080, "/v1"},
        {"https://[2001:db8::7]/p", 1, "[2001:db8::7]", 443, "/p"},
        {"http://[::ffff:127.0.0.1]", 0, "[::ffff:127.0.0.1]", 80, "/"},
        {"http://[::1]:81", 0, "[::1]", 81, "/"},
    };
    for (Case const& xCase : aCases)
    {
        Tolva_Http_Url const xUrl(xCase.szText.c_str());
        EXPECT_EQ(xUrl.GetProtocol(), xCase.iProtocol) << xCase.szText;
        if (xCase.szHost)
            EXPECT_STREQ(xUrl.GetHost(), xCase.szHost) << xCase.szText;
        else
            EXPECT_EQ(std::string(xUrl.GetHost()), szLongHost.substr(0, 255));
        EXPECT_EQ(xUrl.GetPort(), xCase.usPort) << xCase.szText;
        EXPECT_STREQ(xUrl.GetPath(), xCase.szPath) << xCase.szText;
    }

    char acUrl[64];
    // Port 0 stands for the scheme's default, and the rebuilt text spells that port out as 443.
    Tolva_Http_Url(Tolva_Http_Url::PROTOCOL_HTTPS, "h.test", 0, "/x").GetUrl(acUrl, sizeof acUrl);
    EXPECT_STREQ(acUrl, "https://h.test:443/x");
    wchar_t awcUrl[64];
    // The 64 counts wide characters; sizeof would give the larger number of bytes.
    Tolva_Http_Url("http://h.test:81/y").GetUrl(awcUrl, 64);
    EXPECT_EQ(std::wstring(awcUrl), L"http://h.test:81/y");
    EXPECT_STREQ(Tolva_Http_Url::GetProtocolString(7), "?");
}

// Python's URL splitter finds the same host and port (it drops an IPv6
// host's brackets, which the host here keeps for the request line).
TEST(Tolva_Http_Url, HostAndPortAgreeWithPythonsSplitter)
{
    if (!Tolva_TestPython::IsPresent())
        GTEST_SKIP() << "python3 is not installed";
    // Hosts are in lower case because Python's hostname attribute lowers them, while
    // Tolva_Http_Url keeps the case it was given.
    char const* const aszUrls[] = {
        "http://example.test/p",       "https://example.test:8443/v1?x=1", "http://[::1]:8080/v1",
        "https://[2001:db8::7]/p",     "http://[::ffff:127.0.0.1]",        "http://[::1]:81",
        "http://[fe80::1:2:3:4]:65535/", "http://10.0.0.1:99/",
    };
    std::vector<std::string> const axUrls(std::begin(aszUrls), std::end(aszUrls));
    std::vector<std::string> axAnswers;
    // Each URL yields one line such as "example.test 80"; without an explicit port the expression
    // looks up the scheme's default. Answers are matched to URLs by index, so a failed run must
    // end the test before the loop.
    ASSERT_TRUE(Tolva_TestPython::RunForEachLine("import urllib.parse",
                                                 "(lambda u: f\"{u.hostname} {u.port or {'http': 80, 'https': 443}[u.scheme]}\")"
                                                 "(urllib.parse.urlsplit(line))",
                                                 axUrls, axAnswers));
    for (size_t u = 0; u < axUrls.size(); ++u)
    {
        char const* const szUrl = aszUrls[u];
        SCOPED_TRACE(szUrl);
        std::string szHost;
        unsigned int uPort = 0;
        std::istringstream xAnswer(axAnswers[u]);
        // Neither a host nor a port contains a space, so stream extraction separates the two.
        ASSERT_TRUE(xAnswer >> szHost >> uPort);
        Tolva_Http_Url const xUrl(szUrl);
        std::string szOurs = xUrl.GetHost();
        // "[::1]" becomes "::1" before the comparison; the size check requires something between
        // the brackets.
        if (szOurs.size() > 2 && szOurs.front() == '[' && szOurs.back() == ']')
            szOurs = szOurs.substr(1, szOurs.size() - 2);
        EXPECT_EQ(szOurs, szHost);
        EXPECT_EQ(xUrl.GetPort(), uPort);
    }
}

// Codes from 100 to 599 map to their hundreds digit, so 404 gives 4. Zero has type 0 of its own,
// while 99 and 600, just outside the range, both give 6.
TEST(Tolva_Http_StatusCode, TypesByHundreds)
{
    struct Case
    {
        unsigned int uCode, uType;
    };
    for (Case const& xCase : {Case{0, 0}, Case{99, 6}, Case{100, 1}, Case{204, 2}, Case{302, 3}, Case{404, 4},
                              Case{500, 5}, Case{599, 5}, Case{600, 6}})
        EXPECT_EQ(Tolva_Http_StatusCode(xCase.uCode).GetType(), xCase.uType) << xCase.uCode;
}

class Tolva_Http_Client : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_TestTickSource::Install(1000000);
        Tolva_Timers::Initialise();
        // A failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(Tolva_Http::Initialise());
    }
    void TearDown() override
    {
        // Tests may leave requests undestroyed, so the two counts after this call show that
        // Shutdown releases them.
        EXPECT_TRUE(Tolva_Http::Shutdown());
        EXPECT_EQ(Tolva_Http::GetNumRequests(), 0u);
        EXPECT_EQ(Tolva_Http::GetNumConnections(), 0u);
        Tolva_Timers::Shutdown();
        Tolva_TestTickSource::Uninstall();
    }
};

TEST_F(Tolva_Http_Client, SeventeenthRequestIsRefusedAndLeavesNoConnection)
{
    Tolva_Http_Request* apxRequests[16];
    for (Tolva_Http_Request*& pxRequest : apxRequests)
    {
        // Sixteen requests fill the table, each with a connection of its own.
        pxRequest = Tolva_Http::CreateRequest(Tolva_Http_Request::HTTP_METHOD_GET, "http://127.0.0.1:1/x");
        ASSERT_NE(pxRequest, nullptr);
    }
    EXPECT_EQ(apxRequests[1]->GetHandle(), apxRequests[0]->GetHandle() + 1);
    // The refusal must not cost a connection: both counts below stay at 16.
    EXPECT_EQ(Tolva_Http::CreateRequest(Tolva_Http_Request::HTTP_METHOD_GET, "http://127.0.0.1:1/x"), nullptr);
    EXPECT_EQ(Tolva_Http::GetNumRequests(), 16u);
    EXPECT_EQ(Tolva_Http::GetNumConnections(), 16u);

    // Destruction waits for the update; a pointer not in the table is left alone.
    Tolva_Http_Request* pxFirst = apxRequests[0];
    // The pointer is passed by reference and set to null at once. The array still holds the old
    // address because pxFirst is a copy.
    Tolva_Http::DestroyRequest(pxFirst);
    EXPECT_EQ(pxFirst, nullptr);
    EXPECT_EQ(Tolva_Http::GetNumRequests(), 16u);
    Tolva_Http::Update();
    EXPECT_EQ(Tolva_Http::GetNumRequests(), 15u);
    EXPECT_EQ(Tolva_Http::GetNumConnections(), 15u);
    // The address is only compared, not dereferenced. That it comes back unchanged, not null,
    // shows the request was not found.
    Tolva_Http_Request* pxStale = apxRequests[0];
    Tolva_Http::DestroyRequest(pxStale);
    EXPECT_EQ(pxStale, apxRequests[0]);
}

TEST_F(Tolva_Http_Client, SendNeedsAnIdleRequestWithAnUploadBuffer)
{
    Tolva_Http_Request* pxRequest = Tolva_Http::CreateRequest(Tolva_Http_Request::HTTP_METHOD_POST, "http://127.0.0.1:1/");
    ASSERT_NE(pxRequest, nullptr);
    EXPECT_EQ(pxRequest->GetTimeout(), 120000u);
    EXPECT_FALSE(pxRequest->Send());   // no upload buffer
    Tolva_Data_Buffer* pxUpload = pxRequest->CreateUploadBuffer(64);
    ASSERT_NE(pxUpload, nullptr);
    ASSERT_TRUE(pxUpload->Write("0123456789"));
    EXPECT_TRUE(pxRequest->Send());
    // The first Send moved the request out of its idle state, so a second one is refused.
    EXPECT_FALSE(pxRequest->Send());
    EXPECT_EQ(pxRequest->GetState(), Tolva_Http_Request::STATE_SEND_REQUESTED);
    // The size is what was written, 10 bytes without a terminating zero, not the capacity of 64.
    EXPECT_EQ(pxRequest->GetUploadSize(), 10u);
    EXPECT_FALSE(pxRequest->Reset());   // only a complete request resets

    EXPECT_EQ(pxRequest->GetUploadProgress(), Tolva_Http_Request::uPROGRESS_UNKNOWN);
    // Progress is in thousandths and the reports add up: 3 of 10 bytes gives 300, and 7 more give
    // 1000.
    pxRequest->UpdateUploadProgress(3);
    EXPECT_EQ(pxRequest->GetUploadProgress(), 300u);
    pxRequest->UpdateUploadProgress(7);
    EXPECT_EQ(pxRequest->GetUploadProgress(), 1000u);
    Tolva_Http::DestroyRequest(pxRequest);
}

TEST_F(Tolva_Http_Client, BandwidthAllowsWhatIsLeftOfThePeriod)
{
    Tolva_Http_Request* pxRequest = Tolva_Http::CreateRequest(Tolva_Http_Request::HTTP_METHOD_GET, "http://127.0.0.1:1/");
    ASSERT_NE(pxRequest, nullptr);
    // Even a GET needs an upload buffer before Send; an empty one will do.
    pxRequest->CreateUploadBuffer(0);
    ASSERT_TRUE(pxRequest->Send());
    EXPECT_EQ(pxRequest->GetCurrentAllowableBandwidth(500), 500u);   // no limit
    // With 1000 of 1024 bytes used, 24 remain: asking for 500 gets 24, asking for 10 gets 10.
    // Asking does not itself use up the allowance.
    pxRequest->SetBandwidthLimit(1024, 1000);
    pxRequest->AddBytesInPeriod(1000);
    EXPECT_EQ(pxRequest->GetCurrentAllowableBandwidth(500), 24u);
    EXPECT_EQ(pxRequest->GetCurrentAllowableBandwidth(10), 10u);
    Tolva_TestTickSource::Advance(1.0);   // a new period: the whole limit again
    EXPECT_EQ(pxRequest->GetCurrentAllowableBandwidth(5000), 1024u);
    Tolva_Http::DestroyRequest(pxRequest);
}
} // namespace tolva_http_test
