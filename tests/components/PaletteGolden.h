// The golden palette rows of a component family: every row (category, type name, description)
// in palette order, as one unbroken block of the engine manager's processor types, with no
// property type and no instance limits.
#pragma once

#include "core/Vandrel.h"

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>
#include <vector>

namespace component_test {

struct GoldenRow {
    const char* category;
    const char* type;
    const char* description;
};

inline std::string paletteLine(const char* category, const char* type, const char* description)
{
    return std::string(category) + " | " + type + " | " + description;
}

inline void expectPaletteBlock(std::span<const GoldenRow> golden)
{
    std::set<std::string> ours;
    std::vector<std::string> expected;
    for (const GoldenRow& row : golden) {
        ours.insert(row.type);
        expected.push_back(paletteLine(row.category, row.type, row.description));
    }
    vn::Ref<vn::TypeSequence> palette = vn::getVandrel()->plugObjTypes();
    std::vector<std::string> found;
    int first = 0;
    int last = 0;
    for (int position = 1; position <= palette->size(); ++position) {
        vn::Ref<vn::TypeRef> entry = palette->at(position);
        if (!ours.count(entry->typeName().c_str()))
            continue;
        found.push_back(paletteLine(entry->category().c_str(), entry->typeName().c_str(), entry->description().c_str()));
        EXPECT_EQ(entry->propertyType(), nullptr);
        EXPECT_EQ(entry->maxInstances(), -1);
        EXPECT_EQ(entry->maxInstancesPerScreen(), -1);
        first = first ? first : position;
        last = position;
    }
    EXPECT_EQ(found, expected);
    // One block: nothing of another family among the rows.
    EXPECT_EQ(last - first + 1, static_cast<int>(expected.size()));
}

} // namespace component_test
