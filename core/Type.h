// Type records and the object manager. Every class X declares its record with VN_OBJ(X): a
// nested X::LocalType (a ConcreteType named exactly "X") whose instance() makes and registers
// the one record on first call; a static initialiser calls it, so every class is registered by
// name before main. The object manager ZDKManager is made by the first record and never freed;
// it finds types and creates objects by name, and is the single allocation point of objects.
#pragma once

#include "core/Reference.h"
#include "core/SmallObjectAllocator.h"
#include "core/Str.h"

#include <map>
#include <mutex>
#include <string>
#include <type_traits>

namespace vn {

class Type {
public:
    virtual ~Type();
    virtual const char* name() const = 0;
    virtual bool isConcrete() const = 0;
    virtual int instanceCount() const = 0;
    virtual Obj* firstInstance() const = 0;
    virtual Obj* nextInstance(const Obj* instance) const = 0;
    // The n-th live instance, 1-based, oldest first; null for n < 1 or beyond the count.
    virtual Obj* instanceAt(int n) const = 0;
    // 1-based position among the live instances; -1 when not among them.
    virtual int indexOfInstance(const Obj* instance) const = 0;
    // A new instance, constructed, ended and added to the instances, unheld (hold it in a Ref
    // at once); null for an abstract record.
    virtual Obj* create() = 0;
    // Whether the object is of this class or of one derived from it (a record that does not
    // know its class answers for that very class only); false for null.
    virtual bool includes(const Obj* object) const;
};

class ConcreteType : public Type {
public:
    // Keeps the name pointer (a static text) and registers under it with the object manager.
    explicit ConcreteType(const char* name);

    const char* name() const override { return m_name; }
    int instanceCount() const override;   // counted by walking
    Obj* firstInstance() const override;
    Obj* nextInstance(const Obj* instance) const override;
    Obj* instanceAt(int n) const override;
    // A value token of this very class that is not listed yet (see addInstance) joins the ring
    // here, the first time it is looked up, so that it has a number (the inspector names it
    // and finds it again by that name).
    int indexOfInstance(const Obj* instance) const override;

    // Links the object into the ring of live instances (creation order); it leaves the ring
    // when it is deleted. An object without reference attributes of a class that does not list
    // such objects (value tokens, made and let go at every delivery) is not linked here.
    void addInstance(Obj* object);

protected:
    void setListsLeaves(bool lists) { m_listsLeaves = lists; }

private:
    static Obj* objectOf(DRNode* node);
    // Links the object last; under the objects lock.
    void linkInstance(Obj* object);

    const char* m_name;
    DRNode m_instances;   // oldest first
    bool m_listsLeaves = true;
};

// The record of class X: creates with X's default constructor when X is concrete and has one
// (and the class did not declare its record abstract).
template <class X, bool Creatable = true>
class ConcreteTypeOf : public ConcreteType {
public:
    explicit ConcreteTypeOf(const char* name) : ConcreteType(name) { setListsLeaves(X::listsLeafInstances); }
    bool isConcrete() const override { return canCreate(); }
    bool includes(const Obj* object) const override { return dynamic_cast<const X*>(object) != nullptr; }
    Obj* create() override
    {
        if constexpr (canCreate()) {
            X* object = new X();
            Obj* base = static_cast<Obj*>(object);
            Obj::endConstruction(base);
            addInstance(base);
            return base;
        } else {
            return nullptr;
        }
    }

private:
    static constexpr bool canCreate()
    {
        if constexpr (Creatable)
            return !std::is_abstract_v<X> && std::is_default_constructible_v<X>;
        else
            return false;
    }
};

class ZDKManager {
public:
    // The manager, made on first call, never freed.
    static ZDKManager* instance();
    // The manager when it exists, else null.
    static ZDKManager* existing();

    int version() const { return 110; }

    // Registers a record under its name; a second record of the same name is ignored.
    void registerType(Type* type);
    Type* findType(const char* name) const;

    // Small objects come from the per-thread free lists of the small-object allocator, which
    // needs no state of the manager (called straight from Obj's operators).
    static void* allocate(std::size_t size) { return smallobj::allocate(size); }
    static void deallocate(void* memory, std::size_t size) { smallobj::deallocate(memory, size); }

    // Guards the rings of live instances.
    std::mutex& objectsLock() { return m_objectsLock; }

    // The live instances of every registered class that has any, by class name (a census for
    // soak runs and leak hunts; it walks every ring, so it is not for hot paths).
    std::map<std::string, int> liveInstanceCounts() const;

private:
    ZDKManager() = default;

    mutable std::mutex m_registryLock;
    std::map<std::string, Type*, std::less<>> m_registry;
    std::mutex m_objectsLock;
};

// The record registered under exactly that name; null when none or no object manager exists.
Type* findType(const char* name);
// A new instance of the type registered under that name; empty when none (or abstract).
Ref<Obj> createObjOfType(const char* name);
// True when the object manager exists and reports version 110.
bool zdkManagerReady();

// Creates a T by code: allocate, construct with the arguments, hold, end construction, add to
// T's record.
template <class T, class... Args>
Ref<T> makeObj(Args&&... args)
{
    T* object = new T(std::forward<Args>(args)...);
    // Taken while the compiler still knows the virtual table just written, so that the offset
    // of the virtual base is a constant rather than a load through the object.
    Obj* base = static_cast<Obj*>(object);
    Ref<T> held(object);
    Obj::endConstruction(base);
    // A value token (a class that does not list its leaves) usually holds no reference
    // attribute: then addInstance would link nothing, and the call is left out.
    if (T::listsLeafInstances || base->referencedAttributes().isLinked())
        T::LocalType::instance()->addInstance(base);
    return held;
}

// A Ref<T> whose default constructor makes a new T (used for new empty sequences).
template <class T>
class CreatingRef : public Ref<T> {
public:
    CreatingRef() : Ref<T>(makeObj<T>()) {}
    using Ref<T>::operator=;
};

} // namespace vn

// Declares the record of class X in its body: X::LocalType, its registration at start-up, and
// X::getType. Leaves the access at public. VN_ABSTRACT_OBJ declares a record that answers false
// to isConcrete and creates nothing, for classes that are written but never read back.
#define VN_OBJ(X) VN_OBJ_RECORD_(X, true)
#define VN_ABSTRACT_OBJ(X) VN_OBJ_RECORD_(X, false)

#define VN_OBJ_RECORD_(X, creatable)                                                       \
public:                                                                                    \
    struct LocalType final : ::vn::ConcreteTypeOf<X, creatable> {                          \
        LocalType() : ::vn::ConcreteTypeOf<X, creatable>(#X) {}                            \
        static LocalType* instance()                                                       \
        {                                                                                  \
            static LocalType* const s_record = new LocalType();                            \
            return s_record;                                                               \
        }                                                                                  \
    };                                                                                     \
    ::vn::Type* getType() const override { return LocalType::instance(); }                 \
                                                                                           \
private:                                                                                   \
    static inline ::vn::Type* const s_localTypeRegistration = LocalType::instance();       \
                                                                                           \
public:
