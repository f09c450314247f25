// The stand-in's shader libraries: its own compiled form is taken whole,
// anything else is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "StandIn/Metal/MTL_Library.h"

namespace mtl_library_standin_test
{
TEST(MTL_Library, BuiltLibraryNamesItsFunctions)
{
    std::vector<unsigned char> const aucBytes = MTL::Library::StandIn_Build({"xlatMtlMain", "helper"});
    MTL::Library* pxLibrary = MTL::Library::StandIn_Parse(aucBytes.data(), aucBytes.size());
    ASSERT_NE(nullptr, pxLibrary);
    EXPECT_EQ(2u, pxLibrary->functionNames().size());
    MTL::Function* pxFunction = pxLibrary->newFunction("xlatMtlMain");
    ASSERT_NE(nullptr, pxFunction);
    EXPECT_EQ("xlatMtlMain", pxFunction->name());
    EXPECT_EQ(nullptr, pxLibrary->newFunction("main"));
    pxFunction->release();
    pxLibrary->release();
}

TEST(MTL_Library, AnythingElseIsRefused)
{
    std::vector<unsigned char> const aucGood = MTL::Library::StandIn_Build({"xlatMtlMain"});
    auto Patched = [&](size_t uAt, unsigned char uc) {
        std::vector<unsigned char> aucBytes = aucGood;
        aucBytes[uAt] = uc;
        return aucBytes;
    };
    std::vector<std::vector<unsigned char>> const aaucBad = {
        {},
        {'T', 'M', 'L', 'B'},
        Patched(0, 'X'),                                               // magic
        Patched(4, 2),                                                 // count passes the bytes
        Patched(8, 12),                                                // name length passes the bytes
        Patched(8, 0),                                                 // empty name (and bytes left over)
        std::vector<unsigned char>(aucGood.begin(), aucGood.end() - 1),  // short
        [&] { auto a = aucGood; a.push_back(0); return a; }(),         // bytes left over
        MTL::Library::StandIn_Build({""}),
        // A name holding a zero byte, anywhere: newFunction could never find it.
        Patched(10, 0),
        Patched(10 + 5, 0),
        Patched(10 + 10, 0),
    };
    for (size_t i = 0; i < aaucBad.size(); ++i)
        EXPECT_EQ(nullptr, MTL::Library::StandIn_Parse(aaucBad[i].data(), aaucBad[i].size())) << i;
    EXPECT_EQ(nullptr, MTL::Library::StandIn_Parse(nullptr, 8));
}
}  // namespace mtl_library_standin_test
