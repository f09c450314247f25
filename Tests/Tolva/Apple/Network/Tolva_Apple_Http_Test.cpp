#include "StandIn/Foundation/NS_URLSession.h"
#include "Tests/Support/Tolva_TestHttpServer.h"
#include "Tolva/Apple/Network/Tolva_Apple_Http.h"
#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Network/Http/Tolva_Http.h"

#include <gtest/gtest.h>

#include <string>

namespace tolva_apple_http_test
{
class Tolva_Apple_Http : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(Tolva_Http::Initialise()); }
    void TearDown() override
    {
        NS::URLSession::sharedSession()->waitForAllTasks();
        EXPECT_TRUE(Tolva_Http::Shutdown());
    }

    Tolva_Http_Request* Make(Tolva_Http_Request::HTTP_METHOD method, std::string const& url, char const* body = "")
    {
        Tolva_Http_Request* pxRequest = Tolva_Http::CreateRequest(method, url.c_str());
        if (pxRequest)
        {
            pxRequest->CreateUploadBuffer(256)->Write(body);
            pxRequest->AddHeader("X-Test", "from-engine");
        }
        return pxRequest;
    }

    // Begin, send, wait for the transfer's completion, receive.
    static void Run(Tolva_Http_Request* request)
    {
        ASSERT_TRUE(request->Send());
        Tolva_Http::Update();   // begin
        Tolva_Http::Update();   // send: busy until the completion
        NS::URLSession::sharedSession()->waitForAllTasks();
        Tolva_Http::Update();   // receive
    }

    static std::string Body(Tolva_Http_Request const* request)
    {
        char const* pData = nullptr;
        unsigned int uSize = 0;
        request->GetDownloadData(pData, uSize);
        return pData ? std::string(pData, uSize) : std::string();
    }

    Tolva_TestHttpServer m_xServer;
};

TEST_F(Tolva_Apple_Http, EachMethodReachesTheServerWithItsBodyAndHeaders)
{
    struct Case
    {
        Tolva_Http_Request::HTTP_METHOD eMethod;
        char const* szMethod;
        char const* szExpectedBody;   // what the server reads
        char const* szReplyBody;      // what the caller reads back
    };
    Case const aCases[] = {
        {Tolva_Http_Request::HTTP_METHOD_GET, "GET", "", "answer"},   // a GET never sends its upload buffer
        {Tolva_Http_Request::HTTP_METHOD_POST, "POST", "payload", "answer"},
        {Tolva_Http_Request::HTTP_METHOD_HEAD, "HEAD", "", ""},
        {Tolva_Http_Request::HTTP_METHOD_PUT, "PUT", "payload", "answer"},
        {Tolva_Http_Request::HTTP_METHOD_DELETE, "DELETE", "", "answer"},
    };
    m_xServer.SetReply(200, "OK", {{"X-Reply", "yes"}}, "answer");
    size_t uSeen = 0;
    for (Case const& xCase : aCases)
    {
        Tolva_Http_Request* pxRequest = Make(xCase.eMethod, m_xServer.Url("/m?x=1"), "payload");
        ASSERT_NE(pxRequest, nullptr);
        Run(pxRequest);
        ASSERT_EQ(pxRequest->GetState(), Tolva_Http_Request::STATE_COMPLETE) << xCase.szMethod;
        auto const axRequests = m_xServer.Requests();
        ASSERT_EQ(axRequests.size(), ++uSeen);
        EXPECT_EQ(axRequests.back().szMethod, xCase.szMethod);
        EXPECT_EQ(axRequests.back().szPath, "/m?x=1");
        EXPECT_EQ(axRequests.back().szBody, xCase.szExpectedBody) << xCase.szMethod;
        EXPECT_EQ(axRequests.back().Header("X-Test"), "from-engine");
        Tolva_Http_Response* pxResponse = pxRequest->GetResponse();
        ASSERT_NE(pxResponse, nullptr);
        EXPECT_EQ(pxResponse->GetStatusCode().GetCode(), 200u);
        EXPECT_STREQ(pxResponse->GetHeader("X-Reply"), "yes");
        EXPECT_STREQ(pxResponse->GetHeader("X-Missing"), "");
        EXPECT_EQ(Body(pxRequest), xCase.szReplyBody);
        EXPECT_EQ(pxResponse->GetDownloadProgress(), 1000u);
        EXPECT_EQ(pxRequest->GetUploadProgress(), 1000u);
        // A body under 1,024 bytes still gets a 1,024-byte download buffer.
        EXPECT_EQ(pxRequest->GetDownloadBuffer()->GetCapacity(), 1024u);
        // Complete requests reset for reuse.
        EXPECT_TRUE(pxRequest->Reset());
        EXPECT_EQ(pxRequest->GetResponse(), nullptr);
        Tolva_Http::DestroyRequest(pxRequest);
    }
}

