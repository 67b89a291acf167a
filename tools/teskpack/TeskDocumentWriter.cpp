#include "tools/teskpack/TeskDocumentWriter.h"

#include "player/TeskDocumentReader.h"

#include "platform/com/Archive.h"
#include "platform/com/CompoundFile.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/File.h"

namespace vn::teskpack {

namespace {

// A text of the document (UTF-8): 8-bit when the code page holds all of it, else UTF-16.
void writeDocumentText(plat::Archive& archive, std::string_view text)
{
    if (plat::ansiHolds(text))
        archive.writeText(plat::ansiFromUtf8(text));
    else
        archive.writeText16(plat::utf16FromUtf8(text));
}

template <typename Write>
std::vector<uint8_t> archiveBytes(Write write)
{
    auto store = std::make_shared<plat::VectorByteStore>();
    {
        plat::Archive archive(plat::createStreamOnStore(store).get(), plat::Archive::Mode::store);
        write(archive);
        archive.close();
    }
    return store->bytes();
}

void writeHeader(plat::Archive& archive, const TeskDocument& document)
{
    double version = document.version;
    archive.writeDouble(version);
    if (teskVersion::hasHeader(version)) {
        archive.writeInt32(document.headerValue);
        archive.writeBytes(document.headerRecord.data(), uint32_t(document.headerRecord.size()));
    }
    archive.writeInt32(document.storageMode);
    if (teskVersion::hasDocumentName(version)) {
        archive.writeInt32(7);
        archive.writeInt32(-7);
        writeDocumentText(archive, document.name);
        archive.writeText("skipped text");
        archive.writeText16(u"skipped wide text");
    }
    if (teskVersion::hasWindowSize(version)) {
        archive.writeInt32(0x5A5A5A5A);
        archive.writeInt32(document.windowWidth.value_or(640));
        archive.writeInt32(document.windowHeight.value_or(480));
    }
    if (teskVersion::hasTrailingBlock(version)) {
        uint8_t block[12] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
        archive.writeBytes(block, sizeof block);
    }
    archive.writeUint32(uint32_t(document.pages.size()));
}

void writeListedPage(plat::Archive& archive, const TeskPageRecord& page)
{
    writeDocumentText(archive, page.name);
    archive.writeInt32(page.startFlag);
    TeskDocumentWriter::writePageBody(archive, page);
}

void writeMainPage(plat::Archive& archive, const TeskDocument& document)
{
    TeskPageRecord empty;
    const TeskPageRecord& main = document.mainPage ? *document.mainPage : empty;
    writeDocumentText(archive, main.name);
    TeskDocumentWriter::writePageBody(archive, main);
}

} // namespace

void TeskDocumentWriter::writeHandlers(plat::Archive& archive, const std::vector<TeskHandler>& handlers)
{
    archive.writeInt32(int32_t(handlers.size()));
    for (const TeskHandler& handler : handlers) {
        writeDocumentText(archive, handler.eventName);
        writeDocumentText(archive, handler.parameters);
        writeDocumentText(archive, handler.body);
    }
}

void TeskDocumentWriter::writePageBody(plat::Archive& archive, const TeskPageRecord& page)
{
    archive.writeUint32(uint32_t(page.objects.size()));
    for (const TeskObjectRecord& object : page.objects) {
        writeDocumentText(archive, object.classString);
        writeDocumentText(archive, object.name);
        archive.writeInt32(object.rectangle.left);
        archive.writeInt32(object.rectangle.top);
        archive.writeInt32(object.rectangle.right);
        archive.writeInt32(object.rectangle.bottom);
        writeHandlers(archive, object.handlers);
        archive.writeInt32(int32_t(object.state.size()));
        if (!object.state.empty())
            archive.writeBytes(object.state.data(), uint32_t(object.state.size()));
    }
    writeHandlers(archive, page.handlers);
}

std::vector<uint8_t> TeskDocumentWriter::contents(const TeskDocument& document)
{
    return archiveBytes([&](plat::Archive& archive) {
        writeHeader(archive, document);
        if (document.storageMode != TeskDocument::allInOne)
            return;
        if (teskVersion::hasMainPage(document.version))
            writeMainPage(archive, document);
        for (const TeskPageRecord& page : document.pages)
            writeListedPage(archive, page);
        if (teskVersion::hasDocumentHandlers(document.version))
            writeHandlers(archive, document.handlers);
    });
}

std::vector<uint8_t> TeskDocumentWriter::mainPageFile(const TeskDocument& document)
{
    return archiveBytes([&](plat::Archive& archive) {
        writeMainPage(archive, document);
        if (teskVersion::hasDocumentHandlers(document.version))
            writeHandlers(archive, document.handlers);
    });
}

std::vector<uint8_t> TeskDocumentWriter::pageFile(const TeskDocument& document, size_t index)
{
    return archiveBytes([&](plat::Archive& archive) { writeListedPage(archive, document.pages.at(index)); });
}

std::vector<uint8_t> TeskDocumentWriter::compoundFile(const std::vector<uint8_t>& contents)
{
    plat::CompoundNode root;
    root.isStorage = true;
    auto stream = std::make_unique<plat::CompoundNode>();
    stream->name = u"Contents";
    stream->data = contents;
    root.children.push_back(std::move(stream));
    std::vector<uint8_t> file;
    if (plat::failed(plat::writeCompoundFile(root, file)))
        return {};
    return file;
}

bool TeskDocumentWriter::writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::unique_ptr<plat::File> file = plat::File::open(path, "wb");
    return file && file->write(bytes.data(), bytes.size()) == bytes.size() && file->flush();
}

bool TeskDocumentWriter::writeFiles(const TeskDocument& document, const std::string& path)
{
    std::vector<uint8_t> file = compoundFile(contents(document));
    if (file.empty() || !writeBytes(path, file))
        return false;
    if (document.storageMode == TeskDocument::allInOne)
        return true;
    std::optional<std::string> base = TeskDocumentReader::sideFileBase(path);
    if (!base)
        return true; // the reader refuses such a path before it looks for side files
    if (teskVersion::hasMainPage(document.version) && !writeBytes(TeskDocumentReader::mainPageFile(*base), mainPageFile(document)))
        return false;
    for (size_t i = 0; i < document.pages.size(); ++i) {
        if (!writeBytes(TeskDocumentReader::pageFile(*base, uint32_t(i)), pageFile(document, i)))
            return false;
    }
    return true;
}

} // namespace vn::teskpack
