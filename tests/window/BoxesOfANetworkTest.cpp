// A network's boxes as a person meets them under a window manager (openbox), played by vnnet: a
// question box shown by a timer over the page. Its buttons answer to their marked letters
// (Y̲es, N̲o: alone or with Alt) and the arrows move between them; it is a dialog window, asking
// for no minimise and maximise buttons and offered no maximising; titles of any text show whole, on the box and
// on the main window (UTF-8 in _NET_WM_NAME; WM_NAME as Latin-1 where that holds the title,
// else as COMPOUND_TEXT); a box too wide for the screen (a long word, a long title) is placed
// inside it, its text wrapped to its width, on a large screen and on a small one.
#include "VnnetOnAPipe.h"
#include "WindowManager.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <clocale>
#include <unistd.h>

namespace window_test {
namespace {

// A page whose timer, 0.3 s after the start, shows a question box; with a main window's title,
// 1.5 s after the start (the page is found by its first name before), it sets that title first.
std::string questionScript(const std::string& boxTitle, bool withCancel, const std::string& text,
                           const std::string& mainTitle = "")
{
    std::string script = "new T SimpleTimer\n"
                         "default T.Period " + std::string(mainTitle.empty() ? "0.3" : "1.5") + "\n"
                         "new Q TextEvMaker\n"
                         "default Q.val " + text + "\n"
                         "new B DisplayQuestion\n"
                         "default B.title " + boxTitle + "\n"
                         "default B.hasCancel " + (withCancel ? "True" : "False") + "\n";
    if (!mainTitle.empty())
        script += "new M MainWindow\n"
                  "new N TextEvMaker\n"
                  "default N.val " + mainTitle + "\n"
                  "new H TextHolder\n"
                  "connect T.Tic N.send\n"
                  "connect N.ev H.set\n"
                  "connect H.val M.title\n";
    script += "connect T.Tic T.Stop\n"
              "connect T.Tic Q.send\n"
              "connect Q.ev B.showMsg\n"
              "watch B.yes\n"
              "watch B.no\n"
              "watch B.cancel\n"
              "new shown TextDisplay at 10 10 200 24\n"
              "default shown.val page\n"
              "link\n"
              "inject T.Start\n";
    return script;
}

// A window's title as the X server's text properties give it, in UTF-8: WM_NAME decoded by the
// X library (STRING as Latin-1, COMPOUND_TEXT by its character sets) in a UTF-8 locale.
std::string legacyName(const XServer& x, unsigned long window)
{
    const std::optional<XServer::Property> name = x.property(window, "WM_NAME");
    if (!name)
        return "(no WM_NAME)";
    Display* display = XOpenDisplay(x.displayName().c_str());
    if (!display)
        return "(no display)";
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    std::string decoded = "(not decoded: " + name->type + ")";
    if (std::setlocale(LC_CTYPE, "C.UTF-8") && XSupportsLocale()) {
        XTextProperty property;
        property.value = reinterpret_cast<unsigned char*>(const_cast<char*>(name->bytes.data()));
        property.encoding = XInternAtom(display, name->type.c_str(), False);
        property.format = 8;
        property.nitems = name->bytes.size();
        char** list = nullptr;
        int count = 0;
        if (Xutf8TextPropertyToTextList(display, &property, &list, &count) == Success && count > 0) {
            decoded.clear();
            for (int i = 0; i < count; ++i)
                decoded += list[i];
        }
        if (list)
            XFreeStringList(list);
    }
    std::setlocale(LC_CTYPE, before.c_str());
    XCloseDisplay(display);
    return decoded;
}

class BoxesOfANetwork : public VnnetOnAPipe {
protected:
    void SetUp() override
    {
        VnnetOnAPipe::SetUp();
        if (IsSkipped())
            return;
        useServer(m_x);
    }

    void TearDown() override
    {
        finish();
        m_manager.reset();
        m_x = XServer::shared();
        m_own.reset();
        VnnetOnAPipe::TearDown();
    }

    // The tests' own server, with openbox on it.
    void useServer(XServer* server)
    {
        m_manager.reset();
        m_x = server;
        m_manager = std::make_unique<WindowManager>(*m_x);
        ASSERT_TRUE(m_manager->isRunning()) << "no window manager (openbox) could manage the test's screen";
    }

    // vnnet on the script, its page with the keyboard, then its box (by that title) with it.
    void startWithBox(const std::string& script, const std::string& boxTitle, const std::string& pageName = "vnnet")
    {
        finish();
        m_lines.clear();
        m_afterFound = 0;
        m_partial.clear();
        ASSERT_NO_FATAL_FAILURE(start(script, pageName));
        m_box = waitForNewWindow(*m_x, boxTitle);
        ASSERT_TRUE(m_box) << "the box never came: " << stackingText(*m_x);
        ASSERT_TRUE(waitFor([&] { return m_x->focusWindow() == m_box->id; }))
            << "the box never had the keyboard: " << stackingText(*m_x);
    }

