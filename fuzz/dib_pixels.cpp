// Draws device-independent pixels from arbitrary bytes: a 40-byte header, eight 32-bit
// drawing arguments, then the pixel rows. Drawing must never read outside the bytes or write
// outside the surface, whatever the header claims.
#include "platform/draw/DeviceContext.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr size_t argumentBytes = 8 * sizeof(int32_t);
    if (size < sizeof(plat::DibHeader) + argumentBytes)
        return 0;
    plat::DibHeader header;
    std::memcpy(&header, data, sizeof header);
    int32_t a[8];
    std::memcpy(a, data + sizeof header, argumentBytes);
    std::span<const uint8_t> bits(data + sizeof header + argumentBytes, size - sizeof header - argumentBytes);

    plat::Surface surface(48, 32, 0x808080);
    plat::DeviceContext dc(surface, {a[7] % 64, a[6] % 64}, plat::Region(plat::Rect{0, 0, 40, 30}));
    dc.setDibBitsToDevice(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], bits, header);
    dc.stretchDibBits({a[0] % 100, a[1] % 100, a[2] % 100, a[3] % 100}, a[4], a[5], a[6] % 200, a[7] % 200, bits, header,
                      uint32_t(a[0]) & 0xFF);
    return 0;
}
