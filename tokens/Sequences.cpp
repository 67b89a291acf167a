#include "tokens/Sequences.h"

#include "core/Exceptions.h"

#include <vector>

namespace vn {

namespace {

// Rebuilds a list with a new first element: the list keeps its elements while they are moved.
template <class Elt, class List>
void prependElement(List& list, const Ref<Elt>& first)
{
    std::vector<Ref<Elt>> kept;
    for (Elt* element : list)
        kept.emplace_back(element);
    list.removeAll();
    list.append(first);
    for (const Ref<Elt>& element : kept)
        list.append(element);
}

} // namespace

void TextSequence::append(const Str& text) { elts.append(makeObj<TextElt>(text)); }

void TextSequence::prepend(const Str& text) { prependElement<TextElt>(elts, makeObj<TextElt>(text)); }

bool TextSequence::includes(const Str& text) const
{
    for (TextElt* element : elts)
        if (element->str.get() == text)
            return true;
    return false;
}

bool TextSequence::equals(const Ref<TextSequence>& other) const
{
    TextSequence* that = other.supplierOrThrow();
    if (size() != that->size())
        return false;
    auto mine = elts.begin();
    for (TextElt* element : that->elts) {
        if ((*mine)->str.get() != element->str.get())
            return false;
        ++mine;
    }
    return true;
}

bool TextSequence::includesAll(const Ref<TextSequence>& other) const
{
    for (TextElt* element : other.supplierOrThrow()->elts)
        if (!includes(element->str.get()))
            return false;
    return true;
}

Str TextSequence::textAt(int position) const
{
    Ref<TextElt> element = elts.at(position);
    return element ? element->str.get() : Str();
}

void BooleanSequence::append(bool value) { elts.append(makeObj<BoolElt>(value)); }

void BooleanSequence::prepend(bool value) { prependElement<BoolElt>(elts, makeObj<BoolElt>(value)); }

bool BooleanSequence::includes(bool value) const
{
    for (BoolElt* element : elts)
        if (element->val.get() == value)
            return true;
    return false;
}

bool BooleanSequence::equals(const Ref<BooleanSequence>& other) const
{
    BooleanSequence* that = other.supplierOrThrow();
    if (size() != that->size())
        return false;
    auto mine = elts.begin();
    for (BoolElt* element : that->elts) {
        if ((*mine)->val.get() != element->val.get())
            return false;
        ++mine;
    }
    return true;
}

bool BooleanSequence::valueAt(int position) const
{
    Ref<BoolElt> element = elts.at(position);
    return element && element->val.get();
}

} // namespace vn