TEST_F(Tolva_Apple_Http, ErrorStatusesCompleteAndTransferFailuresEndInError)
{
    for (int iStatus : {404, 500})
    {
        m_xServer.SetReply(iStatus, "Nope", {}, "");
        Tolva_Http_Request* pxRequest = Make(Tolva_Http_Request::HTTP_METHOD_GET, m_xServer.Url("/e"));
        Run(pxRequest);
        ASSERT_EQ(pxRequest->GetState(), Tolva_Http_Request::STATE_COMPLETE);
        EXPECT_EQ(pxRequest->GetResponse()->GetStatusCode().GetType(), static_cast<unsigned>(iStatus / 100));
        Tolva_Http::DestroyRequest(pxRequest);
    }

    // Nothing listens: the transfer fails.
    std::string const szRefused = "http://127.0.0.1:" + std::to_string(Tolva_TestHttpServer::UnusedPort()) + "/";
    Tolva_Http_Request* pxRefused = Make(Tolva_Http_Request::HTTP_METHOD_GET, szRefused);
    Run(pxRefused);
    EXPECT_EQ(pxRefused->GetState(), Tolva_Http_Request::STATE_ERROR);
    EXPECT_FALSE(pxRefused->IsBusy());
    EXPECT_EQ(pxRefused->GetResponse(), nullptr);
    Tolva_Http::DestroyRequest(pxRefused);

    // A malformed address fails the transfer the same way.
    Tolva_Http_Request* pxMalformed = Make(Tolva_Http_Request::HTTP_METHOD_GET, "http://bad host:99/\x01");
    ASSERT_NE(pxMalformed, nullptr);
    Run(pxMalformed);
    EXPECT_EQ(pxMalformed->GetState(), Tolva_Http_Request::STATE_ERROR);
    Tolva_Http::DestroyRequest(pxMalformed);

    // An answer larger than the client's heap fails the request.
    m_xServer.SetReply(200, "OK", {}, std::string(200000, 'z'));
    Tolva_Http_Request* pxHuge = Make(Tolva_Http_Request::HTTP_METHOD_GET, m_xServer.Url("/big"));
    Run(pxHuge);
    EXPECT_EQ(pxHuge->GetState(), Tolva_Http_Request::STATE_ERROR);
    Tolva_Http::DestroyRequest(pxHuge);
}

TEST_F(Tolva_Apple_Http, HeaderNamesAreFoundWhateverTheirCase)
{
    m_xServer.SetReply(200, "OK", {{"Content-Type", "text/plain"}, {"x-lower", "a"}, {"X-UPPER", "b"}, {"X-Mixed-Case", "c"}},
                       "body");
    Tolva_Http_Request* pxRequest = Make(Tolva_Http_Request::HTTP_METHOD_GET, m_xServer.Url("/case"));
    Run(pxRequest);
    ASSERT_EQ(pxRequest->GetState(), Tolva_Http_Request::STATE_COMPLETE);
    Tolva_Http_Response* const pxResponse = pxRequest->GetResponse();
    struct Case
    {
        char const* szAsked;
        char const* szValue;
    };
    for (Case const& x : {Case{"Content-Type", "text/plain"}, Case{"content-type", "text/plain"},
                          Case{"CONTENT-TYPE", "text/plain"}, Case{"X-Lower", "a"}, Case{"x-lower", "a"},
                          Case{"x-upper", "b"}, Case{"x-mIXED-cASE", "c"}, Case{"X-Mixed-Case", "c"},
                          Case{"X-Missing", ""}, Case{"x-missing", ""}})
        EXPECT_STREQ(pxResponse->GetHeader(x.szAsked), x.szValue) << x.szAsked;
    Tolva_Http::DestroyRequest(pxRequest);
}

