/*
 * Sends analytics over HTTP by polling, along two independent paths. The transport locks the
 * double buffer once a flip has marked a batch pending, uploads the send buffer, and unlocks with
 * true after success or false after failure; a failed state holds back further posts until
 * ClearFailedState. A command builds its own small object, scrambles and posts it, then hands the
 * decoded reply to its subclass from within Update. Both paths advance only when their update
 * method is called, and both take the address from the same file-level setting.
 */
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Transport.h"

#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"
#include "Tolva/Independent/Core/Tolva_CommandLine.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Base.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_DoubleBuffer.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Reader.h"
#include "Tolva/Independent/Network/Http/Tolva_Http.h"
#include "Tolva/Independent/Network/Http/Tolva_Http_Response.h"

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
// One id for all transports: the last constructor or Threaded_Run to execute decides which thread
// counts as the transport thread.
std::thread::id g_xReconTransportThread = std::this_thread::get_id();
char g_acReconServiceUrl[256] = {};
// Kept apart from the text so that an address deliberately set to "" still overrides the command
// line.
bool g_bReconServiceUrlSet = false;

// Joins two random draws, each without its lowest bit, the first moved up 32 bits: draws of 6 and
// 5 give 0x0000000300000002.
uint64_t ReconTransport_MakeKey()
{
    uint64_t const uHigh = Tolva_Random::s_xSharedGenerator.Step() >> 1;
    uint64_t const uLow = Tolva_Random::s_xSharedGenerator.Step() >> 1;
    return (uHigh << 32) | uLow;
}

Tolva_Http_Request* ReconTransport_CreateRequest()
{
    char const* const szUrl = Tolva_Recon_Transport_HTTP::GetServiceUrl();
    if (!szUrl[0])
        return nullptr;
    return Tolva_Http::CreateRequest(Tolva_Http_Request::HTTP_METHOD_POST, szUrl);
}

// A request without a response counts as no error here, so callers test the request's own state as
// well.
bool ReconTransport_IsErrorStatus(Tolva_Http_Request const* pxRequest)
{
    Tolva_Http_Response const* const pxResponse = pxRequest->GetResponse();
    return pxResponse && pxResponse->GetStatusCode().IsError();
}
} // namespace

Tolva_Recon_Transport_Periodic::Tolva_Recon_Transport_Periodic(Tolva_Recon_DoubleBuffer& rxBuffers) : m_rxBuffers(rxBuffers)
{
    g_xReconTransportThread = std::this_thread::get_id();
    m_rxBuffers.SetTransportThread(g_xReconTransportThread);
}

