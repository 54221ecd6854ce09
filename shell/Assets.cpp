#include "Assets.h"

namespace assets {

QIcon instrumentIcon() {
    QIcon icon;
    // The sizes that title bars, task bars and window lists draw a window's
    // own icon at. Larger renderings (launchers, switchers) take the
    // program's icon from the desktop's icon theme, where the installed
    // desktop entry points them; decoding and sending those sizes with the
    // window would only slow its opening.
    for (int size : {16, 32, 48, 64}) {
        icon.addFile(QStringLiteral(":/assets/icons/zentaphylfront-%1.png").arg(size),
                     QSize(size, size));
    }
    return icon;
}

} // namespace assets
