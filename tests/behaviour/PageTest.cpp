// A whole page driven as a browser drives it: inline scripts, event handlers, and the host letting go of its objects.
#include "behaviour/HostClassTestSupport.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace zeljs::hostclasses::testing {
namespace {

using zeljs::interp::testing::kWindowHandle;

// Handles of the page's objects.
enum : JS_Handle {
    kDocumentHandle = 0x100,
    kOrderForm = 0x200, kCustomerField = 0x210, kEmailField = 0x211, kSizeGroup = 0x220, kSmall = 0x221,
    kMedium = 0x222, kLarge = 0x223, kOrderButton = 0x230,
    kSearchForm = 0x300, kQueryField = 0x310, kSearchButton = 0x311,
    kLogo = 0x400, kBanner = 0x401, kPreload = 0x402,
    kShopLink = 0x500, kNewsLink = 0x501,
    kLocationHandle = 0x600, kHistoryHandle = 0x700, kNavigatorHandle = 0x800,
    kShockwave = 0x10, kLiveAudio = 0x11,
};

// The shop's order page: a window and its document with two forms (an order
// form of two text fields, a radio group of three sizes and a button; a search
// form of a field and a button), two images, two links, a location, a history
// and a navigator with two plug-ins and three MIME types. The host writes what
// the document is given into page and remembers the dialogs it showed.
class Page : public HostClassTest {
protected:
    void SetUp() override
    {
        HostClassTest::SetUp();
        document = make(JS_CLASS_DOCUMENT, kDocumentHandle, window);
        host.objectProperties[{kWindowHandle, JS_NAME_DOCUMENT}] = document;
        host.answerText(kDocumentHandle, JS_NAME_TITLE, "Order Form");

        JS_Value* order = add(document, JS_NAME_FORMS, JS_CLASS_FORM, kOrderForm);
        host.answerText(kOrderForm, JS_NAME_OWN_NAME, "order");
        customer = add(order, JS_NAME_ELEMENTS, JS_CLASS_TEXT, kCustomerField);
        host.answerText(kCustomerField, JS_NAME_OWN_NAME, "customer");
        host.answerText(kCustomerField, JS_NAME_VALUE, "");
        add(order, JS_NAME_ELEMENTS, JS_CLASS_TEXT, kEmailField);
        host.answerText(kEmailField, JS_NAME_OWN_NAME, "email");
        host.answerText(kEmailField, JS_NAME_VALUE, "ann@shop.example");
        JS_Value* size = add(order, JS_NAME_ELEMENTS, JS_CLASS_RADIO_GROUP, kSizeGroup);
        host.answerText(kSizeGroup, JS_NAME_OWN_NAME, "size");
        const char* sizes[] = {"S", "M", "L"};
        for (JS_Handle button = kSmall; button <= kLarge; ++button) {
            add(size, JS_NAME_ELEMENTS, JS_CLASS_RADIO, button);
            host.answerText(button, JS_NAME_VALUE, sizes[button - kSmall]);
            host.answerTruth(button, JS_NAME_CHECKED, false);
        }
        add(order, JS_NAME_ELEMENTS, JS_CLASS_RESET, kOrderButton);
        this->order = order;

        JS_Value* search = add(document, JS_NAME_FORMS, JS_CLASS_FORM, kSearchForm);
        host.answerText(kSearchForm, JS_NAME_OWN_NAME, "search");
        add(search, JS_NAME_ELEMENTS, JS_CLASS_TEXT, kQueryField);
        host.answerText(kQueryField, JS_NAME_OWN_NAME, "q");
        add(search, JS_NAME_ELEMENTS, JS_CLASS_BUTTON, kSearchButton);

        for (JS_Handle image : {kLogo, kBanner}) {
            add(document, JS_NAME_IMAGES, JS_CLASS_IMAGE, image);
            const char* name = image == kLogo ? "logo" : "banner";
            host.answerText(image, JS_NAME_NAME, name);
            host.answerText(image, JS_NAME_OWN_NAME, name);
            host.answerText(image, JS_NAME_SRC, std::string(name) + ".gif");
        }
        shopLink = add(document, JS_NAME_LINKS, JS_CLASS_LINK, kShopLink);
        host.answerText(kShopLink, JS_NAME_HREF, "http://shop.example/");
        add(document, JS_NAME_LINKS, JS_CLASS_LINK, kNewsLink);
        host.answerText(kNewsLink, JS_NAME_HREF, "http://shop.example/news.html");

        host.objectProperties[{kWindowHandle, JS_NAME_LOCATION}] = make(JS_CLASS_LOCATION, kLocationHandle);
        host.answerText(kLocationHandle, JS_NAME_HREF, "http://shop.example/order.html");
        host.answerText(kLocationHandle, JS_NAME_PROTOCOL, "http:");
        host.objectProperties[{kWindowHandle, JS_NAME_HISTORY}] = make(JS_CLASS_HISTORY, kHistoryHandle);
        host.answerNumber(kHistoryHandle, JS_NAME_LENGTH, 3);

        JS_Value* navigator = make(JS_CLASS_NAVIGATOR, kNavigatorHandle);
        host.objectProperties[{kWindowHandle, JS_NAME_NAVIGATOR}] = navigator;
        host.answerText(kNavigatorHandle, JS_NAME_APP_NAME, "Netscape");
        host.answerText(kNavigatorHandle, JS_NAME_APP_VERSION, "2.0 (Win95; I)");
        host.answerText(kNavigatorHandle, JS_NAME_USER_AGENT, "Mozilla/2.0 (Win95; I)");
        JS_Value* shockwave = add(navigator, JS_NAME_PLUGINS, JS_CLASS_PLUGIN, kShockwave);
        JS_Value* liveAudio = add(navigator, JS_NAME_PLUGINS, JS_CLASS_PLUGIN, kLiveAudio);
        host.answerText(kShockwave, JS_NAME_NAME, "Shockwave");
        host.answerText(kLiveAudio, JS_NAME_NAME, "LiveAudio");
        // A MIME type's handle names its plug-in in its high half.
        struct Mime {
            JS_Handle plugin;
            JS_Handle own;
            const char* type;
            JS_Value* into;
        };
        for (const Mime& mime : {Mime{kShockwave, 0x21, "application/x-director", shockwave},
                                 Mime{kLiveAudio, 0x22, "audio/wav", liveAudio},
                                 Mime{kLiveAudio, 0x23, "audio/x-midi", liveAudio}}) {
            JS_Value* added = add(navigator, JS_NAME_MIME_TYPES, JS_CLASS_MIME_TYPE, (mime.plugin << 16) | mime.own);
            add(mime.into, JS_NAME_MIME_TYPES, 0, 0, added);
            host.answerText(mime.own, JS_NAME_NAME, mime.type);
            host.answerText(mime.own, JS_NAME_TYPE, mime.type);
        }

        host.onCallHost = [this](const zeljs::testing::HostCall& call, JS_Word* out1, JS_Word* out2) -> JS_Word {
            return browse(call, out1, out2);
        };
    }

