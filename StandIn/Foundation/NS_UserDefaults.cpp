/*
 * Keeps bools and strings under text keys in one map that the whole process shares; nothing
 * reaches the disk. The UserDefaults object has no state of its own, so the getters, setters and
 * removal work on that map and hold one mutex throughout.
 */
#include "StandIn/Foundation/NS_UserDefaults.h"

#include <map>
#include <mutex>
#include <variant>

namespace NS_UserDefaults_Local
{
namespace
{
std::mutex g_xMutex;
std::map<std::string, std::variant<bool, std::string>> g_xValues;
}  // namespace
}  // namespace NS_UserDefaults_Local

namespace NS
{
UserDefaults* UserDefaults::standardUserDefaults()
{
    static UserDefaults ls_xDefaults;
    return &ls_xDefaults;
}

bool UserDefaults::boolForKey(char const* szKey) const
{
    using namespace NS_UserDefaults_Local;
    std::lock_guard<std::mutex> xLock(g_xMutex);
    // A std::string cannot be built from a null pointer, so a null key is swapped for a literal;
    // setters and removal do the same and reach the same entry.
    auto const it = g_xValues.find(szKey ? szKey : "");
    // The type test must precede std::get, which throws on an entry holding text.
    return it != g_xValues.end() && std::holds_alternative<bool>(it->second) && std::get<bool>(it->second);
}

void UserDefaults::setBool(bool bValue, char const* szKey)
{
    using namespace NS_UserDefaults_Local;
    std::lock_guard<std::mutex> xLock(g_xMutex);
    // Replaces the old value and its type: after setBool, objectForKey fails for a key that held
    // text.
    g_xValues[szKey ? szKey : ""] = bValue;
}

bool UserDefaults::objectForKey(char const* szKey, std::string& szValue) const
{
    using namespace NS_UserDefaults_Local;
    std::lock_guard<std::mutex> xLock(g_xMutex);
    auto const it = g_xValues.find(szKey ? szKey : "");
    if (it == g_xValues.end() || !std::holds_alternative<std::string>(it->second))
        return false;
    szValue = std::get<std::string>(it->second);
    return true;
}

void UserDefaults::setObject(std::string const& szValue, char const* szKey)
{
    using namespace NS_UserDefaults_Local;
    std::lock_guard<std::mutex> xLock(g_xMutex);
    g_xValues[szKey ? szKey : ""] = szValue;
}

void UserDefaults::removeObjectForKey(char const* szKey)
{
    using namespace NS_UserDefaults_Local;
    std::lock_guard<std::mutex> xLock(g_xMutex);
    g_xValues.erase(szKey ? szKey : "");
}

void UserDefaults::StandIn_Reset()
{
    using namespace NS_UserDefaults_Local;
    std::lock_guard<std::mutex> xLock(g_xMutex);
    g_xValues.clear();
}
}  // namespace NS
