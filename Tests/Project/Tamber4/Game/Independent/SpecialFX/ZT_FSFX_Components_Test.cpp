// The game's full-screen-effect components: the factory hook's types, the
// records of version 1 and others, stencil values kept to 2 bits, the
// displacement texture's index and hash, copies and the interpolation test.
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_FSFX_Components.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <gtest/gtest.h>

#include <memory>

namespace zt_fsfx_components_test
{
// Reads the component's record of that version from what fnWrite wrote;
// answers the result and the bytes consumed.
template <class F>
bool Read(Tolva_FSFX_Component& rxComponent, unsigned int uVersion, F const& fnWrite, unsigned int* puUsed = nullptr)
{
    // The record's size is exactly what fnWrite wrote, so a test makes a short or foreign record
    // just by writing fewer or other values.
    Tolva_Chunk_Memory_Stream xOut(64u);
    fnWrite(xOut);
    const unsigned int uSize = xOut.GetPosition();
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), uSize);
    Tolva_RecordReader xReader(xIn);
    const bool bRead = rxComponent.Deserialize(xReader, uVersion, uSize);
    // Filled in even when Deserialize fails, so the position can be checked for any record.
    if (puUsed)
        *puUsed = xReader.GetPosition();
    return bRead;
}

TEST(ZT_FSFX_ComponentsTest, FactoryHookTypes)
{
    // The hook hands over a raw pointer that the caller owns; the unique_ptr deletes it through
    // the base class.
    std::unique_ptr<Tolva_FSFX_Component> pxMap(Tolva_FSFX_Component::Project_CreateOfType(1000));
    std::unique_ptr<Tolva_FSFX_Component> pxStencil(Tolva_FSFX_Component::Project_CreateOfType(1001));
    ASSERT_NE(pxMap, nullptr);
    ASSERT_NE(pxStencil, nullptr);
    EXPECT_EQ(pxMap->GetType(), 1000u);
    EXPECT_EQ(pxStencil->GetType(), 1001u);
    // 999 and 1002 sit just outside the two known types, so both edges of the range must give
    // null.
    EXPECT_EQ(Tolva_FSFX_Component::Project_CreateOfType(999), nullptr);
    EXPECT_EQ(Tolva_FSFX_Component::Project_CreateOfType(1002), nullptr);
    // The count is shared by the whole class, so this holds only while no other displacement map
    // is alive.
    EXPECT_EQ(ZT_FSFX_Component_DisplacementMap::GetNumInstances(), 1u);
    pxMap.reset();
    EXPECT_EQ(ZT_FSFX_Component_DisplacementMap::GetNumInstances(), 0u);
}

TEST(ZT_FSFX_ComponentsTest, StencilRecords)
{
    ZT_FSFX_Component_UseStencil xStencil;
    // Two values are stored: 7 is binary 111 and keeps 11, which is 3; 12 is binary 1100 and keeps
    // 00, which is 0.
    ASSERT_TRUE(Read(xStencil, 1, [](Tolva_Chunk_Stream& o) { o << 7u << 12u; }));
    EXPECT_EQ(xStencil.GetStencilValue(0), 3u);
    EXPECT_EQ(xStencil.GetStencilValue(1), 0u);
    // Another version: its size is skipped, the values stay.
    unsigned int uUsed = 0;
    // Three values of 4 bytes make the 12 bytes that must be consumed, so that a following record
    // would start at the right place.
    ASSERT_TRUE(Read(xStencil, 2, [](Tolva_Chunk_Stream& o) { o << 1u << 1u << 1u; }, &uUsed));
    EXPECT_EQ(uUsed, 12u);
    EXPECT_EQ(xStencil.GetStencilValue(0), 3u);
    // Version 1 needs two values and this record holds one, so the read must report failure.
    EXPECT_FALSE(Read(xStencil, 1, [](Tolva_Chunk_Stream& o) { o << 1u; }));  // cut short
    std::unique_ptr<Tolva_FSFX_Component> pxCopy(xStencil.CreateCopy());
    EXPECT_TRUE(xStencil.ShouldInterpolateInInterpolatedTemplate(*pxCopy));
    // Same type but other values: matching types alone are not enough to interpolate.
    ZT_FSFX_Component_UseStencil xOther;
    EXPECT_FALSE(xStencil.ShouldInterpolateInInterpolatedTemplate(xOther));
}

TEST(ZT_FSFX_ComponentsTest, DisplacementMapRecordsAndTextures)
{
    ZT_FSFX_Component_DisplacementMap xMap;
    // -2 is the index before any record or texture is set; -1 below means that the record named no
    // texture.
    EXPECT_EQ(xMap.GetTextureIndex(0), -2);
    // The order is hash, value, name. The name has to be read to get past it, but it is not kept.
    ASSERT_TRUE(Read(xMap, 1, [](Tolva_Chunk_Stream& o) { o << 0u << 0.25f << "ignored.tex"; }));
    EXPECT_EQ(xMap.GetTextureIndex(0), -1);  // hash 0: no texture
    EXPECT_FLOAT_EQ(xMap.GetValue(), 0.25f);
    EXPECT_STREQ(xMap.GetTextureName(0), "");
    // Unlike the stencil component, this one loses its values on a version it does not know.
    ASSERT_TRUE(Read(xMap, 7, [](Tolva_Chunk_Stream& o) { o << 5u; }));
    EXPECT_EQ(xMap.GetTextureIndex(0), -2);  // emptied before the skip
    EXPECT_FLOAT_EQ(xMap.GetValue(), 0.0f);

    xMap.SetTexture("water.dds", 4);
    EXPECT_EQ(xMap.GetTextureHash(), Tolva_GetHashID_IgnoreExtension("water.dds"));
    EXPECT_EQ(xMap.GetTextureIndex(0), 4);
    std::unique_ptr<Tolva_FSFX_Component> pxCopy(xMap.CreateCopy());
    EXPECT_STREQ(pxCopy->GetTextureName(0), "water.dds");
    EXPECT_TRUE(xMap.ShouldInterpolateInInterpolatedTemplate(*pxCopy));
    ZT_FSFX_Component_UseStencil xStencil;
    EXPECT_FALSE(xMap.ShouldInterpolateInInterpolatedTemplate(xStencil));
    // An index of -1 clears the hash although a name is given.
    xMap.SetTexture("water.dds", -1);
    EXPECT_EQ(xMap.GetTextureHash(), 0u);
}
} // namespace zt_fsfx_components_test
