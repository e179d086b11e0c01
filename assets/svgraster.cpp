// svgraster INPUT.svg OUTPUT WIDTH HEIGHT
// Draws an SVG picture of the given size at build time, so the programs show their
// pictures without loading an SVG renderer at start-up. OUTPUT is a PNG, or, when its
// name ends in ".picture", the bare pixels (picturefile.h) that need no decoder at all.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "core/formats/picturefile.h"

#include <cstdio>
#include <fstream>

namespace {

bool save(const QImage &image, const QString &path)
{
    if (!path.endsWith(QLatin1String(".picture")))
        return image.save(path, "PNG");
    const std::string bytes = kivora::writePicture(image.width(), image.height(), image.constBits());
    std::ofstream file(path.toStdString(), std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file.good();
}

}  // namespace

int main(int argc, char *argv[])
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: svgraster INPUT.svg OUTPUT WIDTH HEIGHT\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "svgraster: cannot read %s\n", argv[1]);
        return 1;
    }
    QImage image(QString::fromLocal8Bit(argv[3]).toInt(), QString::fromLocal8Bit(argv[4]).toInt(),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    if (!save(image, QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "svgraster: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
