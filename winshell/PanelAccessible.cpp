/*
 * Answers accessibility clients by placing one extra child, the panel, ahead of the children of
 * the system's client object. Most IAccessible methods take the same path: fail if disconnected,
 * check the out pointers, answer directly for the panel, otherwise translate the child id and
 * forward the call. Ids that come back from the system's object are translated the other way
 * before the client sees them. The window, the panel and the system's object are dropped together
 * in disconnect(), so testing system_ alone tells whether all three can be used. Clients may hold
 * references past that moment, and the reference count decides when the object goes.
 */
#include "PanelAccessible.h"

#include "AccessibilityApi.h"
#include "DpiApi.h"
#include "WideText.h"
#include "panel/Layout.h"
#include "panel/SpokenLook.h"

#include <string>

namespace {

// Returned to clients that still hold the object after its window has gone.
constexpr HRESULT disconnected = CO_E_OBJNOTCONNECTED;

// A VARIANT is a union, so lVal means a child id only when the type says VT_I4; callers test this
// before reading it.
bool isChildId(const VARIANT& child) {
    return child.vt == VT_I4;
}

// Serves for roles and states too, which travel as VT_I4 numbers just like child ids.
void setChildId(VARIANT* out, LONG id) {
    out->vt = VT_I4;
    out->lVal = id;
}

void setEmpty(VARIANT* out) {
    out->vt = VT_EMPTY;
}

} // namespace

// The new object starts with a count of one, which belongs to the caller. The reference to the
// system's object passes to it as well and is released in disconnect().
PanelAccessible* PanelAccessible::create(HWND window, const panel::Panel& panel) {
    const AccessibilityApi* api = AccessibilityApi::instance();
    IAccessible* system = nullptr;
    if (api == nullptr ||
        FAILED(api->createStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                              reinterpret_cast<void**>(&system))) ||
        system == nullptr) {
        return nullptr;
    }
    return new PanelAccessible(window, panel, system);
}

PanelAccessible::PanelAccessible(HWND window, const panel::Panel& panel, IAccessible* system)
    : window_(window), panel_(&panel), system_(system) {}

PanelAccessible::~PanelAccessible() {
    disconnect();
}

// May run twice, first when the window goes and again from the destructor: the null test keeps the
// system's object from being released a second time.
void PanelAccessible::disconnect() {
    window_ = nullptr;
    panel_ = nullptr;
    if (system_ != nullptr) {
        system_->Release();
        system_ = nullptr;
    }
}

// --- IUnknown ----------------------------------------------------------------

HRESULT STDMETHODCALLTYPE PanelAccessible::QueryInterface(REFIID id, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    // Not IEnumVARIANT: without it clients count the children and ask for
    // each, and so meet the panel too.
    if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible)) {
        *object = static_cast<IAccessible*>(this);
        // The pointer handed out is a reference the client owns and must release. All three
        // interfaces lie on one line of inheritance, so a single pointer serves for each.
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE PanelAccessible::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&references_));
}

ULONG STDMETHODCALLTYPE PanelAccessible::Release() {
    // The count is kept in a local because references_ no longer exists after the delete.
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) {
        delete this;
    }
    return static_cast<ULONG>(left);
}

// --- IDispatch ---------------------------------------------------------------

