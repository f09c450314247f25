// The front-end scene among the application's own files.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"

#include "StandIn/Foundation/NS_Bundle.h"

#include <cstdio>
#include <string>

char const* ZT_FrontEnd::Platform_Get3DEnvLevelPath(char* szOut, unsigned int uSize)
{
    if (!szOut || uSize == 0)
        return szOut;
    szOut[0] = '\0';
    std::string xPath = "envs\\3D_FrontEnd\\3D_FrontEnd.pc";
    for (char& rc : xPath)
        if (rc == '\\')
            rc = '/';
    std::string::size_type const uDot = xPath.rfind('.');
    std::string const xName = xPath.substr(0, uDot);
    std::string const xExtension = xPath.substr(uDot + 1);
    std::string const xFound = NS::Bundle::mainBundle()->pathForResource(xName.c_str(), xExtension.c_str());
    // A path that does not fit is no path.
    if (!xFound.empty() && xFound.size() < uSize)
        std::snprintf(szOut, uSize, "%s", xFound.c_str());
    return szOut;
}
