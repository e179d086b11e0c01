/*
 * Converts between twips and pixels, each axis by its own logical resolution, with perPixel as the
 * shared factor; place measures by the primary screen.
 */
#include "framework/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace kivora {
namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kDefaultDpi = 96.0;

const QScreen *screenOrPrimary(const QScreen *screen)
{
    return screen ? screen : QGuiApplication::primaryScreen();
}

double perPixel(double dpi)
{
    // A resolution of zero or less falls back to the default, keeping the divisor positive: 1440 /
    // 96 = 15.
    return kTwipsPerInch / (dpi > 0 ? dpi : kDefaultDpi);
}

}  // namespace

double Twips::perPixelX(const QScreen *screen)
{
    const QScreen *chosen = screenOrPrimary(screen);
    return perPixel(chosen ? chosen->logicalDotsPerInchX() : kDefaultDpi);
}

double Twips::perPixelY(const QScreen *screen)
{
    const QScreen *chosen = screenOrPrimary(screen);
    return perPixel(chosen ? chosen->logicalDotsPerInchY() : kDefaultDpi);
}

int Twips::toPixelsX(double twips, const QScreen *screen)
{
    // Rounding loses the remainder: at 15 twips a pixel, 100 twips become 7 pixels, which
    // fromPixelsX turns into 105.
    return static_cast<int>(std::lround(twips / perPixelX(screen)));
}

int Twips::toPixelsY(double twips, const QScreen *screen)
{
    return static_cast<int>(std::lround(twips / perPixelY(screen)));
}

double Twips::fromPixelsX(int pixels, const QScreen *screen)
{
    return pixels * perPixelX(screen);
}

double Twips::fromPixelsY(int pixels, const QScreen *screen)
{
    return pixels * perPixelY(screen);
}

void Twips::place(QWidget *control, int left, int top, int width, int height)
{
    // Position and size round separately: at 15 twips a pixel, left 7 and width 7 both give 0,
    // though 14 gives 1.
    control->setGeometry(toPixelsX(left), toPixelsY(top), toPixelsX(width), toPixelsY(height));
}

}  // namespace kivora
