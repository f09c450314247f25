#pragma once
// The round trip a record harness makes of its input: a record that reads
// is written back, read into a second object (which must take exactly the
// written bytes) and must write the same bytes again; anything else aborts.
//
//   Tolva_FuzzRecordRoundTrip::Run<ZT_Behaviour_BTA_SquadSearch>(pData, uSize, rxBrain);
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"

#include <cstdint>
#include <memory>

namespace Tolva_FuzzRecordRoundTrip
{
template <class T, class... Args>
void Run(uint8_t const* pData, size_t uSize, Args&... rxArgs)
{
    Tolva_FuzzSupport::RecordRoundTrip([&] { return std::make_unique<T>(rxArgs...); }, pData, uSize);
}
} // namespace Tolva_FuzzRecordRoundTrip
