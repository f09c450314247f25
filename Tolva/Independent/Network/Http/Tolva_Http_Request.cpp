#include "Tolva/Independent/Network/Http/Tolva_Http_Request.h"

#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Http/Tolva_Http_Connection.h"
#include "Tolva/Independent/Network/Http/Tolva_Http_Heap.h"
#include "Tolva/Independent/Network/Http/Tolva_Http_Response.h"

#include <cstring>

int32_t Tolva_Http_Request::s_iNextHandle = 0;
Tolva_Data_Buffer Tolva_Http_Request::s_xZeroSizeBuffer(static_cast<char const*>(nullptr), 0, 0);

Tolva_Http_Request::Tolva_Http_Request(HTTP_METHOD method, Tolva_Http_Connection* connection, char const* host,
                                       char const* path, Tolva_Http_Heap* heap)
    : m_eMethod(method),
      m_xUrl(connection ? connection->GetProtocol() : Tolva_Http_Url::PROTOCOL_UNKNOWN, host,
             connection ? connection->GetPort() : 0, path),
      m_pxConnection(connection), m_pxHeap(heap), m_iHandle(s_iNextHandle++)
{
}

Tolva_Http_Request::~Tolva_Http_Request()
{
    ReplaceUploadBuffer(nullptr);
    ReplaceDownloadBuffer(nullptr);
    delete m_pxResponse;
}

bool Tolva_Http_Request::AddHeader(char const*, char const*)
{
    return false;
}

bool Tolva_Http_Request::AddHeaderf(char const*, char const*, ...)
{
    return false;
}

bool Tolva_Http_Request::AddCookie(char const*, char const*, uint64_t)
{
    return false;
}

bool Tolva_Http_Request::Send()
{
    if (GetState() != STATE_IDLE || !m_pxUploadBuffer)
        return false;
    m_uUploadSize = m_pxUploadBuffer->GetNumBytesUnread();
    m_iSendTime = Tolva_Timers::Platform_GetCurTicks();
    m_uPeriodStartMs = Tolva_Timers::GetMSecsSinceStart_Continuous();
    SetState(STATE_SEND_REQUESTED);
    return true;
}

bool Tolva_Http_Request::Reset()
{
    if (GetState() != STATE_COMPLETE)
        return false;
    Platform_Reset();
    SetResponse(nullptr);
    if (m_pxUploadBuffer && m_pxUploadBuffer != &s_xZeroSizeBuffer)
        m_pxUploadBuffer->Reset();
    if (m_pxDownloadBuffer)
        m_pxDownloadBuffer->Reset();
    m_uUploadProgress = uPROGRESS_UNKNOWN;
    m_uUploadSize = 0;
    m_uUploaded = 0;
    m_uBandwidthLimit = 0;
    m_uBytesInPeriod = 0;
    SetBusy(false);
    SetState(STATE_IDLE);
    return true;
}

void Tolva_Http_Request::Update()
{
    if (IsBusy())
        return;
    switch (GetState())
    {
    case STATE_SEND_REQUESTED: Platform_Begin(); break;
    case STATE_BEGUN: Platform_Send(); break;
    case STATE_RESPONSE_RECEIVED: Platform_Receive(); break;
    default: break;
    }
}

void Tolva_Http_Request::ReplaceUploadBuffer(Tolva_Data_Buffer* buffer)
{
    if (m_pxUploadBuffer != &s_xZeroSizeBuffer && m_pxHeap)
        m_pxHeap->FreeBuffer(m_pxUploadBuffer);
    m_pxUploadBuffer = buffer;
}

void Tolva_Http_Request::ReplaceDownloadBuffer(Tolva_Data_Buffer* buffer)
{
    if (m_pxHeap)
        m_pxHeap->FreeBuffer(m_pxDownloadBuffer);
    m_pxDownloadBuffer = buffer;
}

Tolva_Data_Buffer* Tolva_Http_Request::CreateUploadBuffer(unsigned int size)
{
    Tolva_Data_Buffer* pxBuffer = m_pxHeap ? m_pxHeap->AllocateBuffer(size) : nullptr;
    ReplaceUploadBuffer(pxBuffer ? pxBuffer : &s_xZeroSizeBuffer);
    return m_pxUploadBuffer;
}

