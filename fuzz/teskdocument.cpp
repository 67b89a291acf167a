// Fuzz target of the project document reader: the bytes as a "Contents" stream, and as a
// whole compound file holding one. Side files are looked for in a folder that does not exist.
#include "player/TeskDocumentReader.h"

#include "platform/com/Archive.h"
#include "platform/com/Storage.h"

#include <cstddef>
#include <cstdint>

using namespace plat;

namespace {

void readContents(IStream* stream)
{
    try {
        Archive archive(stream, Archive::Mode::load);
        vn::TeskDocument document;
        vn::TeskDocumentReader::read(archive, "/nonexistent-teskdocument-fuzz/doc.prj", document);
        document.startPage();
    } catch (const vn::TeskDocumentError&) {
    } catch (const ArchiveException&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto bytes = std::make_shared<VectorByteStore>(std::vector<uint8_t>(data, data + size));
    readContents(createStreamOnStore(bytes).get());

    InterfacePtr<IStorage> storage;
    if (failed(openStorageOnLockBytes(createLockBytesOnStore(bytes).get(), STGM_READ, storage.receive())) || !storage)
        return 0;
    InterfacePtr<IStream> stream;
    if (succeeded(storage->OpenStream(u"Contents", STGM_READ | STGM_SHARE_EXCLUSIVE, stream.receive())) && stream)
        readContents(stream.get());
    return 0;
}
