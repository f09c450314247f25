#pragma once
// Tolva_Http_Request: one HTTP request of the client (Tolva_Http), moved
// through its states by the caller and the per-frame update:
//
//   0 idle --Send--> 1 send requested --update: Platform_Begin--> 2 begun
//   --update: Platform_Send (busy until the platform's completion)--> 3 received
//   --update: Platform_Receive--> 4 complete --Reset--> 0 idle;  any failure: 5 error.
//
// The caller touches a request only in states 0, 4 and 5; the update only
// advances a request in states 1 to 3 that is not busy; the platform's
// completion only writes a busy request in state 2. The state and the busy
// flag are written after the fields they hand over (release) and read before
// them (acquire).
//
//   Tolva_Http_Request* request = Tolva_Http::CreateRequest(Tolva_Http_Request::HTTP_METHOD_GET, url);
//   request->CreateUploadBuffer(0);
//   request->Send();
//   ... each frame: if (request->GetState() == Tolva_Http_Request::STATE_COMPLETE) read the response
//   Tolva_Http::DestroyRequest(request);   // deleted by the next update
//
// Threads: see above; one caller thread per request.

#include <atomic>
#include <cstdint>

#include "Tolva/Independent/Network/Http/Tolva_Http_Url.h"

class Tolva_Data_Buffer;
class Tolva_Http_Connection;
class Tolva_Http_Heap;
class Tolva_Http_Response;

class Tolva_Http_Request
{
public:
    enum HTTP_METHOD : int
    {
        HTTP_METHOD_GET = 0,
        HTTP_METHOD_POST = 1,
        HTTP_METHOD_HEAD = 2,
        HTTP_METHOD_PUT = 3,
        HTTP_METHOD_DELETE = 4,
    };
    enum STATE : uint32_t
    {
        STATE_IDLE = 0,
        STATE_SEND_REQUESTED = 1,
        STATE_BEGUN = 2,
        STATE_RESPONSE_RECEIVED = 3,
        STATE_COMPLETE = 4,
        STATE_ERROR = 5,
    };
    static constexpr uint32_t uDEFAULT_TIMEOUT_MS = 120000;
    static constexpr uint32_t uPROGRESS_UNKNOWN = 0xFFFFFFFFu;

    Tolva_Http_Request(HTTP_METHOD method, Tolva_Http_Connection* connection, char const* host, char const* path,
                       Tolva_Http_Heap* heap);
    virtual ~Tolva_Http_Request();
    Tolva_Http_Request(Tolva_Http_Request const&) = delete;
    Tolva_Http_Request& operator=(Tolva_Http_Request const&) = delete;

    // Header fields and cookies: the platform's request fills these in.
    virtual bool AddHeader(char const* name, char const* value);
    virtual bool AddHeaderf(char const* name, char const* format, ...) __attribute__((format(printf, 3, 4)));
    virtual bool AddCookie(char const* name, char const* value, uint64_t expiry);

    // Only when idle and with an upload buffer (an empty one will do): the
    // upload size becomes the buffer's unread bytes; state 1.
    bool Send();
    // Only when complete: back to idle with empty buffers and no response.
    bool Reset();
    // One platform step for this request (states 1 to 3, not busy).
    void Update();

    // A new owned, empty upload buffer of size bytes; the shared empty buffer
    // when the heap is exhausted.
    Tolva_Data_Buffer* CreateUploadBuffer(unsigned int size);
    // Uploads the given buffer's unread bytes (kept alive by the caller until sent).
    bool SetUploadBuffer(Tolva_Data_Buffer* buffer);
    // A new owned upload buffer of size bytes holding a copy of data (size bytes unread).
    bool SetUploadData(void const* data, unsigned int size);
    // A download buffer of size bytes, when the request has none.
    bool SetDownloadBufferSize(unsigned int size);
    // The download buffer's start and bytes written; untouched without one.
    void GetDownloadData(char const*& data, unsigned int& size) const;

    // Unless already finished (4 or 5): the finish time, then the state.
    void SetStateError();
    void SetStateComplete();

