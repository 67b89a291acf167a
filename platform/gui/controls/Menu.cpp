#include "platform/gui/controls/Menu.h"

#include "platform/gui/controls/MenuTable.h"
#include "platform/gui/MessageQueue.h"

#include <atomic>
#include <functional>
#include <unordered_map>

namespace plat {

namespace detail {

namespace {

struct MenuTable {
    std::mutex mutex;
    std::unordered_map<uint32_t, std::vector<MenuItem>> menus;
    uint32_t next = 1;
};

MenuTable& table()
{
    static MenuTable* s_table = new MenuTable; // never destroyed: menus may outlive statics
    return *s_table;
}

std::atomic<int32_t> s_tracking{0};

bool containsMenu(const MenuTable& t, MenuHandle menu, MenuHandle wanted, int32_t depth = 0)
{
    if (menu == wanted)
        return true;
    auto it = t.menus.find(menu.value());
    if (it == t.menus.end() || depth > 64)
        return false;
    for (const MenuItem& item : it->second)
        if (item.subMenu && containsMenu(t, item.subMenu, wanted, depth + 1))
            return true;
    return false;
}

std::shared_ptr<MenuSnapshot> snapshotLocked(const MenuTable& t, MenuHandle menu, int32_t depth)
{
    auto it = t.menus.find(menu.value());
    if (it == t.menus.end() || depth > 64)
        return nullptr;
    auto snapshot = std::make_shared<MenuSnapshot>();
    snapshot->items = it->second;
    for (const MenuItem& item : it->second)
        snapshot->subMenus.push_back(item.subMenu ? snapshotLocked(t, item.subMenu, depth + 1) : nullptr);
    return snapshot;
}

// Finds an item by command id (depth first) or position in the menu; null when none.
MenuItem* findItem(MenuTable& t, MenuHandle menu, uint32_t item, uint32_t flags, int32_t depth = 0)
{
    auto it = t.menus.find(menu.value());
    if (it == t.menus.end() || depth > 64)
        return nullptr;
    if (flags & mf::byPosition)
        return item < it->second.size() ? &it->second[item] : nullptr;
    for (MenuItem& entry : it->second) {
        if (!(entry.flags & (mf::separator | mf::popup)) && entry.id == int32_t(item))
            return &entry;
        if (entry.subMenu)
            if (MenuItem* found = findItem(t, entry.subMenu, item, flags, depth + 1))
                return found;
    }
    return nullptr;
}

void flatten(const MenuSnapshot& menu, int32_t level, std::vector<MenuItemView>& out)
{
    for (size_t i = 0; i < menu.items.size(); ++i) {
        const MenuItem& item = menu.items[i];
        MenuItemView view;
        view.id = item.id;
        view.text = item.text;
        view.separator = (item.flags & mf::separator) != 0;
        view.greyed = (item.flags & (mf::grayed | mf::disabled)) != 0;
        view.checked = (item.flags & mf::checked) != 0;
        view.subMenu = (item.flags & mf::popup) != 0;
        view.level = level;
        out.push_back(view);
        if (menu.subMenus[i])
            flatten(*menu.subMenus[i], level + 1, out);
    }
}

// The command id the answer names among the choosable items, or 0.
int32_t resolveChoice(const MenuSnapshot& menu, const DialogAnswer& answer)
{
    for (size_t i = 0; i < menu.items.size(); ++i) {
        const MenuItem& item = menu.items[i];
        if (!isChoosable(item))
            continue;
        if (menu.subMenus[i]) {
            if (int32_t id = resolveChoice(*menu.subMenus[i], answer))
                return id;
            continue;
        }
        bool match = answer.choiceText ? menuTextWithoutMarks(item.text) == *answer.choiceText
                                       : (answer.result != 0 && item.id == answer.result);
        if (match)
            return item.id;
    }
    return 0;
}

} // namespace

std::shared_ptr<MenuSnapshot> snapshotMenu(MenuHandle menu)
{
    MenuTable& t = table();
    std::lock_guard lock(t.mutex);
    return snapshotLocked(t, menu, 0);
}

std::string menuTextWithoutMarks(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&')
                out += '&', ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

bool isChoosable(const MenuItem& item) { return !(item.flags & (mf::separator | mf::grayed | mf::disabled)); }

} // namespace detail

using namespace detail;

MenuHandle createPopupMenu()
{
    MenuTable& t = table();
    std::lock_guard lock(t.mutex);
    uint32_t number = t.next++;
    t.menus[number];
    return MenuHandle(number);
}

bool destroyMenu(MenuHandle menu)
{
    MenuTable& t = table();
    std::lock_guard lock(t.mutex);
    std::function<bool(MenuHandle, int32_t)> destroy = [&](MenuHandle m, int32_t depth) {
        auto it = t.menus.find(m.value());
        if (it == t.menus.end() || depth > 64)
            return false;
        std::vector<MenuItem> items = std::move(it->second);
        t.menus.erase(it);
        for (const MenuItem& item : items)
            if (item.subMenu)
                destroy(item.subMenu, depth + 1);
        return true;
    };
    return destroy(menu, 0);
}

bool isMenu(MenuHandle menu)
{
    MenuTable& t = table();
    std::lock_guard lock(t.mutex);
    return t.menus.count(menu.value()) != 0;
}

bool appendMenu(MenuHandle menu, uint32_t flags, uintptr_t idOrSubMenu, std::string_view text)
{
    MenuTable& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.menus.find(menu.value());
    if (it == t.menus.end())
        return false;
    MenuItem item;
    item.flags = flags;
    if (flags & mf::popup) {
        MenuHandle sub{uint32_t(idOrSubMenu)};
        if (!t.menus.count(sub.value()) || containsMenu(t, sub, menu))
            return false; // a loop of menus would never end
        item.subMenu = sub;
    } else if (!(flags & mf::separator)) {
        item.id = int32_t(uint16_t(idOrSubMenu)); // command ids travel in a 16-bit word
    }
    if (!(flags & mf::separator))
        item.text = text;
    it->second.push_back(std::move(item));
    return true;
}

int32_t menuItemCount(MenuHandle menu)
{
    MenuTable& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.menus.find(menu.value());
    return it == t.menus.end() ? -1 : int32_t(it->second.size());
}

int32_t checkMenuItem(MenuHandle menu, uint32_t item, uint32_t flags)
{
    MenuTable& t = table();
    std::lock_guard lock(t.mutex);
    MenuItem* found = findItem(t, menu, item, flags);
    if (!found)
        return -1;
    int32_t previous = int32_t(found->flags & mf::checked);
    found->flags = (found->flags & ~mf::checked) | (flags & mf::checked);
    return previous;
}

int32_t enableMenuItem(MenuHandle menu, uint32_t item, uint32_t flags)
{
    MenuTable& t = table();
    std::lock_guard lock(t.mutex);
    MenuItem* found = findItem(t, menu, item, flags);
    if (!found)
        return -1;
    constexpr uint32_t mask = mf::grayed | mf::disabled;
    int32_t previous = int32_t(found->flags & mask);
    found->flags = (found->flags & ~mask) | (flags & mask);
    return previous;
}

int32_t menuState(MenuHandle menu, uint32_t item, uint32_t flags)
{
    MenuTable& t = table();
    std::lock_guard lock(t.mutex);
    MenuItem* found = findItem(t, menu, item, flags);
    return found ? int32_t(found->flags & ~(mf::byPosition)) : -1;
}

std::vector<MenuItemView> menuItems(MenuHandle menu)
{
    std::vector<MenuItemView> out;
    if (auto snapshot = snapshotMenu(menu))
        flatten(*snapshot, 0, out);
    return out;
}

bool isTrackingMenu() { return s_tracking.load() > 0; }

int32_t trackPopupMenu(MenuHandle menu, uint32_t flags, Point screen, WindowHandle owner)
{
    std::shared_ptr<MenuSnapshot> snapshot = snapshotMenu(menu);
    if (!snapshot)
        return 0;
    ++s_tracking;
    DialogRequest request;
    request.kind = DialogKind::PopupMenu;
    request.owner = owner;
    request.flags = flags;
    flatten(*snapshot, 0, request.items);
    int32_t chosen = 0;
    if (auto answer = askResponder(request))
        chosen = resolveChoice(*snapshot, *answer);
    else if (useDialogWindows())
        chosen = trackMenuWindow(*snapshot, flags, screen, owner);
    --s_tracking;
    if (flags & tpm::returnCommand)
        return chosen;
    if (chosen != 0 && !(flags & tpm::noNotify) && owner)
        postMessage(owner, wm::command, WParam(uint16_t(chosen)), 0);
    return 1;
}

} // namespace plat
