#include "player/TeskPage.h"

#include "platform/com/Archive.h"
#include "platform/gui/ProgramEnd.h"
#include "platform/sys/CodePage.h"
#include "player/OpeningSlices.h"
#include "player/PageManager.h"

namespace vn {

using namespace plat;

TeskPage::TeskPage(std::u16string name, PageManager* pageManager)
    : m_name(std::move(name))
    , m_pageManager(pageManager)
    , m_pageItem(makeObject<TeskPageDispatchSink>(pageManager ? &pageManager->script() : nullptr, m_name))
{
}

std::unique_ptr<TeskPage> TeskPage::fromRecord(const TeskPageRecord& record, PageManager* pageManager)
{
    auto page = std::make_unique<TeskPage>(utf16FromAnsi(record.name), pageManager);
    for (const TeskObjectRecord& object : record.objects)
        page->addObject(TeskObject::fromRecord(object, page.get()));
    page->m_pageItem->addHandlers(record.handlers);
    return page;
}

void TeskPage::serialize(Archive& archive, std::vector<std::unique_ptr<TeskObject>>& missing)
{
    uint32_t count = archive.readUint32();
    for (uint32_t i = 0; i < count; ++i) {
        std::string classString = archive.readText();
        std::string name = archive.readText();
        Rect rectangle;
        rectangle.left = archive.readInt32();
        rectangle.top = archive.readInt32();
        rectangle.right = archive.readInt32();
        rectangle.bottom = archive.readInt32();
        auto object = std::make_unique<TeskObject>(std::move(classString), this, rectangle, utf16FromAnsi(name));
        TeskObject* read = object.get();
        if (object->canCreateControl(m_pageManager ? m_pageManager->window() : WindowHandle()))
            addObject(std::move(object));
        else
            missing.insert(missing.begin(), std::move(object));
        read->serializeHandlers(archive);
        read->serializeState(archive);
    }
    m_pageItem->serializeHandlers(archive);
}

TeskPage::~TeskPage()
{
    // The controls go without saving their states, all of them before the objects: the
    // objects' memory is then given back in one run, not between the controls' pieces.
    destroyControls();
    m_objects.clear();
    m_pageItem.reset();
}

TeskObject* TeskPage::addObject(std::unique_ptr<TeskObject> object)
{
    if (!object)
        return nullptr;
    m_objects.push_back(std::move(object));
    if (m_pageManager)
        m_pageManager->setModified();
    return m_objects.back().get();
}

bool TeskPage::enter(PageManager* player)
{
    createControls(player);
    // A page whose opening the program's end stopped is not entered.
    if (m_madeWhole)
        m_pageItem->fireScriptEvent(u"OnEnteringPage");
    return true;
}

bool TeskPage::leave()
{
    m_pageItem->fireScriptEvent(u"OnExitingPage");
    saveAndDestroyControls();
    return true;
}

bool TeskPage::createControls(PageManager* player)
{
    // In slices, the loop's other work having its turn between them; the program's end stops it.
    OpeningSlices slices(player ? player->window() : WindowHandle(), m_objects.size());
    m_madeWhole = false;
    // A control that cannot be created was reported by its object; the others go on.
    for (size_t i = 0; i < m_objects.size(); ++i) {
        if (!slices.goOn())
            return false;
        m_objects[i]->createControl(player);
    }
    const bool allAdded = addHandlers(&slices);
    m_madeWhole = slices.mayEnter();
    return allAdded && m_madeWhole;
}

bool TeskPage::addHandlersToScript() { return addHandlers(nullptr); }

bool TeskPage::addHandlers(OpeningSlices* slices)
{
    bool allAdded = true;
    for (size_t i = 0; i < m_objects.size(); ++i) {
        if (slices && !slices->goOn())
            return false;
        if (!m_objects[i]->addHandlersToScript())
            allAdded = false;
    }
    if (!m_pageItem->addHandlersToScript())
        allAdded = false;
    return allAdded;
}

bool TeskPage::removeHandlersFromScript()
{
    bool allRemoved = true;
    for (const auto& object : m_objects)
        if (!object->removeHandlersFromScript())
            allRemoved = false;
    if (!m_pageItem->removeHandlersFromScript())
        allRemoved = false;
    return allRemoved;
}

bool TeskPage::saveAndDestroyControls()
{
    for (const auto& object : m_objects)
        object->saveControlState();
    destroyControls();
    return removeHandlersFromScript();
}

bool TeskPage::destroyControls(bool mayStop)
{
    // The page goes as a whole: the player's window is repainted once, when all its controls
    // are gone, instead of before each one goes.
    PageManager* repainted = nullptr;
    constexpr size_t kControlsBetweenLooks = 64;
    for (size_t i = 0; i < m_objects.size(); ++i) {
        if (mayStop && i % kControlsBetweenLooks == kControlsBetweenLooks - 1 && teardownOverdue())
            return false;
        const auto& object = m_objects[i];
        if (object->hasControl() && object->player())
            repainted = object->player();
        object->destroyControl(TeskObject::Repaint::no);
    }
    if (repainted)
        repainted->updateWindow();
    return true;
}

TeskObject* TeskPage::findObject(std::u16string_view name) const
{
    for (const auto& object : m_objects)
        if (object->name() == name)
            return object.get();
    return nullptr;
}

} // namespace vn
