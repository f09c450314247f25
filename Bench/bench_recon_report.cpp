// Analytics: one Report of a ten-field event into the open batch (the
// front, the session layer's base fields and timestamp, the binary writer)
// against nlohmann-json building the same object and its binary form.
#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"
#include "Tolva/Independent/Core/Tolva_ByteOrder.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Base.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Transport.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_UserSettings.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Writer_UBJSON.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Reader.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Writer.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace
{
// Puts the analytics into the state the reports need without any network: a configuration reply is
// written as UBJSON into a stack buffer, then read back from it and handed to Configure.
void BenchRecon_Activate()
{
    static bool s_bDone = false;
    if (s_bDone)
        return;
    // The library may call a benchmark function several times while it settles on an iteration
    // count, so this flag keeps the set-up to one run per process.
    s_bDone = true;
    Tolva_Recon_UserSettings::SetPath("/tmp/tolva_bench_recon_user.dat");
    Tolva_Recon_Transport_HTTP::SetServiceUrl("");
    Tolva_Recon::Initialise();
    char acReply[256];
    Tolva_Data_Buffer xReply(acReply, sizeof acReply, 0);
    Tolva_UBJSON_Writer xWriter(&xReply);
    xWriter.EncodeHeader();
    xWriter.EncodeMarker(Tolva_UBJSON::TYPE_OBJECT);
    for (auto const& xEntry : {std::pair<uint32_t, int64_t>{0x03492916u, 1700000000000ll}, {0x05FB28D2u, 5}, {0xA00F8B41u, 1}})
    {
        xWriter.EncodeHash(xEntry.first);
        // One type marker and eight payload bytes, low byte first, where standard UBJSON puts the
        // high byte first. The entry with value 5 becomes the marker, 05, then seven zero bytes.
        unsigned char aValue[9] = {Tolva_UBJSON::TYPE_INT64};
        Tolva_ByteOrder::StoreLittleEndian(aValue + 1, static_cast<uint64_t>(xEntry.second), 8);
        xReply.Write(aValue, 9);
    }
    xWriter.EncodeMarker(Tolva_UBJSON::TYPE_OBJECT_END);
    Tolva_UBJSON_Reader xReader(&xReply);
    // Takes the header that EncodeHeader wrote, so that Configure starts at the object marker.
    xReader.DecodeHeader();
    Tolva_Recon_Base::SetState(Tolva_Recon_Base::STATE_CONFIGURING);
    Tolva_Recon_Base::Configure(true, &xReader);
}

// The batch stays open from one iteration to the next, so the time per report also carries its
// share of the occasional AbortBatch.
void BM_ReconReport(benchmark::State& rxState)
{
    BenchRecon_Activate();
    Tolva_Vector_3 const xPosition(1.0f, 2.0f, 3.0f);
    unsigned int uValue = 0;
    unsigned int uRefused = 0;
    for (auto _ : rxState)
    {
        // Gives each report a different ping; the count simply wraps if it overflows.
        ++uValue;
        bool const bIn = Tolva_Recon::Report(Tolva_Recon_Event::xLEVEL_UPDATE, 1, [&](Tolva_Recon_Report& rxReport) {
            rxReport.AddInt(Tolva_Recon_Param::xPING, uValue);
            rxReport.AddBool(Tolva_Recon_Param::xHOST, true);
            rxReport.AddChar(Tolva_Recon_Param::xTEAM, 2);
            rxReport.AddShort(Tolva_Recon_Param::xPLAYERS, 12);
            rxReport.AddUshort(Tolva_Recon_Param::xLOBBY_STATE, 3);
            rxReport.AddUint64(Tolva_Recon_Param::xLOBBY_ID, 0x1122334455667788ull);
            rxReport.AddFloat(Tolva_Recon_Param::xPLAYER_SPEED, 4.5f);
            rxReport.AddVector(Tolva_Recon_Param::xPLAYER_POS, xPosition);
            rxReport.AddStaticString(Tolva_Recon_Param::xLEVEL, Tolva_Recon_Value::xUNKNOWN);
            rxReport.AddStaticString(Tolva_Recon_Param::xGAME_TYPE, 0xABCDEF01u);
        });
        // A refused report still counts as an iteration, so the timing stands for full reports
        // only while this total stays 0.
        uRefused += bIn ? 0u : 1u;
        // A full batch is dropped and a new one opened (no service to post to).
        if (Tolva_Recon::GetWriter().GetUsedBytes() > 15000)
            Tolva_Recon::AbortBatch();
    }
    // Every report must have gone into the batch.
    rxState.counters["refused"] = uRefused;
}
BENCHMARK(BM_ReconReport);

// Builds the whole object afresh each iteration: the same ten fields plus event, category and
// timestamp, thirteen keys in all. The timestamp is the loop counter, so no clock is read here.
void BM_NlohmannJsonObjectToUbjson(benchmark::State& rxState)
{
    unsigned int uValue = 0;
    std::vector<std::uint8_t> axOut;
    for (auto _ : rxState)
    {
        ++uValue;
        nlohmann::json xEvent;
        xEvent["event"] = Tolva_Recon_Event::xLEVEL_UPDATE.uValue;
        xEvent["category"] = Tolva_Recon_Value::xCATEGORY_GAME.uValue;
        xEvent["ping"] = uValue;
        xEvent["host"] = true;
        xEvent["team"] = 2;
        xEvent["players"] = 12;
        xEvent["lobbystate"] = 3;
        // UBJSON has no unsigned 64-bit type. The top byte here is 0x11, below 0x80, so the value
        // still fits a signed 64-bit integer.
        xEvent["lobbyid"] = 0x1122334455667788ull;
        xEvent["speed"] = 4.5f;
        // A braced list of plain numbers becomes a JSON array of three elements.
        xEvent["pos"] = {1.0f, 2.0f, 3.0f};
        xEvent["level"] = Tolva_Recon_Value::xUNKNOWN.uValue;
        xEvent["gametype"] = 0xABCDEF01u;
        xEvent["timestamp"] = uValue;
        // to_ubjson appends, so without this the output would grow every iteration; clearing keeps
        // the capacity for reuse.
        axOut.clear();
        nlohmann::json::to_ubjson(xEvent, axOut);
        benchmark::DoNotOptimize(axOut.data());
    }
}
BENCHMARK(BM_NlohmannJsonObjectToUbjson);
} // namespace

BENCHMARK_MAIN();
