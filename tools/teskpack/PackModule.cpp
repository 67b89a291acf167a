#include "tools/teskpack/PackModule.h"

#include "tools/teskpack/ProjectSource.h"
#include "tools/teskpack/TeskDocumentWriter.h"

#include <exception>

extern "C" void teskpackPack(const std::string& text, const std::string& sourceName, vn::teskpack::PackResult& result)
{
    using namespace vn::teskpack;
    try {
        std::vector<std::string> warnings;
        vn::TeskDocument document = ProjectSource::parse(text, sourceName, &warnings);
        result.lines = std::move(warnings);
        if (document.storageMode == vn::TeskDocument::allInOne)
            result.document = TeskDocumentWriter::compoundFile(TeskDocumentWriter::contents(document));
        result.status = 0;
        if (result.document.empty()) {
            result.lines.push_back("teskpack: the document cannot be laid out");
            result.status = 1;
        }
    } catch (const ProjectSourceError& error) {
        result.lines.push_back(error.what());
        result.status = 2;
    } catch (const std::exception& error) {
        result.lines.push_back(std::string("teskpack: ") + error.what());
        result.status = 1;
    }
}
