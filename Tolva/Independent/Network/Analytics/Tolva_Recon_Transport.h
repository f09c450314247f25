#pragma once
// Tolva_Recon_Transport_HTTP: posts the analytics batches the double buffer
// hands over, one at a time, to the analytics service: POST to the
// service's root path with the headers "X-SV" "0" and "Content-Type"
// "application/x-ax", the upload held to 1024 bytes a second.
// Tolva_Recon_Command: one request object posted to the service and its
// reply read back; Tolva_Recon_Command_Configure fetches the service's
// configuration for Tolva_Recon_Base.
//
// The service's address is a setting (SetServiceUrl, or the command-line
// option "reconurl", which the host's --analytics-url sets); without one
// nothing is posted: every post and command fails, so the analytics switch
// themselves off for the run. Nothing here
// ever logs the address or a body.
//
//   Tolva_Recon_Transport_HTTP xTransport(xBuffers);
//   each frame: xTransport.Threaded_Update();
//   if (xTransport.GetState() == Tolva_Recon_Transport_Periodic::STATE_FAILED) xTransport.ClearFailedState(true);
//
// Threads: main thread only; the thread that built the transport is the
// transport thread of its double buffer.

#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Writer.h"

#include <cstdint>

class Tolva_Http_Request;
class Tolva_Recon_DoubleBuffer;
class Tolva_UBJSON_Reader;

class Tolva_Recon_Transport_Periodic
{
public:
    enum STATE : uint32_t
    {
        STATE_IDLE = 0,
        STATE_SENDING = 2,
        STATE_FAILED = 3,
    };

    explicit Tolva_Recon_Transport_Periodic(Tolva_Recon_DoubleBuffer& rxBuffers);
    virtual ~Tolva_Recon_Transport_Periodic() = default;
    Tolva_Recon_Transport_Periodic(Tolva_Recon_Transport_Periodic const&) = delete;
    Tolva_Recon_Transport_Periodic& operator=(Tolva_Recon_Transport_Periodic const&) = delete;

    // A thread routine that only waits, a second at a time, until signalled.
    void Threaded_Run();
    void SignalThreadTerminate() { m_bRun = false; }
    static bool IsTransportThread();
    STATE GetState() const { return m_eState; }

protected:
    Tolva_Recon_DoubleBuffer& m_rxBuffers;
    bool m_bRun = true;
    STATE m_eState = STATE_IDLE;
};

class Tolva_Recon_Transport_HTTP : public Tolva_Recon_Transport_Periodic
{
public:
    static constexpr unsigned int kuBytesPerSecond = 1024;

    explicit Tolva_Recon_Transport_HTTP(Tolva_Recon_DoubleBuffer& rxBuffers);
    ~Tolva_Recon_Transport_HTTP() override;

    // Ends a finished post (success frees the next flip), then posts a
    // pending batch.
    void Threaded_Update();
    // Only when failed: back to idle, resending the locked batch or not.
    bool ClearFailedState(bool bResend);
    void OnBufferFlip() { m_bPending = true; }
    bool IsPending() const { return m_bPending; }

    // The service's address ("https://host/"); null or "" for none.
    static void SetServiceUrl(char const* szUrl);
    // The address set, else the command line's "reconurl", else "".
    static char const* GetServiceUrl();

private:
    void EndPost();
    void StartPost();

    Tolva_Http_Request* m_pxRequest = nullptr;
    bool m_bPending = false;
};

class Tolva_Recon_Command
{
public:
    static constexpr unsigned int kuCommandKey = 0x38A5DF4Bu; // "command"
    enum RESULT : uint32_t
    {
        RESULT_NONE = 0,
        RESULT_COMPLETED = 1,
        RESULT_FAILED = 2,
    };

    explicit Tolva_Recon_Command(unsigned int uCommandHash);
    virtual ~Tolva_Recon_Command();
    Tolva_Recon_Command(Tolva_Recon_Command const&) = delete;
    Tolva_Recon_Command& operator=(Tolva_Recon_Command const&) = delete;

    bool Send();
    // True once the command has finished (or was never sent).
    bool Update();
    bool HasCompleted() const;
    bool HasFailed() const;
    RESULT GetResult() const { return m_eResult; }
    void OnCompletion_Internal(Tolva_UBJSON_Reader& rxReader);
    void OnFailure_Internal();

protected:
    virtual bool OnPopulation(Tolva_UBJSON_Writer& rxWriter) = 0;
    virtual void OnCompletion(Tolva_UBJSON_Reader& rxReader) = 0;
    virtual void OnFailure() = 0;

private:
    bool StartCommand(unsigned int uCommandHash);
    bool Fail();
    void HandleReply();

    unsigned int m_uCommandHash;
    Tolva_Http_Request* m_pxRequest = nullptr;
    Tolva_Data_Buffer m_xBuffer;
    Tolva_UBJSON_Writer m_xWriter{&m_xBuffer};
    uint32_t m_uInFlight = 0;
    RESULT m_eResult = RESULT_NONE;
};

class Tolva_Recon_Command_Configure : public Tolva_Recon_Command
{
public:
    static constexpr unsigned int kuHash = 0xAF3F8342u; // "config"
    static constexpr unsigned int kuProjectKey = 0xED904B19u;
    static constexpr unsigned int kuPlatformKey = 0x6FBD6873u;
    static constexpr unsigned int kuBuildKey = 0x059BC66Eu;

    Tolva_Recon_Command_Configure() : Tolva_Recon_Command(kuHash) {}

protected:
    bool OnPopulation(Tolva_UBJSON_Writer& rxWriter) override;
    void OnCompletion(Tolva_UBJSON_Reader& rxReader) override;
    void OnFailure() override;
};
