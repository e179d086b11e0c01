#pragma once

class QScreen;
class QWidget;

namespace kivora {

// Forms place their controls in twips, 1/1440 inch; the screen's logical resolution
// turns them into pixels (15 twips a pixel at 96 dots per inch).
class Twips {
public:
    // The farthest a window may stand from the screen's corner, in pixels (Qt's widest
    // widget): twips beyond it give this many pixels, of either sign; NaN gives 0.
    static constexpr double kFarthestPixel = 16777215.0;
    static double perPixelX(const QScreen *screen = nullptr);
    static double perPixelY(const QScreen *screen = nullptr);
    static int toPixelsX(double twips, const QScreen *screen = nullptr);
    static int toPixelsY(double twips, const QScreen *screen = nullptr);
    static double fromPixelsX(int pixels, const QScreen *screen = nullptr);
    static double fromPixelsY(int pixels, const QScreen *screen = nullptr);
    // Places a control in its container, all four values in twips.
    static void place(QWidget *control, int left, int top, int width, int height);
    // The control, placed: `auto *label = Twips::placed(new QLabel(text, form), ...)`.
    template <typename Control>
    static Control *placed(Control *control, int left, int top, int width, int height)
    {
        place(control, left, top, width, height);
        return control;
    }
};

}  // namespace kivora
