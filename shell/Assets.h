#pragma once

#include <QIcon>
#include <QString>

// The pictures compiled into the program.
namespace assets {

// The photograph of the instrument's front, at its natural size: the pixels
// of assets/instrument.png, stored uncompressed.
inline const QString instrumentPicture = QStringLiteral(":/assets/instrument.ppm");

// The instrument icon in the sizes a window's icon is drawn in.
QIcon instrumentIcon();

} // namespace assets
