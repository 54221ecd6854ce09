// The Windows window as assistive programs read it, from inside its own
// process through the system's accessibility interfaces: the panel as the
// client object's first child over the photograph, its name and description,
// the change events of Start and Stop, and the buttons as they were.
#include "AccessibleReading.h"
#include "DpiApi.h"
#include "Form1.h"
#include "Identity.h"
#include "MessageLoop.h"
#include "WideText.h"
#include "panel/Captions.h"
#include "panel/Layout.h"
#include "panel/SpokenLook.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

namespace {

using namespace panel::names;

using namespace accessible;

const VARIANT self = childId(CHILDID_SELF);
const VARIANT panelChild = childId(1);

std::wstring nameOf(IAccessible* object, const VARIANT& child) {
    return textOf(object, child, &IAccessible::get_accName);
}

std::wstring descriptionOf(IAccessible* object, const VARIANT& child) {
    return textOf(object, child, &IAccessible::get_accDescription);
}

std::wstring shortcutOf(IAccessible* object, const VARIANT& child) {
    return textOf(object, child, &IAccessible::get_accKeyboardShortcut);
}

LONG roleOf(IAccessible* object, const VARIANT& child) {
    VARIANT role;
    VariantInit(&role);
    if (FAILED(object->get_accRole(child, &role)) || role.vt != VT_I4) {
        VariantClear(&role);
        return -1;
    }
    return role.lVal;
}

// What the panel and the buttons say, in the core's words.
const std::wstring spokenName = widen(panel::accessibleName);
const std::wstring idle = widen(panel::describe(panel::Look::Idle));
const std::wstring running = widen(panel::describe(panel::Look::Running));

std::wstring shownCaption(panel::ElementId button) {
    return widen(panel::shownCaption(panel::entry(button).caption));
}

class PanelAccessibleTest : public testing::Test {
  protected:
    void SetUp() override {
        form_.show(SW_SHOWNORMAL);
        pump();
        hook_ =
            SetWinEventHook(EVENT_OBJECT_DESCRIPTIONCHANGE, EVENT_OBJECT_DESCRIPTIONCHANGE, nullptr,
                            &onDescriptionChange, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
        ASSERT_NE(hook_, nullptr);
        descriptionChanges.clear();
    }

    void TearDown() override {
        if (client_ != nullptr) {
            client_->Release();
        }
        UnhookWinEvent(hook_);
    }

    // Handles every message that is waiting, through the program's own loop;
    // the events of the hook come that way too.
    void pump() {
        while (MessageLoop::handleWaiting(form_)) {
        }
    }

    HWND window() const { return form_.handle(); }

    void click(int id) {
        SendMessageW(window(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(window(), id)));
        pump();
    }

    // Waits for the heartbeat's beats as the program's loop does.
    void beats(int count) {
        for (int i = 0; i < count && form_.heartbeat().isRunning(); ++i) {
            ASSERT_EQ(WaitForSingleObject(form_.heartbeat().waitHandle(), 1000), WAIT_OBJECT_0);
            form_.heartbeat().signalled();
            pump();
        }
    }

    // The window's client object, as a screen reader gets it.
    IAccessible* client() {
        if (client_ == nullptr) {
            EXPECT_EQ(AccessibleObjectFromWindow(window(), static_cast<DWORD>(OBJID_CLIENT),
                                                 __uuidof(IAccessible),
                                                 reinterpret_cast<void**>(&client_)),
                      S_OK);
        }
        return client_;
    }

    // The photograph's place on the screen, in the window's device pixels.
    RECT photographOnScreen() const {
        const double scale = DpiApi::instance().forWindow(window()) / 96.0;
        const panel::Rect box = panel::deviceBox(panel::pixelBox(Image3), scale);
        POINT origin{box.left, box.top};
        ClientToScreen(window(), &origin);
        return {origin.x, origin.y, origin.x + box.width, origin.y + box.height};
    }

    Form1 form_{GetModuleHandleW(nullptr)};
    HWINEVENTHOOK hook_ = nullptr;
    IAccessible* client_ = nullptr;
};

TEST_F(PanelAccessibleTest, TheClientHoldsThePanelFirstThenTheButtonsWithTheirNamesAndKeys) {
    IAccessible* object = client();
    ASSERT_NE(object, nullptr);
    long count = 0;
    ASSERT_EQ(object->get_accChildCount(&count), S_OK);
    ASSERT_EQ(count, 3);
    VARIANT children[3];
    long got = 0;
    ASSERT_TRUE(SUCCEEDED(AccessibleChildren(object, 0, 3, children, &got)));
    ASSERT_EQ(got, 3);

    // The panel: a simple element of the client object.
    ASSERT_EQ(children[0].vt, VT_I4);
    EXPECT_EQ(nameOf(object, children[0]), spokenName);
    EXPECT_EQ(roleOf(object, children[0]), ROLE_SYSTEM_GRAPHIC);
    EXPECT_EQ(descriptionOf(object, children[0]), idle);
    // Asked for its object, the client says it has none: the answers are
    // the client's own, by the panel's child id.
    IDispatch* element = nullptr;
    EXPECT_EQ(object->get_accChild(children[0], &element), S_FALSE);
    EXPECT_EQ(element, nullptr);

    // Then the buttons: objects of their own, or, as Wine's client object
    // numbers its child windows, child ids after the panel's.
    for (int i = 1; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "child " << i + 1);
        if (children[i].vt == VT_DISPATCH) {
            IAccessible* button = nullptr;
            ASSERT_EQ(children[i].pdispVal->QueryInterface(__uuidof(IAccessible),
                                                           reinterpret_cast<void**>(&button)),
                      S_OK);
            EXPECT_EQ(nameOf(button, self), shownCaption(i == 1 ? Command1 : Command2));
            button->Release();
        } else {
            ASSERT_EQ(children[i].vt, VT_I4);
            EXPECT_EQ(children[i].lVal, i + 1);
        }
    }
    for (VARIANT& child : children) {
        VariantClear(&child);
    }

