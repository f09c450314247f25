/*
 * Gathers analytics events into an open UBJSON batch and passes closed batches to an HTTP
 * transport through a double buffer. A report passes the session checks and is written as one
 * object; if that fails, Flush closes the batch, flips the buffers and opens a new batch, and the
 * event is tried again. The batch opens when the session layer turns active, and Update drives
 * sending and resending. Buffers, writer and report are statics that outlast Shutdown, while the
 * transport and the meta record are made by Initialise and deleted by Shutdown.
 */
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"

#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Base.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_DoubleBuffer.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Transport.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_UserSettings.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Utilities.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Writer_UBJSON.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON.h"

namespace
{
// Built with the program's statics, before Initialise; they live to the end.
Tolva_Recon_DoubleBuffer& ReconFront_Buffers()
{
    static Tolva_Recon_DoubleBuffer s_xBuffers(Tolva_Recon::kuBufferSize, &Tolva_Recon::OnBufferFlip, &Tolva_Recon::OnBufferUnlocked);
    return s_xBuffers;
}

Tolva_Recon_Writer_UBJSON& ReconFront_Writer()
{
    static Tolva_Recon_Writer_UBJSON s_xWriter(ReconFront_Buffers());
    return s_xWriter;
}

// Asking for the report builds the writer, and that builds the buffers, so each object exists
// before the one that refers to it.
Tolva_Recon_Report& ReconFront_Report()
{
    static Tolva_Recon_Report s_xReport(&ReconFront_Writer().GetItemWriter());
    return s_xReport;
}

Tolva_Recon_Meta* ReconFront_Meta() { return Tolva_Recon_Meta::s_pxThis; }

// Does nothing while there is no meta record, as before Initialise or after Shutdown.
void ReconFront_Count(Tolva_Recon_Meta::WORD eWord, uint32_t uAmount = 1)
{
    if (Tolva_Recon_Meta* const pxMeta = ReconFront_Meta())
        pxMeta->Count(eWord, uAmount);
}

void ReconFront_ClearBatchCount()
{
    if (Tolva_Recon_Meta* const pxMeta = ReconFront_Meta())
        pxMeta->Set(Tolva_Recon_Meta::WORD_IN_BATCH, 0);
}

bool ReconFront_IsActive() { return Tolva_Recon_Base::GetState() == Tolva_Recon_Base::STATE_ACTIVE; }

// The send rates once a minute has passed since the record was made.
void ReconFront_UpdateRates(Tolva_Recon_Meta& rxMeta)
{
    unsigned int const uElapsed = Tolva_Recon_Utilities::GetTime() - rxMeta.Get(Tolva_Recon_Meta::WORD_CREATED);
    if (uElapsed < 60000)
        return;
    // At least 60 here, so the divisions are sound. With 120000 ms gone and 240000 bytes in word
    // 13, word 14 becomes 240000 / 120 = 2000 bytes a second.
    unsigned int const uSeconds = uElapsed / 1000;
    rxMeta.Set(7, rxMeta.Get(6) / uSeconds);
    rxMeta.Set(14, rxMeta.Get(13) / uSeconds);
}
} // namespace

// ---- meta record ---------------------------------------------------------------

Tolva_Recon_Meta::Tolva_Recon_Meta(unsigned int uCreationTime)
{
    m_auWords[WORD_CREATED] = uCreationTime;
    s_pxThis = this;
}

Tolva_Recon_Meta::~Tolva_Recon_Meta()
{
    // A newer record may have taken the pointer over; deleting an older one must not unhook it.
    if (s_pxThis == this)
        s_pxThis = nullptr;
}

void Tolva_Recon_Meta::Count(WORD eWord, uint32_t uAmount)
{
    m_auWords[eWord] += uAmount;
    // WORD_LOST is 2, so its twin is word 9. WORD_IN_BATCH has to stay out of this range: 15 + 7
    // would lie beyond the sixteen words.
    if (eWord >= WORD_REPORTED && eWord <= WORD_BYTES)
        m_auWords[eWord + WORD_TOTAL_OFFSET] += uAmount;
}

