// The GBK two-byte table: kGbkPairs[(lead - 0x81) * 191 + (trail - 0x40)] is the
// code point of the pair, 0 when the pair is no character.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tagwright::charset {

constexpr unsigned kGbkFirstLead = 0x81, kGbkLastLead = 0xFE;
constexpr unsigned kGbkFirstTrail = 0x40, kGbkLastTrail = 0xFE;
constexpr std::size_t kGbkTrailCount = kGbkLastTrail - kGbkFirstTrail + 1;
constexpr std::size_t kGbkPairCount = (kGbkLastLead - kGbkFirstLead + 1) * kGbkTrailCount;

extern const std::uint16_t kGbkPairs[kGbkPairCount];

}  // namespace tagwright::charset
