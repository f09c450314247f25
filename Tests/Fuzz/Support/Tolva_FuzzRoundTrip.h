#pragma once
// The round trip of a record kind that reads and writes itself through a
// chunk stream: the input read into one T (constructed from rxArgs); when
// that read succeeds its written record must read whole into a second T
// and write the same bytes again, else the harness aborts.
//
//   Tolva_FuzzRoundTrip<ZT_BehaviourParams_BTA_ChangeWeapon>(pData, uSize);
//   Tolva_FuzzRoundTrip<ZT_Behaviour_BTA_LookHandler>(pData, uSize, xBrain);
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <memory>

template <class T, class... Args>
void Tolva_FuzzRoundTrip(uint8_t const* pData, size_t uSize, Args&... rxArgs)
{
    Tolva_FuzzSupport::RecordRoundTrip([&] { return std::make_unique<T>(rxArgs...); }, pData, uSize);
}
