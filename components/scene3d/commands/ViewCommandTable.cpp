#include "components/scene3d/commands/ViewCommandTable.h"

#include "components/scene3d/commands/ViewCommands.h"

#include <array>
#include <iterator>

namespace vn {

namespace {

// What a class of a kind fixes: a vector (a rate, an attitude), a number (a speed, a factor, an
// axis, an angle), a flag (top corner, objects below too) or a step class's name (none: clear).
struct Argument {
    Vect3 vector{0, 0, 0};
    float number = 0;
    bool flag = false;
    const char* stepClass = nullptr;
};

class ArgumentClassType;

// Makes a new object of the class: the kind's base built with the row's argument.
using MakeCommand = Obj* (*)(ArgumentClassType* record, const Argument& argument);

// One class of the table: its name, and either its own record (a class declared in
// ViewCommands.h) or its kind and argument.
struct Row {
    const char* name;
    Type* (*ownRecord)();
    MakeCommand make;
    Argument argument;
};

// An object of a kind, answering the record of its class.
template <class Base>
class ArgumentClass final : public Base {
public:
    template <class... Arguments>
    explicit ArgumentClass(Type* record, Arguments... arguments) : Base(arguments...), m_record(record)
    {
    }
    Type* getType() const override { return m_record; }

private:
    Type* m_record;
};

class ArgumentClassType final : public ConcreteType {
public:
    explicit ArgumentClassType(const Row& row) : ConcreteType(row.name), m_row(row) {}

