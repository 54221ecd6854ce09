#include "Assets.h"

namespace assets {

QIcon instrumentIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/assets/icons/zentaphylfront-%1.png").arg(size),
                     QSize(size, size));
    }
    return icon;
}

} // namespace assets
