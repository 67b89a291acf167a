// Processor: the base of every component. It keeps its ports in declaration order (base-class
// ports first) in two weak lists, its view weakly, a change counter and the dummy flag. The
// ports themselves are kept by the class's port attributes X::C__<port>, declared one line
// each and created in the constructor, one call per port, in port order:
//
//   class Echo : public StdProcessor {
//       VN_OBJ(Echo)
//       VN_DATA_INPUT(input);
//       VN_EV_OUTPUT(output);
//   public:
//       Echo()
//       {
//           declareInput<&Echo::onInput>(input, "TextToken");
//           declareOutput(output, "TextToken");
//       }
//       void onInput(Ref<TextToken> token);   // runs for every token arriving at input
//   };
//
// A handler may take the token as a plain pointer instead (void onInput(TextToken* token)):
// cheaper on hot paths, for handlers that read the value before they emit anything and keep
// nothing (TypedInputManager says why).
//
// declareInput finds the token type, makes the port, gives it the type's default token and
// binds it to the class's one static input manager for that input.
#pragma once

#include "core/InputManager.h"
#include "core/OutputPort.h"

#include <type_traits>

namespace vn {

class Processor : public IProcessor {
public:
    VN_WEAK_LINK(IProView, view);
    VN_WEAK_LINKS(InputPort, inputs);
    VN_WEAK_LINKS(OutputPort, outputs);
    VN_LINK(IRefreshable, observer);

    void setView(const Ref<IProView>& newView) { view = newView; }
    Ref<IProView> getView() override { return Ref<IProView>(view.get()); }
    void setObserver(const Ref<IRefreshable>& newObserver) override { observer = newObserver; }
    // The view's idle step marks its control modified at the next pass.
    void bumpCounter() override;
    int changeCount() const { return m_changeCount; }

    // Appends (nothing for an empty reference); the observer redraws.
    void addInput(const Ref<InputPort>& port);
    void addOutput(const Ref<OutputPort>& port);
    Ref<InputPort> findInput(const Str& name) const;
    Ref<OutputPort> findOutput(const Str& name) const;

    bool isConnected() const;
    // A placeholder, or a processor made beyond its palette limits.
    bool isDummy() const { return m_dummy; }
    void setDummy(bool dummy) { m_dummy = dummy; }

    // Every port drops all its connections; the processor stays.
    void disconnectAll();
    // destroyWindow, then each input drops its suppliers, then every port disconnects.
    void unplug();
    // Link stage 2: each unconnected data input with a default token receives it, in input order.
    void feedDefaultTokens();

    // A processor destroyed while connected leaves its peers first.
    void beforeDestroy() override;
    // Its ports' latest cuts: what emissions of other threads may still deliver to it, or this
    // thread's fan-out over one of its outputs, keeps it.
    DeliveryCut deliveryCut() const override;

protected:
    Processor() = default;

    template <auto Handler, class Attribute>
    void declareInput(Attribute& attribute, const char* tokenTypeName)
    {
        declareInput<Handler>(attribute, tokenTypeNamed(tokenTypeName));
    }
    template <class Attribute>
    void declareOutput(Attribute& attribute, const char* tokenTypeName, bool sharable = true)
    {
        declareOutput(attribute, tokenTypeNamed(tokenTypeName), sharable);
    }
    // The same with the token type's entry itself (processors whose token type is given to
    // their constructor).
    template <auto Handler, class Attribute>
    void declareInput(Attribute& attribute, const Ref<TypeRef>& tokenType);
    template <class Attribute>
    void declareOutput(Attribute& attribute, const Ref<TypeRef>& tokenType, bool sharable = true);

private:
    template <class P>
    static P* portKindOf(const Link<P>&);
    template <class M>
    struct HandlerTraits;
    template <class P, class T>
    struct HandlerTraits<void (P::*)(Ref<T>)> {
        using ProcessorClass = P;
        using TokenClass = T;
        using Argument = Ref<T>;
        static constexpr bool isSignal = false;
    };
    // The token without a reference of its own (see TypedInputManager).
    template <class P, class T>
    struct HandlerTraits<void (P::*)(T*)> {
        using ProcessorClass = P;
        using TokenClass = T;
        using Argument = T*;
        static constexpr bool isSignal = false;
    };
    template <class P>
    struct HandlerTraits<void (P::*)()> {
        using ProcessorClass = P;
        static constexpr bool isSignal = true;
    };

    Ref<TypeRef> tokenTypeNamed(const char* name);
    void installInput(const Ref<InputPort>& port, IInputManager* manager);

    int m_changeCount = 0;
    bool m_dummy = false;
};

template <auto Handler, class Attribute>
void Processor::declareInput(Attribute& attribute, const Ref<TypeRef>& tokenType)
{
    using PortClass = std::remove_pointer_t<decltype(portKindOf(attribute))>;
    using Traits = HandlerTraits<decltype(Handler)>;
    using P = typename Traits::ProcessorClass;
    static IInputManager* const s_manager = [] {
        IInputManager* manager;
        if constexpr (Traits::isSignal)
            manager = new SignalInputManager<P>(Handler);
        else if constexpr (std::is_same_v<PortClass, EvInputPort>)
            manager = new EvInputManager<P, typename Traits::TokenClass, typename Traits::Argument, Handler>(Handler);
        else
            manager = new DataInputManager<P, typename Traits::TokenClass, typename Traits::Argument, Handler>(Handler);
        return manager;
    }();
    Ref<PortClass> port = makeObj<PortClass>(Ref<IProcessor>(this), Str(attribute.name()), tokenType);
    attribute = port;
    installInput(port, s_manager);
}

template <class Attribute>
void Processor::declareOutput(Attribute& attribute, const Ref<TypeRef>& tokenType, bool sharable)
{
    using PortClass = std::remove_pointer_t<decltype(portKindOf(attribute))>;
    Ref<PortClass> port = makeObj<PortClass>(Ref<IProcessor>(this), Str(attribute.name()), tokenType, sharable);
    attribute = port;
    addOutput(port);
}

} // namespace vn

// One line per port: the attribute X::C__<port> that keeps the port.
#define VN_DATA_INPUT(attr) VN_LINK(::vn::DataInputPort, attr)
#define VN_EV_INPUT(attr) VN_LINK(::vn::EvInputPort, attr)
#define VN_DATA_OUTPUT(attr) VN_LINK(::vn::DataOutputPort, attr)
#define VN_EV_OUTPUT(attr) VN_LINK(::vn::EvOutputPort, attr)
