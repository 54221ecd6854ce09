// A window-system plugin the toolkit finds by its metadata but cannot load:
// it needs a library the dynamic loader cannot find.
#include <QObject>

extern "C" int zentaphyl_missing_library();

class UnloadablePlatform : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3" FILE
                          "unloadable.json")

  public:
    int use() const { return zentaphyl_missing_library(); }
};

#include "UnloadablePlatform.moc"