void Tolva_Recon_Meta::ReportEventSize(Tolva_Recon_Report& rxReport, unsigned int uSize)
{
    if (!s_pxThis || !s_bReportingEnabled)
        return;
    rxReport.AddShort(Tolva_Recon_Param::xMETA_SIZE, static_cast<int>(uSize));
    rxReport.AddBool(Tolva_Recon_Param::xMETA_HASHED, true);
}

// Hands over the counts gathered since the last call and zeroes words 1 to 6, so a second call
// starts from nothing. The since-creation words stay.
void Tolva_Recon_Meta::Report(Tolva_Recon_Report& rxReport)
{
    if (!s_pxThis || !s_bReportingEnabled)
        return;
    // Bytes go out as whole units of 1024: 50000 >> 10 is 48.
    rxReport.AddUshort(Tolva_Recon_Param::xMETA_SENT_TOTAL, s_pxThis->m_auWords[WORD_BYTES] >> 10);
    rxReport.AddUshort(Tolva_Recon_Param::xMETA_LOST_TOTAL, s_pxThis->m_auWords[WORD_LOST]);
    rxReport.AddUshort(Tolva_Recon_Param::xMETA_NOT_READY_TOTAL, s_pxThis->m_auWords[WORD_NOT_READY]);
    for (unsigned int u = WORD_REPORTED; u <= WORD_BYTES; ++u)
        s_pxThis->m_auWords[u] = 0;
}

// ---- front ---------------------------------------------------------------------

Tolva_Recon_DoubleBuffer& Tolva_Recon::GetBuffers() { return ReconFront_Buffers(); }

Tolva_Recon_Writer_UBJSON& Tolva_Recon::GetWriter() { return ReconFront_Writer(); }

bool Tolva_Recon::Initialise()
{
    if (s_bInitialised)
        return false;
    ReconFront_Report();
    Tolva_Recon_UserSettings::Initialise();
    s_pxTransport = new Tolva_Recon_Transport_HTTP(ReconFront_Buffers());
    // The constructor stores the record in s_pxThis, through which Shutdown deletes it.
    new Tolva_Recon_Meta(Tolva_Recon_Utilities::GetTime());
    s_uBatchRetries = 0;
    // Set before the session layer starts, so a report made from within that call is not turned
    // away as uninitialised.
    s_bInitialised = true;
    Tolva_Recon_Base::Initialise(&OnBaseStatusChange);
    return true;
}

void Tolva_Recon::AddConsoleCmdsAndVars()
{
    Tolva_Recon_Base::AddConsoleCmdsAndVars();
    Tolva_Recon_UserSettings::AddConsoleCmdsAndVars();
}

void Tolva_Recon::OnBaseStatusChange(int iState)
{
    if (iState == Tolva_Recon_Base::STATE_ACTIVE)
        StartBatch();
}

// Leaves the array open for the events to follow; EndBatch closes it. The first step that fails
// stops the rest and gives false.
bool Tolva_Recon::StartBatch()
{
    Tolva_Recon_Writer_UBJSON& rxWriter = ReconFront_Writer();
    Tolva_UBJSON_Writer& rxItems = rxWriter.GetItemWriter();
    return rxItems.EncodeHeader() && rxItems.EncodeMarker(Tolva_UBJSON::TYPE_ARRAY) &&
           rxItems.EncodeMarker(Tolva_UBJSON::TYPE_OBJECT) && Tolva_Recon_Base::AddStaticParameters(rxWriter) &&
           rxItems.EncodeMarker(Tolva_UBJSON::TYPE_OBJECT_END);
}

