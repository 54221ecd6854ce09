/*
 * Joins the session, its heartbeat deadline and the canvas behind calls that return what the page
 * must do next. Clicks and timer wake-ups become a frame that carryOut() paints, times and
 * reports; photographs arrive by photographBuffer(), then photographLoaded(), which converts the
 * pixels and repaints everything. These calls share one answer_, so a returned reference shows the
 * new contents after the next call, and the page must read it before then.
 */
#include "WebPanel.h"

#include "panel/CompiledPicture.h"
#include "panel/Layout.h"
#include "panel/PictureReduction.h"
#include "panel/ScaledPhotograph.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

using namespace panel::names;

WebPanel::WebPanel(std::vector<int> photographScales)
    : deadline_(std::chrono::milliseconds(panel::Session::beatMs), panel::wakeTolerance),
      photographScales_(std::move(photographScales)) {
    // nextPhotographScale() dereferences the smallest entry of this list, which an empty list does
    // not have.
    if (photographScales_.empty()) {
        throw std::invalid_argument("no density of the photograph to load");
    }
    setScale(1);
}

void WebPanel::setScale(double scale) {
    canvas_.setScale(scale);
    drawPhotograph();
}

int WebPanel::photographScale() const {
    return panel::pictureScaleFor(canvas_.scale(), photographScales_);
}

int WebPanel::nextPhotographScale() const {
    if (loadedScale_ == 0) {
        return *std::min_element(photographScales_.begin(), photographScales_.end());
    }
    const int wanted = photographScale();
    return wanted == loadedScale_ ? 0 : wanted;
}

std::size_t WebPanel::photographBytes(int density) {
    const panel::Rect box = panel::pixelBox(Image3);
    // Four bytes a pixel, and both sides grow with the density: density 2 takes four times the
    // bytes of density 1.
    return static_cast<std::size_t>(box.width * density) *
           static_cast<std::size_t>(box.height * density) * 4;
}

std::uint8_t* WebPanel::photographBuffer(int density) {
    // Sizing the buffer here also records which density was asked for, as photographLoaded()
    // compares the size. A later call may move the memory, so an earlier pointer must not be used
    // after it.
    incoming_.assign(photographBytes(density) / 4, 0);
    return reinterpret_cast<std::uint8_t*>(incoming_.data());
}

const WebPanel::Answer& WebPanel::photographLoaded(int density) {
    if (density != nextPhotographScale() || incoming_.size() != photographBytes(density) / 4) {
        answer_ = Answer{};
        // Nothing about the heartbeat changed, so a timer the page has armed must stay as it is.
        answer_.waitMs = deadline_.isRunning() ? keepTimer : -1;
        return answer_;
    }
    // Image data's bytes red, green, blue, alpha read as one little-endian
    // word are 0xAABBGGRR; the photograph's words are 0xFFRRGGBB.
    for (std::uint32_t& word : incoming_) {
        // For example, the bytes 11 22 33 FF read as 0xFF332211 and become 0xFF112233. Alpha is
        // forced to opaque whatever came in.
        word = 0xFF000000u | (word & 0xFF00u) | (word >> 16 & 0xFFu) | (word & 0xFFu) << 16;
    }
    photograph_.swap(incoming_);
    incoming_ = {};
    loadedScale_ = density;
    drawPhotograph();
    return paintAll();
}

void WebPanel::drawPhotograph() {
    if (loadedScale_ == 0) {
        return;
    }
    const panel::Rect box = panel::pixelBox(Image3);
    // The held photograph is offered as the only candidate, so it is drawn even when this scale
    // would choose another density. The struct merely points into photograph_, which must stay
    // unchanged while it is scaled.
    const panel::CompiledPicture held{loadedScale_, box.width * loadedScale_,
                                      box.height * loadedScale_, true, photograph_.data()};
    const panel::ScaledPhotograph scaled(canvas_.scale(), {&held, 1});
    canvas_.setPicture(scaled.width(), scaled.height(), scaled.words());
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
    // Woken before a beat was due: a frame that paints nothing and keeps the heartbeat as it is,
    // so carryOut() only works out the remaining wait.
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
        // Rounded up so that the timer does not fire before the deadline: 15.2 ms left gives a
        // wait of 16.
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
    // Each box takes four slots, so the third starts at index 8. A box that would pass the array's
    // end is left out of the answer.
    if (at + 4 > answer_.boxes.size()) {
        return;
    }
    answer_.boxes[at] = box.left;
    answer_.boxes[at + 1] = box.top;
    answer_.boxes[at + 2] = box.width;
    answer_.boxes[at + 3] = box.height;
    ++answer_.boxCount;
}
