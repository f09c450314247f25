#pragma once
// The platform's identity for analytics and the bridge to the install-
// attribution reporter (initialised at launch, started whenever the
// application becomes active, given named events with text values).
//
// Threads: main thread; the authorisation answer and the reporter's
// completion arrive on system threads and only write the system log.

#include <cstdint>
#include <map>
#include <string>

// The first 8 bytes of the identifier-for-vendor UUID, little-endian.
uint64_t Tolva_iOS_GetIdentifierForVendor();
// The local game-service player's display name; false without one.
bool Tolva_GameCenter_GetUserName(char* buffer, unsigned int size);

// "ATTrackingManagerAuthorizationStatus..." for 0 to 3, else "Unknown".
char const* Tolva_Platform_Attribution_StatusName(unsigned int status);
void Tolva_Platform_Attribution_Initialise(char const* developerKey, char const* applicationIdentifier);
// Seconds the reporter waits for the user's tracking answer before sending.
inline constexpr double kfTOLVA_ATTRIBUTION_AUTHORISATION_WAIT = 60.0;
void Tolva_Platform_Attribution_Start();
void Tolva_Platform_Attribution_LogEvent(char const* eventName, std::map<std::string, std::string> const& values);
