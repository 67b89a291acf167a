// The golden palette rows of a component family: every row (category, type name, description)
// in palette order, as one unbroken block of the engine manager's processor types, with no
// property type and the instance limits of the row (none unless it gives them); and the port
// lines of a processor, to compare with the ports a family's classes declare.
#pragma once

#include "core/InputPort.h"
#include "core/OutputPort.h"
#include "core/Vandrel.h"

#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>
#include <vector>

namespace component_test {

struct GoldenRow {
    const char* category;
    const char* type;
    const char* description;
    int maxInstances = -1;
    int maxInstancesPerScreen = -1;
};

inline std::string paletteLine(const char* category, const char* type, const char* description)
{
    return std::string(category) + " | " + type + " | " + description;
}

inline void expectPaletteBlock(std::span<const GoldenRow> golden)
{
    std::map<std::string, const GoldenRow*> ours;
    std::vector<std::string> expected;
    for (const GoldenRow& row : golden) {
        ours[row.type] = &row;
        expected.push_back(paletteLine(row.category, row.type, row.description));
    }
    vn::Ref<vn::TypeSequence> palette = vn::getVandrel()->plugObjTypes();
    std::vector<std::string> found;
    int first = 0;
    int last = 0;
    for (int position = 1; position <= palette->size(); ++position) {
        vn::Ref<vn::TypeRef> entry = palette->at(position);
        auto row = ours.find(entry->typeName().c_str());
        if (row == ours.end())
            continue;
        found.push_back(paletteLine(entry->category().c_str(), entry->typeName().c_str(), entry->description().c_str()));
        EXPECT_EQ(entry->propertyType(), nullptr);
        EXPECT_EQ(entry->maxInstances(), row->second->maxInstances) << row->first;
        EXPECT_EQ(entry->maxInstancesPerScreen(), row->second->maxInstancesPerScreen) << row->first;
        first = first ? first : position;
        last = position;
    }
    EXPECT_EQ(found, expected);
    // One block: nothing of another family among the rows.
    EXPECT_EQ(last - first + 1, static_cast<int>(expected.size()));
}

// "in NAME:TYPE" (data) or "in NAME:TYPE (event)", then the outputs alike, in port order.
inline std::vector<std::string> portsOf(vn::Processor& processor)
{
    std::vector<std::string> out;
    auto line = [](const char* direction, vn::Port& port) {
        return std::string(direction) + " " + port.getName().c_str() + ":" + port.tokenType->typeName().c_str() +
               (port.isDataFlow() ? "" : " (event)");
    };
    for (vn::InputPort* input : processor.inputs)
        out.push_back(line("in", *input));
    for (vn::OutputPort* output : processor.outputs)
        out.push_back(line("out", *output));
    return out;
}

} // namespace component_test
