#include "core/TypeRegistry.h"

#include "core/Exceptions.h"

namespace vn {

TypeRef::TypeRef(Type* type, const Str& category, const Str& description, Type* propertyType, int maxInstances,
                 int maxInstancesPerScreen)
    : m_type(type), m_category(category), m_description(description), m_propertyType(propertyType),
      m_maxInstances(maxInstances), m_maxInstancesPerScreen(maxInstancesPerScreen)
{
}

void TypeSequence::append(const Ref<TypeRef>& entry)
{
    if (!entry)
        return;
    elts.append(entry);
    ++m_size;
    m_index.emplace(entry->typeName(), entry.get());
}

int TypeSequence::size() const { return m_size; }

void TypeSequence::typeNameAt(int position, Str& out) const
{
    Ref<TypeRef> entry = elts.at(position);
    out = entry ? entry->typeName() : Str();
}

Ref<TypeRef> TypeSequence::find(const Str& typeName) const
{
    auto found = m_index.find(typeName);
    return Ref<TypeRef>(found == m_index.end() ? nullptr : found->second);
}

TypeCatalogue& TypeCatalogue::instance()
{
    static TypeCatalogue* const s_catalogue = new TypeCatalogue();
    return *s_catalogue;
}

TypeCatalogue::TypeCatalogue() : m_plugObjTypes(makeObj<TypeSequence>()), m_tokenTypes(makeObj<TypeSequence>()) {}

Ref<Category> TypeCatalogue::getCategory(const Str& name)
{
    for (const Ref<Category>& category : m_categories)
        if (category->name() == name)
            return category;
    m_categories.push_back(makeObj<Category>(name));
    return m_categories.back();
}

TypeRegistrar::TypeRegistrar(TypeCatalogue* catalogue, const Ref<TypeSequence>& sequence, Type* type,
                             const Str& category, const Str& description, Type* propertyType, int maxInstances,
                             int maxInstancesPerScreen)
{
    if (catalogue)
        catalogue->getCategory(category);
    if (!sequence)
        throwUndefined("TypeSequence");
    sequence->append(makeObj<TypeRef>(type, category, description, propertyType, maxInstances, maxInstancesPerScreen));
}

} // namespace vn
