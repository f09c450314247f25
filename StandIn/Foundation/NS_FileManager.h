#pragma once
// Foundation stand-in: the file manager, user-domain directories and errors.
//
// The real framework answers the application's caches and documents folders
// from the sandbox. Here they sit under a user-domain root that the host (or a
// test) chooses with SetUserDomainRoot: <root>/Library/Caches and
// <root>/Documents. Without a choice the root is "$TMPDIR/tamber4-home"
// ("/tmp/tamber4-home" without TMPDIR).
//
// Threads: any thread; one thread at a time per object. The roots are set once
// by the host before use.
#include <string>
#include <vector>

#include "StandIn/Foundation/NS_Error.h"

namespace NS
{

enum class SearchPathDirectory
{
    Caches,
    Documents,
};

class FileManager
{
public:
    static FileManager* defaultManager();

    // Host option: the folder under which caches and documents live. The two
    // folders are created on first use.
    static void SetUserDomainRoot(char const* path);

    // The user-domain folder of the given kind (no trailing '/').
    std::string URLForDirectory(SearchPathDirectory directory) const;

    bool fileExistsAtPath(char const* path, bool* isDirectory = nullptr) const;
    bool createDirectoryAtPath(char const* path, bool withIntermediateDirectories, Error* error = nullptr) const;
    bool createFileAtPath(char const* path) const;
    bool removeItemAtPath(char const* path, Error* error = nullptr) const;
    // Moves a file, replacing one at the destination in a single step.
    bool moveItemAtPath(char const* path, char const* toPath, Error* error = nullptr) const;

    // Names of the entries of a directory ("." and ".." left out), sorted so
    // that listings are the same on every run. False when it cannot be read.
    bool contentsOfDirectoryAtPath(char const* path, std::vector<std::string>& entries) const;

    // Copies a file (with its modification date); fails when the destination exists.
    bool copyItemAtPath(char const* path, char const* toPath, Error* error = nullptr) const;
    // Modification date of an item, seconds since 1970; false when it cannot be read.
    bool modificationDateOfItemAtPath(char const* path, double& date) const;
    bool setModificationDateOfItemAtPath(char const* path, double date) const;

    // Cloud documents. The signed-in account's identity token ("" without an
    // account) and the app's container, a second real folder ("" without
    // one). Tests set both; there is neither until they do.
    std::string ubiquityIdentityToken() const;
    std::string URLForUbiquityContainerIdentifier(char const* identifier) const;
    // An item inside the container.
    bool isUbiquitousItemAtPath(char const* path) const;
    // Marks the item downloading (see NS::MetadataQuery).
    bool startDownloadingUbiquitousItemAtPath(char const* path, Error* error = nullptr) const;
    static void StandIn_SetUbiquityIdentityToken(char const* token);
    static void StandIn_SetUbiquityContainer(char const* path);
};

} // namespace NS
