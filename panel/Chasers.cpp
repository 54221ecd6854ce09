#include "Handlers.h"

#include "NumberText.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace panel {

namespace {

using namespace names;

std::int16_t toInt16(double value) {
    return static_cast<std::int16_t>(std::lround(value));
}

using PairProcedure = void (*)(Panel&, std::int16_t);

// A pair k names lamps k and k + 4 of a row: only 1 to 4 are pairs.
void checkPair(const char* procedure, std::int16_t k) {
    if (k < 1 || k > 4) {
        throw std::out_of_range(std::string(procedure) + ": k = " + std::to_string(k) +
                                " is outside 1 to 4");
    }
}

// One step of a chaser: light the next pair outwards, darken the pair the
// previous step lit, and advance the counter; after the outermost pair the
// counter resets and the centre pair lights again.
// The counter is decimal text; text that does not start with a number reads
// as 0, and whole numbers are written without a decimal point ("1").
void chaserTick(Panel& panel, ElementId counter, PairProcedure pairOn, PairProcedure pairOff) {
    double n = leadingNumber(panel.text(counter));
    if (n > 3) {
        n = 0;
        panel.setText(counter, numberText(0));
    }
    pairOn(panel, toInt16(n + 1));
    pairOff(panel, n == 0 ? std::int16_t{4} : toInt16(n));
    // Read afresh: after a reset the field holds "0", so the step makes it "1".
    panel.setText(counter, numberText(leadingNumber(panel.text(counter)) + 1));
}

} // namespace

void MidPairOn(Panel& panel, std::int16_t k) {
    checkPair("MidPairOn", k);
    panel.setFill(MidLED(k), colours::green);
    panel.setFill(MidLED(k + 4), colours::green);
}

void MidPairOff(Panel& panel, std::int16_t k) {
    checkPair("MidPairOff", k);
    panel.setFill(MidLED(k), colours::midGrey);
    panel.setFill(MidLED(k + 4), colours::midGrey);
}

void GndPairOn(Panel& panel, std::int16_t k) {
    checkPair("GndPairOn", k);
    panel.show(GndLED(k));
    panel.show(GndLED(k + 4));
}

void GndPairOff(Panel& panel, std::int16_t k) {
    checkPair("GndPairOff", k);
    panel.hide(GndLED(k));
    panel.hide(GndLED(k + 4));
}

void middleRowTick(Panel& panel) {
    chaserTick(panel, txt1, MidPairOn, MidPairOff);
}

void bottomRowTick(Panel& panel) {
    chaserTick(panel, txt2, GndPairOn, GndPairOff);
}

} // namespace panel
