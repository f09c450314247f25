#pragma once
// ZT_Vehicle_ClientCreateData: what the server vehicle adds to its client
// create stream after the physical-object part, in stream order (bools one
// byte, words and floats four, little-endian):
//
//   destroyed, spare word (the destroyed-wheels mask), driver killed, main
//   gunner killed, static, hatch open, view slot open; the weak-spot count n
//   and n records (hash, container state hash, health); six wheels destroyed
//   on creation (weak spots 0xE9D961A8, 0x51A9349B, 0x8EEE4832, 0x4F311F51,
//   0x0324253D, 0xA56C05BE); forced turret flag and three parametric times;
//   using the idle behaviour; ten passenger guids (slot 0 the driver).
//
// Read refuses a stream cut short or a weak-spot count the bytes left
// cannot hold (the record then keeps what it held), so a damaged count never
// sizes an allocation.
//
// Threads: any; a record belongs to one thread at a time.
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

struct ZT_Vehicle_ClientCreateData
{
    static constexpr unsigned int kuNumWheelFlags = 6;
    static constexpr unsigned int kuNumPassengers = 10;
    static constexpr unsigned int kuWeakSpotBytes = 12;
    static constexpr unsigned int kauWheelWeakSpots[kuNumWheelFlags] = {0xE9D961A8u, 0x51A9349Bu, 0x8EEE4832u,
                                                                         0x4F311F51u, 0x0324253Du, 0xA56C05BEu};

    struct WeakSpot
    {
        unsigned int uHash = 0;
        unsigned int uContainerState = 0;
        float fHealth = 0.0f;
    };

    bool bDestroyed = false;
    unsigned int uSpareWord = 0;
    bool bDriverKilled = false;
    bool bMainGunnerKilled = false;
    bool bStatic = false;
    bool bHatchOpen = false;
    bool bViewSlotOpen = false;
    std::vector<WeakSpot> axWeakSpots;
    bool abWheelDestroyed[kuNumWheelFlags] = {};
    bool bForcedTurret = false;
    float afForcedTurretTimes[3] = {0.0f, 0.0f, 0.0f};
    bool bUsingIdleBehaviour = false;
    unsigned int auPassengerGuids[kuNumPassengers] = {999, 999, 999, 999, 999, 999, 999, 999, 999, 999};

    void Write(Tolva_Chunk_Stream& rxStream) const;
    // False (the record unchanged) for a stream cut short or a count past the bytes left.
    bool Read(Tolva_RecordReader& rxIn);
};
