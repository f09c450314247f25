#pragma once
// Tolva_StaticMessage_System: designer-placed static messages, kept in
// numbered blocks. Until the system is built here, sending a block passes
// the call to an installed placeholder (tests install a recording one);
// without one nothing is sent.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_StaticMessage_System
{
public:
    class Placeholder
    {
    public:
        virtual ~Placeholder() = default;
        virtual void SendMessageBlock(unsigned short usBlockIndex, unsigned int uSourceGuid, float fExtraDelay) = 0;
    };

    static void Initialise() {}
    // Reset and Shutdown free the pending delayed messages.
    static void Reset() { ResetDelayedMessages(); }
    static void Shutdown() { ResetDelayedMessages(); }
    // Frees every delayed static message waiting to be sent.
    static void ResetDelayedMessages();

    // Sends the messages of that block with the guid as their source and the
    // extra delay in seconds; nothing when the index names no block.
    static void SendMessageBlock(unsigned short usBlockIndex, unsigned int uSourceGuid, float fExtraDelay)
    {
        if (s_pxPlaceholder)
            s_pxPlaceholder->SendMessageBlock(usBlockIndex, uSourceGuid, fExtraDelay);
    }

    static Placeholder* s_pxPlaceholder;
};
