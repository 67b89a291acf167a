// The label processors on a work screen: palette rows and ports, captions and translations,
// highlights, what a press emits and in which order, the comment's fixed look and visibility,
// living labels under the mouse at the refresh ticks, and the label columns' clamps, clicks and
// translated rows.
#include "LabelsTestSupport.h"

#include "core/Vandrel.h"
#include "platform/sys/Clock.h"
#include "tests/components/PaletteGolden.h"

using namespace labels_test;

namespace {

const component_test::GoldenRow s_golden[] = {
    {"Labels", "Label", "Label"},
    {"Labels", "IntlLabel", "Label (International)"},
    {"Labels", "LabelsColumn", "Column of Labels"},
    {"Labels", "IntlLabelsColumn", "Column of Labels (International)"},
    {"Labels", "LivingLabel", "Living Label"},
    {"Labels", "IntlLivingLabel", "Living Label (International)"},
    {"Labels", "Comment", "Comment"},
};

TEST(LabelsPalette, RowsInPaletteOrderAsOneBlock) { component_test::expectPaletteBlock(s_golden); }

TEST(LabelsPalette, PortsInOrderAndWhatTheEngineAsks)
{
    const Log styled = {"in hintId:TextToken", "in look:WidgetLookToken", "in style:LabelStyleToken"};
    struct Case {
        const char* type;
        Log ports;
        bool widget;
        bool editableInDesign;
    };
    const Case cases[] = {
        {"Label", {"in highlight:BooleanToken", "in caption:TextToken", "out select:TextToken (event)"}, true, false},
        {"IntlLabel",
         {"in highlight:BooleanToken", "in dico:DicoToken", "in captionId:TextToken", "out select:TextToken (event)"},
         true,
         false},
        {"LabelsColumn",
         {"in nrOfRows:IntegerToken", "in firstRow:IntegerToken", "in interval:IntegerToken", "in enabled:BooleanSeqToken",
          "in captions:TextSeqToken", "out select:TextToken (event)", "out selRow:IntegerToken (event)"},
         true,
         false},
        {"IntlLabelsColumn",
         {"in nrOfRows:IntegerToken", "in firstRow:IntegerToken", "in interval:IntegerToken", "in enabled:BooleanSeqToken",
          "in dico:DicoToken", "in captionsIds:TextSeqToken", "out select:TextToken (event)", "out selRow:IntegerToken (event)"},
         true,
         false},
        {"LivingLabel", {"in caption:TextToken", "out click:StatelessToken (event)", "out select:TextToken (event)"}, true, false},
        {"IntlLivingLabel",
         {"in dico:DicoToken", "in captionId:TextToken", "out click:StatelessToken (event)", "out select:TextToken (event)"},
         true,
         false},
        {"Comment", {"in caption:TextToken"}, false, true},
    };
    for (const Case& each : cases) {
        Ref<Processor> made = getVandrel()->createProcessor(Str(each.type), plat::WindowHandle());
        ASSERT_TRUE(made && !made->isDummy()) << each.type;
        Log expected = std::string(each.type) == "Comment" ? Log{} : styled;
        expected.insert(expected.end(), each.ports.begin(), each.ports.end());
        EXPECT_EQ(component_test::portsOf(*made), expected) << each.type;
        for (InputPort* input : made->inputs) {
            const std::string name = input->getName().c_str();
            EXPECT_EQ(input->isAutoConnecting(), name == "look" || name == "style" || name == "dico") << each.type << " " << name;
        }
        EXPECT_EQ(made->isWidget(), each.widget) << each.type;
        EXPECT_TRUE(made->hasOwnSize()) << each.type;
        EXPECT_EQ(made->isEditableInDesign(), each.editableInDesign) << each.type;
        EXPECT_FALSE(made->canTakeFocus()) << each.type;
        made->disconnectAll();
    }
    Ref<Processor> column = getVandrel()->createProcessor(Str("LabelsColumn"), plat::WindowHandle());
    EXPECT_EQ(refCast<IntegerToken>(column->findInput(Str("nrOfRows"))->getDefaultToken())->value(), 10);
    EXPECT_EQ(refCast<IntegerToken>(column->findInput(Str("firstRow"))->getDefaultToken())->value(), 1);
    EXPECT_EQ(refCast<IntegerToken>(column->findInput(Str("interval"))->getDefaultToken())->value(), 0);
}

// ---- single labels ------------------------------------------------------------------------------

TEST_F(LabelsScreenTest, LabelShowsItsCaptionAndAPressEmitsIt)
{
    Ref<SingleLabel> label = placeLinked<SingleLabel>("Label");
    ASSERT_TRUE(label && label->labelWind());
    LabelWind& window = *label->labelWind();
    record(label, "select", "text");
    send(label, "caption", text("Start"));
    EXPECT_STREQ(window.caption().c_str(), "Start");
    label->refresh();
    EXPECT_TRUE(window.upToDate);
    send(label, "caption", text("Start"));
    EXPECT_TRUE(window.upToDate) << "an equal caption repaints nothing";

    press(window.handle(), {5, 5});
    plat::sendMessage(window.handle(), plat::wm::leftButtonDoubleClick, 0, plat::pointToLParam({5, 5}));
    EXPECT_EQ(recorder->take(), (Log{"select Start", "select Start"})) << "a press and a double click: two presses";
    send(label, "caption", text(""));
    press(window.handle(), {5, 5});
    EXPECT_EQ(recorder->take(), (Log{"select "}));
}

TEST_F(LabelsScreenTest, HighlightDrawsTheAlternateColoursAndAnEqualValueRepaintsNothing)
{
    Ref<SingleLabel> label = placeLinked<SingleLabel>("Label");
    ASSERT_TRUE(label && label->labelWind());
    LabelWind& window = *label->labelWind();
    send(label, "style", Ref<Token>(labelStyle().get()));
    send(label, "caption", text("On"));
    label->refresh();
    EXPECT_EQ(pixelAt(window.handle(), {1, 1}), pixelOf(kBack));
    send(label, "highlight", boolean(false));
    EXPECT_TRUE(window.upToDate);
    send(label, "highlight", boolean(true));
    EXPECT_FALSE(window.upToDate);
    label->refresh();
    EXPECT_EQ(pixelAt(window.handle(), {1, 1}), pixelOf(kAltBack));
    EXPECT_GT(countPixels(window.handle(), kAltFore), 5);
}

TEST_F(LabelsScreenTest, TheSameStyleAgainReframesButKeepsTheFont)
{
    Ref<SingleLabel> label = placeLinked<SingleLabel>("Label");
    ASSERT_TRUE(label && label->labelWind());
    Ref<LabelStyleTk> framed = labelStyle({.border = "Frame"});
    send(label, "style", Ref<Token>(framed.get()));
    EXPECT_EQ(label->curStyle.get(), static_cast<ILabelStyle*>(framed.get()));
    plat::Rect placed;
    plat::windowRect(label->labelWind()->handle(), placed);
    plat::Rect host;
    plat::windowRect(label->getHostWindow(), host);
    EXPECT_EQ(placed.left, host.left + 1) << "the style is also the frame: the window lies inside its border";
    label->refresh();
    EXPECT_TRUE(label->upToDate);
    send(label, "style", Ref<Token>(framed.get()));
    EXPECT_FALSE(label->upToDate) << "the frame is drawn again";
    EXPECT_TRUE(label->labelWind()->upToDate) << "the painter reads nothing again";
}

// A dictionary that knows its keys and reports the others as missing, after writing "?" into
// the answer.
class PickyDico : public DicoToken {
    VN_OBJ(PickyDico)
    bool translate(const Str& key, Str& result) override
    {
        Str found;
        if (m_known->translate(key, found) && m_known->hasKey(key)) {
            result = found;
            return true;
        }
        result = Str("?");
        return false;
    }
    bool backTranslate(const Str& image, Str& result) override { return m_known->backTranslate(image, result); }
    bool hasKey(const Str& key) override { return m_known->hasKey(key); }
    void appendLines(ITextSeq& lines) override { m_known->appendLines(lines); }
    void add(const char* key, const char* image) { m_known->add(Str(key), Str(image)); }

private:
    Ref<MapDico> m_known = makeObj<MapDico>();
};

TEST_F(LabelsScreenTest, IntlLabelTranslatesANewKeyAndEveryDictionary)
{
    Ref<SingleLabel> label = unlinked<SingleLabel>("IntlLabel");
    ASSERT_TRUE(label && label->labelWind());
    record(label, "select", "text");
    send(label, "captionId", text("go"));
    EXPECT_STREQ(label->labelWind()->caption().c_str(), "") << "a key without a dictionary is only kept";

    Ref<MapDico> english = dictionary({{"go", "Go"}, {"stop", "Stop"}});
    send(label, "dico", Ref<Token>(english.get()));
    EXPECT_STREQ(label->labelWind()->caption().c_str(), "Go");
    press(label->labelWind()->handle(), {3, 3});
    EXPECT_EQ(recorder->take(), (Log{"select Go"})) << "the translation shown, not the key";

    // Drawn like any label: the text on the back colour, the alternate pair when highlighted.
    const plat::WindowHandle window = label->labelWind()->handle();
    send(label, "style", Ref<Token>(labelStyle().get()));
    label->refresh();
    EXPECT_EQ(pixelAt(window, {0, 0}), pixelOf(kBack));
    EXPECT_GT(countPixels(window, kFore), 5);
    send(label, "highlight", boolean(true));
    label->refresh();
    EXPECT_EQ(pixelAt(window, {0, 0}), pixelOf(kAltBack));
    EXPECT_GT(countPixels(window, kAltFore), 5);
    EXPECT_EQ(countPixels(window, kFore), 0);

    // The same key again translates nothing, even with the dictionary changed meanwhile ...
    english->elts.removeAll();
    english->add(Str("go"), Str("Went"));
    send(label, "captionId", text("go"));
    EXPECT_STREQ(label->labelWind()->caption().c_str(), "Go");
    // ... while the same dictionary again translates the current key at once.
    send(label, "dico", Ref<Token>(english.get()));
    EXPECT_STREQ(label->labelWind()->caption().c_str(), "Went");
    send(label, "captionId", text("missing"));
    EXPECT_STREQ(label->labelWind()->caption().c_str(), "[missing]");

    // A dictionary that reports a failure: its answer is shown all the same.
    Ref<PickyDico> picky = makeObj<PickyDico>();
    send(label, "dico", Ref<Token>(picky.get()));
    EXPECT_STREQ(label->labelWind()->caption().c_str(), "?");
}

// ---- the comment --------------------------------------------------------------------------------

TEST_F(LabelsScreenTest, CommentShowsItsCaptionInTheFixedLookOnlyWhileItsScreenIsEdited)
{
    plat::TestClock::enable(plat::clockNanoseconds() / 1'000'000 + 1);
    Ref<ProcessorView> view = place("Comment");
    Ref<CaptionLabel> comment = refCast<CaptionLabel>(view->getProcessor());
    ASSERT_TRUE(comment && comment->labelWind());
    comment->feedDefaultTokens();
    pump();
    send(comment, "caption", text("Note"));
    comment->refresh();
    const plat::WindowHandle host = comment->getHostWindow();
    const plat::WindowHandle window = comment->labelWind()->handle();
    const Col24 paleYellow(255, 255, 185), grey(128, 128, 128), black(0, 0, 0);
    EXPECT_EQ(pixelAt(host, {0, 0}), pixelOf(grey)) << "one grey pixel of frame";
    EXPECT_EQ(pixelAt(host, {79, 39}), pixelOf(grey));
    EXPECT_EQ(pixelAt(host, {1, 1}), pixelOf(paleYellow));
    EXPECT_EQ(pixelAt(window, {0, 0}), pixelOf(paleYellow));
    EXPECT_GT(countPixels(window, black), 5);
    EXPECT_EQ(comment->labelWind()->painter().font().spec().face, "ms sans serif");
    EXPECT_EQ(comment->labelWind()->painter().font().spec().height, -14);

    // A press sends nothing and changes nothing.
    press(window, {3, 3});
    EXPECT_TRUE(comment->labelWind()->upToDate);

    // On the edited screen in design mode it shows; without design mode it hides at the next
    // refresh tick, and shows again when design mode comes back.
    pump();
    plat::TestClock::advance(10);
    pump();
    EXPECT_TRUE(plat::isWindowVisible(view->getControlWindow()));
    m_manager->setDesignMode(false);
    plat::TestClock::advance(10);
    pump();
    EXPECT_FALSE(plat::isWindowVisible(view->getControlWindow()));
    m_manager->setDesignMode(true);
    plat::TestClock::advance(10);
    pump();
    EXPECT_TRUE(plat::isWindowVisible(view->getControlWindow()));
    plat::TestClock::disable();
}

TEST_F(RunScreenTest, ACommentOnAScreenThatIsNotEditedIsNeverVisible)
{
    plat::TestClock::enable(plat::clockNanoseconds() / 1'000'000 + 1);
    Ref<ProcessorView> view = place("Comment");
    send(refCast<Processor>(view->getProcessor()), "caption", text("Hidden"));
    pump();
    plat::TestClock::advance(10);
    pump();
    EXPECT_FALSE(plat::isWindowVisible(view->getControlWindow()));
    plat::TestClock::disable();
}

// ---- living labels ------------------------------------------------------------------------------

// Sends a text on `out` for every signal at `in`.
class CaptionChanger : public StdProcessor {
    VN_OBJ(CaptionChanger)
    VN_EV_INPUT(in);
    VN_DATA_OUTPUT(out);
    CaptionChanger()
    {
        declareInput<&CaptionChanger::onIn>(in, "StatelessToken");
        declareOutput(out, "TextToken");
    }
    void onIn() { out->emit(makeObj<TextTk>(Str("Changed"))); }
};

TEST_F(LabelsScreenTest, APressOnALivingLabelSignalsThenSendsTheCaptionAsItIsThen)
{
    Ref<LivingLabelBase> label = placeLinked<LivingLabelBase>("LivingLabel");
    ASSERT_TRUE(label && label->labelWind());
    record(label, "click", "signal");
    record(label, "select", "text");
    const plat::WindowHandle window = label->labelWind()->handle();
    press(window, {4, 4});
    EXPECT_EQ(recorder->take(), (Log{"click", "select "})) << "an empty caption too";
    send(label, "caption", text("Go"));
    plat::sendMessage(window, plat::wm::leftButtonDown, 0, plat::pointToLParam({4, 4}));
    plat::sendMessage(window, plat::wm::leftButtonDoubleClick, 0, plat::pointToLParam({4, 4}));
    EXPECT_EQ(recorder->take(), (Log{"click", "select Go", "click", "select Go"}));

    Ref<CaptionChanger> changer = makeObj<CaptionChanger>();
    helpers.push_back(changer);
    ASSERT_TRUE(vn::testing::wire(label->findOutput(Str("click")), changer->findInput(Str("in"))));
    ASSERT_TRUE(vn::testing::wire(changer->findOutput(Str("out")), label->findInput(Str("caption"))));
    press(window, {4, 4});
    EXPECT_EQ(recorder->take(), (Log{"click", "select Changed"}));
}

TEST_F(RunScreenTest, ALivingLabelIsHighlightedWhileTheMouseIsOverItAtTheRefreshTicks)
{
    plat::TestClock::enable(plat::clockNanoseconds() / 1'000'000 + 1);
    Ref<LivingLabelBase> label = placeLinked<LivingLabelBase>("IntlLivingLabel");
    Ref<ProcessorView> other = place("Label");
    plat::moveWindow(other->getControlWindow(), {100, 10, 180, 50}, true);   // beside the living label
    ASSERT_TRUE(label && label->labelWind());
    send(label, "style", Ref<Token>(labelStyle().get()));
    send(label, "captionId", text("key"));
    EXPECT_STREQ(label->labelWind()->caption().c_str(), "key") << "the default dictionary gives the key itself";
    pump();
    const plat::WindowHandle window = label->labelWind()->handle();
    auto tick = [&] {
        plat::TestClock::advance(7);
        pump();
    };

    plat::moveMouseTo(window, {5, 5});
    pump();
    EXPECT_FALSE(label->labelWind()->isHighlighted()) << "not before the next tick";
    tick();
    EXPECT_TRUE(label->labelWind()->isHighlighted());
    label->refresh();
    EXPECT_EQ(pixelAt(window, {1, 1}), pixelOf(kAltBack));
    tick();
    EXPECT_TRUE(label->labelWind()->upToDate) << "staying on it repaints nothing";

    plat::moveMouseTo(other->getControlWindow(), {5, 5});
    tick();
    EXPECT_FALSE(label->labelWind()->isHighlighted());
    label->refresh();
    EXPECT_EQ(pixelAt(window, {1, 1}), pixelOf(kBack));
    plat::moveMouseTo(window, {5, 5});
    tick();
    EXPECT_TRUE(label->labelWind()->isHighlighted());
    plat::TestClock::disable();
}

TEST_F(LabelsScreenTest, OnAnEditedScreenALivingLabelLosesItsHighlightAtTheNextTick)
{
    plat::TestClock::enable(plat::clockNanoseconds() / 1'000'000 + 1);
    m_manager->setDesignMode(false);
    Ref<LivingLabelBase> label = placeLinked<LivingLabelBase>("LivingLabel");
    ASSERT_TRUE(label && label->labelWind());
    pump();
    plat::moveMouseTo(label->labelWind()->handle(), {5, 5});
    plat::TestClock::advance(7);
    pump();
    EXPECT_TRUE(label->labelWind()->isHighlighted()) << "design mode off: the screen is not being edited";
    m_manager->setDesignMode(true);
    plat::TestClock::advance(7);
    pump();
    EXPECT_FALSE(label->labelWind()->isHighlighted());
    plat::TestClock::disable();
}

// ---- label columns ------------------------------------------------------------------------------

TEST_F(LabelsScreenTest, ColumnClampsRowsFirstRowAndInterval)
{
    Ref<MultiLabels> column = placeLinked<MultiLabels>("LabelsColumn");
    ASSERT_TRUE(column && column->labelsWind());
    MultiLabelsWind& window = *column->labelsWind();
    EXPECT_EQ(window.nrOfRows(), 10) << "the default, fed at the link stage";
    EXPECT_EQ(window.firstRow(), 1);
    EXPECT_EQ(window.interval(), 0);
    struct Case {
        const char* input;
        int32_t value;
        int32_t rows, first, interval;
    };
    const Case cases[] = {
        {"nrOfRows", 0, 1, 1, 0},       {"nrOfRows", -7, 1, 1, 0},         {"nrOfRows", 250, 100, 1, 0},
        {"nrOfRows", 3, 3, 1, 0},       {"firstRow", 0, 3, 1, 0},          {"firstRow", -4, 3, 1, 0},
        {"firstRow", 5000, 3, 5000, 0}, {"interval", 5000, 3, 5000, 1000}, {"interval", -1, 3, 5000, 0},
    };
    for (const Case& each : cases) {
        send(column, each.input, integer(each.value));
        EXPECT_EQ(window.nrOfRows(), each.rows) << each.input << " " << each.value;
        EXPECT_EQ(window.firstRow(), each.first) << each.input << " " << each.value;
        EXPECT_EQ(window.interval(), each.interval) << each.input << " " << each.value;
    }
}

TEST_F(LabelsScreenTest, ColumnShowsTheElementsFromTheFirstRowOn)
{
    Ref<MultiLabels> column = placeLinked<MultiLabels>("LabelsColumn");
    ASSERT_TRUE(column && column->labelsWind());
    const plat::WindowHandle window = column->labelsWind()->handle();
    send(column, "style", Ref<Token>(labelStyle({.fontSize = 7}).get()));
    send(column, "nrOfRows", integer(4));   // rows of 10 in the 40-pixel control
    send(column, "captions", Ref<Token>(makeObj<TextSeqTk>(texts({"A", "B", "C", "D"})).get()));
    send(column, "firstRow", integer(3));
    column->refresh();
    for (int32_t row = 0; row < 4; ++row) {
        const int drawn = countPixels(window, kFore, {0, 10 * row, 80, 10 * row + 10});
        if (row < 2)
            EXPECT_GT(drawn, 0) << row;
        else
            EXPECT_EQ(drawn, 0) << row;
    }
    EXPECT_EQ(pixelAt(window, {79, 39}), pixelOf(kBack));
}

// Moves the column's first row back to 1 whenever a row number arrives.
class RowRewinder : public StdProcessor {
    VN_OBJ(RowRewinder)
    VN_EV_INPUT(row);
    VN_DATA_OUTPUT(first);
    RowRewinder()
    {
        declareInput<&RowRewinder::onRow>(row, "IntegerToken");
        declareOutput(first, "IntegerToken");
    }
    void onRow(Ref<IntegerToken>) { first->emit(makeObj<IntTk>(1)); }
};

TEST_F(LabelsScreenTest, APressOnARowEmitsItsNumberThenItsCaptionLookedUpAgain)
{
    Ref<MultiLabels> column = placeLinked<MultiLabels>("LabelsColumn");
    ASSERT_TRUE(column && column->labelsWind());
    record(column, "selRow", "row");
    record(column, "select", "text");
    const plat::WindowHandle window = column->labelsWind()->handle();
    send(column, "captions", Ref<Token>(makeObj<TextSeqTk>(texts({"one", "two", "three", "four", "five", "six"})).get()));
    send(column, "nrOfRows", integer(4));   // rows of 10
    send(column, "firstRow", integer(4));
    press(window, {10, 15});
    EXPECT_EQ(recorder->take(), (Log{"selRow 5", "select five"}));
    press(window, {10, 35});
    EXPECT_EQ(recorder->take(), (Log{"selRow 7", "select "})) << "past the captions' end";
    Ref<BooleanSequence> greyed = makeObj<BooleanSequence>();
    for (int i = 0; i < 6; ++i)
        greyed->append(false);
    send(column, "enabled", Ref<Token>(makeObj<BoolSeqTk>(greyed).get()));
    press(window, {10, 5});
    EXPECT_EQ(recorder->take(), (Log{"selRow 4", "select four"})) << "greyed rows report presses too";

    send(column, "interval", integer(4));   // rows of 7 with gaps of 4: 0-7, 11-18, 22-29, 33-40
    press(window, {10, 8});
    EXPECT_EQ(recorder->take(), Log{}) << "a press in a gap";

    // A network that moves the first row on selRow changes what select reports.
    Ref<RowRewinder> rewinder = makeObj<RowRewinder>();
    helpers.push_back(rewinder);
    ASSERT_TRUE(vn::testing::wire(column->findOutput(Str("selRow")), rewinder->findInput(Str("row"))));
    ASSERT_TRUE(vn::testing::wire(rewinder->findOutput(Str("first")), column->findInput(Str("firstRow"))));
    press(window, {10, 12});
    EXPECT_EQ(recorder->take(), (Log{"selRow 5", "select two"}));
}

TEST_F(LabelsScreenTest, IntlColumnTranslatesEveryKeyAgainAndSkipsTheMissingOnes)
{
    Ref<MultiLabels> column = placeLinked<MultiLabels>("IntlLabelsColumn");
    ASSERT_TRUE(column && column->labelsWind());
    record(column, "select", "text");
    Ref<PickyDico> picky = makeObj<PickyDico>();
    picky->add("k1", "One");
    picky->add("k3", "Three");
    Ref<TextSeqTk> keys = makeObj<TextSeqTk>(texts({"k1", "k2", "k3"}));
    send(column, "captionsIds", Ref<Token>(keys.get()));
    EXPECT_STREQ(column->labelsWind()->captions()->textAt(2).c_str(), "k2") << "the default dictionary: the keys";
    send(column, "dico", Ref<Token>(picky.get()));
    Ref<TextSequence> shown = column->labelsWind()->captions();
    ASSERT_EQ(shown->size(), 2);
    EXPECT_STREQ(shown->textAt(2).c_str(), "Three") << "the second row shows the third key";
    send(column, "nrOfRows", integer(4));
    press(column->labelsWind()->handle(), {10, 15});
    EXPECT_EQ(recorder->take(), (Log{"select Three"}));

    // The same dictionary or the same keys again translate all keys anew.
    picky->add("k2", "Two");
    send(column, "dico", Ref<Token>(picky.get()));
    EXPECT_NE(column->labelsWind()->captions().get(), shown.get());
    EXPECT_EQ(column->labelsWind()->captions()->size(), 3);
    shown = column->labelsWind()->captions();
    send(column, "captionsIds", Ref<Token>(keys.get()));
    EXPECT_NE(column->labelsWind()->captions().get(), shown.get());
    EXPECT_STREQ(column->labelsWind()->captions()->textAt(2).c_str(), "Two");
}

} // namespace