    // The buttons keep their names and keys.
    const struct {
        int id;
        panel::ElementId element;
    } buttons[] = {{IDC_COMMAND1, Command1}, {IDC_COMMAND2, Command2}};
    for (const auto& b : buttons) {
        const std::wstring keys = L"Alt+" + std::wstring(1, static_cast<wchar_t>(panel::accessKey(
                                                                panel::entry(b.element).caption)));
        SCOPED_TRACE(testing::Message() << "button " << b.id);
        IAccessible* button = nullptr;
        ASSERT_EQ(
            AccessibleObjectFromWindow(GetDlgItem(window(), b.id), static_cast<DWORD>(OBJID_CLIENT),
                                       __uuidof(IAccessible), reinterpret_cast<void**>(&button)),
            S_OK);
        EXPECT_EQ(nameOf(button, self), shownCaption(b.element));
        // The key's letter as the caption writes it ("Alt+t" for "S&top").
        EXPECT_EQ(
            CompareStringOrdinal(shortcutOf(button, self).c_str(), -1, keys.c_str(), -1, TRUE),
            CSTR_EQUAL)
            << "keys " << testing::PrintToString(shortcutOf(button, self));
        button->Release();
    }

    // The window keeps its caption, and the client area, which the panel
    // lies in, is still called by it.
    wchar_t caption[64] = {};
    GetWindowTextW(window(), caption, 64);
    EXPECT_EQ(std::wstring(caption), widen(identity::windowCaption));
    EXPECT_EQ(nameOf(object, self), widen(identity::windowCaption));
}

TEST_F(PanelAccessibleTest, ThePanelLiesOverThePhotograph) {
    IAccessible* object = client();
    ASSERT_NE(object, nullptr);
    long left = 0, top = 0, width = 0, height = 0;
    ASSERT_EQ(object->accLocation(&left, &top, &width, &height, panelChild), S_OK);
    const RECT photograph = photographOnScreen();
    EXPECT_EQ(left, photograph.left);
    EXPECT_EQ(top, photograph.top);
    EXPECT_EQ(width, photograph.right - photograph.left);
    EXPECT_EQ(height, photograph.bottom - photograph.top);

    // What lies under a point, as a screen reader following the mouse asks.
    VARIANT under;
    VariantInit(&under);
    ASSERT_EQ(object->accHitTest((photograph.left + photograph.right) / 2,
                                 (photograph.top + photograph.bottom) / 2, &under),
              S_OK);
    ASSERT_EQ(under.vt, VT_I4);
    EXPECT_EQ(under.lVal, 1) << "the photograph's centre is not the panel";

    // Over Start, the button: neither the panel nor the bare client area.
    RECT start;
    GetWindowRect(GetDlgItem(window(), IDC_COMMAND1), &start);
    VariantInit(&under);
    ASSERT_EQ(
        object->accHitTest((start.left + start.right) / 2, (start.top + start.bottom) / 2, &under),
        S_OK);
    // The button's own object (whose role Wine's proxy does not give), or
    // its child id after the panel's.
    EXPECT_TRUE(under.vt == VT_DISPATCH || (under.vt == VT_I4 && under.lVal == 2))
        << "variant type " << under.vt << ", child " << under.lVal;
    VariantClear(&under);

    // Beside the photograph, on the bare client area above its top-left
    // corner: the client itself, not the panel.
    POINT beside{photograph.left - 1, photograph.top - 1};
    RECT client;
    GetClientRect(window(), &client);
    MapWindowPoints(window(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    ASSERT_TRUE(PtInRect(&client, beside));
    VariantInit(&under);
    ASSERT_EQ(object->accHitTest(beside.x, beside.y, &under), S_OK);
    ASSERT_EQ(under.vt, VT_I4);
    EXPECT_EQ(under.lVal, CHILDID_SELF) << "the client area beside the photograph is child "
                                        << under.lVal << ", not the client itself";
}

TEST_F(PanelAccessibleTest, StartAndStopEachSendOneDescriptionChangeAndTheStepsNone) {
    IAccessible* object = client();
    ASSERT_NE(object, nullptr);
    const struct {
        const char* what;
        int button;
        int beatsAfter;
        std::wstring description;
        bool announced;
    } steps[] = {
        {"Stop while idle", IDC_COMMAND2, 0, idle, false},
        {"Start", IDC_COMMAND1, 5, running, true},
        {"Start again while running", IDC_COMMAND1, 3, running, false},
        {"Stop", IDC_COMMAND2, 0, idle, true},
        {"Start once more", IDC_COMMAND1, 2, running, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        descriptionChanges.clear();
        click(step.button);
        beats(step.beatsAfter);
        pump();
        EXPECT_EQ(descriptionOf(object, panelChild), step.description);
        ASSERT_EQ(descriptionChanges.size(), step.announced ? 1u : 0u);
        if (step.announced) {
            EXPECT_EQ(descriptionChanges[0].window, window());
            EXPECT_EQ(descriptionChanges[0].object, OBJID_CLIENT);
            EXPECT_EQ(descriptionChanges[0].child, 1);
        }
        EXPECT_EQ(nameOf(object, panelChild), spokenName);
    }
}

TEST_F(PanelAccessibleTest, AClientHoldingTheObjectAfterTheWindowClosedIsToldSo) {
    IAccessible* object = client();
    ASSERT_NE(object, nullptr);
    SendMessageW(window(), WM_CLOSE, 0, 0);
    pump();
    ASSERT_EQ(form_.handle(), nullptr);
    BSTR text = nullptr;
    EXPECT_TRUE(FAILED(object->get_accDescription(panelChild, &text)));
    EXPECT_EQ(text, nullptr);
    // Every question and every action, about the panel or the client itself,
    // is told that the object no longer stands for a window.
    IDispatch* dispatch = nullptr;
    VARIANT answer;
    VariantInit(&answer);
    long number = 0;
    long left = 0;
    long top = 0;
    long width = 0;
    long height = 0;
    const struct {
        const char* what;
        std::function<HRESULT()> ask;
    } calls[] = {
        {"get_accParent", [&] { return object->get_accParent(&dispatch); }},
        {"get_accChildCount", [&] { return object->get_accChildCount(&number); }},
        {"get_accChild", [&] { return object->get_accChild(panelChild, &dispatch); }},
        {"get_accName", [&] { return object->get_accName(panelChild, &text); }},
        {"get_accName of the client", [&] { return object->get_accName(self, &text); }},
        {"get_accValue", [&] { return object->get_accValue(panelChild, &text); }},
        {"get_accDescription", [&] { return object->get_accDescription(panelChild, &text); }},
        {"get_accRole", [&] { return object->get_accRole(panelChild, &answer); }},
        {"get_accState", [&] { return object->get_accState(panelChild, &answer); }},
        {"get_accHelp", [&] { return object->get_accHelp(panelChild, &text); }},
        {"get_accHelpTopic", [&] { return object->get_accHelpTopic(&text, panelChild, &number); }},
        {"get_accKeyboardShortcut",
         [&] { return object->get_accKeyboardShortcut(panelChild, &text); }},
        {"get_accDefaultAction", [&] { return object->get_accDefaultAction(panelChild, &text); }},
        {"accDoDefaultAction", [&] { return object->accDoDefaultAction(panelChild); }},
        {"accSelect", [&] { return object->accSelect(SELFLAG_TAKEFOCUS, panelChild); }},
        {"get_accFocus", [&] { return object->get_accFocus(&answer); }},
        {"get_accSelection", [&] { return object->get_accSelection(&answer); }},
        {"accLocation",
         [&] { return object->accLocation(&left, &top, &width, &height, panelChild); }},
        {"accNavigate", [&] { return object->accNavigate(NAVDIR_NEXT, panelChild, &answer); }},
        {"accHitTest", [&] { return object->accHitTest(0, 0, &answer); }},
    };
    for (const auto& call : calls) {
        EXPECT_EQ(call.ask(), CO_E_OBJNOTCONNECTED) << call.what;
    }
}

} // namespace
