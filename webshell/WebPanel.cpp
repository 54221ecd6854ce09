#include "WebPanel.h"

#include "panel/CompiledPicture.h"
#include "panel/Layout.h"
#include "panel/PictureReduction.h"
#include "panel/ScaledPhotograph.h"

#include <chrono>

using namespace panel::names;

WebPanel::WebPanel(std::vector<int> photographScales)
    : deadline_(std::chrono::milliseconds(panel::Session::beatMs), panel::wakeTolerance),
      photographScales_(std::move(photographScales)) {
    setScale(1);
}

void WebPanel::setScale(double scale) {
    canvas_.setScale(scale);
    // The photograph of the density this scale draws from, to be loaded
    // unless it is the one already there.
    const int from = photographScale();
    if (from == loadedScale_) {
        return;
    }
    const panel::Rect box = panel::pixelBox(Image3);
    photograph_.assign(static_cast<std::size_t>(box.width * from) *
                           static_cast<std::size_t>(box.height * from),
                       0);
    loadedScale_ = 0;
}

int WebPanel::photographScale() const {
    return panel::pictureScaleFor(canvas_.scale(), photographScales_);
}

std::uint8_t* WebPanel::photographBuffer() {
    return reinterpret_cast<std::uint8_t*>(photograph_.data());
}

const WebPanel::Answer& WebPanel::photographLoaded() {
    const int from = photographScale();
    loadedScale_ = from;
    const panel::Rect box = panel::pixelBox(Image3);
    const panel::CompiledPicture loaded{from, box.width * from, box.height * from, true,
                                        photograph_.data()};
    const panel::ScaledPhotograph scaled(canvas_.scale(), {&loaded, 1});
    canvas_.setPicture(scaled.width(), scaled.height(), scaled.words());
    return paintAll();
}

const WebPanel::Answer& WebPanel::paintAll() {
    answer_ = Answer{};
    answer_.waitMs = deadline_.isRunning() ? keepTimer : noTimer;
    const panel::Rect all{0, 0, canvas_.width(), canvas_.height()};
    canvas_.paint(session_.panel(), all);
    addBox(all);
    return answer_;
}

const WebPanel::Answer& WebPanel::deliver(panel::Event event, Duration now) {
    return carryOut(session_.deliver(event), now);
}

const WebPanel::Answer& WebPanel::wake(Duration now) {
    if (deadline_.wake(now).beat) {
        return carryOut(session_.beat(), now);
    }
    return carryOut(panel::Frame{{}, deadline_.isRunning(), {}, {}}, now);
}

const WebPanel::Answer& WebPanel::carryOut(const panel::Frame& frame, Duration now) {
    answer_ = Answer{};
    const double scale = canvas_.scale();
    for (const panel::Rect& box : frame.boxes) {
        const panel::Rect device = panel::deviceBox(box, scale);
        canvas_.paint(session_.panel(), device);
        addBox(device);
    }
    // No timer at all while every timer is off; a running heartbeat keeps its
    // grid when Start is clicked again.
    if (frame.heartbeat && !deadline_.isRunning()) {
        deadline_.start(now);
    } else if (!frame.heartbeat) {
        deadline_.stop();
    }
    if (deadline_.isRunning()) {
        const auto wait = deadline_.remaining(now);
        answer_.waitMs =
            static_cast<std::int32_t>(std::chrono::ceil<std::chrono::milliseconds>(wait).count());
    } else {
        answer_.waitMs = noTimer;
    }
    if (frame.focus) {
        answer_.focus = *frame.focus == Command1 ? 1 : 2;
    }
    if (frame.newLook) {
        answer_.newLook = *frame.newLook == panel::Look::Running ? 1 : 0;
    }
    return answer_;
}

void WebPanel::addBox(const panel::Rect& box) {
    const std::size_t at = static_cast<std::size_t>(answer_.boxCount) * 4;
    if (at + 4 > answer_.boxes.size()) {
        return;
    }
    answer_.boxes[at] = box.left;
    answer_.boxes[at + 1] = box.top;
    answer_.boxes[at + 2] = box.width;
    answer_.boxes[at + 3] = box.height;
    ++answer_.boxCount;
}
