#pragma once
// Tolva_NetMsg_System: replicated network message types and delta updates.
// Replicated record types (Tolva_NetMsg) and their encodings are here; the
// delta updates themselves are still to be built: it takes no message as a
// delta update, so every client update goes out whole.
//
// Threads: main thread only (the engine's life cycle and frame steps).
class Tolva_BitPacker;
class Tolva_BitUnpacker;
class Tolva_Message;
class Tolva_Vector_3;
struct Tolva_NetMsg_CompressedPositionSettings;

class Tolva_NetMsg_System
{
public:
    static void Initialise() {}
    // Both destroy every replicated type.
    static void Reset();
    static void Shutdown();
    static void BeginUpdate() {}
    static void SendUpdate() {}
    // True when it took the message as a replicated delta update.
    static bool AddTolvaMessage(Tolva_Message const*) { return false; }
    // Keeps the message as its entity's replication baseline.
    static void StoreReferenceUpdateMessage(Tolva_Message const*) {}

    // Reads a field-encoded record of uPackedSize bytes into the message's
    // payload; false when no type of the message's identifier and
    // classification has a record of the message's size, or the record is
    // damaged or cut short.
    static bool UnpackMessageData(Tolva_Message& rxMessage, unsigned int uPackedSize, void const* pPacked);

    // Compressed positions with the process's setting.
    static bool SetPositionCompression(Tolva_NetMsg_CompressedPositionSettings const& xSettings);
    static Tolva_NetMsg_CompressedPositionSettings const& GetPositionCompression();
    static bool CanCompressPosition(Tolva_Vector_3 const& xPosition);
    static float GetCompressedPosMaxX();
    static float GetCompressedPosMaxY();
    static float GetCompressedPosMaxZ();
    static void CompressPosition(Tolva_Vector_3 const& xPosition, Tolva_BitPacker& rxPacker);
    static void UncompressPosition(Tolva_Vector_3& xPosition, Tolva_BitUnpacker& rxUnpacker);
};
