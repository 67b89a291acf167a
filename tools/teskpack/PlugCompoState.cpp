#include "tools/teskpack/PlugCompoState.h"

#include "platform/com/Archive.h"
#include "platform/com/PropertyExchange.h"
#include "platform/com/Stream.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

namespace vn::teskpack {

namespace {

constexpr uint32_t plugCompoPropertyVersion = 0x00010000;

// Where the '#' of an object name ("Class#n") stands, or npos when the text is none.
size_t objectNameHash(const std::string& text)
{
    const size_t hash = text.find('#');
    if (hash == std::string::npos || hash == 0 || hash + 1 >= text.size()
        || text.find_first_of(" \t<>()") != std::string::npos
        || text.find_first_not_of("0123456789", hash + 1) != std::string::npos)
        return std::string::npos;
    return hash;
}

bool isMainHeader(const std::string& line) { return line.size() > 2 && line.compare(line.size() - 2, 2, " *") == 0; }

// A line of an adopted object file with its object names renamed: a block's header (no longer
// the main one), a single reference "  name(Class#n)", a list element "    Class#n". Values
// ("  name<...>") stay as they are.
std::string renamedLine(const std::string& line, const std::map<std::string, std::string>& renamed)
{
    const std::string header = isMainHeader(line) ? line.substr(0, line.size() - 2) : line;
    if (auto found = renamed.find(header); found != renamed.end())
        return found->second;
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos)
        return line;
    if (auto found = renamed.find(line.substr(first)); found != renamed.end())
        return line.substr(0, first) + found->second;
    const size_t open = line.find('(');
    if (open != std::string::npos && line.back() == ')' && line.find('<') == std::string::npos) {
        const std::string target = line.substr(open + 1, line.size() - open - 2);
        if (auto found = renamed.find(target); found != renamed.end())
            return line.substr(0, open + 1) + found->second + ")";
    }
    return line;
}

// Writes blocks of a text object file, numbering instances per class.
class ObjectFileText {
public:
    // Opens a block and answers its reference text ("Class#n").
    std::string open(const std::string& className, bool main = false)
    {
        std::string reference = className + "#" + std::to_string(++m_counts[className]);
        m_text += reference + (main ? " *" : "") + "\r\n{\r\n";
        return reference;
    }
    void atom(const std::string& name, const std::string& value) { m_text += "  " + name + "<" + value + ">\r\n"; }
    void link(const std::string& name, const std::string& reference) { m_text += "  " + name + "(" + reference + ")\r\n"; }
    void list(const std::string& name, const std::vector<std::string>& references)
    {
        if (references.empty())
            return;
        m_text += "  " + name + "\r\n  (\r\n";
        for (const std::string& reference : references)
            m_text += "    " + reference + "\r\n";
        m_text += "  )\r\n";
    }
    void close() { m_text += "}\r\n\r\n"; }
    // Takes the blocks of another object file (as the engine writes one, numbering each class
    // from 1), renumbered after the blocks of their classes already written, and the references
    // between them likewise. Answers the reference of its main object, which is one no more.
    std::string adopt(const std::string& blocks)
    {
        std::vector<std::string> lines;
        std::istringstream in(blocks);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
        }
        std::map<std::string, std::string> renamed;
        std::map<std::string, int> base;
        std::string reference;
        for (const std::string& line : lines) {
            const bool main = isMainHeader(line);
            const std::string header = main ? line.substr(0, line.size() - 2) : line;
            const size_t hash = objectNameHash(header);
            if (hash == std::string::npos)
                continue;
            const std::string className = header.substr(0, hash);
            const auto known = base.try_emplace(className, m_counts[className]).first;
            const int number = known->second + std::atoi(header.c_str() + hash + 1);
            m_counts[className] = std::max(m_counts[className], number);
            renamed[header] = className + "#" + std::to_string(number);
            if (main)
                reference = renamed[header];
        }
        for (const std::string& line : lines)
            m_text += renamedLine(line, renamed) + "\r\n";
        return reference;
    }
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
    std::map<std::string, int> m_counts;
};

std::string writeNetList(ObjectFileText& file, const std::vector<StoredConnection>& connections)
{
    std::vector<std::string> references;
    for (const StoredConnection& connection : connections) {
        references.push_back(file.open("ConDef"));
        file.atom("viewId", connection.peerId);
        file.atom("from", connection.from);
        file.atom("to", connection.to);
        file.close();
    }
    std::string list = file.open("NetList");
    file.list("conDefs", references);
    file.close();
    return list;
}

uint64_t fnv1a(const std::string& text, uint64_t basis)
{
    uint64_t hash = basis;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

} // namespace

std::string presentationText(const PlugCompoRecord& record)
{
    ObjectFileText file;
    file.open("PlugObjPD", true);
    file.atom("id", record.id);
    file.atom("minimized", "0");
    file.atom("normalSize", std::to_string(record.width) + "," + std::to_string(record.height));
    file.atom("minimizedSize", "0,0");
    file.atom("nestedEdit", "0");
    file.atom("ownerName", record.layer);
    file.close();
    return file.text();
}

std::string storedText(const PlugCompoRecord& record)
{
    ObjectFileText file;
    const std::string projectData = record.projectData.empty() ? std::string() : file.adopt(record.projectData);
    std::vector<std::string> attributes;
    for (const StoredInput& input : record.inputs) {
        std::string token;
        if (!input.objectFile.empty()) {
            token = file.adopt(input.objectFile);
        } else {
            token = file.open(input.tokenClass);
            if (!input.tokenClass.empty() && input.tokenClass != "StatelessToken")
                file.atom("val", input.value);
            file.close();
        }
        attributes.push_back(file.open("Attrib"));
        file.atom("name", input.port);
        file.link("val", token);
        file.close();
    }
    std::string sequence = file.open("AttribSeq");
    file.list("elts", attributes);
    file.close();
    std::string inputList = writeNetList(file, record.inputNets);
    std::string outputList = writeNetList(file, record.outputNets);
    file.open("PlugObjSD", true);
    file.atom("typeName", record.processorType);
    if (!projectData.empty())
        file.link("projData", projectData);
    file.link("inAttribs", sequence);
    file.link("inNL", inputList);
    file.link("outNL", outputList);
    file.close();
    return file.text();
}

std::vector<uint8_t> plugCompoState(int32_t width, int32_t height, const std::string& presentation,
                                    const std::string& stored)
{
    auto store = std::make_shared<plat::VectorByteStore>();
    {
        plat::Archive archive(plat::createStreamOnStore(store).get(), plat::Archive::Mode::store);
        plat::PropertyExchange exchange(plat::PropertyExchange::Direction::save, &archive);
        uint32_t version = plugCompoPropertyVersion;
        exchange.exchangeVersion(version, plugCompoPropertyVersion);
        exchange.exchangeExtent(width, height, width, height);
        uint32_t stockMask = 0;
        exchange.exchangeStockMask(stockMask, 0);
        std::string texts[] = {presentation, stored, std::string(), std::string()};
        for (std::string& text : texts)
            exchange.exchangeText(text, "");
        archive.close();
    }
    return store->bytes();
}

std::string stableViewId(const std::string& seed)
{
    uint64_t halves[2] = {fnv1a(seed, 0xCBF29CE484222325ull), fnv1a(seed, 0x84222325CBF29CE4ull)};
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        uint8_t byte = uint8_t(halves[i / 8] >> (8 * (i % 8)));
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

} // namespace vn::teskpack
