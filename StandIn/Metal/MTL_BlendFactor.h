#pragma once
// Metal stand-in: blend factors.
//
// Threads: any thread.

namespace MTL
{
enum class BlendFactor : unsigned
{
    Zero = 0, One, SourceColor, OneMinusSourceColor, SourceAlpha, OneMinusSourceAlpha, DestinationColor,
    OneMinusDestinationColor, DestinationAlpha, OneMinusDestinationAlpha, SourceAlphaSaturated, BlendColor,
    OneMinusBlendColor, BlendAlpha, OneMinusBlendAlpha, Source1Color, OneMinusSource1Color, Source1Alpha,
    OneMinusSource1Alpha,
};
}  // namespace MTL