    bool isConcrete() const override { return true; }
    Obj* create() override
    {
        Obj* object = m_row.make(this, m_row.argument);
        Obj::endConstruction(object);
        addInstance(object);
        return object;
    }

private:
    const Row& m_row;
};

Obj* rotater(ArgumentClassType* record, const Argument& a) { return new ArgumentClass<StdRotater>(record, a.vector); }
Obj* spinner(ArgumentClassType* record, const Argument& a) { return new ArgumentClass<StdSpinner>(record, a.number); }
Obj* mover(ArgumentClassType* record, const Argument& a) { return new ArgumentClass<StdMover>(record, a.number); }
Obj* setRotater(ArgumentClassType* record, const Argument& a)
{
    return new ArgumentClass<SetRotaterCmd>(record, a.stepClass);
}
Obj* setMover(ArgumentClassType* record, const Argument& a) { return new ArgumentClass<SetMoverCmd>(record, a.stepClass); }
Obj* scaleSpeed(ArgumentClassType* record, const Argument& a)
{
    return new ArgumentClass<ScaleSpeedCmd>(record, a.number);
}
Obj* setAxis(ArgumentClassType* record, const Argument& a)
{
    return new ArgumentClass<SetActAxisCmd>(record, uint8_t(a.number));
}
Obj* piViewPoint(ArgumentClassType* record, const Argument& a)
{
    return new ArgumentClass<SetPiViewPointCmd>(record, a.vector);
}
Obj* cornerViewPoint(ArgumentClassType* record, const Argument& a)
{
    return new ArgumentClass<CornerViewPointCmd>(record, a.number, a.flag);
}
Obj* takeObjectOut(ArgumentClassType* record, const Argument& a)
{
    return new ArgumentClass<TakeObjectOutCmd>(record, a.flag);
}

template <class X>
Type* recordOf()
{
    return X::LocalType::instance();
}

#define VN_OWN_CLASS(X) {#X, &recordOf<X>, nullptr, {}}

constexpr float kHalfPi = 1.57079637f;

// Every class in its order of registration.
const Row kRows[] = {
    VN_OWN_CLASS(TogglePerspOrtho),
    VN_OWN_CLASS(ToggleFullScreen),
    VN_OWN_CLASS(ToggleIBRCmd),
    VN_OWN_CLASS(ClearLog),
    {"LeftRotater", nullptr, rotater, {.vector = {1, 0, 0}}},
    {"RightRotater", nullptr, rotater, {.vector = {-1, 0, 0}}},
    {"DownRotater", nullptr, rotater, {.vector = {0, 1, 0}}},
    {"UpRotater", nullptr, rotater, {.vector = {0, -1, 0}}},
    {"ForwardMover", nullptr, mover, {.number = 1.0f}},
    {"BackwardMover", nullptr, mover, {.number = -1.0f}},
    {"ClearRotate", nullptr, setRotater, {.stepClass = nullptr}},
    {"SetLeftRotate", nullptr, setRotater, {.stepClass = "LeftRotater"}},
    {"SetRightRotate", nullptr, setRotater, {.stepClass = "RightRotater"}},
    {"SetDownRotate", nullptr, setRotater, {.stepClass = "DownRotater"}},
    {"SetUpRotate", nullptr, setRotater, {.stepClass = "UpRotater"}},
    VN_OWN_CLASS(CenterView),
    {"ClearMove", nullptr, setMover, {.stepClass = nullptr}},
    {"SetForwardMove", nullptr, setMover, {.stepClass = "ForwardMover"}},
    {"SetBackwardMove", nullptr, setMover, {.stepClass = "BackwardMover"}},
    {"SlowDown", nullptr, scaleSpeed, {.number = 0.90909088f}},
    {"SpeedUp", nullptr, scaleSpeed, {.number = 1.1f}},
    {"SetAxisX", nullptr, setAxis, {.number = 0}},
    {"SetAxisY", nullptr, setAxis, {.number = 1}},
    {"SetAxisZ", nullptr, setAxis, {.number = 2}},
    VN_OWN_CLASS(InitViewPt),
    {"Pi1ViewPt", nullptr, piViewPoint, {.vector = {0, kHalfPi, 0}}},
    {"Pi2ViewPt", nullptr, piViewPoint, {.vector = {0, 0, 0}}},
    {"Pi3ViewPt", nullptr, piViewPoint, {.vector = {kHalfPi, 0, 0}}},
    // B or F (back, front), L or R (left, right), T or B (top, bottom): the angle and the corner.
    {"BLTViewPt", nullptr, cornerViewPoint, {.number = 135, .flag = true}},
    {"BRTViewPt", nullptr, cornerViewPoint, {.number = 225, .flag = true}},
    {"FRTViewPt", nullptr, cornerViewPoint, {.number = 315, .flag = true}},
    {"FLTViewPt", nullptr, cornerViewPoint, {.number = 45, .flag = true}},
    {"BLBViewPt", nullptr, cornerViewPoint, {.number = 135, .flag = false}},
    {"BRBViewPt", nullptr, cornerViewPoint, {.number = 225, .flag = false}},
    {"FRBViewPt", nullptr, cornerViewPoint, {.number = 315, .flag = false}},
    {"FLBViewPt", nullptr, cornerViewPoint, {.number = 45, .flag = false}},
    VN_OWN_CLASS(CopySO),
    VN_OWN_CLASS(DeleteSO),
    VN_OWN_CLASS(SOAccess),
    VN_OWN_CLASS(CreateObject),
    {"RemoveObject", nullptr, takeObjectOut, {.flag = false}},
    {"DestroyObject", nullptr, takeObjectOut, {.flag = true}},
    VN_OWN_CLASS(CreateSO),
    VN_OWN_CLASS(NewPanPic),
    VN_OWN_CLASS(SetBenchStart),
    VN_OWN_CLASS(SetBenchEnd),
    VN_OWN_CLASS(BenchmarkCmd),
    // The object turning in place, seen from where the observer stands.
    {"LeftSpinner", nullptr, spinner, {.number = 1.0f}},
    {"RightSpinner", nullptr, spinner, {.number = -1.0f}},
    {"SetLeftSpin", nullptr, setRotater, {.stepClass = "LeftSpinner"}},
    {"SetRightSpin", nullptr, setRotater, {.stepClass = "RightSpinner"}},
};

#undef VN_OWN_CLASS

constexpr size_t kRowCount = std::size(kRows);

// The records, made row by row in order at the first registration; like every class's record,
// they live as long as the process.
const ViewCommandRow* records()
{
    static const std::array<ViewCommandRow, kRowCount> s_records = [] {
        std::array<ViewCommandRow, kRowCount> made{};
        for (size_t i = 0; i < kRowCount; ++i) {
            const Row& row = kRows[i];
            made[i] = {row.name, row.ownRecord ? row.ownRecord() : new ArgumentClassType(row)};
        }
        return made;
    }();
    return s_records.data();
}

// The one static initialiser of the command module.
const bool s_registered = (registerViewCommands(), true);

} // namespace

const ViewCommandRow* viewCommandRows(size_t& count)
{
    count = kRowCount;
    return records();
}

void registerViewCommands() { records(); }

} // namespace vn