    void TearDown() override
    {
        for (JS_Context* context : m_handlerContexts)
            JS_DeleteEvalContext(context);
        for (JS_Value* handler : m_handlers)
            JS_DeleteObject(handler);
        HostClassTest::TearDown();
    }

    // What the browser does for each method the page calls.
    JS_Word browse(const zeljs::testing::HostCall& call, JS_Word*, JS_Word* out2)
    {
        const char* first = call.arguments ? JS_GetObjectStringValue(call.arguments, 1, 1) : nullptr;
        switch (call.nativeId) {
        case 1000: // alert
            dialogs.push_back(first ? first : "");
            return 0;
        case 1009: // setTimeout
            *out2 = ++timers;
            return 0;
        case 1020: // write
        case 1021: // writeln
            for (int position = 1; call.arguments; ++position) {
                const char* text = JS_GetObjectStringValue(call.arguments, position, 1);
                if (!text)
                    break;
                page += text;
            }
            if (call.nativeId == 1021)
                page += "\n";
            return 0;
        case 2027: // Image
            return reinterpret_cast<JS_Word>(preload ? preload : (preload = make(JS_CLASS_IMAGE, kPreload)));
        default:
            others.push_back(call.nativeId);
            focused = call.nativeId == 1090 ? call.handle : focused;
            return 0;
        }
    }

