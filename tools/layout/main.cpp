// Prints what scripts need to know about the window, as shell assignments,
// so that every script and test that drives the real window clicks, looks
// and measures where and as the element table and the identity say, and no
// script types a caption, a box or a colour of its own:
//
//   eval "$(zentaphyl_layout --scale 2)"
//   xdotool search --name "^$caption\$"
//   xdotool mousemove --window "$wid" "$command1_x" "$command1_y" click 1
//
// caption            the window's caption, quoted for the shell
// layout_scale       the --scale it was printed for (default 1)
// client_left, client_top, client_width, client_height
//                    the client area on the screen, in logical pixels
// command1_x/_y, command2_x/_y
//                    the buttons' click points in the client area, logical
// command1_caption, command2_caption, command1_key, command2_key
//                    the buttons' captions as shown ("Start", quoted for the
//                    shell) and their access keys, one lower-case letter
//                    ("s": Alt+S clicks Start)
// beat_ms, period_<timer>
//                    the heartbeat's beat and each timer's period, in ms
// box_<name>         "left top width height" of every element with a box,
//                    in logical pixels; array members are <name>_<index>
// device_client, device_box_<name>
//                    the same boxes in device pixels at --scale, each edge
//                    at the device pixel nearest to it (as every front end
//                    draws; the client area's size is the size rounded, as
//                    every front end gives it)
// shapes             the names of the shapes, topmost first
// kind_<name>        a shape's kind: rectangle or circle
// fill_<name>        a shape's fill as the window opens, six hex digits
// masks              the shapes that darken the displays while idle and go
//                    when the panel runs
// colour_<name>      the panel's colours: dark_grey, mid_grey, green, yellow,
//                    black (green is also what a lit middle lamp shows)
// probe_x, probe_y, probe_idle
//                    one device pixel at --scale that tells idle from
//                    running (the middle of Block1, the mask over the small
//                    display at the top right), and its colour while idle
// spoken_name, spoken_idle, spoken_running
//                    what screen readers hear of the panel: its name, and
//                    its description while idle and while running
// running_looks      every look of the lamps that a session of the panel
//                    shows on some beat after Start, looks parted by ";": a
//                    look names each shape shown otherwise than in the idle
//                    look (lit) with the fill it shows, "LED2=00ff00
//                    MidLED_1=00ff00"; the window tests judge the running
//                    window by these, so that no test writes a lamp of its own
// restarted_looks    the looks after a second Start that changes what the
//                    lamps show (pressed on any beat of a run), on it and on
//                    the beats after it; empty if no second Start changes them

#include "Identity.h"
#include "panel/Captions.h"
#include "panel/ElementTable.h"
#include "panel/Handlers.h"
#include "panel/Layout.h"
#include "panel/Session.h"
#include "panel/SpokenLook.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace {

using namespace panel;

// An element's name as part of a shell variable's name: GndLED(4) is GndLED_4.
std::string variableName(ElementId id) {
    std::string name = displayName(id);
    std::erase(name, ')');
    std::replace(name.begin(), name.end(), '(', '_');
    return name;
}

std::string quoted(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

std::string hex(Colour c) {
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", c.red(), c.green(), c.blue());
    return text;
}

void printBox(const std::string& name, const Rect& b) {
    std::printf("%s=\"%d %d %d %d\"\n", name.c_str(), b.left, b.top, b.width, b.height);
}

bool isShape(ElementId id) {
    return entry(id).kind == Kind::Shape;
}

// The shapes that the running look hides: the masks over the displays.
std::string masks() {
    Panel panel;
    start(panel);
    std::string list;
    for (std::size_t row = 0; row < elementCount; ++row) {
        const ElementId id{row};
        if (isShape(id) && entry(id).initiallyVisible && !panel.isVisible(id)) {
            list += (list.empty() ? "" : " ") + variableName(id);
        }
    }
    return list;
}

// What the lamps show: each shape shown otherwise than in the idle look, with
// the fill it shows.
std::string lampLook(const Panel& panel) {
    static const Panel idle;
    std::string look;
    for (std::size_t row = 0; row < elementCount; ++row) {
        const ElementId id{row};
        if (!isShape(id) || !panel.isVisible(id)) {
            continue;
        }
        if (!idle.isVisible(id) || idle.fill(id) != panel.fill(id)) {
            look += (look.empty() ? "" : " ") + variableName(id) + "=" + hex(panel.fill(id));
        }
    }
    return look;
}

// The whole state of a panel, to tell when a run comes round.
std::string stateOf(const Panel& panel) {
    std::string state;
    for (std::size_t row = 0; row < elementCount; ++row) {
        const ElementId id{row};
        switch (entry(id).kind) {
        case Kind::Shape:
            state += panel.isVisible(id) ? 'v' : 'h';
            state += hex(panel.fill(id));
            break;
        case Kind::Timer:
            state += panel.isEnabled(id) ? 'e' : 'd';
            break;
        case Kind::TextField:
            state += panel.text(id) + ',';
            break;
        default:
            break;
        }
    }
    return state;
}

// The beats of a run from Start until it comes round: until the panel and
// the timers' phase (the beats since Start, counted round the periods' least
// common multiple) are both as on a beat before.
int beatsToComeRound() {
    int cycle = 1;
    for (ElementId timer : {names::FastTimer, names::Timer1, names::Timer2}) {
        cycle = std::lcm(cycle, entry(timer).periodMs / Session::beatMs);
    }
    Session session;
    session.deliver(Event::Command1Click);
    std::set<std::string> seen;
    int beat = 0;
    while (beat < 100000 &&
           seen.insert(stateOf(session.panel()) + "@" + std::to_string(beat % cycle)).second) {
        session.beat();
        ++beat;
    }
    return beat;
}

std::string joined(const std::set<std::string>& looks) {
    std::string text;
    for (const std::string& look : looks) {
        text += (text.empty() ? "" : ";") + look;
    }
    return text;
}

// Every look on the beats of a run from Start, twice round.
std::set<std::string> runningLooks(int round) {
    std::set<std::string> looks;
    Session session;
    session.deliver(Event::Command1Click);
    for (int beat = 0; beat < 2 * round; ++beat) {
        session.beat();
        looks.insert(lampLook(session.panel()));
    }
    return looks;
}

// The looks after a second Start on each beat of a run where it changes what
// the lamps show, on it and twice round after it.
std::set<std::string> restartedLooks(int round) {
    std::set<std::string> looks;
    for (int k = 1; k <= round; ++k) {
        Session session;
        session.deliver(Event::Command1Click);
        for (int beat = 0; beat < k; ++beat) {
            session.beat();
        }
        const std::string before = lampLook(session.panel());
        session.deliver(Event::Command1Click);
        if (lampLook(session.panel()) == before) {
            continue;
        }
        looks.insert(lampLook(session.panel()));
        for (int beat = 0; beat < 2 * round; ++beat) {
            session.beat();
            looks.insert(lampLook(session.panel()));
        }
    }
    return looks;
}

} // namespace