HRESULT STDMETHODCALLTYPE PanelAccessible::GetTypeInfoCount(UINT* count) {
    if (count == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE PanelAccessible::GetTypeInfo(UINT, LCID, ITypeInfo**) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE PanelAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE PanelAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*,
                                                  EXCEPINFO*, UINT*) {
    return E_NOTIMPL;
}

// --- Children ----------------------------------------------------------------

bool PanelAccessible::isPanel(const VARIANT& child) const {
    return isChildId(child) && child.lVal == panelChild;
}

// Works on its own copy, so the client's id stays as it was. Id 3 becomes 2 and id 2 becomes 1,
// while CHILDID_SELF (0) means the window's object in both numberings and stays. Callers deal with
// the panel's own id first, as it has no counterpart in the system's object.
VARIANT PanelAccessible::toSystem(VARIANT child) {
    if (isChildId(child) && child.lVal > panelChild) {
        child.lVal -= 1;
    }
    return child;
}

// The reverse step: 1 becomes 2 and 2 becomes 3. A null pointer, CHILDID_SELF and results that are
// not ids, such as an object or an empty value, are left alone.
void PanelAccessible::fromSystem(VARIANT* child) {
    if (child != nullptr && isChildId(*child) && child->lVal != CHILDID_SELF) {
        child->lVal += 1;
    }
}

RECT PanelAccessible::panelOnScreen() const {
    // The cast comes before the division so that fractions survive: 144 DPI gives 144 / 96 = 1.5,
    // where integers would give 1.
    const double scale =
        static_cast<double>(DpiApi::instance().forWindow(window_)) / USER_DEFAULT_SCREEN_DPI;
    const panel::Rect box = panel::deviceBox(panel::pixelBox(panel::names::Image3), scale);
    POINT origin{box.left, box.top};
    // Only the corner needs moving to screen coordinates; width and height are already in device
    // pixels and are added afterwards.
    ClientToScreen(window_, &origin);
    return {origin.x, origin.y, origin.x + box.width, origin.y + box.height};
}

// The string is a fresh allocation that the client has to free. The library is not tested for null
// here because create() makes no object without it.
HRESULT PanelAccessible::text(std::string_view words, BSTR* out) const {
    const std::wstring wide = widen(words);
    *out = AccessibilityApi::instance()->sysAllocString(wide.c_str());
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// --- IAccessible -------------------------------------------------------------

HRESULT STDMETHODCALLTYPE PanelAccessible::get_accParent(IDispatch** parent) {
    if (system_ == nullptr) {
        return disconnected;
    }
    // No child id takes part, so the call passes through untranslated.
    return system_->get_accParent(parent);
}

HRESULT STDMETHODCALLTYPE PanelAccessible::get_accChildCount(long* count) {
    if (system_ == nullptr) {
        return disconnected;
    }
    if (count == nullptr) {
        return E_POINTER;
    }
    // The panel is added only to a count that was really delivered: two buttons make three
    // children. After a failure the number may never have been set.
    const HRESULT result = system_->get_accChildCount(count);
    if (SUCCEEDED(result)) {
        *count += 1;
    }
    return result;
}

HRESULT STDMETHODCALLTYPE PanelAccessible::get_accChild(VARIANT child, IDispatch** object) {
    if (system_ == nullptr) {
        return disconnected;
    }
    if (object == nullptr) {
        return E_POINTER;
    }
    if (isPanel(child)) {
        // A simple element: the answers are this object's, by its child id.
        *object = nullptr;
        return S_FALSE;
    }
    return system_->get_accChild(toSystem(child), object);
}

HRESULT STDMETHODCALLTYPE PanelAccessible::get_accName(VARIANT child, BSTR* name) {
    if (system_ == nullptr) {
        return disconnected;
    }
    if (name == nullptr) {
        return E_POINTER;
    }
    if (isPanel(child)) {
        return text(panel::accessibleName, name);
    }
    return system_->get_accName(toSystem(child), name);
}

HRESULT STDMETHODCALLTYPE PanelAccessible::get_accDescription(VARIANT child, BSTR* description) {
    if (system_ == nullptr) {
        return disconnected;
    }
    if (description == nullptr) {
        return E_POINTER;
    }
    if (isPanel(child)) {
        // The look is read from the panel at each request, so the description follows the current
        // state and nothing has to be refreshed here.
        return text(panel::describe(panel::lookOf(*panel_)), description);
    }
    return system_->get_accDescription(toSystem(child), description);
}

HRESULT STDMETHODCALLTYPE PanelAccessible::get_accRole(VARIANT child, VARIANT* role) {
    if (system_ == nullptr) {
        return disconnected;
    }
    if (role == nullptr) {
        return E_POINTER;
    }
    if (isPanel(child)) {
        setChildId(role, ROLE_SYSTEM_GRAPHIC);
        return S_OK;
    }
    return system_->get_accRole(toSystem(child), role);
}

HRESULT STDMETHODCALLTYPE PanelAccessible::get_accState(VARIANT child, VARIANT* state) {
    if (system_ == nullptr) {
        return disconnected;
    }
    if (state == nullptr) {
        return E_POINTER;
    }
    if (isPanel(child)) {
        setChildId(state, STATE_SYSTEM_READONLY);
        return S_OK;
    }
    return system_->get_accState(toSystem(child), state);
}

// The member pointer names the getter to use for the other children. Calling it through system_
// dispatches virtually, so it reaches the system object's implementation and not this class's.
HRESULT PanelAccessible::textThePanelLacks(VARIANT child, BSTR* text,
                                           HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT,
                                                                                         BSTR*)) {
    if (system_ == nullptr) {
        return disconnected;
    }
    if (text == nullptr) {
        return E_POINTER;
    }
    if (isPanel(child)) {
        *text = nullptr;
        return S_FALSE;
    }
    return (system_->*get)(toSystem(child), text);
}

// The panel has no value, help, shortcut or action of its own.
HRESULT STDMETHODCALLTYPE PanelAccessible::get_accValue(VARIANT child, BSTR* value) {
    return textThePanelLacks(child, value, &IAccessible::get_accValue);
}

HRESULT STDMETHODCALLTYPE PanelAccessible::get_accHelp(VARIANT child, BSTR* help) {
    return textThePanelLacks(child, help, &IAccessible::get_accHelp);
}

// Spelled out separately because its two outputs do not fit the getter signature that
// textThePanelLacks() takes.
HRESULT STDMETHODCALLTYPE PanelAccessible::get_accHelpTopic(BSTR* file, VARIANT child,
                                                            long* topic) {
    if (system_ == nullptr) {
        return disconnected;
    }
    if (file == nullptr || topic == nullptr) {
        return E_POINTER;
    }
    if (isPanel(child)) {
        *file = nullptr;
        *topic = -1;
        return S_FALSE;
    }
    return system_->get_accHelpTopic(file, toSystem(child), topic);
}

HRESULT STDMETHODCALLTYPE PanelAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
    return textThePanelLacks(child, shortcut, &IAccessible::get_accKeyboardShortcut);
}

