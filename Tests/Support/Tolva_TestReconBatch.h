#pragma once
// Reading analytics batches back in tests: the session made active by a
// configure reply, the batch last handed to the transport decoded to JSON
// text by the independent decoder (Tolva_TestReconDecoder), and its event
// objects and fields looked up by their identifiers' hashes.
//
//   Tolva_TestReconBatch::Activate();                  // state active
//   std::string const szBatch = Tolva_TestReconBatch::SentBatch(true);
//   Tolva_TestReconBatch::Has(Tolva_TestReconBatch::EventObject(szBatch, xEVENT), xFIELD, "1");
#include "Tests/Support/Tolva_TestPython.h"
#include "Tests/Support/Tolva_TestReconDecoder.h"
#include "Tests/Support/Tolva_TestReconReply.h"
#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Base.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_DoubleBuffer.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Identifiers.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_UserSettings.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace Tolva_TestReconBatch
{
// The front initialised and configured by a live reply: reports are kept.
inline void Activate()
{
    ASSERT_TRUE(Tolva_Recon::Initialise());
    std::string const xReply = Tolva_TestReconReply(
        {{0x03492916u, 1700000000000ll}, {0x05FB28D2u, Tolva_Recon_Value::xINDEX_LIVE.uValue}, {0xA00F8B41u, 1}});
    std::vector<char> axBytes(xReply.begin(), xReply.end());
    Tolva_Data_Buffer xBuffer(axBytes.data(), static_cast<unsigned int>(axBytes.size()), static_cast<unsigned int>(axBytes.size()));
    Tolva_UBJSON_Reader xReader(&xBuffer);
    ASSERT_TRUE(xReader.DecodeHeader());
    Tolva_Recon_Base::SetState(Tolva_Recon_Base::STATE_CONFIGURING);
    Tolva_Recon_Base::Configure(true, &xReader);
    ASSERT_EQ(Tolva_Recon_Base::GetState(), Tolva_Recon_Base::STATE_ACTIVE);
}

// A fresh front over a settings file of the test's own (removed first),
// then made active.
inline void StartFresh(std::string const& szSettingsPath)
{
    Tolva_Recon::Test_Reset();
    Tolva_Recon_Base::Test_Reset();
    Tolva_Recon_UserSettings::Test_Reset();
    std::remove(szSettingsPath.c_str());
    Tolva_Recon_UserSettings::SetPath(szSettingsPath.c_str());
    Activate();
}

// The batch the transport was last handed, as JSON text (flushed first when asked).
inline std::string SentBatch(bool bFlush)
{
    if (bFlush)
        EXPECT_TRUE(Tolva_Recon::Flush());
    Tolva_Data_Buffer const& rxSend = Tolva_Recon::GetBuffers().GetBuffer(Tolva_Recon_DoubleBuffer::BUFFER_SEND);
    std::string szOut;
    EXPECT_TRUE(Tolva_TestPython::Run(Tolva_TestReconDecoder::Script(), std::string(rxSend.GetStart(), rxSend.GetNumBytesWritten()),
                                      szOut));
    return szOut;
}
inline std::string FlushedBatch() { return SentBatch(true); }

inline std::string Key(Tolva_Recon_Identifier const& rxId) { return "\"" + std::to_string(rxId.uValue) + "\": "; }
inline std::string Pair(Tolva_Recon_Identifier const& rxId, std::string const& szValue) { return Key(rxId) + szValue; }
inline std::string Value(Tolva_Recon_Identifier const& rxValue) { return std::to_string(rxValue.uValue); }

// Every object of the event in the batch, in order, each from its event pair to its end.
inline std::vector<std::string> Events(std::string const& szBatch, Tolva_Recon_Identifier const& rxEvent)
{
    std::vector<std::string> axEvents;
    std::string const szStart = Key(Tolva_Recon_Param::xEVENT) + std::to_string(rxEvent.uValue);
    for (size_t uAt = szBatch.find(szStart); uAt != std::string::npos; uAt = szBatch.find(szStart, uAt + 1))
        axEvents.push_back(szBatch.substr(uAt, szBatch.find('}', uAt) - uAt));
    return axEvents;
}
// The first of them; empty when the batch holds none.
inline std::string EventObject(std::string const& szBatch, Tolva_Recon_Identifier const& rxEvent)
{
    std::vector<std::string> const axEvents = Events(szBatch, rxEvent);
    return axEvents.empty() ? std::string() : axEvents.front();
}

inline bool Has(std::string const& szEvent, Tolva_Recon_Identifier const& rxId, std::string const& szValue)
{
    return szEvent.find(Key(rxId) + szValue) != std::string::npos;
}
inline bool Has(std::string const& szEvent, Tolva_Recon_Identifier const& rxId) { return szEvent.find(Key(rxId)) != std::string::npos; }
} // namespace Tolva_TestReconBatch
