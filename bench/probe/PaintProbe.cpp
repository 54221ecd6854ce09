// Linked only into the benchmark builds of the program and of the reference
// window, never into the shipped program. It watches the widgets' paint
// events from the outside, through an application-wide event filter that the
// toolkit installs as the application object is made, and reports on stderr:
//
//   zprobe first-paint <wall-clock microseconds>   once the window is painted
//                                                  and handed to the display
//   zprobe repaints <n> area <px> max <px> full <n> in answer to "report"
//
// Environment (read by the probe alone):
//   ZPROBE_EXIT_AFTER_PAINT=1  end the process right after the first report,
//                              for start-up timing in a loop;
//   ZPROBE_COMMANDS=1          read commands from standard input, one a line:
//                              "reset" zeroes the counts, "report" prints
//                              them, "quit" ends the program.

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

long long wallClockMicroseconds() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

long long areaOf(const QRegion& region) {
    long long area = 0;
    for (const QRect& r : region) {
        area += static_cast<long long>(r.width()) * r.height();
    }
    return area;
}

class PaintProbe : public QObject {
  public:
    explicit PaintProbe(QObject* parent) : QObject(parent) {
        exitAfterPaint_ = std::getenv("ZPROBE_EXIT_AFTER_PAINT") != nullptr;
        if (std::getenv("ZPROBE_COMMANDS") != nullptr) {
            commands_ = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
            connect(commands_, &QSocketNotifier::activated, this, [this] { readCommands(); });
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            const QRegion& region = static_cast<QPaintEvent*>(event)->region();
            const long long area = areaOf(region);
            ++repaints_;
            area_ += area;
            if (area > max_) {
                max_ = area;
            }
            // A paint of all of the window (the top level, or a widget that
            // covers its whole client area).
            const QWidget* window = widget->window();
            if (region.boundingRect().size() == window->size() &&
                widget->size() == window->size()) {
                ++full_;
            }
            if (!firstPaintSeen_ && widget->isVisible()) {
                firstPaintSeen_ = true;
                // Runs once this paint is done and the frame has been flushed.
                QTimer::singleShot(0, this, [this] { reportFirstPaint(); });
            }
        }
        return false;
    }

  private:
    void reportFirstPaint() {
        std::fprintf(stderr, "zprobe first-paint %lld\n", wallClockMicroseconds());
        std::fflush(stderr);
        if (exitAfterPaint_) {
            _exit(0);
        }
    }

    void readCommands() {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            commands_->setEnabled(false);
            return;
        }
        pending_.append(buffer, static_cast<std::size_t>(n));
        std::size_t end;
        while ((end = pending_.find('\n')) != std::string::npos) {
            const std::string command = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            if (command == "reset") {
                repaints_ = area_ = max_ = full_ = 0;
            } else if (command == "report") {
                std::fprintf(stderr, "zprobe repaints %lld area %lld max %lld full %lld\n",
                             repaints_, area_, max_, full_);
                std::fflush(stderr);
            } else if (command == "quit") {
                QCoreApplication::quit();
            }
        }
    }

    bool exitAfterPaint_ = false;
    bool firstPaintSeen_ = false;
    QSocketNotifier* commands_ = nullptr;
    std::string pending_;
    long long repaints_ = 0;
    long long area_ = 0;
    long long max_ = 0;
    long long full_ = 0;
};

void installPaintProbe() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        app->installEventFilter(new PaintProbe(app));
    }
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installPaintProbe)
