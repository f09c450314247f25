#pragma once
// Tolva_Platform_Http: the platform half of the HTTP client, defined once in
// the platform layer: its start-up and shut-down, and the platform's request
// and connection objects, made in the client's heap.
//
// Threads: Initialise and Shutdown on the main thread; the Create calls from
// any thread (the client's heap is locked).

class Tolva_Http_Connection;
class Tolva_Http_Heap;
class Tolva_Http_Request;

class Tolva_Platform_Http
{
public:
    static bool Initialise();
    // True when the client's heap may go.
    static bool Shutdown();

    // A platform request (method: Tolva_Http_Request::HTTP_METHOD) in heap, or null.
    static Tolva_Http_Request* CreateRequest(Tolva_Http_Heap& heap, int method, Tolva_Http_Connection* connection,
                                             char const* host, char const* path);
    static Tolva_Http_Connection* CreateConnection(Tolva_Http_Heap& heap);
};