HRESULT STDMETHODCALLTYPE PanelAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
    return textThePanelLacks(child, action, &IAccessible::get_accDefaultAction);
}

// There is no out parameter to check; the panel refuses, and a button's action is carried out by
// the system's object under its own number.
HRESULT STDMETHODCALLTYPE PanelAccessible::accDoDefaultAction(VARIANT child) {
    if (system_ == nullptr) {
        return disconnected;
    }
    if (isPanel(child)) {
        return DISP_E_MEMBERNOTFOUND;
    }
    return system_->accDoDefaultAction(toSystem(child));
}

HRESULT STDMETHODCALLTYPE PanelAccessible::accSelect(long flags, VARIANT child) {
    if (system_ == nullptr) {
        return disconnected;
    }
    // Neither focusable nor selectable.
    if (isPanel(child)) {
        return DISP_E_MEMBERNOTFOUND;
    }
    return system_->accSelect(flags, toSystem(child));
}

HRESULT STDMETHODCALLTYPE PanelAccessible::get_accFocus(VARIANT* child) {
    if (system_ == nullptr) {
        return disconnected;
    }
    // The answer may be a child id in the system's numbering, so it is shifted before the client
    // gets it: focus on the system's child 1 is reported as child 2.
    const HRESULT result = system_->get_accFocus(child);
    fromSystem(child);
    return result;
}

HRESULT STDMETHODCALLTYPE PanelAccessible::get_accSelection(VARIANT* children) {
    if (system_ == nullptr) {
        return disconnected;
    }
    const HRESULT result = system_->get_accSelection(children);
    fromSystem(children);
    return result;
}

// Clients expect a corner and a size, not two corners, hence the subtractions from the rectangle.
HRESULT STDMETHODCALLTYPE PanelAccessible::accLocation(long* left, long* top, long* width,
                                                       long* height, VARIANT child) {
    if (system_ == nullptr) {
        return disconnected;
    }
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) {
        return E_POINTER;
    }
    if (isPanel(child)) {
        const RECT place = panelOnScreen();
        *left = place.left;
        *top = place.top;
        *width = place.right - place.left;
        *height = place.bottom - place.top;
        return S_OK;
    }
    return system_->accLocation(left, top, width, height, toSystem(child));
}

// Keeps the order panel, then the system's children. The first child of the window's object is the
// panel, and NAVDIR_NEXT from the panel leads to the system's first child, its 1 reported as 2.
// From child 2 the system is asked about its child 1; if it answers 2, the client reads 3.
HRESULT STDMETHODCALLTYPE PanelAccessible::accNavigate(long direction, VARIANT start,
                                                       VARIANT* end) {
    if (system_ == nullptr) {
        return disconnected;
    }
    if (end == nullptr) {
        return E_POINTER;
    }
    const bool fromSelf = isChildId(start) && start.lVal == CHILDID_SELF;
    if (fromSelf && direction == NAVDIR_FIRSTCHILD) {
        setChildId(end, panelChild);
        return S_OK;
    }
    if (isPanel(start)) {
        // Nothing lies before the panel, and it has no children or neighbours in the other
        // directions.
        if (direction != NAVDIR_NEXT) {
            setEmpty(end);
            return S_FALSE;
        }
        // The first of the system's children follows the panel.
        VARIANT self;
        // CHILDID_SELF goes to the system's object directly, as it needs no translation.
        setChildId(&self, CHILDID_SELF);
        const HRESULT result = system_->accNavigate(NAVDIR_FIRSTCHILD, self, end);
        fromSystem(end);
        return result;
    }
    const HRESULT result = system_->accNavigate(direction, toSystem(start), end);
    fromSystem(end);
    return result;
}

HRESULT STDMETHODCALLTYPE PanelAccessible::accHitTest(long x, long y, VARIANT* child) {
    if (system_ == nullptr) {
        return disconnected;
    }
    if (child == nullptr) {
        return E_POINTER;
    }
    // The system's object is asked first so that a button lying over the photograph wins over the
    // panel.
    const HRESULT result = system_->accHitTest(x, y, child);
    // Over the photograph, where no button lies, the client area itself
    // answers: there it is the panel.
    const RECT place = panelOnScreen();
    // The client's point and the panel's rectangle are both in screen coordinates, so they compare
    // directly. PtInRect leaves out the right and bottom edges.
    const POINT at{x, y};
    if (result == S_OK && isChildId(*child) && child->lVal == CHILDID_SELF &&
        PtInRect(&place, at)) {
        setChildId(child, panelChild);
        return S_OK;
    }
    fromSystem(child);
    return result;
}

HRESULT STDMETHODCALLTYPE PanelAccessible::put_accName(VARIANT, BSTR) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE PanelAccessible::put_accValue(VARIANT, BSTR) {
    return E_NOTIMPL;
}