bool Tolva_Recon::EndBatch()
{
    Tolva_Recon_Writer_UBJSON& rxWriter = ReconFront_Writer();
    // Noted before the end marker is written, so it marks where the events stop. Flush relies on
    // ResumeBatch to reopen the batch if the flip is refused.
    rxWriter.SetBatchEndOffset(rxWriter.GetUsedBytes());
    return rxWriter.GetItemWriter().EncodeMarker(Tolva_UBJSON::TYPE_ARRAY_END);
}

// Throws away the open batch with its events, counts it as one lost batch and opens an empty one.
bool Tolva_Recon::AbortBatch()
{
    ReconFront_Count(Tolva_Recon_Meta::WORD_BATCHES_LOST);
    ReconFront_ClearBatchCount();
    ReconFront_Writer().Reset();
    return StartBatch();
}

bool Tolva_Recon::CanReport(unsigned int uEventHash, unsigned int uCategory) { return Tolva_Recon_Base::CanReport(uEventHash, uCategory); }

void Tolva_Recon::CountReported()
{
    ReconFront_Count(Tolva_Recon_Meta::WORD_REPORTED);
    ReconFront_Count(Tolva_Recon_Meta::WORD_IN_BATCH);
}

// The filler can run twice for one report, once for each attempt, so whatever it changes through
// captured references can happen twice.
bool Tolva_Recon::ReportWith(Tolva_Recon_Identifier const& rxEvent, unsigned int uCategory, FillerFn pfnFiller, void const* pFiller)
{
    // These refusals leave the delivery counts alone. After three resends no event is taken until
    // a flip succeeds or the front is started anew.
    if (!s_bInitialised || !Tolva_Recon_Base::CanReport(rxEvent.uValue, uCategory) || s_uBatchRetries >= kuMaxRetries)
        return false;
    if (!ReconFront_IsActive())
    {
        ReconFront_Count(Tolva_Recon_Meta::WORD_NOT_READY);
        return false;
    }
    if (Internal_Report(rxEvent, uCategory, pfnFiller, pFiller))
    {
        CountReported();
        if (Tolva_Recon_Base::ShouldFlushReports(rxEvent, static_cast<unsigned int>(ReconFront_Writer().GetUsedBytes())))
            Flush();
        return true;
    }
    // Any failed attempt leads here, not just a full buffer. If the flush is refused too, the
    // event is given up and counted as lost.
    if (Flush() && Internal_Report(rxEvent, uCategory, pfnFiller, pFiller))
    {
        CountReported();
        return true;
    }
    ReconFront_Count(Tolva_Recon_Meta::WORD_LOST);
    return false;
}

bool Tolva_Recon::Internal_Report(Tolva_Recon_Identifier const& rxEvent, unsigned int uCategory, FillerFn pfnFiller,
                                  void const* pFiller)
{
    Tolva_Recon_Writer_UBJSON& rxWriter = ReconFront_Writer();
    Tolva_Recon_Report& rxReport = ReconFront_Report();
    int const iStart = rxWriter.GetUsedBytes();
    // The report object is shared by all events, so errors left from the last one would condemn
    // this one.
    rxReport.ResetErrorCount();
    if (!rxWriter.StartEvent(rxEvent))
        return false;
    Tolva_Recon_Base::PreReport(rxReport, rxEvent.uValue, uCategory);
    if (pfnFiller)
        pfnFiller(pFiller, rxReport);
    Tolva_Recon_Base::PostReport(rxReport, rxEvent.uValue, uCategory);
    // The size is measured before the call, so it leaves out the meta fields that the call adds
    // and the event's end.
    Tolva_Recon_Meta::ReportEventSize(rxReport, static_cast<unsigned int>(rxWriter.GetUsedBytes() - iStart));
    // Adding a field does not stop the filler on failure; errors are counted and judged once,
    // here.
    if (rxReport.GetErrorCount() == 0 && rxWriter.EndEvent())
        return true;
    // No partial event stays in the batch.
    rxWriter.AbandonEvent();
    return false;
}

