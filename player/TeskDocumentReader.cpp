#include "player/TeskDocumentReader.h"

#include "platform/com/Archive.h"
#include "platform/com/Storage.h"
#include "platform/sys/PathMapping.h"
#include "platform/sys/RegularFileRead.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vn {

namespace {

using Kind = TeskDocumentError::Kind;

// A page's side file larger than this is refused before a byte of it is read.
constexpr uint64_t kMaxSideFileBytes = uint64_t(1) << 30;

// A count stored as int32: a negative one cannot describe data.
uint32_t readSignedCount(plat::Archive& archive, const char* what)
{
    int32_t count = archive.readInt32();
    if (count < 0)
        throw TeskDocumentError(Kind::badData, std::string("negative ") + what + " in project document");
    return uint32_t(count);
}

plat::Rect readRectangle(plat::Archive& archive)
{
    plat::Rect rectangle;
    rectangle.left = archive.readInt32();
    rectangle.top = archive.readInt32();
    rectangle.right = archive.readInt32();
    rectangle.bottom = archive.readInt32();
    return rectangle;
}

TeskObjectRecord readObject(plat::Archive& archive)
{
    TeskObjectRecord object;
    object.classString = archive.readText();
    object.name = archive.readText();
    object.rectangle = readRectangle(archive);
    object.handlers = TeskDocumentReader::readHandlers(archive);
    uint32_t stateSize = readSignedCount(archive, "state size");
    if (stateSize > 0)
        object.state = archive.readBlock(stateSize);
    return object;
}

// A side file read whole into memory, as an archive source. Only a regular file is read (a FIFO
// is not waited on), and the read ends with the program (its exit time, a quit signal).
plat::InterfacePtr<plat::IStream> openSideFile(const std::string& path)
{
    std::string content;
    std::string reason;
    if (!plat::readRegularFile(plat::mapPath(path), kMaxSideFileBytes, content, reason)) {
        if (reason == std::strerror(ENOENT))
            throw TeskDocumentError(Kind::missingSideFile, "missing project file " + path);
        throw TeskDocumentError(Kind::missingSideFile, "cannot read project file " + path + ": " + reason);
    }
    std::vector<uint8_t> bytes(content.begin(), content.end());
    return plat::createStreamOnStore(std::make_shared<plat::VectorByteStore>(std::move(bytes)));
}

void readHeader(plat::Archive& archive, TeskDocument& document)
{
    document.version = archive.readDouble();
    double version = document.version;
    if (teskVersion::hasHeader(version)) {
        document.headerValue = archive.readInt32();
        archive.readBytes(document.headerRecord.data(), uint32_t(document.headerRecord.size()));
    }
    document.storageMode = archive.readInt32();
    if (teskVersion::hasDocumentName(version)) {
        archive.readInt32();
        archive.readInt32();
        document.name = archive.readText();
        archive.readText();
        archive.readText();
    }
    if (teskVersion::hasWindowSize(version)) {
        archive.readInt32();
        document.windowWidth = archive.readInt32();
        document.windowHeight = archive.readInt32();
    }
    if (teskVersion::hasTrailingBlock(version))
        archive.skip(12);
}

void readContent(plat::Archive& archive, const std::string& path, TeskDocument& document)
{
    readHeader(archive, document);
    uint32_t pageCount = archive.readUint32();
    double version = document.version;

    if (document.storageMode == TeskDocument::allInOne) {
        if (teskVersion::hasMainPage(version)) {
            std::string name = archive.readText();
            document.mainPage = TeskDocumentReader::readPageBody(archive);
            document.mainPage->name = std::move(name);
        }
        for (uint32_t i = 0; i < pageCount; ++i) {
            std::string name = archive.readText();
            int32_t startFlag = archive.readInt32();
            TeskPageRecord page = TeskDocumentReader::readPageBody(archive);
            page.name = std::move(name);
            page.startFlag = startFlag;
            document.pages.push_back(std::move(page));
        }
        if (teskVersion::hasDocumentHandlers(version))
            document.handlers = TeskDocumentReader::readHandlers(archive);
        return;
    }

    std::optional<std::string> base = TeskDocumentReader::sideFileBase(path);
    if (!base)
        throw TeskDocumentError(Kind::wrongFileName, "Unable to load file: wrong file name");
    if (teskVersion::hasMainPage(version)) {
        plat::Archive mainArchive(openSideFile(TeskDocumentReader::mainPageFile(*base)).get(), plat::Archive::Mode::load);
        std::string name = mainArchive.readText();
        document.mainPage = TeskDocumentReader::readPageBody(mainArchive);
        document.mainPage->name = std::move(name);
        if (teskVersion::hasDocumentHandlers(version))
            document.handlers = TeskDocumentReader::readHandlers(mainArchive);
    }
    // Each page file must exist; a damaged count stops at the first missing file.
    for (uint32_t i = 0; i < pageCount; ++i) {
        plat::Archive pageArchive(openSideFile(TeskDocumentReader::pageFile(*base, i)).get(), plat::Archive::Mode::load);
        std::string name = pageArchive.readText();
        int32_t startFlag = pageArchive.readInt32();
        TeskPageRecord page = TeskDocumentReader::readPageBody(pageArchive);
        page.name = std::move(name);
        page.startFlag = startFlag;
        document.pages.push_back(std::move(page));
    }
}

} // namespace