    // An event handler's text compiled for the window and run on element.
    Outcome fire(const std::string& text, JS_Value* element)
    {
        JS_Value* handler = JS_LoadEventHandler(1, text.data(), static_cast<int>(text.size()), window);
        EXPECT_NE(handler, nullptr) << text;
        m_handlers.push_back(handler);
        return runHandler(handler, element);
    }

    // A handler function (compiled or handed over by an assignment) run on element.
    Outcome runHandler(JS_Value* handler, JS_Value* element)
    {
        JS_Context* context = JS_CreateEvalContext(window, nullptr, handler, element);
        EXPECT_NE(context, nullptr);
        m_handlerContexts.push_back(context);
        return finish(context);
    }

    // The last text written to (handle, nameId) through callback 3.
    std::string written(JS_Handle handle, int nameId) const
    {
        for (auto at = host.writes.rbegin(); at != host.writes.rend(); ++at) {
            if (at->handle == handle && at->nameId == nameId)
                return at->text;
        }
        return "<never written>";
    }

    JS_Value* document = nullptr;
    JS_Value* order = nullptr;
    JS_Value* customer = nullptr;
    JS_Value* shopLink = nullptr;
    JS_Value* preload = nullptr;
    std::string page;
    std::vector<std::string> dialogs;
    std::vector<int> others;
    JS_Handle focused = 0;
    int timers = 0;

private:
    std::vector<JS_Value*> m_handlers;
    std::vector<JS_Context*> m_handlerContexts;
};

// The page's own script, as it sits in the document's head.
const char kPageScript[] = R"(
function checkOrder(form) {
    if (form.customer.value == "") {
        alert("Please enter your name.");
        form.customer.focus();
        return false;
    }
    var chosen = false;
    for (var i = 0; i < form.size.length; i++) {
        if (form.size[i].checked) chosen = true;
    }
    if (!chosen) {
        alert("Please choose a size.");
        return false;
    }
    return true;
}
function validate() { return checkOrder(this) }
function showStatus(message) {
    window.status = message;
    return true;
}
function clearStatus() { status = "" }
)";

TEST_F(Page, InlineScriptWritesATableAndSniffsTheBrowser)
{
    const Outcome outcome = run(std::string(kPageScript) + R"(
document.write("<h1>" + document.title + "</h1>");
document.write("<table border=1>");
for (var n = 1; n <= 3; n++) {
    document.write("<tr><td>", n, "</td><td>", n * n, "</td></tr>");
}
document.writeln("</table>");

var isNetscape = navigator.appName == "Netscape";
var version = parseInt(navigator.appVersion);
if (isNetscape && version >= 2) document.write("<p>Netscape ", version, "</p>");
var list = "";
for (var p = 0; p < navigator.plugins.length; p++) list += navigator.plugins[p].name + ";";
document.writeln(list);
document.write(navigator.plugins["LiveAudio"].length, " ", navigator.plugins.LiveAudio[1].type, " ");
document.write(navigator.mimeTypes["audio/wav"].enabledPlugin.name, " ", navigator.javaEnabled());
var names = "";
for (var key in navigator) names += key + ",";
document.writeln("");
document.write(names);
"written";
)");
    EXPECT_EQ(outcome.code, JS_RESULT_OTHER);
    EXPECT_EQ(outcome.text, "written");
    EXPECT_EQ(page, "<h1>Order Form</h1><table border=1>"
                    "<tr><td>1</td><td>1</td></tr><tr><td>2</td><td>4</td></tr><tr><td>3</td><td>9</td></tr>"
                    "</table>\n"
                    "<p>Netscape 2</p>Shockwave;LiveAudio;\n"
                    "2 audio/x-midi LiveAudio false\n"
                    "userAgent,appCodeName,appVersion,appName,plugins,mimeTypes,javaEnabled,taintEnabled,");
    EXPECT_TRUE(host.reports.empty());
}

