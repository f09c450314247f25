// Seeds of the stream-frame harness: an option byte, a step byte, then
// frames as a peer writes them (whole, oversized, mis-checked, control
// messages with odd bodies).
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"
#include "Tolva/Independent/Network/Tolva_NetWire.h"

#include <cstddef>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace tolva_stream_seeds_local
{
// Lays out 8 bytes: type at 0, body size at 2, check at 4. The size is taken as told and not
// measured, so a header can announce a body that does not follow. Type and size are cut to 16
// bits.
void StreamHeader(Bytes& rxOut, unsigned int uType, unsigned int uSize, unsigned int uCheck)
{
    // Kept as an index, since resize may move the buffer; the pointers are taken after it.
    std::size_t const uAt = rxOut.size();
    rxOut.resize(uAt + 8);
    Tolva_NetWire::Put16(rxOut.data() + uAt, static_cast<uint16_t>(uType));
    Tolva_NetWire::Put16(rxOut.data() + uAt + 2, static_cast<uint16_t>(uSize));
    Tolva_NetWire::Put32(rxOut.data() + uAt + 4, uCheck);
}

// The check covers the body and not the header. A bad one has its lowest bit flipped, so it
// differs from the right one whatever the body is.
void StreamFrame(Bytes& rxOut, unsigned int uType, Bytes const& axBody, bool bGoodCheck = true)
{
    unsigned int const uCheck = Tolva_GetHashID_Binary(axBody.data(), static_cast<unsigned int>(axBody.size()));
    StreamHeader(rxOut, uType, static_cast<unsigned int>(axBody.size()), bGoodCheck ? uCheck : uCheck ^ 1);
    rxOut.insert(rxOut.end(), axBody.begin(), axBody.end());
}
}  // namespace tolva_stream_seeds_local
using tolva_stream_seeds_local::StreamFrame;
using tolva_stream_seeds_local::StreamHeader;

void StreamFrames()
{
    {
        Bytes axSeed{5, 0};
        // Parentheses give 1024 bytes of 0x33, where braces would give two elements.
        StreamFrame(axSeed, 7, Bytes(1024, 0x33));
        StreamFrame(axSeed, 0xF003, {});
        StreamFrame(axSeed, 8, {1, 2, 3});
        StreamFrame(axSeed, 0xF002, {4, 0, 0, 0});
        Put("stream_frames", "seed_connected_messages", axSeed);
    }
    {
        Bytes axSeed{5, 3};
        StreamFrame(axSeed, 9, {1});
        // A header alone, announcing 1025 bytes, one more than the 1024-byte body in the seed
        // above, with none behind it.
        StreamHeader(axSeed, 6, 1025, 0);
        Put("stream_frames", "seed_oversized_frame", axSeed);
    }
    {
        Bytes axSeed{1, 1};
        StreamFrame(axSeed, 0xF000, {0, 0, 0, 0, 'h', 'i'});
        StreamFrame(axSeed, 6, {1, 2}, false);
        Put("stream_frames", "seed_request_then_bad_check", axSeed);
    }
    {
        Bytes axSeed{6, 7};
        StreamFrame(axSeed, 0xF001, {});
        // Two bytes of body, where the same type carries four in the first seed.
        StreamFrame(axSeed, 0xF002, {1, 2});
        Put("stream_frames", "seed_refused_then_controls", axSeed);
    }
    {
        Bytes axSeed{4, 2};
        StreamFrame(axSeed, 0xF000, {1});
        StreamFrame(axSeed, 12, Bytes(40, 0), false);
        Put("stream_frames", "seed_unchecked", axSeed);
    }
}