std::vector<TeskHandler> TeskDocumentReader::readHandlers(plat::Archive& archive)
{
    uint32_t count = readSignedCount(archive, "handler count");
    std::vector<TeskHandler> handlers;
    for (uint32_t i = 0; i < count; ++i) {
        TeskHandler handler;
        handler.eventName = archive.readText();
        handler.parameters = archive.readText();
        handler.body = archive.readText();
        handlers.push_back(std::move(handler));
    }
    return handlers;
}

TeskPageRecord TeskDocumentReader::readPageBody(plat::Archive& archive)
{
    TeskPageRecord page;
    uint32_t count = archive.readUint32();
    for (uint32_t i = 0; i < count; ++i)
        page.objects.push_back(readObject(archive));
    page.handlers = readHandlers(archive);
    return page;
}

std::optional<std::string> TeskDocumentReader::sideFileBase(std::string_view path)
{
    size_t point = path.rfind('.');
    if (point == std::string_view::npos || point == 0)
        return std::nullopt;
    return std::string(path.substr(0, point));
}

std::string TeskDocumentReader::mainPageFile(std::string_view base)
{
    return std::string(base) + ".mas";
}

std::string TeskDocumentReader::pageFile(std::string_view base, uint32_t index)
{
    char extension[16];
    std::snprintf(extension, sizeof extension, ".%03u", unsigned(index));
    return std::string(base) + extension;
}

void TeskDocumentReader::read(plat::Archive& archive, const std::string& path, TeskDocument& document)
{
    try {
        readContent(archive, path, document);
    } catch (const plat::ArchiveException& error) {
        throw TeskDocumentError(Kind::badData, std::string("damaged project document: ") + error.what());
    }
}

TeskDocumentReader::OpenResult TeskDocumentReader::readFile(const std::string& path, TeskDocument& document)
{
    plat::InterfacePtr<plat::IStorage> storage;
    if (plat::failed(plat::openStorageFile(path, plat::STGM_READ | plat::STGM_TRANSACTED, storage.receive())) || !storage)
        return OpenResult::cannotOpen;
    plat::InterfacePtr<plat::IStream> stream;
    if (plat::failed(storage->OpenStream(u"Contents", plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, stream.receive())) || !stream)
        return OpenResult::cannotOpen;
    plat::Archive archive(stream.get(), plat::Archive::Mode::load);
    bool empty = false;
    try {
        empty = archive.atEnd();
    } catch (const plat::ArchiveException& error) {
        throw TeskDocumentError(Kind::badData, std::string("damaged project document: ") + error.what());
    }
    if (empty)
        return OpenResult::empty;
    read(archive, path, document);
    return OpenResult::loaded;
}

} // namespace vn
