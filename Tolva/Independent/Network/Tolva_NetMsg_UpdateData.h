#pragma once
// Tolva_NetMsg_UpdateData: one replicated update package being built on the
// server: a bit-packed payload of message 172 whose first byte counts the
// entries written after it (record entries and time-offset entries).
//
//   xPackage.Restart(uPlayerGuid);       // empty, stamped with the server time
//   ... entries written through Tolva_NetMsg_System ...
//   xPackage.Send(TOLVA_MSGTARGET_REMOTE_CLIENTS, 999);
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Message;

class Tolva_NetMsg_UpdateData
{
public:
    static constexpr unsigned int kuPackageBytes = 1024;
    // The count is one byte: a package never holds more entries.
    static constexpr unsigned int kuMaxEntries = 255;
    // Bits of a time-offset entry: presence, identifier code 0, milliseconds.
    static constexpr unsigned int kuTimeOffsetBits = 21;
    static constexpr unsigned int kuMaxTimeOffsetMs = 1023;

    Tolva_NetMsg_UpdateData() : xPacker(kuPackageBytes) {}

    // Empties the package for a player (999: every client); the viewer is
    // the player's live physical object when it has one.
    void Restart(unsigned int uPlayerGuid);
    // The entry header of the message being added (identifier, classification, guid).
    void AddMessageHeader(Tolva_Message const& rxMessage);
    // Writes the time elapsed since the base time as a time-offset entry
    // when there is time and room for it; clears the pending flag in any case.
    void AddTimeOffset();
    // Sends the package as message 172 (nothing when it holds no entries).
    void Send(unsigned int uTarget, unsigned int uGuid);

    Tolva_BitPacker xPacker;
    unsigned int uNumEntries = 0;
    unsigned int uNumTimeOffsets = 0;
    float fBaseTime = 0.0f;
    bool bTimeOffsetPending = false;
    bool bHasViewer = false;
    Tolva_Vector_3 xViewerPosition;
    unsigned int uPlayerGuid = 999;
};
