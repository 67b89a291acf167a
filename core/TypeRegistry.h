// The palette and token-type catalogues. A TypeRef is one entry: a type record, its palette
// category and description, and three values (for a token type the record of its default,
// editable token class; the instance limits on all work screens together and on one work
// screen, -1 for none). A TypeSequence keeps entries in registration order with an index by
// type name. TypeCatalogue holds the two sequences the engine keeps (processor types and token
// types) and the set of palette categories; the engine manager serves them from it.
// TypeRegistrar is the static object through which each class enters a sequence at start-up.
#pragma once

#include "core/Links.h"
#include "core/Str.h"
#include "core/Type.h"

#include <map>
#include <vector>

namespace vn {

class TypeRef : public virtual Obj {
    VN_OBJ(TypeRef)
    TypeRef() = default;
    TypeRef(Type* type, const Str& category, const Str& description, Type* propertyType, int maxInstances,
            int maxInstancesPerScreen);

    Type* type() const { return m_type; }
    const Str& category() const { return m_category; }
    const Str& description() const { return m_description; }
    // For a token type: the record of its default (editable) token class; null for processors.
    Type* propertyType() const { return m_propertyType; }
    int maxInstances() const { return m_maxInstances; }
    int maxInstancesPerScreen() const { return m_maxInstancesPerScreen; }
    Str typeName() const { return m_type ? Str(m_type->name()) : Str(); }

private:
    Type* m_type = nullptr;
    Str m_category;
    Str m_description;
    Type* m_propertyType = nullptr;
    int m_maxInstances = -1;
    int m_maxInstancesPerScreen = -1;
};

class TypeSequence : public virtual Obj {
    VN_OBJ(TypeSequence)
    VN_LINKS(TypeRef, elts);

    // Appends the entry and indexes it by its type's name (the first entry of a name stays
    // the one found).
    void append(const Ref<TypeRef>& entry);
    int size() const;
    // The type name of the entry at a 1-based position; "" out of range.
    void typeNameAt(int position, Str& out) const;
    Ref<TypeRef> at(int position) const { return elts.at(position); }
    // The entry of that type name; empty when none.
    Ref<TypeRef> find(const Str& typeName) const;

private:
    std::map<Str, TypeRef*> m_index;
    int m_size = 0;
};

// A palette category: its text.
class Category : public virtual Obj {
    VN_OBJ(Category)
    Category() = default;
    explicit Category(const Str& name) : m_name(name) {}
    const Str& name() const { return m_name; }

private:
    Str m_name;
};

class TypeCatalogue {
public:
    // The process's catalogue, made on first call, never freed.
    static TypeCatalogue& instance();
    // A catalogue apart from the process's one (a test's own, which leaves no category behind).
    TypeCatalogue();

    Ref<TypeSequence> plugObjTypes() const { return m_plugObjTypes; }
    Ref<TypeSequence> getTokenTypes() const { return m_tokenTypes; }
    // The category of that text (byte-wise, blanks included), made when new.
    Ref<Category> getCategory(const Str& name);
    // The categories in order of first registration.
    const std::vector<Ref<Category>>& categories() const { return m_categories; }

private:
    Ref<TypeSequence> m_plugObjTypes;
    Ref<TypeSequence> m_tokenTypes;
    std::vector<Ref<Category>> m_categories;
};

// One static object per registered class: asks the catalogue for the category (none for token
// types, which pass no catalogue), then appends a new entry to the sequence. An empty sequence
// raises ConcreteUndefinedExcep. The entry stays when the registrar is destroyed.
class TypeRegistrar {
public:
    TypeRegistrar(TypeCatalogue* catalogue, const Ref<TypeSequence>& sequence, Type* type, const Str& category,
                  const Str& description, Type* propertyType, int maxInstances, int maxInstancesPerScreen);
};

} // namespace vn
