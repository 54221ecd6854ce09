#include "StartGuard.h"

#include "Identity.h"

#include <QByteArray>
#include <QList>
#include <QLoggingCategory>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>

const std::string StartGuard::noSupportMessage =
    std::string(identity::productName) +
    ": the window system's support library is missing or cannot be loaded; "
    "no window can be shown.";

namespace {

// The toolkit says why a library failed to load only in this category's
// debug messages; the watch turns them on and keeps them to itself.
constexpr const char* libraryCategory = "qt.core.library";

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QByteArray file;
    QByteArray function;
    int line;
    QString text;
};

QtMessageHandler usualHandler = nullptr;
QLoggingCategory::CategoryFilter usualFilter = nullptr;
bool userShowsLibraryDebug = false;
QList<HeldMessage> held;
QString loadFailure;

void showLibraryDebug(QLoggingCategory* category) {
    if (usualFilter) {
        usualFilter(category);
    }
    if (std::strcmp(category->categoryName(), libraryCategory) == 0) {
        userShowsLibraryDebug = category->isDebugEnabled();
        category->setEnabled(QtDebugMsg, true);
    }
}

bool isOurs(QtMsgType type, const char* category) {
    return type == QtDebugMsg && !userShowsLibraryDebug && category &&
           std::strcmp(category, libraryCategory) == 0;
}

// The toolkit's own reason, on one line: why a library failed to load if it
// said so, else its last word before the failure, else the failure itself.
QString reason(const QString& fatal) {
    QString text = loadFailure;
    if (text.isEmpty() && !held.isEmpty()) {
        text = held.last().text;
    }
    if (text.isEmpty()) {
        text = fatal;
    }
    return text.simplified();
}

[[noreturn]] void fail(const QString& fatal) {
    std::fprintf(stderr, "%s\n", StartGuard::noSupportMessage.c_str());
    const QString why = reason(fatal);
    if (!why.isEmpty()) {
        std::fprintf(stderr, "%s\n", why.toLocal8Bit().constData());
    }
    std::fflush(stderr);
    // The toolkit is half started; leave at once rather than run its
    // destructors.
    std::_Exit(1);
}

void hold(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        fail(message);
    }
    const bool fromLibrary =
        context.category && std::strcmp(context.category, libraryCategory) == 0;
    const QLatin1String cannotLoad("cannot load: ");
    if (fromLibrary && message.contains(cannotLoad)) {
        // "<file>" cannot load: Cannot load library <file>: (<why>)
        loadFailure = message.mid(message.indexOf(cannotLoad) + cannotLoad.size());
    }
    if (isOurs(type, context.category)) {
        return;
    }
    held.append({type, QByteArray(context.category), QByteArray(context.file),
                 QByteArray(context.function), context.line, message});
}

} // namespace

StartGuard::StartGuard() {
    usualHandler = qInstallMessageHandler(hold);
    usualFilter = QLoggingCategory::installFilter(showLibraryDebug);
}

StartGuard::~StartGuard() {
    end();
}

void StartGuard::end() {
    if (!watching_) {
        return;
    }
    watching_ = false;
    QLoggingCategory::installFilter(usualFilter);
    qInstallMessageHandler(usualHandler);
    for (const HeldMessage& m : held) {
        const QMessageLogContext context(m.file.isEmpty() ? nullptr : m.file.constData(), m.line,
                                         m.function.isEmpty() ? nullptr : m.function.constData(),
                                         m.category.isEmpty() ? nullptr : m.category.constData());
        if (usualHandler) {
            usualHandler(m.type, context, m.text);
        }
    }
    held.clear();
    loadFailure.clear();
    usualHandler = nullptr;
    usualFilter = nullptr;
}
