#include "core/ObjectFile.h"

#include "core/Attribute.h"
#include "core/Collection.h"
#include "core/FatalLog.h"
#include "core/Type.h"
#include "platform/sys/File.h"

#include <cstdint>
#include <istream>
#include <iterator>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

namespace vn {

namespace {

// ---------------------------------------------------------------------------------------------
// Writing

void appendSuppliers(Obj* object, std::vector<Obj*>& out)
{
    forEachAttribute<ReferencedAttribute>(object->referencedAttributes(), [&](ReferencedAttribute* attribute) {
        if (MultipleRefAttrib* list = attribute->asList()) {
            for (ElementSupplier* element = list->firstElement(); element; element = element->nextElement())
                if (Obj* supplier = element->getSupplierObj())
                    out.push_back(supplier);
        } else if (Obj* supplier = attribute->asSingle()->getSupplierObj()) {
            out.push_back(supplier);
        }
    });
}

// Calls visit(Obj*) on every object the root reaches, each once, in post-order. Follows the
// reference attributes of every object when followAll, else only of those that follow
// references. An explicit stack: a long chain costs no call depth.
template <class Visit>
void walkPostOrder(Obj* root, bool followAll, Visit&& visit)
{
    struct Frame {
        Obj* object;
        std::vector<Obj*> suppliers;
        size_t next = 0;
    };
    VisitMarks marks;
    std::vector<Frame> stack;
    auto enter = [&](Obj* object) {
        marks.mark(object);
        Frame frame{object, {}, 0};
        if (followAll || object->followReferences())
            appendSuppliers(object, frame.suppliers);
        stack.push_back(std::move(frame));
    };
    enter(root);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next < top.suppliers.size()) {
            Obj* supplier = top.suppliers[top.next++];
            if (!marks.isMarked(supplier))
                enter(supplier);   // may move the frames: top is not used after this
        } else {
            Obj* object = top.object;
            stack.pop_back();
            visit(object, marks);
        }
    }
}

void appendObjectName(std::string& out, Obj* object)
{
    out += object->getType()->name();
    out += '#';
    out += std::to_string(object->instanceNumber());
}

void writeBlock(std::string& out, Obj* object, bool isMain)
{
    appendObjectName(out, object);
    out += isMain ? " *\n{\n" : "\n{\n";
    forEachAttribute<AtomicAttribute>(object->atomicAttributes(), [&](AtomicAttribute* attribute) {
        Str text = attribute->toText();
        out += "  ";
        out += attribute->name();
        out += '<';
        out.append(text.c_str(), static_cast<size_t>(text.length()));
        out += ">\n";
    });
    if (object->followReferences()) {
        forEachAttribute<ReferencedAttribute>(object->referencedAttributes(), [&](ReferencedAttribute* attribute) {
            if (MultipleRefAttrib* list = attribute->asList()) {
                if (list->isEmpty())
                    return;
                out += "  ";
                out += attribute->name();
                out += "\n  (\n";
                for (ElementSupplier* element = list->firstElement(); element; element = element->nextElement()) {
                    if (Obj* supplier = element->getSupplierObj()) {
                        out += "    ";
                        appendObjectName(out, supplier);
                        out += '\n';
                    }
                }
                out += "  )\n";
            } else if (Obj* supplier = attribute->asSingle()->getSupplierObj()) {
                out += "  ";
                out += attribute->name();
                out += '(';
                appendObjectName(out, supplier);
                out += ")\n";
            }
        });
    }
    out += "}\n\n";
}

// Writes the text with CR LF line ends, as the engine's text files have them.
void writeWithCrLf(std::ostream& out, const std::string& text)
{
    const std::string converted = plat::withCrLfLineEnds(text);
    out.write(converted.data(), static_cast<std::streamsize>(converted.size()));
}

// ---------------------------------------------------------------------------------------------
// Reading

bool isIdentifierStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isIdentifierChar(char c) { return isIdentifierStart(c) || (c >= '0' && c <= '9'); }

std::string_view trimmed(std::string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t' || text[begin] == '\r'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r'))
        --end;
    return text.substr(begin, end - begin);
}

// An instance number: decimal digits, 0 to objectFileLargestInstanceNumber; -1 for anything
// else. Leading zeros are taken.
int32_t parseInstanceNumber(std::string_view text)
{
    if (text.empty())
        return -1;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
        if (value > objectFileLargestInstanceNumber)
            return -1;
    }
    return static_cast<int32_t>(value);
}

// "Class#n" -> class name and number text; false when there is no "#" or no class name.
bool splitObjectName(std::string_view text, std::string_view& className, std::string_view& numberText)
{
    size_t hash = text.find('#');
    if (hash == std::string_view::npos || hash == 0)
        return false;
    className = text.substr(0, hash);
    numberText = text.substr(hash + 1);
    return className.find_first_of(" \t") == std::string_view::npos;
}