namespace tolva_stream_seeds_local
{
// Bytes 0 to 3 stay zero until Seal fills 2 and 3. The application id sits at 16 in a request and
// at 8 in an answer, so the caller passes its offset; uSize must reach 4 bytes past it.
Bytes LanPacket(unsigned int uType, unsigned int uSize, unsigned int uAtApplication)
{
    Bytes axPacket(uSize, 0);
    Tolva_NetWire::Put16(axPacket.data() + 4, static_cast<uint16_t>(uType));
    Tolva_NetWire::Put16(axPacket.data() + 6, static_cast<uint16_t>(Tolva_NetTransport_System::Project_GetVersionID()));
    Tolva_NetWire::Put32(axPacket.data() + uAtApplication, Tolva_NetTransport_System::Project_GetApplicationGuid());
    return axPacket;
}

// Sums from byte 4 on, so the checksum at 2 does not cover itself. It has to run after the last
// edit of the packet; a later change would leave a stale checksum.
void Seal(Bytes& rxPacket)
{
    Tolva_NetWire::Put16(rxPacket.data() + 2, Tolva_NetTransport_System::ComputeChecksum(
                                                  rxPacket.data() + 4, static_cast<unsigned int>(rxPacket.size() - 4), false));
}

// Added after sealing, because the offsets and the checksum count from the start of the datagram.
Bytes Prefixed(unsigned char ucReader, Bytes const& axPacket)
{
    Bytes axOut{ucReader};
    axOut.insert(axOut.end(), axPacket.begin(), axPacket.end());
    return axOut;
}
}  // namespace tolva_stream_seeds_local

// Seeds of the LAN finder harness: a reader byte (0 request, 1 answer), then
// the datagram: a request, an answer with names and session data, and an
// answer whose data size disagrees with its length.
void LanFinderPackets()
{
    namespace L = tolva_stream_seeds_local;
    Bytes axRequest = L::LanPacket(0xF000, 20, 16);
    L::Seal(axRequest);
    Put("lan_finder", "seed_request", L::Prefixed(0, axRequest));

    // 360 fixed bytes and 6 of session data, the size stored at 16.
    Bytes axAnswer = L::LanPacket(0xF001, 360 + 6, 8);
    Tolva_NetWire::Put16(axAnswer.data() + 16, 6);
    // Four bytes per character, at 20, 24, 28 and 32. The zeros behind them end the name.
    for (unsigned int i = 0; i < 4; ++i)
        Tolva_NetWire::Put32(axAnswer.data() + 20 + 4 * i, static_cast<uint32_t>("host"[i]));
    // A character above 0xFFFF, which does not fit in 16 bits.
    Tolva_NetWire::Put32(axAnswer.data() + 148, 0x1F600);
    axAnswer[276] = 2;
    axAnswer[277] = 8;
    for (unsigned int i = 0; i < 6; ++i)
        axAnswer[360 + i] = static_cast<unsigned char>(i + 1);
    L::Seal(axAnswer);
    Put("lan_finder", "seed_answer", L::Prefixed(1, axAnswer));

    Bytes axWrongSize = axAnswer;
    Tolva_NetWire::Put16(axWrongSize.data() + 16, 0xFFFF);
    // Sealed again, so the checksum matches and the claimed 65535 bytes against the 6 present are
    // the mismatch left to find.
    L::Seal(axWrongSize);
    Put("lan_finder", "seed_answer_wrong_size", L::Prefixed(1, axWrongSize));

    // A host without a lobby that tells how its game is played.
    Bytes axSettings = axAnswer;
    // Five words at 288 to 304, holding 1, 2, 0xABCD1234, 4 and 5; the 32 bytes after them start
    // at 308 and run from 0xF0 to 0xEF.
    for (unsigned int i = 0; i < 5; ++i)
        Tolva_NetWire::Put32(axSettings.data() + 288 + 4 * i, i == 2 ? 0xABCD1234u : i + 1);
    for (unsigned int i = 0; i < 32; ++i)
        axSettings[308 + i] = static_cast<unsigned char>(0xF0 ^ i);
    L::Seal(axSettings);
    Put("lan_finder", "seed_answer_settings", L::Prefixed(1, axSettings));
}
}  // namespace Tolva_FuzzSeeds
