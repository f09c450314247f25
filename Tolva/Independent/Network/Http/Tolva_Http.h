#pragma once
// Tolva_Http: the engine's small HTTP client. Up to 16 requests, each on its
// own connection, all made in a private heap; a per-frame Update hands each
// sent request to the platform in three steps (begin, send, receive). A
// destroyed request is only flagged: the next Update deletes it with its
// connection. See Tolva_Http_Request for the request's states and usage.
//
// Threads: Initialise, Shutdown, Reset and Update on the main thread. Create,
// Destroy and the queries may come from another thread (the analytics
// transport): the slot tables are locked and the heap is thread-safe.

#include "Tolva/Independent/Network/Http/Tolva_Http_Request.h"

class Tolva_Http_Connection;
class Tolva_Http_Heap;

class Tolva_Http
{
public:
    static constexpr unsigned int uMAX_CONNECTIONS = 16;
    static constexpr unsigned int uMAX_REQUESTS = 16;

    static char const* const szUSER_AGENT;
    static char const* const szCONTENT_TYPE_APP_FORMDATA;
    static char const* const szDEFAULT_CONTENT_TYPE;
    static char const* const szCONTENT_TYPE_TEXT_PLAIN;
    static char const* const szCONTENT_TYPE_TEXT_HTML;
    static char const* const szCONTENT_TYPE_APP_JSON;
    static char const* const szCONTENT_TYPE_APP_UBJSON;
    static char const* const szCONTENT_TYPE_APP_UBJSON_OBFUSCATED;
    static char const* const szCONTENT_TYPE_APP_ZIP;

    // The heap, then the platform; answers the platform's result.
    static bool Initialise();
    // Every request is flagged and deleted, every connection destroyed, then
    // the platform shuts down; the heap goes when the platform agrees.
    static bool Shutdown();
    static bool Reset();
    // Advances requests 0 to 15, then deletes the flagged ones.
    static void Update();

    static Tolva_Http_Connection* CreateConnection(char const* url);
    static Tolva_Http_Connection* CreateConnection(int protocol, char const* host, unsigned short port);
    // Parses url and makes a connection and a request on it; null (and no
    // connection left behind) when either cannot be made.
    static Tolva_Http_Request* CreateRequest(Tolva_Http_Request::HTTP_METHOD method, char const* url);
    static Tolva_Http_Request* CreateRequest(Tolva_Http_Request::HTTP_METHOD method, Tolva_Http_Connection* connection,
                                             char const* host, char const* path);
    // Flags a request of the table for deletion and clears the pointer; a
    // pointer not in the table changes nothing.
    static void DestroyRequest(Tolva_Http_Request*& request);
    // Destroys a connection of the table; the pointer is cleared in every case.
    static void DestroyConnection(Tolva_Http_Connection*& connection);
    static void DeleteExpiredRequests();
    static bool RequestExists(Tolva_Http_Request const* request);
    static unsigned int GetNumRequests();
    static unsigned int GetNumConnections();

private:
    static Tolva_Http_Connection* s_apxConnections[uMAX_CONNECTIONS];
    static Tolva_Http_Request* s_apxRequests[uMAX_REQUESTS];
    static Tolva_Http_Heap* s_pxHeap;
};