// One entry line of a block body: "  name<...", "  name(...)" or "  name".
enum class EntryKind { None, Atomic, Single, List };

struct Entry {
    EntryKind kind = EntryKind::None;
    std::string_view name;
    std::string_view rest;   // after "<" or "(" (the line's remainder)
};

Entry parseEntry(std::string_view line)
{
    Entry entry;
    size_t at = 0;
    while (at < line.size() && line[at] == ' ')
        ++at;
    if (at >= line.size() || !isIdentifierStart(line[at]))
        return entry;
    size_t begin = at;
    while (at < line.size() && isIdentifierChar(line[at]))
        ++at;
    entry.name = line.substr(begin, at - begin);
    if (at < line.size() && line[at] == '<') {
        entry.kind = EntryKind::Atomic;
        entry.rest = line.substr(at + 1);
    } else if (at < line.size() && line[at] == '(') {
        entry.kind = EntryKind::Single;
        entry.rest = line.substr(at + 1);
    } else if (trimmed(line.substr(at)).empty()) {
        entry.kind = EntryKind::List;
    }
    return entry;
}

struct PendingReference {
    ReferencedAttribute* attribute;
    std::string className;
    std::string numberText;
};

class ObjectFileReader {
public:
    explicit ObjectFileReader(std::string_view text) { splitLines(text); }

    Ref<Obj> read()
    {
        size_t at = 0;
        while (at < m_lines.size())
            at = readBlock(at);
        resolveReferences();
        for (size_t i = 0; i < m_created.size(); ++i) {
            Obj* object = m_created[i].get();
            if (!object)
                continue;
            try {
                object->afterLoad();
            } catch (...) {
                fatalLog(("loadObj : afterLoad failed " + m_createdNames[i]).c_str());
            }
        }
        return m_main;   // the other objects go with m_created unless the main object keeps them
    }

private:
    // Lines without their ends; CR LF and LF both end a line.
    void splitLines(std::string_view text)
    {
        size_t begin = 0;
        while (begin < text.size()) {
            size_t end = text.find('\n', begin);
            if (end == std::string_view::npos)
                end = text.size();
            size_t cut = end;
            if (cut > begin && text[cut - 1] == '\r')
                --cut;
            m_lines.push_back(text.substr(begin, cut - begin));
            begin = end + 1;
        }
    }

    // Reads the block starting at line at (or skips one line that starts none); answers the
    // line after it.
    size_t readBlock(size_t at)
    {
        std::string_view header = trimmed(m_lines[at]);
        if (header.empty())
            return at + 1;
        bool isMain = false;
        if (header.size() >= 2 && header.substr(header.size() - 2) == " *") {
            isMain = true;
            header = trimmed(header.substr(0, header.size() - 2));
        }
        std::string_view className;
        std::string_view numberText;
        if (!splitObjectName(header, className, numberText) || at + 1 >= m_lines.size() ||
            trimmed(m_lines[at + 1]) != "{")
            return at + 1;   // not a block: dropped
        size_t bodyBegin = at + 2;
        size_t bodyEnd = bodyBegin;
        while (bodyEnd < m_lines.size() && trimmed(m_lines[bodyEnd]) != "}")
            ++bodyEnd;
        size_t next = bodyEnd < m_lines.size() ? bodyEnd + 1 : bodyEnd;

        std::string name(header);
        Obj* object = createObject(className, numberText, name, isMain);
        if (object)
            readBody(object, bodyBegin, bodyEnd);
        return next;
    }

    Obj* createObject(std::string_view className, std::string_view numberText, const std::string& name, bool isMain)
    {
        if (isMain && m_mainDeclared) {
            fatalLog(("loadObj : second main object " + name).c_str());
            isMain = false;
        }
        if (isMain)
            m_mainDeclared = true;
        std::string classText(className);
        Type* type = findType(classText.c_str());
        if (!type) {
            fatalLog(("loadObj : unknown class " + classText).c_str());
            return nullptr;
        }
        int32_t number = parseInstanceNumber(numberText);
        if (number < 0 || m_slots.count({type, number})) {
            fatalLog(("loadObj : invalid instance number " + name).c_str());
            return nullptr;
        }
        Obj* object = nullptr;
        try {
            object = type->create();   // null for an abstract record
        } catch (...) {
            object = nullptr;
        }
        if (!object)
            return nullptr;
        m_created.emplace_back(object);
        m_createdNames.push_back(name);
        m_slots[{type, number}] = object;
        if (isMain)
            m_main = object;
        return object;
    }

    // Whether a line starts an entry of this object (a value stops before it).
    static bool startsEntry(Obj* object, std::string_view line, bool valueClosed)
    {
        Entry entry = parseEntry(line);
        if (entry.kind == EntryKind::None || line.substr(0, 2) != "  " || line.size() < 3 || line[2] == ' ')
            return false;
        std::string name(entry.name);
        bool known = entry.kind == EntryKind::Atomic ? object->findAtomicAttribute(name.c_str()) != nullptr
                                                     : object->findReferencedAttribute(name.c_str()) != nullptr;
        return known || valueClosed;
    }

