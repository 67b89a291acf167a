// Fuzz target of the compound-file reader: open the bytes as a compound file, walk every
// storage and read every stream; then open a copy for writing, add a stream and let it be
// written back (the whole tree goes through the writer) and read that again.
#include "platform/com/Storage.h"

#include <cstddef>
#include <cstdint>
#include <functional>

using namespace plat;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto store = std::make_shared<VectorByteStore>(std::vector<uint8_t>(data, data + size));
    InterfacePtr<ILockBytes> bytes = createLockBytesOnStore(store);
    InterfacePtr<IStorage> root;
    if (failed(openStorageOnLockBytes(bytes.get(), STGM_READ | STGM_SHARE_EXCLUSIVE, root.receive())))
        return 0;
    uint64_t budget = 64u << 20; // streams of a damaged file may share sectors: bound the work
    std::function<void(IStorage*, int)> walk = [&](IStorage* storage, int depth) {
        std::vector<StatStg> elements;
        if (depth > 64 || failed(storage->Elements(&elements)))
            return;
        for (const StatStg& element : elements) {
            if (element.type == STGTY_STORAGE) {
                InterfacePtr<IStorage> child;
                if (succeeded(storage->OpenStorage(element.name.c_str(), STGM_READ, child.receive())))
                    walk(child.get(), depth + 1);
                continue;
            }
            InterfacePtr<IStream> stream;
            if (failed(storage->OpenStream(element.name.c_str(), STGM_READ, stream.receive())))
                continue;
            uint8_t buffer[8192];
            uint32_t read = 0;
            while (budget > 0 && succeeded(stream->Read(buffer, sizeof buffer, &read)) && read > 0)
                budget -= std::min<uint64_t>(budget, read);
        }
    };
    walk(root.get(), 0);
    root.reset();

    auto copy = std::make_shared<VectorByteStore>(std::vector<uint8_t>(data, data + size));
    {
        InterfacePtr<ILockBytes> copyBytes = createLockBytesOnStore(copy);
        InterfacePtr<IStorage> writable;
        if (failed(openStorageOnLockBytes(copyBytes.get(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE, writable.receive())))
            return 0;
        InterfacePtr<IStream> added;
        uint32_t written = 0;
        if (succeeded(writable->CreateStream(u"Added", STGM_CREATE | STGM_READWRITE, added.receive())))
            added->Write("x", 1, &written);
        if (failed(writable->Commit(0)))
            return 0;
    }
    InterfacePtr<ILockBytes> rewritten = createLockBytesOnStore(copy);
    InterfacePtr<IStorage> reread;
    // What the writer made must read back.
    if (failed(openStorageOnLockBytes(rewritten.get(), STGM_READ, reread.receive())))
        __builtin_trap();
    budget = 64u << 20;
    walk(reread.get(), 0);
    return 0;
}
