// The on-demand download box's localised format texts: a text is formatted
// only when its conversions are the expected ones, and the result stays in
// its bounded buffer.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Apple/ODR/ODRManager_Download_MessageBox.h"

#include <cstdlib>
#include <cwchar>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 4096)
        uSize = 4096;
    // Each byte becomes one wide character, as the text page stores them.
    std::vector<wchar_t> awcFormat(uSize + 1, 0);
    for (size_t i = 0; i < uSize; ++i)
        awcFormat[i] = static_cast<wchar_t>(pData[i]);
    wchar_t awcOut[1024];
    if (ODRManager_Download_MessageBox::FormatMatches(awcFormat.data(), "fff"))
        swprintf(awcOut, 1024, awcFormat.data(), 1.5, 2.5, 3.5);
    if (ODRManager_Download_MessageBox::FormatMatches(awcFormat.data(), "ds"))
        swprintf(awcOut, 1024, awcFormat.data(), 4992, L"\n\n The disk is full.");
    if (ODRManager_Download_MessageBox::FormatMatches(awcFormat.data(), "f"))
        swprintf(awcOut, 1024, awcFormat.data(), 0.25);
    return 0;
}
