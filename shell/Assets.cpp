#include "Assets.h"

#include "BakedPicture.h"

#include <QPixmap>

#include <stdexcept>
#include <string>

namespace assets {

namespace {

QImage wrap(const BakedPicture& picture) {
    // Read-only: the pixels stay where the program was loaded.
    return {reinterpret_cast<const uchar*>(picture.pixels), picture.width, picture.height,
            picture.width * 4,
            picture.opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied};
}

} // namespace

QImage instrumentPicture(int scale) {
    for (const BakedPhotograph& photograph : baked::photographs) {
        if (photograph.scale == scale) {
            return wrap(*photograph.picture);
        }
    }
    throw std::invalid_argument("the photograph is not compiled in at " + std::to_string(scale) +
                                "x");
}

QIcon instrumentIcon() {
    QIcon icon;
    // The sizes that title bars, task bars and window lists draw a window's
    // own icon at, on screens of normal and of twice the density. Larger
    // renderings (launchers, switchers) take the program's icon from the
    // desktop's icon theme, where the installed desktop entry points them;
    // sending those sizes with the window would only slow its opening.
    for (const BakedPicture* size :
         {&baked::icon16, &baked::icon32, &baked::icon48, &baked::icon64}) {
        icon.addPixmap(QPixmap::fromImage(wrap(*size)));
    }
    return icon;
}

} // namespace assets
