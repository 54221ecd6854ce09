// Prints the window's layout as shell assignments, so that scripts that drive
// the real window click and measure where the element table puts things:
//
//   eval "$(zentaphyl_layout)"
//   xdotool mousemove --window "$wid" "$command1_x" "$command1_y" click 1
//
// client_left, client_top, client_width, client_height: the client area on
// the screen; command1_x/_y, command2_x/_y: the buttons' click points;
// box_<name> (box_<name>_<index> for array members): "left top width height"
// of every element with a box. All in pixels at 96 dots per inch.

#include "panel/ElementTable.h"
#include "panel/Layout.h"

#include <cstdio>
#include <string>
#include <utility>

int main() {
    using namespace panel;
    const Rect client = clientAreaPixels();
    std::printf("client_left=%d\nclient_top=%d\nclient_width=%d\nclient_height=%d\n", client.left,
                client.top, client.width, client.height);
    for (const auto& [prefix, button] :
         {std::pair{"command1", names::Command1}, std::pair{"command2", names::Command2}}) {
        const Point p = clickPoint(button);
        std::printf("%s_x=%d\n%s_y=%d\n", prefix, p.x, prefix, p.y);
    }
    for (std::size_t row = 0; row < elementCount; ++row) {
        const Element& e = elements[row];
        if (e.kind == Kind::Timer) {
            continue;
        }
        std::string name = "box_" + std::string(e.name);
        if (e.index != 0) {
            name += "_" + std::to_string(e.index);
        }
        const Rect b = pixelBox(ElementId{row});
        std::printf("%s=\"%d %d %d %d\"\n", name.c_str(), b.left, b.top, b.width, b.height);
    }
    return 0;
}