    void readBody(Obj* object, size_t at, size_t end)
    {
        while (at < end) {
            std::string_view line = m_lines[at];
            Entry entry = parseEntry(line);
            ++at;
            switch (entry.kind) {
            case EntryKind::Atomic: {
                // The value runs over the following lines until one starts another entry; it
                // ends at the last ">".
                std::string value(entry.rest);
                while (at < end && !startsEntry(object, m_lines[at], !value.empty() && value.back() == '>')) {
                    value += '\n';
                    value.append(m_lines[at]);
                    ++at;
                }
                size_t close = value.rfind('>');
                if (close == std::string::npos || close > static_cast<size_t>(INT32_MAX))
                    break;   // syntax error (or a value no text can hold): dropped
                std::string name(entry.name);
                if (AtomicAttribute* attribute = object->findAtomicAttribute(name.c_str()))
                    attribute->setFromText(Str(value.data(), static_cast<int>(close)));
                break;
            }
            case EntryKind::Single: {
                size_t close = entry.rest.find(')');
                if (close != std::string_view::npos)
                    addPending(object, entry.name, trimmed(entry.rest.substr(0, close)));
                break;
            }
            case EntryKind::List: {
                if (at >= end || trimmed(m_lines[at]) != "(")
                    break;   // syntax error: dropped
                ++at;
                while (at < end && trimmed(m_lines[at]) != ")") {
                    addPending(object, entry.name, trimmed(m_lines[at]));
                    ++at;
                }
                if (at < end)
                    ++at;   // the ")"
                break;
            }
            case EntryKind::None:
                break;   // syntax error: dropped
            }
        }
    }

    void addPending(Obj* object, std::string_view attributeName, std::string_view target)
    {
        std::string name(attributeName);
        ReferencedAttribute* attribute = object->findReferencedAttribute(name.c_str());
        std::string_view className;
        std::string_view numberText;
        if (!attribute || !splitObjectName(target, className, numberText))
            return;
        m_pending.push_back({attribute, std::string(className), std::string(numberText)});
    }

    void resolveReferences()
    {
        for (const PendingReference& pending : m_pending) {
            Type* type = findType(pending.className.c_str());
            int32_t number = parseInstanceNumber(pending.numberText);
            auto found = m_slots.find({type, number});
            if (!type || number < 0 || found == m_slots.end())
                continue;   // an object the file does not declare: dropped
            pending.attribute->addSupplier(found->second);
        }
    }

    std::vector<std::string_view> m_lines;
    std::vector<Ref<Obj>> m_created;   // holds every object until the file is read
    std::vector<std::string> m_createdNames;
    std::map<std::pair<Type*, int32_t>, Obj*> m_slots;
    std::vector<PendingReference> m_pending;
    Ref<Obj> m_main;
    bool m_mainDeclared = false;
};

} // namespace

void saveObj(const Ref<Obj>& root, std::ostream& out)
{
    Obj* main = root.get();
    if (!main || !ZDKManager::existing())
        return;
    // Numbers first, over everything the attributes reach, so that an object reached only
    // through one that does not follow references still has a number.
    walkPostOrder(main, true, [](Obj* object, VisitMarks& marks) { object->numberInstance(marks); });
    std::string text;
    walkPostOrder(main, false, [&](Obj* object, VisitMarks&) { writeBlock(text, object, object == main); });
    writeWithCrLf(out, text);
}

Ref<Obj> loadObj(std::istream& in)
{
    if (!ZDKManager::existing())
        return Ref<Obj>();
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ObjectFileReader reader(text);
    return reader.read();
}

std::vector<Str> dumpObjectLines(const Ref<Obj>& root)
{
    std::vector<Str> lines;
    if (!root)
        return lines;
    std::ostringstream stream;
    saveObj(root, stream);
    // Read back as a 10,000-byte line buffer reads: at most 9,999 characters at a time, the
    // line end (CR LF read as one) not kept.
    std::string text = stream.str();
    std::string normal;
    normal.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            normal += text[i];
    constexpr size_t bufferChars = 9999;
    size_t at = 0;
    while (at < normal.size()) {
        size_t lineEnd = normal.find('\n', at);
        size_t available = (lineEnd == std::string::npos ? normal.size() : lineEnd) - at;
        if (available >= bufferChars) {
            lines.emplace_back(normal.data() + at, static_cast<int>(bufferChars));
            at += bufferChars;
        } else {
            lines.emplace_back(normal.data() + at, static_cast<int>(available));
            at += available + 1;
        }
    }
    return lines;
}

} // namespace vn
