#include "Assets.h"

#include "panel/CompiledPicture.h"

#include <QImage>
#include <QPixmap>

namespace panel {
// The icon at 16, 32, 48 and 64 pixels, made by the shell's build.
std::span<const CompiledPicture> compiledIcons();
} // namespace panel

namespace assets {

QIcon instrumentIcon() {
    QIcon icon;
    // The sizes that title bars, task bars and window lists draw a window's
    // own icon at, on screens of normal and of twice the density. Larger
    // renderings (launchers, switchers) take the program's icon from the
    // desktop's icon theme, where the installed desktop entry points them;
    // sending those sizes with the window would only slow its opening.
    for (const panel::CompiledPicture& size : panel::compiledIcons()) {
        // Read-only: the pixels stay where the program was loaded; the
        // pixmap premultiplies its own copy.
        const QImage image(reinterpret_cast<const uchar*>(size.words), size.width, size.height,
                           size.width * 4, QImage::Format_ARGB32);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace assets