    // The box answered by Escape where it has Cancel (else by its first button's letter), and
    // the page closed.
    void finish()
    {
        if (m_box && m_x->isShown(m_box->id)) {
            m_x->pressKey("Escape");
            if (!m_x->waitUntilGone(m_box->id, std::chrono::seconds(2)))
                m_x->pressKey("y");
            m_x->waitUntilGone(m_box->id);
        }
        m_box.reset();
        if (m_page && m_program)
            closeAndExpectTheEnd();
        m_program.reset();
        m_page.reset();
        if (m_pipe >= 0)
            close(m_pipe);
        m_pipe = -1;
    }

    std::unique_ptr<WindowManager> m_manager;
    std::unique_ptr<XServer> m_own; // a server of the test's own screen size
    std::optional<ShownWindow> m_box;
};

TEST_F(BoxesOfANetwork, ButtonsAnswerToTheirLettersAndTheArrowsMoveBetweenThem)
{
    struct Keys {
        const char* name;
        bool withCancel;
        std::vector<std::string> keys; // "alt+x": x with Alt held
        const char* answer;
    };
    const Keys cases[] = {
        {"N alone, Yes and No", false, {"n"}, "B.no signal"},
        {"Alt+N, Yes and No", false, {"alt+n"}, "B.no signal"},
        {"Y alone, Yes and No", false, {"y"}, "B.yes signal"},
        {"Right from Yes, then Enter, Yes and No", false, {"Right", "Return"}, "B.no signal"},
        {"Left from Yes (round to No), then Enter, Yes and No", false, {"Left", "Return"}, "B.no signal"},
        {"Alt+Y, Yes, No and Cancel", true, {"alt+y"}, "B.yes signal"},
        {"N alone, Yes, No and Cancel", true, {"n"}, "B.no signal"},
        {"Down, then Enter, Yes, No and Cancel", true, {"Down", "Return"}, "B.no signal"},
        {"Right twice, then Enter, Yes, No and Cancel", true, {"Right", "Right", "Return"}, "B.cancel signal"},
        {"Left from Yes (round to Cancel), then Up, then Enter, Yes, No and Cancel", true, {"Left", "Up", "Return"}, "B.no signal"},
    };
    for (const Keys& test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_NO_FATAL_FAILURE(startWithBox(questionScript("Choose", test.withCancel, "Go on?"), "Choose"));
        for (const std::string& key : test.keys) {
            if (key.starts_with("alt+")) {
                m_x->keyDown("Alt_L");
                m_x->pressKey(key.substr(4));
                m_x->keyUp("Alt_L");
            } else {
                m_x->pressKey(key);
            }
        }
        EXPECT_TRUE(waitForLineAfterTheLast(test.answer)) << ::testing::PrintToString(m_lines);
        EXPECT_TRUE(m_x->waitUntilGone(m_box->id)) << stackingText(*m_x);
        EXPECT_EQ(std::count_if(m_lines.begin(), m_lines.end(), [](const std::string& line) { return line.starts_with("B."); }), 1)
            << "one answer: " << ::testing::PrintToString(m_lines);
    }
}

TEST_F(BoxesOfANetwork, ABoxIsADialogWithoutMinimiseAndMaximise)
{
    ASSERT_NO_FATAL_FAILURE(startWithBox(questionScript("Choose", false, "Go on?"), "Choose"));
    const std::optional<XServer::Property> type = m_x->property(m_box->id, "_NET_WM_WINDOW_TYPE");
    ASSERT_TRUE(type && !type->values.empty());
    EXPECT_EQ(m_x->atomName(type->values.front()), "_NET_WM_WINDOW_TYPE_DIALOG");
    // What the manager lets the user do with it.
    std::vector<std::string> allowed;
    ASSERT_TRUE(waitFor([&] {
        const std::optional<XServer::Property> actions = m_x->property(m_box->id, "_NET_WM_ALLOWED_ACTIONS");
        allowed.clear();
        for (unsigned long atom : actions ? actions->values : std::vector<unsigned long>{})
            allowed.push_back(m_x->atomName(atom));
        return !allowed.empty();
    })) << "the window manager allowed nothing";
    const auto offers = [&](const char* action) { return std::find(allowed.begin(), allowed.end(), action) != allowed.end(); };
    EXPECT_TRUE(offers("_NET_WM_ACTION_CLOSE")) << ::testing::PrintToString(allowed);
    EXPECT_TRUE(offers("_NET_WM_ACTION_MOVE")) << ::testing::PrintToString(allowed);
    EXPECT_FALSE(offers("_NET_WM_ACTION_MAXIMIZE_HORZ")) << ::testing::PrintToString(allowed);
    EXPECT_FALSE(offers("_NET_WM_ACTION_MAXIMIZE_VERT")) << ::testing::PrintToString(allowed);
    // What it asks of any manager (Motif's hints, which openbox reads for its buttons): moved and
    // closed, a border, a title and a window menu; no minimise or maximise button or function.
    const std::optional<XServer::Property> motif = m_x->property(m_box->id, "_MOTIF_WM_HINTS");
    ASSERT_TRUE(motif && motif->values.size() >= 3);
    constexpr unsigned long functions = 1, decorations = 2, all = 1, minimise = 8, maximise = 16;
    EXPECT_EQ(motif->values[0] & (functions | decorations), functions | decorations);
    EXPECT_EQ(motif->values[1] & (all | minimise | maximise), 0u) << "functions " << motif->values[1];
    constexpr unsigned long minimiseButton = 32, maximiseButton = 64;
    EXPECT_EQ(motif->values[2] & (all | minimiseButton | maximiseButton), 0u) << "decorations " << motif->values[2];
    // The page is still a window of its own kind.
    EXPECT_NE(m_x->property(m_page->id, "_NET_WM_WINDOW_TYPE").value_or(XServer::Property{}).type, "");
}

TEST_F(BoxesOfANetwork, TitlesOfAnyTextShowWholeOnTheBoxAndTheMainWindow)
{
    struct Title {
        const char* text;       // UTF-8
        const char* legacyType; // WM_NAME's type
    };
    const Title titles[] = {{"\xc3\x89lan", "STRING"},
                            {"a \xe2\x80\x94 b", "COMPOUND_TEXT"},
                            {"x \xe2\x82\xac y", "COMPOUND_TEXT"},
                            {"\xe2\x80\x98q\xe2\x80\x99", "COMPOUND_TEXT"}};
    for (const Title& title : titles) {
        SCOPED_TRACE(title.text);
        const std::string boxTitle = std::string("Box ") + title.text;
        ASSERT_NO_FATAL_FAILURE(startWithBox(questionScript(boxTitle, false, "Go on?", title.text), boxTitle));
        ASSERT_TRUE(waitFor([&] { return m_x->property(m_page->id, "_NET_WM_NAME").value_or(XServer::Property{}).bytes == title.text; }))
            << "the main window's name: " << stackingText(*m_x);
        struct Named {
            const char* name;
            unsigned long id;
            std::string expected;
            std::string legacyType;
        };
        for (const Named& window : {Named{"the box", m_box->id, boxTitle, title.legacyType},
                                    Named{"the main window", m_page->id, title.text, title.legacyType}}) {
            SCOPED_TRACE(window.name);
            const std::optional<XServer::Property> utf8 = m_x->property(window.id, "_NET_WM_NAME");
            ASSERT_TRUE(utf8);
            EXPECT_EQ(utf8->type, "UTF8_STRING");
            EXPECT_EQ(utf8->bytes, window.expected);
            const std::optional<XServer::Property> legacy = m_x->property(window.id, "WM_NAME");
            ASSERT_TRUE(legacy);
            EXPECT_EQ(legacy->type, window.legacyType);
            EXPECT_EQ(legacyName(*m_x, window.id), window.expected);
        }
    }
}

TEST_F(BoxesOfANetwork, AWideBoxIsPlacedInsideTheScreenWithItsTextWrapped)
{
    // 600 characters of words with one of 90 letters (821 pixels wide on one line), and a
    // title of 130 characters (720 pixels of title bar).
    std::string longText;
    for (int i = 0; longText.size() < 300; ++i)
        longText += "word" + std::to_string(i) + " ";
    longText += std::string(90, 'w') + " ";
    for (int i = 0; longText.size() < 600; ++i)
        longText += "more" + std::to_string(i) + " ";
    std::string longTitle;
    while (longTitle.size() < 130)
        longTitle += "Title ";
    longTitle.resize(130);
    struct Screen {
        plat::Size size;
    };
    struct Box {
        const char* name;
        std::string title;
        std::string text;
    };
    const Box boxes[] = {{"a long word", "Wide", longText}, {"a long title", longTitle, "Go on?"}};
    for (const Screen screen : {Screen{{1280, 1024}}, Screen{{800, 600}}}) {
        SCOPED_TRACE(std::to_string(screen.size.cx) + " x " + std::to_string(screen.size.cy));
        finish();
        m_manager.reset();
        m_x = XServer::shared();
        m_own = XServer::startOwn(screen.size);
        ASSERT_TRUE(m_own) << "no X server of that size could be started";
        ASSERT_NO_FATAL_FAILURE(useServer(m_own.get()));
        for (const Box& box : boxes) {
            SCOPED_TRACE(box.name);
            ASSERT_NO_FATAL_FAILURE(startWithBox(questionScript(box.title, false, box.text), box.title));
            const plat::Rect inside{0, 0, screen.size.cx, screen.size.cy};
            EXPECT_EQ(m_box->rect.intersect(inside), m_box->rect) << "the box is not inside the screen: " << stackingText(*m_x);
            // Wrapped: narrower than the long word's one line, several lines high.
            EXPECT_LT(m_box->rect.width(), std::min(screen.size.cx, 821)) << stackingText(*m_x);
            if (box.text.size() > 100) {
                EXPECT_GT(m_box->rect.height(), 100) << stackingText(*m_x);
            }
            finish();
        }
    }
}

} // namespace
} // namespace window_test