// Interim answers (1xx) before the final one carry fields of their own; the
// response is the final answer alone, none of the interim fields in it.
TEST_F(Tolva_Apple_Http, InterimAnswersLeaveNoFieldInTheFinalResponse)
{
    char const* const aszInterim[] = {
        "HTTP/1.1 100 Continue\r\nX-Interim: continue\r\n\r\n",
        "HTTP/1.1 103 Early Hints\r\nLink: </style.css>; rel=preload\r\nX-Interim: hints\r\n\r\n",
        "HTTP/1.1 102 Processing\r\nX-Interim: one\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </a.js>\r\n\r\n",
    };
    m_xServer.SetReply(200, "OK", {{"X-Reply", "final"}}, "answer");
    for (char const* szInterim : aszInterim)
    {
        SCOPED_TRACE(szInterim);
        m_xServer.SetInterimAnswers(szInterim);
        Tolva_Http_Request* pxRequest = Make(Tolva_Http_Request::HTTP_METHOD_POST, m_xServer.Url("/i"), "payload");
        ASSERT_NE(pxRequest, nullptr);
        Run(pxRequest);
        ASSERT_EQ(pxRequest->GetState(), Tolva_Http_Request::STATE_COMPLETE);
        Tolva_Http_Response* pxResponse = pxRequest->GetResponse();
        ASSERT_NE(pxResponse, nullptr);
        EXPECT_EQ(pxResponse->GetStatusCode().GetCode(), 200u);
        EXPECT_STREQ(pxResponse->GetHeader("X-Reply"), "final");
        EXPECT_STREQ(pxResponse->GetHeader("X-Interim"), "");
        EXPECT_STREQ(pxResponse->GetHeader("Link"), "");
        EXPECT_EQ(Body(pxRequest), "answer");
        Tolva_Http::DestroyRequest(pxRequest);
    }
}

TEST_F(Tolva_Apple_Http, EmptyPostSendsAnEmptyBody)
{
    Tolva_Http_Request* pxRequest = Make(Tolva_Http_Request::HTTP_METHOD_POST, m_xServer.Url("/empty"));
    Run(pxRequest);
    ASSERT_EQ(pxRequest->GetState(), Tolva_Http_Request::STATE_COMPLETE);
    auto const axRequests = m_xServer.Requests();
    ASSERT_EQ(axRequests.size(), 1u);
    EXPECT_EQ(axRequests[0].szMethod, "POST");
    EXPECT_EQ(axRequests[0].Header("Content-Length"), "0");
    Tolva_Http::DestroyRequest(pxRequest);
}

TEST_F(Tolva_Apple_Http, LongStatusTextIsCutTo255)
{
    Tolva_Http_Request* pxBase = Make(Tolva_Http_Request::HTTP_METHOD_GET, m_xServer.Url("/"));
    auto* pxRequest = static_cast<Tolva_Platform_Http_Request*>(pxBase);
    std::string const szText(300, 't');
    Tolva_Platform_Http_HeaderList const axHeaders = {{"A", "1"}};
    Tolva_Platform_Http_Request::StaticHandleRequestCompleted(pxRequest, false, 201, szText.c_str(), 300, &axHeaders,
                                                              "xy", 2);
    EXPECT_EQ(std::string(pxRequest->GetStatusText()), szText.substr(0, 255));
    EXPECT_EQ(pxRequest->GetState(), Tolva_Http_Request::STATE_RESPONSE_RECEIVED);
    Tolva_Http::Update();
    ASSERT_EQ(pxRequest->GetState(), Tolva_Http_Request::STATE_COMPLETE);
    EXPECT_EQ(std::string(pxRequest->GetResponse()->GetStatusText()), szText.substr(0, 63));
    EXPECT_STREQ(pxRequest->GetResponse()->GetHeader("A"), "1");
    EXPECT_EQ(Body(pxRequest), "xy");
    Tolva_Http::DestroyRequest(pxBase);
}

TEST_F(Tolva_Apple_Http, DestroyedInFlightNeverHearsItsCompletion)
{
    m_xServer.Hold();
    Tolva_Http_Request* pxRequest = Make(Tolva_Http_Request::HTTP_METHOD_GET, m_xServer.Url("/slow"));
    ASSERT_TRUE(pxRequest->Send());
    Tolva_Http::Update();
    Tolva_Http::Update();
    EXPECT_TRUE(pxRequest->IsBusy());
    m_xServer.WaitForRequests(1);   // the transfer is in flight
    Tolva_Http::DestroyRequest(pxRequest);
    Tolva_Http::Update();   // deleted now; the transfer is cancelled
    EXPECT_EQ(Tolva_Http::GetNumRequests(), 0u);
    m_xServer.Release();
    NS::URLSession::sharedSession()->waitForAllTasks();   // a late completion must find nothing
    EXPECT_EQ(Tolva_Http::GetNumRequests(), 0u);
}
} // namespace tolva_apple_http_test