// onsubmit="return validate()" cancels the submission (false) until the form
// is complete; each refusal tells the user why.
TEST_F(Page, OnsubmitValidationCancelsUntilTheFormIsComplete)
{
    ASSERT_EQ(run(kPageScript).code, JS_RESULT_OTHER);
    const std::string onsubmit = "return validate()";

    Outcome outcome = fire(onsubmit, order);
    EXPECT_EQ(outcome.code, JS_RESULT_FALSE);
    EXPECT_EQ(dialogs, (std::vector<std::string>{"Please enter your name."}));
    EXPECT_EQ(focused, kCustomerField);

    host.answerText(kCustomerField, JS_NAME_VALUE, "Ann");
    outcome = fire(onsubmit, order);
    EXPECT_EQ(outcome.code, JS_RESULT_FALSE);
    EXPECT_EQ(dialogs.back(), "Please choose a size.");

    host.answerTruth(kMedium, JS_NAME_CHECKED, true);
    dialogs.clear();
    outcome = fire(onsubmit, order);
    EXPECT_EQ(outcome.code, JS_RESULT_TRUE);
    EXPECT_TRUE(dialogs.empty());

    // A handler the page assigns is handed to the host, which runs it the same way.
    ASSERT_EQ(run("document.order.onsubmit = validate; 1").code, JS_RESULT_OTHER);
    ASSERT_FALSE(host.writes.empty());
    JS_Value* assigned = host.writes.back().object;
    ASSERT_NE(assigned, nullptr);
    EXPECT_EQ(host.writes.back().nameId, 143);
    EXPECT_EQ(runHandler(assigned, order).code, JS_RESULT_TRUE);
    host.answerText(kCustomerField, JS_NAME_VALUE, "");
    EXPECT_EQ(runHandler(assigned, order).code, JS_RESULT_FALSE);
    EXPECT_TRUE(host.reports.empty());
}

// onmouseover swaps the logo and shows a status message; onmouseout puts
// both back. The preloaded image comes from the host's Image.
TEST_F(Page, MouseOverSwapsTheImageAndShowsAStatusMessage)
{
    ASSERT_EQ(run(std::string(kPageScript) + "var on = new Image(); on.src = 'logo-on.gif'; 1").code,
              JS_RESULT_OTHER);
    EXPECT_EQ(written(kPreload, JS_NAME_SRC), "logo-on.gif");
    host.answerText(kPreload, JS_NAME_SRC, "logo-on.gif"); // the browser starts loading it

    Outcome outcome = fire("document.images.logo.src = on.src; return showStatus('Visit the shop')", shopLink);
    EXPECT_EQ(outcome.code, JS_RESULT_TRUE);
    EXPECT_EQ(written(kLogo, JS_NAME_SRC), "logo-on.gif");
    EXPECT_EQ(written(kWindowHandle, JS_NAME_STATUS), "Visit the shop");

    outcome = fire("document.logo.src = 'logo.gif'; timer = setTimeout('clearStatus()', 2000)", shopLink);
    EXPECT_EQ(outcome.code, JS_RESULT_OTHER);
    EXPECT_EQ(outcome.text, "1");
    EXPECT_EQ(written(kLogo, JS_NAME_SRC), "logo.gif");
    // The timer fires later: the host runs its text.
    EXPECT_EQ(run("clearStatus(); timer").text, "1");
    EXPECT_EQ(written(kWindowHandle, JS_NAME_STATUS), "");
    EXPECT_TRUE(host.reports.empty());
}

// Navigation: the link's address, the page's location, history and the
// search form's submission.
TEST_F(Page, NavigationReachesTheHost)
{
    const Outcome outcome = run("var where = location.protocol == 'http:' ? document.links[1].href : '';"
                                "if (history.length > 2) history.go(-1);"
                                "document.search.q.value = 'shirts'; document.search.submit();"
                                "location = where; where");
    EXPECT_EQ(outcome.text, "http://shop.example/news.html");
    EXPECT_EQ(others, (std::vector<int>{1109, 1085}));
    EXPECT_EQ(written(kQueryField, JS_NAME_VALUE), "shirts");
    EXPECT_EQ(written(kWindowHandle, JS_NAME_LOCATION), "http://shop.example/news.html");
    EXPECT_EQ(run("'at ' + location").text, "at http://shop.example/order.html");
    EXPECT_TRUE(host.reports.empty());
}

