// Where a window opens on a screen of 1024 x 768 with a panel of 32 px: its
// free area is 1024 x 736.
#include "app/FensterPlatz.h"

#include <gtest/gtest.h>

namespace {

const QRect kFrei(0, 0, 1024, 736);

TEST(FensterPlatz, WindowsOpenCentredOnTheirParentAndWhollyInsideTheFreeArea)
{
    const struct
    {
        const char *fall;
        QSize rahmen;
        QRect bezug;
        QPoint vorher;
        bool zentrieren;
        QPoint erwartet;
    } faelle[] = {
        // the financial-accounts list (963 px and its frame) over the main window
        {"centred on the parent", {971, 500}, {0, 0, 1008, 732}, {}, true, {18, 116}},
        // it grew to 963 px where it had been centred at 779 px: moved back inside
        {"grown beyond the right edge", {971, 500}, {}, {122, 100}, false, {53, 100}},
        {"centred beyond the left and top edge", {600, 400}, {-200, -150, 600, 300}, {}, true, {0, 0}},
        {"centred beyond the bottom edge", {600, 400}, {100, 500, 600, 400}, {}, true, {100, 336}},
        {"inside stays where it is", {600, 400}, {}, {30, 40}, false, {30, 40}},
        {"wider and higher than the free area", {1100, 800}, {}, {50, 60}, false, {0, 0}},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(FensterPlatz::platz(f.rahmen, f.bezug, f.vorher, kFrei, f.zentrieren), f.erwartet) << f.fall;
}

// The window's frame fits the free area; the frame is a common desktop's,
// 4 px at the sides and below, 28 px with the title bar.
TEST(FensterPlatz, WindowsShrinkToTheFreeAreaAndKeepTheirSizeWhereItFits)
{
    const QMargins rand(4, 28, 4, 4);
    const struct
    {
        const char *fall;
        QSize fenster;
        QSize minimum;
        QSize erwartet;
    } faelle[] = {
        // a section window takes the screen's size: its status line stays on the screen
        {"a section window on a screen of 768 lines", {1024, 768}, {800, 600}, {1016, 704}},
        {"only too high", {900, 720}, {}, {900, 704}},
        {"fits: its designed size", {600, 400}, {}, {600, 400}},
        {"exactly fits", {1016, 704}, {}, {1016, 704}},
        {"never below its minimum", {1024, 768}, {1020, 720}, {1020, 720}},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(FensterPlatz::groesse(f.fenster, f.minimum, rand, kFrei.size()), f.erwartet) << f.fall;
}

} // namespace