bool Tolva_Http_Request::SetUploadBuffer(Tolva_Data_Buffer* buffer)
{
    if (!buffer || !m_pxHeap)
        return false;
    Tolva_Data_Buffer* const pxView = m_pxHeap->AllocateBuffer(buffer->GetReadPointer(), buffer->GetNumBytesUnread());
    if (!pxView)
        return false;
    ReplaceUploadBuffer(pxView);
    return true;
}

bool Tolva_Http_Request::SetUploadData(void const* data, unsigned int size)
{
    Tolva_Data_Buffer* const pxBuffer = m_pxHeap ? m_pxHeap->AllocateBuffer(size) : nullptr;
    if (!pxBuffer || (size && data && !pxBuffer->Write(data, size)))
    {
        if (m_pxHeap)
            m_pxHeap->FreeBuffer(pxBuffer);
        return false;
    }
    ReplaceUploadBuffer(pxBuffer);
    return true;
}

bool Tolva_Http_Request::SetDownloadBufferSize(unsigned int size)
{
    if (m_pxDownloadBuffer || !m_pxHeap)
        return false;
    m_pxDownloadBuffer = m_pxHeap->AllocateBuffer(size);
    return m_pxDownloadBuffer != nullptr;
}

void Tolva_Http_Request::GetDownloadData(char const*& data, unsigned int& size) const
{
    if (!m_pxDownloadBuffer)
        return;
    data = m_pxDownloadBuffer->GetStart();
    size = m_pxDownloadBuffer->GetNumBytesWritten();
}

void Tolva_Http_Request::SetStateError()
{
    uint32_t const uState = GetState();
    if (uState == STATE_ERROR || uState == STATE_COMPLETE)
        return;
    m_iFinishTime = Tolva_Timers::Platform_GetCurTicks();
    SetState(STATE_ERROR);
}

void Tolva_Http_Request::SetStateComplete()
{
    uint32_t const uState = GetState();
    if (uState == STATE_ERROR || uState == STATE_COMPLETE)
        return;
    m_iFinishTime = Tolva_Timers::Platform_GetCurTicks();
    SetState(STATE_COMPLETE);
}

void Tolva_Http_Request::SetBandwidthLimit(unsigned int bytesPerPeriod, unsigned int periodMs)
{
    m_uBandwidthLimit = bytesPerPeriod;
    m_uBandwidthPeriodMs = periodMs;
}

unsigned int Tolva_Http_Request::GetCurrentAllowableBandwidth(unsigned int requested)
{
    if (m_uBandwidthLimit == 0)
        return requested;
    uint64_t const uNow = Tolva_Timers::GetMSecsSinceStart_Continuous();
    unsigned int uAllowance;
    if (uNow - m_uPeriodStartMs < m_uBandwidthPeriodMs)
    {
        uAllowance = m_uBytesInPeriod < m_uBandwidthLimit ? m_uBandwidthLimit - m_uBytesInPeriod : 0;
    }
    else
    {
        m_uPeriodStartMs += m_uBandwidthPeriodMs;
        m_uBytesInPeriod = 0;
        uAllowance = m_uBandwidthLimit;
    }
    return requested < uAllowance ? requested : uAllowance;
}

void Tolva_Http_Request::UpdateUploadProgress(unsigned int bytes)
{
    m_uUploaded += bytes;
    m_uBytesInPeriod += bytes;
    if (m_uUploadSize != 0)
        m_uUploadProgress = static_cast<uint32_t>(static_cast<uint64_t>(m_uUploaded) * 1000u / m_uUploadSize);
}

void Tolva_Http_Request::RequestDestruction()
{
    if (IsDestructionRequested())
        return;
    uint32_t const uState = GetState();
    if (uState >= STATE_SEND_REQUESTED && uState <= STATE_RESPONSE_RECEIVED)
        Platform_Abort();
    m_iDestructionTime = Tolva_Timers::Platform_GetCurTicks();
    m_bDestructionRequested.store(true, std::memory_order_release);
}

char const* Tolva_Http_Request::GetMethodString(int method)
{
    static char const* const s_aszMethods[] = {"GET", "POST", "HEAD", "PUT", "DELETE"};
    return method >= 0 && method < 5 ? s_aszMethods[method] : nullptr;
}

void Tolva_Http_Request::SetResponse(Tolva_Http_Response* response)
{
    delete m_pxResponse;
    m_pxResponse = response;
}