void Tolva_Recon_Transport_Periodic::Threaded_Run()
{
    // The constructor registered the building thread; this replaces it with the thread that runs
    // the routine.
    g_xReconTransportThread = std::this_thread::get_id();
    m_rxBuffers.SetTransportThread(g_xReconTransportThread);
    while (m_bRun)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

bool Tolva_Recon_Transport_Periodic::IsTransportThread() { return std::this_thread::get_id() == g_xReconTransportThread; }

Tolva_Recon_Transport_HTTP::Tolva_Recon_Transport_HTTP(Tolva_Recon_DoubleBuffer& rxBuffers)
    : Tolva_Recon_Transport_Periodic(rxBuffers)
{
}

Tolva_Recon_Transport_HTTP::~Tolva_Recon_Transport_HTTP()
{
    if (m_pxRequest)
        Tolva_Http::DestroyRequest(m_pxRequest);
}

void Tolva_Recon_Transport_HTTP::SetServiceUrl(char const* szUrl)
{
    // At most 255 characters are kept; a longer address is cut, and the next line guarantees the
    // terminator.
    std::strncpy(g_acReconServiceUrl, szUrl ? szUrl : "", sizeof g_acReconServiceUrl - 1);
    g_acReconServiceUrl[sizeof g_acReconServiceUrl - 1] = 0;
    g_bReconServiceUrlSet = true;
}

char const* Tolva_Recon_Transport_HTTP::GetServiceUrl()
{
    if (!g_bReconServiceUrlSet)
    {
        // Until SetServiceUrl is called, each call reads the option afresh. Clearing first means
        // an earlier result cannot linger. The returned pointer refers to the shared array, so its
        // text can change with later calls.
        g_acReconServiceUrl[0] = 0;
        Tolva_CommandLine::GetStringArgument("reconurl", g_acReconServiceUrl, sizeof g_acReconServiceUrl);
    }
    return g_acReconServiceUrl;
}

// Expects a request that is complete or in error, with the buffers still locked by the post that
// StartPost began.
void Tolva_Recon_Transport_HTTP::EndPost()
{
    uint32_t const uState = m_pxRequest->GetState();
    if (uState == Tolva_Http_Request::STATE_ERROR || (uState == Tolva_Http_Request::STATE_COMPLETE && ReconTransport_IsErrorStatus(m_pxRequest)))
    {
        // A fresh request posts the locked batch again on a resend.
        Tolva_Http::DestroyRequest(m_pxRequest);
        m_rxBuffers.UnlockBuffers(false);
        m_eState = STATE_FAILED;
        return;
    }
    // After success the request object is kept and reused by the next StartPost.
    m_pxRequest->Reset();
    m_eState = STATE_IDLE;
    m_rxBuffers.UnlockBuffers(true);
}

// Called with the buffers locked. Each failure path here must unlock them; on success they stay
// locked until EndPost, because the upload reads from the send buffer.
void Tolva_Recon_Transport_HTTP::StartPost()
{
    if (!m_pxRequest)
        m_pxRequest = ReconTransport_CreateRequest();
    if (!m_pxRequest)
    {
        // No service to post to: the post fails like a failed request.
        m_rxBuffers.UnlockBuffers(false);
        m_eState = STATE_FAILED;
        m_bPending = false;
        return;
    }
    Tolva_Data_Buffer& rxSend = m_rxBuffers.GetBuffer(Tolva_Recon_DoubleBuffer::BUFFER_SEND);
    // Rewinds the batch so that a resend uploads it from the first byte again.
    rxSend.ResetRead();
    bool const bReady = m_pxRequest->SetUploadBuffer(&rxSend) && m_pxRequest->AddHeader("X-SV", "0") &&
                        m_pxRequest->AddHeader("Content-Type", "application/x-ax");
    m_pxRequest->SetBandwidthLimit(kuBytesPerSecond, 1000);
    // Cleared as this batch is taken, so a flip during the upload marks the next batch and is not
    // lost when this post ends.
    m_bPending = false;
    if (!bReady || !m_pxRequest->Send())
    {
        Tolva_Http::DestroyRequest(m_pxRequest);
        m_rxBuffers.UnlockBuffers(false);
        m_eState = STATE_FAILED;
        return;
    }
    m_eState = STATE_SENDING;
}

void Tolva_Recon_Transport_HTTP::Threaded_Update()
{
    if (m_pxRequest)
    {
        uint32_t const uState = m_pxRequest->GetState();
        if (uState != Tolva_Http_Request::STATE_IDLE && uState != Tolva_Http_Request::STATE_COMPLETE &&
            uState != Tolva_Http_Request::STATE_ERROR)
            return;
        // Past the return above, a state other than idle can only be complete or error.
        if (uState != Tolva_Http_Request::STATE_IDLE)
            EndPost();
    }
    // LockBuffers comes last so the lock is taken only when a post will follow. A success in
    // EndPost leaves the state idle, so the next pending batch can start in this same call.
    if (m_eState == STATE_IDLE && m_bPending && m_rxBuffers.LockBuffers())
        StartPost();
}

bool Tolva_Recon_Transport_HTTP::ClearFailedState(bool bResend)
{
    if (m_eState != STATE_FAILED)
        return false;
    // Overwrites the flag: with true the next Threaded_Update tries again, with false it waits for
    // another flip.
    m_bPending = bResend;
    m_eState = STATE_IDLE;
    return true;
}

Tolva_Recon_Command::Tolva_Recon_Command(unsigned int uCommandHash)
    : m_uCommandHash(uCommandHash), m_xBuffer(1024, Tolva_Allocator::DefaultAllocator())
{
}

Tolva_Recon_Command::~Tolva_Recon_Command()
{
    if (m_pxRequest)
        Tolva_Http::DestroyRequest(m_pxRequest);
}

// Leaves the object open after the command's key and hash: OnPopulation adds further pairs and
// Send writes the end marker. Refused while a post is in flight or the request is not idle.
bool Tolva_Recon_Command::StartCommand(unsigned int uCommandHash)
{
    if (m_uInFlight)
        return false;
    if (!m_pxRequest)
        m_pxRequest = ReconTransport_CreateRequest();
    if (!m_pxRequest || m_pxRequest->GetState() != Tolva_Http_Request::STATE_IDLE)
        return false;
    m_xBuffer.Reset();
    return m_xWriter.EncodeHeader() && m_xWriter.EncodeMarker(Tolva_UBJSON::TYPE_OBJECT) &&
           m_xWriter.EncodeHash(kuCommandKey) && m_xWriter.EncodeHash(uCommandHash);
}

// For failures before anything is posted; returning false lets Send report and exit in one
// statement.
bool Tolva_Recon_Command::Fail()
{
    m_eResult = RESULT_FAILED;
    OnFailure();
    return false;
}

bool Tolva_Recon_Command::Send()
{
    if (!StartCommand(m_uCommandHash) || !OnPopulation(m_xWriter) || !m_xWriter.EncodeMarker(Tolva_UBJSON::TYPE_OBJECT_END))
        return Fail();
    // Must follow the last write, since it works on the finished body; the read position is then
    // rewound for the upload. A new key is made for each send.
    m_xWriter.Obfuscate(ReconTransport_MakeKey());
    m_xBuffer.ResetRead();
    if (!m_pxRequest->AddHeader("Content-Type", "application/x-ax") || !m_pxRequest->SetUploadBuffer(&m_xBuffer) ||
        !m_pxRequest->Send())
        return Fail();
    // Set only once the request has been sent, so after a failed Send, with nothing in flight,
    // Update returns true at once.
    m_uInFlight = 1;
    m_eResult = RESULT_NONE;
    return true;
}

void Tolva_Recon_Command::HandleReply()
{
    char const* pData = nullptr;
    unsigned int uSize = 0;
    m_pxRequest->GetDownloadData(pData, uSize);
    if (!pData || uSize == 0)
    {
        OnFailure_Internal();
        return;
    }
    // The reply is unscrambled in place: a copy, so the request's own data stays.
    std::vector<char> axCopy(pData, pData + uSize);
    // The buffer and reader work on axCopy, which dies with this call, so OnCompletion must take
    // what it needs before returning.
    Tolva_Data_Buffer xReply(axCopy.data(), uSize, uSize);
    Tolva_UBJSON_Reader xReader(&xReply);
    // The order matters: the header can be decoded only from unscrambled bytes.
    if (xReader.Unobfuscate() && xReader.DecodeHeader())
        OnCompletion_Internal(xReader);
    else
        OnFailure_Internal();
}

bool Tolva_Recon_Command::Update()
{
    if (!m_uInFlight)
        return true;
    if (!m_pxRequest)
        return false;
    uint32_t const uState = m_pxRequest->GetState();
    if (uState != Tolva_Http_Request::STATE_COMPLETE && uState != Tolva_Http_Request::STATE_ERROR)
        return false;
    if (uState == Tolva_Http_Request::STATE_COMPLETE && !ReconTransport_IsErrorStatus(m_pxRequest))
        HandleReply();
    else
        OnFailure_Internal();
    // Cleared after the callbacks, so a Send of this same command from inside one is refused.
    m_uInFlight = 0;
    return true;
}

// True for an error too, and possibly before Update has handled the reply; GetResult tells the
// handled outcome.
bool Tolva_Recon_Command::HasCompleted() const
{
    return m_pxRequest &&
           (m_pxRequest->GetState() == Tolva_Http_Request::STATE_COMPLETE || m_pxRequest->GetState() == Tolva_Http_Request::STATE_ERROR);
}

bool Tolva_Recon_Command::HasFailed() const
{
    return m_pxRequest && (m_pxRequest->GetState() == Tolva_Http_Request::STATE_ERROR || ReconTransport_IsErrorStatus(m_pxRequest));
}

void Tolva_Recon_Command::OnCompletion_Internal(Tolva_UBJSON_Reader& rxReader)
{
    // Stored before the hook runs, so OnCompletion can already read it through GetResult.
    m_eResult = RESULT_COMPLETED;
    OnCompletion(rxReader);
}

void Tolva_Recon_Command::OnFailure_Internal()
{
    m_eResult = RESULT_FAILED;
    OnFailure();
}

bool Tolva_Recon_Command_Configure::OnPopulation(Tolva_UBJSON_Writer& rxWriter)
{
    // Three pairs, each key hash directly followed by its value; the platform value is itself a
    // hash. Any failed write stops the chain and makes Send fail.
    return rxWriter.EncodeHash(kuProjectKey) && rxWriter.EncodeItem("Tamber4") && rxWriter.EncodeHash(kuPlatformKey) &&
           rxWriter.EncodeHash(Tolva_Recon_Base::Platform_GetPlatformIdentifier().uValue) && rxWriter.EncodeHash(kuBuildKey) &&
           rxWriter.EncodeItem(Tolva_Recon_Base::Project_GetBuild());
}

void Tolva_Recon_Command_Configure::OnCompletion(Tolva_UBJSON_Reader& rxReader) { Tolva_Recon_Base::Configure(true, &rxReader); }

void Tolva_Recon_Command_Configure::OnFailure()
{
    // Runs for a failed Send as well as a bad reply. Only a configuration still in progress is
    // switched off; other states are left alone.
    if (Tolva_Recon_Base::GetState() == Tolva_Recon_Base::STATE_CONFIGURING)
        Tolva_Recon_Base::SetState(Tolva_Recon_Base::STATE_DISABLED);
}
