#pragma once
// RUVO::Sampler: names one of the renderer's fixed sampler states. A setting
// is a 64-bit pair: the description (0 .. 16) in the low word and the
// variant (0 .. 5) in the high word. The device layer keeps one sampler
// state per pair.
//
// Threads: values only.
#include <cstdint>

namespace RUVO
{
class Sampler
{
public:
    static constexpr uint32_t kuDescriptionCount = 17;
    static constexpr uint32_t kuVariantCount = 6;

    struct Setting
    {
        uint32_t m_uDescription = 0;
        uint32_t m_uVariant = 0;

        bool IsInTable() const { return m_uDescription < kuDescriptionCount && m_uVariant < kuVariantCount; }
        bool operator==(Setting const&) const = default;
    };
};
}  // namespace RUVO