int main(int argc, char** argv) {
    double scale = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        char* end = nullptr;
        if (arg == "--scale" && i + 1 < argc && (scale = std::strtod(argv[i + 1], &end)) > 0 &&
            *end == '\0') {
            ++i;
        } else {
            std::fprintf(stderr, "usage: %s [--scale F]   (F > 0, such as 1.5)\n", argv[0]);
            return 2;
        }
    }

    std::printf("caption=%s\n", quoted(identity::windowCaption).c_str());
    std::printf("layout_scale=%g\n", scale);
    const Rect client = clientAreaPixels();
    std::printf("client_left=%d\nclient_top=%d\nclient_width=%d\nclient_height=%d\n", client.left,
                client.top, client.width, client.height);
    printBox("device_client", clientDeviceArea(scale));
    for (const auto& [prefix, button] :
         {std::pair{"command1", names::Command1}, std::pair{"command2", names::Command2}}) {
        const Point p = clickPoint(button);
        std::printf("%s_x=%d\n%s_y=%d\n", prefix, p.x, prefix, p.y);
        const std::string_view caption = entry(button).caption;
        std::printf("%s_caption=%s\n", prefix, quoted(shownCaption(caption)).c_str());
        const char key = accessKey(caption);
        std::printf("%s_key=%c\n", prefix,
                    key >= 'A' && key <= 'Z' ? static_cast<char>(key - 'A' + 'a') : key);
    }

    std::printf("beat_ms=%d\n", Session::beatMs);
    for (ElementId timer : {names::FastTimer, names::Timer1, names::Timer2}) {
        std::printf("period_%s=%d\n", variableName(timer).c_str(), entry(timer).periodMs);
    }

    std::string shapes;
    for (std::size_t row = 0; row < elementCount; ++row) {
        const ElementId id{row};
        const Element& e = entry(id);
        if (e.kind == Kind::Timer) {
            continue;
        }
        const std::string name = variableName(id);
        printBox("box_" + name, pixelBox(id));
        printBox("device_box_" + name, deviceBox(pixelBox(id), scale));
        if (isShape(id)) {
            shapes += (shapes.empty() ? "" : " ") + name;
            std::printf("kind_%s=%s\n", name.c_str(),
                        e.form == Form::Circle ? "circle" : "rectangle");
            std::printf("fill_%s=%s\n", name.c_str(), hex(e.colour).c_str());
        }
    }
    std::printf("shapes=\"%s\"\n", shapes.c_str());
    std::printf("masks=\"%s\"\n", masks().c_str());

    for (const auto& [name, colour] :
         {std::pair{"dark_grey", colours::darkGrey}, std::pair{"mid_grey", colours::midGrey},
          std::pair{"green", colours::green}, std::pair{"yellow", colours::yellow},
          std::pair{"black", colours::black}}) {
        std::printf("colour_%s=%s\n", name, hex(colour).c_str());
    }

    const Rect probe = deviceBox(pixelBox(names::Block1), scale);
    std::printf("probe_x=%d\nprobe_y=%d\nprobe_idle=%s\n", probe.left + probe.width / 2,
                probe.top + probe.height / 2, hex(entry(names::Block1).colour).c_str());

    std::printf("spoken_name=%s\n", quoted(accessibleName).c_str());
    std::printf("spoken_idle=%s\n", quoted(describe(Look::Idle)).c_str());
    std::printf("spoken_running=%s\n", quoted(describe(Look::Running)).c_str());

    const int round = beatsToComeRound();
    std::printf("running_looks=\"%s\"\n", joined(runningLooks(round)).c_str());
    std::printf("restarted_looks=\"%s\"\n", joined(restartedLooks(round)).c_str());
    return 0;
}
