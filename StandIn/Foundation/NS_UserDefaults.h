#pragma once
// Foundation stand-in: the standard user defaults, a store of small values by
// key kept in memory for the life of the process (tests clear it with
// StandIn_Reset).
//
// Threads: any thread.
#include <string>

namespace NS
{
class UserDefaults
{
public:
    static UserDefaults* standardUserDefaults();

    // False for a missing key or one that holds an object.
    bool boolForKey(char const* szKey) const;
    void setBool(bool bValue, char const* szKey);
    // The stored text; false for a missing key or one that holds a bool.
    bool objectForKey(char const* szKey, std::string& szValue) const;
    void setObject(std::string const& szValue, char const* szKey);
    void removeObjectForKey(char const* szKey);
    bool synchronize() { return true; }

    static void StandIn_Reset();
};
}  // namespace NS
