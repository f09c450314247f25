#pragma once
// Foundation stand-in: the application bundle.
//
// On the device the bundle is the read-only folder of content shipped with the
// application. Here it is any folder the host names (tamber4's --content DIR)
// through SetMainBundleResourcePath; without one it is the working directory.
//
// Threads: any thread; the resource path is set once by the host before use.
#include <string>
#include <vector>

namespace NS
{

class Bundle
{
public:
    static Bundle* mainBundle();

    // Host option: the folder that stands for the bundle's resources.
    static void SetMainBundleResourcePath(char const* path);

    // The resource folder (absolute, no trailing '/').
    std::string resourcePath() const;

    // The path of the resource "name.extension" (name may hold sub-folders),
    // or an empty string when no such file exists. Case-sensitive, as the
    // device's file system is.
    std::string pathForResource(char const* name, char const* extension) const;

    // Every file below the resource folder (or below its sub-folder
    // subdirectory when one is given) whose extension is the given one,
    // compared without regard to case; full paths, sorted.
    std::vector<std::string> pathsForResourcesOfType(char const* extension, char const* subdirectory) const;

    // A value of the application's information list: the line "key=value" of
    // the resource "Info.txt"; empty when the file or the key is missing.
    std::string objectForInfoDictionaryKey(char const* key) const;
};

} // namespace NS