// The host gives back its references in any order, also while the engine
// still holds the objects (a variable, a collection, a context): nothing is
// freed while held, and nothing held is left dangling. The sanitizer build
// shows a use after free or a leak.
TEST(PageTeardown, ReferencesGoInAnyOrder)
{
    enum Object { Window, Document, Form, Field, Image, Context, Count };
    std::vector<int> order = {Window, Document, Form, Field, Image, Context};
    int permutations = 0;
    do {
        SCOPED_TRACE(++permutations);
        zeljs::testing::FakeHost host;
        JS_Value* objects[Count] = {};
        objects[Window] = JS_CreateObject(JS_CLASS_WINDOW, 1, nullptr);
        objects[Document] = JS_CreateObject(JS_CLASS_DOCUMENT, 2, objects[Window]);
        host.objectProperties[{1, JS_NAME_DOCUMENT}] = objects[Document];
        objects[Form] = JS_CreateObject(JS_CLASS_FORM, 3, nullptr);
        objects[Field] = JS_CreateObject(JS_CLASS_TEXT, 4, nullptr);
        objects[Image] = JS_CreateObject(JS_CLASS_IMAGE, 5, nullptr);
        ASSERT_NE(JS_AddObjectIdx(objects[Document], JS_NAME_FORMS, 0, 0, 0, objects[Form]), nullptr);
        ASSERT_NE(JS_AddObjectIdx(objects[Form], JS_NAME_ELEMENTS, 0, 0, 0, objects[Field]), nullptr);
        ASSERT_NE(JS_AddObjectIdx(objects[Document], JS_NAME_IMAGES, 0, 0, 0, objects[Image]), nullptr);
        // The form and the field stay alive while a collection holds them.
        JS_Value* const form = objects[Form];
        JS_Value* const field = objects[Field];
        host.answerText(3, JS_NAME_OWN_NAME, "f");
        host.answerText(4, JS_NAME_OWN_NAME, "x");
        const char source[] = "pic = document.images[0]; keep = document.f.x; keep.value = 'kept'; 1";
        JS_Script* script = JS_CreateScript(0);
        const char* cursor = source;
        ASSERT_EQ(JS_LoadScript(script, &cursor, source + sizeof source - 1, 0), JS_RESULT_COMPLETE);
        JS_Context* context = JS_CreateEvalContext(objects[Window], script, nullptr, objects[Form]);
        JS_DeleteScript(script);
        const char* text = nullptr;
        ASSERT_EQ(JS_Evaluate(context, &text), JS_RESULT_OTHER);

        for (int which : order) {
            if (which == Context) {
                JS_DeleteEvalContext(context);
                context = nullptr;
            } else {
                JS_DeleteObject(objects[which]);
                objects[which] = nullptr;
            }
            // A host answers only for the objects it still has.
            if (which == Document)
                host.objectProperties.erase({1, JS_NAME_DOCUMENT});
            // What is still held answers as before.
            if (context) {
                EXPECT_EQ(JS_Evaluate(context, &text), objects[Document] ? JS_RESULT_OTHER : JS_RESULT_RUNTIME_ERROR);
            }
            if (objects[Document]) {
                EXPECT_EQ(JS_GetObjectByName(JS_GetObjectByName(objects[Document], "forms"), "0"), form);
                EXPECT_EQ(JS_GetObjectByName(objects[Document], "f"), form);
            }
            if (objects[Window]) {
                EXPECT_EQ(JS_GetObjectByName(objects[Window], "keep"), field);
            }
            if (objects[Form]) {
                EXPECT_EQ(JS_GetObjectByName(objects[Form], "x"), field);
            }
        }
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(permutations, 720);
}

} // namespace
} // namespace zeljs::hostclasses::testing
