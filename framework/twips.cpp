#include "framework/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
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

// A place read from a file may be any float: beyond what a window can stand at, it is
// held at the farthest pixel rather than rounded out of range.
int roundedPixels(double pixels)
{
    if (std::isnan(pixels))
        return 0;
    return static_cast<int>(std::lround(std::clamp(pixels, -Twips::kFarthestPixel, Twips::kFarthestPixel)));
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
    return roundedPixels(twips / perPixelX(screen));
}

int Twips::toPixelsY(double twips, const QScreen *screen)
{
    return roundedPixels(twips / perPixelY(screen));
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
