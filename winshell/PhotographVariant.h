#pragma once

// One density the photograph is compiled in at: scale times its natural
// size, in the bitmap resource resourceId.
struct PhotographVariant {
    int scale;
    int resourceId;
};
