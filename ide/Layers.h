// The layers of one work screen: named groups of processor views shown or hidden together. One
// layer is the main layer (never deleted nor renamed), one is the current layer (where new
// views go). LayersManPD is the stored state (so a project component can keep it); the
// LayersManager applies the naming rules and tells its observers after each change.
#pragma once

#include "core/Atom.h"
#include "core/Links.h"
#include "core/Named.h"
#include "core/Type.h"
#include "core/WorkScreen.h"

#include <vector>

namespace vn {

class TextSequence;
class BooleanSequence;

// The owner of processor views.
class IOwner : public INamed {
public:
    virtual bool isVisible() const = 0;
};

class Layer : public IOwner {
    VN_OBJ(Layer)
    VN_ATOM(Str, name);
    VN_ATOM(bool, visible, true);

    Layer() = default;
    explicit Layer(const Str& layerName) { name = layerName; }
    Str getName() const override { return name.get(); }
    bool isVisible() const override { return visible.get(); }
};

class LayersManPD : public virtual Obj {
    VN_OBJ(LayersManPD)
    VN_LINKS(Layer, layers);
    VN_LINK(Layer, curLayer);
    VN_LINK(Layer, mainLayer);
    LayersManPD() = default;
};

// The name of the layer every work screen starts with.
extern const Str mainLayerName;

class LayersManager : public virtual Obj {
    VN_OBJ(LayersManager)
    VN_LINK(LayersManPD, pd);

    LayersManager();

    Ref<Obj> getPd() const { return Ref<Obj>(pd.get()); }
    // Installs a stored LayersManPD (anything else is ignored) and repairs a missing main or
    // current layer.
    void setPd(const Ref<Obj>& state);

    // Observers are told oldest first after every change; one that is an engine object and was
    // destroyed is skipped.
    void addObserver(ILayersManClient* observer);
    void notifyObservers();

    // The layers without taking a reference (a released reference to a layer walks every view
    // that it owns).
    Layer* mainLayer() const { return state().mainLayer.get(); }
    Layer* curLayer() const { return state().curLayer.get(); }
    Layer* findLayerNamed(const Str& name) const;

    Ref<Layer> getMainLayer() const;
    Ref<Layer> getCurLayer() const;
    int getLayerCount() const;
    Ref<TextSequence> getLayerNames() const;
    Ref<BooleanSequence> getLayersVisibility() const;
    Ref<Layer> findLayer(const Str& name) const;
    bool hasLayer(const Str& name) const { return bool(findLayer(name)); }
    // Empty when the name is taken or no identifier.
    Ref<Layer> addLayer(const Str& name);
    Ref<Layer> findOrAddLayer(const Str& name);
    void addAndSelectLayer(const Str& name);
    void deleteLayer(const Str& name);
    void setLayerVisible(const Str& name, bool visible);
    void setCurLayer(const Str& name);
    void renameCurLayer(const Str& newName);

private:
    LayersManPD& state() const;

    struct Observer {
        ILayersManClient* client;
        WeakRef<Obj> object;   // set when the client is an engine object
        bool guarded;
    };
    std::vector<Observer> m_observers;
};

} // namespace vn
