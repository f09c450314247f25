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
#include <cstring>
#include <memory>

template <class T, class... Args>
void Tolva_FuzzRoundTrip(uint8_t const* pData, size_t uSize, Args&... rxArgs)
{
    Tolva_FuzzSupport::RecordRoundTrip([&] { return std::make_unique<T>(rxArgs...); }, pData, uSize);
}

// A harness over several record kinds: the input's first Kind (a u32, or a
// byte where the seeds say so) picks the kind, in the order the groups
// list the types; the rest is its record.
// Records are made on their own, nodes on a Context the harness makes for
// each input (a brain, for behaviour nodes).
//
//   return Tolva_FuzzRoundTripKinds<Kovo_Brain>(pData, uSize, Tolva_FuzzRecords<RecordA, RecordB>{},
//                                               Tolva_FuzzNodes<NodeA, NodeB>{}, Tolva_FuzzRecords<RecordC>{});
template <class... Types>
struct Tolva_FuzzRecords
{
    template <class Context>
    static void Run(uint32_t uKind, uint32_t& ruIndex, uint8_t const* pData, size_t uSize, Context&)
    {
        ((uKind == ruIndex++ ? Tolva_FuzzRoundTrip<Types>(pData, uSize) : void()), ...);
    }
};

template <class... Types>
struct Tolva_FuzzNodes
{
    template <class Context>
    static void Run(uint32_t uKind, uint32_t& ruIndex, uint8_t const* pData, size_t uSize, Context& rxContext)
    {
        ((uKind == ruIndex++ ? Tolva_FuzzRoundTrip<Types>(pData, uSize, rxContext) : void()), ...);
    }
};

template <class Context, class Kind = uint32_t, class... Groups>
int Tolva_FuzzRoundTripKinds(uint8_t const* pData, size_t uSize, Groups...)
{
    Tolva_FuzzSupport::Start();
    if (uSize < sizeof(Kind) || uSize > 65536)
        return 0;
    Kind xKind;
    std::memcpy(&xKind, pData, sizeof(Kind));
    uint32_t const uKind = xKind;
    pData += sizeof(Kind);
    uSize -= sizeof(Kind);
    Context xContext;
    uint32_t uIndex = 0;
    (Groups::Run(uKind, uIndex, pData, uSize, xContext), ...);
    return 0;
}
