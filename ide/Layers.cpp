#include "ide/Layers.h"

#include "core/Exceptions.h"
#include "tokens/Sequences.h"

#include <string_view>

namespace vn {

const Str mainLayerName("Main");

namespace {

bool sameText(const Str& left, const Str& right)
{
    return std::string_view(left.c_str()) == std::string_view(right.c_str());
}

} // namespace

LayersManager::LayersManager()
{
    pd = makeObj<LayersManPD>();
    Ref<Layer> main = addLayer(mainLayerName);
    pd->curLayer = main;
    pd->mainLayer = main;
}

LayersManPD& LayersManager::state() const
{
    if (!pd)
        throwUndefined("LayersManPD");
    return *pd.get();
}

void LayersManager::setPd(const Ref<Obj>& object)
{
    Ref<LayersManPD> stored = refCast<LayersManPD>(object);
    if (stored && stored.get() != pd.get())
        pd = stored;
    LayersManPD& current = state();
    if (!current.mainLayer) {
        // A stored "Main" layer becomes the main layer rather than leaving the screen without one.
        Ref<Layer> main = findLayer(mainLayerName);
        if (!main)
            main = addLayer(mainLayerName);
        current.mainLayer = main;
    }
    if (!current.curLayer)
        current.curLayer = Ref<Layer>(current.mainLayer.get());
}

void LayersManager::addObserver(ILayersManClient* observer)
{
    if (!observer)
        return;
    Obj* object = dynamic_cast<Obj*>(observer);
    m_observers.push_back(Observer{observer, WeakRef<Obj>(object), object != nullptr});
}

void LayersManager::notifyObservers()
{
    const std::vector<Observer> observers = m_observers;
    for (const Observer& observer : observers) {
        if (observer.guarded) {
            Ref<Obj> held(observer.object.get());
            if (!held)
                continue;
            observer.client->onLayersChanged();
        } else {
            observer.client->onLayersChanged();
        }
    }
}

Ref<Layer> LayersManager::getMainLayer() const { return Ref<Layer>(state().mainLayer.get()); }
Ref<Layer> LayersManager::getCurLayer() const { return Ref<Layer>(state().curLayer.get()); }
int LayersManager::getLayerCount() const { return state().layers.size(); }

Ref<TextSequence> LayersManager::getLayerNames() const
{
    Ref<TextSequence> names = makeObj<TextSequence>();
    for (Layer* layer : state().layers)
        names->append(layer->name.get());
    return names;
}

Ref<BooleanSequence> LayersManager::getLayersVisibility() const
{
    Ref<BooleanSequence> flags = makeObj<BooleanSequence>();
    for (Layer* layer : state().layers)
        flags->append(layer->visible.get());
    return flags;
}

Layer* LayersManager::findLayerNamed(const Str& name) const
{
    for (Layer* layer : state().layers)
        if (sameText(layer->name.get(), name))
            return layer;
    return nullptr;
}

Ref<Layer> LayersManager::findLayer(const Str& name) const { return Ref<Layer>(findLayerNamed(name)); }

Ref<Layer> LayersManager::addLayer(const Str& name)
{
    if (findLayerNamed(name) || !name.isIdentifier())
        return Ref<Layer>();
    Ref<Layer> layer = makeObj<Layer>(name);
    state().layers.append(layer);
    notifyObservers();
    return layer;
}

Ref<Layer> LayersManager::findOrAddLayer(const Str& name)
{
    if (Layer* found = findLayerNamed(name))
        return Ref<Layer>(found);
    return addLayer(name);
}

void LayersManager::addAndSelectLayer(const Str& name)
{
    Ref<Layer> layer = addLayer(name);
    if (!layer)
        return;
    state().curLayer = layer;
    notifyObservers();
}

void LayersManager::deleteLayer(const Str& name)
{
    Ref<Layer> layer = findLayer(name);
    if (!layer || layer.get() == state().mainLayer.get())
        return;
    state().curLayer = Ref<Layer>(state().mainLayer.get());
    layer.destroySupplier();
    notifyObservers();
}

void LayersManager::setLayerVisible(const Str& name, bool visible)
{
    if (Ref<Layer> layer = findLayer(name))
        layer->visible = visible;
    notifyObservers();
}

void LayersManager::setCurLayer(const Str& name)
{
    Ref<Layer> layer = findLayer(name);
    if (!layer || layer.get() == state().curLayer.get())
        return;
    state().curLayer = layer;
    notifyObservers();
}

void LayersManager::renameCurLayer(const Str& newName)
{
    Layer* current = state().curLayer.get();
    if (!current || current == state().mainLayer.get() || !newName.isIdentifier() || hasLayer(newName))
        return;
    current->name = newName;
    notifyObservers();
}

} // namespace vn