bool Tolva_Recon::Flush()
{
    if (!s_bInitialised || !ReconFront_IsActive())
        return false;
    if (!EndBatch())
    {
        AbortBatch();
        return false;
    }
    Tolva_Recon_Writer_UBJSON& rxWriter = ReconFront_Writer();
    // Taken before the flip, because OnBufferFlip then moves the writer on.
    unsigned int const uSize = static_cast<unsigned int>(rxWriter.GetUsedBytes());
    if (ReconFront_Buffers().FlipBuffers())
    {
        s_uBatchRetries = 0;
        // Lets the transport take up the batch at once, without waiting for the next Update.
        s_pxTransport->Threaded_Update();
        ReconFront_Count(Tolva_Recon_Meta::WORD_BATCHES);
        ReconFront_Count(Tolva_Recon_Meta::WORD_BYTES, uSize);
        if (Tolva_Recon_Meta* const pxMeta = ReconFront_Meta())
            ReconFront_UpdateRates(*pxMeta);
        ReconFront_ClearBatchCount();
        StartBatch();
        return true;
    }
    // The transport still holds the last batch: this one stays open.
    if (!rxWriter.ResumeBatch())
        AbortBatch();
    return false;
}

void Tolva_Recon::OnBufferFlip()
{
    ReconFront_Writer().OnBufferFlip();
    // The buffers outlive the transport, so a flip can come when there is none.
    if (s_pxTransport)
        s_pxTransport->OnBufferFlip();
}

// Applies an opt-out when the buffers are released, by disabling the session layer.
void Tolva_Recon::OnBufferUnlocked()
{
    if (Tolva_Recon_UserSetting_OptOut::GetLevel() == Tolva_Recon_UserSetting_OptOut::OPT_IN_LEVEL_OUT)
        Tolva_Recon_Base::Disable();
}

void Tolva_Recon::Update()
{
    if (!s_bInitialised)
        return;
    if (s_pxTransport->GetState() == Tolva_Recon_Transport_Periodic::STATE_FAILED)
    {
        // Failures met at retry counts 0, 1 and 2 ask for a resend. At 3 the batch is let go and
        // the count stays there, which also makes ReportWith refuse.
        bool const bResend = s_uBatchRetries < kuMaxRetries;
        s_pxTransport->ClearFailedState(bResend);
        if (bResend)
            ++s_uBatchRetries;
        ReconFront_Count(Tolva_Recon_Meta::WORD_BATCHES_LOST);
        ReconFront_ClearBatchCount();
    }
    s_pxTransport->Threaded_Update();
    Tolva_Recon_Base::Update();
}

// Has to run before Shutdown, which deletes the transport without flushing.
void Tolva_Recon::PreShutdown()
{
    if (s_bInitialised && ReconFront_IsActive())
        Flush();
}

void Tolva_Recon::Shutdown()
{
    if (!s_bInitialised)
        return;
    // Cleared first, so reports made while the layers below close are refused.
    s_bInitialised = false;
    Tolva_Recon_Base::Shutdown();
    Tolva_Recon_UserSettings::Shutdown();
    delete Tolva_Recon_Meta::s_pxThis;
    delete s_pxTransport;
    s_pxTransport = nullptr;
}

void Tolva_Recon::Test_Reset()
{
    // Dropped like a process that ends: nothing is shut down or saved.
    s_bInitialised = false;
    delete Tolva_Recon_Meta::s_pxThis;
    delete s_pxTransport;
    s_pxTransport = nullptr;
    Tolva_Recon_DoubleBuffer& rxBuffers = ReconFront_Buffers();
    // The transport is gone by now, so the calling thread takes the transport thread's place
    // before it unlocks and empties the send half.
    rxBuffers.SetTransportThread(std::this_thread::get_id());
    rxBuffers.UnlockBuffers(true);
    rxBuffers.GetBuffer(Tolva_Recon_DoubleBuffer::BUFFER_SEND).Reset();
    ReconFront_Writer().Reset();
    s_uBatchRetries = 0;
    s_uStubReportCount = 0;
}
