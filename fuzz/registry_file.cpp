// Reads a registry file from arbitrary bytes: once as a whole file, and once as a payload
// under a correct header so that the checksum does not hide the key reader. What parses must
// write back to bytes that parse to the same again.
#include "platform/sys/RegistryTree.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

void roundTrip(const plat::RegistryTree& tree)
{
    std::vector<uint8_t> written = tree.serialize();
    plat::RegistryTree again;
    std::string error;
    if (!again.parse(written.data(), written.size(), error) || again.serialize() != written)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    plat::RegistryTree tree;
    std::string error;
    if (tree.parse(data, size, error))
        roundTrip(tree);

    std::vector<uint8_t> file = {'V', 'N', 'R', 'G', 1, 0, 0, 0};
    uint32_t length = static_cast<uint32_t>(size);
    uint32_t crc = plat::RegistryTree::checksum(data, size);
    for (uint32_t v : {length, crc})
        for (int i = 0; i < 4; ++i)
            file.push_back(static_cast<uint8_t>(v >> (8 * i)));
    file.insert(file.end(), data, data + size);
    if (tree.parse(file.data(), file.size(), error))
        roundTrip(tree);
    return 0;
}