    // The bytes the request may move now: all of requested without a limit,
    // else at most what is left of the current period's limit.
    unsigned int GetCurrentAllowableBandwidth(unsigned int requested);
    void SetBandwidthLimit(unsigned int bytesPerPeriod, unsigned int periodMs);
    void UpdateUploadProgress(unsigned int bytes);
    void AddBytesInPeriod(unsigned int bytes) { m_uBytesInPeriod += bytes; }

    // Flags the request for deletion by the next update; a transfer in
    // flight is aborted first.
    void RequestDestruction();
    bool IsDestructionRequested() const { return m_bDestructionRequested.load(std::memory_order_acquire); }

    static char const* GetMethodString(int method);

    uint32_t GetState() const { return m_uState.load(std::memory_order_acquire); }
    bool IsBusy() const { return m_bBusy.load(std::memory_order_acquire); }
    HTTP_METHOD GetMethod() const { return m_eMethod; }
    Tolva_Http_Url const& GetUrl() const { return m_xUrl; }
    Tolva_Http_Connection* GetConnection() const { return m_pxConnection; }
    uint32_t GetTimeout() const { return m_uTimeoutMs; }
    Tolva_Data_Buffer* GetUploadBuffer() const { return m_pxUploadBuffer; }
    uint32_t GetUploadSize() const { return m_uUploadSize; }
    uint32_t GetUploaded() const { return m_uUploaded; }
    uint32_t GetUploadProgress() const { return m_uUploadProgress; }
    Tolva_Http_Response* GetResponse() const { return m_pxResponse; }
    Tolva_Data_Buffer* GetDownloadBuffer() const { return m_pxDownloadBuffer; }
    Tolva_Http_Heap* GetHeap() const { return m_pxHeap; }
    int32_t GetHandle() const { return m_iHandle; }
    // The engine file a download streams to; -1 (none opens one on this platform).
    int GetDownloadFile() const { return m_iDownloadFile; }
    int64_t GetSendTime() const { return m_iSendTime; }
    int64_t GetFinishTime() const { return m_iFinishTime; }

    static int32_t s_iNextHandle;
    static Tolva_Data_Buffer s_xZeroSizeBuffer;

protected:
    // The platform's steps (Tolva_Platform_Http_Request); nothing here.
    virtual void Platform_Begin() {}
    virtual void Platform_Send() {}
    virtual void Platform_Receive() {}
    virtual void Platform_Reset() {}
    virtual void Platform_Abort() {}

    // Publishes the state after the fields it hands over.
    void SetState(uint32_t state) { m_uState.store(state, std::memory_order_release); }
    void SetBusy(bool busy) { m_bBusy.store(busy, std::memory_order_release); }
    void SetResponse(Tolva_Http_Response* response);
    // Replaces the download buffer (the old one goes back to the heap).
    void ReplaceDownloadBuffer(Tolva_Data_Buffer* buffer);
    void SetUploadProgress(uint32_t perMille) { m_uUploadProgress = perMille; }

private:
    void ReplaceUploadBuffer(Tolva_Data_Buffer* buffer);

    std::atomic<uint32_t> m_uState{STATE_IDLE};
    std::atomic<bool> m_bBusy{false};
    HTTP_METHOD m_eMethod;
    Tolva_Http_Url m_xUrl;
    Tolva_Http_Connection* m_pxConnection;
    uint32_t m_uTimeoutMs = uDEFAULT_TIMEOUT_MS;
    Tolva_Data_Buffer* m_pxUploadBuffer = nullptr;
    uint32_t m_uUploadSize = 0;
    uint32_t m_uUploaded = 0;
    uint32_t m_uUploadProgress = uPROGRESS_UNKNOWN;
    int m_iDownloadFile = -1;   // nothing opens one on this platform
    Tolva_Http_Response* m_pxResponse = nullptr;
    Tolva_Data_Buffer* m_pxDownloadBuffer = nullptr;
    Tolva_Http_Heap* m_pxHeap;
    std::atomic<bool> m_bDestructionRequested{false};
    int64_t m_iSendTime = 0;
    int64_t m_iFinishTime = 0;
    int64_t m_iDestructionTime = 0;
    uint32_t m_uBandwidthLimit = 0;
    uint32_t m_uBandwidthPeriodMs = 0;
    uint32_t m_uBytesInPeriod = 0;
    uint64_t m_uPeriodStartMs = 0;
    int32_t m_iHandle;
};
