// URL text for the HTTP client: parsing into protocol, host, port and path,
// and writing it back out (narrow, wide, percent-encoded).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Network/Http/Tolva_Http_Url.h"

#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    std::string const szText(reinterpret_cast<char const*>(pData), uSize > 8192 ? 8192 : uSize);
    Tolva_Http_Url const xUrl(szText.c_str());
    if (std::strlen(xUrl.GetHost()) >= Tolva_Http_Url::uMAX_HOST_LENGTH ||
        std::strlen(xUrl.GetPath()) >= Tolva_Http_Url::uMAX_PATH_LENGTH)
        std::abort();
    char acUrl[512];
    wchar_t awcUrl[512];
    xUrl.GetUrl(acUrl, sizeof acUrl);
    xUrl.GetUrl(awcUrl, 512);
    char acEncoded[256];
    Tolva_Http_Url::UrlEncode(szText.c_str(), acEncoded, sizeof acEncoded);
    return 0;
}
